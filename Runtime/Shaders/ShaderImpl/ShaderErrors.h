// The errors and warnings of one shader parse, kept sorted and unique:
// errors before warnings, then by file, line, platform and message. The same
// message reported twice at one place is one entry.
#pragma once

#include <set>
#include <string>

class ShaderErrors
{
public:
    struct ShaderError
    {
        std::string message;
        std::string messageDetails;
        std::string file;
        int platform = -1;
        int line = 0;
        bool warning = false;
        bool programError = false;

        bool operator<(const ShaderError& o) const;
    };
    using ErrorSet = std::set<ShaderError>;

    // An entry equal to one present is dropped.
    void AddShaderError(const std::string& message, int line, bool warning, bool programError);
    bool HasErrors() const;
    // Removes every entry not made by program compilation (warnings too).
    void ClearNonProgramErrors();
    void Clear() { m_Errors.clear(); }
    const ErrorSet& GetErrors() const { return m_Errors; }
    size_t Size() const { return m_Errors.size(); }

private:
    ErrorSet m_Errors;
};
