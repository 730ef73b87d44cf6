// The mop-up result view: one block per mopped-up challenge and one of the
// whole series' extra awards, shown block after block while each block's
// icons pop in one by one and the list follows the newest block; a tap shows
// everything at once. Once complete, the level can be mopped up once more or
// for every challenge left, through the challenge panel's checks (but too
// little energy opens the buy box alone, and the VIP refusal names no
// level). Closing the view (also while the list is being built) stops its
// fibers and leaves the map on the mopped-up level. Main thread only; the
// display and the pop-ins are fibers of the central context.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}  // namespace TweenKit
namespace vask::widgets
{
class UIProgressBar;
class UIScrollView;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class Award;
class AwardList;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::campaign
{
class CampaignLevelInfo;
class CampaignMopUpAwardInfo;
class CampaignOwner;

class CampaignMopUpPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Sweeps = System::Collections::Generic::List<class CampaignMopUpAward*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_METHOD_DECL(CampaignMopUpAwardInfo*, get_CampaignMopUpAwardInfo, ()) { return campaignMopUpAwardInfo; }
    KELTO_METHOD_DECL(void, set_CampaignMopUpAwardInfo, (CampaignMopUpAwardInfo * value));
    KELTO_METHOD_DECL(void, SetCampaginLevelInfo, (CampaignLevelInfo * info));
    KELTO_METHOD_DECL(void, SetBatchSweepLabel, (int32_t n));
    KELTO_METHOD_DECL(void, ShowMopUpAwardCompetedHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, ChangedCampaignDomainHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, OnClickShowAward, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAgainSweepBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickBatchSweepBtnHander, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, Sweep, (int32_t count));
    KELTO_METHOD_DECL(void, MopUpCallback, (basal::ZuvResponse * result));
    KELTO_METHOD_DECL(void, ResetBtn, ());
    KELTO_METHOD_DECL(void, StopCoroutine, ());
    // The display: block after block, each waited for.
    KELTO_OVERLOAD_DECL(Kelto::Enumerator, SetAwardData, (Sweeps * list));
    // Everything at once, at final size.
    KELTO_OVERLOAD_DECL(void, SetAwardData, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, award);
    KELTO_MEMBER(LudraEngine::GameObject*, batchSweepBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, againSweepBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, batchSweepLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollViewContainer);
    KELTO_MEMBER(CampaignMopUpAwardInfo*, campaignMopUpAwardInfo);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(bool, isShowCompeted);
    KELTO_MEMBER(vask::widgets::UIScrollView*, uiSV);
    KELTO_MEMBER(vask::widgets::UIProgressBar*, uiSB);
    KELTO_MEMBER(int32_t, Count);
    KELTO_MEMBER(CampaignLevelInfo*, CurCampaginInfo);
    KELTO_MEMBER(int32_t, RemainSweepCount);

private:
    static CampaignOwner* Owner();
    void Listen(bool on);
    void ShowButtons();
    void SetScrollBar(float value);
    // Block i filled (animated or at final size) and placed under block i - 1.
    void FillBlock(int32_t i, Sweeps* list, bool animated);
};

class CampaignMopUpAwardController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    // Icons in rows of four, this far apart both ways.
    static constexpr int32_t kPerRow = 4;
    static constexpr int32_t kStep = 118;
    static constexpr int32_t kOneRowLineY = -70;
    static constexpr int32_t kOneRowHeight = 183;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, StopMopUpAwardAnimationHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, StopCoroutine, ());
    KELTO_METHOD_DECL(void, SetActive, (bool b));
    KELTO_METHOD_DECL(void, SetCountLable, (int32_t count));
    KELTO_METHOD_DECL(basal::domain::AwardList*, get_AwardList, ()) { return awardList; }
    // Animated: the icons start at double size and pop in one by one.
    KELTO_METHOD_DECL(void, set_AwardList, (basal::domain::AwardList * list));
    // The item awards shown (not experience, not resources), at scale.
    KELTO_METHOD_DECL(Awards*, SetAwardList, (basal::domain::AwardList * list, float scale));
    KELTO_METHOD_DECL(int32_t, get_Height, ()) { return height; }
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowAward, (Awards * list));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoEffect, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, DoEffectFinishCallback, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(void, OnClickAwardHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, countLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardCon);
    KELTO_MEMBER(LudraEngine::GameObject*, award);
    KELTO_MEMBER(LudraEngine::GameObject*, normalAwardInfo);
    KELTO_MEMBER(LudraEngine::GameObject*, extendAwardInfo);
    KELTO_MEMBER(LudraEngine::GameObject*, line);
    KELTO_MEMBER(LudraEngine::GameObject*, unAwardLabel);
    KELTO_MEMBER(ObjectList*, awardObjList);
    KELTO_MEMBER(basal::domain::AwardList*, awardList);
    KELTO_MEMBER(int32_t, height);
    KELTO_MEMBER(bool, finishShow);
    KELTO_MEMBER(TweenKit::KitTween*, tw);
    KELTO_MEMBER(uint32_t, coroutineID);
};
}  // namespace vask::zuv::campaign
