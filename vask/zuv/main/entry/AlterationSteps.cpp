#include "vask/zuv/main/entry/AlterationSteps.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FighterReceiveDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/manor/ManorEvents.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/package/Goods.h"
#include "vask/zuv/player/events/PlayerEvents.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace vask::zuv::main
{
namespace
{
dto::WithAlterDTO* Block(System::Object* message)
{
    return dynamic_cast<dto::WithAlterDTO*>(message);
}

// A member whose owner is not built yet is said, never dropped silently.
void MemberWaits(const char* member, const char* owner)
{
    LudraEngine::Debug::LogWarning(Kelto::Str(std::string("alteration block: ") + member + " is not applied: " +
                                              owner + " is not built yet"));
}
// Once per list, an empty one too: the screens redraw the roster once.
void RosterChanged(fighter::FighterOwner* roster)
{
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
}

void AlterationSteps::HandleFightersAlter(System::Object* message)
{
    dto::WithAlterDTO* block = Block(message);
    auto* received = block != nullptr ? block->get__fighterReceiveList() : nullptr;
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
        info->set_Called(entry->get_fighter() == nullptr);
        if (dto::FighterDTO* got = entry->get_fighter())
        {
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
    if (dto::GameDTO* game = block != nullptr ? block->get__game() : nullptr)
        basal::domain::DomainHost::StartFiber(ProcessNextFrame(game).GetEnumeratorObject());
}

Kelto::Enumerator AlterationSteps::ProcessNextFrame(dto::GameDTO* game)
{
    co_yield nullptr;
    GameDataProcessor::Ins()->Process(game);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::AlterationSteps)
