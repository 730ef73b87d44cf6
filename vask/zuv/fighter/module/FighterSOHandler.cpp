/*
 * Applies successful upgrade and equipment replies to the roster and tells listeners what changed.
 * Each reply handler finds the fighter through `Held`, then calls the roster's `UpdateFighter` and
 * `OwnerChanged`, in that order, so listeners see the new state. The update changes the held
 * fighter in place, so whatever compares old with new must be taken before it: the star path
 * clones the fighter, and the quality and equipment paths measure ability rises. Skill and level
 * replies first pass `LastReply`.
 */
#include "vask/zuv/fighter/module/FighterSOHandler.h"

#include "LudraEngine/GameObject.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"

namespace vask::zuv::fighter
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::FightAbility;

namespace
{
void OwnerChanged(System::Object* sender)
{
    FighterEventsEX::GetFighterEvents(nullptr)
        ->onFighterOwnerChanged->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}
}  // namespace

void FighterSOHandler::OnInit()
{
    using server::FighterService;
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(FighterService::OPERATION_ID_UpgradeSkill, Callback::Bind<&FighterSOHandler::UpgradeSkillHandler>(this),
              succeed);
    AddListen(FighterService::OPERATION_ID_UpgradeStar, Callback::Bind<&FighterSOHandler::UpgradeStarHandler>(this),
              succeed);
    AddListen(FighterService::OPERATION_ID_UpgradeQuality,
              Callback::Bind<&FighterSOHandler::UpgradeQualityHandler>(this), succeed);
    AddListen(FighterService::OPERATION_ID_Upgrade, Callback::Bind<&FighterSOHandler::UpgradeHandler>(this), succeed);
    AddListen(server::EquipService::OPERATION_ID_PutOn, Callback::Bind<&FighterSOHandler::PutOnHandler>(this), succeed);
}

FighterImpl* FighterSOHandler::Held(int64_t id)
{
    FighterOwner* roster = DomainUtil::GD<FighterOwner>();
    if (roster == nullptr || !roster->HasFighter(id))
        return nullptr;
    return Kelto::Cast<FighterImpl>(roster->GetFighter(id));
}

// With three requests out, the first two replies count 1 and 2 and return false; the third reaches
// 3, clears both counters for the next batch and returns true. With none recorded, a reply counts
// 1 against 0 and applies at once.
bool FighterSOHandler::LastReply(FighterImpl* fighter)
{
    fighter->set_ResponseNum(fighter->get_ResponseNum() + 1);
    if (fighter->get_ResponseNum() < fighter->get_RequestNum())
        return false;
    fighter->set_RequestNum(0);
    fighter->set_ResponseNum(0);
    return true;
}

void FighterSOHandler::UpgradeSkillHandler(basal::ZuvResponse* response)
{
    auto* dto = Kelto::NotNull(response)->GetDTO<dto::FighterDTO>();
    FighterImpl* fighter = dto != nullptr ? Held(dto->get_id()) : nullptr;
    // `LastReply` runs only for a held fighter and has a side effect, so it must stay last in this
    // test. An earlier reply of a batch is counted and its data dropped.
    if (fighter == nullptr || !LastReply(fighter))
        return;
    DomainUtil::GD<FighterOwner>()->UpdateFighter(dto);
    OwnerChanged(this);
}

void FighterSOHandler::UpgradeHandler(basal::ZuvResponse* response)
{
    auto* dto = Kelto::NotNull(response)->GetDTO<dto::FighterReceiveExpDTO>();
    FighterImpl* fighter = dto != nullptr ? Held(dto->get_id()) : nullptr;
    if (fighter == nullptr || !LastReply(fighter))
        return;
    // The experience message has its own overload: with a whole fighter inside it replaces the
    // fighter's state, without one it moves only the experience.
    DomainUtil::GD<FighterOwner>()->UpdateFighter(dto);
    OwnerChanged(this);
}

void FighterSOHandler::UpgradeStarHandler(basal::ZuvResponse* response)
{
    auto* dto = Kelto::NotNull(response)->GetDTO<dto::FighterDTO>();
    FighterImpl* fighter = dto != nullptr ? Held(dto->get_id()) : nullptr;
    if (fighter == nullptr)
        return;
    auto* pair = Kelto::New<FighterPair>();
    // Cloned before the update, because `fighter` itself is changed by it. The pair ends up as the
    // old state at index 0 and the live fighter at index 1.
    pair->Add(fighter->Clone());
    DomainUtil::GD<FighterOwner>()->UpdateFighter(dto);
    OwnerChanged(this);
    pair->Add(fighter);
    basal::AssetStorage* storage = Zuv::get_AS();
    // The roster is already updated here, so without storage only the result box is missed.
    if (storage == nullptr)
        return;
    storage->Load<LudraEngine::GameObject>(
        FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterUpgradeStarBoxPrefab),
        Kelto::Delegate<void(LudraEngine::GameObject*, FighterPair*)>::Bind<&FighterSOHandler::UpgradeStarBoxLoaded>(this),
        pair);
}

void FighterSOHandler::UpgradeStarBoxLoaded(LudraEngine::GameObject* box, FighterPair* pair)
{
    if (box == nullptr)
        return;
    // The box's controller belongs to the shared boxes; it is reached by
    // message so that this module names none of their classes.
    box->SendMessage(Kelto::Str(L::kBoxDataMessage), pair, LudraEngine::SendMessageOptions::DontRequireReceiver);
    // The box is sent its data before this request, so it is filled by the time it is asked to
    // open.
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Trigger(
        this, RequestPopBoxOpenArgs::Create(kUpgradeStarBoxID, box));
}

void FighterSOHandler::UpdateWithGains(FighterImpl* fighter, dto::FighterDTO* dto)
{
    FighterOwner* roster = DomainUtil::GD<FighterOwner>();
    dto::FightAbilitysDTO* record = dto->get_fightAbilitys();
    // A reply without abilities is read as an empty record, not as null.
    auto* next = basal::domain::ZuvAbilitys::Create(record != nullptr ? record : Kelto::New<dto::FightAbilitysDTO>());
    auto* gains = Kelto::New<FighterAbilityChangedArgs::Abilities>();
    FighterUpgradeManager::AbilityTypes* types = FighterUpgradeManager::get_ABILITY_TYPE_LIST();
    for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
    {
        const FightAbility type = types->get_Item(i);
        if (!next->HasAbility(type))
            continue;
        const int32_t rise = next->GetAbilityValue(type) - fighter->GetAbilityValue(type);
        // Only rises are kept: health going from 1000 to 1100 adds 100, while attack going from
        // 100 to 90 gives -10 and is left out.
        if (rise >= 1)
            gains->Add(basal::domain::Ability::Create(type, rise));
    }
    Fighter* selected = roster->get_SelectedFighter();
    // Raised before the roster's update, so a listener that reads the fighter still finds the old
    // values. It is raised for the selected fighter even when the list of rises is empty.
    if (selected != nullptr && selected->get_ID() == fighter->get_ID())
        FighterEventsEX::GetFighterEvents(nullptr)
            ->onFighterAbilityChanged->Trigger(this, FighterAbilityChangedArgs::Create(fighter->get_ID(), gains));
    roster->UpdateFighter(dto);
    OwnerChanged(this);
}

void FighterSOHandler::UpgradeQualityHandler(basal::ZuvResponse* response)
{
    auto* dto = Kelto::NotNull(response)->GetDTO<dto::FighterDTO>();
    FighterImpl* fighter = dto != nullptr ? Held(dto->get_id()) : nullptr;
    if (fighter == nullptr)
        return;
    UpdateWithGains(fighter, dto);
    Fighter::Skills* skills = fighter->get_SkillList();
    for (int32_t i = 0, n = skills->get_Count(); i < n; ++i)
    {
        skill::SimpleSkill* skill = skills->get_Item(i);
        // The update has already run, so `get_Quality` is the new quality and a match is a skill
        // belonging to it. The first match opens the box and ends the loop.
        if (skill == nullptr || skill->Quality != fighter->get_Quality())
            continue;
        auto* param = main::ConfirmBoxManager::Params::New(1);
        (*param)[0] = skill;
        main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::UNLOCK_SKILL_BOX, param);
        return;
    }
}

void FighterSOHandler::PutOnHandler(basal::ZuvResponse* response)
{
    auto* dto = Kelto::NotNull(response)->GetDTO<dto::FighterDTO>();
    FighterImpl* fighter = dto != nullptr ? Held(dto->get_id()) : nullptr;
    if (fighter != nullptr)
        UpdateWithGains(fighter, dto);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterSOHandler)
