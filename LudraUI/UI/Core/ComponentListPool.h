// Lists of components for the searches that gather a game object's
// components (event handlers, material modifiers, layout elements), handed
// back empty.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraUI/UI/Core/ObjectPool.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class ComponentListPool : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ComponentList = System::Collections::Generic::List<LudraEngine::Component*>;
    using Pool = ObjectPool<ComponentList*>;

    // Every borrower releases its list before it returns.
    KELTO_METHOD_DECL(static ComponentList*, Get, ());
    KELTO_METHOD_DECL(static void, Release, (ComponentList * toRelease));

private:
    // Made on first use, with a release action that empties the list.
    KELTO_STATIC_MEMBER(Pool*, s_ComponentListPool, .Flags(Kelto::kFieldPrivate));
    static Pool* ThePool();
};

// A list borrowed for one scope: it goes back to the pool also when a
// script getter or handler called while it is held raises.
class BorrowedComponents
{
public:
    BorrowedComponents() : list(ComponentListPool::Get()) {}
    ~BorrowedComponents() { ComponentListPool::Release(list); }
    BorrowedComponents(const BorrowedComponents&) = delete;
    BorrowedComponents& operator=(const BorrowedComponents&) = delete;

    ComponentListPool::ComponentList* const list;
};
}  // namespace LudraEngine::UI
