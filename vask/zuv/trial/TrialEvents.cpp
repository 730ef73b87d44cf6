/*
 * The set is built on the first get_INS call and kept in INS, so whoever triggers the event and
 * whoever listens share one object.
 */
#include "vask/zuv/trial/TrialEvents.h"

#include "vask/zuv/trial/ZuvTrialLiterals.h"

namespace vask::zuv::trial
{
void TrialEvents::Ctor()
{
    onChangedTrialDomain = Kelto::New<E>(Kelto::Str(LudraLiterals::kTrialChangedEventName));
}

TrialEvents* TrialEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<TrialEvents>();
    return INS;
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::TrialEvents)
KELTO_DEFINE(vask::zuv::trial::TrialEventsEx)
