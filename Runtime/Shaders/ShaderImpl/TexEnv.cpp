/*
 * Keeps texture slots in step with the textures they show and turns them into the data the device
 * binds. SetTextureInfo or InitFromTexture assigns a texture and registers the slot with it; the
 * texture then reports mip-bias and UV-scale changes back, which the slot stores and passes on to
 * its sheet's owner. PrepareData does the last step, filling in a default texture if nothing is
 * bound. The built-in and default slots live in tables here, and a separate decoder unpacks
 * texture combiner words.
 */
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vendra
{
namespace
{
constexpr float kPlacementEpsilon = 0.000001f;

// Filled on first request and owned by this table until DestroyBuiltinTexEnvs.
TexEnv* gBuiltinTexEnvs[kShaderTexEnvCount] = {};
TexEnv* gDefaultTexEnvs[6] = {};
TextureID gDefaultTextureIDs[6] = {};

// The bound id of a slot that was given none: its default texture name's.
TextureID DefaultNameBinding(FastPropertyName name)
{
    if (!name.IsValid())
        return 0;
    // A built-in texture name is answered by its built-in slot, any other built-in name by 0, and
    // an ordinary name by the shared context's global sheet. A result of 0 leaves the choice to
    // PrepareData.
    if (name.IsBuiltinTexEnv())
    {
        const TexEnv* builtin = GetBuiltinTexEnv(name.BuiltinIndex());
        return builtin != nullptr ? builtin->GetBindTextureID() : 0;
    }
    if (name.IsBuiltin())
        return 0;
    const ShaderPassContext* context = GetSharedPassContextIfExists();
    if (context == nullptr)
        return 0;
    const PropertySheet::TexEnvs& globals = context->properties->GetTexEnvsMap();
    auto it = globals.find(name);
    return it != globals.end() && it->second.env != nullptr ? it->second.env->GetBindTextureID() : 0;
}

// Out-of-range indices, and calls made while there is no device, are dropped.
void WriteBuiltinVector(int index, const Vector4f& value)
{
    if (index >= 0 && index < kShaderVecCount && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}
}  // namespace

const char* GetTextureDimensionName(int dimension)
{
    // Indexed by the dimension's numeric value, so the order must match the enumeration.
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "unknown";
}

// Only declares the slot: both ids stay 0, and the default texture name is not looked up until
// SetTextureInfo runs.
TexEnv::TexEnv(TextureDimension dimension, const char* defaultTextureName)
    : m_Dimension(dimension), m_DeclaredDimension(dimension)
{
    if (defaultTextureName != nullptr && defaultTextureName[0] != '\0')
        m_DefaultTextureName.Init(defaultTextureName);
}

// The texture pointer and user index are left out of the copied members, because the index belongs
// to the source's entry in the texture's user list. The copy gets an entry of its own through
// Register. The owner sheet and scale-offset pointers start out the same as the source's.
TexEnv::TexEnv(const TexEnv& other)
    : TextureUserSlot(),
      m_Dimension(other.m_Dimension),
      m_DeclaredDimension(other.m_DeclaredDimension),
      m_TextureID(other.m_TextureID),
      m_BindTextureID(other.m_BindTextureID),
      m_OwnerSheet(other.m_OwnerSheet),
      m_ScaleOffset(other.m_ScaleOffset),
      m_MipBias(other.m_MipBias),
      m_DefaultTextureName(other.m_DefaultTextureName)
{
    m_UVScale[0] = other.m_UVScale[0];
    m_UVScale[1] = other.m_UVScale[1];
    m_Scale[0] = other.m_Scale[0];
    m_Scale[1] = other.m_Scale[1];
    m_Offset[0] = other.m_Offset[0];
    m_Offset[1] = other.m_Offset[1];
    if (other.m_Texture != nullptr)
        Register(other.m_Texture);
}

TexEnv::~TexEnv()
{
    // Without this the texture's user list would keep a pointer to a destroyed slot.
    Unregister();
}

void TexEnv::MainThreadCleanup()
{
    Unregister();
}

void TexEnv::Register(Texture* texture)
{
    // A slot already registered with this texture keeps its one entry. For a new texture the old
    // entry goes first, since the slot has room for only one texture and index; SetTextureUser is
    // where those two are stored.
    if (texture == m_Texture)
        return;
    Unregister();
    if (texture != nullptr)
        texture->AddTexEnvUser(this);
}

void TexEnv::Unregister()
{
    // The index must still be valid when the entry is removed, so it is reset afterwards. With the
    // pointer null, a second call, such as the destructor's after MainThreadCleanup, does nothing.
    if (m_Texture != nullptr)
        m_Texture->RemoveTexEnvUser(this, m_UserIndex);
    m_Texture = nullptr;
    m_UserIndex = -1;
}

void TexEnv::NotifyOwnerChanged()
{
    if (m_OwnerSheet != nullptr && m_OwnerSheet->GetOwner() != nullptr)
        PropertySheet::NotifyOwnerChanged(m_OwnerSheet->GetOwner());
}

void TexEnv::SetTextureScale(float x, float y)
{
    // Snaps only when both components are within the tolerance: (1.0000005, 1) becomes (1, 1), but
    // (1.0000005, 2) is stored unchanged.
    if (std::fabs(x - 1.0f) <= kPlacementEpsilon && std::fabs(y - 1.0f) <= kPlacementEpsilon)
        x = y = 1.0f;
    m_Scale[0] = x;
    m_Scale[1] = y;
}

void TexEnv::SetTextureOffset(float x, float y)
{
    // The same pairwise rule around 0: (0.0000005, 0.5) keeps its tiny x.
    if (std::fabs(x) <= kPlacementEpsilon && std::fabs(y) <= kPlacementEpsilon)
        x = y = 0.0f;
    m_Offset[0] = x;
    m_Offset[1] = y;
}

// Stores the value without snapping and ignores indices outside 0 to 3; index 3 writes the y
// offset.
void TexEnv::SetTextureScaleAndOffsetIndexed(int i, float v)
{
    if (i == 0 || i == 1)
        m_Scale[i] = v;
    else if (i == 2 || i == 3)
        m_Offset[i - 2] = v;
}

void TexEnv::SetTextureInfo(TextureID id, TextureDimension dimension, Texture* texture, Vector4f* scaleOffset)
{
    m_ScaleOffset = scaleOffset;
    m_TextureID = id;
    // The default name is resolved here once, so the slot keeps that id until it is assigned
    // again, even if the named slot later shows another texture.
    m_BindTextureID = id != 0 ? id : DefaultNameBinding(m_DefaultTextureName);
    m_Dimension = dimension;
    // Neutral values are set before the early return, so a slot given no texture does not keep the
    // previous scale and bias.
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
        return;
    m_UVScale[0] = texture->GetUVScaleX();
    m_UVScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetSettings().m_MipBias;
    Register(texture);
    // A mismatch is only logged, after the assignment, and the texture stays in the slot. A slot
    // declared as any dimension accepts all of them.
    if (m_DeclaredDimension != kTexDimAny && m_DeclaredDimension != texture->GetDimension())
        ErrorStringObject(std::string("Error assigning ") + GetTextureDimensionName(texture->GetDimension()) +
                              " texture to " + GetTextureDimensionName(m_DeclaredDimension) +
                              " texture property: Dimensions must match",
                          texture->GetInstanceID());
}

void TexEnv::OverrideTextureInfo(TextureID id, float uvScaleX, float uvScaleY)
{
    m_BindTextureID = id;
    m_MipBias = 0.0f;
    // Once off the user list, the former texture's later bias and scale changes can no longer
    // overwrite the values set here.
    Unregister();
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    m_ScaleOffset = nullptr;
}

void TexEnv::TextureMipBiasChanged(float bias)
{
    m_MipBias = bias;
    NotifyOwnerChanged();
}

void TexEnv::TextureUVScaleChanged(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    // Combines the texture's UV scale with the slot's placement: UV scale (0.5, 1), scale (2, 3)
    // and offset (0.25, 0) give (1, 3, 0.25, 0). Written before the owner is notified, so the
    // owner sees the new vector.
    if (m_ScaleOffset != nullptr)
        *m_ScaleOffset = Vector4f(x * m_Scale[0], y * m_Scale[1], m_Offset[0], m_Offset[1]);
    NotifyOwnerChanged();
}

void TexEnv::PrepareData(TexEnvData* out)
{
    // The default is chosen by the declared dimension and stored in the slot, so later calls reuse
    // it. A current dimension of none or any names no concrete texture type, so 2D takes its
    // place.
    if (m_BindTextureID == 0)
    {
        m_BindTextureID = GetDefaultTextureID(m_DeclaredDimension);
        if (m_Dimension == kTexDimNone || m_Dimension == kTexDimAny)
            m_Dimension = kTexDim2D;
    }
    out->textureID = m_BindTextureID;
    out->mipBias = m_MipBias;
    // Only the low four bits take the dimension; bits 4 to 7 keep what the caller put there, and
    // higher bits are cleared.
    out->dimension = (out->dimension & 0xF0u) | (uint32_t(m_Dimension) & 0x0Fu);
}

void TexEnv::InitFromTexture(Texture* texture, Vector4f* texelSizeOut, int texelSizeBuiltin, Vector4f* decodeOut,
                             int decodeBuiltin)
{
    // Clears the slot's ids but leaves the output vectors and device parameters as they were.
    if (texture == nullptr)
    {
        SetTextureInfo(0, kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTextureInfo(texture->GetUnscaledTextureID(), TextureDimension(texture->GetDimension()), texture, nullptr);
    // Packed as texel size x and y, then width and height. The caller's vector and the device
    // parameter get the same value.
    const Vector4f texel(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                         float(texture->GetGLHeight()));
    if (texelSizeOut != nullptr)
        *texelSizeOut = texel;
    WriteBuiltinVector(texelSizeBuiltin, texel);
    const Vector4f decode = GetTextureDecodeValues(texture->GetUsageMode(), texture->GetDeviceColorSpace(), 1.0f);
    if (decodeOut != nullptr)
        *decodeOut = decode;
    WriteBuiltinVector(decodeBuiltin, decode);
}

TexEnv* GetBuiltinTexEnv(int index)
{
    if (index < 0 || index >= kShaderTexEnvCount)
        return nullptr;
    // Declared as any dimension, so InitFromTexture never logs a mismatch for these slots.
    if (gBuiltinTexEnvs[index] == nullptr)
        gBuiltinTexEnvs[index] = new TexEnv(kTexDimAny, nullptr);
    return gBuiltinTexEnvs[index];
}

void DestroyBuiltinTexEnvs()
{
    for (TexEnv*& env : gBuiltinTexEnvs)
    {
        delete env;
        // Nulling the entry lets a later GetBuiltinTexEnv make a new slot; pointers handed out
        // before are dead.
        env = nullptr;
    }
}

TexEnv& GetDefaultTexEnv(TextureDimension dimension)
{
    // A dimension out of range falls back to the slot for none, so there is a slot to return in
    // every case.
    const int d = dimension >= kTexDimNone && dimension <= kTexDimAny ? int(dimension) : int(kTexDimNone);
    if (gDefaultTexEnvs[d] == nullptr)
        gDefaultTexEnvs[d] = new TexEnv(TextureDimension(d), nullptr);
    return *gDefaultTexEnvs[d];
}

void CreateDefaultTexEnvs()
{
    for (int d = 0; d < 6; ++d)
        GetDefaultTexEnv(TextureDimension(d));
}

void DestroyDefaultTexEnvs()
{
    for (TexEnv*& env : gDefaultTexEnvs)
    {
        delete env;
        env = nullptr;
    }
}

TextureID GetDefaultTextureID(TextureDimension dimension)
{
    // Out-of-range dimensions read as 0, and SetDefaultTextureID ignores them.
    return dimension >= kTexDimNone && dimension <= kTexDimAny ? gDefaultTextureIDs[dimension] : 0;
}

void SetDefaultTextureID(TextureDimension dimension, TextureID id)
{
    if (dimension >= kTexDimNone && dimension <= kTexDimAny)
        gDefaultTextureIDs[dimension] = id;
}

bool IsTexEnvSupported(FastPropertyName, TextureDimension dimension)
{
    return dimension != kTexDim3D || gGraphicsCaps.has3DTexture;
}
}  // namespace Vendra

namespace combiner
{
// Bits 16 to 23 describe the first source, bits 0 to 7 the second, and bits 24 to 31 the scale;
// each source takes two bits and its operand six. For 0x02010102 that gives texture, constant and
// scale 2, and with bit 15 clear the operation is bits 8 to 15, here 1 for multiply.
void DecodeTextureCombinerDescriptor(unsigned word, Operation& op, Source source[3], Operand operand[3], int& scale)
{
    source[0] = Source((word >> 16) & 3u);
    operand[0] = Operand((word >> 18) & 0x3Fu);
    source[1] = Source(word & 3u);
    operand[1] = Operand((word >> 2) & 0x3Fu);
    scale = int((word >> 24) & 0xFFu);
    // Bit 15 marks a three-source operation. Bits 8 and 9 then hold the third source, bits 11 and
    // 12 its operand, and bits 13 and 14 choose multiply-add over lerp. The third operand always
    // has its alpha bit set, so a field of 1 becomes 3.
    if (word & 0x8000u)
    {
        source[2] = Source((word >> 8) & 3u);
        operand[2] = Operand((((word >> 11) & 3u) << 1) | 1u);
        op = (word & 0x6000u) != 0 ? kOpMultiplyAdd : kOpLerp;
    }
    else
    {
        op = Operation((word >> 8) & 0xFFu);
        source[2] = kSrcPrevious;
        operand[2] = 0;
    }
}
}  // namespace combiner
