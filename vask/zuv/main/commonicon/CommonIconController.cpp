/*
 * Shows one award as a framed icon with a count badge, stars for a fighter and a red dot for goods
 * that an owned fighter can use. UpdateData is the way in: it swaps the picture only if the item
 * changed, stores the award, then lets SetAward redo the frame, badge, layering and dot from the
 * stored award. The picture is a separate object borrowed from the icon manager and handed back on
 * a swap. Parts that are not wired are mostly skipped, so one class can serve differently equipped
 * prefabs.
 */
#include "vask/zuv/main/commonicon/CommonIconController.h"

#include <string>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using basal::domain::Quality;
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

vask::widgets::UILabel* LabelOf(GameObject* obj)
{
    return Alive(obj) ? obj->GetComponent<vask::widgets::UILabel>() : nullptr;
}

int32_t DepthOf(GameObject* obj)
{
    UISprite* sprite = SpriteOf(obj);
    // A missing frame counts as depth 0, and the other layers are then stacked up from there.
    return sprite != nullptr ? sprite->get_depth() : 0;
}
}  // namespace

void CommonIconController::Ctor()
{
    KeltoBehaviour::Ctor();
    // Numbers are on by default, though CheckShowNum still hides a count of one.
    showNum = true;
}

void CommonIconController::Awake()
{
    if (Alive(typeIcon))
        typeIcon->SetActive(false);
    if (vask::widgets::UILabel* label = LabelOf(numLabel))
    {
        // The label grows with its text, which SetAward relies on when it measures the text to
        // size the badge.
        label->set_overflowMethod(vask::widgets::UILabel::Overflow::ResizeFreely);
        label->set_applyGradient(false);
        label->set_fontSize(kNumFontSize);
    }
    if (UISprite* badge = SpriteOf(numBg))
        badge->set_height(kNumBgHeight);
    if (Alive(star))
        starUISprite = SpriteOf(star);
}

void CommonIconController::SetListener(bool value)
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    // Replaces whatever click the listener held; passing false clears it.
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        value ? Click::Bind<&CommonIconController::ClickHandler>(this) : nullptr;
}

void CommonIconController::ClickHandler(GameObject*)
{
    // An award without a row has nothing to describe, so a click on it does nothing.
    if (basal::domain::Award* shown = award; shown != nullptr && shown->GetModel() != nullptr)
        ToolTipsManager::GetInstance()->ShowTips(shown->get_ItemID(), System::String::Empty());
}

void CommonIconController::UpdateData(basal::domain::Award* value)
{
    Kelto::NotNull(value);
    basal::domain::Award* shown = award;
    // Keeps the picture only if both awards have a row, the ids match and the picture still
    // exists. Going from 5 to 8 of the same item thus redoes the badge and leaves the picture
    // alone.
    if (shown == nullptr || shown->GetModel() == nullptr || value->GetModel() == nullptr ||
        shown->get_ItemID() != value->get_ItemID() || !Alive(uiIcon))
        SetIcon(value);
    // Stored after the comparison, which needs the previous award, and before SetAward, which
    // reads the field.
    award = value;
    SetAward();
}

void CommonIconController::SetIcon(basal::domain::Award* value)
{
    Kelto::NotNull(value);
    if (GameObject* old = uiIcon; Alive(old))
    {
        // The picture goes back to the asset storage for reuse; destroying it is the fallback when
        // there is no storage.
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(old);
        else
            LudraEngine::Object::Destroy(old);
    }
    // Cleared before the early returns below, so a picture already handed back cannot be tinted or
    // handed back a second time.
    uiIcon = nullptr;
    if (value->GetModel() == nullptr)
        return;  // an item without a row has no picture
    IconManager* icons = Zuv::IconManager;
    UISprite* placeholder = SpriteOf(icon);
    if (icons == nullptr || placeholder == nullptr)
        return;
    // Asked for at the placeholder's size and one layer above the frame: with the frame at depth
    // 10 the picture gets 11.
    GameObject* picture =
        icons->GetUIIcon(value->get_ItemID(), placeholder->get_width(), placeholder->get_height(), DepthOf(bg) + 1);
    if (!Alive(picture))
        return;
    ZuvLudraUtil::AddChildAndReset(picture, icon);
    uiIcon = picture;
}

package::GoodsModel* CommonIconController::SetFrame()
{
    // Sets the frame by the award's kind and returns the goods row behind it, which SetAward needs
    // for the red dot. Other kinds return null, and a missing row gives a white frame.
    basal::domain::Award* shown = Kelto::NotNull(award.Get());
    if (shown->IsResource())
    {
        auto* row = shown->GetModel<basal::domain::ResourceModelImpl>();
        ZuvLudraUtil::SetGoodsBg(bg, row != nullptr ? row->GetQuality() : Quality::WHITE);
        return nullptr;
    }
    if (shown->IsGoods())
    {
        auto* goods = shown->GetModel<package::GoodsModel>();
        ZuvLudraUtil::SetGoodsBg(bg, goods != nullptr ? goods->GetQuality() : Quality::WHITE);
        return goods;
    }
    if (shown->IsEquip())
    {
        // Equipment takes its quality from the related goods row, and that row is also what the
        // dot is judged by.
        auto* equip = shown->GetModel<package::EquipModel>();
        package::GoodsModel* goods = equip != nullptr ? equip->GetRelatedModel() : nullptr;
        ZuvLudraUtil::SetGoodsBg(bg, goods != nullptr ? goods->GetQuality() : Quality::WHITE);
        return goods;
    }
    if (shown->IsFighter())
    {
        if (Alive(starGrid))
        {
            // Set on the template first, so that stars cloned from it start out two layers above
            // the frame.
            if (UISprite* template_ = starUISprite)
                template_->set_depth(DepthOf(bg) + 2);
            auto* fighter = shown->GetModel<fighter::FighterModel>();
            // The row's initial star count decides how many are shown; without a row it is 0.
            starList = ZuvLudraUtil::GetShowGameObjectList(star, fighter != nullptr ? fighter->get_InitStar() : 0,
                                                          starList, starGrid, false);
            if (vask::widgets::UIGrid* grid = starUIGrid)
                grid->Reposition();
            starGrid->SetActive(true);
        }
        // Fighters get a purple frame whatever their row says.
        ZuvLudraUtil::SetGoodsBg(bg, Quality::PURPLE);
        return nullptr;
    }
    ZuvLudraUtil::SetGoodsBg(bg, Quality::WHITE);
    return nullptr;
}

void CommonIconController::SetAward()
{
    basal::domain::Award* shown = Kelto::NotNull(award.Get());
    // Hidden first because only the fighter branch of SetFrame shows the stars again; an icon
    // reused for goods would otherwise keep a fighter's stars.
    if (Alive(starGrid))
        starGrid->SetActive(false);
    package::GoodsModel* goods = SetFrame();
    const bool badge = CheckShowNum();
    if (Alive(numBg))
    {
        numBg->SetActive(badge);
        if (Alive(numLabel))
        {
            LudraEngine::Vector3 at = numLabel->get_transform()->get_localPosition();
            // The badge follows the label, 5 to its right: a label at (30, -40) puts it at (35,
            // -40).
            numBg->get_transform()->set_localPosition(LudraEngine::Vector3(at.x + 5, at.y, 0));
        }
    }
    if (vask::widgets::UILabel* label = LabelOf(numLabel))
    {
        if (badge)
            ZuvLudraUtil::SetLabelText(numLabel, Kelto::Str(std::to_string(shown->get_Num())),
                                       basal::domain::ZuvColor::WHITE, vask::widgets::UILabel::Effect::Shadow);
        else
            ZuvLudraUtil::SetLabelText(numLabel, Kelto::Str(""), vask::widgets::UILabel::Effect::Shadow);
        // Measured after the text is set, since the bounds depend on it. A text 18.7 wide is cut
        // to 18 and gives a badge of 30.
        if (UISprite* back = SpriteOf(numBg))
            back->set_width(static_cast<int32_t>(label->CalculateBounds().get_size().x) + 12);
    }
    SetDepths();
    if (goods != nullptr)
        SetRedPoint(goods);
}

void CommonIconController::SetDepths()
{
    // Everything is stacked relative to the frame: at depth 10 the placeholder gets 11, the badge
    // 12 and the number 13, so the number stays readable on its badge.
    const int32_t frame = DepthOf(bg);
    if (UISprite* placeholder = SpriteOf(icon))
        placeholder->set_depth(frame + 1);
    if (UISprite* back = SpriteOf(numBg))
        back->set_depth(frame + 2);
    if (vask::widgets::UILabel* label = LabelOf(numLabel))
        label->set_depth(frame + 3);
}

void CommonIconController::SetRedPoint(package::GoodsModel* goods)
{
    if (!Alive(redPoint))
        return;
    const package::GoodsType type = goods->GetGoodsType();
    // Only equipment and wares can carry the dot; for other goods it is switched off.
    if (type != package::GoodsType::EQUIP && type != package::GoodsType::WARE)
    {
        redPoint->SetActive(false);
        return;
    }
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    package::GoodsModel::Texts* aliases = goods->GetFighterAliasHashList();
    if (registry == nullptr || roster == nullptr || aliases == nullptr)
        return;
    // With none of the listed fighters owned the dot keeps its last state.
    for (int32_t i = 0; i < aliases->get_Count(); ++i)
    {
        System::String* alias = aliases->get_Item(i);
        // Aliases unknown to the registry are passed over before their model is asked for.
        if (!registry->HasModel(alias))
            continue;
        const int32_t id = registry->GetModel(alias)->get_ItemID();
        if (!roster->HasFighter(id))
            continue;
        // The first listed fighter that the player owns decides, and later ones are not looked at.
        redPoint->SetActive(roster->GetFighter(id)->EquipSatisfy(goods->get_ItemID()));
        return;
    }
}

bool CommonIconController::CheckShowNum()
{
    // A count of 1 shows no badge, a count of 2 does, unless showNum is off.
    return showNum && Kelto::NotNull(award.Get())->get_Num() > 1;
}

void CommonIconController::ChangeColor(LudraEngine::Color color)
{
    if (UISprite* placeholder = SpriteOf(icon))
        placeholder->set_color(color);
    if (GameObject* picture = uiIcon; Alive(picture))
    {
        // The borrowed picture may consist of several sprites, so all of them are tinted.
        Kelto::Array<UISprite*>* sprites = picture->GetComponentsInChildren<UISprite>();
        for (int32_t i = 0; i < sprites->get_Length(); ++i)
            (*sprites)[i]->set_color(color);
    }
    if (UISprite* frame = SpriteOf(bg))
        frame->set_color(color);
    if (UISprite* back = SpriteOf(numBg))
        back->set_color(color);
    if (vask::widgets::UILabel* label = LabelOf(numLabel))
        label->set_color(color);
}

void CommonProgressBarController::SetForegroundDepth(int32_t depth)
{
    // Required here, unlike the optional parts of the icon: the bar must have a foreground object
    // with a sprite.
    Kelto::NotNull(SpriteOf(foreground))->set_depth(depth);
}

void CommonProgressBarController::SetForeground(System::String* name)
{
    Kelto::NotNull(SpriteOf(foreground))->set_spriteName(name);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::CommonIconController)
KELTO_DEFINE(vask::zuv::main::CommonProgressBarController)
