// In-memory muscle clips for the animation runtime's tests: a builder for the
// streamed, dense and constant sections, and a two-second humanoid clip whose
// body root moves +1 along x per cycle.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

namespace muscletest
{
struct StreamKey
{
    int32_t curve;
    float a, b, c, d;
};

struct StreamFrame
{
    float time;
    std::vector<StreamKey> keys;
};

// Builds a ClipMuscleConstant and its clip in one blob.
class ClipBuilder
{
public:
    ClipBuilder() : m_Constant(m_Blob.Construct<cobrel::animation::ClipMuscleConstant>(16))
    {
        m_Clip = m_Blob.Construct<cobrel::animation::Clip>(4);
        m_Constant->m_Clip = m_Clip;
    }

    void Streamed(uint32_t curveCount, const std::vector<StreamFrame>& frames)
    {
        std::vector<uint32_t> words;
        for (const StreamFrame& frame : frames)
        {
            words.push_back(Bits(frame.time));
            words.push_back(uint32_t(frame.keys.size()));
            for (const StreamKey& key : frame.keys)
                for (uint32_t w : {uint32_t(key.curve), Bits(key.a), Bits(key.b), Bits(key.c), Bits(key.d)})
                    words.push_back(w);
        }
        cobrel::animation::StreamedClip& streamed = m_Clip->m_StreamedClip;
        streamed.curveCount = curveCount;
        streamed.dataSize = uint32_t(words.size());
        streamed.data = Copy(words);
    }

    // frames[f] holds one value per dense curve.
    void Dense(float beginTime, float sampleRate, const std::vector<std::vector<float>>& frames)
    {
        cobrel::animation::DenseClip& dense = m_Clip->m_DenseClip;
        std::vector<float> samples;
        for (const std::vector<float>& frame : frames)
            samples.insert(samples.end(), frame.begin(), frame.end());
        dense.m_FrameCount = int32_t(frames.size());
        dense.m_CurveCount = frames.empty() ? 0 : uint32_t(frames[0].size());
        dense.m_SampleRate = sampleRate;
        dense.m_BeginTime = beginTime;
        dense.m_SampleArraySize = uint32_t(samples.size());
        dense.m_SampleArray = Copy(samples);
    }

    void Constants(const std::vector<float>& values)
    {
        m_Clip->m_ConstantClip.curveCount = uint32_t(values.size());
        m_Clip->m_ConstantClip.data = Copy(values);
    }

    // Start and stop values, one pair per curve.
    void Deltas(const std::vector<cobrel::animation::ValueDelta>& deltas)
    {
        m_Constant->m_ValueArrayDeltaCount = uint32_t(deltas.size());
        m_Constant->m_ValueArrayDelta = Copy(deltas);
    }

    cobrel::animation::ClipMuscleConstant& Constant() { return *m_Constant; }
    cobrel::animation::Clip& Clip() { return *m_Clip; }
    cobrel::memory::ChainedAllocator& Blob() { return m_Blob; }

private:
    static uint32_t Bits(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return bits;
    }
    template <class T>
    T* Copy(const std::vector<T>& values)
    {
        if (values.empty())
            return nullptr;
        T* storage = m_Blob.ConstructArray<T>(values.size(), 4);
        std::memcpy(static_cast<void*>(storage), values.data(), sizeof(T) * values.size());
        return storage;
    }

    cobrel::memory::ChainedAllocator m_Blob;
    cobrel::animation::ClipMuscleConstant* m_Constant;
    cobrel::animation::Clip* m_Clip = nullptr;
};

// A two-second looping humanoid clip: dense curves at 10 fps carry the body
// root (RootT.x moves from 0 to 1 over the clip, RootT.y stays 1, RootQ.w 1)
// and one muscle; no motion curves.
inline void BuildWalkClip(ClipBuilder& builder)
{
    std::vector<std::vector<float>> frames;
    for (int f = 0; f <= 20; ++f)
    {
        const float u = float(f) / 20.0f;
        frames.push_back({u, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f * u});
    }
    builder.Dense(0.0f, 10.0f, frames);
    std::vector<cobrel::animation::ValueDelta> deltas;
    for (uint32_t i = 0; i < 8; ++i)
        deltas.push_back({frames.front()[i], frames.back()[i]});
    builder.Deltas(deltas);
    cobrel::animation::ClipMuscleConstant& constant = builder.Constant();
    for (int32_t row = 7; row < 14; ++row)
        constant.m_IndexArray[row] = row - 7;
    constant.m_IndexArray[42] = 7;  // "Spine Front-Back"
    constant.m_StartTime = 0.0f;
    constant.m_StopTime = 2.0f;
    constant.m_LoopTime = true;
    constant.m_StartX.t = {0.0f, 1.0f, 0.0f, 0.0f};
    constant.m_DeltaPose.m_RootX.t = {-1.0f, 0.0f, 0.0f, 0.0f};
    constant.m_KeepOriginalPositionY = false;
}
}  // namespace muscletest
