/*
 * Decides which one or two cube probes each renderer reflects, and drives the realtime rendering
 * of probes. Once a frame Update queues refreshes, rebuilds the lookup arrays from the registered
 * probes, then runs queued jobs, which borrow a pooled renderer, render and blur the faces and
 * present the result. GetSample reads only the lookup arrays and the default sample, so a probe
 * counts in selection after the next rebuild. A probe and its entry are tied by the lookup index,
 * which the code after each rebuild relies on.
 */
#include "Runtime/Camera/ReflectionProbes.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapConvolution.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Interfaces/ITerrainManager.h"

// Compared bytewise from frame to frame: no padding.
static_assert(sizeof(ReflectionProbes::RuntimeLookupData::ReflectionProbeCubeInfo) == 40);

namespace
{
ReflectionProbes* gReflectionProbes = nullptr;

// A floor for both overlaps and object volumes. A flat object of 4 x 0 x 4 would otherwise weigh 0
// and never pass the test for a positive weight, and its volume would be a zero divisor. With the
// floor, a flat object fully inside a probe gives 0.00001 / 0.00001 = 1.
constexpr float kMinimumVolume = 0.00001f;

Vector4f DecodeValuesOf(const Texture* texture, float intensity)
{
    // Without a texture the caller's intensity is ignored: the black cube that stands in is
    // decoded with 1.0.
    if (texture == nullptr)
        return GetTextureDecodeValues(0, 0, 1.0f);
    return GetTextureDecodeValues(texture->GetUsageMode(), texture->GetDeviceColorSpace(), intensity);
}

// A texture object that has no ID yet is treated like a missing one, so an entry never carries ID
// 0 from here.
TextureID IDOrBlackCube(const Texture* texture)
{
    const TextureID id = texture != nullptr ? texture->GetTextureID() : 0;
    return id != 0 ? id : builtintex::GetBlackCubeTextureID();
}

// Without render settings the count is 1, which selects the path in RenderProbeFaces where probes
// are black to each other.
int ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetReflectionBounces() : 1;
}

void SetEntry(ReflectionSample::Probe& entry, const AABB& bounds, TextureID texture, const Vector4f& decode,
              const Vector4f& position)
{
    entry.cubemap = texture;
    entry.hdrDecode = decode;
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    entry.boxCenter = Vector4f(c.x, c.y, c.z, 0.0f);
    entry.boxExtent = Vector4f(e.x, e.y, e.z, 0.0f);
    entry.probePosition = position;
}

// The inverse of SetEntry's box part; the unused w components are dropped.
AABB EntryBounds(const ReflectionSample::Probe& entry)
{
    return AABB(Vector3f(entry.boxCenter.x, entry.boxCenter.y, entry.boxCenter.z),
                Vector3f(entry.boxExtent.x, entry.boxExtent.y, entry.boxExtent.z));
}

float Volume(const AABB& box)
{
    // Extents are half sizes, hence the doubling: an extent of (1, 1, 1) is a volume of 8.
    const Vector3f& e = box.GetExtent();
    return std::max(kMinimumVolume, (2.0f * e.x) * (2.0f * e.y) * (2.0f * e.z));
}
}  // namespace

// --- Selection ---

float CalculateProbeInfluence(const AABB& objectBox, const AABB& probeBox)
{
    MinMaxAABB overlap;
    // The negative result keeps "no contact" apart from the positive floor, so callers can test
    // for a weight above 0.
    if (!IntersectAABBAABB(ToMinMaxAABB(objectBox), ToMinMaxAABB(probeBox), &overlap))
        return -1.0f;
    // An object spanning 0 to 2 on each axis and a probe spanning 1 to 5 overlap in a 1 x 1 x 1
    // cube, a weight of 1.
    const Vector3f size = overlap.m_Max - overlap.m_Min;
    return std::max(kMinimumVolume, size.x * size.y * size.z);
}

float CalculateReflectionProbeLerpValue(float w0, int i0, const AABB& box0, float w1, int i1, const AABB& box1,
                                        const AABB& objectBox, int usage)
{
    const float volume = Volume(objectBox);
    // A second weight of 0 or less means there is no second probe. Only then does the usage
    // matter; with two candidates both blending usages give the same result.
    if (w1 > 0.0f)
    {
        // The more important probe takes the share of the object that it covers. With an object
        // volume of 8 and w0 = 6 the first entry gets 0.75, and the second gets the rest even if
        // it overlaps more.
        if (i0 > i1)
            return w0 / volume;
        // The mirrored case, where the second probe claims its covered share first. GetSample
        // sorts by importance, so its own calls do not reach this branch.
        if (i1 > i0)
            return 1.0f - w1 / volume;
        // At equal importance, when one box holds the other, the blend follows one probe's share
        // of the object's volume instead of the ratio of the two weights.
        if (IsContainedInAABB(ToMinMaxAABB(box0), ToMinMaxAABB(box1)))
            return w0 / volume;
        if (IsContainedInAABB(ToMinMaxAABB(box1), ToMinMaxAABB(box0)))
            return 1.0f - w1 / volume;
        // Boxes that merely overlap or lie side by side share in proportion: weights 3 and 1 give
        // 0.75.
        return w0 / (w0 + w1);
    }
    // A single probe fades into the second entry, which GetSample leaves as the default sample. An
    // object of volume 8 with an overlap of 2 takes 0.25 from the probe and 0.75 from the sky.
    if (usage == kReflectionProbesBlendWithSkybox)
        return std::clamp(w0 / volume, 0.0f, 1.0f);
    return 1.0f;
}

int ReflectionProbes::FindProbeFromAnchor(Transform* anchor, AABB& bounds) const
{
    if (anchor == nullptr)
        return -1;
    GameObject* go = anchor->GetGameObjectPtr();
    if (go != nullptr)
    {
        auto* probe = static_cast<ReflectionProbe*>(go->QueryComponentExactTypeImplementation(ClassID_ReflectionProbe));
        // A quad probe, or one not yet in the lookup data, cannot be chosen by index. The anchor
        // then acts as a plain position or as a terrain.
        if (probe != nullptr && probe->GetType() == ReflectionProbe::kCube && probe->GetLookupIndex() != -1)
            return probe->GetLookupIndex();
        if (Ludra::Component* terrain = go->QueryComponentExactTypeImplementation(ClassID_Terrain))
        {
            if (ITerrainManager* terrains = GetITerrainManager())
            {
                // A terrain anchor replaces the whole box by the terrain's world bounds, so the
                // anchor's position is not applied to it.
                bounds = terrains->GetWorldAABB(*terrain);
                return -1;
            }
        }
    }
    // Only the centre moves to the anchor; the object keeps its size, and so its volume in the
    // blend.
    bounds.SetCenterAndExtent(anchor->GetPosition(), bounds.GetExtent());
    return -1;
}

void ReflectionProbes::GetSample(const AABB& objectBounds, Transform* anchor, int usage, ReflectionSample& out) const
{
    // A working copy, because the anchor may move or replace the box. The selection, the blend and
    // the growing of projection boxes further down all use the result.
    AABB bounds = objectBounds;
    const int anchorProbe = FindProbeFromAnchor(anchor, bounds);
    const auto& cubeBounds = m_LookupData.cubeBounds;
    const auto& cubeInfo = m_LookupData.cubeInfo;

    // Every renderer of every camera asks: the candidates of a scene with
    // few probes stay on the stack.
    constexpr size_t kInlineCandidates = 32;
    RuntimeReflectionProbeBlendInfo inlineCandidates[kInlineCandidates];
    dynamic_array<RuntimeReflectionProbeBlendInfo> moreCandidates(kMemTempAlloc);
    RuntimeReflectionProbeBlendInfo* candidateBegin = inlineCandidates;
    if (cubeBounds.size() > kInlineCandidates)
    {
        // Room for every cube probe, the worst case, so the collecting loop needs no bounds check.
        moreCandidates.resize_uninitialized(cubeBounds.size());
        candidateBegin = moreCandidates.begin();
    }
    size_t candidateCount = 0;
    if (anchorProbe >= 0)
    {
        // An anchor on a probe bypasses selection entirely. The weight of 1 is only a placeholder,
        // since the simple usage forced below sets the blend without reading it.
        candidateBegin[candidateCount++] = {anchorProbe, 1.0f, cubeInfo[size_t(anchorProbe)].importance};
        usage = kReflectionProbesSimple;
    }
    else
    {
        for (size_t i = 0; i < cubeBounds.size(); ++i)
        {
            const float w = CalculateProbeInfluence(bounds, cubeBounds[i]);
            if (w > 0.0f)
                candidateBegin[candidateCount++] = {int(i), w, cubeInfo[i].importance};
        }
        const Vector3f center = bounds.GetCenter();
        std::sort(candidateBegin, candidateBegin + candidateCount,
                  [&](const RuntimeReflectionProbeBlendInfo& a, const RuntimeReflectionProbeBlendInfo& b) {
                      // Importance outranks any overlap: a probe of importance 2 that barely
                      // touches the object comes before one of importance 1 that holds all of it.
                      if (a.importance != b.importance)
                          return a.importance > b.importance;
                      const float dw = a.weight - b.weight;
                      if (dw * dw > 0.00001f)
                          return a.weight > b.weight;
                      return SqrMagnitude(cubeBounds[size_t(a.probeIndex)].GetCenter() - center) <
                             SqrMagnitude(cubeBounds[size_t(b.probeIndex)].GetCenter() - center);
                  });
    }
    const RuntimeReflectionProbeBlendInfo* candidates = candidateBegin;
    // Both entries start as the sky, so a slot that no candidate fills stays a valid sample.
    out = m_DefaultSample;
    if (candidateCount == 0)
    {
        // The default sample itself carries a blend of 0; both of its entries are the same, so
        // this changes the weight and not the texture.
        out.blend = 1.0f;
        return;
    }
    for (size_t k = 0; k < 2 && k < candidateCount; ++k)
    {
        const size_t index = size_t(candidates[k].probeIndex);
        const auto& info = cubeInfo[index];
        // The box projection flag travels in the w of the probe position; the loop at the end of
        // this method reads it back from there.
        SetEntry(out.probes[k], cubeBounds[index], info.texture, info.decodeValues,
                 Vector4f(info.position.x, info.position.y, info.position.z, info.boxProjection));
    }
    if (usage == kReflectionProbesSimple)
        out.blend = 1.0f;
    else
    {
        const RuntimeReflectionProbeBlendInfo& first = candidates[0];
        const bool two = candidateCount > 1;
        const AABB noBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        out.blend = CalculateReflectionProbeLerpValue(
            first.weight, first.importance, cubeBounds[size_t(first.probeIndex)], two ? candidates[1].weight : 0.0f,
            two ? candidates[1].importance : -1, two ? cubeBounds[size_t(candidates[1].probeIndex)] : noBox, bounds,
            usage);
    }
    // A box-projected entry's box always holds the object.
    for (ReflectionSample::Probe& entry : out.probes)
    {
        // Default entries have w = 0 and are skipped, which leaves their infinite box as it is.
        if (entry.probePosition.w <= 0.0f)
            continue;
        // The box becomes the union of both: on one axis a probe from −5 to 5 and an object from 4
        // to 7 give −5 to 7, stored as centre 1 and extent 6. Only this sample changes; the shared
        // lookup data keeps the real box.
        const AABB grown(AddAABB(ToMinMaxAABB(EntryBounds(entry)), ToMinMaxAABB(bounds)));
        SetEntry(entry, grown, entry.cubemap, entry.hdrDecode, entry.probePosition);
    }
}

void GetReflectionSample(const BaseRenderer& renderer, const AABB& worldBounds, const ReflectionSample& defaultSample,
                         ReflectionSample* out)
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    const int usage = renderer.GetReflectionProbeUsage();
    // Without a manager the caller's default is used too, so drawing works before the class is
    // initialised and after its clean-up.
    if (usage <= kReflectionProbesOff || manager == nullptr)
    {
        *out = defaultSample;
        return;
    }
    Transform* anchor = renderer.GetProbeAnchor();
    manager->GetSample(worldBounds, anchor, usage, *out);
}

bool ReflectionSamplesIgnoreBounds()
{
    const ReflectionProbes* manager = GetReflectionProbesPtr();
    // With no boxes GetSample finds no candidate and returns the default sample before the bounds
    // can matter.
    return manager == nullptr || manager->GetLookupData().cubeBounds.empty();
}

// --- The manager ---

ReflectionProbes::ReflectionProbes()
    : m_Probes(kMemRenderer), m_Renderers(kMemRenderer), m_ImmediateJobs(kMemRenderer), m_TimeSlicedJobs(kMemRenderer)
{
    for (RuntimeLookupData* data : {&m_LookupData, &m_PreviousLookupData})
    {
        data->cubeBounds.set_memory_label(kMemRenderer);
        data->cubeInfo.set_memory_label(kMemRenderer);
    }
    // Gives a usable sample before the first update: no default texture is set yet, so both
    // entries are the black cube.
    m_DefaultSample = GenerateDefaultSample();
}

ReflectionProbes::~ReflectionProbes()
{
    // The pool owns its renderers and their two textures, including those lent to a probe at this
    // moment.
    for (ProbeRenderer* renderer : m_Renderers)
    {
        DestroySingleObject(renderer->result);
        DestroySingleObject(renderer->scratch);
        delete renderer;
    }
    // The probes outlive the manager, and their indices point into arrays that are about to go.
    for (ReflectionProbe* probe : m_Probes)
        probe->SetLookupIndex(-1);
    if (Camera* camera = m_Camera)
        DestroyObjectHighLevel(camera->GetGameObjectPtr());
}

void ReflectionProbes::InitializeClass()
{
    if (gReflectionProbes == nullptr)
        gReflectionProbes = new ReflectionProbes();
}

void ReflectionProbes::CleanupClass()
{
    delete gReflectionProbes;
    gReflectionProbes = nullptr;
    CleanupCubemapConvolution();
}

ReflectionProbes* GetReflectionProbesPtr()
{
    return gReflectionProbes;
}

ReflectionProbes& GetReflectionProbes()
{
    // There is no null test here: call this only between initialisation and clean-up, and use the
    // pointer form where that is not certain.
    return *gReflectionProbes;
}

bool ReflectionProbes::Update()
{
    // The order matters. Refreshes are queued first so that their jobs can run in this same
    // update, and the lookup data is rebuilt before the jobs so that new probes have an index when
    // their result is presented.
    ScheduleAutomaticRefresh();
    UpdateSampleData();
    return UpdateRealtimeReflectionProbesTimesliced();
}

void ReflectionProbes::SetDefaultTexture(PPtr<Texture> texture, float intensity)
{
    m_DefaultTexture = texture;
    m_DefaultIntensity = intensity;
    // Rebuilds at once, so renderers drawn before the next update already see the new sky.
    UpdateSampleData();
}

Camera* ReflectionProbes::GetCamera()
{
    if (Camera* camera = m_Camera)
        return camera;
    // The camera lives on a hidden, unsaved object and is disabled below, so it draws only when a
    // probe renderer asks, not with the scene's cameras.
    GameObject& go = CreateGameObjectWithHideFlags("Reflection Probes Camera", true,
                                                   ::Object::kHideFlagsHideAndDontSave, "Camera", nullptr);
    Camera* camera = go.QueryComponent<Camera>();
    if (camera != nullptr)
        camera->SetEnabled(false);
    m_Camera = camera;
    return camera;
}

// --- Probes and their steps ---

void ReflectionProbes::AddProbe(ReflectionProbe& probe)
{
    // A probe listed twice would get two lookup entries but could remember only the later index.
    if (!IsRegistered(probe))
        m_Probes.push_back(&probe);
}

bool ReflectionProbes::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

void ReflectionProbes::RemoveJobsOf(dynamic_array<ReflectionProbeJob>& jobs, const ReflectionProbe& probe)
{
    // The remaining jobs keep their order, which the time-sliced queue needs: a probe's steps must
    // run render, blur, present.
    auto kept = std::remove_if(jobs.begin(), jobs.end(), [&](const ReflectionProbeJob& job) { return job.probe == &probe; });
    if (kept != jobs.end())
        jobs.erase(kept, jobs.end());
}

void ReflectionProbes::RemoveProbe(ReflectionProbe& probe)
{
    probe.SetLookupIndex(-1);
    auto it = std::find(m_Probes.begin(), m_Probes.end(), &probe);
    // The last probe fills the gap, so the order changes: removing B from A, B, C, D leaves A, D,
    // C. The lookup arrays are untouched until the next rebuild, and the other probes' indices
    // stay right until then.
    if (it != m_Probes.end())
    {
        *it = m_Probes.back();
        m_Probes.pop_back();
    }
    // Jobs hold plain pointers to the probe, and a time-sliced job runs without a registration
    // check, so none may remain once the probe is gone.
    RemoveJobsOf(m_ImmediateJobs, probe);
    RemoveJobsOf(m_TimeSlicedJobs, probe);
}

void ReflectionProbes::Schedule(ReflectionProbeJob::JobType type, ReflectionProbe& probe, int faceMask)
{
    if (!IsRegistered(probe))
        return;
    ReflectionProbeJob job;
    job.probe = &probe;
    job.faceMask = faceMask;
    job.type = type;
    // Single steps are not checked for duplicates: one render may need several steps of the same
    // type with different faces.
    if (type != ReflectionProbeJob::kFullUpdate)
    {
        m_TimeSlicedJobs.push_back(job);
        return;
    }
    // One full update per probe is enough; further requests before it runs fold into the queued
    // one.
    const bool queued = std::any_of(m_ImmediateJobs.begin(), m_ImmediateJobs.end(), [&](const ReflectionProbeJob& j) {
        return j.probe == &probe && j.type == ReflectionProbeJob::kFullUpdate;
    });
    if (queued)
        return;
    m_ImmediateJobs.push_back(job);
    probe.SetRenderPending(true);
}

bool ReflectionProbeJob::Run() const
{
    ReflectionProbes& manager = GetReflectionProbes();
    switch (type)
    {
        case kRenderFaces:
            manager.RenderProbeFaces(*probe, faceMask);
            break;
        case kBlurFaces:
            manager.BlurProbeFaces(*probe, 63);
            break;
        // The earlier blur step covers level 1, so the chain continues from level 2 before the
        // result is shown.
        case kFinishAndPresent:
            manager.BlurMipmapLevelsFrom(*probe, 2);
            manager.PresentProbe(*probe);
            break;
        case kFullUpdate:
            // Each bounce presents its result, so with 2 bounces the second pass can reflect what
            // the first one put into the lookup data. Presenting also gives the renderer back, so
            // every pass acquires one again.
            for (int bounce = 0, bounces = ReflectionBounces(); bounce < bounces; ++bounce)
            {
                manager.RenderProbeFaces(*probe, 63);
                manager.BlurProbeFaces(*probe, 63);
                manager.BlurMipmapLevelsFrom(*probe, 2);
                manager.PresentProbe(*probe);
            }
            break;
    }
    return true;
}

void ReflectionProbes::ScheduleAutomaticRefresh()
{
    // A probe's scheduling never changes the list, but copy it all the same.
    const dynamic_array<ReflectionProbe*> probes(m_Probes);
    for (ReflectionProbe* probe : probes)
    {
        // The request is repeated every update; ScheduleRender turns it down while a render is
        // pending, which lets a sliced render finish over several frames.
        if (probe->GetRefreshMode() == ReflectionProbe::kEveryFrame && probe->GetMode() == ReflectionProbe::kRealtime)
            probe->ScheduleRender(ReflectionProbe::TimeSlicingMode(probe->GetTimeSlicingMode()));
    }
}

bool ReflectionProbes::UpdateRealtimeReflectionProbesTimesliced()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    m_QualityFlag = quality != nullptr && quality->GetCurrent().realtimeReflectionProbes ? 1 : 0;
    if (m_QualityFlag == 0)
        return false;
    // Jobs may schedule more or remove probes while they run.
    const dynamic_array<ReflectionProbeJob> immediate(m_ImmediateJobs);
    // Emptied before the jobs run, so whatever they schedule lands in a fresh queue and waits for
    // the next update instead of extending this loop.
    m_ImmediateJobs.clear();
    for (const ReflectionProbeJob& job : immediate)
    {
        // A job earlier in the loop may have removed this probe, and removal does not reach the
        // local copy. The check compares addresses only and does not read the probe.
        if (IsRegistered(*job.probe))
            job.Run();
    }
    if (m_TimeSlicedJobs.empty())
        return false;
    // Copied and taken off the queue before it runs, since running it may change the queue. One
    // step runs per update for all probes together: two probes with three steps each need six
    // updates.
    const ReflectionProbeJob job = m_TimeSlicedJobs.front();
    m_TimeSlicedJobs.erase(m_TimeSlicedJobs.begin());
    job.Run();
    // Only a presentation from the time-sliced queue is reported; full updates that ran above do
    // not count.
    return job.type == ReflectionProbeJob::kFinishAndPresent;
}

ProbeRenderer* ReflectionProbes::AcquireRenderer(const ReflectionProbe& probe)
{
    ProbeRendererKey key;
    key.gpu = IsGfxDevice() ? GetGfxDevice().GetCurrentGPU() : 0;
    key.type = probe.GetType();
    key.resolution = probe.GetResolution();
    key.hdr = probe.GetHDR();
    key.colorSpace = Texture::GetActiveColorSpace();
    // The same test as in AllocateRenderTexture, so the key describes the textures the renderer
    // really holds.
    key.sRGB = key.colorSpace == 1 && !probe.GetHDR();
    for (ProbeRenderer* renderer : m_Renderers)
    {
        // Every part of the key must match: a free renderer of size 128 does not serve a probe of
        // 256. Changing a probe's resolution therefore leads to another renderer at its next
        // acquisition.
        if (renderer->available && renderer->key == key)
        {
            renderer->available = false;
            return renderer;
        }
    }
    // The pool only grows; a renderer is reused but not freed before the manager is destroyed. It
    // starts as taken, because the caller borrows it straight away.
    auto* renderer = new ProbeRenderer();
    renderer->key = key;
    renderer->available = false;
    renderer->result = AllocateRenderTexture(probe);
    renderer->scratch = AllocateRenderTexture(probe);
    m_Renderers.push_back(renderer);
    return renderer;
}

// Marks the renderer as free without touching its textures, so the next borrower may overwrite
// them. Null is accepted.
void ReflectionProbes::ReleaseRenderer(ProbeRenderer* renderer)
{
    if (renderer != nullptr)
        renderer->available = true;
}

RenderTexture* ReflectionProbes::AllocateRenderTexture(const ReflectionProbe& probe)
{
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(::Object::kHideFlagsHideAndDontSave);
    texture->SetName(probe.GetName());
    texture->SetWidth(probe.GetResolution());
    texture->SetHeight(probe.GetResolution());
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    // Without a graphics device the format stays as Reset left it.
    if (device != nullptr)
        texture->SetColorFormat(probe.GetHDR() ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat());
    texture->SetDepthFormat(0);
    texture->SetDimension(probe.GetType() == ReflectionProbe::kCube ? kTexDimCUBE : kTexDim2D);
    texture->SetSRGBReadWrite(Texture::GetActiveColorSpace() == 1 && !probe.GetHDR());
    texture->SetMipMap(true);
    // The texture has mip levels, but they are filled by the blur steps; automatic generation
    // would replace them with plain downsampled ones.
    texture->SetGenerateMips(false);
    // Size, format, dimension and mip settings must all be set before the texture is created.
    texture->Create();
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

void ReflectionProbes::ForceProbeToUseTexture(ReflectionProbe& probe, Texture* texture)
{
    const int index = probe.GetLookupIndex();
    // Quad probes and probes added since the last rebuild have no entry to change.
    if (probe.GetType() != ReflectionProbe::kCube || index < 0 || size_t(index) >= m_LookupData.cubeInfo.size())
        return;
    auto& info = m_LookupData.cubeInfo[size_t(index)];
    info.texture = IDOrBlackCube(texture);
    info.decodeValues = DecodeValuesOf(texture, probe.GetIntensityMultiplier());
    // This write bypasses the comparison in UpdateSampleData, so the change is announced here.
    MarkRenderStateChanged();
}

void ReflectionProbes::UpdateProbe(ReflectionProbe& probe, int index)
{
    // An index of −1 is normal for quad or newly added probes; the call then changes nothing, not
    // even the probe's own index.
    if (index < 0 || size_t(index) >= m_LookupData.cubeInfo.size())
        return;
    const Texture* texture = probe.GetTexture();
    probe.SetLookupIndex(index);
    m_LookupData.cubeBounds[size_t(index)] = AABB(probe.GetGlobalCenter(), probe.GetGlobalExtents());
    auto& info = m_LookupData.cubeInfo[size_t(index)];
    info.texture = IDOrBlackCube(texture);
    info.decodeValues = DecodeValuesOf(texture, probe.GetIntensityMultiplier());
    const Transform* transform = probe.GetGameObjectPtr() != nullptr ? probe.GetGameObject().QueryComponentTransform()
                                                                      : nullptr;
    info.position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    info.boxProjection = probe.GetBoxProjection() ? 1.0f : 0.0f;
    info.importance = probe.GetImportance();
}

namespace
{
// Empty arrays have no storage: memcmp must not be handed their null pointers.
bool SameBytes(const void* a, const void* b, size_t size)
{
    return size == 0 || std::memcmp(a, b, size) == 0;
}
}  // namespace

// Whether the lookup data and the default sample are those of before.
bool ReflectionProbes::SameSampleData(const RuntimeLookupData& before, const ReflectionSample& defaultBefore) const
{
    const RuntimeLookupData& now = m_LookupData;
    // The sizes are compared first, so the byte comparisons run over arrays of equal length. A
    // moved probe, a new texture or a changed order all count as a difference.
    return now.cubeBounds.size() == before.cubeBounds.size() && now.cubeInfo.size() == before.cubeInfo.size() &&
           SameBytes(now.cubeBounds.begin(), before.cubeBounds.begin(), sizeof(AABB) * now.cubeBounds.size()) &&
           SameBytes(now.cubeInfo.begin(), before.cubeInfo.begin(),
                     sizeof(RuntimeLookupData::ReflectionProbeCubeInfo) * now.cubeInfo.size()) &&
           SameBytes(&m_DefaultSample, &defaultBefore, sizeof(ReflectionSample));
}

void ReflectionProbes::UpdateSampleData()
{
    // A frame that samples other probes than the last one is drawn anew.
    m_PreviousLookupData.cubeBounds = m_LookupData.cubeBounds;
    m_PreviousLookupData.cubeInfo = m_LookupData.cubeInfo;
    const ReflectionSample defaultBefore = m_DefaultSample;
    RebuildSampleData();
    if (!SameSampleData(m_PreviousLookupData, defaultBefore))
        MarkRenderStateChanged();
}

void ReflectionProbes::RebuildSampleData()
{
    m_LookupData.cubeBounds.resize_uninitialized(0);
    m_LookupData.cubeInfo.resize_uninitialized(0);
    m_LookupData.cubeBounds.reserve(m_Probes.size());
    m_LookupData.cubeInfo.reserve(m_Probes.size());
    m_DefaultSample = GenerateDefaultSample();
    for (ReflectionProbe* probe : m_Probes)
    {
        if (probe->GetType() != ReflectionProbe::kCube)
        {
            // Clears an index left from a time when the probe was a cube; −1 also keeps later
            // updates from writing to another probe's entry.
            probe->SetLookupIndex(-1);
            continue;
        }
        // Counts cube probes only: a cube, a quad and a cube get 0, −1 and 1, so a lookup index is
        // not a position in the probe list.
        const int index = int(m_LookupData.cubeInfo.size());
        // Blank entries go in first, because UpdateProbe writes only to indices that already
        // exist.
        m_LookupData.cubeBounds.push_back(AABB());
        m_LookupData.cubeInfo.push_back(RuntimeLookupData::ReflectionProbeCubeInfo());
        UpdateProbe(*probe, index);
    }
}

ReflectionSample ReflectionProbes::GenerateDefaultSample() const
{
    ReflectionSample sample;
    const Texture* texture = m_DefaultTexture;
    // An infinite extent makes the sky's box hold every object, and the zero w below keeps box
    // projection off for it.
    const AABB everywhere(Vector3f(0.0f, 0.0f, 0.0f), Vector3f::infinityVec);
    for (ReflectionSample::Probe& entry : sample.probes)
        SetEntry(entry, everywhere, IDOrBlackCube(texture), DecodeValuesOf(texture, m_DefaultIntensity),
                 Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    sample.blend = 0.0f;
    return sample;
}

void ReflectionProbes::RenderProbeFaces(ReflectionProbe& probe, int faceMask)
{
    // The renderer stays with the probe from the first step to the presentation, because the later
    // steps work on the faces rendered here.
    if (probe.GetRenderer() == nullptr)
        probe.SetRenderer(AcquireRenderer(probe));
    ProbeRenderer* renderer = probe.GetRenderer();
    // With a bounce count other than 1 the other probes keep their current textures in the lookup
    // data, so reflections appear within reflections.
    if (ReflectionBounces() != 1)
    {
        renderer->Render(probe, faceMask, probe.GetUseOcclusionCulling());
        return;
    }
    // One bounce: the probes see each other black.
    for (ReflectionProbe* other : m_Probes)
        ForceProbeToUseTexture(*other, nullptr);
    renderer->Render(probe, faceMask, probe.GetUseOcclusionCulling());
    // Puts the real textures back after the render; without it all probes would stay black until
    // the next update.
    UpdateSampleData();
}

void ReflectionProbes::BlurProbeFaces(ReflectionProbe& probe, int faceMask)
{
    if (probe.GetRenderer() == nullptr)
        probe.SetRenderer(AcquireRenderer(probe));
    probe.GetRenderer()->Convolve(faceMask, 1, 1, false);
}

void ReflectionProbes::BlurMipmapLevelsFrom(ReflectionProbe& probe, unsigned firstMip)
{
    if (probe.GetRenderer() == nullptr)
        probe.SetRenderer(AcquireRenderer(probe));
    // The mask 63 is binary 111111, all six faces.
    probe.GetRenderer()->Convolve(63, firstMip, 0xFFFFFFFFu, true);
}

void ReflectionProbes::PresentProbe(ReflectionProbe& probe)
{
    if (probe.GetRenderer() == nullptr)
        probe.SetRenderer(AcquireRenderer(probe));
    ProbeRenderer* renderer = probe.GetRenderer();
    // The result is copied out before the renderer is freed, since another probe with the same key
    // may take it and render over it.
    probe.UseRendererResult(renderer);
    // Comes after the copy, because GetTexture returns the probe's own texture only once it holds
    // a result.
    UpdateProbe(probe, probe.GetLookupIndex());
    renderer->available = true;
    // The probe must forget the renderer it has freed, or its next render could share it with a
    // new borrower.
    probe.SetRenderer(nullptr);
}
