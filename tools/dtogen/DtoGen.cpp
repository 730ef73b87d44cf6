// dto_generator: turns the message catalogue (vask/dto/DTOCatalogue.txt) into
// the message classes of namespace dto, in the script runtime's one-declaration
// form, plus their registration table.
//
//   dto_generator <catalogue> <output folder> <number of class files>
//
// The catalogue is read strictly (Catalogue/DtoCatalogue.h): a line it cannot
// read stops the run with the line's number.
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

#include "tools/dtogen/Catalogue/DtoCatalogue.h"

namespace
{
using namespace dtogen;
constexpr int kMaxChunks = 32;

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
    std::string error;
    if (!ReadCatalogue(in, cat, error))
    {
        std::cerr << source << ": " << error << "\n";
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
