/*
 * Checks the request services by calling them against a server context and reading back the
 * requests they queue. One table holds, for each operation, the identifiers, a call and the
 * parameters expected from it; the first test walks the table and compares every newest request
 * with its row, then compares the order of the rows with the service list. The second test encodes
 * a few requests to check the bytes and a round trip. The last one calls a service that has no
 * server behind it. Each test builds its own state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/DBKeyListDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/EquipWearDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/dto/SkillUpgradeRequestListDTO.h"

using vask::zuv::basal::ZuvRequest;
using vask::zuv::testing::ServerContext;

namespace
{
using Ctx = ServerContext;

// Tells the table walk how to check one parameter. The first three kinds name the exact class the
// box must have, and the last two are compared as text.
enum class Kind
{
    // The box must hold an int32_t. A boxed int64 with the same number fails the check.
    I32,
    // The table stores the small part of the number, and the check adds 2^33 to it.
    I64,
    Bool,
    // A string parameter, compared after conversion to UTF-8.
    Text,
    // A message object. It is recognised by what its ToString returns, here the full type name, so
    // the contents of the message are not compared.
    Message,
};

// What one entry of a request's parameter list should be. Which of the two value fields counts
// depends on the kind, and the defaults let a row leave out the one that does not matter.
struct Param
{
    // Has no default, so each row has to state it.
    Kind kind;
    // Used by I32 and I64. The Bool check expects true whatever stands here.
    int64_t number = 0;
    // Used by Text and Message. A row that sets it has to fill in number as well, because the
    // fields are given by position; the rows put 0 there.
    const char* text = "";
};

// One row of the table: who is called, how, and what must then be in the queue.
struct Operation
{
    // The class name without its namespace, in the form the run-time type reports it. The end of
    // the first test compares it with the service list.
    const char* service;
    // Written as a number rather than taken from the class's CONTROLLER_ID, so the row is an
    // independent record and does not follow an accidental change in the header.
    int32_t controller;
    int32_t operation;
    // Looks the service up in the context it is given and makes the call with fixed arguments. The
    // table can therefore be built once, before a context exists.
    std::function<void(Ctx&)> call;
    // The expected entries in list order. Empty for an operation without parameters.
    std::vector<Param> params;
};

// Every operation of every service of the list, called with arguments that
// tell the parameters apart: int64 values sit above 2^31.
const std::vector<Operation>& Operations()
{
    // Built on first use and kept for later calls. An integer argument is ten times its row's
    // position, counted from 1, plus its own index: row 42 is Login, whose int32 at index 2 is
    // 422. Exchanged parameters thus show up as wrong values, and strings do the same by carrying
    // the parameter's name. Rows of one service must stay together, in the order of the service
    // list. An int64 argument has 2^33 added in the call but not in the expected entry.
    static const std::vector<Operation> table = {
    {"ActivityService", 1097, 109701, [](Ctx& c) { c.Get<vask::zuv::server::ActivityService>()->GetActivitySwitches(nullptr); }, {}},
    {"BattleService", 1023, 102301, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->CampaignBattle(20, Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::I32, 20}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"BattleService", 1023, 102307, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->TotemSecretBattle(Kelto::New<dto::EmbattleDTO>(), 31, nullptr); }, {{Kind::Message, 0, "dto.EmbattleDTO"}, {Kind::I32, 31}}},
    {"BattleService", 1023, 102309, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->UnionCastleBattle(40, int64_t{41} + (int64_t{1} << 33), Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::I32, 40}, {Kind::I64, 41}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"BattleService", 1023, 102304, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->ExpeditionLevelsBattle(int64_t{50} + (int64_t{1} << 33), Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::I64, 50}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"BattleService", 1023, 102302, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->ColosseoBattle(int64_t{60} + (int64_t{1} << 33), int64_t{61} + (int64_t{1} << 33), Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::I64, 60}, {Kind::I64, 61}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"BattleService", 1023, 102305, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->Embattle(Kelto::Str("formationID"), Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::Text, 0, "formationID"}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"BattleService", 1023, 102308, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->Settle(Kelto::New<dto::BattleFinishDTO>(), nullptr); }, {{Kind::Message, 0, "dto.BattleFinishDTO"}}},
    {"BattleService", 1023, 102306, [](Ctx& c) { c.Get<vask::zuv::server::BattleService>()->TrialBattle(90, Kelto::New<dto::EmbattleDTO>(), nullptr); }, {{Kind::I32, 90}, {Kind::Message, 0, "dto.EmbattleDTO"}}},
    {"CampaignService", 1033, 103304, [](Ctx& c) { c.Get<vask::zuv::server::CampaignService>()->GetCampaignInfo(100, 101, nullptr); }, {{Kind::I32, 100}, {Kind::I32, 101}}},
    {"CampaignService", 1033, 103301, [](Ctx& c) { c.Get<vask::zuv::server::CampaignService>()->MopUp(110, 111, nullptr); }, {{Kind::I32, 110}, {Kind::I32, 111}}},
    {"CampaignService", 1033, 103302, [](Ctx& c) { c.Get<vask::zuv::server::CampaignService>()->GainAwardBox(120, 121, 122, nullptr); }, {{Kind::I32, 120}, {Kind::I32, 121}, {Kind::I32, 122}}},
    {"CampaignService", 1033, 103305, [](Ctx& c) { c.Get<vask::zuv::server::CampaignService>()->BuyChallangeTimes(130, nullptr); }, {{Kind::I32, 130}}},
    {"ChatService", 1053, 105303, [](Ctx& c) { c.Get<vask::zuv::server::ChatService>()->GetChannel(140, int64_t{141} + (int64_t{1} << 33), nullptr); }, {{Kind::I32, 140}, {Kind::I64, 141}}},
    {"ChatService", 1053, 105301, [](Ctx& c) { c.Get<vask::zuv::server::ChatService>()->Speak(150, Kelto::Str("contentStr"), int64_t{152} + (int64_t{1} << 33), nullptr); }, {{Kind::I32, 150}, {Kind::Text, 0, "contentStr"}, {Kind::I64, 152}}},
    {"ChatService", 1053, 105302, [](Ctx& c) { c.Get<vask::zuv::server::ChatService>()->SpeakToOther(Kelto::Str("tarPlayerName"), Kelto::Str("contentStr"), int64_t{162} + (int64_t{1} << 33), nullptr); }, {{Kind::Text, 0, "tarPlayerName"}, {Kind::Text, 0, "contentStr"}, {Kind::I64, 162}}},
    {"ClientService", 1002, 100202, [](Ctx& c) { c.Get<vask::zuv::server::ClientService>()->GetPairs(Kelto::New<dto::DBKeyListDTO>(), nullptr); }, {{Kind::Message, 0, "dto.DBKeyListDTO"}}},
    {"ClientService", 1002, 100201, [](Ctx& c) { c.Get<vask::zuv::server::ClientService>()->PutPairs(Kelto::New<dto::DBPairListDTO>(), nullptr); }, {{Kind::Message, 0, "dto.DBPairListDTO"}}},
    {"ClientService", 1002, 100203, [](Ctx& c) { c.Get<vask::zuv::server::ClientService>()->RemovePairs(Kelto::New<dto::DBKeyListDTO>(), nullptr); }, {{Kind::Message, 0, "dto.DBKeyListDTO"}}},
    {"ColosseoService", 1047, 104702, [](Ctx& c) { c.Get<vask::zuv::server::ColosseoService>()->Enter(nullptr); }, {}},
    {"ColosseoService", 1047, 104706, [](Ctx& c) { c.Get<vask::zuv::server::ColosseoService>()->GetColosseoDynamicLog(nullptr); }, {}},
    {"ColosseoService", 1047, 104704, [](Ctx& c) { c.Get<vask::zuv::server::ColosseoService>()->RefreshOpponent(nullptr); }, {}},
    {"ColosseoService", 1047, 104701, [](Ctx& c) { c.Get<vask::zuv::server::ColosseoService>()->GetLuckyRank(nullptr); }, {}},
    {"ColosseoService", 1047, 104703, [](Ctx& c) { c.Get<vask::zuv::server::ColosseoService>()->SeckillCD(nullptr); }, {}},
    {"EquipService", 1038, 103801, [](Ctx& c) { c.Get<vask::zuv::server::EquipService>()->PutOn(int64_t{250} + (int64_t{1} << 33), Kelto::New<dto::EquipWearDTO>(), nullptr); }, {{Kind::I64, 250}, {Kind::Message, 0, "dto.EquipWearDTO"}}},
    {"ExpeditionService", 1071, 107101, [](Ctx& c) { c.Get<vask::zuv::server::ExpeditionService>()->GetExpeditionInfo(nullptr); }, {}},
    {"ExpeditionService", 1071, 107102, [](Ctx& c) { c.Get<vask::zuv::server::ExpeditionService>()->ResetExpedition(nullptr); }, {}},
    {"ExpeditionService", 1071, 107103, [](Ctx& c) { c.Get<vask::zuv::server::ExpeditionService>()->GainLevelsAward(nullptr); }, {}},
    {"ExpeditionService", 1071, 107104, [](Ctx& c) { c.Get<vask::zuv::server::ExpeditionService>()->GainChallangeLevelsAward(int64_t{290} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 290}}},
    {"FighterService", 1013, 101301, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->GetGeneral(int64_t{300} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 300}}},
    {"FighterService", 1013, 101302, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->GetAllGeneral(nullptr); }, {}},
    {"FighterService", 1013, 101303, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->Recruit(320, nullptr); }, {{Kind::I32, 320}}},
    {"FighterService", 1013, 101305, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->UpgradeQuality(int64_t{330} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 330}}},
    {"FighterService", 1013, 101306, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->UpgradeStar(int64_t{340} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 340}}},
    {"FighterService", 1013, 101307, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->UpgradeSkill(int64_t{350} + (int64_t{1} << 33), Kelto::New<dto::SkillUpgradeRequestListDTO>(), nullptr); }, {{Kind::I64, 350}, {Kind::Message, 0, "dto.SkillUpgradeRequestListDTO"}}},
    {"FighterService", 1013, 101308, [](Ctx& c) { c.Get<vask::zuv::server::FighterService>()->Upgrade(int64_t{360} + (int64_t{1} << 33), Kelto::New<dto::CostGoodsListDTO>(), nullptr); }, {{Kind::I64, 360}, {Kind::Message, 0, "dto.CostGoodsListDTO"}}},
    {"FormationService", 1022, 102208, [](Ctx& c) { c.Get<vask::zuv::server::FormationService>()->GetColosseoTeamInfo(int64_t{370} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 370}}},
    {"FundService", 1090, 109002, [](Ctx& c) { c.Get<vask::zuv::server::FundService>()->Buy(nullptr); }, {}},
    {"FundService", 1090, 109003, [](Ctx& c) { c.Get<vask::zuv::server::FundService>()->GainAward(390, int64_t{391} + (int64_t{1} << 33), nullptr); }, {{Kind::I32, 390}, {Kind::I64, 391}}},
    {"FundService", 1090, 109001, [](Ctx& c) { c.Get<vask::zuv::server::FundService>()->GetFundInfo(nullptr); }, {}},
    {"HandBookService", 1069, 106901, [](Ctx& c) { c.Get<vask::zuv::server::HandBookService>()->GetHandBookInfO(nullptr); }, {}},
    {"LoginService", 1000, 100001, [](Ctx& c) { c.Get<vask::zuv::server::LoginService>()->Login(Kelto::Str("account"), Kelto::Str("key"), 422, Kelto::Str("ticket"), nullptr); }, {{Kind::Text, 0, "account"}, {Kind::Text, 0, "key"}, {Kind::I32, 422}, {Kind::Text, 0, "ticket"}}},
    {"LoginService", 1000, 100002, [](Ctx& c) { c.Get<vask::zuv::server::LoginService>()->Relogin(Kelto::Str("account"), Kelto::Str("key"), 432, Kelto::Str("ticket"), nullptr); }, {{Kind::Text, 0, "account"}, {Kind::Text, 0, "key"}, {Kind::I32, 432}, {Kind::Text, 0, "ticket"}}},
    {"LoginService", 1000, 100003, [](Ctx& c) { c.Get<vask::zuv::server::LoginService>()->Test(nullptr); }, {}},
    {"MailService", 1064, 106401, [](Ctx& c) { c.Get<vask::zuv::server::MailService>()->GetMailList(nullptr); }, {}},
    {"MailService", 1064, 106402, [](Ctx& c) { c.Get<vask::zuv::server::MailService>()->ReadMail(int64_t{460} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 460}}},
    {"MailService", 1064, 106403, [](Ctx& c) { c.Get<vask::zuv::server::MailService>()->GainAppendix(int64_t{470} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 470}}},
    {"MailService", 1064, 106404, [](Ctx& c) { c.Get<vask::zuv::server::MailService>()->GainAllAppendix(nullptr); }, {}},
    {"MissionService", 1031, 103102, [](Ctx& c) { c.Get<vask::zuv::server::MissionService>()->AccpetMission(490, nullptr); }, {{Kind::I32, 490}}},
    {"MissionService", 1031, 103103, [](Ctx& c) { c.Get<vask::zuv::server::MissionService>()->ReceiveMissionReward(500, nullptr); }, {{Kind::I32, 500}}},
    {"MissionService", 1031, 103105, [](Ctx& c) { c.Get<vask::zuv::server::MissionService>()->GetMissionPack(510, nullptr); }, {{Kind::I32, 510}}},
    {"PackagesService", 1039, 103908, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->Buy(520, 521, 522, nullptr); }, {{Kind::I32, 520}, {Kind::I32, 521}, {Kind::I32, 522}}},
    {"PackagesService", 1039, 103905, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->Composite(Kelto::New<dto::GoodsCompositeOrderListDTO>(), nullptr); }, {{Kind::Message, 0, "dto.GoodsCompositeOrderListDTO"}}},
    {"PackagesService", 1039, 103906, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->GetAllGoods(nullptr); }, {}},
    {"PackagesService", 1039, 103902, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->SellGoods(Kelto::New<dto::GoodsSaleOrderDTO>(), nullptr); }, {{Kind::Message, 0, "dto.GoodsSaleOrderDTO"}}},
    {"PackagesService", 1039, 103903, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->BulkSaleGoods(Kelto::New<dto::GoodsSaleOrderListDTO>(), nullptr); }, {{Kind::Message, 0, "dto.GoodsSaleOrderListDTO"}}},
    {"PackagesService", 1039, 103904, [](Ctx& c) { c.Get<vask::zuv::server::PackagesService>()->UseGoods(int64_t{570} + (int64_t{1} << 33), 571, 572, nullptr); }, {{Kind::I64, 570}, {Kind::I32, 571}, {Kind::I32, 572}}},
    {"PlayerService", 1001, 100103, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->Rename(Kelto::Str("playerName"), nullptr); }, {{Kind::Text, 0, "playerName"}}},
    {"PlayerService", 1001, 100101, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->CreatePlayer(Kelto::Str("playerName"), Kelto::Str("gender"), nullptr); }, {{Kind::Text, 0, "playerName"}, {Kind::Text, 0, "gender"}}},
    {"PlayerService", 1001, 100102, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->LoadGame(nullptr); }, {}},
    {"PlayerService", 1001, 100106, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->LoadMod(nullptr); }, {}},
    {"PlayerService", 1001, 100104, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->ChangeHead(620, nullptr); }, {{Kind::I32, 620}}},
    {"PlayerService", 1001, 100105, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->CheckRemind(nullptr); }, {}},
    {"PlayerService", 1001, 100107, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->GetRenameCost(nullptr); }, {}},
    {"PlayerService", 1001, 100108, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->UseGifCard(Kelto::Str("cardKey"), nullptr); }, {{Kind::Text, 0, "cardKey"}}},
    {"PlayerService", 1001, 100109, [](Ctx& c) { c.Get<vask::zuv::server::PlayerService>()->UpdateGuideStep(660, nullptr); }, {{Kind::I32, 660}}},
    {"RankService", 1035, 103501, [](Ctx& c) { c.Get<vask::zuv::server::RankService>()->GetRanklist(670, 671, 672, nullptr); }, {{Kind::I32, 670}, {Kind::I32, 671}, {Kind::I32, 672}}},
    {"ResourcesService", 1010, 101001, [](Ctx& c) { c.Get<vask::zuv::server::ResourcesService>()->BuyResource(Kelto::Str("resourcesType"), 681, nullptr); }, {{Kind::Text, 0, "resourcesType"}, {Kind::I32, 681}}},
    {"ResourcesService", 1010, 101002, [](Ctx& c) { c.Get<vask::zuv::server::ResourcesService>()->GetBuyResourceCost(Kelto::Str("resourcesType"), nullptr); }, {{Kind::Text, 0, "resourcesType"}}},
    {"TotemSecretService", 1059, 105905, [](Ctx& c) { c.Get<vask::zuv::server::TotemSecretService>()->GiveUpSecret(nullptr); }, {}},
    {"TotemSecretService", 1059, 105901, [](Ctx& c) { c.Get<vask::zuv::server::TotemSecretService>()->GetTotemSecretInfo(nullptr); }, {}},
    {"ShopService", 1042, 104201, [](Ctx& c) { c.Get<vask::zuv::server::ShopService>()->GetShopInfo(720, nullptr); }, {{Kind::I32, 720}}},
    {"ShopService", 1042, 104202, [](Ctx& c) { c.Get<vask::zuv::server::ShopService>()->RefreshShop(730, nullptr); }, {{Kind::I32, 730}}},
    {"ShopService", 1042, 104203, [](Ctx& c) { c.Get<vask::zuv::server::ShopService>()->BuyGoods(740, int64_t{741} + (int64_t{1} << 33), nullptr); }, {{Kind::I32, 740}, {Kind::I64, 741}}},
    {"SignService", 1076, 107601, [](Ctx& c) { c.Get<vask::zuv::server::SignService>()->GetSignRecord(750, nullptr); }, {{Kind::I32, 750}}},
    {"SignService", 1076, 107602, [](Ctx& c) { c.Get<vask::zuv::server::SignService>()->GetSignReward(760, nullptr); }, {{Kind::I32, 760}}},
    {"SignService", 1076, 107603, [](Ctx& c) { c.Get<vask::zuv::server::SignService>()->GetOpenServiceSignReward(770, nullptr); }, {{Kind::I32, 770}}},
    {"TreasureBoxService", 1041, 104102, [](Ctx& c) { c.Get<vask::zuv::server::TreasureBoxService>()->GetTreasureBoxInfo(nullptr); }, {}},
    {"TreasureBoxService", 1041, 104101, [](Ctx& c) { c.Get<vask::zuv::server::TreasureBoxService>()->OpenBox(790, true, nullptr); }, {{Kind::I32, 790}, {Kind::Bool, 1}}},
    {"TrialService", 1049, 104901, [](Ctx& c) { c.Get<vask::zuv::server::TrialService>()->GetTrialClassifyInfo(800, nullptr); }, {{Kind::I32, 800}}},
    {"UnionService", 1066, 106614, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Transfer(int64_t{810} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 810}}},
    {"UnionService", 1066, 106601, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Create(Kelto::Str("unionName"), 821, nullptr); }, {{Kind::Text, 0, "unionName"}, {Kind::I32, 821}}},
    {"UnionService", 1066, 106605, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Accept(int64_t{830} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 830}}},
    {"UnionService", 1066, 106602, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Apply(int64_t{840} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 840}}},
    {"UnionService", 1066, 106616, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->GetUnion(nullptr); }, {}},
    {"UnionService", 1066, 106621, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->GetUnionFeast(nullptr); }, {}},
    {"UnionService", 1066, 106622, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->GetUnionMembers(nullptr); }, {}},
    {"UnionService", 1066, 106613, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->GetApplicationList(nullptr); }, {}},
    {"UnionService", 1066, 106603, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->RejectApplication(int64_t{890} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 890}}},
    {"UnionService", 1066, 106604, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->WithdrawApplication(int64_t{900} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 900}}},
    {"UnionService", 1066, 106617, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->CancelAutoAccept(nullptr); }, {}},
    {"UnionService", 1066, 106623, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->GetUnionRankInfo(Kelto::Str("unionName"), nullptr); }, {{Kind::Text, 0, "unionName"}}},
    {"UnionService", 1066, 106606, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->SetAutoAccept(930, nullptr); }, {{Kind::I32, 930}}},
    {"UnionService", 1066, 106607, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Kick(int64_t{940} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 940}}},
    {"UnionService", 1066, 106608, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Appoint(int64_t{950} + (int64_t{1} << 33), 951, nullptr); }, {{Kind::I64, 950}, {Kind::I32, 951}}},
    {"UnionService", 1066, 106609, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Relieve(int64_t{960} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 960}}},
    {"UnionService", 1066, 106610, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Announce(Kelto::Str("notice"), nullptr); }, {{Kind::Text, 0, "notice"}}},
    {"UnionService", 1066, 106612, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Dismiss(nullptr); }, {}},
    {"UnionService", 1066, 106618, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->CancelDismiss(nullptr); }, {}},
    {"UnionService", 1066, 106611, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Quit(nullptr); }, {}},
    {"UnionService", 1066, 106615, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->BuildUnion(1010, nullptr); }, {{Kind::I32, 1010}}},
    {"UnionService", 1066, 106619, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->HoldFeast(nullptr); }, {}},
    {"UnionService", 1066, 106620, [](Ctx& c) { c.Get<vask::zuv::server::UnionService>()->Feasting(nullptr); }, {}},
    {"UnionWarService", 1092, 109211, [](Ctx& c) { c.Get<vask::zuv::server::UnionWarService>()->GetUnionWarCampInfo(int64_t{1040} + (int64_t{1} << 33), int64_t{1041} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1040}, {Kind::I64, 1041}}},
    {"UnionWarService", 1092, 109212, [](Ctx& c) { c.Get<vask::zuv::server::UnionWarService>()->GetUnionCastleInfo(int64_t{1050} + (int64_t{1} << 33), int64_t{1051} + (int64_t{1} << 33), 1052, nullptr); }, {{Kind::I64, 1050}, {Kind::I64, 1051}, {Kind::I32, 1052}}},
    {"UnionWarService", 1092, 109213, [](Ctx& c) { c.Get<vask::zuv::server::UnionWarService>()->RepairCastle(int64_t{1060} + (int64_t{1} << 33), int64_t{1061} + (int64_t{1} << 33), 1062, int64_t{1063} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1060}, {Kind::I64, 1061}, {Kind::I32, 1062}, {Kind::I64, 1063}}},
    {"UnionWarService", 1092, 109210, [](Ctx& c) { c.Get<vask::zuv::server::UnionWarService>()->EnterUnionWar(nullptr); }, {}},
    {"WareService", 1052, 105207, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->PutOn(int64_t{1080} + (int64_t{1} << 33), 1081, 1082, nullptr); }, {{Kind::I64, 1080}, {Kind::I32, 1081}, {Kind::I32, 1082}}},
    {"WareService", 1052, 105201, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->Strengthen(int64_t{1090} + (int64_t{1} << 33), int64_t{1091} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1090}, {Kind::I64, 1091}}},
    {"WareService", 1052, 105202, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->OneKeyStrengthen(int64_t{1100} + (int64_t{1} << 33), int64_t{1101} + (int64_t{1} << 33), 1102, nullptr); }, {{Kind::I64, 1100}, {Kind::I64, 1101}, {Kind::I32, 1102}}},
    {"WareService", 1052, 105204, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->OneKeyUpgradeStar(int64_t{1110} + (int64_t{1} << 33), int64_t{1111} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1110}, {Kind::I64, 1111}}},
    {"WareService", 1052, 105208, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->UpgradeQualityByDiamond(int64_t{1120} + (int64_t{1} << 33), int64_t{1121} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1120}, {Kind::I64, 1121}}},
    {"WareService", 1052, 105209, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->UpgradeStarByDiamond(int64_t{1130} + (int64_t{1} << 33), int64_t{1131} + (int64_t{1} << 33), nullptr); }, {{Kind::I64, 1130}, {Kind::I64, 1131}}},
    {"WareService", 1052, 105205, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->UpgradeQuality(int64_t{1140} + (int64_t{1} << 33), int64_t{1141} + (int64_t{1} << 33), Kelto::New<dto::CostGoodsListDTO>(), nullptr); }, {{Kind::I64, 1140}, {Kind::I64, 1141}, {Kind::Message, 0, "dto.CostGoodsListDTO"}}},
    {"WareService", 1052, 105203, [](Ctx& c) { c.Get<vask::zuv::server::WareService>()->UpgradeStar(int64_t{1150} + (int64_t{1} << 33), int64_t{1151} + (int64_t{1} << 33), Kelto::New<dto::CostGoodsListDTO>(), nullptr); }, {{Kind::I64, 1150}, {Kind::I64, 1151}, {Kind::Message, 0, "dto.CostGoodsListDTO"}}},
    };
    // Returned by reference to the static table, so the loop in the test does not copy the rows
    // and their calls.
    return table;
}

// Walks the whole table with one context, so the queue grows by one request per row, and each step
// looks at the newest request alone.
TEST(RequestServices, EveryOperationQueuesItsIdentifierWithItsParametersBoxedInOrder)
{
    Ctx c;
    // Guards against a row that is dropped or added without notice: 115 is the total over all
    // services. Adding an operation means adding its row and raising this number.
    EXPECT_EQ(Operations().size(), 115u);
    // Collects the service names in the order they first appear, for the comparison with the
    // service list after the loop.
    std::vector<std::string> services;
    // Holds the identifiers met so far, across all services and not per service, so that a clash
    // between two controllers is found too.
    std::vector<int32_t> seen;
    for (const Operation& op : Operations())
    {
        // Puts the service and the identifier into the message of any check that fails below.
        // Without it a failure inside the loop would not say which row caused it.
        SCOPED_TRACE(std::string(op.service) + " " + std::to_string(op.operation));
        // Adds a name when it differs from the last one, which works because rows of one service
        // are adjacent. If a service's rows were split, its name would be added twice and the
        // count of 27 below would fail.
        if (services.empty() || services.back() != op.service)
            services.push_back(op.service);
        // Recovers the operation's own number from the identifier: for 102307 under controller
        // 1023 it is 102307 - 102300 = 7.
        int32_t n = op.operation - op.controller * 100;
        // A row with the wrong controller lands far outside the range. 102307 paired with 1022
        // would give 107. The upper bound 23 is reached by UnionService with 106623.
        EXPECT_TRUE(n >= 1 && n <= 23);
        // Has to run before the identifier is added on the next line, or each one would find
        // itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), op.operation), 0);
        seen.push_back(op.operation);

        // Taken fresh for each row, because requests from earlier rows are still counted.
        int32_t before = c.server->get_ResidualRequest();
        op.call(c);
        // Exactly one request per call. The check is fatal because the newest request would
        // otherwise belong to an earlier row and the checks after it would mislead.
        ASSERT_EQ(c.server->get_ResidualRequest(), before + 1);
        ZuvRequest* request = c.Newest();
        // Ties the identifier the method sends to the row, and so catches a method that queues its
        // neighbour's identifier.
        EXPECT_EQ(request->get_HandlerID(), op.operation);
        // Expected of every operation in the table, the two login operations included.
        EXPECT_TRUE(request->get_NeedCredential());
        // The rows all pass a null callback, so this shows that null is accepted and kept.
        // Delivery of a response is not exercised here.
        EXPECT_EQ(request->get_Callback(), nullptr);
        // The list itself must exist even for an operation without parameters, since its count is
        // read next.
        auto* list = request->get_ParamList();
        // Fatal, so the loop below does not read past the end of either list when the counts
        // differ.
        ASSERT_EQ(list->get_Count(), static_cast<int32_t>(op.params.size()));
        for (size_t i = 0; i < op.params.size(); ++i)
        {
            System::Object* value = list->get_Item(static_cast<int32_t>(i));
            // No row passes a null argument, so a null entry here means a value was lost. The
            // check also protects the uses of value that follow.
            ASSERT_NE(value, nullptr);
            const Param& p = op.params[i];
            switch (p.kind)
            {
            case Kind::I32:
                // The class is checked before the value is unboxed. Comparing numbers alone would
                // let a parameter of the wrong width through, since 20 is 20 in either size.
                ASSERT_EQ(value->GetKeltoClass(), Kelto::ClassOf<int32_t>());
                EXPECT_EQ(*Kelto::Unbox<int32_t>(value), p.number);
                break;
            case Kind::I64:
                ASSERT_EQ(value->GetKeltoClass(), Kelto::ClassOf<int64_t>());
                // Adds back the 2^33 that the row leaves out. For row 41 * 10 style small numbers
                // the low 32 bits of the sum equal the small number, so a value cut to 32 bits on
                // the way would differ from the expected one by exactly 2^33.
                EXPECT_EQ(*Kelto::Unbox<int64_t>(value), p.number + (int64_t{1} << 33));
                break;
            case Kind::Bool:
                ASSERT_EQ(value->GetKeltoClass(), Kelto::ClassOf<bool>());
                // OpenBox is the one row with a bool, and it passes true.
                EXPECT_TRUE(*Kelto::Unbox<bool>(value));
                break;
            case Kind::Text:
                // The row's text is the name of the parameter, so two exchanged strings, such as
                // account and key in Login, are told apart.
                EXPECT_EQ(Kelto::ObjectCast<System::String>(value)->ToUTF8(), p.text);
                break;
            case Kind::Message:
                // Comparing the type name is enough to show that the message sits at the right
                // index, as the rows pass newly created messages.
                EXPECT_EQ(value->ToString()->ToUTF8(), p.text);
                break;
            }
        }
    }
    // One name for each service class in the header.
    EXPECT_EQ(services.size(), 27u);
    auto* list = vask::zuv::server::ServiceImporter::get_SERVICES();
    // Fatal, because the loop below reads 27 entries by index.
    ASSERT_EQ(list->get_Count(), 27);
    for (int32_t i = 0; i < 27; ++i)
        EXPECT_EQ(list->get_Item(i)->GetType()->get_Name()->ToUTF8(), services[static_cast<size_t>(i)]);
}

// The bytes of a request from its handler identifier on.
std::vector<uint8_t> Encoded(ZuvRequest* request)
{
    // Starts as null and is filled in by Serialize, which takes it by reference.
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(request, data);
    vask::core::ByteArray* bytes = data->ToByteArray();
    // Copies exactly m_Length bytes into a vector, so the callers compare and search ordinary C++
    // memory.
    return std::vector<uint8_t>(bytes->Elements(), bytes->Elements() + bytes->m_Length);
}

// Compares the end of the encoding alone. A request may begin with bytes the test does not care
// about, and these can vary without making it fail.
bool EndsWith(const std::vector<uint8_t>& bytes, const char* hex)
{
    std::vector<uint8_t> tail = vask::core::testing::Hex(hex);
    // The size test must come first: with fewer bytes than the tail has, the start position would
    // lie before the beginning of the vector. With 10 bytes and a tail of 4, the comparison starts
    // at index 6.
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// Goes one step further than the table walk and looks at the encoded form: fixed bytes for two
// requests, then a round trip for wide integers.
TEST(RequestServices, ParameterListsOnTheWire)
{
    Ctx c;
    // No parameters: no list, and the request's own list stays empty.
    c.Get<vask::zuv::server::ActivityService>()->GetActivitySwitches(nullptr);
    // The expected tail has four bytes, with nothing after them for parameters.
    EXPECT_TRUE(EndsWith(Encoded(c.Newest()), "30 14 01 02"));
    c.Get<vask::zuv::server::TreasureBoxService>()->OpenBox(1, true, nullptr);
    // With an int32 and a bool as parameters the tail grows to ten bytes. The order of the two
    // matters here as well, since the bytes are compared one by one.
    EXPECT_TRUE(EndsWith(Encoded(c.Newest()), "30 14 07 02 12 00 01 22 00 01"));
    // An int64 above 2^31 arrives unchanged.
    const int64_t big = (int64_t{1} << 31) + 5;
    // big is 2147483653, which as an int32 would turn into -2147483643. The four arguments all
    // differ, so a lost upper half and an exchange of positions are both visible after decoding.
    c.Get<vask::zuv::server::UnionWarService>()->RepairCastle(big, big + 1, 3, big + 2, nullptr);
    vask::core::ByteArray* body = vask::core::testing::ArrayOf(Encoded(c.Newest()));
    // Starts as null so that the check after Deserialize shows that a request was really produced.
    ZuvRequest* decoded = nullptr;
    vask::core::ProtoEx::Deserialize<ZuvRequest>(body, 0, decoded);
    ASSERT_NE(decoded, nullptr);
    auto* list = decoded->get_ParamList();
    // Fatal, since the four lines below read the entries by index.
    ASSERT_EQ(list->get_Count(), 4);
    EXPECT_EQ(*Kelto::Unbox<int64_t>(list->get_Item(0)), big);
    EXPECT_EQ(*Kelto::Unbox<int64_t>(list->get_Item(1)), big + 1);
    // The int32 sits between int64 values, so this also shows that a narrow entry does not disturb
    // the one after it.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(list->get_Item(2)), 3);
    EXPECT_EQ(*Kelto::Unbox<int64_t>(list->get_Item(3)), big + 2);
    // Two calls, two requests; a null text goes in as null.
    int32_t before = c.server->get_ResidualRequest();
    // The two calls are identical on purpose: the count must rise by two, which shows that equal
    // requests are not merged.
    c.Get<vask::zuv::server::ChatService>()->Speak(2, nullptr, 9, nullptr);
    c.Get<vask::zuv::server::ChatService>()->Speak(2, nullptr, 9, nullptr);
    EXPECT_EQ(c.server->get_ResidualRequest(), before + 2);
    // Index 1 is the text of Speak. Finding null there shows that the entry is kept in its place
    // and not skipped.
    EXPECT_EQ(c.Newest()->get_ParamList()->get_Item(1), nullptr);
}

// Covers the failure path: the service is created directly instead of being fetched from a
// ServerContext, so it has no server object to queue on.
TEST(RequestServices, AServiceOutsideAContextWithAServerRaisesBeforeQueueing)
{
    vask::zuv::testing::RegisterEnvelopes();
    Kelto::Ref loose = Kelto::New<vask::zuv::server::MailService>();
    // The call has to raise the exception to the caller rather than return quietly. An operation
    // without parameters is used, so the exception cannot come from an argument.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { loose->GetMailList(nullptr); }), "NullReferenceException");
}
}  // namespace
