/*
 * Draws the fetters of a fighter's ware set in two places: as titles in the totals panel and as
 * one grid item a slot in the fetter view. Both go through WareSetOf, which finds the set from the
 * fighter's row, and FetterOfSlot, which pairs a slot with its fetter. The totals panel writes its
 * labels straight from set_Fighter, while the view's controllers mark a change and draw in Update:
 * the panel hands slots to its items, and each item hands its slot on to its icon. Title colours
 * and icon tints both follow the slot's IsActivate.
 */
#include "vask/zuv/ware/ui/WareFetters.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareScreen.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareSetModels.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::FightAbility;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;

constexpr int32_t kTitlesALine = 3;


// Null becomes an empty string, so a row without the text still yields a line.
std::string FetterText(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Returns the first slot whose ware row is of the type. Slots without a row are passed over, and
// the fighter itself must not be null.
FighterWare* SlotOfType(fighter::Fighter* fighter, WareType type)
{
    auto* slots = fighter->GetWareList();
    for (int32_t i = 0, n = slots != nullptr ? slots->get_Count() : 0; i < n; ++i)
    {
        FighterWare* slot = slots->get_Item(i);
        if (slot != nullptr && slot->WareModel != nullptr && slot->WareModel->GetWareType() == type)
            return slot;
    }
    return nullptr;
}

std::string AbilityLine(FightAbility type, int32_t value)
{
    return Colored(FetterText(basal::domain::FightAbilitys::GetDesc(type)) + L::kWareAbilitySeparator, ZuvColor::YELLOW) +
           Colored(std::to_string(value), ZuvColor::WHITE);
}
}  // namespace

// The alias is read from the fighter's own row. A null fighter, a model of another class and an
// empty alias all end in null without a log; only an alias that has no row is logged, under the
// fighter row's ItemID.
WareArmStoreModel* WareSetOf(fighter::Fighter* fighter)
{
    auto* row = fighter != nullptr ? Kelto::ObjectCast<fighter::ZuvFighterModel>(fighter->get_Model()) : nullptr;
    System::String* alias = row != nullptr ? row->WareArmStore.Get() : nullptr;
    if (alias == nullptr || alias->get_Length() == 0)
        return nullptr;
    if (!DomainUtil::HasModel(alias))
    {
        screenparts::LogOnce("ware set", row->get_ItemID());
        return nullptr;
    }
    return DomainUtil::GetModel<WareArmStoreModel>(alias);
}

// The match is by alias, not by ware type: the fetter's WareAlias must equal the Alias of the
// slot's row. If two fetters name the same ware, the first in the list is taken.
FetterModel* FetterOfSlot(WareArmStoreModel* set, FighterWare* slot)
{
    if (set == nullptr || slot == nullptr || slot->WareModel == nullptr)
        return nullptr;
    WareArmStoreModel::Fetters* fetters = set->GetFetterModelList();
    for (int32_t i = 0, n = fetters->get_Count(); i < n; ++i)
    {
        FetterModel* fetter = fetters->get_Item(i);
        if (fetter != nullptr && System::String::Equals(fetter->WareAlias, slot->WareModel->Alias))
            return fetter;
    }
    return nullptr;
}

void WareAttributeController::Start()
{
    if (totalPower != nullptr)
        ZuvLudraUtil::SetLabelText(totalPower, Kelto::Str(L::kWareTotalsCaption), ZuvColor::YELLOW, Effect::Shadow);
    common::SetOnClick(fetterBtn, common::ClickHandler::Bind<&WareAttributeController::OnClickFetterBtnHandler>(this));
}

void WareAttributeController::OnClickFetterBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::WARE_FETTER_VIEW), fighter);
}

// Null is stored but leaves the labels as they were. Otherwise the titles are built in two passes,
// first the fetters that belong to a slot, in the fixed type order, then those left over.
void WareAttributeController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    if (value == nullptr)
        return;
    WareArmStoreModel* set = WareSetOf(value);
    WareArmStoreModel::Fetters* fetters = set != nullptr ? set->GetFetterModelList() : nullptr;
    std::string titles;
    int32_t entries = 0;
    // The count runs across both passes, so the line breaks stay regular: titles 1 and 2 are
    // followed by the separator, title 3 by a newline, title 4 by the separator again. The last
    // title gets its separator or newline too.
    auto append = [&](FetterModel* fetter, bool lit) {
        titles += Colored(FetterText(fetter->Title), lit ? ZuvColor::GREEN : ZuvColor::WHITE);
        ++entries;
        titles += entries % kTitlesALine == 0 ? "\n" : L::kWareTitleSeparator;
    };
    // Marks by list position, for the first 64 fetters, which ones the slot pass has written.
    bool shown[64] = {};
    for (WareType type : {WareType::CROWN, WareType::ARMOUR, WareType::WEAPON, WareType::CLOAK, WareType::RING, WareType::BOOTS})
    {
        // A slot may be null here, as FetterOfSlot accepts that. A fetter that comes back proves
        // that slot, set and fetter list all exist, which is why they are used below without
        // checks.
        FighterWare* slot = SlotOfType(value, type);
        FetterModel* fetter = FetterOfSlot(set, slot);
        if (fetter == nullptr)
            continue;
        for (int32_t i = 0, n = fetters->get_Count(); i < n && i < 64; ++i)
            if (fetters->get_Item(i) == fetter)
                shown[i] = true;
        append(fetter, slot->IsActivate());
    }
    // Adds, always unlit, the fetters that the slot pass did not mark. A fighter without a set has
    // no list, so the loop does not run and the titles stay empty.
    for (int32_t i = 0, n = fetters != nullptr ? fetters->get_Count() : 0; i < n; ++i)
        if (FetterModel* fetter = fetters->get_Item(i); fetter != nullptr && (i >= 64 || !shown[i]))
        {
            screenparts::LogOnce("fetter naming no slot of the fighter", fetter->get_ItemID());
            append(fetter, false);
        }
    screenparts::Write(descLabel, titles);
    screenparts::Write(HPLabel, AbilityLine(FightAbility::HP, value->get_WareTotalHP()));
    screenparts::Write(AtkLabel, AbilityLine(FightAbility::ATTACK, value->get_WareTotalAtk()));
    screenparts::Write(PHY_DEFLabel, AbilityLine(FightAbility::PHY_DEF, value->get_WareTotalPHY_DEF()));
    screenparts::Write(MAG_DEFLabel, AbilityLine(FightAbility::MAG_DEF, value->get_WareTotalMAG_DEF()));
}

void WareFetterIconController::Start()
{
    iconUIS = ComponentOf<vask::widgets::UISprite>(icon);
    bgUIS = ComponentOf<vask::widgets::UISprite>(bg);
}

void WareFetterIconController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    isChanged = true;
}

void WareFetterIconController::Update()
{
    // The flag stays set while the slot or its row is missing, so drawing is tried again on later
    // frames.
    if (!isChanged || fighterWare == nullptr || fighterWare->WareModel == nullptr)
        return;
    isChanged = false;
    // A worn ware shows the goods of its own star. An empty slot has no star, so the one to show
    // comes from the property, or is 0 if that is not set.
    const int32_t star = fighterWare->Ware != nullptr
                             ? fighterWare->Ware->Star
                             : Zuv::GetPValue()->GetInt(Kelto::Str(L::kWareFetterStarKey), 0);
    SetIcon(fighterWare->WareModel->GetWareGoodsID(star));
}

void WareFetterIconController::SetIcon(int32_t itemID)
{
    screenparts::DrawGoodsFrame(bg, itemID);
    // Start may not have cached the sprite yet, so it is looked up again if needed.
    auto* picture = iconUIS != nullptr ? iconUIS.Get() : ComponentOf<vask::widgets::UISprite>(icon);
    if (itemID != 0 && DomainUtil::HasModel(itemID))
    {
        if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && picture != nullptr)
            icons->GetUIIcon(picture, itemID);
    }
    else
        screenparts::LogOnce("fetter icon goods", itemID);
    // The picture of a slot that is not active is tinted black; white leaves its colours as they
    // are. The tint is set each time, so an icon that was dark turns normal once its slot is
    // active.
    const bool lit = fighterWare != nullptr && fighterWare->IsActivate();
    if (picture != nullptr)
        picture->set_color(basal::domain::ZuvColors::GetColor(lit ? ZuvColor::WHITE : ZuvColor::BLACK));
    ItemID = itemID;
}

void WareFetterItemController::Start()
{
    wareFetterIconController = ComponentOf<WareFetterIconController>(wareIcon);
}

void WareFetterItemController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    isChanged = true;
}

void WareFetterItemController::Update()
{
    if (!isChanged || fighterWare == nullptr)
        return;
    isChanged = false;
    // Unlike the icon, the item draws even when the slot has no ware row; the name is then empty.
    screenparts::Write(nameLabel, Colored(fighterWare->WareModel != nullptr ? FetterText(fighterWare->WareModel->Name) : std::string(), ZuvColor::YELLOW));
    if (auto* shown = wareFetterIconController != nullptr ? wareFetterIconController.Get() : ComponentOf<WareFetterIconController>(wareIcon))
        shown->set_FighterWare(fighterWare);
}

// Writes its labels at once, whereas the name and icon wait for Update. The colour comes from the
// fighterWare field, so set_FighterWare has to be called first or the previous slot's state would
// decide it.
void WareFetterItemController::SetFetterInfo(FetterModel* fetter)
{
    const bool lit = fighterWare != nullptr && fighterWare->IsActivate();
    const ZuvColor color = lit ? ZuvColor::GREEN : ZuvColor::WHITE;
    // The items are kept between fighters, so a slot without a fetter must clear the texts of the
    // one before.
    if (fetter == nullptr)
    {
        screenparts::Write(titleLabel, "");
        screenparts::Write(descLabel, "");
        return;
    }
    screenparts::Write(titleLabel, Colored(FetterText(fetter->Title), color));
    std::string desc = Colored(FetterText(fetter->Desc), color);
    // Each bonus ends with a newline and is coloured on its own, in the same colour as the title.
    FetterModel::Abilities* bonuses = fetter->GetAbilityList();
    for (int32_t i = 0, n = bonuses->get_Count(); i < n; ++i)
        desc += Colored(FetterText(bonuses->get_Item(i)->GetPercentDesc()), color) + "\n";
    screenparts::Write(descLabel, desc);
}

void WareFetterPanelController::Start()
{
    common::SetOnClick(closeBtn, common::ClickHandler::Bind<&WareFetterPanelController::ClickCloseBtnHandler>(this));
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, Kelto::Str(L::kWareFetterViewTitle), ZuvColor::WHITE, Effect::Shadow);
    wareFighterItemController = ComponentOf<WareFighterItemController>(fighterItem);
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
}

void WareFetterPanelController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

void WareFetterPanelController::Update()
{
    // Until a fighter is set the flag is kept, so a change marked early is not lost.
    if (!isChanged || fighter == nullptr)
        return;
    isChanged = false;
    if (auto* row = ComponentOf<WareFighterItemController>(fighterItem))
        row->UpdateByData(fighter);
    const basal::domain::FighterQuality quality = fighter->get_Quality();
    // The player-visible name is escaped before the colour markup is put around it, so symbols in
    // it are not read as markup.
    screenparts::Write(nameLabel, Colored(vask::widgets::WexoText::EscapeSymbols(fighter->get_Name())->ToUTF8() +
                                   FetterText(basal::domain::FighterQualitys::GetFighterQualityNumDesc(quality)),
                               basal::domain::FighterQualitys::GetZuvColor(quality)));
    if (wareFetterItem == nullptr || grid == nullptr)
        return;
    // The previous list is passed back in and replaced by the result, so the field always holds
    // the items now shown.
    wareFetterItemList = ZuvLudraUtil::GetShowGameObjectList(wareFetterItem, kWareSlots, wareFetterItemList, grid, true);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    WareArmStoreModel* set = WareSetOf(fighter);
    // One flag for each grid position: if two slots map to the same position, the first keeps it
    // and later ones are skipped.
    bool filled[kWareSlots] = {};
    auto* slots = fighter->GetWareList();
    for (int32_t i = 0, n = slots != nullptr ? slots->get_Count() : 0; i < n; ++i)
    {
        FighterWare* slot = slots->get_Item(i);
        // A null slot or one without a row gets -1 and is skipped below, as is a position past the
        // end of the item list.
        const int32_t at = slot != nullptr && slot->WareModel != nullptr ? WareSlotPosition(slot->WareModel->GetWareType()) : -1;
        if (at < 0 || at >= wareFetterItemList->get_Count() || filled[at])
            continue;
        filled[at] = true;
        if (auto* row = ComponentOf<WareFetterItemController>(wareFetterItemList->get_Item(at)))
        {
            // The slot goes in before the fetter, because SetFetterInfo takes its colour from that
            // slot.
            row->set_FighterWare(slot);
            row->SetFetterInfo(FetterOfSlot(set, slot));
        }
    }
}

void WareFetterPanelController::ClickCloseBtnHandler(GameObject*)
{
    common::PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::WARE_FETTER_VIEW));
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareAttributeController)
KELTO_DEFINE(vask::zuv::ware::WareFetterIconController)
KELTO_DEFINE(vask::zuv::ware::WareFetterItemController)
KELTO_DEFINE(vask::zuv::ware::WareFetterPanelController)
