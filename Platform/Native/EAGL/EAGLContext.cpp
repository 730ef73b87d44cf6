/*
 * Provides OpenGL ES contexts through EGL and lets a renderbuffer stand for a drawable layer.
 * Contexts come from one factory, alone or sharing objects with a parent, and a per-thread pointer
 * mirrors which of them is current. Storage must first be tied to a layer while the renderbuffer
 * is bound; presenting then finds the layer by the bound name, optionally copies the pixels into
 * it and counts the frame. Both drawable calls act on the GL state of the calling thread, so the
 * context that owns the renderbuffer has to be current.
 */
#include "Platform/Native/EAGL/EAGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Per thread because EGL's current context is too. It does not own the context: MakeCurrent sets
// it, and the destructor and SetCurrentContext(nullptr) clear it.
thread_local EAGLContext* gCurrent = nullptr;

// One display for the process: initialising EGL is slow and its display
// lives as long as the process anyway.
EGLDisplay SurfacelessDisplay()
{
    // Made once for all threads, and the outcome is kept even if it is a failure, so a later call
    // does not try again.
    static EGLDisplay display = [] {
        EGLDisplay made = EGL_NO_DISPLAY;
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_platform_surfaceless") != nullptr &&
            getPlatformDisplay != nullptr)
            made = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made == EGL_NO_DISPLAY)
            made = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (made != EGL_NO_DISPLAY && eglInitialize(made, nullptr, nullptr) != EGL_TRUE)
            made = EGL_NO_DISPLAY;
        return made;
    }();
    return display;
}
}  // namespace

std::unique_ptr<EAGLContext> EAGLContext::Create(int apiVersion)
{
    return Make(apiVersion, nullptr);
}

// Takes the version from the parent, so the two contexts of a share group are asked for with the
// same one.
std::unique_ptr<EAGLContext> EAGLContext::CreateShared(EAGLContext* parent)
{
    if (parent == nullptr)
        return nullptr;
    return Make(parent->m_APIVersion, parent);
}

// A null share gives an independent context. Every failure on the way returns null, and no wrapper
// object is made until the EGL context exists.
std::unique_ptr<EAGLContext> EAGLContext::Make(int apiVersion, EAGLContext* share)
{
    if (apiVersion != 2 && apiVersion != 3)
        return nullptr;
    EGLDisplay display = SurfacelessDisplay();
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
    EGLContext context = eglCreateContext(display, config,
                                         share != nullptr ? static_cast<EGLContext>(share->m_Context) : EGL_NO_CONTEXT,
                                         contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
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
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_Context))
        eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // Otherwise CurrentContext would go on returning a destroyed object on this thread.
    if (gCurrent == this)
        gCurrent = nullptr;
    eglDestroyContext(static_cast<EGLDisplay>(m_Display), static_cast<EGLContext>(m_Context));
}

bool EAGLContext::MakeCurrent()
{
    const bool made = eglMakeCurrent(static_cast<EGLDisplay>(m_Display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                                     static_cast<EGLContext>(m_Context)) == EGL_TRUE;
    // A failed switch leaves the pointer as it was, as EGL keeps the earlier context current in
    // that case.
    if (made)
        gCurrent = this;
    return made;
}

EAGLContext* EAGLContext::CurrentContext()
{
    return gCurrent;
}

bool EAGLContext::SetCurrentContext(EAGLContext* context)
{
    if (context != nullptr)
        return context->MakeCurrent();
    gCurrent = nullptr;
    EGLDisplay display = eglGetCurrentDisplay();
    // EGL reports no display when the thread has no current context, so there is nothing to
    // release and that counts as success.
    if (display == EGL_NO_DISPLAY)
        return true;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

bool EAGLContext::RenderbufferStorageFromDrawable(CAEAGLLayer* layer)
{
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    // Name 0 means that no renderbuffer is bound, so there is nothing to give storage to.
    if (bound == 0)
        return false;
    // Drops the earlier link of this renderbuffer, so each name occurs at most once in the list.
    // Leaving the loop right after the erase matters, since the iterator is no longer valid.
    for (auto it = m_Drawables.begin(); it != m_Drawables.end(); ++it)
    {
        if (it->first == GLuint(bound))
        {
            m_Drawables.erase(it);
            break;
        }
    }
    // A null layer detaches: the link is already gone and the storage shrinks to nothing, so a
    // later present of this renderbuffer returns false.
    if (layer == nullptr)
    {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 0, 0);
        return true;
    }
    if (layer->width <= 0 || layer->height <= 0)
        return false;
    // The drawable is always 8 bits a channel here.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8_OES */, layer->width, layer->height);
    // Only the pointer is kept. The layer must stay alive until it is detached or replaced, or
    // until this context no longer presents.
    m_Drawables.emplace_back(GLuint(bound), layer);
    return glGetError() == GL_NO_ERROR;
}

bool EAGLContext::PresentRenderbuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    CAEAGLLayer* layer = nullptr;
    for (const auto& drawable : m_Drawables)
    {
        if (drawable.first == GLuint(bound))
            layer = drawable.second;
    }
    // Covers both an unbound renderbuffer and one that was never tied to a layer.
    if (layer == nullptr)
        return false;
    if (!layer->readBack)
    {
        // Without read-back the frame's pixels are not copied, but the drawing is still completed
        // before the present is counted.
        glFinish();
        ++layer->presents;
        return true;
    }
    // Read through a framebuffer of its own, leaving the caller's binding.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GLuint(bound));
    const int width = layer->width;
    const int height = layer->height;
    // Read into the frame itself and turn it upright in place: a second
    // frame-sized buffer would cost its pages and a copy on every present.
    layer->frame.resize(size_t(width) * height * 4);
    // Rows are packed without padding, which the row arithmetic below depends on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL puts the origin at the bottom left, so the first row to arrive is the lowest of the
    // picture.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, layer->frame.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &reader);
    // Row by row through one row's room: a byte-wise swap of the two halves
    // cost about 3 ms a frame in the tests' build.
    const size_t row = size_t(width) * 4;
    // Kept between calls, so once it has grown to the widest row it need not allocate again; being
    // per thread, it needs no lock.
    thread_local std::vector<uint8_t> spare;
    spare.resize(row);
    uint8_t* const pixels = layer->frame.data();
    // Swaps rows from the outside in. With 5 rows it exchanges 0 with 4 and 1 with 3, and the
    // middle row stays; with 0 or 1 rows nothing happens.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        std::memcpy(spare.data(), pixels + size_t(top) * row, row);
        std::memcpy(pixels + size_t(top) * row, pixels + size_t(bottom) * row, row);
        std::memcpy(pixels + size_t(bottom) * row, spare.data(), row);
    }
    // The size is stored with the frame because the layer's own width and height may change before
    // the next present.
    layer->frameWidth = width;
    layer->frameHeight = height;
    ++layer->presents;
    return true;
}

// Makes this context current as a side effect and does not restore the earlier one. An empty
// string stands for a failed switch or a missing name.
const char* EAGLContext::GetRendererName()
{
    if (!MakeCurrent())
        return "";
    const GLubyte* name = glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}
