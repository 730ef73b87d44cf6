// Our stand-in for the realtime GI kit: object identifiers, the stream and
// memory hooks, the precomputed blocks with their readers, input lights and
// the falloff table, the albedo and emission texture update, debug points,
// and the multithreaded update manager that solves systems and probe sets.
//
// The solver is plain: a sample's irradiance is the environment averaged
// over its normal's hemisphere (cosine weighted) plus every input light
// through the falloff table, times the sample's albedo and the bounce scale.
// There is no visibility. Every sample is solved on its own, so the same
// commands give the same pixels on any worker count.
//
// Blocks are one aligned allocation each (header, then its arrays), freed
// with `FreeBlock`. Readers bound every count by the bytes that actually
// arrive: arrays are read in pieces and a short read refuses the block.
//
// Threads: the update manager runs its commands and solves on its own update
// worker, splitting each solve over the thread group's workers. Every
// `Enqueue…` copies what it is given; solved output reaches the output
// pointers only inside `Update`, on the caller's (main) thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Geo
{
struct GeoGuid
{
    uint32_t A = 0, B = 0, C = 0, D = 0;

    static const GeoGuid Invalid;  // every bit set
    bool operator==(const GeoGuid& o) const { return A == o.A && B == o.B && C == o.C && D == o.D; }
    bool operator!=(const GeoGuid& o) const { return !(*this == o); }
};

struct v128
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    // Both return the number of whole items moved.
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual int64_t GetPosition() const = 0;
    virtual bool SetPosition(int64_t position) = 0;
    // The stream's length in bytes.
    virtual int64_t GetSize() const = 0;
    virtual bool IsEof() const = 0;
    virtual bool IsOk() const = 0;
};

// Whether `count` items of `size` bytes are still to be read: a reader checks
// each count a header gives against it before allocating for the count.
bool StreamHolds(const IGeoStream& stream, uint64_t count, size_t size);

// A stream over its own copy of some bytes (tests, the fuzz targets).
class MemoryStream final : public IGeoStream
{
public:
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    size_t Write(const void*, size_t, size_t) override { return 0; }
    size_t Read(void* buffer, size_t size, size_t count) override;
    int64_t GetPosition() const override { return static_cast<int64_t>(m_At); }
    // False, and the position kept, past the end.
    bool SetPosition(int64_t position) override;
    int64_t GetSize() const override { return static_cast<int64_t>(m_Bytes.size()); }
    bool IsEof() const override { return m_At == m_Bytes.size(); }
    bool IsOk() const override { return true; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_At = 0;
};

class IGeoMemoryAllocator
{
public:
    virtual ~IGeoMemoryAllocator() = default;
    virtual void* AlignedMalloc(size_t size, size_t alignment, const char* tag) = 0;
    virtual void AlignedFree(void* memory) = 0;
};

// The C library's aligned allocation.
class AnsiAllocator final : public IGeoMemoryAllocator
{
public:
    void* AlignedMalloc(size_t size, size_t alignment, const char* tag) override;
    void AlignedFree(void* memory) override;
};

// Null restores the built-in C library allocation.
void SetMemoryAllocator(IGeoMemoryAllocator* allocator);
// The allocator in use (the built-in one when none was set).
IGeoMemoryAllocator* GetMemoryAllocator();
// Null when the memory is refused; alignment is a power of two.
void* AlignedMalloc(size_t size, size_t alignment, const char* tag);
void AlignedFree(void* memory);
}  // namespace Geo

namespace Enlighten
{
using Geo::GeoGuid;
using Geo::v128;

// Platform index 5, whose tag is "neo".
inline constexpr uint32_t kPlatformIndex = 5;

struct PointSample
{
    float position[3];
    float normal[3];
};

// The points the input lighting is gathered at (the debug points).
struct InputWorkspace
{
    GeoGuid m_SystemGuid;
    uint32_t m_Platform;
    uint32_t m_NumPoints;
    PointSample* m_Points;
};

struct RadSample
{
    float position[3];
    float normal[3];
    int32_t texelX, texelY;
};

// A solved system: its GUID first, its output, environment and albedo sizes
// and the samples that light output texels.
struct RadSystemCore
{
    GeoGuid m_Guid;
    uint32_t m_Platform;
    int32_t m_OutputWidth, m_OutputHeight;
    int32_t m_EnvironmentResolution;
    int32_t m_AlbedoWidth, m_AlbedoHeight;
    uint32_t m_OutputFlags;  // kOutputDirectional: it also fills output type 1
    uint32_t m_NumSamples;
    RadSample* m_Samples;
};
inline constexpr uint32_t kOutputDirectional = 1u;

struct RadProbeSetCore
{
    GeoGuid m_Guid;
    uint32_t m_Platform;
    int32_t m_EnvironmentResolution;
    uint32_t m_NumProbes;
    float* m_Positions;  // three floats a probe
};

struct RadCubeMapCore
{
    GeoGuid m_Guid;
    uint32_t m_Platform;
    int32_t m_EnvironmentResolution;
    int32_t m_FaceSize;
};

// Which object each albedo texel belongs to: an index into the instance
// GUIDs, or -1.
struct TextureAlbedoWorkspaceMaterialData
{
    GeoGuid m_SystemGuid;
    int32_t m_Width, m_Height;
    uint32_t m_NumInstances;
    GeoGuid* m_Instances;
    int32_t* m_TexelInstances;
};

// Opaque precomputed visibility bytes; this kit casts no shadows with them.
struct PrecomputedVisibilityData;

// Readers return null on any failure; a block from them is freed with FreeBlock.
// The section masks choose optional sections; our blocks have none.
InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t sections);
RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t sections);
RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t sections);
TextureAlbedoWorkspaceMaterialData* ReadTextureAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, uint32_t sections);
// Mode 0: stored order to this machine's; both are little-endian here.
bool ConvertEndian(int mode, PrecomputedVisibilityData* data);
void FreeBlock(void* block);

// Block magics: the first four bytes of each stored block.
inline constexpr uint32_t kInputWorkspaceMagic = 0x53574947u;   // "GIWS"
inline constexpr uint32_t kRadSystemCoreMagic = 0x43534947u;    // "GISC"
inline constexpr uint32_t kRadProbeSetCoreMagic = 0x50504947u;  // "GIPP"
inline constexpr uint32_t kAlbedoWorkspaceMagic = 0x57414947u;  // "GIAW"

bool GetTextureAlbedoSize(const RadSystemCore* core, int32_t& width, int32_t& height);
uint32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace);

// Kit light types.
inline constexpr int32_t kSpotLight = 0;
inline constexpr int32_t kPointLight = 1;
inline constexpr int32_t kDirectionalLight = 2;

// Attenuation by normalised distance: 16 samples at g_TableSampleIndices,
// linearly interpolated. Constructed as an inverse-square fall to zero.
struct InputLightFalloffTable
{
    InputLightFalloffTable();
    float Evaluate(float normalisedDistance) const;

    static constexpr int kNumSamples = 16;
    static const float g_TableSampleIndices[kNumSamples];
    uint32_t m_Header[2];
    float m_Values[kNumSamples];
};

struct InputLight
{
    int32_t m_Type = -1;
    uint8_t m_Enabled = 1;
    uint8_t m_Pad[3] = {0, 0, 0};
    v128 m_Position;
    v128 m_Direction;
    v128 m_Colour;
    float m_Reserved = 0.0f;
    float m_Range = 0.0f;
    float m_SpotAngle = 0.0f;       // full cone, radians
    float m_InnerSpotAngle = 0.0f;  // full cone, radians
    const InputLightFalloffTable* m_FalloffTable = nullptr;
};

// Emission bytes of one object's texels: the colour clamped to 0..1, as
// 8-bit values. False without a workspace, an emission texture or a texel
// of the instance, or when the sizes disagree.
size_t CalcMaterialGuidsLookupWorkspaceSize(const TextureAlbedoWorkspaceMaterialData* workspace);
bool UpdateMaterialInAlbedoTextures(const TextureAlbedoWorkspaceMaterialData* workspace, uint8_t* albedoTexture,
                                    uint8_t* emissionTexture, v128 albedoScale, int32_t width, int32_t height,
                                    const GeoGuid& instance, const GeoGuid& mesh, const GeoGuid& material,
                                    v128 albedoColour, v128 emissiveColour, v128 transparency, v128 emissionScale,
                                    void* lookupWorkspace);

struct DebugPoint
{
    uint32_t m_Index;
    float m_Position[3];
    float m_Normal;  // the normal's z, for a quick look
    uint32_t m_Flags;
    uint32_t m_Reserved;
};
struct LitDebugPoint
{
    float m_Colour[3];
};
// The lit colour of every input point: four floats a point.
struct InputLightingBuffer
{
    uint32_t m_NumPoints = 0;
    float* m_Values = nullptr;
};
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, uint32_t index, DebugPoint& out);
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, uint32_t index, LitDebugPoint& out,
                                    const InputLightingBuffer& lighting);

// One share of a parallel solve: the thread group runs each on one worker.
struct TaskProcessor
{
    void (*m_Function)(void* context, int index, int count) = nullptr;
    void* m_Context = nullptr;
    int m_Index = 0;
    int m_Count = 1;
    void operator()() const
    {
        if (m_Function != nullptr)
            m_Function(m_Context, m_Index, m_Count);
    }
};

// Workers the update manager runs its tasks on. `Run` takes one task
// processor per thread and returns when all are done.
class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup() = default;
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual int GetNumThreads() const = 0;
    virtual void Run(TaskProcessor* processors, const wchar_t* name) = 0;
};

// Texture formats the kit asks textures in.
enum GpuTextureFormat : int32_t
{
    kGpuTextureRgba8 = 0,
    kGpuTextureRgba16f = 1
};

// Where the kit writes a texture's texels and how it hands them over.
class IGpuTextureUpdater
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater() = default;
    virtual void* GetCpuAccessiblePointer(int face) const = 0;
    virtual int32_t GetRowPitch() const = 0;
    virtual int32_t GetSlicePitch() const = 0;
    virtual int32_t GetNumMipLevels() const = 0;
    virtual void Update() = 0;
    virtual void Update(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void UpdateOnWorkerThread() {}
    virtual void UpdateOnWorkerThread(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        (void)x, (void)y, (void)width, (void)height;
    }
    virtual bool IsFormat(int32_t format) const = 0;
};

class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture() = default;
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

// The engine's textures for the kit's output; null where the engine has none.
class IGpuTextureAllocator
{
public:
    virtual ~IGpuTextureAllocator() = default;
    virtual IGpuTexture* CreateRenderable(int32_t width, int32_t height, int32_t format)
    {
        (void)width, (void)height, (void)format;
        return nullptr;
    }
    virtual IGpuTexture* Create(int32_t width, int32_t height, int32_t format)
    {
        (void)width, (void)height, (void)format;
        return nullptr;
    }
    virtual IGpuTexture* CreateCubeMap(int32_t size, int32_t format)
    {
        (void)size, (void)format;
        return nullptr;
    }
    virtual IGpuTexture* Create3D(int32_t width, int32_t height, int32_t depth, int32_t format)
    {
        (void)width, (void)height, (void)depth, (void)format;
        return nullptr;
    }
};

// Output types: 0 irradiance; 1 directional; 2..4 further (unused here).
inline constexpr int kNumOutputTypes = 5;
inline constexpr int kOutputIrradiance = 0;
inline constexpr int kOutputDirectionalType = 1;

struct AlbedoData
{
    uint32_t m_Reserved = 0;
    const uint8_t* m_Albedo = nullptr;    // albedo width × height × 4 bytes
    const uint8_t* m_Emission = nullptr;  // the same
    float m_Scale = 97.0f;
};

class BaseSystem
{
public:
    virtual void Release();
    virtual ~BaseSystem() = default;
    // Asks for every output the core fills; false when the irradiance is refused.
    virtual bool AllocateSolutionSpaces();
    // The memory output `type` is written to (its rows `GetOutputPitchInBytes`
    // apart), or null for none.
    virtual uint8_t* AllocateSolutionSpace(int type) = 0;
    virtual uint8_t* GetOutputPointer(int type) const = 0;
    virtual int32_t GetOutputPitchInBytes(int type) const = 0;
    virtual void MarkUpdate(int type, bool flag) = 0;
    // Called after new output was written; take it into the textures.
    virtual void UpdateGpuTexture() = 0;

    void SetEmissiveEnvironment(const GeoGuid& environment) { m_Environment = environment; }
    void SetAlbedoData(const AlbedoData& data);

    const GeoGuid& GetSystemGuid() const { return m_Core->m_Guid; }
    const RadSystemCore* GetRadSystemCore() const { return m_Core; }
    const InputWorkspace* GetInputWorkspace() const { return m_InputWorkspace; }

    // The update manager's own state, below; callers never touch it.
    const RadSystemCore* m_Core = nullptr;
    const InputWorkspace* m_InputWorkspace = nullptr;
    GeoGuid m_Environment = GeoGuid::Invalid;
    // Copies taken when the albedo is set: the worker reads them.
    uint8_t* m_Albedo = nullptr;
    uint8_t* m_Emission = nullptr;
    // Solved, waiting for Update: RGBM-encoded output texels, row after row.
    uint8_t* m_Staged = nullptr;
    float* m_InputLighting = nullptr;
    bool m_Dirty = true;
    bool m_StagedReady = false;
    void FreeOwned();
};

// The kit's own CPU system: outputs in memory of its own.
class CpuSystem : public BaseSystem
{
public:
    ~CpuSystem() override;
    uint8_t* AllocateSolutionSpace(int type) override;
    uint8_t* GetOutputPointer(int type) const override { return m_Outputs[type]; }
    int32_t GetOutputPitchInBytes(int type) const override { return m_Pitches[type]; }
    void MarkUpdate(int type, bool flag) override { m_Marked[type] = flag; }
    void UpdateGpuTexture() override;

private:
    uint8_t* m_Outputs[kNumOutputTypes] = {};
    int32_t m_Pitches[kNumOutputTypes] = {};
    bool m_Marked[kNumOutputTypes] = {};
};

class BaseProbeSet
{
public:
    void SetEmissiveEnvironment(const GeoGuid& environment) { m_Environment = environment; }
    // Whether new coefficients arrived since the last call.
    bool GetAndClearUpdated();
    const GeoGuid& GetGuid() const { return m_Core->m_Guid; }

    // The update manager's own state.
    const RadProbeSetCore* m_Core = nullptr;
    // 12 floats a probe: per colour (constant, x, y, z).
    float* m_Output = nullptr;
    float* m_Staged = nullptr;
    GeoGuid m_Environment = GeoGuid::Invalid;
    bool m_Dirty = true;
    bool m_StagedReady = false;
    bool m_Updated = false;
};

class BaseCubeMap
{
public:
    void SetEmissiveEnvironment(const GeoGuid& environment) { m_Environment = environment; }
    const GeoGuid& GetGuid() const { return m_Core->m_Guid; }

    // The update manager's own state.
    const RadCubeMapCore* m_Core = nullptr;
    GeoGuid m_Environment = GeoGuid::Invalid;
};

struct UpdateManagerProperties
{
    IGpuTextureAllocator* m_TextureAllocator = nullptr;
    int32_t m_Reserved0 = 0;
    int32_t m_Reserved1 = 6;
    int32_t m_Reserved2 = 6;
    int32_t m_Reserved3 = 1;
    int32_t m_Reserved4 = 1;
    int32_t m_Reserved5 = 4;
    int32_t m_Reserved6 = 0;
    int32_t m_Reserved7 = 0;
    int32_t m_Reserved8 = 0;
    IThreadGroup* m_ThreadGroup = nullptr;  // owned by the manager once given
    int32_t m_Reserved9 = 0;
    int32_t m_Reserved10 = 0;
    int32_t m_Reserved11 = -1;
    int32_t m_Reserved12 = -1;
    int32_t m_Reserved13 = 0;
    uint8_t m_Reserved14 = 0;
};

struct UpdateManagerWorkerProperties
{
    int32_t m_Reserved0 = 1;
    float m_IndirectOutputScale = 1.0f;
    float m_BounceScale = 0.9f;
    float m_Reserved1 = 0.75f;
    float m_TemporalCoherenceThreshold = 1.0f;
    float m_Reserved2 = 0.0625f;
    float m_Reserved3 = 1.0f;
    uint8_t m_Flags[5] = {0, 0, 1, 1, 1};
    uint8_t m_ForceResend = 0;
};

struct UpdateManagerState;

// Commands queue in a ring that the update worker drains. While the worker
// is stopped (after StopWorking) commands run at once on the caller.
class MultithreadCpuUpdateManager
{
public:
    // The thread group is initialised here and released with the manager.
    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* reserved);
    virtual ~MultithreadCpuUpdateManager();
    // Destroys and frees a manager made in kit-aligned memory.
    virtual void Release();
    // Takes solved output into the output pointers (marking and updating
    // the systems), then queues the next solve.
    virtual void Update();
    // Blocks until every queued command, solves included, has run.
    void FlushCommands();
    // Stops the update worker and the thread group.
    void StopWorking();
    // Removes every system, probe set, cube map, light and environment, and
    // puts the worker properties back to their starting values.
    void Clear();

    bool HasSystem(const GeoGuid& guid) const;
    bool HasProbeSet(const GeoGuid& guid) const;
    bool HasCubeMap(const GeoGuid& guid) const;

    BaseSystem* AllocateSystem(const RadSystemCore* core, const InputWorkspace* workspace,
                               const PrecomputedVisibilityData* visibility, int flags);
    // `output` receives 12 floats a probe; order must be 4 (L1).
    BaseProbeSet* AllocateProbeSet(const RadProbeSetCore* core, bool interpolate, void* reserved, int order,
                                   float* output);
    BaseCubeMap* AllocateCubeMap(const RadCubeMapCore* core, void* reserved, int flags, const float* transform);
    void ReleaseProbeSet(BaseProbeSet* probeSet);
    void ReleaseCubeMap(BaseCubeMap* cubeMap);

    bool EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    // The manager owns what it accepts.
    bool EnqueueAddSystem(BaseSystem* system);
    bool EnqueueAddProbeSet(BaseProbeSet* probeSet);
    bool EnqueueAddCubeMap(BaseCubeMap* cubeMap);
    bool EnqueueRemoveSystem(const GeoGuid& guid, int mode);
    bool EnqueueRemoveProbeSet(const GeoGuid& guid, int mode);
    bool EnqueueRemoveCubeMap(const GeoGuid& guid, int mode);
    bool EnqueueUpdateLight(const GeoGuid& guid, const InputLight& light, bool enabled, bool reserved0, int reserved1,
                            int reserved2);
    bool EnqueueRemoveLight(const GeoGuid& guid);
    // Six faces of resolution² linear texels, four floats each.
    bool EnqueueUpdateEmissiveEnvironment(const GeoGuid& guid, int32_t resolution, const float* texels);
    bool EnqueueRemoveEmissiveEnvironment(const GeoGuid& guid);
    bool EnqueueSetDoFullSolveNextFrame();
    bool EnqueueSetAllUpdateCounters(int32_t value);
    bool EnqueueSetObjectParameter(const GeoGuid& guid, void (BaseSystem::*setter)(const GeoGuid&),
                                   const GeoGuid& value);
    bool EnqueueSetObjectParameter(const GeoGuid& guid, void (BaseSystem::*setter)(const AlbedoData&),
                                   const AlbedoData& value);
    bool EnqueueSetObjectParameter(const GeoGuid& guid, void (BaseProbeSet::*setter)(const GeoGuid&),
                                   const GeoGuid& value);
    bool EnqueueSetObjectParameter(const GeoGuid& guid, void (BaseCubeMap::*setter)(const GeoGuid&),
                                   const GeoGuid& value);
    // Copies the system's current input lighting into `out`, whose values
    // must hold four floats per input point; false when the system is unknown
    // by the time the command runs (out then keeps 0 points).
    bool EnqueueCopyInputLightingBuffer(const GeoGuid& guid, InputLightingBuffer* out);
    bool IsUpdateWorkerRunning() const;

protected:
    // The system class the manager makes; null when memory is refused.
    virtual BaseSystem* AllocateSystemInternal();

private:
    UpdateManagerState* m_State;
};
}  // namespace Enlighten
