#include "Runtime/Utilities/Argv.h"

#include <gtest/gtest.h>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Utilities/CopyPaste.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/OculusPluginUtilities.h"

TEST(Argv, OptionValuesRunUpToTheNextOption)
{
    const char* args[] = {"player", "-logFile", "a.txt", "b.txt", "-batchmode"};
    SetupArgv(5, args);
    const ArgvValues values = GetValuesForARGV("logFile");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], "a.txt");
    EXPECT_EQ(values[1], "b.txt");
    EXPECT_EQ(GetFirstValueForARGV("logFile"), "a.txt");
    EXPECT_TRUE(GetValuesForARGV("batchmode").empty());
    EXPECT_TRUE(GetValuesForARGV("absent").empty());
    EXPECT_EQ(GetFirstValueForARGV("absent"), "");
    EXPECT_TRUE(IsBatchmode());
    EXPECT_FALSE(IsHumanControllingUs());
    SetupArgv(0, nullptr);
    EXPECT_TRUE(IsHumanControllingUs());
}

TEST(Argv, OptionsMatchWithoutRegardToCase)
{
    const char* args[] = {"player", "-BATCHMODE", "-Automated", "runUnitTests"};
    SetupArgv(4, args);
    EXPECT_TRUE(HasARGV("batchmode"));
    EXPECT_TRUE(IsAutomated());
    // Without its dash an argument is a value, not an option.
    EXPECT_FALSE(IsRunningUnitTests());
    SetupArgv(0, nullptr);
}

TEST(GlobalPreferences, BoolTextsAndDefaults)
{
    // A store that is never written: nothing of the user's is read or changed.
    SetPlayerPrefsPath(::testing::TempDir() + "global-preferences-never-written");
    PlayerPrefs::DeleteKey("flag");
    EXPECT_EQ(GetGlobalPreference("missing"), "");
    EXPECT_TRUE(GetGlobalBoolPreference("missing", true));
    SetGlobalBoolPreference("flag", false);
    EXPECT_EQ(GetGlobalPreference("flag"), "no");
    EXPECT_FALSE(GetGlobalBoolPreference("flag", true));
    SetGlobalBoolPreference("flag", true);
    EXPECT_TRUE(GetGlobalBoolPreference("flag", false));
    SetGlobalPreference("flag", "maybe");
    EXPECT_FALSE(GetGlobalBoolPreference("flag", false));
    SetGlobalPreference("flag", "");
    EXPECT_TRUE(GetGlobalBoolPreference("flag", true));
    DiscardPlayerPrefsMemory();
    SetPlayerPrefsPath(std::string());
}

TEST(SmallHelpers, CopyBufferUnixTimeAndPlatformQuery)
{
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");
    SetCopyBuffer("");

    DateTime time;
    EXPECT_EQ(time, DateTime());
    UnixTimeToLudraTime(1700000000u, time);
    EXPECT_EQ(time.highField, 0);
    EXPECT_EQ(time.lowField, 0);
    EXPECT_EQ(time.seconds, 1700000000u);
    EXPECT_FALSE(IsGearVRApplication());
}
