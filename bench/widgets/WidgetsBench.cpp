// The toolkit's steady frame: 2,000 quads in 4 panels, 10 materials
// interleaved in scene order (each widget's depth is its material, so each
// panel batches into 10 draw calls, 40 in all), 5 % of the widgets moved
// each frame;
// the panels' frame update (transforms, visibility, geometry, refilling the
// dirty draw calls and uploading their meshes, queues and placing).
//
// Anchor: the same meshes refilled by a plain loop, in the same running
// engine and frame: for each moved widget its four panel-space vertices are
// computed through the same matrices, and for each draw call that holds a
// moved widget every one of its widgets' vertices, texture coordinates and
// colours are written straight into one array of each per draw call (reused,
// so it allocates nothing either) and handed to the draw call's own mesh
// through the same three uploads and the same index array. It keeps what
// cannot be deleted (the arithmetic and the uploads) and leaves out the
// toolkit's bookkeeping (flags, visibility, per-widget buffers, render
// queues), which is what the ratio measures. Both run on the main thread; CPU
// time of that thread, the two interleaved in one benchmark so that the
// machine's load falls on both alike. The toolkit side also reports the
// bytes the collector handed out per frame once the pool is warm.
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Physics.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UITexture.h"

using namespace vask::widgets;
using LudraEngine::Vector3;

namespace benchwidgets
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class BenchQuad : public UIWidget
{
    KELTO_SCRIPT_CLASS(UIWidget)
public:
    KELTO_MEMBER(LudraEngine::Material*, mat);
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mat; }
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)) override
    {
        const LudraEngine::Vector4 d = get_drawingDimensions();
        verts->Add(Vector3(d.x, d.y, 0));
        verts->Add(Vector3(d.x, d.w, 0));
        verts->Add(Vector3(d.z, d.w, 0));
        verts->Add(Vector3(d.z, d.y, 0));
        uvs->Add({0, 0});
        uvs->Add({0, 1});
        uvs->Add({1, 1});
        uvs->Add({1, 0});
        for (int i = 0; i < 4; ++i)
            cols->Add(LudraEngine::Color32(255, 255, 255, 255));
    }
};
}  // namespace benchwidgets
KELTO_DEFINE_NAMED(benchwidgets::BenchQuad, "Tests", "BenchQuad")

namespace
{
using benchwidgets::BenchQuad;
constexpr int kWidgets = 2000;
constexpr int kPanels = 4;
constexpr int kMaterials = 10;
constexpr int kMoved = kWidgets / 20;

std::string Scene()
{
    std::string text =
        "bundle ui\n"
        "object 2 GameObject\nset name Root\nset active 1\nref component 3\nref component 4\n"
        "object 3 Transform\nbehaviour 4 Vask.dll vask.widgets UIRoot\n"
        "object 5 GameObject\nset name Camera\nset active 1\nref component 6\nref component 7\n"
        "object 6 Transform\nref parent 3\n"
        "object 7 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\n"
        "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n";
    for (int m = 0; m < kMaterials; ++m)
        text += "object " + std::to_string(90 + m) + " Material\nset name m" + std::to_string(m) + "\nref shader 89\n";
    for (int p = 0; p < kPanels; ++p)
    {
        const int id = 200 + p * 10;
        text += "object " + std::to_string(id) + " GameObject\nset name P" + std::to_string(p) +
                "\nset active 1\nref component " + std::to_string(id + 1) + "\nref component " + std::to_string(id + 2) +
                "\nobject " + std::to_string(id + 1) + " Transform\nref parent 3\nbehaviour " + std::to_string(id + 2) +
                " Vask.dll vask.widgets UIPanel\nfield mDepth int " + std::to_string(p) + "\n";
    }
    char line[600];
    for (int i = 0; i < kWidgets; ++i)
    {
        const int id = 1000 + i * 3;
        const int panel = 201 + (i % kPanels) * 10;
        const int material = (i / kPanels) % kMaterials;
        std::snprintf(line, sizeof line,
                      "object %d GameObject\nset name W%d\nset active 1\nref component %d\nref component %d\n"
                      "object %d Transform\nref parent %d\nset position %d %d 0\n"
                      "behaviour %d Vask.dll Tests BenchQuad\nfield mWidth int 12\nfield mHeight int 12\n"
                      "field mDepth int %d\nfield mat ref %d Material\n",
                      id, i, id + 1, id + 2, id + 1, panel, -230 + (i % 40) * 12, -150 + (i / 40) * 6, id + 2,
                      material, 90 + material);
        text += line;
    }
    return text + "asset Assets/UI/Screen.prefab 2\n";
}

struct World
{
    ScreenHarness* harness = nullptr;
    Kelto::TracedVector<BenchQuad*> widgets;
};

World* StartOnce()
{
    static World* world = [] {
        ScreenHarnessOptions options;
        options.jobWorkers = 0;
        options.classes = [] {
            Kelto::ClassOf<UIRoot>();
            Kelto::ClassOf<UIPanel>();
            Kelto::ClassOf<UIDrawCall>();
            Kelto::ClassOf<BenchQuad>();
            Kelto::ClassOf<UITexture>();
            Kelto::ClassOf<UICamera>();
        };
        ScreenHarness& started = ScreenHarness::Prepare(options);
        started.Build(Scene().c_str());
        started.Launch();
        started.Instantiate("ui", "Assets/UI/Screen.prefab");
        started.SetLogging(false);
        started.RunFrames(5);
        auto* w = new World;
        w->harness = &started;
        for (int i = 0; i < kWidgets; ++i)
        {
            LudraEngine::GameObject* go = LudraEngine::GameObject::Find(Kelto::Str("W" + std::to_string(i)));
            w->widgets.push_back(go != nullptr ? go->GetComponent<BenchQuad>() : nullptr);
        }
        return started.Failures() == 0 ? w : nullptr;
    }();
    return world;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The anchor's own state: per widget its panel-space vertices, per draw call
// its arrays.
struct Plain
{
    std::vector<Vector3> corners;  // 4 per widget
    std::vector<int> batchOf;      // the draw call index of each widget
    Kelto::TracedVector<UIDrawCall*> batches;
    std::vector<std::vector<int>> members;
    Kelto::TracedVector<Kelto::Array<Vector3>*> verts;
    Kelto::TracedVector<Kelto::Array<LudraEngine::Vector2>*> uvs;
    Kelto::TracedVector<Kelto::Array<LudraEngine::Color32>*> cols;
};

void SetUpPlain(World& world, Plain& plain)
{
    plain.corners.resize(kWidgets * 4);
    plain.batchOf.assign(kWidgets, -1);
    for (int i = 0; i < kWidgets; ++i)
    {
        UIDrawCall* dc = world.widgets[i]->drawCall;
        int index = -1;
        for (size_t b = 0; b < plain.batches.size(); ++b)
            if (plain.batches[b] == dc)
                index = int(b);
        if (index < 0)
        {
            index = int(plain.batches.size());
            plain.batches.push_back(dc);
            plain.members.emplace_back();
        }
        plain.batchOf[i] = index;
        plain.members[index].push_back(i);
    }
    for (size_t b = 0; b < plain.batches.size(); ++b)
    {
        const int32_t n = int32_t(plain.members[b].size()) * 4;
        plain.verts.push_back(Kelto::Array<Vector3>::New(n));
        plain.uvs.push_back(Kelto::Array<LudraEngine::Vector2>::New(n));
        plain.cols.push_back(Kelto::Array<LudraEngine::Color32>::New(n));
    }
}

void MovePlain(World& world, Plain& plain, const std::vector<int>& moved, std::vector<char>& dirty)
{
    for (int i : moved)
    {
        BenchQuad* w = world.widgets[i];
        const LudraEngine::Matrix4x4 m = w->panel->worldToLocal * w->get_transform()->get_localToWorldMatrix();
        const float h = 6;
        const Vector3 local[4] = {Vector3(-h, -h, 0), Vector3(-h, h, 0), Vector3(h, h, 0), Vector3(h, -h, 0)};
        for (int k = 0; k < 4; ++k)
            plain.corners[i * 4 + k] = m.MultiplyPoint3x4(local[k]);
        dirty[plain.batchOf[i]] = 1;
    }
    for (size_t b = 0; b < plain.batches.size(); ++b)
    {
        if (dirty[b] == 0)
            continue;
        dirty[b] = 0;
        Vector3* v = plain.verts[b]->Elements();
        LudraEngine::Vector2* u = plain.uvs[b]->Elements();
        LudraEngine::Color32* c = plain.cols[b]->Elements();
        int at = 0;
        for (int i : plain.members[b])
            for (int k = 0; k < 4; ++k, ++at)
            {
                v[at] = plain.corners[i * 4 + k];
                u[at] = LudraEngine::Vector2(float(k >> 1), float(k & 1));
                c[at] = LudraEngine::Color32(255, 255, 255, 255);
            }
        LudraEngine::Mesh* mesh = plain.batches[b]->get_gameObject()->GetComponent<LudraEngine::MeshFilter>()->get_mesh();
        mesh->set_vertices(plain.verts[b]);
        mesh->set_uv(plain.uvs[b]);
        mesh->set_colors32(plain.cols[b]);
    }
}

void BM_SteadyFrame2000WidgetsOverPlainRefill(benchmark::State& state)
{
    World* world = StartOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    Plain plain;
    SetUpPlain(*world, plain);
    std::vector<char> dirty(plain.batches.size(), 0);
    std::vector<int> moved(kMoved);
    UIPanel* first = UIPanel::list->get_Item(0);
    double toolkit = 0, anchor = 0;
    int64_t frames = 0;
    size_t bytes = 0;
    int step = 0;
    for (auto _ : state)
    {
        // The same 5 % of the widgets, a different set each frame, move a pixel.
        for (int k = 0; k < kMoved; ++k)
            moved[k] = (step * 7 + k * 20) % kWidgets;
        const float dx = (step & 1) != 0 ? 1.0f : -1.0f;
        ++step;
        for (int i : moved)
        {
            LudraEngine::Transform* t = world->widgets[i]->get_transform();
            t->set_localPosition(t->get_localPosition() + Vector3(dx, 0, 0));
        }
        const size_t before = GC_get_total_bytes();
        double start = ThreadSeconds();
        UIPanel::ForgetLastUpdate();
        first->LateUpdate();
        toolkit += ThreadSeconds() - start;
        bytes += GC_get_total_bytes() - before;

        start = ThreadSeconds();
        MovePlain(*world, plain, moved, dirty);
        anchor += ThreadSeconds() - start;
        ++frames;
    }
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["draw_calls"] = double(plain.batches.size());
    state.counters["gc_bytes_per_frame"] = double(bytes) / double(frames);
}
BENCHMARK(BM_SteadyFrame2000WidgetsOverPlainRefill)->Unit(benchmark::kMicrosecond);

// A refill of 2,000 nine-sliced texture widgets (64 x 64 texture, 8-pixel
// borders, 40 x 30 widgets about their centres): each widget's fill writes
// its 9 quads, 72,000 vertices in all, into its geometry lists.
//
// Anchor: a plain loop writing the same 72,000 positions, texture
// coordinates and colours into one array of each (the lists' layout: 3, 2
// and 4 bytes' worth of floats and bytes per vertex), from the same inputs
// each widget holds (its size, pivot offset, border and texture rectangle),
// computing the same nine-slice grid per widget. It keeps the arithmetic and
// the stores, and leaves out the toolkit's virtual lookups of the drawn
// rectangle, border, colour and texture, which is what the ratio measures.
// Main-thread CPU time, the two interleaved in one benchmark.
void BM_Refill2000SlicedSpritesOverPlainLoop(benchmark::State& state)
{
    World* world = StartOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    constexpr int kSprites = 2000;
    static Kelto::TracedVector<UITexture*> sprites;
    if (sprites.empty())
    {
        auto* tex = Kelto::New<LudraEngine::Texture2D>(64, 64);
        auto* holder = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Sliced"));
        for (int i = 0; i < kSprites; ++i)
        {
            auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("S"));
            go->get_transform()->set_parent(holder->get_transform());
            auto* t = go->AddComponent<UITexture>();
            t->set_mainTexture(tex);
            t->set_type(UIBasicSprite::Type::Sliced);
            t->set_border(LudraEngine::Vector4(8, 8, 8, 8));
            t->set_width(40);
            t->set_height(30);
            sprites.push_back(t);
        }
    }
    auto* verts = Kelto::New<BetterList<Vector3>>();
    auto* uvs = Kelto::New<BetterList<LudraEngine::Vector2>>();
    auto* cols = Kelto::New<BetterList<LudraEngine::Color32>>();
    const int32_t total = kSprites * 36;
    auto* pv = Kelto::Array<Vector3>::New(total);
    auto* pu = Kelto::Array<LudraEngine::Vector2>::New(total);
    auto* pc = Kelto::Array<LudraEngine::Color32>::New(total);
    double toolkit = 0, anchor = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        double start = ThreadSeconds();
        for (UITexture* t : sprites)
            t->OnFill(verts, uvs, cols);
        toolkit += ThreadSeconds() - start;
        benchmark::DoNotOptimize(verts->buffer->Elements());

        start = ThreadSeconds();
        Vector3* v = pv->Elements();
        LudraEngine::Vector2* u = pu->Elements();
        LudraEngine::Color32* c = pc->Elements();
        int at = 0;
        for (UITexture* t : sprites)
        {
            const float w = float(t->get_width());
            const float h = float(t->get_height());
            const LudraEngine::Vector4 b = t->get_border();
            const float px[4] = {-w * 0.5f, -w * 0.5f + b.x, w * 0.5f - b.z, w * 0.5f};
            const float py[4] = {-h * 0.5f, -h * 0.5f + b.y, h * 0.5f - b.w, h * 0.5f};
            const float tx[4] = {0, b.x / 64.0f, 1 - b.z / 64.0f, 1};
            const float ty[4] = {0, b.y / 64.0f, 1 - b.w / 64.0f, 1};
            const LudraEngine::Color32 col(255, 255, 255, 255);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                {
                    v[at] = Vector3(px[x], py[y], 0);
                    v[at + 1] = Vector3(px[x], py[y + 1], 0);
                    v[at + 2] = Vector3(px[x + 1], py[y + 1], 0);
                    v[at + 3] = Vector3(px[x + 1], py[y], 0);
                    u[at] = LudraEngine::Vector2(tx[x], ty[y]);
                    u[at + 1] = LudraEngine::Vector2(tx[x], ty[y + 1]);
                    u[at + 2] = LudraEngine::Vector2(tx[x + 1], ty[y + 1]);
                    u[at + 3] = LudraEngine::Vector2(tx[x + 1], ty[y]);
                    c[at] = c[at + 1] = c[at + 2] = c[at + 3] = col;
                    at += 4;
                }
        }
        anchor += ThreadSeconds() - start;
        benchmark::DoNotOptimize(v);
        benchmark::ClobberMemory();
        ++frames;
    }
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["vertices"] = double(verts->size);
}
BENCHMARK(BM_Refill2000SlicedSpritesOverPlainLoop)->Unit(benchmark::kMicrosecond);
// One touch over 200 overlapping widget colliders in 5 nested clipping
// panels (40 widgets each, their depths interleaved against the physics
// order): the input camera's whole step for a touch that begins and ends in
// one frame, from a replacement touch source: the cast through the camera
// list, the widget filter and raycast depth of every hit, the depth sort, the
// visibility of the winner through the 5 panels, and the press, select,
// release and click messages sent to it.
//
// Anchor: the bare RaycastAll of the same ray, mask and length, the query
// the step cannot do without, through the same script-facing physics call
// (its array of hits made and filled). Main-thread CPU time, the two
// interleaved in one benchmark.
void BM_Touch200CollidersIn5ClipPanelsOverRaycastAll(benchmark::State& state)
{
    World* world = StartOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    constexpr float kX = 5000;
    static UICamera* input = nullptr;
    if (input == nullptr)
    {
        auto* eye = Kelto::New<LudraEngine::GameObject>(Kelto::Str("TouchEye"));
        eye->get_transform()->set_position(Vector3(kX, 0, -100));
        auto* cam = eye->AddComponent<LudraEngine::Camera>();
        cam->set_orthographic(true);
        cam->set_orthographicSize(160);
        cam->set_nearClipPlane(1);
        cam->set_farClipPlane(1000);
        cam->set_depth(50);
        input = eye->AddComponent<UICamera>();
        LudraEngine::Transform* parent = nullptr;
        for (int p = 0; p < 5; ++p)
        {
            auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Clip" + std::to_string(p)));
            go->get_transform()->set_parent(parent);
            go->get_transform()->set_position(Vector3(kX, 0, 0));
            auto* panel = go->AddComponent<UIPanel>();
            panel->set_depth(10 + p);
            panel->set_clipping(UIPanel::Clipping::SoftClip);
            panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 400.0f - 40 * p, 300.0f - 40 * p));
            parent = go->get_transform();
            for (int i = 0; i < 40; ++i)
            {
                auto* w = Kelto::New<LudraEngine::GameObject>(Kelto::Str("T"));
                w->get_transform()->set_parent(parent);
                w->get_transform()->set_localPosition(Vector3(float(i % 5) * 4 - 8, float(i / 5) * 2 - 8, 0));
                w->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(100, 100, 1));
                BenchQuad* q = w->AddComponent<BenchQuad>();
                q->set_width(100);
                q->set_height(100);
                q->set_depth((i * 7) % 40);
            }
        }
        world->harness->RunFrames(3);
    }
    // A touch at the screen's centre that begins and ends in the one step.
    static auto* touch = [] {
        auto* t = Kelto::New<UICamera::Touch>();
        t->fingerId = 3;
        t->phase = LudraEngine::TouchPhase::Ended;
        t->position = LudraEngine::Vector2(240, 160);
        t->tapCount = 1;
        return t;
    }();
    UICamera::GetInputTouchCount = UICamera::GetTouchCountCallback::FromLambda([] { return int32_t(1); });
    UICamera::GetInputTouch = UICamera::GetTouchCallback::FromLambda([](int32_t) { return touch; });
    LudraEngine::Camera* cam = input->get_cachedCamera();
    const LudraEngine::Ray ray = cam->ScreenPointToRay(Vector3(240, 160, 0));
    const float dist = cam->get_farClipPlane() - cam->get_nearClipPlane();
    const int32_t mask = cam->get_cullingMask() & input->eventReceiverMask.m_Mask;
    double toolkit = 0, anchor = 0;
    int64_t touches = 0;
    int32_t hits = 0;
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        UICamera::current = input;
        input->ProcessTouches();
        UICamera::current = nullptr;
        toolkit += ThreadSeconds() - start;

        start = ThreadSeconds();
        Kelto::Array<LudraEngine::RaycastHit>* all = LudraEngine::Physics::RaycastAll(ray, dist, mask);
        anchor += ThreadSeconds() - start;
        hits = all->m_Length;
        benchmark::DoNotOptimize(all);
        ++touches;
    }
    UICamera::GetInputTouchCount = nullptr;
    UICamera::GetInputTouch = nullptr;
    const bool found = UICamera::lastHit.get_collider() != nullptr;
    state.counters["toolkit_us"] = toolkit / double(touches) * 1e6;
    state.counters["raycastall_us"] = anchor / double(touches) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["hits"] = double(hits);
    state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_Touch200CollidersIn5ClipPanelsOverRaycastAll)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
