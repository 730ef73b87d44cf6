// What a reply's alteration block and the game data cost the frame they
// land in. Two figures:
//
// - HandleAlter of a body carrying all 22 members at a typical size (10
//   resources, 20 goods and 10 missions, each held, two of most other kinds,
//   a challenge level and a castle the owners hold), every owner registered.
//   The anchor is decoding the same body from its bytes (the generated codec,
//   its fastest form), which every reply pays before its block is applied;
//   the decoded body is kept through DoNotOptimize, so nothing is skipped.
//   Two bodies whose amounts and states differ take turns on both sides, so
//   every apply changes what the owners hold and raises their events. The
//   fighters' entries name fighters the roster does not hold (the fighters'
//   own updates are not what is measured here). Target: at most 1x the anchor.
// - Each game-data section the processor applies in a frame of its own, at
//   the login's size: 300 fighters, 2,000 goods, 500 missions, and both
//   campaign types of 20 chapters of 10 levels (the game has two campaign
//   types), each into owners made afresh outside the timing (the login's
//   case: nothing held yet). The anchor is the frame's own budget, 16 ms
//   of 60 frames a second, a fixed figure; the target is each section within
//   it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/ColosseoRankAlertDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/ExpeditionChallangeLevelsDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FighterListDTO.h"
#include "vask/dto/FighterReceiveDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/GoodsDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/dto/MissionAlterDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/NewMailDTO.h"
#include "vask/dto/ResourcesAlterDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/TotemSecretDTO.h"
#include "vask/dto/TrialDTO.h"
#include "vask/dto/UnionCastleDTO.h"
#include "vask/dto/UnionCastleLevelsDTO.h"
#include "vask/dto/UnionWarInfoDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSync.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/union/UnionWar.h"

// One leaked World feeds every benchmark here: its constructor loads generated item tables,
// installs the alteration steps, and builds two reply bodies together with their serialized bytes.
// BM_HandleAlter first registers owners through HoldForBlock, applies one body untimed and checks
// it with Applied, then alternates the two bodies, calling Settle between batches to run off the
// work they queue. The decode benchmark reads the bytes of those same bodies. BM_GameDataSection
// shares the tables but registers a new owner in each iteration, so what one section run stores is
// not found by the next. The tables must be loaded before owners are filled, since messages refer
// to items by ID.
void RegisterAllStrippedInternalCalls();  // Runtime/Export

using namespace vask::zuv;
using basal::domain::DomainUtil;
using vask::core::ProtoEx;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// The item constants up to kLevelID are bases, not items: rows and messages both add a one-based
// index, so the first goods item is 1037000001. Tables and messages agree only because they share
// these bases, so an ID scheme must be changed here and not in one of its users.
constexpr int32_t kGoodsID = 1037000000;
constexpr int32_t kMissionID = 1031000000;
constexpr int32_t kResourceID = 1010000000;
constexpr int32_t kLevelID = 1004000000;
constexpr int32_t kGeneral = 1013000001;
// The block's counts must not exceed the table sizes, since each entry names a row by the same
// index: 20 altered goods fall within the 2,000 goods rows and 10 missions within the 500.
// kResources sizes the table and the block at once.
constexpr int32_t kResources = 10;
constexpr int32_t kAlterGoods = 20;
constexpr int32_t kAlterMissions = 10;
constexpr int32_t kGameFighters = 300;
constexpr int32_t kGameGoods = 2000;
constexpr int32_t kGameMissions = 500;
// These two sizes shape both the level table and the game data, giving 2 types x 20 chapters x 10
// levels = 400 levels on each side. LevelID leaves two decimal digits for each, so either one must
// stay below 100.
constexpr int32_t kChapters = 20;
constexpr int32_t kChapterLevels = 10;
// The guild and team IDs link the owners prepared in HoldForBlock to the messages made in Block.
// Were the two sides to use different values, the block would no longer name what is held.
constexpr int64_t kGuild = 40;
constexpr int64_t kTeam = 900;
constexpr int32_t kTotem = 1059000001;

template <class T>
List<T*>* NewList()
{
    return Kelto::New<List<T*>>();
}

// Packs type, chapter and level into separate decimal fields, so type 1, chapter 2, level 3 gives
// 1004010203. The IDs stay distinct only while chapter and level are below 100. Table rows,
// messages and the check in Applied all go through this function, which keeps them in agreement.
int32_t LevelID(int32_t type, int32_t chapter, int32_t level)
{
    return kLevelID + type * 10000 + chapter * 100 + level;
}

// Wraps n generated rows in the JSON object the table loader is given. The row function receives 1
// to n, never 0, which matches the one-based item IDs in the messages; n = 0 would give an empty
// ModelList.
std::string Rows(int32_t n, std::string (*row)(int32_t))
{
    std::string text = "{\"ModelList\":[";
    for (int32_t i = 1; i <= n; ++i)
        text += (i > 1 ? "," : "") + row(i);
    return text + "]}";
}

// The weight cycles through 0 to 96, so the 2,000 goods do not all share one value: item 97 has
// weight 0 and item 98 has weight 1. The alias carries the index, which keeps it unique within the
// table.
std::string GoodsRow(int32_t i)
{
    return R"({"ItemID":)" + std::to_string(kGoodsID + i) + R"(,"Alias":"g)" + std::to_string(i) +
           R"(","Name":"G","GoodsType":"PROP","WeightedValue":)" + std::to_string(i % 97) + R"(,"OverlapNumber":99})";
}

// Priority cycles through 0 to 6, so neighbouring missions differ while many missions in the table
// share a priority.
std::string MissionRow(int32_t i)
{
    return R"({"ItemID":)" + std::to_string(kMissionID + i) + R"(,"Alias":"m)" + std::to_string(i) +
           R"(","Name":"M","MissionType":"DAILY","Priority":)" + std::to_string(i % 7) + "}";
}

std::string ResourceRow(int32_t i)
{
    return R"({"ItemID":)" + std::to_string(kResourceID + i) + R"(,"Alias":"r)" + std::to_string(i) +
           R"(","Name":"R","Quality":"WHITE"})";
}

// Writes its rows itself instead of using Rows, because a level is named by three numbers and not
// by one index. The order is type, then chapter, then level, which makes the IDs ascend from
// 1004010101 to 1004022010.
std::string LevelRows()
{
    std::string text = "{\"ModelList\":[";
    // A flag and not an index test decides the comma, since no single loop variable marks the
    // first row: chapter 1, level 1 comes up once for each type.
    bool first = true;
    for (int32_t type : {1, 2})
        for (int32_t c = 1; c <= kChapters; ++c)
            for (int32_t l = 1; l <= kChapterLevels; ++l)
            {
                // The separator is made a std::string first so that + joins strings; two bare
                // literals could not be added. The last level of each chapter, level 10, is the
                // BOSS row, and the other nine are NORMAL.
                text += std::string(first ? "" : ",") + R"({"ID":)" + std::to_string(LevelID(type, c, l)) +
                        R"(,"Alias":"l)" + std::to_string(LevelID(type, c, l)) + R"(","Chapter":)" + std::to_string(c) +
                        R"(,"Section":)" + std::to_string(l) + R"(,"CampaignType":")" + (type == 1 ? "NORMAL" : "ELITE") +
                        R"(","LevelsType":")" + (l == kChapterLevels ? "BOSS" : "NORMAL") +
                        R"(","LimitLevel":1,"TotalTimes":3})";
                first = false;
            }
    return text + "]}";
}

// Only the ID and state vary between calls; the single star and the three remaining times are
// fixed. Bodies built for different turns therefore differ in a level's state alone.
dto::CampaignLevelsDTO* LevelMessage(int32_t id, int32_t state)
{
    auto* level = Kelto::New<dto::CampaignLevelsDTO>();
    level->set_levelsID(id);
    level->set_state(state);
    level->set_star(1);
    level->set_remainTimes(3);
    return level;
}

// Makes a full chapter, all ten levels in the one given state. The same builder serves the
// chapters held beforehand, the block's chapter update and the login data, so their level IDs
// match the table by construction.
dto::CampaignChapterDTO* ChapterMessage(int32_t type, int32_t chapter, int32_t state)
{
    auto* message = Kelto::New<dto::CampaignChapterDTO>();
    message->set_chapterNum(chapter);
    message->set_levelsList(NewList<dto::CampaignLevelsDTO>());
    for (int32_t l = 1; l <= kChapterLevels; ++l)
        message->get_levelsList()->Add(LevelMessage(LevelID(type, chapter, l), state));
    return message;
}

// Pays the same amount of resources 1 and 2, both of which have rows in the Resources table. Each
// call returns a new list, so the campaign award and the rank award share no objects.
dto::AwardListDTO* Awards(int32_t amount)
{
    auto* list = Kelto::New<dto::AwardListDTO>();
    list->set_awardList(NewList<dto::AwardDTO>());
    for (int32_t r = 1; r <= 2; ++r)
    {
        auto* award = Kelto::New<dto::AwardDTO>();
        award->set_itemID(kResourceID + r);
        award->set_number(amount);
        list->get_awardList()->Add(award);
    }
    return list;
}

// Gives the team exactly one formation, whose power is the value that tells the two turns apart.
// Applied reads that power back to see that the update for kTeam arrived.
dto::TeamInfoDTO* Team(int64_t id, int32_t power)
{
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    team->set_id(id);
    team->set_name(Kelto::Str("Guard"));
    team->set_playerID(77);
    team->set_formations(NewList<dto::FormationInfoDTO>());
    auto* formation = Kelto::New<dto::FormationInfoDTO>();
    formation->set_power(power);
    team->get_formations()->Add(formation);
    return team;
}

// One reply's block with all 22 members; `turn` 0 or 1 gives the other amounts.
dto::BaseDTO* Block(int32_t turn)
{
    // A new body is built per call, and the amounts are chosen so that alternating the bodies is
    // consistent: resource 1 goes from 101 to 102 with a change of +1, then back to 101 with -1.
    // Adding a member that does not depend on the turn would let repeated applies find nothing new
    // in it.
    auto* body = Kelto::New<dto::BaseDTO>();
    body->set__resourcesAlterList(NewList<dto::ResourcesAlterDTO>());
    for (int32_t r = 1; r <= kResources; ++r)
    {
        auto* alter = Kelto::New<dto::ResourcesAlterDTO>();
        alter->set_resType(kResourceID + r);
        alter->set_current(100 + r + turn);
        alter->set_alter(turn == 0 ? -1 : 1);
        body->get__resourcesAlterList()->Add(alter);
    }
    body->set__missionAlterList(NewList<dto::MissionAlterDTO>());
    for (int32_t m = 1; m <= kAlterMissions; ++m)
    {
        auto* alter = Kelto::New<dto::MissionAlterDTO>();
        alter->set_itemID(kMissionID + m);
        alter->set_missionState(turn == 0 ? 2 : 1);
        body->get__missionAlterList()->Add(alter);
    }
    body->set__goodsAlterList(NewList<dto::GoodsAlterDTO>());
    for (int32_t g = 1; g <= kAlterGoods; ++g)
    {
        // Goods 1 becomes 11 on turn 0 and 12 on turn 1, against the 10 that HoldForBlock stores.
        // Applied looks for the 11, so changing this formula means changing that check too.
        auto* alter = Kelto::New<dto::GoodsAlterDTO>();
        alter->set_itemID(kGoodsID + g);
        alter->set_current(10 + g + turn);
        alter->set_alter(turn == 0 ? -1 : 1);
        body->get__goodsAlterList()->Add(alter);
    }
    body->set__fighterReceiveList(NewList<dto::FighterReceiveDTO>());
    auto* received = Kelto::New<dto::FighterReceiveDTO>();
    received->set_itemID(kGeneral);
    received->set_star(1);
    // An action whose screen shows its own fighters: no view opens.
    received->set_action(static_cast<int32_t>(basal::domain::ZuvAction::TREASURE_BOX_GOLD_OPEN_NORMAL));
    body->get__fighterReceiveList()->Add(received);
    body->set__campaignLevelsAlterList(NewList<dto::CampaignLevelsDTO>());
    // The two updated levels lie in chapter 1, while the chapter update below replaces chapter 2,
    // so the two campaign members do not overwrite each other's levels within a block.
    for (int32_t l = 1; l <= 2; ++l)
        body->get__campaignLevelsAlterList()->Add(LevelMessage(LevelID(1, 1, l), turn == 0 ? 2 : 3));
    body->set__campaignChapterAlter(ChapterMessage(1, 2, turn == 0 ? 3 : 1));
    body->set__campaignZuvAward(Awards(5 + turn));
    body->set__shopStateAlterList(NewList<dto::ShopStateDTO>());
    for (int32_t type : {1, 4})
    {
        auto* state = Kelto::New<dto::ShopStateDTO>();
        state->set_shopType(type);
        state->set_everOpen(turn == 1);
        body->get__shopStateAlterList()->Add(state);
    }
    body->set__expeditionChallangeLevels(NewList<dto::ExpeditionChallangeLevelsDTO>());
    // Teams 900 and 901 become nodes 1 and 2. Only team 900 is held beforehand, so this member
    // covers both a known and a new level on the first apply.
    for (int64_t t : {kTeam, kTeam + 1})
    {
        auto* level = Kelto::New<dto::ExpeditionChallangeLevelsDTO>();
        level->set_ID(t);
        level->set_node(static_cast<int32_t>(t - kTeam + 1));
        level->set_state(3);
        level->set_guard(Team(t, 500 + turn));
        body->get__expeditionChallangeLevels()->Add(level);
    }
    auto* vip = Kelto::New<dto::VipDTO>();
    vip->set_level(3 + turn);
    vip->set_exp(10);
    vip->set_maxExp(100);
    body->set__vipAlter(vip);
    // Only the current rank moves, between 50 and 49; the highest rank and the old highest rank
    // stay the same in both bodies.
    auto* rank = Kelto::New<dto::ColosseoRankAlertDTO>();
    rank->set_rank(50 - turn);
    rank->set_hightestRank(40);
    rank->set_oldHightestRank(45);
    rank->set_awardList(Awards(20));
    body->set__colosseoRankAlter(rank);
    body->set__receiveExps(NewList<dto::FighterReceiveExpDTO>());
    body->set__fightStatusChangeList(NewList<dto::FightStatusChangeDTO>());
    for (int32_t f = 0; f < 2; ++f)
    {
        auto* exp = Kelto::New<dto::FighterReceiveExpDTO>();
        // Adding 100 takes these IDs past kGeneral, the only row of the Generals table, so neither
        // update names that general.
        exp->set_id(kGeneral + 100 + f);
        exp->set_exp(30 + turn);
        body->get__receiveExps()->Add(exp);
        auto* change = Kelto::New<dto::FightStatusChangeDTO>();
        change->set_itemID(kGeneral + 100 + f);
        change->set_formationID(1022000100);
        auto* status = Kelto::New<dto::FightStatusDTO>();
        status->set_formationID(1022000100);
        status->set_currentHP(200 + turn);
        change->set_status(status);
        body->get__fightStatusChangeList()->Add(change);
    }
    body->set__openFuncSysList(Kelto::New<List<int32_t>>());
    // The first entry differs between turns, 1080000001 or 1080000002, while 1080000003 is in both
    // bodies.
    body->get__openFuncSysList()->Add(1080000001 + turn);
    body->get__openFuncSysList()->Add(1080000003);
    body->set__newMail(Kelto::New<dto::NewMailDTO>());
    body->set__trialAlterList(NewList<dto::TrialDTO>());
    for (int32_t t = 1; t <= 2; ++t)
    {
        auto* trial = Kelto::New<dto::TrialDTO>();
        trial->set_itemID(1049000000 + t);
        trial->set_open(true);
        trial->set_remainTimes(2 + turn);
        trial->set_level(1);
        body->get__trialAlterList()->Add(trial);
    }
    body->set__shopAlterList(Kelto::New<List<int32_t>>());
    body->get__shopAlterList()->Add(1);
    body->get__shopAlterList()->Add(4);
    auto* totem = Kelto::New<dto::TotemSecretDTO>();
    totem->set_itemID(kTotem);
    totem->set_open(turn == 1);
    totem->set_guadeTeam(Team(kTeam + 7, 300 + turn));
    body->set__totemSecretUpdate(totem);
    // Its sections start a frame later, outside the block's work.
    body->set__game(Kelto::New<dto::GameDTO>());
    // The power here is 600 or 601, kept apart from the guard power of 500 or 501 sent for the
    // same team above. A reading of 600 in Applied thus shows that this member was applied, not
    // just the challenge level.
    body->set__expeditionTeamStatusAlter(Team(kTeam, 600 + turn));
    auto* castle = Kelto::New<dto::UnionCastleDTO>();
    castle->set_unionID(kGuild);
    castle->set_index(0);
    castle->set_star(1 + turn);
    castle->set_guard(Team(kTeam + 9, 700));
    castle->set_levelsList(NewList<dto::UnionCastleLevelsDTO>());
    // The levels are sent as 2 and then 1, so they do not arrive in ascending ID order. The braces
    // around int64_t give the loop variable the type set_id is called with.
    for (int64_t id : {int64_t{2}, int64_t{1}})
    {
        auto* level = Kelto::New<dto::UnionCastleLevelsDTO>();
        level->set_id(id);
        level->set_destory(turn == 1);
        castle->get_levelsList()->Add(level);
    }
    body->set__castle(castle);
    auto* war = Kelto::New<dto::UnionWarInfoDTO>();
    war->set_id(12);
    war->set_attackUnionID(kGuild);
    war->set_defUnionID(kGuild + 1);
    war->set_attackStar(3 + turn);
    war->set_defendStar(2);
    body->set__unionWarInfo(war);
    return body;
}

// Registers the request and response types, then every DTO type. DTORegistration::Init runs before
// the type list is read. World calls this before it serializes the bodies, and the decode
// benchmark relies on the same registrations.
void RegisterMessages()
{
    vask::core::MessageMapping::RegistType<basal::ZuvRequest>();
    vask::core::MessageMapping::RegistType<basal::ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        vask::core::MessageMapping::RegistType(k);
}

struct World
{
    vask::zuv::testing::DomainTestHost host;
    basal::domain::ItemModelOwner* registry = nullptr;
    // The arrays are kept through handles because World itself is allocated with plain new,
    // outside the script heap. Index 0 and 1 are the turn in both arrays, so bytes[i] is the
    // encoded form of bodies[i].
    Kelto::Handle<Kelto::Array<vask::core::ByteArray*>> bytes;
    Kelto::Handle<Kelto::Array<dto::BaseDTO*>> bodies;

    World()
    {
        // The order of the constructor matters: internal calls, clock and events come first, then
        // message types, then the item registry and its tables, then the alteration steps, and
        // last the bodies, whose serialization needs the registered types.
        RegisterAllStrippedInternalCalls();
        // Count-downs step on a clock that stands still.
        vask::zuv::testing::TestClock::Install();
        Zuv::events = Kelto::New<ZuvEvents>();
        host.level = 30;
        RegisterMessages();
        registry = host.Register(Kelto::New<basal::domain::ItemModelOwner>());
        host.AddTable("Goods", Rows(kGameGoods, &GoodsRow));
        host.AddTable("Missions", Rows(kGameMissions, &MissionRow));
        host.AddTable("Resources", Rows(kResources, &ResourceRow));
        host.AddTable("Levels", LevelRows());
        host.AddTable("Generals", R"({"ModelList":[{"ItemID":)" + std::to_string(kGeneral) +
                                      R"(,"Alias":"gen","Name":"General","Gender":"MALE","FightAdept":"OUTPUT","Quality":"WHITE","InitStar":1}]})");
        // Each name must match a table added above, since the models are loaded from the text
        // stored under it. These models are what the item IDs in later messages refer to.
        DomainUtil::AddItemModelsByText<package::GoodsModel>(Kelto::Str("Goods"));
        DomainUtil::AddItemModelsByText<mission::MissionModelImpl>(Kelto::Str("Missions"));
        DomainUtil::AddItemModelsByText<basal::domain::ResourceModelImpl>(Kelto::Str("Resources"));
        DomainUtil::AddItemModelsByText<campaign::ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
        DomainUtil::AddItemModelsByText<fighter::GeneralModel>(Kelto::Str("Generals"));
        // Clears the list of steps before the modules install theirs, so that the benchmark starts
        // from this set alone and no step left from earlier is applied too. A module whose install
        // call is missing here would have its part of the block left out of the measurement.
        main::DTOHandler::steps = nullptr;
        basal::domain::ResourceOwner::InstallAlterStep();
        main::AlterationSteps::Install();
        campaign::CampaignSync::InstallAlterSteps();
        shop::ShopOwner::InstallAlterSteps();
        expedition::ExpeditionSync::InstallAlterSteps();
        colosseo::ColosseoSOHandler::InstallAlterStep();
        trial::TrialOwner::InstallAlterStep();
        totemsecret::TotemSecretOwner::InstallAlterStep();
        union_::UnionWarSync::InstallAlterSteps();
        bodies = Kelto::Handle<Kelto::Array<dto::BaseDTO*>>(Kelto::Array<dto::BaseDTO*>::New(2));
        bytes = Kelto::Handle<Kelto::Array<vask::core::ByteArray*>>(Kelto::Array<vask::core::ByteArray*>::New(2));
        for (int32_t turn = 0; turn < 2; ++turn)
        {
            (*bodies.Get())[turn] = Block(turn);
            vask::core::BytesList* data = nullptr;
            // The bytes come from the very body that HandleAlter is timed on, so the decode anchor
            // cannot drift from it when Block changes.
            ProtoEx::Serialize((*bodies.Get())[turn], data);
            (*bytes.Get())[turn] = data->ToByteArray();
        }
    }

    // The owners a reply's block finds: what it names is held.
    void HoldForBlock()
    {
        // Every resource starts at 100, while the first body sets resource r to 100 + r, so even
        // the first apply changes each amount.
        auto* resources = host.Register(Kelto::New<basal::domain::ResourceOwner>());
        auto* list = Kelto::New<dto::ResourcesListDTO>();
        list->set_resourcesList(NewList<dto::ResourcesDTO>());
        for (int32_t r = 1; r <= kResources; ++r)
        {
            auto* resource = Kelto::New<dto::ResourcesDTO>();
            resource->set_resType(kResourceID + r);
            resource->set_number(100);
            list->get_resourcesList()->Add(resource);
        }
        resources->UpdateResources(list);
        auto* goods = host.Register(Kelto::New<package::GoodsOwner>());
        auto* sell = host.Register(Kelto::New<package::SellGoodsOwner>());
        package::GoodsOwner::InstallGoodsCount();
        for (int32_t g = 1; g <= kAlterGoods; ++g)
        {
            auto* alter = Kelto::New<dto::GoodsAlterDTO>();
            alter->set_itemID(kGoodsID + g);
            alter->set_current(10);
            // Both owners receive the same starting amount of 10, because each keeps its own view
            // of the goods and the block should find the items held in both.
            goods->updateGoods(alter);
            sell->updateGoods(alter);
        }
        auto* missions = host.Register(Kelto::New<mission::MissionOwner>());
        auto* held = Kelto::New<dto::MissionListDTO>();
        held->set_missionList(NewList<dto::MissionDTO>());
        for (int32_t m = 1; m <= kAlterMissions; ++m)
        {
            auto* mission = Kelto::New<dto::MissionDTO>();
            mission->set_itemID(kMissionID + m);
            // Missions start in state 1 and the first body moves them to 2, so Applied can tell an
            // applied block from the prepared state.
            mission->set_missionState(1);
            held->get_missionList()->Add(mission);
        }
        missions->LoadGameMissions(held, nullptr);
        host.Register(Kelto::New<fighter::FighterOwner>());
        auto* owner = host.Register(Kelto::New<campaign::CampaignOwner>());
        host.Register(Kelto::New<campaign::CampaignZuvAward>());
        // Chapters 1 and 2 are held in state 3: the block changes two levels in the first and
        // replaces the second. Applied expects level 1 of chapter 1 to have become PASS, from the
        // state 2 that body 0 sends.
        for (int32_t c = 1; c <= 2; ++c)
            owner->SetCampaginChapter(campaign::CampaignType::NORMAL,
                                      campaign::CampaignSync::SetCampaignChapter(ChapterMessage(1, c, 3)));
        host.Register(Kelto::New<shop::ShopOwner>());
        auto* expedition = host.Register(Kelto::New<expedition::ExpeditionOwner>());
        auto* chain = Kelto::New<expedition::ExpeditionLevelInfo>();
        // Only the team ID is filled in; the formation power that Applied checks has to come from
        // the block.
        chain->TeamID = kTeam;
        expedition->UpdateExpeditionLevel(chain);
        host.Register(Kelto::New<player::VIPOwner>());
        host.Register(Kelto::New<basal::domain::FuncSysOwner>());
        host.Register(Kelto::New<trial::TrialOwner>());
        auto* totems = host.Register(Kelto::New<totemsecret::TotemSecretOwner>());
        auto* secret = Kelto::New<totemsecret::TotemSecretInfo>();
        secret->ItemID = kTotem;
        totems->UpdateTotemSecret(secret);
        // The player belongs to kGuild, the union that the castle below and the block's castle and
        // war messages name, which places them on the player's own side.
        host.Register(Kelto::New<player::Player>())->UnionID = kGuild;
        auto* war = host.Register(Kelto::New<union_::UnionWar>());
        auto* castle = Kelto::New<union_::UnionWarCastleInfo>();
        castle->UnionID = kGuild;
        war->GetCamp(union_::UnionWarCampType::OWN_SIDE)->AddCastle(castle);
    }

    // The game data's runs the block started, and the received fighters'
    // show queue, let go between batches.
    void Settle()
    {
        // Each applied block carries a GameDTO whose sections run in later frames. The loop steps
        // four times as many frames as there are sections, which leaves room for delays between
        // them.
        for (int32_t frame = 0; frame < 4 * main::GameDataProcessor::SECTION_COUNT; ++frame)
            host.runner.Frame();
        // Dropping the manager releases the received fighters it has queued, which would otherwise
        // pile up by one with every block applied.
        fighter::FighterReceiveManager::INS = nullptr;
    }
};

World& TheWorld()
{
    // Built on first use and never destroyed. Every benchmark calls this before its loop, so the
    // costly setup stays out of the timed part and happens once for the process.
    static World* world = new World();
    return *world;
}

// Pausing the timer has a cost of its own, so settling happens once per batch and not after every
// block. A larger batch lets more queued work build up in between.
constexpr int64_t kSettleEvery = 256;

// Whether the first body reached the owners it names: the timed loop must
// do the work the anchor's decode stands for.
bool Applied()
{
    // The values are those of turn 0: goods 1 is 10 + 1 + 0 = 11, the team's power 600, the
    // castle's star 1 and the VIP level 3. It therefore holds only right after HoldForBlock and
    // body 0; after body 1 the same test would fail.
    auto* goods = DomainUtil::GD<package::GoodsOwner>()->GetGoodsByID(kGoodsID + 1);
    mission::Mission* mission = DomainUtil::GD<mission::MissionOwner>()->GetMission(kMissionID + 1);
    campaign::CampaignLevelInfo* level =
        DomainUtil::GD<campaign::CampaignOwner>()->GetCampaignLevelInfo(campaign::CampaignType::NORMAL, 1, LevelID(1, 1, 1));
    expedition::ExpeditionLevelInfo* chain = DomainUtil::GD<expedition::ExpeditionOwner>()->GetExpeditionLevelInfo(kTeam);
    union_::UnionWarCastleInfo* castle = DomainUtil::GD<union_::UnionWar>()->GetCastle(kGuild, 0);
    return goods != nullptr && goods->Number == 11 && mission != nullptr &&
           mission->MissionState == static_cast<mission::MissionState>(2) && level != nullptr &&
           level->get_State() == campaign::LevelsState::PASS && chain->Formation != nullptr && chain->Formation->Power == 600 &&
           castle->Star == 1 && castle->GetLevelList()->get_Count() == 2 && DomainUtil::GD<player::VIPOwner>()->Level == 3;
}

void BM_HandleAlter(benchmark::State& state)
{
    World& world = TheWorld();
    // The library may call this function several times while it looks for an iteration count, so
    // each call registers new owners and begins from the same held state.
    world.HoldForBlock();
    main::DTOHandler::HandleAlter((*world.bodies.Get())[0]);
    // Reporting the error before the loop keeps the loop from running, so no time is published for
    // a block that did nothing. The final Settle still clears what the first apply queued.
    if (!Applied())
        state.SkipWithError("the block did not reach the owners it names");
    // Starts at 1 because body 0 has just been applied: the first timed apply uses body 1, and
    // every apply after it differs from the one before. The first pause comes after 255 timed
    // applies, which with the untimed one makes 256 blocks.
    int64_t n = 1;
    for (auto _ : state)
    {
        main::DTOHandler::HandleAlter((*world.bodies.Get())[n & 1]);
        if (++n % kSettleEvery == 0)
        {
            state.PauseTiming();
            world.Settle();
            state.ResumeTiming();
        }
    }
    // Clears the incomplete last batch, so its queued sections do not run on into whichever
    // benchmark follows.
    world.Settle();
}
BENCHMARK(BM_HandleAlter);

void BM_HandleAlterAnchorDecode(benchmark::State& state)
{
    World& world = TheWorld();
    int64_t n = 0;
    int64_t bytes = 0;
    for (auto _ : state)
    {
        dto::BaseDTO* body = nullptr;
        // The pointer starts as null each time, so every pass decodes into a new body. The
        // returned byte counts are summed to give the throughput reported below.
        bytes += ProtoEx::Deserialize((*world.bytes.Get())[n++ & 1], 0, body);
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_HandleAlterAnchorDecode);

// Builds a login's data once; the benchmark reuses it in every iteration and renews only the
// owners. Item IDs stay within the loaded tables, so each entry names a known item.
dto::GameDTO* GameData()
{
    auto* game = Kelto::New<dto::GameDTO>();
    auto* fighters = Kelto::New<dto::FighterListDTO>();
    fighters->set_fighterList(NewList<dto::FighterDTO>());
    for (int32_t f = 0; f < kGameFighters; ++f)
    {
        auto* fighter = Kelto::New<dto::FighterDTO>();
        // Fighters get distinct IDs 5000 to 5299 but share one general, the only one in the table.
        // Levels cycle from 1 to 60: fighter 59 has level 60 and fighter 60 has level 1 again.
        fighter->set_id(5000 + f);
        fighter->set_itemID(kGeneral);
        fighter->set_fighterType(2);
        fighter->set_level(1 + f % 60);
        fighter->set_star(1);
        fighter->set_qualityID(1);
        fighter->set_power(100 + f);
        auto* abilities = Kelto::New<dto::FightAbilitysDTO>();
        abilities->set_maxHP(1000);
        abilities->set_attack(100);
        fighter->set_fightAbilitys(abilities);
        fighters->get_fighterList()->Add(fighter);
    }
    game->set_fighterList(fighters);
    auto* goods = Kelto::New<dto::GoodsListDTO>();
    goods->set_goodsList(NewList<dto::GoodsDTO>());
    for (int32_t g = 1; g <= kGameGoods; ++g)
    {
        auto* entry = Kelto::New<dto::GoodsDTO>();
        entry->set_itemID(kGoodsID + g);
        entry->set_number(1 + g % 50);
        goods->get_goodsList()->Add(entry);
    }
    game->set_goodsList(goods);
    auto* missions = Kelto::New<dto::MissionListDTO>();
    missions->set_missionList(NewList<dto::MissionDTO>());
    for (int32_t m = 1; m <= kGameMissions; ++m)
    {
        auto* entry = Kelto::New<dto::MissionDTO>();
        entry->set_itemID(kMissionID + m);
        entry->set_missionState(1);
        missions->get_missionList()->Add(entry);
    }
    game->set_missionList(missions);
    auto* campaigns = Kelto::New<dto::CampaignListDTO>();
    campaigns->set_campaignList(NewList<dto::CampaignDTO>());
    for (int32_t type : {1, 2})
    {
        auto* campaign = Kelto::New<dto::CampaignDTO>();
        campaign->set_campaignType(type);
        campaign->set_campaignList(NewList<dto::CampaignChapterDTO>());
        // All twenty chapters of both types are sent with every level in state 2, which makes 400
        // level messages for the campaign section.
        for (int32_t c = 1; c <= kChapters; ++c)
            campaign->get_campaignList()->Add(ChapterMessage(type, c, 2));
        campaigns->get_campaignList()->Add(campaign);
    }
    game->set_campaignList(campaigns);
    return game;
}

// The underlying type is int64_t because the values travel through the benchmark's integer
// argument. A new section needs a case in both switches below and an Arg line in the registration.
enum Section : int64_t
{
    kFighters,
    kGoods,
    kMissions,
    kCampaign,
};

void BM_GameDataSection(benchmark::State& state)
{
    World& world = TheWorld();
    // The handle holds the data for the whole run, while the loop keeps allocating new owners.
    Kelto::Handle<dto::GameDTO> game(GameData());
    main::GameDataProcessor* processor = main::GameDataProcessor::Ins();
    const auto section = static_cast<Section>(state.range(0));
    for (auto _ : state)
    {
        // New owners are registered with the timer stopped, so each timed call fills empty ones.
        // Without this, the second iteration would update entries already held, which is a
        // different and likely cheaper path.
        state.PauseTiming();
        switch (section)
        {
        case kFighters: world.host.Register(Kelto::New<fighter::FighterOwner>()); break;
        case kGoods:
            // Goods need two owners, since the package section fills the selling list as well as
            // the goods themselves.
            world.host.Register(Kelto::New<package::GoodsOwner>());
            world.host.Register(Kelto::New<package::SellGoodsOwner>());
            break;
        case kMissions: world.host.Register(Kelto::New<mission::MissionOwner>()); break;
        case kCampaign: world.host.Register(Kelto::New<campaign::CampaignOwner>()); break;
        }
        state.ResumeTiming();
        switch (section)
        {
        case kFighters: processor->InitFighter(game.Get()->get_fighterList()); break;
        case kGoods: processor->InitPackages(game.Get()->get_goodsList()); break;
        case kMissions: processor->InitMission(game.Get()->get_missionList()); break;
        case kCampaign: processor->InitCampaign(game.Get()->get_campaignList()); break;
        }
    }
    // A constant set beside the measured time for comparison, in milliseconds like the reported
    // unit; nothing in the loop affects it.
    state.counters["frame_budget_ms"] = 16;
}
// Each argument becomes a run of its own, numbered 0 to 3 in the order of the enum, so the
// sections are timed and reported separately.
BENCHMARK(BM_GameDataSection)
    ->ArgName("section")
    ->Arg(kFighters)
    ->Arg(kGoods)
    ->Arg(kMissions)
    ->Arg(kCampaign)
    ->Unit(benchmark::kMillisecond);
}  // namespace
