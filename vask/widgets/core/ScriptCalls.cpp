/*
 * Finds a method by name by walking from a class up its bases, taking the first level that
 * declares exactly one instance method so named.
 */
#include "vask/widgets/core/ScriptCalls.h"

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace vask::widgets
{
namespace
{
// Null when the class declares none, or more than one (ambiguous).
const Kelto::ScriptMethod* OwnMethodNamed(const Kelto::ScriptClass* klass, const std::string& name)
{
    const Kelto::ScriptMethod* found = nullptr;
    for (const Kelto::ScriptMethod* m : klass->methods)
    {
        // Statics are passed over before duplicates are counted, so a static namesake does not
        // make a name ambiguous.
        if (m->isStatic || name != m->name.c_str())
            continue;
        if (found != nullptr)
            return nullptr;
        found = m;
    }
    return found;
}
}  // namespace

const Kelto::ScriptMethod* FindDeclaredMethod(const Kelto::ScriptClass* klass, const std::string& name)
{
    for (const Kelto::ScriptClass* k = klass; k != nullptr; k = k->parent)
        if (const Kelto::ScriptMethod* m = OwnMethodNamed(k, name); m != nullptr)
            return m;
    return nullptr;
}
}  // namespace vask::widgets
