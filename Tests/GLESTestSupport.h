// Mesa for the OpenGL ES tests. Every test case runs in its own process
// (ctest), so each sets Mesa's variables before its first EGL call: a true
// OpenGL ES 2.0 context for version 2, extensions removed by name, no shader
// cache on disk, llvmpipe unless another renderer is asked for. Then the API
// layer and the capabilities are filled.
#pragma once

#include <cstdlib>
#include <memory>

#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"

struct MesaGLES
{
    std::unique_ptr<EAGLContext> context;
    bool ok = false;

    // removedExtensions: "-GL_EXT_a -GL_EXT_b", or null.
    explicit MesaGLES(int version, const char* removedExtensions = nullptr, const char* driver = nullptr)
    {
        // A test of program binaries turns Mesa's cache on (into a folder of its
        // own) before this runs: Mesa offers binary formats only with it.
        setenv("MESA_SHADER_CACHE_DISABLE", "1", 0);
        if (version == 2)
            setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        if (removedExtensions != nullptr)
            setenv("MESA_EXTENSION_OVERRIDE", removedExtensions, 1);
        // The renderer is named rather than probed for: the probe opens and
        // closes driver modules, which leaves the leak checker a stale
        // thread-local slot to fault on at exit.
        setenv("GALLIUM_DRIVER", driver != nullptr ? driver : "llvmpipe", driver != nullptr ? 1 : 0);
        context = EAGLContext::Create(version);
        if (context == nullptr || !context->MakeCurrent())
            return;
        TextureIdMap::Initialize();
        gGraphicsCaps = GraphicsCaps();
        gles::InitApi(version == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20, gGraphicsCaps);
        ok = true;
    }
};
