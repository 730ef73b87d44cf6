#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

#include <cstring>

IphoneNewLabelAllocator::IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete")
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    Mutex::AutoLock lock(m_MapMutex);
    m_Map.Release();
}

bool IphoneNewLabelAllocator::Record(void* p)
{
    Mutex::AutoLock lock(m_MapMutex);
    return m_Map.Insert(p, &m_MapBytes);
}

void IphoneNewLabelAllocator::Forget(void* p)
{
    Mutex::AutoLock lock(m_MapMutex);
    m_Map.Remove(p, &m_MapBytes);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int align)
{
    const SystemHeapFunctions& heap = GetSystemHeapFunctions();
    void* p = nullptr;
    if (align > 4)
    {
        if (heap.posixMemalign(&p, static_cast<size_t>(align), size) != 0)
            p = nullptr;
    }
    else
    {
        p = heap.malloc(size);
    }
    if (p == nullptr)
        return nullptr;
    if (!Record(p))
    {
        heap.free(p);
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int align)
{
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    if (align > 4)
    {
        void* moved = Allocate(size, align);
        if (moved == nullptr)
            return nullptr;
        if (p != nullptr && Contains(p))
        {
            const size_t oldSize = GetPtrSize(p);
            std::memcpy(moved, p, oldSize < size ? oldSize : size);
            Deallocate(p);
        }
        return moved;
    }
    if (p != nullptr)
        Forget(p);
    void* moved = GetSystemHeapFunctions().realloc(p, size);
    if (moved == nullptr)
    {
        if (p != nullptr)
            Record(p);
        return nullptr;
    }
    if (!Record(moved))
    {
        GetSystemHeapFunctions().free(moved);
        return nullptr;
    }
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    Forget(p);
    GetSystemHeapFunctions().free(p);
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    if (p == nullptr)
        return false;
    Mutex::AutoLock lock(m_MapMutex);
    return m_Map.Contains(p);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return SystemHeapBlockSize(const_cast<void*>(p));
}
