// The launch's handler of exceptions nobody caught: it writes the
// exception's type, its message and the call stack to the system log, then
// hands over to the handler that was installed before it.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

void InitCrashHandling();

// The calling thread's stack, one symbol line a frame (at most 64).
std::vector<std::string> CallStackSymbols();
// The readable name of a type ("unknown" for none).
std::string DemangledTypeName(const std::type_info* type);

// "Uncaught exception: <name>: <reason>\n<symbols, one a line>".
std::string UncaughtExceptionRecord(const std::string& name, const std::string& reason,
                                    const std::vector<std::string>& callStack);
