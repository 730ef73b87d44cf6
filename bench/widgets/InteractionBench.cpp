// Scroll views coasting: 50 horizontal views, each a soft-clipping panel of
// 200 x 100 holding five 100 x 50 widgets 110 apart (550 wide, centred), a
// horizontal scroll bar with its thumb that shows while dragging, in
// momentum (the same momentum handed to each at the start of every frame,
// towards the side of the content still hidden, so that no frame meets the
// edge): the views' LateUpdate (the fade of their bars, the dampened
// momentum, the move of the transform and the clip offset, the bar's new
// value and thumb, the restriction to the panel).
//
// Anchor: moving the same 50 transforms directly by the same offsets (each
// view's own move of that frame, measured outside the timing) and shifting
// their panels' clip offsets to match, through the same script-facing calls;
// it moves them back, so that every frame starts from the same place. It
// keeps the move itself and leaves out the momentum, bar and restriction
// bookkeeping, which is what the ratio measures. Main-thread CPU time, the
// two interleaved in one benchmark. The toolkit side also reports the bytes
// the collector handed out per frame.
//
// A grid of 100 children laid out once (10 per line, 50 x 50 cells) against
// placing the same 100 transforms at the same positions directly.
//
// A recycling list's wrap pass against a plain loop over the same kind of
// transforms (below).
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <time.h>

#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIWrapContent.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
constexpr int kViews = 50;
constexpr int kGridChildren = 100;

struct Views
{
    ScreenHarness* harness = nullptr;
    Kelto::TracedVector<UIScrollView*> views;
    Kelto::TracedVector<Transform*> transforms;
    Kelto::TracedVector<UIPanel*> panels;
    UIGrid* grid = nullptr;
    Kelto::TracedVector<Transform*> cells;
};

UIWidget* NewWidget(const char* name, Transform* parent, int width, int height, float x)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->SetParent(parent, false);
    go->get_transform()->set_localPosition(Vector3(x, 0, 0));
    UIWidget* w = go->AddComponent<UIWidget>();
    w->set_width(width);
    w->set_height(height);
    return w;
}

Views* StartViewsOnce()
{
    static Views* world = [] {
        ScreenHarnessOptions options;
        options.jobWorkers = 0;
        options.classes = [] {
            Kelto::ClassOf<UIRoot>();
            Kelto::ClassOf<UIPanel>();
            Kelto::ClassOf<UIWidget>();
            Kelto::ClassOf<UIScrollView>();
            Kelto::ClassOf<UIScrollBar>();
            Kelto::ClassOf<UIGrid>();
            Kelto::ClassOf<SpringPanel>();
        };
        ScreenHarness& started = ScreenHarness::Prepare(options);
        started.Launch();
        started.SetLogging(false);
        auto* w = new Views;
        w->harness = &started;
        auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
        root->AddComponent<UIRoot>();
        for (int v = 0; v < kViews; ++v)
        {
            auto* go = Kelto::New<GameObject>(Kelto::Str("View"));
            go->get_transform()->SetParent(root->get_transform(), false);
            UIPanel* panel = go->AddComponent<UIPanel>();
            panel->set_clipping(UIDrawCall::Clipping::SoftClip);
            panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 200, 100));
            panel->set_clipSoftness(Vector2(4, 4));
            UIScrollView* view = go->AddComponent<UIScrollView>();
            view->movement = UIScrollView::Movement::Horizontal;
            view->showScrollBars = UIScrollView::ShowCondition::WhenDragging;
            for (int i = 0; i < 5; ++i)
                NewWidget("Item", go->get_transform(), 100, 50, -220.0f + 110.0f * float(i));
            auto* barGo = Kelto::New<GameObject>(Kelto::Str("Bar"));
            barGo->get_transform()->SetParent(root->get_transform(), false);
            UIScrollBar* bar = barGo->AddComponent<UIScrollBar>();
            bar->set_foregroundWidget(NewWidget("Thumb", barGo->get_transform(), 200, 10, 0));
            view->horizontalScrollBar = bar;
            w->views.push_back(view);
            w->transforms.push_back(go->get_transform());
            w->panels.push_back(panel);
        }
        auto* gridGo = Kelto::New<GameObject>(Kelto::Str("Grid"));
        gridGo->get_transform()->SetParent(root->get_transform(), false);
        w->grid = gridGo->AddComponent<UIGrid>();
        w->grid->maxPerLine = 10;
        w->grid->cellWidth = 50;
        w->grid->cellHeight = 50;
        for (int i = 0; i < kGridChildren; ++i)
        {
            auto* cell = Kelto::New<GameObject>(Kelto::Str("Cell"));
            cell->get_transform()->SetParent(gridGo->get_transform(), false);
            w->cells.push_back(cell->get_transform());
        }
        started.RunFrames(5);
        return started.Failures() == 0 ? w : nullptr;
    }();
    return world;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_CoastingScrollViewsOverDirectMoves(benchmark::State& state)
{
    Views* world = StartViewsOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    std::vector<Vector3> before(kViews), offsets(kViews);
    const Vector3 momentum(0.02f, 0, 0);
    double toolkit = 0, anchor = 0, alpha = 0;
    int64_t frames = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (int v = 0; v < kViews; ++v)
        {
            world->views[v]->set_currentMomentum(momentum);
            before[v] = world->transforms[v]->get_localPosition();
        }
        const size_t gcBefore = GC_get_total_bytes();
        double start = CpuSeconds();
        for (UIScrollView* view : world->views)
            view->LateUpdate();
        toolkit += CpuSeconds() - start;
        bytes += GC_get_total_bytes() - gcBefore;
        for (int v = 0; v < kViews; ++v)
            offsets[v] = world->transforms[v]->get_localPosition() - before[v];

        start = CpuSeconds();
        for (int v = 0; v < kViews; ++v)
        {
            Transform* t = world->transforms[v];
            const Vector3 d = offsets[v];
            t->set_localPosition(t->get_localPosition() - d);
            UIPanel* panel = world->panels[v];
            const Vector2 co = panel->get_clipOffset();
            panel->set_clipOffset(Vector2(co.x + d.x, co.y + d.y));
        }
        anchor += CpuSeconds() - start;
        alpha += world->views[0]->horizontalScrollBar->get_alpha();
        ++frames;
    }
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["gc_bytes_per_frame"] = double(bytes) / double(frames);
    state.counters["bar_alpha"] = alpha / double(frames);
    state.counters["offset_x"] = offsets[0].x;
}
BENCHMARK(BM_CoastingScrollViewsOverDirectMoves)->Unit(benchmark::kMicrosecond);

void BM_GridOf100LaidOutOverDirectPlacement(benchmark::State& state)
{
    Views* world = StartViewsOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    std::vector<Vector3> places(kGridChildren);
    for (int i = 0; i < kGridChildren; ++i)
        places[i] = Vector3(50.0f * float(i % 10), -50.0f * float(i / 10), 0);
    double toolkit = 0, anchor = 0;
    int64_t frames = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const size_t gcBefore = GC_get_total_bytes();
        double start = CpuSeconds();
        world->grid->Reposition();
        toolkit += CpuSeconds() - start;
        bytes += GC_get_total_bytes() - gcBefore;

        start = CpuSeconds();
        for (int i = 0; i < kGridChildren; ++i)
            world->cells[i]->set_localPosition(places[i]);
        anchor += CpuSeconds() - start;
        ++frames;
    }
    const Vector3 last = world->cells[kGridChildren - 1]->get_localPosition();
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["gc_bytes_per_layout"] = double(bytes) / double(frames);
    state.counters["last_x"] = last.x;
    state.counters["last_y"] = last.y;
}
BENCHMARK(BM_GridOf100LaidOutOverDirectPlacement)->Unit(benchmark::kMicrosecond);
// A recycling list of ten items of 100 under a soft-clipping panel 300 wide
// (extents 500, span 1000), whose clip moves one item length a frame, 20
// frames one way and 20 back: the wrap pass (the window's corners in the
// list's space, each item's distance, the one that left moved by the span,
// culling), its clip move made outside the timing.
//
// Anchor: a plain loop over ten twin transforms under the same panel at the
// same places, reading each local position, moving the one that left the
// window of the same centre by the span and writing it back through the
// transform. Both move one item a frame.
struct Wrap
{
    UIPanel* panel = nullptr;
    UIWrapContent* wrap = nullptr;
    Kelto::TracedVector<Transform*> twins;
};

Wrap* StartWrapOnce()
{
    static Wrap* made = [] () -> Wrap* {
        if (StartViewsOnce() == nullptr)
            return nullptr;
        auto* w = new Wrap;
        auto* go = Kelto::New<GameObject>(Kelto::Str("WrapView"));
        w->panel = go->AddComponent<UIPanel>();
        w->panel->set_clipping(UIDrawCall::Clipping::SoftClip);
        w->panel->set_baseClipRegion(LudraEngine::Vector4(450, 0, 300, 100));
        go->AddComponent<UIScrollView>()->movement = UIScrollView::Movement::Horizontal;
        auto* content = Kelto::New<GameObject>(Kelto::Str("Items"));
        content->get_transform()->SetParent(go->get_transform(), false);
        auto* twins = Kelto::New<GameObject>(Kelto::Str("Twins"));
        twins->get_transform()->SetParent(go->get_transform(), false);
        for (int i = 0; i < 10; ++i)
        {
            for (GameObject* parent : {content, twins})
            {
                auto* item = Kelto::New<GameObject>(Kelto::Str("Item"));
                item->get_transform()->SetParent(parent->get_transform(), false);
                item->get_transform()->set_localPosition(Vector3(100.0f * float(i), 0, 0));
                if (parent == twins)
                    w->twins.push_back(item->get_transform());
            }
        }
        w->wrap = content->AddComponent<UIWrapContent>();
        w->wrap->cullContent = true;
        StartViewsOnce()->harness->RunFrames(2);
        return w;
    }();
    return made;
}

void BM_WrapContentPass(benchmark::State& state)
{
    Wrap* world = StartWrapOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    constexpr float kExtents = 500, kSpan = 1000;
    double toolkit = 0, anchor = 0;
    int64_t frames = 0;
    size_t bytes = 0;
    int moved = 0;
    for (auto _ : state)
    {
        // The clip moves without its callback; the pass is timed alone.
        UIPanel::OnClippingMoved* onMove = world->panel->onClipMove;
        world->panel->onClipMove = nullptr;
        const Vector2 clip = world->panel->get_clipOffset();
        world->panel->set_clipOffset(Vector2(clip.x + ((frames / 20) % 2 == 0 ? 100.0f : -100.0f), 0));
        world->panel->onClipMove = onMove;

        const size_t gcBefore = GC_get_total_bytes();
        double start = CpuSeconds();
        world->wrap->WrapContent();
        toolkit += CpuSeconds() - start;
        bytes += GC_get_total_bytes() - gcBefore;

        start = CpuSeconds();
        const float centre = 450 + world->panel->get_clipOffset().x;
        for (Transform* t : world->twins)
        {
            Vector3 p = t->get_localPosition();
            const float d = p.x - centre;
            if (d < -kExtents || d > kExtents)
            {
                p.x += d < -kExtents ? kSpan : -kSpan;
                t->set_localPosition(p);
                ++moved;
            }
        }
        anchor += CpuSeconds() - start;
        ++frames;
    }
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["gc_bytes_per_pass"] = double(bytes) / double(frames);
    state.counters["plain_moves_per_pass"] = double(moved) / double(frames);
}
BENCHMARK(BM_WrapContentPass)->Unit(benchmark::kMicrosecond);
}  // namespace
