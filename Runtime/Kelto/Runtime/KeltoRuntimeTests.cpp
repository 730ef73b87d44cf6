#include <gtest/gtest.h>

#include "Runtime/Kelto/System/Object.h"

namespace
{
class KeltoRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

TEST_F(KeltoRuntimeTest, CoreClassesAreFoundByName)
{
    Kelto::ScriptImage* corlib = Kelto::GetCorlib();
    ASSERT_NE(corlib, nullptr);
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Object"), System::Object::KeltoStaticClass());
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Int32"), Kelto::ClassOf<int32_t>());
    EXPECT_EQ(Kelto::FindClass(corlib, "System", "Nope"), nullptr);
    EXPECT_EQ(Kelto::ClassOf<System::NullReferenceException>()->parent, Kelto::ClassOf<System::SystemException>());
}

TEST_F(KeltoRuntimeTest, StringsRoundTripUTF8)
{
    const char* text = "h\xC3\xA9llo \xF0\x9F\x98\x80";
    System::String* s = Kelto::Str(text);
    EXPECT_EQ(s->get_Length(), 8);  // the emoji is a surrogate pair
    EXPECT_EQ(s->ToUTF8(), text);
    EXPECT_EQ(Kelto::Str("\xFF")->ToUTF8(), "\xEF\xBF\xBD");
}
}  // namespace
