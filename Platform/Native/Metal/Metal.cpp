/*
 * Carries out a Metal-style graphics API in ordinary memory: buffers and textures hold real bytes,
 * while draws are only counted and logged. Encoders act as they are used, so clears happen when a
 * render encoder is made, resolves at EndEncoding and copies during the blit call. A command
 * buffer takes encoders, handlers and drawables until Commit, which passes it to the device's
 * pending queue. RunCompletion then follows in commit order, either on the device's worker thread
 * or when a caller in manual mode asks for it. The device's mutex guards that queue.
 */
#include "Platform/Native/Metal/Metal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace mtl
{
namespace
{
// 256 MiB, or 268435456 bytes; NewBufferWithLength refuses anything longer.
constexpr size_t kMaxBufferLength = size_t(256) << 20;

// The names ClassNamed can find; any other name gives null there.
const char* const kDescriptorClasses[] = {
    "MTLDepthStencilDescriptor",
    "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor",
    "MTLVertexDescriptor",
    "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",
    "MTLTextureDescriptor",
};

// Rebiases the exponent from 127 to 15 and cuts the mantissa from 23 bits to 10 without rounding.
// For 1.0f the exponent field 127 becomes 15 and the mantissa is 0, which gives 0x3C00.
uint16_t FloatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    const uint32_t mantissa = bits & 0x7FFFFFu;
    // Values too small for a normal half become a zero that keeps its sign.
    if (exponent <= 0)
        return uint16_t(sign);
    // Values too large become infinity: 65536 has the exponent field 143, which rebiases to 31.
    if (exponent >= 31)
        return uint16_t(sign | 0x7C00u);
    return uint16_t(sign | (uint32_t(exponent) << 10) | (mantissa >> 13));
}

// One pixel of the clear colour in the format, or 0 bytes when the format
// has no plain encoding here (its attachment is then zeroed).
size_t ClearPixel(uint32_t format, const ClearColor& c, uint8_t out[16])
{
    // Clamps first, so the cast cannot leave the byte's range; adding 0.5 rounds to nearest, so
    // 0.5 gives 128.
    auto unorm = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    switch (format)
    {
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8Unorm_sRGB:
        out[0] = unorm(c.red), out[1] = unorm(c.green), out[2] = unorm(c.blue), out[3] = unorm(c.alpha);
        return 4;
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8Unorm_sRGB:
        out[0] = unorm(c.blue), out[1] = unorm(c.green), out[2] = unorm(c.red), out[3] = unorm(c.alpha);
        return 4;
    case kPixelFormatRGBA16Float:
    {
        const uint16_t h[4] = {FloatToHalf(float(c.red)), FloatToHalf(float(c.green)), FloatToHalf(float(c.blue)),
                               FloatToHalf(float(c.alpha))};
        std::memcpy(out, h, 8);
        return 8;
    }
    case kPixelFormatRGBA32Float:
    {
        const float f[4] = {float(c.red), float(c.green), float(c.blue), float(c.alpha)};
        std::memcpy(out, f, 16);
        return 16;
    }
    case kPixelFormatR8Unorm:
        out[0] = unorm(c.red);
        return 1;
    default:
        return 0;
    }
}

// The object's name in log lines. Null is allowed, since the encoder setters may be given null to
// clear a slot.
std::string Name(const Object* object)
{
    if (object == nullptr)
        return "nil";
    return object->label.empty() ? std::string("unlabelled") : object->label;
}
}  // namespace

// Gives the bytes, width and height of one block; plain formats are blocks of 1x1. An unlisted
// format has zero bytes, which the size helpers test before they divide by the block's width or
// height, and which makes texture creation fail.
FormatBlock GetFormatBlock(uint32_t format)
{
    switch (format)
    {
    case kPixelFormatA8Unorm:
    case kPixelFormatR8Unorm:
    case kPixelFormatStencil8:
        return {1, 1, 1};
    case kPixelFormatR16Unorm:
    case kPixelFormatR16Float:
    case kPixelFormatB5G6R5Unorm:
    case kPixelFormatA1BGR5Unorm:
    case kPixelFormatABGR4Unorm:
        return {2, 1, 1};
    case kPixelFormatR32Sint:
    case kPixelFormatR32Float:
    case kPixelFormatRG16Float:
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8Unorm_sRGB:
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8Unorm_sRGB:
    case kPixelFormatRGB10A2Unorm:
    case kPixelFormatRG11B10Float:
    case kPixelFormatDepth32Float:
        return {4, 1, 1};
    case kPixelFormatRG32Sint:
    case kPixelFormatRG32Float:
    case kPixelFormatRGBA16Float:
        return {8, 1, 1};
    case kPixelFormatRGBA32Sint:
    case kPixelFormatRGBA32Float:
        return {16, 1, 1};
    case kPixelFormatPVRTC_RGB_2BPP:
    case kPixelFormatPVRTC_RGB_2BPP + 1:
    case kPixelFormatPVRTC_RGBA_2BPP:
    case kPixelFormatPVRTC_RGBA_2BPP + 1:
        // 8 bytes cover 8x4 pixels here, which is 2 bits a pixel; the next group's 8 bytes cover
        // 4x4, which is 4 bits a pixel.
        return {8, 8, 4};
    case kPixelFormatPVRTC_RGB_4BPP:
    case kPixelFormatPVRTC_RGB_4BPP + 1:
    case kPixelFormatPVRTC_RGBA_4BPP:
    case kPixelFormatPVRTC_RGBA_4BPP + 1:
    case kPixelFormatEAC_R11Unorm:
    case kPixelFormatEAC_R11Snorm:
    case kPixelFormatETC2_RGB8:
    case kPixelFormatETC2_RGB8 + 1:
    case kPixelFormatETC2_RGB8A1:
    case kPixelFormatETC2_RGB8A1 + 1:
        return {8, 4, 4};
    case kPixelFormatEAC_RG11Unorm:
    case kPixelFormatEAC_RG11Snorm:
    case kPixelFormatEAC_RGBA8:
    case kPixelFormatEAC_RGBA8 + 1:
        return {16, 4, 4};
    default:
        return {};
    }
}

namespace
{
bool IsPvrtc(uint32_t format)
{
    // A range test, so it relies on the PVRTC values lying together with no other format's value
    // between them.
    return format >= kPixelFormatPVRTC_RGB_2BPP && format <= kPixelFormatPVRTC_RGBA_4BPP + 1;
}
}  // namespace

// Bytes of one row of blocks; PVRTC images are at least two blocks wide and high.
size_t RowBytes(uint32_t format, size_t width)
{
    const FormatBlock b = GetFormatBlock(format);
    if (b.bytes == 0)
        return 0;
    // Rounds up, so a partial block at the edge takes a whole one: a width of 10 with blocks 4
    // wide gives 13 / 4 = 3 blocks.
    size_t blocks = (width + b.width - 1) / b.width;
    if (IsPvrtc(format))
        blocks = std::max<size_t>(blocks, 2);
    return blocks * b.bytes;
}

size_t RowCount(uint32_t format, size_t height)
{
    const FormatBlock b = GetFormatBlock(format);
    if (b.bytes == 0)
        return 0;
    size_t rows = (height + b.height - 1) / b.height;
    // The same minimum as in RowBytes, so an 8x4 image in a 2 bit PVRTC format takes two blocks by
    // two, 32 bytes instead of 8.
    if (IsPvrtc(format))
        rows = std::max<size_t>(rows, 2);
    return rows;
}

// The bytes of one depth plane of one slice, rows tightly packed; zero for an unknown format. A
// 10x10 ETC2_RGB8 image is 3 blocks of 8 bytes by 3 rows, 72 bytes.
size_t ImageBytes(uint32_t format, size_t width, size_t height)
{
    return RowBytes(format, width) * RowCount(format, height);
}

namespace
{
// The block row a region starts at.
size_t BlockRow(const Region& region, const FormatBlock& b)
{
    return region.origin.y / b.height;
}
}  // namespace

// --- Bundle ---

Bundle* Bundle::Shared()
{
    static Bundle bundle;
    return &bundle;
}

const Class* Bundle::ClassNamed(const std::string& name) const
{
    // Built on the first call and never freed or changed after that, so the pointers handed out
    // stay valid and the same name always gives the same pointer.
    static const std::vector<Class>* classes = [] {
        auto* list = new std::vector<Class>();
        for (const char* n : kDescriptorClasses)
            list->push_back(Class{n});
        return list;
    }();
    for (const Class& c : *classes)
        if (c.name == name)
            return &c;
    return nullptr;
}

// --- Textures ---

Ref<TextureDescriptor> TextureDescriptor::Texture2DDescriptor(uint32_t format, size_t width, size_t height,
                                                              bool mipmapped)
{
    auto d = std::make_shared<TextureDescriptor>();
    d->pixelFormat = format;
    d->width = width;
    d->height = height;
    if (mipmapped)
    {
        // Counts the halvings of the larger side down to 1: 256x64 has 9 levels, and a side of 5
        // goes 5, 2, 1 and has 3.
        size_t levels = 1;
        for (size_t s = std::max(width, height); s > 1; s >>= 1)
            ++levels;
        d->mipmapLevelCount = levels;
    }
    return d;
}

// Each level is one zeroed block of bytes holding its slices one after another, each slice holding
// its depth planes in order. Locate and Fill compute their offsets from this layout and must
// change with it. The sample count takes no part: a multisample texture holds one value a pixel.
Texture::Texture(const TextureDescriptor& descriptor) : m_Desc(descriptor)
{
    m_Levels.resize(m_Desc.mipmapLevelCount);
    for (size_t level = 0; level < m_Levels.size(); ++level)
        m_Levels[level].assign(
            ImageBytes(m_Desc.pixelFormat, LevelWidth(level), LevelHeight(level)) * LevelDepth(level) * Slices(), 0);
}

// A view onto a buffer's bytes: m_Levels stays empty, so code that reaches for pixels must test
// m_Storage first. The shared reference keeps the buffer alive as long as the texture.
Texture::Texture(const TextureDescriptor& descriptor, Ref<Buffer> storage, size_t offset, size_t bytesPerRow)
    : m_Desc(descriptor), m_Storage(std::move(storage)), m_StorageOffset(offset), m_StorageRowBytes(bytesPerRow)
{
}

Ref<Texture> Buffer::NewTextureWithDescriptor(const TextureDescriptor& d, size_t offset, size_t bytesPerRow)
{
    // Only a plain single 2D image can lie over a buffer. Locate and Fill count on this when they
    // leave level, slice and block size out of the address.
    const FormatBlock b = GetFormatBlock(d.pixelFormat);
    if (d.textureType != kTextureType2D || d.mipmapLevelCount != 1 || d.sampleCount != 1 || d.arrayLength != 1 ||
        d.width == 0 || d.height == 0 || b.bytes == 0 || b.width != 1 || b.height != 1)
        return nullptr;
    // The last row ends inside the buffer.
    const size_t row = RowBytes(d.pixelFormat, d.width);
    // Each test guards the subtraction or division after it, so nothing wraps and the divisor is
    // not zero. A 4x3 RGBA8 image with 32 bytes a row needs 80 bytes, as its last row needs just
    // 16: (80 - 16) / 32 = 2 meets the 2 further rows, while 79 bytes give 1 and are refused.
    if (bytesPerRow < row || offset > Length() || Length() - offset < row ||
        (Length() - offset - row) / bytesPerRow < d.height - 1)
        return nullptr;
    // shared_from_this needs the buffer to be owned by a Ref already, as those from
    // NewBufferWithLength are.
    return std::make_shared<Texture>(d, std::static_pointer_cast<Buffer>(shared_from_this()), offset, bytesPerRow);
}

size_t Texture::LevelWidth(size_t level) const
{
    // Halves with each level but stops at 1, so the short side of a narrow texture stays valid
    // down to the last level.
    return std::max<size_t>(m_Desc.width >> level, 1);
}
size_t Texture::LevelHeight(size_t level) const
{
    return std::max<size_t>(m_Desc.height >> level, 1);
}
size_t Texture::LevelDepth(size_t level) const
{
    // Depth shrinks with the level only for 3D textures; for the other types it is 1, whatever the
    // descriptor's depth.
    return m_Desc.textureType == kTextureType3D ? std::max<size_t>(m_Desc.depth >> level, 1) : 1;
}

// Checks a region against one level and slice, then gives the address of its first block and the
// distance between rows. ReplaceRegion and GetBytes both rely on it for their bounds. On failure
// the two outputs are not to be used.
bool Texture::Locate(const Region& region, size_t level, size_t slice, size_t& rowBytes, uint8_t*& base) const
{
    if (level >= m_Desc.mipmapLevelCount || slice >= Slices())
        return false;
    const size_t w = LevelWidth(level);
    const size_t h = LevelHeight(level);
    const size_t d = LevelDepth(level);
    const Origin& o = region.origin;
    const Size& s = region.size;
    // Each size is compared with the room left after its origin, not added to it, because a huge
    // size could wrap the sum and pass. Empty regions are refused.
    if (s.width == 0 || s.height == 0 || s.depth == 0 || o.x > w || s.width > w - o.x || o.y > h ||
        s.height > h - o.y || o.z > d || s.depth > d - o.z)
        return false;
    const FormatBlock b = GetFormatBlock(m_Desc.pixelFormat);
    // The origin has to lie on a block corner, as part of a block cannot be addressed. The size
    // need not be a multiple of the block's.
    if (b.bytes == 0 || o.x % b.width != 0 || o.y % b.height != 0)
        return false;
    if (m_Storage != nullptr)
    {
        // The rows are as far apart as the buffer's creator asked, which may be more than their
        // pixels take.
        rowBytes = m_StorageRowBytes;
        base = m_Storage->Contents() + m_StorageOffset + o.y * rowBytes + o.x * b.bytes;
        return true;
    }
    rowBytes = RowBytes(m_Desc.pixelFormat, w);
    const size_t image = ImageBytes(m_Desc.pixelFormat, w, h);
    // Skips whole planes, then block rows, then blocks. At origin 8,4 of a 16x16 ETC2_RGB8 level a
    // row is 32 bytes, so the offset is 1 * 32 + 2 * 8 = 48. The const_cast lets the const
    // GetBytes share this code; it only reads through the pointer.
    base = const_cast<uint8_t*>(m_Levels[level].data()) + (slice * d + o.z) * image + (o.y / b.height) * rowBytes +
           (o.x / b.width) * b.bytes;
    return true;
}

bool Texture::ReplaceRegion(const Region& region, size_t level, size_t slice, const void* bytes, size_t bytesPerRow,
                            size_t bytesPerImage)
{
    size_t rowBytes = 0;
    uint8_t* base = nullptr;
    if (bytes == nullptr || !Locate(region, level, slice, rowBytes, base))
        return false;
    const FormatBlock b = GetFormatBlock(m_Desc.pixelFormat);
    const size_t copyRow = std::min(RowBytes(m_Desc.pixelFormat, region.size.width), rowBytes);
    // RowCount raises a single PVRTC row to two, so the count is capped at the rows left below the
    // origin. In a level 8 high with blocks 4 high, a region at y 4 has 2 - 1 = 1 row left.
    const size_t rows = std::min(RowCount(m_Desc.pixelFormat, region.size.height),
                                 RowCount(m_Desc.pixelFormat, LevelHeight(level)) - BlockRow(region, b));
    // A row length of zero means the source rows are tightly packed; any other length must cover a
    // whole copied row.
    const size_t sourceRow = bytesPerRow != 0 ? bytesPerRow : copyRow;
    if (sourceRow < copyRow)
        return false;
    // Zero means that the source's depth planes follow each other directly.
    const size_t sourceImage = bytesPerImage != 0 ? bytesPerImage : sourceRow * rows;
    // The distance between planes in m_Levels. A texture over a buffer has a depth of 1, so z
    // stays 0 and its wider rows do not matter here.
    const size_t image = ImageBytes(m_Desc.pixelFormat, LevelWidth(level), LevelHeight(level));
    const auto* from = static_cast<const uint8_t*>(bytes);
    for (size_t z = 0; z < region.size.depth; ++z)
        for (size_t y = 0; y < rows; ++y)
            std::memcpy(base + z * image + y * rowBytes, from + z * sourceImage + y * sourceRow, copyRow);
    return true;
}

// Reads one depth plane. Unlike in ReplaceRegion, a bytesPerRow of zero is refused, because it is
// less than a row. The caller's memory must hold all the rows at that spacing, and it is left
// untouched on failure.
bool Texture::GetBytes(void* out, size_t bytesPerRow, const Region& region, size_t level, size_t slice) const
{
    size_t rowBytes = 0;
    uint8_t* base = nullptr;
    if (out == nullptr || region.size.depth != 1 || !Locate(region, level, slice, rowBytes, base))
        return false;
    const FormatBlock b = GetFormatBlock(m_Desc.pixelFormat);
    const size_t copyRow = std::min(RowBytes(m_Desc.pixelFormat, region.size.width), rowBytes);
    if (bytesPerRow < copyRow)
        return false;
    const size_t rows = std::min(RowCount(m_Desc.pixelFormat, region.size.height),
                                 RowCount(m_Desc.pixelFormat, LevelHeight(level)) - BlockRow(region, b));
    for (size_t y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(out) + y * bytesPerRow, base + y * rowBytes, copyRow);
    return true;
}

namespace
{
// The pixel repeated over the span, or zeros where none of the format's size is given.
void FillSpan(uint8_t* span, size_t bytes, const void* pixel, size_t pixelBytes, bool zero)
{
    if (zero)
    {
        std::memset(span, 0, bytes);
        return;
    }
    // A pixelBytes of 0 must come with zero set, because this loop would never advance.
    for (size_t i = 0; i + pixelBytes <= bytes; i += pixelBytes)
        std::memcpy(span + i, pixel, pixelBytes);
}
}  // namespace

void Texture::Fill(size_t level, size_t slice, const void* pixel, size_t pixelBytes)
{
    if (level >= m_Desc.mipmapLevelCount || slice >= Slices())
        return;
    // A pixel of another size than the format's would leave a broken pattern, so the image is
    // zeroed instead. This is also how a clear in a format ClearPixel cannot encode ends up as
    // zeros.
    const bool zero = pixelBytes == 0 || GetFormatBlock(m_Desc.pixelFormat).bytes != pixelBytes;
    if (m_Storage != nullptr)
    {
        // Row by row: the rows may be apart by more than a row's pixels.
        const size_t row = RowBytes(m_Desc.pixelFormat, m_Desc.width);
        for (size_t y = 0; y < m_Desc.height; ++y)
            FillSpan(m_Storage->Contents() + m_StorageOffset + y * m_StorageRowBytes, row, pixel, pixelBytes, zero);
        return;
    }
    // Includes the depth planes, so one fill covers the full depth of a 3D level, or just one
    // slice of an array.
    const size_t image = ImageBytes(m_Desc.pixelFormat, LevelWidth(level), LevelHeight(level)) * LevelDepth(level);
    FillSpan(m_Levels[level].data() + slice * image, image, pixel, pixelBytes, zero);
}

// --- Libraries ---

Ref<Function> Library::NewFunctionWithName(const std::string& name) const
{
    // The first match wins. NewLibraryWithSource lists vertex functions before fragment ones, so a
    // name used by both finds the vertex function.
    for (const Ref<Function>& f : m_Functions)
        if (f->Name() == name)
            return f;
    return nullptr;
}

std::vector<std::string> Library::FunctionNames() const
{
    std::vector<std::string> names;
    for (const Ref<Function>& f : m_Functions)
        names.push_back(f->Name());
    return names;
}

// --- Encoders ---

void CommandEncoder::Log(const std::string& line)
{
    // Tests the flag itself, so a caller may log without asking. Most setters still ask first, to
    // save building a string that would be dropped.
    if (Logging())
        m_Buffer->AppendLog(line);
}

// The logging flag is copied here, so switching it on the device affects only encoders made
// afterwards.
CommandEncoder::CommandEncoder(CommandBuffer& buffer) : m_Buffer(&buffer), m_Logging(buffer.GetDevice().Logging()) {}

RenderCommandEncoder::RenderCommandEncoder(CommandBuffer& buffer, const RenderPassDescriptor& pass)
    : CommandEncoder(buffer), m_Pass(pass)
{
    buffer.GetDevice().CountPass();
    // The load actions happen now: a Clear fills the attachment.
    for (int i = 0; i < 8; ++i)
    {
        // The clear has to come before any use of the encoder, or it would wipe what was written
        // during the pass.
        const auto& a = m_Pass.colorAttachments[i];
        if (a != nullptr && a->texture != nullptr && a->loadAction == kLoadActionClear)
        {
            uint8_t pixel[16];
            // A result of 0 leaves pixel unset, which is fine because Fill then writes zeros
            // without reading it.
            const size_t n = ClearPixel(a->texture->PixelFormat(), a->clearColor, pixel);
            a->texture->Fill(a->level, a->slice, pixel, n);
        }
    }
    if (const auto& d = m_Pass.depthAttachment;
        d != nullptr && d->texture != nullptr && d->loadAction == kLoadActionClear)
    {
        // Four bytes match a 32 bit float depth format; a format of another size is zeroed by
        // Fill.
        const float depth = float(d->clearDepth);
        d->texture->Fill(d->level, d->slice, &depth, 4);
    }
    if (const auto& s = m_Pass.stencilAttachment;
        s != nullptr && s->texture != nullptr && s->loadAction == kLoadActionClear)
    {
        // Only the low eight bits are kept, so 0x1FF clears to 0xFF.
        const uint8_t stencil = uint8_t(s->clearStencil);
        s->texture->Fill(s->level, s->slice, &stencil, 1);
    }
    if (!Logging())
        return;
    // Indexed by the numeric action values, so the order of the names matters. Values above 2 are
    // shown as the last name, which keeps the index inside the table.
    static const char* const kLoad[] = {"dontcare", "load", "clear"};
    static const char* const kStore[] = {"dontcare", "store", "resolve"};
    std::string line = "beginRenderPass";
    // Adds one attachment, and nothing for an empty slot. A pass that clears and stores a drawable
    // logs "beginRenderPass color0=drawable(clear,store)".
    auto describe = [&](const char* name, const RenderPassAttachmentDescriptor* a) {
        if (a == nullptr || a->texture == nullptr)
            return;
        line += std::string(" ") + name + "=" + Name(a->texture.get()) + "(" +
                kLoad[std::min<uint32_t>(a->loadAction, 2)] + "," + kStore[std::min<uint32_t>(a->storeAction, 2)];
        if (a->resolveTexture != nullptr)
            line += "->" + Name(a->resolveTexture.get());
        line += ")";
    };
    for (int i = 0; i < 8; ++i)
        describe(("color" + std::to_string(i)).c_str(), m_Pass.colorAttachments[i].get());
    describe("depth", m_Pass.depthAttachment.get());
    describe("stencil", m_Pass.stencilAttachment.get());
    Log(line);
}

void CommandEncoder::EndEncoding()
{
    // A second call does nothing, so the resolve and the log line happen once.
    if (m_Ended)
        return;
    m_Ended = true;
    if (auto* render = dynamic_cast<RenderCommandEncoder*>(this))
    {
        // Store actions: a multisample resolve copies into the resolve texture.
        for (const auto& a : render->Pass().colorAttachments)
            if (a != nullptr && a->texture != nullptr && a->resolveTexture != nullptr &&
                a->storeAction == kStoreActionMultisampleResolve &&
                a->texture->PixelFormat() == a->resolveTexture->PixelFormat())
            {
                // Only the area both textures share is copied. With one value stored for each
                // pixel there are no samples to average, so the resolve is a plain copy.
                const size_t w = std::min(a->texture->Width(), a->resolveTexture->Width());
                const size_t h = std::min(a->texture->Height(), a->resolveTexture->Height());
                std::vector<uint8_t> pixels(ImageBytes(a->texture->PixelFormat(), w, h));
                const size_t row = ImageBytes(a->texture->PixelFormat(), w, 1);
                // The resolve texture is written only if the read worked, so a refused read does
                // not overwrite it with the zeroed temporary.
                if (a->texture->GetBytes(pixels.data(), row, Region::Make2D(0, 0, w, h), 0, 0))
                    a->resolveTexture->ReplaceRegion(Region::Make2D(0, 0, w, h), 0, 0, pixels.data(), row, 0);
            }
    }
    Log("endEncoding");
}

// Shares ownership of an object bound by plain pointer, so the caller may release it while the
// encoder still refers to it. The command buffer holds its encoders, which makes the object last
// at least as long as that buffer. An object is stored once however often it is bound.
void RenderCommandEncoder::Keep(Object* object)
{
    if (object == nullptr || m_Kept.count(object) != 0)
        return;
    // Gives nothing for an object that no Ref owns; such an object is not kept, and its owner must
    // make it outlast the encoder.
    if (Ref<Object> held = object->weak_from_this().lock())
        m_Kept.emplace(object, std::move(held));
}

void RenderCommandEncoder::SetRenderPipelineState(RenderPipelineState* state)
{
    Keep(state);
    // A plain pointer, valid because of the Keep before it. A new setter that stores a pointer
    // needs the same pair.
    m_Pipeline = state;
    if (Logging())
        Log("setRenderPipelineState " + Name(state));
}

void RenderCommandEncoder::SetDepthStencilState(DepthStencilState* state)
{
    Keep(state);
    m_DepthStencil = state;
    if (Logging())
        Log("setDepthStencilState " + Name(state));
}

void RenderCommandEncoder::SetStencilReferenceValue(uint32_t value)
{
    // The call leaves its mark in the log only, as do the setters from here to SetScissorRect;
    // with logging off they do nothing.
    if (Logging())
        Log("setStencilReferenceValue " + std::to_string(value));
}

void RenderCommandEncoder::SetCullMode(uint32_t mode)
{
    if (Logging())
        Log("setCullMode " + std::to_string(mode));
}

void RenderCommandEncoder::SetFrontFacingWinding(uint32_t winding)
{
    if (Logging())
        Log("setFrontFacingWinding " + std::to_string(winding));
}

void RenderCommandEncoder::SetDepthBias(float bias, float slopeScale, float clamp)
{
    if (Logging())
        Log("setDepthBias " + std::to_string(bias) + " " + std::to_string(slopeScale) + " " + std::to_string(clamp));
}

void RenderCommandEncoder::SetTriangleFillMode(uint32_t mode)
{
    if (Logging())
        Log("setTriangleFillMode " + std::to_string(mode));
}

void RenderCommandEncoder::SetViewport(const Viewport& v)
{
    if (Logging())
        Log("setViewport " + std::to_string(int(v.originX)) + " " + std::to_string(int(v.originY)) + " " +
            std::to_string(int(v.width)) + " " + std::to_string(int(v.height)));
}

void RenderCommandEncoder::SetScissorRect(const ScissorRect& r)
{
    if (Logging())
        Log("setScissorRect " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
            std::to_string(r.height));
}

void RenderCommandEncoder::SetVertexBuffer(Buffer* buffer, size_t offset, size_t index)
{
    Keep(buffer);
    // The bound protects the 31 slots. A larger index is still kept and logged but fills no slot.
    if (index < 31)
        m_VertexBuffers[index] = buffer, m_VertexOffsets[index] = offset;
    if (Logging())
        Log("setVertexBuffer " + Name(buffer) + " offset " + std::to_string(offset) + " index " +
            std::to_string(index));
}

void RenderCommandEncoder::SetFragmentBuffer(Buffer* buffer, size_t offset, size_t index)
{
    Keep(buffer);
    if (index < 31)
        m_FragmentBuffers[index] = buffer, m_FragmentOffsets[index] = offset;
    if (Logging())
        Log("setFragmentBuffer " + Name(buffer) + " offset " + std::to_string(offset) + " index " +
            std::to_string(index));
}

void RenderCommandEncoder::SetVertexTexture(Texture* texture, size_t index)
{
    // Kept and logged without a slot, unlike a fragment texture.
    Keep(texture);
    if (Logging())
        Log("setVertexTexture " + Name(texture) + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetFragmentTexture(Texture* texture, size_t index)
{
    Keep(texture);
    if (index < 31)
        m_FragmentTextures[index] = texture;
    if (Logging())
        Log("setFragmentTexture " + Name(texture) + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetVertexSamplerState(SamplerState* sampler, size_t index)
{
    Keep(sampler);
    if (Logging())
        Log("setVertexSamplerState " + Name(sampler) + " index " + std::to_string(index));
}

void RenderCommandEncoder::SetFragmentSamplerState(SamplerState* sampler, size_t index)
{
    Keep(sampler);
    // There are 16 sampler slots, against 31 for buffers and textures.
    if (index < 16)
        m_FragmentSamplers[index] = sampler;
    if (Logging())
        Log("setFragmentSamplerState " + Name(sampler) + " index " + std::to_string(index));
}

void RenderCommandEncoder::DrawPrimitives(uint32_t type, size_t vertexStart, size_t vertexCount)
{
    // A draw changes no pixels: it raises this encoder's count and the device's, so an attachment
    // still holds its cleared or earlier bytes afterwards.
    ++m_Draws;
    m_Buffer->GetDevice().CountDraw();
    if (Logging())
        Log("drawPrimitives type " + std::to_string(type) + " start " + std::to_string(vertexStart) + " count " +
            std::to_string(vertexCount));
}

void RenderCommandEncoder::DrawIndexedPrimitives(uint32_t type, size_t indexCount, uint32_t indexType,
                                                 Buffer* indexBuffer, size_t indexBufferOffset)
{
    // The index buffer comes with the draw and not through a setter, so it has to be kept here.
    Keep(indexBuffer);
    ++m_Draws;
    m_Buffer->GetDevice().CountDraw();
    if (Logging())
        Log("drawIndexedPrimitives type " + std::to_string(type) + " count " + std::to_string(indexCount) +
            " indexType " + std::to_string(indexType) + " buffer " + Name(indexBuffer) + " offset " +
            std::to_string(indexBufferOffset));
}

bool BlitCommandEncoder::CopyFromTexture(Texture* source, size_t sourceSlice, size_t sourceLevel, Origin sourceOrigin,
                                         Size sourceSize, Texture* destination, size_t destinationSlice,
                                         size_t destinationLevel, Origin destinationOrigin)
{
    // Logged before the checks, so refused copies appear in the log too.
    if (Logging())
        Log("copyFromTexture " + Name(source) + " to " + Name(destination) + " size " +
            std::to_string(sourceSize.width) + "x" + std::to_string(sourceSize.height));
    if (source == nullptr || destination == nullptr || source->PixelFormat() != destination->PixelFormat())
        return false;
    const Region from{sourceOrigin, sourceSize};
    const size_t row = ImageBytes(source->PixelFormat(), sourceSize.width, 1);
    // The pixels pass through a temporary copy, so source and destination may be the same texture,
    // even with overlapping regions.
    std::vector<uint8_t> pixels(ImageBytes(source->PixelFormat(), sourceSize.width, sourceSize.height));
    if (sourceSize.depth != 1 || !source->GetBytes(pixels.data(), row, from, sourceLevel, sourceSlice))
        return false;
    // ReplaceRegion checks the destination region with the same bounds test, so a region that does
    // not fit gives false and changes nothing.
    return destination->ReplaceRegion(Region{destinationOrigin, sourceSize}, destinationLevel, destinationSlice,
                                      pixels.data(), row, 0);
}

void BlitCommandEncoder::GenerateMipmapsForTexture(Texture* texture)
{
    if (Logging())
        Log("generateMipmapsForTexture " + Name(texture));
}

// --- Command buffers ---

Ref<RenderCommandEncoder> CommandBuffer::RenderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass)
{
    if (m_Committed)
        return nullptr;
    ++m_Passes;
    // The constructor carries out the clears, so they are done before the caller has the encoder.
    auto encoder = std::make_shared<RenderCommandEncoder>(*this, pass);
    // Holding the encoder also holds the objects it kept, for as long as this buffer lives.
    m_Encoders.push_back(encoder);
    return encoder;
}

Ref<BlitCommandEncoder> CommandBuffer::NewBlitCommandEncoder()
{
    if (m_Committed)
        return nullptr;
    auto encoder = std::make_shared<mtl::BlitCommandEncoder>(*this);
    m_Encoders.push_back(encoder);
    if (m_Device->Logging())
        m_Log.push_back("beginBlitPass");
    return encoder;
}

void CommandBuffer::AddCompletedHandler(Handler handler)
{
    // Handlers added after Commit are dropped, since the worker may already be going through the
    // list. Empty ones are refused because calling an empty std::function throws.
    if (!m_Committed && handler)
        m_Handlers.push_back(std::move(handler));
}

void CommandBuffer::PresentDrawable(const Ref<Drawable>& drawable)
{
    if (drawable == nullptr || m_Committed)
        return;
    // Only noted here; RunCompletion marks it presented.
    m_Presents.push_back(drawable);
    if (m_Device->Logging())
        m_Log.push_back("presentDrawable");
}

void CommandBuffer::Commit()
{
    if (m_Committed)
        return;
    // Set before the observer runs, so the observer can no longer add encoders or handlers, and a
    // Commit from inside it returns at once.
    m_Committed = true;
    // Runs on the committing thread before the buffer is queued, so the observer sees it before
    // any completion handler does.
    if (m_Device->m_CommitObserver)
        m_Device->m_CommitObserver(*this);
    m_Device->Submit(std::static_pointer_cast<CommandBuffer>(shared_from_this()));
}

void CommandBuffer::WaitUntilCompleted()
{
    // A buffer not yet committed is in no queue and would never complete, so the call returns at
    // once.
    if (m_Committed)
        m_Device->Wait(*this);
}

void CommandBuffer::RunCompletion()
{
    // Drawables are marked first, so the handlers find them already presented.
    for (const Ref<Drawable>& d : m_Presents)
        d->MarkPresented();
    for (Handler& h : m_Handlers)
        h(*this);
    // Releases what the handlers captured; one that holds a Ref to this buffer would otherwise
    // keep it alive forever.
    m_Handlers.clear();
    // Set last, so a waiter that sees it knows that the handlers have finished.
    m_Completed = true;
}

Ref<CommandBuffer> CommandQueue::NewCommandBuffer()
{
    return std::make_shared<mtl::CommandBuffer>(*m_Device);
}

// --- Device ---

Ref<Device> Device::Create(std::string name, Completion completion)
{
    return Ref<Device>(new Device(std::move(name), completion));
}

Device::Device(std::string name, Completion completion) : m_Name(std::move(name)), m_Completion(completion)
{
    // Started in the body, when every member is already initialised, because Worker uses the mutex
    // and the queue right away.
    if (m_Completion == Completion::OwnThread)
        m_Thread = std::thread([this] { Worker(); });
}

Device::~Device()
{
    if (m_Thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep. It completes what is still pending before it returns, so the join
            // can take as long as those handlers do. The last reference must not be dropped on the
            // worker itself, because a thread cannot join itself.
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
}

Ref<CommandQueue> Device::NewCommandQueue()
{
    return std::make_shared<CommandQueue>(*this);
}

Ref<Buffer> Device::NewBufferWithLength(size_t length, uint32_t)
{
    // Null is the normal answer for a length of zero or one above the limit, so callers have to
    // test for it.
    if (length == 0 || length > kMaxBufferLength)
        return nullptr;
    return std::make_shared<Buffer>(length);
}

Ref<Buffer> Device::NewBufferWithBytes(const void* bytes, size_t length, uint32_t options)
{
    Ref<Buffer> buffer = NewBufferWithLength(length, options);
    if (buffer != nullptr && bytes != nullptr)
        std::memcpy(buffer->Contents(), bytes, length);
    return buffer;
}

Ref<Texture> Device::NewTextureWithDescriptor(const TextureDescriptor& d)
{
    // Zero sizes stop here, as do formats without a known block size, so the texture code can
    // assume at least one level, one slice and some bytes to address.
    if (d.width == 0 || d.height == 0 || d.depth == 0 || d.mipmapLevelCount == 0 || d.arrayLength == 0 ||
        d.sampleCount == 0 || d.sampleCount > 4 || GetFormatBlock(d.pixelFormat).bytes == 0 || d.width > 16384 ||
        d.height > 16384 || d.depth > 2048)
        return nullptr;
    return std::make_shared<Texture>(d);
}

Ref<SamplerState> Device::NewSamplerStateWithDescriptor(const SamplerDescriptor& d)
{
    return std::make_shared<SamplerState>(d);
}

Ref<DepthStencilState> Device::NewDepthStencilStateWithDescriptor(const DepthStencilDescriptor& d)
{
    return std::make_shared<DepthStencilState>(d);
}

Ref<RenderPipelineState> Device::NewRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& d, Error* error)
{
    // Writes the error only on failure and only if the caller passed one; on success *error keeps
    // its old value.
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = Error{"Render pipeline state could not be made", reason};
        return Ref<RenderPipelineState>();
    };
    if (d.vertexFunction == nullptr || d.vertexFunction->FunctionType() != kFunctionTypeVertex)
        return fail("no vertex function");
    // A pipeline without a fragment function is accepted; one of the wrong type is not.
    if (d.fragmentFunction != nullptr && d.fragmentFunction->FunctionType() != kFunctionTypeFragment)
        return fail("the fragment function is not a fragment function");
    if (d.vertexDescriptor != nullptr)
        for (int i = 0; i < VertexDescriptor::kMaxAttributes; ++i)
        {
            const auto& a = d.vertexDescriptor->attributes[i];
            if (a == nullptr)
                continue;
            if (a->format == 0)
                return fail("vertex attribute " + std::to_string(i) + " has an invalid format");
            // The range test has to come first, because the second test uses the index on the
            // layouts array.
            if (a->bufferIndex >= size_t(VertexDescriptor::kMaxLayouts) ||
                d.vertexDescriptor->layouts[a->bufferIndex] == nullptr)
                return fail("vertex attribute " + std::to_string(i) + " reads a buffer without a layout");
        }
    // Counts pipelines that were made, while the library count also includes failed attempts.
    ++m_Pipelines;
    return std::make_shared<RenderPipelineState>(d);
}

// Compiles nothing: it checks that the braces balance and scans the text for entry points. A
// source without entry points still gives a library, with no functions in it.
Ref<Library> Device::NewLibraryWithSource(const std::string& source, Error* error)
{
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = Error{"Compilation failed", reason};
        return Ref<Library>();
    };
    ++m_Libraries;
    // Recorded before the checks, so a source that fails can still be looked at.
    m_LastSource = source;
    if (source.find_first_not_of(" \t\r\n") == std::string::npos)
        return fail("the source is empty");
    // The running depth catches a wrong order as well as a wrong count: "}{" sums to zero but
    // fails at its first character.
    int depth = 0;
    for (char c : source)
    {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth < 0)
            return fail("unbalanced braces: '}' without '{'");
    }
    if (depth != 0)
        return fail("unbalanced braces: " + std::to_string(depth) + " '{' not closed");
    // Entry points: "vertex" or "fragment" as a word, then the function's
    // return type and name up to its '('.
    std::vector<Ref<Function>> functions;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (const auto& [word, type] : {std::pair<std::string, uint32_t>{"vertex", kFunctionTypeVertex},
                                     std::pair<std::string, uint32_t>{"fragment", kFunctionTypeFragment}})
    {
        for (size_t at = source.find(word); at != std::string::npos; at = source.find(word, at + 1))
        {
            const size_t end = at + word.size();
            // The qualifier must be a whole word followed by white space, so "vertex_main" and
            // "my_vertex" are passed over.
            if ((at > 0 && isWord(source[at - 1])) || end >= source.size() || !std::isspace((unsigned char)source[end]))
                continue;
            const size_t paren = source.find('(', end);
            // A semicolon or brace before the parenthesis means that the word did not begin a
            // function's signature.
            const size_t semicolon = source.find_first_of(";{}", end);
            if (paren == std::string::npos || (semicolon != std::string::npos && semicolon < paren))
                continue;
            // Walks back from the parenthesis over spaces, then over the name. In "vertex float4
            // vs(" the word ends at 6 and the parenthesis is at 16, so the name is characters 14
            // and 15, and "float4" at 7 serves as the return type.
            size_t nameEnd = paren;
            while (nameEnd > end && std::isspace((unsigned char)source[nameEnd - 1]))
                --nameEnd;
            size_t nameStart = nameEnd;
            while (nameStart > end && isWord(source[nameStart - 1]))
                --nameStart;
            // A return type must stand between the qualifier and the name.
            if (nameStart == nameEnd || source.find_first_not_of(" \t\r\n", end) >= nameStart)
                continue;
            functions.push_back(std::make_shared<Function>(source.substr(nameStart, nameEnd - nameStart), type));
        }
    }
    return std::make_shared<Library>(std::move(functions));
}

void Device::Submit(const Ref<CommandBuffer>& buffer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Numbered under the same lock that queues it, so the queue is always in rising order;
    // CompleteThrough stops at the first larger number because of this.
    buffer->m_CommitNumber = ++m_CommitCount;
    m_Pending.push_back(buffer);
    m_Wake.notify_all();
}

void Device::Worker()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Pending.empty(); });
        // Reached with an empty queue only when stopping, so buffers committed before the stop are
        // still completed.
        if (m_Pending.empty())
            return;
        Ref<CommandBuffer> next = m_Pending.front();
        // The handlers run without the lock, so they may commit further buffers, which needs the
        // same mutex.
        lock.unlock();
        next->RunCompletion();
        lock.lock();
        // Removed only after its handlers ran. Until then it stays at the front, which keeps Wait
        // and WaitIdle from returning early.
        m_Pending.pop_front();
        m_Done.notify_all();
    }
}

void Device::CompleteThrough(uint64_t commitNumber)
{
    if (m_Completion != Completion::Manual)
        return;
    for (;;)
    {
        Ref<CommandBuffer> next;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // With buffers 3, 4 and 5 pending, a commitNumber of 4 completes 3 and 4 and leaves 5.
            if (m_Pending.empty() || m_Pending.front()->m_CommitNumber > commitNumber)
                return;
            next = m_Pending.front();
            // Taken off before it runs, so a handler may call CompleteThrough itself without
            // completing the same buffer twice.
            m_Pending.pop_front();
        }
        next->RunCompletion();
    }
}

void Device::Wait(CommandBuffer& buffer)
{
    if (m_Completion == Completion::Manual)
    {
        // Earlier buffers are completed on the way, which keeps the commit order.
        CompleteThrough(buffer.m_CommitNumber);
        return;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Waits for the buffer to leave the queue as well as for its flag, because the flag is set
    // outside the lock and the wake-up comes only after the removal. A completion handler must not
    // wait here for its own buffer or a later one: it runs on the thread that would have to finish
    // them.
    m_Done.wait(lock,
                [&] { return buffer.IsCompleted() && (m_Pending.empty() || m_Pending.front().get() != &buffer); });
}

void Device::WaitIdle()
{
    if (m_Completion == Completion::Manual)
    {
        // The largest number covers everything, including buffers that handlers commit along the
        // way.
        CompleteThrough(UINT64_MAX);
        return;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [&] { return m_Pending.empty(); });
}

// --- Layers ---

Ref<Drawable> MetalLayer::NextDrawable()
{
    if (withholdDrawables || device == nullptr || drawableWidth == 0 || drawableHeight == 0)
        return nullptr;
    ++drawablesHandedOut;
    // Counted as handed out, but with a null texture, so users of a drawable have to test its
    // texture.
    if (drawablesWithoutTexture)
        return std::make_shared<Drawable>(nullptr);
    TextureDescriptor d;
    d.pixelFormat = pixelFormat;
    d.width = drawableWidth;
    d.height = drawableHeight;
    // Each call makes a fresh zeroed texture. It is null if the device refuses the size or format,
    // and the drawable is still returned without one.
    Ref<Texture> texture = device->NewTextureWithDescriptor(d);
    if (texture != nullptr)
        texture->label = "drawable";
    return std::make_shared<Drawable>(texture);
}
}  // namespace mtl
