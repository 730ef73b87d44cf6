/*
 * Draws the guard panel from the owner's data and starts the battle from its button. Drawing is
 * driven by a flag: whoever changes the data sets owner and isChanged, and the next Update clears
 * the flag and redraws once, however often it was set before. The button's path is separate: Start
 * binds the click, the handler plays the sound and calls Challenge. Challenge is static, so it
 * takes the registered owner from DomainUtil and not the panel's owner member.
 */
#include "vask/zuv/expedition/ExpeditionRightConController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"

namespace vask::zuv::expedition
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;

namespace
{
// A label that is not set is skipped, so the rest of the panel is still drawn.
void Write(LudraEngine::GameObject* label, const std::string& text)
{
    if (label != nullptr)
        ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), ZuvColor::YELLOW, vask::widgets::UILabel::Effect::Shadow);
}
}  // namespace

void ExpeditionRightConController::Start()
{
    if (challengeBtn != nullptr)
        vask::widgets::UIEventListener::Get(challengeBtn)->onClick =
            vask::widgets::UIEventListener::VoidDelegate::Bind<&ExpeditionRightConController::OnClickChallengeBtnHandler>(this);
}

void ExpeditionRightConController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the owner is tested, so a flag set while owner is null is used up without a
    // redraw. Set owner no later than the flag.
    isChanged = false;
    ExpeditionOwner* expedition = owner;
    if (expedition == nullptr)
        return;
    Write(reviveTime, L::kExpeditionRevivePrefix + std::to_string(expedition->get_MaxRevive()));
    ExpeditionLevelInfo* level = expedition->GetCurrentChallangeLevelsInfo();
    if (level == nullptr)
        level = expedition->GetFinalShowLevels();
    // With neither level there is no guard to show. The revives are already written by then, and
    // the guard's labels and fighters stay as they were.
    if (level == nullptr)
        return;
    fighter::FighterFormation* team = level->Formation;
    Write(powerLabel, std::to_string(team != nullptr ? team->Power : 0));
    // Another player's name, shown as typed.
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(
            nameLabel,
            System::String::Concat(vask::widgets::WexoText::EscapeSymbols(level->GuadeName),
                                   Kelto::Str(L::kExpeditionGuardSeparator + std::to_string(level->GuadeLevel))),
            ZuvColor::YELLOW, vask::widgets::UILabel::Effect::Shadow);
    if (formationerItem == nullptr)
        return;
    auto* fighters = team != nullptr ? team->GetFighterList() : nullptr;
    const int32_t count = fighters != nullptr ? fighters->get_Count() : 0;
    // Runs even for a count of 0, as for a level without a team, so the list is brought to the new
    // count. The old list goes in and the result replaces it, ready for the next redraw.
    itemList = ZuvLudraUtil::GetShowGameObjectList(formationerItem, count, itemList, grid, false);
    if (grid != nullptr)
        if (auto* layout = grid->GetComponent<vask::widgets::UIGrid>())
            layout->Reposition();
    // Item i shows fighter i, so itemList must hold at least count items in the fighters' order.
    for (int32_t i = 0; i < count; ++i)
        if (auto* item = itemList->get_Item(i)->GetComponent<ExpeditionFighterItemController>())
            item->UpdateByData(fighters->get_Item(i));
}

void ExpeditionRightConController::OnClickChallengeBtnHandler(LudraEngine::GameObject*)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
    Challenge();
}

void ExpeditionRightConController::Challenge()
{
    ExpeditionOwner* owner = Kelto::NotNull(DomainUtil::GD<ExpeditionOwner>());
    if (!owner->CanChallenge())
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
            nullptr, TipBoxArgs::Create(Kelto::Str(L::kExpeditionChallengeRefusedTip), 1.5f));
        return;
    }
    // Set before the level is looked up, so the owner's kind changes even when there is no current
    // level and nothing opens.
    owner->Type = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
    ExpeditionLevelInfo* level = owner->GetCurrentChallangeLevelsInfo();
    if (level == nullptr)
        return;
    auto* bag = Kelto::New<basal::Attr>();
    // The level's ID is passed on, not the TeamID that keys the owner's map. The formation kind
    // below is boxed as int32_t and not as the enum, so a reader has to unbox it as that type.
    bag->Set(Kelto::Str(L::kExpeditionLevelKey), Kelto::Box(level->ID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::EXPEDITION)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionRightConController, "", "ExpeditionRightConController")
