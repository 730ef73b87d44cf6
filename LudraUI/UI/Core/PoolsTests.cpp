// The pools and the indexed set: the set's order after each change, with its
// index map checked against the list every time, and the pools' counts,
// actions and refused repeated release, and the list pools' empty lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LudraUI/UI/Core/CanvasListPool.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/IndexedSet.h"
#include "LudraUI/UI/Core/ObjectPool.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace PoolsTests
{
using LudraEngine::UI::kKeltoAssembly;

// A script object whose key is its letter's character code, so a failing case can print letters;
// the two counters record how often the pool's actions ran on it.
class Item : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, key);
    KELTO_MEMBER(int32_t, released);
    KELTO_MEMBER(int32_t, handedOut);
};

using Set = LudraEngine::UI::IndexedSet<Item*>;
using Pool = LudraEngine::UI::ObjectPool<Item*>;

// At namespace scope because RecordLog is a plain function with no fixture to reach; SetUp empties
// it, so a test sees only its own messages.
std::vector<std::string> g_Log;
void RecordLog(const std::string& condition, std::string&, std::string&, int, std::string&, int*, int32_t, int32_t)
{
    g_Log.push_back(condition);
}

class PoolsTest : public ::testing::Test
{
public:
    // The runtime comes up before the first Kelto::New, and the log is emptied before the recorder
    // is registered.
    void SetUp() override
    {
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        g_Log.clear();
        RegisterLogPreprocessor(&RecordLog);
        // Five items, 'a' to 'e', in slots 0 to 4: 'd' - 'a' is 3, so 'd' sits in items[3].
        for (char name = 'a'; name <= 'e'; ++name)
        {
            Item* item = Kelto::New<Item>();
            item->key = name;
            items[name - 'a'] = item;
        }
    }
    // Without this the recorder would stay registered after the test and go on collecting
    // messages.
    void TearDown() override { RegisterLogPreprocessor(nullptr); }

    // Takes only 'a' to 'e'; the index is not checked, so another letter would read outside the
    // array.
    Item* Named(char name) { return items[name - 'a']; }
    // Adds the letters from left to right, so "abcd" starts with a at index 0 and d at index 3.
    Set* Make(const std::string& names)
    {
        Set* set = Kelto::New<Set>();
        for (char name : names)
            set->Add(Named(name));
        return set;
    }
    // The set's elements by name, after checking every element maps to its place.
    std::string Names(Set* set)
    {
        std::string names;
        for (int32_t i = 0; i < set->get_Count(); ++i)
        {
            Item* item = set->get_Item(i);
            // EXPECT rather than ASSERT, so the loop goes on and the returned string still shows
            // the whole order beside each index that is out of step.
            EXPECT_EQ(set->IndexOf(item), i) << "index map out of step at " << i;
            names += static_cast<char>(item->key);
        }
        return names;
    }

    Kelto::Ref<Item> items[5];
};

KELTO_DEFINE(PoolsTests::Item)

TEST_F(PoolsTest, IndexedSetKeepsItsIndexMapThroughEveryChange)
{
    Set::Predicate* aOrD = Set::Predicate::FromLambda([](Item* i) { return i->key == 'a' || i->key == 'd'; });
    // By key, with two equal keys that must keep their order.
    Set::Comparison* byKeyFolded = Set::Comparison::FromLambda([](Item* l, Item* r) {
        // 'e' counts as 'b', which makes e and b equal: "ecbda" sorts to "aebcd", with e still
        // before b as it was at the start. An unstable sort could swap the two.
        auto fold = [](int32_t k) { return k == 'e' ? 'b' : k; };
        return fold(l->key) - fold(r->key);
    });
    struct Case
    {
        const char* what;
        std::string start;
        // The fixture is passed in so that a case can name items without capturing it.
        std::function<void(PoolsTest&, Set*)> change;
        std::string expected;
    };
    // Removal fills the gap with the last element, so order is not kept. RemoveAll of a and d on
    // "abcd" goes: a is replaced by d, giving "dbc"; the same place is tested again and d is
    // replaced by c, giving "cb". Stepping on after the first swap would leave d in the set.
    const Case cases[] = {
        {"remove b moves the last into its place", "abcd", [](PoolsTest& t, Set* s) { EXPECT_TRUE(s->Remove(t.Named('b'))); }, "adc"},
        {"remove the last", "abcd", [](PoolsTest& t, Set* s) { EXPECT_TRUE(s->Remove(t.Named('d'))); }, "abc"},
        {"remove an absent one", "abc", [](PoolsTest& t, Set* s) { EXPECT_FALSE(s->Remove(t.Named('d'))); }, "abc"},
        {"add twice keeps one", "ab", [](PoolsTest& t, Set* s) { s->Add(t.Named('a')); }, "ab"},
        {"remove all tests the swapped-in element", "abcd", [aOrD](PoolsTest&, Set* s) { s->RemoveAll(aOrD); }, "cb"},
        {"indexer replaces", "abc", [](PoolsTest& t, Set* s) {
             // Replacing must take b out of the index map as well as the list; otherwise b would
             // still be found at index 1.
             s->set_Item(1, t.Named('e'));
             EXPECT_FALSE(s->Contains(t.Named('b')));
             EXPECT_EQ(s->IndexOf(t.Named('b')), -1);
         }, "aec"},
        {"stable sort", "ecbda", [byKeyFolded](PoolsTest&, Set* s) { s->Sort(byKeyFolded); }, "aebcd"},
        {"stable sort by keys, a and b first", "ecbda", [](PoolsTest& t, Set* s) {
             auto* keys = Kelto::New<System::Collections::Generic::List<int32_t>>();
             // The keys pair with the elements by position: e 2, c 1, b 0, d 1, a 0. Sorted, b and
             // a come first, then c and d, then e; each equal pair keeps its starting order, hence
             // "bacde".
             for (int32_t key : {2, 1, 0, 1, 0})
                 keys->Add(key);
             s->SortByKeys(keys);
             EXPECT_EQ(s->IndexOf(t.Named('e')), 4);
             EXPECT_EQ(keys->get_Item(4), 2) << "the keys move with their elements";
         }, "bacde"},
        {"clear", "abc", [](PoolsTest& t, Set* s) {
             s->Clear();
             EXPECT_FALSE(s->Contains(t.Named('a')));
         }, ""},
        {"refill after clear", "abc", [](PoolsTest& t, Set* s) {
             // Clear must empty the map too: an entry left for c or a would make the later Add
             // look like a duplicate, and one left for b would fail the Contains check.
             s->Clear();
             s->Add(t.Named('c'));
             s->Add(t.Named('a'));
             // The second c is dropped, so the set ends as "ca".
             s->Add(t.Named('c'));
             EXPECT_FALSE(s->Contains(t.Named('b')));
         }, "ca"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new set for each case, so no case depends on what an earlier one left behind.
        Set* set = Make(c.start);
        c.change(*this, set);
        EXPECT_EQ(Names(set), c.expected);
    }

    Set* set = Make("abc");
    EXPECT_EQ(set->IndexOf(Named('d')), -1);
    Kelto::Array<Item*>* array = Kelto::Array<Item*>::New(4);
    // Three elements from offset 1 fill slots 1 to 3 of the four; slot 0 stays null. From offset 2
    // they would need a fifth slot, which is why the later call raises.
    set->CopyTo(array, 1);
    EXPECT_EQ(array->Elements()[0].Get(), nullptr);
    EXPECT_EQ(array->Elements()[3].Get(), Named('c'));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { set->CopyTo(array, 2); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { set->Insert(0, Named('d')); }), "NotSupportedException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { set->GetEnumerator(); }), "NotImplementedException");
    // The refused calls must leave both the list and its map as they were.
    EXPECT_EQ(Names(set), "abc");
}

TEST_F(PoolsTest, PoolCountsRunsItsActionsAndRefusesARepeatedRelease)
{
    // The first action runs when an item is handed out, the second when it is taken back; the
    // counters on the item show how often each ran.
    Pool* pool = Kelto::New<Pool>(Pool::Action::FromLambda([](Item* i) { ++i->handedOut; }),
                                  Pool::Action::FromLambda([](Item* i) { ++i->released; }));
    Item* first = pool->Get();
    EXPECT_EQ(pool->get_countAll(), 1);
    EXPECT_EQ(pool->get_countActive(), 1);
    EXPECT_EQ(pool->get_countInactive(), 0);
    EXPECT_EQ(first->handedOut, 1);

    pool->Release(first);
    EXPECT_EQ(pool->get_countInactive(), 1);
    EXPECT_EQ(pool->get_countActive(), 0);
    EXPECT_TRUE(g_Log.empty());

    // Refused: logged once, no release action, no second push.
    pool->Release(first);
    // ASSERT, because the next line reads g_Log[0] and must not run on an empty log.
    ASSERT_EQ(g_Log.size(), 1u);
    EXPECT_NE(g_Log[0].find("already"), std::string::npos) << g_Log[0];
    EXPECT_EQ(first->released, 1);
    EXPECT_EQ(pool->get_countInactive(), 1);

    Item* again = pool->Get();
    // The pool is empty again after the Get before this one, so this call has to make a second
    // item and countAll goes from 1 to 2.
    Item* other = pool->Get();
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_EQ(pool->get_countAll(), 2);
    EXPECT_EQ(first->handedOut, 2);

    // Without actions, the most recently released comes out first.
    Pool* plain = Kelto::New<Pool>(nullptr, nullptr);
    Item* x = plain->Get();
    Item* y = plain->Get();
    plain->Release(x);
    plain->Release(y);
    // y was released last and comes back first, then x; countAll stays 2 because both calls reuse
    // items.
    EXPECT_EQ(plain->Get(), y);
    EXPECT_EQ(plain->Get(), x);
    EXPECT_EQ(plain->get_countAll(), 2);
}

// Both list pools: a list filled by one borrower comes back empty to the next.
template <class ListPool>
void ExpectListsComeBackEmpty()
{
    auto* list = ListPool::Get();
    EXPECT_EQ(list->get_Count(), 0);
    // A null entry is enough to make the list non-empty, which is all the check needs.
    list->Add(nullptr);
    ListPool::Release(list);
    auto* again = ListPool::Get();
    // Getting the same list back shows that the pool emptied it; a newly made list would have been
    // empty anyway.
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->get_Count(), 0);
    ListPool::Release(again);
}

TEST_F(PoolsTest, CanvasListsComeBackEmpty)
{
    {
        // The helper's lines are the same for both pools, so the trace is what tells a failure in
        // one from the other.
        SCOPED_TRACE("canvas lists");
        ExpectListsComeBackEmpty<LudraEngine::UI::CanvasListPool>();
    }
    {
        SCOPED_TRACE("component lists");
        ExpectListsComeBackEmpty<LudraEngine::UI::ComponentListPool>();
    }
}
}  // namespace PoolsTests
