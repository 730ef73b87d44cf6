// Update passes over many behaviours against a bare loop of virtual calls,
// transform work on large and deep hierarchies, and copying a hierarchy.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
int gCounter = 0;

class BenchBehaviour : public Behaviour
{
public:
    static constexpr int32_t kClassID = 22;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<BenchBehaviour>("BenchBehaviour", false); }
    BenchBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Update() override { benchmark::DoNotOptimize(++gCounter); }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }
    int32_t order = 0;

private:
    BehaviourListNode m_Node;
};

struct Plain
{
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainImpl : Plain
{
    void Update() override { benchmark::DoNotOptimize(++gCounter); }
};

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterInitializeClassCallback(BenchBehaviour::kClassID, &BenchBehaviour::RegisterClass, nullptr, nullptr,
                                    nullptr);
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
}

GameObject* NewGameObject()
{
    auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *t);
    t->Reset();
    go->Activate();
    return go;
}

constexpr int kCount = 10000;

void BM_BehaviourUpdate10kIn5Orders(benchmark::State& state)
{
    StartEngine();
    static bool made = false;
    if (!made)
    {
        made = true;
        GameObject* go = NewGameObject();
        for (int i = 0; i < kCount; ++i)
        {
            auto* b = static_cast<BenchBehaviour*>(
                Object::Produce(BenchBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            b->order = (i % 5) - 2;
            go->AddComponentInternal(b);
        }
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BehaviourUpdate10kIn5Orders);

void BM_BareVirtualCalls10k(benchmark::State& state)
{
    std::vector<Plain*> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(new PlainImpl);
    for (auto _ : state)
    {
        for (Plain* p : objects)
            p->Update();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    for (Plain* p : objects)
        delete p;
}
BENCHMARK(BM_BareVirtualCalls10k);

void BM_SetLocalPositionOnRootOf10kTree(benchmark::State& state)
{
    StartEngine();
    std::vector<Transform*> nodes;
    nodes.push_back(NewGameObject()->QueryComponentTransform());
    // A wide tree: every node has up to 10 children.
    for (int i = 1; i < kCount; ++i)
    {
        Transform* t = NewGameObject()->QueryComponentTransform();
        t->SetParent(nodes[static_cast<size_t>((i - 1) / 10)], Transform::kLocalPositionStays);
        nodes.push_back(t);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        nodes[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
}
BENCHMARK(BM_SetLocalPositionOnRootOf10kTree);

void BM_WorldMatrixAtDepth40(benchmark::State& state)
{
    StartEngine();
    Transform* parent = nullptr;
    Transform* root = nullptr;
    for (int i = 0; i < 40; ++i)
    {
        Transform* t = NewGameObject()->QueryComponentTransform();
        t->SetLocalPosition(Vector3f(1.0f, 0.5f, 0.0f));
        t->SetLocalEulerAngles(Vector3f(0.0f, 10.0f, 0.0f));
        if (parent != nullptr)
            t->SetParent(parent, Transform::kLocalPositionStays);
        else
            root = t;
        parent = t;
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        // Invalidate the whole chain so that every level is rebuilt.
        x += 1.0f;
        root->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        benchmark::DoNotOptimize(parent->GetLocalToWorldMatrix());
    }
}
BENCHMARK(BM_WorldMatrixAtDepth40);
}  // namespace

// A tree of 100 game objects, each with a transform and a behaviour, copied
// whole; the copy is destroyed outside the timed part.
void BM_CloneHierarchyOf100(benchmark::State& state)
{
    StartEngine();
    InstallObjectDeletionSteps();
    InitializeBatchDelete();
    std::vector<Transform*> nodes;
    for (int i = 0; i < 100; ++i)
    {
        GameObject* go = NewGameObject();
        auto* behaviour =
            static_cast<BenchBehaviour*>(Object::Produce(BenchBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*go, *behaviour);
        if (i != 0)
            go->QueryComponentTransform()->SetParent(nodes[static_cast<size_t>((i - 1) / 4)]);
        nodes.push_back(go->QueryComponentTransform());
    }
    GameObject& root = nodes[0]->GetGameObject();
    for (auto _ : state)
    {
        Object* copy = CloneObject(root);
        state.PauseTiming();
        DestroyObjectHighLevel(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 300);
    CleanupBatchDelete();
}
BENCHMARK(BM_CloneHierarchyOf100);
