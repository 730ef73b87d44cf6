// The server's campaign messages into the campaign state over a small level
// table: chapters with their boxes and box awards, the game data's map
// place, the alteration block's three steps with the events they raise in
// order, and the reply handler's purchase and mop-up replies.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/CampaignBoxDTO.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/CampaignMopUpAwardDTO.h"
#include "vask/dto/CampaignMopUpDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignSOHandler.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"

using namespace vask::zuv::campaign;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::main::DTOHandler;
using vask::zuv::testing::DomainTestHost;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Chapter 1: boss levels 1 and 2 (boxes at 5, 10 and 15 stars, the normal
// box one energy award, the middle box two, the high box three), a normal
// level 3; chapter 2: one level above the player's level 30 and no
// thresholds; an elite chapter 1.
const char* const kSyncLevels = R"({"ModelList":[
 {"ID":1004000101,"Alias":"l11","Chapter":1,"Section":1,"CampaignType":"NORMAL","LevelsType":"BOSS",
  "BoxStarNumList":[5,10,15],"NormalBoxAwardList":["energy"],"NormalBoxAwardNumList":[1],
  "MiddleBoxAwardList":["energy"],"MiddleBoxAwardNumList":[2],"HighBoxAwardList":["energy","none"],
  "HighBoxAwardNumList":[3,4],"LimitLevel":1},
 {"ID":1004000102,"Alias":"l12","Chapter":1,"Section":2,"CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1},
 {"ID":1004000103,"Alias":"l13","Chapter":1,"Section":3,"CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1},
 {"ID":1004000201,"Alias":"l21","Chapter":2,"Section":1,"CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":40},
 {"ID":1004100101,"Alias":"e11","Chapter":1,"Section":1,"CampaignType":"ELITE","LevelsType":"BOSS","LimitLevel":1}]})";
// These ids repeat those in kSyncLevels, and the tests find rows by them, so change both together.
constexpr int32_t kL11 = 1004000101;
constexpr int32_t kL12 = 1004000102;
constexpr int32_t kL13 = 1004000103;
constexpr int32_t kL21 = 1004000201;
constexpr int32_t kE11 = 1004100101;
// No table row has this id: SetUp registers it as a resource model with the alias the box awards
// name.
constexpr int32_t kEnergy = 1010000003;

// Remaining times are fixed at 3 and no purchase cost is set, so conversions in these tests take
// the path without a cost.
dto::CampaignLevelsDTO* LevelMessage(int32_t id, int32_t state, int32_t star = 1, int32_t buyTimes = 0, int32_t limit = 0)
{
    auto* level = Kelto::New<dto::CampaignLevelsDTO>();
    level->set_levelsID(id);
    level->set_state(state);
    level->set_star(star);
    level->set_remainTimes(3);
    level->set_buyTimes(buyTimes);
    level->set_buyLimitTimes(limit);
    return level;
}

// A negative box count leaves the box list unset, while 0 sets an empty one; the two take
// different paths in SetCampaignChapter. Boxes get action ids 70, 71 and so on, and only the first
// is marked gained, so a mixed-up order shows in the checks.
dto::CampaignChapterDTO* ChapterMessage(int32_t number, std::initializer_list<dto::CampaignLevelsDTO*> levels, int boxes)
{
    auto* chapter = Kelto::New<dto::CampaignChapterDTO>();
    chapter->set_chapterNum(number);
    chapter->set_levelsList(Kelto::New<List<dto::CampaignLevelsDTO*>>());
    for (auto* level : levels)
        chapter->get_levelsList()->Add(level);
    if (boxes >= 0)
    {
        chapter->set_boxList(Kelto::New<List<dto::CampaignBoxDTO*>>());
        for (int i = 0; i < boxes; ++i)
        {
            auto* box = Kelto::New<dto::CampaignBoxDTO>();
            box->set_boxActionID(70 + i);
            box->set_gained(i == 0);
            chapter->get_boxList()->Add(box);
        }
    }
    return chapter;
}

// Award i carries the number i + 1, so Awards(3) holds energy awards of 1, 2 and 3. The list is
// set even for a count of 0, which differs from a message without a list.
dto::AwardListDTO* Awards(int count)
{
    auto* awards = Kelto::New<dto::AwardListDTO>();
    awards->set_awardList(Kelto::New<List<dto::AwardDTO*>>());
    for (int i = 0; i < count; ++i)
    {
        auto* award = Kelto::New<dto::AwardDTO>();
        award->set_itemID(kEnergy);
        award->set_number(i + 1);
        awards->get_awardList()->Add(award);
    }
    return awards;
}

// Runs the campaign code against a small registered domain and records the events in the order
// they arrive. The step table and the CampaignEvents instance are static, so SetUp takes them over
// and TearDown gives them back; a test that skipped either would affect those after it.
class CampaignSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vask::zuv::testing::RegisterEnvelopes();
        // Level 30 lies between the limits in the table, 1 and 40, so chapter 1 is within reach
        // and chapter 2 is not.
        host.level = 30;
        // The item registry is in place before the level rows are loaded. Energy is registered so
        // that its alias in the box awards resolves; "none" is not, which the box test relies on.
        auto* registry = host.Register(Kelto::New<ItemModelOwner>());
        auto* energy = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
        energy->ItemID = kEnergy;
        energy->Alias = Kelto::Str("energy");
        registry->AddModel(energy);
        host.AddTable("Levels", kSyncLevels);
        // An assertion, since without rows every level would be dropped and the later checks would
        // fail for the wrong reason.
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels")), nullptr);
        owner = host.Register(Kelto::New<CampaignOwner>());
        bonus = host.Register(Kelto::New<CampaignZuvAward>());
        mopUp = host.Register(Kelto::New<CampaignMopUpAwardInfo>());
        // Starting from an empty step table means HandleAlter runs only the campaign steps
        // installed here, whatever was installed before.
        savedSteps = DTOHandler::steps;
        DTOHandler::steps = nullptr;
        CampaignSync::InstallAlterSteps();
        // Handlers are added after the steps are installed but before any message is sent, so no
        // event of a test is missed.
        CampaignEvents* events = CampaignEvents::get_INS();
        // Both come without arguments.
        events->onChangedCampaignDomain->Add(CampaignEvents::Plain::Handler::FromLambda(
            [this](auto* info) { raised.push_back(info->Args == nullptr ? "changed" : "changed, with arguments"); }));
        events->onOpenCampaignZuvAwardPanel->Add(CampaignEvents::Plain::Handler::FromLambda([this](auto* info) {
            raised.push_back(info->Args == nullptr ? "award panel" : "award panel, with arguments");
        }));
        // This event carries the chapter number as its argument, and the recorded text includes it
        // so that tests can check both the order and the chapter.
        events->onOpenNewChapter->Add(CampaignEvents::E<OpenNewChapterArgs*>::Handler::FromLambda(
            [this](auto* info) { raised.push_back("new chapter " + std::to_string(info->Args->CurrChapter)); }));
    }
    void TearDown() override
    {
        // The events instance is dropped because its handlers captured this fixture, which is
        // destroyed after the test; the next SetUp must not add to an instance that still holds
        // them.
        DTOHandler::steps = savedSteps;
        CampaignEvents::INS = nullptr;
    }

    // The fill function is a plain pointer and cannot capture, so its data travels as void*. Each
    // caller's lambda must cast back to exactly the type it passed in, as the compiler cannot
    // check it. A fresh message per call carries one alteration, and the other two steps find null
    // and do nothing.
    void Alter(void (*fill)(dto::BaseDTO*, void*), void* data)
    {
        auto* message = Kelto::New<dto::BaseDTO>();
        fill(message, data);
        DTOHandler::HandleAlter(message);
    }
    void AlterChapter(dto::CampaignChapterDTO* chapter)
    {
        Alter([](dto::BaseDTO* m, void* c) { m->set__campaignChapterAlter(static_cast<dto::CampaignChapterDTO*>(c)); }, chapter);
    }
    // The list is built even for no levels, so the handler sees an empty list, not null.
    void AlterLevels(std::initializer_list<dto::CampaignLevelsDTO*> levels)
    {
        auto* list = Kelto::New<List<dto::CampaignLevelsDTO*>>();
        for (auto* level : levels)
            list->Add(level);
        Alter([](dto::BaseDTO* m, void* l) { m->set__campaignLevelsAlterList(static_cast<List<dto::CampaignLevelsDTO*>*>(l)); }, list);
    }
    void AlterAward(dto::AwardListDTO* awards)
    {
        Alter([](dto::BaseDTO* m, void* a) { m->set__campaignZuvAward(static_cast<dto::AwardListDTO*>(a)); }, awards);
    }
    static vask::zuv::basal::ZuvResponse* Reply(int32_t handler, int32_t result, System::Object* body)
    {
        return Kelto::Cast<vask::zuv::basal::ZuvResponse>(vask::zuv::testing::Response(1, handler, result, body));
    }

    DomainTestHost host;
    CampaignOwner* owner = nullptr;
    CampaignZuvAward* bonus = nullptr;
    CampaignMopUpAwardInfo* mopUp = nullptr;
    Kelto::Array<DTOHandler::Step*>* savedSteps = nullptr;
    // Events in arrival order. Tests clear it between actions so that each check covers one
    // action.
    std::vector<std::string> raised;
};
}  // namespace

// Sends four boxes against three thresholds and one level id without a row, then checks that both
// extras are gone and that index, stars, action id and awards still line up.
TEST_F(CampaignSyncTest, AChaptersBoxesFollowItsThresholdsWithTheirAwardsAndUnknownLevelsAreLeftOut)
{
    CampaignChapter* one = CampaignSync::SetCampaignChapter(
        ChapterMessage(1, {LevelMessage(kL11, 2, 4), LevelMessage(kL12, 2, 3), LevelMessage(1004009999, 2)}, 4));
    EXPECT_EQ(one->GetCampaignLevelInfoList()->get_Count(), 2) << "the level without a row is left out";
    CampaignChapter::Boxes* boxes = one->GetCampaignBoxInfoList();
    ASSERT_EQ(boxes->get_Count(), 3) << "a fourth box has no threshold";
    const int32_t stars[] = {5, 10, 15};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(boxes->get_Item(i)->Index, i);
        EXPECT_EQ(boxes->get_Item(i)->StarNum, stars[i]);
        EXPECT_EQ(boxes->get_Item(i)->BoxActionID, 70 + i);
        EXPECT_EQ(boxes->get_Item(i)->Gained, i == 0);
        // The high box names two awards, energy and "none". Only energy is registered, so that box
        // also ends with one award, numbered 3, which fits the i + 1 below.
        ASSERT_EQ(boxes->get_Item(i)->AwardList->get_Count(), 1) << "an alias the registry lacks is left out";
        EXPECT_EQ(boxes->get_Item(i)->AwardList->get_Item(0)->get_Num(), i + 1);
    }
    EXPECT_EQ(one->GetNormalBoxAward(), boxes->get_Item(0)->AwardList) << "built once and kept";
    // Marks 4 and 3 count as 5 stars here, not 7, so a mark is not itself a number of stars.
    EXPECT_EQ(one->GetCurStarNum(), 5);

    // Three boxes are sent, but the row of chapter 2 has no star list, so the box loop is bounded
    // by 0.
    CampaignChapter* two = CampaignSync::SetCampaignChapter(ChapterMessage(2, {LevelMessage(kL21, 3)}, 3));
    EXPECT_EQ(two->GetCampaignBoxInfoList()->get_Count(), 0) << "no thresholds, no boxes";
    // With -1 the message has no box list at all, and SetCampaignChapter returns before it looks
    // at thresholds.
    EXPECT_EQ(CampaignSync::SetCampaignChapter(ChapterMessage(1, {LevelMessage(kL11, 2)}, -1))->GetCampaignBoxInfoList()->get_Count(), 0);
}

// Covers loading two chapters, skipping an unknown type and stepping the map back from a chapter
// above the player's level.
TEST_F(CampaignSyncTest, TheGameDataStoresEveryChapterAndPlacesTheMapWithinThePlayersLevel)
{
    auto* list = Kelto::New<dto::CampaignListDTO>();
    list->set_campaignList(Kelto::New<List<dto::CampaignDTO*>>());
    auto* normal = Kelto::New<dto::CampaignDTO>();
    normal->set_campaignType(1);
    normal->set_campaignList(Kelto::New<List<dto::CampaignChapterDTO*>>());
    normal->get_campaignList()->Add(ChapterMessage(1, {LevelMessage(kL11, 2), LevelMessage(kL12, 2), LevelMessage(kL13, 3)}, 3));
    // The highest chapter holds only a level with limit 40, so placing the map has to fall back to
    // chapter 1.
    normal->get_campaignList()->Add(ChapterMessage(2, {LevelMessage(kL21, 1)}, 0));
    list->get_campaignList()->Add(normal);
    auto* unknown = Kelto::New<dto::CampaignDTO>();
    // Type 9 is neither normal nor elite. It has no chapter list either, and is skipped before
    // that would be read.
    unknown->set_campaignType(9);
    list->get_campaignList()->Add(unknown);
    CampaignSync::InitCampaign(list);

    EXPECT_EQ(owner->GetCampaignChapterList(CampaignType::NORMAL)->get_Count(), 2);
    EXPECT_EQ(owner->CampaignParam->CurrChapter, 1) << "chapter 2 starts above level 30";
    // The last of chapter 1's three levels in message order.
    EXPECT_EQ(owner->CampaignParam->get_CurrItemID(), kL13);
    // State 3 was sent for this level, and it is read back through the table model rather than the
    // level info.
    EXPECT_EQ(owner->GetCampaignLevelInfo(CampaignType::NORMAL, 1, kL13)->GetModel()->get_State(), LevelsState::NORMAL);
    // A null list returns at once: the stored chapters stay.
    CampaignSync::InitCampaign(nullptr);
    EXPECT_EQ(owner->GetCampaignChapterList(CampaignType::NORMAL)->get_Count(), 2);
}

// The parts build on one another: chapter 1 stored first is what the later level alteration
// updates, so their order matters.
TEST_F(CampaignSyncTest, TheAlterationStepsStoreTheirDataAndRaiseTheirEventsInOrder)
{
    AlterChapter(ChapterMessage(1, {LevelMessage(kL11, 3)}, 3));
    EXPECT_EQ(raised, (std::vector<std::string>{"new chapter 1", "changed"}));
    ASSERT_TRUE(owner->HasChapter(CampaignType::NORMAL, 1));
    EXPECT_EQ(owner->CampaignParam->get_CurrItemID(), kL11);

    raised.clear();
    // The map is still on the normal type, yet the chapter must be filed as elite, because its
    // first level's row says so.
    AlterChapter(ChapterMessage(1, {LevelMessage(kE11, 3)}, 0));
    EXPECT_TRUE(owner->HasChapter(CampaignType::ELITE, 1)) << "stored under its first level's type";

    raised.clear();
    // Three cases in one list: a level already stored, a new level for an open chapter, and a
    // level whose chapter 2 was never opened.
    AlterLevels({LevelMessage(kL11, 2, 4), LevelMessage(kL12, 3), LevelMessage(kL21, 3)});
    EXPECT_EQ(raised, (std::vector<std::string>{"changed"})) << "once for the list";
    EXPECT_TRUE(owner->GetCampaignLevelInfo(CampaignType::NORMAL, 1, kL11)->IsPass());
    EXPECT_TRUE(owner->HasCampaignLevel(CampaignType::NORMAL, 1, kL12));
    EXPECT_FALSE(owner->HasChapter(CampaignType::NORMAL, 2)) << "a level of a chapter not opened is ignored";
    // The second level was added behind the first, so it is now the last of the highest normal
    // chapter and the map moves to it.
    EXPECT_EQ(owner->CampaignParam->get_CurrItemID(), kL12);

    raised.clear();
    // One award is put in beforehand so that the clearing can be seen; a record that started empty
    // would pass without it.
    bonus->SetAward(Kelto::New<vask::zuv::basal::domain::Award>(kEnergy, 9));
    AlterAward(Kelto::New<dto::AwardListDTO>());
    EXPECT_EQ(bonus->GetAwardList()->get_Count(), 0);
    EXPECT_TRUE(raised.empty()) << "no list: emptied, no panel";
    AlterAward(Awards(2));
    EXPECT_EQ(bonus->GetAwardList()->get_Count(), 2);
    EXPECT_EQ(raised, (std::vector<std::string>{"award panel"}));
}

// Sends replies straight to CampaignSOHandler instead of through the alteration steps. In these
// replies result 100 counts as success and 1 as failure.
TEST_F(CampaignSyncTest, TheReplyHandlerAppliesSucceededPurchasesAndMopUpsOnly)
{
    // The level starts with 0 bought times and a limit of 2, so the 2 and 5 checked below can only
    // come from the successful reply.
    AlterChapter(ChapterMessage(1, {LevelMessage(kL11, 2, 4, 0, 2)}, 0));
    auto* handler = Kelto::New<CampaignSOHandler>();
    raised.clear();

    handler->UpdateCampaignLevel(Reply(vask::zuv::server::CampaignService::OPERATION_ID_BuyChallangeTimes, 1,
                                       LevelMessage(kL11, 2, 4, 2, 5)));
    EXPECT_TRUE(raised.empty()) << "a failed reply";
    handler->UpdateCampaignLevel(Reply(vask::zuv::server::CampaignService::OPERATION_ID_BuyChallangeTimes, 100,
                                       LevelMessage(kL11, 2, 4, 2, 5)));
    CampaignLevelInfo* level = owner->GetCampaignLevelInfo(CampaignType::NORMAL, 1, kL11);
    EXPECT_EQ(level->BuyTimes, 2);
    EXPECT_EQ(level->BuyLimitTimes, 5);
    EXPECT_EQ(raised, (std::vector<std::string>{"changed"}));

    // An old entry is added first: the count of 3 below, not 4, shows that a reply replaces the
    // earlier sweeps instead of adding to them.
    mopUp->CampaignMopUpAwardList->Add(Kelto::New<CampaignMopUpAward>());
    auto* result = Kelto::New<dto::CampaignMopUpDTO>();
    result->set_awardList(Kelto::New<List<dto::CampaignMopUpAwardDTO*>>());
    for (int i = 0; i < 3; ++i)
    {
        auto* sweep = Kelto::New<dto::CampaignMopUpAwardDTO>();
        // The middle sweep gets no award list, while the first gets one award and the third gets
        // three.
        if (i != 1)
            sweep->set_awardList(Awards(i + 1));
        result->get_awardList()->Add(sweep);
    }
    result->set_extendAwardList(Awards(1));
    handler->GetMopUpInfoHandler(Reply(vask::zuv::server::CampaignService::OPERATION_ID_MopUp, 100, result));
    ASSERT_EQ(mopUp->CampaignMopUpAwardList->get_Count(), 3);
    EXPECT_EQ(mopUp->CampaignMopUpAwardList->get_Item(0)->AwardList->GetAwardList()->get_Count(), 1);
    EXPECT_EQ(mopUp->CampaignMopUpAwardList->get_Item(1)->AwardList, nullptr) << "a sweep without awards still counts";
    EXPECT_EQ(mopUp->ExtendAwardList->GetAwardList()->get_Count(), 1);
    // The same reply is sent again without extra awards, after one was stored, so the check also
    // shows that the earlier extra award does not linger.
    result->set_extendAwardList(nullptr);
    handler->GetMopUpInfoHandler(Reply(vask::zuv::server::CampaignService::OPERATION_ID_MopUp, 100, result));
    ASSERT_NE(mopUp->ExtendAwardList, nullptr);
    EXPECT_EQ(mopUp->ExtendAwardList->GetAwardList()->get_Count(), 0) << "no extra awards: an empty list";
}
