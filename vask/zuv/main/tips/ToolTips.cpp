/*
 * Opens tips as pop-up boxes and fills them with the data of an item or a fighter. Each Show call
 * loads a prefab from the common bundle and sends the data along as the load's parameter, so the
 * manager stores nothing between request and callback. The callback stops if no live object came,
 * fills the controller on the prefab, and only then raises the open request, so listeners receive
 * a tip that is already filled. The controllers write through the tiplabels helpers, which pass
 * over missing parts.
 */
#include "vask/zuv/main/tips/ToolTips.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/TipLabels.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::main
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using basal::domain::ZuvItemType;
using LudraEngine::GameObject;
using tiplabels::Alive;
using tiplabels::Show;
using tiplabels::Write;


// The registry's row, or none with a warning naming what wanted it.
basal::domain::ItemModel* RowOf(int32_t itemID, const char* what)
{
    // A missing registry and an unknown id end the same way, in a warning and null. With what =
    // "item tip" and id 42 the warning reads "item tip: no row for item 42".
    basal::domain::ItemModel* row = nullptr;
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    if (registry != nullptr && registry->TryGetModel(itemID, row))
        return row;
    std::string text(what);
    text.append(": no row for item ").append(std::to_string(itemID));
    LudraEngine::Debug::LogWarning(Kelto::Str(text));
    return nullptr;
}

// NULL_ for an id of no kind.
ZuvItemType KindOf(int32_t itemID)
{
    // The value written by TryForItemID counts only when the call returns true.
    ZuvItemType kind = ZuvItemType::NULL_;
    return basal::domain::ZuvItemTypes::TryForItemID(itemID, kind) ? kind : ZuvItemType::NULL_;
}

using TipLoaded = Kelto::Delegate<void(GameObject*, basal::Attr*)>;
using FighterLoaded = Kelto::Delegate<void(GameObject*, fighter::FighterModel*)>;
using SnapshotLoaded = Kelto::Delegate<void(GameObject*, fighter::FighterInfo*)>;
}  // namespace

// Created on the first call and shared from then on through INS.
ToolTipsManager* ToolTipsManager::GetInstance()
{
    if (INS == nullptr)
        INS = Kelto::New<ToolTipsManager>();
    return INS;
}

void ToolTipsManager::ShowTips(int32_t itemID, System::String* desc)
{
    // The load carries a single parameter, so id and text travel together in an Attr. LoadCallback
    // reads them back under the same two keys, and the id as int32_t; a change here has to be made
    // there too.
    auto* param = Kelto::New<basal::Attr>();
    param->Set(Kelto::Str(L::kTipItemIDKey), Kelto::Box(itemID));
    param->Set(Kelto::Str(L::kTipDescKey), desc);
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, basal::Attr*>(CommonAssetBundleName::Common(), Kelto::Str(L::kGoodsTipPrefab),
                                        TipLoaded::Bind<&ToolTipsManager::LoadCallback>(this), param);
}

void ToolTipsManager::ShowFighterTips(fighter::FighterModel* model)
{
    // LoadFighterTipCallback is overloaded, so its bare name would be ambiguous. The typed pointer
    // picks the overload, and constexpr lets it serve as Bind's template argument.
    constexpr void (ToolTipsManager::*loaded)(GameObject*, fighter::FighterModel*) =
        &ToolTipsManager::LoadFighterTipCallback;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, fighter::FighterModel*>(CommonAssetBundleName::Common(), Kelto::Str(L::kFighterTipPrefab),
                                                  FighterLoaded::Bind<loaded>(this), model);
}

void ToolTipsManager::ShowFighterTips(fighter::FighterInfo* info)
{
    // Picks the FighterInfo overload, so the snapshot reaches the tip as it is and its own level
    // can be shown.
    constexpr void (ToolTipsManager::*loaded)(GameObject*, fighter::FighterInfo*) =
        &ToolTipsManager::LoadFighterTipCallback;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, fighter::FighterInfo*>(CommonAssetBundleName::Common(), Kelto::Str(L::kFighterTipPrefab),
                                                 SnapshotLoaded::Bind<loaded>(this), info);
}

void ToolTipsManager::LoadCallback(GameObject* obj, basal::Attr* param)
{
    // Without a live object there is nothing to fill, and no pop-up is requested.
    if (!Alive(obj))
        return;
    const int32_t itemID = Kelto::NotNull(param)->Get<int32_t>(Kelto::Str(L::kTipItemIDKey), 0);
    System::String* desc = param->Get<System::String*>(Kelto::Str(L::kTipDescKey), nullptr);
    // SetData insists on a text and reads its length, so a null one becomes the empty string here.
    Kelto::NotNull(obj->GetComponent<CommonGoodsTipController>())
        ->SetData(itemID, desc != nullptr ? desc : System::String::Empty());
    Open(obj);
}

void ToolTipsManager::LoadFighterTipCallback(GameObject* obj, fighter::FighterModel* param)
{
    if (!Alive(obj))
        return;
    Kelto::NotNull(obj->GetComponent<CommonFighterTipController>())->SetData(param);
    Open(obj);
}

void ToolTipsManager::LoadFighterTipCallback(GameObject* obj, fighter::FighterInfo* info)
{
    if (!Alive(obj))
        return;
    Kelto::NotNull(obj->GetComponent<CommonFighterTipController>())->SetData(info);
    Open(obj);
}

// Shows nothing itself: it raises the request, and whoever listens to onRequestPopBoxOpen gets the
// tip under kTipBoxID.
void ToolTipsManager::Open(GameObject* tip)
{
    MainEventsEx::GetMainEvents(nullptr)
        ->onRequestPopBoxOpen->Trigger(Zuv::get_AS(), RequestPopBoxOpenArgs::Create(kTipBoxID, tip));
}

void CommonFighterTipController::SetData(fighter::FighterModel* model)
{
    Kelto::NotNull(model);
    // The fighter part may be missing, but if it is there it must carry a
    // CampaignFighterItemController.
    if (Alive(fighter))
        Kelto::NotNull(fighter->GetComponent<campaign::CampaignFighterItemController>())->UpdateByData(model);
    SetFighterDesc(model);
    SetLevel(model->get_Level());
}

// Name, quality colour and description come from the snapshot's model, the level from the snapshot
// itself: a Level of 17 shows as 17 whatever level the model reports.
void CommonFighterTipController::SetData(fighter::FighterInfo* info)
{
    Kelto::NotNull(info);
    if (Alive(fighter))
        Kelto::NotNull(fighter->GetComponent<campaign::CampaignFighterItemController>())->UpdateByData(info);
    SetFighterDesc(info->get_Model());
    SetLevel(info->Level);
}

void CommonFighterTipController::SetFighterDesc(fighter::FighterModel* model)
{
    Kelto::NotNull(model);
    Write(nameLabel, model->get_Name(), basal::domain::FighterQualitys::GetZuvColor(model->GetQuality()));
    Write(desc, model->get_Desc(), ZuvColor::WHITE);
}

void CommonFighterTipController::SetLevel(int32_t level)
{
    Write(levelLabel, Kelto::Str(L::kTipLevelPrefix + std::to_string(level)), ZuvColor::GREEN);
}

// The caption is the same for every item, so it is written once here and SetData leaves it alone.
void CommonGoodsTipController::Start()
{
    Write(sellDescLabel, Kelto::Str(L::kTipSellCaption), ZuvColor::YELLOW);
}

void CommonGoodsTipController::SetData(int32_t itemID, System::String* desc)
{
    Kelto::NotNull(desc);
    // An equipment piece is shown as its related goods: the new id drives the icon, the row and
    // the kind test below. If the row is missing or is no EquipModel, the id stays as it was and
    // the tip ends in the plain branch at the bottom.
    if (KindOf(itemID) == ZuvItemType::EQUIP)
        if (auto* equip = dynamic_cast<package::EquipModel*>(RowOf(itemID, "item tip")))
            itemID = equip->RelateEquipID;
    if (Alive(icon))
        Kelto::NotNull(icon->GetComponent<package::PackageIconController>())->SetIcon(itemID, 1.0f);
    Write(descLabel, desc, ZuvColor::ORANGE);
    // The sell line moves to make room for the extra text: a length of 0 gives kSellYWithoutDesc,
    // anything longer kSellYWithDesc. x and z are reset to 0.
    if (Alive(sellContainer))
        sellContainer->get_transform()->set_localPosition(
            LudraEngine::Vector3(0, desc->get_Length() > 0 ? kSellYWithDesc : kSellYWithoutDesc, 0));
    // Looked up after the swap, so this may be a different row from the equipment's. A null row
    // passes through the cast as null.
    basal::domain::ItemModel* row = RowOf(itemID, "item tip");
    auto* goods = dynamic_cast<package::GoodsModel*>(row);
    // Both the row's class and the kind of its id must say goods; if either does not, the item
    // gets the plain branch.
    if (goods != nullptr && KindOf(itemID) == ZuvItemType::GOODS)
    {
        Write(nameLabel, goods->get_Name(), basal::domain::Qualitys::GetZuvColor(goods->GetQuality()));
        package::GoodsOwner* owner = GetOwner();
        // The count falls back to 0 when there is no owner or the owner does not have the goods.
        // Ids are widened because the owner is asked with 64-bit ones.
        const int32_t owned = owner != nullptr && owner->HasGoods(int64_t{itemID}) ? owner->GetGoodsNum(int64_t{itemID}) : 0;
        // Three separately coloured pieces make one text: green prefix, white count, green suffix.
        // The colours sit in the string, so the Write that sets no label colour is used.
        Write(ownLabel, Kelto::Str(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(L::kTipOwnedPrefix), ZuvColor::GREEN)->ToUTF8() +
                                   ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(std::to_string(owned)), ZuvColor::WHITE)->ToUTF8() +
                                   ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(L::kTipOwnedSuffix), ZuvColor::GREEN)->ToUTF8()));
        Write(attLabel, goods->get_Desc());
        Write(priceLabel, Kelto::Str(std::to_string(goods->SellPrice)), ZuvColor::YELLOW);
        // Undoes the hiding at the end of this method, in case the same tip is filled again after
        // an item that is not goods.
        Show(ownLabel, true);
        Show(sellContainer, true);
        return;
    }
    // Another item, or none configured: no owned count and no sell line.
    Write(nameLabel, row != nullptr ? row->get_Name() : System::String::Empty(), ZuvColor::WHITE);
    // With no row the labels are emptied rather than skipped, so no text from the prefab or an
    // earlier item stays visible.
    Write(attLabel, row != nullptr ? row->get_Desc() : System::String::Empty());
    Show(ownLabel, false);
    Show(sellContainer, false);
}

package::GoodsOwner* CommonGoodsTipController::GetOwner()
{
    // May be null as far as SetData is concerned, which then shows an owned count of 0.
    return basal::domain::DomainUtil::GD<package::GoodsOwner>();
}

// Names the two tip controllers together with the icon and fighter item controllers that their
// SetData methods fetch from the child parts.
void DeclareTipClasses()
{
    Kelto::ClassOf<CommonGoodsTipController>();
    Kelto::ClassOf<CommonFighterTipController>();
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<campaign::CampaignFighterItemController>();
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ToolTipsManager)
KELTO_DEFINE(vask::zuv::main::CommonFighterTipController)
KELTO_DEFINE(vask::zuv::main::CommonGoodsTipController)
