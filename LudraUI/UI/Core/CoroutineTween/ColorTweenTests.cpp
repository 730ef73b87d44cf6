// Colour tweens: the colour at a fraction for each mode, the coroutine's
// steps against the frame clock, and the runner's one-tween-at-a-time rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LudraEngine/Time.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"
#include "LudraUI/UI/Core/CoroutineTween/TweenRunner.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace TweenTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::Color;
using LudraEngine::UI::CoroutineTween::ColorTween;
using LudraEngine::UI::CoroutineTween::ColorTweenMode;
using Runner = LudraEngine::UI::CoroutineTween::TweenRunner<ColorTween>;

std::vector<Color> g_Colors;

class TweenHost : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace TweenTests

KELTO_DEFINE_NAMED(TweenTests::TweenHost, "Tests", "TweenHost")

namespace TweenTests
{
testing::AssertionResult Near(Color actual, Color expected)
{
    const float d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (float x : d)
        if (std::fabs(x) > 1e-5f)
            return testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                               << actual.a << ")";
    return testing::AssertionSuccess();
}

class ColorTweenTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        g_Colors.clear();
        StartClock();
    }
    void TearDown() override
    {
        LudraEngine::Time::set_timeScale(1.0f);
        CanvasUITest::TearDown();
    }
    static ColorTween Tween(Color from, Color to, ColorTweenMode mode, float duration, bool listened = true,
                            bool ignoreTimeScale = false)
    {
        ColorTween tween{};
        tween.set_startColor(from);
        tween.set_targetColor(to);
        tween.set_tweenMode(mode);
        tween.set_duration(duration);
        tween.set_ignoreTimeScale(ignoreTimeScale);
        if (listened)
            tween.AddOnChangedCallback(ColorTween::Callback::FromLambda([](Color c) { g_Colors.push_back(c); }));
        return tween;
    }
    // The alpha of every colour applied so far.
    static std::vector<float> Alphas()
    {
        std::vector<float> alphas;
        for (const Color& c : g_Colors)
            alphas.push_back(std::round(c.a * 1000.0f) / 1000.0f);
        return alphas;
    }
};

TEST_F(ColorTweenTest, EachModeChangesOnlyItsChannels)
{
    const Color red{1, 0, 0, 1};
    const Color clear{0, 0, 0, 0};
    const Color blueHalf{0, 0, 1, 0.5f};
    struct Case
    {
        ColorTweenMode mode;
        Color from, to;
        float fraction;
        Color expected;
    };
    const Case cases[] = {
        {ColorTweenMode::Alpha, red, clear, 0.5f, {1, 0, 0, 0.5f}},
        {ColorTweenMode::RGB, red, blueHalf, 0.5f, {0.5f, 0, 0.5f, 1}},
        {ColorTweenMode::RGB, red, blueHalf, 1.0f, {0, 0, 1, 1}},
        {ColorTweenMode::All, red, blueHalf, 0.25f, {0.75f, 0, 0.25f, 0.875f}},
        {ColorTweenMode::All, red, blueHalf, 1.5f, blueHalf},
        {ColorTweenMode::All, red, blueHalf, -1.0f, red},
    };
    for (const Case& c : cases)
    {
        g_Colors.clear();
        ColorTween tween = Tween(c.from, c.to, c.mode, 1.0f);
        tween.TweenValue(c.fraction);
        ASSERT_EQ(g_Colors.size(), 1u);
        EXPECT_TRUE(Near(g_Colors[0], c.expected)) << static_cast<int>(c.mode) << " at " << c.fraction;
    }

    // Without a listener nothing is applied, and nothing fails.
    g_Colors.clear();
    ColorTween silent = Tween(red, clear, ColorTweenMode::All, 1.0f, false);
    EXPECT_FALSE(silent.ValidTarget());
    silent.TweenValue(0.5f);
    EXPECT_TRUE(g_Colors.empty());
}

TEST_F(ColorTweenTest, StepsFollowTheFrameClockAndEndOnTheTarget)
{
    const Color opaque{1, 1, 1, 1};
    const Color clear{1, 1, 1, 0};
    // Each tween's coroutine stepped once a 0.1 s frame until it ends (five at most).
    auto run = [this](ColorTween tween) {
        g_Colors.clear();
        System::Collections::IEnumerator* steps = Runner::Start(tween);
        for (int frame = 0; frame < 5; ++frame)
        {
            Tick(0.1);
            if (!steps->MoveNext())
                break;
        }
        return Alphas();
    };
    using Alpha = std::vector<float>;
    // 0.2 s: 0.5, 1, and the end state once more.
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, 0.2f)), (Alpha{0.5f, 1, 1}));
    // No length: the end state on the first step.
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, 0.0f)), (Alpha{1}));
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, -1.0f)), (Alpha{1}));
    // No listener: ends at once.
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, 0.2f, false)), (Alpha{}));

    // A stopped clock stops a scaled tween but not an unscaled one.
    LudraEngine::Time::set_timeScale(0.0f);
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, 0.2f, true, true)), (Alpha{0.5f, 1, 1}));
    EXPECT_EQ(run(Tween(clear, opaque, ColorTweenMode::Alpha, 0.2f, true, false)), (Alpha{0, 0, 0, 0, 0}));
}

TEST_F(ColorTweenTest, ARunnerRunsOneTweenAtATimeOnItsBehaviour)
{
    const Color opaque{1, 1, 1, 1};
    const Color clear{1, 1, 1, 0};
    TweenHost* host = AddScript<TweenHost>(NewRect("Host"));
    ASSERT_NE(host, nullptr);
    Runner* runner = Kelto::New<Runner>();

    // Without a behaviour the tween is dropped with a warning.
    runner->StartTween(Tween(clear, opaque, ColorTweenMode::Alpha, 0.2f));
    EXPECT_EQ(bridgetest::CountEntries(LudraEngine::UI::CoroutineTween::kTweenWithoutContainerText), 1);
    EXPECT_TRUE(g_Colors.empty());

    // A second tween stops the first: only its colours follow.
    runner->Init(host);
    runner->StartTween(Tween(clear, opaque, ColorTweenMode::Alpha, 1.0f));
    Tick(0.1);
    const size_t firstApplied = g_Colors.size();
    EXPECT_GE(firstApplied, 1u);
    runner->StartTween(Tween(opaque, clear, ColorTweenMode::Alpha, 0.2f));
    for (int i = 0; i < 4; ++i)
        Tick(0.1);
    std::vector<float> alphas = Alphas();
    alphas.erase(alphas.begin(), alphas.begin() + static_cast<std::ptrdiff_t>(firstApplied));
    EXPECT_EQ(alphas, (std::vector<float>{0.5f, 0, 0}));

    // On an inactive object the target is applied at once, with no coroutine.
    g_Colors.clear();
    host->get_gameObject()->SetActive(false);
    runner->StartTween(Tween(clear, opaque, ColorTweenMode::Alpha, 1.0f));
    EXPECT_EQ(Alphas(), (std::vector<float>{1}));
    host->get_gameObject()->SetActive(true);
    Tick(0.1);
    EXPECT_EQ(Alphas(), (std::vector<float>{1}));
}

// A listener that raises is logged and ends its tween; the caller that
// started it carries on.
TEST_F(ColorTweenTest, AFailingListenerEndsOnlyItsTween)
{
    TweenHost* host = AddScript<TweenHost>(NewRect("Host"));
    Runner* runner = Kelto::New<Runner>();
    runner->Init(host);
    ColorTween tween = Tween(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, ColorTweenMode::All, 1.0f);
    tween.AddOnChangedCallback(ColorTween::Callback::FromLambda(
        [](Color) { Kelto::Raise<System::InvalidOperationException>("listener failed"); }));
    runner->StartTween(tween);
    Tick(0.1);
    EXPECT_EQ(g_Colors.size(), 1u);
    EXPECT_EQ(bridgetest::CountEntries("listener failed"), 1);
}
}  // namespace TweenTests
