// The kit's wide forms: textured spans sixteen pixels at a time and sprite rows laid out sixty-four at a time
// where the processor can (AVX-512 byte permutes), on by default where supported.
#pragma once

// Off, or where not supported, the narrower forms paint the same pixels. Returns whether the wide forms are
// now in use (the tests paint both ways and compare).
bool UseWideTexels(bool on);
