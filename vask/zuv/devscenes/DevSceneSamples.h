// The sample classes the developer scenes try the framework with: two
// messages of the tag-based format (every kind of field once), plain classes
// for JSON, a named enumeration class with an attribute on its member, an
// event argument, a JSON sample file's shape, two events raised and heard,
// and a flags-like enumeration without a member for its combinations.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/XEnum.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::devscenes
{
enum class E1 : int32_t
{
    A = 1,
    B = 2,
    C = 4,
};
KELTO_ENUM(E1)

class TestKey : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(1010)))
public:
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    KELTO_MEMBER(System::String*, key, .Attribute(vask::core::ProtoExField(1)));
};

class CTestObject : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(2000)))
public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using KeyList = System::Collections::Generic::List<TestKey*>;

    // Every scalar after its caption, then each list on a line of its own.
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    KELTO_MEMBER(int64_t, testLong, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(int16_t, testShot, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, testInt, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(int8_t, testByte, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(float, testFloat, .Attribute(vask::core::ProtoExField(5)));
    KELTO_MEMBER(double, testDouble, .Attribute(vask::core::ProtoExField(6)));
    KELTO_MEMBER(System::String*, testString, .Attribute(vask::core::ProtoExField(7)));
    KELTO_MEMBER(Kelto::Array<uint8_t>*, testBytes, .Attribute(vask::core::ProtoExField(8)));
    KELTO_MEMBER(char16_t, testChar, .Attribute(vask::core::ProtoExField(9)));
    KELTO_MEMBER(bool, testBoolean, .Attribute(vask::core::ProtoExField(10)));
    KELTO_MEMBER(TestKey*, testObject, .Attribute(vask::core::ProtoExField(20, {.explicitType = false})));
    KELTO_MEMBER(TestKey*, testImpObject, .Attribute(vask::core::ProtoExField(21)));
    KELTO_MEMBER(IntList*, testIntValues, .Attribute(vask::core::ProtoExField(11)));
    KELTO_MEMBER(KeyList*, testKeyExpValues, .Attribute(vask::core::ProtoExField(12)));
    KELTO_MEMBER(KeyList*, testKeyImpValues, .Attribute(vask::core::ProtoExField(13)));
    KELTO_MEMBER(KeyList*, testKeyUnpackedExpValues, .Attribute(vask::core::ProtoExField(24, {.unpacked = true})));
    KELTO_MEMBER(KeyList*, testKeyUnpackedImpValues, .Attribute(vask::core::ProtoExField(25, {.unpacked = true})));
};

class Test2 : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    KELTO_METHOD_DECL(void, AA, ()) {}
    KELTO_MEMBER(System::String*, P1);
};

class Test1 : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    KELTO_MEMBER(System::String*, P1);
    KELTO_MEMBER(int32_t, P2);
    KELTO_MEMBER(Test2*, P3);
};

// Marks a field or property with a number.
class T1Attribute : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(int32_t id) { ID = id; }
    KELTO_MEMBER(int32_t, ID);
};

class Test3 : public basal::XEnumOf<Test3>
{
    KELTO_SCRIPT_CLASS(basal::XEnumOf<Test3>)
public:
    // Made at the first use.
    KELTO_METHOD_DECL(static Test3*, get_P1, ());
    KELTO_STATIC_MEMBER(Test3*, P1, .Attribute(Kelto::New<T1Attribute>(2)));
};

class TestEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(System::String* name, int32_t age)
    {
        Name = name;
        Age = age;
    }
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(int32_t, Age);
};

class TestInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(int32_t, Age);
};

class TestInfoList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Collections::Generic::List<TestInfo*>*, testInfoList);
};

class Class1 : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ThingEvent = vask::core::Event<vask::core::EventArgs*, System::Object*>;
    void Ctor();
    // Raises onOneThing with this as sender and an empty argument.
    KELTO_METHOD_DECL(void, DoOneThing, ());
    KELTO_MEMBER(ThingEvent*, onOneThing);
    KELTO_MEMBER(ThingEvent*, onTwoThing);
};

class I2
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual void set_Name(System::String* value) = 0;

protected:
    ~I2() = default;
};

class Class2 : public System::Object, public I2
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<I2>()))
public:
    KELTO_METHOD_DECL(void, set_Name, (System::String* value)) override { name = value; }
    // A Class1 whose two events this class hears (doing nothing), then its DoOneThing.
    KELTO_METHOD_DECL(static void, M1, ());
    KELTO_MEMBER(System::String*, name);

private:
    static void OnOneThinkHandler(Class1::ThingEvent::Info* info);
};
}  // namespace vask::zuv::devscenes
