// The controller's load-time work and the avatar's check.
//
// CreateAnimationSetBindings of a controller with 8 clips of 100 curves
// each (the same 100 bindings in every clip: 20 positions, 20 rotations,
// 20 scales of 20 paths and 40 animated floats, the transforms animated in
// half the clips and constant in the rest) against its anchor, inserting
// the same (path, attribute, class) keys of every clip into an
// std::unordered_map reserved for them: the set bindings may cost at most
// 3 times the anchor.
//
// Reading a 60-bone avatar blob (24 of them a human's) with
// ValidateAvatarConstant against the same read without it: the read with
// the check may cost at most 1.25 times the read alone.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"

namespace
{
using LudraEngine::Animation::GenericBinding;

constexpr uint32_t kClips = 8;
constexpr uint32_t kPaths = 20;
constexpr uint32_t kFloatCurves = 40;

void StartEngineClasses()
{
    static const bool started = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAnimationClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        return true;
    }();
    (void)started;
}

// Eight clips with the same 100 bindings.
struct SetData
{
    cobrel::memory::ChainedAllocator blob;
    cobrel::animation::ControllerConstant* controller = nullptr;
    std::vector<PPtr<AnimationClip>> clips;
    std::vector<AnimationClip*> made;

    SetData()
    {
        StartEngineClasses();
        controller = animassettest::MakeController(blob);
        for (uint32_t c = 0; c < kClips; ++c)
        {
            auto* clip = static_cast<AnimationClip*>(
                Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
            made.push_back(clip);
            std::vector<GenericBinding>& bindings = clip->GetBindingConstant().genericBindings;
            for (uint32_t kind = 1; kind <= 3; ++kind)
                for (uint32_t p = 0; p < kPaths; ++p)
                    bindings.push_back(GenericBinding{1000 + p, kind, 0, 4, 0, 0});
            for (uint32_t f = 0; f < kFloatCurves; ++f)
                bindings.push_back(GenericBinding{1000 + f % kPaths, 5000 + f, 0, 23, 0, 0});
            // Transforms take 200 curves: sampled in even clips, constants in odd ones.
            const bool sampled = c % 2 == 0;
            cobrel::memory::ChainedAllocator& clipBlob = clip->GetBlobAllocator();
            auto* muscle = clipBlob.Construct<cobrel::animation::ClipMuscleConstant>(16);
            auto* part = clipBlob.Construct<cobrel::animation::Clip>(4);
            muscle->m_Clip = part;
            part->m_StreamedClip.curveCount = sampled ? 200 + kFloatCurves : 0;
            if (!sampled)
            {
                part->m_DenseClip.m_CurveCount = 0;
                part->m_ConstantClip.curveCount = 200 + kFloatCurves;
                part->m_ConstantClip.data = clipBlob.ConstructArray<float>(200 + kFloatCurves, 4);
            }
            clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
            clips.push_back(PPtr<AnimationClip>(clip));
        }
    }
    ~SetData()
    {
        for (AnimationClip* clip : made)
            DestroySingleObject(clip);
    }
};

void BM_CreateAnimationSetBindings(benchmark::State& state)
{
    SetData data;
    cobrel::memory::CobrelAllocator heap(kMemAnimation);
    for (auto _ : state)
    {
        LudraEngine::Animation::AnimationSetBindings* bindings =
            LudraEngine::Animation::CreateAnimationSetBindings(data.controller, data.clips, heap);
        benchmark::DoNotOptimize(bindings);
        LudraEngine::Animation::DestroyAnimationSetBindings(bindings, heap);
    }
}
BENCHMARK(BM_CreateAnimationSetBindings);

struct KeyHash
{
    size_t operator()(const GenericBinding& b) const
    {
        return size_t(b.path) * 0x9E3779B1u ^ size_t(b.attribute) * 0x85EBCA77u ^ b.classID;
    }
};
struct KeyEqual
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        return a.path == b.path && a.attribute == b.attribute && a.classID == b.classID;
    }
};

void BM_CreateAnimationSetBindingsAnchor(benchmark::State& state)
{
    SetData data;
    for (auto _ : state)
    {
        std::unordered_map<GenericBinding, uint32_t, KeyHash, KeyEqual> keys;
        keys.reserve(kClips * 100);
        for (AnimationClip* clip : data.made)
            for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings)
                keys.emplace(binding, uint32_t(keys.size()));
        benchmark::DoNotOptimize(keys.size());
    }
}
BENCHMARK(BM_CreateAnimationSetBindingsAnchor);

using animassettest::AvatarHolder;

std::vector<uint8_t> StoredAvatar()
{
    AvatarHolder source;
    source.constant = animassettest::MakeAvatar(source.blob, 60, 24);
    source.size = cobrel::animation::AvatarConstantBlobSize(*source.constant);
    dynamic_array<uint8_t> out(kMemTempAlloc);
    MemoryCacheWriter cacher(out);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    source.Transfer(write);
    writer.CompleteWriting();
    return std::vector<uint8_t>(out.begin(), out.end());
}

template <bool kValidate>
void ReadAvatar(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = StoredAvatar();
    for (auto _ : state)
    {
        AvatarHolder back;
        ReadStreamedFromMemory<false>(bytes.data(), bytes.size(), [&](auto& read) { back.Transfer(read); });
        bool usable = back.constant != nullptr;
        if constexpr (kValidate)
            usable = usable && cobrel::animation::ValidateAvatarConstant(*back.constant, back.blob);
        benchmark::DoNotOptimize(usable);
    }
}

void BM_ReadAvatarWithValidation(benchmark::State& state)
{
    ReadAvatar<true>(state);
}
BENCHMARK(BM_ReadAvatarWithValidation);

void BM_ReadAvatarAnchor(benchmark::State& state)
{
    ReadAvatar<false>(state);
}
BENCHMARK(BM_ReadAvatarAnchor);
}  // namespace
