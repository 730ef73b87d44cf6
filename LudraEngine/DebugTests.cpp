#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Tests/KeltoTestSupport.h"
#include "LudraEngine/Debug.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct Entry
{
    std::string text;
    LogType channel;
};
std::vector<Entry> g_Entries;

bool Record(LogType type, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    g_Entries.push_back({text, type});
    return false;
}

class DebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        g_Entries.clear();
        SetLogEntryHandler(&Record);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};
}  // namespace

TEST_F(DebugTest, EachEntryUsesItsScriptLogMode)
{
    LudraEngine::Debug::Log(Kelto::Str("trace"));
    LudraEngine::Debug::LogWarning(Kelto::Str("careful"));
    LudraEngine::Debug::LogError(static_cast<System::Object*>(nullptr));
    LudraEngine::Debug::LogException(Kelto::New<System::ArgumentException>("bad value"));
    LudraEngine::Debug::LogException(nullptr);
    ASSERT_EQ(g_Entries.size(), 4u);
    EXPECT_EQ(g_Entries[0].text.rfind("trace", 0), 0u);
    EXPECT_EQ(g_Entries[0].channel, ModeToConsoleChannel(LogMode::ScriptLog));
    EXPECT_EQ(g_Entries[1].channel, ModeToConsoleChannel(LogMode::ScriptWarning));
    EXPECT_EQ(g_Entries[2].text.rfind("Null", 0), 0u);
    EXPECT_EQ(g_Entries[2].channel, ModeToConsoleChannel(LogMode::ScriptError));
    EXPECT_EQ(g_Entries[3].text.rfind("ArgumentException: bad value", 0), 0u);
    EXPECT_EQ(g_Entries[3].channel, ModeToConsoleChannel(LogMode::ScriptException));
    Kelto::testing::ExpectDeclaredLayouts();
}
