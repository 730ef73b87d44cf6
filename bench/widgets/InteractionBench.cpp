// Scroll views coasting: 50 horizontal views, each a soft-clipping panel of
// 200 x 100 holding five 100 x 50 widgets 110 apart (550 wide, centred), a
// horizontal scroll bar with its thumb that shows while dragging, in
// momentum (the same momentum handed to each at the start of every frame,
// its direction turning every frame, so that the content swings between two
// places and never meets the edge): the views' LateUpdate (the fade of their
// bars, the dampened momentum, the move of the transform and the clip offset,
// the bar's new value and thumb, the restriction to the panel).
//
// Anchor: the same coast done by a plain loop over a second, identical set of
// 50 panels, contents and bars that no scroll view drives: the fade of each
// bar towards its visibility, the momentum dampened by the same spring, the
// world move turned into the content's space by its world-to-local matrix,
// the transform and clip offset moved through the same script-facing calls,
// the bar's value and size from the content's bounds (kept, as the view keeps
// them) and the clip region, and the panel's constrain offset. After every
// frame the two sets are compared (positions, clip offsets, bar values,
// sizes, draw regions and alphas, momenta): a frame where they part fails
// the run. The anchor leaves out only the bar's change listeners (the view's
// own, which returns at once while the view sets the bar) and the view's
// callbacks, none of which is set here. Main-thread CPU time, the two
// interleaved in one benchmark. The toolkit side also reports the bytes the
// collector handed out per frame.
//
// A grid of 100 children laid out once (10 per line, 50 x 50 cells) against
// placing the same 100 transforms at the same positions directly.
//
// A recycling list's wrap pass against a plain loop over the same kind of
// transforms (below).
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <time.h>

#include <cmath>
#include <vector>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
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
    // The anchor's copies: the same panels, contents and bars, no view.
    Kelto::TracedVector<Transform*> plainTransforms;
    Kelto::TracedVector<UIPanel*> plainPanels;
    Kelto::TracedVector<UIScrollBar*> plainBars;
    std::vector<LudraEngine::Bounds> plainBounds;
    std::vector<LudraEngine::Matrix4x4> plainWorldToLocal;
    // The plain bars' value and size, as the bar would keep them.
    std::vector<Vector2> plainBarState;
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
            for (int copy = 0; copy < 2; ++copy)
            {
                auto* go = Kelto::New<GameObject>(Kelto::Str(copy == 0 ? "View" : "PlainView"));
                go->get_transform()->SetParent(root->get_transform(), false);
                UIPanel* panel = go->AddComponent<UIPanel>();
                panel->set_clipping(UIDrawCall::Clipping::SoftClip);
                panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 200, 100));
                panel->set_clipSoftness(Vector2(4, 4));
                UIScrollView* view = nullptr;
                if (copy == 0)
                {
                    view = go->AddComponent<UIScrollView>();
                    view->movement = UIScrollView::Movement::Horizontal;
                    view->showScrollBars = UIScrollView::ShowCondition::WhenDragging;
                }
                for (int i = 0; i < 5; ++i)
                    NewWidget("Item", go->get_transform(), 100, 50, -220.0f + 110.0f * float(i));
                auto* barGo = Kelto::New<GameObject>(Kelto::Str("Bar"));
                barGo->get_transform()->SetParent(root->get_transform(), false);
                UIScrollBar* bar = barGo->AddComponent<UIScrollBar>();
                bar->set_foregroundWidget(NewWidget("Thumb", barGo->get_transform(), 200, 10, 0));
                if (copy == 0)
                {
                    view->horizontalScrollBar = bar;
                    w->views.push_back(view);
                    w->transforms.push_back(go->get_transform());
                    w->panels.push_back(panel);
                }
                else
                {
                    w->plainTransforms.push_back(go->get_transform());
                    w->plainPanels.push_back(panel);
                    w->plainBars.push_back(bar);
                }
            }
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
        // The anchor's copies start where the views are after their start.
        for (int v = 0; v < kViews; ++v)
        {
            Transform* t = w->plainTransforms[v];
            t->set_localPosition(w->transforms[v]->get_localPosition());
            w->plainPanels[v]->set_clipOffset(w->panels[v]->get_clipOffset());
            auto* bar = static_cast<UIScrollBar*>(w->views[v]->horizontalScrollBar.Get());
            w->plainBars[v]->set_barSize(bar->get_barSize());
            w->plainBars[v]->set_value(bar->get_value());
            w->plainBars[v]->set_alpha(bar->get_alpha());
            w->plainBounds.push_back(WexoMath::CalculateRelativeWidgetBounds(t, t));
            w->plainWorldToLocal.push_back(t->get_worldToLocalMatrix());
            w->plainBarState.push_back(Vector2(bar->get_value(), bar->get_barSize()));
        }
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

// The coast of the views' LateUpdate on the plain copies: the fade, the
// dampened momentum, the move, the bar and the constrain offset. False when a
// copy met its edge, which would start a spring the loop does not model.
[[gnu::noinline]] bool PlainCoast(Views& world, std::vector<Vector3>& momenta, float dt, float strength)
{
    // One strength and one frame time for all: the spring's decay once.
    Vector3 unit(1, 0, 0);
    const float decay = WexoMath::SpringDampen(unit, strength, dt).x;
    const float kept = unit.x;
    bool inside = true;
    for (int v = 0; v < kViews; ++v)
    {
        Transform* t = world.plainTransforms[v];
        UIPanel* panel = world.plainPanels[v];
        UIScrollBar* bar = world.plainBars[v];
        UIWidget* thumb = bar->get_foregroundWidget();
        const LudraEngine::Bounds& bounds = world.plainBounds[v];
        const Vector2 softness = panel->get_clipSoftness();
        const Vector3 bmin = bounds.get_min();
        const Vector3 bmax = bounds.get_max();

        Vector3& momentum = momenta[v];
        const bool visible =
            momentum.get_magnitude() > 0.01f &&
            LudraEngine::Mathf::RoundToInt(bmax.x - bmin.x + softness.x * 2.0f - panel->get_width()) > 0;
        const float before = thumb->get_alpha();
        const float after = LudraEngine::Mathf::Clamp01(visible ? before + dt * 6.0f : before - dt * 3.0f);
        if (before != after)
            bar->set_alpha(after);

        const Vector3 moved = momentum * decay;
        momentum = momentum * kept;
        const Vector3 local = world.plainWorldToLocal[v].MultiplyVector(moved);
        t->set_localPosition(t->get_localPosition() + local);
        const Vector2 co = panel->get_clipOffset();
        panel->set_clipOffset(Vector2(co.x - local.x, co.y - local.y));

        const LudraEngine::Vector4 clip = panel->get_finalClipRegion();
        int32_t whole = LudraEngine::Mathf::RoundToInt(clip.z);
        whole -= whole & 1;
        const float half = LudraEngine::Mathf::Round(float(whole) * 0.5f) - softness.x;
        const float size = bmax.x - bmin.x;
        const float contentMin = (clip.x - half) - bmin.x;
        const float contentMax = bmax.x - (clip.x + half);
        const bool overflows = half * 2.0f < size;
        float lo = LudraEngine::Mathf::Clamp01((overflows ? contentMin : -contentMin) / size);
        float hi = LudraEngine::Mathf::Clamp01((overflows ? contentMax : -contentMax) / size);
        float overflow = lo + hi;
        const float value = LudraEngine::Mathf::Clamp01(overflow > 0.001f ? lo / overflow : 1.0f);
        if (!overflows)
        {
            lo = LudraEngine::Mathf::Clamp01(lo / size);
            hi = LudraEngine::Mathf::Clamp01(hi / size);
            overflow = lo + hi;
        }
        // The thumb: the bar's size centred at the value along the track.
        const float barHalf = LudraEngine::Mathf::Clamp01(1.0f - overflow) * 0.5f;
        const float centre = barHalf + (1.0f - 2.0f * barHalf) * value;
        thumb->set_drawRegion(LudraEngine::Vector4(centre - barHalf, 0, centre + barHalf, 1));
        world.plainBarState[v] = Vector2(value, 1.0f - overflow);

        const Vector3 constraint = panel->CalculateConstrainOffset(Vector2(bmin.x, bmin.y), Vector2(bmax.x, bmax.y));
        inside = inside && !(constraint.x * constraint.x > 0.1f);
    }
    return inside;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= 1e-3f;
}

// Whether the plain copies came where the views did.
bool SameCoast(Views& world, const std::vector<Vector3>& momenta)
{
    for (int v = 0; v < kViews; ++v)
    {
        UIScrollView* view = world.views[v];
        auto* bar = static_cast<UIScrollBar*>(view->horizontalScrollBar.Get());
        UIScrollBar* plainBar = world.plainBars[v];
        const Vector3 p = world.transforms[v]->get_localPosition();
        const Vector3 q = world.plainTransforms[v]->get_localPosition();
        const Vector2 c = world.panels[v]->get_clipOffset();
        const Vector2 d = world.plainPanels[v]->get_clipOffset();
        const LudraEngine::Vector4 r = bar->get_foregroundWidget()->get_drawRegion();
        const LudraEngine::Vector4 s = plainBar->get_foregroundWidget()->get_drawRegion();
        const Vector3 m = view->get_currentMomentum();
        if (!Near(p.x, q.x) || !Near(p.y, q.y) || !Near(c.x, d.x) || !Near(c.y, d.y) ||
            !Near(bar->get_value(), world.plainBarState[v].x) || !Near(bar->get_barSize(), world.plainBarState[v].y) ||
            !Near(bar->get_alpha(), plainBar->get_alpha()) || !Near(r.x, s.x) || !Near(r.z, s.z) ||
            !Near(m.x, momenta[v].x))
            return false;
    }
    return true;
}

void BM_CoastingScrollViewsOverPlainCoast(benchmark::State& state)
{
    Views* world = StartViewsOnce();
    if (world == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    std::vector<Vector3> momenta(kViews);
    const float strength = world->views[0]->dampenStrength;
    double toolkit = 0, anchor = 0, alpha = 0, moved = 0;
    int64_t frames = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        // The direction turns every frame, so the content swings in place.
        const Vector3 momentum((frames & 1) == 0 ? 0.02f : -0.02f, 0, 0);
        const float dt = RealTime::get_deltaTime();
        const Vector3 before = world->transforms[0]->get_localPosition();
        for (int v = 0; v < kViews; ++v)
        {
            world->views[v]->set_currentMomentum(momentum);
            momenta[v] = momentum;
        }
        const size_t gcBefore = GC_get_total_bytes();
        double start = CpuSeconds();
        for (UIScrollView* view : world->views)
            view->LateUpdate();
        toolkit += CpuSeconds() - start;
        bytes += GC_get_total_bytes() - gcBefore;

        start = CpuSeconds();
        const bool inside = PlainCoast(*world, momenta, dt, strength);
        anchor += CpuSeconds() - start;
        if (!inside || !SameCoast(*world, momenta))
        {
            state.SkipWithError(inside ? "the plain coast differs from the views'" : "a view met its edge");
            return;
        }
        alpha += world->views[0]->horizontalScrollBar->get_alpha();
        moved += std::fabs(world->transforms[0]->get_localPosition().x - before.x);
        ++frames;
    }
    state.counters["toolkit_us"] = toolkit / double(frames) * 1e6;
    state.counters["plain_us"] = anchor / double(frames) * 1e6;
    state.counters["ratio"] = toolkit / anchor;
    state.counters["gc_bytes_per_frame"] = double(bytes) / double(frames);
    state.counters["bar_alpha"] = alpha / double(frames);
    state.counters["offset_x"] = moved / double(frames);
}
BENCHMARK(BM_CoastingScrollViewsOverPlainCoast)->Unit(benchmark::kMicrosecond);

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
