/*
 * Draws one item icon: picture, frame, stars, name, count, level limit and the add and remove
 * buttons. SetIcon comes first, since it stores the item id that SetNum, get_Model and the click
 * handlers read later; the frame, red point and stars follow from the item's row in the registry.
 * Most parts of the icon are optional, so they are tested before use and a prefab without one
 * simply shows less. Clicks leave as PackageEvents carrying the stored id, with this controller as
 * sender.
 */
#include "vask/zuv/package/icon/PackageIconController.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/package/icon/ZuvPackageIconLiterals.h"

namespace vask::zuv::package
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using Effect = vask::widgets::UILabel::Effect;

// Asks the engine's own conversion instead of comparing the pointer with null; the helpers and
// methods below rely on it before touching an object.
bool Alive(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

UISprite* SpriteOf(GameObject* obj)
{
    return Alive(obj) ? obj->GetComponent<UISprite>() : nullptr;
}

void Show(GameObject* obj, bool shown)
{
    if (Alive(obj))
        obj->SetActive(shown);
}

void PlayClick()
{
    // Without an audio manager the click is silent, and the event after it is still sent.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
}
}  // namespace

// Replaces the picture and redraws the frame for the item. It can be called again on the same
// controller, as the picture shown before is given up first.
void PackageIconController::SetIcon(int32_t id, float scale)
{
    if (GameObject* old = icon; Alive(old))
    {
        // The old picture goes back to the asset storage when there is one and is destroyed
        // otherwise, so switching items leaves no picture behind in the container.
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(old);
        else
            LudraEngine::Object::Destroy(old);
    }
    // Cleared before the new picture is sought: if none comes, the member does not point at the
    // one just given up.
    icon = nullptr;
    // The container's widget supplies the width, height and depth of the picture; without that
    // widget no picture is fetched.
    auto* place = Alive(iconContainer) ? iconContainer->GetComponent<vask::widgets::UIWidget>() : nullptr;
    // An item the tables lack has no picture (the manager names a picture by
    // the item's row): the plain frame alone, as SetFrame shows it.
    basal::domain::ItemModelOwner* rows = basal::domain::DomainUtil::get_ItemModelOwner();
    basal::domain::ItemModel* row = nullptr;
    const bool known = rows != nullptr && rows->TryGetModel(id, row);
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && place != nullptr && known)
    {
        GameObject* picture = icons->GetUIIcon(id, place->get_width(), place->get_height(), place->get_depth());
        if (Alive(picture))
        {
            ZuvLudraUtil::AddChildAndReset(picture, iconContainer);
            // Scaled after it is put under the container, because AddChildAndReset resets the
            // picture and would undo an earlier scale.
            picture->get_transform()->set_localScale(LudraEngine::Vector3(scale, scale, scale));
            icon = picture;
        }
    }
    if (Alive(bg))
    {
        SetFrame(id);
        bg->get_transform()->set_localScale(LudraEngine::Vector3(scale, scale, scale));
    }
    // Stored even for an item without a row, so a later click reports the id that was asked for.
    itemID = id;
}

// Chooses the frame by the kind of row: goods take their own quality, fighters purple, resources
// their quality, and the rest the plain frame.
void PackageIconController::SetFrame(int32_t id)
{
    basal::domain::ItemModel* row = nullptr;
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    if (registry == nullptr || !registry->TryGetModel(id, row))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("goods icon: no row for item " + std::to_string(id)));
        if (UISprite* frame = SpriteOf(bg))
            frame->set_spriteName(Kelto::Str(L::kPackageIconPlainFrame));
        return;
    }
    if (auto* goods = dynamic_cast<GoodsModel*>(row))
    {
        SetRedPoint(goods);
        ZuvLudraUtil::SetGoodsBg(bg, goods->GetQuality());
        // Goods have no stars; an icon that showed a fighter before would otherwise keep them.
        Show(starGrid, false);
        return;
    }
    // The plain frame is laid first and the cases below paint over it, so a type without a case
    // keeps it.
    if (UISprite* frame = SpriteOf(bg))
        frame->set_spriteName(Kelto::Str(L::kPackageIconPlainFrame));
    switch (basal::domain::ZuvItemTypes::ForItemID(id))
    {
    case basal::domain::ZuvItemType::GENERAL:
    case basal::domain::ZuvItemType::TOTEM:
        if (auto* fighter = dynamic_cast<fighter::FighterModel*>(row))
            ShowStars(fighter->get_InitStar());
        ZuvLudraUtil::SetGoodsBg(bg, basal::domain::Quality::PURPLE);
        break;
    case basal::domain::ZuvItemType::RESOURCES:
        if (auto* resource = dynamic_cast<basal::domain::ResourceModelImpl*>(row))
            ZuvLudraUtil::SetGoodsBg(bg, resource->GetQuality());
        break;
    default:
        break;
    }
}

// Lights the red point when at least one owned fighter can wear this equipment or ware. SetFrame
// calls it only after finding a registry, and the loop relies on that.
void PackageIconController::SetRedPoint(GoodsModel* goods)
{
    if (!Alive(redPoint))
        return;
    bool wearable = false;
    const GoodsType type = goods->GetGoodsType();
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    GoodsModel::Texts* aliases = goods->GetFighterAliasHashList();
    // Goods of other types skip the loop and turn the point off, which also clears it on an icon
    // used again. The loop ends at the first fighter that fits.
    if ((type == GoodsType::EQUIP || type == GoodsType::WARE) && roster != nullptr && aliases != nullptr)
        for (int32_t i = 0; i < aliases->get_Count() && !wearable; ++i)
        {
            basal::domain::ItemModel* row = nullptr;
            // A fighter alias without a row is passed over, and the remaining aliases are still
            // tried.
            if (!registry->TryGetModel(aliases->get_Item(i), row))
                continue;
            const int32_t id = row->get_ItemID();
            // HasFighter is asked first so that GetFighter is called only for fighters in the
            // roster.
            wearable = roster->HasFighter(id) && roster->GetFighter(id)->EquipSatisfy(goods->get_ItemID());
        }
    redPoint->SetActive(wearable);
}

void PackageIconController::ShowStars(int32_t count)
{
    if (!Alive(starGrid))
        return;
    // The list from the last call is handed in and replaced by the result, so starList has to be
    // kept between calls.
    starList = ZuvLudraUtil::GetShowGameObjectList(star, count, starList, starGrid, false);
    if (vask::widgets::UIGrid* grid = starUIGrid)
        grid->Reposition();
    starGrid->SetActive(true);
}

void PackageIconController::SetIcon(basal::domain::Award* award, float scale)
{
    Kelto::NotNull(award);
    // An award of an item the tables lack: the plain frame, no name.
    if (award->GetModel() == nullptr)
    {
        // Id 0 is stored as the item too, so a count set afterwards is not measured against the
        // item shown before.
        SetIcon(0, scale);
        SetName(System::String::Empty(), basal::domain::Quality::WHITE);
        return;
    }
    SetIcon(award->get_ItemID(), scale);
    // White is the colour for every award; goods then get the name again in the colour of their
    // quality.
    SetName(award->get_Name(), basal::domain::Quality::WHITE);
    if (award->IsGoods())
        if (auto* goods = award->GetModel<GoodsModel>())
            SetName(award->get_Name(), goods->GetQuality());
}

void PackageIconController::SetName(System::String* name, basal::domain::Quality quality)
{
    if (Alive(nameLabel))
        ZuvLudraUtil::SetLabelText(nameLabel, name, basal::domain::Qualitys::GetZuvColor(quality), Effect::Shadow);
}

// Shows the count text, fits its background and sets the full mark. A null or empty text hides the
// count container.
void PackageIconController::SetNum(System::String* num, ZuvColor color)
{
    const bool some = num != nullptr && num->get_Length() > 0;
    Show(numContainer, some);
    if (Alive(numLabel))
    {
        ZuvLudraUtil::SetLabelText(numLabel, num, color, Effect::Shadow);
        if (Alive(numBg))
            Zuv::RunFiber(DelayUpdate(numLabel, numBg).Get());
    }
    if (Alive(full))
    {
        int32_t count = 0;
        basal::domain::ItemModel* row = nullptr;
        // The stack is that of the id stored by the last SetIcon, so the icon is set before its
        // number.
        auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
        // A text that is no number never fills the stack.
        const bool read = num != nullptr && System::Int32::TryParse(num, count);
        auto* goods = read && registry != nullptr && registry->TryGetModel(itemID, row) ? dynamic_cast<GoodsModel*>(row)
                                                                                       : nullptr;
        // Reaching the limit already counts as full: with an OverlapNumber of 99, the text 99
        // lights the mark and 98 does not.
        full->SetActive(goods != nullptr && count >= goods->OverlapNumber);
    }
}

// Takes both objects as parameters and never touches the controller, so it does not depend on the
// controller while it waits.
Kelto::Enumerator PackageIconController::DelayUpdate(GameObject* numLabel, GameObject* numBg)
{
    co_yield nullptr;
    // Either object may have gone during the wait, so both are tested again after the yield and
    // not just before the fiber was started.
    auto* label = Alive(numLabel) ? numLabel->GetComponent<vask::widgets::UIWidget>() : nullptr;
    if (UISprite* back = SpriteOf(numBg); back != nullptr && label != nullptr)
        back->set_width(label->get_width() + kNumBgPadding);
}

// With true, shows the limit and darkens picture and frame; with false, hides it and sets both
// back to white.
void PackageIconController::ShowLimitLevel(int32_t level, bool boolen)
{
    if (!Alive(limit))
        return;
    limit->SetActive(boolen);
    if (Alive(limitLevel))
        ZuvLudraUtil::SetLabelText(limitLevel, Kelto::Str(std::to_string(level) + L::kPackageIconLimitSuffix),
                                   ZuvColor::RED, Effect::Shadow);
    const LudraEngine::Color tint = basal::domain::ZuvColors::GetColor(boolen ? ZuvColor::BLACK : ZuvColor::WHITE);
    // Only the current picture is tinted, and SetIcon brings in a new one, so the limit is applied
    // after the icon is set.
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && Alive(icon))
        icons->ChangeIconColor(icon, tint);
    if (UISprite* frame = SpriteOf(bg))
        frame->set_color(tint);
}

void PackageIconController::ShowSelect(bool isShow)
{
    Show(select, isShow);
}

void PackageIconController::ShowTick(bool boolen)
{
    Show(tick, boolen);
}

// Collider and object are switched together, so a hidden button takes no clicks. The flag adds
// chooses the handler.
void PackageIconController::ShowButton(GameObject* button, bool shown, bool adds)
{
    if (!Alive(button))
        return;
    if (auto* collider = button->GetComponent<LudraEngine::BoxCollider>())
        collider->set_enabled(shown);
    button->SetActive(shown);
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    // Assignment replaces the former handler, so showing a button repeatedly still gives one event
    // per click.
    if (shown)
        vask::widgets::UIEventListener::Get(button)->onClick =
            adds ? Click::Bind<&PackageIconController::OnClickAddBtnHandler>(this)
                 : Click::Bind<&PackageIconController::OnClickSubBtnHandler>(this);
}

void PackageIconController::ShowAdd(bool boolen)
{
    ShowButton(add, boolen, true);
}

void PackageIconController::ShowSub(bool boolen)
{
    ShowButton(sub, boolen, false);
}

void PackageIconController::ResetTipIcon()
{
    ShowTick(false);
    ShowAdd(false);
    ShowSub(false);
}

// Looks the row up on each call from the stored id, so it follows the last SetIcon.
GoodsModel* PackageIconController::get_Model()
{
    return basal::domain::DomainUtil::GetModel<GoodsModel>(itemID);
}

void PackageIconController::OnClickAddBtnHandler(GameObject*)
{
    PlayClick();
    PackageEvents::get_INS()->onIconAdd->Trigger(this, SelectGoodsEventArgs::Create(itemID));
}

void PackageIconController::OnClickSubBtnHandler(GameObject*)
{
    PlayClick();
    // The remove button speaks to the selling list: it raises onRemoveSellGoods, whereas the add
    // button raises the icon's own onIconAdd.
    PackageEvents::get_INS()->onRemoveSellGoods->Trigger(this, SelectGoodsEventArgs::Create(itemID));
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PackageIconController)
