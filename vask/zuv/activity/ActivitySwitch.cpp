/*
 * Turns the server's switch replies into the owner's list and answers which switches are open at
 * the moment of asking. Install comes first: it hands the reply handler to ActivitySOHandler and
 * the open test to ActivityTypes. From then on a reply rebuilds the list of the
 * ActivitySwitchOwner found through DomainUtil, and the open test reads that same owner. The
 * server clock is read at each question, so a switch can open or close between two replies without
 * an event from here.
 */
#include "vask/zuv/activity/ActivitySwitch.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/ActivitySwitchDTO.h"
#include "vask/dto/ActivitySwitchListDTO.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::activity
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

mission::MissionOperationType ActivitySwitchModel::get_MissionOperationType()
{
    // The null test has to come first, as both later tests call through the pointer. The marker is
    // caught here because it names no operation and ToEnum would reject it.
    if (OperationType == nullptr || OperationType->get_Length() == 0 || OperationType->ToUTF8() == L::kSwitchNoLinkMarker)
        return mission::MissionOperationType::EMPTY;
    return util::Enums::ToEnum<mission::MissionOperationType>(OperationType);
}

ActivitySwitchModel* ActivitySwitch::get_Model()
{
    return DomainUtil::GetModel<ActivitySwitchModel>(ItemID);
}

bool ActivitySwitch::get_IsOpen()
{
    // Read once, so both bounds are held against the same instant. With times 100 and 200 the
    // switch is open from 101 to 199; equal or reversed times never open.
    const int64_t now = ZuvClock::GetServerTime();
    return OpenTime < now && now < CloseTime;
}

namespace
{
// A stable insertion sort in place: the strict comparison leaves switches with equal opening times
// in their order. Times 30, 10, 20 become 10, 30, 20 and then 10, 20, 30.
void SortByOpening(ActivitySwitchOwner::Switches* switches)
{
    for (int32_t i = 1, n = switches->get_Count(); i < n; ++i)
    {
        ActivitySwitch* moving = switches->get_Item(i);
        int32_t j = i;
        for (; j > 0 && switches->get_Item(j - 1)->OpenTime > moving->OpenTime; --j)
            switches->set_Item(j, switches->get_Item(j - 1));
        switches->set_Item(j, moving);
    }
}
}  // namespace

ActivitySwitchOwner::Switches* ActivitySwitchOwner::GetSwitchList()
{
    SortByOpening(list);
    // This is the live list, not a copy: the next successful reply empties and refills it in the
    // caller's hands.
    return list;
}

ActivitySwitchOwner::Switches* ActivitySwitchOwner::GetOpenSwitchList()
{
    auto* open = Kelto::New<Switches>();
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
        if (list->get_Item(i)->get_IsOpen())
            open->Add(list->get_Item(i));
    SortByOpening(open);
    return open;
}

bool ActivitySwitchOwner::HasSwitch()
{
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
        if (list->get_Item(i)->get_IsOpen())
            return true;
    return false;
}

void ActivitySwitchOwner::GetActivitySwitchesHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* owner = DomainUtil::GD<ActivitySwitchOwner>();
    auto* reply = response->GetDTO<dto::ActivitySwitchListDTO>();
    if (owner == nullptr || reply == nullptr)
        return;
    // Reached only once the reply has proved usable, so the former switches survive a failed one.
    // A successful reply without records still empties the list and is announced.
    owner->Clear();
    auto* records = reply->get_swithesList();
    const int32_t n = records != nullptr ? records->get_Count() : 0;
    if (n > kMaxEntries)
        LudraEngine::Debug::LogWarning(Kelto::Str("A switch list of " + std::to_string(n) + " switches; the switches past " +
                                                  std::to_string(kMaxEntries) + " are left out"));
    // A null record is skipped but still uses up one of the kMaxEntries places.
    for (int32_t i = 0; i < n && i < kMaxEntries; ++i)
    {
        dto::ActivitySwitchDTO* record = records->get_Item(i);
        if (record == nullptr)
            continue;
        auto* made = Kelto::New<ActivitySwitch>();
        made->ItemID = record->get_itemID();
        made->OpenTime = record->get_onTime();
        made->CloseTime = record->get_offTime();
        made->Value = record->get_value();
        owner->AddSwitch(made);
    }
    // Triggered once, after the last switch is added, so listeners see the complete list.
    ActivityEventsEx::GetOnSwitchOwnerChanged()->Trigger(owner, Kelto::New<vask::core::EventArgs>());
}

namespace
{
bool AnySwitch()
{
    auto* owner = DomainUtil::GD<ActivitySwitchOwner>();
    return owner != nullptr && owner->HasSwitch();
}
}  // namespace

void ActivitySwitchOwner::Install()
{
    ActivitySOHandler::SetReplySink(server::ActivityService::OPERATION_ID_GetActivitySwitches,
                                    ActivitySOHandler::Sink::FromLambda(&GetActivitySwitchesHandler));
    // Replaces the test from ActivityTypes::Build that answers false for this kind; the null
    // removes its red-dot test.
    ActivityTypes::SetChecks(ActivityType::SWITCH_ACTIVITY, ActivityTypes::Check::FromLambda(&AnySwitch), nullptr);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivitySwitchModel)
KELTO_DEFINE(vask::zuv::activity::ActivitySwitch)
KELTO_DEFINE(vask::zuv::activity::ActivitySwitchOwner)

::vask::zuv::activity::ActivitySwitchOwner* vask::zuv::basal::domain::DomainUtil::get_ActivitySwitchOwner()
{
    return GD<::vask::zuv::activity::ActivitySwitchOwner>();
}
