/*
 * Runs one fighter of a simulated battle: its health, energy, held buffs, skill choice and the
 * events it raises about them. The battlefield's turn leads into UseSkill, which picks a skill,
 * finds a target, pays the energy, releases the firer and gains energy back, while harm, cures and
 * buffs arrive through Injured, Cured and AddBuff. Value getters combine a raw field with the held
 * buffs, and keep the result until a buff that touches it comes or goes. A depth count of the
 * raises under way decides whether a removed buff is disposed at once or when the outermost raise
 * ends. Disposed buffs and guardians go onto spare chains for later builds, and Dispose drops all
 * of it.
 */
#include "vask/zuv/battle/ZuvBattler.h"

#include <algorithm>
#include <iterator>
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/EventNames.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/skill/BuffType.h"
#include "vask/zuv/battle/skill/ScanMode.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattleSkill.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battle
{
namespace
{
using skill::StatusKind;
using Args = ZuvBattlerEventArgs;

// The low bound wins when the bounds cross: Clamp(5, 0, -3) gives max(0, min(5, -3)) = 0. So a
// cure on a battler whose hp already exceeds maxHP heals 0 rather than taking health away.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(value, high));
}

// The skill's packs of the point, as the firer's or the bout's own call
// places them: a battle's own skill is asked at an inline test of the points
// its packs release at (most points of a turn have none) and called directly,
// any other skill, and none, through the virtual call.
void PlacePacks(BattleSkill* skill, skill::BuffReleasePoint point, SkillFirer* firer, FireBout* bout)
{
    if (skill == nullptr || !skill->countsPackPoints)
    {
        Kelto::NotNull(skill)->ApplyBuffPacks(point, firer, bout);
        return;
    }
    // The cast rests on countsPackPoints alone. A skill class that sets this flag without deriving
    // from ZuvBattleSkill would be read as something it is not.
    auto* own = static_cast<ZuvBattleSkill*>(skill);
    if (own->HasPacksAt(point))
        own->ZuvBattleSkill::ApplyBuffPacks(point, firer, bout);
}

// The value reads a battler keeps, a bit each.
enum ValueSlot : int32_t
{
    // Slot numbers are positions, not just names: slot s is bit s of keptReads and of the
    // kindReads masks, and owns the pair at 2s and 2s + 1 in keptValues. The getter macros build
    // these names as k plus the getter's name, so a renamed getter needs its slot renamed too.
    kAttack,
    kPhyDefend,
    kMagDefend,
    kAttackSpeed,
    kCrit,
    kDecrit,
    kHit,
    kAvoid,
    kBlock,
    kStrike,
    kStab,
    kCritDamage,
    kCritDamagePct,
    kCure,
    kBeCure,
    kDamageIncPct,
    kDamageRedPct,
    kDamageInc,
    kDamageRed,
    kPhyDamIncPct,
    kMagDamIncPct,
    kPhyDamRedPct,
    kMagDamRedPct,
    kPhyDamInc,
    kMagDamInc,
    kPhyDamRed,
    kMagDamRed,
    kValueSlots
};
// There are 27 slots now. A 33rd would shift past the 32-bit masks that hold one bit for each
// slot.
static_assert(kValueSlots <= 32, "a bit per kept read");

// The value kinds 1 to 76 are bits 1 to 76 of held kinds, the first 13 of
// the high word among them.
constexpr int32_t kValueKindBits = 77;
// 77 - 64 = 13, so the mask is 0x1FFF, covering kinds 64 to 76. ForgetKeptReads applies it to
// avoid indexing past the 77 entries of kindReads.
constexpr uint64_t kHighValueKinds = (uint64_t(1) << (kValueKindBits - 64)) - 1;

// The held-kind bits of a value's kinds (1 to 76, so all inside the mask).
struct KindBits
{
    // Holds bits 0 to 63; the other word holds bit 64 onwards, counted from 0 again, so bit 70 is
    // bit 6 of high.
    uint64_t low;
    uint64_t high;
};
// Folded at compile time, so that a getter tests up to four kinds with two ANDs against the
// battler's held words.
template <class... Kinds>
constexpr KindBits BitsOf(Kinds... kinds)
{
    KindBits bits{0, 0};
    for (StatusKind kind : {kinds...})
    {
        const int32_t bit = ZuvBattleBuff::KindBit(static_cast<int32_t>(kind));
        if (bit < 64)
            bits.low |= uint64_t(1) << bit;
        else
            bits.high |= uint64_t(1) << (bit - 64);
    }
    return bits;
}

// The flags a battler keeps, a bit each, and their kinds' bits.
enum FlagSlot : int32_t
{
    kNoAction,
    kSilence,
    kBlind,
    kFlagSlots
};
// Indexed by FlagSlot, so the entries must stay in the order of that enum.
constexpr KindBits kFlagBits[kFlagSlots] = {BitsOf(StatusKind::NO_ACTION), BitsOf(StatusKind::SILENCE),
                                            BitsOf(StatusKind::OCCOECATIO)};
// The union of the three flags' bits lets ForgetKeptFlags leave after one test when a buff has
// nothing to do with flags.
constexpr KindBits kAnyFlagBits = BitsOf(StatusKind::NO_ACTION, StatusKind::SILENCE, StatusKind::OCCOECATIO);

// The kinds' bits as buffs and battlers keep held kinds.
void AddKind(uint64_t& low, uint64_t& high, StatusKind kind)
{
    // The run-time counterpart of BitsOf, for PercentForm and PlainForm, whose kinds arrive as
    // parameters.
    const int32_t bit = ZuvBattleBuff::KindBit(static_cast<int32_t>(kind));
    if (bit < 64)
        low = low | (uint64_t(1) << bit);
    else
        high = high | (uint64_t(1) << (bit - 64));
}
}  // namespace

void ZuvBattler::Ctor()
{
    // The events themselves are not made here: the map starts with empty places and MakeEvent
    // fills one at first need. The guardian table, the kept reads and the spare lists likewise
    // wait for their first use.
    isFieldBattler = true;
    heldBuffs = Kelto::New<HeldBuffs>();
    eventMap = Kelto::Array<BattlerEvent*>::New(kBattlerEventTypeCount);
    skillList = Kelto::New<Skills>();
}

bool ZuvBattler::MayHold(StatusKind kind)
{
    // A filter, not an answer: false means that no held buff has the kind, while true still leaves
    // the walk over the buffs to find out whether one gives a valid value.
    return ZuvBattleBuff::KindsMayHold(heldKindsLow, heldKindsHigh, static_cast<int32_t>(kind));
}

// The cheap path for a buff that replaced none: nothing left the list, so OR-ing in the newcomer's
// kinds is enough. A replacement or a removal needs CountHeldKinds instead, because bits cannot be
// subtracted.
void ZuvBattler::AddHeldKinds(BattleBuff* added, ZuvBattleBuff* own)
{
    uint64_t low = 0;
    uint64_t high = 0;
    if (own != nullptr)
        own->GetStatusKinds(low, high);
    else
        added->GetStatusKinds(low, high);
    heldKindsLow = heldKindsLow | low;
    heldKindsHigh = heldKindsHigh | high;
    // Values of an unsteady buff can change without any buff being placed or removed, which is
    // what normally makes kept results be forgotten. Marking its kinds here stops Keep and
    // ReadFlag from storing results that depend on them.
    if (!added->HasSteadyValues())
    {
        unsteadyKindsLow = unsteadyKindsLow | low;
        unsteadyKindsHigh = unsteadyKindsHigh | high;
    }
    // Once true it stays true until the next recount, so RemoveSpentBuffs may walk the list for
    // nothing but does not skip a buff that can be spent.
    spendable = spendable || (own != nullptr ? own->MayBeSpent() : added->MayBeSpent());
    ForgetKeptFlags(low, high);
    ForgetKeptReads(low, high);
}

// Rebuilds the held-kind words from the buffs that remain. Two buffs may share a kind, so clearing
// the bits of a removed buff would wrongly hide the other one. The changed buff narrows what is
// forgotten; null, passed after a replacement, forgets everything.
void ZuvBattler::CountHeldKinds(BattleBuff* changed)
{
    uint64_t low = 0;
    uint64_t high = 0;
    uint64_t unsteadyLow = 0;
    uint64_t unsteadyHigh = 0;
    bool mayBeSpent = false;
    // The walk must see the list as it now stands, so callers store or remove the buff before they
    // call.
    for (int32_t i = 0, n = heldBuffs->get_Count(); i < n; ++i)
    {
        uint64_t buffLow = 0;
        uint64_t buffHigh = 0;
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        buff->GetStatusKinds(buffLow, buffHigh);
        low |= buffLow;
        high |= buffHigh;
        if (!buff->HasSteadyValues())
        {
            unsteadyLow |= buffLow;
            unsteadyHigh |= buffHigh;
        }
        mayBeSpent = mayBeSpent || buff->MayBeSpent();
    }
    spendable = mayBeSpent;
    heldKindsLow = low;
    heldKindsHigh = high;
    unsteadyKindsLow = unsteadyLow;
    unsteadyKindsHigh = unsteadyHigh;
    // With no buff named, every bit counts as changed, so all kept flags go. The changed buff must
    // not be disposed yet, since its kinds are read here.
    uint64_t changedLow = ~uint64_t(0);
    uint64_t changedHigh = ~uint64_t(0);
    if (changed != nullptr)
        changed->GetStatusKinds(changedLow, changedHigh);
    ForgetKeptFlags(changedLow, changedHigh);
    // When kindReads is null nothing has been kept, so clearing the word costs nothing and loses
    // nothing.
    if (changed == nullptr || kindReads == nullptr)
    {
        keptReads = 0;
        return;
    }
    ForgetKeptReads(changedLow, changedHigh);
}

void ZuvBattler::ForgetKeptFlags(uint64_t changedLow, uint64_t changedHigh)
{
    if (keptFlags == 0 || ((changedLow & kAnyFlagBits.low) == 0 && (changedHigh & kAnyFlagBits.high) == 0))
        return;
    // Clears just the slots whose kind changed: a silence buff drops bit 1 and leaves the kept
    // answers for no-action and blindness in place.
    for (int32_t slot = 0; slot < kFlagSlots; ++slot)
        if ((changedLow & kFlagBits[slot].low) != 0 || (changedHigh & kFlagBits[slot].high) != 0)
            keptFlags = keptFlags & ~(uint32_t(1) << slot);
}

// Works out a flag in full and, if it may, keeps it. keptFlags says that a slot's answer is known
// and flagValues holds the answer; for slot 1 both use bit 2, so a known false is told apart from
// an unknown one.
bool ZuvBattler::ReadFlag(int32_t slot, StatusKind kind)
{
    const uint32_t bit = uint32_t(1) << slot;
    const bool value = GetStatusValue(kind).ToBool();
    // An unsteady holder of the kind could change the answer unnoticed, so the answer is returned
    // but not stored.
    if (!ZuvBattleBuff::KindsMayHold(unsteadyKindsLow, unsteadyKindsHigh, static_cast<int32_t>(kind)))
    {
        keptFlags = keptFlags | bit;
        flagValues = value ? flagValues | bit : flagValues & ~bit;
    }
    return value;
}

// kindReads maps a kind to the slots whose kept value was worked out from it. The masks of all
// changed kinds are gathered first, then those slots are dropped in one step.
void ZuvBattler::ForgetKeptReads(uint64_t changedLow, uint64_t changedHigh)
{
    if (kindReads == nullptr)
        return;
    const int32_t* reads = kindReads->Elements();
    uint32_t touched = 0;
    // bits & (bits - 1) clears the lowest set bit, so the loop runs once for each kind present:
    // 0b1010 visits kind 1, then kind 3.
    for (uint64_t bits = changedLow; bits != 0; bits = bits & (bits - 1))
        touched = touched | static_cast<uint32_t>(reads[__builtin_ctzll(bits)]);
    // A buff may carry kinds above the value kinds. Without the mask their bits would index past
    // the end of the table.
    for (uint64_t bits = changedHigh & kHighValueKinds; bits != 0; bits = bits & (bits - 1))
        touched = touched | static_cast<uint32_t>(reads[64 + __builtin_ctzll(bits)]);
    keptReads = keptReads & ~touched;
}

bool ZuvBattler::Kept(int32_t slot, int32_t base, int32_t& value)
{
    // The base is compared as well because the raw fields can be written directly, with no call
    // that forgets kept reads. The bit test comes first: keptValues is null until Keep has set a
    // bit.
    if (((keptReads >> slot) & 1u) == 0 || (*keptValues)[2 * slot] != base)
        return false;
    value = (*keptValues)[2 * slot + 1];
    return true;
}

// Hands back the value in any case, so a form can end with this call whether or not the result may
// be stored.
int32_t ZuvBattler::Keep(int32_t slot, int32_t base, int32_t value, uint64_t kindsLow, uint64_t kindsHigh)
{
    // One unsteady holder of any of the kinds involved is enough to refuse; the value is then
    // worked out anew on the next read.
    if ((kindsLow & unsteadyKindsLow) != 0 || (kindsHigh & unsteadyKindsHigh) != 0)
        return value;
    if (keptValues == nullptr)
    {
        // Two ints a slot, the base and the result, hence 54 entries. Both arrays are made
        // together, so either one being non-null vouches for the other.
        keptValues = Kelto::Array<int32_t>::New(2 * kValueSlots);
        kindReads = Kelto::Array<int32_t>::New(kValueKindBits);
    }
    (*keptValues)[2 * slot] = base;
    (*keptValues)[2 * slot + 1] = value;
    // Built as unsigned, then cast, because the table stores signed ints; ForgetKeptReads casts
    // the entries back.
    const int32_t bit = static_cast<int32_t>(1u << slot);
    for (uint64_t bits = kindsLow; bits != 0; bits = bits & (bits - 1))
        (*kindReads)[__builtin_ctzll(bits)] |= bit;
    for (uint64_t bits = kindsHigh; bits != 0; bits = bits & (bits - 1))
        (*kindReads)[64 + __builtin_ctzll(bits)] |= bit;
    keptReads = keptReads | (1u << slot);
    return value;
}

// Starts from the kind's default and adds the value of each held buff that has the kind and is
// valid for the current firer. With no such buff the default comes back.
skill::BuffStatusValue ZuvBattler::GetStatusValue(StatusKind kind)
{
    skill::BuffStatusType* type = skill::BuffStatusType::Get(kind);
    skill::BuffStatusValue value = type->get_DefaultValue();
    if (!MayHold(kind))
        return value;
    // The status first: most held buffs lack the kind asked for, and their
    // validity (the firer's skill, the holder's health) is the dearer test.
    skill::BuffStatusValue held = value;
    for (int32_t i = 0, n = heldBuffs->get_Count(); i < n; ++i)
    {
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        if (buff->TryGetStatusValue(kind, held) && buff->CheckValid(currFirer))
            value = value + held;
    }
    return value;
}

// The same sum as GetStatusValue in plain ints, for kinds that have int values; the others take
// the general path and are converted at the end.
int32_t ZuvBattler::StatusInt(StatusKind kind)
{
    skill::BuffStatusType* type = skill::BuffStatusType::Get(kind);
    if (!type->HasIntValues())
        return GetStatusValue(kind).ToInt();
    int32_t sum = type->defValue.number;
    // When no buff may hold the kind the loop count is 0, and the default is returned without
    // touching the list.
    for (int32_t i = 0, n = MayHold(kind) ? heldBuffs->get_Count() : 0; i < n; ++i)
    {
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        int32_t held = 0;
        if (buff->TryGetStatusInt(kind, held) && buff->CheckValid(currFirer))
            sum = type->OverlayInt(sum, held);
    }
    return sum;
}

int32_t ZuvBattler::PercentForm(int32_t slot, int32_t base, StatusKind p, StatusKind n, StatusKind pPct,
                                StatusKind nPct)
{
    // A hit skips the whole walk. It needs the same base as when the result was stored, and no
    // change since then in any of the four kinds.
    int32_t kept = 0;
    if (Kept(slot, base, kept))
        return kept;
    // The four kinds in one walk over the held buffs, each summed in buff
    // order as a read of it alone would; a buff's validity is asked once.
    skill::BuffStatusType* plusType = skill::BuffStatusType::Get(p);
    skill::BuffStatusType* minusType = skill::BuffStatusType::Get(n);
    skill::BuffStatusType* plusPctType = skill::BuffStatusType::Get(pPct);
    skill::BuffStatusType* minusPctType = skill::BuffStatusType::Get(nPct);
    // These stay 0 until the branch below is known: the first branch starts them from the kinds'
    // defaults, the other has StatusInt do so.
    int32_t plus = 0;
    int32_t minus = 0;
    int32_t plusPct = 0;
    int32_t minusPct = 0;
    if (plusType->HasIntValues() && minusType->HasIntValues() && plusPctType->HasIntValues() &&
        minusPctType->HasIntValues())
    {
        plus = plusType->defValue.number;
        minus = minusType->defValue.number;
        plusPct = plusPctType->defValue.number;
        minusPct = minusPctType->defValue.number;
        const bool touched = MayHold(p) || MayHold(n) || MayHold(pPct) || MayHold(nPct);
        for (int32_t i = 0, count = touched ? heldBuffs->get_Count() : 0; i < count; ++i)
        {
            BattleBuff* buff = heldBuffs->GetByIndex(i);
            // Three states: -1 not asked yet, 0 invalid, 1 valid. A buff with none of the four
            // kinds is not asked at all, and one with several is asked once.
            int32_t valid = -1;
            const auto add = [&](StatusKind kind, skill::BuffStatusType* type, int32_t& sum) {
                int32_t held = 0;
                if (!buff->TryGetStatusInt(kind, held))
                    return;
                if (valid < 0)
                    valid = buff->CheckValid(currFirer) ? 1 : 0;
                if (valid == 1)
                    sum = type->OverlayInt(sum, held);
            };
            add(pPct, plusPctType, plusPct);
            add(nPct, minusPctType, minusPct);
            add(p, plusType, plus);
            add(n, minusType, minus);
        }
    }
    else
    {
        // If even one of the kinds lacks int values, all four are read one by one, at the cost of
        // up to four walks.
        plusPct = StatusInt(pPct);
        minusPct = StatusInt(nPct);
        plus = StatusInt(p);
        minus = StatusInt(n);
    }
    // Percentages scale the base alone, then the flat amounts are applied. With a base of 200, Pct
    // giving 0.25 for the raise and 0 for the cut, a plus of 10 and a minus of 4: 1.25 * 200 =
    // 250, + 10 = 260, - 4 = 256. The steps are separate float operations, and regrouping them
    // could change the rounding and so the result.
    float t = 1.0f + detail::Pct(plusPct);
    t = t - detail::Pct(minusPct);
    t = t * static_cast<float>(base);
    t = static_cast<float>(plus) + t;
    t = t - static_cast<float>(minus);
    uint64_t low = 0;
    uint64_t high = 0;
    // All four kinds are recorded, even those that gave nothing now, so that a later buff of any
    // of them makes the result be forgotten.
    for (StatusKind kind : {p, n, pPct, nPct})
        AddKind(low, high, kind);
    return Keep(slot, base, detail::ToInt32(t), low, high);
}

// Flat amounts only: a base of 150 with a plus of 30 and a minus of 50 reads 130. It stays in
// integers throughout, unlike PercentForm.
int32_t ZuvBattler::PlainForm(int32_t slot, int32_t base, StatusKind p, StatusKind n)
{
    int32_t kept = 0;
    if (Kept(slot, base, kept))
        return kept;
    uint64_t low = 0;
    uint64_t high = 0;
    AddKind(low, high, p);
    AddKind(low, high, n);
    return Keep(slot, base, detail::WrapSub(detail::WrapAdd(base, StatusInt(p)), StatusInt(n)), low, high);
}

float ZuvBattler::get_MPRatio()
{
    // A battler without an energy bar reads 0 instead of dividing by zero.
    return maxMP > 0 ? static_cast<float>(mp) / static_cast<float>(maxMP) : 0.0f;
}

// The value kinds read 0 while no held buff may hold them, so a value none
// of whose kinds is held is its base through the form's steps: most reads,
// decided by one test of the held kinds before any walk.
#define ZUV_PERCENT_VALUE(Name, field, K)                                                                         \
    int32_t ZuvBattler::get_##Name()                                                                               \
    {                                                                                                              \
        constexpr KindBits bits = BitsOf(StatusKind::P_##K, StatusKind::N_##K, StatusKind::P_##K##_PCT,           \
                                         StatusKind::N_##K##_PCT);                                                 \
        if ((heldKindsLow & bits.low) == 0 && (heldKindsHigh & bits.high) == 0)                                    \
            return detail::ToInt32(static_cast<float>(field));                                                     \
        return PercentForm(k##Name, field, StatusKind::P_##K, StatusKind::N_##K, StatusKind::P_##K##_PCT,          \
                           StatusKind::N_##K##_PCT);                                                               \
    }
// The shortcut returns the field untouched, since this form has no float step. It also bypasses
// Kept and Keep: a value that no buff affects takes no slot.
#define ZUV_PLAIN_VALUE(Name, field, K)                                                                           \
    int32_t ZuvBattler::get_##Name()                                                                               \
    {                                                                                                              \
        constexpr KindBits bits = BitsOf(StatusKind::P_##K, StatusKind::N_##K);                                   \
        if ((heldKindsLow & bits.low) == 0 && (heldKindsHigh & bits.high) == 0)                                    \
            return field;                                                                                          \
        return PlainForm(k##Name, field, StatusKind::P_##K, StatusKind::N_##K);                                    \
    }

// Without buffs a percent value still passes through float, as it would in PercentForm, so both
// paths round alike: a field of 16777217 becomes 16777216.0f. The third argument must match the
// StatusKind names, because P_, N_ and _PCT are pasted around it.
ZUV_PERCENT_VALUE(Attack, attack, ATTACK)
ZUV_PERCENT_VALUE(PhyDefend, phyDefend, PHY_DEF)
ZUV_PERCENT_VALUE(MagDefend, magDefend, MAG_DEF)
ZUV_PERCENT_VALUE(AttackSpeed, attackSpeed, ATT_SPD)
ZUV_PERCENT_VALUE(Crit, crit, CRIT)
ZUV_PERCENT_VALUE(Decrit, decrit, DECRIT)
ZUV_PERCENT_VALUE(Hit, hit, HIT)
ZUV_PERCENT_VALUE(Avoid, avoid, AVOID)
ZUV_PERCENT_VALUE(Block, block, BLOCK)
ZUV_PERCENT_VALUE(Strike, strike, STRIKE)
ZUV_PERCENT_VALUE(Stab, stab, STAB)
ZUV_PLAIN_VALUE(CritDamage, critDamage, CRIT_DAM)
ZUV_PLAIN_VALUE(CritDamagePct, critDamagePct, CRIT_DAM_PCT)
ZUV_PLAIN_VALUE(Cure, cure, CURE)
ZUV_PLAIN_VALUE(BeCure, beCure, BE_CURE)
ZUV_PLAIN_VALUE(DamageIncPct, damageIncPct, DAM_INC_PCT)
ZUV_PLAIN_VALUE(DamageRedPct, damageRedPct, DAM_RED_PCT)
ZUV_PLAIN_VALUE(DamageInc, damageInc, DAM_INC)
ZUV_PLAIN_VALUE(DamageRed, damageRed, DAM_RED)
ZUV_PLAIN_VALUE(PhyDamIncPct, phyDamIncPct, PHY_DAM_INC_PCT)
ZUV_PLAIN_VALUE(MagDamIncPct, magDamIncPct, MAG_DAM_INC_PCT)
ZUV_PLAIN_VALUE(PhyDamRedPct, phyDamRedPct, PHY_DAM_RED_PCT)
ZUV_PLAIN_VALUE(MagDamRedPct, magDamRedPct, MAG_DAM_RED_PCT)
ZUV_PLAIN_VALUE(PhyDamInc, phyDamInc, PHY_DAM_INC)
ZUV_PLAIN_VALUE(MagDamInc, magDamInc, MAG_DAM_INC)
ZUV_PLAIN_VALUE(PhyDamRed, phyDamRed, PHY_DAM_RED)
ZUV_PLAIN_VALUE(MagDamRed, magDamRed, MAG_DAM_RED)
#undef ZUV_PERCENT_VALUE
#undef ZUV_PLAIN_VALUE

namespace
{
// Does nothing on purpose: an event that holds this handler and no other counts as unheard in
// HeardMade.
void IgnoreRaise(ZuvBattler::BattlerEvent::Info*) {}

// The ignoring handler once made (none before: no event holds it), for
// Heard's test in every raise.
ZuvBattler::BattlerEvent::Handler* g_Ignoring = nullptr;
}  // namespace

// Makes the event at first need and gives the same one afterwards. A number outside the event
// range raises an exception instead of indexing past the map.
ZuvBattler::BattlerEvent* ZuvBattler::MakeEvent(BattlerEventType type)
{
    const int32_t at = static_cast<int32_t>(type);
    if (at < 0 || at >= kBattlerEventTypeCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("No battler event of number " + std::to_string(at));
    BattlerEvent* event = (*eventMap)[at];
    if (event == nullptr)
    {
        event = BattlerEvent::NewOwned(EventName<BattlerEventType, kBattlerEventTypeCount>(type));
        (*eventMap)[at] = event;
        // Tells later checks that this type may have listeners. The bit stays when the handlers
        // leave, so it is a hint that HeardMade settles by counting.
        heardEvents = heardEvents | uint64_t(1) << at;
    }
    return event;
}

ZuvBattler::BattlerEvent* ZuvBattler::MadeEvent(BattlerEventType type)
{
    // A negative number turns into a large unsigned one, so a single comparison covers both ends
    // of the range. Unlike MakeEvent, this creates nothing and gives null for an event not made
    // yet.
    const auto at = static_cast<uint32_t>(type);
    return at < static_cast<uint32_t>(kBattlerEventTypeCount) ? (*eventMap)[at] : nullptr;
}

// Sets the one listener that hears chosen types without a handler for each. No listener and an
// empty mask mean the same thing, so both are cleared together and neither is left behind alone.
void ZuvBattler::SetTap(BattlerTap* listener, uint64_t types)
{
    if (listener == nullptr || types == 0)
    {
        listener = nullptr;
        types = 0;
    }
    if (tap != listener)
        tap = listener;
    static_assert(kBattlerEventTypeCount < 64, "a bit per event");
    // Drops bits that stand for no event. The assertion keeps the shift below 64, where it is
    // defined.
    tappedEvents = types & ((uint64_t(1) << kBattlerEventTypeCount) - 1);
    // Added, not replaced: bits of an earlier mask remain after the tap is changed or taken off,
    // and HeardMade then finds the type unheard unless its event has listeners.
    heardEvents = heardEvents | tappedEvents;
}

BattlerMark ZuvBattler::get_Mark()
{
    // Created at the first ask and handed out from then on. The flag, not the value, tells whether
    // that has happened.
    if (!marked)
    {
        mark = BattlerMark::Create(this);
        marked = true;
    }
    return mark;
}

ZuvBattler::BattlerEvent::Handler* ZuvBattler::get_Ignoring()
{
    // The static handle keeps the handler alive for the collector, while the plain pointer beside
    // it gives HeardMade something cheap to compare with.
    static const Kelto::Handle<BattlerEvent::Handler> ignoring(BattlerEvent::Handler::Bind<&IgnoreRaise>());
    g_Ignoring = ignoring.Get();
    return g_Ignoring;
}

// The exact test behind the heardEvents hint. A number out of range answers true, so the raise
// goes ahead instead of being dropped here without a word.
bool ZuvBattler::HeardMade(BattlerEventType type)
{
    const int32_t at = static_cast<int32_t>(type);
    if (at < 0 || at >= kBattlerEventTypeCount)
        return true;
    static_assert(kBattlerEventTypeCount <= 64, "a bit per event");
    if (tappedEvents >> at & 1)
        return true;
    BattlerEvent* event = (*eventMap)[at];
    if (event == nullptr)
        return false;
    // The raise, and the arguments made for it, would reach no one that
    // reads them while the ignoring handler listens alone.
    const int32_t listeners = event->get_Count();
    // No handler gives false and two or more give true. With exactly one it depends on which: the
    // ignoring handler on its own does not count.
    if (listeners != 1)
        return listeners > 1;
    return event->FirstHandler() != g_Ignoring;
}

void ZuvBattler::DispatchEvent(BattlerEventType type, ZuvBattlerEventArgs* args)
{
    if (Heard(type))
        Raise(type, args);
    // Else nobody listens, so nobody left a buff to dispose either.
}

void ZuvBattler::Tell(BattlerEventType type, const BattlerEventValues& values)
{
    // The tap alone: it changes nothing, so no buff is left to sweep. Both
    // ways end in a call, so that nearly every raise, the tap's, passes here
    // without a frame of its own.
    if (TapAlone(type))
        return Kelto::NotNull(static_cast<BattlerTap*>(tap))->Hear(type, this, values);
    TellListeners(type, &values);
}

void ZuvBattler::TellEmpty(BattlerEventType type)
{
    // One shared empty set, built at compile time, so that events without data cost no
    // construction.
    static constinit const BattlerEventValues none{};
    if (TapAlone(type))
        return Kelto::NotNull(static_cast<BattlerTap*>(tap))->Hear(type, this, none);
    TellListeners(type, nullptr);
}

// The argument object is made only after a real listener is found. Null values stand for an event
// without data and use the shared empty arguments.
void ZuvBattler::TellListeners(BattlerEventType type, const BattlerEventValues* values)
{
    if (HeardMade(type))
        Raise(type, values != nullptr ? Args::Of(*values) : Args::get_EMPTY());
}

// Places count from 1, so 0 means not listed. The slot is compared with the buff itself because
// madeAt could hold a place in another battler's list; such a buff is added to this one.
inline int32_t ZuvBattler::MadePlace(ZuvBattleBuff* buff)
{
    const int32_t place = buff->madeAt;
    if (place > 0 && place <= madeCount && madeBuffs->Values()[place - 1] == buff)
        return place;
    return AddMade(buff);
}

void ZuvBattler::Raise(BattlerEventType type, ZuvBattlerEventArgs* args)
{
    // With the tap as sole listener no handler runs, so the depth count and the sweep below are
    // skipped.
    if (TapAlone(type))
        return Kelto::NotNull(static_cast<BattlerTap*>(tap))->Hear(type, this, BattlerEventValues::Of(args));
    const auto at = static_cast<uint32_t>(type);
    const bool tapped = at < static_cast<uint32_t>(kBattlerEventTypeCount) && (tappedEvents >> at & 1) != 0;
    BattlerEvent* event = tapped ? static_cast<BattlerEvent*>((*eventMap)[at]) : nullptr;
    // Counts nested raises. While it is above zero RemoveBuff sets buffs aside instead of
    // disposing them, since a handler further up the call chain may still be working with one.
    ++raising;
    try
    {
        if (tapped)
        {
            // The tap hears before the handlers, so it sees the battler before any of them changes
            // it.
            Kelto::NotNull(static_cast<BattlerTap*>(tap))->Hear(type, this, BattlerEventValues::Of(args));
            event->Trigger(this, args);
        }
        else
            GetEvent(type)->Trigger(this, args);
    }
    catch (...)
    {
        // Without this the count would stay above zero for good, and removed buffs would pile up
        // undisposed. Those already set aside wait for the next outermost raise to finish.
        --raising;
        throw;
    }
    // Inner raises leave the sweep to the outermost one, the first point where no handler of this
    // battler is still running.
    if (--raising != 0)
        return;
    if (leftCount > 0)
    {
        // No raise is under way now, so nothing joins the list while it is
        // walked.
        const int32_t n = leftCount;
        // The count is reset while the array is kept, so the next raise fills the same storage
        // again.
        leftCount = 0;
        const int32_t* left = leftBuffs->Values();
        for (int32_t i = 0; i < n; ++i)
        {
            // The sign tells the list apart: a positive place is a position, from 1, in madeBuffs,
            // and a negative one a position in leftOthers, where -1 is index 0 and -3 is index 2.
            const int32_t place = left[i];
            if (place > 0)
            {
                ZuvBattleBuff* own = madeBuffs->Values()[place - 1];
                // Disposed first, then chained as a spare, so that TakeSpareBuff does not hand out
                // a buff still in use.
                own->Dispose();
                KeepSpareAt(own, place);
                continue;
            }
            // Not of the kinds: nothing of it is kept for a later build.
            Kelto::NotNull(leftOthers)->get_Item(-place - 1)->Dispose();
        }
        if (leftOthers != nullptr)
            leftOthers->Clear();
    }
    while (leftGuardians != nullptr)
    {
        // Moves the guardian from one chain to the other. Both chains run through nextSpare, so
        // the next one must be read before the link is overwritten.
        BuffGuardian* guardian = leftGuardians;
        leftGuardians = guardian->nextSpare;
        guardian->nextSpare = spareGuardians;
        spareGuardians = guardian;
    }
}

BuffGuardian* ZuvBattler::TakeSpareGuardian()
{
    // Takes the head of the chain; null tells the caller that there is no spare. The link is
    // cleared so that the guardian in use does not keep the rest of the chain attached.
    BuffGuardian* guardian = spareGuardians;
    if (guardian != nullptr)
    {
        spareGuardians = guardian->nextSpare;
        guardian->nextSpare = nullptr;
    }
    return guardian;
}

// A ZuvBattleBuff carries its guardian itself; for other buffs it is looked up by id in a table
// that exists only once one has been stored. Null means that the buff has none.
BuffGuardian* ZuvBattler::GuardianOf(BattleBuff* held)
{
    if (ZuvBattleBuff* own = held->AsZuvBattleBuff())
        return own->guardian;
    BuffGuardian* guardian = nullptr;
    if (guardians != nullptr)
        guardians->TryGetValue(held->get_BattleBuffID(), guardian);
    return guardian;
}

void ZuvBattler::SetGuardian(BattleBuff* held, BuffGuardian* guardian)
{
    if (ZuvBattleBuff* own = held->AsZuvBattleBuff())
    {
        if (own->guardian.Get() != guardian)
            own->guardian = guardian;
        return;
    }
    if (guardians == nullptr)
        guardians = Kelto::New<Guardians>();
    guardians->set_Item(held->get_BattleBuffID(), guardian);
}

// Spares of one kind form a chain of places, linked by nextSpareAt and ended by 0. If places 2 and
// then 5 were spared, the head is 5 and buff 5 points to 2; taking one gives buff 5 and leaves 2
// as the head.
ZuvBattleBuff* ZuvBattler::TakeSpareBuff(int32_t kind)
{
    if (spareHeads == nullptr || kind < 0 || kind >= spareHeads->get_Length())
        return nullptr;
    const int32_t place = (*spareHeads)[kind];
    if (place == 0)
        return nullptr;
    ZuvBattleBuff* buff = madeBuffs->Values()[place - 1];
    (*spareHeads)[kind] = buff->nextSpareAt;
    buff->nextSpareAt = 0;
    return buff;
}

int32_t ZuvBattler::AddMade(ZuvBattleBuff* buff)
{
    madeBuffs = Kelto::GrowArray(madeBuffs.Get(), madeCount, madeCount + 1);
    (*madeBuffs)[madeCount] = buff;
    // Incremented before it is stored, so the first buff gets place 1 and 0 stays free to mean
    // none.
    buff->madeAt = ++madeCount;
    return madeCount;
}

// Pushes the buff onto the chain of its kind. A kind outside the table's range is not chained, so
// it is not offered for reuse.
void ZuvBattler::KeepSpareAt(ZuvBattleBuff* own, int32_t place)
{
    if (own->spareKind < 0 || own->spareKind >= skill::kBuffKindCount)
        return;
    if (spareHeads == nullptr)
        spareHeads = Kelto::Array<int32_t>::New(skill::kBuffKindCount);
    int32_t& head = spareHeads->Elements()[own->spareKind];
    own->nextSpareAt = head;
    head = place;
}

// Health changes made here go through this method so that crossing between alive and dead is
// noted. The battlefield's sweeps skip their work while nothing was noted, so a death written
// straight to hp could go unseen by them.
void ZuvBattler::SetHP(int32_t value)
{
    const bool wasLive = get_Live();
    hp = value;
    if (wasLive != get_Live())
        BattleUtil::NoteSweepChange();
}

int32_t ZuvBattler::TakeHarm(int32_t harm)
{
    // Takes at least 0 and at most what is left: 50 harm on 30 hp takes 30, and negative harm
    // takes nothing. lowestHP only goes down, so healing does not bring back drop awards already
    // passed.
    SetHP(hp - std::min(std::max(harm, 0), hp));
    lowestHP = std::min(lowestHP, hp);
    return hp;
}

// Listeners may change the harm before it lands. The result is the harm as they left it, not the
// health lost: 50 on a battler with 30 hp returns 50.
int32_t ZuvBattler::Injured(int32_t harm, SkillFirer* firer, FireBout* bout)
{
    harm = std::max(harm, 0);
    int32_t h = harm;
    int32_t immHarm = 0;
    InjuredType injuredType{};
    if (Heard(BattlerEventType::WILL_HURT_BY_SKILL))
    {
        Args* will = Args::ForWillHurtBySkill(harm, firer, bout);
        Raise(BattlerEventType::WILL_HURT_BY_SKILL, will);
        // What the listeners left in the arguments replaces the incoming harm. With none
        // listening, the harm stands and the immune part is 0.
        h = will->get_Harm();
        immHarm = will->get_ImmHarm();
        injuredType = will->get_InjuredType();
    }
    // Read after the listeners ran, since they may have changed the health themselves.
    const int32_t oldHP = hp;
    TakeHarm(h);
    if (MayHear(BattlerEventType::HURT_BY_SKILL))
        Tell(BattlerEventType::HURT_BY_SKILL, {.oldHP = oldHP,
                                                      .harm = h,
                                                      .immHarm = immHarm,
                                                      .injuredType = injuredType,
                                                      .firer = firer,
                                                      .bout = bout});
    Args::DropAwards* awards = nullptr;
    // While alive, the lowest health reached is the threshold; a dead battler passes -1, so
    // entries set at 0 or even -1 drop as well. The awards leave the list whether or not anyone
    // hears of them.
    if (TakeDropAwards(awards, get_Live() ? lowestHP : -1))
        if (MayHear(BattlerEventType::DROP_AWARD_BY_SKILL))
            Tell(BattlerEventType::DROP_AWARD_BY_SKILL, {.firer = firer, .bout = bout, .dropAwards = awards});
    return h;
}

// The buff version announces the harm but does not read the arguments back, so a listener cannot
// alter the amount here as it can for a skill.
int32_t ZuvBattler::Injured(int32_t harm, BattleBuff* buff)
{
    harm = std::max(harm, 0);
    if (Heard(BattlerEventType::WILL_HURT_BY_BUFF))
        Raise(BattlerEventType::WILL_HURT_BY_BUFF, Args::ForWillHurtByBuff(harm, buff));
    const int32_t oldHP = hp;
    TakeHarm(harm);
    if (MayHear(BattlerEventType::HURT_BY_BUFF))
        Tell(BattlerEventType::HURT_BY_BUFF, {.oldHP = oldHP, .harm = harm, .buff = buff});
    Args::DropAwards* awards = nullptr;
    if (TakeDropAwards(awards, get_Live() ? lowestHP : -1))
        if (MayHear(BattlerEventType::DROP_AWARD_BY_BUFF))
            Tell(BattlerEventType::DROP_AWARD_BY_BUFF, {.buff = buff, .dropAwards = awards});
    return harm;
}

// Takes the leading entries whose health mark is at or above the threshold and stops at the first
// below it, so the list has to run from high marks to low. With marks 75, 50, 25 and a threshold
// of 40, 75 and 50 are taken and 25 stays.
bool ZuvBattler::TakeDropAwards(Args::DropAwards*& awards, int32_t threshold)
{
    awards = nullptr;
    if (dropAwardList == nullptr)
        return false;
    int32_t taken = 0;
    while (taken < dropAwardList->get_Count() && dropAwardList->get_Item(taken)->get_HP() >= threshold)
        ++taken;
    if (taken == 0)
        return false;
    awards = Kelto::New<Args::DropAwards>();
    for (int32_t i = 0; i < taken; ++i)
        awards->Add(dropAwardList->get_Item(i));
    // Each removal moves the next entry to the front, so index 0 is right every time. Removal is
    // what makes an award drop once.
    for (int32_t i = 0; i < taken; ++i)
        dropAwardList->RemoveAt(0);
    return true;
}

// The cure is scaled by how well the battler receives cures, and addValue is added unscaled. At 70
// of 100 hp, a cure of 40 at a factor of 1 plus 5 makes 45, cut to the missing 30, which is what
// is returned.
int32_t ZuvBattler::InnerCured(int32_t cureValue, int32_t addValue)
{
    const float scaled = static_cast<float>(cureValue) * detail::Pct(get_BeCure());
    const int32_t healed = Clamp(detail::WrapAdd(addValue, detail::ToInt32(scaled)), 0, maxHP - hp);
    SetHP(hp + healed);
    return healed;
}

int32_t ZuvBattler::Cured(int32_t cureValue, SkillFirer* firer, FireBout* bout)
{
    if (MayHear(BattlerEventType::WILL_CURE_BY_SKILL))
        TellEmpty(BattlerEventType::WILL_CURE_BY_SKILL);
    // Taken after the announcement, so that the report starts from the health the cure really
    // meets.
    const int32_t oldHP = hp;
    BattleSkill* skill = Kelto::NotNull(Kelto::NotNull(firer)->get_Skill());
    const int32_t healed = InnerCured(cureValue, skill->get_DamageAdded());
    if (MayHear(BattlerEventType::CURE_BY_SKILL))
        Tell(BattlerEventType::CURE_BY_SKILL, {.cure = healed, .oldHP = oldHP, .firer = firer, .bout = bout});
    return healed;
}

int32_t ZuvBattler::Cured(int32_t cureValue, BattleBuff* buff)
{
    if (MayHear(BattlerEventType::WILL_CURE_BY_BUFF))
        TellEmpty(BattlerEventType::WILL_CURE_BY_BUFF);
    const int32_t oldHP = hp;
    // A buff has no skill behind it, so there is no flat addition.
    const int32_t healed = InnerCured(cureValue, 0);
    if (MayHear(BattlerEventType::CURE_BY_BUFF))
        Tell(BattlerEventType::CURE_BY_BUFF, {.cure = healed, .oldHP = oldHP, .buff = buff});
    return healed;
}

// The plain cure used after a battle: no announcement beforehand and no scaling by the battler's
// cure value, just the cut to the missing health.
int32_t ZuvBattler::Cured(int32_t cureValue)
{
    const int32_t oldHP = hp;
    const int32_t healed = Clamp(cureValue, 0, maxHP - hp);
    SetHP(hp + healed);
    if (MayHear(BattlerEventType::CURED))
        Tell(BattlerEventType::CURED, {.cure = healed, .oldHP = oldHP});
    return healed;
}

int32_t ZuvBattler::AddMP(int32_t value, SkillFirer* firer)
{
    // The dead gain no energy, and a zero change raises no event.
    if (!get_Live() || value == 0)
        return 0;
    // The firer is looked at only when someone listens, so a change that nobody hears needs none.
    const bool heard = Heard(BattlerEventType::ADD_MP_BY_SKILL);
    BattleSkill* skill = heard ? Kelto::NotNull(firer)->get_Skill() : nullptr;
    const int32_t oldMP = mp;
    // A negative value adds 0. The event carries the amount asked for while the result is the
    // amount added: 25 asked at 90 of 100 reports 25 and returns 10.
    const int32_t added = Clamp(value, 0, maxMP - mp);
    mp += added;
    if (heard)
        Tell(BattlerEventType::ADD_MP_BY_SKILL, {.oldMP = oldMP, .addedMP = value, .skill = skill});
    return added;
}

int32_t ZuvBattler::AddMP(int32_t value, BattleBuff* buff)
{
    if (!get_Live() || value == 0)
        return 0;
    const int32_t oldMP = mp;
    const int32_t added = Clamp(value, 0, maxMP - mp);
    mp += added;
    if (MayHear(BattlerEventType::ADD_MP_BY_BUFF))
        Tell(BattlerEventType::ADD_MP_BY_BUFF, {.oldMP = oldMP, .addedMP = value, .buff = buff});
    return added;
}

int32_t ZuvBattler::ReduceMP(int32_t value, SkillFirer* firer)
{
    if (!get_Live() || value == 0)
        return 0;
    const bool heard = Heard(BattlerEventType::REDUCE_MP_BY_SKILL);
    BattleSkill* skill = heard ? Kelto::NotNull(firer)->get_Skill() : nullptr;
    const int32_t oldMP = mp;
    // Cannot go below zero: a cost of 40 with 15 left takes 15 and returns 15, while the event
    // still reports 40.
    const int32_t reduced = Clamp(value, 0, mp);
    mp -= reduced;
    if (heard)
        Tell(BattlerEventType::REDUCE_MP_BY_SKILL, {.oldMP = oldMP, .reducedMP = value, .skill = skill});
    return reduced;
}

int32_t ZuvBattler::ReduceMP(int32_t value, BattleBuff* buff)
{
    if (!get_Live() || value == 0)
        return 0;
    const int32_t oldMP = mp;
    const int32_t reduced = Clamp(value, 0, mp);
    mp -= reduced;
    if (MayHear(BattlerEventType::REDUCE_MP_BY_BUFF))
        Tell(BattlerEventType::REDUCE_MP_BY_BUFF, {.oldMP = oldMP, .reducedMP = value, .buff = buff});
    return reduced;
}

// Energy won back at the end of a round. Here the event reports the amount really added, unlike
// AddMP, and values below 1 are refused without an event.
int32_t ZuvBattler::AddMPRoundEnd(int32_t value)
{
    if (!get_Live() || value < 1)
        return 0;
    const int32_t oldMP = mp;
    const int32_t added = Clamp(value, 0, maxMP - mp);
    mp += added;
    if (MayHear(BattlerEventType::ADD_MP_ROUND_END))
        Tell(BattlerEventType::ADD_MP_ROUND_END, {.oldMP = oldMP, .addedMP = added});
    return added;
}

// The same rule for the gain DoBattleEnd gives between waves, under an event type of its own.
int32_t ZuvBattler::AddMPBattleNext(int32_t value)
{
    if (!get_Live() || value < 1)
        return 0;
    const int32_t oldMP = mp;
    const int32_t added = Clamp(value, 0, maxMP - mp);
    mp += added;
    if (MayHear(BattlerEventType::ADD_MP_BATTLE_NEXT))
        Tell(BattlerEventType::ADD_MP_BATTLE_NEXT, {.oldMP = oldMP, .addedMP = added});
    return added;
}

void ZuvBattler::AddBuff(BattleBuff* buff)
{
    Kelto::NotNull(buff);
    // Listeners can refuse the buff at this point, before it has a guardian, a handler or a place
    // in the list, so there is nothing to undo.
    if (Heard(BattlerEventType::BUFF_WILL_WORK))
    {
        Args* will = Args::ForBuffWillWork(buff);
        Raise(BattlerEventType::BUFF_WILL_WORK, will);
        if (will->get_Immbuff())
            return;
    }
    // A buff placed again while held listens as placed the first time.
    ZuvBattleBuff* own = buff->AsZuvBattleBuff();
    const int32_t id = own != nullptr ? own->buffID : buff->get_BattleBuffID();
    // Asked before the new guardian is created, because the test concerns the guardian the buff
    // already has.
    const bool placedAgain = own != nullptr && own->guardian != nullptr && own->guardian->buff.Get() == buff;
    BuffGuardian* guardian = BuffGuardian::Create(buff, own, this);
    // When possible, one handler on the event serves buff and guardian together instead of one for
    // each. The sharing flag records the choice, and RemoveBuff needs it to take off the same
    // handlers that were added here.
    if (own != nullptr && !placedAgain && own->MayShareWith(guardian))
    {
        GetEvent(own->handlerType)->Add(own->SharedHandler(guardian));
        own->sharing = true;
    }
    else
    {
        if (own != nullptr && !placedAgain)
            own->sharing = false;
        guardian->Listen(this, true);
        if (own != nullptr)
            own->Listen(this, true);
        else
            buff->Listen(this, true);
    }
    // Ids grow as buffs are built: a buff of a higher id than every held one
    // replaces none, without a search.
    BattleBuff* earlierBuff = nullptr;
    // The list is ordered by id, so the last key is the highest. With 3 and 7 held, a buff 9 skips
    // the search, while a buff 7 is looked up and replaces the held one.
    const int32_t held = heldBuffs->get_Count();
    const bool replaced = held > 0 && heldBuffs->GetKey(held - 1) >= id && heldBuffs->TryGetValue(id, earlierBuff);
    if (replaced)
        if (BuffGuardian* earlier = GuardianOf(earlierBuff))
            earlier->Dispose();
    if (own != nullptr)
    {
        if (own->guardian.Get() != guardian)
            own->guardian = guardian;
    }
    else
        SetGuardian(buff, guardian);
    // Stored before the kinds are counted, because the recount after a replacement walks this
    // list. That recount names no buff, so all kept results are forgotten, as the replaced buff's
    // kinds may differ.
    heldBuffs->set_Item(id, buff);
    if (replaced)
        CountHeldKinds(nullptr);
    else
        AddHeldKinds(buff, own);
    // Lets the battlefield's sweep for spent buffs run again, even if this buff is spent from the
    // start.
    if (own != nullptr ? own->MayBeSpent() : buff->MayBeSpent())
        BattleUtil::NoteSweepChange();
    if (MayHear(BattlerEventType::BUFF_WORK))
        Tell(BattlerEventType::BUFF_WORK, {.buff = buff});
}

// An id that is not held is ignored, so callers may work through a list of ids in which some have
// gone meanwhile.
void ZuvBattler::RemoveBuff(int32_t battleBuffID)
{
    const int32_t at = heldBuffs->IndexOfKey(battleBuffID);
    if (at < 0)
        return;
    BattleBuff* held = heldBuffs->GetByIndex(at);
    ZuvBattleBuff* heldOwn = held->AsZuvBattleBuff();
    BuffGuardian* guardian = heldOwn != nullptr ? heldOwn->guardian.Get() : GuardianOf(held);
    // The buff to detach is the one the guardian serves, which need not be the object in the list,
    // hence the separate look at its kind.
    BattleBuff* buff = guardian->get_Buff();
    ZuvBattleBuff* own = buff == held ? heldOwn : buff->AsZuvBattleBuff();
    // Undoes what AddBuff chose: a shared handler comes off the event once, otherwise buff and
    // guardian each stop listening.
    if (own != nullptr && own->sharing)
    {
        GetEvent(own->handlerType)->Remove(own->pointHandler);
        own->sharing = false;
        // Placed again while held, the buff's later guardian listened apart.
        if (own->pointGuardian.Get() != guardian)
            guardian->Listen(this, false);
    }
    else
    {
        if (own != nullptr)
            own->Listen(this, false);
        else
            buff->Listen(this, false);
        guardian->Listen(this, false);
    }
    if (own == nullptr)
        guardians->Remove(battleBuffID);
    // Out of the list before the recount, so its kinds no longer count, and before the removal is
    // told, so listeners find it gone. It is not disposed yet, because the recount still reads its
    // kinds and the event still carries it.
    heldBuffs->RemoveAt(at);
    CountHeldKinds(buff);
    // Off the finish event too, so that the guardian hears nothing of this
    // buff once it serves another.
    if (!guardian->finished && guardian->finishHandler != nullptr)
        if (BattleBuff::FinishEvent* finish = own != nullptr ? own->onFinish.Get() : buff->get_OnFinish())
            finish->Remove(guardian->finishHandler);
    guardian->Dispose();
    if (MayHear(BattlerEventType::BUFF_REMOVE))
        Tell(BattlerEventType::BUFF_REMOVE, {.buff = buff});
    // A buff of the kinds keeps its guardian for its next build (the
    // holder keeps the buff); another's joins the holder's chains.
    const bool kept = own != nullptr;
    // With no raise under way no handler can still be using the buff, so it is disposed at once
    // and chained as a spare.
    if (raising == 0)
    {
        if (own != nullptr)
        {
            own->Dispose();
            KeepSpareAt(own, MadePlace(own));
        }
        else
            buff->Dispose();
        if (!kept)
        {
            guardian->nextSpare = spareGuardians;
            spareGuardians = guardian;
        }
        return;
    }
    // Inside a raise, guardian and buff are set aside; the outermost Raise disposes the buff and
    // makes the guardian available again.
    if (!kept)
    {
        guardian->nextSpare = leftGuardians;
        leftGuardians = guardian;
    }
    int32_t place = 0;
    if (own != nullptr)
        place = MadePlace(own);
    else
    {
        if (leftOthers == nullptr)
            leftOthers = Kelto::New<Buffs>();
        leftOthers->Add(buff);
        // The count after adding, negated: the first is -1. Counting from 1 matters, since index 0
        // would have no sign to tell it from a place in madeBuffs.
        place = -leftOthers->get_Count();
    }
    // leftCount, not the array's length, says how many entries are in use, so the array grows only
    // when truly full.
    if (leftBuffs == nullptr || leftCount == leftBuffs->get_Length())
        leftBuffs = Kelto::GrowArray(leftBuffs.Get(), leftCount, leftCount + 1);
    leftBuffs->Elements()[leftCount++] = place;
}

void ZuvBattler::ClearBuff()
{
    // The ids are copied first because RemoveBuff shortens the held list, and its listeners may
    // remove further buffs. A buff placed by a listener meanwhile is not in the copy and stays.
    auto* ids = Kelto::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0, n = heldBuffs->get_Count(); i < n; ++i)
        ids->Add(heldBuffs->GetKey(i));
    for (int32_t i = 0, n = ids->get_Count(); i < n; ++i)
        RemoveBuff(ids->get_Item(i));
}

// Gives a new list in order of id, empty when nothing matches. The count is read once, so the
// match must not add or remove buffs.
ZuvBattler::Buffs* ZuvBattler::FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>* match)
{
    auto* found = Kelto::New<Buffs>();
    for (int32_t i = 0, n = heldBuffs->get_Count(); i < n; ++i)
    {
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        if (Kelto::NotNull(match)->Invoke(buff))
            found->Add(buff);
    }
    return found;
}

void ZuvBattler::RemoveSpentBuffs()
{
    // Set while some held buff can run out, so most calls may end here without a walk.
    if (!spendable)
        return;
    // Found first, then removed: a removal may change the held list.
    Kelto::Array<int32_t>* spent = nullptr;
    int32_t count = 0;
    // Made at the first spent buff with room for all n, so that no growth is needed; if none is
    // spent, nothing is allocated.
    for (int32_t i = 0, n = heldBuffs->get_Count(); i < n; ++i)
    {
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        if (buff->CheckEnergy())
            continue;
        if (spent == nullptr)
            spent = Kelto::Array<int32_t>::New(n);
        (*spent)[count++] = buff->get_BattleBuffID();
    }
    for (int32_t j = 0; j < count; ++j)
        RemoveBuff((*spent)[j]);
}

// Gives false when no skill can be chosen or no target is found. Up to that point no energy is
// spent and no event raised, so a failed try leaves the battler as it was.
bool ZuvBattler::UseSkill(int32_t actionNum, BattleSkill* skill, BattlerActionResult* actionResult)
{
    BattleSkill* chosen = nullptr;
    if (!ChooseSkill(skill, chosen))
        return false;
    // Recorded before the target is sought, so the result names the skill even when the call then
    // fails for want of a target.
    if (actionResult != nullptr)
        actionResult->usedSkill = chosen;
    auto* model = skill::ZuvSkillModel::Of(chosen->get_Model());
    ZuvBattlefield* field = Kelto::NotNull(battlefield);
    BattleFormation* own = field->GetCurrFormation(camp);
    const Camp other = camp == Camp::ATTACK ? Camp::DEFEND : Camp::ATTACK;
    // Only a SELF skill looks at the battler's own formation; any other target kind means the
    // opposing camp's.
    BattleFormation* targets = field->GetCurrFormation(model->GetTarget() == skill::SkillTarget::SELF ? camp : other);
    basal::Position aim{};
    if (!Kelto::NotNull(model->GetScanMode())->ScanTargetPosition(position, targets, aim))
        return false;
    // Cleared first so that an addition from an earlier use does not carry over when nobody
    // listens now.
    attackTimesAddition = 0;
    if (Heard(BattlerEventType::WILL_USE_SKILL))
    {
        Args* will = Args::ForWillUseSkill(chosen);
        Raise(BattlerEventType::WILL_USE_SKILL, will);
        attackTimesAddition = will->get_AttackTimesAddition();
    }
    // Kept as a field because the validity of held buffs is checked against it. Values read during
    // the release therefore depend on this skill, and it is cleared at the end.
    currFirer = Kelto::NotNull(chosen->Use(this, aim, own, targets, field));
    // Passive packs are placed on every bout before the cost is paid and before the release.
    if (chosen->get_Model()->get_Passive())
    {
        SkillFirer* firer = currFirer;
        for (int32_t i = 0, n = firer->BoutCount(); i < n; ++i)
            firer->BoutAt(i)->ApplyBuffPacks(skill::BuffReleasePoint::PASSIVE);
    }
    // The cost is taken before the release and the gain given after it, so a skill cannot pay for
    // itself. A skill handed in directly was not checked against the energy, and ReduceMP then
    // takes what there is.
    ReduceMP(model->CostMP, currFirer);
    if (MayHear(BattlerEventType::USE_SKILL))
        Tell(BattlerEventType::USE_SKILL, {.actionNum = actionNum, .firer = currFirer.Get()});
    currFirer->Release();
    AddMP(model->AddMP, currFirer);
    if (MayHear(BattlerEventType::USE_SKILL_END))
        Tell(BattlerEventType::USE_SKILL_END, {.firer = currFirer.Get()});
    currFirer = nullptr;
    attackTimesAddition = 0;
    return true;
}

void ZuvBattler::ReleaseRassiveSkill()
{
    // Passive skills are handed to UseSkill directly, so neither silence nor the energy test of
    // the usual choice applies to them.
    for (int32_t i = 0, n = skillList != nullptr ? skillList->get_Count() : 0; i < n; ++i)
    {
        BattleSkill* each = skillList->get_Item(i);
        if (Kelto::NotNull(each->get_Model())->get_Passive())
            UseSkill(1, each, nullptr);
    }
}

void ZuvBattler::AddFieldListener(ZuvBattlefield* field)
{
    using Handler = ZuvBattlefield::FieldEvent::Handler;
    field->GetEvent(BattlefieldEventType::ROUND_START)->Add(Handler::Bind<&ZuvBattler::OnFieldRoundStart>(this));
    // Bound to WILL_ROUND_END, not ROUND_END, so that the battler's energy gain is done by the
    // time the battlefield announces the round's end.
    field->GetEvent(BattlefieldEventType::WILL_ROUND_END)->Add(Handler::Bind<&ZuvBattler::OnFieldRoundEnd>(this));
    field->GetEvent(BattlefieldEventType::BATTLE_END)->Add(Handler::Bind<&ZuvBattler::OnFieldBattleEnd>(this));
}

void ZuvBattler::RemoveFieldListener(ZuvBattlefield* field)
{
    using Handler = ZuvBattlefield::FieldEvent::Handler;
    // The handlers are bound anew, so they must name the same methods and battler as in
    // AddFieldListener; a change there has to be repeated here.
    field->GetEvent(BattlefieldEventType::ROUND_START)->Remove(Handler::Bind<&ZuvBattler::OnFieldRoundStart>(this));
    field->GetEvent(BattlefieldEventType::WILL_ROUND_END)->Remove(Handler::Bind<&ZuvBattler::OnFieldRoundEnd>(this));
    field->GetEvent(BattlefieldEventType::BATTLE_END)->Remove(Handler::Bind<&ZuvBattler::OnFieldBattleEnd>(this));
}

void ZuvBattler::OnFieldRoundStart(FieldInfo*)
{
    DoRoundStart();
}

void ZuvBattler::OnFieldRoundEnd(FieldInfo*)
{
    DoRoundEnd();
}

void ZuvBattler::OnFieldBattleEnd(FieldInfo*)
{
    DoBattleEnd();
}

bool ZuvBattler::ChooseSkill(BattleSkill* given, BattleSkill*& chosen)
{
    // A skill handed in wins over silence, selection and energy.
    chosen = given;
    if (chosen != nullptr)
        return true;
    // A silenced battler falls back to the first skill of its list, whatever was selected and
    // whatever it costs; with no skills it cannot act.
    if (FlagRead(kSilence, StatusKind::SILENCE))
    {
        if (skillList == nullptr || skillList->get_Count() == 0)
            return false;
        chosen = skillList->get_Item(0);
        return true;
    }
    return DoSelectSkill(chosen);
}

bool ZuvBattler::DoSelectSkill(BattleSkill*& chosen)
{
    // A selected skill that is too dear just now is passed over but stays selected, so it can
    // still be used later in the round.
    if (selectedSkill != nullptr && mp >= Kelto::NotNull(selectedSkill->get_Model())->get_CostMP())
    {
        chosen = selectedSkill;
        return true;
    }
    chosen = AutomaticSkill();
    return chosen != nullptr;
}

BattleSkill* ZuvBattler::AutomaticSkill()
{
    // The fighter row's choice (its SelectSkillInList) with each skill's
    // standing in the row found once, by its alias: a turn asks only
    // whether the energy covers it. Found again if the list changes.
    fighter::FighterModel* row = Kelto::NotNull(fighterModel);
    if (skillList == nullptr)
        return nullptr;
    Skills* skills = skillList;
    const int32_t n = skills->get_Count();
    // The ranking is good only for the same list object, unchanged since by its version, and the
    // same row; any difference rebuilds it.
    if (skillRanks == nullptr || rankedSkills != skills || rankedVersion != skills->_version || rankedRow != row)
    {
        // Three ints a skill: whether the row ranks it, its priority and its cost.
        auto* ranks = Kelto::Array<int32_t>::New(3 * n);
        for (int32_t i = 0; i < n; ++i)
        {
            BattleSkill* each = Kelto::NotNull(skills->get_Item(i));
            fighter::SkillModel* model = each->get_Model();
            int32_t priority = 0;
            // Energy only bars a skill costing more than it, so the standing
            // at any energy is the row's answer for the most.
            const bool ranked = row->RanksSkill(each->get_Level(), model, INT32_MAX, priority);
            (*ranks)[3 * i] = ranked ? 1 : 0;
            (*ranks)[3 * i + 1] = priority;
            (*ranks)[3 * i + 2] = ranked ? Kelto::NotNull(model)->get_CostMP() : 0;
        }
        skillRanks = ranks;
        rankedSkills = skills;
        rankedVersion = skills->_version;
        rankedRow = row;
    }
    const int32_t* ranks = skillRanks->Elements();
    // Picks the highest priority the energy covers, the earlier skill winning a tie. With
    // priorities 5, 9, 9, costs 0, 50, 20 and 30 energy, the second is too dear and the third is
    // chosen.
    int32_t best = -1;
    for (int32_t i = 0; i < n; ++i)
        if (ranks[3 * i] != 0 && ranks[3 * i + 2] <= mp && (best < 0 || ranks[3 * i + 1] > ranks[3 * best + 1]))
            best = i;
    return best >= 0 ? skills->get_Item(best) : nullptr;
}

// An id not in the list leaves the earlier selection as it was.
void ZuvBattler::SelectSkill(int64_t skillID)
{
    for (int32_t i = 0, n = skillList != nullptr ? skillList->get_Count() : 0; i < n; ++i)
        if (skillList->get_Item(i)->get_ID() == skillID)
        {
            selectedSkill = skillList->get_Item(i);
            return;
        }
}

bool ZuvBattler::CanAction()
{
    return !FlagRead(kNoAction, StatusKind::NO_ACTION);
}

void ZuvBattler::StartAction()
{
    if (MayHear(BattlerEventType::ACTION_START))
        TellEmpty(BattlerEventType::ACTION_START);
}

void ZuvBattler::EndAction()
{
    if (MayHear(BattlerEventType::ACTION_END))
        TellEmpty(BattlerEventType::ACTION_END);
}

void ZuvBattler::StartRemove()
{
    if (MayHear(BattlerEventType::REMOVE_START))
        TellEmpty(BattlerEventType::REMOVE_START);
    // After the start event, so its listeners still find the buffs in place; the removals then
    // raise their own events.
    ClearBuff();
}

void ZuvBattler::EndRemove()
{
    if (MayHear(BattlerEventType::REMOVE_END))
        TellEmpty(BattlerEventType::REMOVE_END);
}

void ZuvBattler::DoRoundStart()
{
    if (MayHear(BattlerEventType::ROUND_START))
        TellEmpty(BattlerEventType::ROUND_START);
}

void ZuvBattler::DoRoundEnd()
{
    if (MayHear(BattlerEventType::ROUND_END))
        TellEmpty(BattlerEventType::ROUND_END);
    AddMPRoundEnd(mpRevertRound);
    // A selection lasts for one round at most.
    selectedSkill = nullptr;
}

void ZuvBattler::DoBattleEnd()
{
    // The fallen win nothing back between waves. A totem gets its energy but no healing.
    if (!get_Live())
        return;
    AddMPBattleNext(mpRevert);
    if (fighterType != basal::domain::FighterType::TOTEM)
        Cured(hpRevert);
}

// Lets listeners rewrite the damage once it is counted. With none, the amount passes through and
// no arguments are made.
int32_t ZuvBattler::AfterCountDamage(SkillFirer* firer, FireBout* bout, int32_t damage)
{
    if (!Heard(BattlerEventType::AFTER_COUNT_DAMAGE))
        return damage;
    Args* args = Args::ForAfterCountDamage(firer, bout, damage);
    Raise(BattlerEventType::AFTER_COUNT_DAMAGE, args);
    return args->get_Damage();
}

void ZuvBattler::BeforeRelease(SkillFirer* firer)
{
    // No bout is passed, since packs at this point belong to the release as a whole.
    PlacePacks(Kelto::NotNull(firer)->get_Skill(), skill::BuffReleasePoint::BEFORE_RELEASE, firer, nullptr);
}

void ZuvBattler::AfterRelease(SkillFirer* firer)
{
    PlacePacks(Kelto::NotNull(firer)->get_Skill(), skill::BuffReleasePoint::AFTER_RELEASE, firer, nullptr);
}

skill::HitType ZuvBattler::BeforeHit(SkillFirer*, FireBout* bout)
{
    if (MayHear(BattlerEventType::WILL_SKILL_HIT))
        TellEmpty(BattlerEventType::WILL_SKILL_HIT);
    // Packs are placed for the firer the bout itself names; the parameter is not used.
    SkillFirer* boutFirer = Kelto::NotNull(Kelto::NotNull(bout)->get_Firer());
    // Placed before the blindness test, so a blinding buff that this step puts on the battler
    // already makes the hit miss.
    PlacePacks(boutFirer->get_Skill(), skill::BuffReleasePoint::BEFORE_HIT, boutFirer, bout);
    if (FlagRead(kBlind, StatusKind::OCCOECATIO))
        return skill::HitType::AVOID;
    return bout->get_HitType();
}

void ZuvBattler::AfterHit(SkillFirer* firer, FireBout* bout)
{
    // Told before the packs are placed, so listeners see the battler without the buffs this hit
    // brings.
    if (MayHear(BattlerEventType::SKILL_HIT))
        Tell(BattlerEventType::SKILL_HIT, {.firer = firer, .bout = bout});
    SkillFirer* boutFirer = Kelto::NotNull(Kelto::NotNull(bout)->get_Firer());
    PlacePacks(boutFirer->get_Skill(), skill::BuffReleasePoint::AFTER_HIT, boutFirer, bout);
}

BattlerLuaKeys::Table* BattlerLuaKeys::GetTable()
{
    if (table == nullptr)
    {
        // A key's position here is its case number in GetByLuaIndex: MAX_MP is 0 and LEVEL is 23.
        // Keys can be added or moved only together with that switch.
        const char* const keys[] = {MAX_MP, MP, MAX_HP, HP, ATTACK, PHY_DEFEND, MAG_DEFEND, ATTACK_SPEED,
                                    CRIT, CRIT_DAMAGE, DECRIT, MP_REVERT, HIT, AVOID, BLOCK, STRIKE,
                                    CURE, BE_CURE, DAMAGE_INC_PCT, DAMAGE_RED_PCT, DAMAGE_INC, DAMAGE_RED, HP_REVERT, LEVEL};
        table = MakeTable(keys, static_cast<int32_t>(std::size(keys)));
    }
    return table;
}

BattlerLuaKeys::Table* BattlerLuaKeys::MakeTable(const char* const* names, int32_t count)
{
    auto* made = Kelto::New<Table>();
    for (int32_t i = 0; i < count; ++i)
        made->set_Item(Kelto::Str(names[i]), i);
    return made;
}

System::Object* ZuvBattler::GetByLuaIndex(System::String* key)
{
    // A null or unknown key gives null, so a script can tell it from a value of 0.
    int32_t at = -1;
    if (key == nullptr || !BattlerLuaKeys::GetTable()->TryGetValue(key, at))
        return nullptr;
    // In the order of BattlerLuaKeys.
    switch (at)
    {
        case 0: return Kelto::Box(get_MaxMP());
        case 1: return Kelto::Box(get_MP());
        case 2: return Kelto::Box(get_MaxHP());
        case 3: return Kelto::Box(get_HP());
        case 4: return Kelto::Box(get_Attack());
        case 5: return Kelto::Box(get_PhyDefend());
        case 6: return Kelto::Box(get_MagDefend());
        case 7: return Kelto::Box(get_AttackSpeed());
        case 8: return Kelto::Box(get_Crit());
        case 9: return Kelto::Box(get_CritDamage());
        case 10: return Kelto::Box(get_Decrit());
        case 11: return Kelto::Box(get_MPRevert());
        case 12: return Kelto::Box(get_Hit());
        case 13: return Kelto::Box(get_Avoid());
        case 14: return Kelto::Box(get_Block());
        case 15: return Kelto::Box(get_Strike());
        case 16: return Kelto::Box(get_Cure());
        case 17: return Kelto::Box(get_BeCure());
        case 18: return Kelto::Box(get_DamageIncPct());
        case 19: return Kelto::Box(get_DamageRedPct());
        case 20: return Kelto::Box(get_DamageInc());
        case 21: return Kelto::Box(get_DamageRed());
        case 22: return Kelto::Box(get_HPRevert());
        // Stands for position 23, the last key. A key added after it would also land here and read
        // as the level until it has a case of its own.
        default: return Kelto::Box(get_Level());
    }
}

vask::core::LuaPObjectProxy* ZuvBattler::GetLuaProxy()
{
    // Taken at the first ask, as long as one is needed, and given back in Dispose.
    if (luaProxy == nullptr)
        luaProxy = vask::core::LuaPObjectProxy::Take(this);
    return luaProxy;
}

// Gives the single values, not their sum, in the order of the held buffs.
Kelto::Array<skill::BuffStatusValue>* ZuvBattler::GetStatusValues(StatusKind kind)
{
    const int32_t n = heldBuffs->get_Count();
    // Sized for the case that every held buff counts; if fewer do, the values are copied to an
    // array of the exact length, so callers can rely on it.
    auto* found = Kelto::Array<skill::BuffStatusValue>::New(n);
    int32_t count = 0;
    skill::BuffStatusValue held = skill::BuffStatusType::Get(kind)->get_DefaultValue();
    for (int32_t i = 0; i < n; ++i)
    {
        BattleBuff* buff = heldBuffs->GetByIndex(i);
        if (buff->CheckValid(currFirer) && buff->TryGetStatusValue(kind, held))
            (*found)[count++] = held;
    }
    if (count == n)
        return found;
    auto* exact = Kelto::Array<skill::BuffStatusValue>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*exact)[i] = (*found)[i];
    return exact;
}

void ZuvBattler::Dispose()
{
    // Ends the battler: the events go first, so listeners are dropped before skills and buffs are
    // taken apart. The maps and lists that Ctor made are not made again, so the battler cannot be
    // used afterwards.
    if (eventMap != nullptr)
        for (int32_t i = 0, n = eventMap->get_Length(); i < n; ++i)
            if (BattlerEvent* event = eventMap->Elements()[i].Get())
                event->Dispose();
    eventMap = nullptr;
    // Cleared with the map, because a bit left set would point to an event that no longer exists.
    heardEvents = 0;
    tap = nullptr;
    tappedEvents = 0;
    fighterModel = nullptr;
    rankedRow = nullptr;
    rankedSkills = nullptr;
    if (Skills* skills = skillList)
    {
        for (int32_t i = 0, n = skills->get_Count(); i < n; ++i)
            Kelto::NotNull(skills->get_Item(i))->Dispose();
        skills->Clear();
    }
    skillList = nullptr;
    selectedSkill = nullptr;
    if (dropAwardList != nullptr)
        dropAwardList->Clear();
    dropAwardList = nullptr;
    if (HeldBuffs* held = heldBuffs)
    {
        for (int32_t i = 0, n = held->get_Count(); i < n; ++i)
        {
            BattleBuff* buff = held->GetByIndex(i);
            // Looked up before the buff is disposed, since it is found through the buff itself or
            // its id.
            BuffGuardian* guardian = GuardianOf(buff);
            buff->Dispose();
            if (guardian != nullptr)
                guardian->Dispose();
        }
        held->Clear();
    }
    // Spare buffs need no disposal here: they were disposed before they were chained, and dropping
    // the lists lets the collector have them.
    heldBuffs = nullptr;
    guardians = nullptr;
    spareGuardians = nullptr;
    leftGuardians = nullptr;
    leftOthers = nullptr;
    madeBuffs = nullptr;
    spareHeads = nullptr;
    currFirer = nullptr;
    // Its Lua object holds the proxy, and so this battler, for as long as
    // it exists: the proxy forgets the battler and serves another.
    vask::core::LuaPObjectProxy::GiveBack(luaProxy);
    luaProxy = nullptr;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattlerLuaKeys)
KELTO_DEFINE(vask::zuv::battle::BattlerTap)
KELTO_DEFINE(vask::zuv::battle::ZuvBattler)
KELTO_DEFINE(vask::zuv::battle::BattlerActionResult)
