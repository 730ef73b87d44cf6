/*
 * Checks the attribute queries against small script classes declared here, then the plain
 * attribute classes and the object stack. Each test class carries a chosen set of attributes at a
 * chosen depth below KeltoBehaviour, so that one query result shows which branch of the walk
 * produced it. The classes are defined at global scope between two anonymous namespaces, and the
 * fixture initializes the runtime before each test asks for their types.
 */
#include <gtest/gtest.h>

#include "LudraEngine/AttributeHelperEngine.h"
#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
using namespace LudraEngine;
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

System::Type* TypeOf(Kelto::ScriptClass* k)
{
    return System::TypeOfClass(k);
}
template <class T>
System::Type* TypeOf()
{
    return TypeOf(Kelto::ClassOf<T>());
}

// Builds an attribute instance for a class declaration. The constructor takes one type only, so a
// second one is written into its field.
RequireComponent* Requires(Kelto::ScriptClass* k, Kelto::ScriptClass* second = nullptr)
{
    RequireComponent* r = Kelto::New<RequireComponent>(TypeOf(k));
    if (second != nullptr)
        r->m_Type1 = TypeOf(second);
    return r;
}

// Declares a behaviour class with optional class options. __VA_OPT__ leaves the options line out
// when no attribute is given, as for Plain.
#define TEST_BEHAVIOUR(Name_, Base_, ...)                      \
    class Name_ : public Base_                                  \
    {                                                           \
        KELTO_SCRIPT_CLASS(Base_)                               \
        __VA_OPT__(KELTO_CLASS_OPTIONS(__VA_ARGS__))            \
    };
// NeedsOne takes the three-type form and NeedsTwo the list form. In the Level chain only the
// middle class is marked; in the Chain family the two classes nearest KeltoBehaviour are marked
// and ChainD is not. Outsider has the marks but is no behaviour.
TEST_BEHAVIOUR(NeedsOne, KeltoBehaviour, .Attribute(Requires(Kelto::ClassOf<Component>())))
TEST_BEHAVIOUR(NeedsTwo, KeltoBehaviour,
               .Attribute(Requires(Kelto::ClassOf<Component>())).Attribute(Requires(Kelto::ClassOf<Behaviour>())))
TEST_BEHAVIOUR(Level1, KeltoBehaviour)
TEST_BEHAVIOUR(Level2, Level1,
               .Attribute(Requires(Kelto::ClassOf<Behaviour>())).Attribute(Kelto::ClassOf<ExecuteInEditMode>()))
TEST_BEHAVIOUR(Level3, Level2)
TEST_BEHAVIOUR(ChainA, KeltoBehaviour, .Attribute(Kelto::ClassOf<DisallowMultipleComponent>()))
TEST_BEHAVIOUR(ChainB, ChainA, .Attribute(Kelto::ClassOf<DisallowMultipleComponent>()))
TEST_BEHAVIOUR(ChainD, ChainB)
TEST_BEHAVIOUR(Plain, KeltoBehaviour)
TEST_BEHAVIOUR(Outsider, System::Object,
               .Attribute(Kelto::ClassOf<ExecuteInEditMode>()).Attribute(Kelto::ClassOf<DisallowMultipleComponent>()))
#undef TEST_BEHAVIOUR
}  // namespace

KELTO_DEFINE_NAMED(NeedsOne, "Tests", "NeedsOne")
KELTO_DEFINE_NAMED(NeedsTwo, "Tests", "NeedsTwo")
KELTO_DEFINE_NAMED(Level1, "Tests", "Level1")
KELTO_DEFINE_NAMED(Level2, "Tests", "Level2")
KELTO_DEFINE_NAMED(Level3, "Tests", "Level3")
KELTO_DEFINE_NAMED(ChainA, "Tests", "ChainA")
KELTO_DEFINE_NAMED(ChainB, "Tests", "ChainB")
KELTO_DEFINE_NAMED(ChainD, "Tests", "ChainD")
KELTO_DEFINE_NAMED(Plain, "Tests", "Plain")
KELTO_DEFINE_NAMED(Outsider, "Tests", "Outsider")

namespace
{
class AttributeHelperEngineTest : public ::testing::Test
{
protected:
    // Runs before every test of the fixture, so initialization is asked for several times in one
    // process.
    void SetUp() override { Kelto::Initialize(); }
};

TEST_F(AttributeHelperEngineTest, RequiredComponents)
{
    Kelto::Array<System::Type*>* one = AttributeHelperEngine::GetRequiredComponents(TypeOf<NeedsOne>());
    ASSERT_NE(one, nullptr);
    // One attribute directly under KeltoBehaviour: the length stays 3 though a single type was
    // given, and the two unused places are null.
    ASSERT_EQ(one->get_Length(), 3);
    EXPECT_EQ((*one)[0], TypeOf<Component>());
    EXPECT_EQ((*one)[1], nullptr);
    EXPECT_EQ((*one)[2], nullptr);

    Kelto::Array<System::Type*>* two = AttributeHelperEngine::GetRequiredComponents(TypeOf<NeedsTwo>());
    ASSERT_NE(two, nullptr);
    // Two attributes hold six type fields, four of them null. The list form drops the nulls,
    // leaving 2, in the order the attributes were declared.
    ASSERT_EQ(two->get_Length(), 2);
    EXPECT_EQ((*two)[0], TypeOf<Component>());
    EXPECT_EQ((*two)[1], TypeOf<Behaviour>());

    // Found on a base class that is not directly under KeltoBehaviour: the list form.
    Kelto::Array<System::Type*>* inherited = AttributeHelperEngine::GetRequiredComponents(TypeOf<Level3>());
    ASSERT_NE(inherited, nullptr);
    ASSERT_EQ(inherited->get_Length(), 1);
    EXPECT_EQ((*inherited)[0], TypeOf<Behaviour>());

    // Level2's own attribute, one class below Level1: the list form too.
    Kelto::Array<System::Type*>* level2 = AttributeHelperEngine::GetRequiredComponents(TypeOf<Level2>());
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->get_Length(), 1);
    // No requirement gives null, not an empty array. KeltoBehaviour gives null because the walk
    // stops before it, and a null type because there is no class to start from.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<Plain>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<KeltoBehaviour>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);
}

TEST_F(AttributeHelperEngineTest, TheDisallowingClassNearestKeltoBehaviourWins)
{
    // ChainD has no mark of its own, while ChainB and ChainA both have one; the answer is the one
    // higher up.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<ChainD>()), TypeOf<ChainA>());
    // Even a class that is marked itself yields to its marked base.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<ChainB>()), TypeOf<ChainA>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<Plain>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<KeltoBehaviour>()), nullptr);
}

TEST_F(AttributeHelperEngineTest, EditorScriptsAreMarkedAnywhereInTheWalk)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<Level3>()));
    // The mark sits on Level2, which derives from Level1. The walk goes only upwards, so a mark on
    // a derived class does not count for its base.
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<Level1>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<KeltoBehaviour>()));
    // Outside the behaviour family the walk runs to the root.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<Outsider>()));
    // Reaches the root without meeting a mark.
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<System::Object>()));
}

TEST_F(AttributeHelperEngineTest, DataAttributes)
{
    // Value 3 of the enum, the last entry of the name table, so a table out of step with the enum
    // shows up here.
    auto* rule = Kelto::New<LudraEngineInternal::TypeInferenceRuleAttribute>(
        LudraEngineInternal::TypeInferenceRules::TypeOfFirstArgument);
    EXPECT_EQ(rule->ToString()->ToUTF8(), "TypeOfFirstArgument");
    EXPECT_EQ(Kelto::New<RuntimeStructAlignmentAttribute>()->Align, 1);
    using Internal::DefaultValueAttribute;
    // Two attributes made separately with equal text: equality must follow the value, not the
    // object, and the hashes must agree.
    auto* a = Kelto::New<DefaultValueAttribute>(Kelto::Str("x"));
    auto* b = Kelto::New<DefaultValueAttribute>(Kelto::Str("x"));
    auto* none = Kelto::New<DefaultValueAttribute>(static_cast<System::String*>(nullptr));
    auto* alsoNone = Kelto::New<DefaultValueAttribute>(static_cast<System::String*>(nullptr));
    EXPECT_TRUE(a->Equals(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    // A null value equals only another null value, which the next check covers.
    EXPECT_FALSE(none->Equals(a));
    EXPECT_TRUE(none->Equals(alsoNone));
    // The bare text is not an attribute, so it is unequal even though the attribute holds the same
    // text.
    EXPECT_FALSE(a->Equals(Kelto::Str("x")));
    // The constructor with only a menu name leaves the order at zero.
    EXPECT_EQ(Kelto::New<AddComponentMenu>(Kelto::Str("Menu"))->m_Ordering, 0);
}

TEST_F(AttributeHelperEngineTest, GenericStackIsLastInFirstOut)
{
    auto* stack = Kelto::New<LudraEngineInternal::GenericStack>();
    // The stack holds objects, so each number is boxed going in and unboxed coming out.
    for (int i = 0; i < 25; ++i)
        stack->Push(Kelto::Box(int32_t{i}));
    EXPECT_EQ(stack->get_Count(), 25);
    // Peek must not remove the entry: the loop below still pops 24 first.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(stack->Peek()), 24);
    for (int i = 24; i >= 0; --i)
        EXPECT_EQ(*Kelto::Unbox<int32_t>(stack->Pop()), i);
    // The 25 pops have emptied the stack. Both Pop and Peek must then raise an error instead of
    // returning null.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { stack->Pop(); }), "InvalidOperationException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { stack->Peek(); }), "InvalidOperationException");
    Kelto::testing::ExpectDeclaredLayouts();
}
}  // namespace
