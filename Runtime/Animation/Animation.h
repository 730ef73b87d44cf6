// The legacy animation component: it turns its list of clips into named
// states and plays them by name with play, cross-fade and queued cross-fade,
// advancing its states once an update and blending them onto the object's
// hierarchy by layer and additive states. With renderer culling it leaves the
// update while none of its hierarchy's renderers is visible.
//
// m_States owns its states; m_Queue's entries point at clones among them. The
// dirty mask's bit 0 asks for the curves to be bound again, bit 1 for the
// states to be sorted by layer again; m_ActiveCount 0 asks for the per-curve
// state masks to be rebuilt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GameCode/Behaviour.h"

class AnimationClip;
class AnimationState;
class Transform;

class Animation final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Animation;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<Animation> kTransferRedirects;

    enum CullingType
    {
        kCulling_AlwaysAnimate = 0,
        kCulling_BasedOnRenderers = 1,
    };
    // Only bit 2 of a play mode is tested; 1 passed to Play queues instead.
    enum PlayMode
    {
        kStopSameLayer = 0,
        kQueuePlay = 1,
        kStopAll = 4,
    };
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 2,
    };
    static constexpr size_t kMaxActiveStates = 32;

    Animation(MemLabelId label, ObjectCreationMode mode);
    ~Animation() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // --- Playing ---
    // The default clip: false without one or when no state plays it.
    bool Play(int32_t mode);
    // False (and the error logged) when no state has that name: answering
    // true for a clip that never plays would report the failure as success.
    bool Play(const std::string& name, int32_t mode);
    void Play(AnimationState& state, int32_t mode);
    void CrossFade(const std::string& name, float fadeLength, int32_t mode);
    void CrossFade(AnimationState& target, float fadeLength, int32_t mode, bool clearQueue);
    AnimationState* QueueCrossFade(const std::string& name, float fadeLength, int32_t queueMode, int32_t playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int32_t queueMode, int32_t playMode);
    void Stop();
    bool IsPlaying();
    bool IsPlaying(const std::string& name);
    // Applies every enabled state at once.
    void Sample();

    // --- States ---
    AnimationState* GetState(const std::string& name);
    AnimationState* GetState(AnimationClip* clip);
    AnimationState* CloneAnimation(AnimationState* source);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    void BuildAnimationStates();
    void ReleaseAnimationStates();
    const std::vector<AnimationState*>& GetStates() const { return m_States; }
    size_t GetQueueLength() const { return m_Queue.size(); }
    // Layers whose enabled states run in step.
    void AddSyncLayer(int32_t layer) { m_SyncLayers.push_back(layer); }

    // --- The update ---
    void UpdateAnimation(double now);
    void SyncLayerTime(int32_t layer);
    bool UpdateQueuedAnimations();

    // --- Culling ---
    void RecomputeContainedRenderers();
    void CheckRendererVisibleState();
    void SetVisibleInternal(bool visible);
    void ClearContainedRenderers();
    bool IsVisible() const { return m_Visible; }
    size_t GetContainedRendererCount() const { return m_ContainedRenderers.size(); }

    // --- Binding and blending (AnimationBlending.cpp) ---
    void SampleInternal();
    void ValidateBoundCurves();
    void RebuildStateForEverything();
    // False when more than kMaxActiveStates states could blend.
    bool RebuildBoundStateMask();
    void BlendOptimized();
    void BlendGeneric();
    void BlendAdditive();
    void SendTransformChangedToCachedTransform();
    const std::vector<BoundCurveDeprecated>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }
    uint32_t GetTransformChangeMask() const { return m_TransformChangeMask; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    bool IsInManagerList() const { return m_ManagerNode.IsInList(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kCulling_AlwaysAnimate;

    ListNode<Animation> m_ManagerNode{this};

private:
    struct QueuedAnimation
    {
        int32_t playMode;
        float fadeLength;
        AnimationState* state;
    };

    static void AnimationVisibilityCallback(void* userData, Object* sender, int32_t eventKind);
    void DeleteState(AnimationState* state);
    void DropQueueEntry(size_t index);
    void GetQueueTimes(int32_t layer, float& allLayersTime, float& layerTime) const;
    void ThreadedCleanup();
    void CollectAffectedTransforms(Transform& transform);

    std::vector<Transform*> m_AffectedTransforms;
    uint32_t m_TransformChangeMask = 0;
    std::vector<Object*> m_ContainedRenderers;
    std::vector<bool> m_RendererVisible;
    std::vector<BoundCurveDeprecated> m_BoundCurves;
    std::vector<AnimationState*> m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    uint32_t m_ActiveCount = 0;
    uint32_t m_DirtyMask = 0;
    std::vector<int32_t> m_SyncLayers;
    bool m_Visible = false;
    std::vector<QueuedAnimation> m_Queue;
    std::vector<AnimationState*> m_StoppedScratch;
};

void RegisterClass_Animation();
