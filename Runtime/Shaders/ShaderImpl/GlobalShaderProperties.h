// The per-frame built-in values shaders read from the device: time, delta
// time and the colour-space constants (one set for gamma, one for linear).
#pragma once

namespace Vendra
{
struct ShaderTimeValues
{
    double time = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
};
// The time manager's clocks; the player installs them.
using ShaderTimeSource = ShaderTimeValues (*)();
void SetShaderTimeSource(ShaderTimeSource source);

// Writes all ten vectors; a negative time takes the time manager's.
void UpdateGlobalShaderProperties(float time);
}  // namespace Vendra
