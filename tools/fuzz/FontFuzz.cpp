// Feeds arbitrary bytes to the font's stored form, then awakes the font (a
// dynamic font opens the face of its stored font bytes through FreeType,
// within the bound on font files) and reads every glyph the stored table
// gives back; or to the stored form of a text mesh or a GUI text.
//   byte 0: bit 0 the byte-swapping reader, bit 1 the awake pass after a
//           load from disk, bits 2-3 the class (0 the font, 1 a text mesh,
//           2 a GUI text, 3 the font)
//   the rest: the stored form
// After the checks the object is written back.
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
using TextRenderingPrivate::Font;

// The texts' stored forms: strings, small integers, a colour and pointers,
// read and written back (their layout needs a game object, which a stored
// form alone does not bring).
template <bool kSwap>
void ReadAndWriteText(int32_t classID, const uint8_t* data, size_t size)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object->VirtualRedirectTransfer(read); });
    fuzz::WriteBack(*object);
    DestroySingleObject(object);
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
    fuzz::WriteBack(*font);
    DestroySingleObject(font);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterClass_Font();
    RegisterClass_GUIText();
    RegisterClass_TextMesh();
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
    const int kind = (data[0] >> 2) & 3;
    if (kind == 1 || kind == 2)
    {
        const int32_t classID = kind == 1 ? ClassID_TextMesh : ClassID_GUIText;
        if (data[0] & 1)
            ReadAndWriteText<true>(classID, data + 1, size - 1);
        else
            ReadAndWriteText<false>(classID, data + 1, size - 1);
        return 0;
    }
    if (data[0] & 1)
        ReadAwakeAndWrite<true>(data + 1, size - 1, fromDisk);
    else
        ReadAwakeAndWrite<false>(data + 1, size - 1, fromDisk);
    return 0;
}
