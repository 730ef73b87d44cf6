// The feature modules' configurations in the order the login runs them after
// the main module's: each one's phases end before the next one's start, so a
// module may count on the tables and owners of every module listed before it.
// Made once; every run of the list runs the same objects.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
class Config;
}

namespace vask::zuv
{
class ModuleConfigs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using List = Kelto::Array<basal::Config*>;

    // The list, made on first use.
    static List* get_CONFIGS();
    // The first configuration, then each of the list, every one to its end
    // before the next; Zuv::ModuleConfigsOK once all ran. One whose phase
    // failed stops the run there (logged with its reason): a module without
    // its owners would fail every screen after it, so the game is never
    // entered.
    KELTO_METHOD_DECL(static Kelto::Enumerator, Run, (basal::Config * first, List* configs));
    KELTO_STATIC_MEMBER(List*, CONFIGS);
};
}  // namespace vask::zuv
