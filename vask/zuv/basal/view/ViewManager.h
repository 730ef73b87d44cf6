// The registry of every view and the one place views open and close
// through: the open views per layer, one current full panel with a back
// stack of the panels it covered, whether a blocking view is open, the
// waiting view while any caller asks for it and the main camera off while
// any caller asks for that.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/core/AppContext.h"

namespace vask::zuv::basal
{
// The registry keys of the common and the feature views.
class ViewKeys : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* MESSAGE_BOX_CONTAINER_VIEW = "MESSAGE_BOX_CONTAINER_VIEW";
    static constexpr const char* CONFIRM_BOX_CONTAINER_VIEW = "CONFIRM_BOX_CONTAINER_VIEW";
    static constexpr const char* POP_BOX_CONTAINER_VIEW = "POP_BOX_CONTAINER_VIEW";
    static constexpr const char* GUIDE_VIEW = "GUIDE_VIEW";
    static constexpr const char* GUIDE_MASK_VIEW = "GUIDE_MASK_VIEW";
    static constexpr const char* GUIDE_ANIME_VIEW = "GUIDE_ANIME_VIEW";
    static constexpr const char* WAIT_LOADING_VIEW = "WAIT_LOADING_VIEW";
    static constexpr const char* RECONNECTING_VIEW = "RECONNECTING_VIEW";
    static constexpr const char* RECONNECT_VIEW = "RECONNECT_VIEW";
    static constexpr const char* ACTIVITY_VIEW = "ACTIVITY_VIEW";
    static constexpr const char* FIRST_CHARGE_VIEW = "FIRST_CHARGE_VIEW";
    static constexpr const char* CAMPAIGN_VIEW = "CAMPAIGN_VIEW";
    static constexpr const char* CHALLENGE_VIEW = "CHALLENGE_VIEW";
    static constexpr const char* CAMPAIGN_RANKING_VIEW = "CAMPAIGN_RANKING_VIEW";
    static constexpr const char* CAMPAIGN_BOX_VIEW = "CAMPAIGN_BOX_VIEW";
    static constexpr const char* CAMPAIGN_ZUV_AWARD_VIEW = "CAMPAIGN_ZUV_AWARD_VIEW";
    static constexpr const char* CAMPAIGN_MOP_UP_VIEW = "CAMPAIGN_MOP_UP_VIEW";
    static constexpr const char* CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW = "CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW";
    static constexpr const char* CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW = "CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW";
    static constexpr const char* CHAT_VIEW = "CHAT_VIEW";
    static constexpr const char* CHAT_PROMPT_VIEW = "CHAT_PROMPT_VIEW";
    static constexpr const char* COLOSSEO_VIEW = "COLOSSEO_VIEW";
    static constexpr const char* COLOSSEO_RULE_VIEW = "COLOSSEO_RULE_VIEW";
    static constexpr const char* COLOSSEO_RANK_VIEW = "COLOSSEO_RANK_VIEW";
    static constexpr const char* COLOSSEO_RANK_PLAYER_VIEW = "COLOSSEO_RANK_PLAYER_VIEW";
    static constexpr const char* COLOSSEO_RECORD_VIEW = "COLOSSEO_RECORD_VIEW";
    static constexpr const char* DIALOG_BOX = "DIALOG_BOX";
    static constexpr const char* INTRODUCE_BOX = "INTRODUCE_BOX";
    static constexpr const char* SKIP_BOX = "SKIP_BOX";
    static constexpr const char* EXPEDITION_VIEW = "EXPEDITION_VIEW";
    static constexpr const char* MYSTICAL_LEVEL_VIEW = "MYSTICAL_LEVEL_VIEW";
    static constexpr const char* EXPEDITION_AWARD_BOX_VIEW = "EXPEDITION_AWARD_BOX_VIEW";
    static constexpr const char* GENERAL_VIEW = "GENERAL_VIEW";
    static constexpr const char* TOTEM_VIEW = "TOTEM_VIEW";
    static constexpr const char* FIGHTER_RECEIVE_VIEW = "FIGHTER_RECEIVE_VIEW";
    static constexpr const char* UNLOCK_SKILL_TIPS_VIEW = "UNLOCK_SKILL_TIPS_VIEW";
    static constexpr const char* FORMATION_VIEW = "FORMATION_VIEW";
    static constexpr const char* HANDBOOK_VIEW = "HANDBOOK_VIEW";
    static constexpr const char* MAIL_VIEW = "MAIL_VIEW";
    static constexpr const char* MANOR_UI = "MANOR_UI";
    static constexpr const char* GOAL_MISSION_VIEW = "GOAL_MISSION_VIEW";
    static constexpr const char* DAILY_MISSION_VIEW = "DAILY_MISSION_VIEW";
    static constexpr const char* MISSION_REWARD_VIEW = "MISSION_REWARD_VIEW";
    static constexpr const char* PACKAGE_VIEW = "PACKAGE_VIEW";
    static constexpr const char* PROP_UESD_VIEW = "PROP_UESD_VIEW";
    static constexpr const char* COMPOUND_VIEW = "COMPOUND_VIEW";
    static constexpr const char* BATCH_SELL_VIEW = "BATCH_SELL_VIEW";
    static constexpr const char* DETAILS_VIEW = "DETAILS_VIEW";
    static constexpr const char* VIP_VIEW = "VIP_VIEW";
    static constexpr const char* PLAYER_VIEW = "PLAYER_VIEW";
    static constexpr const char* PLAYER_SELECT_HEAD_VIEW = "PLAYER_SELECT_HEAD_VIEW";
    static constexpr const char* PLAYER_SYE_SET_VIEW = "PLAYER_SYE_SET_VIEW";
    static constexpr const char* PLAYER_GILF_EXCHANGE_VIEW = "PLAYER_GILF_EXCHANGE_VIEW";
    static constexpr const char* PLAYER_CREATE_NAME_VIEW = "PLAYER_CREATE_NAME_VIEW";
    static constexpr const char* PLAYER_FIGHTERS_POWER_VIEW = "PLAYER_FIGHTERS_POWER_VIEW";
    static constexpr const char* RANK_VIEW = "RANK_VIEW";
    static constexpr const char* EXCHANGE_VIEW = "EXCHANGE_VIEW";
    static constexpr const char* SHOP_VIEW = "SHOP_VIEW";
    static constexpr const char* TOTEMSECRET_VIEW = "TOTEMSECRET_VIEW";
    static constexpr const char* TREASURE_BOX_VIEW = "TREASURE_BOX_VIEW";
    static constexpr const char* TREASURE_AWARD_VIEW = "TREASURE_AWARD_VIEW";
    static constexpr const char* TRIAL_VIEW = "TRIAL_VIEW";
    static constexpr const char* TRIAL_AWARD_VIEW = "TRIAL_AWARD_VIEW";
    static constexpr const char* UNION_VIEW = "UNION_VIEW";
    static constexpr const char* UNION_MEMBER_CHECK_VIEW = "UNION_MEMBER_CHECK_VIEW";
    static constexpr const char* UNION_CREATE_VIEW = "UNION_CREATE_VIEW";
    static constexpr const char* UNION_WAR_VIEW = "UNION_WAR_VIEW";
    static constexpr const char* WARE_VIEW = "WARE_VIEW";
    static constexpr const char* WARE_FETTER_VIEW = "WARE_FETTER_VIEW";
    static constexpr const char* WEARWAREBOX_VIEW = "WEARWAREBOX_VIEW";
    static constexpr const char* WAREINFOPANEL_VIEW = "WAREINFOPANEL_VIEW";
    static constexpr const char* WARE_ENCHANTING_VIEW = "WARE_ENCHANTING_VIEW";
    static constexpr const char* WARE_BATCH_ADD_VIEW = "WARE_BATCH_ADD_VIEW";
    static constexpr const char* WARE_UPGRADE_STAR_VIEW = "WARE_UPGRADE_STAR_VIEW";
    static constexpr int32_t kCount = 73;
};

// A covered panel and what its sleep gave, for its wake-up.
class PanelRecord : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(View* panel, System::Object* data)
    {
        Panel = panel;
        Data = data;
    }
    KELTO_MEMBER(View*, Panel);
    KELTO_MEMBER(System::Object*, Data);
};

using ViewResult = SimpleCResultOf<View*>;

class ViewManager : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
public:
    using ViewMap = System::Collections::Generic::Dictionary<System::String*, View*>;
    using ViewList = System::Collections::Generic::List<View*>;
    // By the layer's value.
    using TypeMap = System::Collections::Generic::Dictionary<int32_t, ViewList*>;
    using OpenedMap = System::Collections::Generic::Dictionary<int32_t, ViewMap*>;
    using RecordList = System::Collections::Generic::List<PanelRecord*>;
    using TagSet = System::Collections::Generic::Dictionary<System::String*, bool>;

    void Ctor();
    // ArgumentNullException for none; a key registered before keeps its view.
    KELTO_METHOD_DECL(void, Register, (View * view));
    KELTO_METHOD_DECL(View*, GetView, (System::String * key));
    KELTO_METHOD_DECL(View*, get_Item, (System::String * key)) { return GetView(key); }
    KELTO_METHOD_DECL(bool, HasView, (System::String * key));
    // At once, the work in a fiber; ArgumentException for an unregistered
    // key. The result holds the view and succeeds once it is open (its error
    // flag when its root did not load).
    KELTO_METHOD_DECL(ViewResult*, OpenView, (System::String * key, System::Object* param));
    // How many openings were asked for: whether an event's handlers asked
    // for a screen at all.
    KELTO_PROPERTY_GET_DECL(int32_t, OpenRequests, { return openRequests; })
    // Succeeds once the view is closed; closing a covered panel finishes with
    // the error flag (and raises inside the fiber).
    KELTO_METHOD_DECL(ViewResult*, CloseView, (System::String * key));
    // Closes the current panel and every panel of the back stack, newest first.
    KELTO_METHOD_DECL(SimpleCResult*, CloseAllPanels, ());
    // Neither CLOSING nor CLOSED; false for an unregistered key.
    KELTO_METHOD_DECL(bool, IsOpened, (System::String * viewKey));
    KELTO_OVERLOAD_DECL(bool, HasOpened, (ViewType type));
    KELTO_OVERLOAD_DECL(bool, HasOpened, ()) { return openedViewMap->get_Count() > 0; }
    KELTO_METHOD_DECL(bool, IsBlocking, ());
    KELTO_METHOD_DECL(void, ShowLoading, (System::String * tag));
    KELTO_METHOD_DECL(void, HideLoading, (System::String * tag));
    KELTO_METHOD_DECL(void, CloseMainCamera, (System::String * tag));
    KELTO_METHOD_DECL(void, OpenMainCamera, (System::String * tag));
    KELTO_PROPERTY_GET_DECL(View*, CurrPanel, { return currPanel; })
    // Empties the registry, the open views, the back stack and the tag sets.
    void Dispose() override;

    KELTO_MEMBER(ViewMap*, viewMap);
    KELTO_MEMBER(TypeMap*, viewMap_type);
    KELTO_MEMBER(OpenedMap*, openedViewMap);
    KELTO_MEMBER(RecordList*, panelRecordQueue);
    KELTO_MEMBER(View*, currPanel);
    KELTO_MEMBER(TagSet*, loadingTagSet);
    KELTO_MEMBER(TagSet*, mainCameraTagSet);
    KELTO_MEMBER(int32_t, openRequests);

private:
    View* Registered(System::String* key);
    Kelto::Enumerator DoOpenView(View* view, ViewResult* result, System::Object* param);
    Kelto::Enumerator DoCloseView(View* view, ViewResult* result);
    Kelto::Enumerator DoCloseAllPanels(SimpleCResult* result);
    void RemoveOpened(View* view);
};
}  // namespace vask::zuv::basal
