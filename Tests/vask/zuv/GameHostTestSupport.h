// Game code's tests on the engine's own behaviours and frames: the script
// bridge and the object bindings started as the engine starts them, host
// game objects carrying a behaviour of a test script class, and the frames
// of the bridge's tests (behaviour updates, then the delayed calls that
// resume coroutines). One test file of each executable defines the host
// class and the classes it opens with the game assembly:
//   KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
//   void gamehost::DeclareHostClasses() { Kelto::ClassOf<gamehost::Host>(); }
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace gamehost
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A behaviour with nothing of its own, to host coroutines.
class Host : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
void DeclareHostClasses();
}  // namespace gamehost

namespace bridgetest
{
inline void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] { gamehost::DeclareHostClasses(); });
}
inline void SetRoutinesTarget(ScriptingObject*) {}
inline void SetRoutinesRefusals(int) {}
inline void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace gamehost
{
class GameHostTest : public bridgetest::BridgeTest
{
protected:
    // A host behaviour on a new game object, as a script sees it.
    Host* NewHost(bool active = true)
    {
        GameObject* go = NewGameObject(active);
        ::KeltoBehaviour* native = AddBehaviour(*go, Script("GameHost"));
        return static_cast<Host*>(native->GetInstance());
    }
    void TearDown() override
    {
        if (m_Input != nullptr)
        {
            InputShutdown();
            SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
            DestroySingleObject(m_Input);
            m_Input = nullptr;
        }
        bridgetest::BridgeTest::TearDown();
    }
    // The key goes down and up again in the next frame RunFrames runs (an
    // input manager is made on first use and each frame ends its input).
    void PressKey(int32_t key)
    {
        if (m_Input == nullptr)
        {
            m_Input = static_cast<InputManager*>(
                Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
            SetManagerPtrInContext(ManagerContext::kInputManager, m_Input);
            InputInit();
        }
        m_Input->SetKeyState(key, true);
        m_Input->SetKeyState(key, false);
    }
    // Frames run so far by RunFrames.
    int frame = 0;
    void RunFrames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++frame;
            Frame();
            if (m_Input != nullptr)
                m_Input->InputEndFrame();
        }
    }

private:
    InputManager* m_Input = nullptr;
};
}  // namespace gamehost
