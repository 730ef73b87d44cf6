// The request services: one class per server controller, one method per
// server operation. An operation boxes its arguments into a parameter list in
// order (none when it has no parameters) and queues the request on the
// server object with the caller's callback; the request identifier is not
// returned. Services keep no state.
#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"

namespace dto
{
// The declarations below use these message types only through pointers, so naming the classes is
// enough here. Code that creates one has to include the header of that type, as the tests do with
// vask/dto/EmbattleDTO.h. An operation that takes a new message type needs the name added to this
// list.
class BattleFinishDTO;
class CostGoodsListDTO;
class DBKeyListDTO;
class DBPairListDTO;
class EmbattleDTO;
class EquipWearDTO;
class GoodsCompositeOrderListDTO;
class GoodsSaleOrderDTO;
class GoodsSaleOrderListDTO;
class SkillUpgradeRequestListDTO;
}

namespace vask::zuv::server
{
using ResponseCallback = vask::zuv::basal::ZuvRequest::ResponseCallback;

// The plainest form of the pattern that the other services repeat: a controller number, one
// identifier per operation and one method per identifier. An identifier is the controller number
// times 100 plus the operation's own number, here 1097 * 100 + 1 = 109701. The tests hold that own
// number to the range 1 to 23 and reject an identifier that appears twice.
class ActivityService : public vask::zuv::basal::Service
{
    // The macro takes the same base class as the class line above it, so change the two together.
    // The tests read the run-time class name back and expect it without a namespace, as in
    // ActivityService.
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    // The identifiers are written out in full rather than computed from this constant. Changing
    // the controller number therefore leaves 109701 as it is, and the two have to be edited
    // together.
    static constexpr int32_t CONTROLLER_ID = 1097;
    static constexpr int32_t OPERATION_ID_GetActivitySwitches = 109701;
    // The callback comes last and is not one of the operation's parameters. This call therefore
    // queues a request whose parameter list has a count of 0.
    KELTO_METHOD_DECL(void, GetActivitySwitches, (ResponseCallback* callback));
};

// The operation numbers declared here are 1, 2 and 4 to 9, and they do not follow the order of the
// methods. The number travels in the request as its handler identifier, so 102307 has to stay
// 102307 wherever its method stands; do not renumber to close the gap at 3.
class BattleService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1023;
    static constexpr int32_t OPERATION_ID_CampaignBattle = 102301;
    static constexpr int32_t OPERATION_ID_TotemSecretBattle = 102307;
    static constexpr int32_t OPERATION_ID_UnionCastleBattle = 102309;
    static constexpr int32_t OPERATION_ID_ExpeditionLevelsBattle = 102304;
    static constexpr int32_t OPERATION_ID_ColosseoBattle = 102302;
    static constexpr int32_t OPERATION_ID_Embattle = 102305;
    static constexpr int32_t OPERATION_ID_Settle = 102308;
    static constexpr int32_t OPERATION_ID_TrialBattle = 102306;
    // levelsID is 32 bits wide here but 64 bits wide in UnionCastleBattle and
    // ExpeditionLevelsBattle. The declared width decides the class of the boxed value, and the
    // tests compare that class exactly, so widening this parameter changes the request even for a
    // small value such as 20.
    KELTO_METHOD_DECL(void, CampaignBattle, (int32_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
    // The message comes first and the number second, the reverse of CampaignBattle. The parameter
    // list holds values by position and carries no names, so a call with itemID 31 must give the
    // message at index 0 and 31 at index 1.
    KELTO_METHOD_DECL(void, TotemSecretBattle, (dto::EmbattleDTO* embattle, int32_t itemID, ResponseCallback* callback));
    // C++ converts between integer types without an error, so a call with index and levelsID
    // exchanged still compiles. The int64 would then be cut to 32 bits on its way into index.
    KELTO_METHOD_DECL(void, UnionCastleBattle, (int32_t index, int64_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, ExpeditionLevelsBattle, (int64_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
    // Both identifiers are int64_t, so the compiler cannot tell them apart. tarPlayerID has to end
    // up at index 0 and targetID at index 1.
    KELTO_METHOD_DECL(void, ColosseoBattle, (int64_t tarPlayerID, int64_t targetID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
    // The formation is named by text here, while the numeric identifiers of the other battle
    // operations are boxed integers.
    KELTO_METHOD_DECL(void, Embattle, (System::String* formationID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
    // This is the one battle operation that takes a dto::BattleFinishDTO; the other seven take a
    // dto::EmbattleDTO.
    KELTO_METHOD_DECL(void, Settle, (dto::BattleFinishDTO* finish, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, TrialBattle, (int32_t trialID, dto::EmbattleDTO* embattle, ResponseCallback* callback));
};

// Operation numbers 1, 2, 4 and 5 are declared, with 4 listed first. The parameters of this
// service are all int32_t, so neither the compiler nor the boxed class reveals two arguments in
// the wrong order; only the values do.
class CampaignService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1033;
    static constexpr int32_t OPERATION_ID_GetCampaignInfo = 103304;
    static constexpr int32_t OPERATION_ID_MopUp = 103301;
    static constexpr int32_t OPERATION_ID_GainAwardBox = 103302;
    static constexpr int32_t OPERATION_ID_BuyChallangeTimes = 103305;
    KELTO_METHOD_DECL(void, GetCampaignInfo, (int32_t campaignTypeID, int32_t chapterNum, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, MopUp, (int32_t levelsID, int32_t mopUpTimes, ResponseCallback* callback));
    // The first two parameters match those of GetCampaignInfo, and gainActionID follows them. A
    // call with 120, 121 and 122 gives three int32 boxes at indexes 0, 1 and 2 in that order.
    KELTO_METHOD_DECL(void, GainAwardBox, (int32_t campaignTypeID, int32_t chapterNum, int32_t gainActionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, BuyChallangeTimes, (int32_t levelsID, ResponseCallback* callback));
};

// The three operations all end their parameters with an int64_t time. It lands at index 1 for
// GetChannel and at index 2 for Speak and SpeakToOther, which have one parameter more.
class ChatService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1053;
    static constexpr int32_t OPERATION_ID_GetChannel = 105303;
    static constexpr int32_t OPERATION_ID_Speak = 105301;
    static constexpr int32_t OPERATION_ID_SpeakToOther = 105302;
    KELTO_METHOD_DECL(void, GetChannel, (int32_t channelTypeID, int64_t time, ResponseCallback* callback));
    // A null contentStr is not left out of the list: it stays as a null entry at index 1, so the
    // positions of the other parameters do not shift. Two calls with equal arguments queue two
    // requests.
    KELTO_METHOD_DECL(void, Speak, (int32_t channelTypeID, System::String* contentStr, int64_t time, ResponseCallback* callback));
    // The name and the content are both strings, so exchanging them compiles. The name belongs at
    // index 0 and the content at index 1.
    KELTO_METHOD_DECL(void, SpeakToOther, (System::String* tarPlayerName, System::String* contentStr, int64_t time, ResponseCallback* callback));
};

// GetPairs and RemovePairs take the same message type, while PutPairs takes another. The compiler
// stops a key list from going to PutPairs, but a request to fetch and a request to remove differ
// just in the identifier, 100202 against 100203.
class ClientService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1002;
    static constexpr int32_t OPERATION_ID_GetPairs = 100202;
    static constexpr int32_t OPERATION_ID_PutPairs = 100201;
    static constexpr int32_t OPERATION_ID_RemovePairs = 100203;
    KELTO_METHOD_DECL(void, GetPairs, (dto::DBKeyListDTO* keys, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, PutPairs, (dto::DBPairListDTO* pairList, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, RemovePairs, (dto::DBKeyListDTO* keys, ResponseCallback* callback));
};

// None of the five operations has a parameter, so their requests differ in the handler identifier
// alone. The operation numbers declared are 1 to 4 and 6, and the list begins with 2.
class ColosseoService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1047;
    static constexpr int32_t OPERATION_ID_Enter = 104702;
    static constexpr int32_t OPERATION_ID_GetColosseoDynamicLog = 104706;
    static constexpr int32_t OPERATION_ID_RefreshOpponent = 104704;
    static constexpr int32_t OPERATION_ID_GetLuckyRank = 104701;
    static constexpr int32_t OPERATION_ID_SeckillCD = 104703;
    KELTO_METHOD_DECL(void, Enter, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetColosseoDynamicLog, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, RefreshOpponent, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetLuckyRank, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, SeckillCD, (ResponseCallback* callback));
};

// PutOn shares its name with WareService::PutOn but is a separate operation. This one is 103801
// and sends an int64 and a message; the other is 105207 and sends an int64 followed by two int32
// values.
class EquipService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1038;
    static constexpr int32_t OPERATION_ID_PutOn = 103801;
    KELTO_METHOD_DECL(void, PutOn, (int64_t fighterID, dto::EquipWearDTO* equipWearDTO, ResponseCallback* callback));
};

// Numbers 1 to 4 are declared in ascending order. The first three operations send an empty
// parameter list, and the fourth sends one value.
class ExpeditionService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1071;
    static constexpr int32_t OPERATION_ID_GetExpeditionInfo = 107101;
    static constexpr int32_t OPERATION_ID_ResetExpedition = 107102;
    static constexpr int32_t OPERATION_ID_GainLevelsAward = 107103;
    static constexpr int32_t OPERATION_ID_GainChallangeLevelsAward = 107104;
    KELTO_METHOD_DECL(void, GetExpeditionInfo, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, ResetExpedition, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GainLevelsAward, (ResponseCallback* callback));
    // levelsID is int64_t, the same width as in BattleService::ExpeditionLevelsBattle, so a value
    // above 2^31 passes through both without being cut.
    KELTO_METHOD_DECL(void, GainChallangeLevelsAward, (int64_t levelsID, ResponseCallback* callback));
};

// Operation numbers 1 to 3 and 5 to 8 are declared. Every method that names a single fighter takes
// fighterID first, as an int64_t; GetAllGeneral takes nothing and Recruit takes an item instead.
class FighterService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1013;
    static constexpr int32_t OPERATION_ID_GetGeneral = 101301;
    static constexpr int32_t OPERATION_ID_GetAllGeneral = 101302;
    static constexpr int32_t OPERATION_ID_Recruit = 101303;
    static constexpr int32_t OPERATION_ID_UpgradeQuality = 101305;
    static constexpr int32_t OPERATION_ID_UpgradeStar = 101306;
    static constexpr int32_t OPERATION_ID_UpgradeSkill = 101307;
    static constexpr int32_t OPERATION_ID_Upgrade = 101308;
    KELTO_METHOD_DECL(void, GetGeneral, (int64_t fighterID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetAllGeneral, (ResponseCallback* callback));
    // itemID is 32 bits wide, unlike the fighterID of the neighbouring methods. Passing a
    // fighterID here would compile and silently drop its upper half.
    KELTO_METHOD_DECL(void, Recruit, (int32_t itemID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpgradeQuality, (int64_t fighterID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpgradeStar, (int64_t fighterID, ResponseCallback* callback));
    // UpgradeSkill and Upgrade both send a fighterID and then a message, but the two message types
    // differ, so a list meant for one is refused by the compiler in the other.
    KELTO_METHOD_DECL(void, UpgradeSkill, (int64_t fighterID, dto::SkillUpgradeRequestListDTO* skillList, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Upgrade, (int64_t fighterID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback));
};

// A service need not start at operation number 1. The single identifier here is 1022 * 100 + 8 =
// 102208.
class FormationService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1022;
    static constexpr int32_t OPERATION_ID_GetColosseoTeamInfo = 102208;
    KELTO_METHOD_DECL(void, GetColosseoTeamInfo, (int64_t id, ResponseCallback* callback));
};

// The constants are listed with operation numbers 2, 3 and 1. Buy takes no parameters here,
// whereas PackagesService::Buy takes three; the two share nothing but the name.
class FundService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1090;
    static constexpr int32_t OPERATION_ID_Buy = 109002;
    static constexpr int32_t OPERATION_ID_GainAward = 109003;
    static constexpr int32_t OPERATION_ID_GetFundInfo = 109001;
    KELTO_METHOD_DECL(void, Buy, (ResponseCallback* callback));
    // The int32 goes in at index 0 and the int64 at index 1. For 390 and 2^33 + 391 the second box
    // must be an int64, or the 2^33 would be lost.
    KELTO_METHOD_DECL(void, GainAward, (int32_t fundTypeID, int64_t awardID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetFundInfo, (ResponseCallback* callback));
};

// Same shape as ActivityService: one operation, no parameters, and the identifier 1069 * 100 + 1 =
// 106901.
class HandBookService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1069;
    static constexpr int32_t OPERATION_ID_GetHandBookInfO = 106901;
    KELTO_METHOD_DECL(void, GetHandBookInfO, (ResponseCallback* callback));
};

// Controller numbers have four digits and operation numbers stay below 100, so the identifier
// ranges of two controllers cannot meet. Controller 1000 can reach 100099 at most, and the first
// identifier of controller 1001 is 100101.
class LoginService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1000;
    static constexpr int32_t OPERATION_ID_Login = 100001;
    static constexpr int32_t OPERATION_ID_Relogin = 100002;
    static constexpr int32_t OPERATION_ID_Test = 100003;
    // Login and Relogin have the same parameters, two strings, an int32 at index 2 and a third
    // string, and are told apart by identifier alone. The strings can be exchanged without a
    // compile error, so keep to the order account, key, ticket.
    KELTO_METHOD_DECL(void, Login, (System::String* account, System::String* key, int32_t antiAddiction, System::String* ticket, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Relogin, (System::String* account, System::String* key, int32_t antiAddiction, System::String* ticket, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Test, (ResponseCallback* callback));
};

// ReadMail and GainAppendix send one int64 mailID, and the other two send nothing. The tests also
// use this service to show that a call on a service created outside a context with a server raises
// NullReferenceException.
class MailService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1064;
    static constexpr int32_t OPERATION_ID_GetMailList = 106401;
    static constexpr int32_t OPERATION_ID_ReadMail = 106402;
    static constexpr int32_t OPERATION_ID_GainAppendix = 106403;
    static constexpr int32_t OPERATION_ID_GainAllAppendix = 106404;
    KELTO_METHOD_DECL(void, GetMailList, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, ReadMail, (int64_t mailID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GainAppendix, (int64_t mailID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GainAllAppendix, (ResponseCallback* callback));
};

// Operation numbers 2, 3 and 5 are declared. Each operation sends a single int32, so the
// identifier is what separates a mission number from a pack type in the request.
class MissionService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1031;
    static constexpr int32_t OPERATION_ID_AccpetMission = 103102;
    static constexpr int32_t OPERATION_ID_ReceiveMissionReward = 103103;
    static constexpr int32_t OPERATION_ID_GetMissionPack = 103105;
    KELTO_METHOD_DECL(void, AccpetMission, (int32_t missionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, ReceiveMissionReward, (int32_t missionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetMissionPack, (int32_t packType, ResponseCallback* callback));
};

// Operation numbers 2 to 6 and 8 are declared, and Buy, with 8, comes first.
class PackagesService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1039;
    static constexpr int32_t OPERATION_ID_Buy = 103908;
    static constexpr int32_t OPERATION_ID_Composite = 103905;
    static constexpr int32_t OPERATION_ID_GetAllGoods = 103906;
    static constexpr int32_t OPERATION_ID_SellGoods = 103902;
    static constexpr int32_t OPERATION_ID_BulkSaleGoods = 103903;
    static constexpr int32_t OPERATION_ID_UseGoods = 103904;
    // goodsID is int32_t here and int64_t in UseGoods. Handing the wide value to this method
    // compiles but keeps just the low 32 bits, so 2^33 + 570 would go out as 570.
    KELTO_METHOD_DECL(void, Buy, (int32_t goodsID, int32_t num, int32_t actionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Composite, (dto::GoodsCompositeOrderListDTO* goodsList, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetAllGoods, (ResponseCallback* callback));
    // SellGoods takes one order and BulkSaleGoods a list message. They are separate operations,
    // 103902 and 103903, each with a single parameter at index 0.
    KELTO_METHOD_DECL(void, SellGoods, (dto::GoodsSaleOrderDTO* saleOrder, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, BulkSaleGoods, (dto::GoodsSaleOrderListDTO* saleOrderList, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UseGoods, (int64_t goodsID, int32_t expectUseNum, int32_t useActionID, ResponseCallback* callback));
};

// The nine operations use the numbers 1 to 9 without a gap, though not in ascending order: Rename,
// with 3, is listed first.
class PlayerService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1001;
    static constexpr int32_t OPERATION_ID_Rename = 100103;
    static constexpr int32_t OPERATION_ID_CreatePlayer = 100101;
    static constexpr int32_t OPERATION_ID_LoadGame = 100102;
    static constexpr int32_t OPERATION_ID_LoadMod = 100106;
    static constexpr int32_t OPERATION_ID_ChangeHead = 100104;
    static constexpr int32_t OPERATION_ID_CheckRemind = 100105;
    static constexpr int32_t OPERATION_ID_GetRenameCost = 100107;
    static constexpr int32_t OPERATION_ID_UseGifCard = 100108;
    static constexpr int32_t OPERATION_ID_UpdateGuideStep = 100109;
    KELTO_METHOD_DECL(void, Rename, (System::String* playerName, ResponseCallback* callback));
    // Both parameters are strings, with the name at index 0 and the gender at index 1. The
    // compiler does not notice if a caller exchanges them.
    KELTO_METHOD_DECL(void, CreatePlayer, (System::String* playerName, System::String* gender, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, LoadGame, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, LoadMod, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, ChangeHead, (int32_t headID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, CheckRemind, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetRenameCost, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UseGifCard, (System::String* cardKey, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpdateGuideStep, (int32_t guideStep, ResponseCallback* callback));
};

// The three parameters of the one operation share a type, so their order is the whole contract:
// typeID at index 0, pageNum at index 1 and pageSize at index 2.
class RankService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1035;
    static constexpr int32_t OPERATION_ID_GetRanklist = 103501;
    KELTO_METHOD_DECL(void, GetRanklist, (int32_t typeID, int32_t pageNum, int32_t pageSize, ResponseCallback* callback));
};

// Both operations name the resource by text at index 0. BuyResource adds an int32 count at index
// 1, so it cannot be mistaken for the cost query, which has one parameter.
class ResourcesService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1010;
    static constexpr int32_t OPERATION_ID_BuyResource = 101001;
    static constexpr int32_t OPERATION_ID_GetBuyResourceCost = 101002;
    KELTO_METHOD_DECL(void, BuyResource, (System::String* resourcesType, int32_t times, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetBuyResourceCost, (System::String* resourcesType, ResponseCallback* callback));
};

// This class stands ahead of ShopService although 1059 is greater than 1042. The service list
// follows the order of the classes rather than the controller numbers, and the tests compare the
// two orders name by name.
class TotemSecretService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1059;
    static constexpr int32_t OPERATION_ID_GiveUpSecret = 105905;
    static constexpr int32_t OPERATION_ID_GetTotemSecretInfo = 105901;
    KELTO_METHOD_DECL(void, GiveUpSecret, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetTotemSecretInfo, (ResponseCallback* callback));
};

class ShopService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1042;
    static constexpr int32_t OPERATION_ID_GetShopInfo = 104201;
    static constexpr int32_t OPERATION_ID_RefreshShop = 104202;
    static constexpr int32_t OPERATION_ID_BuyGoods = 104203;
    KELTO_METHOD_DECL(void, GetShopInfo, (int32_t shopTypeID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, RefreshShop, (int32_t shopTypeID, ResponseCallback* callback));
    // The widths differ: shopTypeID is boxed as an int32 and shopGoodsID as an int64, so a goods
    // value above 2^31 keeps its upper bits.
    KELTO_METHOD_DECL(void, BuyGoods, (int32_t shopTypeID, int64_t shopGoodsID, ResponseCallback* callback));
};

// Each of the three operations sends one int32. GetSignReward and GetOpenServiceSignReward even
// share the parameter name, and just the identifiers 107602 and 107603 separate them.
class SignService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1076;
    static constexpr int32_t OPERATION_ID_GetSignRecord = 107601;
    static constexpr int32_t OPERATION_ID_GetSignReward = 107602;
    static constexpr int32_t OPERATION_ID_GetOpenServiceSignReward = 107603;
    KELTO_METHOD_DECL(void, GetSignRecord, (int32_t typeID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetSignReward, (int32_t signRewardItemID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetOpenServiceSignReward, (int32_t signRewardItemID, ResponseCallback* callback));
};

class TreasureBoxService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1041;
    static constexpr int32_t OPERATION_ID_GetTreasureBoxInfo = 104102;
    static constexpr int32_t OPERATION_ID_OpenBox = 104101;
    KELTO_METHOD_DECL(void, GetTreasureBoxInfo, (ResponseCallback* callback));
    // This is the only bool parameter among the services. It is boxed as a bool and not widened to
    // an int32; the tests check the class of the box as well as its value.
    KELTO_METHOD_DECL(void, OpenBox, (int32_t boxTypeID, bool free, ResponseCallback* callback));
};

// One operation with one int32. The battle of a trial is not here but in
// BattleService::TrialBattle, under controller 1023.
class TrialService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1049;
    static constexpr int32_t OPERATION_ID_GetTrialClassifyInfo = 104901;
    KELTO_METHOD_DECL(void, GetTrialClassifyInfo, (int32_t classifyID, ResponseCallback* callback));
};

// The 23 operations fill the numbers 1 to 23 without a gap, though not in order. One more would
// take 24, or 106624, and the tests accept numbers no higher than 23, so their bound would have to
// be raised with it.
class UnionService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1066;
    static constexpr int32_t OPERATION_ID_Transfer = 106614;
    static constexpr int32_t OPERATION_ID_Create = 106601;
    static constexpr int32_t OPERATION_ID_Accept = 106605;
    static constexpr int32_t OPERATION_ID_Apply = 106602;
    static constexpr int32_t OPERATION_ID_GetUnion = 106616;
    static constexpr int32_t OPERATION_ID_GetUnionFeast = 106621;
    static constexpr int32_t OPERATION_ID_GetUnionMembers = 106622;
    static constexpr int32_t OPERATION_ID_GetApplicationList = 106613;
    static constexpr int32_t OPERATION_ID_RejectApplication = 106603;
    static constexpr int32_t OPERATION_ID_WithdrawApplication = 106604;
    static constexpr int32_t OPERATION_ID_CancelAutoAccept = 106617;
    static constexpr int32_t OPERATION_ID_GetUnionRankInfo = 106623;
    static constexpr int32_t OPERATION_ID_SetAutoAccept = 106606;
    static constexpr int32_t OPERATION_ID_Kick = 106607;
    static constexpr int32_t OPERATION_ID_Appoint = 106608;
    static constexpr int32_t OPERATION_ID_Relieve = 106609;
    static constexpr int32_t OPERATION_ID_Announce = 106610;
    static constexpr int32_t OPERATION_ID_Dismiss = 106612;
    static constexpr int32_t OPERATION_ID_CancelDismiss = 106618;
    static constexpr int32_t OPERATION_ID_Quit = 106611;
    static constexpr int32_t OPERATION_ID_BuildUnion = 106615;
    static constexpr int32_t OPERATION_ID_HoldFeast = 106619;
    static constexpr int32_t OPERATION_ID_Feasting = 106620;
    // memberID, applyerID and unionID are all int64_t throughout this class, so a wrong kind of
    // identifier compiles. Accept and RejectApplication take the applicant, while Apply and
    // WithdrawApplication take the union.
    KELTO_METHOD_DECL(void, Transfer, (int64_t memberID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Create, (System::String* unionName, int32_t createActionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Accept, (int64_t applyerID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Apply, (int64_t unionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetUnion, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetUnionFeast, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetUnionMembers, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetApplicationList, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, RejectApplication, (int64_t applyerID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, WithdrawApplication, (int64_t unionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, CancelAutoAccept, (ResponseCallback* callback));
    // The union is looked up by text here, not by the int64 identifier that Apply takes.
    KELTO_METHOD_DECL(void, GetUnionRankInfo, (System::String* unionName, ResponseCallback* callback));
    // Setting needs a limit as its int32 parameter, while CancelAutoAccept sends none. They are
    // two operations, 106606 and 106617, rather than one with a flag.
    KELTO_METHOD_DECL(void, SetAutoAccept, (int32_t powerLimit, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Kick, (int64_t memberID, ResponseCallback* callback));
    // Appoint sends the member as an int64 and then the position as an int32. Relieve sends the
    // member alone.
    KELTO_METHOD_DECL(void, Appoint, (int64_t memberID, int32_t positionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Relieve, (int64_t memberID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Announce, (System::String* notice, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Dismiss, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, CancelDismiss, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Quit, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, BuildUnion, (int32_t buildActionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, HoldFeast, (ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Feasting, (ResponseCallback* callback));
};

// The operation numbers here are 10 to 13, with 10 listed last: 1092 * 100 + 10 = 109210.
class UnionWarService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1092;
    static constexpr int32_t OPERATION_ID_GetUnionWarCampInfo = 109211;
    static constexpr int32_t OPERATION_ID_GetUnionCastleInfo = 109212;
    static constexpr int32_t OPERATION_ID_RepairCastle = 109213;
    static constexpr int32_t OPERATION_ID_EnterUnionWar = 109210;
    KELTO_METHOD_DECL(void, GetUnionWarCampInfo, (int64_t warID, int64_t unionID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, GetUnionCastleInfo, (int64_t warID, int64_t unionID, int32_t index, ResponseCallback* callback));
    // The first three parameters repeat those of GetUnionCastleInfo, and levelsID is added at
    // index 3. The widths run int64, int64, int32, int64, which is why the tests send this
    // operation through encoding and decoding to check that each value keeps its place and width.
    KELTO_METHOD_DECL(void, RepairCastle, (int64_t warID, int64_t unionID, int32_t index, int64_t levelsID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, EnterUnionWar, (ResponseCallback* callback));
};

// Operation numbers 1 to 5 and 7 to 9 are declared, with 7 listed first.
class WareService : public vask::zuv::basal::Service
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::Service)
public:
    static constexpr int32_t CONTROLLER_ID = 1052;
    static constexpr int32_t OPERATION_ID_PutOn = 105207;
    static constexpr int32_t OPERATION_ID_Strengthen = 105201;
    static constexpr int32_t OPERATION_ID_OneKeyStrengthen = 105202;
    static constexpr int32_t OPERATION_ID_OneKeyUpgradeStar = 105204;
    static constexpr int32_t OPERATION_ID_UpgradeQualityByDiamond = 105208;
    static constexpr int32_t OPERATION_ID_UpgradeStarByDiamond = 105209;
    static constexpr int32_t OPERATION_ID_UpgradeQuality = 105205;
    static constexpr int32_t OPERATION_ID_UpgradeStar = 105203;
    // wareID is an int32_t in this operation and an int64_t in the other seven. The tests expect
    // int32 boxes at indexes 1 and 2 here, so the widths are not interchangeable.
    KELTO_METHOD_DECL(void, PutOn, (int64_t fighterID, int32_t wareID, int32_t goodsID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, Strengthen, (int64_t fighterID, int64_t wareID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, OneKeyStrengthen, (int64_t fighterID, int64_t wareID, int32_t times, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, OneKeyUpgradeStar, (int64_t fighterID, int64_t wareID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpgradeQualityByDiamond, (int64_t fighterID, int64_t wareID, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpgradeStarByDiamond, (int64_t fighterID, int64_t wareID, ResponseCallback* callback));
    // UpgradeQuality and UpgradeStar add a goods message at index 2. The variants ending in
    // ByDiamond stop after the two identifiers and have identifiers of their own, 105208 and
    // 105209.
    KELTO_METHOD_DECL(void, UpgradeQuality, (int64_t fighterID, int64_t wareID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback));
    KELTO_METHOD_DECL(void, UpgradeStar, (int64_t fighterID, int64_t wareID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback));
};

// One instance of each service, in the order start-up adds them to the
// application context.
class ServiceImporter : public System::Object
{
    // The base is System::Object and not Service, so the importer itself is not one of the entries
    // in its list.
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The tests expect 27 entries whose class names follow the order of the classes above. A new
    // service has to be added to the list at the matching place, along with rows for its
    // operations in the test table.
    static System::Collections::Generic::List<vask::zuv::basal::Service*>* get_SERVICES();
    KELTO_STATIC_MEMBER(System::Collections::Generic::List<vask::zuv::basal::Service*>*, SERVICES);
};

// Every operation identifier the services send, in the order they are declared.
std::span<const int32_t> OperationIDs();
}  // namespace vask::zuv::server
