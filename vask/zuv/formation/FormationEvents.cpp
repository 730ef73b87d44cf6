/*
 * Names the two events by their position in a literal table and hands out one shared set; after
 * INS is cleared, the next get_INS builds a new set without the earlier handlers.
 */
#include "vask/zuv/formation/FormationEvents.h"

#include "vask/zuv/formation/ZuvFormationLiterals.h"

namespace vask::zuv::formation
{
namespace L = LudraLiterals;

void FormationEvents::Ctor()
{
    onFormationOwnerChanged = Kelto::New<E>(Kelto::Str(L::kFormationEventNames[0]));
    onFormationCompleted = Kelto::New<E>(Kelto::Str(L::kFormationEventNames[1]));
}

FormationEvents* FormationEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<FormationEvents>();
    return INS;
}
}  // namespace vask::zuv::formation

KELTO_DEFINE(vask::zuv::formation::FormationEvents)
KELTO_DEFINE(vask::zuv::formation::FormationEventsEX)
