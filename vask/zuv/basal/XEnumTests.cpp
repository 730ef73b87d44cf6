/*
 * Checks lookup by id and name, the refusal of duplicates and the not-found hook, with small
 * enumeration classes made for the purpose. Making an object is what registers it, so the order of
 * the New calls is part of each case.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/XEnum.h"

using vask::zuv::basal::XEnum;
using vask::zuv::basal::XEnumOf;
using Kelto::testing::RaisedClass;
using Kelto::testing::S;

namespace
{
class Mode : public XEnumOf<Mode>
{
    KELTO_SCRIPT_CLASS(XEnumOf<Mode>)
};
class Other : public XEnumOf<Other>
{
    KELTO_SCRIPT_CLASS(XEnumOf<Other>)
};
// Gets no values, so it has no registry when it is looked up.
class Unused : public XEnumOf<Unused>
{
    KELTO_SCRIPT_CLASS(XEnumOf<Unused>)
};
// Answers for the ids it lacks with its value of id 0.
class Fallback : public XEnumOf<Fallback>
{
    KELTO_SCRIPT_CLASS(XEnumOf<Fallback>)
public:
    // Relies on a value with id 0 being registered: without it the lookup of 0 would itself end in
    // this hook.
    static Fallback* OnNotFound(int32_t) { return XEnum::ForID<Fallback>(0); }
};

class XEnumTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

KELTO_DEFINE_IN(Mode, "XEnumTests.dll", "Tests", "Mode")
KELTO_DEFINE_IN(Other, "XEnumTests.dll", "Tests", "Other")
KELTO_DEFINE_IN(Unused, "XEnumTests.dll", "Tests", "Unused")
KELTO_DEFINE_IN(Fallback, "XEnumTests.dll", "Tests", "Fallback")

TEST_F(XEnumTest, ValuesAreFoundByIdAndNamePerClass)
{
    // Made with the higher id first, so the list check below proves sorting by id and not the
    // order of making.
    Mode* high = Kelto::New<Mode>(int32_t{5}, S("High"));
    Mode* low = Kelto::New<Mode>(int32_t{1}, S("Low"));
    Other* same = Kelto::New<Other>(int32_t{5}, S("High"));  // its own registry
    EXPECT_EQ(XEnum::ForID<Mode>(5), high);
    EXPECT_EQ(XEnum::ForName<Mode>(S("Low")), low);
    EXPECT_EQ(XEnum::ForID<Other>(5), same);
    auto values = XEnum::DataFor(System::TypeOfClass(Mode::KeltoStaticClass()), false)->GetValues();
    ASSERT_EQ(values->get_Count(), 2);
    EXPECT_EQ(values->get_Item(0), low);  // ascending ids
    // Equality looks at the id alone, even across two enumeration classes.
    EXPECT_TRUE(high->Equals(same));
    EXPECT_EQ(high->GetHashCode(), 5);

    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Mode>(9); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForName<Mode>(S("None")); }), "ArgumentException");
    // Fails for want of a registry, where id 9 of Mode above fails inside an existing one.
    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Unused>(1); }), "ArgumentException");

    // A duplicate id or name leaves both maps as they were.
    EXPECT_EQ(RaisedClass([] { Kelto::New<Mode>(int32_t{5}, S("Fresh")); }), "ArgumentException");
    // Id 5 was taken, so the free name Fresh must not have been entered.
    EXPECT_EQ(RaisedClass([] { XEnum::ForName<Mode>(S("Fresh")); }), "ArgumentException");
    // The reverse case: id 7 is free but the name Low is taken. The next check shows that 7 was
    // not left behind in the id map.
    EXPECT_EQ(RaisedClass([] { Kelto::New<Mode>(int32_t{7}, S("Low")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Mode>(7); }), "ArgumentException");
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(XEnumTest, AClassWithANotFoundHookAnswersForTheIdsItLacksOnceItHasValues)
{
    // No value made yet: the lookup fails before the hook is asked.
    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Fallback>(3); }), "ArgumentException");
    // From here the class has a registry, so the same id 3 that failed above reaches the hook and
    // gets the value of id 0.
    Fallback* zero = Kelto::New<Fallback>(int32_t{0}, S("Zero"));
    Fallback* two = Kelto::New<Fallback>(int32_t{2}, S("Two"));
    EXPECT_EQ(XEnum::ForID<Fallback>(2), two);
    EXPECT_EQ(XEnum::ForID<Fallback>(3), zero);
    Fallback* answer = nullptr;
    // Called directly, the hook answers without a registry lookup first.
    EXPECT_TRUE(XEnum::GetOnNotFound<Fallback>(3, answer));
    EXPECT_EQ(answer, zero);
    Mode* none = nullptr;
    EXPECT_FALSE(XEnum::GetOnNotFound<Mode>(3, none));  // no hook: an absent id fails
    // Names have no hook.
    EXPECT_EQ(RaisedClass([] { XEnum::ForName<Fallback>(S("Three")); }), "ArgumentException");
}
