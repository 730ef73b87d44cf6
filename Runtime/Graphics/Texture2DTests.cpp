/*
 * Checks Texture2D from creation through pixel access, loading and saving to destruction, with
 * expected bytes and log texts written out by hand. A global environment registers the engine's
 * classes once, and the fixture then makes textures, records the log and destroys what it made.
 * For the stored form, StoredTexture builds bytes in either byte order, Read feeds them to
 * Transfer, and Write turns a texture back into bytes for comparison. The refusal tests rest on
 * the recorded log, so they clear it where an earlier message could satisfy a later check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Google Test runs this once before the first test and takes ownership of the instance. It is
// added during static initialization, which comes before the tests are started.
class GraphicsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Order matters here: runtime initializers first, then class registration, then the
        // initialization of what was registered. Object::Produce in the tests looks a class up by
        // its ID, so it depends on all of this having run.
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

// Owns the textures a test makes and routes log entries to testlog while the test runs. Tests on
// this fixture must not destroy a texture from Make themselves, or TearDown would destroy it a
// second time.
class Texture2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The record outlives a single test, so it is emptied before the handler is set; otherwise
        // a message from an earlier test could satisfy Contains.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so an early return from a test still frees its textures.
        // The handler stays set until they are gone, which keeps messages from their destruction
        // in the record.
        for (Texture2D* t : m_Made)
            DestroySingleObject(t);
        SetLogEntryHandler(nullptr);
    }
    // Produces a registered texture and resets it. No store exists yet: a test gets one through
    // InitTexture or by reading a stored form.
    Texture2D* Make()
    {
        Texture2D* t =
            static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t);
        return t;
    }
    std::vector<Texture2D*> m_Made;
};

// The stored form, built field by field in either byte order.
struct Stored
{
    bool big;
    std::vector<uint8_t> bytes;
    void U32(uint32_t v)
    {
        // Emits the most significant byte first for big and the least significant first otherwise.
        // For 0x1234 that is 00 00 12 34 against 34 12 00 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
    }
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Align()
    {
        // Pads relative to the start of the buffer, so the stored form has to begin at offset 0.
        // After the name, 4 length bytes and one character make 5, which becomes 8.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
};

// The order of the writes must follow Texture2D's Transfer, whose field list
// TypeTreeNamesTheStoredFields spells out. Nothing is validated here, so a test can describe a
// texture that contradicts itself. blockSize is written as given and not taken from pixels; a
// caller has to keep the two in step.
std::vector<uint8_t> StoredTexture(bool big, int width, int height, int format, int imageSize,
                                   const std::vector<uint8_t>& pixels, uint32_t blockSize)
{
    Stored s{big, {}};
    s.U32(1);
    s.Byte('t');
    s.Align();
    s.U32(static_cast<uint32_t>(width));
    s.U32(static_cast<uint32_t>(height));
    s.U32(static_cast<uint32_t>(imageSize));
    s.U32(static_cast<uint32_t>(format));
    s.Byte(0);  // no mips
    s.Byte(1);  // readable
    s.Byte(1);  // read allowed
    s.Align();
    s.U32(1);  // one image
    s.U32(2);  // dimension
    // These four words, from the filter to the wrap mode, are the content of the single
    // m_TextureSettings field.
    s.U32(1);  // bilinear
    s.U32(1);  // aniso
    s.U32(0);  // mip bias 0.0f
    s.U32(0);  // repeat
    s.U32(0);  // usage mode
    s.U32(0);  // colour space
    s.U32(blockSize);
    s.bytes.insert(s.bytes.end(), pixels.begin(), pixels.end());
    s.Align();
    return s.bytes;
}

// Runs only Transfer over the bytes, without any of the awake calls. kSwap is true for bytes in
// the order opposite to the host's, which the tests take to be little-endian.
template <bool kSwap>
void Read(Texture2D& texture, const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<kSwap> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, data.size());
    texture.Transfer(read);
    reader.End();
}

std::vector<uint8_t> Write(Texture2D& texture)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    texture.Transfer(write);
    // The writer has to be completed before bytes is copied out, since written data may still sit
    // in its cache until then.
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
}

TEST_F(Texture2DTest, InitTextureChecksSizeFormatAndOverflow)
{
    Texture2D* t = Make();
    EXPECT_FALSE(t->InitTexture(16385, 4, kTexFormatRGBA32, 0, 1));
    EXPECT_TRUE(testlog::Contains("Texture has out of range width / height"));
    EXPECT_FALSE(t->InitTexture(4, 4, 23, 0, 1));
    EXPECT_TRUE(testlog::Contains("TextureFormat is invalid!"));
    testlog::Clear();
    // One level 0 takes 8192 * 8192 * 16 bytes = 1 GiB, so four images reach 4 GiB even before
    // their mips, more than 32 bits can count. This refusal is silent, unlike the two above, and
    // leaves the texture without a store.
    EXPECT_FALSE(t->InitTexture(8192, 8192, kTexFormatRGBAFloat, Texture2D::kMipmapMask, 4));
    EXPECT_TRUE(testlog::Lines().empty());
    EXPECT_EQ(t->GetTextureData(), nullptr);

    ASSERT_TRUE(t->InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    ASSERT_NE(t->GetTextureData(), nullptr);
    // The two levels need 16 + 4 = 20 bytes, yet the store is expected to hold 24. Byte 23 is thus
    // the last one, and it carries the fill value 205 that later tests use to recognise bytes
    // nobody wrote.
    EXPECT_EQ(t->GetTextureData()->GetDataSize(), 24);
    EXPECT_EQ(t->GetTextureData()->GetData()[23], 205);
    EXPECT_EQ(t->GetDimension(), 2);
    EXPECT_EQ(t->CountMipmaps(), 2);
    EXPECT_TRUE(t->IsPowerOfTwo());
    ASSERT_TRUE(t->InitTexture(100, 60, kTexFormatRGBA32, 0, 1));
    EXPECT_FALSE(t->IsPowerOfTwo());
    // Compared with the device width and not with 100, because a device may get a non-power-of-two
    // texture at another size.
    EXPECT_FLOAT_EQ(t->GetTexelSizeX(), 1.0f / static_cast<float>(t->GetGLWidth()));
}

TEST_F(Texture2DTest, PixelAccessOnTheStore)
{
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    t->SetPixel(0, -1, 0, ColorRGBAf(1, 0, 0, 1));
    std::vector<ColorRGBA32> row(4);
    ASSERT_TRUE(t->GetPixels(0, 0, 4, 1, 0, row.data(), 0));
    EXPECT_EQ(row[3].r, 255);  // repeat wraps -1 to column 3
    t->SetWrapMode(kTexWrapClamp);
    // With clamping, column -1 lands on column 0 instead of wrapping to column 3.
    t->SetPixel(0, -1, 1, ColorRGBAf(0, 1, 0, 1));
    ASSERT_TRUE(t->GetPixels(0, 1, 1, 1, 0, row.data(), 0));
    EXPECT_EQ(row[0].g, 255);

    t->SetPixel(1, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains("SetPixel called on an undefined image (valid values are 0 - 0"));
    const std::vector<ColorRGBAf> colors(4, ColorRGBAf(0, 0, 1, 1));
    // A 4 x 4 chain has levels 4, 2 and 1, numbered 0 to 2, so 3 is the first invalid mip.
    EXPECT_FALSE(t->SetPixels(0, 0, 1, 1, 1, colors.data(), 3, 0));
    EXPECT_TRUE(testlog::Contains("Invalid mip level"));
    ASSERT_TRUE(t->SetPixels(0, 0, 2, 2, 4, colors.data(), 1, 0));
    t->RebuildMipMap();
    std::vector<ColorRGBA32> all(16);
    EXPECT_FALSE(t->GetPixels32(0, all.data(), 15));
    EXPECT_TRUE(testlog::Contains("GetPixels32 failed: insufficent pixel buffer size (15), must be at least 4 x 4"));
    ASSERT_TRUE(t->GetPixels32(0, all.data(), 16));
    EXPECT_EQ(all[3].r, 255);
    // Pixel (0, 0) was never written and still has the fill alpha 205. Its written neighbours (3,
    // 0) and (0, 1) have alpha 255, so an exact 205 / 255 shows that neither was blended in.
    const ColorRGBAf sampled = t->GetPixelBilinear(0, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(sampled.a, 205.0f / 255.0f);
    EXPECT_EQ(t->GetPixelBilinear(3, 0, 0), ColorRGBAf(1, 1, 1, 1));
}

// Which message appears depends on the readable flag: a readable texture reports missing data, a
// locked one reports the access. The reading calls on the locked texture differ again: GetPixels32
// fails without a log line, and GetPixelBilinear falls back to opaque white.
TEST_F(Texture2DTest, WithoutAStorePixelCallsReport)
{
    Texture2D* readable = Make();
    readable->SetName("tex");
    readable->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains("Texture 'tex' has no data"));
    Texture2D* locked = Make();
    locked->SetName("locked");
    locked->SetIsReadable(false);
    locked->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains("Texture 'locked' is not readable, the texture memory can not be accessed from "
                                  "scripts. You can make the texture readable in the Texture Import Settings."));
    std::vector<ColorRGBA32> out(1);
    testlog::Clear();
    EXPECT_FALSE(locked->GetPixels32(0, out.data(), 1));
    EXPECT_TRUE(testlog::Lines().empty());
    EXPECT_EQ(locked->GetPixelBilinear(0, 0.5f, 0.5f), ColorRGBAf(1, 1, 1, 1));
    EXPECT_FALSE(locked->ResizeWithFormat(2, 2, kTexFormatRGBA32, 0));
    EXPECT_TRUE(testlog::Contains("Texture is not readable."));
    EXPECT_FALSE(readable->ResizeWithFormat(4, 4, kTexFormatDXT1, 0));
    EXPECT_TRUE(testlog::Contains("Can't resize to a compressed texture format"));
}

TEST_F(Texture2DTest, StoredFormInBothByteOrders)
{
    struct Case
    {
        int width, height, format;
        std::vector<uint8_t> native;
        std::vector<uint8_t> big;
    };
    // The swap unit depends on the format. RGB565 swaps in pairs, so 0x1234 is 34 12 or 12 34; the
    // float format swaps in fours, so 1.0f is 00 00 80 3F or 3F 80 00 00; RGBA32 is a run of
    // single bytes and stays the same in both orders.
    const Case cases[] = {
        {2, 1, kTexFormatRGB565, {0x34, 0x12, 0x00, 0xF8}, {0x12, 0x34, 0xF8, 0x00}},
        {1, 1, kTexFormatARGBFloat,
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xBF},
         {0x3F, 0x80, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, 0x80, 0x00, 0x00}},
        {2, 2, kTexFormatRGBA32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases)
    {
        const int size = static_cast<int>(c.native.size());
        Texture2D* little = Make();
        Read<false>(*little, StoredTexture(false, c.width, c.height, c.format, size, c.native, size));
        Texture2D* swapped = Make();
        Read<true>(*swapped, StoredTexture(true, c.width, c.height, c.format, size, c.big, size));
        for (Texture2D* t : {little, swapped})
        {
            ASSERT_NE(t->GetTextureData(), nullptr) << c.format;
            EXPECT_EQ(t->GetDataWidth(), c.width);
            EXPECT_EQ(t->GetDataFormat(), c.format);
            EXPECT_EQ(std::memcmp(t->GetTextureData()->GetData(), c.native.data(), c.native.size()), 0) << c.format;
            EXPECT_EQ(t->GetSettings().m_FilterMode, 1);
        }
        EXPECT_EQ(std::string(little->GetName()), "t");
        // The writer gives back the stored form byte for byte.
        EXPECT_EQ(Write(*little), StoredTexture(false, c.width, c.height, c.format, size, c.native, size));
    }
}

TEST_F(Texture2DTest, StoredFormsThatDoNotFitAreRefused)
{
    const std::vector<uint8_t> pixels(8, 7);
    struct Case
    {
        int width, height, format, imageSize;
        uint32_t block;
        const char* text;
    };
    // Two RGBA32 pixels need 8 bytes, so a block of 13 is too long and a stored image size of 4 is
    // wrong. The blocks of the second and third case are also too short, but the size or range
    // message is the one expected.
    const Case cases[] = {
        {2, 1, kTexFormatRGBA32, 8, 13, "Texture2D image data is longer than its images"},
        {2, 1, kTexFormatRGBA32, 4, 4, "Texture2D stored image size does not match"},
        {20000, 1, kTexFormatAlpha8, 20000, 8, "Texture has out of range width / height"},
        {2, 1, 60, 8, 8, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases)
    {
        testlog::Clear();
        Texture2D* t = Make();
        std::vector<uint8_t> block(c.block, 7);
        Read<false>(*t, StoredTexture(false, c.width, c.height, c.format, c.imageSize, block, c.block));
        EXPECT_EQ(t->GetTextureData(), nullptr) << c.text;
        EXPECT_TRUE(testlog::Contains(c.text)) << c.text;
        // A refused form must not leave its dimensions behind either; the width stays at 0 as in a
        // fresh texture.
        EXPECT_EQ(t->GetDataWidth(), 0);
    }
    // Every refusal names the texture.
    EXPECT_TRUE(testlog::Contains("(texture 't')"));
}

// A block that does not cover its images is refused before the store is made:
// 2047 images of 512 x 512 RGBA32 with an empty block would otherwise ask for
// 2 GiB.
TEST_F(Texture2DTest, AStoreIsMadeOnlyForABlockThatCoversItsImages)
{
    struct Case
    {
        int width, height, imageSize, imageCount;
        uint32_t block;
    };
    // The first block holds 4 of 8 bytes. The second covers one image but not the two declared, 8
    // of 16. The third declares 2047 images of 1 MiB, a total just below the signed 32-bit limit,
    // so an overflow check alone would let it pass.
    const Case cases[] = {
        {2, 1, 8, 1, 4},
        {2, 1, 8, 2, 8},
        {512, 512, 512 * 512 * 4, 2047, 0},
    };
    for (const Case& c : cases)
    {
        testlog::Clear();
        Texture2D* t = Make();
        std::vector<uint8_t> bytes =
            StoredTexture(false, c.width, c.height, kTexFormatRGBA32, c.imageSize, std::vector<uint8_t>(c.block, 7), c.block);
        // The image count sits after the name (8 bytes), five fields and four flag bytes.
        const uint32_t count = static_cast<uint32_t>(c.imageCount);
        // StoredTexture writes a count of 1, which is patched here at offset 28: 8 bytes of name,
        // 16 for width, height, image size and format, and 4 for the padded flags.
        std::memcpy(bytes.data() + 8 + 16 + 4, &count, 4);
        Read<false>(*t, bytes);
        EXPECT_EQ(t->GetTextureData(), nullptr) << c.imageCount;
        EXPECT_TRUE(testlog::Contains("Texture2D image data is shorter than its images (texture 't')")) << c.imageCount;
    }
}

TEST_F(Texture2DTest, SharedStoresAreCopiedBeforeAChange)
{
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(1, 1, kTexFormatAlpha8, 0, 1));
    SharedTextureData* shared = const_cast<SharedTextureData*>(t->GetTextureData());
    // This second reference marks the store as shared, which makes SetPixel switch to a private
    // copy. It also keeps the old store alive for the check that its byte is still 205, and is
    // given back at the end.
    shared->Retain();
    t->SetPixel(0, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_NE(t->GetTextureData(), shared);
    EXPECT_EQ(shared->GetData()[0], 205);
    EXPECT_EQ(t->GetTextureData()->GetData()[0], 0);
    shared->Release(kMemTexture);
}

// Users are kept densely packed: removal fills the gap with the last user and tells it its new
// index. This test is outside the fixture, so it destroys its texture itself.
TEST(TextureUsers, RemovingMovesTheLastIntoThePlace)
{
    struct Slot : TextureUserSlot
    {
        Texture* texture = nullptr;
        int index = -1;
        float bias = 0;
        void SetTextureUser(Texture* t, int i) override
        {
            texture = t;
            index = i;
        }
        int GetTextureUserIndex() const override { return index; }
        void TextureMipBiasChanged(float b) override { bias = b; }
        void TextureUVScaleChanged(float, float) override {}
    };
    Texture2D* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
    Slot a, b, c;
    t->AddTexEnvUser(&a);
    t->AddTexEnvUser(&b);
    t->AddTexEnvUser(&c);
    // Before this, a, b and c sit at 0, 1 and 2. Taking out a moves c to 0, while b keeps its
    // place.
    t->RemoveTexEnvUser(&a, 0);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.texture, t);
    EXPECT_EQ(a.texture, nullptr);
    EXPECT_EQ(t->GetTexEnvUserCount(), 2u);
    t->SetMipMapBias(0.5f);
    EXPECT_EQ(b.bias, 0.5f);
    // Destruction calls back into the remaining slots to clear their texture, so a slot must
    // outlive the texture or be removed first.
    DestroySingleObject(t);
    EXPECT_EQ(b.texture, nullptr);
}

TEST_F(Texture2DTest, TypeTreeNamesTheStoredFields)
{
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(*t), tree, 0, sizeof(Texture2D));
    std::vector<std::string> fields;
    // Visits direct children only, so m_TextureSettings counts as one entry whatever it contains.
    // The comparison covers names, types and order, so a change to the stored fields has to be
    // carried into this list and into StoredTexture.
    for (TypeTreeIterator field = tree.Root().Children(); !field.IsNull(); field = field.Next())
        fields.push_back(std::string(field.Name()) + ":" + field.Type());
    const std::vector<std::string> expected = {
        "m_Name:string",          "m_Width:int",          "m_Height:int",
        "m_CompleteImageSize:int", "m_TextureFormat:int",  "m_MipMap:bool",
        "m_IsReadable:bool",      "m_ReadAllowed:bool",   "m_ImageCount:int",
        "m_TextureDimension:int", "m_TextureSettings:GLTextureSettings", "m_LightmapFormat:int",
        "m_ColorSpace:int",       "image data:TypelessData"};
    EXPECT_EQ(fields, expected);
    EXPECT_STREQ(tree.Root().Type(), "Texture2D");
}
