// Contexts and handles: a handle made from linked data keeps its inputs'
// values between computations; a start computes the pushed outputs one by one
// (asking for image inputs through the lock callback, memory through the
// malloc callback), reports each through the output callback and keeps its
// pixels until they are taken. A computation whose working memory exceeds
// the handle's budget reports running out of memory, as often as the budget
// grows, and then computes all the same.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Platform/Native/Substance/KitInternal.h"
#include "Platform/Native/Substance/SubstancePackage.h"

using namespace substancekit;

// Callbacks are stored under one general function type, indexed by kind; null means not set.
// Handles keep a pointer to their context and use its callbacks even while being released, so it
// must outlive them.
struct SubstanceContext_
{
    void* device = nullptr;
    void (*callbacks[16])(void) = {};
};

// Two numberings of inputs meet here. Callers count only the non-constant inputs, while
// data.inputs and images count all linked ones; inputIndices translates from the first to the
// second.
struct SubstanceHandle_
{
    SubstanceContext_* context = nullptr;
    // The handle's own copy; pushed numeric values overwrite the inputs' values in it and stay
    // until the next push.
    LinkedData data;
    std::vector<size_t> inputIndices;  // the handle's inputs: the non-constant ones, in order
    // These point at the caller's records and are not owned, so a record has to stay alive for as
    // long as a start may read it.
    std::vector<const SubstanceTextureInput_*> images;  // per linked input, the pushed image record
    // Identifiers of the outputs to compute at the next start, without duplicates.
    std::vector<uint32_t> pending;
    // Finished textures by output identifier. Their buffers belong to the handle until
    // substanceHandleGetOutputs hands them over.
    std::map<uint32_t, SubstanceTexture_> results;
    // In bytes; 0 turns the budget check off.
    uint64_t memoryBudget = 0;
};

namespace
{
using MallocFn = void* (*)(size_t, size_t);
using FreeFn = void (*)(void*);
using OutputFn = void (*)(SubstanceHandle_*, unsigned, size_t);
using MemoryFn = void (*)(SubstanceHandle_*, int);
using LockFn = void (*)(SubstanceHandle_*, size_t, unsigned, SubstanceTextureInput_**, const SubstanceTextureInput_*);
using UnlockFn = void (*)(SubstanceHandle_*, size_t, unsigned, SubstanceTextureInput_*);

// The cast is unchecked, so F must be the signature that belongs to the kind. A callback that
// isn't set comes back as null, which callers test before calling.
template <class F>
F Callback(const SubstanceHandle_& handle, int kind)
{
    return reinterpret_cast<F>(handle.context->callbacks[kind]);
}

// Release decides how to free by looking at the free callback alone. The malloc and free callbacks
// must therefore be set as a pair and not changed while buffers are still held.
void* Allocate(const SubstanceHandle_& handle, size_t bytes)
{
    if (MallocFn allocate = Callback<MallocFn>(handle, kSubstanceCallbackMalloc))
        return allocate(bytes, 16);
    // aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes become 32.
    return std::aligned_alloc(16, (bytes + 15) & ~size_t(15));
}

void Release(const SubstanceHandle_& handle, void* memory)
{
    if (FreeFn release = Callback<FreeFn>(handle, kSubstanceCallbackFree))
        release(memory);
    else
        std::free(memory);
}

// Returns the first input with this identifier, or null. The index is the position among all
// linked inputs, which fits handle.images but not the numbering callers use.
const LinkedInput* FindInput(const SubstanceHandle_& handle, uint32_t id, size_t* index = nullptr)
{
    for (size_t i = 0; i < handle.data.inputs.size(); ++i)
        if (handle.data.inputs[i].id == id)
        {
            if (index != nullptr)
                *index = i;
            return &handle.data.inputs[i];
        }
    return nullptr;
}

const LinkedSource* FindSource(const SubstanceHandle_& handle, uint32_t id)
{
    for (const LinkedSource& s : handle.data.sources)
        if (s.id == id)
            return &s;
    return nullptr;
}

struct Rgba
{
    float c[4];
};

// Reads the value as last pushed; an identifier that no input has gives transparent black.
Rgba Colour(const SubstanceHandle_& handle, uint32_t input)
{
    Rgba out = {{0, 0, 0, 0}};
    if (const LinkedInput* linked = FindInput(handle, input))
        for (int i = 0; i < 4; ++i)
            out.c[i] = linked->values[i];
    return out;
}

// An input's value as a whole number within [low, high]: clamped while still
// a float, since a float beyond int's range (or NaN) has no int value.
int ClampedWhole(float value, int low, int high)
{
    // The negated test sends NaN to low as well.
    if (!(value >= float(low)))
        return low;
    if (value >= float(high))
        return high;
    // Cuts off the fraction: 3.7 gives 3.
    return int(value);
}

// Sizes are held as powers of two: values 9 and 8 mean 512 by 256. A size input, where the source
// has one, replaces both stored sides.
void SourceSize(const SubstanceHandle_& handle, const LinkedSource& source, int& width, int& height)
{
    int wl = source.widthLog2, hl = source.heightLog2;
    if (const LinkedInput* size = FindInput(handle, source.inputSize))
    {
        wl = ClampedWhole(size->values[0], 0, kMaxSizeLog2);
        hl = ClampedWhole(size->values[1], 0, kMaxSizeLog2);
    }
    width = 1 << wl;
    height = 1 << hl;
}

// The image input's pixel at (x, y) of a w x h output, nearest, RGBA 8 bits;
// transparent black without pixels.
Rgba ImagePixel(const SubstanceTextureInput_* image, int x, int y, int w, int h)
{
    Rgba out = {{0, 0, 0, 0}};
    if (image == nullptr || image->mTexture.buffer == nullptr || image->mTexture.pixelFormat != 0 ||
        image->mTexture.level0Width == 0 || image->mTexture.level0Height == 0)
        return out;
    const int iw = image->mTexture.level0Width, ih = image->mTexture.level0Height;
    // Scales by whole-number division: at x = 511 of 512 with an image 256 wide, the column is
    // 255. As x stays below w, the result stays inside the image.
    const int ix = x * iw / w, iy = y * ih / h;
    // Rows are taken as tightly packed, four bytes a pixel.
    const uint8_t* p = static_cast<const uint8_t*>(image->mTexture.buffer) + (size_t(iy) * iw + ix) * 4;
    for (int i = 0; i < 4; ++i)
        out.c[i] = p[i] / 255.0f;
    return out;
}

// Evaluates one pixel from the current input values; the kind decides how inputA and inputB are
// used. A kind not listed is a uniform colour from inputA.
Rgba SourcePixel(const SubstanceHandle_& handle, const LinkedSource& source, int x, int y, int w, int h)
{
    switch (source.kind)
    {
    case kOutputChecker:
    {
        const LinkedInput* tiles = FindInput(handle, source.inputTiles);
        const int count = tiles != nullptr ? ClampedWhole(tiles->values[0], 1, 1024) : 2;
        // Adds the tile column and row; an odd sum takes the second colour. With 2 tiles over 8 by
        // 8 pixels, (5, 1) lies in column 1, row 0, so it uses inputB.
        const bool second = ((x * count / w) + (y * count / h)) % 2 != 0;
        return Colour(handle, second ? source.inputB : source.inputA);
    }
    case kOutputGradient:
    {
        const Rgba a = Colour(handle, source.inputA), b = Colour(handle, source.inputB);
        // Dividing by w - 1 lets the last column reach the second colour: five columns give 0,
        // 0.25, 0.5, 0.75 and 1. A single column would divide by zero and takes the first colour.
        const float f = w > 1 ? float(x) / float(w - 1) : 0.0f;
        Rgba out;
        for (int i = 0; i < 4; ++i)
            out.c[i] = a.c[i] + (b.c[i] - a.c[i]) * f;
        return out;
    }
    case kOutputImage:
    {
        size_t index = 0;
        if (FindInput(handle, source.inputA, &index) == nullptr)
            return Rgba{{0, 0, 0, 0}};
        return ImagePixel(handle.images[index], x, y, w, h);
    }
    default:
        return Colour(handle, source.inputA);
    }
}

uint8_t ToByte(float v)
{
    if (!(v > 0.0f))  // NaN too: a colour read from a package may be anything
        return 0;
    v = std::min(v, 1.0f);
    // Rounds to nearest: 0.5 becomes 128.
    return uint8_t(int(v * 255.0f + 0.5f));
}

// Level 0 of a linked output, RGBA 8 bits, rows from y = 0.
std::vector<uint8_t> RenderLevel0(const SubstanceHandle_& handle, const LinkedOutput& output, int w, int h)
{
    // Each output channel may come from a different source, so the lookups are done once here,
    // ahead of the pixel loops. A source that isn't found leaves null.
    const LinkedSource* sources[4];
    for (int c = 0; c < 4; ++c)
        sources[c] = FindSource(handle, output.channels[c].sourceOutput);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const SubstanceLinkerChannel_& channel = output.channels[c];
                // The mask keeps the channel number within the four values of a colour. A missing
                // source counts as 0.
                float v = sources[c] != nullptr ? SourcePixel(handle, *sources[c], x, y, w, h).c[channel.sourceChannel & 3] : 0;
                if (output.levelsApply)
                    v = channel.levelLow + v * (channel.levelHigh - channel.levelLow);
                pixels[(size_t(y) * w + x) * 4 + c] = ToByte(v);
            }
    return pixels;
}

// Averages 2 by 2 pixels for the next smaller level; no side goes below 1.
std::vector<uint8_t> HalveLevel(const std::vector<uint8_t>& level, int w, int h)
{
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    std::vector<uint8_t> out(size_t(hw) * size_t(hh) * 4);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        // Clamping matters once a side has shrunk to 1: going from 4 x 1 to 2 x 1,
                        // the single row is counted twice in place of reading past the end.
                        const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                        sum += level[(size_t(sy) * w + sx) * 4 + c];
                    }
                // Adding 2 rounds to nearest: a sum of 10 gives 3.
                out[(size_t(y) * hw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

// Moves bit n to bit 2n, leaving gaps for the other coordinate: 101 becomes 10001.
uint32_t Spread(uint32_t v)
{
    uint32_t out = 0;
    for (int bit = 0; bit < 16; ++bit)
        out |= ((v >> bit) & 1u) << (2 * bit);
    return out;
}

// Block (x, y)'s place: x and y interleaved (x in the even bits) over the
// smaller side's square, the rest of the longer side above.
uint32_t BlockIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    // For 4 x 2 blocks the square is 2 x 2, so shift is 1. Block (3, 1) takes bit 0 from x, bit 1
    // from y and a rest of 1 above them: 1 + 2 + 4 = 7, the last of the eight places. The places
    // are free of gaps and overlaps when both sides are powers of two.
    const uint32_t smaller = std::min(blocksX, blocksY);
    int shift = 0;
    while ((1u << shift) < smaller)
        ++shift;
    const uint32_t low = (1u << shift) - 1u;
    const uint32_t rest = blocksX < blocksY ? (y >> shift) : (x >> shift);
    return Spread(x & low) | (Spread(y & low) << 1) | (rest << (2 * shift));
}

// Opaque 4-bit PVRTC: each 4 x 4 block holds its mean colour as both of its
// colours and modulation 0, which decodes to a smooth picture of the means.
std::vector<uint8_t> EncodePVRTC(const std::vector<uint8_t>& rgba, int w, int h)
{
    // Never fewer than 2 x 2 blocks, so even a 1 x 1 level takes 32 bytes.
    const int blocksX = std::max(w, 8) / 4, blocksY = std::max(h, 8) / 4;
    std::vector<uint8_t> out(size_t(blocksX) * size_t(blocksY) * 8, 0);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            int sum[3] = {0, 0, 0};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Levels smaller than the block grid repeat their last column and row.
                    const int px = std::min(w - 1, bx * 4 + x), py = std::min(h - 1, by * 4 + y);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[(size_t(py) * w + px) * 4 + c];
                }
            const int r = sum[0] / 16, g = sum[1] / 16, b = sum[2] / 16;
            // Bit 15 marks the colour as opaque. The first colour has just four bits of blue,
            // placed from bit 1 so that bit 0 stays clear, while the second has five: a mean blue
            // of 50 is stored as 3 and as 6.
            const uint32_t colourA = 0x8000u | uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 | uint32_t(b >> 4) << 1;
            const uint32_t colourB = 0x8000u | uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 | uint32_t(b >> 3);
            const uint32_t word = colourA | (colourB << 16);
            uint8_t* block = &out[size_t(BlockIndex(uint32_t(bx), uint32_t(by), uint32_t(blocksX), uint32_t(blocksY))) * 8];
            // The colours fill the upper half of the eight bytes; the lower half keeps the zeros
            // it was created with, the modulation.
            for (int i = 0; i < 4; ++i)
                block[4 + i] = uint8_t(word >> (8 * i));
        }
    return out;
}

// Counts down to 1 x 1 along the longer side: 256 x 64 has 9 levels. A mipmaps value of 0 asks for
// all of them, and a larger request than the full chain is cut to it.
int LevelCount(const LinkedOutput& output, int w, int h)
{
    int full = 1;
    for (int side = std::max(w, h); side > 1; side /= 2)
        ++full;
    return output.mipmaps == 0 ? full : std::min<int>(int(output.mipmaps), full);
}

// Every level of the output back to back; empty when the memory is refused.
bool Compute(SubstanceHandle_& handle, const LinkedOutput& output, SubstanceTexture_& texture)
{
    const LinkedSource* first = FindSource(handle, output.channels[0].sourceOutput);
    // The source of the first channel sets the size for the whole output, and the other channels
    // are sampled at that size. Without that source the output is one pixel.
    int w = 1, h = 1;
    if (first != nullptr)
        SourceSize(handle, *first, w, h);
    const int levels = LevelCount(output, w, h);
    std::vector<uint8_t> chain;
    std::vector<uint8_t> level = RenderLevel0(handle, output, w, h);
    int lw = w, lh = h;
    for (int k = 0; k < levels; ++k)
    {
        // Encodes a copy, because the next level must be halved from the plain pixels.
        const std::vector<uint8_t> encoded = output.format == kSubstanceFormatPVRTC4 ? EncodePVRTC(level, lw, lh) : level;
        chain.insert(chain.end(), encoded.begin(), encoded.end());
        if (k + 1 < levels)
        {
            level = HalveLevel(level, lw, lh);
            lw = std::max(1, lw / 2);
            lh = std::max(1, lh / 2);
        }
    }
    // Memory is asked for after rendering, when the exact size is known. On refusal the texture is
    // left untouched.
    void* buffer = Allocate(handle, chain.size());
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, chain.data(), chain.size());
    texture.buffer = buffer;
    texture.level0Width = uint16_t(w);
    texture.level0Height = uint16_t(h);
    texture.pixelFormat = uint8_t(output.format);
    texture.channelsOrder = 0;
    // A full chain that was asked for as 0 is reported as 0 again, not as its number of levels.
    texture.mipmapCount = uint8_t(output.mipmaps == 0 ? 0 : levels);
    texture.pad = 0;
    return true;
}

// The index is written only when the output is found; it is the same number
// substanceHandleGetOutputDesc takes.
const LinkedOutput* FindOutput(const SubstanceHandle_& handle, uint32_t id, unsigned* index)
{
    for (size_t i = 0; i < handle.data.outputs.size(); ++i)
        if (handle.data.outputs[i].id == id)
        {
            *index = unsigned(i);
            return &handle.data.outputs[i];
        }
    return nullptr;
}

// Asks the engine for every image input the pushed outputs read.
void LockImages(SubstanceHandle_& handle, bool lock)
{
    // Goes by the callers' input numbering, since i is what the callbacks receive, and translates
    // it for the handle's own tables.
    for (size_t i = 0; i < handle.inputIndices.size(); ++i)
    {
        const LinkedInput& input = handle.data.inputs[handle.inputIndices[i]];
        if (input.type != 5)
            continue;
        // Which images count depends on handle.pending, so the same list must be in place when
        // locking and when unlocking.
        bool read = false;
        for (uint32_t id : handle.pending)
        {
            unsigned index = 0;
            const LinkedOutput* output = FindOutput(handle, id, &index);
            for (int c = 0; output != nullptr && c < 4; ++c)
                if (const LinkedSource* s = FindSource(handle, output->channels[c].sourceOutput))
                    read = read || (s->kind == kOutputImage && s->inputA == input.id);
        }
        if (!read)
            continue;
        SubstanceTextureInput_* current = const_cast<SubstanceTextureInput_*>(handle.images[handle.inputIndices[i]]);
        if (lock)
        {
            // Describes the image wished for, 256 by 256 with one level; it lives only for the
            // duration of the call.
            SubstanceTextureInput_ preferred = {};
            preferred.level0Width = 256;
            preferred.level0Height = 256;
            preferred.pixelFormat = 0;
            preferred.mipmapCount = 1;
            if (LockFn callback = Callback<LockFn>(handle, kSubstanceCallbackInputImageLock))
                callback(&handle, 0, unsigned(i), &current, &preferred);
        }
        else if (UnlockFn callback = Callback<UnlockFn>(handle, kSubstanceCallbackInputImageUnlock))
            callback(&handle, 0, unsigned(i), current);
    }
}

// Adds up the working memory of the pending outputs, taking the first channel's source for each.
void CheckMemory(SubstanceHandle_& handle)
{
    uint64_t needed = 0;
    for (uint32_t id : handle.pending)
    {
        unsigned index = 0;
        if (const LinkedOutput* output = FindOutput(handle, id, &index))
            if (const LinkedSource* s = FindSource(handle, output->channels[0].sourceOutput))
                needed += uint64_t(s->workingKiB) * 1024;
    }
    MemoryFn report = Callback<MemoryFn>(handle, kSubstanceCallbackOutOfMemory);
    // The callback is expected to raise the budget through the handle, so the budget is read again
    // each time round. If 8 MiB are needed and 2 MiB are allowed, raising to 4 and then 8 gives
    // two reports. An unchanged budget ends the loop, which could otherwise run forever.
    while (report != nullptr && handle.memoryBudget != 0 && needed > handle.memoryBudget)
    {
        const uint64_t before = handle.memoryBudget;
        report(&handle, 0);
        if (handle.memoryBudget == before)
            break;
    }
}
}  // namespace

extern "C" {
int substanceContextInitImpl(SubstanceContext_** context, void* device, unsigned, unsigned)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    *context = new SubstanceContext_;
    (*context)->device = device;
    return kSubstanceOk;
}

// Passing null clears the callback; for memory this brings back the standard allocator.
int substanceContextSetCallback(SubstanceContext_* context, int kind, void (*function)(void))
{
    if (context == nullptr || kind < 0 || kind >= 16)
        return kSubstanceInvalidArgument;
    context->callbacks[kind] = function;
    return kSubstanceOk;
}

// Handles made from this context must be released first, as freeing their results goes through it.
// A null context is accepted.
int substanceContextRelease(SubstanceContext_* context)
{
    delete context;
    return kSubstanceOk;
}

int substanceHandleInit(SubstanceHandle_** handle, SubstanceContext_* context, const void* linkedData, size_t size)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceInvalidArgument;
    // Read into a local first, so that bad data leaves the caller's pointer untouched and nothing
    // to free.
    LinkedData data;
    if (!ReadLinkedData(linkedData, size, data))
        return kSubstanceInvalidData;
    SubstanceHandle_* made = new SubstanceHandle_;
    made->context = context;
    made->data = std::move(data);
    // One entry for each linked input, constant ones included, to match the index FindInput gives.
    made->images.assign(made->data.inputs.size(), nullptr);
    for (size_t i = 0; i < made->data.inputs.size(); ++i)
        if (!made->data.inputs[i].constant)
            made->inputIndices.push_back(i);
    *handle = made;
    return kSubstanceOk;
}

int substanceHandleRelease(SubstanceHandle_* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    // Frees the results nobody took. Those already handed over are no longer in the map and remain
    // the caller's.
    for (auto& [id, texture] : handle->results)
        Release(*handle, texture.buffer);
    delete handle;
    return kSubstanceOk;
}

// Takes over the memory budget alone. Calling it from within the out-of-memory callback is what
// lets CheckMemory go on.
int substanceHandleSwitchHard(SubstanceHandle_* handle, int, const SubstanceHardResources_* resources, const void*,
                              const void*)
{
    if (handle == nullptr || resources == nullptr)
        return kSubstanceInvalidArgument;
    handle->memoryBudget = resources->systemMemoryBudget;
    return kSubstanceOk;
}

int substanceHandleGetInputDesc(SubstanceHandle_* handle, unsigned index, SubstanceInputDesc_* description)
{
    if (handle == nullptr || description == nullptr)
        return kSubstanceInvalidArgument;
    if (index >= handle->inputIndices.size())
        return kSubstanceOutOfRange;
    const LinkedInput& input = handle->data.inputs[handle->inputIndices[index]];
    description->identifier = input.id;
    description->type = input.type;
    // Points into the handle's data, so the name is valid only while the handle lives.
    description->name = input.name.c_str();
    return kSubstanceOk;
}

int substanceHandleGetOutputDesc(SubstanceHandle_* handle, unsigned index, SubstanceOutputDesc_* description)
{
    if (handle == nullptr || description == nullptr)
        return kSubstanceInvalidArgument;
    if (index >= handle->data.outputs.size())
        return kSubstanceOutOfRange;
    description->identifier = handle->data.outputs[index].id;
    description->format = handle->data.outputs[index].format;
    return kSubstanceOk;
}

int substanceHandlePushSetInput(SubstanceHandle_* handle, unsigned flags, unsigned index, unsigned type,
                                const void* value, void*)
{
    if (handle == nullptr || index >= handle->inputIndices.size())
        return kSubstanceInvalidArgument;
    // With this flag the call succeeds without storing anything, and type and value are not
    // checked.
    if (flags & 0x800)
        return kSubstanceOk;
    LinkedInput& input = handle->data.inputs[handle->inputIndices[index]];
    if (type != input.type || value == nullptr)
        return kSubstanceInvalidArgument;
    if (type == 5)
    {
        // Keeps the pointer without copying pixels; they are read during the start.
        handle->images[handle->inputIndices[index]] = static_cast<const SubstanceTextureInput_*>(value);
        return kSubstanceOk;
    }
    const bool integers = type == 4 || type >= 8;
    // Types 0 to 3 carry one to four floats, type 4 one integer, and types 8, 9 and 10 two, three
    // and four integers.
    const int count = type <= 3 ? int(type) + 1 : type == 4 ? 1 : int(type) - 6;
    for (int i = 0; i < count; ++i)
    {
        if (integers)
        {
            int32_t v;
            // Copied because the value need not be aligned. Integers are kept as floats, so those
            // beyond 2^24 may lose their lowest digits.
            std::memcpy(&v, static_cast<const uint8_t*>(value) + i * 4, 4);
            input.values[i] = float(v);
        }
        else
            std::memcpy(&input.values[i], static_cast<const uint8_t*>(value) + i * 4, 4);
    }
    return kSubstanceOk;
}

// Stops at the first unknown identifier, but the ones before it stay pending. Pushing an output
// twice computes it once.
int substanceHandlePushOutputs(SubstanceHandle_* handle, unsigned, const uint32_t* outputs, unsigned count)
{
    if (handle == nullptr || (outputs == nullptr && count != 0))
        return kSubstanceInvalidArgument;
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned index = 0;
        if (FindOutput(*handle, outputs[i], &index) == nullptr)
            return kSubstanceUnknownIdentifier;
        if (std::find(handle->pending.begin(), handle->pending.end(), outputs[i]) == handle->pending.end())
            handle->pending.push_back(outputs[i]);
    }
    return kSubstanceOk;
}

// Runs to the end before returning: budget check, image lock, computing, unlock. Without pushed
// outputs no callback is made.
int substanceHandleStart(SubstanceHandle_* handle, unsigned)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    if (handle->pending.empty())
        return kSubstanceOk;
    CheckMemory(*handle);
    LockImages(*handle, true);
    int result = kSubstanceOk;
    const std::vector<uint32_t> pending = handle->pending;
    handle->pending.clear();
    for (uint32_t id : pending)
    {
        unsigned index = 0;
        const LinkedOutput* output = FindOutput(*handle, id, &index);
        SubstanceTexture_ texture = {};
        if (output == nullptr || !Compute(*handle, *output, texture))
        {
            // One failed output doesn't stop the others, and an earlier result of the failed one
            // is kept.
            result = kSubstanceNoMemory;
            continue;
        }
        // The first computation of an output creates an entry with a null buffer here. An older
        // result that was never taken is freed before being replaced.
        SubstanceTexture_& kept = handle->results[id];
        if (kept.buffer != nullptr)
            Release(*handle, kept.buffer);
        kept = texture;
        // Called after the result is stored, so the callback can already take the texture from
        // inside.
        if (OutputFn completed = Callback<OutputFn>(*handle, kSubstanceCallbackOutputCompleted))
            completed(handle, index, 0);
    }
    // LockImages finds the images to unlock through the pending list, so it is put back for this
    // call and then emptied for good.
    handle->pending = pending;
    LockImages(*handle, false);
    handle->pending.clear();
    return result;
}

// Drops pushed outputs that haven't been started; finished results stay available.
int substanceHandleFlush(SubstanceHandle_* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    handle->pending.clear();
    return kSubstanceOk;
}

int substanceHandleGetOutputs(SubstanceHandle_* handle, unsigned option, uint32_t output, unsigned count,
                              SubstanceTexture_* textures)
{
    if (handle == nullptr || textures == nullptr || count != 1 || option != 2)
        return kSubstanceInvalidArgument;
    auto it = handle->results.find(output);
    if (it == handle->results.end())
        return kSubstanceUnknownIdentifier;
    *textures = it->second;
    // Erased without freeing, as the buffer now belongs to the caller, who must free it in the way
    // that matches the malloc callback. Asking again for the same output fails until it has been
    // computed anew.
    handle->results.erase(it);
    return kSubstanceOk;
}
}
