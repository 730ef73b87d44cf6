#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include "Runtime/Utilities/LogAssert.h"

void ReportCallbackArrayFull()
{
    ErrorString("Callback registration dropped: all 22 slots are taken");
}

GlobalCallbacks& GlobalCallbacks::Get()
{
    // Zero-filled before any static constructor registers into it.
    static GlobalCallbacks callbacks;
    return callbacks;
}
