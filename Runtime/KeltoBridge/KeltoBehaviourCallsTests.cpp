/*
 * Runs script methods from native code and checks what reached the script: direct calls with at
 * most one argument, coroutines started by name, messages sent to a game object, and the image and
 * render-object callbacks. The script classes note what they saw as lines of the form "<instance
 * id>:<text>" in the list behind Calls(), while console messages gather in Entries(). Cases that
 * compare a list exactly depend on it being empty before the step, so clearing comes after the
 * setup. The image effect cases swap in hooks of their own that write to a third list.
 */
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoBehaviourCallsTest : public BridgeTest
{
protected:
    // Calls() is emptied last, so whatever the script notes while it is being added does not
    // count. Entries() is left alone: a case that makes several behaviours and counts console
    // messages clears it itself.
    KeltoBehaviour* OneArg()
    {
        GameObject* go = NewGameObject(true);
        KeltoBehaviour* b = AddBehaviour(*go, Script("OneArg"));
        Calls().clear();
        return b;
    }
    // Gives the noted text when there was exactly one call and b made it: for id 12, "12:int 2"
    // becomes "int 2". Otherwise the result is a count, such as "(2 calls)", which fails the
    // comparison and shows why; a single call by another behaviour gives "(1 calls)".
    std::string Only(const KeltoBehaviour* b) const
    {
        const std::string prefix = std::to_string(b->GetInstanceID()) + ":";
        return Calls().size() == 1 && Calls()[0].rfind(prefix, 0) == 0 ? Calls()[0].substr(prefix.size())
                                                                      : "(" + std::to_string(Calls().size()) + " calls)";
    }
};

TEST_F(KeltoBehaviourCallsTest, TheOneArgumentIsConvertedToTheParameter)
{
    // The argument is a function so that the object is made right before its call and not while
    // the table is built; no boxed object has to outlive the rows before it.
    struct Case
    {
        const char* method;
        System::Object* (*argument)();
        const char* seen;
    };
    // A floating-point value loses its fraction towards zero: 2.75 becomes 2 and -3.9 becomes -3,
    // where rounding would give 3 and -4.
    const Case cases[] = {
        {"TakeInt", [] { return Kelto::Box(2.75f); }, "int 2"},
        {"TakeInt", [] { return Kelto::Box(-3.9); }, "int -3"},
        {"TakeInt", [] { return Kelto::Box(int32_t(7)); }, "int 7"},
        {"TakeDouble", [] { return Kelto::Box(2.5f); }, "double 2.500000"},
        {"TakeDouble", [] { return Kelto::Box(int32_t(4)); }, "double 4.000000"},
        // A string parameter takes only a string; anything else goes through InvokeMember.
        {"TakeString", [] { return static_cast<System::Object*>(Kelto::Str("text")); }, "string text"},
        {"TakeInt", [] { return static_cast<System::Object*>(Kelto::Str("12")); }, "int 12"},
    };
    for (const Case& c : cases)
    {
        KeltoBehaviour* b = OneArg();
        b->InvokeMethodOrCoroutineChecked(b->FindMethod(c.method), c.argument());
        EXPECT_EQ(Only(b), c.seen) << c.method;
    }
}

TEST_F(KeltoBehaviourCallsTest, AFloatToAStringParameterIsResolvedByTheScripts)
{
    KeltoBehaviour* b = OneArg();
    b->InvokeMethodOrCoroutineChecked(b->FindMethod("TakeString"), Kelto::Box(2.5f));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find(":string 2.5"), std::string::npos) << Calls()[0];
}

TEST_F(KeltoBehaviourCallsTest, AnArgumentForAByReferenceParameterIsRefusedByTheScripts)
{
    KeltoBehaviour* b = OneArg();
    // A refusal shows in three ways: a null result, no noted call and one console entry that
    // carries the behaviour's id.
    EXPECT_EQ(b->InvokeMethodOrCoroutineChecked(b->FindMethod("TakeRef"), Kelto::Box(int32_t(1))), nullptr);
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].mode, 131332);
    EXPECT_EQ(Entries()[0].context, b->GetInstanceID());
}

TEST_F(KeltoBehaviourCallsTest, ArgumentCountMismatchesAreRefused)
{
    // A null argument counts as no argument, not as one that is null, which is why TakeInt without
    // one is told of "no parameters". TakeTwo is refused either way, since this call hands over
    // one argument at most.
    struct Case
    {
        const char* method;
        bool withArgument;
        const char* error;
    };
    const Case cases[] = {
        {"TakeInt", false,
         "Failed to call function TakeInt of class OneArg\nCalling function TakeInt with no parameters but the "
         "function requires 1."},
        {"TakeTwo", true,
         "Failed to call function TakeTwo of class OneArg\nCalling function TakeTwo with 1 parameter but the function "
         "requires 2."},
        {"TakeTwo", false,
         "Failed to call function TakeTwo of class OneArg\nCalling function TakeTwo with no parameters but the "
         "function requires 2."},
    };
    for (const Case& c : cases)
    {
        KeltoBehaviour* b = OneArg();
        Entries().clear();
        b->InvokeMethodOrCoroutineChecked(b->FindMethod(c.method), c.withArgument ? Kelto::Box(int32_t(1)) : nullptr);
        EXPECT_TRUE(Calls().empty()) << c.method;
        ASSERT_EQ(Entries().size(), 1u) << c.method;
        EXPECT_EQ(Entries()[0].text, c.error);
        EXPECT_EQ(Entries()[0].context, b->GetInstanceID());
    }
}

TEST_F(KeltoBehaviourCallsTest, AMethodReturningAnEnumeratorStartsACoroutineByName)
{
    KeltoBehaviour* b = OneArg();
    EXPECT_NE(b->StartCoroutine("Looping", Kelto::Box(int32_t(4))), nullptr);
    // The argument has been noted by the time StartCoroutine returns, and the coroutine is still
    // in the behaviour's list, so it has begun and not ended.
    EXPECT_EQ(Only(b), "loop 4");
    EXPECT_EQ(b->GetCoroutineCount(), 1);
}

TEST_F(KeltoBehaviourCallsTest, AScriptObjectMessageMustMatchTheParameterClass)
{
    KeltoBehaviour* b = OneArg();
    MessageData wrong;
    wrong.SetScriptObject(scripting_object_new(TestClass("Plain")));
    b->GetGameObject().SendMessageAny(kControllerColliderHit, wrong);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(CountEntries("OnControllerColliderHit couldn't be called because the expected parameter Object doesn't "
                           "match Plain."),
              1);
    // The behaviour's own instance is of class OneArg and is still taken for an Object parameter,
    // so a derived class matches.
    MessageData right;
    right.SetScriptObject(b->GetInstance());
    b->GetGameObject().SendMessageAny(kControllerColliderHit, right);
    EXPECT_EQ(Only(b), "hit");
}

TEST_F(KeltoBehaviourCallsTest, AMessageMethodReturningAnEnumeratorRunsAsACoroutine)
{
    KeltoBehaviour* b = OneArg();
    MessageData none;
    b->GetGameObject().SendMessageAny(kBecameVisible, none);
    EXPECT_EQ(Only(b), "visible");
    EXPECT_EQ(b->GetCoroutineCount(), 1);
}

TEST_F(KeltoBehaviourCallsTest, MessagesSkipDisabledReceiversOnlyWhenTheirOptionsSaySo)
{
    KeltoBehaviour* b = OneArg();
    b->SetEnabled(false);
    MessageData ik;
    ik.SetInt(3);
    b->GetGameObject().SendMessageAny(kAnimatorIK, ik);  // options 5: not to disabled receivers
    EXPECT_TRUE(Calls().empty());
    MessageData level;
    level.SetInt(9);
    b->GetGameObject().SendMessageAny(kLevelWasLoaded, level);
    EXPECT_EQ(Only(b), "OnLevelWasLoaded 9");
    // The same data now arrives, so it was the disabled state that held it back.
    b->SetEnabled(true);
    Calls().clear();
    b->GetGameObject().SendMessageAny(kAnimatorIK, ik);
    EXPECT_EQ(Only(b), "OnAnimatorIK 3");
}

// The game object learns which of its messages (collisions, the render and
// animator callbacks) its scripts answer from each script's class: one
// answering OnAnimatorIK gives it that bit, one answering none gives none,
// on every object of the class.
TEST_F(KeltoBehaviourCallsTest, AGameObjectSupportsTheMessagesItsScriptsClassesAnswer)
{
    constexpr uint32_t kAnimatorIKBit = 128;
    // The second round asks new objects of classes that the first round has already met, so an
    // answer worked out for the first object alone would fail.
    for (int round = 0; round < 2; ++round)
    {
        GameObject* answering = &OneArg()->GetGameObject();
        EXPECT_EQ(answering->GetSupportedMessagesRecalculate(), kAnimatorIKBit);
        GameObject* silent = NewGameObject(true);
        AddBehaviour(*silent, Script("Recorder"));
        EXPECT_EQ(silent->GetSupportedMessagesRecalculate(), 0u);
    }
}
}  // namespace

namespace
{
// What the cameras' hooks were told, in order.
std::vector<std::string> gEffectHookCalls;

// The hooks are captureless functions and so write to the file-wide list; an entry reads like "add
// 12 opaque ldr" or "remove 12".
class ImageEffectHooksTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        gEffectHookCalls.clear();
        ScriptImageEffectHooks hooks;
        hooks.add = [](KeltoBehaviour& b, bool opaque, bool toLDR) {
            gEffectHookCalls.push_back("add " + std::to_string(b.GetInstanceID()) + (opaque ? " opaque" : "") +
                                       (toLDR ? " ldr" : ""));
        };
        hooks.remove = [](KeltoBehaviour& b) { gEffectHookCalls.push_back("remove " + std::to_string(b.GetInstanceID())); };
        SetScriptImageEffectHooks(hooks);
    }
    void TearDown() override
    {
        // Default hooks go back before the base class tears down, so behaviours that leave during
        // that step report nothing here.
        SetScriptImageEffectHooks(ScriptImageEffectHooks());
        BridgeTest::TearDown();
    }
};

// A behaviour whose script renders images becomes its camera's filter while
// it is in its managers; one without the method never does. The callback
// hands the script both pictures, and a script exception stays in the script.
TEST_F(ImageEffectHooksTest, ABehaviourWithOnRenderImageJoinsAndLeavesItsCameraAndRunsTheScript)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* effect = AddBehaviour(*go, Script("ImageEffect"));
    AddBehaviour(*go, Script("OneArg"));
    const std::string id = std::to_string(effect->GetInstanceID());
    ASSERT_EQ((std::vector<std::string> {"add " + id}), gEffectHookCalls);
    effect->SetEnabled(false);
    ASSERT_EQ((std::vector<std::string> {"add " + id, "remove " + id}), gEffectHookCalls);
    // The method's attributes say where the effect runs and what it makes.
    KeltoBehaviour* opaque = AddBehaviour(*go, Script("OpaqueEffect"));
    EXPECT_EQ(gEffectHookCalls.back(), "add " + std::to_string(opaque->GetInstanceID()) + " opaque ldr");
    opaque->SetEnabled(false);

    Calls().clear();
    // The pictures are passed as plain objects, so a game object and a behaviour can take their
    // places; the script notes both ids in order, source first.
    effect->InvokeOnRenderImage(go, effect);
    EXPECT_EQ(Calls(), (std::vector<std::string> {id + ":image " + std::to_string(go->GetInstanceID()) + " " + id}));
    Calls().clear();
    Entries().clear();
    // With a null source the script notes the call and then fails; the failure has to end up as a
    // console entry and not reach this caller.
    effect->InvokeOnRenderImage(nullptr, effect);
    EXPECT_EQ(Calls().size(), 1u);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_NE(Entries()[0].text.find("no source"), std::string::npos) << Entries()[0].text;
}
}  // namespace

namespace
{
// Behaviours whose script draws with "OnRenderObject" are called after each
// camera in the order they joined, while they are in their managers.
TEST_F(BridgeTest, RenderObjectBehavioursAreCalledInJoinOrderWhileEnabled)
{
    RenderManager::InitializeClass();
    RenderManager& renders = GetRenderManager();
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* first = AddBehaviour(*go, Script("RenderObjectDrawer"));
    AddBehaviour(*go, Script("OneArg"));
    KeltoBehaviour* second = AddBehaviour(*NewGameObject(true), Script("RenderObjectDrawer"));
    const std::string a = std::to_string(first->GetInstanceID());
    const std::string b = std::to_string(second->GetInstanceID());
    Calls().clear();
    renders.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(Calls(), (std::vector<std::string> {a + ":render object", b + ":render object"}));

    first->SetEnabled(false);
    Calls().clear();
    renders.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(Calls(), (std::vector<std::string> {b + ":render object"}));
    // The first drawer rejoins here, while the second leaves by the destruction of its game
    // object, without having been disabled before.
    first->SetEnabled(true);
    DestroyObjectHighLevel(&second->GetGameObject());
    Calls().clear();
    renders.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(Calls(), (std::vector<std::string> {a + ":render object"}));
    // This was the last drawer left, so an entry still present would be a trace of the destroyed
    // behaviour.
    first->SetEnabled(false);
    EXPECT_FALSE(renders.HasOnRenderObjectCallbacks());
}
}  // namespace
