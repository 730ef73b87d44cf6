// Memory hooks and the readers of the precomputed blocks. Each reader takes
// the header, then reads every array in pieces into a growing buffer, so a
// count that promises more than the stream holds costs no more memory than
// the bytes that did arrive; the block is then made as one allocation.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Platform/Enlighten/Enlighten.h"

namespace Geo
{
const GeoGuid GeoGuid::Invalid = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

void* AnsiAllocator::AlignedMalloc(size_t size, size_t alignment, const char*)
{
    // posix_memalign accepts only powers of two that are multiples of the pointer size, so smaller
    // alignments are raised to that. A request for 0 bytes becomes 1, so that success always gives
    // a real pointer and null means failure.
    void* memory = nullptr;
    if (posix_memalign(&memory, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1) != 0)
        return nullptr;
    return memory;
}

void AnsiAllocator::AlignedFree(void* memory)
{
    std::free(memory);
}

namespace
{
AnsiAllocator gBuiltin;
// Starts at the built-in allocator and is never null, so the functions below call through it
// without a test.
IGeoMemoryAllocator* gAllocator = &gBuiltin;
}  // namespace

// Null restores the built-in allocator. Memory is freed through whichever allocator is installed
// at that moment, so a change while blocks are still alive would hand them to one that did not
// make them.
void SetMemoryAllocator(IGeoMemoryAllocator* allocator)
{
    gAllocator = allocator != nullptr ? allocator : &gBuiltin;
}

void* AlignedMalloc(size_t size, size_t alignment, const char* tag)
{
    return gAllocator->AlignedMalloc(size, alignment, tag);
}

void AlignedFree(void* memory)
{
    if (memory != nullptr)
        gAllocator->AlignedFree(memory);
}
}  // namespace Geo

namespace Enlighten
{
namespace
{
// Largest side of a texture. At 4096 by 4096 there are 16777216 texels, so a texel count still
// fits an int32_t and four bytes for each come to 64 MiB, below the array cap.
constexpr int32_t kMaxSide = 4096;
constexpr uint64_t kMaxArrayBytes = 256ull << 20;
constexpr size_t kPiece = 64 * 1024;

// Copies raw bytes into the value, so T must be trivially copyable and the stream must hold it in
// this machine's layout and byte order. An incomplete item counts as failure.
template <class T>
bool ReadValue(Geo::IGeoStream& stream, T& out)
{
    return stream.Read(&out, sizeof(T), 1) == 1;
}

// Reads count items of `size` bytes; false on a short read or a size past the cap.
bool ReadArray(Geo::IGeoStream& stream, uint64_t count, size_t size, std::vector<uint8_t>& out)
{
    out.clear();
    // Dividing the cap avoids the overflow that count * size could have. With 12-byte items the
    // largest accepted count is 22369621.
    if (count > kMaxArrayBytes / size)
        return false;
    uint64_t left = count * size;
    while (left > 0)
    {
        // For 100000 bytes the pieces are 65536 and then 34464. A count of 0 skips the loop and
        // succeeds with an empty buffer.
        const size_t piece = left < kPiece ? static_cast<size_t>(left) : kPiece;
        const size_t at = out.size();
        out.resize(at + piece);
        if (stream.Read(out.data() + at, 1, piece) != piece)
            return false;
        left -= piece;
    }
    return true;
}

// The upper limit is inclusive. Zero is allowed only where a texture may be absent, as with the
// albedo sides; an output side must be at least 1.
bool SideOk(int32_t side, bool allowZero)
{
    return side <= kMaxSide && (allowZero ? side >= 0 : side > 0);
}

// One aligned allocation: the header, then each array at a 16-byte boundary.
struct Layout
{
    size_t size = 0;
    // Rounds the running size up to a multiple of 16, returns that as the array's offset and then
    // grows by the array. After a 40-byte header, 24 bytes are placed at 48 and the size becomes
    // 72. Offsets must be used with the same order of Add calls that produced them.
    size_t Add(size_t bytes)
    {
        size = (size + 15) & ~size_t(15);
        const size_t at = size;
        size += bytes;
        return at;
    }
};

// The header must have been the first thing added to the layout, since it is built at offset 0.
// The base is 16-byte aligned, which is what makes the aligned offsets aligned addresses. Null
// means the allocator had no memory.
template <class Header>
Header* MakeBlock(const Layout& layout)
{
    void* memory = Geo::AlignedMalloc(layout.size, 16, "Enlighten block");
    if (memory == nullptr)
        return nullptr;
    // Clearing the whole block also gives the gaps between arrays a fixed content.
    std::memset(memory, 0, layout.size);
    return new (memory) Header();
}

uint8_t* At(void* block, size_t offset)
{
    return static_cast<uint8_t*>(block) + offset;
}
}  // namespace

// One call releases the header and its arrays, as the array pointers lead into the same
// allocation. They must not be freed on their own or used afterwards. Null is accepted.
void FreeBlock(void* block)
{
    Geo::AlignedFree(block);
}

// The caller owns the result and gives it back with FreeBlock. Null stands for a wrong magic, a
// short stream, too large a count or no memory. The unnamed argument has no influence.
InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0, platform = 0, count = 0;
    GeoGuid guid;
    std::vector<uint8_t> points;
    // The chain of conditions is also the stream's field order: each test reads on from where the
    // last one stopped, and the first failure ends the reading. Reordering the operands would
    // change the format.
    if (!ReadValue(stream, magic) || magic != kInputWorkspaceMagic || !ReadValue(stream, platform) ||
        !ReadValue(stream, guid) || !ReadValue(stream, count) ||
        !ReadArray(stream, count, sizeof(PointSample), points))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(InputWorkspace));
    const size_t pointsAt = layout.Add(points.size());
    InputWorkspace* block = MakeBlock<InputWorkspace>(layout);
    if (block == nullptr)
        return nullptr;
    block->m_SystemGuid = guid;
    block->m_Platform = platform;
    block->m_NumPoints = count;
    block->m_Points = reinterpret_cast<PointSample*>(At(block, pointsAt));
    std::memcpy(block->m_Points, points.data(), points.size());
    return block;
}

// Beyond reading, this checks the sizes and every sample's texel, so a block that is returned has
// samples that lie inside its output texture.
RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    RadSystemCore header {};
    std::vector<uint8_t> samples;
    if (!ReadValue(stream, magic) || magic != kRadSystemCoreMagic || !ReadValue(stream, header.m_Platform) ||
        !ReadValue(stream, header.m_Guid) || !ReadValue(stream, header.m_OutputWidth) ||
        !ReadValue(stream, header.m_OutputHeight) || !ReadValue(stream, header.m_EnvironmentResolution) ||
        !ReadValue(stream, header.m_AlbedoWidth) || !ReadValue(stream, header.m_AlbedoHeight) ||
        !ReadValue(stream, header.m_OutputFlags) || !ReadValue(stream, header.m_NumSamples))
        return nullptr;
    // The sides are checked before the sample array is read, so a bad header is refused early and
    // the texel test below has sound limits to compare with.
    if (!SideOk(header.m_OutputWidth, false) || !SideOk(header.m_OutputHeight, false) ||
        !SideOk(header.m_AlbedoWidth, true) || !SideOk(header.m_AlbedoHeight, true) ||
        header.m_EnvironmentResolution < 0 || header.m_EnvironmentResolution > 256)
        return nullptr;
    if (!ReadArray(stream, header.m_NumSamples, sizeof(RadSample), samples))
        return nullptr;
    for (size_t i = 0; i < header.m_NumSamples; ++i)
    {
        RadSample sample;
        // Samples sit in a byte buffer at this point, so each is copied out rather than read
        // through a cast pointer.
        std::memcpy(&sample, samples.data() + i * sizeof(RadSample), sizeof(RadSample));
        // For an output 8 texels wide, x may run from 0 to 7. One sample outside rejects the whole
        // block.
        if (sample.texelX < 0 || sample.texelX >= header.m_OutputWidth || sample.texelY < 0 ||
            sample.texelY >= header.m_OutputHeight)
            return nullptr;
    }
    Layout layout;
    layout.Add(sizeof(RadSystemCore));
    const size_t samplesAt = layout.Add(samples.size());
    RadSystemCore* block = MakeBlock<RadSystemCore>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    // Must come after the header assignment, which overwrites every member including this pointer.
    block->m_Samples = reinterpret_cast<RadSample*>(At(block, samplesAt));
    std::memcpy(block->m_Samples, samples.data(), samples.size());
    return block;
}

// Positions are three floats for each probe, kept as one flat array: probe 2 starts at float 6.
RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    RadProbeSetCore header {};
    std::vector<uint8_t> positions;
    if (!ReadValue(stream, magic) || magic != kRadProbeSetCoreMagic || !ReadValue(stream, header.m_Platform) ||
        !ReadValue(stream, header.m_Guid) || !ReadValue(stream, header.m_EnvironmentResolution) ||
        !ReadValue(stream, header.m_NumProbes) || !ReadArray(stream, header.m_NumProbes, 3 * sizeof(float), positions))
        return nullptr;
    Layout layout;
    layout.Add(sizeof(RadProbeSetCore));
    const size_t positionsAt = layout.Add(positions.size());
    RadProbeSetCore* block = MakeBlock<RadProbeSetCore>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    block->m_Positions = reinterpret_cast<float*>(At(block, positionsAt));
    std::memcpy(block->m_Positions, positions.data(), positions.size());
    return block;
}

TextureAlbedoWorkspaceMaterialData* ReadTextureAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream, uint32_t)
{
    uint32_t magic = 0;
    TextureAlbedoWorkspaceMaterialData header {};
    std::vector<uint8_t> instances, texels;
    if (!ReadValue(stream, magic) || magic != kAlbedoWorkspaceMagic || !ReadValue(stream, header.m_SystemGuid) ||
        !ReadValue(stream, header.m_Width) || !ReadValue(stream, header.m_Height) ||
        !ReadValue(stream, header.m_NumInstances))
        return nullptr;
    // The sides must pass before their product is used as a count, since a negative side would
    // turn into a huge unsigned number. Zero sides are fine and give an empty texel array.
    if (!SideOk(header.m_Width, true) || !SideOk(header.m_Height, true) ||
        !ReadArray(stream, header.m_NumInstances, sizeof(GeoGuid), instances) ||
        !ReadArray(stream, uint64_t(header.m_Width) * uint64_t(header.m_Height), sizeof(int32_t), texels))
        return nullptr;
    for (size_t i = 0; i < texels.size(); i += sizeof(int32_t))
    {
        int32_t index;
        std::memcpy(&index, texels.data() + i, sizeof(index));
        // A texel holds an index into the instance array, or -1 for no instance. With 3 instances
        // the accepted values are -1 to 2; with none, only -1. The update function relies on this
        // range when it compares texels.
        if (index < -1 || (index >= 0 && uint32_t(index) >= header.m_NumInstances))
            return nullptr;
    }
    Layout layout;
    layout.Add(sizeof(TextureAlbedoWorkspaceMaterialData));
    const size_t instancesAt = layout.Add(instances.size());
    const size_t texelsAt = layout.Add(texels.size());
    auto* block = MakeBlock<TextureAlbedoWorkspaceMaterialData>(layout);
    if (block == nullptr)
        return nullptr;
    *block = header;
    block->m_Instances = reinterpret_cast<GeoGuid*>(At(block, instancesAt));
    block->m_TexelInstances = reinterpret_cast<int32_t*>(At(block, texelsAt));
    std::memcpy(block->m_Instances, instances.data(), instances.size());
    std::memcpy(block->m_TexelInstances, texels.data(), texels.size());
    return block;
}

// Only mode 0 succeeds, and it leaves the data as it is. Every other mode is refused, as is null
// data.
bool ConvertEndian(int mode, PrecomputedVisibilityData* data)
{
    return mode == 0 && data != nullptr;
}

// Leaves both outputs untouched when there is no core, so callers must look at the result first.
// Either side may be 0.
bool GetTextureAlbedoSize(const RadSystemCore* core, int32_t& width, int32_t& height)
{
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

// Sixteen bytes plus four for each instance, so 10 instances need 56. A null workspace needs 0,
// while one without instances still needs 16.
size_t CalcMaterialGuidsLookupWorkspaceSize(const TextureAlbedoWorkspaceMaterialData* workspace)
{
    return workspace != nullptr ? 16 + workspace->m_NumInstances * sizeof(uint32_t) : 0;
}

namespace
{
uint8_t ToByte(float value)
{
    // Clamping first keeps the scaled value within a byte; adding a half then rounds to nearest.
    // For example 0.5 becomes 127.5, then 128, while 2.0 is held at 255.
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}
}  // namespace

// Paints one instance's colours into every texel that belongs to it and leaves the others alone.
// Both textures hold four bytes a texel in rows without gaps and must have exactly the workspace's
// size. The emission texture is required, the albedo texture optional. True means that at least
// one texel was written.
bool UpdateMaterialInAlbedoTextures(const TextureAlbedoWorkspaceMaterialData* workspace, uint8_t* albedoTexture,
                                    uint8_t* emissionTexture, v128, int32_t width, int32_t height,
                                    const GeoGuid& instance, const GeoGuid&, const GeoGuid&, v128 albedoColour,
                                    v128 emissiveColour, v128, v128, void*)
{
    if (workspace == nullptr || emissionTexture == nullptr || width != workspace->m_Width ||
        height != workspace->m_Height)
        return false;
    int32_t wanted = -1;
    for (uint32_t i = 0; i < workspace->m_NumInstances; ++i)
    {
        // The search runs to the end, so if a guid occurs twice the last index is used.
        if (workspace->m_Instances[i] == instance)
            wanted = static_cast<int32_t>(i);
    }
    // Stopping here also keeps -1 from being searched for, which would match the texels that
    // belong to no instance.
    if (wanted < 0)
        return false;
    bool any = false;
    const uint8_t emission[4] = {ToByte(emissiveColour.x), ToByte(emissiveColour.y), ToByte(emissiveColour.z),
                                 ToByte(emissiveColour.w)};
    // Albedo alpha is fixed at 255, whereas emission above takes its fourth byte from the colour's
    // w.
    const uint8_t albedo[4] = {ToByte(albedoColour.x), ToByte(albedoColour.y), ToByte(albedoColour.z), 255};
    for (int32_t i = 0; i < width * height; ++i)
    {
        if (workspace->m_TexelInstances[i] != wanted)
            continue;
        std::memcpy(emissionTexture + 4 * i, emission, 4);
        if (albedoTexture != nullptr)
            std::memcpy(albedoTexture + 4 * i, albedo, 4);
        any = true;
    }
    return any;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, uint32_t index, DebugPoint& out)
{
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
    // The lighting buffer has its own point count, so the index must lie within both. On failure
    // the output is not touched.
    if (workspace == nullptr || index >= workspace->m_NumPoints || index >= lighting.m_NumPoints ||
        lighting.m_Values == nullptr)
        return false;
    // Values come four to a point, so point 3 starts at value 12.
    std::memcpy(out.m_Colour, lighting.m_Values + 4 * index, sizeof(out.m_Colour));
    return true;
}
}  // namespace Enlighten
