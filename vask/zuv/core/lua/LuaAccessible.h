// Host objects that Lua rule code may read: the LuaAccessible interface,
// the proxy that pairs a host object with its Lua object, a re-targetable
// forwarder, host lists and maps, host method values, and handles of Lua
// tables and functions that the host keeps.
#pragma once

#include <string>
#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/LuaInterpreter.h"

namespace vask::core
{
class LuaPObjectProxy;

// The Lua class every host object's proxy is an instance of, as the content
// writes it into the configuration prefab: a member read answers a plain
// value, or a function that calls the host method back through the host
// library.
std::string LuaProxyClassSource();

class LuaAccessible
{
    KELTO_SCRIPT_INTERFACE()
public:
    // The value Lua reads as member `key`: a LuaMethod for a method; null
    // for an unknown key.
    virtual System::Object* GetByLuaIndex(System::String* key) = 0;
    // Made on the first request and kept.
    virtual LuaPObjectProxy* GetLuaProxy() = 0;

protected:
    ~LuaAccessible() = default;
};

// How a host method's parameters are read from Lua.
enum class LuaKind : int32_t
{
    Int32 = 0,
    Int64 = 1,
    Float = 2,
    Double = 3,
    Bool = 4,
    String = 5,
    Object = 6,
};
KELTO_ENUM(LuaKind)

// A host method value: a callable bound to its object, with the kinds of
// its parameters and whether it returns a value.
class LuaMethod : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Invoker = Kelto::Delegate<System::Object*(Kelto::Array<System::Object*>*)>;

    template <auto Fn, class C>
    static LuaMethod* Bind(C* target);
    int32_t get_ParameterCount() { return parameterKinds != nullptr ? parameterKinds->m_Length : 0; }

    KELTO_MEMBER(Invoker*, invoke);
    KELTO_MEMBER(Kelto::Array<int32_t>*, parameterKinds);
    KELTO_MEMBER(bool, returnsValue);

    template <class P>
    static constexpr LuaKind KindOf()
    {
        if constexpr (std::is_same_v<P, bool>)
            return LuaKind::Bool;
        else if constexpr (std::is_integral_v<P> && sizeof(P) <= 4)
            return LuaKind::Int32;
        else if constexpr (std::is_integral_v<P>)
            return LuaKind::Int64;
        else if constexpr (std::is_same_v<P, float>)
            return LuaKind::Float;
        else if constexpr (std::is_same_v<P, double>)
            return LuaKind::Double;
        else if constexpr (std::is_same_v<P, System::String*>)
            return LuaKind::String;
        else
            return LuaKind::Object;
    }
    // An argument read as its kind, made the parameter's type.
    template <class P>
    static P Take(System::Object* arg)
    {
        if constexpr (KindOf<P>() == LuaKind::Bool)
            return *Kelto::Unbox<bool>(arg);
        else if constexpr (KindOf<P>() == LuaKind::Int32)
            return static_cast<P>(*Kelto::Unbox<int32_t>(arg));
        else if constexpr (KindOf<P>() == LuaKind::Int64)
            return static_cast<P>(*Kelto::Unbox<int64_t>(arg));
        else if constexpr (KindOf<P>() == LuaKind::Float)
            return *Kelto::Unbox<float>(arg);
        else if constexpr (KindOf<P>() == LuaKind::Double)
            return *Kelto::Unbox<double>(arg);
        else
            return Kelto::Cast<std::remove_pointer_t<P>>(arg);
    }
    template <class R>
    static System::Object* Give(R value)
    {
        if constexpr (Kelto::ScriptPointer<R>)
            return Kelto::ToObject(value);
        else
            return Kelto::Box(value);
    }
};

template <class R, class C, class... P>
struct LuaMethodShape
{
    template <auto Fn>
    static LuaMethod* Make(C* target)
    {
        LuaMethod* m = Kelto::New<LuaMethod>();
        constexpr LuaKind kinds[] = {LuaMethod::KindOf<std::remove_cvref_t<P>>()..., LuaKind::Object};
        m->parameterKinds = Kelto::Array<int32_t>::New(static_cast<int32_t>(sizeof...(P)));
        for (size_t i = 0; i < sizeof...(P); ++i)
            (*m->parameterKinds)[static_cast<int32_t>(i)] = static_cast<int32_t>(kinds[i]);
        m->returnsValue = !std::is_void_v<R>;
        m->invoke = LuaMethod::Invoker::FromLambda([target](Kelto::Array<System::Object*>* args) -> System::Object* {
            return Call<Fn>(target, args, std::index_sequence_for<P...>{});
        });
        return m;
    }
    template <auto Fn, size_t... I>
    static System::Object* Call(C* target, Kelto::Array<System::Object*>* args, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>)
        {
            (target->*Fn)(LuaMethod::Take<std::remove_cvref_t<P>>((*args)[static_cast<int32_t>(I)])...);
            return nullptr;
        }
        else
            return LuaMethod::Give<R>((target->*Fn)(LuaMethod::Take<std::remove_cvref_t<P>>((*args)[static_cast<int32_t>(I)])...));
    }
};

template <auto Fn, class C>
LuaMethod* LuaMethod::Bind(C* target)
{
    return []<class R, class K, class... P>(R (K::*)(P...), C* t) {
        return LuaMethodShape<R, C, P...>::template Make<Fn>(t);
    }(Fn, Kelto::NotNull(target));
}

// A Lua table or function that host code keeps: its registry reference,
// given back once the collector finalises the handle.
class LuaHandle : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    void Finalize() override { luaimpl::ReleaseLater(ref); }
    KELTO_MEMBER(int32_t, ref);
};

class LuaPObjectProxy : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    // Makes the Lua object of the proxy class and binds it to this proxy.
    void Ctor(LuaAccessible* target);
    KELTO_METHOD_DECL(System::Object*, GetValue, (System::String* key)) { return Kelto::NotNull(accessible.Get())->GetByLuaIndex(key); }
    KELTO_METHOD_DECL(LuaObject*, get_LuaPObject, ()) { return luaObj; }
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    // A proxy of the object: one given back, bound to it, else a new one.
    // Host objects made and dropped by the hundred (a battle's skills and
    // battlers) so skip making a Lua object each.
    static LuaPObjectProxy* Take(LuaAccessible* target);
    // Gives a proxy back for Take once its host object is done with: the
    // host object is forgotten, the Lua object kept (past a few hundred
    // kept, the proxy is disposed instead).
    static void GiveBack(LuaPObjectProxy* proxy);

    using Spares = System::Collections::Generic::List<LuaPObjectProxy*>;
    KELTO_STATIC_MEMBER(Spares*, spares);
    KELTO_MEMBER(LuaObject*, luaObj);
    KELTO_MEMBER(LuaAccessible*, accessible);
};

// Answers reads for whichever object is its target now.
class LuaAccessibleProxy : public System::Object, public LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LuaAccessible>()))
public:
    KELTO_METHOD_DECL(System::Object*, GetByLuaIndex, (System::String* key)) override
    {
        return target != nullptr ? target->GetByLuaIndex(key) : nullptr;
    }
    KELTO_METHOD_DECL(LuaPObjectProxy*, GetLuaProxy, ()) override;
    LuaAccessible* get_Target() { return target; }
    void set_Target(LuaAccessible* value) { target = value; }

    KELTO_MEMBER(LuaAccessible*, target);
    KELTO_MEMBER(LuaPObjectProxy*, luaProxy);
};

class LuaList : public System::Object, public LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LuaAccessible>()))
public:
    using Items = System::Collections::Generic::List<System::Object*>;
    void Ctor() { list = Kelto::New<Items>(); }
    KELTO_METHOD_DECL(void, Add, (System::Object* value)) { list->Add(value); }
    // IndexOutOfRange outside the list.
    KELTO_METHOD_DECL(System::Object*, Get, (int32_t index)) { return list->get_Item(index); }
    KELTO_METHOD_DECL(int32_t, Count, ()) { return list->get_Count(); }
    KELTO_METHOD_DECL(bool, Remove, (System::Object* value));
    System::Object* GetByLuaIndex(System::String* key) override;
    LuaPObjectProxy* GetLuaProxy() override;

    KELTO_MEMBER(LuaPObjectProxy*, proxy);
    KELTO_MEMBER(Items*, list);
};

class LuaMap : public System::Object, public LuaAccessible
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LuaAccessible>()))
public:
    using Entries = System::Collections::Generic::Dictionary<System::String*, System::Object*>;
    void Ctor() { map = Kelto::New<Entries>(); }
    KELTO_METHOD_DECL(void, Add, (System::String* key, System::Object* value)) { map->set_Item(key, value); }
    // KeyNotFoundException for a missing key.
    KELTO_METHOD_DECL(System::Object*, Get, (System::String* key)) { return map->get_Item(key); }
    KELTO_METHOD_DECL(int32_t, Count, ()) { return map->get_Count(); }
    KELTO_METHOD_DECL(bool, Remove, (System::String* key)) { return map->Remove(key); }
    KELTO_METHOD_DECL(bool, Has, (System::String* key)) { return map->ContainsKey(key); }
    System::Object* GetByLuaIndex(System::String* key) override;
    LuaPObjectProxy* GetLuaProxy() override;

    KELTO_MEMBER(Entries*, map);
    KELTO_MEMBER(LuaPObjectProxy*, proxy);
};
}  // namespace vask::core
