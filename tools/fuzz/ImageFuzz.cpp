// Feeds arbitrary bytes to the image file loader (PNG and JPEG through
// libpng and libjpeg-turbo) and encodes what it made back to PNG.
//   byte 0: bit 0 asks for a compressed texture on a device with DXT
//           textures; bit 1 marks the texture non-readable
//   the rest: the file's bytes
// Pictures wider or taller than 1024 are refused here (the engine's own
// bound is 16,384) and the JPEG library's working memory is held to 64 MiB,
// so no input allocates much.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    ImageFileLimits limits;
    limits.maxSide = 1024;
    limits.maxDecoderMemory = 64L << 20;
    SetImageFileLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    gGraphicsCaps.supportsTextureFormat[kTexFormatDXT1] = (data[0] & 1) != 0;
    Texture2D* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    const bool loaded = LoadMemoryBufferIntoTexture(*texture, data + 1, size - 1,
                                                    kLoadImageDXTCompressDithered, (data[0] & 2) != 0);
    ImageReference image;
    if (loaded && texture->GetWriteImageReference(image, 0, 0))
    {
        dynamic_array<uint8_t> png;
        ConvertImageToPNGBuffer(image, png);
    }
    DestroySingleObject(texture);
    return 0;
}
