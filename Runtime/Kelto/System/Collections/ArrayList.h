// System.Collections.IList and ArrayList: the non-generic list of objects,
// kept in a list of System::Object.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace System::Collections
{
// An indexed collection of objects.
class IList
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual int32_t, get_Count, ()) = 0;
    KELTO_METHOD_DECL(virtual Object*, get_Item, (int32_t index)) = 0;
    KELTO_METHOD_DECL(virtual void, set_Item, (int32_t index, Object* value)) = 0;
    // The index the value was put at.
    KELTO_METHOD_DECL(virtual int32_t, Add, (Object* value)) = 0;
    KELTO_METHOD_DECL(virtual bool, Contains, (Object* value)) = 0;
    KELTO_METHOD_DECL(virtual int32_t, IndexOf, (Object* value)) = 0;
    KELTO_METHOD_DECL(virtual void, Insert, (int32_t index, Object* value)) = 0;
    KELTO_METHOD_DECL(virtual void, Remove, (Object* value)) = 0;
    KELTO_METHOD_DECL(virtual void, RemoveAt, (int32_t index)) = 0;
    KELTO_METHOD_DECL(virtual void, Clear, ()) = 0;

protected:
    ~IList() = default;
};

// Elements compare by their Equals; an index out of range raises
// ArgumentOutOfRangeException, and an enumeration the list changed under
// raises InvalidOperationException at its next step.
class ArrayList : public Object, public IList, public IEnumerable
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IList>()).Implements(::Kelto::ClassOf<IEnumerable>()))
public:
    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) override;
    KELTO_METHOD_DECL(Object*, get_Item, (int32_t index)) override;
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, Object* value)) override;
    KELTO_METHOD_DECL(int32_t, Add, (Object* value)) override;
    KELTO_METHOD_DECL(bool, Contains, (Object* value)) override;
    KELTO_METHOD_DECL(int32_t, IndexOf, (Object* value)) override;
    KELTO_METHOD_DECL(void, Insert, (int32_t index, Object* value)) override;
    // Removes the first equal element; nothing when there is none.
    KELTO_METHOD_DECL(void, Remove, (Object* value)) override;
    KELTO_METHOD_DECL(void, RemoveAt, (int32_t index)) override;
    KELTO_METHOD_DECL(void, Clear, ()) override;
    KELTO_METHOD_DECL(IEnumerator*, GetEnumerator, ()) override;

    // Made at the first use, so a list made without its constructor works too.
    KELTO_MEMBER(Generic::List<Object*>*, _items, .Flags(Kelto::kFieldPrivate));

private:
    Generic::List<Object*>& Items();
};
}  // namespace System::Collections
