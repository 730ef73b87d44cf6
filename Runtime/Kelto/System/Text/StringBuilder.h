// A mutable UTF-16 text buffer in one script array.
#pragma once

#include <string_view>
#include <type_traits>

#include "Runtime/Kelto/System/Object.h"

namespace System::Text
{
class StringBuilder : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Sealed())
public:
    void Ctor() {}
    void Ctor(Kelto::Ref<String> value) { Append(value); }
    void Ctor(int32_t capacity);

    KELTO_OVERLOAD_DECL(StringBuilder*, Append, (Kelto::Ref<String> value));
    // count units of value from startIndex.
    KELTO_OVERLOAD_DECL(StringBuilder*, Append, (Kelto::Ref<String> value, int32_t startIndex, int32_t count));
    StringBuilder* Append(std::string_view utf8);
    StringBuilder* Append(const char* utf8) { return Append(std::string_view(utf8)); }
    KELTO_OVERLOAD_DECL(StringBuilder*, Append, (char16_t value));
    StringBuilder* Append(bool value);
    KELTO_OVERLOAD_DECL(StringBuilder*, Append, (int32_t value));
    StringBuilder* Append(int64_t value);
    StringBuilder* Append(float value);
    StringBuilder* Append(double value);
    StringBuilder* Append(Kelto::Ref<Object> value);
    // A raw script pointer (what script code holds most) would otherwise take
    // Append(bool), a pointer converting to bool before it converts to a Ref,
    // and append "True": it appends the object's text, a null one nothing.
    template <class T>
        requires std::is_base_of_v<Object, T>
    StringBuilder* Append(T* value)
    {
        if constexpr (std::is_base_of_v<String, T>)
            return Append(Kelto::Ref<String>(value));
        else
            return Append(Kelto::Ref<Object>(value));
    }
    StringBuilder* AppendLine() { return Append(u'\n'); }
    KELTO_OVERLOAD_DECL(StringBuilder*, AppendLine, (Kelto::Ref<String> value)) { return Append(value)->Append(u'\n'); }
    KELTO_METHOD_DECL(StringBuilder*, Insert, (int32_t index, Kelto::Ref<String> value));
    KELTO_METHOD_DECL(StringBuilder*, Remove, (int32_t start, int32_t length));
    KELTO_METHOD_DECL(StringBuilder*, Clear, ());
    KELTO_METHOD_DECL(int32_t, get_Length, ()) const { return m_Length; }
    KELTO_METHOD_DECL(void, set_Length, (int32_t length));
    char16_t get_Chars(int32_t index);
    KELTO_METHOD_DECL(String*, ToString, ()) override;

    KELTO_MEMBER(Kelto::Array<char16_t>*, m_Chars, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Length, .Flags(Kelto::kFieldPrivate));

private:
    StringBuilder* AppendUnits(const char16_t* units, int32_t count);
    void Reserve(int32_t length);
};

// Text encodings: UTF-8, the encoding the game and the engine exchange, and
// by name the others the C library's converter knows (GBK, for one).
class Encoding : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    KELTO_METHOD_DECL(static Encoding*, get_UTF8, ());
    // Raises ArgumentException for a name no converter knows.
    static Encoding* GetEncoding(String* name);
    KELTO_METHOD_DECL(virtual Kelto::Array<uint8_t>*, GetBytes, (Kelto::Ref<String> text));
    virtual int32_t GetByteCount(Kelto::Ref<String> text);
    KELTO_VIRTUAL_OVERLOAD_DECL(String*, GetString, (Kelto::Array<uint8_t>* bytes));
    virtual String* GetString(Kelto::Array<uint8_t>* bytes, int32_t index, int32_t count);
};

class UTF8Encoding : public Encoding
{
    KELTO_SCRIPT_CLASS(Encoding)
};

// Converts through iconv; bytes that are not text of the encoding decode as
// U+FFFD, one per byte.
class IconvEncoding : public Encoding
{
    KELTO_SCRIPT_CLASS(Encoding)
public:
    KELTO_MEMBER(String*, m_Name, .Flags(Kelto::kFieldPrivate));
    Kelto::Array<uint8_t>* GetBytes(Kelto::Ref<String> text) override;
    int32_t GetByteCount(Kelto::Ref<String> text) override;
    String* GetString(Kelto::Array<uint8_t>* bytes, int32_t index, int32_t count) override;
    using Encoding::GetString;
};
}  // namespace System::Text
