// The handbook module's head: the set of equipment (and other items) the
// server lists as collected, its one event, the configuration with the
// handbook view, the event handler that places the view and the reply
// handler. A reply only adds: the set is the union of every reply since
// start-up.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::handbook
{
// What a collect entry lists; the client puts them all in one set.
enum class HandBookCollectType : int32_t
{
    EQUIP = 1,
    GENERAL = 2,
    TOTEM = 3,
};
KELTO_ENUM(HandBookCollectType)

class HandbookAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, HANDBOOK, ;)
};

class HandBookOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Ids = System::Collections::Generic::List<int32_t>;

    void Ctor() { hadGetedList = Kelto::New<Ids>(); }
    // Each id once, in the order first received.
    KELTO_METHOD_DECL(void, AddHadGeted, (int32_t itemID));
    KELTO_METHOD_DECL(bool, CheckHadGeted, (int32_t itemID)) { return hadGetedList->Contains(itemID); }
    // The collected ids whose item model is goods; an id the registry lacks
    // is not counted.
    KELTO_METHOD_DECL(int32_t, HadGetedEquipNum, ());

    KELTO_MEMBER(Ids*, hadGetedList);
};

class HandbookEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    static HandbookEvents* get_INS();
    KELTO_STATIC_MEMBER(HandbookEvents*, INS);
    // A handbook reply was applied; the sender is the owner.
    KELTO_MEMBER(E*, OnHandBooKOwnerChange);
};

class HandbookEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static HandbookEvents*, GetHandbookEvents, (System::Object*)) { return HandbookEvents::get_INS(); }
    KELTO_METHOD_DECL(static HandbookEvents::E*, GetOnHandBookOwnerChange, (HandbookEvents * events))
    {
        return Kelto::NotNull(events)->OnHandBooKOwnerChange;
    }
};

class HandbookConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigDomain, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;
};

class HandbookEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    // The handbook view's root goes under the default container.
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
};

class HandbookSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // Adds every listed id of every entry and raises OnHandBooKOwnerChange,
    // also for a reply without entries; a failed reply changes nothing.
    KELTO_METHOD_DECL(void, HandBookHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(static HandBookOwner*, GetHandBookOwner, ());
};
}  // namespace vask::zuv::handbook
