/*
 * Loads the chip box prefab, hands it one cost and asks for it to be opened as a pop-up. The
 * controllers mostly store what they are given and set a changed flag; the next Update does the
 * drawing, so several changes within a frame cost one redraw. A redraw parks all the list items of
 * the previous goods, then takes them back or clones more as needed, with drop levels and gain
 * ways sharing one grid. A click on an item leaves the box through a campaign event or the gain
 * way's own operation.
 */
#include "vask/zuv/fighter/screens/FighterChipBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetShown;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::ComponentOf;
using screenparts::LowerName;

// Opening and closing must name the same box number, or the close request would not reach this
// box.
constexpr int32_t kChipBox = 10000;
// From this many stars on the box shows no count: there is no next star.
constexpr int32_t kTopStars = 5;

// Item i of the list, or a new copy of the template appended; shown, in
// the grid at scale one.
GameObject* ReuseInGrid(System::Collections::Generic::List<GameObject*>* list, GameObject* first, int32_t i,
                        vask::widgets::UIGrid* grid)
{
    // Callers count i up from 0, so an append lands at index i: with two items in the list, i = 2
    // clones a third. The template is item 0 itself and is used before any clone.
    GameObject* item = i < list->get_Count() ? list->get_Item(i) : nullptr;
    if (item == nullptr)
    {
        // Reached with a null template only when there is something to show but no template was
        // set; NotNull guards that case.
        item = ZuvLudraUtil::Clone(Kelto::NotNull(first));
        list->Add(item);
    }
    item->SetActive(true);
    if (grid != nullptr)
        grid->AddChild(item->get_transform());
    // Set after the move into the grid, so the item ends at scale one whatever the change of
    // parent did to it.
    item->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    return item;
}

// Out of the grid and hidden; parked beside it, so that adding an item back
// puts it after those added before (the grid lays its children out in
// their order).
void TakeOutOfGrid(System::Collections::Generic::List<GameObject*>* list, vask::widgets::UIGrid* grid)
{
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
    {
        GameObject* item = list->get_Item(i);
        if (grid != nullptr)
        {
            grid->RemoveChild(item->get_transform());
            item->get_transform()->set_parent(grid->get_transform()->get_parent());
        }
        item->SetActive(false);
    }
}
}  // namespace

// ----- ChipBoxController

void ChipBoxController::Start()
{
    // Runs from the engine and again from Update, and only the first call builds anything. The
    // guard looks at pathItemList alone, so both lists have to be made in the same call.
    if (pathItemList != nullptr)
        return;
    pathItemList = Kelto::New<ObjectList>();
    if (pathItem != nullptr)
        pathItemList->Add(pathItem);
    gainWayItemList = Kelto::New<ObjectList>();
    if (gainWayItem != nullptr)
        gainWayItemList->Add(gainWayItem);
}

void ChipBoxController::OnEnable()
{
    // A box shown again redraws with the cost it still holds, since the held count may have
    // changed while it was hidden.
    changed = true;
}

void ChipBoxController::OnDisable()
{
    // Resets on hiding, so the next showing doesn't begin at the old scroll position.
    if (vask::widgets::UIScrollView* scroll = scrollView)
        scroll->ResetPosition();
}

void ChipBoxController::UpdateByData(basal::domain::DemandResult* value, int32_t stars)
{
    // Only the reference is kept; the counts are read from it at the redraw. This touches nothing
    // but fields, so it can be called before the lists exist.
    chip = Kelto::NotNull(value);
    star = stars;
    changed = true;
}

void ChipBoxController::Update()
{
    // OnEnable may set the flag before a cost has arrived. Returning without clearing it keeps the
    // redraw due until UpdateByData brings one.
    if (!changed || chip == nullptr)
        return;
    // Cleared before the drawing, so a change raised during it leads to another redraw.
    changed = false;
    // Redraw uses both lists without a null check, so they must exist by this point.
    Start();
    Redraw();
}

void ChipBoxController::Redraw()
{
    basal::domain::DemandResult* cost = chip;
    auto* goods = Kelto::NotNull(cost->GetItemModel<package::GoodsModel>());
    const basal::domain::Quality quality = goods->GetQuality();
    // The sprite's name is the prefix plus the quality's enum name in lower case, so renaming an
    // enum value also changes which frame is asked for.
    if (vask::widgets::UISprite* frame = iconBg)
        frame->set_spriteName(Kelto::Str(L::kFighterItemFramePrefix + LowerName(util::Enums::GetName(quality))));
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && icon != nullptr)
        icons->GetUIIcon(icon, goods->get_ItemID());
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, cost->GetName(), basal::domain::Qualitys::GetZuvColor(quality), Effect::Shadow);
    SetShown(numContainer, star < kTopStars);
    // With five stars or more the container is hidden, and its label and bar keep their old
    // contents unseen.
    if (star < kTopStars)
    {
        if (numLabel != nullptr)
            ZuvLudraUtil::SetLabelText(numLabel,
                                       Kelto::Str(std::to_string(cost->GetCurrentValue()) + L::kFighterCountSeparator +
                                                  std::to_string(cost->GetExpectValue())),
                                       Effect::Shadow);
        // Both values are cast so that the division keeps its fraction: 12 held of 30 needed gives
        // 0.4, where integers would give 0. A need of 0 gives an empty bar instead of a division
        // by zero.
        if (auto* bar = ComponentOf<vask::widgets::UIProgressBar>(numBar))
            bar->set_value(cost->GetExpectValue() != 0 ? static_cast<float>(cost->GetCurrentValue()) /
                                                              static_cast<float>(cost->GetExpectValue())
                                                        : 0.0f);
    }
    vask::widgets::UIGrid* grid = pathGrid;
    // Everything leaves the grid before anything returns. If three levels were shown and the new
    // goods has one, item 0 comes back and the other two stay hidden.
    TakeOutOfGrid(pathItemList, grid);
    package::GoodsModel::Levels* levels = goods->GetCampaignLevelsList();
    // A goods without a level list counts as zero levels and simply adds no items.
    for (int32_t i = 0, n = levels != nullptr ? levels->get_Count() : 0; i < n; ++i)
        Kelto::NotNull(ReuseInGrid(pathItemList, pathItem, i, grid)->GetComponent<ChipPathItemController>())
            ->UpdateByData(levels->get_Item(i));
    // A goods without ways shows none: the last goods' ways go too.
    TakeOutOfGrid(gainWayItemList, grid);
    package::GoodsModel::Ways* ways = goods->GainWayList;
    // These are added after the levels, so in the grid the gain ways follow the drop levels.
    for (int32_t i = 0, n = ways != nullptr ? ways->get_Count() : 0; i < n; ++i)
        Kelto::NotNull(ReuseInGrid(gainWayItemList, gainWayItem, i, grid)->GetComponent<ChipGainWayItemController>())
            ->UpdateByData(ways->get_Item(i));
    // The layout is done once, after both kinds of item are in place.
    if (grid != nullptr)
        grid->Reposition();
}

void ChipBoxController::CloseHandler(GameObject*)
{
    // The box doesn't hide itself; it plays the sound and leaves the closing to whoever handles
    // the event.
    PlaySound(main::ZuvAudioName::COMMON_RETURN());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kChipBox));
}

// ----- ChipPathItemController

void ChipPathItemController::UpdateByData(campaign::ZuvCampaignLevelsModel* value)
{
    Kelto::NotNull(value);
    // Reused items keep their last model while parked, so an item given the same level again can
    // skip its texts and icon. The null check covers an item's first use.
    const bool same = model != nullptr && model->get_ItemID() == value->get_ItemID();
    // Replaced even when the ID is the same, so that later checks and clicks use the object passed
    // last.
    model = value;
    if (!same)
    {
        if (infoLabel != nullptr)
            ZuvLudraUtil::SetLabelText(infoLabel, value->get_ChapterName(), Effect::Shadow);
        if (nameLabel != nullptr)
            ZuvLudraUtil::SetLabelText(nameLabel, value->get_Name(), Effect::Shadow);
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value);
    }
    // Set for the same level as well, because whether it is open and how many attempts remain can
    // change while its name does not.
    changed = true;
}

void ChipPathItemController::Update()
{
    if (!changed || model == nullptr)
        return;
    changed = false;
    auto* campaigns = DomainUtil::GD<campaign::CampaignOwner>();
    // Without campaign data the level is shown as locked.
    const bool open = campaigns != nullptr && campaigns->IsOpenCampaignLevel(model);
    SetShown(unOpenIcon, !open);
    SetShown(bg1, !open);
    SetShown(bg, open);
    const bool elite = model->GetCampaignType() == campaign::CampaignType::ELITE;
    // The campaign data is used only when open is true, which already implies that it isn't null.
    // Locked or non-elite levels get null here, and that hides the count below.
    campaign::CampaignLevelInfo* level =
        open && elite ? campaigns->GetCampaignLevelInfo(campaign::CampaignType::ELITE, model->get_Chapter(), model->get_ItemID())
                      : nullptr;
    SetShown(numLabel, level != nullptr);
    // For example, 2 of 3 attempts left is shown in green and 0 of 3 in red.
    if (level != nullptr && numLabel != nullptr)
        ZuvLudraUtil::SetLabelText(numLabel,
                                   Kelto::Str(std::to_string(level->RemainTimers) + L::kFighterCountSeparator +
                                              std::to_string(level->GetTotalTimes())),
                                   level->RemainTimers <= 0 ? ZuvColor::RED : ZuvColor::GREEN, Effect::Shadow);
}

void ChipPathItemController::OnClick()
{
    auto* campaigns = DomainUtil::GD<campaign::CampaignOwner>();
    // Asks again at the moment of the click instead of relying on what was last drawn.
    if (model == nullptr || campaigns == nullptr || !campaigns->IsOpenCampaignLevel(model))
        return;
    // Sent before the campaign event, so the panels above can react first. No receiver is
    // required, as the item may sit under a parent that doesn't handle the message.
    get_gameObject()->SendMessageUpwards(Kelto::Str(L::kFighterPathItemClickMessage),
                                         LudraEngine::SendMessageOptions::DontRequireReceiver);
    campaign::CampaignEvents::get_INS()->onOpenCampaignByShortcut->Trigger(
        this, campaign::ShortcutOpenCampaignArgs::Create(model.Get()));
}

// ----- ChipGainWayItemController

void ChipGainWayItemController::UpdateByData(package::GainWay* value)
{
    // Unlike the level item, this one draws at once and has no changed flag: its texts and icon
    // come entirely from the way passed in.
    way = Kelto::NotNull(value);
    if (vask::widgets::UISprite* sprite = icon)
        sprite->set_spriteName(value->get_IconName());
    // The way's kind above, what it is below.
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, value->get_Name(), Effect::Shadow);
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, value->get_Desc(), Effect::Shadow);
}

void ChipGainWayItemController::OnClick()
{
    // The way itself knows where it leads, so the item needs no cases for the different kinds.
    if (package::GainWay* shown = way)
        shown->DoOperation();
}

void OpenChipBox(System::Object* sender, basal::domain::DemandResult* chip, int32_t stars)
{
    if (chip == nullptr)
        return;
    using Loaded = basal::CallbackNoState<GameObject*>;
    // The load may finish after this function has returned, so the callback captures handles to
    // the sender and the cost instead of bare pointers.
    Kelto::Handle<System::Object> from(sender);
    Kelto::Handle<basal::domain::DemandResult> cost(chip);
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterChipBoxPrefab),
                           Kelto::New<Loaded>(Loaded::One::FromLambda([from, cost, stars](GameObject* loaded) {
                               // A failed load, or a prefab without the controller, ends here and
                               // no box is requested.
                               auto* box = loaded != nullptr ? loaded->GetComponent<ChipBoxController>() : nullptr;
                               if (box == nullptr)
                                   return;
                               // The data goes in before the open request, so the box already has
                               // its cost when its first Update runs.
                               box->UpdateByData(cost.Get(), stars);
                               MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(from.Get(),
                                                                                   RequestPopBoxOpenArgs::Create(kChipBox, loaded));
                           })));
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::ChipBoxController)
KELTO_DEFINE(vask::zuv::fighter::ChipPathItemController)
KELTO_DEFINE(vask::zuv::fighter::ChipGainWayItemController)
