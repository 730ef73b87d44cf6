/*
 * Draws how one piece of equipment can be obtained and sends the orders that compose it. A new
 * piece, a touched icon or a step back only changes equipList and curEquip and raises changed;
 * Update does the drawing later. While a chain exists, curEquip is its last entry. The drawing
 * also sets the right button's caption, and OperationBtnClickHandler reads that caption back to
 * decide what a press means. Each icon sends up the object it shows, and the type of that object
 * tells ClickItemHandler whether to walk back or go deeper. A sent order holds locked until its
 * reply, after which a short fiber may step back along the chain.
 */
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DemandResult;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::LowerName;
using screenparts::SetShadowed;
using screenparts::Tip;

std::string Caption(GameObject* label)
{
    System::String* text = label != nullptr ? ZuvLudraUtil::GetLabelText(label) : nullptr;
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Item i of the list, or a copy of the template under the parent appended;
// shown at scale one.
GameObject* ItemAt(System::Collections::Generic::List<GameObject*>* list, GameObject* model, GameObject* parent, int32_t i)
{
    // Items are pooled by index. Callers ask for 0, 1, 2 and so on, so a new copy is appended at
    // exactly the index asked for. After five items were shown, a draw of three reuses 0 to 2 and
    // leaves 3 and 4 to HideFrom.
    GameObject* item = i < list->get_Count() ? list->get_Item(i) : nullptr;
    if (item == nullptr)
    {
        item = ZuvLudraUtil::Clone(Kelto::NotNull(model));
        if (parent != nullptr)
            item->get_transform()->set_parent(parent->get_transform());
        list->Add(item);
    }
    item->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    // A reused item may have been hidden by an earlier, shorter draw.
    item->SetActive(true);
    return item;
}

void HideFrom(System::Collections::Generic::List<GameObject*>* list, int32_t from)
{
    // DrawChain passes its count less one, which is -1 for an empty chain, so a negative start is
    // taken as 0.
    for (int32_t i = from < 0 ? 0 : from; i < list->get_Count(); ++i)
        list->get_Item(i)->SetActive(false);
}

int32_t CoinCost(package::GoodsModel* model)
{
    // Goods without a resource cost count as 0 and add nothing to the one-key total.
    DemandResult* first = model->GetFirstCompositedResCost();
    return first != nullptr ? first->GetExpectValue() : 0;
}

// The materials' grid is spaced by how many there are; other counts keep it.
float CellWidthFor(int32_t materials, float kept)
{
    switch (materials)
    {
    case 4:
        return 100;
    case 3:
        return 130;
    case 2:
        return 140;
    default:
        return kept;
    }
}
}  // namespace

// ----- ShowEquipItemController

void ShowEquipItemController::Show(package::GoodsModel* model)
{
    // The frame's sprite name is a prefix plus the quality's name in lower case, so a new quality
    // needs a sprite named that way.
    SetSprite(bg, L::kFighterEquipFramePrefix + LowerName(util::Enums::GetName(model->GetQuality())));
    // A reference that is not null is not enough here: the engine's own test of the object must
    // pass as well before the icon goes back to the storage.
    if (icon != nullptr && LudraEngine::Object::op_Implicit(icon.Get()))
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(icon);
    // Cleared before a new icon is asked for. If there is no icon manager or container, the field
    // would otherwise keep the icon already given back, and the next call would give it back
    // again.
    icon = nullptr;
    auto* frame = ComponentOf<vask::widgets::UIWidget>(iconContainer);
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && iconContainer != nullptr)
    {
        // The icon takes its size and depth from the container's widget; without one it is 80 by
        // 80 at depth 0.
        icon = icons->GetUIIcon(model->get_ItemID(), frame != nullptr ? frame->get_width() : 80,
                                frame != nullptr ? frame->get_height() : 80, frame != nullptr ? frame->get_depth() : 0);
        if (icon != nullptr)
            ZuvLudraUtil::AddChildAndReset(icon, iconContainer);
    }
}

void ShowEquipItemController::UpdateByData(package::GoodsModel* model)
{
    // Keeping the goods itself as data marks this icon as a chain entry when it is touched.
    data = Kelto::NotNull(model);
    Show(model);
}

void ShowEquipItemController::UpdateByData(DemandResult* cost)
{
    // Keeps the cost, not its goods, so that a touch is read as a material to explain. The cost
    // must have a goods model; one for a plain resource does not get past the next check.
    data = Kelto::NotNull(cost);
    Show(Kelto::NotNull(cost->GetItemModel<package::GoodsModel>()));
    if (numLabel != nullptr)
        ZuvLudraUtil::SetLabelText(numLabel,
                                   Kelto::Str(std::to_string(cost->GetCurrentValue()) + L::kFighterCountSeparator +
                                              std::to_string(cost->GetExpectValue())),
                                   cost->IsSatisfy() ? ZuvColor::WHITE : ZuvColor::RED, Effect::Shadow);
}

void ShowEquipItemController::OnClick()
{
    get_gameObject()->SendMessageUpwards(Kelto::Str(L::kFighterCompositeItemMessage), data,
                                         LudraEngine::SendMessageOptions::DontRequireReceiver);
}

// ----- EquipBoxRightController

void EquipBoxRightController::Start()
{
    // Update calls this before each draw, so the lists exist whichever of the two runs first, and
    // this guard keeps a later call from throwing the pooled items away.
    if (equipItemList != nullptr)
        return;
    equipItemList = Kelto::New<ObjectList>();
    lineIconList = Kelto::New<ObjectList>();
    materialItemList = Kelto::New<ObjectList>();
    pathItemList = Kelto::New<ObjectList>();
    // The path template is itself entry 0, so the first drop level is drawn on it and only further
    // levels need copies. A draw without levels hides it with the rest.
    if (pathItem != nullptr)
        pathItemList->Add(pathItem);
}

void EquipBoxRightController::OnDisable()
{
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(equipScrollView))
        scroll->ResetPosition();
    // PathItemClickHandler clears closed just before the player leaves for a drop level, and then
    // the chain is kept. Otherwise it is forgotten, and the next updateByData starts a new one.
    if (closed)
    {
        equipList = nullptr;
        curEquip = nullptr;
    }
    // An id of 0 means that no fiber is waiting. Stopping it keeps a delayed step back from
    // changing the chain after the panel is disabled.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = 0;
}

void EquipBoxRightController::updateByData(FighterEquip* value)
{
    Kelto::NotNull(value);
    // A chain that survived wins over the value passed in, which is then only checked for null.
    // The redraw is asked for in both cases.
    if (equipList == nullptr)
    {
        package::GoodsModel* goods = Kelto::NotNull(Kelto::NotNull(value->Model.Get())->GetRelatedModel());
        equipList = Kelto::New<GoodsList>();
        equipList->Add(goods);
        curEquip = goods;
    }
    changed = true;
}

void EquipBoxRightController::Update()
{
    // Without a piece the flag stays raised, so the draw is put off, not lost.
    if (!changed || curEquip == nullptr)
        return;
    changed = false;
    // Re-arms the forgetting of the chain once the panel draws again outside a battle. A draw
    // during a battle leaves the chain marked to be kept.
    if (!closed && !Zuv::IsInBattle)
        closed = true;
    Start();
    Redraw();
}

void EquipBoxRightController::Redraw()
{
    DrawChain();
    if (!curEquip->CanBeComposited())
        return DrawPaths();
    DrawRecipe();
}

void EquipBoxRightController::DrawChain()
{
    const int32_t count = equipList->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        // Named so that a table sorted by name keeps each icon before its separator.
        GameObject* item = ItemAt(equipItemList, equipItem, equipTable, i);
        // Counting from 100 keeps the text order equal to the number order: entry 2 gets 102 and
        // entry 10 gets 110, whereas a bare 10 would sort before 2.
        item->set_name(Kelto::Str(L::kFighterChainItemPrefix + std::to_string(100 + i) + "a"));
        Kelto::NotNull(item->GetComponent<ShowEquipItemController>())->UpdateByData(equipList->get_Item(i));
        if (lineIcon != nullptr)
            ItemAt(lineIconList, lineIcon, equipTable, i)
                ->set_name(Kelto::Str(L::kFighterChainItemPrefix + std::to_string(100 + i) + "b"));
    }
    HideFrom(equipItemList, count);
    // Separators stand between icons, so the last one drawn is hidden again: three goods show
    // separators 0 and 1.
    HideFrom(lineIconList, count - 1);
    if (auto* table = ComponentOf<vask::widgets::UITable>(equipTable))
        table->Reposition();
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(equipScrollView))
        scroll->UpdatePosition();
}

void EquipBoxRightController::DrawPaths()
{
    SetShown(compositeContainer, false);
    SetShown(pathContainer, true);
    auto* grid = ComponentOf<vask::widgets::UIGrid>(pathGrid);
    package::GoodsModel::Levels* levels = curEquip->GetCampaignLevelsList();
    // Goods without a list of levels are treated as having none, and the path items are all
    // hidden.
    const int32_t count = levels != nullptr ? levels->get_Count() : 0;
    for (int32_t j = 0; j < count; ++j)
    {
        GameObject* item = ItemAt(pathItemList, pathItem, pathGrid, j);
        if (grid != nullptr)
            grid->AddChild(item->get_transform());
        Kelto::NotNull(item->GetComponent<ChipPathItemController>())->UpdateByData(levels->get_Item(j));
    }
    HideFrom(pathItemList, count);
    if (grid != nullptr)
        grid->Reposition();
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(pathScrollView))
        scroll->UpdatePosition();
    // This caption is also what makes a press of the button walk back rather than compose.
    SetShadowed(rightBtnLabel, L::kFighterCompositeBackCaption);
}

void EquipBoxRightController::DrawRecipe()
{
    SetShown(compositeContainer, true);
    SetShown(pathContainer, false);
    package::GoodsModel* goods = curEquip;
    const basal::domain::Quality quality = goods->GetQuality();
    SetSprite(iconBg, L::kFighterEquipFramePrefix + LowerName(util::Enums::GetName(quality)));
    if (main::IconManager* icons = Zuv::IconManager)
        if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
            icons->GetUIIcon(sprite, goods->get_ItemID());
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, goods->get_Name(), basal::domain::Qualitys::GetZuvColor(quality), Effect::Shadow);
    // Each item shows a goods cost: entry i of all the composite costs would
    // put the coin cost in a material's place (and drop that material)
    // whenever the coins are listed before a goods cost.
    package::GoodsModel::Demands* materials = goods->GetCompositedGoodsCosts();
    const int32_t count = materials->get_Count();
    auto* grid = ComponentOf<vask::widgets::UIGrid>(materialGrid);
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* item = ItemAt(materialItemList, materialItem, materialGrid, i);
        if (grid != nullptr)
            grid->AddChild(item->get_transform());
        Kelto::NotNull(item->GetComponent<ShowEquipItemController>())->UpdateByData(materials->get_Item(i));
    }
    HideFrom(materialItemList, count);
    if (grid != nullptr)
    {
        // The width has to be set before Reposition, which lays the cells out by it.
        grid->cellWidth = CellWidthFor(count, grid->cellWidth);
        grid->Reposition();
    }
    int32_t cost = 0;
    // The caption and the cost must describe the same action. For one-key the cost sums each
    // composite in the chain: a piece of 1000 coins missing two units of a material that costs 200
    // to make shows 1400.
    if (CanOneKeyComposite())
    {
        SetShadowed(rightBtnLabel, L::kFighterOneKeyCompositeCaption);
        SetShadowed(costInfoLabel, L::kFighterOneKeyCompositeCostCaption);
        GoodsList* needed = GetNeedCompositeList(goods);
        for (int32_t i = 0, n = needed->get_Count(); i < n; ++i)
            cost += CoinCost(needed->get_Item(i));
    }
    else
    {
        SetShadowed(rightBtnLabel, L::kFighterEquipCompositeCaption);
        SetShadowed(costInfoLabel, L::kFighterCompositeCostCaption);
        cost = CoinCost(goods);
    }
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    // Without a resource owner the player counts as having no coins, so any cost above 0 is shown
    // in red.
    const int32_t coins = resources != nullptr ? resources->GetResourceNum(basal::domain::ResourcesType::COIN) : 0;
    if (costLabel != nullptr)
        ZuvLudraUtil::SetLabelText(costLabel, Kelto::Str(std::to_string(cost)), coins >= cost ? ZuvColor::WHITE : ZuvColor::RED,
                                   Effect::Shadow);
}

// Goes through all composite costs, coins included, unlike the recipe's grid, which lists goods
// only. A shortage of coins can therefore be the one found here.
DemandResult* EquipBoxRightController::FirstUnmet()
{
    package::GoodsModel::Demands* costs = curEquip != nullptr ? curEquip->GetCompositedCosts() : nullptr;
    for (int32_t i = 0, n = costs != nullptr ? costs->get_Count() : 0; i < n; ++i)
        if (DemandResult* cost = costs->get_Item(i); !cost->IsSatisfy())
            return cost;
    return nullptr;
}

bool EquipBoxRightController::CanOneKeyComposite()
{
    // The second test separates this from the plain composite: when no direct cost is unmet, there
    // is nothing to make first.
    return curEquip != nullptr && curEquip->SatisfyComposited() && FirstUnmet() != nullptr;
}

// Puts the model first and then, for each missing unit of each material, that material's own list.
// If P needs 3 of A, 1 is held and A's materials are in hand, the units 1 and 2 are missing and
// the result is P, A, A. The recursion relies on no recipe leading back to its own goods.
EquipBoxRightController::GoodsList* EquipBoxRightController::GetNeedCompositeList(package::GoodsModel* model)
{
    auto* list = Kelto::New<GoodsList>();
    list->Add(Kelto::NotNull(model));
    // The model is already in the list here, so goods that cannot be composited still appear as
    // one entry, with nothing below them.
    if (!model->CanBeComposited())
        return list;
    package::GoodsModel::Demands* materials = model->GetCompositedGoodsCosts();
    for (int32_t i = 0, n = materials->get_Count(); i < n; ++i)
    {
        DemandResult* cost = materials->get_Item(i);
        if (cost->IsSatisfy())
            continue;
        auto* material = cost->GetItemModel<package::GoodsModel>();
        // A cost without a goods model, such as a plain resource, cannot be made, so it adds no
        // entry.
        if (material == nullptr)
            continue;
        for (int32_t unit = cost->GetCurrentValue(); unit < cost->GetExpectValue(); ++unit)
        {
            GoodsList* deeper = GetNeedCompositeList(material);
            for (int32_t k = 0, m = deeper->get_Count(); k < m; ++k)
                list->Add(deeper->get_Item(k));
        }
    }
    return list;
}

void EquipBoxRightController::Send(GoodsList* orders)
{
    // Presses made while a reply is awaited are dropped, so one order list is not sent twice.
    if (locked)
        return;
    auto* message = Kelto::New<dto::GoodsCompositeOrderListDTO>();
    message->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::GoodsCompositeOrderDTO*>>());
    for (int32_t i = 0, n = orders->get_Count(); i < n; ++i)
    {
        auto* order = Kelto::New<dto::GoodsCompositeOrderDTO>();
        order->set_goodsID(orders->get_Item(i)->get_ItemID());
        // One order stands for one entry of the list, so two missing units travel as two orders of
        // 1.
        order->set_compositeNumber(1);
        message->get_goodsList()->Add(order);
    }
    // Set before the request goes out: if the reply came during the call, setting it afterwards
    // would undo the callback's release and leave the button dead.
    locked = true;
    Kelto::NotNull(Zuv::GetService<server::PackagesService>())
        ->Composite(message, server::ResponseCallback::Bind<&EquipBoxRightController::CompositeCallback>(this));
}

void EquipBoxRightController::OperationBtnClickHandler(GameObject*)
{
    if (curEquip == nullptr)
        return;
    // The caption serves as the button's state, written by DrawPaths and DrawRecipe. The same
    // literals must be used there and here, and they must differ from one another, or a press
    // would do something other than what is shown.
    const std::string caption = Caption(rightBtnLabel);
    if (caption == L::kFighterCompositeBackCaption)
    {
        PlaySound(main::ZuvAudioName::COMMON_RETURN());
        // StepBack needs an entry to return to. With only the first piece left, the objects above
        // are told instead.
        if (equipList->get_Count() >= 2)
            return StepBack();
        get_gameObject()->SendMessageUpwards(Kelto::Str(L::kFighterCompositeBackMessage),
                                             LudraEngine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    if (caption == L::kFighterOneKeyCompositeCaption)
    {
        // Materials first, the piece last.
        GoodsList* needed = GetNeedCompositeList(curEquip);
        // Reversing a list that has parents before materials turns P, A, A into A, A, P, so each
        // unit is ordered before the piece that uses it.
        auto* orders = Kelto::New<GoodsList>();
        for (int32_t i = needed->get_Count() - 1; i >= 0; --i)
            orders->Add(needed->get_Item(i));
        return Send(orders);
    }
    // For a plain composite the first unmet cost is named in a tip and nothing is sent.
    if (DemandResult* missing = FirstUnmet())
        return Tip(this, (missing->GetName()->ToUTF8() + L::kFighterCompositeShortSuffix).c_str());
    auto* orders = Kelto::New<GoodsList>();
    orders->Add(curEquip);
    Send(orders);
}

void EquipBoxRightController::StepBack()
{
    // Needs at least two entries, which both callers check. The piece must be read after the
    // removal, so that it is the new last entry.
    equipList->RemoveAt(equipList->get_Count() - 1);
    curEquip = equipList->get_Item(equipList->get_Count() - 1);
    changed = true;
}

void EquipBoxRightController::ClickItemHandler(System::Object* param)
{
    if (curEquip == nullptr || equipList == nullptr)
        return;
    // What the icon shows decides: a chain entry or a material's cost.
    if (auto* goods = dynamic_cast<package::GoodsModel*>(param))
    {
        if (goods == curEquip)
            return;
        // Matches by identity and keeps the last position found. With the chain P, A, B, a touch
        // on P gives 0 and the loop below drops B and then A; goods not in the chain are ignored.
        int32_t last = -1;
        for (int32_t i = 0, n = equipList->get_Count(); i < n; ++i)
            if (equipList->get_Item(i) == goods)
                last = i;
        if (last < 0)
            return;
        curEquip = goods;
        while (equipList->get_Count() > last + 1)
            equipList->RemoveAt(equipList->get_Count() - 1);
        changed = true;
        return;
    }
    auto* cost = dynamic_cast<DemandResult*>(param);
    if (cost == nullptr)
        return;
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // A cost that asks for the current goods itself would only add the same entry to the chain
    // again.
    if (cost->GetItemID() == curEquip->get_ItemID())
        return;
    auto* material = cost->GetItemModel<package::GoodsModel>();
    if (material == nullptr)
        return;
    // The piece and the chain's end move together, since StepBack and the drawing rely on the last
    // entry being the piece shown.
    curEquip = material;
    equipList->Add(material);
    changed = true;
}

void EquipBoxRightController::PathItemClickHandler()
{
    // Read by OnDisable, which then keeps the chain; the next draw outside a battle sets it back.
    closed = false;
}

void EquipBoxRightController::CompositeCallback(basal::ZuvResponse* response)
{
    // Any reply frees the button: a refused composite may be tried again.
    locked = false;
    if (response == nullptr || !response->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::PACKAGE_COMPOSE());
    FighterEvents::get_INS()->onFighterOwnerChanged->Trigger(screenparts::Roster(), nullptr);
    Tip(this, L::kFighterCompositeDoneTip);
    // A second reply may come while the fiber of the first still waits. Replacing that fiber keeps
    // the two from each taking a step back.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoShow()));
}

Kelto::Enumerator EquipBoxRightController::DoShow()
{
    // Waits one frame, so the costs are asked for again after the reply has been handled and not
    // from within the callback.
    co_yield nullptr;
    // The fiber has no further wait, so its id is dropped here and OnDisable will not try to stop
    // it.
    animeID = 0;
    // A material made and not makeable again: back to what it was for.
    if (equipList != nullptr && equipList->get_Count() >= 2 && FirstUnmet() != nullptr)
        StepBack();
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::EquipBoxRightController)
KELTO_DEFINE(vask::zuv::fighter::ShowEquipItemController)
