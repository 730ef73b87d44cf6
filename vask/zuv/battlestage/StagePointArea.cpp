/*
 * Turns stage grid positions into points, and a skill's release type into the point its releaser
 * runs to. Ctor copies the layout figures and has to run before the point methods, which read
 * nothing else of the area; TX later shifts location.x against originalLocation. GetPoint takes
 * camp and distance from the battle objects and hands them to PointOn, which asks the area for a
 * place in the hostile camp and steps back from it.
 */
#include "vask/zuv/battlestage/StagePointArea.h"

#include <cmath>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"

namespace vask::zuv::battlestage
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

void StagePointArea::Ctor(StagePointInfo info)
{
    originalLocation = info.get_OriginalLocation();
    location = info.get_OriginalLocation();
    pixelsPreUnit = info.get_PixelsPreUnit();
    scale = info.get_Scale();
    centerDistance = info.get_CenterDistance();
    tan = std::tan(info.get_Angle() * kDegreesToRadians);
}

void StagePointArea::GetAvatarPoint(battle::Camp camp, Position position, float& x, float& y)
{
    const float side = camp == battle::Camp::ATTACK ? 1.0f : -1.0f;
    const float row = float(position.row);
    // With cells 2 by 1, centerDistance 3 and tan 0.5, row 1 and column 0 give 0 - 3 - 0.5 = -3.5:
    // before scaling an attacker stands 3.5 left of the middle, a defender 3.5 right of it.
    const float along = float(position.col) * pixelsPreUnit.x - centerDistance - row * pixelsPreUnit.y * tan;
    x = scale.x * (location.x + side * along);
    y = scale.y * (location.y - row * pixelsPreUnit.y);
}

void StagePointArea::GetCenter(float& x, float& y)
{
    x = scale.x * location.x;
    y = scale.y * location.y;
}

namespace
{
[[noreturn]] void NoSuchType(SkillReleasePosType type)
{
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No skill release position type " +
                                                                     std::to_string(int32_t(type)));
}
}  // namespace

bool SkillReleasePosTypes::IsNeedMove(SkillReleasePosType type)
{
    // The bounds take the types as one unbroken run with SELF inside it; a SELF outside would
    // raise here instead of giving false.
    if (int32_t(type) < int32_t(SkillReleasePosType::TARGET) || int32_t(type) > int32_t(SkillReleasePosType::CENTER_BACK))
        NoSuchType(type);
    return type != SkillReleasePosType::SELF;
}

LudraEngine::Vector2 SkillReleasePosTypes::GetPoint(SkillReleasePosType type, StageBattlefield* battlefield,
                                                    StageSkill* skill, basal::Position aimPosition,
                                                    StageBattler* release)
{
    // Leaves before the pointers are checked, so for SELF they may be null.
    if (!IsNeedMove(type))
        return LudraEngine::Vector2(0.0f, 0.0f);
    return PointOn(type, Kelto::NotNull(battlefield)->get_PointArea(), Kelto::NotNull(release)->get_Camp(),
                   Kelto::NotNull(Kelto::NotNull(skill)->get_Model())->Distance, aimPosition);
}

LudraEngine::Vector2 SkillReleasePosTypes::PointOn(SkillReleasePosType type, StagePointArea* area,
                                                   battle::Camp releaserCamp, int32_t distance,
                                                   basal::Position aimPosition)
{
    if (area == nullptr)
        Kelto::Raise<System::ArgumentNullException>("area");
    const Position aim = BattleStageUtil::ToStagePosition(aimPosition);
    Position point;
    switch (type)
    {
        case SkillReleasePosType::TARGET: point = aim; break;
        case SkillReleasePosType::CENTER: point = Position::Get(0, aim.col); break;
        case SkillReleasePosType::TARGET_FRONT: point = Position::Get(aim.row, 0); break;
        case SkillReleasePosType::CENTER_FRONT: point = Position::Get(0, 0); break;
        case SkillReleasePosType::TARGET_BACK: point = Position::Get(aim.row, 1); break;
        case SkillReleasePosType::CENTER_BACK: point = Position::Get(0, 1); break;
        case SkillReleasePosType::SELF: return LudraEngine::Vector2(0.0f, 0.0f);
        default: NoSuchType(type);
    }
    const float offset = float(distance) / 100.0f;
    float x = 0.0f, y = 0.0f;
    area->GetAvatarPoint(battle::Camps::GetHostile(releaserCamp), point, x, y);
    // Taken off after the area's scale, so the offset is not scaled. A distance of 150 is 1.5: an
    // attacker aiming at x = 4 stops at 2.5, a defender aiming at -4 stops at -2.5.
    x = releaserCamp == battle::Camp::ATTACK ? x - offset : x + offset;
    return LudraEngine::Vector2(x, y);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StagePointArea)
KELTO_DEFINE(vask::zuv::battlestage::SkillReleasePosTypes)
