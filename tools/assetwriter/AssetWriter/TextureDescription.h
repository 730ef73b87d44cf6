// Textures in data descriptions: the engine's own built-in textures that the
// built-in resource file holds.
//
//   object 10001 Texture2D
//   set builtin Soft.psd      the soft round falloff that spot lights without
//                             a cookie of their own are drawn with
//   set builtin Arial.ttf     the built-in font's atlas, which the font
//                             sizes and fills itself
//   set solid 4 4 r g b a     4 × 4 texels of one colour (RGBA32)
//   set frame 16 r g b a r g b a
//                             16 × 16 texels of the first colour inside a
//                             one-texel edge of the second (RGBA32)
//   set stripe 4 r g b a r g b a ...
//                             square cells of 4 × 4 texels side by side, each
//                             of its colour (RGBA32): an atlas's sprites
//   set figures 32 person r g b a beast r g b a ...
//                             square cells side by side, each a picture in
//                             its colour over transparency (RGBA32), facing
//                             right: person, beast, bird or disc (a
//                             figures' atlas), or digit0 to digit9 (a
//                             number drawn as pictures)
//   object 20 Cubemap
//   set color 4 255 128 0 255 six faces of 4 × 4 texels of one colour (RGBA32)
#pragma once

class Texture2D;

// Fills the texture with the built-in texture of that resource name and names
// it; false when there is none of that name.
bool MakeBuiltinTexture(Texture2D& texture, const char* resourceName);

void RegisterTextureDescriptionSetters();
