/*
 * Runs the screens that feed goods into a ware to raise its quality or its stars: the goods icons,
 * the batch count panel and the action view behind both screens. The picked counts live in the
 * shared store. Icons and panel write a count there and then fire onChangedGoodsExp, on which the
 * action view recomputes preview, bars and coin cost. Setting an info just marks a controller
 * changed, and its next Update redraws it. A confirmed upgrade sends the store's cost list to the
 * server, and the success callback shows the gains for a moment.
 */
#include "vask/zuv/ware/ui/WareMaterials.h"

#include <string>
#include <type_traits>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareStore.h"
#include "vask/zuv/ware/ZuvWareLiterals.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::Write;

// The ceilings AtMax compares with QualityID and Star. Lookups of the next quality clamp to
// kTopQuality as well, so a piece at 15 asks for the limit of 15 and not of 16.
constexpr int32_t kTopQuality = 15;
constexpr int32_t kTopStar = 5;
// How long DelayUpdate leaves the ability gains on screen before it blanks them.
constexpr float kGainSeconds = 1.0f;

// Reads a number from the property table, with 0 standing for a missing table or key. A threshold
// that falls back to 0 is met at once: a batch threshold of 0 makes one held unit open the batch
// panel, and a VIP level of 0 shuts nobody out.
int32_t Property(const char* key)
{
    basal::Properties* values = Zuv::GetPValue();
    return values != nullptr ? values->GetInt(Kelto::Str(key), 0) : 0;
}

void SetCollider(LudraEngine::BoxCollider* collider, bool enabled)
{
    if (collider != nullptr)
        collider->set_enabled(enabled);
}

// The selection's count check of the ladder.
void CheckCount(WareBatchSelectInfo* info, int32_t count, bool& full, int32_t& kept)
{
    // The store answers through full and kept, by the enchanting rules or the star rules. info is
    // read without a check, so callers must have tested it first; testing its slot through
    // get_FighterWare covers that, since a null info gives a null slot.
    if (info->IsEnchanting)
        screenparts::Store()->CheckEnchantingMaterialNum(count, info, full, kept);
    else
        screenparts::Store()->CheckUpgradeStarMatrialNum(count, info, full, kept);
}

void Fire(vask::core::Event<vask::core::EventArgs*, System::Object*>* event, System::Object* sender)
{
    event->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}

void SetBar(vask::widgets::UISlider* slider, float value)
{
    if (slider != nullptr)
        slider->set_value(value);
}

// The component a field keeps, looked up on its object (and kept) while the
// field is empty.
template <class Field>
auto* Cached(Field& field, GameObject* owner)
{
    using Component = std::remove_pointer_t<decltype(field.Get())>;
    // A lookup that finds nothing leaves the field empty, so the next call searches again and the
    // result may still be null. This also lets a caller work before Start has filled the field.
    if (field == nullptr)
        field = ComponentOf<Component>(owner);
    return field.Get();
}

// A whole of zero or less gives 0 instead of a division by zero, as for a piece with no experience
// bar. 30 of 120 gives 0.25. The result isn't clamped, so a part above the whole passes 1.
float Fraction(int64_t part, int64_t whole)
{
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

void Place(GameObject* obj, float x, float y)
{
    if (obj != nullptr)
        obj->get_transform()->set_localPosition(LudraEngine::Vector3(x, y, 0));
}
}  // namespace

// ---- MaterialIconController

void MaterialIconController::Start()
{
    objBC = get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
    subtractBtnBC = ComponentOf<LudraEngine::BoxCollider>(subtractBtn);
    iconUIW = ComponentOf<vask::widgets::UIWidget>(iconContainer);
    // Read once here, so a later change of the property doesn't reach an icon that has already
    // started.
    openBatchSelectNum = Property(L::kWareBatchThresholdKey);
}

void MaterialIconController::OnEnable()
{
    using Listener = vask::widgets::UIEventListener;
    // The listener's delegates are assigned and so replace what an earlier enabling left there.
    // The WareEvents handlers below are added instead, and OnDisable has to remove the same
    // bindings, or an icon enabled twice would handle an event twice.
    Listener* self = Listener::Get(get_gameObject());
    self->onPress = Listener::BoolDelegate::Bind<&MaterialIconController::OnPressAddMaterialHandler>(this);
    self->onClick = Listener::VoidDelegate::Bind<&MaterialIconController::OnClickHandler>(this);
    if (subtractBtn != nullptr)
    {
        Listener* sub = Listener::Get(subtractBtn);
        sub->onPress = Listener::BoolDelegate::Bind<&MaterialIconController::OnPressSubMaterialHandler>(this);
        sub->onClick = Listener::VoidDelegate::Bind<&MaterialIconController::OnClickSubtractBtnHandler>(this);
    }
    using Plain = WareEvents::E<vask::core::EventArgs*>::Handler;
    WareEvents* events = WareEvents::get_INS();
    events->onExpHasFull->Add(Plain::Bind<&MaterialIconController::OnExpHasFullHandler>(this));
    events->onExpUnFull->Add(Plain::Bind<&MaterialIconController::OnExpUnFullHandler>(this));
    events->onSureSelectMaterial->Add(Plain::Bind<&MaterialIconController::OnSureSelectHandler>(this));
}

void MaterialIconController::OnDisable()
{
    // No unit is added after the view has gone.
    StopHold();
    isPressed = false;
    using Plain = WareEvents::E<vask::core::EventArgs*>::Handler;
    WareEvents* events = WareEvents::get_INS();
    events->onExpHasFull->Remove(Plain::Bind<&MaterialIconController::OnExpHasFullHandler>(this));
    events->onExpUnFull->Remove(Plain::Bind<&MaterialIconController::OnExpUnFullHandler>(this));
    events->onSureSelectMaterial->Remove(Plain::Bind<&MaterialIconController::OnSureSelectHandler>(this));
}

// Ends a running hold fiber, whether it adds or subtracts, as both share coroutineID. The value 0
// means that none runs; the fibers set it themselves when they finish, so a finished fiber isn't
// stopped again.
void MaterialIconController::StopHold()
{
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

void MaterialIconController::set_Info(WareBatchSelectInfo* value)
{
    // Nothing is drawn here. Update does it once, however many infos arrive before it runs.
    info = value;
    isChanged = true;
}

package::Goods* MaterialIconController::get_Goods()
{
    return info != nullptr ? info->Goods.Get() : nullptr;
}

FighterWare* MaterialIconController::get_FighterWare()
{
    return info != nullptr ? info->FighterWare.Get() : nullptr;
}

// The player level the next quality asks for: a piece of quality 7 looks up the limit of 8.
// Without a slot, piece or model the answer is 0, which a player level of 0 or more passes.
int32_t MaterialIconController::get_WareQualityLv()
{
    FighterWare* slot = get_FighterWare();
    if (slot == nullptr || slot->Ware == nullptr || slot->WareModel == nullptr)
        return 0;
    const int32_t next = slot->Ware->QualityID >= kTopQuality ? kTopQuality : slot->Ware->QualityID + 1;
    return slot->WareModel->GetQualityLimitLv(static_cast<basal::domain::FighterQuality>(next));
}

int32_t MaterialIconController::Held()
{
    package::Goods* goods = get_Goods();
    return goods != nullptr ? goods->Number : 0;
}

// Switches the button's visibility and its collider together. The collider is looked up on the
// spot while Start hasn't cached it, so the icon can be reset earlier than that.
void MaterialIconController::ShowSubtract(bool shown)
{
    SetShown(subtractBtn, shown);
    SetCollider(subtractBtnBC != nullptr ? subtractBtnBC.Get() : ComponentOf<LudraEngine::BoxCollider>(subtractBtn), shown);
}

// Clears the icon's own count and leaves the store as it is. OnAutoSelectBtnHandler therefore
// clears the store itself after resetting the icons; without that the two would disagree.
void MaterialIconController::Reset()
{
    ChangedNum = 0;
    ShowSubtract(false);
    Write(numLabel, std::to_string(Held()), ZuvColor::WHITE);
    isPressed = false;
}

// Takes a count from the automatic selection and writes it to the store without firing
// onChangedGoodsExp. The action view recomputes once after filling its icons, instead of once for
// each icon.
void MaterialIconController::AutoSelectGoods(int32_t num)
{
    ChangedNum = num;
    SetSelectGoods();
    if (package::Goods* goods = get_Goods())
        screenparts::Store()->SetMaterial(goods->ItemID, num);
}

void MaterialIconController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    if (package::Goods* goods = get_Goods())
        LoadIcon(goods->ItemID);
    Write(numLabel, std::to_string(Held()), ZuvColor::WHITE);
    ShowSubtract(false);
    // The count restarts at 0 without a write to the store. That fits the action view's redraw,
    // which clears the store in ResetAll before it hands out new infos.
    ChangedNum = 0;
}

void MaterialIconController::LoadIcon(int32_t itemID)
{
    // The old picture goes back to the asset storage before a new one is asked for, and the
    // pointer is cleared so that it can't be handed back twice. This comes before the early return
    // below, so an item without a model doesn't keep the previous item's picture.
    if (icon != nullptr)
    {
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(icon);
        icon = nullptr;
    }
    // The frame is drawn before the checks, so goods that get no picture still show their frame.
    screenparts::DrawGoodsFrame(bg, itemID);
    main::IconManager* icons = Zuv::IconManager;
    if (icons == nullptr || iconContainer == nullptr || !basal::domain::DomainUtil::HasModel(itemID))
        return;
    // The picture is requested at the container's width, height and depth, or with zeros where the
    // container has no widget.
    vask::widgets::UIWidget* size = iconUIW != nullptr ? iconUIW.Get() : ComponentOf<vask::widgets::UIWidget>(iconContainer);
    icon = icons->GetUIIcon(itemID, size != nullptr ? size->get_width() : 0, size != nullptr ? size->get_height() : 0,
                            size != nullptr ? size->get_depth() : 0);
    if (icon != nullptr)
        ZuvLudraUtil::AddChildAndReset(icon, iconContainer);
}

// Shows the held number alone while nothing is picked, otherwise the picked count, the separator
// and the held number: 3 and 20 for 3 picked of 20. The subtract button is there just while
// something can be taken back.
void MaterialIconController::SetSelectGoods()
{
    const std::string text = ChangedNum <= 0 ? std::to_string(Held())
                                             : std::to_string(ChangedNum) + L::kWareCountSeparator + std::to_string(Held());
    Write(numLabel, text, ZuvColor::WHITE);
    ShowSubtract(ChangedNum > 0);
}

void MaterialIconController::OnClickHandler(GameObject*)
{
    screenparts::PlayClick();
    if (info != nullptr && info->IsEnchanting)
    {
        // Enchanting needs the player level of the next quality. For the star upgrade this branch
        // is skipped and the click goes straight to AddGoods.
        const int32_t needed = get_WareQualityLv();
        if (basal::domain::DomainHost::GetPlayerLevel() < needed)
            return screenparts::Tip(this, WareGetWays::Format(L::kWareQualityLimitTip, {std::to_string(needed)})->ToUTF8().c_str());
    }
    AddGoods();
}

void MaterialIconController::AddGoods()
{
    if (info == nullptr || get_Goods() == nullptr)
        return;
    // Stacks above the threshold go to the batch panel, which gets this icon's info and so the
    // same goods and slot. With a threshold of 20, a stack of 20 still adds one unit a call and a
    // stack of 21 opens the panel.
    if (Held() > openBatchSelectNum)
    {
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::WARE_BATCH_ADD_VIEW), info);
        return;
    }
    // The picked count stops at the held number; further calls change nothing and fire no event.
    if (ChangedNum >= Held())
        return;
    ChangedNum = ChangedNum + 1;
    SetSelectGoods();
    SendGoods();
}

void MaterialIconController::SubGoods()
{
    if (ChangedNum <= 0)
        return;
    // Going from 1 to 0 takes the other branch: the button disappears, the label returns to the
    // held number, and clearing isPressed ends the loop of OnPressSub. The count of 0 is still
    // sent, so the store and the preview follow.
    ChangedNum = ChangedNum - 1;
    if (ChangedNum > 0)
        SetSelectGoods();
    else
    {
        ShowSubtract(false);
        Write(numLabel, std::to_string(Held()), ZuvColor::WHITE);
        isPressed = false;
    }
    SendGoods();
    CheckNumAndLv();
}

void MaterialIconController::SendGoods()
{
    if (package::Goods* goods = get_Goods())
        screenparts::Store()->SetMaterial(goods->ItemID, ChangedNum);
    // Fired after the store has the new count, because the action view's handler reads the
    // selected experience from the store and not from the sender.
    Fire(WareEvents::get_INS()->onChangedGoodsExp, this);
}

// Keeps the store's verdict in isFull and finialSelectNum and leaves ChangedNum alone, unlike the
// batch panel, which takes over the count the store kept. The test of the slot also proves info
// non-null for CheckCount.
void MaterialIconController::CheckNumAndLv()
{
    FighterWare* slot = get_FighterWare();
    if (slot == nullptr || slot->Ware == nullptr || get_Goods() == nullptr)
        return;
    bool full = false;
    int32_t kept = 0;
    CheckCount(info, ChangedNum, full, kept);
    isFull = full;
    finialSelectNum = kept;
}

// With the collider off, new presses no longer reach the icon. Clearing isPressed ends a hold
// already under way at its next test, so it adds nothing more. OnExpUnFullHandler turns the
// collider on again.
void MaterialIconController::OnExpHasFullHandler(PlainInfo*)
{
    SetCollider(objBC, false);
    isPressed = false;
}

void MaterialIconController::OnExpUnFullHandler(PlainInfo*)
{
    SetCollider(objBC, true);
}

// The batch panel's confirmation carries no count or item. An icon looks up its own item in the
// store and takes the number the panel left there; an icon whose item isn't in the store keeps
// what it shows.
void MaterialIconController::OnSureSelectHandler(PlainInfo*)
{
    package::Goods* goods = get_Goods();
    if (goods == nullptr || !screenparts::Store()->HasMaterial(goods->ItemID))
        return;
    ChangedNum = screenparts::Store()->GetMaterialNum(goods->ItemID);
    SetSelectGoods();
}

void MaterialIconController::OnPressAddMaterialHandler(GameObject*, bool pressed)
{
    isPressed = pressed;
    // An earlier hold is stopped on press and on release alike, so two fibers never count for the
    // same icon at once.
    StopHold();
    if (!pressed)
        return;
    // The touch position at the press, kept for DelayCheck to tell a hold from a drag.
    const LudraEngine::Vector2 at = vask::widgets::UICamera::get_lastTouchPosition();
    MouPos = LudraEngine::Vector3(at.x, at.y, 0);
    coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DelayCheck()));
}

Kelto::Enumerator MaterialIconController::DelayCheck()
{
    Kelto::Ref<MaterialIconController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kHoldDelay);
    const LudraEngine::Vector2 at = vask::widgets::UICamera::get_lastTouchPosition();
    // A touch that has moved during the delay counts as a drag, such as scrolling the list, and
    // adds nothing. The comparison is exact, so the smallest movement ends the hold.
    if (LudraEngine::Vector3(at.x, at.y, 0) != self->MouPos)
    {
        self->coroutineID = 0;
        co_return;
    }
    // One unit per round, with a wait of time between rounds. isPressed is read again after each
    // wait, so a release or a full bar stops the loop before the next unit.
    while (self->isPressed)
    {
        self->AddGoods();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(self->time);
    }
    self->coroutineID = 0;
}

void MaterialIconController::OnPressSubMaterialHandler(GameObject*, bool pressed)
{
    isPressed = pressed;
    StopHold();
    if (pressed)
        coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(OnPressSub()));
}

// The repeated subtraction. It waits the same delay as DelayCheck but doesn't compare touch
// positions, so a finger that slides a little still subtracts. SubGoods clears isPressed on
// reaching 0, which ends the loop.
Kelto::Enumerator MaterialIconController::OnPressSub()
{
    Kelto::Ref<MaterialIconController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kHoldDelay);
    while (self->isPressed)
    {
        self->SubGoods();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(self->time);
    }
    self->coroutineID = 0;
}

void MaterialIconController::OnClickSubtractBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    SubGoods();
}

// ---- WareBatchMaterialPanelController

void WareBatchMaterialPanelController::Start() {}

void WareBatchMaterialPanelController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(sureBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickSureBtnHandler>(this));
    SetOnClick(addTenBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickAddTenBtnHandler>(this));
    SetOnClick(subTenBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickSubTenBtnHandler>(this));
    SetOnClick(subBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickSubBtnHandler>(this));
    SetOnClick(addBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickAddBtnHandler>(this));
    SetOnClick(maxBtn, Click::Bind<&WareBatchMaterialPanelController::OnClickMaxBtnHandler>(this));
}

void WareBatchMaterialPanelController::set_Info(WareBatchSelectInfo* value)
{
    info = value;
    isChanged = true;
}

// The collider decides whether clicks arrive, the UIButton shows the state. A button object
// without a UIButton is still blocked through its collider.
void WareBatchMaterialPanelController::Enable(GameObject* button, bool enabled)
{
    SetCollider(ComponentOf<LudraEngine::BoxCollider>(button), enabled);
    if (auto* look = ComponentOf<vask::widgets::UIButton>(button))
        look->set_isEnabled(enabled);
}

void WareBatchMaterialPanelController::Update()
{
    // The changed flag stays set while info or its goods are missing, so the panel draws itself as
    // soon as they are there.
    if (!isChanged || info == nullptr || info->Goods == nullptr)
        return;
    isChanged = false;
    for (GameObject* button : {addTenBtn.Get(), subTenBtn.Get(), subBtn.Get(), addBtn.Get(), maxBtn.Get()})
        Enable(button, true);
    package::Goods* goods = info->Goods;
    package::GoodsModel* row = goods->GetModel();
    // Goods without a model row get an empty name in the colour of the white quality.
    Write(nameLabel, Colored(row != nullptr && row->Name != nullptr ? row->Name->ToUTF8() : std::string(),
                             basal::domain::Qualitys::GetZuvColor(row != nullptr ? row->GetQuality() : basal::domain::Quality::WHITE)));
    // The name is written before its width is read, so that the background, 8 wider than the
    // label, is sized from the label with the new name in it.
    auto* name = ComponentOf<vask::widgets::UIWidget>(nameLabel);
    auto* back = ComponentOf<vask::widgets::UIWidget>(nameBg);
    if (name != nullptr && back != nullptr)
        back->set_width(name->get_width() + 8);
    const int32_t held = goods->Number;
    Write(ownLabel, Colored(L::kWareHeldCaption, ZuvColor::WHITE) + Colored(std::to_string(held), held < 1 ? ZuvColor::RED : ZuvColor::GREEN) +
                        Colored(L::kWareHeldTail, ZuvColor::WHITE));
    if (auto* shown = ComponentOf<package::PackageIconController>(iconItem))
        shown->SetIcon(goods->ItemID, 1.0f);
    // HasMatrialNum remembers the count the store had on opening, 0 if none, and the close button
    // puts it back. minNum is the count being edited: it starts from that number, or from 1 for
    // goods not picked yet.
    HasMatrialNum = 0;
    minNum = 1;
    if (screenparts::Store()->HasMaterial(goods->ItemID))
    {
        HasMatrialNum = screenparts::Store()->GetMaterialNum(goods->ItemID);
        minNum = HasMatrialNum;
    }
    maxNum = held;
    // Besides drawing the number this writes it to the store, so opening the panel on unpicked
    // goods already selects what the store keeps of 1 and updates the preview behind it.
    CheckNumAndLv();
}

// Asks the store how much of minNum it accepts and carries on with that. If 40 are asked for and
// 25 kept, minNum becomes 25, and 25 is shown and stored. When the store reports full, the three
// adding buttons go off while the subtracting ones stay usable.
void WareBatchMaterialPanelController::CheckNumAndLv()
{
    if (info == nullptr || info->FighterWare == nullptr || info->FighterWare->Ware == nullptr || info->Goods == nullptr)
        return;
    bool full = false;
    int32_t kept = 0;
    CheckCount(info, minNum, full, kept);
    isFull = full;
    finialSelectNum = kept;
    minNum = kept;
    Enable(addBtn, !full);
    Enable(addTenBtn, !full);
    Enable(maxBtn, !full);
    Enable(subBtn, true);
    Enable(subTenBtn, true);
    SetNum(kept);
}

void WareBatchMaterialPanelController::SetNum(int32_t num)
{
    Write(numLabel, std::to_string(num) + L::kWareCountSeparator + std::to_string(maxNum), ZuvColor::WHITE);
    if (info != nullptr && info->Goods != nullptr)
        screenparts::Store()->SetMaterial(info->Goods->ItemID, num);
    // The count is already in the store when this fires, since the action view computes its
    // preview from there.
    Fire(WareEvents::get_INS()->onChangedGoodsExp, this);
}

// The common end of the five counting buttons. They pass a count already held between 0 and
// maxNum, and CheckNumAndLv may lower it further by the store's rules.
void WareBatchMaterialPanelController::Count(int32_t count)
{
    screenparts::PlayClick();
    minNum = count;
    CheckNumAndLv();
}

void WareBatchMaterialPanelController::OnClickAddBtnHandler(GameObject*)
{
    Count(minNum + 1 > maxNum ? maxNum : minNum + 1);
}

void WareBatchMaterialPanelController::OnClickAddTenBtnHandler(GameObject*)
{
    // Clamped to the held number: 95 of 100 becomes 100, not 105.
    Count(minNum + 10 < maxNum ? minNum + 10 : maxNum);
}

void WareBatchMaterialPanelController::OnClickSubBtnHandler(GameObject*)
{
    Count(minNum < 2 ? 0 : minNum - 1);
}

void WareBatchMaterialPanelController::OnClickSubTenBtnHandler(GameObject*)
{
    Count(minNum < 12 ? 0 : minNum - 10);
}

void WareBatchMaterialPanelController::OnClickMaxBtnHandler(GameObject*)
{
    Count(maxNum);
}

void WareBatchMaterialPanelController::OnClickSureBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::WARE_BATCH_ADD_VIEW));
    // The chosen count was stored by SetNum with each change, so confirming has nothing left to
    // save. The event makes the icons read their counts from the store again.
    Fire(WareEvents::get_INS()->onSureSelectMaterial, this);
}

void WareBatchMaterialPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    // Cancelling puts back the count from before the panel opened. SetNum also fires
    // onChangedGoodsExp, so preview and cost return to that state as well.
    SetNum(HasMatrialNum);
    // isFull still holds the result of the last count check. If that count had filled the bar, the
    // icons are told it is no longer full, and their colliders come back on.
    if (isFull)
        Fire(WareEvents::get_INS()->onExpUnFull, this);
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::WARE_BATCH_ADD_VIEW));
}

// ---- WareActionController

// A twin's fields by reference, under the enchanting view's names where the
// star view's differ (its level caption, upgrade and diamond buttons and
// preview level); every store goes through the members' own references.
struct WareActionController::Parts
{
    template <class T>
    using Field = Kelto::MemberType<void(T)>&;

    Field<GameObject*> qualityLabel;
    Field<GameObject*> expLabel;
    Field<GameObject*> descLabel;
    Field<GameObject*> attributeLabel1;
    Field<GameObject*> attributeLabel2;
    Field<GameObject*> addLabel1;
    Field<GameObject*> addLabel2;
    Field<GameObject*> expValue;
    Field<GameObject*> coinCostLabel;
    Field<GameObject*> diamondCostLabel;
    Field<GameObject*> addExpNumLabel;
    Field<GameObject*> closeBtn;
    Field<GameObject*> wareIcon;
    Field<GameObject*> progressBar1;
    Field<GameObject*> progressBar2;
    Field<GameObject*> grid;
    Field<GameObject*> iconItem;
    Field<GameObject*> scorllView;
    Field<GameObject*> advanceBtn;
    Field<GameObject*> autoSelectBtn;
    Field<GameObject*> diamondAdvanceBtn;
    Field<GameObject*> coinCostCon;
    Field<GameObject*> diamondCostCon;
    Field<Objects*> itemList;
    Field<uint32_t> coroutineID;
    Field<int64_t> currExp;
    Field<int64_t> maxExp;
    Field<int32_t> currMagicalQuality;
    Field<bool> isChanged;
    Field<vask::widgets::UIGrid*> uiGrid;
    Field<vask::widgets::UIScrollView*> uiScrollView;
    Field<WareIconController*> wareIconController;
    Field<vask::widgets::UISlider*> progressBar1UIS;
    Field<vask::widgets::UISlider*> progressBar2UIS;
    Field<int32_t> enableVipLv;
    Field<int32_t> canUseVipLv;
    Field<int32_t> selectMaterialNum;
    Field<WareBatchSelectInfo*> info;
    Field<ware::Ware*> Ware;
    Field<int64_t> CostNum;

    template <class View>
    static Parts Of(View& v, Field<GameObject*> level, Field<GameObject*> advance, Field<GameObject*> diamond,
                    Field<int32_t> preview)
    {
        // The values are matched to the fields by position, so this order must follow the
        // declarations above. Many of them share one type, and two swapped labels would compile
        // and silently write to the wrong object.
        return {level,           v.expLabel,        v.descLabel,          v.attributeLabel1, v.attributeLabel2,
                v.addLabel1,     v.addLabel2,       v.expValue,           v.coinCostLabel,   v.diamondCostLabel,
                v.addExpNumLabel, v.closeBtn,       v.wareIcon,           v.progressBar1,    v.progressBar2,
                v.grid,          v.iconItem,        v.scorllView,         advance,           v.autoSelectBtn,
                diamond,         v.coinCostCon,     v.diamondCostCon,     v.itemList,        v.coroutineID,
                v.currExp,       v.maxExp,          preview,              v.isChanged,       v.uiGrid,
                v.uiScrollView,  v.wareIconController, v.progressBar1UIS, v.progressBar2UIS, v.enableVipLv,
                v.canUseVipLv,   v.selectMaterialNum, v.info,             v.Ware,            v.CostNum};
    }
};

// Picks the member set by the object's real class and builds the references anew at each call. A
// further kind of action view needs its own branch here, as otherwise its first use of Fields
// raises the exception.
WareActionController::Parts WareActionController::Fields()
{
    if (auto* enchanting = dynamic_cast<WareEnchantingActionController*>(this))
        return Parts::Of(*enchanting, enchanting->qualityLabel, enchanting->advanceBtn, enchanting->diamondAdvanceBtn,
                         enchanting->currMagicalQuality);
    if (auto* star = dynamic_cast<WareUpgradeStarActionController*>(this))
        return Parts::Of(*star, star->starLvLabel, star->upgradeStarBtn, star->diamondUpgradeBtn, star->currStarLevel);
    Kelto::Raise<System::InvalidOperationException>("An action view is the enchanting view or the star-upgrade view");
}

void WareActionController::Start()
{
    Parts p = Fields();
    // Index into the text tables that hold a pair of entries: 0 for enchanting, 1 for the star
    // upgrade. The other methods use twin in the same way.
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    if (p.expLabel != nullptr)
        Write(p.expLabel, L::kWareActionExpCaption[twin], ZuvColor::PALE_BLUE);
    if (p.descLabel != nullptr)
        Write(p.descLabel, L::kWareActionDescCaption[twin], ZuvColor::WHITE);
    p.uiGrid = ComponentOf<vask::widgets::UIGrid>(p.grid);
    p.uiScrollView = ComponentOf<vask::widgets::UIScrollView>(p.scorllView);
    p.wareIconController = ComponentOf<WareIconController>(p.wareIcon);
    p.progressBar1UIS = ComponentOf<vask::widgets::UISlider>(p.progressBar1);
    p.progressBar2UIS = ComponentOf<vask::widgets::UISlider>(p.progressBar2);
    // Two separate VIP levels: enableVipLv decides in LayOut whether the diamond button is shown,
    // canUseVipLv is tested when it is clicked.
    p.enableVipLv = Property(L::kWareEnableVipKey);
    p.canUseVipLv = Property(L::kWareCanUseVipKey);
    p.selectMaterialNum = Property(L::kWareSelectMaterialKey);
}

void WareActionController::OnEnable()
{
    Parts p = Fields();
    SetOnClick(p.closeBtn, Click::Bind<&WareActionController::OnClickCloseBtnHandler>(this));
    SetOnClick(p.advanceBtn, Click::Bind<&WareActionController::OnClickAdvanceBtnHandler>(this));
    SetOnClick(p.diamondAdvanceBtn, Click::Bind<&WareActionController::OnClickDiamondAdvanceBtnHandler>(this));
    SetOnClick(p.autoSelectBtn, Click::Bind<&WareActionController::OnAutoSelectBtnHandler>(this));
    using Plain = WareEvents::E<vask::core::EventArgs*>::Handler;
    // A changed selection recomputes the preview, a changed resource recolours the cost, and
    // onUpdate fetches the slot again. OnDisable removes the same three bindings.
    WareEvents::get_INS()->onChangedGoodsExp->Add(Plain::Bind<&WareActionController::OnChangedGoodsHandler>(this));
    MainEvents::get_INS()->onResourceChanged->Add(
        MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&WareActionController::OnResourceChangedHandler>(this));
    WareEvents::get_INS()->onUpdate->Add(Plain::Bind<&WareActionController::OnUpdateHandler>(this));
}

void WareActionController::OnDisable()
{
    using Plain = WareEvents::E<vask::core::EventArgs*>::Handler;
    WareEvents::get_INS()->onChangedGoodsExp->Remove(Plain::Bind<&WareActionController::OnChangedGoodsHandler>(this));
    MainEvents::get_INS()->onResourceChanged->Remove(
        MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&WareActionController::OnResourceChangedHandler>(this));
    WareEvents::get_INS()->onUpdate->Remove(Plain::Bind<&WareActionController::OnUpdateHandler>(this));
}

WareBatchSelectInfo* WareActionController::get_Info()
{
    return Fields().info;
}

// Ware isn't replaced until Update runs. Until then Level, Exp and AtMax still answer for the
// piece shown before, while Slot already gives the new one.
void WareActionController::set_Info(WareBatchSelectInfo* value)
{
    Parts p = Fields();
    p.info = value;
    p.isChanged = true;
}

// The slot from the info. Its piece can be newer than the Ware member, which stays the piece last
// drawn; SuccessCallback and DelayUpdate depend on that difference.
FighterWare* WareActionController::Slot()
{
    WareBatchSelectInfo* info = Fields().info;
    return info != nullptr ? info->FighterWare.Get() : nullptr;
}

// True from quality 15 or from 5 stars. With no piece Level is 0 and the answer is false, so
// callers that need a piece test Ware themselves.
bool WareActionController::AtMax()
{
    return get_IsEnchanting() ? Level() > kTopQuality - 1 : Level() > kTopStar - 1;
}

int32_t WareActionController::Level()
{
    ware::Ware* shown = Fields().Ware;
    if (shown == nullptr)
        return 0;
    return get_IsEnchanting() ? shown->QualityID : shown->Star;
}

int64_t WareActionController::Exp()
{
    ware::Ware* shown = Fields().Ware;
    return shown == nullptr ? 0 : get_IsEnchanting() ? shown->QltyExp : shown->StarExp;
}

int64_t WareActionController::MaxExp()
{
    ware::Ware* shown = Fields().Ware;
    return shown == nullptr ? 0 : get_IsEnchanting() ? shown->MaxQltyExp : shown->MaxStarExp;
}

int32_t WareActionController::SelectedExp()
{
    return get_IsEnchanting() ? screenparts::Store()->GetMaterialEnchantingExp() : screenparts::Store()->GetMaterialUpgradeStarExp();
}

int32_t WareActionController::PieceExp(package::Goods* goods)
{
    return get_IsEnchanting() ? goods->GetWareMagicExp() : goods->GetWareStarExp();
}

// The player level needed for the next quality: quality 14 asks for the limit of 15, and so does
// 15. The star upgrade gets 0, which lets the shared level tests pass there.
int32_t WareActionController::LimitLevel()
{
    FighterWare* slot = Slot();
    ware::Ware* shown = Fields().Ware;
    if (!get_IsEnchanting() || shown == nullptr || slot == nullptr || slot->WareModel == nullptr)
        return 0;
    const int32_t next = shown->QualityID + 1 > kTopQuality ? kTopQuality : shown->QualityID + 1;
    return slot->WareModel->GetQualityLimitLv(static_cast<basal::domain::FighterQuality>(next));
}

// Without a slot the result is an empty list and not null, so callers can read its count straight
// away.
WareActionController::Materials* WareActionController::MaterialList()
{
    FighterWare* slot = Slot();
    if (slot == nullptr)
        return Kelto::New<Materials>();
    return get_IsEnchanting() ? slot->GetEnchantingMaterial() : slot->GetUpgradeStarMaterial();
}

int64_t WareActionController::DiamondCost()
{
    FighterWare* slot = Slot();
    if (Fields().Ware == nullptr || slot == nullptr || slot->WareModel == nullptr)
        return 0;
    // The formulas take the low 32 bits of the missing experience.
    const auto missing = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(MaxExp() - Exp())));
    return get_IsEnchanting() ? slot->WareModel->GetEnchantingDiamondCost(missing) - 1
                              : slot->WareModel->GetUpgradeStarDiamondCost(missing);
}

void WareActionController::Tip(const char* text)
{
    screenparts::Tip(this, text);
}

// Drops the selection in the store together with the preview texts. It runs at each redraw, so
// counts picked for the previous piece can't be carried over to the next.
void WareActionController::ResetAll()
{
    Parts p = Fields();
    p.CostNum = 0;
    screenparts::Store()->ClearAllGoods();
    for (GameObject* label : {p.addExpNumLabel.Get(), p.addLabel1.Get(), p.addLabel2.Get(), p.attributeLabel1.Get(),
                              p.attributeLabel2.Get()})
        Write(label, "");
    if (auto* scroll = Cached(p.uiScrollView, p.scorllView))
        scroll->ResetPosition();
}

void WareActionController::Update()
{
    Parts p = Fields();
    if (!p.isChanged)
        return;
    // The flag falls even when the slot turns out to have no piece. The view then stays as it is
    // until set_Info or onUpdate marks it again.
    p.isChanged = false;
    FighterWare* slot = Slot();
    if (slot == nullptr || slot->Ware == nullptr)
        return;
    // The order matters. ResetAll blanks the ability labels before SetAbilitys fills them, and
    // Ware has to be set before SetAbilitys, AtMax and the experience reads, as SetAbilitys uses
    // it unchecked.
    ResetAll();
    p.Ware = slot->Ware;
    if (auto* shown = Cached(p.wareIconController, p.wareIcon))
        shown->set_FighterWare(slot);
    SetAbilitys();
    SetGoodsItemList(MaterialList());
    SetCostLabel();
    SetBar(Cached(p.progressBar2UIS, p.progressBar2), 0);
    // This comes after the goods list and the cost label because SetLimit undoes part of both: it
    // turns off the icon colliders that SetGoodsItemList has just turned on and replaces the coin
    // cost by the maximum text.
    if (AtMax())
    {
        SetLimit();
        SetBar(Cached(p.progressBar1UIS, p.progressBar1), 1.0f);
    }
    else
    {
        Write(p.addLabel1, "");
        Write(p.addLabel2, "");
        SetBar(Cached(p.progressBar1UIS, p.progressBar1), Fraction(Exp(), MaxExp()));
        Write(p.expValue, std::to_string(Exp()) + L::kWareCountSeparator + std::to_string(MaxExp()), ZuvColor::WHITE);
    }
    LayOut();
    Write(p.diamondCostLabel, std::to_string(DiamondCost()), ZuvColor::WHITE);
}

// With the diamond button visible, the other controls move up to make room for it and its cost
// below them; without it they are spread over the free space. For example, the advance button sits
// at -26 or at -107.
void WareActionController::LayOut()
{
    Parts p = Fields();
    const bool diamonds = basal::domain::DomainHost::GetVipLevel() >= p.enableVipLv;
    SetShown(p.diamondAdvanceBtn, diamonds);
    SetShown(p.diamondCostCon, diamonds);
    Place(p.autoSelectBtn, 283, diamonds ? 88 : 31);
    Place(p.advanceBtn, 283, diamonds ? -26 : -107);
    Place(p.coinCostCon, 284, diamonds ? -80 : -163);
    if (diamonds)
    {
        Place(p.diamondAdvanceBtn, 283, -157);
        Place(p.diamondCostCon, 284, -212);
    }
}

void WareActionController::SetAbilitys()
{
    Parts p = Fields();
    ware::Ware* shown = p.Ware;
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    std::string level = Colored(L::kWareActionLevelCaption[twin], ZuvColor::WHITE);
    if (get_IsEnchanting())
        level += Colored(basal::domain::FighterQualitys::GetFighterQualityDesc(shown->Quality)->ToUTF8(),
                         basal::domain::FighterQualitys::GetZuvColor(shown->Quality));
    else
        level += Colored(std::to_string(shown->Star), ZuvColor::YELLOW);
    Write(p.qualityLabel, level);
    ware::Ware::Types* types = shown->GetAbilitysList();
    GameObject* labels[2] = {p.attributeLabel1, p.attributeLabel2};
    // At most two abilities are drawn. A piece with one leaves the second label blank, as ResetAll
    // has emptied it before. Ware must be non-null here.
    for (int32_t i = 0; i < 2 && i < types->get_Count(); ++i)
        Write(labels[i], Colored(basal::domain::FightAbilitys::GetDesc(types->get_Item(i))->ToUTF8() + L::kWareAbilitySeparator, ZuvColor::WHITE) +
                             Colored(std::to_string(shown->GetAbilityValue(types->get_Item(i))), ZuvColor::YELLOW));
}

void WareActionController::SetGoodsItemList(Materials* materials)
{
    Parts p = Fields();
    if (p.iconItem == nullptr || p.grid == nullptr)
        return;
    // The previous list is passed in and the returned one takes its place, so indices into
    // itemList refer to the list drawn last.
    p.itemList = ZuvLudraUtil::GetShowGameObjectList(p.iconItem, materials->get_Count(), p.itemList, p.grid, true);
    if (auto* layout = Cached(p.uiGrid, p.grid))
        layout->Reposition();
    for (int32_t i = 0; i < materials->get_Count() && i < p.itemList->get_Count(); ++i)
    {
        GameObject* obj = p.itemList->get_Item(i);
        if (auto* shown = obj->GetComponent<MaterialIconController>())
        {
            // Each icon gets an info of its own, because the goods differ; slot and mode are the
            // same for the whole list. Material i goes to icon i, and the automatic selection
            // relies on that pairing.
            auto* select = Kelto::New<WareBatchSelectInfo>();
            select->Goods = materials->get_Item(i);
            select->FighterWare = Slot();
            select->IsEnchanting = get_IsEnchanting();
            shown->set_Info(select);
        }
        // An object kept from the earlier list may have its collider off, from SetLimit or from a
        // full bar, so it is turned on again here.
        SetCollider(obj->GetComponent<LudraEngine::BoxCollider>(), true);
    }
}

void WareActionController::SetCostLabel()
{
    Parts p = Fields();
    const ZuvColor color = p.CostNum == 0 ? ZuvColor::WHITE : p.CostNum < screenparts::Coins() ? ZuvColor::GREEN : ZuvColor::RED;
    Write(p.coinCostLabel, std::to_string(p.CostNum), color);
}

// Puts the view in its final state: the level with the maximum marker, fixed texts for experience
// and cost, and goods that no longer take clicks. Both callers set Ware beforehand, which this
// reads without a check.
void WareActionController::SetLimit()
{
    Parts p = Fields();
    ware::Ware* shown = p.Ware;
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    std::string level = Colored(L::kWareActionLevelCaption[twin], ZuvColor::WHITE);
    level += get_IsEnchanting() ? Colored(basal::domain::FighterQualitys::GetFighterQualityDesc(shown->Quality)->ToUTF8(),
                                          basal::domain::FighterQualitys::GetZuvColor(shown->Quality))
                                : Colored(std::to_string(shown->Star), ZuvColor::YELLOW);
    Write(p.qualityLabel, level + Colored(L::kWareActionMaxMarker, ZuvColor::GREEN));
    Write(p.expValue, L::kWareActionMaxText[twin], ZuvColor::WHITE);
    Write(p.coinCostLabel, L::kWareActionMaxText[twin], ZuvColor::WHITE);
    for (int32_t i = 0, n = p.itemList != nullptr ? p.itemList->get_Count() : 0; i < n; ++i)
        SetCollider(p.itemList->get_Item(i)->GetComponent<LudraEngine::BoxCollider>(), false);
}

void WareActionController::OnResourceChangedHandler(ResourceInfo*)
{
    // The cost itself doesn't change here, but its colour compares it with the coins held, so the
    // label is written again.
    SetCostLabel();
}

void WareActionController::OnUpdateHandler(PlainInfo*)
{
    Parts p = Fields();
    FighterWare* slot = Slot();
    if (slot == nullptr || slot->Ware == nullptr)
        return;
    // The slot is looked up anew in the roster by fighter and item ID. If the fighter or slot
    // isn't found, the old one stays on show. info can be written without a test, since a non-null
    // slot came from it.
    fighter::Fighter* owner = screenparts::Roster()->GetFighter(slot->Ware->FighterID);
    FighterWare* fresh = owner != nullptr ? owner->GetWareByItemID(slot->Ware->ItemID) : nullptr;
    if (fresh == nullptr)
        return;
    p.info->FighterWare = fresh;
    p.isChanged = true;
}

void WareActionController::OnClickCloseBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    Kelto::NotNull(Zuv::get_ViewManager())
        ->CloseView(Kelto::Str(get_IsEnchanting() ? ViewKeys::WARE_ENCHANTING_VIEW : ViewKeys::WARE_UPGRADE_STAR_VIEW));
}

void WareActionController::OnChangedGoodsHandler(PlainInfo*)
{
    Parts p = Fields();
    FighterWare* slot = Slot();
    if (p.Ware == nullptr || slot == nullptr)
        return;
    if (AtMax())
    {
        // A finished piece costs nothing further, and its texts stay as SetLimit wrote them.
        p.CostNum = 0;
        return;
    }
    const int32_t selected = SelectedExp();
    // The first bar shows the experience already earned and empties once the selection passes the
    // end of the current level. At 80 of 100, 20 selected keeps it at 0.8, while 30 selected sets
    // it to 0 and leaves the second bar to show the preview.
    SetBar(Cached(p.progressBar1UIS, p.progressBar1), Exp() + selected > MaxExp() ? 0.0f : Fraction(Exp(), MaxExp()));
    int64_t exp = 0;
    int64_t bar = 0;
    int32_t level = 0;
    if (get_IsEnchanting())
        screenparts::Store()->GetEnchantingPreviewExpInfo(slot, exp, bar, level);
    else
        screenparts::Store()->GetUpdateStarPreviewExpInfo(slot, exp, bar, level);
    p.currExp = exp;
    p.maxExp = bar;
    p.currMagicalQuality = level;
    const int32_t top = get_IsEnchanting() ? kTopQuality : kTopStar;
    // The normal display holds until the preview reaches the top level with a full bar. Five stars
    // at 299 of 300 are still shown as numbers; at 300 the tip appears and the text is the bar's
    // length twice, so surplus experience isn't shown.
    if (level < top || exp < bar)
    {
        Write(p.expValue, std::to_string(exp) + L::kWareCountSeparator + std::to_string(bar), ZuvColor::WHITE);
        SetBar(Cached(p.progressBar2UIS, p.progressBar2), Fraction(exp, bar));
    }
    else
    {
        Tip(L::kWareActionPreviewFullTip[get_IsEnchanting() ? 0 : 1]);
        Write(p.expValue, std::to_string(bar) + L::kWareCountSeparator + std::to_string(bar), ZuvColor::WHITE);
        SetBar(Cached(p.progressBar2UIS, p.progressBar2), 1.0f);
    }
    WareModel* row = slot->WareModel;
    // The coin cost follows from the selected experience, not from the number of goods. A slot
    // without a model row costs 0.
    p.CostNum = row == nullptr ? 0 : get_IsEnchanting() ? row->GetEnchantingCoinCost(selected) : row->GetUpgradeStarCost(selected);
    SetCostLabel();
    // Levels the selection would gain: a preview of 5 on a piece at 3 shows 2. With no gain the
    // label is emptied, which also removes an earlier number.
    const int32_t gained = level - Level();
    Write(p.addExpNumLabel, gained >= 1 ? Colored(L::kWareCountSeparator + std::to_string(gained), ZuvColor::GREEN) : std::string());
}

void WareActionController::OnAutoSelectBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    Parts p = Fields();
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    Materials* materials = MaterialList();
    // Icons and store are emptied before the checks below, so a refused attempt leaves nothing
    // selected.
    for (int32_t i = 0, n = p.itemList != nullptr ? p.itemList->get_Count() : 0; i < n; ++i)
        if (auto* shown = p.itemList->get_Item(i)->GetComponent<MaterialIconController>())
            shown->Reset();
    screenparts::Store()->ClearAllGoods();
    if (p.Ware == nullptr || AtMax())
        return Tip(L::kWareActionMaxTip[twin]);
    const int32_t limit = LimitLevel();
    if (materials->get_Count() == 0)
        return Tip(L::kWareActionNoMaterialTip[twin]);
    if (basal::domain::DomainHost::GetPlayerLevel() < limit)
        return Tip(WareGetWays::Format(L::kWareQualityLimitTip, {std::to_string(limit)})->ToUTF8().c_str());
    const package::GoodsType pure = get_IsEnchanting() ? package::GoodsType::WARE_QUALITY : package::GoodsType::WARE_CHIP;
    const package::GoodsType second = get_IsEnchanting() ? package::GoodsType::EQUIP : package::GoodsType::WARE;
    // The number left over from each stack in the first pass, except for goods of the pure type,
    // which may be used up. With 3 kept, a stack of 10 offers 7, or the full 10 if it is pure.
    const int32_t kept = p.selectMaterialNum;
    Objects* icons = p.itemList;
    // Null where no icon was drawn for a material; the count then goes to the store directly, so
    // the selection doesn't depend on what is on screen. Index a must mean the same goods in the
    // material list and in the icons.
    const auto iconAt = [icons](int32_t at) -> MaterialIconController* {
        return icons != nullptr && at < icons->get_Count() ? icons->get_Item(at)->GetComponent<MaterialIconController>() : nullptr;
    };
    // The smallest count up to the cap whose experience covers the need, or the cap.
    const auto enough = [](int32_t cap, int64_t piece, int64_t need) {
        // With 30 experience a piece and 100 needed, 4 pieces give 120 and are enough; a cap of 3
        // returns 3, and the caller goes on to the next goods for the rest.
        for (int32_t k = 1; k <= cap; ++k)
            if (k * piece >= need)
                return k;
        return cap;
    };
    // Running total from the experience the piece already has. The walk stops once the current
    // level is covered, so the automatic selection aims at one level at a time.
    int64_t e = Exp();
    const int64_t top = MaxExp();
    for (int32_t a = 0; a < materials->get_Count() && e < top; ++a)
    {
        package::Goods* goods = materials->get_Item(a);
        const int32_t n = goods->Number;
        const int32_t cap = goods->get_GoodsType() == pure ? n : n - kept;
        if (cap <= 0)
            continue;
        const int32_t k = enough(cap, PieceExp(goods), top - e);
        if (MaterialIconController* shown = iconAt(a))
            shown->AutoSelectGoods(k);
        else
            screenparts::Store()->SetMaterial(goods->ItemID, k);
        e += int64_t{k} * PieceExp(goods);
    }
    if (e < top)
    {
        const int64_t need = top - e;
        int64_t t = 0;
        for (int32_t a = 0; a < materials->get_Count() && t < need; ++a)
        {
            package::Goods* goods = materials->get_Item(a);
            const int32_t n = goods->Number;
            if (goods->get_GoodsType() != second || n <= 0)
                continue;
            const int32_t k = enough(n, PieceExp(goods), need - t);
            const int32_t amount = get_IsEnchanting() ? k : kept + k;
            if (MaterialIconController* shown = iconAt(a))
                shown->AutoSelectGoods(amount);
            else
                screenparts::Store()->SetMaterial(goods->ItemID, amount);
            t += int64_t{k} * PieceExp(goods);
        }
    }
    // AutoSelectGoods fires no event, so the preview, bars and cost are computed here, once for
    // the whole selection.
    OnChangedGoodsHandler(nullptr);
}

void WareActionController::OnClickAdvanceBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    if (Fields().Ware == nullptr || AtMax())
        return Tip(L::kWareActionMaxTip[twin]);
    // A missing or empty cost list means nothing is selected, and no request is sent.
    dto::CostGoodsListDTO* cost = screenparts::Store()->GetCostGoodsListDTO();
    if (cost == nullptr || cost->get_goodsList() == nullptr || cost->get_goodsList()->get_Count() == 0)
        return Tip(L::kWareActionSelectTip[twin]);
    const bool high = get_IsEnchanting() ? screenparts::Store()->HasHighEnchantingMatrial() : screenparts::Store()->HasHighUpgradeStarMatrial();
    // Ordinary materials go to the server at once. If the store reports high ones among them, the
    // player has to confirm first, and the box gets the same SureUpgradeHandler as its callback.
    if (!high)
        return SureUpgradeHandler();
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::Str(L::kWareActionHighWarning[twin]);
    (*params)[1] = Kelto::Delegate<void()>::Bind<&WareActionController::SureUpgradeHandler>(this);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void WareActionController::SureUpgradeHandler()
{
    // Piece and cost list are read at this moment and not when the button was clicked. A
    // confirmation box may have stood in between, so Ware is tested again.
    ware::Ware* shown = Fields().Ware;
    if (shown == nullptr)
        return;
    server::WareService* wares = Kelto::NotNull(Zuv::GetService<server::WareService>());
    auto* callback = server::ResponseCallback::Bind<&WareActionController::SuccessCallback>(this);
    dto::CostGoodsListDTO* cost = screenparts::Store()->GetCostGoodsListDTO();
    if (get_IsEnchanting())
        wares->UpgradeQuality(shown->FighterID, shown->ID, cost, callback);
    else
        wares->UpgradeStar(shown->FighterID, shown->ID, cost, callback);
}

void WareActionController::OnClickDiamondAdvanceBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    const int32_t twin = get_IsEnchanting() ? 0 : 1;
    // Checked in turn: player level, VIP level, then the price. LimitLevel gives 0 for the star
    // upgrade, so its level test lets the click through.
    const int32_t limit = LimitLevel();
    if (basal::domain::DomainHost::GetPlayerLevel() < limit)
        return Tip(WareGetWays::Format(L::kWareQualityLimitTip, {std::to_string(limit)})->ToUTF8().c_str());
    const int32_t needed = Fields().canUseVipLv;
    if (basal::domain::DomainHost::GetVipLevel() < needed)
        return Tip((L::kWareActionVipTip[twin] + std::to_string(needed) + L::kWareActionVipTail).c_str());
    const int64_t cost = DiamondCost();
    // No price, as with a missing slot or model, means there is nothing to confirm, and the click
    // ends without a message.
    if (cost <= 0)
        return;
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = WareGetWays::Format(L::kWareActionDiamondConfirm[twin], {std::to_string(cost)});
    (*params)[1] = Kelto::Delegate<void()>::Bind<&WareActionController::SureDiamondHandler>(this);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void WareActionController::SureDiamondHandler()
{
    ware::Ware* shown = Fields().Ware;
    if (shown == nullptr)
        return;
    server::WareService* wares = Kelto::NotNull(Zuv::GetService<server::WareService>());
    auto* callback = server::ResponseCallback::Bind<&WareActionController::SuccessCallback>(this);
    // Neither a cost list nor the price shown in the box is passed along; the request names just
    // the fighter and the piece.
    if (get_IsEnchanting())
        wares->UpgradeQualityByDiamond(shown->FighterID, shown->ID, callback);
    else
        wares->UpgradeStarByDiamond(shown->FighterID, shown->ID, callback);
}

void WareActionController::SuccessCallback(basal::ZuvResponse* response)
{
    Parts p = Fields();
    // The piece still on show serves as the state before the upgrade, so this has to run before
    // Update replaces Ware. A failed response returns here and leaves the selection in the store.
    ware::Ware* before = p.Ware;
    if (response == nullptr || !response->get_Succeed() || before == nullptr)
        return;
    fighter::Fighter* owner = screenparts::Roster()->GetFighter(before->FighterID);
    FighterWare* updated = owner != nullptr ? owner->GetWareByItemID(before->ItemID) : nullptr;
    if (updated != nullptr && updated->Ware != nullptr)
    {
        ware::Ware::Types* types = updated->Ware->GetAbilitysList();
        GameObject* labels[2] = {p.addLabel1, p.addLabel2};
        for (int32_t i = 0; i < 2 && i < types->get_Count(); ++i)
        {
            // Gain of an ability as the roster's piece minus the shown one: 135 against 120 shows
            // 15. No gain empties the label.
            const int32_t gain = updated->Ware->GetAbilityValue(types->get_Item(i)) - before->GetAbilityValue(types->get_Item(i));
            Write(labels[i], gain > 0 ? std::string(L::kWareCountSeparator) + std::to_string(gain) + "\n" : std::string(), ZuvColor::GREEN);
        }
    }
    // A second success within the delay stops the first timer, which would otherwise blank the new
    // gains too early.
    if (p.coroutineID != 0)
        Zuv::StopFiber(p.coroutineID);
    p.coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DelayUpdate()));
    screenparts::Store()->ClearAllGoods();
    if (auto* shown = Cached(p.wareIconController, p.wareIcon))
        shown->ShowEffect();
    PlaySound(get_IsEnchanting() ? main::ZuvAudioName::WARE_ENCHANT() : main::ZuvAudioName::COMMON_EVOLVE());
}

Kelto::Enumerator WareActionController::DelayUpdate()
{
    Kelto::Ref<WareActionController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kGainSeconds);
    // The fields are taken again after the wait: the view is a script
    // object, the references into it stay valid, but they are not kept
    // across the suspension.
    Parts p = self->Fields();
    Write(p.addLabel1, "");
    Write(p.addLabel2, "");
    FighterWare* slot = self->Slot();
    if (slot != nullptr && slot->Ware != nullptr)
    {
        // Tested on the slot's piece and not through AtMax, which reads Ware and may still see the
        // piece from before the upgrade. Ware is then replaced before SetLimit, so that its level
        // text names the reached level.
        const bool top = self->get_IsEnchanting() ? slot->Ware->QualityID > kTopQuality - 1 : slot->Ware->Star > kTopStar - 1;
        if (top)
        {
            p.Ware = slot->Ware;
            self->SetLimit();
        }
    }
    // Marks the timer as finished, so that the next SuccessCallback doesn't try to stop a fiber
    // that has already ended.
    p.coroutineID = 0;
}
}  // namespace vask::zuv::ware


KELTO_DEFINE(vask::zuv::ware::MaterialIconController)
KELTO_DEFINE(vask::zuv::ware::WareBatchMaterialPanelController)
KELTO_DEFINE(vask::zuv::ware::WareActionController)
KELTO_DEFINE(vask::zuv::ware::WareEnchantingActionController)
KELTO_DEFINE(vask::zuv::ware::WareUpgradeStarActionController)
