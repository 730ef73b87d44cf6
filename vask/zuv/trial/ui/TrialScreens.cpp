/*
 * Draws the trial screen with its two family panels and their items, and the award preview. Data
 * flows downwards: the openers give a screen its family or trial, the trial screen passes the
 * owner's list to the family's container, and the container gives each item one trial. Drawing
 * waits for a changed flag, which Update clears before it draws; only the cool-down is written
 * every frame. Clicks lead out again, to the formation, the tool tips or the view manager.
 */
#include "vask/zuv/trial/ui/TrialScreens.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/trial/TrialEventsHandler.h"
#include "vask/zuv/trial/ui/ZuvTrialUiLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::trial
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;

// A reference can be non-null although the engine has destroyed the object behind it, so the
// engine's own conversion to bool is asked as well.
bool Alive(GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go);
}

// Gives null for a missing object, a destroyed one and a missing component alike, so callers need
// a single test.
template <class T>
T* Part(GameObject* go)
{
    return Alive(go) ? go->GetComponent<T>() : nullptr;
}

void Write(GameObject* label, System::String* text, ZuvColor color)
{
    // An object without a label is passed over, so a prefab that lacks one still gets the rest of
    // its drawing.
    if (Part<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, Effect::Shadow);
}

void Write(GameObject* label, const std::string& text, ZuvColor color)
{
    Write(label, Kelto::Str(text), color);
}

// The colour goes into the text itself, which lets one label show a yellow caption next to a white
// number.
std::string Marked(const std::string& text, ZuvColor color)
{
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

TrialOwner* Trials()
{
    return Kelto::NotNull(DomainUtil::GD<TrialOwner>());
}

// Whether the trial's row pairs its grade with a team: a grade it lacks
// previews nothing (said once).
bool HasGradeTeam(vask::zuv::trial::TrialInfo* info)
{
    // A missing row or grade list counts as length 0 and ends in the warning. Unlike
    // GetMonsterTeamAlias, which throws for a grade that the row lacks, this only answers false,
    // so the preview can ask it first.
    TrialModel* row = info->GetTrialModel();
    System::String* grade = util::Enums::GetName(info->TrialLevelType);
    for (int32_t i = 0, n = row != nullptr && row->MonsterLevelList != nullptr ? row->MonsterLevelList->get_Count() : 0;
         i < n; ++i)
        if (System::String::Equals(row->MonsterLevelList->get_Item(i), grade))
            return true;
    LudraEngine::Debug::LogWarning(Kelto::Str("The trial " + std::to_string(info->ItemID) + " has no team of its grade " +
                                              (grade != nullptr ? grade->ToUTF8() : std::string("?")) +
                                              ": its preview is empty"));
    return false;
}

// Only the family: the screen draws when the family's reply arrives, never
// the trials the owner still holds from the family shown before.
void TrialOpened(GameObject* root, System::Object* family)
{
    // The event handler sends the family as a boxed int32_t, so it is unboxed as a number and then
    // cast to the enum.
    if (auto* screen = Part<TrialPanelController>(root))
        screen->TrialClassify = static_cast<TrialClassify>(*Kelto::Unbox<int32_t>(Kelto::NotNull(family)));
}

void AwardOpened(GameObject* root, System::Object* trial)
{
    if (auto* preview = Part<TrialAwardPanelController>(root))
        preview->set_TrialInfo(Kelto::Cast<vask::zuv::trial::TrialInfo>(trial));
}
}  // namespace

// Both screens call this from Awake, and whichever wakes first installs both openers; later calls
// find them set and change nothing. The delegates hold free functions and no controller, so they
// stay valid after a screen is gone.
void InstallTrialOpeners()
{
    if (TrialEventsHandler::trialOpened == nullptr)
        TrialEventsHandler::trialOpened = TrialEventsHandler::ScreenOpened::FromLambda(&TrialOpened);
    if (TrialEventsHandler::awardOpened == nullptr)
        TrialEventsHandler::awardOpened = TrialEventsHandler::ScreenOpened::FromLambda(&AwardOpened);
}

// --- DailyItemController ------------------------------------------------------

void DailyItemController::Start()
{
    titleUIS = Part<vask::widgets::UISprite>(title);
    levelBtnUIS = Part<vask::widgets::UISprite>(levelBtn);
    levelBtnBC = Part<LudraEngine::BoxCollider>(levelBtn);
}

void DailyItemController::OnEnable()
{
    SetOnClick(levelBtn, Click::Bind<&DailyItemController::OnClickLevelBtnHandler>(this));
    SetOnClick(checkBtn, Click::Bind<&DailyItemController::OnClickCheckBtnHandler>(this));
    Listen(true);
}

void DailyItemController::OnDisable()
{
    Listen(false);
}

// OnEnable and OnDisable call this in pairs, so a disabled item hears no events. Remove gets a
// newly bound delegate, which has to match the added one by target and method, not by identity.
void DailyItemController::Listen(bool on)
{
    auto* changed = TrialEvents::E::Handler::Bind<&DailyItemController::OnChangedTrialHandler>(this);
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&DailyItemController::GuideOperateHandler>(this);
    if (on)
    {
        TrialEvents::get_INS()->onChangedTrialDomain->Add(changed);
        MainEvents::get_INS()->onGuideOperate->Add(guide);
        return;
    }
    TrialEvents::get_INS()->onChangedTrialDomain->Remove(changed);
    MainEvents::get_INS()->onGuideOperate->Remove(guide);
}

void DailyItemController::set_TrialInfo(vask::zuv::trial::TrialInfo* value)
{
    trialInfo = value;
    // Raised even when the same trial is set again, since its numbers may have changed in the
    // meantime.
    isChanged = true;
}

void DailyItemController::Update()
{
    if (trialInfo == nullptr)
        return;
    const bool open = trialInfo->Open;
    if (isChanged)
    {
        isChanged = false;
        TrialModel* row = Kelto::NotNull(trialInfo->GetTrialModel());
        const std::string id = std::to_string(trialInfo->ItemID);
        if (titleUIS != nullptr)
            titleUIS->set_spriteName(Kelto::Str(L::kTrialPicturePrefix + id));
        if (levelBtnUIS != nullptr)
        {
            levelBtnUIS->set_spriteName(Kelto::Str(L::kTotemPicturePrefix + id));
            levelBtnUIS->set_color(basal::domain::ZuvColors::GetColor(open ? ZuvColor::WHITE : ZuvColor::BLACK));
        }
        // A closed trial is drawn black and loses its collider, so the button takes no clicks.
        if (levelBtnBC != nullptr)
            levelBtnBC->set_enabled(open);
        SetShown(lockBg, !open);
        Write(openDescLabel, row->OpenDesc, ZuvColor::GOLD);
        SetShown(descLabel, open && trialInfo->GetSpaceTime() <= 0);
        Write(descLabel, row->Desc, ZuvColor::GREEN);
        SetShown(costContainer, open);
        basal::domain::DemandResult* cost = row->GetFirstCost();
        // A row without a cost shows 0. The caption and the number carry their own colours, and
        // the white passed last is the label's.
        Write(costLabel,
              Marked(L::kTrialCostCaption, ZuvColor::YELLOW) +
                  Marked(std::to_string(cost != nullptr ? cost->GetExpectValue() : 0), ZuvColor::WHITE),
              ZuvColor::WHITE);
        SetRemainCount();
    }
    // The cool-down, every frame: it counts down once a second.
    if (trialInfo->GetSpaceTime() <= 0 || trialInfo->RemainTimes < 1)
    {
        Write(countDownLabel, Kelto::Str(""), ZuvColor::WHITE);
        SetShown(descLabel, open);
    }
    else
    {
        Write(countDownLabel, trialInfo->GetCountDownDes(), ZuvColor::RED);
        SetShown(descLabel, false);
    }
}

void DailyItemController::SetRemainCount()
{
    if (trialInfo == nullptr)
        return;
    TrialModel* row = Kelto::NotNull(trialInfo->GetTrialModel());
    // Two challenges left of three are written as 2, the separator and 3, after the caption.
    Write(challengeCountLabel,
          Marked(L::kTrialChallengesCaption, ZuvColor::YELLOW) +
              Marked(std::to_string(trialInfo->RemainTimes) + L::kBoxCountSeparator, ZuvColor::WHITE) +
              Marked(std::to_string(row->TotalTimes), ZuvColor::WHITE),
          ZuvColor::WHITE);
}

void DailyItemController::OnClickLevelBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // CheckChallenge itself asks for the tip that names the reason, so a refusal needs no message
    // here.
    if (trialInfo == nullptr || !trialInfo->CheckChallenge())
        return;
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(trialInfo->CreateFightAttr());
    // ApplyAlterations reads the family of this trial for the trials a settlement brings, so it is
    // set whenever a fight is prepared and not when one is refused.
    Trials()->SelectTrialInfo = trialInfo;
}

void DailyItemController::OnClickCheckBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The trial itself is the view's parameter; it comes back in AwardOpened, which casts it and
    // hands it to the preview.
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TRIAL_AWARD_VIEW), trialInfo.Get());
}

// Every enabled item hears the guide, but only the one whose trial stands at the given place acts.
// The first parameter is a zero-based index into the owner's list as text: "1" means the second
// trial. Missing, unreadable or out-of-range values are ignored.
void DailyItemController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || args->get_Type() != basal::ZuvOperationType::CHOOSE_TRAIL || trialInfo == nullptr)
        return;
    GuideOperateArgs::ParamList* params = args->get_Param();
    int32_t index = -1;
    if (params == nullptr || params->get_Count() == 0 || !System::Int32::TryParse(params->get_Item(0), index))
        return;
    TrialOwner::Trials* list = Trials()->GetTrialList();
    if (index < 0 || index >= list->get_Count() || list->get_Item(index)->ItemID != trialInfo->ItemID)
        return;
    // The click handler does not use its argument, so null will do; the guide thus passes the same
    // challenge test as a real click.
    OnClickLevelBtnHandler(nullptr);
}

// --- DailyContainerPanelController --------------------------------------------

void DailyContainerPanelController::Start()
{
    uiGrid = Part<vask::widgets::UIGrid>(grid);
}

void DailyContainerPanelController::Update()
{
    // While there is no list the flag stays raised, so the drawing is put off and not lost.
    if (!isChanged || trialList == nullptr)
        return;
    isChanged = false;
    const int32_t n = trialList->get_Count();
    // The previous objects are handed in and the result is kept for the next redraw; its entry i
    // shows trial i.
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, grid, false);
    if (uiGrid != nullptr)
        uiGrid->Reposition();
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<DailyItemController>())->set_TrialInfo(trialList->get_Item(i));
}

// --- TrialPanelController -----------------------------------------------------

void TrialPanelController::Awake()
{
    InstallTrialOpeners();
}

void TrialPanelController::Start()
{
    uiSprite = Part<vask::widgets::UISprite>(title);
    dailyController = Part<DailyContainerPanelController>(dailyPanel);
    huntingController = Part<DailyContainerPanelController>(huntingPanel);
}

void TrialPanelController::OnEnable()
{
    SetOnClick(backBtn, Click::Bind<&TrialPanelController::onClickBackBtnHandler>(this));
    Listen(true);
    // A battle's alterations change the owner without triggering the module's event, so the
    // finished battle reaches the screen through this marker.
    TrialEventsHandler::SetScreenChanged(TrialEventsHandler::Marker::Bind<&TrialPanelController::MarkChanged>(this));
}

void TrialPanelController::OnDisable()
{
    Listen(false);
}

void TrialPanelController::Listen(bool on)
{
    auto* changed = TrialEvents::E::Handler::Bind<&TrialPanelController::OnChangedTrialDomainHandler>(this);
    if (on)
        TrialEvents::get_INS()->onChangedTrialDomain->Add(changed);
    else
        TrialEvents::get_INS()->onChangedTrialDomain->Remove(changed);
}

void TrialPanelController::Update()
{
    if (!IsChanged)
        return;
    IsChanged = false;
    const int32_t family = static_cast<int32_t>(TrialClassify);
    // The picture's name ends in the family's number, so DAILY_HUNTING gives the prefix followed
    // by 2.
    if (uiSprite != nullptr)
        uiSprite->set_spriteName(Kelto::Str(L::kTrialTitlePrefix + std::to_string(family)));
    SetShown(title, true);
    // The member has the same name as its enum: before :: the name means the type, elsewhere the
    // member. A family that is neither of the two gets no container, and both panels are hidden
    // below.
    DailyContainerPanelController* shown =
        TrialClassify == TrialClassify::DAILY_EXPERIENCE ? dailyController.Get()
                                                         : (TrialClassify == TrialClassify::DAILY_HUNTING ? huntingController.Get() : nullptr);
    if (shown != nullptr)
        shown->set_TrialList(Trials()->GetTrialList());
    SetShown(dailyPanel, TrialClassify == TrialClassify::DAILY_EXPERIENCE);
    SetShown(huntingPanel, TrialClassify == TrialClassify::DAILY_HUNTING);
}

void TrialPanelController::onClickBackBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    // Title and panels are hidden on leaving, so a screen opened again does not start with the
    // family shown last; Update shows them once it draws.
    SetShown(title, false);
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::TRIAL_VIEW));
    SetShown(dailyPanel, false);
    SetShown(huntingPanel, false);
}

// --- TrialAwardPanelController ------------------------------------------------

void TrialAwardPanelController::Awake()
{
    InstallTrialOpeners();
}

void TrialAwardPanelController::Start()
{
    Write(descLabel, Kelto::Str(L::kTrialPreviewCaption), ZuvColor::WHITE);
    SetOnClick(closeBtn, Click::Bind<&TrialAwardPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(clickContainer, Click::Bind<&TrialAwardPanelController::OnClickCloseBtnHandler>(this));
    uiGrid = Part<vask::widgets::UIGrid>(grid);
}

void TrialAwardPanelController::Update()
{
    // The flag stays raised until a trial is set, so an early Update loses nothing.
    if (!isChanged || trialInfo == nullptr)
        return;
    isChanged = false;
    vask::zuv::trial::TrialInfo::Awards* awards = HasGradeTeam(trialInfo) ? trialInfo->GetPreviewAwardList() : nullptr;
    const int32_t n = awards != nullptr ? awards->get_Count() : 0;
    // Called for an n of 0 as well, before the early return, so that an empty preview also updates
    // the objects left from the trial shown before.
    itemList = ZuvLudraUtil::GetShowGameObjectList(award, n, itemList, grid, false);
    if (uiGrid != nullptr)
        uiGrid->Reposition();
    if (n == 0)
        return;
    vask::zuv::trial::TrialInfo::Numbers* limits = trialInfo->GetPreviewAwardLimitLevelList();
    const int32_t level = basal::domain::DomainHost::GetPlayerLevel();
    for (int32_t i = 0; i < n; ++i)
    {
        GameObject* shown = itemList->get_Item(i);
        SetOnClick(shown, Click::Bind<&TrialAwardPanelController::OnClickItemHandler>(this));
        auto* icon = shown->GetComponent<package::PackageIconController>();
        if (icon == nullptr)
            continue;
        icon->SetIcon(awards->get_Item(i)->get_ItemID(), 1.0f);
        // Without a limit for it an award is reachable.
        const int32_t limit = limits != nullptr && i < limits->get_Count() ? limits->get_Item(i) : 0;
        // A limit equal to the player's level is already reached: at level 30 a limit of 30 passes
        // false and a limit of 31 passes true. The 0 used for a missing limit passes false at any
        // level from 0 up.
        icon->ShowLimitLevel(limit, level < limit);
    }
}

void TrialAwardPanelController::OnClickItemHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The item is read from the clicked object's own icon, which Update filled, so no index into
    // the award list is needed.
    auto* icon = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<package::PackageIconController>());
    main::ToolTipsManager::GetInstance()->ShowTips(icon->get_ItemID(), Kelto::Str(""));
}

void TrialAwardPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::TRIAL_AWARD_VIEW));
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::DailyItemController)
KELTO_DEFINE(vask::zuv::trial::DailyContainerPanelController)
KELTO_DEFINE(vask::zuv::trial::TrialPanelController)
KELTO_DEFINE(vask::zuv::trial::TrialAwardPanelController)
