// Progress bars, sliders and scroll bars on the engine's frames (each
// scenario in a player of its own): stepped values and their notifications,
// what the foreground draws, pans, the scroll bar's region and size, and a
// thumb dragged through a camera's screen points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIWidget.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace bartest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Counts the change notifications it hears, and the bar they named.
class ChangeCounter : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Checks compare this against a count taken earlier, because one counter lives through many
    // steps of a scenario.
    KELTO_MEMBER(int32_t, changes);
    KELTO_MEMBER(UIProgressBar*, heard);
    KELTO_METHOD_DECL(void, Changed, ())
    {
        // The callback takes no argument, so the sender has to be read from the static current bar
        // while the notification is running.
        ++changes;
        heard = UIProgressBar::current;
    }
};
}  // namespace bartest
KELTO_DEFINE_NAMED(bartest::ChangeCounter, "Tests", "ChangeCounter")

namespace bartest
{
// Builds the player for one scenario. The options, with the script classes the scenario uses, have
// to be handed to Prepare before Launch starts the player, so a scenario that adds another script
// type should list it here.
ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIProgressBar>();
        Kelto::ClassOf<UISlider>();
        Kelto::ClassOf<UIScrollBar>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<ChangeCounter>();
        Kelto::ClassOf<UIEventListener>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    return harness;
}

// The tolerance is 0.0001, fine enough to tell the 0.0005 used below from 0. A value that is not a
// number compares false and so fails its check.
bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-4f;
}

// Draw regions are compared by component: x and y hold the lower edges and z and w the upper ones,
// as fractions of the widget. A bar filled to a quarter from the left is (0, 0, 0.25, 1).
bool Near(Vector4 a, Vector4 b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}

// A bar of class T whose foreground is a 200 x 20 widget centred on it,
// its changes counted.
template <class T>
T* NewBar(const char* name, ChangeCounter*& counter)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* fgo = Kelto::New<GameObject>(Kelto::Str("Foreground"));
    // The foreground gets no offset of its own, so its centre is the bar's origin. The screen
    // points of the slider scenario rely on that and on the width of 200.
    fgo->get_transform()->set_parent(go->get_transform());
    auto* fg = fgo->AddComponent<UIWidget>();
    fg->set_width(200);
    fg->set_height(20);
    T* bar = go->AddComponent<T>();
    bar->set_foregroundWidget(fg);
    counter = go->AddComponent<ChangeCounter>();
    // The delegate finds its method by the text "Changed", so renaming the method in ChangeCounter
    // means changing this string too.
    EventDelegate::Add(bar->onChange, Kelto::New<EventDelegate>(counter, Kelto::Str("Changed")));
    return bar;
}

int RunProgress()
{
    ScreenHarness& harness = Start();
    ChangeCounter* counter = nullptr;
    UIProgressBar* bar = NewBar<UIProgressBar>("Bar", counter);
    // Five steps leave four intervals, so the values that can show are 0, 0.25, 0.5, 0.75 and 1.
    // The count is set before the first frame, and so before the bar's Start.
    bar->numberOfSteps = 5;
    harness.RunFrames(1);
    harness.Check(counter->changes == 1 && counter->heard == bar, "Start notifies once, naming the bar");

    // Five steps: values show as quarters; a change within a step is silent.
    struct Case
    {
        float set;
        float shown;
        int notified;  // notifications it adds
    };
    // The rows depend on their order, as each count is relative to the value the row before left.
    // 0.3 * 4 = 1.2 goes to step 1 and shows 0.25; 0.4 * 4 = 1.6 goes to step 2 and shows 0.5. The
    // second 0.3 is silent because 0.26 already showed 0.25. -2 and 7 are clamped to the ends.
    const Case cases[] = {{0.3f, 0.25f, 1}, {0.4f, 0.5f, 1}, {0.26f, 0.25f, 1}, {0.3f, 0.25f, 0}, {-2, 0, 1}, {7, 1, 1}};
    for (const Case& c : cases)
    {
        const int before = counter->changes;
        bar->set_value(c.set);
        harness.Check(Near(bar->get_value(), c.shown) && counter->changes - before == c.notified,
                      (std::to_string(c.set) + " shows " + std::to_string(c.shown)).c_str());
    }
    bar->set_value(0.3f);
    // Zero steps turn the rounding off, so the getter gives the stored number. Had the setter kept
    // the rounded value, this would read 0.25.
    bar->numberOfSteps = 0;
    harness.Check(Near(bar->get_value(), 0.3f), "the raw value moved within the step");

    // An empty plain foreground draws nothing.
    UIWidget* fg = bar->get_foregroundWidget();
    // The region still follows the value while the widget is disabled, so both are checked
    // together.
    bar->set_value(0.0005f);
    harness.Check(!fg->get_enabled() && Near(fg->get_drawRegion(), Vector4(0, 0, 0.0005f, 1)),
                  "at 0.0005 the foreground is disabled");
    bar->set_value(0.001f);
    harness.Check(fg->get_enabled(), "at 0.001 the foreground is enabled");

    // A faded bar stops taking touches, through 3D and 2D colliders alike.
    auto* collider = fg->get_gameObject()->AddComponent<LudraEngine::BoxCollider>();
    auto* bgo = Kelto::New<GameObject>(Kelto::Str("Background"));
    bgo->get_transform()->set_parent(bar->get_transform());
    bar->set_backgroundWidget(bgo->AddComponent<UIWidget>());
    auto* flat = bgo->AddComponent<LudraEngine::BoxCollider2D>();
    bar->set_alpha(0.0005f);
    // The disabled state is taken now, because the next change of alpha switches the colliders on
    // again.
    const bool off = !collider->get_enabled() && !flat->get_enabled();
    bar->set_alpha(0.002f);
    harness.Check(off && collider->get_enabled() && flat->get_enabled(),
                  "alpha 0.0005 disables the colliders, 0.002 enables them");

    bar->set_fillDirection(UIProgressBar::FillDirection::TopToBottom);
    bar->set_value(0.5f);
    // Only the pan's y counts on a vertical bar, and upwards lowers a value that grows downwards:
    // 0.5 - 0.3 = 0.2. The fill hangs from the top, so its lower edge is at 1 - 0.2 = 0.8.
    bar->OnPan(Vector2(0.1f, 0.3f));
    harness.Check(Near(bar->get_value(), 0.2f) && Near(fg->get_drawRegion(), Vector4(0, 0.8f, 1, 1)),
                  "a pan of (0.1, 0.3) on a top-to-bottom bar at 0.5 leaves 0.2");
    // The result becomes the exit code of the child process, which the test expects to be 0.
    return harness.Finish();
}

int RunScrollBarAndSlider()
{
    ScreenHarness& harness = Start();
    ChangeCounter* counter = nullptr;
    UIScrollBar* bar = NewBar<UIScrollBar>("ScrollBar", counter);
    harness.RunFrames(1);
    bar->set_barSize(0.2f);
    UIWidget* fg = bar->get_foregroundWidget();
    const float values[] = {0, 1, 0.5f};
    // A thumb of size 0.2 leaves 0.8 of the track to travel, so its lower edge is value * 0.8: 0,
    // 0.8 and 0.4, with the upper edge 0.2 further. Unlike a plain bar, a scroll bar still draws
    // its foreground at value 0.
    const Vector4 regions[] = {Vector4(0, 0, 0.2f, 1), Vector4(0.8f, 0, 1, 1), Vector4(0.4f, 0, 0.6f, 1)};
    for (int i = 0; i < 3; ++i)
    {
        bar->set_value(values[i]);
        harness.Check(Near(fg->get_drawRegion(), regions[i]) && fg->get_enabled(),
                      ("size 0.2 at " + std::to_string(values[i])).c_str());
    }
    const int before = counter->changes;
    // The size is clamped to 0 first; going from 0.2 to 0 is a change and so notifies once.
    bar->set_barSize(-1);
    harness.Check(bar->get_barSize() == 0 && counter->changes == before + 1, "barSize -1 stores 0 and notifies");
    // At size 1 the thumb has no room to travel, so a touch position cannot be turned into a
    // value.
    bar->set_barSize(1);
    const float kept = bar->get_value();
    harness.Check(Near(bar->LocalToValue(Vector2(30, 0)), kept), "a full-size bar maps every touch to its value");

    // A thumb grabbed at 0.7 where the finger maps to 0.6 keeps the 0.1.
    UISlider* slider = NewBar<UISlider>("Slider", counter);
    harness.RunFrames(1);
    auto* camGo = Kelto::New<GameObject>(Kelto::Str("Camera"));
    camGo->get_transform()->set_position(Vector3(0, 0, -100));
    auto* cam = camGo->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(160);
    // The slider turns screen points into values through this camera, so it has to be set before
    // the first touch.
    UICamera::currentCamera = cam;
    // The foreground spans local x -100 to 100: value v lies at x = 200 v - 100.
    auto screenAt = [&](float v) {
        const Vector3 p = cam->WorldToScreenPoint(slider->get_transform()->TransformPoint(Vector3(200 * v - 100, 0, 0)));
        return Vector2(p.x, p.y);
    };
    slider->set_value(0.7f);
    UICamera::set_lastEventPosition(screenAt(0.6f));
    // The press records the distance between value and finger, 0.7 - 0.6 = 0.1. The drag then
    // gives 0.8 + 0.1 = 0.9. The drag's own delta is zero, which shows that the position is what
    // counts.
    slider->OnPressForeground(slider->get_gameObject(), true);
    UICamera::set_lastEventPosition(screenAt(0.8f));
    slider->OnDragForeground(slider->get_gameObject(), Vector2(0, 0));
    harness.Check(Near(slider->get_value(), 0.9f), ("dragged to 0.8 the slider shows 0.9: " +
                                                    std::to_string(slider->get_value())).c_str());
    UICamera::set_lastEventPosition(screenAt(0.25f));
    // A background press takes no grab distance: the 0.1 of the earlier thumb drag must not show
    // up here.
    slider->OnPressBackground(slider->get_gameObject(), true);
    harness.Check(Near(slider->get_value(), 0.25f), "a touch on the background takes the value under it");
    UICamera::set_currentScheme(UICamera::ControlScheme::Controller);
    UICamera::set_lastEventPosition(screenAt(0.5f));
    slider->OnPressBackground(slider->get_gameObject(), true);
    harness.Check(Near(slider->get_value(), 0.25f), "under the controller scheme touches change nothing");
    // Had the pan been taken, the value would have gone up from 0.25.
    slider->OnPan(Vector2(0.5f, 0));
    harness.Check(Near(slider->get_value(), 0.25f), "a slider without an enabled collider ignores pans");

    // A background and a thumb with 2D colliders take the slider's touches.
    auto* flat = Kelto::New<GameObject>(Kelto::Str("Flat"));
    // The colliders sit on the children and not on the slider's object, and all are in place
    // before the frame in which the slider starts, when it looks for objects to listen on.
    auto* bgo = Kelto::New<GameObject>(Kelto::Str("FlatBackground"));
    bgo->get_transform()->set_parent(flat->get_transform());
    bgo->AddComponent<LudraEngine::BoxCollider2D>();
    auto* tgo = Kelto::New<GameObject>(Kelto::Str("FlatThumb"));
    tgo->get_transform()->set_parent(flat->get_transform());
    tgo->AddComponent<LudraEngine::BoxCollider2D>();
    UISlider* flatSlider = flat->AddComponent<UISlider>();
    flatSlider->set_backgroundWidget(bgo->AddComponent<UIWidget>());
    flatSlider->thumb = tgo->get_transform();
    harness.RunFrames(1);
    harness.Check(bgo->GetComponent<UIEventListener>() != nullptr && tgo->GetComponent<UIEventListener>() != nullptr &&
                      flat->GetComponent<UIEventListener>() == nullptr,
                  "the slider listens on its 2D-collided background and thumb");
    return harness.Finish();
}
}  // namespace bartest

TEST(UIProgressBar, StepsClampsDrawsAndPans)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in a child process, which the threadsafe style starts afresh, so no static
    // state such as the current camera or scheme passes from one test to the other.
    EXPECT_EXIT(std::exit(bartest::RunProgress()), ::testing::ExitedWithCode(0), "");
}

TEST(UIScrollBar, RegionsFollowTheSizeAndASliderThumbKeepsItsGrab)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(bartest::RunScrollBarAndSlider()), ::testing::ExitedWithCode(0), "");
}
