// The time of day and the one random generator of a program.
#pragma once

#include <cstdint>

float ClockSeconds();           // seconds since midnight, single precision (virtual under the harness)
uint32_t ClockSeed();           // a seed drawn from the time of day, or BRASK_SEED under the harness
void SeedRandom(uint32_t seed);
double RandomUniform();         // uniform in [0, 1)
uint64_t RandomState();         // where the generator is (the checkpoints of recordings compare it)
