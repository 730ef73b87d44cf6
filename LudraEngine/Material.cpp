/*
 * Forwards shader and material calls from scripts to the engine's registered functions. Each
 * forwarding method finds its function by full name on first use and then passes the script object
 * ahead of the other arguments. Colours, textures and floats are addressed by integer property
 * IDs, which Shader::PropertyToID gives for a name; texture offset and scale go by the name
 * itself. The IDs of the main colour and main texture are looked up once and shared by all
 * materials.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Material.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
Shader* Shader::Find(System::String* name)
{
    LUDRA_ICALL(fn, Shader* (*)(System::String*), "LudraEngine.Shader::Find(System.String)");
    return fn(name);
}
int32_t Shader::PropertyToID(System::String* name)
{
    LUDRA_ICALL(fn, int32_t (*)(System::String*), "LudraEngine.Shader::PropertyToID(System.String)");
    return fn(name);
}

// The ID is fetched on the first call and kept for the life of the process, which relies on a name
// keeping the same ID. If the lookup raises, nothing is kept and the next call tries again.
int32_t Material::MainColorID()
{
    static const int32_t id = Shader::PropertyToID(System::String::FromUTF8(kMainColorName));
    return id;
}
int32_t Material::MainTextureID()
{
    static const int32_t id = Shader::PropertyToID(System::String::FromUTF8(kMainTextureName));
    return id;
}
// Gives the name, not the ID, which is the form the texture offset and scale calls take.
System::String* Material::MainTextureName()
{
    return System::String::FromUTF8(kMainTextureName);
}

// Nothing is returned: the engine works on the script object passed as mono, which must therefore
// exist before the call.
void Material::Internal_CreateWithShader(Material* mono, Shader* shader)
{
    LUDRA_ICALL(fn, void (*)(Material*, Shader*),
                "LudraEngine.Material::Internal_CreateWithShader(LudraEngine.Material,LudraEngine.Shader)");
    fn(mono, shader);
}
void Material::Internal_CreateWithMaterial(Material* mono, Material* source)
{
    // Both parameters have the same type, so the compiler would not notice a swap: the new
    // material goes first, the source second.
    LUDRA_ICALL(fn, void (*)(Material*, Material*),
                "LudraEngine.Material::Internal_CreateWithMaterial(LudraEngine.Material,LudraEngine.Material)");
    fn(mono, source);
}
Shader* Material::get_shader()
{
    LUDRA_ICALL(fn, Shader* (*)(Material*), "LudraEngine.Material::get_shader()");
    return fn(this);
}
void Material::set_shader(Shader* value)
{
    LUDRA_ICALL(fn, void (*)(Material*, Shader*), "LudraEngine.Material::set_shader(LudraEngine.Shader)");
    fn(this, value);
}
void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color)
{
    // self is an ordinary parameter here, so the lookup name lists the material too, and Color&
    // marks the colour as passed by reference.
    LUDRA_ICALL(fn, void (*)(Material*, int32_t, Color&),
                "LudraEngine.Material::INTERNAL_CALL_SetColor(LudraEngine.Material,System.Int32,LudraEngine.Color&)");
    fn(self, nameID, color);
}
Color Material::GetColor(int32_t nameID)
{
    LUDRA_ICALL(fn, Color (*)(Material*, int32_t), "LudraEngine.Material::GetColor(System.Int32)");
    return fn(this, nameID);
}
void Material::SetTexture(int32_t nameID, Texture* texture)
{
    // For an instance method the name lists only the declared parameters, while the pointer type
    // adds the object in front: two types in the name, three in the pointer.
    LUDRA_ICALL(fn, void (*)(Material*, int32_t, Texture*),
                "LudraEngine.Material::SetTexture(System.Int32,LudraEngine.Texture)");
    fn(this, nameID, texture);
}
Texture* Material::GetTexture(int32_t nameID)
{
    LUDRA_ICALL(fn, Texture* (*)(Material*, int32_t), "LudraEngine.Material::GetTexture(System.Int32)");
    return fn(this, nameID);
}
void Material::INTERNAL_CALL_SetTextureOffset(Material* self, System::String* propertyName, Vector2& offset)
{
    LUDRA_ICALL(fn, void (*)(Material*, System::String*, Vector2&),
                "LudraEngine.Material::INTERNAL_CALL_SetTextureOffset(LudraEngine.Material,System.String,"
                "LudraEngine.Vector2&)");
    fn(self, propertyName, offset);
}
void Material::INTERNAL_CALL_SetTextureScale(Material* self, System::String* propertyName, Vector2& scale)
{
    LUDRA_ICALL(fn, void (*)(Material*, System::String*, Vector2&),
                "LudraEngine.Material::INTERNAL_CALL_SetTextureScale(LudraEngine.Material,System.String,"
                "LudraEngine.Vector2&)");
    fn(self, propertyName, scale);
}
void Material::SetFloat(int32_t nameID, float value)
{
    LUDRA_ICALL(fn, void (*)(Material*, int32_t, float), "LudraEngine.Material::SetFloat(System.Int32,System.Single)");
    fn(this, nameID, value);
}
float Material::GetFloat(int32_t nameID)
{
    LUDRA_ICALL(fn, float (*)(Material*, int32_t), "LudraEngine.Material::GetFloat(System.Int32)");
    return fn(this, nameID);
}
bool Material::HasProperty(int32_t nameID)
{
    LUDRA_ICALL(fn, bool (*)(Material*, int32_t), "LudraEngine.Material::HasProperty(System.Int32)");
    return fn(this, nameID);
}
int32_t Material::get_renderQueue()
{
    LUDRA_ICALL(fn, int32_t (*)(Material*), "LudraEngine.Material::get_renderQueue()");
    return fn(this);
}
void Material::set_renderQueue(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(Material*, int32_t), "LudraEngine.Material::set_renderQueue(System.Int32)");
    fn(this, value);
}
void Material::CopyPropertiesFromMaterial(Material* mat)
{
    LUDRA_ICALL(fn, void (*)(Material*, Material*),
                "LudraEngine.Material::CopyPropertiesFromMaterial(LudraEngine.Material)");
    // This material is the receiver and mat the source. Swapped arguments would still compile but
    // reverse the copy.
    fn(this, mat);
}
void Material::EnableKeyword(System::String* keyword)
{
    LUDRA_ICALL(fn, void (*)(Material*, System::String*), "LudraEngine.Material::EnableKeyword(System.String)");
    fn(this, keyword);
}
Kelto::Array<System::String*>* Material::get_shaderKeywords()
{
    LUDRA_ICALL(fn, Kelto::Array<System::String*>* (*)(Material*), "LudraEngine.Material::get_shaderKeywords()");
    return fn(this);
}
void ShaderVariantCollection::WarmUp()
{
    LUDRA_ICALL(fn, void (*)(ShaderVariantCollection*), "LudraEngine.ShaderVariantCollection::WarmUp()");
    fn(this);
}
}  // namespace LudraEngine

// These stand outside the namespace because the macro is given the qualified name. Each of the
// three also has its line in DeclareLudraEngineAssembly.
KELTO_DEFINE(LudraEngine::Shader)
KELTO_DEFINE(LudraEngine::Material)
KELTO_DEFINE(LudraEngine::ShaderVariantCollection)
