/*
 * Builds both expedition events on the first get_INS call and hands out that same set afterwards,
 * so an Add made in one place and a Remove made in another reach the same event objects.
 */
#include "vask/zuv/expedition/ExpeditionEvents.h"

#include <string>

namespace vask::zuv::expedition
{
namespace
{
ExpeditionEvents::E* Named(const char* name)
{
    return Kelto::New<ExpeditionEvents::E>(Kelto::Str(std::string("ExpeditionEvents.") + name));
}
}  // namespace

void ExpeditionEvents::Ctor()
{
    OnChangedExpeditionInfo = Named("OnChangedExpeditionInfo");
    OnHasNewMystical = Named("OnHasNewMystical");
}

ExpeditionEvents* ExpeditionEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<ExpeditionEvents>();
    return INS;
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionEvents, "", "ExpeditionEvents")
KELTO_DEFINE_NAMED(vask::zuv::expedition::ExpeditionEventsEx, "", "ExpeditionEventsEx")
