// Mouse messages to the objects under the pointer: once a frame the engine
// asks this class to find, through every camera, what the pointer is over
// (GUI elements, 3D and 2D physics) and to send press, drag, release, enter,
// over and exit messages to them.
#pragma once

#include <cstdint>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"

namespace LudraEngine
{
class SendMouseEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // What one slot hit: a game object through a camera.
    struct HitInfo
    {
        KELTO_SCRIPT_VALUE()
    public:
        KELTO_MEMBER(GameObject*, target);
        KELTO_MEMBER(Camera*, camera);

        // Without a receiver nothing happens.
        KELTO_METHOD_DECL(void, SendMessage, (System::String* name));
        // Equal targets and equal cameras, as engine objects compare.
        KELTO_METHOD_DECL(static bool, Compare, (HitInfo lhs, HitInfo rhs));
        // Both the target and the camera exist.
        KELTO_METHOD_DECL(static bool, op_Implicit, (HitInfo exists));
    };

    KELTO_LITERAL(int32_t, m_HitIndexGUI, 0);
    KELTO_LITERAL(int32_t, m_HitIndexPhysics3D, 1);
    KELTO_LITERAL(int32_t, m_HitIndexPhysics2D, 2);
    KELTO_STATIC_MEMBER(Kelto::Array<HitInfo>*, m_LastHit);
    KELTO_STATIC_MEMBER(Kelto::Array<HitInfo>*, m_MouseDownHit);
    KELTO_STATIC_MEMBER(Kelto::Array<HitInfo>*, m_CurrentHit);
    KELTO_STATIC_MEMBER(Kelto::Array<Camera*>*, m_Cameras);

    // The frame's entry: mouseUsed not 0 when the GUI took the mouse,
    // skipRTCameras not 0 to leave out cameras that draw into textures.
    KELTO_METHOD_DECL(static void, DoSendMouseEvents, (int32_t mouseUsed, int32_t skipRTCameras));

private:
    KELTO_METHOD_DECL(static void, SendEvents, (int32_t i, HitInfo hit));
    KELTO_METHOD_DECL(static void, MakeHitArrays, ());
};
}  // namespace LudraEngine
