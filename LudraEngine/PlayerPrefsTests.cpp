/*
 * Tests the script preference API against the real store, kept in a temporary directory of its own
 * for each test. The fixture points the store at that directory and drops its in-memory entries
 * before and after, so no test sees another's values. The cases cover typed round trips and
 * defaults, key presence and deletion, and refused writes.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "LudraEngine/PlayerPrefs.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"

namespace
{
using LudraEngine::PlayerPrefs;
using Kelto::Str;

class ScriptPlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scripting starts first because the tests create script strings and may raise script
        // exceptions.
        LudraEngine::testing::StartScripting();
        std::string pattern = ::testing::TempDir() + "ludra-script-prefs-XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer,
        // and pattern then holds the real directory name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Set after the assertion, which leaves SetUp on failure, so TearDown then has an empty
        // path and removes nothing.
        m_Root = pattern;
        SetPlayerPrefsPath(m_Root + "/PlayerPrefs");
        DiscardPlayerPrefsMemory();
    }
    void TearDown() override
    {
        DiscardPlayerPrefsMemory();
        SetPlayerPrefsPath(std::string());
        std::error_code error;
        // The error_code overload reports a failed removal through error instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(m_Root, error);
    }
    std::string m_Root;
};

TEST_F(ScriptPlayerPrefsTest, KindsDefaultsAndKeys)
{
    PlayerPrefs::SetInt(Str("level"), 7);
    PlayerPrefs::SetFloat(Str("volume"), 0.5f);
    PlayerPrefs::SetString(Str("server"), Str("north"));
    EXPECT_EQ(PlayerPrefs::GetInt(Str("level")), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat(Str("volume")), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString(Str("server"))->ToUTF8(), "north");
    // Another kind than the stored one gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt(Str("volume"), 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat(Str("level"), 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString(Str("level"), Str("none"))->ToUTF8(), "none");
    // A missing string is "", never null.
    System::String* missing = PlayerPrefs::GetString(Str("missing"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->ToUTF8(), "");
    // "@" and "_" name the same entry.
    PlayerPrefs::SetInt(Str("a@b"), 11);
    EXPECT_EQ(PlayerPrefs::GetInt(Str("a_b")), 11);
}

TEST_F(ScriptPlayerPrefsTest, HasKeyFollowsAnEmptyStringAndDeleteKey)
{
    EXPECT_FALSE(PlayerPrefs::HasKey(Str("name")));
    PlayerPrefs::SetString(Str("name"), Str(""));
    EXPECT_TRUE(PlayerPrefs::HasKey(Str("name")));
    PlayerPrefs::DeleteKey(Str("name"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Str("name")));
}

TEST_F(ScriptPlayerPrefsTest, ARefusedWriteRaisesAndStoresNothing)
{
    // One byte over the limit, the shortest key that must be refused.
    const std::string longKey(::PlayerPrefs::kMaxKeyBytes + 1, 'k');
    struct Case
    {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*write)(const std::string& key);
    };
    const Case cases[] = {
        {"int", [](const std::string& key) { PlayerPrefs::SetInt(Str(key), 1); }},
        {"float", [](const std::string& key) { PlayerPrefs::SetFloat(Str(key), 1.0f); }},
        {"string", [](const std::string& key) { PlayerPrefs::SetString(Str(key), Str("v")); }},
    };
    for (const Case& c : cases)
    {
        bool raised = false;
        try
        {
            c.write(longKey);
        }
        catch (const Kelto::ScriptThrow& e)
        {
            // As gives null for another exception type, so raised stays false and the check below
            // fails.
            raised = e.As<LudraEngine::PlayerPrefsException>() != nullptr;
        }
        EXPECT_TRUE(raised) << c.what;
        EXPECT_FALSE(PlayerPrefs::HasKey(Str(longKey))) << c.what;
    }
    // A string value over the store's bound is refused too.
    bool raised = false;
    try
    {
        PlayerPrefs::SetString(Str("big"), Str(std::string(::PlayerPrefs::kMaxStringBytes + 1, 'v')));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        raised = e.As<LudraEngine::PlayerPrefsException>() != nullptr;
    }
    EXPECT_TRUE(raised);
}
}  // namespace
