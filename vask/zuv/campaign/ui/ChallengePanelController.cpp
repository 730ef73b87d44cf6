/*
 * Shows one campaign level with its stars, cost and preview awards, and starts its battle, its
 * sweeps and the purchase of more tries. set_Model keeps the level's row and wraps it in a
 * LevelChallenge, through which those actions go, so a model has to be set before their buttons
 * are used. Stars and remaining tries are read from the CampaignOwner at each redraw. A new model,
 * enabling and a domain change raise isChanged for a full redraw in the next Update, while the
 * answers to purchases and sweeps rewrite just the parts they touch. The level's icon follows the
 * same store, flag and draw pattern.
 */
#include "vask/zuv/campaign/ui/ChallengePanelController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/LevelChallenge.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/ToolTips.h"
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
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;

System::String* BatchSweepText(int32_t times)
{
    // The composite format takes objects, so the number is boxed; the last argument of the call
    // below must match the array's length.
    System::Object* args[1] = {Kelto::Box(times)};
    return Kelto::FormatComposite(Kelto::Str(L::kCampaignBatchSweepFormat), args, 1);
}

// Switches the button's state and its collider together, so a disabled button has no enabled
// collider left to be hit. Either part may be missing, and a null button is ignored.
void EnableButton(GameObject* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (auto* ub = button->GetComponent<vask::widgets::UIButton>())
        ub->SetState(enabled ? vask::widgets::UIButtonColor::State::Normal : vask::widgets::UIButtonColor::State::Disabled,
                     true);
    if (auto* collider = button->GetComponent<LudraEngine::BoxCollider>())
        collider->set_enabled(enabled);
}
}  // namespace

CampaignOwner* ChallengePanelController::Owner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

void ChallengePanelController::Start()
{
    // This text does not depend on the level, so it is written once here and Update leaves it
    // alone.
    Write(sweepDescLabel, Kelto::Str(L::kCampaignSweepDesc), ZuvColor::GREEN);
    SetOnClick(closeBtn, Click::Bind<&ChallengePanelController::ClickCloseBtnHandler>(this));
    SetOnClick(changeBtn, Click::Bind<&ChallengePanelController::ClickChangeBtnHandler>(this));
    SetOnClick(batchSweepBtn, Click::Bind<&ChallengePanelController::ClickBatchSweepBtnHandler>(this));
    SetOnClick(singleSweepBtn, Click::Bind<&ChallengePanelController::ClickSingleSweepBtnHandler>(this));
    SetOnClick(detailsBtn, Click::Bind<&ChallengePanelController::ClickDetailsBtnHandler>(this));
    SetOnClick(addBtn, Click::Bind<&ChallengePanelController::OnClickAddBtnHandler>(this));
}

// Adds or removes the three subscriptions; OnEnable and OnDisable must call it in pairs. The
// handlers are bound afresh on both calls, so removal relies on the same object and method
// counting as an equal handler, and both branches have to name the same three events.
void ChallengePanelController::Listen(bool on)
{
    CampaignEvents* events = CampaignEvents::get_INS();
    auto* changed = CampaignEvents::Plain::Handler::Bind<&ChallengePanelController::ChangedCampaignDomainHandler>(this);
    auto* refresh = CampaignEvents::Plain::Handler::Bind<&ChallengePanelController::OnMopUpRefreshHandler>(this);
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&ChallengePanelController::GuideOperateHandler>(this);
    if (on)
    {
        events->onChangedCampaignDomain->Add(changed);
        MainEvents::get_INS()->onGuideOperate->Add(guide);
        events->onMopUpRefresh->Add(refresh);
    }
    else
    {
        events->onChangedCampaignDomain->Remove(changed);
        MainEvents::get_INS()->onGuideOperate->Remove(guide);
        events->onMopUpRefresh->Remove(refresh);
    }
}

void ChallengePanelController::ResetAwardScroll()
{
    if (auto* view = PartOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
}

void ChallengePanelController::OnEnable()
{
    ResetAwardScroll();
    // No domain event reaches the panel while it is disabled, so enabling forces a full redraw to
    // pick up what changed meanwhile.
    isChanged = true;
    Listen(true);
}

void ChallengePanelController::OnDisable()
{
    // Keeps the sweep part of the last level from showing when the panel opens again; Update shows
    // it once it finds a boss level.
    SetShown(sweep, false);
    Listen(false);
}

void ChallengePanelController::ChangedCampaignDomainHandler(CampaignEvents::Plain::Info*)
{
    isChanged = true;
}

void ChallengePanelController::OnMopUpRefreshHandler(CampaignEvents::Plain::Info*)
{
    RefreshMopUpCount();
}

void ChallengePanelController::GuideOperateHandler(MainEvents::E<GuideOperateArgs*>::Info* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    // The guide's operation takes the same path as a press of the single sweep button: one sweep,
    // with the same sound and callback.
    if (args != nullptr && args->get_Type() == basal::ZuvOperationType::MOD_UP_CAMPAIGN)
        Sweep(1);
}

CampaignLevelsModel* ChallengePanelController::get_Model()
{
    return Kelto::Cast<ZuvCampaignLevelsModel>(model.Get());
}

void ChallengePanelController::set_Model(System::Object* value)
{
    model = value;
    auto* row = Kelto::Cast<ZuvCampaignLevelsModel>(value);
    // The challenge is bound to one row, so it is replaced together with the model. A null model
    // clears it too, and Update then finds no level and leaves the labels as they are.
    challenge = row != nullptr ? Kelto::New<LevelChallenge>(row) : nullptr;
    isChanged = true;
}

CampaignLevelInfo* ChallengePanelController::GetCurCampaignLevelInfo()
{
    auto* row = Kelto::Cast<ZuvCampaignLevelsModel>(model.Get());
    if (row == nullptr)
        return nullptr;
    // Level type, chapter and item ID together find the level's state. It is asked for at each
    // call, so callers see the owner's present entry; null means no model is set or the owner has
    // no such level.
    return Owner()->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), row->get_ItemID());
}

void ChallengePanelController::SetSweepButtons(bool enabled)
{
    EnableButton(batchSweepBtn, enabled);
    EnableButton(singleSweepBtn, enabled);
}

void ChallengePanelController::WriteRemainTimes(CampaignLevelInfo* level, int32_t left, int32_t total)
{
    if (remainTimesLabel == nullptr)
        return;
    if (level->GetCampaignType() != CampaignType::ELITE)
    {
        // Blanked and not skipped, because the label may still hold the count of an elite level
        // shown before.
        ZuvLudraUtil::SetLabelText(remainTimesLabel, Kelto::Str(""), Effect::Shadow);
        return;
    }
    // Left and total are joined around the separator: with 2 of 3 tries left the text is the
    // prefix, 2, the separator and 3.
    System::String* text = System::String::Concat(
        System::String::Concat(Kelto::Str(L::kCampaignRemainPrefix), Kelto::Str(std::to_string(left))),
        System::String::Concat(Kelto::Str(L::kBoxCountSeparator), Kelto::Str(std::to_string(total))));
    Write(remainTimesLabel, text, ZuvColor::YELLOW);
}

void ChallengePanelController::WriteSweepCards()
{
    Write(sweepCostLabel,
          System::String::Concat(Kelto::Str(L::kCampaignSweepCardPrefix), Kelto::Str(std::to_string(LevelChallenge::GetSweepCardNum()))),
          ZuvColor::WHITE);
}

void ChallengePanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // Both buttons are enabled first, so that a level with three stars gets them back after one
    // with two stars had them disabled.
    SetSweepButtons(true);
    CampaignLevelInfo* level = GetCurCampaignLevelInfo();
    if (level == nullptr)
        return;
    SetShown(sweep, level->IsBoss());
    // Mopping up needs three stars.
    if (level->GetStarNum() <= 2)
        SetSweepButtons(false);
    if (auto* icon = PartOf<CampaignIconController>(campaignIcon))
        icon->SetIcon(DomainUtil::GetModel<ZuvCampaignLevelsModel>(level->ItemID), 1.0f);
    if (auto* stars = PartOf<StarBarController>(starBar))
    {
        stars->ResetStar();
        stars->set_CampaignLevelInfo(level);
    }
    Write(costLabel,
          System::String::Concat(Kelto::Str(L::kCampaignCostPrefix), Kelto::Str(std::to_string(level->GetChallangeCostNum()))),
          ZuvColor::YELLOW);
    WriteSweepCards();
    SetShown(remainTime, level->GetCampaignType() == CampaignType::ELITE);
    WriteRemainTimes(level, level->RemainTimers, level->GetTotalTimes());
    // Below one remaining try the add button appears and the batch label takes its "none" text.
    // With 0 left both happen; with 1 left the button is hidden and the batch text is formatted
    // with 1.
    SetShown(addBtn, level->RemainTimers < 1);
    Write(batchSweepLabel,
          level->RemainTimers < 1 ? static_cast<System::String*>(Kelto::Str(L::kCampaignBatchSweepNone))
                                  : BatchSweepText(level->RemainTimers),
          ZuvColor::WHITE);
    Write(titleNameLabel, level->GetLevelName(), ZuvColor::BROWN);
    ShowAwards(level);
}

void ChallengePanelController::ShowAwards(CampaignLevelInfo* level)
{
    if (!LudraEngine::Object::op_Implicit(awardGrid) || !LudraEngine::Object::op_Implicit(awardIcon))
        return;
    LevelChallenge::Awards* awards = LevelChallenge::CheckCampare(level->GetPreviewAwardList());
    // Count and items both come from the list CheckCampare returns, not from the preview list
    // passed in, so the indices below agree with the icons made for them.
    const int32_t count = awards->get_Count();
    auto* grid = awardGrid->GetComponent<vask::widgets::UIGrid>();
    // Has to be set before Reposition below, which lays the icons out by it.
    if (grid != nullptr)
        grid->maxPerLine = count;  // one row
    // The icons of the last level are handed back in for reuse, and the returned list may be
    // longer than count, so the loop below is bounded by count.
    itemList = ZuvLudraUtil::GetShowGameObjectList(awardIcon, count, itemList, awardGrid, false);
    if (grid != nullptr)
        grid->Reposition();
    for (int32_t i = 0; i < count; ++i)
        if (auto* icon = itemList->get_Item(i)->GetComponent<package::PackageIconController>())
        {
            icon->SetIcon(parts::IconItemID(awards->get_Item(i)), 1.0f);
            SetOnClick(icon->get_gameObject(), Click::Bind<&ChallengePanelController::OnClickItemHandler>(this));
        }
    // Done after the icons are laid out, so a new level's awards start at the beginning however
    // far the last ones were scrolled.
    ResetAwardScroll();
}

void ChallengePanelController::OnClickItemHandler(GameObject* obj)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    parts::ShowIconTip(obj);
}

void ChallengePanelController::ClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CHALLENGE_VIEW));
    Owner()->IsSelectShowSign = false;
}

void ChallengePanelController::ClickDetailsBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    CampaignEvents::get_INS()->onOpenCampaignDetailsPanel->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void ChallengePanelController::ClickChangeBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(challenge.Get())->Challenge();
}

void ChallengePanelController::OnClickAddBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(challenge.Get())
        ->BuyTimes(basal::ZuvRequest::ResponseCallback::Bind<&ChallengePanelController::BuyChallangeTimesCallback>(this));
}

void ChallengePanelController::BuyChallangeTimesCallback(basal::ZuvResponse* result)
{
    // A missing or failed answer changes nothing: the count, the labels and the add button stay as
    // they were.
    if (result == nullptr || !result->get_Succeed())
        return;
    CampaignLevelInfo* level = GetCurCampaignLevelInfo();
    if (level == nullptr)
        return;
    // A purchase refills today's challenges.
    level->RemainTimers = level->GetTotalTimes();
    // The labels are rewritten directly, without a full redraw. With a total of 3, the remaining
    // label of an elite level shows 3 of 3 and the batch text is formatted with 3.
    WriteRemainTimes(level, level->RemainTimers, level->GetTotalTimes());
    Write(batchSweepLabel, BatchSweepText(level->GetTotalTimes()), ZuvColor::WHITE);
    SetShown(addBtn, false);
}

void ChallengePanelController::ClickSingleSweepBtnHandler(GameObject*)
{
    Sweep(1);
}

void ChallengePanelController::ClickBatchSweepBtnHandler(GameObject*)
{
    // A batch uses up what is left: with 4 tries remaining it asks for 4 sweeps. The level's state
    // must exist here, unlike in Update, which returns without one.
    Sweep(Kelto::NotNull(GetCurCampaignLevelInfo())->RemainTimers);
}

// Shared by the single button, the batch button and the guide. It plays the click sound itself, so
// the sweep handlers must not play it again.
void ChallengePanelController::Sweep(int32_t count)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(challenge.Get())
        ->Sweep(count, basal::ZuvRequest::ResponseCallback::Bind<&ChallengePanelController::MopUpCallback>(this));
}

void ChallengePanelController::MopUpCallback(basal::ZuvResponse* result)
{
    if (result == nullptr || !result->get_Succeed())
        return;
    // The counts are brought up to date before the mop-up view opens. That view receives the swept
    // level's ID, boxed, as its argument.
    RefreshMopUpCount();
    PlaySound(main::ZuvAudioName::COMMON_SWEEP());
    Kelto::NotNull(Zuv::get_ViewManager())
        ->OpenView(Kelto::Str(basal::ViewKeys::CAMPAIGN_MOP_UP_VIEW), Kelto::Box(Owner()->CurrSweepItemID));
}

void ChallengePanelController::RefreshMopUpCount()
{
    // Goes by the level last swept, as the owner records it, and not by the panel's own model.
    const int32_t itemID = Owner()->CurrSweepItemID;
    // The row is needed for the type and chapter of the lookup, so an ID without a model skips the
    // level's part; the sweep cards are written in either case.
    if (DomainUtil::HasModel(itemID))
    {
        auto* row = DomainUtil::GetModel<ZuvCampaignLevelsModel>(itemID);
        if (CampaignLevelInfo* level = Owner()->GetCampaignLevelInfo(row->GetCampaignType(), row->get_Chapter(), itemID))
        {
            WriteRemainTimes(level, level->RemainTimers, level->GetTotalTimes());
            SetShown(addBtn, level->RemainTimers < 1);
        }
    }
    WriteSweepCards();
}

// --- the level's icon

void CampaignIconController::Start()
{
    sprite = PartOf<vask::widgets::UISprite>(icon);
}

void CampaignIconController::SetIcon(CampaignLevelsModel* value, float size)
{
    model = value;
    scale = size;
    // A row of another kind, or null, gives ItemID 0, and Update then draws nothing and keeps the
    // earlier picture and names.
    auto* row = dynamic_cast<ZuvCampaignLevelsModel*>(value);
    ItemID = row != nullptr ? row->get_ItemID() : 0;
    isChanged = true;
}

void CampaignIconController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    auto* row = dynamic_cast<ZuvCampaignLevelsModel*>(model.Get());
    if (row == nullptr)
        return;
    if (sprite == nullptr)
        sprite = PartOf<vask::widgets::UISprite>(icon);
    // The sprite handed back replaces the cached one and may be null, hence the second check
    // below. Scale and size are applied after this step so that they land on the sprite actually
    // in use.
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && sprite != nullptr)
        sprite = icons->GetUIIcon(sprite, row);
    if (sprite != nullptr)
    {
        sprite->get_transform()->set_localScale(LudraEngine::Vector3(scale, scale, scale));
        // Boss levels get a square of kBossSize, others kWidth by kHeight. Both sides are set on
        // each redraw, since the same sprite may have shown the other kind before.
        sprite->set_width(row->IsBoss() ? kBossSize : kWidth);
        sprite->set_height(row->IsBoss() ? kBossSize : kHeight);
    }
    // The names do not depend on the sprite and are written even when none was found.
    Write(chipLabel, row->get_ChapterName(), ZuvColor::WHITE);
    Write(nameLabel, row->get_Name(), ZuvColor::WHITE);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::ChallengePanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignIconController)
