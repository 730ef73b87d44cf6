// Fonts and texts in data descriptions: the engine's built-in dynamic font,
// which the built-in resource file holds, text meshes and GUI texts.
//
//   object 10102 Font
//   set builtin Arial.ttf     our own dynamic font over DejaVu Sans, answering
//                             to the name "Arial"
//   ref texture 10103         the Texture2D its glyph atlas is built in
//   ref material 10100        the Material its text draws with, unless a
//                             renderer names its own
//
//   object <id> TextMesh                (drawn by its game object's MeshRenderer)
//     set text <text>                   the rest of the line; \n, \t and \\ stand
//                                       for a new line, a tab and a backslash
//     set anchor 0..8; set alignment 0..3; set fontSize <n>; set fontStyle 0..3
//     set characterSize, offsetZ, lineSpacing, tabSize <float>
//     set richText 0|1; set color r g b a (bytes); ref font <id>
//   object <id> GUIText                 (placed in viewport fractions by its transform)
//     set text, anchor, alignment, fontSize, fontStyle, lineSpacing, tabSize,
//     richText, color as a TextMesh's
//     set pixelOffset x y; set pixelCorrect 0|1; ref font <id>; ref material <id>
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
