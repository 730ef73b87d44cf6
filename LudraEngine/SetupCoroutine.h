// Script-side help for native calls by name: a call whose one argument the
// engine cannot convert is resolved here by the script runtime's reflection.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class SetupCoroutine : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Calls the instance method of that name with the argument converted to
    // its one parameter's type (a number read from a string, a string from
    // any object's text); raises ArgumentException when no such method or
    // conversion exists.
    KELTO_METHOD_DECL(static System::Object*, InvokeMember, (System::Object* behaviour, System::String* name, System::Object* argument));
    // The same for a static method of the type's class (and its bases).
    KELTO_METHOD_DECL(static System::Object*, InvokeStatic, (System::Type* klass, System::String* name, System::Object* argument));
};
}  // namespace LudraEngine
