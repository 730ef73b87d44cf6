// The method cache of one script class, shared by every script record and
// every behaviour of that class: the class's kind and, in fixed slots, the
// methods of the engine's callbacks and of the game-object messages, each
// judged once against the signature the engine calls it with.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/MurmurHash2A.h"

struct CachedSerializationData;

enum KeltoScriptType : int32_t
{
    kScriptTypeBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeEditorScriptableObject = 2,  // a valid kind this build never produces
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerived = -2,
    kScriptTypeClassDoesNotExist = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeClassIsNull = -7,
};

bool IsValidScriptType(int kind);
std::string FormatScriptTypeError(int kind, const char* className);

// The built-in slots; 10 and 11 repeat 4 and 5 and keep enumerator methods.
enum KeltoMethodSlot : int
{
    kSlotUpdate = 0,
    kSlotLateUpdate,
    kSlotFixedUpdate,
    kSlotAwake,
    kSlotStart,
    kSlotMain,
    kSlotRenderObject,
    kSlotOnEnable,
    kSlotOnDisable,
    kSlotOnDisableInternal,
    kSlotCoroutineStart,
    kSlotCoroutineMain,
    kSlotRenderImage,
    kSlotDrawGizmos,
    kSlotOnGUI,
    kSlotValidate,
    kSlotSerializeNetView,
    kSlotNetworkInstantiate,
    kSlotOnDestroy,
    kSlotAudioFilterRead,
    kSlotAnimatorPropertiesApplied,
    kSlotStateEnter,
    kSlotStateExit,
    kSlotStateUpdate,
    kSlotStateMove,
    kSlotStateIK,
    kSlotStateMachineEnter,
    kSlotStateMachineExit,
    kSlotBuiltinCount,
};

extern const char* const kMethodNames[kSlotBuiltinCount];

struct KeltoScriptCache
{
    std::atomic<int32_t> refCount{1};
    ScriptingClass* klass = nullptr;
    ScriptingMethod* methods = nullptr;  // kSlotBuiltinCount + one per message
    int methodCount = 0;
    int32_t scriptType = kScriptTypeNotInitialized;
    uint32_t key = 0;
    bool isStateMachineBehaviour = false;
    bool sharedBetweenAnimators = false;
    // The game-object messages the class answers (collisions, the render and
    // animator callbacks), the mask a behaviour of it gives its game object.
    uint32_t supportedMessages = 0;
    // The class's compiled script-field queues, built on its first transfer.
    std::atomic<CachedSerializationData*> serializationData{nullptr};

    // Also enters the cache into the scripting manager's map (once per key).
    void Retain();
    // The last release frees it; the map's own reference goes when only it is left.
    void Release();
    int32_t RefCount() const { return refCount.load(); }
    ScriptingMethod GetMethod(int slot) const
    {
        return methods != nullptr && slot < methodCount ? methods[slot] : ScriptingMethod{};
    }
};

// The cache key: MurmurHash2A of "assembly:namespace:class" ("ClassNotFound"
// for no class), seed 0xd00dd00d.
uint32_t KeltoScriptCacheKey(ScriptingClass* klass);

// The shared cache of the class, retained for the caller. Safe on the main
// and the loading thread: finding and building hold the manager's cache lock,
// so two threads never build two caches of one class. The context object
// (0 for none) is named by the signature errors, which are logged once.
KeltoScriptCache* RetainKeltoScriptCache(ScriptingClass* klass, int initKind, int32_t contextInstanceID);

// The networking module learns remote-procedure methods through this.
using KeltoRPCCallback = void (*)(const char* methodName);
void RegisterKeltoRPC(KeltoRPCCallback callback);
