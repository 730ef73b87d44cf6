// Feeds arbitrary bytes to an animator: a controller and an avatar read from
// the input (each part as controller_fuzz and avatar_fuzz take theirs: a
// byte choosing the byte order, then the stored form), the animator's own
// modes from the first byte, bound to a rig of 30 transforms with clips
// that animate three of them, then three frames with parameters and jumps
// from the rest of the input. Then an override controller (its stored form
// from the input, its clip references mapped onto the rig's clips) takes
// the controller's place for one more frame, and a legacy animation
// component (stored form from the input, its clips replaced by legacy clips
// on the same transforms) plays, fades, queues and samples under operations
// from the input. Last a skinned renderer (stored form from the input, its
// bones mapped onto the rig) over a quad whose bone names, bind poses and
// influences the input chooses, with bones of its own or from the animator's
// skeleton, is skinned on the recording device. The transforms no clip names
// must keep their place: writes go only through bound entries.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/CobrelAnimation.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
constexpr int kRigSize = 30;
constexpr int kAnimated = 4;  // b0 (the root) to b3

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4 && at < size; ++i)
            value |= uint32_t(data[at++]) << (8 * i);
        return value;
    }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // A part of the given length, cut to what is left.
    std::pair<const uint8_t*, size_t> Part(uint32_t length)
    {
        const size_t take = std::min<size_t>(length, size - at);
        std::pair<const uint8_t*, size_t> part{data + at, take};
        at += take;
        return part;
    }
};

template <class T>
void ReadPart(T& object, std::pair<const uint8_t*, size_t> part)
{
    if (part.second < 1)
        return;
    auto read = [&](auto& transfer) { object.VirtualRedirectTransfer(transfer); };
    if ((part.first[0] & 1) != 0)
        ReadStreamedFromMemory<true>(part.first + 1, part.second - 1, read);
    else
        ReadStreamedFromMemory<false>(part.first + 1, part.second - 1, read);
}

LudraEngine::Animation::GenericBinding OnRig(const char* path, uint32_t kind)
{
    return LudraEngine::Animation::GenericBinding{LudraEngine::Animation::HashName(path), kind, 0, ClassID_Transform,
                                                  0, 0};
}

// A clip that holds b1's position, b2's rotation and b3's scale at
// constants, plus a curve on a path the rig lacks.
AnimationClip* MakeClip(float base)
{
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    cobrel::memory::ChainedAllocator& blob = clip->GetBlobAllocator();
    auto* muscle = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    muscle->m_Clip = part;
    const float values[] = {base, 2, 3, 0, 0, 0, 1, 1, base, 1, 7, 7, 7};
    part->m_ConstantClip.curveCount = uint32_t(std::size(values));
    part->m_ConstantClip.data = blob.ConstructArray<float>(std::size(values), 4);
    std::copy(std::begin(values), std::end(values), part->m_ConstantClip.data.Get());
    clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
    clip->GetBindingConstant().genericBindings = {OnRig("b0/b1", 1), OnRig("b0/b2", 2), OnRig("b0/b1/b3", 3),
                                                  OnRig("nowhere", 1)};
    return clip;
}

// A legacy clip over 0..1: b1's position, b2's rotation, b3's scale, a float
// curve on b1's position x, a material colour on the root, a curve on a
// path the rig lacks and one that tries to climb above the root, and events.
AnimationClip* MakeLegacyClip(const char* name, float base)
{
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    clip->SetName(name);
    clip->SetLegacy(true);
    AnimationCurveVec3 move;
    move.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(base, 0, 0)));
    move.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(0, base, 0)));
    for (const char* path : {"b0/b1", "nowhere", "../b0"})
        clip->GetPositionCurves().push_back({LudraStr(path), move});
    clip->GetScaleCurves().push_back({LudraStr("b0/b1/b3"), move});
    AnimationCurveQuat turn;
    turn.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    turn.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
    clip->GetRotationCurves().push_back({LudraStr("b0/b2"), turn});
    for (const char* attribute : {"m_LocalPosition.x", "m_LocalPosition"})
    {
        AnimationClip::FloatCurve x;
        x.path = "b0/b1";
        x.classID = ClassID_Transform;
        x.attribute = attribute;
        x.curve.AddKey(KeyframeTpl<float>(0.0f, base));
        clip->GetFloatCurves().push_back(x);
    }
    AnimationClip::FloatCurve color;
    color.classID = ClassID_Material;
    color.attribute = "[1]._Color.r";
    color.curve.AddKey(KeyframeTpl<float>(0.5f, base));
    clip->GetFloatCurves().push_back(color);
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        AnimationEvent event;
        event.time = t;
        event.functionName = "OnStep";
        clip->GetEvents().push_back(event);
    }
    return clip;
}

std::vector<PPtr<AnimationClip>> gClips;
std::vector<PPtr<AnimationClip>> gLegacyClips;

// A reference the data names, on one of the given clips (0 stays empty).
PPtr<AnimationClip> OntoClips(const PPtr<AnimationClip>& stored, const std::vector<PPtr<AnimationClip>>& clips)
{
    const uint32_t id = uint32_t(stored.GetInstanceID());
    return id == 0 ? PPtr<AnimationClip>() : clips[id % clips.size()];
}

void PlayOverride(Reader& in, AnimatorController& controller, Animator& animator)
{
    auto* overrides = static_cast<AnimatorOverrideController*>(
        Object::Produce(ClassID_AnimatorOverrideController, 0, kMemBaseObject, kCreateAndRegister));
    ReadPart(*overrides, in.Part(in.Word()));
    if (overrides->m_Clips.size() > 64)
        overrides->m_Clips.resize(64);
    for (AnimationClipOverride& pair : overrides->m_Clips)
    {
        pair.m_OriginalClip = OntoClips(pair.m_OriginalClip, gClips);
        pair.m_OverrideClip = OntoClips(pair.m_OverrideClip, gClips);
    }
    overrides->m_Controller = PPtr<RuntimeAnimatorController>(&controller);
    overrides->AwakeFromLoad(kDefaultAwakeFromLoad);
    overrides->GetAnimationClips();
    overrides->GetOverrideClips();
    overrides->GetAnimationSetBindings();
    animator.m_Controller = PPtr<RuntimeAnimatorController>(overrides);
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    animator.Update(1.0f / 60.0f);
    controller.NotifyObjectUsers(kDidModifyAnimatorController);
    animator.Update(1.0f / 60.0f);
    animator.m_Controller = PPtr<RuntimeAnimatorController>(&controller);
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    DestroySingleObject(overrides);
}

void PlayLegacy(Reader& in, GameObject& root)
{
    auto* animation = static_cast<Animation*>(Object::Produce(ClassID_Animation, 0, kMemBaseObject, kCreateAndRegister));
    ReadPart(*animation, in.Part(in.Word()));
    if (animation->m_Animations.size() > 8)
        animation->m_Animations.resize(8);
    for (PPtr<AnimationClip>& clip : animation->m_Animations)
        clip = OntoClips(clip, gLegacyClips);
    animation->m_Animation = OntoClips(animation->m_Animation, gLegacyClips);
    GameObject::AddComponentInternal(root, *animation);
    animation->AwakeFromLoad(kDefaultAwakeFromLoad);
    double now = 0.0;
    for (int step = 0; step < 12 && in.at < in.size; ++step)
    {
        const uint8_t op = in.Byte();
        const uint8_t which = in.Byte();
        float value = 0;
        const uint32_t bits = in.Word();
        std::memcpy(&value, &bits, 4);
        const int count = animation->GetStateCount();
        AnimationState* state = count > 0 ? animation->GetStateAtIndex(which % count) : nullptr;
        const std::string name = state != nullptr ? state->GetName().c_str() : "missing";
        switch (op & 15)
        {
            case 0: animation->Play(name, int32_t(op >> 4)); break;
            case 1: animation->CrossFade(name, value, int32_t(op >> 4)); break;
            case 2: animation->QueueCrossFade(name, value, int32_t(op >> 4) & 2, int32_t(op >> 4) & 4); break;
            case 3: animation->Stop(); break;
            case 4: if (state) state->SetTime(value); break;
            case 5: if (state) state->SetSpeed(value); break;
            case 6: if (state) state->SetLayer(int32_t(op >> 4) - 8); break;
            case 7: if (state) state->SetWrapMode(int32_t(which >> 4)); break;
            case 8: if (state) state->SetBlendMode((op >> 4) & 1); break;
            case 9: if (state) state->SetWeightTarget(value, 0.25f, (op & 0x10) != 0); break;
            case 10: animation->Sample(); break;
            case 11: animation->Play(int32_t(op >> 4)); break;
            case 12:
            {
                AnimationStateForNetwork records[8] = {};
                for (AnimationStateForNetwork& record : records)
                    record = {uint8_t(which & 1), value, value};
                GetAnimationStateNetworkProvider()->SetNetworkAnimationState(*animation, records, which % 9);
                break;
            }
            default: if ((op & 1) != 0) animation->AddSyncLayer(0); break;
        }
        now += std::isfinite(value) && value > 0.0f && value < 2.0f ? value : 1.0 / 60.0;
        animation->UpdateAnimation(now);
    }
}
// A quad skinned to up to four bones named from the input (rig paths or raw
// hashes, a name short of the bind poses now and then), influences that may
// name a bone past them, and a renderer read from the input on the rig's
// root, its bones mapped onto the rig or emptied (then the animator's
// skeleton drives it); skinned as a frame does, then its bounds.
void SkinOnRig(Reader& in, GameObject& root, const std::vector<Transform*>& rig)
{
    static const char* const kPaths[] = {"b0", "b0/b1", "b0/b2", "b0/b1/b3", "b0/b1/b3/b7", "nowhere"};
    const uint8_t shape = in.Byte();
    const uint32_t bones = 1 + shape % 4;
    auto* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    mesh->SetVertices(corners, 4);
    const uint16_t triangles[6] = {0, 1, 2, 1, 3, 2};
    mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    BoneInfluence weights[4];
    for (BoneInfluence& w : weights)
    {
        const uint8_t b = in.Byte();
        w.weight[0] = 1.0f;
        w.boneIndex[0] = int32_t(b % (bones + 1));
    }
    mesh->SetBoneWeights(weights, 4);
    std::vector<Matrix4x4f> poses(bones);
    std::vector<uint32_t> names;
    for (uint32_t b = 0; b < bones; ++b)
    {
        poses[b].SetTRS(Vector3f(float(in.Byte()) / 16.0f, 0.0f, 0.0f), Quaternionf::identity(),
                        Vector3f(1.0f, 1.0f, 1.0f));
        const uint32_t word = in.Word();
        names.push_back((word & 1) != 0 ? LudraEngine::Animation::HashName(kPaths[(word >> 1) % std::size(kPaths)])
                                        : word);
    }
    if ((shape & 0x10) != 0)
        names.pop_back();
    mesh->SetBindPoses(poses.data(), bones);
    mesh->SetBoneNameHashes(names.data(), uint32_t(names.size()));
    mesh->SetRootBoneNameHash((shape & 0x20) != 0 ? in.Word() : 0);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);

    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        Object::Produce(ClassID_SkinnedMeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
    ReadPart(*renderer, in.Part(in.Word()));
    dynamic_array<PPtr<Transform>> mapped;
    if ((shape & 0x40) == 0)
        for (size_t i = 0; i < renderer->GetBones().size() && i < 64; ++i)
        {
            const uint32_t id = uint32_t(renderer->GetBones()[i].GetInstanceID());
            mapped.push_back(id == 0 ? PPtr<Transform>() : PPtr<Transform>(rig[id % rig.size()]));
        }
    renderer->SetBones(mapped);
    renderer->SetRootBone((shape & 0x80) != 0 ? PPtr<Transform>(rig[shape % rig.size()]) : PPtr<Transform>());
    GameObject::AddComponentInternal(*rig[1 + shape % (rig.size() - 1)]->GetGameObjectPtr(), *renderer);
    renderer->AwakeFromLoad(kDefaultAwakeFromLoad);
    renderer->SetMesh(PPtr<Mesh>(mesh));
    renderer->BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
    renderer->SkinMeshImmediate();
    renderer->UpdateTransformInfo();
    renderer->EndCurrentSkinningInstance();
    (void)root;
    DestroyObjectHighLevel(renderer, true);
    DestroySingleObject(mesh);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAnimationClasses();
    RegisterRendererClasses();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    gClips = {PPtr<AnimationClip>(MakeClip(1)), PPtr<AnimationClip>(MakeClip(5))};
    gLegacyClips = {PPtr<AnimationClip>(MakeLegacyClip("walk", 1)), PPtr<AnimationClip>(MakeLegacyClip("run", 5)),
                    PPtr<AnimationClip>(MakeLegacyClip("walk", 2))};
    // Skinning schedules its jobs as a frame does; one core, so they run
    // inline in the order given.
    CreateJobSystem(1);
    InstallRecordingGfxDevice();
    InstallCobrelAnimation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    Reader in{data, size};
    const uint8_t modes = in.Byte();

    auto* controller = static_cast<AnimatorController*>(
        Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
    ReadPart(*controller, in.Part(in.Word()));
    // Whatever clips the data names, the rig's clips fill their slots.
    std::vector<PPtr<AnimationClip>>& clips = controller->GetAnimationClipList();
    for (size_t i = 0; i < clips.size() && i < 64; ++i)
        clips[i] = gClips[i % gClips.size()];
    if (clips.size() > 64)
        clips.resize(64);
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    auto* avatar = static_cast<Avatar*>(Object::Produce(ClassID_Avatar, 0, kMemBaseObject, kCreateAndRegister));
    ReadPart(*avatar, in.Part(in.Word()));
    avatar->AwakeFromLoad(kDefaultAwakeFromLoad);

    // The rig: b0 under the animator's object, each bi under b((i - 1) / 2).
    std::vector<GameObject*> objects;
    std::vector<Transform*> rig;
    for (int i = 0; i <= kRigSize; ++i)
    {
        auto* gameObject =
            static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->SetName(i == 0 ? "fighter" : ("b" + std::to_string(i - 1)).c_str());
        auto* transform =
            static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(*gameObject, *transform);
        if (i == 1)
            transform->SetParent(rig[0]);
        else if (i > 1)
            transform->SetParent(rig[1 + (i - 2) / 2]);
        objects.push_back(gameObject);
        rig.push_back(transform);
    }
    auto* animator = static_cast<Animator*>(Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
    animator->m_Avatar = PPtr<Avatar>(avatar);
    animator->m_HasTransformHierarchy = (modes & 2) == 0;
    animator->m_AllowConstantClipSamplingOptimization = (modes & 4) != 0;
    animator->m_CullingMode = (modes >> 3) & 3;
    animator->m_UpdateMode = (modes >> 5) & 3;
    animator->m_ApplyRootMotion = (modes & 0x80) != 0;
    GameObject::AddComponentInternal(*objects[0], *animator);
    objects[0]->Activate();

    std::vector<std::pair<Vector3f, Vector3f>> before;
    for (const Transform* transform : rig)
        before.emplace_back(transform->GetLocalPosition(), transform->GetLocalScale());
    for (int frame = 0; frame < 3; ++frame)
    {
        const uint8_t op = in.Byte();
        const int32_t id = int32_t(in.Word());
        float time = 0;
        const uint32_t bits = in.Word();
        std::memcpy(&time, &bits, 4);
        switch (op & 7)
        {
            case 0: animator->SetBool(id, (op & 8) != 0); break;
            case 1: animator->SetTrigger(id); break;
            case 2: animator->ResetTrigger(id); break;
            case 3: animator->Play(id, int32_t(op >> 4) - 1, time); break;
            case 4: animator->CrossFade(id, time, int32_t(op >> 4) - 1, 0.5f); break;
            case 5: animator->SetSpeed(time); break;
            default:
            {
                AnimatorStateInfo info;
                animator->GetAnimatorStateInfo(int32_t(op >> 4) - 1, int32_t(id & 3), info);
                animator->GetLayerWeight(int32_t(op >> 4));
                break;
            }
        }
        animator->Update((op & 0x80) != 0 ? 0.0f : 1.0f / 60.0f);
    }
    PlayOverride(in, *controller, *animator);
    PlayLegacy(in, *objects[0]);
    SkinOnRig(in, *objects[0], rig);

    // Only the animated transforms may have moved.
    if (animator->m_HasTransformHierarchy)
        for (int i = 1 + kAnimated; i <= kRigSize; ++i)
            if (!(rig[i]->GetLocalPosition() == before[i].first) || !(rig[i]->GetLocalScale() == before[i].second))
                std::abort();

    DestroyObjectHighLevel(objects[0], true);
    DestroySingleObject(avatar);
    DestroySingleObject(controller);
    return 0;
}
