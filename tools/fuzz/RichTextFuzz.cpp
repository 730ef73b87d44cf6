// Feeds arbitrary UTF-8 and settings to the rich-text parser and the
// script-facing layout over a fixed font made in code.
//   bytes 0-1:  flags: rich text, best fit, generate out of bounds, update
//               bounds, the two overflow modes, the style (2 bits)
//   byte 2:     anchor (any value: out-of-range ones count as 0)
//   bytes 3-4:  font size, best-fit minimum (signed)
//   byte 5:     best-fit maximum
//   bytes 6-7:  extents width and height (0-255)
//   byte 8:     line spacing in eighths
//   the rest:   the text
#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
using namespace TextRenderingPrivate;

Font* gFont = nullptr;

void MakeFont()
{
    gFont = static_cast<Font*>(Object::Produce(ClassID_Font, 0, kMemBaseObject, kCreateAndRegister));
    gFont->Reset();
    gFont->SetFontSize(16);
    gFont->SetLineSpacing(20);
    gFont->SetAscent(16);
    for (unsigned int c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = c;
        info.vert = Rectf(0, 0, c == ' ' ? 0 : 9, -16);
        info.width = c == ' ' ? 4 : 9;
        gFont->GetCharacterRects().push_back(info);
    }
    gFont->SetKerningPair('A', 'V', -2);
    gFont->AwakeFromLoad(kDefaultAwakeFromLoad);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterClass_Font();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    MakeFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const unsigned flags = unsigned(data[0]) | (unsigned(data[1]) << 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);

    std::vector<TextFormatChange> changes;
    GetFormatString(DecodeUTF8Lenient(text), changes, float(data[8]) / 8.0f);

    ScriptingTextGenerator generator;
    ScriptingTextGenerator::GetStringRenderInfo(
        generator, text, gFont, ColorRGBA32(data[2], data[3], data[4], 255), int8_t(data[3]), float(data[8]) / 8.0f,
        int((flags >> 6) & 3), (flags & 1) != 0, (flags & 2) != 0, int8_t(data[4]), data[5], (flags >> 4) & 1,
        (flags >> 5) & 1, (flags & 8) != 0, int(data[2]) - 8, Vector2f(data[6], data[7]), Vector2f(0.5f, 0.5f), false,
        (flags & 4) != 0);
    // Every count stays inside the arrays the layout sized.
    if (generator.vertexCount > int(generator.vertices.size()))
        __builtin_trap();
    for (const UILineInfo& line : generator.lines)
        if (line.startCharIdx < 0 || line.startCharIdx >= int(generator.characters.size()))
            __builtin_trap();
    return 0;
}
