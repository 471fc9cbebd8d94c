// The scene of one frame composed in layer 1: sky, floor, and every face and sprite in view, back to front.
#pragma once

// Frame steps 1 to 7: the sky panorama and the floor, the three vertex sets into camera space, the three
// triangle sets into this frame's face list, its depth order, and the faces painted from the farthest.
void RenderScene();
