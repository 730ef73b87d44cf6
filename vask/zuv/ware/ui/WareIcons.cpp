/*
 * Draws one ware icon, either for a fighter's slot or for a single ware, with its picture, frame,
 * stars and marks. The setters store the value and raise isChanged, and Update draws from it;
 * ResetIcon, ShowStar, ShowSelect and ShowEffect act at once. A slot is drawn as worn or empty,
 * and both ways end in LoadIcon, which picks picture, frame and tint. SelectWareController wraps
 * one such icon and passes its slot on.
 */
#include "vask/zuv/ware/ui/WareIcons.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::SetShown;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;

// The palette index an empty slot's picture is dimmed with.
constexpr int32_t kEmptyTint = 10;

void Tint(vask::widgets::UISprite* sprite, int32_t index)
{
    if (sprite != nullptr)
        sprite->set_color(basal::domain::ZuvColors::GetColor(static_cast<ZuvColor>(index)));
}
}  // namespace

void WareIconController::Start()
{
    uiGrid = screenparts::ComponentOf<vask::widgets::UIGrid>(starGrid);
    bgUIS = screenparts::ComponentOf<vask::widgets::UISprite>(bg);
    iconUIS = screenparts::ComponentOf<vask::widgets::UISprite>(icon);
    uiEffCon = screenparts::ComponentOf<common::UIEffectController>(effect);
}

void WareIconController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    isChanged = true;
}

void WareIconController::set_WareInfo(WareInfo* value)
{
    wareInfo = value;
    isChanged = true;
}

void WareIconController::ShowSelect(bool shown)
{
    SetShown(selectIcon, shown);
}

// Fetches the effect component on the spot, so it does not depend on Start having run.
void WareIconController::ShowEffect()
{
    if (auto* played = screenparts::ComponentOf<common::UIEffectController>(effect))
        played->Show(false);
}

void WareIconController::ShowStar(int32_t count)
{
    if (star == nullptr || starGrid == nullptr)
        return;
    starList = ZuvLudraUtil::GetShowGameObjectList(star, count, starList, starGrid, true);
    if (auto* grid = screenparts::ComponentOf<vask::widgets::UIGrid>(starGrid))
        grid->Reposition();
}

// Blanks the visuals but leaves fighterWare, wareInfo and isChanged alone. Callers that want the
// icon to stay empty clear the two fields as well, or a pending Update would draw the old ware
// again.
void WareIconController::ResetIcon()
{
    common::SetSprite(icon, "");
    ShowStar(0);
    SetShown(strengthenLevel, false);
    common::SetSprite(bg, L::kWareEmptyFrame);
    SetShown(qualityIcon, false);
    SetShown(selectIcon, false);
    if (chipNumLabel != nullptr)
        ZuvLudraUtil::SetLabelText(chipNumLabel, Kelto::Str(""), Effect::Shadow);
}

void WareIconController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // Blanked on every redraw; DrawEmptySlot writes it again just for a slot that can be neither
    // worn nor composed.
    if (chipNumLabel != nullptr)
        ZuvLudraUtil::SetLabelText(chipNumLabel, Kelto::Str(""), Effect::Shadow);
    if (fighterWare != nullptr)
        DrawSlot();
    // Runs after the slot, so if both values are set the stars and picture of wareInfo are the
    // ones that remain.
    if (wareInfo != nullptr)
    {
        ShowStar(wareInfo->Star);
        LoadIcon(wareInfo->GetModel() != nullptr ? wareInfo->GetModel()->get_ItemID() : 0);
    }
}

void WareIconController::DrawSlot()
{
    Ware* worn = fighterWare->Ware;
    SetShown(strengthenLevel, worn != nullptr);
    if (worn == nullptr)
    {
        DrawEmptySlot();
        return;
    }
    // The three add marks belong to empty slots and may still be showing from before the ware was
    // put on.
    for (GameObject* mark : {greenAdd.Get(), yellowAdd.Get(), greyAdd.Get()})
        SetShown(mark, false);
    ShowStar(worn->Star);
    // The goods id is asked for by star, so the picture can differ between star levels of the same
    // model. Without a model the id is 0, which LoadIcon treats as unknown.
    LoadIcon(fighterWare->WareModel != nullptr ? fighterWare->WareModel->GetWareGoodsID(worn->Star) : 0);
    if (levelLabel != nullptr)
        ZuvLudraUtil::SetLabelText(levelLabel, System::Int32::ToString(worn->StrLevel), ZuvColor::WHITE, Effect::Shadow);
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, Kelto::Str(""), Effect::Shadow);
}

// Leaves exactly one add mark wanted: green when a ware can be put on, yellow when one can be
// composed, grey otherwise. Wearing is tested first and so wins over composing. A slot without a
// model falls through to grey with item id 0.
void WareIconController::DrawEmptySlot()
{
    ShowStar(0);
    std::string text;
    WareModel* row = fighterWare->WareModel;
    const bool canWear = row != nullptr && fighterWare->CanWear();
    SetShown(greenAdd, canWear);
    if (canWear)
    {
        text = screenparts::Colored(L::kWareCanWearText, ZuvColor::GREEN);
        // Shows the ware that could be put on, not the model's one-star picture used in the other
        // two cases.
        WareInfo* best = fighterWare->GetMaxStarLevelWare();
        LoadIcon(best != nullptr && best->GetModel() != nullptr ? best->GetModel()->get_ItemID() : 0);
        SetShown(yellowAdd, false);
        SetShown(greyAdd, false);
    }
    else
    {
        const bool composable = row != nullptr && fighterWare->CanComposited();
        SetShown(yellowAdd, composable);
        SetShown(greyAdd, !composable);
        LoadIcon(row != nullptr ? row->GetWareOneStarLevelGoodsID() : 0);
        if (!composable)
        {
            text = screenparts::Colored(L::kWareCannotWearText, ZuvColor::WHITE);
            if (chipNumLabel != nullptr && row != nullptr)
            {
                // Only the first chip way is shown. With a chip number of 3 and a Value of "20"
                // the label reads "3", the separator, then "20", in yellow; a null Value leaves
                // the part after the separator empty.
                WareModel::Ways* chips = row->GetWareGetWayList(WareGetWay::CHIP);
                if (chips->get_Count() > 0)
                {
                    GetWay* way = chips->get_Item(0);
                    const std::string count = std::to_string(way->get_ChipNum()) + L::kWareCountSeparator +
                                              (way->Value != nullptr ? way->Value->ToUTF8() : std::string());
                    ZuvLudraUtil::SetLabelText(chipNumLabel, Kelto::Str(screenparts::Colored(count, ZuvColor::YELLOW)),
                                               Effect::Shadow);
                }
            }
        }
        else
            text = screenparts::Colored(L::kWareCanComposeText, ZuvColor::ORANGE);
    }
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, Kelto::Str(text), Effect::Shadow);
}

// An id that is 0 or has no model is logged and the sprite keeps its present picture, but frame
// and tint are still brought up to date.
void WareIconController::LoadIcon(int32_t itemID)
{
    auto* picture = iconUIS != nullptr ? iconUIS.Get() : screenparts::ComponentOf<vask::widgets::UISprite>(icon);
    const bool known = itemID != 0 && basal::domain::DomainUtil::HasModel(itemID);
    if (!known)
        screenparts::LogOnce("ware icon", itemID);
    if (known && picture != nullptr)
        if (main::IconManager* icons = Zuv::IconManager)
            icons->GetUIIcon(picture, itemID);
    // An empty slot is dimmed and gets the plain frame whatever the item's quality. Returning here
    // also guarantees a worn ware for the quality frame further down.
    if (fighterWare != nullptr && fighterWare->Ware == nullptr)
    {
        common::SetSprite(bg, L::kWareEmptyFrame);
        Tint(picture, kEmptyTint);
        SetShown(qualityIcon, false);
        return;
    }
    if (bg == nullptr)
    {
        Tint(picture, 0);
        return;
    }
    // A slot takes its frame from the worn ware's own quality; a ware shown without a slot takes
    // it from the item id.
    if (fighterWare != nullptr)
        fighter::screenparts::DrawQualityFrame(bg, qualityIcon, L::kWareFramePrefix, fighterWare->Ware->Quality);
    else
    {
        SetShown(qualityIcon, false);
        if (known)
            screenparts::DrawGoodsFrame(bg, itemID);
        else
            common::SetSprite(bg, L::kWareEmptyFrame);
    }
    // Undoes the dimming left on a reused icon that showed an empty slot before.
    Tint(picture, 0);
}

void SelectWareController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    isChanged = true;
}

void SelectWareController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // After a reset there is no slot to pass on, and the inner icon has already been cleared.
    if (fighterWare != nullptr)
        if (WareIconController* shown = GetController())
            shown->set_FighterWare(fighterWare);
}

// Clears the inner icon immediately instead of waiting for Update. Both of its values are set to
// null first, so a redraw still pending there finds nothing to draw and the icon stays empty.
void SelectWareController::ResetIcon()
{
    fighterWare = nullptr;
    isChanged = true;
    if (WareIconController* shown = GetController())
    {
        shown->fighterWare = nullptr;
        shown->wareInfo = nullptr;
        shown->ResetIcon();
    }
}

void SelectWareController::ShowEffect()
{
    if (WareIconController* shown = GetController())
        shown->ShowEffect();
}

WareIconController* SelectWareController::GetController()
{
    // Looked up on first use, so the other methods work without any Start step. A failed lookup
    // stores null and is tried again on the next call.
    if (wareIconController == nullptr)
        wareIconController = screenparts::ComponentOf<WareIconController>(wareIcon);
    return wareIconController;
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareIconController)
KELTO_DEFINE(vask::zuv::ware::SelectWareController)
