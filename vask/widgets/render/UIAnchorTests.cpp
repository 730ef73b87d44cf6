// The legacy anchor and stretch on the engine's frames, on a 1024 × 768
// screen whose orthographic camera shows one unit a pixel: the sides of the
// screen and of a container widget with their offsets, the fitting styles on
// a container, a sprite, a plain transform, a panel and the screen in a
// root's virtual pixels, running only once until the screen is resized,
// waiting for a playing animation, the legacy container reference, stored
// values outside the tables (from a prefab too), and pixel-perfect rounding
// leaving an anchored transform alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/Animation.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/core/WidgetTestSupport.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIAnchor.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIStretch.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace anchortest
{
LudraEngine::Camera* gCamera;
Transform* gHolder;

GameObject* NewObject(const char* name, Vector3 at)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(gHolder);
    go->get_transform()->set_localPosition(at);
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    return go;
}

UIWidget* NewWidget(const char* name, Vector3 at, int32_t width, int32_t height)
{
    UIWidget* w = NewObject(name, at)->AddComponent<UIWidget>();
    w->set_width(width);
    w->set_height(height);
    return w;
}

bool Near(Vector3 a, Vector3 b)
{
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.z - b.z) < 0.01f;
}

std::string Text(Vector3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A legacy clip of one second on the object "Mover".
const char* kMover =
    "object 2 GameObject\nset name Mover\nset active 1\nref component 3\nref component 4\n"
    "object 3 Transform\n"
    "object 4 Animation\nref clip 10\nset playAutomatically 0\n"
    "object 5 GameObject\nset name Knob\nset active 1\nref component 6\n"
    "object 6 Transform\nref parent 3\n"
    "object 10 AnimationClip\nset name Slide\nset legacy 1\n"
    "set positionKey Knob 0 0 0 0\nset positionKey Knob 1 10 0 0\n";

// A prefab of both components as stored: a side and a style outside their
// tables, running every frame, with a pixel offset.
const char* kStored =
    "bundle legacy\n"
    "object 20 GameObject\nset name Stored\nset active 1\nref component 21\nref component 22\nref component 23\n"
    "object 21 Transform\n"
    "behaviour 22 Vask.dll vask.widgets UIAnchor\nfield side int 42\nfield runOnlyOnce bool false\n"
    "field pixelOffset vector2 10 20\n"
    "behaviour 23 Vask.dll vask.widgets UIStretch\nfield style int 99\nfield runOnlyOnce bool false\n"
    "asset Assets/Legacy.prefab 20\n";

ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.player.width = 1024;
    options.player.height = 768;
    options.classes = [] {
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UIAnchor>();
        Kelto::ClassOf<UIStretch>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kMover);
    harness.Build(kStored);
    harness.Launch();
    gCamera = vask::widgets::testing::NewPixelCamera(384);
    // A panel of its own, so that no root is made above the widgets.
    auto* holder = Kelto::New<GameObject>(Kelto::Str("Holder"));
    holder->AddComponent<UIPanel>();
    gHolder = holder->get_transform();
    harness.RunFrames(1);
    return harness;
}

int RunAnchor()
{
    ScreenHarness& harness = Start();
    UIWidget* box = NewWidget("Box", Vector3(50, 20, 0), 200, 100);

    // Each row: a new anchored object (at depth 5), its setup, and where the
    // camera sees it after the first frame (world point for a container).
    struct Row
    {
        const char* what;
        int32_t side;
        Vector2 relative;
        Vector2 pixel;
        bool onBox;
        Vector3 screen;
    };
    const Row rows[] = {
        {"top right of the screen", 4, {0, 0}, {0, 0}, false, {1024, 768, 5}},
        {"bottom left plus a pixel offset", 0, {0, 0}, {10, 20}, false, {10, 20, 5}},
        {"top with a relative offset of a quarter screen", 3, {0.25f, 0}, {0, 0}, false, {768, 768, 5}},
        {"a side outside the table is the centre", 42, {0, 0}, {0, 0}, false, {512, 384, 5}},
        {"the box's centre and half its width right", 8, {0.5f, 0}, {0, 0}, true, {150 + 512, 20 + 384, 5}},
        {"the box's bottom left", 0, {0, 0}, {0, 0}, true, {-50 + 512, -30 + 384, 5}},
    };
    for (const Row& row : rows)
    {
        UIAnchor* a = NewObject("Anchored", Vector3(1, 2, 5))->AddComponent<UIAnchor>();
        a->side = static_cast<UIAnchor::Side>(row.side);
        a->relativeOffset = row.relative;
        a->pixelOffset = row.pixel;
        if (row.onBox)
            a->container = box->get_gameObject();
        harness.RunFrames(1);
        const Vector3 seen = gCamera->WorldToScreenPoint(a->get_transform()->get_position());
        harness.Check(Near(seen, row.screen), (std::string(row.what) + ": " + Text(seen)).c_str());
        harness.Check(!a->get_enabled(), (std::string(row.what) + ": it ran once and disabled itself").c_str());
        LudraEngine::Object::Destroy(a->get_gameObject());
    }

    // Disabled after its run, a screen resize places it once more; a
    // legacy widget reference becomes the container.
    UIAnchor* again = NewObject("Again", Vector3(0, 0, 0))->AddComponent<UIAnchor>();
    again->widgetContainer = box;
    again->side = UIAnchor::Side::Right;
    harness.RunFrames(1);
    harness.Check(Same(again->container.Get(), box->get_gameObject()) && again->widgetContainer == nullptr,
                  "the legacy widget reference moved into the container");
    again->get_transform()->set_localPosition(Vector3(-300, -300, 0));
    harness.RunFrames(2);
    harness.Check(Near(again->get_transform()->get_localPosition(), Vector3(-300, -300, 0)), "disabled, it stays put");
    UICamera::onScreenResize->Invoke();
    harness.Check(Near(again->get_transform()->get_position(), Vector3(150, 20, 0)),
                  ("a screen resize runs it again: " + Text(again->get_transform()->get_position())).c_str());

    // References to destroyed objects count as none: a destroyed camera
    // gives way to the layer's, a destroyed legacy widget moves nothing.
    auto* gone = Kelto::New<GameObject>(Kelto::Str("Gone"));
    LudraEngine::Camera* goneCamera = gone->AddComponent<LudraEngine::Camera>();
    UIWidget* goneWidget = gone->AddComponent<UIWidget>();
    LudraEngine::Object::DestroyImmediate(gone);
    UIAnchor* orphan = NewObject("Orphan", Vector3(1, 2, 5))->AddComponent<UIAnchor>();
    orphan->uiCamera = goneCamera;
    orphan->widgetContainer = goneWidget;
    orphan->side = UIAnchor::Side::TopRight;
    harness.RunFrames(1);
    const Vector3 orphanSeen = gCamera->WorldToScreenPoint(orphan->get_transform()->get_position());
    harness.Check(Same(orphan->uiCamera.Get(), gCamera) && !Alive(orphan->container) && Near(orphanSeen, Vector3(1024, 768, 5)),
                  ("destroyed references: the layer's camera places it: " + Text(orphanSeen)).c_str());

    // From a prefab: the side outside the table is the centre, the style
    // outside its table does nothing, and both keep running.
    GameObject* stored = harness.Instantiate("legacy", "Assets/Legacy.prefab");
    harness.RunFrames(2);
    UIAnchor* storedAnchor = stored != nullptr ? stored->GetComponent<UIAnchor>() : nullptr;
    UIStretch* storedStretch = stored != nullptr ? stored->GetComponent<UIStretch>() : nullptr;
    harness.Check(storedAnchor != nullptr && storedStretch != nullptr, "the stored components load");
    if (storedAnchor == nullptr || storedStretch == nullptr)
        return harness.Finish();
    const Vector3 seen = gCamera->WorldToScreenPoint(stored->get_transform()->get_position());
    harness.Check(Near(seen, Vector3(522, 404, 0)) && storedAnchor->get_enabled() && storedStretch->get_enabled() &&
                      Near(stored->get_transform()->get_localScale(), Vector3(1, 1, 1)),
                  ("a stored anchor and stretch: " + Text(seen)).c_str());

    // Pixel-perfect rounding leaves an anchored transform as it is and
    // rounds a plain child.
    GameObject* parent = NewObject("Placed", Vector3(10.4f, 0.6f, 0));
    parent->AddComponent<UIAnchor>()->set_enabled(false);
    GameObject* child = NewObject("Child", Vector3(0, 0, 0));
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_localPosition(Vector3(3.4f, 3.6f, 0));
    WexoTools::MakePixelPerfect(parent->get_transform());
    harness.Check(Near(parent->get_transform()->get_localPosition(), Vector3(10.4f, 0.6f, 0)) &&
                      Near(child->get_transform()->get_localPosition(), Vector3(3, 4, 0)),
                  "pixel-perfect rounds the child only");
    return harness.Finish();
}

int RunStretch()
{
    ScreenHarness& harness = Start();
    UIWidget* screenBox = NewWidget("Screen", Vector3(0, 0, 0), 1920, 1080);
    UIWidget* small = NewWidget("Small", Vector3(0, 0, 0), 200, 100);

    // Each row: the stretched object (a widget, a sprite or a plain
    // transform), its style and sizes, and the size it ends with (the
    // widget's, else the transform's scale).
    enum Kind
    {
        Widget,
        Sprite,
        Plain
    };
    struct Row
    {
        const char* what;
        Kind kind;
        int32_t style;
        UIWidget* container;
        Vector2 relative;
        Vector2 padding;
        Vector3 size;
    };
    const Row rows[] = {
        {"filling (4, 3) keeps the ratio and covers", Widget, 5, screenBox, {1, 1}, {0, 0}, {1920, 1440, 1}},
        {"fitting (4, 3) keeps the ratio inside", Widget, 6, screenBox, {1, 1}, {0, 0}, {1440, 1080, 1}},
        {"both axes, less the padding", Widget, 3, small, {0.5f, 1}, {10, 20}, {90, 80, 1}},
        {"based on the height", Widget, 4, small, {0.5f, 2}, {0, 0}, {50, 200, 1}},
        {"a horizontal sprite keeps its height", Sprite, 1, small, {1, 1}, {0, 0}, {200, 30, 1}},
        {"a vertical widget keeps its width", Widget, 2, small, {1, 0.5f}, {0, 0}, {30, 50, 1}},
        {"a plain transform is scaled, less the padding", Plain, 3, small, {0.5f, 0.25f}, {10, 5}, {90, 20, 1}},
        {"a style outside the table does nothing", Widget, 99, small, {1, 1}, {0, 0}, {30, 30, 1}},
    };
    for (const Row& row : rows)
    {
        GameObject* go = NewObject("Stretched", Vector3(0, 0, 0));
        UIWidget* w = nullptr;
        if (row.kind == Widget)
            w = go->AddComponent<UIWidget>();
        else if (row.kind == Sprite)
            w = go->AddComponent<UISprite>();
        if (w != nullptr)
        {
            w->set_width(30);
            w->set_height(30);
        }
        UIStretch* s = go->AddComponent<UIStretch>();
        s->style = static_cast<UIStretch::Style>(row.style);
        s->container = row.container->get_gameObject();
        s->initialSize = Vector2(4, 3);
        s->relativeSize = row.relative;
        s->borderPadding = row.padding;
        harness.RunFrames(1);
        const Vector3 size = w != nullptr ? Vector3(static_cast<float>(w->get_width()), static_cast<float>(w->get_height()), 1)
                                          : go->get_transform()->get_localScale();
        harness.Check(Near(size, row.size) && Near(go->get_transform()->get_localScale(), w != nullptr ? Vector3(1, 1, 1) : row.size),
                      (std::string(row.what) + ": " + Text(size)).c_str());
        LudraEngine::Object::Destroy(go);
    }

    // A destroyed camera gives way to the layer's: the screen is the rectangle.
    auto* gone = Kelto::New<GameObject>(Kelto::Str("Gone"));
    LudraEngine::Camera* goneCamera = gone->AddComponent<LudraEngine::Camera>();
    LudraEngine::Object::DestroyImmediate(gone);
    UIWidget* half = NewWidget("Half", Vector3(0, 0, 0), 30, 30);
    UIStretch* hs = half->get_gameObject()->AddComponent<UIStretch>();
    hs->style = UIStretch::Style::Both;
    hs->relativeSize = Vector2(0.5f, 0.5f);
    hs->uiCamera = goneCamera;
    harness.RunFrames(1);
    harness.Check(Same(hs->uiCamera.Get(), gCamera) && half->get_width() == 512 && half->get_height() == 384,
                  ("a destroyed camera: half the screen, " + std::to_string(half->get_width()) + " x " +
                   std::to_string(half->get_height()))
                      .c_str());

    // On the screen under a root of 540 virtual pixels, the rectangle is the
    // screen in those pixels.
    auto* rootObject = Kelto::New<GameObject>(Kelto::Str("Root"));
    UIRoot* root = rootObject->AddComponent<UIRoot>();
    root->scalingStyle = UIRoot::Scaling::Constrained;
    root->manualHeight = 540;
    rootObject->AddComponent<UIPanel>();
    auto* fullObject = Kelto::New<GameObject>(Kelto::Str("Full"));
    fullObject->get_transform()->set_parent(rootObject->get_transform());
    UIWidget* full = fullObject->AddComponent<UIWidget>();
    UIStretch* fs = fullObject->AddComponent<UIStretch>();
    fs->style = UIStretch::Style::Both;
    harness.RunFrames(1);
    harness.Check(full->get_width() == 720 && full->get_height() == 540,
                  ("the screen in a root's virtual pixels: " + std::to_string(full->get_width()) + " x " +
                   std::to_string(full->get_height()))
                      .c_str());

    // A panel's clip region keeps its centre.
    GameObject* clipped = NewObject("Clipped", Vector3(0, 0, 0));
    UIPanel* panel = clipped->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion(LudraEngine::Vector4(5, 6, 10, 10));
    UIStretch* ps = clipped->AddComponent<UIStretch>();
    ps->style = UIStretch::Style::Both;
    ps->container = small->get_gameObject();
    harness.RunFrames(1);
    const LudraEngine::Vector4 clip = panel->get_baseClipRegion();
    harness.Check(clip.x == 5 && clip.y == 6 && clip.z == 200 && clip.w == 100,
                  ("a panel's clip region takes the size: " + Text(Vector3(clip.x, clip.y, clip.z)) + " " +
                   std::to_string(clip.w))
                      .c_str());

    // A playing animation keeps both from acting, on screen and container.
    GameObject* mover = GameObject::Find(Kelto::Str("Mover"));
    auto* anim = mover != nullptr ? mover->GetComponent<LudraEngine::Animation>() : nullptr;
    harness.Check(anim != nullptr && anim->Play(Kelto::Str("Slide")) && anim->get_isPlaying(), "the mover plays");
    if (anim == nullptr)
        return harness.Finish();
    mover->get_transform()->set_localScale(Vector3(7, 7, 7));
    UIStretch* ms = mover->AddComponent<UIStretch>();
    ms->style = UIStretch::Style::Both;
    ms->container = small->get_gameObject();
    UIAnchor* ma = mover->AddComponent<UIAnchor>();
    ma->side = UIAnchor::Side::TopRight;
    harness.RunFrames(2);
    harness.Check(Near(mover->get_transform()->get_localScale(), Vector3(7, 7, 7)) &&
                      Near(mover->get_transform()->get_position(), Vector3(0, 0, 0)) && ms->get_enabled() && ma->get_enabled(),
                  "while the animation plays neither moves nor resizes it");
    harness.RunUntil([&] { return !anim->get_isPlaying(); }, "the one-second clip ends", 300);
    harness.RunFrames(1);
    harness.Check(Near(mover->get_transform()->get_localScale(), Vector3(200, 100, 7)) &&
                      Near(gCamera->WorldToScreenPoint(mover->get_transform()->get_position()), Vector3(1024, 768, 0)),
                  ("once it stops both act: " + Text(mover->get_transform()->get_localScale()) + " " +
                   Text(gCamera->WorldToScreenPoint(mover->get_transform()->get_position())))
                      .c_str());
    return harness.Finish();
}
}  // namespace anchortest

TEST(UIAnchor, PlacesAtTheSidesOfTheScreenAndOfAContainerOnceUntilTheScreenIsResized)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(anchortest::RunAnchor()), ::testing::ExitedWithCode(0), "");
}

TEST(UIStretch, FitsWidgetsSpritesPanelsAndScalesByStyleAndWaitsForAPlayingAnimation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(anchortest::RunStretch()), ::testing::ExitedWithCode(0), "");
}
