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

// One own member: the tagged storage field and its accessor pair.
std::string MemberText(const Member& m)
{
    const std::string storage = "__" + m.name + "__", type = CppType(m.type);
    std::string s;
    s += "    KELTO_MEMBER(" + type + ", " + storage + ", .Attribute(::dto::FieldTag(" + std::to_string(m.tag) + ")));\n";
    s += "    " + type + " get_" + m.name + "() { return " + storage + "; }\n";
    s += "    void set_" + m.name + "(" + type + " value) { " + storage + " = value; }\n";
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
         "// slot order), the object that holds its tagged members and\n"
         "// DTO_ALTERATION_BLOCK, which gives a class the block behind its own members.\n"
         "//\n"
         "// Nearly every message arrives with an empty block, so a message holds only a\n"
         "// reference to the block's object, made when one of its members is first set\n"
         "// to something; the message mapping reads the object's members as the\n"
         "// message's own (the reference is declared inline).\n";
    // Its members are lists: the header names List itself, so that it compiles on its own.
    s += "#pragma once\n\n#include <cstdint>\n\n#include \"Runtime/Kelto/System/Collections/Generic/List.h\"\n"
         "#include \"vask/dto/DTO.h\"\n#include \"vask/dto/DTOFwd.h\"\n\n";
    s += "namespace dto\n{\nclass WithAlterDTO\n{\n    KELTO_SCRIPT_INTERFACE()\npublic:\n";
    for (const std::string& slot : cat.slots)
        s += "    virtual " + CppType(byName[slot]->type) + " get_" + slot + "() = 0;\n";
    s += "\nprotected:\n    ~WithAlterDTO() = default;\n};\n\n";
    s += "class AlterationBlock : public System::Object\n{\n    KELTO_SCRIPT_CLASS(System::Object)\npublic:\n";
    for (const Member& m : cat.block)
        s += "    KELTO_MEMBER(" + CppType(m.type) + ", __" + m.name + "__, .Attribute(::dto::FieldTag(" +
             std::to_string(m.tag) + ")));\n";
    s += "\n    // Stores into the block `held` names, making it first unless the value is null.\n";
    for (const Member& m : cat.block)
        s += "    static void Set_" + m.name + "(::Kelto::Ref<AlterationBlock>& held, " + CppType(m.type) + " value);\n";
    s += "};\n}  // namespace dto\n\n";
    s += "#define DTO_ALTERATION_BLOCK \\\n";
    s += "    KELTO_MEMBER(::dto::AlterationBlock*, __alterations__, \\\n"
         "                 .Flags(::Kelto::kFieldPrivate).Attribute(::dto::InlineTag())); \\\n";
    for (const Member& m : cat.block)
    {
        const std::string type = CppType(m.type);
        s += "    " + type + " get_" + m.name + "() override \\\n"
             "    { \\\n        return __alterations__.Get() ? __alterations__->__" + m.name + "__.Get() : nullptr; \\\n    } \\\n";
        s += "    void set_" + m.name + "(" + type + " value) { ::dto::AlterationBlock::Set_" + m.name +
             "(__alterations__, value); } \\\n";
    }
    s += "    static_assert(true, \"\")\n";
    return s;
}

std::string ClassHeader(const Class& c)
{
    std::string s = kBanner;
    s += "#pragma once\n\n#include \"vask/dto/DTO.h\"\n#include \"vask/dto/DTOCodecs.h\"\n#include \"vask/dto/WithAlterDTO.h\"\n\n";
    s += "namespace dto\n{\nclass " + c.name + " : public DTO, public WithAlterDTO\n{\n";
    s += "    KELTO_SCRIPT_CLASS(DTO)\n";
    // No constructor and no member initialiser is written, so a new message
    // holds no reference until one is set.
    s += "    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<WithAlterDTO>())\n"
         "                            .Attribute(ContractTag(" + std::to_string(c.contract) + ", &kCodec_" + c.name + "))\n"
         "                            .ConstructedEmpty())\n";
    s += "public:\n";
    s += "    static constexpr int32_t kDTO_ID = " + std::to_string(c.contract) + ";\n";
    s += "    int32_t get_DTO_ID() override { return kDTO_ID; }\n\n";
    for (const Member& m : c.members)
        s += MemberText(m);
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
        s += "KELTO_DEFINE(dto::WithAlterDTO)\n\nKELTO_DEFINE(dto::AlterationBlock)\n\n";
        for (const Member& m : cat.block)
            s += "void dto::AlterationBlock::Set_" + m.name + "(::Kelto::Ref<AlterationBlock>& held, " + CppType(m.type) +
                 " value)\n{\n    if (held.Get() == nullptr)\n    {\n        if (value == nullptr)\n            return;\n"
                 "        held = ::Kelto::New<AlterationBlock>();\n    }\n    held->__" + m.name + "__ = value;\n}\n\n";
        s += "// The registration table, in catalogue order.\nvoid dto::DTORegistration::RegisterDTOs()\n{\n";
        for (const Class& c : cat.classes)
            s += "    RegisterDTO(" + std::to_string(c.contract) + ", ::Kelto::ClassOf<" + c.name + ">());\n";
        s += "}\n\n";
    }
    for (size_t i = begin; i < end; ++i)
    {
        const Class& c = cat.classes[i];
        s += "KELTO_DEFINE(dto::" + c.name + ")\n";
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

std::string ListElement(const std::string& t)
{
    return t.substr(5, t.size() - 6);
}

// The tag's bytes as one little-endian word (a template argument) and their number.
std::pair<std::string, size_t> TagWord(const Member& m)
{
    std::string bytes = std::string(1, static_cast<char>(LeftValue(m.type))) + Varint(static_cast<unsigned long>(m.tag) << 2);
    unsigned long word = 0;
    for (size_t i = 0; i < bytes.size() && i < 4; ++i)
        word |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lx", word);
    return {hex, bytes.size()};
}

bool IsFixed(const std::string& t)
{
    return t == "int32" || t == "bool" || t == "int64" || t == "float64";
}

// The most a member of fixed size writes: its tag word and a number.
int FixedRoom(const std::string& t)
{
    return t == "int64" || t == "float64" ? 4 + 10 : 4 + 5;
}

std::string Storage(const Member& m)
{
    return "v->__" + m.name + "__";
}

// One member's line in its class's encoder (`room` is the run of fixed
// members it opens, 0 inside a run or for a member of another kind).
std::string EncodeMember(const Member& m, int room)
{
    auto [word, n] = TagWord(m);
    const std::string tagArgs = "<" + word + ", " + std::to_string(n) + ">";
    const std::string field = Storage(m);
    std::string s;
    if (room > 0)
        s += "    if (!RoomAt(b, p, " + std::to_string(room) + ")) [[unlikely]]\n        return Restart(v, b, index, depth);\n";
    if (m.type == "int32")
        return s + "    p = W32" + tagArgs + "(out, p, " + field + ");\n";
    if (m.type == "bool")
        return s + "    p = W32" + tagArgs + "(out, p, " + field + " ? 1 : 0);\n";
    if (m.type == "int64")
        return s + "    p = W64" + tagArgs + "(out, p, " + field + ");\n";
    if (m.type == "float64")
        return s + "    p = W64" + tagArgs + "(out, p, ProtoHelper::Double2Long(" + field + "));\n";
    if (m.type == "string")
        return "    p = PutText" + tagArgs + "(" + field + ", b, p);\n";
    if (m.type.rfind("list<", 0) == 0)
    {
        std::string e = ListElement(m.type);
        s = "    if (auto* x = " + field + ".Get())\n    {\n        static uint32_t last = 0;\n";
        if (e == "int32" || e == "int64")
            s += "        p = PutNumbers" + tagArgs + "(x, b, p, depth + 1, last, " + (e == "int32" ? "0x11" : "0x15") + ");\n";
        else
            s += "        p = PutMessages" + tagArgs + "(x, b, p, depth + 1, last, &Encode_" + e + ");\n";
        return s + "    }\n";
    }
    return "    p = PutMessage" + tagArgs + "(" + field + ".Get(), b, p, depth + 1, &Encode_" + m.type + ");\n";
}

// One member's line in its class's decoder: taken when the bytes at p are
// its tag in the usual form, else left to the next member's line and, at
// the end, to the interpreter.
std::string DecodeMember(const Member& m)
{
    auto [word, n] = TagWord(m);
    const std::string tagArgs = "<" + word + ", " + std::to_string(n) + ">";
    const std::string N = std::to_string(n);
    const std::string field = Storage(m);
    if (m.type == "int32" || m.type == "bool")
        return "    p = Take32" + tagArgs + "(d, in, p, stop, " + field + ");\n";
    if (m.type == "int64" || m.type == "float64")
        return "    p = Take64" + tagArgs + "(d, in, p, stop, " + field + ");\n";
    std::string s = "    if (Is" + tagArgs + "(in, p, stop)";
    if (m.type == "string")
        return s + ")\n        p = ReadTextAt(d, p + " + N + ", stop, " + field + ");\n";
    s += " && depth < kMaxDepth)\n";
    if (m.type.rfind("list<", 0) == 0)
    {
        std::string e = ListElement(m.type);
        if (e == "int32" || e == "int64")
            return s + "        p = ReadNumbersAt(d, p, " + N + ", stop, " + (e == "int32" ? "0x11" : "0x15") + ", " + field + ");\n";
        return s + "        p = ReadMessagesAt(d, p, " + N + ", stop, depth + 2, &Decode_" + e + ", " + field + ");\n";
    }
    return s + "        p = ReadMessageAt(d, p, " + N + ", stop, depth + 1, &Decode_" + m.type + ", " + field + ");\n";
}

const char* kCodecSupport = R"(namespace
{
using namespace vask::core;
using namespace vask::core::codec;
using System::Collections::Generic::List;

// ---- Writing -------------------------------------------------------------------------------
template <class T>
int32_t Restart(T* v, ByteArray* b, int32_t index, int32_t depth)
{
    return EncodeByInterpreter(T::KeltoStaticClass(), v, b, index, depth);
}

template <uint32_t Tag, int32_t N>
int32_t PutText(System::String* x, ByteArray* b, int32_t p)
{
    if (x == nullptr)
        return p;
    const uint32_t tag = Tag;
    p = PutTag<N>(b, p, reinterpret_cast<const char*>(&tag));
    return p + WriteText(x, b, p);
}

template <uint32_t Tag, int32_t N, class E>
int32_t PutMessage(E* x, ByteArray* b, int32_t p, int32_t depth, int32_t (*encode)(E*, ByteArray*, int32_t, int32_t))
{
    if (x == nullptr)
        return p;
    const uint32_t tag = Tag;
    p = PutTag<N>(b, p, reinterpret_cast<const char*>(&tag));
    return p + encode(x, b, p, depth);
}

template <class E>
void CheckItems(List<E>* list)
{
    if (list->_size > 0 && (list->_items.Get() == nullptr || list->_items->m_Length < list->_size))
        Kelto::ThrowIndexOutOfRange();
}

template <uint32_t Tag, int32_t N, class E>
int32_t PutNumbers(List<E>* list, ByteArray* b, int32_t p, int32_t depth, uint32_t& last, uint8_t listTag)
{
    const uint32_t tag = Tag;
    const int32_t index = PutTag<N>(b, p, reinterpret_cast<const char*>(&tag));
    const int32_t reserve = OpenBody(b, index, depth, last);
    p = PutListTag(b, index + reserve, listTag);
    CheckItems(list);
    const int32_t count = list->_size;
    const E* items = count > 0 ? list->_items->Elements() : nullptr;
    constexpr int32_t kLongest = sizeof(E) == 4 ? 5 : 10;
    int32_t i = 0;
    // Unchecked when all of them fit at their longest.
    if (static_cast<int64_t>(b->m_Length) - p >= static_cast<int64_t>(count) * kLongest)
    {
        uint8_t* out = b->Elements();
        for (; i < count; ++i)
            if constexpr (sizeof(E) == 4)
                p += PutVarint32(static_cast<uint32_t>(items[i]), out + p);
            else
                p += PutVarint64(static_cast<uint64_t>(items[i]), out + p);
    }
    for (; i < count; ++i)
        p += ProtoHelper::WriteVariant(items[i], b, p);
    return index + CloseBody(b, index, reserve, p, last);
}

template <uint32_t Tag, int32_t N, class E>
int32_t PutMessages(List<E*>* list, ByteArray* b, int32_t p, int32_t depth, uint32_t& last,
                    int32_t (*encode)(E*, ByteArray*, int32_t, int32_t))
{
    const uint32_t tag = Tag;
    const int32_t index = PutTag<N>(b, p, reinterpret_cast<const char*>(&tag));
    const int32_t reserve = OpenBody(b, index, depth, last);
    p = PutListTag(b, index + reserve, 0x03);
    CheckItems(list);
    const int32_t count = list->_size;
    for (int32_t i = 0; i < count; ++i)
        p += encode(Kelto::NotNull(static_cast<E*>(list->_items->Elements()[i].Get())), b, p, depth + 1);
    return index + CloseBody(b, index, reserve, p, last);
}

// ---- Reading -------------------------------------------------------------------------------
int32_t ReadTextAt(ByteArray* d, int32_t at, int64_t stop, Kelto::Ref<System::String>& field)
{
    // The usual text: under 128 bytes and inside the body, read here with its
    // one-byte length (ProtoHelper::ReadString gives the same string).
    const uint8_t* in = d->Elements() + at;
    if (stop - at >= 1 && in[0] > 0 && in[0] < 0x80 && stop - at - 1 >= in[0])
    {
        field = System::String::FromUTF8(std::string_view(reinterpret_cast<const char*>(in + 1), in[0]));
        return at + 1 + in[0];
    }
    System::String* x = nullptr;
    const int32_t n = ProtoHelper::ReadString(d, at, x);
    if (stop - at < n)
        Overrun();
    field = x;
    return at + n;
}

template <class E>
int32_t ReadMessageAt(ByteArray* d, int32_t p, int32_t tn, int64_t stop, int32_t depth,
                      int32_t (*decode)(ByteArray*, int32_t, int64_t, E*, int32_t), Kelto::Ref<E>& field)
{
    E* x = Kelto::New<E>();
    const int32_t at = p + tn;
    const int32_t n = decode(d, at, stop, x, depth);
    if (stop - at < n)
        Overrun();
    field = x;
    return at + n;
}

// A list of numbers (at p, its tag tn bytes long) in the usual form, read
// into a list made as long as the elements; p itself when the form differs.
template <class E>
int32_t ReadNumbersAt(ByteArray* d, int32_t p, int32_t tn, int64_t stop, uint8_t listTag, Kelto::Ref<List<E>>& field)
{
    int32_t rest = 0;
    const int32_t h = PeekList(d, p + tn, stop, listTag, rest);
    if (h == 0)
        return p;
    int32_t at = p + tn + h;
    const int32_t end = at + rest;
    auto* x = Kelto::New<List<E>>(CountNumbers(d->Elements() + at, rest));
    // Stored in place while the counted room lasts (it holds every number of
    // a well-formed list), added past it.
    E* const items = x->_items.Get() != nullptr ? x->_items->Elements() : nullptr;
    const int32_t room = x->get_Capacity();
    while (at < end)
    {
        E e = 0;
        int32_t j;
        if constexpr (sizeof(E) == 4)
            j = ReadI32(d, at, e);
        else
            j = ReadI64(d, at, e);
        if (end - at < j)
            Overrun();
        if (x->_size < room) [[likely]]
            items[x->_size++] = e;
        else
            x->Add(e);
        at += j;
    }
    field = x;
    return at;
}

template <class E>
int32_t ReadMessagesAt(ByteArray* d, int32_t p, int32_t tn, int64_t stop, int32_t depth,
                       int32_t (*decode)(ByteArray*, int32_t, int64_t, E*, int32_t), Kelto::Ref<List<E*>>& field)
{
    int32_t rest = 0;
    const int32_t h = PeekList(d, p + tn, stop, 0x03, rest);
    if (h == 0)
        return p;
    int32_t at = p + tn + h;
    const int32_t end = at + rest;
    auto* x = Kelto::New<List<E*>>(CountBodies(d->Elements() + at, rest));
    const int32_t room = x->get_Capacity();
    while (at < end)
    {
        if (depth > kMaxDepth)
            TooDeep();
        E* e = Kelto::New<E>();
        const int32_t j = decode(d, at, end, e, depth);
        if (j <= 0)
            EmptyElement();
        if (end - at < j)
            Overrun();
        // As for numbers; each store goes through the barrier.
        if (x->_size < room) [[likely]]
            x->_items->Elements()[x->_size++] = e;
        else
            x->Add(e);
        at += j;
    }
    field = x;
    return at;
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
    // The block's members, the same in every class and mostly absent (a
    // message without a block object has none): one function each writes a
    // member, one writes the block; they are read through the interpreter.
    s += "\n";
    for (const Member& m : cat.block)
    {
        auto [word, n] = TagWord(m);
        const std::string tagArgs = "<" + word + ", " + std::to_string(n) + ">";
        s += "[[gnu::noinline]] int32_t Block" + m.name + "(" + CppType(m.type) +
             " x, ByteArray* b, int32_t p, int32_t depth)\n{\n";
        if (m.type.rfind("list<", 0) == 0)
        {
            std::string e = ListElement(m.type);
            s += "    static uint32_t last = 0;\n";
            if (e == "int32" || e == "int64")
                s += "    return PutNumbers" + tagArgs + "(x, b, p, depth + 1, last, " + (e == "int32" ? "0x11" : "0x15") + ");\n";
            else
                s += "    return PutMessages" + tagArgs + "(x, b, p, depth + 1, last, &Encode_" + e + ");\n";
        }
        else
            s += "    return PutMessage" + tagArgs + "(x, b, p, depth + 1, &Encode_" + m.type + ");\n";
        s += "}\n\n";
    }
    s += "[[gnu::noinline]] int32_t EncodeBlock(AlterationBlock* a, ByteArray* b, int32_t p, int32_t depth)\n{\n";
    for (const Member& m : cat.block)
        s += "    if (auto* x = a->__" + m.name + "__.Get())\n        p = Block" + m.name + "(x, b, p, depth);\n";
    s += "    return p;\n}\n";
    for (const Class& c : cat.classes)
    {
        s += "\nint32_t Encode_" + c.name + "(" + c.name + "* v, ByteArray* b, int32_t index, int32_t depth)\n{\n";
        bool fixed = false;
        for (const Member& m : c.members)
            fixed = fixed || IsFixed(m.type);
        s += "    static uint32_t last = 0;\n    const int32_t reserve = OpenBody(b, index, depth, last);\n";
        if (fixed)
            s += "    uint8_t* const out = b->Elements();\n";
        s += "    int32_t p = index + reserve;\n";
        for (size_t i = 0; i < c.members.size(); ++i)
        {
            int room = 0;
            if (IsFixed(c.members[i].type) && (i == 0 || !IsFixed(c.members[i - 1].type)))
                for (size_t j = i; j < c.members.size() && IsFixed(c.members[j].type); ++j)
                    room += FixedRoom(c.members[j].type);
            s += EncodeMember(c.members[i], room);
        }
        s += "    if (AlterationBlock* a = v->__alterations__.Get())\n        p = EncodeBlock(a, b, p, depth);\n";
        s += "    return CloseBody(b, index, reserve, p, last);\n}\n";
        s += "\nint32_t Decode_" + c.name + "(ByteArray* d, int32_t index, int64_t end, " + c.name +
             "* v, int32_t depth)\n{\n";
        s += "    int32_t left = 0;\n    int32_t p = index + ReadI32(d, index, left);\n    if (left < 1)\n"
             "        return p - index;\n    if (end - p < left)\n        LengthOverrun();\n"
             "    const int32_t start = p;\n    const int64_t stop = static_cast<int64_t>(p) + left;\n";
        s += std::string(c.members.empty() ? "" : "    const uint8_t* in = d->Elements();\n");
        for (const Member& m : c.members)
            s += DecodeMember(m);
        s += "    return FinishBody(" + c.name + "::KeltoStaticClass(), v, d, index, p, start, stop, depth);\n}\n";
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
