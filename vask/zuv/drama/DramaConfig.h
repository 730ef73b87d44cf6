// The story scenes' module: its configuration reads the two drama tables
// into their domains on a worker (a table that does not read leaves its
// domain missing and the module goes on), makes the scripted-battle manager
// and registers the dialogue, introduce and skip boxes in the guide's layer;
// its event handler hangs those boxes under the guide panel once their roots
// load. The scripted-battle manager starts the fixed battlefields of its
// table as local battles of the story type, without the server.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace dto
{
class BattlefieldDTO;
}
namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::drama
{
class DramaAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The bundle of the drama boxes' prefabs.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, UI, ;)
};

class DramaConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigViewAsync, ()) override;

    // Both owners registered (each that reads), then the battle manager made.
    static void LoadDomains(DomainPhase::Registration* registration);
    // The dialogue box, a frame, the introduce box, a frame, the skip box.
    static Kelto::Enumerator RegisterViews(basal::ViewManager* views);
};

class DramaEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
};

class DramaBattleManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using BattlefieldMap = System::Collections::Generic::Dictionary<int64_t, dto::BattlefieldDTO*>;

    void Ctor();
    KELTO_METHOD_DECL(static DramaBattleManager*, Create, ());
    // The one the module stored in the context, or none.
    KELTO_METHOD_DECL(static DramaBattleManager*, get_Current, ());
    // The table is read on the first call. True when the id is in it: its
    // battlefield (the stored object itself) goes to the local battle
    // service; false, and nothing starts, otherwise.
    KELTO_METHOD_DECL(bool, CreateBattle, (int64_t battlefieldID));
    // Every battlefield of the table, typed as a story battle, a later one of
    // an id replacing the earlier. A table that does not read logs one error
    // and counts as empty.
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(bool, get_Inited, ()) { return inited; }

    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(BattlefieldMap*, bfDTOMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::drama
