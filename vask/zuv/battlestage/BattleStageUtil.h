// What several parts of the battle stage share: the names of its asset
// bundles, the stage grid's place under the battle grid, the argument of the
// skill-use stage events, and where the stage grid lies for a battle.
#pragma once

#include <cstdint>

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/Position.h"

namespace vask::zuv::battlestage
{
using basal::Position;

// The stage's bundles by name, in the order the loaders list them. No
// loader opens UNIQUE_SKILL: the cut-in's portraits and skill names are
// fields of the root prefab's cut-in, and the asset storage resolves a
// prefab's references inside its own bundle only (it has no bundle
// dependencies), so they lie in BASIC beside the prefab.
class BattleStageAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kCount = 4;
    static System::String* BASIC() { return Name(0); }
    static System::String* BATTLE_UI() { return Name(1); }
    static System::String* UNIQUE_SKILL() { return Name(2); }
    static System::String* AVATAR_SHADOW() { return Name(3); }

    // ArgumentOutOfRangeException outside 0 .. kCount - 1.
    static System::String* Name(int32_t index);
    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, names, .Flags(Kelto::kFieldPrivate));
};

class BattleStageUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr float GLOBAL_SCALE = 1.0f;
    static constexpr float UNIQUE_SKILL_SCALE = 1.3f;

    // The stage grid is the battle grid one row and one column up: battle
    // rows 0 to 2 are stage rows -1 to 1, battle columns -2 to 1 stage
    // columns -3 to 0.
    KELTO_METHOD_DECL(static Position, ToStagePosition, (Position p)) { return p - Position::get_ONE(); }
};

// The argument of the stage's skill-use start and end events.
class UseSkillArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, skillID, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(static UseSkillArgs*, Create, (int64_t skillID));
    KELTO_METHOD_DECL(int64_t, get_SkillID, ()) { return skillID; }
};

// Where the stage grid lies for a battle: the middle of the stage at the
// first wave, one grid cell's width (x) and height (y) in stage units, the
// scale, the gap between the middle and a camp's front line, and the grid's
// slant in degrees.
struct StagePointInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(LudraEngine::Vector3, originalLocation, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, pixelsPreUnit, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, scale, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, centerDistance, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, angle, .Flags(Kelto::kFieldPrivate));

    StagePointInfo() = default;
    StagePointInfo(LudraEngine::Vector3 inOriginalLocation, LudraEngine::Vector3 inPixelsPreUnit,
                   LudraEngine::Vector3 inScale, float inCenterDistance, float inAngle)
        : originalLocation(inOriginalLocation), pixelsPreUnit(inPixelsPreUnit), scale(inScale),
          centerDistance(inCenterDistance), angle(inAngle)
    {
    }
    KELTO_METHOD_DECL(LudraEngine::Vector3, get_OriginalLocation, ()) const { return originalLocation; }
    KELTO_METHOD_DECL(LudraEngine::Vector3, get_PixelsPreUnit, ()) const { return pixelsPreUnit; }
    KELTO_METHOD_DECL(LudraEngine::Vector3, get_Scale, ()) const { return scale; }
    KELTO_METHOD_DECL(float, get_CenterDistance, ()) const { return centerDistance; }
    KELTO_METHOD_DECL(float, get_Angle, ()) const { return angle; }
};
}  // namespace vask::zuv::battlestage
