/*
 * Shows mop-up awards as a chain of fibers joined by events. New award info only sets a flag; the
 * panel's Update then prepares one block per sweep plus one and starts a fiber that fills them in
 * turn. Each block lays out its icons, pops them in from a fiber of its own and raises
 * onShowMopUpAwardCompeted, which lets the panel go on. One flag on the panel receives that event,
 * so only one block may be animating at a time. onStopMopUpAwardAnimation goes the other way and
 * halts the blocks. A repeated sweep comes back through onChangedCampaignDomain and starts the
 * chain again.
 */
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/LevelChallenge.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::campaign
{
namespace
{
using parts::PartOf;
using parts::Write;
using parts::Reposition;
using parts::Format;
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using basal::domain::ZuvItemType;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;

// The block objects are reused from one list to the next, so they are hidden first and then shown
// singly by FillBlock. A null list, as before the first build, is accepted.
void HideAll(CampaignMopUpPanelController::ObjectList* list)
{
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        SetShown(list->get_Item(i), false);
}

// Reads a tuning value by key and gives 0 when no properties are loaded; the pop-in then has no
// duration and no pause.
float Tunable(const char* key)
{
    basal::Properties* values = Zuv::GetPValue();
    return values != nullptr ? values->GetFloat(Kelto::Str(key), 0.0f) : 0.0f;
}

// Raises an event that carries no data; listeners get an empty EventArgs and the sender.
void Notify(CampaignEvents::Plain* event, System::Object* sender)
{
    event->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}
}  // namespace

CampaignOwner* CampaignMopUpPanelController::Owner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

// Looks up the two widgets once. Their users check for null, so the panel also works without a
// scroll view or scroll bar component.
void CampaignMopUpPanelController::Start()
{
    uiSV = PartOf<vask::widgets::UIScrollView>(scrollView);
    uiSB = PartOf<vask::widgets::UIProgressBar>(scrollBar);
}

// Adds or removes both handlers in one place to keep the pairs matched. Remove gets newly bound
// handlers, so it relies on two handlers being equal when method and object are the same.
void CampaignMopUpPanelController::Listen(bool on)
{
    CampaignEvents* events = CampaignEvents::get_INS();
    auto* changed = CampaignEvents::Plain::Handler::Bind<&CampaignMopUpPanelController::ChangedCampaignDomainHandler>(this);
    auto* shown = CampaignEvents::Plain::Handler::Bind<&CampaignMopUpPanelController::ShowMopUpAwardCompetedHandler>(this);
    if (on)
    {
        events->onChangedCampaignDomain->Add(changed);
        events->onShowMopUpAwardCompeted->Add(shown);
    }
    else
    {
        events->onChangedCampaignDomain->Remove(changed);
        events->onShowMopUpAwardCompeted->Remove(shown);
    }
}

void CampaignMopUpPanelController::OnEnable()
{
    // The background and the scroll area share one handler, so a tap on either completes the
    // display.
    SetOnClick(bg, Click::Bind<&CampaignMopUpPanelController::OnClickShowAward>(this));
    SetOnClick(scrollViewContainer, Click::Bind<&CampaignMopUpPanelController::OnClickShowAward>(this));
    SetOnClick(closeBtn, Click::Bind<&CampaignMopUpPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(batchSweepBtn, Click::Bind<&CampaignMopUpPanelController::OnClickBatchSweepBtnHander>(this));
    SetOnClick(againSweepBtn, Click::Bind<&CampaignMopUpPanelController::OnClickAgainSweepBtnHandler>(this));
    // The buttons stay hidden until the list is complete, so no new sweep can be started from them
    // while blocks are still appearing.
    ResetBtn();
    Listen(true);
}

void CampaignMopUpPanelController::OnDisable()
{
    Listen(false);
    // A view closed while its list is built leaves no fiber waiting.
    if (coroutineID != 0)
    {
        StopCoroutine();
        Notify(CampaignEvents::get_INS()->onStopMopUpAwardAnimation, this);
    }
}

// Stores the info and leaves the work to the next Update, so several calls within a frame cause
// one rebuild. The value is not compared with the old one: setting the same object again also
// replays the list, which matters when the owner's data was changed in place.
void CampaignMopUpPanelController::set_CampaignMopUpAwardInfo(CampaignMopUpAwardInfo* value)
{
    campaignMopUpAwardInfo = value;
    isChanged = true;
}

// Takes the level whose sweeps are shown. A null level counts as no sweeps left.
void CampaignMopUpPanelController::SetCampaginLevelInfo(CampaignLevelInfo* info)
{
    CurCampaginInfo = info;
    RemainSweepCount = info != nullptr ? info->RemainTimers : 0;
    SetBatchSweepLabel(RemainSweepCount);
}

// Writes the number of remaining sweeps into the batch button's text; zero or less selects the
// fixed text without a number.
void CampaignMopUpPanelController::SetBatchSweepLabel(int32_t n)
{
    System::Object* args[1] = {Kelto::Box(n)};
    Write(batchSweepLabel,
          n <= 0 ? static_cast<System::String*>(Kelto::Str(L::kCampaignBatchSweepNone))
                 : Kelto::FormatComposite(Kelto::Str(L::kCampaignBatchSweepFormat), args, 1),
          ZuvColor::YELLOW);
}

void CampaignMopUpPanelController::ShowMopUpAwardCompetedHandler(CampaignEvents::Plain::Info*)
{
    isShowCompeted = true;
}

// Fetches the level again by its table row, because the owner may hold a new record after the
// change. If row or level can't be found, the old level, count and list stay. Otherwise the count
// and label are renewed and the award info is set again, which replays the display.
void CampaignMopUpPanelController::ChangedCampaignDomainHandler(CampaignEvents::Plain::Info*)
{
    if (CurCampaginInfo == nullptr)
        return;
    auto* row = DomainUtil::GetModel<ZuvCampaignLevelsModel>(CurCampaginInfo->ItemID);
    CampaignLevelInfo* level =
        row != nullptr ? Owner()->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), row->get_ItemID()) : nullptr;
    if (level == nullptr)
        return;
    CurCampaginInfo = level;
    RemainSweepCount = level->RemainTimers;
    SetBatchSweepLabel(RemainSweepCount);
    set_CampaignMopUpAwardInfo(DomainUtil::GD<CampaignMopUpAwardInfo>());
}

void CampaignMopUpPanelController::ResetBtn()
{
    SetShown(batchSweepBtn, false);
    SetShown(againSweepBtn, false);
    SetShown(closeBtn, false);
}

void CampaignMopUpPanelController::ShowButtons()
{
    SetShown(batchSweepBtn, true);
    SetShown(againSweepBtn, true);
    SetShown(closeBtn, true);
}

void CampaignMopUpPanelController::SetScrollBar(float value)
{
    if (uiSB != nullptr)
        uiSB->set_value(value);
}

// Ends the list fiber if one runs. The ID is zeroed so that a second call does nothing, and 0
// stands for "no fiber" throughout the class.
void CampaignMopUpPanelController::StopCoroutine()
{
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

// Rebuilds the list once after a change. The flag is cleared before the null check, so missing
// info is not tried again each frame.
void CampaignMopUpPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    Sweeps* list = campaignMopUpAwardInfo != nullptr ? campaignMopUpAwardInfo->CampaignMopUpAwardList.Get() : nullptr;
    if (list == nullptr)
        return;
    // One block more than there are sweeps, the last one for the extra awards: 3 sweeps need 4
    // blocks, with indices 0 to 3.
    itemList = ZuvLudraUtil::GetShowGameObjectList(award, list->get_Count() + 1, itemList, scrollView, false);
    HideAll(itemList);
    SetScrollBar(0.0f);
    // An older list fiber must end before the new one starts, as both would fill the same blocks
    // and wait on the same isShowCompeted flag.
    StopCoroutine();
    coroutineID = Zuv::RunFiber(SetAwardData(list).Get());
}

// Index n, one past the last sweep, selects the extra awards. Blocks must be filled in rising
// order, because each position is computed from the block above and that block's height is known
// only after its awards were laid out.
void CampaignMopUpPanelController::FillBlock(int32_t i, Sweeps* list, bool animated)
{
    GameObject* go = itemList->get_Item(i);
    auto* block = Kelto::NotNull(go->GetComponent<CampaignMopUpAwardController>());
    const int32_t n = list->get_Count();
    basal::domain::AwardList* awards = nullptr;
    if (i < n)
    {
        block->SetCountLable(i + 1);
        CampaignMopUpAward* entry = list->get_Item(i);
        awards = entry != nullptr ? entry->AwardList.Get() : nullptr;
    }
    else
    {
        block->SetActive(false);
        awards = campaignMopUpAwardInfo->ExtendAwardList;
    }
    if (animated)
        block->set_AwardList(awards);
    else
        block->SetAwardList(awards, 1.0f);
    go->SetActive(true);
    LudraEngine::Transform* place = go->get_transform();
    place->set_localPosition(Vector3(0, 0, 0));
    // The first block takes the place of the template object, and the later ones hang below it.
    if (i == 0)
    {
        place->set_localPosition(award->get_transform()->get_localPosition());
        return;
    }
    GameObject* above = itemList->get_Item(i - 1);
    // The next block starts where the one above ends: below a block at y = 0 with one row of
    // icons, whose height is 183, it lies at y = -183.
    const float y = above->get_transform()->get_localPosition().y -
                    static_cast<float>(Kelto::NotNull(above->GetComponent<CampaignMopUpAwardController>())->get_Height());
    place->set_localPosition(Vector3(0, y, 0));
    // The first two blocks leave the bar at the 0 set by Update; scrolling begins with the third.
    if (i >= 2)
    {
        // The newest block stays in view.
        if (uiSV != nullptr)
            uiSV->UpdatePosition();
        SetScrollBar(1.0f);
    }
}

Kelto::Enumerator CampaignMopUpPanelController::SetAwardData(Sweeps* list)
{
    // The references keep panel and list alive across the yields, when the caller that started the
    // fiber has long returned.
    Kelto::Ref<CampaignMopUpPanelController> self = this;
    Kelto::Ref<Sweeps> kept = list;
    const int32_t n = list->get_Count();
    for (int32_t i = 0; i <= n; ++i)
    {
        // Cleared before the block is filled, so that the completion waited for belongs to this
        // block and not to the one before.
        self->isShowCompeted = false;
        self->FillBlock(i, kept.Get(), true);
        // Looks at the flag once each time the fiber is resumed, until the block's event has set
        // it.
        while (!self->isShowCompeted)
            co_yield nullptr;
    }
    // The fiber marks itself as ended before the buttons appear, so a later OnDisable or
    // StopCoroutine has nothing to stop.
    self->coroutineID = 0;
    self->ShowButtons();
}

// Completes the display without animation. The panel's fiber is stopped before the blocks are, so
// it can't start another block in between. A tap after the end runs through the same steps and
// lays the list out again.
void CampaignMopUpPanelController::SetAwardData()
{
    StopCoroutine();
    isShowCompeted = true;
    Notify(CampaignEvents::get_INS()->onStopMopUpAwardAnimation, this);
    Sweeps* list = campaignMopUpAwardInfo != nullptr ? campaignMopUpAwardInfo->CampaignMopUpAwardList.Get() : nullptr;
    if (list == nullptr)
        return;
    HideAll(itemList);
    itemList = ZuvLudraUtil::GetShowGameObjectList(award, list->get_Count() + 1, itemList, scrollView, false);
    // Hidden a second time because the list may now hold other objects than before; FillBlock
    // shows each one once it is filled.
    HideAll(itemList);
    for (int32_t i = 0; i <= list->get_Count(); ++i)
        FillBlock(i, list, false);
    ShowButtons();
}

void CampaignMopUpPanelController::OnClickShowAward(GameObject*)
{
    SetAwardData();
}

void CampaignMopUpPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    CampaignOwner* owner = Owner();
    // The selection goes back to the swept level before the view closes, so that whatever reads it
    // on closing already finds the right level.
    owner->CampaignParam->set_CurrItemID(owner->CurrSweepItemID);
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CAMPAIGN_MOP_UP_VIEW));
}

void CampaignMopUpPanelController::OnClickAgainSweepBtnHandler(GameObject*)
{
    Sweep(1);
}

void CampaignMopUpPanelController::OnClickBatchSweepBtnHander(GameObject*)
{
    // Uses the count last taken from the level, which the domain handler renews after each sweep.
    Sweep(RemainSweepCount);
}

// Starts another sweep of the current level; without a level there is the click sound and nothing
// more. The request's answer arrives in MopUpCallback.
void CampaignMopUpPanelController::Sweep(int32_t count)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    if (CurCampaginInfo == nullptr)
        return;
    Count = count;
    // The repeat's checks on the mopped-up level: the challenge panel's, but
    // the result screen's refusals of energy and VIP level.
    auto* challenge = Kelto::New<LevelChallenge>(Kelto::NotNull(CurCampaginInfo->GetModel()));
    challenge->SweepAgain(count, basal::ZuvRequest::ResponseCallback::Bind<&CampaignMopUpPanelController::MopUpCallback>(this));
}

// A failed or missing answer leaves the buttons up, so the player can try again. On success they
// are hidden until the next list is complete. The awards are not read from the answer: they reach
// the panel through ChangedCampaignDomainHandler.
void CampaignMopUpPanelController::MopUpCallback(basal::ZuvResponse* result)
{
    if (result == nullptr || !result->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::COMMON_SWEEP());
    ResetBtn();
    Notify(CampaignEvents::get_INS()->onMopUpRefresh, this);
}

// --- one block

void CampaignMopUpAwardController::Start()
{
    // Subscribed from Start to OnDestroy rather than while enabled, because blocks are hidden and
    // reused, and a hidden block must hear the stop event too.
    CampaignEvents::get_INS()->onStopMopUpAwardAnimation->Add(
        CampaignEvents::Plain::Handler::Bind<&CampaignMopUpAwardController::StopMopUpAwardAnimationHandler>(this));
}

void CampaignMopUpAwardController::OnDestroy()
{
    CampaignEvents::get_INS()->onStopMopUpAwardAnimation->Remove(
        CampaignEvents::Plain::Handler::Bind<&CampaignMopUpAwardController::StopMopUpAwardAnimationHandler>(this));
    // The icon fiber uses this object's fields, so it must not outlive the block.
    StopCoroutine();
}

// Every block receives this, and one that is not animating has ID 0 and does nothing.
void CampaignMopUpAwardController::StopMopUpAwardAnimationHandler(CampaignEvents::Plain::Info*)
{
    StopCoroutine();
}

// Ends the icon fiber without raising onShowMopUpAwardCompeted. Whoever stops a block must
// therefore finish the display itself, as the panel's SetAwardData() does.
void CampaignMopUpAwardController::StopCoroutine()
{
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = 0;
}

// Chooses between two headers and does not switch the block itself on or off: true shows the
// normal one, false the one for extra awards.
void CampaignMopUpAwardController::SetActive(bool b)
{
    SetShown(normalAwardInfo, b);
    SetShown(extendAwardInfo, !b);
}

// Also selects the normal header, since a reused block may have shown the extra awards before.
void CampaignMopUpAwardController::SetCountLable(int32_t count)
{
    SetActive(true);
    Write(countLabel, Kelto::Str(std::to_string(count)), ZuvColor::WHITE);
}

// Lays out the block at the given icon scale and returns the awards that got an icon, index for
// index with awardObjList. It also sets the height from which FillBlock places the next block. A
// null list gives an empty result without any layout.
CampaignMopUpAwardController::Awards* CampaignMopUpAwardController::SetAwardList(basal::domain::AwardList* list, float scale)
{
    auto* items = Kelto::New<Awards>();
    if (list == nullptr)
        return items;
    // Takes the amount of the first award of a type. Without such an award it gives null, and the
    // label is not written.
    auto firstAmount = [list](ZuvItemType type) -> System::String* {
        Awards* of = list->GetAwardByZuvItemType(type);
        return of->get_Count() > 0 ? Kelto::Str(std::to_string(of->get_Item(0)->get_Num())) : nullptr;
    };
    if (System::String* exp = expLabel != nullptr ? firstAmount(ZuvItemType::EXP) : nullptr)
        Write(expLabel, exp, ZuvColor::WHITE);
    if (System::String* coins = coinLabel != nullptr ? firstAmount(ZuvItemType::RESOURCES) : nullptr)
        Write(coinLabel, coins, ZuvColor::WHITE);
    Awards* all = list->GetAwardList();
    for (int32_t i = 0; all != nullptr && i < all->get_Count(); ++i)
    {
        basal::domain::Award* entry = all->get_Item(i);
        // Experience and resources have labels of their own above, so they get no icon.
        if (entry != nullptr && !entry->IsExp() && !entry->IsResource())
            items->Add(entry);
    }
    const int32_t count = items->get_Count();
    Write(unAwardLabel, Kelto::Str(count == 0 ? L::kCampaignMopUpNoItems : ""), ZuvColor::YELLOW);
    awardObjList = ZuvLudraUtil::GetShowGameObjectList(award, count, awardObjList, awardCon, false);
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* icon = awardObjList->get_Item(i);
        if (auto* shown = icon->GetComponent<package::PackageIconController>())
        {
            shown->SetIcon(items->get_Item(i), 1.0f);
            shown->SetNum(Kelto::Str(std::to_string(items->get_Item(i)->get_Num())), ZuvColor::WHITE);
        }
        LudraEngine::Transform* place = icon->get_transform();
        // Fills rows from left to right and downwards: icon 5 goes to x = 118 * (5 % 4) = 118 and
        // y = -118 * (5 / 4) = -118.
        place->set_localPosition(Vector3(static_cast<float>(kStep * (i % kPerRow)), static_cast<float>(-kStep * (i / kPerRow)), 0));
        place->set_localScale(Vector3(scale, scale, scale));
        SetOnClick(icon, Click::Bind<&CampaignMopUpAwardController::OnClickAwardHandler>(this));
    }
    // Rounds up to whole rows: 5 icons give (5 + 3) / 4 = 2 rows, so the line lies at -118 * 2 +
    // 50 = -186 and the height is 118 * 2 + 95 = 331. No icons at all are laid out like one row.
    const int32_t rows = (count + kPerRow - 1) / kPerRow;
    const float lineY = rows > 1 ? static_cast<float>(-kStep * rows + 50) : static_cast<float>(kOneRowLineY);
    height = rows > 1 ? kStep * rows + 95 : kOneRowHeight;
    if (line != nullptr)
    {
        const Vector3 at = line->get_transform()->get_localPosition();
        line->get_transform()->set_localPosition(Vector3(at.x, lineY, at.z));
    }
    return items;
}

// The layout is done at once, so the height is right when this returns; only the icons' appearance
// is spread over time. They are hidden after being placed, and DoEffect shows them in turn.
void CampaignMopUpAwardController::set_AwardList(basal::domain::AwardList* list)
{
    awardList = list;
    Awards* items = SetAwardList(list, 2.0f);
    for (int32_t i = 0; i < items->get_Count(); ++i)
        SetShown(awardObjList->get_Item(i), false);
    StopCoroutine();
    coroutineID = Zuv::RunFiber(ShowAward(items).Get());
}

// Yields one DoEffect fiber per icon, so an icon begins only after the one before has finished its
// pop and pause.
Kelto::Enumerator CampaignMopUpAwardController::ShowAward(Awards* list)
{
    Kelto::Ref<CampaignMopUpAwardController> self = this;
    const int32_t count = list->get_Count();
    for (int32_t i = 0; i < count; ++i)
        co_yield self->DoEffect(self->awardObjList->get_Item(i)).Get();
    // For a block without icons this is the only yield. Without it, such a block would report its
    // completion in the fiber's very first step, possibly before the caller has stored the fiber's
    // ID.
    co_yield nullptr;
    self->coroutineID = 0;
    Notify(CampaignEvents::get_INS()->onShowMopUpAwardCompeted, self.Get());
}

Kelto::Enumerator CampaignMopUpAwardController::DoEffect(GameObject* obj)
{
    Kelto::Ref<CampaignMopUpAwardController> self = this;
    Kelto::Ref<GameObject> icon = obj;
    // A fiber stopped midway leaves its tween in tw. It is killed here, as its late callback would
    // otherwise set finishShow for the new icon.
    if (self->tw != nullptr)
        TweenKit::Tweens::Kill(self->tw);
    self->tw = nullptr;
    // Must be cleared before the tween starts: a tween of no duration might finish at once, and
    // clearing the flag afterwards would lose that and leave the loop below waiting.
    self->finishShow = false;
    icon->SetActive(true);
    // Shrinks the icon from the double size given by set_AwardList to scale 1.
    self->tw = TweenKit::Tweens::Start(
        icon.Get(), Tunable(L::kCampaignMopUpPopSecondsKey),
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), 1.0f)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&CampaignMopUpAwardController::DoEffectFinishCallback>(self.Get())));
    while (!self->finishShow)
        co_yield nullptr;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(Tunable(L::kCampaignMopUpPopPauseKey));
}

// Forgets the finished tween, so the next DoEffect does not kill it, and releases the waiting
// loop.
void CampaignMopUpAwardController::DoEffectFinishCallback(TweenKit::TweenEvent*)
{
    tw = nullptr;
    finishShow = true;
}

void CampaignMopUpAwardController::OnClickAwardHandler(GameObject* obj)
{
    parts::ShowIconTip(obj);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignMopUpPanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignMopUpAwardController)
