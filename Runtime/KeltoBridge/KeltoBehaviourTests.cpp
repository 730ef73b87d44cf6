/*
 * Drives script behaviours and scriptable objects through load, frames, enabling, script changes
 * and destruction, and compares the callbacks they receive with exact lists. The test scripts
 * append "instanceID:method" to one shared list; Calls() gives it whole, for order across objects,
 * and CallsOf() gives one object's method names. Tests clear that list between steps, so an
 * expectation covers only what happened since the last clear. Failures that the engine logs
 * instead of returning are checked through Entries() and CountEntries().
 */
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoBehaviourTest : public BridgeTest
{
protected:
    using Strings = std::vector<std::string>;
};

TEST_F(KeltoBehaviourTest, AwakeAndOnEnableAtLoadThenStartBeforeTheFirstFixedUpdate)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    // Both callbacks come from within AddBehaviour, as no frame has run yet.
    EXPECT_EQ(CallsOf(b), (Strings{"Awake", "OnEnable"}));
    Calls().clear();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    Calls().clear();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(KeltoBehaviourTest, MainRunsBeforeStart)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("MainAndStart"));
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Main", "Start"}));
}

TEST_F(KeltoBehaviourTest, UpdatesRunInExecutionOrder)
{
    GameObject* go = NewGameObject(true);
    // Added in the order 5, -5, 0, so neither the order of adding nor its reverse gives the
    // expected -5, 0, 5.
    KeltoBehaviour* late = AddBehaviour(*go, Script("Recorder", 5));
    KeltoBehaviour* early = AddBehaviour(*go, Script("Recorder", -5));
    KeltoBehaviour* middle = AddBehaviour(*go, Script("Recorder", 0));
    // A full frame first gets Start out of the way; then only the update pass runs, and the list
    // holds nothing but Update entries.
    Frame();
    Calls().clear();
    GetBehaviourManager().Update();
    const auto id = [](Object* o) { return std::to_string(o->GetInstanceID()) + ":Update"; };
    EXPECT_EQ(Calls(), (Strings{id(early), id(middle), id(late)}));
}

TEST_F(KeltoBehaviourTest, AThrowingAwakeDisablesWithOnDisableAndNeverStarts)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("ThrowingAwake"));
    // The second frame would expose a Start or Update that was merely delayed. ThrowingAwake
    // inherits all the other callbacks from Recorder, so their absence comes from the failed
    // Awake.
    Frame();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Awake", "OnDisable"}));
    EXPECT_FALSE(b->GetEnabled());
    // Has to be an ASSERT: with no matching entry the loop below would check nothing and still
    // pass.
    ASSERT_EQ(CountEntries("awake failed"), 1);
    for (const Entry& e : Entries())
        if (e.text.find("awake failed") != std::string::npos)
        {
            EXPECT_EQ(e.mode, 131332);
            EXPECT_EQ(e.context, b->GetInstanceID());
        }
}

TEST_F(KeltoBehaviourTest, DisabledBeforeItsFirstFrameStartsOnlyWhenEnabledAgain)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    // Disabled after OnEnable but before any frame, so Start is still owed and must wait for the
    // next enabling.
    b->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Awake", "OnEnable", "OnDisable"}));
    Calls().clear();
    b->SetEnabled(true);
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    // Once only, even across another disable and enable.
    b->SetEnabled(false);
    b->SetEnabled(true);
    // Cleared after the toggling, so its OnDisable and OnEnable stay out of the list and a second
    // Start would stand out.
    Calls().clear();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(KeltoBehaviourTest, DisabledAtLoadGetsAwakeButNotOnEnable)
{
    GameObject* go = NewGameObject(true);
    // The last argument adds the behaviour disabled: Awake depends on the active object alone,
    // OnEnable and Start also on the enabled flag.
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"), false);
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Awake"}));
}

TEST_F(KeltoBehaviourTest, OnAnInactiveGameObjectNothingRuns)
{
    GameObject* go = NewGameObject(false);
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    Frame();
    EXPECT_TRUE(CallsOf(b).empty());
    // The list is not cleared here, so the expectation below also proves that nothing was recorded
    // before activation.
    go->Activate();
    Frame();
    EXPECT_EQ(CallsOf(b), (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(KeltoBehaviourTest, DestructionCallsOnDisableThenOnDestroy)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    // Identifier and script instance are taken now, because b must not be used once it is
    // destroyed. No frame has run, so OnDestroy comes even to a behaviour that never started.
    const int32_t id = b->GetInstanceID();
    ScriptingObject* instance = b->GetInstance();
    Calls().clear();
    DestroyObjectHighLevel(b);
    EXPECT_EQ(Calls(), (Strings{std::to_string(id) + ":OnDisable", std::to_string(id) + ":OnDestroy"}));
    // The wrapper no longer reaches an engine object but keeps its identifier.
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(instance), nullptr);
    EXPECT_EQ(Scripting::GetInstanceIDFromScriptingWrapper(instance), id);
}

TEST_F(KeltoBehaviourTest, DestroyingABehaviourFromItsOwnOnDestroyIsRefused)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("SelfDestroyer"));
    const int32_t id = b->GetInstanceID();
    // The hook gets an identifier and looks the object up again, which makes the inner destruction
    // a second request for the same object while the first is still running.
    gSelfDestroyerOnDestroy = [](int32_t self) { DestroyObjectHighLevel(Object::IDToPointer(self)); };
    Calls().clear();
    Entries().clear();
    DestroyObjectHighLevel(b);
    // The hook is global; left set, it would act on any later SelfDestroyer.
    gSelfDestroyerOnDestroy = nullptr;
    const std::string self = std::to_string(id) + ":";
    // The two entries are adjacent: the inner request returned without a second OnDestroy.
    EXPECT_EQ(Calls(), (Strings{self + "OnDestroy", self + "OnDestroy ends"}));
    EXPECT_EQ(CountEntries("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                           "OnDisable or OnDestroy."),
              1);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(go->GetComponentCount(), 1);
}

TEST_F(KeltoBehaviourTest, AScriptableObjectGetsAwakeAndOnEnableAtLoadAndOnDisableThenOnDestroyAtDestruction)
{
    // The record made here is what CreateScriptableObject finds by name; its result is not needed.
    Script("Asset");
    ScriptingObject* instance = CreateScriptableObject("Asset");
    ASSERT_NE(instance, nullptr);
    auto* native = static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(instance));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(CallsOf(native), (Strings{"Awake", "OnEnable"}));
    Calls().clear();
    DestroyObjectHighLevel(native);
    const std::string id = std::to_string(Scripting::GetInstanceIDFromScriptingWrapper(instance));
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_NE(Calls()[0].find("OnDisable"), std::string::npos);
    EXPECT_NE(Calls()[1].find("OnDestroy"), std::string::npos);
}

TEST_F(KeltoBehaviourTest, ScriptableObjectsMadeByNameRefuseWhatIsNotOne)
{
    Script("Recorder");
    struct Case
    {
        const char* name;
        const char* error;
    };
    // Recorder has a script record but the wrong base class, Nowhere has no record, so the two
    // fail at different checks with different messages.
    const Case cases[] = {
        {"Recorder", "Instance of Recorder couldn't be created. The the script class needs to derive from "
                     "ScriptableObject."},
        {"Nowhere", "Instance of Nowhere couldn't be created because there is no script with that name."},
    };
    for (const Case& c : cases)
    {
        Entries().clear();
        EXPECT_EQ(CreateScriptableObject(c.name), nullptr);
        EXPECT_EQ(CountEntries(c.error), 1) << c.name;
    }
}

TEST_F(KeltoBehaviourTest, AMissingScriptWarnsAndStaysInert)
{
    // No class of this name is declared in the test assembly, so the record exists without a class
    // behind it.
    KeltoScript* script = Script("Vanished");
    EXPECT_EQ(script->GetScriptType(), kScriptTypeClassIsNull);
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, script);
    EXPECT_EQ(b->GetInstance(), nullptr);
    EXPECT_EQ(CountEntries("The referenced script on this Behaviour is missing!"), 1);
    b->SetScript(script);  // the same record again: only the warning
    EXPECT_EQ(CountEntries("The referenced script on this Behaviour is missing!"), 2);
    // No expectation follows: the frame only has to get through a behaviour whose instance is
    // null.
    Frame();
}

TEST_F(KeltoBehaviourTest, ANewScriptLeavesAndRejoinsTheManagersWithoutASecondAwake)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    ScriptingObject* old = b->GetInstance();
    Calls().clear();
    // Same class, but execution order 1 instead of the default, so the behaviour has to change its
    // place in the managers. It gets a new instance, yet Awake is not repeated, and the old
    // instance is cut off from the engine object.
    b->SetScript(Script("Recorder", 1));
    EXPECT_EQ(CallsOf(b), (Strings{"OnDisable", "OnEnable"}));
    EXPECT_NE(b->GetInstance(), old);
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(old), nullptr);
}
}  // namespace
