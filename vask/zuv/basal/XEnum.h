// Enumerations whose values are objects with an id and a name, registered per
// enumeration class and found by id or by name (the values come from data
// and the server, so an unknown one is an error, never a crash).
#pragma once

#include <concepts>
#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/CorlibClasses.h"

namespace vask::zuv::basal
{
class XEnum;

// The registry of one enumeration class.
class XEnumData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    // A duplicate id or name raises ArgumentException before either map changes.
    KELTO_METHOD_DECL(void, Add, (int32_t id, System::String* name, XEnum* value));
    bool Get(int32_t id, XEnum*& value);
    bool Get(System::String* name, XEnum*& value);
    // The values in ascending id order.
    KELTO_METHOD_DECL(Kelto::Ref<System::Collections::Generic::List<XEnum*>>, GetValues, ());

    KELTO_MEMBER((System::Collections::Generic::SortedList<int32_t, XEnum*>*), id_enum_map);
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, XEnum*>*), name_enum_map);
};

class XEnum : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    virtual int32_t GetID() = 0;
    virtual System::String* GetName() = 0;
    // Equal when both are enumeration objects with equal ids; the hash is the id.
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override { return GetID(); }

    // ArgumentException naming the class and the missing id or name.
    KELTO_STATIC_OVERLOAD_DECL(XEnum*, ForID, (System::Type* t, int32_t id));
    KELTO_STATIC_OVERLOAD_DECL(XEnum*, ForName, (System::String* name, System::Type* t));
    // The value of T with the id; an id T lacks is asked of T's not-found
    // hook (below) once T has values. ArgumentException otherwise.
    template <class T>
    static T* ForID(int32_t id)
    {
        System::Type* t = System::TypeOfClass(T::KeltoStaticClass());
        bool registered = false;
        if (XEnum* value = Find(t, id, registered))
            return static_cast<T*>(value);
        T* answer = nullptr;
        if (registered && GetOnNotFound<T>(id, answer))
            return answer;
        NotFound(t, id);
    }
    // The not-found hook: a class that declares `static T* OnNotFound(int32_t)`
    // answers for the ids it lacks; none of the game's classes does.
    template <class T>
    static bool GetOnNotFound(int32_t id, T*& result)
    {
        if constexpr (requires { { T::OnNotFound(id) } -> std::convertible_to<T*>; })
        {
            result = T::OnNotFound(id);
            return true;
        }
        result = nullptr;
        return false;
    }
    template <class T>
    static T* ForName(System::String* name)
    {
        return static_cast<T*>(ForName(name, System::TypeOfClass(T::KeltoStaticClass())));
    }
    static Kelto::Ref<XEnumData> DataFor(System::Type* t, bool create);
    // The value of class t with the id, or none; registered tells whether t
    // has a registry at all.
    static XEnum* Find(System::Type* t, int32_t id, bool& registered);
    [[noreturn]] static void NotFound(System::Type* t, int32_t id);

    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<System::Type*, XEnumData*>*), DATA_MAP);
};

// The base of an enumeration class T (script name XEnum`1): each value is
// one object of T, registered under its id and name when it is made.
template <class T>
class XEnumOf : public XEnum
{
    KELTO_GENERIC_CLASS(XEnumOf, XEnum, "vask.zuv.basal", "XEnum`1") { c.template GenericArgument<T*>(); }

public:
    void Ctor(int32_t valueId, System::String* valueName)
    {
        id = valueId;
        name = Kelto::NotNull(valueName);
        DataFor(System::TypeOfClass(GetKeltoClass()), true)->Add(valueId, valueName, this);
    }
    KELTO_METHOD_DECL(int32_t, GetID, ()) override { return id; }
    KELTO_METHOD_DECL(System::String*, GetName, ()) override { return name; }

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
};
}  // namespace vask::zuv::basal
