/*
 * Checks the kind and tag classes against fixed wire bytes and against each other. Tags are built
 * in memory, written through ProtoExHelper, compared with literal hex and read back; other tests
 * cover the exception classes of bad input, the equality rules of kinds, and the mapping from
 * declared types to kinds through KindOfType. The hex is literal, so a change to the bit layout
 * shows even when writing and reading still agree.
 */
#include <gtest/gtest.h>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoExTags.h"

using namespace vask::core;
using namespace vask::core::testing;

namespace
{
class ProtoExTagsTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }

    // Converts only the n bytes that were reported as written, so the unused rest of the 16-byte
    // buffer cannot enter a comparison.
    static std::string TagBytes(ProtoExTag* tag)
    {
        ByteArray* b = ByteArray::New(16);
        int32_t n = ProtoExHelper::WriteExTag(tag, b, 0);
        return ToHex(b->Elements(), static_cast<size_t>(n));
    }
    static ProtoExID* Raw(RawProtoExID k) { return RawProtoExIDs::ToProtoExID(k); }
};

// A message with a contract and no members, which gives the kind test a class to register under
// 4321.
class TagKindSample : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(4321)))
};
// Expected to have no kind of its own, although its underlying type is int32_t.
enum class SampleEnum : int32_t
{
    A,
};
KELTO_ENUM(SampleEnum)
KELTO_DEFINE_ENUM(SampleEnum, "VaskCoreTests.dll", "Tests", "SampleEnum")
}  // namespace

KELTO_DEFINE_IN(TagKindSample, "VaskCoreTests.dll", "Tests", "TagKindSample")

TEST_F(ProtoExTagsTest, FieldTagsHaveTheirGoldenBytes)
{
    struct Case
    {
        ProtoExTag* tag;
        const char* bytes;
    };
    // The left value is kind * 4, plus 2 if named and 1 for a message; the right value is field *
    // 4 plus the format. STRING for field 2 is 36 and 8, so 24 08; message 99 is not named and
    // shrinks to 01. Identifier 10000200 named gives 40000803, which takes four varint bytes.
    const Case cases[] = {
        {ProtoExTag::Create(Raw(RawProtoExID::INT), false, FieldFormat::DEFAULT, 1), "10 04"},
        {ProtoExTag::Create(Raw(RawProtoExID::INT), false, FieldFormat::ZigZag, 1), "10 05"},
        {ProtoExTag::Create(Raw(RawProtoExID::INT), false, FieldFormat::Fixed, 1), "10 06"},
        {ProtoExTag::Create(Raw(RawProtoExID::STRING), false, FieldFormat::DEFAULT, 2), "24 08"},
        {ProtoExTag::Create(Raw(RawProtoExID::REPEATED), false, FieldFormat::DEFAULT, 3), "30 0C"},
        {ProtoExTag::Create(ProtoExID::Create(99), false, FieldFormat::DEFAULT, 4), "01 10"},
        {ProtoExTag::Create(ProtoExID::Create(10000200), true, FieldFormat::DEFAULT, 0), "A3 BA 89 13 00"},
        {ProtoExTag::Create(ProtoExID::Create(2), true, FieldFormat::DEFAULT, 0), "0B 00"},
        {ProtoExTag::Create(Raw(RawProtoExID::INT), true, FieldFormat::DEFAULT, 0), "12 00"},
        {ProtoExTag::Create(Raw(RawProtoExID::STRING), true, FieldFormat::DEFAULT, 0), "26 00"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TagBytes(c.tag), c.bytes);
        // Reading gives the same tag back, except that a message kind that is
        // not named comes back as no kind.
        ProtoExTag* back = nullptr;
        std::vector<uint8_t> bytes = Hex(c.bytes);
        EXPECT_EQ(ProtoExHelper::ReadExTag(ArrayOf(bytes), 0, back), static_cast<int32_t>(bytes.size()));
        // This is the condition under which GetLeftValue keeps the kind; without it no more than
        // the empty kind can come back.
        if (c.tag->explicitType || c.tag->get_Raw())
            EXPECT_TRUE(ProtoExTag::Same(back, c.tag)) << c.bytes;
        else
            EXPECT_TRUE(ProtoExID::Same(back->id, ProtoExID::get_NULL())) << c.bytes;
    }
}

TEST_F(ProtoExTagsTest, ListTagsHaveTheirValuesAndReadBack)
{
    struct Case
    {
        ProtoExRepTag* tag;
        int32_t value;
    };
    // INT packed is 4 * 4 + 1 = 0x11. Message 7 is not explicit, so its id is dropped and 3
    // remains; unpacked lists carry no kind and give 0 for a primitive and 2 for the rest.
    const Case cases[] = {
        {ProtoExRepTag::Create(Raw(RawProtoExID::INT), true, true), 0x11},
        {ProtoExRepTag::Create(ProtoExID::Create(7), true, false), 0x03},
        {ProtoExRepTag::Create(Raw(RawProtoExID::INT), false, true), 0x00},
        {ProtoExRepTag::Create(ProtoExID::get_NULL(), false, false), 0x02},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag->GetTagValue(), c.value);
    ProtoExRepTag* t = ProtoExRepTag::Create(0x11);
    EXPECT_TRUE(t->packed);
    EXPECT_TRUE(t->explicitType);
    EXPECT_TRUE(ProtoExID::Same(t->protoExID, Raw(RawProtoExID::INT)));
    t = ProtoExRepTag::Create(0x03);
    EXPECT_TRUE(t->packed);
    EXPECT_FALSE(t->explicitType);
    EXPECT_TRUE(ProtoExID::Same(t->protoExID, ProtoExID::get_NULL()));
    // 311 has both low bits set, a packed list of a named message, and 311 >> 2 is 77.
    t = ProtoExRepTag::Create(4 * 77 + 3);
    EXPECT_EQ(t->protoExID->id, 77);
    EXPECT_FALSE(t->protoExID->raw);
    t = ProtoExRepTag::Create(0x02);
    EXPECT_FALSE(t->packed);

    // Primitive kind number 13 fails in both tags.
    ProtoExTag* tag = nullptr;
    EXPECT_EQ(RaisedClass([&] { ProtoExHelper::ReadExTag(ArrayOf(Hex("34 04")), 0, tag); }), "ArgumentException");
    ProtoExRepTag* rep = nullptr;
    // 0x35 is 13 * 4 + 1: bit 0 must be set, as the kind of an unpacked list is not looked at.
    EXPECT_EQ(RaisedClass([&] { ProtoExHelper::ReadRepeatedTag(ArrayOf(Hex("35")), 0, rep); }), "ArgumentException");
    // The unnamed format 3 is kept.
    ProtoExHelper::ReadExTag(ArrayOf(Hex("10 07")), 0, tag);
    // Right value 7 is 1 * 4 + 3.
    EXPECT_EQ(static_cast<int32_t>(tag->format), 3);
    EXPECT_EQ(tag->fieldID, 1);
}

TEST_F(ProtoExTagsTest, KindIdentityFollowsIdAndRaw)
{
    EXPECT_TRUE(ProtoExID::Same(ProtoExID::Create(0), ProtoExID::get_NULL()));
    // Both have number 4, so the raw flag alone tells them apart.
    EXPECT_FALSE(ProtoExID::Same(ProtoExID::Create(4), Raw(RawProtoExID::INT)));
    EXPECT_TRUE(ProtoExID::Same(nullptr, nullptr));
    EXPECT_FALSE(ProtoExID::Same(nullptr, ProtoExID::get_NULL()));
    EXPECT_EQ(ProtoExID::Create(5)->GetHashCode(), 16337 + 31 * 5);
    EXPECT_EQ(Raw(RawProtoExID::LONG)->GetHashCode(), 16337 + 31 * 5 + 1);
    EXPECT_EQ(Raw(RawProtoExID::INT), ProtoExID::Create(RawProtoExID::INT));  // one shared object per kind
    EXPECT_FALSE(ProtoExTag::Same(nullptr, nullptr));

    EXPECT_TRUE(RawProtoExIDs::HasSize(RawProtoExID::STRING));
    EXPECT_FALSE(RawProtoExIDs::HasSize(RawProtoExID::DOUBLE));
    // The two lookups refuse a bad number with different exception classes.
    EXPECT_EQ(RaisedClass([] { RawProtoExIDs::HasSize(static_cast<RawProtoExID>(13)); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([] { RawProtoExIDs::ToProtoExID(static_cast<RawProtoExID>(0)); }), "ArgumentException");
    // A message kind with STRING's number is still refused, since raw decides and not the id.
    EXPECT_EQ(RaisedClass([] { ProtoExID::Create(9)->get_RawProtoExID(); }), "Exception");
    EXPECT_EQ(Raw(RawProtoExID::BYTES)->get_RawProtoExID(), RawProtoExID::BYTES);

    // The compact tag.
    ByteArray* b = ByteArray::New(8);
    int32_t n = ProtoExHelper::WriteExTag(9, FieldFormat::ZigZag, true, b, 0);
    int32_t id = 0;
    FieldFormat format;
    bool raw = false;
    // 9 * 8 + 2 = 74 fits in one byte; the read must consume as much as the write produced.
    EXPECT_EQ(ProtoExHelper::ReadExTag(b, 0, id, format, raw), n);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(format, FieldFormat::ZigZag);
    EXPECT_TRUE(raw);
}

TEST_F(ProtoExTagsTest, TheKindRuleClassifiesDeclaredTypes)
{
    using namespace System::Collections::Generic;
    // A second registration of a class raises, so a repeated run in the same process has to skip
    // it.
    if (!MessageMapping::Has(TagKindSample::KeltoStaticClass()))
        MessageMapping::RegistType<TagKindSample>();
    struct Case
    {
        Kelto::ScriptClass* type;
        ProtoExID* kind;
    };
    // Signed and unsigned types of one width share a kind. Dictionary, a plain int32_t array and
    // an enum give no kind, and TagKindSample gets 4321 because of the registration above.
    const Case cases[] = {
        {Kelto::ClassOf<bool>(), Raw(RawProtoExID::BOOLEAN)},
        {Kelto::ClassOf<char16_t>(), Raw(RawProtoExID::CHAR)},
        {Kelto::ClassOf<int8_t>(), Raw(RawProtoExID::BYTE)},
        {Kelto::ClassOf<uint8_t>(), Raw(RawProtoExID::BYTE)},
        {Kelto::ClassOf<int16_t>(), Raw(RawProtoExID::SHORT)},
        {Kelto::ClassOf<uint16_t>(), Raw(RawProtoExID::SHORT)},
        {Kelto::ClassOf<int32_t>(), Raw(RawProtoExID::INT)},
        {Kelto::ClassOf<uint32_t>(), Raw(RawProtoExID::INT)},
        {Kelto::ClassOf<int64_t>(), Raw(RawProtoExID::LONG)},
        {Kelto::ClassOf<uint64_t>(), Raw(RawProtoExID::LONG)},
        {Kelto::ClassOf<float>(), Raw(RawProtoExID::FLOAT)},
        {Kelto::ClassOf<double>(), Raw(RawProtoExID::DOUBLE)},
        {System::String::KeltoStaticClass(), Raw(RawProtoExID::STRING)},
        {ByteArray::KeltoStaticClass(), Raw(RawProtoExID::BYTES)},
        {List<int32_t>::KeltoStaticClass(), Raw(RawProtoExID::REPEATED)},
        {List<System::Object*>::KeltoStaticClass(), Raw(RawProtoExID::REPEATED)},
        {TagKindSample::KeltoStaticClass(), ProtoExID::Create(4321)},
        {Dictionary<int32_t, int32_t>::KeltoStaticClass(), ProtoExID::get_NULL()},
        {Kelto::ClassOf<SampleEnum>(), ProtoExID::get_NULL()},
        {Kelto::Array<int32_t>::KeltoStaticClass(), ProtoExID::get_NULL()},
        {System::Object::KeltoStaticClass(), ProtoExID::get_NULL()},
        {System::Exception::KeltoStaticClass(), ProtoExID::get_NULL()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ProtoExID::Same(KindOfType(c.type), c.kind)) << c.type->name.c_str();
}
