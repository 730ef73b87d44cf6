/*
 * Creates OpenGL ES contexts through EGL that are made current without any surface. Create checks
 * the version, obtains the shared process-wide display, picks a config and wraps the new EGL
 * context in an object that owns it. The destructor releases the context from the calling thread
 * before destroying it, while the display is left initialised for later contexts.
 */
#include "Platform/EAGL/EAGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace
{
// One display for the process: initialising EGL is slow and its display
// lives as long as the process anyway.
EGLDisplay SurfacelessDisplay()
{
    // The initialiser runs once, even when several threads arrive together. A failure is
    // remembered as well: later calls get the same EGL_NO_DISPLAY without another try.
    static EGLDisplay display = [] {
        EGLDisplay made = EGL_NO_DISPLAY;
        // Asked without a display, EGL lists its client extensions, or returns null where it
        // cannot, hence the null test before the search.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_platform_surfaceless") != nullptr &&
            getPlatformDisplay != nullptr)
            made = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY)
            made = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        // An initialisation failure is folded into EGL_NO_DISPLAY, so callers have one value to
        // test.
        if (made != EGL_NO_DISPLAY && eglInitialize(made, nullptr, nullptr) != EGL_TRUE)
            made = EGL_NO_DISPLAY;
        return made;
    }();
    return display;
}
}  // namespace

std::unique_ptr<EAGLContext> EAGLContext::Create(int apiVersion)
{
    if (apiVersion != 2 && apiVersion != 3)
        return nullptr;
    EGLDisplay display = SurfacelessDisplay();
    // The bound API is per-thread state and decides what kind of context eglCreateContext makes,
    // so it is bound on each call.
    if (display == EGL_NO_DISPLAY || eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
        return nullptr;
    const EGLint renderable = apiVersion == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1)
    {
        const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, renderable, EGL_NONE};
        if (eglChooseConfig(display, anySurface, &config, 1, &count) != EGL_TRUE || count < 1)
            return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiVersion, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<EAGLContext> made(new EAGLContext());
    made->m_Display = display;
    made->m_Context = context;
    made->m_APIVersion = apiVersion;
    return made;
}

EAGLContext::~EAGLContext()
{
    if (m_Context == nullptr)
        return;
    // EGL puts off destroying a context that is still current, so it is released first. This looks
    // at the calling thread only.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_Context))
        eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(static_cast<EGLDisplay>(m_Display), static_cast<EGLContext>(m_Context));
}

bool EAGLContext::MakeCurrent()
{
    return eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(m_Context)) == EGL_TRUE;
}

const char* EAGLContext::GetRendererName()
{
    // glGetString needs a current context. This one stays current afterwards.
    if (!MakeCurrent())
        return "";
    const GLubyte* name = glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}
