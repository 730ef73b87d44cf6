// Kit tweens on the player's own frames: scale, a component's float
// property and its whole-number one moved over their durations after their delays, completions with
// their parameter lists, kills, a rotation swung there and back, and the tween log.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace tweenkittest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A component with a float property the kit can fade.
class Faded : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_PROPERTY_DECL(float, alpha, { return level; }, { level = value < 0 ? 0 : value; })
    KELTO_MEMBER(float, level);
};

// A component with a whole-number property, as a widget's height.
class Sized : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_PROPERTY_DECL(int32_t, height, { return size; }, { size = value; })
    KELTO_MEMBER(int32_t, size);
};
}  // namespace tweenkittest
KELTO_DEFINE_NAMED(tweenkittest::Faded, "Tests", "Faded")
KELTO_DEFINE_NAMED(tweenkittest::Sized, "Tests", "Sized")

namespace
{
using TweenKit::KitTween;
using TweenKit::TweenArgs;
using TweenKit::TweenDriver;
using TweenKit::TweenEvent;
using Kit = TweenKit::Tweens;
using LudraEngine::Vector3;

void DeclareClasses()
{
    Kelto::ClassOf<TweenDriver>();
    Kelto::ClassOf<tweenkittest::Faded>();
    Kelto::ClassOf<tweenkittest::Sized>();
}

float Now()
{
    return LudraEngine::Time::get_realtimeSinceStartup();
}

int RunTweens()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    auto* box = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Box"));
    box->get_transform()->set_localScale(Vector3(0.2f, 0.2f, 0.2f));
    auto* faded = box->AddComponent<tweenkittest::Faded>();
    faded->level = 1.0f;

    // A scale to one over 0.2 s, completed with its parameter list.
    static int completions = 0;
    static int completedWith = 0;
    auto* done = TweenArgs::Complete::FromLambda([](TweenEvent* e) {
        ++completions;
        if (e->Params != nullptr)
            completedWith = *Kelto::Unbox<int32_t>((*e->Params)[0]);
    });
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(int32_t(50));
    Kelto::Handle<KitTween> grow(Kit::Start(
        box, 0.2f, TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitScale), 1.0f)->SetOnComplete(done, params)));
    const float start = Now();
    harness.RunUntil([&] { return !grow->get_IsRunning(); }, "the scale tween ends", 120);
    const float took = Now() - start;
    harness.Check(took > 0.18f && took < 0.26f, std::to_string(took).c_str());
    harness.Check(box->get_transform()->get_localScale().x == 1.0f, "the scale reached its value");
    harness.Check(completions == 1 && completedWith == 50, "the completion has its parameters");
    harness.Check(::Tweens().FindStarting("Box scale factor=1 value=1 1 1") >= 0, "the tween log has the scale");

    // An alpha held for its delay, then faded; a kill stops it silently.
    Kelto::Handle<KitTween> fade(Kit::Start(
        box, 0.5f, TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitAlpha), 0.0f)->SetDelay(1.5f)->SetOnComplete(done)));
    const float fadeStart = Now();
    harness.RunUntil([&] { return Now() - fadeStart >= 1.4f; }, "1.4 s pass", 200);
    harness.Check(faded->level == 1.0f, "the alpha stays for the delay");
    harness.RunUntil([&] { return !fade->get_IsRunning(); }, "the fade ends", 200);
    const float fadeTook = Now() - fadeStart;
    harness.Check(fadeTook > 1.95f && fadeTook < 2.06f, std::to_string(fadeTook).c_str());
    harness.Check(faded->level == 0.0f && completions == 2, "faded out and completed");
    harness.Check(::Tweens().FindStarting("Box alpha factor=") >= 0, "the tween log has the alpha");

    faded->level = 1.0f;
    Kelto::Handle<KitTween> killed(
        Kit::Start(box, 0.5f, TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitAlpha), 0.0f)->SetOnComplete(done)));
    harness.RunFrames(3);
    const float at = faded->level;
    Kit::Kill(killed.Get());
    harness.RunFrames(40);
    harness.Check(faded->level == at && at < 1.0f && completions == 2 && Kit::Count() == 0,
                  "a kill stops it where it is, without its completion");

    // A whole-number height unrolls through whole steps to its value.
    auto* sized = box->AddComponent<tweenkittest::Sized>();
    sized->size = 25;
    Kelto::Handle<KitTween> unroll(Kit::Start(box, 0.3f, TweenArgs::Make(Kelto::Str("height"), 450.0f)));
    harness.RunUntil([&] { return sized->size != 25; }, "the height moves", 120);
    const int32_t midway = sized->size;
    harness.Check(midway > 25 && midway < 450, ("the height moves: " + std::to_string(midway)).c_str());
    harness.RunUntil([&] { return !unroll->get_IsRunning(); }, "the height tween ends", 120);
    harness.Check(sized->size == 450, ("the height reached its value: " + std::to_string(sized->size)).c_str());

    // A swing from -3 to 3 degrees in 0.05 s, ten runs there and back: it
    // passes 0 (not 180), turns at 3, and completes once after 0.5 s back
    // at -3. Stepped by hand to land on the turns.
    auto* swung = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Swung"));
    swung->get_transform()->set_localEulerAngles(Vector3(0, 0, -3));
    static int swings = 0;
    Kit::Start(swung, 0.05f,
               TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitRotation), Vector3(0, 0, 3))
                   ->SetYoyoLoops(10)
                   ->SetOnComplete(TweenArgs::Complete::FromLambda([](TweenEvent*) { ++swings; })));
    auto angle = [&] {
        return std::remainder(swung->get_transform()->get_localRotation().get_eulerAngles().z, 360.0f);
    };
    const float steps[] = {0.025f, 0.025f, 0.0125f, 0.4f, 0.036f, 0.002f};
    const float angles[] = {0.0f, 3.0f, 1.5f, 1.5f, -2.82f, -3.0f};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        Kit::Step(steps[i]);
        harness.Check(std::abs(angle() - angles[i]) < 0.05f,
                      ("swing step " + std::to_string(i) + ": " + std::to_string(angle()) + " degrees").c_str());
        harness.Check(swings == (i + 1 == std::size(steps) ? 1 : 0), "one completion, after the tenth run");
    }
    harness.Check(::Tweens().FindStarting("Swung rotation factor=") >= 0, "the tween log has the rotation");

    // A tween whose object is destroyed ends quietly.
    auto* gone = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Gone"));
    Kelto::Handle<KitTween> orphan(
        Kit::Start(gone, 0.5f, TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitPosition), Vector3(1, 2, 3))));
    LudraEngine::Object::Destroy(gone);
    harness.RunFrames(40);
    harness.Check(!orphan->get_IsRunning() && Kit::Count() == 0, "a destroyed object's tween ends");
    return harness.Finish();
}
}  // namespace

TEST(TweenKit, TweensMoveAfterTheirDelaysCompleteWithTheirParametersAndKillsStopThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTweens()), ::testing::ExitedWithCode(0), "");
}
