// A developer scene that tries the framework by hand from a vertical group of
// immediate-mode buttons: enumeration names, the application's paths,
// rotations and unit vectors, a fiber manager on this behaviour running,
// stopping, pausing and resuming a coroutine of joined fibers, JSON written
// and read back, the animator's state, a delayed sound, a cloned prefab
// token and the clocks. Everything reports through the engine log.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class FiberManager;
}

namespace vask::zuv::devscenes
{
class TestController2 : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // F5's iterations, and F8's, F9's and F7's counts.
    static constexpr int32_t F5_ITERATIONS = 10;
    static constexpr int32_t F8_STEPS = 10;
    static constexpr int32_t F9_STEPS = 10;
    static constexpr int32_t F7_FRAMES = 10;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnGUI, ());

    // The second row's fiber buttons.
    KELTO_METHOD_DECL(void, RunF5, ());
    KELTO_METHOD_DECL(void, StopF5, ());
    KELTO_METHOD_DECL(void, RunF6, ());
    KELTO_METHOD_DECL(void, PauseF5, ());
    KELTO_METHOD_DECL(void, ResumeF5, ());

    KELTO_METHOD_DECL(Kelto::Enumerator, F1, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F2, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F3, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F4, ());
    // Ten times: joins F8, waits a second and logs the iteration; then its end.
    KELTO_METHOD_DECL(Kelto::Enumerator, F5, ());
    KELTO_OVERLOAD_DECL(Kelto::Enumerator, F6, ());
    KELTO_OVERLOAD_DECL(Kelto::Enumerator, F6, (int32_t p1, int32_t p2, float p3));
    KELTO_METHOD_DECL(Kelto::Enumerator, F7, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F8, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F9, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, F10, ());

    // The rotation of obj1 as an angle and an axis, after a caption.
    KELTO_METHOD_DECL(void, Print1, (System::String* caption));

    KELTO_MEMBER(LudraEngine::GameObject*, obj1);
    KELTO_MEMBER(basal::FiberManager*, fm);
    KELTO_MEMBER(uint32_t, id);

private:
    void FirstRow();
    void SecondRow();
    void ThirdRow();
};
}  // namespace vask::zuv::devscenes
