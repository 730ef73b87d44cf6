/*
 * Builds, owns and tears down the runtime data of an animated character and answers the calls made
 * on it: parameters, state jumps, state and clip queries, recording and playback. CreateObject
 * starts from a cleared state, builds the avatar half of m_EvaluationDataSet first and the
 * controller half on top of it, and ClearObject undoes both. Most queries check IsInitialize
 * first, while Prepare builds what is absent before an update. Changed assets only clear the data,
 * so the next Prepare rebuilds it. The evaluation itself is handed to UpdateAvatars, and renderer
 * events decide whether a culled animator has to catch up.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Jobs/JobSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/AnimationUtility.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

namespace
{
using namespace LudraEngine::Animation;
using cobrel::animation::AvatarConstant;

// Set on the flags the inspector shows only in its debug view.
constexpr int kDebugOnlyMeta = 0x800000;
// Behaviour copies are neither saved nor shown.
constexpr int kBehaviourCloneHideFlags = 61;
// Index stored in a layer that has no state machine. It is the largest 32-bit value, so range
// checks against a machine count reject it as well.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

// Process-wide hook, null until it is set. Without it every behaviour counts as shared, so no
// animator clones or destroys any.
SharedBehaviourQuery gSharedBehaviourQuery = nullptr;

// Reads the world placement in the form the avatar memory keeps. The scale is the lossy one,
// because a rotated child under a non-uniformly scaled parent has no exact per-axis world scale.
math::xform WorldPlacement(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    math::xform x;
    x.t = math::float4(position.x, position.y, position.z, 0.0f);
    x.q = math::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    x.s = math::float4(scale.x, scale.y, scale.z, 1.0f);
    return x;
}

// The message carries the change mask as its integer payload; TransformChanged picks the parts to
// refresh from its bits.
void AnimatorTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->TransformChanged(int32_t(data.data));
}

// Shared handler for a changed controller, motion or avatar. It only drops the runtime data, which
// may point into the changed asset; IsInitialize is false afterwards, so the next Prepare builds
// it again.
void AnimatorDidModify(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearObject();
}

// The payload is the added component passed as an integer. Only a renderer matters here, since a
// new one has to join the set whose visibility drives culling.
void AnimatorDidAddComponent(Object* receiver, int, MessageData& data)
{
    const Object* added = reinterpret_cast<Object*>(data.data);
    if (added != nullptr && added->IsDerivedFrom(ClassID_Renderer))
        static_cast<Animator*>(receiver)->InitializeVisibilityCulling();
}

// Tells whether a behaviour may be used by several animators as it is. An absent query, or one
// that does not know the object, gives true, so a behaviour is cloned or destroyed only when the
// query positively says it is not shared. The known flag tells the caller which of the two led to
// the answer.
bool IsSharedBehaviour(Object& behaviour, bool& known)
{
    bool shared = true;
    known = gSharedBehaviourQuery != nullptr && gSharedBehaviourQuery(behaviour, shared);
    return !known || shared;
}
}  // namespace

// Accepts any of the three spellings of a state: full path, short name or path. Only hashes are
// compared, so the test is as exact as the hash.
bool AnimatorStateInfoIsName(const AnimatorStateInfo& info, const char* name)
{
    const int32_t hash = AnimatorStringToHash(name);
    return hash == info.m_FullPath || hash == info.m_Name || hash == info.m_Path;
}

// A null name gives 0 instead of reaching HashName. The unsigned hash is reinterpreted as signed,
// so large hashes come out negative; callers must compare for equality only.
int32_t AnimatorStringToHash(const char* name)
{
    return name != nullptr ? int32_t(HashName(name)) : 0;
}

void SetStateMachineBehaviourSharedQuery(SharedBehaviourQuery query)
{
    gSharedBehaviourQuery = query;
}

std::vector<Animator*>& GetAnimatorNormalList()
{
    return GetAnimatorManager().GetNormalList();
}

std::vector<Animator*>& GetAnimatorFixedList()
{
    return GetAnimatorManager().GetFixedList();
}

// The order of the calls is the serialized layout, so a field moved or added here changes the
// format. Align follows each run of bools to bring the stream back to its boundary before the next
// wider field.
template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kDebugOnlyMeta);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kDebugOnlyMeta);
    transfer.Align();
    // Only the reader that matches fields by name can find a field that the current layout no
    // longer has, so the other transfer kinds compile without this branch.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Old data chose physics-rate updates with a flag.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            // This has to run after m_UpdateMode was transferred above, because it overwrites that
            // value. A stored true becomes mode 1, which belongs to the fixed list, and false
            // becomes mode 0, which belongs to the normal list.
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? 1 : 0;
        }
    }
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kDebugOnlyMeta);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
    transfer.Align();
}

const ObjectTransferRedirects<Animator> Animator::kTransferRedirects;

Animator::Animator(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_Allocator(kMemAnimation),
      m_AvatarNode(this),
      m_ControllerNode(this),
      m_AvatarPlayback(kMemAnimation)
{
}

// Runtime data goes first, through the same path as any other clear, and the renderer callbacks go
// last. They hold this object as user data, so one left registered would call into freed memory.
Animator::~Animator()
{
    ClearObject();
    m_AnimationClipsCache.clear();
    m_AvatarPlayback.Clear();
    m_StateMachineBehaviours.clear();
    ClearContainedRenderers();
}

// Takes this animator off the user lists of its avatar and controller, so that neither asset keeps
// a node that points to it.
void Animator::MainThreadCleanup()
{
    m_AvatarNode.Clear();
    m_ControllerNode.Clear();
    Super::MainThreadCleanup();
}

void Animator::RegisterClass()
{
    RegisterObjectClass<Animator>("Animator", false);
}

// The controller, motion and avatar messages share one handler because all three make the built
// data stale in the same way. The trait tables started here are released by the cleanup callback
// given in RegisterClass_Animator.
void Animator::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &AnimatorTransformChanged, kMessageParameterInt);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyAnimatorController, &AnimatorDidModify,
                                       kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion, &AnimatorDidModify, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyAvatar, &AnimatorDidModify, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &AnimatorDidAddComponent, ClassID_Component);
    HumanTrait::InitializeClass();
}

// Runs after loading and after edits, so it has to cope with an animator that is already built and
// listed. The stale list entry goes first, then the data is built, and the animator is listed
// again at the end with its final settings.
void Animator::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Only 0, 1 and 2 are known culling modes. A stray value from data falls back to 0, the mode
    // in which InitializeVisibilityCulling keeps the animator visible without watching renderers.
    if (m_CullingMode < 0 || m_CullingMode > 2)
    {
        WarningStringObject("Animator culling mode " + std::to_string(m_CullingMode) +
                                " is unknown: the animator always animates",
                            GetInstanceID());
        m_CullingMode = 0;
    }
    Super::AwakeFromLoad(mode);
    // A changed update mode moves the animator to its other list.
    const bool wantsNormal = m_UpdateMode == 0 || m_UpdateMode == 2;
    // Modes 0 and 2 run from the normal list and mode 1 from the fixed one. If the mode went from
    // 0 to 1 while the normal slot is held, the animator is taken out here and UpdateInManager
    // adds it again below, which it would not do while a slot is still held.
    const bool wantsFixed = m_UpdateMode == 1;
    if ((m_NormalListSlot != -1 && !wantsNormal) || (m_FixedListSlot != -1 && !wantsFixed))
        RemoveFromManager();
    CreateObject();
    InitializeVisibilityCulling();
    UpdateInManager();
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = 0;
    m_ApplyRootMotion = false;
    m_UpdateMode = 0;
    m_HasTransformHierarchy = true;
}

// An inactive animator keeps neither evaluation data nor renderer callbacks. Both are built anew
// when it is next prepared or awoken.
void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ClearObject();
    ClearContainedRenderers();
}

void Animator::AddToManager()
{
    GetAnimatorManager().AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    GetAnimatorManager().RemoveAnimator(*this);
}

// Brings list membership in line with the object's state. It acts only when the two disagree, so
// it can be called repeatedly without adding the animator twice; a slot of -1 means it is not in
// that list.
void Animator::UpdateInManager()
{
    const bool belongs = IsValid() && IsActiveAndEnabled();
    const bool inList = m_NormalListSlot != -1 || m_FixedListSlot != -1;
    if (belongs && !inList)
        AddToManager();
    else if (!belongs && inList)
        RemoveFromManager();
}

// Copies only the parts of the world placement that the mask names. The other parts keep what the
// evaluation last left in the avatar memory, so a pure move does not disturb the stored rotation
// or scale.
void Animator::TransformChanged(int32_t changeMask)
{
    cobrel::animation::AvatarMemory* memory = m_EvaluationDataSet.m_AvatarMemory;
    const Transform* transform = QueryComponent<Transform>();
    if (memory == nullptr || transform == nullptr)
        return;
    const math::xform world = WorldPlacement(*transform);
    if (changeMask & kPositionChanged)
        memory->m_AvatarX.t = world.t;
    if (changeMask & kRotationChanged)
        memory->m_AvatarX.q = world.q;
    if (changeMask & kScaleChanged)
        memory->m_AvatarX.s = world.s;
}

// Avatar memory alone is not enough: the controller memory is attached as the last step of
// SetupControllerCobrelDataSet, so its presence means that the whole set was built.
bool Animator::IsInitialize() const
{
    const cobrel::animation::AvatarMemory* memory = m_EvaluationDataSet.m_AvatarMemory;
    return memory != nullptr && !memory->m_ControllerMemory.IsNull();
}

bool Animator::IsHuman() const
{
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

// Resolves the stored reference at every call instead of keeping a pointer. The result is null
// when the ID leads to no object or to one of another class, so callers must test it.
Avatar* Animator::GetAvatar() const
{
    return dynamic_pptr_cast<Avatar*>(Object::IDToPointer(m_Avatar.GetInstanceID()));
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return dynamic_pptr_cast<RuntimeAnimatorController*>(Object::IDToPointer(m_Controller.GetInstanceID()));
}

// Builds on demand, but may still return null when CreateObject cannot run, for example on an
// inactive game object. Without an avatar asset the result is the empty constant owned by this
// animator.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_EvaluationDataSet.m_AvatarMemory == nullptr)
        CreateObject();
    return m_EvaluationDataSet.m_AvatarConstant;
}

// The transform the skeleton is bound from. It falls back to the animator's own transform when
// there is no avatar, no skeleton or no match in the hierarchy. The own transform is dereferenced
// unchecked, so the game object must have one; CreateObject tests for that before it gets here.
Transform& Animator::GetAvatarRoot()
{
    Transform& own = *QueryComponent<Transform>();
    const Avatar* avatar = GetAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return own;
    Transform* root = FindAvatarRoot(*constant->m_AvatarSkeleton, constant->m_SkeletonNameIDArray.Get(),
                                     constant->m_SkeletonNameIDCount, own, m_HasTransformHierarchy);
    return root != nullptr ? *root : own;
}

// Gate for everything that evaluates: true means the avatar and controller memory both exist.
// Without a usable controller it stays false even though the avatar half may have been built.
bool Animator::Prepare()
{
    if (!IsInitialize())
        CreateObject();
    return IsInitialize();
}

// Full rebuild in two stages. A missing avatar is allowed and gives an empty character; a missing
// controller ends the work after the avatar stage, leaving IsInitialize false.
void Animator::CreateObject()
{
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    // These conditions are tested before ClearObject, so a call on an inactive object leaves
    // whatever is already built untouched.
    if (gameObject == nullptr || !gameObject->IsActive() || QueryComponent<Transform>() == nullptr)
        return;
    ClearObject();

    const AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        avatarConstant = avatar->GetAsset();
        // Registered after ClearObject, which empties both user nodes; in the other order the
        // animator would miss the avatar's change messages.
        avatar->GetUserList().AddUser(m_AvatarNode);
    }
    SetupAvatarCobrelDataSet(avatarConstant);
    // Null here means that the avatar stage failed and has already cleared everything, the user
    // node included.
    if (m_EvaluationDataSet.m_AvatarMemory == nullptr)
        return;

    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr)
        return;
    // The node is added before the controller's data is checked, so the animator is a registered
    // user even while the controller has nothing to build from yet.
    controller->GetUserList().AddUser(m_ControllerNode);
    const cobrel::animation::ControllerConstant* controllerConstant = controller->GetAsset();
    const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    if (controllerConstant == nullptr || bindings == nullptr)
        return;
    SetupControllerCobrelDataSet(controllerConstant, bindings);
    SetupStateMachineBehaviours();
    SetupAnimationClipsCache();
    MarkNestedAnimators();
}

// Walks from the parent to the top of the hierarchy and does not stop at the first find, so with
// three nested animators the lowest one marks both others as well as itself.
void Animator::MarkNestedAnimators()
{
    // Another animator above this one may bind (and write) transforms this
    // one writes too; the mark stays for good, as a later rebinding of
    // either would find the same.
    const Transform* own = QueryComponent<Transform>();
    for (const Transform* t = own != nullptr ? own->GetParent() : nullptr; t != nullptr; t = t->GetParent())
    {
        Ludra::GameObject* gameObject = t->GetGameObjectPtr();
        Animator* above = gameObject != nullptr ? gameObject->QueryComponent<Animator>() : nullptr;
        if (above != nullptr)
        {
            above->m_NestedWrite = true;
            m_NestedWrite = true;
        }
    }
}

// First stage: everything that depends on the avatar alone. The controller stage writes into the
// input, workspace and output made here, so all of them must exist before it runs.
void Animator::SetupAvatarCobrelDataSet(const AvatarConstant* avatarConstant)
{
    CobrelDataSet& set = m_EvaluationDataSet;
    // An avatar's constant is borrowed from the asset, and the cast only fits it into the shared
    // field. The ownership flag is set solely for the constant made below, which keeps ClearObject
    // from freeing asset data.
    set.m_AvatarConstant = const_cast<AvatarConstant*>(avatarConstant);
    if (avatarConstant == nullptr)
    {
        // A character without an avatar: no skeleton, no human, the
        // identity placement.
        set.m_AvatarConstant = m_Allocator.Construct<AvatarConstant>(16);
        set.m_OwnsAvatarConstant = set.m_AvatarConstant != nullptr;
    }
    // Zero marks the avatar memory as separate allocations that have to be freed piece by piece.
    // PrepareForPlayback sets a real size once it becomes a single block.
    set.m_AvatarMemorySize = 0;
    if (set.m_AvatarConstant == nullptr)
        return;
    set.m_AvatarMemory = cobrel::animation::CreateAvatarMemory(m_Allocator);
    set.m_AvatarInput = cobrel::animation::CreateAvatarInput(m_Allocator);
    set.m_AvatarWorkspace = cobrel::animation::CreateAvatarWorkspace(set.m_AvatarConstant, m_Allocator);
    set.m_AvatarOutput =
        cobrel::animation::CreateAvatarOutput(set.m_AvatarConstant, m_HasTransformHierarchy, m_Allocator);
    Transform& root = GetAvatarRoot();
    m_AvatarRoot = &root;
    // With a transform hierarchy the skeleton is bound to existing transforms; the other builder
    // serves characters whose bones have none.
    set.m_AvatarBindingConstant = m_HasTransformHierarchy
                                      ? CreateAvatarBindingConstant(root, set.m_AvatarConstant, m_Allocator)
                                      : CreateAvatarBindingConstantOpt(root, set.m_AvatarConstant, m_Allocator);
    // One check covers all the allocations above. ClearObject releases the ones that succeeded,
    // and the null avatar memory it leaves tells CreateObject to stop.
    if (set.m_AvatarMemory == nullptr || set.m_AvatarInput == nullptr || set.m_AvatarWorkspace == nullptr ||
        set.m_AvatarOutput == nullptr || set.m_AvatarBindingConstant == nullptr)
    {
        ClearObject();
        return;
    }
    // Seeds the placement from the current transform; from here on TransformChanged keeps it up to
    // date, and that function does nothing while there is no avatar memory.
    set.m_AvatarMemory->m_AvatarX = WorldPlacement(*QueryComponent<Transform>());
}

// Second stage: binds the controller's curves to the hierarchy and allocates the state it runs on.
// The pieces are stored in the data set as they are made, so that ClearObject can free them after
// a failure, while the controller memory is held back until the end.
void Animator::SetupControllerCobrelDataSet(const cobrel::animation::ControllerConstant* controllerConstant,
                                            const AnimationSetBindings* bindings)
{
    CobrelDataSet& set = m_EvaluationDataSet;
    set.m_ControllerConstant = controllerConstant;
    set.m_AnimationSetBindings = bindings;
    Transform& root = GetAvatarRoot();
    set.m_GenericBindingConstant =
        m_HasTransformHierarchy
            ? CreateAnimatorGenericBindings(*bindings, root, set.m_AvatarConstant, controllerConstant,
                                            m_AllowConstantClipSamplingOptimization, m_Allocator)
            : CreateAnimatorGenericBindingsOpt(*bindings, root, set.m_AvatarConstant, controllerConstant,
                                               m_AllowConstantClipSamplingOptimization, m_Allocator);
    if (set.m_GenericBindingConstant == nullptr)
        return;
    const cobrel::animation::ControllerBindingConstant& binding = *set.m_GenericBindingConstant->controllerBindingConstant;
    const cobrel::animation::AnimationSet* animationSet = bindings->animationSet;
    // Root motion is needed if any one source can supply it: a human skeleton, a chosen root
    // motion bone (-1 means none) or motion curves in the clips. Memory and workspace must be
    // created with the same answer, as must the motion output below.
    const bool rootMotion = cobrel::animation::AvatarHasHumanSkeleton(set.m_AvatarConstant) ||
                            set.m_AvatarConstant->m_RootMotionBoneIndex != -1 ||
                            (animationSet != nullptr && animationSet->m_HasMotionCurves);

    cobrel::animation::ControllerMemory* controllerMemory = cobrel::animation::CreateControllerMemory(
        *controllerConstant, set.m_AvatarConstant, animationSet, *binding.m_DynamicValuesConstant, rootMotion,
        m_Allocator);
    if (controllerMemory == nullptr)
        return;
    set.m_AnimationSetMemory =
        animationSet != nullptr ? cobrel::animation::CreateAnimationSetMemory(animationSet, false, m_Allocator) : nullptr;
    set.m_AvatarWorkspace->m_ControllerWorkspace = cobrel::animation::CreateControllerWorkspace(
        controllerConstant, set.m_AvatarConstant, animationSet, *binding.m_DynamicValuesConstant, rootMotion,
        m_Allocator);
    cobrel::animation::AvatarOutput& output = *set.m_AvatarOutput;
    if (rootMotion)
        output.m_OutputMotion = m_Allocator.Construct<cobrel::animation::MotionOutput>(16);
    output.m_OutputValues = cobrel::CreateValueArray(*binding.m_DynamicValuesConstant, m_Allocator);
    // The input needs a jump request slot for each layer, since GotoState indexes them by layer. A
    // null animation set memory counts as a failure only when there is an animation set to need
    // it.
    if (!cobrel::animation::SetAvatarInputLayerCount(*set.m_AvatarInput, controllerConstant->m_LayerCount, m_Allocator) ||
        (animationSet != nullptr && set.m_AnimationSetMemory == nullptr) ||
        set.m_AvatarWorkspace->m_ControllerWorkspace == nullptr || (rootMotion && output.m_OutputMotion == nullptr) ||
        output.m_OutputValues == nullptr)
    {
        // Not yet reachable through the avatar memory, so ClearObject could not find it; it has to
        // be freed here. The other pieces are already in the data set and go with the next clear.
        cobrel::animation::DestroyControllerMemory(controllerMemory, m_Allocator);
        return;
    }
    // The first evaluation starts from the defaults, in the output and in
    // every layer's blend.
    cobrel::ValueArrayCopy(*binding.m_DynamicValuesDefault, *output.m_OutputValues);
    for (uint32_t l = 0; l < controllerMemory->m_LayerCount; ++l)
    {
        cobrel::animation::BlendingState<false>& state = controllerMemory->m_BlendingStateArray[l];
        cobrel::ValueArrayCopy(*binding.m_DynamicValuesDefault, *state.m_DynamicValuesBlending);
    }
    // Published last: this assignment is what makes IsInitialize true, so nobody sees a half-built
    // controller.
    set.m_AvatarMemory->m_ControllerMemory = controllerMemory;
}

cobrel::animation::ControllerMemory* Animator::GetControllerMemory() const
{
    const cobrel::animation::AvatarMemory* memory = m_EvaluationDataSet.m_AvatarMemory;
    return memory != nullptr ? memory->m_ControllerMemory.Get() : nullptr;
}

// Releases everything CreateObject and the playback code built and leaves the animator as if it
// had never been prepared. It also runs at the start of each rebuild, so it has to work from any
// partly built state.
void Animator::ClearObject()
{
    m_AnimationClipsCache.clear();
    // Raised while the evaluation data still exists, so listeners can let go of it before it is
    // freed.
    InvokeEvent(kAnimatorClearEvent);
    // A skinning job may still read the pose that goes now.
    if (m_PoseFence.group != nullptr)
        CompleteFenceInternal(m_PoseFence);
    CobrelDataSet& set = m_EvaluationDataSet;
    cobrel::animation::DestroyAnimationSetMemory(set.m_AnimationSetMemory, m_Allocator);
    DestroyAnimatorGenericBindings(set.m_GenericBindingConstant, m_Allocator);
    DestroyAvatarBindingConstant(set.m_AvatarBindingConstant, m_Allocator);
    // The controller workspace hangs off the avatar workspace, so it has to go before its holder
    // is destroyed further down.
    if (set.m_AvatarWorkspace != nullptr)
        cobrel::animation::DestroyControllerWorkspace(set.m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
    cobrel::animation::DestroyAvatarOutput(set.m_AvatarOutput, m_Allocator);
    cobrel::animation::DestroyAvatarInput(set.m_AvatarInput, m_Allocator);
    // Two layouts exist. With size 0 the controller memory is its own allocation and must be freed
    // first, since it is found through the avatar memory. With any other size both lie in one
    // block, so a single deallocation frees them and the piecewise calls would free inner
    // pointers.
    if (set.m_AvatarMemorySize == 0)
    {
        cobrel::animation::DestroyControllerMemory(GetControllerMemory(), m_Allocator);
        cobrel::animation::DestroyAvatarMemory(set.m_AvatarMemory, m_Allocator);
    }
    else if (set.m_AvatarMemory != nullptr)
        m_Allocator.Deallocate(set.m_AvatarMemory);
    cobrel::animation::DestroyAvatarWorkspace(set.m_AvatarWorkspace, m_Allocator);
    if (set.m_OwnsAvatarConstant && set.m_AvatarConstant != nullptr)
        m_Allocator.Deallocate(set.m_AvatarConstant);
    // Resets all pointers, the playback size and the ownership flag together, so a second clear
    // cannot free anything twice and IsInitialize turns false.
    set = CobrelDataSet();
    m_AvatarRoot = nullptr;
    m_AvatarNode.Clear();
    m_ControllerNode.Clear();
    CleanupStateMachineBehaviours();
}

// Gives each animator its own copy of the behaviours that may not be shared. The list keeps the
// length and order of the controller's list, so an entry that cannot be used becomes null and is
// not removed.
void Animator::SetupStateMachineBehaviours()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr)
        return;
    m_StateMachineOnWorkers = controller->HasMultiThreadedStateMachine();
    const std::vector<StateBehaviourReference>& shared = controller->GetBehaviours();
    m_StateMachineBehaviours.assign(shared.size(), PPtr<Object>());
    for (size_t i = 0; i < shared.size(); ++i)
    {
        Object* behaviour = Object::IDToPointer(shared[i].GetInstanceID());
        m_StateMachineBehaviours[i] = PPtr<Object>(behaviour);
        bool known = false;
        // A missing behaviour is stored as null, and a shared one keeps the controller's own
        // object; neither needs a clone.
        if (behaviour == nullptr || IsSharedBehaviour(*behaviour, known))
            continue;
        Object* clone = CloneObject(*behaviour);
        if (clone != nullptr && clone->IsDerivedFrom(ClassID_KeltoBehaviour))
        {
            clone->SetHideFlags(kBehaviourCloneHideFlags);
            m_StateMachineBehaviours[i] = PPtr<Object>(clone);
        }
        else
        {
            // A clone of the wrong class is destroyed at once, because the slot is emptied next
            // and the cleanup would no longer find it.
            if (clone != nullptr)
                DestroyObjectHighLevel(clone, true);
            m_StateMachineBehaviours[i] = PPtr<Object>();
        }
    }
}

// Destroys the copies only. The same query that led to the cloning is asked about each entry, so
// shared behaviours, which the controller and other animators still use, survive.
void Animator::CleanupStateMachineBehaviours()
{
    for (const PPtr<Object>& entry : m_StateMachineBehaviours)
    {
        Object* behaviour = Object::IDToPointer(entry.GetInstanceID());
        bool known = false;
        if (behaviour != nullptr && !IsSharedBehaviour(*behaviour, known))
            DestroyObjectHighLevel(behaviour, true);
    }
    m_StateMachineBehaviours.clear();
}

const StateMachineBehaviourVectorDescription* Animator::GetStateMachineBehaviourVectorDescription() const
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    return controller != nullptr ? &controller->GetStateMachineBehaviourVectorDescription() : nullptr;
}

// Resolves the controller's clips into plain pointers at matching positions. A clip that cannot be
// resolved leaves a null at its place, because GetAnimatorClipInfo looks clips up by their index
// in the controller's list.
void Animator::SetupAnimationClipsCache()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    if (controller == nullptr)
        return;
    const std::vector<PPtr<AnimationClip>> clips = controller->GetAnimationClips();
    m_AnimationClipsCache.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
        m_AnimationClipsCache[i] = dynamic_pptr_cast<AnimationClip*>(Object::IDToPointer(clips[i].GetInstanceID()));
}

// Fills the cache on first use. The pointers last only until ClearObject empties it, so callers
// should not hold the reference across a rebuild.
const std::vector<AnimationClip*>& Animator::GetAnimationClipsCache()
{
    if (m_AnimationClipsCache.empty())
        SetupAnimationClipsCache();
    return m_AnimationClipsCache;
}

// Visibility.

void Animator::ClearContainedRenderers()
{
    for (Object* renderer : m_ContainedRenderers)
        renderer->RemoveEvent(&Animator::VisibilityCallback, this);
    m_ContainedRenderers.clear();
}

void Animator::AddContainedRenderers(Transform& transform)
{
    LudraEngine::Animation::CollectHierarchyRenderers(transform, m_ContainedRenderers, &Animator::VisibilityCallback,
                                                      this);
}

// Starts the watch over from scratch, so renderers added since are found and none is registered
// twice. Mode 0 needs no watch and counts as visible; in the other modes an animator without
// renderers can never be seen and is marked invisible.
void Animator::InitializeVisibilityCulling()
{
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearContainedRenderers();
    if (m_CullingMode == 0)
    {
        m_Visible = true;
        return;
    }
    if (Transform* transform = QueryComponent<Transform>())
        AddContainedRenderers(*transform);
    if (m_ContainedRenderers.empty())
        m_Visible = false;
}

bool Animator::IsAnyRendererVisible() const
{
    // Asked of the renderers themselves: one already seen when culling
    // started has told nobody.
    return std::any_of(m_ContainedRenderers.begin(), m_ContainedRenderers.end(),
                       [](const Object* r) { return static_cast<const Renderer*>(r)->IsVisibleInScene(); });
}

// Stores the new visibility and, on the change from hidden to visible, evaluates once so that the
// first drawn frame does not show an old pose. It is skipped outside a playing world, at zero
// frame time, for an animator in neither list and when Prepare fails.
void Animator::SetVisibleRenderers(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    // Brought up to date before it is drawn: the steps it was culled from
    // run once for it alone with the frame's time.
    const float deltaTime = GetAnimatorManager().GetFrameDeltaTime();
    if (!visible || wasVisible || !IsWorldPlaying() || deltaTime == 0.0f ||
        (m_NormalListSlot == -1 && m_FixedListSlot == -1) || !Prepare())
        return;
    cobrel::animation::AvatarMemory& memory = *m_EvaluationDataSet.m_AvatarMemory;
    // Read before the next line overwrites m_FirstEval. Movement is included only for culling mode
    // 2 or for an animator that was already waiting for its first evaluation; in mode 1 it is left
    // out of this catch-up step.
    const bool fkMove = m_CullingMode == 2 || memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAvatars(&self, 1, deltaTime, fkMove, true, 0.0f);
}

// Entry point for events from the watched renderers. A sender that is not in the list is ignored,
// which also covers one already removed.
void Animator::VisibilityCallback(void* userData, Object* sender, int32_t eventKind)
{
    auto* animator = static_cast<Animator*>(userData);
    std::vector<Object*>& renderers = animator->m_ContainedRenderers;
    const auto found = std::find(renderers.begin(), renderers.end(), sender);
    if (found == renderers.end())
        return;
    const size_t index = size_t(found - renderers.begin());
    switch (eventKind)
    {
        case kBecameVisibleEvent:
            animator->SetVisibleRenderers(true);
            break;
        case kBecameInvisibleEvent:
            // One renderer leaving view does not hide the character. With three renderers of which
            // one is still visible, the animator stays visible.
            animator->SetVisibleRenderers(animator->IsAnyRendererVisible());
            break;
        case kWillDestroyEvent:
            // The last entry fills the gap, as order does not matter here. The dying renderer must
            // be out of the list before the others are asked, or the query would touch it too.
            renderers[index] = renderers.back();
            renderers.pop_back();
            animator->SetVisibleRenderers(animator->IsAnyRendererVisible());
            break;
        default:
            break;
    }
}

// Parameters, jumps and queries.

int32_t Animator::FindBoolParameter(int32_t id, int32_t& index, bool*& slot) const
{
    if (!IsInitialize())
        return kAnimatorNotInitialized;
    const cobrel::ValueArrayConstant* layout = m_EvaluationDataSet.m_ControllerConstant->m_Values.Get();
    index = cobrel::FindValueIndex(layout, uint32_t(id));
    if (index < 0)
        return kParameterDoesNotExist;
    const cobrel::ValueConstant& parameter = layout->m_ValueArray[index];
    if (parameter.m_Type != cobrel::kValueBool && parameter.m_Type != cobrel::kValueTrigger)
        return kParameterMismatchFailure;
    cobrel::ValueArray& values = *GetControllerMemory()->m_Values;
    if (parameter.m_Index >= values.m_BoolCount)
        return kParameterDoesNotExist;
    slot = values.m_BoolValues.Get() + parameter.m_Index;
    return kSetValueOK;
}

// Writes a bool or trigger unless something else controls it. During playback, or while recording
// at negative speed, the values come from recorded frames, so a write is refused.
int32_t Animator::SetValueBool(int32_t id, bool value)
{
    if (m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f))
        return kAnimatorInPlayback;
    int32_t index = -1;
    bool* slot = nullptr;
    const int32_t found = FindBoolParameter(id, index, slot);
    // A type mismatch is deliberately let through at this point: the curve check below comes first
    // and takes precedence over it in the result.
    if (found == kAnimatorNotInitialized || found == kParameterDoesNotExist)
        return found;
    // A parameter a curve drives belongs to the curve, whatever its kind.
    const cobrel::animation::AnimationSet* set = m_EvaluationDataSet.m_AnimationSetBindings->animationSet;
    if (index >= 0 && set != nullptr && set->m_ParameterMap != nullptr && uint32_t(index) < set->m_ParameterCount &&
        set->m_ParameterMap[index] != -1)
        return kParameterIsControlledByCurve;
    if (found != kSetValueOK)
        return found;
    *slot = value;
    return kSetValueOK;
}

// The output value is written only on success, so on any other result the caller's variable keeps
// what it held.
int32_t Animator::GetBool(int32_t id, bool& value) const
{
    int32_t index = -1;
    bool* slot = nullptr;
    const int32_t found = FindBoolParameter(id, index, slot);
    if (found == kSetValueOK)
        value = *slot;
    return found;
}

void Animator::SetSpeed(float speed)
{
    // A speed that is not a number would stall every later step for good.
    m_Speed = std::isnan(speed) ? 0.0f : speed;
}

// True only for a layer that exists and has a state machine. An index out of range logs an error,
// whereas an animator that is not built, or a layer without a machine, fails silently.
bool Animator::ValidateLayerIndex(int32_t layer)
{
    if (!IsInitialize())
        return false;
    const cobrel::animation::ControllerConstant& controller = *m_EvaluationDataSet.m_ControllerConstant;
    if (layer < 0 || uint32_t(layer) >= controller.m_LayerCount)
    {
        ErrorStringObject("Invalid Layer Index", GetInstanceID());
        return false;
    }
    const cobrel::animation::LayerConstant* constant = controller.m_LayerArray[layer].Get();
    return constant != nullptr && constant->m_StateMachineIndex != kNoStateMachine;
}

// Fetches the constant and the running state of a layer's machine. The animator must be
// initialized and the layer must be in range, since neither is checked here; the machine index is
// checked against both arrays, which also rejects the value for no machine.
bool Animator::LayerMachine(int32_t layer, const cobrel::statemachine::StateMachineConstant*& constant,
                            cobrel::statemachine::StateMachineMemory*& memory)
{
    const cobrel::animation::ControllerConstant& controller = *m_EvaluationDataSet.m_ControllerConstant;
    const uint32_t machine = controller.m_LayerArray[layer]->m_StateMachineIndex;
    cobrel::animation::ControllerMemory* controllerMemory = GetControllerMemory();
    if (machine >= controller.m_StateMachineCount || machine >= controllerMemory->m_StateMachineCount)
        return false;
    constant = controller.m_StateMachineArray[machine].Get();
    memory = controllerMemory->m_StateMachineMemory[machine].Get();
    return constant != nullptr && memory != nullptr;
}

// Records a jump that the next evaluation carries out; nothing moves here. Layer -1 asks for a
// search, and a time of negative infinity means that none was given, in which case a jump to the
// state already current is dropped.
void Animator::GotoState(int32_t layer, int32_t stateID, float normalizedTime, float transitionDuration,
                         float transitionTime)
{
    if (!IsInitialize())
        return;
    // A time that is not a number counts as none given: jumping with it would
    // leave the state's time not a number for good.
    if (std::isnan(normalizedTime))
        normalizedTime = -std::numeric_limits<float>::infinity();
    const cobrel::animation::ControllerConstant& controller = *m_EvaluationDataSet.m_ControllerConstant;
    if (layer == -1)
    {
        // State 0 names no particular state, so there is nothing to search for and the base layer
        // is taken.
        if (stateID == 0)
            layer = 0;
        for (uint32_t l = 0; layer == -1 && l < controller.m_LayerCount; ++l)
        {
            const cobrel::animation::LayerConstant* constant = controller.m_LayerArray[l].Get();
            // Synchronized layers, which have a motion set other than 0, are passed over because
            // they follow another layer's machine. If layers 0 and 1 both use machine 0 with
            // motion sets 0 and 1, a state in it is found on layer 0.
            if (constant == nullptr || constant->m_StateMachineMotionSetIndex != 0 ||
                constant->m_StateMachineIndex >= controller.m_StateMachineCount)
                continue;
            const cobrel::statemachine::StateMachineConstant* machine =
                controller.m_StateMachineArray[constant->m_StateMachineIndex].Get();
            if (machine != nullptr && cobrel::statemachine::GetStateIndex(*machine, uint32_t(stateID)) != -1)
                layer = int32_t(l);
        }
        if (layer == -1)
            ErrorStringObject("Animator.GotoState: State could not be found", GetInstanceID());
    }
    // Also catches a failed search, as the layer is then still -1 and is rejected as out of range.
    if (!ValidateLayerIndex(layer))
        return;
    const cobrel::animation::LayerConstant& layerConstant = *controller.m_LayerArray[layer];
    if (layerConstant.m_StateMachineIndex >= controller.m_StateMachineCount)
    {
        ErrorStringObject("Animator.GotoState: Cannot find statemachine", GetInstanceID());
        return;
    }
    if (layerConstant.m_StateMachineMotionSetIndex != 0)
    {
        ErrorStringObject("Calling Animator.GotoState on Synchronize layer", GetInstanceID());
        return;
    }
    // Without a time, a caller may repeat the same request each frame and the running state is not
    // restarted. A caller that wants a restart has to pass 0 explicitly, which skips this test.
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        AnimatorStateInfo info;
        if (GetAnimatorStateInfo(layer, kCurrentState, info) &&
            (stateID == info.m_FullPath || stateID == info.m_Path || stateID == info.m_Name))
            return;
        normalizedTime = 0.0f;
    }
    const cobrel::statemachine::StateMachineConstant* machine = nullptr;
    cobrel::statemachine::StateMachineMemory* memory = nullptr;
    cobrel::animation::AvatarInput& input = *m_EvaluationDataSet.m_AvatarInput;
    if (!LayerMachine(layer, machine, memory) || uint32_t(layer) >= input.m_GotoStateRequestCount)
        return;
    memory->m_ActiveGotoState = true;
    cobrel::statemachine::GotoStateRequest& request = input.m_GotoStateRequests[layer];
    // Resetting first drops whatever an earlier call left there, so with two jumps on one layer
    // before an evaluation only the later one counts.
    request = cobrel::statemachine::GotoStateRequest();
    request.m_StateID = uint32_t(stateID);
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

// Reports the current, next or exit state of a layer. The output is filled only after all checks
// have passed, so a false result leaves it unchanged.
bool Animator::GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info)
{
    if (!ValidateLayerIndex(layer))
        return false;
    const cobrel::statemachine::StateMachineConstant* machine = nullptr;
    cobrel::statemachine::StateMachineMemory* memory = nullptr;
    if (!LayerMachine(layer, machine, memory))
        return false;
    uint32_t state = 0;
    float time = 0.0f;
    float length = 0.0f;
    switch (which)
    {
        case kCurrentState:
            state = memory->m_CurrentStateIndex;
            time = memory->m_CurrentStatePreviousTime;
            length = memory->m_CurrentStateDuration;
            break;
        case kNextState:
            // The next state's fields mean something only during a transition; outside one the
            // query fails instead of reporting leftovers.
            if (!memory->m_InTransition)
                return false;
            state = memory->m_NextStateIndex;
            time = memory->m_NextStatePreviousTime;
            length = memory->m_NextStateDuration;
            break;
        case kExitState:
            state = memory->m_ExitStateIndex;
            // An exited state is reported at its end: normalized time 1, whatever time it was left
            // at.
            time = 1.0f;
            length = memory->m_ExitStateDuration;
            break;
        default:
            return false;
    }
    if (state >= machine->m_StateConstantCount || machine->m_StateConstantArray[state].IsNull())
        return false;
    const cobrel::statemachine::StateConstant& constant = *machine->m_StateConstantArray[state];
    info.m_Name = int32_t(constant.m_NameID);
    info.m_Path = int32_t(constant.m_PathID);
    info.m_FullPath = int32_t(constant.m_FullPathID);
    info.m_Tag = int32_t(constant.m_TagID);
    info.m_Loop = constant.m_Loop;
    info.m_NormalizedTime = time;
    info.m_Length = length;
    return true;
}

// Looks for a full path hash in the order current, next, exit, and the first match wins. In a
// transition from a state to itself the current occurrence is therefore the one returned. Short
// names do not match here.
bool Animator::FindAnimatorStateInfo(int32_t layer, int32_t stateID, AnimatorStateInfo& info)
{
    for (int32_t which : {kCurrentState, kNextState, kExitState})
    {
        AnimatorStateInfo candidate;
        if (GetAnimatorStateInfo(layer, which, candidate) && candidate.m_FullPath == stateID)
        {
            info = candidate;
            return true;
        }
    }
    return false;
}

// Does its own range test instead of calling ValidateLayerIndex, so a bad index gives a quiet
// false and no logged error.
bool Animator::IsInTransitionInternal(int32_t layer)
{
    if (!IsInitialize() || layer < 0 || uint32_t(layer) >= m_EvaluationDataSet.m_ControllerConstant->m_LayerCount)
        return false;
    const cobrel::statemachine::StateMachineConstant* machine = nullptr;
    cobrel::statemachine::StateMachineMemory* memory = nullptr;
    return LayerMachine(layer, machine, memory) && memory->m_InTransition;
}

// When the layer cannot be validated, the base layer counts as fully weighted and the others as
// absent: 1 for layer 0, 0 for layer 3.
float Animator::GetLayerWeight(int32_t layer)
{
    if (!ValidateLayerIndex(layer))
        return layer == 0 ? 1.0f : 0.0f;
    return GetControllerMemory()->m_LayerWeights[layer];
}

// Lists the clips playing in the current or next state with their share of the layer's result.
// True with an empty list means that the layer is valid but has nothing to report; false means
// that it could not be queried.
bool Animator::GetAnimatorClipInfo(int32_t layer, bool current, std::vector<AnimatorClipInfo>& out)
{
    out.clear();
    if (!ValidateLayerIndex(layer))
        return false;
    const CobrelDataSet& set = m_EvaluationDataSet;
    const cobrel::animation::ControllerWorkspace* workspace =
        set.m_AvatarWorkspace != nullptr ? set.m_AvatarWorkspace->m_ControllerWorkspace : nullptr;
    const cobrel::animation::LayerConstant& layerConstant = *set.m_ControllerConstant->m_LayerArray[layer];
    const uint32_t machine = layerConstant.m_StateMachineIndex;
    if (workspace == nullptr || machine >= workspace->m_StateMachineCount ||
        workspace->m_StateMachineOutput[machine] == nullptr)
        return false;
    const cobrel::statemachine::StateMachineOutput& output = *workspace->m_StateMachineOutput[machine];
    const bool leaving = (output.m_Current.m_Message & cobrel::statemachine::kStateExit) != 0;
    const cobrel::statemachine::StateOutputBlock* block = nullptr;
    float scale = 0.0f;
    // The two sides share the blend factor. At 0.25 a clip with weight 0.8 counts 0.6 in the
    // current state and 0.2 in the next. Once the current state has sent its exit message, both
    // kinds of query read the next block.
    if (current && !leaving)
    {
        block = &output.m_Current;
        scale = 1.0f - output.m_BlendFactor;
    }
    else if (leaving || IsInTransitionInternal(layer))
    {
        block = &output.m_Next;
        scale = output.m_BlendFactor;
    }
    const uint32_t motionSet = layerConstant.m_StateMachineMotionSetIndex;
    if (block == nullptr || block->m_BlendNodeArray == nullptr || motionSet >= block->m_MotionSetCount)
        return true;
    const cobrel::statemachine::BlendNodeRecord& record = block->m_BlendNodeArray[motionSet];
    const cobrel::animation::ControllerBindingConstant* binding =
        set.m_GenericBindingConstant != nullptr ? set.m_GenericBindingConstant->controllerBindingConstant : nullptr;
    const cobrel::animation::AnimationSet* animationSet = binding != nullptr ? binding->m_AnimationSet : nullptr;
    const std::vector<AnimationClip*>& clips = GetAnimationClipsCache();
    for (uint32_t k = 0; k < record.m_Count; ++k)
    {
        // The record indexes the animation set, whose slots name their
        // place in the controller's clip list.
        const uint32_t slot = record.m_ClipIndexArray[k];
        // A slot outside the animation set gives -1 and hence a null clip. The entry is still
        // added, so the number of entries and their weights match the blend record.
        const int32_t index =
            animationSet != nullptr && slot < animationSet->m_ClipCount ? animationSet->m_Clips[slot].m_ClipIndex : -1;
        AnimationClip* clip = index >= 0 && size_t(index) < clips.size() ? clips[size_t(index)] : nullptr;
        out.push_back(AnimatorClipInfo{PPtr<AnimationClip>(clip), record.m_WeightArray[k] * scale});
    }
    return true;
}

// Immediate step outside the manager's schedule; false means that there was nothing to evaluate.
bool Animator::Update(float deltaTime)
{
    if (!Prepare())
        return false;
    // Both phases at once. An animator on unscaled time takes the same time
    // as its unscaled step: with 0 there, an immediate update by a time would
    // not move it at all.
    Animator* self = this;
    UpdateAvatars(&self, 1, deltaTime, true, true, deltaTime);
    return true;
}

// Recorder.

void Animator::PrepareForPlayback()
{
    CobrelDataSet& set = m_EvaluationDataSet;
    if (set.m_AvatarMemory == nullptr || set.m_AvatarMemorySize != 0)
        return;
    size_t size = 0;
    cobrel::animation::AvatarMemory* block = CopyBlob(*set.m_AvatarMemory, m_Allocator, size);
    if (block == nullptr)
        return;
    // The copy exists by now, so the originals can go. The controller memory is freed first
    // because it is reached through the avatar memory; had the copy failed, both would still be in
    // use.
    cobrel::animation::DestroyControllerMemory(GetControllerMemory(), m_Allocator);
    cobrel::animation::DestroyAvatarMemory(set.m_AvatarMemory, m_Allocator);
    set.m_AvatarMemory = block;
    set.m_AvatarMemorySize = uint32_t(size);
}

void Animator::Record(float deltaTime)
{
    // Written as a negated comparison so that a speed that is not a number is refused along with
    // negative ones.
    if (m_RecorderMode != kRecorderRecord || !(m_Speed >= 0.0f) || m_EvaluationDataSet.m_AvatarMemory == nullptr)
        return;
    if (m_AvatarPlayback.GetFrameCapacity() < 0)
    {
        WarningStringObject("Could not record Animator. Frame allocation has failed.", GetInstanceID());
        return;
    }
    // The first frame defines time 0 and later ones follow the cursor in animator time. With the
    // cursor at 1.0, speed 2 and a step of 0.25, the frame is stored at 1.5.
    const float time =
        m_AvatarPlayback.GetStartIndex() == -1 ? 0.0f : m_AvatarPlayback.CursorTime() + m_Speed * deltaTime;
    m_AvatarPlayback.RecordFrame(time, *m_EvaluationDataSet.m_AvatarMemory);
}

// Restores the recorded frame chosen for the given time and leaves the remainder as a pending
// delta. If nothing can be restored, the playback time and the delta both become 0.
void Animator::SetPlaybackTimeInternal(float time)
{
    const AvatarPlayback::Frame* frame = m_AvatarPlayback.PlayFrame(time);
    if (frame == nullptr || m_EvaluationDataSet.m_AvatarMemory == nullptr)
    {
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    // Must come before the copy below: a frame may only be written over a single block. If the
    // conversion failed, the size is still 0 and the next test gives up.
    PrepareForPlayback();
    m_PlaybackTime = time;
    CobrelDataSet& set = m_EvaluationDataSet;
    if (frame->memory == nullptr || set.m_AvatarMemorySize == 0)
    {
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    // A frame is a block of self-relative pointers: a byte copy moves it.
    if (frame->size > set.m_AvatarMemorySize)
    {
        void* larger = m_Allocator.Allocate(frame->size, 16);
        if (larger == nullptr)
        {
            m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
            return;
        }
        m_Allocator.Deallocate(set.m_AvatarMemory);
        set.m_AvatarMemory = static_cast<cobrel::animation::AvatarMemory*>(larger);
        set.m_AvatarMemorySize = uint32_t(frame->size);
    }
    std::memcpy(static_cast<void*>(set.m_AvatarMemory), static_cast<const void*>(frame->memory), frame->size);
    // The part of the requested time that the frame does not cover: a frame stored at 1.0 and a
    // request for 1.2 leave 0.2 to be evaluated.
    m_PendingPlaybackDelta = time - frame->time;
}

// Pairs the class setup with its teardown: Animator::InitializeClass starts the human trait data,
// and the last callback releases it.
void RegisterClass_Animator()
{
    RegisterInitializeClassCallback(ClassID_Animator, &Animator::RegisterClass, &Animator::InitializeClass, nullptr,
                                    &HumanTrait::CleanupClass);
}
