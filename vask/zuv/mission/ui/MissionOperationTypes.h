// A mission's go-to: the operation its row names, run with the row's text
// parameters, takes the player where the mission's work is done (a screen,
// a tab of one, the buy-resource box, a campaign level, a shop, a trial or
// the VIP screen). MissionOperationManager brings a mission panel hidden by
// a go-to back when the view the go-to opened closes.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/mission/MissionTypes.h"

namespace vask::zuv::mission
{
class MissionOperationTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Params = System::Collections::Generic::List<System::String*>;
    using Operation = Kelto::Delegate<void(Params*)>;
    using OperationMap = System::Collections::Generic::Dictionary<MissionOperationType, Operation*>;
    // Waited before selecting a tab whose group is not registered yet.
    static constexpr float kUnregisteredTabDelay = 1.0f;

    // The type's action with the list. A parameter that names no member of
    // its enumeration, or a number that is no decimal, raises
    // ArgumentException (or FormatException) where it is read: the rows are
    // expected to be well-formed, and the caller logs whose row it was.
    KELTO_METHOD_DECL(static void, DoOperation, (MissionOperationType type, Params* params));
    KELTO_STATIC_OVERLOAD_DECL(void, OpenView, (System::String * key));
    KELTO_STATIC_OVERLOAD_DECL(void, OpenView, (System::String * key, System::Object* param));
    // Selects the tab a frame later, or a second and a frame later while the
    // tab registry does not know the group.
    KELTO_METHOD_DECL(static void, OpenTab, (common::ZuvTabType group, int32_t index));
    KELTO_METHOD_DECL(static Kelto::Enumerator, SelectTab, (common::ZuvTabType group, int32_t index));

    KELTO_STATIC_MEMBER(OperationMap*, operationMap);

private:
    static OperationMap* Operations();
};

class MissionOperationManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    // Listens to the views' closing from its making on.
    void Ctor();
    KELTO_METHOD_DECL(static MissionOperationManager*, Get, ());
    KELTO_METHOD_DECL(void, Init, ()) {}
    // The view the go-to opened closing shows the panel it hid again,
    // refreshed; a mission panel closing forgets the opened view.
    KELTO_METHOD_DECL(void, CloseViewHandler, (ViewInfo * info));

    KELTO_STATIC_MEMBER(MissionOperationManager*, INS);
    KELTO_MEMBER(System::String*, OpenViewKey);
    KELTO_MEMBER(System::String*, OpenMissionViewKey);
};
}  // namespace vask::zuv::mission
