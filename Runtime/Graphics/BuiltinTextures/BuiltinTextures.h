// The small textures the engine makes itself when rendering settings start:
// plain colours, a flat normal map, a random-rotation pattern, a grey ramp,
// the halo and light-attenuation curves, a specular lookup, dither masks and
// cube maps. Shaders reach them by built-in texture names through the
// device's built-in slots; engine code through the accessors below.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Cubemap;
class Texture2D;
class Texture3D;

namespace builtintex
{
// A light falloff over the squared normalised distance (0 at the light, 1 at
// its range), which fills the attenuation texture.
using AttenuationCurve = float (*)(float squaredDistance);

// Creates every texture once (later calls do nothing), then binds them. The
// attenuation curve is the light's own; it is passed in because the lights
// sit above this library.
void GenerateBuiltinTextures(AttenuationCurve attenuate);
// Binds the textures into the device's built-in slots with their texel-size
// and decode vectors.
void ReinitBuiltinTextures();
// Destroys the textures that still exist and forgets them (engine shutdown).
void CleanupBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCube();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// The texture a slot of that dimension binds when it has none (0 for none).
TextureID GetDefaultTexture(TextureDimension dimension);
// Every built-in texture by its name ("LudraWhite" ...), null when absent.
Texture2D* FindBuiltin2D(const char* name);
Texture3D* FindBuiltin3D(const char* name);
Cubemap* FindBuiltinCube(const char* name);

// Writes one texel of a texture being built.
using TexelFunction = void (*)(uint8_t* texel, int x, int y, int width, int height);
// A texture made from code (hide flags 61, named, found by FindBuiltin2D)
// whose texels the function writes, applied; the built-in textures and the
// GUI's clip texture are made so.
Texture2D* BuildTexture(const char* name, int width, int height, int format, TexelFunction function, int colorSpace,
                        bool mipMaps);
}  // namespace builtintex
