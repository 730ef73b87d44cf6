// The player screen's information container and the gift-code box: the
// container writes name, id, level, coins, diamonds and energy when it is
// given a player and follows the energy's recovery times every frame; its
// buttons open their screens. The gift-code box sends a typed code without
// the blanks around it and tips instead of sending nothing (or its prompt).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerEventHandler.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/player/screens/ZuvPlayerScreensLiterals.h"

namespace player_screens_tests
{
using LudraEngine::GameObject;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ResourceOwner;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::player::PlayerGilfExchangePanelController;
using vask::zuv::player::PlayerInfoContainerController;
namespace L = LudraLiterals;

// All three scenarios give this to the harness as its class list before they build any object. The
// results are dropped, so the calls matter only for what they do to the class itself. A component
// type that a scene newly adds belongs in this list too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
    Kelto::ClassOf<PlayerInfoContainerController>();
    Kelto::ClassOf<PlayerGilfExchangePanelController>();
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::zuv::player::PlayerPanelController>();
}

// Buttons, bars and the head are made with this as well, so each of them carries a label it may
// not need. The parent must exist already, and in these scenes it hangs under an inactive root, so
// the new object joins a screen that is not running yet.
GameObject* NewLabel(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(parent->get_transform());
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// The label's text without the colour markup.
std::string TextOf(GameObject* go)
{
    // Every closed bracket run is dropped, whether or not it is a real colour code. That is why a
    // name typed as "[ff0000]Kalonia" is expected as plain "Kalonia" further down, and why the
    // escaping needs its own check on the raw text.
    const std::string marked = go->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
    std::string plain;
    for (size_t i = 0; i < marked.size(); ++i)
    {
        // For "[ffffff]Ann" the bracket at 0 finds its end at 7, i jumps there and the loop's own
        // step moves on to the "A". A bracket that is never closed finds npos and is kept as an
        // ordinary character.
        const size_t close = marked[i] == '[' ? marked.find(']', i) : std::string::npos;
        if (close != std::string::npos)
            i = close;
        else
            plain += marked[i];
    }
    return plain;
}

// A player screen's information container under root, as the prefab lays
// it out.
PlayerInfoContainerController* NewInfoContainer(GameObject* root)
{
    // Both callers pass an object whose root is still inactive, and must go on doing so: the
    // fields are filled after the component is added, and they have to be in place before the
    // container starts. Its own controller and energyUIS stay unset here; only the objects with
    // the matching components are supplied.
    auto* info = root->AddComponent<PlayerInfoContainerController>();
    info->nameLabel = NewLabel("Name", root);
    info->playerID = NewLabel("ID", root);
    info->levelLabel = NewLabel("Level", root);
    info->expLabel = NewLabel("ExpCaption", root);
    info->expValueLabel = NewLabel("ExpValue", root);
    info->coinLabel = NewLabel("Coins", root);
    info->diamondLabel = NewLabel("Diamonds", root);
    info->energyLabel = NewLabel("EnergyCaption", root);
    info->energyValueLabel = NewLabel("EnergyValue", root);
    info->energyRecoverLabel = NewLabel("NextPoint", root);
    info->energyTotalRecoverLabel = NewLabel("Full", root);
    info->changeHeadBtn = NewLabel("HeadButton", root);
    info->changeNameBtn = NewLabel("NameButton", root);
    info->sysSetBtn = NewLabel("SettingsButton", root);
    info->exchangeBtn = NewLabel("GiftButton", root);
    info->handbookBtn = NewLabel("HandbookButton", root);
    info->expProgressBar = NewLabel("ExpBar", root);
    info->expProgressBar->AddComponent<vask::widgets::UIProgressBar>();
    info->energyProgressBar = NewLabel("EnergyBar", root);
    info->energyProgressBar->AddComponent<vask::widgets::UIProgressBar>();
    info->head = NewLabel("Head", root);
    info->head->AddComponent<vask::zuv::player::PlayerHeadController>();
    return info;
}

// Both left and period are milliseconds: left is the wait for the next point, period the wait for
// each point after it. The owner must already yield an energy resource, since the result of the
// lookup is used unchecked; a newly made ResourceOwner does.
void SetEnergy(ResourceOwner* owner, int32_t number, int32_t max, int64_t left, int32_t period)
{
    auto* record = Kelto::New<dto::ResourcesDTO>();
    record->set_resType(static_cast<int32_t>(ResourcesType::ENERGY));
    record->set_number(number);
    record->set_maxNumber(max);
    record->set_nextRcoverTime(left);
    vask::zuv::basal::domain::Resource* energy = owner->GetResourceByType(ResourcesType::ENERGY);
    energy->Update(record);
    // After the record, so that no counting starts.
    energy->set_RecoverPoint(period);
}

// The result is the process's exit code, so the scenario is meant to run in a process of its own.
// It goes through three stages on one container: the first fill, a change of resources without a
// new player, and the same player given again.
int RunInfoContainer()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    // The amounts come from this registered owner and not from the Player object, so it has to be
    // registered and filled before the container first draws.
    ResourceOwner* owner = ctx.host.Register(Kelto::New<ResourceOwner>());
    owner->ChangeResource(ResourcesType::COIN, 1250);
    owner->ChangeResource(ResourcesType::DIAMOND, 36);
    SetEnergy(owner, 40, 42, 125'000, 60'000);
    for (const char* key : {ViewKeys::PLAYER_GILF_EXCHANGE_VIEW, ViewKeys::PLAYER_SYE_SET_VIEW, ViewKeys::HANDBOOK_VIEW,
                            ViewKeys::PLAYER_SELECT_HEAD_VIEW})
        ctx.AddView(key);

    auto* root = Kelto::New<GameObject>(Kelto::Str("PlayerInfo"));
    // Activation waits until every field is set, so the container cannot start with half of its
    // labels missing.
    root->SetActive(false);
    PlayerInfoContainerController* info = NewInfoContainer(root);
    auto* self = Kelto::New<vask::zuv::player::Player>();
    self->set_Name(Kelto::Str("[ff0000]Kalonia"));
    self->PlayerID = 1021;
    root->SetActive(true);
    // The setter only stores the player and raises isChanged. The labels are written in a later
    // Update, so frames must run before anything is read.
    info->set_Player(self);
    harness.RunFrames(2);


    struct Shown
    {
        GameObject* label;
        std::string text;
    };
    const std::string colon = ": ";
    // The name's markup shows as typed: the label opens no colour of it.
    const std::string marked = info->nameLabel->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
    // Both halves are needed. The first shows that the label holds no working colour code; the
    // second shows that the typed characters are still there, as a name that was simply cut out
    // would pass the first alone.
    harness.Check(marked.find("[ff0000]") == std::string::npos && marked.find("ff0000]Kalonia") != std::string::npos,
                  ("the name escaped: " + marked).c_str());
    // The energy times are worked out from 40 of 42 points: the next one comes in 125 s, which is
    // 00:02:05, and the second one 60 s later, so the bar is full after 185 s, or 00:03:05. The
    // level is 0 because the player was given none.
    for (const Shown& shown :
         {Shown{info->nameLabel, std::string(L::kPlayerInfoNameCaption) + "Kalonia"},
          Shown{info->playerID, std::string(L::kPlayerInfoIDCaption) + "1021"},
          Shown{info->levelLabel, std::string(L::kPlayerInfoLevelCaption) + "0"},
          Shown{info->expLabel, L::kPlayerInfoExpCaption},
          Shown{info->coinLabel, "Coins" + colon + "1250"},
          Shown{info->diamondLabel, "Diamonds" + colon + "36"},
          Shown{info->energyValueLabel, std::string("40") + L::kBoxCountSeparator + "42"},
          Shown{info->energyRecoverLabel, std::string(L::kEnergyTipsNextPoint) + "00:02:05"},
          Shown{info->energyTotalRecoverLabel, std::string(L::kPlayerInfoFullCaption) + "00:03:05"}})
        harness.Check(TextOf(shown.label) == shown.text, (shown.text + " shown as " + TextOf(shown.label)).c_str());
    // 40 / 42 is about 0.952. The window is narrow enough to refuse a full bar and also the
    // neighbouring 41 / 42, which is about 0.976.
    const float ratio = info->energyProgressBar->GetComponent<vask::widgets::UIProgressBar>()->get_value();
    harness.Check(ratio > 0.95f && ratio < 0.96f, "the energy bar at 40 of 42");

    // The recovery times follow without a new player; the amounts wait for one.
    SetEnergy(owner, 41, 42, 7'000, 60'000);
    // The call adds to the amount and does not replace it: 1250 + 50 gives the 1300 expected once
    // the player is set again.
    owner->ChangeResource(ResourcesType::COIN, 50);
    harness.RunFrames(1);
    harness.Check(TextOf(info->energyRecoverLabel) == std::string(L::kEnergyTipsNextPoint) + "00:00:07" &&
                      TextOf(info->energyTotalRecoverLabel) == std::string(L::kPlayerInfoFullCaption) + "00:00:07",
                  ("the times each frame: " + TextOf(info->energyTotalRecoverLabel)).c_str());
    harness.Check(TextOf(info->coinLabel) == "Coins" + colon + "1250", "the coins until the player changes");
    // Giving the same player again is enough, because the setter raises isChanged without
    // comparing the old value with the new one.
    info->set_Player(self);
    harness.RunFrames(1);
    harness.Check(TextOf(info->coinLabel) == "Coins" + colon + "1300", ("the coins after: " + TextOf(info->coinLabel)).c_str());

    // The handlers are called directly, so this stage is about which screen each one opens and not
    // about how a click reaches it.
    info->ExchangeBtnClickHandler(info->exchangeBtn);
    info->SysSetBtnClickHandler(info->sysSetBtn);
    info->HandbookBtnClickHandler(info->handbookBtn);
    // The whole list is compared, so the order counts and an extra opening, for instance one
    // during the first frames, would fail it too.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>({ViewKeys::PLAYER_GILF_EXCHANGE_VIEW,
                                                                ViewKeys::PLAYER_SYE_SET_VIEW, ViewKeys::HANDBOOK_VIEW}),
                  "the buttons open the gift-code, settings and handbook screens");
    return harness.Finish();
}

// Opening the player screen hands it the registered player, which it passes
// to its information container; another module's view is left alone.
int RunPlayerViewOpened()
{
    // Two screens of the same class are opened through one event handler, under different view
    // keys. What the handler does to the first and leaves undone to the second is then compared.
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    SetEnergy(ctx.host.Register(Kelto::New<ResourceOwner>()), 10, 60, 0, 0);
    auto* self = ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
    self->set_Name(Kelto::Str("Ann"));
    Kelto::Ref<vask::zuv::player::PlayerEventHandler> handler = Kelto::New<vask::zuv::player::PlayerEventHandler>();
    // The interface's panel, under which the module's screens are placed.
    static Kelto::Handle<GameObject> panel;
    // The panel is static so that the lambda below can reach it without a capture. It is filled
    // here and not at its declaration, after the harness has started.
    panel = Kelto::Handle<GameObject>(Kelto::New<GameObject>(Kelto::Str("UIPanel")));
    vask::zuv::basal::ViewHost::uiPanel =
        vask::zuv::basal::ViewHost::ObjectSource::FromLambda([]() { return panel.Get(); });
    // Each call builds a whole screen, shows it and then reports it as opened, in that order. The
    // key names the root and the view and is the only thing that differs between two calls.
    auto open = [&](const char* key) {
        auto* root = Kelto::New<GameObject>(Kelto::Str(key));
        root->SetActive(false);
        auto* screen = root->AddComponent<vask::zuv::player::PlayerPanelController>();
        auto child = [root](const char* name) {
            auto* go = Kelto::New<GameObject>(Kelto::Str(name));
            go->get_transform()->set_parent(root->get_transform());
            return go;
        };
        screen->closeBtn = child("Close");
        screen->playerImg = child("Figure");
        screen->playerImg->AddComponent<vask::widgets::UISprite>();
        screen->playerInfoContainer = child("Info");
        NewInfoContainer(screen->playerInfoContainer);
        // The view gets a root that never loads, and the finished object is put into viewRoot by
        // hand, so no prefab is needed.
        auto* view = Kelto::New<vask::zuv::basal::View>(Kelto::Str(key), Kelto::New<vask::zuv::testing::NeverLoadedRoot>());
        view->viewRoot = root;
        root->SetActive(true);  // as the view's opening shows it
        auto* info = Kelto::New<vask::zuv::basal::ViewEvents::ArgsEvent::Info>();
        // The handler learns which view was opened from Sender alone, so it must be set before the
        // call.
        info->Sender = view;
        handler->ViewOpenedHandler(info);
        return screen;
    };
    vask::zuv::player::PlayerPanelController* shown = open(ViewKeys::PLAYER_VIEW);
    // This screen has the same component as the first, so only its key can tell the handler to
    // leave it alone.
    vask::zuv::player::PlayerPanelController* other = open(ViewKeys::SHOP_VIEW);
    // The player goes from the panel to the container inside it, and each of them acts in its own
    // Update. A second frame lets the name reach the label even if the container's Update runs
    // before the panel's.
    harness.RunFrames(2);
    harness.Check(shown->player.Get() == self && other->player.Get() == nullptr, "the player screen alone has the player");
    harness.Check(shown->get_transform()->get_parent() == panel->get_transform() &&
                      other->get_transform()->get_parent() != panel->get_transform(),
                  "the player screen alone is placed under the interface");
    // Nothing here sets the container's player, so a right name proves that the panel passed it
    // on.
    GameObject* name = shown->playerInfoContainer->GetComponent<PlayerInfoContainerController>()->nameLabel;
    harness.Check(TextOf(name) == std::string(L::kPlayerInfoNameCaption) + "Ann", TextOf(name).c_str());
    // The source is static state that outlives this scenario's objects, so it is cleared before
    // the harness finishes.
    vask::zuv::basal::ViewHost::uiPanel = nullptr;
    return harness.Finish();
}

int RunGiftCode()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    std::vector<std::pair<std::string, float>> tips;
    // Tips leave the box as events, so a listener collects each text with its duration. It writes
    // into the local list above and must be taken off before that list goes out of scope.
    auto* events = vask::zuv::MainEventsEx::GetMainEvents(nullptr);
    events->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.emplace_back(info->Args->get_Tip()->ToUTF8(), info->Args->get_Time()); }));

    auto* root = Kelto::New<GameObject>(Kelto::Str("GiftCode"));
    root->SetActive(false);
    auto* box = root->AddComponent<PlayerGilfExchangePanelController>();
    box->closeBtn = NewLabel("Close", root);
    box->gainBtn = NewLabel("Gain", root);
    box->inputLabel = NewLabel("Input", root);
    auto* input = box->inputLabel->AddComponent<vask::widgets::UIInput>();
    // The input and the box share one label: the prompt, the typed text and the trimmed code are
    // all read from the same place.
    input->label = box->inputLabel->GetComponent<vask::widgets::UILabel>();
    root->SetActive(true);
    harness.RunFrames(1);
    harness.Check(TextOf(box->inputLabel) == L::kPlayerGiftCodePrompt, "the prompt on opening");

    struct Case
    {
        const char* typed;  // nullptr: nothing typed since the box opened
        const char* sent;   // nullptr: nothing sent, the prompt tipped
    };
    // The cases share one box and their order matters. The first must see an input nobody has
    // typed into, and each later one starts from what the case before it left behind.
    for (const Case& c : {Case{nullptr, nullptr}, Case{"", nullptr}, Case{"   ", nullptr}, Case{"  ABC-12  ", "ABC-12"},
                          Case{"XYZ", "XYZ"}})
    {
        tips.clear();
        // Requests pile up over the cases while the tips are emptied for each, so requests are
        // judged by their growth and tips by their total.
        const size_t before = ctx.Requests().size();
        if (c.typed != nullptr)
            input->set_value(Kelto::Str(c.typed));
        box->GainBtnClickHandler(box->gainBtn);
        const std::vector<vask::zuv::testing::FeatureTestContext::Sent> sent = ctx.Requests();
        const std::string what = c.typed != nullptr ? std::string("typed \"") + c.typed + "\"" : "nothing typed";
        // Each case must do exactly one of two things: one tip and no request, or one request and
        // no tip. For "  ABC-12  " the request is known by its operation, and the trimmed "ABC-12"
        // is looked for in InputStr and in the label.
        if (c.sent == nullptr)
            harness.Check(sent.size() == before && tips.size() == 1 && tips[0].first == L::kPlayerGiftCodePrompt &&
                              tips[0].second == PlayerGilfExchangePanelController::kTipSeconds,
                          (what + ": the prompt tipped, nothing sent").c_str());
        else
            harness.Check(tips.empty() && sent.size() == before + 1 &&
                              sent.back().handlerID == vask::zuv::server::PlayerService::OPERATION_ID_UseGifCard &&
                              box->get_InputStr()->ToUTF8() == c.sent && TextOf(box->inputLabel) == c.sent,
                          (what + ": the trimmed code sent").c_str());
    }
    harness.Check(root->get_activeSelf(), "the box stays open");
    // The listener refers to the local tips, so it may not outlive this function.
    events->onRequestTipBoxOpen->RemoveAll();
    return harness.Finish();
}
}  // namespace player_screens_tests

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

TEST(PlayerInfoContainerController, ShowsThePlayerOnAChangeAndTheEnergyTimesEveryFrame)
{
    // In this style the test program is started afresh for the child process, so the scenario
    // begins with untouched static state and leaves none to the next test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed checks reach the test through the exit code: the harness's result is passed to exit,
    // and only 0 passes.
    EXPECT_EXIT(std::exit(player_screens_tests::RunInfoContainer()), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerGilfExchangePanelController, SendsTheTrimmedCodeAndTipsTheBlankOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(player_screens_tests::RunGiftCode()), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerScreensEventHandler, OpeningThePlayerScreenHandsItThePlayerAndLeavesOtherViewsAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(player_screens_tests::RunPlayerViewOpened()), ::testing::ExitedWithCode(0), "");
}
