// The colour picker on the engine's frames (a 480 × 320 screen whose camera
// shows one unit a pixel, a 64 × 32 field at its centre): the field's
// colours, the texture painted at start, a colour selected in code, a pan
// past the edges with the marker following, a tap picking the point under it with the callbacks told
// which picker runs them, a press under the controller scheme picking
// nothing, and a field too large for a texture clamped first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WidgetTestSupport.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIColorPicker.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UITexture.h"

using namespace vask::widgets;
using LudraEngine::Color;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace pickertest
{
bool Near(Color a, Color b)
{
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f && a.a == 1;
}

UIColorPicker* NewPicker(Transform* parent, int32_t width, int32_t height)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str("Picker"));
    go->get_transform()->set_parent(parent);
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    UITexture* field = go->AddComponent<UITexture>();
    field->set_width(width);
    field->set_height(height);
    go->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(static_cast<float>(width), static_cast<float>(height), 1));
    return go->AddComponent<UIColorPicker>();
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UITexture>();
        Kelto::ClassOf<UIColorPicker>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();

    const struct
    {
        float x, y;
        Color expected;
        const char* what;
    } samples[] = {
        {0, 0.5f, {1, 0, 0, 1}, "the left edge at mid height is red"},
        {0, 0, {0, 0, 0, 1}, "the bottom is black (left)"},
        {0.3f, 0, {0, 0, 0, 1}, "the bottom is black (middle)"},
        {1, 0, {0, 0, 0, 1}, "the bottom is black (right)"},
        {0.3f, 1, {1, 1, 1, 1}, "the top is white"},
        {1, 0.5f, {0.5f, 0.5f, 0.5f, 1}, "the right edge at mid height is middle grey"},
        {2.0f / 7.0f, 0.25f, {0, 0.5f, 0, 1}, "green at a quarter height is half dark"},
    };
    for (const auto& s : samples)
        harness.Check(Near(UIColorPicker::Sample(s.x, s.y), s.expected), s.what);

    vask::widgets::testing::NewPixelCamera(160)->get_gameObject()->AddComponent<UICamera>();
    auto* panel = Kelto::New<GameObject>(Kelto::Str("Panel"));
    panel->AddComponent<UIPanel>();
    UIColorPicker* picker = NewPicker(panel->get_transform(), 64, 32);
    int calls = 0;
    bool toldWhich = true;
    EventDelegate::Add(picker->onChange, EventDelegate::Callback::FromLambda([&] {
                           ++calls;
                           toldWhich = toldWhich && UIColorPicker::current == picker;
                       }));
    harness.RunFrames(2);
    LudraEngine::Texture* painted = picker->GetComponent<UITexture>()->get_mainTexture();
    harness.Check(painted != nullptr && painted->get_width() == 64 && painted->get_height() == 32 && calls == 1,
                  "the field is painted at the widget's size and its start value selected");

    // Pure red lies at the left edge on the middle row.
    const Vector2 red = picker->Select(Color(1, 0, 0, 1));
    harness.Check(red.x < 0.05f && std::fabs(red.y - 0.5f) <= 1.0f / 32 && Near(picker->value, Color(1, 0, 0, 1)),
                  ("red is found at the left edge, mid height: " + std::to_string(red.x) + ", " + std::to_string(red.y)).c_str());

    // A pan past the edges stops at them; the marker goes to the point.
    auto* markerObject = Kelto::New<GameObject>(Kelto::Str("Marker"));
    markerObject->get_transform()->set_parent(panel->get_transform());
    picker->selectionWidget = markerObject->AddComponent<UIWidget>();
    picker->OnPan(Vector2(5, -5));
    const Vector3 marker = markerObject->get_transform()->get_position();
    harness.Check(picker->Picked().x == 1 && picker->Picked().y == 0 && Near(picker->value, Color(0, 0, 0, 1)),
                  "a pan past the edges keeps the point at 1 and 0");
    harness.Check(std::fabs(marker.x - 32) < 0.01f && std::fabs(marker.y + 16) < 0.01f,
                  ("the marker sits on the field's bottom-right corner: " + std::to_string(marker.x) + ", " +
                   std::to_string(marker.y))
                      .c_str());

    // A tap at the field's centre picks the colour there.
    harness.Tap(240, 160);
    harness.RunFrames(1);
    const Vector2 tapped = picker->Picked();
    harness.Check(std::fabs(tapped.x - 0.5f) < 0.05f && std::fabs(tapped.y - 0.5f) < 0.05f &&
                      Near(picker->value, UIColorPicker::Sample(tapped.x, tapped.y)) && toldWhich &&
                      UIColorPicker::current == nullptr,
                  ("a tap picks under the pointer: " + std::to_string(tapped.x) + ", " + std::to_string(tapped.y)).c_str());
    const Vector3 tappedMarker = markerObject->get_transform()->get_position();
    harness.Check(std::fabs(tappedMarker.x - (tapped.x - 0.5f) * 64) < 0.01f &&
                      std::fabs(tappedMarker.y - (tapped.y - 0.5f) * 32) < 0.01f,
                  "the marker follows the tap");

    // Under the controller scheme a press picks nothing.
    picker->OnPan(Vector2(-1, -1));
    UICamera::set_currentScheme(UICamera::ControlScheme::Controller);
    const int before = calls;
    picker->OnPress(true);
    harness.Check(calls == before && picker->Picked().x == 0 && picker->Picked().y == 0, "a controller press picks nothing");
    UICamera::set_currentScheme(UICamera::ControlScheme::Mouse);

    // A field wider than a texture may be is painted at the limit.
    UIColorPicker* wide = NewPicker(panel->get_transform(), 4000, 4);
    harness.RunFrames(1);
    LudraEngine::Texture* clamped = wide->GetComponent<UITexture>()->get_mainTexture();
    harness.Check(clamped != nullptr && clamped->get_width() == UIColorPicker::kMaxSide && clamped->get_height() == 4,
                  "a field over 2048 wide is clamped before its texture is made");
    return harness.Finish();
}
}  // namespace pickertest

TEST(UIColorPicker, SamplesItsFieldSelectsColoursAndPicksUnderThePointer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(pickertest::Run()), ::testing::ExitedWithCode(0), "");
}
