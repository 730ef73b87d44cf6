// The totem module's one event: a totem was stored in the owner
// (onChangedTotemSecretDomain, sender the owner, an empty argument).
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::totemsecret
{
class TotemSecretEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static TotemSecretEvents* get_INS();
    KELTO_STATIC_MEMBER(TotemSecretEvents*, INS);
    KELTO_MEMBER(E*, onChangedTotemSecretDomain);
};

class TotemSecretEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static TotemSecretEvents*, GetTotemSecretEvents, (System::Object*)) { return TotemSecretEvents::get_INS(); }
};
}  // namespace vask::zuv::totemsecret
