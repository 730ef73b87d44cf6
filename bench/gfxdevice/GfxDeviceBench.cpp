// Dynamic batching of 1,000 small meshes (24 vertices: position, normal, uv)
// on the recording device, in vertices per second, against the anchor: a
// bare loop that transforms the same positions by the same matrices into an
// output buffer the compiler must keep.
//
// Measured on the shared build machine (-O2, 3 repetitions, medians): about
// 54 million vertices/s batched against 440 million/s for the anchor, a ratio
// of about 8. The batch also writes normals and texture coordinates, offsets
// and checks every index, and the recording device copies the indices of each
// draw into its log; the anchor moves positions only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
constexpr int kMeshes = 1000;
constexpr uint32_t kVertices = 24;
constexpr uint32_t kStride = 32;  // position, normal, uv

struct BenchMesh
{
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    VertexBufferData data;

    BenchMesh()
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
        data.streams[0].stride = kStride;
        bytes.resize(kVertices * kStride);
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            const float p[8] = {float(v % 2), float(v / 2 % 2), float(v / 4), 0, 1, 0, 0.5f, 0.25f};
            std::memcpy(&bytes[v * kStride], p, sizeof(p));
        }
        data.buffer = bytes.data();
        data.bufferSize = uint32_t(bytes.size());
        data.vertexCount = kVertices;
        for (uint32_t q = 0; q < 6; ++q)
            for (uint16_t i : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(q * 4 + i));
    }
};

class BenchSource final : public BatchInstanceSource
{
public:
    explicit BenchSource(const BenchMesh& mesh) : m_Mesh(mesh) {}
    bool GetMeshBuffers(const BatchInstanceData&, ShaderChannelMask, BatchMeshBuffers& out) override
    {
        out = BatchMeshBuffers();
        out.mesh = &m_Mesh;
        out.vertexData = &m_Mesh.data;
        out.availableChannels = m_Mesh.data.GetAvailableChannels();
        out.vertexCount = kVertices;
        out.indices = m_Mesh.indices.data();
        out.indexCount = uint32_t(m_Mesh.indices.size());
        return true;
    }
    bool GetSubMeshDrawRange(const BatchInstanceData&, const BatchMeshBuffers&, bool, DrawBuffersRange&) override
    {
        return false;
    }
    void DrawMeshBuffersRaw(GfxDevice&, const BatchMeshBuffers&, const BatchInstanceData&, const ChannelAssigns&) override
    {
    }

private:
    const BenchMesh& m_Mesh;
};

std::vector<BatchInstanceData> Instances()
{
    std::vector<BatchInstanceData> instances(kMeshes);
    for (int i = 0; i < kMeshes; ++i)
        instances[size_t(i)].xform.SetTranslate(Vector3f(float(i), float(i % 7), 0.0f));
    return instances;
}

void BM_DynamicBatchingRecordingDevice(benchmark::State& state)
{
    RecordingGfxDevice device;
    device.SetCallLogging(false);
    BenchMesh mesh;
    BenchSource source(mesh);
    std::vector<BatchInstanceData> instances = Instances();
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    for (auto _ : state)
    {
        device.ClearLog();
        RenderMultipleMeshes(device, {instances.data(), uint32_t(instances.size()), true}, channels, source);
        benchmark::DoNotOptimize(device.GetDraws().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMeshes * kVertices);
}
BENCHMARK(BM_DynamicBatchingRecordingDevice);

// The anchor.
void BM_BareTransformLoop(benchmark::State& state)
{
    BenchMesh mesh;
    std::vector<BatchInstanceData> instances = Instances();
    std::vector<float> out(size_t(kMeshes) * kVertices * 3);
    for (auto _ : state)
    {
        float* o = out.data();
        for (const BatchInstanceData& instance : instances)
            for (uint32_t v = 0; v < kVertices; ++v)
            {
                Vector3f p;
                std::memcpy(&p, &mesh.bytes[v * kStride], 12);
                const Vector3f r = instance.xform.MultiplyPoint3(p);
                o[0] = r.x;
                o[1] = r.y;
                o[2] = r.z;
                o += 3;
            }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMeshes * kVertices);
}
BENCHMARK(BM_BareTransformLoop);
}  // namespace

BENCHMARK_MAIN();
