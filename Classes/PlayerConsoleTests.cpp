/*
 * Feeds engine entries, notes and milestones to a PlayerConsole that writes to temporary files,
 * then compares the exact text of each stream. Outputs owns both files and must be declared before
 * the console that uses them, so that they are closed after that console is destroyed. The
 * expected strings pin down three behaviours: which texts reach the console and which only the
 * log, how repeats fold into a count, and how raw engine text is cleaned.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/PlayerConsole.h"

namespace
{
// A console and a log file the test reads back.
struct Outputs
{
    std::FILE* console = std::tmpfile();
    std::FILE* log = std::tmpfile();
    ~Outputs()
    {
        std::fclose(console);
        std::fclose(log);
    }
    // Can be called between writes. C requires a repositioning call when an update stream changes
    // between writing and reading: the rewind covers the first change, the seek to the end the
    // second, and later output is still appended.
    static std::string Read(std::FILE* file)
    {
        std::rewind(file);
        std::string text;
        // The int keeps EOF apart from a 0xFF byte, which a char could confuse with it.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            text += char(c);
        std::fseek(file, 0, SEEK_END);
        return text;
    }
    std::string Console() const { return Read(console); }
    std::string Log() const { return Read(log); }
};

// The engine's entries as it formats them: a game logger's line with its
// stack, and an engine message without a source file.
const std::string kWarning = "[W][NetClient] Connecting\nvask.zuv.NetClient:Connect() (at NetClient.cpp:68)\n \n"
                             "(Filename: NetClient.cpp Line: 68)\n\n";
const std::string kError = "[E][Setting] No table\nvask.zuv.Setting:Init() (at Setting.cpp:9)\n \n"
                           "(Filename: Setting.cpp Line: 9)\n\n";
const std::string kInfo = "[I][Config] Main configuration ends\nvask.zuv.Config:Run() (at Config.cpp:108)\n \n"
                          "(Filename: Config.cpp Line: 108)\n\n";
// Its footer names no source file, so the tests expect the footer dropped and the stack kept.
// kError's footer names Setting.cpp and stays.
const std::string kException = "NullReferenceException: Object reference not set\nvask.zuv.Box:Open()\n \n"
                               "(Filename:  Line: 0)\n\n";
std::string Missing(const char* type)
{
    return std::string("Unable to find type ") + type + "\n \n(Filename:  Line: 197)\n\n";
}
}  // namespace

TEST(PlayerConsole, WithALogTheConsoleShowsMilestonesWarningsAndErrorsAndTheLogEverything)
{
    Outputs out;
    PlayerConsole console(out.console, out.log, false);
    console.Milestone("Login: channel init");
    console.Entry(LogType_Log, kInfo);
    console.Entry(LogType_Warning, kWarning);
    console.Entry(LogType_Error, kError);
    // Has the same LogType_Log as kInfo, yet is expected on the console while kInfo is not: the
    // type alone does not decide.
    console.Entry(LogType_Log, kException);
    console.Note("Tapped the campaign building at (162, 468)");
    console.Entry(LogType_Console, "Renderer: llvmpipe\n");
    // The warning shrinks to its first line here, while the error keeps its stack. The log below
    // holds both whole.
    EXPECT_EQ(out.Console(), "Login: channel init\n"
                             "[W][NetClient] Connecting\n"
                             "[E][Setting] No table\nvask.zuv.Setting:Init() (at Setting.cpp:9)\n \n"
                             "(Filename: Setting.cpp Line: 9)\n\n"
                             "NullReferenceException: Object reference not set\nvask.zuv.Box:Open()\n");
    EXPECT_EQ(out.Log(), "Login: channel init\n" + kInfo + kWarning + kError +
                             "NullReferenceException: Object reference not set\nvask.zuv.Box:Open()\n" +
                             "Tapped the campaign building at (162, 468)\nRenderer: llvmpipe\n");
}

TEST(PlayerConsole, ARunOfEntriesFromOnePlaceShowsItsFirstAndACount)
{
    Outputs out;
    PlayerConsole console(out.console, out.log, false);
    // Three entries from one place: the first is shown and the other two become "2 more".
    for (const char* type : {"GUIStyle", "Event", "UIVertex"})
        console.Entry(LogType_Error, Missing(type));
    // A different place ends the run, so the pending count is written before this error.
    console.Entry(LogType_Error, kError);
    console.Entry(LogType_Error, kError);
    console.Milestone("Loading: game data applied");
    // After a milestone the place shows again; a lone repeat at the end
    // waits for the last flush.
    console.Entry(LogType_Error, kError);
    console.Entry(LogType_Error, kError);
    // Without this the last repeat's count line would still be pending when the console is read.
    console.Flush();
    const std::string first = "[E][Setting] No table\nvask.zuv.Setting:Init() (at Setting.cpp:9)\n \n"
                              "(Filename: Setting.cpp Line: 9)\n\n";
    EXPECT_EQ(out.Console(), "Unable to find type GUIStyle\n"
                             "  (and 2 more like it in the player's log)\n" +
                                 first + "  (and 1 more like it in the player's log)\n"
                                 "Loading: game data applied\n" +
                                 first + "  (and 1 more like it in the player's log)\n");
    const std::string log = out.Log();
    for (const char* type : {"GUIStyle", "Event", "UIVertex"})
        EXPECT_NE(log.find(std::string("Unable to find type ") + type + "\n"), std::string::npos) << type;
}

TEST(PlayerConsole, VerboseOrWithoutALogTheConsoleShowsEverything)
{
    Outputs verbose;
    PlayerConsole both(verbose.console, verbose.log, true);
    Outputs alone;
    PlayerConsole single(alone.console);
    for (PlayerConsole* console : {&both, &single})
    {
        console->Entry(LogType_Log, kInfo);
        console->Note("Header: name Ann");
        // This and the next entry come from one place, yet both are expected in full: nothing is
        // folded when the console shows everything.
        console->Entry(LogType_Error, Missing("Event"));
        console->Entry(LogType_Error, Missing("GUIStyle"));
        console->Milestone("Ran 30 frames");
    }
    const std::string everything = kInfo + "Header: name Ann\nUnable to find type Event\n"
                                            "Unable to find type GUIStyle\nRan 30 frames\n";
    EXPECT_EQ(verbose.Console(), everything);
    EXPECT_EQ(verbose.Log(), everything);
    EXPECT_EQ(alone.Console(), everything);
}

TEST(PlayerConsole, TextsReadAsAPersonReadsThem)
{
    struct Case
    {
        const char* raw;
        const char* readable;
    };
    // The footer without a file goes together with the space before it, and the newline stays.
    // Control bytes 0x01 and 0x7F each become a question mark, while tab and newline pass through.
    for (const Case& c : {Case{"A plain line (Filename:  Line: 12)\n", "A plain line\n"},
                          Case{"Kept (Filename: Font.cpp Line: 12)\n", "Kept (Filename: Font.cpp Line: 12)\n"},
                          Case{"Name \x01\x7f\tend\n", "Name ??\tend\n"}})
        EXPECT_EQ(PlayerConsole::Readable(c.raw), c.readable) << c.raw;
}
