// The server's battle description to a battlefield: teams in message order
// (a later team of a side replaces an earlier one), one formation per wave
// with its battlers in message order and the totem last, each battler with
// its values, its skills in the fighter row's order (skills the row does not
// list are dropped) and its drop awards by falling threshold. Absent lists
// read as empty; lists beyond the battle's bounds, a battler without a
// fighter row or a position index without a place refuse the build.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/BattleEnums.h"

namespace dto
{
class BattlefieldDTO;
class BattlerDTO;
}  // namespace dto

namespace vask::zuv::battle
{
class BattleFormation;
class DropAward;
class ZuvBattler;
class ZuvBattlefield;
}  // namespace vask::zuv::battle

namespace vask::zuv::battle::builder
{
class BattlefieldBuilder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The bounds of a description; a longer list is refused by name.
    static constexpr int32_t kMaxTeams = 8;
    static constexpr int32_t kMaxFormations = 64;
    static constexpr int32_t kMaxBattlers = 16;
    static constexpr int32_t kMaxSkills = 64;
    static constexpr int32_t kMaxDrops = 64;

    static BattlefieldBuilder* Create() { return Kelto::New<BattlefieldBuilder>(); }
    BattlefieldBuilder* SetBattlefieldDTO(dto::BattlefieldDTO* message);
    ZuvBattlefield* Build();

    KELTO_MEMBER(dto::BattlefieldDTO*, battlefieldDTO);
};

class BattlerBuilder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static BattlerBuilder* Create() { return Kelto::New<BattlerBuilder>(); }
    BattlerBuilder* SetFormation(BattleFormation* value);
    BattlerBuilder* SetBattlerDTO(dto::BattlerDTO* value);
    BattlerBuilder* SetBattlefield(ZuvBattlefield* value);
    ZuvBattler* Build();
    // Falling thresholds.
    static int32_t Comparator(DropAward* a, DropAward* b);

    KELTO_MEMBER(BattleFormation*, formation);
    KELTO_MEMBER(dto::BattlerDTO*, message);
    KELTO_MEMBER(ZuvBattlefield*, battlefield);
};
}  // namespace vask::zuv::battle::builder
