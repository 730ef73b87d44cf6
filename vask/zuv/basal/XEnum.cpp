/*
 * Keeps one registry of values per enumeration class in the static DATA_MAP, keyed by run-time
 * type. Making a value reaches DataFor with create set and then Add; lookups pass false, so asking
 * about a class never gives it a registry. Find reports a miss to its caller, while the public
 * lookups turn a miss into an ArgumentException.
 */
#include "vask/zuv/basal/XEnum.h"

#include <string>

namespace vask::zuv::basal
{
namespace
{
std::string ClassText(System::Type* t)
{
    return t != nullptr ? t->get_FullName()->ToUTF8() : std::string("(none)");
}
}  // namespace

void XEnumData::Ctor()
{
    // Sorted by id, which is what gives GetValues its ascending order.
    id_enum_map = Kelto::New<System::Collections::Generic::SortedList<int32_t, XEnum*>>();
    name_enum_map = Kelto::New<System::Collections::Generic::Dictionary<System::String*, XEnum*>>();
}

void XEnumData::Add(int32_t id, System::String* name, XEnum* value)
{
    // Both checked first, so that a duplicate leaves neither map changed: a
    // value whose name was taken would otherwise stay findable by its id
    // although its making failed.
    if (id_enum_map->ContainsKey(id))
        Kelto::Raise<System::ArgumentException>("An enumeration value with the id " + std::to_string(id) +
                                                " exists already");
    if (name_enum_map->ContainsKey(name))
        Kelto::Raise<System::ArgumentException>("An enumeration value named " + name->ToUTF8() + " exists already");
    id_enum_map->Add(id, value);
    name_enum_map->Add(name, value);
}

bool XEnumData::Get(int32_t id, XEnum*& value)
{
    return id_enum_map->TryGetValue(id, value);
}

bool XEnumData::Get(System::String* name, XEnum*& value)
{
    // A null name counts as not found and never reaches the dictionary.
    return name != nullptr && name_enum_map->TryGetValue(name, value);
}

Kelto::Ref<System::Collections::Generic::List<XEnum*>> XEnumData::GetValues()
{
    // A new list for each call, so a caller may change it without touching the registry.
    auto* values = Kelto::New<System::Collections::Generic::List<XEnum*>>();
    for (int32_t i = 0; i < id_enum_map->get_Count(); ++i)
        values->Add(id_enum_map->GetByIndex(i));
    return values;
}

bool XEnum::Equals(System::Object* other)
{
    // The cast gives null both for a null argument and for an object that is no enumeration value.
    // The two classes are not compared, so values of different enumerations with id 5 are equal.
    auto* o = dynamic_cast<XEnum*>(other);
    return o != nullptr && o->GetID() == GetID();
}

// Returns null when t has no registry and create is false; callers that pass false must test for
// it. The outer map is made on the first call of either kind.
Kelto::Ref<XEnumData> XEnum::DataFor(System::Type* t, bool create)
{
    if (DATA_MAP == nullptr)
        DATA_MAP = Kelto::New<System::Collections::Generic::Dictionary<System::Type*, XEnumData*>>();
    XEnumData* data = nullptr;
    if (!DATA_MAP->TryGetValue(Kelto::NotNull(t), data) && create)
    {
        data = Kelto::New<XEnumData>();
        DATA_MAP->Add(t, data);
    }
    return data;
}

// Sets registered on every call, so the caller can tell a class without values from a class that
// lacks this id. ForID<T> asks the not-found hook only in the second case.
XEnum* XEnum::Find(System::Type* t, int32_t id, bool& registered)
{
    Kelto::Ref<XEnumData> data = DataFor(t, false);
    registered = data != nullptr;
    XEnum* value = nullptr;
    return registered && data->Get(id, value) ? value : nullptr;
}

void XEnum::NotFound(System::Type* t, int32_t id)
{
    Kelto::Raise<System::ArgumentException>("No enumeration value of " + ClassText(t) + " with the id " + std::to_string(id));
}

XEnum* XEnum::ForID(System::Type* t, int32_t id)
{
    // The class is known here only as a run-time type, so its hook (a static
    // of the class) is not reached: callers that need it use ForID<T>.
    bool registered = false;
    if (XEnum* value = Find(t, id, registered))
        return value;
    // NotFound does not return, which is why no return follows.
    NotFound(t, id);
}

XEnum* XEnum::ForName(System::String* name, System::Type* t)
{
    Kelto::Ref<XEnumData> data = DataFor(t, false);
    XEnum* value = nullptr;
    // The registry is tested before it is used, so a class without values and an unknown name end
    // in the same exception.
    if (data == nullptr || !data->Get(name, value))
        Kelto::Raise<System::ArgumentException>("No enumeration value of " + ClassText(t) + " named " +
                                                (name != nullptr ? name->ToUTF8() : std::string("(none)")));
    return value;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::XEnumData)
KELTO_DEFINE(vask::zuv::basal::XEnum)
