// Skinning a frame's visible skinned renderers on the job workers against a
// bare loop, in wall time (the workers do the work while the main thread
// waits for it):
//
// 1. Ten renderers of 1,000 vertices, four bones each and four influences a
//    vertex, through SkinnedMeshRenderer::UpdateAllSkinnedMeshes on four
//    workers, the frame's geometry jobs waited for (target at most 0.6x the
//    anchor on a quiet machine).
// 2. One renderer of 10,000 vertices the same way on one worker (target at
//    most 1.25x).
//
// The anchor: one thread running a bare four-bone linear-blend loop over the
// same 10,000 vertices (position, normal and tangent, 40 bytes each), the
// same influences and the same skinning matrices, in its fastest form (SSE,
// a matrix column a register; mul and add in the kernels' order, no fused
// multiply-add), into a buffer of the same size. It prepares nothing: the
// matrices, the work items and the scheduling are the renderers' share of
// the measured time. The engine runs on its own allocators, as the player
// starts them. Each reports its frames' median and 90th percentile wall time
// too (bench/FrameTimes.h). Figures are in bench/README.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/BoneInfluence.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Mesh/VertexKernels.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/FrameTimes.h"

namespace
{
constexpr int kBones = 4;
constexpr int kTotalVertices = 10000;
constexpr int kVertexFloats = 10;

template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// The classes and one recording device (a counting sink: no call log) for
// the whole program.
RecordingGfxDevice& Device()
{
    static RecordingGfxDevice* device = nullptr;
    if (device != nullptr)
        return *device;
    if (!GetMemoryManager().IsActive())
        MemoryManager::StaticInitialize();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    device = InstallRecordingGfxDevice();
    device->SetCallLogging(false);
    return *device;
}

Transform& MakeTransform(const Vector3f& position, const Quaternionf& rotation)
{
    GameObject* go = Make<GameObject>();
    Transform* transform = Make<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    transform->SetPosition(position);
    transform->SetRotation(rotation);
    go->Activate();
    return *transform;
}

// A strip of `count` vertices with normals and tangents; vertex i is
// weighted 0.4, 0.3, 0.2, 0.1 to bones i, i + 1, i + 2, i + 3 (mod 4).
Mesh& MakeSkinnedMesh(int count)
{
    Mesh* mesh = Make<Mesh>();
    const size_t n = static_cast<size_t>(count);
    std::vector<Vector3f> positions(n), normals(n);
    std::vector<Vector4f> tangents(n);
    std::vector<BoneInfluence> weights(n);
    for (int i = 0; i < count; ++i)
    {
        const float f = float(i);
        positions[size_t(i)] = Vector3f(std::sin(f), 0.01f * f, std::cos(f));
        normals[size_t(i)] = Vector3f(std::sin(f), 0.0f, std::cos(f));
        tangents[size_t(i)] = Vector4f(std::cos(f), 0.0f, -std::sin(f), 1.0f);
        const float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        for (int k = 0; k < 4; ++k)
        {
            weights[size_t(i)].weight[k] = w[k];
            weights[size_t(i)].boneIndex[k] = (i + k) % kBones;
        }
    }
    mesh->SetVertices(positions.data(), uint32_t(count));
    mesh->SetNormals(normals.data(), uint32_t(count));
    mesh->SetTangents(tangents.data(), uint32_t(count));
    std::vector<uint32_t> indices;
    for (int i = 0; i + 2 < count; i += 3)
        indices.insert(indices.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)});
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    mesh->SetBoneWeights(weights.data(), uint32_t(count));
    Matrix4x4f bind[kBones];
    for (int b = 0; b < kBones; ++b)
    {
        bind[b].SetTranslate(Vector3f(0.0f, -0.5f * float(b), 0.0f));
    }
    mesh->SetBindPoses(bind, kBones);
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *mesh;
}

// `renderers` visible skinned renderers of `vertices` vertices each, their
// bones turned and moved, on a device whose geometry jobs run on the job
// system (made with `workers` workers).
struct SkinnedScene
{
    SkinnedScene(int renderers, int vertices, int workers)
    {
        device = &Device();
        CreateJobSystem(workers + 1);
        for (int r = 0; r < renderers; ++r)
        {
            Mesh& mesh = MakeSkinnedMesh(vertices);
            meshes.push_back(&mesh);
            GameObject& go = MakeTransform(Vector3f(float(r), 0, 0), Quaternionf::identity()).GetGameObject();
            SkinnedMeshRenderer* renderer = Make<SkinnedMeshRenderer>();
            go.AddComponentInternal(renderer);
            renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            dynamic_array<PPtr<Transform>> bones;
            for (int b = 0; b < kBones; ++b)
            {
                const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.2f * float(b + r));
                bones.push_back(PPtr<Transform>(&MakeTransform(Vector3f(0, 0.5f * float(b), 0), turn)));
            }
            renderer->SetBones(bones);
            renderer->SetMesh(&mesh);
            renderer->BecameVisible();
            list.push_back(renderer);
        }
    }
    ~SkinnedScene()
    {
        device->EndGeometryJobFrame();
        for (SkinnedMeshRenderer* renderer : list)
            renderer->BecameInvisible();
        DestroyJobSystem();
    }
    void Frame()
    {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        device->EndGeometryJobFrame();
    }
    RecordingGfxDevice* device = nullptr;
    std::vector<Mesh*> meshes;
    std::vector<SkinnedMeshRenderer*> list;
};

// The anchor's inputs: the vertices, influences and skinning matrices of ten
// 1,000-vertex renderers laid end to end (the same arrays as the scene's
// meshes would give, in one block), each renderer's four matrices.
struct AnchorData
{
    AnchorData()
    {
        Device();
        for (int r = 0; r < 10; ++r)
        {
            Mesh& mesh = MakeSkinnedMesh(kTotalVertices / 10);
            const uint8_t* bytes = mesh.GetVertexData().GetDataPtr();
            const size_t stride = mesh.GetVertexData().GetStream(0).stride;
            for (int i = 0; i < kTotalVertices / 10; ++i)
            {
                float v[kVertexFloats];
                std::memcpy(v, bytes + size_t(i) * stride, sizeof(v));
                in.insert(in.end(), v, v + kVertexFloats);
            }
            const BoneInfluence* w = static_cast<const BoneInfluence*>(mesh.GetSkinInfluence(4));
            influences.insert(influences.end(), w, w + kTotalVertices / 10);
            for (int b = 0; b < kBones; ++b)
            {
                Matrix4x4f pose;
                pose.SetTRS(Vector3f(float(r), 0.5f * float(b), 0),
                            AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.2f * float(b + r)), Vector3f::one);
                pose *= mesh.GetBindPoses()[size_t(b)];
                matrices.push_back(pose);
            }
        }
        out.resize(in.size());
    }
    std::vector<float> in, out;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> matrices;
};

#if defined(__SSE2__)
inline __m128 Column(const float* m, int c)
{
    return _mm_loadu_ps(m + 4 * c);
}

// One vertex: the blended matrix, column by column, then position, normal
// and tangent (w copied).
inline void SkinVertex(const Matrix4x4f* bones, const BoneInfluence& b, const float* v, float* o)
{
    const __m128 w0 = _mm_set1_ps(b.weight[0]), w1 = _mm_set1_ps(b.weight[1]);
    const __m128 w2 = _mm_set1_ps(b.weight[2]), w3 = _mm_set1_ps(b.weight[3]);
    const float* m0 = bones[b.boneIndex[0]].m_Data;
    const float* m1 = bones[b.boneIndex[1]].m_Data;
    const float* m2 = bones[b.boneIndex[2]].m_Data;
    const float* m3 = bones[b.boneIndex[3]].m_Data;
    __m128 c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, Column(m0, k)), _mm_mul_ps(w1, Column(m1, k))),
                                     _mm_mul_ps(w2, Column(m2, k))),
                          _mm_mul_ps(w3, Column(m3, k)));
    auto direction = [&](const float* d) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(d[0])), _mm_mul_ps(c[1], _mm_set1_ps(d[1]))),
                          _mm_mul_ps(c[2], _mm_set1_ps(d[2])));
    };
    const __m128 p = _mm_add_ps(direction(v), c[3]);
    const __m128 n = direction(v + 3);
    const __m128 t = direction(v + 6);
    // Twelve bytes each, written in order; the tangent's w after.
    const auto store3 = [](float* at, __m128 x) {
        _mm_storel_pi(reinterpret_cast<__m64*>(at), x);
        _mm_store_ss(at + 2, _mm_movehl_ps(x, x));
    };
    store3(o, p);
    store3(o + 3, n);
    store3(o + 6, t);
    o[9] = v[9];
}
#endif

// The anchor's frame: the bare loop over every vertex.
void SkinAll(AnchorData& d)
{
    for (int i = 0; i < kTotalVertices; ++i)
    {
        const Matrix4x4f* bones = d.matrices.data() + size_t(i / (kTotalVertices / 10)) * kBones;
        const float* v = d.in.data() + size_t(i) * kVertexFloats;
        float* o = d.out.data() + size_t(i) * kVertexFloats;
#if defined(__SSE2__)
        SkinVertex(bones, d.influences[size_t(i)], v, o);
#else
        const BoneInfluence& b = d.influences[size_t(i)];
        float m[16];
        for (int e = 0; e < 16; ++e)
            m[e] = ((b.weight[0] * bones[b.boneIndex[0]].m_Data[e] + b.weight[1] * bones[b.boneIndex[1]].m_Data[e]) +
                    b.weight[2] * bones[b.boneIndex[2]].m_Data[e]) +
                   b.weight[3] * bones[b.boneIndex[3]].m_Data[e];
        for (int r = 0; r < 3; ++r)
        {
            o[r] = ((m[r] * v[0] + m[4 + r] * v[1]) + m[8 + r] * v[2]) + m[12 + r];
            o[3 + r] = (m[r] * v[3] + m[4 + r] * v[4]) + m[8 + r] * v[5];
            o[6 + r] = (m[r] * v[6] + m[4 + r] * v[7]) + m[8 + r] * v[8];
        }
        o[9] = v[9];
#endif
    }
    benchmark::DoNotOptimize(d.out.data());
    benchmark::ClobberMemory();
}

void BM_SkinningAnchor(benchmark::State& s)
{
    AnchorData d;
    bool checked = false;
    FrameTimes times(s);
    for (auto _ : s)
    {
        times.Time([&] { SkinAll(d); });
        if (!checked)
        {
            // The same bits as the engine's four-bone loop over the same data.
            checked = true;
            std::vector<float> engine(d.out.size());
            constexpr int kEach = kTotalVertices / 10;
            for (int r = 0; r < 10; ++r)
            {
                const float* in = d.in.data() + size_t(r) * kEach * kVertexFloats;
                s_SkinVertices4Bones_Tangents_NEON(d.matrices.data() + size_t(r) * kBones, in,
                                                   in + size_t(kEach) * kVertexFloats,
                                                   d.influences.data() + size_t(r) * kEach,
                                                   engine.data() + size_t(r) * kEach * kVertexFloats);
            }
            if (std::memcmp(engine.data(), d.out.data(), engine.size() * sizeof(float)) != 0)
                s.SkipWithError("the anchor's vertices are not the engine's");
        }
    }
    times.Report(s);
    s.SetItemsProcessed(int64_t(s.iterations()) * kTotalVertices);
}

void RunScene(benchmark::State& s, int renderers, int workers)
{
    SkinnedScene scene(renderers, kTotalVertices / renderers, workers);
    scene.Frame();
    if (SkinnedMeshRenderer::GetActiveSkinnedMeshCount() != size_t(renderers))
        s.SkipWithError("not every renderer is in the active list");
    FrameTimes times(s);
    for (auto _ : s)
        times.Time([&] { scene.Frame(); });
    times.Report(s);
    s.SetItemsProcessed(int64_t(s.iterations()) * kTotalVertices);
}

void BM_TenRenderersOnFourWorkers(benchmark::State& s)
{
    RunScene(s, 10, 4);
}

void BM_OneRendererOnOneWorker(benchmark::State& s)
{
    RunScene(s, 1, 1);
}
}  // namespace

BENCHMARK(BM_SkinningAnchor)->UseRealTime();
BENCHMARK(BM_TenRenderersOnFourWorkers)->UseRealTime();
BENCHMARK(BM_OneRendererOnOneWorker)->UseRealTime();
BENCHMARK_MAIN();
