/*
 * Draws the ware screen and turns taps into a fighter selection, a tab change or a put-on request.
 * Data moves by flags: a setter stores its value and raises a flag, and the next Update lowers it
 * and passes the value down. The root fills the fighter list on the left, which makes its first
 * entry the roster's selection. When the fighter events report a change, the root reads that
 * selection back and gives it to the right side, which hands it to the tab panels. Tabs are drawn
 * by comparing their toggles with the last state seen, not inside the tap.
 */
#include "vask/zuv/ware/ui/WareScreen.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ui/WareEnchanting.h"
#include "vask/zuv/ware/ui/WareFetters.h"
#include "vask/zuv/ware/ui/WareFighterView.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::FighterType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::ComponentOf;

WareFighterItemController* RowOf(GameObject* row)
{
    return ComponentOf<WareFighterItemController>(row);
}

// A tab without a toggle counts as off, so the tab handlers treat it like one that was turned off.
bool TabOn(GameObject* tab)
{
    auto* toggle = ComponentOf<vask::widgets::UIToggle>(tab);
    return toggle != nullptr && toggle->get_value();
}

// Gives null when there is no tab or no label under it; TurnTab accepts that and then changes just
// the content.
GameObject* CaptionOf(GameObject* tab)
{
    auto* label = tab != nullptr ? tab->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
    return label != nullptr ? label->get_gameObject() : nullptr;
}
}  // namespace

void WareFighterItemController::Start()
{
    // The cached sprites are looked up where drawn: a row made from a
    // template may draw before its Start.
}

// Draws the row for a fighter and remembers it, so that a tap or UpdateFighter can use it later.
// The head is loaded again just when the avatar ID differs from that of the fighter held before;
// the other parts are refreshed on every call.
void WareFighterItemController::UpdateByData(fighter::Fighter* value)
{
    Kelto::NotNull(value);
    // Read before the member is replaced further down, since the reload test needs the fighter the
    // row showed until now. A fresh row holds none and so loads its head.
    fighter::Fighter* before = Fighter;
    const bool reload = before == nullptr || !System::String::Equals(before->get_AvatarID(), value->get_AvatarID());
    if (reload)
    {
        HeadLoads = HeadLoads + 1;
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value->get_Model()->get_ItemID());
    }
    fighter::screenparts::DrawQualityFrame(bg, qualityIcon, L::kWareFighterFramePrefix, value->get_Quality());
    Fighter = value;
    if (star != nullptr && starGrid != nullptr)
    {
        // The list returned is kept and handed back in on the next call, so the star objects of
        // one drawing are available to the following one. The grid is laid out afterwards, when
        // the number of stars is settled.
        starItemList = ZuvLudraUtil::GetShowGameObjectList(star, value->get_Star(), starItemList, starGrid, true);
        if (auto* layout = ComponentOf<vask::widgets::UIGrid>(starGrid))
            layout->Reposition();
    }
    if (levelLabel != nullptr)
        ZuvLudraUtil::SetLabelText(levelLabel, System::Int32::ToString(value->get_Level()), ZuvColor::WHITE, Effect::Shadow);
    SetShown(redPoint, value->HasWareTips());
    if (fightAdept != nullptr)
    {
        // The lord has no adept mark. For the others the sprite name is the lower-cased name of
        // the enum value, so a new value needs a sprite of that name.
        SetShown(fightAdept, !value->IsLord());
        if (!value->IsLord())
            common::SetSprite(fightAdept, fighter::screenparts::LowerName(util::Enums::GetName(value->get_Adept())));
    }
    if (nameLabel != nullptr)
    {
        // The lord's name is the player's own text: shown as typed.
        ZuvLudraUtil::SetLabelText(nameLabel, vask::widgets::WexoText::EscapeSymbols(value->get_Name()),
                                   basal::domain::FighterQualitys::GetZuvColor(value->get_Quality()), Effect::Shadow);
        // The lord's name sits further left, at x -53 instead of -28. The position is set on each
        // drawing because a row can pass from a lord to a general.
        nameLabel->get_transform()->set_localPosition(LudraEngine::Vector3(value->IsLord() ? -53.0f : -28.0f, -71.0f, 0));
    }
}

void WareFighterItemController::ShowSelectIcon(bool shown)
{
    SetShown(selectIcon, shown);
}

void WareLeftPanelController::Start()
{
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
}

// Drawing waits for the next Update, so several lists set within one frame cost one drawing, that
// of the last.
void WareLeftPanelController::set_FighterList(Fighters* value)
{
    fighterList = value;
    isChanged = true;
}

void WareLeftPanelController::Update()
{
    // A null list leaves the flag raised: nothing is drawn now, and the rows already there stay as
    // they are until a real list is set.
    if (!isChanged || fighterList == nullptr)
        return;
    // Lowered before the work, so that a list set while this one is being drawn is picked up by
    // the next Update.
    isChanged = false;
    const int32_t count = fighterList->get_Count();
    // Each new list moves the selection back to its first fighter, matching the mark the loop puts
    // on row 0. An empty list leaves the roster's selection alone. This comes before the template
    // check, so the selection is made even if no row can be drawn.
    if (count > 0)
        screenparts::Roster()->set_SelectedFighter(fighterList->get_Item(0));
    if (figherItem == nullptr || grid == nullptr)
        return;
    itemList = ZuvLudraUtil::GetShowGameObjectList(figherItem, count, itemList, grid, true);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    // Bounded by both lists, as the row list need not be as long as the fighter list.
    for (int32_t i = 0; i < count && i < itemList->get_Count(); ++i)
    {
        GameObject* row = itemList->get_Item(i);
        if (WareFighterItemController* item = RowOf(row))
        {
            item->UpdateByData(fighterList->get_Item(i));
            item->ShowSelectIcon(i == 0);
        }
        // Bound on every drawing, because the rows behind the indexes may be newly made.
        SetOnClick(row, Click::Bind<&WareLeftPanelController::OnClickItemHandler>(this));
    }
}

void WareLeftPanelController::OnClickItemHandler(GameObject* row)
{
    // The marks are cleared on all rows, hidden ones included, since the row marked before is not
    // remembered anywhere.
    for (int32_t i = 0, n = itemList != nullptr ? itemList->get_Count() : 0; i < n; ++i)
        if (WareFighterItemController* item = RowOf(itemList->get_Item(i)))
            item->ShowSelectIcon(false);
    WareFighterItemController* tapped = RowOf(row);
    if (tapped == nullptr || tapped->Fighter == nullptr)
        return;
    tapped->ShowSelectIcon(true);
    screenparts::Roster()->set_SelectedFighter(tapped->Fighter);
    fighter::FighterAudioUtil::PlaySelectAudio(tapped->Fighter);
}

// Redraws the rows from the fighters they already hold, without touching the selection or the
// marks. A row switched off is passed over even if it still holds a fighter from an earlier
// drawing. As the avatar ID is compared with itself here, heads are not loaded again.
void WareLeftPanelController::UpdateFighter()
{
    for (int32_t i = 0, n = itemList != nullptr ? itemList->get_Count() : 0; i < n; ++i)
        if (WareFighterItemController* item = RowOf(itemList->get_Item(i)))
            if (item->Fighter != nullptr && item->get_gameObject()->get_activeSelf())
                item->UpdateByData(item->Fighter);
}

void WareWearInfoPanelController::Start()
{
    warefighterController = ComponentOf<WareFighterController>(fighterContainer);
    wareEquipController = ComponentOf<WareEquipController>(wareContainer);
    wareAttributeController = ComponentOf<WareAttributeController>(wareAttributeContainer);
}

// Raises the flag even for the fighter already held, so setting the same one again forces a redraw
// after its wares changed.
void WareWearInfoPanelController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

void WareWearInfoPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // Looks the parts up again as long as the fighter view is missing. Each part is still tested
    // on its own below, so a prefab without one of them shows the rest.
    if (warefighterController == nullptr)
        Start();
    if (warefighterController != nullptr)
        warefighterController->set_Fighter(fighter);
    if (wareEquipController != nullptr)
    {
        // Set ahead of the fighter, so that the slot grid already knows its mode when the fighter
        // arrives.
        wareEquipController->IsStrengthen = false;
        wareEquipController->set_Fighter(fighter);
    }
    if (wareAttributeController != nullptr)
        wareAttributeController->set_Fighter(fighter);
}

void WareRightPanelController::Awake()
{
    wareWearInfoPanelCon = ComponentOf<WareWearInfoPanelController>(wareWearPanel);
    wareStrengthenPanelCon = ComponentOf<WareStrengthenPanelController>(wareStrengthPanel);
    wareEnchantingPanelCon = ComponentOf<WareEnchantingPanelController>(wareEnchantingPanel);
    wareUpgradeStarPanelCon = ComponentOf<WareUpgradeStarPanelController>(wareUpgradeStarPanel);
}

namespace
{
using common::ZuvTabItemType;
// The order is shared: index i here is also the index in the tab and handler arrays of RestTab,
// OnClickTabHandler and FollowTabs, and the bit 1 << i in tabsOn. A new or moved tab has to change
// in all of them together.
constexpr ZuvTabItemType kTabItems[4] = {ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN, ZuvTabItemType::ENCHANTING,
                                         ZuvTabItemType::UPGRADE_STAR};
constexpr common::ZuvTabType kWareTabs = static_cast<common::ZuvTabType>(WareRightPanelController::kTabGroup);
}  // namespace

// Starts every opening on the wear tab, but leaves the toggles to RestTab, which reads the group's
// selection a frame later.
void WareRightPanelController::OnEnable()
{
    main::ZuvTabManager::Get()->SelectTab(kWareTabs, ZuvTabItemType::WEAR);
    selectObj = wearBtn;
    // A fiber still waiting from an earlier enabling is stopped first, so that two of them cannot
    // both set the tabs. An ID of 0 means none is pending.
    if (restTabID != 0)
        Zuv::StopFiber(restTabID);
    restTabID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(RestTab()));
    for (GameObject* tab : {wearBtn.Get(), strengthenBtn.Get(), enchantingBtn.Get(), upgradeStarBtn.Get()})
        SetOnClick(tab, Click::Bind<&WareRightPanelController::OnClickTabHandler>(this));
    WareEvents::get_INS()->onUpdate->Add(WareEvents::E<vask::core::EventArgs*>::Handler::Bind<&WareRightPanelController::OnUpdateHandler>(this));
}

// Undoes OnEnable: the waiting fiber must not set toggles on a panel that has been closed, and the
// update handler is removed so that reopening does not add it a second time.
void WareRightPanelController::OnDisable()
{
    if (restTabID != 0)
        Zuv::StopFiber(restTabID);
    restTabID = 0;
    WareEvents::get_INS()->onUpdate->Remove(
        WareEvents::E<vask::core::EventArgs*>::Handler::Bind<&WareRightPanelController::OnUpdateHandler>(this));
}

Kelto::Enumerator WareRightPanelController::RestTab()
{
    // The coroutine goes on after the call that created it has returned, so it holds the panel by
    // a reference of its own across the yield.
    Kelto::Ref<WareRightPanelController> self = this;
    co_yield nullptr;
    // The group's selection: the wear tab, or the tab another screen's
    // go-to chose since.
    const ZuvTabItemType selected = main::ZuvTabManager::Get()->GetSelectedItemType(kWareTabs);
    GameObject* tabs[4] = {self->wearBtn, self->strengthenBtn, self->enchantingBtn, self->upgradeStarBtn};
    // Stays the wear tab if the group's selection is none of the four.
    GameObject* shown = self->wearBtn;
    for (int32_t i = 0; i < 4; ++i)
        if (kTabItems[i] == selected)
            shown = tabs[i];
    if (auto* toggle = ComponentOf<vask::widgets::UIToggle>(shown))
        toggle->set_value(true);
    self->selectObj = shown;
    // Every tab drawn once as it stands, the ones off first.
    self->tabsOn = ~0;
    // With all bits set, just the tabs that are off differ from the record, so their handlers run.
    // With strengthen on, that is wear, enchanting and star upgrade.
    self->FollowTabs();
    self->tabsOn = 0;
    // With the record emptied, just the tab that is on differs. With strengthen on, its handler
    // runs and tabsOn ends as 2, the true state from which Update carries on.
    self->FollowTabs();
    self->restTabID = 0;
}

// Records the tap but draws nothing: the content follows when FollowTabs sees the toggle change.
void WareRightPanelController::OnClickTabHandler(GameObject* button)
{
    // Tapping the tab that is already selected stays silent.
    if (button != selectObj)
        PlaySound(main::ZuvAudioName::COMMON_TABLE());
    selectObj = button;
    // The tab controller of the screen's prefab only shows the group's
    // selection (its buttons' one click callback is this screen's), so the
    // tap is told to the group here; else its next refresh would turn the
    // tapped tab back off.
    GameObject* tabs[4] = {wearBtn, strengthenBtn, enchantingBtn, upgradeStarBtn};
    for (int32_t i = 0; i < 4; ++i)
        if (button != nullptr && button == tabs[i])
            main::ZuvTabManager::Get()->SelectTab(kWareTabs, kTabItems[i]);
}

// Runs a tab's handler when its toggle no longer matches its bit in tabsOn. Going from wear to
// enchanting, tabsOn starts as 1; the first pass turns wear off and leaves 0, the second turns
// enchanting on and leaves 4. Frames without a change call no handler, so this can run on every
// Update.
void WareRightPanelController::FollowTabs()
{
    GameObject* tabs[4] = {wearBtn, strengthenBtn, enchantingBtn, upgradeStarBtn};
    void (WareRightPanelController::*handlers[4])(GameObject*) = {
        &WareRightPanelController::OnClickWearBtnHandler, &WareRightPanelController::OnClickStrengthenBtnHandler,
        &WareRightPanelController::OnClickEnchantingBtnHandler, &WareRightPanelController::OnClickUpgradeStarBtnHandler};
    // Those turned off first, so that the content shown is the tab's on.
    for (bool turningOn : {false, true})
        for (int32_t i = 0; i < 4; ++i)
        {
            // Without a toggle there is no state to follow, so the tab's handler is not run from
            // here and its bit stays as it was.
            if (ComponentOf<vask::widgets::UIToggle>(tabs[i]) == nullptr)
                continue;
            const int32_t bit = 1 << i;
            const bool on = TabOn(tabs[i]);
            if (on != turningOn || on == ((tabsOn & bit) != 0))
                continue;
            tabsOn = on ? (tabsOn | bit) : (tabsOn & ~bit);
            // Picked first: GCC 12's bounds check of a call through an element
            // of a member-pointer array reads a wrong index when an argument
            // calls.
            const auto handler = handlers[i];
            (this->*handler)(CaptionOf(tabs[i]));
        }
}

// Brings one tab's caption and content in line with its toggle, for turning on as well as off.
// Moving the caption sets a fixed x (2 when on, -8 when off) and keeps y and z, so repeated calls
// do not make it drift.
void WareRightPanelController::TurnTab(GameObject* tab, GameObject* content, GameObject* caption, bool yellow)
{
    const bool on = TabOn(tab);
    if (caption != nullptr)
    {
        if (auto* text = caption->GetComponent<vask::widgets::UILabel>())
            text->set_color(!on      ? LudraEngine::Color::get_white()
                            : yellow ? LudraEngine::Color::get_yellow()
                                     : basal::domain::ZuvColors::GetColor(ZuvColor::PALE_WHITE));
        const LudraEngine::Vector3 at = caption->get_transform()->get_localPosition();
        caption->get_transform()->set_localPosition(LudraEngine::Vector3(on ? kCaptionOnX : kCaptionOffX, at.y, at.z));
    }
    SetShown(content, on);
}

// Like the three handlers after it, this runs for both directions of the toggle, and hands over
// the fighter just when the tab is on. The fighter is still null if none has been set yet.
void WareRightPanelController::OnClickWearBtnHandler(GameObject* caption)
{
    TurnTab(wearBtn, wareWearPanel, caption, false);
    if (TabOn(wearBtn) && wareWearInfoPanelCon != nullptr)
        wareWearInfoPanelCon->set_Fighter(fighter);
}

void WareRightPanelController::OnClickStrengthenBtnHandler(GameObject* caption)
{
    TurnTab(strengthenBtn, wareStrengthPanel, caption, false);
    if (TabOn(strengthenBtn) && wareStrengthenPanelCon != nullptr)
        wareStrengthenPanelCon->set_Fighter(fighter);
}

void WareRightPanelController::OnClickEnchantingBtnHandler(GameObject* caption)
{
    TurnTab(enchantingBtn, wareEnchantingPanel, caption, false);
    if (TabOn(enchantingBtn) && wareEnchantingPanelCon != nullptr)
        wareEnchantingPanelCon->set_Fighter(fighter);
}

void WareRightPanelController::OnClickUpgradeStarBtnHandler(GameObject* caption)
{
    // The one tab whose caption turns yellow instead of pale white.
    TurnTab(upgradeStarBtn, wareUpgradeStarPanel, caption, true);
    if (TabOn(upgradeStarBtn) && wareUpgradeStarPanelCon != nullptr)
        wareUpgradeStarPanelCon->set_Fighter(fighter);
}

void WareRightPanelController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

// Gives the fighter to the panels of hidden tabs too, so none of them keeps an earlier fighter
// while another tab is open.
void WareRightPanelController::SetData(fighter::Fighter* value)
{
    if (wareWearInfoPanelCon != nullptr)
        wareWearInfoPanelCon->set_Fighter(value);
    if (wareStrengthenPanelCon != nullptr)
        wareStrengthenPanelCon->set_Fighter(value);
    if (wareEnchantingPanelCon != nullptr)
        wareEnchantingPanelCon->set_Fighter(value);
    if (wareUpgradeStarPanelCon != nullptr)
        wareUpgradeStarPanelCon->set_Fighter(value);
}

void WareRightPanelController::Update()
{
    // Ahead of the flag test, because toggles change in frames that bring no new fighter.
    FollowTabs();
    if (!isChanged)
        return;
    isChanged = false;
    SetData(fighter);
}

void WareRightPanelController::OnUpdateHandler(PlainInfo*)
{
    // Hands over the same fighter again, directly and without the flag, so the panels take up what
    // changed on its wares.
    SetData(fighter);
}

void WarePanelController::Start()
{
    wareLeftPanelController = ComponentOf<WareLeftPanelController>(leftContainer);
    wareRightPanelController = ComponentOf<WareRightPanelController>(rightContainer);
}

void WarePanelController::OnEnable()
{
    SetOnClick(backBtn, Click::Bind<&WarePanelController::OnClickBackBtnHandler>(this));
    Listen(true);
}

void WarePanelController::OnDisable()
{
    // The avatar shown under this screen's key is released when the screen closes; with no manager
    // there is nothing to release.
    if (fighter::FighterAvatarManager* avatars = fighter::FighterAvatarManager::GetIns())
        avatars->DisposeAvatar(Kelto::Str(L::kWareAvatarKey));
    Listen(false);
}

// Adds or removes both subscriptions in one place, so that each handler added on enabling has its
// matching removal on disabling.
void WarePanelController::Listen(bool on)
{
    auto* wear = WareEvents::E<GetWareInfoEventArgs*>::Handler::Bind<&WarePanelController::OnWearWareHandler>(this);
    auto* owner = fighter::FighterEvents::E<vask::core::EventArgs*>::Handler::Bind<&WarePanelController::OnFighterOwnerChangedHandler>(this);
    fighter::FighterEvents* fighters = fighter::FighterEventsEX::GetFighterEvents(nullptr);
    if (on)
    {
        WareEvents::get_INS()->onWearWare->Add(wear);
        fighters->onFighterOwnerChanged->Add(owner);
        return;
    }
    WareEvents::get_INS()->onWearWare->Remove(wear);
    fighters->onFighterOwnerChanged->Remove(owner);
}

// The flag is raised from outside, by the view-opened handler, so the roster is read again on each
// opening.
void WarePanelController::Update()
{
    if (!IsChanged)
        return;
    IsChanged = false;
    // Covers the case where the flag is seen before the containers have been looked up.
    if (wareLeftPanelController == nullptr)
        Start();
    auto* types = Kelto::New<fighter::FighterOwner::Types>();
    types->Add(FighterType::LORD);
    types->Add(FighterType::GENERAL);
    if (wareLeftPanelController != nullptr)
        wareLeftPanelController->set_FighterList(screenparts::Roster()->GetFighterList(types));
}

// Asked of the roster each time and not stored, so the root cannot hold a selection that is out of
// date.
fighter::Fighter* WarePanelController::get_Fighter()
{
    return screenparts::Roster()->get_SelectedFighter();
}

// The event's content is not used: whatever changed, the right side gets the current selection
// again, which may be null.
void WarePanelController::OnFighterOwnerChangedHandler(FighterInfo*)
{
    if (wareRightPanelController != nullptr)
        wareRightPanelController->set_Fighter(get_Fighter());
}

void WarePanelController::OnClickBackBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::WARE_VIEW));
}

// Sends the request for the chosen ware and the selected fighter. Nothing is sent if the event
// carries no ware or no fighter is selected.
void WarePanelController::OnWearWareHandler(WareInfoEvent* info)
{
    GetWareInfoEventArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    fighter::Fighter* selected = get_Fighter();
    if (args == nullptr || args->WareInfo == nullptr || selected == nullptr)
        return;
    // Kept in a member because PutOnCallback needs the ware again once the answer is here.
    Info = args->WareInfo;
    package::GoodsModel* goods = Info->GetModel();
    Kelto::NotNull(Zuv::GetService<server::WareService>())
        ->PutOn(selected->get_ID(), Info->WareItemID, goods != nullptr ? goods->get_ItemID() : 0,
                server::ResponseCallback::Bind<&WarePanelController::PutOnCallback>(this));
}

void WarePanelController::PutOnCallback(basal::ZuvResponse* response)
{
    // After a failed or absent answer the choosing box stays open and no success event is sent.
    if (response == nullptr || !response->get_Succeed())
        return;
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::WEARWAREBOX_VIEW));
    PlaySound(main::ZuvAudioName::COMMON_WEAR());
    // Listeners hear of the success before the rows on the left are redrawn. The redraw asks each
    // fighter for its tips again, so the red points follow the new state.
    WareEvents::get_INS()->onWearWareSucc->Trigger(this, GetWareInfoEventArgs::Create(Info));
    if (wareLeftPanelController != nullptr)
        wareLeftPanelController->UpdateFighter();
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareFighterItemController)
KELTO_DEFINE(vask::zuv::ware::WareLeftPanelController)
KELTO_DEFINE(vask::zuv::ware::WareWearInfoPanelController)
KELTO_DEFINE(vask::zuv::ware::WareRightPanelController)
KELTO_DEFINE(vask::zuv::ware::WarePanelController)
