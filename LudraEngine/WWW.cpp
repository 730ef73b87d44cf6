/*
 * Escapes text for URLs, drives downloads through engine internal calls, and reads the headers and
 * text of a finished download. Escaping runs from EscapeURL through URLEncode to Encode, which
 * depends on the tables MakeTables fills. For text, the response headers are parsed first to
 * choose an encoding, and the downloaded bytes are then decoded with it; both steps need the
 * download to be done. The cache item converters at the end share no state with the download and
 * only move an item to and from its native form.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/WWW.h"

#include <string>

#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/LudraException.h"
#include "Runtime/Literals/LudraEngineApiLiterals.h"

namespace LudraEngine
{
namespace
{
constexpr const char* kUpperHexChars = "0123456789ABCDEF";
constexpr const char* kLowerHexChars = "0123456789abcdef";
constexpr const char* kURLForbidden = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// Changes only the bytes a to z, so the result does not depend on a locale and multi-byte UTF-8
// sequences pass through intact.
std::string UpperCase(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

// Strips any of the given characters from both ends and leaves those in the middle. Text made up
// entirely of such characters, or empty text, gives an empty string.
std::string TrimText(const std::string& text, const char* characters)
{
    const size_t begin = text.find_first_not_of(characters);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(characters);
    return text.substr(begin, end - begin + 1);
}
}  // namespace

// Copies the characters without the terminating zero, so the array length equals the number of
// characters.
Kelto::Array<uint8_t>* WWWTranscoder::AsciiBytes(const char* text)
{
    const int32_t length = int32_t(std::char_traits<char>::length(text));
    Kelto::Array<uint8_t>* bytes = Kelto::Array<uint8_t>::New(length);
    for (int32_t i = 0; i < length; ++i)
        (*bytes)[i] = uint8_t(text[i]);
    return bytes;
}

uint8_t WWWTranscoder::urlEscapeChar = '%';
uint8_t WWWTranscoder::urlSpace = '+';

// Runs as the class initializer. Encode reads these arrays, so they have to be filled before the
// first URLEncode.
void WWWTranscoder::MakeTables()
{
    ucHexChars = AsciiBytes(kUpperHexChars);
    lcHexChars = AsciiBytes(kLowerHexChars);
    urlForbidden = AsciiBytes(kURLForbidden);
}

// The high half of the byte comes first: 0x2F gives index 2, then index 15, so the lower-case
// table yields "2f". The table needs at least 16 entries.
Kelto::Array<uint8_t>* WWWTranscoder::Byte2Hex(uint8_t b, Kelto::Array<uint8_t>* hexChars)
{
    Kelto::Array<uint8_t>* out = Kelto::Array<uint8_t>::New(2);
    (*out)[0] = (*Kelto::NotNull(hexChars))[b >> 4];
    (*out)[1] = (*hexChars)[b & 15];
    return out;
}

bool WWWTranscoder::ByteArrayContains(Kelto::Array<uint8_t>* array, uint8_t b)
{
    for (uint8_t value : *Kelto::NotNull(array))
    {
        if (value == b)
            return true;
    }
    return false;
}

// Builds the output in a growing string because its final length is unknown until the input has
// been read: a byte either stays one byte or becomes three. With '%' as the escape character and
// the lower-case table, 0xE9 becomes "%e9".
Kelto::Array<uint8_t>* WWWTranscoder::Encode(Kelto::Array<uint8_t>* input, uint8_t escapeChar, uint8_t space,
                                             Kelto::Array<uint8_t>* forbidden, bool uppercase)
{
    Kelto::Array<uint8_t>* hex = uppercase ? ucHexChars : lcHexChars;
    std::string out;
    out.reserve(size_t(Kelto::NotNull(input)->get_Length()) * 2);
    for (uint8_t b : *input)
    {
        // Spaces are handled before the range test, which would otherwise send 0x20 to the
        // escaping branch. A literal '+' is in the forbidden table, so it becomes "%2b" and stays
        // distinct from a space written as '+'.
        if (b == 0x20)
            out += char(space);
        else if (b >= 0x21 && b <= 0x7e && !ByteArrayContains(forbidden, b))
            out += char(b);
        else
        {
            Kelto::Array<uint8_t>* pair = Byte2Hex(b, hex);
            out += char(escapeChar);
            out += char((*pair)[0]);
            out += char((*pair)[1]);
        }
    }
    Kelto::Array<uint8_t>* result = Kelto::Array<uint8_t>::New(int32_t(out.size()));
    for (size_t i = 0; i < out.size(); ++i)
        (*result)[int32_t(i)] = uint8_t(out[i]);
    return result;
}

// The encoding decides which bytes get escaped, so the same text can give different results under
// different encodings. In UTF-8, "a b&" becomes "a+b%26".
System::String* WWWTranscoder::URLEncode(System::String* toEncode, System::Text::Encoding* e)
{
    Kelto::Array<uint8_t>* bytes = Kelto::NotNull(e)->GetBytes(toEncode);
    Kelto::Array<uint8_t>* encoded = Encode(bytes, urlEscapeChar, urlSpace, urlForbidden, false);
    // Every encoded byte is ASCII.
    return WWW::get_DefaultEncoding()->GetString(encoded);
}

System::String* WWW::EscapeURL(System::String* s)
{
    return EscapeURL(s, System::Text::Encoding::get_UTF8());
}

// Null text gives null. Empty text is answered before the encoding is examined, so a null encoding
// yields null only for text that has characters.
System::String* WWW::EscapeURL(System::String* s, System::Text::Encoding* e)
{
    if (s == nullptr)
        return nullptr;
    if (s->get_Length() == 0)
        return System::String::FromUTF8("");
    if (e == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(s, e);
}

// Keys and values alternate, so two headers fill four slots: key, value, key, value. Null headers
// give null, the same value the constructor without headers passes to InitWWW.
Kelto::Array<System::String*>* WWW::FlattenedHeadersFrom(HeaderDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    Kelto::Array<System::String*>* flat = Kelto::Array<System::String*>::New(headers->get_Count() * 2);
    int32_t at = 0;
    for (auto entry : *headers)
    {
        (*flat)[at++] = entry.Key != nullptr ? entry.Key->ToString() : nullptr;
        (*flat)[at++] = entry.Value != nullptr ? entry.Value->ToString() : nullptr;
    }
    return flat;
}

// Splits the text into lines and stores each name in upper case, so lookups must use upper-case
// keys. A repeated name keeps the last value. Null input raises, while empty input gives an empty
// dictionary.
WWW::HeaderDictionary* WWW::ParseHTTPHeaderString(System::String* input)
{
    if (input == nullptr)
        Kelto::Raise<System::ArgumentException>(kNullHeaderTextMessage);
    HeaderDictionary* result = Kelto::New<HeaderDictionary>();
    const std::string text = input->ToUTF8();
    size_t at = 0;
    bool first = true;
    while (at < text.size())
    {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // Steps over one line ending, taking "\r\n" together as well as a lone '\r' or '\n'. At
        // least one character is consumed at an ending, so the loop moves on even for blank lines.
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
        // Only the first line can be the status line, and it is stored whole under its own key.
        // Any other first line is treated as an ordinary header.
        if (first && line.rfind(LudraLiterals::kStatusLinePrefix, 0) == 0)
        {
            first = false;
            result->set_Item(System::String::FromUTF8(LudraLiterals::kStatusKey), System::String::FromUTF8(line));
            continue;
        }
        first = false;
        const size_t separator = line.find(LudraLiterals::kHeaderSeparator);
        if (separator == std::string::npos)
            continue;
        // The value starts two characters after the separator's position. The length test keeps
        // substr from being called past the end of the line, which would throw.
        const std::string value = separator + 2 <= line.size() ? line.substr(separator + 2) : std::string();
        result->set_Item(System::String::FromUTF8(UpperCase(line.substr(0, separator))),
                         System::String::FromUTF8(value));
    }
    return result;
}

WWW::HeaderDictionary* WWW::get_responseHeaders()
{
    if (!get_isDone())
        Kelto::Raise<LudraException>(kNotDoneHeadersMessage);
    return ParseHTTPHeaderString(get_responseHeadersString());
}

// Chooses the encoding from the content type's charset and falls back to UTF-8 when the header,
// the marker or a usable name is absent. It reads the response headers, so it raises if the
// download is not done.
System::Text::Encoding* WWW::GetTextEncoder()
{
    HeaderDictionary* headers = get_responseHeaders();
    System::String* contentType = nullptr;
    if (headers->TryGetValue(System::String::FromUTF8(LudraLiterals::kContentTypeKey), contentType) &&
        contentType != nullptr)
    {
        const std::string value = contentType->ToUTF8();
        // The marker is searched for in a lower-case copy, while the name is cut from the original
        // text. Letters are replaced one for one, so a position in the copy is valid in the
        // original too.
        const std::string lower = [&] {
            std::string copy = value;
            for (char& c : copy)
            {
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            }
            return copy;
        }();
        const size_t marker = lower.find(LudraLiterals::kCharsetMarker);
        const size_t equals = marker == std::string::npos ? std::string::npos : value.find('=', marker);
        if (equals != std::string::npos)
        {
            // The trims go from the outside in: blanks, then quotes, then blanks that stood inside
            // the quotes. A value of " ' utf-8 ' " ends as "utf-8".
            std::string name = TrimText(TrimText(TrimText(value.substr(equals + 1), " \t"), "'\""), " \t");
            name = name.substr(0, name.find(';'));
            // A name GetEncoding rejects by raising is logged and leads to the UTF-8 fallback, so
            // an unknown charset does not make get_text fail.
            try
            {
                return System::Text::Encoding::GetEncoding(System::String::FromUTF8(name));
            }
            catch (const Kelto::ScriptThrow&)
            {
                Debug::Log(System::String::FromUTF8("Unsupported encoding: '" + name + "'"));
            }
        }
    }
    return System::Text::Encoding::get_UTF8();
}

// Checks for completion itself, ahead of the same check in get_responseHeaders, so the caller gets
// the message about text rather than the one about headers.
System::String* WWW::get_text()
{
    if (!get_isDone())
        Kelto::Raise<LudraException>(kNotDoneTextMessage);
    return GetTextEncoder()->GetString(get_bytes());
}

// Both constructors end here; the one that takes only a URL passes null for the post data and the
// headers.
void WWW::InitWWW(System::String* url, Kelto::Array<uint8_t>* postData, Kelto::Array<System::String*>* iHeaders)
{
    LUDRA_ICALL(fn, void (*)(WWW*, System::String*, Kelto::Array<uint8_t>*, Kelto::Array<System::String*>*),
                "LudraEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
    fn(this, url, postData, iHeaders);
}

// Dispose passes true and the finaliser passes false, so cancel tells the engine which of the two
// is letting go of the download.
void WWW::DestroyWWW(bool cancel)
{
    LUDRA_ICALL(fn, void (*)(WWW*, bool), "LudraEngine.WWW::DestroyWWW(System.Boolean)");
    fn(this, cancel);
}

bool WWW::get_isDone()
{
    LUDRA_ICALL(fn, bool (*)(WWW*), "LudraEngine.WWW::get_isDone()");
    return fn(this);
}

System::String* WWW::get_error()
{
    LUDRA_ICALL(fn, System::String* (*)(WWW*), "LudraEngine.WWW::get_error()");
    return fn(this);
}

Kelto::Array<uint8_t>* WWW::get_bytes()
{
    LUDRA_ICALL(fn, Kelto::Array<uint8_t>* (*)(WWW*), "LudraEngine.WWW::get_bytes()");
    return fn(this);
}

int32_t WWW::get_bytesDownloaded()
{
    LUDRA_ICALL(fn, int32_t (*)(WWW*), "LudraEngine.WWW::get_bytesDownloaded()");
    return fn(this);
}

System::String* WWW::get_responseHeadersString()
{
    LUDRA_ICALL(fn, System::String* (*)(WWW*), "LudraEngine.WWW::get_responseHeadersString()");
    return fn(this);
}

AssetBundle* WWW::get_assetBundle()
{
    LUDRA_ICALL(fn, AssetBundle* (*)(WWW*), "LudraEngine.WWW::get_assetBundle()");
    return fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::WWWTranscoder)

namespace LudraEngine
{
// A null name stays null in the record, while an empty one points to an empty string. Changing the
// storage string, or reusing it for another item, can invalidate the earlier record's name.
CacheIndexRecord CacheIndexToNative(const CacheIndex& index, std::string& storage)
{
    storage = index.name != nullptr ? index.name->ToUTF8() : std::string();
    return {index.name != nullptr ? storage.c_str() : nullptr, index.bytesUsed, index.expires};
}

CacheIndex CacheIndexFromNative(const CacheIndexRecord& record)
{
    CacheIndex index;
    index.name = record.name != nullptr ? System::String::FromUTF8(record.name) : nullptr;
    index.bytesUsed = record.bytesUsed;
    index.expires = record.expires;
    return index;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::CacheIndex)

KELTO_DEFINE(LudraEngine::WWW)
