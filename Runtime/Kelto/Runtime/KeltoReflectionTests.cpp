/*
 * Checks reading and storing members through their registry records, using two small script
 * classes declared here. The tests take the field and property records from Sample's class, store
 * through them, and compare the result with the C++ members and with what the matching read
 * returns. Refused calls are judged by the name of the exception class they raise. Marker serves
 * both as the attribute whose number tells where an instance was attached and as the unrelated
 * object on which Sample's fields must be refused.
 */
#include <gtest/gtest.h>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

using Kelto::Str;

namespace
{
class Marker : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    int32_t id;
    // The number passed to Kelto::New ends up here, so a test can tell one attribute instance from
    // another.
    void Ctor(int32_t value) { id = value; }
};

// Carries a Marker at three levels with different numbers: 7 on the class, 1 on the field `count`
// and 2 on the property Level. A lookup that read the wrong list would return the wrong number.
class Sample : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(Kelto::New<Marker>(7)))
public:
    KELTO_MEMBER(int32_t, count, .Attribute(Kelto::New<Marker>(1)));
    KELTO_MEMBER(System::String*, name);
    int32_t hidden;

    // The setter refuses negative values by raising, which lets a test see an exception come out
    // of an accessor called through its record.
    KELTO_PROPERTY_WITH_DECL(int32_t, Level, (.Attribute(Kelto::New<Marker>(2))), { return level; }, {
        if (value < 0)
            Kelto::Raise<System::InvalidOperationException>("negative level");
        level = value;
    })
    KELTO_PROPERTY_GET_DECL(System::String*, Title, { return name; })
    int32_t level;
};

class ReflectionTest : public ::testing::Test
{
protected:
    // Runs before each test, so no test depends on another having started the runtime.
    void SetUp() override { Kelto::Initialize(); }
};

using Kelto::testing::RaisedClass;

// Looks only at the class's own fields, not its parents', and returns null when the name is not
// declared.
Kelto::ScriptField* FieldNamed(Kelto::ScriptClass* k, const char* name)
{
    for (Kelto::ScriptField* f : k->fields)
        if (f->name == name)
            return f;
    return nullptr;
}
}  // namespace

KELTO_DEFINE_IN(Marker, "KeltoReflectionTests.dll", "Tests", "Marker")

KELTO_DEFINE_IN(Sample, "KeltoReflectionTests.dll", "Tests", "Sample")

TEST_F(ReflectionTest, FieldsReadBoxedAndStoreCheckedValues)
{
    Sample* s = Kelto::New<Sample>();
    Kelto::ScriptClass* k = Sample::KeltoStaticClass();
    Kelto::ScriptField* count = FieldNamed(k, "count");
    Kelto::ScriptField* name = FieldNamed(k, "name");

    Kelto::SetFieldValue(s, count, Kelto::Box<int32_t>(42));
    EXPECT_EQ(s->count, 42);
    System::Object* boxed = Kelto::GetFieldValue(s, count);
    EXPECT_EQ(boxed->GetKeltoClass(), Kelto::ClassOf<int32_t>());
    EXPECT_EQ(*Kelto::Unbox<int32_t>(boxed), 42);

    Kelto::SetFieldValue(s, name, Str("x"));
    // A reference field gives back the same object, not a copy, so the pointers are compared.
    EXPECT_EQ(Kelto::GetFieldValue(s, name), s->name);
    // Null stored into a value-type field means zero, so the earlier 42 must be gone.
    Kelto::SetFieldValue(s, count, nullptr);
    EXPECT_EQ(s->count, 0);

    // A value of another type is refused, also a wider or narrower number.
    EXPECT_EQ(RaisedClass([&] { Kelto::SetFieldValue(s, count, Kelto::Box<int64_t>(1)); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Kelto::SetFieldValue(s, name, Kelto::Box<int32_t>(1)); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Kelto::GetFieldValue(nullptr, count); }), "NullReferenceException");

    // A field is at its offset only in objects of its class: on any other
    // object both directions are refused and nothing is written.
    Marker* other = Kelto::New<Marker>(5);
    EXPECT_EQ(RaisedClass([&] { Kelto::SetFieldValue(other, name, Str("x")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Kelto::SetFieldValue(other, count, Kelto::Box<int32_t>(9)); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Kelto::GetFieldValue(other, name); }), "ArgumentException");
    // The id still has the value from its construction, so the refused stores did not touch it.
    EXPECT_EQ(other->id, 5);
}

TEST_F(ReflectionTest, PropertiesCallTheirAccessorsAndPassExceptionsThrough)
{
    Kelto::ScriptClass* k = Sample::KeltoStaticClass();
    // The lines below index the list, so a wrong count ends the test here. Properties stand in the
    // order of their declaration: Level, then Title.
    ASSERT_EQ(k->properties.size(), 2u);
    Kelto::ScriptProperty* level = k->properties[0];
    Kelto::ScriptProperty* title = k->properties[1];
    EXPECT_EQ(level->name, "Level");
    EXPECT_EQ(level->type->klass, Kelto::ClassOf<int32_t>());
    EXPECT_EQ(title->type->klass, System::String::KeltoStaticClass());

    Sample* s = Kelto::New<Sample>();
    Kelto::SetPropertyValue(s, level, Kelto::Box<int32_t>(5));
    EXPECT_EQ(s->level, 5);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(Kelto::GetPropertyValue(s, level)), 5);
    // The value passes the type check, so this exception comes from the setter's own body and must
    // arrive with its class unchanged.
    EXPECT_EQ(RaisedClass([&] { Kelto::SetPropertyValue(s, level, Kelto::Box<int32_t>(-1)); }),
              "InvalidOperationException");
    // Title has a getter only, so the call is refused for want of a setter although a string would
    // fit its type.
    EXPECT_EQ(RaisedClass([&] { Kelto::SetPropertyValue(s, title, Str("t")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { Kelto::SetPropertyValue(s, level, Str("t")); }), "ArgumentException");
}

TEST_F(ReflectionTest, AttributeInstancesKeepTheirData)
{
    Kelto::ScriptClass* k = Sample::KeltoStaticClass();
    // Collecting before the lookups shows that the handles alone are enough to keep the attribute
    // instances.
    Kelto::Collect();
    auto* onClass = static_cast<Marker*>(Kelto::FindAttributeObject(k->attributeObjects, Marker::KeltoStaticClass()));
    ASSERT_NE(onClass, nullptr);
    EXPECT_EQ(onClass->id, 7);
    auto* onField = static_cast<Marker*>(
        Kelto::FindAttributeObject(FieldNamed(k, "count")->attributeObjects, Marker::KeltoStaticClass()));
    ASSERT_NE(onField, nullptr);
    EXPECT_EQ(onField->id, 1);
    // The field `name` was declared without an attribute, so its list is empty and the lookup
    // returns null.
    EXPECT_EQ(Kelto::FindAttributeObject(FieldNamed(k, "name")->attributeObjects, Marker::KeltoStaticClass()), nullptr);
    EXPECT_EQ(static_cast<Marker*>(Kelto::FindAttributeObject(k->properties[0]->attributeObjects,
                                                              Marker::KeltoStaticClass()))
                  ->id,
              2);
    // Attaching an instance also records its class, so code that only asks for the attribute's
    // class finds it as well.
    EXPECT_EQ(k->properties[0]->attributes.front(), Marker::KeltoStaticClass());
}
