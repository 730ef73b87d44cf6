// Red dots: for a fixed list of notice kinds, whether a feature's button or
// building shows its dot. One fiber re-runs every kind's check, one kind a
// frame with 3 s of rest after a pass, stores each kind's state in the
// account's local data and fires onContentTip when a state changes; the
// other sends the reminder request at the owner's interval and feeds the
// reply to the mail, chat, arena and guild domains. Neither runs during a
// battle. The chat, mail and arena modules, which sit above this library,
// put their kinds' checks in the table themselves; a kind without a check
// is logged once and counts as not shown.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/core/Event.h"

namespace dto
{
class RemindDTO;
}

namespace vask::zuv::contentTip
{
enum class ContentTipType : int32_t
{
    DEFAULT = 0,
    NORMAL = 1,
    BLACK = 2,
    MYSTICAL = 3,
    EXCHANGE = 4,
    CAMPAIGN_BOX = 5,
    CAMPAIGN_BOX_NORMAL = 6,
    CAMPAIGN_BOX_ELITE = 7,
    TREASURE_BOX = 8,
    COLOSSEO = 9,
    WARE = 10,
    GENERAL = 11,
    TOTEM = 12,
    DAILY_MISSION = 13,
    GOAL_MISSION = 14,
    ACTIVITY = 15,
    SIGN = 16,
    OPEN_GIFT = 17,
    LEVEL_GIFT = 18,
    ANNOUNCEMENT = 19,
    CHAT = 20,
    MAIL = 21,
    OS_ENERGY = 22,
    OS_CAMPAIGN = 23,
    FUND = 24,
    SWITCH_ACTIVITY = 28,
    ENERGY_ACTIVITY = 29,
    ACCUMULATE_CONSUME_ACTIVITY = 32,
    ACCUMULATE_LOGIN_ACTIVITY = 33,
};
KELTO_ENUM(ContentTipType)

class ZuvContentTipTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Check = Kelto::Delegate<bool()>;
    using CheckMap = System::Collections::Generic::Dictionary<ContentTipType, Check*>;
    using Told = System::Collections::Generic::List<ContentTipType>;
    // Asked anew on every call; a kind without a check is logged (once) and false.
    KELTO_METHOD_DECL(static bool, IsShowTip, (ContentTipType type));
    // The shop of the type has refreshed goods (false without a shop owner).
    KELTO_METHOD_DECL(static bool, CheckShopRefresh, (int32_t shopType));
    // Every kind's check but those the chat, mail, arena and campaign
    // screens install (CHAT, MAIL, COLOSSEO, CAMPAIGN_BOX_NORMAL).
    static CheckMap* GetCheckMap();
    KELTO_STATIC_MEMBER(CheckMap*, checkShowTipMap);
    KELTO_STATIC_MEMBER(Told*, told);
};

class ContentTipEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ContentTipEventArgs*, Create, (ContentTipType type, bool isShow));
    KELTO_MEMBER(ContentTipType, Type);
    KELTO_MEMBER(bool, IsShow);
};

class ContentTipEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<ContentTipEventArgs*, System::Object*>;
    void Ctor();
    static ContentTipEvents* get_INS();
    KELTO_STATIC_MEMBER(ContentTipEvents*, INS);
    KELTO_MEMBER(E*, onContentTip);
};

class ContentTipEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static ContentTipEvents*, GetContentTipEvents, (System::Object * context));
};

class ContentTipOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Types = System::Collections::Generic::List<ContentTipType>;
    // The kinds in declaration order; the reminder interval from the
    // tunable values (milliseconds). A missing interval means 1 s: none at
    // all would send a request in every frame.
    void Ctor();
    // Both loops as fibers: the checks, then the reminders.
    KELTO_METHOD_DECL(void, Start, ());
    // A changed state is stored and announced; an unchanged one does nothing.
    KELTO_METHOD_DECL(void, Check, (ContentTipType type, bool isShow));
    KELTO_METHOD_DECL(void, SendEvent, (ContentTipType type));
    // False for a kind never stored or stored empty.
    KELTO_METHOD_DECL(static bool, GetLoacalTip, (ContentTipType type));
    KELTO_METHOD_DECL(Kelto::Enumerator, CheckShowTipLoop, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, RequestCheckLoop, ());
    // One pass over every kind, a kind a frame, after the battle test.
    KELTO_METHOD_DECL(Kelto::Enumerator, CheckPass, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitUntilNoBattle, ());

    KELTO_MEMBER(Types*, typesList);
    KELTO_MEMBER(float, requestTime);
};

// The reminder reply's effects: the guild's two timed entries of the city.
// Its chat, arena and mail parts are the chat, arena and mail modules' own
// listeners' to the same reply (those modules sit above this library).
class ContentTipSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, CheckRemindHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(static void, ApplyRemind, (dto::RemindDTO * remind));
};

class ContentTipConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigDomain, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    // Starts the registered owner's loops once the game has been entered.
    using Started = vask::core::Event<vask::core::EventArgs*, System::Object*>::Handler;
    KELTO_STATIC_MEMBER(Started*, startListener);
};
}  // namespace vask::zuv::contentTip
