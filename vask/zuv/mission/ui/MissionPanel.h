// The daily and goal mission panels (one controller for both views, told
// its type when its view opens) and their rows. A row shows a mission's
// icon, name, description, progress and reward, the claim button of a
// finished mission and the go-to button of an accepted one that has a
// go-to. Claiming sends the reward request; the reward, the REWARDED state
// and the mission's leaving come with the reply's alteration block, on
// whose mission events the panel rebuilds, at most once a frame.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv
{
class GuideOperateArgs;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::mission
{
class Mission;
class MissionOwner;

class MissionPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using OwnerInfo = MissionEventsEx::OwnerChange::Info;
    using StateInfo = MissionEventsEx::StateChange::Info;

    void Ctor();
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, MissionOwnerChangeHandler, (OwnerInfo*)) { IsChange = true; }
    KELTO_METHOD_DECL(void, MissionStateChangeHandler, (StateInfo*)) { IsChange = true; }
    // The missions of the panel's types, finished first and then by
    // priority, one shown row each; a finished one scrolls the list up.
    KELTO_METHOD_DECL(void, UpdateMissionList, ());
    KELTO_METHOD_DECL(void, ClearItem, ());
    KELTO_METHOD_DECL(MissionOwner*, GetMissionOwner, ());
    KELTO_METHOD_DECL(mission::MissionType, get_MissionType, ()) { return missionType; }
    // Also scrolls the list to its start.
    KELTO_METHOD_DECL(void, set_MissionType, (mission::MissionType value));
    // The panel's own view: DAILY_MISSION_VIEW or GOAL_MISSION_VIEW.
    const char* ViewKey();

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, missionItem);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(mission::MissionType, missionType);
    KELTO_MEMBER(bool, IsChange);

private:
    void Listen(bool on);
    void ResetScrollBar();
};

class MissionItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;

    KELTO_METHOD_DECL(mission::Mission*, get_Mission, ()) { return mission; }
    KELTO_METHOD_DECL(void, set_Mission, (mission::Mission * value));
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(bool, IsDailyMission, ());
    KELTO_METHOD_DECL(bool, IsCardMission, ());
    KELTO_METHOD_DECL(bool, IsMealMission, ());
    // A finished mission not claimed yet: the upper-bound check, then one
    // reward request.
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ReceiveMissionRewardHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, PressHandler, (LudraEngine::GameObject * obj, bool pressed));
    // Runs the mission's go-to; one whose parameters do not parse is logged
    // with the mission's id and opens nothing.
    KELTO_METHOD_DECL(void, LinkHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, unfinishBg);
    KELTO_MEMBER(LudraEngine::GameObject*, finishBg);
    KELTO_MEMBER(LudraEngine::GameObject*, timeWord);
    KELTO_MEMBER(LudraEngine::GameObject*, missionName);
    KELTO_MEMBER(LudraEngine::GameObject*, missionDesc);
    KELTO_MEMBER(LudraEngine::GameObject*, missionCondition);
    KELTO_MEMBER(LudraEngine::GameObject*, rewardBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, linkBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItemList);
    KELTO_MEMBER(LudraEngine::GameObject*, nameBg);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsItem);
    KELTO_MEMBER(Objects*, goodsList);
    KELTO_MEMBER(mission::Mission*, mission);
    KELTO_MEMBER(bool, requestRewarded);
    KELTO_MEMBER(bool, IsChange);

private:
    void Redraw();
    void DrawReward();
    void DrawProgress();
    // The look of a pressed finished row, else the look of its state.
    void ShowBackgrounds(bool pressed);
    // An OPEN_VIEW go-to hides the panel and notes both views, so that the
    // panel comes back when the opened view closes.
    void HidePanelFor(System::String* openedKey);
};
}  // namespace vask::zuv::mission
