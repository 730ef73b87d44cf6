// The trial screens: the trial screen (TRIAL_VIEW: the family's title and
// its panel of trial items, each with its picture, opening note, cost,
// challenges left, cool-down, fight and preview buttons) and the award
// preview (TRIAL_AWARD_VIEW: the awards of a trial's grade with their level
// limits).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialEvents.h"

namespace LudraEngine
{
// Declares four behaviours that turn trial data into game objects, handing the data down level by
// level: an opening hook gives the screen its family, the screen gives a container panel its list,
// and the panel keeps one item per trial. The setters with a body here store the value and raise a
// flag, and the screen's change handler raises its flag too, so the display follows on a later
// frame. Let frames run before reading the item lists.
class BoxCollider;
class GameObject;
}  // namespace LudraEngine
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets

namespace vask::zuv::trial
{
class DailyItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = TrialEvents::E::Info;
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickLevelBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCheckBtnHandler, (LudraEngine::GameObject * obj));
    // The event's info is unused, so the item refreshes its own count whichever trial changed.
    KELTO_METHOD_DECL(void, OnChangedTrialHandler, (PlainInfo*)) { SetRemainCount(); }
    // CHOOSE_TRAIL with the index of the owner's list: only the item of that
    // trial fights.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(void, SetRemainCount, ());
    KELTO_PROPERTY_DECL(vask::zuv::trial::TrialInfo*, TrialInfo, { return trialInfo; }, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, levelBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, lockBg);
    KELTO_MEMBER(LudraEngine::GameObject*, openDescLabel);
    // Shares its place with the count-down: hidden while the trial is closed or counting down,
    // shown again once the count-down ends or no challenge is left.
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, checkBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, challengeCountLabel);
    // Empty text stands for no count-down, which is also the case while a trial without challenges
    // left is still cooling down.
    KELTO_MEMBER(LudraEngine::GameObject*, countDownLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costContainer);
    KELTO_MEMBER(vask::zuv::trial::TrialInfo*, trialInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UISprite*, titleUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, levelBtnUIS);
    // Disabled for a closed trial, so the fight button takes no click and does not merely look
    // dark.
    KELTO_MEMBER(LudraEngine::BoxCollider*, levelBtnBC);

private:
    void Listen(bool on);
};

class DailyContainerPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Marks the panel even when the same list is assigned again. Changing the contents of the list
    // does not pass through here and raises no flag.
    KELTO_PROPERTY_DECL(TrialOwner::Trials*, TrialList, { return trialList; }, { trialList = value; isChanged = true; })

    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    // Follows the order of trialList: the object at index i shows the trial at index i.
    KELTO_MEMBER(Objects*, itemList);
    // Null until the family's reply has arrived, even if the owner already holds trials.
    KELTO_MEMBER(TrialOwner::Trials*, trialList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
};

class TrialPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = TrialEvents::E::Info;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, onClickBackBtnHandler, (LudraEngine::GameObject * obj));
    // Raises the flag without drawing, so several events within one frame lead to a single redraw.
    KELTO_METHOD_DECL(void, OnChangedTrialDomainHandler, (PlainInfo*)) { IsChanged = true; }
    // The trial module's redraw marker after a finished battle.
    KELTO_METHOD_DECL(void, MarkChanged, ()) { IsChanged = true; }

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, dailyPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, huntingPanel);
    KELTO_MEMBER(vask::widgets::UISprite*, uiSprite);
    KELTO_MEMBER(DailyContainerPanelController*, dailyController);
    KELTO_MEMBER(DailyContainerPanelController*, huntingController);
    KELTO_MEMBER(bool, IsChanged);
    // The member hides the enum of the same name inside this class, so the type has to be written
    // with its full namespace.
    KELTO_MEMBER(vask::zuv::trial::TrialClassify, TrialClassify);

private:
    void Listen(bool on);
};

class TrialAwardPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    // Opening the preview for another trial goes through this same setter, so the objects of the
    // previous trial are still in itemList when the redraw comes.
    KELTO_PROPERTY_DECL(vask::zuv::trial::TrialInfo*, TrialInfo, { return trialInfo; }, { trialInfo = value; isChanged = true; })

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, award);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, clickContainer);
    // Its count is not the number of awards on show: after a trial with two awards, one with none
    // leaves both objects here, inactive.
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(vask::zuv::trial::TrialInfo*, trialInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
};

// Hands the opened trial screen its family and the opened preview its
// trial (the module's opening hooks), once.
void InstallTrialOpeners();
}  // namespace vask::zuv::trial
