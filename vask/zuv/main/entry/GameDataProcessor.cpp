/*
 * Applies one GameDTO to the domain owners as a fiber of fourteen steps, and queues further
 * requests behind it. Process either starts a run or parks the request in the waiting members;
 * DoProcess walks the sections in a fixed order and ends in Finished, which settles the replaced
 * results and starts the parked run. The section methods look their owner up at the time they run,
 * and a missing owner costs that section a warning but not the rest of the run. The run and
 * waiting members are shared by Process, Start and Finished without a lock.
 */
#include "vask/zuv/main/entry/GameDataProcessor.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/RoadWork.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FighterListDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/dto/FormationListDTO.h"
#include "vask/dto/FundInfoDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/dto/ShopListDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/dto/TreasureBoxListDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/treasurebox/TreasureBox.h"

namespace vask::zuv::main
{
namespace
{
using basal::domain::DomainUtil;

// A section whose owner is not registered (its module's configuration did
// not run) says so rather than dropping the player's data without a word.
void SectionWaits(const char* section, const char* owner)
{
    // For the fighters the line reads "game data: the fighters section is skipped: the fighter
    // owner is not registered". A test searches for part of this wording.
    std::string warning = "game data: the ";
    warning += section;
    warning += " section is skipped: ";
    warning += owner;
    warning += " is not registered";
    LudraEngine::Debug::LogWarning(Kelto::Str(warning));
}
}  // namespace

GameDataProcessor* GameDataProcessor::Ins()
{
    // Built on first use and kept in a static member; setting that member to null makes the next
    // call build a fresh processor with no run and no queue.
    if (ins == nullptr)
        ins = Kelto::New<GameDataProcessor>();
    return ins;
}

basal::CResult* GameDataProcessor::Process(dto::GameDTO* game)
{
    Kelto::NotNull(game);
    auto* result = Kelto::New<basal::SimpleCResult>();
    if (!running)
    {
        // A run that starts at once has replaced nobody, so its companion list is empty but not
        // null; Finished reads its count without a check.
        Start(game, result, Kelto::New<Results>());
        return result;
    }
    // The newest request takes the waiting place and the result it pushes out joins the
    // companions. With A running, B then C give waitingGame C and companions [B]; when C is
    // applied, B's result succeeds too, though B's data never was.
    if (waitingGame != nullptr)
        waitingCompanions->Add(waitingResult);
    else
        waitingCompanions = Kelto::New<Results>();
    waitingGame = game;
    waitingResult = result;
    return result;
}

void GameDataProcessor::Start(dto::GameDTO* game, basal::SimpleCResult* result, Results* companions)
{
    running = true;
    runResult = result;
    // The members are set before the fiber starts because its first section runs inside
    // StartFiber, without waiting for a frame.
    runCompanions = companions;
    basal::domain::DomainHost::StartFiber(DoProcess(game, result).GetEnumeratorObject());
}

void GameDataProcessor::Finished(basal::SimpleCResult* result)
{
    // DoProcess is public and can be driven with a result that Process did not make. Such a run
    // must not close the current one or start the waiting one.
    if (!running || result != runResult)
        return;
    // running is still true here, so a Process call made while these results succeed is parked and
    // then picked up below, instead of starting a second fiber.
    for (int32_t i = 0, n = runCompanions->get_Count(); i < n; ++i)
        runCompanions->get_Item(i)->SetSucceed();
    running = false;
    runResult = nullptr;
    runCompanions = nullptr;
    if (dto::GameDTO* next = waitingGame)
    {
        // The waiting members are copied out and cleared before Start. Otherwise the next Finished
        // would find the same game again and apply it without end, and a request parked during the
        // first section would be overwritten.
        basal::SimpleCResult* nextResult = waitingResult;
        Results* companions = waitingCompanions;
        waitingGame = nullptr;
        waitingResult = nullptr;
        waitingCompanions = nullptr;
        Start(next, nextResult, companions);
    }
}

Kelto::Enumerator GameDataProcessor::DoProcess(dto::GameDTO* game, basal::SimpleCResult* result)
{
    Kelto::NotNull(game);
    Kelto::NotNull(result);
    // Each fill is one span: a span stays inside one step of the fiber.
    using LudraEngine::RoadWork;
    using LudraEngine::RoadWorkSpan;
    {
        // The inner block closes the span before the co_yield, so the time until the next frame is
        // not counted as part of the fill.
        RoadWorkSpan fill(RoadWork::OwnerFills);
        InitResource(game->get_resourcesList());
    }
    co_yield nullptr;
    {
        RoadWorkSpan fill(RoadWork::OwnerFills);
        InitFighter(game->get_fighterList());
    }
    co_yield nullptr;
    {
        RoadWorkSpan fill(RoadWork::OwnerFills);
        InitMission(game->get_missionList());
    }
    co_yield nullptr;
    {
        RoadWorkSpan fill(RoadWork::OwnerFills);
        InitPackages(game->get_goodsList());
    }
    co_yield nullptr;
    {
        RoadWorkSpan fill(RoadWork::OwnerFills);
        InitCampaign(game->get_campaignList());
    }
    co_yield nullptr;
    InitFormation(game->get_formationList());
    co_yield nullptr;
    InitTreasureBox(game->get_boxList());
    co_yield nullptr;
    // InitPlayer, InitVIP and InitShop demand a non-null argument, unlike the list sections, so
    // the check for absence is made here.
    if (game->get_player() != nullptr)
        InitPlayer(game->get_player());
    co_yield nullptr;
    if (game->get_vip() != nullptr)
        InitVIP(game->get_vip());
    co_yield nullptr;
    if (game->get_shopList() != nullptr && game->get_shopList()->get_shopList() != nullptr)
        InitShop(game->get_shopList()->get_shopList());
    co_yield nullptr;
    // The two flags and the guild id are plain values and cannot be absent. Game data that does
    // not mention them therefore closes both entries and clears the guild.
    InitUnionFeast(game->get_unionFeast());
    co_yield nullptr;
    InitUnionWar(game->get_unionWar());
    co_yield nullptr;
    InitHasUnion(game->get_unionID());
    co_yield nullptr;
    InitFund(game->get_fundInfo());
    // The run's own result succeeds before Finished settles the replaced ones, and both happen in
    // the same frame as the last section.
    result->SetSucceed();
    Finished(result);
}

void GameDataProcessor::InitResource(dto::ResourcesListDTO* list)
{
    if (list == nullptr)
        return;
    if (auto* owner = DomainUtil::get_ResourceOwner())
        owner->UpdateResources(list);
    else
        SectionWaits("resources", "the resource owner");
}

void GameDataProcessor::InitFighter(dto::FighterListDTO* list)
{
    if (list == nullptr)
        return;
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return SectionWaits("fighters", "the fighter owner");
    // The owner is checked first, so even an empty list is logged when no fighter owner is
    // registered. Fighters missing from the list are not removed here.
    auto* fighters = list->get_fighterList();
    for (int32_t i = 0, n = fighters != nullptr ? fighters->get_Count() : 0; i < n; ++i)
    {
        dto::FighterDTO* record = fighters->get_Item(i);
        if (record == nullptr)
            continue;
        // A second run of the game data updates the fighters it finds held.
        if (roster->HasFighter(record->get_id()))
            roster->UpdateFighter(record);
        else
            roster->AddFighter(fighter::FighterImpl::Create(record));
    }
}

void GameDataProcessor::InitMission(dto::MissionListDTO* list)
{
    if (list == nullptr)
        return;
    if (auto* owner = DomainUtil::GD<mission::MissionOwner>())
        owner->LoadGameMissions(list, this);
    else
        SectionWaits("missions", "the mission owner");
}

void GameDataProcessor::InitPackages(dto::GoodsListDTO* list)
{
    if (list == nullptr)
        return;
    auto* owner = DomainUtil::GD<package::GoodsOwner>();
    auto* sellOwner = DomainUtil::GD<package::SellGoodsOwner>();
    // One owner is enough to go on. The warning needs both to be missing, and AddGameGoods may
    // therefore receive a null for one of them.
    if (owner == nullptr && sellOwner == nullptr)
        return SectionWaits("goods", "the goods owner");
    // A stack already held keeps its object and count (only the goods
    // alterations change counts): the screens and the sale list keep the
    // stacks they point at.
    package::GoodsOwner::AddGameGoods(list, owner, sellOwner);
}

void GameDataProcessor::InitCampaign(dto::CampaignListDTO* list)
{
    if (list == nullptr)
        return;
    // The lookup is just a test for registration: CampaignSync gets the list alone. The treasure
    // boxes, the shops and the fund follow the same pattern.
    if (DomainUtil::GD<campaign::CampaignOwner>() != nullptr)
        campaign::CampaignSync::InitCampaign(list);
    else
        SectionWaits("campaign", "the campaign owner");
}

void GameDataProcessor::InitFormation(dto::FormationListDTO* list)
{
    auto* owner = DomainUtil::GD<formation::FormationOwner>();
    if (owner == nullptr)
        return SectionWaits("formations", "the formation owner");
    // The lineups are built even for an absent list.
    owner->InitFormation();
    if (list == nullptr || list->get_formationList() == nullptr)
        return;
    auto* stored = list->get_formationList();
    for (int32_t i = 0, n = stored->get_Count(); i < n; ++i)
        if (dto::FormationDTO* lineup = stored->get_Item(i))
            owner->UpdateFormation(lineup);
}

void GameDataProcessor::InitTreasureBox(dto::TreasureBoxListDTO* list)
{
    if (list == nullptr)
        return;
    if (DomainUtil::GD<treasurebox::TreasureBoxOwner>() != nullptr)
        treasurebox::TreasureBoxOwner::LoadGameBoxes(list);
    else
        SectionWaits("treasure boxes", "the treasure-box owner");
}

void GameDataProcessor::InitPlayer(dto::PlayerDTO* player)
{
    Kelto::NotNull(player);
    // Set before the player lookup, so the server id is stored even when the player domain is not
    // registered.
    Zuv::ServerID = player->get_serverID();
    if (auto* self = DomainUtil::GD<player::Player>())
        self->UpdateByData(player);
    else
        SectionWaits("player's role", "the player domain");
    // Reached whether or not the player was updated: the unlocked functions belong to another
    // owner and need no player domain.
    auto* opened = player->get_openFuncSyses();
    if (opened == nullptr)
        return;
    auto* funcSys = DomainUtil::get_FuncSysOwner();
    if (funcSys == nullptr)
        return SectionWaits("open functions", "the function-unlock owner");
    funcSys->OpenFuncSyses(opened);
}

void GameDataProcessor::InitVIP(dto::VipDTO* vip)
{
    Kelto::NotNull(vip);
    if (auto* owner = DomainUtil::GD<player::VIPOwner>())
        owner->Update(vip->get_level(), vip->get_exp(), vip->get_maxExp());
    else
        SectionWaits("VIP", "the VIP owner");
}

void GameDataProcessor::InitShop(ShopStates* states)
{
    Kelto::NotNull(states);
    if (DomainUtil::GD<shop::ShopOwner>() != nullptr)
        shop::ShopOwner::LoadGameShops(states);
    else
        SectionWaits("shops", "the shop owner");
}

void GameDataProcessor::InitUnionFeast(bool open)
{
    if (auto* owner = DomainUtil::GD<manor::ManorActivityOwner>())
        owner->SetOpen(manor::ManorMenuType::UNION_FEAST, open);
    else
        SectionWaits("guild feast", "the city's activity owner");
}

void GameDataProcessor::InitUnionWar(bool open)
{
    if (auto* owner = DomainUtil::GD<manor::ManorActivityOwner>())
        owner->SetOpen(manor::ManorMenuType::UNION_WAR, open);
    else
        SectionWaits("guild war", "the city's activity owner");
}

void GameDataProcessor::InitHasUnion(int64_t unionID)
{
    // The player's guild: the id when above 0, else none (-1).
    if (auto* self = DomainUtil::GD<player::Player>())
        self->SetGameUnion(unionID);
    else
        SectionWaits("guild", "the player domain");
}

void GameDataProcessor::InitFund(dto::FundInfoDTO* fund)
{
    if (fund == nullptr)
        return;
    if (DomainUtil::GD<activity::FundOwner>() != nullptr)
        activity::FundOwner::InitFund(fund);
    else
        SectionWaits("growth fund", "the fund owner");
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::GameDataProcessor)
