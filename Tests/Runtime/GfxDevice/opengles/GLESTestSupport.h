// Mesa for the OpenGL ES tests: a true OpenGL ES 2.0 context for version 2,
// extensions removed by name, no shader cache on disk unless a test names a
// folder for one, llvmpipe unless another renderer is asked for. Then the
// API layer and the capabilities are filled.
//
// Mesa reads these settings from the environment once, at the process's
// first display and context, and keeps them: after an ES2 case no ES3
// context can be made in the same process, nor an extension removed or the
// cache turned on. ctest runs each suite in a process of its own, and a
// run of the whole executable all its cases in one: a case whose settings
// differ from the process's first runs again alone, in a child process of
// the same executable, and its outcome there is the case's.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BuffersGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace glestest
{
// Runs the current case alone in a child process of this executable and
// reports a failure there as this case's. The child is marked, so that it
// never starts another.
inline void RunCaseApart()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const std::string filter = "--gtest_filter=" + name;
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        if (std::strncmp(*v, "GTEST_OUTPUT=", 13) != 0)
            variables.emplace_back(*v);
    variables.emplace_back("LUDRA_GLES_CASE_APART=1");
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    std::vector<char*> argv = {self, const_cast<char*>(filter.c_str()), nullptr};

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            output.append(buffer, size_t(n));
    close(out[0]);
    ASSERT_EQ(spawned, 0) << "the case could not be started in a process of its own";
    int status = 0;
    waitpid(child, &status, 0);
    const bool ran = output.find("[       OK ] " + name + " (") != std::string::npos ||
                     output.find("[  SKIPPED ] " + name + " (") != std::string::npos;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && ran)
        << "in a process of its own (Mesa keeps the settings of a process's first context):\n"
        << output;
}

// Whether this process can make a context of these settings: the first
// context's settings are the process's.
inline bool SettingsFitThisProcess(const std::string& settings)
{
    static const std::string first = settings;
    return settings == first || std::getenv("LUDRA_GLES_CASE_APART") != nullptr;
}
}  // namespace glestest

struct MesaGLES
{
    std::unique_ptr<EAGLContext> context;
    bool ok = false;
    // The case ran in a child process instead (see above): its outcome is
    // reported, and the case ends here (ASSERT_MESA_CONTEXT).
    bool apart = false;

    // removedExtensions: "-GL_EXT_a -GL_EXT_b", or null. shaderCache: the
    // folder of Mesa's own shader cache (a test of program binaries: Mesa
    // offers binary formats only with it), or null for none.
    explicit MesaGLES(int version, const char* removedExtensions = nullptr, const char* driver = nullptr,
                      const char* shaderCache = nullptr)
    {
        // The renderer is named rather than probed for: the probe opens and
        // closes driver modules, which leaves the leak checker a stale
        // thread-local slot to fault on at exit.
        // Without a name, the one the process was started with.
        static const std::string outsideRenderer =
            std::getenv("GALLIUM_DRIVER") != nullptr ? std::getenv("GALLIUM_DRIVER") : "llvmpipe";
        const char* renderer = driver != nullptr ? driver : outsideRenderer.c_str();
        const std::string settings = std::to_string(version) + "|" + (removedExtensions ? removedExtensions : "") +
                                     "|" + renderer + "|" + (shaderCache ? shaderCache : "");
        if (!glestest::SettingsFitThisProcess(settings))
        {
            apart = true;
            glestest::RunCaseApart();
            return;
        }
        if (shaderCache != nullptr)
        {
            setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
            setenv("MESA_SHADER_CACHE_DIR", shaderCache, 1);
        }
        else
            setenv("MESA_SHADER_CACHE_DISABLE", "1", 1);
        if (version == 2)
            setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        else
            unsetenv("MESA_GLES_VERSION_OVERRIDE");
        if (removedExtensions != nullptr)
            setenv("MESA_EXTENSION_OVERRIDE", removedExtensions, 1);
        else
            unsetenv("MESA_EXTENSION_OVERRIDE");
        setenv("GALLIUM_DRIVER", renderer, 1);
        context = EAGLContext::Create(version);
        if (context == nullptr || !context->MakeCurrent())
            return;
        TextureIdMap::Initialize();
        gGraphicsCaps = GraphicsCaps();
        gles::InitApi(version == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20, gGraphicsCaps);
        // The process's state cache and buffer pool still describe the last
        // case's context: this one has none of its bindings or buffers.
        GetBufferManagerGLES().InvalidateAll();
        gles::Invalidate(*g_DeviceStateGLES);
        ok = true;
    }
};

// Ends the case unless `mesa` made its context in this process: a failure
// when it could not be made, a skip when the case ran in a child (whose
// failure is already this case's).
#define ASSERT_MESA_CONTEXT(mesa)                                                  \
    do                                                                             \
    {                                                                              \
        if ((mesa).apart)                                                          \
            GTEST_SKIP() << "ran in a process of its own: Mesa's settings differ"; \
        ASSERT_TRUE((mesa).ok);                                                    \
    } while (false)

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
