// Object map lookups, type queries over the whole map and message sends.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Four benchmarks share one world of about 100,000 live objects, which the first call to World
// builds and later calls reuse. Two walk the same id sequence through Object::IDToPointer, one
// without a lock of its own and one under a mutex. The third collects objects by type, and the
// last sends a message whose handler in BenchComponent adds to this counter.
int gReceived = 0;

class BenchComponent : public Ludra::Component
{
public:
    // The class callbacks, the message handler and Object::Produce are all given this id, so they
    // have to agree on it.
    static constexpr int32_t kClassID = 7;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<BenchComponent>("BenchComponent", false); }
    static void InitializeClass()
    {
        GameObject::RegisterMessageHandler(kClassID, kTransformChanged,
                                           [](Object*, int, MessageData&) { ++gReceived; }, kMessageParameterInt);
    }
    BenchComponent(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

std::vector<GameObject*>& World()
{
    static std::vector<GameObject*> world;
    // A filled vector marks the setup as done; running it again would repeat the class
    // registration and add another set of objects.
    if (!world.empty())
        return world;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    // Registered before Object::InitializeAllClasses and Object::CallInitializeClass, so that the
    // class is known when they run.
    RegisterInitializeClassCallback(BenchComponent::kClassID, &BenchComponent::RegisterClass,
                                    &BenchComponent::InitializeClass, nullptr, nullptr);
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    // 10k game objects with a transform and 3 components, then plain
    // objects up to 100k live objects.
    for (int i = 0; i < 10000; ++i)
    {
        auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *static_cast<Component*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister)));
        for (int c = 0; c < 3; ++c)
            GameObject::AddComponentInternal(*go, *static_cast<Component*>(Object::Produce(BenchComponent::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        world.push_back(go);
    }
    // The loop above makes 10,000 x (1 + 1 + 3) = 50,000 objects. These fillers get no components
    // and stay out of the returned vector, so message sends skip them.
    while (Object::GetLoadedObjectCount() < 100000)
        Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister);
    return world;
}

void BM_IDToPointer(benchmark::State& state)
{
    // Called before the timed loop, so building the world is not measured.
    World();
    for (auto _ : state)
    {
        int32_t id = -12;
        for (int i = 0; i < 1000000; ++i)
        {
            benchmark::DoNotOptimize(Object::IDToPointer(id));
            // Steps through the even ids from -12 down to -200010, which is 199998 / 2 + 1 =
            // 100,000 ids, then wraps; a million lookups make ten passes.
            id = id <= -200010 ? -12 : id - 2;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_IDToPointer)->Unit(benchmark::kMillisecond);

// The same lookups always under a recursive lock, for comparison.
void BM_IDToPointerLockedEveryTime(benchmark::State& state)
{
    World();
    static Mutex mutex;
    for (auto _ : state)
    {
        int32_t id = -12;
        for (int i = 0; i < 1000000; ++i)
        {
            // Scoped to one turn, so every lookup pays for its own lock and unlock.
            Mutex::AutoLock lock(mutex);
            benchmark::DoNotOptimize(Object::IDToPointer(id));
            id = id <= -200010 ? -12 : id - 2;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_IDToPointerLockedEveryTime)->Unit(benchmark::kMillisecond);

void BM_FindObjectsOfType(benchmark::State& state)
{
    World();
    std::vector<Object*> found;
    for (auto _ : state)
    {
        // Empties the list but keeps its capacity, so later iterations can reuse the storage.
        found.clear();
        benchmark::DoNotOptimize(Object::FindObjectsOfType(ClassID_Transform, &found));
    }
}
BENCHMARK(BM_FindObjectsOfType)->Unit(benchmark::kMillisecond);

void BM_SendMessageToEveryComponent(benchmark::State& state)
{
    std::vector<GameObject*>& world = World();
    for (auto _ : state)
    {
        for (GameObject* go : world)
        {
            MessageData data;
            // The handler was registered with an int parameter, so the message carries one, though
            // the handler ignores its value.
            data.SetInt(1);
            go->SendMessageAny(kTransformChanged, data);
        }
    }
    benchmark::DoNotOptimize(gReceived);
    // Counts the transform and three BenchComponents of each object: 10,000 x 4 = 40,000 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.size()) * 4);
}
BENCHMARK(BM_SendMessageToEveryComponent)->Unit(benchmark::kMillisecond);
}  // namespace
