// A fixed font made from code for the layout tests: every glyph a box of
// its advance, so positions follow from the text alone.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/TextRendering/Font.h"
#include "Tests/GraphicsTestSupport.h"

namespace textlayouttest
{
// Letters 10 wide, a space 4, 'W' 101, the CJK block's first 16 ideographs
// 16; size 16, line spacing 20, ascent 16.
inline void FillFixedFont(TextRenderingPrivate::Font& font)
{
    using TextRenderingPrivate::CharacterInfo;
    font.SetFontSize(16);
    font.SetLineSpacing(20);
    font.SetAscent(16);
    std::vector<CharacterInfo>& rects = font.GetCharacterRects();
    rects.clear();
    auto add = [&](unsigned int character, float advance) {
        CharacterInfo info;
        info.index = character;
        info.uv = Rectf(0.25f, 0.5f, 0.125f, 0.25f);
        info.vert = Rectf(0, 0, advance, -16);
        info.width = advance;
        rects.push_back(info);
    };
    for (unsigned int c = 33; c < 127; ++c)
        add(c, c == 'W' ? 101.0f : 10.0f);
    add(' ', 4);
    for (unsigned int c = 0x4E00; c < 0x4E10; ++c)
        add(c, 16);
    add(0xFFFD, 10);
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
}

inline std::u16string Text(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline int Logged(const std::string& text)
{
    const std::vector<std::string> lines = testlog::Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}
}  // namespace textlayouttest
