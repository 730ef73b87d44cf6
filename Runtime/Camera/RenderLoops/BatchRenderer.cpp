/*
 * Gathers consecutive draws that share channels and a renderer type, so that one call can draw
 * them, while per-object built-in values travel beside them. Add collects an object or draws it at
 * once; Flush draws what was collected. Collected instances lie either in the batch's own array or
 * in a view of a kept run read in place, not in both. Built-in values reach the device as soon as
 * they are set, so the caches flush the batch before they write, and the next Add or RenderSingle
 * sends the pending block before its own object.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include <cmath>
#include <cstring>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
DynamicBatchingSettingSource gDynamicBatchingSource = nullptr;
RendererDrawObserver gDrawObserver = nullptr;

void NotifyDraw(const BaseRenderer& renderer, int subsetIndex)
{
    if (gDrawObserver != nullptr)
        gDrawObserver(renderer, subsetIndex);
}

// Or'ed into a built-in index so that vectors and textures cannot collide in one block: index 5
// becomes 0x40000005 as a vector and 0xC0000005 as a texture. This holds while the index fits in
// the lower 30 bits.
constexpr uint32_t kBuiltinVectorTag = 0x40000000u;
constexpr uint32_t kBuiltinTexEnvTag = 0xC0000000u;
constexpr uint16_t kFirstNonLightmapIndex = 65534;

// Built-in indices by name, looked up once: the tables are fixed at build
// time, so the indices never change during a run.
struct InstanceBuiltins
{
    int lightmapST, dynamicLightmapST;
    int shA[3], shB[3], shC;
    int specCube[2], specCubeHDR[2], boxMax[2], boxMin[2], probePosition[2];
};

// The lookup's own result is ignored: the index starts at -1, and SetBuiltinVector skips a
// negative index, so a name for which the lookup sets nothing is dropped quietly.
int VectorIndex(const char* name)
{
    int index = -1;
    IsVectorBuiltinParam(name, &index);
    return index;
}

int TexEnvIndex(const char* name)
{
    int index = -1;
    IsTexEnvBuiltinParam(name, &index);
    return index;
}

const InstanceBuiltins& Builtins()
{
    // A function-local static runs its initializer once, on the first call; later calls skip the
    // string lookups.
    static const InstanceBuiltins builtins = [] {
        InstanceBuiltins b;
        b.lightmapST = VectorIndex("ludra_LightmapST");
        b.dynamicLightmapST = VectorIndex("ludra_DynamicLightmapST");
        const char* const shA[3] = {"ludra_SHAr", "ludra_SHAg", "ludra_SHAb"};
        const char* const shB[3] = {"ludra_SHBr", "ludra_SHBg", "ludra_SHBb"};
        for (int c = 0; c < 3; ++c)
        {
            b.shA[c] = VectorIndex(shA[c]);
            b.shB[c] = VectorIndex(shB[c]);
        }
        b.shC = VectorIndex("ludra_SHC");
        b.specCube[0] = TexEnvIndex("ludra_SpecCube0");
        b.specCube[1] = TexEnvIndex("ludra_SpecCube1");
        b.specCubeHDR[0] = VectorIndex("ludra_SpecCube0_HDR");
        b.specCubeHDR[1] = VectorIndex("ludra_SpecCube1_HDR");
        b.boxMax[0] = VectorIndex("ludra_SpecCube0_BoxMax");
        b.boxMax[1] = VectorIndex("ludra_SpecCube1_BoxMax");
        b.boxMin[0] = VectorIndex("ludra_SpecCube0_BoxMin");
        b.boxMin[1] = VectorIndex("ludra_SpecCube1_BoxMin");
        b.probePosition[0] = VectorIndex("ludra_SpecCube0_ProbePosition");
        b.probePosition[1] = VectorIndex("ludra_SpecCube1_ProbePosition");
        return b;
    }();
    return builtins;
}

bool HasAnyLightmap(const BaseRenderer& renderer)
{
    // 65535 (none) reads as -1; 65534 marks a renderer without its own lightmap too.
    const int staticIndex = renderer.GetLightmapIndexInt(kStaticLightmap);
    const int dynamicIndex = renderer.GetLightmapIndexInt(kDynamicLightmap);
    // Either lightmap is enough. Index 0 is a real lightmap, so the lower bound is inclusive: 0
    // and 3 pass, -1 and 65534 do not.
    return (staticIndex >= 0 && staticIndex < kFirstNonLightmapIndex) ||
           (dynamicIndex >= 0 && dynamicIndex < kFirstNonLightmapIndex);
}

const Vector4f kIdentityScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
}  // namespace

void SetDynamicBatchingSettingSource(DynamicBatchingSettingSource source)
{
    gDynamicBatchingSource = source;
}

bool IsDynamicBatchingSettingEnabled()
{
    return gDynamicBatchingSource == nullptr || gDynamicBatchingSource();
}

void SetRendererDrawObserver(RendererDrawObserver observer)
{
    gDrawObserver = observer;
}

void NotifyRendererDraw(const BaseRenderer& renderer, int subsetIndex)
{
    NotifyDraw(renderer, subsetIndex);
}

// --- ApplyBuiltinInstanceProperty ---

ApplyBuiltinInstanceProperty::ApplyBuiltinInstanceProperty()
    : m_Properties(m_PropertyStorage, kPendingProperties, m_ValueStorage, kPendingFloats)
{
}

// Keeps plain pointers into the device, which must therefore outlive this object.
void ApplyBuiltinInstanceProperty::Init(GfxDevice& device)
{
    m_Device = &device;
    m_BuiltinValues = &device.GetBuiltinParamValues();
}

// The block is emptied even without a device. Emptying it makes HasPendingProperties false, so
// that the next Add can join a run again.
void ApplyBuiltinInstanceProperty::PerformFlushMaterialProperties()
{
    if (m_Device != nullptr)
        m_Device->SetMaterialProperties(m_Properties);
    m_Properties.Clear();
    m_Properties.ComputeHash();  // an empty block hashes to the zero hash
}

// Writes the value twice: at once into the device's built-in values, and into the block that goes
// out before the next draw. Instances still waiting would see the new value, so flush them before
// calling this.
void ApplyBuiltinInstanceProperty::SetBuiltinVector(int builtinIndex, const Vector4f& value)
{
    if (builtinIndex < 0)
        return;
    if (m_BuiltinValues != nullptr)
        m_BuiltinValues->SetVectorParam(builtinIndex, value);
    Vendra::FastPropertyName name;
    name.index = int32_t(kBuiltinVectorTag | uint32_t(builtinIndex));
    m_Properties.AddPropertyVector(name, value);
}

void ApplyBuiltinInstanceProperty::SetBuiltinTexture(int texEnvIndex, TextureDimension dimension, TextureID texture)
{
    if (texEnvIndex < 0)
        return;
    // Without a slot the texture is still recorded in the block.
    if (Vendra::TexEnv* slot = Vendra::GetBuiltinTexEnv(texEnvIndex))
        slot->SetTextureInfo(texture, dimension, nullptr, nullptr);
    Vendra::FastPropertyName name;
    name.index = int32_t(kBuiltinTexEnvTag | uint32_t(texEnvIndex));
    m_Properties.AddPropertyTexture(name, dimension, texture);
}

// --- BatchRenderer ---

BatchRenderer::BatchRenderer(RenderLoopStats& stats) : m_Instances(kMemTempAlloc), m_Stats(stats)
{
    m_Instances.reserve(128);
    // Takes the current device, so one has to be installed before a batch is constructed; the
    // drawing methods use it without a null check.
    Init(GetGfxDevice());
}

BatchRenderer::~BatchRenderer() = default;

// Sends pending values, closes the current run if the object does not fit it, then collects the
// object or draws it. The result is true only when nothing was pending, channels and type matched
// and the object is batchable. That can also be the first object after a Flush, since Flush leaves
// the current channels and type in place.
bool BatchRenderer::Add(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex,
                        const ChannelAssigns* channels)
{
    // Cleared first, so that the early return and the immediate draw both report that nothing was
    // collected.
    m_LastAddCollected = false;
    if (channels == nullptr)
        return false;  // a pass without channel assignments draws nothing
    bool joined = true;
    // Flush does not send this block. The caches flush before they write, so values pending from
    // them belong to this object and not to instances collected earlier.
    if (HasPendingProperties())
    {
        PerformFlushMaterialProperties();
        joined = false;
    }
    const bool batchable =
        renderer->AllowsBatching() && (channels->GetSourceMap() & (1u << kShaderChannelVertex)) != 0;
    // The pointer test settles the usual case cheaply; equal contents at another address continue
    // the run too. Only the pointer is stored, and later calls read through it even after a Flush,
    // so the assignments must stay alive while the batch is in use.
    const bool sameChannels =
        channels == m_CurrentChannels || (m_CurrentChannels != nullptr && *channels == *m_CurrentChannels);
    // An object that cannot be batched closes the run as well, which keeps the draws in the order
    // of the Add calls.
    if (!sameChannels || renderer->GetRendererType() != m_CurrentRendererType || !batchable)
    {
        joined = false;
        // Has to come before the two assignments: Flush draws the old run with the old channels
        // and type.
        Flush();
        m_CurrentChannels = channels;
        m_CurrentRendererType = renderer->GetRendererType();
    }
    if (batchable)
    {
        Append(renderer, transform, subsetIndex);
        m_LastAddCollected = true;
        return joined;
    }
    m_Device->SetWorldMatrixAndType(transform.worldMatrix, transform.transformType);
    NotifyDraw(*renderer, subsetIndex);
    renderer->Render(subsetIndex, *channels);
    ++m_Stats.singleDraws;
    return false;
}

// Stores the object in one of two places: the kept slot just behind the view, or the batch's own
// array, after copying out a view that cannot grow. It does not test whether the object fits the
// run; the caller must know that. The renderer is held by pointer until the Flush.
void BatchRenderer::Append(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex)
{
    BatchInstanceData* instance = nullptr;
    if (m_ViewKept != nullptr)
    {
        // The slot must belong to the same kept run and lie right behind the view. A view with
        // first 4 and count 3 covers passes 4 to 6, so only slot 7 extends it, and the count
        // becomes 4.
        if (m_SlotKept == m_ViewKept && m_SlotOrder == m_ViewOrder && m_SlotStride == m_ViewStride &&
            m_SlotPosition == m_ViewFirst + m_ViewCount)
        {
            instance = &KeptAt(m_SlotKept, m_SlotOrder, m_SlotStride, m_SlotPosition);
            // Through an order the keeper clears the next one's entry: only it
            // knows where the order ends.
            if (m_SlotChecked != nullptr && m_SlotOrder == nullptr)
                m_SlotChecked[m_SlotPosition] = m_SlotChecked[m_SlotPosition + 1] = 0;
            else if (m_SlotChecked != nullptr)
                m_SlotChecked[m_SlotOrder[m_SlotPosition * m_SlotStride]] = 0;
            ++m_ViewCount;
        }
        else
            CopyRun();
    }
    if (instance == nullptr)
        instance = &m_Instances.push_back();
    // A reused slot still holds the instance of an earlier frame, so these fields are written for
    // both kinds of storage.
    instance->xform = transform.worldMatrix;
    instance->renderer = renderer;
    instance->subMeshIndex = subsetIndex;
    instance->xformType = transform.transformType;
}

// Relies on the own array being empty while a view is active, as the copies start at index 0. The
// view is let go only after the loop, because ViewAt reads through it.
void BatchRenderer::CopyRun()
{
    m_Instances.resize_uninitialized(uint32_t(m_ViewCount));
    for (size_t k = 0; k < m_ViewCount; ++k)
        m_Instances[k] = ViewAt(k);
    m_ViewKept = nullptr;
    m_ViewChecked = nullptr;
    m_ViewCount = 0;
}

// Tries the cheapest way first: lengthen the current view, then turn the collected instances into
// a view, and only then copy.
void BatchRenderer::AppendKeptInstances(BatchInstanceData* kept, const int32_t* order, size_t stride, size_t position,
                                        size_t count, size_t before, uint64_t* checked)
{
    if (m_ViewKept != nullptr)
    {
        // Example: a view of passes 4 to 6 meets position 7 with count 5 and becomes passes 4 to
        // 11, without touching an instance.
        if (m_ViewKept == kept && m_ViewOrder == order && m_ViewStride == stride &&
            m_ViewFirst + m_ViewCount == position)
        {
            m_ViewCount += count;
            return;
        }
        CopyRun();
    }
    const size_t size = m_Instances.size();
    // The second test keeps position - before from wrapping around, as both are unsigned. With
    // before 2 and position 6, the two collected instances are compared with passes 4 and 5; if
    // equal, the view starts at 4 and holds 2 + count.
    bool same = size == before && before <= position;
    // A bytewise difference merely leads to the copy below, which holds the same instances to
    // draw.
    for (size_t k = 0; same && k < size; ++k)
        same = std::memcmp(&m_Instances[k], &KeptAt(kept, order, stride, position - before + k),
                           sizeof(BatchInstanceData)) == 0;
    if (same)
    {
        m_Instances.resize_uninitialized(0);
        m_ViewKept = kept;
        m_ViewOrder = order;
        m_ViewStride = stride;
        m_ViewFirst = position - before;
        m_ViewCount = before + count;
        m_ViewChecked = checked;
        return;
    }
    // The size was read after CopyRun, so the new instances land behind those copied out of an
    // earlier view.
    m_Instances.resize_uninitialized(uint32_t(size + count));
    for (size_t k = 0; k < count; ++k)
        m_Instances[size + k] = KeptAt(kept, order, stride, position + k);
}

// Draws the collected instances and empties the batch; with none it returns at once, so calling it
// twice is harmless.
void BatchRenderer::Flush()
{
    const size_t count = GetInstanceCount();
    if (count == 0)
        return;
    // Only the mesh batcher reads an order: other renderers get copies.
    if (m_ViewKept != nullptr && m_CurrentRendererType != kRendererMesh)
        CopyRun();
    RenderMultipleMeshData data;
    if (m_ViewKept != nullptr && m_ViewOrder != nullptr)
    {
        // Order entries count from the start of kept, so only the order pointer moves: first 4
        // with stride 2 starts at entry 8. The checked array is reached through the order too and
        // stays whole.
        data.instances = m_ViewKept;
        data.order = m_ViewOrder + m_ViewFirst * m_ViewStride;
        data.orderStride = uint32_t(m_ViewStride);
        data.checked = m_ViewChecked;
    }
    else
    {
        // Without an order both pointers move by the same amount, so that entry k of checked still
        // belongs to instance k.
        data.instances = m_ViewKept != nullptr ? m_ViewKept + m_ViewFirst : m_Instances.data();
        data.checked = m_ViewKept != nullptr && m_ViewChecked != nullptr ? m_ViewChecked + m_ViewFirst : nullptr;
    }
    data.count = uint32_t(count);
    if (count == 1)
    {
        // Render takes no matrix, so it must be loaded into the device first.
        const BatchInstanceData& instance = data.At(0);
        m_Device->SetWorldMatrixAndType(instance.xform, instance.xformType);
        NotifyDraw(*instance.renderer, instance.subMeshIndex);
        instance.renderer->Render(instance.subMeshIndex, *m_CurrentChannels);
        ++m_Stats.singleDraws;
    }
    else
    {
        // The setting governs merging alone; several instances go to RenderMultiple either way.
        data.allowDynamicBatching = m_UseDynamicBatching && IsDynamicBatchingSettingEnabled();
        if (gDrawObserver != nullptr)
            for (uint32_t k = 0; k < data.count; ++k)
                NotifyDraw(*data.At(k).renderer, data.At(k).subMeshIndex);
        // The first renderer draws for all of them, which works because Add keeps a run to one
        // renderer type and equal channels.
        data.At(0).renderer->RenderMultiple(&data, *m_CurrentChannels);
        ++m_Stats.batchedDraws;
        m_Stats.batchedInstances += data.count;
    }
    // The own storage is kept for the next run; a run read in place is let go.
    m_Instances.resize_uninitialized(0);
    m_ViewKept = nullptr;
    m_ViewChecked = nullptr;
    m_ViewCount = 0;
}

// Draws right away and leaves collected instances waiting, so this object comes out ahead of them.
void BatchRenderer::RenderSingle(BaseRenderer* renderer, const TransformInfo& transform, int subsetIndex,
                                 const ChannelAssigns* channels)
{
    if (channels == nullptr)
        return;
    if (HasPendingProperties())
        PerformFlushMaterialProperties();
    m_Device->SetWorldMatrixAndType(transform.worldMatrix, transform.transformType);
    NotifyDraw(*renderer, subsetIndex);
    renderer->Render(subsetIndex, *channels);
    ++m_Stats.singleDraws;
}

// --- Built-in values ---

void SetSHConstants(ApplyBuiltinInstanceProperty& apply, const SphericalHarmonicsL2& sh)
{
    const InstanceBuiltins& b = Builtins();
    for (int c = 0; c < 3; ++c)
    {
        // Nine coefficients per colour channel lie in a row: green, c = 1, starts at sh[9].
        const float* k = &sh.sh[c * 9];
        // The coefficient k[6] belongs to the 3z² - 1 term: its constant part goes into w here and
        // its z² part into z below. With green holding 10 to 18, w is 10 - 16 = -6 and z is 3 * 16
        // = 48.
        apply.SetBuiltinVector(b.shA[c], Vector4f(k[3], k[1], k[2], k[0] - k[6]));
        apply.SetBuiltinVector(b.shB[c], Vector4f(k[4], k[5], 3.0f * k[6], k[7]));
    }
    apply.SetBuiltinVector(b.shC, Vector4f(sh.sh[8], sh.sh[17], sh.sh[26], 1.0f));
}

void SetSHConstants(BatchRenderer& batch, const SphericalHarmonicsL2& sh)
{
    batch.FlushIfHasInstances();
    // The cast selects the other overload; without it the function would call itself.
    SetSHConstants(static_cast<ApplyBuiltinInstanceProperty&>(batch), sh);
}

void SetReflections(BatchRenderer& batch, const ReflectionSample& sample)
{
    batch.FlushIfHasInstances();
    const InstanceBuiltins& b = Builtins();
    for (int p = 0; p < 2; ++p)
    {
        const ReflectionSample::Probe& probe = sample.probes[p];
        const Vector4f& c = probe.boxCenter;
        const Vector4f& e = probe.boxExtent;
        batch.SetBuiltinTexture(b.specCube[p], kTexDimCUBE, probe.cubemap);
        batch.SetBuiltinVector(b.specCubeHDR[p], probe.hdrDecode);
        // Centre (1, 2, 3) with extent (1, 1, 2) gives the corners (2, 3, 5) and (0, 1, 1). The
        // blend weight rides in the w of the first probe's lower corner.
        batch.SetBuiltinVector(b.boxMax[p], Vector4f(c.x + e.x, c.y + e.y, c.z + e.z, 1.0f));
        batch.SetBuiltinVector(b.boxMin[p],
                               Vector4f(c.x - e.x, c.y - e.y, c.z - e.z, p == 0 ? sample.blend : 1.0f));
        batch.SetBuiltinVector(b.probePosition[p], probe.probePosition);
    }
}

void SetupLODFade(GfxDevice& device, Vendra::ShaderPassContext& context, float fade)
{
    device.SetLODFade(std::fabs(fade));
    ShaderKeywordSet& keywords = context.keywords;
    // Both go off first, since the context may still carry the keyword of the object before. A
    // fade of -0.5 then sends 0.5 and enables only the percentage keyword.
    keywords.Disable(kKeywordLODFadePercentage);
    keywords.Disable(kKeywordLODFadeCrossfade);
    if (fade < 0.0f)
        keywords.Enable(kKeywordLODFadePercentage);
    else if (fade > 0.0f)
        keywords.Enable(kKeywordLODFadeCrossfade);
}

// --- Caches ---

SHConstantCache::SHConstantCache(BatchRenderer& batch) : m_Batch(batch)
{
    m_Zero.SetZero();
    m_Last.SetZero();
    // Sending the zeros makes the device agree with m_Last from the start. Afterwards these
    // constants must go through this cache, or its comparison no longer tells what the device
    // holds.
    SetSHConstants(m_Batch, m_Zero);
}

bool SHConstantCache::Apply(const SphericalHarmonicsL2& sh)
{
    if (std::memcmp(sh.sh, m_Last.sh, sizeof(m_Last.sh)) == 0)
        return false;
    m_Last = sh;
    SetSHConstants(m_Batch, sh);
    return true;
}

bool SHConstantCache::ApplyZero()
{
    return Apply(m_Zero);
}

ReflectionProbeCache::ReflectionProbeCache(BatchRenderer& batch) : m_Batch(batch)
{
    SetReflections(m_Batch, m_Last);
}

bool ReflectionProbeCache::Apply(const ReflectionSample& sample)
{
    // Covers the padding fields as well, which is why the struct sets them to zero.
    if (std::memcmp(&sample, &m_Last, sizeof(m_Last)) == 0)
        return false;
    m_Last = sample;
    SetReflections(m_Batch, sample);
    return true;
}

LightmapSTCache::LightmapSTCache(BatchRenderer& batch) : m_Batch(batch)
{
    ApplyIdentity();
}

bool LightmapSTCache::Apply(const BaseRenderer& renderer, int staticBatchIndex)
{
    // Values for a lightmapped object are sent without comparing them to the last ones, so each
    // such object ends the collected run. Objects that need identity leave the run alone while
    // identity is in effect.
    if (HasAnyLightmap(renderer) && staticBatchIndex == 0)
    {
        m_Batch.FlushIfHasInstances();
        const InstanceBuiltins& b = Builtins();
        m_Batch.SetBuiltinVector(b.lightmapST, renderer.GetLightmapST(kStaticLightmap));
        m_Batch.SetBuiltinVector(b.dynamicLightmapST, renderer.GetLightmapST(kDynamicLightmap));
        m_IsIdentity = false;
        return true;
    }
    if (m_IsIdentity)
        return false;
    ApplyIdentity();
    return true;
}

void LightmapSTCache::ApplyIdentity()
{
    m_Batch.FlushIfHasInstances();
    const InstanceBuiltins& b = Builtins();
    m_Batch.SetBuiltinVector(b.lightmapST, kIdentityScaleOffset);
    m_Batch.SetBuiltinVector(b.dynamicLightmapST, kIdentityScaleOffset);
    m_IsIdentity = true;
}

// Keeps no state and goes straight to the device, touching neither the batch nor the cached
// identity flag.
void LightmapSTCache::ApplyFixedFunction(const BaseRenderer& renderer, GfxDevice& device, int staticBatchIndex)
{
    if (!HasAnyLightmap(renderer) || staticBatchIndex != 0)
        device.SetFFLightmapScaleOffset(kIdentityScaleOffset);
    else
        device.SetFFLightmapScaleOffset(renderer.GetLightmapST(kStaticLightmap));
}
