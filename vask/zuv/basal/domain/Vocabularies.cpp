#include "vask/zuv/basal/domain/Vocabularies.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::basal::domain
{
KELTO_DEFINE_ENUM_MEMBERS(Quality, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "Quality",
                          Kelto::Member("WHITE", Quality::WHITE), Kelto::Member("GREEN", Quality::GREEN),
                          Kelto::Member("BLUE", Quality::BLUE), Kelto::Member("PURPLE", Quality::PURPLE),
                          Kelto::Member("ORANGE", Quality::ORANGE), Kelto::Member("GOLD", Quality::GOLD))
}  // namespace vask::zuv::basal::domain
