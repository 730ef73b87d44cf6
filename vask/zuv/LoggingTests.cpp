/*
 * The loggers are tested through a target that records each line in a shared list instead of
 * writing it to the engine's log. Each test starts from a fresh LogContext with the recorder as
 * default target, so the loggers it requests write there. The recorder builds its lines with
 * LudraLogTarget's own formatting, so the expected texts cover the line format too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/Logging.h"

using vask::zuv::InnerLogger;
using vask::zuv::LogContext;
using vask::zuv::LogLevel;
using vask::zuv::LudraLogTarget;

namespace
{
std::vector<std::string> g_Lines;

class RecordingTarget : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String* name, LogLevel level, int64_t, System::Object* message,
             Kelto::Array<System::Object*>* args) override
    {
        g_Lines.push_back(LudraLogTarget::FormatLine(name, level, message, args)->ToUTF8());
    }
};

class LoggingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        // Reset comes before the target is set, because it puts the engine's log target back and
        // would replace the recorder.
        LogContext::Reset();
        LogContext::set_DefaultLogTarget(Kelto::New<RecordingTarget>());
        g_Lines.clear();
    }
    void TearDown() override { LogContext::Reset(); }
};
System::String* S(const char* text)
{
    return System::String::FromUTF8(text);
}
}  // namespace

KELTO_DEFINE_IN(RecordingTarget, "LoggingTests.dll", "Tests", "RecordingTarget")

TEST_F(LoggingTest, AMessagePassesWhenItsLevelIsAtLeastTheLoggers)
{
    struct Case
    {
        LogLevel level;
        std::vector<std::string> lines;
    };
    // Both ends of the range and one level between: DEBUG lets five messages through, WARN three
    // and NONE none.
    const Case cases[] = {
        {LogLevel::DEBUG, {"[D][t] d", "[I][t] i", "[W][t] w", "[E][t] e", "[F][t] f"}},
        {LogLevel::WARN, {"[W][t] w", "[E][t] e", "[F][t] f"}},
        {LogLevel::NONE, {}},
    };
    for (const Case& c : cases)
    {
        g_Lines.clear();
        // From the second case on this returns the logger already made for "t", so set_Level has
        // to bring its flags up to date.
        Kelto::Ref<InnerLogger> logger = LogContext::GetLogger(S("t"));
        logger->set_Level(c.level);
        logger->Debug(S("d"), nullptr);
        logger->Info(S("i"), nullptr);
        logger->Warn(S("w"), nullptr);
        logger->Error(S("e"), nullptr);
        logger->Fatal(S("f"), nullptr);
        EXPECT_EQ(g_Lines, c.lines) << static_cast<int>(c.level);
        EXPECT_EQ(logger->get_DebugEnabled(), c.level == LogLevel::DEBUG);
    }
}

TEST_F(LoggingTest, RulesLongestPrefixFirstAndRefresh)
{
    Kelto::Ref<InnerLogger> early = LogContext::GetLogger(S("a.b.c"));
    LogContext::AddRule(S("a"), LogLevel::WARN);
    LogContext::AddRule(S("a.b"), LogLevel::ERROR);
    // The empty prefix matches every name but has length 0, so it is asked last: "b" gets INFO,
    // while "a.x" still gets WARN from "a".
    LogContext::AddRule(S(""), LogLevel::INFO);
    EXPECT_EQ(early->get_Level(), LogLevel::DEBUG);  // kept until Refresh
    EXPECT_EQ(LogContext::GetLogger(S("a.x"))->get_Level(), LogLevel::WARN);
    EXPECT_EQ(LogContext::GetLogger(S("b"))->get_Level(), LogLevel::INFO);
    LogContext::Refresh();
    // Both "a" and "a.b" match "a.b.c"; the longer one decides, although it was added later.
    EXPECT_EQ(early->get_Level(), LogLevel::ERROR);
    EXPECT_EQ(LogContext::GetLogger(S("a.b.c")).Get(), early.Get());

    Kelto::Ref<InnerLogger> byObject = LogContext::GetLogger(Kelto::Box(int32_t{7}));
    EXPECT_EQ(byObject->get_Name()->ToUTF8(), "7");
    EXPECT_EQ(LogContext::GetLogger(S("7")).Get(), byObject.Get());
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(LoggingTest, LinesFormatTheirArguments)
{
    auto* args = Kelto::Array<System::Object*>::New(1);
    args->Elements()[0] = Kelto::Box(int32_t{5});
    EXPECT_EQ(LudraLogTarget::FormatLine(S("n"), LogLevel::INFO, S("x={0}"), args)->ToUTF8(), "[I][n] x=5");
    // An argument that no placeholder uses is ignored.
    EXPECT_EQ(LudraLogTarget::FormatLine(S("n"), LogLevel::INFO, S("plain"), args)->ToUTF8(), "[I][n] plain");
    EXPECT_EQ(LudraLogTarget::FormatLine(S("n"), LogLevel::WARN, nullptr, nullptr)->ToUTF8(), "[W][n] null");
    // With one argument only index 0 exists, so {1} cannot be filled.
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { LudraLogTarget::FormatLine(S("n"), LogLevel::INFO, S("{1}"), args); }),
              "FormatException");
    // 7 is one past NONE = 6, the highest level with a short name.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { vask::zuv::LogLevels::GetShortName(static_cast<LogLevel>(7)); }),
              "ArgumentException");
}
