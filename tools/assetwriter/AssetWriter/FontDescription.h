// Fonts in data descriptions: the engine's built-in dynamic font, which the
// built-in resource file holds.
//
//   object 10102 Font
//   set builtin Arial.ttf     our own dynamic font over DejaVu Sans, answering
//                             to the name "Arial"
//   ref texture 10103         the Texture2D its glyph atlas is built in
//   ref material 10100        the Material its text draws with, unless a
//                             renderer names its own
#pragma once

#include <string>

namespace TextRenderingPrivate
{
class Font;
}

// Where the built-in font's face comes from (fonts-dejavu-core).
inline constexpr const char* kBuiltinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes the font the built-in font of that resource name; false when there
// is none of that name or its face file cannot be read.
bool MakeBuiltinFont(TextRenderingPrivate::Font& font, const char* resourceName);

void RegisterFontDescriptionSetters();
