/*
 * Builds the table of buff types on first use and answers lookups by name, id or enum value from
 * it. A lookup runs EnsureTable, which creates the named types through Make, and ForID calls Make
 * again later for ids it does not find. The operators | and & end in ForID, so combining types can
 * grow the table. The id map, the name map and the list of made types change together under the
 * lock from TypeMapLock. Choosing the battlers a buff lands on is separate and uses none of this
 * state.
 */
#include "vask/zuv/battle/skill/BuffType.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "vask/zuv/battle/Battler.h"

namespace vask::zuv::skill
{
using System::Threading::LockScope;

namespace
{
struct NamedRow
{
    NamedBuffType named;
    int32_t id;
    BuffNature nature;
    BuffKind kind;
};

// The shift is done unsigned so that n = 31 can set the sign bit: Bit(3) is 8, Bit(31) is
// -2147483648. Ids can therefore be negative, and mask tests must compare with 0 by != and not by
// >.
constexpr int32_t Bit(int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(1) << n);
}

constexpr BuffNature B = BuffNature::BUFF;
constexpr BuffNature D = BuffNature::DEBUFF;

// Rows are made in this order, and a later row takes over the id map entry of an earlier one with
// the same id. Moving IMM_DAM above ABILITY_INC would change what ForID(1) returns, while Get
// would not notice, since it goes by enum value.
const NamedRow kNamedTypes[] = {
    {NamedBuffType::ABILITY_INC, Bit(0), B, BuffKind::SimpleBuff},
    {NamedBuffType::ABILITY_RED, Bit(1), D, BuffKind::SimpleBuff},
    {NamedBuffType::SLEEP, Bit(2), D, BuffKind::SleepBuff},
    {NamedBuffType::POISONING, Bit(3), D, BuffKind::DamageBuff},
    {NamedBuffType::FIRING, Bit(4), D, BuffKind::DamageBuff},
    {NamedBuffType::DIZZY, Bit(5), D, BuffKind::DizzyBuff},
    {NamedBuffType::TEMPTATION, Bit(6), D, BuffKind::DizzyBuff},
    {NamedBuffType::OCCOECATIO, Bit(7), D, BuffKind::DizzyBuff},
    {NamedBuffType::SILENCE, Bit(8), D, BuffKind::SimpleBuff},
    {NamedBuffType::SHIELD, Bit(9), B, BuffKind::ShieldBuff},
    {NamedBuffType::CURED, Bit(10), B, BuffKind::CuredBuff},
    {NamedBuffType::MP_RED, Bit(11), D, BuffKind::AlterMPBuff},
    {NamedBuffType::MP_INC, Bit(12), B, BuffKind::AlterMPBuff},
    {NamedBuffType::SUCK_BLOOD, Bit(13), B, BuffKind::SuckBloodBuff},
    {NamedBuffType::IMM_BUFF_NATURE, Bit(14), B, BuffKind::ImmBuffByNatureBuff},
    {NamedBuffType::IMM_BUFF_TYPE, Bit(15), B, BuffKind::ImmBuffByTypeBuff},
    {NamedBuffType::DAM_IMPROVING, Bit(16), B, BuffKind::DamImprovingBuff},
    {NamedBuffType::INJURED_ALLEVIATE, Bit(17), B, BuffKind::InjuredAlleviateBuff},
    {NamedBuffType::INJURED_REFELECT, Bit(18), B, BuffKind::InjuredRefelectBuff},
    {NamedBuffType::KILLING_CURED, Bit(19), B, BuffKind::KillingCuredBuff},
    {NamedBuffType::BLOCK_DAM, Bit(20), B, BuffKind::BlockDamBuff},
    {NamedBuffType::HURT_MP_INC, Bit(21), B, BuffKind::Hurt2AlterMPBuff},
    {NamedBuffType::HURT_MP_RED, Bit(22), B, BuffKind::Hurt2AlterMPBuff},
    {NamedBuffType::DEATH_DAM, Bit(23), B, BuffKind::DeathDamBuff},
    {NamedBuffType::ATTACK_REL_BUFF, Bit(24), B, BuffKind::RelBuffAttackBuff},
    {NamedBuffType::HURT_REL_BUFF, Bit(25), B, BuffKind::RelBuffHurtBuff},
    {NamedBuffType::DEATH_REL_BUFF, Bit(26), B, BuffKind::RelBuffDeathBuff},
    {NamedBuffType::CLEAR_BUFF_NATURE, Bit(27), B, BuffKind::ClearBuffByNatureBuff},
    {NamedBuffType::ATTACK_TIMES_ADDITION, Bit(28), B, BuffKind::AttackTimesAdditionBuff},
    {NamedBuffType::KILLING_ADD_MP, Bit(29), B, BuffKind::KillingAddMPBuff},
    {NamedBuffType::DAMAGE, Bit(30), D, BuffKind::DamageBuff},
    {NamedBuffType::REL_BUFF_BY_RATE, Bit(31), B, BuffKind::RelBuffByRateBuff},
    {NamedBuffType::IMM_DAM, Bit(0), B, BuffKind::ImmDamBuff},
};
// namedTypes is allocated with kNamedBuffTypeCount slots and indexed by enum value, so a new type
// needs its enum member, its row and the count changed together.
static_assert(sizeof(kNamedTypes) / sizeof(kNamedTypes[0]) == kNamedBuffTypeCount);

// The local static creates the lock object once, even when two threads arrive together, and
// mapLock refers to the same object.
System::Object* TypeMapLock()
{
    static System::Object* lock = BuffType::mapLock = Kelto::New<System::Object>();
    return lock;
}
}  // namespace

// The initialiser of a local static runs once, and other threads wait for it to finish. It takes
// the lock itself, so callers must call EnsureTable before they lock: a thread that held the lock
// while waiting here would block the one building the table. For the same reason nothing inside
// may call ForName, ForID or Get, which would enter this initialisation again.
void BuffType::EnsureTable()
{
    static const bool built = []
    {
        LockScope lock(TypeMapLock());
        idTypeMap = Kelto::New<System::Collections::Generic::Dictionary<int32_t, BuffType*>>();
        nameTypeMap = Kelto::New<System::Collections::Generic::Dictionary<System::String*, BuffType*>>();
        madeTypes = Kelto::New<System::Collections::Generic::List<BuffType*>>();
        namedTypes = Kelto::Array<BuffType*>::New(kNamedBuffTypeCount);
        for (const NamedRow& row : kNamedTypes)
        {
            std::string name;
            // The enum member's own name becomes the key for ForName, so renaming a member also
            // changes the name that data must use.
            Kelto::FindEnumName(Kelto::ClassOf<NamedBuffType>(), static_cast<int64_t>(row.named), name);
            (*namedTypes)[static_cast<int32_t>(row.named)] = Make(row.id, Kelto::Str(name), row.nature, row.kind);
        }
        return true;
    }();
    (void)built;
}

// Registers a new type in both maps and in the list; the caller must hold the lock and the
// collections must exist. A repeated id replaces the id map entry but leaves the older type in the
// list, which is why ABILITY_INC is still listed after IMM_DAM takes id 1.
BuffType* BuffType::Make(int32_t id, System::String* name, BuffNature nature, BuffKind kind)
{
    BuffType* made = Kelto::New<BuffType>();
    made->id = id;
    made->name = name;
    made->nature = nature;
    made->kind = kind;
    idTypeMap->set_Item(id, made);
    BuffType* earlier = nullptr;
    // The list follows the name map: a type whose name is taken over leaves the list, and its
    // successor goes to the end. Leaving the loop right after RemoveAt avoids walking on with
    // shifted indices.
    if (nameTypeMap->TryGetValue(name, earlier))
        for (int32_t i = 0; i < madeTypes->get_Count(); ++i)
            if (madeTypes->get_Item(i) == earlier)
            {
                madeTypes->RemoveAt(i);
                break;
            }
    nameTypeMap->set_Item(name, made);
    madeTypes->Add(made);
    return made;
}

// A combination can be found by its decimal name only after ForID has made it: "24" is unknown
// until someone asks for id 24.
BuffType* BuffType::ForName(System::String* name)
{
    EnsureTable();
    LockScope lock(TypeMapLock());
    BuffType* found = nullptr;
    if (!nameTypeMap->TryGetValue(Kelto::NotNull(name), found))
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No buff type is named " + name->ToUTF8());
    return found;
}

// The search and the making happen under one lock, so two threads asking for the same new id get
// the same object.
BuffType* BuffType::ForID(int32_t id)
{
    EnsureTable();
    LockScope lock(TypeMapLock());
    BuffType* found = nullptr;
    if (idTypeMap->TryGetValue(id, found))
        return found;
    return Make(id, Kelto::Str(std::to_string(id)), BuffNature::BUFF, BuffKind::SimpleBuff);
}

// Needs no lock, because the array is filled inside EnsureTable and not changed by later calls to
// Make. Unlike ForID(1), Get(ABILITY_INC) does return ABILITY_INC.
BuffType* BuffType::Get(NamedBuffType named)
{
    EnsureTable();
    return (*namedTypes)[static_cast<int32_t>(named)];
}

System::Collections::Generic::List<BuffType*>* BuffType::get_Values()
{
    EnsureTable();
    LockScope lock(TypeMapLock());
    // Callers get a copy, so they can walk it without the lock while ForID appends to the
    // original.
    auto* values = Kelto::New<System::Collections::Generic::List<BuffType*>>();
    for (int32_t i = 0; i < madeTypes->get_Count(); ++i)
        values->Add(madeTypes->get_Item(i));
    return values;
}

battle::BattleBuff* BuffType::CreateBuff()
{
    return CreateBuffOfKind(kind);
}

// One common bit is enough: the combination 24 has type 8 (POISONING) and type 16 (FIRING). Id 0
// shares no bit with anything, itself included.
bool BuffType::HasType(BuffType* type)
{
    return (Kelto::NotNull(type)->id & id) != 0;
}

BuffType* BuffType::op_BitwiseOr(BuffType* a, BuffType* b)
{
    return ForID(Kelto::NotNull(a)->id | Kelto::NotNull(b)->id);
}

// Flags that do not overlap give id 0, a type of its own named "0", and not null; 24 & 8 gives
// back the named POISONING.
BuffType* BuffType::op_BitwiseAnd(BuffType* a, BuffType* b)
{
    return ForID(Kelto::NotNull(a)->id & Kelto::NotNull(b)->id);
}

bool BuffType::op_Equality(BuffType* a, BuffType* b)
{
    return Kelto::NotNull(a)->id == Kelto::NotNull(b)->id;
}

// Unlike op_Equality, this answers false for null or an object of another class instead of
// raising. GetHashCode returns the id, so equal types hash alike.
bool BuffType::Equals(System::Object* other)
{
    BuffType* type = dynamic_cast<BuffType*>(other);
    return type != nullptr && type->id == id;
}

System::Collections::Generic::List<battle::Battler*>* BuffTargetTypes::GetBuffTargets(BuffTargetType type,
                                                                                      battle::Battler* releaser,
                                                                                      battle::Battler* skillTarget)
{
    battle::Battler* found[2] = {};
    const int32_t count = FillBuffTargets(type, releaser, skillTarget, found);
    auto* targets = Kelto::New<System::Collections::Generic::List<battle::Battler*>>(count);
    for (int32_t i = 0; i < count; ++i)
        targets->Add(found[i]);
    return targets;
}

// Only the entries below the returned count are written, so a caller must not read beyond it. A
// null skillTarget still counts: TARGET then returns 1 with a null entry.
int32_t BuffTargetTypes::FillBuffTargets(BuffTargetType type, battle::Battler* releaser, battle::Battler* skillTarget,
                                         battle::Battler* targets[2])
{
    switch (type)
    {
        case BuffTargetType::RELEASER:
            targets[0] = releaser;
            return 1;
        case BuffTargetType::TARGET:
            targets[0] = skillTarget;
            return 1;
        case BuffTargetType::BOTH:
            targets[0] = releaser;
            targets[1] = skillTarget;
            return 2;
    }
    return 0;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::BuffType)
KELTO_DEFINE(vask::zuv::skill::BuffNatures)
KELTO_DEFINE(vask::zuv::skill::BuffTargetTypes)
