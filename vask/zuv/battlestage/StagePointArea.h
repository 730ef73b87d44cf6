// Where the stage grid lies on screen for the current wave, and where a
// skill's releaser runs to before it strikes.
//
// A figure of the attacking camp at stage position (row, col) stands at
//   x = scale.x * (location.x + (col * cell.x - centerDistance - row * cell.y * tan))
//   y = scale.y * (location.y - row * cell.y)
// and one of the defending camp mirrored about the middle (the bracket
// negated), cell being one grid cell's width and height and tan the slant.
#pragma once

#include <cstdint>

#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"

namespace vask::zuv::battlestage
{
class StageBattlefield;
class StageBattler;
class StageSkill;

class StagePointArea : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Vector3, originalLocation, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, pixelsPreUnit, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, scale, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, centerDistance, .Flags(Kelto::kFieldPrivate));
    // The middle of the stage now.
    KELTO_MEMBER(LudraEngine::Vector3, location, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, tan, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (StagePointInfo info));
    KELTO_OVERLOAD_DECL(void, GetAvatarPoint, (battle::Camp camp, Position position, float& x, float& y));
    // Sets x and y only.
    KELTO_OVERLOAD_DECL(void, GetAvatarPoint, (battle::Camp camp, Position position, LudraEngine::Vector3& point))
    {
        GetAvatarPoint(camp, position, point.x, point.y);
    }
    KELTO_OVERLOAD_DECL(void, GetCenter, (float& x, float& y));
    KELTO_OVERLOAD_DECL(void, GetCenter, (LudraEngine::Vector3 & point)) { GetCenter(point.x, point.y); }
    // The middle moves to the first wave's middle + tx along x.
    KELTO_METHOD_DECL(void, TX, (float tx)) { location.x = originalLocation.x + tx; }
};

// The skill rows' release positions, which the stage turns into points.
using skill::SkillReleasePosType;

class SkillReleasePosTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Every type but SELF moves the releaser; KeyNotFoundException for a
    // value that is no type (here and below).
    KELTO_METHOD_DECL(static bool, IsNeedMove, (SkillReleasePosType type));
    // Where the releaser runs to for its skill aimed at the battle position
    // aimPosition: the point the type names on the camp hostile to the
    // releaser's, on the battlefield's point area, stopped the skill row's
    // distance / 100 short of it on the releaser's side; (0, 0) for SELF.
    KELTO_METHOD_DECL(static LudraEngine::Vector2, GetPoint,
                      (SkillReleasePosType type, StageBattlefield* battlefield, StageSkill* skill,
                       basal::Position aimPosition, StageBattler* release));
    // The same from what it reads: the area, the releaser's camp and the
    // row's distance.
    static LudraEngine::Vector2 PointOn(SkillReleasePosType type, StagePointArea* area, battle::Camp releaserCamp,
                                        int32_t distance, basal::Position aimPosition);
};
}  // namespace vask::zuv::battlestage
