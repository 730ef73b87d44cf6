/*
 * get_INS makes the shared event set on the first call and returns that same set afterwards, so
 * subscribers and senders meet on one event object.
 */
#include "vask/zuv/totemsecret/TotemSecretEvents.h"

#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"

namespace vask::zuv::totemsecret
{
void TotemSecretEvents::Ctor()
{
    onChangedTotemSecretDomain = Kelto::New<E>(Kelto::Str(LudraLiterals::kTotemSecretChangedEventName));
}

TotemSecretEvents* TotemSecretEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<TotemSecretEvents>();
    return INS;
}
}  // namespace vask::zuv::totemsecret

KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretEvents)
KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretEventsEX)
