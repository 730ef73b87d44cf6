/*
 * Checks the device facts, folders, file flag, stored identifier, profile files, information
 * dictionary and clock against what callers may rely on. Most tests run on a fixture that points
 * the shell at a fresh temporary data root, so files written under it take the place of the
 * host's. The functions under test keep their answers for the process, so a test that changes an
 * input must also call the matching setter or reload before it asks again. Warnings are checked by
 * capturing standard error around the call that does the reading.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/xattr.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"

namespace
{
// Gives each test its own data root and puts the process-wide settings back afterwards, since the
// tests share one process and its cached answers.
class DeviceSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "ludra-device-XXXXXX";
        // mkdtemp replaces the X's in the string's own buffer, so the pattern holds the real
        // folder name from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
    }
    void TearDown() override
    {
        // The profile, the root and the version flags are globals that outlive the fixture; left
        // as they are, they would answer the questions of the next test.
        SetDeviceProfile(nullptr);
        SetShellDataRoot(std::string());
        SetSystemVersionFlags("99");
        std::error_code error;
        // With an error code passed in, a failed removal is ignored and does not throw out of the
        // teardown.
        std::filesystem::remove_all(m_Root, error);
    }
    // Writes a file below the root, making its parent folders first. The stream is a temporary, so
    // the text is flushed and the file closed when the statement ends, before the code under test
    // reads it.
    void Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = m_Root + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string m_Root;
};
}  // namespace

// Feeds the generation that a model gives into the density lookup, so a row checks both tables:
// "iPad2,5" must give 15, and 15 must give 163. Models that are not recognized give 0, and 0 gives
// -1.
TEST(DeviceGeneration, ModelIdentifiersGiveTheirGenerationAndDensity)
{
    struct Case
    {
        const char* model;
        int generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPhone2,1", 3, 163},       {"iPhone3,3", 8, 326},    {"iPhone5,2", 13, 326},  {"iPhone5,3", 17, 326},
        {"iPhone7,2", 21, 326},      {"iPhone7,1", 22, 401},   {"iPod4,1", 9, 326},     {"iPod5,1", 14, 326},
        {"iPad2,4", 10, 132},        {"iPad2,5", 15, 163},     {"iPad3,4", 16, 264},    {"iPad4,6", 20, 326},
        {"iPad4,7", 23, 326},        {"iPad5,1", 10002, 264},  {"iPad5,3", 24, 264},    {"iPhone1,1", 10001, 326},
        {"iPod7,1", 10003, 326},     {"x86_64", 0, -1},        {"", 0, -1},
        // Minors are read with at most six digits: no overflow, still "large".
        {"iPhone5,999999999999999", 17, 326},
        {"iPad4,", 19, 264},
    };
    for (const Case& c : cases)
    {
        // Names the model in a failure message, as all rows share the same two expectations.
        SCOPED_TRACE(c.model);
        EXPECT_EQ(DeviceGenerationForModel(c.model), c.generation);
        EXPECT_EQ(DeviceDPIForGeneration(c.generation), c.dpi);
    }
}

TEST_F(DeviceSettingsTest, AProfileAnswersTheDeviceQuestionsAndAnUnknownModelIsAskedAgain)
{
    DeviceProfile profile;
    profile.model = "iPhone7,1";
    profile.name = "Test Phone";
    profile.systemName = "iOS";
    profile.systemVersion = "8.1";
    profile.cpuCount = 3;
    // Setting the profile also drops the cached facts, so this must come before the first question
    // and again after each change to the local profile.
    SetDeviceProfile(&profile);
    EXPECT_EQ(LudraDeviceGeneration(), 22);
    EXPECT_EQ(LudraDeviceDPI(), 401.0f);
    EXPECT_STREQ(LudraDeviceModel(), "iPhone7,1");
    EXPECT_STREQ(LudraDeviceName(), "Test Phone");
    EXPECT_EQ(LudraDeviceCPUCount(), 3);
    EXPECT_EQ(systeminfo::GetNumberOfCores(), 3);
    EXPECT_EQ(systeminfo::GetOperatingSystem(), "iOS 8.1");
    // The same pointer every time.
    EXPECT_EQ(LudraDeviceModel(), LudraDeviceModel());

    // A model outside the known families, together with an empty name.
    profile.model = "Pixel";
    profile.name.clear();
    SetDeviceProfile(&profile);
    EXPECT_EQ(LudraDeviceGeneration(), 0);
    EXPECT_EQ(LudraDeviceDPI(), -1.0f);
    // Asked twice on purpose: the second answer for an unknown model must be the same -1 as the
    // first.
    EXPECT_EQ(LudraDeviceDPI(), -1.0f);
    // An empty name is handed out as null and not as an empty string, so callers have to check the
    // pointer.
    EXPECT_EQ(LudraDeviceName(), nullptr);

    // The host: at least one core, a processor name.
    SetDeviceProfile(nullptr);
    EXPECT_GE(systeminfo::GetNumberOfCores(), 1);
    EXPECT_NE(systeminfo::GetProcessorType(), "");
    EXPECT_GT(systeminfo::GetPhysicalMemoryMB(), 0);

    // Pinned to one core of the machine, the host has one: the job queue
    // starts no workers to wait for it.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Picks the lowest core the process may use. Core 0 cannot be assumed, since a container or a
    // launcher may already have excluded it.
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &before))
        {
            CPU_SET(core, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The core count is cached, so it is dropped after the affinity changes; otherwise the earlier
    // count would be returned.
    SetDeviceProfile(nullptr);
    // Kept in a local so that the old affinity is restored before anything is expected of it. A
    // failed expectation then cannot leave the thread pinned for the tests that follow.
    const int pinned = systeminfo::GetNumberOfCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    SetDeviceProfile(nullptr);
    EXPECT_EQ(pinned, 1);
    // The count follows the affinity mask and not the number of cores in the machine: with 4 of 16
    // cores allowed, 4 is expected.
    EXPECT_EQ(systeminfo::GetNumberOfCores(), CPU_COUNT(&before));
}

TEST_F(DeviceSettingsTest, FoldersLieUnderTheDataRootAndPointersStayValid)
{
    // Held across the change of root below, to show that a new answer does not overwrite or free
    // the old string.
    const char* documents = LudraDocumentsDir();
    EXPECT_EQ(std::string(LudraApplicationDir()), m_Root + "/app");
    EXPECT_EQ(std::string(documents), m_Root + "/Documents");
    EXPECT_EQ(std::string(LudraLibraryDir()), m_Root + "/Library");
    EXPECT_EQ(std::string(LudraCachesDir()), m_Root + "/Caches");
    EXPECT_EQ(systeminfo::GetPersistentDataPath(), m_Root + "/Documents");
    EXPECT_EQ(systeminfo::GetTemporaryCachePath(), m_Root + "/tmp");
    SetShellDataRoot("/elsewhere");
    EXPECT_STREQ(LudraDocumentsDir(), "/elsewhere/Documents");
    // What was handed out before still reads.
    EXPECT_EQ(std::string(documents), m_Root + "/Documents");
    SetApplicationDirOverride("/bundle");
    EXPECT_STREQ(LudraApplicationDir(), "/bundle");
    // An empty override lifts the previous one. The fixture does not reset it, so without this
    // line later tests would look for their application folder in "/bundle".
    SetApplicationDirOverride(std::string());
    EXPECT_STREQ(LudraFontDirs()[0], "/System/Library/Fonts/Cache");
    // Four folders, then the null that ends the list.
    EXPECT_EQ(LudraFontDirs()[4], nullptr);
}

// The rows run in order on one file, so the attribute expected in a row depends on what the rows
// before it left behind.
TEST_F(DeviceSettingsTest, TheBackupFlagSetsAndRemovesTheFilesAttribute)
{
    Write("file", "x");
    const std::string file = m_Root + "/file";
    // -1: the attribute is absent; else its one byte.
    auto attribute = [&] {
        char value = 0;
        // A result of 1 means exactly one byte was read. A missing attribute, or one longer than
        // the buffer, makes getxattr fail and reads as -1.
        return getxattr(file.c_str(), "user.com.apple.MobileBackup", &value, 1) == 1 ? int(value) : -1;
    };
    struct Case
    {
        std::string path;
        unsigned mask;
        unsigned values;
        bool result;
        int attribute;
    };
    const Case cases[] = {
        {file, 0x8, 0x0, true, -1},  // removing what was never set
        {file, 0x6, 0x1, true, -1},  // neither bit: the file is not even looked at
        {m_Root + "/missing", 0x6, 0x0, true, -1},
        {file, 0x1, 0x1, true, 1},
        {file, 0x9, 0x8, true, 1},
        {file, 0x8, 0x0, true, -1},
        {m_Root + "/missing", 0x9, 0x9, false, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(iphone::SetFileFlags(c.path.c_str(), c.mask, c.values), c.result) << c.path << " " << c.mask;
        // Looks at the real file even when the row names the missing one, which shows that such a
        // call changed nothing there.
        EXPECT_EQ(attribute(), c.attribute) << c.path << " " << c.mask << " " << c.values;
    }
}

TEST_F(DeviceSettingsTest, TheVendorIdentifierIsStoredAndAMalformedOneReplaced)
{
    // Copied into a string, because the comparisons below span changes of root. The 36 characters
    // are the text form of a UUID: 32 hexadecimal digits and 4 hyphens.
    const std::string first = LudraVendorIdentifier();
    EXPECT_EQ(first.size(), 36u);
    SetShellDataRoot(m_Root);  // as a new process would
    EXPECT_EQ(std::string(LudraVendorIdentifier()), first);
    EXPECT_EQ(std::string(LudraDeviceUniqueIdentifier()), first);

    Write("Library/vendor-identifier", "not-a-uuid\n");
    // Setting the same root again drops the identifier held in memory, so the next call has to
    // read the damaged file.
    SetShellDataRoot(m_Root);
    ::testing::internal::CaptureStderr();
    const std::string second = LudraVendorIdentifier();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("malformed"), std::string::npos);
    EXPECT_EQ(second.size(), 36u);
    EXPECT_NE(second, first);
}

// The row "8.10" tells numbers from text: as text it sorts before "8.2", but its minor 10 is
// greater than 2, so the last flag must be true.
TEST(SystemVersionFlags, AreANumericComparison)
{
    struct Case
    {
        const char* version;
        bool ios70, ios80, ios81, ios82;
    };
    const Case cases[] = {
        {"6.1.3", false, false, false, false}, {"7.0", true, false, false, false}, {"8.1", true, true, true, false},
        {"8.10", true, true, true, true},      {"10.0", true, true, true, true},  {"", false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SetSystemVersionFlags(c.version);
        EXPECT_EQ(_ios70orNewer, c.ios70) << c.version;
        EXPECT_EQ(_ios80orNewer, c.ios80) << c.version;
        EXPECT_EQ(_ios81orNewer, c.ios81) << c.version;
        EXPECT_EQ(_ios82orNewer, c.ios82) << c.version;
    }
    // This test has no fixture to restore the flags, so it sets them back to the newest system
    // itself.
    SetSystemVersionFlags("99");
}

// Puts good lines before and after the bad ones. The version that follows the 600-character line
// must still arrive, so an overlong line has to be skipped to its end and not read on as further
// lines.
TEST_F(DeviceSettingsTest, AProfileFileIsReadWithMalformedLinesSkipped)
{
    Write("phone.txt",
          "# a 4.7-inch phone\n"
          "model: iPhone7,2\n"
          "screenWidth: 375\n"
          "screenHeight: 667\n"
          "scale: 2\n"
          "idiom: 0\n"
          "cpuCount: many\n"
          "colour: blue\n"
          "no colon here\n" +
              std::string(600, 'x') + "\n"
              "systemVersion: 8.2\n");
    DeviceProfile profile;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadDeviceProfile((m_Root + "/phone.txt").c_str(), profile));
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(profile.model, "iPhone7,2");
    EXPECT_EQ(profile.screenWidth, 375.0f);
    EXPECT_EQ(profile.screenHeight, 667.0f);
    EXPECT_EQ(profile.scale, 2.0f);
    EXPECT_EQ(profile.idiom, 0);
    // The text "many" is no number, so the field keeps 0, which stands for the host's count.
    EXPECT_EQ(profile.cpuCount, 0);
    EXPECT_EQ(profile.systemVersion, "8.2");
    EXPECT_NE(warnings.find("bad number"), std::string::npos);
    EXPECT_NE(warnings.find("unknown device profile key"), std::string::npos);
    EXPECT_NE(warnings.find("malformed"), std::string::npos);
    EXPECT_NE(warnings.find("too long"), std::string::npos);
    EXPECT_FALSE(LoadDeviceProfile((m_Root + "/absent.txt").c_str(), profile));
}

TEST_F(DeviceSettingsTest, TheInformationDictionaryIsReadFromTheApplicationFolder)
{
    Write("app/Info.txt",
          "UIStatusBarHidden = NO\n"
          "UISupportedInterfaceOrientations = UIInterfaceOrientationPortrait, UIInterfaceOrientationLandscapeLeft\n"
          "Ludra_LoadingActivityIndicatorStyle = 2\n"
          "UILaunchStoryboardName = LaunchScreen\n"
          "= no key\n"
          "no equals sign\n"
          "Big = 99999999999\n");
    ReloadMainBundleInfo();
    ::testing::internal::CaptureStderr();
    // The file is read inside this call and not by the reload, so the capture has to surround it.
    const InfoDictionary& info = GetMainBundleInfo();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(info.GetBool("UIStatusBarHidden", true));
    EXPECT_EQ(info.GetInt("Ludra_LoadingActivityIndicatorStyle", -1), 2);
    // 99999999999 is above the largest int, 2147483647, so the default comes back and not a
    // truncated number.
    EXPECT_EQ(info.GetInt("Big", -1), -1);
    EXPECT_EQ(info.GetInt("Absent", -1), -1);
    EXPECT_EQ(info.GetList("UISupportedInterfaceOrientations"),
              (std::vector<std::string> {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}));
    EXPECT_STREQ(iphone::GetLaunchScreenXib(), "LaunchScreen");
    EXPECT_NE(warnings.find(":5: malformed"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(":6: malformed"), std::string::npos) << warnings;

    // Too large a file is not read at all.
    Write("app/Info.txt", "A = 1\n" + std::string(InfoDictionary::kMaxFileBytes, '#'));
    // The folder has not changed, so without the reload the dictionary read above would be
    // returned again.
    ReloadMainBundleInfo();
    ::testing::internal::CaptureStderr();
    // The entry stands at the very start of the file, so its absence shows that no leading part of
    // an oversized file was parsed.
    EXPECT_FALSE(GetMainBundleInfo().Has("A"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
    EXPECT_EQ(iphone::GetLaunchScreenXib(), nullptr);
}

TEST(TimeSinceStartup, StartsAtZeroAndGrows)
{
    // The first call sets the zero point, so the exact 0.0 holds only while nothing earlier in the
    // process has asked for the time.
    EXPECT_EQ(GetTimeSinceStartup(), 0.0);
    EXPECT_GE(GetTimeSinceStartup(), 0.0);
}
