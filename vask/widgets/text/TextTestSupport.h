// What the text tests share: a glyph table of printable ASCII (each glyph
// 10 wide and 16 high, advancing 10, 16 to a row of a 160 x 96 texture), a
// font of them, and the screen their labels stand on (a root, an
// orthographic camera and a panel named "Panel", from a bundle "ui"), to
// which a test adds objects.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/widgets/text/BMFont.h"
#include "vask/widgets/text/UIFont.h"

namespace vask::widgets::testing
{
inline void FillAsciiGlyphs(BMFont* table)
{
    table->mWidth = 160;
    table->mHeight = 96;
    for (int32_t c = 32; c < 127; ++c)
    {
        BMGlyph* g = table->GetGlyph(c, true);
        g->x = (c - 32) % 16 * 10;
        g->y = (c - 32) / 16 * 16;
        g->width = 10;
        g->height = 16;
        g->advance = 10;
    }
}

// A font of those glyphs, drawn with the toolkit's default shader; its
// glyphs print at charSize (16 by default: a line 16 high).
inline UIFont* NewAsciiFont(int32_t charSize = 16)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Font"));
    UIFont* font = go->AddComponent<UIFont>();
    FillAsciiGlyphs(font->mFont);
    font->mFont->set_charSize(charSize);
    font->set_material(Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader))));
    return font;
}

// Objects 2 to 12; `more` may put objects under the panel's transform 11.
inline std::string LabelScreen(const std::string& panelComponents, const std::string& more)
{
    return "bundle ui\n"
           "object 2 GameObject\nset name Root\nset active 1\nref component 3\nref component 4\n"
           "object 3 Transform\n"
           "behaviour 4 Vask.dll vask.widgets UIRoot\n"
           "object 5 GameObject\nset name Camera\nset active 1\nref component 6\nref component 7\n"
           "object 6 Transform\nref parent 3\n"
           "object 7 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n"
           "object 10 GameObject\nset name Panel\nset active 1\nref component 11\nref component 12\n" +
           panelComponents + "object 11 Transform\nref parent 3\nbehaviour 12 Vask.dll vask.widgets UIPanel\n" + more +
           "asset Assets/UI/Screen.prefab 2\n";
}
}  // namespace vask::widgets::testing
