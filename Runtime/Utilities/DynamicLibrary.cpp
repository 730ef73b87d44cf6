/*
 * Opens the library on first need and looks names up in it; each lookup passes through IsAvailable
 * first.
 */
#include "Runtime/Utilities/DynamicLibrary.h"

#include <dlfcn.h>

#include "Runtime/Utilities/LogAssert.h"

bool DynamicLibrary::IsAvailable()
{
    // A failed open uses up the flag too: later calls return false without retrying or logging
    // again.
    std::call_once(m_Opened, [this] {
        m_Handle = dlopen(m_FileName, RTLD_NOW | RTLD_LOCAL);
        if (m_Handle == nullptr)
        {
            const char* why = dlerror();
            printf_console("%s cannot be loaded: %s\n", m_FileName, why != nullptr ? why : "unknown error");
        }
    });
    return m_Handle != nullptr;
}

void* DynamicLibrary::Symbol(const char* name)
{
    return IsAvailable() ? dlsym(m_Handle, name) : nullptr;
}
