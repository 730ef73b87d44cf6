/*
 * Turns the failure that is ending the process into a text record, logs it, sends it and aborts.
 * Nothing happens until setDefaultHandler has installed the handler. A ZQException brings the call
 * stack of the place where it was made; for anything else the stack is taken inside the handler.
 */
#include "TarnwelSDK/TarnwelUIBase/ZQUncaughtExceptionHandler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/CrashHandling.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"

namespace tarnwel
{
// The base is initialised first and copies the reason, so moving it into m_Reason afterwards is
// harmless.
ZQException::ZQException(std::string name, std::string reason, bool hasReason)
    : std::runtime_error(reason), m_Name(std::move(name)), m_Reason(std::move(reason)), m_HasReason(hasReason),
      m_CallStack(CallStackSymbols())
{
}

std::string ZQUncaughtExceptionHandler::CrashRecord(const std::string* name, const std::string* reason,
                                                    const std::vector<std::string>& callStack)
{
    // Line breaks go between frames only, so an empty stack adds nothing after its heading. A null
    // name or reason prints "(null)", an empty one prints an empty line.
    std::string stack;
    for (size_t i = 0; i < callStack.size(); ++i)
        stack += (i == 0 ? "" : "\n") + callStack[i];
    return "=============异常崩溃报告=============\nname:\n" + (name != nullptr ? *name : std::string("(null)")) +
           "\nreason:\n" + (reason != nullptr ? *reason : std::string("(null)")) + "\ncallStackSymbols:\n" + stack;
}

void ZQUncaughtExceptionHandler::setDefaultHandler()
{
    std::set_terminate(&ZQuncaughtExceptionHandler);
}

ZQUncaughtExceptionHandler::Handler ZQUncaughtExceptionHandler::getHandler()
{
    return std::get_terminate();
}

void ZQuncaughtExceptionHandler()
{
    std::string record;
    // Null when terminate was called with no exception being handled; the record then has neither
    // name nor reason.
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            // Throwing it again lets the catch clauses sort it by type. ZQException derives from
            // std::exception, so its clause must come first.
            std::rethrow_exception(current);
        }
        catch (const ZQException& e)
        {
            record = ZQUncaughtExceptionHandler::CrashRecord(&e.name(), e.hasReason() ? &e.reason() : nullptr,
                                                             e.callStackSymbols());
        }
        catch (const std::exception& e)
        {
            // Reads the type of the exception being handled, so it has to be called inside the
            // catch block.
            std::string name = DemangledTypeName(abi::__cxa_current_exception_type());
            std::string reason = e.what();
            record = ZQUncaughtExceptionHandler::CrashRecord(&name, &reason, CallStackSymbols());
        }
        catch (...)
        {
            std::string name = DemangledTypeName(abi::__cxa_current_exception_type());
            record = ZQUncaughtExceptionHandler::CrashRecord(&name, nullptr, CallStackSymbols());
        }
    }
    else
        record = ZQUncaughtExceptionHandler::CrashRecord(nullptr, nullptr, CallStackSymbols());
    TarnwelLog(__FILE__, __LINE__, __func__, record.c_str());
    TarnwelAPI::sendServerErrorCode("CC_CRASH", record);
    // The process ends next: the report leaves before it does (the
    // transport's own time-out bounds the wait).
    ZQConnectionManager::manager(std::nullopt)->operationQueue().WaitUntilAllOperationsAreFinished();
    // A terminate handler must not return.
    std::abort();
}
}  // namespace tarnwel
