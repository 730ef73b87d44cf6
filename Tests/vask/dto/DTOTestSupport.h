// Helpers shared by the message catalogue's tests: the reference tag tables
// (Tests/fixtures/dto/TagTables.txt), a reflective filler that sets every
// member of a message, and a deep comparison of two messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "vask/core/MessageMapping.h"

namespace dto::testing
{
// One expected member, read from a single word of the form name=tag:kind. The kind is kept as text
// so that it can be compared with what KindWord says of the real descriptor.
struct RefMember
{
    std::string name;
    int32_t tag = 0;
    std::string kind;
};

struct RefClass
{
    std::string name;
    int32_t id = 0;
    std::vector<RefMember> members;
};

// The block is a bare member list because its line carries neither a name nor an id; a second
// block line would replace the first.
struct TagTables
{
    std::vector<RefClass> classes;    // registration order
    std::vector<RefClass> envelopes;  // ZuvRequest, ZuvResponse
    std::vector<RefMember> block;
};

// Reads the stream to its end, so the caller must already have taken the words before the members.
// A line without members gives an empty list.
inline std::vector<RefMember> ParseMembers(std::istringstream& words)
{
    std::vector<RefMember> members;
    std::string w;
    while (words >> w)
    {
        // For "a=12:int64", eq is 1 and colon is 4, so the tag is the two characters from index 2,
        // "12", and the kind is the rest, "int64". Words are split at white space, so a kind such
        // as list<int32> must be written without blanks.
        size_t eq = w.find('='), colon = w.find(':');
        members.push_back({w.substr(0, eq), std::stoi(w.substr(eq + 1, colon - eq - 1)), w.substr(colon + 1)});
    }
    return members;
}

inline TagTables LoadTagTables()
{
    TagTables t;
    std::ifstream in(LUDRA_TEST_FIXTURES "/dto/TagTables.txt");
    // The expectation does not stop the test: with no file the loop below reads nothing and the
    // tables come back empty.
    EXPECT_TRUE(in.good()) << "the tag tables fixture is missing";
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "block")
        {
            // Handled before an id is read: taking the first member as a number would put the
            // stream in a failed state and lose the whole list.
            t.block = ParseMembers(words);
            continue;
        }
        RefClass c;
        // An envelope's line has the keyword before its name, while a class's line starts with the
        // name itself; id and members follow alike in both.
        bool envelope = first == "envelope";
        if (envelope)
            words >> c.name;
        else
            c.name = first;
        words >> c.id;
        c.members = ParseMembers(words);
        (envelope ? t.envelopes : t.classes).push_back(c);
    }
    return t;
}

// The kind word of a member descriptor, in the fixture's vocabulary.
inline std::string KindWord(vask::core::ProtoExFieldDesc* d)
{
    // Lists come first and recurse into their item, so a list of int64 members reads
    // "list<int64>".
    if (d->get_IsList())
        return "list<" + KindWord(d->CreateListItemDesc()) + ">";
    if (d->fieldType == System::Object::KeltoStaticClass())
        return "object";
    // A raw id is one of the format's own value types, any other id is that of a message class. An
    // unlisted raw id still gives a word, such as "raw6", so that a failed comparison shows it.
    vask::core::ProtoExID* id = d->GetProtoExID();
    if (id->raw)
        switch (id->id)
        {
        case 4:
            return "int32";
        case 5:
            return "int64";
        case 7:
            return "float64";
        case 8:
            return "bool";
        case 9:
            return "string";
        default:
            return "raw" + std::to_string(id->id);
        }
    // An id without a mapping gives, for example, "unregistered 57" in place of a class name.
    vask::core::MessageInfo* info = vask::core::MessageMapping::GetInfo(id);
    return info ? info->creater->type->name.c_str() : "unregistered " + std::to_string(id->id);
}

// The public instance fields of a message class, in declaration order.
inline std::vector<Kelto::ScriptField*> MessageFields(Kelto::ScriptClass* k)
{
    std::vector<Kelto::ScriptField*> fields;
    for (Kelto::ScriptField* f : k->fields)
        if (!(f->flags & Kelto::kFieldStatic) && (f->flags & Kelto::kFieldAccessMask) == Kelto::kFieldPublic)
            fields.push_back(f);
    return fields;
}

// A list object through its class's own methods, as the format sees it.
inline Kelto::ScriptMethod* ListMethod(Kelto::ScriptClass* k, const char* name)
{
    // Takes the first method of that name without looking at its parameters. The helpers below
    // invoke the result at once, so they must be given a real list.
    for (Kelto::ScriptMethod* m : k->methods)
        if (m->name == name)
            return m;
    ADD_FAILURE() << "no " << name << " on " << k->name.c_str();
    return nullptr;
}
inline int32_t ListCount(System::Object* list)
{
    // The invoker hands back the count as a boxed object, hence the Unbox.
    return *Kelto::Unbox<int32_t>(ListMethod(list->GetKeltoClass(), "get_Count")->invoker(list, nullptr));
}
inline System::Object* ListItem(System::Object* list, int32_t index)
{
    // The invoker takes a value argument by its address.
    void* args[1] = {&index};
    return ListMethod(list->GetKeltoClass(), "get_Item")->invoker(list, args);
}
// For a list of numbers `value` is the address of the number, for a list of objects it is the
// object pointer itself, as Fill passes them.
inline void ListAddValue(System::Object* list, void* value)
{
    void* args[1] = {value};
    ListMethod(list->GetKeltoClass(), "Add")->invoker(list, args);
}

// The class must already be registered, since its creater is taken from the mapping without a null
// check.
inline System::Object* NewMessage(Kelto::ScriptClass* k)
{
    return vask::core::MessageMapping::GetInfo(k)->creater->Create();
}

// The inline fields of a message class (the alteration block's object),
// whose object's fields are members of the message.
inline std::vector<Kelto::ScriptField*> InlineFields(Kelto::ScriptClass* k)
{
    std::vector<Kelto::ScriptField*> fields;
    for (Kelto::ScriptField* f : k->fields)
        for (Kelto::ScriptClass* a : f->attributes)
            if (a == vask::core::ProtoExInlineAttribute::KeltoStaticClass())
                fields.push_back(f);
    return fields;
}

// Sets every member of `o`: numbers from `seed` (int64 above 2^31, negative
// on odd seeds), flags true, texts, lists of two elements, nested messages
// filled down to `depth` levels (empty below); the block's object is made and
// filled alike.
inline void Fill(System::Object* o, int depth, int32_t seed)
{
    for (Kelto::ScriptField* f : MessageFields(o->GetKeltoClass()))
    {
        Kelto::ScriptClass* t = f->type->klass;
        char* p = reinterpret_cast<char*>(o) + f->offset;
        // Stepped before each member, so that neighbours get different values and a swapped pair
        // shows up in Difference.
        ++seed;
        if (t == Kelto::ClassOf<int32_t>())
        {
            // Seed 2 gives 2000 and seed 3 gives -3. The product has to fit an int32, which limits
            // the starting seed and the depth, as nested seeds are multiplied on each level.
            int32_t v = seed % 2 ? -seed : seed * 1000;
            std::memcpy(p, &v, sizeof v);
        }
        else if (t == Kelto::ClassOf<int64_t>())
        {
            // Seed 2 gives 8589934594 and seed 3 gives -8589934595; neither survives being cut to
            // 32 bits.
            int64_t v = (int64_t{1} << 33) + seed;
            if (seed % 2)
                v = -v;
            std::memcpy(p, &v, sizeof v);
        }
        else if (t == Kelto::ClassOf<bool>())
            *reinterpret_cast<bool*>(p) = true;
        else if (t == Kelto::ClassOf<double>())
        {
            // A fraction such as 2.8 has no exact binary form, so a detour through a float would
            // change its bytes.
            double v = 0.8 + seed;
            std::memcpy(p, &v, sizeof v);
        }
        else if (t == System::String::KeltoStaticClass())
            Kelto::SetFieldValue(o, f, Kelto::Str("text " + std::to_string(seed) + " \xE6\x96\x87"));
        else if (vask::core::IsListType(t))
        {
            System::Object* list = Kelto::AllocateObject(t);
            Kelto::ScriptClass* e = t->genericArguments[0];
            for (int32_t i = 0; i < 2; ++i)
            {
                if (e == Kelto::ClassOf<int32_t>())
                {
                    // Seed 1 gives the elements 0 and 1, so a zero inside a list can occur too.
                    int32_t v = seed + i - 1;
                    ListAddValue(list, &v);
                }
                else if (e == Kelto::ClassOf<int64_t>())
                {
                    int64_t v = (int64_t{1} << 40) - seed * (i + 1);
                    ListAddValue(list, &v);
                }
                else
                {
                    // Any element class other than the two integers is built as a message and has
                    // to be registered as one.
                    System::Object* m = NewMessage(e);
                    // Adding `i` keeps the two elements apart: seed 2 fills them from 14 and 15.
                    // The depth is what ends the recursion for a class that contains itself.
                    if (depth > 0)
                        Fill(m, depth - 1, seed * 7 + i);
                    ListAddValue(list, m);
                }
            }
            Kelto::SetFieldValue(o, f, list);
        }
        else
        {
            // At depth 0 the nested message is still set, so the member is present but empty
            // rather than null.
            System::Object* m = NewMessage(t);
            if (depth > 0)
                Fill(m, depth - 1, seed * 3);
            Kelto::SetFieldValue(o, f, m);
        }
    }
    for (Kelto::ScriptField* f : InlineFields(o->GetKeltoClass()))
    {
        System::Object* held = Kelto::AllocateObject(f->type->klass);
        // The depth is not reduced, because the block's members count as the message's own and not
        // as a level below it.
        Fill(held, depth, ++seed);
        Kelto::SetFieldValue(o, f, held);
    }
}

// Empty when the two messages hold the same values, else where they differ.
inline std::string Difference(System::Object* a, System::Object* b, const std::string& path = "")
{
    // Two nulls are equal; a null against an empty object is a difference.
    if (a == nullptr || b == nullptr)
        return a == b ? "" : path + ": one is null";
    Kelto::ScriptClass* k = a->GetKeltoClass();
    // Everything below reads both objects through the one class `k`, so the classes must match
    // first.
    if (k != b->GetKeltoClass())
        return path + ": classes differ";
    if (k == System::String::KeltoStaticClass())
        return static_cast<System::String*>(a)->ToUTF8() == static_cast<System::String*>(b)->ToUTF8()
                   ? ""
                   : path + ": texts differ";
    if (vask::core::IsListType(k))
    {
        int32_t n = ListCount(a);
        // Equal counts make each index valid in both lists. The first difference found ends the
        // search, with a path such as ".items[1].x: values differ".
        if (n != ListCount(b))
            return path + ": counts differ";
        for (int32_t i = 0; i < n; ++i)
        {
            std::string d = Difference(ListItem(a, i), ListItem(b, i), path + "[" + std::to_string(i) + "]");
            if (!d.empty())
                return d;
        }
        return "";
    }
    if (k->isPrimitive)
    {
        // Boxes: compare the value bytes.
        size_t size = 8;
        // Only the width of the value counts; bytes of the box beyond it are not part of the
        // value.
        if (k == Kelto::ClassOf<bool>() || k == Kelto::ClassOf<int8_t>())
            size = 1;
        else if (k == Kelto::ClassOf<int16_t>() || k == Kelto::ClassOf<char16_t>())
            size = 2;
        else if (k == Kelto::ClassOf<int32_t>() || k == Kelto::ClassOf<float>())
            size = 4;
        // Floating-point values are compared by their bits, so 0.0 and -0.0 differ while two NaNs
        // of the same bits are equal.
        return std::memcmp(reinterpret_cast<char*>(a) + Kelto::kBoxOffset,
                           reinterpret_cast<char*>(b) + Kelto::kBoxOffset, size) == 0
                   ? ""
                   : path + ": values differ";
    }
    // Visited objects are not remembered, so the messages must not refer back to themselves. Trees
    // such as Fill builds end at their leaves.
    for (Kelto::ScriptField* f : MessageFields(k))
    {
        std::string d =
            Difference(Kelto::GetFieldValue(a, f), Kelto::GetFieldValue(b, f), path + "." + f->name.c_str());
        if (!d.empty())
            return d;
    }
    // An absent block's members are all null.
    for (Kelto::ScriptField* f : InlineFields(k))
    {
        System::Object* x = Kelto::GetFieldValue(a, f);
        System::Object* y = Kelto::GetFieldValue(b, f);
        // The members are walked even when one block is missing, so an absent block equals a
        // present one whose members are all null. The path leaves out the block's own field, since
        // its members belong to the message.
        for (Kelto::ScriptField* g : MessageFields(f->type->klass))
        {
            std::string d =
                Difference(x != nullptr ? Kelto::GetFieldValue(x, g) : nullptr,
                           y != nullptr ? Kelto::GetFieldValue(y, g) : nullptr, path + "." + g->name.c_str());
            if (!d.empty())
                return d;
        }
    }
    return "";
}
}  // namespace dto::testing
