// Downloads as scripts see them: bytes, text, error, response headers and the
// asset bundle of a finished download; URL escaping for query parameters.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"

namespace LudraEngine
{
class AssetBundle;

// One download-cache item as scripts see it.
struct CacheIndex
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, bytesUsed);
    KELTO_MEMBER(int32_t, expires);
};

// The item as native code takes it: the name as UTF-8 (null for a null name).
struct CacheIndexRecord
{
    const char* name;
    int32_t bytesUsed;
    int32_t expires;
};
// The record's name points into `storage`, which must outlive it.
CacheIndexRecord CacheIndexToNative(const CacheIndex& index, std::string& storage);
CacheIndex CacheIndexFromNative(const CacheIndexRecord& record);

class WWWTranscoder : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Initialize(&MakeTables))
public:
    // The escaping tables, made where the class is defined.
    KELTO_STATIC_MEMBER(Kelto::Array<uint8_t>*, ucHexChars);
    KELTO_STATIC_MEMBER(Kelto::Array<uint8_t>*, lcHexChars);
    KELTO_STATIC_MEMBER_DECL(uint8_t, urlEscapeChar);
    KELTO_STATIC_MEMBER_DECL(uint8_t, urlSpace);
    // Printable characters that still mean something inside a URL.
    KELTO_STATIC_MEMBER(Kelto::Array<uint8_t>*, urlForbidden);

    KELTO_METHOD_DECL(static System::String*, URLEncode, (System::String* toEncode, System::Text::Encoding* e));
    KELTO_METHOD_DECL(static Kelto::Array<uint8_t>*, Encode, (Kelto::Array<uint8_t>* input, uint8_t escapeChar, uint8_t space,
                                         Kelto::Array<uint8_t>* forbidden, bool uppercase));
    KELTO_METHOD_DECL(static Kelto::Array<uint8_t>*, Byte2Hex, (uint8_t b, Kelto::Array<uint8_t>* hexChars));
    KELTO_METHOD_DECL(static bool, ByteArrayContains, (Kelto::Array<uint8_t>* array, uint8_t b));

    static Kelto::Array<uint8_t>* AsciiBytes(const char* text);

    static void MakeTables();
};

// Disposable in the runtime's class records only, as TextGenerator is: the
// native side reads m_Ptr as the first field.
class WWW : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<System::IDisposable>()))
public:
    using HeaderDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    // The native download; null once disposed.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    static constexpr const char* kNotDoneHeadersMessage = "WWW is not finished downloading yet";
    static constexpr const char* kNotDoneTextMessage = "WWW is not ready downloading yet";
    static constexpr const char* kNullHeaderTextMessage = "input";

    void Ctor(System::String* url) { InitWWW(url, nullptr, nullptr); }
    void Ctor(System::String* url, Kelto::Array<uint8_t>* postData, HeaderDictionary* headers)
    {
        InitWWW(url, postData, FlattenedHeadersFrom(headers));
    }
    KELTO_METHOD_DECL(void, Dispose, ()) { DestroyWWW(true); }
    void Finalize() override { DestroyWWW(false); }

    KELTO_METHOD_DECL(bool, get_isDone, ());
    KELTO_METHOD_DECL(System::String*, get_error, ());
    KELTO_METHOD_DECL(Kelto::Array<uint8_t>*, get_bytes, ());
    KELTO_METHOD_DECL(int32_t, get_bytesDownloaded, ());
    KELTO_METHOD_DECL(System::String*, get_responseHeadersString, ());
    KELTO_METHOD_DECL(HeaderDictionary*, get_responseHeaders, ());
    KELTO_METHOD_DECL(System::String*, get_text, ());
    System::Text::Encoding* GetTextEncoder();
    KELTO_METHOD_DECL(AssetBundle*, get_assetBundle, ());
    static System::Text::Encoding* get_DefaultEncoding() { return System::Text::Encoding::get_UTF8(); }

    KELTO_METHOD_DECL(static HeaderDictionary*, ParseHTTPHeaderString, (System::String* input));
    static Kelto::Array<System::String*>* FlattenedHeadersFrom(HeaderDictionary* headers);
    KELTO_STATIC_OVERLOAD_DECL(System::String*, EscapeURL, (System::String* s));
    KELTO_STATIC_OVERLOAD_DECL(System::String*, EscapeURL, (System::String* s, System::Text::Encoding* e));

    void InitWWW(System::String* url, Kelto::Array<uint8_t>* postData, Kelto::Array<System::String*>* iHeaders);
    void DestroyWWW(bool cancel);
};
}  // namespace LudraEngine
