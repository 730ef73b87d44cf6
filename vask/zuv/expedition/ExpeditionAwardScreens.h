// The expedition's award box (EXPEDITION_AWARD_BOX_VIEW: the closed box
// drops in, a tap shakes and opens it, the award is claimed and shown) and
// the challenge levels (MYSTICAL_LEVEL_VIEW: one row a level with its
// guard, remaining time and challenge button).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}  // namespace TweenKit
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::expedition
{
class ExpeditionAwardBoxPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // Where the closed box starts its drop, and its five steps' times.
    static constexpr float kDropFrom = 615.0f;
    static constexpr float kDropSeconds[5] = {0.2f, 0.12f, 0.12f, 0.07f, 0.07f};
    static constexpr float kDropHeights[5] = {0.0f, 90.0f, 0.0f, 50.0f, 0.0f};
    // The shake: ten swings of 0.05 s between -3 and 3 degrees, there and
    // back.
    static constexpr float kShakeSeconds = 0.05f;
    static constexpr int32_t kShakeLoops = 10;
    static constexpr float kShakeDegrees = 3.0f;
    // From the opening box to the claim.
    static constexpr float kClaimDelay = 1.0f;
    static constexpr float kOpenedSeconds = 0.1f;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, DropComplete, (TweenKit::TweenEvent * event));
    KELTO_METHOD_DECL(void, OpenBoxHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ShakeComplete, (TweenKit::TweenEvent * event));
    KELTO_METHOD_DECL(void, Claim, ());
    KELTO_METHOD_DECL(void, ClaimCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, OpenedComplete, (TweenKit::TweenEvent * event));
    KELTO_METHOD_DECL(void, IconClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SureBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, openBoxBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openBoxEff);
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
    KELTO_MEMBER(LudraEngine::GameObject*, openningBox);
    KELTO_MEMBER(LudraEngine::GameObject*, openningBoxEff);
    KELTO_MEMBER(LudraEngine::GameObject*, openedBox);
    KELTO_MEMBER(LudraEngine::GameObject*, openedBoxEff);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(bool, isChanged);
    // The drop's step under way (0 to 5), the running tween and fiber.
    KELTO_MEMBER(int32_t, dropStep);
    KELTO_MEMBER(TweenKit::KitTween*, tween);
    KELTO_MEMBER(uint32_t, fiberID);
    // The kind claimed (taken when the claim goes).
    KELTO_MEMBER(basal::domain::ZuvItemType, claimed);

private:
    // Waits with the opening box, then claims.
    Kelto::Enumerator Delay();
    void Stop();
    void ShowEffect(LudraEngine::GameObject* effect);
    void ShowAwards();
};

class MysticalLevelItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_ChallangeLevelsInfo, (ExpeditionChallangeLevelInfo * value))
    {
        challangeLevelsInfo = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ChallangeBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, timeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, challangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, formationerItem);
    KELTO_MEMBER(System::Collections::Generic::List<LudraEngine::GameObject*>*, itemList);
    KELTO_MEMBER(ExpeditionChallangeLevelInfo*, challangeLevelsInfo);
    KELTO_MEMBER(bool, isChanged);
};

class MysticalLevelPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = ExpeditionEvents::E::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_ChallangeLevelsInfoList, (ExpeditionOwner::ChallangeLevels * value))
    {
        challangeLevelsInfoList = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, levelGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, levelItem);
    KELTO_MEMBER(System::Collections::Generic::List<LudraEngine::GameObject*>*, itemList);
    KELTO_MEMBER(LudraEngine::GameObject*, scorllView);
    KELTO_MEMBER(ExpeditionOwner::ChallangeLevels*, challangeLevelsInfoList);
    KELTO_MEMBER(bool, isChanged);
};
}  // namespace vask::zuv::expedition
