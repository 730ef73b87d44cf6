// The formation module's events, one set made on first use: a formation of
// the owner changed (onFormationOwnerChanged, sender the owner) and a battle
// request or defensive save from a formation succeeded (onFormationCompleted,
// no argument object).
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::formation
{
class FormationEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    static FormationEvents* get_INS();
    KELTO_STATIC_MEMBER(FormationEvents*, INS);

    KELTO_MEMBER(E*, onFormationOwnerChanged);
    KELTO_MEMBER(E*, onFormationCompleted);
};

class FormationEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static FormationEvents*, GetFormationEvents, (System::Object*)) { return FormationEvents::get_INS(); }
};
}  // namespace vask::zuv::formation
