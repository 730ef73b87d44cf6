// The built-in shaders' device tests: a quad over the whole target (or its
// part left of `right`) of one vertex colour, as the canvas and sprite
// batches lay vertices out (position, colour bytes, first texture
// coordinate: 24 bytes a vertex), and the materials a canvas mask's life
// draws with.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"

inline void DrawFullQuad(GfxDevice& device, const ChannelAssigns& channels, const uint8_t rgba[4], float right = 1)
{
    struct Vertex
    {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    const Vertex vertices[] = {{-1, -1, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}, 0, 0},
                               {right, -1, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}, 1, 0},
                               {right, 1, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}, 1, 1},
                               {-1, 1, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}, 0, 1}};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    VertexBuffer* vb = device.CreateVertexBuffer();
    IndexBuffer* ib = device.CreateIndexBuffer();
    device.UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    device.UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices, 0);
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    layout.channels[kShaderChannelColor].offset = 12;
    layout.channels[kShaderChannelColor].format = kChannelFormatColor;
    layout.channels[kShaderChannelColor].dimension = 4;
    layout.channels[kShaderChannelTexCoord0].offset = 16;
    layout.channels[kShaderChannelTexCoord0].dimension = 2;
    VertexStreamSource stream;
    stream.buffer = vb;
    stream.stride = sizeof(Vertex);
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    device.DrawBuffers(ib, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), channels);
    device.DeleteVertexBuffer(vb);
    device.DeleteIndexBuffer(ib);
}

// A canvas shader's stencil and colour-mask properties with its tint.
struct CanvasStencilMaterial
{
    float op, stencil, comparison, readMask, writeMask, colourMask;
    Vector4f tint;
};

// A mask's material (stencil operation 2, "replace", writing bit 0 and no
// colour), an element under it (stencil 1, comparison 3, "equal"), the
// mask's closing material (operation 1, "zero", no colour) and an element
// after it.
inline const CanvasStencilMaterial kMaskLifeMaterials[4] = {
    {2, 1, 8, 0, 1, 0, Vector4f(1, 1, 1, 1)},
    {0, 1, 3, 255, 255, 15, Vector4f(1, 1, 0, 1)},
    {1, 1, 8, 1, 1, 0, Vector4f(1, 1, 1, 1)},
    {0, 1, 3, 255, 255, 15, Vector4f(0, 0, 1, 1)},
};

inline void SetCanvasStencilMaterial(Vendra::PropertySheet& sheet, const CanvasStencilMaterial& m)
{
    sheet.SetFloat(Vendra::FastPropertyName("_StencilOp"), m.op);
    sheet.SetFloat(Vendra::FastPropertyName("_Stencil"), m.stencil);
    sheet.SetFloat(Vendra::FastPropertyName("_StencilComp"), m.comparison);
    sheet.SetFloat(Vendra::FastPropertyName("_StencilReadMask"), m.readMask);
    sheet.SetFloat(Vendra::FastPropertyName("_StencilWriteMask"), m.writeMask);
    sheet.SetFloat(Vendra::FastPropertyName("_ColorMask"), m.colourMask);
    sheet.SetVector(Vendra::FastPropertyName("_Color"), m.tint);
}
