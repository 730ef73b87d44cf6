/*
 * Answers the controller interface by forwarding to the overridden controller and swapping clips
 * on the way. Every forwarded call first goes through Target(), which yields null for a missing
 * controller or a loop, and the callers turn that null into an empty answer. The bindings are a
 * cache: built on first request, dropped by ClearAsset, and built again on the next request. A
 * user-list node on the overridden controller brings its change messages here, and they are passed
 * on to this controller's own users.
 */
#include "Runtime/Animation/AnimatorOverrideController.h"

#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

namespace
{
// The getters below return references, so their empty answers need objects that outlive the call.
const std::vector<StateBehaviourReference> kNoBehaviours;
const StateMachineBehaviourVectorDescription kNoDescription;
// Override controllers may override each other; a chain this long is a loop.
constexpr int kMaxOverrideChain = 32;

void ControllerOrClipModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->OnControllerOrClipModified();
}
}  // namespace

AnimatorOverrideController::AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_BindingAllocator(kMemAnimation), m_ControllerNode(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    ClearAsset();
}

// Walks at most 32 links to see whether the chain ends in a controller that is not an override,
// but returns the direct one, so that the overrides in between still apply. For outer -> inner ->
// controller the result is inner. A missing link or a loop such as a -> b -> a gives null.
RuntimeAnimatorController* AnimatorOverrideController::Target() const
{
    RuntimeAnimatorController* direct = m_Controller;
    RuntimeAnimatorController* link = direct;
    for (int i = 0; i < kMaxOverrideChain && link != nullptr; ++i)
    {
        if (link->GetClassID() != ClassID_AnimatorOverrideController)
            return direct;
        link = static_cast<AnimatorOverrideController*>(link)->m_Controller;
    }
    return nullptr;
}

template <class TransferFunction>
void AnimationClipOverride::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_OriginalClip, "m_OriginalClip");
    transfer.Transfer(m_OverrideClip, "m_OverrideClip");
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

const ObjectTransferRedirects<AnimatorOverrideController> AnimatorOverrideController::kTransferRedirects;

const cobrel::animation::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetAsset() : nullptr;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetOriginalClips() const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetAnimationClips() : std::vector<PPtr<AnimationClip>>();
}

namespace
{
// Compares instance IDs, so neither clip is dereferenced to find the pair. When a base clip is
// listed twice, the earlier pair wins.
const AnimationClipOverride* FirstPairFor(const std::vector<AnimationClipOverride>& pairs,
                                          const PPtr<AnimationClip>& base)
{
    for (const AnimationClipOverride& pair : pairs)
        if (pair.m_OriginalClip.GetInstanceID() == base.GetInstanceID())
            return &pair;
    return nullptr;
}
}  // namespace

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetAnimationClips() const
{
    // As many entries as the base list, in its order, so that the graph's
    // clip indices keep their meaning.
    std::vector<PPtr<AnimationClip>> clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* pair = FirstPairFor(m_Clips, clip))
        {
            // Converting the reference to a pointer resolves it, so an override that is empty or
            // does not load falls back to the base clip. With base {walk, run} and the pair (walk,
            // empty) the result is still {walk, run}.
            const AnimationClip* replacement = pair->m_OverrideClip;
            clip = replacement != nullptr ? pair->m_OverrideClip : pair->m_OriginalClip;
        }
    return clips;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetOverrideClips() const
{
    std::vector<PPtr<AnimationClip>> clips = GetOriginalClips();
    // Unlike GetAnimationClips, this does not resolve the override: the pair (walk, empty) puts an
    // empty reference in walk's place.
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* pair = FirstPairFor(m_Clips, clip))
            clip = pair->m_OverrideClip;
    return clips;
}

const LudraEngine::Animation::AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // A failed build leaves the pointer null, so each later request tries again until the
    // controller resolves.
    if (m_AnimationSetBindings == nullptr)
        BuildAsset();
    return m_AnimationSetBindings;
}

void AnimatorOverrideController::BuildAsset()
{
    ClearAsset();
    RuntimeAnimatorController* controller = Target();
    const cobrel::animation::ControllerConstant* asset = controller != nullptr ? controller->GetAsset() : nullptr;
    // Without a graph there is nothing to bind; the pairs are kept, so that
    // the overrides apply again once the controller resolves.
    if (asset == nullptr)
        return;
    RegisterAnimationClips();
    m_AnimationSetBindings =
        LudraEngine::Animation::CreateAnimationSetBindings(asset, GetAnimationClips(), m_BindingAllocator);
}

void AnimatorOverrideController::ClearAsset()
{
    // The member is null before the destroy call starts, so the same bindings cannot be destroyed
    // twice. BuildAsset comes through here as well, often with nothing built yet, and then a null
    // pointer is passed on.
    LudraEngine::Animation::DestroyAnimationSetBindings(std::exchange(m_AnimationSetBindings, nullptr),
                                                        m_BindingAllocator);
}

void AnimatorOverrideController::OnControllerOrClipModified()
{
    // The old bindings go before the users are told, so a user that asks for bindings while
    // handling the message gets newly built ones.
    ClearAsset();
    NotifyObjectUsers(kDidModifyAnimatorController);
}

void AnimatorOverrideController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Loading can happen again with another controller, so the link to the former one is dropped
    // first.
    m_ControllerNode.Clear();
    // Only a chain that ends is linked: a loop of overrides would tell
    // itself of its own changes for ever.
    if (Target() != nullptr)
        static_cast<RuntimeAnimatorController*>(m_Controller)->GetUserList().AddUser(m_ControllerNode);
    NotifyObjectUsers(kDidModifyAnimatorController);
}

void AnimatorOverrideController::MainThreadCleanup()
{
    // Unlinked before the base class cleans up, so that the overridden controller no longer lists
    // this object as a user.
    m_ControllerNode.Clear();
    Super::MainThreadCleanup();
}

cobrel::animation::ControllerConstant* AnimatorOverrideController::BuildCustomController(
    AnimationClip& clip, cobrel::memory::Allocator& allocator)
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->BuildCustomController(clip, allocator) : nullptr;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->StringFromID(id) : std::string();
}

const std::vector<StateBehaviourReference>& AnimatorOverrideController::GetBehaviours() const
{
    // Both branches are const lvalues of the same type, so the conditional yields a reference and
    // copies no vector.
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetBehaviours() : kNoBehaviours;
}

const StateMachineBehaviourVectorDescription& AnimatorOverrideController::GetStateMachineBehaviourVectorDescription()
    const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr ? controller->GetStateMachineBehaviourVectorDescription() : kNoDescription;
}

bool AnimatorOverrideController::HasMultiThreadedStateMachine() const
{
    RuntimeAnimatorController* controller = Target();
    return controller != nullptr && controller->HasMultiThreadedStateMachine();
}

void AnimatorOverrideController::RegisterClass()
{
    RegisterObjectClass<AnimatorOverrideController>("AnimatorOverrideController", false);
}

void AnimatorOverrideController::InitializeClass()
{
    // Both messages lead to the same handler, which drops the bindings and sends
    // kDidModifyAnimatorController on. In a chain of overrides, a change thus climbs one level at
    // a time up to the outermost one.
    GameObject::RegisterMessageHandler(kClassID, kDidModifyAnimatorController, &ControllerOrClipModified, 0);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion, &ControllerOrClipModified, 0);
}

void RegisterClass_AnimatorOverrideController()
{
    RegisterInitializeClassCallback(ClassID_AnimatorOverrideController, &AnimatorOverrideController::RegisterClass,
                                    &AnimatorOverrideController::InitializeClass, nullptr, nullptr);
}
