/*
 * Loads and stores a clip, answers questions about its timing and speed, and fires its events.
 * Transfer moves the fields in a fixed order, and on reading it upgrades older data and then
 * checks the muscle clip. GetRuntimeAsset is the gate in front of that clip: the duration, speed
 * and looping queries go through it, so they fall back to zero or false when the clip is empty or
 * was rejected. After a load, AwakeFromLoad drops the cached time range and tells the object's
 * users and the registered callback. MainThreadCleanup must unlink the playing states before the
 * clip is destroyed.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/Keywords.h"

namespace
{
// Stored on the compression flags; the inspector may not edit them.
constexpr uint32_t kNotEditableMeta = 1u << 4;
// The class number AppendBindingsFromLegacyBinding writes into position, rotation and scale
// bindings.
constexpr int32_t kClassTransform = 4;

// One callback serves every clip. It is null until set, so callers test it first.
AnimationClip::DidModifyClipCallback gDidModifyClipCallback = nullptr;

// An inverted range, so the first real range that GetRange merges in replaces both ends. It also
// marks the cache as empty, since no range with finite ends compares equal to it.
constexpr std::pair<float, float> kRangeNotComputed{std::numeric_limits<float>::infinity(),
                                                    -std::numeric_limits<float>::infinity()};

uint32_t TextCRC(const LudraStr& text)
{
    return CRCDone(CRCFeed(CRCBegin(), text.data(), text.size()));
}
}  // namespace

AnimationClip::AnimationClip(MemLabelId label, ObjectCreationMode mode)
    : Motion(label, mode), m_ClipAllocator(4096, kMemAnimation), m_CachedRange(kRangeNotComputed)
{
}

AnimationClip::~AnimationClip()
{
    // The destructor handles just the muscle clip memory; playing states are unlinked earlier, in
    // MainThreadCleanup.
    ReleaseMuscleClip();
}

void AnimationClip::ReleaseMuscleClip()
{
    // The pointer, size and flag are cleared together with the allocator, because a muscle clip
    // built in TransferMuscleClip lives in that allocator's memory and would dangle after Reset.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipUsable = false;
    m_ClipAllocator.Reset();
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback callback)
{
    gDidModifyClipCallback = callback;
}

AnimationClip::DidModifyClipCallback AnimationClip::GetDidModifyClipCallback()
{
    return gDidModifyClipCallback;
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    NotifyObjectUsers(kDidModifyMotion);
    // The curves may have been replaced by the load. The range is dropped before the callback
    // runs, so a callback that calls GetRange gets a value computed from the new curves.
    m_CachedRange = kRangeNotComputed;
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(this, m_AnimationStates);
}

void AnimationClip::MainThreadCleanup()
{
    // The playing states hear first that the clip is going away, then any
    // still linked are let go: unlinked first, they would hear of it through
    // an empty list and keep pointing at the freed clip.
    if (gDidModifyClipCallback != nullptr)
        gDidModifyClipCallback(nullptr, m_AnimationStates);
    // Each removal shortens the list, so the loop takes the first node again until none is left.
    while (!m_AnimationStates.empty())
        m_AnimationStates.begin().GetNode()->RemoveFromList();
    NotifyObjectUsers(kDidModifyMotion);
    Super::MainThreadCleanup();
}

void AnimationClip::SetName(const char* name)
{
    // The comparison has to come before Super::SetName replaces the old name. A null name counts
    // as an empty one, and setting the same name again notifies nobody.
    const bool same = std::strcmp(GetName(), name != nullptr ? name : "") == 0;
    Super::SetName(name);
    if (!same)
        NotifyObjectUsers(kDidModifyMotion);
}

void AnimationClip::SetMuscleClip(cobrel::animation::ClipMuscleConstant* constant, uint32_t size)
{
    // The constant is taken as usable without the check made after reading. With a size of 0,
    // GetRuntimeAsset still answers null. The caller must keep the memory alive as long as the
    // clip refers to it.
    m_MuscleClip = constant;
    m_MuscleClipSize = size;
    m_MuscleClipUsable = constant != nullptr;
}

const cobrel::animation::ClipMuscleConstant* AnimationClip::GetRuntimeAsset() const
{
    // All three conditions matter: a write pass can leave a default muscle clip with size 0, and a
    // damaged one keeps its pointer and size but has the usable flag off.
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 && m_MuscleClipUsable ? m_MuscleClip : nullptr;
}

float AnimationClip::GetAverageDuration()
{
    const cobrel::animation::ClipMuscleConstant* c = GetRuntimeAsset();
    // A clip that starts at 0.5 and stops at 2.0 lasts 1.5.
    return c != nullptr ? c->m_StopTime - c->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed()
{
    const cobrel::animation::ClipMuscleConstant* c = GetRuntimeAsset();
    return c != nullptr ? c->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed()
{
    const cobrel::animation::ClipMuscleConstant* c = GetRuntimeAsset();
    return c != nullptr ? Vector3f(c->m_AverageSpeed.x, c->m_AverageSpeed.y, c->m_AverageSpeed.z) : Vector3f::zero;
}

float AnimationClip::GetApparentSpeed()
{
    const cobrel::animation::ClipMuscleConstant* c = GetRuntimeAsset();
    if (c == nullptr)
        return 0.0f;
    const Vector3f speed = GetAverageSpeed();
    // Turning raises the apparent speed by the square of half the angular speed. With a speed of 2
    // and an angular speed of 1, turn is 0.5 and the result is 2 * 1.25 = 2.5. A clip that turns
    // on the spot has speed 0 and so gives 0.
    const double turn = double(c->m_AverageAngularSpeed) * 0.5;
    return float(double(Magnitude(speed)) * (1.0 + turn * turn));
}

bool AnimationClip::IsLooping()
{
    const cobrel::animation::ClipMuscleConstant* c = GetRuntimeAsset();
    return c != nullptr && c->m_LoopTime;
}

bool AnimationClip::IsHumanMotion()
{
    // This looks at the float curves, not the muscle clip, so it also works during Transfer before
    // the muscle clip is checked. Animator curves on the root channels alone do not make a clip
    // human; one curve at or past kRootChannelsEnd does.
    for (const FloatCurve& curve : m_FloatCurves)
        if (curve.classID == ClassID_Animator &&
            cobrel::animation::FindMuscleIndex(TextCRC(curve.attribute)) >= cobrel::animation::kRootChannelsEnd)
            return true;
    return false;
}

std::vector<PPtr<AnimationClip>> AnimationClip::GetAnimationClips() const
{
    return {PPtr<AnimationClip>(this)};
}

std::pair<float, float> AnimationClip::GetRange()
{
    // A computed range is kept until AwakeFromLoad resets it, so curve changes made after the
    // first call do not show before then.
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    const auto widen = [&range](std::pair<float, float> r) {
        range.first = std::min(range.first, r.first);
        range.second = std::max(range.second, r.second);
    };
    for (const QuaternionCurve& c : m_RotationCurves)
        widen(c.curve.GetRange());
    for (const Vector3Curve& c : m_PositionCurves)
        widen(c.curve.GetRange());
    for (const Vector3Curve& c : m_ScaleCurves)
        widen(c.curve.GetRange());
    for (const FloatCurve& c : m_FloatCurves)
        widen(c.curve.GetRange());
    // Object keys are steps, so the last one is given one sample of time to be seen. At 60 samples
    // per second, keys at 0 and 1 give a range of 0 to about 1.0167. Reading just the front and
    // back relies on keys sorted by time; an empty curve has neither and is skipped.
    for (const PPtrCurve& c : m_PPtrCurves)
        if (!c.curve.empty())
            widen({c.curve.front().time, c.curve.back().time + 1.0f / m_SampleRate});
    // As with the object keys, the first and last events bound the rest only while the list is
    // sorted by time.
    if (!m_Events.empty())
        widen({m_Events.front().time, m_Events.back().time});
    // Nothing widened the range, so a usable one second span replaces the inverted marker, which
    // would give an infinite negative length.
    if (range == kRangeNotComputed)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

void AnimationClip::FireAnimationEvents(float previousTime, float currentTime, Component& source,
                                        const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo,
                                        bool firstFrame, bool reverse)
{
    // A step of no length fires nothing, even on the first frame.
    if (previousTime == currentTime)
        return;
    // A handler may change the list: every step reads it again.
    const auto fire = [&](size_t i) { FireEvent(m_Events[i], source, nullptr, stateInfo, clipInfo); };
    if (!reverse)
    {
        if (currentTime > previousTime)
        {
            for (size_t i = 0; i < m_Events.size(); ++i)
            {
                const float t = m_Events[i].time;
                // The start of the step is left out because the step before ended there. Going
                // from 0.2 to 0.5, an event at 0.2 is not fired again, while one at 0.5 is. The
                // first frame has no step before it, so its start counts too.
                if ((previousTime < t && t <= currentTime) || (firstFrame && previousTime <= t && t <= currentTime))
                    fire(i);
                if (i < m_Events.size() && m_Events[i].time >= currentTime)
                    break;
            }
            return;
        }
        // Time went backwards while playing forwards, so the clip wrapped. The tail is played
        // before the new beginning: stepping from 0.9 to 0.1, an event at 0.95 fires before one at
        // 0.05.
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time > previousTime)
                fire(i);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time < currentTime)
                fire(i);
        return;
    }
    if (currentTime < previousTime)
    {
        // Reverse play walks from the last event down, so events fire in the order they are
        // passed. The test n-- > 0 ends the loop before the unsigned index can go below zero.
        for (size_t n = m_Events.size(); n-- > 0;)
        {
            // A handler may have shortened the list; the index then counts down until it is inside
            // the list again.
            if (n >= m_Events.size())
                continue;
            const float t = m_Events[n].time;
            // The mirror of forward play: the end of the step counts and its start does not,
            // except on the first frame.
            if ((currentTime <= t && t < previousTime) || (firstFrame && currentTime <= t && t <= previousTime))
                fire(n);
            if (n < m_Events.size() && m_Events[n].time <= currentTime)
                break;
        }
        return;
    }
    // Wrapping in reverse runs down to the beginning first and then on from the end. Stepping from
    // 0.1 to 0.9, an event at 0.05 fires before one at 0.95.
    for (size_t n = m_Events.size(); n-- > 0;)
        if (n < m_Events.size() && m_Events[n].time < previousTime)
            fire(n);
    for (size_t n = m_Events.size(); n-- > 0;)
        if (n < m_Events.size() && m_Events[n].time > currentTime)
            fire(n);
}

void AnimationClip::CompressCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& curve = m_RotationCurves[i];
        // One warning per call is enough, however many curves are affected. Testing the first key
        // suffices when keys are in time order, and the small margin lets rounding noise such as
        // -0.000005 pass. The curve is compressed either way.
        if (!warned && curve.curve.GetKeyCount() > 0 && curve.curve.GetKey(0).time < -0.00001f)
        {
            warned = true;
            WarningStringObject(std::string("Animation Clip ") + GetName() +
                                    " contains negative time keys. This may cause your animation to look wrong, as "
                                    "negative time keys are not supported in compressed animation clips!",
                                GetInstanceID());
        }
        compressed[i].CompressQuatCurve(curve.path, curve.curve);
    }
}

void AnimationClip::DecompressCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    // Each compressed curve fills the slot of the same index. A damaged one is reported and keeps
    // its slot, and the curves after it are still decompressed.
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
        if (!compressed[i].DecompressQuatCurve(m_RotationCurves[i].path, m_RotationCurves[i].curve))
            ErrorStringObject(std::string("Animation Clip ") + GetName() + " has a damaged compressed rotation curve " +
                                  compressed[i].m_Path.c_str(),
                              GetInstanceID());
}

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // m_Compressed decides which of the two lists carries the rotations, so Transfer must have
    // handled that flag already. A rotation curve holds a path and keys but no object reference,
    // so a dependency scan can skip the work of compressing.
    const bool skipCompressed = m_Compressed && (transfer.GetFlags() & kTransferDependencyScan) != 0;
    if (!m_Compressed)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        // The unused list is still transferred, empty, so the stored layout has both fields
        // whichever form is in use.
        std::vector<CompressedAnimationCurve> none;
        transfer.Transfer(none, "m_CompressedRotationCurves", kHideInEditorMask);
        return;
    }
    std::vector<QuaternionCurve> empty;
    transfer.Transfer(empty, "m_RotationCurves", kHideInEditorMask);
    if (skipCompressed)
        return;
    std::vector<CompressedAnimationCurve> compressed;
    // Compression happens on a temporary copy: writing leaves m_RotationCurves as it was, and
    // reading rebuilds it from the compressed list.
    if constexpr (!TransferFunction::kIsReading)
        CompressCurves(compressed);
    transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    if constexpr (TransferFunction::kIsReading)
        DecompressCurves(compressed);
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // Every pass leaves the clip with a muscle clip, a default one when
    // nothing was stored.
    if constexpr (!TransferFunction::kIsReading)
    {
        if (m_MuscleClip == nullptr)
            m_MuscleClip = m_ClipAllocator.Construct<cobrel::animation::ClipMuscleConstant>(16);
    }
    // The blob transfer gets the clip's allocator through the user data. The earlier value is put
    // back afterwards, so the fields that follow see what the caller had set.
    void* previous = transfer.GetUserData();
    transfer.SetUserData(&m_ClipAllocator);
    TransferBlobSerialize(m_MuscleClip, "m_MuscleClip", m_MuscleClipSize, "m_MuscleClipSize", transfer);
    transfer.SetUserData(previous);
}

void AnimationClip::CheckMuscleClipAfterRead()
{
    // The flag starts off, so each early return leaves the muscle clip hidden from
    // GetRuntimeAsset. Size 0 means none was stored and is no error; a size without a pointer is
    // reported.
    m_MuscleClipUsable = false;
    if (m_MuscleClipSize == 0)
        return;
    if (m_MuscleClip == nullptr)
    {
        ErrorStringObject(std::string("Animation Clip ") + GetName() + ": its muscle clip could not be allocated",
                          GetInstanceID());
        return;
    }
    m_MuscleClipUsable = cobrel::animation::ValidateClipMuscleConstant(*m_MuscleClip, m_ClipAllocator);
    if (!m_MuscleClipUsable)
        ErrorStringObject(std::string("Animation Clip ") + GetName() +
                              " has a damaged muscle clip; the animator will not play it",
                          GetInstanceID());
}

void AnimationClip::ConvertOldMotionCurves()
{
    // The two tables are matched by index, so they must keep the same length and order:
    // "MotionT.x" becomes "RootT.x". Curves of other classes and other attributes keep their
    // names.
    static const char* const kOld[] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x",
                                       "MotionQ.y", "MotionQ.z", "MotionQ.w"};
    static const char* const kNew[] = {"RootT.x", "RootT.y", "RootT.z", "RootQ.x", "RootQ.y", "RootQ.z", "RootQ.w"};
    for (FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID != ClassID_Animator)
            continue;
        for (size_t i = 0; i < std::size(kOld); ++i)
            if (curve.attribute == LudraStr(kOld[i]))
            {
                curve.attribute = kNew[i];
                break;
            }
    }
}

void AnimationClip::AppendBindingsFromLegacyBinding()
{
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.IsNull() || m_MuscleClip->m_Clip->m_Binding.IsNull())
        return;
    const cobrel::ValueArrayConstant& binding = *m_MuscleClip->m_Clip->m_Binding;
    const cobrel::ValueConstant* values = binding.m_ValueArray.Get();
    const uint32_t position = cobrel::CRCKey(cobrel::ePositionX);
    const uint32_t rotation = cobrel::CRCKey(cobrel::eQuaternionX);
    const uint32_t scale = cobrel::CRCKey(cobrel::eScaleX);
    // The old array has one entry per float, while a generic binding covers a whole vector or
    // quaternion. An x entry therefore stands for its group, and the rest is stepped over: 3
    // position entries, 4 rotation entries and one other value move i through 0, 3, 7 and 8 and
    // add three bindings.
    for (uint32_t i = 0; values != nullptr && i < binding.m_Count;)
    {
        LudraEngine::Animation::GenericBinding generic;
        const cobrel::ValueConstant& value = values[i];
        uint32_t consumed = 1;
        if (value.m_TypeID == position || value.m_TypeID == rotation || value.m_TypeID == scale)
        {
            generic.path = value.m_ID;
            generic.attribute = value.m_TypeID == position ? 1 : (value.m_TypeID == rotation ? 2 : 3);
            generic.classID = kClassTransform;
            consumed = value.m_TypeID == rotation ? 4 : 3;
        }
        else
        {
            // Any other value stands alone as an Animator binding. Its ID goes into the attribute,
            // where the transform case puts it into the path.
            generic.attribute = value.m_ID;
            generic.classID = ClassID_Animator;
        }
        m_ClipBindingConstant.genericBindings.push_back(generic);
        i += consumed;
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    constexpr bool kSafeRead = std::is_same_v<TransferFunction, SafeBinaryRead>;

    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kNotEditableMeta);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditableMeta);
    transfer.Align();
    if constexpr (kSafeRead)
    {
        // Data of version 5 or lower gives the legacy flag through m_AnimationType: 1 makes the
        // clip legacy, any other value does not.
        if (transfer.IsVersionSmallerOrEqual(5))
        {
            int32_t animationType = 1;
            transfer.Transfer(animationType, "m_AnimationType");
            m_Legacy = animationType == 1;
        }
    }

    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");

    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    if constexpr (kSafeRead)
    {
        // This must follow the transfer of m_ClipBindingConstant, because the converted bindings
        // are added to that list. A muscle clip without the older m_Binding adds nothing.
        if (m_MuscleClipSize != 0)
            AppendBindingsFromLegacyBinding();
    }
    transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);

    if constexpr (kSafeRead)
    {
        // The renaming needs the float curves already read. It is limited to version 4 or lower,
        // and human clips keep their curve names.
        if (transfer.IsVersionSmallerOrEqual(4) && !m_FloatCurves.empty() && !IsHumanMotion())
            ConvertOldMotionCurves();
    }
    // The check comes last on every kind of read, and until it passes GetRuntimeAsset does not
    // hand out the newly read muscle clip.
    if constexpr (TransferFunction::kIsReading)
        CheckMuscleClipAfterRead();
}

const ObjectTransferRedirects<AnimationClip> AnimationClip::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void AnimationClip::Transfer(StreamedBinaryWrite<false>&);
// The body of Transfer is in this source file, so code elsewhere can link against it just for the
// transfer types instantiated here.
template void AnimationClip::Transfer(StreamedBinaryRead<false>&);
template void AnimationClip::Transfer(RemapPPtrTransfer&);
template void AnimationClip::Transfer(ProxyTransfer&);
template void AnimationClip::Transfer(StreamedBinaryRead<true>&);
template void AnimationClip::Transfer(SafeBinaryRead&);

void RegisterClass_Motion()
{
    RegisterInitializeClassCallback(ClassID_Motion, &Motion::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_AnimationClip()
{
    // Unlike Motion, this class also registers a function that sets up the muscle clip tables.
    RegisterInitializeClassCallback(ClassID_AnimationClip, &AnimationClip::RegisterClass,
                                    &cobrel::animation::InitializeMuscleClipTables, nullptr, nullptr);
}
