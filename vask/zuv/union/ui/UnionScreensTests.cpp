// The guild screens on parts made here: the city's entries and the guild
// views' requests; the list's order, captions, cut notice and digits; the
// create box's checks; the information tab's buttons by position and the
// dissolution; the action box by position with what each action sends;
// donations without times left; the feast's leaders rule; the war's star
// bar, team slots and level rows; a slot's portrait loaded once an
// avatar, the castle team's pairs swapped, the war's end label.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureScreenTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/ui/UnionEventHandler.h"
#include "vask/zuv/union/ui/UnionSceneClasses.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/UnionWarScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/ZuvClock.h"

// These three give the shared test roots a name for this file, with the prefix UnionUi. FiberRoot
// carries the application's root in the back button run and ReadyRoot the guild view's root there;
// NeverLoadedRoot is declared with the classes below.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "UnionUiNeverLoadedRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "UnionUiFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::ReadyRoot, "Tests", "UnionUiReadyRoot")

namespace union_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::ranking::RankingFieldType;
using vask::zuv::ranking::RankingItem;
using vask::zuv::server::UnionService;
using namespace vask::zuv::testing;
using namespace vask::zuv::union_;

// Handed to the harness as a function, so that the classes are declared within the process that
// runs the body. DeclareBundleClasses ends with it too.
void DeclareClasses()
{
    // The result is dropped on purpose; the call matters for making the class known.
    Kelto::ClassOf<vask::zuv::testing::NeverLoadedRoot>();
    DeclareUnionSceneClasses();
}

// The body on the harness's engine, in a process of its own.
void InHarness(const std::function<void()>& body)
{
    // Written with its namespace because the wrapper of the same name hides the shared function:
    // the bare name would find this one-parameter version and not compile.
    vask::zuv::testing::InHarness(&DeclareClasses, body);
}

// A ranking row with the fields a list row reads. The defaults, 10 members of at most 30, leave
// room in the guild, so a row made without further arguments may show its Apply button; passing 30
// for members makes it full.
RankingItem* Guild(int64_t id, int32_t rank, int32_t members = 10, int32_t most = 30, const std::string& notice = "")
{
    auto* item = Kelto::New<RankingItem>();
    item->AddField(RankingFieldType::UnionID, Kelto::Box(id));
    item->AddField(RankingFieldType::Rank, Kelto::Box(rank));
    item->AddField(RankingFieldType::UnionName, Kelto::Str("g" + std::to_string(id)));
    item->AddField(RankingFieldType::UnionLevel, Kelto::Box(2));
    // The chairman's name carries a colour tag so that a test can tell whether the label received
    // it escaped.
    item->AddField(RankingFieldType::UnionChairman, Kelto::Str("[ff0000]boss"));
    item->AddField(RankingFieldType::UnionChairmanLevel, Kelto::Box(30));
    item->AddField(RankingFieldType::UnionMemberNum, Kelto::Box(members));
    item->AddField(RankingFieldType::MaxUnionMemberNum, Kelto::Box(most));
    item->AddField(RankingFieldType::UnionNotice, Kelto::Str(notice));
    return item;
}

// Registers the owners the screens look up and catches the two ways they speak to the player. Tips
// land in tips, questions in questions, and the action behind the latest question waits in confirm
// until the test agrees. No box or tip view is needed for that.
class UnionScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player = ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
        // A guild ID of -1 puts the player in no guild. Tests that need a member set another
        // number, such as 5 or 40.
        player->set_UnionID(-1);
        player->PlayerID = 1001;
        owner = ctx.host.Register(Kelto::New<UnionOwner>());
        war = ctx.host.Register(Kelto::New<UnionWar>());
        activities = ctx.host.Register(Kelto::New<vask::zuv::manor::ManorActivityOwner>());
        resources = ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ResourceOwner>());
        ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
        using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
        // The handler captures the fixture, while the event hub is shared and outlives it.
        // TearDown has to take it off again, or the next tip would write into a destroyed object.
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
            Tip::Handler::FromLambda([this](Tip::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
        // Takes the place of the opener that would show the box. It relies on the order of the
        // parameters: the question's text first, the action second.
        vask::zuv::main::ConfirmBoxManager::SetOpener(vask::zuv::main::ConfirmBoxManager::Opener::FromLambda(
            [this](vask::zuv::main::ConfirmBoxType, vask::zuv::main::ConfirmBoxManager::Params* params) {
                questions.push_back(Kelto::Cast<System::String>((*params)[0].Get())->ToUTF8());
                // Keeps the action and does not run it, so a test can look at the requests between
                // the question and the answer. A second question replaces the first one's action.
                confirm = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
            }));
    }
    void TearDown() override
    {
        vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();
        vask::zuv::main::ConfirmBoxManager::SetOpener(nullptr);
        // Drops the guild's event hub together with the handlers this test's controllers left on
        // it, so the next test does not reach them.
        UnionEvents::INS = nullptr;
    }
    // Sets the number on the resource the owner already holds, as the screens read it through the
    // same owner. There is no check for a type the owner does not know.
    void SetResource(vask::zuv::basal::domain::ResourcesType type, int32_t number)
    {
        resources->GetResourceByType(type)->set_Number(number);
    }
    // Plays the player's yes. The action is cleared afterwards, so calling this again without a
    // new question fails. The ASSERT leaves this helper alone and not the test that called it.
    void Confirm()
    {
        ASSERT_NE(confirm.Get(), nullptr);
        confirm->Invoke();
        confirm = Kelto::Handle<Kelto::Delegate<void()>>();
    }

    // Declared first, so it is built before the other members and destroyed after them; the handle
    // in confirm is released while the context still exists.
    FeatureTestContext ctx;
    vask::zuv::player::Player* player = nullptr;
    UnionOwner* owner = nullptr;
    UnionWar* war = nullptr;
    vask::zuv::manor::ManorActivityOwner* activities = nullptr;
    vask::zuv::basal::domain::ResourceOwner* resources = nullptr;
    std::vector<std::string> tips;
    std::vector<std::string> questions;
    Kelto::Handle<Kelto::Delegate<void()>> confirm;
};

// Feeds the event handler from two sides, the city's clicks and the view events, and compares the
// complete lists of opened views and sent requests. An extra or missing one fails, and so does a
// change of order.
TEST_F(UnionScreensTest, TheCityOpensTheGuildAndItsWarAndTheGuildsViewsAskForTheirState)
{
    using namespace vask::zuv::manor;
    ctx.AddView(ViewKeys::UNION_VIEW);
    ctx.AddView(ViewKeys::UNION_WAR_VIEW);
    ManorEvents* city = ManorEvents::get_INS();
    // The hubs are shared by the process, so handlers from elsewhere are removed first; they could
    // open views or send requests that would spoil the exact lists.
    city->onBuildingClick->RemoveAll();
    city->onManorMenuClick->RemoveAll();
    auto* views = vask::zuv::basal::ViewEvents::get_Instance();
    views->onOpened->RemoveAll();
    views->onWakeUped->RemoveAll();
    // AfterAdded puts the handlers on the hubs, so it has to come after the RemoveAll calls above.
    Kelto::New<UnionEventHandler>()->AfterAdded();

    // COLOSSEO is the counter-example: a building that is not the guild's must open nothing.
    for (BuildingType building : {BuildingType::COLOSSEO, BuildingType::UNION})
        city->onBuildingClick->Trigger(nullptr, BuildingClickArgs::Create(BuildingInfo::Create(building)));
    // Three entries, but just UNION_WAR may open a view. BACKPACK belongs to another feature, and
    // UNION_FEAST must not show up among the opened keys either.
    for (ManorMenuType entry : {ManorMenuType::BACKPACK, ManorMenuType::UNION_WAR, ManorMenuType::UNION_FEAST})
        city->onManorMenuClick->Trigger(nullptr, ManorMenuArgs::Create(ManorMenuInfo::Create(entry)));
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::UNION_VIEW, ViewKeys::UNION_WAR_VIEW}));

    // The roots never load here: the views' events are raised as the view
    // manager raises them once they have.
    auto* guild = vask::zuv::Zuv::get_ViewManager()->GetView(Kelto::Str(ViewKeys::UNION_VIEW));
    auto* warView = vask::zuv::Zuv::get_ViewManager()->GetView(Kelto::Str(ViewKeys::UNION_WAR_VIEW));
    views->onOpened->Trigger(guild, Kelto::New<vask::zuv::basal::ViewEventArgs>(nullptr));
    views->onOpened->Trigger(warView, Kelto::New<vask::zuv::basal::ViewEventArgs>(nullptr));
    views->onWakeUped->Trigger(warView, Kelto::New<vask::zuv::basal::ViewWakeUpedArgs>(nullptr));
    views->onWakeUped->Trigger(guild, Kelto::New<vask::zuv::basal::ViewWakeUpedArgs>(nullptr));
    // The four view events have to give GetUnion twice and EnterUnionWar once, although the war
    // view is both opened and woken. A handler that entered the war on both events would make the
    // list one longer.
    EXPECT_EQ(ctx.RequestIDs(),
              (std::vector<int32_t>{UnionService::OPERATION_ID_Feasting, UnionService::OPERATION_ID_GetUnion,
                                    vask::zuv::server::UnionWarService::OPERATION_ID_EnterUnionWar,
                                    UnionService::OPERATION_ID_GetUnion}));
    // Takes the handlers off again by hand, as TearDown clears just the tip event and the guild's
    // hub.
    city->onBuildingClick->RemoveAll();
    city->onManorMenuClick->RemoveAll();
    views->onOpened->RemoveAll();
    views->onWakeUped->RemoveAll();
}

// The player menus' guild entry: below the guild feature's open level, and
// for a player in a guild, it tips and sends nothing; otherwise it applies
// to the guild, and a sent application is tipped.
TEST_F(UnionScreensTest, TheMenusGuildEntryChecksTheLevelAndTheGuildThenApplies)
{
    using vask::zuv::MenuType;
    using vask::zuv::MenuTypes;
    using namespace vask::zuv::basal::domain;
    auto* features = ctx.host.Register(Kelto::New<FuncSysOwner>());
    // The smallest table that gives the guild feature an open level, here 20. The two levels tried
    // below, 19 and 20, are the last one refused and the first one let through.
    ctx.host.AddTable("Features", R"({"ModelList":[{"ItemID":1080000014,"Alias":"guild","Desc":"Guild","FuncSys":"UNION",)"
                                  R"("OpenLevel":20}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<FuncSysModel>(Kelto::Str("Features")), nullptr);
    features->AddRegisteredRules();
    Kelto::New<UnionEventHandler>()->AfterAdded();
    // The value is 60129542144, too large for 32 bits. Should the ID be narrowed anywhere between
    // the menu and the request, the comparison of the parameters below would fail.
    constexpr int64_t kGuild = int64_t{7} << 33;

    ctx.host.level = 19;
    MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Box(kGuild));
    EXPECT_EQ(tips, std::vector<std::string>{L::kUnionMenuLevelTip});
    ctx.host.level = 20;
    // The level is high enough now, so the tip that follows can come just from the guild check.
    player->set_UnionID(5);
    MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Box(kGuild));
    EXPECT_EQ(tips.back(), L::kUnionMenuInUnionTip);
    // Covers both refusals at once: neither the low level nor the existing guild may have sent
    // anything.
    EXPECT_TRUE(ctx.Requests().empty());

    player->set_UnionID(-1);
    MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Box(kGuild));
    ASSERT_EQ(ctx.RequestIDs(), std::vector<int32_t>{UnionService::OPERATION_ID_Apply});
    EXPECT_EQ(ctx.Requests()[0].params, std::vector<int64_t>{kGuild});
    tips.clear();
    // The reply is played by hand, so the test takes the callback out of the waiting request. The
    // queue has to be cast to its sorted list to be read by index; index 0 is the one request sent
    // above.
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
        ctx.server.server->sendQueue);
    vask::zuv::basal::ZuvRequest::ResponseCallback* sent = queue->GetByIndex(0)->get_Callback();
    ASSERT_NE(sent, nullptr);
    // Result 101 is the refusal and 100 the success. Both go through the same callback, and the
    // single tip expected afterwards shows that the refusal stayed silent.
    for (int32_t result : {101, 100})
    {
        auto* reply = Kelto::New<vask::zuv::basal::ZuvResponse>();
        reply->result = result;
        sent->Invoke(reply);
    }
    EXPECT_EQ(tips, std::vector<std::string>{L::kUnionMenuAppliedTip});
    // The menu's guild entry is a static hook filled through AfterAdded. It is emptied here so
    // that later tests do not run into this one's handler.
    MenuTypes::joinUnion = nullptr;
}

// The row's controller with the caption of its apply button.
struct ListRow
{
    UnionListItemController* row;
    GameObject* label;
};

// Builds a list row with the parts the tests read: three labels, the notice, the button with its
// caption, and the digit template with its grid. It has no parent, so it can be the panel's
// template or stand alone.
ListRow NewListRow()
{
    GameObject* go = NewWith<UnionListItemController>("row");
    auto* row = go->GetComponent<UnionListItemController>();
    row->unionNameLabel = Label("name", go);
    row->leaderLabel = Label("leader", go);
    row->memberLabel = Label("members", go);
    row->announcement = Label("notice", go);
    row->applyBtn = NewObject("apply", go);
    row->applyBtnLabel = Label("caption", row->applyBtn);
    row->numGrid = NewWith<vask::widgets::UIGrid>("digits", go);
    row->num = NewWith<vask::widgets::UISprite>("digit", go);
    // Comes last, after the parts are assigned, so that Start finds them in place.
    row->Start();
    return {row, row->applyBtnLabel};
}

// Covers the order of the list and then the drawing of single rows: captions, the hidden button,
// the cut notice, the escaped name and the digits of the rank.
TEST_F(UnionScreensTest, TheListPutsAppliedGuildsFirstAndDrawsEachRow)
{
    InHarness([&] {
        // Limits the notice to 20 characters, while the guilds below bring 30, so the cut is bound
        // to happen.
        ctx.SetProperty(L::kUnionNoticeLengthKey, "20");
        player->AddApplyUnionID(7);
        player->AddApplyUnionID(2);
        GameObject* go = NewWith<UnionListPanelController>("list");
        auto* list = go->GetComponent<UnionListPanelController>();
        list->listItemGrid = NewWith<vask::widgets::UIGrid>("grid", go);
        // The row serves as the template the panel copies for each guild. Its parts are its own
        // children, so that a copy gets its own labels.
        ListRow templ = NewListRow();
        list->listItem = templ.row->get_gameObject();
        auto* rows = Kelto::New<vask::zuv::ranking::Ranking::Items>();
        // The same number is used as ID and as rank, so the expected order can be read straight
        // from the IDs. Guild 3 gets 30 members of 30 and is thereby full.
        for (int32_t rank : {9, 7, 1, 3, 2})
            rows->Add(Guild(rank, rank, rank == 3 ? 30 : 10, 30, std::string(30, 'n')));
        list->SetItemList(rows);
        std::vector<std::string> shown;
        for (int32_t i = 0; i < list->itemList->get_Count(); ++i)
        {
            auto* row = list->itemList->get_Item(i)->GetComponent<UnionListItemController>();
            // Updated by hand, since setting the item only marks the row; the caption and UnionID
            // would not be there yet.
            row->Update();
            shown.push_back(std::to_string(row->UnionID) + ":" + (row->applyBtn->get_activeSelf() ? TextOf(row->applyBtnLabel) : "-"));
        }
        // Guild 3 is full: no button.
        EXPECT_EQ(shown, (std::vector<std::string>{"2:Withdraw", "7:Withdraw", "1:Apply", "3:-", "9:Apply"}));
        // Index 4 is the last row, guild 9. Its notice of 30 letters must come out as the lead-in,
        // 20 letters and the ellipsis.
        auto* ninth = list->itemList->get_Item(4)->GetComponent<UnionListItemController>();
        EXPECT_EQ(TextOf(ninth->announcement), std::string(L::kUnionAnnouncementPrefix) + std::string(20, 'n') + L::kUnionEllipsis);
        // Other players' names reach the label escaped.
        EXPECT_EQ(TextOf(ninth->leaderLabel).find("[ff0000]"), std::string::npos);

        // A rank of 105 draws three digits; a player in a guild sees no buttons.
        ListRow one = NewListRow();
        // Joining a guild after the list was drawn is enough for the next Update to hide the
        // button: guild 4 has room and would otherwise offer Apply.
        player->set_UnionID(5);
        one.row->set_RankingItem(Guild(4, 105));
        one.row->Update();
        EXPECT_EQ(ShownSprites(one.row->numList), (std::vector<std::string>{"1", "0", "5"}));
        EXPECT_FALSE(one.row->applyBtn->get_activeSelf());

        // The key missing cuts nothing; an empty notice is the default text.
        ctx.SetProperty(L::kUnionNoticeLengthKey, "0");
        // With a limit of 0 the 30 letters have to appear whole and without the ellipsis. Read as
        // a real length, 0 would leave nothing of the notice.
        one.row->set_RankingItem(Guild(4, 1, 1, 30, std::string(30, 'x')));
        one.row->Update();
        EXPECT_EQ(TextOf(one.row->announcement), std::string(L::kUnionAnnouncementPrefix) + std::string(30, 'x'));
        // Guild() leaves the notice empty by default, which is the case wanted here.
        one.row->set_RankingItem(Guild(4, 1));
        one.row->Update();
        EXPECT_EQ(TextOf(one.row->announcement), std::string(L::kUnionAnnouncementPrefix) + L::kUnionDefaultNotice);
    });
}

// Sprite names are the VIP prefix and one digit, so the level can be read back from the sprites
// shown.
TEST_F(UnionScreensTest, TheVipDigitsAreOneSpriteADigit)
{
    InHarness([&] {
        GameObject* go = NewWith<UnionVipInfoController>("vip");
        auto* vip = go->GetComponent<UnionVipInfoController>();
        vip->grid = NewWith<vask::widgets::UIGrid>("grid", go);
        vip->vipLevel = NewWith<vask::widgets::UISprite>("digit", go);
        // The order of the cases matters. Level 12 makes two sprites, then level 0 needs just one,
        // so the second case also shows that the spare digit is hidden. It shows as well that zero
        // is drawn as a digit and not left out.
        for (auto [level, sprites] : std::vector<std::pair<int32_t, std::vector<std::string>>>{
                 {12, {std::string(L::kHeaderVIPPrefix) + "1", std::string(L::kHeaderVIPPrefix) + "2"}},
                 {0, {std::string(L::kHeaderVIPPrefix) + "0"}}})
        {
            vip->set_VipLevel(level);
            vip->Update();
            EXPECT_EQ(ShownSprites(vip->itemList), sprites) << level;
        }
    });
}

// Two boxes with the same rule: without text there is a tip and no request. The create box then
// gets a name and must send exactly one.
TEST_F(UnionScreensTest, TheSearchAndTheCreateBoxRefuseEmptyTextAndSendATypedName)
{
    InHarness([&] {
        GameObject* go = NewWith<UnionListPanelController>("list");
        auto* list = go->GetComponent<UnionListPanelController>();
        list->inputLabel = Label("input", go);
        ZuvLudraUtil::SetLabelText(list->inputLabel, Kelto::Str(""), vask::widgets::UILabel::Effect::None);
        // The count is taken once, before either press, so the empty check further down covers the
        // search and the create box together.
        const size_t before = ctx.Requests().size();
        list->SeachBtnHandler(nullptr);
        EXPECT_EQ(tips, (std::vector<std::string>{L::kUnionSearchEmptyTip}));

        GameObject* box = NewWith<CreateUnionPanelController>("create");
        auto* create = box->GetComponent<CreateUnionPanelController>();
        create->input = NewWith<vask::widgets::UIInput>("input", box);
        // Start fills inputUII from the input object, which the lines below write to.
        create->Start();
        create->CreateBtnHandler(nullptr);
        EXPECT_EQ(tips.back(), L::kUnionNameHint);
        EXPECT_TRUE(ctx.RequestsSince(before).empty());
        // Sets the value, which is what the player types. The name is accepted with the box
        // otherwise left as Start made it.
        create->inputUII->set_value(Kelto::Str("Oaks"));
        create->CreateBtnHandler(nullptr);
        auto sent = ctx.RequestsSince(before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].handlerID, UnionService::OPERATION_ID_Create);
        EXPECT_EQ(sent[0].params.back(), 1014011000);
    });
}

// Wraps the information tab's controller returned by the builder below.
struct InfoTab
{
    UnionTotalInfoPanelController* tab;
};

// An information tab with its seven buttons and the two labels the tests read. The remaining
// labels are left unset, so the tab also runs through its Update with parts missing.
InfoTab NewInfoTab()
{
    GameObject* go = NewWith<UnionTotalInfoPanelController>("info");
    auto* tab = go->GetComponent<UnionTotalInfoPanelController>();
    // Goes over pointers to members, so each button field gets an object of its own without seven
    // lines. A button added to the controller has to be added here and to the two arrays in the
    // test.
    for (auto field : {&UnionTotalInfoPanelController::changeAnnouncementBtn, &UnionTotalInfoPanelController::unionListBtn,
                       &UnionTotalInfoPanelController::quitBtn, &UnionTotalInfoPanelController::dismissBtn,
                       &UnionTotalInfoPanelController::cancelDismissBtn, &UnionTotalInfoPanelController::unionShopBtn,
                       &UnionTotalInfoPanelController::unionApplyBtn})
        (tab->*field) = NewObject("button", go);
    tab->dimissTimeLabel = Label("dismiss", go);
    tab->announcementLabel = Label("notice", go);
    tab->Start();
    return {tab};
}

// First the buttons for each position, then the dissolution from question to reply. The second
// half uses the tab as the last case left it, with the chairman's buttons, so CHAIRMAN has to
// remain the last case.
TEST_F(UnionScreensTest, TheInformationTabShowsTheButtonsThePositionAllows)
{
    InHarness([&] {
        InfoTab info = NewInfoTab();
        auto* tab = info.tab;
        struct Case
        {
            UnionPosition position;
            std::vector<std::string> shown;
        };
        // The expected names follow the order of the names array below and not the order on the
        // screen. Quit and dismiss never appear together: the chairman can dissolve the guild but
        // not leave it.
        for (const Case& c : std::vector<Case>{{UnionPosition::MEMBER, {"list", "quit", "shop"}},
                                               {UnionPosition::VICE_CHAIRMAN, {"notice", "list", "quit", "shop", "applications"}},
                                               {UnionPosition::CHAIRMAN, {"notice", "list", "dismiss", "shop", "applications"}}})
        {
            owner->UnionPosition = c.position;
            // The same owner is set for each case, with just its position changed. The setter has
            // to mark the tab even so, or Update would keep the first case's buttons.
            tab->set_UnionOwner(owner);
            tab->Update();
            std::vector<std::string> shown;
            // The two arrays run in parallel: a name and its button must keep the same index.
            const char* names[] = {"notice", "list", "quit", "dismiss", "cancel", "shop", "applications"};
            GameObject* buttons[] = {tab->changeAnnouncementBtn, tab->unionListBtn,     tab->quitBtn,      tab->dismissBtn,
                                     tab->cancelDismissBtn,      tab->unionShopBtn, tab->unionApplyBtn};
            for (int i = 0; i < 7; ++i)
                if (buttons[i]->get_activeSelf())
                    shown.push_back(names[i]);
            EXPECT_EQ(shown, c.shown) << static_cast<int>(c.position);
        }
        // No dissolution is running, so the count-down shows nothing, for the chairman as well.
        EXPECT_EQ(TextOf(tab->dimissTimeLabel), "");

        // A confirmed dissolution swaps the buttons in place.
        tab->dismissBtn->get_transform()->set_localPosition(LudraEngine::Vector3(40.0f, 0.0f, 0.0f));
        tab->DismissHandler(nullptr);
        // One question and so far no request: the count taken next, just before Confirm, ties the
        // request to the player's answer.
        ASSERT_EQ(questions.size(), 1u);
        const size_t before = ctx.Requests().size();
        Confirm();
        ASSERT_EQ(ctx.RequestsSince(before).size(), 1u);
        EXPECT_EQ(ctx.RequestsSince(before)[0].handlerID, UnionService::OPERATION_ID_Dismiss);
        auto* ok = Kelto::New<vask::zuv::basal::ZuvResponse>();
        ok->result = 100;
        // The reply is given by hand, as no server answers here. Success alone swaps the two
        // buttons.
        tab->DismissCallback(ok);
        EXPECT_FALSE(tab->dismissBtn->get_activeSelf());
        EXPECT_TRUE(tab->cancelDismissBtn->get_activeSelf());
        // The 40 was given to the dismiss button above. Finding it on the cancel button shows that
        // the position was carried over, since a new object would not stand there.
        EXPECT_EQ(tab->cancelDismissBtn->get_transform()->get_localPosition().x, 40.0f);
        // A refused one changes nothing.
        auto* refused = Kelto::New<vask::zuv::basal::ZuvResponse>();
        refused->result = 200;
        // Result 200 counts as a refusal. The cancel button must stay, because the dissolution
        // goes on.
        tab->CancelDismissCallback(refused);
        EXPECT_TRUE(tab->cancelDismissBtn->get_activeSelf());
    });
}

// Two callers that must not act on the wrong input: a notice box without text, and an applicant's
// row whose acceptance was refused.
TEST_F(UnionScreensTest, AnEmptyNoticeSendsNothingAndAFailedAcceptanceAsksForTheApplicantsAgain)
{
    InHarness([&] {
        GameObject* go = NewWith<UnionChangeAnnoincementController>("notice");
        auto* box = go->GetComponent<UnionChangeAnnoincementController>();
        box->input = NewWith<vask::widgets::UIInput>("input", go);
        box->Start();
        box->SetAnnoincement(Kelto::Str("Old notice"));
        // Update moves the old notice into the input as its default text. It is a hint and not
        // typed text, so the press below still counts as empty.
        box->Update();
        const size_t before = ctx.Requests().size();
        box->SureBtnHandler(nullptr);
        EXPECT_EQ(tips, (std::vector<std::string>{L::kUnionAnnouncementEmptyTip}));
        EXPECT_TRUE(ctx.RequestsSince(before).empty());
        EXPECT_EQ(box->inputUII->get_defaultText()->ToUTF8(), "Old notice");

        GameObject* rowGo = NewWith<UnionApplyListItemController>("applicant");
        auto* row = rowGo->GetComponent<UnionApplyListItemController>();
        auto* applicant = Kelto::New<UnionApplicantPlayer>();
        applicant->PlayerID = 9;
        // The applicant goes into the owner's list as well as into the row, because the callback
        // works on the owner's list.
        owner->SetApplicantPlayer(applicant);
        row->set_UnionApplicantInfo(applicant);
        auto* refused = Kelto::New<vask::zuv::basal::ZuvResponse>();
        refused->result = 200;
        // A refusal keeps the applicant and asks for the applications once more. The count is
        // still 1 afterwards, since the answer to that request has not come.
        row->AcceptCallback(refused);
        auto sent = ctx.RequestsSince(before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].handlerID, UnionService::OPERATION_ID_GetApplicationList);
        EXPECT_EQ(owner->GetUnionApplicantPlayerList()->get_Count(), 1);
        auto* ok = Kelto::New<vask::zuv::basal::ZuvResponse>();
        ok->result = 100;
        // The same row and applicant, now with success: the applicant leaves the owner's list
        // right away, without waiting for a new one from the server.
        row->AcceptCallback(ok);
        EXPECT_EQ(owner->GetUnionApplicantPlayerList()->get_Count(), 0);
    });
}

// The value 3 lies just past the last activity. It must raise an exception and not give an empty
// name, so that an unknown activity is noticed.
TEST_F(UnionScreensTest, TheActivitiesHaveTheirNamesAndAnyOtherValueIsNoKey)
{
    EXPECT_EQ(UnionActivityTypes::GetDesc(UnionActivityType::UNION_FEAST)->ToUTF8(), "Guild feast");
    EXPECT_EQ(UnionActivityTypes::GetDesc(UnionActivityType::UNION_WAR)->ToUTF8(), "Guild war");
    EXPECT_EQ(Kelto::testing::RaisedClass([] { UnionActivityTypes::GetDesc(static_cast<UnionActivityType>(3)); }),
              "KeyNotFoundException");
}

// Starts with the table of rights alone, then builds a box and presses its buttons. The requests
// are counted after each step, which separates the actions that send at once from those that wait
// for an answer.
TEST_F(UnionScreensTest, TheActionBoxOffersWhatThePositionAllowsAndSendsEachAction)
{
    InHarness([&] {
        using A = UnionActionType;
        struct Case
        {
            UnionPosition own;
            int32_t member;
            std::vector<A> actions;
        };
        // Position 3 is a plain member and 2 a vice chairman. The chairman's rows differ in
        // APPOINT and RELIEVE; the vice chairman loses KICK against an equal; a member keeps just
        // the two actions that change nothing in the guild.
        for (const Case& c : std::vector<Case>{{UnionPosition::CHAIRMAN, 3, {A::CHECK, A::SECRET, A::KICK, A::APPOINT, A::TRANSFER}},
                                               {UnionPosition::CHAIRMAN, 2, {A::CHECK, A::SECRET, A::KICK, A::RELIEVE, A::TRANSFER}},
                                               {UnionPosition::VICE_CHAIRMAN, 3, {A::CHECK, A::SECRET, A::KICK}},
                                               {UnionPosition::VICE_CHAIRMAN, 2, {A::CHECK, A::SECRET}},
                                               {UnionPosition::MEMBER, 3, {A::CHECK, A::SECRET}}})
        {
            auto* allowed = UnionActionTypes::Allowed(c.own, c.member);
            std::vector<A> got;
            for (int32_t i = 0; i < allowed->get_Count(); ++i)
                got.push_back(allowed->get_Item(i));
            EXPECT_EQ(got, c.actions) << static_cast<int>(c.own) << " on " << c.member;
        }

        GameObject* go = NewWith<UnionActionBoxController>("box");
        auto* box = go->GetComponent<UnionActionBoxController>();
        box->grid = NewWith<vask::widgets::UIGrid>("grid", go);
        box->btn = NewWith<UnionActionBoxBtnController>("btn", go);
        box->btn->GetComponent<UnionActionBoxBtnController>()->label = Label("caption", box->btn);
        box->bg = NewWith<vask::widgets::UISprite>("bg", go);
        // ID 77 and PlayerID 7 are different on purpose: the checks below expect 77 for the team
        // and 7 for kicking and appointing, so a mix-up shows.
        auto* member = Kelto::New<UnionMemberInfo>();
        member->ID = 77;
        member->PlayerID = 7;
        member->UnionPositionID = 3;
        member->set_Name(Kelto::Str("Bo"));
        box->PlayerID = 7;
        box->UnionMemberInfo = member;
        box->set_UnionActionTypeList(UnionActionTypes::Allowed(UnionPosition::CHAIRMAN, 3));
        box->Update();
        // Five actions at 95 each give 475.
        EXPECT_EQ(box->bg->GetComponent<vask::widgets::UISprite>()->get_height(), 475);

        // Looks for the button by its action, so the test does not depend on the order. An action
        // the box does not offer clicks nothing, and the count of requests that follows then
        // fails.
        auto press = [&](A action) {
            for (int32_t i = 0; i < box->itemList->get_Count(); ++i)
                if (box->itemList->get_Item(i)->GetComponent<UnionActionBoxBtnController>()->get_UnionActionType() == action)
                    Click(box->itemList->get_Item(i));
        };
        size_t before = ctx.Requests().size();
        press(A::CHECK);
        press(A::KICK);
        // Two presses but one request: CHECK has gone out, and KICK waits behind its question.
        ASSERT_EQ(ctx.RequestsSince(before).size(), 1u);
        EXPECT_EQ(ctx.RequestsSince(before)[0].handlerID, vask::zuv::server::FormationService::OPERATION_ID_GetColosseoTeamInfo);
        EXPECT_EQ(ctx.RequestsSince(before)[0].params[0], 77);
        Confirm();
        press(A::APPOINT);
        Confirm();
        press(A::TRANSFER);
        // Three so far, for CHECK, KICK and APPOINT. TRANSFER has been pressed but not confirmed,
        // so it is not among them; after Confirm there are four.
        EXPECT_EQ(ctx.RequestsSince(before).size(), 3u);
        Confirm();
        auto sent = ctx.RequestsSince(before);
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent[1].handlerID, UnionService::OPERATION_ID_Kick);
        EXPECT_EQ(sent[1].params[0], 7);
        EXPECT_EQ(sent[2].handlerID, UnionService::OPERATION_ID_Appoint);
        // The second number is the position given to the member, 2 for vice chairman.
        EXPECT_EQ(sent[2].params, (std::vector<int64_t>{7, 2}));
        EXPECT_EQ(sent[3].handlerID, UnionService::OPERATION_ID_Transfer);
        EXPECT_EQ(questions.size(), 3u);
        // Relieving asks nothing.
        box->set_UnionActionTypeList(UnionActionTypes::Allowed(UnionPosition::CHAIRMAN, 2));
        // Builds the buttons anew for a member at position 2. Without it the box would still hold
        // APPOINT and no RELIEVE, and the press would find nothing.
        box->Update();
        press(A::RELIEVE);
        EXPECT_EQ(ctx.RequestsSince(before).back().handlerID, UnionService::OPERATION_ID_Relieve);
        EXPECT_EQ(questions.size(), 3u);
    });
}

// The disabled look and the handler's own check are tested apart, since the handler could be
// reached whatever the button looks like.
TEST_F(UnionScreensTest, DonationsWithoutTimesLeftLookDisabledAndSendNothing)
{
    InHarness([&] {
        GameObject* go = NewWith<UnionBuildItemController>("row");
        auto* row = go->GetComponent<UnionBuildItemController>();
        row->coinBuildBtn = NewWith<vask::widgets::UIButton>("coin", go);
        // The collider receives the clicks, so the test gives the coin button one and later
        // expects it switched off along with the disabled look.
        row->coinBuildBtn->AddComponent<LudraEngine::BoxCollider>();
        row->diamondBuildBtn = NewWith<vask::widgets::UIButton>("diamond", go);
        auto* model = Kelto::New<UnionBuildModel>();
        model->BuildType = Kelto::Str("PRIMARY");
        // The description is a pattern with three places to fill, as a row's table text would be.
        model->Desc = Kelto::Str("{0} {1} {2}");
        model->AddBuild = 10;
        row->set_UnionBuildModel(model);
        row->Update();
        // The donation times have not been set, so there are none left.
        EXPECT_EQ(row->coinBuildBtn->GetComponent<vask::widgets::UIButton>()->get_state(), vask::widgets::UIButtonColor::State::Disabled);
        EXPECT_FALSE(row->coinBuildBtn->GetComponent<LudraEngine::BoxCollider>()->get_enabled());
        // A PRIMARY donation shows the coin button alone; the diamond button is hidden and not
        // merely disabled.
        EXPECT_FALSE(row->diamondBuildBtn->get_activeSelf());
        const size_t before = ctx.Requests().size();
        row->BuildBtnHandler(nullptr);
        EXPECT_TRUE(ctx.RequestsSince(before).empty());
        // Two times are given without another Update. The press still has to send, which shows
        // that the handler reads the resource itself.
        SetResource(vask::zuv::basal::domain::ResourcesType::UNION_BUILD_TIMES, 2);
        row->BuildBtnHandler(nullptr);
        ASSERT_EQ(ctx.RequestsSince(before).size(), 1u);
        EXPECT_EQ(ctx.RequestsSince(before)[0].params[0], 1014007000);

        // The donation's tip counts the contribution this donation brought
        // (the reply's alterations are in before its callback), not the total.
        GameObject* tab = NewWith<UnionBuildInfoPanelController>("buildings");
        auto* panel = tab->GetComponent<UnionBuildInfoPanelController>();
        // The number before the donation. The panel takes it in with its Update below, so both
        // lines must come before the resource rises to 70.
        SetResource(vask::zuv::basal::domain::ResourcesType::UNION_CONTRIBUTION, 40);
        panel->set_UnionOwner(owner);
        panel->Update();
        model->Name = Kelto::Str("Wall");
        SetResource(vask::zuv::basal::domain::ResourcesType::UNION_CONTRIBUTION, 70);
        auto* ok = Kelto::New<vask::zuv::basal::ZuvResponse>();
        ok->result = 100;
        // The row does not write the tip from its own numbers alone: the panel made above, which
        // knows the earlier contribution, has to be listening. The expected text has 10 from the
        // model's AddBuild and 30 from 70 less 40.
        row->BuildCallback(ok);
        EXPECT_EQ(tips.back(), "Wall: the guild gains 10 build points, you gain 30 contribution");
    });
}

// Walks the feast through its refusals in order (position, unknown cost, too few points) and then
// through success. The war row at the end shares the class but follows the city's entry.
TEST_F(UnionScreensTest, OnlyLeadersHoldTheFeastAndOnlyWithTheBuildPoints)
{
    InHarness([&] {
        GameObject* go = NewWith<UnionActivityItemController>("feast");
        auto* row = go->GetComponent<UnionActivityItemController>();
        row->type = UnionActivityType::UNION_FEAST;
        row->openLabel = Label("open", go);
        ZuvLudraUtil::SetLabelText(row->openLabel, Kelto::Str(L::kUnionFeastOpenText), vask::widgets::UILabel::Effect::None);
        owner->UnionPosition = UnionPosition::MEMBER;
        const size_t before = ctx.Requests().size();
        row->OpenBtnHandler(nullptr);
        EXPECT_EQ(tips, (std::vector<std::string>{L::kUnionFeastLeadersTip}));
        EXPECT_TRUE(questions.empty());
        // Before the feast's reply the cost is unknown: nothing happens.
        owner->UnionPosition = UnionPosition::VICE_CHAIRMAN;
        // A vice chairman passes the position check, but FeastCost is not there yet. Neither a
        // question nor a request may follow, as the question could not name a price.
        row->OpenBtnHandler(nullptr);
        EXPECT_TRUE(questions.empty());
        auto* cost = Kelto::New<dto::ActionResultDTO>();
        // The list has to be made before the demand can be added to it.
        cost->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
        auto* demand = Kelto::New<dto::DemandResultDTO>();
        demand->set_itemID(1010000001);
        demand->set_demandType(1);
        // The feast costs 300 build points, compared below with 100, too few, and then with 500.
        demand->set_expectValue(300);
        cost->get_demandResultList()->Add(demand);
        owner->FeastCost = vask::zuv::basal::domain::ActionResult::Create(cost);
        owner->BuildExp = 100;
        row->OpenBtnHandler(nullptr);
        // The question comes even though 100 points are not enough; the tip about the points
        // follows on the confirmation, and nothing is sent.
        ASSERT_EQ(questions.size(), 1u);
        Confirm();
        EXPECT_EQ(tips.back(), L::kUnionFeastPointsTip);
        EXPECT_TRUE(ctx.RequestsSince(before).empty());

        // With the points: held, the city's feast entry opens, the points go
        // and the row offers to join without asking the server again.
        owner->BuildExp = 500;
        row->OpenBtnHandler(nullptr);
        Confirm();
        ASSERT_EQ(ctx.RequestsSince(before).size(), 1u);
        EXPECT_EQ(ctx.RequestsSince(before)[0].handlerID, UnionService::OPERATION_ID_HoldFeast);
        auto* ok = Kelto::New<vask::zuv::basal::ZuvResponse>();
        ok->result = 100;
        row->HoldCallback(ok);
        EXPECT_EQ(tips.back(), L::kUnionFeastOpenedTip);
        // 500 less the cost of 300. The owner is corrected on the spot, so the other tabs show the
        // right number before the server sends the guild again.
        EXPECT_EQ(owner->BuildExp, 200);
        EXPECT_EQ(TextOf(row->openLabel), L::kUnionFeastJoinText);
        EXPECT_TRUE(activities->IsOpen(vask::zuv::manor::ManorMenuType::UNION_FEAST));
        // Still the one HoldFeast request: opening the entry and changing the label must not bring
        // a new one.
        EXPECT_EQ(ctx.RequestsSince(before).size(), 1u);

        // The war row while the war's city entry is closed opens nothing.
        GameObject* warGo = NewWith<UnionActivityItemController>("war");
        auto* war = warGo->GetComponent<UnionActivityItemController>();
        war->type = UnionActivityType::UNION_WAR;
        ctx.AddView(ViewKeys::UNION_WAR_VIEW);
        // The entry is closed outright and not left at its default, so the test does not depend on
        // how the activities start out.
        activities->SetOpen(vask::zuv::manor::ManorMenuType::UNION_WAR, false);
        war->OpenBtnHandler(nullptr);
        EXPECT_TRUE(ctx.OpenedKeys().empty());
        activities->SetOpen(vask::zuv::manor::ManorMenuType::UNION_WAR, true);
        war->OpenBtnHandler(nullptr);
        EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::UNION_WAR_VIEW}));
    });
}

// Two small parts of the war screens: the star bar's limits, and the level row's buttons for the
// opponent's and the own side.
TEST_F(UnionScreensTest, TheStarBarClampsAndTheCastlePanelPlacesTheTeam)
{
    InHarness([&] {
        GameObject* bar = NewWith<UnionWarStarBarController>("bar");
        auto* stars = bar->GetComponent<UnionWarStarBarController>();
        stars->MAX_STAR = 3;
        stars->lightStarGrid = NewWith<vask::widgets::UIGrid>("lit", bar);
        // The template star is a child of the grid it is copied into; the bar finds its stars
        // through lightStarList.
        stars->lightStarIns = NewObject("litStar", stars->lightStarGrid);
        stars->greyStarGrid = NewWith<vask::widgets::UIGrid>("grey", bar);
        stars->greyStarIns = NewObject("greyStar", stars->greyStarGrid);
        auto lit = [&] {
            int n = 0;
            // Each active star adds one, as a bool counts as 0 or 1. Hidden ones stay in the list
            // and add nothing.
            for (int32_t i = 0; i < stars->lightStarList->get_Count(); ++i)
                n += stars->lightStarList->get_Item(i)->get_activeSelf();
            return n;
        };
        // Two is within the range, nine is cut to MAX_STAR, which is 3, and minus one becomes
        // zero. Going from 3 down to 0 also shows that lit stars are put out again.
        for (auto [asked, shown] : std::vector<std::pair<int32_t, int>>{{2, 2}, {9, 3}, {-1, 0}})
        {
            stars->UpdateStar(asked);
            EXPECT_EQ(lit(), shown) << asked;
        }

        // Levels: a destroyed opponent's one names its destroyer in purple with
        // the attack off; an intact own one has its repair off.
        GameObject* levelGo = NewWith<UnionWarCastleLevelController>("level");
        auto* row = levelGo->GetComponent<UnionWarCastleLevelController>();
        row->levelLabel = Label("name", levelGo);
        row->nameLabel = Label("destroyer", levelGo);
        row->attackBtn = NewWith<vask::widgets::UIButton>("attack", levelGo);
        row->repairBtn = NewWith<vask::widgets::UIButton>("repair", levelGo);
        auto* level = Kelto::New<UnionWarCastleLevelInfo>();
        level->CampType = UnionWarCampType::OPPONENT;
        level->Destroyed = true;
        level->DestroyerName = Kelto::Str("Eve");
        row->UpdateLevelInfo(level);
        EXPECT_TRUE(row->attackBtn->get_activeSelf());
        EXPECT_FALSE(row->repairBtn->get_activeSelf());
        // The attack button stays visible but cannot be pressed, as a destroyed level offers
        // nothing to attack.
        EXPECT_FALSE(row->attackBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled());
        const LudraEngine::Color drawn = row->nameLabel->GetComponent<vask::widgets::UILabel>()->get_color();
        const LudraEngine::Color purple = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::PURPLE);
        // Red, green and blue are compared and alpha is left out, since the palette decides the
        // colour and not how opaque the label is.
        EXPECT_TRUE(drawn.r == purple.r && drawn.g == purple.g && drawn.b == purple.b);
        // Without action points neither attack nor repair goes anywhere.
        const size_t before = ctx.Requests().size();
        // The handlers are called directly, past the disabled buttons. With no action points set,
        // they have to stop on their own, without a request and without opening a view.
        row->AttackHandler(nullptr);
        level->CampType = UnionWarCampType::OWN_SIDE;
        level->Destroyed = false;
        // The same level object is turned into an intact one of the own side and given again, so
        // the row has to work out both buttons anew.
        row->UpdateLevelInfo(level);
        EXPECT_FALSE(row->repairBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled());
        row->RepairHandler(nullptr);
        EXPECT_TRUE(ctx.RequestsSince(before).empty());
        EXPECT_TRUE(ctx.opened.empty());
    });
}

// The war view starts on the opponent's side; the own-side button hides
// itself, shows the opponent's and asks for the own guild's castles, the
// opponent's button the reverse.
TEST_F(UnionScreensTest, TheWarViewShowsTheOpponentFirstAndEachSideButtonAsksForItsCastles)
{
    InHarness([&] {
        using vask::zuv::server::UnionWarService;
        // The war's ID and the two guilds' IDs are all different, so each parameter of the
        // requests below can be told from the others.
        war->ID = 77;
        war->GetCamp(UnionWarCampType::OWN_SIDE)->InitCamp(40, Kelto::Str("Ours"), 1);
        war->GetCamp(UnionWarCampType::OPPONENT)->InitCamp(50, Kelto::Str("Theirs"), 2);
        // Makes the player a member of guild 40, the war's own side.
        player->set_UnionID(40);
        GameObject* go = NewWith<UnionWarController>("war");
        auto* view = go->GetComponent<UnionWarController>();
        view->ownBtn = NewObject("own", go);
        view->opponentBtn = NewObject("opponent", go);
        // Start chooses the opponent's side. Then the own-side button is the one offered, because
        // each button leads to the side not shown.
        view->Start();
        EXPECT_EQ(view->CampType, UnionWarCampType::OPPONENT);
        EXPECT_TRUE(view->ownBtn->get_activeSelf());
        EXPECT_FALSE(view->opponentBtn->get_activeSelf());
        const size_t before = ctx.Requests().size();
        view->OwnBtnHandler(nullptr);
        // Pressed directly after the own-side button, so the view has gone there and back. The
        // state checked after it must equal the state after Start.
        view->OpponentBtnHandler(nullptr);
        const auto sent = ctx.RequestsSince(before);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].handlerID, UnionWarService::OPERATION_ID_GetUnionWarCampInfo);
        // The war first, then the guild whose castles are wanted: 40 for the own side, 50 for the
        // opponent's.
        EXPECT_EQ(sent[0].params, (std::vector<int64_t>{77, 40}));
        EXPECT_EQ(sent[1].params, (std::vector<int64_t>{77, 50}));
        EXPECT_EQ(view->CampType, UnionWarCampType::OPPONENT);
        EXPECT_TRUE(view->ownBtn->get_activeSelf());
        EXPECT_FALSE(view->opponentBtn->get_activeSelf());
        // Pressed once more to look at the own side's state, which the two presses above passed
        // through without a check.
        view->OwnBtnHandler(nullptr);
        EXPECT_FALSE(view->ownBtn->get_activeSelf());
        EXPECT_TRUE(view->opponentBtn->get_activeSelf());
    });
}

// The fixture fighters' table rows (a general with two avatars, a totem) in
// the registry, as the fighter slots read them.
void LoadFixtureFighters(vask::zuv::testing::DomainTestHost& host)
{
    namespace FL = LudraLiterals;
    for (const char* table : {FL::kGeneralTableName, FL::kTotemTableName})
    {
        // Reads the table from the source tree and in binary mode, so the text reaches the host
        // byte for byte on each platform.
        std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/Tests/fixtures/fighter/config/" + table + ".json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        host.AddTable(table, text.str());
    }
    using vask::zuv::basal::domain::DomainUtil;
    // Rows are registered by model class, generals and totems apart. A null result means the table
    // was not taken in, and the slots would then find no fighters.
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str(FL::kGeneralTableName)), nullptr);
    EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::TotemModel>(Kelto::Str(FL::kTotemTableName)), nullptr);
}

// A fighter as a formation holds it. The place counts from 0 and goes into Index; the quality
// decides which avatar a general shows.
vask::zuv::fighter::FighterInfo* Fighter(int32_t itemID, int32_t place,
                                        vask::zuv::basal::domain::FighterQuality quality = vask::zuv::basal::domain::FighterQuality::WHITE)
{
    auto* info = Kelto::New<vask::zuv::fighter::FighterInfo>();
    info->ItemID = itemID;
    info->Index = place;
    info->Level = 10;
    info->Star = 1;
    info->FighterQuality = quality;
    return info;
}

// A slot with the parts that take the portrait, the background and the level. Star and quality
// parts are left out, so the slot has to work without them.
GameObject* NewSlot(const char* name, GameObject* parent)
{
    GameObject* go = NewWith<UnionFighterItemController>(name, parent);
    auto* slot = go->GetComponent<UnionFighterItemController>();
    slot->icon = NewWith<vask::widgets::UISprite>("icon", go);
    slot->bg = NewWith<vask::widgets::UISprite>("bg", go);
    slot->levelLabel = Label("level", go);
    return go;
}

// The first half counts portrait loads on one slot. The second checks where the castle panel puts
// each place of the formation.
TEST_F(UnionScreensTest, TheSlotsLoadAPortraitOnceAnAvatarAndTheCastleTeamSwapsEachPair)
{
    InHarness([&] {
        using vask::zuv::basal::domain::FighterQuality;
        constexpr int32_t kAda = 1013000001, kBo = 1013000002, kTotem = 1058000001;
        LoadFixtureFighters(ctx.host);
        // The same avatar twice loads it once; another quality's avatar again.
        auto* slot = NewSlot("slot", nullptr)->GetComponent<UnionFighterItemController>();
        // Each call gets a new FighterInfo, so the slot cannot go by the pointer: the second WHITE
        // has to be recognised by its avatar. GREEN brings the general's other avatar and makes
        // the count 2.
        for (auto [quality, loads] : std::vector<std::pair<FighterQuality, int32_t>>{
                 {FighterQuality::WHITE, 1}, {FighterQuality::WHITE, 1}, {FighterQuality::GREEN, 2}})
        {
            slot->UpdateByData(Fighter(kAda, 0, quality));
            EXPECT_EQ(slot->IconLoads, loads);
        }

        // Place 0 shows in slot 1, place 3 in slot 2; the totem only in its own.
        GameObject* go = NewObject("castle");
        // Switched off before the component is added, so the panel is not enabled while its parts
        // are still unset. The test calls the panel itself.
        go->SetActive(false);
        auto* panel = go->AddComponent<UnionWarCastlePanelController>();
        panel->fighterGrid = NewWith<vask::widgets::UIGrid>("team", go);
        panel->fighterItem = NewSlot("teamSlot", go);
        // The template stays hidden; the panel's copies are what the test reads.
        panel->fighterItem->SetActive(false);
        panel->totemItem = NewSlot("totem", go);
        panel->FIGHTER_NUM = 4;
        auto* castle = Kelto::New<UnionWarCastleInfo>();
        auto* team = Kelto::New<vask::zuv::fighter::FighterFormation>();
        team->SetFighter(Fighter(kAda, 0));
        team->SetFighter(Fighter(kBo, 3));
        // The totem stands in the team at place 2 and is also named as the Totem. The panel must
        // take it from there to its own slot and not draw it twice.
        team->SetFighter(Fighter(kTotem, 2));
        team->Totem = Fighter(kTotem, 2);
        castle->Formation = team;
        panel->UpdateCastle(castle);
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < panel->fighterItemList->get_Count(); ++i)
        {
            vask::zuv::fighter::FighterInfo* info =
                panel->fighterItemList->get_Item(i)->GetComponent<UnionFighterItemController>()->get_FighterInfo();
            // An empty slot has no info and is written as 0, so positions can be compared along
            // with fighters.
            shown.push_back(info != nullptr ? info->ItemID : 0);
        }
        // The places are swapped in pairs, 0 with 1 and 2 with 3. Ada goes from place 0 to slot 1
        // and Bo from place 3 to slot 2. Place 2 would give slot 3, but the totem is there, so
        // that slot stays empty; slot 0 is empty because nobody has place 1.
        EXPECT_EQ(shown, (std::vector<int32_t>{0, kAda, kBo, 0}));
        auto* totem = panel->totemItem->GetComponent<UnionFighterItemController>()->get_FighterInfo();
        EXPECT_TRUE(totem != nullptr && totem->ItemID == kTotem);
    });
}

TEST_F(UnionScreensTest, TheWarsEndLabelIsEmptyOnceTheEndHasPassed)
{
    InHarness([&] {
        // The clock needs a start time before GetServerTime gives a usable number to count from.
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        GameObject* go = NewObject("war");
        go->SetActive(false);
        auto* view = go->AddComponent<UnionWarController>();
        view->endTimeLabel = Label("end", go);
        // An end that is just now counts as passed, which is the middle case. The clock can only
        // have moved on between reading the time and Update, so offset 0 never falls before the
        // end.
        for (auto [offset, empty] : std::vector<std::pair<int64_t, bool>>{{90'000, false}, {0, true}, {-5'000, true}})
        {
            war->EndTime = vask::zuv::ZuvClock::GetServerTime() + offset;
            view->Update();
            EXPECT_EQ(TextOf(view->endTimeLabel).empty(), empty) << offset;
        }
    });
}

// The header's labels (points, their recovery, the two names and star
// counts, the war's end) carry a black outline of distance 1 all round.
TEST_F(UnionScreensTest, TheWarsHeaderLabelsHaveABlackOutlineAllRound)
{
    InHarness([&] {
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        GameObject* go = NewObject("war");
        // Kept inactive so that the engine does not run the view's own Start and Update; the test
        // calls Update when the end time is set.
        go->SetActive(false);
        auto* view = go->AddComponent<UnionWarController>();
        view->actionPointLabel = Label("points", go);
        view->actionPointRefreshTime = Label("recovery", go);
        view->ownUnionName = Label("own", go);
        view->opponentUnionName = Label("opponent", go);
        view->ownUnionProgressValue = Label("ownStars", go);
        view->opponentUnionProgressValue = Label("opponentStars", go);
        view->endTimeLabel = Label("end", go);
        war->EndTime = vask::zuv::ZuvClock::GetServerTime() + 90'000;
        // The handler and Update share the header's labels between them, so both have to run
        // before the outlines are looked at. The handler gets no event info and must do without
        // it.
        view->WarChangedHandler(nullptr);
        view->Update();
        // Get() turns the fields into plain pointers: a loop over a braced list needs one common
        // type for its elements.
        for (GameObject* header : {view->actionPointLabel.Get(), view->actionPointRefreshTime.Get(), view->ownUnionName.Get(),
                                   view->opponentUnionName.Get(), view->ownUnionProgressValue.Get(),
                                   view->opponentUnionProgressValue.Get(), view->endTimeLabel.Get()})
        {
            auto* label = header->GetComponent<vask::widgets::UILabel>();
            EXPECT_EQ(label->get_effectStyle(), vask::widgets::UILabel::Effect::Outline8) << header->get_name()->ToUTF8();
            // The style alone does not give the distance, so it is checked on its own, as is the
            // colour with its alpha: an outline with alpha 0 would be black and still invisible.
            EXPECT_EQ(label->get_effectDistance(), LudraEngine::Vector2(1.0f, 1.0f)) << header->get_name()->ToUTF8();
            const LudraEngine::Color outline = label->get_effectColor();
            EXPECT_TRUE(outline.r == 0 && outline.g == 0 && outline.b == 0 && outline.a == 1) << header->get_name()->ToUTF8();
        }
    });
}

// A prefab from a bundle brings its own components, so the classes it may name are declared
// beforehand: the interface root, the camera and the prefab token beside the guild's own.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareClasses();
}

// The guild screen from the bundle the running game loads (union-bundles.txt)
// on the interface root as the game lays it out, drawn on Mesa: a vice
// chairman's information tab with the header, the notice and the buttons
// the position allows.
int RunGuildGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // When the launch fails there is nothing to draw, and Finish turns the harness's state into
    // the exit code.
    if (!vask::zuv::testing::LaunchOver(harness, "union-bundles.txt", L::kUnionPanelBundle))
        return harness.Finish();
    vask::zuv::testing::DomainTestHost host;
    auto* me = host.Register(Kelto::New<vask::zuv::player::Player>());
    // A guild ID other than -1 makes the player a member; the owner registered next holds that
    // guild's data.
    me->set_UnionID(42);
    auto* owner = host.Register(Kelto::New<UnionOwner>());
    host.Register(Kelto::New<vask::zuv::basal::domain::ResourceOwner>());
    host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    // The guild is filled in before the prefab is loaded, so that the panel finds complete data
    // when it is first enabled. The numbers end up in the golden picture, so changing one means a
    // new picture.
    owner->UnionName = Kelto::Str("Oaks");
    owner->ChairmanName = Kelto::Str("Ada");
    owner->Level = 3;
    owner->Rank = 7;
    owner->MemberNum = 12;
    owner->MaxMemberNum = 30;
    owner->BuildExp = 1500;
    owner->MaxBuildExp = 4000;
    owner->Notice = Kelto::Str("Donate every day; the war starts on Friday.");
    // The vice chairman shows most about the rights: the notice button is there, as for a
    // chairman, and quit is there, as for a member.
    owner->UnionPosition = UnionPosition::VICE_CHAIRMAN;
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kUnionPanelBundle), L::kUnionPanelPrefab);
    if (root == nullptr)
        return harness.Finish();
    ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* panel = root->GetComponent<UnionPanelController>();
    harness.Check(panel != nullptr && panel->unionInfoPanel != nullptr && panel->unionListPanel != nullptr, "the panel's parts are set");
    // One frame lets the prefab's components start before the panel is told what to show.
    harness.RunFrames(1);
    panel->ShowPanel(true);
    // Gives the tab's controllers frames to draw, as their setters only mark them for the next
    // Update.
    harness.RunFrames(3);
    auto* info = panel->unionInfoPanel->GetComponent<UnionInfoPanelController>();
    // Either component may be missing from the prefab; the null then reaches the check below,
    // which reports it.
    auto* tab = info != nullptr ? info->InfoPanel->GetComponent<UnionTotalInfoPanelController>() : nullptr;
    // The test for null stands first and keeps the rest from being evaluated without a tab. The
    // buttons are checked here as well as in the picture, so a failure names its cause.
    harness.Check(tab != nullptr && tab->changeAnnouncementBtn->get_activeSelf() && tab->quitBtn->get_activeSelf() &&
                      !tab->dismissBtn->get_activeSelf() && TextOf(tab->announcementLabel).find("Friday") != std::string::npos,
                  "the vice chairman's buttons and the notice");
    harness.MatchesGolden("guild-information");
    return harness.Finish();
}

// The guild panel's back button resets the tabs at once (in the tab
// registry's guild group too) and closes the view on the next frame.
int RunBackButton()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::Zuv::Init();
    // The view closes through a coroutine, which needs a living component to run on; this root is
    // there before the panel uses it.
    vask::zuv::Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    // The view gets a root that is ready, so that it really opens. Closing it can then be seen in
    // ctx.closed.
    ctx.views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(ViewKeys::UNION_VIEW),
                                                           Kelto::New<vask::zuv::testing::ReadyRoot>(),
                                                           vask::zuv::basal::ViewType::PANEL));
    vask::zuv::Zuv::get_ViewManager()->OpenView(Kelto::Str(ViewKeys::UNION_VIEW), nullptr);
    harness.RunFrames(1);
    GameObject* go = NewWith<UnionPanelController>("panel");
    auto* panel = go->GetComponent<UnionPanelController>();
    // Only the tab panel is given, without buttons or tab contents, so selecting and resetting
    // must cope with missing parts.
    panel->unionInfoPanel = NewWith<UnionInfoPanelController>("info", go);
    auto* tabs = panel->unionInfoPanel->GetComponent<UnionInfoPanelController>();
    using vask::zuv::common::ZuvTabItemType;
    using vask::zuv::common::ZuvTabType;
    // Moves away from the first tab, or the reset below would have nothing to change and the check
    // would pass without it.
    tabs->SelectTab(2);
    harness.Check(
        vask::zuv::main::ZuvTabManager::Get()->GetSelectedItemType(ZuvTabType::UNION) == ZuvTabItemType::BUILD,
        "the buildings tab is the group's selection");
    panel->BackBtnHandler(nullptr);
    // Looked at before a frame has run: the tabs are already back, in the panel and in the
    // registry, and nothing has been closed. Closing in the same step would fail here.
    harness.Check(
        tabs->selected == 0 &&
            vask::zuv::main::ZuvTabManager::Get()->GetSelectedItemType(ZuvTabType::UNION) == ZuvTabItemType::INFO &&
            ctx.closed.empty(),
        "the tabs reset, the view still open");
    // Lets the waiting coroutine go on and close the view. The exact list also shows that it is
    // closed once.
    harness.RunFrames(2);
    harness.Check(ctx.closed == std::vector<std::string>{ViewKeys::UNION_VIEW}, "the next frame closes the guild");
    return harness.Finish();
}

TEST(UnionScreens, TheBackButtonResetsTheTabsAndClosesTheGuildAFrameLater)
{
    // In this style googletest starts the test program anew for the child and does not just fork
    // it, so the engine is set up in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run ends in exit code 0 when its checks held, so the child's exit code is the result of
    // the test. The empty pattern accepts whatever it prints.
    EXPECT_EXIT(std::exit(RunBackButton()), ::testing::ExitedWithCode(0), "");
}

TEST(UnionScreens, TheGuildsInformationTabFromItsBundleDrawsAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Launching, loading the bundle and drawing take place in the child process, which leaves the
    // engine's state in this one untouched for the other tests.
    EXPECT_EXIT(std::exit(RunGuildGolden()), ::testing::ExitedWithCode(0), "");
}
}  // namespace union_screens_tests
