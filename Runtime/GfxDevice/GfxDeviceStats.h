// What the device did in a frame: draws, batches, primitives and vertices,
// batching results, pass set-ups, timings and the screen's memory.
#pragma once

#include <cstdint>

class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() = default;

    struct DrawStats
    {
        int32_t renderTargetChanges = 0;
        // Index uploads and their bytes, then vertex uploads and theirs.
        int32_t counters[4] = {};
        int32_t batches = 0;  // one per DrawBuffers call
        int32_t calls = 0;    // one per drawn range
        int32_t triangles = 0;
        int32_t trianglesCopy = 0;
        int32_t vertices = 0;
        int32_t dynamicBatches = 0;
        int32_t dynamicBatchedObjects = 0;
        int32_t dynamicBatchedTriangles = 0;
        int32_t dynamicBatchedVertices = 0;
        int32_t staticBatches = 0;
        int32_t staticBatchedObjects = 0;
        int32_t staticBatchedTriangles = 0;
        int32_t staticBatchedVertices = 0;
        int32_t setPassCalls = 0;
        int32_t further[2] = {};
        int64_t dynamicBatchingTicks = 0;
    };

    virtual void SetScreenParams(int width, int height, int perSampleBytesA, int onceBytes, int perSampleBytesB,
                                 int samples);
    virtual void AccumulateUsedTextureUsage() {}

    void ResetFrame();
    void ResetClientStats();
    void BeginFrameStats();
    void EndClientFrameStats();
    void EndRenderFrameStats();
    void CopyAllDrawStats(const GfxDeviceStats& from);
    void CopyClientStats(const GfxDeviceStats& from);

    void AddDrawCall(uint32_t primitives, uint32_t vertices)
    {
        m_Draw.calls++;
        m_Draw.triangles += int32_t(primitives);
        m_Draw.trianglesCopy += int32_t(primitives);
        m_Draw.vertices += int32_t(vertices);
    }
    void AddBatch() { m_Draw.batches++; }
    void AddDynamicBatch(uint32_t primitives, uint32_t vertices, uint32_t objects, int64_t ticks);
    void AddStaticBatch(uint32_t primitives, uint32_t vertices, uint32_t objects);
    void AddDynamicBatching(uint32_t primitives, uint32_t vertices, uint32_t objects);
    void AddSetPass() { m_Draw.setPassCalls++; }
    void AddRenderTargetChange() { m_Draw.renderTargetChanges++; }
    void AddUploadIB(uint32_t bytes)
    {
        m_Draw.counters[0]++;
        m_Draw.counters[1] += int32_t(bytes);
    }
    void AddUploadVB(uint32_t bytes)
    {
        m_Draw.counters[2]++;
        m_Draw.counters[3] += int32_t(bytes);
    }

    // Counted in the further block: meshes skinned on the device and their
    // vertices, and grabs of the current target into a render texture.
    void AddSkinnedMesh(uint32_t vertices)
    {
        m_Block[kBlockSkinnedMeshes]++;
        m_Block[kBlockSkinnedVertices] += int32_t(vertices);
    }
    void AddGrab() { m_Block[kBlockGrabs]++; }
    int32_t GetSkinnedMeshes() const { return m_Block[kBlockSkinnedMeshes]; }
    int32_t GetSkinnedVertices() const { return m_Block[kBlockSkinnedVertices]; }
    int32_t GetGrabs() const { return m_Block[kBlockGrabs]; }

    const DrawStats& GetDrawStats() const { return m_Draw; }
    int64_t GetScreenBytes() const { return m_ScreenBytes; }
    int GetScreenSamples() const { return m_ScreenSamples; }
    float GetClientFrameTime() const { return m_ClientFrameTime; }
    float GetRenderFrameTime() const { return m_RenderFrameTime; }
    bool IsInsideFrame() const { return m_InsideFrame; }

    // Seconds since the first call, as the frame timings read it.
    static double GetTimeSinceStartup();
    // Host clock ticks (nanoseconds) for the batching time.
    static int64_t GetTicks();

private:
    enum BlockCounter
    {
        kBlockSkinnedMeshes,
        kBlockSkinnedVertices,
        kBlockGrabs,
    };

    DrawStats m_Draw;
    int32_t m_Client[5] = {};
    int32_t m_ScreenWidth = 64;
    int32_t m_ScreenHeight = 64;
    int32_t m_ScreenOnceBytes = 4;
    int32_t m_ScreenSampleBytesA = 4;
    int32_t m_ScreenSampleBytesB = 4;
    int32_t m_ScreenSamples = 0;
    int64_t m_ScreenBytes = 49152;
    int32_t m_Reserved[2] = {};
    int32_t m_Block[16] = {};
    double m_FrameStart = 0.0;
    float m_ClientFrameTime = 0.0f;
    float m_RenderFrameTime = 0.0f;
    bool m_InsideFrame = false;
};
