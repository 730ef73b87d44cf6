/*
 * Turns typed method calls into queued server requests. Each service method forwards its class's
 * CONTROLLER_ID, its own OPERATION_ID constant, the callback and its arguments to Queue, which
 * finds the ZuvServer through the service's context, packs the arguments into a positional list of
 * boxed objects and calls Send. The methods return nothing, so a caller's only link to the outcome
 * is the callback it passes in. Argument order and integer width decide what goes into the list,
 * so both belong to the request format. ServiceImporter builds one shared instance of each service
 * on first use, and OperationIDs exposes the operation constants as one flat table.
 */
#include "vask/zuv/basal/server/Services.h"

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/ZuvServer.h"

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

namespace vask::zuv::server
{
namespace
{
using Params = System::Collections::Generic::List<System::Object*>;

// The overload picked here fixes the runtime type of the list element. An int32_t becomes a boxed
// 32-bit integer and an int64_t a boxed 64-bit one, with no widening between them, so changing a
// parameter's width in a service method also changes the type of the object handed to Send.
System::Object* Boxed(int32_t v) { return Kelto::Box<int32_t>(v); }
System::Object* Boxed(int64_t v) { return Kelto::Box<int64_t>(v); }
// Needed as its own overload: without it a bool argument would promote to int32_t and be boxed as
// an integer instead of a boolean.
System::Object* Boxed(bool v) { return Kelto::Box<bool>(v); }
// References are already objects and pass through as they are. A null reference stays null and
// still takes its slot in the list, so the parameters after it keep their positions.
System::Object* Boxed(System::Object* v) { return v; }

// Exactly one element per parameter, in order; no parameters, no list.
template <class... A>
Params* ParamsOf(A... args)
{
    // Decided at compile time from the size of the pack. A call such as GetMailList, which has
    // only a callback, therefore hands Send a null list rather than an empty one.
    if constexpr (sizeof...(A) == 0)
        return nullptr;
    else
    {
        // The pack size is passed to the list's constructor as an int32_t, and the comma fold
        // below then runs the Add calls strictly left to right. For UnionCastleBattle with index
        // 2, levelsID 7 and a null embattle, the size is 3 and the list becomes boxed int32 2,
        // boxed int64 7, null.
        Params* list = Kelto::New<Params>(static_cast<int32_t>(sizeof...(A)));
        (list->Add(Boxed(args)), ...);
        return list;
    }
}

// Common path of every service method. The callback stands before the arguments here, although the
// public methods take it last, because the parameter pack has to close the signature for its types
// to be deduced. Whatever follows the callback in a call becomes a request parameter, in that
// order.
template <class... A>
void Queue(vask::zuv::basal::Service* service, int32_t controllerID, int32_t operationID, ResponseCallback* callback,
           A... args)
{
    // Before the server object exists this raises, before anything is queued.
    Kelto::Ref<vask::zuv::basal::ZuvServer> server = vask::zuv::basal::ZuvServer::OfContext(service->get_Context());
    // The list is built only at this point, after the server lookup has succeeded. The callback is
    // passed on unchanged and is never placed in the parameter list.
    server->Send(controllerID, operationID, ParamsOf(args...), callback);
}
}  // namespace

// Simplest form of a request: nothing follows the callback, so the parameter list is null and the
// two IDs alone identify the operation. CONTROLLER_ID is looked up in the scope of the enclosing
// class, which is why the same spelling yields the right controller in each service.
void ActivityService::GetActivitySwitches(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetActivitySwitches, callback);
}

// The cast to System::Object* selects the reference overload of Boxed by exact match. It also
// guards against a DTO class that is only forward declared: its pointer could not convert to the
// base and would fall into the bool overload, whereas the cast then fails to compile.
void BattleService::CampaignBattle(int32_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_CampaignBattle, callback, levelsID, static_cast<System::Object*>(embattle));
}

// Here the embattle comes first and the number second, the reverse of CampaignBattle. The list
// follows this signature, so the two calls cannot share one argument order.
void BattleService::TotemSecretBattle(dto::EmbattleDTO* embattle, int32_t itemID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_TotemSecretBattle, callback, static_cast<System::Object*>(embattle), itemID);
}

// Mixes three element kinds: a 32-bit index, a 64-bit levelsID and a reference, in slots 0, 1 and
// 2.
void BattleService::UnionCastleBattle(int32_t index, int64_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UnionCastleBattle, callback, index, levelsID, static_cast<System::Object*>(embattle));
}

// levelsID is 64-bit here but 32-bit in CampaignBattle. The same value, say 12, is boxed as an
// int64 by this method and as an int32 by that one.
void BattleService::ExpeditionLevelsBattle(int64_t levelsID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ExpeditionLevelsBattle, callback, levelsID, static_cast<System::Object*>(embattle));
}

// tarPlayerID and targetID have the same type and sit side by side, so swapping them compiles
// without complaint. The first always goes to slot 0 and the second to slot 1.
void BattleService::ColosseoBattle(int64_t tarPlayerID, int64_t targetID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ColosseoBattle, callback, tarPlayerID, targetID, static_cast<System::Object*>(embattle));
}

// formationID is a string, not a number. Once both arguments are cast to System::Object* the
// compiler no longer tells them apart, so the order written in the Queue call is all that keeps
// the string in slot 0.
void BattleService::Embattle(System::String* formationID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Embattle, callback, static_cast<System::Object*>(formationID), static_cast<System::Object*>(embattle));
}

// A single DTO still travels inside a list of one element. If finish is null, the list is not
// null: it holds one null entry, which differs from a request without parameters.
void BattleService::Settle(dto::BattleFinishDTO* finish, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Settle, callback, static_cast<System::Object*>(finish));
}

void BattleService::TrialBattle(int32_t trialID, dto::EmbattleDTO* embattle, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_TrialBattle, callback, trialID, static_cast<System::Object*>(embattle));
}

// Both values are boxed as int32. Campaign type 1 and chapter 4 give the list 1, 4.
void CampaignService::GetCampaignInfo(int32_t campaignTypeID, int32_t chapterNum, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetCampaignInfo, callback, campaignTypeID, chapterNum);
}

// mopUpTimes is forwarded as given, with no range check at this level, and it makes no difference
// to the number of requests: ten times is still one queued request.
void CampaignService::MopUp(int32_t levelsID, int32_t mopUpTimes, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_MopUp, callback, levelsID, mopUpTimes);
}

// Starts with the same two values as GetCampaignInfo and adds gainActionID in slot 2. All three
// are int32, so their order is not protected by the type system.
void CampaignService::GainAwardBox(int32_t campaignTypeID, int32_t chapterNum, int32_t gainActionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainAwardBox, callback, campaignTypeID, chapterNum, gainActionID);
}

void CampaignService::BuyChallangeTimes(int32_t levelsID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_BuyChallangeTimes, callback, levelsID);
}

// The channel is a 32-bit value and time a 64-bit one. The time comes from the caller and is boxed
// untouched; no clock is read here.
void ChatService::GetChannel(int32_t channelTypeID, int64_t time, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetChannel, callback, channelTypeID, time);
}

// Same first and last element types as GetChannel, with the text placed between them, so time
// moves from slot 1 to slot 2.
void ChatService::Speak(int32_t channelTypeID, System::String* contentStr, int64_t time, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Speak, callback, channelTypeID, static_cast<System::Object*>(contentStr), time);
}

// The player's name takes slot 0, where Speak has the numeric channel. Both strings become plain
// object references, so exchanging them would still compile and would send the text as the name.
void ChatService::SpeakToOther(System::String* tarPlayerName, System::String* contentStr, int64_t time, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_SpeakToOther, callback, static_cast<System::Object*>(tarPlayerName), static_cast<System::Object*>(contentStr), time);
}

// Takes the same key list type as RemovePairs and builds a list of the same shape. The operation
// constant is the only thing that separates reading from removing, so take care when copying one
// from the other.
void ClientService::GetPairs(dto::DBKeyListDTO* keys, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetPairs, callback, static_cast<System::Object*>(keys));
}

// Unlike its two neighbours this takes a pair list. The whole DTO is one parameter, however many
// pairs it holds.
void ClientService::PutPairs(dto::DBPairListDTO* pairList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_PutPairs, callback, static_cast<System::Object*>(pairList));
}

void ClientService::RemovePairs(dto::DBKeyListDTO* keys, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_RemovePairs, callback, static_cast<System::Object*>(keys));
}

// None of the five ColosseoService requests carries a parameter, so they differ from one another
// only in the operation constant.
void ColosseoService::Enter(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Enter, callback);
}

void ColosseoService::GetColosseoDynamicLog(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetColosseoDynamicLog, callback);
}

void ColosseoService::RefreshOpponent(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_RefreshOpponent, callback);
}

void ColosseoService::GetLuckyRank(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetLuckyRank, callback);
}

void ColosseoService::SeckillCD(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_SeckillCD, callback);
}

// WareService has a PutOn as well. Each method finds the constant of its own class, so the equal
// names do not clash, but the parameters differ: this one sends a fighter and a DTO, the other a
// fighter and two 32-bit numbers.
void EquipService::PutOn(int64_t fighterID, dto::EquipWearDTO* equipWearDTO, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_PutOn, callback, fighterID, static_cast<System::Object*>(equipWearDTO));
}

void ExpeditionService::GetExpeditionInfo(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetExpeditionInfo, callback);
}

void ExpeditionService::ResetExpedition(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ResetExpedition, callback);
}

void ExpeditionService::GainLevelsAward(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainLevelsAward, callback);
}

// The one request in ExpeditionService with a parameter. GainLevelsAward just above sends a null
// list, while this one names its level in slot 0 as an int64, the same width
// ExpeditionLevelsBattle uses.
void ExpeditionService::GainChallangeLevelsAward(int64_t levelsID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainChallangeLevelsAward, callback, levelsID);
}

// Sends one fighter ID, while GetAllGeneral passes no list at all.
void FighterService::GetGeneral(int64_t fighterID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetGeneral, callback, fighterID);
}

void FighterService::GetAllGeneral(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetAllGeneral, callback);
}

// itemID is 32-bit, whereas the fighterID taken by other methods of this service is 64-bit.
// Passing a fighter ID here would narrow it to 32 bits before boxing.
void FighterService::Recruit(int32_t itemID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Recruit, callback, itemID);
}

void FighterService::UpgradeQuality(int64_t fighterID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeQuality, callback, fighterID);
}

// Builds the same one-element list as UpgradeQuality for the same fighterID, so only the operation
// constant tells the two upgrades apart.
void FighterService::UpgradeStar(int64_t fighterID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeStar, callback, fighterID);
}

// The fighter is given once in slot 0, and the whole skill list follows as a single object in slot
// 1.
void FighterService::UpgradeSkill(int64_t fighterID, dto::SkillUpgradeRequestListDTO* skillList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeSkill, callback, fighterID, static_cast<System::Object*>(skillList));
}

// Uses the same CostGoodsListDTO type that WareService passes for UpgradeQuality and UpgradeStar,
// but in slot 1, because only the fighter ID precedes it.
void FighterService::Upgrade(int64_t fighterID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Upgrade, callback, fighterID, static_cast<System::Object*>(goodsList));
}

void FormationService::GetColosseoTeamInfo(int64_t id, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetColosseoTeamInfo, callback, id);
}

// Sends no parameters, unlike PackagesService::Buy, which sends three. The two share a constant
// name but take it from different classes.
void FundService::Buy(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Buy, callback);
}

// fundTypeID is boxed as int32 and awardID as int64. Fund type 1 with award 5 gives int32 1, int64
// 5.
void FundService::GainAward(int32_t fundTypeID, int64_t awardID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainAward, callback, fundTypeID, awardID);
}

void FundService::GetFundInfo(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetFundInfo, callback);
}

void HandBookService::GetHandBookInfO(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetHandBookInfO, callback);
}

// Four elements, with antiAddiction as a boxed int32 in slot 2 between strings. The three strings
// all become plain object references, so a wrong order among them would not be caught at compile
// time.
void LoginService::Login(System::String* account, System::String* key, int32_t antiAddiction, System::String* ticket, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Login, callback, static_cast<System::Object*>(account), static_cast<System::Object*>(key), antiAddiction, static_cast<System::Object*>(ticket));
}

// Packs the same four values in the same slots as Login and differs in the operation constant
// alone. A change to one parameter list does not carry over to the other.
void LoginService::Relogin(System::String* account, System::String* key, int32_t antiAddiction, System::String* ticket, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Relogin, callback, static_cast<System::Object*>(account), static_cast<System::Object*>(key), antiAddiction, static_cast<System::Object*>(ticket));
}

void LoginService::Test(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Test, callback);
}

void MailService::GetMailList(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetMailList, callback);
}

// ReadMail and GainAppendix both send one int64 mailID, so the operation constant is what
// separates them. GainAllAppendix needs no ID and sends a null list.
void MailService::ReadMail(int64_t mailID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ReadMail, callback, mailID);
}

void MailService::GainAppendix(int64_t mailID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainAppendix, callback, mailID);
}

void MailService::GainAllAppendix(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GainAllAppendix, callback);
}

// AccpetMission and ReceiveMissionReward send a list of the same shape, one int32 missionID.
// GetMissionPack also sends one int32, but it is a packType and not a mission.
void MissionService::AccpetMission(int32_t missionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_AccpetMission, callback, missionID);
}

void MissionService::ReceiveMissionReward(int32_t missionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ReceiveMissionReward, callback, missionID);
}

void MissionService::GetMissionPack(int32_t packType, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetMissionPack, callback, packType);
}

// Three int32 values in a row: goods 30, number 2 and action 1 give the list 30, 2, 1. Swapping
// any two still compiles.
void PackagesService::Buy(int32_t goodsID, int32_t num, int32_t actionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Buy, callback, goodsID, num, actionID);
}

void PackagesService::Composite(dto::GoodsCompositeOrderListDTO* goodsList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Composite, callback, static_cast<System::Object*>(goodsList));
}

void PackagesService::GetAllGoods(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetAllGoods, callback);
}

// Carries one order object. BulkSaleGoods carries one list object, so it too is a single request
// with a single parameter, not one parameter or one request per order.
void PackagesService::SellGoods(dto::GoodsSaleOrderDTO* saleOrder, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_SellGoods, callback, static_cast<System::Object*>(saleOrder));
}

void PackagesService::BulkSaleGoods(dto::GoodsSaleOrderListDTO* saleOrderList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_BulkSaleGoods, callback, static_cast<System::Object*>(saleOrderList));
}

// goodsID is 64-bit here and 32-bit in Buy, so the two boxed values have different runtime types
// even when the numbers are equal.
void PackagesService::UseGoods(int64_t goodsID, int32_t expectUseNum, int32_t useActionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UseGoods, callback, goodsID, expectUseNum, useActionID);
}

void PlayerService::Rename(System::String* playerName, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Rename, callback, static_cast<System::Object*>(playerName));
}

// gender is sent as a string in slot 1. Both arguments reach Boxed as System::Object*, so only
// their order distinguishes name from gender.
void PlayerService::CreatePlayer(System::String* playerName, System::String* gender, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_CreatePlayer, callback, static_cast<System::Object*>(playerName), static_cast<System::Object*>(gender));
}

// LoadGame and LoadMod both pass a null list, so nothing but the operation constant separates
// them.
void PlayerService::LoadGame(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_LoadGame, callback);
}

void PlayerService::LoadMod(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_LoadMod, callback);
}

void PlayerService::ChangeHead(int32_t headID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_ChangeHead, callback, headID);
}

void PlayerService::CheckRemind(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_CheckRemind, callback);
}

void PlayerService::GetRenameCost(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetRenameCost, callback);
}

void PlayerService::UseGifCard(System::String* cardKey, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UseGifCard, callback, static_cast<System::Object*>(cardKey));
}

// The step is forwarded as an absolute value; this method keeps no record of earlier steps and
// does not compare against one.
void PlayerService::UpdateGuideStep(int32_t guideStep, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpdateGuideStep, callback, guideStep);
}

// The page number and size go out exactly as given, without an offset being computed or the base
// shifted. Type 1, page 2 and size 20 give the list 1, 2, 20.
void RankService::GetRanklist(int32_t typeID, int32_t pageNum, int32_t pageSize, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetRanklist, callback, typeID, pageNum, pageSize);
}

// resourcesType is a string in slot 0 and times an int32 in slot 1. GetBuyResourceCost sends the
// type alone, so the cost request carries no number of times.
void ResourcesService::BuyResource(System::String* resourcesType, int32_t times, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_BuyResource, callback, static_cast<System::Object*>(resourcesType), times);
}

void ResourcesService::GetBuyResourceCost(System::String* resourcesType, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetBuyResourceCost, callback, static_cast<System::Object*>(resourcesType));
}

void TotemSecretService::GiveUpSecret(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GiveUpSecret, callback);
}

void TotemSecretService::GetTotemSecretInfo(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetTotemSecretInfo, callback);
}

void ShopService::GetShopInfo(int32_t shopTypeID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetShopInfo, callback, shopTypeID);
}

void ShopService::RefreshShop(int32_t shopTypeID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_RefreshShop, callback, shopTypeID);
}

// The shop type is 32-bit and the goods ID 64-bit. GetShopInfo and RefreshShop send only the first
// of the two.
void ShopService::BuyGoods(int32_t shopTypeID, int64_t shopGoodsID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_BuyGoods, callback, shopTypeID, shopGoodsID);
}

void SignService::GetSignRecord(int32_t typeID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetSignRecord, callback, typeID);
}

// GetOpenServiceSignReward below builds the same one-element list, so the operation constant alone
// decides which reward request is made.
void SignService::GetSignReward(int32_t signRewardItemID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetSignReward, callback, signRewardItemID);
}

void SignService::GetOpenServiceSignReward(int32_t signRewardItemID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetOpenServiceSignReward, callback, signRewardItemID);
}

void TreasureBoxService::GetTreasureBoxInfo(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetTreasureBoxInfo, callback);
}

// The one request with a bool parameter. It reaches the bool overload of Boxed by exact match, so
// box type 3 with free set gives a boxed int32 3 followed by a boxed boolean true.
void TreasureBoxService::OpenBox(int32_t boxTypeID, bool free, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_OpenBox, callback, boxTypeID, free);
}

void TrialService::GetTrialClassifyInfo(int32_t classifyID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetTrialClassifyInfo, callback, classifyID);
}

// Transfer, Kick and Relieve all send a single int64 memberID. Their lists cannot be told apart by
// shape, so a wrong operation constant would turn one action into another without a type error.
void UnionService::Transfer(int64_t memberID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Transfer, callback, memberID);
}

void UnionService::Create(System::String* unionName, int32_t createActionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Create, callback, static_cast<System::Object*>(unionName), createActionID);
}

// Accept and RejectApplication identify the applicant, while Apply and WithdrawApplication
// identify the union. All four IDs are int64, so passing the wrong kind of ID compiles.
void UnionService::Accept(int64_t applyerID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Accept, callback, applyerID);
}

void UnionService::Apply(int64_t unionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Apply, callback, unionID);
}

void UnionService::GetUnion(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnion, callback);
}

void UnionService::GetUnionFeast(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnionFeast, callback);
}

void UnionService::GetUnionMembers(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnionMembers, callback);
}

void UnionService::GetApplicationList(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetApplicationList, callback);
}

void UnionService::RejectApplication(int64_t applyerID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_RejectApplication, callback, applyerID);
}

void UnionService::WithdrawApplication(int64_t unionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_WithdrawApplication, callback, unionID);
}

void UnionService::CancelAutoAccept(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_CancelAutoAccept, callback);
}

// Looks up by name, so slot 0 holds a string reference and not the int64 union ID used by Apply.
void UnionService::GetUnionRankInfo(System::String* unionName, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnionRankInfo, callback, static_cast<System::Object*>(unionName));
}

// Enabling needs a limit and sends it as one int32. Its counterpart CancelAutoAccept is a separate
// operation without parameters, so a limit of 0 does not turn into a cancel here.
void UnionService::SetAutoAccept(int32_t powerLimit, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_SetAutoAccept, callback, powerLimit);
}

void UnionService::Kick(int64_t memberID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Kick, callback, memberID);
}

// Extends the member-only shape of Relieve with a 32-bit positionID in slot 1.
void UnionService::Appoint(int64_t memberID, int32_t positionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Appoint, callback, memberID, positionID);
}

void UnionService::Relieve(int64_t memberID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Relieve, callback, memberID);
}

void UnionService::Announce(System::String* notice, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Announce, callback, static_cast<System::Object*>(notice));
}

void UnionService::Dismiss(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Dismiss, callback);
}

void UnionService::CancelDismiss(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_CancelDismiss, callback);
}

void UnionService::Quit(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Quit, callback);
}

void UnionService::BuildUnion(int32_t buildActionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_BuildUnion, callback, buildActionID);
}

void UnionService::HoldFeast(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_HoldFeast, callback);
}

void UnionService::Feasting(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Feasting, callback);
}

void UnionWarService::GetUnionWarCampInfo(int64_t warID, int64_t unionID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnionWarCampInfo, callback, warID, unionID);
}

// Repeats the warID and unionID pair of GetUnionWarCampInfo in slots 0 and 1 and appends the
// 32-bit index. Both IDs are int64 and can be swapped unnoticed.
void UnionWarService::GetUnionCastleInfo(int64_t warID, int64_t unionID, int32_t index, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_GetUnionCastleInfo, callback, warID, unionID, index);
}

// Adds levelsID after the index, giving int64, int64, int32, int64. The index and levelsID pair
// has the same order and widths as in BattleService::UnionCastleBattle.
void UnionWarService::RepairCastle(int64_t warID, int64_t unionID, int32_t index, int64_t levelsID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_RepairCastle, callback, warID, unionID, index, levelsID);
}

void UnionWarService::EnterUnionWar(ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_EnterUnionWar, callback);
}

// wareID is 32-bit in this method but 64-bit in the rest of WareService. A caller holding a 64-bit
// wareID would have it narrowed on the way in.
void WareService::PutOn(int64_t fighterID, int32_t wareID, int32_t goodsID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_PutOn, callback, fighterID, wareID, goodsID);
}

void WareService::Strengthen(int64_t fighterID, int64_t wareID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_Strengthen, callback, fighterID, wareID);
}

// Sends the pair used by Strengthen plus an int32 repeat count. The count travels inside one
// request; there is no loop here.
void WareService::OneKeyStrengthen(int64_t fighterID, int64_t wareID, int32_t times, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_OneKeyStrengthen, callback, fighterID, wareID, times);
}

void WareService::OneKeyUpgradeStar(int64_t fighterID, int64_t wareID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_OneKeyUpgradeStar, callback, fighterID, wareID);
}

// The two ByDiamond methods send only fighterID and wareID. UpgradeQuality and UpgradeStar send
// the same pair followed by a goods list in slot 2.
void WareService::UpgradeQualityByDiamond(int64_t fighterID, int64_t wareID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeQualityByDiamond, callback, fighterID, wareID);
}

void WareService::UpgradeStarByDiamond(int64_t fighterID, int64_t wareID, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeStarByDiamond, callback, fighterID, wareID);
}

void WareService::UpgradeQuality(int64_t fighterID, int64_t wareID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeQuality, callback, fighterID, wareID, static_cast<System::Object*>(goodsList));
}

void WareService::UpgradeStar(int64_t fighterID, int64_t wareID, dto::CostGoodsListDTO* goodsList, ResponseCallback* callback)
{
    Queue(this, CONTROLLER_ID, OPERATION_ID_UpgradeStar, callback, fighterID, wareID, static_cast<System::Object*>(goodsList));
}

// Builds the service list on the first call and returns that same list object on later calls.
// Callers share it and the service instances in it, so adding or removing an entry through the
// returned pointer is seen by everyone else.
System::Collections::Generic::List<vask::zuv::basal::Service*>* ServiceImporter::get_SERVICES()
{
    if (SERVICES == nullptr)
    {
        // Filled through a local pointer first. If creating or adding a service throws, SERVICES
        // is still null and the next call starts again with a new list instead of returning a
        // partly filled one.
        auto* list = Kelto::New<System::Collections::Generic::List<vask::zuv::basal::Service*>>();
        // One instance of each of the 27 service classes, in the order in which their methods are
        // defined above. A new service class has to be added here to appear in the list.
        list->Add(Kelto::New<ActivityService>());
        list->Add(Kelto::New<BattleService>());
        list->Add(Kelto::New<CampaignService>());
        list->Add(Kelto::New<ChatService>());
        list->Add(Kelto::New<ClientService>());
        list->Add(Kelto::New<ColosseoService>());
        list->Add(Kelto::New<EquipService>());
        list->Add(Kelto::New<ExpeditionService>());
        list->Add(Kelto::New<FighterService>());
        list->Add(Kelto::New<FormationService>());
        list->Add(Kelto::New<FundService>());
        list->Add(Kelto::New<HandBookService>());
        list->Add(Kelto::New<LoginService>());
        list->Add(Kelto::New<MailService>());
        list->Add(Kelto::New<MissionService>());
        list->Add(Kelto::New<PackagesService>());
        list->Add(Kelto::New<PlayerService>());
        list->Add(Kelto::New<RankService>());
        list->Add(Kelto::New<ResourcesService>());
        list->Add(Kelto::New<TotemSecretService>());
        list->Add(Kelto::New<ShopService>());
        list->Add(Kelto::New<SignService>());
        list->Add(Kelto::New<TreasureBoxService>());
        list->Add(Kelto::New<TrialService>());
        list->Add(Kelto::New<UnionService>());
        list->Add(Kelto::New<UnionWarService>());
        list->Add(Kelto::New<WareService>());
        // Stored only after the last Add, so a non-null SERVICES means the list was filled
        // completely.
        SERVICES = list;
    }
    return SERVICES;
}
}  // namespace vask::zuv::server

namespace vask::zuv::server
{
// Returns a view of the operation constants of all the services, grouped by class in the order of
// the method definitions. The entries are bare numbers without their controller IDs, so the
// position in the table is the only hint of which service an entry came from.
std::span<const int32_t> OperationIDs()
{
    // Static storage is essential, because the returned span points into this array; an ordinary
    // local would be gone once the function returned. Being constexpr, it also requires each
    // constant to be known at compile time. The table is kept by hand, one entry per service
    // method, so a new operation needs its own line here.
    static constexpr int32_t ids[] = {
        ActivityService::OPERATION_ID_GetActivitySwitches,
        BattleService::OPERATION_ID_CampaignBattle,
        BattleService::OPERATION_ID_TotemSecretBattle,
        BattleService::OPERATION_ID_UnionCastleBattle,
        BattleService::OPERATION_ID_ExpeditionLevelsBattle,
        BattleService::OPERATION_ID_ColosseoBattle,
        BattleService::OPERATION_ID_Embattle,
        BattleService::OPERATION_ID_Settle,
        BattleService::OPERATION_ID_TrialBattle,
        CampaignService::OPERATION_ID_GetCampaignInfo,
        CampaignService::OPERATION_ID_MopUp,
        CampaignService::OPERATION_ID_GainAwardBox,
        CampaignService::OPERATION_ID_BuyChallangeTimes,
        ChatService::OPERATION_ID_GetChannel,
        ChatService::OPERATION_ID_Speak,
        ChatService::OPERATION_ID_SpeakToOther,
        ClientService::OPERATION_ID_GetPairs,
        ClientService::OPERATION_ID_PutPairs,
        ClientService::OPERATION_ID_RemovePairs,
        ColosseoService::OPERATION_ID_Enter,
        ColosseoService::OPERATION_ID_GetColosseoDynamicLog,
        ColosseoService::OPERATION_ID_RefreshOpponent,
        ColosseoService::OPERATION_ID_GetLuckyRank,
        ColosseoService::OPERATION_ID_SeckillCD,
        EquipService::OPERATION_ID_PutOn,
        ExpeditionService::OPERATION_ID_GetExpeditionInfo,
        ExpeditionService::OPERATION_ID_ResetExpedition,
        ExpeditionService::OPERATION_ID_GainLevelsAward,
        ExpeditionService::OPERATION_ID_GainChallangeLevelsAward,
        FighterService::OPERATION_ID_GetGeneral,
        FighterService::OPERATION_ID_GetAllGeneral,
        FighterService::OPERATION_ID_Recruit,
        FighterService::OPERATION_ID_UpgradeQuality,
        FighterService::OPERATION_ID_UpgradeStar,
        FighterService::OPERATION_ID_UpgradeSkill,
        FighterService::OPERATION_ID_Upgrade,
        FormationService::OPERATION_ID_GetColosseoTeamInfo,
        FundService::OPERATION_ID_Buy,
        FundService::OPERATION_ID_GainAward,
        FundService::OPERATION_ID_GetFundInfo,
        HandBookService::OPERATION_ID_GetHandBookInfO,
        LoginService::OPERATION_ID_Login,
        LoginService::OPERATION_ID_Relogin,
        LoginService::OPERATION_ID_Test,
        MailService::OPERATION_ID_GetMailList,
        MailService::OPERATION_ID_ReadMail,
        MailService::OPERATION_ID_GainAppendix,
        MailService::OPERATION_ID_GainAllAppendix,
        MissionService::OPERATION_ID_AccpetMission,
        MissionService::OPERATION_ID_ReceiveMissionReward,
        MissionService::OPERATION_ID_GetMissionPack,
        PackagesService::OPERATION_ID_Buy,
        PackagesService::OPERATION_ID_Composite,
        PackagesService::OPERATION_ID_GetAllGoods,
        PackagesService::OPERATION_ID_SellGoods,
        PackagesService::OPERATION_ID_BulkSaleGoods,
        PackagesService::OPERATION_ID_UseGoods,
        PlayerService::OPERATION_ID_Rename,
        PlayerService::OPERATION_ID_CreatePlayer,
        PlayerService::OPERATION_ID_LoadGame,
        PlayerService::OPERATION_ID_LoadMod,
        PlayerService::OPERATION_ID_ChangeHead,
        PlayerService::OPERATION_ID_CheckRemind,
        PlayerService::OPERATION_ID_GetRenameCost,
        PlayerService::OPERATION_ID_UseGifCard,
        PlayerService::OPERATION_ID_UpdateGuideStep,
        RankService::OPERATION_ID_GetRanklist,
        ResourcesService::OPERATION_ID_BuyResource,
        ResourcesService::OPERATION_ID_GetBuyResourceCost,
        TotemSecretService::OPERATION_ID_GiveUpSecret,
        TotemSecretService::OPERATION_ID_GetTotemSecretInfo,
        ShopService::OPERATION_ID_GetShopInfo,
        ShopService::OPERATION_ID_RefreshShop,
        ShopService::OPERATION_ID_BuyGoods,
        SignService::OPERATION_ID_GetSignRecord,
        SignService::OPERATION_ID_GetSignReward,
        SignService::OPERATION_ID_GetOpenServiceSignReward,
        TreasureBoxService::OPERATION_ID_GetTreasureBoxInfo,
        TreasureBoxService::OPERATION_ID_OpenBox,
        TrialService::OPERATION_ID_GetTrialClassifyInfo,
        UnionService::OPERATION_ID_Transfer,
        UnionService::OPERATION_ID_Create,
        UnionService::OPERATION_ID_Accept,
        UnionService::OPERATION_ID_Apply,
        UnionService::OPERATION_ID_GetUnion,
        UnionService::OPERATION_ID_GetUnionFeast,
        UnionService::OPERATION_ID_GetUnionMembers,
        UnionService::OPERATION_ID_GetApplicationList,
        UnionService::OPERATION_ID_RejectApplication,
        UnionService::OPERATION_ID_WithdrawApplication,
        UnionService::OPERATION_ID_CancelAutoAccept,
        UnionService::OPERATION_ID_GetUnionRankInfo,
        UnionService::OPERATION_ID_SetAutoAccept,
        UnionService::OPERATION_ID_Kick,
        UnionService::OPERATION_ID_Appoint,
        UnionService::OPERATION_ID_Relieve,
        UnionService::OPERATION_ID_Announce,
        UnionService::OPERATION_ID_Dismiss,
        UnionService::OPERATION_ID_CancelDismiss,
        UnionService::OPERATION_ID_Quit,
        UnionService::OPERATION_ID_BuildUnion,
        UnionService::OPERATION_ID_HoldFeast,
        UnionService::OPERATION_ID_Feasting,
        UnionWarService::OPERATION_ID_GetUnionWarCampInfo,
        UnionWarService::OPERATION_ID_GetUnionCastleInfo,
        UnionWarService::OPERATION_ID_RepairCastle,
        UnionWarService::OPERATION_ID_EnterUnionWar,
        WareService::OPERATION_ID_PutOn,
        WareService::OPERATION_ID_Strengthen,
        WareService::OPERATION_ID_OneKeyStrengthen,
        WareService::OPERATION_ID_OneKeyUpgradeStar,
        WareService::OPERATION_ID_UpgradeQualityByDiamond,
        WareService::OPERATION_ID_UpgradeStarByDiamond,
        WareService::OPERATION_ID_UpgradeQuality,
        WareService::OPERATION_ID_UpgradeStar,
    };
    // The span takes its length from the array type, so adding an entry needs no separate count to
    // be updated.
    return ids;
}
}  // namespace vask::zuv::server

// One entry for each of the 27 services and one for ServiceImporter. They stand outside the
// namespaces, which is why each class is written with its full name. A new service class touches
// several places: its methods, the list in get_SERVICES, the table in OperationIDs and this block.
KELTO_DEFINE(vask::zuv::server::ActivityService)
KELTO_DEFINE(vask::zuv::server::BattleService)
KELTO_DEFINE(vask::zuv::server::CampaignService)
KELTO_DEFINE(vask::zuv::server::ChatService)
KELTO_DEFINE(vask::zuv::server::ClientService)
KELTO_DEFINE(vask::zuv::server::ColosseoService)
KELTO_DEFINE(vask::zuv::server::EquipService)
KELTO_DEFINE(vask::zuv::server::ExpeditionService)
KELTO_DEFINE(vask::zuv::server::FighterService)
KELTO_DEFINE(vask::zuv::server::FormationService)
KELTO_DEFINE(vask::zuv::server::FundService)
KELTO_DEFINE(vask::zuv::server::HandBookService)
KELTO_DEFINE(vask::zuv::server::LoginService)
KELTO_DEFINE(vask::zuv::server::MailService)
KELTO_DEFINE(vask::zuv::server::MissionService)
KELTO_DEFINE(vask::zuv::server::PackagesService)
KELTO_DEFINE(vask::zuv::server::PlayerService)
KELTO_DEFINE(vask::zuv::server::RankService)
KELTO_DEFINE(vask::zuv::server::ResourcesService)
KELTO_DEFINE(vask::zuv::server::TotemSecretService)
KELTO_DEFINE(vask::zuv::server::ShopService)
KELTO_DEFINE(vask::zuv::server::SignService)
KELTO_DEFINE(vask::zuv::server::TreasureBoxService)
KELTO_DEFINE(vask::zuv::server::TrialService)
KELTO_DEFINE(vask::zuv::server::UnionService)
KELTO_DEFINE(vask::zuv::server::UnionWarService)
KELTO_DEFINE(vask::zuv::server::WareService)
KELTO_DEFINE(vask::zuv::server::ServiceImporter)
