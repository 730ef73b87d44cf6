// What the toolkit's screen tests share: a camera on its own object that
// shows one unit a screen pixel (an orthographic size of half the screen's
// height), at the origin, seeing depths -10 to 10.
#pragma once

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"

namespace vask::widgets::testing
{
inline LudraEngine::Camera* NewPixelCamera(float halfScreenHeight)
{
    auto* eye = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Camera"));
    auto* cam = eye->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(halfScreenHeight);
    cam->set_nearClipPlane(-10);
    cam->set_farClipPlane(10);
    return cam;
}
}  // namespace vask::widgets::testing
