// The SDK's crash report: an exception nobody caught ends the process
// through our terminate handler, which sends its name, reason and call stack
// to the channel's collection server ("CC_CRASH") and waits for the request
// to finish before the process ends, so the report is not lost (sent and
// left, it would hardly ever leave: the abort follows at once). A crash in
// one of the transport's own operations waits for the others only.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwel
{
// An exception that carries what a crash report names; its call stack is
// taken where it is made.
class ZQException : public std::runtime_error
{
public:
    ZQException(std::string name, std::string reason, bool hasReason = true);
    const std::string& name() const { return m_Name; }
    // Empty text and no reason are told apart: no reason reads "(null)".
    bool hasReason() const { return m_HasReason; }
    const std::string& reason() const { return m_Reason; }
    const std::vector<std::string>& callStackSymbols() const { return m_CallStack; }

private:
    std::string m_Name;
    std::string m_Reason;
    bool m_HasReason;
    std::vector<std::string> m_CallStack;
};

class ZQUncaughtExceptionHandler
{
public:
    using Handler = void (*)();
    // Replaces the process's terminate handler; the one before is not kept.
    static void setDefaultHandler();
    static Handler getHandler();
    // The report's text.
    static std::string CrashRecord(const std::string* name, const std::string* reason,
                                   const std::vector<std::string>& callStack);
};

// The handler itself: reports the exception in flight, then aborts.
void ZQuncaughtExceptionHandler();
}  // namespace tarnwel
