// Mesa for the OpenGL ES tests. Every test case runs in its own process
// (ctest), so each sets Mesa's variables before its first EGL call: a true
// OpenGL ES 2.0 context for version 2, extensions removed by name, no shader
// cache on disk, llvmpipe unless another renderer is asked for. Then the API
// layer and the capabilities are filled.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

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
        // Mesa reads the version override once per process, at its first
        // context: after an ES2 case no ES3 context can be made in the same
        // process, whether or not the variable is cleared again.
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

// Property names and a material's vectors for parameter tables, standing in
// for the shader layer: built-in names get their built-in identifiers, the
// rest consecutive ones; vectors come from the map (zero when absent).
struct TestShaderProperties
{
    static std::map<std::string, int32_t>& Ids()
    {
        static std::map<std::string, int32_t> ids;
        return ids;
    }
    static std::map<int32_t, Vector4f>& Vectors()
    {
        static std::map<int32_t, Vector4f> vectors;
        return vectors;
    }
    static int32_t Intern(const char* name)
    {
        int builtin = -1;
        if (IsVectorBuiltinParam(name, &builtin))
            return int32_t(kShaderPropBuiltinVector | uint32_t(builtin));
        if (IsMatrixBuiltinParam(name, &builtin))
            return int32_t(kShaderPropBuiltinMatrix | uint32_t(builtin));
        auto it = Ids().find(name);
        if (it != Ids().end())
            return it->second;
        const int32_t id = int32_t(Ids().size());
        Ids().emplace(name, id);
        return id;
    }
    static const Vector4f* GetVector(const void*, const void*, int32_t name)
    {
        auto it = Vectors().find(name);
        return it != Vectors().end() ? &it->second : nullptr;
    }
    static const float* GetFloat(const void*, const void*, int32_t name)
    {
        auto it = Vectors().find(name);
        return it != Vectors().end() ? &it->second.x : nullptr;
    }

    TestShaderProperties()
    {
        ShaderPropertyServices services;
        services.internName = &Intern;
        services.getVector = &GetVector;
        services.getFloat = &GetFloat;
        SetShaderPropertyServices(services);
    }
    ~TestShaderProperties()
    {
        SetShaderPropertyServices(ShaderPropertyServices());
        Vectors().clear();
    }
    void Set(const char* name, const Vector4f& value) { Vectors()[Intern(name)] = value; }
};

// The description of a render surface of the given size.
inline RenderSurfaceBase Description(int width, int height, int samples = 1)
{
    RenderSurfaceBase description;
    description.width = width;
    description.height = height;
    description.samples = samples;
    return description;
}
