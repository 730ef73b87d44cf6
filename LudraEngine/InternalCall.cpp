/*
 * Turns a failed lookup into a script exception that names the call, so callers need no null
 * check.
 */
#include "LudraEngine/InternalCall.h"

#include <string>

namespace LudraEngine
{
const void* ResolveInternalCallOrRaise(const char* fullName)
{
    const void* function = Kelto::ResolveInternalCall(fullName);
    if (function == nullptr)
        Kelto::Raise<System::NotSupportedException>(std::string("Internal call not registered: ") + fullName);
    return function;
}
}  // namespace LudraEngine
