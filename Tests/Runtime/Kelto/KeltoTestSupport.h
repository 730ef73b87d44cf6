// Helpers for tests of code that raises script exceptions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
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

// Runs f, which must raise; the script exception's class name and message
// ("<null>" without one), or "<nothing raised>".
template <class F>
std::pair<std::string, std::string> Raised(F&& f)
{
    try
    {
        f();
    }
    catch (const ScriptThrow& e)
    {
        System::Exception* ex = e.Get();
        return {ex->GetKeltoClass()->name.c_str(), ex->_message ? ex->_message->ToUTF8() : "<null>"};
    }
    return {"<nothing raised>", ""};
}

// A script string of UTF-8 text, for the arguments and expectations of a test.
inline System::String* S(const char* text)
{
    return System::String::FromUTF8(text);
}

// Fails the test for each reachable object with a reference field its class
// does not declare (Kelto::AuditReferenceLayouts); call it while the test's
// objects are alive.
inline void ExpectDeclaredLayouts()
{
    for (const MetaString& problem : AuditReferenceLayouts())
        ADD_FAILURE() << problem.c_str();
}
}  // namespace Kelto::testing
