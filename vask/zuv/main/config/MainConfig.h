// The main module's configuration, run once after the configuration store
// is in place and before the features' own: its event handler, the shared
// domain owners and item tables, the purchase replies' handler, the blocked-word list, and
// the shared views.
//
// Tables are parsed on a worker thread while login fibers run; the domains
// are registered on the main thread, in the frame the worker ends, so no
// fiber ever sees a half-made owner.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::main
{
// Sees every successful purchase reply, whoever asked.
class MainSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // A failed reply or one without its body changes nothing.
    KELTO_METHOD_DECL(void, BuyResourceHandler, (basal::ZuvResponse * response));
};

// What the worker parsed, for the main thread to register.
class MainTables : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Rows = System::Collections::Generic::List<System::Object*>;
    void Ctor();
    // Each table's rows in order; a table that did not parse adds none.
    KELTO_MEMBER(Rows*, itemRows);
    KELTO_MEMBER(System::Object*, demandTypes);
    KELTO_MEMBER(System::Object*, actions);
};

class MainConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigOtherAsync, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigViewAsync, ()) override;
    // The shared views, registered one a frame; the three box containers are
    // opened once (which loads them), and the pop-up and confirm boxes'
    // closed again until a box is asked for.
    static constexpr int32_t kSharedViewCount = 10;

    // The worker's part of the domain phase.
    KELTO_METHOD_DECL(static MainTables*, ParseTables, ());
    // The main thread's part: registers the owners in order, fills the item
    // registry, closes every configured feature, makes the remote store.
    KELTO_METHOD_DECL(static void, RegisterDomains, (MainTables * tables));

private:
    Kelto::Enumerator DoConfigDomain();
    Kelto::Enumerator DoConfigOther();
    Kelto::Enumerator DoConfigView();
};
}  // namespace vask::zuv::main
