/*
 * Builds the city's events and the argument objects they carry. A click is wrapped twice: a
 * building or menu type goes into an info object, and that into the args of the matching event.
 * Opening modules and showing or hiding a building skip the info step, as their args hold a list
 * or a bare id. The events live on one shared ManorEvents, created on the first request.
 */
#include "vask/zuv/modules/manor/ManorEvents.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::manor
{
// Each name is spelled out as text beside its enumerator, so renaming an enumerator means changing
// both by hand.
KELTO_DEFINE_ENUM_MEMBERS(
    BuildingType, ::Kelto::kGameAssembly, "vask.zuv.manor", "BuildingType",
    Kelto::Member("TREASURE_BOX", BuildingType::TREASURE_BOX), Kelto::Member("EXCHANGE", BuildingType::EXCHANGE),
    Kelto::Member("MAIL", BuildingType::MAIL), Kelto::Member("UNION", BuildingType::UNION),
    Kelto::Member("BLACK_MARKET", BuildingType::BLACK_MARKET), Kelto::Member("COLOSSEO", BuildingType::COLOSSEO),
    Kelto::Member("DAILY_EXPERIENCE", BuildingType::DAILY_EXPERIENCE), Kelto::Member("SHOP", BuildingType::SHOP),
    Kelto::Member("MYSTICAL", BuildingType::MYSTICAL), Kelto::Member("DAILY_HUNTING", BuildingType::DAILY_HUNTING),
    Kelto::Member("SMELT", BuildingType::SMELT), Kelto::Member("TOTEM_SECRET", BuildingType::TOTEM_SECRET),
    Kelto::Member("CAMPAIGN", BuildingType::CAMPAIGN))
KELTO_DEFINE_ENUM_MEMBERS(ManorMenuType, ::Kelto::kGameAssembly, "vask.zuv.manor", "ManorMenuType",
                          Kelto::Member("WARE", ManorMenuType::WARE), Kelto::Member("TOTEM", ManorMenuType::TOTEM),
                          Kelto::Member("GENERAL", ManorMenuType::GENERAL),
                          Kelto::Member("BACKPACK", ManorMenuType::BACKPACK),
                          Kelto::Member("ACTIVITY", ManorMenuType::ACTIVITY),
                          Kelto::Member("TARGET", ManorMenuType::TARGET),
                          Kelto::Member("LIVELY", ManorMenuType::LIVELY), Kelto::Member("RANK", ManorMenuType::RANK),
                          Kelto::Member("UNION_FEAST", ManorMenuType::UNION_FEAST),
                          Kelto::Member("FUND", ManorMenuType::FUND),
                          Kelto::Member("UNION_WAR", ManorMenuType::UNION_WAR))

BuildingInfo* BuildingInfo::Create(BuildingType type)
{
    // Create(BuildingType::MAIL), for example, gives an info whose id is MAIL, ready for
    // BuildingClickArgs::Create.
    auto* info = Kelto::New<BuildingInfo>();
    info->id = type;
    return info;
}

ManorMenuInfo* ManorMenuInfo::Create(ManorMenuType type)
{
    auto* info = Kelto::New<ManorMenuInfo>();
    info->type = type;
    return info;
}

BuildingClickArgs* BuildingClickArgs::Create(BuildingInfo* info)
{
    auto* args = Kelto::New<BuildingClickArgs>();
    args->info = info;
    return args;
}

ManorMenuArgs* ManorMenuArgs::Create(ManorMenuInfo* info)
{
    auto* args = Kelto::New<ManorMenuArgs>();
    args->info = info;
    return args;
}

ShowBuildingArgs* ShowBuildingArgs::Create(int32_t id)
{
    auto* args = Kelto::New<ShowBuildingArgs>();
    // A plain integer, not checked against BuildingType here.
    args->ID = id;
    return args;
}

FuncSycArgs* FuncSycArgs::Create(Ids* list)
{
    auto* args = Kelto::New<FuncSycArgs>();
    // The list is assigned as given, with no null or empty check, so a handler has to allow for
    // what the sender passed.
    args->FuncSysList = list;
    return args;
}

namespace
{
// TArgs fixes what an event's handlers receive; the full name is passed as text and is not derived
// from the field.
template <class TArgs>
ManorEvents::E<TArgs>* Named(const char* fullName)
{
    return Kelto::New<ManorEvents::E<TArgs>>(Kelto::Str(fullName));
}
}  // namespace

void ManorEvents::Ctor()
{
    onBuildingClick = Named<BuildingClickArgs*>("ManorEvents.onBuildingClick");
    onManorMenuClick = Named<ManorMenuArgs*>("ManorEvents.onManorMenuClick");
    onOpenModule = Named<FuncSycArgs*>("ManorEvents.onOpenModule");
    // Showing and hiding share one args type, so only the event itself tells a handler which of
    // the two is meant.
    onShowBuilding = Named<ShowBuildingArgs*>("ManorEvents.onShowBuilding");
    onUnShowBuilding = Named<ShowBuildingArgs*>("ManorEvents.onUnShowBuilding");
}

ManorEvents* ManorEvents::get_INS()
{
    // Later calls return this same object, so senders and listeners meet on the same events.
    // Replacing it would leave earlier handlers on the old one.
    if (INS == nullptr)
        INS = Kelto::New<ManorEvents>();
    return INS;
}

ManorEvents* ManorEventsEX::GetManorEvents(System::Object*)
{
    // The object passed in is not read, so nullptr gives the same result as an instance.
    return ManorEvents::get_INS();
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::BuildingInfo)
KELTO_DEFINE(vask::zuv::manor::ManorMenuInfo)
KELTO_DEFINE(vask::zuv::manor::BuildingClickArgs)
KELTO_DEFINE(vask::zuv::manor::ManorMenuArgs)
KELTO_DEFINE(vask::zuv::manor::ShowBuildingArgs)
KELTO_DEFINE(vask::zuv::manor::FuncSycArgs)
KELTO_DEFINE(vask::zuv::manor::ManorEvents)
KELTO_DEFINE(vask::zuv::manor::ManorEventsEX)
