/*
 * Ties an animator's value slots to the scene: curves are resolved to transforms and component
 * properties once, and evaluated values are written through the resulting tables. CreateBindings
 * hashes the hierarchy, allocates and fills the tables, registers destroy callbacks and captures
 * default values. Transform entries store no slot number, so binding, defaults and writing each
 * count slots per type in entry order and have to agree. Separate avatar tables link skeleton
 * nodes to transforms for human and flattened rigs. The destroy functions remove the callbacks
 * before they free the tables those callbacks refer to.
 */
#include "Runtime/Animation/AnimatorGenericBindings.h"

#include <cmath>

#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/AnimationUtility.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace LudraEngine
{
namespace Animation
{
namespace
{
using cobrel::animation::AvatarConstant;
using math::float4;

// The tolerance is absolute and applies per component: a constant of 1.0 matches a current
// 1.000005 but not 1.0001.
constexpr float kConstantTolerance = 0.00001f;

const char* NameOf(const Transform& transform)
{
    const Ludra::GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

// Gives null both for a missing avatar and for one without a skeleton, so callers need a single
// test.
const cobrel::skeleton::Skeleton* SkeletonOf(const AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

// The result is a position in the name table, or -1. Later code uses it as a node index into a
// pose, so the table has to follow the order of the skeleton's nodes.
int32_t FindNameIndex(const AvatarConstant* avatar, uint32_t hash)
{
    if (avatar == nullptr)
        return -1;
    for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount; ++i)
        if (avatar->m_SkeletonNameIDArray[i] == hash)
            return int32_t(i);
    return -1;
}

// Walks depth first and extends the parent's running hash by the child's name, so no path string
// is built. The unfinished hash is what goes down to the children; FinishHash only produces the
// value that is compared with curve paths. Parents come out before their children and siblings in
// child order, which decides who wins when two paths are equal.
void AddBoundTransforms(Transform& transform, uint32_t running, const AvatarConstant* avatar, bool byNameTable,
                        std::vector<BoundTransform>& out)
{
    const uint32_t hash = FinishHash(running);
    int32_t node = -1;
    if (byNameTable)
        node = FindNameIndex(avatar, hash);
    else if (const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar))
        node = cobrel::skeleton::SkeletonFindNode(*skeleton, hash);
    // A transform without a skeleton node is recorded too, with node -1, because a curve can still
    // reach it by path.
    out.push_back(BoundTransform{hash, &transform, node});
    for (int32_t c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform& child = transform.GetChild(c);
        AddBoundTransforms(child, AppendPathToHash(running, NameOf(child)), avatar, byNameTable, out);
    }
}

// Siblings of the same name have the same path hash; the first one in hierarchy order gets the
// curve.
const BoundTransform* FindByPath(const std::vector<BoundTransform>& transforms, uint32_t path)
{
    for (const BoundTransform& bound : transforms)
        if (bound.pathHash == path)
            return &bound;
    return nullptr;
}

// Without a hierarchy a curve's path names a skeleton node, and the
// transform that stands for it is the one exposed with that node.
const BoundTransform* FindByNode(const std::vector<BoundTransform>& transforms, const AvatarConstant* avatar,
                                 uint32_t path)
{
    const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar);
    const int32_t node = skeleton != nullptr ? cobrel::skeleton::SkeletonFindNode(*skeleton, path) : -1;
    // This has to return before the search: transforms outside the skeleton carry -1 as their
    // index, so a missing node would match the first of them.
    if (node == -1)
        return nullptr;
    for (const BoundTransform& bound : transforms)
        if (bound.skeletonIndex == node)
            return &bound;
    return nullptr;
}

// Maps position, rotation and scale to 0, 1 and 2, the order used by the rank, root and skeleton
// map arrays in this code. Callers pass only these three types, as the result is used directly as
// an index.
int32_t ValueTypeIndex(uint32_t bindType)
{
    return int32_t(bindType) - kBindTransformPosition;
}

// Slots are four floats wide, so position and scale fill the last one with 0 and 1.
void CurrentLocalValue(const Transform& transform, uint32_t bindType, float out[4])
{
    if (bindType == kBindTransformPosition)
    {
        const Vector3f& p = transform.GetLocalPosition();
        out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = 0.0f;
    }
    else if (bindType == kBindTransformRotation)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    else
    {
        const Vector3f& s = transform.GetLocalScale();
        out[0] = s.x, out[1] = s.y, out[2] = s.z, out[3] = 1.0f;
    }
}

void PoseValue(const math::xform& x, uint32_t bindType, float out[4])
{
    const float4& v = bindType == kBindTransformPosition ? x.t : (bindType == kBindTransformRotation ? x.q : x.s);
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
}

// The const_cast lets one helper serve InitializeDefaultValues, which writes into the slots, and
// SetGenericRootTransformPropertyValues, which only reads them. Callers compare their slot with
// count before using the pointer.
float4* TransformSlots(const cobrel::ValueArray& values, uint32_t bindType, uint32_t& count)
{
    switch (bindType)
    {
        case kBindTransformPosition:
            count = values.m_PositionCount;
            return const_cast<float4*>(values.m_PositionValues.Get());
        case kBindTransformRotation:
            count = values.m_QuaternionCount;
            return const_cast<float4*>(values.m_QuaternionValues.Get());
        default:
            count = values.m_ScaleCount;
            return const_cast<float4*>(values.m_ScaleValues.Get());
    }
}

bool IsRectTransform(const Object& object)
{
    return object.IsDerivedFrom(ClassID_RectTransform);
}

// The setters chosen here send no notification, so whoever writes a batch has to announce it
// afterwards with SendTransformChangedToModifiedTransforms. With rectAware set, the comparing
// variants are used for all three types.
inline void WriteTransform(Transform& transform, uint32_t bindType, const float4& v, bool rectAware)
{
    if (bindType == kBindTransformRotation)
    {
        // Blended rotations are in general not of unit length, so the value is normalized before
        // it is stored.
        const Quaternionf q = NormalizeSafe(Quaternionf(v.x, v.y, v.z, v.w));
        if (rectAware)
            transform.SetLocalRotationOnCompareWithoutNotification(q);
        else
            transform.SetLocalRotationWithoutNotification(q);
        return;
    }
    const Vector3f value(v.x, v.y, v.z);
    if (bindType == kBindTransformPosition)
    {
        if (rectAware)
            transform.SetLocalPositionOnCompareWithoutNotification(value);
        else
            transform.SetLocalPositionWithoutNotification(value);
    }
    else if (rectAware)
        transform.SetLocalScaleOnCompareWithoutNotification(value);
    else
        transform.SetLocalScaleWithoutNotification(value);
}

// Runs while a bound object is being destroyed and clears the entries that point to it. The search
// does not stop at the first hit, since one object can appear several times and in more than one
// of the three arrays. Entries are cleared in place, because their index is tied to a value slot.
void GenericBindingCallback(void* userData, Object* sender, int32_t eventKind)
{
    if (eventKind != kWillDestroyEvent)
        return;
    auto* constant = static_cast<AnimatorGenericBindingConstant*>(userData);
    BoundCurve* arrays[] = {constant->transformBindings, constant->genericBindings, constant->genericPPtrBindings};
    const uint32_t counts[] = {constant->transformBindingsCount, constant->genericBindingsCount,
                               constant->genericPPtrBindingsCount};
    for (int a = 0; a < 3; ++a)
        for (uint32_t i = 0; i < counts[a]; ++i)
        {
            if (arrays[a][i].targetObject != sender)
                continue;
            // A transform entry keeps its type: the writes rank the slots of
            // each type over every entry, and a cleared one would hand each
            // later entry of its type the slot before its own.
            const int32_t type = arrays[a][i].targetType;
            arrays[a][i] = BoundCurve();
            if (a == 0)
                arrays[a][i].targetType = type;
        }
}

template <class Callback>
void ForEachBoundObject(const AnimatorGenericBindingConstant& constant, Callback&& callback)
{
    // The callback runs once for each bound entry, not once per object: a transform with position
    // and rotation curves is visited twice. Code that registers something has to check for that.
    const BoundCurve* arrays[] = {constant.transformBindings, constant.genericBindings, constant.genericPPtrBindings};
    const uint32_t counts[] = {constant.transformBindingsCount, constant.genericBindingsCount,
                               constant.genericPPtrBindingsCount};
    for (int a = 0; a < 3; ++a)
        for (uint32_t i = 0; i < counts[a]; ++i)
            if (arrays[a][i].targetObject != nullptr)
                callback(*arrays[a][i].targetObject);
}

// Fills the slots with the values that hold before any animation is applied. Transform slots come
// from the scene, or from the avatar's skeleton pose when there is no hierarchy; property slots
// come from the bound objects.
void InitializeDefaultValues(AnimatorGenericBindingConstant& constant, const AnimationSetBindings& bindings,
                             bool hasHierarchy)
{
    cobrel::animation::ControllerBindingConstant& binding = *constant.controllerBindingConstant;
    cobrel::ValueArray& defaults = *binding.m_DynamicValuesDefault;
    if (hasHierarchy)
    {
        uint32_t rank[3] = {};
        for (uint32_t i = 0; i < constant.transformBindingsCount; ++i)
        {
            const uint32_t type = bindings.transformBindings[i].bindType;
            // The rank advances even if the entry is skipped below, so an unbound transform uses
            // up its slot and later entries of its type keep theirs.
            const uint32_t slot = rank[ValueTypeIndex(type)]++;
            auto* transform = static_cast<Transform*>(constant.transformBindings[i].targetObject);
            uint32_t count = 0;
            float4* slots = TransformSlots(defaults, type, count);
            if (transform == nullptr || slot >= count)
                continue;
            float v[4];
            CurrentLocalValue(*transform, type, v);
            slots[slot] = float4(v[0], v[1], v[2], v[3]);
        }
    }
    else if (binding.m_Avatar != nullptr && !binding.m_Avatar->m_AvatarSkeleton.IsNull() &&
             !binding.m_Avatar->m_AvatarSkeletonPose.IsNull())
        cobrel::animation::ValueFromSkeletonPose(*binding.m_Avatar->m_AvatarSkeleton,
                                                 *binding.m_Avatar->m_AvatarSkeletonPose, binding.m_SkeletonTQSMap,
                                                 binding.m_SkeletonTQSMapCount, defaults);

    // Property entries need no rank: entry i owns float slot i, and in the loop after this one int
    // slot i.
    for (uint32_t i = 0; i < constant.genericBindingsCount && i < defaults.m_FloatCount; ++i)
        if (constant.genericBindings[i].targetType != kUnbound)
            defaults.m_FloatValues[i] = GetBoundCurveFloatValue(constant.genericBindings[i]);
    for (uint32_t i = 0; i < constant.genericPPtrBindingsCount && i < defaults.m_IntCount; ++i)
        if (constant.genericPPtrBindings[i].targetType != kUnbound)
            defaults.m_IntValues[i] = GetBoundCurveIntValue(constant.genericPPtrBindings[i]);

    const cobrel::animation::ControllerConstant* controller = binding.m_Controller;
    const cobrel::animation::AnimationSet* set = binding.m_AnimationSet;
    // This copy comes last, so a default that the controller supplies through the parameter map
    // replaces what was read from the scene for the same slot.
    if (controller != nullptr && set != nullptr && set->m_ParameterMap != nullptr && !controller->m_Values.IsNull() &&
        !controller->m_DefaultValues.IsNull())
        cobrel::ValueArrayReverseCopy(*controller->m_Values, *controller->m_DefaultValues,
                                      *binding.m_DynamicValuesConstant, defaults, set->m_ParameterMap);
}

// Shared by the hierarchy and the flattened variant. It returns either a complete set of bindings
// or null, and on null everything allocated on the way has been given back.
AnimatorGenericBindingConstant* CreateBindings(const AnimationSetBindings& bindings, Transform& avatarRoot,
                                               const AvatarConstant* avatar,
                                               const cobrel::animation::ControllerConstant* controller,
                                               bool allowConstantOptimization, bool hasHierarchy,
                                               cobrel::memory::Allocator& alloc)
{
    std::vector<BoundTransform> transforms;
    BuildBoundTransforms(avatarRoot, avatar, !hasHierarchy, transforms);

    const uint32_t setTransforms = bindings.transformBindingsCount;
    // Constant bindings sit behind the non-constant ones, and only a tail of the list is ever
    // dropped. That makes kept both a count and the end of the range that is bound.
    uint32_t kept = setTransforms;
    if (allowConstantOptimization)
        kept = CalculateTransformBindingSizeBasedOnConstantOptimization(bindings, transforms, avatar, hasHierarchy);
    // Without a hierarchy transform curves drive the skeleton pose through the skeleton map, so no
    // transform entries are needed.
    const uint32_t boundTransforms = hasHierarchy ? kept : 0;

    auto* constant = alloc.Construct<AnimatorGenericBindingConstant>(alignof(AnimatorGenericBindingConstant));
    if (constant == nullptr)
        return nullptr;
    // True only if optimization was allowed and dropped every constant binding, which leaves just
    // the non-constant ones.
    constant->allConstantsMatched = allowConstantOptimization && kept == bindings.transformBindingsNonConstantCount;
    constant->transformBindings = alloc.ConstructArray<BoundCurve>(boundTransforms, alignof(BoundCurve));
    constant->genericBindings = alloc.ConstructArray<BoundCurve>(bindings.genericBindingsCount, alignof(BoundCurve));
    constant->genericPPtrBindings =
        alloc.ConstructArray<BoundCurve>(bindings.genericPPtrBindingsCount, alignof(BoundCurve));
    // A failed array gets a count of 0, which keeps the loops in DestroyAnimatorGenericBindings
    // off a null pointer. The comparison further down then notices the failure, while an array
    // that was meant to be empty compares 0 with 0 and passes.
    constant->transformBindingsCount = constant->transformBindings != nullptr ? boundTransforms : 0;
    constant->genericBindingsCount = constant->genericBindings != nullptr ? bindings.genericBindingsCount : 0;
    constant->genericPPtrBindingsCount =
        constant->genericPPtrBindings != nullptr ? bindings.genericPPtrBindingsCount : 0;

    const uint32_t setValueCount = bindings.animationSet != nullptr && bindings.animationSet->m_ValuesConstant != nullptr
                                       ? bindings.animationSet->m_ValuesConstant->m_Count
                                       : 0;
    // Each dropped binding takes one value with it: with 10 values in the set and 6 transform
    // bindings of which 4 are kept, 8 values remain. The test in the call keeps the unsigned
    // subtraction from wrapping.
    const uint32_t dropped = setTransforms - kept;
    constant->controllerBindingConstant = cobrel::animation::CreateControllerBindingConstant(
        controller, avatar, bindings.animationSet, setValueCount > dropped ? setValueCount - dropped : 0, alloc);

    if (constant->transformBindingsCount != boundTransforms ||
        constant->genericBindingsCount != bindings.genericBindingsCount ||
        constant->genericPPtrBindingsCount != bindings.genericPPtrBindingsCount ||
        constant->controllerBindingConstant == nullptr)
    {
        // No entry has a target yet at this point, so there are no callbacks to remove and the
        // call only returns memory.
        DestroyAnimatorGenericBindings(constant, alloc);
        return nullptr;
    }

    // Transforms, with the skeleton map of the nodes they stand for.
    cobrel::animation::ControllerBindingConstant& binding = *constant->controllerBindingConstant;
    // Counts the slots used so far per type. Bindings for position A, rotation A and position B
    // get position slot 0, rotation slot 0 and position slot 1.
    uint32_t rank[3] = {};
    for (uint32_t i = 0; i < kept; ++i)
    {
        const TransformBinding& setBinding = bindings.transformBindings[i];
        const int32_t typeIndex = ValueTypeIndex(setBinding.bindType);
        const int32_t slot = int32_t(rank[typeIndex]++);
        const BoundTransform* found = FindByPath(transforms, setBinding.path);
        int32_t node = found != nullptr ? found->skeletonIndex : -1;
        if (!hasHierarchy)
        {
            const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar);
            // In a flattened rig the bone usually has no transform of its own, so the curve's path
            // is looked up in the skeleton itself.
            node = skeleton != nullptr ? cobrel::skeleton::SkeletonFindNode(*skeleton, setBinding.path) : -1;
        }
        if (hasHierarchy)
        {
            BoundCurve& curve = constant->transformBindings[i];
            // The type is stored even if no transform was found. The writer counts slots by type,
            // and a gap here would shift every later entry of that type by one.
            curve.targetType = int32_t(setBinding.bindType);
            if (found != nullptr)
            {
                curve.targetObject = found->transform;
                // Position and rotation are flagged together for any bound transform curve, while
                // scale is flagged only for a scale curve.
                constant->transformChangedMask |= kPositionChanged | kRotationChanged;
                if (setBinding.bindType == kBindTransformScale)
                    constant->transformChangedMask |= kScaleChanged;
                // A single RectTransform is enough to switch all transform writes of this table to
                // the comparing setters.
                if (found->transform->GetClassID() == ClassID_RectTransform)
                    constant->hasRectTransform = true;
                // The root's slots are remembered separately, so the root can be skipped in the
                // general pass and written by SetGenericRootTransformPropertyValues.
                if (found->transform == &avatarRoot)
                {
                    int32_t* roots[] = {&constant->rootPositionIndex, &constant->rootRotationIndex,
                                        &constant->rootScaleIndex};
                    *roots[typeIndex] = slot;
                }
            }
        }
        // With a hierarchy the node also needs a transform that was found; without one the node
        // alone is enough. Entries of the skeleton map not reached here keep their initial index.
        if ((hasHierarchy ? found != nullptr : true) && node >= 0 && uint32_t(node) < binding.m_SkeletonTQSMapCount)
        {
            cobrel::animation::SkeletonTQSMap& map = binding.m_SkeletonTQSMap[node];
            int32_t* entries[] = {&map.m_TIndex, &map.m_QIndex, &map.m_SIndex};
            *entries[typeIndex] = slot;
        }
    }

    // Without a cache both loops are skipped and the property entries stay unbound.
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    for (uint32_t i = 0; cache != nullptr && i < constant->genericBindingsCount; ++i)
    {
        const GenericBinding& setBinding = bindings.genericBindings[i];
        const BoundTransform* found = hasHierarchy ? FindByPath(transforms, setBinding.path)
                                                   : FindByNode(transforms, avatar, setBinding.path);
        // A binding the cache turns down is reset as a whole, so nothing written to the entry
        // during the attempt remains.
        if (found != nullptr && cache->BindGeneric(setBinding, *found->transform, constant->genericBindings[i]) ==
                                    kBindingNone)
            constant->genericBindings[i] = BoundCurve();
    }
    for (uint32_t i = 0; cache != nullptr && i < constant->genericPPtrBindingsCount; ++i)
    {
        const GenericBinding& setBinding = bindings.genericPPtrBindings[i];
        const BoundTransform* found = hasHierarchy ? FindByPath(transforms, setBinding.path)
                                                   : FindByNode(transforms, avatar, setBinding.path);
        if (found != nullptr &&
            cache->BindPPtrGeneric(setBinding, *found->transform, constant->genericPPtrBindings[i]) == kBindingNone)
            constant->genericPPtrBindings[i] = BoundCurve();
    }

    // An object with several entries gets the callback once, thanks to HasEvent. The callback
    // receives the address of the constant, so it has to be removed before the constant is freed.
    ForEachBoundObject(*constant, [constant](Object& object) {
        if (!object.HasEvent(&GenericBindingCallback, constant))
            object.AddEvent(&GenericBindingCallback, constant);
    });
    // The defaults are read through the bound entries, so this has to wait until all of them are
    // resolved.
    InitializeDefaultValues(*constant, bindings, hasHierarchy);
    return constant;
}

// Runs of changed bindings on one object end in one notification.
template <class Write>
void WriteBindings(const BoundCurve* curves, uint32_t count, bool flagRectTransforms, Write&& write)
{
    // Holds the last object that changed and has not yet been notified. If the changed entries
    // belong to A, A, B and A, the notifications go to A, B and A: only neighbouring entries are
    // merged.
    Object* pending = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundCurve& curve = curves[i];
        // The target is tested first, so write sees bound entries only. If write returns false,
        // the entry counts as unchanged and causes no notification.
        if (curve.targetType == kUnbound || curve.targetObject == nullptr || !write(i, curve))
            continue;
        // Float properties are not written through WriteTransform, so a change to a RectTransform
        // is marked as pending here.
        if (flagRectTransforms && IsRectTransform(*curve.targetObject))
            static_cast<Transform*>(curve.targetObject)->AddPendingChange(kPositionChanged);
        if (curve.targetObject != pending)
        {
            if (pending != nullptr)
                BoundCurveValueAwakeGeneric(*pending);
            pending = curve.targetObject;
        }
    }
    // The loop notifies an object only when the next one changes, so the last object is still
    // waiting here.
    if (pending != nullptr)
        BoundCurveValueAwakeGeneric(*pending);
}

// Entries are set to null instead of being removed, because the index into skeletonBindings is the
// node number. The code that writes poses skips null entries.
void InvalidateAvatarBindingObject(AvatarBindingConstant& constant, const Object* destroyed)
{
    for (uint32_t i = 0; i < constant.skeletonBindingsCount; ++i)
        if (constant.skeletonBindings[i] == destroyed)
            constant.skeletonBindings[i] = nullptr;
    for (uint32_t i = 0; i < constant.exposedTransformCount; ++i)
        if (constant.exposedTransforms[i].transform == destroyed)
            constant.exposedTransforms[i].transform = nullptr;
}

void AvatarBindingCallback(void* userData, Object* sender, int32_t eventKind)
{
    if (eventKind == kWillDestroyEvent)
        InvalidateAvatarBindingObject(*static_cast<AvatarBindingConstant*>(userData), sender);
}

template <class Callback>
void ForEachAvatarBound(const AvatarBindingConstant& constant, Callback&& callback)
{
    for (uint32_t i = 0; i < constant.skeletonBindingsCount; ++i)
        if (constant.skeletonBindings[i] != nullptr)
            callback(*constant.skeletonBindings[i]);
    for (uint32_t i = 0; i < constant.exposedTransformCount; ++i)
        if (constant.exposedTransforms[i].transform != nullptr)
            callback(*constant.exposedTransforms[i].transform);
}

// Has to run after the tables are filled, since only transforms already entered there are given
// the callback.
void RegisterAvatarCallbacks(AvatarBindingConstant& constant)
{
    ForEachAvatarBound(constant, [&constant](Transform& transform) {
        if (!transform.HasEvent(&AvatarBindingCallback, &constant))
            transform.AddEvent(&AvatarBindingCallback, &constant);
    });
}
}  // namespace

// The hash starts without the root's name, so paths are relative to the root and the root itself
// is the first entry. Earlier contents of out are discarded.
void BuildBoundTransforms(Transform& root, const AvatarConstant* avatar, bool byNameTable,
                          std::vector<BoundTransform>& out)
{
    out.clear();
    AddBoundTransforms(root, BeginHash(), avatar, byNameTable, out);
}

// Returns how many bindings must stay, counted from the front. Suppose 5 bindings of which the
// first 2 are not constant: if binding 3 differs from the current value while 2 and 4 match, the
// result is 4. Binding 2 stays although it matches, because only the tail behind the last
// difference can go.
uint32_t CalculateTransformBindingSizeBasedOnConstantOptimization(const AnimationSetBindings& bindings,
                                                                  const std::vector<BoundTransform>& transforms,
                                                                  const AvatarConstant* avatar, bool hasHierarchy)
{
    uint32_t kept = bindings.transformBindingsNonConstantCount;
    const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar);
    const cobrel::skeleton::SkeletonPose* pose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    // Offset of the next binding's floats in constantCurveValues. It moves on before any continue
    // below, so a skipped binding does not shift the values of later ones: after bindings of 3 and
    // 4 floats the third starts at 7.
    uint32_t value = 0;
    for (uint32_t i = bindings.transformBindingsNonConstantCount; i < bindings.transformBindingsCount; ++i)
    {
        const TransformBinding& binding = bindings.transformBindings[i];
        const uint32_t components = GetCurveCountForBindingType(binding.bindType);
        // Stops before reading a binding whose floats would reach past the end of the array.
        if (value + components > bindings.constantCurveValueCount)
            break;
        const float* constants = bindings.constantCurveValues + value;
        value += components;
        float current[4];
        if (hasHierarchy)
        {
            const BoundTransform* found = FindByPath(transforms, binding.path);
            // A path without a transform gives no reason to keep the binding, since there is
            // nothing to write to. It still stays if a later binding differs.
            if (found == nullptr)
                continue;
            CurrentLocalValue(*found->transform, binding.bindType, current);
        }
        else
        {
            const int32_t node = skeleton != nullptr ? cobrel::skeleton::SkeletonFindNode(*skeleton, binding.path) : -1;
            // Without a hierarchy the comparison is made with the avatar's stored pose; a node
            // outside that pose is passed over in the same way.
            if (node < 0 || pose == nullptr || uint32_t(node) >= pose->m_Count)
                continue;
            PoseValue(pose->m_X[node], binding.bindType, current);
        }
        for (uint32_t c = 0; c < components; ++c)
        {
            // A NaN never matches, so it is kept.
            if (!(std::fabs(constants[c] - current[c]) <= kConstantTolerance))
            {
                // A later difference overwrites this value, so the loop ends with the position
                // just behind the last one. One differing component is enough.
                kept = i + 1;
                break;
            }
        }
    }
    return kept;
}

// For rigs whose bones exist as transforms: curves are matched by path, and transform values are
// written straight to the scene.
AnimatorGenericBindingConstant* CreateAnimatorGenericBindings(const AnimationSetBindings& bindings,
                                                              Transform& avatarRoot, const AvatarConstant* avatar,
                                                              const cobrel::animation::ControllerConstant* controller,
                                                              bool allowConstantOptimization,
                                                              cobrel::memory::Allocator& alloc)
{
    return CreateBindings(bindings, avatarRoot, avatar, controller, allowConstantOptimization, true, alloc);
}

// For flattened rigs: transform curves reach skeleton nodes only, and property curves find their
// object through the transform exposed for the node.
AnimatorGenericBindingConstant* CreateAnimatorGenericBindingsOpt(
    const AnimationSetBindings& bindings, Transform& avatarRoot, const AvatarConstant* avatar,
    const cobrel::animation::ControllerConstant* controller, bool allowConstantOptimization,
    cobrel::memory::Allocator& alloc)
{
    return CreateBindings(bindings, avatarRoot, avatar, controller, allowConstantOptimization, false, alloc);
}

// Accepts null. The callbacks are removed first, because the objects are found through the arrays
// that are freed afterwards; a callback left behind would later write into freed memory.
void DestroyAnimatorGenericBindings(AnimatorGenericBindingConstant* constant, cobrel::memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    ForEachBoundObject(*constant,
                       [constant](Object& object) { object.RemoveEvent(&GenericBindingCallback, constant); });
    cobrel::animation::DestroyControllerBindingConstant(constant->controllerBindingConstant, alloc);
    if (constant->transformBindings != nullptr)
        alloc.Deallocate(constant->transformBindings);
    if (constant->genericBindings != nullptr)
        alloc.Deallocate(constant->genericBindings);
    if (constant->genericPPtrBindings != nullptr)
        alloc.Deallocate(constant->genericPPtrBindings);
    alloc.Deallocate(constant);
}

void SetGenericFloatPropertyValues(const AnimatorGenericBindingConstant& constant, const cobrel::ValueArray& values)
{
    // Entry i reads float slot i, and the smaller of the two counts keeps the index inside both
    // arrays.
    const uint32_t count = std::min(constant.genericBindingsCount, values.m_FloatCount);
    const float* floats = values.m_FloatValues.Get();
    WriteBindings(constant.genericBindings, count, true,
                  [floats](uint32_t i, const BoundCurve& curve) { return SetBoundCurveFloatValue(curve, floats[i]); });
}

// Object references take their values from the int slots. Unlike the float pass, this one does not
// mark RectTransforms as changed.
void SetGenericPPtrPropertyValues(const AnimatorGenericBindingConstant& constant, const cobrel::ValueArray& values)
{
    const uint32_t count = std::min(constant.genericPPtrBindingsCount, values.m_IntCount);
    const int32_t* ints = values.m_IntValues.Get();
    WriteBindings(constant.genericPPtrBindings, count, false,
                  [ints](uint32_t i, const BoundCurve& curve) { return SetBoundCurveIntValue(curve, ints[i]); });
}

// Writes without notification, so the changes still have to be announced afterwards. The transform
// passed as skip, such as a root that is handled separately, is left untouched, but its entries
// are counted like the others.
void SetGenericTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                       const cobrel::ValueArray& values, const Transform* skip)
{
    // Slot arrays by kind, found once for the whole run.
    const float4* slots[3] = {values.m_PositionValues.Get(), values.m_QuaternionValues.Get(),
                              values.m_ScaleValues.Get()};
    const uint32_t counts[3] = {values.m_PositionCount, values.m_QuaternionCount, values.m_ScaleCount};
    const bool rectAware = constant.hasRectTransform;
    uint32_t rank[3] = {};
    for (uint32_t i = 0; i < constant.transformBindingsCount; ++i)
    {
        const BoundCurve& curve = constant.transformBindings[i];
        // The subtraction is unsigned, so a type below position wraps to a very large number and
        // one comparison rejects both ends of the range.
        const uint32_t kind = uint32_t(curve.targetType) - kBindTransformPosition;
        if (kind > 2)
            continue;
        // The slot is taken before the checks that follow. With positions for A, B and C and B
        // destroyed, C still reads slot 2.
        const uint32_t slot = rank[kind]++;
        if (curve.targetObject == nullptr || curve.targetObject == skip || slot >= counts[kind])
            continue;
        WriteTransform(*static_cast<Transform*>(curve.targetObject), kind + kBindTransformPosition, slots[kind][slot],
                       rectAware);
    }
}

// With position and rotation skipped, only a bound scale gives the root something to write.
bool HasGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                           bool skipPositionAndRotation)
{
    if (constant.rootScaleIndex != -1)
        return true;
    return !skipPositionAndRotation && (constant.rootPositionIndex != -1 || constant.rootRotationIndex != -1);
}

void SetGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                           const cobrel::ValueArray& values, Transform& root,
                                           bool skipPositionAndRotation)
{
    // A skipped type gets -1, the same value as a type without a root curve, so the loop needs no
    // case of its own for it.
    const int32_t indices[] = {skipPositionAndRotation ? -1 : constant.rootPositionIndex,
                               skipPositionAndRotation ? -1 : constant.rootRotationIndex, constant.rootScaleIndex};
    for (uint32_t type = kBindTransformPosition; type <= kBindTransformScale; ++type)
    {
        const int32_t slot = indices[ValueTypeIndex(type)];
        uint32_t count = 0;
        const float4* slots = TransformSlots(values, type, count);
        if (slot >= 0 && uint32_t(slot) < count)
            WriteTransform(root, type, slots[slot], constant.hasRectTransform);
    }
    // The writes above are silent, so the change is announced here, even if no slot applied.
    root.SendTransformChangedToModifiedTransforms();
}

// Builds a table indexed by skeleton node, in which only human bones and the nodes above the first
// of them receive a transform. An avatar without a skeleton yields a valid constant with an empty
// table.
AvatarBindingConstant* CreateAvatarBindingConstant(Transform& avatarRoot, const AvatarConstant* avatar,
                                                   cobrel::memory::Allocator& alloc)
{
    auto* constant = alloc.Construct<AvatarBindingConstant>(alignof(AvatarBindingConstant));
    if (constant == nullptr)
        return nullptr;
    const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar);
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
    if (nodes != 0)
    {
        constant->skeletonBindings = alloc.ConstructArray<Transform*>(nodes, alignof(Transform*));
        if (constant->skeletonBindings == nullptr)
        {
            alloc.Deallocate(constant);
            return nullptr;
        }
        // A null entry means that the node has no matching transform or does not belong to the
        // marked bones.
        constant->skeletonBindingsCount = nodes;
        std::vector<BoundTransform> transforms;
        BuildBoundTransforms(avatarRoot, avatar, false, transforms);
        // The human bones and everything above the first of them.
        std::vector<bool> marked(nodes, false);
        const int32_t* humanNodes = avatar->m_HumanSkeletonIndexArray.Get();
        const uint32_t humanCount = humanNodes != nullptr ? avatar->m_HumanSkeletonIndexCount : 0;
        if (humanCount != 0)
        {
            // Climbs from the first human bone to the root: with the parents -1, 0, 1 and 2, a
            // start at node 3 marks 3, 2, 1 and 0. The guard ends the walk after as many steps as
            // there are nodes, even if the parents form a loop.
            uint32_t guard = 0;
            for (int32_t n = humanNodes[0]; n >= 0 && uint32_t(n) < nodes && guard++ < nodes;
                 n = skeleton->m_Node[n].m_ParentId)
                marked[n] = true;
        }
        // The human map may hold -1 for a bone without a node, so its indices are checked before
        // use.
        for (uint32_t h = 0; h < humanCount; ++h)
            if (humanNodes[h] >= 0 && uint32_t(humanNodes[h]) < nodes)
                marked[humanNodes[h]] = true;
        for (const BoundTransform& bound : transforms)
        {
            // If several transforms resolve to the same node, the first in hierarchy order keeps
            // it.
            if (bound.skeletonIndex < 0 || !marked[bound.skeletonIndex] ||
                constant->skeletonBindings[bound.skeletonIndex] != nullptr)
                continue;
            constant->skeletonBindings[bound.skeletonIndex] = bound.transform;
            // Set only once a bone is really bound. Scale is absent because
            // SetHumanTransformPropertyValues writes only position and rotation.
            constant->transformChangedMask = kPositionChanged | kRotationChanged;
        }
    }
    if (const Ludra::GameObject* gameObject = avatarRoot.GetGameObjectPtr())
        constant->rootGameObjectInstanceID = gameObject->GetInstanceID();
    RegisterAvatarCallbacks(*constant);
    return constant;
}

// Collects the transforms that stand in for nodes of a flattened skeleton. The node lookup goes
// through the avatar's name table instead of the skeleton's own identifiers.
AvatarBindingConstant* CreateAvatarBindingConstantOpt(Transform& avatarRoot, const AvatarConstant* avatar,
                                                      cobrel::memory::Allocator& alloc)
{
    auto* constant = alloc.Construct<AvatarBindingConstant>(alignof(AvatarBindingConstant));
    if (constant == nullptr)
        return nullptr;
    std::vector<BoundTransform> transforms;
    BuildBoundTransforms(avatarRoot, avatar, true, transforms);
    std::vector<ExposedTransform> exposed;
    const cobrel::skeleton::Skeleton* skeleton = SkeletonOf(avatar);
    for (const BoundTransform& bound : transforms)
    {
        // Only direct children of the root can be exposed; anything deeper moves along with its
        // parent.
        if (bound.transform->GetParent() != &avatarRoot)
            continue;
        // Both indices start out alike. The first says which node the transform stands for, the
        // second which pose entry it follows, and only the second can be changed below.
        ExposedTransform record{bound.transform, bound.skeletonIndex, bound.skeletonIndex};
        // A skinned mesh follows the node its mesh names as its root bone.
        const auto* skin = bound.transform->QueryComponent<SkinnedMeshRenderer>();
        const Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
        {
            const int32_t node = cobrel::skeleton::SkeletonFindNode(*skeleton, mesh->GetRootBoneNameHash());
            // If the root bone is not in the skeleton, the transform goes on following its own
            // node.
            if (node != -1)
                record.poseIndex = node;
        }
        // A child that has neither a node nor a root bone has no pose to follow. A skinned mesh
        // whose own name is unknown is still exposed if its root bone was found.
        if (record.poseIndex != -1)
            exposed.push_back(record);
    }
    if (!exposed.empty())
    {
        constant->exposedTransforms = alloc.ConstructArray<ExposedTransform>(exposed.size(), alignof(ExposedTransform));
        if (constant->exposedTransforms == nullptr)
        {
            alloc.Deallocate(constant);
            return nullptr;
        }
        constant->exposedTransformCount = uint32_t(exposed.size());
        std::copy(exposed.begin(), exposed.end(), constant->exposedTransforms);
    }
    RegisterAvatarCallbacks(*constant);
    return constant;
}

// Accepts null and, as with the generic bindings, removes the callbacks while the tables that list
// the transforms still exist.
void DestroyAvatarBindingConstant(AvatarBindingConstant* constant, cobrel::memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    ForEachAvatarBound(*constant,
                       [constant](Transform& transform) { transform.RemoveEvent(&AvatarBindingCallback, constant); });
    if (constant->skeletonBindings != nullptr)
        alloc.Deallocate(constant->skeletonBindings);
    if (constant->exposedTransforms != nullptr)
        alloc.Deallocate(constant->exposedTransforms);
    alloc.Deallocate(constant);
}

// Writes the local position and rotation of the bound bones and leaves their scale alone. No
// notification is sent from here.
void SetHumanTransformPropertyValues(const AvatarBindingConstant& constant,
                                     const cobrel::skeleton::SkeletonPose& localPose)
{
    const uint32_t count = std::min(constant.skeletonBindingsCount, localPose.m_Count);
    // Starts at 1, so the skeleton's first node is not written.
    for (uint32_t i = 1; i < count; ++i)
    {
        Transform* transform = constant.skeletonBindings[i];
        if (transform == nullptr)
            continue;
        const math::xform& x = localPose.m_X[i];
        transform->SetLocalPositionWithoutNotification(Vector3f(x.t.x, x.t.y, x.t.z));
        transform->SetLocalRotationWithoutNotification(NormalizeSafe(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w)));
    }
}

// Takes a global pose because the nodes between the root and an exposed transform have no
// transforms that could add their share. Destroyed transforms and indices outside the pose are
// skipped.
void SetFlattenedSkeletonTransformsMainThread(const AvatarBindingConstant& constant,
                                              const cobrel::skeleton::SkeletonPose& globalPose)
{
    for (uint32_t i = 0; i < constant.exposedTransformCount; ++i)
    {
        const ExposedTransform& exposed = constant.exposedTransforms[i];
        if (exposed.transform == nullptr || exposed.poseIndex < 0 || uint32_t(exposed.poseIndex) >= globalPose.m_Count)
            continue;
        const math::xform& x = globalPose.m_X[exposed.poseIndex];
        exposed.transform->SetPositionAndRotationSafe(Vector3f(x.t.x, x.t.y, x.t.z),
                                                      Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
    }
}

// Meant to follow the silent setters: it announces the changes they collected, starting from the
// root.
void SetTransformPropertyApplyMainThread(Transform& root)
{
    root.SendTransformChangedToModifiedTransforms();
}
}  // namespace Animation
}  // namespace LudraEngine
