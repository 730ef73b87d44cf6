#include "TarnwelSDK/External/Encodings.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

#include "TarnwelSDK/External/Patterns.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"

namespace tarnwel
{
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kBase64UrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

namespace
{
std::string Hex(const unsigned char* bytes, unsigned count, bool upper)
{
    static const char lower[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lower;
    std::string out;
    out.reserve(count * 2);
    for (unsigned i = 0; i < count; ++i)
    {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::optional<std::string> Digest(std::string_view bytes, const EVP_MD* type, bool upper)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (type == nullptr || EVP_Digest(bytes.data(), bytes.size(), md, &size, type, nullptr) != 1)
        return std::nullopt;
    return Hex(md, size, upper);
}

std::string_view UpToZero(std::string_view text)
{
    size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

const TarnwelBuildSettings* Settings(const char* who)
{
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    if (settings == nullptr)
        TarnwelLog(__FILE__, __LINE__, who, "the build settings are used before they were installed");
    return settings;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool AllowedInUrl(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static const std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// DES lives in the legacy provider, loaded into a library context of the
// SDK's own so that nothing else in the process sees it.
struct DesCipher
{
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cipher = nullptr;
};

const DesCipher& Des()
{
    static DesCipher des;
    static std::once_flag once;
    std::call_once(once, [] {
        des.context = OSSL_LIB_CTX_new();
        if (des.context == nullptr)
            return;
        if (OSSL_PROVIDER_load(des.context, "legacy") == nullptr || OSSL_PROVIDER_load(des.context, "default") == nullptr)
            return;
        des.cipher = EVP_CIPHER_fetch(des.context, "DES-ECB", nullptr);
    });
    return des;
}

std::optional<std::string> DesRun(std::string_view data, const OptionalText& key, bool encrypt)
{
    if (data.empty() || !key || key->empty())
        return std::nullopt;
    const DesCipher& des = Des();
    if (des.cipher == nullptr)
        return std::nullopt;
    unsigned char keyBytes[8] = {};
    for (size_t i = 0; i < 8 && i < key->size(); ++i)
        keyBytes[i] = static_cast<unsigned char>((*key)[i]);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr)
        return std::nullopt;
    std::string out(data.size() + 8, '\0');
    int written = 0;
    int last = 0;
    bool ok = EVP_CipherInit_ex2(ctx, des.cipher, keyBytes, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
              EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                               reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &last) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

struct Entity
{
    char character;
    std::string_view entity;
};
const Entity kEntities[] = {
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {' ', "&nbsp;"}, {'"', "&quot;"}, {'\'', "&#39;"},
};

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        char a = text[at + i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}
}  // namespace

bool IsValidUtf8(std::string_view text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    while (p < end)
    {
        unsigned char c = *p;
        if (c < 0x80)
        {
            // After an ASCII byte, runs of ASCII go eight bytes at a time;
            // texts in other scripts never pay for the look.
            ++p;
            uint64_t word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0))
                p += 8;
        }
        // Second bytes are bounded so that no sequence is overlong, a
        // surrogate or past U+10FFFF.
        else if (c >= 0xC2 && c <= 0xDF)
        {
            if (end - p < 2 || !in(p[1], 0x80, 0xBF))
                return false;
            p += 2;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            if (end - p < 3 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF))
                return false;
            p += 3;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (end - p < 4 || !in(p[1], lo, hi) || !in(p[2], 0x80, 0xBF) || !in(p[3], 0x80, 0xBF))
                return false;
            p += 4;
        }
        else
            return false;
    }
    return true;
}

std::string Base64Encode(std::string_view bytes, std::string_view alphabet, size_t lineLength)
{
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* p = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        *p++ = alphabet[(v >> 18) & 63];
        *p++ = alphabet[(v >> 12) & 63];
        *p++ = alphabet[(v >> 6) & 63];
        *p++ = alphabet[v & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0)
    {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        *p++ = alphabet[(v >> 18) & 63];
        *p++ = alphabet[(v >> 12) & 63];
        *p++ = rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        *p++ = '=';
    }
    if (lineLength == 0 || out.size() <= lineLength)
        return out;
    std::string lined;
    lined.reserve(out.size() + out.size() / lineLength * 2);
    for (size_t at = 0; at < out.size(); at += lineLength)
    {
        if (at != 0)
            lined += "\r\n";
        lined.append(out, at, lineLength);
    }
    return lined;
}

std::string NSStringEncodeUtil::hashParam(const std::vector<std::string>& elements)
{
    return hashParam(elements, {});
}

std::string NSStringEncodeUtil::hashParam(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    const TarnwelBuildSettings* settings = Settings("+[NSStringEncodeUtil hashParam:]");
    if (settings == nullptr)
        return {};
    const std::string_view salt = settings->signatureSalt;
    size_t size = 8;
    for (const auto* list : {&first, &second})
        for (const std::string& e : *list)
            size += e.size();
    std::string text;
    text.reserve(size);
    text.append(salt.substr(0, 4));
    for (const auto* list : {&first, &second})
        for (const std::string& e : *list)
            text += e;
    text.append(salt.substr(4, 4));
    return *MD5Util::md5(text);
}

std::string NSStringEncodeUtil::base64Encoding(std::string_view text)
{
    if (text.empty())
        return {};
    const TarnwelBuildSettings* settings = Settings("+[NSStringEncodeUtil base64Encoding:]");
    if (settings == nullptr)
        return {};
    std::string scrambled(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
    {
        unsigned b = static_cast<unsigned char>(text[i]);
        unsigned k = static_cast<unsigned char>(settings->scramblerKey[i % 8]);
        scrambled[i] = static_cast<char>(((~b ^ k) + i) & 0xFF);
    }
    std::string out = Base64Encode(scrambled, settings->scramblerAlphabet);
    std::swap(out[0], out[out.size() / 2]);
    return out;
}

OptionalText MD5Util::md5(const OptionalText& text)
{
    if (!text)
        return std::nullopt;
    return Digest(UpToZero(*text), EVP_md5(), false);
}

OptionalText MD5Util::md5ForData(const std::optional<std::string>& data)
{
    if (!data || data->empty())
        return std::nullopt;
    return Digest(*data, EVP_md5(), true);
}

OptionalText MD5Util::md5ForFileContent(const OptionalText& path)
{
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return md5ForData(bytes);
}

std::optional<std::string> DESEncrypt(std::string_view data, const OptionalText& key)
{
    return DesRun(data, key, true);
}

std::optional<std::string> DESDecrypt(std::string_view data, const OptionalText& key)
{
    return DesRun(data, key, false);
}

std::string Sha256Hex(std::string_view text)
{
    return Digest(text, EVP_sha256(), false).value_or(std::string());
}

PercentKept PercentKeptTable(std::string_view alsoEscape)
{
    // Tables, not a search of the escape set per byte (which dominated).
    static const PercentKept allowed = [] {
        PercentKept table {};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = AllowedInUrl(static_cast<unsigned char>(c));
        return table;
    }();
    PercentKept kept = allowed;
    for (char ch : alsoEscape)
        kept[static_cast<unsigned char>(ch)] = false;
    return kept;
}

void AppendPercentEncoded(std::string& out, std::string_view text, const PercentKept& kept)
{
    static const char digits[] = "0123456789ABCDEF";
    // Written in place into room for the worst case, then cut to size.
    const size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* p = out.data() + start;
    for (char ch : text)
    {
        unsigned char c = static_cast<unsigned char>(ch);
        if (kept[c])
            *p++ = ch;
        else
        {
            *p++ = '%';
            *p++ = digits[c >> 4];
            *p++ = digits[c & 15];
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string AddingPercentEncoding(std::string_view text, std::string_view alsoEscape)
{
    std::string out;
    AppendPercentEncoded(out, text, PercentKeptTable(alsoEscape));
    return out;
}

OptionalText RemovingPercentEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (!IsValidUtf8(out))
        return std::nullopt;
    return out;
}

namespace NSStringEncode
{
OptionalText URLEncodedString(const OptionalText& text)
{
    if (!text)
        return std::nullopt;
    return AddingPercentEncoding(*text, "!*'();:@&=+$,/?%#[]");
}

OptionalText URLDecodedString(const OptionalText& text)
{
    if (!text)
        return std::nullopt;
    std::string plus = *text;
    for (char& c : plus)
        if (c == '+')
            c = ' ';
    return RemovingPercentEncoding(plus);
}

std::string HTMLEscapeString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        const Entity* hit = nullptr;
        for (const Entity& e : kEntities)
            if (e.character == c)
                hit = &e;
        if (hit != nullptr)
            out += hit->entity;
        else
            out += c;
    }
    return out;
}

std::string HTMLEntityString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const Entity* hit = nullptr;
        if (text[i] == '&')
            for (const Entity& e : kEntities)
                if (StartsWithNoCase(text, i, e.entity))
                {
                    hit = &e;
                    break;
                }
        if (hit != nullptr)
        {
            out += hit->character;
            i += hit->entity.size();
        }
        else
            out += text[i++];
    }
    return out;
}

std::string xmlEncodeString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#x27;"; break;
            case '>': out += "&gt;"; break;
            case '<': out += "&lt;"; break;
            default: out += c;
        }
    }
    return out;
}

OptionalText md5(const OptionalText& text)
{
    if (!text)
        return std::nullopt;
    return Digest(*text, EVP_md5(), true);
}

std::string base64Encoding(std::string_view text)
{
    return Base64Encode(text, kBase64UrlAlphabet);
}

std::string localTimeString(const char* format)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

std::string timeString()
{
    return localTimeString("%Y%m%d%H%M%S");
}

OptionalText basestationTitle(const OptionalText&)
{
    return std::nullopt;
}

std::string trim(std::string_view text)
{
    // White space is the tab and every space separator, the no-break and
    // the ideographic (full-width) space among them; line breaks are not.
    static constexpr std::string_view kBlanks[] = {
        "\t", " ", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
        "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000"};
    bool cut = true;
    while (cut && !text.empty())
    {
        cut = false;
        for (std::string_view blank : kBlanks)
        {
            if (text.starts_with(blank))
            {
                text.remove_prefix(blank.size());
                cut = true;
            }
            if (text.ends_with(blank))
            {
                text.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return std::string(text);
}

bool isEmailAddress(std::string_view text)
{
    return MatchesWhole(text, kEmailPattern);
}

size_t asciiCharLength(std::string_view utf8)
{
    size_t count = 0;
    for (size_t i = 0; i < utf8.size();)
    {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
        {
            count += 1;
            ++i;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            count += 4;  // two UTF-16 units
            i += 4;
        }
        else
        {
            count += 2;
            i += (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 1;
        }
    }
    return count;
}
}  // namespace NSStringEncode

namespace NSStringBase64
{
OptionalText base64String(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    return Base64Encode(text, kBase64Alphabet, 64);
}

OptionalText stringFromBase64String(std::string_view text)
{
    std::string out = Base64DecodeBytes(text);
    if (!IsValidUtf8(out))
        return std::nullopt;
    return out;
}
}  // namespace NSStringBase64

std::string Base64DecodeBytes(std::string_view text)
{
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text)
    {
        const char* at = c == '\0' ? nullptr : std::char_traits<char>::find(kBase64Alphabet, 64, c);
        if (at == nullptr)
            continue;
        bits = (bits << 6) | static_cast<uint32_t>(at - kBase64Alphabet);
        if (++count == 4)
        {
            out += static_cast<char>((bits >> 16) & 0xFF);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    if (count == 2)
        out += static_cast<char>((bits >> 4) & 0xFF);
    else if (count == 3)
    {
        out += static_cast<char>((bits >> 10) & 0xFF);
        out += static_cast<char>((bits >> 2) & 0xFF);
    }
    return out;
}
}  // namespace tarnwel
