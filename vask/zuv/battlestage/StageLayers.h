// The stage's drawing layers and their depths (world z: smaller is nearer
// the viewer), the twelve standing places of a camp's stage grid with the
// layers behind, of and in front of the figure standing there, and where a
// battle effect is hung.
//
// The stage grid: rows -1 (farthest) to 1 (nearest), columns -3 (a camp's
// back line) to 0 (its front line). Place n (1 to 12) is row n / 4 - 1
// rounded down from (n - 1), column (n - 1) % 4 - 3:
//
//   row \ column   -3  -2  -1   0
//       -1          1   2   3   4
//        0          5   6   7   8
//        1          9  10  11  12
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::battlestage
{
using basal::Position;

// In ascending value order, which is also the order of their depths: each
// layer one unit nearer than the one before it.
enum class StageLayer : int32_t
{
    BG = 10001,
    IN_FRONT_OF_BG = 10002,
    BEHIND_ALL_AVATAR = 20001,
    BEHIND_AVATAR_1 = 30101, AVATAR_1 = 30102, IN_FRONT_OF_AVATAR_1 = 30103,
    BEHIND_AVATAR_2 = 30201, AVATAR_2 = 30202, IN_FRONT_OF_AVATAR_2 = 30203,
    BEHIND_AVATAR_3 = 30301, AVATAR_3 = 30302, IN_FRONT_OF_AVATAR_3 = 30303,
    BEHIND_AVATAR_4 = 30401, AVATAR_4 = 30402, IN_FRONT_OF_AVATAR_4 = 30403,
    BEHIND_AVATAR_5 = 30501, AVATAR_5 = 30502, IN_FRONT_OF_AVATAR_5 = 30503,
    BEHIND_AVATAR_6 = 30601, AVATAR_6 = 30602, IN_FRONT_OF_AVATAR_6 = 30603,
    BEHIND_AVATAR_7 = 30701, AVATAR_7 = 30702, IN_FRONT_OF_AVATAR_7 = 30703,
    BEHIND_AVATAR_8 = 30801, AVATAR_8 = 30802, IN_FRONT_OF_AVATAR_8 = 30803,
    BEHIND_AVATAR_9 = 30901, AVATAR_9 = 30902, IN_FRONT_OF_AVATAR_9 = 30903,
    BEHIND_AVATAR_10 = 31001, AVATAR_10 = 31002, IN_FRONT_OF_AVATAR_10 = 31003,
    BEHIND_AVATAR_11 = 31101, AVATAR_11 = 31102, IN_FRONT_OF_AVATAR_11 = 31103,
    BEHIND_AVATAR_12 = 31201, AVATAR_12 = 31202, IN_FRONT_OF_AVATAR_12 = 31203,
    IN_FRONT_OF_ALL_AVATAR = 40001,
};
KELTO_ENUM(StageLayer)

// Where the skill rows mount an effect, which the stage turns into a layer.
using skill::EffectMountPoint;

class StageLayers : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kLayerCount = 40;
    static constexpr int32_t kPlaceCount = 12;

    // The layers in ascending order.
    static StageLayer LayerAt(int32_t index);
    // The place's stage position, for place 1 to 12.
    static Position PlaceAt(int32_t place);

    // KeyNotFoundException for a value that is no layer.
    KELTO_METHOD_DECL(static float, GetZ, (StageLayer layer));
    // KeyNotFoundException for a position off the stage grid.
    KELTO_METHOD_DECL(static StageLayer, GetBehindAvatarLayer, (Position position));
    KELTO_METHOD_DECL(static StageLayer, GetAvatarLayer, (Position position));
    KELTO_METHOD_DECL(static StageLayer, GetFrontAvatarLayer, (Position position));

};

class BattlerEffectTarget;
class StageBattler;

// The layer an effect hangs on by its mount point: behind all figures,
// behind or in front of the figure of the target's battler (or the battler
// given), or (any other mount point) in front of all.
class EffectMountPoints : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_OVERLOAD_DECL(StageLayer, ToStageLayer, (EffectMountPoint mountPoint, BattlerEffectTarget* target));
    KELTO_STATIC_OVERLOAD_DECL(StageLayer, ToStageLayer, (EffectMountPoint mountPoint, StageBattler* battler));
    // The same for a figure at the stage position.
    static StageLayer LayerAt(EffectMountPoint mountPoint, Position stagePosition);
};
}  // namespace vask::zuv::battlestage
