// One material's generation on the Substance system's thread: which inputs
// to push, which outputs to compute, running the engine, collecting the
// pixels; and the image inputs the engine asks for during a computation.
#include <cstring>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// These are the two inputs that ApplyInputs leaves out of both passes while kConstSizeAndSeed is
// set.
bool IsFixed(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

// The accepted image-input codes: the image built first and the bytes per pixel.
bool ImageInputFormat(int code, int& imageFormat, int& bytesPerPixel)
{
    // Codes 16, 24 and 28 have bit 16 set, and ApplyTextureInput tests that bit to decide whether
    // a separate buffer of 16-bit channels is needed. The byte count sizes only that buffer.
    switch (code)
    {
    case 0:
        imageFormat = kTexFormatRGBA32;
        bytesPerPixel = 4;
        return true;
    case 8:
        imageFormat = kTexFormatRGB24;
        bytesPerPixel = 3;
        return true;
    // One byte per pixel is the final size. The texture is first extracted as RGB24, and
    // ApplyTextureInput then averages the three channels into a new Alpha8 image.
    case 12:
        imageFormat = kTexFormatRGB24;
        bytesPerPixel = 1;
        return true;
    case 16:
        imageFormat = kTexFormatRGBA32;
        bytesPerPixel = 8;
        return true;
    case 24:
        imageFormat = kTexFormatRGB24;
        bytesPerPixel = 6;
        return true;
    case 28:
        imageFormat = kTexFormatRGB24;
        bytesPerPixel = 2;
        return true;
    default:
        return false;
    }
}
}  // namespace

// Pushes values and outputs first, then the same again as hints, and runs the engine only if
// something is left to compute. Returns 0 only when nothing was started; a broken material, an
// early end from PreProcess and a finished run all return 1.
int ProceduralMaterial::ProcessTexturesThreaded(std::map<ProceduralTexture*, SubstanceTexture_>& results)
{
    if (HasFlag(kBroken))
        return 1;
    std::set<uint32_t> cached;
    // The set comes back holding base UIDs that ApplyOutputs leaves out of its request.
    if (PreProcess(cached))
        return 1;
    SubstanceSystem& system = *GetSubstanceSystem();
    system.UpdateMemoryBudget();
    std::set<uint32_t> altered;
    bool changed = false;
    // The values go first because this pass also collects the outputs they alter, and ApplyOutputs
    // chooses from that set.
    ApplyInputs(changed, false, altered);
    // A readable material asks for all its outputs, whichever inputs changed; those in the cached
    // set are still left out.
    if (HasFlag(kReadable))
        for (ProceduralTexture* t : m_ResolvedTextures)
            altered.insert(t->GetSubstanceBaseUID());
    ApplyOutputs(changed, false, altered, cached);
    // The hint pass clears kChanged and kPush, so it has to follow the value pass that reads them.
    // It may set changed again after ApplyOutputs cleared it, but the last ApplyOutputs then finds
    // altered empty and resets it, so no run starts without outputs.
    ApplyInputs(changed, true, altered);
    ApplyOutputs(changed, true, altered, cached);
    SubstanceHandle_* handle = GetSubstanceHandle();
    if (HasFlag(kReadable) || changed)
    {
        if (substanceHandleStart(handle, 0) != 0)
            ErrorStringObject("Failed to start substance computation", GetInstanceID());
        substanceHandleFlush(handle);
        // The engine delivered into these results: they are the processed record's.
        PostProcess(results, cached);
        return 1;
    }
    substanceHandleFlush(handle);
    return 0;
}

// Without hints, sends the values of the flagged inputs and gathers the outputs they alter. With
// hints, announces the inputs without values, clears their flags and reports through changed that
// there was work.
void ProceduralMaterial::ApplyInputs(bool& changed, bool hints, std::set<uint32_t>& altered)
{
    SubstanceHandle_* handle = GetSubstanceHandle();
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        // The slot in m_TextureInputs is the number of image inputs before this one. It is counted
        // ahead of every continue, so a skipped image still takes its slot: internal types 5, 1, 5
        // give k = 0, 1, 1, and the second image uses slot 1.
        const size_t k = image;
        if (input.internalType == 5)
            ++image;
        if (HasFlag(kConstSizeAndSeed) && IsFixed(input.name))
            continue;
        if (hints)
        {
            // An input with kHintEveryGeneration counts as a change on each pass, even when its
            // value stayed the same. kNeverHint holds back only the engine call, not the
            // bookkeeping below it.
            if (input.flags & (SubstanceInput::kChanged | SubstanceInput::kHintEveryGeneration))
            {
                if (!(input.flags & SubstanceInput::kNeverHint) &&
                    substanceHandlePushSetInput(handle, 0x800, input.internalIndex, unsigned(input.internalType),
                                                nullptr, nullptr) != 0)
                    ErrorStringObject("Failed to apply substance input as hint", GetInstanceID());
                changed = true;
                input.flags &= ~uint32_t(SubstanceInput::kChanged);
            }
            // kPush, set by Clean and RebuildClone, asks for the value to be sent once more; it
            // causes no hint of its own.
            if (input.flags & SubstanceInput::kPush)
            {
                changed = true;
                input.flags &= ~uint32_t(SubstanceInput::kPush);
            }
            continue;
        }
        // The flags stay set here, because the later hint pass still has to see them.
        if (!(input.flags & (SubstanceInput::kChanged | SubstanceInput::kPush)))
            continue;
        int result = 0;
        const int t = input.internalType;
        if (t >= 0 && t <= 3)
            result = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(t), input.value.scalar, nullptr);
        else if (IsSubstanceIntegerType(t))
        {
            // Values are stored as floats whatever their type, so integer inputs are converted on
            // the way out: 3.7 is sent as 3.
            const int32_t values[4] = {
                TruncateSubstanceInteger(input.value.scalar[0]), TruncateSubstanceInteger(input.value.scalar[1]),
                TruncateSubstanceInteger(input.value.scalar[2]), TruncateSubstanceInteger(input.value.scalar[3])};
            result = substanceHandlePushSetInput(handle, 0, input.internalIndex, unsigned(t), values, nullptr);
        }
        else if (t == 5)
        {
            // What is pushed is the address of the entry's record, so the record must outlive the
            // computation. ApplyTextureInput fills it with pixels.
            if (k < m_TextureInputs.size())
                result = substanceHandlePushSetInput(handle, 0, input.internalIndex, 5, m_TextureInputs[k].inputRecord,
                                                     nullptr);
            else
                ErrorStringObject("failed to apply substance input image", GetInstanceID());
        }
        else
            ErrorStringObject("unsupported substance input type", GetInstanceID());
        if (result != 0)
            ErrorStringObject("Failed to apply substance input", GetInstanceID());
        altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

// Requests the outputs that are altered and not cached, and rebuilds the system's table from
// shuffled UID to texture. Membership is tested by base UID, while the engine is given the
// shuffled one.
void ProceduralMaterial::ApplyOutputs(bool& changed, bool hints, std::set<uint32_t>& altered,
                                      const std::set<uint32_t>& cached)
{
    // A texture whose parameters have width 0 is requested even if no input altered it. The value
    // pass alone needs this test, since altered carries the result over to the hint pass.
    if (!hints)
        for (ProceduralTexture* t : m_ResolvedTextures)
            if (t->GetTextureParameters().width == 0)
            {
                altered.insert(t->GetSubstanceBaseUID());
                changed = true;
            }
    SubstanceSystem& system = *GetSubstanceSystem();
    system.GetOutputTextures().clear();
    std::vector<uint32_t> outputs;
    for (ProceduralTexture* t : m_ResolvedTextures)
        if (altered.count(t->GetSubstanceBaseUID()) != 0 && cached.count(t->GetSubstanceBaseUID()) == 0)
        {
            system.GetOutputTextures()[t->GetSubstanceShuffledUID()] = t;
            outputs.push_back(t->GetSubstanceShuffledUID());
        }
    // Emptying altered makes the hint pass come out empty too. If input changes touch only UID 7
    // and 7 is cached, both passes end here, changed stays false and the engine is not started.
    if (outputs.empty())
    {
        altered.clear();
        changed = false;
        return;
    }
    if (substanceHandlePushOutputs(GetSubstanceHandle(), hints ? 0x802 : 2, outputs.data(), unsigned(outputs.size())) != 0)
        ErrorStringObject("Failed to apply substance texture outputs", GetInstanceID());
}

// Finds the entry for the engine's input index, shapes its record and image to the requested size
// and format, then converts the assigned texture into them.
void ProceduralMaterial::ApplyTextureInput(int inputIndex, const SubstanceTextureInput_& requested)
{
    SubstanceInput* input = nullptr;
    size_t k = 0;
    // k must follow the same numbering as in ApplyInputs: the image inputs that precede the match.
    for (SubstanceInput& candidate : m_Inputs)
    {
        if (int(candidate.internalIndex) == inputIndex)
        {
            input = &candidate;
            break;
        }
        if (candidate.internalType == 5)
            ++k;
    }
    if (input == nullptr || k >= m_TextureInputs.size())
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    int imageFormat = 0, bytesPerPixel = 0;
    if (!ImageInputFormat(requested.pixelFormat, imageFormat, bytesPerPixel))
    {
        ErrorStringObject(Format("Failed to push Substance texture input : unsupported format %d for input %s of "
                                 "material %s",
                                 int(requested.pixelFormat), input->name.c_str(), GetName()).c_str(),
                          GetInstanceID());
        return;
    }
    TextureInput& entry = m_TextureInputs[k];
    SubstanceTextureInput_& record = *entry.inputRecord;
    // For code 28 (16 + 8 + 4) the test gives 16; for code 12 (8 + 4) it gives 0.
    const bool sixteen = (requested.pixelFormat & 16) != 0;
    const int w = int(requested.level0Width), h = int(requested.level0Height);
    // The limit also keeps the uint16_t casts below lossless and caps the buffer at 4096 * 4096 *
    // 8 = 134217728 bytes.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return;
    // The image format is compared as well because code 12 leaves an Alpha8 image behind. The next
    // request then rebuilds an RGB24 one, which the averaging needs with its three bytes per
    // pixel.
    const bool same = record.level0Width == requested.level0Width && record.level0Height == requested.level0Height &&
                      record.pixelFormat == requested.pixelFormat && entry.image != nullptr &&
                      entry.image->GetFormat() == imageFormat;
    if (!same)
    {
        record = requested;
        record.mTexture.level0Width = uint16_t(w);
        record.mTexture.level0Height = uint16_t(h);
        record.mTexture.pixelFormat = requested.pixelFormat;
        record.mTexture.channelsOrder = 0;
        record.mTexture.mipmapCount = requested.mipmapCount;
        if (entry.image == nullptr)
            entry.image = new Image(kMemSubstance);
        entry.image->SetImage(w, h, imageFormat, false);
        // The old buffer goes even when the new format has 8-bit channels, so an entry keeps one
        // only while its format uses it.
        free_alloc_internal(entry.buffer, kMemSubstance);
        entry.buffer = nullptr;
        if (sixteen)
        {
            entry.buffer = static_cast<uint8_t*>(
                malloc_internal(size_t(w) * h * bytesPerPixel, 16, kMemSubstance, 0, __FILE__, __LINE__));
            if (entry.buffer == nullptr)
            {
                ErrorStringObject("Could not allocate memory for textureInput.buffer (ApplyTextureInput)",
                                  GetInstanceID());
                return;
            }
        }
        // Taken after SetImage and the allocation, since both can change the address.
        record.mTexture.buffer = sixteen ? static_cast<void*>(entry.buffer) : entry.image->GetImageData();
    }
    Image& image = *entry.image;
    if (entry.inputTexture == nullptr)
        image.ClearImage(ColorRGBA32(0, 0, 0, 0), ImageReference::CLEAR_COLOR_ALPHA);
    else if (entry.inputTexture->ExtractImage(image, 0))
    {
        // Rows are reversed before any conversion, so the buffers derived from this image inherit
        // the flipped order.
        image.FlipImageY();
        const uint8_t* p = image.GetImageData();
        const size_t pixels = size_t(w) * h;
        if (requested.pixelFormat == 28)
        {
            // White gives 765 * 256 / 3 = 65280, which fits in 16 bits.
            uint16_t* out = reinterpret_cast<uint16_t*>(entry.buffer);
            for (size_t i = 0; i < pixels; ++i)
                out[i] = uint16_t(((p[i * 3] + p[i * 3 + 1] + p[i * 3 + 2]) * 256) / 3);
        }
        else if (requested.pixelFormat == 12)
        {
            // Pixels (10, 20, 40) become 70 / 3 = 23. The new image replaces the RGB24 one, so
            // image and p dangle after the delete, and the record has to be pointed at the new
            // pixels.
            Image* grey = new Image(w, h, kTexFormatAlpha8, kMemSubstance);
            for (size_t i = 0; i < pixels; ++i)
                grey->GetImageData()[i] = uint8_t((p[i * 3] + p[i * 3 + 1] + p[i * 3 + 2]) / 3);
            delete entry.image;
            entry.image = grey;
            record.mTexture.buffer = grey->GetImageData();
        }
        else if (sixteen)
        {
            uint16_t* out = reinterpret_cast<uint16_t*>(entry.buffer);
            const size_t channels = size_t(bytesPerPixel / 2);
            // Multiplying by 257 repeats the byte in both halves, so the full range is kept: 0
            // stays 0, 128 becomes 32896 and 255 becomes 65535. Code 16 has 8 / 2 = 4 channels,
            // code 24 has 3.
            for (size_t i = 0; i < pixels * channels; ++i)
                out[i] = uint16_t(p[i] * 257);
        }
    }
    else
    {
        ErrorStringObject("Incorrect ProceduralMaterial input", GetInstanceID());
        if (entry.inputTexture->GetTextureData() != nullptr)
            ErrorStringObject("ProceduralMaterial: Texture input is compressed in undecompressable format, you should "
                              "switch it to RAW, then reimport the material",
                              GetInstanceID());
        else
            ErrorStringObject("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
                              GetInstanceID());
        image.ClearImage(ColorRGBA32(255, 0, 0, 255), ImageReference::CLEAR_COLOR_ALPHA);
    }
    GetSubstanceSystem()->AddMaterialWithImageInput(GetSubstanceHandle(), this);
}
