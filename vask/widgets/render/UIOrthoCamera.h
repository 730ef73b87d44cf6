// Keeps an orthographic camera showing one world unit per screen pixel of
// its viewport (times its transform's vertical scale), for interfaces laid
// out in real pixels without a root.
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
class UIOrthoCamera : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
};
}  // namespace vask::widgets
