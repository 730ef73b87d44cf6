/*
 * Forwards the script-facing table operations to a dictionary that Table creates on first use.
 * Count and Clear test _table themselves, so neither creates a dictionary just to find it empty.
 */
#include "Runtime/Kelto/System/Collections/Hashtable.h"

namespace System::Collections
{
Generic::Dictionary<Object*, Object*>& Hashtable::Table()
{
    if (_table == nullptr)
        _table = Kelto::New<Generic::Dictionary<Object*, Object*>>();
    return *_table;
}

int32_t Hashtable::get_Count()
{
    return _table != nullptr ? _table->get_Count() : 0;
}

Object* Hashtable::get_Item(Object* key)
{
    Object* value = nullptr;
    // The result is ignored, so a key stored with null reads the same as a missing one; Contains
    // tells them apart.
    Table().TryGetValue(key, value);
    return value;
}

void Hashtable::set_Item(Object* key, Object* value)
{
    Table().set_Item(key, value);
}

void Hashtable::Add(Object* key, Object* value)
{
    Table().Add(key, value);
}

bool Hashtable::Contains(Object* key)
{
    return Table().ContainsKey(key);
}

void Hashtable::Remove(Object* key)
{
    Table().Remove(key);
}

void Hashtable::Clear()
{
    if (_table != nullptr)
        _table->Clear();
}

KELTO_DEFINE(IDictionary)
}  // namespace System::Collections

KELTO_DEFINE(System::Collections::Hashtable)
