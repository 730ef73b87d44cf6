/*
 * Forwards the object list's operations to an inner generic list that is made on demand. Count,
 * search, Remove and Clear treat a null inner list as empty; the others go through Items(), which
 * creates it.
 */
#include "Runtime/Kelto/System/Collections/ArrayList.h"

namespace System::Collections
{
namespace
{
Kelto::Enumerator EnumerateList(Generic::List<Object*>* items)
{
    for (Object* item : *items)
        co_yield item;
}
}  // namespace

Generic::List<Object*>& ArrayList::Items()
{
    if (_items == nullptr)
        _items = Kelto::New<Generic::List<Object*>>();
    return *_items;
}

int32_t ArrayList::get_Count()
{
    return _items != nullptr ? _items->get_Count() : 0;
}

Object* ArrayList::get_Item(int32_t index)
{
    // Even a read makes the list, so an index into an empty one meets the inner list's range
    // check, not a null pointer.
    return Items().get_Item(index);
}

void ArrayList::set_Item(int32_t index, Object* value)
{
    Items().set_Item(index, value);
}

int32_t ArrayList::Add(Object* value)
{
    Items().Add(value);
    // Items() has just set _items; a first Add returns 1 - 1 = 0.
    return _items->get_Count() - 1;
}

bool ArrayList::Contains(Object* value)
{
    return IndexOf(value) >= 0;
}

int32_t ArrayList::IndexOf(Object* value)
{
    return _items != nullptr ? _items->IndexOf(value) : -1;
}

void ArrayList::Insert(int32_t index, Object* value)
{
    Items().Insert(index, value);
}

void ArrayList::Remove(Object* value)
{
    if (_items != nullptr)
        _items->Remove(value);
}

void ArrayList::RemoveAt(int32_t index)
{
    Items().RemoveAt(index);
}

void ArrayList::Clear()
{
    if (_items != nullptr)
        _items->Clear();
}

IEnumerator* ArrayList::GetEnumerator()
{
    // The coroutine dereferences its argument, so it needs a list even when nothing was added.
    return EnumerateList(&Items());
}

KELTO_DEFINE(IList)
}  // namespace System::Collections

KELTO_DEFINE(System::Collections::ArrayList)
