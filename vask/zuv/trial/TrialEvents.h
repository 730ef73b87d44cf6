// The trial module's one event: the owner took a family reply
// (onChangedTrialDomain, sender the operation handler, an empty argument).
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::trial
{
class TrialEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static TrialEvents* get_INS();
    KELTO_STATIC_MEMBER(TrialEvents*, INS);
    KELTO_MEMBER(E*, onChangedTrialDomain);
};

class TrialEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static TrialEvents*, GetTrialEvents, (System::Object*)) { return TrialEvents::get_INS(); }
};
}  // namespace vask::zuv::trial
