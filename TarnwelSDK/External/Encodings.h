// The SDK's text and data transforms: the request signature and the
// scrambled text the API client puts into its requests, MD5 and SHA-256
// digests, single DES, Base64 forms, URL, HTML and XML escaping and a few
// string helpers. Everything here is stateless and safe on any thread; the
// signature and the scrambler read the installed build settings.
// A "nil" of the platform is no value (std::nullopt) here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwel
{
using OptionalText = std::optional<std::string>;

struct NSStringEncodeUtil
{
    // MD5 (lower-case hex) of salt[0..3], the elements, salt[4..7].
    static std::string hashParam(const std::vector<std::string>& elements);
    // The same over the first list's elements followed by the second's.
    static std::string hashParam(const std::vector<std::string>& first, const std::vector<std::string>& second);
    // The scrambled text: each byte (~b ^ key[i % 8]) + i, written in
    // Base64's form over the scrambler alphabet, its first character swapped
    // with the middle one; "" for "".
    static std::string base64Encoding(std::string_view text);
};

struct MD5Util
{
    // Lower-case hex of the text up to its first zero character.
    static OptionalText md5(const OptionalText& text);
    // Upper-case hex; no value for no data or empty data.
    static OptionalText md5ForData(const std::optional<std::string>& data);
    static OptionalText md5ForFileContent(const OptionalText& path);
};

// Single DES in ECB mode with PKCS#7 padding; the key is the first 8 bytes
// of the key text's UTF-8, zero-filled. No value on any failure (empty data
// or key, a cipher the library does not offer, bad padding).
std::optional<std::string> DESEncrypt(std::string_view data, const OptionalText& key);
std::optional<std::string> DESDecrypt(std::string_view data, const OptionalText& key);

// Lower-case hex SHA-256 of all of the text's bytes.
std::string Sha256Hex(std::string_view text);

// Base64 with the given 64-character alphabet and "=" padding; lines of
// `lineLength` characters joined by CR LF when it is not zero.
std::string Base64Encode(std::string_view bytes, std::string_view alphabet, size_t lineLength = 0);
extern const char kBase64Alphabet[];
// The bytes of standard Base64; characters outside the alphabet are skipped.
std::string Base64DecodeBytes(std::string_view text);
extern const char kBase64UrlAlphabet[];

// The string categories.
namespace NSStringEncode
{
OptionalText URLEncodedString(const OptionalText& text);
// "+" read as a space, then percent escapes removed as UTF-8; no value for
// an invalid escape.
OptionalText URLDecodedString(const OptionalText& text);
std::string HTMLEscapeString(std::string_view text);
std::string HTMLEntityString(std::string_view text);
std::string xmlEncodeString(std::string_view text);
// Upper-case hex MD5.
OptionalText md5(const OptionalText& text);
// URL- and file-name-safe Base64; "" for "".
std::string base64Encoding(std::string_view text);
// Now as "yyyyMMddHHmmss" in the device's time zone.
std::string timeString();
// Now in local time, in strftime's format.
std::string localTimeString(const char* format);
OptionalText basestationTitle(const OptionalText& text);
// White space (not line breaks) removed at both ends.
std::string trim(std::string_view text);
bool isEmailAddress(std::string_view text);
// 1 for every UTF-16 unit that is ASCII, 2 for every other one.
size_t asciiCharLength(std::string_view utf8);
}  // namespace NSStringEncode

namespace NSStringBase64
{
// Standard Base64 of the UTF-8 bytes, 64-character lines joined by CR LF;
// no value for "".
OptionalText base64String(std::string_view text);
// Characters outside the alphabet are skipped; no value when the bytes are
// no UTF-8.
OptionalText stringFromBase64String(std::string_view text);
}  // namespace NSStringBase64

// Percent escapes removed as UTF-8; no value for an invalid escape ("%" not
// followed by two hex digits) or bytes that are no UTF-8.
OptionalText RemovingPercentEncoding(std::string_view text);
// Percent-encodes, in upper-case hex, every byte not allowed in a URL
// (anything but letters, digits, "-._~" and the reserved ":/?#[]@!$&'()*+,;=")
// and every character of `alsoEscape`.
std::string AddingPercentEncoding(std::string_view text, std::string_view alsoEscape);
// The bytes that encoding keeps, for one set of extra escapes; worked out
// once by callers that encode many texts with the same set.
using PercentKept = std::array<bool, 256>;
PercentKept PercentKeptTable(std::string_view alsoEscape);
void AppendPercentEncoded(std::string& out, std::string_view text, const PercentKept& kept);
bool IsValidUtf8(std::string_view text);
}  // namespace tarnwel
