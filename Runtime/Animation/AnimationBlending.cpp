// Sampling of a legacy animation component: its states' curves evaluated at
// their clip times, weighed by layer (higher layers take weight first, lower
// ones share what is left, the result always normalised), blended, the
// additive states added on top, and the animated transforms told.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBlending.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/Transform/Transform.h"

namespace
{
constexpr float kMinBlendWeight = 0.0001f;
// Awake mode of an object whose fields animation changed.
constexpr AwakeFromLoadMode kAnimatedFieldsAwake = 0;
// The transform change bit of a component that animates physics.
constexpr uint32_t kAnimatePhysicsChange = 0x10;

bool Blends(const AnimationState& state)
{
    return state.HasClip() && state.GetEnabled() && state.GetWeight() > kMinBlendWeight &&
           state.GetBlendMode() == AnimationState::kBlend;
}

bool HasCurve(const AnimationState& state, size_t index)
{
    return state.GetCurves() != nullptr && state.GetCurves()[index] != nullptr;
}

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 0.00001f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : q / length;
}

template <class Curve>
Curve& CurveOf(const AnimationState& state, size_t index)
{
    return *static_cast<Curve*>(state.GetCurves()[index]);
}

// The fields of kinds 5 and 6 change objects behind their backs: each object
// hears of it once per run of its curves, and once more at the end.
class AwakeTracker
{
public:
    void Wrote(const BoundCurveDeprecated& bound)
    {
        if (bound.Kind() != kLegacyFloat && bound.Kind() != kLegacyBool)
            return;
        if (bound.targetInstanceID == m_Tracked)
            return;
        Flush();
        m_Tracked = bound.targetInstanceID;
    }
    ~AwakeTracker() { Flush(); }

private:
    void Flush()
    {
        if (m_Tracked == 0)
            return;
        if (Object* object = Object::IDToPointer(m_Tracked))
            object->AwakeFromLoad(kAnimatedFieldsAwake);
        m_Tracked = 0;
    }
    int32_t m_Tracked = 0;
};

// CalculateWeights' groups and the additive states; sampling runs on the
// main thread only, and the additive pass writes transforms only, so it is
// never entered again from inside itself.
struct WeightScratch
{
    std::vector<float> groupScale;
    std::vector<int32_t> groupOf;
    std::vector<AnimationState*> additive;
};

WeightScratch& Scratch()
{
    static WeightScratch scratch;
    return scratch;
}

void WriteVector(const BoundCurveDeprecated& bound, const Vector3f& value)
{
    Transform* transform = bound.GetTransform();
    if (bound.Kind() == kLegacyPosition)
        transform->SetLocalPositionWithoutNotification(value);
    else
        transform->SetLocalScaleWithoutNotification(value);
}
}  // namespace

namespace
{
// One record's value from the states that drive it, written when at least
// one weight is above minWeight.
void BlendCurve(const BoundCurveDeprecated& bound, size_t index, AnimationState* const* states, size_t count,
                const uint8_t* contributes, const float* weights, float minWeight, AwakeTracker& tracker)
{
    bool added = false;
    const uint32_t kind = bound.Kind();
    if (kind == kLegacyPosition || kind == kLegacyScale)
    {
        Vector3f sum = Vector3f::zero;
        for (size_t k = 0; k < count; ++k)
            if (contributes[k] != 0 && weights[k] > minWeight)
            {
                sum += CurveOf<AnimationCurveVec3>(*states[k], index).EvaluateClamp(states[k]->GetClipTime()) * weights[k];
                added = true;
            }
        if (added)
            WriteVector(bound, sum);
        return;
    }
    if (kind == kLegacyRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (size_t k = 0; k < count; ++k)
            if (contributes[k] != 0 && weights[k] > minWeight)
            {
                Quaternionf q = CurveOf<AnimationCurveQuat>(*states[k], index).EvaluateClamp(states[k]->GetClipTime());
                // q and -q are one rotation: keep to the accumulator's side.
                if (Dot(sum, q) < 0.0f)
                    q = -q;
                sum = sum + q * weights[k];
                added = true;
            }
        if (added)
            bound.GetTransform()->SetLocalRotationWithoutNotification(NormalizeOrIdentity(sum));
        return;
    }
    float sum = 0.0f;
    for (size_t k = 0; k < count; ++k)
        if (contributes[k] != 0 && weights[k] > minWeight)
        {
            sum += CurveOf<AnimationCurve>(*states[k], index).EvaluateClamp(states[k]->GetClipTime()) * weights[k];
            added = true;
        }
    if (!added)
        return;
    tracker.Wrote(bound);
    AnimationBinder::SetFloatValue(bound, sum);
}

}  // namespace

bool GreaterLayer(const AnimationState* a, const AnimationState* b)
{
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    return std::strcmp(b->GetName().c_str(), a->GetName().c_str()) < 0;
}

void CalculateWeights(AnimationState* const* states, size_t count, const uint8_t* contributes, float* weights)
{
    WeightScratch& scratch = Scratch();
    scratch.groupScale.assign(count + 1, 0.0f);
    scratch.groupOf.resize(count);
    size_t group = 0;
    for (size_t k = 0; k < count; ++k)
    {
        if (contributes[k] != 0 && k > 0 && states[k]->GetLayer() != states[k - 1]->GetLayer())
            ++group;
        scratch.groupOf[k] = int32_t(group);
        if (contributes[k] != 0)
            scratch.groupScale[group] += states[k]->GetWeight();
    }
    // Higher layers first: each group takes what the ones above it left.
    float remaining = 1.0f;
    for (size_t g = 0; g <= group; ++g)
    {
        const float scale = remaining / std::max(1.0f, scratch.groupScale[g]);
        remaining = std::max(0.0f, remaining - scale * scratch.groupScale[g]);
        scratch.groupScale[g] = scale;
    }
    float total = 0.0f;
    for (size_t k = 0; k < count; ++k)
    {
        weights[k] = contributes[k] != 0 ? states[k]->GetWeight() * scratch.groupScale[size_t(scratch.groupOf[k])] : 0.0f;
        total += weights[k];
    }
    for (size_t k = 0; k < count; ++k)
        weights[k] = total > kMinBlendWeight ? weights[k] / total : 0.0f;
}

void Animation::SampleInternal()
{
    ValidateBoundCurves();
    if ((m_DirtyMask & AnimationState::kRebindDirtyMask) != 0)
        RebuildStateForEverything();
    if ((m_DirtyMask & AnimationState::kLayersDirtyMask) != 0)
    {
        std::stable_sort(m_States.begin(), m_States.end(), &GreaterLayer);
        m_ActiveCount = 0;
        m_DirtyMask &= ~uint32_t(AnimationState::kLayersDirtyMask);
    }
    if (m_BoundCurves.empty())
        return;
    if (!RebuildBoundStateMask())
        BlendGeneric();
    else if (m_ActiveCount != 0)
        BlendOptimized();
    BlendAdditive();
    SendTransformChangedToCachedTransform();
}

void Animation::ValidateBoundCurves()
{
    for (const BoundCurveDeprecated& bound : m_BoundCurves)
    {
        if (Object::IDToPointer(bound.targetInstanceID) == bound.targetObject)
            continue;
        m_BoundCurves.clear();
        m_DirtyMask |= AnimationState::kRebindDirtyMask;
        return;
    }
}

namespace
{
// Only a curve of the kind the record drives is assigned: a float curve and
// a vector curve may share one key.
template <class Curves>
void AssignCurves(AnimationState& state, Curves& curves, int32_t classID, const char* attribute, uint32_t kind,
                  const CurveIDLookup& lookup, const std::vector<BoundCurveDeprecated>& bound)
{
    void** slots = state.GetCurves();
    for (auto& curve : curves)
    {
        if (curve.curve.GetKeyCount() == 0)
            continue;
        const int32_t index = lookup.Find(CurveID(curve.path.c_str(), classID, attribute, 0));
        if (index < 0 || bound[size_t(index)].Kind() != kind)
            continue;
        if (!state.ShouldMixTransform(*bound[size_t(index)].GetTransform()))
            continue;
        slots[index] = &curve.curve;
    }
}

void AssignFloatCurves(AnimationState& state, AnimationClip& clip, const CurveIDLookup& lookup,
                       const std::vector<BoundCurveDeprecated>& bound)
{
    void** slots = state.GetCurves();
    for (AnimationClip::FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.curve.GetKeyCount() == 0)
            continue;
        const int32_t index = lookup.Find(
            CurveID(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script.GetInstanceID()));
        if (index < 0)
            continue;
        const uint32_t kind = bound[size_t(index)].Kind();
        if (kind == kLegacyUnbound || kind == kLegacyPosition || kind == kLegacyRotation || kind == kLegacyScale)
            continue;
        slots[index] = &curve.curve;
    }
}
}  // namespace

void Animation::RebuildStateForEverything()
{
    CurveIDLookup lookup;
    Transform* root = QueryComponent<Transform>();
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                InsertAnimationClipCurveIDs(lookup, *clip);
        GetAnimationBinder().BindCurves(lookup, *root, m_BoundCurves, m_AffectedTransforms, m_TransformChangeMask);
    }
    else
    {
        m_BoundCurves.clear();
        m_AffectedTransforms.clear();
        m_TransformChangeMask = 0;
    }
    for (AnimationState* state : m_States)
    {
        state->AllocateCurves(m_BoundCurves.size());
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || m_BoundCurves.empty())
            continue;
        AssignCurves(*state, clip->GetRotationCurves(), ClassID_Transform, "m_LocalRotation", kLegacyRotation, lookup,
                     m_BoundCurves);
        AssignCurves(*state, clip->GetPositionCurves(), ClassID_Transform, "m_LocalPosition", kLegacyPosition, lookup,
                     m_BoundCurves);
        AssignCurves(*state, clip->GetScaleCurves(), ClassID_Transform, "m_LocalScale", kLegacyScale, lookup,
                     m_BoundCurves);
        AssignFloatCurves(*state, *clip, lookup, m_BoundCurves);
    }
    m_ActiveCount = 0;
    m_DirtyMask &= ~uint32_t(AnimationState::kRebindDirtyMask);
}

bool Animation::RebuildBoundStateMask()
{
    AnimationState* active[kMaxActiveStates];
    uint32_t count = 0;
    for (AnimationState* state : m_States)
    {
        if (!Blends(*state))
            continue;
        if (count == kMaxActiveStates)
            return false;
        active[count++] = state;
    }
    if (count == m_ActiveCount && std::equal(active, active + count, m_ActiveStates))
        return true;
    std::copy(active, active + count, m_ActiveStates);
    m_ActiveCount = count;
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        uint32_t mask = 0;
        for (uint32_t k = 0; k < count; ++k)
            if (HasCurve(*active[k], i))
                mask |= 1u << k;
        m_BoundCurves[i].stateMask = mask;
    }
    return true;
}

void Animation::BlendOptimized()
{
    uint8_t contributes[kMaxActiveStates];
    float weights[kMaxActiveStates];
    uint32_t lastMask = 0;
    AwakeTracker tracker;
    // Writes may deactivate this object and drop the records: the size is
    // read again each time, and a record is copied before it is used.
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        const BoundCurveDeprecated bound = m_BoundCurves[i];
        const uint32_t mask = bound.stateMask;
        if (mask == 0 || bound.Kind() == kLegacyUnbound)
            continue;
        if (mask != lastMask)
        {
            for (uint32_t k = 0; k < m_ActiveCount; ++k)
                contributes[k] = (mask >> k) & 1u;
            CalculateWeights(m_ActiveStates, m_ActiveCount, contributes, weights);
            lastMask = mask;
        }
        BlendCurve(bound, i, m_ActiveStates, m_ActiveCount, contributes, weights, 0.0f, tracker);
    }
}

void Animation::BlendGeneric()
{
    const size_t count = m_States.size();
    std::vector<uint8_t> contributes(count);
    std::vector<float> weights(count);
    AwakeTracker tracker;
    for (size_t i = 0; i < m_BoundCurves.size() && m_States.size() == count; ++i)
    {
        const BoundCurveDeprecated bound = m_BoundCurves[i];
        if (bound.Kind() == kLegacyUnbound)
            continue;
        for (size_t k = 0; k < count; ++k)
            contributes[k] = Blends(*m_States[k]) && HasCurve(*m_States[k], i) ? 1 : 0;
        CalculateWeights(m_States.data(), count, contributes.data(), weights.data());
        BlendCurve(bound, i, m_States.data(), count, contributes.data(), weights.data(), kMinBlendWeight, tracker);
    }
}

void Animation::BlendAdditive()
{
    std::vector<AnimationState*>& additive = Scratch().additive;
    additive.clear();
    for (AnimationState* state : m_States)
        if (state->HasClip() && state->GetEnabled() && state->GetWeight() > kMinBlendWeight &&
            state->GetBlendMode() == AnimationState::kAdditive)
            additive.push_back(state);
    const size_t count = additive.size();
    if (count == 0)
        return;
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        const BoundCurveDeprecated bound = m_BoundCurves[i];
        const uint32_t kind = bound.Kind();
        if (kind != kLegacyPosition && kind != kLegacyScale && kind != kLegacyRotation)
            continue;
        Transform& transform = *bound.GetTransform();
        bool added = false;
        if (kind == kLegacyRotation)
        {
            Quaternionf r = transform.GetLocalRotation();
            for (size_t k = 0; k < count; ++k)
            {
                if (!HasCurve(*additive[k], i))
                    continue;
                AnimationCurveQuat& curve = CurveOf<AnimationCurveQuat>(*additive[k], i);
                const float f = std::clamp(additive[k]->GetWeight(), 0.0f, 1.0f);
                Quaternionf delta = Conjugate(curve.GetKey(0).value) * curve.EvaluateClamp(additive[k]->GetClipTime());
                if (delta.w < 0.0f)
                    delta = -delta;
                const Quaternionf d(f * delta.x, f * delta.y, f * delta.z, 1.0f + f * (delta.w - 1.0f));
                r = r * NormalizeOrIdentity(d);
                added = true;
            }
            if (added)
                transform.SetLocalRotationWithoutNotification(NormalizeOrIdentity(r));
            continue;
        }
        Vector3f value = kind == kLegacyPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
        for (size_t k = 0; k < count; ++k)
        {
            if (!HasCurve(*additive[k], i))
                continue;
            AnimationCurveVec3& curve = CurveOf<AnimationCurveVec3>(*additive[k], i);
            const float f = std::clamp(additive[k]->GetWeight(), 0.0f, 1.0f);
            value += (curve.EvaluateClamp(additive[k]->GetClipTime()) - curve.GetKey(0).value) * f;
            added = true;
        }
        if (added)
            WriteVector(bound, value);
    }
}

void Animation::SendTransformChangedToCachedTransform()
{
    const uint32_t mask = m_TransformChangeMask | (m_AnimatePhysics ? kAnimatePhysicsChange : 0u);
    for (Transform* transform : m_AffectedTransforms)
        transform->SendTransformChanged(int(mask));
}
