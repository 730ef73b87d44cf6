// What every Metal file of the device shares: the device, queue, frame
// command buffer and open encoder, the descriptor classes looked up by name
// in the framework bundle, and the shell's services the device calls (the
// shell installs them; the Metal framework itself is never linked).
#pragma once

#include <cstdint>

#include "Platform/Native/Metal/Metal.h"

namespace metal
{
extern mtl::Ref<mtl::Device> g_Device;
extern mtl::Ref<mtl::CommandQueue> g_CommandQueue;
extern mtl::Ref<mtl::CommandBuffer> g_CurrentCommandBuffer;
extern mtl::Ref<mtl::RenderCommandEncoder> g_CurrentEncoder;

struct DescriptorClasses
{
    const mtl::Class* depthStencil = nullptr;
    const mtl::Class* stencil = nullptr;
    const mtl::Class* renderPipeline = nullptr;
    const mtl::Class* renderPipelineColorAttachment = nullptr;
    const mtl::Class* renderPass = nullptr;
    const mtl::Class* renderPassAttachment = nullptr;
    const mtl::Class* renderPassColorAttachment = nullptr;
    const mtl::Class* renderPassDepthAttachment = nullptr;
    const mtl::Class* renderPassStencilAttachment = nullptr;
    const mtl::Class* sampler = nullptr;
    const mtl::Class* vertex = nullptr;
    const mtl::Class* vertexAttribute = nullptr;
    const mtl::Class* vertexBufferLayout = nullptr;
    const mtl::Class* texture = nullptr;
};
extern DescriptorClasses g_Classes;

// Looks the fourteen descriptor classes up in the shell's bundle; false
// when there is no bundle or one is missing.
bool InitMetalSupport();

// A new descriptor of the class, or null when the class was not found.
template <class T>
mtl::Ref<T> NewDescriptor(const mtl::Class* cls)
{
    return cls != nullptr ? cls->New<T>() : nullptr;
}

// The shell's side (its entry points), installed by the shell or a test.
struct ShellFunctions
{
    mtl::Bundle* (*getBundle)() = nullptr;
    mtl::Ref<mtl::Device> (*getDevice)() = nullptr;
    mtl::Ref<mtl::CommandQueue> (*getCommandQueue)() = nullptr;
    void (*initMainScreen)(int* width, int* height) = nullptr;
    // Asks the shell to take every display's drawable for the frame.
    void (*startFrameRendering)() = nullptr;
    // The shell presents every display on the frame's command buffer.
    void (*presentContext)(const void* record) = nullptr;
    // System 8.1 or later (the stencil faces are exchanged before it).
    bool (*ios81orNewer)() = nullptr;
};
void SetShellFunctions(const ShellFunctions& functions);
const ShellFunctions& GetShellFunctions();
}  // namespace metal
