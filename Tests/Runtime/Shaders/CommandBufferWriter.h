// Writes a command buffer's stream as the recording side lays it out: each
// command at a 4-byte boundary, its Int32 code, then its payload field by
// field. Names are shader property identifiers (-1 none), objects instance
// identifiers (0 none), builtins 1 to 13 the camera's textures.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace cmdbuftest
{
// A target of a command: a texture, a built-in type or a temporary name.
struct Target
{
    int32_t texture = 0;
    int32_t builtin = 0;
    int32_t name = -1;
};

class CommandBufferWriter
{
public:
    explicit CommandBufferWriter(RenderingCommandBuffer& buffer) : m_Stream(buffer.GetStream()) {}

    void DrawRenderer(int32_t renderer, int32_t material, int16_t subMesh, int16_t pass)
    {
        Begin(kRenderCommandDrawRenderer);
        Put(renderer), Put(material), Put(subMesh), Put(pass);
    }
    // The block's records and floats go in only when both are non-zero.
    void DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int16_t subMesh, int16_t pass,
                  const MaterialPropertyBlock* block = nullptr)
    {
        Begin(kRenderCommandDrawMesh);
        Put(matrix), Put(mesh), Put(material), Put(subMesh), Put(pass);
        const int32_t properties = block != nullptr ? int32_t(block->GetPropertyCount()) : 0;
        const int32_t floats = block != nullptr ? int32_t(block->GetBufferSize()) : 0;
        Put(properties), Put(floats);
        if (properties == 0 || floats == 0)
            return;
        for (size_t i = 0; i < block->GetPropertyCount(); ++i)
            Put(block->GetProperty(i));
        for (size_t i = 0; i < block->GetBufferSize(); ++i)
            Put(block->GetBuffer()[i]);
    }
    // The counts of a draw-mesh without what they count (for readers that
    // must skip nothing when either is 0, or stop when the rest is missing).
    void DrawMeshCounts(int32_t mesh, int32_t material, int32_t properties, int32_t floats)
    {
        Begin(kRenderCommandDrawMesh);
        Put(Matrix4x4f::identity), Put(mesh), Put(material), Put(int16_t(0)), Put(int16_t(-1));
        Put(properties), Put(floats);
    }
    void SetRenderTarget(const Target& target)
    {
        Begin(kRenderCommandSetRenderTarget);
        Put(target.texture), Put(target.builtin), Put(target.name);
    }
    void SetRenderTargets(int32_t count, const Target* colors, const Target& depth)
    {
        Begin(kRenderCommandSetRenderTargets);
        Put(count);
        for (int i = 0; i < kRenderCommandMaxColorTargets; ++i)
            Put(i < count ? colors[i].texture : 0);
        for (int i = 0; i < kRenderCommandMaxColorTargets; ++i)
            Put(i < count ? colors[i].builtin : 0);
        for (int i = 0; i < kRenderCommandMaxColorTargets; ++i)
            Put(i < count ? colors[i].name : -1);
        Put(depth.texture), Put(depth.builtin), Put(depth.name);
    }
    void Blit(const Target& source, const Target& destination, int32_t material, int16_t pass)
    {
        Begin(kRenderCommandBlit);
        Put(source.texture), Put(source.builtin), Put(source.name);
        Put(destination.texture), Put(destination.builtin), Put(destination.name);
        Put(material), Put(pass), Put(int16_t(0));
    }
    void ClearRenderTarget(uint32_t flags, const ColorRGBAf& color, float depth, int32_t stencil)
    {
        Begin(kRenderCommandClearRenderTarget);
        Put(color), Put(flags), Put(depth), Put(stencil);
    }
    void GetTemporaryRT(int32_t name, int32_t width, int32_t height, int32_t colorFormat = 0, int32_t depthFormat = 0,
                        int32_t filterMode = 1, int32_t readWrite = 1, int32_t antiAliasing = 1)
    {
        Begin(kRenderCommandGetTemporaryRT);
        Put(name), Put(width), Put(height), Put(colorFormat), Put(depthFormat), Put(filterMode), Put(readWrite),
            Put(antiAliasing);
    }
    void ReleaseTemporaryRT(int32_t name)
    {
        Begin(kRenderCommandReleaseTemporaryRT);
        Put(name);
    }
    void SetGlobalFloat(int32_t name, float value)
    {
        Begin(kRenderCommandSetGlobalFloat);
        Put(name), Put(value);
    }
    void SetGlobalVector(int32_t name, const Vector4f& value)
    {
        Begin(kRenderCommandSetGlobalVector);
        Put(name), Put(value);
    }
    void SetGlobalMatrix(int32_t name, const Matrix4x4f& value)
    {
        Begin(kRenderCommandSetGlobalMatrix);
        Put(name), Put(value);
    }
    void SetGlobalTexture(int32_t property, const Target& texture)
    {
        Begin(kRenderCommandSetGlobalTexture);
        Put(property), Put(texture.texture), Put(texture.builtin), Put(texture.name);
    }
    // A code with no payload of its own (an unknown command, say).
    void Code(int32_t code) { Begin(code); }
    // Cuts the last bytes off, as a damaged stream would end.
    void Truncate(size_t bytes) { m_Stream.resize_uninitialized(m_Stream.size() - bytes); }

private:
    void Begin(int32_t code)
    {
        while (m_Stream.size() % 4 != 0)
            m_Stream.push_back(0);
        Put(code);
    }
    template <class T>
    int Put(const T& value)
    {
        const size_t at = m_Stream.size();
        m_Stream.resize_uninitialized(uint32_t(at + sizeof(T)));
        std::memcpy(m_Stream.data() + at, &value, sizeof(T));
        return 0;
    }

    dynamic_array<uint8_t>& m_Stream;
};
}  // namespace cmdbuftest
