// The weighing rules of legacy animation sampling, for the component and its
// tests.
#pragma once

#include <cstddef>
#include <cstdint>

class AnimationState;

// Layer descending, then name descending (byte-wise; a prefix sorts first).
bool GreaterLayer(const AnimationState* a, const AnimationState* b);

// The normalised weights of the contributing states (in sorted order) for
// one curve: each run of one layer is a group; higher groups take up to the
// whole, lower ones share what is left; non-contributing states get 0, and
// all get 0 when the total is 0.0001 or less.
void CalculateWeights(AnimationState* const* states, size_t count, const uint8_t* contributes, float* weights);
