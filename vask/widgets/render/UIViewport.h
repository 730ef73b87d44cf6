// Fits a camera's viewport to the screen rectangle between two marker
// transforms seen through another camera, so a 3D view can sit inside an
// interface frame.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Camera;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIViewport : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The camera the markers are seen through; the main camera when unset.
    KELTO_MEMBER(LudraEngine::Camera*, sourceCamera);
    KELTO_MEMBER(LudraEngine::Transform*, topLeft);
    KELTO_MEMBER(LudraEngine::Transform*, bottomRight);
    // The orthographic size that matches a viewport of the full screen height.
    KELTO_MEMBER(float, fullSize);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
};
}  // namespace vask::widgets
