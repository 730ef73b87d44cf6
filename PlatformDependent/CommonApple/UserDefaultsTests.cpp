// Tests of both channel stores (user defaults and keychain items), which share their file rules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/Keychain.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"

namespace
{
// Both stores on files under a temporary data root.
class ChannelStoresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern
        // then names the new folder.
        std::string pattern = ::testing::TempDir() + "ludra-stores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        // With no path given, the default path is used, which falls under the root set above.
        NSUserDefaults::UseFile();
        Keychain::UseFile();
    }
    void TearDown() override
    {
        // The stores outlive each test, so they are taken off the files before the folder goes; a
        // later use then cannot read or write there.
        NSUserDefaults::UseMemory();
        Keychain::UseMemory();
        SetShellDataRoot(std::string());
        std::error_code error;
        // The overload with an error code does not throw when the clean-up fails.
        std::filesystem::remove_all(m_Root, error);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        // Needed because a test may write a file before a store has made its folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty text, so comparing it with expected content
    // fails the test instead of throwing.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // What the platform log (standard error) says while the call runs.
    template <class F>
    static std::string Logged(F call)
    {
        ::testing::internal::CaptureStderr();
        // The stores load lazily, so the call itself must use the store, as Count does, for a load
        // warning to be captured.
        call();
        return ::testing::internal::GetCapturedStderr();
    }
    // References to the shared objects, not fresh ones: a test starts empty because SetUp chooses
    // the place again, under a new folder.
    NSUserDefaults& defaults = NSUserDefaults::StandardUserDefaults();
    Keychain& keychain = Keychain::Default();
    std::string m_Root;
};
}  // namespace

TEST_F(ChannelStoresTest, TypedDefaultsSurviveTheFileAndReadAsThePlatformConverts)
{
    EXPECT_EQ(NSUserDefaults::FilePath(), m_Root + "/Library/Preferences/UserDefaults");
    const double third = 1.0 / 3;
    // Covers the escape sign, a blank, a control byte, the list terminator and bytes above 0x7f in
    // one text.
    EXPECT_TRUE(defaults.SetString("10 %;\n中", "mid"));
    // The one integer whose magnitude does not fit int64_t, which ParseInteger has to accept.
    EXPECT_TRUE(defaults.SetInteger(INT64_MIN, "low"));
    EXPECT_TRUE(defaults.SetInteger(3, "urlUserTag"));
    EXPECT_TRUE(defaults.SetDouble(third, "third"));
    EXPECT_TRUE(defaults.SetBool(true, "flag"));
    // An item containing the terminator, an empty item and one with a blank must come back as
    // three separate items.
    EXPECT_TRUE(defaults.SetStringArray({"a;b", "", "c d"}, "kTarnwel_ignoredNoticesID"));
    EXPECT_TRUE(defaults.SetStringArray({}, "none"));
    EXPECT_TRUE(defaults.SetString("YES", "yes"));
    EXPECT_TRUE(defaults.SetString(" 3.7x", "number"));
    ASSERT_TRUE(defaults.Synchronize());
    // Without this the checks below would read the map and never the file.
    defaults.DiscardMemory();

    EXPECT_EQ(defaults.StringForKey("mid"), "10 %;\n中");
    EXPECT_EQ(defaults.IntegerForKey("low"), INT64_MIN);
    EXPECT_EQ(defaults.DoubleForKey("third"), third);
    EXPECT_EQ(defaults.StringArrayForKey("kTarnwel_ignoredNoticesID"), (std::vector<std::string> {"a;b", "", "c d"}));
    // A stored empty list must stay distinct from a missing key, although StringArrayForKey
    // returns an empty list for both.
    ASSERT_TRUE(defaults.ObjectForKey("none").has_value());
    EXPECT_TRUE(defaults.ObjectForKey("none")->list.empty());
    EXPECT_FALSE(defaults.ObjectForKey("missing").has_value());
    struct Case
    {
        const char* key;
        std::string text;
        int64_t integer;
        bool boolean;
    };
    // One key read three ways. "YES" has no digits, so its integer is 0 while its boolean is true;
    // a third truncates to 0 but is non-zero, hence true, and needs sixteen digits to read back
    // the same.
    const Case cases[] = {
        {"urlUserTag", "3", 3, true}, {"flag", "1", 1, true},    {"yes", "YES", 0, true},
        {"number", " 3.7x", 3, true}, {"third", "0.3333333333333333", 0, true}, {"missing", "", 0, false},
        {"none", "", 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(defaults.StringForKey(c.key), c.text) << c.key;
        EXPECT_EQ(defaults.IntegerForKey(c.key), c.integer) << c.key;
        EXPECT_EQ(defaults.BoolForKey(c.key), c.boolean) << c.key;
    }
    defaults.RemoveObjectForKey("mid");
    ASSERT_TRUE(defaults.Synchronize());
    defaults.DiscardMemory();
    // Nine keys were set and one removed; the count comes from the file just reread.
    EXPECT_EQ(defaults.Count(), 8u);
}

TEST_F(ChannelStoresTest, DamagedOrOversizedFilesAreSetAsideAndTheStoresStartEmpty)
{
    const std::string defaultsFile = NSUserDefaults::FilePath();
    const std::string keychainFile = Keychain::FilePath();
    // Each text breaks one rule of Decode, apart from the last, which is well formed but longer
    // than the size limit.
    const std::string defaultsBad[] = {
        "LudraUserDefaults 2\n",
        "LudraUserDefaults 1\ns key value",                // no newline at the end
        "LudraUserDefaults 1\nx key value\n",              // unknown kind
        "LudraUserDefaults 1\ns key a%2\n",                // cut escape
        "LudraUserDefaults 1\ni key 007\n",                // not the writer's form
        "LudraUserDefaults 1\nr key 3ff\n",                // short real
        "LudraUserDefaults 1\nl key a;b\n",                // list item without its end
        "LudraUserDefaults 1\ns key a\ns key b\n",         // a key twice
        "LudraUserDefaults 1\nb key 2\n",
        "LudraUserDefaults 1\n\n",
        std::string("LudraUserDefaults 1\ns key ") + std::string(NSUserDefaults::kMaxFileBytes, 'x') + "\n",
    };
    for (const std::string& text : defaultsBad)
    {
        Write(defaultsFile, text);
        // Removes the copy left by the previous round, so that the one checked below must come
        // from this round.
        std::filesystem::remove(defaultsFile + ".damaged");
        // Makes the next use read the file just written; otherwise the values of the previous
        // round would still be in memory.
        defaults.DiscardMemory();
        // Count triggers the load. The failure message is cut to 40 characters because the last
        // text is over a megabyte.
        const std::string warning = Logged([&] { EXPECT_EQ(defaults.Count(), 0u) << text.substr(0, 40); });
        EXPECT_NE(warning.find("set aside"), std::string::npos) << warning;
        EXPECT_EQ(Read(defaultsFile + ".damaged"), text);
        // Setting aside leaves the store writable: a new file is written at the old path, and the
        // damaged copy must stay byte for byte as it was.
        EXPECT_TRUE(defaults.SetInteger(1, "fresh"));
        EXPECT_TRUE(defaults.Synchronize());
        EXPECT_EQ(Read(defaultsFile + ".damaged"), text);
    }
    const std::string keychainBad[] = {
        "LudraKeychain 1\nservice account\n",
        "LudraKeychain 1\nservice account secret extra\n",
        "LudraKeychain 1\nservice %41ccount se%XXcret\n",
        "LudraKeychain 1\ns a secret\ns a other\n",
        "LudraKeychain 1\n s a\n",
        std::string("LudraKeychain 1\ns a ") + std::string(Keychain::kMaxFileBytes, 'x') + "\n",
    };
    for (const std::string& text : keychainBad)
    {
        Write(keychainFile, text);
        std::filesystem::remove(keychainFile + ".damaged");
        keychain.DiscardMemory();
        const std::string warning = Logged([&] { EXPECT_EQ(keychain.Count(), 0u) << text.substr(0, 40); });
        EXPECT_NE(warning.find("set aside"), std::string::npos) << warning;
        // The warning names the file, never what it holds.
        EXPECT_EQ(warning.find("secret"), std::string::npos) << warning;
        EXPECT_EQ(Read(keychainFile + ".damaged"), text);
    }
}

TEST_F(ChannelStoresTest, TheKeychainKeepsOneValuePerAccountInTheOrderAddedInAnOwnerOnlyFile)
{
    EXPECT_EQ(Keychain::FilePath(), m_Root + "/Library/Keychain");
    EXPECT_TRUE(keychain.Add("TarnwelAllUsers", "12", "emi-12"));
    EXPECT_TRUE(keychain.Add("TarnwelAllUsers", "11", "emi 11"));
    EXPECT_TRUE(keychain.Add("TarnwelLastUser", "_TarnwelAutoLogin", "YES"));
    // A second Add for the same service and account is refused and does not replace the value; an
    // empty account or value is refused as well.
    EXPECT_FALSE(keychain.Add("TarnwelAllUsers", "12", "other"));
    EXPECT_FALSE(keychain.Add("TarnwelAllUsers", "", "x"));
    EXPECT_FALSE(keychain.Add("TarnwelAllUsers", "13", ""));
    EXPECT_EQ(keychain.Find("TarnwelAllUsers", "11"), "emi 11");
    // The same account under another service is a different item.
    EXPECT_FALSE(keychain.Find("TarnwelMidUsers", "11").has_value());

    // No Synchronize comes before this: the file must exist as soon as Add returns.
    struct stat info {};
    ASSERT_EQ(stat(Keychain::FilePath().c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, here read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    keychain.DiscardMemory();
    // Account 12 comes before 11, so the order is that of adding and not sorted, and it survives
    // the reread.
    EXPECT_EQ(keychain.List("TarnwelAllUsers"),
              (std::vector<KeychainItem> {{"TarnwelAllUsers", "12", "emi-12"}, {"TarnwelAllUsers", "11", "emi 11"}}));
    EXPECT_TRUE(keychain.Delete("TarnwelAllUsers", "12"));
    EXPECT_FALSE(keychain.Delete("TarnwelAllUsers", "12"));
    // Deleting and adding again moves the account to the end, as the check of the last item shows.
    EXPECT_TRUE(keychain.Add("TarnwelAllUsers", "12", "emi-12b"));
    keychain.DiscardMemory();
    EXPECT_EQ(keychain.List("TarnwelAllUsers").back().value, "emi-12b");
    // Left are account 11, the auto-login item and the new 12.
    EXPECT_EQ(keychain.Count(), 3u);
}

TEST_F(ChannelStoresTest, StoresInMemoryWriteNothingAndNoStoreGrowsPastItsFileBound)
{
    NSUserDefaults::UseMemory();
    Keychain::UseMemory();
    EXPECT_TRUE(defaults.SetString("v", "k"));
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_TRUE(keychain.Add("s", "a", "v"));
    // Neither Synchronize nor Add may create even the folder while the stores are in memory.
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/Library"));
    // Escaped bytes take three: a megabyte of blanks does not fit.
    EXPECT_FALSE(defaults.SetString(std::string(400 * 1024, ' '), "big"));
    // 300 * 1024 blanks take 921,600 bytes escaped, below the limit of 1,048,576, while the 400 *
    // 1024 above would take 1,228,800.
    EXPECT_TRUE(defaults.SetString(std::string(300 * 1024, ' '), "big"));
    // Fits alone with 307,200 bytes but not beside "big", so the bound covers the whole store and
    // holds in memory mode too.
    EXPECT_FALSE(defaults.SetString(std::string(100 * 1024, ' '), "more"));
    EXPECT_FALSE(keychain.Add("s", "b", std::string(Keychain::kMaxFileBytes, 'x')));
    // One byte over the key limit, refused whatever room is left.
    EXPECT_FALSE(defaults.SetString("v", std::string(NSUserDefaults::kMaxKeyBytes + 1, 'k')));
    defaults.RemoveObjectForKey("big");
    defaults.RemoveObjectForKey("k");
    keychain.Delete("s", "a");
}
