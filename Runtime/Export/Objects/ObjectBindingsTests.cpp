/*
 * Runs the script-facing objects, components, transforms and handles against a live test runtime
 * and checks what a script sees: results, raised exceptions, log entries and recorded calls. The
 * script classes near the top write into the shared list bridgetest::Calls(), which tests clear
 * before the step they measure. StartBridgeTestRuntime registers the internal calls before it
 * declares the assemblies that hold those classes, and the fixture adds a tag manager around each
 * test. Tests make game objects through Make, which remembers them by instance ID for the
 * clean-up, and Raised turns a script exception into text that can be compared.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/LudraException.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/ScriptableObject.h"
#include "LudraEngine/TrackedReference.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include <atomic>
#include <thread>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TrackedReferenceBase.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/KeltoBridge/ComponentSearch.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace ObjectTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The general-purpose behaviour: its two enumerators are the coroutine bodies, and in the search
// tests it is simply a component to be found.
class Hero : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Records each step; waits a frame between them.
    KELTO_METHOD_DECL(Kelto::Enumerator, Steps, ())
    {
        // Runs inside StartCoroutine, before that call returns. "step 2" comes with the next
        // frame.
        bridgetest::Calls().push_back("step 1");
        co_yield nullptr;
        bridgetest::Calls().push_back("step 2");
    }
    // Started by name: records whether it got an argument.
    KELTO_METHOD_DECL(Kelto::Enumerator, Named, ())
    {
        bridgetest::Calls().push_back("named");
        co_yield nullptr;
        // Reached only if the coroutine survives a frame. The coroutine test stops it by name
        // first and expects this entry to be missing.
        bridgetest::Calls().push_back("named again");
    }
};
// Carries the attribute that forbids a second one on the same game object, so adding it twice is
// refused.
class Lonely : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(::Kelto::ClassOf<LudraEngine::DisallowMultipleComponent>()))
};

// A script interface without any engine class behind it, used to search for a component by a type
// that the engine itself does not know.
class IHealable
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, Heal, ()) = 0;

protected:
    // Protected and not virtual: a behaviour can be used through this interface but not deleted
    // through it.
    ~IHealable() = default;
};

// Reads the name through the script bindings, so the component must be live and attached.
// Receivers that destroy something call it beforehand for that reason.
std::string GameObjectName(LudraEngine::Component* component)
{
    return component->get_gameObject()->get_name()->ToUTF8();
}

// Records the messages it gets as "<game object>:<message>".
class Medic : public LudraEngine::KeltoBehaviour, public IHealable
{
    // The C++ base supplies the Heal override, while the Implements option tells the script
    // runtime about the interface. The search by IHealable's type depends on the second.
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<ObjectTests::IHealable>()))
public:
    KELTO_METHOD_DECL(void, Heal, ()) override {}
    // Ping takes no argument and Say takes one, which covers both shapes a message by name can
    // have.
    KELTO_METHOD_DECL(void, Ping, ()) { bridgetest::Calls().push_back(GameObjectName(this) + ":Ping"); }
    KELTO_METHOD_DECL(void, Say, (System::String* text)) { bridgetest::Calls().push_back(GameObjectName(this) + ":" + text->ToUTF8()); }
};
// Destroys its own game object when pinged.
class Leaver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Ping, ())
    {
        // Recorded before the destruction, because afterwards get_gameObject would raise on the
        // dead wrapper.
        bridgetest::Calls().push_back(GameObjectName(this) + ":Leaver");
        LudraEngine::Object::DestroyImmediate(get_gameObject());
    }
};
// Destroys the game object named "Sibling" when pinged.
class Breaker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Ping, ())
    {
        bridgetest::Calls().push_back(GameObjectName(this) + ":Breaker");
        // When no active "Sibling" exists, Find gives null and DestroyImmediate ignores it, so the
        // message can be sent again after the first destruction.
        LudraEngine::Object::DestroyImmediate(LudraEngine::GameObject::Find(Kelto::Str("Sibling")));
    }
};
// Has no attribute of its own and only derives from the class that forbids a second. It brings out
// the longer refusal text, which names both classes.
class LonelyChild : public Lonely
{
    KELTO_SCRIPT_CLASS(Lonely)
};
// Never added anywhere, so no runtime script names it.
class Unrecorded : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
// Requires a medic (and a class without runtime script, which is skipped).
class Needy : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(Requirement()))
    // Requires a Medic and an Unrecorded.
    static System::Object* Requirement();
};
class Vague : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The pure virtual member makes the class abstract, so adding it as a component must be
    // refused.
    virtual void Shape() = 0;
};

// An asset made by scripts: records its awakening.
class Notes : public LudraEngine::ScriptableObject
{
    KELTO_SCRIPT_CLASS(LudraEngine::ScriptableObject)
public:
    // Awake and OnEnable write separate entries, so a test can check that both ran and in which
    // order.
    KELTO_METHOD_DECL(void, Awake, ()) { bridgetest::Calls().push_back("Notes:Awake"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { bridgetest::Calls().push_back("Notes:OnEnable"); }
};
}  // namespace ObjectTests

KELTO_DEFINE(ObjectTests::LonelyChild)
KELTO_DEFINE(ObjectTests::Unrecorded)
KELTO_DEFINE(ObjectTests::Needy)
System::Object* ObjectTests::Needy::Requirement()
{
    // The constructor takes the first required type, and the second goes into its own field.
    // Unrecorded has no runtime script, so in practice adding a Needy brings one Medic along.
    auto* medic = Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<ObjectTests::Medic>());
    medic->m_Type1 = LudraEngine::TypeOfClass<ObjectTests::Unrecorded>();
    return medic;
}
KELTO_DEFINE(ObjectTests::Vague)
KELTO_DEFINE(ObjectTests::Notes)
KELTO_DEFINE(ObjectTests::Hero)
KELTO_DEFINE(ObjectTests::Lonely)
KELTO_DEFINE(ObjectTests::IHealable)
KELTO_DEFINE(ObjectTests::Medic)
KELTO_DEFINE(ObjectTests::Leaver)
KELTO_DEFINE(ObjectTests::Breaker)

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    // Naming a class through ClassOf makes it part of the game assembly. A new script class for
    // these tests has to be added to this list; IHealable is reached through Medic's options
    // instead.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<ObjectTests::Hero>();
        Kelto::ClassOf<ObjectTests::Lonely>();
        Kelto::ClassOf<ObjectTests::Medic>();
        Kelto::ClassOf<ObjectTests::Leaver>();
        Kelto::ClassOf<ObjectTests::Breaker>();
        Kelto::ClassOf<ObjectTests::Notes>();
        Kelto::ClassOf<ObjectTests::LonelyChild>();
        Kelto::ClassOf<ObjectTests::Unrecorded>();
        Kelto::ClassOf<ObjectTests::Needy>();
        Kelto::ClassOf<ObjectTests::Vague>();
    });
}
void SetRoutinesTarget(ScriptingObject*) {}

void StartBridgeTestRuntime()
{
    // The runtime must be initialised before internal calls are registered. The classes are
    // declared after that.
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    // Comes last because it refers by name to the two assemblies declared just above.
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

using namespace bridgetest;
using SComponent = LudraEngine::Component;
using SObject = LudraEngine::Object;
using STransform = LudraEngine::Transform;
using ScriptGameObject = LudraEngine::GameObject;

namespace
{
std::string Text(System::String* s)
{
    // A null string becomes visible text, so a failed comparison prints something readable instead
    // of following a null pointer.
    return s != nullptr ? s->ToUTF8() : std::string("<null>");
}

// The exception a script call raised: its class name and message.
template <class F>
std::string Raised(F&& call)
{
    // Gives "Class: message", as in "LudraException: Tag: Nope is not defined.", or "nothing" when
    // the call returns. An exception with an empty message leaves the trailing space, as in
    // "NullReferenceException: ". Anything other than a script exception passes through to the
    // test framework.
    try
    {
        call();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        System::Exception* exception = e.Get();
        return std::string(scripting_class_get_name(scripting_object_get_class(exception))) + ": " +
               Text(exception->get_Message());
    }
    return "nothing";
}

class ObjectBindingsTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the tag manager is an engine object and is produced
        // on top of what it prepares.
        BridgeTest::SetUp();
        tags = static_cast<TagManager*>(Object::Produce(ClassID_TagManager, 0, kMemBaseObject, kCreateAndRegister));
        // "Enemy" is the one tag added here. Tests use it as the known name, and a tag number
        // beyond it as the unknown one.
        tags->ReadTags({"Enemy"});
        tags->ReadLayers(nullptr);
        // The bindings find the tag manager through this context slot, so the tag tests depend on
        // this line.
        SetManagerPtrInContext(ManagerContext::kTagManager, tags);
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is destroyed, so nothing can fetch a pointer to a
        // dead manager. The base tear-down follows last, in the reverse order of the set-up.
        SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
        DestroySingleObject(tags);
        BridgeTest::TearDown();
    }

    // A game object made by script code, remembered for the clean-up.
    ScriptGameObject* Make(const char* name)
    {
        // A null name goes to the constructor as null and not as an empty string, so a test can
        // ask for the default name.
        auto* go = Kelto::New<ScriptGameObject>(name != nullptr ? Kelto::Str(name) : nullptr);
        // The instance ID is kept instead of the wrapper, because it stays usable as a plain
        // number after a test has destroyed the object.
        m_Objects.push_back(go->GetInstanceID());
        return go;
    }
    static Ludra::GameObject& Native(ScriptGameObject* go)
    {
        // Follows the cached pointer without a check, so it may be used on live wrappers only, not
        // after DestroyImmediate.
        return *static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go));
    }
    static void Parent(ScriptGameObject* child, ScriptGameObject* parent)
    {
        // Sets the parent on the native side, so the hierarchy is built without the script
        // property that other tests examine. The child comes first, the parent second.
        Native(child).QueryComponentTransform()->SetParent(Native(parent).QueryComponentTransform());
    }

    TagManager* tags = nullptr;
};

TEST_F(ObjectBindingsTest, ADestroyedWrapperIsNullButKeepsItsIdentifier)
{
    ScriptGameObject* x = Make("Hero");
    const int32_t id = x->GetInstanceID();
    ASSERT_NE(id, 0);
    auto* other = Kelto::New<SObject>();  // a second wrapper of the same object
    // The second wrapper is tied to the same ID and pointer by hand. Asking ScriptingWrapperFor
    // would return x again, and the comparison would prove nothing.
    Scripting::SetInstanceIDOnScriptingWrapper(other, id);
    Scripting::SetCachedPtrOnScriptingWrapper(other, &Native(x));
    EXPECT_TRUE(SObject::op_Equality(x, other));
    // While x is live, a string is simply another thing. After the destruction below the same
    // comparison gives true.
    EXPECT_FALSE(x->Equals(Kelto::Str("Hero")));
    EXPECT_FALSE(SObject::op_Equality(x, nullptr));
    EXPECT_EQ(Text(x->get_name()), "Hero");

    SObject::DestroyImmediate(x);
    // Null is compared from both sides, since either operand of the operator may be the dead
    // wrapper.
    EXPECT_TRUE(SObject::op_Equality(x, nullptr));
    EXPECT_TRUE(SObject::op_Equality(nullptr, x));
    EXPECT_FALSE(SObject::op_Inequality(x, nullptr));
    EXPECT_FALSE(SObject::op_Implicit(x));
    EXPECT_TRUE(x->Equals(nullptr));
    // An argument that is not an engine object counts as null in this comparison, and a dead
    // wrapper equals null.
    EXPECT_TRUE(x->Equals(Kelto::Str("Hero")));
    EXPECT_EQ(x->GetInstanceID(), id);
    // The hash is the instance ID, so it does not change when the object dies.
    EXPECT_EQ(x->GetHashCode(), id);
    // The checked reference raises with an empty message, which leaves the text ending in a space.
    EXPECT_EQ(Raised([&] { x->get_name(); }), "NullReferenceException: ");
    EXPECT_EQ(Raised([&] { x->get_transform(); }), "NullReferenceException: ");
    EXPECT_EQ(Text(x->ToString()), "null");
    // The same identifier still compares equal, live or not.
    EXPECT_TRUE(SObject::op_Equality(x, other));

    // The calls that accept null and dead wrappers.
    EXPECT_EQ(Raised([&] {
                  // The calls share one lambda: the first to raise would skip the rest and be
                  // reported, so "nothing" shows that all of them returned.
                  SObject::Destroy(x);
                  SObject::Destroy(nullptr);
                  SObject::DestroyObject(nullptr, 1.0f);
                  SObject::DestroyImmediate(nullptr);
                  SObject::DestroyImmediate(x, true);
                  SObject::DontDestroyOnLoad(nullptr);
                  SObject::DontDestroyOnLoad(x);
                  Kelto::New<SObject>()->ToString();
              }),
              "nothing");
    // A never bound wrapper is null too.
    EXPECT_TRUE(SObject::op_Equality(Kelto::New<SObject>(), nullptr));
    // Two never bound wrappers share identifier 0.
    EXPECT_TRUE(SObject::op_Equality(Kelto::New<SObject>(), Kelto::New<SObject>()));
}

TEST_F(ObjectBindingsTest, DestroyWaitsForTheDelayedCallButDisablesBehavioursAtOnce)
{
    ScriptGameObject* go = Make("Hero");
    auto* hero = go->AddComponent<ObjectTests::Hero>();
    ASSERT_NE(hero, nullptr);
    // The native pointer is taken while the component lives. It stays good after Destroy, which
    // only schedules the end, but must not be used after Frame.
    auto* native = static_cast<Behaviour*>(Scripting::GetCachedPtrFromScriptingWrapper(hero));
    EXPECT_TRUE(native->GetEnabled());
    SObject::Destroy(hero);
    // The wrapper is still alive in the same frame, although the behaviour has already been
    // switched off.
    EXPECT_TRUE(SObject::op_Inequality(hero, nullptr));
    EXPECT_FALSE(native->GetEnabled());
    Frame();
    EXPECT_TRUE(SObject::op_Equality(hero, nullptr));
    // Destroying a component leaves its game object in place.
    EXPECT_TRUE(SObject::op_Inequality(go, nullptr));
}

TEST_F(ObjectBindingsTest, InstantiateNamesTheCopyAndRefusesNull)
{
    ScriptGameObject* hero = Make("Hero");
    SObject* copy = SObject::Instantiate(hero);
    ASSERT_NE(copy, nullptr);
    // Copies are not made through Make, so their IDs are added by hand for the clean-up.
    m_Objects.push_back(copy->GetInstanceID());
    EXPECT_EQ(Text(copy->get_name()), "Hero(Clone)");
    EXPECT_NE(copy->GetInstanceID(), hero->GetInstanceID());

    ScriptGameObject* placed = SObject::Instantiate<ScriptGameObject>(hero);
    m_Objects.push_back(placed->GetInstanceID());
    // The quaternion (0, 0, 0, 1) is the identity, so only the position differs from the original.
    SObject* moved = SObject::Instantiate(hero, LudraEngine::Vector3{1, 2, 3}, LudraEngine::Quaternion{0, 0, 0, 1});
    m_Objects.push_back(moved->GetInstanceID());
    const LudraEngine::Vector3 p = static_cast<ScriptGameObject*>(moved)->get_transform()->get_position();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 3.0f);

    // Null and a destroyed original are told apart: null is refused as a bad argument, while the
    // dead wrapper below fails as a null reference.
    EXPECT_EQ(Raised([] { SObject::Instantiate(nullptr); }),
              std::string("ArgumentException: ") + SObject::kInstantiateNullText);
    SObject::DestroyImmediate(hero);
    EXPECT_EQ(Raised([&] { SObject::Instantiate(hero); }), "NullReferenceException: ");
}

TEST_F(ObjectBindingsTest, FindObjectsOfTypeSeesOnlyActiveSceneObjects)
{
    // With no match, the single form answers null and the array form an empty array.
    EXPECT_EQ(SObject::FindObjectOfType(LudraEngine::TypeOfClass<ObjectTests::Hero>()), nullptr);
    auto* none = SObject::FindObjectsOfType<ObjectTests::Hero>();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->get_Length(), 0);

    ScriptGameObject* first = Make("First");
    ScriptGameObject* hidden = Make("Hidden");
    auto* a = first->AddComponent<ObjectTests::Hero>();
    hidden->AddComponent<ObjectTests::Hero>();
    hidden->SetActive(false);
    auto* found = SObject::FindObjectsOfType<ObjectTests::Hero>();
    // Both objects carry a Hero, but one is inactive, so a single match remains.
    ASSERT_EQ(found->get_Length(), 1);
    EXPECT_EQ((*found)[0], a);
    EXPECT_EQ(SObject::FindObjectOfType(LudraEngine::TypeOfClass<ObjectTests::Hero>()), a);
    // By an engine class: every active game object.
    auto* gameObjects = SObject::FindObjectsOfType<ScriptGameObject>();
    ASSERT_EQ(gameObjects->get_Length(), 1);
    EXPECT_EQ((*gameObjects)[0], first);

    // By instance ID (objects made at run time take ever lower ones),
    // whatever order the engine's table of objects holds them in, hidden
    // ones between them.
    std::vector<int32_t> made {a->GetInstanceID()};
    // Adds 40 more heroes, which makes 41 with the first. The inactive objects carry no Hero; they
    // only spread the instance IDs apart.
    for (int i = 0; i < 40; ++i)
    {
        made.push_back(Make("More")->AddComponent<ObjectTests::Hero>()->GetInstanceID());
        Make("Hidden")->SetActive(false);
    }
    // The expected order is ascending by ID. IDs go down as objects are made, so the newest hero
    // should come first.
    std::sort(made.begin(), made.end());
    auto* ordered = SObject::FindObjectsOfType<ObjectTests::Hero>();
    ASSERT_EQ(ordered->get_Length(), int32_t(made.size()));
    for (int32_t i = 0; i < ordered->get_Length(); ++i)
        EXPECT_EQ((*ordered)[i]->GetInstanceID(), made[size_t(i)]) << i;
}

TEST_F(ObjectBindingsTest, GameObjectNamesTagsAndLayers)
{
    ScriptGameObject* unnamed = Make(nullptr);
    EXPECT_EQ(Text(unnamed->get_name()), "New Game Object");
    ASSERT_NE(unnamed->get_transform(), nullptr);
    // Going to the transform and back must end at the same wrapper, not at a second one for the
    // same object.
    EXPECT_EQ(unnamed->get_transform()->get_gameObject(), unnamed);

    EXPECT_EQ(Text(unnamed->get_tag()), "Untagged");
    unnamed->set_tag(Kelto::Str("Enemy"));
    // Read through the transform, which shows that a component reports the tag of its game object.
    EXPECT_EQ(Text(unnamed->get_transform()->get_tag()), "Enemy");
    EXPECT_EQ(Raised([&] { unnamed->set_tag(Kelto::Str("Nope")); }), "LudraException: Tag: Nope is not defined.");
    EXPECT_EQ(Raised([&] { unnamed->set_tag(nullptr); }), "NullReferenceException: Tag: tag name is null.");
    // Both refused assignments above left the earlier tag in place.
    EXPECT_EQ(Text(unnamed->get_tag()), "Enemy");
    Native(unnamed).SetTag(4);  // a number the tag manager has no name for
    EXPECT_EQ(Raised([&] { unnamed->get_tag(); }), "LudraException: GameObject has undefined tag!");

    unnamed->set_layer(9);
    // Cleared after the valid assignment, so the count of 2 below comes from 32 and -1.
    Entries().clear();
    unnamed->set_layer(32);
    unnamed->set_layer(-1);
    // Both refused values left the 9 that was set first.
    EXPECT_EQ(unnamed->get_layer(), 9);
    EXPECT_EQ(CountEntries("The layer needs to be in the range [0...31]"), 2);

    unnamed->SetActive(false);
    EXPECT_FALSE(unnamed->get_activeSelf());
    EXPECT_FALSE(unnamed->get_active());
}

TEST_F(ObjectBindingsTest, AComponentWithoutGameObjectHasNoTransform)
{
    auto* loose = static_cast<Ludra::Component*>(
        Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    // The component is produced natively and belongs to no game object, so it has to be remembered
    // for the clean-up on its own.
    m_Objects.push_back(loose->GetInstanceID());
    auto* wrapper = static_cast<SComponent*>(Scripting::ScriptingWrapperFor(loose));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(Raised([&] { wrapper->get_transform(); }),
              "LudraException: The component is not attached to any game object!");
    // The same detached component raises for get_transform but answers null here, because a
    // missing owner is a valid result for this getter.
    EXPECT_EQ(wrapper->get_gameObject(), nullptr);
    // The forwarding members raise the runtime's own null reference.
    const std::string nullReference = "NullReferenceException: Object reference not set to an instance of an object";
    // The tag getter goes on to use the null game object, so the runtime's full message appears.
    // GetComponent below is refused by its binding instead, with an empty message.
    EXPECT_EQ(Raised([&] { wrapper->get_tag(); }), nullReference);
    EXPECT_EQ(Raised([&] { wrapper->GetComponent<STransform>(); }), "NullReferenceException: ");
}

TEST_F(ObjectBindingsTest, ComponentSearchesInChildrenAndParents)
{
    ScriptGameObject* root = Make("Root");
    ScriptGameObject* middle = Make("Middle");
    ScriptGameObject* leaf = Make("Leaf");
    Parent(middle, root);
    Parent(leaf, middle);
    auto* rootHero = root->AddComponent<ObjectTests::Hero>();
    auto* leafHero = leaf->AddComponent<ObjectTests::Hero>();
    System::Type* heroType = LudraEngine::TypeOfClass<ObjectTests::Hero>();

    EXPECT_EQ(leaf->GetComponent<ObjectTests::Hero>(), leafHero);
    // A plain GetComponent looks at the object itself: neither the hero above nor the one below
    // middle counts.
    EXPECT_EQ(middle->GetComponent(heroType), nullptr);
    EXPECT_EQ(middle->GetComponentInChildren<ObjectTests::Hero>(), leafHero);
    EXPECT_EQ(middle->GetComponentInParent(heroType), rootHero);
    // The upward search starts with the object itself, so the leaf's own hero comes before the
    // root's.
    EXPECT_EQ(leaf->get_transform()->GetComponentInParent<ObjectTests::Hero>(), leafHero);
    EXPECT_EQ(leaf->get_transform()->GetComponent<STransform>(), leaf->get_transform());

    // An inactive ancestor is walked past; an inactive root hides its subtree.
    auto* middleHero = middle->AddComponent<ObjectTests::Hero>();
    middle->SetActive(false);
    // Middle now has a hero of its own, but it is inactive, so the search passes on to the root.
    EXPECT_EQ(middle->GetComponentInParent(heroType), rootHero);
    EXPECT_EQ(middle->GetComponentInChildren(heroType), nullptr);
    EXPECT_NE(middle->GetComponent(heroType), nullptr);  // inactive objects still answer GetComponent
    EXPECT_EQ(middle->GetComponent(heroType), middleHero);
    root->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren(heroType), nullptr);

    STransform* t = middle->get_transform();
    EXPECT_EQ(t->get_childCount(), 1);
    EXPECT_EQ(t->get_parent(), root->get_transform());
    // There is one child, so the count itself, index 1, is the first position out of bounds. The
    // negative index below is refused with the same text.
    EXPECT_EQ(Raised([&] { t->GetChild(t->get_childCount()); }), "LudraException: Transform child out of bounds");
    EXPECT_EQ(Raised([&] { t->GetChild(-1); }), "LudraException: Transform child out of bounds");
}

TEST_F(ObjectBindingsTest, FindMatchesPathsOfActiveObjects)
{
    ScriptGameObject* root = Make("Root");
    ScriptGameObject* child = Make("Child");
    Parent(child, root);
    // A bare name matches at any depth, while a leading slash ties the path to a root: "Child" is
    // found, "/Child" is not.
    struct Case
    {
        const char* path;
        ScriptGameObject* expected;
    } cases[] = {
        {"Root", root}, {"/Root", root}, {"Child", child}, {"Root/Child", child},
        {"/Child", nullptr}, {"", nullptr}, {"Nobody", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptGameObject::Find(Kelto::Str(c.path)), c.expected) << c.path;
    // A null name is treated like the empty path and gives null without raising.
    EXPECT_EQ(ScriptGameObject::Find(nullptr), nullptr);
}

TEST_F(ObjectBindingsTest, AddingComponentsByType)
{
    ScriptGameObject* go = Make("Box");
    auto* first = go->AddComponent<ObjectTests::Lonely>();
    ASSERT_NE(first, nullptr);
    // The script's runtime record was made on the way.
    EXPECT_NE(GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(Kelto::ClassOf<ObjectTests::Lonely>()),
              nullptr);
    Entries().clear();
    // The refusal shows up as a null result and one log entry; nothing is raised.
    EXPECT_EQ(go->AddComponent<ObjectTests::Lonely>(), nullptr);
    EXPECT_EQ(CountEntries("Can't add 'Lonely' to Box because a 'Lonely' is already added to the game object!"), 1);

    Entries().clear();
    // String is a valid script type but not an engine one, so it gets a message different from the
    // one for a null type.
    EXPECT_EQ(go->AddComponent(System::TypeOfClass(Kelto::ClassOf<System::String>())), nullptr);
    EXPECT_EQ(CountEntries("AddComponent asking for \"String\" which is not a Ludra engine type."), 1);
    EXPECT_EQ(go->AddComponent(nullptr), nullptr);
    EXPECT_EQ(CountEntries("AddComponent asking for invalid type"), 1);

    // The constructor with types adds the valid ones in order.
    auto* types = Kelto::Array<System::Type*>::New(2);
    (*types)[0] = System::TypeOfClass(Kelto::ClassOf<System::String>());
    (*types)[1] = LudraEngine::TypeOfClass<ObjectTests::Hero>();
    // The refused first type does not stop the constructor from going on to the second.
    auto* built = Kelto::New<ScriptGameObject>(Kelto::Str("Built"), types);
    m_Objects.push_back(built->GetInstanceID());
    EXPECT_NE(built->GetComponent<ObjectTests::Hero>(), nullptr);
    // Two components: the transform and the Hero. The String left nothing behind.
    EXPECT_EQ(Native(built).GetComponentCount(), 2);
}
TEST_F(ObjectBindingsTest, CoroutinesFromScripts)
{
    ScriptGameObject* go = Make("Hero");
    auto* hero = go->AddComponent<ObjectTests::Hero>();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->get_isActiveAndEnabled());

    Calls().clear();
    LudraEngine::Coroutine* running = hero->StartCoroutine(hero->Steps());
    EXPECT_NE(running, nullptr);
    hero->StartCoroutine(Kelto::Str("Named"));
    // No frame has passed yet, so these entries show that both coroutines ran up to their first
    // yield inside StartCoroutine.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"step 1", "named"}));
    // Stopped before the frame, so "named again" must not appear, while the other coroutine goes
    // on to "step 2".
    hero->StopCoroutine(Kelto::Str("Named"));
    Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"step 1", "named", "step 2"}));
    // The handle of a finished coroutine is still accepted.
    EXPECT_EQ(Raised([&] { hero->StopCoroutine(running); }), "nothing");
    hero->StopAllCoroutines();

    const std::string refusal = "ArgumentException: Coroutines can only be started from a KeltoBehaviour";
    // Made with New and never added to a game object, so there is no engine object behind this
    // wrapper. That gives the refusal text, not a null reference.
    auto* unbound = Kelto::New<ObjectTests::Hero>();
    EXPECT_EQ(Raised([&] { unbound->StartCoroutine(unbound->Steps()); }), refusal);
    EXPECT_EQ(Raised([&] { unbound->StartCoroutine(Kelto::Str("Named")); }), refusal);
    EXPECT_EQ(Raised([&] { unbound->StopCoroutine(unbound->Steps()); }),
              "ArgumentException: Coroutines can only be stopped on a KeltoBehaviour");
    // The cast picks the overload, since a bare nullptr would fit several. The same holds for
    // StopCoroutine below.
    EXPECT_EQ(Raised([&] { hero->StartCoroutine(static_cast<System::Collections::IEnumerator*>(nullptr)); }),
              "NullReferenceException: (null)");
    EXPECT_EQ(Raised([&] { hero->StopCoroutine(static_cast<LudraEngine::Coroutine*>(nullptr)); }),
              "NullReferenceException: (null)");
    // An engine object of another class is refused the same way.
    auto* transform = reinterpret_cast<LudraEngine::KeltoBehaviour*>(go->get_transform());
    // The refusal here is the same text as for the unbound wrapper, although this one has a live
    // engine object of another class.
    EXPECT_EQ(Raised([&] { transform->StartCoroutine(Kelto::Str("Named")); }), refusal);
    // The calls without that check refuse it as a cast, instead of reading it as a behaviour.
    const std::string notABehaviour = "InvalidCastException: The object is not a KeltoBehaviour.";
    EXPECT_EQ(Raised([&] { transform->Invoke(Kelto::Str("Named"), 0.0f); }), notABehaviour);
    EXPECT_EQ(Raised([&] { transform->StopCoroutine(Kelto::Str("Named")); }), notABehaviour);
    EXPECT_EQ(Raised([&] { transform->StopAllCoroutines(); }), notABehaviour);

    // Invoke with a null name raises nothing and calls nothing.
    Calls().clear();
    EXPECT_EQ(Raised([&] { hero->Invoke(nullptr, 0.0f); }), "nothing");
    Frame();
    // The frame gives a delayed call the chance to run, so the empty list shows that nothing was
    // scheduled under the null name.
    EXPECT_TRUE(Calls().empty());

    go->SetActive(false);
    // enabled is the behaviour's own flag and stays true while its game object is inactive;
    // get_isActiveAndEnabled needs both.
    EXPECT_TRUE(hero->get_enabled());
    EXPECT_FALSE(hero->get_isActiveAndEnabled());
    go->SetActive(true);
    // The reverse case: the object is active again and the behaviour itself is off.
    hero->set_enabled(false);
    EXPECT_FALSE(hero->get_isActiveAndEnabled());

    // A destroyed behaviour's wrapper is dead, not unbound.
    SObject::DestroyImmediate(hero);
    // Dead and unbound differ: this gives a null reference, where the unbound hero above gave the
    // ArgumentException.
    EXPECT_EQ(Raised([&] { hero->StartCoroutine(Kelto::Str("Named")); }), "NullReferenceException: ");
    EXPECT_EQ(Raised([&] { hero->get_enabled(); }), "NullReferenceException: ");
}
// A wrapper of an engine object of another class than the call is for
// (reachable only by a cast past the script types) is refused as a cast by
// every binding, receiver or argument, instead of being read as that class.
TEST_F(ObjectBindingsTest, BindingsRefuseAWrapperOfAnotherClass)
{
    ScriptGameObject* go = Make("Holder");
    STransform* transform = go->get_transform();
    // The script types would not allow these conversions, so they are forced. The wrapper itself
    // is unchanged; it is merely handed to a binding meant for another class.
    auto* transformAsBehaviour = reinterpret_cast<LudraEngine::Behaviour*>(transform);
    auto* goAsTransform = reinterpret_cast<STransform*>(go);
    auto* goAsComponent = reinterpret_cast<LudraEngine::Component*>(go);
    auto* transformAsGameObject = reinterpret_cast<ScriptGameObject*>(transform);
    // Each row holds the call as a function, so one loop can run it through Raised and name the
    // row that failed.
    struct Case
    {
        const char* call;
        std::function<void()> run;
        const char* raised;
    };
    const Case cases[] = {
        {"Behaviour.enabled on a Transform", [&] { transformAsBehaviour->get_enabled(); },
         "InvalidCastException: The object is not a Behaviour."},
        {"Behaviour.enabled = on a Transform", [&] { transformAsBehaviour->set_enabled(false); },
         "InvalidCastException: The object is not a Behaviour."},
        {"Transform.position on a GameObject", [&] { goAsTransform->get_position(); },
         "InvalidCastException: The object is not a Transform."},
        {"Transform.SetParent to a GameObject", [&] { transform->SetParent(goAsTransform); },
         "InvalidCastException: The object is not a Transform."},
        {"Component.gameObject on a GameObject", [&] { goAsComponent->get_gameObject(); },
         "InvalidCastException: The object is not a Component."},
        {"GameObject.activeSelf on a Transform", [&] { transformAsGameObject->get_activeSelf(); },
         "InvalidCastException: The object is not a GameObject."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raised(c.run), c.raised) << c.call;
    // The right class still passes, and the transform was left alone.
    EXPECT_TRUE(go->get_activeSelf());
    // The refused SetParent must not have changed anything on the way, so the transform still has
    // no parent.
    EXPECT_EQ(transform->get_parent(), nullptr);
}
bool Near(LudraEngine::Vector3 a, LudraEngine::Vector3 b)
{
    // Rotations in float leave small rounding errors, so each axis may differ by up to 1e-4.
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

TEST_F(ObjectBindingsTest, TransformsMoveTurnAndLetGoOfChildren)
{
    using LudraEngine::Quaternion;
    using LudraEngine::Space;
    using LudraEngine::Vector3;
    STransform* t = Make("Mover")->get_transform();
    // A quarter turn about y carries the object's own +z axis onto world +x, which is what the
    // next move relies on.
    t->Rotate(0.0f, 90.0f, 0.0f);
    t->Translate(Vector3{0, 0, 1}, Space::Self);  // its own forward is world +x
    EXPECT_TRUE(Near(t->get_position(), Vector3{1, 0, 0}));
    // In world space the same vector ignores the turn: (1, 0, 0) becomes (1, 0, 1).
    t->Translate(Vector3{0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t->get_position(), Vector3{1, 0, 1}));
    EXPECT_TRUE(Near(t->get_forward(), Vector3{1, 0, 0}));

    // Looking at its own place changes nothing; a dead target neither.
    const Quaternion before = t->get_rotation();
    // The target equals the position, so there is no direction to turn to and the rotation stays.
    t->LookAt(t->get_position());
    EXPECT_FALSE(t->get_rotation() != before);
    ScriptGameObject* gone = Make("Gone");
    // The transform's wrapper has to be fetched before the object is destroyed; afterwards
    // get_transform would raise.
    STransform* goneTransform = gone->get_transform();
    SObject::DestroyImmediate(gone);
    EXPECT_EQ(Raised([&] { t->LookAt(goneTransform); }), "nothing");
    EXPECT_FALSE(t->get_rotation() != before);
    t->LookAt(t->get_position() + Vector3{0, 0, 5});
    EXPECT_TRUE(Near(t->get_forward(), Vector3{0, 0, 1}));

    // Three children keep their world poses when detached.
    STransform* parent = Make("Parent")->get_transform();
    parent->set_position(Vector3{10, 0, 0});
    // The parent is moved, turned and scaled. A detached child can keep its world position only if
    // its local values are recomputed.
    parent->Rotate(Vector3{0, 45, 0}, Space::World);
    parent->set_localScale(Vector3{2, 2, 2});
    Vector3 poses[3];
    for (int i = 0; i < 3; ++i)
    {
        STransform* child = Make("Child")->get_transform();
        // With false the child keeps its local values and not its world pose. The local position
        // is set after that, and the world position is noted while it is still attached.
        child->SetParent(parent, false);
        child->set_localPosition(Vector3{static_cast<float>(i), 1, 0});
        poses[i] = child->get_position();
    }
    // Fetched before the detachment, because the parent has no children to ask for afterwards.
    STransform* first = parent->GetChild(0);
    parent->DetachChildren();
    EXPECT_EQ(parent->get_childCount(), 0);
    EXPECT_EQ(first->get_parent(), nullptr);
    EXPECT_TRUE(Near(first->get_position(), poses[0]));
    // The child's own scale was 1, so the 2 shown here is the parent's scale taken over when it
    // was detached.
    EXPECT_TRUE(Near(first->get_lossyScale(), Vector3{2, 2, 2}));
    EXPECT_EQ(Raised([&] { parent->GetChild(0); }), "LudraException: Transform child out of bounds");

    first->set_parent(parent);
    EXPECT_EQ(first->get_parent(), parent);
    // Setting the parent property keeps the world position, unlike SetParent with false above.
    EXPECT_TRUE(Near(first->get_position(), poses[0]));
    first->set_parent(goneTransform);  // a dead parent is none
    EXPECT_EQ(first->get_parent(), nullptr);
    // A point taken to world space and back must survive the parent's move, turn and scale.
    EXPECT_TRUE(Near(parent->InverseTransformPoint(parent->TransformPoint(1, 2, 3)), Vector3{1, 2, 3}));
}

// A game object made by script code whose transform is a rect transform.
LudraEngine::RectTransform* MakeRect(ScriptGameObject* go)
{
    std::string error;
    // Added through the native call by class ID, so a refusal comes with an error text that the
    // failure message prints.
    EXPECT_NE(AddComponent(*static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go)),
                           ClassID_RectTransform, &error),
              nullptr)
        << error;
    // Gives null if the object's transform is not a rect transform, so a caller can assert on the
    // result.
    return dynamic_cast<LudraEngine::RectTransform*>(go->get_transform());
}

bool Near(LudraEngine::Vector2 a, LudraEngine::Vector2 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

TEST_F(ObjectBindingsTest, RectTransformsLayOutTheirRectanglesFromScripts)
{
    using LudraEngine::Vector2;
    using LudraEngine::Vector3;
    using SRect = LudraEngine::RectTransform;
    SRect* canvas = MakeRect(Make("Canvas"));
    ASSERT_NE(canvas, nullptr);
    // With the pivot at (0, 0) and a size of 800 by 600, the canvas covers x from 0 to 800 and y
    // from 0 to 600. The numbers below build on this rectangle.
    canvas->set_pivot(Vector2{0, 0});
    canvas->set_sizeDelta(Vector2{800, 600});
    SRect* panel = MakeRect(Make("Panel"));
    ASSERT_NE(panel, nullptr);
    panel->SetParent(canvas, false);
    const LudraEngine::Rect fresh = panel->get_rect();
    // A new rect transform is 100 wide with its pivot in the middle, so its rectangle starts at
    // -50.
    EXPECT_EQ(fresh.get_x(), -50);
    EXPECT_EQ(fresh.get_width(), 100);
    // The panel is anchored at the centre of its parent: half of 800 by 600 is (400, 300).
    EXPECT_TRUE(Near(panel->get_localPosition(), Vector3{400, 300, 0}));

    // Values equal to the stored ones but for the last bits change nothing.
    panel->set_anchoredPosition(Vector2{0.00005f, 0});
    // 0.00005 lies within the tolerance and is dropped, so the stored 0 remains. 0.0001 below is
    // enough to be stored, and is then stored exactly.
    EXPECT_EQ(panel->get_anchoredPosition().x, 0.0f);
    panel->set_anchoredPosition(Vector2{0.0001f, 0});
    EXPECT_EQ(panel->get_anchoredPosition().x, 0.0001f);
    panel->set_anchoredPosition(Vector2{0, 0});

    // Corners of (-50, -25, 100, 50), locally and in the world.
    panel->set_sizeDelta(Vector2{100, 50});
    // One element more than the four corners, filled with 7s below, to show that the call writes
    // nothing past the fourth.
    auto* corners = Kelto::Array<Vector3>::New(5);
    (*corners)[4] = Vector3{7, 7, 7};
    panel->GetLocalCorners(corners);
    // The corners run from bottom left to top left, top right and bottom right.
    const Vector3 local[4] = {{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, -25, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near((*corners)[i], local[i])) << i;
    EXPECT_TRUE(Near((*corners)[4], Vector3{7, 7, 7}));
    canvas->set_localScale(Vector3{2, 2, 2});
    panel->GetWorldCorners(corners);
    // The canvas scale of 2 puts the panel's centre at (800, 600). The corner (-50, -25) doubles
    // to (-100, -50), which gives (700, 550); the opposite one gives (900, 650).
    EXPECT_TRUE(Near((*corners)[0], Vector3{700, 550, 0}));
    EXPECT_TRUE(Near((*corners)[2], Vector3{900, 650, 0}));
    canvas->set_localScale(Vector3{1, 1, 1});
    // Short or missing arrays are logged and left alone.
    Entries().clear();
    auto* shortArray = Kelto::Array<Vector3>::New(3);
    panel->GetLocalCorners(shortArray);
    panel->GetWorldCorners(nullptr);
    EXPECT_EQ(CountEntries("GetLocalCorners"), 1);
    EXPECT_EQ(CountEntries("GetWorldCorners"), 1);
    // The array with three elements still holds its zeros: it is refused as a whole and not filled
    // as far as it goes.
    EXPECT_TRUE(Near((*shortArray)[0], Vector3{0, 0, 0}));

    // Right edge, inset 10, size 100, pivot 0.5.
    panel->SetInsetAndSizeFromParentEdge(SRect::Edge::Right, 10, 100);
    EXPECT_EQ(panel->get_anchorMin().x, 1.0f);
    EXPECT_EQ(panel->get_anchorMax().x, 1.0f);
    EXPECT_EQ(panel->get_sizeDelta().x, 100.0f);
    // The distance from the right edge to the pivot is the inset plus half the size: 10 + 100 *
    // 0.5 = 60, negative because it points inwards.
    EXPECT_EQ(panel->get_anchoredPosition().x, -60.0f);
    EXPECT_EQ(panel->get_rect().get_width(), 100.0f);
    panel->SetInsetAndSizeFromParentEdge(SRect::Edge::Bottom, 5, 40);
    EXPECT_TRUE(Near(panel->get_anchorMin(), Vector2{1, 0}));
    // From the bottom edge the same sum is positive: 5 + 40 * 0.5 = 25. The x anchors set by the
    // previous call stay at 1.
    EXPECT_EQ(panel->get_anchoredPosition().y, 5.0f + 40.0f * 0.5f);

    // The size with the current anchors counts the parent's span; a root has
    // none.
    panel->set_anchorMin(Vector2{0, 0});
    panel->set_anchorMax(Vector2{0.5f, 1});
    panel->SetSizeWithCurrentAnchors(SRect::Axis::Horizontal, 500);
    // The anchors span half of the parent's 800, which is 400, so a width of 500 leaves 100 for
    // sizeDelta.
    EXPECT_EQ(panel->get_sizeDelta().x, 100.0f);
    EXPECT_EQ(panel->get_rect().get_width(), 500.0f);
    canvas->SetSizeWithCurrentAnchors(SRect::Axis::Vertical, 320);
    // The canvas has no parent, so there is no span to subtract and sizeDelta equals the requested
    // 320.
    EXPECT_EQ(canvas->get_sizeDelta().y, 320.0f);

    // Setting the parent property warns a rect transform only.
    Entries().clear();
    STransform* plain = Make("Plain")->get_transform();
    // A plain transform placed under a rect transform gives no warning; the class of the child
    // decides, not that of the parent.
    plain->set_parent(canvas);
    EXPECT_EQ(CountEntries("RectTransform"), 0);
    panel->set_parent(nullptr);
    EXPECT_EQ(CountEntries("SetParent(parent, false)"), 1);
    ASSERT_FALSE(Entries().empty());
    // The entry carries the panel's ID, so the log can point at the object that caused it.
    EXPECT_EQ(Entries().back().context, panel->GetInstanceID());

    // A dead wrapper raises before native memory is touched.
    ScriptGameObject* goneObject = Make("Gone");
    SRect* gone = MakeRect(goneObject);
    SObject::DestroyImmediate(goneObject);
    EXPECT_EQ(Raised([&] { gone->get_rect(); }), "NullReferenceException: ");
    EXPECT_EQ(Raised([&] { gone->set_pivot(Vector2{0, 0}); }), "NullReferenceException: ");
}

// The engine tells the script side's listeners when a rectangle is driven
// again: at its awake and when its object is deactivated.
int gReapplied = 0;
// Holds the instance ID from the latest callback, so the test can tell which rectangle was
// reported. The counter and this ID are globals, and the test resets the counter itself.
int32_t gLastReapplied = 0;

TEST_F(ObjectBindingsTest, DrivenRectanglesAreReappliedThroughTheScriptSidesListeners)
{
    using SRect = LudraEngine::RectTransform;
    gReapplied = 0;
    // The delegate is kept in a variable because its removal later needs the same one that was
    // added.
    auto* listener = SRect::ReapplyDrivenProperties::FromLambda([](SRect* driven) {
        ++gReapplied;
        gLastReapplied = driven->GetInstanceID();
    });
    SRect::add_reapplyDrivenProperties(listener);
    ScriptGameObject* go = Make("Driven");
    SRect* rect = MakeRect(go);
    ASSERT_NE(rect, nullptr);
    // Adding the component may report more than once, so the check asks for at least one call. The
    // counter is then reset to make the count for the deactivation exact.
    EXPECT_GE(gReapplied, 1);
    EXPECT_EQ(gLastReapplied, rect->GetInstanceID());
    gReapplied = 0;
    go->SetActive(false);
    EXPECT_EQ(gReapplied, 1);

    SRect::remove_reapplyDrivenProperties(listener);
    go->SetActive(true);
    go->SetActive(false);
    // Still 1 from before: the second deactivation found the listener removed.
    EXPECT_EQ(gReapplied, 1);
    LudraEngine::DrivenRectTransformTracker tracker{};
    // Run with no listener left. There is nothing to compare; the test passes if neither Add nor
    // Clear raises.
    tracker.Add(rect, rect, LudraEngine::DrivenTransformProperties::Anchors);
    tracker.Clear();
}

using HeroList = System::Collections::Generic::List<ObjectTests::Hero*>;

TEST_F(ObjectBindingsTest, ComponentSearchIntoListsAndArrays)
{
    ScriptGameObject* go = Make("Squad");
    ObjectTests::Hero* heroes[3];
    for (auto*& hero : heroes)
        hero = go->AddComponent<ObjectTests::Hero>();
    go->AddComponent<ObjectTests::Medic>();

    // A list with room for 8 that holds 8: three written, the rest cleared.
    auto* list = Kelto::New<HeroList>(8);
    // Fills the list with old references in rotation, so that leftovers past the third element can
    // be noticed.
    for (int i = 0; i < 8; ++i)
        list->Add(heroes[i % 3]);
    // Version and backing array are noted first, to show below that the search counts as one
    // change and keeps the array.
    const int32_t version = list->_version;
    Kelto::Array<ObjectTests::Hero*>* items = list->ItemArray();
    go->GetComponents<ObjectTests::Hero>(list);
    EXPECT_EQ(list->get_Count(), 3);
    EXPECT_EQ(list->_version, version + 1);
    ASSERT_EQ(list->ItemArray(), items);  // reused
    // The unused tail has to be null and not just beyond the count; otherwise the list would keep
    // old objects reachable.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ((*items)[i], i < 3 ? heroes[i] : nullptr) << i;
    // Too short an array is replaced by one of the match count.
    auto* small = Kelto::New<HeroList>(2);
    go->get_transform()->GetComponents<ObjectTests::Hero>(small);
    EXPECT_EQ(small->get_Count(), 3);
    // The capacity is exactly the match count of 3, where a list growing by Add might have taken
    // more.
    EXPECT_EQ(small->get_Capacity(), 3);
    EXPECT_EQ(small->get_Item(2), heroes[2]);

    auto* array = go->GetComponents<ObjectTests::Hero>();
    ASSERT_EQ(array->get_Length(), 3);
    // The returned array must have the class of the searched type, here an array of Hero and not
    // of a general component. Its class name is compared with that of a fresh Hero array.
    EXPECT_EQ(scripting_class_get_name(scripting_object_get_class(array)),
              std::string(scripting_class_get_name(scripting_object_get_class(Kelto::Array<ObjectTests::Hero*>::New(0)))));
    EXPECT_EQ((*array)[1], heroes[1]);
    // By an engine class: the transform as well, in component order.
    auto* components = Kelto::New<System::Collections::Generic::List<SComponent*>>();
    go->get_transform()->GetComponents(LudraEngine::TypeOfClass<SComponent>(), components);
    // Five: the transform, three heroes and the medic, with the transform first.
    ASSERT_EQ(components->get_Count(), 5);
    EXPECT_EQ(components->get_Item(0), go->get_transform());

    // An interface has no engine class: the behaviour implementing it is found.
    ScriptGameObject* other = Make("Other");
    other->AddComponent<ObjectTests::Hero>();
    auto* medic = other->AddComponent<ObjectTests::Medic>();
    // Other has a Hero too, added first. The result shows that it is passed over because it does
    // not implement the interface.
    EXPECT_EQ(other->GetComponent(System::TypeOfClass(Kelto::ClassOf<ObjectTests::IHealable>())), medic);

    EXPECT_EQ(Raised([&] { go->get_transform()->GetComponents(nullptr, list); }),
              "ArgumentException: Type cannot be null.");
    EXPECT_EQ(Raised([&] { go->GetComponent(nullptr); }), "ArgumentException: Type cannot be null.");
    // A list of values cannot take wrappers.
    auto* numbers = Kelto::New<System::Collections::Generic::List<int32_t>>();
    // An int32_t list has no slots for references, so it is refused before anything is written.
    // Its count stays 0.
    EXPECT_EQ(Raised([&] { go->get_transform()->GetComponents(LudraEngine::TypeOfClass<SComponent>(), numbers); }),
              "ArgumentException: The result list of a component search must hold references.");
    EXPECT_EQ(numbers->get_Count(), 0);
    auto* onlyHeroes = Kelto::New<HeroList>();
    // The list can hold heroes, but a search for components finds the transform as well, which
    // does not fit. The message names the class that was in the way.
    EXPECT_EQ(Raised([&] { go->get_transform()->GetComponents(LudraEngine::TypeOfClass<SComponent>(), onlyHeroes); }),
              "ArgumentException: The result list of a component search cannot hold a 'Transform'.");
    EXPECT_EQ(Raised([&] { go->GetComponent<ObjectTests::Hero>(); }), "nothing");
}

TEST_F(ObjectBindingsTest, ComponentSearchDownAndUpTheHierarchy)
{
    ScriptGameObject* root = Make("Root");
    ScriptGameObject* child = Make("Child");
    ScriptGameObject* grandchild = Make("Grandchild");
    Parent(child, root);
    Parent(grandchild, child);
    auto* rootHero = root->AddComponent<ObjectTests::Hero>();
    auto* childHero = child->AddComponent<ObjectTests::Hero>();
    auto* grandchildHero = grandchild->AddComponent<ObjectTests::Hero>();
    // Switches off child and with it grandchild, which stays active by its own flag but now lies
    // under an inactive parent.
    child->SetActive(false);

    auto* active = root->GetComponentsInChildren<ObjectTests::Hero>();
    ASSERT_EQ(active->get_Length(), 1);
    EXPECT_EQ((*active)[0], rootHero);
    auto* all = root->get_transform()->GetComponentsInChildren<ObjectTests::Hero>(true);
    // The order is from the top down: root, child, grandchild.
    ASSERT_EQ(all->get_Length(), 3);
    EXPECT_EQ((*all)[1], childHero);
    EXPECT_EQ((*all)[2], grandchildHero);
    // Started on an inactive object: nothing, unless inactive ones are asked for.
    EXPECT_EQ(child->GetComponentsInChildren<ObjectTests::Hero>()->get_Length(), 0);
    // Child itself and its grandchild. The object the search starts from counts as part of it.
    EXPECT_EQ(child->GetComponentsInChildren<ObjectTests::Hero>(true)->get_Length(), 2);

    auto* up = Kelto::New<HeroList>();
    grandchild->GetComponentsInParent<ObjectTests::Hero>(false, up);
    // Grandchild and child are both inactive in the hierarchy, so only the root's hero is left.
    ASSERT_EQ(up->get_Count(), 1);
    EXPECT_EQ(up->get_Item(0), rootHero);
    grandchild->GetComponentsInParent<ObjectTests::Hero>(true, up);
    // The same list is passed again and ends with 3 and not 4, so the earlier match was replaced.
    // Upwards, the nearest object comes first.
    ASSERT_EQ(up->get_Count(), 3);
    EXPECT_EQ(up->get_Item(0), grandchildHero);
    EXPECT_EQ(up->get_Item(2), rootHero);
}

TEST_F(ObjectBindingsTest, MessagesByName)
{
    ScriptGameObject* a = Make("A");
    a->AddComponent<ObjectTests::Medic>();
    a->AddComponent<ObjectTests::Medic>()->set_enabled(false);  // disabled ones receive too
    a->AddComponent<ObjectTests::Hero>();
    Calls().clear();
    a->SendMessage(Kelto::Str("Ping"), LudraEngine::SendMessageOptions::RequireReceiver);
    a->get_transform()->SendMessage(Kelto::Str("Say"), Kelto::Str("hi"), LudraEngine::SendMessageOptions::RequireReceiver);
    // Two medics give two entries per message. The Hero has neither method and is skipped without
    // a word.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Ping", "A:Ping", "A:hi", "A:hi"}));
    Entries().clear();
    EXPECT_EQ(Raised([&] { a->SendMessage(Kelto::Str("Nobody"), LudraEngine::SendMessageOptions::RequireReceiver); }),
              "nothing");
    // RequireReceiver was asked for and nobody received the message, yet nothing is logged.
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Raised([&] { a->get_transform()->SendMessage(nullptr); }), "NullReferenceException: (null)");
    a->SetActive(false);
    Calls().clear();
    a->BroadcastMessage(Kelto::Str("Ping"));
    // An inactive game object receives nothing, unlike a disabled component on an active one.
    EXPECT_TRUE(Calls().empty());

    // A receiver destroying its game object ends the message there.
    ScriptGameObject* b = Make("B");
    // Leaver is added before Medic, so it gets the message first. By the medic's turn the object
    // is gone, and no "B:Ping" is recorded.
    b->AddComponent<ObjectTests::Leaver>();
    b->AddComponent<ObjectTests::Medic>();
    b->get_transform()->SendMessage(Kelto::Str("Ping"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B:Leaver"}));
    EXPECT_TRUE(SObject::op_Equality(b, nullptr));

    // A broadcast does not reach a subtree destroyed on its way; upwards
    // goes from the object to its root.
    ScriptGameObject* root = Make("Root");
    ScriptGameObject* first = Make("First");
    ScriptGameObject* sibling = Make("Sibling");
    ScriptGameObject* nephew = Make("Nephew");
    Parent(first, root);
    Parent(sibling, root);
    Parent(nephew, sibling);
    for (ScriptGameObject* go : {root, sibling, nephew})
        go->AddComponent<ObjectTests::Medic>();
    // Breaker stands before the medic on the same object, so Sibling is destroyed while the
    // message is still under way.
    first->AddComponent<ObjectTests::Breaker>();
    first->AddComponent<ObjectTests::Medic>();
    Calls().clear();
    first->SendMessageUpwards(Kelto::Str("Ping"), LudraEngine::SendMessageOptions::DontRequireReceiver);
    // Going upwards the message visits First and then Root. Sibling is not on that path; it dies
    // as a side effect.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"First:Breaker", "First:Ping", "Root:Ping"}));
    ASSERT_TRUE(SObject::op_Equality(sibling, nullptr));
    // The first Sibling is gone, so the broadcast needs a new one. It is added after First and
    // would get its turn after First.
    ScriptGameObject* again = Make("Sibling");
    Parent(again, root);
    again->AddComponent<ObjectTests::Medic>();
    Calls().clear();
    root->get_transform()->BroadcastMessage(Kelto::Str("Ping"));
    // There is no "Sibling:Ping": Breaker removes the object before the broadcast gets to it, and
    // the broadcast goes on without failing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Root:Ping", "First:Breaker", "First:Ping"}));
}

TEST_F(ObjectBindingsTest, FindObjectsOfTypeModesAndBadTypes)
{
    ScriptGameObject* shown = Make("Shown");
    ScriptGameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    ScriptGameObject* asset = Make("Asset");
    Native(asset).SetIsPersistent(true);  // as a prefab's loaded from a file
    // The search below is for components, so the transform needs the mark as well as the game
    // object.
    Native(asset).QueryComponentTransform()->SetIsPersistent(true);
    System::Type* component = LudraEngine::TypeOfClass<SComponent>();
    auto contains = [](ScriptingArray* array, SObject* wanted) {
        // Reads the array's elements as object pointers. A null array ends the loop at once and
        // counts as not containing the object.
        for (int32_t i = 0; array != nullptr && i < array->get_Length(); ++i)
            if (reinterpret_cast<System::Object**>(array->Data())[i] == wanted)
                return true;
        return false;
    };
    ScriptingArray* scene = Scripting::FindObjectsOfType(component, 1);
    ScriptingArray* everything = Scripting::FindObjectsOfType(component, 2);
    // The marks are taken back as soon as both searches are done, ahead of the checks, so the
    // clean-up finds an ordinary scene object.
    Native(asset).SetIsPersistent(false);
    Native(asset).QueryComponentTransform()->SetIsPersistent(false);
    EXPECT_TRUE(contains(scene, shown->get_transform()));
    EXPECT_FALSE(contains(scene, hidden->get_transform()));
    EXPECT_FALSE(contains(scene, asset->get_transform()));
    EXPECT_TRUE(contains(everything, hidden->get_transform()));
    EXPECT_TRUE(contains(everything, asset->get_transform()));
    // Searching by the base class gives an array of that class, whatever the classes of the
    // objects in it.
    EXPECT_EQ(scripting_class_get_name(scripting_object_get_class(scene)),
              std::string(scripting_class_get_name(scripting_object_get_class(Kelto::Array<SComponent*>::New(0)))));

    Entries().clear();
    // A wrong type gives null and a log entry. A valid type without any match gives an empty array
    // instead, as the last line of this test shows.
    EXPECT_EQ(Scripting::FindObjectsOfType(System::TypeOfClass(Kelto::ClassOf<System::String>()), 1), nullptr);
    EXPECT_EQ(Scripting::FindObjectsOfType(nullptr, 2), nullptr);
    EXPECT_EQ(CountEntries("FindAllObjectsOfType: The type has to be derived from LudraEngine.Object. Type is String."), 1);
    EXPECT_EQ(CountEntries("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(SObject::FindObjectsOfType<ObjectTests::Lonely>()->get_Length(), 0);
}

TEST_F(ObjectBindingsTest, TwoThreadsGetOneWrapper)
{
    // The outcome depends on how the two threads meet, so the race is repeated with a new object
    // in every round.
    for (int round = 0; round < 50; ++round)
    {
        Ludra::GameObject* go = NewGameObject(true);
        std::atomic<bool> go_ahead{false};
        uintptr_t theirs = 0;
        std::thread other([&] {
            // A thread has to be attached to the script runtime before it touches script objects,
            // and it is detached again before it ends.
            AttachScriptingThread(nullptr);
            // Spins until the main thread is ready, so that both ask for the wrapper at nearly the
            // same moment.
            while (!go_ahead.load())
            {
            }
            theirs = reinterpret_cast<uintptr_t>(Scripting::ScriptingWrapperFor(go));
            DetachScriptingThread();
        });
        go_ahead.store(true);
        ScriptingObject* mine = Scripting::ScriptingWrapperFor(go);
        // theirs is a plain variable written by the other thread. Joining first makes the write
        // visible here and rules out a race on it.
        other.join();
        ASSERT_EQ(reinterpret_cast<uintptr_t>(mine), theirs) << round;
        // The wrapper both threads got is also the one recorded for the instance ID.
        EXPECT_EQ(Scripting::GetScriptingWrapperForInstanceID(go->GetInstanceID()), mine);
    }
    EXPECT_EQ(Scripting::GetScriptingWrapperForInstanceID(0), nullptr);
}

TEST_F(ObjectBindingsTest, DestroyDisablesTheBehavioursOfTheObjectAndItsChildrenOnly)
{
    ScriptGameObject* root = Make("Root");
    ScriptGameObject* child = Make("Child");
    ScriptGameObject* grandchild = Make("Grandchild");
    Parent(child, root);
    Parent(grandchild, child);
    auto* heroes = Kelto::Array<ObjectTests::Hero*>::New(3);
    (*heroes)[0] = root->AddComponent<ObjectTests::Hero>();
    (*heroes)[1] = child->AddComponent<ObjectTests::Hero>();
    (*heroes)[2] = grandchild->AddComponent<ObjectTests::Hero>();
    SObject::Destroy(root);
    // Checked before the frame: the root's hero and its direct child's are off at once, while the
    // grandchild's stays enabled until the whole tree is destroyed.
    EXPECT_FALSE((*heroes)[0]->get_enabled());
    EXPECT_FALSE((*heroes)[1]->get_enabled());
    EXPECT_TRUE((*heroes)[2]->get_enabled());
    Frame();
    // The delayed destruction takes the full subtree, including the level that had not been
    // disabled.
    EXPECT_TRUE(SObject::op_Equality((*heroes)[2], nullptr));
}

TEST_F(ObjectBindingsTest, EnumeratingATransformSeesChildrenAddedOnTheWay)
{
    ScriptGameObject* root = Make("Root");
    Parent(Make("First"), root);
    System::Collections::IEnumerator* children = root->get_transform()->GetEnumerator();
    std::vector<std::string> seen;
    while (children->MoveNext())
    {
        auto* child = static_cast<STransform*>(children->get_Current());
        seen.push_back(Text(child->get_gameObject()->get_name()));
        // The child is added while the loop stands on the first one. It is still seen, so the
        // enumerator must look at the children again at each step and not count them once at the
        // start.
        if (seen.size() == 1)
            Parent(Make("Added"), root);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Added"}));
    children->Reset();
    // Reset puts the enumerator before the first child, so MoveNext is needed again before
    // get_Current.
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current(), root->get_transform()->GetChild(0));
}

TEST_F(ObjectBindingsTest, ScriptableObjectsMadeByScripts)
{
    Entries().clear();
    // No script record named "Notes" exists yet, so the lookup by name fails although the class is
    // declared. The record is made further down.
    EXPECT_EQ(LudraEngine::ScriptableObject::CreateInstance(Kelto::Str("Notes")), nullptr);
    EXPECT_EQ(CountEntries("Instance of Notes couldn't be created because there is no script with that name."), 1);
    // Hero is a known script class but a behaviour, so it is refused by type with a message of its
    // own.
    EXPECT_EQ(LudraEngine::ScriptableObject::CreateInstance(LudraEngine::TypeOfClass<ObjectTests::Hero>()), nullptr);
    EXPECT_EQ(CountEntries("Instance of Hero couldn't be created. The the script class needs to derive from "
                           "ScriptableObject."),
              1);

    // By type, by record name and by new: each bound to an engine object
    // and awoken as an asset (Awake and OnEnable).
    Calls().clear();
    auto* byType = LudraEngine::ScriptableObject::CreateInstance<ObjectTests::Notes>();
    ASSERT_NE(byType, nullptr);
    EXPECT_TRUE(SObject::op_Implicit(byType));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Notes:Awake", "Notes:OnEnable"}));
    // Creates the record that the lookup by name needs. It is given its class, namespace and
    // assembly first and awoken afterwards.
    auto* script = static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
    script->InitializeAndRegisterScript("", "Notes", "ObjectTests", ::Kelto::kGameAssembly, false);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Objects.push_back(script->GetInstanceID());
    SObject* byName = LudraEngine::ScriptableObject::CreateInstance(Kelto::Str("Notes"));
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(byName->GetInstanceID(), byType->GetInstanceID());
    Entries().clear();
    auto* byNew = Kelto::New<ObjectTests::Notes>();
    // Making one with new is complained about in the log, but the object is still bound to an
    // engine object, so its ID is not 0.
    EXPECT_NE(byNew->GetInstanceID(), 0);
    EXPECT_EQ(CountEntries("ObjectTests.Notes must be instantiated using the ScriptableObject.CreateInstance method "
                           "instead of new Notes."),
              1);
    // These three were not put on the clean-up list, so the test destroys them itself.
    for (SObject* o : {static_cast<SObject*>(byType), byName, static_cast<SObject*>(byNew)})
        SObject::DestroyImmediate(o);
    EXPECT_EQ(Raised([] { LudraEngine::ScriptableObject::CreateInstance(static_cast<System::Type*>(nullptr)); }),
              "NullReferenceException: (null)");
}

TEST_F(ObjectBindingsTest, TrackedReferencesCompareByTheirRecord)
{
    // Only the addresses of these elements matter; they stand in as native records and their
    // values are not read.
    int records[2];
    auto make = [](void* record) {
        auto* r = Kelto::New<LudraEngine::TrackedReference>();
        r->m_Ptr = record;
        return r;
    };
    LudraEngine::TrackedReference* a = make(&records[0]);
    LudraEngine::TrackedReference* sameAsA = make(&records[0]);
    LudraEngine::TrackedReference* b = make(&records[1]);
    // A reference without a record takes the part of a dead one, and it must equal null from
    // either side.
    LudraEngine::TrackedReference* gone = make(nullptr);
    using LudraEngine::TrackedReference;
    struct Case
    {
        TrackedReference* x;
        TrackedReference* y;
        bool equal;
    } cases[] = {
        {a, sameAsA, true}, {a, b, false}, {nullptr, nullptr, true}, {gone, nullptr, true},
        {nullptr, gone, true}, {a, nullptr, false}, {nullptr, a, false},
    };
    // Both operators are run on the same pairs, so each has to be the exact opposite of the other.
    for (const Case& c : cases)
    {
        EXPECT_EQ(TrackedReference::op_Equality(c.x, c.y), c.equal);
        EXPECT_EQ(TrackedReference::op_Inequality(c.x, c.y), !c.equal);
    }
    EXPECT_TRUE(a->Equals(sameAsA));
    EXPECT_FALSE(a->Equals(Kelto::Str("a")));
    EXPECT_TRUE(gone->Equals(Kelto::Str("gone")));  // another kind counts as null
    // Two wrappers of one record are equal, so their hashes must agree as well.
    EXPECT_EQ(a->GetHashCode(), sameAsA->GetHashCode());

    // A native record gets one script object, which learns of its end.
    ScriptingClass* klass = Kelto::ClassOf<TrackedReference>();
    EXPECT_EQ(Scripting::TrackedReferenceBaseToScriptingObjectImpl(nullptr, klass), nullptr);
    auto* record = new TrackedReferenceBase();
    auto* first = static_cast<TrackedReference*>(Scripting::TrackedReferenceBaseToScriptingObjectImpl(record, klass));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Ptr, static_cast<void*>(record));
    // Asking again for the same record returns the same script object and not a second one.
    EXPECT_EQ(Scripting::TrackedReferenceBaseToScriptingObjectImpl(record, klass), first);
    EXPECT_FALSE(TrackedReference::op_Equality(first, nullptr));
    // Deleting the native record must clear the script object's pointer to it, so the reference
    // then compares equal to null.
    delete record;
    EXPECT_TRUE(TrackedReference::op_Equality(first, nullptr));
}

// An operation that is done when told; counts its destructions.
class FakeOperation final : public AsyncOperation
{
public:
    bool done = false;
    static int& Destroyed()
    {
        // The count lasts as long as the program and is not reset, so tests compare against the
        // value they noted before.
        static int count = 0;
        return count;
    }
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    ~FakeOperation() override { ++Destroyed(); }
};

TEST_F(ObjectBindingsTest, AsyncOperationHandlesAnswerAndReleaseOnTheMainThreadsStep)
{
    // The release step destroys the operation, so its memory comes from the engine's allocator and
    // not from plain new.
    void* memory = malloc_internal(sizeof(FakeOperation), alignof(FakeOperation), kMemSerialization, 0, __FILE__, __LINE__);
    auto* operation = new (memory) FakeOperation();
    auto* handle = Kelto::New<LudraEngine::AsyncOperation>();
    // Cast to the base class before it is stored, so the handle holds the address of the
    // AsyncOperation part.
    handle->m_Ptr = static_cast<AsyncOperation*>(operation);
    EXPECT_FALSE(handle->get_isDone());
    operation->done = true;
    EXPECT_TRUE(handle->get_isDone());
    // Both counts are taken before Finalize, since other handles may already have left their mark
    // on them.
    const int destroyed = FakeOperation::Destroyed();
    const int queued = Scripting::GetQueuedScriptHandleReleaseCount();
    handle->Finalize();
    // Finalize only queues the release. The operation is still alive until the queue is run below.
    EXPECT_EQ(Scripting::GetQueuedScriptHandleReleaseCount(), queued + 1);
    EXPECT_EQ(FakeOperation::Destroyed(), destroyed);
    Scripting::RunQueuedScriptHandleReleases();
    EXPECT_EQ(FakeOperation::Destroyed(), destroyed + 1);
    // Released once: the handle no longer names it.
    EXPECT_EQ(Raised([&] { handle->get_isDone(); }), "NullReferenceException: GetRef");
    // A second Finalize raises, because the handle's pointer was cleared by the first, and so the
    // operation cannot be released twice.
    EXPECT_EQ(Raised([&] { handle->Finalize(); }), "NullReferenceException: GetRef");
}

TEST_F(ObjectBindingsTest, ScriptBehavioursComeAfterWhatTheyRequireAndAreRefusedWithReasons)
{
    KeltoScriptManager& scripts = GetScriptingManager().GetKeltoScriptManager();
    // A required class without a runtime script is skipped, so Medic's record has to exist first.
    // It may already be there, hence the check.
    if (scripts.FindRuntimeScript(Kelto::ClassOf<ObjectTests::Medic>()) == nullptr)
        CreateKeltoScriptFromScriptingType(Kelto::ClassOf<ObjectTests::Medic>());
    ScriptGameObject* go = Make("Patient");
    auto* needy = go->AddComponent<ObjectTests::Needy>();
    ASSERT_NE(needy, nullptr);
    Ludra::GameObject& native = Native(go);
    // The required medic goes in before the behaviour that asked for it: index 0 is the transform,
    // 1 the medic, 2 the Needy.
    ASSERT_EQ(native.GetComponentCount(), 3);  // transform, the medic it requires, itself
    auto* medic = dynamic_cast<ObjectTests::Medic*>(Scripting::ScriptingWrapperFor(native.GetComponentPtrAtIndex(1)));
    EXPECT_NE(medic, nullptr);
    EXPECT_EQ(Scripting::ScriptingWrapperFor(native.GetComponentPtrAtIndex(2)), needy);
    // Being required did not create a record for Unrecorded; it was passed over.
    EXPECT_EQ(scripts.FindRuntimeScript(Kelto::ClassOf<ObjectTests::Unrecorded>()), nullptr);
    // A requirement already met adds nothing more.
    go->AddComponent<ObjectTests::Needy>();
    // Only the second Needy was added: 3 + 1 = 4. The medic from the first time meets the
    // requirement.
    EXPECT_EQ(native.GetComponentCount(), 4);

    // One per object: the longer text when the existing one only derives
    // from the class that forbids a second.
    ScriptGameObject* box = Make("Box");
    // The first one on the box is of the derived class, and the refusal that follows is for its
    // base class.
    ASSERT_NE(box->AddComponent<ObjectTests::LonelyChild>(), nullptr);
    Entries().clear();
    EXPECT_EQ(box->AddComponent<ObjectTests::Lonely>(), nullptr);
    EXPECT_EQ(CountEntries("Can't add 'Lonely' to Box because a 'LonelyChild' is already added to the game object!\n"
                           "A GameObject can only contain one 'Lonely' component"),
              1);
    EXPECT_EQ(Entries().back().context, box->GetInstanceID());
    // The refusal is logged in plain Log mode with the box as its context.
    EXPECT_EQ(Entries().back().mode, LogMode::Log);

    // By class name, as the engine's own creation calls name components.
    std::string error;
    Ludra::Component* byName = AddComponent(Native(box), "Needy", &error);
    ASSERT_NE(byName, nullptr) << error;
    // The transform and the LonelyChild were there; the medic and the Needy make 4.
    EXPECT_EQ(Native(box).GetComponentCount(), 4);  // the medic it requires came first
    // A lookup by name depends on a runtime script, which Unrecorded lacks. The reason comes back
    // in the error string.
    EXPECT_EQ(AddComponent(Native(box), "Unrecorded", &error), nullptr);
    EXPECT_NE(error.find("Can't add component because class 'Unrecorded' doesn't exist!"), std::string::npos);

    Entries().clear();
    EXPECT_EQ(box->AddComponent(LudraEngine::TypeOfClass<ObjectTests::Vague>()), nullptr);
    EXPECT_EQ(CountEntries("Can't add script behaviour Vague. The script class can't be abstract!"), 1);
    // The refused abstract class left the component count at 4.
    EXPECT_EQ(Native(box).GetComponentCount(), 4);
}
}  // namespace
