/*
 * Turns a controller and its clips into one shared table of values. The clips' bindings are first
 * merged into a sorted map that marks each distinct target as constant or animated. The map's
 * order then gives out slots by value type, and the later steps (curve maps, value layout, layer
 * masks, parameter links) all rely on that same numbering. GenericBindingLess decides both which
 * bindings are one target and how the slots are ordered. The result points into the clips' own
 * data, so it must be rebuilt when a clip changes.
 */
#include "Runtime/Animation/AnimationSetBinding.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/Keywords.h"

namespace LudraEngine
{
namespace Animation
{
namespace
{
constexpr uint16_t kClassTransform = 4;
static_assert(sizeof(PPtr<Object>) == sizeof(int32_t), "a clip's reference table reads as instance identifiers");

// An entry goes from new to constant to animated, or straight to animated, and never back: one
// clip that samples the target or holds another value settles it for the whole set.
enum BindingState : uint8_t
{
    kStateNew = 0,
    kStateConstant = 2,
    kStateAnimated = 3
};

// What the merge knows of one target. The slot stays -1 and the type none for a target that gets
// no place in the layout.
struct BoundIndex
{
    uint32_t valueType = cobrel::kValueNone;
    int32_t slot = -1;
    uint32_t curveCount = 1;
    uint8_t state = kStateNew;
    float constants[4] = {};
};

// Bindings that are neither less nor greater share one map entry. For two transforms just the
// attribute and path are compared, so their other fields do not make separate targets.
struct BindingLess
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return GenericBindingLess(a, b); }
};
using BindingMap = std::map<GenericBinding, BoundIndex, BindingLess>;

uint32_t CurveCount(const GenericBinding& binding)
{
    return binding.classID == kClassTransform ? GetCurveCountForBindingType(binding.attribute) : 1;
}

// Gives null for an empty source as well as for a failed allocation.
template <class T>
T* CopyArray(const std::vector<T>& source, cobrel::memory::Allocator& alloc)
{
    if (source.empty())
        return nullptr;
    T* copy = alloc.ConstructArray<T>(source.size(), alignof(T) < 4 ? 4 : alignof(T));
    if (copy != nullptr)
        std::copy(source.begin(), source.end(), copy);
    return copy;
}

// One entry per slot, each starting at -1, which means that no curve of this clip feeds the slot.
int16_t* MakeCurveMap(uint32_t slots, cobrel::memory::Allocator& alloc)
{
    if (slots == 0)
        return nullptr;
    int16_t* map = static_cast<int16_t*>(alloc.Allocate(slots * sizeof(int16_t), 2));
    if (map != nullptr)
        std::fill(map, map + slots, int16_t(-1));
    return map;
}

// The index counts within the value's own type, so each type has its own array of flags. Null for
// a type that has none.
uint8_t* MaskFlag(cobrel::ValueArrayMask& mask, const cobrel::ValueConstant& value)
{
    switch (value.m_Type)
    {
        case cobrel::kValueFloat: return mask.m_FloatValues.Get() + value.m_Index;
        case cobrel::kValueInt: return mask.m_IntValues.Get() + value.m_Index;
        case cobrel::kValuePosition: return mask.m_PositionValues.Get() + value.m_Index;
        case cobrel::kValueQuaternion: return mask.m_QuaternionValues.Get() + value.m_Index;
        case cobrel::kValueScale: return mask.m_ScaleValues.Get() + value.m_Index;
        default: return nullptr;
    }
}
}  // namespace

// A type outside 1 to 3 counts as a single curve.
uint32_t GetCurveCountForBindingType(uint32_t bindType)
{
    return bindType == kBindTransformRotation ? 4 : (bindType == kBindTransformPosition || bindType == kBindTransformScale ? 3 : 1);
}

bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b)
{
    const bool aTransform = a.classID == kClassTransform;
    const bool bTransform = b.classID == kClassTransform;
    // For transforms the attribute outweighs the path: a position on path 9 comes before a
    // rotation on path 2.
    if (aTransform && bTransform)
        return a.attribute != b.attribute ? a.attribute < b.attribute : a.path < b.path;
    // Class -1 puts transforms ahead of the rest, even of class 1, although their own identifier
    // is 4.
    const int32_t aClass = aTransform ? -1 : int32_t(a.classID);
    const int32_t bClass = bTransform ? -1 : int32_t(b.classID);
    if (aClass != bClass)
        return aClass < bClass;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.scriptInstanceID != b.scriptInstanceID)
        return a.scriptInstanceID < b.scriptInstanceID;
    return a.attribute < b.attribute;
}

AnimationSetBindings* CreateAnimationSetBindings(const cobrel::animation::ControllerConstant* controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 cobrel::memory::Allocator& alloc)
{
    if (controller == nullptr)
        return nullptr;
    const uint32_t clipCount = uint32_t(clips.size());
    std::vector<AnimationClip*> assets(clipCount, nullptr);
    std::vector<const cobrel::animation::ClipMuscleConstant*> muscles(clipCount, nullptr);
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        // A missing clip, or one without runtime data, keeps its index with an empty record, so
        // the clips after it are not renumbered.
        assets[i] = clips[i];
        muscles[i] = assets[i] != nullptr ? assets[i]->GetRuntimeAsset() : nullptr;
        if (muscles[i] == nullptr)
            continue;
        // The curve maps hold 16-bit curve indices.
        uint32_t curves = 0;
        for (const GenericBinding& binding : assets[i]->GetBindingConstant().genericBindings)
            curves += CurveCount(binding);
        // Both the bindings' total and the clip data's own count must fit; the highest curve index
        // is then 32766, which an int16_t holds. One clip over the limit refuses the whole set.
        // Nothing has been taken from the allocator yet, so there is nothing to free.
        if (curves > kMaxSetClipCurves || cobrel::animation::ClipCurveCount(*muscles[i]->m_Clip) > kMaxSetClipCurves)
        {
            ErrorStringObject(std::string("Animation Clip ") + assets[i]->GetName() + " has more than " +
                                  std::to_string(kMaxSetClipCurves) + " curves; its controller plays nothing",
                              assets[i]->GetInstanceID());
            return nullptr;
        }
    }

    cobrel::animation::AnimationSet* set = cobrel::animation::CreateAnimationSet(controller, clipCount, alloc);
    if (set == nullptr)
        return nullptr;
    set->m_BindingIndex1 = int32_t(sizeof(int32_t));

    // Unify the clips' bindings, finding which curves every clip holds at
    // one value.
    BindingMap unified;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        cobrel::animation::AnimationSetClip& record = set->m_Clips[i];
        record.m_ClipIndex = int32_t(i);
        const cobrel::animation::ClipMuscleConstant* muscle = muscles[i];
        if (muscle == nullptr)
            continue;
        record.m_Clip = muscle;
        if (cobrel::animation::HasMotionCurves(*muscle))
            set->m_HasMotionCurves = true;
        // This table and the muscle data above stay the clip's: the record just points at them,
        // and they must outlive the set.
        const std::vector<PPtr<Object>>& references = assets[i]->GetBindingConstant().pptrCurveMapping;
        record.m_Bindings.m_PPtrCurveMapping =
            references.empty() ? nullptr : reinterpret_cast<const int32_t*>(references.data());

        const cobrel::animation::Clip& clip = *muscle->m_Clip;
        // Curves are numbered through the streamed part, then the dense part, then the constants,
        // so the first constant has the number held here.
        const uint32_t sampled = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
        const float* constants = clip.m_ConstantClip.data.Get();
        // The number of the current binding's first curve. Bindings do not store it; it comes from
        // adding up the curve counts in list order.
        uint32_t k = 0;
        for (const GenericBinding& binding : assets[i]->GetBindingConstant().genericBindings)
        {
            const uint32_t count = CurveCount(binding);
            BoundIndex& entry = unified[binding];
            // A transform whose curves lie past the constant part (damaged
            // data) counts as animated rather than reading beyond it.
            const bool inConstants = k >= sampled && k - sampled + count <= clip.m_ConstantClip.curveCount;
            // With 3 sampled curves and 3 constants, a position at k = 3 fits (3 - 3 + 3 <= 3),
            // while a rotation there would need a fourth constant and so counts as animated. The
            // test k >= sampled comes first because the unsigned subtraction would wrap. Bindings
            // that are not transforms count as animated even when their curve is a constant.
            if (binding.classID != kClassTransform || !inConstants)
                entry.state = kStateAnimated;
            else if (entry.state == kStateNew)
            {
                // The first clip that has the target sets the value to compare with. A clip that
                // lacks the target does not make it animated.
                entry.state = kStateConstant;
                // Later clips are compared with this copy byte by byte, so 0.0 and -0.0 count as
                // different values.
                std::memcpy(entry.constants, constants + (k - sampled), count * sizeof(float));
            }
            else if (entry.state == kStateConstant &&
                     std::memcmp(entry.constants, constants + (k - sampled), count * sizeof(float)) != 0)
                entry.state = kStateAnimated;
            k += count;
        }
    }

    // Animated before constant, each in map order; slots by value type.
    std::vector<BindingMap::value_type*> order;
    for (uint8_t state : {uint8_t(kStateAnimated), uint8_t(kStateConstant)})
        for (BindingMap::value_type& entry : unified)
            if (entry.second.state == state)
                order.push_back(&entry);
    uint32_t slots[4] = {};  // position, rotation, scale, float
    uint32_t integerSlots = 0;
    std::vector<GenericBinding> floats;
    std::vector<GenericBinding> references;
    std::vector<TransformBinding> transforms;
    std::vector<float> constantValues;
    uint32_t animatedTransforms = 0;
    for (BindingMap::value_type* entry : order)
    {
        const GenericBinding& binding = entry->first;
        BoundIndex& index = entry->second;
        // Set before any check can skip the target: the curve maps must step over its curves even
        // when it gets no slot.
        index.curveCount = CurveCount(binding);
        if (binding.classID == kClassTransform)
        {
            const uint32_t kind = binding.attribute;
            // Another attribute has no value type here, and kind - 1 below would reach the float
            // counter or leave the array.
            if (kind < kBindTransformPosition || kind > kBindTransformScale)
                continue;
            index.valueType = kind == kBindTransformPosition ? cobrel::kValuePosition
                                                             : (kind == kBindTransformRotation ? cobrel::kValueQuaternion
                                                                                               : cobrel::kValueScale);
            // Slots count separately for each kind, animated targets first. Animated positions on
            // paths 5 and 9 and a constant one on path 2 get position slots 0, 1 and 2.
            index.slot = int32_t(slots[kind - 1]++);
            transforms.push_back({binding.path, kind});
            // Animated entries come first, so the last of them leaves the count of all animated
            // transforms here.
            if (index.state == kStateAnimated)
                animatedTransforms = uint32_t(transforms.size());
            else
                constantValues.insert(constantValues.end(), index.constants, index.constants + index.curveCount);
        }
        else if (binding.isPPtrCurve != 0)
        {
            index.valueType = cobrel::kValueInt;
            index.slot = int32_t(integerSlots++);
            references.push_back(binding);
        }
        else if (!IsMuscleBinding(binding))
        {
            // A muscle binding fails the test above and takes no slot, though its curve still
            // counts in the clip's numbering.
            index.valueType = cobrel::kValueFloat;
            index.slot = int32_t(slots[3]++);
            floats.push_back(binding);
        }
    }

    // Per clip: which curve feeds each slot.
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        if (muscles[i] == nullptr)
            continue;
        cobrel::animation::ClipBindings& maps = set->m_Clips[i].m_Bindings;
        maps.m_Bindings0 = MakeCurveMap(slots[0], alloc);
        maps.m_Bindings1 = MakeCurveMap(slots[1], alloc);
        maps.m_Bindings2 = MakeCurveMap(slots[2], alloc);
        maps.m_Bindings3 = MakeCurveMap(slots[3], alloc);
        maps.m_Bindings4 = MakeCurveMap(integerSlots, alloc);
        // The maps are stored as position, rotation, scale, float, integer; this list puts them in
        // the order float, integer, position, rotation, scale that the switch below uses.
        int16_t* byType[] = {maps.m_Bindings3, maps.m_Bindings4, maps.m_Bindings0, maps.m_Bindings1,
                             maps.m_Bindings2};
        uint32_t k = 0;
        uint32_t animatedEnd = 0;
        for (const GenericBinding& binding : assets[i]->GetBindingConstant().genericBindings)
        {
            // The merge has already added every key asked for here, so the lookup inserts nothing.
            const BoundIndex& index = unified[binding];
            int16_t* map = nullptr;
            switch (index.valueType)
            {
                case cobrel::kValueFloat: map = byType[0]; break;
                case cobrel::kValueInt: map = byType[1]; break;
                case cobrel::kValuePosition: map = byType[2]; break;
                case cobrel::kValueQuaternion: map = byType[3]; break;
                case cobrel::kValueScale: map = byType[4]; break;
                default: break;
            }
            // If a clip lists one target twice, the later curve wins.
            if (map != nullptr && index.slot >= 0)
                map[index.slot] = int16_t(k);
            k += index.curveCount;
            // One past the last curve of an animated target. Constant curves that lie before that
            // point fall within the count, those after it do not.
            if (index.state == kStateAnimated)
                animatedEnd = k;
        }
        int32_t highestChannel = -1;
        for (int32_t channel : muscles[i]->m_IndexArray)
            highestChannel = std::max(highestChannel, channel);
        // The muscle channels use the same curve numbers, so the count must reach past the highest
        // of them too: an animated end of 6 and a highest channel of 7 give 8. With no channel, -1
        // + 1 adds nothing.
        set->m_Clips[i].m_BoundValueCount = std::max(animatedEnd, uint32_t(highestChannel + 1));
    }

    // The set's layout: floats, integers, then the transforms.
    const uint32_t valueCount = uint32_t(floats.size() + references.size() + transforms.size());
    cobrel::ValueArrayConstant* layout = cobrel::CreateValueArrayConstant(cobrel::kValueFloat, valueCount, alloc);
    if (layout != nullptr)
    {
        // Each value holds its identifier, a zero, its type and its index within that type. The
        // identifier is the attribute for floats and references but the path for transforms, which
        // is what the layer masks match.
        cobrel::ValueConstant* values = layout->m_ValueArray.Get();
        uint32_t v = 0;
        for (uint32_t f = 0; f < floats.size(); ++f, ++v)
            values[v] = {floats[f].attribute, 0, cobrel::kValueFloat, f};
        for (uint32_t r = 0; r < references.size(); ++r, ++v)
            values[v] = {references[r].attribute, 0, cobrel::kValueInt, r};
        // Counting by kind in the order of the transforms repeats the slot numbers given out
        // above, so a value's index equals its slot. After two floats and one reference, the first
        // position is value 3 but has position index 0.
        uint32_t typeIndex[3] = {};
        for (const TransformBinding& transform : transforms)
        {
            const uint32_t type = transform.bindType == kBindTransformPosition
                                      ? cobrel::kValuePosition
                                      : (transform.bindType == kBindTransformRotation ? cobrel::kValueQuaternion
                                                                                      : cobrel::kValueScale);
            values[v++] = {transform.path, 0, type, typeIndex[transform.bindType - 1]++};
        }
    }
    set->m_ValuesConstant = layout;

    // Per layer, the values it writes: everything without a mask, else the
    // floats, the transforms its mask weighs in, and the root (identifier 0)
    // once the mask weighs in anything.
    for (uint32_t l = 0; layout != nullptr && l < set->m_LayerCount; ++l)
    {
        cobrel::ValueArrayMask* mask = cobrel::CreateValueArrayMask(*layout, alloc);
        set->m_LayerMasks[l] = mask;
        if (mask == nullptr)
            continue;
        const cobrel::skeleton::SkeletonMask* skeletonMask = controller->m_LayerArray[l]->m_SkeletonMask.Get();
        // A mask with no entries is treated like no mask.
        const uint32_t entries = skeletonMask != nullptr ? skeletonMask->m_Count : 0;
        for (uint32_t v = 0; v < layout->m_Count; ++v)
        {
            const cobrel::ValueConstant& value = layout->m_ValueArray[v];
            bool on = entries == 0 || value.m_Type == cobrel::kValueFloat;
            for (uint32_t e = 0; !on && e < entries; ++e)
            {
                const cobrel::skeleton::SkeletonMaskElement& element = skeletonMask->m_Data[e];
                // A path listed with weight 0 stays off, like a path that is not listed. The loop
                // ends at the first entry that turns the value on.
                on = element.m_Weight > 0.0f && (element.m_PathHash == value.m_ID || value.m_ID == 0);
            }
            if (uint8_t* flag = MaskFlag(*mask, value))
                *flag = on ? 1 : 0;
        }
    }

    // Controller parameters animated by curves, and the gravity weight.
    for (uint32_t f = 0; f < floats.size(); ++f)
    {
        // Just the animator's own floats can drive a parameter.
        if (floats[f].classID != ClassID_Animator)
            continue;
        const int32_t parameter = cobrel::FindValueIndex(controller->m_Values.Get(), floats[f].attribute);
        // The list of floats was filled in slot order, so f is also the float slot that feeds the
        // parameter.
        if (parameter >= 0 && uint32_t(parameter) < set->m_ParameterCount)
            set->m_ParameterMap[parameter] = int32_t(f);
    }
    const uint32_t gravity = cobrel::CRCKey(cobrel::eGravityWeight);
    // Storing a slot ends the loop, so the first match counts; without one the index stays -1.
    for (uint32_t f = 0; f < floats.size() && set->m_BindingIndex0 == -1; ++f)
        if (floats[f].attribute == gravity)
            set->m_BindingIndex0 = int32_t(f);

    AnimationSetBindings* bindings = alloc.Construct<AnimationSetBindings>(alignof(AnimationSetBindings));
    if (bindings == nullptr)
    {
        // No record holds the set yet, so it has to be destroyed here.
        cobrel::animation::DestroyAnimationSet(set, alloc);
        return nullptr;
    }
    *bindings = {uint32_t(floats.size()),
                 CopyArray(floats, alloc),
                 uint32_t(references.size()),
                 CopyArray(references, alloc),
                 animatedTransforms,
                 uint32_t(transforms.size()),
                 CopyArray(transforms, alloc),
                 uint32_t(constantValues.size()),
                 CopyArray(constantValues, alloc),
                 set};
    return bindings;
}

// Takes the allocator that the bindings were created with. Arrays without elements are null and
// passed over, and the record goes last because the pointers to the rest are read from it.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, cobrel::memory::Allocator& alloc)
{
    if (bindings == nullptr)
        return;
    void* arrays[] = {bindings->genericBindings, bindings->genericPPtrBindings, bindings->transformBindings,
                      bindings->constantCurveValues};
    for (void* array : arrays)
        if (array != nullptr)
            alloc.Deallocate(array);
    cobrel::animation::DestroyAnimationSet(bindings->animationSet, alloc);
    alloc.Deallocate(bindings);
}
}  // namespace Animation
}  // namespace LudraEngine
