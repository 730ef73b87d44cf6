/*
 * Drives the Lua binding from the host side: Lua classes are written as text, loaded, instantiated
 * and called, and the results, the names of raised exception classes and the log lines are
 * compared with what the binding promises. The fixture sends the binding's log into two vectors,
 * registers the host library and the proxy class's source once per process, and offers a helper
 * that goes from a method body to a live instance. Loaded classes and registered sources live in
 * static maps that outlast a single test, so class names must not clash between tests. Hero is the
 * host object that Lua reads members from and calls methods on. Limits of the interpreter are
 * process-wide as well, so tests that lower them put the saved values back.
 */
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

using namespace vask::core;
namespace L = LudraLiterals;

namespace LuaTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A host object Lua may read: a plain member and two methods.
class Hero : public System::Object, public LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::core::LuaAccessible>()))
public:
    // Made on the first GetLuaProxy and kept, also after someone disposes it.
    KELTO_MEMBER(LuaPObjectProxy*, proxy);
    KELTO_MEMBER(int32_t, level);
    // Counts the runs of Poke, so a test can tell that a method really ran, or that a method value
    // was swapped for a Poke.
    KELTO_MEMBER(int32_t, pokes);
    // Null reads as nil in Lua; otherwise Lua receives the buddy's own proxy object, whose members
    // can be read in turn.
    KELTO_MEMBER(Hero*, buddy);
    int32_t Twice(int32_t x) { return 2 * x; }
    // Takes nothing and returns nothing, the opposite case to Twice in the shape that Lua sees of
    // a method value.
    void Poke() { ++pokes; }
    // Collections with method values made between them, which take the
    // place of any that a collection freed.
    void Churn()
    {
        // One call makes 3 collections and 3 * 20000 = 60000 method values. The collection count
        // expected by the churning test rests on this 3.
        for (int i = 0; i < 3; ++i)
        {
            // The collection comes before the allocations, so that memory it frees is open to the
            // method values made right after it.
            Kelto::Collect();
            for (int j = 0; j < 20000; ++j)
                LuaMethod::Bind<&Hero::Poke>(this);
        }
    }
    // Answers one member request by name. A plain member comes back boxed, a method as a freshly
    // bound method value, and the buddy as the bare object, which the library turns into its proxy
    // on the way to Lua. The key must not be null.
    System::Object* GetByLuaIndex(System::String* key) override
    {
        const std::string k = key->ToUTF8();
        if (k == "level")
            return Kelto::Box(level);
        if (k == "twice")
            return LuaMethod::Bind<&Hero::Twice>(this);
        if (k == "poke")
            return LuaMethod::Bind<&Hero::Poke>(this);
        if (k == "churn")
            return LuaMethod::Bind<&Hero::Churn>(this);
        if (k == "buddy")
            return buddy;
        // An unknown name is not an error: Lua gets a single nil.
        return nullptr;
    }
    LuaPObjectProxy* GetLuaProxy() override
    {
        // Keeping one proxy gives the object one identity in Lua; tests compare the pointer it
        // returns, and making a new one per call would break them.
        if (proxy == nullptr)
            proxy = Kelto::New<LuaPObjectProxy>(static_cast<LuaAccessible*>(this));
        return proxy;
    }
};
}  // namespace LuaTests
KELTO_DEFINE_NAMED(LuaTests::Hero, "Tests", "Hero")

namespace
{
using Kelto::testing::RaisedClass;

System::String* S(const std::string& text)
{
    return System::String::FromUTF8(text);
}

// Zeroes the stack below the caller. The frames a test's work ran in keep
// the words it left (an outgrown array of a list, say) wherever later frames
// do not write, and the collector scans those frames: under the heap check,
// whose collections run inside the work, one such word kept the dropped
// objects of an outgrown array now and then through two whole collections.
[[gnu::noinline]] void ClearStackBelow()
{
    // Volatile keeps the compiler from dropping writes that nothing reads. The function must stay
    // out of line, or the array would become part of the caller's own frame instead of lying below
    // it.
    volatile char junk[64 * 1024];
    for (size_t i = 0; i < sizeof(junk); ++i)
        junk[i] = 0;
}

// A class source: a table `name` with the constructor and the given methods.
std::string ClassSource(const std::string& name, const std::string& body)
{
    // The constructor is declared with a dot and takes the class table explicitly. It returns an
    // empty table that falls back on the class through __index, so a field set on an instance
    // hides the class's field of that name without changing it. For the name Twice the text begins
    // "Twice = {}", then "function Twice." and the constructor's name.
    return name + " = {}\nfunction " + name + "." + L::kLuaConstructor + "(cls) return setmetatable({}, {__index = cls}) end\n" +
           body;
}

// The vask.<function> of the host library.
std::string V(const char* function)
{
    // Gives the qualified name as Lua text, ready to be followed by an argument list.
    return std::string(L::kLuaLibraryName) + "." + function;
}

// Builds the argument array of a call in the order given; a null element stands for nil. The array
// belongs to the call's caller, and the binding may write into it when it replaces host objects by
// their proxies.
LuaTable::Args* Args(std::initializer_list<System::Object*> values)
{
    auto* args = LuaTable::Args::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (System::Object* v : values)
        (*args)[i++] = v;
    return args;
}

// Shared ground for the tests below: a captured log, a registered library and a quick way to a Lua
// instance. The interpreter itself is not reset between tests.
class LuaBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first, since the lines after it already create script objects such as the log
        // delegate.
        Kelto::Initialize();
        errors.clear();
        infos.clear();
        // The delegate captures this fixture, so it may stay installed only as long as the fixture
        // lives; TearDown takes it out. Level 2 and above counts as an error, lower levels as
        // information.
        LuaTable::SetLogSink(LuaTable::LogSink::FromLambda([this](int32_t level, System::String* line) {
            (level >= 2 ? errors : infos).push_back(line->ToUTF8());
        }));
        // Static, because the library and the source are registered for the process while a new
        // fixture object is made per test. A test that clears the registered sources has to
        // restore the proxy class itself.
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            VaskLib::Register();
            const std::string proxy = L::kLuaProxyClass;
            // The proxy class's init method stores the datum it is given in self.p. That is why
            // the Lua code in these tests passes h.p, not h, to the library when it reads a host
            // object.
            LuaClass::AddSrc(S(proxy), S(ClassSource(proxy, "function " + proxy + ":" + L::kLuaProxyInit +
                                                                "(p) self.p = p end\n")));
        }
    }
    // Hands logging back to the engine before the fixture, which the delegate points at, is
    // destroyed.
    void TearDown() override { LuaTable::SetLogSink(nullptr); }

    // Registers a source, loads the class and makes one instance. The name must be new to the
    // process or have been unloaded, because a class loads on its first request and a second
    // source under a loaded name would not be run.
    LuaObject* Rules(const std::string& name, const std::string& body)
    {
        LuaClass::AddSrc(S(name), S(ClassSource(name, body)));
        return LuaObject::NewObject(LuaClass::LoadClass(S(name)));
    }
    // Lines of level 2 and above, in order of arrival. A failed Lua call adds exactly one, which
    // several tests count.
    std::vector<std::string> errors;
    // Lines below level 2, such as the one written when a class is loaded.
    std::vector<std::string> infos;
};
}  // namespace

// Covers the step after a successful call: turning the raw Lua value into the requested host type,
// or refusing to.
TEST_F(LuaBindingTest, ResultsConvertToTheRequestedTypeAndRefuseWhatTheyCannotHold)
{
    LuaObject* rules = Rules("Numbers", "function Numbers:echo(x) return x end\n"
                                        "function Numbers:nan() return 0/0 end\n"
                                        "function Numbers:word() return 'twelve' end\n");
    // Halves tell the rounding rules apart. Away from zero, 2.5 gives 3, -2.5 gives -3 and 0.5
    // gives 1; rounding halves to even would give 2, -2 and 0.
    const struct
    {
        double value;
        int64_t asInt64;
    } rounds[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0.5, 1}};
    for (const auto& c : rounds)
        EXPECT_EQ(rules->CallFunc<int64_t>(S("echo"), Args({Kelto::Box(c.value)})), c.asInt64) << c.value;
    // A 32-bit request cuts toward zero where a 64-bit one rounds: 2.9 gives 2, and -2.9 gives -2
    // where a floor would give -3. The last two rows are the ends of the 32-bit range and must
    // still pass. The lowest value is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const struct
    {
        double value;
        int32_t asInt32;
    } truncations[] = {{2.9, 2}, {-2.9, -2}, {2147483647.0, 2147483647}, {-2147483648.0, -2147483647 - 1}};
    for (const auto& c : truncations)
        EXPECT_EQ(rules->CallFunc<int32_t>(S("echo"), Args({Kelto::Box(c.value)})), c.asInt32) << c.value;

    EXPECT_EQ(rules->CallFunc<int32_t>(S("echo"), Args({S(" 17 ")})), 17);  // a numeric string
    // Text that does not read as a number converts to 0 and raises nothing, unlike NaN or a value
    // out of range.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("word"), nullptr), 0);
    EXPECT_FLOAT_EQ(rules->CallFunc<float>(S("echo"), Args({Kelto::Box(0.25)})), 0.25f);
    EXPECT_TRUE(rules->CallFunc<bool>(S("echo"), Args({Kelto::Box(int32_t{0})})));  // only nil and false are false
    EXPECT_FALSE(rules->CallFunc<bool>(S("echo"), Args({Kelto::Box(false)})));
    // A number asked for as a string is given in Lua's text form; a bool has no text, so the next
    // request answers null.
    EXPECT_EQ(rules->CallFunc<System::String*>(S("echo"), Args({Kelto::Box(2.5)}))->ToUTF8(), "2.5");
    EXPECT_EQ(rules->CallFunc<System::String*>(S("echo"), Args({Kelto::Box(true)})), nullptr);
    // A boxed 64-bit integer must read as "5", with no fraction part added on its way through Lua.
    EXPECT_EQ(rules->CallFunc<System::String*>(S("echo"), Args({Kelto::Box(int64_t{5})}))->ToUTF8(), "5");
    // A number carries no host object, so a request for an object type finds null and the cast has
    // nothing to refuse.
    EXPECT_EQ(rules->CallFunc<LuaObject*>(S("echo"), Args({Kelto::Box(1.0)})), nullptr);  // no host object

    // What the result cannot hold.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int64_t>(S("echo"), Args({Kelto::Box(9223372036854775808.0)})); }),
              "OverflowException");
    // 0/0 is NaN, which neither rounding nor truncating can turn into an integer, so both widths
    // raise.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int64_t>(S("nan"), nullptr); }), "OverflowException");
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("nan"), nullptr); }), "OverflowException");
    // 3000000000 lies above 2147483647, so it is refused rather than wrapped to a negative number.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("echo"), Args({Kelto::Box(3e9)})); }), "OverflowException");
    // Refused because of the type, not the value: 1 would fit, but Luas::As has no branch for
    // integers narrower than 32 bits.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int8_t>(S("echo"), Args({Kelto::Box(1.0)})); }), "InvalidCastException");
    // The Lua calls above succeeded, and the refusals came afterwards in Luas::As, so nothing was
    // logged as a failed call.
    EXPECT_TRUE(errors.empty());
}

// A failure must reach the host twice, as one log line and one exception, and must leave the
// interpreter's stack balanced.
TEST_F(LuaBindingTest, AFailedCallLogsOneErrorAndRaisesAndTheStackStaysAsItWas)
{
    LuaObject* rules = Rules("Failing", "function Failing:boom() error('it broke') end\n"
                                        "function Failing:add(a, b) return a + b end\n");
    // Taken before the first call, so that failed lookups and failed calls count toward the
    // balance too.
    const int32_t height = LuaTable::StackHeight();
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("missing"), nullptr); }), "LuaException");
    // An ASSERT, since the code below indexes into errors and needs the counts to be right.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<bool>(S("boom"), nullptr); }), "LuaException");
    ASSERT_EQ(errors.size(), 2u);
    // The Lua message, then the heading of a traceback without levels.
    EXPECT_NE(errors[1].find("it broke"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("stack traceback:"), std::string::npos) << errors[1];

    // Mixes four kinds of access, 250 rounds of each. A single stack slot left behind by one kind
    // would show as a height 250 too large at the end.
    for (int i = 0; i < 1000; ++i)
    {
        switch (i % 4)
        {
            case 0:
                EXPECT_EQ(rules->CallFunc<int32_t>(S("add"), Args({Kelto::Box(i), Kelto::Box(1)})), i + 1);
                break;
            case 1:
                // Setting a field through the binding also makes kept functions be looked up
                // again, so the rounds after this one use a fresh lookup as well as a kept
                // function.
                rules->SetField(S("n"), Kelto::Box(i));
                EXPECT_EQ(rules->GetField<int32_t>(S("n")), i);
                break;
            case 2:
                // The overload without a result type still calls a function that returns
                // something; that value must not remain on the stack.
                rules->CallFunc(S("add"), Args({Kelto::Box(i), Kelto::Box(2)}));
                break;
            default:
                EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int64_t>(S("boom"), nullptr); }), "LuaException");
        }
    }
    EXPECT_EQ(LuaTable::StackHeight(), height);
}

// Follows a class source through its states: registered, replaced, loaded, or failed and dropped.
TEST_F(LuaBindingTest, ClassesLoadOnceFromTheirLastSourceAndAFailedSourceIsGone)
{
    LuaClass::AddSrc(S("Twice"), S(ClassSource("Twice", "function Twice:v() return 1 end\n")));
    // Registered before anything was loaded, so it replaces the source above; the instance answers
    // 2, not 1.
    LuaClass::AddSrc(S("Twice"), S(ClassSource("Twice", "function Twice:v() return 2 end\n")));
    // Registering alone does not load: the class exists from the first LoadClass on.
    EXPECT_FALSE(LuaClass::HasClass(S("Twice")));
    LuaClass* twice = LuaClass::LoadClass(S("Twice"));
    EXPECT_TRUE(LuaClass::HasClass(S("Twice")));
    EXPECT_EQ(LuaClass::LoadClass(S("Twice")), twice);
    EXPECT_EQ(LuaClass::GetClass(S("Twice")), twice);
    EXPECT_EQ(LuaObject::NewObject(twice)->CallFunc<int32_t>(S("v"), nullptr), 2);
    // Exactly one information line, though the class was requested several times: repeated
    // requests return the kept class without loading it.
    EXPECT_EQ(infos.size(), 1u);

    LuaClass::AddSrc(S("Broken"), S("Broken = {"));
    // The unclosed brace fails to compile. The second request finds no source any more, hence the
    // different exception: a broken source is tried once and has to be registered again.
    EXPECT_EQ(RaisedClass([] { LuaClass::LoadClass(S("Broken")); }), "LuaException");
    EXPECT_EQ(RaisedClass([] { LuaClass::LoadClass(S("Broken")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { LuaClass::LoadClass(S("Nowhere")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { LuaClass::GetClass(S("Nowhere")); }), "KeyNotFoundException");
    LuaClass::AddSrc(S("Nameless"), S("x = 1"));  // leaves no table of its name
    // The chunk runs without error, but a class is the global table of its name, and none was
    // left.
    EXPECT_EQ(RaisedClass([] { LuaClass::LoadClass(S("Nameless")); }), "LuaException");

    // Import runs a source once.
    LuaObject* importer = Rules("Importer", "function Importer:take() " + V(L::kLuaImport) +
                                                "('Counted') " + V(L::kLuaImport) + "('Counted') return Counted.runs end\n");
    // Registered after Importer was loaded, which is early enough, because the import sits in a
    // function body and is resolved when that runs. The first run sets runs to 0 + 1 = 1; a second
    // run would find the table and set 2.
    LuaClass::AddSrc(S("Counted"), S("Counted = {runs = (Counted and Counted.runs or 0) + 1}"));
    EXPECT_EQ(importer->CallFunc<int32_t>(S("take"), nullptr), 1);
    // A later call imports again and still sees 1, so the rule holds across calls as well as
    // within one.
    EXPECT_EQ(importer->CallFunc<int32_t>(S("take"), nullptr), 1);
}

// Follows a host object into Lua and back: argument replacement, member reads, method values and
// their invocation.
TEST_F(LuaBindingTest, HostObjectsReachLuaAsTheirProxysObjectAndAreReadThroughTheLibrary)
{
    auto* hero = Kelto::New<LuaTests::Hero>();
    hero->level = 7;
    // Index takes the datum in h.p and a key. A plain member comes back as one value; a method as
    // four: a marker, two numbers and the method value that invoke expects.
    const std::string index = V(L::kLuaIndex), invoke = V(L::kLuaInvokeFunc);
    LuaObject* rules = Rules(
        "Reader", "function Reader:level(h) return " + index + "(h.p, 'level') end\n"
                  "function Reader:count(h, key) return select('#', " + index + "(h.p, key)) end\n"
                  "function Reader:shape(h, key) local m, n, r = " + index + "(h.p, key) return m .. n .. r end\n"
                  "function Reader:twice(h) local _, _, _, f = " + index + "(h.p, 'twice') return " + invoke + "(f, 21, 99) end\n"
                  "function Reader:poke(h) local _, _, _, f = " + index + "(h.p, 'poke') return select('#', " + invoke + "(f, 1)) end\n"
                  "function Reader:same(x) return x end\n"
                  "function Reader:wrong(h) return " + index + "(h, 'level') end\n");
    // Kept in a variable, because the next check looks at what the call did to the array.
    LuaTable::Args* args = Args({hero});
    EXPECT_EQ(rules->CallFunc<int32_t>(S("level"), args), 7);
    EXPECT_EQ((*args)[0], hero->GetLuaProxy()->get_LuaPObject());  // replaced in the caller's array
    EXPECT_EQ(rules->CallFunc<int32_t>(S("count"), Args({hero, S("level")})), 1);
    // Counts what index returns for a method, against a single value for the plain member above.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("count"), Args({hero, S("twice")})), 4);
    // The two numbers after the marker describe the method: Twice, with one parameter and a
    // result, gives 1 and 1, and Poke, with neither, gives 0 and 0.
    EXPECT_EQ(rules->CallFunc<System::String*>(S("shape"), Args({hero, S("twice")}))->ToUTF8(),
              std::string(L::kLuaMethodMarker) + "11");
    EXPECT_EQ(rules->CallFunc<System::String*>(S("shape"), Args({hero, S("poke")}))->ToUTF8(),
              std::string(L::kLuaMethodMarker) + "00");
    // Invoke receives 21 and a surplus 99. The surplus is dropped, and 2 * 21 gives 42.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("twice"), Args({hero})), 42);
    // A void method returns no values at all, not one nil, so select counts 0. The next line
    // proves that it ran all the same.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("poke"), Args({hero})), 0);
    EXPECT_EQ(hero->pokes, 1);
    EXPECT_EQ(rules->CallFunc<int32_t>(S("count"), Args({hero, S("unknown")})), 1);  // nil

    // A wrapped table reaches Lua as itself.
    LuaObject* other = Rules("Other", "");
    EXPECT_EQ(rules->CallFunc<bool>(S("same"), Args({other})), true);
    // A datum of the wrong class fails the Lua call, nothing more.
    const size_t before = errors.size();
    // Here index is handed the argument itself in place of h.p. The argument is a string and no
    // host datum, so the library raises a Lua error and the host sees a failed call.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("wrong"), Args({S("not a table")})); }), "LuaException");
    // The Lua object of a proxy may also be passed directly; it needs no replacement and reads the
    // same. A new Hero has level 0.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("level"), Args({Kelto::New<LuaTests::Hero>()->GetLuaProxy()->get_LuaPObject()})), 0);
    // One more line than before: the wrong datum was logged, and the direct proxy call after it
    // was not a failure.
    EXPECT_EQ(errors.size(), before + 1);
    Kelto::testing::ExpectDeclaredLayouts();
}

// Checks chained reads through host objects, and a proxy whose target changes while its Lua
// identity stays.
TEST_F(LuaBindingTest, AReadableMemberComesAsItsProxyAndAForwarderAnswersForItsTarget)
{
    const std::string index = V(L::kLuaIndex);
    // The inner index returns the buddy in its proxy form, so the code can take .p of it and index
    // again; a bare datum would have no such field.
    LuaObject* rules = Rules("Chain", "function Chain:buddyLevel(h) return " + index + "(" + index +
                                          "(h.p, 'buddy').p, 'level') end\n"
                                          "function Chain:level(h) return " + index + "(h.p, 'level') end\n"
                                          "function Chain:isNil(h, key) return " + index + "(h.p, key) == nil end\n");
    auto* first = Kelto::New<LuaTests::Hero>();
    auto* second = Kelto::New<LuaTests::Hero>();
    first->level = 3;
    second->level = 11;
    first->buddy = second;
    // Gives 11, the buddy's level, where reading the wrong object would give 3.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("buddyLevel"), Args({first})), 11);

    // One forwarder's proxy answers for whichever object it points at now.
    auto* forwarder = Kelto::New<LuaAccessibleProxy>();
    // The pointer is compared again after two changes of target, since one Lua object must serve
    // for whatever the forwarder points at.
    LuaPObjectProxy* shared = forwarder->GetLuaProxy();
    EXPECT_EQ(forwarder->GetLuaProxy(), shared);
    // Without a target, a read answers nil and the call does not fail.
    EXPECT_TRUE(rules->CallFunc<bool>(S("isNil"), Args({forwarder, S("level")})));  // no target
    forwarder->set_Target(first);
    EXPECT_EQ(rules->CallFunc<int32_t>(S("level"), Args({forwarder})), 3);
    forwarder->set_Target(second);
    EXPECT_EQ(rules->CallFunc<int32_t>(S("level"), Args({forwarder})), 11);
    EXPECT_EQ(forwarder->GetLuaProxy(), shared);

    // A disposed proxy lets go of its Lua object and its host object.
    LuaPObjectProxy* own = first->GetLuaProxy();
    // Comes last on purpose: Hero goes on returning this proxy after it is disposed, so later
    // calls with first as an argument would meet a proxy without a Lua object.
    own->Dispose();
    EXPECT_EQ(own->get_LuaPObject(), nullptr);
    EXPECT_EQ(RaisedClass([&] { own->GetValue(S("level")); }), "NullReferenceException");
    // The exception above came from a direct host call and not through Lua, so no failed rule was
    // logged.
    EXPECT_TRUE(errors.empty());
}

// Lists and maps made by Lua are plain host collections; the test works on the same objects from
// both sides.
TEST_F(LuaBindingTest, HostListsAndMapsFromLua)
{
    const std::string lib = L::kLuaLibraryName;
    LuaObject* rules = Rules(
        "Lists",
        "function Lists:list() local l = " + V(L::kLuaCreateList) + "() " + V(L::kLuaListAdd) + "(l, 5) " +
            V(L::kLuaListAdd) + "(l, 'a') " + V(L::kLuaListAdd) + "(l, 'a') " + V(L::kLuaListAdd) + "(l, {}) return l end\n"
        "function Lists:remove(l, v) return " + V(L::kLuaListRemove) + "(l, v) end\n"
        "function Lists:get(l, i) return " + V(L::kLuaListGet) + "(l, i) end\n"
        "function Lists:count(l) return " + V(L::kLuaListCount) + "(l) end\n"
        "function Lists:map() local m = " + V(L::kLuaCreateMap) + "() " + V(L::kLuaMapPut) + "(m, 'k', 'one') " +
            V(L::kLuaMapPut) + "(m, 'k', 'two') " + V(L::kLuaMapRemove) + "(m, 'none') return m end\n"
        "function Lists:has(m, k) return " + V(L::kLuaMapContainsKey) + "(m, k) end\n"
        "function Lists:drop(m, k) " + V(L::kLuaMapRemove) + "(m, k) end\n"
        "function Lists:size(m) return " + V(L::kLuaMapCount) + "(m) end\n"
        "function Lists:badKey(m) " + V(L::kLuaMapPut) + "(m, 1, 'x') end\n"
        "function Lists:notAList(m) return " + V(L::kLuaListCount) + "(m) end\n");
    // The list travels back as a datum and must be exactly the host's list type, since the checks
    // below read its elements without Lua.
    auto* list = Kelto::Cast<System::Collections::Generic::List<System::Object*>>(
        rules->CallFunc<System::Object*>(S("list"), nullptr));
    ASSERT_NE(list, nullptr);
    // An ASSERT, because the elements are read by index next: null, "a", "a" and the kept table.
    ASSERT_EQ(list->get_Count(), 4);
    EXPECT_EQ(list->get_Item(0), nullptr);  // a number adds an empty element
    EXPECT_EQ(static_cast<System::String*>(list->get_Item(1))->ToUTF8(), "a");
    EXPECT_NE(dynamic_cast<LuaHandle*>(list->get_Item(3)), nullptr);  // a table the host keeps
    EXPECT_FALSE(rules->CallFunc<bool>(S("remove"), Args({list, S("b")})));
    // Removes the first match only: of the two "a" one remains and the count falls from 4 to 3.
    // The removal of "b" above reports false and changes nothing.
    EXPECT_TRUE(rules->CallFunc<bool>(S("remove"), Args({list, S("a")})));
    EXPECT_EQ(rules->CallFunc<int32_t>(S("count"), Args({list})), 3);
    // Indexes are zero-based as on the host, so 1 is the second element, the "a" that remained.
    EXPECT_EQ(rules->CallFunc<System::String*>(S("get"), Args({list, Kelto::Box(1)}))->ToUTF8(), "a");
    // An index past the end raises on the host inside the library function; it surfaces as a
    // failed Lua call and does not pass through the interpreter as its own exception.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<System::Object*>(S("get"), Args({list, Kelto::Box(9)})); }), "LuaException");

    System::Object* map = rules->CallFunc<System::Object*>(S("map"), nullptr);
    // The script put the same key twice and removed an absent one, so a single entry is left and
    // neither step failed.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("size"), Args({map})), 1);
    EXPECT_TRUE(rules->CallFunc<bool>(S("has"), Args({map, S("k")})));
    auto* hostSide = Kelto::Cast<System::Collections::Generic::Dictionary<System::Object*, System::Object*>>(map);
    ASSERT_NE(hostSide, nullptr);
    EXPECT_EQ(static_cast<System::String*>(hostSide->get_Item(S("k")))->ToUTF8(), "two");  // the later value
    rules->CallFunc(S("drop"), Args({map, S("k")}));
    EXPECT_FALSE(rules->CallFunc<bool>(S("has"), Args({map, S("k")})));
    EXPECT_EQ(rules->CallFunc<int32_t>(S("size"), Args({map})), 0);
    // A number as a key is refused, whereas a list accepts a number and stores an empty element.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc(S("badKey"), Args({map})); }), "LuaException");
    // The library checks the kind of collection it is given: a map passed to a list function fails
    // the call.
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("notAList"), Args({map})); }), "LuaException");

    // The host classes with their Lua members.
    auto* hostList = Kelto::New<LuaList>();
    hostList->Add(S("x"));
    EXPECT_FALSE(hostList->Remove(S("y")));
    // A member that Lua may call comes back as a method value; a name the list does not offer
    // gives null, as the next line shows.
    EXPECT_NE(dynamic_cast<LuaMethod*>(hostList->GetByLuaIndex(S(L::kLuaMemberCount))), nullptr);
    EXPECT_EQ(hostList->GetByLuaIndex(S(L::kLuaMemberHas)), nullptr);
    auto* hostMap = Kelto::New<LuaMap>();
    hostMap->Add(S("k"), S("1"));
    // Adding under an existing key replaces the value and raises nothing, so the count stays 1.
    hostMap->Add(S("k"), S("2"));
    EXPECT_EQ(hostMap->Count(), 1);
    EXPECT_EQ(static_cast<System::String*>(hostMap->Get(S("k")))->ToUTF8(), "2");
    EXPECT_EQ(RaisedClass([&] { hostMap->Get(S("none")); }), "KeyNotFoundException");
}

// Two kinds of bounds: which globals a rule can reach, and how much work and memory one call may
// use.
TEST_F(LuaBindingTest, TheSandboxReachesNoMachineAndCapsEveryCall)
{
    // Reach looks a name up in _G. Binary dumps a function to bytecode and requires both loaders
    // to turn it down. Hog joins the counter to each string so that no two are equal and memory
    // really grows.
    LuaObject* rules = Rules(
        "Sandbox",
        "function Sandbox:reach(name) return _G[name] ~= nil end\n"
        "function Sandbox:binary() local f = string.dump(function() return 1 end) "
        "return load(f) == nil and loadstring(f) == nil end\n"
        "function Sandbox:text() return load('return 5')() end\n"
        "function Sandbox:spin() while true do end end\n"
        "function Sandbox:hog() local t = {} local i = 0 while true do i = i + 1 t[i] = string.rep('x', 4096) .. i end end\n"
        "function Sandbox:one() return 1 end\n"
        "function Sandbox:draws() return math.random ~= nil or math.randomseed ~= nil or math.floor == nil end\n");
    for (const char* name : {"io", "os", "require", "dofile", "loadfile", "debug", "package"})
        EXPECT_FALSE(rules->CallFunc<bool>(S("reach"), Args({S(name)}))) << name;
    // The counterpart of the loop above: it shows that reach can answer true, so the false answers
    // there mean something.
    for (const char* name : {"string", "table", "math", "pairs", "load"})
        EXPECT_TRUE(rules->CallFunc<bool>(S("reach"), Args({S(name)}))) << name;
    EXPECT_TRUE(rules->CallFunc<bool>(S("binary"), nullptr));
    // The function is true if either random function exists or if floor is missing, so false means
    // that just the draws were taken out of an otherwise usable math library.
    EXPECT_FALSE(rules->CallFunc<bool>(S("draws"), nullptr));  // no draws outside the battle's generator
    EXPECT_EQ(rules->CallFunc<int32_t>(S("text"), nullptr), 5);

    // A reference to the limits in force: changes apply to the calls that follow. The copy beside
    // it is what gets restored at the end.
    luaimpl::Limits& limits = luaimpl::CurrentLimits();
    const luaimpl::Limits saved = limits;
    limits.instructions = 2000000;
    // Leaves 8 MiB above what is in use now, since earlier tests have left their classes in the
    // interpreter. With strings of a little over 4096 bytes, hog reaches it after about 2000
    // rounds.
    limits.memoryBytes = luaimpl::MemoryInUse() + (size_t(8) << 20);
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc(S("spin"), nullptr); }), "LuaException");
    EXPECT_NE(errors.back().find(luaimpl::kBudgetMessage), std::string::npos) << errors.back();
    // With the small budget still in place, hog might stop for its instructions, and the memory
    // cap would go unchecked.
    limits.instructions = saved.instructions;  // the cap, not the budget
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc(S("hog"), nullptr); }), "LuaException");
    EXPECT_NE(errors.back().find("memory"), std::string::npos) << errors.back();
    // The cap is a hard ceiling: use must not pass it even while the error is raised and logged.
    EXPECT_LE(luaimpl::MemoryInUse(), limits.memoryBytes);
    // Running out of memory ends one call and leaves the interpreter working.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("one"), nullptr), 1);  // still usable
    // The limits outlive the test. Only EXPECT checks stand above, so a failed one does not skip
    // this line.
    limits = saved;
}

namespace
{
// Runs `code` (a chunk returning values) and shows its results, "error" when it fails.
const char* const kShowResults =
    "local code = ...\n"
    "local function show(ok, ...)\n"
    "  if not ok then return 'error' end\n"
    "  local t = {}\n"
    "  for i = 1, select('#', ...) do local v = select(i, ...) t[i] = type(v) .. ':' .. tostring(v) end\n"
    "  return table.concat(t, ',')\n"
    "end\n"
    "return show(pcall(load(code)))\n";

// Runs the code in a private interpreter with Lua's own string library and describes the results
// in the same text form. This is the reference that the binding's replacements are measured
// against.
std::string ShowInPlainLua(const std::string& code)
{
    lua_State* L = luaL_newstate();
    // Opens just the libraries the snippets use. Each call leaves its module on the stack, which
    // the settop below clears.
    luaL_requiref(L, "_G", luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_settop(L, 0);
    // Cannot equal a real answer, which is empty, "error" or starts with a type name. A reference
    // that fails to run therefore shows up as a mismatch and does not pass by accident.
    std::string shown = "(the reference failed)";
    if (luaL_loadstring(L, kShowResults) == LUA_OK)
    {
        // The chunk reads the code as its first vararg, just as the Patterns method does with its
        // own.
        lua_pushstring(L, code.c_str());
        if (lua_pcall(L, 1, 1, 0) == LUA_OK && lua_isstring(L, -1))
            shown = lua_tostring(L, -1);
    }
    // The result was copied into a std::string before this, because text obtained from Lua belongs
    // to the state that is closed here.
    lua_close(L);
    return shown;
}
}  // namespace

// The sandbox's pattern functions must be indistinguishable from the library's in number, type and
// value of results, and in which inputs they reject.
TEST_F(LuaBindingTest, BoundedPatternFunctionsAnswerAsTheLibrarysOwn)
{
    // The same Lua text serves as the method's body here and as a whole chunk in the reference.
    // The colon form takes self off, so the vararg holds the code in both.
    LuaObject* rules = Rules("Patterns", std::string("function Patterns:show(...)\n") + kShowResults + "end\n");
    // A result is shown as type and value: finding 'l+' in 'hello' gives "number:3,number:4".
    // Where several calls share a return, Lua keeps one value of each call but the last. Failures
    // compare as "error", so the wording of messages is not part of the check.
    const char* const cases[] = {
        "return string.find('hello world', 'o w')",
        "return string.find('hello', 'l+')",
        "return string.find('hello', '(l)(l)')",
        "return string.find('hello', '()ll()')",
        "return string.find('hello', 'l', -2)",
        "return string.find('hello', '', 10)",
        "return string.find('hello', '', 6)",
        "return string.find('hello', '', -10)",
        "return string.find('hello', '^h'), string.find('hello', '^e')",
        "return string.find('a.b', '.', 1, true), string.find('a+b', '+', 1, true)",
        "return string.find('abcabc', 'ca', 1, true), string.find('abc', 'abcd', 1, true)",
        "return string.find('abc', '[a-b]+'), string.find('abc', '[^a]+')",
        "return string.find('x]y', '[]]'), string.find('a-b', '[a%-]+'), string.find('a^b', '[%^b]+')",
        "return string.match('THE (quick) fox', '%((%a+)%)')",
        "return string.match('  trim me  ', '^%s*(.-)%s*$')",
        "return string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "return string.find('f(a(b)c)d', '%b()'), string.find('f(a(b', '%b()')",
        "return string.find('THE quick', '%f[%a]%a+', 4), string.match('hello world', '%f[%w]%w+$')",
        "return string.find('hello hello', '(h%a+) %1'), string.find('ab ba', '(a)(b) %2%1')",
        "return string.find('abc', 'b*'), string.find('aaa', 'a-b'), string.find('aaab', 'a-b')",
        "return string.match('12.5e3', '^[+-]?%d+%.?%d*[eE]?%d*$'), string.match('1x', '^%d+$')",
        "return string.find('\\0a\\0', '%z'), string.find('a\\0b', '\\0', 1, true), string.find('a\\0b', '[\\0]')",
        "return string.match('2024-01-02', '(%d+)-(%d+)-(%d+)')",
        "return string.match('hello', '.-l'), string.match('hello', '(h)(e)(l)(l)(o)'), string.match('hello', '()')",
        "return string.match('$100', '%$(%d+)'), string.match('a$b', 'a$b'), string.match('ab', 'b$')",
        "return string.match('abc', '^(a)', 2), string.match('hello', 'l', -1), string.match('hello', 'l?l?o')",
        "return string.match('a,b;c', '%p'), string.match('A1b2', '%u%d%l%d'), string.match('tab\\there', '%c')",
        "return string.match('xyz09AF', '%x+'), string.match('G!', '%X%W'), string.match(' \\n', '%S'), "
        "string.match('abc', '%g+'), string.match('ab12', '%D+%A')",
        "return string.match('[[x]]', '%[(%b[])%]'), string.match('a.b', 'a.b'), string.match('a.b', 'a%.b')",
        "return ('hello'):find('l'), ('hello'):match('(h)(.)'), ('a-b'):gsub('-', '+')",
        "return string.gsub('hello world', 'o', '0')",
        "return string.gsub('hello world', '(%w+)', '<%1>')",
        "return string.gsub('hello', '', '-')",
        "return string.gsub('abc', '%w', '%0%0'), string.gsub('abc', 'b', '%%')",
        "return string.gsub('abc', '%w', {a = '1', b = false, c = 7})",
        "return string.gsub('abc', '%w', function(c) return c:upper() end)",
        "return string.gsub('abc', '%w', function(c) if c == 'b' then return nil end return 'x' end)",
        "return string.gsub('hello world', 'o', '0', 1), string.gsub('hello', 'l', 'L', 0)",
        "return string.gsub('hello', 'l', 'L', -1)",
        "return string.gsub('abc', '^a', 'X'), string.gsub('aaa', '^a', 'X'), string.gsub('abc', '()', '%1')",
        "return string.gsub('abc', 'b', 5), string.gsub('hello', '.-', 'x'), string.gsub('abc', 'a*', '-')",
        "return string.gsub('one two  three', '%s+', ' '), string.gsub(123, '2', 'x')",
        "return string.gsub('abc', '(a)(b)', '%2%1'), string.gsub('a b', '(%w+) (%w+)', '%2 %1')",
        "local t = {} for w in string.gmatch('one two three', '%a+') do t[#t + 1] = w end return table.concat(t, '|')",
        "local t = {} for k, v in string.gmatch('k=v, a=b', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
        "return table.concat(t, '|')",
        "local t = {} for w in string.gmatch('abc', '') do t[#t + 1] = '<' .. w .. '>' end return table.concat(t)",
        "local t = {} for w in string.gmatch('abc', '%a*') do t[#t + 1] = '<' .. w .. '>' end return table.concat(t)",
        "local t = {} for w in string.gmatch('^a^b', '^%a') do t[#t + 1] = w end return table.concat(t, '|')",
        "local t = {} for p in string.gmatch('a1b2', '()%d') do t[#t + 1] = p end return table.concat(t, '|')",
        "local f = string.gmatch('ab', '.') return f(), f(), f(), f()",
        // Malformed patterns and replacements fail as the library's do.
        "return string.find('abc', '%')",
        "return string.find('abc', '[a')",
        "return string.find('abc', '(a')",
        "return string.find('abc', 'a)')",
        "return string.find('abc', '%1')",
        "return string.find('abc', '%f')",
        "return string.find('x', '%bx')",
        "return string.gsub('abc', 'b', '%2')",
        "return string.gsub('abc', 'b', '%x')",
        "return string.gsub('abc', 'b', true)",
        "return string.gsub('abc', 'b', function() return {} end)",
        "return string.find({}, 'a')",
    };
    for (const char* code : cases)
        EXPECT_EQ(rules->CallFunc<System::String*>(S("show"), Args({S(code)}))->ToUTF8(), ShowInPlainLua(code)) << code;
}

// Each probe is a way to go on working past the budget: catching the error, spending time inside
// library functions, or leaving a finaliser behind.
TEST_F(LuaBindingTest, NoRuleCodeOutlastsItsBudget)
{
    // Load compiles the probe inside the call, so compiling and running happen under the same
    // limits.
    LuaObject* rules = Rules("Probes", "function Probes:run(code) return load(code)() end\n"
                                       "function Probes:one() return 1 end\n");
    const struct
    {
        const char* code;
        // Text the logged error must contain, which tells a stop by the budget from some other
        // failure of the probe.
        const char* message;
    } probes[] = {
        {"while true do pcall(function() while true do end end) end", luaimpl::kBudgetMessage},
        {"while true do xpcall(function() while true do end end, function(e) return e end) end", luaimpl::kBudgetMessage},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end",
         luaimpl::kBudgetMessage},
        {"while true do pcall(pcall, pcall, error) end", luaimpl::kBudgetMessage},
        {"return string.find(string.rep('a', 100), '.-.-.-.-b')", luaimpl::kBudgetMessage},
        {"return pcall(string.find, string.rep('a', 200), '.-.-.-.-b')", luaimpl::kBudgetMessage},
        {"return ('a'):rep(200):match('(.-)(.-)(.-)(.-)b')", luaimpl::kBudgetMessage},
        {"return string.gsub(string.rep('a', 100), '.-.-.-.-b', '')", luaimpl::kBudgetMessage},
        {"for w in string.gmatch(string.rep('a', 100), '.-.-.-.-b') do end", luaimpl::kBudgetMessage},
        {"local s = string.rep('a', 1000000) local n = string.rep('a', 1000) .. 'b' "
         "for i = 1, 1000000 do s:find(n, 1, true) end",
         luaimpl::kBudgetMessage},
        // Library functions whose work grows with their input are charged for it.
        {"for i = 1, 1000000 do local x = ('a'):rep(1000000) end", luaimpl::kBudgetMessage},
        {"local t = {} for i = 1, 20000 do t[i] = i end for i = 1, 1000000 do table.insert(t, 1, i) table.remove(t, 1) end",
         luaimpl::kBudgetMessage},
        {"local t = {} for i = 1, 20000 do t[i] = -i end for i = 1, 1000000 do table.sort(t) end", luaimpl::kBudgetMessage},
        {"for i = 1, 1000000 do table.unpack({}, 1, 100000) unpack({}, 1, 100000) end", luaimpl::kBudgetMessage},
        {"setmetatable({}, {__gc = function() while true do end end})", "__gc"},
        {"local t = setmetatable({}, {__gc = false})", "__gc"},
    };
    luaimpl::Limits& limits = luaimpl::CurrentLimits();
    const luaimpl::Limits saved = limits;
    // Small, so the probes end quickly, yet a pattern probe must still exceed it in one call. Four
    // lazy items over 100 letters with no b to find can be split in about 4.6 million ways from
    // the first start alone. Such work executes almost no Lua instructions, so it has to be
    // charged by the matcher itself.
    limits.instructions = 500000;
    for (const auto& probe : probes)
    {
        // Exactly one new line per probe is expected; this also shows that errors caught inside
        // the Lua code did not let the call end as a success.
        const size_t before = errors.size();
        EXPECT_EQ(RaisedClass([&] { rules->CallFunc(S("run"), Args({S(probe.code)})); }), "LuaException") << probe.code;
        ASSERT_EQ(errors.size(), before + 1) << probe.code;
        EXPECT_NE(errors.back().find(probe.message), std::string::npos) << probe.code << ": " << errors.back();
        EXPECT_EQ(rules->CallFunc<int32_t>(S("one"), nullptr), 1);  // the next entry has its whole budget
    }
    // A metatable given __gc after the fact marks nothing for finalisation.
    rules->CallFunc(S("run"), Args({S("local mt = {} setmetatable({}, mt) mt.__gc = function() while true do end end")}));
    // Had the table been marked, this full collection would run its endless finaliser. That it
    // returns is the check.
    lua_gc(luaimpl::State(), LUA_GCCOLLECT, 0);
    limits = saved;
}

// The binding's own byte count, on which the memory cap rests, must agree with Lua's.
TEST_F(LuaBindingTest, TheMemoryCountStaysExactThroughLoadsAndCollections)
{
    LuaObject* rules = Rules("Loader", "function Loader:many(n) for i = 1, n do load('return ' .. i) end end\n");
    lua_State* L = luaimpl::State();
    // Lua reports its size in two parts, whole kibibytes and the remaining bytes. A size of 70000
    // comes as 68 and 368, and 68 * 1024 + 368 is 70000 again.
    const auto luaCount = [L] { return size_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L, LUA_GCCOUNTB, 0)); };
    // Collects garbage of earlier tests first, so that the later comparison measures this test's
    // work alone.
    lua_gc(L, LUA_GCCOLLECT, 0);
    const size_t before = luaimpl::MemoryInUse();
    EXPECT_EQ(before, luaCount());
    // Compiles 20000 different chunks and drops them at once; a free that went uncounted would add
    // up.
    rules->CallFunc(S("many"), Args({Kelto::Box(int32_t{20000})}));
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(luaimpl::MemoryInUse(), luaCount());
    // The slack is 65536 bytes, about 3 per chunk, so even a tiny loss on each load would go over
    // it.
    EXPECT_LT(luaimpl::MemoryInUse(), before + 64 * 1024);
}

// Rules share one interpreter, so a rule that alters the globals, the libraries or the collector
// must not affect rules that run later.
TEST_F(LuaBindingTest, NoRuleChangesWhatTheNextOneSees)
{
    // Each pair is a change one rule tries to make and an expression, run by another rule, that is
    // true only if the change did not last.
    const struct
    {
        const char* poison;
        const char* check;
    } cases[] = {
        {"getmetatable('').__index.upper = function() return 'poisoned' end",
         "return ('a'):upper() == 'A' and string.upper('a') == 'A'"},
        {"tostring = function() return 'poisoned' end", "return tostring(1) == '1'"},
        {"string.upper = nil; string.rep = nil", "return string.upper('a') == 'A' and ('a'):rep(2) == 'aa'"},
        {"rawset(string, 'len', nil) rawset(_G, 'pairs', nil)", "return string.len('ab') == 2 and pairs ~= nil"},
        {"table.insert = nil math.floor = function() return 0 end", "return table.insert ~= nil and math.floor(2.5) == 2"},
        {"load('print = nil  ipairs = nil')()", "return print ~= nil and ipairs ~= nil"},
        {"setmetatable(_G, {__index = function() return 'poisoned' end})", "return undefinedName == nil"},
        {"collectgarbage('stop')", "return collectgarbage == nil"},
        {"vask.import = nil", "return vask.import ~= nil"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Numbers the class names, Poison0 and Check0 for the first pair, so that each pair loads
        // classes of its own.
        const std::string id = std::to_string(n++);
        LuaObject* poison = Rules("Poison" + id, "function Poison" + id + ":run() " + c.poison + " end\n");
        // Two outcomes are accepted: the change is refused with an error, or it succeeds and is
        // gone afterwards. The check below decides alike in both.
        try
        {
            poison->CallFunc(S("run"), nullptr);
        }
        catch (const Kelto::ScriptThrow&)
        {
            // Refused outright is as good.
        }
        // Loaded after the poison ran, so the loading of a class is covered as well as the call.
        LuaObject* check = Rules("Check" + id, "function Check" + id + ":run() " + c.check + " end\n");
        EXPECT_TRUE(check->CallFunc<bool>(S("run"), nullptr)) << c.poison;
        // Asks the interpreter directly, since a stopped collector would not show in a rule's
        // results.
        EXPECT_EQ(lua_gc(luaimpl::State(), LUA_GCISRUNNING, 0), 1) << c.poison;
    }
}

// A Lua table held by the host takes a registry slot. Collected holders queue their release, and
// the slots come back when the queue runs.
TEST_F(LuaBindingTest, TablesTheHostDropsGiveTheirRegistrySlotsBackAtTheFramesEnd)
{
    // Adds n new tables to a host list, each held there by a handle of its own.
    LuaObject* rules = Rules("Keeper", "function Keeper:fill(l, n) for i = 1, n do " + V(L::kLuaListAdd) +
                                           "(l, {i}) end end\n");
    auto* kept = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    // Roots the list itself, so the collections below can free its dropped elements but not the
    // list.
    Kelto::Handle<System::Object> keep(kept);
    // Settles what earlier tests left behind; otherwise their late releases would lower the count
    // while this test is measuring.
    Kelto::Collect();
    Scripting::RunQueuedScriptHandleReleases();
    const int before = luaimpl::RegistryReferences();
    // The work has its own frame, so its locals lie below this function's frame when the stack is
    // cleared.
    [&] {
        rules->CallFunc(S("fill"), Args({kept, Kelto::Box(int32_t{5000})}));
        for (int i = 0; i < 5000; ++i)
            LuaObject::NewObject(rules->get_Clazz());
    }();
    ASSERT_EQ(kept->get_Count(), 5000);
    // 5000 handles in the list and 5000 instances that nothing keeps make 10000 slots, and these
    // are still taken, because releases wait for the queue.
    EXPECT_GE(luaimpl::RegistryReferences(), before + 10000);
    // Drops the last hold on the handles. Clearing the stack has to follow this and precede the
    // collections, or stale words could keep some objects alive.
    kept->Clear();
    ClearStackBelow();
    Kelto::Collect();
    Kelto::Collect();
    // The frame's end step: the releases run on the main thread.
    Scripting::RunQueuedScriptHandleReleases();
    // Leaves room for a few slots that differ for other reasons; against the 10000 taken, a real
    // leak would be far outside it.
    EXPECT_NEAR(luaimpl::RegistryReferences(), before, 16);
}

// Functions are kept between calls for speed; the test fixes when a replacement has to be noticed.
TEST_F(LuaBindingTest, ACallFindsTheFunctionAssignedSinceTheLastOne)
{
    LuaObject* rules = Rules("Switching", "function Switching:value() return 1 end\n"
                                          "function Switching:swap() self.value = function() return 4 end end\n");
    EXPECT_EQ(rules->CallFunc<int32_t>(S("value"), nullptr), 1);
    EXPECT_EQ(rules->CallFunc<int32_t>(S("value"), nullptr), 1);  // the kept function
    // Assigned by the host, on the instance or on its class.
    LuaObject* maker = Rules("Maker", "function Maker:keep(l) " + V(L::kLuaListAdd) + "(l, function() return 3 end) end\n");
    // The host gets hold of a Lua function by letting Lua add it to a list, which stores a handle.
    auto* list = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    maker->CallFunc(S("keep"), Args({list}));
    ASSERT_NE(dynamic_cast<LuaHandle*>(list->get_Item(0)), nullptr);
    // The handle is pushed as the function it stands for, and lands on the instance, where it
    // hides the class's version.
    rules->SetField(S("value"), list->get_Item(0));
    EXPECT_EQ(rules->CallFunc<int32_t>(S("value"), nullptr), 3);
    // Both places must be emptied: with just the instance cleared, the lookup would fall back on
    // the class. With neither left, the call fails and does not run the function kept from before.
    rules->get_Clazz()->SetField(S("value"), nullptr);
    rules->SetField(S("value"), nullptr);
    EXPECT_EQ(RaisedClass([&] { rules->CallFunc<int32_t>(S("value"), nullptr); }), "LuaException");
    // Assigned by Lua code: seen once the kept functions are forgotten.
    rules->CallFunc(S("swap"), nullptr);
    LuaTable::ForgetCachedCalls();
    // The function that swap put on the instance answers 4. Lua's own assignments do not pass
    // through the binding, hence the explicit forgetting before this call.
    EXPECT_EQ(rules->CallFunc<int32_t>(S("value"), nullptr), 4);
    // A table argument and a handle reach Lua as themselves on the kept path too.
    LuaObject* echo = Rules("Echo", "function Echo:same(a, b) return a == b end\n"
                                    "function Echo:call(f) return f() end\n");
    // Made twice, because the first call looks the function up and the second may use the kept
    // one; both must pass the arguments alike.
    EXPECT_TRUE(echo->CallFunc<bool>(S("same"), Args({rules, rules})));
    EXPECT_TRUE(echo->CallFunc<bool>(S("same"), Args({rules, rules})));
    EXPECT_EQ(echo->CallFunc<int32_t>(S("call"), Args({list->get_Item(0)})), 3);
    EXPECT_EQ(echo->CallFunc<int32_t>(S("call"), Args({list->get_Item(0)})), 3);
}

// Unloading clears the names and sources, while instances the host still holds go on working.
TEST_F(LuaBindingTest, UnloadingForgetsEveryClassAndSource)
{
    // Starts from an empty set, so that what earlier tests loaded plays no part here.
    LuaClass::UnloadAll();
    LuaClass::AddSrc(S("Before"), S(ClassSource("Before", "function Before:v() return 1 end\n")));
    // Registered but not loaded, to show that unloading drops waiting sources as well as loaded
    // classes.
    LuaClass::AddSrc(S("Pending"), S("Pending = {}"));
    LuaObject* before = LuaObject::NewObject(LuaClass::LoadClass(S("Before")));
    LuaClass::UnloadAll();
    EXPECT_FALSE(LuaClass::HasClass(S("Before")));
    EXPECT_EQ(RaisedClass([] { LuaClass::LoadClass(S("Pending")); }), "ArgumentException");
    EXPECT_EQ(before->CallFunc<int32_t>(S("v"), nullptr), 1);  // an instance keeps its class
    LuaObject* after = Rules("After", "function After:sees() return Before ~= nil end\n");
    // The class's global name is gone from Lua too, although an instance of it is still alive.
    EXPECT_FALSE(after->CallFunc<bool>(S("sees"), nullptr));
    // The name is free again and takes a new source: this instance answers 2 while the older one
    // kept its own table.
    LuaObject* again = Rules("Before", "function Before:v() return 2 end\n");
    EXPECT_EQ(again->CallFunc<int32_t>(S("v"), nullptr), 2);
    // The proxy class the fixture registers once comes back for the tests after this one.
    const std::string proxy = L::kLuaProxyClass;
    // SetUp's flag stays set, so it would not register this source again.
    LuaClass::AddSrc(S(proxy), S(ClassSource(proxy, "function " + proxy + ":" + L::kLuaProxyInit + "(p) self.p = p end\n")));
}

// CallFuncWith has two roads, over an array and by pushing values directly; both must give Lua the
// same arguments.
TEST_F(LuaBindingTest, ACallOverGivenValuesAnswersAsOverAnArrayOnTheFirstCallAndTheKeptOne)
{
    auto* hero = Kelto::New<LuaTests::Hero>();
    hero->level = 7;
    // A host object without a Lua proxy, so it travels as a light user datum and needs no
    // conversion.
    auto* plain = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    LuaObject* rules = Rules("Valued", "function Valued:shape(a, b, c, d) return type(a) .. type(b) .. type(c) .. tostring(d) end\n"
                                       "function Valued:sum(a, b) return a + b end\n"
                                       "function Valued:level(h) return " + V(L::kLuaIndex) + "(h.p, 'level') end\n"
                                       "function Valued:same(a, b) return a == b end\n");
    // One value of each kind: an object, a default LuaArg that means nil, a text and an unboxed
    // number. Lua's type names and the number's text join to "userdatanilstring2.5".
    const LuaArg mixed[] = {LuaArg::Of(plain), LuaArg{}, LuaArg::Of(S("text")), LuaArg::Number(2.5)};
    const LuaArg sum[] = {LuaArg::Number(40), LuaArg::Number(2)};
    const LuaArg proxied[] = {LuaArg::Of(hero)};
    // The same object twice must compare equal in Lua, which holds for light user data with the
    // same address.
    const LuaArg twice[] = {LuaArg::Of(plain), LuaArg::Of(plain)};
    const int32_t height = LuaTable::StackHeight();
    // The first call finds the function over an array; the second pushes the values itself.
    for (int32_t round = 0; round < 2; ++round)
    {
        EXPECT_EQ(rules->CallFuncWith<System::String*>(S("shape"), mixed, 4)->ToUTF8(), "userdatanilstring2.5") << round;
        EXPECT_EQ(rules->CallFuncWith<int32_t>(S("sum"), sum, 2), 42) << round;
        EXPECT_EQ(rules->CallFuncWith<int32_t>(S("level"), proxied, 1), 7) << round;  // through its proxy
        EXPECT_TRUE(rules->CallFuncWith<bool>(S("same"), twice, 2)) << round;
        // Asks for another result type from the function just used: what is kept is the function,
        // and the conversion is chosen per call.
        EXPECT_FLOAT_EQ(rules->CallFuncWith<float>(S("sum"), sum, 2), 42.0f) << round;
    }
    // Unlike the array given to CallFunc, which has its elements replaced, these values are the
    // caller's and constant.
    EXPECT_EQ(proxied[0].object, hero);  // the caller's values stay as given
    // A count of 1 passes just the 40, so b is nil and the addition fails in Lua.
    EXPECT_EQ(RaisedClass([&] { rules->CallFuncWith<int32_t>(S("sum"), sum, 1); }), "LuaException");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(LuaTable::StackHeight(), height);
}

// A method value that Lua code holds, as a judge holds the one it asked
// for, survives collections in the middle of the call: it travels as a light
// user datum, which Lua keeps in its heap, a root the collector scans at
// every mark (a freed one would be a poke, made in its place, by the end).
TEST_F(LuaBindingTest, AMethodValueLuaHoldsSurvivesCollectionsInTheMiddleOfTheCall)
{
    auto* hero = Kelto::New<LuaTests::Hero>();
    const std::string index = V(L::kLuaIndex), invoke = V(L::kLuaInvokeFunc);
    // The order matters: f is fetched first, then churn runs its collections, and only then is f
    // invoked. In between, nothing but the Lua local refers to it.
    LuaObject* rules = Rules("Churner", "function Churner:judge(h) local _, _, _, f = " + index + "(h.p, 'twice') "
                                        "local _, _, _, c = " + index + "(h.p, 'churn') " + invoke +
                                        "(c) return " + invoke + "(f, 21) end\n");
    const size_t collections = Kelto::GetCollectionCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rules->CallFunc<int32_t>(S("judge"), Args({hero})), 42);
    // Three calls with three collections each make 9; fewer would mean that the method value was
    // not put to the test.
    EXPECT_GE(Kelto::GetCollectionCount(), collections + 9);
    // Churn only binds Poke and does not call it, so a count above 0 would mean that f had turned
    // into one of those values.
    EXPECT_EQ(hero->pokes, 0);
}
