#include "Runtime/Kelto/Runtime/KeltoUnclearedArray.h"

#include <gc/gc.h>

#include <new>

#include "Runtime/Utilities/LogAssert.h"

namespace Kelto
{
void* TakeUnclearedBlock(size_t bytes)
{
    // The collector hands pointer-free blocks over as they are.
    void* block = GC_MALLOC_ATOMIC(bytes);
    if (block == nullptr)
    {
        ErrorString("The script heap is exhausted");
        throw std::bad_alloc();
    }
    return block;
}
}  // namespace Kelto
