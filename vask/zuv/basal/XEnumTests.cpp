#include <gtest/gtest.h>

#include "Tests/KeltoTestSupport.h"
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
class Unused : public XEnumOf<Unused>
{
    KELTO_SCRIPT_CLASS(XEnumOf<Unused>)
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

TEST_F(XEnumTest, ValuesAreFoundByIdAndNamePerClass)
{
    Mode* high = Kelto::New<Mode>(int32_t{5}, S("High"));
    Mode* low = Kelto::New<Mode>(int32_t{1}, S("Low"));
    Other* same = Kelto::New<Other>(int32_t{5}, S("High"));  // its own registry
    EXPECT_EQ(XEnum::ForID<Mode>(5), high);
    EXPECT_EQ(XEnum::ForName<Mode>(S("Low")), low);
    EXPECT_EQ(XEnum::ForID<Other>(5), same);
    auto values = XEnum::DataFor(System::TypeOfClass(Mode::KeltoStaticClass()), false)->GetValues();
    ASSERT_EQ(values->get_Count(), 2);
    EXPECT_EQ(values->get_Item(0), low);  // ascending ids
    EXPECT_TRUE(high->Equals(same));
    EXPECT_EQ(high->GetHashCode(), 5);

    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Mode>(9); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForName<Mode>(S("None")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Unused>(1); }), "ArgumentException");

    // A duplicate id or name leaves both maps as they were.
    EXPECT_EQ(RaisedClass([] { Kelto::New<Mode>(int32_t{5}, S("Fresh")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForName<Mode>(S("Fresh")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Kelto::New<Mode>(int32_t{7}, S("Low")); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { XEnum::ForID<Mode>(7); }), "ArgumentException");
    Kelto::testing::ExpectDeclaredLayouts();
}
