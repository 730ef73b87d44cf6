// A string held under its own memory label for texts that live as long as
// the process (the graphics capabilities' device names): converts to and
// assigns from a standard string.
#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"

class StaticString
{
public:
    using Storage = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStaticString>>;

    StaticString() = default;
    StaticString(const char* text) : m_Text(text != nullptr ? text : "") {}
    StaticString(const std::string& text) : m_Text(text.data(), text.size()) {}

    StaticString& operator=(const std::string& text)
    {
        m_Text.assign(text.data(), text.size());
        return *this;
    }
    StaticString& operator=(const char* text)
    {
        m_Text.assign(text != nullptr ? text : "");
        return *this;
    }
    operator std::string() const { return std::string(m_Text.data(), m_Text.size()); }
    std::string str() const { return *this; }
    const char* c_str() const { return m_Text.c_str(); }
    size_t size() const { return m_Text.size(); }
    bool empty() const { return m_Text.empty(); }
    bool operator==(const std::string& other) const { return m_Text.size() == other.size() && m_Text.compare(0, m_Text.size(), other.data(), other.size()) == 0; }

private:
    Storage m_Text;
};
