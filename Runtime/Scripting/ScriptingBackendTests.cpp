/*
 * Drives the scripting backend through its public calls, against small engine and game classes
 * declared for the tests. The fixture declares and loads both assemblies. Tests that need a class
 * look it up by name in an image, get methods or fields from it, and then invoke them or read
 * through offsets. Errors raised during an invocation come back through an exception out
 * parameter, while the raise operations are run inside Raised, which turns the exception into a
 * class name and message. Internal calls, the object model and static script fields outlive a
 * single test, so a test that changes them affects later ones unless it restores them.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Scripting/ScriptingObjectModel.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestAssembly.h"

namespace
{
// Gives each test a newly loaded pair of assemblies. SetUp runs once per test, so
// DeclareTestAssemblies is called many times in one process and has to tolerate that.
class ScriptingBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Declaring comes before loading, because LoadAssemblies is given nothing but names and
        // these are the names declared here.
        DeclareTestAssemblies();
        manager = std::make_unique<ScriptingAssemblies>();
        // The order fixes the image indices: 0 is the engine and 1 the game. Tests that need
        // Component, Vector3 or SerializeField ask for index 0 by number.
        manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
        manager->LoadAssemblies();
        game = manager->GetImageFromAssemblyIndex(1);
    }
    void TearDown() override { manager.reset(); }

    // Searches only the "Game" namespace of the game image. Engine classes have to be looked up in
    // the image at index 0.
    ScriptingClass* GameClass(const char* name) { return scripting_class_from_name(game, "Game", name); }

    std::unique_ptr<ScriptingAssemblies> manager;
    ScriptingImage* game = nullptr;
};

using Kelto::testing::Raised;

// Raised runs the callable and returns the exception's class name and message as a pair, so each
// line checks both at once.
TEST_F(ScriptingBackendTest, RaiseOperationsUseTheirClassesAndMessages)
{
    using R = std::pair<std::string, std::string>;
    // The two null operations differ in their message: this one says "(null)", while the one given
    // a wrapper object leaves the message empty.
    EXPECT_EQ(Raised([] { Scripting::RaiseIfNull(static_cast<void*>(nullptr)); }), R("NullReferenceException", "(null)"));
    EXPECT_EQ(Raised([] { Scripting::RaiseNullExceptionObject(nullptr); }), R("NullReferenceException", ""));
    EXPECT_EQ(Raised([] { Scripting::RaiseArgumentException("bad %d", 3); }), R("ArgumentException", "bad 3"));
    EXPECT_EQ(Raised([] { Scripting::RaiseOutOfRangeException("i=%s", "9"); }), R("IndexOutOfRangeException", "i=9"));
    EXPECT_EQ(Raised([] { Scripting::RaiseSecurityException("no"); }), R("SecurityException", "no"));
    EXPECT_EQ(Raised([] { Scripting::RaiseKeltoException("engine %s", "says"); }), R("LudraException", "engine says"));
    // Formatting is bounded: of the 6000 characters passed in, 5119 arrive and the rest is dropped
    // without an error.
    std::string longMessage(6000, 'x');
    auto [cls, message] = Raised([&] { Scripting::RaiseArgumentException("%s", longMessage.c_str()); });
    EXPECT_EQ(message.size(), 5119u);
    int value = 5;
    // A pointer that is not null is handed back unchanged, so the check can be used inside an
    // expression.
    EXPECT_EQ(Scripting::RaiseIfNull(&value), &value);
}

// Follows a call from the invocation through the script method to the native function behind it,
// first with a live native pointer and then without one. The null check happens on the native
// side, yet its exception must reach the caller of the invocation.
TEST_F(ScriptingBackendTest, InternalCallsOnDeadWrappersAndNullPointersRaiseThroughInvoke)
{
    auto* enemy = static_cast<Game::Enemy*>(scripting_object_new(GameClass("Enemy")));
    ScriptingMethod touch = scripting_class_get_method_from_name(GameClass("Enemy"), "Touch", 0);
    ASSERT_FALSE(touch.IsNull());

    // The native function sees this object through an untyped pointer and treats it as its own
    // NativeComponent. The two structs must therefore keep the same layout, a single int.
    struct
    {
        int touched = 0;
    } native;
    Scripting::SetCachedPtrOnScriptingWrapper(enemy, &native);
    Scripting::SetInstanceIDOnScriptingWrapper(enemy, 12);
    // Starts as a junk value that is not null, so the check after the call proves that a
    // successful invocation clears the out parameter rather than leaving it alone.
    ScriptingException* exception = reinterpret_cast<ScriptingException*>(1);
    scripting_method_invoke(touch, enemy, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(native.touched, 1);
    EXPECT_EQ(Scripting::GetInstanceIDFromScriptingWrapper(enemy), 12);
    EXPECT_EQ(enemy->m_InstanceID, 12);  // the backend's offsets are the declared fields

    // The native object is destroyed: identifier zeroed, pointer cleared.
    Scripting::SetInstanceIDOnScriptingWrapper(enemy, 0);
    Scripting::SetCachedPtrOnScriptingWrapper(enemy, nullptr);
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(enemy), nullptr);
    // A null wrapper is accepted here and reads as identifier 0, the same answer as for a
    // destroyed object.
    EXPECT_EQ(Scripting::GetInstanceIDFromScriptingWrapper(nullptr), 0);
    scripting_method_invoke(touch, enemy, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "NullReferenceException");
    // A dead wrapper raises with an empty message, whereas the handle class below reports
    // "GetRef". The text tells the two kinds of null check apart.
    EXPECT_EQ(exception->_message->get_Length(), 0);

    auto* handle = scripting_object_new(GameClass("NativeHandle"));
    ScriptingMethod use = scripting_class_get_method_from_name(GameClass("NativeHandle"), "Use", 0);
    scripting_method_invoke(use, handle, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->_message->ToUTF8(), "GetRef");
    // The handle now points at the same native object that the enemy used, so both classes count
    // in one place.
    Scripting::SetIntPtrFieldOfScriptingObject(handle, &native);
    scripting_method_invoke(use, handle, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    // One touch came through the enemy and one through the handle. The two calls that raised added
    // nothing, because they failed before reaching the increment.
    EXPECT_EQ(native.touched, 1 + 1);
}

// A lookup tries the name as given and then, if that fails, the part before the opening
// parenthesis. It needs no loaded assemblies, so the fixture is not used.
TEST(InternalCallRegistry, ResolvesFullNamesExactlyOrCutBeforeTheParameters)
{
    // Only the addresses matter, as three distinct values that are never called. Static storage
    // keeps them valid for as long as the registry holds them.
    static int a, b, c;
    kelto_add_internal_call("LudraEngine.GameObject::get_transform", &a);
    EXPECT_EQ(kelto_resolve_internal_call("LudraEngine.GameObject::get_transform()"), &a);
    kelto_add_internal_call("LudraEngine.Transform::INTERNAL_get_position(LudraEngine.Vector3&)", &b);
    kelto_add_internal_call("LudraEngine.Transform::INTERNAL_get_position", &c);
    // Both forms of this name are registered. The exact one wins, giving b; cutting first would
    // have given c.
    EXPECT_EQ(kelto_resolve_internal_call("LudraEngine.Transform::INTERNAL_get_position(LudraEngine.Vector3&)"), &b);
    EXPECT_EQ(kelto_resolve_internal_call("LudraEngine.Transform::Nope(System.Int32)"), nullptr);
    EXPECT_EQ(kelto_resolve_internal_call("LudraEngine.Transform::Nope"), nullptr);
    // Registering a name again replaces the earlier entry, and the lookup with parentheses sees
    // the new one as well.
    kelto_add_internal_call("LudraEngine.GameObject::get_transform", &c);
    EXPECT_EQ(kelto_resolve_internal_call("LudraEngine.GameObject::get_transform()"), &c);
}

// As these checks show, bit 1 accepts only instance methods, 2 only static ones, 4 only methods
// without parameters, and 8 keeps the search out of the base classes. A parameter count of -1
// matches any count.
TEST_F(ScriptingBackendTest, MethodSearchFollowsTheFilterBits)
{
    ScriptingClass* enemy = GameClass("Enemy");
    ScriptingClass* actorOnly = GameClass("Actor");
    // Update is declared by both; Touch only by the engine's base class.
    EXPECT_TRUE(scripting_class_get_method_from_name_filter(enemy, "Touch", -1, 8).IsNull());
    // Without bit 8 the search climbs from Enemy to the engine's Component, and the method reports
    // the class that declares it, not the one the search began at.
    EXPECT_EQ(scripting_method_get_class(scripting_class_get_method_from_name_filter(enemy, "Touch", -1, 0)),
              scripting_class_from_name(manager->GetImageFromAssemblyIndex(0), "LudraEngine", "Component"));
    EXPECT_EQ(scripting_method_get_class(scripting_class_get_method_from_name_filter(enemy, "Update", -1, 8)), enemy);
    EXPECT_EQ(scripting_method_get_class(scripting_class_get_method_from_name(actorOnly, "Update", 0)), actorOnly);
    // The count must match exactly: Compute takes two parameters, so asking for one finds nothing.
    EXPECT_TRUE(scripting_class_get_method_from_name(enemy, "Compute", 1).IsNull());
    EXPECT_FALSE(scripting_class_get_method_from_name(enemy, "Compute", 2).IsNull());
    // Names are compared with case, so "update" does not find Update.
    EXPECT_TRUE(scripting_class_get_method_from_name(enemy, "update", -1).IsNull());

    ScriptingClass* filters = GameClass("Filters");
    // Describes the match as signature plus kind, which tells the three overloads of Pick apart in
    // one comparison.
    auto pick = [&](int filter) {
        ScriptingMethod m = scripting_class_get_method_from_name_filter(filters, "Pick", -1, filter);
        return m.IsNull() ? std::string("none") : std::string(scripting_method_get_signature(m)) +
                                                     (scripting_method_is_instance(m) ? " instance" : " static");
    };
    EXPECT_EQ(pick(0), "Pick(System.Int32) static");
    EXPECT_EQ(pick(1), "Pick(System.Single) instance");
    EXPECT_EQ(pick(2), "Pick(System.Int32) static");
    EXPECT_EQ(pick(4), "Pick() instance");
    // Bits combine as conditions that must all hold. The only static overload takes an argument
    // and the one without parameters is an instance method, so nothing is left.
    EXPECT_EQ(pick(2 | 4), "none");

    // The list holds the Int32, Single and parameterless overloads in that order, which is why a
    // search without filter bits answers with the Int32 one.
    std::vector<ScriptingMethod> own;
    scripting_class_get_methods(filters, own);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(scripting_method_get_argument_count(own[2]), 0);
    EXPECT_EQ(scripting_type_get_type(scripting_method_get_nth_argumenttype(own[1], 0)), Kelto::kTypeR4);

    // The override the object's class uses.
    ScriptingMethod baseUpdate = scripting_class_get_method_from_name(actorOnly, "Update", 0);
    auto* e = scripting_object_new(enemy);
    // The lookup started from Actor's Update, but the object is an Enemy, so the method of the
    // derived class comes back.
    EXPECT_EQ(scripting_method_get_class(scripting_object_get_virtual_method(e, baseUpdate)), enemy);
}

// Access is a number held in the low four bits, not a set of flags, so it has to be masked and
// compared as a whole.
TEST(ScriptingFieldFlags, PublicIsSixInTheLowFourBits)
{
    EXPECT_TRUE(Scripting::IsFieldFlagsPublic(6));
    // The value is 0x96; masking with 0x0F leaves 6, so the higher bits do not disturb the answer.
    EXPECT_TRUE(Scripting::IsFieldFlagsPublic(6 | 0x10 | 0x80));
    EXPECT_FALSE(Scripting::IsFieldFlagsPublic(7));
    // 14 is binary 1110 and contains both bits of 6. A test for those bits alone would accept it;
    // comparing the masked value does not.
    EXPECT_FALSE(Scripting::IsFieldFlagsPublic(14));
}

// Checks the reflection data of the declared classes against what the declarations and real
// objects show.
TEST_F(ScriptingBackendTest, ClassesFieldsAndTypesDescribeTheDeclarations)
{
    ScriptingClass* enemy = GameClass("Enemy");
    ScriptingClass* actor = GameClass("Actor");
    ScriptingClass* damageable = GameClass("IDamageable");
    EXPECT_EQ(scripting_class_get_parent(enemy), actor);
    // Implementing an interface counts as being a subclass of it. Actor, the parent, does not
    // implement it, so the relation starts at Enemy.
    EXPECT_TRUE(scripting_class_is_subclass_of(enemy, damageable));
    EXPECT_FALSE(scripting_class_is_subclass_of(actor, damageable));
    EXPECT_TRUE(scripting_class_is_interface(damageable));
    EXPECT_TRUE(scripting_class_is_abstract(damageable));
    EXPECT_EQ(scripting_class_get_parent(scripting_class_from_name(scripting_get_corlib(), "System", "Object")), nullptr);
    EXPECT_EQ(scripting_class_get_assemblyname(enemy), "Vask");
    EXPECT_EQ(scripting_class_from_fullname(::Kelto::kGameAssembly, "Game", "Enemy"), enemy);

    std::vector<ScriptingField*> fields;
    scripting_class_get_fields(enemy, fields);
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_STREQ(scripting_field_get_name(fields[0]), "targets");
    // Flags come back unmasked: the low four bits say public and the rest of the value is kept
    // beside them.
    EXPECT_EQ(scripting_field_get_flags(fields[1]), 6u | 0x20u);
    EXPECT_EQ(scripting_field_get_flags(fields[2]), 6u | 0x80u);
    ScriptingClass* list = scripting_class_from_type(scripting_field_get_type(fields[0]));
    EXPECT_TRUE(Scripting::IsSystemCollectionsGenericList(list));
    EXPECT_TRUE(scripting_class_is_generic(list));
    // A list is reached through its backing array, whose element class gives the type argument.
    // For a class that is not a list the answer is null, as checked with Enemy.
    ScriptingField* items = Scripting::BackingArrayFieldForListOfT(list);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(scripting_field_get_name(items), "_items");
    EXPECT_EQ(scripting_type_get_class_or_element_class(scripting_field_get_type(items)), actor);
    EXPECT_EQ(Scripting::BackingArrayFieldForListOfT(enemy), nullptr);

    // The lookup by name climbs to the base class: health is found through Enemy but belongs to
    // Actor.
    ScriptingField* health = scripting_class_get_field_from_name(enemy, "health");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(scripting_field_get_parent(health), actor);
    EXPECT_TRUE(scripting_field_has_attribute(actor, health, scripting_class_from_name(manager->GetImageFromAssemblyIndex(0), "LudraEngine", "SerializeField")));
    EXPECT_EQ(scripting_type_get_type(scripting_field_get_type(health)), Kelto::kTypeI4);
    // The offset counts from the start of the object, header included, so a raw write at that
    // address must show up in the declared member.
    auto* e = static_cast<Game::Enemy*>(scripting_object_new(enemy));
    *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(e) + scripting_field_get_offset(health)) = 33;
    EXPECT_EQ(e->health, 33);
    EXPECT_EQ(e->level, 0);  // no constructor ran
    ScriptingException* exception = nullptr;
    // Allocation and construction are separate steps in the backend: level is 0 until the default
    // constructor sets it to 7. Kelto::New does both at once.
    scripting_object_invoke_default_constructor(e, &exception);
    EXPECT_EQ(e->level, 7);
    EXPECT_EQ(Kelto::New<Game::Enemy>()->level, 7);
    // An interface has no instances, so the request yields null instead of an object.
    EXPECT_EQ(scripting_object_new(damageable), nullptr);

    char* name = scripting_type_get_name(scripting_field_get_type(fields[1]));
    EXPECT_STREQ(name, "System.String");
    // The name is a buffer handed over to the caller, who gives it back through the backend's own
    // free function.
    scripting_free_string(name);
    EXPECT_EQ(scripting_type_get_type(scripting_field_get_type(fields[1])), Kelto::kTypeString);
    EXPECT_EQ(scripting_type_get_type(scripting_class_get_type(enemy)), Kelto::kTypeClass);

    ScriptingObject* typeObject = scripting_class_get_object(enemy);
    // Asking twice gives the same type object, so type objects can be compared by address, and the
    // way back leads to the same class.
    EXPECT_EQ(scripting_class_get_object(enemy), typeObject);
    EXPECT_EQ(scripting_class_from_systemtypeinstance(typeObject), enemy);
    EXPECT_EQ(scripting_class_get_object(nullptr), nullptr);
    EXPECT_EQ(scripting_class_from_systemtypeinstance(nullptr), nullptr);
}

// Covers the calling convention of an invocation. Each argument slot holds the address of a value,
// results of value type come back boxed, and the exception out parameter is written on every call,
// to null on success.
TEST_F(ScriptingBackendTest, InvocationPassesArgumentsBoxesResultsAndReturnsExceptions)
{
    ScriptingClass* enemyClass = GameClass("Enemy");
    auto* enemy = Kelto::New<Game::Enemy>();
    int32_t a = 5;
    float b = 1.5f;
    void* args[] = {&a, &b};
    ScriptingException* exception = nullptr;
    ScriptingObject* result =
        scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Compute", 2), enemy, args, &exception);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(result), 8);
    // A static method needs no object, and one without parameters needs no argument array.
    result = scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Count", 0), nullptr, nullptr, &exception);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(result), 42);

    System::String* out = nullptr;
    // For an out parameter the slot holds the address of the caller's own variable, and the method
    // stores the new string there.
    void* outArgs[] = {&out};
    scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Rename", 1), enemy, outArgs, &exception);
    EXPECT_EQ(scripting_cpp_string_for(out), "renamed");

    // Through the interface: the class's implementation runs.
    enemy->health = 10;
    int32_t amount = 3;
    void* damageArgs[] = {&amount};
    // The method handle is the interface's, the object an Enemy. With an amount of 3, health goes
    // from 10 to 7.
    scripting_method_invoke(scripting_class_get_method_from_name(GameClass("IDamageable"), "Damage", 1), enemy, damageArgs, &exception);
    EXPECT_EQ(enemy->health, 7);

    result = scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Throwing", 0), enemy, nullptr, &exception);
    // A method that throws yields no result, so callers must look at the exception before they
    // unbox anything.
    EXPECT_EQ(result, nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "InvalidOperationException");
    EXPECT_EQ(exception->_message->ToUTF8(), "thrown on purpose");

    // An instance method without an object, and the null method.
    scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Update", 0), nullptr, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "NullReferenceException");
    // The null method does nothing and returns null, but it still clears the exception left by the
    // call before it.
    EXPECT_EQ(scripting_method_invoke(ScriptingMethod{}, enemy, nullptr, &exception), nullptr);
    EXPECT_EQ(exception, nullptr);

    // Mistakes of the caller come back as exceptions instead of crashes.
    scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Compute", 2), enemy, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "ArgumentException");
    // The array is present but its second slot is null, and a float parameter has no null value to
    // fall back on.
    void* missing[] = {&a, nullptr};
    scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Compute", 2), enemy, missing, &exception);
    ASSERT_NE(exception, nullptr);
    // The object is an Actor, while the method belongs to the derived Enemy. The invocation checks
    // the object's class before it runs the method.
    scripting_method_invoke(scripting_class_get_method_from_name(enemyClass, "Update", 0), Kelto::New<Game::Actor>(), nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "InvalidCastException");
}

// Value types exist in two shapes, plain inside fields and arguments, and boxed behind an object
// header. The checks cover sizes and offsets in both.
TEST_F(ScriptingBackendTest, ValueTypesAndEnumsAreDescribedAndPassedByValue)
{
    ScriptingClass* vector = scripting_class_from_name(manager->GetImageFromAssemblyIndex(0), "LudraEngine", "Vector3");
    ScriptingClass* mood = GameClass("Mood");
    ASSERT_NE(vector, nullptr);
    ASSERT_NE(mood, nullptr);
    EXPECT_TRUE(scripting_class_is_valuetype(vector));
    EXPECT_FALSE(scripting_class_is_enum(vector));
    // The size is that of the plain value, three floats of 4 bytes, without the header of a boxed
    // one.
    EXPECT_EQ(scripting_class_array_element_size(vector), 12);
    EXPECT_TRUE(scripting_class_is_enum(mood));
    // An enum reports its underlying integer type, here 16 bits wide, while its parent is
    // System.Enum.
    EXPECT_EQ(scripting_class_enum_basetype(mood), Kelto::ClassOf<int16_t>());
    EXPECT_EQ(scripting_class_get_parent(mood), scripting_class_from_name(scripting_get_corlib(), "System", "Enum"));

    ScriptingField* position = scripting_class_get_field_from_name(GameClass("Enemy"), "position");
    EXPECT_EQ(scripting_type_get_type(scripting_field_get_type(position)), Kelto::kTypeValueType);
    // A field of enum type is reported as a value type, not as its underlying integer.
    EXPECT_EQ(scripting_type_get_type(scripting_field_get_type(scripting_class_get_field_from_name(GameClass("Enemy"), "mood"))), Kelto::kTypeValueType);
    // Field offsets of a value type count from the boxed object's start.
    ScriptingField* y = scripting_class_get_field_from_name(vector, "y");
    // y follows x, so it lies 4 bytes into the value; the box offset is added on top. Code that
    // reads a plain Vector3 has to subtract that part.
    EXPECT_EQ(scripting_field_get_offset(y), static_cast<int>(Kelto::kBoxOffset + 4));

    auto* enemy = Kelto::New<Game::Enemy>();
    enemy->position = {10, 0, 0};
    LudraEngine::Vector3 v{1, 2, 3};
    Game::Mood m = Game::Mood::Angry;
    void* args[] = {&v, &m};
    ScriptingException* exception = nullptr;
    ScriptingObject* boxed = scripting_method_invoke(scripting_class_get_method_from_name(GameClass("Enemy"), "Offset", 2), enemy, args, &exception);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(scripting_object_get_class(boxed), vector);
    auto* r = Kelto::Unbox<LudraEngine::Vector3>(boxed);
    // The position's x of 10 plus the argument's x of 1.
    EXPECT_EQ(r->x, 11);
    EXPECT_EQ(r->y, 5);
    // The offset applies directly to the boxed pointer and reaches the same float that unboxing
    // gives.
    EXPECT_EQ(*reinterpret_cast<float*>(reinterpret_cast<char*>(boxed) + scripting_field_get_offset(y)), 5);
    EXPECT_STREQ(scripting_method_get_signature(scripting_class_get_method_from_name(GameClass("Enemy"), "Offset", 2)),
                 "Offset(LudraEngine.Vector3,Game.Mood)");
}

// A handle keeps its object alive for native code. Copying makes a second, independent handle to
// the same object, and moving empties the source.
TEST_F(ScriptingBackendTest, HandlesKeepObjectsForNativeHolders)
{
    Kelto::Handle<Game::Enemy> held(Kelto::New<Game::Enemy>());
    held->health = 5;
    Kelto::Handle<Game::Enemy> copy = held;
    EXPECT_NE(copy.GetHandle(), held.GetHandle());
    // A handle can also hold the object by its interface, and calls through it must still work
    // after a collection.
    Kelto::Handle<Game::IDamageable> asInterface(static_cast<Game::IDamageable*>(held.Get()));
    scripting_gc_collect(0);
    asInterface->Damage(2);
    // Health was 5 and the interface call took 2. The change is visible through the other handle
    // because both name one object.
    EXPECT_EQ(copy->health, 3);
    Kelto::Handle<Game::Enemy> moved = std::move(held);
    EXPECT_FALSE(held);
    EXPECT_EQ(moved.Get(), copy.Get());
}

// A coroutine method returns an enumerator object, which the test advances the way a scheduler
// would: MoveNext, then Current, until MoveNext says false or raises.
TEST_F(ScriptingBackendTest, CoroutineMethodsStepThroughIEnumerator)
{
    auto* enemy = Kelto::New<Game::Enemy>();
    ScriptingMethod blink = scripting_class_get_method_from_name(GameClass("Enemy"), "Blink", 1);
    ScriptingClass* enumeratorClass = scripting_class_from_name(scripting_get_corlib(), "System.Collections", "IEnumerator");
    // The declared return type is the interface; the concrete class is known only from the
    // returned object.
    EXPECT_EQ(scripting_class_from_type(scripting_method_get_returntype(blink)), enumeratorClass);
    ScriptingMethod moveNext = scripting_class_get_method_from_name(enumeratorClass, "MoveNext", 0);
    ScriptingMethod current = scripting_class_get_method_from_name(enumeratorClass, "get_Current", 0);

    auto run = [&](int32_t times, std::string& trace) -> ScriptingException* {
        void* args[] = {&times};
        ScriptingException* exception = nullptr;
        ScriptingObject* e = scripting_method_invoke(blink, enemy, args, &exception);
        EXPECT_TRUE(scripting_class_is_subclass_of(scripting_object_get_class(e), enumeratorClass));
        // The limit stops an enumerator that never ends. Two blinks need five rounds: four that
        // yield a value and one in which MoveNext returns false.
        for (int step = 0; step < 10; ++step)
        {
            ScriptingObject* more = scripting_method_invoke(scripting_object_get_virtual_method(e, moveNext), e, nullptr, &exception);
            // The exception is tested first because a call that raised has a null result, which
            // must not be unboxed.
            if (exception || !*Kelto::Unbox<bool>(more))
                break;
            ScriptingObject* value = scripting_method_invoke(current, e, nullptr, &exception);
            trace += value ? scripting_cpp_string_for(static_cast<ScriptingString*>(value)) : "null";
            trace += ' ';
        }
        return exception;
    };
    std::string trace;
    EXPECT_EQ(run(2, trace), nullptr);
    EXPECT_EQ(trace, "blink null blink null ");
    trace.clear();
    ScriptingException* exception = run(-1, trace);
    // The error belongs to the first MoveNext, not to the call that made the enumerator: any later
    // successful invocation would have cleared it. Hence the trace stays empty.
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), "ArgumentException");
    EXPECT_EQ(trace, "");
}

// Object model with two tables filled by the test. An identifier missing from them reads as 0 or
// null, which ends a search as the root would.
class FakeObjectModel : public ScriptingObjectModel
{
public:
    std::map<int, int> supers;
    std::map<int, ScriptingClass*> classes;
    int GetSuperClassID(int id) override { return supers.count(id) ? supers[id] : 0; }
    ScriptingClass* ClassIDToScriptingClass(int id) override { return classes.count(id) ? classes[id] : nullptr; }
};

TEST_F(ScriptingBackendTest, WrapperForAClassIdentifierComesFromTheNearestAncestorWithAScriptClass)
{
    FakeObjectModel model;
    ScriptingImage* engine = manager->GetImageFromAssemblyIndex(0);
    ScriptingClass* component = scripting_class_from_name(engine, "LudraEngine", "Component");
    // Two chains: 114, 8, 2 meets a script class at its last step, while 500, 501 reaches the root
    // without one. The first gives a Component wrapper, the second null.
    model.supers = {{114, 8}, {8, 2}, {2, 0}, {500, 501}, {501, 0}};
    model.classes = {{2, component}};
    SetScriptingObjectModel(&model);
    ScriptingObject* wrapper = Scripting::InstantiateScriptingWrapperForClassID(114);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(scripting_object_get_class(wrapper), component);
    // The new wrapper is not yet tied to a native object; its pointer stays null until someone
    // sets it.
    EXPECT_EQ(Scripting::GetCachedPtrFromScriptingWrapper(wrapper), nullptr);
    EXPECT_EQ(Scripting::InstantiateScriptingWrapperForClassID(500), nullptr);
    // The model is a local object, so the global pointer to it is dropped before it goes out of
    // scope.
    SetScriptingObjectModel(nullptr);
}

// An element's address is the start of the data plus index times element size. Arrays of
// references use the size of a pointer, and arrays of values store them in place.
TEST_F(ScriptingBackendTest, ArraysAndStringsFollowTheAddressRule)
{
    ScriptingClass* actor = GameClass("Actor");
    ScriptingArray* array = scripting_array_new(actor, sizeof(void*), 3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(GetScriptingArraySize(array), 3);
    EXPECT_EQ(GetScriptingArraySize(nullptr), 0);
    auto* a = Kelto::New<Game::Actor>();
    Scripting::SetScriptingArrayObjectElementImpl(array, 2, a);
    EXPECT_EQ(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, 2), a);
    EXPECT_EQ(scripting_array_element_ptr(array, 2, sizeof(void*)), static_cast<void*>(array->Data() + 2 * sizeof(void*)));
    EXPECT_EQ(scripting_array_element_size(scripting_array_class_get(actor, 1)), static_cast<int>(sizeof(void*)));
    EXPECT_EQ(scripting_array_new(actor, 4, 3), nullptr);  // wrong element size

    ScriptingArray* ints = scripting_array_new(Kelto::ClassOf<int32_t>(), 4, 2);
    *static_cast<int32_t*>(scripting_array_element_ptr(ints, 1, 4)) = 9;
    EXPECT_EQ((*static_cast<Kelto::Array<int32_t>*>(ints))[1], 9);

    // The last two characters take two bytes each in UTF-8, so the round trip checks conversion,
    // not just copying.
    ICallString text(scripting_string_new("gr\xC3\xBC\xC3\x9F"));
    EXPECT_FALSE(text.IsNull());
    EXPECT_EQ(text.AsUTF8(), "gr\xC3\xBC\xC3\x9F");
    EXPECT_TRUE(ICallString(nullptr).IsNull());
    EXPECT_EQ(scripting_cpp_string_for(nullptr), "");
    // The explicit length wins over the terminator: three of the six characters are taken.
    EXPECT_EQ(scripting_string_new("abcdef", 3)->ToUTF8(), "abc");
}

// One object is held by a handle and eight are dropped. The finaliser count must rise by exactly
// eight, which also shows that the pinned one was spared.
TEST_F(ScriptingBackendTest, PinnedObjectsSurviveCollectionAndUnreferencedOnesAreFinalised)
{
    ScriptingClass* tracked = GameClass("Tracked");
    ScriptingGCHandle pinned = scripting_gchandle_new(scripting_object_new(tracked));
    static_cast<Game::Tracked*>(scripting_gchandle_get_target(pinned))->marker = 77;
    // The counter is shared by the whole process, so the test works with the difference from this
    // value.
    int before = Game::Tracked::s_Finalized;
    // Made on a thread that then ends, so no stack can still point at them.
    std::thread([&] {
        // A thread attaches before it allocates script objects and detaches before it ends.
        ScriptingThread* t = scripting_thread_attach(scripting_domain_get());
        for (int i = 0; i < 8; ++i)
            static_cast<Game::Tracked*>(scripting_object_new(tracked))->marker = i;
        scripting_thread_detach(t);
    }).join();
    // Collects up to three times and stops as soon as all eight are finalised, since one pass need
    // not find them all.
    for (int i = 0; i < 3 && Game::Tracked::s_Finalized - before < 8; ++i)
        scripting_gc_collect(scripting_gc_maxgeneration());
    EXPECT_EQ(Game::Tracked::s_Finalized - before, 8);
    EXPECT_EQ(static_cast<Game::Tracked*>(scripting_gchandle_get_target(pinned))->marker, 77);
    scripting_gchandle_free(pinned);
    // Once freed, the handle no longer leads to the object. A null object never gets a handle and
    // yields 0.
    EXPECT_EQ(scripting_gchandle_get_target(pinned), nullptr);
    EXPECT_EQ(scripting_gchandle_new(nullptr), 0u);
}

// Walks the graph from one object or from the static fields and reports what it reaches, filtered
// by class. The local variables here do not count as roots, so an object held only by one of them
// stays unreported.
TEST_F(ScriptingBackendTest, LivenessReportsExactlyTheReachableObjectsOfAClass)
{
    using namespace System::Collections::Generic;
    auto* root = Kelto::New<Game::Enemy>();
    auto* actor = Kelto::New<Game::Actor>();
    auto* reachableEnemy = Kelto::New<Game::Enemy>();
    auto* unreachable = Kelto::New<Game::Enemy>();
    auto* fromStatic = Kelto::New<Game::Enemy>();
    root->targets = Kelto::New<List<Game::Actor*>>();
    root->targets->Add(actor);
    root->targets->Add(reachableEnemy);
    reachableEnemy->targets = Kelto::New<List<Game::Actor*>>();
    reachableEnemy->targets->Add(root);  // a cycle
    Game::Actor::s_Last = fromStatic;

    using Set = std::set<ScriptingObject*, std::less<>, Kelto::TracedAllocator<ScriptingObject*>>;
    // Gathers the results of one walk in a set. The callback captures nothing, so the set travels
    // through the user pointer.
    auto collect = [](ScriptingClass* filter, ScriptingObject* from) {
        Set seen;
        auto callback = [](ScriptingObject** objects, int count, void* user) {
            // Results arrive in batches no larger than the 2 given at the start of the
            // calculation, possibly over several calls.
            EXPECT_LE(count, 2);
            for (int i = 0; i < count; ++i)
                static_cast<Set*>(user)->insert(objects[i]);
        };
        ScriptingLivenessState* state = scripting_liveness_calculation_begin(filter, 2, callback, &seen);
        if (from)
            scripting_liveness_calculation_from_root(from, state);
        else
            scripting_liveness_calculation_from_statics(state);
        scripting_liveness_calculation_end(state);
        return seen;
    };
    // The root itself is reported and the cycle back to it does not keep the walk going. The plain
    // Actor is reached but filtered out.
    EXPECT_EQ(collect(GameClass("Enemy"), root), (Set{root, reachableEnemy}));
    // Filtering by the base class includes derived classes, so both enemies appear beside the
    // actor.
    EXPECT_EQ(collect(GameClass("Actor"), root), (Set{root, actor, reachableEnemy}));
    Set statics = collect(GameClass("Enemy"), nullptr);
    // Only membership is checked, because other static fields may hold enemies too.
    EXPECT_TRUE(statics.count(fromStatic));
    EXPECT_FALSE(statics.count(unreachable));
    Kelto::testing::ExpectDeclaredLayouts();
    // Static fields are roots, so leaving this set would keep the object alive into later tests.
    Game::Actor::s_Last = nullptr;
}

// Four threads allocate and collect at the same time. Each one's objects must survive collections
// started by the others.
TEST_F(ScriptingBackendTest, AttachedThreadsAllocateAndCollectTogether)
{
    // Deterministic in outcome: each thread checks what it built after others collected.
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            ScriptingThread* thread = scripting_thread_attach(scripting_domain_get());
            EXPECT_EQ(scripting_thread_current(), thread);
            // Held only by this thread's local variable, so the kept actors survive only if a
            // collection started elsewhere also looks at this stack.
            auto* keep = Kelto::New<System::Collections::Generic::Dictionary<int32_t, Game::Actor*>>();
            for (int i = 0; i < 20000; ++i)
            {
                auto* a = Kelto::New<Game::Actor>();
                a->health = i;
                // Keeps 200 of the 20000 actors; the rest is garbage that gives the collections
                // something to reclaim.
                if (i % 100 == 0)
                    keep->set_Item(i, a);
                // Runs at 0, 5000, 10000 and 15000, so four times per thread and sixteen in all.
                if (i % 5000 == 0)
                    scripting_gc_collect(0);
            }
            for (int i = 0; i < 20000; i += 100)
                if (keep->get_Item(i)->health != i)
                    ++failures;
            scripting_thread_detach(thread);
            EXPECT_EQ(scripting_thread_current(), nullptr);
            (void)t;
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, 0);
}
}  // namespace
