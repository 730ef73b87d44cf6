#include "vask/zuv/basal/domain/Vocabularies.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::basal::domain
{
KELTO_DEFINE_ENUM_MEMBERS(Quality, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "Quality",
                          Kelto::Member("WHITE", Quality::WHITE), Kelto::Member("GREEN", Quality::GREEN),
                          Kelto::Member("BLUE", Quality::BLUE), Kelto::Member("PURPLE", Quality::PURPLE),
                          Kelto::Member("ORANGE", Quality::ORANGE), Kelto::Member("GOLD", Quality::GOLD))
KELTO_DEFINE_ENUM_MEMBERS(FighterType, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FighterType",
                          Kelto::Member("LORD", FighterType::LORD), Kelto::Member("GENERAL", FighterType::GENERAL),
                          Kelto::Member("TOTEM", FighterType::TOTEM), Kelto::Member("MONSTER", FighterType::MONSTER))
KELTO_DEFINE_ENUM_MEMBERS(FighterQuality, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FighterQuality",
                          Kelto::Member("WHITE", FighterQuality::WHITE), Kelto::Member("GREEN", FighterQuality::GREEN),
                          Kelto::Member("GREEN_1", FighterQuality::GREEN_1), Kelto::Member("BLUE", FighterQuality::BLUE),
                          Kelto::Member("BLUE_1", FighterQuality::BLUE_1), Kelto::Member("BLUE_2", FighterQuality::BLUE_2),
                          Kelto::Member("PURPLE", FighterQuality::PURPLE),
                          Kelto::Member("PURPLE_1", FighterQuality::PURPLE_1),
                          Kelto::Member("PURPLE_2", FighterQuality::PURPLE_2),
                          Kelto::Member("PURPLE_3", FighterQuality::PURPLE_3),
                          Kelto::Member("ORANGE", FighterQuality::ORANGE),
                          Kelto::Member("ORANGE_1", FighterQuality::ORANGE_1),
                          Kelto::Member("ORANGE_2", FighterQuality::ORANGE_2),
                          Kelto::Member("ORANGE_3", FighterQuality::ORANGE_3), Kelto::Member("GOLD", FighterQuality::GOLD))
KELTO_DEFINE_ENUM_MEMBERS(Gender, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "Gender",
                          Kelto::Member("FEMALE", Gender::FEMALE), Kelto::Member("MALE", Gender::MALE))
KELTO_DEFINE_ENUM_MEMBERS(FightAdept, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FightAdept",
                          Kelto::Member("ALL", FightAdept::ALL), Kelto::Member("SHIELDS", FightAdept::SHIELDS),
                          Kelto::Member("AID", FightAdept::AID), Kelto::Member("OUTPUT", FightAdept::OUTPUT))
}  // namespace vask::zuv::basal::domain
