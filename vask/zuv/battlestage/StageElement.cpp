/*
 * Registers the load-state enum, the element interface and the id counter with the script runtime
 * under their script namespace and names.
 */
#include "vask/zuv/battlestage/StageElement.h"

namespace vask::zuv::battlestage
{
KELTO_DEFINE_ENUM(StageElementState, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "StageElementState")
}  // namespace vask::zuv::battlestage

using namespace vask::zuv::battlestage;

KELTO_DEFINE_NAMED(StageElement, "vask.zuv.battlestage", "StageElement")
KELTO_DEFINE_NAMED(StageElementID, "vask.zuv.battlestage", "StageElementID")
