// Memory hooks and the readers of the precomputed blocks. Each reader takes
// the header and checks every count it gives against the bytes left in the
// stream, so a count that promises more than the stream holds is refused
// before anything is allocated for it; the block is then made as one
// allocation and its arrays read straight into it.
#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/Native/Enlighten/Enlighten.h"

namespace Geo
{
// Aggregate initialisation in the order A, B, C, D. Ids compare field by field, so an id equals
// this one when all 128 bits are set; a default-made id is all zeros and differs from it.
const GeoGuid GeoGuid::Invalid = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

void* AnsiAllocator::AlignedMalloc(size_t size, size_t alignment, const char*)
{
    void* memory = nullptr;
    // posix_memalign wants a power of two that is a multiple of the pointer size, so smaller
    // alignments are raised to that. A request for zero bytes asks for one, because a zero size
    // may give null even on success, which callers would take for a refusal.
    if (posix_memalign(&memory, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1) != 0)
        return nullptr;
    return memory;
}

void AnsiAllocator::AlignedFree(void* memory)
{
    // Memory from posix_memalign goes back through plain free, and null is accepted.
    std::free(memory);
}

namespace
{
AnsiAllocator gBuiltin;
IGeoMemoryAllocator* gAllocator = &gBuiltin;
}  // namespace

// The pointer is kept, not owned, so the allocator must outlive its use here. AlignedFree goes to
// whichever allocator is set at that moment: swap allocators when no block from the old one is
// still to be freed.
void SetMemoryAllocator(IGeoMemoryAllocator* allocator)
{
    gAllocator = allocator != nullptr ? allocator : &gBuiltin;
}

IGeoMemoryAllocator* GetMemoryAllocator()
{
    return gAllocator;
}

void* AlignedMalloc(size_t size, size_t alignment, const char* tag)
{
    return gAllocator->AlignedMalloc(size, alignment, tag);
}

void AlignedFree(void* memory)
{
    // Null stops here, so a custom allocator is not asked to free it.
    if (memory != nullptr)
        gAllocator->AlignedFree(memory);
}

bool StreamHolds(const IGeoStream& stream, uint64_t count, size_t size)
{
    const int64_t left = stream.GetSize() - stream.GetPosition();
    // Dividing the bytes left, rather than multiplying count by size, keeps a huge count from
    // overflowing into a small product. With 100 bytes left and 24-byte items the quotient is 4,
    // so a count of 5 is refused. A position beyond the end makes `left` negative and is refused
    // too.
    return left >= 0 && (size == 0 || count <= static_cast<uint64_t>(left) / size);
}

size_t MemoryStream::Read(void* buffer, size_t size, size_t count)
{
    if (size == 0)
        return 0;
    // The subtraction can't wrap, because Read and SetPosition both keep m_At within the length.
    // Partial items stay unread: with 10 bytes left, a request for three 4-byte items returns 2
    // and leaves 2 bytes.
    const size_t whole = (m_Bytes.size() - m_At) / size;
    const size_t n = count < whole ? count : whole;
    if (n > 0)
        std::memcpy(buffer, m_Bytes.data() + m_At, n * size);
    m_At += n * size;
    return n;
}

bool MemoryStream::SetPosition(int64_t position)
{
    // A position equal to the length is accepted; it is the end, where the next Read returns 0.
    if (position < 0 || static_cast<uint64_t>(position) > m_Bytes.size())
        return false;
    m_At = static_cast<size_t>(position);
    return true;
}
}  // namespace Geo

namespace Enlighten
{
namespace
{
// Also keeps texel arithmetic in 32 bits: 4096 × 4096 texels of 4 bytes is 67,108,864, well inside
// an int32_t.
constexpr int32_t kMaxSide = 4096;
// A limit per array, applied whatever length the stream reports for itself.
constexpr uint64_t kMaxArrayBytes = 256ull << 20;

// Copies the stored bytes straight over `out`, so T must be a plain type stored in this machine's
// byte order. The readers chain these calls with ||, which makes the order in the chain the stored
// field order; moving one shifts the fields after it.
template <class T>
bool ReadValue(Geo::IGeoStream& stream, T& out)
{
    return stream.Read(&out, sizeof(T), 1) == 1;
}

// A count from a header: within the cap and within the bytes left.
bool Holds(const Geo::IGeoStream& stream, uint64_t count, size_t size)
{
    return count <= kMaxArrayBytes / size && Geo::StreamHolds(stream, count, size);
}

// Reads `count` items into an array of the block (checked by Holds first).
template <class T>
bool ReadItems(Geo::IGeoStream& stream, T* out, uint64_t count)
{
    // A short read gives false with part of the array already written, so the caller must free the
    // block.
    return count == 0 || stream.Read(out, sizeof(T), static_cast<size_t>(count)) == count;
}

bool SideOk(int32_t side, bool allowZero)
{
    return side <= kMaxSide && (allowZero ? side >= 0 : side > 0);
}

// One aligned allocation: the header, then each array at a 16-byte boundary.
struct Layout
{
    size_t size = 0;
    // Returns the offset of the new part. At size 40, adding 100 bytes rounds up to 48, returns 48
    // and leaves size at 148. The header has to be added first, since MakeBlock builds it at
    // offset 0.
    size_t Add(size_t bytes)
    {
        size = (size + 15) & ~size_t(15);
        const size_t at = size;
        size += bytes;
        return at;
    }
};

template <class Header>
Header* MakeBlock(const Layout& layout)
{
    void* memory = Geo::AlignedMalloc(layout.size, 16, "Enlighten block");
    if (memory == nullptr)
        return nullptr;
    // Clears the arrays and padding as well as the header, so nothing in the block is
    // indeterminate before the reads fill it.
    std::memset(memory, 0, layout.size);
    return new (memory) Header();
}

uint8_t* At(void* block, size_t offset)
{
    return static_cast<uint8_t*>(block) + offset;
}
}  // namespace

void FreeBlock(void* block)
{
    // The arrays lie inside the same allocation, so this one call releases them too. No destructor
    // runs, which suits headers made of plain numbers and pointers.
    Geo::AlignedFree(block);
}

InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0, platform = 0, count = 0;
    GeoGuid guid;
    // The platform is stored ahead of the GUID, unlike in the struct, so the fields are read
    // singly. The count is tested last, once the stream stands at the first point and the bytes
    // left are the points' own.
    if (!ReadValue(stream, magic) || magic != kInputWorkspaceMagic || !ReadValue(stream, platform) ||
        !ReadValue(stream, guid) || !ReadValue(stream, count) || !Holds(stream, count, sizeof(PointSample)))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(InputWorkspace));
    // With 8-byte pointers the header takes 32 bytes, so three 24-byte points start at 32 and the
    // block is 104 bytes.
    const size_t pointsAt = layout.Add(size_t(count) * sizeof(PointSample));
    InputWorkspace* block = MakeBlock<InputWorkspace>(layout);
    if (block == nullptr)
        return nullptr;
    block->m_SystemGuid = guid;
    block->m_Platform = platform;
    block->m_NumPoints = count;
    block->m_Points = reinterpret_cast<PointSample*>(At(block, pointsAt));
    // Can still fail after Holds, which relies on the size the stream reports rather than on bytes
    // delivered.
    if (!ReadItems(stream, block->m_Points, count))
    {
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    // Fields gather in a local header, so a refused one costs no allocation.
    RadSystemCore header{};
    if (!ReadValue(stream, magic) || magic != kRadSystemCoreMagic || !ReadValue(stream, header.m_Platform) ||
        !ReadValue(stream, header.m_Guid) || !ReadValue(stream, header.m_OutputWidth) ||
        !ReadValue(stream, header.m_OutputHeight) || !ReadValue(stream, header.m_EnvironmentResolution) ||
        !ReadValue(stream, header.m_AlbedoWidth) || !ReadValue(stream, header.m_AlbedoHeight) ||
        !ReadValue(stream, header.m_OutputFlags) || !ReadValue(stream, header.m_NumSamples))
        return nullptr;
    // The output must have at least one texel, while an albedo side may be zero.
    if (!SideOk(header.m_OutputWidth, false) || !SideOk(header.m_OutputHeight, false) ||
        !SideOk(header.m_AlbedoWidth, true) || !SideOk(header.m_AlbedoHeight, true) ||
        header.m_EnvironmentResolution < 0 || header.m_EnvironmentResolution > 256 ||
        !Holds(stream, header.m_NumSamples, sizeof(RadSample)))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(RadSystemCore));
    const size_t samplesAt = layout.Add(size_t(header.m_NumSamples) * sizeof(RadSample));
    RadSystemCore* block = MakeBlock<RadSystemCore>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    // Must follow the header copy, which would overwrite the pointer with the local header's null.
    block->m_Samples = reinterpret_cast<RadSample*>(At(block, samplesAt));
    bool ok = ReadItems(stream, block->m_Samples, header.m_NumSamples);
    // One sample outside the output refuses the whole block. For an output 8 texels wide, texelX
    // may be 0 to 7.
    for (uint32_t i = 0; ok && i < header.m_NumSamples; ++i)
    {
        const RadSample& sample = block->m_Samples[i];
        ok = sample.texelX >= 0 && sample.texelX < header.m_OutputWidth && sample.texelY >= 0 &&
             sample.texelY < header.m_OutputHeight;
    }
    if (!ok)
    {
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    RadProbeSetCore header{};
    // Holds counts whole probes of 12 bytes here, while the read below counts single floats, hence
    // its factor of 3.
    if (!ReadValue(stream, magic) || magic != kRadProbeSetCoreMagic || !ReadValue(stream, header.m_Platform) ||
        !ReadValue(stream, header.m_Guid) || !ReadValue(stream, header.m_EnvironmentResolution) ||
        !ReadValue(stream, header.m_NumProbes) || !Holds(stream, header.m_NumProbes, 3 * sizeof(float)))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(RadProbeSetCore));
    const size_t positionsAt = layout.Add(size_t(header.m_NumProbes) * 3 * sizeof(float));
    RadProbeSetCore* block = MakeBlock<RadProbeSetCore>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    block->m_Positions = reinterpret_cast<float*>(At(block, positionsAt));
    if (!ReadItems(stream, block->m_Positions, uint64_t(header.m_NumProbes) * 3))
    {
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

TextureAlbedoWorkspaceMaterialData* ReadTextureAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    TextureAlbedoWorkspaceMaterialData header{};
    if (!ReadValue(stream, magic) || magic != kAlbedoWorkspaceMagic || !ReadValue(stream, header.m_SystemGuid) ||
        !ReadValue(stream, header.m_Width) || !ReadValue(stream, header.m_Height) ||
        !ReadValue(stream, header.m_NumInstances))
        return nullptr;
    // Computed before the sides are checked, which is harmless: a negative side merely wraps in
    // unsigned arithmetic, and the product is not used until SideOk has accepted both.
    const uint64_t texels = uint64_t(header.m_Width) * uint64_t(header.m_Height);
    // Both arrays follow the header: together they must fit what is left.
    if (!SideOk(header.m_Width, true) || !SideOk(header.m_Height, true) ||
        !Holds(stream, header.m_NumInstances, sizeof(GeoGuid)) || !Holds(stream, texels, sizeof(int32_t)) ||
        !Geo::StreamHolds(stream, uint64_t(header.m_NumInstances) * sizeof(GeoGuid) + texels * sizeof(int32_t), 1))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(TextureAlbedoWorkspaceMaterialData));
    const size_t instancesAt = layout.Add(size_t(header.m_NumInstances) * sizeof(GeoGuid));
    const size_t texelsAt = layout.Add(size_t(texels) * sizeof(int32_t));
    auto* block = MakeBlock<TextureAlbedoWorkspaceMaterialData>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    block->m_Instances = reinterpret_cast<GeoGuid*>(At(block, instancesAt));
    block->m_TexelInstances = reinterpret_cast<int32_t*>(At(block, texelsAt));
    bool ok = ReadItems(stream, block->m_Instances, header.m_NumInstances) &&
              ReadItems(stream, block->m_TexelInstances, texels);
    for (uint64_t i = 0; ok && i < texels; ++i)
    {
        const int32_t index = block->m_TexelInstances[i];
        // The sign is tested before the cast, since -1 as unsigned would exceed any instance
        // count. With two instances, -1, 0 and 1 pass, while -2 and 2 refuse the block.
        ok = index >= -1 && (index < 0 || uint32_t(index) < header.m_NumInstances);
    }
    if (!ok)
    {
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

bool ConvertEndian(int mode, PrecomputedVisibilityData* data)
{
    // Succeeds without touching the data, as no bytes need swapping; any other mode is refused.
    return mode == 0 && data != nullptr;
}

bool GetTextureAlbedoSize(const RadSystemCore* core, int32_t& width, int32_t& height)
{
    // On false the caller's width and height keep their old values.
    if (core == nullptr)
        return false;
    width = core->m_AlbedoWidth;
    height = core->m_AlbedoHeight;
    return true;
}

uint32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace)
{
    return workspace != nullptr ? workspace->m_NumPoints : 0;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const TextureAlbedoWorkspaceMaterialData* workspace)
{
    // Sixteen bytes plus four per instance: 28 for three instances.
    return workspace != nullptr ? 16 + workspace->m_NumInstances * sizeof(uint32_t) : 0;
}

namespace
{
uint8_t ToByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // Adding a half rounds to nearest, as the cast truncates: 0.5 becomes 127.5, then 128.
    // Clamping first keeps the result within 0 to 255.
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
}  // namespace

bool UpdateMaterialInAlbedoTextures(const TextureAlbedoWorkspaceMaterialData* workspace, uint8_t* albedoTexture,
                                    uint8_t* emissionTexture, v128, int32_t width, int32_t height,
                                    const GeoGuid& instance, const GeoGuid&, const GeoGuid&, v128 albedoColour,
                                    v128 emissiveColour, v128, v128, void*)
{
    // The sizes must match exactly because the loop below indexes both the textures and the
    // workspace with the same running texel number.
    if (workspace == nullptr || emissionTexture == nullptr || width != workspace->m_Width ||
        height != workspace->m_Height)
        return false;
    int32_t wanted = -1;
    // The search runs to the end, so if a GUID is listed twice the later index wins and texels of
    // the earlier one are left alone.
    for (uint32_t i = 0; i < workspace->m_NumInstances; ++i)
    {
        if (workspace->m_Instances[i] == instance)
            wanted = static_cast<int32_t>(i);
    }
    // Needed before the texel loop: -1 also marks texels that belong to no object, and they would
    // all match.
    if (wanted < 0)
        return false;
    bool any = false;
    const uint8_t emission[4] = {ToByte(emissiveColour.x), ToByte(emissiveColour.y), ToByte(emissiveColour.z),
                                 ToByte(emissiveColour.w)};
    // Albedo alpha is fixed at 255, whereas the emission's fourth byte comes from the colour's w.
    const uint8_t albedo[4] = {ToByte(albedoColour.x), ToByte(albedoColour.y), ToByte(albedoColour.z), 255};
    for (int32_t i = 0; i < width * height; ++i)
    {
        if (workspace->m_TexelInstances[i] != wanted)
            continue;
        // Rows are packed with no padding. At width 8, texel (3, 2) is number 19 and starts at
        // byte 76.
        std::memcpy(emissionTexture + 4 * i, emission, 4);
        if (albedoTexture != nullptr)
            std::memcpy(albedoTexture + 4 * i, albedo, 4);
        any = true;
    }
    // Still false for a listed instance that owns no texel; neither texture has then been changed.
    return any;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, uint32_t index, DebugPoint& out)
{
    // `out` is left untouched when this fails.
    if (workspace == nullptr || index >= workspace->m_NumPoints)
        return false;
    const PointSample& point = workspace->m_Points[index];
    out.m_Index = index;
    std::memcpy(out.m_Position, point.position, sizeof(out.m_Position));
    out.m_Normal = point.normal[2];
    out.m_Flags = 0;
    out.m_Reserved = 0;
    return true;
}

bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, uint32_t index, LitDebugPoint& out,
                                    const InputLightingBuffer& lighting)
{
    // The index is checked against both counts, since the lighting buffer carries its own and
    // starts at 0 points.
    if (workspace == nullptr || index >= workspace->m_NumPoints || index >= lighting.m_NumPoints ||
        lighting.m_Values == nullptr)
        return false;
    // Values advance four floats a point but three are copied: point 5 takes floats 20 to 22 and
    // skips 23.
    std::memcpy(out.m_Colour, lighting.m_Values + 4 * index, sizeof(out.m_Colour));
    return true;
}
}  // namespace Enlighten
