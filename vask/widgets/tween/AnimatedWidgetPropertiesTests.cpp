// The animated widget properties on the engine's frames: alpha into a
// widget and a panel on one object, colour, sizes rounded halves away from
// zero and held to the widget's minimum, copying stopped by disabling, and
// the snapshot point's tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/AnimatedWidgetProperties.h"

using namespace vask::widgets;
using LudraEngine::GameObject;

namespace animatedtest
{
UIWidget* NewWidget(GameObject* parent, int32_t size)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str("Widget"));
    go->get_transform()->set_parent(parent->get_transform());
    UIWidget* w = go->AddComponent<UIWidget>();
    w->set_width(size);
    w->set_height(size);
    return w;
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<AnimatedAlpha>();
        Kelto::ClassOf<AnimatedColor>();
        Kelto::ClassOf<AnimatedWidget>();
        Kelto::ClassOf<UISnapshotPoint>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto* top = Kelto::New<GameObject>(Kelto::Str("Panel"));
    top->AddComponent<UIPanel>();

    // Alpha reaches both the widget and the panel of one object.
    UIWidget* both = NewWidget(top, 100);
    UIPanel* inner = both->get_gameObject()->AddComponent<UIPanel>();
    AnimatedAlpha* fade = both->get_gameObject()->AddComponent<AnimatedAlpha>();
    fade->alpha = 0.25f;
    harness.RunFrames(1);
    harness.Check(both->get_alpha() == 0.25f && inner->get_alpha() == 0.25f, "alpha sets the widget and the panel");

    // A new size component (1 × 1) makes a plain 100 × 100 widget the
    // widget minimum at once; then each row's size, rounded.
    UIWidget* sized = NewWidget(top, 100);
    AnimatedWidget* size = sized->get_gameObject()->AddComponent<AnimatedWidget>();
    harness.Check(sized->get_width() == 2 && sized->get_height() == 2, "a new one makes 100 × 100 into 2 × 2");
    const struct
    {
        float value;
        int32_t applied;
    } rows[] = {{10.5f, 11}, {10.4f, 10}, {-0.5f, 2}, {64.5f, 65}};
    for (const auto& row : rows)
    {
        size->width = row.value;
        size->height = row.value + 1;
        harness.RunFrames(1);
        harness.Check(sized->get_width() == row.applied && sized->get_height() >= 2,
                      ("width " + std::to_string(row.value) + " applies " + std::to_string(sized->get_width())).c_str());
    }

    // Disabled, it stops copying and the widget keeps the last value.
    size->set_enabled(false);
    size->width = 40;
    harness.RunFrames(1);
    harness.Check(sized->get_width() == 65, "disabled, the widget keeps the last applied width");

    UIWidget* tinted = NewWidget(top, 10);
    AnimatedColor* tint = tinted->get_gameObject()->AddComponent<AnimatedColor>();
    tint->color = LudraEngine::Color(1, 0, 0, 0.5f);
    harness.RunFrames(1);
    const LudraEngine::Color c = tinted->get_color();
    harness.Check(c.r == 1 && c.g == 0 && c.b == 0 && c.a == 0.5f, "the colour reaches the widget");

    UISnapshotPoint* point = Kelto::New<GameObject>(Kelto::Str("Snapshot"))->AddComponent<UISnapshotPoint>();
    harness.RunFrames(1);
    harness.Check(point->get_tag()->ToUTF8() == "EditorOnly" && point->fieldOfView == 35 && point->nearClip == -100,
                  "the snapshot point keeps its defaults and tags its object");
    return harness.Finish();
}
}  // namespace animatedtest

TEST(AnimatedWidgetProperties, CopyAlphaColourAndRoundedSizesIntoTheWidgetEachFrameWhileEnabled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(animatedtest::Run()), ::testing::ExitedWithCode(0), "");
}
