// Input.GetKey from scripts against the input manager's bit test it stands
// on, measured in the same run.
//
// 1e6 queries of keys 1 to 569 in turn, a fifth of them held: through the
// script member (the private GetKeyInt, its internal call resolved once, the
// code checked, the manager found in the context, the union of the held and
// went-down sets tested) against the anchor, InputManager::GetKey called
// directly on the same manager with the same codes. Both loops add up the
// answers, which depend on the key of each step, so neither can be folded
// away or hoisted.
#include <benchmark/benchmark.h>

#include "LudraEngine/Input.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kQueries = 1000000;

InputManager& StartEngine()
{
    static InputManager* input = nullptr;
    if (input != nullptr)
        return *input;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    RegisterClass_InputManager();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    DeclareLudraEngineAssembly();
    MakeKeltoManager({"LudraEngine.dll"});
    InitializeKeltoBridge();
    input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(ManagerContext::kInputManager, input);
    for (int key = 1; key < kKeyCount; key += 5)
        input->SetKeyState(key, true);
    return *input;
}

int KeyOfStep(int i)
{
    return 1 + i % (kKeyCount - 1);
}

void BM_NativeGetKey(benchmark::State& state)
{
    InputManager& input = StartEngine();
    for (auto _ : state)
    {
        int held = 0;
        for (int i = 0; i < kQueries; ++i)
            held += input.GetKey(KeyOfStep(i)) ? 1 : 0;
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_NativeGetKey)->Unit(benchmark::kMillisecond);

void BM_ScriptGetKey(benchmark::State& state)
{
    StartEngine();
    for (auto _ : state)
    {
        int held = 0;
        for (int i = 0; i < kQueries; ++i)
            held += LudraEngine::Input::GetKey(LudraEngine::KeyCode(KeyOfStep(i))) ? 1 : 0;
        benchmark::DoNotOptimize(held);
    }
}
BENCHMARK(BM_ScriptGetKey)->Unit(benchmark::kMillisecond);
}  // namespace
