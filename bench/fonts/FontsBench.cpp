// Rasterising and packing glyphs for a dynamic font's atlas against
// FreeType's own load and render of the same glyphs, in the same run.
//
// 2,000 glyphs of DejaVu Sans at size 32 (the first 2,000 codes from 32 up
// that the face maps): each rasterised through DynamicFace (size, synthetic
// style transform, unhinted load, render, tight 8-bit copy), turned when
// wider than tall and placed in a 2048 x 2048 atlas of 256-pixel cells.
// The anchor, FreeType's fastest form of the same work: one size set, then
// FT_Load_Char with rendering and no hinting for each code, on the same
// library (same allocation hooks) and a face over the same bytes. Both sum
// a byte of every bitmap so neither can be dropped.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include <freetype/freetype.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/TextRendering/DynamicFace.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/GlyphAtlas.h"

namespace
{
using namespace TextRenderingPrivate;

constexpr int kGlyphs = 2000;
constexpr int kSize = 32;

struct Fixture
{
    std::vector<uint8_t> bytes = ReadFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::unique_ptr<DynamicFace> face = DynamicFace::FromMemory(bytes.data(), bytes.size());
    std::vector<uint32_t> codes;
    FT_Face anchor = nullptr;

    Fixture()
    {
        for (uint32_t code = 32; face != nullptr && int(codes.size()) < kGlyphs && code < 0x10000; ++code)
            if (face->HasCharacter(code))
                codes.push_back(code);
        FT_New_Memory_Face(GetFreeTypeLibrary(), bytes.data(), FT_Long(bytes.size()), 0, &anchor);
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_RasteriseAndPack(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (f.face == nullptr || int(f.codes.size()) < kGlyphs)
    {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    for (auto _ : state)
    {
        GlyphAtlas atlas;
        while (atlas.GetHeight() < 2048)
            atlas.Grow(kSize);
        atlas.StartEmpty(kSize);
        uint64_t sum = 0;
        GlyphBitmap glyph;
        for (uint32_t code : f.codes)
        {
            if (!f.face->Rasterize(code, kSize, 0, 0, 30.0f, glyph))
                continue;
            OrientForAtlas(glyph);
            int x = 0, y = 0;
            if (!atlas.Place(glyph.width + 1, glyph.height + 1, x, y))
            {
                state.SkipWithError("the atlas is full");
                return;
            }
            sum += uint64_t(x + y) + (glyph.pixels.empty() ? 0u : glyph.pixels[glyph.pixels.size() / 2]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_RasteriseAndPack)->Unit(benchmark::kMillisecond);

void BM_FreeTypeLoadAndRender(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (f.anchor == nullptr || int(f.codes.size()) < kGlyphs)
    {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    FT_Set_Char_Size(f.anchor, 0, kSize * 64, 72, 72);
    for (auto _ : state)
    {
        uint64_t sum = 0;
        for (uint32_t code : f.codes)
        {
            if (FT_Load_Char(f.anchor, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
                continue;
            const FT_Bitmap& bitmap = f.anchor->glyph->bitmap;
            sum += bitmap.rows * bitmap.width != 0 ? bitmap.buffer[bitmap.rows / 2 * unsigned(bitmap.pitch)] : 0u;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_FreeTypeLoadAndRender)->Unit(benchmark::kMillisecond);
}  // namespace
