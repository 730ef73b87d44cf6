/*
 * Pins down what BetterList does at its edges: growth, stale slots, out-of-range indices, empty
 * lists, sort stability and changes during enumeration. The fixture sets up the runtime before
 * each test, builds small lists through Add and reads them back by iterating. Iteration ends at
 * the size while the indexer reaches as far as the capacity, so the tests use get_Item to see
 * slots the size no longer covers. Several tests compare buffer pointers as well, which makes the
 * reuse of storage part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Vector2.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/widgets/core/BetterList.h"

using Kelto::testing::RaisedClass;
using LudraEngine::Vector2;
using vask::widgets::BetterList;

namespace
{
class BetterListTest : public ::testing::Test
{
protected:
    // Runs before every test body, so Initialize has to bear repeated calls within one process.
    void SetUp() override { Kelto::Initialize(); }

    // An empty argument list means no Add at all, so the result has no storage yet, unlike a list
    // that was filled and cleared.
    static BetterList<int32_t>* Ints(std::initializer_list<int32_t> values)
    {
        auto* list = Kelto::New<BetterList<int32_t>>();
        for (int32_t v : values)
            list->Add(v);
        return list;
    }
    static std::vector<int32_t> Contents(BetterList<int32_t>* list)
    {
        std::vector<int32_t> out;
        for (int32_t v : *list)
            out.push_back(v);
        return out;
    }
};
}  // namespace

TEST_F(BetterListTest, GrowsTo32AtTheFirstAddAndDoublesKeepingTheElements)
{
    auto* list = Kelto::New<BetterList<int32_t>>();
    EXPECT_EQ(list->buffer.Get(), nullptr);
    list->Add(0);
    EXPECT_EQ(list->Capacity(), 32);
    // Values 0 to 31 fill the 32 slots exactly; the 33rd element, added after the loop, is the one
    // that forces the doubling.
    for (int32_t i = 1; i < 32; ++i)
        list->Add(i);
    EXPECT_EQ(list->Capacity(), 32);
    list->Add(32);
    EXPECT_EQ(list->Capacity(), 64);
    ASSERT_EQ(list->size, 33);
    for (int32_t i = 0; i <= 32; ++i)
        EXPECT_EQ(list->get_Item(i), i);
}

TEST_F(BetterListTest, ClearKeepsTheStorageAndItsStaleSlots)
{
    auto* list = Ints({7, 8, 9});
    Kelto::Array<int32_t>* storage = list->buffer;
    list->Clear();
    // Overwrites slot 0 only; slot 1 lies past the new size of 1 and keeps the 8 from before
    // Clear.
    list->Add(1);
    EXPECT_EQ(list->buffer.Get(), storage);
    EXPECT_EQ(list->get_Item(1), 8) << "the slot past the size still shows its old value";
}

TEST_F(BetterListTest, InsertOutsideTheRangeAppends)
{
    struct Case
    {
        std::initializer_list<int32_t> start;
        int32_t index;
        std::vector<int32_t> expected;
    };
    // Only an index from 0 to size - 1 shifts elements up. Index 2 moves the 3 to slot 3, while
    // -1, 3 and 40 all put the 9 at the end.
    const Case cases[] = {
        {{1, 2, 3}, 3, {1, 2, 3, 9}},  // at size
        {{1, 2, 3}, -1, {1, 2, 3, 9}},
        {{1, 2, 3}, 40, {1, 2, 3, 9}},
        {{}, 0, {9}},
        {{1, 2, 3}, 0, {9, 1, 2, 3}},
        {{1, 2, 3}, 2, {1, 2, 9, 3}},
    };
    for (const Case& c : cases)
    {
        auto* list = Ints(c.start);
        list->Insert(c.index, 9);
        EXPECT_EQ(Contents(list), c.expected) << c.index;
    }
}

TEST_F(BetterListTest, RemovalsOutsideTheRangeChangeNothingAndFreedSlotsHoldTheDefault)
{
    // The nearest indices on either side of the valid 0 to 2.
    for (int32_t index : {-1, 3})
    {
        auto* list = Ints({1, 2, 3});
        list->RemoveAt(index);
        EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 2, 3})) << index;
    }
    auto* list = Ints({1, 2, 3});
    list->RemoveAt(0);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{2, 3}));
    // Slot 2 held the 3 before the removal; had it only been shifted down and not reset, this
    // would read 3.
    EXPECT_EQ(list->get_Item(2), 0);

    auto* twice = Ints({4, 5, 4});
    EXPECT_TRUE(twice->Remove(4));
    EXPECT_EQ(Contents(twice), (std::vector<int32_t>{5, 4})) << "only the first occurrence goes";
    EXPECT_FALSE(Kelto::New<BetterList<int32_t>>()->Remove(4));
    // Has no expectation of its own: the call must simply return on a list without storage.
    Kelto::New<BetterList<int32_t>>()->RemoveAt(0);
}

TEST_F(BetterListTest, PopTakesTheLastOrGivesTheDefault)
{
    auto* list = Ints({1, 2});
    EXPECT_EQ(list->Pop(), 2);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1}));
    auto* names = Kelto::New<BetterList<System::String*>>();
    EXPECT_EQ(names->Pop(), nullptr);
    names->Add(Kelto::testing::S("a"));
    EXPECT_TRUE(names->Contains(Kelto::testing::S("a"))) << "strings compare by text";
    EXPECT_EQ(names->IndexOf(Kelto::testing::S("b")), -1);
}

TEST_F(BetterListTest, ToArrayHandsOutTheListsOwnTrimmedStorage)
{
    // Three elements sit in a 32-slot array, so ToArray has to trim first. The result is the
    // list's own buffer, so a write to the array is a write to the list.
    auto* list = Ints({1, 2, 3});
    Kelto::Array<int32_t>* array = list->ToArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_Length, 3);
    EXPECT_EQ(array, list->buffer.Get());

    auto* empty = Kelto::New<BetterList<int32_t>>();
    EXPECT_EQ(empty->ToArray(), nullptr);
    EXPECT_EQ(empty->buffer.Get(), nullptr);

    auto* full = Kelto::New<BetterList<int32_t>>();
    for (int32_t i = 0; i < 32; ++i)
        full->Add(i);
    Kelto::Array<int32_t>* before = full->buffer;
    full->Trim();
    EXPECT_EQ(full->buffer.Get(), before) << "a full list keeps its array";
}

TEST_F(BetterListTest, SortIsStable)
{
    auto* numbers = Ints({3, 1, 2});
    numbers->Sort(BetterList<int32_t>::CompareFunc::FromLambda([](int32_t l, int32_t r) { return l - r; }));
    EXPECT_EQ(Contents(numbers), (std::vector<int32_t>{1, 2, 3}));

    // Records with equal keys (x) keep their order of insertion (y).
    auto* records = Kelto::New<BetterList<Vector2>>();
    const float keys[] = {2, 1, 2, 0, 1, 2, 0};
    for (int i = 0; i < 7; ++i)
        records->Add(Vector2(keys[i], static_cast<float>(i)));
    records->Sort(BetterList<Vector2>::CompareFunc::FromLambda(
        [](Vector2 l, Vector2 r) { return l.x < r.x ? -1 : (l.x > r.x ? 1 : 0); }));
    // Key 0 was inserted at positions 3 and 6, key 1 at 1 and 4, key 2 at 0, 2 and 5.
    const float order[] = {3, 6, 1, 4, 0, 2, 5};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(records->get_Item(i).y, order[i]) << i;
}

TEST_F(BetterListTest, TheIndexerIsCheckedAgainstTheCapacity)
{
    auto* list = Ints({1, 2, 3});
    EXPECT_EQ(RaisedClass([&] { list->get_Item(3); }), "") << "past the size, within the capacity";
    EXPECT_EQ(RaisedClass([&] { list->get_Item(32); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { list->set_Item(-1, 0); }), "IndexOutOfRangeException");
    // Without a first Add there is no array to check an index against, so the error is the null
    // one rather than the range one.
    EXPECT_EQ(RaisedClass([&] { Kelto::New<BetterList<int32_t>>()->get_Item(0); }), "NullReferenceException");
}

TEST_F(BetterListTest, TheEnumeratorSeesChangesAndCannotBeReset)
{
    auto* list = Ints({1, 2});
    std::vector<int32_t> seen;
    for (int32_t v : *list)
    {
        seen.push_back(v);
        // The 5 is appended while the loop stands on the first element and is still visited, so
        // the end is not fixed when the loop starts.
        if (v == 1)
            list->Add(5);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 5}));
    auto e = list->GetEnumerator();
    EXPECT_EQ(RaisedClass([&] { e.Reset(); }), "NotSupportedException");
    e.Dispose();
    EXPECT_FALSE(e.MoveNext());
    auto none = Kelto::New<BetterList<int32_t>>()->GetEnumerator();
    EXPECT_FALSE(none.MoveNext());
}
