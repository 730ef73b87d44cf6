// The small vocabularies every screen shares: item grades; the kinds of
// fighter, a fighter's grade with its sub-steps, its gender and its role.
// Their values are the server's and the tables'.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace vask::zuv::basal::domain
{
// The grade of items and resources.
enum class Quality : int32_t
{
    WHITE = 1,
    GREEN = 2,
    BLUE = 3,
    PURPLE = 4,
    ORANGE = 5,
    GOLD = 6,
};
KELTO_ENUM(Quality)

enum class FighterType : int32_t
{
    LORD = 1,
    GENERAL = 2,
    TOTEM = 3,
    MONSTER = 4,
};
KELTO_ENUM(FighterType)

// In ascending order of grade: a fighter's avatar and equipment follow it.
enum class FighterQuality : int32_t
{
    WHITE = 1,
    GREEN = 2,
    GREEN_1 = 3,
    BLUE = 4,
    BLUE_1 = 5,
    BLUE_2 = 6,
    PURPLE = 7,
    PURPLE_1 = 8,
    PURPLE_2 = 9,
    PURPLE_3 = 10,
    ORANGE = 11,
    ORANGE_1 = 12,
    ORANGE_2 = 13,
    ORANGE_3 = 14,
    GOLD = 15,
};
KELTO_ENUM(FighterQuality)
inline constexpr int32_t kFighterQualityCount = 15;

enum class Gender : int32_t
{
    FEMALE = 0,
    MALE = 1,
};
KELTO_ENUM(Gender)

enum class FightAdept : int32_t
{
    ALL = 0,
    SHIELDS = 1,
    AID = 2,
    OUTPUT = 3,
};
KELTO_ENUM(FightAdept)
}  // namespace vask::zuv::basal::domain
