// Filling the capability record from the OpenGL ES driver: identification,
// limits, vendor, extensions and the formats the device can sample and
// render into. Runs inside gles::InitApi.
#pragma once

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct GraphicsCaps;
struct GraphicsCapsGLES;

// The OpenGL ES part of gGraphicsCaps once a device filled it.
extern GraphicsCapsGLES* g_GraphicsCapsGLES;

namespace gles
{
namespace internal
{
struct VersionInfo
{
    int major = 0;            // 0 when the text is not "OpenGL ES ..."
    int minorTimesTen = 0;    // 32 for "3.2"
    std::string driver = "n/a";
};
VersionInfo ParseVersionString(const char* version);
// Video memory estimate: physical memory rounded up to a power of two, over 4.
float VideoMemoryFromPhysicalMB(int physicalMB);

void InitCapsCommon(GfxDeviceRenderer renderer, GraphicsCaps& caps);
// The flags that follow from the interface version and its extensions.
void InitCapsVersionFlags(GfxDeviceRenderer renderer, GraphicsCaps& caps);
void InitTextureFormatSupport(GfxDeviceRenderer renderer, GraphicsCaps& caps);
// Whether a framebuffer over a 16x16 texture of the render-texture format is complete.
bool CheckRTFormatRenderable(int renderTextureFormat);
}  // namespace internal
}  // namespace gles
