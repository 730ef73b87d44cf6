// The arena's state: the cool-down in started seconds, the award rows by
// rank with their Lua amounts, the replies refilling the owners and firing
// their events, the factories, the rank change of the alteration block and
// the module's domain phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/ColosseoDynamicLogDTO.h"
#include "vask/dto/ColosseoDynamicLogListDTO.h"
#include "vask/dto/ColosseoOpponentDTO.h"
#include "vask/dto/ColosseoOpponentListDTO.h"
#include "vask/dto/ColosseoPlayerDTO.h"
#include "vask/dto/ColosseoRankAlertDTO.h"
#include "vask/dto/LuckyGuyDTO.h"
#include "vask/dto/LuckyGuyRankDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/ranking/Ranking.h"

using namespace vask::zuv::colosseo;
using vask::zuv::ZuvClock;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// Server time base in milliseconds. The enter reply below sets its cool-down end to kStart + 5000,
// five seconds after it.
constexpr int64_t kStart = 1'700'000'000'000;

using List = System::Collections::Generic::List<dto::ColosseoOpponentDTO*>;

// The ids are spread apart so that a swapped field shows up: an opponent made with rank 10 and id
// 110 gets playerID 1100 and the name "p10". The remaining fields are the same for every opponent,
// so expectations on them don't depend on the rank.
dto::ColosseoOpponentDTO* Opponent(int32_t rank, int64_t id)
{
    auto* record = Kelto::New<dto::ColosseoOpponentDTO>();
    record->set_rank(rank);
    record->set_id(id);
    record->set_name(Kelto::Str("p" + std::to_string(rank)));
    record->set_playerID(id * 10);
    record->set_level(30);
    record->set_gender(1);
    record->set_head(7);
    record->set_unionName(Kelto::Str("guild"));
    record->set_power(123456);
    return record;
}

// Keeps the ranks in the order given, so a caller can pass them unsorted and check the arena's own
// ordering. An entry's id is its rank plus 100.
dto::ColosseoOpponentListDTO* Opponents(std::initializer_list<int32_t> ranks)
{
    auto* list = Kelto::New<dto::ColosseoOpponentListDTO>();
    list->set_opponentList(Kelto::New<List>());
    for (int32_t rank : ranks)
        list->get_opponentList()->Add(Opponent(rank, rank + 100));
    return list;
}

// The default result 100 is what the handlers take as success; the tests pass 101 for a failed
// reply. The body may be null, as in the clear-cool-down reply.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// A list of exactly one award. Tests that need a reply without awards pass nullptr in place of
// this list.
dto::AwardListDTO* Awards(int32_t itemID, int32_t num)
{
    auto* award = Kelto::New<dto::AwardDTO>();
    award->set_itemID(itemID);
    award->set_number(num);
    auto* list = Kelto::New<dto::AwardListDTO>();
    list->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    list->get_awardList()->Add(award);
    return list;
}

// A larger rank number is a worse place, so Log(200, 5, 9, false) is a lost fight that dropped the
// player four places. Equal ranks stand for a fight that moved nobody.
dto::ColosseoDynamicLogDTO* Log(int64_t time, int32_t oldRank, int32_t rank, bool win)
{
    auto* record = Kelto::New<dto::ColosseoDynamicLogDTO>();
    record->set_logTime(time);
    record->set_oldRank(oldRank);
    record->set_rank(rank);
    record->set_win(win);
    record->set_opponentName(Kelto::Str("rival"));
    return record;
}

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation. A file that can't be opened raises nothing here: the function returns an empty
// string, and the failure shows later in the caller's expectations.
std::string ContentFile(const std::string& name)
{
    std::ifstream in(LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Flattens the list to its ranks in list order, so one comparison checks both the members and the
// sorting.
std::vector<int32_t> Ranks(Colosseo::Players* players)
{
    std::vector<int32_t> ranks;
    for (int32_t i = 0; i < players->get_Count(); ++i)
        ranks.push_back(players->get_Item(i)->Rank);
    return ranks;
}

// Fixture that registers the arena, the rank info and the record owner with the host, and logs the
// events they cause. Plain events go into fired by a short name; rank changes are kept with their
// arguments and sender. OnColosseoNewRecord has no listener here, so a test that needs it adds and
// removes its own.
class ColosseoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        // The clock gets its value before the server start time is set. The enter test relies on
        // the resulting server time being earlier than kStart + 5000, or its cool-down would
        // already be over.
        TestClock::Now() = 10.0f;
        ZuvClock::set_ServerStartTime(kStart);
        auto* registry = host.Register(Kelto::New<ItemModelOwner>());
        // These rows tie the aliases used in the award tables to items. The id of "gem" is also
        // the one that the lucky ranking and rank change tests put into their awards.
        for (auto [id, alias] : {std::pair{1010000001, "gem"}, std::pair{1010000002, "coin"}})
        {
            auto* row = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
            row->ItemID = id;
            row->Alias = Kelto::Str(alias);
            registry->AddModel(row);
        }
        arena = host.Register(Kelto::New<Colosseo>());
        info = host.Register(Kelto::New<ColosseoRankInfo>());
        records = host.Register(Kelto::New<ColosseoRecordOwner>());
        Count(ColosseoEventsEx::GetOnColosseoChange(), "change");
        Count(ColosseoEventsEx::GetOnChallengeCDFinish(), "cd");
        Count(ColosseoEventsEx::GetOnColosseoRankPanelChange(), "rank panel");
        Count(ColosseoEventsEx::GetOnColosseoRecordChange(), "records");
        // The rank change event has its own handler type, RankE, so it can't go through Count.
        // Arguments and sender are held in handles because the tests read them after the callback
        // has returned.
        ColosseoEventsEx::GetOnColosseoRankChange()->Add(ColosseoEventsEx::RankE::Handler::FromLambda(
            [this](ColosseoEventsEx::RankE::Info* event) {
                changes.emplace_back(event->GetArgs<ColosseoRankChangeEvent>());
                changeSenders.emplace_back(event->Sender);
            }));
    }
    // The events are reached through static getters and outlive the fixture, while the handlers
    // capture this. Leaving them attached would let a later test call into a destroyed object.
    void TearDown() override
    {
        for (auto* event : {ColosseoEventsEx::GetOnColosseoChange(), ColosseoEventsEx::GetOnChallengeCDFinish(),
                            ColosseoEventsEx::GetOnColosseoRankPanelChange(), ColosseoEventsEx::GetOnColosseoRecordChange()})
            event->RemoveAll();
        ColosseoEventsEx::GetOnColosseoRankChange()->RemoveAll();
    }
    // The name is taken by value and copied into the lambda, so the handler does not depend on the
    // caller's string. Usable for events of type E.
    void Count(ColosseoEventsEx::E* event, std::string name)
    {
        event->Add(ColosseoEventsEx::E::Handler::FromLambda([this, name](ColosseoEventsEx::E::Info*) { fired.push_back(name); }));
    }
    // Joins the names in firing order and then clears the log, so an expectation sees just what
    // fired since the previous call. An empty string means that nothing fired.
    std::string Fired()
    {
        std::string all;
        for (const std::string& f : fired)
            all += f + ";";
        fired.clear();
        return all;
    }

    // Declared first, so it is constructed before the handler below is created with Kelto::New,
    // and destroyed after the other members.
    DomainTestHost host;
    Colosseo* arena = nullptr;
    ColosseoRankInfo* info = nullptr;
    ColosseoRecordOwner* records = nullptr;
    std::vector<std::string> fired;
    std::vector<Kelto::Handle<ColosseoRankChangeEvent>> changes;
    std::vector<Kelto::Handle<System::Object>> changeSenders;
    ColosseoSOHandler* handler = Kelto::New<ColosseoSOHandler>();
};
}  // namespace

TEST_F(ColosseoTest, TheCoolDownCountsAStartedSecondAndEndsAtTheEndTime)
{
    const int64_t now = ZuvClock::GetServerTime();
    // The expected value is the whole seconds left plus one while the end lies ahead: 999 ms gives
    // 0 + 1 = 1, 1000 ms gives 1 + 1 = 2 and 5000 ms gives 6. An end equal to now, in the past or
    // zero gives 0, never a negative number.
    const struct
    {
        int64_t end;
        int64_t seconds;
    } cases[] = {{now + 999, 1}, {now + 1, 1}, {now + 1000, 2}, {now + 5000, 6}, {now, 0}, {now - 3000, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        arena->CDEndTime = c.end;
        EXPECT_EQ(arena->GetCD(), c.seconds) << c.end - now;
        EXPECT_EQ(arena->IsCDing(), c.seconds > 0) << c.end - now;
    }
}

// SetUp registers no owner of formations, so both getters have to cope with its absence: the
// formation is null and the power falls back to 0.
TEST_F(ColosseoTest, WithoutTheFormationsTheArenaHasNoDefenceAndNoPower)
{
    EXPECT_EQ(arena->get_Formation(), nullptr);
    EXPECT_EQ(arena->get_Power(), 0);
}

TEST_F(ColosseoTest, AwardRowsAreFoundByTheirMinRankAndTheirAmountsComeFromTheRulesAtThePlayersLevel)
{
    // The second row leaves out AwardAliasList to cover a row without awards. The table has to be
    // in place before InitModel reads it.
    host.AddTable(L::kColosseoRankAwardTableName,
                  R"({"ModelList":[{"MinRank":1,"MaxRank":1,"Desc":"first","AwardAliasList":["gem","coin"]},)"
                  R"({"MinRank":2,"MaxRank":9,"Desc":"second"},{"MinRank":10,"MaxRank":49,"AwardAliasList":["gem"]},)"
                  R"({"MinRank":50,"MaxRank":100,"AwardAliasList":["gem"]}]})");
    auto* owner = Kelto::New<ColosseoRankAwardModelOwner>();
    EXPECT_EQ(owner->GetModelByRank(1), nullptr);  // no rows yet
    owner->InitModel();
    // The row found is the first whose MinRank is not below the rank; MaxRank plays no part. Rank
    // 5 passes MinRank 2 and lands on 10, and 11 lands on 50. Rank 80 is above every MinRank and
    // gets the last row, while 0 gets the first.
    const struct
    {
        int32_t rank;
        int32_t minRank;
    } cases[] = {{1, 1}, {0, 1}, {2, 2}, {5, 10}, {10, 10}, {11, 50}, {50, 50}, {80, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(owner->GetModelByRank(c.rank)->MinRank, c.minRank) << c.rank;

    // One rule call per alias, named by the row's MinRank and the alias's place.
    const std::string name = L::kColosseoAwardRulesClass;
    // Start of a rule's definition, completed below by MinRank, separator and alias index. The
    // first row's second alias thus calls ColosseoAward1_pos_1 with the player's level. The colon
    // makes the function a method, which gives the rules the self they count their calls on.
    const std::string fn = "function " + name + ":" + L::kColosseoAwardPrefix;
    vask::core::LuaClass::AddSrc(
        Kelto::Str(name), Kelto::Str(name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                                     "(cls) return setmetatable({}, {__index = cls}) end\n" + fn + "1" + L::kColosseoAwardSeparator +
                                     "0(level) self.calls = (self.calls or 0) + 1 return 10 * level end\n" + fn + "1" +
                                     L::kColosseoAwardSeparator +
                                     "1(level) self.calls = (self.calls or 0) + 1 return level + 1 end\n" +
                                     fn + "10" + L::kColosseoAwardSeparator + "0(level) error('broken') end\n" + fn + "50" +
                                     L::kColosseoAwardSeparator + "0(level) return 2 ^ 40 end\n"));
    // The empty sink swallows what the Lua table logs while the failing rules below run.
    vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    // The rules object is cached in a static. Clearing it makes the next use build one from the
    // source just added instead of reusing an earlier test's object.
    ColosseoRankAwardModel::lua = nullptr;
    host.level = 7;
    // At level 7 the first rule gives 10 * 7 = 70 and the second 7 + 1 = 8.
    auto* first = owner->GetModelByRank(1)->GetAwardPack()->GetAwardList();
    ASSERT_EQ(first->get_Count(), 2);
    EXPECT_EQ(first->get_Item(0)->get_Num(), 70);
    EXPECT_EQ(first->get_Item(1)->get_Num(), 8);
    // The counter lives on the cached rules object, so 2 shows that both aliases went through the
    // same object and that neither rule ran twice.
    EXPECT_EQ(ColosseoRankAwardModel::GetLua()->GetField<int32_t>(Kelto::Str("calls")), 2);
    EXPECT_EQ(owner->GetModelByRank(2)->GetAwardPack()->get_AwardNum(), 0);
    // A failing rule and one out of 32 bits give nothing.
    for (int32_t rank : {10, 80})
    {
        auto* list = owner->GetModelByRank(rank)->GetAwardPack()->GetAwardList();
        ASSERT_EQ(list->get_Count(), 1) << rank;
        EXPECT_EQ(list->get_Item(0)->get_Num(), 0) << rank;
    }
    // The cached object and the loaded classes are shared by the whole process, so they are
    // dropped before the next test.
    ColosseoRankAwardModel::lua = nullptr;
    vask::core::LuaClass::UnloadAll();
}

TEST_F(ColosseoTest, TheTestContentsAwardTableAndRulesGiveEveryRowsAwards)
{
    host.Register(Kelto::New<ItemModelOwner>());
    // The resource rows are loaded before the award rows are used, because the awards name their
    // items by alias.
    host.AddTable(L::kResourceTableName, ContentFile(std::string(L::kResourceTableName) + ".json"));
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::basal::domain::ResourceModelImpl>(Kelto::Str(L::kResourceTableName)),
              nullptr);
    host.AddTable(L::kColosseoRankAwardTableName, ContentFile(std::string(L::kColosseoRankAwardTableName) + ".json"));
    // Both are cleared before AddSrc, as the test above defines a rules class of the same name.
    ColosseoRankAwardModel::lua = nullptr;
    vask::core::LuaClass::UnloadAll();
    vask::core::LuaClass::AddSrc(Kelto::Str(L::kColosseoAwardRulesClass),
                                 Kelto::Str(ContentFile(std::string(L::kColosseoAwardRulesClass) + ".lua")));
    auto* owner = Kelto::New<ColosseoRankAwardModelOwner>();
    owner->InitModel();
    ASSERT_EQ(owner->modelList->get_Count(), 4);
    // Set before any award is built, since the rules compute their amounts from the level. The
    // 16000 expected below belongs to this level.
    host.level = 16;
    for (int32_t i = 0; i < owner->modelList->get_Count(); ++i)
    {
        auto* awards = owner->modelList->get_Item(i)->GetAwardPack()->GetAwardList();
        ASSERT_GT(awards->get_Count(), 0) << i;
        for (int32_t a = 0; a < awards->get_Count(); ++a)
            EXPECT_GT(awards->get_Item(a)->get_Num(), 0) << i << " " << a;
    }
    EXPECT_EQ(owner->GetModelByRank(1)->GetAwardPack()->GetAwardList()->get_Item(1)->get_Num(), 16000);
    ColosseoRankAwardModel::lua = nullptr;
    vask::core::LuaClass::UnloadAll();
}

TEST_F(ColosseoTest, EnterAndRefreshRepliesRefillTheOpponentsAndAFailedReplyChangesNothing)
{
    auto* enter = Kelto::New<dto::ColosseoPlayerDTO>();
    enter->set_rank(40);
    enter->set_highestRank(12);
    enter->set_CD(kStart + 5000);
    enter->set_opponentList(Opponents({30, 10, 20}));
    handler->EnterColosseoHandler(Reply(enter));
    // An enter reply with a list fires twice. The same reply without a list, further down, fires
    // once, so one of the two comes from refilling the opponents.
    EXPECT_EQ(Fired(), "change;change;");
    // The reply carried 30, 10, 20; GetPlayerList hands them out by ascending rank.
    EXPECT_EQ(Ranks(arena->GetPlayerList()), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(arena->MyRank, 40);
    EXPECT_EQ(arena->HighRank, 12);
    EXPECT_TRUE(arena->IsCDing());
    ColosseoPlayer* first = arena->GetPlayerList()->get_Item(0);
    // Opponents makes the id from the rank, 10 + 100 = 110, and Opponent the player id, 110 * 10 =
    // 1100. Checking both guards against mixing up the entry's id with the player's.
    EXPECT_EQ(first->ID, 110);
    EXPECT_EQ(first->PlayerID, 1100);
    EXPECT_EQ(first->get_Name()->ToUTF8(), "p10");
    EXPECT_EQ(first->get_Power(), 123456);
    EXPECT_EQ(first->get_Gender(), vask::zuv::basal::domain::Gender::MALE);

    // Failed replies change nothing and fire nothing.
    handler->EnterColosseoHandler(Reply(Kelto::New<dto::ColosseoPlayerDTO>(), 101));
    handler->RefreshColosseoHandler(Reply(Opponents({1}), 101));
    EXPECT_EQ(Fired(), "");
    // Reads the field itself, not GetPlayerList, to see that the three opponents of the successful
    // reply are still stored.
    EXPECT_EQ(arena->playerList->get_Count(), 3);

    // Without a list: the enter reply empties and fires once; the refresh
    // keeps rank and cool-down, empties and fires nothing.
    enter->set_opponentList(nullptr);
    handler->EnterColosseoHandler(Reply(enter));
    EXPECT_EQ(Fired(), "change;");
    // A refresh body is the bare opponent list, without rank or cool-down. It fires once, for the
    // refill.
    handler->RefreshColosseoHandler(Reply(Opponents({5, 4})));
    EXPECT_EQ(Fired(), "change;");
    EXPECT_EQ(Ranks(arena->GetPlayerList()), (std::vector<int32_t>{4, 5}));
    handler->RefreshColosseoHandler(Reply(nullptr));
    EXPECT_EQ(Fired(), "");
    EXPECT_EQ(arena->playerList->get_Count(), 0);
    EXPECT_EQ(arena->MyRank, 40);

    // The clear-cool-down reply ends the cool-down.
    handler->KillCDHandler(Reply(nullptr));
    EXPECT_EQ(Fired(), "cd;");
    EXPECT_EQ(arena->GetCD(), 0);

    // A reply of more opponents than the bound keeps the first ones.
    auto* many = Kelto::New<dto::ColosseoOpponentListDTO>();
    many->set_opponentList(Kelto::New<List>());
    for (int32_t i = 0; i < Colosseo::kMaxPlayers + 5; ++i)
        many->get_opponentList()->Add(Opponent(i, i));
    handler->RefreshColosseoHandler(Reply(many));
    EXPECT_EQ(arena->playerList->get_Count(), Colosseo::kMaxPlayers);
}

TEST_F(ColosseoTest, LuckyRankingsAndRecordsAreReplacedOnlyByTheListsARepliesCarries)
{
    // The award list is set for rank 1 and null for other ranks, which covers both a prize and a
    // missing one.
    auto lucky = [](std::initializer_list<int32_t> ranks) {
        auto* list = Kelto::New<System::Collections::Generic::List<dto::LuckyGuyDTO*>>();
        for (int32_t rank : ranks)
        {
            auto* guy = Kelto::New<dto::LuckyGuyDTO>();
            guy->set_rank(rank);
            guy->set_name(Kelto::Str("lucky"));
            guy->set_awardList(rank == 1 ? Awards(1010000001, 500) : nullptr);
            list->Add(guy);
        }
        return list;
    };
    auto* reply = Kelto::New<dto::LuckyGuyRankDTO>();
    reply->set_lastLuckyGuyList(lucky({1, 2}));
    reply->set_luckyGuyList(lucky({3}));
    handler->GetLuckyRankingHandler(Reply(reply));
    // The second reply carries the current list alone. The last list must keep its two entries,
    // while the current one goes from one entry to two.
    reply->set_lastLuckyGuyList(nullptr);
    reply->set_luckyGuyList(lucky({4, 5}));
    handler->GetLuckyRankingHandler(Reply(reply));
    EXPECT_EQ(Fired(), "rank panel;rank panel;");
    ASSERT_EQ(info->GetLastLuckyPlayerList()->get_Count(), 2);
    // The amount comes from the award with the "gem" id. The second guy has a null award list and
    // must read as 0.
    EXPECT_EQ(info->GetLastLuckyPlayerList()->get_Item(0)->get_DiamondAward(), 500);
    EXPECT_EQ(info->GetLastLuckyPlayerList()->get_Item(1)->get_DiamondAward(), 0);
    EXPECT_EQ(info->GetNowLuckyPlayerList()->get_Count(), 2);

    // Records: newest first; new when lost with the rank changed after the
    // last opening of their screen.
    auto* logs = Kelto::New<dto::ColosseoDynamicLogListDTO>();
    logs->set_dynamics(Kelto::New<System::Collections::Generic::List<dto::ColosseoDynamicLogDTO*>>());
    // Just one of the three logs can count as new: the fight at 100 was lost without a change of
    // rank, and the one at 300 was won. The one at 200 was lost from rank 5 to 9.
    logs->get_dynamics()->Add(Log(100, 5, 5, false));
    logs->get_dynamics()->Add(Log(300, 5, 8, true));
    logs->get_dynamics()->Add(Log(200, 5, 9, false));
    handler->GetRecordHandler(Reply(logs));
    EXPECT_EQ(Fired(), "records;");
    auto* sorted = records->GetRecordList();
    ASSERT_EQ(sorted->get_Count(), 3);
    EXPECT_EQ(sorted->get_Item(0)->Time, 300);
    EXPECT_EQ(sorted->get_Item(2)->Time, 100);
    // Sorted newest first, index 1 is the log of time 200; its rank change is 9 - 5 = 4.
    EXPECT_TRUE(sorted->get_Item(1)->get_IsDownRank());
    EXPECT_EQ(sorted->get_Item(1)->get_RankChangeNum(), 4);
    // The comparison is strict: with the last opening at 199 the log of 200 is new, at exactly 200
    // it is seen. The won fight at 300 is later still but doesn't make 200 or 1000 report
    // something new.
    const struct
    {
        int64_t lastOpen;
        bool isNew;
    } cases[] = {{0, true}, {199, true}, {200, false}, {1000, false}};
    for (const auto& c : cases)
    {
        records->LastOpenTime = c.lastOpen;
        EXPECT_EQ(records->HasNewRecord(), c.isNew) << c.lastOpen;
    }
    // A reply without records keeps them and still tells.
    handler->GetRecordHandler(Reply(Kelto::New<dto::ColosseoDynamicLogListDTO>()));
    EXPECT_EQ(Fired(), "records;");
    EXPECT_EQ(records->recordList->get_Count(), 3);
    records->ClearRecords();
    EXPECT_FALSE(records->HasNewRecord());
}

TEST_F(ColosseoTest, TheRemindersArenaPartAnnouncesANewerRecordAndTheRedDotShowsANewDownRank)
{
    int announced = 0;
    Kelto::Handle<ColosseoEventsEx::E::Handler> onNew(
        ColosseoEventsEx::E::Handler::FromLambda([&](ColosseoEventsEx::E::Info*) { ++announced; }));
    ColosseoEventsEx::GetOnColosseoNewRecord()->Add(onNew.Get());
    records->LastOpenTime = 500;
    // Just a time above LastOpenTime is announced: 501 against 500 is newer, an equal time is not,
    // and 0 is not either.
    for (auto [time, newer] : {std::pair{int64_t{501}, 1}, std::pair{int64_t{500}, 0}, std::pair{int64_t{0}, 0}})
    {
        auto* remind = Kelto::New<dto::RemindDTO>();
        remind->set_colosseoNewRecordTime(time);
        announced = 0;
        handler->CheckRemindHandler(Reply(remind));
        EXPECT_EQ(announced, newer) << time;
    }
    handler->CheckRemindHandler(Reply(Kelto::New<dto::RemindDTO>(), 101));
    EXPECT_EQ(announced, 0) << "a failed reminder";
    // TearDown doesn't clear this event, and the handler refers to the local counter, so it must
    // be removed before the function ends. The handle keeps the same handler at hand for that.
    ColosseoEventsEx::GetOnColosseoNewRecord()->Remove(onNew.Get());

    // The arena's red dot: a lost rank newer than the record list's last opening.
    using vask::zuv::contentTip::ContentTipType;
    using vask::zuv::contentTip::ZuvContentTipTypes;
    // Installs the check behind the arena's red dot. With no records yet it answers false.
    ColosseoSOHandler::InstallContentTip();
    EXPECT_FALSE(ZuvContentTipTypes::IsShowTip(ContentTipType::COLOSSEO));
    auto* logs = Kelto::New<dto::ColosseoDynamicLogListDTO>();
    logs->set_dynamics(Kelto::New<System::Collections::Generic::List<dto::ColosseoDynamicLogDTO*>>());
    logs->get_dynamics()->Add(Log(600, 5, 9, false));
    handler->GetRecordHandler(Reply(logs));
    // The log's 600 is later than the last opening at 500. Moving the opening to 600 turns the dot
    // off without another reply, so the check reads the record owner at each call.
    EXPECT_TRUE(ZuvContentTipTypes::IsShowTip(ContentTipType::COLOSSEO));
    records->LastOpenTime = 600;
    EXPECT_FALSE(ZuvContentTipTypes::IsShowTip(ContentTipType::COLOSSEO));
    // The map of checks is static, so it is dropped here to keep the arena's check out of later
    // tests.
    ZuvContentTipTypes::checkShowTipMap = nullptr;
}

TEST_F(ColosseoTest, ARankChangeOfTheBlockIsAnnouncedWithItsAwardAndARankedPlayerHasNoEntry)
{
    auto* alert = Kelto::New<dto::ColosseoRankAlertDTO>();
    alert->set_rank(3);
    alert->set_hightestRank(3);
    alert->set_oldHightestRank(9);
    alert->set_awardList(Awards(1010000001, 50));
    auto* message = Kelto::New<dto::BaseDTO>();
    message->set__colosseoRankAlter(alert);
    // Four calls follow, but two events are expected: a message without an alteration and a null
    // message are both ignored.
    ColosseoSOHandler::ApplyRankAlter(message);
    alert->set_awardList(nullptr);
    ColosseoSOHandler::ApplyRankAlter(message);
    message->set__colosseoRankAlter(nullptr);
    ColosseoSOHandler::ApplyRankAlter(message);
    ColosseoSOHandler::ApplyRankAlter(nullptr);
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(changes.size(), 2u);
    // The rank alteration itself is the sender, not the message carrying it.
    EXPECT_EQ(changeSenders[0].Get(), static_cast<System::Object*>(alert));
    EXPECT_TRUE(changes[0]->HighRank);
    EXPECT_EQ(changes[0]->OldHighestRank, 9);
    EXPECT_EQ(changes[0]->AwardPack->get_AwardNum(), 1);
    // The ranks are the same in both calls, yet HighRank turns false once the award list is gone,
    // so the flag follows the awards and not the rank numbers. The pack is still there and merely
    // empty, so listeners may read it without a null check.
    EXPECT_FALSE(changes[1]->HighRank);
    // The first event still holds its one award although the alert's list was set to null
    // afterwards.
    EXPECT_EQ(changes[1]->AwardPack->get_AwardNum(), 0);

    using vask::zuv::ranking::RankingFieldType;
    auto* item = Kelto::New<vask::zuv::ranking::RankingItem>();
    // The player id and power are boxed as 64-bit values and the rank as a 32-bit one.
    item->AddField(RankingFieldType::PlayerID, Kelto::Box(int64_t{77}));
    item->AddField(RankingFieldType::PlayerName, Kelto::Str("ranked"));
    item->AddField(RankingFieldType::Rank, Kelto::Box(int32_t{4}));
    item->AddField(RankingFieldType::PlayerPower, Kelto::Box(int64_t{9000}));
    ColosseoPlayer* ranked = ColosseoSOHandler::CreateColosseoPlayer(item);
    // The ranking fields hold no arena entry id, so ID stays 0 and the field's 77 goes into
    // PlayerID. The formation stays null as well.
    EXPECT_EQ(ranked->ID, 0);
    EXPECT_EQ(ranked->PlayerID, 77);
    EXPECT_EQ(ranked->Rank, 4);
    EXPECT_EQ(ranked->get_Power(), 9000);
    EXPECT_EQ(ranked->get_Name()->ToUTF8(), "ranked");
    EXPECT_EQ(ranked->Formation, nullptr);
}

TEST_F(ColosseoTest, TheDomainPhaseRegistersTheFourOwnersAndAMalformedTableFailsIt)
{
    std::vector<std::string> registered;
    // Stands in for the real registration: it notes the name of the type used as key and accepts
    // the object by returning true.
    auto* keep = vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object*) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        return true;
    });
    host.AddTable(L::kColosseoRankAwardTableName, R"({"ModelList":[{"MinRank":1}]})");
    ColosseoConfig::LoadDomains(keep);
    // Compares the whole vector, so the order of registration is checked along with the names.
    EXPECT_EQ(registered, (std::vector<std::string>{"ColosseoRankAwardModelOwner", "Colosseo", "ColosseoRankInfo",
                                                    "ColosseoRecordOwner"}));
    // The first table is cut off in the middle of the JSON; the second is well formed but has text
    // where MinRank needs a number. Both must raise, as RaisedClass gives an empty string when
    // nothing was raised.
    for (const char* table : {R"({"ModelList":[{"MinRank":)", R"({"ModelList":[{"MinRank":"one"}]})"})
    {
        host.AddTable(L::kColosseoRankAwardTableName, table);
        EXPECT_NE(Kelto::testing::RaisedClass([&] { ColosseoConfig::LoadDomains(keep); }), "") << table;
    }
    Kelto::testing::ExpectDeclaredLayouts();
}
