// Two ratios of the mesh code, each against an anchor in the same run:
//
// 1. Reading a 65,000-vertex mesh (position, normal, uv, colour; 65,000
//    triangles' worth of indices) stored at compression setting 1, in MB/s of
//    the raw geometry it yields, against reading the same mesh stored raw
//    (the anchor: the streamed reader's block copies of the index and vertex
//    bytes, plus the same checks every loaded mesh gets).
// 2. The XYZN strided transform (position and normal of a 24-byte vertex)
//    against TransformPoints3x4 over the same positions (the anchor: the math
//    library's point transform, which moves positions only).
//
// Measured on the shared build machine (-O2, taskset -c 4-7, 3 repetitions,
// medians, CPU time): reading raw 7.7 GB/s of geometry, decompressing at
// setting 1 0.38 GB/s, a ratio of about 20 (the bit-packed vectors are decoded
// value by value, normals rebuilt with a square root each); the XYZN transform
// 198 million vertices/s against 381 million for TransformPoints3x4, a ratio
// of about 0.52 (it also turns and writes the normal, twice the arithmetic
// and the output of the anchor).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Mesh/VertexKernels.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr uint32_t kVertices = 65000;

Mesh* MakeMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3f> p(kVertices), n(kVertices);
    std::vector<Vector2f> uv(kVertices);
    std::vector<ColorRGBA32> c(kVertices);
    for (uint32_t i = 0; i < kVertices; ++i)
    {
        p[i] = Vector3f(unit(random) * 10.0f, unit(random) * 10.0f, unit(random) * 10.0f);
        n[i] = Vector3f(0.0f, 0.6f, 0.8f);
        uv[i] = Vector2f(unit(random), unit(random));
        c[i] = ColorRGBA32(uint8_t(i), uint8_t(i >> 8), 7, 255);
    }
    mesh->SetVertices(p.data(), kVertices);
    mesh->SetNormals(n.data(), kVertices);
    mesh->SetUv(0, uv.data(), kVertices);
    mesh->SetColors(c.data(), kVertices);
    std::vector<uint16_t> indices(kVertices * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(random() % kVertices);
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    return mesh;
}

dynamic_array<uint8_t> Write(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    mesh.Transfer(write);
    writer.CompleteWriting();
    return bytes;
}

void ReadMesh(benchmark::State& state, int compression)
{
    Mesh* source = MakeMesh();
    source->SetMeshCompression(uint8_t(compression));
    const dynamic_array<uint8_t> bytes = Write(*source);
    const double geometry = double(source->GetVertexData().GetDataSize() + source->GetIndexBuffer().size());
    Mesh* target = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    for (auto _ : state)
    {
        MemoryCacheReader cacher(const_cast<dynamic_array<uint8_t>&>(bytes));
        StreamedBinaryRead<false> read;
        CachedReader& reader = read.Init(0);
        reader.InitRead(cacher, 0, bytes.size());
        target->Transfer(read);
        reader.End();
        benchmark::DoNotOptimize(target->GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(int64_t(double(state.iterations()) * geometry));
    state.counters["stored_bytes"] = double(bytes.size());
    DestroySingleObject(target);
    DestroySingleObject(source);
}

void BM_ReadRawMesh(benchmark::State& state)
{
    ReadMesh(state, 0);
}

void BM_DecompressMeshSetting1(benchmark::State& state)
{
    ReadMesh(state, 1);
}

struct Vertices
{
    std::vector<float> data;  // position, normal: 24 bytes a vertex
    std::vector<float> out;
    Matrix4x4f matrix;
    Vertices() : data(size_t(kVertices) * 6), out(size_t(kVertices) * 6 + 4)
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (float& f : data)
            f = unit(random);
        for (float& f : matrix.m_Data)
            f = unit(random);
    }
};

void BM_TransformXYZN(benchmark::State& state)
{
    Vertices v;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(v.data.data());
    // Through the table, as the dispatcher calls it, so the call stays indirect.
    StridedTransformKernel kernel = kTransformVerticesStridedXYZN[0];
    benchmark::DoNotOptimize(kernel);
    for (auto _ : state)
    {
        kernel(begin, begin + size_t(kVertices) * 24, nullptr, v.matrix.m_Data, v.out.data(), 24);
        benchmark::DoNotOptimize(v.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}

void BM_TransformPoints3x4(benchmark::State& state)
{
    Vertices v;
    for (auto _ : state)
    {
        TransformPoints3x4(v.matrix, reinterpret_cast<const Vector3f*>(v.data.data()), 24,
                           reinterpret_cast<Vector3f*>(v.out.data()), 12, int(kVertices));
        benchmark::DoNotOptimize(v.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}
}  // namespace

BENCHMARK(BM_ReadRawMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompressMeshSetting1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformXYZN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformPoints3x4)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
