// Feeds arbitrary bytes to the font's stored form, then awakes the font (a
// dynamic font opens the face of its stored font bytes through FreeType,
// within the bound on font files) and reads every glyph the stored table
// gives back.
//   byte 0: bit 0 the byte-swapping reader, bit 1 the awake pass after a
//           load from disk
//   the rest: the stored form
// After the checks the font is written back.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
using TextRenderingPrivate::Font;

bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <bool kSwap>
void ReadAwakeAndWrite(const uint8_t* data, size_t size, bool fromDisk)
{
    Font* font = static_cast<Font*>(Object::Produce(ClassID_Font, 0, kMemBaseObject, kCreateAndRegister));
    font->Reset();
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { font->Transfer(read); });
    font->AwakeFromLoad(fromDisk ? kDidLoadFromDisk : kDefaultAwakeFromLoad);
    for (const TextRenderingPrivate::CharacterInfo& info : font->GetCharacterRects())
    {
        const unsigned character = info.index + unsigned(font->GetAsciiStartOffset());
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRenderInfo(character, info.size, info.style, vert, uv, flipped);
        font->GetCharacterWidth(character, info.size, info.style);
        font->HasCharacter(character, info.size, info.style);
    }
    {
        dynamic_array<uint8_t> out;
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        font->Transfer(write);
        writer.CompleteWriting();
    }
    DestroySingleObject(font);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterClass_Font();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    // The machine's own fonts are no input: a font finds faces only in its bytes.
    TextRenderingPrivate::SetFontFolders({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool fromDisk = (data[0] & 2) != 0;
    if (data[0] & 1)
        ReadAwakeAndWrite<true>(data + 1, size - 1, fromDisk);
    else
        ReadAwakeAndWrite<false>(data + 1, size - 1, fromDisk);
    return 0;
}
