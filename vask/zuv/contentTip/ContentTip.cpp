/*
 * Decides for each tip type whether its red dot should show, remembers the answer in local data
 * and raises an event when it changes. A static map pairs types with checks that query the owners
 * of shops, missions, fighters, activities and boxes. Once the game has initialised,
 * ContentTipOwner runs two fibers: one walks all types through the checks, the other asks the
 * server for reminders at an interval. The reply is handled apart from the fibers, by a handler
 * that passes its union flags to the manor activities. The config class must have registered the
 * owner before the start event, or nothing starts.
 */
#include "vask/zuv/contentTip/ContentTip.h"

#include <cctype>
#include <initializer_list>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/contentTip/ZuvContentTipLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionTypes.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::contentTip
{
using Kelto::Member;
using T = ContentTipType;
// These names are also the local data keys of the dots, through KeyOf. Renaming a member leaves
// its stored state under the old key, and the dot then reads as not shown until the next change.
KELTO_DEFINE_ENUM_MEMBERS(ContentTipType, ::Kelto::kGameAssembly, "vask.zuv.contentTip", "ContentTipType",
                          Member("DEFAULT", T::DEFAULT), Member("NORMAL", T::NORMAL), Member("BLACK", T::BLACK),
                          Member("MYSTICAL", T::MYSTICAL), Member("EXCHANGE", T::EXCHANGE),
                          Member("CAMPAIGN_BOX", T::CAMPAIGN_BOX), Member("CAMPAIGN_BOX_NORMAL", T::CAMPAIGN_BOX_NORMAL),
                          Member("CAMPAIGN_BOX_ELITE", T::CAMPAIGN_BOX_ELITE), Member("TREASURE_BOX", T::TREASURE_BOX),
                          Member("COLOSSEO", T::COLOSSEO), Member("WARE", T::WARE), Member("GENERAL", T::GENERAL),
                          Member("TOTEM", T::TOTEM), Member("DAILY_MISSION", T::DAILY_MISSION),
                          Member("GOAL_MISSION", T::GOAL_MISSION), Member("ACTIVITY", T::ACTIVITY), Member("SIGN", T::SIGN),
                          Member("OPEN_GIFT", T::OPEN_GIFT), Member("LEVEL_GIFT", T::LEVEL_GIFT),
                          Member("ANNOUNCEMENT", T::ANNOUNCEMENT), Member("CHAT", T::CHAT), Member("MAIL", T::MAIL),
                          Member("OS_ENERGY", T::OS_ENERGY), Member("OS_CAMPAIGN", T::OS_CAMPAIGN), Member("FUND", T::FUND),
                          Member("SWITCH_ACTIVITY", T::SWITCH_ACTIVITY), Member("ENERGY_ACTIVITY", T::ENERGY_ACTIVITY),
                          Member("ACCUMULATE_CONSUME_ACTIVITY", T::ACCUMULATE_CONSUME_ACTIVITY),
                          Member("ACCUMULATE_LOGIN_ACTIVITY", T::ACCUMULATE_LOGIN_ACTIVITY))

namespace
{
// The kind is first widened to its related mission types, so a finished mission of a related type
// counts too. Without a mission owner there is no tip.
bool FinishedMissionOf(mission::MissionType type)
{
    auto* owner = basal::domain::DomainUtil::GD<mission::MissionOwner>();
    return owner != nullptr && owner->HasFinishedMission(mission::MissionTypes::GetRelateTypeList(type));
}

// The activity kinds in declaration order: the city's activity entry shows
// a dot while any of them has one.
constexpr activity::ActivityType kActivityKinds[] = {
    activity::ActivityType::ANNOUNCEMENT,
    activity::ActivityType::SIGN,
    activity::ActivityType::OPEN_GIFT,
    activity::ActivityType::LEVEL_GIFT,
    activity::ActivityType::OS_ENERGY,
    activity::ActivityType::OS_CAMPAIGN,
    activity::ActivityType::FUND,
    activity::ActivityType::OS_DAILY_PAY_PLAN,
    activity::ActivityType::OS_ACCUMULATE_PAY_PLAN,
    activity::ActivityType::SWITCH_ACTIVITY,
    activity::ActivityType::ENERGY_ACTIVITY,
    activity::ActivityType::DAILY_PAY_PLAN_ACTIVITY,
    activity::ActivityType::ACCUMULATE_PAY_PLAN_ACTIVITY,
    activity::ActivityType::ACCUMULATE_CONSUME_ACTIVITY,
    activity::ActivityType::ACCUMULATE_LOGIN_ACTIVITY,
};

void AddActivityCheck(ZuvContentTipTypes::CheckMap* map, ContentTipType type, activity::ActivityType kind)
{
    // The kind is captured by value because the check stays in the static map long after this call
    // has returned.
    map->set_Item(type, ZuvContentTipTypes::Check::FromLambda([kind] { return activity::ActivityTypes::IsShowTip(kind); }));
}

void AddShopCheck(ZuvContentTipTypes::CheckMap* map, ContentTipType type, shop::ShopType shop)
{
    map->set_Item(type, ZuvContentTipTypes::Check::FromLambda(
                            [shop] { return ZuvContentTipTypes::CheckShopRefresh(static_cast<int32_t>(shop)); }));
}

// The exchange shops, in the order their refresh is asked: the first that
// has refreshed goods shows the dot.
constexpr shop::ShopType kExchangeShops[] = {shop::ShopType::COLOSSEO, shop::ShopType::EXPEDITION, shop::ShopType::TOTEM,
                                            shop::ShopType::UNION};

// Whether a fighter of the kinds, in that order, has a tip (wares: a ware tip).
bool FighterTips(std::initializer_list<basal::domain::FighterType> kinds, bool wares)
{
    // No roster yet means no tip, and the list of kinds is built only once there is a roster to
    // ask.
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return false;
    auto* types = Kelto::New<fighter::FighterOwner::Types>();
    for (basal::domain::FighterType kind : kinds)
        types->Add(kind);
    return wares ? roster->HasWareTips(types) : roster->HasTips(types);
}

// The member's name, not its number, is the key, so reordering the enum does not mix up stored
// states.
System::String* KeyOf(ContentTipType type)
{
    return util::Enums::GetName(type);
}
}  // namespace

// Built on the first call and shared afterwards. Each check looks up its owner when invoked, so
// the map can be built before the owners are registered. No entry is made here for
// CAMPAIGN_BOX_NORMAL, COLOSSEO, CHAT or MAIL; unless a caller adds one to the returned map,
// IsShowTip logs them once and answers false.
ZuvContentTipTypes::CheckMap* ZuvContentTipTypes::GetCheckMap()
{
    if (checkShowTipMap == nullptr)
    {
        auto* map = Kelto::New<CheckMap>();
        // A constant false still serves a purpose: with an entry the type counts as known and
        // IsShowTip does not log it.
        map->set_Item(T::DEFAULT, Check::FromLambda([] { return false; }));
        AddShopCheck(map, T::NORMAL, shop::ShopType::NORMAL);
        AddShopCheck(map, T::BLACK, shop::ShopType::BLACK);
        AddShopCheck(map, T::MYSTICAL, shop::ShopType::MYSTICAL);
        // Stops at the first shop with refreshed goods, so later shops are not asked in that call.
        map->set_Item(T::EXCHANGE, Check::FromLambda([] {
            for (shop::ShopType shop : kExchangeShops)
                if (CheckShopRefresh(static_cast<int32_t>(shop)))
                    return true;
            return false;
        }));
        map->set_Item(T::CAMPAIGN_BOX, Check::FromLambda([] {
            auto* campaign = basal::domain::DomainUtil::GD<campaign::CampaignOwner>();
            return campaign != nullptr && campaign->HasBoxAwardGained();
        }));
        // Has an entry of its own that never shows; only CAMPAIGN_BOX asks the campaign owner
        // about box awards.
        map->set_Item(T::CAMPAIGN_BOX_ELITE, Check::FromLambda([] { return false; }));
        map->set_Item(T::TREASURE_BOX, Check::FromLambda([] {
            auto* boxes = basal::domain::DomainUtil::GD<treasurebox::TreasureBoxOwner>();
            return boxes != nullptr && boxes->HasFree();
        }));
        using F = basal::domain::FighterType;
        // WARE asks for ware tips with lords first, GENERAL for the other tips with generals
        // first. Both cover the same two kinds.
        map->set_Item(T::WARE, Check::FromLambda([] { return FighterTips({F::LORD, F::GENERAL}, true); }));
        map->set_Item(T::GENERAL, Check::FromLambda([] { return FighterTips({F::GENERAL, F::LORD}, false); }));
        map->set_Item(T::TOTEM, Check::FromLambda([] { return FighterTips({F::TOTEM}, false); }));
        map->set_Item(T::DAILY_MISSION, Check::FromLambda([] { return FinishedMissionOf(mission::MissionType::DAILY); }));
        map->set_Item(T::GOAL_MISSION, Check::FromLambda([] { return FinishedMissionOf(mission::MissionType::GOAL); }));
        // Covers more than the single activity entries below: the four pay plan kinds are in
        // kActivityKinds but get no entry of their own here. This dot can therefore be on while
        // none of the single ones is.
        map->set_Item(T::ACTIVITY, Check::FromLambda([] {
            for (activity::ActivityType kind : kActivityKinds)
                if (activity::ActivityTypes::IsShowTip(kind))
                    return true;
            return false;
        }));
        using A = activity::ActivityType;
        AddActivityCheck(map, T::SIGN, A::SIGN);
        AddActivityCheck(map, T::OPEN_GIFT, A::OPEN_GIFT);
        AddActivityCheck(map, T::LEVEL_GIFT, A::LEVEL_GIFT);
        AddActivityCheck(map, T::ANNOUNCEMENT, A::ANNOUNCEMENT);
        AddActivityCheck(map, T::OS_ENERGY, A::OS_ENERGY);
        AddActivityCheck(map, T::OS_CAMPAIGN, A::OS_CAMPAIGN);
        AddActivityCheck(map, T::FUND, A::FUND);
        AddActivityCheck(map, T::SWITCH_ACTIVITY, A::SWITCH_ACTIVITY);
        AddActivityCheck(map, T::ENERGY_ACTIVITY, A::ENERGY_ACTIVITY);
        AddActivityCheck(map, T::ACCUMULATE_CONSUME_ACTIVITY, A::ACCUMULATE_CONSUME_ACTIVITY);
        AddActivityCheck(map, T::ACCUMULATE_LOGIN_ACTIVITY, A::ACCUMULATE_LOGIN_ACTIVITY);
        // Published only when complete, so the null test above never takes a half-filled map for a
        // finished one.
        checkShowTipMap = map;
    }
    return checkShowTipMap;
}

// Takes the shop as a plain integer and casts it back. Without a shop owner there is no refresh to
// show.
bool ZuvContentTipTypes::CheckShopRefresh(int32_t shopType)
{
    auto* shops = basal::domain::DomainUtil::GD<shop::ShopOwner>();
    return shops != nullptr && shops->HasRefresh(static_cast<shop::ShopType>(shopType));
}

bool ZuvContentTipTypes::IsShowTip(ContentTipType type)
{
    Check* check = nullptr;
    // A type whose entry is null is treated like one without an entry and goes on to the log
    // below.
    if (GetCheckMap()->TryGetValue(type, check) && check != nullptr)
        return check->Invoke();
    if (told == nullptr)
        told = Kelto::New<Told>();
    // The check loop asks for every type on each pass, so without this set a type lacking a check
    // would be logged again every few seconds.
    if (!told->Contains(type))
    {
        told->Add(type);
        System::String* name = util::Enums::GetName(type);
        // Falls back to the number when the value has no name, so that the log line still
        // identifies it.
        LudraEngine::Debug::Log(Kelto::Str((name != nullptr ? name->ToUTF8() : std::to_string(static_cast<int32_t>(type))) +
                                           " has no red-dot check: not shown"));
    }
    return false;
}

ContentTipEventArgs* ContentTipEventArgs::Create(ContentTipType type, bool isShow)
{
    auto* args = Kelto::New<ContentTipEventArgs>();
    args->Type = type;
    args->IsShow = isShow;
    return args;
}

void ContentTipEvents::Ctor()
{
    onContentTip = Kelto::New<E>(Kelto::Str(LudraLiterals::kContentTipEventName));
}

// Made on first use and shared: senders and listeners must both come through here to meet on the
// same onContentTip event.
ContentTipEvents* ContentTipEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<ContentTipEvents>();
    return INS;
}

// The argument is ignored; every caller gets the one shared instance.
ContentTipEvents* ContentTipEventsEx::GetContentTipEvents(System::Object*)
{
    return ContentTipEvents::get_INS();
}

// Takes every value of the enum, so a new member joins the check pass without a change here. It
// still needs an entry in the check map before it can show.
void ContentTipOwner::Ctor()
{
    typesList = Kelto::New<Types>();
    Kelto::Array<ContentTipType>* values = util::Enums::GetValues<ContentTipType>();
    for (int32_t i = 0; i < values->m_Length; ++i)
        typesList->Add((*values)[i]);
    basal::Properties* properties = Zuv::GetPValue();
    // The property is in milliseconds and requestTime in seconds: 1500 gives 1.5. Missing
    // properties, a missing key and a negative value all end up as 0.
    const int32_t millis = properties != nullptr ? properties->GetInt(Kelto::Str(LudraLiterals::kContentTipIntervalKey), 0) : 0;
    // Without the property the next reminder goes out the frame after each
    // reply.
    requestTime = millis > 0 ? static_cast<float>(millis) / 1000 : 0;
}

// The two fibers run independently, so a slow server reply does not hold up the local checks. Each
// call starts another pair, which is why the config must add its listener only once.
void ContentTipOwner::Start()
{
    Zuv::RunFiber(CheckShowTipLoop().Get());
    Zuv::RunFiber(RequestCheckLoop().Get());
}

bool ContentTipOwner::GetLoacalTip(ContentTipType type)
{
    util::LocalData* data = Zuv::LocalData;
    // A type that has never been stored reads as not shown, the same as one stored as "False".
    System::String* stored = data != nullptr ? data->GetString(KeyOf(type), nullptr) : nullptr;
    if (stored == nullptr)
        return false;
    std::string text = stored->ToUTF8();
    // The comparison ignores case. The cast to unsigned char is needed because tolower is
    // undefined for negative values, which bytes outside ASCII can have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only "True" and "False" are ever written; anything else reads as not shown.
    return text == "true";
}

// Writes and sends only on a change. A first answer of false for a type never stored matches the
// default, so nothing is written and no event goes out.
void ContentTipOwner::Check(ContentTipType type, bool isShow)
{
    if (isShow == GetLoacalTip(type))
        return;
    // Must come before SendEvent, which reads the state back from local data instead of taking
    // isShow.
    if (util::LocalData* data = Zuv::LocalData)
        data->SetString(KeyOf(type), Kelto::Str(isShow ? "True" : "False"));
    SendEvent(type);
}

// Sends the stored state, not a fresh check, so it can also repeat the current state to listeners
// when nothing has changed.
void ContentTipOwner::SendEvent(ContentTipType type)
{
    ContentTipEvents::get_INS()->onContentTip->Trigger(this, ContentTipEventArgs::Create(type, GetLoacalTip(type)));
}

Kelto::Enumerator ContentTipOwner::WaitUntilNoBattle()
{
    while (Zuv::IsInBattle)
        co_yield nullptr;
}

Kelto::Enumerator ContentTipOwner::CheckPass()
{
    // Battle is only waited for before the pass begins. One that starts midway does not interrupt
    // the remaining types.
    while (Zuv::IsInBattle)
        co_yield nullptr;
    // The count is read once at the start, so a type added to the list during a pass waits for the
    // next one.
    for (int32_t i = 0, n = typesList->get_Count(); i < n; ++i)
    {
        const ContentTipType type = typesList->get_Item(i);
        Check(type, ZuvContentTipTypes::IsShowTip(type));
        // One type is checked per frame to spread the cost; a pass over the 29 enum members takes
        // about 29 frames.
        co_yield nullptr;
    }
}

// The pause follows the end of a pass, so the period is three seconds plus the length of the pass
// and any battle it waited for.
Kelto::Enumerator ContentTipOwner::CheckShowTipLoop()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(2.0f);
    for (;;)
    {
        co_yield CheckPass().Get();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(3.0f);
    }
}

Kelto::Enumerator ContentTipOwner::RequestCheckLoop()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    for (;;)
    {
        // Measured in unscaled time, so pausing or speeding up the game does not change the
        // interval. With a requestTime of 0 the loop below is skipped without a yield.
        const float start = LudraEngine::Time::get_unscaledTime();
        while (LudraEngine::Time::get_unscaledTime() - start < requestTime)
            co_yield nullptr;
        // Comes after the interval, so a reminder that falls due during a battle goes out once the
        // battle is over.
        co_yield WaitUntilNoBattle().Get();
        // A new result is needed for each round: one that had already succeeded would end the wait
        // below at once.
        Kelto::Ref<basal::SimpleCResult> answered = Kelto::New<basal::SimpleCResult>();
        basal::SimpleCResult* done = answered;
        // The callback marks the result as done without looking at the response, so an answer
        // reporting failure ends the wait as well. Reading the content is left to
        // ContentTipSOHandler.
        Kelto::NotNull(Zuv::GetService<server::PlayerService>())
            ->CheckRemind(basal::ZuvRequest::ResponseCallback::FromLambda([done](basal::ZuvResponse*) { done->SetSucceed(); }));
        // Holds the loop until the answer is in, so no second reminder is sent while one is open.
        // The interval starts again from the answer, not from the request.
        co_yield static_cast<System::Object*>(done);
    }
}

// Listens by operation id, so it receives CheckRemind replies whichever caller sent the request,
// not only those from the loop.
void ContentTipSOHandler::OnInit()
{
    AddListen(server::PlayerService::OPERATION_ID_CheckRemind, Callback::Bind<&ContentTipSOHandler::CheckRemindHandler>(this),
              basal::SOListenType::SUCCEED);
}

void ContentTipSOHandler::CheckRemindHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // A reply without a RemindDTO is passed over and leaves the activities as they were.
    if (auto* remind = response->GetDTO<dto::RemindDTO>())
        ApplyRemind(remind);
}

void ContentTipSOHandler::ApplyRemind(dto::RemindDTO* remind)
{
    Kelto::NotNull(remind);
    // The chat, arena and mail modules, which sit above this one, read the
    // reply's chat, arena and mail parts themselves.
    if (auto* activities = basal::domain::DomainUtil::GD<manor::ManorActivityOwner>())
    {
        // Both flags are set on every reply, so an activity that has ended is closed again by a
        // false value. Without a manor owner the reply's flags are dropped.
        activities->SetOpen(manor::ManorMenuType::UNION_FEAST, remind->get_unionFeast());
        activities->SetOpen(manor::ManorMenuType::UNION_WAR, remind->get_unionWar());
    }
}

void ContentTipConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    // A second call must not add another listener, or the start event would launch the owner's two
    // loops twice.
    if (startListener != nullptr)
        return;
    // The owner is looked up when the event fires, so it may be registered after this method has
    // run.
    startListener = Started::FromLambda([](auto*) {
        if (auto* owner = basal::domain::DomainUtil::GD<ContentTipOwner>())
            owner->Start();
    });
    MainEvents::get_INS()->onGameInitCompleted->Add(startListener);
}

// Registers the single owner instance that DomainUtil finds by its class, among others for the
// start listener above.
void ContentTipConfig::ConfigDomain()
{
    Config::ConfigDomain();
    Zuv::RegisterDomain(System::TypeOfClass(Kelto::ClassOf<ContentTipOwner>()), Kelto::New<ContentTipOwner>());
}

void ContentTipConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must exist by this time, since the handler is added to it directly.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<ContentTipSOHandler>());
}
}  // namespace vask::zuv::contentTip

KELTO_DEFINE(vask::zuv::contentTip::ZuvContentTipTypes)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipEventArgs)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipEvents)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipEventsEx)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipOwner)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipSOHandler)
KELTO_DEFINE(vask::zuv::contentTip::ContentTipConfig)

::vask::zuv::contentTip::ContentTipOwner* vask::zuv::basal::domain::DomainUtil::get_ContentTipOwner()
{
    // The same lookup as in the start listener, so it yields the instance registered by
    // ConfigDomain.
    return GD<::vask::zuv::contentTip::ContentTipOwner>();
}
