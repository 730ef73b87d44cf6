// Invariant-culture number formatting and parsing ('.' decimal point, ','
// group separator, "Infinity", "NaN"), as the game's texts rely on.
//
// Formats: "" and "G" (floats: 7 significant digits, doubles 15), "R"
// (shortest round trip), "D<n>", "F<n>", "N<n>", "E<n>", "P<n>", "X<n>" /
// "x<n>", and simple custom patterns of '0', '#', ',' and '.' ("0.00", "#,##0").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
std::string FormatInteger(int64_t value, std::string_view format, int bits = 64);
std::string FormatUnsigned(uint64_t value, std::string_view format, int bits = 64);
std::string FormatFloat(double value, std::string_view format, bool single);

enum class ParseStatus
{
    Ok,
    Format,
    Overflow,
};
// Optional surrounding white space and one leading sign; digits only.
ParseStatus ParseInteger(std::u16string_view text, int64_t min, int64_t max, int64_t& out);
ParseStatus ParseUnsigned(std::u16string_view text, uint64_t max, uint64_t& out);
// Also a decimal point, an exponent, group separators before the point,
// "Infinity", "-Infinity" and "NaN". Values beyond the type's range overflow.
ParseStatus ParseFloat(std::u16string_view text, bool single, double& out);
}  // namespace Kelto

namespace System
{
// The script-side statics of the primitive types.
struct Int32
{
    static int32_t Parse(String* text);
    static bool TryParse(String* text, int32_t& result);
    static String* ToString(int32_t value, String* format = nullptr);
};
struct Int64
{
    static int64_t Parse(String* text);
    static bool TryParse(String* text, int64_t& result);
    static String* ToString(int64_t value, String* format = nullptr);
};
struct UInt32
{
    static uint32_t Parse(String* text);
    static bool TryParse(String* text, uint32_t& result);
    static String* ToString(uint32_t value, String* format = nullptr);
};
struct Single
{
    static float Parse(String* text);
    static bool TryParse(String* text, float& result);
    static String* ToString(float value, String* format = nullptr);
};
struct Double
{
    static double Parse(String* text);
    static bool TryParse(String* text, double& result);
    static String* ToString(double value, String* format = nullptr);
};
}  // namespace System
