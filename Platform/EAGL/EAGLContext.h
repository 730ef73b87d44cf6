// Our stand-in for the platform's OpenGL ES context object: a real OpenGL
// ES context made through EGL (Mesa), without a surface, so that it works
// with no display at all.
#pragma once

#include <memory>

class EAGLContext
{
public:
    // A context for OpenGL ES 2 or 3; null when the system cannot make one.
    static std::unique_ptr<EAGLContext> Create(int apiVersion);
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    int GetAPIVersion() const { return m_APIVersion; }
    // Makes it the calling thread's current context (no surface).
    bool MakeCurrent();
    // The renderer's name as the context reports it.
    const char* GetRendererName();

private:
    EAGLContext() = default;
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    int m_APIVersion = 0;
};
