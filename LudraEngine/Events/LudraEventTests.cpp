/*
 * Checks events from stored listener data to the calls that result. Listeners append
 * "label.method" text to one shared vector, and the tests compare it with the exact sequence
 * expected, so order, duplicates and omissions all show. The fixture starts the runtime, empties
 * the records, hooks the log and makes two listeners of one class, a and b. Stored listeners are
 * written straight into an event's data, which takes effect only at its first invocation or at the
 * next one after OnAfterDeserialize.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Events/LudraEvent.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace EventTests
{
using Kelto::Game::kKeltoAssembly;
using namespace LudraEngine::Events;

// Filled in the order listeners run. Tests with several phases clear it between them, so each
// expectation covers one phase only.
std::vector<std::string> g_Calls;

class Token : public LudraEngine::Object
{
    KELTO_SCRIPT_CLASS(LudraEngine::Object)
};
// A sibling of Token: both are engine objects but neither derives from the other, so an instance
// fails a check for Token while still fitting an engine-object field.
class OtherToken : public LudraEngine::Object
{
    KELTO_SCRIPT_CLASS(LudraEngine::Object)
};

class BaseListener : public LudraEngine::Object
{
    KELTO_SCRIPT_CLASS(LudraEngine::Object)
public:
    KELTO_MEMBER(System::String*, label);
    void Ctor(const char* name)
    {
        label = System::String::FromUTF8(name);
        // Alive to the engine's null comparison without a native object.
        m_CachedPtr = this;
    }
    void Log(const std::string& what) { g_Calls.push_back(label->ToUTF8() + "." + what); }

    // Declared again in Listener with the same signature; the "Base." text would reveal a search
    // that picked the wrong one.
    KELTO_METHOD_DECL(void, Shared, ()) { Log("Base.Shared"); }
    // An int could reach this parameter only by boxing, and the method search refuses to pair a
    // primitive with a non-primitive.
    KELTO_METHOD_DECL(void, OnlyObject, (System::Object*)) { Log("OnlyObject"); }

private:
    // Reached only by a search that walks up from Listener and ignores access.
    KELTO_METHOD_DECL(void, Hidden, ()) { Log("Hidden"); }
};

class Listener : public BaseListener
{
    KELTO_SCRIPT_CLASS(BaseListener)
public:
    KELTO_METHOD_DECL(void, Shared, ()) { Log("Derived.Shared"); }
    KELTO_METHOD_DECL(void, OnVoid, ()) { Log("Void"); }
    KELTO_METHOD_DECL(void, OnInt, (int32_t v)) { Log("Int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 2.5 is recorded as "Float 2.500000".
    KELTO_METHOD_DECL(void, OnFloat, (float v)) { Log("Float " + std::to_string(v)); }
    KELTO_METHOD_DECL(void, OnString, (System::String* s)) { Log("String " + (s ? s->ToUTF8() : "null")); }
    KELTO_METHOD_DECL(void, OnBool, (bool v)) { Log(v ? "Bool true" : "Bool false"); }
    KELTO_METHOD_DECL(void, OnObject, (LudraEngine::Object* o)) { Log(o ? "Object set" : "Object null"); }
    KELTO_METHOD_DECL(void, OnToken, (Token* o)) { Log(o ? "Token set" : "Token null"); }
    // The parameters fit a call without arguments, so the search accepts it; the return value is
    // what prevents binding.
    KELTO_METHOD_DECL(int32_t, Returns, ()) { Log("Returns"); return 1; }
    // Has no instance and so no label; a call would be recorded as plain "static".
    KELTO_METHOD_DECL(static void, StaticVoid, ()) { g_Calls.push_back("static"); }
    // Raises before recording anything, so a failed call leaves no entry of its own.
    KELTO_METHOD_DECL(void, Throws, ()) { Kelto::Raise<System::InvalidOperationException>("listener failed"); }
};

class FloatEvent : public LudraEvent<float>
{
    KELTO_SCRIPT_CLASS(LudraEvent<float>)
};
class VoidEvent : public LudraEvent<>
{
    KELTO_SCRIPT_CLASS(LudraEvent<>)
};

// Appends to the stored list without marking the event dirty, so use it before the event's first
// invocation. The call is returned so that the caller can fill in its stored argument.
PersistentCall* Stored(LudraEventBase* e, LudraEngine::Object* target, const char* method, PersistentListenerMode mode,
                       LudraEventCallState state = LudraEventCallState::RuntimeOnly)
{
    PersistentCall* call = Kelto::New<PersistentCall>();
    call->m_Target = target;
    call->m_MethodName = method ? System::String::FromUTF8(method) : nullptr;
    call->m_Mode = mode;
    call->m_CallState = state;
    e->m_PersistentCalls->m_Calls->Add(call);
    return call;
}

// Holds the message text of whatever reaches the log hook, so tests can count warnings as well as
// require none.
std::vector<std::string> g_Log;
void RecordLog(const std::string& condition, std::string&, std::string&, int, std::string&, int*, int32_t, int32_t)
{
    g_Log.push_back(condition);
}

class LudraEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        // Type names resolve among declared assemblies only, as the player declares the game's.
        if (Kelto::OpenAssembly(Kelto::kGameAssembly) == nullptr)
            Kelto::DeclareAssembly(Kelto::kGameAssembly, [] {});
        g_Calls.clear();
        g_Log.clear();
        RegisterLogPreprocessor(&RecordLog);
        a = Kelto::New<Listener>("a");
        b = Kelto::New<Listener>("b");
    }
    // Unhooks the recorder so that logging outside these tests no longer reaches it.
    void TearDown() override { RegisterLogPreprocessor(nullptr); }
    Kelto::Ref<Listener> a;
    Kelto::Ref<Listener> b;
};

TEST_F(LudraEventTest, PersistentListenersRunBeforeRuntimeOnesEachInOrder)
{
    VoidEvent* e = Kelto::New<VoidEvent>();
    EXPECT_STREQ(e->m_TypeName->ToUTF8().c_str(), "EventTests.VoidEvent, Vask");
    EXPECT_EQ(e->ToString()->ToUTF8(), "EventTests.VoidEvent EventTests.VoidEvent");
    auto* runtime = LudraAction<>::Bind<&Listener::OnVoid>(b.Get());
    e->AddListener(runtime);  // before the persistent calls are built
    Stored(e, a, "OnVoid", PersistentListenerMode::Void);
    Stored(e, b, "Shared", PersistentListenerMode::Void, LudraEventCallState::EditorAndRuntime);
    // Switched off, so it is neither called nor counted: three calls are stored, yet the count
    // below is 2.
    Stored(e, a, "OnVoid", PersistentListenerMode::Void, LudraEventCallState::Off);
    // Adding the same delegate again is not merged with the first, which gives the two "b.Void"
    // entries.
    e->AddListener(runtime);
    e->AddListener(LudraAction<>::Bind<&Listener::OnVoid>(a.Get()));
    e->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Void", "b.Derived.Shared", "b.Void", "b.Void", "a.Void"}));

    // One removal takes both copies of b's listener, and leaves a's, bound
    // to the same method.
    g_Calls.clear();
    e->RemoveListener(runtime);
    e->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Void", "b.Derived.Shared", "a.Void"}));
    EXPECT_EQ(e->PersistentCallCount(), 2);
}

TEST_F(LudraEventTest, EachModePassesItsStoredArgumentOrTheEventsOwn)
{
    Token* token = Kelto::New<Token>();
    // Token has no Ctor that marks it alive, so the test does what BaseListener's Ctor does.
    token->m_CachedPtr = token;
    OtherToken* other = Kelto::New<OtherToken>();
    other->m_CachedPtr = other;
    struct Case
    {
        const char* method;
        PersistentListenerMode mode;
        LudraEngine::Object* object;
        const char* typeName;
        const char* expected;  // null: not built
    };
    // Each row runs on a FloatEvent invoked with 2.5 while every stored argument is filled, so the
    // text shows which source was used: OnFloat receives 2.5 in EventDefined mode but 0.25 in
    // Float mode. Mode 9 matches no enumerator, and the empty name counts as no method name.
    const Case cases[] = {
        {"OnFloat", PersistentListenerMode::EventDefined, nullptr, nullptr, "a.Float 2.500000"},
        {"OnInt", PersistentListenerMode::Int, nullptr, nullptr, "a.Int 7"},
        {"OnFloat", PersistentListenerMode::Float, nullptr, nullptr, "a.Float 0.250000"},
        {"OnString", PersistentListenerMode::String, nullptr, nullptr, "a.String kept"},
        {"OnBool", PersistentListenerMode::Bool, nullptr, nullptr, "a.Bool true"},
        {"OnVoid", PersistentListenerMode::Void, nullptr, nullptr, "a.Void"},
        {"OnToken", PersistentListenerMode::Object, token, "EventTests.Token, Vask", "a.Token set"},
        // An object outside the declared type is passed as null.
        {"OnToken", PersistentListenerMode::Object, other, "EventTests.Token, Vask", "a.Token null"},
        // A name that does not resolve looks for an engine-object parameter.
        {"OnObject", PersistentListenerMode::Object, token, "Nowhere.Token, Missing", "a.Object set"},
        {"OnToken", PersistentListenerMode::Object, token, "Nowhere.Token, Missing", nullptr},
        // Primitive against non-primitive: not built.
        {"OnlyObject", PersistentListenerMode::Int, nullptr, nullptr, nullptr},
        {"OnInt", static_cast<PersistentListenerMode>(9), nullptr, nullptr, nullptr},
        {"StaticVoid", PersistentListenerMode::Void, nullptr, nullptr, nullptr},
        {"", PersistentListenerMode::Void, nullptr, nullptr, nullptr},
        {"Missing", PersistentListenerMode::Void, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " mode " + std::to_string(static_cast<int>(c.mode)));
        g_Calls.clear();
        // A new event for each row, since calls once built would carry over into the next.
        FloatEvent* e = Kelto::New<FloatEvent>();
        PersistentCall* call = Stored(e, a, c.method, c.mode);
        call->m_Arguments->m_IntArgument = 7;
        call->m_Arguments->m_FloatArgument = 0.25f;
        call->m_Arguments->m_StringArgument = System::String::FromUTF8("kept");
        call->m_Arguments->m_BoolArgument = true;
        call->m_Arguments->m_ObjectArgument = c.object;
        if (c.typeName)
            call->m_Arguments->m_ObjectArgumentAssemblyTypeName = System::String::FromUTF8(c.typeName);
        e->Invoke(2.5f);
        EXPECT_EQ(g_Calls, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
    }
    // Calls dropped for an unknown mode, a missing method or mismatched parameters give no
    // warning, unlike a found method that fails to bind.
    EXPECT_TRUE(g_Log.empty());
}

TEST_F(LudraEventTest, MethodSearchTakesTheMostDerivedInstanceMethodAndSkipsDeadTargets)
{
    VoidEvent* e = Kelto::New<VoidEvent>();
    Stored(e, a, "Shared", PersistentListenerMode::Void);
    Stored(e, a, "Hidden", PersistentListenerMode::Void);  // private, on the base class
    Listener* dead = Kelto::New<Listener>("dead");
    // The pointer itself stays non-null, but the engine's comparison now treats the object as
    // null, so the call is not valid.
    dead->m_CachedPtr = nullptr;
    Stored(e, dead, "OnVoid", PersistentListenerMode::Void);
    Stored(e, nullptr, "OnVoid", PersistentListenerMode::Void);
    e->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Derived.Shared", "a.Hidden"}));

    // A method that returns a value is found but cannot be an action's: one
    // warning naming it, and the others are still built.
    g_Calls.clear();
    VoidEvent* f = Kelto::New<VoidEvent>();
    Stored(f, a, "Returns", PersistentListenerMode::Void);
    Stored(f, a, "OnVoid", PersistentListenerMode::Void);
    f->Invoke();
    // The second invocation shows that the failed binding is not tried again: a rebuild would log
    // a second warning.
    f->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Void", "a.Void"}));
    ASSERT_EQ(g_Log.size(), 1u);
    EXPECT_NE(g_Log[0].find("EventTests.Listener.Returns"), std::string::npos) << g_Log[0];
}

TEST_F(LudraEventTest, PersistentCallsAreBuiltOnceUntilDeserialized)
{
    VoidEvent* e = Kelto::New<VoidEvent>();
    PersistentCall* call = Stored(e, a, "OnVoid", PersistentListenerMode::Void);
    e->Invoke();
    // Data changed without deserialization does not reach built calls; a
    // target destroyed after building is still called.
    call->m_MethodName = System::String::FromUTF8("Shared");
    a->m_CachedPtr = nullptr;
    e->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Void", "a.Void"}));

    g_Calls.clear();
    // Rebuilding checks the target again, so it must be alive before the next invocation or its
    // call would be dropped.
    a->m_CachedPtr = a.Get();
    e->m_TypeName = nullptr;
    e->OnAfterDeserialize();
    // Deserialization drops the built calls at once, but new ones are built only by the next
    // invocation, hence 0 here.
    EXPECT_EQ(e->PersistentCallCount(), 0);
    EXPECT_STREQ(e->m_TypeName->ToUTF8().c_str(), "EventTests.VoidEvent, Vask");
    EXPECT_EQ(e->ToString()->ToUTF8(), "EventTests.VoidEvent EventTests.VoidEvent");
    // Builds from the data as it now stands, so the method name changed earlier finally takes
    // effect.
    e->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Derived.Shared"}));
}

TEST_F(LudraEventTest, ANestedInvocationRunsWithItsOwnArgumentAndAThrowLeavesNothingBehind)
{
    FloatEvent* e = Kelto::New<FloatEvent>();
    Kelto::Ref<FloatEvent> keep(e);
    int32_t depth = 0;
    // The counter lets only the first call nest. Invoke(1) records "outer 1" and invokes with 2,
    // which runs both listeners before the first invocation resumes with "second 1". Were the
    // argument list shared, that last entry would read "second 2".
    e->AddListener(LudraAction<float>::FromLambda([e, &depth](float v) {
        g_Calls.push_back("outer " + std::to_string(static_cast<int>(v)));
        if (depth++ == 0)
            e->Invoke(v + 1);
    }));
    e->AddListener(LudraAction<float>::FromLambda(
        [](float v) { g_Calls.push_back("second " + std::to_string(static_cast<int>(v))); }));
    e->Invoke(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"outer 1", "outer 2", "second 2", "second 1"}));
    EXPECT_EQ(e->m_Calls->ExecutingCount(), 0);

    // A throwing listener skips the later ones; the next invocation runs
    // exactly the listeners, not stale calls of the failed one.
    g_Calls.clear();
    VoidEvent* v = Kelto::New<VoidEvent>();
    Stored(v, a, "Throws", PersistentListenerMode::Void);
    v->AddListener(LudraAction<>::Bind<&Listener::OnVoid>(b.Get()));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { v->Invoke(); }), "InvalidOperationException");
    EXPECT_EQ(v->m_Calls->ExecutingCount(), 0);
    // Clearing the stored list does not touch the call already built; the deserialization after it
    // drops that one. The runtime listener survives both.
    v->m_PersistentCalls->m_Calls->Clear();
    v->OnAfterDeserialize();
    v->Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Void"}));
}

TEST_F(LudraEventTest, CallsCheckTheirArguments)
{
    using Kelto::testing::Raised;
    using Kelto::testing::RaisedClass;
    auto* call = Kelto::New<InvokableCall<float>>(LudraAction<float>::Bind<&Listener::OnFloat>(a.Get()));
    EXPECT_EQ(Raised([&] { call->Invoke(ArgumentList::New(2)); }).second, BaseInvokableCall::kWrongCountText);
    ArgumentList* args = ArgumentList::New(1);
    args->Elements()[0] = System::String::FromUTF8("text");
    EXPECT_EQ(RaisedClass([&] { call->Invoke(args); }), "ArgumentException");
    // Null passes the type check and fails where the value is read.
    args->Elements()[0] = nullptr;
    EXPECT_EQ(RaisedClass([&] { call->Invoke(args); }), "NullReferenceException");
    args->Elements()[0] = Kelto::Box(4.0f);
    call->Invoke(args);
    // The vector was not cleared since the start, so a single entry also proves that the three
    // refused calls never reached the listener.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Float 4.000000"}));

    const Kelto::ScriptMethod* onVoid = Kelto::FindOwnMethodBySignature(Kelto::ClassOf<Listener>(), "OnVoid()");
    ASSERT_NE(onVoid, nullptr);
    EXPECT_EQ(RaisedClass([&] { Kelto::New<InvokableCall<>>(nullptr, onVoid); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { Kelto::New<InvokableCall<>>(a.Get(), nullptr); }), "ArgumentNullException");
    // The cast selects the constructor taking a delegate. Construction and invocation share one
    // lambda, so the check does not tell which of them raises.
    EXPECT_EQ(RaisedClass([&] { Kelto::New<InvokableCall<>>(static_cast<LudraAction<>*>(nullptr))->Invoke(nullptr); }),
              "NullReferenceException");
}
}  // namespace EventTests

// Each script class declared above has its entry here, outside the namespace and by qualified
// name.
KELTO_DEFINE(EventTests::Token)
KELTO_DEFINE(EventTests::OtherToken)
KELTO_DEFINE(EventTests::BaseListener)
KELTO_DEFINE(EventTests::Listener)
KELTO_DEFINE(EventTests::FloatEvent)
KELTO_DEFINE(EventTests::VoidEvent)
