// The resource counter over the fighters' test world: what each resource's
// counter shows, the refresh on a change of another resource, and the buy
// button's click sound and purchase box.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonBuyResourceController.h"
#include "vask/zuv/main/tips/TipsTestSupport.h"

namespace buyresourcetest
{
using Kelto::Game::kKeltoAssembly;

// Sounds and opened boxes share one log, so a comparison also proves their order. Each entry ends
// with a semicolon.
std::string gLog;

// The sounds asked for, into the log.
class Sounds : public System::Object, public vask::zuv::main::AudioManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    // Music, muting and speed play no part in the scenario, so those members do nothing or answer
    // with fixed values.
    void PlayMusic(System::String*, bool, bool) override {}
    // Both overloads log just the name; the loop flag or other arguments do not show up in the
    // expected text.
    void PlayAudio(System::String* name, bool) override { gLog += "sound " + name->ToUTF8() + ";"; }
    void PlayAudio(System::String* name, int32_t, bool) override { gLog += "sound " + name->ToUTF8() + ";"; }
    void StopCurrMusic() override {}
    void StopAllAudio() override {}
    void MuteMusic(bool) override {}
    void MuteAudio(bool) override {}
    bool get_IsMuteMusic() override { return false; }
    bool get_IsMuteAudio() override { return false; }
    float get_AudioSpeed() override { return 1; }
    void set_AudioSpeed(float) override {}
    void ResetAudioSpeed() override {}
};
}  // namespace buyresourcetest
// The class is registered at global scope, which is why the namespace is closed above and opened
// again below.
KELTO_DEFINE_NAMED(buyresourcetest::Sounds, "Tests", "BuyResourceSounds")

namespace buyresourcetest
{
using LudraEngine::GameObject;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::main::CommonBuyResourceController;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FighterWorld;

// Builds a counter by hand, with only the parts the controller touches: a label object, a button
// object and the resource type.
CommonBuyResourceController* NewCounter(ResourcesType type)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str("Counter"));
    // Kept inactive while it is put together: OnEnable requires the button and draws at once, so
    // it must not run before the fields are set.
    go->SetActive(false);
    auto* counter = go->AddComponent<CommonBuyResourceController>();
    counter->label = Kelto::New<GameObject>(Kelto::Str("Num"));
    counter->label->AddComponent<vask::widgets::UILabel>();
    counter->buyBtn = Kelto::New<GameObject>(Kelto::Str("Buy"));
    counter->buyBtn->AddComponent<LudraEngine::BoxCollider>();
    counter->resType = type;
    // Activation runs OnEnable, so the counter comes back already hooked up and drawn.
    go->SetActive(true);
    return counter;
}

bool SameColor(LudraEngine::Color a, LudraEngine::Color b)
{
    // Compared exactly, without tolerance: the label must carry the table's colour unchanged.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::string Shown(CommonBuyResourceController* c)
{
    // Reads what the last redraw wrote, not what the player holds now; the checks below rely on
    // the two differing.
    return vask::zuv::basal::ZuvLudraUtil::GetLabelText(c->label)->ToUTF8();
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<vask::widgets::UILabel>();
        Kelto::ClassOf<vask::widgets::UIEventListener>();
        Kelto::ClassOf<CommonBuyResourceController>();
        Kelto::ClassOf<Sounds>();
    };
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    // The amounts are set before any counter is made, because a new counter draws them straight
    // away.
    world.SetResource(ResourcesType::COIN, 500);
    world.SetResource(ResourcesType::DIAMOND, 30);
    world.SetResource(ResourcesType::ENERGY, 80);
    world.resources->GetResourceByType(ResourcesType::ENERGY)->set_MaxNumber(120);
    vask::zuv::Zuv::AudioManager = Kelto::New<Sounds>();
    // Takes the place of the real box and logs its type number, then 1 for coins or 2 for any
    // other resource, so that a wrong argument shows in the log.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([](ConfirmBoxType type, auto* params) {
        gLog += "box " + std::to_string(static_cast<int>(type)) + " " +
                std::to_string(*Kelto::Unbox<ResourcesType>((*params)[0]) == ResourcesType::COIN ? 1 : 2) + ";";
    }));

    // The energy with its cap in green, coins alone in yellow, diamonds in
    // blue, each with a black shadow.
    CommonBuyResourceController* energy = NewCounter(ResourcesType::ENERGY);
    CommonBuyResourceController* coin = NewCounter(ResourcesType::COIN);
    CommonBuyResourceController* diamond = NewCounter(ResourcesType::DIAMOND);
    auto* label = energy->label->GetComponent<vask::widgets::UILabel>();
    using vask::zuv::basal::domain::ZuvColor;
    using vask::zuv::basal::domain::ZuvColors;
    // Expects 80, the separator and 120, which ties the cap set above to the text.
    harness.Check(Shown(energy) == std::string("80") + LudraLiterals::kBoxCountSeparator + "120" &&
                      SameColor(label->get_color(), ZuvColors::GetColor(ZuvColor::GREEN)) &&
                      label->get_effectStyle() == vask::widgets::UILabel::Effect::Shadow &&
                      SameColor(label->get_effectColor(), ZuvColors::GetColor(ZuvColor::BLACK)),
                  ("the energy counter: " + Shown(energy)).c_str());
    harness.Check(Shown(coin) == "500" && Shown(diamond) == "30" &&
                      SameColor(diamond->label->GetComponent<vask::widgets::UILabel>()->get_color(),
                                ZuvColors::GetColor(ZuvColor::BLUE)),
                  "coins and diamonds show their amounts alone");

    // A change of the energy redraws the coin counter too; of another
    // resource, nothing.
    world.resources->GetResourceByType(ResourcesType::COIN)->set_Number(700);
    // The coins were just raised to 700 on the resource itself, and no counter has redrawn since.
    // The label's old 500 therefore tells whether a change event caused a redraw.
    world.SetResource(ResourcesType::SKILL_POINT, 3);
    harness.Check(Shown(coin) == "500", "a skill-point change redraws nothing");
    world.resources->ChangeResource(ResourcesType::ENERGY, -1);
    // One energy less makes 79; the prefix test leaves the cap out. The coin label jumping to 700
    // proves that the event of another resource reached it.
    harness.Check(Shown(coin) == "700" && Shown(energy).starts_with("79"), "an energy change redraws the coins");
    coin->get_gameObject()->SetActive(false);
    // The player now holds 701 coins while the label stays at 700, because OnDisable removed the
    // handler.
    world.resources->ChangeResource(ResourcesType::COIN, 1);
    harness.Check(Shown(coin) == "700", "a disabled counter does not listen");
    // Enabled again, the counter draws 701 and is back in its normal state for the clicks.
    coin->get_gameObject()->SetActive(true);

    // The buy buttons: the click sound, then the purchase box of the
    // resource; a diamond counter only clicks.
    const std::string click = vask::zuv::main::ZuvAudioName::COMMON_CLICK()->ToUTF8();
    const std::string box = std::to_string(static_cast<int>(ConfirmBoxType::BUY_RES_BOX));
    // With a click sound named c and a box type numbered 7, the coin button would have to log
    // "sound c;box 7 1;" and the diamond button "sound c;".
    for (auto [counter, expected] : {std::pair{coin, "sound " + click + ";box " + box + " 1;"},
                                     std::pair{energy, "sound " + click + ";box " + box + " 2;"},
                                     std::pair{diamond, "sound " + click + ";"}})
    {
        // Emptied for each button, so that one button's entries cannot satisfy the next
        // comparison.
        gLog.clear();
        // Calls the listener directly, so the check covers the handler and not the finding of a
        // button under a tap.
        vask::widgets::UIEventListener::Get(counter->buyBtn)->OnClick();
        harness.Check(gLog == expected, ("the buy button: " + gLog).c_str());
    }
    // The audio manager and the opener are static and would outlast this scenario, so both are
    // taken out before the harness finishes.
    vask::zuv::Zuv::AudioManager = nullptr;
    ConfirmBoxManager::SetOpener(nullptr);
    return harness.Finish();
}

// The counter as the shared widgets' bundle ships it: coins, with the
// amount and the buy button wired.
int RunPrefab()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        vask::zuv::testing::tips::DeclareSharedWidgetClasses();
        Kelto::ClassOf<CommonBuyResourceController>();
    };
    // Prepared and launched in separate steps here, because the bundle's content has to be built
    // in between.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string content =
        vask::zuv::testing::ContentBuilderBundle("common-bundles.txt", LudraLiterals::kCommonBundleName);
    harness.Check(!content.empty(), "the content builder describes the shared widgets' bundle");
    harness.Build(content.c_str());
    // Without a launch there is nothing to instantiate; the failure goes out through the harness's
    // result.
    if (!harness.Launch())
        return harness.Finish();
    vask::zuv::testing::FighterWorld world;
    // Set ahead of the prefab, so the amount is there when the counter first draws.
    world.SetResource(ResourcesType::COIN, 5000);
    GameObject* obj = harness.Instantiate(LudraLiterals::kCommonBundleName, "Assets/UI/Common/ResourceCounter.prefab");
    // A missing prefab or component ends as a failed check below and not as a null access.
    auto* counter = obj != nullptr ? obj->GetComponent<CommonBuyResourceController>() : nullptr;
    harness.Check(counter != nullptr && counter->label != nullptr && counter->buyBtn != nullptr &&
                      counter->buyBtn->GetComponent<LudraEngine::BoxCollider>() != nullptr &&
                      counter->resType == ResourcesType::COIN,
                  "the counter shows coins, its buy button takes taps");
    // The amount is read only after a frame has run with the new object in place.
    harness.RunFrames(1);
    if (counter != nullptr)
        harness.Check(vask::zuv::basal::ZuvLudraUtil::GetLabelText(counter->label)->ToUTF8() == "5000",
                      "and the amount held");
    return harness.Finish();
}
}  // namespace buyresourcetest

TEST(CommonBuyResourceController, ShowsItsResourceRefreshesOnAnyCurrencyChangeAndOpensTheBuyBox)
{
    // The threadsafe style runs the binary afresh for the child process instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in a child process, so its world and static hooks never reach other tests.
    // The harness's result becomes the exit code, and 0 means that it passed.
    EXPECT_EXIT(std::exit(buyresourcetest::Run()), ::testing::ExitedWithCode(0), "");
}

TEST(CommonBuyResourceController, TheSharedWidgetsBundleShipsACoinCounter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own again, as this run prepares a harness with other classes and content.
    EXPECT_EXIT(std::exit(buyresourcetest::RunPrefab()), ::testing::ExitedWithCode(0), "");
}
