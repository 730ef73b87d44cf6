// Two-dimensional gradient noise (the improved noise on the plane z = 0),
// mirrored at both axes: about -1 to 1, 0 at every lattice point.
#pragma once

namespace PerlinNoise
{
float Noise(float x, float y);
}
