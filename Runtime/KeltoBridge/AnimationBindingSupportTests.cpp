// Curves that animate script fields, bound through the bridge. The engine's
// headers come before the script classes', whose names they share.
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace AnimatedTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Script class with one field of each kind the binding tests tell apart: an int, a float, a bool
// and a reference to an engine object.
class Dial : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, count);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(bool, lit);
    KELTO_MEMBER(LudraEngine::GameObject*, target);
};

// A subclass binds through its base's script.
class FastDial : public Dial
{
    KELTO_SCRIPT_CLASS(Dial)
public:
    KELTO_MEMBER(float, boost);
};
}  // namespace AnimatedTests

// The last argument is the name the tests pass to Script(), so a rename here has to be made in the
// tests too.
KELTO_DEFINE_NAMED(AnimatedTests::Dial, "Tests", "AnimatedDial")
KELTO_DEFINE_NAMED(AnimatedTests::FastDial, "Tests", "AnimatedFastDial")

namespace
{
using namespace bridgetest;
using namespace LudraEngine::Animation;

class AnimationBindingSupportTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The two classes are then asked for by type, before a
        // test looks either of them up by script name.
        BridgeTest::SetUp();
        Kelto::ClassOf<AnimatedTests::Dial>();
        Kelto::ClassOf<AnimatedTests::FastDial>();
    }
    // Builds the binding a clip would hold for one script field. The field is given only by the
    // hash of its name and the script by the instance ID of its record, so a misspelt name is not
    // caught here but shows as a failed bind.
    static GenericBinding Field(const char* name, int32_t script, bool reference = false)
    {
        return GenericBinding{0, HashName(name), script, ClassID_KeltoBehaviour, 0, uint8_t(reference ? 1 : 0)};
    }
};
}  // namespace

// Binds each field through the base class's script while the object runs the subclass, then writes
// through the bound curves and reads the live instance directly.
TEST_F(AnimationBindingSupportTest, CurvesReachTheFieldsOfTheLiveScriptInstance)
{
    ASSERT_NE(GetScriptBindingSupport(), nullptr);
    GameObject* go = NewGameObject(true);
    GameObject* other = NewGameObject(true);
    KeltoScript* dialScript = Script("AnimatedDial");
    KeltoBehaviour* behaviour = AddBehaviour(*go, Script("AnimatedFastDial"));
    auto* dial = static_cast<AnimatedTests::FastDial*>(behaviour->GetInstance());
    ASSERT_NE(dial, nullptr);
    ::Transform& transform = *go->QueryComponentTransform();
    GenericAnimationBindingCache cache;

    struct Case
    {
        const char* field;
        int32_t result;
    };
    // A float and a bool bind as their own kinds, while the int field gives kBindingNone. The
    // field "boost" is declared only by the subclass, yet it binds through the base's script, so
    // the search has to cover the class of the live instance and not just the class the script
    // names.
    for (const Case& c : {Case{"speed", kBindingFloatValue}, Case{"lit", kBindingBoolValue},
                          Case{"boost", kBindingFloatValue}, Case{"count", kBindingNone}})
    {
        BoundCurve bound;
        EXPECT_EQ(cache.BindGeneric(Field(c.field, dialScript->GetInstanceID()), transform, bound), c.result)
            << c.field;
    }
    BoundCurve speed;
    cache.BindGeneric(Field("speed", dialScript->GetInstanceID()), transform, speed);
    EXPECT_EQ(speed.targetObject, static_cast<::Object*>(behaviour));
    EXPECT_TRUE(SetBoundCurveFloatValue(speed, 2.5f));
    EXPECT_EQ(dial->speed, 2.5f);
    BoundCurve lit;
    cache.BindGeneric(Field("lit", dialScript->GetInstanceID()), transform, lit);
    // Bool curves are written as floats too: 1.0f stores true.
    SetBoundCurveFloatValue(lit, 1.0f);
    EXPECT_TRUE(dial->lit);

    // An object field takes the wrapper of the object a reference curve names.
    BoundCurve target;
    // For a reference field the bind returns the class ID of the object the field can hold, here a
    // GameObject, instead of a value kind.
    EXPECT_EQ(cache.BindPPtrGeneric(Field("target", dialScript->GetInstanceID(), true), transform, target),
              ClassID_GameObject);
    EXPECT_TRUE(SetBoundCurveIntValue(target, other->GetInstanceID()));
    ASSERT_NE(dial->target.Get(), nullptr);
    EXPECT_EQ(Scripting::GetInstanceIDFromScriptingWrapper(dial->target.Get()), other->GetInstanceID());
    EXPECT_EQ(GetBoundCurveIntValue(target), other->GetInstanceID());
    // The return value tells whether the field changed. Storing the same ID a second time gives
    // false, and ID 0 then gives true because it clears the field to null.
    EXPECT_FALSE(SetBoundCurveIntValue(target, other->GetInstanceID()));
    EXPECT_TRUE(SetBoundCurveIntValue(target, 0));
    EXPECT_EQ(dial->target.Get(), nullptr);

    // A script no behaviour of the object runs binds nothing.
    KeltoScript* stranger = Script("Plain");
    BoundCurve none;
    EXPECT_EQ(cache.BindGeneric(Field("speed", stranger->GetInstanceID()), transform, none), kBindingNone);
}

// Looks up components by class ID and script on an object with two script behaviours, one of which
// runs a subclass of Dial.
TEST_F(AnimationBindingSupportTest, ComponentWithScriptMatchesTheScriptsClassOrASubclass)
{
    GameObject* go = NewGameObject(true);
    // The order of these two additions matters: the ClassID_Behaviour case below matches both
    // behaviours and expects the one added first.
    KeltoBehaviour* plain = AddBehaviour(*go, Script("Recorder"));
    KeltoBehaviour* fast = AddBehaviour(*go, Script("AnimatedFastDial"));
    KeltoScript* dial = Script("AnimatedDial");
    struct Case
    {
        int32_t classID;
        ::Object* script;
        ::Object* found;
    };
    // The script decides only when the class ID is KeltoBehaviour, and a null or unfitting script
    // then finds nothing. For another class ID it is ignored: Transform asked for together with
    // the dial script still returns the object's transform.
    for (const Case& c : {Case{ClassID_KeltoBehaviour, dial, fast},                      // a subclass's behaviour
                          Case{ClassID_KeltoBehaviour, Script("AnimatedFastDial"), fast},  // its own class
                          Case{ClassID_KeltoBehaviour, Script("Recorder"), plain},
                          Case{ClassID_KeltoBehaviour, Script("Plain"), nullptr},        // no behaviour runs it
                          Case{ClassID_KeltoBehaviour, nullptr, nullptr},
                          Case{ClassID_KeltoBehaviour, go, nullptr},                     // not a script record
                          Case{ClassID_Behaviour, nullptr, plain},                       // any other class: derived
                          Case{ClassID_Transform, dial, go->QueryComponentTransform()}})
        EXPECT_EQ(GetComponentWithScript(*go, c.classID, c.script), c.found)
            << c.classID << " " << (c.script != nullptr ? c.script->GetName() : "none");
}
