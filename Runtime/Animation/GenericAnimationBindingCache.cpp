/*
 * Resolves a clip's hashed property names to places in live objects, then reads and writes values
 * there. A binding goes to a registered custom binding, to a script behaviour, to a game object's
 * activity or to a native component's field, and the outcome is a BoundCurve that the free get and
 * set functions switch on. For scripts and native components the type tree is walked once per
 * class into a table sorted by attribute hash, which later bindings search. The process-wide cache
 * owns these tables and drops the script ones when the script domain reloads. A BoundCurve holds
 * raw pointers into its target and must not be used after that target is gone.
 */
#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace LudraEngine
{
namespace Animation
{
namespace
{
constexpr int32_t kClassGameObject = 1;
constexpr int32_t kClassScriptBehaviour = 114;
// The top bit of a type tree offset marks a field inside the script instance instead of the native
// object. An offset of 0x80000018 means byte 0x18 of the instance.
constexpr uint32_t kScriptOffsetBit = 0x80000000u;
// This value has the script bit set too, so it must be ruled out before that bit is tested.
constexpr uint32_t kNoOffset = 0xFFFFFFFFu;
// Stored integers the inspector shows as booleans.
constexpr uint32_t kIntegerAsBoolMeta = 0x100;
// Fields the inspector shows only in its debug view are never animated.
constexpr uint32_t kDebugOnlyMeta = 0x00800000;
// Awake mode of an object whose fields animation changed.
constexpr AwakeFromLoadMode kAnimationAwakeFromLoad = 16;
constexpr int32_t kReferenceNone = -1;

// Borrowed: it is set from outside, never freed here, and may be null, in which case script
// bindings resolve to nothing.
IScriptBindingSupport* gScriptSupport = nullptr;
GenericAnimationBindingCache* gCache = nullptr;

// The null test matters because the callback is registered before the cache is built.
void ReloadDomainCallback()
{
    if (gCache != nullptr)
        gCache->DidReloadDomain();
}

// Animated curves seldom hit zero exactly, so a small band around it counts as false: 0.0005 is
// false, while 0.5 and -0.5 are true. NaN fails both comparisons and is false.
bool IsTrue(float value)
{
    return value > 0.001f || value < -0.001f;
}

// Gathers the animatable fields of one type tree in tree order. With script set it takes fields of
// the script instance and its object references, otherwise fields of the native object.
struct Collector
{
    std::vector<CachedBinding> entries;
    IScriptBindingSupport* support;
    const void* scriptClass;
    bool script;

    // Passes the unfinished hash down, so a child continues its parent's path: below "m_Color",
    // the child "r" ends up with the hash of "m_Color.r". The finished value is used only for the
    // node's own entry. direct is true only for the top level of the tree.
    void Walk(TypeTreeIterator node, uint32_t parentHash, bool direct)
    {
        const char* name = node.Name();
        const uint32_t hash = AppendHash(parentHash, '.', name, std::strlen(name));
        Consider(node, name, FinishHash(hash), direct);
        for (TypeTreeIterator child = node.Children(); child; child = child.Next())
            Walk(child, hash, false);
    }

    void Consider(TypeTreeIterator node, const char* name, uint32_t attribute, bool direct)
    {
        const TypeTreeNode& stored = node.GetNode();
        // Only this node is left out; Walk still visits its children.
        if ((stored.m_MetaFlag & kDebugOnlyMeta) != 0)
            return;
        const uint32_t offset = node.ByteOffset();
        const bool inScript = offset != kNoOffset && (offset & kScriptOffsetBit) != 0;
        const bool inObject = offset != kNoOffset && !inScript;
        if (script ? inScript : inObject)
        {
            const char* type = node.Type();
            int32_t bindType = kUnbound;
            if (std::strcmp(type, "float") == 0)
                bindType = kBindFloat;
            else if (std::strcmp(type, "bool") == 0 ||
                     (std::strcmp(type, "UInt8") == 0 && (stored.m_MetaFlag & kIntegerAsBoolMeta) != 0))
                bindType = kBindFloatToBool;
            // The script bit is removed here, so the stored offset can be added to the instance's
            // address directly. Value fields have no reference class and carry -1.
            if (bindType != kUnbound)
                entries.push_back({attribute, offset & ~kScriptOffsetBit, bindType, -1});
            // A field that was located but has another type, such as an int, ends here without an
            // entry and is not tried as an object reference.
            return;
        }
        // A script field without an offset in the instance may still be an object reference, so
        // the support is asked for it by name. That name has no path, which is why only top-level
        // fields qualify. References to script behaviours are refused.
        if (script && direct)
        {
            uint32_t fieldOffset = 0;
            const int32_t classID = support->GetObjectReferenceField(scriptClass, name, fieldOffset);
            if (classID != kReferenceNone && classID != 0 && classID != kClassScriptBehaviour)
                entries.push_back({attribute, fieldOffset, kBindScriptObjectReference, classID});
        }
    }
};

void ClearCurve(BoundCurve& bound)
{
    bound.targetPtr = nullptr;
    bound.targetType = kUnbound;
    bound.targetObject = nullptr;
}
}  // namespace

uint32_t BeginHash()
{
    return CRCBegin();
}

// The separator is fed only when something came before it, so a path built in steps hashes like
// the whole text: "m_Color" and then "r" give the same result as HashName("m_Color.r").
uint32_t AppendHash(uint32_t running, char separator, const char* name, size_t length)
{
    if (running != CRCBegin())
        running = CRCFeed(running, &separator, 1);
    return CRCFeed(running, name, length);
}

uint32_t FinishHash(uint32_t running)
{
    return CRCDone(running);
}

uint32_t HashName(const char* text)
{
    return CRCDone(CRCFeed(CRCBegin(), text, std::strlen(text)));
}

// Both parts are needed, as a custom type number alone does not name the class it belongs to.
bool IsMuscleBinding(const GenericBinding& binding)
{
    return binding.classID == ClassID_Animator && binding.customType == kMuscleBindingType;
}

// The pointer is kept, not owned, so the support has to outlive its use here or be replaced by
// null first.
void SetScriptBindingSupport(IScriptBindingSupport* support)
{
    gScriptSupport = support;
}

IScriptBindingSupport* GetScriptBindingSupport()
{
    return gScriptSupport;
}

// Hashes a name already, so CRCInit has to run before a cache is built, as the initialization
// below does.
GenericAnimationBindingCache::GenericAnimationBindingCache() : m_IsActiveHash(HashName("m_IsActive")) {}

// The native table is indexed by class and has gaps, so the filled slots are gathered first: Clear
// reads no null entries.
GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    std::vector<CachedComponentBindings*> native;
    for (CachedComponentBindings*& entry : m_Native)
        if (entry != nullptr)
            native.push_back(std::exchange(entry, nullptr));
    Clear(native);
    Clear(m_Scripts);
}

void GenericAnimationBindingCache::Clear(std::vector<CachedComponentBindings*>& entries)
{
    // Header and table share one allocation, so a single free releases both.
    for (CachedComponentBindings* entry : entries)
        free_alloc_internal(entry, kMemAnimation);
    entries.clear();
}

// The binding is not owned. Type 0 means "no custom binding" and is ignored like numbers out of
// range. Registering one type for two classes adds two registrations but leaves a single slot, so
// the later binding serves both classes.
void GenericAnimationBindingCache::RegisterIAnimationBinding(int32_t classID, int32_t customType,
                                                             IAnimationBinding* binding)
{
    if (customType <= 0 || customType >= kCustomBindingSlots)
        return;
    m_Registrations.emplace_back(classID, customType);
    m_CustomBindings[customType] = binding;
}

IAnimationBinding* GenericAnimationBindingCache::GetCustomBinding(int32_t customType) const
{
    return customType > 0 && customType < kCustomBindingSlots ? m_CustomBindings[customType] : nullptr;
}

// Starts from the attribute's text instead of a hash and tries the registrations in order. The
// first one that fits the target's class or a base of it, knows the attribute and binds it as a
// float or bool wins.
bool GenericAnimationBindingCache::BindCustomFloat(Object& target, const std::string& attribute,
                                                   BoundCurve& bound) const
{
    for (const auto& [classID, customType] : m_Registrations)
    {
        IAnimationBinding* custom = GetCustomBinding(customType);
        if (custom == nullptr || !target.IsDerivedFrom(classID))
            continue;
        GenericBinding binding;
        if (!custom->GenerateBinding(attribute, false, binding))
            continue;
        binding.classID = uint16_t(target.GetClassID());
        binding.customType = uint8_t(customType);
        // Each attempt works on its own copy, so the caller's curve changes only on success.
        BoundCurve prepared;
        prepared.targetType = customType;
        prepared.customBinding = custom;
        prepared.targetObject = &target;
        const int32_t result = custom->BindValue(target, binding, prepared);
        if (result != kBindingFloatValue && result != kBindingBoolValue)
            continue;
        bound = prepared;
        return true;
    }
    return false;
}

// Custom and script bindings decide first, then the animator, the game object and at last plain
// component fields.
int32_t GenericAnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform,
                                                  BoundCurve& bound)
{
    Ludra::GameObject* gameObject = transform.GetGameObjectPtr();
    int32_t result = kBindingNone;
    // A true answer means the binding was dealt with, even if nothing was found: a failed custom
    // binding does not fall back to a field of the same name.
    if (gameObject == nullptr || BindCustomOrScript(binding, *gameObject, false, bound, result))
        return result;
    // Reported as a float, but bound is left as the caller passed it: there is no field to write
    // to.
    if (binding.classID == ClassID_Animator)
        return kBindingFloatValue;
    if (binding.classID == kClassGameObject)
    {
        // The root's own activity is its owner's business, not a clip's.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kBindingNone;
        // No targetPtr is set, because activity is read and changed through the game object's
        // methods.
        bound.targetType = kBindGameObjectActive;
        bound.targetObject = gameObject;
        return kBindingBoolValue;
    }
    return BindGenericComponent(binding, *gameObject, bound);
}

int32_t GenericAnimationBindingCache::BindPPtrGeneric(const GenericBinding& binding, Transform& transform,
                                                      BoundCurve& bound)
{
    Ludra::GameObject* gameObject = transform.GetGameObjectPtr();
    int32_t result = kBindingNone;
    // The returned bool can be dropped: when neither route applies, result still says
    // kBindingNone, so native object references are bound only through custom bindings.
    if (gameObject != nullptr)
        BindCustomOrScript(binding, *gameObject, true, bound, result);
    return result;
}

bool GenericAnimationBindingCache::BindCustomOrScript(const GenericBinding& binding, Ludra::GameObject& gameObject,
                                                      bool objectReference, BoundCurve& bound, int32_t& result)
{
    // The custom type is tested before the class, so a custom binding on a script behaviour goes
    // to BindCustom and not to the script's fields.
    if (binding.customType != 0)
        result = BindCustom(binding, gameObject, bound);
    else if (binding.classID == kClassScriptBehaviour)
        result = BindScript(binding, gameObject, objectReference, bound);
    else
        return false;
    return true;
}

int32_t GenericAnimationBindingCache::BindCustom(const GenericBinding& binding, Ludra::GameObject& gameObject,
                                                 BoundCurve& bound)
{
    IAnimationBinding* custom = GetCustomBinding(binding.customType);
    if (custom == nullptr)
        return kBindingNone;
    Ludra::Component* target = nullptr;
    // One object may carry several behaviours, so the class alone does not pick one; the script's
    // instance ID does.
    if (binding.classID == kClassScriptBehaviour)
        target = gScriptSupport != nullptr ? gScriptSupport->FindScriptBehaviour(gameObject, binding.scriptInstanceID)
                                           : nullptr;
    else
        target = gameObject.QueryComponentImplementation(binding.classID);
    if (target == nullptr)
        return kBindingNone;
    BoundCurve prepared;
    prepared.targetType = binding.customType;
    prepared.customBinding = custom;
    prepared.targetObject = target;
    const int32_t result = custom->BindValue(*target, binding, prepared);
    if (result == kBindingNone)
        return kBindingNone;
    bound = prepared;
    return result;
}

// Finds the live instance behind the behaviour, then the table of its class, and binds against the
// instance's memory. Behaviours of one class share a table, built when the first of them is bound.
int32_t GenericAnimationBindingCache::BindScript(const GenericBinding& binding, Ludra::GameObject& gameObject,
                                                 bool objectReference, BoundCurve& bound)
{
    if (gScriptSupport == nullptr)
        return kBindingNone;
    Ludra::Component* behaviour = gScriptSupport->FindScriptBehaviour(gameObject, binding.scriptInstanceID);
    const void* scriptClass = nullptr;
    void* instance = behaviour != nullptr ? gScriptSupport->GetScriptInstance(*behaviour, scriptClass) : nullptr;
    if (instance == nullptr)
    {
        bound.targetType = kUnbound;
        return kBindingNone;
    }
    CachedComponentBindings* cached = nullptr;
    for (CachedComponentBindings* entry : m_Scripts)
        if (entry->scriptClass == scriptClass)
        {
            cached = entry;
            break;
        }
    if (cached == nullptr)
    {
        cached = GenerateComponentBinding(kClassScriptBehaviour, instance, scriptClass, *behaviour);
        // A failed build is not stored, so the next binding of this class tries again.
        if (cached == nullptr)
            return kBindingNone;
        m_Scripts.push_back(cached);
    }
    // The base is the script instance, not the component, since the stored offsets count from
    // there.
    return BindCurve(*cached, binding, *behaviour, instance, objectReference, bound);
}

int32_t GenericAnimationBindingCache::BindGenericComponent(const GenericBinding& binding,
                                                           Ludra::GameObject& gameObject, BoundCurve& bound)
{
    Ludra::Component* component = gameObject.QueryComponentImplementation(binding.classID);
    if (component == nullptr)
        return kBindingNone;
    // Cached by the component's own class: a derived class lays its fields
    // out differently from its base.
    const int32_t classID = component->GetClassID();
    // The class ID becomes an array index below, so it has to fit the table.
    if (classID < 0 || classID >= kNativeClassSlots)
        return kBindingNone;
    if (m_Native[classID] == nullptr)
        m_Native[classID] = GenerateComponentBinding(classID, nullptr, nullptr, *component);
    if (m_Native[classID] == nullptr)
        return kBindingNone;
    return BindCurve(*m_Native[classID], binding, *component, component, false, bound);
}

// Looks the attribute up in the sorted table and points the curve at base plus offset. The result
// tells the kind of value; for an object reference it is the class the field accepts.
int32_t GenericAnimationBindingCache::BindCurve(const CachedComponentBindings& cached, const GenericBinding& binding,
                                                Object& target, void* base, bool objectReference, BoundCurve& bound)
{
    const CachedBinding* begin = cached.bindings;
    const CachedBinding* end = begin + cached.count;
    const auto below = [](const CachedBinding& entry, uint32_t value) { return entry.attribute < value; };
    // Gives the first entry that is not below the hash, which may be a larger one or the end,
    // hence the test for equality. With the attributes 10, 20, 20 and 30, asking for 20 finds the
    // first 20.
    const CachedBinding* found = std::lower_bound(begin, end, binding.attribute, below);
    if (found == end || found->attribute != binding.attribute)
    {
        bound.targetType = kUnbound;
        return kBindingNone;
    }
    bound.targetObject = &target;
    bound.targetPtr = static_cast<char*>(base) + found->offset;
    bound.targetType = found->bindType;
    if (!objectReference && found->bindType == kBindFloatToBool)
        return kBindingBoolValue;
    if (!objectReference && found->bindType == kBindFloat)
        return kBindingFloatValue;
    if (objectReference && found->bindType == kBindScriptObjectReference)
        return found->classID;
    // The field exists but is of the other kind, such as a float asked for as a reference, so the
    // assignments above are undone.
    ClearCurve(bound);
    return kBindingNone;
}

// Builds the table for one class from a component that stands for it. Null means there was no
// memory. A class without animatable fields still gets a table, with count 0, so its tree is not
// walked again.
CachedComponentBindings* GenericAnimationBindingCache::GenerateComponentBinding(int32_t classID, void* scriptInstance,
                                                                                const void* scriptClass,
                                                                                Ludra::Component& component)
{
    TypeTree tree(kMemTempAlloc);
    if (scriptInstance != nullptr)
        gScriptSupport->GenerateTypeTree(component, tree);
    else
    {
        const Object::RTTI* rtti = Object::ClassIDToRTTI(component.GetClassID());
        GenerateTypeTree(static_cast<Object&>(component), tree, 0, rtti != nullptr ? rtti->size : 0);
    }
    Collector collector{{}, gScriptSupport, scriptClass, scriptInstance != nullptr};
    // Starts below the root, so the root's own name is not part of the hashed paths.
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        collector.Walk(child, BeginHash(), true);
    // BindCurve's binary search needs this order. Being stable, the sort keeps fields with equal
    // hashes in tree order, so the first one in the tree is found.
    std::stable_sort(collector.entries.begin(), collector.entries.end(),
                     [](const CachedBinding& a, const CachedBinding& b) { return a.attribute < b.attribute; });

    // Rounds the header up to a multiple of 16, so the table behind it starts aligned like the
    // block: 24 bytes become 32, and 32 stay 32.
    const size_t headerSize = (sizeof(CachedComponentBindings) + 15) & ~size_t(15);
    const size_t size = headerSize + collector.entries.size() * sizeof(CachedBinding);
    void* block = malloc_internal(size, 16, kMemAnimation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        return nullptr;
    auto* cached = new (block) CachedComponentBindings{scriptClass, classID, uint32_t(collector.entries.size()),
                                                       reinterpret_cast<CachedBinding*>(static_cast<char*>(block) +
                                                                                        headerSize)};
    std::copy(collector.entries.begin(), collector.entries.end(), cached->bindings);
    return cached;
}

// Script tables are found by class pointer, which means nothing after a reload; they are built
// anew on demand. Native tables stay. Curves bound earlier are not touched here.
void GenericAnimationBindingCache::DidReloadDomain()
{
    Clear(m_Scripts);
}

void InitializeGenericAnimationBindingCache()
{
    if (gCache != nullptr)
        return;
    CRCInit();
    // Without the reload callback the script entries would keep offsets of
    // classes that are gone: no callback, no cache.
    if (!GlobalCallbacks::Get().scriptDomainReloaded.Register(&ReloadDomainCallback))
    {
        ErrorString("The animation binding cache found no free domain-reload callback slot and does not start");
        return;
    }
    gCache = NewWithLabel<GenericAnimationBindingCache>(kMemAnimation);
}

// The callback goes first, so no reload can reach a cache that is being deleted.
void CleanupGenericAnimationBindingCache()
{
    GlobalCallbacks::Get().scriptDomainReloaded.Unregister(&ReloadDomainCallback);
    if (gCache != nullptr)
        DeleteWithLabel(std::exchange(gCache, nullptr), kMemAnimation);
}

// Null before the start, after the cleanup and when the initialization found no callback slot, so
// callers have to test it.
GenericAnimationBindingCache* GetGenericAnimationBindingCache()
{
    return gCache;
}

// Custom bindings carry their own type number as targetType and are served by the default case, so
// those numbers must stay clear of the kBind values handled above it. An unbound curve without a
// custom binding reads as 0.
float GetBoundCurveFloatValue(const BoundCurve& bound)
{
    switch (bound.targetType)
    {
        case kBindFloat:
            return *static_cast<const float*>(bound.targetPtr);
        case kBindFloatToBool:
            return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
        case kBindGameObjectActive:
            return static_cast<Ludra::GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
        default:
            return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

// Returns true only when a field written directly in memory changed. Activity and custom bindings
// act through calls and report false.
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.targetType)
    {
        case kBindFloat:
        {
            float& field = *static_cast<float*>(bound.targetPtr);
            // Compared before the write. NaN differs from itself, so writing it counts as a change
            // even when the field already holds NaN.
            const bool changed = field != value;
            field = value;
            return changed;
        }
        case kBindFloatToBool:
        {
            uint8_t& field = *static_cast<uint8_t*>(bound.targetPtr);
            // The comparison uses the reduced value, so going from 0.7 to 1.0 reports no change.
            const uint8_t stored = IsTrue(value) ? 1 : 0;
            const bool changed = field != stored;
            field = stored;
            return changed;
        }
        case kBindGameObjectActive:
            static_cast<Ludra::GameObject*>(bound.targetObject)->SetSelfActive(IsTrue(value));
            return false;
        default:
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            return false;
    }
}

// Object references travel as instance IDs. A curve that is neither a script reference nor custom
// gives 0.
int32_t GetBoundCurveIntValue(const BoundCurve& bound)
{
    if (bound.targetType == kBindScriptObjectReference)
        return gScriptSupport != nullptr ? gScriptSupport->GetObjectReference(bound.targetPtr) : 0;
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

bool SetBoundCurveIntValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.targetType == kBindScriptObjectReference)
        return gScriptSupport != nullptr && gScriptSupport->SetObjectReference(bound.targetPtr, instanceID);
    if (bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}

// Direct writes pass by the target's own setters; this lets it take up the changed fields.
void BoundCurveValueAwakeGeneric(Object& target)
{
    target.AwakeFromLoad(kAnimationAwakeFromLoad);
}

namespace
{
// Constructed with the program's static objects, it hands over both functions, so nothing here has
// to call them.
RegisterRuntimeInitializeAndCleanup sRegisterCache(&InitializeGenericAnimationBindingCache,
                                                   &CleanupGenericAnimationBindingCache);
}  // namespace
}  // namespace Animation
}  // namespace LudraEngine
