/*
 * Holds the named values a material or the global state gives to shaders, and answers reads by
 * looking in the local sheet, then the global one, then a default. Setting a texture also updates
 * its companion vectors for scale and offset, texel size and HDR decoding, so shaders see them
 * change together. Those companions live in the sheet's own vector map, or in the device's values
 * when the name is built in, and a texture slot keeps pointers to them. The device reads the same
 * data through a table of functions registered during static initialisation.
 */
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Vendra
{
// The largest 32-bit int, so no sub-shader is ruled out by its level of detail until something
// lowers this.
int g_GlobalMaximumShaderLOD = 2147483647;

namespace
{
const Vector4f kScaleOffsetDefault(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kTexelSizeDefault(1.0f, 1.0f, 1.0f, 1.0f);

PropertySheet::OwnerChangedFunction gOwnerChanged = nullptr;

Vector4f DefaultDecode()
{
    return GetTextureDecodeValues(0, 0, 1.0f);
}

// The device's built-in values of the running device; null without one.
BuiltinShaderParamValues* DeviceBuiltinValues()
{
    return IsGfxDevice() ? &GetGfxDevice().GetBuiltinParamValues() : nullptr;
}

// The sheet's own vector wins when there is one; otherwise the value goes to the device's built-in
// slot. With neither, or with no device running, the write is dropped.
void WriteCompanion(Vector4f* pointer, int builtin, const Vector4f& value)
{
    if (pointer != nullptr)
        *pointer = value;
    else if (builtin >= 0)
        if (BuiltinShaderParamValues* values = DeviceBuiltinValues())
            values->SetVectorParam(builtin, value);
}

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, FastPropertyName name)
{
    auto it = map.find(name);
    return it != map.end() ? &it->second : nullptr;
}

// A slot whose env is null counts as absent here, so callers may use prop->env without a check.
const TextureProperty* FindTexture(const PropertySheet& sheet, FastPropertyName name)
{
    const TextureProperty* prop = FindIn(sheet.GetTexEnvsMap(), name);
    return prop != nullptr && prop->env != nullptr ? prop : nullptr;
}

TexEnv* UsableBuiltin(FastPropertyName name, TextureDimension wanted)
{
    TexEnv* env = GetBuiltinTexEnv(name.BuiltinIndex());
    return env != nullptr && env->IsUsable(wanted) ? env : nullptr;
}

bool gVendraInitialized = false;
}  // namespace

// Being local to the function, the list is constructed on first use, so other files can register
// functions from their static initialisers whatever order those run in.
std::vector<VendraCleanupFunction>& CleanupFunctionsForVendra()
{
    static std::vector<VendraCleanupFunction> functions;
    return functions;
}

// The plain maps are copied outright, but a texture slot holds an owned env and pointers into its
// sheet's m_Vectors, so the slots are rebuilt one by one. Since m_Vectors is already filled, the
// companions are found there and the new pointers lead into this sheet and not into the source.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_Matrices(other.m_Matrices),
      m_GammaTags(other.m_GammaTags),
      m_ComputeBuffers(other.m_ComputeBuffers)
{
    for (const auto& [name, source] : other.m_TexEnvs)
    {
        TextureProperty& target = m_TexEnvs[name];
        if (source.env != nullptr)
        {
            // The env must be in place before InitTextureProperty, which hands it the address of
            // the scale and offset vector.
            target.env = new TexEnv(*source.env);
            target.env->SetOwnerSheet(this);
        }
        InitTextureProperty(name, target, &source);
    }
}

PropertySheet::~PropertySheet()
{
    for (auto& entry : m_TexEnvs)
        delete entry.second.env;
}

void PropertySheet::MainThreadCleanup()
{
    for (auto& entry : m_TexEnvs)
        if (entry.second.env != nullptr)
            entry.second.env->MainThreadCleanup();
}

// Components outside 0 to 3 are ignored before the map is touched, so a bad index does not create
// an entry.
void PropertySheet::SetVectorIndexed(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    m_Vectors[name].GetPtr()[component] = value;
}

// A slot that exists without an env is completed here just like a missing one. A slot that has its
// env is returned untouched, keeping its scale and offset.
TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    auto it = m_TexEnvs.find(name);
    if (it != m_TexEnvs.end() && it->second.env != nullptr)
        return it->second;
    TextureProperty& prop = m_TexEnvs[name];
    prop.env = new TexEnv();
    prop.env->SetOwnerSheet(this);
    SetupTextureProperties(name, prop);
    return prop;
}

// Takes ownership of env, which must not be null or the one the slot already holds, because the
// old env is deleted first.
TextureProperty& PropertySheet::AddTextureSlot(FastPropertyName name, TexEnv* env)
{
    TextureProperty& prop = m_TexEnvs[name];
    delete prop.env;
    prop.env = env;
    env->SetOwnerSheet(this);
    InitTextureProperty(name, prop, nullptr);
    return prop;
}

// For "_MainTex" this ties the slot to "_MainTex_ST", "_MainTex_TexelSize" and "_MainTex_HDR". The
// stored pointers lead straight to elements of m_Vectors, so those entries must neither be erased
// nor moved while the slot exists.
void PropertySheet::SetupTextureProperties(FastPropertyName name, TextureProperty& prop)
{
    struct Companion
    {
        const char* suffix;
        Vector4f** pointer;
        int* builtin;
        Vector4f initial;
    };
    const Companion companions[3] = {{"_ST", &prop.scaleOffset, nullptr, kScaleOffsetDefault},
                                     {"_TexelSize", &prop.texelSize, &prop.texelSizeBuiltin, kTexelSizeDefault},
                                     {"_HDR", &prop.hdrDecode, &prop.hdrDecodeBuiltin, DefaultDecode()}};
    const std::string base = name.GetName();
    for (const Companion& c : companions)
    {
        // A companion that already has a pointer or a built-in index is left as it is, which makes
        // repeated calls harmless.
        if (*c.pointer != nullptr || (c.builtin != nullptr && *c.builtin >= 0))
            continue;
        const std::string companionName = base + c.suffix;
        int builtin = -1;
        if (IsVectorBuiltinParam(companionName.c_str(), &builtin))
        {
            // A built-in companion is kept as a device index and gets no vector in the sheet. The
            // scale and offset companion has no index field, so it falls through and gets a sheet
            // vector even under a built-in name.
            if (c.builtin != nullptr)
            {
                *c.builtin = builtin;
                continue;
            }
        }
        const FastPropertyName companion(companionName.c_str());
        // emplace does not replace an existing entry, so a value already set under the companion's
        // name survives and the initial one is used only for a new entry.
        auto inserted = m_Vectors.emplace(companion, c.initial);
        *c.pointer = &inserted.first->second;
    }
    if (prop.env != nullptr)
        prop.env->SetScaleOffsetVector(prop.scaleOffset);
}

// Companions are copied only where both sides keep them in a sheet; those held by the device have
// null pointers and are skipped.
void PropertySheet::InitTextureProperty(FastPropertyName name, TextureProperty& target, const TextureProperty* source)
{
    SetupTextureProperties(name, target);
    if (source == nullptr)
        return;
    if (target.scaleOffset != nullptr && source->scaleOffset != nullptr)
        *target.scaleOffset = *source->scaleOffset;
    if (target.texelSize != nullptr && source->texelSize != nullptr)
        *target.texelSize = *source->texelSize;
    if (target.hdrDecode != nullptr && source->hdrDecode != nullptr)
        *target.hdrDecode = *source->hdrDecode;
}

// The vector given to shaders combines the user's scale with the texture's own UV scale: a scale
// of 2 with a UV scale of 0.5 is written as 1. The offset is passed on unscaled.
void PropertySheet::WriteScaleOffset(TextureProperty& prop)
{
    const TexEnv& env = *prop.env;
    if (prop.scaleOffset != nullptr)
        *prop.scaleOffset = Vector4f(env.GetUVScaleX() * env.GetScale()[0], env.GetUVScaleY() * env.GetScale()[1],
                                     env.GetOffset()[0], env.GetOffset()[1]);
}

void PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    TexEnv& env = *prop.env;
    if (texture != nullptr)
    {
        const TextureDimension dimension = TextureDimension(texture->GetDimension());
        env.SetTextureInfo(texture->GetUnscaledTextureID(), dimension, texture, prop.scaleOffset);
        WriteCompanion(prop.texelSize, prop.texelSizeBuiltin,
                       Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                                float(texture->GetGLHeight())));
        WriteCompanion(prop.hdrDecode, prop.hdrDecodeBuiltin,
                       GetTextureDecodeValues(texture->GetUsageMode(), texture->GetDeviceColorSpace(), 1.0f));
        // A mismatch is only reported. The texture is already set by now and stays set, and the
        // readers' IsUsable test decides what is drawn in its place.
        if (env.GetDeclaredDimension() != kTexDimAny && env.GetDeclaredDimension() != dimension)
            ErrorStringObject(std::string("Error assigning ") + GetTextureDimensionName(dimension) + " texture to " +
                                  GetTextureDimensionName(env.GetDeclaredDimension()) + " texture property '" +
                                  name.GetName() + "': Dimensions must match",
                              texture->GetInstanceID());
    }
    else
    {
        env.SetTextureInfo(0, kTexDimNone, nullptr, prop.scaleOffset);
        WriteCompanion(prop.texelSize, prop.texelSizeBuiltin, kTexelSizeDefault);
        WriteCompanion(prop.hdrDecode, prop.hdrDecodeBuiltin, DefaultDecode());
    }
    // Comes after SetTextureInfo in both branches, so the vector is built from the env as that
    // call left it.
    WriteScaleOffset(prop);
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, const Vector2f& scale,
                                            const Vector2f& offset)
{
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    // SetTexture finds the slot made just above, so prop stays valid. It writes the vector with
    // the old placement, which is why the vector is written again once the new offset and scale
    // are in.
    SetTexture(name, texture);
    prop.env->SetTextureOffset(offset.x, offset.y);
    prop.env->SetTextureScale(scale.x, scale.y);
    WriteScaleOffset(prop);
}

void PropertySheet::SetRectTextureID(FastPropertyName name, TextureID id, int width, int height, float texelSizeX,
                                     float texelSizeY, float uvScaleX, float uvScaleY)
{
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    TexEnv& env = *prop.env;
    // Binds a texture known only by its id, so there is no Texture object to ask and the caller
    // supplies the sizes and UV scale. An id of 0 sets the dimension to none and puts the texel
    // size back to its default.
    if (id != 0)
    {
        env.SetTextureInfo(id, kTexDim2D, nullptr, prop.scaleOffset);
        env.TextureUVScaleChanged(uvScaleX, uvScaleY);
        WriteCompanion(prop.texelSize, prop.texelSizeBuiltin,
                       Vector4f(texelSizeX, texelSizeY, float(width), float(height)));
    }
    else
    {
        env.SetDimension(kTexDimNone);
        WriteCompanion(prop.texelSize, prop.texelSizeBuiltin, kTexelSizeDefault);
    }
    WriteScaleOffset(prop);
    WriteCompanion(prop.hdrDecode, prop.hdrDecodeBuiltin, DefaultDecode());
}

// Only x and y of the vector are rewritten, so the offset in z and w is kept; SetTextureOffset
// does the reverse.
void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    prop.env->SetTextureScale(x, y);
    if (prop.scaleOffset != nullptr)
    {
        prop.scaleOffset->x = prop.env->GetScale()[0] * prop.env->GetUVScaleX();
        prop.scaleOffset->y = prop.env->GetScale()[1] * prop.env->GetUVScaleY();
    }
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    prop.env->SetTextureOffset(x, y);
    if (prop.scaleOffset != nullptr)
    {
        prop.scaleOffset->z = prop.env->GetOffset()[0];
        prop.scaleOffset->w = prop.env->GetOffset()[1];
    }
}

// Index 0 and 1 are the scale, 2 and 3 the offset. The env keeps the plain value while the vector
// gets it times the UV scale: index 1 set to 3 with a vertical UV scale of 0.5 stores 1.5 in y.
// This matches what WriteScaleOffset would give.
void PropertySheet::SetTextureScaleAndOffsetIndexed(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TextureProperty& prop = GetOrCreateTextureProperty(name);
    prop.env->SetTextureScaleAndOffsetIndexed(index, value);
    if (prop.scaleOffset == nullptr)
        return;
    float v = value;
    if (index == 0)
        v *= prop.env->GetUVScaleX();
    else if (index == 1)
        v *= prop.env->GetUVScaleY();
    prop.scaleOffset->GetPtr()[index] = v;
}

// A texture slot counts even when it has no env, unlike in FindTexture. Values held by the device
// are not considered.
bool PropertySheet::HasProperty(FastPropertyName name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0 ||
           m_TexEnvs.count(name) != 0 || m_ComputeBuffers.count(name) != 0;
}

// An estimate from entry counts alone; two floats and one vector give 84 + 16 + 20 = 120. What the
// entries point to, such as the texture envs, is not included.
int PropertySheet::GetMemoryUsage() const
{
    return 84 + 8 * int(m_Floats.size() + m_GammaTags.size() + m_ComputeBuffers.size()) +
           20 * int(m_Vectors.size() + m_TexEnvs.size()) + 68 * int(m_Matrices.size());
}

void PropertySheet::SetOwnerChangedFunction(OwnerChangedFunction function)
{
    gOwnerChanged = function;
}

void PropertySheet::NotifyOwnerChanged(Ludra::Material* owner)
{
    if (gOwnerChanged != nullptr && owner != nullptr)
        gOwnerChanged(owner);
}

namespace shaderprops
{
namespace
{
// The local map hides the global one, and location reports which of them answered. A null result
// always comes with kDefaultValue, and the caller then supplies its type's default.
template <class Map>
const typename Map::mapped_type* Resolve(const Map& local, const Map& global, FastPropertyName name,
                                         PropertyLocation& location)
{
    if (const auto* v = FindIn(local, name))
    {
        location = kLocalProperty;
        return v;
    }
    if (const auto* v = FindIn(global, name))
    {
        location = kGlobalProperty;
        return v;
    }
    location = kDefaultValue;
    return nullptr;
}

// Null when there is no device, when the name is built in but not a vector, or when its index lies
// past the device's table.
const Vector4f* BuiltinVector(FastPropertyName name)
{
    const BuiltinShaderParamValues* values = DeviceBuiltinValues();
    if (values == nullptr || !name.IsBuiltinVector() || name.BuiltinIndex() >= kShaderVecCount)
        return nullptr;
    return &values->GetVectorParam(name.BuiltinIndex());
}
}  // namespace

// A built-in name is answered by the device alone, as the x of its vector, and a sheet value under
// that name is not consulted. Other names go through the local sheet, then the global one, then 0.
float GetFloat(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
               PropertyLocation& location)
{
    if (!name.IsValid())
    {
        location = kUninitialized;
        return 0.0f;
    }
    if (name.IsBuiltin())
    {
        location = kBuiltinProperty;
        const Vector4f* v = BuiltinVector(name);
        return v != nullptr ? v->x : 0.0f;
    }
    const float* f = Resolve(sheet.GetFloatsMap(), context.properties->GetFloatsMap(), name, location);
    return f != nullptr ? *f : 0.0f;
}

Vector4f GetVector(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                   PropertyLocation& location)
{
    if (!name.IsValid())
    {
        location = kUninitialized;
        return Vector4f();
    }
    if (name.IsBuiltin())
    {
        location = kBuiltinProperty;
        const Vector4f* v = BuiltinVector(name);
        return v != nullptr ? *v : Vector4f();
    }
    const Vector4f* v = Resolve(sheet.GetVectorMap(), context.properties->GetVectorMap(), name, location);
    return v != nullptr ? *v : Vector4f();
}

// Follows the order of GetVector, except that whatever cannot be found reads as identity and not
// as zero.
Matrix4x4f GetMatrix(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                     PropertyLocation& location)
{
    if (!name.IsValid())
    {
        location = kUninitialized;
        return Matrix4x4f::identity;
    }
    if (name.IsBuiltin())
    {
        location = kBuiltinProperty;
        const BuiltinShaderParamValues* values = DeviceBuiltinValues();
        if (values != nullptr && name.IsBuiltinMatrix() && name.BuiltinIndex() < kShaderMatCount)
            return values->GetMatrixParam(name.BuiltinIndex());
        return Matrix4x4f::identity;
    }
    const Matrix4x4f* m = Resolve(sheet.GetMatrixMap(), context.properties->GetMatrixMap(), name, location);
    return m != nullptr ? *m : Matrix4x4f::identity;
}

// Tries the device's slot, the sheet's own texture, the default texture that property names, the
// global texture of the requested name and last the default for the wanted dimension. Each
// candidate must be usable for that dimension, and the result is never null.
TexEnv* GetTexEnv(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name,
                  TextureDimension wanted, PropertyLocation& location)
{
    if (!name.IsValid())
    {
        location = kUninitialized;
        return &GetDefaultTexEnv(wanted);
    }
    // A built-in slot the device has nothing usable in gives way to a sheet's
    // property of that name (a material may bind its own lightmap).
    if (name.IsBuiltin())
    {
        // Provisional: if the slot has nothing usable, the steps below overwrite the location.
        location = kBuiltinProperty;
        if (name.IsBuiltinTexEnv())
            if (TexEnv* env = UsableBuiltin(name, wanted))
                return env;
    }
    {
        if (const TextureProperty* prop = FindTexture(sheet, name))
        {
            location = kLocalProperty;
            if (prop->env->IsUsable(wanted))
                return prop->env;
            // The sheet has this property but its texture cannot be used, for example because none
            // is assigned, so the default texture named by the property is tried before the global
            // one of the original name.
            const FastPropertyName fallback = prop->env->GetDefaultTextureName();
            if (fallback.IsBuiltinTexEnv())
            {
                location = kBuiltinProperty;
                if (TexEnv* env = UsableBuiltin(fallback, wanted))
                    return env;
            }
            else if (!fallback.IsBuiltin())
            {
                // Looked up in the global sheet only, and that texture's own default name is not
                // followed, so the search cannot go round in a circle.
                const TextureProperty* global = FindTexture(*context.properties, fallback);
                if (global != nullptr && global->env->IsUsable(wanted))
                {
                    location = kGlobalProperty;
                    return global->env;
                }
            }
        }
        if (const TextureProperty* global = FindTexture(*context.properties, name))
            if (global->env->IsUsable(wanted))
            {
                location = kGlobalProperty;
                return global->env;
            }
    }
    // Replaces a location left by an attempt above that found a name but no usable texture.
    location = kDefaultValue;
    return &GetDefaultTexEnv(wanted);
}

// Reports the dimension of whatever is in the slot without testing whether it is usable. Unlike
// GetTexEnv, a built-in name never gives way to a sheet's texture here, and a missing one yields
// kTexDimUnknown rather than a default.
TextureDimension GetTexEnvInfo(const PropertySheet& sheet, const ShaderPassContext& context, FastPropertyName name)
{
    if (name.IsBuiltinTexEnv())
    {
        const TexEnv* env = GetBuiltinTexEnv(name.BuiltinIndex());
        return env != nullptr ? env->GetDimension() : kTexDimUnknown;
    }
    if (const TextureProperty* prop = FindTexture(sheet, name))
        return prop->env->GetDimension();
    if (const TextureProperty* prop = FindTexture(*context.properties, name))
        return prop->env->GetDimension();
    return kTexDimUnknown;
}

ComputeBufferID GetComputeBuffer(const PropertySheet& sheet, const ShaderPassContext& context,
                                 FastPropertyName name, PropertyLocation& location)
{
    if (!name.IsValid())
    {
        location = kUninitialized;
        return 0;
    }
    // An id of 0 counts as unset, so a local entry of 0 does not hide a global buffer.
    if (const ComputeBufferID* id = FindIn(sheet.GetComputeBuffersMap(), name); id != nullptr && *id != 0)
    {
        location = kLocalProperty;
        return *id;
    }
    if (const ComputeBufferID* id = FindIn(context.properties->GetComputeBuffersMap(), name); id != nullptr && *id != 0)
    {
        location = kGlobalProperty;
        return *id;
    }
    location = kDefaultValue;
    return 0;
}
}  // namespace shaderprops

TexEnv* GetTexEnvForBinding(FastPropertyName bindingName, const PropertySheet& sheet, const ShaderPassContext& context)
{
    shaderprops::PropertyLocation location;
    return shaderprops::GetTexEnv(sheet, context, bindingName, kTexDimAny, location);
}

// --- The device's reads of sheet values (built-in names it reads itself) ---
namespace
{
// The device passes the sheet and context back as untyped pointers, so they must really be a
// PropertySheet and a ShaderPassContext, and id must be a property name's index. The result points
// into the sheet's map, or is null when neither sheet has the name. The vector and matrix versions
// work the same way.
const float* ServiceFloat(const void* sheet, const void* context, int32_t id)
{
    FastPropertyName name;
    name.index = id;
    const PropertySheet& s = *static_cast<const PropertySheet*>(sheet);
    const ShaderPassContext& c = *static_cast<const ShaderPassContext*>(context);
    if (const float* f = FindIn(s.GetFloatsMap(), name))
        return f;
    return FindIn(c.properties->GetFloatsMap(), name);
}

const Vector4f* ServiceVector(const void* sheet, const void* context, int32_t id)
{
    FastPropertyName name;
    name.index = id;
    const PropertySheet& s = *static_cast<const PropertySheet*>(sheet);
    const ShaderPassContext& c = *static_cast<const ShaderPassContext*>(context);
    if (const Vector4f* v = FindIn(s.GetVectorMap(), name))
        return v;
    return FindIn(c.properties->GetVectorMap(), name);
}

const Matrix4x4f* ServiceMatrix(const void* sheet, const void* context, int32_t id)
{
    FastPropertyName name;
    name.index = id;
    const PropertySheet& s = *static_cast<const PropertySheet*>(sheet);
    const ShaderPassContext& c = *static_cast<const ShaderPassContext*>(context);
    if (const Matrix4x4f* m = FindIn(s.GetMatrixMap(), name))
        return m;
    return FindIn(c.properties->GetMatrixMap(), name);
}

bool ServiceTexEnv(const void* sheet, const void* context, int32_t id, TextureDimension dimension, TexEnvData& out)
{
    FastPropertyName name;
    name.index = id;
    shaderprops::PropertyLocation location;
    TexEnv* env = shaderprops::GetTexEnv(*static_cast<const PropertySheet*>(sheet),
                                         *static_cast<const ShaderPassContext*>(context), name, dimension, location);
    // GetTexEnv ends in a default and never returns null, so there is nothing to check and the
    // read always succeeds.
    env->PrepareData(&out);
    return true;
}

ComputeBufferID ServiceComputeBuffer(const void* sheet, const void* context, int32_t id)
{
    FastPropertyName name;
    name.index = id;
    shaderprops::PropertyLocation location;
    return shaderprops::GetComputeBuffer(*static_cast<const PropertySheet*>(sheet),
                                         *static_cast<const ShaderPassContext*>(context), name, location);
}

struct SheetServicesInstaller
{
    SheetServicesInstaller()
    {
        // Starts from the table already in place and changes only these five entries, so functions
        // registered for other reads are kept.
        ShaderPropertyServices services = GetShaderPropertyServices();
        services.getFloat = &ServiceFloat;
        services.getVector = &ServiceVector;
        services.getMatrix = &ServiceMatrix;
        services.getTexEnvData = &ServiceTexEnv;
        services.getComputeBuffer = &ServiceComputeBuffer;
        SetShaderPropertyServices(services);
    }
};
const SheetServicesInstaller gSheetServices;
}  // namespace

void AddVendraCleanupFunction(VendraCleanupFunction function)
{
    CleanupFunctionsForVendra().push_back(function);
}

// Does its work once; later calls return at once until ResetVendraInitialized clears the flag. The
// detail limit is set again because it may have been lowered before such a reset.
void InitVendra()
{
    if (gVendraInitialized)
        return;
    gVendraInitialized = true;
    g_GlobalMaximumShaderLOD = 2147483647;
    CreateDefaultTexEnvs();
}

// Clears the flag only. The default texture envs and the detail limit stay as they are until the
// next InitVendra.
void ResetVendraInitialized()
{
    gVendraInitialized = false;
}
}  // namespace Vendra
