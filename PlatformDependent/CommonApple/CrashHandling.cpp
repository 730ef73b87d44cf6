#include "PlatformDependent/CommonApple/CrashHandling.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "PlatformDependent/CommonApple/SystemLog.h"

namespace
{
std::terminate_handler gPreviousHandler = nullptr;
bool gInstalled = false;

[[noreturn]] void UncaughtException()
{
    // Only an exception in flight is reported: a terminate for another
    // reason goes straight to the handler before.
    if (std::exception_ptr current = std::current_exception())
    {
        std::string reason;
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            reason = e.what();
        }
        catch (...)
        {
        }
        const std::string name = DemangledTypeName(abi::__cxa_current_exception_type());
        const std::string record = UncaughtExceptionRecord(name, reason, CallStackSymbols());
        PlatformSystemLog("%s", record.c_str());
    }
    if (gPreviousHandler != nullptr)
        gPreviousHandler();
    std::abort();
}
}  // namespace

std::vector<std::string> CallStackSymbols()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::vector<std::string> symbols;
    char** names = backtrace_symbols(frames, count);
    if (names == nullptr)
        return symbols;
    for (int i = 0; i < count; ++i)
        symbols.emplace_back(names[i]);
    std::free(names);
    return symbols;
}

std::string DemangledTypeName(const std::type_info* type)
{
    if (type == nullptr)
        return "unknown";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

std::string UncaughtExceptionRecord(const std::string& name, const std::string& reason,
                                    const std::vector<std::string>& callStack)
{
    std::string text = "Uncaught exception: " + name + ": " + reason + "\n";
    for (size_t i = 0; i < callStack.size(); ++i)
        text += (i == 0 ? "" : "\n") + callStack[i];
    return text;
}

void InitCrashHandling()
{
    // Installed once: a second call would keep itself as the one before.
    if (gInstalled)
        return;
    gInstalled = true;
    gPreviousHandler = std::set_terminate(&UncaughtException);
}
