// Copies out of the framebuffer being rendered: into CPU images, into
// another render texture (a grab), and its depth into a depth texture. A
// multisampled source is resolved first, through a temporary single-sampled
// surface when the copy does not cover the whole surface.
#pragma once

#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"

class ImageReference;

namespace gles
{
// Reads the rectangle of the active colour target into the image at the
// destination; rectangles are clipped to the image. False, leaving the
// image untouched, for a format that cannot be read.
bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY);
void GrabIntoRenderTexture(RenderSurfaceGLES* destination, RenderSurfaceGLES* source, int x, int y, int width,
                           int height);
void ReadbackDepthIntoRenderTexture(RenderSurfaceGLES* destination);
// Temporary resolve surfaces made so far (statistics and tests).
int GetReadbackTemporarySurfaceCount();
}  // namespace gles
