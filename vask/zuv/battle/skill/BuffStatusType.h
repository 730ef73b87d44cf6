// Buff status kinds and status values. A buff changes a battler through
// statuses; each status is of one of the 114 fixed kinds, which know their
// id, table name, default value, how two values combine (their overlay) and
// how one status's value comes from its parameter block (their value
// function). A battler's effective value of a kind is the kind's default
// combined with every held status of the kind, in the order of the buffs.
//
// Kinds 1 to 76 raise (P_) or lower (N_) the battler value of their stem and
// add, except the N_ percentages (but N_CRIT_DAM_PCT) and the three P_ damage
// reductions, which combine as chances: 1 - (1 - a)(1 - b). Kinds 201 to 241
// are the special ones; 206 to 208 name none.
//
// The table is built once, by whichever thread first asks (usually the
// loading worker reading the buff table), and never changes after, but for
// kinds Register adds.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/util/NamedConstants.h"

namespace vask::zuv::battle
{
class Battler;
class SkillFirer;
}  // namespace vask::zuv::battle

namespace vask::zuv::skill
{
// The kinds by id.
enum class StatusKind : int32_t
{
    P_ATTACK = 1,
    N_ATTACK,
    P_PHY_DEF,
    N_PHY_DEF,
    P_MAG_DEF,
    N_MAG_DEF,
    P_ATT_SPD,
    N_ATT_SPD,
    P_CRIT,
    N_CRIT,
    P_CRIT_DAM,
    N_CRIT_DAM,
    P_CRIT_DAM_PCT,
    N_CRIT_DAM_PCT,
    P_DECRIT,
    N_DECRIT,
    P_HIT,
    N_HIT,
    P_AVOID,
    N_AVOID,
    P_BLOCK,
    N_BLOCK,
    P_STRIKE,
    N_STRIKE,
    P_STAB,
    N_STAB,
    P_DAM_INC_PCT,
    N_DAM_INC_PCT,
    P_DAM_RED_PCT,
    N_DAM_RED_PCT,
    P_DAM_INC,
    N_DAM_INC,
    P_DAM_RED,
    N_DAM_RED,
    P_CURE,
    N_CURE,
    P_BE_CURE,
    N_BE_CURE,
    P_PHY_DAM_INC_PCT,
    N_PHY_DAM_INC_PCT,
    P_MAG_DAM_INC_PCT,
    N_MAG_DAM_INC_PCT,
    P_PHY_DAM_RED_PCT,
    N_PHY_DAM_RED_PCT,
    P_MAG_DAM_RED_PCT,
    N_MAG_DAM_RED_PCT,
    P_PHY_DAM_INC,
    N_PHY_DAM_INC,
    P_MAG_DAM_INC,
    N_MAG_DAM_INC,
    P_PHY_DAM_RED,
    N_PHY_DAM_RED,
    P_MAG_DAM_RED,
    N_MAG_DAM_RED,
    P_ATTACK_PCT,
    N_ATTACK_PCT,
    P_PHY_DEF_PCT,
    N_PHY_DEF_PCT,
    P_MAG_DEF_PCT,
    N_MAG_DEF_PCT,
    P_ATT_SPD_PCT,
    N_ATT_SPD_PCT,
    P_CRIT_PCT,
    N_CRIT_PCT,
    P_DECRIT_PCT,
    N_DECRIT_PCT,
    P_HIT_PCT,
    N_HIT_PCT,
    P_AVOID_PCT,
    N_AVOID_PCT,
    P_BLOCK_PCT,
    N_BLOCK_PCT,
    P_STRIKE_PCT,
    N_STRIKE_PCT,
    P_STAB_PCT,
    N_STAB_PCT,  // 76
    NO_ACTION = 201,
    SILENCE = 202,
    IMM_INJURED_TOT = 203,
    IMM_BUFF_NATURE = 204,
    IMM_INJURED = 205,
    MP_RED = 209,
    MP_RED_PCT = 210,
    MP_INC = 211,
    MP_INC_PCT = 212,
    HP_RED = 213,
    HP_RED_PCT = 214,
    HP_INC = 215,
    HP_INC_PCT = 216,
    MAX_MP_RED_PCT = 217,
    MAX_MP_INC_PCT = 218,
    MAX_HP_RED_PCT = 219,
    MAX_HP_INC_PCT = 220,
    DAM_TYPE = 221,
    BUFF_NATURE = 222,
    SUCK_BLOOD_PCT = 223,
    IMM_BUFF_PRO = 224,
    IMM_BUFF_TYPE = 225,
    OCCOECATIO = 226,
    HP_COMP = 227,
    DAM_IMPROVING_PCT = 228,
    DAM_IMPROVING_MULTIPLE = 229,
    IMM_INJURED_PCT = 230,
    INJURED_REFELECT_PCT = 231,
    TARGET_TYPE = 232,
    RANGE = 233,
    TARGET_NUM = 234,
    REL_BUFF_PRO = 235,
    REL_BUFF_ALIAS = 236,
    HP_PCT_THRESHOLD = 237,
    SUCC_LEVEL = 238,
    SUCC_PRO = 239,
    ATTACK_TIMES_ADDITION = 240,
    WORK_ROUND_INTERVAL = 241,
};
KELTO_ENUM(StatusKind)
inline constexpr int32_t kStatusKindCount = 114;

class BuffStatusType;
class BuffStatus;

// What a status value holds: nothing, an integer, a flag, an enumeration
// value (stored as its integer) or a text.
enum class StatusValueKind : int32_t
{
    NONE = 0,
    INT = 1,
    FLAG = 2,
    ENUM = 3,
    TEXT = 4,
};
KELTO_ENUM(StatusValueKind)

// A kind and one value of it, copied by value.
struct BuffStatusValue
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(BuffStatusType*, type);
    KELTO_MEMBER(StatusValueKind, kind);
    KELTO_MEMBER(int32_t, number);  // the integer, the flag (0 or 1) or the enumeration value
    KELTO_MEMBER(System::String*, text);

    static BuffStatusValue OfInt(BuffStatusType* t, int32_t value);
    static BuffStatusValue OfFlag(BuffStatusType* t, bool value);
    static BuffStatusValue OfEnum(BuffStatusType* t, int32_t value);
    static BuffStatusValue OfText(BuffStatusType* t, System::String* value);

    // An integer or an enumeration value; InvalidCastException for another
    // value, NullReferenceException for none.
    KELTO_METHOD_DECL(int32_t, ToInt, ()) const
    {
        // Inline: a battler's value reads ask it several times a read.
        if (kind == StatusValueKind::INT || kind == StatusValueKind::ENUM) [[likely]]
            return number;
        RaiseNotInt();
    }
    // A flag; the same errors otherwise.
    KELTO_METHOD_DECL(bool, ToBool, ()) const
    {
        // Inline: every turn and attack asks for the flags that stop them.
        if (kind == StatusValueKind::FLAG) [[likely]]
            return number != 0;
        RaiseNotFlag();
    }
    // A text or none; InvalidCastException for another value.
    KELTO_METHOD_DECL(System::String*, ToText, ()) const;
    // Both of one kind (else ArgumentException): the kind's overlay of the two.
    KELTO_METHOD_DECL(static BuffStatusValue, op_Addition, (BuffStatusValue l, BuffStatusValue r));

private:
    [[noreturn]] void RaiseNotInt() const;
    [[noreturn]] void RaiseNotFlag() const;
};

inline BuffStatusValue operator+(BuffStatusValue l, BuffStatusValue r)
{
    return BuffStatusValue::op_Addition(l, r);
}

// The parameter block of one status, from the buff row: which value function
// applies (Mode, 1 by default), six coefficients (unset until written, read
// as 0) and six texts (lists are comma-separated).
class ValueList;
class BuffStatusParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(50000011)))
public:
    void Ctor() { mode = 1; }

    KELTO_PROPERTY_WITH_DECL(
        int32_t, Mode, (.Attribute(vask::core::ProtoExField(1))), { return mode; }, { mode = value; })
    KELTO_PROPERTY_WITH_DECL(
        float, C1, (.Attribute(vask::core::ProtoExField(2))), { return C(0); }, { SetC(0, value); })
    KELTO_PROPERTY_WITH_DECL(
        float, C2, (.Attribute(vask::core::ProtoExField(3))), { return C(1); }, { SetC(1, value); })
    KELTO_PROPERTY_WITH_DECL(
        float, C3, (.Attribute(vask::core::ProtoExField(4))), { return C(2); }, { SetC(2, value); })
    KELTO_PROPERTY_WITH_DECL(
        float, C4, (.Attribute(vask::core::ProtoExField(5))), { return C(3); }, { SetC(3, value); })
    KELTO_PROPERTY_WITH_DECL(
        float, C5, (.Attribute(vask::core::ProtoExField(6))), { return C(4); }, { SetC(4, value); })
    KELTO_PROPERTY_WITH_DECL(
        float, C6, (.Attribute(vask::core::ProtoExField(7))), { return C(5); }, { SetC(5, value); })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S1, (.Attribute(vask::core::ProtoExField(8))), { return s1; }, { s1 = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S2, (.Attribute(vask::core::ProtoExField(9))), { return s2; }, { s2 = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S3, (.Attribute(vask::core::ProtoExField(10))), { return s3; }, { s3 = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S4, (.Attribute(vask::core::ProtoExField(11))), { return s4; }, { s4 = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S5, (.Attribute(vask::core::ProtoExField(12))), { return s5; }, { s5 = value; })
    KELTO_PROPERTY_WITH_DECL(
        System::String*, S6, (.Attribute(vask::core::ProtoExField(13))), { return s6; }, { s6 = value; })

    float C(int32_t i) const { return (cSet & (1 << i)) != 0 ? c[i] : 0.0f; }
    bool HasC(int32_t i) const { return (cSet & (1 << i)) != 0; }
    void SetC(int32_t i, float value)
    {
        c[i] = value;
        cSet |= 1 << i;
    }
    System::String* S(int32_t i) const;

    // The one enumeration view of the block, made on the first call.
    KELTO_METHOD_DECL(ValueList*, get_VL, ());
    KELTO_METHOD_DECL(ValueList*, get_CList, ()) { return get_VL(); }
    KELTO_METHOD_DECL(ValueList*, get_StringList, ()) { return get_VL(); }

    KELTO_MEMBER(int32_t, mode);
    KELTO_MEMBER(int32_t, cSet);  // bit i: coefficient i + 1 was written
    float c[6];
    KELTO_MEMBER(System::String*, s1);
    KELTO_MEMBER(System::String*, s2);
    KELTO_MEMBER(System::String*, s3);
    KELTO_MEMBER(System::String*, s4);
    KELTO_MEMBER(System::String*, s5);
    KELTO_MEMBER(System::String*, s6);
    KELTO_MEMBER(ValueList*, valueList, .Flags(Kelto::kFieldNotSerialized));
};

// The block's set coefficients (C1 to C6 in order) and its texts that are not
// none (S1 to S6), each read afresh.
class ValueList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(BuffStatusParam* block) { owner = block; }
    KELTO_METHOD_DECL(Kelto::Array<float>*, GetFloats, ());
    KELTO_METHOD_DECL(Kelto::Array<System::String*>*, GetStrings, ());
    KELTO_MEMBER(BuffStatusParam*, owner);
};

// One status: a kind placed by one buff on one battler.
class BuffStatus : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(System::Object*, get_Owner, ()) { return owner; }
    KELTO_METHOD_DECL(BuffStatusType*, get_Type, ()) { return type; }
    KELTO_METHOD_DECL(battle::Battler*, get_BuffTarget, ()) { return buffTarget; }
    KELTO_METHOD_DECL(battle::SkillFirer*, get_Firer, ()) { return firer; }
    KELTO_METHOD_DECL(BuffStatusParam*, get_Param, ()) { return param; }
    KELTO_METHOD_DECL(BuffStatusValue, GetValue, ());
    // Drops everything but the kind.
    KELTO_METHOD_DECL(void, Dispose, ());

    KELTO_MEMBER(System::Object*, owner);  // the buff that placed it
    KELTO_MEMBER(BuffStatusType*, type);
    KELTO_MEMBER(battle::Battler*, buffTarget);
    KELTO_MEMBER(battle::SkillFirer*, firer);  // the release that placed the buff, or none
    KELTO_MEMBER(BuffStatusParam*, param);
};

class BuffStatusType : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using OverlayFunc = BuffStatusValue (*)(BuffStatusType* type, const BuffStatusValue& first,
                                            const BuffStatusValue& second);
    using GetValueFunc = BuffStatusValue (*)(BuffStatus* status);

    // KeyNotFoundException for an unknown id or name.
    KELTO_METHOD_DECL(static BuffStatusType*, ForID, (int32_t id));
    KELTO_METHOD_DECL(static BuffStatusType*, ForName, (System::String * name));
    // The kind of a table id, without a lookup.
    static BuffStatusType* Get(StatusKind kind);
    // Makes a kind and registers it under its id and name, replacing what
    // either named before (the table's own kinds are made this way).
    static BuffStatusType* Register(int32_t id, const char* name, BuffStatusValue (*makeDefault)(BuffStatusType*),
                                    OverlayFunc overlay, GetValueFunc valueFunc);

    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_METHOD_DECL(System::String*, GetName, ()) { return name; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return name; }
    KELTO_METHOD_DECL(BuffStatusValue, get_DefaultValue, ()) { return defValue; }
    KELTO_METHOD_DECL(BuffStatus*, CreateStatus,
                      (System::Object * owner, battle::Battler* target, BuffStatusParam* param,
                       battle::SkillFirer* firer));
    // The same into a status made before (a disposed one, which keeps
    // nothing of its earlier buff).
    BuffStatus* FillStatus(BuffStatus* status, System::Object* owner, battle::Battler* target, BuffStatusParam* param,
                           battle::SkillFirer* firer);
    // The status's value function for its mode (only mode 1 has one), else
    // the default.
    KELTO_METHOD_DECL(BuffStatusValue, GetValue, (BuffStatus * status));
    BuffStatusValue OverlayValue(const BuffStatusValue& first, const BuffStatusValue& second);
    // Integer kinds (an integer default that adds or combines as a chance,
    // as the value kinds 1 to 76 do) are summed as integers: the same
    // numbers as the values' sum, without a value made for each step.
    bool HasIntValues() const;
    int32_t GetIntValue(BuffStatus* status);
    // The status's number when its value is the shared level function's
    // (mode 1, CommonGetValueFunc1), as GetValue would give it; false, value
    // untouched, for any other.
    bool TryLevelInt(BuffStatus* status, int32_t& value);
    int32_t OverlayInt(int32_t first, int32_t second);
    // A held value of the kind as an integer, raising as adding it to the
    // kind's sum would (another kind, or a value that is not an integer).
    static int32_t HeldInt(StatusKind kind, const BuffStatusValue& held);
    // Whether the status's value is one of its row and its skill's level
    // alone (the default, or the first shared function), which stay while
    // a buff is held.
    bool HasSteadyValue(BuffStatus* status);
    bool HasOverlay() const { return overlay != nullptr; }

    // The shared value functions: C2 + C1 x level of the firer's skill, and
    // C4 + (C3 x level + attack of the firer's releaser x (C2 + C1 x level)).
    static BuffStatusValue CommonGetValueFunc1(BuffStatus* status);
    static BuffStatusValue CommonGetValueFunc2(BuffStatus* status);
    // Chances: (1 - (1 - a)(1 - b)) in ten-thousandths.
    static BuffStatusValue N_PCT_OverlayValueFunc(BuffStatusType* type, const BuffStatusValue& first,
                                                  const BuffStatusValue& second);

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(BuffStatusValue, defValue);
    OverlayFunc overlay;
    GetValueFunc getValueFunc1;

    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<int32_t, BuffStatusType*>*), idTypeMap);
    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<System::String*, BuffStatusType*>*), nameTypeMap);
    // The table's kinds by id, 0 to 241.
    KELTO_STATIC_MEMBER(Kelto::Array<BuffStatusType*>*, tableKinds);
    KELTO_STATIC_MEMBER(System::Object*, mapLock);

private:
    static void EnsureTable();
};
}  // namespace vask::zuv::skill

namespace vask::zuv::util
{
template <>
struct NamedConstants<skill::BuffStatusType> : std::true_type
{
};
}  // namespace vask::zuv::util
