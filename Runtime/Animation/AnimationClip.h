// The animation asset: keyframed curves for the legacy animation component,
// the animator's prebuilt muscle clip in a blob of its own with the bindings
// of its curves, and the clip's events. Created only by loading.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

class CompressedAnimationCurve;
namespace cobrel
{
namespace animation
{
struct ClipMuscleConstant;
}
}  // namespace cobrel

// The script record's class lives with the script bridge; clips only refer
// to scripts.
struct ScriptRecordClass
{
    static constexpr int32_t kClassID = ClassID_KeltoScript;
};
using ScriptReference = PPtr<ScriptRecordClass>;

class AnimationClip final : public Motion
{
public:
    static constexpr int32_t kClassID = ClassID_AnimationClip;
    using Super = Motion;
    static void RegisterClass() { RegisterObjectClass<AnimationClip>("AnimationClip", false); }
    static const ObjectTransferRedirects<AnimationClip> kTransferRedirects;

    // A curve of one transform path.
    template <class Keys, class Name>
    struct PathCurve
    {
        LudraStr path;
        Keys curve;
        static const char* GetTypeString() { return Name::kName; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct QuaternionCurveName
    {
        static constexpr const char* kName = "QuaternionCurve";
    };
    struct Vector3CurveName
    {
        static constexpr const char* kName = "Vector3Curve";
    };
    using QuaternionCurve = PathCurve<AnimationCurveQuat, QuaternionCurveName>;
    using Vector3Curve = PathCurve<AnimationCurveVec3, Vector3CurveName>;

    struct PPtrKeyframe
    {
        float time = 0.0f;
        PPtr<Object> value;
        static const char* GetTypeString() { return "PPtrKeyframe"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    // A curve of one property of one component.
    template <class Keys, class Name>
    struct ComponentCurve
    {
        Keys curve;
        LudraStr attribute;
        LudraStr path;
        int32_t classID = 0;
        ScriptReference script;
        static const char* GetTypeString() { return Name::kName; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct FloatCurveName
    {
        static constexpr const char* kName = "FloatCurve";
    };
    struct PPtrCurveName
    {
        static constexpr const char* kName = "PPtrCurve";
    };
    using FloatCurve = ComponentCurve<AnimationCurve, FloatCurveName>;
    using PPtrCurve = ComponentCurve<std::vector<PPtrKeyframe>, PPtrCurveName>;

    struct ClipBindingConstant
    {
        std::vector<LudraEngine::Animation::GenericBinding> genericBindings;
        std::vector<PPtr<Object>> pptrCurveMapping;
        static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    // Told when a clip's content changes (null clip: it is going away), with
    // the clip's list of playing legacy states.
    using StateList = List<ListNode<AnimationState>>;
    using DidModifyClipCallback = void (*)(AnimationClip* clip, StateList& states);
    static void SetDidModifyClipCallback(DidModifyClipCallback callback);
    static DidModifyClipCallback GetDidModifyClipCallback();

    AnimationClip(MemLabelId label, ObjectCreationMode mode);
    ~AnimationClip() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void SetName(const char* name) override;

    // Without a muscle clip these answer 0, a zero vector or false.
    float GetAverageDuration() override;
    float GetAverageAngularSpeed() override;
    Vector3f GetAverageSpeed() override;
    float GetApparentSpeed() override;
    bool IsLooping() override;
    bool IsHumanMotion() override;
    bool IsLegacy() override { return m_Legacy; }
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;

    // The muscle clip when one was stored (size not 0) and it passed the
    // checks after reading; else null.
    const cobrel::animation::ClipMuscleConstant* GetRuntimeAsset() const;
    // (first, last) over every curve and event; (0, 1) for an empty clip.
    std::pair<float, float> GetRange();
    bool HasAnimationEvents() const { return !m_Events.empty(); }
    // The events the step from previousTime to currentTime passed over, in
    // the direction of play, wrapping when the time went the other way.
    void FireAnimationEvents(float previousTime, float currentTime, Component& source,
                             const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo, bool firstFrame,
                             bool reverse);

    void CompressCurves(std::vector<CompressedAnimationCurve>& compressed);
    void DecompressCurves(const std::vector<CompressedAnimationCurve>& compressed);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<QuaternionCurve>& GetRotationCurves() { return m_RotationCurves; }
    std::vector<Vector3Curve>& GetPositionCurves() { return m_PositionCurves; }
    std::vector<Vector3Curve>& GetScaleCurves() { return m_ScaleCurves; }
    std::vector<FloatCurve>& GetFloatCurves() { return m_FloatCurves; }
    std::vector<PPtrCurve>& GetPPtrCurves() { return m_PPtrCurves; }
    std::vector<AnimationEvent>& GetEvents() { return m_Events; }
    const ClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }
    ClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    StateList& GetStateList() { return m_AnimationStates; }
    float GetSampleRate() const { return m_SampleRate; }
    int GetWrapMode() const { return m_WrapMode; }
    bool IsCompressed() const { return m_Compressed; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    const AABB& GetBounds() const { return m_Bounds; }

    // For the content builder and tests: the stored muscle clip is read into
    // this allocator.
    cobrel::memory::ChainedAllocator& GetBlobAllocator() { return m_ClipAllocator; }
    cobrel::animation::ClipMuscleConstant* GetMuscleClipForWriting() { return m_MuscleClip; }
    void SetMuscleClip(cobrel::animation::ClipMuscleConstant* constant, uint32_t size);
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    void SetLegacy(bool legacy) { m_Legacy = legacy; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    void ConvertOldMotionCurves();
    void AppendBindingsFromLegacyBinding();
    void CheckMuscleClipAfterRead();
    void ReleaseMuscleClip();

    cobrel::memory::ChainedAllocator m_ClipAllocator;
    StateList m_AnimationStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    bool m_Legacy = false;
    cobrel::animation::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    bool m_MuscleClipUsable = false;  // passed the checks after reading
    ClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

template <class TransferFunction>
void LudraEngine::Animation::GenericBinding::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(path, "path");
    transfer.Transfer(attribute, "attribute");
    PPtr<Object> scriptReference = PPtr<Object>::FromInstanceID(scriptInstanceID);
    transfer.Transfer(scriptReference, "script");
    scriptInstanceID = scriptReference.GetInstanceID();
    transfer.Transfer(classID, "classID");
    transfer.Transfer(customType, "customType");
    transfer.Transfer(isPPtrCurve, "isPPtrCurve");
}

// The stored forms of the clip's parts; their object references and curves
// transfer with ObjectTransfer.h and SerializeCurveTypes.h.
template <class Keys, class Name>
template <class TransferFunction>
void AnimationClip::PathCurve<Keys, Name>::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}

template <class TransferFunction>
void AnimationClip::PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
}

template <class Keys, class Name>
template <class TransferFunction>
void AnimationClip::ComponentCurve<Keys, Name>::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(attribute, "attribute");
    transfer.Transfer(path, "path");
    transfer.Transfer(classID, "classID");
    transfer.Transfer(script, "script");
}

template <class TransferFunction>
void AnimationClip::ClipBindingConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(genericBindings, "genericBindings");
    transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
}

void RegisterClass_AnimationClip();
// Registers the animation module's classes at start-up.
void RegisterAnimationClasses();
