// One texture slot: of a property sheet, of the device's built-in texture
// parameters, or one of the default slots. It registers with the texture it
// shows, so uv-scale and mip-bias changes reach it (and its `_ST` companion)
// at once. Without an assigned texture it binds its default texture name's
// slot, and at last the default texture of its dimension.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

struct TexEnvData;

namespace Vendra
{
class PropertySheet;

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside 0 to 5.
const char* GetTextureDimensionName(int dimension);

class TexEnv final : public TextureUserSlot
{
public:
    TexEnv() = default;
    // A declared slot: both dimensions the property's, its default texture
    // text interned (null or "" for none).
    TexEnv(TextureDimension dimension, const char* defaultTextureName);
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv() override;

    // Leaves the registered texture's user list.
    void MainThreadCleanup();

    void SetTextureScale(float x, float y);
    void SetTextureOffset(float x, float y);
    // Component i of (scale x, scale y, offset x, offset y).
    void SetTextureScaleAndOffsetIndexed(int i, float v);
    void SetTextureInfo(TextureID id, TextureDimension dimension, Texture* texture, Vector4f* scaleOffset);
    // Binds by identifier only (GUI textures): no registration, no companion.
    void OverrideTextureInfo(TextureID id, float uvScaleX, float uvScaleY);
    // Fills the bound id with the default texture of the declared dimension first.
    void PrepareData(TexEnvData* out);
    // For the built-in slots: -1 indices write no device vector.
    void InitFromTexture(Texture* texture, Vector4f* texelSizeOut, int texelSizeBuiltin, Vector4f* decodeOut,
                         int decodeBuiltin);

    // TextureUserSlot
    void SetTextureUser(Texture* texture, int index) override
    {
        m_Texture = texture;
        m_UserIndex = index;
    }
    int GetTextureUserIndex() const override { return m_UserIndex; }
    void TextureMipBiasChanged(float bias) override;
    void TextureUVScaleChanged(float x, float y) override;

    TextureDimension GetDimension() const { return m_Dimension; }
    void SetDimension(TextureDimension d) { m_Dimension = d; }
    TextureDimension GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(TextureDimension d) { m_DeclaredDimension = d; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetBindTextureID() const { return m_BindTextureID; }
    Texture* GetTexture() const { return m_Texture; }
    PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    void SetOwnerSheet(PropertySheet* sheet) { m_OwnerSheet = sheet; }
    Vector4f* GetScaleOffsetVector() const { return m_ScaleOffset; }
    void SetScaleOffsetVector(Vector4f* v) { m_ScaleOffset = v; }
    float GetUVScaleX() const { return m_UVScale[0]; }
    float GetUVScaleY() const { return m_UVScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetScale() const { return m_Scale; }
    const float* GetOffset() const { return m_Offset; }
    FastPropertyName GetDefaultTextureName() const { return m_DefaultTextureName; }
    void SetDefaultTextureName(FastPropertyName name) { m_DefaultTextureName = name; }
    // An explicitly assigned texture of the wanted dimension (5 takes any).
    bool IsUsable(TextureDimension wanted) const
    {
        return m_TextureID != 0 && (wanted == kTexDimAny || wanted == m_Dimension);
    }

private:
    void Register(Texture* texture);
    void Unregister();
    void NotifyOwnerChanged();

    TextureDimension m_Dimension = kTexDimNone;
    TextureDimension m_DeclaredDimension = kTexDimAny;
    TextureID m_TextureID = 0;
    TextureID m_BindTextureID = 0;
    Texture* m_Texture = nullptr;
    int m_UserIndex = -1;
    PropertySheet* m_OwnerSheet = nullptr;
    Vector4f* m_ScaleOffset = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    FastPropertyName m_DefaultTextureName;
};

// The device's built-in texture slots, by built-in index (the shader layer
// keeps them: the device sits below the texture objects they register with).
TexEnv* GetBuiltinTexEnv(int index);
// The default slot of each dimension 0 to 5 (made by InitVendra).
TexEnv& GetDefaultTexEnv(TextureDimension dimension);
void CreateDefaultTexEnvs();
void DestroyDefaultTexEnvs();
void DestroyBuiltinTexEnvs();

// The device default texture per dimension, set by the built-in textures; 0 when none.
TextureID GetDefaultTextureID(TextureDimension dimension);
void SetDefaultTextureID(TextureDimension dimension, TextureID id);

// False only for volume textures on a device without them.
bool IsTexEnvSupported(FastPropertyName name, TextureDimension dimension);
}  // namespace Vendra

namespace combiner
{
enum Operation
{
    kOpReplace = 0,
    kOpMultiply = 1,
    kOpAdd = 2,
    kOpSubtract = 4,
    kOpLerp = 5,
    kOpMultiplyAdd = 8
};
enum Source
{
    kSrcPrevious = 0,
    kSrcTexture = 1,
    kSrcConstant = 2,
    kSrcPrimaryColor = 3
};
// Bit 0 the source's alpha, bit 1 its complement.
using Operand = int;

void DecodeTextureCombinerDescriptor(unsigned word, Operation& op, Source source[3], Operand operand[3], int& scale);
}  // namespace combiner
