/*
 * Keeps the table of live objects by instance identifier and the registry of classes they are made
 * from. Classes register through callbacks and a static table, after which InitializeAllClasses
 * condenses the registry into bitmaps for quick type tests. Produce finds a class's factory, gives
 * the object an identifier and enters it in the table; destruction notifies listeners, takes it
 * out again and frees it. One creation mutex guards the table and the identifier counter, while
 * the main thread's lookups normally go round it by a handshake of two atomic flags.
 */
#include "Runtime/BaseClasses/BaseObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

class InstanceIdToObjectPtrHashMap : public dense_hash_map<int32_t, Object*, InstanceIDHashFunctor>
{
public:
    explicit InstanceIdToObjectPtrHashMap(size_t expected)
        : dense_hash_map<int32_t, Object*, InstanceIDHashFunctor>(expected)
    {
        // The table marks empty and deleted buckets with these two keys, so no object may carry -1
        // or -2. Generated identifiers start at -12 and go down, which keeps them clear of both.
        // The empty key must be set before the first insert.
        set_empty_key(-1);
        set_deleted_key(-2);
        // Objects come and go by the hundred in a frame, and a level's
        // objects by the thousand with the level (a battle stage's playback
        // ends with a twentieth of them left): the table keeps the buckets
        // its most objects needed instead of shrinking and growing again
        // with each (InsertObjectInMap rebuilds it no smaller either).
        set_shrink_share(0.0f);
    }
};

// A square bit matrix: bit classID * ms_MaxClassID + baseClassID is set when the first class
// derives from the second.
uint32_t* Object::ms_IsDerivedFromBitMap = nullptr;
int32_t Object::ms_MaxClassID = 0;
InstanceIdToObjectPtrHashMap* Object::ms_IDToPointer = nullptr;
// Raised after each removal, also when the whole map goes. The release order lets a thread that
// reads the new count with acquire see the removal as well.
std::atomic<uint32_t> Object::ms_RemovedIDCount {0};

namespace
{
// Compares the text and not the addresses; otherwise a name held in another buffer would never be
// found.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using RTTIMap = std::map<int32_t, Object::RTTI, std::less<int32_t>,
                         stl_allocator<std::pair<const int32_t, Object::RTTI>, kMemBaseObject>>;
using NameMap = std::map<const char*, int32_t, CStringLess,
                         stl_allocator<std::pair<const char* const, int32_t>, kMemBaseObject>>;
using CallbackVector =
    std::vector<Object::RegisterClassCallbackStruct, stl_allocator<Object::RegisterClassCallbackStruct, kMemBaseObject>>;

// Class records point to their base's record in the same map. That works because std::map never
// moves its nodes when others are added. The keys of the name map are the registered pointers
// themselves, so the name texts must outlive the registry.
struct ClassRegistry
{
    RTTIMap rtti;
    NameMap names;
    uint32_t* registeredBits = nullptr;
};

ClassRegistry* gRegistry = nullptr;
// Indexed by class identifier, with empty slots for identifiers that have no callbacks.
CallbackVector* gClassCallbacks = nullptr;

Mutex gCreateObjectMutex;
// Lowered by 2 before each use, so the first generated identifier is -12, the next -14. Generated
// ones are thus negative and even, apart from the positive ones that can be read from the
// persistent manager.
int32_t gLowestInstanceID = -10;
bool gDisableImmediateDestruction = false;

// Room for a start's objects; the map grows as more are made. A map sized for
// the largest scene up front costs a start its clearing and page faults, and
// every walk over all objects (FindObjectsOfType) its empty buckets.
constexpr size_t kInitialObjectMapSize = 4096;

// The main thread looks objects up without taking the creation lock while
// another thread may be inserting. A hash-map insert can rehash and free the
// bucket array under the reader, so the two sides shake hands (a Dekker pair
// of sequentially consistent flags): an off-main-thread writer announces
// itself and waits until the main thread is not inside a lookup; the main
// thread announces its lookup and falls back to the lock when a writer is
// announced. Writers on the main thread cannot overlap its own lookups and
// skip the handshake. The cost on the main thread's path is one full-barrier
// store, one load and one release store per lookup.
std::atomic<int> gOffThreadMapWriters{0};
std::atomic<bool> gMainThreadReadingMap{false};

// Wraps one change of the map. It only keeps the main thread's lock-free lookup out; writers are
// kept from each other by the creation mutex, which has to be held as well.
class MapWriteScope
{
public:
    MapWriteScope() : m_OffThread(!Thread::CurrentThreadIsMainThread())
    {
        if (!m_OffThread)
            return;
        // The announcement must come before the wait. The other way round, the main thread could
        // start a lookup between the check and the announcement and read a bucket array that is
        // being freed.
        gOffThreadMapWriters.fetch_add(1, std::memory_order_seq_cst);
        // Spinning is enough, as the main thread keeps its flag up for a single lookup or until it
        // notices the writer.
        while (gMainThreadReadingMap.load(std::memory_order_seq_cst))
        {
        }
    }
    ~MapWriteScope()
    {
        // Release order makes the finished change visible to a main thread that then reads a count
        // of zero.
        if (m_OffThread)
            gOffThreadMapWriters.fetch_sub(1, std::memory_order_release);
    }
    // A copy would lower the writer count a second time.
    MapWriteScope(const MapWriteScope&) = delete;
    MapWriteScope& operator=(const MapWriteScope&) = delete;

private:
    bool m_OffThread;
};

ClassRegistry& Registry()
{
    if (gRegistry == nullptr)
        gRegistry = NewWithLabel<ClassRegistry>(kMemBaseObject);
    return *gRegistry;
}

// Created on first use, so static constructors in other files can register callbacks whether or
// not this file's own have run.
CallbackVector& ClassCallbacks()
{
    if (gClassCallbacks == nullptr)
        gClassCallbacks = NewWithLabel<CallbackVector>(kMemBaseObject);
    return *gClassCallbacks;
}

// The event entry pool ("EventManager").
MemoryPool* gEventPool = nullptr;

// Entries have one size, so they come from a pool. AddEvent can create it on demand;
// EventManager::StaticInitialize just makes that happen early.
MemoryPool& EventPool()
{
    if (gEventPool == nullptr)
        gEventPool = NewWithLabel<MemoryPool>(kMemManager, false, "EventManager", static_cast<int>(sizeof(EventEntry)),
                                              4096, kMemPoolAlloc);
    return *gEventPool;
}

void EnsureObjectMap()
{
    if (Object::ms_IDToPointer == nullptr)
        Object::ms_IDToPointer = NewWithLabel<InstanceIdToObjectPtrHashMap>(kMemSTL, kInitialObjectMapSize);
}

// Takes no lock: the caller holds the creation mutex or, on the main thread, has raised its
// reading flag and seen no writer.
Object* LookupUnlocked(int32_t instanceID)
{
    InstanceIdToObjectPtrHashMap* map = Object::ms_IDToPointer;
    if (map == nullptr)
        return nullptr;
    auto it = map->find(instanceID);
    return it != map->end() ? it->second : nullptr;
}

void EraseFromMap(int32_t instanceID)
{
    if (Object::ms_IDToPointer == nullptr)
        return;
    MapWriteScope scope;
    Object::ms_IDToPointer->erase(instanceID);
    // Counted after the erase, and also when the identifier was not in the map, so a change means
    // that something may have gone.
    Object::ms_RemovedIDCount.fetch_add(1, std::memory_order_release);
}
}  // namespace

namespace BaseObjectManager
{
void StaticInitialize()
{
    Registry();
    Object::StaticInitialize();
    InstallObjectDeletionSteps();
}

void StaticDestroy()
{
    Object::StaticDestroy();
    if (gRegistry != nullptr)
    {
        // The bits hang on a raw pointer that deleting the registry would not free, so they go
        // first.
        free_alloc_internal(gRegistry->registeredBits, kMemBaseObject);
        DeleteWithLabel(gRegistry, kMemBaseObject);
        gRegistry = nullptr;
    }
    free_alloc_internal(Object::ms_IsDerivedFromBitMap, kMemBaseObject);
    Object::ms_IsDerivedFromBitMap = nullptr;
    // With a limit of zero IsClassRegistered falls back to the registry lookup, which answers no
    // once the registry is gone.
    Object::ms_MaxClassID = 0;
}
}  // namespace BaseObjectManager

namespace EventManager
{
void StaticInitialize()
{
    EventPool();
}

void StaticDestroy()
{
    DeleteWithLabel(gEventPool, kMemManager);
    gEventPool = nullptr;
}
}  // namespace EventManager

static RegisterRuntimeInitializeAndCleanup s_BaseObjectManagerCallbacks(BaseObjectManager::StaticInitialize,
                                                                        BaseObjectManager::StaticDestroy);
static RegisterRuntimeInitializeAndCleanup s_EventManagerCallbacks(EventManager::StaticInitialize,
                                                                   EventManager::StaticDestroy);

// --- Object ---

Object::Object(MemLabelId label, ObjectCreationMode)
    : m_InstanceID(0),
      m_Bits(static_cast<uint32_t>(label) & kLabelMask),
      m_EventIndex(nullptr),
      m_GCHandle(0),
      m_CachedScriptingObject(nullptr)
{
}

Object::~Object() = default;

void Object::SetHideFlags(int flags)
{
    // Six bits are replaced and the others of m_Bits, among them the memory label and the
    // persistent flag, stay. Higher bits of the argument are dropped: 0x41 is stored as 1.
    m_Bits = (m_Bits & ~(0x3Fu << kHideShift)) | ((static_cast<uint32_t>(flags) & 0x3Fu) << kHideShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~kPersistentBit;
}

const char* Object::GetClassName() const
{
    return ClassIDToString(GetClassID());
}

void Object::SetCachedScriptingObject(ScriptingObject* wrapper)
{
    ScriptingObjectBridge* bridge = GetScriptingObjectBridge();
    if (wrapper != nullptr)
    {
        if (bridge == nullptr)
        {
            ErrorStringObject("A script wrapper was set without a script runtime to hold it", m_InstanceID);
            return;
        }
        m_GCHandle = bridge->GCHandleNew(wrapper);
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    if (bridge != nullptr)
    {
        // The wrapper can outlive this object, so its pointer back is cleared first, while the
        // handle still stands for it.
        bridge->SetCachedPtrOnScriptingWrapper(m_CachedScriptingObject, nullptr);
        bridge->GCHandleFree(m_GCHandle);
    }
    m_GCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

// --- Events ---

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    EventEntry* entry = static_cast<EventEntry*>(EventPool().Allocate());
    entry->userData = userData;
    entry->callback = callback;
    // New entries go to the front, so the latest listener is called first. Nothing looks for
    // duplicates: a pair added twice is called twice.
    entry->next = m_EventIndex;
    m_EventIndex = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    // Walking the links and not the entries lets the head be removed like any other entry. One
    // call removes one match, the most recently added.
    EventEntry** link = &m_EventIndex;
    while (*link != nullptr)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            EventPool().Deallocate(entry);
            return;
        }
        link = &entry->next;
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (EventEntry* entry = m_EventIndex; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEvent(int32_t eventKind)
{
    EventEntry* entry = m_EventIndex;
    while (entry != nullptr)
    {
        // Read before the call, so a callback can remove its own entry. The entry saved here must
        // still exist when the callback returns. Listeners added meanwhile go to the front and are
        // not reached by this walk.
        EventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventKind);
        entry = next;
    }
}

void Object::FreeEvents()
{
    EventEntry* entry = m_EventIndex;
    // The list is detached before its entries return to the pool, so the object never points at a
    // freed entry.
    m_EventIndex = nullptr;
    while (entry != nullptr)
    {
        EventEntry* next = entry->next;
        EventPool().Deallocate(entry);
        entry = next;
    }
}

// --- Class registry ---

void Object::RegisterClass()
{
    // The base identifier -1 is not found in the registry, which leaves the base null and so ends
    // every walk up the chain here.
    RegisterClass(ClassID_Object, -1, "Object", static_cast<int32_t>(sizeof(Object)), nullptr, true, false);
}

void Object::RegisterClass(int32_t classID, int32_t baseClassID, const char* name, int32_t size,
                           FactoryFunction factory, bool isAbstract, bool secondFlag)
{
    ClassRegistry& registry = Registry();
    // The first registration wins, so a class with an implementation keeps its record when the
    // table names it again.
    if (registry.rtti.count(classID) != 0)
        return;
    // The base has to be registered already. If it is not found, the record gets a null base and
    // nothing here links it later.
    auto base = registry.rtti.find(baseClassID);
    RTTI& record = registry.rtti[classID];
    record.base = base != registry.rtti.end() ? &base->second : nullptr;
    record.factory = factory;
    record.classID = classID;
    record.className = name;
    record.size = size;
    record.isAbstract = isAbstract;
    record.secondFlag = secondFlag;
    registry.names[record.className] = classID;
}

// Registers a class known just by its table entry, bringing in its base first. It returns true if
// the class is registered already and false if the table does not know it.
bool Object::RegisterClassFromTable(int32_t classID)
{
    if (ClassIDToRTTI(classID) != nullptr)
        return true;
    int count = 0;
    const ClassTableEntry* table = GetClassTable(count);
    for (int i = 0; i < count; ++i)
    {
        if (table[i].classID != classID)
            continue;
        const int32_t base = table[i].baseClassID;
        if (base >= 0 && ClassIDToRTTI(base) == nullptr)
        {
            // A base with an implementation registers through its own function.
            CallbackVector& callbacks = ClassCallbacks();
            if (static_cast<size_t>(base) < callbacks.size() && callbacks[base].registerClass != nullptr)
                callbacks[base].registerClass();
            else
                RegisterClassFromTable(base);
        }
        // Without a factory the class has a name and a place in the hierarchy, but Produce returns
        // null for it.
        RegisterClass(classID, base, table[i].name, 0, nullptr, table[i].isAbstract, false);
        return true;
    }
    return false;
}

const Object::RTTI* Object::ClassIDToRTTI(int32_t classID)
{
    if (gRegistry == nullptr)
        return nullptr;
    auto it = gRegistry->rtti.find(classID);
    return it != gRegistry->rtti.end() ? &it->second : nullptr;
}

const char* Object::ClassIDToString(int32_t classID)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    return rtti != nullptr ? rtti->className : "";
}

int32_t Object::StringToClassID(const char* name)
{
    if (gRegistry == nullptr || name == nullptr)
        return -1;
    auto it = gRegistry->names.find(name);
    return it != gRegistry->names.end() ? it->second : -1;
}

int32_t Object::GetSuperClassID(int32_t classID)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    // Returns 0 both for an unknown class and for one without a base, so the result alone cannot
    // tell them apart.
    return rtti != nullptr && rtti->base != nullptr ? rtti->base->classID : 0;
}

bool Object::IsClassRegistered(int32_t classID)
{
    // As unsigned, a negative identifier becomes a huge one, so a single comparison sends both it
    // and one beyond the limit to the registry lookup. The bits hold the classes known when
    // InitializeAllClasses ran.
    if (gRegistry == nullptr || gRegistry->registeredBits == nullptr ||
        static_cast<uint32_t>(classID) >= static_cast<uint32_t>(ms_MaxClassID))
        return ClassIDToRTTI(classID) != nullptr;
    // Identifier 37, for example, is bit 5 of word 1.
    return (gRegistry->registeredBits[classID >> 5] >> (classID & 31)) & 1u;
}

void Object::FindAllDerivedClasses(int32_t baseClassID, std::vector<int32_t>& out, bool onlyNonAbstract)
{
    if (gRegistry == nullptr)
        return;
    // The registry is ordered by key, so the results are appended in ascending class identifier
    // order.
    for (const auto& [classID, rtti] : gRegistry->rtti)
    {
        if (onlyNonAbstract && rtti.isAbstract)
            continue;
        if (IsDerivedFromClassID(classID, baseClassID))
            out.push_back(classID);
    }
}

void RegisterInitializeClassCallback(int32_t classID, Object::ClassCallback registerClass,
                                     Object::ClassCallback initClass, Object::ClassCallback postInitClass,
                                     Object::ClassCallback cleanupClass)
{
    if (classID < 0)
        return;
    CallbackVector& callbacks = ClassCallbacks();
    // Class 5 in an empty list makes six slots, 0 to 5, the new ones without callbacks.
    if (callbacks.size() <= static_cast<size_t>(classID))
        callbacks.resize(static_cast<size_t>(classID) + 1);
    Object::RegisterClassCallbackStruct& slot = callbacks[classID];
    // A slot counts as taken with any one callback set. After the message the new callbacks still
    // replace the old ones.
    if (slot.registerClass != nullptr || slot.initClass != nullptr || slot.postInitClass != nullptr ||
        slot.cleanupClass != nullptr)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        DebugStringToFile(text, 0, "", __LINE__, LogMode::ModuleFailure);
    }
    slot.registerClass = registerClass;
    slot.initClass = initClass;
    slot.postInitClass = postInitClass;
    slot.cleanupClass = cleanupClass;
}

bool HasInitializeClassCallback(int32_t classID)
{
    const CallbackVector& callbacks = ClassCallbacks();
    if (classID < 0 || static_cast<size_t>(classID) >= callbacks.size())
        return false;
    const Object::RegisterClassCallbackStruct& slot = callbacks[classID];
    return slot.registerClass != nullptr || slot.initClass != nullptr || slot.postInitClass != nullptr ||
           slot.cleanupClass != nullptr;
}

void Object::InitializeAllClasses()
{
    // The vector may grow while a callback runs; re-read it every time.
    for (size_t i = 0; i < ClassCallbacks().size(); ++i)
    {
        Object::ClassCallback callback = ClassCallbacks()[i].registerClass;
        if (callback != nullptr)
            callback();
    }
    int count = 0;
    const ClassTableEntry* table = GetClassTable(count);
    // This runs after the callbacks, so the table fills in just the classes that have no record
    // yet.
    for (int i = 0; i < count; ++i)
        RegisterClassFromTable(table[i].classID);

    ClassRegistry& registry = Registry();
    const int32_t maxID = kMaxClassIDCapacity;
    // Rounded up to whole words: a limit of 100 needs 10000 bits, which is (10000 + 31) / 32 = 313
    // words.
    const size_t matrixWords = (static_cast<size_t>(maxID) * maxID + 31) / 32;
    const size_t setWords = (static_cast<size_t>(maxID) + 31) / 32;
    free_alloc_internal(ms_IsDerivedFromBitMap, kMemBaseObject);
    free_alloc_internal(registry.registeredBits, kMemBaseObject);
    uint32_t* matrix = static_cast<uint32_t*>(malloc_internal(matrixWords * 4, 16, kMemBaseObject, 0, "", 0));
    uint32_t* registered = static_cast<uint32_t*>(malloc_internal(setWords * 4, 16, kMemBaseObject, 0, "", 0));
    std::memset(matrix, 0, matrixWords * 4);
    std::memset(registered, 0, setWords * 4);
    for (const auto& [classID, rtti] : registry.rtti)
    {
        if (classID < 0 || classID >= maxID)
            continue;
        registered[classID >> 5] |= 1u << (classID & 31);
        // The walk starts at the class itself, so each class also counts as derived from itself.
        for (const RTTI* base = &rtti; base != nullptr; base = base->base)
        {
            if (base->classID < 0 || base->classID >= maxID)
                continue;
            // With a limit of 100, class 3 and base 1 give bit 301, which is bit 13 of word 9.
            // Readers must use the same row width, the one stored in ms_MaxClassID.
            const uint32_t bit = static_cast<uint32_t>(classID) * maxID + static_cast<uint32_t>(base->classID);
            matrix[bit >> 5] |= 1u << (bit & 31);
        }
    }
    registry.registeredBits = registered;
    ms_IsDerivedFromBitMap = matrix;
    ms_MaxClassID = maxID;
}

void Object::CallInitializeClass()
{
    for (size_t i = 0; i < ClassCallbacks().size(); ++i)
    {
        if (ClassCallbacks()[i].initClass != nullptr)
            ClassCallbacks()[i].initClass();
    }
}

void Object::CallPostInitializeClass()
{
    for (size_t i = 0; i < ClassCallbacks().size(); ++i)
    {
        if (ClassCallbacks()[i].postInitClass != nullptr)
            ClassCallbacks()[i].postInitClass();
    }
}

void Object::CleanupAllClasses()
{
    for (size_t i = 0; i < ClassCallbacks().size(); ++i)
    {
        if (ClassCallbacks()[i].cleanupClass != nullptr)
            ClassCallbacks()[i].cleanupClass();
    }
    // The list is dropped after the last cleanup. A later access makes a new, empty one, so the
    // classes would have to add their callbacks again.
    DeleteWithLabel(gClassCallbacks, kMemBaseObject);
    gClassCallbacks = nullptr;
}

// --- Creation and lookup ---

void Object::StaticInitialize()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    EnsureObjectMap();
}

void Object::StaticDestroy()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    DeleteWithLabel(ms_IDToPointer, kMemSTL);
    ms_IDToPointer = nullptr;
    // Every identifier stops resolving at this point, so the count moves as it does for a single
    // removal. The objects themselves are not deleted.
    ms_RemovedIDCount.fetch_add(1, std::memory_order_release);
}

Object* Object::Produce(int32_t classID, int32_t instanceID, MemLabelId label, ObjectCreationMode mode)
{
    const RTTI* rtti = ClassIDToRTTI(classID);
    // An unknown class and one without a factory, such as those entered from the table, both end
    // here with null.
    if (rtti == nullptr || rtti->factory == nullptr)
        return nullptr;
    Object* object = rtti->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    // With a given identifier the mode decides: kCreateAndRegister takes the lock,
    // kCreateUnderCallerLock relies on the caller holding it, and in other modes the object stays
    // out of the map until it is registered by a separate call.
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->CalculateCachedClassID();
        if (mode == kCreateAndRegister)
        {
            Mutex::AutoLock lock(gCreateObjectMutex);
            InsertObjectInMap(object);
        }
        else if (mode == kCreateUnderCallerLock)
        {
            InsertObjectInMap(object);
        }
        return object;
    }
    // Without an identifier the object is entered in the map in every mode; the only difference is
    // who holds the lock.
    if (mode == kCreateUnderCallerLock)
    {
        gLowestInstanceID -= 2;
        object->m_InstanceID = gLowestInstanceID;
        object->CalculateCachedClassID();
        InsertObjectInMap(object);
    }
    else
    {
        AllocateAndAssignInstanceID(object);
    }
    return object;
}

void Object::AllocateAndAssignInstanceID(Object* object)
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    gLowestInstanceID -= 2;
    // The map takes its key from m_InstanceID, so the identifier must be set before the insert.
    // The class identifier is cached first too, as other threads can find the object afterwards.
    object->m_InstanceID = gLowestInstanceID;
    object->CalculateCachedClassID();
    InsertObjectInMap(object);
}

void Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    InsertObjectInMap(object);
}

// For callers that already hold the creation lock. Unlike RegisterInstanceID it also caches the
// class identifier.
void Object::RegisterInstanceIDNoLock(Object* object)
{
    object->CalculateCachedClassID();
    InsertObjectInMap(object);
}

void Object::InsertObjectInMap(Object* object)
{
    EnsureObjectMap();
    MapWriteScope scope;
    InstanceIdToObjectPtrHashMap& map = *ms_IDToPointer;
    // Every object takes a new identifier and every destroyed one leaves a
    // deleted bucket, so the table fills at a steady count of live objects
    // too, and is then rebuilt (a copy of every live entry). The rebuilt
    // table has room for a quarter more than the live objects (20 to 40 %
    // live when it grows, so that the next rebuild comes after at least a
    // quarter as many inserts as there are objects) and never fewer buckets
    // than before: rebuilt smaller once most of a level's objects had gone,
    // it grew again bucket count by bucket count with the next level's.
    const size_t live = map.size();
    const size_t buckets = map.bucket_count();
    // Deleted buckets count as used. With 4096 buckets, 1500 live and 600 deleted, 2101 exceeds
    // 2048: the room is max(1875, 2047) = 2047 and the size stays. With 2000 live and 100 deleted
    // it is max(2500, 2047) = 2500, so the table grows.
    if (live + map.num_deleted() + 1 > buckets / 2)
    {
        // resize() counts the deleted buckets in and rebuilds for room live
        // entries: buckets / 2 - 1 of them keep the bucket count.
        const size_t room = std::max(live + std::max<size_t>(1, live / 4), buckets / 2 - 1);
        map.resize(map.num_deleted() + room);
    }
    // An insert does not replace an entry, so an identifier already in the map keeps its first
    // object.
    map.insert(std::make_pair(object->m_InstanceID, object));
}

Object* Object::IDToPointer(int32_t instanceID)
{
    if (Thread::CurrentThreadIsMainThread())
    {
        // The flag goes up before the writer count is read, the mirror image of MapWriteScope.
        // Sequential consistency makes sure that at least one side sees the other; with weaker
        // orders both could go ahead.
        gMainThreadReadingMap.store(true, std::memory_order_seq_cst);
        if (gOffThreadMapWriters.load(std::memory_order_seq_cst) == 0)
        {
            Object* object = LookupUnlocked(instanceID);
            gMainThreadReadingMap.store(false, std::memory_order_release);
            return object;
        }
        // The flag must come down before the lock is taken. A writer holding the mutex may be
        // spinning on it, and each side would then wait for the other for ever.
        gMainThreadReadingMap.store(false, std::memory_order_release);
    }
    Mutex::AutoLock lock(gCreateObjectMutex);
    return LookupUnlocked(instanceID);
}

void Object::CheckInstanceIDsLoaded(int32_t* instanceIDs, int count)
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    if (ms_IDToPointer == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        // Entries already in memory become 0 and the others stay: {12, 15, 18} with 15 loaded
        // becomes {12, 0, 18}.
        if (ms_IDToPointer->find(instanceIDs[i]) != ms_IDToPointer->end())
            instanceIDs[i] = 0;
    }
}

namespace
{
// The visitor runs under the creation lock and inside a walk over the map, so it must not create
// or destroy objects: an insert may rebuild the table being walked.
template <class Visit>
void ForEachObjectDerivedFrom(int32_t classID, Visit visit)
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    if (Object::ms_IDToPointer == nullptr)
        return;
    for (const auto& entry : *Object::ms_IDToPointer)
    {
        Object* object = entry.second;
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
            visit(object);
    }
}

bool ByInstanceID(const Object* a, const Object* b)
{
    // Generated identifiers are negative and fall with time, so they sort before the positive
    // ones, newest first: -14 comes before -12.
    return a->GetInstanceID() < b->GetInstanceID();
}
}  // namespace

int Object::FindAllDerivedObjects(int32_t classID, std::vector<int32_t>* out, bool sorted)
{
    int count = 0;
    ForEachObjectDerivedFrom(classID, [&](Object* object) {
        ++count;
        if (out != nullptr)
            out->push_back(object->GetInstanceID());
    });
    // The results are appended, and just these last entries are sorted; what the caller had in the
    // list keeps its place.
    if (out != nullptr && sorted)
        std::sort(out->end() - count, out->end());
    return count;
}

int Object::FindObjectsOfType(int32_t classID, std::vector<Object*>* out, bool sorted)
{
    // Counted apart from the list, so a null list gives the number of matches alone.
    int count = 0;
    ForEachObjectDerivedFrom(classID, [&](Object* object) {
        ++count;
        if (out != nullptr)
            out->push_back(object);
    });
    if (out != nullptr && sorted)
        std::sort(out->end() - count, out->end(), ByInstanceID);
    return count;
}

int Object::FindObjectsOfType(int32_t classID, dynamic_array<Object*>* out, bool sorted)
{
    int count = 0;
    ForEachObjectDerivedFrom(classID, [&](Object* object) {
        ++count;
        if (out != nullptr)
            out->push_back(object);
    });
    if (out != nullptr && sorted)
        std::sort(out->end() - count, out->end(), ByInstanceID);
    return count;
}

void Object::DoneLoadingManagers()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    // Moves the counter past the range used so far, so the next generated identifier is -10002. A
    // counter already at -10000 or below is left alone, because raising it would hand out
    // identifiers a second time.
    if (gLowestInstanceID >= -9999)
        gLowestInstanceID = -10000;
}

size_t Object::GetLoadedObjectCount()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    return ms_IDToPointer != nullptr ? ms_IDToPointer->size() : 0;
}

size_t Object::GetObjectMapBucketCount()
{
    Mutex::AutoLock lock(gCreateObjectMutex);
    return ms_IDToPointer != nullptr ? ms_IDToPointer->bucket_count() : 0;
}

// Brackets work done with kCreateUnderCallerLock or RegisterInstanceIDNoLock. Each call needs its
// matching unlock on the same thread.
void LockObjectCreation()
{
    gCreateObjectMutex.Lock();
}

void UnlockObjectCreation()
{
    gCreateObjectMutex.Unlock();
}

// --- Persistent manager forwarding ---

bool IsObjectAvailable(int32_t instanceID)
{
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

Object* ReadObjectFromPersistentManager(int32_t instanceID)
{
    // Zero means no object and negative identifiers are generated at run time, so neither has
    // anything stored to read.
    if (instanceID < 1)
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->ReadObject(instanceID, kDefaultAwakeFromLoadInvalid) : nullptr;
}

static Object* ResolveLikePPtr(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return ResolveLikePPtr(instanceID);
    {
        // The lock covers the lookup alone and is released before the manager is called, so its
        // work does not run under the creation lock.
        Mutex::AutoLock lock(gCreateObjectMutex);
        if (Object* object = LookupUnlocked(instanceID))
            return object;
    }
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->GetPartiallyLoadedObject(instanceID) : nullptr;
}

Object* PreallocateObjectFromPersistentManager(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return ResolveLikePPtr(instanceID);
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->PreallocateObjectThreaded(instanceID) : nullptr;
}

// --- Destruction ---

void delete_object_internal_step1(Object* object)
{
    if (object->m_EventIndex != nullptr)
    {
        // Listeners run first, while the object still has its identifier and can be found by it.
        object->InvokeEvent(kWillDestroyEvent);
        object->FreeEvents();
    }
    // This has to come before the identifier is zeroed, since it is the key to erase. During
    // MainThreadCleanup the object still knows its identifier, but a lookup no longer finds it.
    EraseFromMap(object->m_InstanceID);
    object->MainThreadCleanup();
    object->m_InstanceID = 0;
    // The wrapper keeps the identifier: script code still reads it from a
    // destroyed object, and two dead wrappers of different objects stay unequal.
    if (object->m_CachedScriptingObject != nullptr)
        object->SetCachedScriptingObject(nullptr);
}

void delete_object_internal_step2(Object* object)
{
    // The label is kept in the object's own bits, so it must be read before the destructor ends
    // the object's life.
    const MemLabelId label = object->GetMemoryLabel();
    object->~Object();
    free_alloc_internal(object, label);
}

void delete_object_internal(Object* object)
{
    delete_object_internal_step1(object);
    delete_object_internal_step2(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    // The persistent manager is told first, because the deletion below clears the identifier it
    // needs. This happens before the creation lock is taken.
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    Mutex::AutoLock lock(gCreateObjectMutex);
    delete_object_internal(object);
}

void UnloadObject(Object* object)
{
    if (object == nullptr)
        return;
    // Unlike DestroySingleObject this does not tell the persistent manager, so its record of a
    // stored object is left as it was.
    Mutex::AutoLock lock(gCreateObjectMutex);
    delete_object_internal(object);
}

void DestroyWithoutLoadingButDontDestroyFromFile(int32_t instanceID)
{
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->MakeObjectUnpersistent(instanceID, 0);
    // The lookup covers objects in memory and loads nothing; if there is none, UnloadObject gets
    // null and returns.
    UnloadObject(Object::IDToPointer(instanceID));
}

void SetDisableImmediateDestruction(bool disable)
{
    // The flag is just kept here. The destruction functions above do not consult it, so a caller
    // that has to respect it asks the getter.
    gDisableImmediateDestruction = disable;
}

bool GetDisableImmediateDestruction()
{
    return gDisableImmediateDestruction;
}

// --- Installed services ---

static PersistentManagerInterface* gPersistentManagerInterface = nullptr;
// Both services are held without ownership: installing another one does not delete the previous.
// They are null until installed, which is why the users above test for null.
static ScriptingObjectBridge* gScriptingObjectBridge = nullptr;

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return gPersistentManagerInterface;
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    gPersistentManagerInterface = manager;
}

ScriptingObjectBridge* GetScriptingObjectBridge()
{
    return gScriptingObjectBridge;
}

void SetScriptingObjectBridge(ScriptingObjectBridge* bridge)
{
    gScriptingObjectBridge = bridge;
}

void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& out)
{
    // Reset first, so that without a manager the caller gets a default identifier and not
    // leftovers from an earlier use.
    out = LocalSerializedObjectIdentifier();
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID, out);
}

void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int32_t& instanceID)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    // Without a manager the result is 0, which ResolveLikePPtr treats as no object.
    instanceID = manager != nullptr ? manager->LocalSerializedObjectIdentifierToInstanceID(local) : 0;
}
