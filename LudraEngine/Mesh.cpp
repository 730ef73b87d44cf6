/*
 * Passes mesh, mesh filter, renderer and quality calls from scripts on to the engine. Each body
 * has the same two steps: LUDRA_ICALL gives fn, a function pointer of the stated type for the
 * stated signature text, and fn is then called with the object, if there is one, ahead of the
 * unchanged arguments. No state is kept and no argument is tested here, so null arrays and
 * out-of-range numbers go on as they are. The lines at the end define the script classes and the
 * enum.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Mesh.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Material.h"

namespace LudraEngine
{
// Runs from Ctor, which passes the new wrapper itself. It is static, so the mesh is a real
// parameter and shows in the signature text; the instance calls below pass this as well, but their
// text leaves it out.
void Mesh::Internal_Create(Mesh* mono)
{
    // The pointer type and the text state the same signature twice, and the compiler can't compare
    // them: change a parameter in both.
    LUDRA_ICALL(fn, void (*)(Mesh*), "LudraEngine.Mesh::Internal_Create(LudraEngine.Mesh)");
    fn(mono);
}
void Mesh::Clear(bool keepVertexLayout)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, bool), "LudraEngine.Mesh::Clear(System.Boolean)");
    fn(this, keepVertexLayout);
}
void Mesh::set_vertices(Kelto::Array<Vector3>* value)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<Vector3>*), "LudraEngine.Mesh::set_vertices(LudraEngine.Vector3[])");
    fn(this, value);
}
void Mesh::set_normals(Kelto::Array<Vector3>* value)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<Vector3>*), "LudraEngine.Mesh::set_normals(LudraEngine.Vector3[])");
    fn(this, value);
}
void Mesh::set_tangents(Kelto::Array<Vector4>* value)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<Vector4>*), "LudraEngine.Mesh::set_tangents(LudraEngine.Vector4[])");
    fn(this, value);
}
void Mesh::set_uv(Kelto::Array<Vector2>* value)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<Vector2>*), "LudraEngine.Mesh::set_uv(LudraEngine.Vector2[])");
    fn(this, value);
}
void Mesh::set_colors32(Kelto::Array<Color32>* value)
{
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<Color32>*), "LudraEngine.Mesh::set_colors32(LudraEngine.Color32[])");
    fn(this, value);
}
void Mesh::set_triangles(Kelto::Array<int32_t>* value)
{
    // int32_t is written System.Int32 in the text, as bool is System.Boolean and float is
    // System.Single; an array adds [].
    LUDRA_ICALL(fn, void (*)(Mesh*, Kelto::Array<int32_t>*), "LudraEngine.Mesh::set_triangles(System.Int32[])");
    fn(this, value);
}
void Mesh::RecalculateBounds()
{
    LUDRA_ICALL(fn, void (*)(Mesh*), "LudraEngine.Mesh::RecalculateBounds()");
    fn(this);
}
int32_t Mesh::get_vertexCount()
{
    LUDRA_ICALL(fn, int32_t (*)(Mesh*), "LudraEngine.Mesh::get_vertexCount()");
    return fn(this);
}
void Mesh::MarkDynamic()
{
    LUDRA_ICALL(fn, void (*)(Mesh*), "LudraEngine.Mesh::MarkDynamic()");
    fn(this);
}

// Reading can make a copy, so the result may differ from the pointer last given to set_mesh.
Mesh* MeshFilter::get_mesh()
{
    LUDRA_ICALL(fn, Mesh* (*)(MeshFilter*), "LudraEngine.MeshFilter::get_mesh()");
    return fn(this);
}
void MeshFilter::set_mesh(Mesh* value)
{
    LUDRA_ICALL(fn, void (*)(MeshFilter*, Mesh*), "LudraEngine.MeshFilter::set_mesh(LudraEngine.Mesh)");
    fn(this, value);
}

void Renderer::set_enabled(bool value)
{
    LUDRA_ICALL(fn, void (*)(Renderer*, bool), "LudraEngine.Renderer::set_enabled(System.Boolean)");
    fn(this, value);
}
Material* Renderer::get_material()
{
    LUDRA_ICALL(fn, Material* (*)(Renderer*), "LudraEngine.Renderer::get_material()");
    return fn(this);
}
Material* Renderer::get_sharedMaterial()
{
    LUDRA_ICALL(fn, Material* (*)(Renderer*), "LudraEngine.Renderer::get_sharedMaterial()");
    return fn(this);
}
Kelto::Array<Material*>* Renderer::get_materials()
{
    LUDRA_ICALL(fn, Kelto::Array<Material*>* (*)(Renderer*), "LudraEngine.Renderer::get_materials()");
    return fn(this);
}
Kelto::Array<Material*>* Renderer::get_sharedMaterials()
{
    LUDRA_ICALL(fn, Kelto::Array<Material*>* (*)(Renderer*), "LudraEngine.Renderer::get_sharedMaterials()");
    return fn(this);
}
void Renderer::set_materials(Kelto::Array<Material*>* value)
{
    LUDRA_ICALL(fn, void (*)(Renderer*, Kelto::Array<Material*>*),
                "LudraEngine.Renderer::set_materials(LudraEngine.Material[])");
    fn(this, value);
}
void Renderer::set_sharedMaterials(Kelto::Array<Material*>* value)
{
    LUDRA_ICALL(fn, void (*)(Renderer*, Kelto::Array<Material*>*),
                "LudraEngine.Renderer::set_sharedMaterials(LudraEngine.Material[])");
    fn(this, value);
}
int32_t Renderer::get_sortingLayerID()
{
    LUDRA_ICALL(fn, int32_t (*)(Renderer*), "LudraEngine.Renderer::get_sortingLayerID()");
    return fn(this);
}
int32_t Renderer::get_sortingOrder()
{
    LUDRA_ICALL(fn, int32_t (*)(Renderer*), "LudraEngine.Renderer::get_sortingOrder()");
    return fn(this);
}
// Nothing is narrowed here: the full 32 bits go to the engine. A caller that needs its number back
// must stay within -32768 to 32767, as 32768 would read back as -32768.
void Renderer::set_sortingOrder(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(Renderer*, int32_t), "LudraEngine.Renderer::set_sortingOrder(System.Int32)");
    fn(this, value);
}

// Static, so fn takes no object.
float QualitySettings::get_shadowDistance()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.QualitySettings::get_shadowDistance()");
    return fn();
}
void QualitySettings::set_shadowDistance(float value)
{
    LUDRA_ICALL(fn, void (*)(float), "LudraEngine.QualitySettings::set_shadowDistance(System.Single)");
    fn(value);
}
ColorSpace QualitySettings::get_activeColorSpace()
{
    LUDRA_ICALL(fn, ColorSpace (*)(), "LudraEngine.QualitySettings::get_activeColorSpace()");
    return fn();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Mesh)
KELTO_DEFINE(LudraEngine::MeshFilter)
KELTO_DEFINE(LudraEngine::Renderer)
KELTO_DEFINE(LudraEngine::MeshRenderer)
namespace LudraEngine
{
// Stands inside the namespace because the enum is named without a qualifier; the class lines
// around it use full names and stand outside.
KELTO_DEFINE_ENUM(ColorSpace, "LudraEngine.dll", "LudraEngine", "ColorSpace")
}
KELTO_DEFINE(LudraEngine::QualitySettings)
