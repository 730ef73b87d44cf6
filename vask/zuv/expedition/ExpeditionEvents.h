// The expedition's two events, one set made on first use; each carries an
// empty argument and the firing object as its sender.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::expedition
{
class ExpeditionEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    static ExpeditionEvents* get_INS();
    KELTO_STATIC_MEMBER(ExpeditionEvents*, INS);

    // The information was replaced, a challenge level ran out, a lost
    // battle ended or the award box closed.
    KELTO_MEMBER(E*, OnChangedExpeditionInfo);
    // The alteration block brought new or changed challenge levels.
    KELTO_MEMBER(E*, OnHasNewMystical);
};

class ExpeditionEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static ExpeditionEvents*, GetExpeditionEvents, (System::Object*))
    {
        return ExpeditionEvents::get_INS();
    }
};
}  // namespace vask::zuv::expedition
