// Each camera shake as it starts, reported for the logs of screen tests: the
// camera-shake kit calls ReportShake once per Shake. Outside tests nobody
// listens, and a report costs one test of the listener.
#pragma once

namespace LudraEngine
{
struct ShakeStart
{
    const char* camera;  // the shaken camera's object name
    int shakes;
    const float* amount;    // x, y, z
    const float* rotation;  // x, y, z
    float distance;
    float speed;
    float decay;
    bool scaledTime;
};

using ShakeListener = void (*)(const ShakeStart& shake);
// One listener at a time; null removes it.
void SetShakeListener(ShakeListener listener);
void ReportShake(const ShakeStart& shake);
}  // namespace LudraEngine
