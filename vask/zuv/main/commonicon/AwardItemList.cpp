/*
 * Fills reward items and packs them into a line or a stack. Setting a pack makes the list fetch an
 * item object per award, hook its own repacking method into each item and refill them in turn. An
 * item's refill picks the picture by the award's kind, writes the item's height and then calls
 * back, so repacking runs once per refilled item, and a pass ends by telling the finish listener.
 * Sizes are read from the widgets through helpers that count a missing one as zero.
 */
#include "vask/zuv/main/commonicon/AwardItemList.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/ZuvMainCommonIconLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace vask::zuv::main
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using vask::widgets::UISprite;

bool LineAlive(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

template <class W>
W* LineWidget(GameObject* obj)
{
    // Null stands for both a missing object and an object without the component, so callers need a
    // single test.
    return LineAlive(obj) ? obj->GetComponent<W>() : nullptr;
}

int32_t LineWidth(GameObject* obj)
{
    auto* widget = LineWidget<vask::widgets::UIWidget>(obj);
    // A part without a widget takes no room: with no amount label, an item's width is the icon
    // plus the gap.
    return widget != nullptr ? widget->get_width() : 0;
}

int32_t LineHeight(GameObject* obj)
{
    auto* widget = LineWidget<vask::widgets::UIWidget>(obj);
    return widget != nullptr ? widget->get_height() : 0;
}

void LinePlace(GameObject* obj, float x, float y)
{
    if (LineAlive(obj))
        obj->get_transform()->set_localPosition(Vector3(x, y, 0.0f));
}
}  // namespace

void AwardItemController::Awake()
{
    if (auto* label = LineWidget<vask::widgets::UILabel>(awardNum))
        label->set_applyGradient(false);
}

void AwardItemController::set_Award(basal::domain::Award* value)
{
    award = value;
    UpdateAward();
}

void AwardItemController::UpdateAward()
{
    SetIcon();
    basal::domain::Award* shown = Kelto::NotNull(award.Get());
    // The amount keeps the label's colour; the suffix closes the colour
    // markup an item's name may open before it.
    ZuvLudraUtil::SetLabelText(awardNum,
                               Kelto::Str(std::string(L::kCountPrefix) + std::to_string(shown->get_Num()) + "[-]"),
                               vask::widgets::UILabel::Effect::Shadow);
}

void AwardItemController::SetIcon()
{
    basal::domain::Award* shown = Kelto::NotNull(award.Get());
    // Unlike the amount label, the icon sprite is required; a refill cannot go on without it.
    UISprite* sprite = Kelto::NotNull(LineWidget<UISprite>(awardIcon));
    if (atlas == nullptr)
        atlas = sprite->get_atlas();
    // Resources and experience set only a sprite name below, so the sprite must be on its own
    // atlas again before that name is looked up.
    sprite->set_atlas(atlas);
    IconManager* icons = Zuv::IconManager;
    // An award of none of these four kinds leaves the sprite name as it was.
    if (shown->IsGoods())
    {
        if (icons != nullptr)
            icons->GetUIIcon(sprite, shown->get_ItemID());
    }
    else if (shown->IsEquip())
    {
        // Equipment has no picture of its own here: it borrows the one of its related goods row,
        // and keeps the old picture when either row is missing.
        auto* equip = shown->GetModel<package::EquipModel>();
        package::GoodsModel* goods = equip != nullptr ? equip->GetRelatedModel() : nullptr;
        if (icons != nullptr && goods != nullptr)
            icons->GetUIIcon(sprite, goods->get_ItemID());
    }
    else if (shown->IsResource())
        sprite->set_spriteName(Kelto::Str(std::string(L::kIconResourcePrefix) + std::to_string(shown->get_ItemID())));
    else if (shown->IsExp())
        sprite->set_spriteName(Kelto::Str(std::string(L::kIconExpPrefix) + std::to_string(shown->get_ItemID())));
    awardIcon->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 0.0f));
    // The height has to be written before the callback, because a vertical list reads it back
    // through get_Height while packing.
    UpdateWH();
    if (Action* relayout = resetPositionCallback)
        relayout->Invoke();
}

void AwardItemController::UpdateWH()
{
    const int32_t iconH = LineHeight(awardIcon);
    const int32_t labelH = LineHeight(awardNum);
    // With an icon 40 high and a label 24 high the item becomes 40 high, the icon stays at y 0 and
    // the label goes to y -8, starting where the icon's width ends.
    const int32_t height = iconH > labelH ? iconH : labelH;
    set_Height(height);
    LinePlace(awardIcon, 0.0f, static_cast<float>((height - iconH) / 2));
    LinePlace(awardNum, static_cast<float>(LineWidth(awardIcon)), static_cast<float>((labelH - height) / 2));
}

int32_t AwardItemController::get_Height()
{
    return LineHeight(get_gameObject());
}

void AwardItemController::set_Height(int32_t value)
{
    // Without a widget on the item itself the height is dropped, and get_Height then answers 0.
    if (auto* widget = LineWidget<vask::widgets::UIWidget>(get_gameObject()))
        widget->set_height(value);
}

int32_t AwardItemController::get_Width()
{
    // Worked out afresh from the two parts: an icon of 40 and an amount of 30 give 85.
    return LineWidth(awardIcon) + LineWidth(awardNum) + kGap;
}

void AwardItemListController::Ctor()
{
    KeltoBehaviour::Ctor();
    // Starting with an empty list lets ResetPositionCallback count the items before any pack has
    // been set.
    awardItemList = Kelto::New<Objects>();
}

void AwardItemListController::Awake()
{
    if (LineAlive(awardIns))
        awardIns->SetActive(false);
}

void AwardItemListController::set_AwardPack(basal::domain::AwardPack* value)
{
    // The same pack is skipped even if its contents changed; call UpdateAwardItems for that. Null
    // gets through only while the stored pack is null too.
    if (value == awardPack)
        return;
    awardPack = Kelto::NotNull(value);
    UpdateAwardItems();
}

void AwardItemListController::UpdateAwardItems()
{
    basal::domain::AwardPack* pack = Kelto::NotNull(awardPack.Get());
    // This count also bounds the reads from the award list below, so the two must agree.
    const int32_t count = pack->get_AwardNum();
    awardItemList = ZuvLudraUtil::GetShowGameObjectList(awardIns, count, awardItemList, get_gameObject(), false);
    if (!pack->HasAward())
        return;
    basal::domain::AwardPack::List* awards = pack->GetAwardList();
    for (int32_t i = 0; i < count; ++i)
    {
        auto* item = Kelto::NotNull(awardItemList->get_Item(i)->GetComponent<AwardItemController>());
        // Hooked up before the refill, since the refill is what triggers the repacking.
        item->set_ResetPositionCallback(Action::Bind<&AwardItemListController::ResetPositionCallback>(this));
        item->award = awards->get_Item(i);
        item->UpdateAward();
    }
}

void AwardItemListController::ResetPositionCallback()
{
    int32_t extent = 0;
    for (int32_t i = 0, n = awardItemList->get_Count(); i < n; ++i)
    {
        GameObject* obj = awardItemList->get_Item(i);
        // Inactive entries take no room, so the items after them close up.
        if (!LineAlive(obj) || !obj->get_activeSelf())
            continue;
        auto* item = obj->GetComponent<AwardItemController>();
        if (item == nullptr)
            continue;
        // Widths of 85 and 75 put the items at x 0 and 85 and make the list 160 wide, the last
        // item's gap included. Stacked items go down from y 0 with no gap between them.
        if (vertical)
        {
            LinePlace(obj, 0.0f, static_cast<float>(-extent));
            extent += item->get_Height();
        }
        else
        {
            LinePlace(obj, static_cast<float>(extent), 0.0f);
            extent += item->get_Width();
        }
    }
    if (auto* widget = LineWidget<vask::widgets::UIWidget>(get_gameObject()))
    {
        if (vertical)
            widget->set_height(extent);
        else
            widget->set_width(extent);
    }
    // Runs at the end of every pass, so a pack of three awards calls it three times; the handler
    // must bear repeated calls.
    if (Action* finished = resetPositionFinish)
        finished->Invoke();
}

int32_t AwardItemListController::get_Width()
{
    // The width of the last horizontal pass; a vertical pass writes only the height and leaves
    // this one alone.
    return LineWidth(get_gameObject());
}
}  // namespace vask::zuv::main

KELTO_DEFINE_NAMED(vask::zuv::main::AwardItemController, "", "AwardItemController")
KELTO_DEFINE_NAMED(vask::zuv::main::AwardItemListController, "", "AwardItemListController")
