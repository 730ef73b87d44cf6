/*
 * Checks the conversions between enum values, member names and decimal numbers, for single texts
 * and for lists. Three sample types cover the cases: an enum with recorded members, one without,
 * and a class whose constants are objects. Failures are compared by the name of the raised class,
 * because a class of named constants raises its own error where an enum gives ArgumentException.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/util/Enums.h"

using Kelto::testing::RaisedClass;
using vask::zuv::util::Enums;

namespace EnumsTests
{
// The values run from 0 to 4 without a gap, so the 7 and 9 used below are numbers that no member
// has.
enum class Quality : int32_t
{
    WHITE = 0,
    GREEN = 1,
    BLUE = 2,
    GOLD = 4,
    PURPLE = 3,  // declared out of value order
};
KELTO_ENUM(Quality)
// An enum whose definition records no members.
enum class Plain : int32_t
{
    A = 0,
};
KELTO_ENUM(Plain)
KELTO_DEFINE_ENUM_MEMBERS(Quality, ::Kelto::kGameAssembly, "Tests", "Quality", Kelto::Member("WHITE", Quality::WHITE),
                          Kelto::Member("GREEN", Quality::GREEN), Kelto::Member("BLUE", Quality::BLUE),
                          Kelto::Member("GOLD", Quality::GOLD), Kelto::Member("PURPLE", Quality::PURPLE))
KELTO_DEFINE_ENUM(Plain, ::Kelto::kGameAssembly, "Tests", "Plain")

// Named constants as objects: two, found by name, KeyNotFoundException else.
class Mark : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static Mark* ForName(System::String* name)
    {
        // Function statics are made once, on the first call, so a name gives the same object each
        // time and the tests can compare pointers.
        static Kelto::Handle<Mark> ring(Kelto::New<Mark>());
        static Kelto::Handle<Mark> star(Kelto::New<Mark>());
        const std::string text = Kelto::NotNull(name)->ToUTF8();
        if (text == "RING")
            return ring.Get();
        if (text == "STAR")
            return star.Get();
        Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("no mark " + text);
    }
};
}  // namespace EnumsTests

// Has to stand before the first ToEnum<Mark*>, whose static_assert reads this trait while the
// template is compiled.
template <>
struct vask::zuv::util::NamedConstants<EnumsTests::Mark> : std::true_type
{
};
KELTO_DEFINE_IN(EnumsTests::Mark, "EnumsTests.dll", "Tests", "Mark")

namespace
{
using EnumsTests::Quality;

class EnumsTest : public ::testing::Test
{
protected:
    // Runs before each test, so no test depends on another having started the runtime.
    void SetUp() override { Kelto::Initialize(); }
};

// Copies the elements out so that EXPECT_EQ compares values; comparing two array pointers would
// only compare their identity.
std::vector<Quality> Vector(Kelto::Array<Quality>* a)
{
    return std::vector<Quality>(a->begin(), a->end());
}
}  // namespace

TEST_F(EnumsTest, NamesAndValuesConvertBothWays)
{
    EXPECT_EQ(Enums::GetName(Quality::GOLD)->ToUTF8(), "GOLD");
    EXPECT_EQ(Enums::GetName(static_cast<Quality>(9))->ToUTF8(), "9");  // no member: its number
    // A is a member in the source, but the definition does not record it, so its number comes
    // back.
    EXPECT_EQ(Enums::GetName(EnumsTests::Plain::A)->ToUTF8(), "0");

    const struct
    {
        const char* text;
        // The marker is itself a number that ToEnum accepts, so -100 cannot be used as an expected
        // result in this table.
        int32_t value;  // -100: ArgumentException
    } cases[] = {
        {"PURPLE", 3}, {"WHITE", 0}, {"7", 7}, {"-2", -2}, {"+4", 4},
        {"gold", -100},  // letter case counts
        {"", -100}, {" GOLD", -100}, {"1x", -100}, {"-", -100}, {"99999999999999999999", -100},
        {"2147483647", 2147483647}, {"2147483648", -100},  // past the enum's 32 bits
    };
    for (const auto& c : cases)
    {
        if (c.value == -100)
            EXPECT_EQ(RaisedClass([&] { Enums::ToEnum<Quality>(Kelto::Str(c.text)); }), "ArgumentException") << c.text;
        else
            EXPECT_EQ(Enums::ToEnum<Quality>(Kelto::Str(c.text)), static_cast<Quality>(c.value)) << c.text;
    }
    // A null single text raises, while a null list text further down gives an empty array.
    EXPECT_EQ(RaisedClass([] { Enums::ToEnum<Quality>(nullptr); }), "NullReferenceException");
    EXPECT_EQ(RaisedClass([] { Enums::ToEnum<EnumsTests::Plain>(Kelto::Str("A")); }), "ArgumentException");
    EXPECT_EQ(Enums::ToEnum<EnumsTests::Plain>(Kelto::Str("0")), EnumsTests::Plain::A);
}

TEST_F(EnumsTest, ListsSplitAtEverySeparatorCharacterAndValuesComeInOrder)
{
    EXPECT_EQ(Vector(Enums::ToEnums<Quality>(Kelto::Str("WHITE,GOLD"))), (std::vector<Quality>{Quality::WHITE, Quality::GOLD}));
    EXPECT_EQ(Enums::ToEnums<Quality>(nullptr)->m_Length, 0);
    // Names and numbers may be mixed: the middle part "2" gives BLUE a second time.
    EXPECT_EQ(Vector(Enums::ToEnums<Quality>(Kelto::Str("BLUE;2|GREEN"), Kelto::Str(";|"))),
              (std::vector<Quality>{Quality::BLUE, Quality::BLUE, Quality::GREEN}));
    // The empty text counts as one empty part, not as no parts. One bad part fails the whole list,
    // as "WHITE,RED" shows.
    for (const char* text : {"", "WHITE,", ",GOLD", "WHITE,,GOLD", "WHITE,RED"})
        EXPECT_EQ(RaisedClass([&] { Enums::ToEnums<Quality>(Kelto::Str(text)); }), "ArgumentException") << text;

    EXPECT_EQ(Vector(Enums::GetValues<Quality>()),
              (std::vector<Quality>{Quality::WHITE, Quality::GREEN, Quality::BLUE, Quality::PURPLE, Quality::GOLD}));
    EXPECT_EQ(Enums::GetValues<EnumsTests::Plain>()->m_Length, 0);
}

TEST_F(EnumsTest, AClassOfNamedConstantsAnswersForItsNames)
{
    using EnumsTests::Mark;
    Mark* ring = Enums::ToEnum<Mark*>(Kelto::Str("RING"));
    EXPECT_EQ(ring, Mark::ForName(Kelto::Str("RING")));
    EXPECT_NE(ring, Enums::ToEnum<Mark*>(Kelto::Str("STAR")));
    EXPECT_EQ(RaisedClass([] { Enums::ToEnum<Mark*>(Kelto::Str("RING ")); }), "KeyNotFoundException");  // the class's own error
    Kelto::Array<Mark*>* marks = Enums::ToEnums<Mark*>(Kelto::Str("STAR,RING"));
    ASSERT_EQ(marks->m_Length, 2);
    EXPECT_EQ((*marks)[1], ring);
    EXPECT_EQ(Enums::ToEnums<Mark*>(nullptr)->m_Length, 0);
    // The part after the comma is empty and goes to ForName, which raises its own error.
    EXPECT_EQ(RaisedClass([] { Enums::ToEnums<Mark*>(Kelto::Str("RING,")); }), "KeyNotFoundException");
}
