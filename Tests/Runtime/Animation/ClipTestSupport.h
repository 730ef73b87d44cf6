// A clip with a part of every kind, for the tests of the clip asset and of
// the players that load it.
#pragma once

#include <cstring>
#include <iterator>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"

namespace cliptest
{
// A clip with a part of every kind: rotation, position, scale, float and
// object-reference curves, two events, bindings, and a muscle clip with two
// streamed curves over two frames, one dense curve of four frames and one
// constant, channels on the root position.
inline void FillEveryPart(AnimationClip& clip)
{
    AnimationCurveQuat rotation;
    rotation.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    rotation.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
    clip.GetRotationCurves().push_back({LudraStr("Hips"), rotation});
    AnimationCurveVec3 move;
    move.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    move.AddKey(KeyframeTpl<Vector3f>(1.5f, Vector3f(1, 2, 3)));
    clip.GetPositionCurves().push_back({LudraStr("Hips"), move});
    clip.GetScaleCurves().push_back({LudraStr("Hips/Spine"), move});
    AnimationClip::FloatCurve weight;
    weight.curve.AddKey(KeyframeTpl<float>(0.25f, 1.0f));
    weight.attribute = "m_Weight";
    weight.classID = 114;
    clip.GetFloatCurves().push_back(weight);
    AnimationClip::PPtrCurve sprite;
    sprite.curve.resize(2);
    sprite.curve[1].time = 0.5f;
    sprite.attribute = "m_Sprite";
    sprite.classID = 212;
    clip.GetPPtrCurves().push_back(sprite);
    for (float t : {0.1f, 0.9f})
    {
        AnimationEvent event;
        event.time = t;
        event.functionName = "OnStep";
        event.data = "left";
        event.intParameter = 3;
        clip.GetEvents().push_back(event);
    }
    cobrel::memory::ChainedAllocator& blob = clip.GetBlobAllocator();
    auto* constant = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    constant->m_Clip = part;
    const uint32_t stream[] = {0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x3F800000, 1, 1, 0, 0, 0, 0};
    part->m_StreamedClip.dataSize = uint32_t(std::size(stream));
    part->m_StreamedClip.data = blob.ConstructArray<uint32_t>(std::size(stream), 4);
    std::memcpy(part->m_StreamedClip.data.Get(), stream, sizeof(stream));
    part->m_StreamedClip.curveCount = 2;
    part->m_DenseClip.m_FrameCount = 4;
    part->m_DenseClip.m_CurveCount = 1;
    part->m_DenseClip.m_SampleRate = 30.0f;
    part->m_DenseClip.m_SampleArraySize = 4;
    part->m_DenseClip.m_SampleArray = blob.ConstructArray<float>(4, 4);
    for (int i = 0; i < 4; ++i)
        part->m_DenseClip.m_SampleArray[i] = 0.25f * float(i);
    part->m_ConstantClip.curveCount = 1;
    part->m_ConstantClip.data = blob.ConstructArray<float>(1, 4);
    part->m_Binding = blob.Construct<cobrel::ValueArrayConstant>(4);
    constant->m_ValueArrayDeltaCount = 4;
    constant->m_ValueArrayDelta = blob.ConstructArray<cobrel::animation::ValueDelta>(4, 4);
    for (int row = 7; row < 10; ++row)
        constant->m_IndexArray[row] = row - 7;
    constant->m_StopTime = 1.5f;
    constant->m_LoopTime = true;
    clip.SetMuscleClip(constant, cobrel::animation::ClipMuscleConstantBlobSize(*constant));
    LudraEngine::Animation::GenericBinding binding;
    binding.path = 77;
    binding.attribute = 1;
    binding.classID = 4;
    clip.GetBindingConstant().genericBindings.push_back(binding);
}
}  // namespace cliptest
