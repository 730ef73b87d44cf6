// The activity hub (ACTIVITY_VIEW) and its panels: the hub's column of tab
// buttons, one a kind that is offered, their red dots and the counters; the
// announcement board; the switch tab; the sign-in calendar with its cells
// and claim box; the opening gift; the growth and welfare funds; the
// mission activities; and the
// first-charge screen (FIRST_CHARGE_VIEW).
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySwitch.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/Announcement.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISprite;
class UITable;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::mission
{
class MissionCondition;
class MissionModel;
}  // namespace vask::zuv::mission

namespace vask::zuv::activity
{
using PlainInfo = ActivityEventsEx::E::Info;

// One tab button of the hub: the kind it selects, the red-dot kind it shows
// and its dot. A hub whose prefab names no kinds reads its lists from its
// buttons (the shipped prefab names them).
class ActivityTabButton : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(ActivityType, activityType);
    KELTO_MEMBER(contentTip::ContentTipType, contentTipType);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
};

// A button of the hub that stands for one of the city's menu entries (the
// first charge's, which the city itself does not list): a tap raises the
// city's menu event for that entry, so the module answering it opens its
// screen as it would from the city.
class ActivityMenuButton : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(int32_t, menuType);
};

class ActivityController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Types = System::Collections::Generic::List<ActivityType>;
    using TipTypes = System::Collections::Generic::List<contentTip::ContentTipType>;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;
    using TipInfo = contentTip::ContentTipEvents::E::Info;
    // The button column's refresh and the scroll's settling wait this long.
    static constexpr float kSettleSeconds = 1.0f;
    // Added to a scroll value that is not 0.
    static constexpr float kScrollNudge = 0.03f;

    // The kind lists from the buttons when the prefab left them empty, the
    // tab group ACTIVITY registered (one item a kind) and the tab choice of
    // the module's view-opened handler installed.
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Nothing for a kind that is not offered or has no button.
    KELTO_METHOD_DECL(void, SelectTab, (ActivityType type));
    KELTO_METHOD_DECL(void, CheckOpen, ());
    KELTO_METHOD_DECL(void, DirectSelectTab, (ActivityType type));
    KELTO_METHOD_DECL(void, OnClickBuyCoinHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickBuyDiamondHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    // The tab sound; a tapped button also selects its tab in the group (the
    // buttons' one click callback is this one, so the prefab's tab
    // controller only shows the group's selection).
    KELTO_METHOD_DECL(void, ClickBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, ContentTipHandler, (TipInfo * info));
    KELTO_METHOD_DECL(void, SignOwnerChange, (PlainInfo*)) { UpdateRedPoint(); }
    KELTO_METHOD_DECL(void, MissionOwnerChange, (PlainInfo*)) { UpdateRedPoint(); }
    KELTO_METHOD_DECL(void, UpdateCoin, ());
    KELTO_METHOD_DECL(void, UpdateDiamond, ());
    KELTO_METHOD_DECL(void, UpdateRedPoint, ());
    KELTO_METHOD_DECL(void, SelectActivity, ());
    KELTO_METHOD_DECL(void, GetActivityTime, ());
    KELTO_METHOD_DECL(void, GetActivitySwitch, ());
    KELTO_METHOD_DECL(void, AddHandler, ());
    // The kinds offered now, in the prefab's order.
    KELTO_METHOD_DECL(Types*, get_OpenTypeList, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(Objects*, btnList);
    KELTO_MEMBER(Types*, typeList);
    KELTO_MEMBER(TipTypes*, contentTipTypeList);
    KELTO_MEMBER(Objects*, redPointList);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyCoin);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyDiamond);
    KELTO_MEMBER(LudraEngine::GameObject*, btnGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, btnScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, btnScrollBar);
    KELTO_MEMBER(bool, open);
    KELTO_MEMBER(bool, updateScrollBar);

private:
    void Listen(bool on);
    Kelto::Enumerator SetBtnActive();
    Kelto::Enumerator UpdateScrollBar();
};

// --- The announcement board -----------------------------------------------

class AnnouncementItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t kPadding = 100;

    KELTO_METHOD_DECL(void, UpdateData, (Announcement * row));
    // The background's height: the text's bounds, truncated, and the padding.
    KELTO_METHOD_DECL(void, UpdateHeight, ());
    KELTO_METHOD_DECL(int32_t, get_Height, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
};

class AnnouncementController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // The valid rows drawn and marked as shown (the rest forgotten).
    KELTO_METHOD_DECL(void, UpdateAnnouncement, ());

    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(Objects*, itemList);
};

// --- The switch tab ---------------------------------------------------------

class ActivitySwitchItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, UpdateData, (ActivitySwitch * item));
    KELTO_METHOD_DECL(void, UpdateTime, ());
    KELTO_METHOD_DECL(void, UpdateIntroduce, ());
    // Below the link's level a tip only; otherwise the link runs.
    KELTO_METHOD_DECL(void, ClickLinkHandler, (LudraEngine::GameObject * obj));
    KELTO_PROPERTY_GET_DECL(ActivitySwitch*, Switch, { return shown; })

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, timeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, linkBtn);
    KELTO_MEMBER(ActivitySwitch*, shown, .Flags(Kelto::kFieldNotSerialized));
};

class ActivitySwitchController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnSwitchOwnerChanged, (PlainInfo*)) { UpdateData(); }
    // The open switches by opening time; one without a row in the registry
    // is left out (said once).
    KELTO_METHOD_DECL(void, UpdateData, ());
    KELTO_METHOD_DECL(void, RequestData, ());

    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(Objects*, itemList);
};

// --- The sign-in calendar ---------------------------------------------------

class SignItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateData, (Sign * row));
    KELTO_METHOD_DECL(void, ChangeColor, ());
    // A claimable row opens the claim box; any other tips its count.
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj));
    KELTO_PROPERTY_GET_DECL(Sign*, Row, { return sign; })

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, getBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, doneMark);
    KELTO_MEMBER(LudraEngine::GameObject*, vipBadge);
    KELTO_MEMBER(Sign*, sign, .Flags(Kelto::kFieldNotSerialized));
};

class SignAwardController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;
    static constexpr int32_t kBoxID = 1;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateData, (Sign * row));
    // Claims the row and closes the box at once, the reply not awaited.
    KELTO_METHOD_DECL(void, GetAwardHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, conditionLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, getBtn);
    KELTO_MEMBER(Sign*, sign, .Flags(Kelto::kFieldNotSerialized));
};

// The sign-in rules pop-up: a tap anywhere closes it.
class SignDescController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, label);
};

class SignController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnSignOwnerChange, (PlainInfo*)) { UpdateData(); }
    KELTO_METHOD_DECL(void, UpdateData, ());
    KELTO_METHOD_DECL(void, ShowDesc, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, monthItem);
    KELTO_MEMBER(LudraEngine::GameObject*, monthGrid);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(Objects*, monthList);
};

// --- The opening gift -------------------------------------------------------

class OpenGiftItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateData, (Sign * row, int32_t signNum));
    KELTO_METHOD_DECL(void, GetAwardHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, conditionLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, getBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, doneMark);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(Sign*, sign, .Flags(Kelto::kFieldNotSerialized));
};

class OpenGiftController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnOpenGiftOwnerChange, (PlainInfo*)) { UpdateData(); }
    KELTO_METHOD_DECL(void, UpdateData, ());

    KELTO_MEMBER(ActivityType, activityType);
    KELTO_MEMBER(LudraEngine::GameObject*, titleSprite);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(Objects*, itemList);
};

// --- The first charge and the mission activities ------------------------------

class FirstChargePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Without the player's first-charge mission the rewards show, no button.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickGainBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickChargeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickIconHandler, (LudraEngine::GameObject * obj));
    // The first model of the first-charge mission type; none without one.
    KELTO_METHOD_DECL(mission::MissionModel*, get_Model, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, chargeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, gainBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, gainImg);
    KELTO_MEMBER(vask::widgets::UIScrollView*, uiSV);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_METHOD_DECL(void, ReceiveMissionRewardCallback, (basal::ZuvResponse * response));
};

class MissionActivityItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateData,
                      (mission::MissionModel * model, mission::MissionState state, mission::MissionCondition* condition));
    KELTO_METHOD_DECL(void, SetCondition, (mission::MissionCondition * condition));
    KELTO_METHOD_DECL(void, GetAwardHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, getAwardBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, finishIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, conditionLabel);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(mission::MissionModel*, MissionModel, .Flags(Kelto::kFieldNotSerialized));
};

class MissionActivityController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnMissionOwnerChange, (PlainInfo*)) { UpdateData(); }
    // Held missions first, then the type's other rows as claimed.
    KELTO_METHOD_DECL(void, UpdateData, ());
    // Empty without the type's mission pack.
    KELTO_METHOD_DECL(void, UpdateTime, ());

    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, titleWord);
    KELTO_MEMBER(LudraEngine::GameObject*, timeLabel);
    KELTO_MEMBER(ActivityType, activityType);
    KELTO_MEMBER(mission::MissionType, missionType);
    KELTO_MEMBER(Objects*, itemList);
};

// --- The growth funds ------------------------------------------------------------

// One award row of a fund: what it needs, the progress towards it, its
// claim box or claimed mark, its first award's quality, icon and count; a
// tap on the background tips the award.
class FundAwardItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    // buy: the fund is bought (the claim button needs it).
    KELTO_METHOD_DECL(void, UpdateByData, (FundAward * row, bool buy));
    KELTO_METHOD_DECL(void, OnClickBgHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GainBtnClickHandler, (LudraEngine::GameObject * obj));
    // A granted claim shows the row's awards.
    KELTO_METHOD_DECL(void, Callback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, progressLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, gainContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, gainBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, gainedMark);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, icon, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(FundAward*, award, .Flags(Kelto::kFieldNotSerialized));
};

// The tab strip of the fund and welfare tabs: the fund tab selected on
// enabling, each tab's red dot after an owner change.
class FundPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnFundOwnerChanged, (PlainInfo*)) { ownerChanged = true; }

    // The fund tab's toggle (of the strip's group).
    KELTO_MEMBER(LudraEngine::GameObject*, selectBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, fundRedPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, welfareRedPoint);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, ownerChanged, .Flags(Kelto::kFieldNotSerialized));
};

// The growth fund tab: the player's VIP level in digits, the purchase
// count, the bought or buy box, the buy line, the award summary and the
// award rows; buying asks first (the VIP level needed, or the price).
class FundController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnFundOwnerChanged, (PlainInfo*)) { changed = true; }
    KELTO_METHOD_DECL(void, BuyBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SureBtnHandler, ());
    KELTO_METHOD_DECL(void, BuyCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, OpenVIPViewHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, vipNum1);
    KELTO_MEMBER(LudraEngine::GameObject*, vipNum2);
    KELTO_MEMBER(LudraEngine::GameObject*, buyNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyedContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, buyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, buyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyInfoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardInfoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));
};

// The welfare fund tab: the server's purchase count and the welfare rows.
class WelFareController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnFundOwnerChanged, (PlainInfo*)) { changed = true; }

    KELTO_MEMBER(LudraEngine::GameObject*, buyNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, table);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));
};

// A moment of the server's clock as the activity screens write it: the
// local month and day without leading zeros, each with its mark, then the
// hour and minute.
std::string ActivityDateText(int64_t serverMilliseconds);
}  // namespace vask::zuv::activity
