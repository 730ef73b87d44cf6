/*
 * Tests the report at three levels: the text functions alone, the reporter against a loopback HTTP
 * server, and a whole player process run twice. The fixture gives each reporter test new player
 * settings and a preference store without the "StatsDone" mark. Deliver() pumps a transfer until
 * the server has it, and Fields() splits a posted body for checking. The fixture tests use the
 * process-wide reporter, so a request left by one test would show up in the next unless it is shut
 * down.
 */
#include "Runtime/Utilities/ReportHardware/ReportHardware.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"
#include "tools/fakeservers/HttpServer/HttpServer.h"

namespace
{
TEST(HardwareReportTest, FieldsEscapeAsAFormDoes)
{
    // The third case is one letter in two UTF-8 bytes, each escaped on its own. The last holds
    // punctuation that must pass unchanged.
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {{"a b", "a+b"}, {"R&D", "R%26D"}, {"\xc3\xa9", "%c3%a9"}, {"a/b:c", "a%2fb%3ac"},
                 {"x=1?", "x%3d1%3f"}, {"100%+", "100%25%2b"}, {"tab\t", "tab%09"}, {"Plain-1.0_(ok)", "Plain-1.0_(ok)"}};
    for (const auto& c : cases)
        EXPECT_EQ(EscapeFieldString(c.text), c.escaped) << c.text;
}

TEST(HardwareReportTest, TheDriverTextLeavesTheVersionFromPositionTwoOn)
{
    // The driver stands at position 14, 0 and 1, and is empty in the last case. Only the first is
    // cut, because the cut also takes the character before the driver.
    EXPECT_EQ(RemoveDriverFromVersion("OpenGL ES 2.0 SGX-97.3", "SGX-97.3"), "OpenGL ES 2.0");
    EXPECT_EQ(RemoveDriverFromVersion("SGX-97.3 OpenGL ES", "SGX-97.3"), "SGX-97.3 OpenGL ES");
    EXPECT_EQ(RemoveDriverFromVersion("xSGX-97.3", "SGX-97.3"), "xSGX-97.3");
    EXPECT_EQ(RemoveDriverFromVersion("OpenGL ES 3.0", ""), "OpenGL ES 3.0");
}

// Splits at '&' and then at the first '=' of each pair. Values stay escaped, and a repeated key
// keeps its last value. For "a=1&b=2", of size 7, the pairs end at 3 and 7, so at becomes 4 and
// then 8, which ends the loop.
std::map<std::string, std::string> Fields(const std::string& body)
{
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at <= body.size())
    {
        const size_t end = body.find('&', at) == std::string::npos ? body.size() : body.find('&', at);
        const std::string pair = body.substr(at, end - at);
        const size_t equals = pair.find('=');
        // In a pair without '=' equals is npos, and equals + 1 wraps to 0: key and value are then
        // both the whole pair.
        fields[pair.substr(0, equals)] = pair.substr(equals + 1);
        at = end + 1;
    }
    return fields;
}

TEST(HardwareReportTest, TheBodyListsTheFieldsInOrder)
{
    HardwareFacts facts;
    facts.os = "iPhone OS 9.3";
    facts.gfxVersion = RemoveDriverFromVersion("OpenGL ES 2.0 SGX-97.3", "SGX-97.3");
    facts.gfxDriver = "SGX-97.3";
    facts.screenWidth = 1136;
    facts.screenHeight = 640;
    facts.appId = "com.vask.zuv";
    facts.build = "0.0.0";
    const std::string salt(28, 's');
    const std::string body = BuildHardwareReport(facts, salt);
    // rfind() from position 0 can match only at the start, so this tests a prefix. It also pins
    // the order of the first fields, which the map from Fields() loses.
    EXPECT_EQ(body.rfind("os=iPhone+OS+9.3&cpu=&gfxname=&gfxvendor=&gfxversion=OpenGL+ES+2.0&gfxdriver=SGX-97.3&", 0),
              0u);
    const std::map<std::string, std::string> fields = Fields(body);
    EXPECT_EQ(fields.at("screen"), "1136+x+640");
    EXPECT_EQ(fields.at("platform"), "8");
    EXPECT_EQ(fields.at("build"), "0.0.0");
    EXPECT_EQ(fields.at("hash").size(), 32u);
    EXPECT_EQ(fields.at("hash"), HardwareReportHash(facts, salt));
    // Only the salt differs, which shows that it enters the digest.
    EXPECT_NE(HardwareReportHash(facts, std::string(28, 't')), HardwareReportHash(facts, salt));
    // Counts distinct keys: a repeated one would collapse in the map and lower the number.
    EXPECT_EQ(fields.size(), 18u);

    // Without build settings the build is 0.0.0; the flags always hold 6, 11, 30.
    const HardwareFacts here = CollectHardwareFacts();
    EXPECT_EQ(here.build, "0.0.0");
    EXPECT_EQ(here.flags & ((1u << 6) | (1u << 11) | (1u << 30)), (1u << 6) | (1u << 11) | (1u << 30));
}

// Supplies what ReportHardwareInfo() consults: player settings in the manager context and
// preferences kept apart from real ones.
class HardwareReporterTest : public FileSystemTest
{
protected:
    // Runs once, before the first SetUp(), because the classes have to be registered and
    // initialised before Object::Produce() makes a PlayerSettings.
    static void SetUpTestSuite()
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_PlayerSettings();
        RegisterAllClasses();
        Object::InitializeAllClasses();
    }
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The process id in the name keeps test processes that run side by side off one another's
        // file.
        SetPlayerPrefsPath(::testing::TempDir() + "hardware-report-prefs-" + std::to_string(getpid()));
        // Values in memory may belong to the previous path, so they are dropped after the switch.
        // The mark is deleted next, in case an earlier test of this process left one.
        DiscardPlayerPrefsMemory();
        PlayerPrefs::DeleteKey("StatsDone");
        settings = static_cast<PlayerSettings*>(
            Object::Produce(ClassID_PlayerSettings, 0, kMemBaseObject, kCreateAndRegister));
        settings->Reset();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        InstallWWWConnections();
    }
    // Shuts the shared reporter down first so that no request outlives its test. The manager
    // pointer is cleared before the object is destroyed, so the context never points at a dead
    // one.
    void TearDown() override
    {
        GetHardwareInfoReporter().Shutdown();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        DestroySingleObject(settings);
        DiscardPlayerPrefsMemory();
        SetPlayerPrefsPath(std::string());
        FileSystemTest::TearDown();
    }
    // Pumps the transfer until the server has the request, a few seconds at most.
    void Deliver(fakehttp::HttpServer& server)
    {
        // 500 rounds of 10 ms make about 5 seconds. Running out of rounds isn't reported here; the
        // caller's check of the request count does that.
        for (int i = 0; i < 500 && server.Requests().empty(); ++i)
        {
            UpdateWWWConnections();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    PlayerSettings* settings = nullptr;
    // Exactly 28 characters, or ReportHardwareInfo() would return before sending.
    const std::string salt = std::string(28, 'q');
};

TEST_F(HardwareReporterTest, TheReportIsPostedOnceAndTheMarkComesFirst)
{
    fakehttp::HttpServer server([](const fakehttp::Request&) { return fakehttp::Reply(); });
    ASSERT_TRUE(server.Listening());
    HardwareInfoReporter& reporter = GetHardwareInfoReporter();
    // submitAnalytics isn't set in this test, which counts on Reset() leaving it on.
    reporter.ReportHardwareInfo({server.URL("/HWStats.cgi"), salt});
    ASSERT_NE(reporter.GetRequest(), nullptr);
    // Checked before Deliver() pumps anything: the mark doesn't wait for the transfer.
    EXPECT_TRUE(GetGlobalBoolPreference("StatsDone", false));
    Deliver(server);
    const std::vector<fakehttp::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/HWStats.cgi");
    // The name is looked up in lower case although the reporter sets "Content-Type".
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Fields(requests[0].body).at("platform"), "8");

    // The second attempt finds the mark and builds nothing.
    reporter.Shutdown();
    reporter.ReportHardwareInfo({server.URL("/HWStats.cgi"), salt});
    // The first request was cleared above, so null means that no second one was made.
    EXPECT_EQ(reporter.GetRequest(), nullptr);
}

TEST_F(HardwareReporterTest, NothingIsSentWithoutAnalyticsOrSettings)
{
    HardwareInfoReporter& reporter = GetHardwareInfoReporter();
    // Each case breaks one condition and keeps the others good, so the named condition is what
    // stops the report. The short salt has 4 characters instead of 28.
    const struct
    {
        const char* name;
        bool analytics;
        HardwareReportSettings settings;
    } cases[] = {{"analytics off", false, {"http://127.0.0.1:9/HWStats.cgi", salt}},
                 {"no endpoint", true, {"", salt}},
                 {"a short salt", true, {"http://127.0.0.1:9/HWStats.cgi", "salt"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Here settings is the fixture's PlayerSettings, while c.settings is the URL and salt of
        // the case.
        settings->submitAnalytics = c.analytics;
        reporter.ReportHardwareInfo(c.settings);
        EXPECT_EQ(reporter.GetRequest(), nullptr);
        // A refused report stays due, so the mark must not even exist.
        EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
    }
    // With analytics on and both settings good, only the mark is left to stop the report.
    SetGlobalBoolPreference("StatsDone", true);
    settings->submitAnalytics = true;
    reporter.ReportHardwareInfo({"http://127.0.0.1:9/HWStats.cgi", salt});
    EXPECT_EQ(reporter.GetRequest(), nullptr);
}
}  // namespace

namespace
{
// The headless player on the sample data, twice with one fresh user folder
// and the endpoint and salt in its bundle's information dictionary (the ctest
// HeadlessPlayerReportsTheDeviceOnce names the player, the data and the
// folder; without them this is skipped): the first run posts one report to
// the loopback server, the second none.
TEST(HardwareReportRun, AFreshInstallationReportsOnceAcrossRuns)
{
    const char* player = std::getenv("LUDRA_REPORT_PLAYER");
    const char* data = std::getenv("LUDRA_REPORT_DATA");
    const char* root = std::getenv("LUDRA_REPORT_ROOT");
    // GTEST_SKIP() returns from the test, so a skipped run starts no server and writes no file.
    if (player == nullptr || data == nullptr || root == nullptr)
        GTEST_SKIP() << "LUDRA_REPORT_PLAYER, LUDRA_REPORT_DATA and LUDRA_REPORT_ROOT name no run";
    fakehttp::HttpServer server([](const fakehttp::Request&) { return fakehttp::Reply(); });
    ASSERT_TRUE(server.Listening());
    // The player takes the data folder's parent for its application bundle.
    const std::string folder(data);
    // "/x/app/Data" gives "/x/app". A bare "Data" has no slash and gives an empty string, for
    // which the next line uses ".".
    const std::string app = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    FILE* info = std::fopen(((app.empty() ? std::string(".") : app) + "/Info.txt").c_str(), "w");
    ASSERT_NE(info, nullptr);
    std::fprintf(info, "LudraHardwareStatsURL = %s\nLudraHardwareStatsSalt = %s\n", server.URL("/HWStats.cgi").c_str(),
                 std::string(28, 'k').c_str());
    // Closed before the player starts, so that the buffered lines are in the file when it reads
    // them.
    std::fclose(info);
    // Both runs use this same command, and the shared root folder is what carries the mark from
    // the first to the second.
    const std::string run = "LUDRA_DATA_ROOT='" + std::string(root) + "' '" + player + "' --data '" + data +
                            "' --frames 60 --headless > '" + root + "/run.out' 2>&1";
    // Blocks until the player exits, so the requests can be counted straight away.
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::vector<fakehttp::Request> first = server.Requests();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].path, "/HWStats.cgi");
    EXPECT_EQ(first[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Fields(first[0].body).at("platform"), "8");
    ASSERT_EQ(std::system(run.c_str()), 0);
    // The server's list spans both runs, so a count still at 1 means the second sent nothing.
    EXPECT_EQ(server.Requests().size(), 1u);
}
}  // namespace
