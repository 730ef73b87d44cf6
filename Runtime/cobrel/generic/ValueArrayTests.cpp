/*
 * Checks layouts, value arrays and masks on small hand-built layouts whose results can be worked
 * out on paper. The fixture's helpers make objects through one allocator and list them for
 * TearDown, which frees them and then expects no live block, so a leak fails the test it happens
 * in. New arrays hold zero floats, positions and bools and identity quaternions, and several tests
 * lean on that for slots they never write.
 */
#include <cmath>
#include <vector>

#include "Runtime/cobrel/generic/ValueArray.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"

using math::float4;
using namespace cobrel;

namespace
{
// A layout of the given kinds, each entry numbered within its kind.
class LayoutFixture : public ::testing::Test
{
protected:
    // Fills in the entries by hand: identifiers run from 100 in entry order, slots from 0 within
    // each kind. For {float, int, float} the identifiers are 100, 101, 102 and the slots 0, 0, 1.
    ValueArrayConstant* MakeLayout(std::vector<uint32_t> kinds)
    {
        ValueArrayConstant* layout = CreateValueArrayConstant(kValueNone, uint32_t(kinds.size()), allocator);
        // Kinds go up to kValueNone, which is 10, so the counters need eleven places.
        uint32_t next[11] = {};
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            // Triggers are stored with the bools, so both draw from one counter: {bool, trigger}
            // gets bool slots 0 and 1. Separate counters would point both entries at slot 0.
            const uint32_t slotKind = kinds[i] == kValueTrigger ? kValueBool : kinds[i];
            layout->m_ValueArray[i].m_Type = kinds[i];
            layout->m_ValueArray[i].m_ID = uint32_t(100 + i);
            layout->m_ValueArray[i].m_Index = next[slotKind]++;
        }
        // TearDown frees what is listed here, so a test need not destroy its layout.
        layouts.push_back(layout);
        return layout;
    }
    // The typed arrays are sized from the layout's entries, so these must be filled in before the
    // call.
    ValueArray* Values(const ValueArrayConstant& layout)
    {
        ValueArray* v = CreateValueArray(layout, allocator);
        arrays.push_back(v);
        return v;
    }
    // Bool slots have no flags, so even a mask made with true selects no bools.
    ValueArrayMask* Mask(const ValueArrayConstant& layout, bool value)
    {
        ValueArrayMask* m = CreateValueArrayMask(layout, allocator);
        SetValueMask(*m, value);
        masks.push_back(m);
        return m;
    }
    // Also runs when an ASSERT ends a test early, so whatever was listed by then is still freed.
    // The live check comes last, since the listed blocks are rightly held until then.
    void TearDown() override
    {
        for (ValueArray* v : arrays)
            DestroyValueArray(v, allocator);
        for (ValueArrayMask* m : masks)
            DestroyValueArrayMask(m, allocator);
        for (ValueArrayConstant* l : layouts)
            DestroyValueArrayConstant(l, allocator);
        EXPECT_TRUE(allocator.live.empty());
    }

    CountingAllocator allocator;
    std::vector<ValueArrayConstant*> layouts;
    std::vector<ValueArray*> arrays;
    std::vector<ValueArrayMask*> masks;
};

// q and -q are the same rotation, so the absolute dot product is compared with 1. Both arguments
// are expected to be unit quaternions.
bool SameRotation(const float4& a, const float4& b, float tolerance)
{
    return std::fabs(std::fabs(math::dot(a, b)) - 1.0f) < tolerance;
}
}  // namespace

using ValueArrayTest = LayoutFixture;

TEST_F(ValueArrayTest, BoolsAndTriggersShareOneArrayAndMasksHaveNoBoolFlags)
{
    // Kind 2 is not in the enum and 10 is kValueNone: neither gets a slot, so the six entries
    // yield two bools, one float and one quaternion.
    const ValueArrayConstant* layout = MakeLayout({kValueBool, kValueTrigger, kValueFloat, kValueQuaternion, 2, 10});
    const ValueArray* values = Values(*layout);
    EXPECT_EQ(values->m_BoolCount, 2u);
    EXPECT_EQ(values->m_FloatCount, 1u);
    // A fresh quaternion is the identity, since four zeros would not be a rotation.
    EXPECT_EQ(values->m_QuaternionValues[0], math::quatIdentity());
    EXPECT_EQ(values->m_IntCount, 0u);
    // A kind without entries takes no block: its pointer stays null beside the zero count.
    EXPECT_TRUE(values->m_IntValues.IsNull());
    const ValueArrayMask* mask = Mask(*layout, false);
    EXPECT_EQ(mask->m_BoolCount, 0u);
    EXPECT_EQ(mask->m_FloatCount, 1u);
    EXPECT_EQ(mask->m_QuaternionCount, 1u);
}

TEST_F(ValueArrayTest, LayoutsFindTheFirstEntryAndCopyAPrefix)
{
    ValueArrayConstant* layout = MakeLayout({kValueFloat, kValueFloat, kValueInt});
    // Entries 1 and 2 now share an identifier, so the lookup has to settle on the lower index.
    layout->m_ValueArray[2].m_ID = 101;
    EXPECT_EQ(FindValueIndex(layout, 101), 1);
    EXPECT_EQ(FindValueIndex(layout, 7), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 101), -1);
    ValueArrayConstant* copy = CreateValueArrayConstantCopy(*layout, 2, allocator);
    // This copy was not made by MakeLayout, so it must be listed by hand or its blocks would still
    // be live in TearDown.
    layouts.push_back(copy);
    ASSERT_EQ(copy->m_Count, 2u);
    EXPECT_EQ(copy->m_ValueArray[1].m_ID, 101u);
    // A count of zero still yields a layout that has to be freed, only without an entry array.
    ValueArrayConstant* none = CreateValueArrayConstantCopy(*layout, 0, allocator);
    layouts.push_back(none);
    EXPECT_TRUE(none->m_ValueArray.IsNull());
}

TEST_F(ValueArrayTest, CreationGivesBackWhatItTookWhenTheAllocatorRunsOut)
{
    const ValueArrayConstant* layout = MakeLayout({kValueFloat, kValuePosition, kValueScale});
    // This layout needs the array's own struct and three typed arrays, so refusal points 0 to 3
    // stop the creation of the values at each of those steps.
    for (int refuse = 0; refuse < 4; ++refuse)
    {
        allocator.allocations = 0;
        allocator.refuseFrom = refuse;
        EXPECT_EQ(CreateValueArray(*layout, allocator), nullptr) << refuse;
        EXPECT_EQ(CreateValueArrayMask(*layout, allocator), nullptr) << refuse;
    }
    allocator.refuseFrom = -1;
    // A larger number would mean that a failed creation kept a block.
    EXPECT_EQ(allocator.live.size(), 2u);  // the layout's two blocks
}

TEST_F(ValueArrayTest, BlendTopsUpWithTheFallbackAndTakesTheShortWay)
{
    const ValueArrayConstant* layout = MakeLayout({kValueFloat, kValuePosition, kValueQuaternion});
    ValueArray* fallback = Values(*layout);
    ValueArray* a = Values(*layout);
    ValueArray* b = Values(*layout);
    ValueArray* out = Values(*layout);
    const ValueArrayMask* all = Mask(*layout, true);
    fallback->m_FloatValues[0] = 8.0f;
    fallback->m_PositionValues[0] = {4, 4, 4, 0};
    a->m_FloatValues[0] = 1.0f;
    b->m_FloatValues[0] = 3.0f;
    const float4 q = math::normalize({0.3f, -0.4f, 0.1f, 0.8f});
    a->m_QuaternionValues[0] = q;
    // The rotation of a with the opposite sign: a plain sum at equal weights would cancel to zero,
    // so the blend has to flip one of them. The fallback carries the minus sign too.
    b->m_QuaternionValues[0] = -q;
    fallback->m_QuaternionValues[0] = -q;
    const ValueArray* sources[] = {a, b};

    struct Case
    {
        float w0, w1;
        float expectedFloat;
    };
    // Weights of 0.5 sum to 1 and leave the fallback out: 0.5 x 1 + 0.5 x 3 = 2. Weights of 0.125
    // give 0.5 and leave 0.75 to the fallback's 8, so 6.5 in total.
    for (const Case& c : {Case{0.5f, 0.5f, 2.0f}, Case{0.125f, 0.125f, 0.5f + 0.75f * 8.0f}})
    {
        const float weights[] = {c.w0, c.w1};
        ValueArrayBlend(fallback, *out, sources, weights, 2, *all);
        EXPECT_FLOAT_EQ(out->m_FloatValues[0], c.expectedFloat) << c.w0;
        EXPECT_TRUE(SameRotation(out->m_QuaternionValues[0], q, 1e-5f)) << c.w0;
    }
    // Still the result of the second case: both sources hold a zero position, so only the
    // fallback's 4 counts, at 0.75.
    EXPECT_FLOAT_EQ(out->m_PositionValues[0].x, 3.0f);

    // An unselected slot keeps what it had.
    ValueArrayMask* none = Mask(*layout, false);
    out->m_FloatValues[0] = -1.0f;
    const float weights[] = {0.5f, 0.5f};
    ValueArrayBlend(nullptr, *out, sources, weights, 2, *none);
    EXPECT_EQ(out->m_FloatValues[0], -1.0f);
}

TEST_F(ValueArrayTest, IntegersFollowTheEarliestHeaviestSource)
{
    const ValueArrayConstant* layout = MakeLayout({kValueInt});
    ValueArray* out = Values(*layout);
    ValueArray* s[3] = {Values(*layout), Values(*layout), Values(*layout)};
    for (int k = 0; k < 3; ++k)
        s[k]->m_IntValues[0] = 10 + k;
    const ValueArray* sources[] = {s[0], s[1], s[2]};
    // Sources 1 and 2 tie at 0.5 and the earlier one wins, so the result is its 11. Integers are
    // taken whole from one source, not averaged.
    const float weights[] = {0.2f, 0.5f, 0.5f};
    ValueArrayBlend(nullptr, *out, sources, weights, 3, *Mask(*layout, true));
    EXPECT_EQ(out->m_IntValues[0], 11);
    out->m_IntValues[0] = 5;
    // Without sources there is no heaviest one, so even a selected slot keeps its value.
    ValueArrayBlend(nullptr, *out, sources, weights, 0, *Mask(*layout, true));
    EXPECT_EQ(out->m_IntValues[0], 5);
}

TEST_F(ValueArrayTest, LayersAddOverTheBaseOnceAndThenOverTheOutput)
{
    const ValueArrayConstant* layout = MakeLayout({kValueFloat, kValueInt, kValuePosition});
    ValueArray* base = Values(*layout);
    ValueArray* layer = Values(*layout);
    ValueArray* out = Values(*layout);
    const ValueArrayMask* selected = Mask(*layout, true);
    base->m_FloatValues[0] = 2.0f;
    base->m_IntValues[0] = 1;
    base->m_PositionValues[0] = {1, 1, 1, 0};
    layer->m_FloatValues[0] = 6.0f;
    layer->m_IntValues[0] = 9;
    layer->m_PositionValues[0] = {3, 3, 3, 0};

    struct Case
    {
        float weight;
        bool additive;
        float expectedFloat;
        int expectedInt;
    };
    // With base 2 and layer 6, overriding gives 2 + w x (6 - 2), so 4 at 0.5 and 5 at 0.75; adding
    // gives 2 + w x 6, so 3.5 at 0.25. The integer switches to the layer's 9 at 0.75 and at 1, but
    // stays at the base's 1 at exactly 0.5.
    for (const Case& c : {Case{1.0f, false, 6.0f, 9}, Case{0.5f, false, 4.0f, 1}, Case{0.25f, true, 3.5f, 1},
                          Case{0.0f, true, 2.0f, 1}, Case{0.75f, false, 5.0f, 9}})
    {
        // A fresh mask for each case: with its flags set the layer starts from base, although out
        // still holds the previous case's result.
        ValueArrayMask* untouched = Mask(*layout, true);
        ValueArrayAdd(*base, *layer, *selected, c.weight, c.additive, *out, *untouched);
        EXPECT_FLOAT_EQ(out->m_FloatValues[0], c.expectedFloat) << c.weight << c.additive;
        EXPECT_EQ(out->m_IntValues[0], c.expectedInt) << c.weight << c.additive;
        // Expected at weight 0 as well: the slot then counts as written, with the base's value in
        // it.
        EXPECT_EQ(untouched->m_FloatValues[0], 0u);
        EXPECT_EQ(untouched->m_PositionValues[0], 0u);
    }
    // A second layer over the same slots starts from the output.
    ValueArrayMask* untouched = Mask(*layout, true);
    ValueArrayAdd(*base, *layer, *selected, 0.5f, false, *out, *untouched);
    // The first call left 4 and cleared the flags, so this one goes on from there: 4 + 0.5 x (6 -
    // 4) = 5. Started from base again it would give 4.
    ValueArrayAdd(*base, *layer, *selected, 0.5f, false, *out, *untouched);
    EXPECT_FLOAT_EQ(out->m_FloatValues[0], 5.0f);
}

TEST_F(ValueArrayTest, LoopAtOneTurnsStopIntoStart)
{
    const ValueArrayConstant* layout = MakeLayout({kValueFloat, kValuePosition, kValueQuaternion, kValueScale});
    ValueArray* start = Values(*layout);
    ValueArray* stop = Values(*layout);
    ValueArray* values = Values(*layout);
    const ValueArrayMask* all = Mask(*layout, true);
    start->m_FloatValues[0] = 1.0f;
    stop->m_FloatValues[0] = 4.0f;
    start->m_PositionValues[0] = {0, 1, 2, 0};
    stop->m_PositionValues[0] = {5, -1, 2, 0};
    start->m_QuaternionValues[0] = math::normalize({0.1f, 0.2f, 0.3f, 0.9f});
    stop->m_QuaternionValues[0] = math::normalize({-0.4f, 0.1f, 0.0f, 0.7f});
    stop->m_ScaleValues[0] = {2, 2, 2, 1};
    // values begins as the stop pose, so the whole difference at t = 1 has to carry it to start: 4
    // + (1 - 4) = 1 for the float.
    ValueArrayCopy(*stop, *values);
    ValueArrayLoop(*start, *stop, *values, 1.0f, *all);
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 1.0f);
    EXPECT_EQ(values->m_PositionValues[0], start->m_PositionValues[0]);
    // start's scale was never written, so stop's 2 has to come back to whatever a new array holds.
    EXPECT_EQ(values->m_ScaleValues[0], start->m_ScaleValues[0]);
    // The small whole numbers above come out exact, while products of normalized quaternions round
    // and need a tolerance.
    EXPECT_TRUE(SameRotation(values->m_QuaternionValues[0], start->m_QuaternionValues[0], 1e-6f));

    // Differences from a reference, then the reference added back by a loop at 0.
    ValueArraySub(*start, *values, *all);
    // values matches start by now, so taking start off leaves zero, and conj(start) x start is the
    // identity.
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 0.0f);
    EXPECT_TRUE(SameRotation(values->m_QuaternionValues[0], math::quatIdentity(), 1e-6f));
}

TEST_F(ValueArrayTest, MaskOperationsCombineFlagByFlag)
{
    const ValueArrayConstant* layout = MakeLayout({kValueFloat, kValueFloat, kValueFloat, kValueFloat});
    ValueArrayMask* a = Mask(*layout, false);
    ValueArrayMask* b = Mask(*layout, false);
    // a is 1100 and b is 0110, so the four slots go through all four pairs of flags.
    a->m_FloatValues[0] = a->m_FloatValues[1] = 1;
    b->m_FloatValues[1] = b->m_FloatValues[2] = 1;
    ValueArrayMask* result = Mask(*layout, false);
    const auto flags = [&] {
        return std::vector<int>{result->m_FloatValues[0], result->m_FloatValues[1], result->m_FloatValues[2],
                                result->m_FloatValues[3]};
    };
    CopyValueMask(*result, *a);
    OrValueMask(*result, *b);
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 0}));
    // The Or wrote into result, so it is filled from a again before the And.
    CopyValueMask(*result, *a);
    AndValueMask(*result, *b);
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));
    InvertValueMask(*result);
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 1, 1}));
    InvertValueMask(*result);
    EXPECT_EQ(flags(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(ValueArrayTest, CopiesMapEntriesOfTheSameKind)
{
    const ValueArrayConstant* from = MakeLayout({kValueFloat, kValueInt, kValueTrigger});
    const ValueArrayConstant* to = MakeLayout({kValueTrigger, kValueFloat, kValueFloat});
    ValueArray* source = Values(*from);
    ValueArray* destination = Values(*to);
    source->m_FloatValues[0] = 1.5f;
    source->m_BoolValues[0] = true;
    // Indexed by destination entry: the trigger takes source entry 2 and the first float source
    // entry 0.
    const int32_t map[] = {2, 0, 1};  // the last pairs a float with an int: skipped
    ValueArrayCopy(*from, *source, *to, *destination, map);
    EXPECT_TRUE(destination->m_BoolValues[0]);
    EXPECT_EQ(destination->m_FloatValues[0], 1.5f);
    // The skipped entry keeps the zero it was made with.
    EXPECT_EQ(destination->m_FloatValues[1], 0.0f);

    ValueArray* back = Values(*from);
    // Indexed by source entry this time: the trigger goes to entry 2, the first float to entry 0,
    // and -1 sends the last float nowhere.
    const int32_t reverse[] = {2, 0, -1};
    ValueArrayReverseCopy(*to, *destination, *from, *back, reverse);
    EXPECT_EQ(back->m_FloatValues[0], 1.5f);
    EXPECT_TRUE(back->m_BoolValues[0]);

    // A mask without bool flags selects no bools; its inverse copies them.
    ValueArrayMask* mask = Mask(*from, true);
    ValueArray* masked = Values(*from);
    ValueArrayCopy(*source, *masked, *mask);
    EXPECT_EQ(masked->m_FloatValues[0], 1.5f);
    EXPECT_FALSE(masked->m_BoolValues[0]);
    // Has to come after the plain masked copy: run first, it would already set the bool which that
    // copy must leave alone.
    ValueArrayCopyInverseMask(*source, *masked, *mask);
    EXPECT_TRUE(masked->m_BoolValues[0]);
}

// Each slot is taken by its own flag whatever the runs around it: runs longer
// than a word, a run ending inside one, a set flag other than 1, and a mask
// with fewer flags than the arrays have slots (the rest read as clear).
TEST_F(ValueArrayTest, MaskedCopiesAndSelectsTakeEachSlotByItsOwnFlag)
{
    constexpr uint32_t kFloats = 21;
    constexpr uint32_t kPositions = 10;
    std::vector<uint32_t> kinds(kFloats, kValueFloat);
    kinds.insert(kinds.end(), kPositions, kValuePosition);
    const ValueArrayConstant* layout = MakeLayout(kinds);
    // Two flags short for the floats and three for the positions, so float slots 19 and 20 and
    // position slots 7 to 9 lie past the mask.
    std::vector<uint32_t> shortKinds(kFloats - 2, kValueFloat);
    shortKinds.insert(shortKinds.end(), kPositions - 3, kValuePosition);
    const ValueArrayConstant* shortLayout = MakeLayout(shortKinds);

    ValueArray* a = Values(*layout);
    ValueArray* b = Values(*layout);
    for (uint32_t i = 0; i < kFloats; ++i)
    {
        // Each float tells its array and slot: 107 can only be slot 7 of a. A wrong side and a
        // shifted run both show up.
        a->m_FloatValues[i] = 100.0f + float(i);
        b->m_FloatValues[i] = 200.0f + float(i);
    }
    for (uint32_t i = 0; i < kPositions; ++i)
    {
        a->m_PositionValues[i] = float4(float(i), 1.0f, 0.0f, 0.0f);
        b->m_PositionValues[i] = float4(float(i), 2.0f, 0.0f, 0.0f);
    }
    // One digit per slot, 21 for the floats and then 10 for the positions. The digit becomes the
    // flag byte, so a 2 is set without being 1.
    const char* patterns[] = {"1111111111111111111111111111111", "0000000000000000000000000000000",
                              "1111111111000000000111110011010", "0111111111111111111100000000011",
                              "2101111111112111111110200000001"};
    for (const bool full : {true, false})
        for (const char* pattern : patterns)
        {
            ValueArrayMask* mask = Mask(full ? *layout : *shortLayout, false);
            for (uint32_t i = 0; i < mask->m_FloatCount; ++i)
                mask->m_FloatValues[i] = uint8_t(pattern[i] - '0');
            // Position digits start at kFloats for the short mask too; the digits of its two
            // missing floats are passed over.
            for (uint32_t i = 0; i < mask->m_PositionCount; ++i)
                mask->m_PositionValues[i] = uint8_t(pattern[kFloats + i] - '0');
            const auto flag = [&](uint32_t i, bool position) {
                return position ? i < mask->m_PositionCount && mask->m_PositionValues[i] != 0
                                : i < mask->m_FloatCount && mask->m_FloatValues[i] != 0;
            };

            ValueArray* selected = Values(*layout);
            ValueArraySelect(*a, *b, *selected, *mask);
            ValueArray* copied = Values(*layout);
            // The select has to match both two-step forms: b laid down and a copied over it where
            // flags are set, or a laid down and b copied over it where they are clear.
            ValueArrayCopy(*b, *copied);
            ValueArrayCopy(*a, *copied, *mask);
            ValueArray* inverse = Values(*layout);
            ValueArrayCopy(*a, *inverse);
            ValueArrayCopyInverseMask(*b, *inverse, *mask);
            for (uint32_t i = 0; i < kFloats; ++i)
            {
                const float want = flag(i, false) ? a->m_FloatValues[i] : b->m_FloatValues[i];
                EXPECT_EQ(selected->m_FloatValues[i], want) << pattern << " float " << i << " full " << full;
                EXPECT_EQ(copied->m_FloatValues[i], want) << pattern << " float " << i << " full " << full;
                EXPECT_EQ(inverse->m_FloatValues[i], want) << pattern << " float " << i << " full " << full;
            }
            for (uint32_t i = 0; i < kPositions; ++i)
            {
                // Only y tells the two sides apart: 1 comes from a, 2 from b.
                const float want = flag(i, true) ? 1.0f : 2.0f;
                EXPECT_EQ(selected->m_PositionValues[i].y, want) << pattern << " position " << i << " full " << full;
                EXPECT_EQ(copied->m_PositionValues[i].y, want) << pattern << " position " << i << " full " << full;
                EXPECT_EQ(inverse->m_PositionValues[i].y, want) << pattern << " position " << i << " full " << full;
            }
        }
}
