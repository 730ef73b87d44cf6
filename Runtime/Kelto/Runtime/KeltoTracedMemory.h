// What engine memory may hold only through the traced containers
// (KeltoContainers.h) or handles, and the refusal of everything else that a
// type trait can see: the standard containers (through their allocator), the
// engine's containers (through stl_allocator) and std::unique_ptr (through its
// deleter), of script pointers, references, and of the standard wrappers and
// plain structs holding them. What no trait sees (a lambda's captures, an
// array new, a class only forward-declared) is the rule of
// docs/kelto-runtime.md, and game code may not spell it at all.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "Runtime/Kelto/Runtime/Kelto.h"  // and std::allocator's declaration, through <iosfwd>

// The engine allocator's refusal (Runtime/Allocator/STLAllocator.h), specialised below.
template <class T>
struct stl_allocator_refuses;

// The wrappers the trait looks into, declared as the standard library
// declares them, so that this header does not pull in theirs.
namespace std
{
template <class... T>
class tuple;
template <class T>
class optional;
template <class... T>
class variant;
template <class T, size_t N>
struct array;
template <class T>
struct default_delete;
template <class T, class D>
class unique_ptr;
template <class T>
class shared_ptr;
}  // namespace std

namespace Kelto
{
template <class T>
concept HasScriptClass = requires { T::KeltoStaticClass(); };

template <class T>
struct IsRef : std::false_type
{
};
template <class T>
struct IsRef<Ref<T>> : std::true_type
{
};

template <class T>
concept ScriptPointer = (std::is_pointer_v<T> && HasScriptClass<std::remove_cv_t<std::remove_pointer_t<T>>>) ||
                        IsRef<T>::value;

template <class T>
struct NeedsTracedMemory;

namespace detail
{
// Plain structs are looked into by aggregate initialisation: an initialiser
// that converts to any field but an aggregate (whose fields brace elision
// then takes one by one) initialises as many fields as the struct has; one
// that also refuses what needs traced memory stops at the first such field.
struct AnyField
{
    template <class U>
        requires(!std::is_aggregate_v<U>)
    operator U() const;
};
struct UntracedField
{
    template <class U>
        requires(!std::is_aggregate_v<U> && !NeedsTracedMemory<U>::value)
    operator U() const;
};

inline constexpr size_t kMaxFieldsLookedAt = 24;

template <class T, class F, size_t... I>
constexpr bool InitializesFrom(std::index_sequence<I...>)
{
    return requires { T{(static_cast<void>(I), F{})...}; };
}

template <class T, class F, size_t N = 0>
constexpr size_t FieldsInitialized()
{
    if constexpr (N == kMaxFieldsLookedAt || !InitializesFrom<T, F>(std::make_index_sequence<N + 1>()))
        return N;
    else
        return FieldsInitialized<T, F, N + 1>();
}

template <class T>
constexpr bool StructHoldsTracedField()
{
    if constexpr (!std::is_class_v<T> || !requires { sizeof(T); })
        return false;
    else if constexpr (!std::is_aggregate_v<T> || std::is_empty_v<T>)
        return false;
    else
        return FieldsInitialized<T, UntracedField>() < FieldsInitialized<T, AnyField>();
}
}  // namespace detail

template <class T>
struct NeedsTracedMemory
    : std::bool_constant<ScriptPointer<std::remove_cv_t<T>> || detail::StructHoldsTracedField<std::remove_cv_t<T>>()>
{
};
template <class A, class B>
struct NeedsTracedMemory<std::pair<A, B>> : std::bool_constant<NeedsTracedMemory<A>::value || NeedsTracedMemory<B>::value>
{
};
template <class... T>
struct NeedsTracedMemory<std::tuple<T...>> : std::bool_constant<(NeedsTracedMemory<T>::value || ...)>
{
};
template <class... T>
struct NeedsTracedMemory<std::variant<T...>> : std::bool_constant<(NeedsTracedMemory<T>::value || ...)>
{
};
template <class T>
struct NeedsTracedMemory<std::optional<T>> : NeedsTracedMemory<T>
{
};
template <class T, size_t N>
struct NeedsTracedMemory<std::array<T, N>> : NeedsTracedMemory<T>
{
};
template <class T, size_t N>
struct NeedsTracedMemory<T[N]> : NeedsTracedMemory<T>
{
};
template <class T, class D>
struct NeedsTracedMemory<std::unique_ptr<T, D>> : NeedsTracedMemory<std::remove_extent_t<T>>
{
};
template <class T>
struct NeedsTracedMemory<std::shared_ptr<T>> : NeedsTracedMemory<std::remove_extent_t<T>>
{
};
}  // namespace Kelto

// The standard containers of script pointers do not compile: the default
// allocator and the engine's allocator put them in memory the collector does
// not scan, so their objects would be freed and reused under them.
template <class T>
    requires Kelto::NeedsTracedMemory<T>::value
struct stl_allocator_refuses<T> : std::true_type
{
};

namespace std
{
template <class T>
    requires ::Kelto::NeedsTracedMemory<T>::value
class allocator<T>
{
    static_assert(!::Kelto::NeedsTracedMemory<T>::value,
                  "a standard container of script pointers (or of what holds one): the collector does not scan its "
                  "memory; use Kelto::TracedVector, Kelto::TracedMap or Kelto::Handle");

public:
    using value_type = T;
};
template <class T>
    requires ::Kelto::NeedsTracedMemory<T>::value
struct default_delete<T>
{
    static_assert(!::Kelto::NeedsTracedMemory<T>::value,
                  "a std::unique_ptr to what holds a script pointer: the collector does not scan its memory; use "
                  "Kelto::Handle or a traced container");
};
}  // namespace std
