// Feeds arbitrary bytes to the toolkit's readers of outside text. The first
// byte chooses: the comma-separated rows and the key = value lines of a
// localisation table, or a bitmap font's glyph table (codes, rectangles,
// advances, kerning, as a bundle could store them) with print settings, over
// which a text (UTF-16 units, markup and all) is measured, wrapped and
// printed. Nothing here may raise or crash: the readers bound what they read
// and the text engine takes any text.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/widgets/localization/ByteReader.h"
#include "vask/widgets/text/BMFont.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/WexoText.h"

using namespace vask::widgets;

namespace
{
struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Signed() { return static_cast<int8_t>(Byte()); }
};

void Tables(const uint8_t* data, size_t size)
{
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(bytes->Elements(), data, size);
    ByteReader* rows = Kelto::New<ByteReader>(bytes);
    for (int32_t n = 0; n < 100000 && rows->ReadCSV() != nullptr; ++n)
    {
    }
    Kelto::New<ByteReader>(bytes)->ReadDictionary();
}

void Text(Input in)
{
    UIFont* font = Kelto::New<UIFont>();
    BMFont* table = font->mFont;
    table->mSize = in.Byte();
    table->mWidth = in.Signed();
    table->mHeight = in.Signed();
    const int32_t glyphs = in.Byte() % 48;
    for (int32_t i = 0; i < glyphs; ++i)
    {
        const int32_t code = in.Byte() % 2 == 0 ? 32 + in.Byte() % 95 : (in.Byte() << 8) | in.Byte();
        BMGlyph* g = table->GetGlyph(code, true);
        g->x = in.Signed();
        g->y = in.Signed();
        g->width = in.Signed();
        g->height = in.Signed();
        g->offsetX = in.Signed();
        g->offsetY = in.Signed();
        g->advance = in.Signed();
        g->channel = in.Byte() % 16;
        if (in.Byte() % 4 == 0)
            g->SetKerning(32 + in.Byte() % 95, in.Signed());
    }
    WexoText::bitmapFont = font;
    WexoText::dynamicFont = nullptr;
    WexoText::fontSize = in.Byte() % 64;
    WexoText::fontScale = static_cast<float>(in.Byte()) / 64.0f;
    WexoText::pixelDensity = 1;
    WexoText::alignment = static_cast<WexoText::Alignment>(in.Byte() % 5);
    WexoText::regionWidth = WexoText::rectWidth = in.Signed() * 8;
    WexoText::regionHeight = WexoText::rectHeight = in.Byte() * 4;
    WexoText::maxLines = in.Byte() % 5;
    const uint8_t flags = in.Byte();
    WexoText::encoding = (flags & 1) != 0;
    WexoText::gradient = (flags & 2) != 0;
    WexoText::premultiply = (flags & 4) != 0;
    WexoText::symbolStyle = static_cast<WexoText::SymbolStyle>((flags >> 3) % 3);
    WexoText::spacingX = static_cast<float>(in.Signed()) / 4.0f;
    WexoText::spacingY = static_cast<float>(in.Signed()) / 4.0f;
    WexoText::Update(false);

    const size_t units = (in.size - in.at) / 2;
    std::u16string chars(units, u' ');
    for (size_t i = 0; i < units; ++i)
        chars[i] = static_cast<char16_t>(in.data[in.at + 2 * i] | (in.data[in.at + 2 * i + 1] << 8));
    System::String* text = System::String::FromUTF16(chars.data(), static_cast<int32_t>(units));

    WexoText::CalculatePrintedSize(text);
    WexoText::CalculateOffsetToFit(text);
    System::String* wrapped = nullptr;
    WexoText::WrapText(text, wrapped, true, true);
    WexoText::WrapText(text, wrapped, false, false);
    auto* verts = Kelto::New<BetterList<LudraEngine::Vector3>>();
    auto* uvs = Kelto::New<BetterList<LudraEngine::Vector2>>();
    auto* cols = Kelto::New<BetterList<LudraEngine::Color32>>();
    WexoText::Print(text, verts, uvs, cols);
    WexoText::Print(WexoText::EscapeSymbols(text), verts, nullptr, nullptr);
    WexoText::StripSymbols(text);
    WexoText::bitmapFont = nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    if ((data[0] & 1) == 0)
        Tables(data + 1, size - 1);
    else
        Text(Input{data + 1, size - 1});
    return 0;
}
