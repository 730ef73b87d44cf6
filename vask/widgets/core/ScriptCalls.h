// Methods named by data (prefab callbacks, calls by name) are looked up only
// among the instance methods script classes declare to the runtime, so a name
// from a bundle reaches nothing a script class did not offer.
#pragma once

#include <string>

namespace Kelto
{
struct ScriptClass;
struct ScriptMethod;
}  // namespace Kelto

namespace vask::widgets
{
// The instance method of that name declared by the class or, failing that,
// its nearest base; a name a class declares more than once is not chosen
// there. Null when none is found.
const Kelto::ScriptMethod* FindDeclaredMethod(const Kelto::ScriptClass* klass, const std::string& name);
}  // namespace vask::widgets
