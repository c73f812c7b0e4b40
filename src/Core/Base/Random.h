#pragma once
#include <cstdint>

// The game-wide random generator: a process-wide counter hashed into a float
// in [0, 1]. Nothing reseeds it in play, so every run draws the same sequence;
// the battlefield relies on that to make a battle a pure function of its inputs.
float Random();

// a + (b - a) * Random().
float RandomRange(float a, float b);

// The generator's counter: saved and restored by tools and tests that need
// several independent, reproducible runs in one process.
uint32_t GetRandomCounter();
void SetRandomCounter(uint32_t counter);
