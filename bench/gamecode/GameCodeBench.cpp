// Update passes over many behaviours against a loop of real indirect calls,
// transform work on large and deep hierarchies, and copying a hierarchy.
//
// The behaviour pass's anchor is BM_IndirectCalls10k/vector: one indirect
// call per object through a vector of pointers to objects laid out as a
// scene's behaviours are, in the manager's order. That is the fastest plain
// form of "call Update on these scattered objects": the loads of the next
// pointers are independent, so the processor overlaps them, as the manager's
// packed array lets it. The form with the objects' own links
// (BM_IndirectCalls10k/linked) is reported beside it: there each call waits on
// the previous object's load, so against it the manager's layout shows as a
// gain of its own rather than as dispatch cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// The anchor's classes have external linkage and two implementations, and
// every call goes through a pointer the compiler cannot see through, so each
// call is a real load of the object's table and an indirect call. Like a
// behaviour, each object carries its own list link.
struct BenchPlain
{
    virtual ~BenchPlain() = default;
    virtual void Update() = 0;
    BenchPlain* next = nullptr;
};
struct BenchPlainA : BenchPlain
{
    void Update() override;
};
struct BenchPlainB : BenchPlain
{
    void Update() override;
};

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

}  // namespace

void BenchPlainA::Update()
{
    benchmark::DoNotOptimize(++gCounter);
}
void BenchPlainB::Update()
{
    benchmark::DoNotOptimize(gCounter += 2);
}

namespace
{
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

// 10k behaviours in 5 execution orders, on one game object or spread one per
// game object as in a scene (each with its transform, so neighbouring
// behaviours do not share cache lines). Made and destroyed by each run, so no
// run sees another's behaviours.
std::vector<GameObject*> MakeBehaviours(bool onePerGameObject)
{
    StartEngine();
    std::vector<GameObject*> made;
    if (!onePerGameObject)
        made.push_back(NewGameObject());
    for (int i = 0; i < kCount; ++i)
    {
        auto* b = static_cast<BenchBehaviour*>(
            Object::Produce(BenchBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        b->order = (i % 5) - 2;
        if (onePerGameObject)
            made.push_back(NewGameObject());
        made.back()->AddComponentInternal(b);
    }
    return made;
}

void BM_BehaviourUpdate10kIn5Orders(benchmark::State& state)
{
    const std::vector<GameObject*> made = MakeBehaviours(state.range(0) != 0);
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    for (GameObject* go : made)
        DestroyObjectHighLevel(go);
}
BENCHMARK(BM_BehaviourUpdate10kIn5Orders)->ArgName("onePerGameObject")->Arg(0)->Arg(1);

// Anchor: one real indirect call per object over 10k objects, each taking a
// behaviour's size from the behaviours' allocator right after a real game
// object with its transform is made, so the objects lie as far apart as the
// behaviours of a scene; they are visited in the order the behaviour manager
// walks its five lists (every fifth object). Arg 0: through a vector of
// pointers (the fair anchor); 1: through the objects' own links.
void BM_IndirectCalls10k(benchmark::State& state)
{
    const bool linked = state.range(0) != 0;
    StartEngine();
    static_assert(sizeof(BenchBehaviour) >= sizeof(BenchPlainA) && sizeof(BenchPlainA) == sizeof(BenchPlainB));
    std::vector<GameObject*> spacers;
    std::vector<BenchPlain*> objects;
    for (int i = 0; i < kCount; ++i)
    {
        spacers.push_back(NewGameObject());
        void* memory = malloc_internal(sizeof(BenchBehaviour), 16, kMemBaseObject, 0, "", __LINE__);
        if (i % 2 == 0)
            objects.push_back(new (memory) BenchPlainA);
        else
            objects.push_back(new (memory) BenchPlainB);
    }
    BenchPlain* head = nullptr;
    BenchPlain** link = &head;
    std::vector<BenchPlain*> ordered;
    for (int order = 0; order < 5; ++order)
        for (int i = order; i < kCount; i += 5)
        {
            *link = objects[size_t(i)];
            link = &objects[size_t(i)]->next;
            ordered.push_back(objects[size_t(i)]);
        }
    if (linked)
        for (auto _ : state)
        {
            for (BenchPlain* object = head; object != nullptr;)
            {
                benchmark::DoNotOptimize(object);
                object->Update();
                object = object->next;
            }
        }
    else
        for (auto _ : state)
        {
            BenchPlain* const* at = ordered.data();
            benchmark::DoNotOptimize(at);
            for (size_t i = 0, n = ordered.size(); i < n; ++i)
            {
                BenchPlain* object = at[i];
                benchmark::DoNotOptimize(object);
                object->Update();
            }
        }
    state.SetItemsProcessed(state.iterations() * kCount);
    for (BenchPlain* p : objects)
    {
        p->~BenchPlain();
        free_alloc_internal(p, kMemBaseObject);
    }
    for (GameObject* go : spacers)
        DestroyObjectHighLevel(go);
}
BENCHMARK(BM_IndirectCalls10k)->ArgName("linked")->Arg(0)->Arg(1);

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
