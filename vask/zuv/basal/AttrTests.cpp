/*
 * Checks one bag through its whole life: values are stored and replaced, read with and without a
 * type, and finally lost to Dispose.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/Attr.h"

using vask::zuv::basal::Attr;
using Kelto::testing::RaisedClass;
using Kelto::testing::S;

namespace
{
class AttrTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(AttrTest, TypedAndUntypedReadsAndTheMapsStricterItem)
{
    Attr* bag = Kelto::New<Attr>();
    bag->Set(S("n"), Kelto::Box(int32_t{3}));
    bag->set_Item(S("s"), S("text"));
    bag->Set(S("n"), Kelto::Box(int32_t{4}));  // replaces
    EXPECT_EQ(bag->Get<int32_t>(S("n"), 0), 4);
    EXPECT_EQ(bag->Get<int32_t>(S("absent"), 9), 9);
    EXPECT_EQ(bag->Get<System::String*>(S("s"), nullptr)->ToUTF8(), "text");
    EXPECT_EQ(RaisedClass([&] { bag->Get<int32_t>(S("s"), 0); }), "InvalidCastException");
    // The stored box holds an int32_t, and the typed read wants exactly the class asked for: 4 is
    // not converted to 4.0f, and the default does not stand in for a mismatch.
    EXPECT_EQ(RaisedClass([&] { bag->Get<float>(S("n"), 0.0f); }), "InvalidCastException");
    EXPECT_TRUE(bag->Has(S("s")));
    EXPECT_EQ(bag->get_Item(S("absent")), nullptr);
    EXPECT_EQ(RaisedClass([&] { bag->get_Map()->get_Item(S("absent")); }), "KeyNotFoundException");
    Kelto::testing::ExpectDeclaredLayouts();

    bag->Dispose();
    // Dispose left the map null, so even a plain lookup raises.
    EXPECT_EQ(RaisedClass([&] { bag->Has(S("s")); }), "NullReferenceException");
}
