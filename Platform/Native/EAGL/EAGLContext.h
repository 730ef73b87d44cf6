// Our stand-in for the platform's OpenGL ES context object: a real OpenGL
// ES context made through EGL (Mesa), without a surface, so that it works
// with no display at all. A layer's drawable is an RGBA8 render buffer of
// the layer's size; presenting it reads it into the layer's frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The view's OpenGL ES layer: its size in pixels, its drawable settings and
// the last frame presented from it (rows top first, RGBA).
struct CAEAGLLayer
{
    int width = 0;
    int height = 0;
    bool opaque = false;
    bool retainedBacking = false;
    bool colorFormatRGBA8 = true;
    std::vector<uint8_t> frame;
    // Off: a present only finishes the drawing and leaves `frame` as it was
    // (no one looks at the pixels, so they are not copied out).
    bool readBack = true;
    int frameWidth = 0;
    int frameHeight = 0;
    int presents = 0;
};

class EAGLContext
{
public:
    // A context for OpenGL ES 2 or 3; null when the system cannot make one.
    static std::unique_ptr<EAGLContext> Create(int apiVersion);
    // A context in the parent's share group, of the parent's version.
    static std::unique_ptr<EAGLContext> CreateShared(EAGLContext* parent);
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    int GetAPIVersion() const { return m_APIVersion; }
    // Makes it the calling thread's current context (no surface).
    bool MakeCurrent();
    // The renderer's name as the context reports it.
    const char* GetRendererName();

    // The calling thread's current context (null: none); null makes none current.
    static EAGLContext* CurrentContext();
    static bool SetCurrentContext(EAGLContext* context);

    // Gives the bound render buffer the layer's drawable storage (RGBA8 of
    // its size); a null layer takes the storage away.
    bool RenderbufferStorageFromDrawable(CAEAGLLayer* layer);
    // Shows the bound render buffer: its pixels become the frame of the
    // layer it was given by RenderbufferStorageFromDrawable (when the layer
    // reads back; else the drawing is only finished).
    bool PresentRenderbuffer();

private:
    EAGLContext() = default;
    static std::unique_ptr<EAGLContext> Make(int apiVersion, EAGLContext* share);
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    int m_APIVersion = 0;
    // Which layer each render buffer's storage came from.
    std::vector<std::pair<uint32_t, CAEAGLLayer*>> m_Drawables;
};
