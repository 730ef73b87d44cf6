/*
 * Applies parts of a server reply's alteration block to the player's data and refuses a block that
 * makes no sense. Install puts the steps and checks into DTOHandler's numbered slots; DTOHandler
 * later calls them with the whole block as a plain object. A function here casts it, reads its own
 * member and looks up the owner at that moment. The fighter and function steps change their owner
 * first and fire an event afterwards. A check changes nothing: it returns null to accept, or a
 * sentence that says why not. The game data is handed to a fiber.
 */
#include "vask/zuv/main/entry/AlterationSteps.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/FighterReceiveDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace vask::zuv::main
{
namespace
{
// Null both for a null message and for one of another type. The callers then see no member, so
// such a message passes the checks and is left alone by the steps.
dto::WithAlterDTO* Block(System::Object* message)
{
    return dynamic_cast<dto::WithAlterDTO*>(message);
}

// A member whose owner is not registered (its module's configuration did
// not run) is said, never dropped silently.
void MemberWaits(const char* member, const char* owner)
{
    std::string warning = "alteration block: ";
    warning += member;
    warning += " is not applied: ";
    warning += owner;
    warning += " is not registered";
    LudraEngine::Debug::LogWarning(Kelto::Str(warning));
}
System::String* Refused(const std::string& what)
{
    return Kelto::Str(what);
}

// Goods counted below zero, or taken from the player who holds none of them.
System::String* CheckGoods(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* alterations = block != nullptr ? block->get__goodsAlterList() : nullptr;
    auto* owner = basal::domain::DomainUtil::GD<package::GoodsOwner>();
    // A message of another type or a block without the list gives n = 0, so the loop needs no null
    // test of its own and the result is null, which accepts.
    for (int32_t i = 0, n = alterations != nullptr ? alterations->get_Count() : 0; i < n; ++i)
    {
        dto::GoodsAlterDTO* alteration = alterations->get_Item(i);
        if (alteration == nullptr)
            continue;
        const int32_t goods = alteration->get_itemID();
        // The count is tested first and needs no owner. An entry with current -2 and alter -5 is
        // therefore refused as counted -2, whether or not the player holds the goods.
        if (alteration->get_current() < 0)
            return Refused("goods " + std::to_string(goods) + " counted " + std::to_string(alteration->get_current()));
        // Without a goods owner there is no holding to compare with, so this test is skipped. An
        // alter of zero or more passes even for goods not held yet, since new goods arrive that
        // way.
        if (alteration->get_alter() < 0 && owner != nullptr && !owner->HasGoods(int64_t(goods)))
            return Refused("goods " + std::to_string(goods) + ", which the player does not hold, taken away");
    }
    return nullptr;
}

// Experience for a fighter the player does not own, or taken away.
System::String* CheckReceiveExps(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* gains = block != nullptr ? block->get__receiveExps() : nullptr;
    // The roster is asked as it stands when the check runs, before the block's own received
    // fighters have joined. With no roster registered n is 0 and the check accepts;
    // HandleReceiveExps is then the one that warns.
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    for (int32_t i = 0, n = gains != nullptr && roster != nullptr ? gains->get_Count() : 0; i < n; ++i)
    {
        dto::FighterReceiveExpDTO* gain = gains->get_Item(i);
        if (gain == nullptr)
            continue;
        if (!roster->HasFighter(gain->get_id()))
            return Refused("experience for fighter " + std::to_string(gain->get_id()) + ", whom the player does not own");
        // The value is an amount to set, not to add, so zero passes and -1 is refused.
        if (gain->get_exp() < 0)
            return Refused("fighter " + std::to_string(gain->get_id()) + "'s experience set to " +
                           std::to_string(gain->get_exp()));
    }
    return nullptr;
}

// The fight status of a fighter the player does not own.
System::String* CheckFightStatus(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* changes = block != nullptr ? block->get__fightStatusChangeList() : nullptr;
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    for (int32_t i = 0, n = changes != nullptr && roster != nullptr ? changes->get_Count() : 0; i < n; ++i)
    {
        dto::FightStatusChangeDTO* change = changes->get_Item(i);
        if (change != nullptr && !roster->HasFighter(change->get_itemID()))
            return Refused("the fight status of fighter " + std::to_string(change->get_itemID()) +
                           ", whom the player does not own");
    }
    return nullptr;
}

// Once per list, an empty one too: the screens redraw the roster once.
void RosterChanged(fighter::FighterOwner* roster)
{
    // Listeners get the roster as the sender and an empty argument object; the event carries no
    // list of what changed.
    fighter::FighterEventsEX::GetFighterEvents(roster)->onFighterOwnerChanged->Trigger(roster,
                                                                                      Kelto::New<vask::core::EventArgs>());
}
}  // namespace

void AlterationSteps::Install()
{
    using Step = DTOHandler::Step;
    DTOHandler::SetStep(MISSIONS, Step::FromLambda(&mission::MissionOwner::ApplyAlterations));
    DTOHandler::SetStep(GOODS, Step::FromLambda(&package::GoodsOwner::ApplyAlterations));
    DTOHandler::SetStep(RECEIVED_FIGHTERS, Step::FromLambda(&HandleFightersAlter));
    DTOHandler::SetStep(VIP, Step::FromLambda(&HandleVIPAlter));
    DTOHandler::SetStep(RECEIVED_EXPERIENCE, Step::FromLambda(&HandleReceiveExps));
    DTOHandler::SetStep(OPENED_FUNCTIONS, Step::FromLambda(&HandleOpenModulesList));
    DTOHandler::SetStep(FIGHT_STATUS, Step::FromLambda(&HandleFightStatusChangeList));
    DTOHandler::SetStep(GAME, Step::FromLambda(&HandleGameDTO));
    // Before any step runs: what the player does not own, and counts below zero.
    using Check = DTOHandler::Check;
    DTOHandler::SetCheck(GOODS, Check::FromLambda(&CheckGoods));
    DTOHandler::SetCheck(RECEIVED_EXPERIENCE, Check::FromLambda(&CheckReceiveExps));
    DTOHandler::SetCheck(FIGHT_STATUS, Check::FromLambda(&CheckFightStatus));
}

void AlterationSteps::HandleFightersAlter(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* received = block != nullptr ? block->get__fighterReceiveList() : nullptr;
    // No list means nothing to do. This is tested before the owner is looked up, so a block
    // without received fighters does not warn.
    if (received == nullptr)
        return;
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return MemberWaits("_fighterReceiveList", "the fighter owner");
    for (int32_t i = 0, n = received->get_Count(); i < n; ++i)
    {
        dto::FighterReceiveDTO* entry = received->get_Item(i);
        if (entry == nullptr)
            continue;
        auto* info = Kelto::New<fighter::FighterReceiveInfo>();
        info->set_ItemID(entry->get_itemID());
        info->set_Star(entry->get_star());
        info->set_Action(static_cast<basal::domain::ZuvAction>(entry->get_action()));
        // An entry without fighter data marks a called fighter: it goes to the show but not to the
        // roster.
        info->set_Called(entry->get_fighter() == nullptr);
        if (dto::FighterDTO* got = entry->get_fighter())
        {
            // The fighter joins before the event fires, so a listener already finds it in the
            // roster. Two entries of which one carries a fighter give one power event, two infos
            // for the show and, after the loop, one roster change.
            roster->AddFighter(fighter::FighterImpl::Create(got));
            player::PlayerEventsEX::GetPlayerEvents(roster)->onPlayerFightersPowerChanged->Trigger(roster, nullptr);
        }
        // Every entry is shown, a called fighter too.
        fighter::FighterReceiveManager::Create()->AddInfo(info);
    }
    RosterChanged(roster);
}

void AlterationSteps::HandleVIPAlter(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    dto::VipDTO* vip = block != nullptr ? block->get__vipAlter() : nullptr;
    if (vip == nullptr)
        return;
    if (auto* owner = basal::domain::DomainUtil::GD<player::VIPOwner>())
        owner->Update(vip->get_level(), vip->get_exp(), vip->get_maxExp());
    else
        MemberWaits("_vipAlter", "the VIP owner");
}

void AlterationSteps::HandleReceiveExps(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* gains = block != nullptr ? block->get__receiveExps() : nullptr;
    if (gains == nullptr)
        return;
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return MemberWaits("_receiveExps", "the fighter owner");
    // Null entries are skipped. The roster gets the whole entry and finds the fighter itself; the
    // event follows after the last one, so listeners redraw from a complete roster.
    for (int32_t i = 0, n = gains->get_Count(); i < n; ++i)
        if (dto::FighterReceiveExpDTO* gain = gains->get_Item(i))
            roster->UpdateFighter(gain);
    RosterChanged(roster);
}

void AlterationSteps::HandleOpenModulesList(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* opened = block != nullptr ? block->get__openFuncSysList() : nullptr;
    if (opened == nullptr)
        return;
    auto* owner = basal::domain::DomainUtil::get_FuncSysOwner();
    if (owner == nullptr)
        return MemberWaits("_openFuncSysList", "the function-unlock owner");
    // The functions are opened before the event, so a listener that asks the owner finds them
    // open. Both calls take the same list.
    owner->OpenFuncSyses(opened);
    manor::ManorEventsEX::GetManorEvents(nullptr)->onOpenModule->Trigger(owner, manor::FuncSycArgs::Create(opened));
}

void AlterationSteps::HandleFightStatusChangeList(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* changes = block != nullptr ? block->get__fightStatusChangeList() : nullptr;
    if (changes == nullptr)
        return;
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return MemberWaits("_fightStatusChangeList", "the fighter owner");
    for (int32_t i = 0, n = changes->get_Count(); i < n; ++i)
        if (dto::FightStatusChangeDTO* change = changes->get_Item(i))
            roster->UpdateFighter(change);
    RosterChanged(roster);
}

void AlterationSteps::HandleGameDTO(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    // No owner is looked up here, so there is no warning to give. The step returns once the fiber
    // is started and does not wait for the data to be processed.
    if (dto::GameDTO* game = block != nullptr ? block->get__game() : nullptr)
        basal::domain::DomainHost::StartFiber(ProcessNextFrame(game).GetEnumeratorObject());
}

Kelto::Enumerator AlterationSteps::ProcessNextFrame(dto::GameDTO* game)
{
    // The one yield is what delays the work: Process is not reached until the fiber is resumed.
    // The coroutine keeps its own copy of the pointer, so it does not depend on HandleGameDTO's
    // locals.
    co_yield nullptr;
    GameDataProcessor::Ins()->Process(game);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::AlterationSteps)
