// How many faces the renderer keeps a frame: the entries of faceOrder, and the most the level compiler lets
// a map show from any place.
#pragma once

constexpr int kMaxFaces = 2001;
