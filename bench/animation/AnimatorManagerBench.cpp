// The animator manager's two frame steps (FK/move, then retarget/IK/write)
// over rigs of 30 bones, each an animator on its own game object whose
// controller plays a dense clip of 10 curves a bone (translation, rotation,
// scale) into the 30 transforms.
//
// 100 animators on 4 workers against its anchor, the same 100 animators on
// no worker (the main thread runs every job in list order): wall time, since
// the work is on other threads; at least 2 times faster. Both report their
// frames' median and 90th percentile wall time too (bench/FrameTimes.h). The
// engine runs on its own allocators, as the player starts them.
//
// 248 animators (the most whose job arrays stay on the stack) on no worker:
// the counter "allocations" is the heap blocks the main thread takes per
// frame after the first; it must stay 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"

namespace
{
constexpr int kBones = 30;
constexpr int kCurvesPerBone = 10;
constexpr int kFrames = 31;  // 1 s at 30 frames a second

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

void StartEngineOnce()
{
    static const bool started = [] {
        SetLogEntryHandler(&Quiet);
        if (!GetMemoryManager().IsActive())
            MemoryManager::StaticInitialize();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAnimationClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Ludra::GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Ludra::GameObject::InitializeMessageHandlers();
        return true;
    }();
    (void)started;
}

// Bone b's path below the rig's root: b0, b0/b1, ... as a chain.
std::string BonePath(int b)
{
    std::string path = "b0";
    for (int i = 1; i <= b; ++i)
        path += "/b" + std::to_string(i);
    return path;
}

AnimationClip* MakeDenseClip()
{
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    cobrel::memory::ChainedAllocator& blob = clip->GetBlobAllocator();
    auto* muscle = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    muscle->m_Clip = part;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    cobrel::animation::DenseClip& dense = part->m_DenseClip;
    dense.m_FrameCount = kFrames;
    dense.m_CurveCount = kBones * kCurvesPerBone;
    dense.m_SampleRate = 30.0f;
    dense.m_SampleArraySize = uint32_t(kFrames * kBones * kCurvesPerBone);
    dense.m_SampleArray = blob.ConstructArray<float>(dense.m_SampleArraySize, 4);
    float* samples = dense.m_SampleArray.Get();
    for (int f = 0; f < kFrames; ++f)
        for (int b = 0; b < kBones; ++b)
        {
            const float a = 0.02f * float(f) + 0.01f * float(b);
            const float v[kCurvesPerBone] = {a, 0.1f * float(b), -a, 0.0f, std::sin(a), 0.0f, std::cos(a),
                                             1.0f, 1.0f + 0.1f * a, 1.0f};
            std::copy(std::begin(v), std::end(v), samples + (f * kBones + b) * kCurvesPerBone);
        }
    clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
    for (int b = 0; b < kBones; ++b)
        for (uint32_t attribute = 1; attribute <= 3; ++attribute)
            clip->GetBindingConstant().genericBindings.push_back(LudraEngine::Animation::GenericBinding{
                LudraEngine::Animation::HashName(BonePath(b).c_str()), attribute, 0, ClassID_Transform, 0, 0});
    return clip;
}

// Animators on rigs of their own, all playing one controller.
class Crowd
{
public:
    explicit Crowd(int count)
    {
        StartEngineOnce();
        m_Clip = MakeDenseClip();
        m_Controller = static_cast<AnimatorController*>(
            Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
        m_Controller->SetController(animassettest::MakeController(m_Controller->GetBlobAllocator()), 0);
        m_Controller->GetAnimationClipList() = {PPtr<AnimationClip>(m_Clip), PPtr<AnimationClip>(m_Clip)};
        m_Controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (int i = 0; i < count; ++i)
            m_Roots.push_back(MakeRig());
    }
    ~Crowd()
    {
        for (Ludra::GameObject* root : m_Roots)
            DestroyObjectHighLevel(root, true);
        DestroySingleObject(m_Controller);
        DestroySingleObject(m_Clip);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    void Frame()
    {
        const AnimatorStepTimes times{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f};
        GetAnimatorManager().UpdateFKMove(times);
        GetAnimatorManager().UpdateRetargetIKWrite(times);
    }
    Transform& LastBone() { return *m_LastBone; }

private:
    Ludra::GameObject* MakeObject(const char* name, Transform* parent)
    {
        auto* gameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->SetName(name);
        auto* transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*gameObject, *transform);
        if (parent != nullptr)
            transform->SetParent(parent);
        return gameObject;
    }
    Ludra::GameObject* MakeRig()
    {
        Ludra::GameObject* root = MakeObject("fighter", nullptr);
        Transform* parent = root->QueryComponent<Transform>();
        for (int b = 0; b < kBones; ++b)
            parent = MakeObject(("b" + std::to_string(b)).c_str(), parent)->QueryComponent<Transform>();
        m_LastBone = parent;
        auto* animator = static_cast<Animator*>(Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
        animator->m_Controller = PPtr<RuntimeAnimatorController>(m_Controller);
        Ludra::GameObject::AddComponentInternal(*root, *animator);
        root->Activate();
        for (Transform* t = parent; t != nullptr; t = t->GetParent())
            t->GetGameObjectPtr()->Activate();
        return root;
    }

    AnimationClip* m_Clip = nullptr;
    AnimatorController* m_Controller = nullptr;
    std::vector<Ludra::GameObject*> m_Roots;
    Transform* m_LastBone = nullptr;
};

void BM_AnimatorManagerFrame(benchmark::State& state)
{
    const int workers = int(state.range(0));
    if (workers > 0)
        CreateJobSystem(workers + 1);
    {
        Crowd crowd(100);
        crowd.Frame();
        FrameTimes times(state);
        for (auto _ : state)
        {
            times.Time([&] { crowd.Frame(); });
            benchmark::DoNotOptimize(crowd.LastBone().GetLocalPosition());
        }
        times.Report(state);
    }
    if (workers > 0)
        DestroyJobSystem();
}
// 0 workers is the anchor.
BENCHMARK(BM_AnimatorManagerFrame)->Arg(0)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_AnimatorManagerAllocations(benchmark::State& state)
{
    Crowd crowd(248);
    crowd.Frame();
    const uint64_t before = GetThreadHeapAllocationCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        crowd.Frame();
        ++frames;
    }
    const uint64_t taken = GetThreadHeapAllocationCount() - before;
    state.counters["allocations"] = frames > 0 ? double(taken) / double(frames) : 0.0;
    if (taken != 0)
        state.SkipWithError("a frame allocated");
}
BENCHMARK(BM_AnimatorManagerAllocations)->Unit(benchmark::kMicrosecond);
}  // namespace
