/*
 * Turns successful ware replies into changes of the fighter owner, the strengthening store and the
 * ware events. A put-on updates the fighter and triggers onUpdate in the same call, while
 * strengthening and upgrade replies go through DelayUpdateFighter, which updates the fighter now
 * and leaves onUpdate to a fiber. Strengthening replies fill the store before
 * onChangedWareStrengthenResult, so its listeners can read the new steps. Fiber is the state the
 * delayed replies share: a new reply ends the pending wait and starts another.
 */
#include "vask/zuv/ware/module/WareSOHandler.h"

#include "LudraEngine/YieldInstructions.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/WareOneKeyStrengthenResultDTO.h"
#include "vask/dto/WareStrengthenResultDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/ware/WareEvents.h"
#include "vask/zuv/ware/module/WareStrengthenResult.h"

namespace vask::zuv::ware
{
using basal::domain::DomainHost;
using basal::domain::DomainUtil;

void WareSOHandler::OnInit()
{
    using server::WareService;
    using basal::SOListenType;
    AddListen(WareService::OPERATION_ID_PutOn, Callback::Bind<&WareSOHandler::UpdateFighter>(this), SOListenType::SUCCEED);
    AddListen(WareService::OPERATION_ID_Strengthen, Callback::Bind<&WareSOHandler::GetWareStrengthenResult>(this),
              SOListenType::SUCCEED);
    AddListen(WareService::OPERATION_ID_OneKeyStrengthen,
              Callback::Bind<&WareSOHandler::GetWareOneKeyStrengthenResult>(this), SOListenType::SUCCEED);
    // These five replies are read as a plain FighterDTO, so one callback serves them.
    for (int32_t operation : {WareService::OPERATION_ID_UpgradeStar, WareService::OPERATION_ID_OneKeyUpgradeStar,
                              WareService::OPERATION_ID_UpgradeQuality, WareService::OPERATION_ID_UpgradeQualityByDiamond,
                              WareService::OPERATION_ID_UpgradeStarByDiamond})
        AddListen(operation, Callback::Bind<&WareSOHandler::GetFighterInfo>(this), SOListenType::SUCCEED);
}

void WareSOHandler::UpdateFighter(basal::ZuvResponse* response)
{
    // The check also covers direct calls, which do not pass through the SUCCEED filter given in
    // OnInit.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* record = response->GetDTO<dto::FighterDTO>();
    if (record == nullptr)
        return;
    fighter::FighterOwner* owner = GetFighterOwner();
    // A fighter not held yet has no old values to compare with; it goes straight to the owner's
    // update below.
    if (owner->HasFighter(record->get_id()))
    {
        fighter::Fighter* held = owner->GetFighter(record->get_id());
        dto::FightAbilitysDTO* abilities = record->get_fightAbilitys();
        // A record without abilities is replaced by an empty one, so Create does not receive null.
        auto* next = basal::domain::ZuvAbilitys::Create(abilities != nullptr ? abilities : Kelto::New<dto::FightAbilitysDTO>());
        auto* gains = Kelto::New<fighter::FighterAbilityChangedArgs::Abilities>();
        auto* types = fighter::FighterUpgradeManager::get_ABILITY_TYPE_LIST();
        for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
        {
            const basal::domain::FightAbility type = types->get_Item(i);
            if (!next->HasAbility(type))
                continue;
            // The gain must be taken before the owner's update, which overwrites the held values.
            // With 41 held and 45 in the reply the gain is 4; 50 to 49 gives -1 and is left out.
            const int32_t gain = next->GetAbilityValue(type) - held->GetAbilityValue(type);
            if (gain >= 1)
                gains->Add(basal::domain::Ability::Create(type, gain));
        }
        fighter::Fighter* selected = owner->get_SelectedFighter();
        // Triggered even when the list of gains is empty, and before the owner's update, so
        // listeners still find the old values in the held fighter.
        if (selected != nullptr && selected->get_ID() == held->get_ID())
            fighter::FighterEventsEX::GetFighterEvents(nullptr)->onFighterAbilityChanged->Trigger(
                this, fighter::FighterAbilityChangedArgs::Create(held->get_ID(), gains));
    }
    owner->UpdateFighter(record);
    WareEvents::get_INS()->onUpdate->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void WareSOHandler::GetWareStrengthenResult(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* store = Kelto::NotNull(DomainUtil::GD<WareOneKeyStrengthenResult>());
    // Cleared first, so the store holds the steps of one reply only and does not pile up over a
    // burst.
    store->WareStrengthenResultList->Clear();
    auto* record = response->GetDTO<dto::WareStrengthenResultDTO>();
    if (record == nullptr)
        return;
    store->WareStrengthenResultList->Add(SetData(record));
    // Announced before DelayUpdateFighter: listeners read the new step from the store while the
    // owner's fighter still has its previous values.
    WareEvents::get_INS()->onChangedWareStrengthenResult->Trigger(this, Kelto::New<vask::core::EventArgs>());
    DelayUpdateFighter(record->get_fighter());
}

void WareSOHandler::GetWareOneKeyStrengthenResult(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* store = Kelto::NotNull(DomainUtil::GD<WareOneKeyStrengthenResult>());
    store->WareStrengthenResultList->Clear();
    auto* record = response->GetDTO<dto::WareOneKeyStrengthenResultDTO>();
    if (record == nullptr)
        return;
    if (auto* steps = record->get_strengthenResultList())
        for (int32_t i = 0, n = steps->get_Count(); i < n; ++i)
            if (dto::WareStrengthenResultDTO* step = steps->get_Item(i))
                store->WareStrengthenResultList->Add(SetData(step));
    dto::FighterDTO* after = record->get_fighter();
    // Assigned in both cases, so a reply without a fighter does not leave the one of an earlier
    // reply behind.
    store->Figther = after != nullptr ? fighter::FighterImpl::Create(after) : nullptr;
    WareEvents::get_INS()->onChangedWareStrengthenResult->Trigger(this, Kelto::New<vask::core::EventArgs>());
    DelayUpdateFighter(after);
}

void WareSOHandler::GetFighterInfo(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // A reply without a fighter still restarts the screens' update.
    DelayUpdateFighter(response->GetDTO<dto::FighterDTO>());
}

// Builds the stored form of one step. The cost and the fighter are set only when the record has
// them, and the fighter is an object of its own, apart from the one the owner holds.
WareStrengthenResult* WareSOHandler::SetData(dto::WareStrengthenResultDTO* record)
{
    Kelto::NotNull(record);
    auto* result = Kelto::New<WareStrengthenResult>();
    result->UpLevel = record->get_upLevel();
    result->Level = record->get_level();
    if (dto::ActionResultDTO* cost = record->get_strengthenResult())
        result->StrengthenResult = basal::domain::ActionResult::Create(cost);
    if (dto::FighterDTO* after = record->get_fighter())
        result->Fighter = fighter::FighterImpl::Create(after);
    return result;
}

void WareSOHandler::DelayUpdateFighter(dto::FighterDTO* record)
{
    if (record != nullptr)
        GetFighterOwner()->UpdateFighter(record);
    // Ends the wait of an earlier reply. With replies at 0 and 0.5 seconds, the first wait is
    // ended and onUpdate comes once, at 1.5.
    if (Fiber != 0)
    {
        const uint32_t running = Fiber;
        Fiber = 0;
        DomainHost::EndFiber(running);
    }
    Fiber = DomainHost::StartFiber(DelayUpdate().GetEnumeratorObject());
}

Kelto::Enumerator WareSOHandler::DelayUpdate()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kUpdateDelay);
    // Zeroed before the trigger: this fiber is finishing, and a listener that leads to
    // DelayUpdateFighter must not try to end it from within.
    Fiber = 0;
    WareEvents::get_INS()->onUpdate->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

fighter::FighterOwner* WareSOHandler::GetFighterOwner()
{
    return Kelto::NotNull(DomainUtil::GD<fighter::FighterOwner>());
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareSOHandler)
