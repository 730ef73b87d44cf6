/*
 * Fills the details panel of the goods selected in the inventory with up to four sections, each a
 * titled grid of cells. Control runs downwards: Update sees IsChanged and calls Redraw, which
 * gathers the item's lists, gives each section one of them, and the section gives each cell one
 * entry. Heights travel back up, since a section sizes its background from its cells and Redraw
 * places the next section below it. Clicks are handled only in OUTPUT cells, which find their
 * target in the data kept by the cell and close the panel.
 */
#include "vask/zuv/package/ui/GoodsDetails.h"

#include <cctype>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/PackageScreenParts.h"
#include "vask/zuv/package/ui/ZuvPackageScreensLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::package
{
// SetItem appends these names to the title sprite's prefix through Enums::GetName, so renaming a
// member also changes the title picture that is asked for.
KELTO_DEFINE_ENUM_MEMBERS(DetailsType, ::Kelto::kGameAssembly, "vask.zuv.package", "DetailsType",
                          Kelto::Member("COMPOUND_MATERIAL", DetailsType::COMPOUND_MATERIAL),
                          Kelto::Member("OUTPUT", DetailsType::OUTPUT),
                          Kelto::Member("COMPOUND_GOODS", DetailsType::COMPOUND_GOODS),
                          Kelto::Member("FIGHTER_EQUIP", DetailsType::FIGHTER_EQUIP))

namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::FighterQuality;
using basal::domain::ZuvColor;
using common::SetShown;
using LudraEngine::GameObject;
using screenparts::ComponentOf;
using Effect = vask::widgets::UILabel::Effect;

// A graded quality's member name is its colour's, this and its step.
constexpr char kGradeSeparator = '_';

vask::widgets::UIWidget* WidgetOf(GameObject* obj)
{
    return ComponentOf<vask::widgets::UIWidget>(obj);
}

// A part without a widget counts as 0 high, so it takes no room in the sums built on this.
int32_t HeightOf(GameObject* obj)
{
    vask::widgets::UIWidget* widget = WidgetOf(obj);
    return widget != nullptr ? widget->get_height() : 0;
}

void CloseDetails()
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::DETAILS_VIEW));
}

void SetCellCollider(GameObject* cell, bool on)
{
    if (auto* collider = ComponentOf<LudraEngine::BoxCollider>(cell))
        collider->set_enabled(on);
}

// True for the qualities named by a colour alone. The rest are treated as a colour with a step,
// whose name is cut at the separator and whose step icon is shown. A new quality without steps
// must be added here, or its step icon would appear.
bool PlainGrade(FighterQuality quality)
{
    switch (quality)
    {
    case FighterQuality::WHITE:
    case FighterQuality::GREEN:
    case FighterQuality::BLUE:
    case FighterQuality::PURPLE:
    case FighterQuality::ORANGE:
    case FighterQuality::GOLD:
        return true;
    default:
        return false;
    }
}
}  // namespace

// ----- DetailsPanelController

void DetailsPanelController::Ctor()
{
    // The flag starts true so that the first Update draws the panel without anyone asking. The
    // empty list gives the first Redraw something to pass on.
    detailsItemList = Kelto::New<Objects>();
    IsChanged = true;
}

void DetailsPanelController::Start()
{
    common::SetOnClick(closeBtn, common::ClickHandler::Bind<&DetailsPanelController::OnClickCloseBtnHandler>(this));
    // The section in the prefab is only the pattern that Redraw multiplies, so it is not shown
    // itself. Its position is still used for the first section.
    SetShown(detailsItem, false);
}

PackagesGoods* DetailsPanelController::GetPackagesGoods()
{
    return screenparts::Selection();
}

void DetailsPanelController::Update()
{
    if (!IsChanged)
        return;
    // Cleared before drawing, so a change flagged while Redraw runs is kept and drawn on the next
    // frame.
    IsChanged = false;
    Redraw();
}

// Orders by the enum's number, lowest first. Both entries must be present.
int32_t DetailsPanelController::CompareByQuality(DetailsFighterInfo* a, DetailsFighterInfo* b)
{
    const auto qa = static_cast<int32_t>(Kelto::NotNull(a)->FighterQuality);
    const auto qb = static_cast<int32_t>(Kelto::NotNull(b)->FighterQuality);
    return qa < qb ? -1 : qa > qb ? 1 : 0;
}

DetailsPanelController::Fighters* DetailsPanelController::FightersOf(int32_t itemID)
{
    GoodsModel* model = screenparts::Model(itemID);
    GoodsModel::Fighters* fighters = model->GetFighterModelList();
    GoodsModel::Qualities* qualities = model->GetFighterQualityList();
    auto* sorted = Kelto::New<Fighters>();
    // The two lists run in parallel: entry i of one belongs to entry i of the other. The shorter
    // one sets the end, so an entry without a partner is left out.
    for (int32_t i = 0; i < fighters->get_Count() && i < qualities->get_Count(); ++i)
    {
        auto* info = Kelto::New<DetailsFighterInfo>(fighters->get_Item(i), qualities->get_Item(i));
        // Inserted after every entry it does not precede: a stable order.
        int32_t at = sorted->get_Count();
        // Entries with qualities 3, 1, 3 show the walk: the first 3 goes in, 1 moves in front of
        // it, and the second 3 stops at its equal, giving 1, 3, 3 with the two 3s in their given
        // order.
        while (at > 0 && CompareByQuality(info, sorted->get_Item(at - 1)) < 0)
            --at;
        sorted->Insert(at, info);
    }
    return sorted;
}

void DetailsPanelController::Redraw()
{
    if (auto* bar = ComponentOf<vask::widgets::UIScrollBar>(scrollBar))
        bar->set_value(0);
    const int32_t itemID = GetPackagesGoods()->SelectItemID;
    // Without a selected item the sections of the last draw stay as they are; only the scroll bar
    // has been moved.
    if (itemID <= 0)
        return;
    GoodsModel* model = screenparts::Model(itemID);
    GoodsModel::Demands* costs = model->GetCompositedCosts();
    GoodsModel::Models* targets = model->GetCompositeModels();
    GoodsModel::Levels* levels = model->GetCampaignLevelsList();
    // A row may have no list of ways. An empty one stands in, so the count below and SetOutPut
    // need no null check.
    GoodsModel::Ways* ways = model->GainWayList != nullptr ? model->GainWayList.Get() : Kelto::New<GoodsModel::Ways>();
    Fighters* fighters = FightersOf(itemID);
    // There is one slot for each DetailsType, and each test below fills at most one, so count
    // cannot pass 4. The order of the tests is the order on screen, and an empty list takes no
    // slot: an item with only costs and fighters gets count 2, with COMPOUND_MATERIAL above
    // FIGHTER_EQUIP. A new type needs a larger array.
    DetailsType sections[4];
    int32_t count = 0;
    if (costs->get_Count() > 0)
        sections[count++] = DetailsType::COMPOUND_MATERIAL;
    if (targets->get_Count() > 0)
        sections[count++] = DetailsType::COMPOUND_GOODS;
    if (levels->get_Count() > 0 || ways->get_Count() > 0)
        sections[count++] = DetailsType::OUTPUT;
    if (fighters->get_Count() > 0)
        sections[count++] = DetailsType::FIGHTER_EQUIP;
    // The list of the last draw goes in and the returned one replaces it. The loop below relies on
    // its having at least count entries.
    detailsItemList = ZuvLudraUtil::GetShowGameObjectList(detailsItem, count, detailsItemList, scrollView, false);
    const LudraEngine::Vector3 first =
        detailsItem != nullptr ? detailsItem->get_transform()->get_localPosition() : LudraEngine::Vector3(0, 0, 0);
    float y = first.y;
    int32_t above = 0;
    for (int32_t j = 0; j < count; ++j)
    {
        GameObject* obj = detailsItemList->get_Item(j);
        auto* section = Kelto::NotNull(obj->GetComponent<DetailsItemController>());
        // Must be set before the section is filled, because SetItem builds the title from it.
        section->DetailsType = sections[j];
        switch (sections[j])
        {
        case DetailsType::COMPOUND_MATERIAL:
            section->SetComponentMaterial(costs);
            break;
        case DetailsType::OUTPUT:
            section->SetOutPut(levels, ways);
            break;
        case DetailsType::COMPOUND_GOODS:
            section->SetComponentGoods(targets);
            break;
        case DetailsType::FIGHTER_EQUIP:
            section->SetFighter(fighters);
            break;
        }
        if (j == 0)
            obj->get_transform()->set_localPosition(first);
        else
        {
            // Sections stack downwards, so y shrinks by the height of the section above plus the
            // gap. With the first at y 100 and 180 high, the second goes to -80 - kSectionGap.
            // Only the first section keeps the pattern's x.
            y -= static_cast<float>(above) + kSectionGap;
            obj->get_transform()->set_localPosition(LudraEngine::Vector3(0, y, 0));
        }
        // Read only after the section is filled, since filling it sets the height of its
        // background.
        above = section->get_Height();
    }
    // Comes last, so the view is reset against the final places and sizes of the sections.
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
}

void DetailsPanelController::OnClickCloseBtnHandler(GameObject*)
{
    common::PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    CloseDetails();
}

// ----- DetailsItemController

campaign::CampaignOwner* DetailsItemController::GetCampaignOwner()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<campaign::CampaignOwner>());
}

// The background's share is set by SetHeight, so the sum fits the content only after one of the
// section's fill methods has run.
int32_t DetailsItemController::get_Height()
{
    return HeightOf(bg) + HeightOf(title);
}

// The common first step of the four fill methods. It makes the cells they then index, so count
// must equal the number of entries they write.
void DetailsItemController::SetItem(int32_t count)
{
    if (auto* sprite = ComponentOf<vask::widgets::UISprite>(title))
        sprite->set_spriteName(
            Kelto::Str(std::string(L::kPackageDetailsTitlePrefix) + util::Enums::GetName(DetailsType)->ToUTF8()));
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, count, itemList, grid, false);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    // Cells do not take clicks by default. SetOutPut switches its own cells on again, which is why
    // it must do so after calling SetItem.
    for (int32_t i = 0; i < itemList->get_Count(); ++i)
        SetCellCollider(itemList->get_Item(i), false);
    SetHeight(count);
}

void DetailsItemController::SetHeight(int32_t count)
{
    // Two cells count as one row and an odd one still needs its own: 5 cells give (5 + 1) / 2 = 3
    // rows, and 0 cells give 0. The first cell's height stands for all, so 5 cells of height 90
    // make the background 270 plus kBackgroundMargin.
    const int32_t rows = (count + 1) / 2;
    const int32_t cell = itemList != nullptr && itemList->get_Count() > 0
                             ? Kelto::NotNull(itemList->get_Item(0)->GetComponent<DetailsIconItemController>())->get_Height()
                             : 0;
    if (vask::widgets::UIWidget* back = WidgetOf(bg))
        back->set_height(cell * rows + kBackgroundMargin);
}

void DetailsItemController::SetComponentMaterial(Demands* costs)
{
    SetItem(Kelto::NotNull(costs)->get_Count());
    for (int32_t i = 0; i < costs->get_Count(); ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<DetailsIconItemController>())->set_DemandResult(costs->get_Item(i));
}

void DetailsItemController::SetComponentGoods(Models* models)
{
    SetItem(Kelto::NotNull(models)->get_Count());
    for (int32_t i = 0; i < models->get_Count(); ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<DetailsIconItemController>())->set_ItemModel(models->get_Item(i));
}

void DetailsItemController::SetFighter(DetailsPanelController::Fighters* fighters)
{
    SetItem(Kelto::NotNull(fighters)->get_Count());
    for (int32_t i = 0; i < fighters->get_Count(); ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<DetailsIconItemController>())
            ->set_DetailsFighterInfo(fighters->get_Item(i));
}

void DetailsItemController::SetOutPut(Levels* levels, Ways* ways)
{
    using Listener = vask::widgets::UIEventListener;
    // Levels and ways share one run of cells, levels first. With 2 levels and 3 ways, cells 0 and
    // 1 show the levels, and cells 2 to 4 show ways 0 to 2, found as i - shown.
    const int32_t shown = Kelto::NotNull(levels)->get_Count();
    SetItem(shown + Kelto::NotNull(ways)->get_Count());
    for (int32_t i = 0; i < shown + ways->get_Count(); ++i)
    {
        GameObject* cell = itemList->get_Item(i);
        auto* filler = Kelto::NotNull(cell->GetComponent<DetailsIconItemController>());
        SetCellCollider(cell, true);
        if (i < shown)
        {
            filler->set_CampaignLevelsModel(levels->get_Item(i));
            // The handler is assigned, not added, so filling a cell again leaves it with one
            // handler, that of its present kind.
            Listener::Get(cell)->onClick = Listener::VoidDelegate::Bind<&DetailsItemController::OnClickCampaignHandler>(this);
        }
        else
        {
            filler->set_GainWay(ways->get_Item(i - shown));
            Listener::Get(cell)->onClick = Listener::VoidDelegate::Bind<&DetailsItemController::OnClickGainWayHandler>(this);
        }
    }
}

// The listener passes the clicked cell itself, and its filler still holds the level stored by
// set_CampaignLevelsModel, so one handler serves every level cell. A level that is not open gives
// a tip and leaves the panel up.
void DetailsItemController::OnClickCampaignHandler(GameObject* cell)
{
    auto* filler = Kelto::NotNull(Kelto::NotNull(cell)->GetComponent<DetailsIconItemController>());
    campaign::ZuvCampaignLevelsModel* level = Kelto::NotNull(filler->CampaignLevelsModel.Get());
    if (!GetCampaignOwner()->IsOpenCampaignLevel(level))
    {
        screenparts::Tip(this, L::kPackageDetailsLevelClosedTip);
        return;
    }
    // The panel is closed first, and then the campaign is asked to open the level.
    CloseDetails();
    campaign::CampaignEventsEx::GetCampaignEvents(this)->onOpenCampaignByShortcut->Trigger(
        this, campaign::ShortcutOpenCampaignArgs::Create(level));
}

void DetailsItemController::OnClickGainWayHandler(GameObject* cell)
{
    auto* filler = Kelto::NotNull(Kelto::NotNull(cell)->GetComponent<DetailsIconItemController>());
    // The way is run before the panel closes, the other way round from a campaign level.
    Kelto::NotNull(filler->GainWay.Get())->DoOperation();
    CloseDetails();
}

// ----- DetailsFighterIconController

void DetailsFighterIconController::SetIcon(DetailsFighterInfo* info, float scale)
{
    Kelto::NotNull(info);
    // The quality's name in lower case serves as the sprite name. PURPLE gives the frame prefix +
    // "purple" and no step icon; a name shaped like BLUE_1 would give the frame prefix + "blue"
    // and the step icon prefix + "blue_1".
    std::string grade = util::Enums::GetName(info->FighterQuality)->ToUTF8();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : grade)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string prefix = L::kPackageDetailsFighterPrefix;
    const bool plain = PlainGrade(info->FighterQuality);
    const std::string colour = plain ? grade : grade.substr(0, grade.find(kGradeSeparator));
    common::SetSprite(bg, prefix + colour);
    SetShown(qualityIcon, !plain);
    common::SetSprite(qualityIcon, prefix + grade);
    // Without an icon manager or a fighter row the portrait is not touched, while the frame is
    // still drawn from the quality.
    if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
        if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && info->FighterModel != nullptr)
            icons->GetUIIcon(sprite, info->FighterModel->get_ItemID());
    if (container != nullptr)
        container->get_transform()->set_localScale(LudraEngine::Vector3(scale, scale, scale));
}

// ----- DetailsIconItemController

void DetailsIconItemController::OnEnable()
{
    // The name starts hidden each time the cell is enabled. The setters for demands, models and
    // fighters show it again once they have written it.
    SetShown(nameLabel, false);
}

int32_t DetailsIconItemController::get_Height()
{
    return HeightOf(get_gameObject());
}

// Switches on one of the cell's four pictures and the other three off. Each setter goes through
// here, so a cell filled before with another kind does not show two pictures at once.
void DetailsIconItemController::ShowOnly(GameObject* shown)
{
    for (GameObject* part : {fighterIcon.Get(), campaignIcon.Get(), gainWayIcon.Get(), iconItem.Get()})
        SetShown(part, part == shown);
}

void DetailsIconItemController::SetData(int32_t itemID)
{
    ShowOnly(iconItem);
    if (PackageIconController* icon = screenparts::IconOf(iconItem))
        icon->SetIcon(itemID, kIconScale);
}

void DetailsIconItemController::set_DemandResult(basal::domain::DemandResult* value)
{
    Kelto::NotNull(value);
    SetData(value->GetItemID());
    System::String* name = value->GetName();
    // The text is the name, the joining text and the expected amount. A missing name leaves the
    // last two, so the amount can still be read.
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel,
                                   Kelto::Str((name != nullptr ? name->ToUTF8() : std::string()) + L::kPackageDetailsCostJoin +
                                              std::to_string(value->GetExpectValue())),
                                   Effect::Shadow);
    SetShown(nameLabel, true);
}

void DetailsIconItemController::set_ItemModel(basal::domain::ItemModel* value)
{
    Kelto::NotNull(value);
    SetData(value->get_ItemID());
    // The colour depends on the row's real type: fighters and goods each have their own quality
    // scale and their own table of colours. A model of another type stays white.
    ZuvColor colour = ZuvColor::WHITE;
    if (auto* fighterRow = dynamic_cast<fighter::FighterModel*>(value))
        colour = basal::domain::FighterQualitys::GetZuvColor(fighterRow->GetQuality());
    else if (auto* goodsRow = dynamic_cast<GoodsModel*>(value))
        colour = basal::domain::Qualitys::GetZuvColor(goodsRow->GetQuality());
    screenparts::Write(nameLabel, screenparts::OrEmpty(value->get_Name()), colour);
    SetShown(nameLabel, true);
}

void DetailsIconItemController::set_CampaignLevelsModel(campaign::ZuvCampaignLevelsModel* value)
{
    // Kept for OnClickCampaignHandler, which has only the cell to go by.
    CampaignLevelsModel = Kelto::NotNull(value);
    ShowOnly(campaignIcon);
    if (auto* level = ComponentOf<campaign::CampaignIconController>(campaignIcon))
        level->SetIcon(value, kLevelScale);
    screenparts::Write(nameLabel, screenparts::OrEmpty(value->get_Name()), ZuvColor::WHITE);
}

void DetailsIconItemController::set_GainWay(package::GainWay* value)
{
    // Kept for OnClickGainWayHandler. The cell's own name label is not written here; the way's
    // picture part gets the data instead.
    GainWay = Kelto::NotNull(value);
    ShowOnly(gainWayIcon);
    if (auto* way = ComponentOf<fighter::ChipGainWayItemController>(gainWayIcon))
        way->UpdateByData(value);
}

void DetailsIconItemController::set_DetailsFighterInfo(package::DetailsFighterInfo* value)
{
    Kelto::NotNull(value);
    ShowOnly(fighterIcon);
    if (auto* portrait = ComponentOf<DetailsFighterIconController>(fighterIcon))
        portrait->SetIcon(value, kIconScale);
    // A missing row gives an empty name. The colour comes from the quality paired with the fighter
    // in FightersOf, not from the row.
    fighter::FighterModel* row = value->FighterModel;
    screenparts::Write(nameLabel, screenparts::OrEmpty(row != nullptr ? row->get_Name() : nullptr),
                       basal::domain::FighterQualitys::GetZuvColor(value->FighterQuality));
    SetShown(nameLabel, true);
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::DetailsFighterInfo)
KELTO_DEFINE(vask::zuv::package::DetailsPanelController)
KELTO_DEFINE(vask::zuv::package::DetailsItemController)
KELTO_DEFINE(vask::zuv::package::DetailsFighterIconController)
KELTO_DEFINE(vask::zuv::package::DetailsIconItemController)
