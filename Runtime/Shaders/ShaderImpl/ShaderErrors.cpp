/*
 * Orders and stores shader messages in a sorted set, so the comparison decides both the listing
 * order and which reports count as duplicates.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"

// programError and messageDetails are not compared, so of two reports differing only there the
// first added stays.
bool ShaderErrors::ShaderError::operator<(const ShaderError& o) const
{
    if (warning != o.warning)
        return !warning;
    if (const int c = file.compare(o.file); c != 0)
        return c < 0;
    if (line != o.line)
        return line < o.line;
    if (platform != o.platform)
        return platform < o.platform;
    return message.compare(o.message) < 0;
}

void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning, bool programError)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.programError = programError;
    m_Errors.insert(error);
}

bool ShaderErrors::HasErrors() const
{
    for (const ShaderError& e : m_Errors)
        if (!e.warning)
            return true;
    return false;
}

void ShaderErrors::ClearNonProgramErrors()
{
    // erase returns the next iterator, which keeps the walk valid.
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->programError ? std::next(it) : m_Errors.erase(it);
}
