// The kit's wide forms: textured spans sixteen pixels at a time and sprite rows laid out sixty-four at a time
// where the processor can (AVX-512 byte permutes), and textured spans sixteen pixels at a time by byte
// shuffles from windows of the texture's rows (AVX2), each on by default where supported.
#pragma once

// Off, or where not supported, the narrower forms paint the same pixels. Returns whether the wide forms are
// now in use (the tests paint both ways and compare).
bool UseWideTexels(bool on);

// Textured spans sixteen pixels at a time by byte shuffles from windows of the texture's rows where the
// processor has AVX2 and the steps allow, and the other AVX2 forms with them (rows laid out eight at a time,
// see-through spans put by groups, eight texel numbers a vector word); off, the same pixels by the SSE2 forms.
bool UseWindowedTexels(bool on);
