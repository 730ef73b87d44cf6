// The treasure-box module's one event: the boxes changed after a reply
// (onTreasureBoxOwnerChanged, sender the operation handler, an empty
// argument).
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::treasurebox
{
class TreasureBoxEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static TreasureBoxEvents* get_INS();
    KELTO_STATIC_MEMBER(TreasureBoxEvents*, INS);
    KELTO_MEMBER(E*, onTreasureBoxOwnerChanged);
};

class TreasureBoxEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static TreasureBoxEvents*, GetTreasureBoxEvents, (System::Object*)) { return TreasureBoxEvents::get_INS(); }
};
}  // namespace vask::zuv::treasurebox
