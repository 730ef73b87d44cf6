// The typewriter on the engine's frames (the host's 60 refreshes a second),
// over a label of the text tests' font: the rate and its floor, the pause
// after a sentence's end and not inside a number, markup revealed with the
// character after it, the fade, and Finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/interaction/TypewriterEffect.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/text/TextTestSupport.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/UILabel.h"

using namespace vask::widgets;

namespace typetest
{
UIFont* gFont;

UILabel* NewLabel(const char* text)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Label"));
    go->get_transform()->set_parent(LudraEngine::GameObject::Find(Kelto::Str("Panel"))->get_transform());
    UILabel* label = go->AddComponent<UILabel>();
    label->set_bitmapFont(gFont);
    label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
    label->set_text(Kelto::Str(text));
    return label;
}

// A typewriter added to a label, with its settings, enabled afterwards.
TypewriterEffect* Type(const char* text, int32_t rate, float period = 0, float fade = 0)
{
    UILabel* label = NewLabel(text);
    label->get_gameObject()->SetActive(false);
    auto* effect = label->get_gameObject()->AddComponent<TypewriterEffect>();
    effect->charsPerSecond = rate;
    effect->delayOnPeriod = period;
    effect->fadeInTime = fade;
    label->get_gameObject()->SetActive(true);
    return effect;
}

std::string Shown(TypewriterEffect* e)
{
    return e->GetComponent<UILabel>()->get_text()->ToUTF8();
}

// Each text the label shows, with the unscaled time it first showed it,
// until the reveal ends.
struct Step
{
    std::string text;
    float at;
};
std::vector<Step> Watch(ScreenHarness& harness, TypewriterEffect* e, int maxFrames)
{
    std::vector<Step> steps;
    for (int i = 0; i < maxFrames && (steps.empty() || e->get_isActive()); ++i)
    {
        harness.RunFrames(1);
        if (steps.empty() || steps.back().text != Shown(e))
            steps.push_back({Shown(e), LudraEngine::Time::get_unscaledTime()});
    }
    return steps;
}

bool Near(float a, float b)
{
    return a > b - 0.02f && a < b + 0.02f;
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIFont>();
        Kelto::ClassOf<UILabel>();
        Kelto::ClassOf<TypewriterEffect>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(vask::widgets::testing::LabelScreen("", "").c_str());
    harness.Launch();
    harness.Instantiate("ui", "Assets/UI/Screen.prefab");
    auto* fontObject = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Font"));
    gFont = fontObject->AddComponent<UIFont>();
    vask::widgets::testing::FillAsciiGlyphs(gFont->mFont);
    gFont->set_material(Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader))));
    harness.RunFrames(1);

    // A rate of 0 reveals one character a second.
    TypewriterEffect* slow = Type("abc", 0);
    std::vector<Step> steps = Watch(harness, slow, 200);
    harness.Check(steps.size() == 3 && steps[0].text == "a" && steps[1].text == "ab" && steps[2].text == "abc" &&
                      Near(steps[1].at - steps[0].at, 1) && Near(steps[2].at - steps[1].at, 1) &&
                      slow->charsPerSecond == 1,
                  "rate 0 is raised to 1 a second");
    slow->get_gameObject()->SetActive(false);

    // ". " waits the period's delay more; "1.5" and "!" that ends nothing
    // do not; a long frame would catch up, since each due time follows the
    // last one, not the frame.
    TypewriterEffect* period = Type("A. B1.5C", 10, 1);
    steps = Watch(harness, period, 300);
    std::string gaps;
    for (size_t i = 1; i < steps.size(); ++i)
        gaps += std::to_string(static_cast<int>((steps[i].at - steps[i - 1].at) * 10 + 0.5f)) + " ";
    harness.Check(gaps == "1 11 1 1 1 1 1 ", ("tenths between the characters: " + gaps).c_str());
    period->get_gameObject()->SetActive(false);

    // A colour tag comes with the character after it, never alone.
    TypewriterEffect* tagged = Type("a[FF0000]b[-]c", 10);
    steps = Watch(harness, tagged, 20);
    std::string seen;
    for (const Step& s : steps)
        seen += s.text + "|";
    harness.Check(seen == "a|a[FF0000]b|a[FF0000]b[-]c|", ("the tag's steps: " + seen).c_str());
    tagged->get_gameObject()->SetActive(false);

    // Fading over 0.5 s: the revealed character is shown with a rising
    // alpha, and plainly once its frames' unscaled times add up to 0.5 s
    // (the frame that reveals it counts).
    TypewriterEffect* fading = Type("ab", 1, 0, 0.5f);
    harness.RunFrames(1);
    const std::string first = Shown(fading);
    float faded = LudraEngine::Time::get_unscaledDeltaTime();
    std::string last;
    for (int i = 0; i < 60 && Shown(fading) != "a"; ++i)
    {
        last = Shown(fading);
        harness.RunFrames(1);
        faded += LudraEngine::Time::get_unscaledDeltaTime();
    }
    const float frame = LudraEngine::Time::get_unscaledDeltaTime();
    harness.Check(first.starts_with("[") && first.ends_with("]a") && last.starts_with("[E") && Shown(fading) == "a" &&
                      faded >= 0.5f - 1e-4f && faded < 0.5f + frame,
                  ("fading: " + first + " to " + last + " over " + std::to_string(faded)).c_str());
    fading->get_gameObject()->SetActive(false);

    // Finish shows the whole text and runs onFinished once; a second Finish
    // and later frames do nothing.
    TypewriterEffect* cut = Type("abcdef", 1);
    int finished = 0;
    EventDelegate::Add(cut->onFinished, EventDelegate::Callback::FromLambda([&finished, cut] {
                           finished += TypewriterEffect::current == cut ? 1 : 100;
                       }));
    harness.RunFrames(2);
    const std::string before = Shown(cut);
    cut->Finish();
    cut->Finish();
    harness.RunFrames(2);
    harness.Check(before == "a" && Shown(cut) == "abcdef" && finished == 1 && TypewriterEffect::current == nullptr,
                  "Finish shows all and runs onFinished once");
    cut->get_gameObject()->SetActive(false);
    harness.Check(finished == 1, "disabling a finished effect runs nothing");
    return harness.Finish();
}
}  // namespace typetest

TEST(TypewriterEffect, RevealsAtItsRatePausesAfterSentencesKeepsTagsWholeFadesAndFinishesOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(typetest::Run()), ::testing::ExitedWithCode(0), "");
}
