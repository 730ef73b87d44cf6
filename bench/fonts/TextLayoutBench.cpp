// Text layout against one plain pass over the same characters, in the same
// run, on a fixed font made in code (every glyph read from the font's glyph
// records, so the two differ by the layout's own work only).
//
// The layout: 16,382 characters of words with bold, italic, colour and size
// tags, wrapped in a box 600 wide, left aligned, at one size (the tags' own
// characters included): parse, glyph lookups, quads, wrap moves, alignment.
// The anchor: the same 16,382 characters, one quad per character from
// GetCharacterRenderInfo and GetCharacterWidth written into the same vertex
// array, no tags, wrapping or alignment. Both sum a vertex coordinate so
// neither can be dropped.
//
// Also: a best-fit layout of a 600-character paragraph between 10 and 40
// (the script-facing layout, at most 6 layouts), and a text mesh cache hit
// among 200 live entries (no goal).
#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
using namespace TextRenderingPrivate;

Font* MakeFont()
{
    SetLogEntryHandler([](LogType, const char*, va_list) { return true; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterClass_Font();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    InstallRecordingGfxDevice();
    Font* font = static_cast<Font*>(Object::Produce(ClassID_Font, 0, kMemBaseObject, kCreateAndRegister));
    font->Reset();
    font->SetFontSize(16);
    font->SetLineSpacing(20);
    font->SetAscent(16);
    for (unsigned int c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = c;
        info.uv = Rectf(float(c % 16) / 16, float(c / 16) / 8, 1.0f / 16, 1.0f / 8);
        info.vert = Rectf(0, -1, c == ' ' ? 0 : 8, -14);
        info.width = c == ' ' ? 4 : 9;
        font->GetCharacterRects().push_back(info);
    }
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return font;
}

Font& TheFont()
{
    static Font* font = MakeFont();
    return *font;
}

std::u16string RichText(size_t length)
{
    const std::u16string words[] = {u"lorem ",          u"<b>ipsum</b> ", u"dolor ", u"<i>sit</i> ",
                                    u"<color=#f00>amet</color> ", u"consectetur ", u"<size=20>adipiscing</size> ",
                                    u"elit\n"};
    std::u16string text;
    for (size_t k = 0; text.size() < length; ++k)
        text += words[k % 8];
    text.resize(length);
    // A cut tag would drop every tag as unbalanced: end on a word.
    const size_t lastSpace = text.rfind(u' ');
    text.replace(lastSpace, std::u16string::npos, length - lastSpace, u'x');
    return text;
}

const std::u16string& LongText()
{
    static const std::u16string text = RichText(kMaxTextCharacters);
    return text;
}

void BM_LayoutRichTextWrapped(benchmark::State& state)
{
    Font& font = TheFont();
    TextGenerationParams params;
    params.extents = Vector2f(600, std::numeric_limits<float>::max());
    params.richText = true;
    std::vector<UI::UIVertex> vertices;
    for (auto _ : state)
    {
        NativeTextGenerator generator(LongText(), font, params, vertices);
        generator.Setup();
        generator.ProcessString();
        benchmark::DoNotOptimize(vertices[vertices.size() / 2].position.x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_LayoutRichTextWrapped)->Unit(benchmark::kMicrosecond);

void BM_QuadPerGlyphAnchor(benchmark::State& state)
{
    Font& font = TheFont();
    const std::u16string& text = LongText();
    std::vector<UI::UIVertex> vertices(text.size() * 4 + 4);
    for (auto _ : state)
    {
        float x = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            Rectf vert, uv;
            bool flipped = false;
            font.GetCharacterRenderInfo(text[i], 0, 0, vert, uv, flipped);
            const float advance = font.GetCharacterWidth(text[i], 0, 0);
            UI::UIVertex* quad = &vertices[i * 4];
            quad[0].position = Vector3f(x + vert.x, -vert.y, 0);
            quad[1].position = Vector3f(x + vert.x + vert.width, -vert.y, 0);
            quad[2].position = Vector3f(x + vert.x + vert.width, -vert.y - vert.height, 0);
            quad[3].position = Vector3f(x + vert.x, -vert.y - vert.height, 0);
            quad[0].uv0 = Vector2f(uv.x, uv.y + uv.height);
            quad[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
            quad[2].uv0 = Vector2f(uv.x + uv.width, uv.y);
            quad[3].uv0 = Vector2f(uv.x, uv.y);
            for (int k = 0; k < 4; ++k)
                quad[k].color = ColorRGBA32(255, 255, 255, 255);
            x += advance;
        }
        benchmark::DoNotOptimize(vertices[vertices.size() / 2].position.x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_QuadPerGlyphAnchor)->Unit(benchmark::kMicrosecond);

void BM_BestFitParagraph(benchmark::State& state)
{
    Font& font = TheFont();
    std::string paragraph;
    for (char16_t c : RichText(600))
        paragraph.push_back(char(c));
    ScriptingTextGenerator generator;
    for (auto _ : state)
    {
        ScriptingTextGenerator::GetStringRenderInfo(generator, paragraph, &font, ColorRGBA32(255, 255, 255, 255), 40,
                                                    1, 0, true, true, 10, 40, 0, 0, false, 0, Vector2f(300, 400),
                                                    Vector2f(0.5f, 0.5f), false, false);
        benchmark::DoNotOptimize(generator.fontSizeUsedForBestFit);
    }
}
BENCHMARK(BM_BestFitParagraph)->Unit(benchmark::kMicrosecond);

void BM_TextMeshCacheHitAmong200(benchmark::State& state)
{
    Font& font = TheFont();
    std::vector<std::u16string> texts;
    for (int k = 0; k < 200; ++k)
        texts.push_back(u"Label number " + std::u16string(1, char16_t('A' + k % 26)) + std::u16string(size_t(k / 26 + 1), u'x'));
    for (const std::u16string& text : texts)
        TextMeshGenerator::Get(text, &font, 0, 0, 0, 4, 1, true, false, ColorRGBA32(255, 255, 255, 255), 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextMeshGenerator::Get(texts.back(), &font, 0, 0, 0, 4, 1, true, false,
                                                        ColorRGBA32(255, 255, 255, 255), 0, 0));
    TextMeshGenerator::Flush();
}
BENCHMARK(BM_TextMeshCacheHitAmong200);
}  // namespace
