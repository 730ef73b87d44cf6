/*
 * Drives the panel where a player picks one of a fighter's wares and raises its level, once or
 * many times per click. A click in the equip grid sets the selection, the labels are redrawn from
 * it, and the two buttons send requests to the server service. The outcome comes back by two
 * routes: a response callback that handles failure, sound and effect, and a result-changed event
 * that reads the shared result object, shows the gains and starts the pop-up fiber. Buttons are
 * locked when a request goes out and unlocked by whichever route ends it. Changes of fighter are
 * only flagged, and Update passes them to the grid.
 */
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/ware/module/WareStrengthenResult.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::Write;

// A step that gains this many levels or more pops up.
constexpr int32_t kPopupLevels = 2;



// Fetches the shared result object afresh on each call. It can be null, so each user checks it
// before reading the step list.
WareOneKeyStrengthenResult* StrengthenResult()
{
    return basal::domain::DomainUtil::GD<WareOneKeyStrengthenResult>();
}
}  // namespace

// Looks the components up once and keeps them. Later code tests the two controllers and the
// colliders for null, so a missing one skips its part of the panel.
void WareStrengthenPanelController::Awake()
{
    wareEquipController = ComponentOf<WareEquipController>(wareEquipContainer);
    selectWareController = ComponentOf<SelectWareController>(selectWareContainer);
    strengthenBtnBC = ComponentOf<LudraEngine::BoxCollider>(strengthenBtn);
    oneKeyStrengthenBtnBC = ComponentOf<LudraEngine::BoxCollider>(oneKeyStrengthenBtn);
}

void WareStrengthenPanelController::Start()
{
    // Written once, because Reset and the later redraws leave this caption alone.
    Write(costDescLabel, L::kWareCostCaption, ZuvColor::YELLOW);
}

// Reset runs before the handlers are attached, so events start arriving on an empty selection with
// both buttons enabled.
void WareStrengthenPanelController::OnEnable()
{
    Reset();
    SetOnClick(strengthenBtn, Click::Bind<&WareStrengthenPanelController::OnClickStrengthenBtnHandler>(this));
    SetOnClick(oneKeyStrengthenBtn, Click::Bind<&WareStrengthenPanelController::OnClickOneKeyStrengthenBtnHandler>(this));
    Listen(true);
}

// Unlocks the buttons because a request or pop-up run may still hold them locked when the panel is
// hidden.
void WareStrengthenPanelController::OnDisable()
{
    EnableButtons(true);
    Listen(false);
}

// Adds or removes the same five subscriptions, so a new event needs a line in both halves. The
// handlers are bound again on each call and none is stored, so removal has to match on target and
// method.
void WareStrengthenPanelController::Listen(bool on)
{
    using Plain = WareEvents::E<vask::core::EventArgs*>::Handler;
    using Clicked = WareEvents::E<ClickWareEquipEventArgs*>::Handler;
    using Resource = MainEvents::E<ResourceChangedArgs*>::Handler;
    using Owner = fighter::FighterEvents::E<vask::core::EventArgs*>::Handler;
    WareEvents* wares = WareEvents::get_INS();
    fighter::FighterEvents* fighters = fighter::FighterEventsEX::GetFighterEvents(nullptr);
    auto* result = Plain::Bind<&WareStrengthenPanelController::OnChangedWareStrengthenResultHandler>(this);
    auto* resource = Resource::Bind<&WareStrengthenPanelController::ResourceChangedHandler>(this);
    auto* clicked = Clicked::Bind<&WareStrengthenPanelController::OnClickWareEquipHandler>(this);
    auto* update = Plain::Bind<&WareStrengthenPanelController::OnDelayUpdateHandler>(this);
    auto* owner = Owner::Bind<&WareStrengthenPanelController::OnFighterOwnerChangedHandler>(this);
    if (on)
    {
        wares->onChangedWareStrengthenResult->Add(result);
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        wares->onClickWareEquip->Add(clicked);
        wares->onUpdate->Add(update);
        fighters->onFighterOwnerChanged->Add(owner);
        return;
    }
    wares->onChangedWareStrengthenResult->Remove(result);
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
    wares->onClickWareEquip->Remove(clicked);
    wares->onUpdate->Remove(update);
    fighters->onFighterOwnerChanged->Remove(owner);
}

// Only records the fighter and raises the flag. Several changes before the next Update therefore
// cost one grid refresh, and the last fighter wins.
void WareStrengthenPanelController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

void WareStrengthenPanelController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the controller check, so a change made while there is no grid controller is
    // dropped rather than retried each frame.
    isChanged = false;
    if (wareEquipController == nullptr)
        return;
    // The selection and the strengthen mode are set before set_Fighter, so both are already in
    // place when the grid receives its fighter.
    wareEquipController->SelectFighterWare = selectWareController != nullptr ? selectWareController->get_FighterWare() : nullptr;
    wareEquipController->IsStrengthen = true;
    wareEquipController->set_Fighter(fighter);
}

// Guards the handlers: both the wrapper and its inner Ware must exist before any level, id or
// ability is read.
bool WareStrengthenPanelController::HasWare()
{
    return FighterWare != nullptr && FighterWare->Ware != nullptr;
}

// Keeps the flag and the colliders in step. Disabling a collider stops clicks from reaching its
// button while the button stays visible.
void WareStrengthenPanelController::EnableButtons(bool enabled)
{
    ButtonsEnabled = enabled;
    for (LudraEngine::BoxCollider* collider : {strengthenBtnBC.Get(), oneKeyStrengthenBtnBC.Get()})
        if (collider != nullptr)
            collider->set_enabled(enabled);
}

// Returns the panel to its nothing-chosen state. With FighterWare null, a button click ends in the
// choose tip and a late result event is ignored.
void WareStrengthenPanelController::Reset()
{
    FighterWare = nullptr;
    if (selectWareController != nullptr)
        selectWareController->ResetIcon();
    if (wareEquipController != nullptr)
        wareEquipController->SelectFighterWare = nullptr;
    for (GameObject* label : {levelLabel.Get(), attributeLabel.Get(), addLevelLabel.Get(), addAttributeLabel.Get()})
        Write(label, "");
    SetShown(attrBg1, false);
    SetShown(attrBg2, false);
    Write(costLabel, L::kWareCostIdle, ZuvColor::WHITE);
    EnableButtons(true);
}

void WareStrengthenPanelController::OnClickWareEquipHandler(ClickInfo* info)
{
    ClickWareEquipEventArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    // The other tabs' grids choose for their own views.
    if (args == nullptr || info->Sender != wareEquipController)
        return;
    FighterWare = args->FighterWare;
    SetData();
    EnableButtons(true);
}

// Redraws everything from FighterWare. A null selection is still passed to the icon controller,
// but the labels then keep their present text. At the level cap the cost gives way to the limit
// note; below it, old gain texts are cleared first.
void WareStrengthenPanelController::SetData()
{
    if (selectWareController != nullptr)
        selectWareController->set_FighterWare(FighterWare);
    if (!HasWare())
        return;
    SetAbility();
    Ware* worn = FighterWare->Ware;
    if (worn->StrLevel >= worn->get_MaxStrLevel())
    {
        SetLimit();
        return;
    }
    Write(addLevelLabel, "");
    Write(addAttributeLabel, "");
    SetCostLabel();
}

// Needs a ware that has passed HasWare. Builds one line per ability, with the description in white
// and the value in yellow.
void WareStrengthenPanelController::SetAbility()
{
    Ware* worn = FighterWare->Ware;
    Write(levelLabel, Colored(L::kWareLevelCaption, ZuvColor::WHITE) +
                          Colored(std::to_string(worn->StrLevel) + L::kWareLevelSuffix, ZuvColor::YELLOW));
    std::string lines;
    Ware::Types* types = worn->GetAbilitysList();
    const int32_t count = types->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const basal::domain::FightAbility type = types->get_Item(i);
        lines += Colored(basal::domain::FightAbilitys::GetDesc(type)->ToUTF8() + L::kWareAbilitySeparator, ZuvColor::WHITE) +
                 Colored(std::to_string(worn->GetAbilityValue(type)), ZuvColor::YELLOW) + "\n";
    }
    Write(attributeLabel, lines);
    // One backing strip per ability, up to two: no abilities shows neither, one shows the first,
    // and two or more show both.
    SetShown(attrBg1, count >= 1);
    SetShown(attrBg2, count >= 2);
}

void WareStrengthenPanelController::SetLimit()
{
    Write(addLevelLabel, L::kWareMaxLevelNote, ZuvColor::GREEN);
    Write(addAttributeLabel, "");
    Write(costLabel, L::kWareCostAtMax, ZuvColor::WHITE);
}

// Also runs on resource changes, when nothing may be chosen or the ware may be capped, hence its
// own guards. The cost is looked up by current level; a cost of 500 is green with 800 coins and
// red with 300.
void WareStrengthenPanelController::SetCostLabel()
{
    if (!HasWare() || FighterWare->WareModel == nullptr || FighterWare->Ware->IsMaxStrLevel())
        return;
    const int64_t cost = FighterWare->WareModel->GetStrengthenCost(FighterWare->Ware->StrLevel);
    Write(costLabel, std::to_string(cost), cost < screenparts::Coins() ? ZuvColor::GREEN : ZuvColor::RED);
}

void WareStrengthenPanelController::ResourceChangedHandler(ResourceInfo*)
{
    SetCostLabel();
}

void WareStrengthenPanelController::Tip(const char* text)
{
    screenparts::Tip(this, text);
}

void WareStrengthenPanelController::OnClickStrengthenBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    if (!HasWare())
        return Tip(L::kWareChooseTip);
    Ware* worn = FighterWare->Ware;
    if (worn->IsMaxStrLevel())
        return Tip(L::kWareMaxLevelTip);
    // Without a model the cost counts as 0, so the coin check does not block and the decision is
    // left to the server.
    const int64_t cost = FighterWare->WareModel != nullptr ? FighterWare->WareModel->GetStrengthenCost(worn->StrLevel) : 0;
    if (screenparts::Coins() < cost)
        return Tip(L::kWareNoCoinsTip);
    // Locked before the request goes out, so a second click cannot send another while the first is
    // pending. A failed response unlocks them, as does the result handler at the cap or the end of
    // DoAnime.
    EnableButtons(false);
    Kelto::NotNull(Zuv::GetService<server::WareService>())
        ->Strengthen(worn->FighterID, worn->ID,
                     server::ResponseCallback::Bind<&WareStrengthenPanelController::StrengthenSuccCallback>(this));
}

// Unlike the single-step button, this makes no coin check up front. A shortage shows up later as
// an empty step list, which the response callback turns into a tip.
void WareStrengthenPanelController::OnClickOneKeyStrengthenBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    if (!HasWare())
        return Tip(L::kWareChooseTip);
    Ware* worn = FighterWare->Ware;
    if (worn->IsMaxStrLevel())
        return Tip(L::kWareMaxLevelTip);
    EnableButtons(false);
    Kelto::NotNull(Zuv::GetService<server::WareService>())
        ->OneKeyStrengthen(worn->FighterID, worn->ID, kOneKeyTimes,
                           server::ResponseCallback::Bind<&WareStrengthenPanelController::OneKeyStrengthenSuccCallback>(this));
}

// Shows what a strengthening run achieved and starts its pop-ups. It compares the new ware with
// the one still selected, so FighterWare must hold the old values at this point.
void WareStrengthenPanelController::OnChangedWareStrengthenResultHandler(PlainInfo*)
{
    WareOneKeyStrengthenResult* result = StrengthenResult();
    if (result == nullptr)
        return;
    // The last step carries the final level when there are several; with one or none, the first is
    // asked for, and a null ends the handler below.
    WareStrengthenResult* step = result->WareStrengthenResultList->get_Count() > 1 ? result->GetLastWareStrengthenResult()
                                                                                  : result->GetFirstWareStrengthenResult();
    if (step == nullptr || !HasWare())
        return;
    if (step->Level >= FighterWare->Ware->get_MaxStrLevel())
    {
        // The buttons come back: a capped step starts no pop-ups that would.
        SetLimit();
        EnableButtons(true);
        return;
    }
    // A step with its own fighter reports its own gain; otherwise the total over the whole run is
    // used. The line after next picks the matching fighter the same way.
    const int32_t gained = step->Fighter != nullptr ? step->UpLevel : result->GetTotalAddLevel();
    Write(addLevelLabel, L::kWareGainPrefix + std::to_string(gained), ZuvColor::GREEN);
    fighter::Fighter* after = step->Fighter != nullptr ? step->Fighter.Get() : result->Figther.Get();
    const int32_t steps = result->WareStrengthenResultList->get_Count();
    if (moveLabel != nullptr && moveContainer != nullptr)
    {
        // Passes the earlier list back in and asks for one label per step. All are hidden here,
        // and DoAnime reveals them in turn.
        moveList = ZuvLudraUtil::GetShowGameObjectList(moveLabel, steps, moveList, moveContainer, false);
        for (int32_t i = 0; i < moveList->get_Count(); ++i)
            SetShown(moveList->get_Item(i), false);
    }
    // An earlier run would otherwise keep using the same labels, and on finishing would unlock the
    // buttons and zero the id of the new run.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
    std::string gains;
    ware::FighterWare* updated = after != nullptr ? after->GetWareByItemID(FighterWare->Ware->ItemID) : nullptr;
    if (updated != nullptr && updated->Ware != nullptr)
    {
        Ware::Types* types = updated->Ware->GetAbilitysList();
        for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
        {
            // Compared by ability type, not by row, so differing order does not matter. An old
            // value of 120 and a new one of 135 add a line with 15; unchanged or lowered values
            // add nothing.
            const int32_t diff = updated->Ware->GetAbilityValue(types->get_Item(i)) - FighterWare->Ware->GetAbilityValue(types->get_Item(i));
            if (diff >= 1)
                gains += L::kWareGainPrefix + std::to_string(diff) + "\n";
        }
    }
    Write(addAttributeLabel, gains, ZuvColor::GREEN);
}

// Success leaves the buttons locked, since the result event and its pop-ups are what release them.
void WareStrengthenPanelController::StrengthenSuccCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
    {
        EnableButtons(true);
        return;
    }
    common::PlaySound(main::ZuvAudioName::WARE_STRENGTH());
    if (selectWareController != nullptr)
        selectWareController->ShowEffect();
}

void WareStrengthenPanelController::OneKeyStrengthenSuccCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
    {
        EnableButtons(true);
        return;
    }
    WareOneKeyStrengthenResult* result = StrengthenResult();
    // A successful response with no steps means no level was tried, so no pop-up will unlock the
    // buttons. The coin tip appears only if the ware is found in the result and its next cost
    // exceeds the coins held; otherwise the unlock is silent.
    if (result == nullptr || result->WareStrengthenResultList->get_Count() == 0)
    {
        ware::FighterWare* now = HasWare() && result != nullptr && result->Figther != nullptr
                                     ? result->Figther->GetWareByItemID(FighterWare->Ware->ItemID)
                                     : nullptr;
        const bool worn = now != nullptr && now->Ware != nullptr && now->WareModel != nullptr;
        if (worn && screenparts::Coins() < now->WareModel->GetStrengthenCost(now->Ware->StrLevel))
            Tip(L::kWareNoCoinsTip);
        EnableButtons(true);
        return;
    }
    common::PlaySound(main::ZuvAudioName::WARE_STRENGTH());
    if (selectWareController != nullptr)
        selectWareController->ShowEffect();
}

// Plays the pop-ups one after another, pairing step i with label i. The panel and the result are
// held in Ref locals because the body continues across frames.
Kelto::Enumerator WareStrengthenPanelController::DoAnime()
{
    Kelto::Ref<WareStrengthenPanelController> self = this;
    Kelto::Ref<WareOneKeyStrengthenResult> result = StrengthenResult();
    const int32_t steps = result != nullptr ? result->WareStrengthenResultList->get_Count() : 0;
    for (int32_t i = 0; i < steps; ++i)
    {
        GameObject* label = self->moveList != nullptr && i < self->moveList->get_Count() ? self->moveList->get_Item(i) : nullptr;
        WareStrengthenResult* step = result->WareStrengthenResultList->get_Item(i);
        if (label == nullptr || step == nullptr)
            continue;
        // Labels are reused between runs, and ShowAnime moves and scales them, so both are put
        // back before each use.
        ZuvLudraUtil::ResetPosition(label);
        ZuvLudraUtil::ResetScale(label);
        // With the threshold at 2, a step that gained 1 level is skipped without any wait, while
        // one that gained 2 or more is shown.
        if (step->UpLevel < kPopupLevels)
        {
            SetShown(label, false);
            continue;
        }
        SetShown(label, true);
        Kelto::Handle<GameObject> shown(label);
        // Yielding the nested enumerator holds the loop until ShowAnime's wait is over. The label
        // is then read back through the handle, as frames have passed.
        co_yield static_cast<System::Collections::IEnumerator*>(self->ShowAnime(step->UpLevel, label));
        SetShown(shown.Get(), false);
    }
    // Reached even with no steps or with every step skipped, so the buttons do not stay locked.
    // The zero id tells the result handler there is no run to stop.
    self->EnableButtons(true);
    self->animeID = 0;
}

Kelto::Enumerator WareStrengthenPanelController::ShowAnime(int32_t rate, GameObject* label)
{
    Kelto::Handle<GameObject> shown(label);
    ZuvLudraUtil::SetLabelText(label, Kelto::Str(L::kWarePopupPrefix + std::to_string(rate)), ZuvColor::PURPLE, Effect::Shadow);
    // Restores full opacity, because a previous use of this label may have faded it.
    if (auto* widget = label->GetComponent<vask::widgets::UIWidget>())
        widget->set_alpha(1.0f);
    // Starts at three times normal size and shrinks to 1.5 within 0.1 seconds. The fade and the
    // move both wait until 0.35 seconds, leaving the number still and readable in between.
    label->get_transform()->set_localScale(LudraEngine::Vector3(3, 3, 3));
    TweenKit::Tweens::Start(label, 0.1f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(1.5f, 1.5f, 1.5f)));
    TweenKit::Tweens::Start(label, 0.5f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f)->SetDelay(0.35f));
    TweenKit::Tweens::Start(label, 0.4f,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), LudraEngine::Vector3(0, 80, 0))->SetDelay(0.35f));
    // Sets the pace of the sequence: DoAnime moves on after 0.4 seconds, so three shown steps take
    // about 1.2 seconds.
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.4f);
}

// Swaps the held objects for current ones, found again by fighter id and item id. If either lookup
// fails, the old selection stays as it is.
void WareStrengthenPanelController::OnDelayUpdateHandler(PlainInfo*)
{
    if (!HasWare())
        return;
    fighter::Fighter* owner = screenparts::Roster()->GetFighter(FighterWare->Ware->FighterID);
    if (owner == nullptr)
        return;
    ware::FighterWare* fresh = owner->GetWareByItemID(FighterWare->Ware->ItemID);
    if (fresh == nullptr)
        return;
    FighterWare = fresh;
    fighter = owner;
    isChanged = true;
    SetData();
}

// The selection belonged to the previous fighter, so it is cleared before the newly selected one
// is taken; Update then refreshes the grid.
void WareStrengthenPanelController::OnFighterOwnerChangedHandler(FighterInfo*)
{
    Reset();
    fighter = screenparts::Roster()->get_SelectedFighter();
    isChanged = true;
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareStrengthenPanelController)
