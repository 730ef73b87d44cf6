// The activity screens on the harness's own frames over the fighters'
// world: the hub's default tab, its scroll value, the requested tab, the
// switch tab kept, the buttons of closed kinds hidden a second and a frame
// later and the red dots; the announcement board's order and shown names;
// the switch tab's order, values, rows without a table row and the level
// of a link; the sign-in calendar's cells, month digits and claim box, and
// its days' and rules' taps opening the bundles' boxes; the opening gift's
// order and progress; the first charge's buttons by state and its screen
// from the bundle, reached from the hub's button; a mission activity's held
// and other rows; the growth fund's tab (VIP digits, boxes, rows, the buy
// questions and requests, claims), the welfare tab and the strip's red
// dots. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Time.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "Tests/vask/zuv/RecordedBattleScenario.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/dto/FundAwardDTO.h"
#include "vask/dto/FundDTO.h"
#include "vask/dto/MissionConditionDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionPackDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ActivityEventHandler.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivitySwitch.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/Announcement.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/activity/ui/ZuvActivityUiLiterals.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"
#include "vask/zuv/util/LocalData.h"
#include "vask/zuv/ZuvClock.h"

// Each TEST at the end runs one Run function in a child process, and the value of that harness's
// Finish becomes the child's exit code. A Run function sets up the harness, the request-recording
// context, the fighters' world and ActivityWorld, then puts rows straight into the owners and
// drives the screens by clicks, events and frames. The New helpers assemble screens by hand with
// the fields the controllers read, while the golden and tap scenarios load prefabs from bundles
// through BundleWorld. Checks read labels, active flags and recorded requests. Steps inside a
// scenario build on each other, so the order of its blocks matters.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ActivityScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ActivityScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "ActivityScreensLocalStore")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "ActivityScreensIconPictures")

namespace activity_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using testtree::NewObject;
using testtree::NewWith;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::Award;
using vask::zuv::basal::domain::AwardPack;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::contentTip::ContentTipType;
using vask::zuv::testing::Click;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TextOf;
using namespace vask::zuv::activity;

// In milliseconds, as the switch times are. Open and close times are written as offsets from it
// and the announcement dates are chosen around it, so edge cases such as "opens exactly now" do
// not depend on the machine's clock.
constexpr int64_t kNow = 1'447'588'800'000;  // 2015-11-15 12:00:00 UTC
// The award id in each Row; rows differ by the amount, not by the kind of award.
constexpr int32_t kCoin = 1010000002;

// Handed to the harness as options.classes by the scenarios that build their screens by hand. It
// names the component types they attach with AddComponent or fetch with GetComponent; the
// scenarios over bundles use DeclareBundleClasses instead.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIScrollBar>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<ActivityTabButton>();
    Kelto::ClassOf<ActivityController>();
    Kelto::ClassOf<AnnouncementItemController>();
    Kelto::ClassOf<AnnouncementController>();
    Kelto::ClassOf<ActivitySwitchItemController>();
    Kelto::ClassOf<ActivitySwitchController>();
    Kelto::ClassOf<SignItemController>();
    Kelto::ClassOf<SignAwardController>();
    Kelto::ClassOf<SignController>();
    Kelto::ClassOf<OpenGiftItemController>();
    Kelto::ClassOf<OpenGiftController>();
    Kelto::ClassOf<FirstChargePanelController>();
    Kelto::ClassOf<MissionActivityItemController>();
    Kelto::ClassOf<MissionActivityController>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<LudraEngine::BoxCollider>();
    Kelto::ClassOf<FundAwardItemController>();
    Kelto::ClassOf<FundPanelController>();
    Kelto::ClassOf<FundController>();
    Kelto::ClassOf<WelFareController>();
}

// A row for the calendar or for the opening gift. need is the number of sign-ins that reaches it,
// and vip the level from which its award doubles, with -1 for no doubling. The amount is 100 times
// the id, so Row(2, ...) pays 200, a number RunSignInTaps looks for in the claim box's name.
Sign* Row(int32_t id, SignState state, int32_t need, int32_t vip = -1)
{
    auto* row = Kelto::New<Sign>();
    row->ItemID = id;
    row->State = state;
    row->SignNum = need;
    row->DoubleAwardVipLevel = vip;
    auto* awards = Kelto::New<AwardPack::List>();
    awards->Add(Kelto::New<Award>(kCoin, 100 * id));
    row->AwardPack = Kelto::New<AwardPack>(awards);
    return row;
}

// The activity owners over the fighters' world: the server clock at
// 2015-11-15, the announcement rows given, the switch rows, the owners'
// kind tests installed, the shown names on a store of the test's own.
struct ActivityWorld
{
    // The member initializers run before this body, so store already exists when LocalData is
    // built on it. The announcements are a whole table as JSON; the default is an empty list, for
    // scenarios that do not show the board.
    ActivityWorld(FeatureTestContext& ctx, FighterWorld& fighters, const std::string& announcements = R"({"ModelList":[]})")
        : ctx(ctx), fighters(fighters)
    {
        // Set before the owners are made and rows are added, so that times are compared with kNow
        // from the start.
        vask::zuv::ZuvClock::set_ServerStartTime(kNow);
        // SetupLudraRoot takes a component in the scene, hence an object made for it alone.
        vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
        // The names of announcements already shown are kept through this. The memory store starts
        // empty, which is why RunBoards can expect the valid rows to count as new at first.
        vask::zuv::Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("open-1"), store.Get());
        fighters.host.AddTable(L::kAnnouncementTableName, announcements);
        // The first row has one placeholder, a level limit of 10 and a link to the shop view. The
        // second repeats {0}, which lets RunBoards see that each occurrence is filled, and has no
        // link. The id 1097000099 that RunBoards also uses has no row here.
        fighters.host.AddTable(
            L::kSwitchTableName,
            R"({"ModelList":[{"ItemID":1097000001,"Alias":"switch_coin","Name":"Double coins","Desc":"","Introduce":"Coins times {0}",)"
            R"("OpenLevel":10,"OperationType":"OPEN_VIEW","OperationParam":["SHOP_VIEW"]},)"
            R"({"ItemID":1097000002,"Alias":"switch_sale","Name":"Sale","Desc":"","Introduce":"Discount {0} and {0}",)"
            R"("OpenLevel":1,"OperationType":"NONE","OperationParam":[]}]})");
        // Reads the table added just above, so it has to come after it.
        fighters.Load<ActivitySwitchModel>(L::kSwitchTableName);
        // Register hands the owner back, and the world keeps the pointers so that scenarios can
        // fill the owners directly instead of feeding in server replies.
        signs = fighters.host.Register(Kelto::New<SignOwner>());
        gift = fighters.host.Register(Kelto::New<OpenGiftOwner>());
        switches = fighters.host.Register(Kelto::New<ActivitySwitchOwner>());
        announcements_ = fighters.host.Register(Kelto::New<AnnouncementOwner>());
        missions = fighters.host.Register(Kelto::New<vask::zuv::mission::MissionOwner>());
        missionModels = fighters.host.Register(Kelto::New<vask::zuv::mission::MissionModelOwner>());
        // The three Install calls hook the owners into static places. The destructor takes the
        // checks and the reply sinks off again.
        SignReplies::Install();
        ActivitySwitchOwner::Install();
        AnnouncementOwner::Install();
        // The lambda reads vip at each call, so a scenario can change the level after the world is
        // built. It holds this, so it must not outlive the world.
        DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([this] { return vip; }));
        // The views whose opening or closing the scenarios check through ctx.opened and
        // ctx.closed.
        for (const char* key : {ViewKeys::ACTIVITY_VIEW, ViewKeys::SHOP_VIEW, ViewKeys::FIRST_CHARGE_VIEW, ViewKeys::VIP_VIEW})
            ctx.AddView(key);
        auto* events = vask::zuv::MainEvents::get_INS();
        // Counts close requests whichever box they name, so the checks compare with a count taken
        // just before the click.
        events->onRequestPopBoxClose->Add(vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>::Handler::FromLambda(
            [this](vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>::Info*) { ++boxesClosed; }));
        // Keeps the text of each tip in order, as UTF-8, so that it can be compared with the
        // literals.
        events->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [this](vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    }
    // Puts back static state that would otherwise outlive the world. The VIP lambda points at this
    // object and LocalData rests on the world's own store, so both have to go together with it.
    ~ActivityWorld()
    {
        for (ActivityType type :
             {ActivityType::SIGN, ActivityType::OPEN_GIFT, ActivityType::SWITCH_ACTIVITY, ActivityType::ANNOUNCEMENT})
            ActivityTypes::SetChecks(type, nullptr, nullptr);
        ActivitySOHandler::replySinks = nullptr;
        ActivityEventHandler::SetTabChoice(nullptr);
        vask::zuv::main::ZuvTabManager::INS = nullptr;
        DomainHost::SetVipLevel(nullptr);
        vask::zuv::Zuv::LocalData = nullptr;
    }
    // Adds a switch and returns it, so a check can compare the pointer where two switches share an
    // id. It raises no event itself; the scenarios show or reopen a screen after calling it.
    ActivitySwitch* Switch(int32_t id, int64_t open, int64_t close, double value)
    {
        auto* made = Kelto::New<ActivitySwitch>();
        made->ItemID = id;
        made->OpenTime = open;
        made->CloseTime = close;
        made->Value = value;
        switches->AddSwitch(made);
        return made;
    }
    // The parameter lists of the requests recorded for one handler id, in the context's order.
    // Requests to other handlers are left out, so size() counts one kind of request whatever else
    // a screen sent on opening. The lists are copies and do not change when more requests follow.
    std::vector<std::vector<int64_t>> Sent(int32_t id)
    {
        std::vector<std::vector<int64_t>> out;
        for (const FeatureTestContext::Sent& s : ctx.Requests())
            if (s.handlerID == id)
                out.push_back(s.params);
        return out;
    }

    // References, so the context and the fighters' world must be declared before the ActivityWorld
    // and live longer than it.
    FeatureTestContext& ctx;
    FighterWorld& fighters;
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store{Kelto::New<vask::zuv::testing::MemoryLocalStore>()};
    SignOwner* signs = nullptr;
    OpenGiftOwner* gift = nullptr;
    ActivitySwitchOwner* switches = nullptr;
    // The trailing underscore keeps it apart from the constructor's parameter announcements, which
    // would hide a member of the same name in the body.
    AnnouncementOwner* announcements_ = nullptr;
    vask::zuv::mission::MissionOwner* missions = nullptr;
    vask::zuv::mission::MissionModelOwner* missionModels = nullptr;
    // What the lambda given to SetVipLevel returns. RunFunds sets the level on a VIPOwner of its
    // own instead.
    int32_t vip = 0;
    int boxesClosed = 0;
    std::vector<std::string> tips;
};

// Frames for the seconds of the player's own clock.
void Seconds(ScreenHarness& harness, float seconds)
{
    // Waits on the player's time and not on a number of frames, so a check at half a second holds
    // whatever the frame length. The wait can run over by part of a frame, which is why the
    // callers keep their distance from the moment they test.
    const float until = LudraEngine::Time::get_time() + seconds;
    harness.RunUntil([until] { return LudraEngine::Time::get_time() >= until; }, "the seconds pass", 100000);
}

// The hub with a button a kind, each with its red-dot kind and dot; the
// kind lists left to the buttons.
ActivityController* NewHub(std::initializer_list<std::pair<ActivityType, ContentTipType>> tabs)
{
    // Kept inactive while the parts are added, so the controller is first switched on with the
    // fields it reads in place. The other tabs and panels here are built the same way.
    GameObject* root = NewObject("Hub", nullptr);
    root->SetActive(false);
    auto* hub = root->AddComponent<ActivityController>();
    hub->closeBtn = NewObject("Close", root);
    hub->coinLabel = NewWith<vask::widgets::UILabel>("Coins", root);
    hub->diamondLabel = NewWith<vask::widgets::UILabel>("Diamonds", root);
    hub->buyCoin = NewObject("BuyCoin", root);
    hub->buyDiamond = NewObject("BuyDiamond", root);
    hub->btnGrid = NewWith<vask::widgets::UIGrid>("Tabs", root);
    hub->btnScrollBar = NewWith<vask::widgets::UIScrollBar>("TabBar", root);
    hub->btnList = Kelto::New<ActivityController::Objects>();
    for (const auto& [kind, tip] : tabs)
    {
        // The position in btnList is the index the scenarios use for buttons and dots. With
        // RunHub's list, 0 is the announcements, 1 the sign-in, 2 the opening gift, 3 the fund and
        // 4 the switches.
        GameObject* button = NewObject("Tab", hub->btnGrid);
        auto* tab = button->AddComponent<ActivityTabButton>();
        tab->activityType = kind;
        tab->contentTipType = tip;
        tab->redPoint = NewObject("Dot", button);
        hub->btnList->Add(button);
    }
    // The hub starts here, so rows that should affect its first choice of tab have to be in the
    // owners before NewHub is called.
    root->SetActive(true);
    return hub;
}

// btnScrollBar holds the object that carries the bar, so the value is read through its component.
float ScrollValue(ActivityController* hub)
{
    return hub->btnScrollBar->GetComponent<vask::widgets::UIScrollBar>()->get_value();
}

// Asks the tab manager about the ACTIVITY group and not the hub, so it also reflects a tab chosen
// without going through the hub, as near the end of RunHub.
vask::zuv::common::ZuvTabItemType SelectedTab()
{
    return vask::zuv::main::ZuvTabManager::Get()->GetSelectedItemType(vask::zuv::common::ZuvTabType::ACTIVITY);
}

// Takes one hub through its default tab, the hiding of closed kinds, the dots, a requested tab and
// a reopening. Each part starts from the tab, the rows and the buttons left by the one before, so
// a step put in between can change what a later check sees.
int RunHub()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    ActivityWorld world(ctx, fighters);
    // Three kinds offered (announcements, sign-in, fund): the opening gift
    // all claimed, no switch. The sign-in has a claimable row.
    world.gift->AddSign(Row(1, SignState::REWARDED, 1));
    // FINISHED means claimable and REWARDED already claimed. This row gives the sign-in its dot,
    // and the dot decides the default tab.
    world.signs->AddSign(Row(1, SignState::FINISHED, 1));
    using A = ActivityType;
    using T = ContentTipType;
    ActivityController* hub = NewHub({{A::ANNOUNCEMENT, T::ANNOUNCEMENT}, {A::SIGN, T::SIGN}, {A::OPEN_GIFT, T::OPEN_GIFT},
                                      {A::FUND, T::FUND}, {A::SWITCH_ACTIVITY, T::SWITCH_ACTIVITY}});
    harness.RunFrames(2);
    // Scrolling counts the offered kinds and not the buttons: announcements 0, sign-in 1, fund 2.
    // Index 1 of 3 gives 1/3 + 0.03, about 0.363. The button count of 5 plays no part, although
    // all five are still visible at this moment.
    harness.Check(SelectedTab() == vask::zuv::common::ZuvTabItemType::SIGN &&
                      std::abs(ScrollValue(hub) - (1.0f / 3.0f + 0.03f)) < 1e-5f,
                  "no parameter, a claimable sign-in: the sign-in tab, second of three offered: 1/3 + 0.03");
    harness.Check(hub->redPointList->get_Item(1)->get_activeSelf() && !hub->redPointList->get_Item(0)->get_activeSelf(),
                  "the sign-in's dot shown, the announcements' not");
    // 109701 asks for the switches. They are requested on opening even though no switch is known
    // yet.
    harness.Check(world.Sent(103105).size() == 2 && world.Sent(103105)[0] == std::vector<int64_t>{3} &&
                      world.Sent(109701).size() == 1,
                  "opening asks for the packs 3 and 4 and the switches");
    // The closed kinds' buttons stay until a second and a frame later.
    GameObject* giftButton = hub->btnList->get_Item(2);
    // Both pointers are taken now, because the checks follow the same two buttons from shown to
    // hidden.
    GameObject* switchButton = hub->btnList->get_Item(4);
    Seconds(harness, 0.5f);
    harness.Check(giftButton->get_activeSelf() && switchButton->get_activeSelf(), "half a second in: every button shown");
    // 0.5 and 0.6 seconds add up to 1.1, just past the second, and the two frames below cover the
    // one frame that follows it. A check at exactly one second would depend on the frame length.
    Seconds(harness, 0.6f);
    harness.RunFrames(2);
    harness.Check(!giftButton->get_activeSelf() && !switchButton->get_activeSelf() && hub->btnList->get_Item(3)->get_activeSelf(),
                  "a second and a frame in: the closed kinds' buttons hidden");

    // A red-dot event of a kind no tab uses changes no dot; one of the
    // sign-in's redraws.
    world.signs->Clear();
    // The owner now has nothing to claim, but the dot drawn earlier is still on. That gap is what
    // the two events test: the mail event has to leave the outdated dot alone, and the sign-in
    // event has to make the hub look at the owner again.
    world.signs->AddSign(Row(1, SignState::REWARDED, 1));
    vask::zuv::contentTip::ContentTipEvents::get_INS()->onContentTip->Trigger(
        nullptr, vask::zuv::contentTip::ContentTipEventArgs::Create(T::MAIL, true));
    harness.Check(hub->redPointList->get_Item(1)->get_activeSelf(), "a mail red-dot event: the sign-in dot unchanged");
    vask::zuv::contentTip::ContentTipEvents::get_INS()->onContentTip->Trigger(
        nullptr, vask::zuv::contentTip::ContentTipEventArgs::Create(T::SIGN, false));
    harness.Check(!hub->redPointList->get_Item(1)->get_activeSelf(), "a sign-in red-dot event: the dot follows");

    // The fund entry's opening: the requested tab stays, the first kind
    // selected scrolls to 0.
    ActivityEventHandler::tabChoice->Invoke(A::FUND);
    harness.RunFrames(2);
    // The fund is the third offered kind, index 2, so 2/3 + 0.03, about 0.697. The same sum would
    // give 0.03 for index 0, but the first kind scrolls to exactly 0, as the next check shows.
    harness.Check(SelectedTab() == vask::zuv::common::ZuvTabItemType::FUND &&
                      std::abs(ScrollValue(hub) - (2.0f / 3.0f + 0.03f)) < 1e-5f,
                  "opened on the fund: the fund tab");
    hub->SelectTab(A::ANNOUNCEMENT);
    harness.Check(ScrollValue(hub) == 0.0f, "the first offered kind: exactly 0");
    // The gift's one row is claimed, so its kind is not offered, and the announcement tab chosen
    // before has to stay selected.
    hub->SelectTab(A::OPEN_GIFT);
    harness.Check(SelectedTab() == vask::zuv::common::ZuvTabItemType::ANNOUNCE, "a kind not offered: nothing moves");

    // The switch tab last selected, a switch open: the next opening keeps
    // it whatever other dots show.
    world.Switch(1097000001, kNow - 1000, kNow + 3'600'000, 2);
    // A claimable sign-in is put back. On the first opening it drew the hub to the sign-in tab;
    // now the remembered switch tab has to win over it.
    world.signs->Clear();
    world.signs->AddSign(Row(1, SignState::FINISHED, 1));
    // Index 4 is the switch tab in the group. It is selected in the tab manager directly, so the
    // hub finds it as the last choice when it opens.
    vask::zuv::main::ZuvTabManager::Get()->SelectTab(vask::zuv::common::ZuvTabType::ACTIVITY, 4);
    // Off and on again stands for closing and reopening the hub, which makes its opening choice of
    // tab run anew.
    hub->get_gameObject()->SetActive(false);
    hub->get_gameObject()->SetActive(true);
    harness.RunFrames(2);
    harness.Check(SelectedTab() == vask::zuv::common::ZuvTabItemType::ACTIVITY_SWITCH, "the switch tab kept on opening");
    // The TEST passes this value to std::exit, where 0 is the result it expects.
    return harness.Finish();
}

// Used as the board's item, the pattern for its rows. The checks read the rows from itemList and
// not from this object.
GameObject* NewAnnouncementRow(GameObject* parent)
{
    GameObject* row = NewObject("Announcement", parent);
    auto* item = row->AddComponent<AnnouncementItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Bg", row);
    item->title = NewWith<vask::widgets::UILabel>("Title", row);
    item->desc = NewWith<vask::widgets::UILabel>("Text", row);
    return row;
}

// The pattern for a switch's row. The link is an object of its own, so a tap on it is told apart
// from the rest of the row.
GameObject* NewSwitchRow(GameObject* parent)
{
    GameObject* row = NewObject("Switch", parent);
    auto* item = row->AddComponent<ActivitySwitchItemController>();
    item->title = NewWith<vask::widgets::UILabel>("Title", row);
    item->timeLabel = NewWith<vask::widgets::UILabel>("Time", row);
    item->descLabel = NewWith<vask::widgets::UILabel>("Desc", row);
    item->linkBtn = NewObject("Link", row);
    return row;
}

// Tests the board and then the switch tab in one world. The announcements have to be ready as JSON
// before the world is made, because its constructor adds their table.
int RunBoards()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    // The table's date and time of now, to the minute.
    auto NowText = [] {
        // Gives the text without the seconds, and the table below appends them: ":00" is kNow
        // itself, since kNow falls on a whole minute, and ":01" is one second later. Using the
        // game's own formatter avoids a fixed hour that would be right in one time zone only.
        return vask::zuv::basal::CommonUtil::GetTimeTextByFormat_4(kNow)->ToUTF8() + " " +
               vask::zuv::basal::CommonUtil::GetTimeTextByFormat_3(kNow)->ToUTF8();
    };
    // Priorities 5 and 1 valid now (the first ends exactly now), one
    // starting a second from now.
    ActivityWorld world(ctx, fighters,
                        R"({"ModelList":[{"ID":7,"Title":"Late","Content":"Five","StartTime":"2015-11-01 00:00:00",)"
                        R"("EndTime":")" + NowText() +
                            R"(:00","Priority":5},)"
                            R"({"ID":8,"Title":"Early","Content":"One","StartTime":"2015-11-01 00:00:00",)"
                            R"("EndTime":"2015-12-31 00:00:00","Priority":1},)"
                            R"({"ID":9,"Title":"Soon","Content":"Later","StartTime":")" +
                            NowText() +
                            R"(:01","EndTime":"2015-12-31 00:00:00","Priority":0}]})");
    // Asked before the board exists, because showing the board is what marks the rows as seen.
    harness.Check(world.announcements_->HasNewAnnounce(), "nothing stored: the valid rows are new");
    GameObject* root = NewObject("Board", nullptr);
    root->SetActive(false);
    auto* board = root->AddComponent<AnnouncementController>();
    board->table = NewWith<vask::widgets::UITable>("Table", root);
    board->item = NewAnnouncementRow(board->table);
    root->SetActive(true);
    harness.RunFrames(1);
    auto rowTitle = [&](int32_t i) {
        return TextOf(board->itemList->get_Item(i)->GetComponent<AnnouncementItemController>()->title);
    };
    // itemList may hold spare rows that are switched off, so a third entry is accepted as long as
    // it is inactive. Row 7 ends exactly at kNow and still counts as valid. Row 9 has priority 0
    // and would stand first if it were listed, so its wrong appearance could not go unnoticed.
    harness.Check(board->itemList->get_Count() >= 2 && board->itemList->get_Item(0)->get_activeSelf() &&
                      board->itemList->get_Item(1)->get_activeSelf() &&
                      (board->itemList->get_Count() == 2 || !board->itemList->get_Item(2)->get_activeSelf()) &&
                      rowTitle(0) == "Early" && rowTitle(1) == "Late",
                  "priorities 1 then 5; the row ending now listed, the one starting in a second not");
    auto* shown = board->itemList->get_Item(0)->GetComponent<AnnouncementItemController>();
    // The text's height is cut to a whole number before 100 is added: a text 37.6 high gives 137.
    harness.Check(shown->get_Height() ==
                      static_cast<int32_t>(shown->desc->GetComponent<vask::widgets::UILabel>()->CalculateBounds().get_size().y) + 100,
                  "a row's background: its text's height and 100");
    // The same question as before the board was shown. The answer turns to no because the shown
    // names have been stored, not because the announcements have run out.
    harness.Check(!world.announcements_->HasNewAnnounce(), "after the board: no new announcement");

    // Switches: the earliest opening first, one without a table row and
    // one opening exactly now left out.
    ActivitySwitch* sale = world.Switch(1097000002, kNow - 5000, kNow + 60'000, 0.5);
    world.Switch(1097000001, kNow - 9000, kNow + 60'000, 1.25);
    // This one is open now, so it is left out for its id alone, which has no table row to give it
    // a name or a text.
    world.Switch(1097000099, kNow - 9000, kNow + 60'000, 1);
    // Its opening time equals kNow and it must not be listed, so the opening has to lie before
    // now.
    world.Switch(1097000002, kNow, kNow + 60'000, 1);
    GameObject* tabRoot = NewObject("Switches", nullptr);
    tabRoot->SetActive(false);
    auto* tab = tabRoot->AddComponent<ActivitySwitchController>();
    tab->grid = NewWith<vask::widgets::UIGrid>("Grid", tabRoot);
    tab->item = NewSwitchRow(tab->grid);
    tab->item->SetActive(false);
    tabRoot->SetActive(true);
    harness.RunFrames(1);
    // Reads the row anew from itemList at each call, so it follows whatever the tab has drawn
    // last.
    auto row = [&](int32_t i) { return tab->itemList->get_Item(i)->GetComponent<ActivitySwitchItemController>(); };
    harness.Check(tab->itemList->get_Count() >= 2 && row(0)->get_Switch()->ItemID == 1097000001 && row(1)->get_Switch() == sale &&
                      (tab->itemList->get_Count() == 2 || !tab->itemList->get_Item(2)->get_activeSelf()),
                  "by opening time; no table row and opening now: not listed");
    // 1.25 is shown as it is, while 0.5 is shown as 5, ten times the value. The sale's text has
    // two placeholders, so filling just the first would fail here.
    harness.Check(TextOf(row(0)->descLabel) == std::string(L::kSwitchIntroCaption) + "Coins times 1.25" &&
                      TextOf(row(1)->descLabel) == std::string(L::kSwitchIntroCaption) + "Discount 5 and 5",
                  "values 1.25 and 0.5 show as 1.25 and 5, every placeholder");
    // No hub has been opened in this scenario, so the request can be counted as the tab's own.
    harness.Check(world.Sent(109701).size() == 1, "the tab asks for the switches");
    // The link: one level below tips, at the level it runs.
    fighters.host.level = 9;
    Click(row(0)->linkBtn);
    // The tip's text begins with the level needed, 10, and not with the player's level. A view
    // opened for some other reason would not matter, as the last key alone is compared.
    harness.Check(world.tips.size() == 1 && world.tips[0] == std::string("10") + L::kSwitchLevelTip &&
                      (ctx.opened.empty() || ctx.opened.back().key != ViewKeys::SHOP_VIEW),
                  "level 9 of 10: the tip, no link");
    fighters.host.level = 10;
    Click(row(0)->linkBtn);
    harness.Check(!ctx.opened.empty() && ctx.opened.back().key == ViewKeys::SHOP_VIEW, "level 10: the link opens its view");
    return harness.Finish();
}

// The claim button, the done mark and the VIP badge are separate objects because each is switched
// on or off by the row's state. RunSignInTaps clicks the cell itself and not its claim button.
GameObject* NewSignCell(GameObject* parent)
{
    GameObject* cell = NewObject("Day", parent);
    auto* item = cell->AddComponent<SignItemController>();
    item->icon = NewObject("Icon", cell);
    item->getBtn = NewObject("Claim", cell);
    item->doneMark = NewObject("Done", cell);
    item->vipBadge = NewWith<vask::widgets::UISprite>("Vip", cell);
    return cell;
}

// Shared by RunSignIn and RunSignInTaps. It is already active when it is returned: rows put into
// the owner beforehand are drawn on opening, while rows added later need the owner's change event.
SignController* NewCalendar()
{
    GameObject* root = NewObject("Calendar", nullptr);
    root->SetActive(false);
    auto* calendar = root->AddComponent<SignController>();
    calendar->descLabel = NewWith<vask::widgets::UILabel>("Count", root);
    calendar->descBtn = NewObject("Rules", root);
    calendar->grid = NewWith<vask::widgets::UIGrid>("Days", root);
    calendar->item = NewSignCell(calendar->grid);
    calendar->monthGrid = NewWith<vask::widgets::UIGrid>("Month", root);
    calendar->monthItem = NewWith<vask::widgets::UISprite>("Digit", calendar->monthGrid);
    root->SetActive(true);
    return calendar;
}

// A list can keep spare cells that are switched off, so the number shown is the number of active
// ones and not get_Count(). A null list, as on a screen that has not drawn yet, counts as 0.
int ShownCount(System::Collections::Generic::List<GameObject*>* list)
{
    int n = 0;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        n += list->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// The progress, the claim button and the done mark are objects of their own, since a claimed row
// shows the mark and hides the other two.
GameObject* NewGiftRow(GameObject* parent)
{
    GameObject* row = NewObject("Gift", parent);
    auto* item = row->AddComponent<OpenGiftItemController>();
    item->title = NewWith<vask::widgets::UILabel>("Title", row);
    item->conditionLabel = NewWith<vask::widgets::UILabel>("Progress", row);
    item->getBtn = NewObject("Claim", row);
    item->doneMark = NewObject("Done", row);
    item->grid = NewWith<vask::widgets::UIGrid>("Awards", row);
    item->icon = NewObject("Icon", item->grid);
    return row;
}

// The calendar, its claim box and the opening gift share one world. The calendar's rows live in
// signs and the gift's in gift, so the same ids can be used in both without meeting.
int RunSignIn()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    ActivityWorld world(ctx, fighters);
    // Equal to the level at which row 2 doubles, so doubling is tested at its lowest level. Row 3
    // would need 7.
    world.vip = 5;
    // An empty record: no cells, no dot, not all claimed; November: two
    // month digits.
    SignController* calendar = NewCalendar();
    harness.RunFrames(1);
    // With no rows at all, "every row is claimed" would be true in the plain logical sense.
    // IsAllFinished has to say no here, or a record that has not arrived would pass for one
    // completed. The month is drawn with one sprite a digit, so 11 gives two sprites named 1.
    harness.Check(ShownCount(calendar->itemList) == 0 && !world.signs->HasFinished() && !world.signs->IsAllFinished() &&
                      ShownCount(calendar->monthList) == 2 &&
                      calendar->monthList->get_Item(0)->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() == "1",
                  "an empty record: no cells; month 11: two digit cells");
    // The calendar and the opening gift ask through the same handler, 107601, and the parameter
    // tells which record is wanted.
    harness.Check(world.Sent(107601).size() == 1 && world.Sent(107601)[0] == std::vector<int64_t>{SignOwner::kSignKind},
                  "the calendar asks for the daily record");
    // Claimed without doubling, claimable doubled from VIP 5, locked.
    world.signs->SignNum = 2;
    world.signs->AddSign(Row(1, SignState::REWARDED, 1));
    world.signs->AddSign(Row(2, SignState::FINISHED, 2, 5));
    world.signs->AddSign(Row(3, SignState::LOCK, 3, 7));
    // The calendar is already open, so this event is what makes it draw the rows just added.
    ActivityEventsEx::GetOnSignOwnerChange()->Trigger(nullptr, nullptr);
    // Cells are addressed by position: cell 0 is row 1, cell 1 is row 2 and so on.
    auto cell = [&](int32_t i) { return calendar->itemList->get_Item(i)->GetComponent<SignItemController>(); };
    // At VIP 5 row 2 doubles and wears the badge, whose sprite is named by the prefix and the
    // row's level. Row 1 has -1 and so no badge. The count label is searched for SignNum, 2.
    harness.Check(ShownCount(calendar->itemList) == 3 && cell(0)->doneMark->get_activeSelf() && !cell(0)->getBtn->get_activeSelf() &&
                      !cell(0)->vipBadge->get_activeSelf() && cell(1)->getBtn->get_activeSelf() &&
                      cell(1)->vipBadge->get_activeSelf() &&
                      cell(1)->vipBadge->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() ==
                          std::string(L::kSignVipBadgePrefix) + "5" &&
                      TextOf(calendar->descLabel).find("2") != std::string::npos,
                  "cells follow their rows: done mark, claim button, VIP badge (none for -1)");

    // The claim box: VIP 5 at level 5 doubled; its claim sends 107602 and
    // closes the box at once.
    GameObject* boxRoot = NewObject("ClaimBox", nullptr);
    // The box draws nothing from an owner by itself. UpdateData gives it one row, and the box
    // works on that row until the next call.
    auto* box = boxRoot->AddComponent<SignAwardController>();
    box->nameLabel = NewWith<vask::widgets::UILabel>("Name", boxRoot);
    box->conditionLabel = NewWith<vask::widgets::UILabel>("Condition", boxRoot);
    box->getBtn = NewObject("Claim", boxRoot);
    harness.RunFrames(1);
    box->UpdateData(world.signs->GetSign(2));
    harness.Check(TextOf(box->nameLabel).find(L::kSignAwardDoubled) != std::string::npos &&
                      TextOf(box->conditionLabel) == std::string(L::kSignVipCondition[0]) + "5" + L::kSignVipDoubled,
                  "VIP 5 of 5: the doubled texts");
    // The same box is filled again, so this also checks that the doubled texts of row 2 do not
    // stay behind.
    box->UpdateData(world.signs->GetSign(1));
    harness.Check(TextOf(box->nameLabel).find(L::kSignAwardDoubled) == std::string::npos && TextOf(box->conditionLabel).empty(),
                  "-1: not doubled, no condition");
    // Row 2 is put back before the click, because the claim sends the id of the row given last.
    box->UpdateData(world.signs->GetSign(2));
    const int closedBefore = world.boxesClosed;
    Click(box->getBtn);
    // No reply from the server is fed in, so the closed box shows that the claim does not wait for
    // one.
    harness.Check(world.Sent(107602).size() == 1 && world.Sent(107602)[0] == std::vector<int64_t>{2} &&
                      world.boxesClosed == closedBefore + 1,
                  "the claim: 107602 with the row's id, the box closed at once");

    // The opening gift: claimed 1, locked 2, claimable 3 and 4 shown 3, 4,
    // 2, 1; a count of 10 shows 7/7 and 10/15.
    world.gift->SignNum = 10;
    // The gift tab is built further down, after these rows are in, so it needs no change event to
    // show them.
    world.gift->AddSign(Row(1, SignState::REWARDED, 1));
    world.gift->AddSign(Row(2, SignState::LOCK, 15));
    world.gift->AddSign(Row(3, SignState::FINISHED, 7));
    world.gift->AddSign(Row(4, SignState::FINISHED, 10));
    GameObject* giftRoot = NewObject("Gift", nullptr);
    giftRoot->SetActive(false);
    auto* gifts = giftRoot->AddComponent<OpenGiftController>();
    gifts->activityType = ActivityType::OPEN_GIFT;
    gifts->titleSprite = NewWith<vask::widgets::UISprite>("Title", giftRoot);
    gifts->grid = NewWith<vask::widgets::UIGrid>("Rows", giftRoot);
    gifts->item = NewGiftRow(gifts->grid);
    giftRoot->SetActive(true);
    harness.RunFrames(1);
    auto gift = [&](int32_t i) { return gifts->itemList->get_Item(i)->GetComponent<OpenGiftItemController>(); };
    // The rows went in as 1, 2, 3, 4, so the order 3, 4, 2, 1 has to come from sorting by state:
    // claimable, locked, claimed.
    harness.Check(gifts->itemList->get_Count() == 4 && gift(0)->sign->ItemID == 3 && gift(1)->sign->ItemID == 4 &&
                      gift(2)->sign->ItemID == 2 && gift(3)->sign->ItemID == 1 &&
                      gifts->titleSprite->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() == "open_gift",
                  "claimable 3, 4, then locked 2, then claimed 1; the title open_gift");
    // SignNum is 10. The row with target 7 shows the smaller of 10 and 7, so 7/7; the row with
    // target 15 shows 10/15.
    harness.Check(TextOf(gift(0)->conditionLabel) == "7/7" && TextOf(gift(2)->conditionLabel) == "10/15" &&
                      gift(3)->doneMark->get_activeSelf() && !gift(3)->getBtn->get_activeSelf() &&
                      !gift(3)->conditionLabel->get_activeSelf(),
                  "progress capped at the target; a claimed row: its mark, no button or progress");
    Click(gift(0)->getBtn);
    // A gift is claimed through 107603 and a calendar day through 107602, both with the row's id.
    harness.Check(world.Sent(107603).size() == 1 && world.Sent(107603)[0] == std::vector<int64_t>{3}, "a row's claim: 107603");
    return harness.Finish();
}

// Makes a held mission from a server-style record with a single condition, current out of expect,
// and adds it to the owner. The default of 0 out of 0 serves where the progress is not looked at.
// The mission is returned so that its state can be changed later.
vask::zuv::mission::Mission* Held(ActivityWorld& world, int32_t id, vask::zuv::mission::MissionState state, int32_t current = 0,
                                  int32_t expect = 0)
{
    auto* record = Kelto::New<dto::MissionDTO>();
    record->set_itemID(id);
    record->set_missionState(static_cast<int32_t>(state));
    // The record needs its list before the condition can be added to it further down.
    record->set_conditions(Kelto::New<System::Collections::Generic::List<dto::MissionConditionDTO*>>());
    auto* condition = Kelto::New<dto::MissionConditionDTO>();
    condition->set_id(1);
    condition->set_current(current);
    condition->set_expect(expect);
    record->get_conditions()->Add(condition);
    // The scenarios build ActivityMissions before calling Held, so the table row for the id is
    // loaded by the time the mission is created.
    auto* mission = vask::zuv::mission::Mission::Create(record);
    world.missions->AddMission(mission);
    return mission;
}

// The pattern for a mission activity's row. Like a gift's row it keeps the claim button, the done
// mark and the progress apart, because the state shows and hides them separately.
GameObject* NewMissionRow(GameObject* parent)
{
    GameObject* row = NewObject("Mission", parent);
    auto* item = row->AddComponent<MissionActivityItemController>();
    item->title = NewWith<vask::widgets::UILabel>("Title", row);
    item->conditionLabel = NewWith<vask::widgets::UILabel>("Progress", row);
    item->getAwardBtn = NewObject("Claim", row);
    item->finishIcon = NewObject("Done", row);
    item->grid = NewWith<vask::widgets::UIGrid>("Awards", row);
    item->icon = NewObject("Icon", item->grid);
    return row;
}

// The mission rows the first charge and a level-gift activity draw (the
// first charge's four awards), with the reward rule giving ten of every
// award; unloaded with the fixture.
struct ActivityMissions
{
    // Loads the mission table and then writes the Lua rules that go with it. The two have to
    // agree: each award in a mission's list needs a reward function of its own.
    explicit ActivityMissions(FighterWorld& fighters)
    {
        // Builds one table row as JSON. The awards text goes between the brackets unchanged, so
        // the caller supplies quoted aliases with commas between them.
        auto mission = [](int32_t id, const char* type, const char* awards) {
            return std::string(R"({"ItemID":)") + std::to_string(id) + R"(,"Alias":"m)" + std::to_string(id) + R"(","Name":"Mission )" +
                   std::to_string(id) + R"(","Desc":"","MissionType":")" + type +
                   R"(","AutoAccept":"true","AcceptLevel":1,"Abandon":"false","SubmitImmediate":"false","FinishImmediate":"false",)"
                   R"("AwardAliasList":[)" + awards +
                   R"(],"OperationType":"","OperationParam":[],"SpecialType":"NORMAL","IconID":1,"Priority":1})";
        };
        // One first-charge mission with four awards and three level gifts with one each. The loop
        // further down repeats these counts, so an award added here needs its count raised there.
        fighters.host.AddTable("ActivityMissions", R"({"ModelList":[)" + mission(1031000500, "PAY_PLAN_ACTIVITY", R"("coin","pill_30","coin","pill_30")") +
                                                       "," + mission(1031000601, "LEVEL_GIFT", R"("coin")") + "," +
                                                       mission(1031000602, "LEVEL_GIFT", R"("pill_30")") + "," +
                                                       mission(1031000603, "LEVEL_GIFT", R"("coin")") + "]}");
        fighters.Load<vask::zuv::mission::MissionModelImpl>("ActivityMissions");
        const std::string name = L::kMissionRewardRulesClass;
        // The source of a small Lua class: a constructor, then one method for each mission and
        // award, named by the prefix, the mission's id, the separator and the award's index.
        // Mission 1031000500 gets indexes 0 to 3. Each method returns 10 whatever VIP level it is
        // given.
        std::string rules =
            name + " = {}\nfunction " + name + "." + L::kLuaConstructor + "(cls) return setmetatable({}, {__index = cls}) end\n";
        for (auto [id, awards] : {std::pair{1031000500, 4}, std::pair{1031000601, 1}, std::pair{1031000602, 1}, std::pair{1031000603, 1}})
            for (int32_t i = 0; i < awards; ++i)
                rules += "function " + name + ":" + L::kMissionRewardPrefix + std::to_string(id) + L::kMissionRewardSeparator +
                         std::to_string(i) + "(vip) return 10 end\n";
        // Registers the source under the class's name, so the rules can be looked up without a
        // script from a bundle.
        vask::core::LuaClass::AddSrc(Kelto::Str(name), Kelto::Str(rules));
    }
    ~ActivityMissions()
    {
        // Cleared before the classes are unloaded, so the static pointer does not go on referring
        // to a rule object whose class is gone.
        vask::zuv::mission::MissionModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
};

// Shows the first-charge screen and then a level-gift panel over the same missions. The first
// charge has another mission type, which is why the panel counts three rows and not four.
int RunMissions()
{
    using vask::zuv::mission::MissionState;
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    ActivityWorld world(ctx, fighters);
    ActivityMissions missions(fighters);

    // The first charge: the button of each state alone; four awards at
    // three a line scroll.
    vask::zuv::mission::Mission* charge = Held(world, 1031000500, MissionState::ACCEPTED);
    GameObject* root = NewObject("FirstCharge", nullptr);
    root->SetActive(false);
    auto* view = root->AddComponent<FirstChargePanelController>();
    view->closeBtn = NewObject("Close", root);
    view->chargeBtn = NewObject("Charge", root);
    view->gainBtn = NewObject("Claim", root);
    view->gainImg = NewObject("Claimed", root);
    view->grid = NewWith<vask::widgets::UIGrid>("Awards", root);
    // The strip scrolls when the awards do not fit on one line: four awards against three places
    // here. In RunFirstChargeGolden the prefab's line takes four, and the strip stays still.
    view->grid->GetComponent<vask::widgets::UIGrid>()->maxPerLine = 3;
    view->icon = NewObject("Icon", view->grid);
    view->uiSV = NewObject("Strip", root)->AddComponent<vask::widgets::UIScrollView>();
    root->SetActive(true);
    harness.RunFrames(2);
    // True when the given part is active and the other two are not. Each clause passes over the
    // part that is itself the one given and otherwise asks that it be hidden, so two buttons shown
    // together fail.
    auto only = [&](GameObject* shown) {
        return shown->get_activeSelf() && (view->chargeBtn.Get() == shown || !view->chargeBtn->get_activeSelf()) &&
               (view->gainBtn.Get() == shown || !view->gainBtn->get_activeSelf()) &&
               (view->gainImg.Get() == shown || !view->gainImg->get_activeSelf());
    };
    harness.Check(only(view->chargeBtn) && view->uiSV->get_enabled() && ShownCount(view->itemList) == 4,
                  "ACCEPTED: the charge button only; four awards at three a line scroll");
    for (auto [state, part] : {std::pair{MissionState::FINISHED, view->gainBtn.Get()}, std::pair{MissionState::REWARDED, view->gainImg.Get()}})
    {
        // The state is changed on the held mission directly, without an event. Switching the
        // screen off and on makes it read the mission again.
        charge->MissionState = state;
        root->SetActive(false);
        root->SetActive(true);
        harness.RunFrames(1);
        harness.Check(only(part), "FINISHED: the claim button only; REWARDED: the mark only");
    }

    // A mission activity: the held ones first, a row no longer held last as
    // claimed; no pack, no time.
    Held(world, 1031000602, MissionState::FINISHED, 3, 3);
    // 602 is finished, 601 accepted, and 603 is not held at all. The panel still lists 603,
    // because it goes through the table's missions of its type and not through the held ones
    // alone.
    Held(world, 1031000601, MissionState::ACCEPTED, 1, 5);
    GameObject* panelRoot = NewObject("LevelGift", nullptr);
    panelRoot->SetActive(false);
    auto* panel = panelRoot->AddComponent<MissionActivityController>();
    panel->activityType = ActivityType::LEVEL_GIFT;
    // Decides which missions the panel lists; activityType above names the activity it belongs to.
    panel->missionType = vask::zuv::mission::MissionType::LEVEL_GIFT;
    panel->timeLabel = NewWith<vask::widgets::UILabel>("Time", panelRoot);
    panel->grid = NewWith<vask::widgets::UIGrid>("Rows", panelRoot);
    panel->item = NewMissionRow(panel->grid);
    panelRoot->SetActive(true);
    harness.RunFrames(1);
    auto row = [&](int32_t i) { return panel->itemList->get_Item(i)->GetComponent<MissionActivityItemController>(); };
    // The finished mission has the middle id of the three, so its place at the top comes from its
    // state and not from its id.
    harness.Check(panel->itemList->get_Count() == 3 && row(0)->MissionModel->get_ItemID() == 1031000602 &&
                      row(2)->MissionModel->get_ItemID() == 1031000603 && row(2)->finishIcon->get_activeSelf() &&
                      !row(2)->getAwardBtn->get_activeSelf() && row(0)->getAwardBtn->get_activeSelf() &&
                      TextOf(panel->timeLabel).empty(),
                  "finished, then accepted, then the row not held as claimed; no pack: no time");
    // The record does carry a progress, 3 out of 3, so the label is hidden because of the
    // mission's type and not for want of numbers.
    harness.Check(!row(0)->conditionLabel->get_activeSelf(), "no property for the type: the progress hidden");
    Click(row(0)->getAwardBtn);
    harness.Check(world.Sent(103103).size() == 1 && world.Sent(103103)[0] == std::vector<int64_t>{1031000602}, "a row's claim");
    return harness.Finish();
}

// A fund's record as the server would send it: whether it is bought, the number of buyers, and
// pairs of a row's id and whether it is claimed. The order of the pairs is kept, so RunFunds can
// hand them over unsorted.
dto::FundDTO* FundRecord(int32_t id, bool bought, int32_t buyers, std::initializer_list<std::pair<int32_t, bool>> rows)
{
    auto* record = Kelto::New<dto::FundDTO>();
    record->set_itemID(id);
    record->set_buy(bought);
    record->set_accNum(buyers);
    record->set_awardList(Kelto::New<System::Collections::Generic::List<dto::FundAwardDTO*>>());
    for (auto [row, gained] : rows)
    {
        auto* entry = Kelto::New<dto::FundAwardDTO>();
        entry->set_itemID(row);
        entry->set_gain(gained);
        record->get_awardList()->Add(entry);
    }
    return record;
}

// The pattern for the rows of both funds. It is returned inactive and placed outside the grid, so
// it does not show as a row itself.
GameObject* NewFundRow(GameObject* parent)
{
    GameObject* root = NewObject("FundRow", parent);
    auto* row = root->AddComponent<FundAwardItemController>();
    row->bg = NewWith<vask::widgets::UISprite>("Bg", root);
    row->infoLabel = NewWith<vask::widgets::UILabel>("Info", root);
    row->progressLabel = NewWith<vask::widgets::UILabel>("Progress", root);
    row->gainContainer = NewObject("Claim", root);
    // The button sits inside the claim container, so hiding the container hides it too, while its
    // enabled flag can still be read separately. The checks use that flag to tell a row that can
    // be claimed from one that cannot.
    row->gainBtn = NewWith<vask::widgets::UIButton>("ClaimButton", row->gainContainer);
    row->gainBtn->AddComponent<LudraEngine::BoxCollider>();
    row->gainedMark = NewObject("Claimed", root);
    row->iconContainer = NewWith<vask::widgets::UISprite>("Place", root);
    row->numLabel = NewWith<vask::widgets::UILabel>("Num", root);
    root->SetActive(false);
    return root;
}

// A sprite without a name gives an empty text, so a check fails in the normal way instead of
// stopping on a null.
std::string SpriteOf(GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// Exact comparison is enough, because the label's colour and the expected one both come from
// ZuvColors. Alpha is left out.
bool Tinted(GameObject* label, vask::zuv::basal::domain::ZuvColor color)
{
    const LudraEngine::Color a = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color b = vask::zuv::basal::domain::ZuvColors::GetColor(color);
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The growth fund (VIP 3, 1000 coins) with rows at level 5 and 80 for a
// level-60 player, the welfare fund with a row at 50 buyers of 60.
int RunFunds()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    ActivityWorld world(ctx, fighters);
    // The fund screens take the VIP level from this owner, so the scenario sets its Level and
    // leaves world.vip at 0.
    auto* vip = fighters.host.Register(Kelto::New<vask::zuv::player::VIPOwner>());
    auto* funds = fighters.host.Register(Kelto::New<FundOwner>());
    auto* model = Kelto::New<FundModel>();
    model->ItemID = 1;
    model->VIPLimit = 3;
    // The costs are two lists read side by side: the alias at an index is paid in the amount at
    // the same index, here coin and 1000.
    model->BuyCostsAlias = Kelto::New<System::Collections::Generic::List<System::String*>>();
    model->BuyCostsAlias->Add(Kelto::Str("coin"));
    model->BuyCostsNum = Kelto::New<System::Collections::Generic::List<int32_t>>();
    model->BuyCostsNum->Add(1000);
    funds->AddFundModel(model);
    for (auto [id, limit, type, coins] :
         {std::tuple{11, 5, "NORMAL", 100}, std::tuple{12, 80, "NORMAL", 300}, std::tuple{21, 50, "WHOLE", 50}})
    {
        // Each tuple is the id, the target, the fund's type and the coins. NORMAL rows belong to
        // the growth fund, where the target is the player's level; the WHOLE row belongs to the
        // welfare fund, where it is the number of buyers.
        auto* row = Kelto::New<FundAwardModel>();
        row->ItemID = id;
        row->LimitNum = limit;
        row->FundType = Kelto::Str(type);
        row->AwardsAlias = Kelto::New<System::Collections::Generic::List<System::String*>>();
        row->AwardsAlias->Add(Kelto::Str("coin"));
        row->AwardsNum = Kelto::New<System::Collections::Generic::List<int32_t>>();
        row->AwardsNum->Add(coins);
        funds->AddFundAwardModel(row);
    }
    // The rows are handed over as 12, 11, so the order by target that is checked below, 5 before
    // 80, has to be made by the code under test.
    funds->Fund = Fund::Create(FundRecord(1, false, 7, {{12, false}, {11, false}}));
    funds->WholeFund = Fund::Create(FundRecord(2, false, 60, {{21, false}}));
    // One below the fund's limit of 3, so the first attempt to buy is turned towards charging.
    vip->Level = 2;

    GameObject* root = NewObject("FundTab", nullptr);
    root->SetActive(false);
    auto* tab = root->AddComponent<FundController>();
    tab->vipNum1 = NewWith<vask::widgets::UISprite>("Vip1", root);
    tab->vipNum2 = NewWith<vask::widgets::UISprite>("Vip2", root);
    tab->buyNumLabel = NewWith<vask::widgets::UILabel>("Bought", root);
    tab->buyedContainer = NewObject("Owned", root);
    tab->buyContainer = NewObject("Buy", root);
    tab->buyBtn = NewObject("BuyButton", tab->buyContainer);
    tab->buyInfoLabel = NewWith<vask::widgets::UILabel>("BuyInfo", root);
    tab->awardInfoLabel = NewWith<vask::widgets::UILabel>("Summary", root);
    tab->table = NewWith<vask::widgets::UITable>("Table", root);
    tab->grid = NewWith<vask::widgets::UIGrid>("Rows", tab->table);
    tab->item = NewFundRow(root);
    root->SetActive(true);
    harness.RunFrames(1);
    auto row = [](FundController* shown, int32_t i) {
        return shown->itemList->get_Item(i)->GetComponent<FundAwardItemController>();
    };
    // 400 is 100 + 300, the coins of the two growth rows. The 50 of the welfare row is not part of
    // it.
    harness.Check(SpriteOf(tab->vipNum1) == std::string(L::kFundVipDigitPrefix) + "2" &&
                      !tab->vipNum2->get_activeSelf() && tab->buyContainer->get_activeSelf() &&
                      !tab->buyedContainer->get_activeSelf() &&
                      TextOf(tab->buyNumLabel).find('7') != std::string::npos &&
                      TextOf(tab->awardInfoLabel).find("400") != std::string::npos,
                  "VIP 2: one digit; not bought: the buy box, 7 bought, 400 to come");
    // The player's level is 60. Row 11 shows its target once it is passed, 5 out of 5, and row 12
    // shows 60 out of 80. Reaching a target is not enough to claim: the button stays disabled
    // until the fund is bought.
    harness.Check(tab->itemList->get_Count() == 2 && row(tab, 0)->award->ItemID == 11 &&
                      TextOf(row(tab, 0)->progressLabel) == std::string("5") + L::kUnionCountSeparator + "5" &&
                      Tinted(row(tab, 0)->progressLabel, vask::zuv::basal::domain::ZuvColor::GREEN) &&
                      TextOf(row(tab, 1)->progressLabel) == std::string("60") + L::kUnionCountSeparator + "80" &&
                      Tinted(row(tab, 1)->progressLabel, vask::zuv::basal::domain::ZuvColor::YELLOW) &&
                      !row(tab, 0)->gainBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled() &&
                      TextOf(row(tab, 0)->numLabel) == "100",
                  "rows by target: the reached one green (target/target), the other yellow; no claim before buying");

    // Buying below the VIP limit asks to charge; at it, the price.
    std::vector<std::string> questions;
    // A handle keeps the callback alive after the box's parameters are gone. Each new question
    // replaces it, so it has to be invoked before the next click.
    Kelto::Handle<Kelto::Delegate<void()>> sure;
    using vask::zuv::main::ConfirmBoxManager;
    // Takes the place of the confirm box: it notes the question from the first parameter, keeps
    // the answer's callback from the second and adds the button's caption from the third if there
    // is one. Nothing is answered until the scenario invokes sure.
    ConfirmBoxManager::SetOpener(
        ConfirmBoxManager::Opener::FromLambda([&](vask::zuv::main::ConfirmBoxType, auto* params) {
            questions.push_back(
                Kelto::Cast<System::String>((*params)[0].Get())->ToUTF8() +
                (params->m_Length >= 3 ? "|" + Kelto::Cast<System::String>((*params)[2].Get())->ToUTF8() : ""));
            sure = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
        }));
    // The hub is the current panel; the VIP screen's root is kept from an
    // earlier opening, so it opens at once.
    vask::zuv::basal::View* hub = ctx.views->GetView(Kelto::Str(ViewKeys::ACTIVITY_VIEW));
    // The root, the opened state and currPanel together make the hub count as the open screen, so
    // that the answer below has something to close.
    hub->viewRoot = NewObject("HubRoot", nullptr);
    hub->state = vask::zuv::basal::ViewState::OPENED;
    ctx.views->currPanel = hub;
    ctx.views->GetView(Kelto::Str(ViewKeys::VIP_VIEW))->viewRoot = NewObject("VipRoot", nullptr);
    Click(tab->buyBtn);
    // 3 is the level the fund needs, not the player's 2. The bar between question and caption is
    // put in by the opener above.
    harness.Check(questions.size() == 1 && questions[0] == std::string(L::kFundVipQuestion[0]) + "3" +
                                                               L::kFundVipQuestion[1] + "|" + L::kFundChargeCaption,
                  "VIP 2 of 3: the VIP question with its button");
    sure->Invoke();
    harness.Check(!ctx.closed.empty() && ctx.closed.back() == ViewKeys::ACTIVITY_VIEW &&
                      vip->get_VIPViewType() == vask::zuv::player::VIPViewType::CHARGE &&
                      ctx.OpenedKeys().back() == ViewKeys::VIP_VIEW && ctx.views->get_CurrPanel() != hub,
                  "its answer: the hub closed and the VIP screen open on its charge page");
    // Exactly at the limit, which is enough to buy. The level is read when the button is clicked,
    // so the tab needs no redraw in between.
    vip->Level = 3;
    Click(tab->buyBtn);
    harness.Check(questions.size() == 2 && questions[1].find("1000") != std::string::npos && world.Sent(109002).empty(),
                  "VIP 3 of 3: the price asked first");
    // The request goes out from the answer's callback; the check before it saw that asking the
    // price alone sends nothing.
    sure->Invoke();
    harness.Check(world.Sent(109002).size() == 1, "then 109002");
    auto* granted = Kelto::New<vask::zuv::basal::ZuvResponse>();
    // The result value that BuyCallback takes as a purchase granted. The callback is called by
    // hand in place of a server reply.
    granted->result = 100;
    tab->BuyCallback(granted);
    harness.Check(!world.tips.empty() && world.tips.back() == L::kFundBoughtTip, "a purchase granted: its tip");

    // Bought: the owned box, the reached row claimable; a claim sends its
    // kind and row. VIP 12: two digits.
    vip->Level = 12;
    funds->Fund = Fund::Create(FundRecord(1, true, 8, {{11, false}, {12, false}}));
    // The tab is open and holds what it drew for the earlier record, so replacing the record has
    // to be followed by this event.
    ActivityEventsEx::GetOnFundOwnerChanged()->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.RunFrames(1);
    // For a level of two digits the first sprite shows the tens and the second the units. For a
    // single digit the first shows it and the second is hidden, as seen at VIP 2. Row 12 stays
    // disabled although the fund is bought, because level 60 is short of 80.
    harness.Check(SpriteOf(tab->vipNum1) == std::string(L::kFundVipDigitPrefix) + "1" &&
                      tab->vipNum2->get_activeSelf() &&
                      SpriteOf(tab->vipNum2) == std::string(L::kFundVipDigitPrefix) + "2" &&
                      tab->buyedContainer->get_activeSelf() && !tab->buyContainer->get_activeSelf() &&
                      row(tab, 0)->gainBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled() &&
                      !row(tab, 1)->gainBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled(),
                  "VIP 12: two digits; bought: the reached row claimable");
    Click(row(tab, 0)->gainBtn);
    harness.Check(world.Sent(109003).size() == 1 && world.Sent(109003)[0] == std::vector<int64_t>{1, 11},
                  "a claim: 109003 (1, 11)");

    // The welfare tab and the strip's red dots.
    GameObject* welfareRoot = NewObject("WelfareTab", nullptr);
    welfareRoot->SetActive(false);
    auto* welfare = welfareRoot->AddComponent<WelFareController>();
    welfare->buyNumLabel = NewWith<vask::widgets::UILabel>("Buyers", welfareRoot);
    welfare->grid = NewWith<vask::widgets::UIGrid>("Rows", welfareRoot);
    welfare->item = NewFundRow(welfareRoot);
    GameObject* stripRoot = NewObject("FundStrip", nullptr);
    stripRoot->SetActive(false);
    auto* strip = stripRoot->AddComponent<FundPanelController>();
    // Starts without a value set by the scenario; that the toggle is on afterwards is the strip's
    // doing.
    strip->selectBtn = NewWith<vask::widgets::UIToggle>("FundToggle", stripRoot);
    strip->fundRedPoint = NewObject("FundDot", stripRoot);
    strip->welfareRedPoint = NewObject("WelfareDot", stripRoot);
    // Back to a fund not bought, while row 11 stays reached. The purchase alone therefore decides
    // whether the growth fund has a dot.
    funds->Fund = Fund::Create(FundRecord(1, false, 8, {{11, false}}));
    welfareRoot->SetActive(true);
    stripRoot->SetActive(true);
    harness.RunFrames(1);
    // 60 buyers against a target of 50.
    harness.Check(TextOf(welfare->buyNumLabel).find("60") != std::string::npos && welfare->itemList->get_Count() == 1 &&
                      Tinted(welfare->itemList->get_Item(0)->GetComponent<FundAwardItemController>()->progressLabel,
                             vask::zuv::basal::domain::ZuvColor::GREEN),
                  "the welfare tab: 60 buyers, its row reached");
    // The welfare record is not bought either, yet its reached row lights the dot, so the purchase
    // matters to the growth fund's dot and not to this one.
    harness.Check(strip->selectBtn->GetComponent<vask::widgets::UIToggle>()->get_value() &&
                      !strip->fundRedPoint->get_activeSelf() && strip->welfareRedPoint->get_activeSelf(),
                  "the strip: the fund tab selected; a fund not bought has no dot, the reached welfare row has");
    // Differs from the record before in the bought flag alone, so the dot that now appears is due
    // to the purchase.
    funds->Fund = Fund::Create(FundRecord(1, true, 8, {{11, false}}));
    ActivityEventsEx::GetOnFundOwnerChanged()->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.RunFrames(1);
    harness.Check(strip->fundRedPoint->get_activeSelf(), "bought with a reached row: the fund tab's dot");
    // The opener refers to questions and sure, which end with this function, so it is taken off
    // first.
    ConfirmBoxManager::SetOpener(nullptr);
    return harness.Finish();
}

// For screens that come from prefabs. The activity controllers are declared in one call, and the
// root, camera and prefab classes named here are those needed around them.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareActivitySceneClasses();
}

// The harness drawn on Mesa with the bundles' classes, prepared.
ScreenHarness& PrepareGolden()
{
    // Gles3 and the text shader are asked for because these scenarios compare a drawn picture,
    // text included. The scenarios that read only fields and labels do without them.
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    // Prepares without launching: the bundles go in with the launch call that follows in each
    // scenario.
    return ScreenHarness::Prepare(options);
}

// The activity world over a launched harness's storage, which keeps loading
// on the game's fibers, with the icon pictures and the interface root the
// loaded prefabs go under.
struct BundleWorld
{
    BundleWorld() { vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>(); }
    ~BundleWorld() { vask::zuv::Zuv::IconManager = nullptr; }
    // The prefab loaded and put under the interface root; null where it did
    // not load.
    GameObject* Load(ScreenHarness& harness, const char* bundle, const char* prefab)
    {
        // Waits for the load on the harness's frames. The callers end the scenario at once when
        // this gives null.
        GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(bundle), prefab);
        if (root != nullptr)
            vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
        return root;
    }

    // The order of these members is what makes loading work. This line saves the launched game's
    // fiber runner before ctx is built, and loading puts it back as soon as ctx exists and before
    // the two worlds are made.
    vask::zuv::basal::AssetHost::RunFiber* loads = vask::zuv::basal::AssetHost::runFiber;
    FeatureTestContext ctx;
    // The comma expression does the assignment as a side effect of initializing the member; true
    // merely gives it a value.
    bool loading = (vask::zuv::basal::AssetHost::runFiber = loads, true);
    FighterWorld fighters;
    ActivityWorld world{ctx, fighters};
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
};

// The hub from the bundle the running game loads (activity-bundles.txt) on
// the interface root, drawn on Mesa: opened on its sign-in tab a second
// after opening (the switch tab's button hidden, no switch known), the
// sign-in tab's dot on, three days: claimed, claimable, locked.
int RunHubGolden()
{
    ScreenHarness& harness = PrepareGolden();
    if (!vask::zuv::testing::LaunchOver(harness, "activity-bundles.txt", L::kActivityBundle))
        return harness.Finish();
    // Made after the launch, since it saves the fiber runner it finds at that moment.
    BundleWorld bundle;
    ActivityWorld& world = bundle.world;
    FeatureTestContext& ctx = bundle.ctx;
    // The rows are in place before the prefab is loaded, so the hub and its calendar find them
    // when they first open.
    world.signs->SignNum = 2;
    world.signs->AddSign(Row(1, SignState::REWARDED, 1));
    world.signs->AddSign(Row(2, SignState::FINISHED, 2, 3));
    world.signs->AddSign(Row(3, SignState::LOCK, 3));
    GameObject* root = bundle.Load(harness, L::kActivityBundle, L::kActivityPrefab);
    if (root == nullptr)
        return harness.Finish();
    auto* hub = root->GetComponent<ActivityController>();
    // The prefab's buttons stand in another order than NewHub's: here the switch tab is index 3
    // and the fund index 4.
    harness.Check(hub != nullptr && hub->btnList->get_Count() == 6 &&
                      hub->typeList->get_Item(1) == ActivityType::SIGN &&
                      hub->typeList->get_Item(4) == ActivityType::FUND,
                  "the hub's tabs and their kinds from the buttons");
    harness.RunFrames(2);
    ActivityEventHandler::tabChoice->Invoke(ActivityType::SIGN);
    // Long enough to pass the second and a frame after which the buttons of closed kinds are
    // hidden, so the picture is taken with the strip settled.
    Seconds(harness, 1.3f);
    auto* calendar = Kelto::NotNull(root->GetComponentInChildren<SignController>());
    harness.Check(calendar->get_gameObject()->get_activeInHierarchy() && ShownCount(calendar->itemList) == 3 &&
                      !hub->btnList->get_Item(3)->get_activeSelf(),
                  "the sign-in panel shown with three days; the switch tab hidden");
    // The picture is matched before the steps below add funds and missions and move to other tabs.
    harness.MatchesGolden("activity-sign");

    // The first-charge button raises the city's menu event for the first
    // charge, which the module answers with that screen.
    auto* handler = Kelto::New<ActivityEventHandler>();
    std::vector<int32_t> menus;
    using MenuEvent = vask::zuv::manor::ManorEvents::E<vask::zuv::manor::ManorMenuArgs*>;
    // Plays the city's part: it notes the menu's id and passes the event on to the handler. Both
    // halves can then be checked, the event the button raises and the screen the module opens for
    // it.
    vask::zuv::manor::ManorEvents::get_INS()->onManorMenuClick->Add(MenuEvent::Handler::FromLambda([&](MenuEvent::Info* info) {
        menus.push_back(info->Args->get_Info()->GetID());
        handler->OnManorMenuEvent(info);
    }));
    // Leaves only what the click itself opens for the comparison below.
    ctx.opened.clear();
    Click(GameObject::Find(Kelto::Str("ActivityFirstChargeBtn")));
    harness.Check(menus == std::vector<int32_t>{ActivityEventHandler::kFirstChargeMenu} &&
                      ctx.OpenedKeys() == std::vector<std::string>{ViewKeys::FIRST_CHARGE_VIEW},
                  "the hub's first-charge button: the city's menu event 10, the first-charge screen opened");

    // The fund tab shows the fund panel on its growth tab, one row a row.
    auto* funds = bundle.fighters.host.Register(Kelto::New<FundOwner>());
    auto* model = Kelto::New<FundModel>();
    model->ItemID = 1;
    model->VIPLimit = 3;
    funds->AddFundModel(model);
    for (int32_t id : {11, 12})
    {
        // No awards and no costs are given, unlike in RunFunds, because this step looks at the
        // number of rows and the buy box alone.
        auto* row = Kelto::New<FundAwardModel>();
        row->ItemID = id;
        row->LimitNum = id == 11 ? 5 : 80;
        row->FundType = Kelto::Str("NORMAL");
        funds->AddFundAwardModel(row);
    }
    funds->Fund = Fund::Create(FundRecord(1, false, 7, {{11, false}, {12, false}}));
    ActivityEventHandler::tabChoice->Invoke(ActivityType::FUND);
    // The group's tab controller turns the toggles every ten frames.
    Seconds(harness, 0.3f);
    // A whole round of the toggles' ten frames, so the turn has happened wherever in the round the
    // wait ended.
    harness.RunFrames(10);
    auto* growth = root->GetComponentInChildren<FundController>();
    harness.Check(growth != nullptr && growth->itemList != nullptr && ShownCount(growth->itemList) == 2 &&
                      growth->buyContainer->get_activeInHierarchy(),
                  "the fund tab: its panel on the growth tab, two rows, the buy box");

    // The level gifts' tab, offered once a mission of its type is held,
    // lists it.
    ActivityMissions missions(bundle.fighters);
    Held(world, 1031000602, vask::zuv::mission::MissionState::FINISHED, 3, 3);
    ActivityEventHandler::tabChoice->Invoke(ActivityType::LEVEL_GIFT);
    Seconds(harness, 1.3f);
    auto* gifts = root->GetComponentInChildren<MissionActivityController>();
    // At least one row and not exactly one, since the panel also lists missions of its type that
    // are not held.
    harness.Check(GameObject::Find(Kelto::Str("ActivityTabLevelGift"))->get_activeSelf() && gifts != nullptr &&
                      gifts->missionType == vask::zuv::mission::MissionType::LEVEL_GIFT && gifts->itemList != nullptr &&
                      ShownCount(gifts->itemList) >= 1,
                  "the level gifts' tab shown with a mission of its type held, its panel listing it");

    // Another screen's go-to selects a tab through the tab group while the
    // hub opens (its default choice made): the group's toggles follow.
    auto on = [](const char* tab) {
        auto* toggle = GameObject::Find(Kelto::Str(tab))->GetComponent<vask::widgets::UIToggle>();
        return toggle != nullptr && toggle->get_value();
    };
    // Relies on Find passing over inactive objects: a panel that is found is a panel that is
    // shown.
    auto shown = [](const char* panel) { return GameObject::Find(Kelto::Str(panel)) != nullptr; };
    root->SetActive(false);
    harness.RunFrames(1);
    root->SetActive(true);
    // Two frames let the hub make its own choice first, so the go-to below has to override it.
    harness.RunFrames(2);
    vask::zuv::main::ZuvTabManager::Get()->SelectTab(vask::zuv::common::ZuvTabType::ACTIVITY,
                                                     vask::zuv::common::ZuvTabItemType::FUND);
    // One frame more than the ten between two turns of the toggles, so at least one turn falls
    // within it.
    harness.RunFrames(11);
    // The other two tabs were in use earlier and still have something to claim, so they are the
    // ones that could wrongly stay on beside the fund.
    harness.Check(on("ActivityTabFund") && !on("ActivityTabSign") && !on("ActivityTabLevelGift") &&
                      shown("ActivityFundPanel") && !shown("ActivitySignPanel") && !shown("ActivityLevelGiftPanel"),
                  "a go-to through the tab group while the hub opens: the fund tab and its panel shown");
    return harness.Finish();
}

// The first-charge screen from its bundle (first_charge_panel of
// activity-bundles.txt) on the interface root, drawn on Mesa: the charge
// not made yet, its four awards on one line of four (the strip does not
// scroll), the charge button alone.
int RunFirstChargeGolden()
{
    ScreenHarness& harness = PrepareGolden();
    if (!vask::zuv::testing::LaunchOver(harness, "activity-bundles.txt", L::kFirstChargeBundle))
        return harness.Finish();
    BundleWorld bundle;
    // The table comes first, then the held mission, then the prefab: the mission needs its table
    // row, and the screen reads the mission when it opens.
    ActivityMissions missions(bundle.fighters);
    Held(bundle.world, 1031000500, vask::zuv::mission::MissionState::ACCEPTED);
    GameObject* root = bundle.Load(harness, L::kFirstChargeBundle, L::kFirstChargePrefab);
    if (root == nullptr)
        return harness.Finish();
    auto* view = root->GetComponent<FirstChargePanelController>();
    harness.RunFrames(2);
    // Here the grid is the prefab's own, so the check also covers the line length set in the
    // bundle.
    harness.Check(view != nullptr && ShownCount(view->itemList) == 4 && view->chargeBtn->get_activeSelf() &&
                      !view->gainBtn->get_activeSelf() && !view->gainImg->get_activeSelf() && !view->uiSV->get_enabled(),
                  "four awards on a line of four, not scrolling; the charge button alone");
    harness.MatchesGolden("first-charge");
    return harness.Finish();
}

void DeclareTipClasses()
{
    // Adds to the bundle scenarios' list the two controllers of the boxes that come from the
    // common and the mission bundle.
    DeclareBundleClasses();
    Kelto::ClassOf<vask::zuv::main::CommonGoodsTipController>();
    Kelto::ClassOf<vask::zuv::mission::MissionGoodsRewardController>();
}

// The common bundle's goods tip, bare but for its description.
std::string GoodsTipBundle()
{
    // A bundle written out as text. Object 2 is the tip, with transform 3 and controller 4; the
    // controller's descLabel points to object 5, which hangs under the tip through its transform's
    // parent and carries label 7. The last line offers object 2 under the prefab's name. The
    // numbers are references, so changing one means changing each place that uses it.
    return std::string("bundle ") + L::kCommonBundleName + "\nobject 2 GameObject\nset name " + L::kGoodsTipPrefab +
           "\nset active 1\nref component 3\nref component 4\nobject 3 Transform\nbehaviour 4 Vask.dll vask.zuv.main "
           "CommonGoodsTipController\nfield descLabel ref 5 GameObject\nobject 5 GameObject\nset name Desc\nset active 1\n"
           "ref component 6\nref component 7\nobject 6 Transform\nref parent 3\nbehaviour 7 Vask.dll vask.widgets UILabel\n"
           "asset " + L::kGoodsTipPrefab + " 2\n";
}

// The calendar's taps over the activity bundle's claim box and rules and
// the common bundle's goods tip: a claimable cell loads the claim box as
// box 1 filled with its row; a locked and a claimed cell open the goods
// tip (box 10) of their first award with the count they need, never the
// claim box; the rules button opens the rules as box 1, whose tap closes
// box 1. Then an opening-gift claim's reply opens the missions' reward
// pop-up with the claimed row's awards and asks for the gift's record.
int RunSignInTaps()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareTipClasses;
    // No graphics are asked for, because this scenario matches no picture.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Three bundles joined into one launch text: the activity bundle with the claim box and the
    // rules, the mission bundle with the reward pop-up, and the small goods tip.
    if (!vask::zuv::testing::LaunchWith(harness, vask::zuv::testing::ContentBuilderBundle("activity-bundles.txt", L::kActivityBundle) +
                                                     vask::zuv::testing::ContentBuilderBundle("main-bundles.txt", L::kMissionBundle) +
                                                     GoodsTipBundle()))
        return harness.Finish();
    BundleWorld bundle;
    ActivityWorld& world = bundle.world;
    world.signs->SignNum = 2;
    world.signs->AddSign(Row(1, SignState::REWARDED, 1));
    world.signs->AddSign(Row(2, SignState::FINISHED, 2));
    world.signs->AddSign(Row(3, SignState::LOCK, 3));
    std::vector<std::pair<int32_t, Kelto::Handle<GameObject>>> boxes;
    using OpenEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    // Notes the id and the object of each box that is asked for. The objects are held by handles,
    // as they are looked at some frames later.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(OpenEvent::Handler::FromLambda(
        [&](OpenEvent::Info* info) { boxes.emplace_back(info->Args->get_ID(), Kelto::Handle<GameObject>(info->Args->get_Box())); }));
    SignController* calendar = NewCalendar();
    harness.RunFrames(1);
    auto tap = [&](GameObject* target, const char* what) {
        // Emptied before the click, so exactly one entry afterwards means that this tap opened one
        // box. The box is loaded from a bundle and does not appear at once, hence the wait. The
        // frame after it lets the box settle before its labels are read.
        boxes.clear();
        Click(target);
        harness.RunUntil([&] { return !boxes.empty(); }, what, 600);
        harness.RunFrames(1);
    };
    auto cell = [&](int32_t i) { return calendar->itemList->get_Item(i); };

    // Cell 1 is row 2, the claimable one.
    tap(cell(1), "the claimable day's box opens");
    auto* box = boxes.size() == 1 ? boxes[0].second->GetComponent<SignAwardController>() : nullptr;
    // 200 is row 2's award, 100 times its id, not doubled because the row has no VIP level.
    harness.Check(boxes.size() == 1 && boxes[0].first == SignAwardController::kBoxID && box != nullptr &&
                      box->sign == world.signs->GetSign(2) && TextOf(box->nameLabel).find("200") != std::string::npos,
                  "a claimable day: the claim box from the bundle as box 1, filled with its row");
    // Each pair is a cell's index and the sign-ins its row needs: cell 2 is row 3 and needs 3,
    // cell 0 is row 1 and needs 1.
    for (auto [index, need] : {std::pair{2, 3}, std::pair{0, 1}})
    {
        tap(cell(index), "the day's tip opens");
        auto* tip = boxes.size() == 1 ? boxes[0].second->GetComponent<vask::zuv::main::CommonGoodsTipController>() : nullptr;
        harness.Check(boxes.size() == 1 && boxes[0].first == vask::zuv::main::ToolTipsManager::kTipBoxID && tip != nullptr &&
                          TextOf(tip->descLabel) == std::string(L::kSignTipText) + std::to_string(need),
                      "a locked or a claimed day: the goods tip with the sign-ins it needs, no claim box");
    }

    tap(calendar->descBtn, "the rules open");
    auto* rules = boxes.size() == 1 ? boxes[0].second->GetComponent<SignDescController>() : nullptr;
    // The rules use the same box id as the claim box, so the id does not tell the two apart; the
    // controller found on the box does.
    harness.Check(boxes.size() == 1 && boxes[0].first == SignAwardController::kBoxID && rules != nullptr &&
                      TextOf(rules->label) == L::kSignRules,
                  "the rules button: the rules from the bundle as box 1");
    // Counted as a difference, since close requests may have come in earlier.
    const int closedBefore = world.boxesClosed;
    Click(rules->get_gameObject());
    harness.Check(world.boxesClosed == closedBefore + 1, "a tap on the rules closes box 1");

    // The row has to be in the owner before the reply is handled, because the reply carries no
    // award, just the id of the row that was claimed.
    world.gift->AddSign(Row(4, SignState::FINISHED, 1));
    auto* reply = Kelto::New<vask::zuv::basal::ZuvResponse>();
    reply->result = 100;
    // The handler learns which row was claimed from the request attached to the reply, so that
    // request is rebuilt here with the id 4 as its first parameter.
    reply->request = Kelto::New<vask::zuv::basal::ZuvRequest>();
    reply->request->paramList = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    reply->request->paramList->Add(Kelto::Box(4));
    boxes.clear();
    SignReplies::GetOpenGiftRewardHandler(reply);
    // The last request is looked at, because the calendar sent one of the same kind when it
    // opened. It is checked before any frame runs, so the record is asked for while the reply is
    // handled.
    harness.Check(world.Sent(107601).back() == std::vector<int64_t>{SignOwner::kOpenGiftKind}, "the gift's record asked for again");
    harness.RunUntil([&] { return !boxes.empty(); }, "the gift's reward pop-up opens", 600);
    auto* reward = boxes.size() == 1 ? boxes[0].second->GetComponent<vask::zuv::mission::MissionGoodsRewardController>() : nullptr;
    // The pop-up belongs to the missions and has a box id of its own, unlike the calendar's boxes.
    harness.Check(reward != nullptr && boxes[0].first == vask::zuv::mission::MissionGoodsRewardController::kBoxID,
                  "an opening-gift claim: the reward pop-up of the claimed row");
    return harness.Finish();
}
}  // namespace activity_screens_tests

using namespace activity_screens_tests;

TEST(ActivityScreens, TheHubFromItsBundleOnTheSignInTabMatchesItsGolden)
{
    // In this style GoogleTest runs the test binary again for the child instead of going on from a
    // fork, so each scenario starts with fresh static state and no threads carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit ends the child with the scenario's result, and anything but 0 fails the test. The
    // empty pattern accepts whatever the child writes to its error output.
    EXPECT_EXIT(std::exit(RunHubGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityScreens, TheFirstChargeScreenFromItsBundleMatchesItsGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFirstChargeGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityScreens, TheCalendarsDaysAndRulesOpenTheirBoxesFromTheBundles)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Reads labels and box ids, so unlike the two tests above it has no golden picture to keep up
    // to date.
    EXPECT_EXIT(std::exit(RunSignInTaps()), ::testing::ExitedWithCode(0), "");
}

// This test and those after it build their screens by hand, so they do not depend on the contents
// of a bundle.
TEST(ActivityScreens, TheHubsTabsScrollButtonsAndRedDots)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunHub()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityScreens, TheAnnouncementBoardAndTheSwitchTab)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBoards()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityScreens, TheSignInCalendarItsClaimBoxAndTheOpeningGift)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSignIn()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityScreens, TheFirstChargeAndAMissionActivity)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunMissions()), ::testing::ExitedWithCode(0), "");
}

// This scenario also replaces the confirm box's opener, which is static; in a child process of its
// own that cannot reach the other tests.
TEST(ActivityScreens, TheGrowthAndWelfareFundTabs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFunds()), ::testing::ExitedWithCode(0), "");
}
