/*
 * Drives the preferences through their public functions against real files in a temporary folder,
 * one folder per test. Most tests set values or write a file by hand, then call Restart so that
 * the next access has to read the disk. Loading is lazy, so tests that expect a warning start
 * capturing stderr before that first access. The cases cover value kinds, exact round trips, the
 * bounds, damaged input, unreadable files and two processes writing at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"

namespace
{
// Points the store at a fresh folder before each test and undoes it afterwards, because the store
// itself is shared by the whole process.
class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "ludra-prefs-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetShellDataRoot(m_Root);
        // The empty path brings back the default place below the library folder, which PrefsFile
        // spells out.
        SetPlayerPrefsPath(std::string());
        DiscardPlayerPrefsMemory();
    }
    void TearDown() override
    {
        // Drops the values without writing them, so nothing of this test reaches the next one.
        DiscardPlayerPrefsMemory();
        SetPlayerPrefsPath(std::string());
        SetShellDataRoot(std::string());
        std::error_code error;
        // The error_code form does not throw, so a failed clean-up does not fail the test.
        std::filesystem::remove_all(m_Root, error);
    }
    std::string PrefsFile() const { return m_Root + "/Library/Preferences/PlayerPrefs"; }
    void WriteFile(const std::string& text)
    {
        // The folder must be made first, since an ofstream does not create it. The stream in the
        // next line is a temporary: it is closed at the end of the statement, so the text is in
        // the file before the store looks.
        std::filesystem::create_directories(m_Root + "/Library/Preferences");
        std::ofstream(PrefsFile(), std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A new process: nothing in memory, the file read again.
    static void Restart() { DiscardPlayerPrefsMemory(); }
    std::string m_Root;
};
}  // namespace

TEST_F(PlayerPrefsTest, AGetterOfAnotherKindGivesItsDefault)
{
    ASSERT_TRUE(PlayerPrefs::SetFloat("f", 2.5f));
    ASSERT_TRUE(PlayerPrefs::SetInt("i", 7));
    ASSERT_TRUE(PlayerPrefs::SetString("s", "text"));
    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The -1, -1.0f and "default" entries are the defaults passed below; a row differs from them
    // only in the column of the kind it was stored as.
    const Case cases[] = {
        {"f", -1, 2.5f, "default"},
        {"i", 7, -1.0f, "default"},
        {"s", -1, -1.0f, "text"},
        {"never", -1, -1.0f, "default"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("never"));
    // A key holds whatever was stored last.
    ASSERT_TRUE(PlayerPrefs::SetString("i", "now text"));
    // The earlier integer 7 must not show through: storing replaces the whole value, kind
    // included.
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, AtAndUnderscoreNameTheSameKey)
{
    // Stored as "server_last", so both spellings reach one entry, for deletion as well.
    ASSERT_TRUE(PlayerPrefs::SetString("server@last", "eu-1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("server@last"));
    EXPECT_TRUE(PlayerPrefs::HasKey("server_last"));
    EXPECT_EQ(PlayerPrefs::GetString("server_last"), "eu-1");
    PlayerPrefs::DeleteKey("server_last");
    EXPECT_FALSE(PlayerPrefs::HasKey("server@last"));
    EXPECT_EQ(PlayerPrefs::GetString("server@last", "none"), "none");
}

TEST_F(PlayerPrefsTest, ValuesSurviveARestartExactly)
{
    // Mixes bytes that must be escaped (blank, percent, control bytes) with bytes from 0x80 up,
    // which are written as they are. The zero byte is joined on separately because a C string
    // literal would be cut off there.
    const std::string awkward = std::string("a b%c\nd\te\r\x01\x7f\xe4\xb8\xad") + std::string(1, '\0') + "end";
    ASSERT_TRUE(PlayerPrefs::SetInt("min", INT32_MIN));
    ASSERT_TRUE(PlayerPrefs::SetInt("max", INT32_MAX));
    ASSERT_TRUE(PlayerPrefs::SetFloat("tenth", 0.1f));
    // The smallest positive float, with the bits 00000001. It comes back only if the leading zeros
    // are written and no decimal rounding takes place.
    ASSERT_TRUE(PlayerPrefs::SetFloat("tiny", 1e-45f));
    ASSERT_TRUE(PlayerPrefs::SetString("awkward key %", awkward));
    ASSERT_TRUE(PlayerPrefs::SetString("empty", ""));
    // An empty key is allowed; its line has two blanks in a row after the kind.
    ASSERT_TRUE(PlayerPrefs::SetString("", "empty key"));
    ASSERT_TRUE(PlayerPrefs::Sync());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-45f);
    EXPECT_EQ(PlayerPrefs::GetString("awkward key %"), awkward);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    // A deletion is written too.
    PlayerPrefs::DeleteKey("max");
    // The deletion marked the store as changed, so the whole file is written again without the
    // key.
    ASSERT_TRUE(PlayerPrefs::Sync());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("max"));
    EXPECT_TRUE(PlayerPrefs::HasKey("min"));
    // No temporary file is left beside the store.
    for (const auto& entry : std::filesystem::directory_iterator(m_Root + "/Library/Preferences"))
        EXPECT_EQ(entry.path().filename(), "PlayerPrefs");
}

// Two players sharing one preferences file (as the player tests did, side by
// side): each write is whole, none is lost to the other's temporary file.
TEST_F(PlayerPrefsTest, TwoProcessesWritingAtOnceEachWriteWholeFiles)
{
    const int rounds = 200;
    const std::string mine(2000, 'p'), theirs(2000, 'c');
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string& value = child == 0 ? theirs : mine;
    // The child must close its own copy of the writing end, or its read below would never see the
    // end of the pipe.
    if (child == 0)
        close(ready[1]);
    else
        close(ready[0]);
    // Both start together: the child waits until the parent closes its end.
    char byte;
    // Nothing is ever sent: the read returns 0 once the parent has closed its writing end.
    if (child == 0)
        (void)read(ready[0], &byte, 1);
    else
        close(ready[1]);
    int failed = 0;
    for (int i = 0; i < rounds; ++i)
    {
        // The round number makes each write different, so the text found at the end tells which
        // round it came from.
        PlayerPrefs::SetString("round", value + std::to_string(i));
        if (!PlayerPrefs::Sync())
            ++failed;
    }
    // _exit keeps the child from running the rest of the test and TearDown, which would delete the
    // folder the parent still uses. Its failures travel in the exit status.
    if (child == 0)
        _exit(failed == 0 ? 0 : 1);
    int status = 0;
    // Both writers must be done before the file is judged.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
    Restart();
    const std::string last = PlayerPrefs::GetString("round");
    // The last rename of all is also the last one of its process, so the file must hold round 199
    // of either, complete with its 2000 letters.
    EXPECT_TRUE(last == mine + std::to_string(rounds - 1) || last == theirs + std::to_string(rounds - 1))
        << last.substr(0, 40) << "... (" << last.size() << " bytes)";
}

TEST_F(PlayerPrefsTest, ASyncWithoutChangesWritesNothing)
{
    EXPECT_TRUE(PlayerPrefs::Sync());
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
    // A getter loads the store but does not mark it as changed.
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 3), 3);
    EXPECT_TRUE(PlayerPrefs::Sync());
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(PlayerPrefsTest, SettersRefuseWhatIsOverTheStoresBounds)
{
    // A key of exactly 1024 bytes is still accepted; one more is refused.
    EXPECT_TRUE(PlayerPrefs::SetInt(std::string(PlayerPrefs::kMaxKeyBytes, 'k'), 1));
    EXPECT_FALSE(PlayerPrefs::SetInt(std::string(PlayerPrefs::kMaxKeyBytes + 1, 'k'), 1));
    EXPECT_TRUE(PlayerPrefs::SetString("long", std::string(PlayerPrefs::kMaxStringBytes, 'v')));
    EXPECT_FALSE(PlayerPrefs::SetString("longer", std::string(PlayerPrefs::kMaxStringBytes + 1, 'v')));
    EXPECT_FALSE(PlayerPrefs::HasKey("longer"));
    // The total: four full strings would pass it.
    EXPECT_TRUE(PlayerPrefs::SetString("b", std::string(PlayerPrefs::kMaxStringBytes, 'v')));
    EXPECT_TRUE(PlayerPrefs::SetString("c", std::string(PlayerPrefs::kMaxStringBytes, 'v')));
    // So far 1028 + 1048580 + 1048577 + 1048577 = 3146762 bytes are counted, keys included.
    // Another 1048577 would give 4195339, over the 4194304 allowed.
    EXPECT_FALSE(PlayerPrefs::SetString("d", std::string(PlayerPrefs::kMaxStringBytes, 'v')));
    // Replacing a value with a smaller one still fits.
    EXPECT_TRUE(PlayerPrefs::SetString("c", "small"));
    // The small "c" brought the total down to 2098191; this value adds 1048477 and makes 3146668.
    EXPECT_TRUE(PlayerPrefs::SetString("d", std::string(PlayerPrefs::kMaxStringBytes - 100, 'v')));
}

TEST_F(PlayerPrefsTest, ADamagedFileIsSetAsideWithAWarning)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"foreign header", "not a preferences file\ni a 1\n"},
        {"no line end", "LudraPlayerPrefs 1"},
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(PrefsFile() + ".damaged");
        WriteFile(c.text);
        Restart();
        ::testing::internal::CaptureStderr();
        // The first access after Restart: here the file is read, moved aside and reported.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
        EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
        EXPECT_EQ(ReadFile(PrefsFile() + ".damaged"), c.text);
        // Writing starts a fresh file; the damaged one stays as it was.
        ASSERT_TRUE(PlayerPrefs::SetInt("fresh", 1));
        // The new value marks the emptied store as changed, which is what makes Sync create the
        // file again.
        ASSERT_TRUE(PlayerPrefs::Sync());
        EXPECT_EQ(ReadFile(PrefsFile() + ".damaged"), c.text);
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    }
}

TEST_F(PlayerPrefsTest, AFileOverTheSizeBoundIsSetAside)
{
    WriteFile("LudraPlayerPrefs 1\n");
    // Extends the file with zero bytes to 64 MiB, well over the bound of 14680128. The header
    // stays valid, so only the size can be the reason for setting it aside.
    ASSERT_EQ(truncate(PrefsFile().c_str(), 64L * 1024 * 1024), 0);
    Restart();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(PrefsFile() + ".damaged"));
}

TEST_F(PlayerPrefsTest, MalformedEntriesAreSkippedWithAWarning)
{
    // Eleven of these lines are malformed; good, text, one and negative are the four that load.
    WriteFile(
        "LudraPlayerPrefs 1\n"
        "i good 5\n"
        "i big 99999999999\n"
        "f short 3f80\n"
        "x unknown 1\n"
        "s bad%2escape%zz value\n"
        "i\n"
        "s text hello%20world\n"
        "f one 3f800000\n"
        // Only the writer's own forms: no blanks, signs or "0x".
        "i spaced  5\n"
        "i plus +5\n"
        "i hex 0x10\n"
        "f hexfloat 0x3f8000\n"
        "f signed -3f80000\n"
        "f blank  3f80000\n"
        "i negative -2147483648\n");
    Restart();
    ::testing::internal::CaptureStderr();
    // This call loads the file and gives all the warnings; the checks after the capture read from
    // memory.
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(PlayerPrefs::GetString("text"), "hello world");
    EXPECT_EQ(PlayerPrefs::GetFloat("one"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), INT32_MIN);
    for (const char* key : {"big", "short", "unknown", "spaced", "plus", "hex", "hexfloat", "signed", "blank"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    size_t count = 0;
    for (size_t at = warnings.find("malformed entry skipped"); at != std::string::npos;
         at = warnings.find("malformed entry skipped", at + 1))
        ++count;
    // The closing summary says "entries", so this search does not count it.
    EXPECT_EQ(count, 8u) << warnings;  // at most eight lines are named
    EXPECT_NE(warnings.find("11 malformed entries skipped in all"), std::string::npos) << warnings;
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // A folder where the file should be reads as an error.
    std::filesystem::create_directories(PrefsFile() + "/inside");
    Restart();
    ::testing::internal::CaptureStderr();
    // The setter succeeds although the file cannot be read; only writing is refused.
    ASSERT_TRUE(PlayerPrefs::SetInt("value", 1));
    EXPECT_FALSE(PlayerPrefs::Sync());
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
    EXPECT_TRUE(std::filesystem::is_directory(PrefsFile() + "/inside"));
    // The values stay usable in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("value"), 1);
}
