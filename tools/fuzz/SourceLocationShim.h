// Clang 14 with this standard library lacks std::source_location; the fuzz
// build force-includes this minimal one (the logging only asks for line()).
#pragma once
#include <version>
#if !defined(__cpp_lib_source_location)
#include <cstdint>
namespace std
{
struct source_location
{
    static constexpr source_location current(uint_least32_t line = __builtin_LINE(), const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION()) noexcept
    {
        source_location where;
        where.m_Line = line;
        where.m_File = file;
        where.m_Function = function;
        return where;
    }
    constexpr uint_least32_t line() const noexcept { return m_Line; }
    constexpr uint_least32_t column() const noexcept { return 0; }
    constexpr const char* file_name() const noexcept { return m_File; }
    constexpr const char* function_name() const noexcept { return m_Function; }
    uint_least32_t m_Line = 0;
    const char* m_File = "";
    const char* m_Function = "";
};
}  // namespace std
#endif
