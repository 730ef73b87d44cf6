/*
 * Connects the OpenGL ES device to the shell's contexts through a table of static functions.
 * LudraInstallGLESDevices fills the table and registers the device creators. Create then caches
 * the data and main contexts, which Acquire, Release and the data context getter work from without
 * owning them.
 */
#include "Classes/Ludra/ContextGLES.h"

#include "Classes/Ludra/DisplayManager.h"
#include "Classes/LudraAppController.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
EAGLContext* gDataContext = nullptr;
EAGLContext* gMainContext = nullptr;
}  // namespace

bool ContextGLES::Create(int)
{
    gDataContext = LudraGetDataContextEAGL();
    int width = 0;
    int height = 0;
    // Has to come before the lookup below, as it is what sets up the main screen. The size it
    // returns is not needed here.
    LudraInitMainScreenRenderingCallback(&width, &height);
    gMainContext = LudraGetMainScreenContextGLES();
    if (gMainContext == nullptr)
        gMainContext = LudraGetContextEAGL();
    EAGLContext::SetCurrentContext(gMainContext);
    // Only the data context decides success; if the main one is still null, Acquire looks for it
    // again.
    return gDataContext != nullptr;
}

bool ContextGLES::HandleInvalidState(bool* needsReset)
{
    if (needsReset != nullptr)
        *needsReset = false;
    return true;
}

bool ContextGLES::Acquire()
{
    if (gMainContext == nullptr)
        gMainContext = LudraGetContextEAGL();
    EAGLContext::SetCurrentContext(gMainContext);
    return true;
}

void ContextGLES::Release()
{
    EAGLContext::SetCurrentContext(nullptr);
}

void ContextGLES::Present()
{
    LudraPresentContextCallback(nullptr);
}

EAGLContext* LudraGetDataContextGLES()
{
    return gDataContext;
}

void LudraInstallGLESDevices()
{
    ContextFunctionsGLES functions;
    functions.create = &ContextGLES::Create;
    functions.present = &ContextGLES::Present;
    functions.acquire = &ContextGLES::Acquire;
    functions.release = &ContextGLES::Release;
    functions.isValid = &ContextGLES::IsValid;
    functions.handleInvalidState = &ContextGLES::HandleInvalidState;
    // The table goes in before the creators are registered, so it is ready when a device is made.
    SetContextFunctionsGLES(functions);
    RegisterGfxDeviceGLESCreators();
}
