// The guild war's replies: the enter reply's sides chosen by the player's
// guild, a camp reply refilling only its own side, the castle and repair
// replies; the donation rows and the war's tables, and the module's domain
// phase with each of its tables malformed in turn.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/FighterInfoDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/RepairCastleResultDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/UnionCastleDTO.h"
#include "vask/dto/UnionCastleInfoDTO.h"
#include "vask/dto/UnionCastleLevelsDTO.h"
#include "vask/dto/UnionWarCampDTO.h"
#include "vask/dto/UnionWarDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/UnionBuild.h"
#include "vask/zuv/union/UnionDomains.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/UnionWarSOHandler.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"

using namespace vask::zuv::union_;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;
// Adds the pointer itself, so ListOf<dto::FighterInfoDTO> is a list of FighterInfoDTO pointers.
template <class T>
using ListOf = System::Collections::Generic::List<T*>;

namespace
{
// SetUp gives the player the guild kOwn; kRival only has to differ from it to count as the
// opponent.
constexpr int64_t kOwn = 500;
constexpr int64_t kRival = 900;

// Builds a camp message whose castles can be told apart: index 3 gets the guard name "guard3" and
// 4 stars. The records keep the order given, so unsorted and negative indices reach the handler as
// they are.
dto::UnionWarCampDTO* Camp(int64_t unionID, const std::vector<int32_t>& indices)
{
    auto* camp = Kelto::New<dto::UnionWarCampDTO>();
    camp->set_unionID(unionID);
    camp->set_castleList(Kelto::New<ListOf<dto::UnionCastleInfoDTO>>());
    for (int32_t index : indices)
    {
        auto* castle = Kelto::New<dto::UnionCastleInfoDTO>();
        castle->set_index(index);
        castle->set_guardName(Kelto::Str("guard" + std::to_string(index)));
        castle->set_star(index + 1);
        camp->get_castleList()->Add(castle);
    }
    return camp;
}

// Builds a castle message with one guard, whose single formation holds one fighter. Levels keep
// the order given, and those with an even id are marked destroyed: of 12, 10 and 11, only 11 still
// stands.
dto::UnionCastleDTO* Castle(int64_t unionID, int32_t index, std::initializer_list<int64_t> levels)
{
    auto* fighter = Kelto::New<dto::FighterInfoDTO>();
    fighter->set_HP(321);
    auto* formation = Kelto::New<dto::FormationInfoDTO>();
    formation->set_power(4000);
    formation->set_indexList(Kelto::New<ListOf<dto::FighterInfoDTO>>());
    formation->get_indexList()->Add(fighter);
    auto* guard = Kelto::New<dto::TeamInfoDTO>();
    guard->set_playerID(77);
    guard->set_head(3);
    guard->set_level(40);
    guard->set_formations(Kelto::New<ListOf<dto::FormationInfoDTO>>());
    guard->get_formations()->Add(formation);
    auto* castle = Kelto::New<dto::UnionCastleDTO>();
    castle->set_unionID(unionID);
    castle->set_index(index);
    castle->set_star(2);
    castle->set_guard(guard);
    castle->set_levelsList(Kelto::New<ListOf<dto::UnionCastleLevelsDTO>>());
    for (int64_t id : levels)
    {
        auto* level = Kelto::New<dto::UnionCastleLevelsDTO>();
        level->set_id(id);
        level->set_destory(id % 2 == 0);
        level->set_destoryName(Kelto::Str("raider"));
        castle->get_levelsList()->Add(level);
    }
    return castle;
}

// Wraps a message as the handlers receive it. The default result counts as success, while the
// tests pass 200 to get a reply that get_Succeed turns down.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// Reads the indices in the order the side keeps them, so comparing the result checks both the
// content and the sorting.
std::vector<int32_t> Indices(UnionWarCamp* camp)
{
    std::vector<int32_t> indices;
    auto* castles = camp->GetCastleList();
    for (int32_t i = 0; i < castles->get_Count(); ++i)
        indices.push_back(castles->get_Item(i)->Index);
    return indices;
}

// Calls the reply handlers directly on a registered war and logs each war event as text, so a test
// can check which event fired, in what order and from which kind of sender.
class UnionWarRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* player = host.Register(Kelto::New<vask::zuv::player::Player>());
        // The player's guild must be known before a reply is handled, because the sides are chosen
        // by it.
        player->set_UnionID(kOwn);
        // Registered without models, so a level's GetModel has a place to look and finds nothing.
        host.Register(Kelto::New<ItemModelOwner>());
        war = host.Register(Kelto::New<UnionWar>());
        auto* events = UnionEvents::get_INS();
        events->onUnionWarChanged->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info* info) {
            // Any sender other than the handler is logged as the message; the sender's exact
            // identity is not checked here.
            fired.push_back(info->Sender == handler ? "war by the handler" : "war by the message");
        }));
        events->onUnionWarCastleChanged->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info* info) {
            fired.push_back(info->Sender == handler ? "castle by the handler" : "castle by the message");
        }));
    }
    // The listeners capture this fixture, while the events object is shared between tests. Left in
    // place, they would write to the log of a destroyed fixture on the next event.
    void TearDown() override
    {
        UnionEvents::get_INS()->onUnionWarChanged->RemoveAll();
        UnionEvents::get_INS()->onUnionWarCastleChanged->RemoveAll();
    }
    // The two guilds get different names and stars (4 for the attacker, 9 for the defender), so a
    // swap of the sides shows up. No camp is set; a test adds one if it needs it.
    dto::UnionWarDTO* Enter(int64_t attacker, int64_t defender)
    {
        auto* reply = Kelto::New<dto::UnionWarDTO>();
        reply->set_id(31);
        reply->set_endTime(123456);
        reply->set_attackUnionID(attacker);
        reply->set_attackUnionName(Kelto::Str("attackers"));
        reply->set_attackStar(4);
        reply->set_defUnionID(defender);
        reply->set_defendUnionName(Kelto::Str("defenders"));
        reply->set_defendStar(9);
        return reply;
    }

    // Members are built in this order, so the host exists by the time the handler's initializer
    // allocates.
    DomainTestHost host;
    UnionWar* war = nullptr;
    UnionWarSOHandler* handler = Kelto::New<UnionWarSOHandler>();
    std::vector<std::string> fired;
};
}  // namespace

TEST_F(UnionWarRepliesTest, TheSidesFollowThePlayersGuildAndACampReplyRefillsOnlyItsOwnSide)
{
    // The player's guild defends: the defender's name and stars are the own side's.
    auto* enter = Enter(kRival, kOwn);
    // The indices are given out of order, and the side is expected to list them as 0, 1.
    enter->set_warCamp(Camp(kOwn, {1, 0}));
    handler->EnterUnionWarHandler(Reply(enter));
    UnionWarCamp* own = war->GetCamp(UnionWarCampType::OWN_SIDE);
    UnionWarCamp* rival = war->GetCamp(UnionWarCampType::OPPONENT);
    EXPECT_EQ(war->ID, 31);
    EXPECT_EQ(war->EndTime, 123456);
    EXPECT_EQ(own->UnionName->ToUTF8(), "defenders");
    EXPECT_EQ(own->Star, 9);
    EXPECT_EQ(rival->UnionName->ToUTF8(), "attackers");
    EXPECT_EQ(rival->get_CampType(), UnionWarCampType::OPPONENT);
    EXPECT_EQ(Indices(own), (std::vector<int32_t>{0, 1}));
    // Two sides and a castle list changed, yet a single event is expected, fired by the handler
    // once all is written.
    EXPECT_EQ(fired, (std::vector<std::string>{"war by the handler"}));

    // The opponent's camp: only its side is emptied and refilled; its new
    // castles have an empty formation, no levels and no guard yet. A castle
    // of a negative index is left out.
    fired.clear();
    // Four records give three castles: -1 is skipped and the rest are still read, ending as 0, 1,
    // 3.
    handler->GetUnionWarCampInfoHandler(Reply(Camp(kRival, {3, 0, -1, 1})));
    EXPECT_EQ(Indices(own), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Indices(rival), (std::vector<int32_t>{0, 1, 3}));
    UnionWarCastleInfo* first = war->GetCastle(kRival, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CampType, UnionWarCampType::OPPONENT);
    EXPECT_EQ(first->UnionID, kRival);
    EXPECT_EQ(first->GuardName->ToUTF8(), "guard0");
    EXPECT_EQ(first->GetLevelList()->get_Count(), 0);
    EXPECT_EQ(first->Formation->GetFighterList()->get_Count(), 0);
    // Camp records here set no player, so the id keeps its default until a castle message brings a
    // guard.
    EXPECT_EQ(first->PlayerID, 0);
    EXPECT_EQ(fired, (std::vector<std::string>{"war by the handler"}));

    // A lookup by index finds the castle only where the sorted list holds it.
    struct Case
    {
        int32_t index;
        bool found;
    };
    // The list is 0, 1, 3. Position 2 holds index 3, so a lookup of 2 finds no match, and a lookup
    // of 3 is already past the last position. A castle behind a gap is therefore not found, and -1
    // and 7 lie outside the list.
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{-1, false}, Case{7, false}})
        EXPECT_EQ(war->GetCastle(UnionWarCampType::OPPONENT, c.index) != nullptr, c.found) << c.index;

    // A failed reply changes nothing.
    fired.clear();
    // The refused reply carries an empty camp. Had it been applied, the side would have lost its
    // castles, so the unchanged list shows that the result is checked first.
    handler->GetUnionWarCampInfoHandler(Reply(Camp(kRival, {}), 200));
    EXPECT_EQ(Indices(rival), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_TRUE(fired.empty());

    // A side keeps at most its bound of castles, the first ones of the reply.
    std::vector<int32_t> many(UnionWarCamp::kMaxCastles + 5);
    // Indices equal positions here, with no gap, so the lookups below can test both edges of the
    // bound: kMaxCastles - 1 is the last castle kept and kMaxCastles the first one dropped.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int32_t>(i);
    handler->GetUnionWarCampInfoHandler(Reply(Camp(kRival, many)));
    EXPECT_EQ(rival->GetCastleList()->get_Count(), UnionWarCamp::kMaxCastles);
    EXPECT_NE(war->GetCastle(UnionWarCampType::OPPONENT, UnionWarCamp::kMaxCastles - 1), nullptr);
    EXPECT_EQ(war->GetCastle(UnionWarCampType::OPPONENT, UnionWarCamp::kMaxCastles), nullptr);

    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(UnionWarRepliesTest, TheCastleAndRepairRepliesReplaceOneCastleAndAFailedOneChangesNothing)
{
    // The camp reply has to come first, since a castle reply creates no castle. The pointer taken
    // next stays good through the later replies, which alter the held castle in place.
    handler->GetUnionWarCampInfoHandler(Reply(Camp(kRival, {0, 1})));
    UnionWarCastleInfo* castle = war->GetCastle(kRival, 1);
    fired.clear();

    // Ids 12, 10, 11 go in and 10 is expected in front, so the order comes from the ids and not
    // from the message.
    handler->GetUnionWarCastleHandler(Reply(Castle(kRival, 1, {12, 10, 11})));
    auto* levels = castle->GetLevelList();
    ASSERT_EQ(levels->get_Count(), 3);
    EXPECT_EQ(levels->get_Item(0)->ID, 10);
    EXPECT_EQ(levels->get_Item(0)->GetModel(), nullptr);
    EXPECT_EQ(castle->PlayerLevel, 40);
    // The power is that of the guard's first formation, the 4000 set by Castle.
    EXPECT_EQ(castle->get_Power(), 4000);
    EXPECT_FALSE(castle->get_IsMyself());
    EXPECT_EQ(fired, (std::vector<std::string>{"castle by the message"}));

    // The repair's castle, then the repair itself tells the screens.
    fired.clear();
    auto* repaired = Kelto::New<dto::RepairCastleResultDTO>();
    // No award is set, so the reward display is skipped and only the castle part runs. One level
    // replaces the three from before.
    repaired->set_castle(Castle(kRival, 1, {20}));
    handler->RepairCastleHandler(Reply(repaired));
    EXPECT_EQ(castle->GetLevelList()->get_Count(), 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"castle by the message", "castle by the handler"}));

    fired.clear();
    // The refused castle has no levels and the repeated repair would fire two events. A count
    // still at 1 and an empty log show that neither was applied.
    handler->GetUnionWarCastleHandler(Reply(Castle(kRival, 1, {}), 200));
    handler->RepairCastleHandler(Reply(repaired, 200));
    EXPECT_EQ(castle->GetLevelList()->get_Count(), 1);
    EXPECT_TRUE(fired.empty());
}

TEST_F(UnionWarRepliesTest, TheDomainPhaseReadsTheFourTablesAndFailsNamingTheOneItCannotRead)
{
    // One valid text for each table, kept by table name so that a single one can be swapped for a
    // broken text. The build rows give their type once by number and twice by name, and list
    // costs, an empty list or none.
    const std::vector<std::pair<const char*, std::string>> good = {
        {L::kUnionLevelTableName, R"({"ModelList":[{"ItemID":1066000001,"Alias":"guild1","DimissTime":86400000}]})"},
        {L::kUnionBuildTableName,
         R"({"ModelList":[{"ItemID":1,"BuildType":"PRIMARY","CostAlias":["coin"],"CostNum":[20000]},)"
         R"({"ItemID":2,"BuildType":"2","CostAlias":[]},{"ItemID":3,"BuildType":"HIGH"}]})"},
        {L::kUnionWarCastleLevelTableName,
         R"({"ModelList":[{"ItemID":1093000001,"Alias":"wall","Name":"Wall","Color":"RED"}]})"},
        {L::kUnionWarCastleTableName,
         R"({"ModelList":[{"Index":0,"Color":"GOLD","PositionX":10},{"Index":1,"Color":"NOPE"}]})"}};
    // Loads the four tables into a new ItemModelOwner, so rows of an earlier call cannot help a
    // later one. Returns the domains handed over and the message raised, if there was one.
    auto load = [&](const std::string& broken) {
        auto* registry = host.Register(Kelto::New<ItemModelOwner>());
        auto* coin = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
        coin->ItemID = 1010000002;
        coin->Alias = Kelto::Str("coin");
        // The first build row names its cost by the alias "coin", so this model is added before
        // the tables are read.
        registry->AddModel(coin);
        for (const auto& [table, text] : good)
            host.AddTable(table, table == broken ? std::string(R"({"ModelList":[{"ItemID":)") : text);
        Kelto::TracedVector<System::Object*> domains;
        // Stands in for the real registration: it accepts each domain and only collects it, so
        // nothing is registered with the host here.
        auto* keep = vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* domain) {
            domains.push_back(domain);
            return true;
        });
        const std::string raised = Kelto::testing::Raised([&] { UnionDomains::Load(keep); }).second;
        return std::pair{domains, raised};
    };
    auto [domains, raised] = load("");
    ASSERT_EQ(raised, "");
    // Four tables give three domains. The casts below rely on their order: the first is the
    // UnionOwner, the third the owner of the war's tables.
    ASSERT_EQ(domains.size(), 3u);
    auto* owner = Kelto::Cast<UnionOwner>(domains[0]);
    auto* tables = Kelto::Cast<UnionWarModelOwner>(domains[2]);
    EXPECT_EQ(UnionOwner::GetModelDismissTime(), 86400000);
    auto* builds = owner->GetUnionBuildModelList();
    ASSERT_EQ(builds->get_Count(), 3);
    EXPECT_EQ(builds->get_Item(0)->GetBuildActionID(), 1014007000);
    // The row with the type "2" gets the action id between those of PRIMARY and HIGH, so a number
    // in the text is read as well as a name.
    EXPECT_EQ(builds->get_Item(1)->GetBuildActionID(), 1014007001);
    EXPECT_EQ(builds->get_Item(2)->GetBuildActionID(), 1014007002);
    auto* cost = builds->get_Item(0)->GetFirstCostDemanResult();
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->GetExpectValue(), 20000);
    // A second call must return the same object, not an equal one.
    EXPECT_EQ(builds->get_Item(0)->GetFirstCostDemanResult(), cost);
    // The row has an empty alias list, which gives no cost instead of an error.
    EXPECT_EQ(builds->get_Item(1)->GetFirstCostDemanResult(), nullptr);
    EXPECT_NE(Kelto::testing::RaisedClass([&] { builds->get_Item(0)->get_ItemType(); }), "");
    ASSERT_EQ(tables->get_CastleCount(), 2);
    EXPECT_EQ(tables->GetCastleModel(0)->get_ZuvColor(), vask::zuv::basal::domain::ZuvColor::GOLD);
    // The second castle row holds the unknown colour "NOPE", which falls back to WHITE without
    // failing the load.
    EXPECT_EQ(tables->GetCastleModel(1)->get_ZuvColor(), vask::zuv::basal::domain::ZuvColor::WHITE);
    auto* level = Kelto::New<UnionWarCastleLevelInfo>();
    level->ID = 1093000001;
    ASSERT_NE(level->GetModel(), nullptr);
    EXPECT_EQ(level->GetModel()->GetNameColor(), vask::zuv::basal::domain::ZuvColor::RED);
    // The levels and castles carry their rows' names and colours.
    EXPECT_EQ(level->get_NameColor(), vask::zuv::basal::domain::ZuvColor::RED);
    EXPECT_EQ(level->get_Name()->ToUTF8(), "Wall");
    // An id with no row gives WHITE and an empty name, so a level with an unknown id can still be
    // shown.
    level->ID = 1093000099;
    EXPECT_EQ(level->get_NameColor(), vask::zuv::basal::domain::ZuvColor::WHITE);
    EXPECT_EQ(level->get_Name()->ToUTF8(), "");
    // The load only handed this owner to the collector. The castle colours below are looked up
    // through the registered domains, so it is registered by hand.
    host.Register(tables);
    auto* castle = Kelto::New<UnionWarCastleInfo>();
    // A new castle has index 0 and so takes the GOLD of the first row. Index 7 lies outside the
    // two rows and falls back to WHITE.
    EXPECT_EQ(castle->get_NameColor(), vask::zuv::basal::domain::ZuvColor::GOLD);
    castle->Index = 7;
    EXPECT_EQ(castle->get_NameColor(), vask::zuv::basal::domain::ZuvColor::WHITE);

    // Breaks each table in turn. The message must contain that table's name, so a failed load
    // points at the text to look into.
    for (const auto& [table, text] : good)
    {
        auto [ignored, failure] = load(table);
        EXPECT_NE(failure.find(table), std::string::npos) << table << ": " << failure;
    }
}

TEST_F(UnionWarRepliesTest, TheAlterationBlocksTwoEntryPointsAreTheHandlersStatics)
{
    std::vector<std::string> found;
    // Looks the methods up by name in the class's metadata, as the compiler would not notice a
    // name that changed there. Renaming either one or making it non-static fails this test.
    for (const Kelto::ScriptMethod* method : Kelto::ClassOf<UnionWarSOHandler>()->methods)
        if (method->isStatic && (std::string(method->name.c_str()) == "UnionCastleDTOHandler" ||
                                 std::string(method->name.c_str()) == "UpdateUnionWarInfo"))
            found.push_back(method->name.c_str());
    // Sorted so that the order of declaration in the class does not matter.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"UnionCastleDTOHandler", "UpdateUnionWarInfo"}));
}
