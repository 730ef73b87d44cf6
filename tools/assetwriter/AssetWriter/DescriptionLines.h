// The line reader and name checks of the asset writer's text descriptions:
// each line that says something starts with a keyword and usually one
// argument; blank lines and lines whose first word starts with '#' are skipped.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

class Object;

class DescriptionLineReader
{
public:
    explicit DescriptionLineReader(std::istream& input) : m_Input(input) {}

    // Moves to the next line that is neither blank nor a comment; false at the end.
    bool Next()
    {
        while (std::getline(m_Input, m_Line))
        {
            ++m_LineNumber;
            m_Words.clear();
            m_Words.str(m_Line);
            m_Keyword.clear();
            if (!(m_Words >> m_Keyword) || m_Keyword[0] == '#')
                continue;
            m_Argument.clear();
            m_Words >> m_Argument;
            return true;
        }
        return false;
    }

    const std::string& Line() const { return m_Line; }
    int LineNumber() const { return m_LineNumber; }
    const std::string& Keyword() const { return m_Keyword; }
    const std::string& Argument() const { return m_Argument; }
    // The words after the argument.
    std::istringstream& Words() { return m_Words; }

private:
    std::istream& m_Input;
    std::string m_Line;
    int m_LineNumber = 0;
    std::istringstream m_Words;
    std::string m_Keyword;
    std::string m_Argument;
};

// A whole decimal number; strtoll saturates a number beyond 64 bits without
// failing, so that is refused here.
inline bool ParseDescriptionInt(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno != ERANGE && end != nullptr && *end == '\0';
}

// A NUL would cut the name short where the file system reads it, so the file
// written would not be the one described.
inline bool WholeDescriptionName(const std::string& name)
{
    return !name.empty() && name.find('\0') == std::string::npos;
}

// A whole name that stays inside the folder written into: not absolute, no "..".
inline bool DescriptionNameInsideFolder(const std::string& name)
{
    return WholeDescriptionName(name) && name[0] != '/' && name.find("..") == std::string::npos;
}

// Exactly count finite numbers.
inline bool ParseDescriptionFloats(const std::string& value, size_t count, std::vector<float>& out)
{
    std::istringstream in(value);
    float v;
    while (in >> v)
    {
        if (!std::isfinite(v))
            return false;
        out.push_back(v);
    }
    return in.eof() && out.size() == count;
}

inline bool ParseDescriptionFloat(const std::string& value, float& out)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 1, f))
        return false;
    out = f[0];
    return true;
}

// A whole number in [low, high].
inline bool ParseDescriptionIntIn(const std::string& value, long long low, long long high, long long& out)
{
    return ParseDescriptionInt(value, out) && out >= low && out <= high;
}

// Four whole numbers 0..255: r g b a.
inline bool ParseDescriptionColor32(const std::string& value, ColorRGBA32& out)
{
    std::vector<float> c;
    if (!ParseDescriptionFloats(value, 4, c))
        return false;
    for (float channel : c)
        if (channel < 0.0f || channel > 255.0f || channel != std::floor(channel))
            return false;
    out = ColorRGBA32(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]));
    return true;
}

// Field setters through a class's own float or flag (0|1) setter.
template <class T, void (T::*Set)(float)>
bool SetDescriptionFloat(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    (static_cast<T&>(object).*Set)(v);
    return true;
}

template <class T, void (T::*Set)(bool)>
bool SetDescriptionFlag(Object& object, const std::string& value)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    (static_cast<T&>(object).*Set)(on == 1);
    return true;
}
