/*
 * Keeps shared texts spelled in one place by searching the project's C++ sources for string
 * literals equal to a listed value. RegistryLiteralsIn is a small hand-written scanner that
 * returns hits with their lines; a fixture with known hits proves that it finds something, which
 * gives weight to the empty result wanted from the project. The remaining tests guard the tables
 * the scan depends on: names and values are unique, exemptions carry a reason, and literals
 * headers are listed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Runtime/Literals/LiteralTables.h"

namespace fs = std::filesystem;

namespace
{
using ludra_testing::kTables;
using ludra_testing::Table;

// The line is counted from 1 and is the one on which the literal opens.
struct Hit
{
    int line;
    std::string name;
};

// The string literals of a C++ source (comments, character literals and raw
// strings are stepped over; raw strings are taken as they stand), each
// compared whole with the scanned registry values.
std::vector<Hit> RegistryLiteralsIn(const std::string& text)
{
    std::vector<Hit> hits;
    int line = 1;
    // Only a whole match counts: for an entry "ModelList" the literal "ModelList" is a hit and
    // "ModelList2" is not. Entries marked as not scanned are passed over.
    auto check = [&](const std::string& literal, int at) {
        for (const Table& table : kTables)
            for (const LudraLiterals::Literal& entry : table.literals)
                if (entry.scanned && literal == entry.value)
                    hits.push_back({at, entry.name});
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // Steps back so that the loop's own increment lands on the newline, which is then
            // counted.
            --i;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            // Newlines inside the comment are counted on the way, or later hits would carry too
            // small a line. The loop stops on the star, and the step after it moves to the slash.
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                line += text[i] == '\n';
            ++i;
        }
        else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"')
        {
            // Between the quote and the parenthesis stands the optional delimiter, which the end
            // must repeat: R"x(a)x" has the delimiter x, the closing text )x" and the body a. If
            // either end is not found, the scan of this text stops.
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos)
                break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open);
            if (end == std::string::npos)
                break;
            const std::string body = text.substr(open + 1, end - open - 1);
            // Checked before the body's newlines are added, so the hit names the opening line.
            check(body, line);
            for (char b : body)
                line += b == '\n';
            // Set on the closing quote, so that the quote is not read as the start of another
            // string.
            i = end + close.size() - 1;
        }
        else if (c == '"' || c == '\'')
        {
            const int at = line;
            std::string literal;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
            {
                // The backslash and the character after it are both kept, so an escaped quote does
                // not end the literal. Escapes are compared as spelled, not decoded: \n in a
                // source is two characters here.
                if (text[i] == '\\' && i + 1 < text.size())
                    literal += text[i++];
                literal += text[i];
            }
            // Character literals take the same path so that a quote inside one does not open a
            // string, but they are not compared.
            if (c == '"')
                check(literal, at);
        }
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
        {
            // The rest of a word, so that a prefix R or u8 is not taken for a raw string.
            while (i + 1 < text.size() &&
                   ((text[i + 1] >= 'A' && text[i + 1] <= 'Z') || (text[i + 1] >= 'a' && text[i + 1] <= 'z') ||
                    (text[i + 1] >= '0' && text[i + 1] <= '9') || text[i + 1] == '_'))
                ++i;
            if (i + 1 < text.size() && text[i + 1] == '"' && text[i] == 'R')
                continue;
        }
    }
    return hits;
}

std::string ReadAll(const fs::path& path)
{
    // Binary, so the text is scanned as it stands on disk; a file that cannot be opened reads as
    // empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const fs::path kRoot = LUDRA_SOURCE_ROOT;

// The folders the project's C++ sources are in.
const char* const kSourceTops[] = {"Runtime", "LudraEngine", "vask", "Classes", "Platform", "tools", "Tests", "bench"};
}  // namespace

TEST(LiteralRegistryTest, TheScanFindsARegistryLiteralSpelledOutInTheFixture)
{
    const std::vector<Hit> hits = RegistryLiteralsIn(ReadAll(kRoot / "Tests/fixtures/literals/SpellsARegistryLiteral.cpp"));
    // Both hits are indexed below, so the test stops here on any other count. The expected lines
    // are positions in the fixture, and moving its text means changing them.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].line, 6);
    EXPECT_EQ(hits[0].name, "kLuaCreateList");
    // A raw string is a string too.
    EXPECT_EQ(hits[1].line, 10);
    EXPECT_EQ(hits[1].name, "kLuaListGet");
}

TEST(LiteralRegistryTest, NoSourceOfTheProjectSpellsARegistryLiteral)
{
    // The literals headers spell their texts; every other source names them.
    std::set<std::string> headers = {"Runtime/Literals/Literal.h"};
    // Headers are held as paths relative to the root, the same form that `relative` is compared in
    // below.
    for (const Table& table : kTables)
        headers.insert(table.header);
    const fs::path fixtures = kRoot / "Tests/fixtures";
    std::string found;
    int files = 0;
    for (const char* top : kSourceTops)
    {
        if (!fs::is_directory(kRoot / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / top))
        {
            const fs::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl"))
                continue;
            const std::string relative = fs::relative(path, kRoot).string();
            // The slash after the folder name keeps the exemption to what lies inside it; a
            // neighbour whose name merely begins with "fixtures" is still scanned.
            if (headers.count(relative) || path.string().rfind(fixtures.string() + "/", 0) == 0)
                continue;
            ++files;
            // Hits are gathered into one text rather than failing at the first, so a single run
            // lists them all.
            for (const Hit& hit : RegistryLiteralsIn(ReadAll(path)))
                found += relative + ":" + std::to_string(hit.line) + ": spells " + hit.name +
                         "; name it from its literals header\n";
        }
    }
    // Folders that do not exist are skipped, so a wrong root would otherwise pass with nothing
    // scanned.
    EXPECT_GT(files, 100);
    EXPECT_EQ(found, "");
}

TEST(LiteralRegistryTest, EachTextIsNamedOnceAndEveryExemptionSaysWhy)
{
    std::set<std::string> values;
    std::set<std::string> names;
    for (const Table& table : kTables)
        for (const LudraLiterals::Literal& entry : table.literals)
        {
            // insert reports false in `second` when the value is already in the set, which also
            // catches a repeat between two tables.
            EXPECT_TRUE(values.insert(entry.value).second) << entry.name << " repeats \"" << entry.value << "\"";
            EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
            EXPECT_NE(std::string(entry.value), "") << entry.name;
            // An entry left out of the scan gives its reason after the use.
            const std::string use = entry.use;
            // Holds both ways: an unscanned entry needs a semicolon and a scanned one must not
            // have it. "shops: prefab name" has none and so fits a scanned entry.
            EXPECT_EQ(use.find(';') != std::string::npos, !entry.scanned) << entry.name << ": " << use;
        }
}

TEST(LiteralRegistryTest, EveryLiteralsHeaderIsScanned)
{
    std::set<std::string> listed;
    for (const Table& table : kTables)
        listed.insert(table.header);
    // The engine's headers in Runtime/Literals, and each library's
    // <Library>Literals.h in its own folder.
    std::string missing;
    for (const char* top : kSourceTops)
    {
        if (!fs::is_directory(kRoot / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / top))
        {
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            const std::string relative = fs::relative(path, kRoot).string();
            // Applies to files directly in that folder, whatever their name; LiteralRegistry.h is
            // caught by this rule and not by the next.
            const bool engine = path.parent_path() == kRoot / "Runtime/Literals" && name != "Literal.h";
            // "Literals.h" is 10 characters long, so a longer name is one with a library's name in
            // front.
            const bool named = name.size() > 10 && name.ends_with("Literals.h");
            if (entry.is_regular_file() && path.extension() == ".h" && (engine || named) && !listed.count(relative))
                missing += relative + " ";
        }
    }
    EXPECT_EQ(missing, "") << "add each to kTables of Tests/Runtime/Literals/LiteralTables.h";
}
