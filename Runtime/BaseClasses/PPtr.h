// References between engine objects.
//
// PPtr holds only an instance identifier and resolves it on every use: the
// object map first, then the persistent manager, which loads file objects
// that are not in memory. ImmediatePtr holds a live pointer and is used where
// the target must always be loaded (a component's game object, a transform's
// parent and children).
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/BaseClasses/BaseObject.h"

// Map lookup, then a load through the persistent manager (identifiers below 1
// give null: run-time objects that are gone).
Object* ResolvePPtrInstanceID(int32_t instanceID);

// The object when its class is classID or derives from it. Otherwise null,
// and an error naming the identifier and both classes: a reference whose
// stored identifier names an object of another class must not be used as
// that class.
Object* CheckPPtrClass(Object* object, int32_t instanceID, int32_t classID);

template <class T>
T* ResolvePPtrTyped(int32_t instanceID)
{
    Object* object = ResolvePPtrInstanceID(instanceID);
    if constexpr (!std::is_same_v<std::remove_cv_t<T>, Object>)
        object = CheckPPtrClass(object, instanceID, T::kClassID);
    return static_cast<T*>(object);
}

// The stored type name of a reference to the class: "PPtr<" + registered
// class name + ">".
const char* GetPPtrTypeString(int32_t classID);

template <class T>
class PPtr
{
public:
    PPtr() = default;
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int32_t instanceID)
    {
        PPtr p;
        p.m_InstanceID = instanceID;
        return p;
    }

    PPtr& operator=(const T* object)
    {
        m_InstanceID = object != nullptr ? object->GetInstanceID() : 0;
        return *this;
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // An object of another class resolves to null (CheckPPtrClass).
    operator T*() const
    {
        if (m_InstanceID == 0)
            return nullptr;
        return ResolvePPtrTyped<T>(m_InstanceID);
    }
    T* operator->() const { return ResolvePPtrTyped<T>(m_InstanceID); }
    T& operator*() const { return *ResolvePPtrTyped<T>(m_InstanceID); }

    friend bool operator==(const PPtr& a, const PPtr& b) { return a.m_InstanceID == b.m_InstanceID; }
    friend bool operator!=(const PPtr& a, const PPtr& b) { return a.m_InstanceID != b.m_InstanceID; }
    friend bool operator<(const PPtr& a, const PPtr& b) { return a.m_InstanceID < b.m_InstanceID; }

    // Defined with the transfer kinds (ObjectTransfer.h).
    static const char* GetTypeString() { return GetPPtrTypeString(T::kClassID); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int32_t m_InstanceID = 0;
};

template <class T>
class ImmediatePtr
{
public:
    ImmediatePtr() = default;
    ImmediatePtr(T* object) : m_Target(object) {}
    ImmediatePtr& operator=(T* object)
    {
        m_Target = object;
        return *this;
    }

    operator T*() const { return m_Target; }
    T* operator->() const { return m_Target; }
    T& operator*() const { return *m_Target; }
    T* GetTarget() const { return m_Target; }
    int32_t GetInstanceID() const { return m_Target != nullptr ? m_Target->GetInstanceID() : 0; }

    // Reading from a stream converts the stored identifier at once
    // (PreallocateObjectFromPersistentManager). Defined in ObjectTransfer.h.
    static const char* GetTypeString() { return GetPPtrTypeString(T::kClassID); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    T* m_Target = nullptr;
};

// The object when its cached class derives from T, else null.
template <class T>
T dynamic_pptr_cast(Object* object)
{
    using Target = std::remove_pointer_t<T>;
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Target::kClassID))
        return nullptr;
    return static_cast<T>(object);
}

template <class T, class U>
T dynamic_pptr_cast(const PPtr<U>& pointer)
{
    return dynamic_pptr_cast<T>(static_cast<Object*>(ResolvePPtrInstanceID(pointer.GetInstanceID())));
}
