// The registry of enabled reflection probes and what it does with them once
// a frame (after the off-screen cameras): it starts the automatic refreshes
// of realtime probes, rebuilds the lookup data (one box and one texture
// record per cube probe) and runs the queue of realtime render steps. For
// every renderer the render loops draw it picks the one or two probes whose
// boxes hold the most of the renderer's bounds, and their blend.
//
// Lookup indices are valid within one frame only: the lookup data is
// rebuilt in registration order every update. Quad probes render but take
// no part in selection. A rebuild that changes the lookup data or the
// default sample counts as a change of the render state
// (RenderStateVersion.h), so that cameras draw their frames anew.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class BaseRenderer;
class Camera;
class ProbeRenderer;
class ReflectionProbe;
class RenderTexture;
class Texture;
class Transform;

// How a renderer samples reflection probes.
enum ReflectionProbeUsage : int32_t
{
    kReflectionProbesOff = 0,
    kReflectionProbesBlend = 1,
    kReflectionProbesBlendWithSkybox = 2,
    kReflectionProbesSimple = 3,
};

struct ReflectionProbeJob
{
    enum JobType : int32_t
    {
        kRenderFaces = 0,
        kBlurFaces = 1,
        // Blurs the levels from 2 on and presents the result.
        kFinishAndPresent = 2,
        // Render, blur and present at once, once per reflection bounce.
        kFullUpdate = 3,
    };
    ReflectionProbe* probe = nullptr;
    int faceMask = 63;
    JobType type = kRenderFaces;

    bool Run() const;
};

struct RuntimeReflectionProbeBlendInfo
{
    int probeIndex;
    float weight;
    int importance;
};

class ReflectionProbes
{
public:
    struct RuntimeLookupData
    {
        struct ReflectionProbeCubeInfo
        {
            TextureID texture;
            Vector4f decodeValues;
            Vector3f position;
            float boxProjection;
            int importance;
        };
        // Entry i of both arrays is the same cube probe.
        dynamic_array<AABB> cubeBounds;
        dynamic_array<ReflectionProbeCubeInfo> cubeInfo;
    };

    static void InitializeClass();
    static void CleanupClass();

    ReflectionProbes();
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // Once a frame: automatic refreshes, lookup data, one time-sliced step.
    bool Update();

    // The sky reflection used where no probe applies.
    void SetDefaultTexture(PPtr<Texture> texture, float intensity);
    const ReflectionSample& GetDefaultSample() const { return m_DefaultSample; }
    void GetSample(const AABB& bounds, Transform* anchor, int usage, ReflectionSample& out) const;

    // The hidden camera that renders realtime probes, made on first use.
    Camera* GetCamera();

    void AddProbe(ReflectionProbe& probe);
    // Drops the probe and its queued steps; a renderer it borrowed returns
    // to the pool.
    void RemoveProbe(ReflectionProbe& probe);
    bool IsRegistered(const ReflectionProbe& probe) const;
    void Schedule(ReflectionProbeJob::JobType type, ReflectionProbe& probe, int faceMask);

    // A free pooled renderer of the probe's type, size, range and colour
    // space, or a new one with two new textures.
    ProbeRenderer* AcquireRenderer(const ReflectionProbe& probe);
    void ReleaseRenderer(ProbeRenderer* renderer);
    RenderTexture* AllocateRenderTexture(const ReflectionProbe& probe);

    // Points a cube probe's lookup entry at the texture (black without one).
    void ForceProbeToUseTexture(ReflectionProbe& probe, Texture* texture);
    void UpdateProbe(ReflectionProbe& probe, int index);
    void UpdateSampleData();
    ReflectionSample GenerateDefaultSample() const;

    void RenderProbeFaces(ReflectionProbe& probe, int faceMask);
    void BlurProbeFaces(ReflectionProbe& probe, int faceMask);
    void BlurMipmapLevelsFrom(ReflectionProbe& probe, unsigned firstMip);
    void PresentProbe(ReflectionProbe& probe);

    void ScheduleAutomaticRefresh();
    // Nothing while the quality level has realtime probes off (the queues
    // wait); otherwise every immediate job and one time-sliced job. True
    // when a probe was presented from the queue.
    bool UpdateRealtimeReflectionProbesTimesliced();

    const dynamic_array<ReflectionProbe*>& GetProbes() const { return m_Probes; }
    const RuntimeLookupData& GetLookupData() const { return m_LookupData; }
    const dynamic_array<ReflectionProbeJob>& GetImmediateJobs() const { return m_ImmediateJobs; }
    const dynamic_array<ReflectionProbeJob>& GetTimeSlicedJobs() const { return m_TimeSlicedJobs; }
    size_t GetPooledRendererCount() const { return m_Renderers.size(); }

private:
    // The chosen probe of an anchor, or −1; the anchor moves or replaces the bounds.
    int FindProbeFromAnchor(Transform* anchor, AABB& bounds) const;
    static void RemoveJobsOf(dynamic_array<ReflectionProbeJob>& jobs, const ReflectionProbe& probe);
    void RebuildSampleData();
    bool SameSampleData(const RuntimeLookupData& before, const ReflectionSample& defaultBefore) const;

    PPtr<Texture> m_DefaultTexture;
    float m_DefaultIntensity = 1.0f;
    PPtr<Camera> m_Camera;
    dynamic_array<ReflectionProbe*> m_Probes;
    int m_QualityFlag = -1;
    dynamic_array<ProbeRenderer*> m_Renderers;
    dynamic_array<ReflectionProbeJob> m_ImmediateJobs;
    // First in, first out.
    dynamic_array<ReflectionProbeJob> m_TimeSlicedJobs;
    RuntimeLookupData m_LookupData;
    RuntimeLookupData m_PreviousLookupData;
    ReflectionSample m_DefaultSample;
};

// Null outside the class's initialise and clean-up.
ReflectionProbes* GetReflectionProbesPtr();
ReflectionProbes& GetReflectionProbes();

// The volume of the boxes' overlap, at least 0.00001; −1 when they do not meet.
float CalculateProbeInfluence(const AABB& objectBox, const AABB& probeBox);
// The first entry's weight of a sample from its (up to) two candidates.
float CalculateReflectionProbeLerpValue(float w0, int i0, const AABB& box0, float w1, int i1, const AABB& box1,
                                        const AABB& objectBox, int usage);
// The probes a renderer samples: the default sample, as given, when its
// usage is off, else the manager's choice at its bounds.
void GetReflectionSample(const BaseRenderer& renderer, const AABB& worldBounds, const ReflectionSample& defaultSample,
                         ReflectionSample* out);
// Whether a renderer without a probe anchor gets a sample that does not
// depend on its bounds, only on whether its usage is off: there is no cube
// probe to choose from.
bool ReflectionSamplesIgnoreBounds();
