// The arena's secondary screens on parts made here: the rank view's requests
// over its tabs, the fight rows' rank sprites and portraits, the lucky rows,
// the ranked player's card; the record rows' marks, numbers and ages, the
// record view's request a showing, the share's channels; the rule view's
// award row following the arena; and, from the bundle the running game
// loads, the fight ranking and the records drawn as the goldens show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FeatureScreenTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoRecordScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"
#include "vask/zuv/colosseo/ui/ZuvColosseoUiLiterals.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ColosseoUiNeverLoadedRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ColosseoUiFiberRoot")

namespace colosseo_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::ranking::RankingFieldType;
using vask::zuv::ranking::RankingItem;
using namespace vask::zuv::testing;
using namespace vask::zuv::colosseo;

// The class setup for the tests on hand-made parts; the bundle tests build on it in
// DeclareBundleClasses.
void DeclareClasses()
{
    Kelto::ClassOf<vask::zuv::testing::NeverLoadedRoot>();
    DeclareColosseoSceneClasses();
    DeclareColosseoScreenClasses();
}

// The body on the harness's engine, in a process of its own.
void InHarness(const std::function<void()>& body)
{
    // The qualified name is needed: this wrapper hides the two-argument helper that the using
    // directive brings in, so a plain call would find only the wrapper itself.
    vask::zuv::testing::InHarness(&DeclareClasses, body);
}

// Another player's text as the screens must show it: markup made inert.
std::string Escaped(const char* text)
{
    return vask::widgets::WexoText::EscapeSymbols(Kelto::Str(text))->ToUTF8();
}

// Strips the markup a screen adds, such as a colour around a caption, while an escaped bracket
// survives. A name typed as [ff0000]Odo therefore equals its Escaped form here only if the screen
// escaped it; unescaped, its tag would be gone.
std::string Plain(GameObject* label)
{
    return vask::widgets::WexoText::StripSymbols(Kelto::Str(TextOf(label)))->ToUTF8();
}

// Red, green and blue are compared exactly and alpha is left out, so a faded label still counts.
// The object must carry a UILabel, since nothing here checks for null.
bool Drawn(GameObject* label, ZuvColor color)
{
    const LudraEngine::Color drawn = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color want = vask::zuv::basal::domain::ZuvColors::GetColor(color);
    return drawn.r == want.r && drawn.g == want.g && drawn.b == want.b;
}

// An arena ranking entry with a fixed power of 1234. Head and gender have defaults because most
// rows only care for rank and name; passing head 0 makes the row fall back on the gender's
// built-in head.
RankingItem* Ranked(int64_t rank, const std::string& name, int32_t head = 7, int32_t gender = 1)
{
    auto* item = Kelto::New<RankingItem>();
    item->set_RankingType(vask::zuv::ranking::ZuvRankType::COLOSSEO_RANK);
    // 32-bit, as the rank records store it; a rank past 32 bits stays
    // 64-bit, for the row's bound.
    if (rank == static_cast<int32_t>(rank))
        item->AddField(RankingFieldType::Rank, Kelto::Box(static_cast<int32_t>(rank)));
    else
        item->AddField(RankingFieldType::Rank, Kelto::Box(rank));
    item->AddField(RankingFieldType::PlayerName, Kelto::Str(name));
    item->AddField(RankingFieldType::PlayerPower, Kelto::Box(int64_t{1234}));
    item->AddField(RankingFieldType::PlayerHead, Kelto::Box(head));
    item->AddField(RankingFieldType::PlayerGender, Kelto::Box(gender));
    return item;
}

// The battle time is the server clock's present time less the age, so the clock has to be set
// before this is called. The name carries markup on purpose, to let a row test see that it is
// escaped; the golden run puts plain names in its place.
ColosseoRecord* Record(bool win, int32_t oldRank, int32_t rank, int64_t ageMs)
{
    auto* record = Kelto::New<ColosseoRecord>();
    record->Win = win;
    record->OldRank = oldRank;
    record->Rank = rank;
    record->Time = vask::zuv::ZuvClock::GetServerTime() - ageMs;
    record->set_Name(Kelto::Str("[00ff00]Rex"));
    return record;
}

// Each test starts with new, empty owners registered on the context's host, where the screens look
// them up. Tests fill the owners through the pointers below and read the sent requests back from
// ctx.
class ColosseoScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        me = ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
        // A player with no guild: the share test needs this for its first guild click to send
        // nothing, and gives the id 12 later to let the same button speak.
        me->set_UnionID(-1);
        arena = ctx.host.Register(Kelto::New<Colosseo>());
        lucky = ctx.host.Register(Kelto::New<ColosseoRankInfo>());
        records = ctx.host.Register(Kelto::New<ColosseoRecordOwner>());
        rankings = ctx.host.Register(Kelto::New<vask::zuv::ranking::RankingOwner>());
        awards = ctx.host.Register(Kelto::New<ColosseoRankAwardModelOwner>());
        channels = ctx.host.Register(Kelto::New<vask::zuv::chat::ChatChannelOwner>());
        // Record takes its battle times from this clock, so it is set before any test body runs.
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
    }

    // The pointers below come from this context's host, so they stay null until SetUp has
    // registered the owners.
    FeatureTestContext ctx;
    vask::zuv::player::Player* me = nullptr;
    Colosseo* arena = nullptr;
    ColosseoRankInfo* lucky = nullptr;
    ColosseoRecordOwner* records = nullptr;
    vask::zuv::ranking::RankingOwner* rankings = nullptr;
    ColosseoRankAwardModelOwner* awards = nullptr;
    vask::zuv::chat::ChatChannelOwner* channels = nullptr;
};

// The shared group makes the tabs exclusive: turning one on turns the other off. The caption is
// the tab's first and only child, which the rank view test relies on when it fetches it with
// GetChild(0).
GameObject* Tab(const char* name, GameObject* parent, bool on)
{
    GameObject* tab = NewObject(name, parent);
    auto* toggle = tab->AddComponent<vask::widgets::UIToggle>();
    toggle->group = 7;
    toggle->startsActive = on;
    Label((std::string(name) + "Label").c_str(), tab);
    return tab;
}

TEST_F(ColosseoScreensTest, TheRankViewAsksForTheFightRankingOnceAShowingAndTheLuckyOnesAtEveryChoice)
{
    InHarness([&] {
        GameObject* go = NewObject("rank");
        // Inactive while the component is added and its fields are set, so that its first showing
        // finds the tabs and panels in place. The same order is used for the other views built by
        // hand here.
        go->SetActive(false);
        auto* panel = go->AddComponent<ColosseoRankPanelController>();
        panel->fightRankBtn = Tab("fight", go, true);
        panel->luckyRankBtn = Tab("lucky", go, false);
        panel->fightRankPanel = NewObject("fights", go);
        panel->luckyRankPanel = NewObject("lucky", go);
        panel->pageNum = 1;
        panel->pageSize = 20;
        go->SetActive(true);
        auto toggle = [](GameObject* tab) { return ZuvLudraUtil::GetUIToggle(tab); };
        // Start is run by hand to apply startsActive, and on both tabs before GetRankInfo, which
        // goes by the selected tab. Without it no tab would count as chosen yet.
        toggle(panel->fightRankBtn)->Start();
        toggle(panel->luckyRankBtn)->Start();
        // Stands in for the opened-view event, on which ColosseoScreensEventHandler makes this
        // same call.
        panel->GetRankInfo();
        // Fight, lucky, fight, lucky.
        for (GameObject* tab : {panel->luckyRankBtn.Get(), panel->fightRankBtn.Get(), panel->luckyRankBtn.Get()})
        {
            // The toggle is switched first and then clicked, so that whatever the click sets off
            // already finds the new tab selected.
            toggle(tab)->set_value(true);
            Click(tab);
        }
        using vask::zuv::server::ColosseoService;
        using vask::zuv::server::RankService;
        // Four choices give three requests: the fight ranking at the opening, then the lucky
        // ranking twice. The return to the fight tab in between sends nothing, as that ranking was
        // already asked for in this showing.
        EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{RankService::OPERATION_ID_GetRanklist, ColosseoService::OPERATION_ID_GetLuckyRank,
                                                          ColosseoService::OPERATION_ID_GetLuckyRank}));
        // The last two numbers are the panel's pageNum and pageSize, set to 1 and 20 above.
        EXPECT_EQ(ctx.Requests().front().params, (std::vector<int64_t>{1035000002, 1, 20}));
        GameObject* fightCaption = panel->fightRankBtn->get_transform()->GetChild(0)->get_gameObject();
        GameObject* luckyCaption = panel->luckyRankBtn->get_transform()->GetChild(0)->get_gameObject();
        // The lucky tab was clicked last, so its caption is the bright one and only its panel is
        // active.
        EXPECT_TRUE(Drawn(luckyCaption, ZuvColor::WHITE) && Drawn(fightCaption, ZuvColor::PALE_WHITE));
        EXPECT_TRUE(panel->luckyRankPanel->get_activeSelf() && !panel->fightRankPanel->get_activeSelf());

        // The next showing asks for the fight ranking again.
        toggle(panel->fightRankBtn)->set_value(true);
        // Hiding and showing again is what allows a new fight request. The fight tab is selected
        // beforehand, because GetRankInfo asks for the selected tab's data and the lucky tab was
        // the last one chosen.
        go->SetActive(false);
        go->SetActive(true);
        // Counted after the view is shown again, so the single request expected below can only
        // come from GetRankInfo.
        const size_t before = ctx.Requests().size();
        panel->GetRankInfo();
        ASSERT_EQ(ctx.RequestsSince(before).size(), 1u);
        EXPECT_EQ(ctx.RequestsSince(before).front().handlerID, RankService::OPERATION_ID_GetRanklist);
        EXPECT_TRUE(Drawn(fightCaption, ZuvColor::WHITE) && panel->fightRankPanel->get_activeSelf());
    });
}

TEST_F(ColosseoScreensTest, FightRowsDrawTopRanksAsOneSpriteLaterOnesDigitByDigitAndTheListFollowsTheRanking)
{
    InHarness([&] {
        // The lookup for a player without a head of his own. The two genders get different ids, so
        // a row that read the wrong gender would show up in the list of heads below.
        vask::zuv::basal::domain::DomainHost::SetFirstSysHead(
            vask::zuv::basal::domain::DomainHost::FirstSysHead::FromLambda([](vask::zuv::basal::domain::Gender gender) {
                return gender == vask::zuv::basal::domain::Gender::FEMALE ? 1081000002 : 1081000001;
            }));
        GameObject* go = NewWith<ColosseoFightRankController>("fights");
        auto* list = go->GetComponent<ColosseoFightRankController>();
        list->grid = NewWith<vask::widgets::UIGrid>("grid", go);
        // This object plays two parts: first it is drawn directly as a row with several ranks,
        // then it is hidden and serves the list as the template for its rows.
        GameObject* templ = NewWith<ColosseoFightRankPlayerController>("row", go);
        auto* row = templ->GetComponent<ColosseoFightRankPlayerController>();
        row->rankGrid = NewWith<vask::widgets::UIGrid>("digits", templ);
        row->rankItem = NewWith<vask::widgets::UISprite>("digit", templ);
        row->highRank = NewWith<vask::widgets::UISprite>("top", templ);
        row->name = Label("name", templ);
        row->power = Label("power", templ);
        row->head = NewWith<vask::zuv::player::PlayerHeadController>("head", templ);
        // Ranks 1 to 3 are drawn as one sprite, so 3 and 4 in the cases below sit on either side
        // of the limit.
        row->highRankNum = 3;
        list->ins = templ;
        // An empty digit list stands for a top rank. Rank 120 gives the sprites 1, 2, 0; rank
        // 5,000,000,000 does not fit in 32 bits and is drawn as the largest value that does,
        // 2147483647, in ten digits. The one row goes through all cases, so its digit pool has to
        // grow from one sprite to three and then to ten.
        for (auto [rank, sprites] : std::vector<std::pair<int64_t, std::vector<std::string>>>{
                 {3, {}}, {4, {"4"}}, {120, {"1", "2", "0"}}, {int64_t{5'000'000'000}, {"2", "1", "4", "7", "4", "8", "3", "6", "4", "7"}}})
        {
            row->set_RankingItem(Ranked(rank, "x"));
            row->Update();
            EXPECT_EQ(ShownSprites(row->rankItemList), sprites) << rank;
            EXPECT_EQ(row->highRank->get_activeSelf(), sprites.empty()) << rank;
            EXPECT_EQ(row->rankGrid->get_activeSelf(), !sprites.empty()) << rank;
        }
        // Back from ten digits to a top rank on the same row: the sprite's name is the prefix with
        // the rank behind it, so rank 2 ends in 2.
        row->set_RankingItem(Ranked(2, "x"));
        row->Update();
        EXPECT_EQ(row->highRank->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8(),
                  std::string(L::kColosseoTopRankPrefix) + "2");

        // The list: by rank, a head of 0 the gender's first built-in one, names escaped.
        templ->SetActive(false);
        // Added as 9, 1, 4 and expected as Odo, Pim, Nia, so the order has to come from the rank
        // and not from the adding. Nia keeps head 5, Pim the default 7, and Odo with head 0 and
        // gender 0 gets 1081000002, the id the lookup gives for the female gender.
        for (RankingItem* entry : {Ranked(9, "Nia", 5), Ranked(1, "[ff0000]Odo", 0, 0), Ranked(4, "Pim")})
            rankings->AddRankingItem(entry);
        list->Start();
        // No server answers here, so the change event is fired by hand. It comes after Start and
        // before Update, and the rows are read only once Update has run.
        vask::zuv::ranking::RankingEvents::get_INS()->OnRankingChange->Trigger(
            nullptr, vask::zuv::ranking::RankingEventArgs::Create(vask::zuv::ranking::ZuvRankType::COLOSSEO_RANK));
        list->Update();
        std::vector<std::string> names;
        std::vector<int32_t> heads;
        for (int32_t i = 0; i < list->itemList->get_Count(); ++i)
        {
            auto* shown = list->itemList->get_Item(i)->GetComponent<ColosseoFightRankPlayerController>();
            // Rows are drawn in their own Update, which no frame loop calls here; without this
            // line the names and heads would be read before they are set.
            shown->Update();
            names.push_back(Plain(shown->name));
            heads.push_back(shown->head->GetComponent<vask::zuv::player::PlayerHeadController>()->get_ItemID());
        }
        EXPECT_EQ(names, (std::vector<std::string>{Escaped("[ff0000]Odo"), "Pim", "Nia"}));
        EXPECT_EQ(heads, (std::vector<int32_t>{1081000002, 7, 5}));
        list->OnDestroy();
        // The lookup is static and not part of the context, so it is taken back by hand.
        vask::zuv::basal::domain::DomainHost::SetFirstSysHead(nullptr);
    });
}

TEST_F(ColosseoScreensTest, LuckyRowsShowRankNameAndTheFirstAwardsAmountAndTheCardShowsTheTeam)
{
    InHarness([&] {
        GameObject* go = NewWith<ColosseoLuckyRankController>("lucky");
        auto* lists = go->GetComponent<ColosseoLuckyRankController>();
        // Each list has a template of its own, hidden so that it does not stand among the shown
        // rows. The diamond label exists because the row writes an amount even when the player has
        // no award.
        auto row = [&](const char* name) {
            GameObject* templ = NewWith<ColosseoLuckyRankPlayerController>(name, go);
            auto* r = templ->GetComponent<ColosseoLuckyRankPlayerController>();
            r->rank = Label("rank", templ);
            r->name = Label("name", templ);
            r->diamond = Label("diamond", templ);
            templ->SetActive(false);
            return templ;
        };
        lists->lastGrid = NewWith<vask::widgets::UIGrid>("last", go);
        lists->nowGrid = NewWith<vask::widgets::UIGrid>("now", go);
        lists->lastItem = row("lastRow");
        lists->nowItem = row("nowRow");
        // Rows without awards show no diamonds (the amounts are the domain's).
        auto player = [](int32_t rank) {
            auto* p = Kelto::New<ColosseoRankPlayer>();
            p->Rank = rank;
            p->set_Name(Kelto::Str("p" + std::to_string(rank)));
            return p;
        };
        // One player for the last round and two for the present one, with different ranks, so that
        // a mix-up of the two lists would show in both comparisons.
        lucky->AddLastLuckyPlayer(player(3));
        lucky->AddNowLuckyPlayer(player(8));
        lucky->AddNowLuckyPlayer(player(11));
        lists->Start();
        lists->Update();
        auto shown = [](Objects* pool) {
            std::vector<std::string> out;
            // Pooled rows may be hidden instead of removed, so only the active ones count as
            // shown. Each is updated by hand before its labels are read.
            for (int32_t i = 0; i < pool->get_Count(); ++i)
                if (pool->get_Item(i)->get_activeSelf())
                {
                    auto* r = pool->get_Item(i)->GetComponent<ColosseoLuckyRankPlayerController>();
                    r->Update();
                    out.push_back(TextOf(r->rank) + " " + TextOf(r->name) + " " + TextOf(r->diamond));
                }
            return out;
        };
        // A row reads as rank, name and diamonds: 3, p3 and 0, the 0 because the player was made
        // without awards.
        EXPECT_EQ(shown(lists->lastLuckyItemList), (std::vector<std::string>{"3 p3 0"}));
        EXPECT_EQ(shown(lists->nowLuckyItemList), (std::vector<std::string>{"8 p8 0", "11 p11 0"}));
        lists->OnDestroy();

        // The card: captions and values, one slot a member of the team, the totem too.
        GameObject* cardGo = NewObject("card");
        cardGo->SetActive(false);
        auto* card = cardGo->AddComponent<ColosseoRankPlayerInfoController>();
        card->level = Label("level", cardGo);
        card->name = Label("name", cardGo);
        card->rank = Label("rank", cardGo);
        card->power = Label("power", cardGo);
        card->unionName = Label("guild", cardGo);
        card->grid = NewWith<vask::widgets::UIGrid>("team", cardGo);
        // Plain slots: the fighter slot's drawing is the guild screens'.
        card->formationItem = NewObject("slot", cardGo);
        card->formationItem->SetActive(false);
        cardGo->SetActive(true);
        auto* shownPlayer = Kelto::New<ColosseoPlayer>();
        shownPlayer->set_Name(Kelto::Str("Quin"));
        shownPlayer->set_Level(31);
        shownPlayer->Rank = 15;
        shownPlayer->UnionName = Kelto::Str("[ff0000]Oaks");
        // Larger than 32 bits on purpose: the card has to print all of 5000000000, unlike the rank
        // of a fight row, which is cut to the 32-bit limit.
        shownPlayer->set_Power(int64_t{5'000'000'000});
        auto* team = Kelto::New<vask::zuv::fighter::FighterFormation>();
        // Three members, which is where the three active slots expected at the end come from.
        for (int32_t id : {1021000001, 1021000002, 1023000001})
        {
            auto* fighter = Kelto::New<vask::zuv::fighter::FighterInfo>();
            fighter->ItemID = id;
            fighter->Level = 10;
            team->SetFighter(fighter);
        }
        shownPlayer->Formation = team;
        card->UpdateData(shownPlayer);
        EXPECT_EQ(Plain(card->level), std::string(L::kColosseoCardLevelLead) + "31");
        EXPECT_EQ(Plain(card->rank), std::string(L::kColosseoCardRankLead) + "15");
        EXPECT_EQ(Plain(card->power), std::string(L::kColosseoCardPowerLead) + "5000000000");
        EXPECT_EQ(Plain(card->unionName), std::string(L::kColosseoCardUnionLead) + Escaped("[ff0000]Oaks"));
        // Plain removes the colours, so the raw text is searched here. Position 1 means that the
        // yellow code starts right after the opening bracket, at the very front of the caption.
        EXPECT_EQ(TextOf(card->level).find(vask::zuv::basal::domain::ZuvColors::GetColorValueBy16(ZuvColor::YELLOW)->ToUTF8()), 1u);
        int32_t slots = 0;
        // Counts active slots and not the size of the pool, which may be larger.
        for (int32_t i = 0; i < card->formationItemList->get_Count(); ++i)
            slots += card->formationItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
        EXPECT_EQ(slots, 3);
    });
}

TEST_F(ColosseoScreensTest, RecordRowsShowTheResultTheChangeAndTheAge)
{
    InHarness([&] {
        GameObject* go = NewWith<ColosseoRecordPlayerController>("row");
        auto* row = go->GetComponent<ColosseoRecordPlayerController>();
        row->win = NewObject("win", go);
        row->lost = NewObject("lost", go);
        row->up = NewObject("up", go);
        row->down = NewObject("down", go);
        row->name = Label("name", go);
        row->time = Label("time", go);
        row->rankNum = Label("num", go);
        // What one record must look like on the row. The lost mark has no field since it is always
        // the opposite of winShown, and the colour is only looked at when the number is shown.
        struct Case
        {
            bool win;
            int32_t oldRank, rank;
            bool winShown, upShown, downShown, numShown;
            ZuvColor color;
        };
        // A smaller rank is a better one. From 120 to 95 is a rise of 25 with the up arrow in
        // green, from 95 to 120 a fall of 25 with the down arrow in red, and 40 to 40 shows
        // neither arrow nor number. The third case follows a fall on the same row, so the row must
        // also take the old down arrow and number away.
        for (const Case& c : std::vector<Case>{{true, 120, 95, true, true, false, true, ZuvColor::GREEN},
                                               {false, 95, 120, false, false, true, true, ZuvColor::RED},
                                               {true, 40, 40, true, false, false, false, ZuvColor::GREEN}})
        {
            // The setter only stores the record and marks the row as changed; the drawing waits
            // for Update, which has to follow before anything is read.
            row->set_Record(Record(c.win, c.oldRank, c.rank, 0));
            row->Update();
            EXPECT_EQ(row->win->get_activeSelf(), c.winShown) << c.oldRank;
            EXPECT_EQ(row->lost->get_activeSelf(), !c.winShown) << c.oldRank;
            EXPECT_EQ(row->up->get_activeSelf(), c.upShown) << c.oldRank;
            EXPECT_EQ(row->down->get_activeSelf(), c.downShown) << c.oldRank;
            EXPECT_EQ(row->rankNum->get_activeSelf(), c.numShown) << c.oldRank;
            if (c.numShown)
            {
                // The same text for the rise and the fall: the number is the distance without a
                // sign, and only arrow and colour tell the direction.
                EXPECT_TRUE(TextOf(row->rankNum) == "25" && Drawn(row->rankNum, c.color)) << c.oldRank;
            }
        }
        EXPECT_EQ(Plain(row->name), Escaped("[00ff00]Rex"));
        // Still the text of the last case, whose age is 0.
        EXPECT_TRUE(Drawn(row->time, ZuvColor::GREEN));

        constexpr int64_t s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
        // Ages are cut down to whole units: 30 days and 5 hours read as 30 days, 5 hours 59
        // minutes as 5 hours, 3 minutes 59 seconds as 3 minutes. The limits are tried from both
        // sides, with 31 days exactly giving the old text and 59 seconds still too short for a
        // minute. An age of minus 5 minutes is a battle ahead of the clock.
        for (auto [age, text] : std::vector<std::pair<int64_t, std::string>>{
                 {30 * d + 5 * h, "30" + std::string(L::kColosseoRecordDays)},
                 {31 * d, L::kColosseoRecordOld},
                 {d, "1" + std::string(L::kColosseoRecordDays)},
                 {5 * h + 59 * m, "5" + std::string(L::kColosseoRecordHours)},
                 {3 * m + 59 * s, "3" + std::string(L::kColosseoRecordMinutes)},
                 {59 * s, L::kColosseoRecordJustNow},
                 {-5 * m, L::kColosseoRecordJustNow}})
            EXPECT_EQ(ColosseoRecordPlayerController::AgeText(1'000'000'000'000 - age, 1'000'000'000'000), text) << age;
    });
}

TEST_F(ColosseoScreensTest, EachShowingOfTheRecordsAsksForThemAndTheShareSpeaksOnlyWhereThePlayerMay)
{
    InHarness([&] {
        ctx.AddView(ViewKeys::COLOSSEO_RECORD_VIEW);
        GameObject* go = NewObject("records");
        go->SetActive(false);
        auto* view = go->AddComponent<ColosseoRecordPanelController>();
        view->grid = NewWith<vask::widgets::UIGrid>("grid", go);
        GameObject* templ = NewWith<ColosseoRecordPlayerController>("row", go);
        templ->GetComponent<ColosseoRecordPlayerController>()->name = Label("name", templ);
        templ->GetComponent<ColosseoRecordPlayerController>()->tranBtn = NewObject("share", templ);
        templ->SetActive(false);
        view->recordItem = templ;
        // The older record, two minutes back, goes in first and the loss of one minute ago second.
        // The loss on top later on therefore shows that the rows are not in the order of adding.
        records->AddRecord(Record(true, 9, 5, 2 * 60'000));
        records->AddRecord(Record(false, 5, 9, 60'000));
        // Two full showings must give exactly two requests, so hiding the view may not send one.
        for (int showing = 0; showing < 2; ++showing)
        {
            go->SetActive(true);
            go->SetActive(false);
        }
        using vask::zuv::server::ColosseoService;
        EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{ColosseoService::OPERATION_ID_GetColosseoDynamicLog,
                                                          ColosseoService::OPERATION_ID_GetColosseoDynamicLog}));
        // A third showing, this time left open, so that Update can build the rows from the two
        // records.
        go->SetActive(true);
        view->Update();
        auto* first = view->itemList->get_Item(0)->GetComponent<ColosseoRecordPlayerController>();
        EXPECT_FALSE(first->get_Record()->Win) << "the newest first";

        // The share pop-up: loaded for the row's record and opened as box 1.
        std::vector<int32_t> boxes;
        using PopOpen = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
        using PopClose = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>;
        // This handler and the next one write to locals of the body through references, so both
        // are removed again at its end, before those locals are gone.
        vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(
            PopOpen::Handler::FromLambda([&](PopOpen::Info* info) { boxes.push_back(info->Args->get_ID()); }));
        int closes = 0;
        vask::zuv::MainEvents::get_INS()->onRequestPopBoxClose->Add(PopClose::Handler::FromLambda([&](PopClose::Info*) { ++closes; }));
        GameObject* shareGo = NewObject("share");
        auto* share = shareGo->AddComponent<ColosseoRecordTranController>();
        share->worldBtn = NewObject("world", shareGo);
        share->unionBtn = NewObject("guild", shareGo);
        // Run by hand once both buttons are set, since Awake is where the pop-up can hook its
        // clicks to them.
        share->Awake();
        ColosseoRecord* shared = nullptr;
        // Takes the place of the asset storage and answers at once with the box made above, so the
        // whole path from click to opened box is over when Click returns. Passing null afterwards
        // brings the storage back, which matters because the loader is static and this one refers
        // to locals.
        ColosseoRecordPlayerController::SetBoxLoader(ColosseoRecordPlayerController::BoxLoader::FromLambda(
            [&](ColosseoRecord* record, ColosseoRecordPlayerController::Loaded* loaded) {
                shared = record;
                loaded->Invoke(shareGo, record);
            }));
        Click(first->tranBtn);
        ColosseoRecordPlayerController::SetBoxLoader(nullptr);
        // The record makes the full trip: from the clicked row to the loader, and from there to
        // the pop-up that will share it.
        EXPECT_TRUE(shared == first->get_Record() && share->Record == shared);
        EXPECT_EQ(boxes, std::vector<int32_t>{1});

        // Without a guild the guild button sends nothing and the box stays;
        // the world button speaks with the channel's newest time and closes it.
        const size_t before = ctx.Requests().size();
        Click(share->unionBtn);
        EXPECT_TRUE(ctx.RequestsSince(before).empty());
        EXPECT_EQ(closes, 0);
        // A value that occurs nowhere else, so finding it as the last parameter of the world
        // message proves that the channel's time was read.
        channels->UpdateChannelTime(vask::zuv::chat::ChatChannelType::WORLD, 4242);
        Click(share->worldBtn);
        // With a guild the button that did nothing before now speaks, and no part has to be
        // rebuilt: the guild is looked up at the click.
        me->set_UnionID(12);
        Click(share->unionBtn);
        std::vector<FeatureTestContext::Sent> spoken = ctx.RequestsSince(before);
        ASSERT_EQ(spoken.size(), 2u);
        EXPECT_EQ(spoken[0].handlerID, vask::zuv::server::ChatService::OPERATION_ID_Speak);
        // The channel's time comes last. The guild message below is checked only by its first
        // parameter, which differs from the one sent to the world.
        EXPECT_EQ(spoken[0].params, (std::vector<int64_t>{105301, 0, 4242}));
        EXPECT_EQ(spoken[1].params.front(), 105302);
        // One closing for each message sent; the refused guild click added none.
        EXPECT_EQ(closes, 2);
        vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->RemoveAll();
        vask::zuv::MainEvents::get_INS()->onRequestPopBoxClose->RemoveAll();
    });
}

TEST_F(ColosseoScreensTest, TheRuleViewShowsThePresentRanksRowAgainAfterAnArenaChange)
{
    InHarness([&] {
        // MinRank holds the largest rank number a row covers: 10 for the ranks 1 to 10, 100 for 11
        // to 100. Rank 40 is past 10 but within 100, so it belongs to the second row.
        for (auto [least, desc] : std::vector<std::pair<int32_t, const char*>>{{10, "1-10"}, {100, "11-100"}, {1000, "101-1000"}})
        {
            auto* row = Kelto::New<ColosseoRankAwardModel>();
            row->MinRank = least;
            row->Desc = Kelto::Str(desc);
            // Left empty, as this test follows only the rank line; the award list has a check of
            // its own on the bundle's prefab.
            row->AwardAliasList = Kelto::New<ColosseoRankAwardModel::Aliases>();
            awards->modelList->Add(row);
        }
        arena->MyRank = 40;
        GameObject* go = NewObject("rules");
        go->SetActive(false);
        auto* view = go->AddComponent<ColosseoRulePanelController>();
        view->rankLabel = Label("rank", go);
        view->closeBtn = NewObject("close", go);
        go->SetActive(true);
        EXPECT_EQ(Plain(view->rankLabel), std::string(L::kColosseoRuleLead) + "11-100" + L::kColosseoRuleTrail);
        arena->MyRank = 7;
        // Writing MyRank is a plain field write that tells nobody. The event is what makes the
        // view look up the row again, now the first one, as 7 is within 10.
        ColosseoEventsEx::GetOnColosseoChange()->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
        EXPECT_EQ(Plain(view->rankLabel), std::string(L::kColosseoRuleLead) + "1-10" + L::kColosseoRuleTrail);
        // Hidden, it no longer follows.
        go->SetActive(false);
        // Rank 500 belongs to the third row, so a view that still listened would now read
        // 101-1000. The unchanged 1-10 shows that hiding the view dropped its handler.
        arena->MyRank = 500;
        ColosseoEventsEx::GetOnColosseoChange()->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
        EXPECT_EQ(Plain(view->rankLabel), std::string(L::kColosseoRuleLead) + "1-10" + L::kColosseoRuleTrail);
    });
}
// Adds what only the bundle tests need on top of the arena's classes: the interface root with its
// camera and event listener, the prefab token and the root for the loading fibers.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    DeclareClasses();
}

// One of the arena bundle's views (colosseo-bundles.txt) on the interface
// root as the game lays it out, drawn on Mesa after the body has filled the
// owners and shown it; the golden's name and what must show first.
int RunGolden(const char* prefab, const char* golden, const std::function<bool(GameObject*, ScreenHarness&)>& fill)
{
    // Graphics and the text shader are asked for because this run draws; RunPrefabs leaves both
    // out. Every way out goes through harness.Finish, whose result becomes the exit code that the
    // tests compare with 0.
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "colosseo-bundles.txt", L::kColosseoBundle))
        return harness.Finish();
    // The context's requests queue; the storage keeps loading on the game's fibers.
    vask::zuv::basal::AssetHost::RunFiber* fibers = vask::zuv::basal::AssetHost::runFiber;
    FeatureTestContext ctx;
    // The runner was saved before the context was made and is put back after it. Saved any later,
    // it would be the one the context uses, and the prefab below could not load on the game's
    // fibers.
    vask::zuv::basal::AssetHost::runFiber = fibers;
    // The owners are registered and filled before the prefab is loaded, so the controllers find
    // them from their first frame on.
    ctx.host.Register(Kelto::New<vask::zuv::player::Player>())->set_UnionID(-1);
    ctx.host.Register(Kelto::New<Colosseo>());
    ctx.host.Register(Kelto::New<ColosseoRankInfo>());
    auto* records = ctx.host.Register(Kelto::New<ColosseoRecordOwner>());
    auto* rankings = ctx.host.Register(Kelto::New<vask::zuv::ranking::RankingOwner>());
    vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
    constexpr int64_t hour = 3'600'000;
    // Names as players choose them: the row test shows a name's markup drawn
    // as typed (escaped), which the picture would show as a fault.
    const struct
    {
        bool win;
        int32_t oldRank, rank;
        int64_t age;
        const char* name;
    } shown[] = {
        {true, 120, 95, 2 * hour, "Ivo"}, {false, 95, 120, 26 * hour, "Jan"}, {true, 60, 60, 40 * 24 * hour, "Kit"}};
    // Added newest first, the reverse of the share test, and still expected newest first. The ages
    // of 2 hours, 26 hours and 40 days read as 2 hours, 1 day and the old text.
    for (const auto& r : shown)
    {
        ColosseoRecord* record = Record(r.win, r.oldRank, r.rank, r.age);
        record->set_Name(Kelto::Str(r.name));
        records->AddRecord(record);
    }
    for (auto [rank, name] : std::vector<std::pair<int32_t, const char*>>{{1, "Ada"}, {2, "Bo"}, {3, "Cy"}, {15, "Dee"}, {120, "Eve"}})
        rankings->AddRankingItem(Ranked(rank, name));
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kColosseoBundle), prefab);
    if (root == nullptr)
        return harness.Finish();
    // The prefab has to hang under the interface root to be laid out and drawn. The two frames
    // after it give the controllers time to start before fill looks at them.
    ZuvLudraUtil::AddChildAndReset(root, ui.root);
    harness.RunFrames(2);
    // Fill brings the view to the wanted state and returns whether its parts are right. Three more
    // frames then pass, so that its changes are drawn before the picture is compared.
    harness.Check(fill(root, harness), golden);
    harness.RunFrames(3);
    harness.MatchesGolden(golden);
    return harness.Finish();
}

// The fight tab: the three top ranks as their sprites, 15 and 120 as digits.
bool FightRanking(GameObject* root, ScreenHarness& harness)
{
    auto* panel = root->GetComponent<ColosseoRankPanelController>();
    if (panel == nullptr)
        return false;
    // The request this sends is only queued by the context and gets no answer. The ranking was
    // filled beforehand, so the event fired next plays the part of the answer.
    panel->GetRankInfo();
    vask::zuv::ranking::RankingEvents::get_INS()->OnRankingChange->Trigger(
        nullptr, vask::zuv::ranking::RankingEventArgs::Create(vask::zuv::ranking::ZuvRankType::COLOSSEO_RANK));
    harness.RunFrames(2);
    // Five entries were added, so at least five rows must exist before the one at index 4 is read.
    auto* list = panel->fightRankPanel->GetComponent<ColosseoFightRankController>();
    if (list == nullptr || list->itemList == nullptr || list->itemList->get_Count() < 5)
        return false;
    // Index 4 holds the worst of the five ranks, 120, which belongs to Eve and is the only one
    // with three digits.
    auto* last = list->itemList->get_Item(4)->GetComponent<ColosseoFightRankPlayerController>();
    // Each digit and each top rank is a picture of its own in the atlas.
    auto* digit = last->rankItemList->get_Count() > 0 ? last->rankItemList->get_Item(0)->GetComponent<vask::widgets::UISprite>() : nullptr;
    // The atlas is taken from a digit that was really drawn. Without one it stays null, no cell is
    // found and the count below fails, where reading it unchecked would crash.
    vask::widgets::UIAtlas* atlas = digit != nullptr ? digit->get_atlas() : nullptr;
    // Keyed by position in the atlas, so two names that share one picture count once and a missing
    // name not at all. Ten digits and three top ranks make 13 only if all are there and all
    // differ.
    std::set<std::pair<int32_t, int32_t>> cells;
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "colosseo_rank_top_1", "colosseo_rank_top_2",
                             "colosseo_rank_top_3"})
        if (vask::widgets::UISpriteData* cell = atlas != nullptr ? atlas->GetSprite(Kelto::Str(name)) : nullptr)
            cells.insert({cell->x, cell->y});
    harness.Check(cells.size() == 13, "a picture of its own for each digit and top rank");
    return panel->fightRankPanel->get_activeSelf() && !panel->luckyRankPanel->get_activeSelf() &&
           ShownSprites(last->rankItemList) == std::vector<std::string>{"1", "2", "0"} && Plain(last->name) == "Eve";
}

// The records, newest first: a rise of 25, a fall of 25, an old unchanged one.
bool Records(GameObject* root, ScreenHarness&)
{
    // No event is fired here, unlike in FightRanking: the records were in their owner before the
    // view was loaded, and the frames run since then were enough to build the rows.
    auto* view = root->GetComponent<ColosseoRecordPanelController>();
    if (view == nullptr || view->itemList == nullptr || view->itemList->get_Count() < 3)
        return false;
    auto* first = view->itemList->get_Item(0)->GetComponent<ColosseoRecordPlayerController>();
    auto* last = view->itemList->get_Item(2)->GetComponent<ColosseoRecordPlayerController>();
    // The first row is the rise from 120 to 95, hence 25 with the up arrow. The last is the battle
    // of 40 days ago with rank 60 before and after, so it has the old text and no number.
    return first->up->get_activeSelf() && TextOf(first->rankNum) == "25" && TextOf(last->time) == L::kColosseoRecordOld &&
           !last->rankNum->get_activeSelf();
}

TEST(ColosseoScreens, TheFightRankingFromItsBundleDrawsAsTheGoldenShows)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // the engine is set up in a clean process and not in a copy of one with threads already
    // running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RunGolden's result is handed to exit, so a failed check inside the child reaches this test
    // as an exit code other than 0.
    EXPECT_EXIT(std::exit(RunGolden(L::kColosseoRankPrefab, "arena-fight-ranking", &FightRanking)), ::testing::ExitedWithCode(0), "");
}

TEST(ColosseoScreens, TheRecordsFromTheirBundleDrawAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunGolden(L::kColosseoRecordPrefab, "arena-records", &Records)), ::testing::ExitedWithCode(0), "");
}
// The card, the share pop-up and the rule view come from the bundle with
// every part their controllers name.
int RunPrefabs()
{
    // Only the loaded parts are looked at and nothing is drawn, so neither graphics nor the text
    // shader is asked for.
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "colosseo-bundles.txt", L::kColosseoBundle))
        return harness.Finish();
    vask::zuv::testing::DomainTestHost host;
    vask::zuv::basal::AssetStorage* storage = vask::zuv::Zuv::get_AS();
    auto load = [&](const char* name) { return assettest::LoadPrefab(harness, storage, Kelto::Str(L::kColosseoBundle), name); };
    GameObject* cardGo = load(L::kColosseoRankPlayerPrefab);
    // A prefab that does not load leaves a null controller here. The check below tests that first,
    // so the run reports a failure and goes on to the other prefabs instead of crashing.
    auto* card = cardGo != nullptr ? cardGo->GetComponent<ColosseoRankPlayerInfoController>() : nullptr;
    // The team slot must also carry the guild's fighter controller. The card test on hand-made
    // parts cannot see this, since it uses plain objects as slots.
    harness.Check(card != nullptr &&
                      assettest::AllSet({card->level, card->name, card->rank, card->power, card->unionName, card->head,
                                         card->closeBtn, card->clickBg, card->chatBtn, card->grid, card->formationItem}) &&
                      card->formationItem->GetComponent<vask::zuv::union_::UnionFighterItemController>() != nullptr,
                  "every part the card names");
    GameObject* shareGo = load(L::kColosseoRecordSharePrefab);
    auto* share = shareGo != nullptr ? shareGo->GetComponent<ColosseoRecordTranController>() : nullptr;
    harness.Check(share != nullptr && assettest::AllSet({share->unionBtn, share->worldBtn}), "both share buttons");
    GameObject* ruleGo = load(L::kColosseoRulePrefab);
    auto* rule = ruleGo != nullptr ? ruleGo->GetComponent<ColosseoRulePanelController>() : nullptr;
    // The award list has to come with its own controller on the same object; a plain object under
    // that name would not be enough.
    harness.Check(rule != nullptr && assettest::AllSet({rule->closeBtn, rule->rankLabel, rule->awardList, rule->clickBg}) &&
                      rule->awardList->GetComponent<vask::zuv::main::AwardItemListController>() != nullptr,
                  "every part the rule view names");
    return harness.Finish();
}

TEST(ColosseoScreens, TheCardTheShareBoxAndTheRulesComeWithEveryPartTheirControllersName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // All three prefabs are loaded in one child process, so a single exit code answers for the
    // card, the share box and the rules together.
    EXPECT_EXIT(std::exit(RunPrefabs()), ::testing::ExitedWithCode(0), "");
}
}  // namespace colosseo_screens_tests
