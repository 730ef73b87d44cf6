// The component that plays a controller on its game object through an
// avatar: what it stores (the avatar, the controller, culling and update
// modes, the root-motion flags), how old data converts, the working data it
// builds from them (bindings, memory, workspaces) and tears down when any of
// them changes, visibility culling over its hierarchy's renderers, its
// state-machine behaviours, the parameters, jumps and queries callers drive
// it with, and the recorder that keeps copies of its memory.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AvatarPlayback.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/UserList.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/cobrel/generic/Memory.h"

class Avatar;
class Transform;
class AnimationClip;
namespace cobrel
{
namespace animation
{
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct ControllerMemory;
}  // namespace animation
namespace skeleton
{
struct SkeletonPose;
}
namespace statemachine
{
struct StateMachineConstant;
struct StateMachineMemory;
}  // namespace statemachine
}  // namespace cobrel
namespace LudraEngine
{
namespace Animation
{
struct AnimatorGenericBindingConstant;
struct AvatarBindingConstant;
struct AnimationSetBindings;
}  // namespace Animation
}  // namespace LudraEngine

// A layer's state as callers read it (the script structure's fields).
struct AnimatorStateInfo
{
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    int32_t m_FullPath = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    int32_t m_Tag = 0;
    bool m_Loop = false;
};

struct AnimatorClipInfo
{
    PPtr<AnimationClip> clip;
    float weight = 0.0f;
};

// What "OnAnimatorMoveBuiltin" hands the physics components that move a
// body by root motion themselves; they set didApply.
struct RootMotionData
{
    Vector3f deltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf targetRotation = Quaternionf::identity();
    float gravityWeight = 0.0f;
    bool didApply = false;
};

// Whether a name hashes to one of the state's three names.
bool AnimatorStateInfoIsName(const AnimatorStateInfo& info, const char* name);
// CRC-32 of the name's bytes; 0 for null.
int32_t AnimatorStringToHash(const char* name);

class Animator final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Animator;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Animator> kTransferRedirects;

    enum GetSetValueResult : int32_t
    {
        kSetValueOK = 0,
        kParameterMismatchFailure = 1,
        kParameterDoesNotExist = 2,
        kAnimatorNotInitialized = 3,
        kParameterIsControlledByCurve = 4,
        kAnimatorInPlayback = 5,
    };
    enum StateInfoIndex : int32_t
    {
        kCurrentState = 0,
        kNextState = 1,
        kExitState = 2,
    };
    enum RecorderMode : int32_t
    {
        kRecorderOffline = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2,
    };

    // Everything the evaluation works on, from the animator's allocator;
    // all null while not built.
    struct CobrelDataSet
    {
        cobrel::animation::AvatarConstant* m_AvatarConstant = nullptr;
        cobrel::animation::AvatarInput* m_AvatarInput = nullptr;
        cobrel::animation::AvatarOutput* m_AvatarOutput = nullptr;
        cobrel::animation::AvatarMemory* m_AvatarMemory = nullptr;
        // Holds the controller workspace once a controller is set up.
        cobrel::animation::AvatarWorkspace* m_AvatarWorkspace = nullptr;
        const cobrel::animation::ControllerConstant* m_ControllerConstant = nullptr;
        cobrel::animation::AnimationSetMemory* m_AnimationSetMemory = nullptr;
        LudraEngine::Animation::AnimatorGenericBindingConstant* m_GenericBindingConstant = nullptr;
        LudraEngine::Animation::AvatarBindingConstant* m_AvatarBindingConstant = nullptr;
        const LudraEngine::Animation::AnimationSetBindings* m_AnimationSetBindings = nullptr;
        // 0 while the avatar memory is a tree of allocations, else the size
        // of the one block that replaced it (the controller memory then
        // lies inside and is never freed on its own).
        uint32_t m_AvatarMemorySize = 0;
        bool m_OwnsAvatarConstant = false;
    };

    Animator(MemLabelId label, ObjectCreationMode mode);
    ~Animator() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    virtual void TransformChanged(int32_t changeMask);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Working data.
    void CreateObject();
    void ClearObject();
    bool Prepare();
    bool IsInitialize() const;
    bool IsValid() const { return m_Controller.GetInstanceID() != 0; }
    bool IsHuman() const;
    Avatar* GetAvatar() const;
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    const cobrel::animation::AvatarConstant* GetAvatarConstant();
    Transform& GetAvatarRoot();
    const CobrelDataSet& GetDataSet() const { return m_EvaluationDataSet; }
    void UpdateInManager();

    // Culling.
    void InitializeVisibilityCulling();
    void ClearContainedRenderers();
    bool IsVisible() const { return m_Visible; }
    void SetVisibleRenderers(bool visible);
    bool IsAnyRendererVisible() const;
    size_t GetContainedRendererCount() const { return m_ContainedRenderers.size(); }

    // Behaviours.
    const std::vector<PPtr<Object>>& GetStateMachineBehaviours() const { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const;
    bool IsStateMachineOnWorkersAllowed() const { return m_StateMachineOnWorkers; }

    // Parameters, jumps and queries.
    int32_t SetBool(int32_t id, bool value) { return SetValueBool(id, value); }
    int32_t SetTrigger(int32_t id) { return SetValueBool(id, true); }
    int32_t ResetTrigger(int32_t id) { return SetValueBool(id, false); }
    int32_t GetBool(int32_t id, bool& value) const;
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    void GotoState(int32_t layer, int32_t stateID, float normalizedTime, float transitionDuration,
                   float transitionTime);
    void Play(int32_t stateID, int32_t layer, float normalizedTime) { GotoState(layer, stateID, normalizedTime, 0, 0); }
    void CrossFade(int32_t stateID, float transitionDuration, int32_t layer, float normalizedTime)
    {
        GotoState(layer, stateID, normalizedTime, transitionDuration, 0);
    }
    bool GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info);
    bool FindAnimatorStateInfo(int32_t layer, int32_t stateID, AnimatorStateInfo& info);
    bool IsInTransitionInternal(int32_t layer);
    float GetLayerWeight(int32_t layer);
    // The clips the layer's state machine and trees played in the last
    // evaluation, with the weights the transition gave them: the current
    // state's while it is not leaving, else the next state's while one is
    // entered. False, with out empty, when the layer index fails.
    bool GetAnimatorClipInfo(int32_t layer, bool current, std::vector<AnimatorClipInfo>& out);
    bool ValidateLayerIndex(int32_t layer);
    const std::vector<AnimationClip*>& GetAnimationClipsCache();
    // Both phases for this animator alone, at once: the state machines and
    // layers, the character's move, the humanoid's retarget, solve and
    // skeleton, then the writes into the hierarchy. False when not
    // initialized.
    bool Update(float deltaTime);
    using Super::Update;

    // The engine of the manager's steps: for each animator (one job per
    // animator and step kind, the main thread's callbacks between the
    // batches) the FK/move phase, the retarget/IK/write phase, or both. An
    // animator in update mode 2 takes the unscaled time while the world
    // plays.
    static void UpdateAvatars(Animator* const* animators, int count, float deltaTime, bool fkMove,
                              bool retargetIKWrite, float unscaledDeltaTime);
    // The root motion of the last FK step, in world space.
    const Vector3f& GetDeltaPosition() const { return m_StepOutputs.deltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_StepOutputs.deltaRotation; }
    const Vector3f& GetVelocity() const { return m_StepOutputs.velocity; }
    const Vector3f& GetAngularVelocity() const { return m_StepOutputs.angularVelocity; }
    // A skinning job that reads the pose holds this fence; the animator
    // completes it before the pose changes.
    JobFence& GetReadWriteGlobalSpaceSkeletonPoseFence() { return m_PoseFence; }
    // The finished global pose of the last write step, else a temporary one
    // from the default pose placed at the avatar's position (set
    // `temporary`; free it with FreeGlobalSpaceSkeletonPose); null without
    // a skeleton pose.
    const cobrel::skeleton::SkeletonPose* GetGlobalSpaceSkeletonPose(cobrel::skeleton::SkeletonPose*& temporary);
    void FreeGlobalSpaceSkeletonPose(cobrel::skeleton::SkeletonPose* temporary);
    // Set when its transforms lie under another animator's (or another's
    // under it): its writes then run in one job with the other marked ones,
    // in list order.
    bool IsNestedWrite() const { return m_NestedWrite; }
    bool m_FireEvents = true;

    // Recorder.
    AvatarPlayback& GetRecorder() { return m_AvatarPlayback; }
    void SetRecorderMode(int32_t mode) { m_RecorderMode = mode; }
    int32_t GetRecorderMode() const { return m_RecorderMode; }
    void PrepareForPlayback();
    void Record(float deltaTime);
    void SetPlaybackTimeInternal(float time);
    float GetPendingPlaybackDelta() const { return m_PendingPlaybackDelta; }
    float GetPlaybackTime() const { return m_PlaybackTime; }

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

    // Manager lists (the animator manager's slots; -1 when absent).
    int32_t m_NormalListSlot = -1;
    int32_t m_FixedListSlot = -1;

private:
    void InitStep(float deltaTime);
    void EvaluateSMInternal();
    void FKStep();
    void RetargetStep();
    void AvatarIKAndEndStep();
    void AvatarWriteStep();
    void FireAnimationEvents();
    bool FireBehaviours(uint32_t messages);
    void ApplyOnAnimatorMove();
    bool ApplyBuiltinRootMotion();
    void ApplyOnAnimatorIK(int32_t layer);
    void WriteMainThread(float stepTime, float deltaTime);
    void MarkNestedAnimators();
    static void FKStepJob(void* animator);
    static void RetargetStepJob(void* animator);
    static void AvatarIKAndEndStepJob(void* animator);
    static void AvatarWriteStepJob(void* animator);
    friend struct AnimatorStepBatch;

    int32_t SetValueBool(int32_t id, bool value);
    // The bool slot of a bool or trigger parameter, with the parameter's
    // index in the controller's layout when it has one.
    int32_t FindBoolParameter(int32_t id, int32_t& index, bool*& slot) const;
    void SetupAvatarCobrelDataSet(const cobrel::animation::AvatarConstant* avatarConstant);
    void SetupControllerCobrelDataSet(const cobrel::animation::ControllerConstant* controllerConstant,
                                      const LudraEngine::Animation::AnimationSetBindings* bindings);
    void SetupStateMachineBehaviours();
    void CleanupStateMachineBehaviours();
    void SetupAnimationClipsCache();
    cobrel::animation::ControllerMemory* GetControllerMemory() const;
    bool LayerMachine(int32_t layer, const cobrel::statemachine::StateMachineConstant*& constant,
                      cobrel::statemachine::StateMachineMemory*& memory);
    static void VisibilityCallback(void* userData, Object* sender, int32_t eventKind);
    void AddContainedRenderers(Transform& transform);

    cobrel::memory::CobrelAllocator m_Allocator;
    CobrelDataSet m_EvaluationDataSet;
    bool m_Visible = false;
    float m_Speed = 1.0f;
    std::vector<Object*> m_ContainedRenderers;
    std::vector<PPtr<Object>> m_StateMachineBehaviours;
    bool m_StateMachineOnWorkers = true;
    UserListNode m_AvatarNode;
    UserListNode m_ControllerNode;
    AvatarPlayback m_AvatarPlayback;
    int32_t m_RecorderMode = kRecorderOffline;
    float m_PendingPlaybackDelta = 0.0f;
    float m_PlaybackTime = 0.0f;
    std::vector<AnimationClip*> m_AnimationClipsCache;
    JobFence m_PoseFence;
    // The avatar root found when the working data was built.
    Transform* m_AvatarRoot = nullptr;
    bool m_NestedWrite = false;

    // What the step jobs write, on cache lines of its own: beside the fields
    // the main thread reads between the batches, each job's writes would take
    // those lines from it and its reads take them back from the worker.
    struct alignas(64) StepOutputs
    {
        Vector3f deltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
        Quaternionf deltaRotation = Quaternionf::identity();
        Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f bodyPosition = Vector3f(0.0f, 0.0f, 0.0f);
        Quaternionf bodyRotation = Quaternionf::identity();
        // Set by the write job when its hierarchy's changes needed no
        // message, so the main thread's notification pass has nothing to send.
        bool transformChangesSettled = false;
    };
    StepOutputs m_StepOutputs;
};

// Tells the animator whether a behaviour's script class is shared by every
// animator (the script bridge knows the classes' attributes). Without one
// installed every behaviour is shared.
using SharedBehaviourQuery = bool (*)(Object& behaviour, bool& shared);
void SetStateMachineBehaviourSharedQuery(SharedBehaviourQuery query);

// Which animators want updates: the normal list (update modes 0 and 2) and
// the fixed-step list (mode 1).
std::vector<Animator*>& GetAnimatorNormalList();
std::vector<Animator*>& GetAnimatorFixedList();

void RegisterClass_Animator();
