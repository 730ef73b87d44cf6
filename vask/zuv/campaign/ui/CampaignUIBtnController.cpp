/*
 * Runs the buttons around the campaign map: the switch between normal and elite, the turning of
 * chapters, and the ways to the ranking, the boxes and back. The current place lives in the
 * owner's CampaignParam, with a local copy of the chapter in page. A click changes one of these,
 * raises a campaign event for the map, and sets isChanged so that the next Update redraws from the
 * owner. Switching and paging also lock the page buttons until onResetPageBtnState arrives. Drags
 * and guide steps go through the same click handlers, so they meet the same checks.
 */
#include "vask/zuv/campaign/ui/CampaignUIBtnController.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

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
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;
using contentTip::ContentTipType;

// Parts of a closing view may already be gone.
bool Live(LudraEngine::Object* part)
{
    return LudraEngine::Object::op_Implicit(part);
}

// An absent or destroyed collider is skipped, as in the two helpers below, so callers need not
// test for buttons a prefab leaves out.
void Enable(LudraEngine::BoxCollider* collider, bool on)
{
    if (Live(collider))
        collider->set_enabled(on);
}

void SetValue(vask::widgets::UIToggle* toggle, bool on)
{
    if (Live(toggle))
        toggle->set_value(on);
}

void SetNormal(vask::widgets::UIButton* button)
{
    if (Live(button))
        button->set_state(vask::widgets::UIButtonColor::State::Normal);
}
}  // namespace

// Callers use the result without a check, so the campaign owner has to be registered before this
// controller runs.
CampaignOwner* CampaignUIBtnController::get_Owner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

int32_t CampaignUIBtnController::GetCurChapter()
{
    return get_Owner()->CampaignParam->CurrChapter;
}

CampaignType CampaignUIBtnController::get_CurrType()
{
    return get_Owner()->CampaignParam->CurrCampaignType;
}

// This may be null when the current chapter is not held; Update tests for it.
CampaignChapter* CampaignUIBtnController::GetCurCampaignChapter()
{
    return get_Owner()->GetCurrCampaignChapter();
}

void CampaignUIBtnController::Start()
{
    // The taller screen spreads the groups to its edges.
    if (Zuv::ScreenRatioType == basal::ZuvScreenRatioType::R1610)
    {
        if (upBtnContainer != nullptr)
            upBtnContainer->get_transform()->set_localPosition(LudraEngine::Vector3(0, 352, 0));
        if (downBtnContainer != nullptr)
            downBtnContainer->get_transform()->set_localPosition(LudraEngine::Vector3(0, -320, 0));
    }
    // The parts are looked up once and kept. A missing button leaves its field null, which the
    // helpers above accept.
    eliteBtnUT = PartOf<vask::widgets::UIToggle>(eliteBtn);
    normalBtnUT = PartOf<vask::widgets::UIToggle>(normalBtn);
    eliteBtnBC = PartOf<LudraEngine::BoxCollider>(eliteBtn);
    normalBtnBC = PartOf<LudraEngine::BoxCollider>(normalBtn);
    prevPageBtnBC = PartOf<LudraEngine::BoxCollider>(prevPageBtn);
    nextPageBtnBC = PartOf<LudraEngine::BoxCollider>(nextPageBtn);
    prevPageBtnUB = PartOf<vask::widgets::UIButton>(prevPageBtn);
    nextPageBtnUB = PartOf<vask::widgets::UIButton>(nextPageBtn);
    AddHandler();
    // A first value for clicks that come before a redraw; Update reads it again from the owner.
    page = GetCurChapter();
    // This is added here and not in ListenWhileEnabled, so a new chapter is noticed even while the
    // object is disabled. OnDestroy takes it off.
    CampaignEvents::get_INS()->onOpenNewChapter->Add(
        CampaignEvents::E<OpenNewChapterArgs*>::Handler::Bind<&CampaignUIBtnController::OpenNewChapterHandler>(this));
}

void CampaignUIBtnController::AddHandler()
{
    SetOnClick(backBtn, Click::Bind<&CampaignUIBtnController::ClickBackBtnHandler>(this));
    SetOnClick(rankingBtn, Click::Bind<&CampaignUIBtnController::ClickRankingBtnHandler>(this));
    SetOnClick(nextPageBtn, Click::Bind<&CampaignUIBtnController::ClickNextPageBtnHandler>(this));
    SetOnClick(prevPageBtn, Click::Bind<&CampaignUIBtnController::ClickPrevPageBtnHandler>(this));
    SetOnClick(normalBtn, Click::Bind<&CampaignUIBtnController::ClickNormalBtnHandler>(this));
    SetOnClick(eliteBtn, Click::Bind<&CampaignUIBtnController::ClickEliteBtnHandler>(this));
    SetOnClick(boxBtn, Click::Bind<&CampaignUIBtnController::ClickBoxBtnHandler>(this));
    CampaignEvents::get_INS()->onResetPageBtnState->Add(
        CampaignEvents::Plain::Handler::Bind<&CampaignUIBtnController::OnResetPageBtnState>(this));
}

// Adds or removes the three listeners that should work only while the object is enabled. The
// handlers are bound anew on each call, so Remove relies on two handlers for the same object and
// method counting as equal. Both branches must name the same three, or a listener outlives the
// disabling.
void CampaignUIBtnController::ListenWhileEnabled(bool on)
{
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&CampaignUIBtnController::GuideOperateHandler>(this);
    auto* tips = contentTip::ContentTipEvents::E::Handler::Bind<&CampaignUIBtnController::OnContentTipHandler>(this);
    auto* drags =
        CampaignEvents::E<CampaginPageEventArgs*>::Handler::Bind<&CampaignUIBtnController::OnMovePageHandler>(this);
    auto* tipEvent = contentTip::ContentTipEvents::get_INS()->onContentTip.Get();
    if (on)
    {
        MainEvents::get_INS()->onGuideOperate->Add(guide);
        tipEvent->Add(tips);
        CampaignEvents::get_INS()->onMovePage->Add(drags);
    }
    else
    {
        MainEvents::get_INS()->onGuideOperate->Remove(guide);
        tipEvent->Remove(tips);
        CampaignEvents::get_INS()->onMovePage->Remove(drags);
    }
}

void CampaignUIBtnController::OnEnable()
{
    // Marks the view for a redraw, since the campaign type or chapter may have changed while it
    // was disabled and deaf to drags and tips.
    isChanged = true;
    ListenWhileEnabled(true);
}

// The animator is stopped as well as hidden. OpenNewChapterHandler turns both on again.
void CampaignUIBtnController::EndNewChapterHint()
{
    if (Live(nextPageEffAnimator))
        nextPageEffAnimator->set_enabled(false);
    SetShown(nextPageEff, false);
}

void CampaignUIBtnController::OnDisable()
{
    EndNewChapterHint();
    ListenWhileEnabled(false);
}

// Takes off the two listeners that Start added. The other three have their own pair in OnEnable
// and OnDisable.
void CampaignUIBtnController::OnDestroy()
{
    CampaignEvents* events = CampaignEvents::get_INS();
    events->onOpenNewChapter->Remove(
        CampaignEvents::E<OpenNewChapterArgs*>::Handler::Bind<&CampaignUIBtnController::OpenNewChapterHandler>(this));
    events->onResetPageBtnState->Remove(
        CampaignEvents::Plain::Handler::Bind<&CampaignUIBtnController::OnResetPageBtnState>(this));
}

// With chapters 1 to 3, page 1 shows the next button alone, page 2 shows both, and page 3 the
// previous one alone. A single chapter shows neither.
void CampaignUIBtnController::ShowPageButtons()
{
    CampaignOwner* owner = get_Owner();
    SetShown(prevPageBtn, owner->GetFirstChapter() < page);
    SetShown(nextPageBtn, page < owner->GetFinalChapter());
}

// Sets the two toggles and their colliders as opposites, without waiting for Update. A switch that
// went through uses it for the new type, a refused one to put the old type back.
void CampaignUIBtnController::SetToggles(bool elite)
{
    SetValue(eliteBtnUT, elite);
    SetValue(normalBtnUT, !elite);
    // The chosen type's button cannot be pressed again.
    Enable(eliteBtnBC, !elite);
    Enable(normalBtnBC, elite);
}

void CampaignUIBtnController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the work, so if the chapter turns out to be missing below, the redraw is not
    // tried again until something sets the flag anew.
    isChanged = false;
    CampaignOwner* owner = get_Owner();
    SetValue(eliteBtnUT, owner->IsElite());
    SetValue(normalBtnUT, owner->IsNormal());
    Enable(eliteBtnBC, owner->IsNormal());
    Enable(normalBtnBC, owner->IsElite());
    // The owner's chapter wins over the local copy: a page turned in SendPage stays only if
    // CurrChapter has followed it by now.
    page = GetCurChapter();
    ShowPageButtons();
    CampaignChapter* chapter = GetCurCampaignChapter();
    if (chapter == nullptr)
        return;
    CampaignChapter::Levels* levels = chapter->GetCampaignLevelInfoList();
    // A chapter without levels has no row to take a name from; the null title is then written as
    // an empty text, which clears the previous chapter's name.
    System::String* title = levels->get_Count() > 0 ? levels->get_Item(0)->GetModel()->get_ChapterName() : nullptr;
    Write(titleName, title, ZuvColor::YELLOW);
    if (get_CurrType() == CampaignType::NORMAL)
    {
        // The elite campaign keeps the normal chapter's stars and dot.
        if (starNumLabel != nullptr)
            ZuvLudraUtil::SetLabelText(starNumLabel,
                                       Kelto::Str(std::to_string(chapter->GetCurStarNum()) + L::kBoxCountSeparator +
                                                  std::to_string(chapter->GetTotalStarNum())),
                                       ZuvColor::WHITE, Effect::Shadow);
        ShowRedPoint(chapter->HasBoxAwardGained());
    }
    // The box button is offered for the normal campaign alone, matching the stars and the dot
    // above.
    SetShown(boxBtn, get_CurrType() == CampaignType::NORMAL);
}

void CampaignUIBtnController::ShowRedPoint(bool show)
{
    SetShown(redPoint, show);
    SetShown(effect, show);
}

void CampaignUIBtnController::OpenConfirmBoxCallback(System::String* text)
{
    MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(text, 1.5f));
}

void CampaignUIBtnController::ClickBackBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CAMPAIGN_VIEW));
}

// The boxed type is what the opened ranking view uses to choose the star rank it asks for, so it
// must be the type on show at the time of the click.
void CampaignUIBtnController::ClickRankingBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_OPENUI());
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::CAMPAIGN_RANKING_VIEW), Kelto::Box(get_CurrType()));
}

void CampaignUIBtnController::ClickBoxBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_OPENUI());
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::CAMPAIGN_BOX_VIEW), nullptr);
}

// Moves the place to the newest chapter of the current type and to that chapter's last level. The
// chapter number is taken from the list's count, which relies on chapters running from 1 without
// gaps: three held chapters lead to chapter 3. Callers set CurrCampaignType first, and on false
// they must put it back, because nothing else has been changed by then.
bool CampaignUIBtnController::SetCurCampaignDate()
{
    CampaignOwner* owner = get_Owner();
    CampaignParam* place = owner->CampaignParam;
    const CampaignType type = place->CurrCampaignType;
    const int32_t newest = owner->GetCampaignChapterList(type)->get_Count();
    CampaignChapter* chapter = owner->GetCampaignChapter(type, newest);
    if (chapter == nullptr)
        return false;
    place->CurrChapter = newest;
    CampaignChapter::Levels* levels = chapter->GetCampaignLevelInfoList();
    // For a chapter without levels the previous item id stays.
    if (levels->get_Count() > 0)
        place->set_CurrItemID(levels->get_Item(levels->get_Count() - 1)->ItemID);
    // Raised after the chapter and level are set, so a listener that reads the place finds the new
    // one.
    CampaignEvents::get_INS()->onChangedCampaignType->Trigger(this, Kelto::New<vask::core::EventArgs>());
    isChanged = true;
    return true;
}

// Both page buttons stop taking clicks and the map is told to lock. OnResetPageBtnState gives the
// buttons back.
void CampaignUIBtnController::LockMap()
{
    Enable(prevPageBtnBC, false);
    Enable(nextPageBtnBC, false);
    CampaignEvents::get_INS()->onLockMapClick->Trigger(this, LockMapClickArgs::Create(true));
}

void CampaignUIBtnController::ClickNormalBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    CampaignOwner* owner = get_Owner();
    owner->IsSelectShowSign = false;
    // The old type is remembered because SetCurCampaignDate reads the new one from the same field,
    // so the field has to be written before it is known whether the switch works.
    const CampaignType was = owner->CampaignParam->CurrCampaignType;
    owner->CampaignParam->CurrCampaignType = CampaignType::NORMAL;
    if (!SetCurCampaignDate())
    {
        // No chapter of it held: the switch is refused, nothing locks.
        owner->CampaignParam->CurrCampaignType = was;
        SetToggles(was == CampaignType::ELITE);
        return OpenConfirmBoxCallback(Kelto::Str(L::kCampaignTypeClosedTip));
    }
    SetToggles(false);
    LockMap();
}

// Two gates stand before the switch. The first compares the player's level with the limit of the
// first level in elite chapter 1: with a limit of 30, level 29 is turned away with a tip and level
// 30 passes. If that chapter or its levels are missing, the limit counts as 0 and the decision
// falls to the second gate, SetCurCampaignDate, which refuses when no chapter is held.
void CampaignUIBtnController::ClickEliteBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    CampaignOwner* owner = get_Owner();
    owner->IsSelectShowSign = false;
    CampaignChapter* first = owner->GetCampaignChapter(CampaignType::ELITE, 1);
    CampaignChapter::Levels* levels = first != nullptr ? first->GetCampaignLevelInfoList() : nullptr;
    const int32_t required = levels != nullptr && levels->get_Count() > 0 ? levels->get_Item(0)->GetLimitLevel() : 0;
    if (DomainHost::GetPlayerLevel() < required)
    {
        // The type has not been touched yet at this point, so putting the toggles back is enough
        // and there is nothing to restore in the owner.
        SetValue(eliteBtnUT, false);
        SetValue(normalBtnUT, true);
        return OpenConfirmBoxCallback(Format(L::kCampaignEliteLevelTip, required));
    }
    const CampaignType was = owner->CampaignParam->CurrCampaignType;
    owner->CampaignParam->CurrCampaignType = CampaignType::ELITE;
    if (!SetCurCampaignDate())
    {
        owner->CampaignParam->CurrCampaignType = was;
        SetToggles(was == CampaignType::ELITE);
        return OpenConfirmBoxCallback(Kelto::Str(L::kCampaignTypeClosedTip));
    }
    SetToggles(true);
    LockMap();
}

void CampaignUIBtnController::ClickPrevPageBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TURNPAGE());
    // Drags and taps both end here, so the first page is guarded by number and not just by the
    // hidden button: page 2 goes to 1, page 1 stays.
    if (page < 2)
        return;
    Enable(prevPageBtnBC, false);
    --page;
    SendPage(PageType::PREV);
}

// The checks run from the player's side outwards: first whether the current chapter is fully
// passed, then whether the player's level opens the next, and last whether that chapter is held.
// The first two explain themselves with a tip, the third returns silently. With three chapters
// held, page 2 goes to 3 and page 3 stays.
void CampaignUIBtnController::ClickNextPageBtnHandler(GameObject*)
{
    EndNewChapterHint();
    PlaySound(main::ZuvAudioName::COMMON_TURNPAGE());
    CampaignOwner* owner = get_Owner();
    if (!owner->IsAllPassByCurrChapter())
        return OpenConfirmBoxCallback(Kelto::Str(L::kCampaignNotAllPassedTip));
    if (!owner->IsMatchNextChapterOpenLevel())
        return OpenConfirmBoxCallback(Format(L::kCampaignNextChapterLevelTip, owner->GetNextChapterLimitLevel()));
    // The server has not sent the next chapter yet.
    if (page >= owner->GetCampaignChapterList(get_CurrType())->get_Count())
        return;
    Enable(nextPageBtnBC, false);
    ++page;
    SendPage(PageType::NEXT);
}

// The caller has already moved page, so the event and the arrows both use the new number. The lock
// comes last: a listener that enabled the page buttons during the event would have them disabled
// again here.
void CampaignUIBtnController::SendPage(PageType type)
{
    CampaignEvents::get_INS()->onChangedCampaignPage->Trigger(this, CampaginPageEventArgs::Create(page, type));
    ShowPageButtons();
    isChanged = true;
    LockMap();
}

void CampaignUIBtnController::OpenNewChapterHandler(CampaignEvents::E<OpenNewChapterArgs*>::Info*)
{
    SetShown(nextPageEff, true);
    if (Live(nextPageEffAnimator))
    {
        // EndNewChapterHint may have switched the animator off, so it is enabled before Play. Time
        // 0 starts the state from its beginning.
        nextPageEffAnimator->set_enabled(true);
        nextPageEffAnimator->Play(Kelto::Str(L::kCampaignNewChapterState), -1, 0.0f);
    }
}

// The counterpart of LockMap for the page buttons: clicks are accepted again and the pressed look
// is cleared. Whether an arrow is visible remains up to ShowPageButtons.
void CampaignUIBtnController::OnResetPageBtnState(CampaignEvents::Plain::Info*)
{
    Enable(prevPageBtnBC, true);
    Enable(nextPageBtnBC, true);
    SetNormal(prevPageBtnUB);
    SetNormal(nextPageBtnUB);
}

// A drag is treated as a tap on the matching arrow, with the same sound, checks and tips. Any type
// other than NEXT counts as a step back.
void CampaignUIBtnController::OnMovePageHandler(CampaignEvents::E<CampaginPageEventArgs*>::Info* info)
{
    CampaginPageEventArgs* args = Kelto::NotNull(Kelto::NotNull(info)->Args);
    if (args->Type == PageType::NEXT)
        ClickNextPageBtnHandler(nullptr);
    else
        ClickPrevPageBtnHandler(nullptr);
}

// Guide steps call the click handlers too, so a guided switch to elite can still be refused for
// the player's level. Operation types other than the two tested here are ignored.
void CampaignUIBtnController::GuideOperateHandler(MainEvents::E<GuideOperateArgs*>::Info* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    if (args->get_Type() == basal::ZuvOperationType::CHOOSE_CAMPAIGN_TYPE)
    {
        GuideOperateArgs::ParamList* param = args->get_Param();
        // A missing or empty parameter list gives a null name, which leads to the elite branch
        // below.
        System::String* name = param != nullptr && param->get_Count() > 0 ? param->get_Item(0) : nullptr;
        // Anything but the normal type's name picks the elite campaign.
        const bool normal = name != nullptr && name->ToUTF8() == util::Enums::GetName(CampaignType::NORMAL)->ToUTF8();
        if (normal)
            ClickNormalBtnHandler(nullptr);
        else
            ClickEliteBtnHandler(nullptr);
    }
    if (args->get_Type() == basal::ZuvOperationType::NEXT_MAP)
        ClickNextPageBtnHandler(nullptr);
}

// The event serves as a signal that the box tip may have changed; whether to show the dot is asked
// of IsShowTip afresh. Tips of other types leave the dot as it is.
void CampaignUIBtnController::OnContentTipHandler(TipInfo* info)
{
    contentTip::ContentTipEventArgs* args = Kelto::NotNull(info)->Args;
    if (args != nullptr && args->Type == ContentTipType::CAMPAIGN_BOX_NORMAL)
        ShowRedPoint(contentTip::ZuvContentTipTypes::IsShowTip(ContentTipType::CAMPAIGN_BOX_NORMAL));
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignUIBtnController)
