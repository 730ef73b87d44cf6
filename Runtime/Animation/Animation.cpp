/*
 * Plays animation clips on a game object through a list of states, one for each usable clip plus
 * clones made for queued playback. The states are built on first need; play calls then only set
 * weights, enable or stop states and fill the queue. UpdateAnimation does the work of a frame: it
 * syncs layers, advances states, deletes finished clones, starts queue entries that are due and
 * samples the pose. m_States owns the states, while the queue only points into it. Visibility of
 * the renderers found below the object decides whether the manager keeps updating the component.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The references are stored strongly: loading the component loads its clips.
constexpr int kStrongReferenceMeta = 0x800;
// Greater than any finite fade length, so a queue entry measured against it keeps waiting.
constexpr float kQueueForever = std::numeric_limits<float>::infinity();
// Below this a fade is instant.
constexpr float kMinFadeLength = 0.001f;
// Weights at or below this take no part in sampling.
constexpr float kMinPlayingWeight = 0.0001f;
// The awake modes that start the default clip: from a file, created from
// code, activation.
constexpr AwakeFromLoadMode kPlayOnAwakeModes = 0x1 | 0x4 | 0x8;

bool StopsAllLayers(int32_t mode)
{
    return (mode & Animation::kStopAll) != 0;
}

std::string NotFoundMessage(const std::string& name)
{
    return "The animation state " + name + " could not be played because it couldn't be found!\nPlease attach an "
           "animation clip with the name '" + name + "' or call this function only for existing animations.";
}

std::string NotAttachedMessage(const AnimationState& state)
{
    return std::string("The animation state ") + state.GetName().c_str() +
           " could not be played because it is not attached to the animation component!\nYou have to provide an "
           "animation state that is attached to the same animation component.";
}
}  // namespace

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kStrongReferenceMeta);
    transfer.Transfer(m_Animations, "m_Animations", kStrongReferenceMeta);
    // Remapping passes are concerned with object references only, and both are done by now.
    if constexpr (RemappingTransfer<TransferFunction>)
        return;
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Version 2 culled with a flag.
        if (transfer.IsVersionSmallerOrEqual(2) && !transfer.IsVersionSmallerOrEqual(1))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kCulling_BasedOnRenderers : kCulling_AlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kStrongReferenceMeta);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The two bounds-based culling kinds of old data cull by renderers now.
    if constexpr (TransferFunction::kIsReading)
    {
        // Done only on reading, so writing never changes the component.
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCulling_BasedOnRenderers;
    }
}

const ObjectTransferRedirects<Animation> Animation::kTransferRedirects;

Animation::Animation(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

Animation::~Animation()
{
    ThreadedCleanup();
}

// Can run more than once, since it leaves the lists empty; the destructor calls it again in any
// case.
void Animation::ThreadedCleanup()
{
    ReleaseAnimationStates();
    m_BoundCurves.clear();
    m_DirtyMask |= AnimationState::kRebindDirtyMask;
}

// Takes the component out of the manager's list and unhooks the renderer callbacks first, as both
// hold a pointer to it.
void Animation::MainThreadCleanup()
{
    RemoveFromManager();
    ClearContainedRenderers();
    Super::MainThreadCleanup();
}

void Animation::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ClearContainedRenderers();
    // Loading may have changed the culling type, so the renderers are collected afresh. Without
    // states this can wait, because BuildAnimationStates does it too.
    if (m_CullingType == kCulling_BasedOnRenderers && !m_States.empty())
        RecomputeContainedRenderers();
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (mode & kPlayOnAwakeModes) != 0 && gameObject != nullptr && gameObject->IsActive() &&
        IsWorldPlaying())
        Play(kStopAll);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Stop();
    // The bindings are dropped while inactive, and the dirty flag asks for new ones later.
    if (!m_BoundCurves.empty())
    {
        m_BoundCurves.clear();
        m_DirtyMask |= AnimationState::kRebindDirtyMask;
    }
}

// Decides afresh on each call: the node is unlinked first and linked again only if the conditions
// hold. Call it after a change to anything it tests, such as the states or visibility.
void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManagerPtr();
    const Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr || !gameObject->IsActive())
        return;
    if (IsWorldPlaying())
    {
        // In a playing world a component is updated only when enabled, with states, and either
        // visible or set to animate regardless. Outside one, the code below lists it without these
        // tests.
        if (!GetEnabled() || m_States.empty() || (!m_Visible && m_CullingType != kCulling_AlwaysAnimate))
            return;
        (m_AnimatePhysics ? manager->GetFixedList() : manager->GetFrameList()).push_back(m_ManagerNode);
        return;
    }
    manager->GetFrameList().push_back(m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

// --- Playing ---

bool Animation::Play(int32_t mode)
{
    // Without a default clip this fails silently; a clip that is set but has no state is logged.
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    AnimationState* state = GetState(clip);
    if (state == nullptr)
    {
        DebugStringToFile("Default clip could not be found in attached animations list.", 0, __FILE__, __LINE__,
                          LogMode::Log, GetInstanceID());
        return false;
    }
    Play(*state, mode);
    return true;
}

bool Animation::Play(const std::string& name, int32_t mode)
{
    if (mode == kQueuePlay)
        return QueueCrossFade(name, 0.0f, kCompleteOthers, kStopSameLayer) != nullptr;
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ErrorStringObject(NotFoundMessage(name), GetInstanceID());
        return false;
    }
    CrossFade(*state, 0.0f, mode, true);
    return true;
}

void Animation::Play(AnimationState& state, int32_t mode)
{
    if (mode == kQueuePlay)
        QueueCrossFade(state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(state, 0.0f, mode, true);
}

void Animation::CrossFade(const std::string& name, float fadeLength, int32_t mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ErrorStringObject(NotFoundMessage(name), GetInstanceID());
        return;
    }
    CrossFade(*state, fadeLength, mode, true);
}

// Goes over every state the mode touches: the target heads for weight 1, the others for 0. With a
// fade of 0.3 both happen over that time; with 0 the others are stopped on the spot. States on
// other layers are left alone unless the mode stops all.
void Animation::CrossFade(AnimationState& target, float fadeLength, int32_t mode, bool clearQueue)
{
    const bool allLayers = StopsAllLayers(mode);
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            // A running state goes on from where it is; a stopped one starts at 0.
            target.SetEnabled(true);
            if (fadeLength > kMinFadeLength)
                target.SetWeightTarget(1.0f, fadeLength, false);
            else
                target.SetWeightTargetImmediate(1.0f, false);
            target.SetupFadeout(fadeLength);
        }
        else if (fadeLength > kMinFadeLength)
            state->SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // Goes from the back, because DropQueueEntry erases the entry and shifts those behind it.
    // UpdateQueuedAnimations passes false, so that starting one entry does not throw away the ones
    // still waiting.
    if (clearQueue)
    {
        for (size_t i = m_Queue.size(); i-- > 0;)
            if (allLayers || m_Queue[i].state->GetLayer() == target.GetLayer())
                DropQueueEntry(i);
    }
    // The loop above doubles as the search, so only now is it known whether the target belongs to
    // this component.
    if (!found)
        ErrorStringObject(NotAttachedMessage(target), GetInstanceID());
}

AnimationState* Animation::QueueCrossFade(const std::string& name, float fadeLength, int32_t queueMode,
                                          int32_t playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ErrorStringObject(NotFoundMessage(name), GetInstanceID());
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int32_t queueMode,
                                          int32_t playMode)
{
    // A clone is queued rather than the state itself, so a clip can wait behind its own running
    // playback. The component owns the clone, and the returned pointer is good only until
    // UpdateAnimation cleans it up.
    AnimationState* clone = CloneAnimation(&state);
    if (clone == nullptr)
    {
        ErrorStringObject(NotAttachedMessage(state), GetInstanceID());
        return nullptr;
    }
    clone->SetAutoCleanup();
    // Any other mode starts the clone at once and drops waiting entries on the layers concerned.
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

// The state is only marked here and stays in m_States; UpdateAnimation deletes it later. That lets
// this run while a caller is looping over the states.
void Animation::DropQueueEntry(size_t index)
{
    AnimationState* state = m_Queue[index].state;
    m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(index));
    state->Stop();
    state->SetAutoCleanup();
    state->SetPendingCleanup();
}

// Queued clones are in m_States as well, but have to be dropped from the queue too, or they would
// start later.
void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    while (!m_Queue.empty())
        DropQueueEntry(m_Queue.size() - 1);
}

bool Animation::IsPlaying()
{
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* s) { return s->GetEnabled(); });
}

bool Animation::IsPlaying(const std::string& name)
{
    BuildAnimationStates();
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled())
            continue;
        // A clone also answers to its source's name: while "Walk - Queued Clone" runs, a query for
        // "Walk" gives true.
        if (name == state->GetName().c_str() || (state->IsClone() && name == state->GetSourceName().c_str()))
            return true;
    }
    return false;
}

// Samples the states as they stand, without advancing time. Dirty flags are collected from all
// states, including those that take no part in the pose.
void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyMask |= state->TakeDirtyMask();
        any = any || (state->HasClip() && state->GetEnabled() && state->GetWeight() > kMinPlayingWeight);
    }
    if (any)
        SampleInternal();
}

// --- States ---

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (name == state->GetName().c_str())
            return state;
    return nullptr;
}

// A clone shares its source's clip but is appended behind it, so the source is the one found
// first.
AnimationState* Animation::GetState(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

// Clones for queued playback are counted too, so the number can change from one update to the
// next.
int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && size_t(index) < m_States.size() ? m_States[size_t(index)] : nullptr;
}

void Animation::BuildAnimationStates()
{
    // Does nothing once there are states, which makes it cheap to call before each lookup. For the
    // same reason, a change to m_Animations has no effect until the states are released.
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = LegacyAnimationCurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference;
        if (clip == nullptr)
            continue;
        if (!clip->IsLegacy())
        {
            DebugStringToFile((std::string("The AnimationClip '") + clip->GetName() +
                               "' used by the Animation component '" + GetName() + "' must be marked as Legacy.")
                                  .c_str(),
                              0, __FILE__, __LINE__, LogMode::Warning, clip->GetInstanceID());
            continue;
        }
        auto* state = NewWithLabel<AnimationState>(kMemAnimation);
        // The clip's own wrap mode wins; 0 means it has none and the component's applies.
        const int32_t wrapMode = clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode;
        state->Init(LudraStr(clip->GetName()), clip, now, wrapMode, false);
        m_States.push_back(state);
    }
    if (m_CullingType == kCulling_BasedOnRenderers)
        RecomputeContainedRenderers();
    m_DirtyMask |= AnimationState::kRebindDirtyMask;
    // Must follow the loop, as AddToManager turns away a component without states in a playing
    // world.
    AddToManager();
}

// The caller takes the state out of m_States first. Queue entries for it go here, so none is left
// pointing at freed memory.
void Animation::DeleteState(AnimationState* state)
{
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [state](const QueuedAnimation& entry) { return entry.state == state; }),
                  m_Queue.end());
    DeleteWithLabel(state, kMemAnimation);
}

// The queue is emptied first because its entries point to the states deleted below.
void Animation::ReleaseAnimationStates()
{
    m_Queue.clear();
    for (AnimationState* state : m_States)
        DeleteWithLabel(state, kMemAnimation);
    m_States.clear();
    m_ActiveCount = 0;
}

AnimationState* Animation::CloneAnimation(AnimationState* source)
{
    BuildAnimationStates();
    // Only a state of this component can be cloned; null or a foreign one gives null, which
    // QueueCrossFade reports.
    if (source == nullptr || std::find(m_States.begin(), m_States.end(), source) == m_States.end())
        return nullptr;
    auto* clone = NewWithLabel<AnimationState>(kMemAnimation);
    const std::string name = std::string(source->GetName().c_str()) + " - Queued Clone";
    clone->Init(LudraStr(name.c_str()), source->GetClip(), LegacyAnimationCurrentTime(), source->GetWrapMode(), true);
    clone->SetSourceName(source->GetName());
    clone->SetLayer(source->GetLayer());
    // The curves are the source's: no binding again.
    clone->SetClonedCurves(*source);
    // Discards the flags the new state raised while being set up. With the curves taken over, only
    // the layers need refreshing, and that is flagged below.
    clone->TakeDirtyMask();
    // May move the vector's storage, so a loop that can lead here must go by index, as
    // UpdateAnimation does.
    m_States.push_back(clone);
    m_DirtyMask |= AnimationState::kLayersDirtyMask;
    return clone;
}

// --- The update ---

// A state without length takes no part: its normalised time would divide by
// zero and hand every state of the layer a NaN time.
void Animation::SyncLayerTime(int32_t layer)
{
    // Brings the layer to one common normalised time and speed, the weighted means. Take two
    // states of equal weight and speed 1, ending at 2 and 4, both at time 1: their positions 0.5
    // and 0.25 average to 0.375, so the times become 0.75 and 1.5. The speeds come out as 0.75 and
    // 1.5 as well, and both finish a cycle together.
    double weightSum = 0.0;
    double speedSum = 0.0;
    double timeSum = 0.0;
    for (const AnimationState* state : m_States)
    {
        const double end = state->GetRange().second;
        if (!state->GetEnabled() || state->GetLayer() != layer || end == 0.0)
            continue;
        // A negative weight counts as 0, so it cannot cancel out the others.
        const double weight = std::max(0.0f, state->GetWeight());
        weightSum += weight;
        speedSum += weight * state->GetSpeed() / end;
        timeSum += weight * (state->GetTime() / end);
    }
    // With next to no weight the means would be meaningless or a division by zero, so times and
    // speeds stay as they are.
    if (weightSum <= 0.0001)
        return;
    for (AnimationState* state : m_States)
    {
        const double end = state->GetRange().second;
        if (!state->GetEnabled() || state->GetLayer() != layer || end == 0.0)
            continue;
        state->SetEffectiveSpeed(float(end * (speedSum / weightSum)));
        state->SetTime(end * (timeSum / weightSum));
    }
}

// Gives the longest time any enabled state still has to run, over all layers and on the given one.
// With nothing running both are 0, which lets a queue entry start at once.
void Animation::GetQueueTimes(int32_t layer, float& allLayersTime, float& layerTime) const
{
    allLayersTime = 0.0f;
    layerTime = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->GetEnabled())
            continue;
        const bool onLayer = state->GetLayer() == layer;
        const int32_t wrapMode = state->GetWrapMode();
        if (wrapMode == kLegacyWrapDefault || wrapMode == kLegacyWrapOnce)
        {
            // A state ending at 3.0 and now at 2.6 gives 0.4. One past its end gives a negative
            // value, which the maximum with 0 discards.
            const float remaining = float(state->GetRange().second - state->GetTime());
            allLayersTime = std::max(allLayersTime, remaining);
            if (onLayer)
                layerTime = std::max(layerTime, remaining);
            continue;
        }
        // A state that never ends holds the queue behind it.
        allLayersTime = kQueueForever;
        if (onLayer)
            layerTime = kQueueForever;
    }
}

bool Animation::UpdateQueuedAnimations()
{
    bool started = false;
    // Negative means not yet worked out; GetQueueTimes never returns less than 0. The values are
    // shared between entries as long as the layer stays the same.
    float allLayersTime = -1.0f;
    float layerTime = -1.0f;
    int32_t cachedLayer = 0;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // Copied, since the entry is erased before it is used.
        const QueuedAnimation entry = m_Queue[i];
        const int32_t layer = entry.state->GetLayer();
        float chosen = 0.0f;
        if (StopsAllLayers(entry.playMode))
        {
            if (allLayersTime < 0.0f)
            {
                GetQueueTimes(layer, allLayersTime, layerTime);
                cachedLayer = layer;
            }
            chosen = allLayersTime;
        }
        else
        {
            if (layer != cachedLayer || layerTime < 0.0f)
            {
                GetQueueTimes(layer, allLayersTime, layerTime);
                cachedLayer = layer;
            }
            chosen = layerTime;
        }
        // An entry starts once the time left is no more than its fade, so that the fade overlaps
        // the end of what is playing. With 0.4 left, a fade of 0.5 starts now and one of 0.3
        // waits.
        if (entry.fadeLength < chosen)
        {
            ++i;
            continue;
        }
        m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
        CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
        started = true;
        // The started state now runs too, so the times are worked out again. A following entry on
        // the same layer then waits for it instead of starting in the same update. The index stays
        // put, as the erase moved the next entry into its place.
        allLayersTime = -1.0f;
        layerTime = -1.0f;
    }
    return started;
}

void Animation::UpdateAnimation(double now)
{
    // Comes before the states advance, so that they move on from the common time at the common
    // speed.
    for (int32_t layer : m_SyncLayers)
        SyncLayerTime(layer);
    bool needsSample = false;
    // States a fade stopped in this update; their last pose is still sampled.
    // The list's storage is kept between updates, so the frame allocates
    // nothing once it has grown (an update run from inside this one starts
    // with an empty list of its own).
    std::vector<AnimationState*> stopped;
    stopped.swap(m_StoppedScratch);
    stopped.clear();
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // A state due for cleanup is kept out of the list, because it is deleted further down and
        // could not be sampled afterwards.
        if (state->GetEnabled() && state->UpdateAnimationState(now, *this) && !state->IsPendingCleanup())
            stopped.push_back(state);
        // Event handlers may have changed the list: find the state again.
        if (i >= m_States.size() || m_States[i] != state)
        {
            const auto found = std::find(m_States.begin(), m_States.end(), state);
            // The state is gone, so i already refers to another one and must not be advanced. The
            // old pointer is only compared, never followed.
            if (found == m_States.end())
                continue;
            i = size_t(found - m_States.begin());
        }
        needsSample = needsSample || (state->HasClip() && state->GetEnabled() && state->GetWeight() > kMinPlayingWeight);
        m_DirtyMask |= state->TakeDirtyMask();
        if (state->IsPendingCleanup())
        {
            // The loops after this one still follow the pointers in stopped, so the state has to
            // leave that list before it is deleted.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            m_States.erase(m_States.begin() + std::ptrdiff_t(i));
            DeleteState(state);
            m_DirtyMask |= AnimationState::kLayersDirtyMask;
            m_ActiveCount = 0;
            continue;
        }
        ++i;
    }
    // The call stands on the left on purpose: the other way round, the short circuit would skip
    // the queue whenever a sample was already due.
    needsSample = UpdateQueuedAnimations() || needsSample;
    for (AnimationState* state : stopped)
        state->SetupUnstoppedState();
    // Forces the sample even if nothing else plays, so that each setup above is matched by its
    // cleanup below.
    if (!stopped.empty())
        needsSample = true;
    if (needsSample)
    {
        SampleInternal();
        for (AnimationState* state : stopped)
            state->CleanupUnstoppedState();
    }
    // Hands the grown storage back for the next update.
    m_StoppedScratch.swap(stopped);
}

// --- Culling ---

void Animation::RecomputeContainedRenderers()
{
    // The old callbacks go first, or a renderer found again would be registered twice.
    ClearContainedRenderers();
    if (Transform* transform = QueryComponent<Transform>())
        LudraEngine::Animation::CollectHierarchyRenderers(*transform, m_ContainedRenderers,
                                                          &Animation::AnimationVisibilityCallback, this);
    CheckRendererVisibleState();
}

// With no renderers the result is false, so a component that culls by them is not updated in a
// playing world.
void Animation::CheckRendererVisibleState()
{
    const bool visible = std::any_of(m_ContainedRenderers.begin(), m_ContainedRenderers.end(),
                                     [](Object* r) { return static_cast<Renderer*>(r)->IsVisibleInScene(); });
    SetVisibleInternal(visible);
}

void Animation::SetVisibleInternal(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // Read before AddToManager, which unlinks the node in any case. Only a component that was out
    // of the list and is now in it gets the extra update.
    const bool wasInList = IsInManagerList();
    AddToManager();
    // Brought up to date before it is drawn.
    if (!wasInList && IsInManagerList())
        UpdateAnimation(LegacyAnimationCurrentTime());
}

// Removal goes by the same function and user data that the registration used, so the two must be
// kept alike.
void Animation::ClearContainedRenderers()
{
    for (Object* renderer : m_ContainedRenderers)
        renderer->RemoveEvent(&Animation::AnimationVisibilityCallback, this);
    m_ContainedRenderers.clear();
}

void Animation::AnimationVisibilityCallback(void* userData, Object* sender, int32_t eventKind)
{
    auto* animation = static_cast<Animation*>(userData);
    std::vector<Object*>& renderers = animation->m_ContainedRenderers;
    const auto found = std::find(renderers.begin(), renderers.end(), sender);
    if (found == renderers.end())
        return;
    switch (eventKind)
    {
        case kBecameVisibleEvent:
            // One visible renderer is enough, so the others need no look.
            animation->SetVisibleInternal(true);
            break;
        case kBecameInvisibleEvent:
            // Others may still be visible, so all of them are checked again.
            animation->CheckRendererVisibleState();
            break;
        case kWillDestroyEvent:
            *found = renderers.back();
            // Overwriting with the last element and popping avoids a shift, as the order carries
            // no meaning. The pointer must go now, since ClearContainedRenderers would otherwise
            // call into a destroyed renderer.
            renderers.pop_back();
            break;
        default:
            break;
    }
}

// --- Class ---

void Animation::RegisterClass()
{
    RegisterObjectClass<Animation>("Animation", false);
}

void Animation::InitializeClass()
{
    AnimationState::InitializeClass();
    AnimationManager::InitializeClass();
    // Lets data saved under the older field names load. The second pair leads to the flag that
    // Transfer reads for version 2.
    RegisterAllowNameConversion("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterAllowNameConversion("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

// Runs in the reverse order of InitializeClass.
void Animation::CleanupClass()
{
    AnimationManager::CleanupClass();
    AnimationState::CleanupClass();
}

void RegisterClass_Animation()
{
    RegisterInitializeClassCallback(ClassID_Animation, &Animation::RegisterClass, &Animation::InitializeClass, nullptr,
                                    &Animation::CleanupClass);
}
