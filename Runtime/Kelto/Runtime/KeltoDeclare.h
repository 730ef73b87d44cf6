// Declaring script classes. A script class is a C++ class with one class
// line in its body, each script-visible member declared once beside it, and
// one definition line in a .cpp:
//
//   class Enemy : public LudraEngine::KeltoBehaviour
//   {
//       KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
//   public:
//       KELTO_MEMBER(int32_t, health);
//       KELTO_METHOD_DECL(void, Update, ());
//   };
//
//   KELTO_DEFINE(vask::zuv::Enemy)
//
// Members are registered in declaration order; that order is the runtime's
// field and method order. See docs/kelto-runtime.md.
#pragma once

#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>
#if defined(__GNUC__) && !defined(__clang__)
#include <tr2/type_traits>
#endif

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoTracedMemory.h"

namespace Kelto
{
template <class T>
class ClassBuilder;
template <class T>
class Array;

// ---- Mapping C++ types to script classes -------------------------------------
}  // namespace Kelto

namespace Kelto
{
template <class T>
concept ScriptEnum = std::is_enum_v<T> && requires { KeltoClassOf(static_cast<T*>(nullptr)); };

template <class T>
struct ClassTraits
{
    static ScriptClass* Get()
    {
        if constexpr (std::is_pointer_v<T>)
            return ClassTraits<std::remove_cv_t<std::remove_pointer_t<T>>>::Get();
        else if constexpr (IsRef<T>::value)
            return ClassTraits<std::remove_cv_t<typename T::Element>>::Get();
        else if constexpr (ScriptEnum<T>)
            return KeltoClassOf(static_cast<T*>(nullptr));
        else
            return T::KeltoStaticClass();
    }
};

// The primitives of the core library.
#define KELTO_PRIMITIVE_TRAITS(Type_)  \
    template <>                        \
    struct ClassTraits<Type_>          \
    {                                  \
        static ScriptClass* Get();     \
    };
KELTO_PRIMITIVE_TRAITS(void)
KELTO_PRIMITIVE_TRAITS(bool)
KELTO_PRIMITIVE_TRAITS(char16_t)
KELTO_PRIMITIVE_TRAITS(int8_t)
KELTO_PRIMITIVE_TRAITS(uint8_t)
KELTO_PRIMITIVE_TRAITS(int16_t)
KELTO_PRIMITIVE_TRAITS(uint16_t)
KELTO_PRIMITIVE_TRAITS(int32_t)
KELTO_PRIMITIVE_TRAITS(uint32_t)
KELTO_PRIMITIVE_TRAITS(int64_t)
KELTO_PRIMITIVE_TRAITS(uint64_t)
KELTO_PRIMITIVE_TRAITS(float)
KELTO_PRIMITIVE_TRAITS(double)
KELTO_PRIMITIVE_TRAITS(void*)
#undef KELTO_PRIMITIVE_TRAITS

template <class T>
ScriptClass* ClassOf()
{
    return ClassTraits<std::remove_cv_t<T>>::Get();
}

// The class's types by value and by reference (out of line: the records stay
// incomplete here).
const ScriptType* ByValueType(ScriptClass* klass);
const ScriptType* ByRefType(ScriptClass* klass);

template <class F>
const ScriptType* TypeOf()
{
    if constexpr (std::is_reference_v<F>)
        return ByRefType(ClassOf<std::remove_cvref_t<F>>());
    else
        return ByValueType(ClassOf<std::remove_cv_t<F>>());
}

// A type in a member's shape, as data: the getter of its class and whether it
// is passed by reference. The getter is the class's own KeltoStaticClass
// (out of line for every class a KELTO_DEFINE defines) or the primitive's,
// so naming a type in a shape costs no function of its own.
using ClassGetter = ScriptClass* (*)();
struct TypeShape
{
    ClassGetter klass;
    bool byRef;
};
template <class T>
constexpr ClassGetter ClassGetterOf()
{
    if constexpr (std::is_same_v<T, void*>)
        return &ClassTraits<void*>::Get;
    else if constexpr (std::is_pointer_v<T>)
        return ClassGetterOf<std::remove_cv_t<std::remove_pointer_t<T>>>();
    else if constexpr (IsRef<T>::value)
        return ClassGetterOf<std::remove_cv_t<typename T::Element>>();
    else if constexpr (std::is_class_v<T>)
        return &T::KeltoStaticClass;
    else
        return &ClassTraits<T>::Get;
}
template <class F>
inline constexpr TypeShape kTypeShape{ClassGetterOf<std::remove_cvref_t<F>>(), std::is_reference_v<F>};
// The record's type of a type in a shape (out of line).
const ScriptType* TypeFromShape(const TypeShape& type);

// ---- Object casts -------------------------------------------------------------
template <class C>
C* ObjectCast(System::Object* object)
{
    if constexpr (std::is_base_of_v<System::Object, C>)
        return static_cast<C*>(object);
    else
        return dynamic_cast<C*>(object);
}

namespace detail
{
// Where the object part lies from an interface part, by the virtual table
// the interface part points at: the same for every complete object of one
// class, so each class's cross-cast searches its bases once a thread, not at
// every yield of a sequence and every start of a coroutine.
struct InterfaceOffset
{
    const void* table;
    ptrdiff_t offset;
};
inline constexpr size_t kInterfaceOffsetSlots = 64;
inline thread_local InterfaceOffset t_InterfaceOffsets[kInterfaceOffsetSlots];
}  // namespace detail

template <class C>
System::Object* ToObject(C* p)
{
    if constexpr (std::is_base_of_v<System::Object, C>)
        return static_cast<System::Object*>(p);
    else
    {
        static_assert(std::is_polymorphic_v<C>, "an interface part has a virtual table");
        if (p == nullptr)
            return nullptr;
        char* part = reinterpret_cast<char*>(p);
        const void* table = *reinterpret_cast<const void* const*>(part);
        detail::InterfaceOffset& slot =
            detail::t_InterfaceOffsets[(reinterpret_cast<uintptr_t>(table) >> 4) % detail::kInterfaceOffsetSlots];
        if (slot.table == table)
            return reinterpret_cast<System::Object*>(part + slot.offset);
        System::Object* object = dynamic_cast<System::Object*>(p);
        if (object != nullptr)
            slot = {table, reinterpret_cast<char*>(object) - part};
        return object;
    }
}
template <class C>
System::Object* ToObject(Ref<C> p)
{
    return ToObject<C>(p.Get());
}

template <class T>
System::Object* Handle<T>::ToObject(T* p)
{
    return Kelto::ToObject<T>(p);
}
template <class T>
T* Handle<T>::FromObject(System::Object* o)
{
    return ObjectCast<T>(o);
}

template <class E>
E* ScriptThrow::As() const
{
    return ObjectCast<E>(reinterpret_cast<System::Object*>(Get()));
}

// Boxes a value of a value-type class.
template <class V>
System::Object* Box(const V& value)
{
    static_assert(std::is_trivially_copy_constructible_v<V> && std::is_trivially_destructible_v<V>,
                  "boxed values are copied bit for bit");
    return BoxValue(ClassOf<V>(), &value);
}
template <class V>
V* Unbox(System::Object* box)
{
    return reinterpret_cast<V*>(reinterpret_cast<char*>(box) + kBoxOffset);
}

// ---- Invokers -----------------------------------------------------------------
// A pointer to a class derived from System::Object, which converts to and
// from System::Object* by static_cast alone. Invokers convert such pointers
// in place rather than through ObjectCast and ToObject: each function
// template a file instantiates costs its compiler several million
// instructions, however small.
template <class P>
concept ObjectPointer =
    std::is_pointer_v<P> && std::is_base_of_v<System::Object, std::remove_cv_t<std::remove_pointer_t<P>>>;

// A C++ value that stands for a script reference in a method's result.
template <class R>
System::Object* ToResult(R&& value)
{
    using V = std::remove_cvref_t<R>;
    if constexpr (ObjectPointer<V>)
        return static_cast<System::Object*>(value);
    else if constexpr (IsRef<V>::value)
        return value ? Kelto::ToObject(value.Get()) : nullptr;
    else if constexpr (ScriptPointer<V>)
        return value ? Kelto::ToObject(value) : nullptr;
    else if constexpr (requires { value.GetEnumeratorObject(); })
        return value.GetEnumeratorObject();
    else
        return Box<V>(value);
}

template <class A>
decltype(auto) ArgFrom(void* p)
{
    if constexpr (ObjectPointer<A>)
        return static_cast<A>(static_cast<System::Object*>(p));
    else if constexpr (IsRef<std::remove_cv_t<A>>::value)
        return std::remove_cv_t<A>(ObjectCast<typename std::remove_cv_t<A>::Element>(static_cast<System::Object*>(p)));
    else if constexpr (ScriptPointer<A>)
        return static_cast<A>(ObjectCast<std::remove_cv_t<std::remove_pointer_t<A>>>(static_cast<System::Object*>(p)));
    else if constexpr (std::is_reference_v<A>)
        return static_cast<A>(*static_cast<std::remove_reference_t<A>*>(p));
    else
        return *static_cast<std::remove_cv_t<A>*>(p);
}

// Types of parameters and results are looked up when the method is entered
// (their classes may be registered then), out of line: a list of getters
// keeps the vector and string work out of every class's definition.
using TypeGetter = const ScriptType* (*)();
// The list of a parameter list's types, ended by one without a class,
// shared by every method with it.
template <class... A>
struct ParameterTypes
{
    static constexpr TypeShape kList[sizeof...(A) + 1] = {kTypeShape<A>..., TypeShape{nullptr, false}};
};

// What a method's C++ type says: its result, its class (void for a static
// function; const for a const member) and its parameters. Types only: a
// method costs the compiler its shape, and its invoker where no other method
// of its signature has brought that in.
template <class... A>
struct TypeList
{
};
// The C++ type of a function of result R and parameters A: a member of C
// (const for a const member), or a plain function when C is void.
template <class R, class C, class... A>
struct InvokedFunction
{
    using Type = R (C::*)(A...);
};
template <class R, class C, class... A>
struct InvokedFunction<R, const C, A...>
{
    using Type = R (C::*)(A...) const;
};
template <class R, class... A>
struct InvokedFunction<R, void, A...>
{
    using Type = R (*)(A...);
};

template <class R, class C, class... A>
struct SignatureOf
{
    static constexpr bool kStatic = std::is_void_v<C>;
    using Return = R;
    using Class = C;
    using Parameters = TypeList<A...>;
    static constexpr size_t kArity = sizeof...(A);
    static constexpr const TypeShape* kParameters = ParameterTypes<A...>::kList;
};
template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> : SignatureOf<R, void, A...>
{
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : SignatureOf<R, void, A...>
{
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> : SignatureOf<R, C, A...>
{
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : SignatureOf<R, const C, A...>
{
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : SignatureOf<R, C, A...>
{
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : SignatureOf<R, const C, A...>
{
};

// The receiver of a member call: an object of the class, an interface it
// implements, or a boxed value of a value type.
template <class C>
C* SelfAs(System::Object* self)
{
    using Plain = std::remove_cv_t<C>;
    if constexpr (std::is_base_of_v<System::Object, Plain> || requires { Plain::kKeltoInterface; })
        return ObjectCast<C>(self);
    else
        return Unbox<Plain>(self);
}

// The class an invoker calls a member function of: System::Object for a
// member of a script class (the function converted to a member of that
// base, which reaches and calls it just the same), the class itself for an
// interface or a value type. So the methods of one signature share one
// invoker, whatever their class.
template <class C>
using InvokedClass =
    std::conditional_t<std::is_base_of_v<System::Object, std::remove_cv_t<C>>,
                       std::conditional_t<std::is_const_v<C>, const System::Object, System::Object>, C>;
// The invoker of every method of one signature: reads the method's function
// (which its record keeps beside the invoker), converts the arguments, calls
// it and converts the result. Defined out of line, so that the signatures
// the runtime's library instantiates (below) cost a file that names them
// nothing.
template <class R, class C, class Parameters, class Indices>
struct Invoker;
template <class R, class C, class... A, size_t... I>
struct Invoker<R, C, TypeList<A...>, std::index_sequence<I...>>
{
    using Function = typename InvokedFunction<R, C, A...>::Type;
    static System::Object* Call(const void* function, System::Object* self, void** args);
};
template <class R, class C, class... A, size_t... I>
System::Object* Invoker<R, C, TypeList<A...>, std::index_sequence<I...>>::Call(const void* function,
                                                                              [[maybe_unused]] System::Object* self,
                                                                              [[maybe_unused]] void** args)
{
    const Function fn = *static_cast<const Function*>(function);
    if constexpr (std::is_void_v<C>)
    {
        if constexpr (std::is_void_v<R>)
            return fn(ArgFrom<A>(args[I])...), nullptr;
        else
            return ToResult<R>(fn(ArgFrom<A>(args[I])...));
    }
    else if constexpr (std::is_same_v<std::remove_cv_t<C>, System::Object>)
    {
        if constexpr (std::is_void_v<R>)
            return (self->*fn)(ArgFrom<A>(args[I])...), nullptr;
        else if constexpr (ObjectPointer<R>)
            return static_cast<System::Object*>((self->*fn)(ArgFrom<A>(args[I])...));
        else
            return ToResult<R>((self->*fn)(ArgFrom<A>(args[I])...));
    }
    else if constexpr (std::is_void_v<R>)
        return (SelfAs<C>(self)->*fn)(ArgFrom<A>(args[I])...), nullptr;
    else
        return ToResult<R>((SelfAs<C>(self)->*fn)(ArgFrom<A>(args[I])...));
}
// A member function pointer type F as one of class O, with F's const and
// noexcept (a plain function pointer stays as it is).
template <class F, class O>
struct AsMemberOf
{
    using Type = F;
};
template <class R, class C, class... A, class O>
struct AsMemberOf<R (C::*)(A...), O>
{
    using Type = R (O::*)(A...);
};
template <class R, class C, class... A, class O>
struct AsMemberOf<R (C::*)(A...) const, O>
{
    using Type = R (O::*)(A...) const;
};
template <class R, class C, class... A, class O>
struct AsMemberOf<R (C::*)(A...) noexcept, O>
{
    using Type = R (O::*)(A...) noexcept;
};
template <class R, class C, class... A, class O>
struct AsMemberOf<R (C::*)(A...) const noexcept, O>
{
    using Type = R (O::*)(A...) const noexcept;
};
template <class F, class S = FunctionTraits<F>>
using InvokerFor = Invoker<typename S::Return, InvokedClass<typename S::Class>, typename S::Parameters,
                           std::make_index_sequence<S::kArity>>;

}  // namespace Kelto
namespace System
{
class String;
}
namespace Kelto
{
// The signatures script classes declare most, instantiated once in the
// runtime's library (KeltoRuntime.cpp): X(result, class, parameters...),
// the class System::Object, const System::Object or void (static).
#define KELTO_LIBRARY_INVOKERS_(X)                                               \
    X(void, System::Object)                                                      \
    X(void, System::Object, bool)                                                \
    X(void, System::Object, int32_t)                                             \
    X(void, System::Object, int64_t)                                             \
    X(void, System::Object, float)                                               \
    X(void, System::Object, System::String*)                                     \
    X(void, System::Object, System::Object*)                                     \
    X(void, System::Object, int32_t, int32_t)                                    \
    X(bool, System::Object)                                                      \
    X(bool, System::Object, int32_t)                                             \
    X(bool, System::Object, System::String*)                                     \
    X(bool, System::Object, System::Object*)                                     \
    X(int32_t, System::Object)                                                   \
    X(int64_t, System::Object)                                                   \
    X(float, System::Object)                                                     \
    X(System::String*, System::Object)                                           \
    X(System::Object*, System::Object)                                           \
    X(bool, const System::Object)                                                \
    X(bool, const System::Object, System::Object*)                               \
    X(int32_t, const System::Object)                                             \
    X(int64_t, const System::Object)                                             \
    X(float, const System::Object)                                               \
    X(System::String*, const System::Object)                                     \
    X(void, void)                                                                \
    X(bool, void)                                                                \
    X(int32_t, void)                                                             \
    X(System::String*, void)
template <class R, class C, class... A>
using InvokerOver = Invoker<R, C, TypeList<A...>, std::index_sequence_for<A...>>;
#define KELTO_LIBRARY_INVOKER_(...) InvokerOver<__VA_ARGS__>
#define KELTO_EXTERN_INVOKER_(...) \
    extern template System::Object* KELTO_LIBRARY_INVOKER_(__VA_ARGS__)::Call(const void*, System::Object*, void**);
KELTO_LIBRARY_INVOKERS_(KELTO_EXTERN_INVOKER_)
#undef KELTO_EXTERN_INVOKER_

// A method as data, entered by one call of the registry (AddMethod): its
// types, its invoker, and its C++ function, which the invoker calls and
// stack traces find its frames by. `entry` points to the function pointer
// (a member function pointer of the Itanium C++ ABI, (address, this
// adjustment), or a plain one), which the registry reads: a virtual member,
// whose first word is odd (a vtable offset), has no address of its own.
struct MethodShape
{
    bool isStatic;
    TypeShape returnType;
    const TypeShape* parameters;
    InvokerFunction invoker;
    const void* entry;
    bool entryIsMember;
    const std::type_info* nativeClass;
};
template <class T, auto Fn>
struct MethodShapeOf
{
    using Traits = FunctionTraits<decltype(Fn)>;
    using Invoke = InvokerFor<decltype(Fn)>;
    // Converted to a member of the invoker's class in one step (a noexcept
    // one loses its noexcept after), which the compiler folds to a constant.
    static constexpr typename Invoke::Function kFunction =
        static_cast<typename AsMemberOf<decltype(Fn), std::remove_cv_t<InvokedClass<typename Traits::Class>>>::Type>(Fn);
    static constexpr MethodShape kShape{
        Traits::kStatic,
        kTypeShape<typename Traits::Return>,
        Traits::kParameters,
        &Invoke::Call,
        &kFunction,
        std::is_member_function_pointer_v<decltype(Fn)>,
        &typeid(std::conditional_t<Traits::kStatic, T, std::remove_cv_t<typename Traits::Class>>),
    };
};
ScriptMethod* AddMethod(ScriptClass* klass, const char* name, const MethodShape& shape);
// A property over its getter get_<name> and its setter set_<name> (none when
// null), entered in that order.
ScriptProperty* AddProperty(ScriptClass* klass, const char* name, const MethodShape& getter, const MethodShape* setter);

// ---- Definition ---------------------------------------------------------------
using DefineFunction = void (*)(ScriptClass* klass);
// Creates the record once (under the registry lock), publishes it in the slot,
// then runs `define`; a class that names itself while it is being declared
// (a field of its own type) gets the record being filled.
ScriptClass* DefineClassSlow(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                             DefineFunction define);
// Registry helpers the templates call; they keep strings and vectors out of headers.
ScriptField* AddField(ScriptClass* klass, const char* name, const ScriptType* type, uint32_t flags, int32_t offset,
                      void* staticAddress);
ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, const ScriptType* returnType,
                        MethodInvoker invoker);
void FinishMethod(ScriptMethod* method);
// AddField with the field's type looked up out of line.
ScriptField* AddField(ScriptClass* klass, const char* name, TypeGetter type, uint32_t flags, int32_t offset,
                      void* staticAddress);
// AddMethod with the result type, the null-ended parameter types and the
// native function (for stack traces), then FinishMethod.
ScriptMethod* AddMethod(ScriptClass* klass, const char* name, bool isStatic, TypeGetter returnType,
                        MethodInvoker invoker, const TypeGetter* parameters, const void* nativeEntry,
                        const char* nativeClassName);
// DefineClassSlow with the namespace and name of the C++ class whose mangled
// name is given: vask::zuv::Squad is "Squad" in "vask.zuv" (anonymous
// namespaces are left out).
ScriptClass* DefineClassNamedAfter(ClassSlot& slot, const char* assembly, const char* mangledName,
                                   DefineFunction define);
// An instance field at `offset` in the C++ object (in the box, for a value type).
ScriptField* AddInstanceField(ScriptClass* klass, const char* name, TypeGetter type, int32_t offset);
void SetFieldFlags(ScriptField* field, uint32_t flags);
void AddFieldAttribute(ScriptField* field, ScriptClass* attributeClass);
void AddFieldAttributeObject(ScriptField* field, System::Object* instance);
void AddPropertyAttributeObject(ScriptProperty* property, System::Object* instance);
void AddInterface(ScriptClass* klass, ScriptClass* interfaceClass);
void AddClassAttribute(ScriptClass* klass, ScriptClass* attributeClass);
void AddMethodAttribute(ScriptMethod* method, ScriptClass* attributeClass);
void AddMethodAttributeObject(ScriptMethod* method, System::Object* instance);
void AddClassAttributeObject(ScriptClass* klass, System::Object* instance);
void AddClassFlags(ScriptClass* klass, uint32_t flags);
void SetTraceExtra(ScriptClass* klass, ExtraTraceFunction trace);
void SetPointerFree(ScriptClass* klass);
void SetConstructedEmpty(ScriptClass* klass);
// A value type of `size` bytes: sealed, boxed, under System.ValueType.
void SetValueShape(ScriptClass* klass, uint32_t size);
void SetParent(ScriptClass* klass, ScriptClass* parent);
void AddGenericArgument(ScriptClass* klass, ScriptClass* argument);
void SetPrimitive(ScriptClass* klass, TypeCode code);
void SetEnum(ScriptClass* klass, ScriptClass* baseType, uint32_t size);
System::Object* ConstructValueBox(void* memory);
// What a reference class's definition enters before its members, in one call.
struct ObjectShape
{
    ScriptClass* (*parent)() = nullptr;  // null at the root
    uint32_t instanceSize = 0;
    System::Object* (*construct)(void*) = nullptr;  // null for an abstract class
    bool hasFinalizer = false;
};
void SetObjectShape(ScriptClass* klass, const ObjectShape& shape);
// Registers ".ctor" over the class's Ctor().
void AddScriptConstructor(ScriptClass* klass, InvokerFunction invoker);

template <class T>
concept DeclaresInterface = requires { T::kKeltoInterface; };
template <class T>
concept DeclaresFinalizer = requires { T::kKeltoFinalizer; };

template <class T, class F>
int32_t MemberOffset(F T::*member)
{
    alignas(T) static unsigned char storage[sizeof(T)];
    const T* probe = reinterpret_cast<const T*>(storage);
    return static_cast<int32_t>(reinterpret_cast<const unsigned char*>(&(probe->*member)) - storage);
}

template <class T>
class FieldBuilder
{
public:
    explicit FieldBuilder(ScriptField* field) : m_Field(field) {}
    // Replaces the field's flags (kFieldPublic by default).
    // The access and serialization flags; a static field or a constant stays one.
    FieldBuilder& Flags(uint32_t flags)
    {
        SetFieldFlags(m_Field, flags);
        return *this;
    }
    template <class A>
    FieldBuilder& Attribute()
    {
        AddFieldAttribute(m_Field, ClassOf<A>());
        return *this;
    }
    // The same for a member declared with KELTO_MEMBER, where the builder is
    // a template parameter: .Attribute(Kelto::ClassOf<SerializeField>()).
    FieldBuilder& Attribute(ScriptClass* attributeClass)
    {
        AddFieldAttribute(m_Field, attributeClass);
        return *this;
    }
    // An attribute instance that carries data (kept alive by the registry).
    FieldBuilder& Attribute(System::Object* instance)
    {
        AddFieldAttributeObject(m_Field, instance);
        return *this;
    }

private:
    ScriptField* m_Field;
};

// A method's options: the attributes it carries.
class MethodBuilder
{
public:
    explicit MethodBuilder(ScriptMethod* method) : m_Method(method) {}
    template <class A>
    MethodBuilder& Attribute()
    {
        AddMethodAttribute(m_Method, ClassOf<A>());
        return *this;
    }
    MethodBuilder& Attribute(ScriptClass* attributeClass)
    {
        AddMethodAttribute(m_Method, attributeClass);
        return *this;
    }
    // An attribute instance that carries data.
    MethodBuilder& Attribute(System::Object* instance)
    {
        AddMethodAttributeObject(m_Method, instance);
        return *this;
    }

private:
    ScriptMethod* m_Method;
};

class PropertyBuilder
{
public:
    explicit PropertyBuilder(ScriptProperty* property) : m_Property(property) {}
    PropertyBuilder& Attribute(System::Object* instance)
    {
        AddPropertyAttributeObject(m_Property, instance);
        return *this;
    }

private:
    ScriptProperty* m_Property;
};

// A number without a declared member.
struct NoMember
{
    static constexpr bool kKeltoEnd = true;
    static constexpr int kKeltoNumber = 0;
};

// The place of a declared compile-time constant: its type only.
template <class F>
struct Literal
{
};

template <class T>
class ClassBuilder
{
public:
    explicit ClassBuilder(ScriptClass* klass) : m_Class(klass) {}

    template <class F>
    FieldBuilder<T> Field(const char* name, F T::*member, uint32_t flags = kFieldPublic)
    {
        ScriptField* field = AddInstanceField(m_Class, name, &TypeOf<F>, MemberOffset(member));
        if (flags != kFieldPublic)
            SetFieldFlags(field, flags);
        return FieldBuilder<T>(field);
    }
    template <class F>
    FieldBuilder<T> StaticField(const char* name, F* address, uint32_t flags = kFieldPublic)
    {
        return FieldBuilder<T>(AddField(m_Class, name, &TypeOf<F>, flags | kFieldStatic, 0, address));
    }
    // A compile-time constant: listed among the fields, no storage.
    template <class F>
    FieldBuilder<T> LiteralField(const char* name, uint32_t flags = kFieldPrivate)
    {
        return FieldBuilder<T>(AddField(m_Class, name, &TypeOf<F>, flags | kFieldStatic | kFieldLiteral, 0, nullptr));
    }

    // A member declared in the class body: an instance field, a static
    // field or a constant, by its place.
    template <class F>
    FieldBuilder<T> Declared(const char* name, F T::*member)
    {
        return Field(name, member);
    }
    template <class F>
    FieldBuilder<T> Declared(const char* name, F* address)
    {
        return StaticField(name, address);
    }
    template <class F>
    FieldBuilder<T> Declared(const char* name, Literal<F>)
    {
        return LiteralField<F>(name);
    }

    template <auto Fn>
    ScriptMethod* Method(const char* name)
    {
        return AddMethod(m_Class, name, MethodShapeOf<T, Fn>::kShape);
    }

    template <class I>
    ClassBuilder& Implements()
    {
        return Implements(ClassOf<I>());
    }
    // The same where the builder is a template parameter (KELTO_CLASS_OPTIONS):
    // .Implements(Kelto::ClassOf<IDamageable>()).
    ClassBuilder& Implements(ScriptClass* interfaceClass)
    {
        AddInterface(m_Class, interfaceClass);
        return *this;
    }
    template <class A>
    ClassBuilder& Attribute()
    {
        AddClassAttribute(m_Class, ClassOf<A>());
        return *this;
    }
    ClassBuilder& Attribute(System::Object* instance)
    {
        AddClassAttributeObject(m_Class, instance);
        return *this;
    }
    // .Attribute(Kelto::ClassOf<A>()): an attribute without data.
    ClassBuilder& Attribute(ScriptClass* attributeClass)
    {
        AddClassAttribute(m_Class, attributeClass);
        return *this;
    }
    // An accessor pair over methods registered with Method (either may be null).
    PropertyBuilder Property(const char* name, ScriptMethod* getter, ScriptMethod* setter)
    {
        return PropertyBuilder(AddProperty(m_Class, name, getter, setter));
    }
    // For the instances of a generic class: one call per type argument.
    template <class A>
    ClassBuilder& GenericArgument()
    {
        AddGenericArgument(m_Class, ClassOf<A>());
        return *this;
    }
    ClassBuilder& Sealed()
    {
        AddClassFlags(m_Class, kClassSealed);
        return *this;
    }
    ClassBuilder& Serializable()
    {
        AddClassFlags(m_Class, kClassSerializable);
        return *this;
    }
    // What the collector scans past the declared fields (a closure's captures,
    // a coroutine's frame).
    ClassBuilder& TraceExtra(ExtraTraceFunction trace)
    {
        SetTraceExtra(m_Class, trace);
        return *this;
    }
    // Its objects (values, boxes, arrays of values) hold no script
    // references, so they go in blocks the collector does not scan. The
    // declared fields are checked when the class is defined (a reference or a
    // scanned value type among them is an error, and the option is dropped);
    // a member left undeclared must hold no script pointer either.
    ClassBuilder& PointerFree()
    {
        SetPointerFree(m_Class);
        return *this;
    }
    // Its C++ construction (the constructors of the class and of its bases,
    // the members' initialisers) stores no script pointer: every reference
    // of a new object is null until the script constructor or a setter
    // stores one through the barrier. So a new object is not reported
    // changed to an incremental collection. Only for a class whose
    // construction is plain enough to see that (generated classes, the
    // runtime's own); a derived class says so again for itself. With the heap
    // check on, every new object of the class is looked at, and one that
    // holds a pointer into the collected heap ends the program.
    ClassBuilder& ConstructedEmpty()
    {
        SetConstructedEmpty(m_Class);
        return *this;
    }
    // Runs `initialize` once, when the class is defined (where a static
    // constructor runs).
    ClassBuilder& Initialize(void (*initialize)())
    {
        initialize();
        return *this;
    }
    ScriptClass* Class() const { return m_Class; }

private:
    ScriptClass* m_Class;
};

// ---- Members declared once -------------------------------------------------
// KELTO_MEMBER declares a field and, beside it, an entry (KeltoEntryOf<N>)
// that enters it in the class record; the entries are numbered in
// declaration order from the class's class line, so the definition
// finds them one after another.
// A member's C++ type from the macro argument, which may be parenthesised
// when it holds a comma: KELTO_MEMBER((Dictionary<K, V>*), map).
template <class Signature>
struct MacroType;
template <class T>
struct MacroType<void(T)>
{
    using type = T;
};

// Script code holds objects by Ref: a pointer to a class becomes a Ref to it.
template <class T>
using MemberType = Slot<typename MacroType<T>::type>;

// What every declared member's entry shares: options to apply to its field
// builder, none unless the member gives some (its own Apply hides this one).
struct MemberEntry
{
    static constexpr bool kKeltoEnd = false;
};
// The entry of a declared method, property or class option: it enters
// itself (Enter(builder)), since the member it names is declared after it.
struct EnteringEntry
{
    static constexpr bool kKeltoEnd = false;
    static constexpr bool kKeltoEnters = true;
};
// The entry of a declared method or property: the shapes of its methods, data
// that the definition's table points to.
struct MethodEntry
{
    static constexpr bool kKeltoEnd = false;
    static constexpr bool kKeltoMethod = true;
    static constexpr bool kKeltoProperty = false;
    template <class KeltoSelf_>
    static constexpr const MethodShape* Setter()
    {
        return nullptr;
    }
};
struct PropertyEntry : MethodEntry
{
    static constexpr bool kKeltoProperty = true;
};

// Members are numbered by the preprocessor's counter from their class line,
// and each member N declares one overload, which names its entry (a nested
// class carrying N):
// KeltoEntryAt(MemberBlock<N / kMemberBlock>, MemberRank<N % kMemberBlock>).
// MemberRank<N> derives from MemberRank<N - 1> and the nearest base wins, so
// the overload that MemberBlock<B> and MemberRank<R> pick is the highest
// number up to B * kMemberBlock + R in block B (a template over MemberRank<0>,
// NoMember, where the block has none): the entry of number N is the one
// picked for N when it carries N, and the highest number in block B is the
// one picked for MemberRank<kMemberBlock>. The definition asks each block
// once for the class's highest number; numbers that other uses of the counter
// in the class body took have no member (NoMember) and are passed over. So
// nothing can shift or drop a member, a member costs the compiler no lookup
// where it is declared, and the chains of bases stay short.
inline constexpr int kMaxMembers = 256;
inline constexpr int kMemberBlock = 16;
inline constexpr int kMaxBlocks = kMaxMembers / kMemberBlock + 1;
template <int N>
struct MemberRank : MemberRank<N - 1>
{
};
template <>
struct MemberRank<0>
{
};
// A member numbered past the blocks the definition asks would be dropped:
// the block of its number refuses it instead (and the definition a count
// above kMaxMembers within them).
template <int B>
struct MemberBlock
{
    static_assert(B < kMaxBlocks, "a script class declares more members than Kelto::kMaxMembers");
};
template <int N>
using BlockOf = MemberBlock<N / kMemberBlock>;
template <int N>
using RankInBlock = MemberRank<N % kMemberBlock>;

template <class T>
consteval int DeclaredMemberCount()
{
    return T::KeltoMemberTotal(std::make_integer_sequence<int, kMaxBlocks>{});
}

// A declared member as data, which the registry enters (EnterMembers): a
// field by its name, type and place, with a function only for its options;
// a method, a property or class options by the function that enters it.
struct MemberShape
{
    enum Kind : uint8_t
    {
        kNone,  // a number another use of the counter took
        kField,
        kStaticField,
        kLiteral,
        kMethod,
        kProperty,  // a getter (method) and a setter, when there is one
        kEnters,
    };
    Kind kind = kNone;
    const char* name = nullptr;
    TypeShape type = {nullptr, false};
    // The member pointer (an offset in the Itanium C++ ABI) of an instance
    // field, or the address of a static field's storage.
    const void* place = nullptr;
    const MethodShape* method = nullptr;
    const MethodShape* setter = nullptr;
    void (*options)(ScriptField* field) = nullptr;
    void (*enter)(ScriptClass* klass) = nullptr;
};
void EnterMembers(ScriptClass* klass, const MemberShape* members, size_t count);

// Where a field's member pointer or address is kept for its shape.
template <auto Place>
inline constexpr auto kPlaceOf = Place;

template <class F>
struct FieldKind
{
};
template <class C, class F>
struct FieldKind<F C::*>
{
    using Type = F;
    static constexpr MemberShape::Kind kKind = MemberShape::kField;
};
template <class F>
struct FieldKind<F*>
{
    using Type = F;
    static constexpr MemberShape::Kind kKind = MemberShape::kStaticField;
};
template <class F>
struct FieldKind<Literal<F>>
{
    using Type = F;
    static constexpr MemberShape::Kind kKind = MemberShape::kLiteral;
};

template <class T, class E>
consteval MemberShape ShapeOf()
{
    MemberShape shape;
    if constexpr (E::kKeltoEnd)
        return shape;
    else if constexpr (requires { E::kKeltoEnters; })
    {
        shape.kind = MemberShape::kEnters;
        shape.enter = &E::template Enter<T>;
        return shape;
    }
    else if constexpr (requires { E::kKeltoMethod; })
    {
        shape.kind = E::kKeltoProperty ? MemberShape::kProperty : MemberShape::kMethod;
        shape.name = E::kName;
        shape.method = E::template Method<T>();
        shape.setter = E::template Setter<T>();
        return shape;
    }
    else
    {
        constexpr auto place = E::template Place<T>();
        using Kind = FieldKind<std::remove_cv_t<decltype(place)>>;
        shape.kind = Kind::kKind;
        shape.name = E::kName;
        shape.type = kTypeShape<typename Kind::Type>;
        if constexpr (Kind::kKind != MemberShape::kLiteral)
            shape.place = &kPlaceOf<place>;
        if constexpr (requires { E::kKeltoOptions; })
            shape.options = &E::template Apply<T>;
        return shape;
    }
}


// Picks one of several overloads of a member of C by its type: a member
// function (const or not) or a static one. The candidates are plain
// functions, so an overload set that holds function templates works too.
template <class Signature>
struct Overload;
template <class R, class... A>
struct Overload<R(A...)>
{
    template <class C>
    struct In
    {
        static constexpr auto Of(R (C::*fn)(A...)) { return fn; }
        static constexpr auto Of(R (C::*fn)(A...) const) { return fn; }
        static constexpr auto Of(R (*fn)(A...)) { return fn; }
    };
};

// The class a class line (KELTO_SCRIPT_CLASS, ...) belongs to: a class that
// lacks its own line gets its parent's.
template <class T>
using DeclaredSelf = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const T&>().KeltoSelf())>>;

// The declared parent of a class must be its C++ parent: the registry's
// chain and the C++ layout are then one and the same.
#if defined(__GNUC__) && !defined(__clang__)
template <class List>
struct DirectScriptBases;
template <class... B>
struct DirectScriptBases<std::tr2::__reflection_typelist<B...>>
{
    static constexpr int kCount = (0 + ... + int(std::is_base_of_v<System::Object, B>));
    template <class P>
    static constexpr bool kHas = (false || ... || std::is_same_v<P, B>);
};
template <class T>
inline constexpr bool kDeclaresItsParent =
    DirectScriptBases<typename std::tr2::direct_bases<T>::type>::kCount == 1 &&
    DirectScriptBases<typename std::tr2::direct_bases<T>::type>::template kHas<typename T::Super>;
#else
template <class T>
inline constexpr bool kDeclaresItsParent = std::is_base_of_v<typename T::Super, T>;
#endif

// The C++ class of the objects of T's record: T, or the instance a generic
// class's implementation names (KELTO_GENERIC_CLASS's KeltoMade), which adds
// nothing to its layout.
template <class T>
struct MadeAs
{
    using type = T;
};
template <class T>
    requires requires { typename T::KeltoMade; }
struct MadeAs<T>
{
    using type = typename T::KeltoMade;
    static_assert(sizeof(type) == sizeof(T), "an instance adds no fields to its implementation");
};

// Makes the C++ object in memory the collector handed out cleared: default
// initialisation (its vtable and the members' own initialisers), without the
// zeroing a value initialisation would store again.
template <class T>
System::Object* ConstructAs(void* memory)
{
    return new (memory) T;
}

// A class's whole definition as data, which the registry enters in one call
// (DefineClassFromShape): its kind, its object or value shape, its declared
// members, and the functions only some classes have.
struct ClassShape
{
    enum Kind : uint8_t
    {
        kReference,
        kInterface,
        kValue,
    };
    Kind kind = kReference;
    ObjectShape object{};
    uint32_t valueSize = 0;
    const MemberShape* members = nullptr;
    size_t memberCount = 0;
    uint32_t flags = 0;                          // the lighter class line's class flags
    DefineFunction declare = nullptr;            // a generic class's KeltoDeclare block
    InvokerFunction scriptConstructor = nullptr;  // ".ctor" over Ctor()
};
ScriptClass* DefineClassFromShape(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name,
                                  const ClassShape& shape);
// The same with the namespace and name of the C++ class `type` (see
// DefineClassNamedAfter).
ScriptClass* DefineClassFromShapeNamedAfter(ClassSlot& slot, const char* assembly, const std::type_info& type,
                                            const ClassShape& shape);

template <class T, int... I>
struct DeclaredMembers
{
    static constexpr MemberShape kList[] = {ShapeOf<T, decltype(T::template KeltoEntryOf<I + 1>())>()...};
};
template <class T>
void RunDeclareBlock(ScriptClass* k)
{
    ClassBuilder<T> builder(k);
    T::KeltoDeclare(builder);
}
// The script constructor, as scripting_object_invoke_default_constructor finds it.
template <class T>
System::Object* CallScriptConstructor(const void*, System::Object* self, void**)
{
    static_cast<T*>(self)->Ctor();
    return nullptr;
}
template <class T>
consteval int MemberCountOf()
{
    if constexpr (requires { requires T::kKeltoMemberList; })
    {
        constexpr int count = DeclaredMemberCount<T>();
        static_assert(count <= kMaxMembers, "a script class declares more members than Kelto::kMaxMembers");
        return count;
    }
    else
        return 0;
}

template <class T, int... I>
consteval ClassShape MakeClassShape(std::integer_sequence<int, I...>)
{
    ClassShape shape;
    if constexpr (std::is_base_of_v<System::Object, T>)
    {
        static_assert(std::is_same_v<DeclaredSelf<T>, T>, "the class lacks its KELTO_SCRIPT_CLASS line");
        using Made = typename MadeAs<T>::type;
        if constexpr (!std::is_same_v<typename T::Super, void>)
        {
            static_assert(kDeclaresItsParent<T>, "KELTO_SCRIPT_CLASS names a parent that is not the class's C++ parent");
            shape.object.parent = &T::Super::KeltoStaticClass;
        }
        shape.object.instanceSize = sizeof(T);
        if constexpr (!std::is_abstract_v<Made>)
            shape.object.construct = &ConstructAs<Made>;
        shape.object.hasFinalizer = DeclaresFinalizer<T>;
        if constexpr (!std::is_abstract_v<T> && requires(T* t) { t->Ctor(); })
            shape.scriptConstructor = &CallScriptConstructor<T>;
    }
    else if constexpr (DeclaresInterface<T>)
        shape.kind = ClassShape::kInterface;
    else
    {
        // Copied bit for bit; a Ref field's assignment is the write barrier's, so
        // whole values are assigned field by field through it.
        static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>,
                      "script value types are copied bit for bit");
        shape.kind = ClassShape::kValue;
        shape.valueSize = sizeof(T);
    }
    if constexpr (sizeof...(I) != 0)
    {
        shape.members = DeclaredMembers<T, I...>::kList;
        shape.memberCount = sizeof...(I);
    }
    if constexpr (requires { requires !T::kKeltoMemberList; })
        shape.flags = T::kKeltoClassFlags;
    if constexpr (!requires { requires !T::kKeltoDeclareBlock; })
        shape.declare = &RunDeclareBlock<T>;
    return shape;
}
template <class T>
struct ClassShapeOf
{
    static constexpr ClassShape kShape = MakeClassShape<T>(std::make_integer_sequence<int, MemberCountOf<T>()>{});
};

template <class T>
ScriptClass* EnsureClass(ClassSlot& slot, const char* assembly, const char* nameSpace, const char* name)
{
    if (ScriptClass* k = ReadyClass(slot))
        return k;
    return DefineClassFromShape(slot, assembly, nameSpace, name, ClassShapeOf<T>::kShape);
}
// The same with the script namespace and name taken from the C++ name.
template <class T>
ScriptClass* EnsureClass(ClassSlot& slot, const char* assembly)
{
    if (ScriptClass* k = ReadyClass(slot))
        return k;
    return DefineClassFromShapeNamedAfter(slot, assembly, typeid(T), ClassShapeOf<T>::kShape);
}

// ---- Generic instances over script classes ---------------------------------------
// The core library's generic collections are each an implementation (ListBase<T>,
// declared with KELTO_GENERIC_CLASS, whose record is the instance's) and the
// instance game code names (List<T>), a class derived from it that adds no
// fields. An instance over a script class (List<Unit*>, Dictionary<int32_t,
// Unit*>) derives from the implementation over System::Object instead and
// converts its elements at its typed members: its record is a copy of that
// one's (its fields, methods and invokers, with the argument in place of
// System::Object in their types), so a file that names List<Unit*> compiles
// none of its members' registration, and every shared invoker works on a real
// base of the object it is given.
template <class T>
concept SharedElement = std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>> &&
                        !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, System::Object> &&
                        std::is_base_of_v<System::Object, std::remove_pointer_t<T>>;
// The element type of the implementation an instance over T derives from.
template <class T>
using SharedAs = std::conditional_t<SharedElement<T>, System::Object*, T>;

// The implementations that the runtime's library registers once
// (LibraryInstanceClass, defined there only): a collection's header marks
// each one true.
template <class T>
inline constexpr bool kInstanceInLibrary = false;
template <class T>
ScriptClass* LibraryInstanceClass();
template <class B>
constexpr ClassGetter ImplementationGetter()
{
    if constexpr (kInstanceInLibrary<B>)
        return &LibraryInstanceClass<B>;
    else
        return &B::KeltoStaticClass;
}
template <class B>
ScriptClass* ImplementationClass()
{
    return ImplementationGetter<B>()();
}

// An instance that shares an implementation, as data: the implementation's
// record, the argument it has in place of System::Object (and which of the
// type arguments that is), how to make the instance's C++ objects and those
// of the argument's arrays.
struct SharedShape
{
    ClassGetter shared;
    int index;
    ClassGetter argument;
    ConstructFunction construct;
    ConstructFunction argumentArray;
};
// Makes the instance's record a copy of the implementation's, with the
// argument in place of System::Object in its types (ShareInstance), and
// tells the argument's class how to make its arrays, so that the
// implementation's element arrays are of the argument's C++ class too.
ScriptClass* DefineSharedInstance(ClassSlot& slot, const char* nameSpace, const char* name, const SharedShape& shape);
void ShareInstance(ScriptClass* klass, ScriptClass* shared, int index, ScriptClass* argument,
                   ConstructFunction construct);

template <class T, class Shared, int Index, class Argument>
struct SharedShapeOf
{
    static_assert(sizeof(T) == sizeof(Shared), "an instance adds no fields to its implementation");
    static constexpr SharedShape kShape{ImplementationGetter<Shared>(), Index, ClassGetterOf<Argument>(),
                                        &ConstructAs<T>, &Array<Argument>::Construct};
};
}  // namespace Kelto

// The assembly a class defined with KELTO_DEFINE belongs to, found from its
// C++ namespace outwards: each namespace that holds script classes names its
// own (System: the core library, in Object.h; LudraEngine: "LudraEngine.dll",
// in LudraEngine/LudraEngineAssembly.h; the game's below). A class whose
// namespaces name none reaches this one, and its KELTO_DEFINE does not
// compile: it would otherwise register in an assembly nobody chose.
namespace Kelto
{
struct NoAssemblyNamed
{
};

// The assembly text KELTO_DEFINE found, refused when it is none.
template <class Found>
constexpr const char* AssemblyNamed(const Found& found)
{
    if constexpr (std::is_same_v<Found, NoAssemblyNamed>)
    {
        static_assert(sizeof(Found) == 0,
                      "KELTO_DEFINE: no namespace of this class names its assembly (kKeltoAssembly); include "
                      "LudraEngine/LudraEngineAssembly.h for an engine class, or name it with KELTO_DEFINE_IN");
        return nullptr;
    }
    else
        return found;
}
}  // namespace Kelto

inline constexpr ::Kelto::NoAssemblyNamed kKeltoAssembly{};

// The game's assembly, for a namespace to name with
// `using Kelto::Game::kKeltoAssembly;` (a declaration that may repeat, as
// the files of one batch of the build do).
namespace Kelto::Game
{
inline constexpr const char* kKeltoAssembly = ::Kelto::kGameAssembly;
}

// The game's assembly holds the classes of the game's namespaces: its own
// (vask), the message catalogue's (dto) and the kits above the script
// interface (TweenKit, CameraShakeKit).
namespace vask
{
using ::Kelto::Game::kKeltoAssembly;
}
namespace dto
{
using ::Kelto::Game::kKeltoAssembly;
}
namespace TweenKit
{
using ::Kelto::Game::kKeltoAssembly;
}
namespace CameraShakeKit
{
using ::Kelto::Game::kKeltoAssembly;
}

// The start of a class's declared members: each member macro after it
// declares the entry of its number (see MemberRank); nothing of an entry is
// instantiated outside the class's definition.
// Member N's entry is a nested class of the class, named by the overload
// KeltoEntryAt it declares (any access: the entries stand among the members);
// KeltoEntryOf<N>() looks it up from inside the class, where every overload
// is seen, and gives NoMember for a number without one.
#define KELTO_ENTRY_LOOKUP_()                                                                               \
    template <int KeltoBlock_>                                                                              \
    static ::Kelto::NoMember KeltoEntryAt(::Kelto::MemberBlock<KeltoBlock_>, ::Kelto::MemberRank<0>);      \
    template <int KeltoIndex_>                                                                              \
    static constexpr auto KeltoEntryOf()                                                                    \
    {                                                                                                       \
        using Entry = decltype(KeltoEntryAt(::Kelto::BlockOf<KeltoIndex_>{}, ::Kelto::RankInBlock<KeltoIndex_>{})); \
        if constexpr (Entry::kKeltoNumber == KeltoIndex_)                                                   \
            return Entry{};                                                                                 \
        else                                                                                                \
            return ::Kelto::NoMember{};                                                                     \
    }
#define KELTO_CAT2_(A_, B_) A_##B_
#define KELTO_CAT_(A_, B_) KELTO_CAT2_(A_, B_)

#define KELTO_MEMBER_LIST_()                                                                          \
    static constexpr bool kKeltoMemberList = true;                                                    \
    enum : int                                                                                        \
    {                                                                                                 \
        kKeltoFirstMember = __COUNTER__                                                               \
    };                                                                                                \
    KELTO_ENTRY_LOOKUP_()                                                                             \
    template <int... KeltoBlock_>                                                                     \
    static constexpr int KeltoMemberTotal(std::integer_sequence<int, KeltoBlock_...>)                 \
    {                                                                                                 \
        const int highest[] = {decltype(KeltoEntryAt(::Kelto::MemberBlock<KeltoBlock_>{},            \
                                                     ::Kelto::MemberRank<::Kelto::kMemberBlock>{}))::kKeltoNumber...}; \
        int last = 0;                                                                                 \
        for (int n : highest)                                                                         \
            last = n != 0 ? n : last;                                                                 \
        return last;                                                                                  \
    }
// The next member's number, in its entry (numbers past the count fail where
// the class is defined: see MemberBlock).
#define KELTO_MEMBER_NUMBER_() static constexpr int kKeltoNumber = __COUNTER__ - kKeltoFirstMember;
// The overload that names the member's entry Entry_ by its number.
#define KELTO_ENTRY_AT_(Entry_) \
    static Entry_ KeltoEntryAt(::Kelto::BlockOf<Entry_::kKeltoNumber>, ::Kelto::RankInBlock<Entry_::kKeltoNumber>);

// What every form of the class line declares.
#define KELTO_CLASS_COMMON_()                                        \
    auto KeltoSelf() const -> decltype(this);                        \
    static ::Kelto::ScriptClass* KeltoStaticClass();                 \
    static constexpr bool kKeltoDeclareBlock = false;                \
    KELTO_MEMBER_LIST_()

// In the body of a script class deriving from `Base_` (System::Object at the
// root); KELTO_DEFINE(Type) in one .cpp defines it:
//   class Squad : public System::Object
//   {
//       KELTO_SCRIPT_CLASS(System::Object)
//   public:
//       KELTO_MEMBER(List<Unit*>*, members);
//       KELTO_METHOD_DECL(void, Heal, (Unit* target, int32_t amount));
//   };
#define KELTO_SCRIPT_CLASS(Base_) \
public:                           \
    using Super = Base_;          \
    KELTO_CLASS_COMMON_()

// The class line of a script class without members of its own, whose
// options are class flags only (the runtime's exceptions), which costs the
// compiler no member list:
//   KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS(SystemException, Kelto::kClassSerializable)
#define KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS(Base_, Flags_)          \
public:                                                           \
    using Super = Base_;                                          \
    auto KeltoSelf() const -> decltype(this);                     \
    static ::Kelto::ScriptClass* KeltoStaticClass();              \
    static constexpr bool kKeltoDeclareBlock = false;             \
    static constexpr bool kKeltoMemberList = false;               \
    static constexpr uint32_t kKeltoClassFlags = Flags_;

// In the body of a script value type (a trivially copyable struct).
#define KELTO_SCRIPT_VALUE() \
public:                      \
    KELTO_CLASS_COMMON_()

// In the body of a script interface (an abstract class with pure virtual members).
#define KELTO_SCRIPT_INTERFACE()                  \
public:                                           \
    static constexpr bool kKeltoInterface = true; \
    KELTO_CLASS_COMMON_()

// Objects of a class that says this get Finalize() called by the collector.
#define KELTO_FINALIZER() static constexpr bool kKeltoFinalizer = true;

// The class getters below test the slot and call the registry themselves
// rather than through a function template: each template a file
// instantiates is a function its compiler works through, inline or not.
//
// In one .cpp file: defines the class declared with KELTO_SCRIPT_CLASS (or
// a value type, an interface). Its script namespace and name are its C++
// ones (vask::zuv::Squad is "vask.zuv" "Squad"); its assembly is the
// kKeltoAssembly of its C++ namespace, and a class of a namespace that names
// none does not compile.
#define KELTO_DEFINE(Type_)                                                                          \
    ::Kelto::ScriptClass* Type_::KeltoStaticClass()                                                  \
    {                                                                                                \
        static ::Kelto::ClassSlot slot;                                                              \
        if (::Kelto::ScriptClass* k = ::Kelto::ReadyClass(slot))                                     \
            return k;                                                                                \
        return ::Kelto::DefineClassFromShapeNamedAfter(slot, ::Kelto::AssemblyNamed(kKeltoAssembly),   \
                                                       typeid(Type_), ::Kelto::ClassShapeOf<Type_>::kShape); \
    }
// The same for a class whose script namespace or name is not its C++ one.
#define KELTO_DEFINE_NAMED(Type_, Namespace_, Name_)                                   \
    ::Kelto::ScriptClass* Type_::KeltoStaticClass()                                    \
    {                                                                                  \
        static ::Kelto::ClassSlot slot;                                                \
        return ::Kelto::EnsureClass<Type_>(slot, ::Kelto::AssemblyNamed(kKeltoAssembly), Namespace_, Name_); \
    }

// The same for a class of an assembly other than its namespace's.
#define KELTO_DEFINE_IN(Type_, Assembly_, Namespace_, Name_)                            \
    ::Kelto::ScriptClass* Type_::KeltoStaticClass()                                    \
    {                                                                                  \
        static ::Kelto::ClassSlot slot;                                                \
        return ::Kelto::EnsureClass<Type_>(slot, Assembly_, Namespace_, Name_);        \
    }

// For class templates (generic classes): names the class inside its body and
// opens a block over its builder `c` for what depends on the type arguments
// (c.template GenericArgument<T>(), interfaces); the members are declared in
// the body like any class's.
#define KELTO_GENERIC_CLASS(Self_, Base_, Namespace_, Name_)                                  \
public:                                                                                       \
    using Self = Self_;                                                                       \
    using Super = Base_;                                                                      \
    auto KeltoSelf() const -> decltype(this);                                                 \
    static constexpr bool kKeltoDeclareBlock = true;                                          \
    static constexpr const char* kKeltoNameSpace = Namespace_;                                \
    static constexpr const char* kKeltoName = Name_;                                          \
    KELTO_MEMBER_LIST_()                                                                      \
    static ::Kelto::ScriptClass* KeltoStaticClass()                                           \
    {                                                                                         \
        static ::Kelto::ClassSlot slot;                                                       \
        return ::Kelto::EnsureClass<Self_>(slot, ::Kelto::kCoreAssembly, Namespace_, Name_);  \
    }                                                                                         \
    static void KeltoDeclare([[maybe_unused]] ::Kelto::ClassBuilder<Self_>& c)

// In the body of the instance of a generic class's implementation Base_
// (see SharedElement), which may hold commas: its record is the
// implementation's.
//   template <class T> class List : public ListBase<T> { KELTO_GENERIC_INSTANCE(ListBase<T>) };
#define KELTO_GENERIC_INSTANCE(...)                                           \
public:                                                                       \
    auto KeltoSelf() const -> decltype(this);                                 \
    static ::Kelto::ScriptClass* KeltoStaticClass()                           \
    {                                                                         \
        return ::Kelto::ImplementationClass<__VA_ARGS__>();                   \
    }
// The same for an instance over a script class Argument_, its type argument
// Index_, which derives from the implementation over System::Object, Shared_:
// its record is a copy of that one's.
#define KELTO_SHARED_INSTANCE(Self_, Shared_, Index_, Argument_)                                   \
public:                                                                                            \
    using Self = Self_;                                                                            \
    auto KeltoSelf() const -> decltype(this);                                                      \
    static ::Kelto::ScriptClass* KeltoStaticClass()                                                \
    {                                                                                              \
        static ::Kelto::ClassSlot slot;                                                            \
        if (::Kelto::ScriptClass* k = ::Kelto::ReadyClass(slot))                                   \
            return k;                                                                              \
        return ::Kelto::DefineSharedInstance(slot, Shared_::kKeltoNameSpace, Shared_::kKeltoName,  \
            ::Kelto::SharedShapeOf<Self_, Shared_, Index_, Argument_>::kShape);                    \
    }

// The record entry of one declared field, numbered by its place in the
// class: its name, its place (Place_, over the class KeltoSelf_) and the
// options applied to its field builder.
#define KELTO_MEMBER_ENTRY_(Name_, Place_, ...)                                                        \
    struct KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__) : ::Kelto::MemberEntry                          \
    {                                                                                     \
        KELTO_MEMBER_NUMBER_()                                                                         \
        static constexpr const char* kName = #Name_;                                                   \
        template <class KeltoSelf_>                                                                    \
        static constexpr auto Place()                                                                  \
        {                                                                                              \
            return Place_;                                                                             \
        }                                                                                              \
        __VA_OPT__(static constexpr bool kKeltoOptions = true; template <class KeltoSelf_> static void Apply( \
            ::Kelto::ScriptField* field) { ::Kelto::FieldBuilder<KeltoSelf_> f(field); f __VA_ARGS__; }) \
    };                                                                                                 \
    KELTO_ENTRY_AT_(KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__))

// The entry of a member that enters itself: the statement is over the class
// record `klass` of the class KeltoSelf_.
#define KELTO_ENTERING_ENTRY_(Name_, ...)                                        \
    struct KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__) : ::Kelto::EnteringEntry  \
    {                                                                                     \
        KELTO_MEMBER_NUMBER_()                                                                         \
        template <class KeltoSelf_>                                              \
        static void Enter(::Kelto::ScriptClass* klass)                           \
        {                                                                        \
            __VA_ARGS__;                                                         \
        }                                                                        \
    };                                                                           \
    KELTO_ENTRY_AT_(KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__))

// In the class body: declares a field and enters it in the class record, in
// declaration order, before the definition block's members. The optional
// rest is applied to its FieldBuilder:
//   KELTO_MEMBER(int32_t, health, .Flags(Kelto::kFieldPublic | Kelto::kFieldNotSerialized));
//   KELTO_MEMBER(List<Actor*>*, targets, .Attribute(ProtoExField(2)));
// A pointer to a script class is declared as Kelto::Ref to it.
#define KELTO_MEMBER(Type_, Name_, ...)               \
    KELTO_MEMBER_ENTRY_(Name_, &KeltoSelf_::Name_, __VA_ARGS__) \
    ::Kelto::MemberType<void(Type_)> Name_

// The same for a static field (one per process, a root of the collector).
#define KELTO_STATIC_MEMBER(Type_, Name_, ...)                  \
    KELTO_MEMBER_ENTRY_(Name_, &KeltoSelf_::Name_, __VA_ARGS__) \
    static inline ::Kelto::MemberType<void(Type_)> Name_ {}
// The same for a static field of a plain type defined (and initialised) in one .cpp.
#define KELTO_STATIC_MEMBER_DECL(Type_, Name_, ...)              \
    KELTO_MEMBER_ENTRY_(Name_, &KeltoSelf_::Name_, __VA_ARGS__) \
    static ::Kelto::MemberType<void(Type_)> Name_

// A compile-time constant listed among the fields (private unless flagged
// otherwise), with no storage in the objects:
//   KELTO_LITERAL(int32_t, DefaultCapacity, 4);
#define KELTO_LITERAL(Type_, Name_, Value_, ...)                            \
    KELTO_MEMBER_ENTRY_(Name_, ::Kelto::Literal<Type_>{}, __VA_ARGS__)      \
    static constexpr Type_ Name_ = Value_

// The entry of a method (Getter_ the function of class KeltoSelf_) or of a
// property (Kind_ PropertyEntry, with the rest its setter's shape).
#define KELTO_METHOD_ENTRY_(Name_, Kind_, Function_, ...)                                   \
    struct KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__) : ::Kelto::Kind_                   \
    {                                                                                     \
        KELTO_MEMBER_NUMBER_()                                                                         \
        static constexpr const char* kName = #Name_;                                       \
        template <class KeltoSelf_>                                                        \
        static constexpr const ::Kelto::MethodShape* Method()                              \
        {                                                                                  \
            return &::Kelto::MethodShapeOf<KeltoSelf_, Function_>::kShape;                 \
        }                                                                                  \
        __VA_OPT__(template <class KeltoSelf_> static constexpr const ::Kelto::MethodShape* \
                   Setter() { return &::Kelto::MethodShapeOf<KeltoSelf_, __VA_ARGS__>::kShape; })          \
    };                                                                                     \
    KELTO_ENTRY_AT_(KELTO_CAT_(KeltoEntry_##Name_##_, __LINE__))

// In the class body: declares a method and enters it, in declaration order.
// What follows is the rest of the declaration: `;`, a body, `const`,
// `override`, `= 0`. Specifiers go with the result (`static int32_t`,
// `virtual void`); a result type with a comma needs an alias.
//   KELTO_METHOD_DECL(void, Heal, (Unit* target, int32_t amount));
//   KELTO_METHOD_DECL(int32_t, Count, ()) const { return count; }
#define KELTO_METHOD_DECL(Ret_, Name_, Params_)                                  \
    KELTO_METHOD_ENTRY_(Name_, MethodEntry, &KeltoSelf_::Name_)        \
    Ret_ Name_ Params_
// The same with options applied to the method's builder, in parentheses:
//   KELTO_METHOD_WITH_DECL(void, OnRenderImage, (RenderTexture* source, RenderTexture* destination),
//                          (.Attribute<ImageEffectOpaque>()));
#define KELTO_METHOD_WITH_DECL(Ret_, Name_, Params_, Options_)                                              \
    KELTO_ENTERING_ENTRY_(Name_, ::Kelto::MethodBuilder(::Kelto::AddMethod(                                  \
                                     klass, #Name_, ::Kelto::MethodShapeOf<KeltoSelf_, &KeltoSelf_::Name_>::kShape)) \
                                     KELTO_UNPAREN_ Options_)                                                \
    Ret_ Name_ Params_
// One of several overloads of a name, picked by its type: the result is a
// type alone (KELTO_STATIC_OVERLOAD_DECL for a static one) and the
// parameters take no default arguments.
#define KELTO_OVERLOAD_ENTRY_(Ret_, Name_, Params_)                                                     \
    KELTO_METHOD_ENTRY_(Name_, MethodEntry, ::Kelto::Overload<Ret_ Params_>::template In<KeltoSelf_>::Of(&KeltoSelf_::Name_))
#define KELTO_OVERLOAD_DECL(Ret_, Name_, Params_) KELTO_OVERLOAD_ENTRY_(Ret_, Name_, Params_) Ret_ Name_ Params_
// The same with options applied to the method's builder, in parentheses.
#define KELTO_OVERLOAD_WITH_DECL(Ret_, Name_, Params_, Options_)                                             \
    KELTO_ENTERING_ENTRY_(                                                                                   \
        Name_, ::Kelto::MethodBuilder(::Kelto::AddMethod(                                                    \
                   klass, #Name_,                                                                            \
                   ::Kelto::MethodShapeOf<KeltoSelf_, ::Kelto::Overload<Ret_ Params_>::template In<KeltoSelf_>::Of( \
                                                          &KeltoSelf_::Name_)>::kShape)) KELTO_UNPAREN_ Options_) \
    Ret_ Name_ Params_
#define KELTO_STATIC_OVERLOAD_DECL(Ret_, Name_, Params_) \
    KELTO_OVERLOAD_ENTRY_(Ret_, Name_, Params_) static Ret_ Name_ Params_
#define KELTO_VIRTUAL_OVERLOAD_DECL(Ret_, Name_, Params_) \
    KELTO_OVERLOAD_ENTRY_(Ret_, Name_, Params_) virtual Ret_ Name_ Params_

// In the class body: an accessor pair get_Name/set_Name and the property
// over them, entered together. The getter's rest comes first (a body, or
// `const` and a body, or `;` for one defined out of line), then the
// setter's, whose parameter is `value`:
//   KELTO_PROPERTY_DECL(int32_t, Level, const { return level; }, { level = value; })
// KELTO_PROPERTY_GET_DECL has a getter only.
#define KELTO_PROPERTY_ENTRY_(Name_) \
    KELTO_METHOD_ENTRY_(Name_, PropertyEntry, &KeltoSelf_::get_##Name_, &KeltoSelf_::set_##Name_)
#define KELTO_GETTER_PROPERTY_ENTRY_(Name_) KELTO_METHOD_ENTRY_(Name_, PropertyEntry, &KeltoSelf_::get_##Name_)
#define KELTO_ADD_PROPERTY_(Name_)                                                                   \
    ::Kelto::AddProperty(klass, #Name_, ::Kelto::MethodShapeOf<KeltoSelf_, &KeltoSelf_::get_##Name_>::kShape, \
                         &::Kelto::MethodShapeOf<KeltoSelf_, &KeltoSelf_::set_##Name_>::kShape)
#define KELTO_PROPERTY_DECL(Type_, Name_, Getter_, ...)                                  \
    KELTO_PROPERTY_ENTRY_(Name_)                             \
    typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() Getter_                 \
    void set_##Name_(typename ::Kelto::MacroType<void(Type_)>::type value) __VA_ARGS__
#define KELTO_PROPERTY_GET_DECL(Type_, Name_, ...)                   \
    KELTO_GETTER_PROPERTY_ENTRY_(Name_) \
    typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() __VA_ARGS__
// The same with overridable accessors (a derived class overrides get_Name
// and set_Name; the property's record keeps the base's, called virtually).
#define KELTO_VIRTUAL_PROPERTY_DECL(Type_, Name_, Getter_, ...)                      \
    KELTO_PROPERTY_ENTRY_(Name_)                                                     \
    virtual typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() Getter_     \
    virtual void set_##Name_(typename ::Kelto::MacroType<void(Type_)>::type value) __VA_ARGS__

// The same with options applied to the property's builder, in parentheses:
//   KELTO_PROPERTY_WITH_DECL(int32_t, ID, (.Attribute(ProtoExField(1))), { return id; }, { id = value; })
#define KELTO_PROPERTY_WITH_DECL(Type_, Name_, Options_, Getter_, ...)                                    \
    KELTO_ENTERING_ENTRY_(Name_, ::Kelto::PropertyBuilder(KELTO_ADD_PROPERTY_(Name_)) KELTO_UNPAREN_ Options_) \
    typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() Getter_                                    \
    void set_##Name_(typename ::Kelto::MacroType<void(Type_)>::type value) __VA_ARGS__
#define KELTO_UNPAREN_(...) __VA_ARGS__
// A getter-only property with options:
//   KELTO_PROPERTY_GET_WITH_DECL(Mode, mode, (.Attribute(Note())), const { return m_Mode; })
#define KELTO_PROPERTY_GET_WITH_DECL(Type_, Name_, Options_, ...)                                           \
    KELTO_ENTERING_ENTRY_(Name_, ::Kelto::PropertyBuilder(::Kelto::AddProperty(                             \
                                     klass, #Name_,                                                         \
                                     ::Kelto::MethodShapeOf<KeltoSelf_, &KeltoSelf_::get_##Name_>::kShape, \
                                     nullptr)) KELTO_UNPAREN_ Options_)                                     \
    typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() __VA_ARGS__
// The same with an overridable getter.
#define KELTO_VIRTUAL_PROPERTY_GET_WITH_DECL(Type_, Name_, Options_, ...)                                   \
    KELTO_ENTERING_ENTRY_(Name_, ::Kelto::PropertyBuilder(::Kelto::AddProperty(                             \
                                     klass, #Name_,                                                         \
                                     ::Kelto::MethodShapeOf<KeltoSelf_, &KeltoSelf_::get_##Name_>::kShape, \
                                     nullptr)) KELTO_UNPAREN_ Options_)                                     \
    virtual typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() __VA_ARGS__

// The static forms.
#define KELTO_STATIC_PROPERTY_DECL(Type_, Name_, Getter_, ...)                  \
    KELTO_PROPERTY_ENTRY_(Name_)                    \
    static typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() Getter_ \
    static void set_##Name_(typename ::Kelto::MacroType<void(Type_)>::type value) __VA_ARGS__
#define KELTO_STATIC_PROPERTY_GET_DECL(Type_, Name_, ...)            \
    KELTO_GETTER_PROPERTY_ENTRY_(Name_) \
    static typename ::Kelto::MacroType<void(Type_)>::type get_##Name_() __VA_ARGS__

// In the class body: options of the class itself, applied to its
// ClassBuilder where they stand among the members:
//   KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<IDamageable>()).Attribute(ProtoExContract(1201)))
#define KELTO_CLASS_OPTIONS(...) KELTO_ENTERING_ENTRY_(Options, ::Kelto::ClassBuilder<KeltoSelf_>{klass} __VA_ARGS__)

// Script enums: KELTO_ENUM(E) beside the enum (same namespace), KELTO_DEFINE_ENUM in one .cpp.
#define KELTO_ENUM(Enum_) ::Kelto::ScriptClass* KeltoClassOf(Enum_*);
#define KELTO_DEFINE_ENUM(Enum_, Assembly_, Namespace_, Name_)                                           \
    ::Kelto::ScriptClass* KeltoClassOf(Enum_*)                                                           \
    {                                                                                                    \
        static ::Kelto::ClassSlot slot;                                                                  \
        return ::Kelto::DefineClassSlow(slot, Assembly_, Namespace_, Name_, [](::Kelto::ScriptClass* k) { \
            ::Kelto::SetEnum(k, ::Kelto::ClassOf<std::underlying_type_t<Enum_>>(), sizeof(Enum_));      \
        });                                                                                              \
    }

// The same with an attribute instance the enum's class carries, made by a
// function when the class is first defined:
//   KELTO_DEFINE_ENUM_WITH(E, assembly, "Ns", "E", &MakeNote)
#define KELTO_DEFINE_ENUM_WITH(Enum_, Assembly_, Namespace_, Name_, AttributeMaker_)                    \
    ::Kelto::ScriptClass* KeltoClassOf(Enum_*)                                                           \
    {                                                                                                    \
        static ::Kelto::ClassSlot slot;                                                                  \
        return ::Kelto::DefineClassSlow(slot, Assembly_, Namespace_, Name_, [](::Kelto::ScriptClass* k) { \
            ::Kelto::SetEnum(k, ::Kelto::ClassOf<std::underlying_type_t<Enum_>>(), sizeof(Enum_));      \
            ::Kelto::AddClassAttributeObject(k, (AttributeMaker_)());                                    \
        });                                                                                              \
    }
