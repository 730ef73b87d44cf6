/*
 * Holds a reflection probe's settings, picks the cubemap it shows and queues its real-time renders
 * with the ReflectionProbes manager. ScheduleRender queues face, blur and finish jobs,
 * UseRendererResult copies a finished cubemap into the probe's own texture, and from then on
 * GetTexture returns that texture in real-time mode. m_RenderPending blocks a second request while
 * one is under way, and m_HasRealtimeResult keeps a texture without content from being shown.
 * Every use of the manager allows for it being absent.
 */
#include "Runtime/Camera/ReflectionProbe.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/CubemapConvolution.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The 8-bit channels 49, 77 and 121 as fractions of 255, with alpha 0. The constructor and Reset
// share it so that both start from the same colour.
const ColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
}  // namespace

template <class TransferFunction>
void ReflectionProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Data is written as version 2, so the intensity conversion at the end touches older data only
    // and is not applied again on the next load.
    transfer.SetVersion(2);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_RefreshMode, "m_RefreshMode");
    transfer.Transfer(m_TimeSlicingMode, "m_TimeSlicingMode");
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_UpdateFrequency, "m_UpdateFrequency");
    transfer.Transfer(m_Importance, "m_Importance");
    transfer.Transfer(m_BoxSize, "m_BoxSize");
    transfer.Transfer(m_BoxOffset, "m_BoxOffset");
    transfer.Transfer(m_NearClip, "m_NearClip");
    transfer.Transfer(m_FarClip, "m_FarClip");
    transfer.Transfer(m_ShadowDistance, "m_ShadowDistance");
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_IntensityMultiplier, "m_IntensityMultiplier");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_BoxProjection, "m_BoxProjection");
    transfer.Transfer(m_RenderDynamicObjects, "m_RenderDynamicObjects");
    transfer.Transfer(m_UseOcclusionCulling, "m_UseOcclusionCulling");
    // Closes the run of one-byte bools. A new bool belongs before this line, so that the texture
    // references still start aligned.
    transfer.Align();
    transfer.Transfer(m_CustomBakedTexture, "m_CustomBakedTexture");
    transfer.Transfer(m_BakedTexture, "m_BakedTexture");
    // Version 1 stored the intensity in linear space.
    if (transfer.IsVersionSmallerOrEqual(1))
        m_IntensityMultiplier = LinearToGammaSpace(m_IntensityMultiplier);
}
const ObjectTransferRedirects<ReflectionProbe> ReflectionProbe::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void ReflectionProbe::Transfer(StreamedBinaryWrite<false>&);
template void ReflectionProbe::Transfer(StreamedBinaryRead<false>&);

// All 32 mask bits are set, so no layer is left out by default.
ReflectionProbe::ReflectionProbe(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_BackGroundColor(kDefaultBackground), m_CullingMask(0xFFFFFFFFu)
{
}

// The real-time texture belongs to the probe and goes with it; the baked and custom textures are
// only referenced and are left alone.
ReflectionProbe::~ReflectionProbe()
{
    DestroySingleObject(m_RealtimeTexture);
}

// Only the stored settings go back to their defaults. The real-time texture, the borrowed renderer
// and the render flags are untouched.
void ReflectionProbe::Reset()
{
    Super::Reset();
    m_Type = kCube;
    m_Mode = kBaked;
    m_RefreshMode = kOnAwake;
    m_TimeSlicingMode = kAllFacesAtOnce;
    m_Resolution = 128;
    m_UpdateFrequency = 0;
    m_Importance = 1;
    m_BoxSize = Vector3f(10.0f, 10.0f, 10.0f);
    m_BoxOffset = Vector3f(0.0f, 0.0f, 0.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_ShadowDistance = 100.0f;
    m_ClearFlags = 1;
    m_BackGroundColor = kDefaultBackground;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_IntensityMultiplier = 1.0f;
    m_HDR = true;
    m_BoxProjection = false;
    m_RenderDynamicObjects = false;
    m_UseOcclusionCulling = true;
    m_CustomBakedTexture = PPtr<Texture>();
    m_BakedTexture = PPtr<Texture>();
}

void ReflectionProbe::CheckConsistency()
{
    Super::CheckConsistency();
    m_Resolution = std::max(m_Resolution, 2);
    m_UpdateFrequency = std::max(m_UpdateFrequency, 0);
    // Written as a comparison that must succeed, so a NaN also ends up as 0.01. The shadow
    // distance below follows the same pattern and falls back to 0.
    m_NearClip = m_NearClip > 0.01f ? m_NearClip : 0.01f;
    // Runs after near is settled, since far must stay beyond it: near 0 and far 0 become 0.01 and
    // 0.01001.
    m_FarClip = std::max(m_FarClip, m_NearClip + 0.00001f);
    m_ShadowDistance = m_ShadowDistance > 0.0f ? m_ShadowDistance : 0.0f;
    m_IntensityMultiplier = std::max(m_IntensityMultiplier, 0.0f);
}

void ReflectionProbe::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A probe refreshed by script waits for an explicit request; the others ask for a render on
    // load, which SetProbeDirty drops unless the probe is real-time and registered.
    if (m_RefreshMode != kViaScripting)
        SetProbeDirty();
    if (m_Mode == kRealtime && m_HDR && IsGfxDevice())
    {
        const int format = GetGfxDevice().GetDefaultHDRRTFormat();
        // The range is tested first because format is used as an index into the support table.
        if (format < 0 || format >= kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[format])
        {
            WarningStringObject("HDR Render Texture not supported, disabling HDR on reflection probe.",
                                GetInstanceID());
            // Changes the setting itself, so the probe reports HDR as off from here on.
            m_HDR = false;
        }
    }
}

void ReflectionProbe::AddToManager()
{
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
        manager->AddProbe(*this);
}

void ReflectionProbe::RemoveFromManager()
{
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
        manager->RemoveProbe(*this);
    // Also returns a borrowed renderer, so a probe that leaves does not keep one from the others.
    ClearRenderTextures();
}

PPtr<Texture> ReflectionProbe::GetTexture() const
{
    switch (m_Mode)
    {
        case kBaked:
            return m_BakedTexture;
        case kCustom:
            return m_CustomBakedTexture;
        case kRealtime:
            // Both conditions count: an allocated texture without a finished render has nothing to
            // show yet, so the black cube stands in until UseRendererResult has run.
            if (m_RealtimeTexture != nullptr && m_HasRealtimeResult)
                return PPtr<Texture>(m_RealtimeTexture);
            return PPtr<Texture>(builtintex::GetBlackCube());
        default:
            ErrorStringObject(std::string(Format("Unknown probe mode: %d", m_Mode)), GetInstanceID());
            return PPtr<Texture>();
    }
}

// Asks for one full update of all six faces; 63 is binary 111111, one bit per face. Baked and
// custom probes are ignored, since their textures are not rendered here.
void ReflectionProbe::SetProbeDirty()
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    if (m_Mode == kRealtime && manager != nullptr && manager->IsRegistered(*this))
        manager->Schedule(ReflectionProbeJob::kFullUpdate, *this, 63);
}

void ReflectionProbe::ScheduleRender(TimeSlicingMode mode)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    // A request made while a render is pending is dropped, not queued behind it.
    if (m_RenderPending || manager == nullptr)
        return;
    m_RenderPending = false;
    // A renderer kept from an earlier render goes back before a new one starts, and the pointer is
    // cleared so that it cannot be released twice.
    if (m_Renderer != nullptr)
        manager->ReleaseRenderer(m_Renderer);
    m_Renderer = nullptr;
    // This path hands over to a single full update and leaves m_RenderPending unset, so the guard
    // above does not hold back later calls.
    if (mode == kNoTimeSlicing)
    {
        SetProbeDirty();
        return;
    }
    if (mode == kIndividualFaces)
    {
        // Six jobs with the masks 1, 2, 4, 8, 16 and 32, which together make 63, let the faces be
        // rendered separately. The other mode puts all six into one job.
        for (int face = 0; face < 6; ++face)
            manager->Schedule(ReflectionProbeJob::kRenderFaces, *this, 1 << face);
    }
    else
        manager->Schedule(ReflectionProbeJob::kRenderFaces, *this, 63);
    // Blurring needs the rendered faces and presenting needs the blurred ones, so these two are
    // queued after the face jobs in this order.
    manager->Schedule(ReflectionProbeJob::kBlurFaces, *this, 63);
    manager->Schedule(ReflectionProbeJob::kFinishAndPresent, *this, 63);
    // An unregistered probe queued nothing: marked pending, it would wait
    // for ever for a render that never comes.
    if (manager->IsRegistered(*this))
        m_RenderPending = true;
}

// Drops everything a real-time render produced or borrowed. The next UseRendererResult allocates a
// new texture.
void ReflectionProbe::ClearRenderTextures()
{
    DestroySingleObject(m_RealtimeTexture);
    m_RealtimeTexture = nullptr;
    // A renderer borrowed for a render that will not be presented goes back.
    if (m_Renderer != nullptr)
    {
        if (ReflectionProbes* manager = GetReflectionProbesPtr())
            manager->ReleaseRenderer(m_Renderer);
    }
    m_Renderer = nullptr;
    m_HasRealtimeResult = false;
    // Comes after the texture pointer and the result flag are cleared, so that for a real-time
    // probe GetTexture gives the black cube and not the texture just destroyed. An index of -1
    // skips the call.
    if (m_LookupIndex != -1)
    {
        if (ReflectionProbes* manager = GetReflectionProbesPtr())
            manager->ForceProbeToUseTexture(*this, GetTexture());
    }
}

// Does nothing without a renderer or a manager, and then the pending flag stays as it was. The
// renderer is not released here.
void ReflectionProbe::UseRendererResult(ProbeRenderer* renderer)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    if (renderer == nullptr || manager == nullptr)
        return;
    // Allocated on first use and kept for later renders until ClearRenderTextures drops it.
    if (m_RealtimeTexture == nullptr)
        m_RealtimeTexture = manager->AllocateRenderTexture(*this);
    // Both inputs are the same cubemap and the weight is 1, so the blend amounts to a copy into
    // the probe's texture.
    CubemapGPUBlend(renderer->result, renderer->result, 1.0f, m_RealtimeTexture);
    m_HasRealtimeResult = true;
    m_RenderPending = false;
}

// The offset is added along the world axes, so turning or scaling the object does not move it:
// position (1, 2, 3) with offset (0, 1, 0) gives (1, 3, 3). Without a transform the offset alone
// is returned.
Vector3f ReflectionProbe::GetGlobalCenter() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    return position + m_BoxOffset;
}

// Half the box size with signs dropped, so a size of (-10, 4, 2) gives (5, 2, 1) and the extents
// are never negative.
Vector3f ReflectionProbe::GetGlobalExtents() const
{
    return Vector3f(std::fabs(m_BoxSize.x), std::fabs(m_BoxSize.y), std::fabs(m_BoxSize.z)) * 0.5f;
}

void ReflectionProbe::RegisterClass()
{
    RegisterObjectClass<ReflectionProbe>("ReflectionProbe", false);
}

void RegisterClass_ReflectionProbe()
{
    RegisterInitializeClassCallback(ClassID_ReflectionProbe, &ReflectionProbe::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
