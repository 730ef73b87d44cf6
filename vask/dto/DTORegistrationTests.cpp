/*
 * Holds the registry to its contract against the real catalogue: order, lookups both ways, and its
 * answers to repeated, conflicting and unknown keys. The fixture starts scripting and then calls
 * Init before each test. The registry is static, so tests in one process share its content, and
 * each must leave the 145 entries as it found them. The state before Init shows only in a fresh
 * process, which the death test provides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/dto/DTOTestSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/TestDTO.h"
#include "vask/dto/VipDTO.h"

using dto::DTORegistration;
using Kelto::testing::RaisedClass;

namespace
{
std::vector<std::string> LoggedDuring(void (*f)())
{
    // Drops lines of an earlier capture, which would otherwise count towards this one.
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    f();
    SetLogEntryHandler(nullptr);
    return testlog::Lines();
}

// A class of its own, never in the catalogue.
class StrayDTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
};
class DTORegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LudraEngine::testing::StartScripting();
        // From the second test in a process on, this relies on a repeated Init adding nothing.
        DTORegistration::Init();
    }
};
}  // namespace

KELTO_DEFINE_IN(StrayDTO, "DTOTests.dll", "Tests", "StrayDTO")

// Run in a process of its own (the death-test child re-runs the program), so
// that no other test has filled the registry yet.
TEST(DTORegistrationDeathTest, HoldsNothingBeforeInit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports only through its exit code: 0 needs both an empty registry before Init, so
    // that is read first, and 145 classes after it.
    EXPECT_EXIT(
        {
            LudraEngine::testing::StartScripting();
            bool empty = DTORegistration::GetDTOTypes().empty();
            DTORegistration::Init();
            std::exit(empty && DTORegistration::GetDTOTypes().size() == 145 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DTORegistrationTest, InitRegistersTheCatalogueInTableOrder)
{
    dto::testing::TagTables tables = dto::testing::LoadTagTables();
    auto types = DTORegistration::GetDTOTypes();
    // Fatal on purpose: the loop uses one index for both lists, so unequal sizes would read past
    // the end of the table.
    ASSERT_EQ(types.size(), 145u);
    ASSERT_EQ(tables.classes.size(), 145u);
    for (size_t i = 0; i < types.size(); ++i)
    {
        Kelto::ScriptClass* k = types[i];
        SCOPED_TRACE(tables.classes[i].name);
        EXPECT_EQ(k->name.c_str(), tables.classes[i].name);
        EXPECT_STREQ(k->nameSpace.c_str(), "dto");
        EXPECT_EQ(DTORegistration::GetDTO_ID(k), tables.classes[i].id);
        EXPECT_EQ(DTORegistration::GetDTOType(DTORegistration::GetDTO_ID(k)), k);
        auto* message = static_cast<dto::DTO*>(Kelto::AllocateObject(k));
        EXPECT_EQ(message->get_DTO_ID(), tables.classes[i].id);
        EXPECT_EQ(k->parent, dto::DTO::KeltoStaticClass());
        EXPECT_TRUE(Kelto::IsAssignable(dto::WithAlterDTO::KeltoStaticClass(), k));
    }
}

TEST_F(DTORegistrationTest, InitTwiceAddsNothingAndLogsNothing)
{
    EXPECT_TRUE(LoggedDuring([] { DTORegistration::Init(); }).empty());
    EXPECT_EQ(DTORegistration::GetDTOTypes().size(), 145u);
}

TEST_F(DTORegistrationTest, ATakenIdentifierLogsIdentifierGivenClassAndHeldClassAndKeepsTheFirst)
{
    // BaseDTO is itself registered under its own identifier, so this call conflicts on both keys.
    // One log line and no exception show that the taken identifier decides first.
    std::vector<std::string> lines =
        LoggedDuring([] { DTORegistration::RegisterDTO(dto::VipDTO::kDTO_ID, dto::BaseDTO::KeltoStaticClass()); });
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    size_t id = line.find("10620100"), given = line.find("dto.BaseDTO"), held = line.find("dto.VipDTO");
    // The position checks must stop the test: npos is the largest size_t, so a missing class name
    // could still pass an order comparison below.
    ASSERT_NE(id, std::string::npos) << line;
    ASSERT_NE(given, std::string::npos) << line;
    ASSERT_NE(held, std::string::npos) << line;
    EXPECT_LT(id, given);
    EXPECT_LT(given, held);
    EXPECT_EQ(DTORegistration::GetDTOType(dto::VipDTO::kDTO_ID), dto::VipDTO::KeltoStaticClass());
    EXPECT_EQ(DTORegistration::GetDTO_ID(dto::BaseDTO::KeltoStaticClass()), dto::BaseDTO::kDTO_ID);
    EXPECT_EQ(DTORegistration::GetDTOTypes().size(), 145u);

    // The same pair again is silent.
    EXPECT_TRUE(
        LoggedDuring([] { DTORegistration::RegisterDTO(dto::TestDTO::kDTO_ID, dto::TestDTO::KeltoStaticClass()); })
            .empty());
}

TEST_F(DTORegistrationTest, AClassUnderASecondIdentifierIsRefusedAndChangesNeitherMap)
{
    EXPECT_EQ(RaisedClass([] { DTORegistration::RegisterDTO(424242, dto::VipDTO::KeltoStaticClass()); }),
              "ArgumentException");
    // The refused identifier must stay unknown, which shows that nothing was written for it before
    // the exception.
    EXPECT_EQ(RaisedClass([] { DTORegistration::GetDTOType(424242); }), "KeyNotFoundException");
    EXPECT_EQ(DTORegistration::GetDTO_ID(dto::VipDTO::KeltoStaticClass()), dto::VipDTO::kDTO_ID);
    EXPECT_EQ(DTORegistration::GetDTOTypes().size(), 145u);
}

TEST_F(DTORegistrationTest, UnregisteredClassesAndIdentifiersAreKeysNotFound)
{
    EXPECT_EQ(RaisedClass([] { DTORegistration::GetDTO_ID(StrayDTO::KeltoStaticClass()); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([] { DTORegistration::GetDTOType(2000); }), "KeyNotFoundException");
}
