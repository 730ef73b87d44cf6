/*
 * Reads a line-based catalogue of message classes into a Catalogue and refuses it at the first
 * broken rule. ReadCatalogue runs two passes: Parse checks each line by itself and builds the
 * lists, then Check compares the entries with one another, which has to wait until every class is
 * known. Both report through Fail, whose exception ReadCatalogue turns into its error text.
 * Members and classes keep their line numbers so that the second pass can still point at the
 * source.
 */
#include "tools/dtogen/Catalogue/DtoCatalogue.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace dtogen
{
namespace
{
// Carries the message from Fail to ReadCatalogue. It is not derived from std::exception, so a
// handler for that type would miss it.
struct Failure
{
    std::string text;
};

[[noreturn]] void Fail(int line, const std::string& text)
{
    throw Failure{"line " + std::to_string(line) + ": " + text};
}

// The explicit ASCII ranges keep the result independent of the locale. A digit is accepted from
// the second character on: "a1" passes, "1a" does not.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || s.size() > kMaxNameLength)
        return false;
    for (size_t i = 0; i < s.size(); ++i)
    {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// A decimal number from 1 to 2^31 - 1, nothing else.
long ParsePositive(const std::string& s, int line, const char* what)
{
    if (s.empty() || s.size() > 10 || s[0] == '0')
        Fail(line, std::string("bad ") + what + " \"" + s + "\"");
    for (char c : s)
        if (c < '0' || c > '9')
            Fail(line, std::string("bad ") + what + " \"" + s + "\"");
    // At most ten digits get here, so the largest input, 9999999999, cannot overflow long long.
    // The limit below then refuses 2147483648, and the cast loses nothing even where long has 32
    // bits.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > 2147483647LL)
        Fail(line, std::string(what) + " out of range: " + s);
    return static_cast<long>(v);
}

// Leading spaces vanish in the split, so Parse has to look at the raw text to see whether a line
// is indented.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

bool IsPrimitive(const std::string& t)
{
    return t == "int32" || t == "int64" || t == "bool" || t == "string" || t == "float64";
}

// Gives the class a type refers to, or an empty string when it needs none. For "list<Hero>", 10
// characters long, substr(5, 4) gives "Hero"; "list<int32>" gives "". An empty type is harmless,
// as the prefix test fails before back() is reached.
std::string ClassOfTypeImpl(const std::string& t)
{
    std::string inner = t;
    if (t.rfind("list<", 0) == 0 && t.back() == '>')
        inner = t.substr(5, t.size() - 6);
    if (IsPrimitive(inner))
        return "";
    return inner;
}

// Judges the spelling only; whether the class exists is left to Check, since it may be declared
// further down. Lists of string, bool or float64 are refused, and so is "list<list<A>>", because
// "list<A>" is no identifier.
void CheckTypeSpelling(const std::string& t, int line)
{
    if (IsPrimitive(t))
        return;
    if (t.rfind("list<", 0) == 0 && t.size() > 6 && t.back() == '>')
    {
        std::string inner = t.substr(5, t.size() - 6);
        if (inner == "int32" || inner == "int64" || (IsIdentifier(inner) && !IsPrimitive(inner)))
            return;
        Fail(line, "a list holds int32, int64 or a message class, not \"" + inner + "\"");
    }
    if (!IsIdentifier(t))
        Fail(line, "bad type \"" + t + "\"");
}

Member ParseMember(const std::vector<std::string>& w, int line)
{
    if (w.size() != 3)
        Fail(line, "a member line is <name> <type> <tag>");
    // The tag is parsed while the member is being built, so a line with both a bad tag and a bad
    // name is reported for its tag.
    Member m{w[0], w[1], ParsePositive(w[2], line, "tag"), line};
    if (!IsIdentifier(m.name))
        Fail(line, "bad member name \"" + m.name + "\"");
    CheckTypeSpelling(m.type, line);
    return m;
}

Catalogue Parse(std::istream& in)
{
    Catalogue cat;
    std::string text;
    int number = 0;
    enum class Section { None, Class, Block } section = Section::None;
    while (std::getline(in, text))
    {
        ++number;
        if (static_cast<size_t>(number) > kMaxLines)
            Fail(number, "the catalogue is too long");
        if (text.size() > kMaxLineLength)
            Fail(number, "line too long");
        // This runs before comments are skipped, so they must be plain ASCII as well. Refusing
        // '\r' means a file with CRLF line ends fails on its first line, and refusing tabs leaves
        // the space as the only indent.
        for (char c : text)
            if (c == '\t' || c == '\r' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                Fail(number, "only printable ASCII and spaces are allowed");
        std::vector<std::string> w = Words(text);
        // Blank and comment lines leave the section open, so they may stand between the members of
        // a class. An indented '#' is a comment too.
        if (w.empty() || w[0][0] == '#')
            continue;
        bool indented = text[0] == ' ';
        if (indented)
        {
            Member m = ParseMember(w, number);
            if (section == Section::Class)
            {
                // back() is valid because the Class section is entered only after a class has been
                // appended.
                if (cat.classes.back().members.size() == kMaxMembers)
                    Fail(number, "too many members");
                cat.classes.back().members.push_back(m);
            }
            else if (section == Section::Block)
            {
                if (cat.block.size() == kBlockMembers)
                    Fail(number, "the alteration block has " + std::to_string(kBlockMembers) + " members");
                cat.block.push_back(m);
            }
            else
                Fail(number, "a member outside a class or the block");
            continue;
        }
        if (w[0] == "block" && w.size() == 1)
        {
            if (cat.haveBlock)
                Fail(number, "a second alteration block");
            cat.haveBlock = true;
            section = Section::Block;
        }
        else if (w[0] == "slots" && w.size() == kBlockMembers + 1)
        {
            if (!cat.slots.empty())
                Fail(number, "a second slot list");
            cat.slots.assign(w.begin() + 1, w.end());
            // A slot list closes the open section, so an indented line after it is refused instead
            // of joining the previous class.
            section = Section::None;
        }
        else if (w[0] == "class" && w.size() == 3)
        {
            if (cat.classes.size() == kMaxClasses)
                Fail(number, "too many classes");
            Class c{w[1], ParsePositive(w[2], number, "contract identifier"), {}, number};
            // A class called "string", for example, could not be referred to, because a member's
            // type would be read as the primitive.
            if (!IsIdentifier(c.name) || IsPrimitive(c.name))
                Fail(number, "bad class name \"" + c.name + "\"");
            cat.classes.push_back(c);
            section = Section::Class;
        }
        else
            Fail(number, "cannot read \"" + text + "\"");
    }
    return cat;
}

// The rules of the family: unique names and identifiers, tags unique per
// class and clear of the block's, types that name catalogue classes.
void Check(const Catalogue& cat)
{
    if (!cat.haveBlock || cat.block.size() != kBlockMembers)
        Fail(0, "the alteration block must list " + std::to_string(kBlockMembers) + " members");
    if (cat.slots.empty())
        Fail(0, "the slot list of the alteration interface is missing");
    // Names are gathered from the whole catalogue before any type is looked up, so a member may
    // refer to a later class or to its own.
    std::map<std::string, int> classes;
    std::set<long> contracts;
    for (const Class& c : cat.classes)
    {
        if (!classes.emplace(c.name, c.line).second)
            Fail(c.line, "class " + c.name + " is listed twice");
        if (!contracts.insert(c.contract).second)
            Fail(c.line, "contract identifier " + std::to_string(c.contract) + " is taken");
    }
    auto checkType = [&](const Member& m) {
        std::string k = ClassOfTypeImpl(m.type);
        if (!k.empty() && !classes.count(k))
            Fail(m.line, "type " + m.type + " names no class of the catalogue");
    };
    std::set<std::string> blockNames;
    std::set<long> blockTags;
    for (const Member& m : cat.block)
    {
        // "_level" passes, while "_" alone and "__level" are refused. Own members may not begin
        // with an underscore, so the two groups of names cannot collide.
        if (m.name[0] != '_' || m.name.size() < 2 || m.name[1] == '_')
            Fail(m.line, "an alteration member's name begins with one underscore");
        if (m.tag < kFirstBlockTag || m.tag > kLastBlockTag)
            Fail(m.line, "an alteration member's tag lies from 100000 to 199999");
        if (!blockNames.insert(m.name).second || !blockTags.insert(m.tag).second)
            Fail(m.line, "alteration member " + m.name + " repeats a name or a tag");
        checkType(m);
    }
    // Comparing sets also catches repeats: Parse took exactly as many slots as the block has
    // members, so "_a _a" against _a and _b shrinks to one name and differs. The order of the
    // slots is not checked.
    std::set<std::string> slots(cat.slots.begin(), cat.slots.end());
    if (slots != blockNames)
        Fail(0, "the slot list must name every alteration member once");
    for (const Class& c : cat.classes)
    {
        // Fresh sets for each class: two classes may use the same member name or tag, one class
        // may not.
        std::set<std::string> names;
        std::set<long> tags;
        for (const Member& m : c.members)
        {
            if (m.name[0] == '_')
                Fail(m.line, "an own member's name does not begin with an underscore");
            if (m.tag >= kFirstBlockTag && m.tag <= kLastBlockTag)
                Fail(m.line, "tag " + std::to_string(m.tag) + " belongs to the alteration block");
            if (!names.insert(m.name).second)
                Fail(m.line, c.name + " declares " + m.name + " twice");
            if (!tags.insert(m.tag).second)
                Fail(m.line, c.name + " uses tag " + std::to_string(m.tag) + " twice");
            checkType(m);
        }
    }
}

}  // namespace

bool ReadCatalogue(std::istream& in, Catalogue& catalogue, std::string& error)
{
    try
    {
        // The result is built in a local and moved out only after both passes succeed, so a
        // failure leaves the caller's catalogue as it was. On success error is not touched, so the
        // return value is what tells the outcome.
        Catalogue read = Parse(in);
        Check(read);
        catalogue = std::move(read);
        return true;
    }
    catch (const Failure& f)
    {
        error = f.text;
        return false;
    }
}

std::string ClassOfType(const std::string& type)
{
    return ClassOfTypeImpl(type);
}
}  // namespace dtogen
