/*
 * Builds one shared method table per script class, so that signatures are judged when the table is
 * made and callers afterwards just read a slot. RetainKeltoScriptCache turns the class into a hash
 * key, looks it up in the scripting manager's map under the cache lock, and on a miss has
 * BuildCache classify the class and FillSlots collect its methods. A method found for a slot goes
 * through JudgeBuiltin or JudgeMessage, which can refuse it and leave the slot empty. The
 * reference count starts at one for the map itself, users add theirs with Retain, and the table is
 * freed when the count reaches zero.
 */
#include "Runtime/KeltoBridge/KeltoScriptCache.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Utilities/LogAssert.h"

// Indexed by KeltoMethodSlot, so the order here must follow the enum exactly. "Start" and "Main"
// stand twice because slots 10 and 11 judge the same methods under the coroutine rule. An entry
// left out at the end would compile and become a null pointer, which FillSlots would then use as a
// name.
const char* const kMethodNames[kSlotBuiltinCount] = {
    "Update",         "LateUpdate",           "FixedUpdate",
    "Awake",          "Start",                "Main",
    "OnRenderObject", "OnEnable",             "OnDisable",
    "OnDisableINTERNAL", "Start",             "Main",
    "OnRenderImage",  "OnDrawGizmos",         "OnGUI",
    "OnValidate",     "OnSerializeNetworkView", "OnNetworkInstantiate",
    "OnDestroy",      "OnAudioFilterRead",    "OnDidApplyAnimationProperties",
    "OnStateEnter",   "OnStateExit",          "OnStateUpdate",
    "OnStateMove",    "OnStateIK",            "OnStateMachineEnter",
    "OnStateMachineExit",
};

// The kinds 0 to 2 can be instantiated; the negative values are reasons why a class can't be used.
bool IsValidScriptType(int kind)
{
    return kind >= 0 && kind <= 2;
}

// Gives an empty string for the valid kinds and for unknown numbers, so callers can take "no text"
// as "no error". A null or empty class name becomes 'Unknown': kind -4 with "" gives "The class
// named 'Unknown' is abstract. ...". The missing-script text names no class and returns before the
// formatting.
std::string FormatScriptTypeError(int kind, const char* className)
{
    const char* name = className != nullptr && *className != '\0' ? className : "Unknown";
    const char* format = nullptr;
    switch (kind)
    {
        case kScriptTypeNotInitialized: format = "The class named '%s' is not yet initialized!"; break;
        case kScriptTypeClassNotDerived:
            format = "The class named '%s' is not derived from KeltoBehaviour or ScriptableObject!";
            break;
        case kScriptTypeClassDoesNotExist: format = "The class named '%s' does not exist!"; break;
        case kScriptTypeClassIsAbstract:
            format = "The class named '%s' is abstract. The script class can't be abstract!";
            break;
        case kScriptTypeClassIsInterface:
            format = "The class named '%s' is an interface. The script can't be an interface!";
            break;
        case kScriptTypeClassIsGeneric:
            format = "The class named '%s' is generic. Generic KeltoBehaviours are not supported!";
            break;
        case kScriptTypeClassIsNull: return "The referenced script on this Behaviour is missing!";
        default: return std::string();
    }
    char text[1024];
    // A very long class name is cut to fit the buffer, not written past its end.
    std::snprintf(text, sizeof(text), format, name);
    return text;
}

namespace
{
uint32_t HashScriptClassId(ScriptingClass* klass)
{
    const std::string text = klass != nullptr ? BuildScriptClassId(klass) : std::string("ClassNotFound");
    return MurmurHash2A(text.data(), text.size(), 0xd00dd00d);
}

// Every behaviour made, cloned or given a script asks for its class's key,
// which is the hash of the class's id text: building that text and hashing it
// cost more than the rest of the look-up. The runtime never frees a class, so
// a class's key is kept per thread by its address (a small table indexed by
// the address, the last class of a slot winning).
struct KeptKey
{
    ScriptingClass* klass = nullptr;
    uint32_t key = 0;
};
constexpr size_t kKeptKeySlots = 64;
// One table per thread, so KeltoScriptCacheKey can read and write it without a lock.
thread_local KeptKey t_KeptKeys[kKeptKeySlots];
}  // namespace

// The slot comes from the address without its low four bits: 0x1230 gives 0x123 = 291, and 291 %
// 64 = 35. Classes 1024 bytes apart share a slot (0x1630 also gives 35) and push each other out,
// which costs a new hash but never gives a wrong key, since the full address is compared.
uint32_t KeltoScriptCacheKey(ScriptingClass* klass)
{
    // No class has to bypass the table: an unused entry holds a null class and key 0, so a null
    // look-up would match it and return 0 in place of the "ClassNotFound" hash.
    if (klass == nullptr)
        return HashScriptClassId(nullptr);
    KeptKey& kept = t_KeptKeys[(reinterpret_cast<uintptr_t>(klass) >> 4) % kKeptKeySlots];
    if (kept.klass != klass)
        kept = KeptKey{klass, HashScriptClassId(klass)};
    return kept.key;
}

// A new cache already counts 1, which stands for the map's reference. The first user therefore
// brings it to 2, and registering an already known key again adds no second entry.
void KeltoScriptCache::Retain()
{
    refCount.fetch_add(1);
    GetScriptingManager().RegisterScriptCache(this);
}

void KeltoScriptCache::Release()
{
    // Read before the count drops: once it has, another thread may free this.
    const uint32_t myKey = key;
    // fetch_sub returns the count before the subtraction, so one less is what remains. Exactly one
    // thread sees zero, and it alone frees the slots, the serialization queues and the cache.
    if (refCount.fetch_sub(1) - 1 == 0)
    {
        delete[] methods;
        DeleteCachedSerializationData(serializationData.load());
        delete this;
        return;
    }
    // The manager goes last at shutdown; a record released after it has no
    // map entry left to drop.
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->NotifyScriptCacheRelease(myKey);
}

namespace
{
KeltoRPCCallback gRPCCallback = nullptr;

// What every signature error of one build has in common: the class it names, the object given as
// context and the manager's identifier.
struct Judge
{
    ScriptingClass* klass;
    int32_t context;
    int32_t managerID;

    void Error(const std::string& text) const
    {
        DebugStringToFile(text.c_str(), 0, "", 0, LogMode::ScriptClassCache, context, managerID);
    }
    const char* ClassName() const { return scripting_class_get_name(klass); }
};

// Either class may be null, as when a common class was not found; the answer is then no.
bool Derives(ScriptingClass* klass, ScriptingClass* base)
{
    return klass != nullptr && base != nullptr && scripting_class_is_subclass_of(klass, base);
}

ScriptingClass* ParameterClass(ScriptingMethod method, int index)
{
    return scripting_class_from_type(scripting_method_get_nth_argumenttype(method, index));
}

// Compares a method with the exact parameter list of an engine callback. A declared parameter
// passes if it is System.Object or a class the expected one derives from, because the engine's
// argument can then be handed over as it is. The first mismatch logs the whole expected list and
// ends the check, so a method gives at most one error here.
bool CheckMethodParameters(const Judge& judge, ScriptingMethod method, std::initializer_list<ScriptingClass*> expected)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const char* methodName = scripting_method_get_name(method);
    const int count = scripting_method_get_argument_count(method);
    char prefix[512];
    if (count != static_cast<int>(expected.size()))
    {
        std::snprintf(prefix, sizeof(prefix), "Script error (%s): %s.\n", judge.ClassName(), methodName);
        char text[1024];
        std::snprintf(text, sizeof(text), "%sThe function must have exactly %i parameters.\n%s", prefix,
                      static_cast<int>(expected.size()), "The function will be ignored.");
        judge.Error(text);
        return false;
    }
    int i = 0;
    for (ScriptingClass* want : expected)
    {
        ScriptingClass* declared = ParameterClass(method, i++);
        // An expected class that is null can only be met by a System.Object parameter.
        const bool ok = declared != nullptr &&
                        (declared == common.systemObject || (want != nullptr && Derives(want, declared)));
        if (ok)
            continue;
        std::snprintf(prefix, sizeof(prefix), "Script error(%s): %s.\n", judge.ClassName(), methodName);
        std::string text = std::string(prefix) + "The function parameters have to be of type: ";
        bool first = true;
        for (ScriptingClass* name : expected)
        {
            text += first ? "" : " and ";
            text += name != nullptr ? scripting_class_get_name(name) : "";
            first = false;
        }
        text += ".\nThe function will be ignored.";
        judge.Error(text);
        return false;
    }
    return true;
}

// Own methods only, from the class up to (not including) `stop`.
ScriptingMethod FindOwnUpTo(ScriptingClass* klass, const char* name, ScriptingClass* stop)
{
    for (ScriptingClass* k = klass; k != nullptr && k != stop; k = k->parent)
        for (Kelto::ScriptMethod* m : k->methods)
            if (!m->isStatic && m->name == name)
                return ScriptingMethod{m, 0};
    return ScriptingMethod{};
}

// Only IEnumerator itself counts; a method declared to return a class that implements it is not
// taken for a coroutine.
bool ReturnsEnumerator(ScriptingMethod method)
{
    ScriptingClass* result = scripting_class_from_type(scripting_method_get_returntype(method));
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    return result != nullptr && result == common.iEnumerator;
}

// Returns the method if the engine can call it for this slot, or an empty one. The callbacks with
// parameters are settled in the switch; the remaining ones must take none, and only then does the
// return type matter.
ScriptingMethod JudgeBuiltin(const Judge& judge, int slot, ScriptingMethod method)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    auto checked = [&](std::initializer_list<ScriptingClass*> expected) {
        return CheckMethodParameters(judge, method, expected) ? method : ScriptingMethod{};
    };
    switch (slot)
    {
        case kSlotRenderImage: return checked({c.renderTexture, c.renderTexture});
        // The second parameter is optional here. With any count other than one, the two-parameter
        // form is the one checked and named in the error.
        case kSlotSerializeNetView:
            return scripting_method_get_argument_count(method) == 1 ? checked({c.bitStream})
                                                                     : checked({c.bitStream, c.networkMessageInfo});
        case kSlotNetworkInstantiate: return checked({c.networkMessageInfo});
        case kSlotAudioFilterRead: return checked({c.floatArray, c.systemInt32});
        case kSlotStateEnter:
        case kSlotStateExit:
        case kSlotStateUpdate:
        case kSlotStateMove:
        case kSlotStateIK: return checked({c.animator, c.animatorStateInfo, c.systemInt32});
        case kSlotStateMachineEnter:
        case kSlotStateMachineExit: return checked({c.animator, c.systemInt32});
        default: break;
    }
    if (scripting_method_get_argument_count(method) > 0)
    {
        judge.Error(std::string("Script error (") + judge.ClassName() + "): " + kMethodNames[slot] +
                    "() can not take parameters.");
        return ScriptingMethod{};
    }
    if (ReturnsEnumerator(method))
    {
        // A Start that returns an enumerator is kept in slot 10 and quietly left out of slot 4, so
        // a caller can tell from the slots how to run it. A plain Start passes both times and
        // fills both slots. Main works the same way with slots 11 and 5.
        if (slot == kSlotCoroutineStart || slot == kSlotCoroutineMain)
            return method;
        if (slot == kSlotStart || slot == kSlotMain)
            return ScriptingMethod{};
        judge.Error(std::string("Script error (") + judge.ClassName() + "): " + kMethodNames[slot] +
                    "() can not be a coroutine.");
        return ScriptingMethod{};
    }
    return method;
}

// The type name for the error text only. The script-side name goes first, then the two collision
// codes, and codes below 100000 are looked up as engine class identifiers; what has no name gives
// an empty string.
std::string MessageTypeName(const MessageIdentifier& message)
{
    if (message.scriptParamName != nullptr)
        return message.scriptParamName;
    if (message.parameterClassId == kMessageParameterCollision2D)
        return "Collision2D";
    if (message.parameterClassId == kMessageParameterCollision)
        return "Collision";
    const char* name = message.parameterClassId < 100000 ? Object::ClassIDToString(message.parameterClassId) : nullptr;
    return name != nullptr ? name : "";
}

// Decides whether the single declared parameter `p` can receive what the message carries. The
// tests run from the named script class over the collision and engine classes to the plain values,
// and the first that fits decides.
bool MessageParameterAccepted(const MessageIdentifier& message, ScriptingClass* p)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    const int32_t code = message.parameterClassId;
    if (message.scriptParamName != nullptr && c.engineImage != nullptr &&
        scripting_class_from_name(c.engineImage, "LudraEngine", message.scriptParamName) == p)
        return true;
    if (p == c.systemObject)
        return true;
    // The null test matters when the common class itself is missing: two null pointers would
    // otherwise compare equal and accept an unknown type.
    if (code == kMessageParameterCollision2D && p == c.collision2D && p != nullptr)
        return true;
    if (code == kMessageParameterCollision && p == c.collision && p != nullptr)
        return true;
    if (code > 0 && code < 100000)
    {
        const int32_t engineClass = Scripting::GetClassIDFromScriptingClass(p);
        if (engineClass >= 0 && Object::IsDerivedFromClassID(engineClass, code))
            return true;
    }
    // A script-object message takes whatever class the method declares, while bool, int and float
    // need exactly their own type, so a float message is refused by an int parameter.
    return code == kMessageParameterScriptObject || (code == kMessageParameterBool && p == c.systemBoolean) ||
           (code == kMessageParameterInt && p == c.systemInt32) || (code == kMessageParameterFloat && p == c.systemSingle);
}

// A handler may always leave the parameter out. With one parameter, the message must carry a value
// and the type must accept it; two or more are refused whatever their types.
ScriptingMethod JudgeMessage(const Judge& judge, const MessageIdentifier& message, ScriptingMethod method)
{
    const int count = scripting_method_get_argument_count(method);
    const std::string head = std::string("Script error: ") + message.messageName + "\n";
    if (count == 0)
        return method;
    if (count >= 2)
    {
        judge.Error(head + "The message must have 0 or 1 parameters.\nThe message will be ignored.");
        return ScriptingMethod{};
    }
    if (message.parameterClassId == kMessageParameterNone)
    {
        judge.Error(head + "The message may not have any parameters.\nThe message will be ignored.");
        return ScriptingMethod{};
    }
    if (MessageParameterAccepted(message, ParameterClass(method, 0)))
        return method;
    judge.Error(head + "This message parameter has to be of type: " + MessageTypeName(message) +
                "\nThe message will be ignored.");
    return ScriptingMethod{};
}

// The order decides the answer: an abstract or generic class deriving from KeltoBehaviour must be
// reported as unusable before the base class is looked at. Interfaces share the abstract kind
// here.
int32_t Classify(ScriptingClass* klass)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    if (klass == nullptr)
        return kScriptTypeClassIsNull;
    if (scripting_class_is_abstract(klass) || scripting_class_is_interface(klass))
        return kScriptTypeClassIsAbstract;
    if (scripting_class_is_generic(klass))
        return kScriptTypeClassIsGeneric;
    if (Derives(klass, c.keltoBehaviour))
        return kScriptTypeBehaviour;
    if (Derives(klass, c.scriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeClassNotDerived;
}

// Fills the slots of a cache whose class and method array are already set. Built-in callbacks come
// first, then one slot per game-object message, then the remote-procedure report.
void FillSlots(KeltoScriptCache& cache, const Judge& judge)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    // Bases first, so that the most derived definition of a name wins.
    std::vector<ScriptingClass*> chain;
    for (ScriptingClass* k = cache.klass; k != nullptr; k = k->parent)
    {
        chain.push_back(k);
        // The engine's object class is still included, but nothing above it, so methods of the
        // root class can't land in a slot.
        if (k == c.engineObject)
            break;
    }
    std::map<std::string, ScriptingMethod> byName;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (Kelto::ScriptMethod* m : (*it)->methods)
            if (!m->isStatic)
                byName[m->name.c_str()] = ScriptingMethod{m, 0};
    auto named = [&](const char* name) {
        auto it = byName.find(name);
        return it != byName.end() ? it->second : ScriptingMethod{};
    };
    for (int slot = 0; slot < kSlotBuiltinCount; ++slot)
    {
        ScriptingMethod method;
        // The search ends before StateMachineBehaviour, so its own definitions of these callbacks
        // don't fill a slot; only a class that defines one itself, or inherits it from a base
        // below that one, gets it.
        if (slot >= kSlotStateEnter)
            method = FindOwnUpTo(cache.klass, kMethodNames[slot], c.stateMachineBehaviour);
        else
            method = named(kMethodNames[slot]);
        if (!method.IsNull())
            cache.methods[slot] = JudgeBuiltin(judge, slot, method);
    }
    if (GameObject::HasMessageHandler())
    {
        MessageHandler& handler = GameObject::GetMessageHandler();
        // Message m lives in slot 28 + m, so message 3 is slot 31. The second bound keeps the
        // writes inside the array, which was sized from an earlier reading of the message count.
        for (int m = 0; m < handler.GetMessageCount() && kSlotBuiltinCount + m < cache.methodCount; ++m)
        {
            const MessageIdentifier& message = handler.MessageIDToMessageIdentifier(m);
            if ((message.options & MessageIdentifier::kSendToScripts) == 0)
                continue;
            ScriptingMethod method = named(message.messageName);
            if (!method.IsNull())
                cache.methods[kSlotBuiltinCount + m] = JudgeMessage(judge, message, method);
        }
    }
    // Runs while the manager's cache lock is held, and once per built cache, not once per
    // behaviour.
    if (gRPCCallback != nullptr && c.rpc != nullptr)
        for (const auto& [name, method] : byName)
            if (scripting_method_has_attribute(method, c.rpc))
                gRPCCallback(name.c_str());
}

// The bits are combined: a class with OnCollisionEnter and OnAnimatorMove gets 2 | 64 = 66. In 3D
// the stay message has a bit of its own, while the three 2D messages share 256.
uint32_t SupportedMessageMask(ScriptingClass* klass)
{
    if (klass == nullptr)
        return 0;
    auto has = [&](const char* name) { return !scripting_class_get_method_from_name(klass, name, -1).IsNull(); };
    uint32_t mask = 0;
    if (has("OnCollisionStay"))
        mask |= 1;
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= 2;
    if (has("OnWillRenderObject"))
        mask |= 16;
    if (has("OnAnimatorMove"))
        mask |= 64;
    if (has("OnAnimatorIK"))
        mask |= 128;
    if (has("OnCollisionEnter2D") || has("OnCollisionExit2D") || has("OnCollisionStay2D"))
        mask |= 256;
    return mask;
}

// Must be called with the cache lock held. The result is not in the map yet; the caller's Retain
// puts it there.
KeltoScriptCache* BuildCache(ScriptingClass* klass, uint32_t key, int32_t context, int32_t managerID)
{
    auto* cache = new KeltoScriptCache();
    cache->klass = klass;
    cache->key = key;
    cache->supportedMessages = SupportedMessageMask(klass);
    cache->scriptType = Classify(klass);
    // An unusable class still gets a cache, with no slots and a method count of 0, so GetMethod
    // answers empty and the class isn't examined again while the cache lives.
    if (cache->scriptType < 0)
        return cache;
    const int messages = GameObject::HasMessageHandler() ? GameObject::GetMessageHandler().GetMessageCount() : 0;
    cache->methodCount = kSlotBuiltinCount + messages;
    // The trailing parentheses value-initialize the array, so slots without a method read as null.
    cache->methods = new ScriptingMethod[static_cast<size_t>(cache->methodCount)]();
    // The cache's messages carry the manager's identifier.
    const Judge judge{klass, context, managerID};
    FillSlots(*cache, judge);
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    cache->isStateMachineBehaviour = Derives(klass, c.stateMachineBehaviour);
    cache->sharedBetweenAnimators =
        c.sharedBetweenAnimatorsAttribute != nullptr && scripting_class_has_attribute(klass, c.sharedBetweenAnimatorsAttribute);
    return cache;
}
}  // namespace

// The context matters only to the call that builds the cache; later callers get the finished one
// and their context is not used.
KeltoScriptCache* RetainKeltoScriptCache(ScriptingClass* klass, int, int32_t contextInstanceID)
{
    ScriptingManager& manager = GetScriptingManager();
    const uint32_t key = KeltoScriptCacheKey(klass);
    Mutex::AutoLock lock(manager.GetCacheLock());
    KeltoScriptCache* cache = manager.GetKeltoScriptCache(key);
    if (cache == nullptr)
        cache = BuildCache(klass, key, contextInstanceID, manager.GetInstanceID());
    // Has to happen before the lock is let go: this enters a new cache into the map, and a second
    // thread arriving earlier would find nothing and build its own.
    cache->Retain();
    return cache;
}

// Caches built before this call are not reported afterwards, so the callback must be set before
// the classes of interest are first used. Null turns the reports off.
void RegisterKeltoRPC(KeltoRPCCallback callback)
{
    gRPCCallback = callback;
}
