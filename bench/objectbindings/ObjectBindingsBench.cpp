// The script-facing Transform and GetComponent against the native calls they
// stand on, measured in the same run.
//
// Position: 1e6 reads and writes of Transform.position through the script
// members (the internal call resolved once, the checked reference, the value
// copied by reference) against the anchor, Transform::GetPosition and
// SetPosition called directly on the same transform. Each written value
// depends on the one read, so neither loop can be folded away.
//
// GetComponent<T>: one script-side GetComponent<Transform> on each of 10,000
// game objects against the anchor, GameObject::QueryComponent<Transform> on
// the same objects; the ratio is the price of the type object, the class
// match and the wrapper lookup.
#include <benchmark/benchmark.h>

#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Transform.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    DeclareLudraEngineAssembly();
    MakeKeltoManager({"LudraEngine.dll"});
    InitializeKeltoBridge();
}

constexpr int kPositionSteps = 1000000;
constexpr int kObjects = 10000;

GameObject& NewGameObject()
{
    auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *t);
    t->Reset();
    go->Activate();
    return *go;
}

void BM_NativePositionReadWrite(benchmark::State& state)
{
    StartEngine();
    Transform* t = NewGameObject().QueryComponentTransform();
    for (auto _ : state)
    {
        for (int i = 0; i < kPositionSteps; ++i)
        {
            Vector3f p = t->GetPosition();
            p.x += 1.0f;
            t->SetPosition(p);
        }
        benchmark::DoNotOptimize(t->GetPosition());
    }
}
BENCHMARK(BM_NativePositionReadWrite)->Unit(benchmark::kMillisecond);

void BM_ScriptPositionReadWrite(benchmark::State& state)
{
    StartEngine();
    auto* t = static_cast<LudraEngine::Transform*>(
        Scripting::ScriptingWrapperFor(NewGameObject().QueryComponentTransform()));
    for (auto _ : state)
    {
        for (int i = 0; i < kPositionSteps; ++i)
        {
            LudraEngine::Vector3 p = t->get_position();
            p.x += 1.0f;
            t->set_position(p);
        }
        benchmark::DoNotOptimize(t->get_position());
    }
}
BENCHMARK(BM_ScriptPositionReadWrite)->Unit(benchmark::kMillisecond);

std::vector<GameObject*>& Objects()
{
    static std::vector<GameObject*> objects;
    if (objects.empty())
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(&NewGameObject());
    return objects;
}

void BM_NativeQueryComponent10k(benchmark::State& state)
{
    StartEngine();
    std::vector<GameObject*>& objects = Objects();
    for (auto _ : state)
        for (GameObject* go : objects)
            benchmark::DoNotOptimize(go->QueryComponent<Transform>());
}
BENCHMARK(BM_NativeQueryComponent10k)->Unit(benchmark::kMicrosecond);

void BM_ScriptGetComponent10k(benchmark::State& state)
{
    StartEngine();
    std::vector<GameObject*>& objects = Objects();
    auto* wrappers = Kelto::Array<LudraEngine::GameObject*>::New(kObjects);
    for (int i = 0; i < kObjects; ++i)
        (*wrappers)[i] = static_cast<LudraEngine::GameObject*>(Scripting::ScriptingWrapperFor(objects[i]));
    for (auto _ : state)
        for (LudraEngine::GameObject* go : *wrappers)
            benchmark::DoNotOptimize(go->GetComponent<LudraEngine::Transform>());
}
BENCHMARK(BM_ScriptGetComponent10k)->Unit(benchmark::kMicrosecond);
}  // namespace
