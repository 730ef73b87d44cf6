/*
 * Builds serialized sprites and a matching resource image in memory, reads one against the other,
 * and checks which vertices and indices the sprite ends up with. The stream builder writes counts
 * and offsets where the arrays would stand, and the image builder lays out the records they point
 * into; both can produce big-endian bytes for the swapping reader. Further tests cover the
 * sprites' dirty UV flag after a texture reload and the reading of an older vertex layout through
 * its type tree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/File/SerializationCaching/ResourceImage.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ResourceImageTestSupport.h"

namespace
{
// The streamed form of a sprite named "s" whose two arrays are counts and
// offsets into the resource image.
std::vector<uint8_t> SpriteStreamWithImageArrays(int32_t vertexCount, int32_t vertexOffset, int32_t indexCount,
                                                 int32_t indexOffset, bool bigEndian = false)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        const size_t at = bytes.size();
        bytes.insert(bytes.end(), b, b + n);
        // Reverses the four bytes just appended, so on a little-endian host a count of 4 goes in
        // as 04 00 00 00 and ends as 00 00 00 04. The name's characters are inserted without this
        // helper and keep their order.
        if (bigEndian && n == 4)
            std::reverse(bytes.begin() + ptrdiff_t(at), bytes.end());
    };
    auto i32 = [&](int32_t v) { put(&v, 4); };
    auto f32 = [&](float v) { put(&v, 4); };
    // The name's length, one character; the three zeros after the letter fill it up to four bytes.
    i32(1);
    bytes.insert(bytes.end(), {'s', 0, 0, 0});  // m_Name, aligned
    for (float v : {0.f, 0.f, 100.f, 50.f})  // m_Rect
        f32(v);
    f32(0), f32(0);                          // m_Offset
    f32(0), f32(0), f32(0), f32(0);          // m_Border
    f32(100);                                // m_PixelsToUnits
    i32(0);                                  // m_Extrude
    i32(0), i32(0), i32(0);                  // texture: file 0, path 0 (64 bits)
    i32(vertexCount), i32(vertexOffset);
    i32(indexCount), i32(indexOffset);
    f32(0), f32(0), f32(0), f32(0);          // textureRect
    f32(0), f32(0);                          // textureRectOffset
    i32(0);                                  // settingsRaw
    f32(1), f32(0), f32(1), f32(0);          // uvTransform
    return bytes;
}

// Four vertices (80 bytes) and then six indices (12 bytes).
std::unique_ptr<ResourceImage> SpriteImage(bool bigEndian = false)
{
    std::vector<uint8_t> image;
    const SpriteRenderVertex vertices[4] = {
        {{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}, {{1, 1, 0}, {1, 1}}};
    // The tests look up the last index, 3, and the last vertex, (1, 1, 0), because a range that is
    // cut short or shifted would get those wrong first.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    image.insert(image.end(), reinterpret_cast<const uint8_t*>(vertices),
                 reinterpret_cast<const uint8_t*>(vertices) + sizeof(vertices));
    image.insert(image.end(), reinterpret_cast<const uint8_t*>(indices),
                 reinterpret_cast<const uint8_t*>(indices) + sizeof(indices));
    if (bigEndian)
    {
        // A vertex is five floats, so its bytes are swapped in fours, while an index has 16 bits
        // and is swapped in pairs; that is why the loops split at byte 80.
        for (size_t i = 0; i < 80; i += 4)
            std::reverse(image.begin() + ptrdiff_t(i), image.begin() + ptrdiff_t(i + 4));
        for (size_t i = 80; i < image.size(); i += 2)
            std::swap(image[i], image[i + 1]);
    }
    return imagetest::ImageOf(image.data(), image.size());
}

// The caller has to give the sprite back with DestroySingleObject.
Sprite* MakeSprite()
{
    return static_cast<Sprite*>(Object::Produce(ClassID_Sprite, 0, kMemBaseObject, kCreateAndRegister));
}

// Arrays in the resource image are taken from it when their range lies
// inside it; a range that does not is dropped, whole, with a warning.
TEST(SpriteResourceImage, ArraysComeFromTheImageWhenTheyLieInsideIt)
{
    const std::unique_ptr<ResourceImage> owned = SpriteImage();
    ResourceImage& image = *owned;
    ASSERT_EQ(image.GetSize(), 92u);
    // A range ends at its offset plus its count times 20 bytes for vertices or 2 for indices. Four
    // vertices from 20 end at 100 and six indices from 82 end at 94, both past 92. The count
    // 0x7fffffff doubled is -2 in 32 signed bits, so a byte size worked out in that width would
    // look harmless.
    const struct
    {
        int32_t vertexCount, vertexOffset, indexCount, indexOffset;
        bool kept;
    } cases[] = {
        {4, 0, 6, 80, true},
        {4, 20, 6, 80, false},           // vertices pass the end
        {4, 0, 6, 82, false},            // indices pass the end by two bytes
        {4, 0, 0x7fffffff, 80, false},   // a count far past the image
        {4, -4, 6, 80, false},           // a negative offset
        {0, 0, 0, 0, true},              // nothing to fetch
    };
    SetLogEntryHandler(&testlog::Record<false>);
    for (const auto& c : cases)
    {
        // Without this, a warning from an earlier case would still be found in a later one.
        testlog::Clear();
        Sprite* sprite = MakeSprite();
        // Starts as true so that the check below fails if the lambda never gets to overwrite it.
        bool stillActive = true;
        transfertest::ReadWith(
            SpriteStreamWithImageArrays(c.vertexCount, c.vertexOffset, c.indexCount, c.indexOffset),
            [&](auto& read) {
                // The image has to be active before the transfer, which is when the offsets are
                // resolved, and the transfer is expected to leave it inactive.
                imagetest::SetActiveImage(read.GetCachedReader(), image);
                sprite->VirtualRedirectTransfer(read);
                stillActive = read.GetCachedReader().HasActiveResourceImage();
                EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
            });
        sprite->AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_FALSE(stillActive);
        const SpriteRenderData& rd = sprite->GetRenderDataForPlayMode();
        // A refused case expects both arrays to be empty, even where only one of the two ranges is
        // bad.
        const size_t vertices = c.kept ? size_t(c.vertexCount) : 0;
        EXPECT_EQ(rd.vertices.size(), vertices) << c.vertexOffset << " " << c.indexOffset;
        EXPECT_EQ(rd.indices.size(), c.kept ? size_t(c.indexCount) : 0u);
        EXPECT_EQ(testlog::Contains("outside its file's resource image"), !c.kept);
        // The case with nothing to fetch is kept as well, but has no fourth vertex to look at.
        if (c.kept && vertices == 4)
        {
            EXPECT_EQ(rd.vertices[3].pos, Vector3f(1, 1, 0));
            EXPECT_EQ(rd.indices[5], 3);
        }
        EXPECT_EQ(sprite->GetRect().width, 100.0f);  // the fields after the arrays still read
        DestroySingleObject(sprite);
    }
    SetLogEntryHandler(nullptr);
}

// A big-endian file's image holds its records in that order too.
TEST(SpriteResourceImage, TheSwappingReaderSwapsTheImagesRecords)
{
    const std::unique_ptr<ResourceImage> owned = SpriteImage(true);
    ResourceImage& image = *owned;
    Sprite* sprite = MakeSprite();
    const std::vector<uint8_t> stream = SpriteStreamWithImageArrays(4, 0, 6, 80, true);
    // The cache reader works over this array, so both must outlive the read.
    dynamic_array<uint8_t> data;
    data.assign(stream.data(), stream.data() + stream.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<true> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, data.size());
    imagetest::SetActiveImage(reader, image);
    sprite->VirtualRedirectTransfer(read);
    reader.End();
    const SpriteRenderData& rd = sprite->GetRenderDataForPlayMode();
    ASSERT_EQ(rd.vertices.size(), 4u);
    ASSERT_EQ(rd.indices.size(), 6u);
    EXPECT_EQ(rd.vertices[3].pos, Vector3f(1, 1, 0));
    EXPECT_EQ(rd.vertices[2].uv, Vector2f(0, 1));
    EXPECT_EQ(rd.indices[5], 3);
    EXPECT_EQ(sprite->GetRect().height, 50.0f);
    DestroySingleObject(sprite);
}

// A texture reload leaves every sprite's UVs stale until its next awake.
TEST(SpriteReload, ATextureReloadMarksEverySpritesUVsDirty)
{
    Sprite* a = MakeSprite();
    Sprite* b = MakeSprite();
    // Cleared by hand, so that a true value afterwards comes from the reload.
    a->GetRenderData().uvsDirty = false;
    b->GetRenderData().uvsDirty = false;
    // With unload and load both false the walk over the textures changes none of them; what is
    // tested is the sprite reload that follows regardless.
    Texture::ReloadAll(false, false, false, true);
    EXPECT_TRUE(a->GetRenderDataForPlayMode().uvsDirty);
    EXPECT_TRUE(b->GetRenderDataForPlayMode().uvsDirty);
    DestroySingleObject(a);
    DestroySingleObject(b);
}
}  // namespace

namespace
{
// The older vertex layout, which stored the texture coordinate beside the position.
struct StoredVertexVersion1
{
    Vector3f pos = Vector3f(1, 2, 0);
    Vector2f uv = Vector2f(0.25f, 0.75f);
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(pos, "pos");
        transfer.Transfer(uv, "uv");
    }
};

// Writes the old struct together with its type tree, then lets the safe reader fit those bytes to
// the current vertex.
TEST(SpriteVertex, AVersion1VertexReadsItsStoredUV)
{
    StoredVertexVersion1 old;
    TypeTree tree;
    GenerateTypeTree(old, tree, 0);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(old, bytes);
    // Starts at zero, so the expected values can only come from the stored bytes.
    SpriteRenderVertex now {Vector3f(0, 0, 0), Vector2f(0, 0)};
    SafeReadObjectFromVector(now, tree, bytes);
    EXPECT_EQ(now.pos, Vector3f(1, 2, 0));
    EXPECT_EQ(now.uv, Vector2f(0.25f, 0.75f));
}
}  // namespace
