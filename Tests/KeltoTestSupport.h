// Helpers for tests of code that raises script exceptions.
#pragma once

#include <string>

#include "Runtime/Kelto/System/Object.h"

namespace Kelto::testing
{
// The class name of what f raises, or "" when it raises nothing.
template <class F>
std::string RaisedClass(F&& f)
{
    try
    {
        f();
    }
    catch (const ScriptThrow& e)
    {
        return e.Get()->GetKeltoClass()->name.c_str();
    }
    return "";
}
}  // namespace Kelto::testing
