// A canvas rebuild against a plain vertex loop, in the same run:
//
// CanvasRebuild: 500 image elements of an overlay canvas (4 vertices each,
// two materials alternating, every other element overlapping the one before
// it), one element's colour changed per frame, then the canvas's mesh
// rebuild (UI::CreateBatchOutput: depth assignment, sort, batches and the
// mesh's vertices and indices written).
// CanvasUpdateBatch: the same elements as canvas renderers below an overlay
// canvas, one renderer's colour set per frame, then the canvas's
// UpdateBatch: the dirty renderer's instruction synchronised and the same
// mesh rebuild.
// CanvasRebuildAnchor: a loop that transforms, tints and writes the same
// 2000 vertices and 3000 indices into preallocated arrays, the bare work a
// rebuild cannot avoid. Both write the same bytes; the anchor skips the
// sorting and the mesh object, which is the overhead measured.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatch.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIClasses.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int32_t kElements = 500;

struct Scene
{
    std::vector<UI::UIVertex> vertices = std::vector<UI::UIVertex>(kElements * 4);
    std::vector<UI::UIInstruction> instructions = std::vector<UI::UIInstruction>(kElements);

    Scene()
    {
        for (int32_t i = 0; i < kElements; ++i)
        {
            // Pairs overlap: element 2k+1 sits half over element 2k.
            const float x = float(i / 2) * 30.0f + float(i % 2) * 5.0f;
            const float y = float(i % 40) * 12.0f;
            UI::UIVertex* v = &vertices[size_t(i) * 4];
            const Vector3f corners[4] = {{x, y, 0}, {x, y + 10, 0}, {x + 10, y + 10, 0}, {x + 10, y, 0}};
            for (int32_t c = 0; c < 4; ++c)
            {
                v[c].position = corners[c];
                v[c].normal = Vector3f(0, 0, -1);
                v[c].tangent = Vector4f(1, 0, 0, -1);
                v[c].color = ColorRGBA32(255, 255, 255, 255);
                v[c].uv0 = Vector2f(float(c & 1), float(c >> 1));
            }
            UI::UIInstruction& in = instructions[size_t(i)];
            in.material = 1 + i % 2;
            in.sortIndex = i;
            in.vertices = v;
            in.vertexCount = 4;
            in.canvasRect = Rectf(x, y, 10, 10);
            in.transform.SetTranslate(Vector3f(400, 300, 0));
        }
    }
};

void InitializeOnce()
{
    static const bool done = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterMeshClasses();
        RegisterShaderClasses();
        RegisterUIClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Ludra::GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        Ludra::GameObject::InitializeMessageHandlers();
        return true;
    }();
    (void)done;
}

void CanvasRebuild(benchmark::State& state)
{
    InitializeOnce();
    Scene scene;
    UI::BatchOutputs outputs;
    int32_t frame = 0;
    for (auto _ : state)
    {
        UI::UIInstruction& changed = scene.instructions[size_t(frame++ % kElements)];
        changed.color = ColorRGBAf(float(frame % 7) / 7.0f, 1, 1, 1);
        UI::CreateBatchOutput(scene.instructions.data(), kElements, 1.0f, outputs);
        benchmark::DoNotOptimize(outputs[0].mesh);
    }
    UI::DestroyBatchOutput(outputs);
}
BENCHMARK(CanvasRebuild);

void CanvasUpdateBatch(benchmark::State& state)
{
    InitializeOnce();
    Scene scene;
    Ludra::GameObject& root = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
    UI::Canvas& canvas = *root.QueryComponent<UI::Canvas>();
    canvas.SetEnabled(false);
    canvas.SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
    canvas.SetEnabled(true);
    Ludra::Material* materials[2];
    for (Ludra::Material*& material : materials)
    {
        material = static_cast<Ludra::Material*>(
            Object::Produce(ClassID_Material, 0, kMemBaseObject, kCreateAndRegister));
        material->Reset();
    }
    std::vector<UI::CanvasRenderer*> renderers;
    for (int32_t i = 0; i < kElements; ++i)
    {
        Ludra::GameObject& element = CreateGameObject("Image", "RectTransform", "CanvasRenderer", nullptr);
        element.QueryComponentTransform()->SetParent(root.QueryComponentTransform(), Transform::kLocalPositionStays);
        auto* renderer = element.QueryComponent<UI::CanvasRenderer>();
        renderer->SetVertices(&scene.vertices[size_t(i) * 4], 4);
        renderer->SetMaterial(materials[i % 2], nullptr);
        renderers.push_back(renderer);
    }
    canvas.UpdateBatch();
    int32_t frame = 0;
    for (auto _ : state)
    {
        renderers[size_t(frame % kElements)]->SetColor(ColorRGBAf(float(frame % 7) / 7.0f, 1, 1, 1));
        ++frame;
        benchmark::DoNotOptimize(canvas.UpdateBatch());
    }
    DestroyObjectHighLevel(&root);
    for (Ludra::Material* material : materials)
        DestroySingleObject(material);
}
BENCHMARK(CanvasUpdateBatch);

void CanvasRebuildAnchor(benchmark::State& state)
{
    Scene scene;
    std::vector<UI::UIVertex> out(kElements * 4);
    std::vector<uint16_t> indices(kElements * 6);
    int32_t frame = 0;
    for (auto _ : state)
    {
        UI::UIInstruction& changed = scene.instructions[size_t(frame++ % kElements)];
        changed.color = ColorRGBAf(float(frame % 7) / 7.0f, 1, 1, 1);
        int32_t w = 0;
        for (const UI::UIInstruction& in : scene.instructions)
        {
            const ColorRGBAf tint = in.color;
            for (int32_t v = 0; v < in.vertexCount; ++v, ++w)
            {
                const UI::UIVertex& s = in.vertices[v];
                UI::UIVertex& d = out[size_t(w)];
                d.position = in.transform.MultiplyPoint3(s.position);
                d.normal = in.transform.MultiplyVector3(s.normal);
                const Vector3f t = in.transform.MultiplyVector3(Vector3f(s.tangent.x, s.tangent.y, s.tangent.z));
                d.tangent = Vector4f(t.x, t.y, t.z, s.tangent.w);
                d.uv0 = s.uv0;
                d.uv1 = s.uv1;
                d.color = ToColorRGBA32(ToColorRGBAf(s.color) * tint);
            }
        }
        for (int32_t q = 0, i = 0; q < w; q += 4, i += 6)
        {
            indices[size_t(i)] = uint16_t(q);
            indices[size_t(i + 1)] = uint16_t(q + 1);
            indices[size_t(i + 2)] = uint16_t(q + 2);
            indices[size_t(i + 3)] = uint16_t(q + 2);
            indices[size_t(i + 4)] = uint16_t(q + 3);
            indices[size_t(i + 5)] = uint16_t(q);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CanvasRebuildAnchor);
}  // namespace

BENCHMARK_MAIN();
