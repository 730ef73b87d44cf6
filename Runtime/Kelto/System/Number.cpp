/*
 * Turns numbers into script text and back with invariant-culture rules, for the script-side
 * statics at the end. For output, ToString converts the script format to UTF-8 and passes it to
 * FormatInteger, FormatUnsigned or FormatFloat. These parse it into a NumberFormat and write
 * digits for the magnitude, and the sign goes on last. For input, Parse and TryParse share Scan,
 * which picks a 64-bit or floating-point parser and returns a ParseStatus. Parse turns a failed
 * status into an exception, while TryParse turns it into false and a zero result. No state is kept
 * between calls.
 */
#include "Runtime/Kelto/System/Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace Kelto
{
namespace
{
// A parsed format string. For a standard kind only precision matters, and -1 means that no digits
// were given, so each kind picks its own default. The remaining fields drive CustomFormat, which
// FormatFloat also uses for F, N and P by filling them in directly.
struct NumberFormat
{
    char kind = 'G';  // G R D F N E P X x, or 'C' for a custom pattern
    int precision = -1;
    // Custom patterns
    int minIntegerDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// Reads a standard specifier (one known letter and at most two digits) or else a custom pattern.
// Empty text gives the default, G without precision. Nothing is rejected here: "D123" is too long
// for a standard specifier and so is read as a pattern.
NumberFormat ParseNumberFormat(std::string_view format)
{
    NumberFormat s;
    if (format.empty())
        return s;
    char k = format[0];
    bool standard = std::string_view("GgRrDdFfNnEePpXx").find(k) != std::string_view::npos;
    bool digitsOnly = true;
    for (char c : format.substr(1))
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    if (standard && digitsOnly && format.size() <= 3)
    {
        // Clearing bit 0x20 makes the letter upper case, so "n2" and "N2" are the same kind. Only
        // x keeps its case, since it selects the case of the hex digits; for E the caller has to
        // look at the format text again.
        s.kind = (k == 'x') ? 'x' : static_cast<char>(k & ~0x20);
        // The copy into a std::string gives atoi the terminating zero that a string_view does not
        // promise.
        if (format.size() > 1)
            s.precision = std::atoi(std::string(format.substr(1)).c_str());
        return s;
    }
    s.kind = 'C';
    // Only the counts of placeholders survive, not their positions. "#,##0.0#" gives
    // minIntegerDigits 1, grouping on, minDecimals 1 and maxDecimals 2. Other characters are
    // skipped.
    size_t point = format.find('.');
    std::string_view integer = format.substr(0, point);
    s.minIntegerDigits = 0;
    for (char c : integer)
    {
        if (c == '0')
            ++s.minIntegerDigits;
        else if (c == ',')
            s.grouping = true;
    }
    if (point != std::string_view::npos)
        for (char c : format.substr(point + 1))
        {
            if (c == '0')
                ++s.minDecimals, ++s.maxDecimals;
            else if (c == '#')
                ++s.maxDecimals;
        }
    return s;
}

// Puts a comma between groups of three, counted from the right. The first group takes the
// remainder: "1234567" has 7 digits, so it starts with 1 and gives "1,234,567".
std::string Group(std::string_view digits)
{
    std::string out;
    size_t first = digits.size() % 3;
    // A length divisible by three starts with a full group; a first group of zero would put a
    // comma in front.
    if (first == 0)
        first = 3;
    out.append(digits.substr(0, first));
    for (size_t i = first; i < digits.size(); i += 3)
    {
        out += ',';
        out.append(digits.substr(i, 3));
    }
    return out;
}

// Fixed-point text of a non-negative value; an exact midpoint rounds away
// from zero, as the invariant culture's formatter does (1234.5 -> "1235").
std::string Fixed(double value, int decimals)
{
    char buffer[700];
    // The cap keeps the text within the buffer: the largest double has 309 integer digits, and
    // with the point and 130 decimals that makes 440 characters.
    decimals = std::min(decimals, 100);
    // Thirty extra decimals show whether the value lies on a midpoint. They also guarantee that a
    // point and a non-empty tail exist, even for zero decimals.
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals + 30);
    std::string wide(buffer, r.ptr);
    size_t point = wide.find('.');
    std::string tail = wide.substr(point + 1 + decimals);
    // A tail of 5 and then only zeros is a midpoint, which to_chars would round to even: 0.125 to
    // two decimals would become "0.12" instead of "0.13". The double nearest 2.675 lies just below
    // it, so its tail starts with 4 and it takes the normal path to "2.67".
    if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos)
    {
        // Rounds up in the decimal text, with the point taken out so that a carry passes freely
        // from decimals to integer digits.
        std::string digits = wide.substr(0, point) + wide.substr(point + 1, decimals);
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        // All digits were nines, so the number grows by one digit: 99.5 to no decimals goes from
        // "99" through "00" to "100".
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
        // Counting the decimals from the end puts the point back correctly even when the carry
        // added a digit in front.
        std::string integer = digits.substr(0, digits.size() - decimals);
        return decimals > 0 ? integer + "." + digits.substr(digits.size() - decimals) : integer;
    }
    r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

// "1.5e-05" -> "1.5E-05"; a three-digit exponent stays.
std::string UpperExponent(std::string text)
{
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// The formatters work on magnitudes and add the sign here, last, so that zero padding and grouping
// never have to step around it.
std::string WithSign(bool negative, std::string body)
{
    if (negative)
        body.insert(body.begin(), '-');
    return body;
}

// Splits a non-negative fixed text into integer and decimal digits.
void SplitFixed(const std::string& text, std::string& integer, std::string& decimals)
{
    size_t point = text.find('.');
    integer = text.substr(0, point);
    decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Lays out a magnitude by the placeholder counts: round to maxDecimals, trim or pad, group, then
// join. Padding comes before grouping so that added zeros are grouped too: 12 with "0,000" becomes
// "0012" and then "0,012".
std::string CustomFormat(double magnitude, bool negative, const NumberFormat& s)
{
    std::string integer, decimals;
    SplitFixed(Fixed(magnitude, s.maxDecimals), integer, decimals);
    // Decimals beyond minDecimals are optional, so their trailing zeros go: 1.5 with "0.0#" is
    // rounded to "1.50" and printed as "1.5".
    while (static_cast<int>(decimals.size()) > s.minDecimals && !decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    // Without a '0' before the point, a zero integer part is not written: 0.5 with "#.##" gives
    // ".5".
    if (integer == "0" && s.minIntegerDigits == 0)
        integer.clear();
    while (static_cast<int>(integer.size()) < s.minIntegerDigits)
        integer.insert(integer.begin(), '0');
    std::string out = s.grouping && !integer.empty() ? Group(integer) : integer;
    if (!decimals.empty())
    {
        out += '.';
        out += decimals;
    }
    // Zero under a pattern of only '#' leaves nothing, and is printed as "0".
    if (out.empty())
        out.push_back('0');
    // A negative value that rounds to zero loses its sign: -0.001 with "0.00" gives "0.00". The
    // test therefore has to run on the finished digits.
    bool allZero = out.find_first_not_of("0.,") == std::string::npos;
    return WithSign(negative && !allZero, out);
}

// Rewrites the scientific text of to_chars, whose exponent has at least two digits, to have at
// least three: 1234.5 with precision 2 goes from "1.23e+03" to "1.23E+003".
std::string Exponential(double magnitude, bool negative, int precision, bool upper)
{
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific, precision);
    std::string text(buffer, r.ptr);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    mantissa += upper ? 'E' : 'e';
    mantissa += sign;
    mantissa += digits;
    return WithSign(negative, mantissa);
}
}  // namespace

// Formats X, D, G and R from the exact integer, and passes the other kinds to FormatFloat. `bits`
// is the width of the script type and matters only for hex.
std::string FormatUnsigned(uint64_t value, std::string_view format, int bits)
{
    NumberFormat s = ParseNumberFormat(format);
    char buffer[80];
    switch (s.kind)
    {
        case 'X':
        case 'x':
        {
            // Cuts off the sign extension of a narrower negative value, so a 32-bit -1 prints as
            // "FFFFFFFF" and not as sixteen digits. Width 64 must skip this, because shifting a
            // 64-bit value by 64 is undefined.
            if (bits < 64)
                value &= (uint64_t(1) << bits) - 1;
            auto r = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
            std::string text(buffer, r.ptr);
            if (s.kind == 'X')
                for (char& c : text)
                    if (c >= 'a')
                        c = static_cast<char>(c - 32);
            while (static_cast<int>(text.size()) < s.precision)
                text.insert(text.begin(), '0');
            return text;
        }
        case 'D':
        {
            auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
            std::string text(buffer, r.ptr);
            while (static_cast<int>(text.size()) < s.precision)
                text.insert(text.begin(), '0');
            return text;
        }
        case 'G':
        case 'R':
        {
            auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
            return std::string(buffer, r.ptr);
        }
        default:
            // The original text is passed on, as FormatFloat parses it again. The conversion to
            // double rounds integers above 2^53 that it cannot represent.
            return FormatFloat(static_cast<double>(value), format, false);
    }
}

// Hex shows the two's complement bits, so it takes the value as it is; D, G and R format the
// magnitude and put the sign in front, so -42 with "D5" gives "-00042".
std::string FormatInteger(int64_t value, std::string_view format, int bits)
{
    NumberFormat s = ParseNumberFormat(format);
    if (s.kind == 'X' || s.kind == 'x')
        return FormatUnsigned(static_cast<uint64_t>(value), format, bits);
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude 2^63
    // has no signed counterpart.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (s.kind == 'D' || s.kind == 'G' || s.kind == 'R')
        return WithSign(negative, FormatUnsigned(magnitude, s.kind == 'D' ? format : "", bits));
    // Fixed-point kinds go through the float formatter; exact up to 2^53.
    return FormatFloat(static_cast<double>(value), format, false);
}

// Formats a float or double; `single` picks float precision for G and R. NaN and the infinities
// return first, whatever the format, because the digit code below expects finite values.
std::string FormatFloat(double value, std::string_view format, bool single)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    NumberFormat s = ParseNumberFormat(format);
    // Negative zero counts as positive, so it prints as "0".
    bool negative = std::signbit(value) && value != 0;
    double magnitude = std::fabs(value);
    char buffer[400];
    switch (s.kind)
    {
        case 'G':
        case 'R':
        {
            std::to_chars_result r;
            // "G" and "G0" both mean the default number of significant digits.
            int precision = s.precision > 0 ? s.precision : (single ? 7 : 15);
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // value. The cast to float matters: 0.1f prints as "0.1", while its value as a double
            // would need many more digits.
            if (s.kind == 'R')
                r = single ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(magnitude))
                           : std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
            else if (single)
                r = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(magnitude), std::chars_format::general, precision);
            else
                r = std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::general, precision);
            return WithSign(negative, UpperExponent(std::string(buffer, r.ptr)));
        }
        case 'F':
            // F, N and P are custom layouts with equal minimum and maximum decimals, two by
            // default, and at least one integer digit: 0.5 with "F" gives "0.50". N and P also
            // group.
            return CustomFormat(magnitude, negative, NumberFormat{'C', -1, 1, s.precision < 0 ? 2 : s.precision, s.precision < 0 ? 2 : s.precision, false});
        case 'N':
            return CustomFormat(magnitude, negative, NumberFormat{'C', -1, 1, s.precision < 0 ? 2 : s.precision, s.precision < 0 ? 2 : s.precision, true});
        case 'P':
        {
            int d = s.precision < 0 ? 2 : s.precision;
            return CustomFormat(magnitude * 100, negative, NumberFormat{'C', -1, 1, d, d, true}) + " %";
        }
        case 'E':
            // The parsed kind is always upper case, so the case of the exponent letter comes from
            // the format text, which cannot be empty here.
            return Exponential(magnitude, negative, s.precision < 0 ? 6 : s.precision, format[0] == 'E');
        case 'D':
        case 'X':
        case 'x':
            // Raise does not return, so control never falls into the default case.
            Raise<System::FormatException>("Format specifier was invalid.");
        default:
            return CustomFormat(magnitude, negative, s);
    }
}

namespace
{
bool IsWhite(char16_t c)
{
    return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0;
}

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}
}  // namespace

// Reads decimal digits up to and including max, with an optional plus sign and surrounding white
// space. `out` is written only on success. max must be at least 9, or the subtraction in the range
// check would wrap.
ParseStatus ParseUnsigned(std::u16string_view text, uint64_t max, uint64_t& out)
{
    text = Trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return ParseStatus::Format;
    uint64_t value = 0;
    bool overflow = false;
    for (char16_t c : text)
    {
        if (c < '0' || c > '9')
            return ParseStatus::Format;
        unsigned digit = c - '0';
        // Tests value * 10 + digit > max without computing a product that could wrap. With max 255
        // and value 25, digit 5 passes as 250 / 10 is 25, but digit 6 fails as 249 / 10 is 24.
        if (value > (max - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // Overflow is reported only after the whole text has been scanned, so a bad character later in
    // a too long number still gives Format.
    if (overflow)
        return ParseStatus::Overflow;
    out = value;
    return ParseStatus::Ok;
}

// Takes the sign off, lets ParseUnsigned check the magnitude against the limit for that sign, and
// then puts the sign back.
ParseStatus ParseInteger(std::u16string_view text, int64_t min, int64_t max, int64_t& out)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        negative = text[0] == '-';
        text.remove_prefix(1);
        // ParseUnsigned accepts a plus sign of its own, so without this check "-+5" would be read
        // as -5.
        if (!text.empty() && (text[0] == '-' || text[0] == '+'))
            return ParseStatus::Format;
    }
    // The negative side reaches one further: for a 32-bit range the limit is 2147483648 with a
    // minus sign and 2147483647 without.
    uint64_t limit = negative ? 0 - static_cast<uint64_t>(min) : static_cast<uint64_t>(max);
    uint64_t magnitude = 0;
    ParseStatus status = ParseUnsigned(text, limit, magnitude);
    if (status != ParseStatus::Ok)
        return status;
    // The unsigned negation wraps to the right bit pattern, so a magnitude of 2^63 becomes the
    // smallest int64_t.
    out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return ParseStatus::Ok;
}

// Copies the text to ASCII without group separators, handles the sign and the named values itself,
// and leaves the number to from_chars. `out` is written only on success.
ParseStatus ParseFloat(std::u16string_view text, bool single, double& out)
{
    text = Trim(text);
    std::string ascii;
    ascii.reserve(text.size());
    bool seenPoint = false, seenExponent = false;
    for (char16_t c : text)
    {
        // Must come before the narrowing to char below, which could turn another character into a
        // digit.
        if (c >= 0x80)
            return ParseStatus::Format;
        if (c == '.')
            seenPoint = true;
        if (c == 'e' || c == 'E')
            seenExponent = true;
        // Commas are dropped wherever they stand before the point or exponent, so "1,234.5"
        // becomes "1234.5". A later comma is kept, stops from_chars early and so gives Format.
        if (c == ',' && !seenPoint && !seenExponent)
            continue;  // group separator
        ascii += static_cast<char>(c);
    }
    bool negative = false;
    std::string_view body(ascii);
    if (!body.empty() && (body[0] == '-' || body[0] == '+'))
    {
        // from_chars takes no plus sign, so the sign is removed here and applied to the result at
        // the end.
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity")
    {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return ParseStatus::Ok;
    }
    if (body == "NaN" && !negative)
    {
        out = std::numeric_limits<double>::quiet_NaN();
        return ParseStatus::Ok;
    }
    // Rejects a second sign, and also the spellings of infinity and NaN that from_chars would
    // accept by itself.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.'))
        return ParseStatus::Format;
    double value = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Checked before the range error, so that trailing characters give Format even after a number
    // that is out of range.
    if (r.ptr != body.data() + body.size())
        return ParseStatus::Format;
    if (r.ec == std::errc::result_out_of_range)
    {
        // Too small gives zero; too large overflows.
        if (body.find("e-") != std::string_view::npos || body.find("E-") != std::string_view::npos)
            value = 0;
        else
            return ParseStatus::Overflow;
    }
    else if (r.ec != std::errc())
        return ParseStatus::Format;
    // The text is read as a double, so a float needs its own range check: "1e39" fits a double but
    // overflows here. Infinity has already returned above and is accepted for both types.
    if (single && std::fabs(value) > std::numeric_limits<float>::max())
        return ParseStatus::Overflow;
    out = negative ? -value : value;
    return ParseStatus::Ok;
}
}  // namespace Kelto

namespace System
{
namespace
{
std::u16string_view TextOf(String* text)
{
    return Kelto::NotNull(text)->View();
}

// A null script format becomes empty text, which means G.
std::string FormatOf(String* format)
{
    return format ? format->ToUTF8() : std::string();
}

// Turns a failed status into the matching exception and passes the value through on success.
// typeName carries its article, as in "an Int32", because it goes straight into the message.
template <class T>
T Check(Kelto::ParseStatus status, T value, const char* typeName)
{
    if (status == Kelto::ParseStatus::Format)
        Kelto::Raise<FormatException>("Input string was not in a correct format.");
    if (status == Kelto::ParseStatus::Overflow)
        Kelto::Raise<OverflowException>(std::string("Value was either too large or too small for ") + typeName + ".");
    return value;
}

[[noreturn]] void NullArgument()
{
    Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: s");
}

// Reads the text as a T: integers through the 64-bit parsers with T's range,
// floating-point through the one float parser. `out` is set only on success,
// when the value is known to fit.
template <class T>
Kelto::ParseStatus Scan(std::u16string_view text, T& out)
{
    using Wide = std::conditional_t<std::is_floating_point_v<T>, double,
                                    std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>;
    Wide v = 0;
    Kelto::ParseStatus status;
    // The branches must be chosen at compile time: v has a different type in each case, and each
    // parser takes a reference to its own.
    if constexpr (std::is_floating_point_v<T>)
        status = Kelto::ParseFloat(text, sizeof(T) == 4, v);
    else if constexpr (std::is_signed_v<T>)
        status = Kelto::ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v);
    else
        status = Kelto::ParseUnsigned(text, std::numeric_limits<T>::max(), v);
    if (status == Kelto::ParseStatus::Ok)
        out = static_cast<T>(v);
    return status;
}

// The throwing form. Null is tested first so that it raises ArgumentNullException; TextOf would
// report it as a null reference.
template <class T>
T ParseAs(String* text, const char* typeName)
{
    if (text == nullptr)
        NullArgument();
    T v = 0;
    Kelto::ParseStatus status = Scan(TextOf(text), v);
    return Check(status, v, typeName);
}

// The form that reports failure by its result. Null text counts as a failure, and `result` is
// overwritten with zero on any failure, so no earlier value remains in it.
template <class T>
bool TryParseAs(String* text, T& result)
{
    T v = 0;
    bool ok = text && Scan(text->View(), v) == Kelto::ParseStatus::Ok;
    result = ok ? v : 0;
    return ok;
}
}  // namespace

int32_t Int32::Parse(String* text)
{
    return ParseAs<int32_t>(text, "an Int32");
}

bool Int32::TryParse(String* text, int32_t& result)
{
    return TryParseAs(text, result);
}

String* Int32::ToString(int32_t value, String* format)
{
    // The width 32 keeps negative hex at eight digits, although the value is widened to 64 bits
    // for the call.
    return String::FromUTF8(Kelto::FormatInteger(value, FormatOf(format), 32));
}

int64_t Int64::Parse(String* text)
{
    return ParseAs<int64_t>(text, "an Int64");
}

bool Int64::TryParse(String* text, int64_t& result)
{
    return TryParseAs(text, result);
}

String* Int64::ToString(int64_t value, String* format)
{
    return String::FromUTF8(Kelto::FormatInteger(value, FormatOf(format), 64));
}

uint32_t UInt32::Parse(String* text)
{
    return ParseAs<uint32_t>(text, "a UInt32");
}

bool UInt32::TryParse(String* text, uint32_t& result)
{
    return TryParseAs(text, result);
}

String* UInt32::ToString(uint32_t value, String* format)
{
    return String::FromUTF8(Kelto::FormatUnsigned(value, FormatOf(format), 32));
}

float Single::Parse(String* text)
{
    // Throws OverflowException for a finite value beyond the float range, such as "1e39".
    return ParseAs<float>(text, "a Single");
}

bool Single::TryParse(String* text, float& result)
{
    return TryParseAs(text, result);
}

String* Single::ToString(float value, String* format)
{
    // With `true`, G gives 7 significant digits, so 16777216 prints as "1.677722E+07"; "R" keeps
    // the exact value.
    return String::FromUTF8(Kelto::FormatFloat(value, FormatOf(format), true));
}

double Double::Parse(String* text)
{
    return ParseAs<double>(text, "a Double");
}

bool Double::TryParse(String* text, double& result)
{
    return TryParseAs(text, result);
}

String* Double::ToString(double value, String* format)
{
    // The default 15 digits hide small binary errors: 0.1 + 0.2 prints as "0.3", and as
    // "0.30000000000000004" with "R".
    return String::FromUTF8(Kelto::FormatFloat(value, FormatOf(format), false));
}
}  // namespace System
