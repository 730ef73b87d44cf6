// The server-timed activity switches: the switch table's rows (texts, the
// level the link needs, the link) and the switches the server reports on,
// each open strictly between its two times against the server clock. The
// list is replaced whole by each reply; openness is never stored. Main
// thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::activity
{
class ActivitySwitchModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, Introduce);
    KELTO_MEMBER(int32_t, OpenLevel);
    KELTO_MEMBER(System::String*, OperationType);
    KELTO_MEMBER(Texts*, OperationParam);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::ACTIVITY_SWITCH; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }
    // EMPTY for no text or the no-link marker; ArgumentException for a text
    // that names no operation.
    KELTO_PROPERTY_GET_DECL(mission::MissionOperationType, MissionOperationType, ;)
};

class ActivitySwitch : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int64_t, OpenTime);
    KELTO_MEMBER(int64_t, CloseTime);
    KELTO_MEMBER(double, Value);

    // The registry's row (its errors for none).
    KELTO_PROPERTY_GET_DECL(ActivitySwitchModel*, Model, ;)
    KELTO_PROPERTY_GET_DECL(mission::MissionOperationType, MissionOperationType, { return get_Model()->get_MissionOperationType(); })
    KELTO_PROPERTY_GET_DECL(int32_t, OpenLevel, { return get_Model()->OpenLevel; })
    // OpenTime < the server's now < CloseTime.
    KELTO_PROPERTY_GET_DECL(bool, IsOpen, ;)
};

class ActivitySwitchOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Switches = System::Collections::Generic::List<ActivitySwitch*>;

    // A reply is cut at this many switches (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor() { list = Kelto::New<Switches>(); }
    KELTO_METHOD_DECL(void, AddSwitch, (ActivitySwitch * item)) { list->Add(Kelto::NotNull(item)); }
    KELTO_METHOD_DECL(void, Clear, ()) { list->Clear(); }
    // The owner's list, sorted in place by opening time.
    KELTO_METHOD_DECL(Switches*, GetSwitchList, ());
    // A new list of the switches open now, by opening time.
    KELTO_METHOD_DECL(Switches*, GetOpenSwitchList, ());
    // Some switch open now (false for none).
    KELTO_METHOD_DECL(bool, HasSwitch, ());

    // A switch list reply: the owner emptied, then each switch appended, then
    // OnSwitchOwnerChanged. A failed reply changes nothing.
    KELTO_METHOD_DECL(static void, GetActivitySwitchesHandler, (basal::ZuvResponse * response));
    // The reply's sink and the switch kind's open test (no red dot).
    static void Install();

    KELTO_MEMBER(Switches*, list, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::activity
