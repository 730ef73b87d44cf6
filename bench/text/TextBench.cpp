// The text engine's two per-label costs and the table reader.
//
// Print and WrapText of one text of 2,000 UTF-16 units holding 100 markup
// codes and 20 symbols, in a bitmap font of 200 glyphs, into a region 300
// pixels wide (so about a hundred lines).
//
// Print's anchor: a plain loop over the same units that does what cannot
// be deleted from printing them: for each unit its glyph from a flat table
// indexed by the unit (the fastest lookup there is: one load, where the
// font's own table is a hash map), the pen and line break by the advance,
// and the glyph's four vertices, texture coordinates and colours appended
// to the same three reused lists the printer appends to (same memory
// layout). It reads no markup and matches no symbols: what the printer does
// beyond it is the ratio. WrapText's anchor does what cannot be deleted
// from wrapping them: each unit's advance from the same table, a line broken
// at its last space, the units copied out and made into one string (it
// builds no quads, as the wrap builds none).
//
// ReadCSV of a table of 10,000 rows of a key and 4 language texts, against
// a line-by-line read of the same bytes (each line found and decoded into a
// string, which any reader must do): the ratio is the cost of cutting cells
// and making a string for each.
//
// CPU time of the thread (google benchmark's CPU column).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/localization/ByteReader.h"
#include "vask/widgets/text/UIFont.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::Color32;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
constexpr int32_t kRegion = 300;

struct PlainGlyph
{
    float w, h, advance, u0, v0, u1, v1;
    bool present;
};

// Engine memory holds script objects only through handles: the fixture
// lives on the heap, which the collector does not scan.
struct Fixture
{
    Kelto::Handle<UIFont> font;
    Kelto::Handle<System::String> text;
    Kelto::Handle<BetterList<Vector3>> verts;
    Kelto::Handle<BetterList<Vector2>> uvs;
    Kelto::Handle<BetterList<Color32>> cols;
    std::vector<PlainGlyph> table = std::vector<PlainGlyph>(65536);

    Fixture()
    {
        Kelto::Initialize();
        font = Kelto::Handle<UIFont>(Kelto::New<UIFont>());
        BMFont* bm = font->mFont;
        bm->mSize = 16;
        bm->mWidth = 512;
        bm->mHeight = 512;
        auto add = [&](int32_t code, int32_t n) {
            BMGlyph* g = bm->GetGlyph(code, true);
            g->x = n % 32 * 10;
            g->y = n / 32 * 16;
            g->width = 9;
            g->height = 16;
            g->advance = 10;
            table[code] = {9, 16, 10, float(g->x) / 512, float(g->y) / 512, float(g->x + 9) / 512, float(g->y + 16) / 512, true};
        };
        int32_t n = 0;
        for (int32_t c = 32; c < 127; ++c)
            add(c, n++);
        for (int32_t c = 0x410; n < 200; ++c)
            add(c, n++);
        const char* sequences[4] = {":)", ":(", "<3", ":D"};
        // Metrics by hand after every symbol is added: adding one marks the
        // others changed.
        for (const char* seq : sequences)
            font->AddSymbol(Kelto::Str(seq), Kelto::Str("icon"));
        for (const char* seq : sequences)
            font->GetSymbol(Kelto::Str(seq), false)->SetMetrics(0, 0, 16, 16, 18, LudraEngine::Rect(0, 0, 0.1f, 0.1f));
        // 100 codes (colours, their ends, bold on and off), 20 symbols,
        // words of Latin and Cyrillic letters; 2,000 units.
        std::u16string units;
        int32_t codes = 0, symbols = 0, k = 0;
        while (units.size() < 2000)
        {
            if (codes < 100 && k % 18 == 0)
            {
                const char* code = codes % 4 == 0   ? "[ff8000]"
                                   : codes % 4 == 1 ? LudraLiterals::kMarkupColorEnd
                                   : codes % 4 == 2 ? LudraLiterals::kMarkupCodes3[0]
                                                    : LudraLiterals::kMarkupCodes4[0];
                for (const char* c = code; *c != 0; ++c)
                    units += static_cast<char16_t>(*c);
                ++codes;
            }
            else if (symbols < 20 && k % 91 == 45)
            {
                units += u":)";
                ++symbols;
            }
            else
                units += k % 7 == 6 ? u' ' : static_cast<char16_t>(k % 3 == 0 ? 0x410 + k % 60 : u'a' + k % 26);
            ++k;
        }
        units.resize(2000);
        text = Kelto::Handle<System::String>(System::String::FromUTF16(units.data(), 2000));
        verts = Kelto::Handle<BetterList<Vector3>>(Kelto::New<BetterList<Vector3>>());
        uvs = Kelto::Handle<BetterList<Vector2>>(Kelto::New<BetterList<Vector2>>());
        cols = Kelto::Handle<BetterList<Color32>>(Kelto::New<BetterList<Color32>>());
    }

    void Settings()
    {
        WexoText::bitmapFont = font.Get();
        WexoText::fontSize = 16;
        WexoText::fontScale = 1;
        WexoText::regionWidth = WexoText::rectWidth = kRegion;
        WexoText::regionHeight = WexoText::rectHeight = 1000000;
        WexoText::encoding = true;
        WexoText::symbolStyle = WexoText::SymbolStyle::Normal;
        WexoText::alignment = WexoText::Alignment::Left;
        WexoText::Update();
    }
};

Fixture& Shared()
{
    static Fixture* f = new Fixture();
    return *f;
}

void BM_PrintTwoThousandUnits(benchmark::State& state)
{
    Fixture& f = Shared();
    f.Settings();
    // The stack holds the objects for the run (the collector scans it).
    System::String* text = f.text.Get();
    BetterList<Vector3>* verts = f.verts.Get();
    BetterList<Vector2>* uvs = f.uvs.Get();
    BetterList<Color32>* cols = f.cols.Get();
    for (auto _ : state)
    {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        WexoText::Print(text, verts, uvs, cols);
        benchmark::DoNotOptimize(verts->size);
    }
    state.counters["quads"] = verts->size / 4;
}

void BM_WrapTextTwoThousandUnits(benchmark::State& state)
{
    Fixture& f = Shared();
    f.Settings();
    System::String* text = f.text.Get();
    for (auto _ : state)
    {
        System::String* out = nullptr;
        benchmark::DoNotOptimize(WexoText::WrapText(text, out, true, false));
        benchmark::DoNotOptimize(out);
    }
}

// The anchor: glyph by flat table, pen and line break, one quad per glyph.
void BM_PlainGlyphLoopTwoThousandUnits(benchmark::State& state)
{
    Fixture& f = Shared();
    System::String* text = f.text.Get();
    BetterList<Vector3>* verts = f.verts.Get();
    BetterList<Vector2>* uvs = f.uvs.Get();
    BetterList<Color32>* cols = f.cols.Get();
    const PlainGlyph* table = f.table.data();
    const Color32 white(255, 255, 255, 255);
    for (auto _ : state)
    {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        const char16_t* units = text->Chars();
        const int32_t n = text->get_Length();
        float x = 0, y = 0;
        for (int32_t i = 0; i < n; ++i)
        {
            const PlainGlyph& g = table[units[i]];
            if (!g.present)
                continue;
            if (x + g.advance > kRegion)
            {
                x = 0;
                y -= 16;
            }
            verts->Add(Vector3(x, y - g.h, 0));
            verts->Add(Vector3(x, y, 0));
            verts->Add(Vector3(x + g.w, y, 0));
            verts->Add(Vector3(x + g.w, y - g.h, 0));
            uvs->Add(Vector2(g.u0, g.v1));
            uvs->Add(Vector2(g.u0, g.v0));
            uvs->Add(Vector2(g.u1, g.v0));
            uvs->Add(Vector2(g.u1, g.v1));
            for (int k = 0; k < 4; ++k)
                cols->Add(white);
            x += g.advance;
        }
        benchmark::DoNotOptimize(verts->size);
    }
    state.counters["quads"] = verts->size / 4;
}

// The wrap's anchor: each unit's advance from the flat table, the line
// broken at its last space once the pen passes the region (the space
// becomes a newline), every unit copied into a reused buffer, and the
// buffer made into one string, as the wrap's result is. It reads no markup
// and matches no symbols.
void BM_PlainWrapLoopTwoThousandUnits(benchmark::State& state)
{
    Fixture& f = Shared();
    System::String* text = f.text.Get();
    const PlainGlyph* table = f.table.data();
    std::u16string out;
    out.reserve(size_t(text->get_Length()) + 16);
    for (auto _ : state)
    {
        const char16_t* units = text->Chars();
        const int32_t n = text->get_Length();
        out.clear();
        float x = 0, sinceSpace = 0;
        size_t space = std::u16string::npos;
        for (int32_t i = 0; i < n; ++i)
        {
            const char16_t unit = units[i];
            out.push_back(unit);
            const PlainGlyph& g = table[unit];
            if (!g.present)
                continue;
            x += g.advance;
            sinceSpace += g.advance;
            if (unit == u' ')
            {
                space = out.size() - 1;
                sinceSpace = 0;
            }
            if (x > kRegion && space != std::u16string::npos)
            {
                out[space] = u'\n';
                x = sinceSpace;
                space = std::u16string::npos;
            }
        }
        benchmark::DoNotOptimize(System::String::FromUTF16(out.data(), int32_t(out.size())));
    }
}

Kelto::Array<uint8_t>* Table()
{
    static Kelto::Array<uint8_t>* bytes = nullptr;
    if (bytes != nullptr)
        return bytes;
    Shared();
    std::string text = "KEY,English,Deutsch,Francais,Espanol\n";
    for (int32_t r = 0; r < 10000; ++r)
    {
        const std::string n = std::to_string(r);
        text += "key" + n + ",Text number " + n + ",Text Nummer " + n + ",\"Texte, numero " + n + "\",Texto " + n + "\n";
    }
    bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    static Kelto::Handle<Kelto::Array<uint8_t>> keep(bytes);
    return bytes;
}

void BM_ReadCSVTenThousandRows(benchmark::State& state)
{
    Kelto::Array<uint8_t>* bytes = Table();
    int64_t cells = 0;
    for (auto _ : state)
    {
        ByteReader* reader = Kelto::New<ByteReader>(bytes);
        cells = 0;
        for (BetterList<System::String*>* row = reader->ReadCSV(); row != nullptr; row = reader->ReadCSV())
            cells += row->size;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
}

// The anchor: every line found and decoded into a string.
void BM_ReadLinesOfTheSameBytes(benchmark::State& state)
{
    Kelto::Array<uint8_t>* bytes = Table();
    for (auto _ : state)
    {
        const char* b = reinterpret_cast<const char*>(bytes->Elements());
        const size_t n = static_cast<size_t>(bytes->m_Length);
        int64_t lines = 0;
        for (size_t at = 0; at < n;)
        {
            const void* end = std::memchr(b + at, '\n', n - at);
            const size_t stop = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - b) : n;
            benchmark::DoNotOptimize(System::String::FromUTF8(std::string_view(b + at, stop - at)));
            ++lines;
            at = stop + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
}
}  // namespace

BENCHMARK(BM_PrintTwoThousandUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapTextTwoThousandUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGlyphLoopTwoThousandUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWrapLoopTwoThousandUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCSVTenThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesOfTheSameBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
