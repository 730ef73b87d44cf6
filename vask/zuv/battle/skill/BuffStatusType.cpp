/*
 * Holds the table of buff status kinds, works out the value a placed status gives and joins values
 * of one kind. The table is built once, on the first lookup by id, name or enum member; a kind
 * carries a default, an optional value function and an optional overlay. A status links its kind
 * with a parameter, a target and a firer, and its GetValue passes through the kind to the value
 * function, which reads those links at the time of the call. Sums go through op_Addition to
 * OverlayValue, while GetIntValue, OverlayInt and HeldInt do the same work on plain integers. A
 * status must be filled before it is read, and filled again after Dispose.
 */
#include "vask/zuv/battle/skill/BuffStatusType.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/skill/BuffType.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
using battle::detail::Pct;
using battle::detail::ToInt32;
using battle::detail::WrapAdd;
using System::Threading::LockScope;
using util::Enums;

namespace
{
// The last index of tableKinds. A kind with a higher id would still be found by ForID and ForName
// but would have no slot for Get, so this must grow with the enum.
constexpr int32_t kMaxTableID = 241;

// The function's static creates the lock on first use, once even if several threads arrive
// together, and stores the same object in mapLock.
System::Object* KindMapLock()
{
    static System::Object* lock = BuffStatusType::mapLock = Kelto::New<System::Object>();
    return lock;
}

// Fails on a null status and on one that is not filled or was disposed, since both have no
// parameter.
BuffStatusParam* ParamOf(BuffStatus* status)
{
    return Kelto::NotNull(Kelto::NotNull(status)->param.Get());
}

// The level of the firer's skill as a float.
float SkillLevel(BuffStatus* status)
{
    battle::SkillFirer* firer = Kelto::NotNull(status->firer.Get());
    return static_cast<float>(Kelto::NotNull(firer->skill.Get())->get_Level());
}

// C2 + C1 x the level of the firer's skill.
int32_t LevelValue(BuffStatus* status)
{
    BuffStatusParam* p = ParamOf(status);
    const float level = SkillLevel(status);
    // C counts from 0, so C(0) is C1 and C(1) is C2. With C1 = 10, C2 = 100 and a skill of level 3
    // the value is 100 + 10 x 3 = 130.
    const float grown = p->C(0) * level;
    return ToInt32(p->C(1) + grown);
}

// Two chances per myriad joined: 1 - (1 - a)(1 - b).
int32_t ChanceOverlay(int32_t first, int32_t second)
{
    // Joining keeps the result within 10000 for inputs of 0 to 10000, where a sum could pass it:
    // 5000 and 10000 give 1 - 0.5 x 0 = 1, so 10000. For 3000 and 5000 it is 1 - 0.7 x 0.5, about
    // 6500 instead of 8000.
    const float a = Pct(first);
    const float b = Pct(second);
    const float keptA = 1.0f - a;
    const float keptB = 1.0f - b;
    const float kept = keptA * keptB;
    const float chance = 1.0f - kept;
    return ToInt32(chance * 10000.0f);
}

BuffStatusValue IntDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfInt(t, 0);
}
// For the kinds that read 1 when no entry gives a value: the damage multiple and the work round
// interval.
BuffStatusValue OneDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfInt(t, 1);
}
BuffStatusValue FlagDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfFlag(t, false);
}
// The default is of kind ENUM although TargetTypeName returns an INT, so HasIntValues is false for
// this kind. RangeDefault works the same way.
BuffStatusValue TargetDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfEnum(t, static_cast<int32_t>(SkillTarget::SELF));
}
BuffStatusValue RangeDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfEnum(t, static_cast<int32_t>(SkillRange::SINGLE));
}
BuffStatusValue TextDefault(BuffStatusType* t)
{
    return BuffStatusValue::OfText(t, System::String::Empty());
}

// Reads nothing from the parameter: an entry of such a kind with mode 1 is enough to set the flag.
BuffStatusValue TrueValue(BuffStatus* status)
{
    return BuffStatusValue::OfFlag(status->type, true);
}

// Takes C1 alone, so the skill level plays no part and the status needs no firer.
BuffStatusValue TruncatedC1(BuffStatus* status)
{
    return BuffStatusValue::OfInt(status->type, ToInt32(ParamOf(status)->C(0)));
}

// Joins the named members into one bit mask. Null names give 0, and a name given twice adds
// nothing, as its bits are already set.
template <class E>
int32_t OrOfNames(System::String* names)
{
    int32_t bits = 0;
    if (names == nullptr)
        return 0;
    Kelto::Array<E>* values = Enums::ToEnums<E>(names);
    for (int32_t i = 0; i < values->get_Length(); ++i)
        bits |= static_cast<int32_t>(static_cast<E>((*values)[i]));
    return bits;
}

BuffStatusValue NatureNames(BuffStatus* status)
{
    return BuffStatusValue::OfInt(status->type, OrOfNames<BuffNature>(ParamOf(status)->S(0)));
}

BuffStatusValue DamageTypeNames(BuffStatus* status)
{
    return BuffStatusValue::OfInt(status->type, OrOfNames<DamageType>(ParamOf(status)->S(0)));
}

// BuffType is a class with its own or operator, not an enum, so OrOfNames cannot serve and the
// names are split here. The mask starts from the type of id 0, which is also the result for null
// names.
BuffStatusValue BuffTypeNames(BuffStatus* status)
{
    System::String* names = ParamOf(status)->S(0);
    BuffType* mask = BuffType::ForID(0);
    if (names != nullptr)
    {
        // Searching the UTF-8 bytes is enough: a comma is a single byte that cannot occur inside a
        // longer character.
        const std::string text = names->ToUTF8();
        size_t start = 0;
        for (;;)
        {
            const size_t comma = text.find(',', start);
            const size_t end = comma == std::string::npos ? text.size() : comma;
            // For "A,B" the first round takes [0, 1) and moves start to 2; the second finds no
            // comma, takes the rest and ends the loop. Pieces are passed on as they stand, so a
            // space after a comma becomes part of the name.
            mask = BuffType::op_BitwiseOr(mask, BuffType::ForName(Kelto::Str(text.substr(start, end - start))));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return BuffStatusValue::OfInt(status->type, mask->get_ID());
}

// C2 + (M - H) / (C1 x M); its default 1 where C1 x M is 0.
BuffStatusValue LostHealthMultiple(BuffStatus* status)
{
    // With C1 = 0.5, C2 = 1, a maximum of 1000 and 400 health left, 600 / 500 = 1.2 is added to 1,
    // giving 2.2 before the conversion to an integer. Health is read at each call, so the value
    // moves with the target's wounds.
    BuffStatusParam* p = ParamOf(status);
    battle::Battler* target = Kelto::NotNull(status->buffTarget.Get());
    const int32_t max = target->get_MaxHP();
    const int32_t lost = battle::detail::WrapSub(max, target->get_HP());
    const float divisor = p->C(0) * static_cast<float>(max);
    // Without this check a target with no maximum health, or a C1 of 0, would divide by zero and
    // hand an infinity or NaN to the conversion.
    if (divisor == 0.0f)
        return BuffStatusValue::OfInt(status->type, 1);
    const float quotient = static_cast<float>(lost) / divisor;
    return BuffStatusValue::OfInt(status->type, ToInt32(p->C(1) + quotient));
}

// An empty s1 is overwritten with the fallback's name in the parameter itself, so later readers of
// that parameter, such as GetStrings, see the name as if the row had given it.
template <class E>
BuffStatusValue NamedOrDefault(BuffStatus* status, E fallback)
{
    BuffStatusParam* p = ParamOf(status);
    if (System::String::IsNullOrEmpty(p->s1))
        p->s1 = Enums::GetName(fallback);
    return BuffStatusValue::OfInt(status->type, static_cast<int32_t>(Enums::ToEnum<E>(p->s1)));
}

BuffStatusValue TargetTypeName(BuffStatus* status)
{
    return NamedOrDefault(status, SkillTarget::SELF);
}

BuffStatusValue RangeName(BuffStatus* status)
{
    return NamedOrDefault(status, SkillRange::SINGLE);
}

// A null s1 gives a value of kind NONE, whose text reads as null.
BuffStatusValue AliasText(BuffStatus* status)
{
    return BuffStatusValue::OfText(status->type, ParamOf(status)->s1);
}

// The kinds of 1 to 76 that combine as chances.
bool IsChanceKind(int32_t id)
{
    switch (static_cast<StatusKind>(id))
    {
        case StatusKind::N_DAM_INC_PCT:
        case StatusKind::P_DAM_RED_PCT:
        case StatusKind::N_DAM_RED_PCT:
        case StatusKind::N_PHY_DAM_INC_PCT:
        case StatusKind::N_MAG_DAM_INC_PCT:
        case StatusKind::P_PHY_DAM_RED_PCT:
        case StatusKind::N_PHY_DAM_RED_PCT:
        case StatusKind::P_MAG_DAM_RED_PCT:
        case StatusKind::N_MAG_DAM_RED_PCT:
            return true;
        default:
            // Between these two kinds the even ids are chances; the odd ones in the range simply
            // add up. The kinds named above are settled before this test, so their ids need not
            // fit the pattern.
            return id >= static_cast<int32_t>(StatusKind::N_ATTACK_PCT) &&
                   id <= static_cast<int32_t>(StatusKind::N_STAB_PCT) && id % 2 == 0;
    }
}

// One row of the table for kinds above 76. A null value function means that the kind reads its
// default whatever the entry holds; chance selects the overlay that joins chances instead of
// adding.
struct SpecialKind
{
    StatusKind kind;
    BuffStatusValue (*makeDefault)(BuffStatusType*);
    BuffStatusType::GetValueFunc value;
    bool chance;
};

// The four MAX kinds have no value function and so read 0. MP_RED_PCT is the only row here that
// joins as a chance.
const SpecialKind kSpecialKinds[] = {
    {StatusKind::NO_ACTION, FlagDefault, TrueValue, false},
    {StatusKind::SILENCE, FlagDefault, TrueValue, false},
    {StatusKind::IMM_INJURED_TOT, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::IMM_BUFF_NATURE, IntDefault, NatureNames, false},
    {StatusKind::IMM_INJURED, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::MP_RED, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::MP_RED_PCT, IntDefault, BuffStatusType::CommonGetValueFunc2, true},
    {StatusKind::MP_INC, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::MP_INC_PCT, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::HP_RED, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::HP_RED_PCT, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::HP_INC, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::HP_INC_PCT, IntDefault, BuffStatusType::CommonGetValueFunc2, false},
    {StatusKind::MAX_MP_RED_PCT, IntDefault, nullptr, false},
    {StatusKind::MAX_MP_INC_PCT, IntDefault, nullptr, false},
    {StatusKind::MAX_HP_RED_PCT, IntDefault, nullptr, false},
    {StatusKind::MAX_HP_INC_PCT, IntDefault, nullptr, false},
    {StatusKind::DAM_TYPE, IntDefault, DamageTypeNames, false},
    {StatusKind::BUFF_NATURE, IntDefault, NatureNames, false},
    {StatusKind::SUCK_BLOOD_PCT, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::IMM_BUFF_PRO, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::IMM_BUFF_TYPE, IntDefault, BuffTypeNames, false},
    {StatusKind::OCCOECATIO, FlagDefault, TrueValue, false},
    {StatusKind::HP_COMP, IntDefault, TruncatedC1, false},
    {StatusKind::DAM_IMPROVING_PCT, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::DAM_IMPROVING_MULTIPLE, OneDefault, LostHealthMultiple, false},
    {StatusKind::IMM_INJURED_PCT, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::INJURED_REFELECT_PCT, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::TARGET_TYPE, TargetDefault, TargetTypeName, false},
    {StatusKind::RANGE, RangeDefault, RangeName, false},
    {StatusKind::TARGET_NUM, IntDefault, TruncatedC1, false},
    {StatusKind::REL_BUFF_PRO, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::REL_BUFF_ALIAS, TextDefault, AliasText, false},
    {StatusKind::HP_PCT_THRESHOLD, IntDefault, TruncatedC1, false},
    {StatusKind::SUCC_LEVEL, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::SUCC_PRO, IntDefault, BuffStatusType::CommonGetValueFunc1, false},
    {StatusKind::ATTACK_TIMES_ADDITION, IntDefault, TruncatedC1, false},
    {StatusKind::WORK_ROUND_INTERVAL, OneDefault, TruncatedC1, false},
};
// Stops the build when a kind is added to the enum's count without a row above. It compares counts
// alone, so a kind listed twice in place of another would pass.
static_assert(76 + sizeof(kSpecialKinds) / sizeof(kSpecialKinds[0]) == kStatusKindCount);

// Names come from the enum's own members, so the text that ForName accepts is the spelling of the
// StatusKind member.
std::string KindName(StatusKind kind)
{
    std::string name;
    Kelto::FindEnumName(Kelto::ClassOf<StatusKind>(), static_cast<int64_t>(kind), name);
    return name;
}

std::string ValueKindText(StatusValueKind kind)
{
    return Enums::GetName(kind)->ToUTF8();
}
}  // namespace

BuffStatusValue BuffStatusValue::OfInt(BuffStatusType* t, int32_t value)
{
    return BuffStatusValue{t, StatusValueKind::INT, value, nullptr};
}
// A flag is kept as 1 or 0 in the number field, which is what the join of two flags tests.
BuffStatusValue BuffStatusValue::OfFlag(BuffStatusType* t, bool value)
{
    return BuffStatusValue{t, StatusValueKind::FLAG, value ? 1 : 0, nullptr};
}
BuffStatusValue BuffStatusValue::OfEnum(BuffStatusType* t, int32_t value)
{
    return BuffStatusValue{t, StatusValueKind::ENUM, value, nullptr};
}
// A null text becomes kind NONE, not TEXT, so the readers below can tell a missing value from a
// value of the wrong kind.
BuffStatusValue BuffStatusValue::OfText(BuffStatusType* t, System::String* value)
{
    return BuffStatusValue{t, value != nullptr ? StatusValueKind::TEXT : StatusValueKind::NONE, 0, value};
}

// NONE stands for a null value and raises as a null reference would; a value of another kind is a
// failed cast.
void BuffStatusValue::RaiseNotInt() const
{
    if (kind == StatusValueKind::NONE)
        Kelto::ThrowNullReference();
    Kelto::Raise<System::InvalidCastException>("A " + ValueKindText(kind) + " status value is not an integer");
}

void BuffStatusValue::RaiseNotFlag() const
{
    if (kind == StatusValueKind::NONE)
        Kelto::ThrowNullReference();
    Kelto::Raise<System::InvalidCastException>("A " + ValueKindText(kind) + " status value is not a flag");
}

// Unlike the integer and flag readers, this accepts NONE and returns its null text.
System::String* BuffStatusValue::ToText() const
{
    if (kind == StatusValueKind::TEXT || kind == StatusValueKind::NONE)
        return text;
    Kelto::Raise<System::InvalidCastException>("A " + ValueKindText(kind) + " status value is not a text");
}

// Kinds are compared by pointer, so both values must carry the same table object. Two values
// without a type pass the comparison and then fail at NotNull.
BuffStatusValue BuffStatusValue::op_Addition(BuffStatusValue l, BuffStatusValue r)
{
    if (l.type != r.type)
        Kelto::Raise<System::ArgumentException>(
            "Status values of two kinds do not add: " + (l.type != nullptr ? l.type->name->ToUTF8() : "none") +
            " and " + (r.type != nullptr ? r.type->name->ToUTF8() : "none"));
    return Kelto::NotNull(l.type.Get())->OverlayValue(l, r);
}

// The index counts from 0, so S(0) is s1. Anything outside 0 to 4 reads s6, so callers must stay
// within 0 to 5.
System::String* BuffStatusParam::S(int32_t i) const
{
    switch (i)
    {
        case 0:
            return s1;
        case 1:
            return s2;
        case 2:
            return s3;
        case 3:
            return s4;
        case 4:
            return s5;
        default:
            return s6;
    }
}

// The list is made on first use and reads back through this parameter, so later changes to the
// numbers or texts show in its results.
ValueList* BuffStatusParam::get_VL()
{
    if (valueList == nullptr)
        valueList = Kelto::New<ValueList>(this);
    return valueList;
}

// Counts first because the array's length is fixed, then packs the numbers that are set. With only
// C1 and C3 set the result has length 2 and C3 is at index 1, so an index does not tell which
// number it was.
Kelto::Array<float>* ValueList::GetFloats()
{
    int32_t count = 0;
    for (int32_t i = 0; i < 6; ++i)
        count += owner->HasC(i) ? 1 : 0;
    auto* result = Kelto::Array<float>::New(count);
    int32_t at = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (owner->HasC(i))
            (*result)[at++] = owner->C(i);
    return result;
}

// Packs the texts as GetFloats does the numbers. Only null is left out; an empty text keeps its
// place.
Kelto::Array<System::String*>* ValueList::GetStrings()
{
    int32_t count = 0;
    for (int32_t i = 0; i < 6; ++i)
        count += owner->S(i) != nullptr ? 1 : 0;
    auto* result = Kelto::Array<System::String*>::New(count);
    int32_t at = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (owner->S(i) != nullptr)
            (*result)[at++] = owner->S(i);
    return result;
}

BuffStatusValue BuffStatus::GetValue()
{
    return Kelto::NotNull(type.Get())->GetValue(this);
}

// The type stays, so GetValue on a disposed status still reaches its kind and then fails on the
// missing parameter. FillStatus makes the object usable again.
void BuffStatus::Dispose()
{
    owner = nullptr;
    buffTarget = nullptr;
    firer = nullptr;
    param = nullptr;
}

// The static's initialiser runs once and other threads wait for it. Register takes the map lock
// inside it, so callers must call this before they take that lock: a thread holding the lock while
// waiting here would block the one that builds. Register must not call back into this method.
void BuffStatusType::EnsureTable()
{
    static const bool built = []
    {
        // These kinds share the default 0 and the level formula; only the way two values join
        // differs.
        for (int32_t id = 1; id <= 76; ++id)
            Register(id, KindName(static_cast<StatusKind>(id)).c_str(), IntDefault,
                     IsChanceKind(id) ? N_PCT_OverlayValueFunc : nullptr, CommonGetValueFunc1);
        for (const SpecialKind& k : kSpecialKinds)
            Register(static_cast<int32_t>(k.kind), KindName(k.kind).c_str(), k.makeDefault,
                     k.chance ? N_PCT_OverlayValueFunc : nullptr, k.value);
        return true;
    }();
    (void)built;
}

// The first registration creates both maps and the array. A later one with the same id replaces
// the map entry, but tableKinds keeps the first object.
BuffStatusType* BuffStatusType::Register(int32_t id, const char* name, BuffStatusValue (*makeDefault)(BuffStatusType*),
                                         OverlayFunc overlay, GetValueFunc valueFunc)
{
    LockScope lock(KindMapLock());
    if (idTypeMap == nullptr)
    {
        idTypeMap = Kelto::New<System::Collections::Generic::Dictionary<int32_t, BuffStatusType*>>();
        nameTypeMap = Kelto::New<System::Collections::Generic::Dictionary<System::String*, BuffStatusType*>>();
        tableKinds = Kelto::Array<BuffStatusType*>::New(kMaxTableID + 1);
    }
    BuffStatusType* made = Kelto::New<BuffStatusType>();
    made->id = id;
    made->name = Kelto::Str(name);
    // The default carries a pointer to its kind, so it can be made only once the object exists.
    made->defValue = makeDefault(made);
    made->overlay = overlay;
    made->getValueFunc1 = valueFunc;
    idTypeMap->set_Item(id, made);
    nameTypeMap->set_Item(made->name, made);
    if (id >= 0 && id <= kMaxTableID && (*tableKinds)[id] == nullptr)
        (*tableKinds)[id] = made;
    return made;
}

BuffStatusType* BuffStatusType::ForID(int32_t id)
{
    // Comes before the lock, in the order EnsureTable needs, and makes sure that the maps are not
    // null.
    EnsureTable();
    LockScope lock(KindMapLock());
    BuffStatusType* found = nullptr;
    if (!idTypeMap->TryGetValue(id, found))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No buff status kind has the id " +
                                                                         std::to_string(id));
    return found;
}

BuffStatusType* BuffStatusType::ForName(System::String* name)
{
    EnsureTable();
    LockScope lock(KindMapLock());
    BuffStatusType* found = nullptr;
    if (!nameTypeMap->TryGetValue(Kelto::NotNull(name), found))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No buff status kind is named " +
                                                                         name->ToUTF8());
    return found;
}

// Reads without the lock: the table is complete when EnsureTable returns, and Register writes only
// to empty slots. A kind that was never registered gives null.
BuffStatusType* BuffStatusType::Get(StatusKind kind)
{
    EnsureTable();
    return (*tableKinds)[static_cast<int32_t>(kind)];
}

BuffStatus* BuffStatusType::CreateStatus(System::Object* owner, battle::Battler* target, BuffStatusParam* param,
                                         battle::SkillFirer* firer)
{
    return FillStatus(Kelto::New<BuffStatus>(), owner, target, param, firer);
}

// Replaces all five links, so a reused status keeps nothing of its former buff. The kind it is
// called on becomes the status's type.
BuffStatus* BuffStatusType::FillStatus(BuffStatus* status, System::Object* owner, battle::Battler* target,
                                       BuffStatusParam* param, battle::SkillFirer* firer)
{
    // A status refilled for a buff built again is older memory: its
    // pointers are reported once.
    using Kelto::Put;
    Kelto::Refill(status, Put(status->owner, owner), Put(status->type, this), Put(status->buffTarget, target),
                  Put(status->param, param), Put(status->firer, firer));
    return status;
}

// Only an entry of mode 1 is worked out, and only if the kind has a function; otherwise the kind's
// default is the answer. The parameter is needed in both cases, as its mode is read first.
BuffStatusValue BuffStatusType::GetValue(BuffStatus* status)
{
    if (ParamOf(status)->mode == 1 && getValueFunc1 != nullptr)
        return getValueFunc1(status);
    return defValue;
}

// Tells whether OverlayInt can stand in for OverlayValue. OverlayInt treats any overlay as the
// chance join, so a kind with a different overlay has to answer false here.
bool BuffStatusType::HasIntValues() const
{
    return defValue.kind == StatusValueKind::INT && (overlay == nullptr || overlay == &N_PCT_OverlayValueFunc);
}

// Takes the short way for the level formula and otherwise unwraps the full value, raising if that
// is not an integer of this kind.
int32_t BuffStatusType::GetIntValue(BuffStatus* status)
{
    int32_t value = 0;
    if (TryLevelInt(status, value))
        return value;
    return HeldInt(static_cast<StatusKind>(id), GetValue(status));
}

// Recognises the level formula by its function pointer and skips building a BuffStatusValue. On
// false, value is left as it was.
bool BuffStatusType::TryLevelInt(BuffStatus* status, int32_t& value)
{
    if (ParamOf(status)->mode != 1 || getValueFunc1 != &CommonGetValueFunc1)
        return false;
    value = LevelValue(status);
    return true;
}

// Gives the number OverlayValue would give, without checking kinds, so it is meant for kinds where
// HasIntValues is true.
int32_t BuffStatusType::OverlayInt(int32_t first, int32_t second)
{
    return overlay == nullptr ? WrapAdd(first, second) : ChanceOverlay(first, second);
}

int32_t BuffStatusType::HeldInt(StatusKind kind, const BuffStatusValue& held)
{
    BuffStatusType* type = Get(kind);
    // The sum is thrown away; it is made for the exception it raises. A value of another type
    // fails in op_Addition, and a flag held under a plain integer kind fails in OverlayValue, so
    // the caller sees the same error as from a real addition.
    if (held.type != type || held.kind != StatusValueKind::INT)
        (void)(BuffStatusValue::OfInt(type, 0) + held);
    return held.ToInt();
}

// True when the value rests on the parameter and the skill level alone, or is the default. False
// does not prove that it changes: kinds using TruncatedC1 also get false, though they read just
// C1.
bool BuffStatusType::HasSteadyValue(BuffStatus* status)
{
    return ParamOf(status)->mode != 1 || getValueFunc1 == nullptr || getValueFunc1 == &CommonGetValueFunc1;
}

// The kind's own overlay goes first; without one, the first value's kind decides and the second
// must match it. Integers add and flags join by or.
BuffStatusValue BuffStatusType::OverlayValue(const BuffStatusValue& first, const BuffStatusValue& second)
{
    if (overlay != nullptr)
        return overlay(this, first, second);
    if (first.kind == StatusValueKind::INT)
    {
        if (second.kind != StatusValueKind::INT)
            Kelto::Raise<System::InvalidCastException>("A " + ValueKindText(second.kind) +
                                                       " status value does not add to an integer");
        return BuffStatusValue::OfInt(this, WrapAdd(first.number, second.number));
    }
    if (first.kind == StatusValueKind::FLAG)
    {
        if (second.kind != StatusValueKind::FLAG)
            Kelto::Raise<System::InvalidCastException>("A " + ValueKindText(second.kind) +
                                                       " status value does not join a flag");
        return BuffStatusValue::OfFlag(this, first.number != 0 || second.number != 0);
    }
    // Reached when the first value is an ENUM, a TEXT or NONE: the result is the integer 0,
    // whatever the second holds.
    return BuffStatusValue::OfInt(this, 0);
}

// TryLevelInt goes straight to LevelValue in place of this function, so a change to the formula
// belongs there; made here, GetValue and GetIntValue would part.
BuffStatusValue BuffStatusType::CommonGetValueFunc1(BuffStatus* status)
{
    return BuffStatusValue::OfInt(status->type, LevelValue(status));
}

// Gives attack x (C2 + C1 x level) + C3 x level + C4. With C1 = 0.5, C2 = 1, C3 = 10, C4 = 5,
// level 2 and attack 100, the scale is 2 and the value 200 + 20 + 5 = 225. The releaser's attack
// is read at each call, so the firer must still have its releaser.
BuffStatusValue BuffStatusType::CommonGetValueFunc2(BuffStatus* status)
{
    BuffStatusParam* p = ParamOf(status);
    const float level = SkillLevel(status);
    const float attack =
        static_cast<float>(Kelto::NotNull(Kelto::NotNull(status->firer.Get())->releaser.Get())->get_Attack());
    const float grown = p->C(0) * level;
    const float scale = p->C(1) + grown;
    const float levelTerm = p->C(2) * level;
    const float scaled = attack * scale;
    const float sum = levelTerm + scaled;
    return BuffStatusValue::OfInt(status->type, ToInt32(p->C(3) + sum));
}

// HasIntValues compares overlays with this function's address, so a chance kind must use this one
// to count as an integer kind. A value that is not an integer raises in ToInt.
BuffStatusValue BuffStatusType::N_PCT_OverlayValueFunc(BuffStatusType* type, const BuffStatusValue& first,
                                                       const BuffStatusValue& second)
{
    return BuffStatusValue::OfInt(type, ChanceOverlay(first.ToInt(), second.ToInt()));
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::BuffStatusValue)
KELTO_DEFINE(vask::zuv::skill::BuffStatusParam)
KELTO_DEFINE(vask::zuv::skill::ValueList)
KELTO_DEFINE(vask::zuv::skill::BuffStatus)
KELTO_DEFINE(vask::zuv::skill::BuffStatusType)
