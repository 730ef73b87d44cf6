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
    s += IncludeAll(cat) + "#include \"vask/dto/DTOCodecs.h\"\n\n";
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
        s += "    c.Attribute(::dto::ContractTag(" + std::to_string(c.contract) + ", &::dto::kCodec_" + c.name +
             "));\n}\n\n";
    }
    return s;
}

// ---- Codecs -------------------------------------------------------------------------------
// Each class's encoder and decoder, specialised to its members: the tag bytes
// as constants, the members at their accessors, the same length prefixes as
// the interpreter (vask/core/ProtoExCodec.h says what they keep to).

// The wire's left tag value of a member: its kind, or 1 for a message (no
// kind written).
int LeftValue(const std::string& t)
{
    if (t == "int32")
        return 4 << 2;
    if (t == "int64")
        return 5 << 2;
    if (t == "float64")
        return 7 << 2;
    if (t == "bool")
        return 8 << 2;
    if (t == "string")
        return 9 << 2;
    if (t.rfind("list<", 0) == 0)
        return 12 << 2;
    return 1;
}

std::string Varint(unsigned long v)
{
    std::string bytes;
    while (v >= 0x80)
    {
        bytes += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    bytes += static_cast<char>(v);
    return bytes;
}

// The tag as a string literal and its length.
std::pair<std::string, size_t> TagLiteral(const Member& m)
{
    std::string bytes = std::string(1, static_cast<char>(LeftValue(m.type))) + Varint(static_cast<unsigned long>(m.tag) << 2);
    std::string lit = "\"";
    char hex[8];
    for (unsigned char c : bytes)
    {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        lit += hex;
    }
    return {lit + "\"", bytes.size()};
}

std::string ListElement(const std::string& t)
{
    return t.substr(5, t.size() - 6);
}

std::string EncodeMember(const Member& m, const std::string& cls)
{
    auto [tag, n] = TagLiteral(m);
    const std::string N = std::to_string(n);
    const std::string get = "v->get_" + m.name + "()";
    if (m.type == "int32")
        return "    p = PutI32<" + N + ">(b, p, " + tag + ", " + get + ");\n";
    if (m.type == "bool")
        return "    p = PutI32<" + N + ">(b, p, " + tag + ", " + get + " ? 1 : 0);\n";
    if (m.type == "int64")
        return "    p = PutI64<" + N + ">(b, p, " + tag + ", " + get + ");\n";
    if (m.type == "float64")
        return "    p = PutF64<" + N + ">(b, p, " + tag + ", " + get + ");\n";
    std::string s = "    if (auto* x = " + get + ")\n    {\n        p = PutTag<" + N + ">(b, p, " + tag + ");\n";
    if (m.type == "string")
        s += "        p += WriteText(x, b, p);\n";
    else if (m.type.rfind("list<", 0) == 0)
    {
        std::string e = ListElement(m.type);
        s += "        static uint32_t last = 0;\n";
        if (e == "int32")
            s += "        p += EncodeNumbers(x, b, p, depth + 1, last, 0x11);\n";
        else if (e == "int64")
            s += "        p += EncodeNumbers(x, b, p, depth + 1, last, 0x15);\n";
        else
            s += "        p += EncodeMessages(x, b, p, depth + 1, last, &Encode_" + e + ");\n";
    }
    else
        s += "        p += Encode_" + m.type + "(x, b, p, depth + 1);\n";
    (void)cls;
    return s + "    }\n";
}

std::string DecodeMember(const Member& m)
{
    const std::string set = "v->set_" + m.name;
    const std::string right = std::to_string(static_cast<unsigned long>(m.tag) << 2);
    const std::string left = std::to_string(LeftValue(m.type));
    std::string s = "            case " + right + ":\n                if (q[0] == " + left;
    if (m.type == "int32" || m.type == "bool")
    {
        s += ")\n                {\n                    int32_t x = 0;\n"
             "                    step = tn + ReadI32(d, p + tn, x);\n                    if (step > left)\n"
             "                        Overrun();\n                    " +
             set + (m.type == "bool" ? "(x != 0);\n" : "(x);\n") + "                }\n                break;\n";
        return s;
    }
    if (m.type == "int64" || m.type == "float64")
    {
        s += ")\n                {\n                    int64_t x = 0;\n"
             "                    step = tn + ReadI64(d, p + tn, x);\n                    if (step > left)\n"
             "                        Overrun();\n                    " +
             set + (m.type == "float64" ? "(ProtoHelper::Long2Double(x));\n" : "(x);\n") +
             "                }\n                break;\n";
        return s;
    }
    if (m.type == "string")
    {
        s += ")\n                {\n                    System::String* x = nullptr;\n"
             "                    step = tn + ProtoHelper::ReadString(d, p + tn, x);\n                    if (step > left)\n"
             "                        Overrun();\n                    " +
             set + "(x);\n                }\n                break;\n";
        return s;
    }
    if (m.type.rfind("list<", 0) == 0)
    {
        std::string e = ListElement(m.type);
        std::string listTag = e == "int32" ? "0x11" : e == "int64" ? "0x15" : "0x03";
        s += " && depth < kMaxDepth)\n                {\n                    int32_t rest = 0;\n"
             "                    if (int32_t h = PeekList(d, p + tn, bodyEnd, " +
             listTag + ", rest))\n                    {\n";
        if (e == "int32" || e == "int64")
            s += "                        auto* x = Kelto::New<List<" + std::string(e == "int32" ? "int32_t" : "int64_t") +
                 ">>();\n                        step = tn + h + DecodeNumbers(d, p + tn + h, rest, x);\n";
        else
            s += "                        auto* x = Kelto::New<List<" + e + "*>>();\n"
                 "                        step = tn + h + DecodeMessages(d, p + tn + h, rest, x, depth + 2, &Decode_" +
                 e + ");\n";
        s += "                        if (step > left)\n                            Overrun();\n                        " +
             set + "(x);\n                    }\n                }\n                break;\n";
        return s;
    }
    s += " && depth < kMaxDepth)\n                {\n                    auto* x = Kelto::New<" + m.type +
         ">();\n                    step = tn + Decode_" + m.type +
         "(d, p + tn, bodyEnd, x, depth + 1);\n                    if (step > left)\n"
         "                        Overrun();\n                    " +
         set + "(x);\n                }\n                break;\n";
    return s;
}

const char* kCodecSupport = R"(namespace
{
using namespace vask::core;
using namespace vask::core::codec;
using System::Collections::Generic::List;

template <class E>
int32_t EncodeNumbers(List<E>* list, ByteArray* b, int32_t index, int32_t depth, uint32_t& last, uint8_t listTag)
{
    CheckNesting(depth);
    const int32_t reserve = ReserveLength(b, index, last);
    int32_t p = PutListTag(b, index + reserve, listTag);
    const int32_t count = list->_size;
    Kelto::Array<E>* items = list->_items;
    if (count > 0 && (items == nullptr || items->m_Length < count))
        Kelto::ThrowIndexOutOfRange();
    for (int32_t i = 0; i < count; ++i)
    {
        const E x = items->Elements()[i];
        if (HasRoom(b, p, 10))
        {
            if constexpr (sizeof(E) == 4)
                p += PutVarint32(static_cast<uint32_t>(x), b->Elements() + p);
            else
                p += PutVarint64(static_cast<uint64_t>(x), b->Elements() + p);
        }
        else
            p += ProtoHelper::WriteVariant(x, b, p);
    }
    return CloseLength(b, index, reserve, p, last);
}

template <class E>
int32_t EncodeMessages(List<E*>* list, ByteArray* b, int32_t index, int32_t depth, uint32_t& last,
                       int32_t (*encode)(E*, ByteArray*, int32_t, int32_t))
{
    CheckNesting(depth);
    const int32_t reserve = ReserveLength(b, index, last);
    int32_t p = PutListTag(b, index + reserve, 0x03);
    const int32_t count = list->_size;
    Kelto::Array<E*>* items = list->_items;
    if (count > 0 && (items == nullptr || items->m_Length < count))
        Kelto::ThrowIndexOutOfRange();
    for (int32_t i = 0; i < count; ++i)
        p += encode(Kelto::NotNull(items->Elements()[i]), b, p, depth + 1);
    return CloseLength(b, index, reserve, p, last);
}

template <class E>
int32_t DecodeNumbers(ByteArray* d, int32_t at, int32_t rest, List<E>* list)
{
    const int32_t start = at;
    while (rest >= 1)
    {
        E x = 0;
        int32_t j;
        if constexpr (sizeof(E) == 4)
            j = ReadI32(d, at, x);
        else
            j = ReadI64(d, at, x);
        if (j > rest)
            Overrun();
        list->Add(x);
        at += j;
        rest -= j;
    }
    return at - start;
}

template <class E>
int32_t DecodeMessages(ByteArray* d, int32_t at, int32_t rest, List<E*>* list, int32_t depth,
                       int32_t (*decode)(ByteArray*, int32_t, int64_t, E*, int32_t))
{
    const int32_t start = at;
    const int64_t end = static_cast<int64_t>(at) + rest;
    while (rest >= 1)
    {
        CheckNesting(depth);
        E* x = Kelto::New<E>();
        int32_t j = decode(d, at, end, x, depth);
        if (j <= 0)
            EmptyElement();
        if (j > rest)
            Overrun();
        list->Add(x);
        at += j;
        rest -= j;
    }
    return at - start;
}
)";

std::string CodecFile(const Catalogue& cat)
{
    std::string s = kBanner;
    s += "// Every class's encoder and decoder.\n";
    s += "#include \"vask/core/ProtoExCodec.h\"\n#include \"vask/dto/DTOCodecs.h\"\n";
    s += IncludeAll(cat) + "\n";
    s += kCodecSupport;
    for (const Class& c : cat.classes)
        s += "int32_t Encode_" + c.name + "(dto::" + c.name + "* v, ByteArray* b, int32_t index, int32_t depth);\n" +
             "int32_t Decode_" + c.name + "(ByteArray* d, int32_t index, int64_t end, dto::" + c.name +
             "* v, int32_t depth);\n";
    s += "}  // namespace\n\nnamespace\n{\nusing namespace dto;\n";
    // The block's members, the same in every class: written by one function
    // each (they are mostly absent), and read through the interpreter.
    for (const Member& m : cat.block)
    {
        std::string type = CppType(m.type);
        std::string body = EncodeMember(m, "");
        body = body.substr(body.find("    {\n") + 6);
        body = body.substr(0, body.rfind("    }\n"));
        std::string fixed;
        for (size_t at = 0; at < body.size();)
        {
            size_t end = body.find('\n', at);
            std::string line = body.substr(at, end - at);
            fixed += (line.rfind("    ", 0) == 0 ? line.substr(4) : line) + "\n";
            at = end + 1;
        }
        s += "\n[[gnu::noinline]] int32_t Block" + m.name + "(" + type + " x, ByteArray* b, int32_t p, int32_t depth)\n{\n" +
             fixed + "    return p;\n}\n";
    }
    for (const Class& c : cat.classes)
    {
        std::vector<Member> all = c.members;
        s += "\nint32_t Encode_" + c.name + "(" + c.name + "* v, ByteArray* b, int32_t index, int32_t depth)\n{\n";
        s += "    CheckNesting(depth);\n    static uint32_t last = 0;\n"
             "    const int32_t reserve = ReserveLength(b, index, last);\n    int32_t p = index + reserve;\n";
        for (const Member& m : all)
            s += EncodeMember(m, c.name);
        for (const Member& m : cat.block)
            s += "    if (auto* x = v->get_" + m.name + "())\n        p = Block" + m.name + "(x, b, p, depth);\n";
        s += "    return CloseLength(b, index, reserve, p, last);\n}\n";
        s += "\nint32_t Decode_" + c.name + "(ByteArray* d, int32_t index, int64_t end, " + c.name +
             "* v, int32_t depth)\n{\n";
        s += "    int32_t left = 0;\n    int32_t p = index + ReadI32(d, index, left);\n    if (left < 1)\n"
             "        return p - index;\n    if (end - p < left)\n        LengthOverrun();\n"
             "    const int32_t bodyStart = p;\n    const int64_t bodyEnd = static_cast<int64_t>(p) + left;\n"
             "    const uint8_t* in = d->Elements();\n    for (;;)\n    {\n        int32_t step = -1;\n"
             "        uint32_t right = 0;\n        const uint8_t* q = in + p;\n"
             "        if (const int32_t tn = PeekTag(q, left, right))\n            switch (right)\n            {\n";
        for (const Member& m : all)
            s += DecodeMember(m);
        s += "                default: break;\n            }\n";
        s += "        if (step < 0)\n            step = DecodeMember(" + c.name +
             "::KeltoStaticClass(), v, d, p, left, bodyStart, bodyEnd, depth);\n"
             "        left -= step;\n        p += step;\n        if (left < 1)\n            return p - index;\n    }\n}\n";
    }
    s += "}  // namespace\n\nnamespace dto\n{\n";
    for (const Class& c : cat.classes)
        s += "const vask::core::ProtoExCodec kCodec_" + c.name +
             " = {\n    [](System::Object* m, ByteArray* b, int32_t i, int32_t depth) { return Encode_" + c.name +
             "(static_cast<" + c.name + "*>(m), b, i, depth); },\n" +
             "    [](ByteArray* d, int32_t i, int64_t end, System::Object* m, int32_t depth) { return Decode_" +
             c.name + "(d, i, end, static_cast<" + c.name + "*>(m), depth); }};\n";
    s += "}  // namespace dto\n";
    return s;
}

std::string CodecHeader(const Catalogue& cat)
{
    std::string s = kBanner;
    s += "// The classes' generated codecs, named by their contract declarations.\n#pragma once\n\n"
         "namespace vask::core\n{\nstruct ProtoExCodec;\n}\n\nnamespace dto\n{\n";
    for (const Class& c : cat.classes)
        s += "extern const vask::core::ProtoExCodec kCodec_" + c.name + ";\n";
    s += "}  // namespace dto\n";
    return s;
}

// A protobuf schema of the login answer's content for the benchmarks'
// comparison codec: GameDTO and every class its own members reach, with the
// same members, types and field numbers (the alteration block, empty in that
// answer, is left out).
std::string ProtoType(const std::string& t)
{
    if (t == "float64")
        return "double";
    if (t.rfind("list<", 0) == 0)
        return "repeated " + ProtoType(ListElement(t));
    return t;
}

std::string ProtoSchema(const Catalogue& cat)
{
    std::map<std::string, const Class*> byName;
    for (const Class& c : cat.classes)
        byName[c.name] = &c;
    std::set<std::string> reached;
    std::vector<std::string> open = {"GameDTO"};
    while (!open.empty())
    {
        std::string name = open.back();
        open.pop_back();
        if (!byName.count(name) || !reached.insert(name).second)
            continue;
        for (const Member& m : byName[name]->members)
            if (std::string k = ClassOfType(m.type); !k.empty())
                open.push_back(k);
    }
    std::string s = "// Written by dto_generator from vask/dto/DTOCatalogue.txt: change the catalogue, not this file.\n";
    s += "// The login answer's classes (GameDTO and what its members hold), own members only.\n";
    s += "syntax = \"proto3\";\npackage dtoproto;\n";
    for (const Class& c : cat.classes)
    {
        if (!reached.count(c.name))
            continue;
        s += "message " + c.name + " {\n";
        for (const Member& m : c.members)
            s += "  " + ProtoType(m.type) + " " + m.name + " = " + std::to_string(m.tag) + ";\n";
        s += "}\n";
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
    files.emplace_back("DTOCodecs.h", CodecHeader(cat));
    files.emplace_back("LoginAnswer.proto", ProtoSchema(cat));
    files.emplace_back("DTOCodecs.cpp", CodecFile(cat));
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
