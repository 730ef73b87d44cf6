// A buff pack granted to one battle skill: the row's pack with the server's
// success chance and level. At its release point it is judged once, and on
// success every buff row of the pack is built for each live battler its
// target type names. A buff mark names one placed buff by value.
#pragma once

#include <cstdint>

#include "vask/zuv/battle/skill/SkillEnums.h"

namespace vask::zuv::skill
{
class ZuvBuffPackModel;
class ZuvBuffModel;
}  // namespace vask::zuv::skill

namespace vask::zuv::battle
{
class BattleBuff;
class BattleBuffBuilder;
class Battler;
class FireBout;
class SkillFirer;

class BattleBuffPack : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static BattleBuffPack* Create(skill::ZuvBuffPackModel* model, int32_t succPro, int32_t succLevel);

    skill::BuffReleasePoint get_ReleasePoint();
    skill::ZuvBuffPackModel* get_Model() { return model; }
    // A bout whose target's level is at most succLevel succeeds without a
    // draw; otherwise the chance decides.
    bool JudgeSuccess(FireBout* bout = nullptr);
    // In a bout, a row that heeds the hit places nothing on a miss.
    void Apply(SkillFirer* firer, FireBout* bout = nullptr);
    void Dispose()
    {
        model = nullptr;
    }

    KELTO_MEMBER(skill::ZuvBuffPackModel*, model);
    KELTO_MEMBER(int32_t, succPro);
    KELTO_MEMBER(int32_t, succLevel);
};

// Names a placed buff; marks are equal when their buff ids are.
struct BuffMark
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, battleBuffID);
    KELTO_MEMBER(int64_t, skillID);
    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(int32_t, releaserID);
    KELTO_MEMBER(int32_t, buffTargetID);

    static BuffMark Create(int32_t battleBuffID, int64_t skillID, int32_t itemID, int32_t releaserID,
                           int32_t buffTargetID);
    // From a buff a skill placed: its firer's skill and releaser.
    static BuffMark Create(BattleBuff* buff, Battler* buffTarget);
    static BuffMark get_NULL() { return BuffMark{}; }
    skill::ZuvBuffModel* get_Model();
    KELTO_METHOD_DECL(bool, Equals, (System::Object * other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const { return battleBuffID; }
    bool operator==(const BuffMark& other) const { return battleBuffID == other.battleBuffID; }
};
}  // namespace vask::zuv::battle
