// Typed shader property values keyed by interned name: floats, vectors
// (colours too), matrices, texture slots with their three companion vectors,
// compute buffers. A shader's defaults, each material and the pass context's
// global properties are sheets. Every value a pass needs is resolved by the
// shaderprops getters in one order: the given sheet, the pass context's
// sheet, the device's built-in values (for built-in names), a default.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class Texture;

namespace Ludra
{
class Material;
}

namespace Vendra
{
class TexEnv;
struct ShaderPassContext;

// The slot of a texture property and its companions N_ST, N_TexelSize and
// N_HDR. A companion points into its sheet's vector map (whose nodes do not
// move), or, when its name is a built-in vector, is written to the device's
// built-in value of that index instead (the pointer is then null).
struct TextureProperty
{
    TexEnv* env = nullptr;
    Vector4f* scaleOffset = nullptr;
    Vector4f* texelSize = nullptr;
    Vector4f* hdrDecode = nullptr;
    int texelSizeBuiltin = -1;
    int hdrDecodeBuiltin = -1;
};

class PropertySheet : public ThreadSharedObject
{
public:
    using Floats = std::map<FastPropertyName, float>;
    using Vectors = std::map<FastPropertyName, Vector4f>;
    using Matrices = std::map<FastPropertyName, Matrix4x4f>;
    using TexEnvs = std::map<FastPropertyName, TextureProperty>;
    using ComputeBuffers = std::map<FastPropertyName, ComputeBufferID>;

    PropertySheet() = default;
    // Copies every value; the copy's slots are its own, registered with the
    // same textures, and point at the copy's companions. No owner.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    // Leaves every texture's user list (the owner runs it on the main thread).
    void MainThreadCleanup();

    void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
    void SetVector(FastPropertyName name, const Vector4f& value) { m_Vectors[name] = value; }
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value) { m_Matrices[name] = value; }
    // A missing vector starts as (0, 0, 0, 0).
    void SetVectorIndexed(FastPropertyName name, int component, float value);
    void SetComputeBuffer(FastPropertyName name, ComputeBufferID id) { m_ComputeBuffers[name] = id; }

    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);
    // A declared texture property: the sheet takes the slot (replacing one of
    // that name) and sets up its companions.
    TextureProperty& AddTextureSlot(FastPropertyName name, TexEnv* env);
    void SetupTextureProperties(FastPropertyName name, TextureProperty& prop);
    void InitTextureProperty(FastPropertyName name, TextureProperty& target, const TextureProperty* source);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureWithPlacement(FastPropertyName name, Texture* texture, const Vector2f& scale,
                                 const Vector2f& offset);
    void SetRectTextureID(FastPropertyName name, TextureID id, int width, int height, float texelSizeX,
                          float texelSizeY, float uvScaleX, float uvScaleY);
    void SetTextureScale(FastPropertyName name, float x, float y);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScaleAndOffsetIndexed(FastPropertyName name, int index, float value);

    void SetGammaTag(FastPropertyName name) { m_GammaTags.insert(name); }
    bool GetGammaTag(FastPropertyName name) const { return m_GammaTags.count(name) != 0; }
    bool HasProperty(FastPropertyName name) const;
    int GetMemoryUsage() const;

    const Floats& GetFloatsMap() const { return m_Floats; }
    const Vectors& GetVectorMap() const { return m_Vectors; }
    const Matrices& GetMatrixMap() const { return m_Matrices; }
    const TexEnvs& GetTexEnvsMap() const { return m_TexEnvs; }
    const ComputeBuffers& GetComputeBuffersMap() const { return m_ComputeBuffers; }
    Ludra::Material* GetOwner() const { return m_Owner; }
    void SetOwner(Ludra::Material* owner) { m_Owner = owner; }

    // Told when a slot of a sheet with an owner sees its texture change; the
    // material code installs it.
    using OwnerChangedFunction = void (*)(Ludra::Material* owner);
    static void SetOwnerChangedFunction(OwnerChangedFunction function);
    static void NotifyOwnerChanged(Ludra::Material* owner);

protected:
    ~PropertySheet() override;

private:
    void WriteScaleOffset(TextureProperty& prop);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    TexEnvs m_TexEnvs;
    std::set<FastPropertyName> m_GammaTags;
    ComputeBuffers m_ComputeBuffers;
    Ludra::Material* m_Owner = nullptr;
};

namespace shaderprops
{
enum PropertyLocation
{
    kLocalProperty = 0,
    kGlobalProperty = 1,
    kBuiltinProperty = 2,
    kUninitialized = 3,
    kDefaultValue = 4
};

float GetFloat(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
               PropertyLocation& location);
Vector4f GetVector(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                   PropertyLocation& location);
Matrix4x4f GetMatrix(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                     PropertyLocation& location);
// Never null: the default slot of the wanted dimension comes last.
TexEnv* GetTexEnv(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                  TextureDimension wanted, PropertyLocation& location);
// -1 when no slot has the name.
TextureDimension GetTexEnvInfo(const PropertySheet& sheet, const ShaderPassContext& context,
                               FastPropertyName name);
ComputeBufferID GetComputeBuffer(const PropertySheet& sheet, const ShaderPassContext& context,
                                 FastPropertyName name, PropertyLocation& location);
}  // namespace shaderprops

// The slot a pass's texture binding of that property name samples: any dimension.
TexEnv* GetTexEnvForBinding(FastPropertyName bindingName, const PropertySheet& sheet,
                            const ShaderPassContext& context);

// The largest shader level of detail any sub-shader may have.
extern int g_GlobalMaximumShaderLOD;

// Shader system start-up (once) and shutdown.
void InitVendra();
void CleanupVendra();
// Clean-up steps of later shader code (the parser's state), run by CleanupVendra.
using VendraCleanupFunction = void (*)();
void AddVendraCleanupFunction(VendraCleanupFunction function);
std::vector<VendraCleanupFunction>& CleanupFunctionsForVendra();
// Lets InitVendra run again after CleanupVendra.
void ResetVendraInitialized();
}  // namespace Vendra
