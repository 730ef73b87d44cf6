// How render loops draw their objects: consecutive objects that share a
// pass's channels and a renderer type are collected and drawn with one
// RenderMultiple of the first renderer, others alone. The per-object built-in
// values that change without a new pass (lightmap scale/offset, light-probe
// constants, reflection probes) go into the device's built-in values and, at
// the same time, into a pending property block the device gets before the
// next draw. The caches remember what was sent last, so that unchanged
// values neither resend nor break a batch.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class BaseRenderer;
class BuiltinShaderParamValues;
class ChannelAssigns;
class GfxDevice;
struct RenderLoopStats;
struct TransformInfo;
namespace Vendra
{
struct ShaderPassContext;
}

// The build setting that allows merging several instances into one dynamic
// batch; installed by the player (without a source merging is allowed).
using DynamicBatchingSettingSource = bool (*)();
void SetDynamicBatchingSettingSource(DynamicBatchingSettingSource source);
bool IsDynamicBatchingSettingEnabled();

// Told of each renderer just before it draws, alone or as one instance of a
// batch (the draw logs of tests); none is installed by default.
using RendererDrawObserver = void (*)(const BaseRenderer& renderer, int subsetIndex);
void SetRendererDrawObserver(RendererDrawObserver observer);
// For the loops that draw a renderer themselves rather than through a batch.
void NotifyRendererDraw(const BaseRenderer& renderer, int subsetIndex);

// The two reflection probes an object samples, as the reflection probes
// pick them (ReflectionProbes.h): each with its box, cube map, decode values
// and position (w: 1 with box projection); blend is the first one's weight.
// Compared bytewise, so it stays plain data without padding holes; a new
// sample is all zeros.
struct ReflectionSample
{
    struct Probe
    {
        TextureID cubemap = 0;
        uint32_t padding = 0;
        Vector4f hdrDecode = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        Vector4f boxCenter = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        Vector4f boxExtent = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        Vector4f probePosition = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    };
    Probe probes[2];
    float blend = 0.0f;
    uint32_t padding = 0;
};

// Built-in values written since the last draw, as a block the device applies.
class ApplyBuiltinInstanceProperty
{
public:
    ApplyBuiltinInstanceProperty();
    ApplyBuiltinInstanceProperty(const ApplyBuiltinInstanceProperty&) = delete;
    ApplyBuiltinInstanceProperty& operator=(const ApplyBuiltinInstanceProperty&) = delete;

    void Init(GfxDevice& device);
    // Hands the pending block to the device, then empties it.
    void PerformFlushMaterialProperties();
    bool HasPendingProperties() const { return !m_Properties.IsEmpty(); }
    const MaterialPropertyBlock& GetPendingProperties() const { return m_Properties; }

    // Into the device's built-in vector values and the block.
    void SetBuiltinVector(int builtinIndex, const Vector4f& value);
    // Into the built-in texture slot and the block.
    void SetBuiltinTexture(int texEnvIndex, TextureDimension dimension, TextureID texture);

protected:
    // Room for what the caches send between two draws (light probes,
    // reflections and lightmap scale/offset together, and all of them at
    // once when a loop starts), so that the pending block does not allocate
    // as it fills, frame after frame.
    static constexpr int kPendingProperties = 48;
    static constexpr int kPendingFloats = 192;
    MaterialPropertyBlock::Property m_PropertyStorage[kPendingProperties];
    float m_ValueStorage[kPendingFloats];
    MaterialPropertyBlock m_Properties;
    BuiltinShaderParamValues* m_BuiltinValues = nullptr;
    GfxDevice* m_Device = nullptr;
};

class BatchRenderer : public ApplyBuiltinInstanceProperty
{
public:
    explicit BatchRenderer(RenderLoopStats& stats);
    ~BatchRenderer();

    // Null channels (a pass that gave none) draw nothing. True when the
    // object only joined the collected ones: nothing was drawn or sent, and
    // the batch's channels and renderer kind stayed.
    bool Add(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex, const ChannelAssigns* channels);
    // The object joins the collected ones, as Add found it would with the
    // same batch, channels and renderer.
    void Append(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex);
    // The instances of passes [position, position + count) of a frame drawn
    // again appended, the instance of pass q being kept[order[q * stride]]
    // (or kept[q] without an order). When the collected ones are exactly the
    // instances of the before passes ahead of position, the batch reads the
    // whole run where it lies instead of copying it; kept and the order must
    // then stay until the next Flush. Checked (or null) is kept's
    // RenderMultipleMeshData::checked, passed on with a run read in place
    // (through the order, when there is one).
    void AppendKeptInstances(BatchInstanceData* kept, const int32_t* order, size_t stride, size_t position,
                             size_t count, size_t before, uint64_t* checked = nullptr);
    // The pass being drawn, among those of a frame drawn again, and where its
    // instance is kept (as AppendKeptInstances reads it): while the batch
    // reads a run ending just ahead of it, the object it adds goes into that
    // slot and the run grows over it, so that the run is not copied. Null
    // kept: none. An object written into the slot clears its entry in
    // checked (as AppendKeptInstances takes it), and the next one's without an order.
    void SetKeptSlot(BatchInstanceData* kept, const int32_t* order, size_t stride, size_t position,
                     uint64_t* checked = nullptr)
    {
        m_SlotKept = kept;
        m_SlotOrder = order;
        m_SlotStride = stride;
        m_SlotPosition = position;
        m_SlotChecked = checked;
    }
    // Whether the last Add collected its object (as the last instance).
    bool LastAddCollected() const { return m_LastAddCollected; }
    const BatchInstanceData& GetLastInstance() const
    {
        return m_ViewKept != nullptr ? ViewAt(m_ViewCount - 1) : m_Instances.back();
    }
    void Flush();
    void RenderSingle(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex,
                      const ChannelAssigns* channels);

    // Room for count instances, so that a long run does not grow while it collects.
    void ReserveInstances(size_t count) { m_Instances.reserve(count); }
    bool HasInstances() const { return GetInstanceCount() != 0; }
    size_t GetInstanceCount() const { return m_ViewKept != nullptr ? m_ViewCount : m_Instances.size(); }
    void SetUseDynamicBatching(bool use) { m_UseDynamicBatching = use; }
    RenderLoopStats& GetStats() { return m_Stats; }

    // Flushes the collected instances first when there are any.
    void FlushIfHasInstances()
    {
        if (HasInstances())
            Flush();
    }

private:
    // The run read through an order into copies of its own, which the batch
    // then collects as it does its own instances.
    void CopyRun();
    static BatchInstanceData& KeptAt(BatchInstanceData* kept, const int32_t* order, size_t stride, size_t position)
    {
        return order != nullptr ? kept[order[position * stride]] : kept[position];
    }
    const BatchInstanceData& ViewAt(size_t k) const
    {
        return KeptAt(m_ViewKept, m_ViewOrder, m_ViewStride, m_ViewFirst + k);
    }

    dynamic_array<BatchInstanceData> m_Instances;
    // A run of kept instances read where they lie (AppendKeptInstances): the
    // passes [m_ViewFirst, m_ViewFirst + m_ViewCount); m_ViewKept null: none.
    BatchInstanceData* m_ViewKept = nullptr;
    const int32_t* m_ViewOrder = nullptr;
    size_t m_ViewStride = 1;
    size_t m_ViewFirst = 0;
    size_t m_ViewCount = 0;
    uint64_t* m_ViewChecked = nullptr;
    BatchInstanceData* m_SlotKept = nullptr;
    uint64_t* m_SlotChecked = nullptr;
    const int32_t* m_SlotOrder = nullptr;
    size_t m_SlotStride = 1;
    size_t m_SlotPosition = 0;
    const ChannelAssigns* m_CurrentChannels = nullptr;
    uint8_t m_CurrentRendererType = 0xFF;
    bool m_LastAddCollected = false;
    bool m_UseDynamicBatching = true;
    RenderLoopStats& m_Stats;
};

// The seven light-probe vectors into the device's built-ins and the block.
void SetSHConstants(ApplyBuiltinInstanceProperty& apply, const SphericalHarmonicsL2& sh);
// Flushes the batch when it holds instances first.
void SetSHConstants(BatchRenderer& batch, const SphericalHarmonicsL2& sh);
void SetReflections(BatchRenderer& batch, const ReflectionSample& sample);

// The device's LOD fade value |fade| and the LOD fade keywords for its sign:
// 0 neither, above 0 crossfade, below 0 percentage.
void SetupLODFade(GfxDevice& device, Vendra::ShaderPassContext& context, float fade);

// Remembers the coefficients last sent; the zero set is sent at construction.
class SHConstantCache
{
public:
    explicit SHConstantCache(BatchRenderer& batch);
    // Sends when the coefficients differ from the last ones sent; true when it sent.
    bool Apply(const SphericalHarmonicsL2& sh);
    // Sends zeros unless the last ones sent are zero already.
    bool ApplyZero();
    const SphericalHarmonicsL2& GetLast() const { return m_Last; }

private:
    BatchRenderer& m_Batch;
    SphericalHarmonicsL2 m_Zero;
    SphericalHarmonicsL2 m_Last;
};

// Remembers the sample last sent; a default sample is sent at construction.
class ReflectionProbeCache
{
public:
    explicit ReflectionProbeCache(BatchRenderer& batch);
    // True when it sent the sample.
    bool Apply(const ReflectionSample& sample);
    const ReflectionSample& GetLast() const { return m_Last; }

private:
    BatchRenderer& m_Batch;
    ReflectionSample m_Last;
};

// Whether identity lightmap scale/offset is in effect; sent at construction.
class LightmapSTCache
{
public:
    explicit LightmapSTCache(BatchRenderer& batch);
    // True when it sent a scale/offset.
    bool Apply(const BaseRenderer& renderer, int staticBatchIndex);
    void ApplyIdentity();
    static void ApplyFixedFunction(const BaseRenderer& renderer, GfxDevice& device, int staticBatchIndex);
    bool IsIdentity() const { return m_IsIdentity; }

private:
    BatchRenderer& m_Batch;
    bool m_IsIdentity = false;
};
