// Base of objects shared between threads: the last Release, on any thread,
// deletes the object.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain() { m_RefCount.fetch_add(1); }
    // For objects made with plain new.
    void Release()
    {
        if (m_RefCount.fetch_sub(1) == 1)
            delete this;
    }
    // For objects constructed in memory from malloc_internal under the label.
    void Release(MemLabelId label);
    int32_t GetRefCount() const { return m_RefCount.load(); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount {1};
};
