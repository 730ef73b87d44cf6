/*
 * Tests whole messages through ProtoEx: objects are encoded and compared with literal hex, and hex
 * is decoded into objects whose members are checked. A top-level message is its field tag with
 * field 0, a varint body length and the members, each behind its own tag. Sample classes carry
 * contract and field numbers, and the fixture registers most of them in MessageMapping before the
 * tests run; the rest stay out because the failure and late registration tests need them so.
 * Further tests cover body limits, nesting depth, damaged input and concurrent use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "vask/core/ProtoEx.h"

using namespace vask::core;
using namespace vask::core::testing;
using System::String;
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

namespace
{
// The worked example: contract 7.
class Example : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(7)))
public:
    KELTO_MEMBER(int32_t, number, .Attribute(ProtoExField(1)));
    // Null leaves the member out of the body, while an empty string is written with length 0.
    KELTO_MEMBER(String*, text, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(List<int32_t>*, values, .Attribute(ProtoExField(3)));
};

// Members in the order 103, 101, 102, 1; one member without a declaration.
class Ordered : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(8)))
public:
    KELTO_MEMBER(int32_t, c, .Attribute(ProtoExField(103)));
    KELTO_MEMBER(int32_t, a, .Attribute(ProtoExField(101)));
    // Has no ProtoExField, so the mapping leaves it out and its value is not written.
    KELTO_MEMBER(int32_t, skipped);
    KELTO_MEMBER(int32_t, b, .Attribute(ProtoExField(102)));
    KELTO_MEMBER(int32_t, first, .Attribute(ProtoExField(1)));
};

// Has a single field, number 1, so decoding tests can send it other numbers as unknown members.
class Inner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(20)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
};

// A message with nested messages, lists of messages, an any-value member,
// a map member and the number forms.
class Outer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(21)))
public:
    KELTO_MEMBER(Inner*, inner, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(List<Inner*>*, inners, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(String*, name, .Attribute(ProtoExField(3)));
    // Any value: the encoder leaves this member out, but a primitive sent for it is decoded and
    // boxed by the kind in its tag.
    KELTO_MEMBER(System::Object*, anything, .Attribute(ProtoExField(4)));
    // The parentheses keep the comma of the type from splitting the macro's arguments. The member
    // registers, but its descriptor is not valid and it is not written.
    KELTO_MEMBER((Dictionary<int32_t, int32_t>*), map, .Attribute(ProtoExField(5)));
    KELTO_MEMBER(float, ratio, .Attribute(ProtoExField(6)));
    KELTO_MEMBER(float, fixedRatio, .Attribute(ProtoExField(7, {.format = FieldFormat::Fixed})));
    KELTO_MEMBER(int64_t, big, .Attribute(ProtoExField(8)));
    KELTO_MEMBER(int32_t, zig, .Attribute(ProtoExField(9, {.format = FieldFormat::ZigZag})));
    KELTO_MEMBER(ByteArray*, blob, .Attribute(ProtoExField(10)));
    KELTO_MEMBER(bool, flag, .Attribute(ProtoExField(11)));
    KELTO_MEMBER(int16_t, shortValue, .Attribute(ProtoExField(12)));
    KELTO_MEMBER(int8_t, byteValue, .Attribute(ProtoExField(13)));
    KELTO_MEMBER(char16_t, letter, .Attribute(ProtoExField(14)));
    KELTO_MEMBER(double, precise, .Attribute(ProtoExField(15)));
    KELTO_MEMBER(List<String*>*, names, .Attribute(ProtoExField(16)));
};

// The request's parameter list: elements of any kind, each with its own tag.
class Params : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(9)))
public:
    // Unpacked lists put a tag before each element; explicitTypeElement makes that tag name the
    // kind, which an element type of Object cannot supply.
    KELTO_MEMBER(List<System::Object*>*, ParamList, .Attribute(ProtoExField(5, {.unpacked = true, .explicitTypeElement = true})));
};

// Accessor pairs; the setter refuses negative levels.
class Accessors : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(30)))
public:
    KELTO_MEMBER(int32_t, first, .Attribute(ProtoExField(1)));
    // An accessor pair rather than a stored member: decoding calls the setter, so a raise in it
    // happens in the middle of a decode.
    KELTO_PROPERTY_WITH_DECL(int32_t, Level, (.Attribute(ProtoExField(2))), { return level; }, {
        if (value < 0)
            Kelto::Raise<System::InvalidOperationException>("negative level");
        level = value;
    })
    int32_t level;
};

// Columns: a checked one among plain ones, kept in tag order.
class Columns : public System::Object
{
    // The order attribute sorts the fields by number, so Second, which is declared last, is
    // written between first and third.
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(32)).Attribute(Kelto::ClassOf<ProtoExTagOrderAttribute>()))
public:
    KELTO_MEMBER(int32_t, first, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(int32_t, third, .Attribute(ProtoExField(3)));
    KELTO_PROPERTY_WITH_DECL(int32_t, Second, (.Attribute(ProtoExField(2))), { return second; }, { second = value; })
    int32_t second;
};

// Contract 0 makes an identifier equal to the empty kind, so the class registers but cannot be
// told from a value of no kind.
class ZeroContract : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(0)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
};

// A parent for a member of contract 0: the zero member is left out when writing and v still
// follows.
class HoldsZero : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(31)))
public:
    KELTO_MEMBER(ZeroContract*, zero, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(2)));
};

// Refers to itself in two ways: child builds long chains, and items lets an object contain itself.
class Node : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(40)))
public:
    KELTO_MEMBER(Node*, child, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(List<System::Object*>*, items, .Attribute(ProtoExField(2, {.unpacked = true})));
};

// Has a contract but is not registered by the fixture, so encoding it and reusing a taken contract
// for it must both fail.
class Unregistered : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(41)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
};

// Declares a field but no contract, so registration has no identifier to use and raises.
class NoContract : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
};

class Defaults : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(42)))
public:
    KELTO_MEMBER(char16_t, letter, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(List<int32_t>*, list, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(Inner*, message, .Attribute(ProtoExField(3)));
    KELTO_MEMBER(String*, text, .Attribute(ProtoExField(4)));
    KELTO_MEMBER(List<List<int32_t>*>*, nested,
                 .Attribute(ProtoExField(5, {.format = FieldFormat::ZigZag, .unpacked = true, .explicitTypeElement = false})));
};

// A contract with a two-byte kind, as a peer's message may have.
class Bounded : public System::Object
{
    // 901 * 4 + 3 = 3607, which is 97 1C as a varint; with the right value 00 the tag takes three
    // bytes.
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(901)))
public:
    KELTO_MEMBER(int32_t, number, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(String*, text, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(Inner*, inner, .Attribute(ProtoExField(3)));
    KELTO_MEMBER(List<int32_t>*, values, .Attribute(ProtoExField(4)));
};

// Classes that only the thread test uses, so that their schemas are made there.
class ThreadLeaf : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(50)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(String*, s, .Attribute(ProtoExField(2)));
};
class ThreadRoot : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(51)))
public:
    KELTO_MEMBER(int64_t, id, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(List<ThreadLeaf*>*, leaves, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(ThreadLeaf*, single, .Attribute(ProtoExField(3)));
};
}  // namespace

KELTO_DEFINE_IN(Example, "VaskCoreTests.dll", "Tests", "Example")
KELTO_DEFINE_IN(Ordered, "VaskCoreTests.dll", "Tests", "Ordered")
KELTO_DEFINE_IN(Inner, "VaskCoreTests.dll", "Tests", "Inner")
KELTO_DEFINE_IN(Outer, "VaskCoreTests.dll", "Tests", "Outer")
KELTO_DEFINE_IN(Params, "VaskCoreTests.dll", "Tests", "Params")
KELTO_DEFINE_IN(Accessors, "VaskCoreTests.dll", "Tests", "Accessors")
KELTO_DEFINE_IN(Columns, "VaskCoreTests.dll", "Tests", "Columns")
KELTO_DEFINE_IN(ZeroContract, "VaskCoreTests.dll", "Tests", "ZeroContract")
KELTO_DEFINE_IN(HoldsZero, "VaskCoreTests.dll", "Tests", "HoldsZero")
KELTO_DEFINE_IN(Node, "VaskCoreTests.dll", "Tests", "Node")
KELTO_DEFINE_IN(Unregistered, "VaskCoreTests.dll", "Tests", "Unregistered")
KELTO_DEFINE_IN(NoContract, "VaskCoreTests.dll", "Tests", "NoContract")
KELTO_DEFINE_IN(Defaults, "VaskCoreTests.dll", "Tests", "Defaults")
KELTO_DEFINE_IN(Bounded, "VaskCoreTests.dll", "Tests", "Bounded")
KELTO_DEFINE_IN(ThreadLeaf, "VaskCoreTests.dll", "Tests", "ThreadLeaf")
KELTO_DEFINE_IN(ThreadRoot, "VaskCoreTests.dll", "Tests", "ThreadRoot")

namespace
{
// Shares one set of registrations between the tests. Encode and Decode check the returned byte
// counts on the way, so a test that uses them covers the counts too.
class ProtoExTest : public ::testing::Test
{
protected:
    // Runs before the first test of the suite. The mapping outlives a repeated run in the same
    // process and a second registration raises, hence the early return; Example stands for the
    // whole list, so new classes belong below that check.
    static void SetUpTestSuite()
    {
        LudraEngine::testing::StartScripting();  // failing setters are logged through Debug
        RawProtoExIDs::Touch();
        if (MessageMapping::Has(Example::KeltoStaticClass()))
            return;
        // Inner after Outer: the kind rule asks at encoding time, not at registration.
        MessageMapping::RegistType<Example>();
        MessageMapping::RegistType<Ordered>();
        MessageMapping::RegistType<Outer>();
        MessageMapping::RegistType<Inner>();
        MessageMapping::RegistType<Params>();
        MessageMapping::RegistType<Accessors>();
        MessageMapping::RegistType<Columns>();
        MessageMapping::RegistType<ZeroContract>();
        MessageMapping::RegistType<HoldsZero>();
        MessageMapping::RegistType<Node>();
        MessageMapping::RegistType<Defaults>();
        MessageMapping::RegistType<ThreadLeaf>();
        MessageMapping::RegistType<ThreadRoot>();
        MessageMapping::RegistType<Bounded>();
    }

    static std::string Encode(System::Object* message, int32_t bufferSize = 2048)
    {
        BytesList* data = nullptr;
        int32_t n = ProtoEx::Serialize(message, ByteArray::New(bufferSize), 0, data);
        EXPECT_EQ(n, data->get_ByteCount());
        ByteArray* bytes = data->ToByteArray();
        return ToHex(bytes->Elements(), static_cast<size_t>(bytes->m_Length));
    }

    // Without a target the decoder creates the object; with one it decodes into it and returns
    // that object. The count check demands that the whole input is used, but EXPECT does not stop
    // the test, so a null result can still reach the caller.
    template <class T>
    static T* Decode(const std::string& hex, T* target = nullptr)
    {
        std::vector<uint8_t> bytes = Hex(hex);
        T* result = nullptr;
        EXPECT_EQ(ProtoEx::Deserialize<T>(ArrayOf(bytes), 0, target, result), static_cast<int32_t>(bytes.size()));
        return result;
    }

    // 150 and 300 both need two varint bytes (96 01 and AC 02) and 1 needs one, so the expected
    // hex shows both widths.
    static Example* MakeExample(bool withText)
    {
        Example* e = Kelto::New<Example>();
        e->number = 150;
        e->text = withText ? Kelto::Str("hi") : nullptr;
        e->values = Kelto::New<List<int32_t>>();
        e->values->Add(1);
        e->values->Add(300);
        return e;
    }
};
}  // namespace

TEST_F(ProtoExTest, TheWorkedExampleEncodesAndDecodes)
{
    // Tag 1F 00, then length 16 = 4 for the number, 5 for the text and 7 for the list. The list
    // member is 30 0C, its own length 4, the list tag 11 for packed INT, then 1 and 300 without
    // further tags.
    EXPECT_EQ(Encode(MakeExample(true)), "1F 00 10 10 04 96 01 24 08 02 68 69 30 0C 04 11 01 AC 02");
    EXPECT_EQ(Encode(MakeExample(false)), "1F 00 0B 10 04 96 01 30 0C 04 11 01 AC 02");

    Example* back = Decode<Example>("1F 00 10 10 04 96 01 24 08 02 68 69 30 0C 04 11 01 AC 02");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->number, 150);
    EXPECT_EQ(back->text->ToUTF8(), "hi");
    ASSERT_EQ(back->values->get_Count(), 2);
    EXPECT_EQ(back->values->get_Item(1), 300);

    // Missing members keep the target's values; the untyped entry finds the class itself.
    Example* target = Kelto::New<Example>();
    target->text = Kelto::Str("kept");
    // The result must be the very object passed in, not a copy.
    EXPECT_EQ(Decode<Example>("1F 00 0B 10 04 96 01 30 0C 04 11 01 AC 02", target), target);
    EXPECT_EQ(target->text->ToUTF8(), "kept");
    System::Object* any = nullptr;
    // An empty body is valid. The untyped overload learns the class from kind 7 in the tag alone.
    ProtoEx::Deserialize(ArrayOf(Hex("1F 00 00")), 0, any);
    EXPECT_EQ(any->GetKeltoClass(), Example::KeltoStaticClass());
}

// Lengths of bodies and texts past one varint byte, text beyond ASCII, and a
// buffer of exactly the encoded size (one byte less is refused).
TEST_F(ProtoExTest, LongBodiesAndTextsTakeTheirWholeLengthPrefix)
{
    // An independent varint writer, so the expected bytes do not come from the code under test.
    // 300 gives AC, its low seven bits with the top bit set, then 02.
    auto varint = [](uint32_t v) {
        std::vector<uint8_t> out;
        for (; v >= 0x80; v >>= 7)
            out.push_back(static_cast<uint8_t>(v | 0x80));
        out.push_back(static_cast<uint8_t>(v));
        return out;
    };
    // Text lengths in bytes are 2, 120, 152 and 20005. At 120 the text length still fits in one
    // byte while the body, 134 bytes, already needs two; 20005 needs three. Lengths count UTF-8
    // bytes, not characters: the first text is one character and two bytes.
    struct Case
    {
        size_t ascii;
        const char* tail;
    } cases[] = {{0, "\xC3\xA9"}, {120, ""}, {150, "\xC3\xA9"}, {20000, "\xE2\x82\xAC x"}};
    for (const Case& c : cases)
    {
        std::string text(c.ascii, 'a');
        text += c.tail;
        Example* e = MakeExample(false);
        e->text = Kelto::Str(text);
        std::vector<uint8_t> body = Hex("10 04 96 01 24 08");
        for (uint8_t b : varint(static_cast<uint32_t>(text.size())))
            body.push_back(b);
        body.insert(body.end(), text.begin(), text.end());
        for (uint8_t b : Hex("30 0C 04 11 01 AC 02"))
            body.push_back(b);
        std::vector<uint8_t> wire = Hex("1F 00");
        for (uint8_t b : varint(static_cast<uint32_t>(body.size())))
            wire.push_back(b);
        wire.insert(wire.end(), body.begin(), body.end());
        const int32_t size = static_cast<int32_t>(wire.size());
        EXPECT_EQ(Encode(e, size), ToHex(wire.data(), wire.size())) << c.ascii;
        // The exact size has just been accepted, so refusing one byte less pins the limit exactly.
        EXPECT_EQ(RaisedClass([&] {
                      BytesList* data = nullptr;
                      ProtoEx::Serialize(e, ByteArray::New(size - 1), 0, data);
                  }),
                  "ArgumentOutOfRangeException")
            << c.ascii;
        Example* back = Decode<Example>(ToHex(wire.data(), wire.size()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->text->ToUTF8(), text);
    }
}

TEST_F(ProtoExTest, PresentDefaultsAreWrittenAndNullMembersAreAbsent)
{
    Example* e = Kelto::New<Example>();
    // A number at 0 is still written, as 10 04 00, while the null text and list leave no trace.
    EXPECT_EQ(Encode(e), "1F 00 03 10 04 00");
    e->text = String::Empty();
    e->values = Kelto::New<List<int32_t>>();
    // An empty list still holds its one-byte list tag 11, hence length 1; with 3 bytes each for
    // number and text and 4 for the list the body is 10.
    EXPECT_EQ(Encode(e), "1F 00 0A 10 04 00 24 08 00 30 0C 01 11");

    Ordered* o = Kelto::New<Ordered>();
    o->c = 3, o->a = 1, o->b = 2, o->first = 9, o->skipped = 77;
    // 103 → left 10, right 9C 03; 101 → 94 03; 102 → 98 03; 1 → 04.
    EXPECT_EQ(Encode(o), "23 00 0F 10 9C 03 03 10 94 03 01 10 98 03 02 10 04 09");
}

TEST_F(ProtoExTest, ParameterListsTagEveryElement)
{
    Params* p = Kelto::New<Params>();
    p->ParamList = Kelto::New<List<System::Object*>>();
    p->ParamList->Add(Kelto::Box<int32_t>(5));
    p->ParamList->Add(Kelto::Str("a"));
    std::string bytes = Encode(p);
    // List length 8: the list tag 02 for unpacked, then 12 00 05 for a named INT and 26 00 01 61
    // for a named STRING of one byte. Searching from 30 14 leaves the message header out of the
    // comparison.
    EXPECT_EQ(bytes.substr(bytes.find("30 14")), "30 14 08 02 12 00 05 26 00 01 61");

    Params* back = Decode<Params>(bytes);
    ASSERT_EQ(back->ParamList->get_Count(), 2);
    // The element type is Object, so the decoder had to take int and string from the tags.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(back->ParamList->get_Item(0)), 5);
    EXPECT_EQ(static_cast<String*>(back->ParamList->get_Item(1))->ToUTF8(), "a");

    // A list inside the unpacked list is written unpacked too; messages name their class.
    auto* innerList = Kelto::New<List<System::Object*>>();
    innerList->Add(Kelto::Box<int32_t>(1));
    p->ParamList->Clear();
    p->ParamList->Add(innerList);
    Inner* in = Kelto::New<Inner>();
    in->v = 3;
    p->ParamList->Add(in);
    bytes = Encode(p);
    // 32 00: explicit REPEATED element; 04 02 12 00 01: unpacked inner list; 53 00: Inner (4*20+3).
    EXPECT_EQ(bytes.substr(bytes.find("30 14")), "30 14 0E 02 32 00 04 02 12 00 01 53 00 03 10 04 03");
}

TEST_F(ProtoExTest, NestedMessagesListsAndNumberFormsRoundTrip)
{
    Outer* o = Kelto::New<Outer>();
    o->inner = Kelto::New<Inner>();
    o->inner->v = -1;
    o->inners = Kelto::New<List<Inner*>>();
    for (int32_t i = 0; i < 3; ++i)
    {
        Inner* x = Kelto::New<Inner>();
        x->v = i * 1000;
        o->inners->Add(x);
    }
    o->name = Kelto::Str("n\xC3\xA9");
    o->anything = Kelto::Box<int32_t>(5);  // a value of any kind is never written
    o->map = Kelto::New<Dictionary<int32_t, int32_t>>();
    o->ratio = 1.0f;
    o->fixedRatio = 1.0f;
    o->big = -5;
    o->zig = -2;
    o->blob = ArrayOf({9, 8});
    o->flag = true;
    o->shortValue = -300;
    o->byteValue = -7;
    o->letter = u'Z';
    o->precise = 0.5;
    o->names = Kelto::New<List<String*>>();
    o->names->Add(Kelto::Str("x"));
    // The literal pieces below guard the number forms on the wire; a round trip alone would also
    // pass if writer and reader changed together.
    std::string bytes = Encode(o);
    EXPECT_NE(bytes.find("18 18 80 80 80 FC 03"), std::string::npos);  // float 1.0, DEFAULT
    EXPECT_NE(bytes.find("18 1E 00 00 80 3F"), std::string::npos);     // float 1.0, Fixed
    EXPECT_NE(bytes.find("10 25 03"), std::string::npos);              // zigzag -2
    // Length 15 covers the list tag 03, which does not name the class, and elements of 4, 5 and 5
    // bytes, each behind its length and without a tag; the reader takes the class from the
    // member's type.
    EXPECT_NE(bytes.find("30 08 0F 03 03 10 04 00 04 10 04 E8 07"), std::string::npos);          // packed messages: list tag 03

    Outer* back = Decode<Outer>(bytes);
    EXPECT_EQ(back->inner->v, -1);
    ASSERT_EQ(back->inners->get_Count(), 3);
    EXPECT_EQ(back->inners->get_Item(2)->v, 2000);
    EXPECT_EQ(back->name->ToUTF8(), "n\xC3\xA9");
    // This member and the map were set before encoding, so null shows that they were not written.
    EXPECT_EQ(back->anything, nullptr);
    EXPECT_EQ(back->map, nullptr);
    EXPECT_EQ(back->ratio, 1.0f);
    EXPECT_EQ(back->fixedRatio, 1.0f);
    EXPECT_EQ(back->big, -5);
    EXPECT_EQ(back->zig, -2);
    EXPECT_EQ(back->blob->m_Length, 2);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->shortValue, -300);
    EXPECT_EQ(back->byteValue, -7);
    EXPECT_EQ(back->letter, u'Z');
    EXPECT_EQ(back->precise, 0.5);
    EXPECT_EQ(back->names->get_Item(0)->ToUTF8(), "x");
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(ProtoExTest, UnknownMembersAreSteppedOverByKind)
{
    // Inner declares only field 1. Unknown: INT field 9, STRING field 8,
    // REPEATED field 7, message field 6 (kind not named), then the known one.
    Inner* back = Decode<Inner>("53 00 15  10 24 05  24 20 02 68 69  30 1C 02 11 01  01 18 02 10 04  10 04 2A");
    EXPECT_EQ(back->v, 42);
    // An any-value member decodes a primitive by the kind its tag names.
    Outer* o = Decode<Outer>("57 00 03 12 10 07");
    EXPECT_EQ(*Kelto::Unbox<int32_t>(o->anything), 7);
    // Format 3 carries no bytes: the number is 0 and the next tag follows at once.
    // A member that occurs twice keeps its last value.
    back = Decode<Inner>("53 00 05 10 04 09 10 07");
    EXPECT_EQ(back->v, 0);
    EXPECT_EQ(Decode<Inner>("53 00 06 10 04 09 10 04 0A")->v, 10);
}

TEST_F(ProtoExTest, MappingRecordsTheDeclarations)
{
    MessageInfo* info = MessageMapping::GetInfo(Ordered::KeltoStaticClass());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->fieldDescList->get_Count(), 4);  // the member without a declaration is left out
    EXPECT_EQ(info->fieldDescList->get_Item(0)->fieldID, 103);
    EXPECT_EQ(info->fieldDescList->get_Item(3)->fieldID, 1);
    // Create(8) is a new object, so this lookup has to match identifiers by value.
    EXPECT_EQ(MessageMapping::GetInfo(ProtoExID::Create(8)), info);

    // Data members come before accessor pairs.
    MessageInfo* acc = MessageMapping::GetInfo(Accessors::KeltoStaticClass());
    EXPECT_EQ(acc->fieldDescList->get_Item(0)->fieldID, 1);
    EXPECT_TRUE(acc->fieldDescList->get_Item(1)->accessor->isProperty);
    // A class marked for tag order keeps its columns in tag order, checked or not.
    MessageInfo* columns = MessageMapping::GetInfo(Columns::KeltoStaticClass());
    ASSERT_EQ(columns->fieldDescList->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(columns->fieldDescList->get_Item(i)->fieldID, i + 1);
    Columns* row = Kelto::New<Columns>();
    row->first = 5;
    row->set_Second(6);
    row->third = 7;
    EXPECT_EQ(Encode(row), "83 01 00 09 10 04 05 10 08 06 10 0C 07");

    // A second registration fails and keeps the first.
    EXPECT_EQ(RaisedClass([] { MessageMapping::RegistType<Ordered>(); }), "ArgumentException");
    // Here the contract is taken rather than the class, and the two checks after the failure show
    // that nothing of the new pair was stored.
    EXPECT_EQ(RaisedClass([] { MessageMapping::RegistType(Unregistered::KeltoStaticClass(), ProtoExID::Create(8)); }),
              "ArgumentException");
    EXPECT_EQ(MessageMapping::GetInfo(ProtoExID::Create(8)), info);
    EXPECT_FALSE(MessageMapping::Has(Unregistered::KeltoStaticClass()));
    EXPECT_EQ(RaisedClass([] { MessageMapping::RegistType<NoContract>(); }), "ArgumentException");
    // Field number 0 is refused; the tags of top-level messages and of list elements carry 0.
    EXPECT_EQ(RaisedClass([] { ProtoExField(0); }), "ArgumentException");

    // A map member registers but is not valid; contract 0 is the same as no kind.
    MessageInfo* outer = MessageMapping::GetInfo(Outer::KeltoStaticClass());
    EXPECT_FALSE(outer->fieldDescList->get_Item(4)->get_IsValid());
    EXPECT_FALSE(outer->fieldDescList->get_Item(3)->get_IsValid());
    EXPECT_TRUE(ProtoExID::Same(MessageMapping::GetInfo(ZeroContract::KeltoStaticClass())->protoExID,
                                ProtoExID::get_NULL()));
    HoldsZero* h = Kelto::New<HoldsZero>();
    h->zero = Kelto::New<ZeroContract>();
    h->v = 1;
    // The body is 3 bytes, field 2 alone: the zero member is set but has no kind to write.
    EXPECT_EQ(Encode(h), "7F 00 03 10 08 01");

    // The descriptor of the message itself stands for no member of an object, so it has no value
    // to get.
    EXPECT_EQ(RaisedClass([&] { info->messageDesc->GetValue(Kelto::New<Ordered>()); }), "Exception");
}

TEST_F(ProtoExTest, DescriptorsGiveDefaultsAndElementDescriptors)
{
    MessageInfo* info = MessageMapping::GetInfo(Defaults::KeltoStaticClass());
    auto desc = [&](int32_t i) { return info->fieldDescList->get_Item(i); };
    // The default is the digit '0', code 48, and not the null character.
    EXPECT_EQ(*Kelto::Unbox<char16_t>(desc(0)->GetDefaultValue()), u'0');
    auto* list = static_cast<List<int32_t>*>(desc(1)->GetDefaultValue());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetKeltoClass(), List<int32_t>::KeltoStaticClass());
    EXPECT_EQ(desc(2)->GetDefaultValue()->GetKeltoClass(), Inner::KeltoStaticClass());
    EXPECT_EQ(static_cast<String*>(desc(3)->GetDefaultValue())->get_Length(), 0);

    // Describes the elements of the outer list, which are themselves List<int32_t>. It keeps the
    // format and the unpacked flag, but an element has no field number and no valid accessor, as
    // it is reached through the list.
    ProtoExFieldDesc* item = desc(4)->CreateListItemDesc();
    EXPECT_EQ(item->format, FieldFormat::ZigZag);
    EXPECT_TRUE(item->isUnpacked);
    EXPECT_FALSE(item->explicitType);
    EXPECT_FALSE(item->explicitTypeElement);
    EXPECT_EQ(item->fieldID, 0);
    EXPECT_FALSE(item->accessor->IsValid());
    EXPECT_EQ(item->fieldType, List<int32_t>::KeltoStaticClass());
    EXPECT_EQ(RaisedClass([&] { desc(0)->CreateListItemDesc(); }), "Exception");
    EXPECT_EQ(RaisedClass([&] { desc(0)->CreateMapKeyDesc(); }), "Exception");
}

TEST_F(ProtoExTest, AFailingSetterIsLoggedAndRaisedAgain)
{
    Accessors* a = Kelto::New<Accessors>();
    a->level = 4;
    std::string bytes = Encode(a);
    EXPECT_EQ(bytes, "7B 00 06 10 04 00 10 08 04");
    EXPECT_EQ(Decode<Accessors>(bytes)->level, 4);

    testlog::Clear();
    // Installed just for the failing decode and removed before the assertions, so that a failed
    // ASSERT cannot leave it in place. RaisedClass returns the class name instead of letting the
    // exception out, so the removal is reached.
    SetLogEntryHandler(&testlog::Record<false>);
    std::string raised = RaisedClass([] {
        Accessors* r = nullptr;
        // FF FF FF FF 0F is -1 as a 32-bit varint, which the setter refuses.
        ProtoEx::Deserialize<Accessors>(ArrayOf(Hex("7B 00 07 10 08 FF FF FF FF 0F")), 0, r);
    });
    SetLogEntryHandler(nullptr);
    EXPECT_EQ(raised, "InvalidOperationException");
    std::vector<std::string> lines = testlog::Lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix, so the logged line may go on after the message.
    EXPECT_EQ(lines[0].rfind("InvalidOperationException: negative level", 0), 0u);
}

TEST_F(ProtoExTest, EncodingAndDecodingFailuresRaiseTheirErrors)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* raised;
    };
    auto decode = [](const char* hex) {
        return [hex] {
            System::Object* r = nullptr;
            ProtoEx::Deserialize(ArrayOf(Hex(hex)), 0, r);
        };
    };
    auto encode = [](System::Object* message, int32_t size = 2048) {
        return [message, size] {
            BytesList* data = nullptr;
            ProtoEx::Serialize(message, ByteArray::New(size), 0, data);
        };
    };
    Outer* wrongType = Kelto::New<Outer>();
    wrongType->inners = Kelto::New<List<Inner*>>();
    // A null list element is an error, where a null member is just left out: a packed list gives
    // NullReferenceException, and the unpacked Params list below ArgumentNullException.
    wrongType->inners->Add(nullptr);
    // A list that (through an unchecked cast) holds an object of another class:
    // its members must not be read at the element class's offsets.
    Outer* otherClass = Kelto::New<Outer>();
    otherClass->inners = Kelto::New<List<Inner*>>();
    otherClass->inners->Add(reinterpret_cast<Inner*>(Kelto::New<Params>()));
    Params* nullElement = Kelto::New<Params>();
    nullElement->ParamList = Kelto::New<List<System::Object*>>();
    nullElement->ParamList->Add(nullptr);
    Params* mapElement = Kelto::New<Params>();
    mapElement->ParamList = Kelto::New<List<System::Object*>>();
    mapElement->ParamList->Add(Kelto::New<Dictionary<int32_t, int32_t>>());
    Example* big = MakeExample(true);
    // 1 << 28 is the smallest value that needs a fifth varint byte, as four carry 28 bits.
    for (int32_t i = 0; i < 600; ++i)
        big->values->Add(1 << 28);  // 5 bytes each: 3000 bytes

    // Tag 57 00 is Outer and 1F 00 is Example. BYTE overflow sends 300 to field 13, SHORT 32768 to
    // field 12 and CHAR 65536 to field 14, the last two lying just above the range. The row with
    // 14 04 01 sends LONG 1 to an INT member: the kind must match even though the number would
    // fit.
    const Case cases[] = {
        {"unregistered class", encode(Kelto::New<Unregistered>()), "ArgumentException"},
        {"no message", encode(nullptr), "ArgumentNullException"},
        {"unregistered T", [] {
             BytesList* d = nullptr;
             ProtoEx::Serialize<Unregistered>(Kelto::New<Unregistered>(), d);
         }, "ArgumentException"},
        {"buffer too small", encode(MakeExample(true), 10), "ArgumentOutOfRangeException"},
        {"2048-byte overload", [&] {
             // This overload takes no buffer from the caller, and the more than 3000 bytes of this
             // message do not fit in the 2048 of the row's name.
             BytesList* d = nullptr;
             ProtoEx::Serialize(big, d);
         }, "ArgumentOutOfRangeException"},
        {"null packed message", encode(wrongType), "NullReferenceException"},
        {"packed message of another class", encode(otherClass), "InvalidCastException"},
        {"null unpacked element", encode(nullElement), "ArgumentNullException"},
        {"unpacked element of no kind", encode(mapElement), "Exception"},
        {"top-level primitive", decode("10 00 01"), "NotSupportedException"},
        {"top-level unregistered", decode("67 00 00"), "NotSupportedException"},
        // No kind at the top: a registered class of contract 0 makes that kind known,
        // and then no declaration names the class.
        {"top-level not named", decode("01 00 00"), "ArgumentException"},
        {"decoded class is not T", [] {
             Inner* r = nullptr;
             ProtoEx::Deserialize<Inner>(ArrayOf(Hex("1F 00 00")), 0, r);
         }, "InvalidCastException"},
        {"BYTE overflow", decode("57 00 04 0C 34 AC 02"), "OverflowException"},
        {"SHORT overflow", decode("57 00 05 08 30 80 80 02"), "OverflowException"},
        {"CHAR overflow", decode("57 00 05 04 38 80 80 04"), "OverflowException"},
        {"map kind on a declared member", decode("57 00 03 2C 14 00"), "NotSupportedException"},
        {"wrong kind for the member", decode("57 00 03 10 0C 01"), "ArgumentException"},
        {"wider number into a member", decode("1F 00 03 14 04 01"), "ArgumentException"},
        {"explicit unregistered message", decode("57 00 03 A7 04 04"), "Exception"},
        {"list elements of another type", decode("1F 00 05 30 0C 02 25 00"), "InvalidCastException"},
        {"truncated body", decode("1F 00 05 10 04"), "ArgumentOutOfRangeException"},
        {"truncated input", decode("1F"), "IndexOutOfRangeException"},
        {"kind 13", decode("1F 00 02 34 04"), "ArgumentException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass(c.run), c.raised) << c.name;
}

TEST_F(ProtoExTest, AKeptTargetIsOnlyWrittenByTheClassOnTheWire)
{
    // Outer (21) with its name, a string, where an Example keeps its list.
    const std::vector<uint8_t> outerWithName = Hex("57 00 05 24 0C 02 68 69");
    Example* kept = MakeExample(true);
    System::Object* untyped = nullptr;
    // The class comes from the tag, so Outer's field 3 would be stored in an object laid out as an
    // Example; both overloads must refuse this.
    EXPECT_EQ(RaisedClass([&] { ProtoEx::Deserialize(ArrayOf(outerWithName), 0, kept, untyped); }),
              "InvalidCastException");
    Example* typed = nullptr;
    EXPECT_EQ(RaisedClass([&] { ProtoEx::Deserialize<Example>(ArrayOf(outerWithName), 0, kept, typed); }),
              "InvalidCastException");
    // Refused before anything was stored.
    EXPECT_EQ(kept->number, 150);
    EXPECT_EQ(kept->text->ToUTF8(), "hi");
    ASSERT_EQ(kept->values->GetKeltoClass(), (Kelto::ClassOf<List<int32_t>>()));
    EXPECT_EQ(kept->values->get_Count(), 2);

    // The class on the wire into a target of that class still decodes in place.
    Outer* outer = Kelto::New<Outer>();
    // 8 is the whole input: 2 tag bytes, 1 length byte and a body of 5.
    EXPECT_EQ(ProtoEx::Deserialize(ArrayOf(outerWithName), 0, outer, untyped), 8);
    EXPECT_EQ(untyped, outer);
    EXPECT_EQ(outer->name->ToUTF8(), "hi");
}

TEST_F(ProtoExTest, EveryMemberStaysInsideItsEnclosingBody)
{
    // Bounded is kind 901 (97 1C 00). Each input is refused because a member,
    // a tag, a list or a nested message takes bytes past the end of the body
    // that holds it, although they lie inside the input.
    const struct
    {
        const char* name;
        const char* hex;
    } outside[] = {
        {"number after a body of 2", "97 1C 00 02 10 04 AC 02"},
        {"half a tag inside the body", "97 1C 00 01 10 04 AC 02"},
        {"text one byte longer than the body", "97 1C 00 04 24 08 02 68 69"},
        {"nested message longer than its parent", "97 1C 00 05 01 0C 03 10 04 05"},
        {"list longer than its parent", "97 1C 00 06 30 10 04 11 01 AC 02"},
        {"element past the end of its list", "97 1C 00 07 30 10 03 11 01 AC 02"},
        {"number past a nested body", "97 1C 00 07 01 0C 03 10 04 AC 02"},
    };
    // In the first row the body ends after 10 04 and the number lies behind it. In the sixth the
    // list claims 3 bytes, and its last number, AC 02, ends inside the message body but one byte
    // past the list, so each level needs its own limit and not just the outermost.
    for (const auto& c : outside)
    {
        Bounded* r = nullptr;
        EXPECT_EQ(RaisedClass([&] { ProtoEx::Deserialize<Bounded>(ArrayOf(Hex(c.hex)), 0, r); }),
                  "ArgumentOutOfRangeException")
            << c.name;
    }

    // The same members inside their bodies decode.
    Bounded* b = Decode<Bounded>("97 1C 00 04 10 04 AC 02");
    EXPECT_EQ(b->number, 300);
    // The body is 17 bytes, 7 for the nested message, 7 for the list and 3 for the number after
    // them, which shows that reading goes on at the right place once an inner body ends.
    b = Decode<Bounded>("97 1C 00 11 01 0C 04 10 04 AC 02 30 10 04 11 01 AC 02 10 04 07");
    EXPECT_EQ(b->inner->v, 300);
    ASSERT_EQ(b->values->get_Count(), 2);
    EXPECT_EQ(b->values->get_Item(1), 300);
    EXPECT_EQ(b->number, 7);
}

TEST_F(ProtoExTest, NestingDepthIsBoundedBothWays)
{
    // A chain of 100 nodes from a peer: each level is 0B 04 <length> (member 1, Node not named: 01 04).
    std::vector<uint8_t> body = {0x00};
    // Built from the inside out: the start is an empty body, just its length 0, and each round
    // puts 01 04 in front and then the new length, so the first round gives 03 01 04 00.
    for (int32_t i = 0; i < 100; ++i)
    {
        std::vector<uint8_t> next = {0x01, 0x04};
        next.insert(next.end(), body.begin(), body.end());
        std::vector<uint8_t> framed;
        uint32_t n = static_cast<uint32_t>(next.size());
        while (n >= 0x80)
        {
            framed.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        framed.push_back(static_cast<uint8_t>(n));
        framed.insert(framed.end(), next.begin(), next.end());
        body = framed;
    }
    // Tag of Node, 40 * 4 + 3 = 163, put before the finished length and body.
    body.insert(body.begin(), {0xA3, 0x01, 0x00});
    EXPECT_EQ(RaisedClass([&] {
                  Node* r = nullptr;
                  ProtoEx::Deserialize<Node>(ArrayOf(body), 0, r);
              }),
              "ArgumentException");

    // Deep enough but within the bound decodes.
    Node* root = Kelto::New<Node>();
    Node* at = root;
    for (int32_t i = 0; i < 20; ++i)
        at = at->child = Kelto::New<Node>();
    BytesList* data = nullptr;
    ProtoEx::Serialize(root, ByteArray::New(4096), 0, data);
    Node* back = nullptr;
    ProtoEx::Deserialize<Node>(data->ToByteArray(), 0, back);
    int32_t depth = 0;
    // The last node has no child, so the loop counts the 20 links and not the 21 nodes.
    for (Node* n = back; n->child; n = n->child)
        ++depth;
    EXPECT_EQ(depth, 20);

    // An object graph that contains itself is refused, not followed forever.
    Node* loop = Kelto::New<Node>();
    loop->items = Kelto::New<List<System::Object*>>();
    // The list makes the object its own element, so encoding would go round until the depth limit
    // stops it. A full buffer raises ArgumentOutOfRangeException, so the expected
    // ArgumentException shows that it was not the buffer that ended it.
    loop->items->Add(loop);
    EXPECT_EQ(RaisedClass([&] {
                  BytesList* d = nullptr;
                  ProtoEx::Serialize(loop, ByteArray::New(1 << 16), 0, d);
              }),
              "ArgumentException");
}

TEST_F(ProtoExTest, RandomAndMutatedInputEitherDecodesOrRaises)
{
    std::vector<std::vector<uint8_t>> seeds;
    auto add = [&](System::Object* m) {
        BytesList* data = nullptr;
        ProtoEx::Serialize(m, ByteArray::New(4096), 0, data);
        ByteArray* b = data->ToByteArray();
        seeds.emplace_back(b->Elements(), b->Elements() + b->m_Length);
    };
    add(MakeExample(true));
    Outer* o = Kelto::New<Outer>();
    o->inner = Kelto::New<Inner>();
    o->inners = Kelto::New<List<Inner*>>();
    o->inners->Add(Kelto::New<Inner>());
    o->name = Kelto::Str("name");
    o->blob = ArrayOf({1, 2, 3});
    o->names = Kelto::New<List<String*>>();
    o->names->Add(Kelto::Str("x"));
    add(o);
    Params* p = Kelto::New<Params>();
    p->ParamList = Kelto::New<List<System::Object*>>();
    p->ParamList->Add(Kelto::Box<int64_t>(-1));
    p->ParamList->Add(o->inner);
    add(p);

    // The seed is fixed and std::mt19937 has a specified sequence, so a failing input comes back
    // on the next run.
    std::mt19937 random(12345);
    int32_t decoded = 0;
    int32_t raised = 0;
    for (int32_t i = 0; i < 4000; ++i)
    {
        std::vector<uint8_t> bytes;
        // One round in four uses 0 to 39 random bytes, and half of those rounds put the tag of
        // Example in front if there is room, since a random tag seldom names a registered class.
        if (i % 4 == 0)
        {
            bytes.resize(random() % 40);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
            if (bytes.size() >= 2 && (i % 8 == 0))
                bytes[0] = 0x1F, bytes[1] = 0x00;  // reach into a registered class
        }
        else
        {
            bytes = seeds[random() % seeds.size()];
            int32_t edits = 1 + static_cast<int32_t>(random() % 4);
            // The cut below can leave nothing, and a remainder by size 0 is undefined, so the loop
            // stops at empty input.
            for (int32_t e = 0; e < edits && !bytes.empty(); ++e)
            {
                size_t at = random() % bytes.size();
                switch (random() % 4)
                {
                    // The four edits overwrite a byte, flip one bit, cut the input off and insert
                    // a byte, which shifts what follows.
                    case 0: bytes[at] = static_cast<uint8_t>(random()); break;
                    case 1: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
                    case 2: bytes.resize(at); break;
                    default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
                }
            }
        }
        // Damaged input has two allowed ends, a result or a script exception. Another C++
        // exception is not caught here and fails the test.
        try
        {
            System::Object* result = nullptr;
            ProtoEx::Deserialize(ArrayOf(bytes), 0, result);
            ++decoded;
        }
        catch (const Kelto::ScriptThrow&)
        {
            ++raised;
        }
    }
    EXPECT_EQ(decoded + raised, 4000);
    // Both outcomes must occur, or the inputs would exercise just one of the two paths.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(raised, 0);
}

TEST_F(ProtoExTest, ThreeThreadsEncodeAndDecodeWhileSchemasAreMadeLazily)
{
    constexpr int32_t kRounds = 10000;
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> mismatches{0};
    std::atomic<int32_t> failures{0};
    auto work = [&](int32_t seed) {
        Kelto::ThreadScope attach;  // this thread touches script objects
        ready.fetch_add(1);
        // Holds each thread until the three have arrived, so that their first use of the schemas
        // overlaps. The 3 must equal the number of threads started below: with fewer, this loop
        // would not end.
        while (ready.load() < 3)
            std::this_thread::yield();
        try
        {
            ByteArray* buffer = ByteArray::New(2048);
            for (int32_t i = 0; i < kRounds; ++i)
            {
                ThreadRoot* root = Kelto::New<ThreadRoot>();
                // The shift binds before the or, so thread 1 in round 5 gets 4294967301; the upper
                // half tells whose message came back.
                root->id = static_cast<int64_t>(seed) << 32 | i;
                root->leaves = Kelto::New<List<ThreadLeaf*>>();
                for (int32_t k = 0; k < 3; ++k)
                {
                    ThreadLeaf* leaf = Kelto::New<ThreadLeaf>();
                    leaf->v = i + k;
                    leaf->s = Kelto::Str(std::to_string(seed));
                    root->leaves->Add(leaf);
                }
                root->single = root->leaves->get_Item(0);
                BytesList* data = nullptr;
                ProtoEx::Serialize<ThreadRoot>(root, buffer, 0, data);
                ThreadRoot* back = nullptr;
                ProtoEx::Deserialize<ThreadRoot>(data->ToByteArray(), 0, back);
                // The id, the last leaf and the text come from the thread and round, so data from
                // another thread or an earlier round would differ.
                if (back->id != root->id || back->leaves->get_Count() != 3 || back->leaves->get_Item(2)->v != i + 2 ||
                    back->single->s->ToUTF8() != std::to_string(seed))
                    mismatches.fetch_add(1);
            }
        }
        catch (...)
        {
            // An exception that left the thread function would end the process through
            // std::terminate, so it is counted and checked after the join.
            failures.fetch_add(1);
        }
    };
    std::thread a(work, 1), b(work, 2), c(work, 3);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

namespace
{
// Left out of the fixture's registrations, because its test needs a time when the class is not yet
// a message.
class LateMember : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(9100)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
};

// Reaches the late class both as a member and as a list element.
class HoldsLate : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(9101)))
public:
    KELTO_MEMBER(int32_t, a, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(LateMember*, late, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(List<LateMember*>*, lates, .Attribute(ProtoExField(3)));
};
}  // namespace

KELTO_DEFINE_IN(LateMember, "VaskCoreTests.dll", "Tests", "LateMember")
KELTO_DEFINE_IN(HoldsLate, "VaskCoreTests.dll", "Tests", "HoldsLate")

// Schemas remember what they resolved for their members; a class registered
// after a message was already encoded must still change what is written.
TEST_F(ProtoExTest, AMemberClassRegisteredAfterUseIsWrittenFromThenOn)
{
    // Registration lasts for the process, so a repeated run cannot return to the unregistered
    // state.
    if (MessageMapping::Has(LateMember::KeltoStaticClass()))
        GTEST_SKIP() << "already registered by an earlier run of this test";
    MessageMapping::RegistType<HoldsLate>();
    HoldsLate* h = Kelto::New<HoldsLate>();
    h->a = 5;
    h->late = Kelto::New<LateMember>();
    h->late->v = 7;
    std::string before = Encode(h);  // the member's class is no message yet: left out
    EXPECT_EQ(Decode<HoldsLate>(before)->late, nullptr);

    // HoldsLate has been encoded by now, so what its schema found for the late member is out of
    // date from here on.
    MessageMapping::RegistType<LateMember>();
    h->lates = Kelto::New<List<LateMember*>>();
    h->lates->Add(Kelto::New<LateMember>());
    h->lates->get_Item(0)->v = 8;
    std::string after = Encode(h);
    EXPECT_LT(before.size(), after.size());
    HoldsLate* back = Decode<HoldsLate>(after);
    ASSERT_NE(back->late, nullptr);
    EXPECT_EQ(back->a, 5);
    EXPECT_EQ(back->late->v, 7);
    ASSERT_EQ(back->lates->get_Count(), 1);
    EXPECT_EQ(back->lates->get_Item(0)->v, 8);
    // Encoding the decoded object again must give the same bytes, which also covers members not
    // compared one by one above.
    EXPECT_EQ(Encode(back), after);
}
