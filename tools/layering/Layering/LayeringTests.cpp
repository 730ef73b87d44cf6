/*
 * Exercises a checker that reads a text manifest of libraries and the #include lines of a source
 * tree, then reports what breaks the layering. Most cases use a fixture that puts a small tree on
 * disk and keeps the manifest text in two strings. A case edits files and strings, parses the text
 * with ParseManifest, hands the result to Check or a function beside it, and compares the output
 * with expected text. The strings are parsed anew on each run, so one case can step through
 * several states, and each step builds on the edits before it. The cases without the fixture feed
 * the scanners or the parser from string streams and touch no disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/layering/Layering/Layering.h"

namespace fs = std::filesystem;
using namespace layering;

namespace
{
// A small tree in a temporary folder and the manifest configure would write
// for it: an engine foundation (core), a library above it (files), the script
// runtime (kelto) and two game libraries (basal, game).
class LayeringFixture : public ::testing::Test
{
protected:
    // The starting tree has no problems, and the exact comparisons below rely on that. Each
    // dependency between the libraries is used by a header written here: File.h includes Log.h for
    // "dep files core", and Message.h includes Bytes.h and Object.h for game's two. A dependency
    // added without a matching include brings an extra "includes nothing of it" problem.
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart, and the counter
        // keeps the fixtures of one process apart.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("layering-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process that ended before TearDown may have left a folder of this name, since process
        // ids are reused; its old files must not mix with this tree.
        fs::remove_all(root);
        // Declared graph: files and kelto stand on core, basal on kelto, game on kelto and basal.
        // The public lines name the headers that other libraries may include; an owned header
        // without such a line counts as internal to its library.
        manifest = "# test\n"
                   "target core library\nfolder core Runtime/Core\ndep core Threads::Threads\n"
                   "target files library\nfolder files Runtime/Files\ndep files core\n"
                   "target kelto library\nfolder kelto Runtime/Kelto\ndep kelto core\n"
                   "target basal library\nfolder basal vask/basal\ndep basal kelto\n"
                   "target game library\nfolder game vask/game\ndep game kelto\ndep game basal\n"
                   "public core Runtime/Core/Log.h\npublic core Runtime/Core/Mutex.h\npublic files Runtime/Files/File.h\n"
                   "public kelto Runtime/Kelto/Object.h\npublic basal vask/basal/Bytes.h\npublic game vask/game/Message.h\n";
        Write("Runtime/Core/Log.h", "#pragma once\n#include <cstdio>\n");
        Write("Runtime/Core/Mutex.h", "#pragma once\n");
        Write("Runtime/Files/File.h", "#pragma once\n#include \"Runtime/Core/Log.h\"\n");
        Write("Runtime/Kelto/Object.h", "#pragma once\n#include \"Runtime/Core/Log.h\"\n");
        Write("vask/basal/Bytes.h", "#pragma once\n#include \"Runtime/Kelto/Object.h\"\n");
        Write("vask/game/Message.h", "#pragma once\n#include \"vask/basal/Bytes.h\"\n#include \"Runtime/Kelto/Object.h\"\n");
        // No folder in Write's table matches this path, so the header lies on disk without a file
        // line and has no owner unless a case adds one.
        Write("Tests/Support.h", "#pragma once\n#include \"Runtime/Core/Mutex.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a file of the tree; files under owned folders join the manifest.
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((root / path).parent_path());
        // Opening for output truncates, so writing a path again replaces its text. The temporary
        // stream closes at the end of the statement, which puts the bytes on disk before a check
        // reads them.
        std::ofstream(root / path) << text;
        // Maps a path prefix to the target named in the file line. The view and harness targets
        // are not in the starting manifest, so a case must declare them before it parses with
        // files written there. Files under other folders need their file line added by hand.
        static const std::vector<std::pair<std::string, std::string>> folders = {
            {"Runtime/Core/", "core"}, {"Runtime/Files/", "files"}, {"Runtime/Kelto/", "kelto"},
            {"vask/basal/", "basal"}, {"vask/game/", "game"}, {"tools/view/", "view"},
            {"Tests/Harness/", "harness"}};
        // The size test comes first because size() - 3 would wrap around for a shorter path.
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".md") == 0)
            return;  // not a source file: configure lists none
        // The parser rejects a second file line for a path even when the owner is the same, so a
        // rewritten file must not be listed again. The space and the newline around the path make
        // the search match whole paths: a listed Runtime/Files/File.cpp does not hide a new
        // Runtime/Files/File.c.
        for (const auto& [folder, owner] : folders)
            if (path.rfind(folder, 0) == 0 && files.find(" " + path + "\n") == std::string::npos)
                files += "file " + owner + " " + path + "\n";
    }

    // The fixture's script runtime is "kelto".
    static GameRules FixtureRules()
    {
        // Starts from the default rules and replaces two fields; the others, such as
        // testHostLibraries, keep their defaults until a case sets them. With engineHeaders empty,
        // the refusal text has no "the headers ..." part, which the expected messages count on.
        GameRules rules;
        rules.engineLibraries = {"kelto"};
        rules.engineHeaders.clear();
        return rules;
    }

    // Parses the current manifest and file lines, checks the tree and returns the formatted
    // problems in the order Check gives them. Nothing is kept between calls, so a case may change
    // the tree or the strings and call again.
    std::vector<std::string> Problems(const GameRules& rules = FixtureRules())
    {
        Manifest m;
        std::vector<std::string> errors;
        std::istringstream in(manifest + files);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The first parse error is printed, if there is one.
        EXPECT_TRUE(ParseManifest(in, m, errors)) << (errors.empty() ? "" : errors[0]);
        std::vector<std::string> out;
        for (const Problem& p : Check(m, root, rules).problems)
            out.push_back(Format(p));
        return out;
    }

    // The include paths in the tree are relative to this folder, which is also the root handed to
    // Check.
    fs::path root;
    // Target, folder, dependency and public lines. Cases append to it, and the file lines are
    // joined on only when parsing.
    std::string manifest;
    // One line per owned file, filled by Write or by hand. Keeping it apart from the manifest lets
    // a case write files first and declare their target afterwards.
    std::string files;
};

// Ends each line with a newline, so no problems give "" and one comparison fixes the number, the
// text and the order of the problems.
std::string All(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}
}  // namespace

TEST_F(LayeringFixture, TheAllowedIncludesPass)
{
    // Own files, from the top and from the file's folder; a direct dependency;
    // standard headers; a test file with gtest, its TEST_DEPS and Tests/.
    Write("Runtime/Files/File.cpp",
          "#include \"Runtime/Files/File.h\"\n#include \"File.h\"\n#include <vector>\n#include <zlib.h>\n");
    // FileTests.cpp includes Object.h of kelto, which files does not name in DEPS. This line
    // permits the include, and the include in turn keeps the line from being reported as unused.
    manifest += "testdep files kelto\n";
    Write("Runtime/Files/FileTests.cpp",
          "#include <gtest/gtest.h>\n#include <gmock/gmock.h>\n#include \"Tests/Support.h\"\n"
          "#include \"Runtime/Kelto/Object.h\"\n#include \"Runtime/Files/File.h\"\n");
    // Game code: the script runtime, other game libraries, the standard
    // library and the outside libraries it may name.
    manifest += "dep game PkgConfig::LUA52\ndep game RapidJSON\n";
    Write("vask/game/Message.cpp", "#include \"vask/game/Message.h\"\n#include <cstdint>\n#include <stdint.h>\n"
                                   "#include <lua.hpp>\n#include <lua5.2/lauxlib.h>\n#include <rapidjson/document.h>\n");
    Write("vask/game/MessageTests.cpp", "#include <gtest/gtest.h>\n#include \"Tests/Support.h\"\n"
                                        "#include \"vask/game/Message.h\"\n");
    // The empty result also shows two things that are let through: <zlib.h> in the engine's files
    // library, which names no dependency for it, and core's Threads::Threads, an outside
    // dependency that no include in the tree points to.
    EXPECT_EQ(All(Problems()), "");
}

TEST_F(LayeringFixture, AnUpwardOrTransitiveIncludeNamesFileLineAndBothLibraries)
{
    Write("Runtime/Core/Log.cpp", "#include \"Runtime/Core/Log.h\"\n\n#include \"Runtime/Files/File.h\"\n");
    // The game library reaches the runtime only through basal's header: it
    // must name what it includes itself.
    manifest += "target view tool\ndep view game\n";
    Write("tools/view/main.cpp", "#include \"vask/game/Message.h\"\n#include \"vask/basal/Bytes.h\"\n");
    // The cases below search the text instead of comparing it whole, because one upward include
    // yields both its own problem and a cycle.
    std::vector<std::string> p = Problems();
    EXPECT_NE(All(p).find("Runtime/Core/Log.cpp:3: core includes Runtime/Files/File.h of files, which its DEPS does "
                          "not name\n"),
              std::string::npos)
        << All(p);
    EXPECT_NE(All(p).find("tools/view/main.cpp:2: view includes vask/basal/Bytes.h of basal, which its DEPS does not "
                          "name\n"),
              std::string::npos)
        << All(p);
    // Log.cpp makes core use files, while File.h already makes files use core. The cycle is found
    // from the includes; the DEPS lines have none here.
    EXPECT_NE(All(p).find("cycle in the includes: core -> files -> core"), std::string::npos) << All(p);
}

TEST_F(LayeringFixture, GameCodeMayNotReachEngineInternals)
{
    // Refused even when the game library declares the engine library.
    manifest += "dep game core\ndep game Imath::Imath\n";
    Write("vask/game/Mapping.cpp", "#include \"vask/game/Message.h\"\n#include \"Runtime/Threads/Mutex.h\"\n"
                                   "#include \"Runtime/Core/Mutex.h\"\n#include <Runtime/Core/Log.h>\n"
                                   "#include <sys/socket.h>\n#include <Imath/half.h>\n");
    Write("Runtime/Threads/Mutex.h", "#pragma once\n");  // a file no library owns
    std::vector<std::string> p = Problems();
    const std::string s = All(p);
    EXPECT_NE(s.find("vask/game/Mapping.cpp:2: game includes Runtime/Threads/Mutex.h, which no library owns"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("vask/game/Mapping.cpp:3: game includes Runtime/Core/Mutex.h of core; game code may use only "
                     "kelto, other game libraries"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("vask/game/Mapping.cpp:4: game includes Runtime/Core/Log.h of core;"), std::string::npos) << s;
    EXPECT_NE(s.find("vask/game/Mapping.cpp:5: game includes <sys/socket.h>;"), std::string::npos) << s;
    EXPECT_NE(s.find("vask/game/Mapping.cpp:6: game includes <Imath/half.h>;"), std::string::npos) << s;
    EXPECT_NE(s.find("game names core in its DEPS; game code may use only"), std::string::npos) << s;
    EXPECT_NE(s.find("game names Imath::Imath in its DEPS;"), std::string::npos) << s;
    EXPECT_EQ(p.size(), 7u) << s;
}

TEST_F(LayeringFixture, EngineLibrariesNeverUseGameCode)
{
    manifest += "dep files game\n";
    Write("Runtime/Files/File.cpp", "#include \"vask/game/Message.h\"\n");
    // Only the declaration is reported. The include follows a dependency that files does name, so
    // it adds no second problem, and game does not reach files, so there is no cycle either.
    EXPECT_EQ(All(Problems()), "files names the game library game in its DEPS; engine libraries never use game code\n");
}

TEST_F(LayeringFixture, ToolLibrariesMayUseGameCode)
{
    // A library under tools/ writes game content, as a tool may; one that
    // also owns an engine folder is an engine library still.
    manifest += "target content library\nfolder content tools/content\ndep content game\n";
    Write("tools/content/Pack.cpp", "#include \"vask/game/Message.h\"\n");
    // Write's table has no entry for tools/content/, so the file line is added here.
    files += "file content tools/content/Pack.cpp\n";
    EXPECT_EQ(All(Problems()), "");
    manifest += "folder content Runtime/Content\n";
    // Nothing but the second folder has changed since the empty result above, so the folders
    // decide whether the library counts as a tool or as part of the engine.
    EXPECT_EQ(All(Problems()),
              "content names the game library game in its DEPS; engine libraries never use game code\n");
}

TEST_F(LayeringFixture, AnAllowedEngineHeaderOpensOnlyItself)
{
    // The header needs its public line as well as the allowance: the rules say which engine
    // headers game code may use, the manifest which headers leave their library.
    Write("Runtime/Files/Literals.h", "#pragma once\n");
    manifest += "dep game files\npublic files Runtime/Files/Literals.h\n";
    Write("vask/game/Message.cpp", "#include \"vask/game/Message.h\"\n#include \"Runtime/Files/Literals.h\"\n");
    GameRules rules = FixtureRules();
    rules.engineHeaders.insert("Runtime/Files/Literals.h");
    // Allowing one header of files also makes "dep game files" acceptable; otherwise the
    // declaration would be reported here.
    EXPECT_EQ(All(Problems(rules)), "");
    // File.h belongs to the same library and is public, yet it stays refused: the allowance is per
    // header and not per library.
    Write("vask/game/Other.cpp", "#include \"Runtime/Files/File.h\"\n");
    EXPECT_EQ(All(Problems(rules)),
              "vask/game/Other.cpp:1: game includes Runtime/Files/File.h of files; game code may use only kelto, "
              "the headers Runtime/Files/Literals.h, other game libraries, the C++ standard library, Lua and "
              "RapidJSON\n");
    // Without the allowance both the include and the dependency are refused.
    EXPECT_EQ(Problems().size(), 3u);
}

TEST_F(LayeringFixture, GameTestsMayRunOnATestHostLibraryAndGameCodeMayNot)
{
    // The dependency is declared for tests only. MessageTests.cpp below uses it, so it isn't
    // reported as unused.
    manifest += "testdep game files\n";
    Write("vask/game/MessageTests.cpp", "#include <gtest/gtest.h>\n#include \"Runtime/Files/File.h\"\n");
    GameRules rules = FixtureRules();
    rules.testHostLibraries = {"files"};
    EXPECT_EQ(All(Problems(rules)), "");
    // The same include now stands in a file that is not a test, so the test host allowance doesn't
    // cover it.
    Write("vask/game/Message.cpp", "#include \"Runtime/Files/File.h\"\n");
    EXPECT_EQ(All(Problems(rules)),
              "vask/game/Message.cpp:1: game includes Runtime/Files/File.h of files; game code may use only kelto, "
              "other game libraries, the C++ standard library, Lua and RapidJSON\n");
    // As a plain dependency of game, the test host library is refused in the declaration too. The
    // include from the previous step is still there, so the text is searched and not compared
    // whole.
    manifest += "dep game files\n";
    EXPECT_NE(All(Problems(rules)).find("game names files in its DEPS"), std::string::npos);
}

// A library under Tests/ is owned and checked like any other: its own files
// include its headers, game tests may run on it, game code may not.
TEST_F(LayeringFixture, ATestHostLibraryUnderTestsIsCheckedLikeALibraryAndOnlyTestsUseIt)
{
    // Harness.h includes File.h, which uses "dep harness files", and MessageTests.cpp includes
    // Harness.h, which uses "testdep game harness"; without those includes both lines would be
    // reported.
    manifest += "target harness library\nfolder harness Tests/Harness\ndep harness files\ntestdep game harness\n"
                "public harness Tests/Harness/Harness.h\n";
    Write("Tests/Harness/Harness.h", "#pragma once\n#include \"Runtime/Files/File.h\"\n");
    Write("Tests/Harness/Harness.cpp", "#include \"Tests/Harness/Harness.h\"\n");
    Write("vask/game/MessageTests.cpp", "#include <gtest/gtest.h>\n#include \"Tests/Harness/Harness.h\"\n");
    GameRules rules = FixtureRules();
    rules.testHostLibraries = {"harness"};
    EXPECT_EQ(All(Problems(rules)), "");
    Write("vask/game/Message.cpp", "#include \"Tests/Harness/Harness.h\"\n");
    // The files library has no testdep on harness, so its test is refused although harness is a
    // test host for game. Harness depends on files in turn, yet no cycle is expected: the include
    // of a test file does not make one.
    Write("Runtime/Files/FileTests.cpp", "#include \"Tests/Harness/Harness.h\"\n");
    EXPECT_EQ(All(Problems(rules)),
              "Runtime/Files/FileTests.cpp:1: files includes Tests/Harness/Harness.h of harness, which its DEPS and "
              "TEST_DEPS do not name\n"
              "vask/game/Message.cpp:1: game includes Tests/Harness/Harness.h of harness; game code may use only "
              "kelto, other game libraries, the C++ standard library, Lua and RapidJSON\n");
    // The project's rules let game tests run on the screen harness and
    // against the fake servers.
    EXPECT_EQ(GameRules().testHostLibraries.count("ludra_screen_harness"), 1u);
    EXPECT_EQ(GameRules().testHostLibraries.count("ludra_fake_servers"), 1u);
}

TEST_F(LayeringFixture, CyclesInTheDeclarationsFail)
{
    manifest += "dep core files\n";
    // A search and not a full comparison, since core now names files without including anything of
    // it, which is a problem of its own.
    std::vector<std::string> p = Problems();
    EXPECT_NE(All(p).find("cycle in the declared DEPS: core -> files -> core\n"), std::string::npos) << All(p);
    // A longer one, reported once.
    manifest += "target a library\nfolder a A\ndep a b\ntarget b library\nfolder b B\ndep b c\n"
                "target c library\nfolder c C\ndep c a\n";
    p = Problems();
    EXPECT_NE(All(p).find("cycle in the declared DEPS: a -> b -> c -> a\n"), std::string::npos) << All(p);
}

TEST_F(LayeringFixture, TestOnlyHeadersAndGoogleTestStayInTestFiles)
{
    // What counts is the ending Tests.cpp. FileSupport.h is an ordinary file by that rule, so it
    // may not include a test-only header, while FileTests.cpp may include GoogleTest.
    Write("Runtime/Files/FileSupport.h", "#pragma once\n#include \"Tests/Support.h\"\n");
    Write("Runtime/Files/Check.cpp", "#include <gtest/gtest.h>\n#include \"Runtime/Files/File.h\"\n");
    Write("Runtime/Files/FileTests.cpp", "#include <gtest/gtest.h>\n#include \"Runtime/Kelto/Object.h\"\n");
    EXPECT_EQ(All(Problems()),
              "Runtime/Files/Check.cpp:1: files includes <gtest/gtest.h> outside a *Tests.cpp file\n"
              "Runtime/Files/FileSupport.h:2: files includes the test-only header Tests/Support.h outside a "
              "*Tests.cpp file\n"
              "Runtime/Files/FileTests.cpp:2: files includes Runtime/Kelto/Object.h of kelto, which its DEPS and "
              "TEST_DEPS do not name\n");
}

TEST_F(LayeringFixture, ALibraryNamesOnlyWhatItUses)
{
    // Each list is judged on its own. The File.h include of Log.h satisfies "dep files core" but
    // not "testdep files core", because files has no test that reaches core.
    manifest += "dep files kelto\ntestdep files core\n";
    EXPECT_EQ(All(Problems()),
              "files names kelto in its DEPS but includes nothing of it\n"
              "files names core in its TEST_DEPS but its tests include nothing of it\n");
}

// A test that reaches a library only through a support header under Tests/
// (and the support headers that one includes) uses it: naming it in
// TEST_DEPS, so that the test links it, is no problem.
TEST_F(LayeringFixture, ALibraryBehindASupportHeaderCountsAsUsedByTheTest)
{
    Write("Tests/Wrapper.h", "#pragma once\n#include \"Tests/Support.h\"\n#include \"Runtime/Files/File.h\"\n");
    // The test includes only the wrapper. File.h is reached through Tests/Wrapper.h, which has no
    // file line, so the check has to follow support headers in the tree itself.
    Write("Runtime/Kelto/ObjectTests.cpp", "#include <gtest/gtest.h>\n#include \"Tests/Wrapper.h\"\n");
    manifest += "testdep kelto files\n";
    EXPECT_EQ(All(Problems()), "");
    // With File.h gone from the wrapper, nothing the test reaches belongs to files, and the
    // declaration becomes unused.
    Write("Tests/Wrapper.h", "#pragma once\n#include \"Tests/Support.h\"\n");
    EXPECT_EQ(All(Problems()), "kelto names files in its TEST_DEPS but its tests include nothing of it\n");
}

TEST_F(LayeringFixture, GeneratedFilesBelongToTheLibraryThatGeneratesThem)
{
    // basal's build writes vask/basal/Table.h outside the tree; the game
    // library names basal, the engine's files library does not.
    manifest += "generated basal vask/basal/Table.h\npublic basal vask/basal/Table.h\n";
    // Table.h is not on disk. Its generated line gives it an owner and its public line opens it to
    // others, which is enough for the check to resolve the include.
    Write("vask/game/Use.cpp", "#include \"vask/basal/Table.h\"\n");
    EXPECT_EQ(All(Problems()), "");
    // Object.h in the next file uses this dependency, so the only problem left is the include of
    // basal's generated header.
    manifest += "dep files kelto\n";
    Write("Runtime/Files/Use.cpp", "#include \"Runtime/Kelto/Object.h\"\n#include \"vask/basal/Table.h\"\n");
    EXPECT_EQ(All(Problems()),
              "Runtime/Files/Use.cpp:2: files includes vask/basal/Table.h of basal, which its DEPS does not name\n");
    // A generated file with two owners is an error of the manifest.
    Manifest m;
    std::vector<std::string> errors;
    std::istringstream in("target a library\ntarget b library\ngenerated a x.h\ngenerated b x.h\n");
    EXPECT_FALSE(ParseManifest(in, m, errors));
}

TEST_F(LayeringFixture, GameCodeIncludesNoStandardContainerAndHasNoArrayNew)
{
    // A library declared game code outside vask/ is held to the same rule;
    // game tests may use the standard containers for their expectations.
    manifest += "target arena library\nfolder arena games/arena\ndep arena kelto\ngame arena\n";
    // Write knows no folder games/arena/, so the owner is named here. The "game arena" line above
    // makes the library game code, since its path alone would not.
    files += "file arena games/arena/Arena.cpp\n";
    Write("games/arena/Arena.cpp", "#include <functional>\n#include <string>\n#include \"Runtime/Kelto/Object.h\"\n");
    Write("vask/game/Roster.cpp",
          "#include <vector>\n#include <cstdint>\n#include \"Runtime/Kelto/Object.h\"\n"
          "int* a = new int[4];\n"
          "auto** b = new (memory) Unit*[n];\n"
          "int c = newValues[2]; // new int[2]\n"
          "const char* d = \"new int[3]\"; void* operator new[](size_t);\n"
          "Unit* e = new Unit(values[0]);\n");
    Write("vask/game/RosterTests.cpp", "#include <gtest/gtest.h>\n#include <vector>\n#include \"vask/game/Message.h\"\n"
                                       "int* f = new int[4];\n");
    const std::string why = ", whose types can hold script objects where the collector does not look; game code uses "
                            "the runtime's collections and traced containers\n";
    const std::string arrayNew = " has an array new; game code keeps its elements in the runtime's arrays and "
                                 "collections (Kelto::Array, List), which the collector sees\n";
    EXPECT_EQ(All(Problems()), "games/arena/Arena.cpp:1: arena includes <functional>" + why +
                                   "vask/game/Roster.cpp:4: game" + arrayNew + "vask/game/Roster.cpp:5: game" + arrayNew +
                                   "vask/game/Roster.cpp:1: game includes <vector>" + why);
}

TEST(LayeringScan, ArrayNewsAreFoundInEveryFormAndOnlyThere)
{
    struct Case
    {
        const char* line;
        bool arrayNew;
    };
    // A hit needs the whole word new, then an optional placement, a type with its template
    // arguments and any * or &, and then an opening bracket. So "renew int[2]" and "newValues[2]"
    // are no hits, and neither is "new Unit(values[0])", where a parenthesis follows the type. The
    // last two lines stop in the middle of an expression; the scan must end there without a hit.
    const Case cases[] = {
        {"int* a = new int[4];", true},
        {"auto b = new\tunsigned char [n];", true},
        {"auto c = new Kelto::Ref<Unit, 2>*[n];", true},
        {"auto d = new (memory) Unit * [n];", true},
        {"auto e = new(memory)Unit&[n];", true},
        {"x = 1; y = new int[2];", true},
        {"Unit* f = new Unit(values[0]);", false},
        {"int g = newValues[2];", false},
        {"int h = renew int[2];", false},
        {"void* operator new[](size_t);", false},
        {"auto i = new (a(b)) int[2];", false},
        {"auto j = new int;", false},
        {"auto k = new", false},
        {"auto l = new (memory", false},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.line);
        // Each line holds at most one array new, so the number of hits is 1 or 0. The line is
        // printed on failure to tell which row it was.
        EXPECT_EQ(ScanArrayNews(in).size(), c.arrayNew ? 1u : 0u) << c.line;
    }
}

TEST(LayeringScan, WhatOnlyTheRuntimeMayDoIsFoundInItsFormsAndNowhereElse)
{
    ClassShapes shapes;
    // The scan is told which names are script classes; here Unit is the only one. The rows use it
    // as the target of double pointer casts and as the element of a container.
    shapes.scriptClasses = {"Unit"};
    struct Case
    {
        const char* line;
        bool refused;
    };
    // Several rows come in pairs that differ in one point. Data() is refused as the destination of
    // memcpy but passes as its source; MetaVector is refused with Unit* or Ref<Unit> but passes
    // with int64_t; MarkRangeChanged is refused, while the longer name MarkRangeChangedLater and
    // the same call in a comment pass.
    const Case cases[] = {
        {"*reinterpret_cast<Unit**>(slot) = u;", true},
        {"auto p = static_cast<Unit * *>(v);", true},
        {"auto p = (Kelto::Unit**)v;", true},
        {"auto p = reinterpret_cast<System::Object* const*>(e);", false},
        {"int n = a ** b;", false},
        {"std::memcpy(items->Data(), &u, sizeof u);", true},
        {"memmove(array->Data() + 8, from, n);", true},
        {"std::memcpy(&u, items->Data(), sizeof u);", false},
        {"Kelto::detail::IsUnreported(p);", true},
        {"Kelto::MarkRangeChanged(p, 8);", true},
        {"MarkRangeChangedLater(p);", false},
        {"// Kelto::MarkRangeChanged(p, 8);", false},
        {"const char* t = \"std::vector<Unit*>\";", false},
        {"std::pair<int, int> p;", false},
        {"std::unique_ptr<int> p;", true},
        {"Kelto::MetaVector<Unit*> units;", true},
        {"Kelto::MetaVector<Kelto::Ref<Unit>> units;", true},
        {"Kelto::MetaVector<int64_t> numbers;", false},
    };
    for (const Case& c : cases)
    {
        std::istringstream in(c.line);
        EXPECT_EQ(ScanRuntimeOnlyUses(in, shapes).size(), c.refused ? 1u : 0u) << c.line;
    }
}

TEST(LayeringScan, IncludesOutsideCommentsAndStringsAreRead)
{
    // The line with 1'000 checks the scanner's state. If the digit separator opened a character
    // literal, or the quote in '"' opened a string, the comment start after them would be missed
    // and "j.h" on the next line would be read as an include.
    std::istringstream in("#include \"a.h\" // \"b.h\"\n"
                          "  #  include <c.h>\n"
                          "// #include \"d.h\"\n"
                          "/* #include \"e.h\"\n"
                          "#include \"f.h\" */ #include \"g.h\"\n"
                          "const char* s = \"#include \\\"h.h\\\"\";\n"
                          "#include HEADER\n"
                          "int n = 1'000; char c = '\"'; /* #include \"i.h\"\n"
                          "#include \"j.h\" */\n"
                          "#if 0\n#endif\n");
    std::vector<Include> found = ScanIncludes(in);
    // A directive may follow the end of a comment, as the preprocessor reads it.
    ASSERT_EQ(found.size(), 4u);
    // The assertion above stops the test if the count is wrong, so these indexes stay in range.
    EXPECT_EQ(found[0].path, "a.h");
    EXPECT_FALSE(found[0].angled);
    EXPECT_EQ(found[1].path, "c.h");
    EXPECT_TRUE(found[1].angled);
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].path, "g.h");
    EXPECT_EQ(found[2].line, 5);
    EXPECT_EQ(found[3].path, "");  // computed: the check refuses it
    EXPECT_EQ(found[3].line, 7);
}

TEST(LayeringManifest, MalformedLinesAndUnknownTargetsAreErrors)
{
    std::istringstream in("target a library\nfile a x.cpp\nfile b y.cpp\nfile a x.cpp\nbogus line\n");
    Manifest m;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseManifest(in, m, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "manifest line 5: cannot read \"bogus line\"");
    EXPECT_EQ(errors[1], "manifest line 3: b is not a declared target");
    EXPECT_EQ(errors[2], "manifest line 4: x.cpp has two owners");
}

TEST_F(LayeringFixture, InternalHeadersStayInsideTheirLibrary)
{
    // Headers the libraries' PUBLIC lists leave out: the library itself and
    // its tests include them, nobody else does, not even a library that
    // names it or a benchmark.
    const std::string why = " (its PUBLIC in cmake/Libraries.cmake lists what others may include)";
    // The third word is the kind of target. FileBench.cpp, owned by the bench target, includes
    // File.h, Message.h and a support header without any dep line and is not reported for them,
    // but internal headers stay closed to it.
    manifest += "target benchmarks bench\ntarget support support\n";
    Write("Runtime/Kelto/StackTrace.h", "#pragma once\n");
    Write("Runtime/Core/Internal/Queue.h", "#pragma once\n");
    Write("Runtime/Kelto/Object.cpp", "#include \"Runtime/Kelto/StackTrace.h\"\n");
    Write("Runtime/Kelto/ObjectTests.cpp", "#include \"Runtime/Kelto/StackTrace.h\"\n");
    // Both spellings name the same header, once from the top and once from the folder of Log.cpp,
    // and both are allowed because core owns it.
    Write("Runtime/Core/Log.cpp", "#include \"Runtime/Core/Internal/Queue.h\"\n#include \"Internal/Queue.h\"\n");
    Write("vask/game/Trace.cpp", "#include \"Runtime/Kelto/StackTrace.h\"\n#include \"Runtime/Kelto/Object.h\"\n");
    // basal does not name core either, but the expected problem is the internal header alone: one
    // include gives one report.
    Write("vask/basal/BytesTests.cpp", "#include \"Runtime/Core/Internal/Queue.h\"\n");
    Write("Runtime/Files/File.cpp", "#include \"Runtime/Core/Internal/Queue.h\"\n");
    Write("bench/files/FileBench.cpp", "#include \"Runtime/Files/File.h\"\n#include \"vask/game/Message.h\"\n"
                                       "#include \"Tests/Support.h\"\n#include <benchmark/benchmark.h>\n"
                                       "#include \"Runtime/Kelto/StackTrace.h\"\n");
    files += "file benchmarks bench/files/FileBench.cpp\nfile support Tests/Support.h\n";
    // The order is by path, byte by byte, and not by the manifest: capital "R" sorts before "b"
    // and "v", so Runtime/ comes before bench/, although the bench line was added last.
    EXPECT_EQ(All(Problems()),
              "Runtime/Files/File.cpp:1: files includes Runtime/Core/Internal/Queue.h, an internal header of core; "
              "only core and its tests include it" + why + "\n"
              "bench/files/FileBench.cpp:5: benchmarks includes Runtime/Kelto/StackTrace.h, an internal header of "
              "kelto; only kelto and its tests include it" + why + "\n"
              "vask/basal/BytesTests.cpp:1: basal includes Runtime/Core/Internal/Queue.h, an internal header of core; "
              "only core and its tests include it" + why + "\n"
              "vask/game/Trace.cpp:1: game includes Runtime/Kelto/StackTrace.h, an internal header of kelto; only "
              "kelto and its tests include it" + why + "\n");
}

TEST_F(LayeringFixture, FoldersNestAsTheLayersDo)
{
    // A library above another may sit inside its folder (kelto's serializer
    // inside kelto); one that the outer library uses, even through others,
    // may not.
    manifest += "target serializer library\nfolder serializer Runtime/Kelto/Serializer\ndep serializer kelto\n"
                "target queue library\nfolder queue Runtime/Files/Queue\ndep core queue\npublic queue Runtime/Files/Queue\n";
    // Written past Write(), which would give them to the outer libraries.
    for (const auto& [path, text] : {std::pair{"Runtime/Kelto/Serializer/Fields.cpp", "#include \"Runtime/Kelto/Object.h\"\n"},
                                     std::pair{"Runtime/Files/Queue/Queue.h", "#pragma once\n"}})
    {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // This include uses "dep core queue". The header needs no public line of its own, because the
    // public line names the whole folder Runtime/Files/Queue.
    Write("Runtime/Core/Log.cpp", "#include \"Runtime/Files/Queue/Queue.h\"\n");
    files += "file serializer Runtime/Kelto/Serializer/Fields.cpp\nfile queue Runtime/Files/Queue/Queue.h\n";
    Manifest m;
    std::vector<std::string> errors;
    std::istringstream in(manifest + files);
    ASSERT_TRUE(ParseManifest(in, m, errors));
    Report r = Check(m, root, FixtureRules());
    ASSERT_EQ(r.problems.size(), 1u) << Format(r.problems[0]);
    // files does not name queue itself; it reaches it through core (files -> core -> queue), and
    // that is enough to refuse the nesting.
    EXPECT_EQ(Format(r.problems[0]),
              "the folder Runtime/Files/Queue of queue lies inside the folder Runtime/Files of files, which uses "
              "queue; a library's folder lies beside or below the folders of the libraries it uses");
    // Counts both nestings, the allowed serializer inside kelto and the refused queue inside
    // files.
    EXPECT_EQ(r.nestedFolders, 2);
}

TEST_F(LayeringFixture, EachLibraryFolderHasAReadmeThatMatchesItsDeclaration)
{
    // Gives files a second folder, so the case covers a library that needs a README in more than
    // one place.
    manifest += "folder files Runtime/FileSystem\n";
    // Runs CheckReadmes on the manifest and tree as they stand at the call, so the READMEs can be
    // rewritten between calls.
    auto readmes = [&] {
        Manifest m;
        std::vector<std::string> errors;
        std::istringstream in(manifest + files);
        EXPECT_TRUE(ParseManifest(in, m, errors));
        std::string out;
        for (const Problem& p : CheckReadmes(m, root))
            out += Format(p) + "\n";
        return out;
    };
    // Public headers from the library's first folder or from the top.
    const std::string core = "# core\n\nLogging and locks.\n\n- Uses: `Threads::Threads`\n"
                             "- Public headers: `Log.h`, `Runtime/Core/Mutex.h`\n";
    Write("Runtime/Core/README.md", core);
    // Layout is free within limits: the two list lines may come in either order, names may stand
    // without backticks, and the purpose may run over two lines. The README of the second folder
    // below needs only the heading and a purpose.
    Write("Runtime/Files/README.md", "# files\n\nFiles, over\nthe core.\n\n- Public headers: `File.h`\n- Uses: core\n");
    Write("Runtime/FileSystem/README.md", "# files\n\nPart of files.\n");
    Write("Runtime/Kelto/README.md", "# kelto\n\nThe runtime.\n\nUses: `core`\nPublic headers: `Object.h`\n");
    Write("vask/basal/README.md", "# basal\n\nBytes.\n\n- Uses: kelto\n- Public headers: `Bytes.h`\n");
    Write("vask/game/README.md", "# game\n\nThe game.\n\n- Uses: kelto, basal\n- Public headers: `Message.h`\n");
    EXPECT_EQ(readmes(), "");

    // A README and the manifest that disagree on what a library offers fail.
    fs::remove(root / "Runtime/FileSystem/README.md");
    // No paragraph stands between the heading and the list, and "none" hides Threads::Threads: two
    // problems. Outside dependencies have to be listed as well.
    Write("Runtime/Core/README.md", "# core\n\n- Uses: none\n- Public headers: `Log.h`, `Mutex.h`\n");
    // Three problems: a heading with an extra word, a dependency that basal does not declare, and
    // no line for the public headers.
    Write("vask/basal/README.md", "# basal library\n\nBytes.\n\n- Uses: kelto, core\n");
    Write("vask/game/README.md", "# game\n\nThe game.\n\n- Uses: kelto, basal\n- Public headers: `Message.h`, `Trace.h`\n");
    EXPECT_EQ(readmes(),
              "Runtime/Core/README.md:1: says nothing of what core offers\n"
              "Runtime/Core/README.md:1: its \"Uses:\" line must list core's DEPS: `Threads::Threads`\n"
              "files has no Runtime/FileSystem/README.md (what it offers, its public headers, the libraries it uses)\n"
              "vask/basal/README.md:1: a README of basal is headed \"# basal\"\n"
              "vask/basal/README.md:1: its \"Uses:\" line must list basal's DEPS: `kelto`\n"
              "vask/basal/README.md:1: its \"Public headers:\" line must list basal's PUBLIC headers "
              "(cmake/Libraries.cmake): `vask/basal/Bytes.h`\n"
              "vask/game/README.md:1: its \"Public headers:\" line must list game's PUBLIC headers "
              "(cmake/Libraries.cmake): `vask/game/Message.h`\n");
    // The 62 characters end inside the second line: 47 for core's line with its newline, 7 for
    // "files: " and 8 for "Runtime/". That fixes the format and the order without repeating the
    // whole list.
    EXPECT_EQ(PublicHeaders([&] {
                  Manifest m;
                  std::vector<std::string> errors;
                  std::istringstream in(manifest + files);
                  ParseManifest(in, m, errors);
                  return m;
              }()).substr(0, 62),
              "core: Runtime/Core/Log.h, Runtime/Core/Mutex.h\nfiles: Runtime/");
    Write("vask/game/README.md", "# game\n\nThe game.\n\n- Uses: kelto, basal\n- Public headers: `Message.h`\n");

    // The table of libraries: declared order, our own dependencies, the purpose paragraph.
    Write("Runtime/Core/README.md", core);
    Manifest m;
    std::vector<std::string> errors;
    std::istringstream in(manifest + files);
    ASSERT_TRUE(ParseManifest(in, m, errors));
    const std::string table = LibrariesTable(m, root);
    // Cuts the table before kelto's row. The purpose of files comes from its first folder, with
    // the line break joined into a space, and core shows "none" because Threads::Threads is not a
    // library of the manifest.
    EXPECT_EQ(table.substr(0, table.find("| `kelto`")),
              "| Library | Folders | Purpose | Depends on |\n|---|---|---|---|\n"
              "| `core` | `Runtime/Core` | Logging and locks. | none |\n"
              "| `files` | `Runtime/Files`, `Runtime/FileSystem` | Files, over the core. | `core` |\n");

    // A README says what its library offers in a line and stays short.
    Write("Runtime/FileSystem/README.md", "# files\n\nPart of files.\n");
    // Each limit is passed by one. The heading, the purpose, the two list lines and two blank
    // lines make 6, and 20 empty lines bring the README to 26, where 25 are allowed; the purpose
    // has 151 characters, where 150 are allowed.
    Write("vask/basal/README.md", "# basal\n\n" + std::string(151, 'b') + "\n\n- Uses: kelto\n- Public headers: `Bytes.h`\n" +
                                      std::string(20, '\n'));
    EXPECT_EQ(readmes(), "vask/basal/README.md:1: has 26 lines; a README says in at most 25 what basal offers, its "
                         "public headers and what it uses (the rest goes to docs/libraries.md)\n"
                         "vask/basal/README.md:1: its first paragraph, the libraries table's purpose of basal, is a "
                         "line of at most 150 characters\n");
}

TEST_F(LayeringFixture, TheCacheReadsAgainOnlyFilesThatChanged)
{
    Write("Runtime/Files/File.cpp", "#include \"Runtime/Files/File.h\"\n");
    // Lies in the temporary tree, so TearDown removes it with the rest.
    const fs::path cachePath = root / "layering.cache";
    // One full run of the checker: load the cache, check, save it again. Each call therefore
    // leaves a cache on disk for the next one, and the version stands for the build of the
    // checker.
    auto problems = [&](const std::string& version) {
        Manifest m;
        std::vector<std::string> errors;
        std::istringstream in(manifest + files);
        EXPECT_TRUE(ParseManifest(in, m, errors));
        IncludeCache cache;
        cache.Load(cachePath, version);
        Report r = Check(m, root, FixtureRules(), &cache);
        EXPECT_TRUE(cache.Save(cachePath));
        std::vector<std::string> out;
        for (const Problem& p : r.problems)
            out.push_back(Format(p));
        return All(out);
    };
    // The first run finds no cache file, which must not be an error, and writes one.
    EXPECT_EQ(problems("1"), "");
    // A file that changed is read again, with its new size and time.
    Write("Runtime/Files/File.cpp", "#include \"Runtime/Files/File.h\"\n#include \"Runtime/Kelto/Object.h\"\n");
    EXPECT_EQ(problems("1"), "Runtime/Files/File.cpp:2: files includes Runtime/Kelto/Object.h of kelto, which its DEPS "
                             "does not name\n");
    // An unchanged file keeps its cached includes: a doctored cache entry shows it.
    std::ifstream in(cachePath);
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the same path is opened for writing below.
    in.close();
    std::string s = text.str();
    const std::string from = "I 2 0 Runtime/Kelto/Object.h";
    ASSERT_NE(s.find(from), std::string::npos) << s;
    s.replace(s.find(from), from.size(), "I 2 0 Runtime/Core/Log.h");
    std::ofstream(cachePath) << s;
    // File.cpp on disk still includes Object.h, which files may not use. No problem is reported
    // because the altered entry names Log.h of core instead, so the file was not read again.
    EXPECT_EQ(problems("1"), "");
    // A cache written by another build of the checker is not used.
    std::ofstream(cachePath) << s;
    // The altered text, saved under version "1", would hide the problem once more. It shows up
    // only if the other version makes the checker drop the cache and read File.cpp itself.
    EXPECT_NE(problems("2"), "");
}

TEST_F(LayeringFixture, TheDepthIsTheLongestChainOfLibraries)
{
    Manifest m;
    std::vector<std::string> errors;
    std::istringstream in(manifest + "target view tool\ndep view game\n");
    ASSERT_TRUE(ParseManifest(in, m, errors));
    // Tools and outside libraries are no links of the chain.
    EXPECT_EQ(LongestChain(m), (std::vector<std::string>{"game", "basal", "kelto", "core"}));
    // A cycle is not a parse error, so ParseManifest accepts this text. No longest chain exists in
    // a cycle, and the result is empty.
    std::istringstream cyclic(manifest + "dep core game\n");
    Manifest c;
    ASSERT_TRUE(ParseManifest(cyclic, c, errors));
    EXPECT_TRUE(LongestChain(c).empty());
}

TEST_F(LayeringFixture, TheLayerDiagramRowsEveryLibraryByItsLongestChain)
{
    // Four libraries of 30 characters on layer 2: the row holds three within
    // the diagram's 120 columns and goes on under them.
    std::string wide;
    std::vector<std::string> names;
    for (char c : std::string("abcd"))
    {
        // 29 letters and a digit make 30 characters. The row starts with 9 characters of label and
        // 14 for "files  kelto  "; three names with two gaps add 94, which makes 117. A fourth
        // with its gap would reach 149, past 120.
        names.push_back(std::string(29, c) + "2");
        wide += "target " + names.back() + " library\ndep " + names.back() + " core\n";
    }
    Manifest m;
    std::vector<std::string> errors;
    std::istringstream in(manifest + wide + "target view tool\ndep view game\n");
    ASSERT_TRUE(ParseManifest(in, m, errors));
    // Tools are no rows; a row keeps the manifest's order.
    EXPECT_EQ(LayerDiagram(m), "```\nlayer 4  game\nlayer 3  basal\nlayer 2  files  kelto  " + names[0] + "  " +
                                   names[1] + "  " + names[2] + "\n         " + names[3] + "\nlayer 1  core\n```\n");
}

TEST_F(LayeringFixture, AnArrowRunsBackUpWhenTheUsedFolderAlsoLiesAboveTheUser)
{
    // Folder a holds a low library and the top, b sits between them; the low
    // library has a folder in d too, and c uses it alone; the library right
    // in vask stands for the root's own folder.
    Manifest m;
    std::vector<std::string> errors;
    // No file lines are joined on: the folder arrows come from the declared folders and
    // dependencies alone.
    std::istringstream in(manifest +
                          "target low library\nfolder low vask/a/low\nfolder low vask/d/low\ndep low basal\n"
                          "target b library\nfolder b vask/b\ndep b low\n"
                          "target c library\nfolder c vask/c\ndep c low\n"
                          "target top library\nfolder top vask/a/top\ndep top b\n"
                          "target shell library\nfolder shell vask\ndep shell top\n"
                          "target view tool\nfolder view vask/e\ndep view low\n");
    ASSERT_TRUE(ParseManifest(in, m, errors));
    int arrows = 0;
    // The nine arrows between folders: a and d to basal, for low; b to a and to d; c to a and to
    // d; a to b, for top; vask to a, for shell; game to basal. Dependencies on kelto lead out of
    // vask and are not counted.
    std::vector<FolderArrow> back = BackUpArrows(m, "vask", arrows);
    // Tools draw no arrows; basal and game are folders of their own.
    EXPECT_EQ(arrows, 9);
    // b -> d runs down: nothing of d lies above b.
    ASSERT_EQ(back.size(), 1u);
    // The arrow from b to a exists because low lies in a. But a also holds top, which uses b, so a
    // is at once below and above b. The arrow from c to a is fine, since nothing in a uses c.
    EXPECT_EQ(back[0].from, "vask/b");
    EXPECT_EQ(back[0].to, "vask/a");
    ASSERT_EQ(back[0].uses.size(), 1u);
    // The entry gives the whole reason: the library that uses, the one it uses, and the one in the
    // same folder that lies above the user.
    EXPECT_EQ(back[0].uses[0].user, "b");
    EXPECT_EQ(back[0].uses[0].used, "low");
    EXPECT_EQ(back[0].uses[0].above, "top");
    // Once the low library has a folder of its own, every arrow runs down.
    std::istringstream moved(manifest +
                             "target low library\nfolder low vask/l\ndep low basal\n"
                             "target b library\nfolder b vask/b\ndep b low\n"
                             "target top library\nfolder top vask/a/top\ndep top b\n");
    Manifest n;
    ASSERT_TRUE(ParseManifest(moved, n, errors));
    EXPECT_TRUE(BackUpArrows(n, "vask", arrows).empty());
    // l to basal, b to l, a to b and game to basal. The count is set anew by each call and not
    // added to the nine from before.
    EXPECT_EQ(arrows, 4);
}

TEST_F(LayeringFixture, KitsBelowTheScriptRuntimeAndAboveItKeepFoldersApart)
{
    // window reaches only core, so it lies below the script runtime; tween names kelto, so it lies
    // above. The file lines are written here because Write's table has no entry for Platform/.
    manifest += "target window library\nfolder window Platform/Native/Window\ndep window core\n"
                "target tween library\nfolder tween Platform/Native/Tween\ndep tween kelto\n"
                "file window Platform/Native/Window/Window.cpp\nfile tween Platform/Native/Tween/Tween.cpp\n";
    Write("Platform/Native/Window/Window.cpp", "#include \"Runtime/Core/Log.h\"\n");
    Write("Platform/Native/Tween/Tween.cpp", "#include \"Runtime/Kelto/Object.h\"\n");
    GameRules rules = FixtureRules();
    // Names the library that divides the kits. The fixture's runtime is kelto, so the rule is
    // pointed at it here.
    rules.scriptRuntime = "kelto";
    EXPECT_EQ(All(Problems(rules)), "the folder Platform/Native holds window, a kit below the script runtime, and "
                                    "tween, one above it; the kits below the engine and those above the script "
                                    "interface keep folders apart\n");
    // The kit's own files move with it: the manifest names the folder only.
    manifest.replace(manifest.find("folder tween Platform/Native/Tween"), 34, "folder tween Platform/Script/Tween");
    // The 34 characters replaced above are exactly "folder tween Platform/Native/Tween". With
    // tween's folder under Platform/Script, Platform/Native holds only window and the two kinds of
    // kit are apart.
    EXPECT_EQ(All(Problems(rules)), "");
}
