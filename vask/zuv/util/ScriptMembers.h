// The members of a script class found by name, up its class chain: what the
// JSON mapping writes and what rich text's value paths read.
#pragma once

#include <string>

#include "Runtime/Kelto/Runtime/KeltoFwd.h"


namespace vask::zuv::util::mapping
{
// A public instance field of that name, or null.
const Kelto::ScriptField* FindField(Kelto::ScriptClass* k, const std::string& name);
// A property of that name with a setter (settable) or a getter, or null.
const Kelto::ScriptProperty* FindProperty(Kelto::ScriptClass* k, const std::string& name, bool settable);
// An instance method of that name and parameter count, or null.
const Kelto::ScriptMethod* FindMethod(Kelto::ScriptClass* k, const char* name, int parameters);
// Whether the class is a generic List of one element class.
bool IsList(Kelto::ScriptClass* k);
}  // namespace vask::zuv::util::mapping
