// The message catalogue's reader: the table of message classes, their
// contract identifiers, own members and the alteration block, read strictly
// (each line a comment, a blank, a `block` or `slots` line, a `class <Name>
// <contract>` line or an indented `<name> <type> <tag>` member line) and
// checked against the family's rules. Sizes are bounded so that a damaged
// table cannot make the build run away.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace dtogen
{
inline constexpr size_t kMaxLineLength = 512;
inline constexpr size_t kMaxLines = 20000;
inline constexpr size_t kMaxNameLength = 64;
inline constexpr size_t kMaxClasses = 1000;
inline constexpr size_t kMaxMembers = 100;
inline constexpr size_t kBlockMembers = 22;
inline constexpr long kFirstBlockTag = 100000;
inline constexpr long kLastBlockTag = 199999;

struct Member
{
    std::string name;
    std::string type;  // int32, int64, bool, string, float64, <Class>, list<int32|int64|Class>
    long tag = 0;
    int line = 0;
};

struct Class
{
    std::string name;
    long contract = 0;
    std::vector<Member> members;
    int line = 0;
};

struct Catalogue
{
    std::vector<Class> classes;
    std::vector<Member> block;
    std::vector<std::string> slots;
    bool haveBlock = false;
};

// Reads and checks a catalogue; false with "line <n>: <problem>" (line 0 for
// a problem of the whole table) in `error`.
bool ReadCatalogue(std::istream& in, Catalogue& catalogue, std::string& error);

// The class a member type names, or "" for a built-in kind.
std::string ClassOfType(const std::string& type);
}  // namespace dtogen
