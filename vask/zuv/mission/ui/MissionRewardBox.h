// The mission reward box (MISSION_REWARD_VIEW): a rewarded daily-panel
// mission's name between two fixed texts and its reward pack centred on
// the box; confirm, close or the guide's CLOSE_MISSION_AWARD_UI close it.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv
{
class GuideOperateArgs;
}
namespace vask::zuv::basal::domain
{
class ItemModelOwner;
}

namespace vask::zuv::mission
{
class MissionRewardController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // The row of the id (the held mission is leaving): its name and pack.
    KELTO_METHOD_DECL(void, UpdateMission, (int32_t itemID));
    KELTO_METHOD_DECL(void, ResetAwardPosition, ());
    KELTO_METHOD_DECL(void, ConfirmHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(basal::domain::ItemModelOwner*, GetItemModelOwner, ());

    KELTO_MEMBER(LudraEngine::GameObject*, missionName);
    KELTO_MEMBER(LudraEngine::GameObject*, awardList);
    KELTO_MEMBER(LudraEngine::GameObject*, confirmBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
};
}  // namespace vask::zuv::mission
