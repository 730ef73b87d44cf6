// A recorded list of rendering commands that a camera replays at one of its
// render events: draws of renderers and meshes, render targets, blits,
// clears, temporary render textures and global shader values. The stream is
// laid out command after command, each at a 4-byte boundary: an Int32 code,
// then its payload (the sizes below). Buffers are shared by reference count.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Containers/dynamic_array.h"

class RenderTexture;
namespace Vendra
{
struct ShaderPassContext;
}

enum RenderCommandType : int32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandSetRenderTarget = 2,
    kRenderCommandSetRenderTargets = 3,
    kRenderCommandBlit = 4,
    kRenderCommandClearRenderTarget = 5,
    kRenderCommandGetTemporaryRT = 6,
    kRenderCommandReleaseTemporaryRT = 7,
    kRenderCommandSetGlobalFloat = 8,
    kRenderCommandSetGlobalVector = 9,
    kRenderCommandSetGlobalMatrix = 10,
    kRenderCommandSetGlobalTexture = 11,
    kRenderCommandTypeCount = 12
};

// The fixed payload bytes of each command after its code; a draw-mesh
// command adds 16 per property record and 4 per float when both counts are
// non-zero.
inline constexpr uint32_t kRenderCommandPayloadSizes[kRenderCommandTypeCount] = {12, 84, 12, 112, 32, 28,
                                                                                32, 4,  8,  20,  68, 16};
inline constexpr int kRenderCommandMaxColorTargets = 8;
// Built-in texture types 1 to 13 name the current camera's textures.
inline constexpr int kBuiltinRenderTextureFirst = 1;
inline constexpr int kBuiltinRenderTextureLast = 13;

class RenderingCommandBuffer
{
public:
    // Made with one reference, the maker's.
    explicit RenderingCommandBuffer(const char* name);
    RenderingCommandBuffer(const RenderingCommandBuffer&) = delete;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    // The command stream as the recording side lays it out.
    dynamic_array<uint8_t>& GetStream() { return m_Stream; }
    const std::string& GetName() const { return m_Name; }

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the buffer when the last reference goes.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    void ExecuteCommandBuffer(Vendra::ShaderPassContext& context);
    // Returns every temporary texture this buffer holds to the pool.
    void ReleaseTempRTs();
    size_t GetTempRTCount() const { return m_TempRTs.size(); }

    // Resolves a target of a command: a built-in type (1 to 13), else the
    // temporary texture of that name, else (name -1) the texture passed in.
    // False, logged once per text, when it names nothing.
    bool GetAndCheckRT(int builtin, int temporaryName, const char* commandText, RenderTexture*& texture);

private:
    ~RenderingCommandBuffer();
    struct TemporaryRT
    {
        int32_t name;
        RenderTexture* texture;
    };
    // Runs the commands; false when the stream stopped early.
    void ExecuteCommands(Vendra::ShaderPassContext& context, bool& targetsChanged);

    dynamic_array<uint8_t> m_Stream;
    dynamic_array<TemporaryRT> m_TempRTs;
    std::string m_Name;
    std::atomic<int> m_RefCount {1};
};
