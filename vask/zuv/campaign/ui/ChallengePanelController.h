// The level challenge panel: one level's icon, name and stars, the energy a
// challenge costs, the sweep cards held, the challenges left (elite levels),
// the mop-up buttons (boss levels, usable with three stars) and the enemy's
// preview awards (an award's tap: its item's tip). Its buttons act through
// LevelChallenge; a bought challenge refills the level's challenges on the
// panel, a mop-up opens its result view; the guide's mop-up operation mops
// up once. Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::widgets
{
class UISprite;
}

namespace vask::zuv::campaign
{
class CampaignLevelInfo;
class CampaignLevelsModel;
class CampaignOwner;
class LevelChallenge;
enum class CampaignType : int32_t;

class ChallengePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Redraws once after each change.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_METHOD_DECL(CampaignLevelsModel*, get_Model, ());
    // The level row (a ZuvCampaignLevelsModel); the panel redraws.
    KELTO_METHOD_DECL(void, set_Model, (System::Object * value));
    // None without a row, or for a level the owner does not hold.
    KELTO_METHOD_DECL(CampaignLevelInfo*, GetCurCampaignLevelInfo, ());

    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickDetailsBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickChangeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAddBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickSingleSweepBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickBatchSweepBtnHandler, (LudraEngine::GameObject * obj));
    // An award icon's tap: the tip of its item.
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, Sweep, (int32_t count));
    KELTO_METHOD_DECL(void, MopUpCallback, (basal::ZuvResponse * result));
    KELTO_METHOD_DECL(void, BuyChallangeTimesCallback, (basal::ZuvResponse * result));
    KELTO_METHOD_DECL(void, RefreshMopUpCount, ());
    KELTO_METHOD_DECL(void, ChangedCampaignDomainHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, OnMopUpRefreshHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (MainEvents::E<GuideOperateArgs*>::Info * info));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, changeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, batchSweepBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, singleSweepBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, titleNameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sweepDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, remainTimesLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sweepCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, detailsBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, remainTime);
    KELTO_MEMBER(LudraEngine::GameObject*, sweep);
    KELTO_MEMBER(LudraEngine::GameObject*, addBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, batchSweepLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starBar);
    KELTO_MEMBER(LudraEngine::GameObject*, campaignIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, awardGrid);
    // The template of one award icon (a common item icon).
    KELTO_MEMBER(LudraEngine::GameObject*, awardIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    // The award icons shown, reused between refreshes.
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(System::Object*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LevelChallenge*, challenge, .Flags(Kelto::kFieldPrivate));

private:
    static CampaignOwner* Owner();
    void WriteRemainTimes(CampaignLevelInfo* level, int32_t left, int32_t total);
    void WriteSweepCards();
    void SetSweepButtons(bool enabled);
    void ShowAwards(CampaignLevelInfo* level);
    void ResetAwardScroll();
    void Listen(bool on);
};

// A level's icon (200 square for a boss level, else 90 by 107), with its name
// and chapter labels where the prefab has them.
class CampaignIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t kBossSize = 200;
    static constexpr int32_t kWidth = 90;
    static constexpr int32_t kHeight = 107;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, SetIcon, (CampaignLevelsModel * value, float size));

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, chipLabel);
    KELTO_MEMBER(CampaignLevelsModel*, model);
    KELTO_MEMBER(float, scale);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UISprite*, sprite);
    KELTO_MEMBER(int32_t, ItemID);
};
}  // namespace vask::zuv::campaign
