// Internal calls of the script-facing Mesh, MeshFilter, Renderer and
// QualitySettings. Script arrays of vectors and colours have the engine's
// layouts, so the mesh reads them in place.
#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
using graphicsbindings::Entry;
using graphicsbindings::WrapperOrNull;
using Ludra::Material;

// The mesh when scripts may change it; otherwise "<what> on mesh '<name>'" is logged and null returned.
Mesh* Accessible(ScriptingObject* self, const char* what)
{
    Mesh& mesh = *ReadOnlyScriptingObjectOfType<Mesh>(self);
    // Setters do all their work inside an if on this result, so a refused call leaves the mesh as
    // it was and the script sees a log entry, not an exception.
    if (mesh.CanAccessFromScript())
        return &mesh;
    // With "Not allowed to access uv" and a mesh called Rock, the text reads "Not allowed to
    // access uv on mesh 'Rock'". The instance ID goes along so the entry refers to that mesh.
    ErrorStringObject(std::string(what) + " on mesh '" + mesh.GetName() + "'", mesh.GetInstanceID());
    return nullptr;
}
// The array's elements in place and its length; null elements for a null array.
template <class T>
const T* Elements(ScriptingArray* array, uint32_t& count)
{
    // A null array and an empty one give the same outcome, count 0 and a null pointer, so
    // assigning either hands the mesh no elements.
    count = array != nullptr ? uint32_t(GetScriptingArraySize(array)) : 0;
    // The address of element 0 is asked for only when there is one. sizeof(T) is the step between
    // elements, so T must match the script element type in size and layout. Nothing is copied: the
    // pointer leads into the script array's own storage.
    return count > 0 ? static_cast<const T*>(scripting_array_element_ptr(array, 0, sizeof(T))) : nullptr;
}

void Mesh_CUSTOM_Internal_Create(ScriptingObject* mono)
{
    // The steps run in a fixed order: the object is produced and registered, reset, connected to
    // the wrapper the script is constructing, and woken last, when it is both reset and reachable
    // from its wrapper.
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->Reset();
    Scripting::ConnectScriptingWrapperToObject(mono, mesh);
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
}
// Clearing keeps no data a script could read, so it needs no access.
void Mesh_CUSTOM_Clear(ScriptingObject* self, bool keepVertexLayout)
{
    ReadOnlyScriptingObjectOfType<Mesh>(self)->Clear(keepVertexLayout);
}
void Mesh_Set_Custom_PropVertices(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access vertices"))
    {
        uint32_t count = 0;
        const Vector3f* data = Elements<Vector3f>(value, count);
        // The count is in vertices, not floats: an array of four Vector3 values gives 4.
        mesh->SetVertices(data, count);
    }
}
void Mesh_Set_Custom_PropNormals(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access normals"))
    {
        uint32_t count = 0;
        const Vector3f* data = Elements<Vector3f>(value, count);
        mesh->SetNormals(data, count);
    }
}
void Mesh_Set_Custom_PropTangents(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access tangents"))
    {
        uint32_t count = 0;
        const Vector4f* data = Elements<Vector4f>(value, count);
        // Tangents have four components each, unlike the three of vertices and normals, hence the
        // separate element type.
        mesh->SetTangents(data, count);
    }
}
void Mesh_Set_Custom_PropUv(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access uv"))
    {
        uint32_t count = 0;
        const Vector2f* data = Elements<Vector2f>(value, count);
        // The script's uv property is channel 0.
        mesh->SetUv(0, data, count);
    }
}
void Mesh_Set_Custom_PropColors32(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access colors"))
    {
        uint32_t count = 0;
        const ColorRGBA32* data = Elements<ColorRGBA32>(value, count);
        mesh->SetColors(data, count);
    }
}
void Mesh_Set_Custom_PropTriangles(ScriptingObject* self, ScriptingArray* value)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to access triangles"))
    {
        uint32_t count = 0;
        // The script array holds Int32 values, read here as unsigned numbers of the same width; a
        // non-negative index reads the same either way.
        const uint32_t* data = Elements<uint32_t>(value, count);
        // The mesh is cut to a single submesh before the indices go into submesh 0, so assigning
        // triangles replaces any earlier division into submeshes. The count is of indices: two
        // triangles come as six numbers and give 6. A null or empty array leaves one submesh that
        // was given no indices.
        mesh->SetSubMeshCount(1, true);
        mesh->SetIndices(data, count, 0, kPrimitiveTriangles);
    }
}
void Mesh_CUSTOM_RecalculateBounds(ScriptingObject* self)
{
    if (Mesh* mesh = Accessible(self, "Not allowed to call RecalculateBounds()"))
        mesh->RecalculateBounds();
}
int32_t Mesh_Get_Custom_PropVertexCount(ScriptingObject* self)
{
    // No access check is made, since this returns only a number and not vertex contents.
    return int32_t(ReadOnlyScriptingObjectOfType<Mesh>(self)->GetVertexCount());
}
void Mesh_CUSTOM_MarkDynamic(ScriptingObject* self)
{
    Mesh& mesh = *ReadOnlyScriptingObjectOfType<Mesh>(self);
    // Unlike the setters, this does nothing and logs nothing when scripts may not access the mesh.
    if (mesh.CanAccessFromScript())
        mesh.MarkDynamic();
}

ScriptingObject* MeshFilter_Get_Custom_PropMesh(ScriptingObject* self)
{
    // Reading goes through the filter's instantiated mesh, the same one the setter below replaces.
    return WrapperOrNull(ReadOnlyScriptingObjectOfType<MeshFilter>(self)->GetInstantiatedMesh());
}
void MeshFilter_Set_Custom_PropMesh(ScriptingObject* self, ScriptingObject* value)
{
    // The filter is dereferenced and must exist, while the mesh is passed as a pointer, so a null
    // mesh is handed on to the filter.
    ReadOnlyScriptingObjectOfType<MeshFilter>(self)->SetInstantiatedMesh(ReadOnlyScriptingObjectOfType<Mesh>(value).GetPtr());
}

// Resolves the wrapper for all the Renderer calls below. As a reference is returned, callers do
// not test for null.
Renderer& CheckedRenderer(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Renderer>(self);
}
// Gives the element class for the material arrays returned to scripts, looked up by class ID on
// each call.
ScriptingClass* MaterialClass()
{
    return graphicsbindings::ScriptClassForClassID(Material::kClassID);
}
void Renderer_Set_Custom_PropEnabled(ScriptingObject* self, bool value)
{
    CheckedRenderer(self).SetEnabled(value);
}
ScriptingObject* Renderer_Get_Custom_PropMaterial(ScriptingObject* self)
{
    // Covers slot 0 only and asks the renderer for an instantiated material, which it also
    // assigns. The sharedMaterial getter instead returns what the slot already holds.
    return WrapperOrNull(CheckedRenderer(self).GetAndAssignInstantiatedMaterial(0, false));
}
ScriptingObject* Renderer_Get_Custom_PropSharedMaterial(ScriptingObject* self)
{
    Renderer& renderer = CheckedRenderer(self);
    // A renderer without slots gives null; otherwise GetMaterial(0) would ask for a slot that does
    // not exist.
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return WrapperOrNull(static_cast<Material*>(renderer.GetMaterial(0)));
}
ScriptingArray* Renderer_Get_Custom_PropMaterials(ScriptingObject* self)
{
    Renderer& renderer = CheckedRenderer(self);
    // The count is read once, so the array's length and the loop bound agree. Three slots give
    // elements 0 to 2 in slot order, and no slots give an empty array, not null.
    const int count = renderer.GetMaterialCount();
    ScriptingArray* array = scripting_array_new(MaterialClass(), sizeof(ScriptingObject*), size_t(count));
    for (int i = 0; i < count; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, i,
                                                      WrapperOrNull(renderer.GetAndAssignInstantiatedMaterial(i, false)));
    return array;
}
ScriptingArray* Renderer_Get_Custom_PropSharedMaterials(ScriptingObject* self)
{
    Renderer& renderer = CheckedRenderer(self);
    const int count = renderer.GetMaterialCount();
    ScriptingArray* array = scripting_array_new(MaterialClass(), sizeof(ScriptingObject*), size_t(count));
    // Slot i goes to element i. A slot without a material stays as a null element, so positions
    // still match the renderer's slots. Unlike the materials getter, no instance is asked for.
    for (int i = 0; i < count; ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, i,
                                                      WrapperOrNull(static_cast<Material*>(renderer.GetMaterial(i))));
    return array;
}
void Renderer_Set_Custom_PropSharedMaterials(ScriptingObject* self, ScriptingArray* value)
{
    Renderer& renderer = CheckedRenderer(self);
    // The null test comes first because the new slot count is read from the array. An empty array
    // is accepted and sets the count to 0.
    if (value == nullptr)
        Scripting::RaiseNullException("material array is null");
    const int count = GetScriptingArraySize(value);
    // The renderer is resized before any slot is written, so each index in the loop exists. Giving
    // two materials to a renderer with four slots leaves it with two.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        // The slot is set through an instance ID taken from the wrapper, so the material itself
        // need not be fetched here.
        PPtr<Material> material;
        material.SetInstanceID(Scripting::GetInstanceIDFromScriptingWrapper(
            Scripting::GetScriptingArrayObjectElementNoRefImpl(value, i)));
        renderer.SetMaterial(material, i);
    }
}
int32_t Renderer_Get_Custom_PropSortingLayerID(ScriptingObject* self)
{
    return CheckedRenderer(self).GetSortingLayerID();
}
int32_t Renderer_Get_Custom_PropSortingOrder(ScriptingObject* self)
{
    return CheckedRenderer(self).GetSortingOrder();
}
void Renderer_Set_Custom_PropSortingOrder(ScriptingObject* self, int32_t value)
{
    // The order is handed on as 16 bits, so values from -32768 to 32767 arrive unchanged.
    CheckedRenderer(self).SetSortingOrder(static_cast<int16_t>(value));
}

float QualitySettings_Get_Custom_PropShadowDistance()
{
    // Reads the distance used for rendering, while the setter writes the configured one, so a
    // script should not count on reading back exactly what it wrote.
    return GetQualitySettings().GetShadowDistanceForRendering();
}
void QualitySettings_Set_Custom_PropShadowDistance(float value)
{
    GetQualitySettings().SetShadowDistance(value);
}
int32_t QualitySettings_Get_Custom_PropActiveColorSpace()
{
    // The colour space comes from the player settings, although scripts reach it through
    // QualitySettings. The validated value is returned, as a plain integer.
    return GetPlayerSettings().GetValidatedColorSpace();
}

// Signature and function must be kept in step by hand. The QualitySettings functions have no self
// parameter, while the Mesh, MeshFilter and Renderer ones take the wrapper first, even where the
// signature does not list it. The getters for materials and sharedMaterials are separate
// functions, though their setters share one.
const Entry kMeshInternalCalls[] = {
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::Internal_Create(LudraEngine.Mesh)", Mesh_CUSTOM_Internal_Create),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::Clear(System.Boolean)", Mesh_CUSTOM_Clear),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_vertices(LudraEngine.Vector3[])", Mesh_Set_Custom_PropVertices),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_normals(LudraEngine.Vector3[])", Mesh_Set_Custom_PropNormals),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_tangents(LudraEngine.Vector4[])", Mesh_Set_Custom_PropTangents),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_uv(LudraEngine.Vector2[])", Mesh_Set_Custom_PropUv),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_colors32(LudraEngine.Color32[])", Mesh_Set_Custom_PropColors32),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::set_triangles(System.Int32[])", Mesh_Set_Custom_PropTriangles),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::RecalculateBounds()", Mesh_CUSTOM_RecalculateBounds),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::get_vertexCount()", Mesh_Get_Custom_PropVertexCount),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Mesh::MarkDynamic()", Mesh_CUSTOM_MarkDynamic),
    LUDRA_GRAPHICS_ICALL("LudraEngine.MeshFilter::get_mesh()", MeshFilter_Get_Custom_PropMesh),
    LUDRA_GRAPHICS_ICALL("LudraEngine.MeshFilter::set_mesh(LudraEngine.Mesh)", MeshFilter_Set_Custom_PropMesh),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::set_enabled(System.Boolean)", Renderer_Set_Custom_PropEnabled),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_material()", Renderer_Get_Custom_PropMaterial),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_sharedMaterial()", Renderer_Get_Custom_PropSharedMaterial),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_materials()", Renderer_Get_Custom_PropMaterials),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_sharedMaterials()", Renderer_Get_Custom_PropSharedMaterials),
    // Both setters store the given materials as they are.
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::set_materials(LudraEngine.Material[])",
                         Renderer_Set_Custom_PropSharedMaterials),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::set_sharedMaterials(LudraEngine.Material[])",
                         Renderer_Set_Custom_PropSharedMaterials),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_sortingLayerID()", Renderer_Get_Custom_PropSortingLayerID),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::get_sortingOrder()", Renderer_Get_Custom_PropSortingOrder),
    LUDRA_GRAPHICS_ICALL("LudraEngine.Renderer::set_sortingOrder(System.Int32)", Renderer_Set_Custom_PropSortingOrder),
    LUDRA_GRAPHICS_ICALL("LudraEngine.QualitySettings::get_shadowDistance()",
                         QualitySettings_Get_Custom_PropShadowDistance),
    LUDRA_GRAPHICS_ICALL("LudraEngine.QualitySettings::set_shadowDistance(System.Single)",
                         QualitySettings_Set_Custom_PropShadowDistance),
    LUDRA_GRAPHICS_ICALL("LudraEngine.QualitySettings::get_activeColorSpace()",
                         QualitySettings_Get_Custom_PropActiveColorSpace),
};
}  // namespace

// Makes the table above known to the binding support code; a call left out of the table is not
// registered, even if its function exists.
void RegisterMeshInternalCalls()
{
    graphicsbindings::AddAll(kMeshInternalCalls);
}
