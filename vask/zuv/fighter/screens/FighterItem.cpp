/*
 * Draws one fighter into a list item, with the work split between the call that brings the data
 * and the next frame. UpdateByData keeps the fighter, fetches the portrait if the id differs and
 * sets the changed flag; Update takes the flag and redraws everything else from the fighter's
 * current state. A change in the fighter or in the roster's selection therefore shows only after
 * another UpdateByData. A click writes the selection into the roster, where the selection mark is
 * read back on a redraw.
 */
#include "vask/zuv/fighter/screens/FighterItem.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::FighterQuality;
using common::SetShown;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::LowerName;
using common::SetSprite;



}  // namespace

void FighterItemController::UpdateByData(Fighter* value)
{
    Kelto::NotNull(value);
    // Worked out before the field is overwritten. The same fighter in a new object keeps its
    // portrait, and only a different id asks the icon manager again.
    const bool same = fighter != nullptr && fighter->get_ID() == value->get_ID();
    fighter = value;
    if (!same)
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = screenparts::ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value->get_Model()->get_ItemID());
    changed = true;
}

void FighterItemController::OnClick()
{
    Fighter* shown = Kelto::NotNull(fighter.Get());
    FighterAudioUtil::PlaySelectAudio(shown);
    Kelto::NotNull(basal::domain::DomainUtil::GD<FighterOwner>())->set_SelectedFighter(shown);
}

// An item without an effect object, or whose object has no effect controller, simply plays
// nothing.
void FighterItemController::ShowEffect()
{
    GameObject* played = effect;
    if (auto* controller = played != nullptr ? played->GetComponent<common::UIEffectController>() : nullptr)
        controller->Show(false);
}

void FighterItemController::Update()
{
    if (!changed || fighter == nullptr)
        return;
    changed = false;
    DrawQuality();
    const int32_t level = fighter->get_Level();
    if (levelLabel != nullptr)
        ZuvLudraUtil::SetLabelText(levelLabel, System::Int32::ToString(level), Effect::Shadow);
    // Going from 20 to 21 plays the effect, 21 to 21 does not, and the -1 from Ctor keeps the
    // first drawing quiet. The comparison has to come before oldLevel takes the new level.
    if (oldLevel != -1 && oldLevel < level)
        ShowEffect();
    oldLevel = level;
    DrawStars();
    // Without a selection the mark keeps what it showed.
    Fighter* selected = basal::domain::DomainUtil::GD<FighterOwner>() != nullptr
                            ? basal::domain::DomainUtil::GD<FighterOwner>()->get_SelectedFighter()
                            : nullptr;
    if (selected != nullptr)
        SetShown(selectIcon, selected->get_ID() == fighter->get_ID());
    SetShown(redPoint, fighter->HasTips());
    if (fightAdept != nullptr)
    {
        // The lord has no role to show, so its icon is hidden. For others the sprite's name is the
        // role's enum name in lower case.
        const bool lord = fighter->IsLord();
        SetShown(fightAdept, !lord);
        if (!lord)
            SetSprite(fightAdept, LowerName(util::Enums::GetName(fighter->get_Adept())));
    }
    DrawName();
}

void FighterItemController::DrawQuality()
{
    screenparts::DrawQualityFrame(bg, qualityIcon, L::kFighterItemFramePrefix, fighter->get_Quality());
}

void FighterItemController::DrawStars()
{
    if (star == nullptr || starContainer == nullptr)
        return;
    // The list goes in and comes back, so stars made for an earlier drawing are used again. The
    // grid is laid out afterwards, when the number of visible stars is settled.
    starList = ZuvLudraUtil::GetShowGameObjectList(star, fighter->get_Star(), starList, starContainer, true);
    if (auto* grid = starContainer->GetComponent<vask::widgets::UIGrid>())
        grid->Reposition();
}

void FighterItemController::DrawName()
{
    if (nameLabel == nullptr)
        return;
    // The lord's name is the player's own text: shown as typed, opening no markup.
    ZuvLudraUtil::SetLabelText(nameLabel, vask::widgets::WexoText::EscapeSymbols(fighter->get_Name()),
                               basal::domain::FighterQualitys::GetZuvColor(fighter->get_Quality()), Effect::Shadow);
    // The lord's name sits further left.
    nameLabel->get_transform()->set_localPosition(LudraEngine::Vector3(fighter->IsLord() ? -53.0f : -28.0f, -71.0f, 0));
}

void UpgradeStarAbilityItemController::UpdateByData(System::String* oldValue, System::String* newValue)
{
    ZuvLudraUtil::SetLabelText(oldLabel, oldValue, Effect::Shadow);
    ZuvLudraUtil::SetLabelText(newLabel, newValue, Effect::Shadow);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterItemController)
KELTO_DEFINE(vask::zuv::fighter::UpgradeStarAbilityItemController)
