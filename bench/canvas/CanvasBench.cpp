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
// CanvasDirtyRenderers: every renderer's colour set each frame, then the
// manager's synchronisation of the canvas's dirty renderers (the first step
// of UpdateBatch, before any rebuild); its anchor, CanvasDirtyRenderersAnchor,
// stores each colour and copies it into its element's instruction.
// CanvasRebuildAnchor: a loop that transforms, tints and writes the same
// 2000 vertices and 3000 indices into preallocated arrays, the bare work a
// rebuild cannot avoid. Both write the same bytes; the anchor skips the
// sorting and the mesh object, which is the overhead measured.
//
// CanvasGraphicRebuild: 200 images without sprites (a quad each, on canvas
// renderers below one overlay canvas); each frame 20 of them (the next 20,
// in turn) change colour, then the will-render notice runs the rebuild
// registry (their quads filled into pooled vertex lists and handed to their
// renderers) and the canvas's UpdateBatch.
// CanvasGraphicRebuildAnchor: the same scene and the same 20 renderers a
// frame, their quads written by a plain loop (rectangles known beforehand)
// into a vertex list of each element and handed to the renderers, then the
// same UpdateBatch. Both count the collected heap's bytes a frame once warm
// (gc_bytes_per_frame): the graphics' lists come from pools.
//
// ScrollRectLateUpdateAtRest: 100 scroll rects at rest, each content of 20
// children, one LateUpdate each a frame (a bounds update and comparisons;
// gc_bytes_per_frame counts what it allocates). Its anchor,
// ScrollRectLateUpdateAtRestAnchor, is a plain loop over the same native
// rect transforms: the content's four corners through its matrix into the
// view's space, min and max, widened to the view by the pivot, compared with
// the previous boxes and position, which is the work a frame at rest cannot
// avoid.
//
// CanvasPointerFrame: one touch moving back and forth across an overlay
// canvas of 200 buttons (images 40 x 40 in a 20 x 10 grid, each with an
// event trigger: the enter, exit, down, up, click and drag handlers a
// button has) below an event system with a touch input module; each frame
// the platform reports the finger 7 pixels on, then the event system's
// Update samples it, raycasts the canvas, sends exits and enters as it
// crosses the buttons, and drags the button it pressed. Only the Update is
// timed (the thread's CPU clock). Its anchor, timed in the same frames: a
// plain loop over the same 200 rect transforms asking
// RectTransformUtility::RectangleContainsScreenPoint at the finger and
// sorting the hits by depth, the least a frame can do to find what lies
// under the finger. Counters: canvas_us, anchor_us, ratio, and the collected
// heap's bytes a frame of the Update (gc_bytes_per_frame) once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <ctime>
#include <vector>

#include <gc/gc.h>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/EventTrigger.h"
#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Export/UI/UIBindings.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TouchInput.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatch.h"
#include "Runtime/UI/CanvasManager.h"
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
        RegisterClass_TimeManager();
        RegisterClass_InputManager();
        RegisterAllClasses();
        RegisterKeltoBridgeClasses();
        Object::InitializeAllClasses();
        Ludra::GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        Ludra::GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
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

// The elements as canvas renderers below an overlay canvas, of two
// materials alternating.
struct RendererCanvas
{
    Scene scene;
    Ludra::GameObject* root = nullptr;
    UI::Canvas* canvas = nullptr;
    Ludra::Material* materials[2] = {};
    std::vector<UI::CanvasRenderer*> renderers;

    RendererCanvas()
    {
        root = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        canvas = root->QueryComponent<UI::Canvas>();
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
        canvas->SetEnabled(true);
        for (Ludra::Material*& material : materials)
        {
            material = static_cast<Ludra::Material*>(
                Object::Produce(ClassID_Material, 0, kMemBaseObject, kCreateAndRegister));
            material->Reset();
        }
        for (int32_t i = 0; i < kElements; ++i)
        {
            Ludra::GameObject& element = CreateGameObject("Image", "RectTransform", "CanvasRenderer", nullptr);
            element.QueryComponentTransform()->SetParent(root->QueryComponentTransform(),
                                                         Transform::kLocalPositionStays);
            auto* renderer = element.QueryComponent<UI::CanvasRenderer>();
            renderer->SetVertices(&scene.vertices[size_t(i) * 4], 4);
            renderer->SetMaterial(materials[i % 2], nullptr);
            renderers.push_back(renderer);
        }
        canvas->UpdateBatch();
    }
    ~RendererCanvas()
    {
        DestroyObjectHighLevel(root);
        for (Ludra::Material* material : materials)
            DestroySingleObject(material);
    }
};

void CanvasUpdateBatch(benchmark::State& state)
{
    InitializeOnce();
    RendererCanvas elements;
    int32_t frame = 0;
    for (auto _ : state)
    {
        elements.renderers[size_t(frame % kElements)]->SetColor(ColorRGBAf(float(frame % 7) / 7.0f, 1, 1, 1));
        ++frame;
        benchmark::DoNotOptimize(elements.canvas->UpdateBatch());
    }
}
BENCHMARK(CanvasUpdateBatch);

void CanvasDirtyRenderers(benchmark::State& state)
{
    InitializeOnce();
    RendererCanvas elements;
    UI::CanvasManager& manager = UI::GetCanvasManager();
    int32_t frame = 0;
    for (auto _ : state)
    {
        const ColorRGBAf colour(float(frame++ % 7) / 7.0f, 1, 1, 1);
        for (UI::CanvasRenderer* renderer : elements.renderers)
            renderer->SetColor(colour);
        manager.UpdateDirtyRenderers(*elements.canvas);
        benchmark::DoNotOptimize(elements.canvas->GetCanvasData());
    }
}
BENCHMARK(CanvasDirtyRenderers);

void CanvasDirtyRenderersAnchor(benchmark::State& state)
{
    Scene scene;
    std::vector<ColorRGBAf> colours(kElements);
    int32_t frame = 0;
    for (auto _ : state)
    {
        const ColorRGBAf colour(float(frame++ % 7) / 7.0f, 1, 1, 1);
        for (ColorRGBAf& stored : colours)
            stored = colour;
        for (int32_t i = 0; i < kElements; ++i)
            scene.instructions[size_t(i)].color = colours[size_t(i)];
        benchmark::DoNotOptimize(scene.instructions.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CanvasDirtyRenderersAnchor);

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
// The script runtime with the canvas library's classes, over the engine's.
void StartScriptsOnce()
{
    static const bool done = [] {
        InitializeOnce();
        SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
        InstallRecordingGfxDevice();
        auto* delayed = static_cast<DelayedCallManager*>(
            Object::Produce(ClassID_DelayedCallManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayed);
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        RegisterObjectInternalCalls();
        RegisterUIInternalCalls();
        RegisterGraphicsInternalCalls();
        DeclareLudraEngineAssembly();
        DeclareCanvasUIAssembly();
        MakeKeltoManager({"LudraEngine.dll", LudraEngine::UI::kKeltoAssembly});
        InitializeKeltoBridge();
        return true;
    }();
    (void)done;
}

// A behaviour of the script class on the object, awake and enabled.
template <class T>
T* AddScriptBehaviour(Ludra::GameObject& go)
{
    static KeltoScript* script = [] {
        auto* made = static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        made->InitializeAndRegisterScript(Kelto::ClassOf<T>());
        made->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return made;
    }();
    auto* behaviour =
        static_cast<KeltoBehaviour*>(Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->SetEnabled(true);
    go.AddComponentInternal(behaviour);
    behaviour->SetScript(script);
    behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
    return static_cast<T*>(behaviour->GetInstance());
}

constexpr int32_t kGraphics = 200;
constexpr int32_t kChangedPerFrame = 20;

// 200 images of 10 x 10 in a 20-wide grid below an overlay canvas.
struct GraphicScene
{
    Ludra::GameObject* root = nullptr;
    UI::Canvas* canvas = nullptr;
    Kelto::TracedVector<LudraEngine::UI::Image*> graphics;
    std::vector<Rectf> rects;

    GraphicScene()
    {
        StartScriptsOnce();
        root = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        canvas = root->QueryComponent<UI::Canvas>();
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
        canvas->SetEnabled(true);
        for (int32_t i = 0; i < kGraphics; ++i)
        {
            Ludra::GameObject& element = CreateGameObject("Image", "RectTransform", "CanvasRenderer", nullptr);
            auto* rect = static_cast<UI::RectTransform*>(element.QueryComponentTransform());
            rect->SetParent(root->QueryComponentTransform(), Transform::kLocalPositionStays);
            rect->SetSizeDelta(Vector2f(10, 10));
            rect->SetAnchoredPosition(Vector2f(float(i % 20) * 12.0f, float(i / 20) * 12.0f));
            graphics.push_back(AddScriptBehaviour<LudraEngine::UI::Image>(element));
            rects.push_back(Rectf(-5, -5, 10, 10));
        }
        // Everything built once, as a loaded screen is.
        LudraEngine::Canvas::SendWillRenderCanvases();
        canvas->UpdateBatch();
    }
    ~GraphicScene() { DestroyObjectHighLevel(root); }

    // The colour the frame's elements change to: each change differs from
    // the element's last one (each element comes round every ten frames).
    static LudraEngine::Color ColorOf(int32_t frame)
    {
        return (frame / (kGraphics / kChangedPerFrame)) % 2 == 0 ? LudraEngine::Color(1, 0.5f, 0.25f, 1)
                                                                   : LudraEngine::Color(0.25f, 0.5f, 1, 1);
    }
    static int32_t Changed(int32_t frame, int32_t k) { return (frame * kChangedPerFrame + k) % kGraphics; }
};

void CountCollectedBytes(benchmark::State& state, size_t bytes)
{
    state.counters["gc_bytes_per_frame"] = double(bytes) / double(state.iterations());
}

void CanvasGraphicRebuild(benchmark::State& state)
{
    GraphicScene scene;
    int32_t frame = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        const LudraEngine::Color color = GraphicScene::ColorOf(frame);
        for (int32_t k = 0; k < kChangedPerFrame; ++k)
            scene.graphics[size_t(GraphicScene::Changed(frame, k))]->set_color(color);
        LudraEngine::Canvas::SendWillRenderCanvases();
        benchmark::DoNotOptimize(scene.canvas->UpdateBatch());
        bytes += GC_get_total_bytes() - before;
        ++frame;
    }
    CountCollectedBytes(state, bytes);
}
BENCHMARK(CanvasGraphicRebuild);

void CanvasGraphicRebuildAnchor(benchmark::State& state)
{
    GraphicScene scene;
    using VertexList = System::Collections::Generic::List<LudraEngine::UIVertex>;
    Kelto::TracedVector<VertexList*> lists;
    Kelto::TracedVector<LudraEngine::CanvasRenderer*> renderers;
    for (LudraEngine::UI::Image* graphic : scene.graphics)
    {
        lists.push_back(Kelto::New<VertexList>(4));
        renderers.push_back(graphic->get_canvasRenderer());
    }
    int32_t frame = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
        vertex.color = LudraEngine::Color32::op_Implicit(GraphicScene::ColorOf(frame));
        for (int32_t k = 0; k < kChangedPerFrame; ++k)
        {
            const size_t i = size_t(GraphicScene::Changed(frame, k));
            const Rectf& r = scene.rects[i];
            VertexList* list = lists[i];
            list->Clear();
            const float corners[4][4] = {{r.x, r.y, 0, 0}, {r.x, r.GetYMax(), 0, 1}, {r.GetXMax(), r.GetYMax(), 1, 1},
                                         {r.GetXMax(), r.y, 1, 0}};
            for (const float* c : corners)
            {
                vertex.position = LudraEngine::Vector3(c[0], c[1], 0);
                vertex.uv0 = LudraEngine::Vector2(c[2], c[3]);
                list->Add(vertex);
            }
            renderers[i]->SetVertices(list);
        }
        benchmark::DoNotOptimize(scene.canvas->UpdateBatch());
        bytes += GC_get_total_bytes() - before;
        ++frame;
    }
    CountCollectedBytes(state, bytes);
}
BENCHMARK(CanvasGraphicRebuildAnchor);

constexpr int32_t kScrollRects = 100;
constexpr int32_t kChildrenPerContent = 20;

// Two clock readings 1/60 s apart, so every LateUpdate sees a frame's time.
double BenchClock()
{
    static double now = 0;
    now += 1.0 / 60.0;
    return now;
}

// 100 scroll views of 200 x 200 in a 10-wide grid under one root, each
// with a 200 x 600 content of 20 rows (a list at rest at its top): laid
// out and reported once, as a loaded screen is.
struct ScrollScene
{
    Ludra::GameObject* root = nullptr;
    Kelto::TracedVector<LudraEngine::UI::ScrollRect*> scrolls;
    std::vector<UI::RectTransform*> views;
    std::vector<UI::RectTransform*> contents;

    ScrollScene()
    {
        StartScriptsOnce();
        StartClockOnce();
        root = &CreateGameObject("Root", "RectTransform", nullptr);
        for (int32_t i = 0; i < kScrollRects; ++i)
        {
            UI::RectTransform* view = Rect("View", root->QueryComponentTransform(), Vector2f(200, 200));
            view->SetAnchoredPosition(Vector2f(float(i % 10) * 210.0f, float(i / 10) * 210.0f));
            UI::RectTransform* content = Rect("Content", view, Vector2f(200, 600));
            content->SetPivot(Vector2f(0.5f, 1));
            content->SetAnchoredPosition(Vector2f(0, 100));
            for (int32_t k = 0; k < kChildrenPerContent; ++k)
                Rect("Row", content, Vector2f(200, 30))->SetAnchoredPosition(Vector2f(0, 285.0f - 30.0f * float(k)));
            auto* scroll = AddScriptBehaviour<LudraEngine::UI::ScrollRect>(view->GetGameObject());
            scroll->set_content(static_cast<LudraEngine::RectTransform*>(Scripting::ScriptingWrapperFor(content)));
            scrolls.push_back(scroll);
            views.push_back(view);
            contents.push_back(content);
        }
        LudraEngine::Canvas::SendWillRenderCanvases();
        for (LudraEngine::UI::ScrollRect* scroll : scrolls)
            scroll->LateUpdate();
    }
    ~ScrollScene() { DestroyObjectHighLevel(root); }

    static UI::RectTransform* Rect(const char* name, Transform* parent, Vector2f size)
    {
        Ludra::GameObject& go = CreateGameObject(name, "RectTransform", nullptr);
        auto* rect = static_cast<UI::RectTransform*>(go.QueryComponentTransform());
        rect->SetParent(parent, Transform::kLocalPositionStays);
        rect->SetSizeDelta(size);
        return rect;
    }
    static void StartClockOnce()
    {
        static const bool done = [] {
            SetTimeSinceStartupSource(&BenchClock);
            auto* time = static_cast<TimeManager*>(Object::Produce(ClassID_TimeManager, 0, kMemBaseObject, kCreateAndRegister));
            time->ResetTime(true);
            SetManagerPtrInContext(ManagerContext::kTimeManager, time);
            time->Update();
            time->Update();
            return true;
        }();
        (void)done;
    }
};

void ScrollRectLateUpdateAtRest(benchmark::State& state)
{
    ScrollScene scene;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        for (LudraEngine::UI::ScrollRect* scroll : scene.scrolls)
            scroll->LateUpdate();
        bytes += GC_get_total_bytes() - before;
    }
    CountCollectedBytes(state, bytes);
}
BENCHMARK(ScrollRectLateUpdateAtRest);

// A box as centre and extents, compared as the engine compares vectors.
struct Box
{
    Vector3f center, extents;
    bool operator!=(const Box& o) const
    {
        return SqrMagnitude(center - o.center) >= 9.9999994e-11f || SqrMagnitude(extents - o.extents) >= 9.9999994e-11f;
    }
};

void ScrollRectLateUpdateAtRestAnchor(benchmark::State& state)
{
    ScrollScene scene;
    std::vector<Box> previousViews(kScrollRects), previousContents(kScrollRects);
    std::vector<Vector2f> previousPositions(kScrollRects);
    int64_t changed = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < size_t(kScrollRects); ++i)
        {
            UI::RectTransform* view = scene.views[i];
            UI::RectTransform* content = scene.contents[i];
            const Rectf v = view->GetRect();
            const Vector3f viewSize(v.width, v.height, 0);
            const Box viewBox{Vector3f(v.x + v.width * 0.5f, v.y + v.height * 0.5f, 0), viewSize * 0.5f};
            const Matrix4x4f toView = view->GetWorldToLocalMatrix();
            const Matrix4x4f toWorld = content->GetLocalToWorldMatrix();
            const Rectf r = content->GetRect();
            const Vector3f local[4] = {Vector3f(r.x, r.y, 0), Vector3f(r.x, r.y + r.height, 0),
                                       Vector3f(r.x + r.width, r.y + r.height, 0), Vector3f(r.x + r.width, r.y, 0)};
            Vector3f low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
            for (const Vector3f& corner : local)
            {
                const Vector3f p = toView.MultiplyPoint3(toWorld.MultiplyPoint3(corner));
                low = min(low, p);
                high = max(high, p);
            }
            // Widened to the view, placed by the pivot.
            Vector3f size = high - low;
            Vector3f center = (high + low) * 0.5f;
            const Vector2f pivot = content->GetPivot();
            for (int axis = 0; axis < 2; ++axis)
            {
                const float excess = viewSize[axis] - size[axis];
                if (excess > 0)
                {
                    center[axis] -= excess * (pivot[axis] - 0.5f);
                    size[axis] = viewSize[axis];
                }
            }
            const Box contentBox{center, size * 0.5f};
            const Vector2f position = content->GetAnchoredPosition();
            if (viewBox != previousViews[i] || contentBox != previousContents[i] ||
                SqrMagnitude(position - previousPositions[i]) >= 9.9999994e-11f)
            {
                ++changed;
                previousViews[i] = viewBox;
                previousContents[i] = contentBox;
                previousPositions[i] = position;
            }
        }
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(ScrollRectLateUpdateAtRestAnchor);

constexpr int32_t kButtons = 200;
constexpr float kScreenWidth = 960;
constexpr float kScreenHeight = 640;
constexpr float kFingerStep = 7;

// The engine's input and screen as the player has them, and the platform's
// one finger.
struct PointerWorld
{
    InputManager* input = nullptr;
    Ludra::GameObject* canvasObject = nullptr;
    Ludra::GameObject* systemObject = nullptr;
    LudraEngine::EventSystems::EventSystem* system = nullptr;
    LudraEngine::EventSystems::TouchInputModule* module = nullptr;
    Kelto::TracedVector<LudraEngine::RectTransform*> rects;
    std::vector<int32_t> depths;
    float fingerX = 4;
    float direction = 1;
    double timestamp = 0;

    PointerWorld()
    {
        StartScriptsOnce();
        // The benchmarks' one clock.
        ScrollScene::StartClockOnce();
        input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
        InitScreenManager();
        g_ViewInfo.screenWidth = uint32_t(kScreenWidth);
        g_ViewInfo.screenHeight = uint32_t(kScreenHeight);
        InputInit();

        canvasObject = &CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        auto* canvas = canvasObject->QueryComponent<UI::Canvas>();
        canvas->SetEnabled(false);
        canvas->SetRenderMode(UI::kRenderModeScreenSpaceOverlay);
        canvas->SetEnabled(true);
        AddScriptBehaviour<LudraEngine::UI::GraphicRaycaster>(*canvasObject);
        for (int32_t i = 0; i < kButtons; ++i)
        {
            Ludra::GameObject& button = CreateGameObject("Button", "RectTransform", "CanvasRenderer", nullptr);
            auto* rect = static_cast<UI::RectTransform*>(button.QueryComponentTransform());
            rect->SetParent(canvasObject->QueryComponentTransform(), Transform::kLocalPositionStays);
            rect->SetAnchorMin(Vector2f(0, 0));
            rect->SetAnchorMax(Vector2f(0, 0));
            rect->SetPivot(Vector2f(0, 0));
            rect->SetSizeDelta(Vector2f(40, 40));
            rect->SetAnchoredPosition(Vector2f(float(i % 20) * 48.0f + 4, float(i / 20) * 48.0f + 4));
            AddScriptBehaviour<LudraEngine::UI::Image>(button);
            AddScriptBehaviour<LudraEngine::EventSystems::EventTrigger>(button);
            rects.push_back(Kelto::Cast<LudraEngine::RectTransform>(Scripting::ScriptingWrapperFor(rect)));
        }
        // Drawn once, so every button has its depth.
        LudraEngine::Canvas::SendWillRenderCanvases();
        canvas->UpdateBatch();
        for (int32_t i = 0; i < kButtons; ++i)
            depths.push_back(rects[size_t(i)]->GetComponent<LudraEngine::UI::Graphic>()->get_depth());

        systemObject = &CreateGameObject("EventSystem", "Transform", nullptr);
        system = AddScriptBehaviour<LudraEngine::EventSystems::EventSystem>(*systemObject);
        module = AddScriptBehaviour<LudraEngine::EventSystems::TouchInputModule>(*systemObject);
        Report(kTouchBegan);
    }
    ~PointerWorld()
    {
        Report(kTouchEnded);
        system->Update();
        DestroyObjectHighLevel(systemObject);
        DestroyObjectHighLevel(canvasObject);
        InputShutdown();
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(input);
    }
    // The platform's report of the finger, then the frame's input step:
    // what the player loop does before the behaviours update.
    void Report(int phase)
    {
        const float previous = fingerX;
        if (phase == kTouchMoved)
        {
            if (fingerX + kFingerStep * direction < 0 || fingerX + kFingerStep * direction > kScreenWidth)
                direction = -direction;
            fingerX += kFingerStep * direction;
        }
        PlatformTouch touch;
        touch.identity = 1;
        touch.phase = phase;
        touch.tapCount = 1;
        touch.timestamp = timestamp += 1.0 / 60;
        // Points from the top left of a view the size of the screen; the
        // finger runs along the middle of the fifth row.
        touch.location = touch.engineLocation = Vector2f(fingerX, kScreenHeight - 200);
        touch.previousLocation = touch.enginePreviousLocation = Vector2f(previous, kScreenHeight - 200);
        touch.viewSize = touch.engineViewSize = Vector2f(kScreenWidth, kScreenHeight);
        const uint64_t live = 1;
        input->InputEndFrame();
        iphone::OnProcessTouchEvents(&touch, 1, &live, phase == kTouchEnded ? 0 : 1);
        InputProcess();
    }
    LudraEngine::Vector2 Finger() const { return LudraEngine::Vector2(fingerX, 200); }
};

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void CanvasPointerFrame(benchmark::State& state)
{
    PointerWorld world;
    // The first frame chooses the touch module; the press follows.
    for (int32_t warm = 0; warm < 300; ++warm)
    {
        world.system->Update();
        world.Report(kTouchMoved);
    }
    struct Hit
    {
        int32_t depth;
        int32_t index;
    };
    std::vector<Hit> hits;
    hits.reserve(kButtons);
    double canvas = 0;
    double anchor = 0;
    size_t bytes = 0;
    int64_t frames = 0;
    int32_t topmost = 0;
    // What the frames did, as a check that they did it: buttons entered,
    // and the press's drag still running at the end.
    int64_t enters = 0;
    LudraEngine::GameObject* entered = nullptr;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        double start = CpuSeconds();
        world.system->Update();
        canvas += CpuSeconds() - start;
        bytes += GC_get_total_bytes() - before;

        start = CpuSeconds();
        hits.clear();
        const LudraEngine::Vector2 finger = world.Finger();
        for (int32_t i = 0; i < kButtons; ++i)
        {
            if (LudraEngine::RectTransformUtility::RectangleContainsScreenPoint(world.rects[size_t(i)], finger, nullptr))
                hits.push_back(Hit{world.depths[size_t(i)], i});
        }
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
        topmost += hits.empty() ? -1 : hits.front().index;
        anchor += CpuSeconds() - start;
        benchmark::DoNotOptimize(topmost);

        LudraEngine::EventSystems::PointerEventData* record = world.module->GetLastPointerEventData(0);
        if (record != nullptr && record->get_pointerEnter() != entered)
        {
            entered = record->get_pointerEnter();
            enters += entered != nullptr ? 1 : 0;
        }
        world.Report(kTouchMoved);
        ++frames;
    }
    state.counters["canvas_us"] = canvas / double(frames) * 1e6;
    state.counters["anchor_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = canvas / anchor;
    state.counters["gc_bytes_per_frame"] = double(bytes) / double(frames);
    state.counters["enters_per_100_frames"] = double(enters) * 100.0 / double(frames);
    LudraEngine::EventSystems::PointerEventData* finger = world.module->GetLastPointerEventData(0);
    state.counters["dragging"] = finger != nullptr && finger->get_dragging() ? 1 : 0;
}
BENCHMARK(CanvasPointerFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
