// Internal calls of the script-facing Shader and Material. Property
// identifiers are the interned names' numbers, so a script's number is the
// engine's property name as it stands.
#include <string>
#include <vector>

#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;
using Ludra::Material;

// Builds the name straight from its number: the default-constructed name just receives the index,
// with no string lookup and no range check. If PropertyToID returned 42 to a script, passing 42
// here gives back the same property. Name-based calls use the constructor that takes a string
// instead.
Vendra::FastPropertyName PropertyName(int32_t nameID)
{
    Vendra::FastPropertyName name;
    name.index = nameID;
    return name;
}
// Turns the script's wrapper into the native material. There is no null test of its own here,
// since a reference cannot express "no material"; arguments that may be null are fetched with
// GetPtr() instead, as the shader, texture and copy source are below.
Material& Checked(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Material>(self);
}

ScriptingObject* Shader_CUSTOM_Find(ScriptingString* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    // A missing mapper and a null name both end as a null shader on the script side, with nothing
    // logged.
    if (mapper == nullptr || name == nullptr)
        return nullptr;
    // A result without a shader also reaches the script as null, so a caller cannot tell an
    // unknown name from a null one.
    return WrapperOrNull(mapper->FindShader(ICallString(name).AsUTF8()));
}
int32_t Shader_CUSTOM_PropertyToID(ScriptingString* name)
{
    // A null string yields -1 without interning anything.
    if (name == nullptr)
        return -1;
    // The temporary string lives until the end of the full expression, so the c_str() pointer
    // stays valid while the name is being built. Splitting this into a stored pointer and a later
    // call would leave the pointer dangling.
    return Vendra::FastPropertyName(ICallString(name).AsUTF8().c_str()).index;
}

// The new material takes the wrapper being constructed as its own.
void ConnectNewMaterial(ScriptingObject* self, Material* material)
{
    // When creation gives no material, the wrapper is left unconnected rather than tied to null.
    if (material != nullptr)
        Scripting::ConnectScriptingWrapperToObject(self, material);
}
void Material_CUSTOM_Internal_CreateWithShader(ScriptingObject* self, ScriptingObject* shader)
{
    // The source shader is dereferenced before the material exists, so it has to be a real object;
    // the result is handed on directly, and this function keeps no pointer of its own.
    ConnectNewMaterial(self, Material::CreateMaterial(*ReadOnlyScriptingObjectOfType<Shader>(shader), 0));
}
void Material_CUSTOM_Internal_CreateWithMaterial(ScriptingObject* self, ScriptingObject* source)
{
    ConnectNewMaterial(self, Material::CreateMaterial(*ReadOnlyScriptingObjectOfType<Material>(source), 0));
}
ScriptingObject* Material_Get_Custom_PropShader(ScriptingObject* self)
{
    return WrapperOrNull(Checked(self).GetShader());
}
void Material_Set_Custom_PropShader(ScriptingObject* self, ScriptingObject* shader)
{
    // GetPtr() passes the shader on as a pointer, so a null one is left to SetShader to deal with.
    // The material itself is still dereferenced.
    Checked(self).SetShader(ReadOnlyScriptingObjectOfType<Shader>(shader).GetPtr());
}
// The INTERNAL_CALL_ functions take the colour or vector by pointer, matching the "&" in their
// registered signatures. Those signatures also list the material as an explicit first argument,
// while the instance calls in the table leave it out although their functions still receive self.
void Material_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObject* self, int32_t nameID, const ColorRGBAf* color)
{
    Checked(self).SetColor(PropertyName(nameID), *color);
}
ColorRGBAf Material_CUSTOM_GetColor(ScriptingObject* self, int32_t nameID)
{
    return Checked(self).GetColor(PropertyName(nameID));
}
void Material_CUSTOM_SetTexture(ScriptingObject* self, int32_t nameID, ScriptingObject* texture)
{
    // As with the shader, the texture travels as a pointer and may be null.
    Checked(self).SetTexture(PropertyName(nameID), ReadOnlyScriptingObjectOfType<Texture>(texture).GetPtr());
}
ScriptingObject* Material_CUSTOM_GetTexture(ScriptingObject* self, int32_t nameID)
{
    return WrapperOrNull(Checked(self).GetTexture(PropertyName(nameID)));
}
void Material_CUSTOM_INTERNAL_CALL_SetTextureOffset(ScriptingObject* self, ScriptingString* propertyName,
                                                    const Vector2f* offset)
{
    Material& material = Checked(self);
    // Offset and scale are addressed by string, not by number, so the name is built anew from
    // UTF-8 on each call. The temporary holding the text outlives the constructor call that reads
    // it.
    material.SetTextureOffset(Vendra::FastPropertyName(ICallString(propertyName).AsUTF8().c_str()), *offset);
}
void Material_CUSTOM_INTERNAL_CALL_SetTextureScale(ScriptingObject* self, ScriptingString* propertyName,
                                                   const Vector2f* scale)
{
    Material& material = Checked(self);
    material.SetTextureScale(Vendra::FastPropertyName(ICallString(propertyName).AsUTF8().c_str()), *scale);
}
void Material_CUSTOM_SetFloat(ScriptingObject* self, int32_t nameID, float value)
{
    Checked(self).SetFloat(PropertyName(nameID), value);
}
float Material_CUSTOM_GetFloat(ScriptingObject* self, int32_t nameID)
{
    return Checked(self).GetFloat(PropertyName(nameID));
}
bool Material_CUSTOM_HasProperty(ScriptingObject* self, int32_t nameID)
{
    return Checked(self).HasProperty(PropertyName(nameID));
}
int32_t Material_Get_Custom_PropRenderQueue(ScriptingObject* self)
{
    // Reading asks for the actual queue while the setter below writes the custom one, so the two
    // are not plain accessors of one value.
    return Checked(self).GetActualRenderQueue();
}
void Material_Set_Custom_PropRenderQueue(ScriptingObject* self, int32_t value)
{
    Checked(self).SetCustomRenderQueue(value);
}
void Material_CUSTOM_CopyPropertiesFromMaterial(ScriptingObject* self, ScriptingObject* other)
{
    // The target is resolved before the source is looked at, so a problem with the target shows
    // first.
    Material& material = Checked(self);
    Material* source = ReadOnlyScriptingObjectOfType<Material>(other).GetPtr();
    // A null source is logged and the target keeps its properties; the dereference further down
    // relies on this return.
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material.CopyPropertiesFromMaterial(*source);
}
void Material_CUSTOM_EnableKeyword(ScriptingObject* self, ScriptingString* keyword)
{
    Checked(self).EnableKeyword(ICallString(keyword).AsUTF8());
}
ScriptingArray* Material_Get_Custom_PropShaderKeywords(ScriptingObject* self)
{
    // The material fills this list, and the script gets a new array made from it, so changing that
    // array does not touch the material's keywords.
    std::vector<std::string> names;
    Checked(self).GetShaderKeywordNames(names);
    return Scripting::StringVectorToScripting(names);
}

void ShaderVariantCollection_CUSTOM_WarmUp(ScriptingObject* self)
{
    ReadOnlyScriptingObjectOfType<ShaderVariantCollection>(self)->WarmupShaders();
}

// Pairs each script signature with the function that serves it. The text uses full type names with
// no spaces after commas, and literals split over lines join into one string, so a piece must not
// gain a space at the break. Changing a function's parameters means changing its signature here
// too. A property appears as separate get_ and set_ entries.
const Entry kMaterialInternalCalls[] = {
    LUDRA_GRAPHICS_ICALL("LudraEngine.Shader::Find(System.String)", Shader_CUSTOM_Find),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Shader::PropertyToID(System.String)", Shader_CUSTOM_PropertyToID),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::Internal_CreateWithShader(LudraEngine.Material,LudraEngine.Shader)",
                         Material_CUSTOM_Internal_CreateWithShader),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::Internal_CreateWithMaterial(LudraEngine.Material,LudraEngine.Material)",
                         Material_CUSTOM_Internal_CreateWithMaterial),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::get_shader()", Material_Get_Custom_PropShader),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::set_shader(LudraEngine.Shader)", Material_Set_Custom_PropShader),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::INTERNAL_CALL_SetColor(LudraEngine.Material,System.Int32,"
                         "LudraEngine.Color&)",
                         Material_CUSTOM_INTERNAL_CALL_SetColor),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::GetColor(System.Int32)", Material_CUSTOM_GetColor),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::SetTexture(System.Int32,LudraEngine.Texture)",
                         Material_CUSTOM_SetTexture),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::GetTexture(System.Int32)", Material_CUSTOM_GetTexture),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::INTERNAL_CALL_SetTextureOffset(LudraEngine.Material,System.String,"
                         "LudraEngine.Vector2&)",
                         Material_CUSTOM_INTERNAL_CALL_SetTextureOffset),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::INTERNAL_CALL_SetTextureScale(LudraEngine.Material,System.String,"
                         "LudraEngine.Vector2&)",
                         Material_CUSTOM_INTERNAL_CALL_SetTextureScale),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::SetFloat(System.Int32,System.Single)", Material_CUSTOM_SetFloat),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::GetFloat(System.Int32)", Material_CUSTOM_GetFloat),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::HasProperty(System.Int32)", Material_CUSTOM_HasProperty),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::get_renderQueue()", Material_Get_Custom_PropRenderQueue),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::set_renderQueue(System.Int32)", Material_Set_Custom_PropRenderQueue),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::CopyPropertiesFromMaterial(LudraEngine.Material)",
                         Material_CUSTOM_CopyPropertiesFromMaterial),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::EnableKeyword(System.String)", Material_CUSTOM_EnableKeyword),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Material::get_shaderKeywords()", Material_Get_Custom_PropShaderKeywords),
    LUDRA_GRAPHICS_ICALL("LudraEngine.ShaderVariantCollection::WarmUp()", ShaderVariantCollection_CUSTOM_WarmUp),
};
}  // namespace

// The one function here visible to other files; the table and the calls stay in the unnamed
// namespace. The whole array is passed, so a new entry needs no change here.
void RegisterMaterialInternalCalls()
{
    graphicsbindings::AddAll(kMaterialInternalCalls);
}
