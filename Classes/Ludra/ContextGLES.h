// The small context object the OpenGL ES device calls to create, acquire and
// present its context: the shell's data context, and the main display's
// context, which the device renders with.
#pragma once

class EAGLContext;

class ContextGLES
{
public:
    // Asks the shell for the main screen's rendering (resolution, record and
    // context) and makes the main context current; false without a data context.
    static bool Create(int unused);
    static bool IsValid() { return true; }
    static void Destroy() {}
    // The context is never lost here: no reset is asked for.
    static bool HandleInvalidState(bool* needsReset);
    static bool Acquire();
    static void Release();
    static void Present();
};

EAGLContext* LudraGetDataContextGLES();
// Gives the OpenGL ES devices this context and registers them for the
// renderers of both levels, so the selected interface finds its device.
void LudraInstallGLESDevices();
