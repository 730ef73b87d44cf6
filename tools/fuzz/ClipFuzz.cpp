// Feeds arbitrary bytes to the animation clip's stored-form readers (chosen
// by the first byte: bit 1 the converting reader along the clip's own type
// tree, else a streamed reader; bit 0 the other byte order):
// curves, compressed rotation curves, bindings, events and the muscle clip
// blob, which the clip checks once read. Then walks what a sampler would: a
// muscle clip the clip answers must hold every element its counts name.
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <class T>
uint64_t Sum(const OffsetPtr<T>& array, uint64_t count)
{
    uint64_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(array.Get());
    for (uint64_t i = 0; bytes != nullptr && i < count * sizeof(T); ++i)
        sum += bytes[i];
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
    SetLogEntryHandler(&Quiet);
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
        sum = sum + Walk(*constant);
    const std::pair<float, float> range = clip->GetRange();
    sum = sum + uint64_t(range.first == range.second);
    sum = sum + uint64_t(clip->IsHumanMotion()) + uint64_t(clip->GetApparentSpeed() > 0.0f);
    DestroySingleObject(clip);
    return 0;
}
