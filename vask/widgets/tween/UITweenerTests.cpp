// Tweens and springs on the engine's frames and virtual clock (each scenario
// in a player of its own); what the tweens set reaches the harness's log.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Attribute.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::Vector3;

namespace tweentest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A tween recording what it is given.
class Probe : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(float, last);
    KELTO_MEMBER(bool, finished);
    KELTO_MEMBER(int32_t, samples);
    // Gets the value after easing and curve; with the defaults, linear and the identity curve, it
    // equals the tween factor.
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override
    {
        last = factor;
        finished = isFinished;
        ++samples;
    }
};

// Counts the finishes it hears, by name.
class Listener : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, once);
    KELTO_MEMBER(int32_t, always);
    // Found by their names as strings in the finish entries below, so a rename has to change both
    // places.
    KELTO_METHOD_DECL(void, Once, ()) { ++once; }
    KELTO_METHOD_DECL(void, Always, ()) { ++always; }
};
}  // namespace tweentest
KELTO_DEFINE_NAMED(tweentest::Probe, "Tests", "Probe")
KELTO_DEFINE_NAMED(tweentest::Listener, "Tests", "Listener")

namespace tweentest
{
bool Near(float a, float b, float tolerance = 1e-3f)
{
    return std::fabs(a - b) < tolerance;
}

ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<Probe>();
        Kelto::ClassOf<Listener>();
        Kelto::ClassOf<TweenAlpha>();
        Kelto::ClassOf<TweenRotation>();
        Kelto::ClassOf<TweenVolume>();
        Kelto::ClassOf<SpringPanel>();
        Kelto::ClassOf<SpringPosition>();
        Kelto::ClassOf<UIPanel>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    return harness;
}

Probe* NewProbe(UITweener::Style style, float duration)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Tweened"));
    auto* p = go->AddComponent<Probe>();
    // Style and duration are set right after the component is added, before a frame has run its
    // Start, so the first update already sees them.
    p->style = style;
    p->duration = duration;
    return p;
}

int RunFactors()
{
    ScreenHarness& harness = Start();
    Probe* instant = NewProbe(UITweener::Style::Once, 0);
    // Duration 0 keeps the rate of 1000 per second, so the first step overshoots 1, is clamped to
    // it and goes to the probe with isFinished set; the tween then disables itself.
    harness.RunFrames(2);
    harness.Check(instant->last == 1 && instant->finished && !instant->get_enabled(),
                  "a once tween of duration 0 finishes at 1 on its first update");

    // Factors placed by hand, then one step of a frame that moves nothing more
    // than the step adds: the wrap rules decide.
    struct Case
    {
        UITweener::Style style;
        float factor;  // before the step
        bool reverse;
        float expected;
        bool reversed;  // playing backwards afterwards
    };
    // Traced through Update: looping drops the whole part, 1.25 - 1 = 0.25; ping-pong folds the
    // top, 1 - 0.25 = 0.75, and turns to reverse; below 0 it changes the sign, -0.25 to 0.25, and
    // turns to forward.
    const Case cases[] = {
        {UITweener::Style::Loop, 1.25f, false, 0.25f, false},
        {UITweener::Style::PingPong, 1.25f, false, 0.75f, true},
        {UITweener::Style::PingPong, -0.25f, true, 0.25f, false},
    };
    for (const Case& c : cases)
    {
        // A duration so long that one frame's step is negligible.
        Probe* p = NewProbe(c.style, 1e7f);
        // Play runs an update itself. From 0 a reversed ping-pong step would fall below 0 and turn
        // the direction before the case begins; the middle leaves room on both sides.
        p->mFactor = 0.5f;
        p->Play(!c.reverse);
        // Written to the field because set_tweenFactor clamps to 0..1 and would lose the
        // overshoot.
        p->mFactor = c.factor;
        // Called directly rather than by a frame, so exactly one step lies between the placed
        // factor and the check.
        p->Update();
        harness.Check(Near(p->get_tweenFactor(), c.expected) &&
                          (p->get_direction() == AnimationOrTween::Direction::Reverse) == c.reversed,
                      (std::to_string(c.factor) + " wraps to " + std::to_string(c.expected)).c_str());
    }
    // 0.5 falls in the second parabola: 0.5 - 0.545454 = -0.045454, and 7.5625 * 0.002066 + 0.75 =
    // 0.765625.
    harness.Check(Near(UITweener::BounceLogic(0.5f), 0.765625f, 1e-4f), "BounceLogic(0.5) is about 0.765625");

    // A one-shot and a normal finish entry: both fire, the normal one stays.
    Probe* once = NewProbe(UITweener::Style::Once, 0.05f);
    auto* listener = once->get_gameObject()->AddComponent<Listener>();
    // The last argument marks the entry as one-shot, which decides whether Update adds it back
    // after the finish.
    EventDelegate::Add(once->onFinished, Kelto::New<EventDelegate>(listener, Kelto::Str("Once")), true);
    EventDelegate::Add(once->onFinished, Kelto::New<EventDelegate>(listener, Kelto::Str("Always")), false);
    // Ten frames have to cover the 0.05 seconds and one more update, since a factor of exactly 1
    // does not finish yet.
    harness.RunFrames(10);
    harness.Check(listener->once == 1 && listener->always == 1 && once->onFinished->get_Count() == 1,
                  "both finish entries fire; only the normal one stays");
    // The finished tween rests at factor 1, where playing forward would end at once; this returns
    // it to 0 so the second run has its full length.
    once->ResetToBeginning();
    once->PlayForward();
    harness.RunFrames(10);
    // The counters add up over both runs: always goes from 1 to 2, while once stays at 1.
    harness.Check(listener->once == 1 && listener->always == 2, "the next run fires the normal entry alone");
    return harness.Finish();
}

int RunKinds()
{
    ScreenHarness& harness = Start();
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Holder"));
    go->AddComponent<UIPanel>();
    auto* listener = go->AddComponent<Listener>();
    auto* existing = go->AddComponent<TweenAlpha>();
    // Switched off so the tween's own updates stay out of the way; group 0, the default, makes
    // this the component UITweener::Begin reuses.
    existing->set_enabled(false);
    existing->AddOnFinished(Kelto::New<EventDelegate>(listener, Kelto::Str("Always")));
    TweenAlpha* alpha = TweenAlpha::Begin(go, 0, 0.5f);
    harness.Check(alpha == existing && Near(go->GetComponent<UIPanel>()->get_alpha(), 0.5f) && !alpha->get_enabled() &&
                      listener->always == 0,
                  "TweenAlpha.Begin(go, 0, 0.5) applies at once and fires nothing");

    // Turns through 350 degrees: halfway is 175, not the short way back.
    auto* turning = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Turning"));
    auto* rotation = turning->AddComponent<TweenRotation>();
    rotation->to = Vector3(0, 0, 350);
    // The start stays at zero, and 350 * 0.5 = 175; a shortest-arc blend would pass through -5,
    // read back as 355. Sampling by hand needs no frame and logs a single step, which the count of
    // 1 below relies on.
    rotation->Sample(0.5f, false);
    const float z = turning->get_transform()->get_localRotation().get_eulerAngles().z;
    harness.Check(Near(z, 175, 0.01f), (std::string("TweenRotation 0 -> 350 at one half: ") + std::to_string(z)).c_str());
    harness.Check(Tweens().CountStarting("Turning rotation factor=0.5") == 1, "the tween log has the step");

    // A clipped panel's spring: one unit right moves the clip offset one left.
    auto* clipped = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Clipped"));
    auto* panel = clipped->AddComponent<UIPanel>();
    panel->set_clipping(UIDrawCall::Clipping::SoftClip);
    SpringPanel::Begin(clipped, Vector3(1, 0, 0), 8);
    // The spring snaps to its target within 0.1 units and then disables itself, so the position
    // can be compared exactly. The clip offset is a sum of per-frame differences and gets a
    // tolerance.
    harness.RunUntil([&] { return !clipped->GetComponent<SpringPanel>()->get_enabled(); }, "the spring arrives", 600);
    harness.Check(clipped->get_transform()->get_localPosition().x == 1 && Near(panel->get_clipOffset().x, -1),
                  "the panel moved +1 x and its clip offset -1");

    // Content beyond the clip region comes back inside: at once, or by a spring.
    panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 100, 100));
    auto* content = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Content"));
    content->get_transform()->set_parent(clipped->get_transform());
    // Far outside a region 100 wide, even with the clip offset of about -1 left by the spring.
    content->get_transform()->set_localPosition(Vector3(200, 0, 0));
    auto* box = content->AddComponent<UIWidget>();
    box->set_width(20);
    box->set_height(20);
    harness.RunFrames(1);
    const float before = content->get_transform()->get_localPosition().x;
    // No frame runs before the next call, so the spring started here is still enabled when the
    // immediate call has to stop it.
    harness.Check(panel->ConstrainTargetToBounds(content->get_transform(), false) &&
                      content->GetComponent<SpringPosition>() != nullptr &&
                      content->GetComponent<SpringPosition>()->get_enabled(),
                  "outside the region a spring starts");
    // The call comes first in the condition: the later operands read what it changed.
    harness.Check(panel->ConstrainTargetToBounds(content->get_transform(), true) &&
                      !content->GetComponent<SpringPosition>()->get_enabled() &&
                      content->get_transform()->get_localPosition().x < before,
                  "immediately, the target moves in and its spring stops");
    harness.Check(!panel->ConstrainTargetToBounds(content->get_transform(), true), "inside, nothing moves");

    // A spring on an object without a panel switches itself off.
    auto* bare = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Bare"));
    SpringPanel* lost = SpringPanel::Begin(bare, Vector3(5, 0, 0), 8);
    // Its update looks for the panel, finds none and disables the spring before writing a
    // position, so x stays 0 although the target is 5.
    harness.RunFrames(2);
    harness.Check(!lost->get_enabled() && bare->get_transform()->get_localPosition().x == 0,
                  "a panel spring without a panel disables itself");

    // A volume tween of no duration still runs its first update: the volume
    // reaches 0, the inaudible source is switched off, the finished list fires.
    auto* speaker = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Speaker"));
    auto* source = speaker->AddComponent<LudraEngine::AudioSource>();
    source->set_volume(0.8f);
    auto* heard = speaker->AddComponent<Listener>();
    TweenVolume* fade = TweenVolume::Begin(speaker, 0, 0);
    // Added after Begin, yet in time: the finish comes with the first update, not inside Begin.
    fade->AddOnFinished(Kelto::New<EventDelegate>(heard, Kelto::Str("Always")));
    harness.Check(Near(fade->from, 0.8f) && heard->always == 0 && source->get_enabled(),
                  "TweenVolume.Begin(go, 0, 0) waits for its first update");
    harness.RunFrames(2);
    harness.Check(source->get_volume() == 0 && !source->get_enabled() && heard->always == 1 && !fade->get_enabled(),
                  "then the volume is 0, the source off and the finished list fired");
    // The component whose run has ended is used again; Configure puts the factor back to 0 and
    // enables it.
    TweenVolume* back = TweenVolume::Begin(speaker, 0, 0.5f);
    harness.RunFrames(2);
    harness.Check(back == fade && Near(source->get_volume(), 0.5f) && source->get_enabled(),
                  "an audible volume switches the source on again");
    fade->set_volume(0.25f);
    harness.Check(Near(source->get_volume(), 0.25f) && Near(fade->get_volume(), 0.25f),
                  "the older alias property forwards to value");

    // Without a source: one error, the tween stops, its value reads 0.
    harness.ExpectError(LudraLiterals::kWidgetTweenVolumeNoSource);
    auto* mute = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Mute"));
    TweenVolume* silent = TweenVolume::Begin(mute, 1, 1);
    // Two frames are far short of the 1 second duration, so a disabled tween here comes from the
    // missing source, not from a finished run.
    harness.RunFrames(2);
    harness.Check(!silent->get_enabled() && silent->get_value() == 0 && silent->get_audioSource() == nullptr,
                  "a volume tween without a source disables itself and reads 0");
    return harness.Finish();
}
}  // namespace tweentest

// The obsolete note on a class's property `name`, or null.
std::string ObsoleteNote(Kelto::ScriptClass* klass, const char* name)
{
    for (const Kelto::ScriptProperty* property : klass->properties)
        if (property->name == name)
            if (auto* note = static_cast<System::ObsoleteAttribute*>(
                    Kelto::FindAttributeObject(property->attributeObjects, Kelto::ClassOf<System::ObsoleteAttribute>()));
                note != nullptr)
                return note->get_Message()->ToUTF8();
    // Reached both when the class has no such property and when the property carries no such note.
    return "";
}

TEST(UITweener, TheKindsOlderValuePropertiesAreMarkedObsolete)
{
    Kelto::Initialize();
    const std::pair<Kelto::ScriptClass*, const char*> aliases[] = {
        {Kelto::ClassOf<TweenAlpha>(), "alpha"},       {Kelto::ClassOf<TweenColor>(), "color"},
        {Kelto::ClassOf<TweenFOV>(), "fov"},           {Kelto::ClassOf<TweenOrthoSize>(), "orthoSize"},
        {Kelto::ClassOf<TweenWidth>(), "width"},       {Kelto::ClassOf<TweenHeight>(), "height"},
        {Kelto::ClassOf<TweenVolume>(), "volume"},     {Kelto::ClassOf<TweenPosition>(), "position"},
        {Kelto::ClassOf<TweenRotation>(), "rotation"}, {Kelto::ClassOf<TweenScale>(), "scale"},
    };
    for (const auto& [klass, name] : aliases)
        EXPECT_EQ(ObsoleteNote(klass, name), "Use 'value' instead") << name;
    // Counter-check: the note sits on the older alias and not on value.
    EXPECT_EQ(ObsoleteNote(Kelto::ClassOf<TweenAlpha>(), "value"), "");
}

TEST(UITweener, FactorsWrapByStyleAndFinishesFireTheirLists)
{
    // The threadsafe style runs the test binary again for the child, so the scenario starts in a
    // fresh process and its exit ends only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tweentest::RunFactors()), ::testing::ExitedWithCode(0), "");
}

TEST(UITweener, KindsApplyTheirValuesAndSpringsArrive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tweentest::RunKinds()), ::testing::ExitedWithCode(0), "");
}
