/*
 * Pins down the observable rules of status kinds, status values, parameter blocks, buff types and
 * buff targets, down to rounding and the class of each raised error. The helpers turn a short list
 * of coefficients into a parameter block, then into a status, whose value is read and compared
 * with a number worked out by hand. The kind and type tables are shared by the whole process, so
 * what one test adds to them stays for the tests that run after it. Checks that compare pointers
 * rely on a lookup giving back the one object held for a kind or type, not an equal copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestDefinitions.h"
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/battle/skill/BuffType.h"

using namespace vask::zuv::skill;
using battletest::FakeBattler;
using battletest::MakeFirer;
using Kelto::testing::RaisedClass;
using Kelto::testing::S;
using vask::zuv::battle::SkillFirer;

namespace
{
// The runtime has to be up before a test allocates an object or a string. SetUp runs before each
// test, so Initialize is called repeatedly in one process.
class BuffTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

// Shorthand for a parameter block. The tests fill it by position, as in {{{1, 10.0f}}, nullptr,
// 2}, so the order of the members matters.
struct Coefficients
{
    // Only the coefficients listed here are written to the block. An entry of 0.0f still counts as
    // set, which differs from leaving the index out.
    std::vector<std::pair<int, float>> c;  // (index from 1, value)
    const char* s1 = nullptr;
    int32_t mode = 1;
};

// Builds a block from the shorthand. Indices count from 1 as in C1 to C6, while SetC counts from
// 0, so {3, v} goes to slot 2 and sets bit 2 of cSet.
BuffStatusParam* Param(const Coefficients& k)
{
    BuffStatusParam* p = Kelto::New<BuffStatusParam>();
    for (const auto& [i, v] : k.c)
        p->SetC(i - 1, v);
    // A null s1 leaves S1 unset, which is a different input from a text that is present.
    if (k.s1 != nullptr)
        p->set_S1(S(k.s1));
    p->set_Mode(k.mode);
    return p;
}

// Makes a status with no owner. Firer and target default to none, which suits only kinds whose
// value function reads neither; P_ATTACK, for one, raises without a firer.
BuffStatus* Status(StatusKind kind, const Coefficients& k, SkillFirer* firer = nullptr, FakeBattler* target = nullptr)
{
    return BuffStatusType::Get(kind)->CreateStatus(nullptr, target, Param(k), firer);
}

// Tags the number as INT whatever value the kind normally holds, so it can also build operands
// that do not suit a kind.
BuffStatusValue Int(StatusKind kind, int32_t v)
{
    return BuffStatusValue::OfInt(BuffStatusType::Get(kind), v);
}

// Goes through the kind's overlay and reads the result with ToInt, which raises if the combination
// is neither an integer nor an enumeration value.
int32_t Combine(StatusKind kind, int32_t a, int32_t b)
{
    return BuffStatusValue::op_Addition(Int(kind, a), Int(kind, b)).ToInt();
}
}  // namespace

TEST_F(BuffTest, TheKindTableHoldsItsKindsByIdAndName)
{
    int32_t count = 0;
    int32_t chance = 0;
    for (int32_t id = 0; id <= 250; ++id)
    {
        // The second range has a gap: 201 to 241 is 41 ids, less 206 to 208 leaves 38, and with
        // the first 76 that makes the 114 expected below.
        const bool exists = (id >= 1 && id <= 76) || (id >= 201 && id <= 241 && (id < 206 || id > 208));
        if (!exists)
        {
            EXPECT_EQ(RaisedClass([&] { BuffStatusType::ForID(id); }), "KeyNotFoundException") << id;
            continue;
        }
        BuffStatusType* kind = BuffStatusType::ForID(id);
        ++count;
        // A kind without an overlay function adds its values, so this counts the kinds that
        // combine as chances.
        chance += kind->HasOverlay() ? 1 : 0;
        EXPECT_EQ(kind->get_ID(), id);
        EXPECT_EQ(BuffStatusType::ForName(kind->GetName()), kind) << id;
        EXPECT_EQ(BuffStatusType::Get(static_cast<StatusKind>(id)), kind);
    }
    EXPECT_EQ(count, kStatusKindCount);
    EXPECT_EQ(chance, 21);  // the twenty of 1 to 76 and MP_RED_PCT
    EXPECT_EQ(BuffStatusType::ForName(S("N_STAB_PCT"))->get_ID(), 76);
    EXPECT_EQ(BuffStatusType::ForName(S("WORK_ROUND_INTERVAL"))->get_ID(), 241);
    EXPECT_EQ(RaisedClass([] { BuffStatusType::ForName(S("NO_SUCH_KIND")); }), "KeyNotFoundException");

    // Number is compared for every value kind: a false flag and a text both leave it at 0, and an
    // enumeration stores its integer there.
    struct Default
    {
        StatusKind kind;
        StatusValueKind valueKind;
        int32_t number;
    };
    for (const Default& d : {Default{StatusKind::P_ATTACK, StatusValueKind::INT, 0},
                             Default{StatusKind::NO_ACTION, StatusValueKind::FLAG, 0},
                             Default{StatusKind::DAM_IMPROVING_MULTIPLE, StatusValueKind::INT, 1},
                             Default{StatusKind::WORK_ROUND_INTERVAL, StatusValueKind::INT, 1},
                             Default{StatusKind::TARGET_TYPE, StatusValueKind::ENUM, 1},
                             Default{StatusKind::RANGE, StatusValueKind::ENUM, 1},
                             Default{StatusKind::REL_BUFF_ALIAS, StatusValueKind::TEXT, 0}})
    {
        const BuffStatusValue v = BuffStatusType::Get(d.kind)->get_DefaultValue();
        EXPECT_EQ(v.kind, d.valueKind) << static_cast<int32_t>(d.kind);
        EXPECT_EQ(v.number, d.number) << static_cast<int32_t>(d.kind);
    }
    // The default text is a string of length 0, not none, so its length can be read without a null
    // check.
    EXPECT_EQ(BuffStatusType::Get(StatusKind::REL_BUFF_ALIAS)->get_DefaultValue().ToText()->get_Length(), 0);

    // A later kind of an equal name replaces the earlier under that name.
    BuffStatusType* later = BuffStatusType::Register(
        900, "P_ATTACK_ALIAS", [](BuffStatusType* t) { return BuffStatusValue::OfInt(t, 0); }, nullptr, nullptr);
    // Same name, new id. Only the name entry moves to this kind, and 900 still finds the earlier
    // one. Ids 900 and 901 lie beyond the 0 to 250 walked above, so these lasting entries do not
    // upset that loop if the test runs again.
    BuffStatusType* latest = BuffStatusType::Register(
        901, "P_ATTACK_ALIAS", [](BuffStatusType* t) { return BuffStatusValue::OfInt(t, 0); }, nullptr, nullptr);
    EXPECT_EQ(BuffStatusType::ForName(S("P_ATTACK_ALIAS")), latest);
    EXPECT_EQ(BuffStatusType::ForID(900), later);
}

TEST_F(BuffTest, ValuesCombineByTheirKindsRule)
{
    struct Case
    {
        StatusKind kind;
        int32_t a, b, combined;
    };
    // Chances are in ten-thousandths: 2000 and 3000 give 1 - 0.8 x 0.7 = 0.44, so 4400. The
    // truncated results make the outcome depend on the order of the values and on starting from
    // the default, so a rewrite that reorders the steps, skips the 0 or uses double precision
    // changes results. Plain sums must wrap round at the integer limit, as the last case shows.
    const Case cases[] = {
        {StatusKind::N_ATTACK_PCT, 2000, 3000, 4400},
        {StatusKind::N_ATTACK_PCT, 0, 2000, 1999},  // single-precision truncation
        {StatusKind::N_ATTACK_PCT, 1999, 3000, 4399},  // so 0, 2000, 3000 end at 4399
        {StatusKind::N_ATTACK_PCT, 0, 3000, 3000},
        {StatusKind::N_ATTACK_PCT, 3000, 2000, 4400},  // but 0, 3000, 2000 at 4400
        {StatusKind::P_DAM_RED_PCT, 5000, 5000, 7500},
        {StatusKind::MP_RED_PCT, 5000, 5000, 7500},
        {StatusKind::P_ATTACK_PCT, 2000, 3000, 5000},
        {StatusKind::N_CRIT_DAM_PCT, 2000, 3000, 5000},  // the one N_ percentage that adds
        {StatusKind::P_ATTACK, INT32_MAX, 1, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Combine(c.kind, c.a, c.b), c.combined) << static_cast<int32_t>(c.kind) << " " << c.a << " " << c.b;

    // Flags combine too: false with true is true, and false with false stays false.
    BuffStatusType* noAction = BuffStatusType::Get(StatusKind::NO_ACTION);
    EXPECT_TRUE((noAction->get_DefaultValue() + BuffStatusValue::OfFlag(noAction, true)).ToBool());
    EXPECT_FALSE((noAction->get_DefaultValue() + noAction->get_DefaultValue()).ToBool());

    // A first value neither integer nor flag gives the integer 0.
    BuffStatusType* range = BuffStatusType::Get(StatusKind::RANGE);
    // The default is the enumeration value 1, so the result is neither 5 nor an enumeration: both
    // operands are dropped.
    const BuffStatusValue zero = range->get_DefaultValue() + BuffStatusValue::OfInt(range, 4);
    EXPECT_EQ(zero.kind, StatusValueKind::INT);
    EXPECT_EQ(zero.number, 0);

    // Both operands must belong to the same kind, even when both hold integers.
    EXPECT_EQ(RaisedClass([] { Int(StatusKind::P_ATTACK, 1) + Int(StatusKind::N_ATTACK, 1); }), "ArgumentException");
    // Here the kinds agree but the second value is a flag, so the failure comes from reading it as
    // an integer and has another class than the mismatch above.
    EXPECT_EQ(
        RaisedClass(
            [&] { Int(StatusKind::P_ATTACK, 1) + BuffStatusValue::OfFlag(Int(StatusKind::P_ATTACK, 0).type, true); }),
        "InvalidCastException");
    EXPECT_EQ(RaisedClass([] { Int(StatusKind::P_ATTACK, 1).ToBool(); }), "InvalidCastException");
    EXPECT_EQ(RaisedClass([&] { noAction->get_DefaultValue().ToInt(); }), "InvalidCastException");
    // A null text counts as no value at all, hence the null error; the false flag above is a value
    // of the wrong sort, hence the cast error.
    EXPECT_EQ(RaisedClass([&] { BuffStatusValue::OfText(noAction, nullptr).ToInt(); }), "NullReferenceException");
    EXPECT_EQ(RaisedClass([] { Int(StatusKind::P_ATTACK, 1).ToText(); }), "InvalidCastException");
}

TEST_F(BuffTest, AStatusValueComesFromItsParameterBlock)
{
    FakeBattler* target = Kelto::New<FakeBattler>();
    // With 400 of 1000 left, 600 is missing. The DAM_IMPROVING_MULTIPLE case divides that by C1 x
    // maximum, 0.3 x 1000 = 300, and adds C2 = 1 to reach 3.
    target->maxHP = 1000;
    target->hp = 400;
    struct Case
    {
        StatusKind kind;
        Coefficients k;
        int32_t skillLevel;
        int32_t value;
    };
    // The first case is 100 + 10 x 5 = 150. HP_RED is 5 + (2 x 2 + 1000 x (1 + 0.25 x 2)) = 1509.
    // Fractions are cut toward zero, so 1.5 gives 1 and -2.9 gives -2, not -3. MAX_HP_INC_PCT
    // stays 0 although both its coefficients are 99. Lists of names merge into one mask: 0x20 for
    // DIZZY and 0x100 for SILENCE make 0x120, and a missing list gives 0.
    const Case cases[] = {
        {StatusKind::P_ATTACK, {{{1, 10.0f}, {2, 100.0f}}}, 5, 150},
        {StatusKind::P_ATTACK, {{{1, 0.5f}}}, 3, 1},
        {StatusKind::P_ATTACK, {{{1, 10.0f}, {2, 100.0f}}, nullptr, 2}, 5, 0},  // mode 2: the default
        {StatusKind::SUCC_PRO, {{{2, 2500.0f}}}, 9, 2500},
        // C4 + (C3 x L + A x (C2 + C1 x L)), releaser attack 1000
        {StatusKind::HP_RED, {{{1, 0.25f}, {2, 1.0f}, {3, 2.0f}, {4, 5.0f}}}, 2, 1509},
        {StatusKind::MAX_HP_INC_PCT, {{{1, 99.0f}, {2, 99.0f}}}, 1, 0},
        {StatusKind::HP_COMP, {{{1, 12.7f}}}, 1, 12},
        {StatusKind::WORK_ROUND_INTERVAL, {{{1, -2.9f}}}, 1, -2},
        {StatusKind::DAM_IMPROVING_MULTIPLE, {{{1, 0.3f}, {2, 1.0f}}}, 1, 3},  // 1 + 600 / 300
        {StatusKind::DAM_IMPROVING_MULTIPLE, {{{2, 7.0f}}}, 1, 1},             // C1 x M = 0: the default
        {StatusKind::IMM_BUFF_NATURE, {{}, "BUFF,DEBUFF"}, 1, 3},
        {StatusKind::BUFF_NATURE, {}, 1, 0},
        {StatusKind::DAM_TYPE, {{}, "MAG"}, 1, 2},
        {StatusKind::IMM_BUFF_TYPE, {{}, "DIZZY,SILENCE"}, 1, 0x120},
        {StatusKind::IMM_BUFF_TYPE, {}, 1, 0},
        {StatusKind::TARGET_TYPE, {{}, "OTHER"}, 1, 2},
        {StatusKind::RANGE, {{}, "PLUS"}, 1, 8},
    };
    for (const Case& c : cases)
    {
        BuffStatus* status = Status(c.kind, c.k, MakeFirer(c.skillLevel, 1000), target);
        const BuffStatusValue v = status->GetValue();
        // A value function must tag its result with the status's own kind, since adding values of
        // different kinds raises.
        EXPECT_EQ(v.type, BuffStatusType::Get(c.kind));
        EXPECT_EQ(v.ToInt(), c.value) << static_cast<int32_t>(c.kind);
    }

    // Holding the status is enough: the flag is true with an empty block, no firer and no target.
    for (StatusKind flag : {StatusKind::NO_ACTION, StatusKind::SILENCE, StatusKind::OCCOECATIO})
        EXPECT_TRUE(Status(flag, {})->GetValue().ToBool());

    // An empty target type reads as SELF and keeps the name.
    BuffStatus* self = Status(StatusKind::TARGET_TYPE, {{}, ""});
    EXPECT_EQ(self->GetValue().ToInt(), 1);
    EXPECT_EQ(self->param->s1->ToUTF8(), "SELF");
    BuffStatus* single = Status(StatusKind::RANGE, {});
    EXPECT_EQ(single->GetValue().ToInt(), 1);
    // Reading the value changes the block: S1 was unset before GetValue and holds the name of the
    // default afterwards, so this check has to follow the read.
    EXPECT_EQ(single->param->s1->ToUTF8(), "SINGLE");
    // The text comes back whole; GetValue does not split the list.
    EXPECT_EQ(Status(StatusKind::REL_BUFF_ALIAS, {{}, "a,b"})->GetValue().ToText()->ToUTF8(), "a,b");

    // Unknown names, a missing block and a missing firer raise.
    EXPECT_EQ(RaisedClass([] { Status(StatusKind::IMM_BUFF_NATURE, {{}, "BUFF,"})->GetValue(); }), "ArgumentException");
    // One unknown name fails the whole list, though DIZZY before it is valid; no partial mask is
    // returned.
    EXPECT_EQ(RaisedClass(
                  [] {
                      Status(StatusKind::IMM_BUFF_TYPE, {{}, "DIZZY,NOPE"})->GetValue();
                  }),
              "KeyNotFoundException");
    // The level function needs the firer even when no coefficient is set and the level could not
    // alter the result.
    EXPECT_EQ(RaisedClass([] { Status(StatusKind::P_ATTACK, {})->GetValue(); }), "NullReferenceException");
    EXPECT_EQ(
        RaisedClass(
            [] {
                BuffStatusType::Get(StatusKind::HP_COMP)->CreateStatus(nullptr, nullptr, nullptr, nullptr)->GetValue();
            }),
        "NullReferenceException");

    // The kind survives Dispose while block and target are dropped, which leaves the object ready
    // for FillStatus.
    BuffStatus* disposed = Status(StatusKind::HP_COMP, {{{1, 1.0f}}}, MakeFirer(1, 1), target);
    disposed->Dispose();
    EXPECT_EQ(disposed->get_Type(), BuffStatusType::Get(StatusKind::HP_COMP));
    EXPECT_EQ(disposed->get_Param(), nullptr);
    EXPECT_EQ(disposed->get_BuffTarget(), nullptr);
}

TEST_F(BuffTest, AParameterBlockListsItsSetValues)
{
    // C1 and C3 are written, so cSet is 1 + 4 = 5. C2 reads as 0 but is not listed, while the zero
    // written to C3 is.
    BuffStatusParam* p = Param({{{1, 1.5f}, {3, 0.0f}}, "x"});
    p->set_S4(S("y"));
    EXPECT_EQ(p->get_C2(), 0.0f);
    EXPECT_EQ(p->get_Mode(), 1);
    ValueList* list = p->get_CList();
    EXPECT_EQ(list, p->get_VL());
    EXPECT_EQ(list, p->get_StringList());
    Kelto::Array<float>* floats = list->GetFloats();
    ASSERT_EQ(floats->get_Length(), 2);
    EXPECT_EQ((*floats)[0], 1.5f);
    EXPECT_EQ((*floats)[1], 0.0f);
    Kelto::Array<System::String*>* texts = list->GetStrings();
    ASSERT_EQ(texts->get_Length(), 2);
    // The list closes up over unset texts: S4 is at index 1, so a position in the list does not
    // tell which text it was.
    EXPECT_EQ((*texts)[1]->ToUTF8(), "y");
}

TEST_F(BuffTest, BuffTypesCarryFlagsNaturesAndKinds)
{
    struct Named
    {
        NamedBuffType named;
        const char* name;
        // The id is a bit mask held in a signed integer, so the type on the top bit has the id
        // INT32_MIN.
        int32_t id;
        BuffNature nature;
        BuffKind kind;
    };
    for (const Named& n :
         {Named{NamedBuffType::ABILITY_INC, "ABILITY_INC", 0x1, BuffNature::BUFF, BuffKind::SimpleBuff},
          Named{NamedBuffType::SLEEP, "SLEEP", 0x4, BuffNature::DEBUFF, BuffKind::SleepBuff},
          Named{NamedBuffType::SILENCE, "SILENCE", 0x100, BuffNature::DEBUFF, BuffKind::SimpleBuff},
          Named{NamedBuffType::HURT_MP_RED, "HURT_MP_RED", 0x400000, BuffNature::BUFF, BuffKind::Hurt2AlterMPBuff},
          Named{NamedBuffType::DAMAGE, "DAMAGE", 0x40000000, BuffNature::DEBUFF, BuffKind::DamageBuff},
          Named{NamedBuffType::REL_BUFF_BY_RATE, "REL_BUFF_BY_RATE", INT32_MIN, BuffNature::BUFF,
                BuffKind::RelBuffByRateBuff},
          Named{NamedBuffType::IMM_DAM, "IMM_DAM", 0x1, BuffNature::BUFF, BuffKind::ImmDamBuff}})
    {
        BuffType* t = BuffType::ForName(S(n.name));
        EXPECT_EQ(t, BuffType::Get(n.named));
        EXPECT_EQ(t->get_ID(), n.id) << n.name;
        EXPECT_EQ(t->get_Nature(), n.nature) << n.name;
        EXPECT_EQ(t->get_Kind(), n.kind) << n.name;
    }
    // Every named type has its own name; all but IMM_DAM their own bit.
    auto* values = BuffType::get_Values();
    // A lower bound, because the list may hold more than the named types. Those come first, in the
    // order of the enumeration, which the loop below relies on.
    ASSERT_GE(values->get_Count(), kNamedBuffTypeCount);
    int32_t bits = 0;
    for (int32_t i = 0; i < kNamedBuffTypeCount; ++i)
    {
        BuffType* t = values->get_Item(i);
        EXPECT_EQ(t, BuffType::Get(static_cast<NamedBuffType>(i)));
        // Leaves out the last entry, IMM_DAM, whose bit is already taken by ABILITY_INC.
        if (i < kNamedBuffTypeCount - 1)
        {
            EXPECT_EQ(bits & t->get_ID(), 0) << i;
            bits |= t->get_ID();
        }
    }
    // All 32 bits are in use, so a further named type would have to share an id, as IMM_DAM does.
    EXPECT_EQ(bits, -1);
    EXPECT_STREQ(BuffType::Get(NamedBuffType::MP_INC)->GetName()->ToUTF8().c_str(),
                 BuffStatusType::Get(StatusKind::MP_INC)->GetName()->ToUTF8().c_str());

    // IMM_DAM shares id 1 with ABILITY_INC: ForID finds IMM_DAM, they are equal.
    BuffType* immDam = BuffType::Get(NamedBuffType::IMM_DAM);
    BuffType* abilityInc = BuffType::Get(NamedBuffType::ABILITY_INC);
    EXPECT_EQ(BuffType::ForID(1), immDam);
    EXPECT_TRUE(immDam->Equals(abilityInc));
    EXPECT_TRUE(BuffType::op_Equality(immDam, abilityInc));
    // Equality goes by id alone, so equal types can still differ in kind. Code that must tell
    // these two apart has to compare the pointers or the kinds.
    EXPECT_NE(immDam->get_Kind(), abilityInc->get_Kind());

    EXPECT_EQ(RaisedClass([] { BuffType::ForName(S("NO_SUCH_TYPE")); }), "KeyNotFoundException");
    // Each type builds its kind; IMM_DAM and ABILITY_INC, one id, two kinds.
    const std::pair<NamedBuffType, const char*> kinds[] = {{NamedBuffType::SHIELD, "ShieldBuff"},
                                                           {NamedBuffType::IMM_DAM, "ImmDamBuff"},
                                                           {NamedBuffType::ABILITY_INC, "SimpleBuff"},
                                                           {NamedBuffType::OCCOECATIO, "DizzyBuff"}};
    // The class built need not be named after the type: OCCOECATIO builds a DizzyBuff.
    for (const auto& [named, kind] : kinds)
        EXPECT_STREQ(BuffType::Get(named)->CreateBuff()->GetKeltoClass()->name.c_str(), kind) << kind;
}

TEST_F(BuffTest, CombinationTypesAreMadeOnceAndMasksSelectByBits)
{
    // An id without a named type gets one made on first request, named by its decimal number, with
    // nature BUFF and kind SimpleBuff. Later lookups by id or name return that same object.
    BuffType* three = BuffType::ForID(0x3);
    EXPECT_EQ(three->GetName()->ToUTF8(), "3");
    EXPECT_EQ(three->get_Nature(), BuffNature::BUFF);
    EXPECT_EQ(three->get_Kind(), BuffKind::SimpleBuff);
    EXPECT_EQ(BuffType::ForID(0x3), three);
    EXPECT_EQ(BuffType::ForName(S("3")), three);

    BuffType* mask = BuffType::op_BitwiseOr(BuffType::Get(NamedBuffType::DIZZY), BuffType::Get(NamedBuffType::SILENCE));
    EXPECT_EQ(mask->get_ID(), 0x120);
    EXPECT_TRUE(mask->HasType(BuffType::Get(NamedBuffType::DIZZY)));
    EXPECT_TRUE(mask->HasType(BuffType::Get(NamedBuffType::SILENCE)));
    // One shared bit is enough: 0x101 and 0x120 have only 0x100 in common. HasType therefore asks
    // for an overlap, not for all bits of its argument.
    EXPECT_TRUE(mask->HasType(BuffType::ForID(0x101)));
    EXPECT_FALSE(mask->HasType(BuffType::Get(NamedBuffType::SLEEP)));
    // The result is looked up by its id, 0x120 & 0x20 = 0x20, so it is the named DIZZY object
    // itself.
    EXPECT_EQ(BuffType::op_BitwiseAnd(mask, BuffType::ForID(0x20)), BuffType::Get(NamedBuffType::DIZZY));

    BuffType* rate = BuffType::Get(NamedBuffType::REL_BUFF_BY_RATE);
    // The shared bit is the sign bit, so the masked result is negative; a test for greater than
    // zero would miss it.
    EXPECT_TRUE(BuffType::ForID(INT32_MIN | 0x4)->HasType(rate));
    EXPECT_FALSE(BuffType::ForID(0x7fffffff)->HasType(rate));

    BuffType* none = BuffType::ForID(0);
    EXPECT_EQ(none->GetName()->ToUTF8(), "0");
    for (int32_t i = 0; i < kNamedBuffTypeCount; ++i)
        EXPECT_FALSE(none->HasType(BuffType::Get(static_cast<NamedBuffType>(i))));
    // A null argument raises even on the empty mask, where the answer would be false for every
    // named type.
    EXPECT_EQ(RaisedClass([&] { none->HasType(nullptr); }), "NullReferenceException");
}

TEST_F(BuffTest, BuffTargetsFollowTheRowsTargetType)
{
    FakeBattler* releaser = Kelto::New<FakeBattler>();
    releaser->id = 1;
    FakeBattler* target = Kelto::New<FakeBattler>();
    target->id = 2;
    // The ids of the targets, 0 for an empty entry.
    auto targets = [&](BuffTargetType type, vask::zuv::battle::Battler* t) {
        std::vector<int32_t> ids;
        auto* list = BuffTargetTypes::GetBuffTargets(type, releaser, t);
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i) != nullptr ? list->get_Item(i)->get_ID() : 0);
        return ids;
    };
    using Ids = std::vector<int32_t>;
    EXPECT_EQ(targets(BuffTargetType::RELEASER, target), (Ids{1}));
    EXPECT_EQ(targets(BuffTargetType::TARGET, target), (Ids{2}));
    // The releaser comes before the target. The parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(targets(BuffTargetType::BOTH, target), (Ids{1, 2}));
    // Duplicates are kept: a releaser that targets itself appears twice, so a caller walking the
    // list meets it twice.
    EXPECT_EQ(targets(BuffTargetType::BOTH, releaser), (Ids{1, 1}));
    // A missing target still takes a place in the list, so callers have to check entries for null.
    EXPECT_EQ(targets(BuffTargetType::TARGET, nullptr), (Ids{0}));
    // A value outside the enumeration gives an empty list rather than an error.
    EXPECT_EQ(targets(static_cast<BuffTargetType>(7), target), Ids{});
}
