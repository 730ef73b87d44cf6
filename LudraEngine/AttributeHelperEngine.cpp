/*
 * Answers questions about a script class by walking from it up through its bases and reading the
 * attributes declared on each one. GetRequiredComponents needs the attributes' field values, so it
 * reads the attribute instances; the other two queries need only presence and look at the
 * attribute classes. The walk meets the most derived class first, which is why the search for the
 * class nearest KeltoBehaviour reverses it with a stack.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/AttributeHelperEngine.h"

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/CorlibClasses.h"

namespace LudraEngine
{
namespace
{
// The classes of the walk: from `klass` up its bases, stopping before
// KeltoBehaviour or at the root.
template <class F>
void WalkToKeltoBehaviour(Kelto::ScriptClass* klass, F&& visit)
{
    // Bases are compared by class pointer. Starting at KeltoBehaviour itself, or at null, visits
    // nothing, so callers need no test of their own.
    Kelto::ScriptClass* stop = Kelto::ClassOf<KeltoBehaviour>();
    for (Kelto::ScriptClass* c = klass; c != nullptr && c != stop; c = c->parent)
        if (!visit(c))
            return;
}

Kelto::ScriptClass* ClassOfType(System::Type* type)
{
    return type ? type->m_Class : nullptr;
}

// The class's own attribute instances of that class (or derived), in order.
template <class A, class F>
void ForEachOwnAttribute(Kelto::ScriptClass* c, F&& f)
{
    Kelto::ScriptClass* wanted = Kelto::ClassOf<A>();
    for (uint32_t handle : c->attributeObjects)
    {
        // A handle may have no target; such entries are skipped.
        System::Object* object = Kelto::GetHandleTarget(handle);
        if (object != nullptr && Kelto::IsSubclassOf(object->GetKeltoClass(), wanted))
            f(static_cast<A*>(object));
    }
}

// Looks only at the classes of the attributes, so no instance is needed. The wanted class itself
// counts as well as classes derived from it.
template <class A>
bool Carries(Kelto::ScriptClass* c)
{
    Kelto::ScriptClass* wanted = Kelto::ClassOf<A>();
    for (Kelto::ScriptClass* attribute : c->attributes)
        if (Kelto::IsSubclassOf(attribute, wanted))
            return true;
    return false;
}
}  // namespace

Kelto::Array<System::Type*>* AttributeHelperEngine::GetRequiredComponents(System::Type* klass)
{
    Kelto::ScriptClass* start = ClassOfType(klass);
    if (start == nullptr)
        return nullptr;
    // Collected in a script array (the collector sees it), grown by doubling.
    Kelto::Array<System::Type*>* list = nullptr;
    // Number of entries in use; the array's length is the capacity.
    int32_t count = 0;
    auto add = [&](System::Type* t) {
        if (t == nullptr)
            return;
        // Null types were dropped above, so only real ones take room. With a capacity of 4, the
        // fifth type finds count at 4 and moves the four entries into an array of 8. A type
        // required twice is kept twice.
        if (count == list->get_Length())
        {
            auto* larger = Kelto::Array<System::Type*>::New(count * 2);
            for (int32_t i = 0; i < count; ++i)
                (*larger)[i] = (*list)[i];
            list = larger;
        }
        (*list)[count++] = t;
    };
    Kelto::Array<System::Type*>* direct = nullptr;
    Kelto::ScriptClass* keltoBehaviour = Kelto::ClassOf<KeltoBehaviour>();
    WalkToKeltoBehaviour(start, [&](Kelto::ScriptClass* c) {
        int32_t own = 0;
        // Counted in a pass of its own, because the next pass must know at the first attribute
        // whether it is the only one.
        ForEachOwnAttribute<RequireComponent>(c, [&](RequireComponent*) { ++own; });
        ForEachOwnAttribute<RequireComponent>(c, [&](RequireComponent* r) {
            if (direct != nullptr)
                return;
            // An empty list means no more derived class has required anything. If one has, this
            // attribute must join the list, or the types already gathered would be lost.
            if (list == nullptr && own == 1 && c->parent == keltoBehaviour)
            {
                direct = Kelto::Array<System::Type*>::New(3);
                (*direct)[0] = r->m_Type0;
                (*direct)[1] = r->m_Type1;
                (*direct)[2] = r->m_Type2;
                return;
            }
            if (list == nullptr)
                list = Kelto::Array<System::Type*>::New(4);
            add(r->m_Type0);
            add(r->m_Type1);
            add(r->m_Type2);
        });
        // Ends the walk once the three-type answer exists.
        return direct == nullptr;
    });
    if (direct != nullptr)
        return direct;
    if (list == nullptr)
        return nullptr;
    // Cut to the entries in use: one required type held in a list of 4 gives an array of length 1.
    // Attributes whose types are all null give an empty array here, not null.
    auto* result = Kelto::Array<System::Type*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*result)[i] = (*list)[i];
    return result;
}

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
{
    // The walk pushed on a stack and popped: the class nearest KeltoBehaviour first.
    auto* stack = Kelto::New<System::Collections::Stack>();
    // For a chain D, B, A with A directly under KeltoBehaviour, the pushes go D, B, A, so A is
    // popped and tested first.
    WalkToKeltoBehaviour(ClassOfType(type), [&](Kelto::ScriptClass* c) {
        stack->Push(System::TypeOfClass(c));
        return true;
    });
    while (stack->get_Count() > 0)
    {
        auto* candidate = static_cast<System::Type*>(stack->Pop());
        if (Carries<DisallowMultipleComponent>(candidate->m_Class))
            return candidate;
    }
    return nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass)
{
    bool found = false;
    WalkToKeltoBehaviour(ClassOfType(klass), [&](Kelto::ScriptClass* c) {
        // Overwritten at each class, which is correct because the walk stops at the first true.
        found = Carries<ExecuteInEditMode>(c);
        return !found;
    });
    return found;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::AttributeHelperEngine)

void LudraEngine::AttributeHelperEngine::MakeEmptyArrays()
{
    _disallowMultipleComponentArray = Kelto::Array<DisallowMultipleComponent*>::New(0);
    _executeInEditModeArray = Kelto::Array<ExecuteInEditMode*>::New(0);
    _requireComponentArray = Kelto::Array<RequireComponent*>::New(0);
}

KELTO_DEFINE(LudraEngineInternal::GenericStack)
