/*
 * Turns the curves that animation clips name into records with a direct write target, then writes
 * float values through those records. A clip's curves first go into a CurveIDLookup, which gives
 * equal curves one shared index. BindCurves then finds the transform for each key by path, picks
 * the object on it and has CalculateTargetPtr fill the record stored at the same index.
 * SetFloatValue later decodes the record's kind, packed bits and pointer, so the packing done
 * while binding and the unpacking there must change together. Records hold raw addresses and
 * object pointers, so they are good only while their targets stay alive and in place.
 */
#include "Runtime/Animation/AnimationBinder.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Compared with a curve key's classID to choose how its target is found. They must match the class
// IDs stored in clips, so they are data format, not free choices.
constexpr int32_t kBindGameObjectClass = 1;
constexpr int32_t kBindTransformClass = 4;
constexpr int32_t kBindMaterialClass = 21;
constexpr int32_t kBindRendererClass = 25;
constexpr int32_t kBindScriptClass = 114;
constexpr int32_t kBindSkinnedMeshClass = 137;
// Set in a field's byte offset when the offset counts from the script instance instead of from the
// native object.
constexpr uint32_t kScriptFieldOffsetBit = 0x80000000u;
// Has the script bit set as well, so it must be tested before that bit is; otherwise it would pass
// for a script field with a huge offset.
constexpr uint32_t kFieldWithoutOffset = 0xFFFFFFFFu;
// Stored integers the inspector shows as booleans.
constexpr uint32_t kStoredIntegerAsBoolMeta = 0x100;
constexpr char kBlendShapePrefix[] = "blendShape.";

AnimationBinder* gBinder = nullptr;

// Does nothing when the binder exists, so it may run both from the startup registration and from
// GetAnimationBinder, in either order.
void StaticInitialize()
{
    if (gBinder == nullptr)
        gBinder = NewWithLabel<AnimationBinder>(kMemAnimation);
}

void StaticDestroy()
{
    // The pointer is nulled as the binder is deleted, so a second call does nothing and a later
    // StaticInitialize makes a new binder.
    if (gBinder != nullptr)
        DeleteWithLabel(std::exchange(gBinder, nullptr), kMemAnimation);
}

RegisterRuntimeInitializeAndCleanup sRegisterBinder(&StaticInitialize, &StaticDestroy);

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsTrueCurveValue(float value)
{
    return value > 0.001f || value < -0.001f;
}

// The child of `node` named like the text's first `length` bytes.
TypeTreeIterator FindChild(TypeTreeIterator node, const char* name, size_t length)
{
    for (TypeTreeIterator child = node.Children(); child; child = child.Next())
    {
        const char* childName = child.Name();
        // The text goes on past the segment, as in "m_Center.x", so the lengths must agree first;
        // a prefix compare alone would also accept a longer child name.
        if (std::strlen(childName) == length && std::strncmp(childName, name, length) == 0)
            return child;
    }
    return TypeTreeIterator();
}

// The field an attribute path names, not looking inside arrays.
TypeTreeIterator FindField(const TypeTree& tree, const char* attribute)
{
    TypeTreeIterator node = tree.Root();
    const char* segment = attribute;
    while (node)
    {
        if (node.GetNode().m_IsArray != 0)
            return TypeTreeIterator();
        // One path segment is resolved a round: "m_Center.x" first finds the child m_Center, then
        // x below it. A missing middle segment makes node empty and ends the loop.
        const char* dot = std::strchr(segment, '.');
        const size_t length = dot != nullptr ? size_t(dot - segment) : std::strlen(segment);
        node = FindChild(node, segment, length);
        if (dot == nullptr)
            return node;
        segment = dot + 1;
    }
    return TypeTreeIterator();
}

// Decides by the type name in the tree. Types outside this list, plain integers included, give
// kLegacyUnbound, which BindField turns into a failure.
uint32_t KindOfField(TypeTreeIterator field)
{
    const char* type = field.Type();
    if (std::strcmp(type, "float") == 0)
        return kLegacyFloat;
    if (std::strcmp(type, "bool") == 0 ||
        (std::strcmp(type, "UInt8") == 0 && (field.GetNode().m_MetaFlag & kStoredIntegerAsBoolMeta) != 0))
        return kLegacyBool;
    if (std::strcmp(type, "PPtr<Material>") == 0)
        return kLegacyMaterialReference;
    if (std::strcmp(type, "PPtr<Sprite>") == 0)
        return kLegacySpriteReference;
    return kLegacyUnbound;
}

// "[slot]." before a property name chooses a material slot.
bool ParseMaterialSlot(const char*& attribute, int& slot)
{
    slot = 0;
    if (*attribute != '[')
        return true;
    // For "[2]._Color.r" this yields slot 2 and moves the attribute on to "_Color.r". end[1] is
    // read only once end[0] is known to be ']', so the check can't run past the terminator. On
    // failure the attribute pointer is left where it was.
    char* end = nullptr;
    const long value = std::strtol(attribute + 1, &end, 10);
    if (end == attribute + 1 || end[0] != ']' || end[1] != '.' || value < 0 || value > 0xFFFF)
        return false;
    slot = int(value);
    attribute = end + 2;
    return true;
}

// Fills the record from the text alone, without looking at a renderer or material. Whether the
// slot exists is therefore found out only when SetFloatValue writes.
bool MaterialTarget(const char* attribute, BoundCurveDeprecated& out)
{
    int slot = 0;
    if (!ParseMaterialSlot(attribute, slot))
        return false;
    const char* dot = std::strchr(attribute, '.');
    const std::string property(attribute, dot != nullptr ? size_t(dot - attribute) : std::strlen(attribute));
    if (property.empty())
        return false;
    uint32_t kind = kLegacyMaterialFloat;
    int component = 0;
    if (dot != nullptr)
    {
        // The first letter after the dot selects the component, and what follows it is mostly
        // ignored; only 'r' has to stand alone. For scale and offset the last letter picks the
        // axis: "_MainTex.offset.y" gives 2 + 1 = component 3, "_MainTex.scale.x" gives 0.
        const char selector = dot[1];
        const char last = dot[std::strlen(dot) - 1];
        const bool alone = dot[1] != '\0' && dot[2] == '\0';
        kind = kLegacyMaterialVectorComponent;
        if (selector == 'a' || selector == 'w')
            component = 3;
        else if (selector == 'b' || selector == 'z')
            component = 2;
        else if (selector == 'g' || selector == 'y')
            component = 1;
        else if (selector == 'x' || (selector == 'r' && alone))
            component = 0;
        else if (selector == 's' || selector == 'o')
        {
            kind = kLegacyMaterialTextureScaleOffset;
            component = (selector == 's' ? 0 : 2) + (last == 'x' ? 0 : 1);
        }
        else
            return false;
    }
    // The pointer field carries the slot number here, not an address; SetFloatValue casts it back
    // and must never dereference it for material kinds.
    out.target = reinterpret_cast<void*>(intptr_t(slot));
    // Components run from 0 to 3 and sit from bit 28 up, clear of the kind in the low bits.
    // "_Color.g" stores component 1 as 0x10000000 beside the kind.
    out.type = kind | (uint32_t(component) << 28);
    out.property = Vendra::FastPropertyName(property.c_str()).index;
    return true;
}

// What no stored field is, the class's own animation binding may animate.
bool CustomTarget(Object& object, const char* attribute, BoundCurveDeprecated& out)
{
    using LudraEngine::Animation::GetGenericAnimationBindingCache;
    const auto* cache = GetGenericAnimationBindingCache();
    LudraEngine::Animation::BoundCurve curve;
    if (cache == nullptr || !cache->BindCustomFloat(object, attribute, curve))
        return false;
    // Here the target is the binding object that does the write, and its target type is packed
    // from bit 4 up. SetFloatValue rebuilds the same BoundCurve from these three values and the
    // record's targetObject.
    out.target = curve.customBinding;
    out.type = kLegacyCustomBinding | (uint32_t(curve.targetType) << 4);
    out.property = curve.boundIndex;
    return true;
}

// Looks the shape up by the CRC of the name after the prefix and stores its channel index. That
// index belongs to the mesh the renderer has at this moment. The target stays null because the
// weight is set through the renderer in targetObject.
bool BlendShapeTarget(Object& object, const char* attribute, BoundCurveDeprecated& out)
{
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(&object);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return false;
    const char* name = attribute + sizeof(kBlendShapePrefix) - 1;
    const int32_t channel =
        GetChannelIndex(mesh->GetBlendShapeData(), CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))));
    if (channel < 0)
        return false;
    out.target = nullptr;
    out.type = kLegacyBlendShape | (uint32_t(channel) << 4);
    return true;
}

// A material curve resolves to the renderer, since materials are reached through its slots.
// Scripts are told apart by instance ID, as one object can carry several. The result may be null,
// and BindCurves then leaves the curve unbound.
Object* TargetObjectOf(const CurveID& key, Ludra::GameObject& gameObject)
{
    if (key.classID == kBindGameObjectClass)
        return &gameObject;
    if (key.classID == kBindMaterialClass)
        return gameObject.QueryComponentImplementation(kBindRendererClass);
    if (key.classID == kBindScriptClass)
    {
        LudraEngine::Animation::IScriptBindingSupport* support = LudraEngine::Animation::GetScriptBindingSupport();
        return support != nullptr ? support->FindScriptBehaviour(gameObject, key.scriptInstanceID) : nullptr;
    }
    return gameObject.QueryComponentImplementation(key.classID);
}

// Matches by prefix, so a single component such as "m_LocalPosition.x" sets the same bit as the
// whole vector.
uint32_t TransformChangeBitsOf(const char* attribute)
{
    if (StartsWith(attribute, "m_LocalRotation"))
        return kRotationChanged;
    if (StartsWith(attribute, "m_LocalPosition"))
        return kPositionChanged;
    if (StartsWith(attribute, "m_LocalScale"))
        return kScaleChanged;
    return 0;
}
}  // namespace

uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Bytes of 0x80 and above are added as negative numbers whatever the platform's char is,
        // so the hash of non-ASCII names is the same everywhere. For "ab" the steps are 0x61, then
        // 0x610 + 0x62 = 0x672.
        h = (h << 4) + uint32_t(int32_t(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        // Clearing the top four bits keeps h below 2^28, so the next shift by four loses nothing.
        h &= ~g;
    }
    return h;
}

void CurveID::CalculateHash()
{
    // The class and script IDs are left out of the hash, so curves that differ only there collide
    // and are told apart by operator==. Results 0 and 1 are moved to 2 because the map reserves
    // them.
    hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    if (hash < 2)
        hash = 2;
}

bool CurveID::operator==(const CurveID& other) const
{
    // The hash comes first as a cheap way out. The strings are compared by content, so the same
    // curve from two clips is equal although its text lies at different addresses.
    return hash == other.hash && classID == other.classID && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0 && scriptInstanceID == other.scriptInstanceID;
}

namespace
{
// Real identifiers hash to 2 or more, so these two are never stored.
CurveID ReservedCurveID(uint32_t hash)
{
    CurveID key;
    key.hash = hash;
    return key;
}

// A key made without its hash gets it here, so it can't be a reserved one.
CurveID WithHash(const CurveID& key)
{
    CurveID hashed = key;
    if (hashed.hash < 2)
        hashed.CalculateHash();
    return hashed;
}
}  // namespace

CurveIDLookup::CurveIDLookup()
{
    // The map needs its empty key before it is sized or filled, because that key marks the free
    // buckets.
    m_Map.set_empty_key(ReservedCurveID(0));
    m_Map.set_deleted_key(ReservedCurveID(1));
    // A typical set of clips binds without rehashing.
    m_Map.resize(1024);
}

int32_t CurveIDLookup::Insert(const CurveID& key)
{
    const CurveID hashed = WithHash(key);
    // The value offered is the position the key would take in m_Keys, and it is ignored when the
    // key is already there. Inserting A, B, A returns 0, 1, 0 and leaves two keys, so indices stay
    // dense and KeyAt can use them.
    const auto [entry, inserted] = m_Map.insert({hashed, uint32_t(m_Keys.size())});
    if (inserted)
        m_Keys.push_back(hashed);
    return int32_t(entry->second);
}

int32_t CurveIDLookup::Find(const CurveID& key) const
{
    // Hashes the key in the same way as Insert, so a key built without its hash is still found.
    // Absent keys give -1.
    const auto found = m_Map.find(WithHash(key));
    return found != m_Map.end() ? int32_t(found->second) : -1;
}

Transform* BoundCurveDeprecated::GetTransform() const
{
    // The cast is unchecked: call it only on records whose target object is a Transform, as for
    // position, rotation and scale.
    return static_cast<Transform*>(targetObject);
}

// May be called for several clips on one lookup; curves they share then get one index and one
// bound record. The transform attribute names must stay the same as those CalculateTargetPtr and
// TransformChangeBitsOf compare.
void InsertAnimationClipCurveIDs(CurveIDLookup& lookup, AnimationClip& clip)
{
    for (const AnimationClip::QuaternionCurve& curve : clip.GetRotationCurves())
        lookup.Insert(CurveID(curve.path.c_str(), kBindTransformClass, "m_LocalRotation", 0));
    for (const AnimationClip::Vector3Curve& curve : clip.GetPositionCurves())
        lookup.Insert(CurveID(curve.path.c_str(), kBindTransformClass, "m_LocalPosition", 0));
    for (const AnimationClip::Vector3Curve& curve : clip.GetScaleCurves())
        lookup.Insert(CurveID(curve.path.c_str(), kBindTransformClass, "m_LocalScale", 0));
    for (const AnimationClip::FloatCurve& curve : clip.GetFloatCurves())
        lookup.Insert(CurveID(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script.GetInstanceID()));
}

// An empty path gives the root itself, and "A/B" gives child B of child A. Among siblings with the
// same name the first wins, with no going back: if the first A has no B the result is null, even
// when a second A has one.
Transform* FindTransformBelow(Transform& root, const char* path)
{
    Transform* current = &root;
    const char* segment = path;
    while (*segment != '\0')
    {
        const char* slash = std::strchr(segment, '/');
        const size_t length = slash != nullptr ? size_t(slash - segment) : std::strlen(segment);
        Transform* next = nullptr;
        for (int i = 0; i < current->GetChildrenCount() && next == nullptr; ++i)
        {
            Transform& child = current->GetChild(i);
            const Ludra::GameObject* gameObject = child.GetGameObjectPtr();
            const char* name = gameObject != nullptr ? gameObject->GetName() : "";
            if (std::strlen(name) == length && std::strncmp(name, segment, length) == 0)
                next = &child;
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (slash == nullptr)
            break;
        segment = slash + 1;
    }
    return current;
}

AnimationBinder::~AnimationBinder()
{
    for (auto& [classID, tree] : m_Trees)
        DeleteWithLabel(tree, kMemAnimation);
}

// Builds the field layout from the first object seen of a class and reuses it for later ones, so
// it must hold nothing particular to one object. The binder owns the tree; callers only borrow it.
const TypeTree* AnimationBinder::TreeOf(Object& object)
{
    const int32_t classID = object.GetClassID();
    const auto found = m_Trees.find(classID);
    if (found != m_Trees.end())
        return found->second;
    auto* tree = NewWithLabel<TypeTree>(kMemAnimation, kMemAnimation);
    const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
    GenerateTypeTree(object, *tree, 0, rtti != nullptr ? rtti->size : 0);
    m_Trees.emplace(classID, tree);
    return tree;
}

// Finds the stored field an attribute names and records its address for direct writes. The record
// is left untouched on failure, so the caller can go on to try another kind of binding.
bool AnimationBinder::BindField(Object& object, const char* attribute, BoundCurveDeprecated& out)
{
    using namespace LudraEngine::Animation;
    IScriptBindingSupport* support = GetScriptBindingSupport();
    const bool script = object.GetClassID() == kBindScriptClass && support != nullptr;
    TypeTree scriptTree(kMemTempAlloc);
    void* instance = nullptr;
    const TypeTree* tree = nullptr;
    if (script)
    {
        // Each script has fields of its own: its tree is made for this lookup.
        auto& behaviour = static_cast<Ludra::Component&>(object);
        const void* scriptClass = nullptr;
        instance = support->GetScriptInstance(behaviour, scriptClass);
        support->GenerateTypeTree(behaviour, scriptTree);
        tree = &scriptTree;
    }
    else
        tree = TreeOf(object);
    const TypeTreeIterator field = FindField(*tree, attribute);
    if (!field)
        return false;
    const uint32_t offset = field.ByteOffset();
    const uint32_t kind = KindOfField(field);
    if (offset == kFieldWithoutOffset || kind == kLegacyUnbound)
        return false;
    char* base = reinterpret_cast<char*>(&object);
    if ((offset & kScriptFieldOffsetBit) != 0)
    {
        if (instance == nullptr)
            return false;
        base = static_cast<char*>(instance);
    }
    // An offset of 0x10 gives the object's address plus 0x10; 0x80000010 gives the script
    // instance's address plus 0x10.
    out.target = base + (offset & ~kScriptFieldOffsetBit);
    out.type = kind;
    return true;
}

// Tries the special targets before plain fields, because those need setter calls or whole-vector
// writes that a raw field address can't provide. It doesn't set targetObject or targetInstanceID;
// BindCurves adds them after success.
bool AnimationBinder::CalculateTargetPtr(int32_t classID, Object& object, const char* attribute,
                                         BoundCurveDeprecated& out)
{
    if (classID == kBindGameObjectClass && std::strcmp(attribute, "m_IsActive") == 0)
    {
        out.target = &object;
        out.type = kLegacyGameObjectActive;
        return true;
    }
    if (classID == kBindTransformClass)
    {
        // Only whole vectors are caught here; a path such as "m_LocalPosition.x" goes on to
        // BindField and binds as a single float.
        const uint32_t kind = std::strcmp(attribute, "m_LocalPosition") == 0   ? kLegacyPosition
                              : std::strcmp(attribute, "m_LocalRotation") == 0 ? kLegacyRotation
                              : std::strcmp(attribute, "m_LocalScale") == 0    ? kLegacyScale
                                                                               : kLegacyUnbound;
        if (kind != kLegacyUnbound)
        {
            out.target = &object;
            out.type = kind;
            return true;
        }
    }
    // Returns whatever the result: the object is the renderer here, and searching its fields for a
    // material's attribute could bind the wrong thing.
    if (classID == kBindMaterialClass)
        return MaterialTarget(attribute, out);
    if (classID == kBindSkinnedMeshClass && StartsWith(attribute, kBlendShapePrefix) &&
        BlendShapeTarget(object, attribute, out))
        return true;
    if (BindField(object, attribute, out))
        return true;
    return CustomTarget(object, attribute, out);
}

void AnimationBinder::BindCurves(const CurveIDLookup& lookup, Transform& root, std::vector<BoundCurveDeprecated>& bound,
                                 std::vector<Transform*>& affected, uint32_t& changeMask)
{
    // Starts with a default record for each key, so curves that fail to bind keep their place and
    // the index from Insert also fits the bound array.
    bound.assign(lookup.size(), BoundCurveDeprecated());
    affected.clear();
    changeMask = 0;
    std::unordered_set<Transform*> marked;
    for (size_t i = 0; i < lookup.size(); ++i)
    {
        const CurveID& key = lookup.KeyAt(i);
        Transform* transform = FindTransformBelow(root, key.path);
        Ludra::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            continue;
        Object* targetObject = TargetObjectOf(key, *gameObject);
        BoundCurveDeprecated record;
        if (targetObject == nullptr || !CalculateTargetPtr(key.classID, *targetObject, key.attribute, record))
            continue;
        if (key.classID == kBindTransformClass)
        {
            // Reached only after a successful bind, so a transform whose curves all failed isn't
            // reported as affected.
            marked.insert(transform);
            changeMask |= TransformChangeBitsOf(key.attribute);
        }
        record.targetInstanceID = targetObject->GetInstanceID();
        // The write needs this object for blend shapes, active state, materials and custom
        // bindings, where target is null, a slot number or a binding.
        record.targetObject = targetObject;
        bound[i] = record;
    }
    // The topmost animated transforms: a change there reaches the rest below.
    std::vector<Transform*> pending{&root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (marked.count(transform) != 0)
        {
            // The walk doesn't go below a marked transform: with A and its child B both animated,
            // only A is listed. If the root is marked it is the sole entry.
            affected.push_back(transform);
            continue;
        }
        // Children are pushed last to first so that they are popped in hierarchy order, which
        // fixes the order of the affected list.
        for (int c = transform->GetChildrenCount() - 1; c >= 0; --c)
            pending.push_back(&transform->GetChild(c));
    }
}

// Returns false when nothing was written. Position, rotation, scale and object reference kinds end
// in the default case, as one float can't express them.
bool AnimationBinder::SetFloatValue(const BoundCurveDeprecated& bound, float value)
{
    switch (bound.Kind())
    {
        case kLegacyFloat:
            *static_cast<float*>(bound.target) = value;
            return true;
        case kLegacyBool:
            *static_cast<uint8_t*>(bound.target) = IsTrueCurveValue(value) ? 1 : 0;
            return true;
        case kLegacyBlendShape:
            static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(bound.Channel(), value);
            return true;
        case kLegacyGameObjectActive:
            static_cast<Ludra::GameObject*>(bound.targetObject)->SetSelfActive(IsTrueCurveValue(value));
            return true;
        case kLegacyMaterialFloat:
        case kLegacyMaterialVectorComponent:
        case kLegacyMaterialTextureScaleOffset:
        {
            auto* renderer = static_cast<Renderer*>(bound.targetObject);
            const int slot = int(reinterpret_cast<intptr_t>(bound.target));
            // First check of the slot against the renderer, made on each write because the
            // material count can change after binding.
            if (slot >= renderer->GetMaterialCount())
                return false;
            Material* material = renderer->GetAndAssignInstantiatedMaterial(slot, false);
            if (material == nullptr)
                return false;
            Vendra::FastPropertyName name;
            // Rebuilds the property name from the index stored at binding, which spares a string
            // lookup on each write.
            name.index = bound.property;
            if (bound.Kind() == kLegacyMaterialFloat)
                material->SetFloat(name, value);
            else if (bound.Kind() == kLegacyMaterialVectorComponent)
                material->SetColorIndexed(name, bound.Component(), value);
            else
                material->SetTextureScaleAndOffsetIndexed(name, bound.Component(), value);
            return true;
        }
        case kLegacyCustomBinding:
        {
            LudraEngine::Animation::BoundCurve curve;
            // Undoes the packing of CustomTarget: the target type comes back from the bits above
            // the kind.
            curve.targetType = int32_t(bound.Channel());
            curve.boundIndex = bound.property;
            curve.customBinding = static_cast<IAnimationBinding*>(bound.target);
            curve.targetObject = bound.targetObject;
            curve.customBinding->SetFloatValue(curve, value);
            return true;
        }
        default:
            return false;
    }
}

AnimationBinder& GetAnimationBinder()
{
    // Creates the binder on first use, so callers needn't wait for the registered startup
    // function.
    StaticInitialize();
    return *gBinder;
}
