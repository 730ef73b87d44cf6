/*
 * Loads a controller's state machine graph and keeps the animation-set bindings derived from it
 * and the clips. Reading fills the blob allocator, then checks the graph and puts an empty one in
 * place of a damaged one; waking the object builds the bindings. From then on they act as a cache:
 * a modified clip drops them and notifies the users, and the next request builds them again.
 * Replacing, rereading or clearing the graph drops them too, before the data they were built from
 * changes.
 */
#include "Runtime/Animation/AnimatorController.h"

#include <type_traits>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"

namespace
{
// Only the animator's threading choice is stored for the inspector.
constexpr int kThreadingMeta = 0x1;

// A behaviour reference as the oldest controllers listed them.
struct StateMachineBehaviourInfo
{
    StateBehaviourReference m_Behaviour;
    static const char* GetTypeString() { return "StateMachineBehaviourInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Behaviour, "m_Behaviour");
    }
};

// The cast relies on the registration in InitializeClass, which ties this handler to this class's
// ID, so the receiver is an AnimatorController.
void ClipModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorController*>(receiver)->OnClipModified();
}

// An empty controller (no layers, no machines, no parameters) in the blob
// allocator, for a controller whose stored graph is unusable.
cobrel::animation::ControllerConstant* MakeEmptyController(cobrel::memory::ChainedAllocator& blob)
{
    auto* controller = blob.Construct<cobrel::animation::ControllerConstant>(4);
    if (controller == nullptr)
        return nullptr;
    controller->m_Values = blob.Construct<cobrel::ValueArrayConstant>(4);
    controller->m_DefaultValues = blob.Construct<cobrel::ValueArray>(4);
    return controller;
}
}  // namespace

AnimatorController::AnimatorController(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_Allocator(4096, kMemAnimation), m_BindingAllocator(kMemAnimation)
{
}

AnimatorController::~AnimatorController()
{
    ClearAsset();
}

// Goes by the usable flag and not the pointer alone, so a graph that failed validation is not
// handed out. After a fallback to the empty controller the flag is set again and callers get that
// one.
const cobrel::animation::ControllerConstant* AnimatorController::GetAsset()
{
    return m_ControllerUsable ? m_Controller : nullptr;
}

const LudraEngine::Animation::AnimationSetBindings* AnimatorController::GetAnimationSetBindings()
{
    // Before the first AwakeFromLoad with a graph, and after ClearAsset, the flag is false and the
    // result is null instead of a build from incomplete data.
    if (m_AnimationSetBindings == nullptr && m_BindingsWanted)
        BuildBindings();
    return m_AnimationSetBindings;
}

std::string AnimatorController::StringFromID(uint32_t id) const
{
    // An identifier without an entry yields an empty string.
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

// Takes the graph as usable without running the checks a read goes through, so the caller must
// pass a well-formed one. The bindings are not built here: the next request does it if the
// controller has already awakened, else AwakeFromLoad.
void AnimatorController::SetController(cobrel::animation::ControllerConstant* controller, uint32_t size)
{
    DestroyBindings();
    m_Controller = controller;
    m_ControllerSize = size;
    m_ControllerUsable = controller != nullptr;
}

void AnimatorController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A repeated awake keeps bindings that still exist. Without a graph it returns before the flag
    // is set, so this call starts no build.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    m_BindingsWanted = true;
    BuildBindings();
}

// Both callers make sure no bindings exist first; the assignment would otherwise lose the old ones
// without freeing them.
void AnimatorController::BuildBindings()
{
    RegisterAnimationClips();
    m_AnimationSetBindings =
        LudraEngine::Animation::CreateAnimationSetBindings(GetAsset(), GetAnimationClips(), m_BindingAllocator);
    ++m_BindingBuilds;
}

void AnimatorController::DestroyBindings()
{
    // The exchange clears the member as it passes the pointer on, so a second call passes null and
    // the next request sees that a build is needed.
    LudraEngine::Animation::DestroyAnimationSetBindings(std::exchange(m_AnimationSetBindings, nullptr),
                                                        m_BindingAllocator);
}

void AnimatorController::OnClipModified()
{
    // The bindings point into the clips' muscle constants: a clip that
    // changed or went away must not be evaluated through them.
    DestroyBindings();
    // Sent after the old bindings are gone, so a user that asks again while handling the message
    // gets newly built ones, not the stale set.
    NotifyObjectUsers(kDidModifyAnimatorController);
}

void AnimatorController::ClearAsset()
{
    // Runs while the graph and clip list still exist; the allocator reset below releases the
    // graph's memory.
    DestroyBindings();
    m_BindingsWanted = false;
    m_Controller = nullptr;
    m_ControllerSize = 0;
    m_ControllerUsable = false;
    m_TOS.clear();
    m_Allocator.Reset();
    m_AnimationClips.clear();
    m_StateMachineBehaviours.clear();
    m_StateMachineBehaviourVectorDescription.Clear();
    m_MultiThreadedStateMachine = true;
}

void AnimatorController::MainThreadCleanup()
{
    ClearAsset();
    Super::MainThreadCleanup();
}

void AnimatorController::CheckControllerAfterRead()
{
    // Taking the count also clears it; Transfer does so before reading, so what is found here
    // comes from this read.
    if (TakeSharedCountCuts() != 0)
        WarningStringObject(std::string("Animator Controller ") + GetName() +
                                " stores arrays of one length with different lengths; the shorter is kept",
                            GetInstanceID());
    // The clip count lets validation check the graph against the clip list, so this must run after
    // m_AnimationClips has been read.
    m_ControllerUsable = m_Controller != nullptr &&
                         cobrel::animation::ValidateControllerConstant(*m_Controller, uint32_t(m_AnimationClips.size()),
                                                                       m_Allocator);
    if (m_ControllerUsable || m_Controller == nullptr)
        return;
    ErrorStringObject(std::string("Animator Controller ") + GetName() +
                          " has a damaged state machine graph; it loads without layers",
                      GetInstanceID());
    // Releases the damaged graph first; the empty one is then built in the same allocator, so the
    // pointer must be replaced right away.
    m_Allocator.Reset();
    m_Controller = MakeEmptyController(m_Allocator);
    m_ControllerUsable = m_Controller != nullptr;
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    if constexpr (TransferFunction::kIsReading)
    {
        // Reading replaces the graph and the clip references the bindings were built from, so they
        // go first, even when only references are remapped.
        DestroyBindings();
        TakeSharedCountCuts();
    }
    // The graph and the names hold no references.
    if constexpr (!RemappingTransfer<TransferFunction>)
    {
        void* previous = transfer.GetUserData();
        // The blob read takes its allocator from the user data, which places the graph in
        // m_Allocator. The previous value is restored for whatever the transfer handles next.
        transfer.SetUserData(&m_Allocator);
        TransferBlobSerialize(m_Controller, "m_Controller", m_ControllerSize, "m_ControllerSize", transfer);
        transfer.SetUserData(previous);
        transfer.Transfer(m_TOS, "m_TOS");
    }
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Transfer(m_StateMachineBehaviourVectorDescription, "m_StateMachineBehaviourVectorDescription");
    transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Data of version 4 or lower lists its behaviours under m_Behaviours, each wrapped in a
        // struct. They are unwrapped and appended: two old entries become two more references in
        // m_StateMachineBehaviours, in the same order.
        if (transfer.IsVersionSmallerOrEqual(4))
        {
            std::vector<StateMachineBehaviourInfo> old;
            transfer.Transfer(old, "m_Behaviours");
            for (const StateMachineBehaviourInfo& info : old)
                m_StateMachineBehaviours.push_back(info.m_Behaviour);
        }
    }
    transfer.Transfer(m_MultiThreadedStateMachine, "m_MultiThreadedStateMachine", kThreadingMeta);
    // A remapping pass skips the graph above, so there is nothing new to check.
    if constexpr (TransferFunction::kIsReading && !RemappingTransfer<TransferFunction>)
        CheckControllerAfterRead();
}

const ObjectTransferRedirects<AnimatorController> AnimatorController::kTransferRedirects;

void AnimatorController::RegisterClass()
{
    RegisterObjectClass<AnimatorController>("AnimatorController", false);
}

void AnimatorController::InitializeClass()
{
    cobrel::animation::ControllerConstant::InitializeClass();
    // Connects a clip's modification message to OnClipModified; without it the bindings would keep
    // pointing into changed clips.
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion, &ClipModified, 0);
}

void RegisterClass_AnimatorController()
{
    RegisterInitializeClassCallback(ClassID_AnimatorController, &AnimatorController::RegisterClass,
                                    &AnimatorController::InitializeClass, nullptr, nullptr);
}
