// Feeds arbitrary bytes to the animation clip's stored-form readers (chosen
// by the first byte: bit 1 the converting reader along the clip's own type
// tree, else a streamed reader; bit 0 the other byte order):
// curves, compressed rotation curves, bindings, events and the muscle clip
// blob, which the clip checks once read. Then walks what a sampler would: a
// muscle clip the clip answers must hold every element its counts name, and
// samples: forward, backward and past its ends, every curve by index, and the
// muscle evaluation with loop and mirror on and off. A clip whose numbers are
// all moderate samples to numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipMuscleEvaluation.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/human/HumanPose.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
template <class T>
uint64_t Sum(const OffsetPtr<T>& array, uint64_t count)
{
    uint64_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(array.Get());
    for (uint64_t i = 0; bytes != nullptr && i < count * sizeof(T); ++i)
        sum += bytes[i];
    return sum;
}

class MallocAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        return std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) / 16 * 16);
    }
    void Deallocate(void* pointer) override { std::free(pointer); }
};

bool Moderate(float v)
{
    return std::fabs(v) <= 1.0e4f;
}

// Every float a sample is made of, and the clip's times, within 1e4: the
// cubics and interpolations cannot overflow, so no sample may be a non-number.
bool AllModerate(const cobrel::animation::ClipMuscleConstant& constant)
{
    const cobrel::animation::Clip& clip = *constant.m_Clip;
    // A validated stream is whole frames: time, key count, then per key a
    // curve index and four coefficients.
    const uint32_t* words = clip.m_StreamedClip.data.Get();
    auto real = [words](uint64_t i) {
        float v;
        std::memcpy(&v, &words[i], 4);
        return v;
    };
    for (uint64_t at = 0; at + 2 <= clip.m_StreamedClip.dataSize;)
    {
        if (!Moderate(real(at)))
            return false;
        const uint64_t keys = words[at + 1];
        for (uint64_t k = 0; k < keys; ++k)
            for (uint64_t c = 1; c <= 4; ++c)
                if (!Moderate(real(at + 2 + 5 * k + c)))
                    return false;
        at += 2 + 5 * keys;
    }
    for (uint32_t i = 0; i < clip.m_DenseClip.m_SampleArraySize; ++i)
        if (!Moderate(clip.m_DenseClip.m_SampleArray[i]))
            return false;
    for (uint32_t i = 0; i < clip.m_ConstantClip.curveCount; ++i)
        if (!Moderate(clip.m_ConstantClip.data[i]))
            return false;
    return Moderate(constant.m_StartTime) && Moderate(constant.m_StopTime) && Moderate(clip.m_DenseClip.m_BeginTime) &&
           Moderate(clip.m_DenseClip.m_SampleRate);
}

uint64_t Sample(const cobrel::animation::ClipMuscleConstant& constant)
{
    using namespace cobrel::animation;
    MallocAllocator alloc;
    const Clip* clip = constant.m_Clip.Get();
    const uint32_t curves = GetClipCurveCount(constant);
    if (curves > (1u << 16))
        return 0;
    ClipMemory* memory = CreateClipMemory(clip, int32_t(curves), alloc);
    ClipOutput* output = CreateClipOutput(int32_t(curves), alloc);
    if (memory == nullptr || output == nullptr)
        std::abort();
    const bool checked = AllModerate(constant);
    const float start = constant.m_StartTime, stop = constant.m_StopTime;
    const float times[] = {start, start + (stop - start) * 0.25f, start + (stop - start) * 0.75f, stop, stop + 1.0f,
                           start + (stop - start) * 0.5f, start - 1.0f, start - 0.01f, stop * 3.0f, 1e30f, -1e30f,
                           NAN, start};
    uint64_t sum = 0;
    for (float t : times)
    {
        const ClipInput input{t};
        EvaluateClip(clip, &input, memory, output);
        for (uint32_t i = 0; i < curves; ++i)
        {
            const float v = output->m_Values[i];
            if (checked && Moderate(t) && std::isnan(v))
                __builtin_trap();
            sum += uint64_t(v == v);
        }
        for (uint32_t i = 0; i <= curves; ++i)
            sum += uint64_t(EvaluateClipAtIndex(clip, &input, memory, i) == 0.0f);
    }
    // The muscle evaluation, with loop and mirror on and off.
    ClipMuscleConstant* variant = new ClipMuscleConstant(constant);
    for (int flags = 0; flags < 4; ++flags)
    {
        variant->m_LoopTime = (flags & 1) != 0;
        variant->m_LoopBlend = (flags & 1) != 0;
        variant->m_Mirror = (flags & 2) != 0;
        for (float time : {0.25f, 1.3f, -0.4f, 5.0f})
        {
            ClipMuscleInput input;
            input.m_PreviousTime = time - 0.1f;
            input.m_Time = time;
            input.m_TargetIndex = flags + 1;
            input.m_TargetTime = time + 0.5f;
            input.m_Speed = flags == 3 ? -1.0f : 1.0f;
            MotionOutput motion;
            cobrel::human::HumanPose pose;
            EvaluateClipMusclePrevTime(*variant, input, motion, *memory);
            float normalized, cycle;
            const ClipInput clipInput{ComputeClipTime(time, start, stop, variant->m_CycleOffset, variant->m_LoopTime,
                                                      input.m_Speed < 0.0f, normalized, cycle)};
            EvaluateClip(clip, &clipInput, memory, output);
            EvaluateClipMuscle(*variant, input, output->m_Values, motion, pose, *memory);
            EvaluateClipRootMotionDeltaX(*variant, input, motion, *memory);
            sum += uint64_t(motion.m_DeltaTime == 0.0f) + uint64_t(pose.m_DoFArray[0] == 0.0f);
        }
    }
    delete variant;
    DestroyClipMemory(memory, alloc);
    DestroyClipOutput(output, alloc);
    return sum;
}

uint64_t Walk(const cobrel::animation::ClipMuscleConstant& constant)
{
    const cobrel::animation::Clip& clip = *constant.m_Clip;
    uint64_t sum = Sum(clip.m_StreamedClip.data, clip.m_StreamedClip.dataSize) +
                   Sum(clip.m_DenseClip.m_SampleArray,
                       uint64_t(clip.m_DenseClip.m_FrameCount) * clip.m_DenseClip.m_CurveCount) +
                   Sum(clip.m_ConstantClip.data, clip.m_ConstantClip.curveCount) +
                   Sum(constant.m_ValueArrayDelta, constant.m_ValueArrayDeltaCount);
    if (!clip.m_Binding.IsNull())
        sum += Sum(clip.m_Binding->m_ValueArray, clip.m_Binding->m_Count);
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAnimationClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* clip = static_cast<AnimationClip*>(
        Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    auto read = [&](auto& transfer) { clip->VirtualRedirectTransfer(transfer); };
    if ((data[0] & 2) != 0)
    {
        static TypeTree* const tree = [clip] {
            auto* t = new TypeTree();
            GenerateTypeTree(static_cast<Object&>(*clip), *t, 0);
            return t;
        }();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data + 1, data + size);
        SafeReadObjectFromVector(*clip, *tree, bytes, (data[0] & 1) != 0 ? kTransferSwapBytes : 0);
    }
    else if ((data[0] & 1) != 0)
        ReadStreamedFromMemory<true>(data + 1, size - 1, read);
    else
        ReadStreamedFromMemory<false>(data + 1, size - 1, read);
    volatile uint64_t sum = 0;
    if (const cobrel::animation::ClipMuscleConstant* constant = clip->GetRuntimeAsset())
        sum = sum + Walk(*constant) + Sample(*constant);
    const std::pair<float, float> range = clip->GetRange();
    sum = sum + uint64_t(range.first == range.second);
    sum = sum + uint64_t(clip->IsHumanMotion()) + uint64_t(clip->GetApparentSpeed() > 0.0f);
    DestroySingleObject(clip);
    return 0;
}
