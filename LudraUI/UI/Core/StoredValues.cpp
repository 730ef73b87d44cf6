/*
 * Builds and logs the warnings for stored values that cannot be used, naming the owner, the field
 * and the fallback. The enumeration check itself is in the header, while StoredFiniteOr both tests
 * and replaces.
 */
#include "LudraUI/UI/Core/StoredValues.h"

#include <cmath>
#include <string>

#include "LudraEngine/Debug.h"

namespace LudraEngine::UI
{
void WarnStoredEnumOutOfTable(const char* owner, const char* field, int32_t value, int32_t fallback)
{
    const std::string text = std::string(owner) + ": stored " + field + " " + std::to_string(value) +
                             " is not one of its values; " + std::to_string(fallback) + " is used.";
    LudraEngine::Debug::LogWarning(System::String::FromUTF8(text.c_str()));
}

float StoredFiniteOr(float value, float fallback, const char* owner, const char* field)
{
    // False for NaN and both infinities. The fallback is printed with six decimals, so 1 reads
    // "1.000000".
    if (std::isfinite(value))
        return value;
    const std::string text = std::string(owner) + ": stored " + field + " is not finite; " + std::to_string(fallback) +
                             " is used.";
    LudraEngine::Debug::LogWarning(System::String::FromUTF8(text.c_str()));
    return fallback;
}
}  // namespace LudraEngine::UI
