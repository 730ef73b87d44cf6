/*
 * Runs the totem challenge screen, its rows and the rule pop-up. Events and the owner's marker set
 * IsChanged on the panel; its next Update rebuilds the row from the owner's list, picks the totem
 * to select and hands each row its info, which marks that row for its own Update. The selected
 * totem is shared by the award preview, the challenge button's state and the fight request, so a
 * new choice goes through Select and is followed by CheckChallangeBtn. Giving up and buying ask in
 * a confirm box first, and a second handler sends the request.
 */
#include "vask/zuv/totemsecret/ui/TotemSecretScreens.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/totemsecret/ui/ZuvTotemsecretUiLiterals.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::totemsecret
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;

// The pointer test must come first, as op_Implicit is the engine's own check on the object. Write
// and Part rely on this to skip a scene part that is not there.
bool Alive(GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go);
}

// Does nothing when the label object is gone or carries no UILabel, so callers can pass their
// fields unchecked.
void Write(GameObject* label, System::String* text, ZuvColor color, Effect effect = Effect::None)
{
    if (Alive(label) && label->GetComponent<vask::widgets::UILabel>() != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, effect);
}

// For formats with a single placeholder; the purchase question, which has three arguments, calls
// FormatComposite itself.
System::String* Format(const char* format, System::Object* a)
{
    System::Object* args[1] = {a};
    return Kelto::FormatComposite(Kelto::Str(format), args, 1);
}

// Gives null for a missing object as well as for a missing component, so a widget cached in Start
// needs one null test where it is used.
template <class T>
T* Part(GameObject* go)
{
    return Alive(go) ? go->GetComponent<T>() : nullptr;
}

// The tip goes out as an event, so the screen needs no reference to whatever shows it and keeps
// nothing to close later.
void Tip(System::Object* sender, System::String* text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(text, ZuvLudraUtil::kTipSeconds));
}

void Confirm(System::String* question, Kelto::Delegate<void()>* sure)
{
    // The box takes its parameters by position: the question at 0, the delegate to run on
    // confirmation at 1. The reader casts each to its type, so the order must hold.
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = question;
    (*params)[1] = sure;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

// The price request and the purchase both name the resource through this, which keeps the two in
// step.
System::String* TimesName()
{
    return util::Enums::GetName(ResourcesType::TOTEM_SECRET_TIMES);
}
}  // namespace

// Looks the widgets up once. Either may come out null, and Update tests for that before using
// them.
void TotemSecretItemController::Start()
{
    bgUIS = Part<vask::widgets::UISprite>(bg);
    progressBarUIP = Part<vask::widgets::UIProgressBar>(progressBar);
}

// Stores the info and marks the row; the drawing waits for Update. Setting the same object again
// still marks it, which is how new values inside an unchanged info get drawn.
void TotemSecretItemController::set_TotemSecretInfo(vask::zuv::totemsecret::TotemSecretInfo* value)
{
    totemSecretInfo = value;
    isChanged = true;
}

void TotemSecretItemController::Update()
{
    if (!isChanged || totemSecretInfo == nullptr)
        return;
    // Cleared before the drawing, so a mark set from here on brings another pass.
    isChanged = false;
    const bool matched = totemSecretInfo->IsMatchLevel();
    if (bgUIS != nullptr)
    {
        // The sprite's name is the prefix followed by the ItemID, so a new totem needs a picture
        // named that way.
        bgUIS->set_spriteName(Kelto::Str(L::kTotemPicturePrefix + std::to_string(totemSecretInfo->ItemID)));
        // White needs both the level reached and no challenge open on another totem; a totem of
        // matching level is still grey while it is blocked.
        bgUIS->set_color(basal::domain::ZuvColors::GetColor(matched && !IsShowChallangingTip ? ZuvColor::WHITE : ZuvColor::GREY));
    }
    SetShown(openLevelContainer, !matched);
    // Written even while its container is hidden, so the text is already right when the container
    // shows.
    Write(openLabel, Format(L::kTotemOpenLevelFormat, Kelto::Box(totemSecretInfo->GetLimitLevel())), ZuvColor::YELLOW,
          Effect::Shadow);
    // Progress belongs to an open challenge. For a closed one the container is hidden and the bar
    // and label keep their old values.
    SetShown(progressContainer, totemSecretInfo->Open);
    if (!totemSecretInfo->Open)
        return;
    // Reading the share twice leaves the previous one equal to it: the row
    // shows no rise, the result screen does.
    if (progressBarUIP != nullptr)
        progressBarUIP->set_value(totemSecretInfo->GetHPPercent());
    // The bar takes the share as a fraction, the label as a percentage: a share of 0.5 sets the
    // bar to 0.5 and passes 50 to the format, and the suffix is joined on afterwards.
    System::String* share = System::Single::ToString(totemSecretInfo->GetHPPercent() * 100.0f, Kelto::Str(L::kTotemPercentFormat));
    Write(progressLabel, Kelto::Str(share->ToUTF8() + L::kFighterPercentSuffix), ZuvColor::WHITE);
}

// Does not mark the row changed, so the grey or white picture follows at the next marked Update.
// The panel calls this after set_TotemSecretInfo in the same redraw, and that call sets the mark.
void TotemSecretItemController::ShowChallangingTip(bool shown)
{
    IsShowChallangingTip = shown;
    SetShown(challangingDescContainer, shown);
    Write(descLabel, Kelto::Str(shown ? L::kTotemChallengingNote : ""), ZuvColor::WHITE);
}

// Binds the fixed buttons and caches the widgets. Rows and award icons are made later, so Update
// and SetAward bind their clicks as they show them.
void TotemSecretPanelController::Start()
{
    SetOnClick(backBtn, Click::Bind<&TotemSecretPanelController::OnClickCloseHandler>(this));
    SetOnClick(explainBtn, Click::Bind<&TotemSecretPanelController::OnClickExplainBtnHandler>(this));
    SetOnClick(challangeBtn, Click::Bind<&TotemSecretPanelController::OnChallengeBtnHandler>(this));
    SetOnClick(buyBtn, Click::Bind<&TotemSecretPanelController::OnBuyBtnHandler>(this));
    SetOnClick(continueChallangeBtn, Click::Bind<&TotemSecretPanelController::OnClickContinueChanllengeBtn>(this));
    SetOnClick(giveUpBtn, Click::Bind<&TotemSecretPanelController::OnClickGiveUpBtnHandler>(this));
    SetOnClick(prevBtn, Click::Bind<&TotemSecretPanelController::OnClickPrevBtnHandler>(this));
    SetOnClick(nextBtn, Click::Bind<&TotemSecretPanelController::OnClickNextBtnHandler>(this));
    SetOnClick(exchangeBtn, Click::Bind<&TotemSecretPanelController::OnClickExchangeBtnHandler>(this));
    // A missing component leaves its field null; the code that uses these four fields skips that
    // layout or state step.
    grid = Part<vask::widgets::UIGrid>(itemGrid);
    challangeBtnUIB = Part<vask::widgets::UIButton>(challangeBtn);
    challangeBtnBC = Part<LudraEngine::BoxCollider>(challangeBtn);
    awardUIGrid = Part<vask::widgets::UIGrid>(awardGrid);
}

// Registers for changes but does not set IsChanged, so enabling alone draws no row: that waits for
// the domain event or the owner's marker.
void TotemSecretPanelController::OnEnable()
{
    Listen(true);
    TotemSecretOwner::SetScreenChanged(TotemSecretOwner::Marker::Bind<&TotemSecretPanelController::MarkChanged>(this));
}

// Undoes both registrations of OnEnable. One left behind would let an event or the owner call into
// a screen that is no longer enabled.
void TotemSecretPanelController::OnDisable()
{
    Listen(false);
    TotemSecretOwner::SetScreenChanged(nullptr);
}

// Removal is given newly bound delegates, so it relies on delegates comparing by target and
// method, not by identity. Both branches must name the same three handlers: one added but not
// removed would run twice per event after the next OnEnable.
void TotemSecretPanelController::Listen(bool on)
{
    auto* domain = TotemSecretEvents::E::Handler::Bind<&TotemSecretPanelController::OnChangedTotemSecretDomainHandler>(this);
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&TotemSecretPanelController::ResourceChangedHandler>(this);
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&TotemSecretPanelController::GuideOperateHandler>(this);
    MainEvents* events = MainEvents::get_INS();
    if (on)
    {
        TotemSecretEvents::get_INS()->onChangedTotemSecretDomain->Add(domain);
        events->onResourceChanged->Add(resource);
        events->onGuideOperate->Add(guide);
        return;
    }
    TotemSecretEvents::get_INS()->onChangedTotemSecretDomain->Remove(domain);
    events->onResourceChanged->Remove(resource);
    events->onGuideOperate->Remove(guide);
}

// Refreshes the award preview along with the selection, but not the challenge button; callers run
// CheckChallangeBtn afterwards.
void TotemSecretPanelController::set_TotemSecretInfo(vask::zuv::totemsecret::TotemSecretInfo* value)
{
    totemSecretInfo = value;
    SetAward(value);
}

void TotemSecretPanelController::Select(vask::zuv::totemsecret::TotemSecretInfo* info)
{
    set_TotemSecretInfo(info);
}

void TotemSecretPanelController::Update()
{
    if (!IsChanged)
        return;
    // Cleared first, so a change marked during the redraw brings another one in the next frame,
    // and an exception part way does not repeat the redraw every frame.
    IsChanged = false;
    TotemSecretOwner::Totems* list = GetOwner()->GetTotemSecretList();
    const int32_t count = list->get_Count();
    // The objects of the last redraw go in and the returned list replaces them. From here on index
    // i means the same totem in itemList and in list.
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, count, itemList, itemGrid, false);
    if (grid != nullptr)
        grid->Reposition();
    bool anyOpen = false;
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* shown = itemList->get_Item(i);
        auto* controller = Kelto::NotNull(shown->GetComponent<TotemSecretItemController>());
        vask::zuv::totemsecret::TotemSecretInfo* info = list->get_Item(i);
        controller->set_TotemSecretInfo(info);
        // Set from Open alone, which also clears the mark a tap left earlier. When no totem is
        // open, the fallback below marks the chosen one.
        SetShown(controller->select, info->Open);
        SetOnClick(shown, Click::Bind<&TotemSecretPanelController::OnClickItemHandler>(this));
        if (!info->Open)
        {
            // A totem that is not open is first taken as blocked by another. If the loop ends
            // without an open one, the second loop takes this back.
            controller->ShowChallangingTip(true);
            continue;
        }
        // Should more than one be open, the last of them in the list ends up selected.
        Select(info);
        controller->ShowChallangingTip(false);
        ShowChallangePosition(i, count);
        if (Alive(challangeBtn) && Alive(continueChallangeBtn))
            challangeBtn->get_transform()->set_localPosition(continueChallangeBtn->get_transform()->get_localPosition());
        anyOpen = true;
    }
    if (!anyOpen)
    {
        for (int32_t i = 0; i < count; ++i)
            itemList->get_Item(i)->GetComponent<TotemSecretItemController>()->ShowChallangingTip(false);
        if (Alive(challangeBtn) && Alive(continueChallangeBtn))
        {
            // The challenge button takes the continue button's place, as the two are not shown
            // together, but with z set to 0: (120, -200, 5) becomes (120, -200, 0).
            LudraEngine::Vector3 at = continueChallangeBtn->get_transform()->get_localPosition();
            at.z = 0;
            challangeBtn->get_transform()->set_localPosition(at);
        }
        // The last of the unbroken run of totems the player's level opens.
        int32_t v = 0;
        // Steps on while this totem and the next both match. Limits 10, 20, 30 at level 25: v goes
        // from 0 to 1 and stops, as 30 does not match. At level 5 v stays 0, so the first totem is
        // selected although it is locked. With one totem or none the loop does not run.
        while (v + 1 < count && list->get_Item(v)->IsMatchLevel() && list->get_Item(v + 1)->IsMatchLevel())
            ++v;
        if (count > 0)
        {
            Select(list->get_Item(v));
            SetShown(itemList->get_Item(v)->GetComponent<TotemSecretItemController>()->select, true);
            // For the first two totems the row stays where it is; from index 2 on it is moved to
            // the selection.
            if (v >= 2)
                ShowChallangePosition(v, count);
        }
        else
            totemSecretInfo = nullptr;
    }
    // Either challenge shows, or continue together with give up.
    SetShown(challangeBtn, !anyOpen);
    SetShown(continueChallangeBtn, anyOpen);
    SetShown(giveUpBtn, anyOpen);
    SetCountLabel();
    // Comes last because it reads the totem selected above.
    CheckChallangeBtn();
}

void TotemSecretPanelController::ShowChallangePosition(int32_t index, int32_t count)
{
    auto* scroll = Part<vask::widgets::UIScrollView>(scorllView);
    auto* panel = Part<vask::widgets::UIPanel>(scorllView);
    // The count is tested because the move below divides by it.
    if (scroll == nullptr || panel == nullptr || count <= 0)
        return;
    const float w = panel->GetViewSize().x;
    // MoveRelative adds to the present position, so without this reset each redraw would push the
    // row further along.
    scroll->ResetPosition();
    // Each totem takes w / count of the view. With w = 500, five totems and index 4 the move is 70
    // - 4 * 100 = -330; index 0 gives +70.
    scroll->MoveRelative(LudraEngine::Vector3(kScrollStart - static_cast<float>(index) * (w / static_cast<float>(count)), 0, 0));
}

void TotemSecretPanelController::CheckChallangeBtn()
{
    // Without a totem (none listed) the button keeps its state; pressing it
    // then does nothing (OnChallengeBtnHandler).
    if (totemSecretInfo == nullptr)
        return;
    // The level test belongs to the selected totem, so this must run after each change of
    // selection. The look and the collider are set together: the button shows as Disabled and its
    // collider is off.
    const bool matched = totemSecretInfo->IsMatchLevel();
    if (challangeBtnUIB != nullptr)
        challangeBtnUIB->SetState(matched ? vask::widgets::UIButtonColor::State::Normal : vask::widgets::UIButtonColor::State::Disabled,
                                  true);
    if (challangeBtnBC != nullptr)
        challangeBtnBC->set_enabled(matched);
}

void TotemSecretPanelController::SetAward(vask::zuv::totemsecret::TotemSecretInfo* info)
{
    if (info == nullptr)
        return;
    vask::zuv::totemsecret::TotemSecretInfo::Awards* awards = nullptr;
    // A row without a guard team of the registry previews nothing: the
    // screen still shows the totem.
    try
    {
        // The list is built from the guard team's row, and a failure there arrives as a
        // ScriptThrow.
        awards = info->GetPreviewAwardList();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // Logged and not passed on: awards stays null, the method ends just below, and a redraw
        // that called it goes on.
        LudraEngine::Debug::LogException(e.Get());
    }
    if (awards == nullptr)
        return;
    // An award of an item the registry lacks has no id to show (reading it
    // raises), which would end the redraw half done: it is left out, said
    // each time.
    auto* shown = Kelto::New<vask::zuv::totemsecret::TotemSecretInfo::Awards>();
    for (int32_t i = 0, n = awards->get_Count(); i < n; ++i)
    {
        basal::domain::Award* award = awards->get_Item(i);
        if (award != nullptr && award->GetModel() != nullptr)
            shown->Add(award);
        else
            LudraEngine::Debug::LogWarning(Kelto::Str("The totem " + std::to_string(info->ItemID) +
                                                      " previews an award of no known item; it is left out"));
    }
    // Counts the awards that can be shown, not the previewed ones: three previewed with one
    // unknown give two icons and no gap.
    const int32_t n = shown->get_Count();
    awardItemList = ZuvLudraUtil::GetShowGameObjectList(awardItem, n, awardItemList, awardGrid, false);
    if (awardUIGrid != nullptr)
        awardUIGrid->Reposition();
    for (int32_t i = 0; i < n; ++i)
    {
        GameObject* icon = awardItemList->get_Item(i);
        if (auto* controller = icon->GetComponent<package::PackageIconController>())
            controller->SetIcon(shown->get_Item(i)->get_ItemID(), 1.0f);
        // The handler receives the tapped icon and reads the item id back from its controller, so
        // no index has to be kept.
        SetOnClick(icon, Click::Bind<&TotemSecretPanelController::OnClickAwardHandler>(this));
    }
}

void TotemSecretPanelController::OnClickItemHandler(GameObject* obj)
{
    auto* clicked = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<TotemSecretItemController>());
    // A blocked totem answers with the note and returns before Select, which keeps the open totem
    // selected.
    if (clicked->IsShowChallangingTip)
    {
        Tip(this, Kelto::Str(L::kTotemChallengingNote));
        return;
    }
    Select(clicked->get_TotemSecretInfo());
    // All marks are cleared before the tapped one is set, so a single row stays marked even if it
    // is tapped twice. The null test covers a tap before any redraw has filled itemList.
    for (int32_t i = 0, n = itemList != nullptr ? itemList->get_Count() : 0; i < n; ++i)
        if (auto* shown = itemList->get_Item(i)->GetComponent<TotemSecretItemController>())
            SetShown(shown->select, false);
    SetShown(clicked->select, true);
    // A locked totem can be selected this way, and its challenge button is then disabled here.
    CheckChallangeBtn();
    PlaySound(ZuvAudioName::COMMON_CLICK());
}

void TotemSecretPanelController::OnClickAwardHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    auto* icon = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<package::PackageIconController>());
    main::ToolTipsManager::GetInstance()->ShowTips(icon->get_ItemID(), Kelto::Str(""));
}

// Runs at each redraw and at each resource change. With 3 attempts the buy button is hidden, with
// 0 it shows.
void TotemSecretPanelController::SetCountLabel()
{
    const int32_t n = GetTotemSecretCount();
    Write(countLabel, Format(L::kTotemAttemptsFormat, Kelto::Box(n)), ZuvColor::WHITE);
    SetShown(buyBtn, n <= 0);
}

// A missing resource owner counts as no attempts, so the buy button shows and a challenge is
// answered with the tip.
int32_t TotemSecretPanelController::GetTotemSecretCount()
{
    basal::domain::ResourceOwner* resources = GetResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(ResourcesType::TOTEM_SECRET_TIMES) : 0;
}

// The row cannot be drawn without this owner, so its absence is caught here and callers use the
// result directly.
TotemSecretOwner* TotemSecretPanelController::GetOwner()
{
    return Kelto::NotNull(DomainUtil::GD<TotemSecretOwner>());
}

basal::domain::ResourceOwner* TotemSecretPanelController::GetResourceOwner()
{
    return DomainUtil::GD<basal::domain::ResourceOwner>();
}

// Serves the challenge button, the continue button and the guide. The object is not used, which
// lets the guide pass null.
void TotemSecretPanelController::OnChallengeBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // Tested before the selection, so with no attempts left the tip appears even when no totem is
    // selected.
    if (GetTotemSecretCount() < 1)
    {
        Tip(this, Kelto::Str(L::kTotemNoAttemptsTip));
        return;
    }
    // An empty list selects nothing: there is nothing to fight.
    if (totemSecretInfo == nullptr)
        return;
    // The selected totem supplies the fight attributes and the formation owner takes over from
    // there. The level is not tested here; for taps, CheckChallangeBtn has already switched the
    // collider off on a locked totem.
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(totemSecretInfo->CreateFightAttr());
}

// Update selects the open totem and blocked rows cannot replace it, so continuing is the same step
// as challenging.
void TotemSecretPanelController::OnClickContinueChanllengeBtn(GameObject* obj)
{
    OnChallengeBtnHandler(obj);
}

void TotemSecretPanelController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    // Other guide operations reach this handler too and are passed over, as is an event without
    // arguments.
    if (args != nullptr && args->get_Type() == basal::ZuvOperationType::CHANLLENGE_TOTEM_SECRET)
        OnChallengeBtnHandler(nullptr);
}

// Sends nothing itself: the request waits for sureBtn2Handler, which the box runs on confirmation.
void TotemSecretPanelController::OnClickGiveUpBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Confirm(Kelto::Str(L::kTotemGiveUpQuestion), Kelto::Delegate<void()>::Bind<&TotemSecretPanelController::sureBtn2Handler>(this));
}

// No callback is passed, so the reply is not handled here. The row is redrawn once the domain
// event or the owner's marker sets IsChanged.
void TotemSecretPanelController::sureBtn2Handler()
{
    Kelto::NotNull(Zuv::GetService<server::TotemSecretService>())->GiveUpSecret(nullptr);
}

// Buying takes two requests: this one asks the price, GetBuyResourceCostCallBack puts it into a
// question, and sureBtn1Handler sends the purchase.
void TotemSecretPanelController::OnBuyBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(Zuv::GetService<server::ResourcesService>())
        ->GetBuyResourceCost(TimesName(),
                             server::ResponseCallback::Bind<&TotemSecretPanelController::GetBuyResourceCostCallBack>(this));
}

void TotemSecretPanelController::GetBuyResourceCostCallBack(basal::ZuvResponse* response)
{
    basal::domain::ResourceOwner* resources = GetResourceOwner();
    // HasResource comes before GetResourceByType, whose result is used below without a null test.
    // A refused or missing reply ends here with no question shown.
    if (response == nullptr || !response->get_Succeed() || resources == nullptr ||
        !resources->HasResource(ResourcesType::TOTEM_SECRET_TIMES))
        return;
    auto* reply = response->GetDTO<dto::ActionResultDTO>();
    if (reply == nullptr)
        return;
    basal::domain::Resource* times = resources->GetResourceByType(ResourcesType::TOTEM_SECRET_TIMES);
    // The reply is stored on the resource first and the price is then read back through
    // GetBuyCost, so the question shows the price just received.
    times->set_BuyCost(basal::domain::ActionResult::Create(reply));
    basal::domain::DemandResult* cost = times->GetBuyCost();
    // A reply without a cost asks with a price of 0. An expected value of 50 gives "50" followed
    // directly by the diamond's description.
    const std::string price = std::to_string(cost != nullptr ? cost->GetExpectValue() : 0) +
                              basal::domain::ResourcesTypes::GetDesc(ResourcesType::DIAMOND)->ToUTF8();
    // The format refers to these by position: the price text, then BuyTime, then BuyMaxTime.
    System::Object* args[3] = {Kelto::Str(price), Kelto::Box(times->get_BuyTime()), Kelto::Box(times->get_BuyMaxTime())};
    Confirm(Kelto::FormatComposite(Kelto::Str(L::kTotemBuyFormat), args, 3),
            Kelto::Delegate<void()>::Bind<&TotemSecretPanelController::sureBtn1Handler>(this));
}

// Buys one attempt per confirmation. The count label is refreshed by ResourceChangedHandler, not
// here.
void TotemSecretPanelController::sureBtn1Handler()
{
    Kelto::NotNull(Zuv::GetService<server::ResourcesService>())->BuyResource(TimesName(), 1, nullptr);
}

void TotemSecretPanelController::OnClickExchangeBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The boxed shop type is the view's parameter and tells the exchange to open on the totem
    // shop.
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::EXCHANGE_VIEW), Kelto::Box(shop::ShopType::TOTEM));
}

void TotemSecretPanelController::OnClickExplainBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    using Loaded = basal::CallbackNoState<GameObject*>;
    // The prefab arrives through LoadCallback, so nothing after this call may count on the pop-up
    // being there.
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(TotemSecretAssetBundleName::get_TOTEMSECRET_PANEL(), Kelto::Str(L::kTotemRulePrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&TotemSecretPanelController::LoadCallback>(this)));
}

void TotemSecretPanelController::LoadCallback(GameObject* obj)
{
    // Nothing loaded means no box is requested, and the screen stays as it is.
    if (obj == nullptr)
        return;
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(kRuleBoxID, obj));
}

void TotemSecretPanelController::OnClickPrevBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_TURNPAGE());
    if (auto* scroll = Part<vask::widgets::UIScrollView>(scorllView))
    {
        // Ends a press on the view before the step is applied. The next button does the same with
        // the opposite sign.
        scroll->Press(false);
        scroll->Scroll(-kScrollStep);
    }
}

void TotemSecretPanelController::OnClickNextBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_TURNPAGE());
    if (auto* scroll = Part<vask::widgets::UIScrollView>(scorllView))
    {
        scroll->Press(false);
        scroll->Scroll(kScrollStep);
    }
}

void TotemSecretPanelController::OnClickCloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::TOTEMSECRET_VIEW));
}

// Binds the click to the pop-up's own object, so a tap on the rules themselves closes them.
void TotemSecretDescPanelController::Start()
{
    SetOnClick(get_gameObject(), Click::Bind<&TotemSecretDescPanelController::OnClickHandler>(this));
    Write(descLabel, Kelto::Str(L::kTotemRuleTitle), ZuvColor::YELLOW, Effect::Shadow);
    Write(label, Kelto::Str(L::kTotemRuleText), ZuvColor::WHITE, Effect::Shadow);
}

void TotemSecretDescPanelController::OnClickHandler(GameObject*)
{
    // Closes by id, which must be the one LoadCallback opened the box with. The object goes back
    // to the storage after that; without a storage it is left alone.
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(TotemSecretPanelController::kRuleBoxID));
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
}
}  // namespace vask::zuv::totemsecret

// Each controller that the header declares with KELTO_SCRIPT_CLASS has its definition here, and a
// new one needs its own line.
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretItemController)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretPanelController)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretDescPanelController)
