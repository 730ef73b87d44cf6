// The main city's one event set and its arguments. The city opens no
// feature screen itself: building and menu clicks are announced here and the
// feature modules answer them; the main module announces newly opened
// functions and timed shops, which the city scene shows.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace vask::zuv::manor
{
class BuildingInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static BuildingInfo*, Create, (BuildingType type));
    KELTO_METHOD_DECL(int32_t, GetID, ()) { return static_cast<int32_t>(id); }
    KELTO_METHOD_DECL(BuildingType, GetBuildingType, ()) { return id; }
    KELTO_MEMBER(BuildingType, id);
};

class ManorMenuInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static ManorMenuInfo*, Create, (ManorMenuType type));
    KELTO_METHOD_DECL(int32_t, GetID, ()) { return static_cast<int32_t>(type); }
    KELTO_METHOD_DECL(ManorMenuType, GetManorMenuType, ()) { return type; }
    KELTO_MEMBER(ManorMenuType, type);
};

class BuildingClickArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static BuildingClickArgs*, Create, (BuildingInfo * info));
    KELTO_METHOD_DECL(BuildingInfo*, get_Info, ()) { return info; }
    KELTO_MEMBER(BuildingInfo*, info);
};

class ManorMenuArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ManorMenuArgs*, Create, (ManorMenuInfo * info));
    KELTO_METHOD_DECL(ManorMenuInfo*, get_Info, ()) { return info; }
    KELTO_MEMBER(ManorMenuInfo*, info);
};

class ShowBuildingArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ShowBuildingArgs*, Create, (int32_t id));
    KELTO_MEMBER(int32_t, ID);
};

class FuncSycArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    using Ids = System::Collections::Generic::List<int32_t>;
    KELTO_METHOD_DECL(static FuncSycArgs*, Create, (Ids * list));
    KELTO_MEMBER(Ids*, FuncSysList);
};

class ManorEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static ManorEvents* get_INS();
    KELTO_STATIC_MEMBER(ManorEvents*, INS);

    KELTO_MEMBER(E<BuildingClickArgs*>*, onBuildingClick);
    KELTO_MEMBER(E<ManorMenuArgs*>*, onManorMenuClick);
    KELTO_MEMBER(E<FuncSycArgs*>*, onOpenModule);
    KELTO_MEMBER(E<ShowBuildingArgs*>*, onShowBuilding);
    KELTO_MEMBER(E<ShowBuildingArgs*>*, onUnShowBuilding);
};

class ManorEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever context is passed.
    KELTO_METHOD_DECL(static ManorEvents*, GetManorEvents, (System::Object * context));
};
}  // namespace vask::zuv::manor
