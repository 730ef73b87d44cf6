// Prepared native calls of script methods. An invocation calls its method on
// its target, catches the script exception the method may throw, keeps it and
// (unless told not to) logs it with the invocation's context object; a script
// exception never reaches the caller as a C++ exception.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod method) : method(method) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    virtual bool Check() { return true; }
    // Null on an exception (kept in lastException, logged when logException).
    virtual ScriptingObject* Invoke(ScriptingException** exception);
    ScriptingObject* Invoke();
    ScriptingObject* InvokeChecked();

    ScriptingMethod method;
    ScriptingObject* object = nullptr;  // null for a static method
    int32_t objectInstanceIDContextForException = 0;
    bool logException = true;
    ScriptingException* lastException = nullptr;

protected:
    ScriptingObject* InvokeWith(void** arguments, ScriptingException** exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod method) : ScriptingInvocationNoArgs(method) {}
    ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                        const char* methodName);
    ScriptingInvocation(ScriptingClass* klass, const char* methodName);

    bool Check() override;
    ScriptingObject* Invoke(ScriptingException** exception) override { return Invoke(exception, false); }
    // With convertArguments, scalar arguments are converted to the parameters'
    // numeric types (boxed values unboxed) instead of being passed as they are.
    ScriptingObject* Invoke(ScriptingException** exception, bool convertArguments);
    using ScriptingInvocationNoArgs::Invoke;
    // True only when the method returned true without an exception.
    bool InvokeBool(ScriptingException** exception);
    bool InvokeBool();
    void AdjustArgumentsToMatchMethod() { arguments.AdjustArgumentsToMatchMethod(method); }

    ScriptingArguments arguments;
};

namespace Scripting
{
// The value of a boxed System.Boolean result; false for null.
bool UnboxBoolean(ScriptingObject* boxed);
// The class through the assemblies, then the method by name with any
// parameter count (base classes searched); the null handle when either is missing.
ScriptingMethod GetMethod(const char* assemblyName, const char* nameSpace, const char* className,
                          const char* methodName);
// The method by name with any parameter count and the filter; without bit 8
// the parents are searched too.
ScriptingMethod GetMethodWithSearchOptions(ScriptingClass* klass, const char* methodName, int filter);
}  // namespace Scripting
