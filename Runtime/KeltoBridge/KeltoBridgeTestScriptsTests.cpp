// The script classes the bridge's tests run (no tests of their own).
#include <string>

#include "LudraEngine/AnimationEvent.h"
#include "LudraEngine/Attributes.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace Tests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using bridgetest::Calls;

// Builds the one entry format the tests compare with: identifier 42 and "Awake" give "42:Awake".
// Entries are appended, so their order in the list is the order of the calls across all objects.
void Rec(LudraEngine::Object* self, const std::string& what)
{
    Calls().push_back(std::to_string(self->m_InstanceID) + ":" + what);
}

// Records each lifecycle callback and does nothing else. Tests compare whole lists, so a callback
// added here would show up in every expectation that runs a Recorder for a frame.
class Recorder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ()) { Rec(this, "Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Rec(this, "OnEnable"); }
    KELTO_METHOD_DECL(void, Start, ()) { Rec(this, "Start"); }
    KELTO_METHOD_DECL(void, Update, ()) { Rec(this, "Update"); }
    KELTO_METHOD_DECL(void, FixedUpdate, ()) { Rec(this, "FixedUpdate"); }
    KELTO_METHOD_DECL(void, LateUpdate, ()) { Rec(this, "LateUpdate"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Rec(this, "OnDisable"); }
    KELTO_METHOD_DECL(void, OnDestroy, ()) { Rec(this, "OnDestroy"); }
};

// Destroys itself again from inside its own destruction.
class SelfDestroyer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The two entries bracket the hook: whatever a nested destruction records would land between
    // them. With no hook set, both are simply recorded in a row.
    KELTO_METHOD_DECL(void, OnDestroy, ())
    {
        Rec(this, "OnDestroy");
        if (bridgetest::gSelfDestroyerOnDestroy != nullptr)
            bridgetest::gSelfDestroyerOnDestroy(m_InstanceID);
        Rec(this, "OnDestroy ends");
    }
};

// Replaces only Awake and inherits the other callbacks of Recorder, so a test can see which of
// them a failed Awake holds back.
class ThrowingAwake : public Recorder
{
    KELTO_SCRIPT_CLASS(Recorder)
public:
    KELTO_METHOD_DECL(void, Awake, ())
    {
        // Recorded before the exception, or the list could not show that Awake was reached.
        Rec(this, "Awake");
        Kelto::Raise<System::InvalidOperationException>("awake failed");
    }
};

// Has no per-frame callbacks, so the list stays at these two entries however many frames run.
class MainAndStart : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Main, ()) { Rec(this, "Main"); }
    KELTO_METHOD_DECL(void, Start, ()) { Rec(this, "Start"); }
};

// A Start that is a coroutine: "Start" comes from the part before the yield, "StartResumed" only
// if the routine is really scheduled and resumed.
class EnumeratorStart : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ())
    {
        Rec(this, "Start");
        co_yield nullptr;
        Rec(this, "StartResumed");
    }
};

// Its Update wants an argument that a per-frame call does not have; an entry in the list would
// mean it was called all the same.
class BadUpdate : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, (int32_t)) { Rec(this, "Update"); }
};

class CoroutineUpdate : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Returns an enumerator where Update is normally void. The co_return is what makes this body a
    // coroutine; it yields nothing and records nothing.
    KELTO_METHOD_DECL(Kelto::Enumerator, Update, ()) { co_return; }
};

// One method for each parameter shape an event may meet: none, float, int, string, object, the
// event itself, and also two parameters and a double. The recorded word tells which method was
// reached.
class EventReceiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnStep, ()) { Rec(this, "step"); }
    // std::to_string writes six decimals, so 1.5 is recorded as "float 1.500000"; expectations
    // must spell it that way.
    KELTO_METHOD_DECL(void, OnFloat, (float v)) { Rec(this, "float " + std::to_string(v)); }
    KELTO_METHOD_DECL(void, OnInt, (int32_t v)) { Rec(this, "int " + std::to_string(v)); }
    KELTO_METHOD_DECL(void, OnText, (System::String* s)) { Rec(this, "text " + (s ? s->ToUTF8() : std::string("null"))); }
    KELTO_METHOD_DECL(void, OnObject, (LudraEngine::Object* o)) { Rec(this, o ? "object" : "object null"); }
    KELTO_METHOD_DECL(void, OnTwo, (int32_t, float)) { Rec(this, "two"); }
    KELTO_METHOD_DECL(void, OnDouble, (double)) { Rec(this, "double"); }
    // The whole event: its values, and the animator's records it was fired with.
    KELTO_METHOD_DECL(void, OnEvent, (LudraEngine::AnimationEvent * e))
    {
        const LudraEngine::AnimatorStateInfo& state = e->m_AnimatorStateInfo;
        const LudraEngine::AnimatorClipInfo& clip = e->m_AnimatorClipInfo;
        // Values are joined by single spaces, and the words "animator" and "legacy" appear only
        // when their flag is set. With neither set, the text goes straight from the float
        // parameter to "state".
        Rec(this, "event " + std::to_string(e->get_time()) + " " + e->get_functionName()->ToUTF8() + " " +
                      e->get_data()->ToUTF8() + " " + std::to_string(e->get_intParameter()) + " " +
                      std::to_string(e->get_floatParameter()) + (e->get_isFiredByAnimator() ? " animator" : "") +
                      (e->get_isFiredByLegacy() ? " legacy" : "") + " state " + std::to_string(state.m_FullPath) +
                      " weight " + std::to_string(clip.get_weight()));
    }
};

// Takes OnTwo without parameters: still reached when another behaviour's
// OnTwo cannot be called.
class OtherEventReceiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnTwo, ()) { Rec(this, "other two"); }
};

// Records the same words as Recorder, but as a scriptable object it has no Start and no per-frame
// callbacks.
class Asset : public LudraEngine::ScriptableObject
{
    KELTO_SCRIPT_CLASS(LudraEngine::ScriptableObject)
public:
    KELTO_MEMBER(int32_t, value);
    KELTO_METHOD_DECL(void, Awake, ()) { Rec(this, "Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Rec(this, "OnEnable"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Rec(this, "OnDisable"); }
    KELTO_METHOD_DECL(void, OnDestroy, ()) { Rec(this, "OnDestroy"); }
};

// Coroutines that record a word after each kind of wait, so the list shows how far the scheduler
// has brought them and at which point of the frame.
class Routines : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The coroutine that WaitOnTarget waits for. It is read when the body reaches its yield, so
    // SetRoutinesTarget has to be called before that.
    static LudraEngine::Coroutine* s_Target;

    // Finishes without ever yielding; the co_return alone makes it a coroutine.
    KELTO_METHOD_DECL(Kelto::Enumerator, Instant, ())
    {
        Rec(this, "Instant");
        co_return;
    }
    // One entry on each side of the yield, so a test can tell the first run from the resumed one.
    KELTO_METHOD_DECL(Kelto::Enumerator, YieldNull, ())
    {
        Rec(this, "step0");
        co_yield nullptr;
        Rec(this, "step1");
    }
    // A wait of less than zero seconds; "waited" shows that such a wait still ends.
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitNegative, ())
    {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(-1.0f);
        Rec(this, "waited");
    }
    // Records only after the wait, so the place of "fixed" among the other entries shows when the
    // routine was resumed; WaitEnd does the same with "end".
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitFixed, ())
    {
        co_yield Kelto::New<LudraEngine::WaitForFixedUpdate>();
        Rec(this, "fixed");
    }
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitEnd, ())
    {
        co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
        Rec(this, "end");
    }
    // Never ends by itself and records one "tick" for each run, so ticks that stop coming prove
    // that it was stopped from outside.
    KELTO_METHOD_DECL(Kelto::Enumerator, Forever, ())
    {
        for (;;)
        {
            Rec(this, "tick");
            co_yield nullptr;
        }
    }
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitOnTarget, ())
    {
        co_yield s_Target;
        Rec(this, "after");
    }
    // Has to be resumed twice before it records anything.
    KELTO_METHOD_DECL(Kelto::Enumerator, TwoFrames, ())
    {
        co_yield nullptr;
        co_yield nullptr;
        Rec(this, "twoDone");
    }
    // Waits until its test has said no s_Refusals times; each test is recorded.
    static int s_Refusals;
    // Static with an untyped subject, because the wait is given a plain function and a pointer;
    // WaitTested passes its own object, which makes the cast back valid.
    static bool Test(void* subject)
    {
        Rec(static_cast<Routines*>(subject), "test");
        // Compares the value before the decrement. Starting from 2, the tests see 2, 1 and 0 and
        // answer no, no, yes: three "test" entries, with the counter left at -1.
        return s_Refusals-- <= 0;
    }
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitTested, ())
    {
        auto* wait = Kelto::New<LudraEngine::TestedWait>();
        wait->Set(&Routines::Test, this);
        co_yield wait;
        Rec(this, "tested");
        // Separates the end of the tested wait from the next step, so "tested" and "afterTested"
        // come from different runs.
        co_yield nullptr;
        Rec(this, "afterTested");
    }
};
LudraEngine::Coroutine* Routines::s_Target = nullptr;
// At 0 the first test already says yes. The counter is shared by all instances and keeps its value
// between tests, so a test sets it before use.
int Routines::s_Refusals = 0;

// Instance methods with and without a parameter, and static ones, as targets for calls by name.
class Invoker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Ping, ()) { Rec(this, "Ping"); }
    KELTO_METHOD_DECL(void, Pong, (int32_t)) { Rec(this, "Pong"); }
    // An engine log line written while this script method runs.
    KELTO_METHOD_DECL(static void, LogLine, (int32_t mode)) { DebugStringToFile("from script", 0, "Script.cs", 12, mode); }
    // Recorded under the target's identifier, not an Invoker's, since a static method has no
    // object of its own.
    KELTO_METHOD_DECL(static void, Poke, (LudraEngine::Object* target)) { Rec(Kelto::NotNull(target), "poked"); }
};

// Each method takes a different argument, and its entry begins with the kind it received: 5 gives
// "int 5" through TakeInt but "double 5.000000" through TakeDouble, so a converted argument shows.
class OneArg : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, TakeInt, (int32_t v)) { Rec(this, "int " + std::to_string(v)); }
    KELTO_METHOD_DECL(void, TakeDouble, (double v)) { Rec(this, "double " + std::to_string(v)); }
    KELTO_METHOD_DECL(void, TakeString, (System::String* s)) { Rec(this, "string " + (s ? s->ToUTF8() : std::string("null"))); }
    KELTO_METHOD_DECL(void, TakeTwo, (int32_t, int32_t)) { Rec(this, "two"); }
    // Takes its argument by reference but only reads it, so the caller's value stays as it was.
    KELTO_METHOD_DECL(void, TakeRef, (int32_t& v)) { Rec(this, "ref " + std::to_string(v)); }
    // A coroutine with an argument: the value is recorded before the yield, so 3 gives "loop 3"
    // even if the routine is never resumed.
    KELTO_METHOD_DECL(Kelto::Enumerator, Looping, (int32_t n))
    {
        Rec(this, "loop " + std::to_string(n));
        co_yield nullptr;
    }
    KELTO_METHOD_DECL(void, OnAnimatorIK, (int32_t layer)) { Rec(this, "OnAnimatorIK " + std::to_string(layer)); }
    KELTO_METHOD_DECL(void, OnLevelWasLoaded, (int32_t level)) { Rec(this, "OnLevelWasLoaded " + std::to_string(level)); }
    KELTO_METHOD_DECL(void, OnControllerColliderHit, (LudraEngine::Object* hit)) { Rec(this, hit ? "hit" : "hit null"); }
    // A message handler that is a coroutine rather than a void method; its entry comes before the
    // yield.
    KELTO_METHOD_DECL(Kelto::Enumerator, OnBecameVisible, ())
    {
        Rec(this, "visible");
        co_yield nullptr;
    }
};

// An image effect: says which two objects it was handed.
class ImageEffect : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnRenderImage, (LudraEngine::Object* source, LudraEngine::Object* destination))
    {
        // A null object is written as 0, so source 12 without a destination gives "image 12 0".
        // The entry is made before the check below, so a call that throws is recorded too.
        Rec(this, "image " + std::to_string(source != nullptr ? source->m_InstanceID : 0) + " " +
                      std::to_string(destination != nullptr ? destination->m_InstanceID : 0));
        if (source == nullptr)
            Kelto::Raise<System::InvalidOperationException>("no source");
    }
};

// An effect on the opaque picture that turns HDR into LDR.
class OpaqueEffect : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The attributes belong to the method, not to the class, so they are found by looking at
    // OnRenderImage itself.
    KELTO_METHOD_WITH_DECL(void, OnRenderImage, (LudraEngine::Object*, LudraEngine::Object*),
                           (.Attribute<LudraEngine::ImageEffectOpaque>()
                                .Attribute<LudraEngine::ImageEffectTransformsToLDR>()))
    {
        Rec(this, "opaque image");
    }
};

// Draws after each camera.
class RenderObjectDrawer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnRenderObject, ()) { Rec(this, "render object"); }
};

// Says which events its OnGUI saw and where the pointer was; takes every MouseDown.
class GUIDrawer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnGUI, ())
    {
        // A reference, so the change of type below reaches the event the GUI state holds and not a
        // copy.
        InputEvent& event = GetGUIState().GetCurrentEvent();
        // Recorded before the type is changed, so a MouseDown appears as it arrived. The cast to
        // int drops the fraction: a pointer at 10.9, 20.2 gives "10,20".
        Rec(this, "OnGUI " + std::to_string(event.type) + " " + std::to_string(int(event.mousePosition.x)) + "," +
                      std::to_string(int(event.mousePosition.y)));
        if (event.type == InputEvent::kMouseDown)
            event.type = InputEvent::kUsed;
    }
};

// Opens a group and throws inside it.
class GUIThrower : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnGUI, ())
    {
        GUIState& state = GetGUIState();
        // The exception leaves the method before any matching pop, so the group is still open when
        // the caller gets control back.
        state.m_CanvasGUIState.Push(state.GetCurrentEvent(), Rectf(100, 100, 50, 50), Vector2f(0, 0),
                                    Vector2f(0, 0), false);
        Kelto::Raise<System::InvalidOperationException>("gui failed");
    }
};

// Not a behaviour at all.
class Plain : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
};

// Holds an engine object from a static field only.
class StaticKeeper : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // While this is set, a walk from the static fields reaches the object even if no behaviour
    // refers to it. It lasts until SetStaticKeeper stores something else, so a test that sets it
    // should store null when done.
    KELTO_STATIC_MEMBER(LudraEngine::Object*, kept);
};
}  // namespace Tests

// A new script class needs a line here and one in DeclareBridgeTestAssembly below; the two lists
// name the same classes.
KELTO_DEFINE(Tests::Recorder)
KELTO_DEFINE(Tests::ThrowingAwake)
KELTO_DEFINE(Tests::SelfDestroyer)
KELTO_DEFINE(Tests::MainAndStart)
KELTO_DEFINE(Tests::EnumeratorStart)
KELTO_DEFINE(Tests::BadUpdate)
KELTO_DEFINE(Tests::CoroutineUpdate)
KELTO_DEFINE(Tests::Asset)
KELTO_DEFINE(Tests::Routines)
KELTO_DEFINE(Tests::Invoker)
KELTO_DEFINE(Tests::OneArg)
KELTO_DEFINE(Tests::ImageEffect)
KELTO_DEFINE(Tests::RenderObjectDrawer)
KELTO_DEFINE(Tests::OpaqueEffect)
KELTO_DEFINE(Tests::Plain)
KELTO_DEFINE(Tests::StaticKeeper)
KELTO_DEFINE(Tests::GUIDrawer)
KELTO_DEFINE(Tests::GUIThrower)
KELTO_DEFINE(Tests::EventReceiver)
KELTO_DEFINE(Tests::OtherEventReceiver)

namespace bridgetest
{
// The cast is unchecked: the handle must be a script-side Coroutine object, or null to let go of
// the last one.
void SetRoutinesTarget(ScriptingObject* handle)
{
    Tests::Routines::s_Target = static_cast<LudraEngine::Coroutine*>(handle);
}

void SetStaticKeeper(ScriptingObject* kept)
{
    Tests::StaticKeeper::kept = static_cast<LudraEngine::Object*>(kept);
}

// With n refusals WaitTested records n + 1 "test" entries, the last being the one that says yes.
void SetRoutinesRefusals(int refusals)
{
    Tests::Routines::s_Refusals = refusals;
}

// StartBridgeTestRuntime calls this after the engine's assembly is declared, whose classes are the
// bases here, and before the manager is made, which is given this assembly by name.
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<Tests::Recorder>();
        Kelto::ClassOf<Tests::ThrowingAwake>();
        Kelto::ClassOf<Tests::SelfDestroyer>();
        Kelto::ClassOf<Tests::MainAndStart>();
        Kelto::ClassOf<Tests::EnumeratorStart>();
        Kelto::ClassOf<Tests::BadUpdate>();
        Kelto::ClassOf<Tests::CoroutineUpdate>();
        Kelto::ClassOf<Tests::Asset>();
        Kelto::ClassOf<Tests::Routines>();
        Kelto::ClassOf<Tests::Invoker>();
        Kelto::ClassOf<Tests::OneArg>();
        Kelto::ClassOf<Tests::ImageEffect>();
        Kelto::ClassOf<Tests::RenderObjectDrawer>();
        Kelto::ClassOf<Tests::OpaqueEffect>();
        Kelto::ClassOf<Tests::Plain>();
        Kelto::ClassOf<Tests::StaticKeeper>();
        Kelto::ClassOf<Tests::GUIDrawer>();
        Kelto::ClassOf<Tests::GUIThrower>();
        Kelto::ClassOf<Tests::EventReceiver>();
        Kelto::ClassOf<Tests::OtherEventReceiver>();
    });
}
}  // namespace bridgetest
