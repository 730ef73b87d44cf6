/*
 * Finds members in the runtime's class metadata by exact, case-sensitive name. The searches start
 * at the given class and climb through its parents, so a derived class's match hides one further
 * up.
 */
#include "vask/zuv/util/ScriptMembers.h"

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace vask::zuv::util::mapping
{
// The public bits are compared as a whole mask, so a field with only some of them set does not
// match.
const Kelto::ScriptField* FindField(Kelto::ScriptClass* k, const std::string& name)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptField* f : c->fields)
            if (!(f->flags & Kelto::kFieldStatic) && (f->flags & Kelto::kFieldPublic) == Kelto::kFieldPublic &&
                f->name.c_str() == name)
                return f;
    return nullptr;
}

// A property lacking the wanted accessor is passed over, and the search goes on to the parents.
const Kelto::ScriptProperty* FindProperty(Kelto::ScriptClass* k, const std::string& name, bool settable)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptProperty* p : c->properties)
            if (p->name.c_str() == name && (settable ? p->setter != nullptr : p->getter != nullptr))
                return p;
    return nullptr;
}

const Kelto::ScriptMethod* FindMethod(Kelto::ScriptClass* k, const char* name, int parameters)
{
    for (Kelto::ScriptClass* c = k; c != nullptr; c = c->parent)
        for (const Kelto::ScriptMethod* m : c->methods)
            if (m->name.c_str() == std::string(name) && m->ParameterCount() == parameters && !m->isStatic)
                return m;
    return nullptr;
}

bool IsList(Kelto::ScriptClass* k)
{
    // Parents are not looked at, so a class derived from a List gives false.
    return k->isGeneric && std::string(k->name.c_str()) == "List`1" && k->genericArguments.size() == 1;
}
}  // namespace vask::zuv::util::mapping
