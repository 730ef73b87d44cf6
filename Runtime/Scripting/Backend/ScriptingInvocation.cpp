/*
 * Calls script methods and turns a thrown script exception into a null result plus a stored
 * exception. The Invoke overloads end in InvokeWith, which makes the call, reports the exception
 * to the caller, remembers it and logs it if asked. ScriptingInvocation adds an argument list that
 * can be checked against the method or converted to its parameter types before the call. The
 * lookups in Scripting supply the method handles, which are null when nothing is found.
 */
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"

#include <cstring>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

ScriptingObject* ScriptingInvocationNoArgs::InvokeWith(void** arguments, ScriptingException** exception)
{
    ScriptingException* thrown = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, object, arguments, &thrown);
    // Written on success too, so a variable reused from an earlier failing call is reset to null.
    if (exception != nullptr)
        *exception = thrown;
    if (thrown == nullptr)
        return result;
    // Set on failure alone: a later successful call leaves the earlier exception here, so judge a
    // single call by its exception parameter.
    lastException = thrown;
    if (logException)
        Scripting::LogException(thrown, objectInstanceIDContextForException, "");
    return nullptr;
}

ScriptingObject* ScriptingInvocationNoArgs::Invoke(ScriptingException** exception)
{
    return InvokeWith(nullptr, exception);
}

ScriptingObject* ScriptingInvocationNoArgs::Invoke()
{
    ScriptingException* exception = nullptr;
    // This goes to the virtual overload, so on a ScriptingInvocation the no-argument form still
    // sends the arguments.
    return Invoke(&exception);
}

ScriptingObject* ScriptingInvocationNoArgs::InvokeChecked()
{
    // Null can mean a failed check, an exception or a null result. A failed check logs nothing and
    // leaves lastException alone.
    return Check() ? Invoke() : nullptr;
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* nameSpace, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(Scripting::GetMethod(assemblyName, nameSpace, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClass* klass, const char* methodName)
    : ScriptingInvocationNoArgs(scripting_class_get_method_from_name(klass, methodName, -1))
{
}

bool ScriptingInvocation::Check()
{
    return ScriptingInvocationNoArgs::Check() && arguments.CheckArgumentsAgainstMethod(method);
}

namespace
{
// Converts a scalar argument in place to the numeric type of its parameter.
void ConvertScalar(ScriptingArguments::Kind kind, void* slot, const Kelto::ScriptType* parameter)
{
    if (parameter == nullptr || parameter->byRef)
        return;
    const bool fromFloat = kind == ScriptingArguments::kFloat;
    if (kind != ScriptingArguments::kInteger && !fromFloat)
        return;
    int32_t i = 0;
    float f = 0;
    // Both kinds are four bytes wide, and memcpy reads the untyped slot without breaking aliasing
    // rules.
    std::memcpy(fromFloat ? static_cast<void*>(&f) : static_cast<void*>(&i), slot, 4);
    if (parameter->code == Kelto::kTypeR4 && !fromFloat)
    {
        f = static_cast<float>(i);
        std::memcpy(slot, &f, 4);
    }
    else if ((parameter->code == Kelto::kTypeI4 || parameter->code == Kelto::kTypeBoolean) && fromFloat)
    {
        // The cast drops the fraction, so 3.9 becomes 3, and 0.5 passed to a boolean parameter
        // becomes 0, which is false.
        i = static_cast<int32_t>(f);
        std::memcpy(slot, &i, 4);
    }
}
}  // namespace

ScriptingObject* ScriptingInvocation::Invoke(ScriptingException** exception, bool convertArguments)
{
    if (convertArguments && method.method != nullptr)
    {
        // The smaller count bounds the loop: with three arguments for two parameters the third has
        // no type to convert to, and with fewer arguments the remaining parameters have no slot.
        const int count = arguments.GetCount() < method.method->ParameterCount() ? arguments.GetCount()
                                                                                  : method.method->ParameterCount();
        for (int i = 0; i < count; ++i)
            ConvertScalar(arguments.GetKind(i), arguments.InArgs()[i], method.method->parameters[size_t(i)]);
    }
    return InvokeWith(arguments.GetCount() > 0 ? arguments.InArgs() : nullptr, exception);
}

bool ScriptingInvocation::InvokeBool(ScriptingException** exception)
{
    ScriptingException* thrown = nullptr;
    ScriptingObject* result = Invoke(&thrown);
    if (exception != nullptr)
        *exception = thrown;
    // The result is unboxed only after the exception test, so a throwing call yields false.
    return thrown == nullptr && Scripting::UnboxBoolean(result);
}

bool ScriptingInvocation::InvokeBool()
{
    ScriptingException* exception = nullptr;
    return InvokeBool(&exception);
}

namespace Scripting
{
bool UnboxBoolean(ScriptingObject* boxed)
{
    // The value follows the object header, at kBoxOffset bytes from the start of the box. The type
    // is not checked, so the caller must pass a boxed boolean.
    return boxed != nullptr && *(reinterpret_cast<const uint8_t*>(boxed) + Kelto::kBoxOffset) != 0;
}

ScriptingMethod GetMethod(const char* assemblyName, const char* nameSpace, const char* className,
                          const char* methodName)
{
    ScriptingClass* klass = scripting_class_from_fullname(assemblyName, nameSpace, className);
    if (klass == nullptr)
        return ScriptingMethod{};
    return scripting_class_get_method_from_name_filter(klass, methodName, -1, 0);
}

ScriptingMethod GetMethodWithSearchOptions(ScriptingClass* klass, const char* methodName, int filter)
{
    if (klass == nullptr)
        return ScriptingMethod{};
    return scripting_class_get_method_from_name_filter(klass, methodName, -1, filter);
}
}  // namespace Scripting
