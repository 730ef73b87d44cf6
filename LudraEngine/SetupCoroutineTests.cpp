#include <gtest/gtest.h>

#include "LudraEngine/SetupCoroutine.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class CalledByName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static void, Count, (int32_t value)) { s_Seen += value; }
    KELTO_METHOD_DECL(void, Scale, (float value)) { s_Seen = static_cast<int32_t>(value * 10); }
    static int32_t s_Seen;
};
int32_t CalledByName::s_Seen = 0;
}  // namespace

KELTO_DEFINE_NAMED(CalledByName, "Game", "CalledByName")

namespace
{
using Kelto::testing::RaisedClass;
using LudraEngine::SetupCoroutine;

// A call by name reaches the one-parameter method of its own kind: the
// instance's for InvokeMember, the type's static one for InvokeStatic.
TEST(SetupCoroutineTest, CallsByNameReachInstanceOrStaticMethods)
{
    Kelto::Initialize();
    System::Type* type = System::TypeOfClass(Kelto::ClassOf<CalledByName>());
    CalledByName* object = Kelto::New<CalledByName>();
    CalledByName::s_Seen = 0;
    SetupCoroutine::InvokeStatic(type, Kelto::Str("Count"), Kelto::Str("12"));
    EXPECT_EQ(CalledByName::s_Seen, 12);
    SetupCoroutine::InvokeMember(object, Kelto::Str("Scale"), Kelto::Str("0.5"));
    EXPECT_EQ(CalledByName::s_Seen, 5);

    EXPECT_EQ(RaisedClass([&] { SetupCoroutine::InvokeStatic(type, Kelto::Str("Scale"), Kelto::Str("1")); }),
              "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { SetupCoroutine::InvokeMember(object, Kelto::Str("Count"), Kelto::Str("1")); }),
              "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { SetupCoroutine::InvokeStatic(nullptr, Kelto::Str("Count"), Kelto::Str("1")); }),
              "NullReferenceException");
}
}  // namespace
