/*
 * Lays textures out in one atlas, copies their pixels or blocks into it and hands back where each
 * one landed. PackTextureAtlas does the work in order: fit every source to the maximum, settle the
 * storage mode, insert the sizes into a tree of rectangles by falling area, and only then create
 * the atlas and copy. A failed insertion throws the tree away and starts again with a larger atlas
 * or smaller placements. The mode settled on the way picks both the alignment of the tree and one
 * of two copy routines. PackTextureAtlasSimple wraps this for lists with nulls and repeats.
 */
#include "Runtime/Geometry/TextureAtlas/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The compression the atlas keeps: none, DXT1 or DXT5.
enum AtlasMode
{
    kAtlasUncompressed = 0,
    kAtlasDXT1 = 1,
    kAtlasDXT5 = 2
};

// Counts only the rounds in which the atlas is already at its maximum on both sides; growing
// rounds are not limited by it.
constexpr int kMaxShrinkRounds = 100;

// v rounded up to a power of two by filling the bits of v - 1.
unsigned NextPowerOfTwo(unsigned v)
{
    // The decrement keeps exact powers as they are: 64 stays 64 and 100 becomes 128. Zero wraps
    // round and comes back as 0, which is why PackTextureAtlas puts a floor of 1 under the result.
    --v;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

int RoundUpToFour(int v)
{
    // 5 becomes 8, while 8 stays 8.
    return (v + 3) & ~3;
}

// The size a texture occupies: halved below the maximum when it exceeds it.
int FitSide(int side, int maxSize, bool& blocksCopied)
{
    // A side below 5 is returned as it is, even above the maximum, so it is never halved to less
    // than 3 pixels.
    if (side <= maxSize || side < 5)
        return side;
    int half = side / 2;
    // With a maximum of 1024, a side of 4096 goes to 2048 and then stops at 1024.
    while (!(half <= maxSize || side <= 9))
    {
        side = half;
        half = side / 2;
    }
    // The caller's flag is only ever cleared here. A halved texture has to be resampled, so its
    // blocks can no longer be copied as they stand.
    blocksCopied = false;
    return half;
}

// UploadTextureAtlas asks this of the atlas's own format to decide whether the mip maps may be
// rebuilt from level 0.
bool IsBlockCompressedAtlasSource(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 41 && format <= 59);
}

// The size a texture is drawn at, without padding, and the leaf that received it. The node belongs
// to the tree rooted in PackTextureAtlas and is replaced in each layout round.
struct Placement
{
    int width;
    int height;
    TextureAtlasNode* node;
};

// The level sizes of a compressed copy never fall below one block.
int HalveToBlock(int v)
{
    return std::max(4, v / 2);
}

// Copies whole blocks level by level, walking both mip chains by byte offset. It relies on the
// aligned splits of TextureAtlasNode::Insert, since a placement off the 4-pixel grid has no block
// of its own to start at.
void CopyCompressedBlocks(Texture2D& atlas, const Texture2D& source, const Placement& placed, int atlasFormat)
{
    const SharedTextureData* from = source.GetTextureData();
    if (from == nullptr)
    {
        ErrorStringObject(std::string("Could not read texture data for texture '") + source.GetName() +
                              "'. Make sure that Read/Write access is enabled in the texture importer advanced "
                              "settings\n",
                          source.GetInstanceID());
        return;
    }
    SharedTextureData* to = const_cast<SharedTextureData*>(atlas.GetTextureData());
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    // Levels that only one of the two textures has are not copied.
    const int levels = std::min(source.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = int(placed.node->rect.x), y = int(placed.node->rect.y);
    int nodeWidth = int(placed.node->rect.width), nodeHeight = int(placed.node->rect.height);
    int sourceWidth = placed.width, sourceHeight = placed.height;
    int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
    int64_t sourceOffset = from->GetLevelOffset(0, 0);
    int64_t atlasOffset = to->GetLevelOffset(0, 0);
    for (int k = 1;; ++k)
    {
        // The count is cut to what the source store still holds, so a short mip chain does not ask
        // the blit for bytes past its end.
        const int64_t sourceBytes = std::min(CalculateImageSize(sourceWidth, sourceHeight, from->GetFormat()),
                                             from->GetDataSize() - sourceOffset);
        // Pixel positions become block positions. In a DXT1 atlas 64 pixels wide, a placement at
        // (8, 4) starts 64 * 1 / 4 + 8 / 4 = 18 blocks in, which is 144 bytes.
        uint8_t* destination =
            to->GetData() + atlasOffset + (int64_t(atlasWidth) * (y / 4) / 4 + x / 4) * blockBytes;
        const int rowsLeft = atlasHeight - y;
        if (sourceBytes > 0 && rowsLeft > 0)
        {
            // The only mixed pair is DXT1 going into a DXT5 atlas, because one DXT5 source is
            // enough to make the whole atlas DXT5.
            if (from->GetFormat() == atlasFormat)
                BlitCopyCompressedImage(atlasFormat, from->GetData() + sourceOffset, sourceBytes, sourceWidth,
                                        sourceHeight, destination, atlasWidth, rowsLeft, false);
            else
                BlitCopyCompressedDXT1ToDXT5(from->GetData() + sourceOffset, sourceBytes, sourceWidth, sourceHeight,
                                             destination, atlasWidth, rowsLeft);
        }
        // The next level is copied only if the halved position still falls on a block boundary. At
        // x = 8 it moves to 4 and goes on; at x = 4 it would move to 2, inside a block, so copying
        // ends with the current level.
        if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || nodeWidth < 8 || nodeHeight < 8 || k >= levels)
            break;
        // Both offsets must advance by the size of the level just copied, so they are moved before
        // the dimensions are halved.
        sourceOffset += CalculateImageSize(sourceWidth, sourceHeight, from->GetFormat());
        atlasOffset += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);
        x /= 2;
        y /= 2;
        nodeWidth /= 2;
        nodeHeight /= 2;
        sourceWidth = HalveToBlock(sourceWidth);
        sourceHeight = HalveToBlock(sourceHeight);
        atlasWidth = HalveToBlock(atlasWidth);
        atlasHeight = HalveToBlock(atlasHeight);
    }
}

// Draws each level into its region of the atlas, scaling where the sizes differ. This is how a
// texture halved by FitSide, or shrunk to make the layout fit, gets its smaller picture.
void CopyPixels(Texture2D& atlas, const Texture2D& source, const Placement& placed, int padding)
{
    const SharedTextureData* from = source.GetTextureData();
    const int levels = std::min(atlas.CountDataMipmaps(), from != nullptr ? source.CountDataMipmaps() : 0);
    // Levels is also 0 when the source has no texture data, so past this point from is not null.
    if (levels == 0)
        return;
    int x = int(placed.node->rect.x), y = int(placed.node->rect.y);
    int w = placed.width, h = placed.height;
    // A leaf may be up to two paddings larger than its texture, so taking one padding off can
    // leave more than w. The outer minimum holds the region to the size reported in the rectangle.
    int regionWidth = std::min(std::max(1, int(placed.node->rect.width) - padding), w);
    int regionHeight = std::min(std::max(1, int(placed.node->rect.height) - padding), h);
    Image scratch(kMemTempAlloc);
    for (int level = 0; level < levels; ++level)
    {
        ImageReference atlasLevel;
        if (!atlas.GetWriteImageReference(atlasLevel, 0, level))
            break;
        ImageReference region = atlasLevel.ClipImage(x, y, regionWidth, regionHeight);
        const int levelWidth = from->GetLevelWidth(level);
        const int levelHeight = from->GetLevelHeight(level);
        const uint8_t* levelData = from->GetLevelData(0, level);
        ImageReference sourceImage(levelWidth, levelHeight, GetRowBytesFromWidthAndFormat(levelWidth, from->GetFormat()),
                                   from->GetFormat(), const_cast<uint8_t*>(levelData));
        const ImageReference* blitted = &sourceImage;
        if (sourceImage.GetImageData() == nullptr)
        {
            // With no level data to point at, the source itself is asked for a picture of the
            // current placement size.
            scratch.SetImage(w, h, kTexFormatRGBA32, false);
            if (!source.ExtractImage(scratch, 0))
                break;
            blitted = &scratch;
        }
        // A 2048 pixel source placed at 1024 takes the bilinear path at level 0; an unscaled one
        // is copied pixel for pixel.
        const bool sameSize = region.GetWidth() == blitted->GetWidth() && region.GetHeight() == blitted->GetHeight();
        region.BlitImage(*blitted, sameSize ? ImageReference::BLIT_COPY : ImageReference::BLIT_BILINEAR_SCALE);
        x /= 2;
        y /= 2;
        regionWidth = std::max(1, regionWidth / 2);
        regionHeight = std::max(1, regionHeight / 2);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

int AtlasFormat(int mode, bool all4444)
{
    if (mode == kAtlasDXT1)
        return kTexFormatDXT1;
    if (mode == kAtlasDXT5)
        return kTexFormatDXT5;
    // Reached only for uncompressed atlases. When the device supports both 4444 layouts, ARGB4444
    // wins, whichever of the two the sources use.
    if (all4444 && gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444])
        return kTexFormatARGB4444;
    if (all4444 && gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444])
        return kTexFormatRGBA4444;
    return kTexFormatARGB32;
}
}  // namespace

void TextureAtlasNode::Reset()
{
    // Dropping the children frees the whole subtree, so node pointers from an earlier round must
    // not be used afterwards. The rectangle is left for the caller to set.
    left.reset();
    right.reset();
    taken = false;
}

// Tries the left subtree and then the right, and splits a free leaf that is larger than needed.
// The left child is cut to the requested size plus padding on one axis, so the second step cuts
// the other axis or takes the leaf.
TextureAtlasNode* TextureAtlasNode::Insert(float w, float h, float padding, bool align)
{
    if (left != nullptr)
    {
        if (TextureAtlasNode* placed = left->Insert(w, h, padding, align))
            return placed;
        return right->Insert(w, h, padding, align);
    }
    if (taken)
        return nullptr;
    // One padding is held back from the leaf on each axis, and half a pixel of tolerance absorbs
    // rounding in the float rectangles.
    if ((rect.width - padding) + 0.5f < w || (rect.height - padding) + 0.5f < h)
        return nullptr;
    const float dw = rect.width - w;
    const float dh = rect.height - h;
    // A leaf is taken whole when the leftover is too small to be worth splitting: at most two
    // paddings on both axes, or less than one block on both when aligned.
    if ((dw <= 2 * padding && dh <= 2 * padding) || (align && dw < 4 && dh < 4))
    {
        taken = true;
        return this;
    }
    left = std::make_unique<TextureAtlasNode>();
    right = std::make_unique<TextureAtlasNode>();
    const float x = rect.x, y = rect.y, width = rect.width, height = rect.height;
    if (dw > dh)
    {
        // Only the right child starts at the rounded position. A 5 pixel wide request without
        // padding leaves the left child 5 wide but starts the right one at 8.
        int split = int(w + padding);
        if (align)
            split = RoundUpToFour(split);
        left->rect = Rectf(x, y, (x + w + padding) - x, (y + height) - y);
        right->rect = Rectf(x + float(split), y, (x + width) - (x + float(split)), (y + height) - y);
    }
    else
    {
        int split = int(h + padding);
        if (align)
            split = RoundUpToFour(split);
        left->rect = Rectf(x, y, (x + width) - x, (y + h + padding) - y);
        right->rect = Rectf(x, y + float(split), (x + width) - x, (y + height) - (y + float(split)));
    }
    // The left child has just been cut to hold this request, so the recursion starts there.
    return left->Insert(w, h, padding, align);
}

bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                      int padding, int forceMipMaps)
{
    // The floor of 8 applies to both atlas sides, even when the caller passes less.
    const int max = std::max(maxSize, 8);
    std::vector<Placement> placements(static_cast<size_t>(count));
    int mode = kAtlasDXT1;
    bool all4444 = true;
    bool anyMipMaps = false;
    bool anyWithoutMipMaps = false;
    for (int i = 0; i < count; ++i)
    {
        const Texture2D& texture = *textures[i];
        // Starts false once an earlier texture has ruled compression out, so the mode can never
        // return from uncompressed.
        bool blocksCopied = mode != kAtlasUncompressed;
        placements[i].width = FitSide(texture.GetDataWidth(), max, blocksCopied);
        placements[i].height = FitSide(texture.GetDataHeight(), max, blocksCopied);
        const bool hasData = texture.GetTextureData() != nullptr;
        const int format = hasData ? texture.GetDataFormat() : kTexFormatARGB32;
        all4444 = all4444 && hasData && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444);
        const int carried = blocksCopied ? mode : kAtlasUncompressed;
        // DXT1 followed by DXT5 raises the mode to DXT5, and a later DXT1 keeps it there. Any
        // other format ends block copying for the whole atlas.
        if (format == kTexFormatDXT1 || format == kTexFormatDXT5)
            mode = format == kTexFormatDXT5 && carried == kAtlasDXT1 ? kAtlasDXT5 : carried;
        else
            mode = kAtlasUncompressed;
        (texture.HasMipMap() ? anyMipMaps : anyWithoutMipMaps) = true;
    }
    // Blocks are copied along with their own mip levels, so compression is given up when some
    // sources have levels and others have none.
    if (anyMipMaps && anyWithoutMipMaps)
        mode = kAtlasUncompressed;

    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // Larger textures go in first. The products are taken in 64 bits so that large sides do not
    // overflow, and equal areas may end up in any order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(placements[a].width) * placements[a].height > int64_t(placements[b].width) * placements[b].height;
    });

    int64_t area = 0;
    for (const Placement& p : placements)
        area += int64_t(p.width) * p.height;
    // A texture of no size would make the first side 0; the atlas is at least one pixel.
    int width = std::min<int64_t>(max, std::max(1u, NextPowerOfTwo(unsigned(std::sqrt(double(area))))));
    // Dividing by the clamped width lets the height take up what the width could not. Four 64 x 64
    // textures cover 16384 pixels, giving a width of 128 and a height of 16384 / 128 = 128.
    int height = std::min<int64_t>(max, std::max(1u, NextPowerOfTwo(unsigned(area / width))));

    // Must outlive the copying below, as the placements point into this tree.
    TextureAtlasNode root;
    int shrinkRounds = 0;
    for (;;)
    {
        root.Reset();
        root.rect = Rectf(0.0f, 0.0f, float(width), float(height));
        bool fitted = true;
        for (int index : order)
        {
            // Alignment follows the mode of the current round, so it is dropped once shrinking has
            // turned the atlas uncompressed.
            placements[index].node = root.Insert(float(placements[index].width), float(placements[index].height),
                                                 float(padding), mode != kAtlasUncompressed);
            if (placements[index].node == nullptr)
            {
                fitted = false;
                break;
            }
        }
        if (fitted)
            break;
        if (width == max && height == max)
        {
            // Each round scales by three quarters, so 100 becomes 75. Textures with a side below 5
            // keep their size, which is why the number of rounds needs a limit.
            for (Placement& p : placements)
                if (p.width >= 5 && p.height >= 5)
                {
                    p.width = p.width * 3 / 4;
                    p.height = p.height * 3 / 4;
                }
            mode = kAtlasUncompressed;
            if (++shrinkRounds == kMaxShrinkRounds)
                return false;
        }
        else if (width == max)
            height *= 2;
        else if (height == max)
            width *= 2;
        else if (width < height)
            width *= 2;
        else
            height *= 2;
    }

    const float w = float(width), h = float(height);
    for (int i = 0; i < count; ++i)
    {
        // The rectangle covers the drawn size and not the leaf, so padding stays outside it.
        const Rectf& at = placements[i].node->rect;
        rects[i] = Rectf(at.x / w, at.y / h, (float(placements[i].width) + at.x) / w - at.x / w,
                         (float(placements[i].height) + at.y) / h - at.y / h);
    }

    const int format = AtlasFormat(mode, all4444);
    const bool mipMaps = anyMipMaps || forceMipMaps != 0;
    if (!atlas->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
    {
        ErrorStringObject("Unable to init atlas texture", atlas->GetInstanceID());
        return false;
    }
    // Has to precede the clearing and the copies, which write straight into the store.
    atlas->UnshareTextureData();
    SharedTextureData* store = const_cast<SharedTextureData*>(atlas->GetTextureData());
    // Padding, gaps between placements and compressed levels that are not copied keep these
    // zeroes.
    if (store != nullptr)
        std::memset(store->GetData(), 0, size_t(store->GetDataSize()));
    for (int index : order)
    {
        if (mode != kAtlasUncompressed)
            CopyCompressedBlocks(*atlas, *textures[index], placements[index], format);
        else
            CopyPixels(*atlas, *textures[index], placements[index], padding);
    }
    return true;
}

bool PackTextureAtlasSimple(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
                            int padding, bool upload, bool makeNoLongerReadable)
{
    const int max = std::min(maxSize, int(gGraphicsCaps.maxTextureSize));
    std::vector<Texture2D*> distinct;
    // Maps each input to its entry in distinct; -1 marks a null, whose rectangle is already
    // written.
    std::vector<int> position(size_t(count), -1);
    for (int i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
        {
            rects[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const auto seen = std::find(distinct.begin(), distinct.end(), textures[i]);
        position[i] = int(seen - distinct.begin());
        if (seen == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        std::vector<Rectf> packed(distinct.size());
        // On failure the null entries have been zeroed, but the other rectangles still hold what
        // the caller had in them.
        if (!PackTextureAtlas(atlas, max, int(distinct.size()), distinct.data(), packed.data(), padding, 0))
            return false;
        for (int i = 0; i < count; ++i)
            if (position[i] >= 0)
                rects[i] = packed[size_t(position[i])];
    }
    // Runs even when every entry was null and nothing was packed, in which case the atlas is
    // passed on as it came.
    if (upload)
        UploadTextureAtlas(atlas, makeNoLongerReadable);
    return true;
}

void UploadTextureAtlas(Texture2D* atlas, bool makeNoLongerReadable)
{
    // A block-compressed atlas keeps the levels copied from its sources; the others have theirs
    // rebuilt from level 0.
    if (atlas->GetTextureData() == nullptr || !IsBlockCompressedAtlasSource(atlas->GetDataFormat()))
        atlas->RebuildMipMap();
    if (makeNoLongerReadable)
    {
        // Both flags are changed before AwakeFromLoad so that the call already sees them.
        atlas->SetIsReadable(false);
        atlas->SetIsUnreloadable(false);
    }
    atlas->AwakeFromLoad(kDefaultAwakeFromLoad);
}
