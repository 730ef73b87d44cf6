// The root of every engine object, the class registry and the map from
// instance identifier to object.
//
// Objects are made only by Object::Produce (through the class's registered
// factory) and destroyed only through DestroySingleObject / UnloadObject /
// delete_object_internal. An instance identifier names one object for the
// life of the process: negative even numbers for objects made at run time,
// positive numbers for objects that come from files.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Allocator/AllocatorLabels.h"

// The script runtime's object; opaque to the engine core.
namespace System
{
class Object;
}
using ScriptingObject = System::Object;

// Transfer kinds; each serializable class redirects them to its Transfer.
template <bool kSwap>
class StreamedBinaryWrite;
template <bool kSwap>
class StreamedBinaryRead;
class RemapPPtrTransfer;
class ProxyTransfer;
class SafeBinaryRead;

// Awake-from-load modes are bit flags.
using AwakeFromLoadMode = int32_t;
inline constexpr AwakeFromLoadMode kDefaultAwakeFromLoad = 0;
inline constexpr AwakeFromLoadMode kDidLoadFromDisk = 1;
inline constexpr AwakeFromLoadMode kDidLoadThreaded = 2;
inline constexpr AwakeFromLoadMode kLoadedFromFileAwakeFromLoad = kDidLoadFromDisk | kDidLoadThreaded;  // 3
inline constexpr AwakeFromLoadMode kInstantiateOrCreateFromCodeAwakeFromLoad = 4;
inline constexpr AwakeFromLoadMode kActivateAwakeFromLoad = 8;
inline constexpr AwakeFromLoadMode kDefaultAwakeFromLoadInvalid = -1;

enum ObjectCreationMode : int32_t
{
    kCreateAndRegister = 0,
    kCreateDeferRegistration = 1,
    kCreateUnderCallerLock = 2,
};

// Object event kinds.
enum : int32_t
{
    kBecameVisibleEvent = 0,
    kBecameInvisibleEvent = 1,
    kWillDestroyEvent = 2,
    kAnimatorClearEvent = 3,
};

class Object;
using ObjectEventCallback = void (*)(void* userData, Object* sender, int32_t eventKind);

struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback callback;
};

class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

class InstanceIdToObjectPtrHashMap;

class Object : public NonCopyable
{
public:
    using FactoryFunction = Object* (*)(MemLabelId label, ObjectCreationMode mode);
    using ClassCallback = void (*)();

    struct RTTI
    {
        RTTI* base;
        FactoryFunction factory;
        int32_t classID;
        const char* className;
        int32_t size;
        bool isAbstract;
        bool secondFlag;
    };

    struct RegisterClassCallbackStruct
    {
        ClassCallback registerClass = nullptr;
        ClassCallback initClass = nullptr;
        ClassCallback postInitClass = nullptr;
        ClassCallback cleanupClass = nullptr;
    };

    static constexpr int32_t kClassID = ClassID_Object;
    static constexpr int32_t kMaxClassIDCapacity = 301;
    // The hide flag that keeps an object out of saving and out of the
    // destruction of a level's objects.
    static constexpr int kHideFlagDontSave = 4;
    // The hide flags of the engine's own helper objects (the reflection
    // probes' camera and textures, the convolution's material).
    static constexpr int kHideFlagsHideAndDontSave = 61;

    Object(MemLabelId label, ObjectCreationMode mode);
    virtual ~Object();

    virtual void MainThreadCleanup() {}
    virtual void AwakeFromLoad(AwakeFromLoadMode) {}
    virtual void AwakeFromLoadThreaded() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void SmartReset() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char*) {}
    virtual bool ShouldIgnoreInGarbageDependencyTracking() { return false; }
    virtual void SetHideFlags(int flags);
    virtual size_t GetRuntimeMemorySize() const { return 0; }
    virtual int32_t GetClassIDVirtualInternal() const { return ClassID_Object; }
    virtual void SetCachedScriptingObject(ScriptingObject* wrapper);
    virtual bool GetNeedsPerObjectTypeTree() const { return false; }
    // Each runs the Transfer of the object's class through the redirect table
    // its registration entered (TransferRedirects.h); the type-tree generator
    // and the safe reader enter the root node "Base" first. No class writes
    // swapped streams: that slot does nothing.
    virtual void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer);
    virtual void VirtualRedirectTransfer(RemapPPtrTransfer& transfer);
    virtual void VirtualRedirectTransfer(ProxyTransfer& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer);
    virtual void VirtualRedirectTransfer(SafeBinaryRead& transfer);
    virtual void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) {}

    // Object stores no fields; derived classes start their Transfer here.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    // Only the registry and the persistent manager's loading set this.
    void SetInstanceID(int32_t id) { m_InstanceID = id; }

    int32_t GetClassID() const { return static_cast<int32_t>(m_Bits >> kClassShift); }
    void CalculateCachedClassID() { SetCachedClassID(GetClassIDVirtualInternal()); }
    const char* GetClassName() const;
    MemLabelId GetMemoryLabel() const { return static_cast<MemLabelId>(m_Bits & kLabelMask); }
    int GetHideFlags() const { return static_cast<int>((m_Bits >> kHideShift) & 0x3F); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    bool IsDerivedFrom(int32_t baseClassID) const { return IsDerivedFromClassID(GetClassID(), baseClassID); }

    ScriptingObject* GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    int32_t GetGCHandle() const { return m_GCHandle; }

    // Events: the newest listener runs first.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int32_t eventKind);
    bool HasAnyEvent() const { return m_EventIndex != nullptr; }

    // --- Class registry ---
    static void RegisterClass();  // registers Object itself
    static void RegisterClass(int32_t classID, int32_t baseClassID, const char* name, int32_t size,
                              FactoryFunction factory, bool isAbstract, bool secondFlag);
    // Registers a class that has no implementation yet from the class table,
    // base chain first. False when the identifier is not in the table.
    static bool RegisterClassFromTable(int32_t classID);
    static const RTTI* ClassIDToRTTI(int32_t classID);
    static const char* ClassIDToString(int32_t classID);
    static int32_t StringToClassID(const char* name);
    static int32_t GetSuperClassID(int32_t classID);
    static bool IsDerivedFromClassID(int32_t derived, int32_t base)
    {
        if (static_cast<uint32_t>(derived) >= static_cast<uint32_t>(ms_MaxClassID) ||
            static_cast<uint32_t>(base) >= static_cast<uint32_t>(ms_MaxClassID))
            return false;
        const uint32_t bit = static_cast<uint32_t>(derived) * static_cast<uint32_t>(ms_MaxClassID) +
                             static_cast<uint32_t>(base);
        return (ms_IsDerivedFromBitMap[bit >> 5] >> (bit & 31)) & 1u;
    }
    static bool IsClassRegistered(int32_t classID);
    static void FindAllDerivedClasses(int32_t baseClassID, std::vector<int32_t>& out, bool onlyNonAbstract);
    static int32_t GetMaxClassID() { return ms_MaxClassID; }

    static void InitializeAllClasses();
    static void CallInitializeClass();
    static void CallPostInitializeClass();
    static void CleanupAllClasses();

    // --- Creation and lookup ---
    static Object* Produce(int32_t classID, int32_t instanceID, MemLabelId label, ObjectCreationMode mode);
    static void AllocateAndAssignInstanceID(Object* object);
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    static void InsertObjectInMap(Object* object);
    static Object* IDToPointer(int32_t instanceID);
    // Counts the identifiers taken out of the map (destroyed objects, and the
    // map's end): while it stands still, an object found before is there.
    static uint32_t GetRemovedIDCount() { return ms_RemovedIDCount.load(std::memory_order_acquire); }
    static void CheckInstanceIDsLoaded(int32_t* instanceIDs, int count);
    static int FindAllDerivedObjects(int32_t classID, std::vector<int32_t>* out, bool sorted);
    static int FindObjectsOfType(int32_t classID, std::vector<Object*>* out, bool sorted = false);
    static int FindObjectsOfType(int32_t classID, dynamic_array<Object*>* out, bool sorted = false);
    static void DoneLoadingManagers();
    static size_t GetLoadedObjectCount();
    // The buckets of the identifier map (it keeps those its most objects needed).
    static size_t GetObjectMapBucketCount();

    static void StaticInitialize();
    static void StaticDestroy();

    // Read by the inline derived-from test; built by InitializeAllClasses.
    static uint32_t* ms_IsDerivedFromBitMap;
    static int32_t ms_MaxClassID;
    static InstanceIdToObjectPtrHashMap* ms_IDToPointer;
    static std::atomic<uint32_t> ms_RemovedIDCount;

private:
    friend void delete_object_internal_step1(Object* object);

    static constexpr uint32_t kLabelMask = 0xFFF;
    static constexpr int kHideShift = 14;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr int kClassShift = 21;

    void SetCachedClassID(int32_t classID)
    {
        m_Bits = (m_Bits & ((1u << kClassShift) - 1)) | (static_cast<uint32_t>(classID) << kClassShift);
    }
    void FreeEvents();

    int32_t m_InstanceID;
    uint32_t m_Bits;
    EventEntry* m_EventIndex;
    int32_t m_GCHandle;
    ScriptingObject* m_CachedScriptingObject;
};

// Takes and releases the object-creation lock for callers that create or
// destroy several objects in one step.
void LockObjectCreation();
void UnlockObjectCreation();

bool IsObjectAvailable(int32_t instanceID);
Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int32_t instanceID, bool threaded);
Object* ReadObjectFromPersistentManager(int32_t instanceID);
Object* PreallocateObjectFromPersistentManager(int32_t instanceID, bool threaded);

void DestroySingleObject(Object* object);
void UnloadObject(Object* object);
void DestroyWithoutLoadingButDontDestroyFromFile(int32_t instanceID);
void delete_object_internal(Object* object);
// Runs on the main thread under the creation lock: events, map removal,
// main-thread clean-up, wrapper detach.
void delete_object_internal_step1(Object* object);
// Destructor and free; may run on another thread.
void delete_object_internal_step2(Object* object);

void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Sets whether destruction waits for the next destruction point for as long
// as the scope lasts, then puts back what it was, also when an exception
// leaves the scope: a deferral inside another never ends the outer one.
class ImmediateDestructionScope
{
public:
    explicit ImmediateDestructionScope(bool disable) : m_Previous(GetDisableImmediateDestruction())
    {
        SetDisableImmediateDestruction(disable);
    }
    ~ImmediateDestructionScope() { SetDisableImmediateDestruction(m_Previous); }
    ImmediateDestructionScope(const ImmediateDestructionScope&) = delete;
    ImmediateDestructionScope& operator=(const ImmediateDestructionScope&) = delete;

private:
    bool m_Previous;
};

// The player always runs the world.
inline bool IsWorldPlaying()
{
    return true;
}
