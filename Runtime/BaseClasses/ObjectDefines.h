// Helpers every engine class uses to make its factory and to register itself.
//
// A class declares
//     static constexpr int32_t kClassID = ClassID_Foo;
//     using Super = BaseClass;
//     static void RegisterClass() { RegisterObjectClass<Foo>("Foo", false); }
//     int32_t GetClassIDVirtualInternal() const override { return kClassID; }
// and a free function RegisterClass_Foo() that hands its callbacks to
// RegisterInitializeClassCallback. Its library's registration function calls
// RegisterClass_Foo at start-up, so static linking cannot drop it.
#pragma once

#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/TransferRedirects.h"

// At least 16, more where a class keeps members on cache lines of their own.
template <class T>
constexpr size_t kLabelledAlignment = alignof(T) > 16 ? alignof(T) : 16;

// Allocates T under the label at its alignment and runs its constructor; the
// memory is released again when the constructor throws.
template <class T>
Object* ProduceObject(MemLabelId label, ObjectCreationMode mode)
{
    void* memory = malloc_internal(sizeof(T), kLabelledAlignment<T>, label, 0, "", 0);
    if (memory == nullptr)
        return nullptr;
    try
    {
        return new (memory) T(label, mode);
    }
    catch (...)
    {
        free_alloc_internal(memory, label);
        throw;
    }
}

// The factory of abstract classes: they are never instantiated.
inline Object* ProduceNothing(MemLabelId, ObjectCreationMode)
{
    return nullptr;
}

// A class declares its own Transfer when the member is not inherited.
template <class T>
inline constexpr bool kDeclaresOwnTransfer =
    std::is_same_v<decltype(&T::template Transfer<ProxyTransfer>), void (T::*)(ProxyTransfer&)>;

template <class T>
constexpr bool DeclaresOwnTransferRedirects()
{
    if constexpr (requires { T::kTransferRedirects; })
        return std::is_same_v<std::remove_cv_t<decltype(T::kTransferRedirects)>, ObjectTransferRedirects<T>>;
    else
        return false;
}

// Registers the base chain first, then T.
template <class T>
void RegisterObjectClass(const char* name, bool isAbstract)
{
    static_assert(!kDeclaresOwnTransfer<T> || DeclaresOwnTransferRedirects<T>(),
                  "a class with its own Transfer declares its kTransferRedirects");
    if (Object::ClassIDToRTTI(T::Super::kClassID) == nullptr)
        T::Super::RegisterClass();
    Object::FactoryFunction factory;
    if constexpr (std::is_abstract_v<T>)
        factory = &ProduceNothing;
    else
        factory = isAbstract ? &ProduceNothing : &ProduceObject<T>;
    Object::RegisterClass(T::kClassID, T::Super::kClassID, name, static_cast<int32_t>(sizeof(T)), factory, isAbstract,
                          false);
    if constexpr (requires { T::kTransferRedirects; })
        SetClassTransferRedirects(T::kClassID, &T::kTransferRedirects);
}

// Labelled construction for engine helper objects that are not Objects.
template <class T, class... Args>
T* NewWithLabel(MemLabelId label, Args&&... args)
{
    void* memory = malloc_internal(sizeof(T), kLabelledAlignment<T>, label, 0, "", 0);
    return new (memory) T(static_cast<Args&&>(args)...);
}

template <class T>
void DeleteWithLabel(T* object, MemLabelId label)
{
    if (object == nullptr)
        return;
    object->~T();
    free_alloc_internal(object, label);
}

void RegisterInitializeClassCallback(int32_t classID, Object::ClassCallback registerClass,
                                     Object::ClassCallback initClass, Object::ClassCallback postInitClass,
                                     Object::ClassCallback cleanupClass);
// True when a class of that identifier has registered its callbacks (a stand-in
// registers only where the real class has not).
bool HasInitializeClassCallback(int32_t classID);
