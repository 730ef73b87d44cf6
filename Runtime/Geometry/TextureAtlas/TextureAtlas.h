// Packs textures into one atlas texture and reports where each landed as a
// rectangle in the atlas's 0..1 space. Placement is a binary-tree packer
// over the textures sorted by area; the atlas starts near the smallest
// power-of-two size that holds their area and grows one side at a time,
// and when it can grow no more the textures shrink. Block compression is
// kept when every source is DXT1 or DXT5 at its full size (blocks are copied,
// DXT1 widened to DXT5 when mixed), 16-bit 4444 when every source is and
// the device has it, ARGB32 otherwise.
#pragma once

#include <memory>

#include "Runtime/Math/Rect.h"

class Texture2D;

// One node of the packing tree: an inner node has both children.
struct TextureAtlasNode
{
    std::unique_ptr<TextureAtlasNode> left;
    std::unique_ptr<TextureAtlasNode> right;
    Rectf rect;
    bool taken = false;

    void Reset();
    // The leaf that receives a w x h rectangle, or null; with align the
    // splits keep placements on multiples of 4 (block compression).
    TextureAtlasNode* Insert(float w, float h, float padding, bool align);
};

// textures may hold nulls (their rectangle is zero) and repeats (which share
// one placement). The maximum is also held to the device's texture size.
bool PackTextureAtlasSimple(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                            int padding, bool upload, bool makeNoLongerReadable);
// textures are distinct and non-null. False when the atlas cannot be
// initialised (logged) or no layout is found by the hundredth shrink.
bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                      int padding, int forceMipMaps);
// Rebuilds the mip maps of an uncompressed atlas and uploads it.
void UploadTextureAtlas(Texture2D* atlas, bool makeNoLongerReadable);
