/*
 * Exercises the core library from C++: strings, collections, text, numbers, streams, files,
 * delegates, locks, threads and sockets. Most tests use a fixture that initialises the runtime,
 * and build their inputs with Str and Box, so that equal values meet as separate objects and
 * equality by content is really tested. Expected failures go through RaisedClass, whose result is
 * compared with the name of an exception class. Where many inputs share one check, they stand in a
 * table of cases walked by a single loop. A few small script types defined here play the part of
 * user code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/ArrayList.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/LinkedList.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/Collections/Hashtable.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Diagnostics/Stopwatch.h"
#include "Runtime/Kelto/System/IO/File.h"
#include "Runtime/Kelto/System/IO/Stream.h"
#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Security/Cryptography/MD5.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

using namespace System;
using namespace System::Collections::Generic;
using Kelto::Str;

namespace
{
class CorlibTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so Initialize is called many times in one process and
    // has to tolerate that.
    void SetUp() override { Kelto::Initialize(); }
};

using Kelto::testing::RaisedClass;

class Counter : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    KELTO_MEMBER(int32_t, total);
    // A plain read, add and write with no lock of its own, so callers on several threads must hold
    // one around it.
    void Add(int32_t n) { total += n; }
};
}  // namespace

// The assembly, namespace and name given here are what metadata lookups see, hence the spelling
// Tests.Counter in signatures and printed text below.
KELTO_DEFINE_IN(Counter, "CorlibTests.dll", "Tests", "Counter")

namespace
{
TEST_F(CorlibTest, StringsCompareByTheirText)
{
    // Two strings built apart, as script code holds them.
    EXPECT_TRUE(Str("knight") == Str("knight"));
    EXPECT_FALSE(Str("knight") != Str("knight"));
    EXPECT_TRUE(Str("knight") != Str("archer"));
    // Built apart from the other "knight" strings, so that equal text and identity can be told
    // apart.
    String* raw = String::FromUTF8("knight");
    Kelto::Ref<String> none;
    struct Case
    {
        String* a;
        String* b;
        bool equal;
    };
    // Covers a shorter text, a difference in case alone, null on one side, null on both, and an
    // empty string against String::Empty().
    const Case cases[] = {{raw, Str("knight"), true}, {raw, Str("knigh"), false}, {raw, Str("knighT"), false},
                          {raw, nullptr, false},      {nullptr, nullptr, true},   {Str(""), String::Empty(), true}};
    Kelto::ScriptClass* stringClass = Kelto::ClassOf<String>();
    // Script code reaches the operators through their method records, so both must be registered
    // under exactly these signatures.
    Kelto::ScriptMethod* equality = Kelto::FindOwnMethodBySignature(stringClass, "op_Equality(System.String,System.String)");
    Kelto::ScriptMethod* inequality = Kelto::FindOwnMethodBySignature(stringClass, "op_Inequality(System.String,System.String)");
    ASSERT_NE(equality, nullptr);
    ASSERT_NE(inequality, nullptr);
    for (const Case& c : cases)
    {
        // Held in a Ref so that the comparison operators are tried between Ref and raw pointer,
        // both ways round, and between two Refs, beside the static functions.
        Kelto::Ref<String> a = c.a;
        EXPECT_EQ(a == c.b, c.equal) << (c.a ? c.a->ToUTF8() : "null");
        EXPECT_EQ(c.b == a, c.equal);
        EXPECT_EQ(a == Kelto::Ref<String>(c.b), c.equal);
        EXPECT_EQ(String::Equals(c.a, c.b), c.equal);
        EXPECT_EQ(String::op_Equality(c.a, c.b), c.equal);
        EXPECT_NE(String::op_Inequality(c.a, c.b), c.equal);
    }
    EXPECT_TRUE(none == nullptr);
    // A raw pointer comparison stays identity.
    EXPECT_FALSE(raw == static_cast<String*>(Str("knight")));
}

TEST_F(CorlibTest, ListsGrowKeepOrderAndCheckIndices)
{
    auto* list = Kelto::New<List<String*>>();
    for (int i = 0; i < 10; ++i)
        list->Add(Str(std::to_string(i)));
    // The list is now first, 0, 1 ... 9, so index 5 holds "4". Removing it leaves ten elements,
    // with "5" moved down to index 5 and "9" at index 9.
    list->Insert(0, Str("first"));
    list->RemoveAt(5);
    EXPECT_EQ(list->get_Count(), 10);
    EXPECT_EQ(list->get_Item(0)->ToUTF8(), "first");
    EXPECT_EQ(list->get_Item(5)->ToUTF8(), "5");
    EXPECT_EQ(list->IndexOf(Str("9")), 9);  // by value, not identity
    EXPECT_TRUE(list->Remove(Str("9")));
    EXPECT_FALSE(list->Contains(Str("9")));
    // Nine elements remain after the removal, so 9 is the first index past the end.
    EXPECT_EQ(RaisedClass([&] { list->get_Item(9); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { list->get_Item(-1); }), "ArgumentOutOfRangeException");
    // The constant declared in the class body comes first, then the element array.
    const Kelto::ScriptField* capacity = Kelto::ClassOf<List<String*>>()->fields[0];
    EXPECT_EQ(capacity->name, "DefaultCapacity");
    EXPECT_EQ(capacity->flags, Kelto::kFieldPrivate | Kelto::kFieldStatic | Kelto::kFieldLiteral);
    EXPECT_EQ(capacity->type->klass, Kelto::ClassOf<int32_t>());
    EXPECT_EQ(Kelto::ClassOf<List<String*>>()->fields[1]->name, "_items");
    EXPECT_EQ(Kelto::ClassOf<List<String*>>()->fields[1]->flags, Kelto::kFieldPrivate);
    // Instances over different arguments have records of their own, though both go by the name
    // List`1.
    EXPECT_NE(Kelto::ClassOf<List<String*>>(), Kelto::ClassOf<List<int32_t>>());
    EXPECT_EQ(Kelto::ClassOf<List<int32_t>>()->name, "List`1");
}

// The non-generic collections, through their interfaces as the engine's
// well-known classes name them.
TEST_F(CorlibTest, ArrayListsAndHashtablesHoldObjectsBehindTheirInterfaces)
{
    using System::Collections::ArrayList;
    using System::Collections::Hashtable;
    EXPECT_TRUE(Kelto::IsSubclassOf(Kelto::ClassOf<ArrayList>(), Kelto::ClassOf<System::Collections::IList>()));
    EXPECT_TRUE(Kelto::IsSubclassOf(Kelto::ClassOf<ArrayList>(), Kelto::ClassOf<System::Collections::IEnumerable>()));
    EXPECT_TRUE(Kelto::IsSubclassOf(Kelto::ClassOf<Hashtable>(), Kelto::ClassOf<System::Collections::IDictionary>()));

    System::Collections::IList* list = Kelto::New<ArrayList>();
    EXPECT_EQ(list->Add(Str("a")), 0);
    System::Object* two = Kelto::Box(int32_t(2));
    EXPECT_EQ(list->Add(two), 1);
    // Inserting null at the front gives null, "a", 2, so "a" has moved from index 0 to 1. Null is
    // an ordinary element here.
    list->Insert(0, nullptr);
    EXPECT_EQ(list->get_Count(), 3);
    EXPECT_EQ(list->IndexOf(Str("a")), 1);  // by Equals, not identity
    EXPECT_TRUE(list->Contains(two));
    // Removing something that is not there changes nothing and raises nothing. Removing null then
    // takes out the first element and leaves "a", 2.
    list->Remove(Str("missing"));
    list->Remove(nullptr);
    EXPECT_EQ(list->get_Count(), 2);
    list->set_Item(1, Str("b"));
    EXPECT_EQ(list->get_Item(1)->ToString()->ToUTF8(), "b");
    EXPECT_EQ(RaisedClass([&] { list->get_Item(2); }), "ArgumentOutOfRangeException");
    // With two elements, 3 lies beyond even the place after the last one, so it is refused for an
    // insert too.
    EXPECT_EQ(RaisedClass([&] { list->Insert(3, nullptr); }), "ArgumentOutOfRangeException");
    auto* all = static_cast<ArrayList*>(list);
    System::Collections::IEnumerator* steps = all->GetEnumerator();
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_EQ(steps->get_Current()->ToString()->ToUTF8(), "a");
    // The enumerator has already given one element. Changing the list under it must make the next
    // step raise, where carrying on could skip or repeat elements.
    list->RemoveAt(0);
    EXPECT_EQ(RaisedClass([&] { steps->MoveNext(); }), "InvalidOperationException");
    list->Clear();
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_FALSE(all->GetEnumerator()->MoveNext());

    System::Collections::IDictionary* table = Kelto::New<Hashtable>();
    table->Add(Str("k"), Kelto::Box(int32_t(1)));
    table->set_Item(two, Str("two"));
    // Storing under a key that exists replaces its value, so three stores leave two entries. Add
    // on an existing key raises instead, as checked below.
    table->set_Item(Str("k"), Str("one"));
    EXPECT_EQ(table->get_Count(), 2);
    EXPECT_EQ(table->get_Item(Str("k"))->ToString()->ToUTF8(), "one");
    EXPECT_EQ(table->get_Item(two)->ToString()->ToUTF8(), "two");
    // A missing key gives null here, where the generic dictionary raises KeyNotFoundException.
    EXPECT_EQ(table->get_Item(Str("none")), nullptr);
    EXPECT_TRUE(table->Contains(Str("k")));
    EXPECT_EQ(RaisedClass([&] { table->Add(Str("k"), nullptr); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { table->get_Item(nullptr); }), "ArgumentNullException");
    table->Remove(Str("k"));
    // The second removal finds no such key and must pass quietly.
    table->Remove(Str("k"));
    EXPECT_FALSE(table->Contains(Str("k")));
    table->Clear();
    EXPECT_EQ(table->get_Count(), 0);
}

TEST_F(CorlibTest, DictionariesAddReplaceRemoveAndReportMissingKeys)
{
    auto* d = Kelto::New<Dictionary<String*, int32_t>>();
    // A hundred entries make the dictionary grow on the way, so the lookups that follow also check
    // that growing kept the earlier entries.
    for (int i = 0; i < 100; ++i)
        d->Add(Str("k" + std::to_string(i)), i);
    EXPECT_EQ(d->get_Count(), 100);
    EXPECT_EQ(d->get_Item(Str("k42")), 42);
    d->set_Item(Str("k42"), -1);
    EXPECT_EQ(d->get_Item(Str("k42")), -1);
    EXPECT_EQ(RaisedClass([&] { d->Add(Str("k1"), 0); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { d->get_Item(Str("nope")); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([&] { d->get_Item(nullptr); }), "ArgumentNullException");
    // Removes k0, k2 ... k98, which is fifty entries. That leaves k3 to be found below and k0 to
    // be reported as missing.
    for (int i = 0; i < 100; i += 2)
        EXPECT_TRUE(d->Remove(Str("k" + std::to_string(i))));
    EXPECT_FALSE(d->Remove(Str("k0")));
    EXPECT_EQ(d->get_Count(), 50);
    int32_t value = 0;
    // Found without raising, and the value comes back through the reference.
    EXPECT_TRUE(d->TryGetValue(Str("k3"), value));
    EXPECT_EQ(value, 3);
    d->Add(Str("again"), 5);  // reuses a freed entry
    EXPECT_EQ(d->get_Count(), 51);
    int seen = 0;
    d->ForEach([&](String*, int32_t) { ++seen; });
    EXPECT_EQ(seen, 51);

    // Clearing forgets every entry and its key but keeps the grown arrays,
    // which a refill uses again.
    Kelto::Array<String*>* keys = d->_keys.Get();
    // Both array pointers are noted before Clear, to check after the refill that the very same
    // arrays are still in use.
    Kelto::Array<int32_t>* buckets = d->_buckets.Get();
    d->Clear();
    EXPECT_EQ(d->get_Count(), 0);
    for (int32_t i = 0; i < buckets->m_Length; ++i)
        EXPECT_EQ(buckets->Elements()[i], 0) << "bucket " << i;
    EXPECT_FALSE(d->ContainsKey(Str("k3")));
    EXPECT_FALSE(d->Remove(Str("k3")));
    // k3 was the fourth key added and so took entry 3. A null there shows that the array no longer
    // holds on to the key.
    EXPECT_EQ(keys->Elements()[3].Get(), nullptr);
    seen = 0;
    d->ForEach([&](String*, int32_t) { ++seen; });
    EXPECT_EQ(seen, 0);
    // The same number of entries as before, so the refill fits without growing again. Other key
    // names are used, so that an old entry left behind would show up.
    for (int i = 0; i < 100; ++i)
        d->Add(Str("n" + std::to_string(i)), i);
    EXPECT_EQ(d->get_Item(Str("n99")), 99);
    EXPECT_FALSE(d->ContainsKey(Str("k99")));
    EXPECT_EQ(d->get_Count(), 100);
    EXPECT_EQ(d->_keys.Get(), keys);
    EXPECT_EQ(d->_buckets.Get(), buckets);
    // Clear must also work on a dictionary that has not yet stored anything, and leave it ready
    // for use.
    auto* empty = Kelto::New<Dictionary<String*, int32_t>>();
    empty->Clear();
    empty->Add(Str("first"), 1);
    EXPECT_EQ(empty->get_Item(Str("first")), 1);
    Kelto::testing::ExpectDeclaredLayouts();
}

// A collection over a script class derives from the one over System::Object
// and shares its record's invokers, under a record of its own whose types name
// the class.
TEST_F(CorlibTest, CollectionsOfAScriptClassShareTheObjectInstanceUnderTheirOwnTypes)
{
    Kelto::ScriptClass* counter = Kelto::ClassOf<Counter>();
    Kelto::ScriptClass* counters = Kelto::GetArrayClass(counter);
    struct Case
    {
        const char* name;
        Kelto::ScriptClass* typed;
        Kelto::ScriptClass* shared;
        // Which generic argument is the script class: 0 for a list or queue, 1 where a key comes
        // first.
        size_t argument;
        const char* elements;  // the field of the argument's array
        const char* getter;    // a method whose result is the argument
    };
    const Case cases[] = {
        {"List", Kelto::ClassOf<List<Counter*>>(), Kelto::ClassOf<List<Object*>>(), 0, "_items", "get_Item(System.Int32)"},
        {"Queue", Kelto::ClassOf<Queue<Counter*>>(), Kelto::ClassOf<Queue<Object*>>(), 0, "_array", "Peek()"},
        {"Dictionary", Kelto::ClassOf<Dictionary<int32_t, Counter*>>(), Kelto::ClassOf<Dictionary<int32_t, Object*>>(), 1,
         "_values", "get_Item(System.Int32)"},
        {"SortedList", Kelto::ClassOf<SortedList<int32_t, Counter*>>(), Kelto::ClassOf<SortedList<int32_t, Object*>>(), 1,
         "values", "get_Item(System.Int32)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two distinct records that agree in name and parent, and differ in the argument they
        // name.
        ASSERT_NE(c.typed, c.shared);
        EXPECT_EQ(c.typed->name, c.shared->name);
        EXPECT_EQ(c.typed->parent, c.shared->parent);
        EXPECT_TRUE(c.typed->isGeneric);
        ASSERT_EQ(c.typed->genericArguments.size(), c.shared->genericArguments.size());
        EXPECT_EQ(c.typed->genericArguments[c.argument], counter);
        ASSERT_EQ(c.typed->fields.size(), c.shared->fields.size());
        for (size_t i = 0; i < c.typed->fields.size(); ++i)
        {
            EXPECT_EQ(c.typed->fields[i]->name, c.shared->fields[i]->name);
            // Equal offsets are what lets one invoker serve both records: code compiled for the
            // object instance finds the typed instance's fields in the same places.
            EXPECT_EQ(c.typed->fields[i]->offset, c.shared->fields[i]->offset);
            if (c.typed->fields[i]->name == c.elements)
            {
                // The field's declared type must still name the typed array, though the code
                // working on it is shared.
                EXPECT_EQ(c.typed->fields[i]->type->klass, counters);
            }
        }
        ASSERT_EQ(c.typed->methods.size(), c.shared->methods.size());
        // Methods are paired by position, so both records must list them in the same order.
        for (size_t i = 0; i < c.typed->methods.size(); ++i)
            EXPECT_EQ(c.typed->methods[i]->invoker, c.shared->methods[i]->invoker) << c.typed->methods[i]->name;
        const Kelto::ScriptMethod* getter = Kelto::FindOwnMethodBySignature(c.typed, c.getter);
        ASSERT_NE(getter, nullptr);
        EXPECT_EQ(getter->returnType->klass, counter);
    }

    // The shared invokers work on the typed objects, whose element arrays are
    // of the class's arrays, as C++ objects too.
    Counter* one = Kelto::New<Counter>();
    auto* list = Kelto::New<List<Counter*>>();
    // The signature names Tests.Counter, yet the invoker found this way is the one of the list of
    // objects. Calling it directly checks that it works on a typed list.
    const Kelto::ScriptMethod* add = Kelto::FindOwnMethodBySignature(Kelto::ClassOf<List<Counter*>>(), "Add(Tests.Counter)");
    ASSERT_NE(add, nullptr);
    void* args[] = {one};
    add->invoker(list, args);
    list->Add(nullptr);
    EXPECT_EQ(list->get_Item(0), one);
    EXPECT_EQ(list->ItemArray()->GetKeltoClass(), counters);
    // The cast goes by the C++ type of the array object, where the line above goes by its class
    // record. Both have to name the typed array.
    EXPECT_NE(dynamic_cast<Kelto::Array<Counter*>*>(static_cast<Object*>(list->ItemArray())), nullptr);
    int32_t seen = 0;
    // The first step must give the counter and the second the null; the count afterwards shows
    // that there was no third.
    for (Counter* each : *list)
        EXPECT_EQ(each, seen++ == 0 ? one : nullptr);
    EXPECT_EQ(seen, 2);

    auto* map = Kelto::New<Dictionary<int32_t, Counter*>>();
    map->Add(7, one);
    Counter* found = nullptr;
    EXPECT_TRUE(map->TryGetValue(7, found));
    EXPECT_EQ(found, one);
    // A failed lookup has to overwrite the result, so found goes from the counter back to null.
    EXPECT_FALSE(map->TryGetValue(8, found));
    EXPECT_EQ(found, nullptr);
    map->ForEach([&](int32_t key, Counter* value) { EXPECT_TRUE(key == 7 && value == one); });
    // There is one entry, so Add runs once and the total of 2 shows that the loop reached the real
    // object.
    for (auto entry : *map)
        entry.Value->Add(2);
    EXPECT_EQ(one->total, 2);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(CorlibTest, QueuesAndSortedLists)
{
    auto* q = Kelto::New<Queue<int32_t>>();
    for (int i = 0; i < 6; ++i)
        q->Enqueue(i);
    // Six go in and 0 comes out, then 6 and 7 go in, which leaves seven elements. They must come
    // out in the order they were added, although they no longer start at the front of the array.
    EXPECT_EQ(q->Dequeue(), 0);
    q->Enqueue(6);
    q->Enqueue(7);  // wraps around and grows
    std::vector<int> order;
    while (q->get_Count() > 0)
        order.push_back(q->Dequeue());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(RaisedClass([&] { q->Peek(); }), "InvalidOperationException");

    auto* s = Kelto::New<SortedList<String*, int32_t>>();
    // The keys arrive out of order, by Add and by set_Item alike, and are then read by position:
    // apple, fig, pear.
    s->Add(Str("pear"), 3);
    s->Add(Str("apple"), 1);
    s->set_Item(Str("fig"), 2);
    EXPECT_EQ(s->GetKey(0)->ToUTF8(), "apple");
    EXPECT_EQ(s->GetKey(1)->ToUTF8(), "fig");
    EXPECT_EQ(s->GetByIndex(2), 3);
    EXPECT_EQ(RaisedClass([&] { s->Add(Str("fig"), 0); }), "ArgumentException");
    EXPECT_TRUE(s->Remove(Str("apple")));
    // With apple gone, the keys behind it move up, so pear goes from index 2 to 1.
    EXPECT_EQ(s->IndexOfKey(Str("pear")), 1);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(CorlibTest, LinkedListsTakeAndGiveAtBothEnds)
{
    auto* numbers = Kelto::New<LinkedList<int32_t>>();
    for (int32_t i = 1; i <= 4; ++i)
        numbers->AddLast(i);
    numbers->AddFirst(0);
    numbers->AddFirst(-1);  // wraps round the front, then grows
    // Drops the 4 at the end, from -1, 0, 1, 2, 3, 4. The next line removes the value 1, not the
    // element at index 1, which leaves -1, 0, 2, 3.
    numbers->RemoveLast();
    EXPECT_TRUE(numbers->Remove(1));
    EXPECT_FALSE(numbers->Remove(9));
    std::vector<int32_t> walk;
    for (int32_t v : *numbers)
        walk.push_back(v);
    EXPECT_EQ(walk, (std::vector<int32_t>{-1, 0, 2, 3}));
    EXPECT_EQ(numbers->FirstValue(), -1);
    EXPECT_EQ(numbers->LastValue(), 3);
    numbers->Clear();
    // On an empty list both taking and looking raise, and no default value is returned.
    EXPECT_EQ(RaisedClass([&] { numbers->RemoveFirst(); }), "InvalidOperationException");
    EXPECT_EQ(RaisedClass([&] { numbers->LastValue(); }), "InvalidOperationException");

    // Of a script class: the shared list of objects, equality by the values' own.
    auto* words = Kelto::New<LinkedList<String*>>();
    words->AddLast(Str("b"));
    words->AddFirst(Str("a"));
    EXPECT_TRUE(words->Contains(Str("b")));
    EXPECT_EQ(words->FirstValue()->ToUTF8(), "a");
    words->RemoveFirst();
    EXPECT_EQ(words->get_Count(), 1);
    EXPECT_EQ(words->LastValue()->ToUTF8(), "b");
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(CorlibTest, StopwatchesCountOnlyWhileRunning)
{
    using System::Diagnostics::Stopwatch;
    Stopwatch* watch = Stopwatch::StartNew();
    EXPECT_TRUE(watch->get_IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    watch->Stop();
    const int64_t stopped = watch->get_ElapsedTicks();
    // A sleep may last longer than asked but not shorter, so just a lower bound can be checked.
    EXPECT_GE(watch->get_ElapsedMilliseconds(), 2);
    // Elapsed ticks are billionths of a second here, as the frequency below says, while a time
    // span's ticks are 100 of those, hence the division.
    EXPECT_EQ(watch->get_Elapsed().get_Ticks(), stopped / 100);
    EXPECT_EQ(watch->get_ElapsedTicks(), stopped);  // stopped: nothing more counts
    watch->Start();
    // Not strictly greater, because the clock may not have moved since the restart.
    EXPECT_GE(watch->get_ElapsedTicks(), stopped);  // the runs add up
    watch->Reset();
    EXPECT_FALSE(watch->get_IsRunning());
    EXPECT_EQ(watch->get_ElapsedTicks(), 0);
    EXPECT_EQ(Stopwatch::get_Frequency(), 1000000000);
}

TEST_F(CorlibTest, StringBuildersAndUTF8Encoding)
{
    auto* sb = Kelto::New<Text::StringBuilder>();
    // Append returns the builder, so the calls chain. The overloads differ by argument type: u':'
    // adds a character, true its word, and AppendLine ends the line with a single "\n".
    sb->Append("Level ")->Append(3)->Append(u':')->Append(true)->AppendLine()->Append(1.5f);
    EXPECT_EQ(sb->ToString()->ToUTF8(), "Level 3:True\n1.5");
    // The insert gives ">Level 3:True" and so on; cutting six characters from index 1 then takes
    // out "Level " with its space.
    sb->Insert(0, Str(">"))->Remove(1, 6);
    EXPECT_EQ(sb->ToString()->ToUTF8(), ">3:True\n1.5");
    sb->set_Length(2);
    EXPECT_EQ(sb->ToString()->ToUTF8(), ">3");
    // A span of a string: bounds checked, a null string only for nothing.
    sb->Append(Str("abcdef"), 2, 3)->Append(Str("xy"), 2, 0)->Append(Kelto::Ref<String>(), 0, 0);
    // Three characters from index 2 of "abcdef" are "cde". Starting at the very end of "xy" is
    // allowed when the count is zero, and adds nothing.
    EXPECT_EQ(sb->ToString()->ToUTF8(), ">3cde");
    // Index 2 plus two characters runs past the three in "abc".
    EXPECT_EQ(RaisedClass([&] { sb->Append(Str("abc"), 2, 2); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { sb->Append(Str("abc"), -1, 1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { sb->Append(Kelto::Ref<String>(), 0, 1); }), "ArgumentNullException");
    // Still the five characters of ">3cde": the refused calls left the text as it was.
    EXPECT_EQ(sb->get_Length(), 5);

    Text::Encoding* utf8 = Text::Encoding::get_UTF8();
    // One character of three UTF-8 bytes and a digit, so four bytes in all. The literal is split
    // in two because a hex escape takes as many digits as follow, and would swallow the 5.
    auto* bytes = utf8->GetBytes(Str("\xE2\x82\xAC" "5"));
    EXPECT_EQ(bytes->m_Length, 4);
    EXPECT_EQ(utf8->GetString(bytes)->ToUTF8(), "\xE2\x82\xAC" "5");
    // The start and count are in bytes, not characters: the digit is the second character but sits
    // at byte 3.
    EXPECT_EQ(utf8->GetString(bytes, 3, 1)->ToUTF8(), "5");
    EXPECT_EQ(RaisedClass([&] { utf8->GetString(bytes, 3, 2); }), "ArgumentOutOfRangeException");
}

// Has a negative member, so looking up a name by value has to keep the sign of the stored number.
enum class Rank : int32_t
{
    kPawn = 1,
    kKing = -2,
};
// Script code sees the members as Pawn and King, without the k of the C++ names, and those are the
// names that printing gives.
KELTO_ENUM(Rank)
KELTO_DEFINE_ENUM_MEMBERS(Rank, "CorlibTests.dll", "Tests", "Rank", Kelto::Member("Pawn", Rank::kPawn),
                          Kelto::Member("King", Rank::kKing))

// A boxed value prints as the value itself does, an enum by its member's
// name or, where no member has the value, its number.
TEST_F(CorlibTest, BoxedValuesPrintTheirValues)
{
    struct Case
    {
        Object* box;
        const char* text;
    };
    // Several values catch a wrong width or sign: -5000000000 needs more than 32 bits, and 200 in
    // a byte would print as -56 if read as signed. Rank(7) is a valid C++ value because the enum
    // has a fixed underlying type, but no member has it.
    const Case cases[] = {
        {Kelto::Box(int32_t(-42)), "-42"},
        {Kelto::Box(int32_t(0)), "0"},
        {Kelto::Box(int64_t(-5000000000)), "-5000000000"},
        {Kelto::Box(uint8_t(200)), "200"},
        {Kelto::Box(2.5f), "2.5"},
        {Kelto::Box(-0.1f), "-0.1"},
        {Kelto::Box(std::nanf("")), "NaN"},
        {Kelto::Box(0.0), "0"},
        {Kelto::Box(-1.25), "-1.25"},
        {Kelto::Box(std::nan("")), "NaN"},
        {Kelto::Box(true), "True"},
        {Kelto::Box(false), "False"},
        {Kelto::Box(u'Z'), "Z"},
        {Kelto::Box(Rank::kKing), "King"},
        {Kelto::Box(Rank(7)), "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.box->ToString()->ToUTF8(), c.text) << c.box->GetKeltoClass()->name.c_str() << " " << c.text;
}

// Value types for boxed equality: one compared field by field (a nested
// value, a float, a reference), one with an Equals of its own.
struct BoxedCell
{
    // With the usual alignment there are padding bytes between the 16-bit row and the float, and
    // they must not count in a comparison.
    KELTO_SCRIPT_VALUE()
    KELTO_MEMBER(int16_t, row);
    KELTO_MEMBER(float, weight);
};
struct BoxedTile
{
    // Nests a value type and holds a reference, so comparing two of these goes down into the inner
    // fields and compares the labels by their text.
    KELTO_SCRIPT_VALUE()
    KELTO_MEMBER(BoxedCell, cell);
    KELTO_MEMBER(String*, label);
};
// Equal when the ids are, whatever the note says.
struct BoxedTicket
{
    KELTO_SCRIPT_VALUE()
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, note);
    // Takes an Object*, which makes it the override that ValueType::Equals looks for. The class is
    // checked before unboxing, since any object can be passed in.
    KELTO_METHOD_DECL(bool, Equals, (Object* other)) const
    {
        return other != nullptr && other->GetKeltoClass() == Kelto::ClassOf<BoxedTicket>() &&
               Kelto::Unbox<BoxedTicket>(other)->id == id;
    }
    // Leaves out the note just as Equals does; tickets that are equal but differ in their notes
    // would otherwise hash apart.
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const { return id; }
};
}  // namespace

KELTO_DEFINE_IN(BoxedCell, "CorlibTests.dll", "Tests", "BoxedCell")
KELTO_DEFINE_IN(BoxedTile, "CorlibTests.dll", "Tests", "BoxedTile")
KELTO_DEFINE_IN(BoxedTicket, "CorlibTests.dll", "Tests", "BoxedTicket")

namespace
{
// Two boxes of one value are equal and hash alike, as the collections need
// of their keys and elements; boxes of other classes or values are not.
TEST_F(CorlibTest, BoxedValuesCompareByValue)
{
    // Makes a new box and a new label string on each call, so two equal tiles share no object and
    // cannot be equal by identity.
    const auto tile = [](int16_t row, float weight, const char* label) {
        BoxedTile t{};
        t.cell.row = row;
        t.cell.weight = weight;
        t.label = label ? String::FromUTF8(label) : nullptr;
        return Kelto::Box(t);
    };
    struct Case
    {
        Object* a;
        Object* b;
        bool equal;
    };
    // The pairs differ in one respect at a time: value, width, class, or one field of a tile. An
    // enum and a plain number are unequal even when both hold -2, because their classes differ.
    // The two zeros are equal, and so are two NaNs, also as fields inside a tile for the zeros.
    const Case cases[] = {
        {Kelto::Box(int32_t(7)), Kelto::Box(int32_t(7)), true},
        {Kelto::Box(int32_t(7)), Kelto::Box(int32_t(8)), false},
        {Kelto::Box(int32_t(7)), Kelto::Box(int64_t(7)), false},
        {Kelto::Box(int64_t(-5000000000)), Kelto::Box(int64_t(-5000000000)), true},
        {Kelto::Box(true), Kelto::Box(true), true},
        {Kelto::Box(u'x'), Kelto::Box(u'y'), false},
        {Kelto::Box(Rank::kKing), Kelto::Box(Rank::kKing), true},
        {Kelto::Box(Rank::kKing), Kelto::Box(int32_t(-2)), false},
        {Kelto::Box(0.0f), Kelto::Box(-0.0f), true},
        {Kelto::Box(std::nanf("")), Kelto::Box(std::nanf("")), true},
        {Kelto::Box(1.5), Kelto::Box(1.25), false},
        {tile(3, 0.5f, "moss"), tile(3, 0.5f, "moss"), true},  // the labels are two strings
        {tile(3, 0.0f, nullptr), tile(3, -0.0f, nullptr), true},
        {tile(3, 0.5f, "moss"), tile(3, 0.5f, "sand"), false},
        {tile(3, 0.5f, "moss"), tile(3, 0.5f, nullptr), false},
        {tile(3, 0.5f, nullptr), tile(4, 0.5f, nullptr), false},
        {tile(3, 0.5f, nullptr), tile(3, 0.75f, nullptr), false},
        {Kelto::Box(BoxedTicket{1, 10}), Kelto::Box(BoxedTicket{1, 20}), true},
        {Kelto::Box(BoxedTicket{1, 10}), Kelto::Box(BoxedTicket{2, 10}), false},
    };
    for (const Case& c : cases)
    {
        const std::string name = c.a->GetKeltoClass()->name.c_str() + (" " + c.a->ToString()->ToUTF8());
        // Asked both ways round, because the class of the left operand chooses the code that
        // compares.
        EXPECT_EQ(c.a->Equals(c.b), c.equal) << name;
        EXPECT_EQ(c.b->Equals(c.a), c.equal) << name;
        // Hashes are compared for equal pairs only: unequal values may collide, so nothing is
        // claimed about theirs.
        if (c.equal)
        {
            EXPECT_EQ(c.a->GetHashCode(), c.b->GetHashCode()) << name;
        }
    }
    EXPECT_FALSE(Kelto::Box(int32_t(7))->Equals(nullptr));
    // A box and a string are not equal, even though the box prints as "7".
    EXPECT_FALSE(Kelto::Box(int32_t(7))->Equals(Str("7")));

    // Another box of the same key finds the entry; another of an element finds it.
    auto* table = Kelto::New<System::Collections::Hashtable>();
    table->set_Item(Kelto::Box(int32_t(42)), Str("answer"));
    table->set_Item(tile(1, 2.0f, "key"), Str("tile"));
    // A new box with the same number replaces the first entry, so three stores leave two entries
    // and the later value.
    table->set_Item(Kelto::Box(int32_t(42)), Str("again"));
    EXPECT_EQ(table->get_Count(), 2);
    EXPECT_EQ(table->get_Item(Kelto::Box(int32_t(42)))->ToString()->ToUTF8(), "again");
    EXPECT_EQ(table->get_Item(tile(1, 2.0f, "key"))->ToString()->ToUTF8(), "tile");
    // The same number in a 64-bit box is another key, in line with the 7 and 7 of different widths
    // above.
    EXPECT_EQ(table->get_Item(Kelto::Box(int64_t(42))), nullptr);
    auto* list = Kelto::New<System::Collections::ArrayList>();
    list->Add(Kelto::Box(2.5f));
    list->Add(Kelto::Box(int32_t(3)));
    EXPECT_EQ(list->IndexOf(Kelto::Box(int32_t(3))), 1);
    // The new box is a different object from the stored one, so the removal works by value.
    list->Remove(Kelto::Box(2.5f));
    EXPECT_EQ(list->get_Count(), 1);
}

// Each kind of value appends its own text: a raw script string (what script
// code holds most) its characters rather than the bool overload's "True".
TEST_F(CorlibTest, StringBuilderAppendsEachKindOfValueAsItsText)
{
    String* raw = String::FromUTF8("knight");
    // Null pointers with a declared type, so that they choose the same overload as a real string
    // or object would.
    String* none = nullptr;
    Kelto::Ref<String> held = Str("archer");
    Object* rawObject = Str("mage");
    Object* noObject = nullptr;
    Counter* counter = Kelto::New<Counter>();
    struct Case
    {
        const char* what;
        // A case carries the call itself and not a value, because the overload is chosen at
        // compile time from the argument's declared type.
        std::function<void(Text::StringBuilder*)> append;
        const char* text;
    };
    // A null string or object adds nothing, not a word such as "null". Counter has no ToString of
    // its own, so the inherited one gives its full class name.
    const Case cases[] = {
        {"raw string", [&](auto* sb) { sb->Append(raw); }, "knight"},
        {"null raw string", [&](auto* sb) { sb->Append(none); }, ""},
        {"held string", [&](auto* sb) { sb->Append(held); }, "archer"},
        {"null held string", [&](auto* sb) { sb->Append(Kelto::Ref<String>()); }, ""},
        {"raw object", [&](auto* sb) { sb->Append(rawObject); }, "mage"},
        {"null raw object", [&](auto* sb) { sb->Append(noObject); }, ""},
        {"raw script object", [&](auto* sb) { sb->Append(counter); }, "Tests.Counter"},
        {"C string", [&](auto* sb) { sb->Append("bard"); }, "bard"},
        {"true", [&](auto* sb) { sb->Append(true); }, "True"},
        {"false", [&](auto* sb) { sb->Append(false); }, "False"},
        {"int", [&](auto* sb) { sb->Append(int32_t(-7)); }, "-7"},
        {"long", [&](auto* sb) { sb->Append(int64_t(1) << 40); }, "1099511627776"},
        {"float", [&](auto* sb) { sb->Append(0.25f); }, "0.25"},
        {"double", [&](auto* sb) { sb->Append(-1.5); }, "-1.5"},
        {"char", [&](auto* sb) { sb->Append(u'x'); }, "x"},
    };
    for (const Case& c : cases)
    {
        auto* sb = Kelto::New<Text::StringBuilder>();
        c.append(sb);
        EXPECT_EQ(sb->ToString()->ToUTF8(), c.text) << c.what;
    }
}

TEST_F(CorlibTest, EncodingsByNameConvertThroughTheCLibrary)
{
    // Asking by name gives the very object that get_UTF8() returns, so the two can be compared by
    // pointer.
    EXPECT_EQ(Text::Encoding::GetEncoding(Str("utf-8")), Text::Encoding::get_UTF8());
    Text::Encoding* gbk = Text::Encoding::GetEncoding(Str("gbk"));
    auto* bytes = Kelto::Array<uint8_t>::New(5);
    // An ASCII letter and two characters of two bytes each. In UTF-8 the same two characters take
    // three bytes each, so the expected text has seven bytes where this has five.
    const uint8_t text[] = {'h', 0xD6, 0xD0, 0xCE, 0xC4};
    std::memcpy(bytes->Elements(), text, sizeof text);
    EXPECT_EQ(gbk->GetString(bytes)->ToUTF8(), "h\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(gbk->GetBytes(Str("h\xE4\xB8\xAD\xE6\x96\x87"))->m_Length, 5);
    // A byte that begins no character decodes as U+FFFD.
    (*bytes)[4] = 0xFF;
    (*bytes)[3] = 0xFF;
    // Two bad bytes give two replacement characters: decoding goes on after the first and does not
    // stop or merge them.
    EXPECT_EQ(gbk->GetString(bytes, 3, 2)->ToUTF8(), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // An unknown name and an empty one are both refused as bad arguments, and no default encoding
    // is returned.
    EXPECT_EQ(RaisedClass([&] { Text::Encoding::GetEncoding(Str("no-such-charset")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Text::Encoding::GetEncoding(Str("")); }), "ArgumentException");
}

TEST_F(CorlibTest, MD5MatchesKnownDigests)
{
    // Writes two digits for a byte even when one would do, since a digest with dropped zeros would
    // not match in length.
    auto hex = [](Kelto::Array<uint8_t>* digest) {
        std::string s;
        for (uint8_t b : *digest)
            s += Kelto::FormatUnsigned(b, "x2");
        return s;
    };
    auto* md5 = Security::Cryptography::MD5::Create();
    // Hashing no bytes at all is valid and has a digest of its own.
    EXPECT_EQ(hex(md5->ComputeHash(Kelto::Array<uint8_t>::New(0))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(md5->ComputeHash(Text::Encoding::get_UTF8()->GetBytes(Str("abc")))), "900150983cd24fb0d6963f7d28e17f72");
}

// Uses no fixture, because formatting returns plain C++ strings and is called here without
// initialising the runtime.
TEST(InvariantNumbers, FormatAsTheInvariantCulture)
{
    struct Case
    {
        double value;
        const char* format;
        bool single;
        const char* expected;
    };
    // An empty format gives the shortest usual text, and the single flag limits the digits. P
    // multiplies by 100, N groups by thousands, and a value that rounds to zero loses its minus
    // sign. The exponent has at least two digits by default and three with E.
    const Case cases[] = {
        {0.1, "", true, "0.1"},
        {1.0 / 3, "", true, "0.3333333"},
        {1.0 / 3, "", false, "0.333333333333333"},
        {1e10, "", true, "1E+10"},
        {1.5e-5, "", false, "1.5E-05"},
        {-2.5, "F2", false, "-2.50"},
        {1234567.891, "N2", false, "1,234,567.89"},
        {0.256, "P1", false, "25.6 %"},
        {3.14159, "0.00", false, "3.14"},
        {1234.5, "#,##0", false, "1,235"},
        {-0.001, "0.0", false, "0.0"},
        {12345.678, "E3", false, "1.235E+004"},
        {std::nan(""), "", false, "NaN"},
        {-INFINITY, "", true, "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kelto::FormatFloat(c.value, c.format, c.single), c.expected) << c.value << " " << c.format;
    EXPECT_EQ(Kelto::FormatInteger(-42, ""), "-42");
    EXPECT_EQ(Kelto::FormatInteger(7, "D3"), "007");
    // The width of 32 cuts -1 to eight hex digits; as a 64-bit number it would have sixteen.
    EXPECT_EQ(Kelto::FormatInteger(-1, "X", 32), "FFFFFFFF");
    // The case of the format letter sets the case of the digits, and the number after it pads with
    // zeros.
    EXPECT_EQ(Kelto::FormatInteger(255, "x4"), "00ff");
    EXPECT_EQ(Kelto::FormatInteger(1234567, "N0"), "1,234,567");
    // The lowest value has no positive counterpart in 64 bits, so a formatter that just negates it
    // would overflow.
    EXPECT_EQ(Kelto::FormatInteger(INT64_MIN, ""), "-9223372036854775808");
}

TEST_F(CorlibTest, ParsingAcceptsInvariantTextAndRejectsTheRest)
{
    // Spaces on both sides and a leading sign are accepted. The next two lines are the limits of
    // the type, and one step past the upper one raises.
    EXPECT_EQ(Int32::Parse(Str("  -123 ")), -123);
    EXPECT_EQ(Int32::Parse(Str("+2147483647")), 2147483647);
    EXPECT_EQ(Int32::Parse(Str("-2147483648")), INT32_MIN);
    EXPECT_EQ(RaisedClass([] { Int32::Parse(Str("2147483648")); }), "OverflowException");
    EXPECT_EQ(RaisedClass([] { Int32::Parse(Str("12a")); }), "FormatException");
    EXPECT_EQ(RaisedClass([] { Int32::Parse(Str("")); }), "FormatException");
    EXPECT_EQ(RaisedClass([] { Int32::Parse(Str("--1")); }), "FormatException");
    EXPECT_EQ(RaisedClass([] { Int32::Parse(nullptr); }), "ArgumentNullException");
    // Starts at 5, so that the reset to 0 after a failed attempt can be seen.
    int32_t i = 5;
    EXPECT_FALSE(Int32::TryParse(Str("x"), i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(UInt32::Parse(Str("4294967295")), 4294967295u);
    // The sign itself is refused, so this is a format error and not an overflow.
    EXPECT_EQ(RaisedClass([] { UInt32::Parse(Str("-1")); }), "FormatException");
    EXPECT_EQ(Int64::Parse(Str("-9223372036854775808")), INT64_MIN);

    EXPECT_FLOAT_EQ(Single::Parse(Str("1.5")), 1.5f);
    // The comma is passed over as a group separator: -1234.5 times 10 is -12345.
    EXPECT_DOUBLE_EQ(Double::Parse(Str(" -1,234.5e1 ")), -12345.0);
    EXPECT_DOUBLE_EQ(Double::Parse(Str(".25")), 0.25);
    EXPECT_TRUE(std::isinf(Double::Parse(Str("-Infinity"))));
    EXPECT_TRUE(std::isnan(Double::Parse(Str("NaN"))));
    // Too small a number becomes zero quietly, while too large a one raises on the next line.
    EXPECT_EQ(Double::Parse(Str("1e-400")), 0.0);
    EXPECT_EQ(RaisedClass([] { Double::Parse(Str("1e400")); }), "OverflowException");
    // Fits a double but is above the largest float, about 3.4e38, so the limit applied is that of
    // the target type.
    EXPECT_EQ(RaisedClass([] { Single::Parse(Str("1e39")); }), "OverflowException");
    // A second decimal point is refused, and so is the hexadecimal form below.
    EXPECT_EQ(RaisedClass([] { Double::Parse(Str("1,5.0.1")); }), "FormatException");
    EXPECT_EQ(RaisedClass([] { Double::Parse(Str("0x10")); }), "FormatException");
    // Goes from float to text, back to float and to text again, so a digit lost on the way would
    // show.
    EXPECT_EQ(Single::ToString(Single::Parse(Single::ToString(0.1f, Str("R"))))->ToUTF8(), "0.1");
}

TEST_F(CorlibTest, MemoryStreamsReadWriteSeekAndClose)
{
    auto* stream = Kelto::New<IO::MemoryStream>();
    auto* data = Text::Encoding::get_UTF8()->GetBytes(Str("hello world"));
    stream->Write(data, 0, data->m_Length);
    EXPECT_EQ(stream->get_Length(), 11);
    // Moves back to the "w". Sixteen bytes are asked for, but five are left, so the read returns 5
    // and does not raise.
    stream->Seek(6, IO::SeekOrigin::Begin);
    auto* buffer = Kelto::Array<uint8_t>::New(16);
    EXPECT_EQ(stream->Read(buffer, 0, 16), 5);
    EXPECT_EQ(Text::Encoding::get_UTF8()->GetString(buffer, 0, 5)->ToUTF8(), "world");
    // At the end of the stream the result is -1, which no byte value can be.
    EXPECT_EQ(stream->ReadByte(), -1);
    // Two places past the end at 11. The write there makes the length 14 and fills bytes 11 and 12
    // with zero.
    stream->set_Position(13);
    stream->WriteByte('!');
    EXPECT_EQ(stream->ToArray()->m_Length, 14);
    EXPECT_EQ(stream->ToArray()->Elements()[12], 0);
    // Ten plus seven runs past the sixteen bytes of the buffer, so it is refused before anything
    // is read.
    EXPECT_EQ(RaisedClass([&] { stream->Read(buffer, 10, 7); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { stream->Read(nullptr, 0, 1); }), "ArgumentNullException");
    // A closed stream refuses reads with an exception and does not pretend to be at its end.
    stream->Close();
    EXPECT_EQ(RaisedClass([&] { stream->Read(buffer, 0, 1); }), "ObjectDisposedException");
}

TEST_F(CorlibTest, FilesAreWrittenWholeOrNotAtAll)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "corlib-files";
    // Whatever an earlier run left behind is removed first, since the test begins by expecting
    // that the file does not exist.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "save.bin").string();
    auto* bytes = Text::Encoding::get_UTF8()->GetBytes(Str("first"));

    EXPECT_FALSE(IO::File::Exists(Str(path)));
    IO::File::WriteAllBytes(Str(path), bytes);
    EXPECT_TRUE(IO::File::Exists(Str(path)));
    auto* back = IO::File::ReadAllBytes(Str(path));
    EXPECT_EQ(Text::Encoding::get_UTF8()->GetString(back, 0, back->m_Length)->ToUTF8(), "first");
    EXPECT_EQ(IO::File::ReadAllBytes(Str(path))->m_Length, 5);
    const std::string empty = (folder / "empty").string();
    // An empty file is a valid result and comes back as an array of length zero, not as null or an
    // error.
    IO::File::WriteAllBytes(Str(empty), Kelto::Array<uint8_t>::New(0));
    EXPECT_EQ(IO::File::ReadAllBytes(Str(empty))->m_Length, 0);

    // A write that cannot finish (here its side file cannot be made) raises
    // and leaves the old content.
    fs::create_directory(path + ".partial");
    EXPECT_EQ(RaisedClass([&] { IO::File::WriteAllBytes(Str(path), Text::Encoding::get_UTF8()->GetBytes(Str("second"))); }),
              "IOException");
    // Read from disk again after the failed write, so the check is on the file itself.
    back = IO::File::ReadAllBytes(Str(path));
    EXPECT_EQ(Text::Encoding::get_UTF8()->GetString(back, 0, back->m_Length)->ToUTF8(), "first");
    fs::remove(path + ".partial");

    IO::File::Delete(Str(path));
    EXPECT_FALSE(IO::File::Exists(Str(path)));
    IO::File::Delete(Str(path));  // already gone: no error
    EXPECT_FALSE(IO::File::Exists(Str(folder.string()))) << "a folder is no file";
    EXPECT_FALSE(IO::File::Exists(nullptr));
    // The file has been deleted by now. Reading a missing file and reading a folder both raise the
    // same class of exception.
    EXPECT_EQ(RaisedClass([&] { IO::File::ReadAllBytes(Str(path)); }), "IOException");
    EXPECT_EQ(RaisedClass([&] { IO::File::ReadAllBytes(Str(folder.string())); }), "IOException");
    EXPECT_EQ(RaisedClass([&] { IO::File::WriteAllBytes(nullptr, bytes); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { IO::File::WriteAllBytes(Str(path), nullptr); }), "ArgumentNullException");
    // An empty path is a bad argument, unlike a well-formed path to a file that is already gone,
    // which passes above.
    EXPECT_EQ(RaisedClass([&] { IO::File::Delete(Str("")); }), "ArgumentException");
    fs::remove_all(folder);
}

TEST_F(CorlibTest, DelegatesBindCombineRemoveAndEventsInvokeAll)
{
    auto* counter = Kelto::New<Counter>();
    using Handler = Kelto::Delegate<void(int32_t)>;
    // Binds a method to one object, so invoking the delegate adds to this counter.
    Handler* add = Handler::Bind<&Counter::Add>(counter);
    int32_t lambdaTotal = 0;
    int32_t* sink = &lambdaTotal;
    // The captured counter takes part in the sum: were it lost, 1 would be added and the total
    // would not be a round hundred.
    Handler* lambda = Handler::FromLambda([sink, counter](int32_t n) { *sink += n * 100 + (counter ? 0 : 1); });
    Kelto::Event<void(int32_t)> changed;
    changed.Invoke(1);  // no handlers: nothing happens
    changed += add;
    changed += lambda;
    changed += add;
    // The bound method is in the list twice and the lambda once, so 2 adds 4 to the counter and
    // 200 to the lambda's total.
    changed.Invoke(2);
    EXPECT_EQ(counter->total, 4);
    EXPECT_EQ(lambdaTotal, 200);
    // A new delegate for the same method and object equals the ones in the list, and a single one
    // goes. One is left, so the next call brings the counter from 4 to 5.
    changed -= Handler::Bind<&Counter::Add>(counter);  // an equal delegate removes the last one
    changed.Invoke(1);
    EXPECT_EQ(counter->total, 5);
    changed -= add;
    changed -= lambda;
    // With the last handler gone the event tests as false, as an empty one does.
    EXPECT_FALSE(changed);
    EXPECT_STREQ(Kelto::ClassOf<Handler>()->name.c_str(), "Action`1");
    // A delegate can return a value too: here n doubled.
    auto* twice = Kelto::Delegate<int32_t(int32_t)>::FromLambda([](int32_t n) { return n * 2; });
    EXPECT_EQ(twice->Invoke(21), 42);
    Kelto::Collect();  // closures survive while their delegate lives
    EXPECT_EQ(twice->Invoke(4), 8);
}

// Locks nested deeper than a thread lists, left out of order, taken again
// recursively, and many objects locked once each (their records are swept).
TEST_F(CorlibTest, LeavingALockAnotherThreadHoldsRaisesAndLeavesItHeld)
{
    Counter* target = Kelto::New<Counter>();
    Threading::Monitor::Enter(target);
    std::string raised;
    // Starts as true, so the check below fails if the thread never got as far as trying the lock.
    bool takenMeanwhile = true;
    std::string* raisedRef = &raised;
    bool* takenRef = &takenMeanwhile;
    // The lambda writes to locals of this test through pointers. Join below keeps them alive until
    // the thread is done and makes its writes visible here.
    auto* thread = Kelto::New<Threading::Thread>(Kelto::Delegate<void()>::FromLambda([target, raisedRef, takenRef] {
        *raisedRef = RaisedClass([&] { Threading::Monitor::Exit(target); });
        *takenRef = Threading::Monitor::TryEnter(target);
        // Gives the lock back on the thread that took it, as no other thread may leave it.
        if (*takenRef)
            Threading::Monitor::Exit(target);
    }));
    thread->Start();
    thread->Join();
    EXPECT_EQ(raised, "SynchronizationLockException");
    EXPECT_FALSE(takenMeanwhile);
    // Must still succeed, which shows that the other thread's refused Exit did not release the
    // lock. The one after it has nothing left to leave and raises.
    Threading::Monitor::Exit(target);
    EXPECT_EQ(RaisedClass([&] { Threading::Monitor::Exit(target); }), "SynchronizationLockException");
}

TEST_F(CorlibTest, LocksNestDeepAndLeaveInAnyOrder)
{
    auto* objects = Kelto::Array<Counter*>::New(40);
    for (int32_t i = 0; i < 40; ++i)
        objects->Elements()[i] = Kelto::New<Counter>();
    for (int32_t i = 0; i < 40; ++i)
        Threading::Monitor::Enter(objects->Elements()[i]);
    // Object 3 is now held twice. The loop below leaves it once, and the separate Exit after that
    // loop ends the hold.
    Threading::Monitor::Enter(objects->Elements()[3]);  // recursive
    // Leave the listed ones first, from the bottom, then the rest from the top.
    for (int32_t i = 0; i < 20; ++i)
        Threading::Monitor::Exit(objects->Elements()[i]);
    Threading::Monitor::Exit(objects->Elements()[3]);
    // Downwards from the top, the opposite of the first half, so both orders of leaving are
    // covered.
    for (int32_t i = 39; i >= 20; --i)
        Threading::Monitor::Exit(objects->Elements()[i]);
    // Another Exit on each object raises, so none was left held by a miscount, object 3 included.
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(RaisedClass([&] { Threading::Monitor::Exit(objects->Elements()[i]); }),
                  "SynchronizationLockException")
            << i;
    // Another thread can take every one of them again.
    std::atomic<int> taken{0};
    // An atomic cannot be copied into the lambda, so a pointer to it is captured; the Join below
    // keeps the local alive for long enough.
    std::atomic<int>* takenRef = &taken;
    auto* thread = Kelto::New<Threading::Thread>(Kelto::Delegate<void()>::FromLambda([objects, takenRef] {
        for (int32_t i = 0; i < 40; ++i)
            if (Threading::Monitor::TryEnter(objects->Elements()[i]))
            {
                ++*takenRef;
                Threading::Monitor::Exit(objects->Elements()[i]);
            }
    }));
    thread->Start();
    thread->Join();
    EXPECT_EQ(taken.load(), 40);
    for (int32_t i = 0; i < 5000; ++i)
    {
        // A new object for each pass, locked and then dropped at the end of the loop body.
        Threading::LockScope lock(Kelto::New<Counter>());
    }
}

TEST_F(CorlibTest, ThreadsRunScriptCodeAndLocksExclude)
{
    auto* counter = Kelto::New<Counter>();
    Kelto::TracedVector<Threading::Thread*> threads;
    for (int t = 0; t < 4; ++t)
    {
        auto* thread = Kelto::New<Threading::Thread>(Kelto::Delegate<void()>::FromLambda([counter] {
            for (int i = 0; i < 1000; ++i)
            {
                Threading::LockScope lock(counter);
                // The value is read, an allocation is made and then the sum is written back. That
                // leaves a wide gap in which two threads without the lock would overwrite each
                // other's work and end below 4000.
                int32_t v = counter->total;
                Kelto::New<Counter>();  // allocation inside the lock
                counter->total = v + 1;
            }
        }));
        thread->Start();
        threads.push_back(thread);
    }
    for (auto* thread : threads)
        thread->Join();
    EXPECT_EQ(counter->total, 4000);
    EXPECT_FALSE(threads[0]->get_IsAlive());
    // A thread that has finished cannot be started a second time.
    EXPECT_EQ(RaisedClass([&] { threads[0]->Start(); }), "ThreadStateException");
    EXPECT_EQ(RaisedClass([&] { Threading::Monitor::Exit(counter); }), "SynchronizationLockException");

    std::atomic<int> done{0};
    std::atomic<int>* doneRef = &done;
    auto* work = Threading::ThreadPool::WaitCallback::FromLambda([doneRef](Object* state) {
        // The pool runs items on several workers at once.
        Threading::LockScope lock(state);
        static_cast<Counter*>(state)->Add(1);
        // Counted after the work and inside the lock, so a count of 50 means that the 50 additions
        // are done too.
        ++*doneRef;
    });
    auto* pooled = Kelto::New<Counter>();
    for (int i = 0; i < 50; ++i)
        Threading::ThreadPool::QueueUserWorkItem(work, pooled);
    // Polls for about ten seconds at most, so a stuck pool fails the test and does not hang it.
    for (int i = 0; i < 1000 && done < 50; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(done, 50);
    EXPECT_EQ(pooled->total, 50);

    // An item is in flight from its queueing until it has run.
    std::atomic<bool> release{false};
    std::atomic<bool>* releaseRef = &release;
    auto* held = Threading::ThreadPool::WaitCallback::FromLambda([releaseRef](Object*) {
        // Keeps the item running until it is released, so the count of items in flight cannot drop
        // to zero before it is checked.
        while (!releaseRef->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    Threading::ThreadPool::QueueUserWorkItem(held);
    EXPECT_GE(Threading::ThreadPool::WorkItemsInFlight(), 1);
    release = true;
    for (int i = 0; i < 1000 && Threading::ThreadPool::WorkItemsInFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Threading::ThreadPool::WorkItemsInFlight(), 0);

    // The limits: refused out of order, kept otherwise; the maximum caps the
    // items that run at once.
    int32_t minWorkers = 0, minIo = 0, maxWorkers = 0, maxIo = 0;
    // The limits belong to the whole process, so they are noted here and put back at the end for
    // the tests that follow.
    Threading::ThreadPool::GetMinThreads(minWorkers, minIo);
    Threading::ThreadPool::GetMaxThreads(maxWorkers, maxIo);
    EXPECT_FALSE(Threading::ThreadPool::SetMinThreads(maxWorkers + 1, minIo));
    EXPECT_FALSE(Threading::ThreadPool::SetMinThreads(-1, minIo));
    EXPECT_FALSE(Threading::ThreadPool::SetMaxThreads(0, maxIo));
    // The minimum goes down before the maximum does, and at the end the maximum goes up first, so
    // the minimum does not exceed the maximum at any step.
    EXPECT_TRUE(Threading::ThreadPool::SetMinThreads(1, 1));
    EXPECT_TRUE(Threading::ThreadPool::SetMaxThreads(1, 1));
    // The maximum is 1 now, so a minimum of 2 is refused.
    EXPECT_FALSE(Threading::ThreadPool::SetMinThreads(2, 1));
    std::atomic<int> started{0};
    std::atomic<bool> go{false};
    std::atomic<int>* startedRef = &started;
    std::atomic<bool>* goRef = &go;
    auto* gate = Threading::ThreadPool::WaitCallback::FromLambda([startedRef, goRef](Object*) {
        ++*startedRef;
        while (!goRef->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    Threading::ThreadPool::QueueUserWorkItem(gate);
    Threading::ThreadPool::QueueUserWorkItem(gate);
    for (int i = 0; i < 1000 && started < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives the second item time to start if the limit did not hold; without the pause the check
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(started, 1);  // the second waits for the one worker allowed
    EXPECT_TRUE(Threading::ThreadPool::SetMaxThreads(2, 2));
    for (int i = 0; i < 1000 && started < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(started, 2);  // a higher maximum lets it run beside the first
    go = true;
    // Waits for the items to finish, since they use pointers to started and go, which end with
    // this test.
    for (int i = 0; i < 1000 && Threading::ThreadPool::WorkItemsInFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Threading::ThreadPool::WorkItemsInFlight(), 0);
    EXPECT_TRUE(Threading::ThreadPool::SetMaxThreads(maxWorkers, maxIo));
    EXPECT_TRUE(Threading::ThreadPool::SetMinThreads(minWorkers, minIo));
}

TEST_F(CorlibTest, TcpClientAndListenerTalkOverLoopback)
{
    using namespace System::Net::Sockets;
    // Port 0 lets the system choose a free port, so runs side by side do not clash. The real
    // number is known after Start and is read back below.
    auto* listener = Kelto::New<TcpListener>(Str("127.0.0.1"), 0);
    listener->Start();
    int32_t port = listener->get_LocalPort();
    ASSERT_GT(port, 0);
    std::thread server([listener] {
        // This is a plain C++ thread, so it is attached to the runtime before it touches script
        // objects.
        Kelto::ThreadScope attach;
        TcpClient* peer = listener->AcceptTcpClient();
        auto* buffer = Kelto::Array<uint8_t>::New(5);
        int32_t n = 0;
        // TCP is a stream of bytes, and one read may return fewer than were asked for. The loop
        // goes on at offset n until it has five, or until 0 says that the other side has closed.
        while (n < 5)
        {
            int32_t got = peer->GetStream()->Read(buffer, n, 5 - n);
            if (got == 0)
                break;
            n += got;
        }
        peer->GetStream()->Write(buffer, 0, n);
        peer->Close();
    });
    auto* client = Kelto::New<TcpClient>(Str("127.0.0.1"), port);
    EXPECT_TRUE(client->get_Connected());
    auto* hello = Text::Encoding::get_UTF8()->GetBytes(Str("hello"));
    client->GetStream()->Write(hello, 0, 5);
    auto* reply = Kelto::Array<uint8_t>::New(5);
    int32_t n = 0;
    while (n < 5)
    {
        // The same loop on the client's side, as the reply may also come in pieces.
        int32_t got = client->GetStream()->Read(reply, n, 5 - n);
        if (got == 0)
            break;
        n += got;
    }
    // The reply has been read by now. Joining before the checks makes sure that the thread has
    // ended before the listener is stopped.
    server.join();
    EXPECT_EQ(Text::Encoding::get_UTF8()->GetString(reply, 0, n)->ToUTF8(), "hello");
    client->Close();
    EXPECT_FALSE(client->get_Connected());
    listener->Stop();
    // Nothing listens on the port any more, so connecting fails in the socket layer. The next port
    // is above the highest one, 65535, and is refused as an argument.
    EXPECT_EQ(RaisedClass([&] { Kelto::New<TcpClient>(Str("127.0.0.1"), port); }), "SocketException");
    EXPECT_EQ(RaisedClass([&] { Kelto::New<TcpClient>(Str("127.0.0.1"), 70000); }), "ArgumentOutOfRangeException");
}
}  // namespace
