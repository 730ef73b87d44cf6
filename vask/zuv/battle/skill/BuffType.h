// Buff types and buff targets. Every buff row names one of 33 buff types: the
// type decides the buff kind the battle builds for the row, the buff's nature
// (beneficial or harmful) and the flag it carries in the type masks that
// immunising and clearing buffs select by. 32 types own one bit each; IMM_DAM
// is registered last under id 1, which ABILITY_INC has too, so ForID(1) is
// IMM_DAM, the two compare equal and share their masks, while ForName tells
// them apart and each builds its own kind. Any other id is a combination of
// flags, made on first request with its decimal text as name (a plain status
// buff of nature BUFF) and kept.
//
// The maps are read from the loading worker (the buff table) and the main
// thread (the battle): one lock guards both.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/util/NamedConstants.h"

namespace vask::zuv::battle
{
class Battler;
class BattleBuff;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
// The 25 buff kinds the types build.
enum class BuffKind : int32_t
{
    SimpleBuff,
    SleepBuff,
    DamageBuff,
    DizzyBuff,
    ShieldBuff,
    CuredBuff,
    AlterMPBuff,
    SuckBloodBuff,
    ImmBuffByNatureBuff,
    ImmBuffByTypeBuff,
    DamImprovingBuff,
    InjuredAlleviateBuff,
    InjuredRefelectBuff,
    KillingCuredBuff,
    BlockDamBuff,
    Hurt2AlterMPBuff,
    DeathDamBuff,
    RelBuffAttackBuff,
    RelBuffHurtBuff,
    RelBuffDeathBuff,
    ClearBuffByNatureBuff,
    AttackTimesAdditionBuff,
    KillingAddMPBuff,
    RelBuffByRateBuff,
    ImmDamBuff,
};
KELTO_ENUM(BuffKind)
inline constexpr int32_t kBuffKindCount = 25;

// The named types in the order they are made.
enum class NamedBuffType : int32_t
{
    ABILITY_INC,
    ABILITY_RED,
    SLEEP,
    POISONING,
    FIRING,
    DIZZY,
    TEMPTATION,
    OCCOECATIO,
    SILENCE,
    SHIELD,
    CURED,
    MP_RED,
    MP_INC,
    SUCK_BLOOD,
    IMM_BUFF_NATURE,
    IMM_BUFF_TYPE,
    DAM_IMPROVING,
    INJURED_ALLEVIATE,
    INJURED_REFELECT,
    KILLING_CURED,
    BLOCK_DAM,
    HURT_MP_INC,
    HURT_MP_RED,
    DEATH_DAM,
    ATTACK_REL_BUFF,
    HURT_REL_BUFF,
    DEATH_REL_BUFF,
    CLEAR_BUFF_NATURE,
    ATTACK_TIMES_ADDITION,
    KILLING_ADD_MP,
    DAMAGE,
    REL_BUFF_BY_RATE,
    IMM_DAM,
};
KELTO_ENUM(NamedBuffType)
inline constexpr int32_t kNamedBuffTypeCount = 33;

class BuffType : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // KeyNotFoundException for a name no type has.
    KELTO_METHOD_DECL(static BuffType*, ForName, (System::String * name));
    // Never fails: an unknown id becomes a new combination type.
    KELTO_METHOD_DECL(static BuffType*, ForID, (int32_t id));
    static BuffType* Get(NamedBuffType named);
    // The types of the name map (the named ones and every combination made
    // so far), in the order they were made.
    KELTO_METHOD_DECL(static System::Collections::Generic::List<BuffType*>*, get_Values, ());

    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_METHOD_DECL(BuffNature, get_Nature, ()) { return nature; }
    KELTO_METHOD_DECL(BuffKind, get_Kind, ()) { return kind; }
    KELTO_METHOD_DECL(System::String*, GetName, ()) { return name; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return name; }
    // A new buff of the type's kind.
    battle::BattleBuff* CreateBuff();

    // Whether the two share a flag; NullReferenceException for none.
    KELTO_METHOD_DECL(bool, HasType, (BuffType * type));
    KELTO_METHOD_DECL(static BuffType*, op_BitwiseOr, (BuffType * a, BuffType* b));
    KELTO_METHOD_DECL(static BuffType*, op_BitwiseAnd, (BuffType * a, BuffType* b));
    // Compare identifiers; NullReferenceException for none.
    KELTO_METHOD_DECL(static bool, op_Equality, (BuffType * a, BuffType* b));
    KELTO_METHOD_DECL(static bool, op_Inequality, (BuffType * a, BuffType* b)) { return !op_Equality(a, b); }
    KELTO_METHOD_DECL(bool, Equals, (System::Object * other)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override { return id; }

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(BuffNature, nature);
    KELTO_MEMBER(BuffKind, kind);

    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<int32_t, BuffType*>*), idTypeMap);
    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<System::String*, BuffType*>*), nameTypeMap);
    KELTO_STATIC_MEMBER(System::Collections::Generic::List<BuffType*>*, madeTypes);
    KELTO_STATIC_MEMBER(Kelto::Array<BuffType*>*, namedTypes);
    KELTO_STATIC_MEMBER(System::Object*, mapLock);

private:
    static void EnsureTable();
    static BuffType* Make(int32_t id, System::String* name, BuffNature nature, BuffKind kind);
};

class BuffNatures : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static bool, HasType, (BuffNature set, BuffNature nature)) { return HasBit(set, nature); }
};

class BuffTargetTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // RELEASER: the releaser; TARGET: the skill target; BOTH: the releaser,
    // then the skill target (so one battler twice when it is both); any other
    // value: nothing. A missing target is an empty entry, which the caller skips.
    KELTO_METHOD_DECL(static System::Collections::Generic::List<battle::Battler*>*, GetBuffTargets,
                      (BuffTargetType type, battle::Battler* releaser, battle::Battler* skillTarget));
    // The same into `targets` (room for two), without a list; returns the count.
    static int32_t FillBuffTargets(BuffTargetType type, battle::Battler* releaser, battle::Battler* skillTarget,
                                   battle::Battler* targets[2]);
};

// Builds a buff of a kind; filled by the buff kinds.
battle::BattleBuff* CreateBuffOfKind(BuffKind kind);
}  // namespace vask::zuv::skill

namespace vask::zuv::util
{
template <>
struct NamedConstants<skill::BuffType> : std::true_type
{
};
}  // namespace vask::zuv::util
