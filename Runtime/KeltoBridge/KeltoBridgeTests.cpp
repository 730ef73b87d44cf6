/*
 * Checks the bridge between engine objects and their script side: cloning, text form, class
 * lookup, wrappers and calls into script. The fixture provides the game objects, test script
 * classes and call list that the cases share. The class-mapping case depends on its order: it
 * looks up classes, reads back the answer the manager kept from those lookups, then refills the
 * common classes and expects the answer to be gone.
 */
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoBridgeServicesTest : public BridgeTest
{
};

TEST_F(KeltoBridgeServicesTest, ACopyOfAGameObjectGetsItsOwnScriptInstance)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* original = AddBehaviour(*go, Script("Recorder"));
    Object* copy = CloneObject(*go);
    ASSERT_NE(copy, nullptr);
    // Done before the next assertion, because a failing ASSERT leaves the test at once and the
    // copy's ID would then be missing from the fixture's list.
    m_Objects.push_back(copy->GetInstanceID());
    auto* copied = static_cast<GameObject&>(*copy).QueryComponent<KeltoBehaviour>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->GetInstance(), nullptr);
    // Pointer comparison: copy and original must hold separate instances, while the class below is
    // one shared object.
    EXPECT_NE(copied->GetInstance(), original->GetInstance());
    EXPECT_EQ(copied->GetClass(), original->GetClass());
    EXPECT_EQ(CountEntries("missing"), 0);
    // The copy wakes like any new behaviour.
    EXPECT_TRUE(copied->DidAwake());
}

TEST_F(KeltoBridgeServicesTest, AScriptBehaviourIsNamedByItsScriptClass)
{
    GameObject* go = NewGameObject(true);
    go->SetName("Hero");
    KeltoBehaviour* b = AddBehaviour(*go, Script("Recorder"));
    // The game object's name comes first, then the full script class in parentheses. The component
    // shows Tests.Recorder here, not its engine class KeltoBehaviour.
    EXPECT_EQ(LudraObjectToString(b), "Hero (Tests.Recorder)");
    EXPECT_EQ(LudraObjectToString(go), "Hero (LudraEngine.GameObject)");
    EXPECT_EQ(LudraObjectToString(nullptr), "null");
}
}  // namespace

namespace
{
TEST_F(KeltoBridgeServicesTest, EngineClassesMapToTheirOwnOrTheirNearestAncestorsScriptClass)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingClass* component = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Component");
    ScriptingClass* behaviour = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Behaviour");
    ScriptingClass* transformClass = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Transform");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID_Behaviour), behaviour);
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID_Skybox), behaviour);  // no script class of its own
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID_Camera),
              scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Camera"));
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID_Transform), transformClass);
    // The way back is not a plain inverse. Behaviour and Skybox both lead to this script class,
    // and the answer must be the ID of Behaviour, which owns it.
    EXPECT_EQ(manager.ClassIDForScriptingClass(behaviour), ClassID_Behaviour);
    // This lookup does not climb to a base class, so Recorder gives -1 here, although
    // GetClassIDFromScriptingClass finds KeltoBehaviour for it further down.
    EXPECT_EQ(manager.ClassIDForScriptingClass(TestClass("Recorder")), -1);
    EXPECT_EQ(manager.ClassIDToScriptingClass(100000), nullptr);

    // So an engine object's wrapper is made once, of that class, and names it.
    GameObject* go = NewGameObject(true);
    Transform* transform = go->QueryComponentTransform();
    ScriptingObject* wrapper = Scripting::ScriptingWrapperFor(transform);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(scripting_object_get_class(wrapper), transformClass);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(transform), wrapper);
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(wrapper), transform);
    EXPECT_EQ(Scripting::GetInstanceIDFromScriptingWrapper(wrapper), transform->GetInstanceID());
    EXPECT_EQ(Scripting::GetClassIDFromScriptingClass(TestClass("Recorder")), ClassID_KeltoBehaviour);
    EXPECT_EQ(Scripting::GetClassIDFromScriptingClass(TestClass("Asset")), ClassID_KeltoBehaviour);
    EXPECT_EQ(Scripting::GetClassIDFromScriptingClass(TestClass("Plain")), -1);
    // Each answer is kept per class (the same answer the second time) until
    // the engine's classes are filled again, as when the engine assembly is
    // opened anew.
    int32_t kept = -1;
    // kept starts at -1, so the check after this one proves that the call wrote the ID and did not
    // merely return true.
    EXPECT_TRUE(manager.FindEngineClassOf(TestClass("Recorder"), kept));
    EXPECT_EQ(kept, ClassID_KeltoBehaviour);
    EXPECT_EQ(Scripting::GetClassIDFromScriptingClass(TestClass("Recorder")), ClassID_KeltoBehaviour);
    manager.FillCommonClasses();
    EXPECT_FALSE(manager.FindEngineClassOf(TestClass("Recorder"), kept));
    // With the kept answer dropped, the lookup has to work the ID out afresh and must reach the
    // same result.
    EXPECT_EQ(Scripting::GetClassIDFromScriptingClass(TestClass("Recorder")), ClassID_KeltoBehaviour);

    // Camera callbacks hand the object's wrapper to a static method.
    Calls().clear();
    // The argument goes in as the native transform. For an instance ID of 42 the list must hold
    // exactly "42:poked", so a second call or another object's ID fails the comparison.
    Scripting::CallVoidInstanceMethod(scripting_class_get_method_from_name(TestClass("Invoker"), "Poke", 1), *transform);
    EXPECT_EQ(Calls(), (std::vector<std::string>{std::to_string(transform->GetInstanceID()) + ":poked"}));
}
}  // namespace
