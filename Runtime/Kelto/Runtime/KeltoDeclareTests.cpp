/*
 * Declares small script classes with the KELTO_ macros and checks what the runtime records about
 * them: names, order, types, flags, offsets, accessors and interfaces. The classes come first,
 * then the definition lines that give them their script names, then the tests. A test fetches a
 * class's record with ClassOf, compares its lists, and in most cases also calls members through
 * the recorded invokers or property accessors, so that both the entry and the code behind it are
 * exercised. The expected lists follow declaration order and some checks use fixed indices, so
 * adding, moving or removing a member above means changing the tests below.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

// A game's classes as the docs show them: every field, method and property
// named once, each class in its declaration and its definition line.
namespace Game
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using System::Collections::Generic::List;

class Unit : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(System::String*, title);
    // Receives the arguments of New: New<Unit>(10) gives a unit with hp 10. It leaves title alone;
    // the test sets that itself on one unit.
    void Ctor(int32_t startHp) { hp = startHp; }
    KELTO_METHOD_DECL(virtual int32_t, Armour, ()) { return 0; }
};

class Squad : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(List<Unit*>*, members);
    KELTO_MEMBER(Unit*, leader);
    // Add, TotalHp, both Finds and Size use the list without a check, so it has to exist before
    // any of them runs.
    void Ctor() { members = Kelto::New<List<Unit*>>(); }
    KELTO_METHOD_DECL(void, Add, (Unit* unit)) { members->Add(unit); }
    // The macro covers only the return type, name and parameters. What follows is ordinary C++: a
    // semicolon here, elsewhere a body, const or override.
    KELTO_METHOD_DECL(void, Heal, (Unit* target, int32_t amount));  // defined below
    KELTO_METHOD_DECL(int32_t, TotalHp, ()) const;
    // Two methods share this name, so the name alone can't pick one. They use the overload form
    // and are told apart by signature: Find(System.Int32) and Find(System.String).
    KELTO_OVERLOAD_DECL(Unit*, Find, (int32_t hp));
    KELTO_OVERLOAD_DECL(Unit*, Find, (System::String* title));
    KELTO_METHOD_DECL(static Squad*, Of, (Unit* first))
    {
        Squad* squad = Kelto::New<Squad>();
        squad->Add(first);
        return squad;
    }
    // The setter only shrinks: it drops units from the end until the count is no more than value.
    // With two units and value 1 the second goes and the first stays; a value at or above the
    // count changes nothing.
    KELTO_PROPERTY_DECL(int32_t, Size, const { return members->get_Count(); }, {
        while (members->get_Count() > value)
            members->RemoveAt(members->get_Count() - 1);
    })
};
}  // namespace Game

namespace Game
{
// Changes the unit it is given without looking in members, so the unit need not belong to the
// squad.
void Squad::Heal(Unit* target, int32_t amount)
{
    target->hp += amount;
}
// An empty squad gives 0.
int32_t Squad::TotalHp() const
{
    int32_t total = 0;
    for (Unit* u : *members)
        total += u->hp;
    return total;
}
// The first match in list order wins, and no match gives null. With hp 15 and 20 in the list, a
// search for 20 passes the first unit and returns the second.
Unit* Squad::Find(int32_t hp)
{
    for (Unit* u : *members)
        if (u->hp == hp)
            return u;
    return nullptr;
}
// Compares with String::Equals instead of the pointers, so the title searched for need not be the
// same string object as the unit's.
Unit* Squad::Find(System::String* title)
{
    for (Unit* u : *members)
        if (System::String::Equals(u->title, title))
            return u;
    return nullptr;
}
}  // namespace Game

// Namespace and name both come from the qualified class name: Game::Squad is recorded as "Squad"
// in "Game".
KELTO_DEFINE(Game::Unit)
KELTO_DEFINE(Game::Squad)

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Other uses of __COUNTER__ between members, any number of them in a row,
// leave the members' numbers alone.
class Counted : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, first);
    KELTO_STATIC_MEMBER(int32_t, s_made);
    KELTO_STATIC_PROPERTY_DECL(int32_t, Made, { return s_made; }, { s_made = value; })
    static constexpr int kOther = __COUNTER__ + __COUNTER__ + __COUNTER__ + __COUNTER__ + __COUNTER__ + __COUNTER__;
    // Six uses of the counter lie between the property and this method, yet it must be entered
    // directly after the property's two accessors.
    KELTO_METHOD_DECL(int32_t, Second, ()) { return first; }
    static constexpr int kMore = __COUNTER__ + __COUNTER__ + __COUNTER__ + __COUNTER__ + __COUNTER__;
    // Flags given to a static field or a constant leave it one.
    KELTO_STATIC_MEMBER(int32_t, third, .Flags(Kelto::kFieldPrivate));
    // Only the public flag is given; the test expects the static and literal flags to be there as
    // well.
    KELTO_LITERAL(int32_t, fourth, 4, .Flags(Kelto::kFieldPublic));
};

// More members than one block of the count holds (Kelto::kMemberBlock).
class Crowded : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, m01);
    KELTO_MEMBER(int32_t, m02);
    KELTO_MEMBER(int32_t, m03);
    KELTO_MEMBER(int32_t, m04);
    KELTO_MEMBER(int32_t, m05);
    KELTO_MEMBER(int32_t, m06);
    KELTO_MEMBER(int32_t, m07);
    KELTO_MEMBER(int32_t, m08);
    KELTO_MEMBER(int32_t, m09);
    KELTO_MEMBER(int32_t, m10);
    KELTO_MEMBER(int32_t, m11);
    KELTO_MEMBER(int32_t, m12);
    KELTO_MEMBER(int32_t, m13);
    KELTO_MEMBER(int32_t, m14);
    KELTO_MEMBER(int32_t, m15);
    // A method in the midst of fields shows that both kinds share one count: m16 takes a place of
    // its own but appears in the method list, not between m15 and m17 in the field list.
    KELTO_METHOD_DECL(int32_t, m16, ()) { return m15; }
    KELTO_MEMBER(int32_t, m17);
    KELTO_MEMBER(int32_t, m18);
};

// A value type and an interface in the new form.
struct Point
{
    KELTO_SCRIPT_VALUE()
    KELTO_MEMBER(float, x);
    // The test fills a Point by position and checks this field's offset, so y must stay second.
    KELTO_MEMBER(float, y);
    KELTO_METHOD_DECL(float, Sum, ()) const { return x + y; }
};

class IHealable
{
    KELTO_SCRIPT_INTERFACE()
    virtual void Restore() = 0;

protected:
    // Protected and not virtual, so outside code can't delete an object through an interface
    // pointer.
    ~IHealable() = default;
};

class Medic : public System::Object, public IHealable
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The C++ base list alone doesn't name the interface to the runtime here; Implements records
    // it, which the IsSubclassOf check relies on.
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<IHealable>()).Sealed())
    KELTO_MEMBER(int32_t, restored);
    KELTO_METHOD_DECL(void, Restore, ()) override { ++restored; }
};

// The interface part at another place than in Medic.
class Ward : public System::Object, public System::IDisposable, public IHealable
{
    // IDisposable stands before IHealable among the bases, which moves the IHealable part further
    // into the object. The cast test depends on this order.
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()).Implements(Kelto::ClassOf<IHealable>()))
    KELTO_METHOD_DECL(void, Dispose, ()) override {}
    KELTO_METHOD_DECL(void, Restore, ()) override {}
};
}  // namespace

// These types sit in an unnamed namespace, so their script namespace and name are given as text.
KELTO_DEFINE_NAMED(Counted, "Tests", "Counted")
KELTO_DEFINE_NAMED(Crowded, "Tests", "Crowded")
KELTO_DEFINE_NAMED(Point, "Tests", "Point")
KELTO_DEFINE_NAMED(IHealable, "Tests", "IHealable")
KELTO_DEFINE_NAMED(Medic, "Tests", "Medic")
KELTO_DEFINE_NAMED(Ward, "Tests", "Ward")

namespace
{
// GoogleTest runs SetUp before each test, so Initialize is called repeatedly in one process,
// always ahead of the test's first ClassOf or New.
class KeltoDeclareTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

// Returns signatures, not bare names, so overloads stay distinct. The order is that of the class's
// method list.
std::vector<std::string> MethodNames(Kelto::ScriptClass* k)
{
    std::vector<std::string> names;
    for (Kelto::ScriptMethod* m : k->methods)
        names.push_back(m->signature.c_str());
    return names;
}

// Calls the method of the object's class (of `klass` for a static one).
System::Object* Call(System::Object* self, const char* signature, std::vector<void*> args = {},
                     Kelto::ScriptClass* klass = nullptr)
{
    // A static method has no object to ask for its class, so a null self needs klass.
    Kelto::ScriptMethod* m = Kelto::FindOwnMethodBySignature(klass ? klass : self->GetKeltoClass(), signature);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return. After a failed lookup the caller gets null.
    EXPECT_NE(m, nullptr) << signature;
    // Each argument slot holds the object itself for a reference and the address of the variable
    // for a value, as with {a, &amount}. Value results come back boxed, so callers unbox them.
    return m ? m->invoker(self, args.data()) : nullptr;
}

TEST_F(KeltoDeclareTest, AGameClassIsEnteredFromItsDeclarationAlone)
{
    Kelto::ScriptClass* k = Kelto::ClassOf<Game::Squad>();
    EXPECT_STREQ(k->nameSpace.c_str(), "Game");
    EXPECT_STREQ(k->name.c_str(), "Squad");
    EXPECT_STREQ(k->image->name.c_str(), Kelto::kGameAssembly);
    EXPECT_EQ(k->parent, Kelto::ClassOf<System::Object>());
    // ASSERT stops the test here on a wrong size, before the indexing below could run past the
    // list.
    ASSERT_EQ(k->fields.size(), 2u);
    EXPECT_STREQ(k->fields[0]->name.c_str(), "members");
    EXPECT_STREQ(k->fields[1]->name.c_str(), "leader");
    EXPECT_EQ(k->fields[1]->type->klass, Kelto::ClassOf<Game::Unit>());
    // Entries follow the declarations, with a property giving its getter and then its setter. The
    // constructor comes last although Ctor stands near the top of the class, as it has no member
    // macro.
    EXPECT_EQ(MethodNames(k), (std::vector<std::string>{"Add(Game.Unit)", "Heal(Game.Unit,System.Int32)", "TotalHp()",
                                                        "Find(System.Int32)", "Find(System.String)", "Of(Game.Unit)",
                                                        "get_Size()", "set_Size(System.Int32)", ".ctor()"}));
    ASSERT_EQ(k->properties.size(), 1u);
    EXPECT_STREQ(k->properties[0]->name.c_str(), "Size");
    // Counting from 0, Add to Of take places 0 to 5, which leaves 6 for the getter and 7 for the
    // setter.
    EXPECT_EQ(k->properties[0]->getter, k->methods[6]);
    EXPECT_EQ(k->properties[0]->setter, k->methods[7]);
    EXPECT_TRUE(k->methods[5]->isStatic);

    // The entries call the members they name.
    Game::Unit* a = Kelto::New<Game::Unit>(10);
    Game::Unit* b = Kelto::New<Game::Unit>(20);
    b->title = Kelto::Str("knight");
    Game::Squad* squad = static_cast<Game::Squad*>(Call(nullptr, "Of(Game.Unit)", {a}, k));
    ASSERT_NE(squad, nullptr);
    Call(squad, "Add(Game.Unit)", {b});
    int32_t amount = 5;
    Call(squad, "Heal(Game.Unit,System.Int32)", {a, &amount});
    EXPECT_EQ(a->hp, 15);
    // 10 healed by 5 is 15, and the other unit adds 20.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(Call(squad, "TotalHp()")), 35);
    int32_t hp = 20;
    EXPECT_EQ(Call(squad, "Find(System.Int32)", {&hp}), b);
    EXPECT_EQ(Call(squad, "Find(System.String)", {Kelto::Str("knight")}), b);
    System::Object* size = Kelto::GetPropertyValue(squad, k->properties[0]);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(size), 2);
    // The new value is passed boxed. Setting 1 runs the shrinking setter, which removes the unit
    // added last.
    Kelto::SetPropertyValue(squad, k->properties[0], Kelto::Box<int32_t>(1));
    EXPECT_EQ(squad->get_Size(), 1);
    // A virtual method is called through the object's own class.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(Call(a, "Armour()")), 0);
}

TEST_F(KeltoDeclareTest, OtherUsesOfTheCounterLeaveTheMembersInOrder)
{
    Kelto::ScriptClass* k = Kelto::ClassOf<Counted>();
    EXPECT_STREQ(k->nameSpace.c_str(), "Tests");
    ASSERT_EQ(k->fields.size(), 4u);
    EXPECT_STREQ(k->fields[0]->name.c_str(), "first");
    EXPECT_STREQ(k->fields[1]->name.c_str(), "s_made");
    EXPECT_STREQ(k->fields[2]->name.c_str(), "third");
    EXPECT_EQ(k->fields[2]->staticAddress, &Counted::third);
    // The declaration gave only the private flag, so the static one must have been added to it,
    // not replaced by it.
    EXPECT_EQ(k->fields[2]->flags, Kelto::kFieldPrivate | Kelto::kFieldStatic);
    EXPECT_STREQ(k->fields[3]->name.c_str(), "fourth");
    EXPECT_EQ(k->fields[3]->flags, Kelto::kFieldPublic | Kelto::kFieldStatic | Kelto::kFieldLiteral);
    EXPECT_EQ(MethodNames(k), (std::vector<std::string>{"get_Made()", "set_Made(System.Int32)", "Second()"}));
    ASSERT_EQ(k->properties.size(), 1u);
    EXPECT_TRUE(k->properties[0]->getter->isStatic);
    // A static property takes null in place of the object.
    Kelto::SetPropertyValue(nullptr, k->properties[0], Kelto::Box<int32_t>(7));
    EXPECT_EQ(Counted::s_made, 7);
    // The counter never repeats a value and doesn't go below 0, so a sum of several uses is above
    // 0 wherever it stood.
    static_assert(Counted::kOther > 0 && Counted::kMore > 0 && Counted::fourth == 4);
}

TEST_F(KeltoDeclareTest, MembersPastTheFirstBlockOfTheCountKeepTheirOrder)
{
    Kelto::ScriptClass* k = Kelto::ClassOf<Crowded>();
    std::vector<std::string> names;
    for (Kelto::ScriptField* f : k->fields)
        names.push_back(f->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09", "m10",
                                                "m11", "m12", "m13", "m14", "m15", "m17", "m18"}));
    EXPECT_EQ(MethodNames(k), (std::vector<std::string>{"m16()"}));
    // 17 fields and one method.
    static_assert(Kelto::DeclaredMemberCount<Crowded>() == 18);
}

TEST_F(KeltoDeclareTest, ValueTypesInterfacesAndClassOptionsTakeTheSameForm)
{
    Kelto::ScriptClass* point = Kelto::ClassOf<Point>();
    EXPECT_TRUE(point->isValueType);
    ASSERT_EQ(point->fields.size(), 2u);
    // Offsets of a value type's fields count from the start of its box: x lies at kBoxOffset and y
    // one float later.
    EXPECT_EQ(point->fields[1]->offset, static_cast<int32_t>(Kelto::kBoxOffset + sizeof(float)));
    Point p{1.5f, 2.0f};
    System::Object* box = Kelto::Box(p);
    // The box carries Point's class, so Call finds Sum there and the invoker reaches the value
    // inside: 1.5 + 2.0 = 3.5.
    EXPECT_FLOAT_EQ(*Kelto::Unbox<float>(Call(box, "Sum()")), 3.5f);

    Kelto::ScriptClass* medic = Kelto::ClassOf<Medic>();
    Kelto::ScriptClass* healable = Kelto::ClassOf<IHealable>();
    EXPECT_TRUE((healable->flags & Kelto::kClassInterface) != 0);
    EXPECT_TRUE(Kelto::IsSubclassOf(medic, healable));
    EXPECT_TRUE((medic->flags & Kelto::kClassSealed) != 0);
    Medic* m = Kelto::New<Medic>();
    Call(m, "Restore()");
    EXPECT_EQ(m->restored, 1);
}

TEST_F(KeltoDeclareTest, AnInterfacePartGivesItsObjectWhereverItLiesInItsClass)
{
    Medic* medic = Kelto::New<Medic>();
    Ward* ward = Kelto::New<Ward>();
    IHealable* parts[] = {medic, ward};
    // Checks the premise of the test: if both parts lay equally deep, one shared offset would pass
    // for both classes.
    ASSERT_NE(reinterpret_cast<char*>(parts[0]) - reinterpret_cast<char*>(static_cast<System::Object*>(medic)),
              reinterpret_cast<char*>(parts[1]) - reinterpret_cast<char*>(static_cast<System::Object*>(ward)));
    // Each class's place is found at its first cast and kept: the later
    // casts, alternating, still give each object.
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_EQ(Kelto::ToObject(parts[0]), static_cast<System::Object*>(medic));
        EXPECT_EQ(Kelto::ToObject(parts[1]), static_cast<System::Object*>(ward));
        // Another interface part of the same ward, at another offset than parts[1], must lead to
        // the same object.
        EXPECT_EQ(Kelto::ToObject(static_cast<System::IDisposable*>(ward)), static_cast<System::Object*>(ward));
    }
    EXPECT_EQ(Kelto::ToObject(static_cast<IHealable*>(nullptr)), nullptr);
}
}  // namespace
