// The write barrier in every store form: in the incremental mode an old
// object that the collector has already marked is made to point at a new one
// only through one store form, then a collection runs in slices; the new
// object must survive and stay reachable. A store that skips the barrier (the
// control) lets the collector free what it stored, which shows that the test
// can see a missing barrier at all.
#include <gc/gc.h>
#include <gc/gc_mark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/KeltoAllocation.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "Runtime/Kelto/Runtime/KeltoRuntimeInternal.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/WeakReference.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

class BarrierTarget : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, value);
};

struct BarrierPair
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(BarrierTarget*, who);
    KELTO_MEMBER(int32_t, count);
};

// Elements and containers big enough to sit in blocks of their own, so that
// no other allocation reports their pages changed.
constexpr int32_t kElements = 1024;

class BarrierHolder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(BarrierTarget*, field);
    KELTO_MEMBER(BarrierTarget*, other);
    KELTO_MEMBER(Kelto::Array<BarrierTarget*>*, array);
    KELTO_MEMBER(Kelto::Array<BarrierPair>*, pairs);
    KELTO_MEMBER(List<BarrierTarget*>*, list);
    KELTO_MEMBER(List<BarrierTarget*>*, fullList);
    KELTO_MEMBER((Dictionary<int32_t, BarrierTarget*>*), map);

    void Ctor()
    {
        array = Kelto::Array<BarrierTarget*>::New(kElements);
        pairs = Kelto::Array<BarrierPair>::New(kElements);
        list = Kelto::New<List<BarrierTarget*>>(kElements);
        list->Add(nullptr);
        fullList = Kelto::New<List<BarrierTarget*>>(4);
        for (int32_t i = 0; i < 4; ++i)
            fullList->Add(nullptr);
        map = Kelto::New<Dictionary<int32_t, BarrierTarget*>>();
        for (int32_t i = 0; i < 400; ++i)
            map->Add(i, nullptr);
    }
    // Scanned like the rest of the object, but no declared field: where the
    // control writes without the barrier. It keeps the object in a block of
    // its own, too.
    void* m_Unbarriered[kElements];
};

// A coroutine whose frame, made before the collection, gets the new object
// as a local in its first step and shows it in its second.
Kelto::Enumerator KeepInFrame(System::WeakReference* weak, int32_t* seen)
{
    BarrierTarget* local = nullptr;
    local = Kelto::New<BarrierTarget>();
    local->value = 4242;
    weak->set_Target(local);
    co_yield nullptr;
    *seen = local->value;
}

[[gnu::noinline]] void ClearStack();

bool IsMarked(const void* object)
{
    struct Ask
    {
        const void* object;
        bool marked;
    } ask{object, false};
    GC_call_with_alloc_lock(
        [](void* a) -> void* {
            auto* asked = static_cast<Ask*>(a);
            asked->marked = GC_is_marked(asked->object) != 0;
            return nullptr;
        },
        &ask);
    return ask.marked;
}

[[gnu::noinline]] void PutNewTarget(BarrierTarget*& slot, System::WeakReference* weak)
{
    slot = Kelto::New<BarrierTarget>();
    slot->value = 4242;
    weak->set_Target(slot);
}

constexpr int32_t kFrameLoad = 100000;

[[gnu::noinline]] void PutLoad(Kelto::Array<BarrierTarget*>*& slot)
{
    slot = Kelto::Array<BarrierTarget*>::New(kFrameLoad);
    for (int32_t i = 0; i < kFrameLoad; ++i)
        slot->Elements()[i] = Kelto::New<BarrierTarget>();
}

// Runs a whole incremental collection and, once the marking went through
// the memory that holds `load` and `slot` (a frame or a closure), stores a
// new object into `slot`: the collection's first mark reads the report made
// before the step or call, and the one after it comes after its last. The
// memory alone holds the load, objects made since the last collection, so
// that their marking shows the memory's and the collection goes on past it.
// The cache is emptied then (what it holds is marked) and the stack cleared,
// so that only the memory keeps the new object.
[[gnu::noinline]] void CollectAroundAStore(Kelto::Array<BarrierTarget*>*& load, BarrierTarget*& slot,
                                           System::WeakReference* weak)
{
    ClearStack();
    Kelto::StartIncrementalCollection();
    while (!IsMarked(load->Elements()[0].Get()) && !IsMarked(load->Elements()[kFrameLoad - 1].Get()) &&
           Kelto::CollectSlice(20))
    {
    }
    Kelto::DropAllocationCache();
    Kelto::CreateAllocationCache();
    PutNewTarget(slot, weak);
    ClearStack();
    while (Kelto::CollectSlice(1000))
    {
    }
}

// Its first step makes the load, its second collects around the store, its
// third reads what was stored.
Kelto::Enumerator CollectInsideTheStep(System::WeakReference* weak, int32_t* seen)
{
    BarrierTarget* local = nullptr;
    Kelto::Array<BarrierTarget*>* load = nullptr;
    PutLoad(load);
    co_yield nullptr;
    CollectAroundAStore(load, local, weak);
    co_yield nullptr;
    *seen = local->value;
}

// Says that its construction stores no script pointer, as it is.
class MadeEmpty : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.ConstructedEmpty())
public:
    KELTO_MEMBER(BarrierTarget*, target);
    KELTO_MEMBER(Kelto::Array<BarrierTarget*>*, items);
    KELTO_MEMBER(List<BarrierTarget*>*, list);
};

// Says so too, but its C++ constructor stores a new object.
class MadeFalselyEmpty : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.ConstructedEmpty())
public:
    MadeFalselyEmpty() { target = Kelto::New<BarrierTarget>(); }
    KELTO_MEMBER(BarrierTarget*, target);
};
}  // namespace

KELTO_DEFINE_IN(BarrierTarget, "KeltoBarrierTests.dll", "Tests.Barrier", "BarrierTarget")
KELTO_DEFINE_IN(MadeEmpty, "KeltoBarrierTests.dll", "Tests.Barrier", "MadeEmpty")
KELTO_DEFINE_IN(MadeFalselyEmpty, "KeltoBarrierTests.dll", "Tests.Barrier", "MadeFalselyEmpty")
KELTO_DEFINE_IN(BarrierPair, "KeltoBarrierTests.dll", "Tests.Barrier", "BarrierPair")
KELTO_DEFINE_IN(BarrierHolder, "KeltoBarrierTests.dll", "Tests.Barrier", "BarrierHolder")

namespace
{
// Everything a store form may store into, made before the collection that
// makes it old.
struct OldObjects
{
    BarrierHolder* holder;
    Kelto::TracedVector<BarrierTarget*>* traced;
    Kelto::Handle<BarrierTarget>* handle;
    System::WeakReference* weak;
};

using Store = void (*)(OldObjects& old, BarrierTarget* target);
using Read = BarrierTarget* (*)(OldObjects& old);

struct StoreForm
{
    const char* name;
    Store store;
    Read read;
};

const Kelto::ScriptField* FieldNamed(const char* name)
{
    for (const Kelto::ScriptField* f : Kelto::ClassOf<BarrierHolder>()->fields)
        if (f->name == name)
            return f;
    return nullptr;
}

const StoreForm kStoreForms[] = {
    {"field", [](OldObjects& o, BarrierTarget* t) { o.holder->field = t; },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->field; }},
    {"Ref from Ref",
     [](OldObjects& o, BarrierTarget* t) {
         Kelto::Ref<BarrierTarget> local = t;
         o.holder->other = local;
     },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->other; }},
    {"array element", [](OldObjects& o, BarrierTarget* t) { o.holder->array->Elements()[700] = t; },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->array->Elements()[700]; }},
    {"array indexer", [](OldObjects& o, BarrierTarget* t) { (*o.holder->array)[5] = t; },
     [](OldObjects& o) -> BarrierTarget* { return (*o.holder->array)[5]; }},
    {"value-type element",
     [](OldObjects& o, BarrierTarget* t) {
         BarrierPair pair{};
         pair.who = t;
         pair.count = 1;
         o.holder->pairs->Elements()[600] = pair;
     },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->pairs->Elements()[600].who; }},
    {"List.Add", [](OldObjects& o, BarrierTarget* t) { o.holder->list->Add(t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->list->get_Item(1); }},
    {"List.set_Item", [](OldObjects& o, BarrierTarget* t) { o.holder->list->set_Item(0, t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->list->get_Item(0); }},
    {"List.Insert", [](OldObjects& o, BarrierTarget* t) { o.holder->list->Insert(0, t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->list->get_Item(0); }},
    {"List growing", [](OldObjects& o, BarrierTarget* t) { o.holder->fullList->Add(t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->fullList->get_Item(4); }},
    {"Dictionary.set_Item", [](OldObjects& o, BarrierTarget* t) { o.holder->map->set_Item(7, t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->map->get_Item(7); }},
    {"Dictionary.Add", [](OldObjects& o, BarrierTarget* t) { o.holder->map->Add(1000, t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->map->get_Item(1000); }},
    {"traced container", [](OldObjects& o, BarrierTarget* t) { (*o.traced)[3] = t; },
     [](OldObjects& o) -> BarrierTarget* { return (*o.traced)[3]; }},
    {"handle", [](OldObjects& o, BarrierTarget* t) { *o.handle = Kelto::Handle<BarrierTarget>(t); },
     [](OldObjects& o) -> BarrierTarget* { return o.handle->Get(); }},
    {"reflection",
     [](OldObjects& o, BarrierTarget* t) { Kelto::SetFieldValue(o.holder, FieldNamed("field"), t); },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->field; }},
    {"refill",
     [](OldObjects& o, BarrierTarget* t) {
         Kelto::Refill(o.holder, Kelto::Put(o.holder->other, nullptr), Kelto::Put(o.holder->field, t));
     },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->field; }},
    // Past the first block of values the refill holds on its stack.
    {"refilled elements",
     [](OldObjects& o, BarrierTarget* t) {
         Kelto::RefillElements(o.holder->array, 700, [t](int32_t i) { return i == 650 ? t : nullptr; });
     },
     [](OldObjects& o) -> BarrierTarget* { return o.holder->array->Elements()[650]; }},
};

[[gnu::noinline]] OldObjects MakeOldObjects()
{
    OldObjects o;
    o.holder = Kelto::New<BarrierHolder>();
    o.traced = new Kelto::TracedVector<BarrierTarget*>(8);
    o.handle = new Kelto::Handle<BarrierTarget>();
    o.weak = Kelto::New<System::WeakReference>(nullptr);
    return o;
}

// The new object is made and stored in a frame of its own, and the stack
// below is cleared, so that only the store keeps it.
[[gnu::noinline]] void StoreNewObject(OldObjects& old, Store store)
{
    BarrierTarget* target = Kelto::New<BarrierTarget>();
    target->value = 4242;
    old.weak->set_Target(target);
    store(old, target);
}

[[gnu::noinline]] void StoreNewObjectsUnbarriered(BarrierHolder* holder, System::WeakReference** weak, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        BarrierTarget* target = Kelto::New<BarrierTarget>();
        weak[i]->set_Target(target);
        std::memcpy(&holder->m_Unbarriered[i * 64], &target, sizeof(target));
    }
}

[[gnu::noinline]] void ClearStack()
{
    volatile char junk[32 * 1024];
    for (size_t i = 0; i < sizeof(junk); ++i)
        junk[i] = 0;
}

// A collection marks the objects the thread's allocation cache holds (the
// cache keeps them), and one handed out after it is born marked: it outlives
// the next collection whatever points at it. The new objects below must be
// ones the collector has not marked, so the cache is emptied after the
// collection that makes the old objects old.
void CollectAndEmptyTheCache()
{
    Kelto::Collect();
    Kelto::DropAllocationCache();
    Kelto::CreateAllocationCache();
}

void RunIncrementalCollection()
{
    ClearStack();
    Kelto::StartIncrementalCollection();
    while (Kelto::CollectSlice(1000))
    {
    }
}

// Memory written behind the barrier's back and reported whole: `step` runs
// twice, the first time making the new object and keeping it in memory made
// before the collection, the second time reading it into `seen`.
template <class Step>
int KeptThroughTwoSteps(const char* name, System::WeakReference* weak, const int32_t& seen, Step step)
{
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    step();
    RunIncrementalCollection();
    bool alive = weak->get_IsAlive();
    step();
    if (Kelto::MissedBarrierCount() != missed)
    {
        std::fprintf(stderr, "%s: the heap check found a store past the barrier\n", name);
        return 1;
    }
    if (alive && seen == 4242)
        return 0;
    std::fprintf(stderr, "%s: the new object was %s\n", name, alive ? "overwritten" : "freed");
    return 1;
}

// The same for memory whose step or call runs a whole collection: `step`
// runs three times, making the load, collecting around the store, reading
// the new object into `seen`.
template <class Step>
int KeptThroughACollectionInside(const char* name, System::WeakReference* weak, const int32_t& seen, Step step)
{
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    step();
    step();
    RunIncrementalCollection();
    step();
    if (Kelto::MissedBarrierCount() != missed)
    {
        std::fprintf(stderr, "%s, a collection inside the step: the heap check found a store past the barrier\n", name);
        return 1;
    }
    if (weak->get_IsAlive() && seen == 4242)
        return 0;
    std::fprintf(stderr, "%s, a collection inside the step: the new object was lost\n", name);
    return 1;
}

int RunStoreForms()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
    Kelto::Initialize();
    // Counted rather than fatal, so that the control shows the check sees
    // what it is there for.
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
    int failures = 0;
    if (Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
    {
        std::fprintf(stderr, "the collector is not incremental\n");
        return 1;
    }
    constexpr size_t kForms = sizeof(kStoreForms) / sizeof(kStoreForms[0]);
    constexpr int32_t kControls = 12;
    // Each store form (and the control) gets old objects of its own and a
    // collection of its own, so that one form's report cannot cover another.
    Kelto::Handle<Kelto::Array<BarrierHolder*>> keep(Kelto::Array<BarrierHolder*>::New(kForms + 1));
    Kelto::Handle<Kelto::Array<System::WeakReference*>> weaks(Kelto::Array<System::WeakReference*>::New(kForms + kControls));
    OldObjects old[kForms + 1];
    for (size_t i = 0; i <= kForms; ++i)
    {
        old[i] = MakeOldObjects();
        keep->Elements()[static_cast<int32_t>(i)] = old[i].holder;
        weaks->Elements()[static_cast<int32_t>(i)] = old[i].weak;
    }
    for (int32_t i = 0; i < kControls - 1; ++i)
        weaks->Elements()[static_cast<int32_t>(kForms) + 1 + i] = Kelto::New<System::WeakReference>(nullptr);

    // The control: stores the barrier does not see are lost.
    CollectAndEmptyTheCache();
    System::WeakReference* controlWeak[kControls];
    controlWeak[0] = old[kForms].weak;
    for (int32_t i = 1; i < kControls; ++i)
        controlWeak[i] = weaks->Elements()[static_cast<int32_t>(kForms) + i];
    uint64_t missed = Kelto::MissedBarrierCount();
    StoreNewObjectsUnbarriered(old[kForms].holder, controlWeak, kControls);
    RunIncrementalCollection();
    if (Kelto::MissedBarrierCount() == missed)
    {
        std::fprintf(stderr, "control: the heap check found none of the stores past the barrier\n");
        ++failures;
    }
    int32_t lost = 0;
    for (System::WeakReference* w : controlWeak)
        lost += w->get_IsAlive() ? 0 : 1;
    // A stray word on the stack may keep one or two.
    if (lost < kControls / 2)
    {
        std::fprintf(stderr, "control: %d of %d objects stored past the barrier were lost, expected most\n", lost,
                     kControls);
        ++failures;
    }
    std::memset(old[kForms].holder->m_Unbarriered, 0, sizeof(old[kForms].holder->m_Unbarriered));

    for (size_t i = 0; i < kForms; ++i)
    {
        CollectAndEmptyTheCache();
        missed = Kelto::MissedBarrierCount();
        StoreNewObject(old[i], kStoreForms[i].store);
        RunIncrementalCollection();
        if (Kelto::MissedBarrierCount() != missed)
        {
            std::fprintf(stderr, "%s: the heap check found a store past the barrier\n", kStoreForms[i].name);
            ++failures;
        }
        auto* survivor = static_cast<BarrierTarget*>(old[i].weak->get_Target());
        BarrierTarget* read = kStoreForms[i].read(old[i]);
        if (survivor == nullptr || read != survivor || read->value != 4242)
        {
            std::fprintf(stderr, "%s: the new object was %s\n", kStoreForms[i].name,
                         survivor == nullptr ? "freed" : "not where it was stored");
            ++failures;
        }
    }

    // A coroutine frame's local, stored in a step.
    {
        Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(nullptr));
        int32_t seen = 0;
        Kelto::Handle<System::Collections::IEnumerator> steps(KeepInFrame(weak.Get(), &seen).Get());
        failures += KeptThroughTwoSteps("coroutine frame", weak.Get(), seen, [&] { steps->MoveNext(); });
    }

    // A mutable lambda's capture, stored in a call.
    {
        Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(nullptr));
        int32_t seen = 0;
        System::WeakReference* w = weak.Get();
        auto* keepNew = Kelto::Delegate<void()>::FromLambda([kept = static_cast<BarrierTarget*>(nullptr), w, &seen]() mutable {
            if (kept == nullptr)
            {
                kept = Kelto::New<BarrierTarget>();
                kept->value = 4242;
                w->set_Target(kept);
            }
            else
                seen = kept->value;
        });
        Kelto::Handle<Kelto::Delegate<void()>> call(keepNew);
        keepNew = nullptr;
        failures += KeptThroughTwoSteps("closure", weak.Get(), seen, [&] { call->Invoke(); });
    }

    // The same, stored while a whole collection runs inside the step or call.
    {
        Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(nullptr));
        int32_t seen = 0;
        Kelto::Handle<System::Collections::IEnumerator> steps(CollectInsideTheStep(weak.Get(), &seen).Get());
        failures += KeptThroughACollectionInside("coroutine frame", weak.Get(), seen, [&] { steps->MoveNext(); });
    }
    {
        Kelto::Handle<System::WeakReference> weak(Kelto::New<System::WeakReference>(nullptr));
        int32_t seen = 0;
        System::WeakReference* w = weak.Get();
        auto* calls = Kelto::Delegate<void()>::FromLambda(
            [load = static_cast<Kelto::Array<BarrierTarget*>*>(nullptr), kept = static_cast<BarrierTarget*>(nullptr), w,
             &seen]() mutable {
                if (load == nullptr)
                    PutLoad(load);
                else if (kept == nullptr)
                    CollectAroundAStore(load, kept, w);
                else
                    seen = kept->value;
            });
        Kelto::Handle<Kelto::Delegate<void()>> call(calls);
        calls = nullptr;
        failures += KeptThroughACollectionInside("closure", weak.Get(), seen, [&] { call->Invoke(); });
    }

    // The runtime's own check of the heap: every reference is a declared one.
    for (const Kelto::MetaString& problem : Kelto::AuditReferenceLayouts())
    {
        std::fprintf(stderr, "layout: %s\n", problem.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// Objects that an incremental collection has marked and that then became
// garbage, counted as they are freed by `collect`.
template <class Collect>
int FreedByFullCollection(const char* name, Collect collect)
{
    constexpr int32_t kObjects = 12;
    Kelto::Handle<Kelto::Array<BarrierTarget*>> holder(Kelto::Array<BarrierTarget*>::New(kObjects));
    Kelto::Handle<Kelto::Array<System::WeakReference*>> weaks(Kelto::Array<System::WeakReference*>::New(kObjects));
    for (int32_t i = 0; i < kObjects; ++i)
    {
        BarrierTarget* target = Kelto::New<BarrierTarget>();
        holder->Elements()[i] = target;
        weaks->Elements()[i] = Kelto::New<System::WeakReference>(target);
    }
    RunIncrementalCollection();
    for (int32_t i = 0; i < kObjects; ++i)
        holder->Elements()[i] = nullptr;
    ClearStack();
    collect();
    int32_t freed = 0;
    for (int32_t i = 0; i < kObjects; ++i)
        freed += weaks->Elements()[i]->get_IsAlive() ? 0 : 1;
    // A stray word on the stack may keep one or two.
    if (freed >= kObjects / 2)
        return 0;
    std::fprintf(stderr, "%s: %d of %d old garbage objects were freed, expected most\n", name, freed, kObjects);
    return 1;
}

int RunFullCollections()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
    Kelto::Initialize();
    int failures = FreedByFullCollection("level load", [] { GetMemoryManager().CollectFully(); });
    // No growth at all is enough: the frames start a full collection at once.
    Kelto::SetHeapGrowthPercent(0);
    failures += FreedByFullCollection("heap growth", [] {
        for (int frame = 0; frame < 10000; ++frame)
        {
            GetMemoryManager().FrameMaintenance(false);
            if (!Kelto::CollectSlice(0))
                break;
        }
    });
    return failures;
}

// The heap check looks only into the blocks it listed: an object listed
// first must stay listed while the list grows over thousands of heap blocks
// of kept objects and drops those of the garbage made between collections.
int RunStorePastTheBarrierIntoTheFirstListedObject()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
    Kelto::Initialize();
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
    Kelto::Handle<BarrierHolder> holder(Kelto::New<BarrierHolder>());
    constexpr int32_t kStores = 8;
    Kelto::Handle<Kelto::Array<System::WeakReference*>> weaks(Kelto::Array<System::WeakReference*>::New(kStores));
    System::WeakReference* weak[kStores];
    for (int32_t i = 0; i < kStores; ++i)
        weak[i] = weaks->Elements()[i] = Kelto::New<System::WeakReference>(nullptr);
    Kelto::Handle<Kelto::Array<BarrierTarget*>> kept(Kelto::Array<BarrierTarget*>::New(kFrameLoad));
    constexpr int32_t kRounds = 4;
    for (int32_t round = 0; round < kRounds; ++round)
    {
        for (int32_t i = round; i < kFrameLoad; i += kRounds)
            kept->Elements()[i] = Kelto::New<BarrierTarget>();
        for (int32_t i = 0; i < kFrameLoad; ++i)
            Kelto::New<BarrierTarget>()->value = 1;
        RunIncrementalCollection();
    }
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    StoreNewObjectsUnbarriered(holder.Get(), weak, kStores);
    RunIncrementalCollection();
    std::memset(holder->m_Unbarriered, 0, sizeof(holder->m_Unbarriered));
    if (Kelto::MissedBarrierCount() != missed)
        return 0;
    std::fprintf(stderr, "the heap check found none of the stores past the barrier\n");
    return 1;
}

Kelto::HandleSlot& SlotOfHandle(uint32_t handle)
{
    return *Kelto::FindHandleSlot(Kelto::GetRegistry(), (handle & Kelto::kHandleIndexMask) - 1);
}

// The heap check looks into the runtime's own never-collected blocks too:
// handles' slots, in a chunk of the handle table made before the check was
// turned on, written past the barrier, are found there.
[[gnu::noinline]] void StoreNewObjectsIntoHandlesUnbarriered(const uint32_t* handles, System::WeakReference** weak,
                                                             int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        BarrierTarget* target = Kelto::New<BarrierTarget>();
        weak[i]->set_Target(target);
        SlotOfHandle(handles[i]).target.store(target, std::memory_order_relaxed);
    }
}

int RunStorePastTheBarrierIntoTheHandleTable()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
    Kelto::Initialize();
    constexpr int32_t kStores = 8;
    Kelto::Handle<Kelto::Array<System::WeakReference*>> weaks(Kelto::Array<System::WeakReference*>::New(kStores));
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
    System::WeakReference* weak[kStores];
    Kelto::Handle<BarrierTarget> handles[kStores];
    uint32_t raw[kStores];
    for (int32_t i = 0; i < kStores; ++i)
    {
        weak[i] = weaks->Elements()[i] = Kelto::New<System::WeakReference>(nullptr);
        handles[i] = Kelto::Handle<BarrierTarget>(Kelto::New<BarrierTarget>());
        raw[i] = handles[i].GetHandle();
    }
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    StoreNewObjectsIntoHandlesUnbarriered(raw, weak, kStores);
    RunIncrementalCollection();
    // The handles are let go with whatever their slots hold now.
    for (uint32_t handle : raw)
        SlotOfHandle(handle).target.store(nullptr, std::memory_order_relaxed);
    if (Kelto::MissedBarrierCount() != missed)
        return 0;
    std::fprintf(stderr, "the heap check found no store past the barrier in the handle table\n");
    return 1;
}
}  // namespace

TEST(KeltoBarrierDeathTest, AnOldObjectKeepsANewOneStoredInItThroughEveryStoreForm)
{
    // The collector's mode is chosen before it starts: a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStoreForms()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBarrierDeathTest, AStorePastTheBarrierIsFoundInTheFirstListedObjectAfterTheListGrew)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStorePastTheBarrierIntoTheFirstListedObject()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBarrierDeathTest, AStorePastTheBarrierIntoTheHandleTableIsFound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStorePastTheBarrierIntoTheHandleTable()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBarrierDeathTest, OldGarbageIsFreedByTheFullCollectionsOfLevelLoadsAndHeapGrowth)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFullCollections()), ::testing::ExitedWithCode(0), "");
}

// ---- Bulk loads and the frame's pacing ----
namespace
{
bool BusyHeapCheck()
{
    const char* value = std::getenv("KELTO_HEAP_CHECK");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Several times what starts a collection over the runtime's starting heap.
void MakeGarbage(size_t bytes = size_t(4) << 20)
{
    for (size_t made = 0; made < bytes; made += sizeof(BarrierTarget))
        Kelto::New<BarrierTarget>()->value = 1;
}

// More than the free room of the heap, which a stop-the-world collector uses
// up before it collects (well below the bound of a load), in `parts` calls.
void OutgrowTheHeap(size_t parts = 1)
{
    const size_t bytes = (Kelto::GetHeapSize() + (size_t(8) << 20)) / parts;
    for (size_t made = 0; made < bytes; made += size_t(256) << 10)
        Kelto::Array<uint8_t>::New(256 << 10);
}

// In the stop-the-world mode, where allocation collects unless a load is open.
int RunNestedBulkLoads()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kStopTheWorld);
    Kelto::Initialize();
    int failures = 0;
    auto expect = [&failures](bool ok, const char* what) {
        if (!ok)
            std::fprintf(stderr, "%s: the collection count is not as it should be\n", what);
        failures += ok ? 0 : 1;
    };
    Kelto::Collect();
    size_t before = Kelto::GetCollectionCount();
    // The control: the same garbage outside a load is collected as it is made.
    OutgrowTheHeap();
    expect(Kelto::GetCollectionCount() > before, "outside a load");
    before = Kelto::GetCollectionCount();
    // Opened on one thread and ended on another, with one nested inside, a
    // small input's (which opens none) and the memory manager's.
    std::thread([] { Kelto::BeginBulkLoad(); }).join();
    const size_t heap = Kelto::GetHeapSize();
    {
        Kelto::BulkLoadScope inner;
        OutgrowTheHeap(2);
    }
    {
        Kelto::BulkLoadScope small(Kelto::kBulkLoadInputBytes - 1);
        BulkLoadScope engine;
        OutgrowTheHeap(2);
    }
    expect(Kelto::GetHeapSize() > heap, "the heap grew instead");
    expect(Kelto::GetCollectionCount() == before, "inside the loads");
    {
        Kelto::BulkLoadScope bulk;
        GetMemoryManager().CollectFully();
        expect(Kelto::GetCollectionCount() == before + 1, "a whole collection inside the loads");
    }
    before = Kelto::GetCollectionCount();
    std::thread([] { Kelto::EndBulkLoad(); }).join();
    OutgrowTheHeap();
    expect(Kelto::GetCollectionCount() > before, "after the loads");
    return failures;
}
}  // namespace

namespace
{
// For the programs below, which look at what is stored while a collection
// is under way: the incremental mode, the heap check counting what it finds.
void StartCountingIncrementalRuntime()
{
    Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
    Kelto::Initialize();
    Kelto::SetHeapCheck(Kelto::HeapCheck::kCount);
}

// What such a program finds wrong, each told as it is found.
struct Failures
{
    int count = 0;
    void Expect(bool ok, const char* what)
    {
        if (!ok)
            std::fprintf(stderr, "%s\n", what);
        count += ok ? 0 : 1;
    }
};

// A full collection (a partial one would find next to nothing to mark),
// begun by a frame with no growth allowed and a slice of one step; true
// while it is still under way.
bool BeginFullCollectionInSteps()
{
    ClearStack();
    Kelto::SetHeapGrowthPercent(0);
    Kelto::SetFrameCollectionBudget(0);
    GetMemoryManager().FrameMaintenance(false);
    return Kelto::CollectSlice(0);
}

// Inside a load the cache takes many blocks in one refill, in the
// incremental mode too, scanned and pointer-free, from blocks swept again and
// while a collection is under way (one that may have scanned the cache's
// slots before the blocks sat in them): each new object and text stored into
// an old array survives the end of that collection with what was written
// into it, and the heap check finds no store it missed.
// Carved, the objects and texts come cut from the thread's open chunks
// instead (a BulkLoadScope carves), taken while the same collection runs, and
// each target is stored into a carved holder too: the owner's stores into
// its open chunk pass no barrier.
int RunBlocksTakenManyAtOnceInALoad(bool carved)
{
    StartCountingIncrementalRuntime();
    Failures failures;
    auto expect = [&failures](bool ok, const char* what) { failures.Expect(ok, what); };
    constexpr int32_t kTargets = 20000;
    constexpr int32_t kBallast = 200000;  // live objects, so that marking takes several slices
    Kelto::Handle<Kelto::Array<BarrierTarget*>> old(Kelto::Array<BarrierTarget*>::New(kTargets));
    Kelto::Handle<Kelto::Array<System::String*>> texts(Kelto::Array<System::String*>::New(kTargets));
    Kelto::Handle<Kelto::Array<MadeEmpty*>> holders(Kelto::Array<MadeEmpty*>::New(kTargets));
    Kelto::Handle<Kelto::Array<BarrierTarget*>> ballast(Kelto::Array<BarrierTarget*>::New(kBallast));
    for (int32_t i = 0; i < kBallast; ++i)
        ballast->Elements()[i] = Kelto::New<BarrierTarget>();
    MakeGarbage(size_t(1) << 20);
    // Emptied, so that the first object inside the load refills.
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    const size_t cached = Kelto::CachedBlockCount();
    {
        // A load alone carves nothing.
        Kelto::BeginBulkLoad();
        if (carved)
            Kelto::BeginCarving();
        expect(BeginFullCollectionInSteps(), "the collection ended in its first steps");
        old->Elements()[0] = Kelto::New<BarrierTarget>();
        if (carved)
            expect(GC_base(old->Elements()[0]) != old->Elements()[0], "an object made while carving was not carved");
        else
            expect(Kelto::CachedBlockCount() > cached, "a refill inside the load took a single block");
        for (int32_t i = 1; i < kTargets; ++i)
        {
            BarrierTarget* target = Kelto::New<BarrierTarget>();
            target->value = i;
            old->Elements()[i] = target;
            texts->Elements()[i] = Kelto::Str(std::to_string(i));
            MadeEmpty* holder = Kelto::New<MadeEmpty>();
            holders->Elements()[i] = holder;
            holder->target = Kelto::New<BarrierTarget>();
            holder->target->value = -i;
            holder->items = Kelto::Array<BarrierTarget*>::New(1);
            holder->items->Elements()[0] = target;
            if (i % 64 == 0)
                Kelto::CollectSlice(0);
        }
        while (Kelto::CollectSlice(1000))
        {
        }
        if (carved)
            Kelto::EndCarving();
        Kelto::EndBulkLoad();
    }
    RunIncrementalCollection();
    int32_t lost = 0;
    for (int32_t i = 1; i < kTargets; ++i)
        lost += old->Elements()[i]->value == i && texts->Elements()[i]->ToUTF8() == std::to_string(i) &&
                        holders->Elements()[i]->target->value == -i &&
                        holders->Elements()[i]->items->Elements()[0]->value == i
                    ? 0
                    : 1;
    expect(lost == 0, "objects taken inside the load were freed while held");
    expect(Kelto::MissedBarrierCount() == missed, "the heap check found a store past the barrier");
    return failures.count;
}
}  // namespace

namespace
{
// Objects of classes made without a report of their change (arrays, lists,
// a class that says its construction stores nothing), made while a full
// collection is under way and steps of it run between them: each is stored
// into an old array and given new objects of its own, and all of them, with
// what was written into them, survive that collection and the next, with
// no store the heap check finds missed. A class that says so falsely is
// found at its first new object.
int RunObjectsConstructedEmptyWhileACollectionIsUnderWay()
{
    StartCountingIncrementalRuntime();
    Failures failures;
    auto expect = [&failures](bool ok, const char* what) { failures.Expect(ok, what); };
    expect(Kelto::ClassOf<MadeEmpty>()->constructedEmpty && Kelto::ClassOf<List<BarrierTarget*>>()->constructedEmpty &&
               Kelto::Array<BarrierTarget*>::KeltoStaticClass()->constructedEmpty,
           "a class made empty does not say so");
    constexpr int32_t kMade = 20000;
    constexpr int32_t kBallast = 200000;  // live objects, so that marking takes many steps
    Kelto::Handle<Kelto::Array<MadeEmpty*>> old(Kelto::Array<MadeEmpty*>::New(kMade));
    Kelto::Handle<Kelto::Array<BarrierTarget*>> ballast(Kelto::Array<BarrierTarget*>::New(kBallast));
    for (int32_t i = 0; i < kBallast; ++i)
        ballast->Elements()[i] = Kelto::New<BarrierTarget>();
    CollectAndEmptyTheCache();
    const uint64_t missed = Kelto::MissedBarrierCount();
    expect(BeginFullCollectionInSteps(), "the collection ended in its first steps");
    auto target = [](int32_t value) {
        BarrierTarget* t = Kelto::New<BarrierTarget>();
        t->value = value;
        return t;
    };
    for (int32_t i = 0; i < kMade; ++i)
    {
        MadeEmpty* made = Kelto::New<MadeEmpty>();
        old->Elements()[i] = made;
        made->target = target(i);
        made->items = Kelto::Array<BarrierTarget*>::New(2);
        made->items->Elements()[1] = target(i + 1);
        made->list = Kelto::New<List<BarrierTarget*>>();
        made->list->Add(target(i + 2));
        if (i % 64 == 0)
            Kelto::CollectSlice(0);
    }
    while (Kelto::CollectSlice(1000))
    {
    }
    RunIncrementalCollection();
    int32_t lost = 0;
    for (int32_t i = 0; i < kMade; ++i)
    {
        MadeEmpty* made = old->Elements()[i];
        lost += made->target->value == i && made->items->Elements()[1]->value == i + 1 &&
                        made->list->get_Item(0)->value == i + 2
                    ? 0
                    : 1;
    }
    expect(lost == 0, "objects made empty while the collection was under way lost what was stored into them");
    expect(Kelto::MissedBarrierCount() == missed, "the heap check found a store past the barrier");
    Kelto::New<MadeFalselyEmpty>();
    expect(Kelto::MissedBarrierCount() > missed, "the heap check let a class that is not made empty say it is");
    return failures.count;
}
}  // namespace

namespace
{
// A new array, the only road to it stored into `holder` by the thread that
// carves it, off the caller's stack.
[[gnu::noinline]] void StoreANewArrayInto(MadeEmpty* holder)
{
    Kelto::Array<BarrierTarget*>* items = Kelto::Array<BarrierTarget*>::New(kElements);
    items->Elements()[7] = Kelto::New<BarrierTarget>();
    items->Elements()[7]->value = 7;
    holder->items = items;
}

// A carved object that a collection has marked, in the thread's still open
// chunk, is given a new object by a store that passes no barrier: a later
// collection that marks only what changed finds it through the open chunk,
// which it scans with the roots, and after the chunk closed through its
// report of the whole chunk.
int RunStoresIntoTheOpenChunk()
{
    StartCountingIncrementalRuntime();
    Failures failures;
    auto expect = [&failures](bool ok, const char* what) { failures.Expect(ok, what); };
    Kelto::Handle<Kelto::Array<MadeEmpty*>> old(Kelto::Array<MadeEmpty*>::New(1));
    Kelto::BeginCarving();
    old->Elements()[0] = Kelto::New<MadeEmpty>();
    expect(GC_base(old->Elements()[0]) != old->Elements()[0], "the object was not carved");
    Kelto::Collect();
    const uint64_t missed = Kelto::MissedBarrierCount();
    StoreANewArrayInto(old->Elements()[0]);
    RunIncrementalCollection();
    Kelto::EndCarving();
    RunIncrementalCollection();
    Kelto::Collect();
    Kelto::Array<BarrierTarget*>* items = old->Elements()[0]->items;
    expect(items->m_Length == kElements && items->Elements()[7]->value == 7,
           "an object stored into the open chunk was freed while held");
    expect(Kelto::MissedBarrierCount() == missed, "the heap check found a store past the barrier");
    return failures.count;
}

// Spare objects refilled over and over while collections run in slices
// between the refills and inside them (the values of an element refill are
// made while it runs): every value stays alive where it was stored, and the
// heap check finds no store past the barrier.
class Spare : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(BarrierTarget*, first);
    KELTO_MEMBER(int32_t, number);
    KELTO_MEMBER(BarrierTarget*, second);
    KELTO_MEMBER(System::Object*, third);
};

int RunRefillsUnderCollections()
{
    StartCountingIncrementalRuntime();
    Failures failures;
    constexpr int32_t kSpares = 64, kElementsRefilled = 100, kRounds = 400;
    Kelto::Handle<Kelto::Array<Spare*>> spares(Kelto::Array<Spare*>::New(kSpares));
    Kelto::Handle<Kelto::Array<BarrierTarget*>> elements(Kelto::Array<BarrierTarget*>::New(kElementsRefilled));
    for (int32_t i = 0; i < kSpares; ++i)
        spares->Elements()[i] = Kelto::New<Spare>();
    Kelto::Collect();
    const uint64_t missed = Kelto::MissedBarrierCount();
    auto made = [](int32_t tag) {
        BarrierTarget* t = Kelto::New<BarrierTarget>();
        t->value = tag;
        return t;
    };
    auto slice = [] {
        if (!Kelto::CollectSlice(50))
            Kelto::StartIncrementalCollection();
    };
    for (int32_t round = 0; round < kRounds; ++round)
    {
        for (int32_t i = round % 7; i < kSpares; i += 7)
        {
            Spare* spare = spares->Elements()[i];
            spare->number = round;
            Kelto::Refill(spare, Kelto::Put(spare->first, made(3 * round)), Kelto::Put(spare->second, made(3 * round + 1)),
                          Kelto::Put(spare->third, static_cast<System::Object*>(made(3 * round + 2))));
        }
        slice();
        Kelto::RefillElements(elements.Get(), kElementsRefilled, [&](int32_t i) {
            if (i % 16 == 15)
                slice();
            return made(round * kElementsRefilled + i);
        });
        slice();
        // Garbage between the rounds, so that collections have work.
        for (int32_t i = 0; i < 50; ++i)
            made(-1);
    }
    while (Kelto::CollectSlice(1000))
    {
    }
    Kelto::Collect();
    bool whole = true;
    for (int32_t i = 0; i < kSpares; ++i)
    {
        Spare* spare = spares->Elements()[i];
        const int32_t round = spare->number;
        auto* third = static_cast<BarrierTarget*>(spare->third.Get());
        whole = whole && spare->first->value == 3 * round && spare->second->value == 3 * round + 1 &&
                third->value == 3 * round + 2;
    }
    for (int32_t i = 0; i < kElementsRefilled; ++i)
        whole = whole && elements->Elements()[i]->value == (kRounds - 1) * kElementsRefilled + i;
    failures.Expect(whole, "a refilled value was freed or overwritten");
    failures.Expect(Kelto::MissedBarrierCount() == missed, "the heap check found a store past the barrier");
    return failures.count;
}
}  // namespace

KELTO_DEFINE_IN(Spare, "KeltoBarrierTests.dll", "Tests.Barrier", "Spare")

TEST(KeltoBarrierDeathTest, RefilledObjectsAndElementsKeepTheirValuesThroughCollectionsInSlices)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRefillsUnderCollections()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBarrierDeathTest, StoresIntoTheThreadsOpenChunkPassNoBarrierAndAreFound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStoresIntoTheOpenChunk()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBarrierDeathTest, ObjectsOfClassesMadeEmptyAreTracedWhenMadeWhileACollectionIsUnderWay)
{
    if (BusyHeapCheck())
        GTEST_SKIP() << "the heap check's busy mode ends the program at the class that says it falsely";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunObjectsConstructedEmptyWhileACollectionIsUnderWay()), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBulkLoadDeathTest, BlocksTakenManyAtOnceInsideALoadSurviveTheCollectionUnderWay)
{
    if (BusyHeapCheck())
        GTEST_SKIP() << "the heap check's busy mode opens no bulk loads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBlocksTakenManyAtOnceInALoad(false)), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBulkLoadDeathTest, ObjectsCarvedInsideALoadSurviveTheCollectionUnderWay)
{
    if (BusyHeapCheck())
        GTEST_SKIP() << "the heap check's busy mode opens no bulk loads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBlocksTakenManyAtOnceInALoad(true)), ::testing::ExitedWithCode(0), "");
}

TEST(KeltoBulkLoadDeathTest, AllocationCollectsNothingWhileAnyThreadsLoadIsOpenAndAgainAfter)
{
    if (BusyHeapCheck())
        GTEST_SKIP() << "the heap check's busy mode collects through bulk loads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNestedBulkLoads()), ::testing::ExitedWithCode(0), "");
}

class KeltoPacingTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        if (BusyHeapCheck())
            GTEST_SKIP() << "the heap check's busy mode keeps allocations collecting";
        ASSERT_EQ(Kelto::GetCollectionMode(), Kelto::CollectionMode::kIncremental);
        Kelto::Collect();
        before = Kelto::GetCollectionCount();
    }
    size_t before = 0;
};

// Past the least the program allocates between collections.
size_t GarbageForACollection()
{
    return Kelto::kMinBytesBetweenCollections + (size_t(1) << 20);
}

TEST_F(KeltoPacingTest, AllocationsLeaveTheCollectionToTheFramesSlices)
{
    MakeGarbage(GarbageForACollection());
    EXPECT_EQ(Kelto::GetCollectionCount(), before);
    for (int frame = 0; frame < 10000 && Kelto::GetCollectionCount() == before; ++frame)
        GetMemoryManager().FrameMaintenance(false);
    EXPECT_GT(Kelto::GetCollectionCount(), before);
    // Frames running, a load still collects nothing until its heap outgrows its bound.
    before = Kelto::GetCollectionCount();
    {
        Kelto::BulkLoadScope bulk;
        MakeGarbage();
    }
    EXPECT_EQ(Kelto::GetCollectionCount(), before);
}

namespace
{
int g_PacedFinalized = 0;
class PacedFinalized : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    void Finalize() override { ++g_PacedFinalized; }
};
}  // namespace

KELTO_DEFINE_NAMED(PacedFinalized, "Tests", "PacedFinalized")

// Objects with a finaliser left to die (made on a thread that then ends, so
// that no stack still points at them), then frames until a collection ends.
void EndAFramesCollectionOfFinalisable(size_t collections)
{
    std::thread([] {
        Kelto::ThreadScope scope;
        for (int i = 0; i < 64; ++i)
            Kelto::New<PacedFinalized>();
    }).join();
    MakeGarbage(GarbageForACollection());
    for (int frame = 0; frame < 10000 && Kelto::GetCollectionCount() == collections; ++frame)
        GetMemoryManager().FrameMaintenance(false);
}

// The finalisers of a collection that a frame's slice ends wait for the next
// frame's slice: the ending step is the costliest of the collection's frames.
TEST_F(KeltoPacingTest, TheFinalisersOfAFramesCollectionRunInTheNextFrame)
{
    const int finalized = g_PacedFinalized;
    EndAFramesCollectionOfFinalisable(before);
    ASSERT_GT(Kelto::GetCollectionCount(), before);
    EXPECT_EQ(g_PacedFinalized, finalized);
    // The next frame, unless the machine made it far longer than the usual
    // (then the one after).
    for (int frame = 0; frame < 4 && g_PacedFinalized == finalized; ++frame)
        GetMemoryManager().FrameMaintenance(false);
    EXPECT_GT(g_PacedFinalized, finalized);
}

// A frame far longer than the usual gets none of the collector's work (here
// the finalisers of the collection that ended just before); the fourth such
// frame in a row does.
TEST_F(KeltoPacingTest, AFrameFarLongerThanTheUsualLeavesTheCollectorsWorkToTheNext)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer slows a collection's frames so much that these are no longer far longer than the usual";
#endif
    // Frames of the usual length, next to nothing between them: enough of
    // them that the thread's running mean of frames forgets the longer ones
    // of the tests before this one.
    for (int frame = 0; frame < 100; ++frame)
        GetMemoryManager().FrameMaintenance(false);
    const int finalized = g_PacedFinalized;
    EndAFramesCollectionOfFinalisable(before);
    ASSERT_GT(Kelto::GetCollectionCount(), before);
    // Long against what a loaded machine makes of the usual frames too: a
    // preempted quick frame can lift their running mean past 10 ms.
    for (int frame = 0; frame < 4; ++frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        GetMemoryManager().FrameMaintenance(false);
        EXPECT_EQ(g_PacedFinalized > finalized, frame == 3) << frame;
    }
}

// What a load took by hand is missing from the collector's count of what was
// allocated since its last collection; the next frame starts one for it
// (the garbage fits the free heap, so that no growth of the heap asks for one).
TEST_F(KeltoPacingTest, WhatALoadTookManyAtOnceStartsTheNextFramesCollection)
{
    GetMemoryManager().FrameMaintenance(false);
    Kelto::Collect();
    before = Kelto::GetCollectionCount();
    {
        Kelto::BulkLoadScope bulk;
        MakeGarbage(GarbageForACollection());
    }
    EXPECT_EQ(Kelto::GetCollectionCount(), before);
    // The next frame, unless the load made it far longer than the frames
    // before it (then the one after: the collector passes over at most three
    // long frames in a row). In a process that ran other tests first the
    // usual frame is known, and a load slowed by a busy machine is long.
    bool started = false;
    for (int frame = 0; frame < 4 && !started; ++frame)
    {
        GetMemoryManager().FrameMaintenance(false);
        started = Kelto::GetCollectionCount() > before || Kelto::CollectSlice(0);
    }
    EXPECT_TRUE(started);
}

// However little is in use, frames start no collection before the least
// between collections was allocated, then one.
TEST_F(KeltoPacingTest, FramesStartACollectionOnlyOnceTheLeastBetweenCollectionsWasAllocated)
{
    GetMemoryManager().FrameMaintenance(false);
    Kelto::Collect();
    before = Kelto::GetCollectionCount();
    for (int frame = 0; frame < 100; ++frame)
    {
        MakeGarbage(Kelto::kMinBytesBetweenCollections / 200);
        GetMemoryManager().FrameMaintenance(false);
    }
    EXPECT_EQ(Kelto::GetCollectionCount(), before);
    EXPECT_FALSE(Kelto::CollectSlice(0));
    for (int frame = 0; frame < 10000 && Kelto::GetCollectionCount() == before; ++frame)
    {
        MakeGarbage(Kelto::kMinBytesBetweenCollections / 200);
        GetMemoryManager().FrameMaintenance(false);
    }
    EXPECT_GT(Kelto::GetCollectionCount(), before);
}

// Before any frame, and inside a bulk load, the heap is collected whole once
// garbage pushes it past its bound.
TEST_P(KeltoPacingTest, AHeapThatOutgrowsTwiceWhatIsInUseIsCollectedAndGoesOn)
{
    const bool inBulkLoad = GetParam();
    if (inBulkLoad)
        GetMemoryManager().FrameMaintenance(false);
    Kelto::Collect();
    before = Kelto::GetCollectionCount();
    const size_t heap = Kelto::GetHeapSize();
    std::unique_ptr<Kelto::BulkLoadScope> bulk(inBulkLoad ? new Kelto::BulkLoadScope : nullptr);
    // Without the bound the heap would grow past twice what it is, plus the slack.
    const size_t garbage = 2 * heap + 2 * Kelto::kBulkLoadSlackBytes;
    for (size_t made = 0; made < garbage; made += size_t(1) << 20)
        Kelto::Array<uint8_t>::New(1 << 20);
    EXPECT_GT(Kelto::GetCollectionCount(), before);
    EXPECT_LT(Kelto::GetHeapSize(), garbage);
}

// The bound is on what was allocated since the last collection, not on the
// heap's size: collected for it again and again, the heap stops growing (a
// bound on its size let it grow a step at each collection, since a heap past
// it passed it again only when it grew).
TEST_P(KeltoPacingTest, AHeapCollectedForItsBoundStopsGrowing)
{
    const bool inBulkLoad = GetParam();
    if (inBulkLoad)
        GetMemoryManager().FrameMaintenance(false);
    Kelto::Collect();
    std::unique_ptr<Kelto::BulkLoadScope> bulk(inBulkLoad ? new Kelto::BulkLoadScope : nullptr);
    auto makeGarbage = [] {
        for (size_t made = 0; made < 4 * Kelto::kBulkLoadSlackBytes; made += size_t(256) << 10)
            Kelto::Array<uint8_t>::New(256 << 10);
    };
    makeGarbage();
    before = Kelto::GetCollectionCount();
    const size_t heap = Kelto::GetHeapSize();
    makeGarbage();
    EXPECT_GE(Kelto::GetCollectionCount(), before + 3);
    EXPECT_LE(Kelto::GetHeapSize(), heap + Kelto::kBulkLoadSlackBytes / 8);
}
INSTANTIATE_TEST_SUITE_P(BeforeFramesOrInABulkLoad, KeltoPacingTest, ::testing::Bool());
