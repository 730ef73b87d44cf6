/*
 * Destroys engine objects that no root reaches, in four timed phases: list the live objects, map
 * instance identifiers to list positions, mark, delete. One GarbageCollectorState carries the
 * collection: roots go on one list, later finds on a work stack, and marking runs until both are
 * empty. References arrive as instance identifiers, from typed walks, the transfer functor or the
 * script host, and end in MarkIndex. Order matters: list positions are final before the map is
 * built, and the map exists before a reference is looked up.
 */
#include "Runtime/Player/GarbageCollectSharedAssets.h"

#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kKeepHideFlag = 32;

UnusedAssetScriptHooks gScriptHooks;

struct ObjectState
{
    Object* object;
    int32_t classID;
    bool marked;
    bool persistent;
    bool keep;
};

// Objects of these classes are marked when reached, but they never go on the root list or the work
// stack, so nothing they refer to is kept through them.
bool IsNeverTraced(int32_t classID)
{
    switch (classID)
    {
        case 27: case 28: case 43: case 78: case 84: case 89: case 115:
        case 117: case 142: case 147: case 149: case 150: case 171:
            return true;
        default:
            return false;
    }
}

struct GarbageCollectorState
{
    // Roots and stack hold positions in this list, so no entry may move once it has been marked.
    std::vector<ObjectState> objects;
    std::vector<uint32_t> roots;
    // Instance identifier to index, for one collection: temporary memory.
    // Identifiers -1 and -2 are never handed out.
    dense_hash_map<int32_t, int32_t, InstanceIDHashFunctor, std::equal_to<int32_t>, kMemTempAlloc> indexMap;
    std::vector<uint32_t> stack;
    bool choosingRoots = true;
    void* scriptWalk = nullptr;

    void MarkIndex(uint32_t index)
    {
        // The mark is set before the entry is queued, so an object is queued at most once and
        // reference cycles end: if A and B name each other, A queues B and B finds A marked.
        ObjectState& state = objects[index];
        if (state.marked)
            return;
        state.marked = true;
        if (IsNeverTraced(state.classID))
            return;
        (choosingRoots ? roots : stack).push_back(index);
    }
    void MarkInstanceIDAsRoot(int32_t instanceID)
    {
        // 0 is no object; the map's reserved keys name none either.
        if (instanceID == 0 || instanceID == -1 || instanceID == -2)
            return;
        // An identifier that is not in the map is ignored: its object was already a root when the
        // map was built, was left out of the list, or is not loaded.
        auto it = indexMap.find(instanceID);
        if (it != indexMap.end())
            MarkIndex(uint32_t(it->second));
    }
    void MarkObject(Object* object)
    {
        if (object != nullptr)
            MarkInstanceIDAsRoot(object->GetInstanceID());
    }
};

class MarkingFunctor final : public GenerateIDFunctor
{
public:
    explicit MarkingFunctor(GarbageCollectorState& state) : m_State(state) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // The identifier goes back unchanged, so the transfer only reads the references and alters
        // none.
        m_State.MarkInstanceIDAsRoot(instanceID);
        return instanceID;
    }

private:
    GarbageCollectorState& m_State;
};

void MarkDependencies(GarbageCollectorState& state, uint32_t index, RemapPPtrTransfer& transfer)
{
    const ObjectState& entry = state.objects[index];
    Object& object = *entry.object;
    if (entry.classID == ClassID_GameObject)
    {
        if (!entry.persistent)
            return;
        auto& gameObject = static_cast<GameObject&>(object);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            state.MarkObject(gameObject.GetComponentPtrAtIndex(i));
        return;
    }
    if (entry.classID == ClassID_Transform)
    {
        // Links are followed up as well as down, so a reference to one part of a prefab keeps the
        // whole of it: component, game object, transform, then parent and children with their own
        // game objects.
        auto& transform = static_cast<Transform&>(object);
        state.MarkObject(transform.GetGameObjectPtr());
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            state.MarkObject(&transform.GetChild(i));
        state.MarkObject(transform.GetParent());
        return;
    }
    // Scene game objects were taken off the list, so only a persistent component has an owner
    // worth marking.
    if (entry.persistent && object.IsDerivedFrom(ClassID_Component))
        state.MarkObject(static_cast<Ludra::Component&>(object).GetGameObjectPtr());
    if (entry.classID == ClassID_KeltoBehaviour && state.scriptWalk != nullptr)
    {
        // Its script record, and everything its script object and running
        // coroutines reach, serialized or not.
        gScriptHooks.fromBehaviour(state.scriptWalk, object);
        return;
    }
    object.VirtualRedirectTransfer(transfer);
}

void MarkReported(int32_t instanceID, void* state)
{
    static_cast<GarbageCollectorState*>(state)->MarkInstanceIDAsRoot(instanceID);
}

double Milliseconds(uint64_t ticks)
{
    return double(GetProfileTime(ticks)) / 1e6;
}
}  // namespace

void SetUnusedAssetScriptHooks(const UnusedAssetScriptHooks& hooks)
{
    gScriptHooks = hooks;
}

void GarbageCollectSharedAssets(bool includeScriptHeap)
{
    const uint64_t start = GetProfileTicks();
    // The script heap's garbage goes first, collected whole: a level load is
    // where a long pause is expected, and the incremental collector's partial
    // collections leave garbage that has grown old.
    if (includeScriptHeap)
        GetMemoryManager().CollectFully();
    const size_t registeredBefore = Object::GetLoadedObjectCount();
    GarbageCollectorState state;

    // Find live objects.
    std::vector<Object*> live;
    Object::FindObjectsOfType(ClassID_Object, &live, false);
    state.objects.reserve(live.size());
    for (Object* object : live)
    {
        ObjectState entry;
        entry.object = object;
        entry.classID = object->GetClassID();
        entry.marked = false;
        entry.persistent = object->IsPersistent();
        entry.keep = (object->GetHideFlags() & kKeepHideFlag) != 0;
        state.objects.push_back(entry);
    }
    for (size_t i = 0; i < state.objects.size();)
    {
        ObjectState& entry = state.objects[i];
        const bool dropped = entry.classID == ClassID_AssetBundle ||
                             (!entry.persistent && (entry.classID == ClassID_GameObject || entry.classID == ClassID_Transform));
        if (dropped)
        {
            // The last entry takes the dropped one's place and is examined next, since i stays
            // put. Only positions from i on change, so the roots already chosen keep theirs. A
            // dropped object is neither traced nor deleted here.
            entry = state.objects.back();
            state.objects.pop_back();
            continue;
        }
        bool root = entry.keep;
        if (!entry.persistent && entry.object->IsDerivedFrom(ClassID_Component))
        {
            // A script behaviour without a game object is no root by itself; unless its hide flag
            // makes it one, it stays only if something refers to it.
            if (entry.classID != ClassID_KeltoBehaviour)
                root = true;
            else if (static_cast<Ludra::Component*>(entry.object)->GetGameObjectPtr() != nullptr)
                root = true;
        }
        if (root)
            state.MarkIndex(uint32_t(i));
        ++i;
    }
    const uint64_t foundLive = GetProfileTicks();

    // The object mapping holds only what is still unmarked.
    state.indexMap.set_empty_key(-1);
    state.indexMap.set_deleted_key(-2);
    state.indexMap.resize(state.objects.size() * 2);
    for (size_t i = 0; i < state.objects.size(); ++i)
    {
        if (!state.objects[i].marked)
            state.indexMap.insert({state.objects[i].object->GetInstanceID(), int32_t(i)});
    }
    const uint64_t mapped = GetProfileTicks();

    // The managers still go on the root list, because choosingRoots is cleared only afterwards.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        state.MarkObject(GetManagerPtrFromContext(slot));
    state.choosingRoots = false;

    MarkingFunctor functor(state);
    RemapPPtrTransfer transfer((1u << 13) | (1u << 25), false);
    transfer.SetGenerateIDFunctor(&functor);
    // An object is pushed at most once, so this capacity is enough for the whole walk, and the
    // stack need not grow while allocations are disallowed on this thread.
    state.stack.reserve(state.objects.size());
    // All four walk hooks must be set; otherwise scriptWalk stays null and behaviours are traced
    // by the transfer.
    const bool scriptHeap = includeScriptHeap && gScriptHooks.begin != nullptr && gScriptHooks.fromStatics != nullptr &&
                            gScriptHooks.fromBehaviour != nullptr && gScriptHooks.end != nullptr;
    if (scriptHeap)
    {
        state.scriptWalk = gScriptHooks.begin(int(state.objects.size()), &MarkReported, &state);
        GetMemoryManager().DisallowAllocationsOnThisThread();
        gScriptHooks.fromStatics(state.scriptWalk);
    }
    // What the statics reached waits on the work stack beside the roots.
    while (!state.roots.empty() || !state.stack.empty())
    {
        if (state.stack.empty())
        {
            state.stack.push_back(state.roots.back());
            state.roots.pop_back();
        }
        const uint32_t next = state.stack.back();
        state.stack.pop_back();
        MarkDependencies(state, next, transfer);
    }
    if (scriptHeap)
    {
        GetMemoryManager().ReallowAllocationsOnThisThread();
        gScriptHooks.end(state.scriptWalk);
        state.scriptWalk = nullptr;
    }
    const uint64_t marked = GetProfileTicks();

    // Marking should only look at objects; a changed count shows that the set of loaded objects
    // did not stay the same.
    if (Object::GetLoadedObjectCount() != registeredBefore)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    // Identifiers are gathered, not pointers, so that a behaviour destroyed by an earlier
    // willUnload call is found missing and skipped.
    std::vector<int32_t> unused;
    std::vector<int32_t> unusedBehaviours;
    for (const ObjectState& entry : state.objects)
    {
        if (entry.marked)
            continue;
        unused.push_back(entry.object->GetInstanceID());
        if (entry.classID == ClassID_KeltoBehaviour)
            unusedBehaviours.push_back(entry.object->GetInstanceID());
    }
    if (gScriptHooks.willUnload != nullptr)
    {
        for (const int32_t instanceID : unusedBehaviours)
            if (Object* behaviour = Object::IDToPointer(instanceID))
                gScriptHooks.willUnload(*behaviour);
    }
    BatchDeleteObjectInternal(unused.data(), int(unused.size()));
    const uint64_t deleted = GetProfileTicks();

    const size_t registeredAfter = Object::GetLoadedObjectCount();
    printf_console("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                   int(registeredBefore - registeredAfter), int(registeredAfter));
    // The four phases add up to the total. FindLiveObjects starts before the script heap
    // collection, so its time includes that.
    printf_console("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                   Milliseconds(deleted - start), Milliseconds(foundLive - start), Milliseconds(mapped - foundLive),
                   Milliseconds(marked - mapped), Milliseconds(deleted - marked));
}
