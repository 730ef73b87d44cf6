// The reference-counted block that weak pointers share with the object they
// observe. The observed object clears the pointer when it dies; the block
// lives on until the last weak pointer lets go of it.
#pragma once

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class WeakPtrSharedData : public ThreadSharedObject
{
public:
    // Reference count 1, allocated under `label` (which Release must be given).
    explicit WeakPtrSharedData(MemLabelId label) : m_Label(label) {}

    MemLabelId GetMemoryLabel() const { return m_Label; }

    // Drops one reference; the last one frees the block under its own label.
    void Release() { ThreadSharedObject::Release(m_Label); }

    // A block made through malloc_internal under `label`.
    static WeakPtrSharedData* Create(MemLabelId label);

private:
    MemLabelId m_Label;
};

// The weak pointer's form: the observed object, null once it is gone.
template <class T>
class WeakPtrSharedObjectData : public WeakPtrSharedData
{
public:
    WeakPtrSharedObjectData(MemLabelId label, T* object) : WeakPtrSharedData(label), m_Object(object) {}

    T* Get() const { return m_Object; }
    void Clear() { m_Object = nullptr; }

private:
    T* m_Object;
};
