/*
 * Fills one fighter cell, its icon, quality frame, stars and level, from either a fighter model or
 * a fighter info. Both forms of UpdateByData clear the cell through Reset when given null and
 * otherwise pass their values to the same four setters. The setters check the scene objects they
 * use and skip those that are gone, so a cell that lacks one part still shows the others.
 */
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::campaign
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::widgets::UISprite;

bool Alive(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

UISprite* SpriteOf(GameObject* obj)
{
    return Alive(obj) ? obj->GetComponent<UISprite>() : nullptr;
}

void SetSprite(GameObject* obj, const std::string& name)
{
    if (UISprite* sprite = SpriteOf(obj))
        sprite->set_spriteName(Kelto::Str(name));
}
}  // namespace

void CampaignFighterItemController::UpdateByData(fighter::FighterModel* value)
{
    model = value;
    if (value == nullptr)
    {
        Reset();
        return;
    }
    SetIcon(value->get_ItemID());
    SetQuality(value->GetQuality());
    SetStar(value->get_InitStar());
    SetLevel(value->get_Level());
}

void CampaignFighterItemController::UpdateByData(fighter::FighterInfo* info)
{
    if (info == nullptr)
    {
        Reset();
        return;
    }
    SetIcon(info->ItemID);
    SetQuality(info->FighterQuality);
    SetStar(info->Star);
    SetLevel(info->Level);
}

void CampaignFighterItemController::SetIcon(int32_t itemID)
{
    if (!Alive(icon))
        return;
    icon->SetActive(true);
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && SpriteOf(icon) != nullptr)
        icons->GetUIIcon(SpriteOf(icon), itemID);
}

void CampaignFighterItemController::SetQuality(basal::domain::FighterQuality quality)
{
    // A step's member name is its colour's, the separator and the step.
    const std::string name = util::Enums::GetName(quality)->ToLowerInvariant()->ToUTF8();
    // For a name such as "green_2" the separator is at 5, so the frame uses "green" and the step
    // icon the whole name. Without a separator find gives npos, substr then returns the full name,
    // and the step icon is hidden.
    const std::string::size_type step = name.find('_');
    SetSprite(bg, L::kFighterItemFramePrefix + name.substr(0, step));
    if (!Alive(qualityIcon))
        return;
    qualityIcon->SetActive(step != std::string::npos);
    if (step != std::string::npos)
        SetSprite(qualityIcon, L::kFighterItemFramePrefix + name);
}

void CampaignFighterItemController::SetStar(int32_t starNum)
{
    if (!Alive(starGrid))
        return;
    // The returned list has to be kept, as the next call passes it in again. The grid is laid out
    // afterwards because the number of stars shown may have changed.
    starItemList = basal::ZuvLudraUtil::GetShowGameObjectList(star, starNum, starItemList, starGrid, false);
    if (auto* grid = starGrid->GetComponent<vask::widgets::UIGrid>())
        grid->Reposition();
}

void CampaignFighterItemController::SetLevel(int32_t level)
{
    if (!Alive(levelLabel) || !Alive(levelCon))
        return;
    basal::ZuvLudraUtil::SetLabelText(levelLabel, Kelto::Str(std::to_string(level)), basal::domain::ZuvColor::WHITE,
                                      vask::widgets::UILabel::Effect::Shadow);
    levelCon->SetActive(true);
}

// Hides the icon and the level but leaves the frame on show with its empty sprite. SetIcon and
// SetLevel switch their objects on again at the next update.
void CampaignFighterItemController::Reset()
{
    if (Alive(icon))
        icon->SetActive(false);
    SetSprite(bg, L::kCampaignFighterEmptyFrame);
    SetSprite(qualityIcon, L::kCampaignFighterEmptyFrame);
    SetStar(0);
    if (Alive(levelCon))
        levelCon->SetActive(false);
    model = nullptr;
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignFighterItemController)
