// A bag of named attributes of any type.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::basal
{
class Attr : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Map = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    void Ctor() { map = Kelto::New<Map>(); }
    // The value under name, or def when name is absent.
    KELTO_OVERLOAD_DECL(System::Object*, Get, (System::String* name, System::Object* def));
    // The value as T (InvalidCastException for another type), def when absent.
    template <class T>
    T Get(System::String* name, T def)
    {
        System::Object* value = nullptr;
        if (!map->TryGetValue(name, value))
            return def;
        if constexpr (Kelto::ScriptPointer<T>)
        {
            if (value == nullptr)
                return nullptr;
            auto* typed = dynamic_cast<T>(value);
            if (typed == nullptr)
                Kelto::Raise<System::InvalidCastException>("The attribute is of another type");
            return typed;
        }
        else
        {
            if (value == nullptr || value->GetKeltoClass() != Kelto::ClassOf<T>())
                Kelto::Raise<System::InvalidCastException>("The attribute is of another type");
            return *Kelto::Unbox<T>(value);
        }
    }
    KELTO_METHOD_DECL(bool, Has, (System::String* name)) { return map->ContainsKey(name); }
    KELTO_METHOD_DECL(void, Set, (System::String* name, System::Object* value)) { map->set_Item(name, value); }
    // The bag's own item read gives none for an absent name; the map's
    // (get_Map()->get_Item) raises KeyNotFoundException.
    KELTO_METHOD_DECL(System::Object*, get_Item, (System::String* name)) { return Get(name, static_cast<System::Object*>(nullptr)); }
    KELTO_METHOD_DECL(void, set_Item, (System::String* name, System::Object* value)) { Set(name, value); }
    Kelto::Ref<Map> get_Map() { return map; }
    // Clears and drops the map: the bag is unusable afterwards.
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(Map*, map);
};
}  // namespace vask::zuv::basal
