// The challenge panel's buttons for one level over the fixture roster and a
// small level table: the challenge opens the formation screen for the
// campaign with the level, or asks for energy; buying asks to confirm the
// price or shows the used-up box; mopping up checks challenges, energy, the
// VIP level and the sweep cards before it sends anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/LevelChallenge.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"

// Drives LevelChallenge's buttons for one level and judges them by what leaves the panel: tips,
// boxes, opened views and sent requests. SetUp hooks the tip event and the box opener first, then
// builds the world from the bottom up: monster team, level row, owner with its chapter, formation
// and last the panel, which takes the finished row. The tests then change energy, VIP level,
// player level or the level's counters between calls, so each step starts from the state the step
// before left. The preview test is apart from this and calls only the static CheckCampare.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::campaign;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace L = LudraLiterals;

namespace
{
// The same id stands in the Levels table below, on the owner's level and in the expected requests.
// If one of them changes alone, the row and the owner's level no longer meet.
constexpr int32_t kLevel = 1004000101;

class LevelChallengeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
            vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
                [this](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
        // Takes the place of the real boxes. A box is kept as its type and first parameter, with
        // an empty text when it has no parameters, so a test can compare a whole box in one step.
        ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([this](ConfirmBoxType type, auto* params) {
            boxes.push_back({type, params->get_Length() > 0 ? Text((*params)[0]) : std::string()});
        }));
        // The lambda reads the field at each call, so a test can raise vip halfway through and the
        // next button press sees it.
        DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([this] { return vip; }));
        world.host.level = 30;

        // The team carries the energy price: 6 for one challenge, so 12 for two and 18 for three.
        // The level row below finds it by the alias team1.
        auto* team = Kelto::New<vask::zuv::module::fighter::ZuvMonsterTeamModel>();
        team->ItemID = 1011000001;
        team->Alias = Kelto::Str("team1");
        team->BattleTryCostNumList = Kelto::New<System::Collections::Generic::List<int32_t>>();
        team->BattleTryCostNumList->Add(6);
        world.registry->AddModel(team);
        // The limits the tests press against: mopping up from player level 10, several at once
        // from VIP 2, and 5 diamonds for a mop-up without a card.
        world.host.AddTable("Levels", R"({"ModelList":[{"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,)"
                                      R"("CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1,"TotalTimes":3,)"
                                      R"("MonsterTeam":"team1","MopUpLimitLevel":10,"VipMopLevel":2,"MopUpCostDiamondNum":5}]})");
        DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
        owner = world.host.Register(Kelto::New<CampaignOwner>());
        // A passed level with three challenges left, so no test is refused for these unless it
        // changes them. The chapter number and the NORMAL type match the row's Chapter and
        // CampaignType.
        level = Kelto::New<CampaignLevelInfo>();
        level->ItemID = kLevel;
        level->set_State(LevelsState::PASS);
        level->RemainTimers = 3;
        auto* chapter = Kelto::New<CampaignChapter>();
        chapter->ChapterNum = 1;
        chapter->SetCampaignLevel(level);
        owner->SetCampaginChapter(CampaignType::NORMAL, chapter);

        ctx.AddView(vask::zuv::basal::ViewKeys::FORMATION_VIEW);
        world.host.AddTable(L::kFormationTableName,
                            R"({"ModelList":[{"ItemID":1022000100,"Alias":"c","IsNeedLord":"false","LowestLevel":1,)"
                            R"("LowestStar":1,"LowestQuality":"WHITE","LimitGender":""}]})");
        // The formation module creates its own owner, so the registration callback is the place to
        // catch it. The pointer is needed for InitFormation here and later for reading the bag.
        vask::zuv::formation::FormationConfig::LoadDomains(
            vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
                formations = world.host.Register(Kelto::Cast<vask::zuv::formation::FormationOwner>(value));
                return true;
            }));
        formations->InitFormation();
        challenge = Kelto::Handle<LevelChallenge>(
            Kelto::New<LevelChallenge>(DomainUtil::GetModel<ZuvCampaignLevelsModel>(kLevel)));
        // Enough for one challenge at 6 but one short of the 12 for two, so the same start serves
        // both the accepted and the refused case.
        world.SetResource(ResourcesType::ENERGY, 11);
    }
    void TearDown() override
    {
        // Both hooks are static and their lambdas hold this fixture's address. Left in place, they
        // would call into a destroyed object once the next test starts.
        ConfirmBoxManager::SetOpener(nullptr);
        DomainHost::SetVipLevel(nullptr);
    }

    // Gives a string as it is and a boxed number with a leading #, so the number 4 reads #4 and
    // can't be taken for the text 4. A value that is not a string has to be a boxed int32_t.
    static std::string Text(System::Object* value)
    {
        auto* text = dynamic_cast<System::String*>(value);
        return text != nullptr ? text->ToUTF8() : "#" + std::to_string(*Kelto::Unbox<int32_t>(value));
    }
    struct Box
    {
        ConfirmBoxType type;
        std::string first;
        bool operator==(const Box& o) const { return type == o.type && first == o.first; }
    };

    FeatureTestContext ctx;
    FighterWorld world;
    CampaignOwner* owner = nullptr;
    CampaignLevelInfo* level = nullptr;
    vask::zuv::formation::FormationOwner* formations = nullptr;
    // Nothing else keeps the panel, and the fixture lives in memory the
    // collector does not scan (the others are registered with the host).
    Kelto::Handle<LevelChallenge> challenge;
    std::vector<std::string> tips;
    std::vector<Box> boxes;
    int32_t vip = 0;
};
}  // namespace

TEST_F(LevelChallengeTest, TheChallengeOpensTheCampaignFormationWithTheLevelOrAsksForEnergy)
{
    challenge->Challenge();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{vask::zuv::basal::ViewKeys::FORMATION_VIEW}));
    vask::zuv::basal::Attr* bag = formations->GetParam();
    // The fallback 0 differs from the expected id, so a missing key fails here as surely as a
    // wrong one.
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kCampaignLevelKey), 0), kLevel);
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0), 1022000100);
    EXPECT_TRUE(tips.empty());

    // 5 is just below the cost of 6. The refusal shows both a tip and the buy box, whose first
    // parameter is the resource type as a number.
    world.SetResource(ResourcesType::ENERGY, 5);
    challenge->Challenge();
    EXPECT_EQ(boxes, (std::vector<Box>{{ConfirmBoxType::BUY_RES_BOX, "#" + std::to_string(static_cast<int32_t>(ResourcesType::ENERGY))}}));
    EXPECT_EQ(tips, (std::vector<std::string>{L::kCampaignNoEnergyTip}));

    // Energy is still 5 here, yet the tip is the one for no challenges left, so that check has to
    // come before the energy check. The view count of one shows that neither refusal opened the
    // formation screen.
    level->RemainTimers = 0;
    challenge->Challenge();
    EXPECT_EQ(tips.back(), L::kCampaignNoChallengeTip);
    EXPECT_EQ(ctx.OpenedKeys().size(), 1u);
}

TEST_F(LevelChallengeTest, BuyingAsksToConfirmWhilePurchasesAreLeftAndSendsOnlyOnConfirmation)
{
    // All four purchases are used, so the used-up box appears and there is nothing to confirm.
    level->BuyTimes = 4;
    level->BuyLimitTimes = 4;
    challenge->BuyTimes(nullptr);
    EXPECT_EQ(boxes, (std::vector<Box>{{ConfirmBoxType::BUY_ELITE_REST_BOX, "#4"}}));
    EXPECT_TRUE(ctx.Requests().empty());

    // One purchase of four is made, so the question is asked. This opener replaces the fixture's
    // and keeps the whole parameter array, because the test needs the delegate inside it.
    level->BuyTimes = 1;
    Kelto::Array<System::Object*>* asked = nullptr;
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType, auto* params) { asked = params; }));
    challenge->BuyTimes(nullptr);
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(ctx.Requests().empty()) << "nothing before the confirmation";
    // Parameter 1 is the confirm action, and invoking it stands for the player's press. Only then
    // does the request go out, with the level id as its single parameter.
    Kelto::ObjectCast<Kelto::Delegate<void()>>(static_cast<System::Object*>((*asked)[1]))->Invoke();
    ASSERT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{103305}));
    EXPECT_EQ(ctx.Requests()[0].params, (std::vector<int64_t>{kLevel}));
}

// Energy 11 for a cost of 6 a challenge; three challenges left; two sweep
// cards; mopping up opens at level 10, several at once at VIP 2.
TEST_F(LevelChallengeTest, MoppingUpChecksEnergyVipLevelAndCardsBeforeItSends)
{
    constexpr int32_t kSweepCard = 1037000040;
    world.host.AddTable("SweepCards", R"({"ModelList":[{"ItemID":1037000040,"Alias":"sweep_card","Name":"Sweep card",)"
                                      R"("GoodsType":"SWEEP_CARD","Quality":"WHITE"}]})");
    world.Load<vask::zuv::package::GoodsModel>("SweepCards");
    world.Hold(kSweepCard, 2);
    // Two cost 12 and 11 is held. VIP is still 0, which would refuse two at once as well, so the
    // energy tip also fixes the order: energy before VIP level.
    challenge->Sweep(2, nullptr);
    EXPECT_EQ(boxes.back().type, ConfirmBoxType::BUY_RES_BOX) << "12 energy needed";
    EXPECT_EQ(tips, (std::vector<std::string>{L::kCampaignNoEnergyTip}));

    // 30 covers the 18 for three, which leaves the VIP level of 0 against the required 2 as the
    // next refusal.
    world.SetResource(ResourcesType::ENERGY, 30);
    challenge->Sweep(3, nullptr);
    EXPECT_EQ(tips.back(), "Mopping up several times needs VIP level 2");
    vip = 2;
    challenge->Sweep(3, nullptr);
    // Three are asked for with two cards held. The expected price is 15, the row's 5 times all
    // three mop-ups and not only the one card that is short.
    EXPECT_EQ(boxes.back(), (Box{ConfirmBoxType::DEFAULT_BOX, "Too few sweep cards: mop up for 15 diamonds?"}));
    EXPECT_TRUE(ctx.Requests().empty());

    // Enough cards: the mop-up goes at once.
    world.Hold(kSweepCard, 3);
    // The box count is taken before the press, so the next check proves that no question came up
    // this time.
    const size_t asked = boxes.size();
    challenge->Sweep(3, nullptr);
    EXPECT_EQ(boxes.size(), asked);
    ASSERT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{103301}));
    EXPECT_EQ(ctx.Requests()[0].params, (std::vector<int64_t>{kLevel, 3}));
    // The owner remembers which level is being mopped up once the request is sent.
    EXPECT_EQ(owner->CurrSweepItemID, kLevel);

    // One level below the required 10. Energy, cards and VIP level all suffice here, so the player
    // level alone causes the refusal, and the request count stays at one.
    world.host.level = 9;
    tips.clear();
    challenge->Sweep(1, nullptr);
    EXPECT_EQ(tips, (std::vector<std::string>{"Mopping up opens at player level 10"}));
    EXPECT_EQ(ctx.Requests().size(), 1u);
}

// The enemy's preview: both soul stones as listed, then the other goods by
// falling quality (equal ones as listed), then what is not goods; icons
// without amounts, and an item the registry lacks last among the rest.
TEST_F(LevelChallengeTest, ThePreviewShowsSoulStonesThenGoodsByFallingQualityThenTheRest)
{
    world.host.AddTable("PreviewGoods",
                        R"({"ModelList":[{"ItemID":1037000051,"Alias":"stone_a","GoodsType":"SOUL_STONE","Quality":"WHITE"},)"
                        R"({"ItemID":1037000052,"Alias":"blue_a","GoodsType":"PROP","Quality":"BLUE"},)"
                        R"({"ItemID":1037000053,"Alias":"purple","GoodsType":"PROP","Quality":"PURPLE"},)"
                        R"({"ItemID":1037000054,"Alias":"stone_b","GoodsType":"SOUL_STONE","Quality":"PURPLE"},)"
                        R"({"ItemID":1037000055,"Alias":"blue_b","GoodsType":"PROP","Quality":"BLUE"}]})");
    world.Load<vask::zuv::package::GoodsModel>("PreviewGoods");
    auto* list = Kelto::New<LevelChallenge::Awards>();
    // The enemy team's own row stands in for equipment: an item that is not goods.
    for (const char* alias : {"stone_a", "blue_a", "team1", "purple", "nowhere", "stone_b", "blue_b"})
        list->Add(Kelto::New<vask::zuv::basal::domain::Award>(Kelto::Str(alias), int32_t{4}));
    // Every award goes in with amount 4, so the zeros checked below show that the amounts were
    // dropped on the way.
    LevelChallenge::Awards* shown = LevelChallenge::CheckCampare(list);
    std::vector<std::string> order;
    for (int32_t i = 0; i < shown->get_Count(); ++i)
    {
        order.push_back(static_cast<System::String*>(shown->get_Item(i)->alias)->ToUTF8());
        EXPECT_EQ(shown->get_Item(i)->get_Num(), 0) << order.back();
    }
    // stone_b stays behind stone_a although its quality is higher, since stones are not sorted.
    // Among the other goods purple passes blue_a, while blue_a and blue_b are equal and keep their
    // order, so the sort must be stable.
    EXPECT_EQ(order, (std::vector<std::string>{"stone_a", "stone_b", "purple", "blue_a", "blue_b", "team1", "nowhere"}));
    EXPECT_EQ(list->get_Count(), 7) << "the level's own list is left as it is";
    // A null list gives an empty list and not null, so a caller can read the count without a
    // check.
    EXPECT_EQ(LevelChallenge::CheckCampare(nullptr)->get_Count(), 0);
}
