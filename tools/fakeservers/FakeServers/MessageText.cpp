/*
 * Builds message objects, loose parameters and raw bytes from the notation scenarios are written
 * in. Messages and parameters take two passes: Reader turns the characters into a tree of Tokens
 * without knowing types, then Build and Typed walk that tree and let the message's field
 * descriptions decide how each token is read. A parameter has no declared type, so its own
 * spelling decides. Both passes report through one TextError, where the first failure stays, so it
 * has to arrive with an empty message. Hexadecimal text and setting a member by tag stand apart
 * from this road.
 */
#include "tools/fakeservers/FakeServers/MessageText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/core/MessageMapping.h"
#include "vask/dto/DTORegistration.h"

namespace fakeservers
{
namespace
{
using vask::core::ProtoExFieldDesc;

// A parsed value before its member's type is known: numbers keep their text
// so that the type decides how they are read.
struct Token
{
    enum Kind
    {
        Number,
        Text,
        Flag,
        List,
        Message,
    } kind = Number;
    std::string text;  // the number's digits, or the text's contents
    bool wide = false;  // a trailing L
    bool flag = false;
    std::vector<Token> items;
    std::string className;  // may be empty: the member's type names it
    std::vector<std::string> names;  // a message's members, in the order written
    std::vector<Token> members;
    // Where the value starts in the text, so that a type error found after parsing can still point
    // at it.
    size_t offset = 0;
};

// A recursive descent parser that only moves forward. It keeps a view of the text and a reference
// to the error, so both must outlive it; At tells the caller where to go on.
class Reader
{
public:
    Reader(std::string_view text, size_t at, TextError& error) : m_Text(text), m_At(at), m_Error(error) {}

    size_t At() const { return m_At; }

    void Blanks()
    {
        while (m_At < m_Text.size() && (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\r' ||
                                        m_Text[m_At] == '\n'))
            ++m_At;
    }
    bool AtEnd()
    {
        Blanks();
        return m_At >= m_Text.size();
    }
    // Keeps the first failure, which is the innermost one, as the outer calls merely pass false
    // on. Returning false lets callers write "Take(x) || Fail(...)".
    bool Fail(const std::string& message)
    {
        if (m_Error.message.empty())
        {
            m_Error.offset = m_At;
            m_Error.message = message;
        }
        return false;
    }
    // Skips blanks before looking, and they stay skipped even when the character is not there.
    bool Take(char c)
    {
        Blanks();
        if (m_At < m_Text.size() && m_Text[m_At] == c)
        {
            ++m_At;
            return true;
        }
        return false;
    }
    static bool NameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    // Returns an empty name, without recording an error, when no name character follows; the
    // caller words the failure. A leading digit is accepted here.
    std::string Name()
    {
        Blanks();
        size_t from = m_At;
        while (m_At < m_Text.size() && NameChar(m_Text[m_At]))
            ++m_At;
        return std::string(m_Text.substr(from, m_At - from));
    }

    // The first character picks the form of the value. The outermost value has depth 0 and each
    // list or message adds one; the bound limits the recursion here and also in Build and Typed,
    // which later walk the same tree.
    bool Value(Token& t, int depth)
    {
        Blanks();
        t.offset = m_At;
        if (depth > kMaxTextDepth)
            return Fail("nested deeper than " + std::to_string(kMaxTextDepth) + " levels");
        if (m_At >= m_Text.size())
            return Fail("a value is missing");
        const char c = m_Text[m_At];
        if (c == '"')
            return Quoted(t);
        if (c == '[')
        {
            ++m_At;
            t.kind = Token::List;
            if (Take(']'))
                return true;
            do
            {
                // The slot is made first and filled in place. Nested values grow the slot's own
                // vectors, not this one, so the reference stays good during the call. A comma
                // demands another value: "[1,]" fails at the bracket.
                t.items.emplace_back();
                if (!Value(t.items.back(), depth + 1))
                    return false;
            } while (Take(','));
            return Take(']') || Fail("']' or ',' expected");
        }
        if (c == '(')
            return Members(t, depth);
        // A number must open with a sign or a digit, so ".5" is not one and ends as an unexpected
        // character below.
        if (c == '-' || c == '+' || (c >= '0' && c <= '9'))
            return Number(t);
        std::string name = Name();
        if (name.empty())
            return Fail(std::string("unexpected '") + c + "'");
        if (name == "true" || name == "false")
        {
            t.kind = Token::Flag;
            t.flag = name == "true";
            return true;
        }
        // The bracket is looked for here, before Members would do it, so that a bare word is
        // reported by its name.
        Blanks();
        if (m_At >= m_Text.size() || m_Text[m_At] != '(')
            return Fail("'" + name + "' is not a value (a message needs its members in brackets)");
        t.className = name;
        return Members(t, depth);
    }

private:
    // Fills names and members in step: the same index in both is one member, which Build relies
    // on. A name written twice is kept twice.
    bool Members(Token& t, int depth)
    {
        t.kind = Token::Message;
        if (!Take('('))
            return Fail("'(' expected");
        if (Take(')'))
            return true;
        do
        {
            std::string name = Name();
            if (name.empty())
                return Fail("a member name expected");
            if (!Take('='))
                return Fail("'=' expected after " + name);
            t.names.push_back(name);
            t.members.emplace_back();
            if (!Value(t.members.back(), depth + 1))
                return false;
        } while (Take(','));
        return Take(')') || Fail("')' or ',' expected");
    }

    bool Number(Token& t)
    {
        t.kind = Token::Number;
        size_t from = m_At;
        if (m_Text[m_At] == '-' || m_Text[m_At] == '+')
            ++m_At;
        // Gathers the characters loosely and leaves the verdict to Integer and Decimal: "1.2.3" is
        // taken whole here and refused there. A sign inside counts only straight after an exponent
        // letter, as in "1e-5". The look back cannot leave the text, because the first character
        // taken is a sign or a digit.
        while (m_At < m_Text.size() && ((m_Text[m_At] >= '0' && m_Text[m_At] <= '9') || m_Text[m_At] == '.' ||
                                        m_Text[m_At] == 'e' || m_Text[m_At] == 'E' ||
                                        ((m_Text[m_At] == '-' || m_Text[m_At] == '+') &&
                                         (m_Text[m_At - 1] == 'e' || m_Text[m_At - 1] == 'E'))))
            ++m_At;
        t.text = std::string(m_Text.substr(from, m_At - from));
        if (m_At < m_Text.size() && m_Text[m_At] == 'L')
        {
            t.wide = true;
            ++m_At;
        }
        // Without this "12ab" would end as the number 12, with "ab" left over as the start of
        // something else.
        if (m_At < m_Text.size() && NameChar(m_Text[m_At]))
            return Fail("a number ends in '" + std::string(1, m_Text[m_At]) + "'");
        return true;
    }

    bool Quoted(Token& t)
    {
        t.kind = Token::Text;
        ++m_At;
        while (m_At < m_Text.size() && m_Text[m_At] != '"')
        {
            char c = m_Text[m_At++];
            if (c == '\\')
            {
                // A backslash as the last character leaves the loop with the position at the end,
                // which is then reported as a text that is not closed.
                if (m_At >= m_Text.size())
                    break;
                const char e = m_Text[m_At++];
                switch (e)
                {
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case '"': c = '"'; break;
                    case '\\': c = '\\'; break;
                    // Steps back so that the recorded offset is that of the unknown letter, not
                    // the one after it.
                    default: --m_At; return Fail(std::string("unknown escape \\") + e);
                }
            }
            t.text.push_back(c);
        }
        if (m_At >= m_Text.size())
            return Fail("a text is not closed");
        ++m_At;
        return true;
    }

    std::string_view m_Text;
    size_t m_At;
    TextError& m_Error;
};

// Fail's counterpart for the second pass: the reader has moved on by then, so the offset comes
// from the token.
bool Fault(TextError& error, const Token& at, const std::string& message)
{
    if (error.message.empty())
    {
        error.offset = at.offset;
        error.message = message;
    }
    return false;
}

// Both bounds are inclusive, and the whole text must be used up: "1.5" stops at the point and is
// refused.
bool Integer(const Token& t, int64_t low, int64_t high, int64_t& value, TextError& error)
{
    if (t.kind != Token::Number)
        return Fault(error, t, "a number expected");
    // strtoll sets errno on overflow but never clears it. For 64-bit members ERANGE is the only
    // sign of overflow: 9223372036854775808 comes back clamped to the largest value, which the
    // range test would let through.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.text.c_str(), &end, 10);
    if (t.text.empty() || *end != 0 || errno == ERANGE || v < low || v > high)
        return Fault(error, t, "'" + t.text + "' is not an integer of the member's size");
    value = v;
    return true;
}

bool Decimal(const Token& t, double& value, TextError& error)
{
    if (t.kind != Token::Number)
        return Fault(error, t, "a number expected");
    char* end = nullptr;
    value = std::strtod(t.text.c_str(), &end);
    // An overflowing text such as "1e999" is read as infinity, which the finite test refuses.
    if (t.text.empty() || *end != 0 || !std::isfinite(value))
        return Fault(error, t, "'" + t.text + "' is not a finite number");
    return true;
}

// "__level__" has 9 characters, so the 5 from index 2 are kept: "level". Names of four characters
// or fewer stay as they are.
std::string MemberName(const Kelto::ScriptField* field)
{
    std::string name = field->name.c_str();
    // The catalogue's members are stored as __name__ behind their accessors.
    if (name.size() > 4 && name.compare(0, 2, "__") == 0 && name.compare(name.size() - 2, 2, "__") == 0)
        name = name.substr(2, name.size() - 4);
    return name;
}

Kelto::ScriptClass* MessageClass(std::string_view name)
{
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        if (name == k->name.c_str())
            return k;
    return nullptr;
}

// Declared ahead because the two call each other: Typed needs Build for a nested message, Build
// needs Typed for each member.
System::Object* Build(const Token& t, Kelto::ScriptClass* type, TextError& error);

// The element type is known only at run time, so Add is found by name and parameter count and
// called through its invoker. The value must already be in the form the invoker takes.
void ListAdd(System::Object* list, void* value)
{
    for (Kelto::ScriptMethod* m : list->GetKeltoClass()->methods)
        if (m->name == "Add" && m->parameters.size() == 1)
        {
            void* args[1] = {value};
            m->invoker(list, args);
            return;
        }
}

// A value of a declared type, boxed for a member's setter (or null text).
System::Object* Typed(const Token& t, Kelto::ScriptClass* type, TextError& error, bool& ok)
{
    // Callers go by this flag, not by the pointer. It starts true because an empty list reaches
    // its return without setting it again.
    ok = true;
    int64_t i = 0;
    double d = 0;
    if (type == Kelto::ClassOf<int32_t>())
    {
        ok = Integer(t, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), i, error);
        return ok ? Kelto::Box<int32_t>(static_cast<int32_t>(i)) : nullptr;
    }
    if (type == Kelto::ClassOf<int64_t>())
    {
        ok = Integer(t, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), i, error);
        return ok ? Kelto::Box<int64_t>(i) : nullptr;
    }
    if (type == Kelto::ClassOf<double>())
    {
        ok = Decimal(t, d, error);
        return ok ? Kelto::Box<double>(d) : nullptr;
    }
    if (type == Kelto::ClassOf<bool>())
    {
        // Fault returns false, so one expression both records the error and clears the flag.
        ok = t.kind == Token::Flag || Fault(error, t, "true or false expected");
        return ok ? Kelto::Box<bool>(t.flag) : nullptr;
    }
    if (type == System::String::KeltoStaticClass())
    {
        ok = t.kind == Token::Text || Fault(error, t, "a text in double quotes expected");
        return ok ? Kelto::Str(t.text) : nullptr;
    }
    if (vask::core::IsListType(type))
    {
        if (t.kind != Token::List)
        {
            ok = Fault(error, t, "a list in square brackets expected");
            return nullptr;
        }
        Kelto::ScriptClass* element = type->genericArguments[0];
        System::Object* list = Kelto::AllocateObject(type);
        // Keeps the new list referenced while its items are read, since reading them allocates
        // further objects.
        Kelto::Ref<System::Object> held(list);
        for (const Token& item : t.items)
        {
            // Items may be lists or messages themselves; the first one that fails gives up the
            // whole list.
            System::Object* value = Typed(item, element, error, ok);
            if (!ok)
                return nullptr;
            // The invoker takes a value type by its address (inside the box)
            // and an object as itself.
            if (element == Kelto::ClassOf<int32_t>() || element == Kelto::ClassOf<int64_t>() ||
                element == Kelto::ClassOf<double>() || element == Kelto::ClassOf<bool>())
                ListAdd(list, reinterpret_cast<char*>(value) + Kelto::kBoxOffset);
            else
                ListAdd(list, value);
        }
        return list;
    }
    if (vask::core::MessageMapping::Has(type))
    {
        // The declared type goes along, so the text may leave the class name out, as in
        // GameDTO(player=(name="Bo")).
        System::Object* m = Build(t, type, error);
        ok = m != nullptr;
        return m;
    }
    ok = Fault(error, t, std::string("members of type ") + type->name.c_str() + " cannot be written as text");
    return nullptr;
}

// The type is the one the member declares, or null where nothing declares one; then the text has
// to name the class. Null comes back only after a fault was recorded.
System::Object* Build(const Token& t, Kelto::ScriptClass* type, TextError& error)
{
    if (t.kind != Token::Message)
    {
        Fault(error, t, "a message expected");
        return nullptr;
    }
    Kelto::ScriptClass* k = type;
    if (!t.className.empty())
    {
        k = MessageClass(t.className);
        if (k == nullptr)
        {
            Fault(error, t, "no message class " + t.className);
            return nullptr;
        }
        // A written class may replace the declared one only if it derives from it, otherwise the
        // member would receive an object of a foreign type.
        if (type != nullptr && !Kelto::IsSubclassOf(k, type))
        {
            Fault(error, t, t.className + " is not a " + type->name.c_str());
            return nullptr;
        }
    }
    // A null class gets here when neither the text nor the caller named one, as with a bare
    // "(a=1)" parameter; testing it first keeps null from the mapping.
    if (k == nullptr || !vask::core::MessageMapping::Has(k))
    {
        Fault(error, t, "a message needs its class name here");
        return nullptr;
    }
    vask::core::MessageInfo* info = vask::core::MessageMapping::GetInfo(k);
    System::Object* message = info->creater->Create();
    Kelto::Ref<System::Object> held(message);
    auto* descs = info->get_FieldDescList();
    // Members are set in the order written, so a repeated name is set again. Those not written
    // keep what the creater gave them.
    for (size_t m = 0; m < t.members.size(); ++m)
    {
        const std::string& name = t.names[m];
        const Token& value = t.members[m];
        ProtoExFieldDesc* desc = nullptr;
        for (int32_t i = 0; i < descs->get_Count() && desc == nullptr; ++i)
        {
            ProtoExFieldDesc* d = descs->get_Item(i);
            if (d->accessor->fieldInfo != nullptr && MemberName(d->accessor->fieldInfo) == name)
                desc = d;
        }
        if (desc == nullptr)
        {
            // Points at the member's value, as names carry no offset of their own.
            Fault(error, value, std::string(k->name.c_str()) + " has no member " + name);
            return nullptr;
        }
        bool ok = false;
        System::Object* v = Typed(value, desc->fieldType, error, ok);
        if (!ok)
            return nullptr;
        desc->SetValue(message, v);
    }
    return message;
}

// A parameter: its own text says its kind.
System::Object* Parameter(const Token& t, TextError& error)
{
    bool ok = false;
    switch (t.kind)
    {
        case Token::Text: return Kelto::Str(t.text);
        case Token::Flag: return Kelto::Box<bool>(t.flag);
        case Token::Message: return Build(t, nullptr, error);
        case Token::List: Fault(error, t, "a parameter cannot be a list"); return nullptr;
        case Token::Number: break;
    }
    // 7 becomes an int32, 7L an int64, 1.5 or 1e3 a double. Nothing widens by itself: 3000000000
    // without the L is refused. The L is tested first, so "1.5L" is tried as an integer and fails.
    Kelto::ScriptClass* type = Kelto::ClassOf<int32_t>();
    if (t.wide)
        type = Kelto::ClassOf<int64_t>();
    else if (t.text.find_first_of(".eE") != std::string::npos)
        type = Kelto::ClassOf<double>();
    return Typed(t, type, error, ok);
}
}  // namespace

// Reads one message starting at the given position and moves it past the message and the blanks
// behind it; what follows is left to the caller. The position stays put if parsing fails or the
// class name is missing, but has moved if building fails.
System::Object* ReadMessageText(std::string_view text, size_t& at, TextError& error)
{
    Reader reader(text, at, error);
    Token t;
    if (!reader.Value(t, 0))
        return nullptr;
    if (t.kind != Token::Message || t.className.empty())
    {
        Fault(error, t, "a message with its class name expected");
        return nullptr;
    }
    System::Object* message = Build(t, nullptr, error);
    reader.Blanks();
    at = reader.At();
    return message;
}

// Reads values until the text ends; an empty text gives none and succeeds. Values read before a
// failure stay in the vector. A null "any" means that stars are not allowed.
bool ReadParameterText(std::string_view text, Kelto::TracedVector<System::Object*>& values, TextError& error,
                       std::vector<size_t>* any)
{
    size_t at = 0;
    while (true)
    {
        Reader reader(text, at, error);
        if (reader.AtEnd())
            return true;
        at = reader.At();
        // A star counts only when it stands alone, before a blank or the end; "*5" goes on to the
        // parser, which refuses it.
        if (text[at] == '*' && (at + 1 == text.size() || text[at + 1] == ' ' || text[at + 1] == '\t'))
        {
            if (any == nullptr)
            {
                error.offset = at;
                error.message = "'*' stands only for a request's parameter";
                return false;
            }
            // Records the index counted from zero and puts a null in its place so that later
            // parameters keep their positions: "u1" * 7 records 1, and 7 lands at index 2.
            any->push_back(values.size());
            values.push_back(nullptr);
            ++at;
            continue;
        }
        Token t;
        if (!reader.Value(t, 0))
            return false;
        Kelto::Ref<System::Object> value = Parameter(t, error);
        // Null always means failure here, so a null among the values can only come from a star.
        if (value == nullptr)
            return false;
        values.push_back(value.Get());
        at = reader.At();
    }
}

// Appends to the bytes, and those read before a failure stay. "0A ff" gives 10 and 255.
bool ReadHex(std::string_view text, std::vector<uint8_t>& bytes, TextError& error)
{
    // The first digit of a byte waiting for its second, or -1 between bytes. Blanks are passed
    // over only between bytes, so "A B" fails at offset 1.
    int high = -1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if ((c == ' ' || c == '\t') && high < 0)
            continue;
        if (v < 0)
        {
            error.offset = i;
            error.message = c == ' ' || c == '\t' ? "a byte needs two hexadecimal digits" : "not a hexadecimal digit";
            return false;
        }
        if (high < 0)
            high = v;
        else
        {
            bytes.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // An odd digit is left over at the end, so the error points just past the text.
    if (high >= 0)
    {
        error.offset = text.size();
        error.message = "a byte needs two hexadecimal digits";
        return false;
    }
    return true;
}

// Makes a message with no members set from text, or returns null if the class is not registered or
// has no mapping.
System::Object* NewMessageOfClass(std::string_view name)
{
    Kelto::ScriptClass* k = MessageClass(name);
    return k != nullptr && vask::core::MessageMapping::Has(k) ? vask::core::MessageMapping::GetInfo(k)->creater->Create()
                                                               : nullptr;
}

// Finds the member by its field number instead of its name. The message must not be null. A value
// has to be of the member's type already, numbers boxed, as nothing is converted here; a null
// value skips that test and is handed to the setter. False means no mapping, no such tag or a
// value of another type, and the message is then unchanged.
bool SetMemberByTag(System::Object* message, int32_t tag, System::Object* value)
{
    vask::core::MessageInfo* info = vask::core::MessageMapping::GetInfo(message->GetKeltoClass());
    if (info == nullptr)
        return false;
    auto* descs = info->get_FieldDescList();
    for (int32_t i = 0; i < descs->get_Count(); ++i)
    {
        ProtoExFieldDesc* d = descs->get_Item(i);
        if (d->get_FieldID() != tag)
            continue;
        if (value != nullptr && !Kelto::IsSubclassOf(value->GetKeltoClass(), d->fieldType))
            return false;
        d->SetValue(message, value);
        return true;
    }
    return false;
}
}  // namespace fakeservers
