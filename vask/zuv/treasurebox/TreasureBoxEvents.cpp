/*
 * Creates the shared event set on the first get_INS call and returns the same object afterwards,
 * so subscribers and the operation handler meet on one event.
 */
#include "vask/zuv/treasurebox/TreasureBoxEvents.h"

namespace vask::zuv::treasurebox
{
void TreasureBoxEvents::Ctor()
{
    onTreasureBoxOwnerChanged = Kelto::New<E>(Kelto::Str("TreasureBoxEvents.onTreasureBoxOwnerChanged"));
}

TreasureBoxEvents* TreasureBoxEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<TreasureBoxEvents>();
    return INS;
}
}  // namespace vask::zuv::treasurebox

KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxEvents)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxEventsEX)
