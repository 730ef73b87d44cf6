/*
 * Makes the engine's built-in textures in code, binds them to the shader system's named slots and
 * default textures, and destroys them again at shutdown. Generation runs once until a cleanup; it
 * records each texture by name and instance ID, and binding and lookups go through that record.
 * Binding can be repeated on its own, as it only reads the record and writes the slots. Cleanup
 * empties the slots before it destroys the textures, then resets the state so that generation can
 * run again. The state is global and has no locking.
 */
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"

namespace builtintex
{
namespace
{
constexpr int kHideAndDontSave = 61;
constexpr int kLinear = 0;
constexpr int kSRGB = 1;

// Instance identifiers, so that objects destroyed by a shutdown are never reached.
struct Made
{
    std::string name;
    int32_t instanceID;
};
// Filled by Create and emptied by cleanup. Find returns the first entry with a name, so names have
// to be unique.
std::vector<Made> gMade;
bool gGenerated = false;
// Indexed by TextureDimension. 0 means that the dimension has no default, which is what 3D keeps
// on a device without 3D textures.
int32_t gDefaultIDs[6] = {};

// xorshift128 from the fixed start state, taken again by every generation so
// that an engine started twice in one process makes the same textures.
const uint32_t kRandomStart[4] = {0u, 1u, 0x6C078966u, 0x714ACB3Fu};
uint32_t gRandom[4] = {0u, 1u, 0x6C078966u, 0x714ACB3Fu};
// Shifts the four words down by one and returns the new last word. From the start state the first
// word is 0, so t is 0 and the first result is 0x714ACB3F ^ (0x714ACB3F >> 19) = 0x714AC516.
uint32_t NextRandom()
{
    const uint32_t t = gRandom[0] ^ (gRandom[0] << 11);
    gRandom[0] = gRandom[1];
    gRandom[1] = gRandom[2];
    gRandom[2] = gRandom[3];
    gRandom[3] = gRandom[3] ^ (gRandom[3] >> 19) ^ t ^ (t >> 8);
    return gRandom[3];
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives int(127.5 + 0.5) = 128.
uint8_t Byte(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return uint8_t(int(v * 255.0f + 0.5f));
}

template <class T>
T* Create(int32_t classID, const char* name)
{
    T* t = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister));
    t->Reset();
    t->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    t->SetHideFlags(kHideAndDontSave);
    t->SetName(name);
    // Recorded before any image data exists, so that cleanup also destroys a texture whose
    // initialisation fails later.
    gMade.push_back({name, t->GetInstanceID()});
    return t;
}

Object* Find(const char* name)
{
    // A recorded object that has been destroyed elsewhere is looked up by its ID here, so no stale
    // pointer is kept in the record.
    for (const Made& m : gMade)
        if (m.name == name)
            return Object::IDToPointer(m.instanceID);
    return nullptr;
}

void ApplyClamp(Texture& texture)
{
    texture.GetSettingsForLoad().m_WrapMode = kTexWrapClamp;
    texture.ApplySettings();
}

// `fill(texels, bytesPerTexel)` writes the whole top level.
template <class Fill>
Texture2D* BuildFilledTexture(const char* name, int width, int height, int format, int colorSpace, bool mipMaps,
                              Fill fill)
{
    Texture2D* t = Create<Texture2D>(ClassID_Texture2D, name);
    // A failed initialisation still returns the texture, because callers dereference the result at
    // once to clamp it or to read its instance ID.
    if (!t->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
        return t;
    t->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    t->GetSettingsForLoad().m_Aniso = 0;
    uint8_t* texels = t->GetWritableImageData(0);
    if (texels == nullptr)
        return t;
    fill(texels, GetBytesFromTextureFormat(format));
    // The fill wrote the top level alone, so a texture with mipmaps takes the update that does not
    // leave the lower levels untouched.
    if (mipMaps)
        t->UpdateImageData();
    else
        t->UpdateImageDataDontTouchMipmap();
    return t;
}


Cubemap* BuildCubeTexture(const char* name, int size, int format, const uint8_t texelValue[4], int colorSpace)
{
    Cubemap* t = Create<Cubemap>(ClassID_Cubemap, name);
    if (!t->InitTexture(size, size, format, 0, 6))
        return t;
    t->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    t->GetSettingsForLoad().m_Aniso = 0;
    // The format may have at most four bytes per texel, the size of the value that is copied into
    // each texel of the six faces.
    const int bytes = GetBytesFromTextureFormat(format);
    for (int face = 0; face < 6; ++face)
        if (uint8_t* texel = t->GetWritableImageData(face))
            for (int i = 0; i < size * size; ++i)
                std::memcpy(texel + i * bytes, texelValue, size_t(bytes));
    t->UpdateImageDataDontTouchMipmap();
    ApplyClamp(*t);
    return t;
}

Texture3D* Build3DTexture(const char* name, int width, int height, int depth, int format, const uint8_t* texels,
                          int colorSpace, int filter)
{
    Texture3D* t = Create<Texture3D>(ClassID_Texture3D, name);
    if (!t->InitTexture(width, height, depth, format, false))
        return t;
    t->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
    t->GetSettingsForLoad().m_Aniso = 0;
    t->GetSettingsForLoad().m_FilterMode = filter;
    const int bytes = GetBytesFromTextureFormat(format);
    // The caller's array must hold the whole volume without padding: 4 x 4 x 16 texels of one byte
    // are 256 bytes for the dither mask.
    std::memcpy(t->GetData(), texels, size_t(width) * height * depth * bytes);
    t->UpdateImageData(false);
    return t;
}

// --- Per-texel functions ---

template <uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void Constant(uint8_t* texel, int, int, int, int)
{
    // Writes four bytes whatever the format is, so it fits four-byte texels only; with one-byte
    // texels the last calls would write past the end of the image.
    texel[0] = R;
    texel[1] = G;
    texel[2] = B;
    texel[3] = A;
}

void RandomRotation(uint8_t* texel, int, int, int, int)
{
    // The low 23 bits times 2^-23 give a fraction from 0 up to but not including 1, which is then
    // scaled to a full turn. The four channels hold the matrix (c, -s, s, c), moved from -1..1 to
    // 0..1. The first texel has an angle of about 210.3 degrees and is stored as 17, 192, 63, 17.
    const float angle = float(NextRandom() & 0x7FFFFFu) * 1.1920930e-7f * 6.2831855f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    texel[0] = texel[3] = Byte(c * 0.5f + 0.5f);
    texel[1] = Byte(-s * 0.5f + 0.5f);
    texel[2] = Byte(s * 0.5f + 0.5f);
}

void GrayscaleRamp(uint8_t* texel, int x, int, int, int)
{
    // The column is the value itself, which needs a width of at most 256 to fit a byte.
    texel[0] = texel[1] = texel[2] = texel[3] = uint8_t(x);
}

void Halo(uint8_t* texel, int x, int y, int w, int h)
{
    // Distances are in units of half the size, so the centre texel gets 255 and the inscribed
    // circle's edge 0. At 64 x 64 the texel (48, 32) has d = 0.25 and gets int(191.25 + 0.5) =
    // 191. Squared distance is used as it is, without a root.
    const float dx = float(x - w / 2) / float(w / 2);
    const float dy = float(y - h / 2) / float(h / 2);
    const float d = dx * dx + dy * dy;
    texel[0] = d > 1.0f ? 0 : uint8_t(int((1.0f - d) * 255.0f + 0.5f));
}

// Rounds first and clamps afterwards, so values outside 0..1 end at the limits instead of wrapping
// round. The 16-bit value is copied in native byte order.
void StoreCurve(uint8_t* texel, float v, bool sixteenBits)
{
    if (sixteenBits)
    {
        const int value = int(std::floor(v * 65535.0f + 0.5f));
        const uint16_t stored = uint16_t(value < 0 ? 0 : (value > 65535 ? 65535 : value));
        std::memcpy(texel, &stored, 2);
    }
    else
    {
        const int value = int(std::floor(v * 255.0f + 0.5f));
        texel[0] = uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
}

// The per-texel functions receive only a texel, its position and the size, so the curve and its
// storage width reach them through these two. Generation sets both before it builds the textures
// that use them.
bool gCurvesSixteenBits = false;
AttenuationCurve gAttenuate = nullptr;

// Without a curve the texture stays black: no light reaches anything.
void Attenuation(uint8_t* texel, int x, int, int w, int)
{
    // The position is x / w, so a width of 1024 samples from 0 to 1023 / 1024 and never the end of
    // the curve itself.
    StoreCurve(texel, gAttenuate != nullptr ? gAttenuate(float(x) / float(w)) : 0.0f, gCurvesSixteenBits);
}

// The standard sRGB curve up to 1, with a plain power of 1 / 2.2 from there on. The roughness fill
// clamps to 1 first, where both give 1.
float LinearToSRGB(float v)
{
    if (v <= 0.0f)
        return 0.0f;
    if (v <= 0.0031308f)
        return 12.92f * v;
    if (v < 1.0f)
        return 1.055f * std::pow(v, 0.41666666f) - 0.055f;
    return std::pow(v, 0.45454545f);
}

// The specular exponent depends only on the row and the power's base only on
// the column: each is worked out once, with the same operations as a texel
// would, so a texel costs two powers instead of a logarithm and three powers
// (this texture is most of the built-in textures' share of a start).
void FillNHxRoughness(uint8_t* texel, int bytes, int w, int h)
{
    std::vector<float> base(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        base[size_t(x)] = std::pow(float(x) / float(w - 1), 0.25f);
    for (int y = 0; y < h; ++y)
    {
        // Dividing by h - 0.5 keeps ty below 1: the last of 64 rows has 63 / 63.5. The logarithm's
        // argument thus stays between 0.03 and 0.998, so l is never 0 and the divisions below are
        // defined.
        const float ty = float(y) / (float(h) - 0.5f);
        const float l = std::log2((1.0f - ty) * 0.968f + 0.03f);
        // The exponent falls steeply with the row, from about 3 million in row 0 to about 1.1 in
        // row 63.
        const float n = (10.0f / l) * (10.0f / l) * 0.25f;
        const float scale = (n + 2.0f) / 6.2831855f;
        for (int x = 0; x < w; ++x, texel += bytes)
        {
            float v = scale * std::pow(base[size_t(x)], n) / 445.72195f;
            v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            v = LinearToSRGB(v);
            // In the top rows the huge exponent leaves little but the last column lit. Fading that
            // column over ty up to 0.05 touches rows 0 to 3: row 0 becomes 0, row 1 keeps about
            // 0.31 of its value and row 3 about 0.94.
            if (x >= w - 1 && ty <= 0.05f)
                v *= ty / 0.05f;
            StoreCurve(texel, v, gCurvesSixteenBits);
        }
    }
}

// 16 layers of 4 x 4, layer 0 empty and layer 15 full.
void DitherLayers(uint8_t out[256])
{
    // Eight texels hold the ranks 0 to 7 and the other eight, in a checkerboard, hold 9. Layer i
    // sets the i texels ranked below i, and layer 15 - i is its complement. Layer 7 therefore has
    // 7 texels set and layer 8 has 9; no layer has exactly half.
    static const int kPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j)
        {
            out[i * 16 + j] = kPattern[j] < i ? 255 : 0;
            out[(15 - i) * 16 + j] = kPattern[j] >= i ? 255 : 0;
        }
}

void GenerateDitherTextures()
{
    uint8_t layers[256];
    DitherLayers(layers);
    // The 2D mask stacks the 16 layers vertically, 4 x 64, which is the same byte order as the 4 x
    // 4 x 16 volume, so one array serves both.
    Texture2D* mask = Create<Texture2D>(ClassID_Texture2D, "LudraDitherMask2D");
    if (mask->InitTexture(4, 64, kTexFormatAlpha8, 0, 1))
    {
        // Neighbouring rows can belong to different layers, and smoother filtering would mix them.
        mask->GetSettingsForLoad().m_FilterMode = kTexFilterNearest;
        mask->GetSettingsForLoad().m_Aniso = 0;
        mask->ApplySettings();
        if (uint8_t* texels = mask->GetWritableImageData(0))
            std::memcpy(texels, layers, sizeof(layers));
    }
    if (gGraphicsCaps.has3DTexture)
        Build3DTexture("LudraDitherMask3D", 4, 4, 16, kTexFormatAlpha8, layers, kLinear, kTexFilterNearest);
    mask->UpdateImageData();
}

struct Binding
{
    // Several properties may name the same texture. The two vector names are looked up as built-in
    // parameters, and a name that is not one simply leaves its vector unset.
    const char* property;
    const char* texture;
    const char* texelSize;
    const char* decode;
};
const Binding kBindings[] = {
    {"white", "LudraWhite", "white_TexelSize", "white_HDR"},
    {"black", "LudraBlack", "black_TexelSize", "black_HDR"},
    {"red", "LudraRed", "red_TexelSize", "red_HDR"},
    {"gray", "LudraGrey", "gray_TexelSize", "gray_HDR"},
    {"grey", "LudraGrey", "grey_TexelSize", "grey_HDR"},
    {"grayscaleRamp", "LudraGrayscaleRamp", "grayscaleRamp_TexelSize", "grayscaleRamp_HDR"},
    {"greyscaleRamp", "LudraGrayscaleRamp", "greyscaleRamp_TexelSize", "greyscaleRamp_HDR"},
    {"bump", "LudraNormalMap", "bump_TexelSize", "bump_HDR"},
    {"blackCube", "LudraBlackCube", "blackCube_TexelSize", "blackCube_HDR"},
    {"lightmap", "LudraBlack", "lightmap_TexelSize", "lightmap_HDR"},
    {"ludra_Lightmap", "LudraBlack", "ludra_Lightmap_TexelSize", "ludra_Lightmap_HDR"},
    {"ludra_LightmapInd", "LudraBlack", "ludra_LightmapInd_TexelSize", "ludra_LightmapInd_HDR"},
    {"ludra_DynamicLightmap", "LudraBlack", "ludra_DynamicLightmap_TexelSize", "ludra_DynamicLightmap_HDR"},
    {"ludra_DynamicDirectionality", "LudraBlack", "ludra_DynamicLightmapDirectionality_TexelSize",
     "ludra_DynamicLightmapDirectionality_HDR"},
    {"ludra_DynamicNormal", "LudraBlack", "ludra_DynamicLightmapDirectionality_TexelSize",
     "ludra_DynamicLightmapDirectionality_HDR"},
    {"_DitherMaskLOD", "LudraDitherMask3D", "_DitherMaskLOD_TexelSize", "_DitherMaskLOD_HDR"},
    {"_DitherMaskLOD2D", "LudraDitherMask2D", "_DitherMaskLOD2D_TexelSize", "_DitherMaskLOD2D_HDR"},
    {"ludra_RandomRotation16", "LudraRandomRotation", "ludra_RandomRotation16_TexelSize",
     "ludra_RandomRotation16_HDR"},
    {"ludra_NHxRoughness", "LudraNHxRoughness", "ludra_NHxRoughness_TexelSize", "ludra_NHxRoughness_HDR"},
    {"ludra_SpecCube0", "LudraBlackCube", "ludra_SpecCube_TexelSize", "ludra_SpecCube0_HDR"},
};

int VectorIndex(const char* name)
{
    int index = -1;
    // -1 is also what an emptied slot passes for its two vectors, so an unknown name and no vector
    // come to the same thing.
    return IsVectorBuiltinParam(name, &index) ? index : -1;
}

TextureID IDOf(Object* object)
{
    // The cast is unchecked: the object must be a texture. Null gives 0, so lookups before
    // generation answer 0 too.
    return object != nullptr ? static_cast<Texture*>(object)->GetTextureID() : 0;
}
}  // namespace

Texture2D* BuildTexture(const char* name, int width, int height, int format, TexelFunction function, int colorSpace,
                        bool mipMaps)
{
    // Calls the function row by row from the top left. The random rotation depends on this order,
    // since its values come from one running sequence.
    return BuildFilledTexture(name, width, height, format, colorSpace, mipMaps, [&](uint8_t* texel, int bytes) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, texel += bytes)
                function(texel, x, y, width, height);
    });
}

// A second call before a cleanup does nothing, so a different curve passed then is ignored.
void GenerateBuiltinTextures(AttenuationCurve attenuate)
{
    if (gGenerated)
        return;
    // A program that never registered the texture classes cannot make them.
    if (Object::ClassIDToString(ClassID_Texture2D) == nullptr || Object::ClassIDToString(ClassID_Cubemap) == nullptr)
        return;
    gGenerated = true;
    gAttenuate = attenuate;
    std::memcpy(gRandom, kRandomStart, sizeof(gRandom));
    // The falloff and specular curves use 16 bits where the device has the format and otherwise 8
    // bits in the alpha format.
    const int curveFormat = gGraphicsCaps.supportsTextureFormat[kTexFormatR16] ? kTexFormatR16 : kTexFormatAlpha8;
    gCurvesSixteenBits = curveFormat == kTexFormatR16;

    BuildTexture("LudraNormalMap", 4, 4, kTexFormatRGBA32, &Constant<127, 127, 255, 127>, kLinear, false);
    BuildTexture("LudraWhite", 4, 4, kTexFormatRGBA32, &Constant<255, 255, 255, 255>, kSRGB, false);
    BuildTexture("LudraBlack", 4, 4, kTexFormatRGBA32, &Constant<0, 0, 0, 0>, kSRGB, false);
    BuildTexture("LudraRandomRotation", 16, 16, kTexFormatRGBA32, &RandomRotation, kLinear, false);
    BuildTexture("LudraRed", 4, 4, kTexFormatRGBA32, &Constant<255, 0, 0, 0>, kSRGB, true);
    BuildTexture("LudraGrey", 4, 4, kTexFormatRGBA32, &Constant<127, 127, 127, 127>, kSRGB, false);
    ApplyClamp(*BuildTexture("LudraGrayscaleRamp", 256, 2, kTexFormatRGBA32, &GrayscaleRamp, kLinear, false));
    ApplyClamp(*BuildTexture("LudraHalo", 64, 64, kTexFormatAlpha8, &Halo, kLinear, false));
    ApplyClamp(*BuildTexture("LudraAttenuation", 1024, 1, curveFormat, &Attenuation, kLinear, false));
    const uint8_t black[4] = {0, 0, 0, 0};
    BuildCubeTexture("LudraBlackCube", 1, kTexFormatRGBA32, black, kSRGB);
    gDefaultIDs[kTexDim2D] = BuildTexture("LudraDefault2D", 16, 16, kTexFormatRGBA32,
                                          &Constant<128, 128, 128, 128>, kSRGB, false)
                                 ->GetInstanceID();
    const uint8_t grey[4] = {128, 128, 128, 128};
    if (gGraphicsCaps.has3DTexture)
        gDefaultIDs[kTexDim3D] =
            Build3DTexture("LudraDefault3D", 1, 1, 1, kTexFormatRGBA32, grey, kSRGB, kTexFilterBilinear)
                ->GetInstanceID();
    gDefaultIDs[kTexDimCUBE] = BuildCubeTexture("LudraDefaultCube", 1, kTexFormatRGBA32, grey, kSRGB)->GetInstanceID();
    GenerateDitherTextures();
    ApplyClamp(*BuildFilledTexture("LudraNHxRoughness", 256, 64, curveFormat, kLinear, false,
                                   [](uint8_t* texels, int bytes) { FillNHxRoughness(texels, bytes, 256, 64); }));
    // A property that accepts any dimension falls back to the 2D default.
    gDefaultIDs[kTexDimAny] = gDefaultIDs[kTexDim2D];
    // Must come last, because it looks the textures up by name and empties the slots of those it
    // does not find.
    ReinitBuiltinTextures();
}

void ReinitBuiltinTextures()
{
    for (int d = 0; d < 6; ++d)
        Vendra::SetDefaultTextureID(TextureDimension(d), GetDefaultTexture(TextureDimension(d)));
    for (const Binding& b : kBindings)
    {
        Vendra::TexEnv* slot = Vendra::GetBuiltinTexEnv(Vendra::FastPropertyName(b.property).BuiltinIndex());
        Texture* texture = static_cast<Texture*>(Find(b.texture));
        if (slot == nullptr)
            continue;
        // A missing texture, such as the 3D dither mask on a device without 3D textures, empties
        // the slot instead of leaving what was bound before.
        if (texture == nullptr)
            slot->InitFromTexture(nullptr, nullptr, -1, nullptr, -1);
        else
            slot->InitFromTexture(texture, nullptr, VectorIndex(b.texelSize), nullptr, VectorIndex(b.decode));
    }
}

void CleanupBuiltinTextures()
{
    // The slots are emptied while the textures still exist, so no slot refers to a destroyed one.
    for (const Binding& b : kBindings)
        if (Vendra::TexEnv* slot = Vendra::GetBuiltinTexEnv(Vendra::FastPropertyName(b.property).BuiltinIndex()))
            slot->InitFromTexture(nullptr, nullptr, -1, nullptr, -1);
    for (const Made& m : gMade)
        if (Object* object = Object::IDToPointer(m.instanceID))
            DestroySingleObject(object);
    gMade.clear();
    for (int32_t& id : gDefaultIDs)
        id = 0;
    for (int d = 0; d < 6; ++d)
        Vendra::SetDefaultTextureID(TextureDimension(d), 0);
    gGenerated = false;
}

Texture2D* GetWhiteTexture()
{
    return FindBuiltin2D("LudraWhite");
}

Texture2D* GetBlackTexture()
{
    return FindBuiltin2D("LudraBlack");
}

Texture2D* GetAttenuationTexture()
{
    return FindBuiltin2D("LudraAttenuation");
}

Texture2D* GetHaloTexture()
{
    return FindBuiltin2D("LudraHalo");
}

Cubemap* GetBlackCube()
{
    return FindBuiltinCube("LudraBlackCube");
}

TextureID GetBlackTextureID()
{
    return IDOf(GetBlackTexture());
}

TextureID GetBlackCubeTextureID()
{
    return IDOf(GetBlackCube());
}

TextureID GetDefaultTexture(TextureDimension dimension)
{
    // The range check has to come before the array access. 0 tells the caller that the dimension
    // has no default.
    if (dimension < kTexDimNone || dimension > kTexDimAny || gDefaultIDs[dimension] == 0)
        return 0;
    return IDOf(Object::IDToPointer(gDefaultIDs[dimension]));
}

Texture2D* FindBuiltin2D(const char* name)
{
    Object* o = Find(name);
    // The record mixes 2D, 3D and cube textures, so the class is checked before the cast. A name
    // that belongs to another kind gives null, just like an unknown one.
    return o != nullptr && o->GetClassID() == ClassID_Texture2D ? static_cast<Texture2D*>(o) : nullptr;
}

Texture3D* FindBuiltin3D(const char* name)
{
    Object* o = Find(name);
    return o != nullptr && o->GetClassID() == ClassID_Texture3D ? static_cast<Texture3D*>(o) : nullptr;
}

Cubemap* FindBuiltinCube(const char* name)
{
    Object* o = Find(name);
    return o != nullptr && o->GetClassID() == ClassID_Cubemap ? static_cast<Cubemap*>(o) : nullptr;
}
}  // namespace builtintex
