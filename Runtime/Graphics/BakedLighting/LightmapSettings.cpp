/*
 * Loads a scene's lightmap references, GI settings and probe reference, and answers lighting
 * queries from them. Data enters through Transfer, which also forces realtime GI off;
 * AwakeFromLoad then resolves the references into a table of texture identifiers and installs the
 * object as the lightmap interface. That table runs parallel to m_Lightmaps, so Rebuild has to
 * follow every change of the array. The setters here mark the render state as changed, directly or
 * through Rebuild. Probe queries go to the referenced asset on each call, and the free functions
 * at the end find the settings through the manager context.
 */
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

template <class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    // The two one-byte flags end the block, so padding is needed before whatever is stored next.
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Version 1 kept a "dynamic environment" switch instead of the mode.
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            // The old switch is inverted: a stored false gives mode 1, while a stored true or an
            // absent field gives 0. Without the check for a read field, absence would depend on
            // the local's default alone.
            m_EnvironmentLightingMode = transfer.WasLastFieldRead() && !dynamicEnvironment ? 1u : 0u;
        }
    }
}

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    // The reference remapping pass only needs fields that can hold references, so the plain values
    // are left out for it.
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
        transfer.Align();
        transfer.Transfer(m_GISettings, "m_GISettings");
        transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    }
    // Has to come after m_LightmapsMode is read, since it overrides the stored value: version 3
    // data holding 0 ends up with 1, while version 4 data keeps what it holds.
    if (transfer.IsVersionSmallerOrEqual(3))
        m_LightmapsMode = 1;
    // Realtime GI stays off whatever the data says (the safe reader's
    // conversion of version 1 data is the same step).
    TurnRealtimeGIOff();
}
const ObjectTransferRedirects<LightmapSettings> LightmapSettings::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void LightmapSettings::Transfer(StreamedBinaryWrite<false>&);
template void LightmapSettings::Transfer(StreamedBinaryRead<false>&);

namespace
{
// Turns the reference into a plain pointer; callers handle null as a missing texture.
Texture2D* Resolve(const PPtr<Texture2D>& texture)
{
    return texture;
}

// A texture's decode values in the active space; none decodes as plain
// gamma data.
Vector4f DecodeValuesOf(const Texture* texture)
{
    if (texture == nullptr)
        return GetTextureDecodeValues(0, 0, 1.0f);
    return GetTextureDecodeValues(texture->GetUsageMode(), texture->GetDeviceColorSpace(), 1.0f);
}
}  // namespace

LightmapSettings::LightmapSettings(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_LightmapTextures(kMemRenderer),
      m_RealtimeLightmapTextures(kMemRenderer),
      m_Lightmaps(kMemRenderer)
{
}

LightmapSettings::~LightmapSettings()
{
    ThreadedCleanup();
    // Another settings object may have installed itself in the meantime, and clearing the
    // interface unconditionally would cut that one off.
    if (GetILightmapSettings() == this)
        SetILightmapSettings(nullptr);
}

void LightmapSettings::ThreadedCleanup()
{
    // Empties only the identifier tables. The baked one can be rebuilt from m_Lightmaps, but the
    // realtime one has to be supplied again.
    m_LightmapTextures.clear();
    m_RealtimeLightmapTextures.clear();
}

// Runs at the end of every Transfer, writes included, so the object itself is changed even when it
// is only being saved. Mode 2 becomes 1 and other modes stay; baked lightmaps are switched on even
// if the data stored false.
void LightmapSettings::TurnRealtimeGIOff()
{
    if (m_GIMode == 2)
        m_GIMode = 1;
    m_GISettings.m_EnableBakedLightmaps = true;
    m_GISettings.m_EnableRealtimeLightmaps = false;
}

void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The table is filled before the object is installed, so the interface never answers from an
    // unbuilt one.
    Rebuild();
    Object* current = GetManagerPtrFromContext(ManagerContext::kLightmapSettings);
    // An empty slot counts as ours. If another object holds it, this one still has its table but
    // leaves the installed interface alone.
    if (current == nullptr || current == this)
        SetILightmapSettings(this);
}

void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = 1;
    m_RuntimeCPUUsage = 25;
    m_GISettings.Reset();
}

// --- Baked lightmaps ---

void LightmapSettings::Rebuild()
{
    MarkRenderStateChanged();
    m_LightmapTextures.clear();
    // One pair per stored lightmap, in the same order, so a renderer's lightmap index fits both
    // arrays.
    m_LightmapTextures.resize_initialized(m_Lightmaps.size(), LightmapTexturePair());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        // Each half falls back on its own: a lightmap without an indirect texture keeps its
        // identifier and gets black for the other.
        m_LightmapTextures[i].lightmap = GetTextureIDOrBlackFallback(Resolve(m_Lightmaps[i].m_Lightmap));
        m_LightmapTextures[i].indirect = GetTextureIDOrBlackFallback(Resolve(m_Lightmaps[i].m_IndirectLightmap));
    }
}

void LightmapSettings::SetLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    Rebuild();
}

void LightmapSettings::AppendLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    int count = int(lightmaps.size());
    const int current = int(m_Lightmaps.size());
    if (count + current > kMaxLightmaps)
    {
        // With 250 lightmaps in place and 10 given, 4 still fit and the message reports the rest
        // as dropped. The lower bound of 0 matters when the array is already past the limit, where
        // the difference would be negative.
        const int fitting = std::max(0, kMaxLightmaps - current);
        ErrorString(std::string(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only "
                           "%i lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                           count, kMaxLightmaps, fitting)));
        count = fitting;
    }
    // Covers both an empty input and a full table, so neither marks the render state as changed.
    if (count < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + count);
    Rebuild();
}

Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    // An empty array and a first entry without a texture give the same default values.
    const Texture2D* first = m_Lightmaps.empty() ? nullptr : Resolve(m_Lightmaps[0].m_Lightmap);
    return DecodeValuesOf(first);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues() const
{
    // Only the second component depends on the color space: 0.45454547 when it is 0, and 1 for
    // every other value.
    const bool gamma = Texture::GetActiveColorSpace() == 0;
    return Vector4f(5.0f, gamma ? 0.45454547f : 1.0f, 0.0f, 0.0f);
}

bool LightmapSettings::HasLightmapTexture(unsigned index) const
{
    // Looks at the reference, not the table: a lightmap whose texture is missing answers false
    // here although GetLightmapTextures returns a pair with the black texture.
    return index < m_Lightmaps.size() && Resolve(m_Lightmaps[index].m_Lightmap) != nullptr;
}

const LightmapTexturePair& LightmapSettings::GetLightmapTextures(unsigned index) const
{
    // An index past the table is allowed and gets the base interface's answer.
    if (index < m_LightmapTextures.size())
        return m_LightmapTextures[index];
    return ILightmapSettings::GetLightmapTextures(index);
}

// --- Realtime lightmaps ---

void LightmapSettings::SetDynamicGILightmapTextures(const RealtimeLightmapTextures* entries, unsigned long count)
{
    MarkRenderStateChanged();
    // Cleared before the early return, so a null array empties the table just as a count of 0
    // does.
    m_RealtimeLightmapTextures.clear();
    if (count == 0 || entries == nullptr)
        return;
    m_RealtimeLightmapTextures.assign(entries, entries + count);
}

const RealtimeLightmapTextures& LightmapSettings::GetRealtimeLightmapTextures(unsigned index) const
{
    if (index < m_RealtimeLightmapTextures.size())
        return m_RealtimeLightmapTextures[index];
    return ILightmapSettings::GetRealtimeLightmapTextures(index);
}

TextureID LightmapSettings::GetTextureIDOrBlackFallback(const Texture2D* texture)
{
    return texture != nullptr ? texture->GetTextureID() : builtintex::GetBlackTextureID();
}

// --- Light probes ---

LightProbes* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes;
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = probes;
    MarkRenderStateChanged();
}

void LightmapSettings::SetLightmapsMode(int mode)
{
    m_LightmapsMode = mode;
    MarkRenderStateChanged();
}

void LightmapSettings::SetGIMode(int mode)
{
    m_GIMode = mode;
    MarkRenderStateChanged();
}

bool LightmapSettings::AreLightProbesBaked() const
{
    const LightProbes* probes = GetLightProbes();
    // An assigned asset without probes counts as not baked, which is also how an asset dropped for
    // inconsistent data appears.
    return probes != nullptr && probes->GetData().GetNumProbes() > 0;
}

bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    // Asked separately from the probe count, because probes can belong to sets that were never
    // tetrahedralized.
    return probes != nullptr && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
}

void LightmapSettings::GetInterpolatedLightProbeInActiveSpace(const Vector3f& position, int32_t& cell,
                                                              SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    // Without an asset the result is zero and the caller's cell keeps its value.
    if (probes == nullptr)
    {
        out.SetZero();
        return;
    }
    // The weights and t are by-products of the search that callers here don't need; only the cell
    // goes back to them.
    Vector4f weights;
    float t = 0.0f;
    probes->GetInterpolatedLightProbe(position, m_GISettings.m_IndirectOutputScale, cell, weights, t, out);
}

bool LightmapSettings::GetNonInterpolatedLightProbeInActiveSpace(int32_t probeIndex, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
        return false;
    // The cast turns a negative index into a very large one: -1 becomes 4294967295, which lies
    // past the probes instead of before them.
    return probes->GetCombinedProbeInActiveSpace(unsigned(probeIndex), m_GISettings.m_IndirectOutputScale, out);
}

bool LightmapSettings::GetLightProbeCoefficients(BaseRenderer& renderer, const AABB& worldBounds,
                                                 SphericalHarmonicsL2& out)
{
    // The renderer's probe index has two meanings. Usage 2 reads it as the number of a fixed
    // probe, while usage 1 hands it over as the cell of the interpolation, which may update it for
    // the renderer's next query.
    switch (renderer.GetLightProbeUsage())
    {
        case 2:
            return GetNonInterpolatedLightProbeInActiveSpace(renderer.GetLightProbeIndex(), out);
        case 1:
        {
            const Transform* anchor = renderer.GetProbeAnchor();
            // An anchor replaces the center of the bounds, so renderers sharing one anchor are lit
            // from the same point.
            const Vector3f position = anchor != nullptr ? anchor->GetPosition() : worldBounds.GetCenter();
            GetInterpolatedLightProbeInActiveSpace(position, renderer.GetLightProbeIndexMutable(), out);
            // True even without a probe asset, in which case the result is zero. Other usages
            // return false and leave the output untouched.
            return true;
        }
        default:
            return false;
    }
}

// --- Registration ---

void LightmapSettings::RegisterClass()
{
    RegisterObjectClass<LightmapSettings>("LightmapSettings", false);
}

void RegisterClass_LightmapSettings()
{
    RegisterInitializeClassCallback(ClassID_LightmapSettings, &LightmapSettings::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    // The cast relies on this slot holding only LightmapSettings objects; an empty slot stays
    // null.
    return static_cast<LightmapSettings*>(GetManagerPtrFromContext(ManagerContext::kLightmapSettings));
}

LightmapSettings& GetLightmapSettings()
{
    // Requires settings in the context. Code that may run without them has to use the pointer form
    // and test it.
    return *GetLightmapSettingsPtr();
}

const GISettings& GetGISettings()
{
    return GetLightmapSettings().GetGISettings();
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
