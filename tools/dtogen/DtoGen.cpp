// dto_generator: turns the message catalogue (vask/dto/DTOCatalogue.txt) into
// the message classes of namespace dto, in the script runtime's one-declaration
// form, plus their registration table.
//
//   dto_generator <catalogue> <output folder> <number of class files>
//
// The catalogue is read strictly: every line is a comment, a blank, a `block`
// or `slots` line, a `class <Name> <contract>` line or an indented member line
// `<name> <type> <tag>`; anything else stops the run with the line's number.
// Sizes are bounded so that a damaged table cannot make the build run away.
//
// Output (under <output folder>/vask/dto): DTOFwd.h (every class declared
// ahead, the family refers to itself), WithAlterDTO.h (the alteration block's
// interface and the macro that appends the block to a class), one header per
// class, and DTOClasses<k>.cpp with the class definitions split into k files
// (the first one also fills the registration table). A file whose text is
// unchanged is not rewritten, so a touched catalogue rebuilds only what moved.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr size_t kMaxLineLength = 512;
constexpr size_t kMaxLines = 20000;
constexpr size_t kMaxNameLength = 64;
constexpr size_t kMaxClasses = 1000;
constexpr size_t kMaxMembers = 100;
constexpr size_t kBlockMembers = 22;
constexpr long kFirstBlockTag = 100000;
constexpr long kLastBlockTag = 199999;
constexpr int kMaxChunks = 32;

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

struct Failure
{
    std::string text;
};

[[noreturn]] void Fail(int line, const std::string& text)
{
    throw Failure{"line " + std::to_string(line) + ": " + text};
}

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
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > 2147483647LL)
        Fail(line, std::string(what) + " out of range: " + s);
    return static_cast<long>(v);
}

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

// The class a type names, or "" for a built-in kind.
std::string ClassOfType(const std::string& t)
{
    std::string inner = t;
    if (t.rfind("list<", 0) == 0 && t.back() == '>')
        inner = t.substr(5, t.size() - 6);
    if (IsPrimitive(inner))
        return "";
    return inner;
}

void CheckTypeSpelling(const std::string& t, int line)
{
    if (IsPrimitive(t))
        return;
    if (t.rfind("list<", 0) == 0 && t.size() > 6 && t.back() == '>')
    {
        std::string inner = t.substr(5, t.size() - 6);
        if (inner == "int32" || inner == "int64" || IsIdentifier(inner))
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
        for (char c : text)
            if (c == '\t' || c == '\r' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                Fail(number, "only printable ASCII and spaces are allowed");
        std::vector<std::string> w = Words(text);
        if (w.empty() || w[0][0] == '#')
            continue;
        bool indented = text[0] == ' ';
        if (indented)
        {
            Member m = ParseMember(w, number);
            if (section == Section::Class)
            {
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
            section = Section::None;
        }
        else if (w[0] == "class" && w.size() == 3)
        {
            if (cat.classes.size() == kMaxClasses)
                Fail(number, "too many classes");
            Class c{w[1], ParsePositive(w[2], number, "contract identifier"), {}, number};
            if (!IsIdentifier(c.name))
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
        std::string k = ClassOfType(m.type);
        if (!k.empty() && !classes.count(k))
            Fail(m.line, "type " + m.type + " names no class of the catalogue");
    };
    std::set<std::string> blockNames;
    std::set<long> blockTags;
    for (const Member& m : cat.block)
    {
        if (m.name[0] != '_' || m.name.size() < 2 || m.name[1] == '_')
            Fail(m.line, "an alteration member's name begins with one underscore");
        if (m.tag < kFirstBlockTag || m.tag > kLastBlockTag)
            Fail(m.line, "an alteration member's tag lies from 100000 to 199999");
        if (!blockNames.insert(m.name).second || !blockTags.insert(m.tag).second)
            Fail(m.line, "alteration member " + m.name + " repeats a name or a tag");
        checkType(m);
    }
    std::set<std::string> slots(cat.slots.begin(), cat.slots.end());
    if (slots != blockNames)
        Fail(0, "the slot list must name every alteration member once");
    for (const Class& c : cat.classes)
    {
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

// ---- Writing ------------------------------------------------------------------------------
const char* kBanner = "// Written by dto_generator from vask/dto/DTOCatalogue.txt: change the catalogue, not this file.\n";

std::string CppType(const std::string& t)
{
    if (t == "int32")
        return "int32_t";
    if (t == "int64")
        return "int64_t";
    if (t == "bool")
        return "bool";
    if (t == "float64")
        return "double";
    if (t == "string")
        return "::System::String*";
    if (t.rfind("list<", 0) == 0)
    {
        std::string inner = t.substr(5, t.size() - 6);
        std::string element = inner == "int32" ? "int32_t" : inner == "int64" ? "int64_t" : "::dto::" + inner + "*";
        return "::System::Collections::Generic::List<" + element + ">*";
    }
    return "::dto::" + t + "*";
}

// One member: the tagged storage field and its accessor pair. `line` ends
// every line (" \\\n" inside the block macro).
std::string MemberText(const Member& m, const std::string& storage, const std::string& property, bool override,
                       const std::string& line)
{
    std::string type = CppType(m.type);
    std::string s;
    s += "    KELTO_MEMBER(" + type + ", " + storage + ", .Attribute(::dto::FieldTag(" + std::to_string(m.tag) +
         ")));" + line;
    s += "    " + type + " get_" + property + "()" + (override ? " override" : "") + " { return " + storage + "; }" +
         line;
    s += "    void set_" + property + "(" + type + " value) { " + storage + " = value; }" + line;
    return s;
}

std::string FwdHeader(const Catalogue& cat)
{
    std::string s = kBanner;
    s += "// Every message class declared ahead: the classes refer to one another in\n"
         "// both directions (each carries a GameDTO through its alteration block).\n";
    s += "#pragma once\n\nnamespace dto\n{\nclass DTO;\nclass WithAlterDTO;\nclass DTORegistration;\n";
    for (const Class& c : cat.classes)
        s += "class " + c.name + ";\n";
    s += "}  // namespace dto\n";
    return s;
}

std::string AlterHeader(const Catalogue& cat)
{
    std::map<std::string, const Member*> byName;
    for (const Member& m : cat.block)
        byName[m.name] = &m;
    std::string s = kBanner;
    s += "// The alteration block: the interface through which it is read (getters in\n"
         "// slot order) and DTO_ALTERATION_BLOCK, which appends its members, in\n"
         "// declaration order, behind a class's own members.\n";
    s += "#pragma once\n\n#include <cstdint>\n\n#include \"Runtime/Kelto/System/Object.h\"\n#include \"vask/dto/DTOFwd.h\"\n\n";
    s += "namespace dto\n{\nclass WithAlterDTO\n{\n    KELTO_INTERFACE(WithAlterDTO)\npublic:\n";
    for (const std::string& slot : cat.slots)
        s += "    virtual " + CppType(byName[slot]->type) + " get_" + slot + "() = 0;\n";
    s += "\nprotected:\n    ~WithAlterDTO() = default;\n};\n}  // namespace dto\n\n";
    s += "#define DTO_ALTERATION_BLOCK \\\n";
    for (const Member& m : cat.block)
        s += MemberText(m, "__" + m.name + "__", m.name, true, " \\\n");
    s += "    static_assert(true, \"\")\n";
    return s;
}

std::string ClassHeader(const Class& c)
{
    std::string s = kBanner;
    s += "#pragma once\n\n#include \"vask/dto/DTO.h\"\n#include \"vask/dto/WithAlterDTO.h\"\n\n";
    s += "namespace dto\n{\nclass " + c.name + " : public DTO, public WithAlterDTO\n{\n";
    s += "    KELTO_CLASS(" + c.name + ", DTO)\npublic:\n";
    s += "    static constexpr int32_t kDTO_ID = " + std::to_string(c.contract) + ";\n";
    s += "    int32_t get_DTO_ID() override { return kDTO_ID; }\n\n";
    for (const Member& m : c.members)
        s += MemberText(m, "__" + m.name + "__", m.name, false, "\n");
    if (!c.members.empty())
        s += "\n";
    s += "    DTO_ALTERATION_BLOCK;\n};\n}  // namespace dto\n";
    return s;
}

std::string IncludeAll(const Catalogue& cat)
{
    std::string s = "#include \"Runtime/Kelto/System/Collections/Generic/List.h\"\n#include \"vask/dto/DTORegistration.h\"\n";
    for (const Class& c : cat.classes)
        s += "#include \"vask/dto/" + c.name + ".h\"\n";
    return s;
}

std::string ClassFile(const Catalogue& cat, size_t begin, size_t end, bool first)
{
    std::string s = kBanner;
    s += IncludeAll(cat) + "\n";
    if (first)
    {
        s += "KELTO_DEFINE_CLASS(dto::WithAlterDTO, ::Kelto::kGameAssembly, \"dto\", \"WithAlterDTO\") {}\n\n";
        s += "// The registration table, in catalogue order.\nvoid dto::DTORegistration::RegisterDTOs()\n{\n";
        for (const Class& c : cat.classes)
            s += "    RegisterDTO(" + std::to_string(c.contract) + ", ::Kelto::ClassOf<" + c.name + ">());\n";
        s += "}\n\n";
    }
    for (size_t i = begin; i < end; ++i)
    {
        const Class& c = cat.classes[i];
        s += "KELTO_DEFINE_CLASS(dto::" + c.name + ", ::Kelto::kGameAssembly, \"dto\", \"" + c.name + "\")\n{\n";
        s += "    c.Implements<dto::WithAlterDTO>();\n";
        s += "    c.Attribute(::dto::ContractTag(" + std::to_string(c.contract) + "));\n}\n\n";
    }
    return s;
}

bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in)
        {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return true;
        }
    }
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: dto_generator <catalogue> <output folder> <number of class files>\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string folder = std::string(argv[2]) + "/vask/dto/";
    const int chunks = std::atoi(argv[3]);
    if (chunks < 1 || chunks > kMaxChunks)
    {
        std::cerr << "dto_generator: the number of class files lies from 1 to " << kMaxChunks << "\n";
        return 2;
    }
    std::ifstream in(source);
    if (!in)
    {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    Catalogue cat;
    try
    {
        cat = Parse(in);
        Check(cat);
    }
    catch (const Failure& f)
    {
        std::cerr << source << ": " << f.text << "\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("DTOFwd.h", FwdHeader(cat));
    files.emplace_back("WithAlterDTO.h", AlterHeader(cat));
    for (const Class& c : cat.classes)
        files.emplace_back(c.name + ".h", ClassHeader(c));
    const size_t n = cat.classes.size();
    for (int k = 0; k < chunks; ++k)
        files.emplace_back("DTOClasses" + std::to_string(k) + ".cpp",
                           ClassFile(cat, n * k / chunks, n * (k + 1) / chunks, k == 0));
    for (const auto& [name, text] : files)
        if (!WriteIfChanged(folder + name, text))
        {
            std::cerr << "dto_generator: cannot write " << folder << name << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    return 0;
}
