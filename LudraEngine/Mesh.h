// Dynamic meshes filled from script, the mesh filter and renderer that show
// them, their materials and sorting, and two quality settings.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Object.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/Vector4.h"

namespace LudraEngine
{
class Material;

class Mesh : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // A new empty mesh that scripts may edit.
    KELTO_METHOD_DECL(void, Ctor, ()) { Internal_Create(this); }
    KELTO_OVERLOAD_DECL(void, Clear, (bool keepVertexLayout));
    KELTO_OVERLOAD_DECL(void, Clear, ()) { Clear(true); }
    KELTO_METHOD_DECL(void, set_vertices, (Kelto::Array<Vector3>* value));
    KELTO_METHOD_DECL(void, set_normals, (Kelto::Array<Vector3>* value));
    KELTO_METHOD_DECL(void, set_tangents, (Kelto::Array<Vector4>* value));
    KELTO_METHOD_DECL(void, set_uv, (Kelto::Array<Vector2>* value));
    KELTO_METHOD_DECL(void, set_colors32, (Kelto::Array<Color32>* value));
    // One sub-mesh of triangles afterwards.
    KELTO_METHOD_DECL(void, set_triangles, (Kelto::Array<int32_t>* value));
    KELTO_METHOD_DECL(void, RecalculateBounds, ());
    KELTO_METHOD_DECL(int32_t, get_vertexCount, ());
    KELTO_METHOD_DECL(void, MarkDynamic, ());

private:
    KELTO_METHOD_DECL(static void, Internal_Create, (Mesh* mono));
};

class MeshFilter : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    // The filter's own mesh: a shared one is copied first.
    KELTO_PROPERTY_DECL(Mesh*, mesh, ;, ;)
};

class Renderer : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, set_enabled, (bool value));
    // The renderer's own copy of its first material, made on first read.
    KELTO_METHOD_DECL(Material*, get_material, ());
    KELTO_METHOD_DECL(Material*, get_sharedMaterial, ());
    KELTO_METHOD_DECL(Kelto::Array<Material*>*, get_materials, ());
    KELTO_METHOD_DECL(Kelto::Array<Material*>*, get_sharedMaterials, ());
    // A null array raises NullReferenceException "material array is null".
    KELTO_METHOD_DECL(void, set_materials, (Kelto::Array<Material*>* value));
    KELTO_METHOD_DECL(void, set_sharedMaterials, (Kelto::Array<Material*>* value));
    KELTO_METHOD_DECL(int32_t, get_sortingLayerID, ());
    // Stored in 16 bits: 40000 reads back as -25536.
    KELTO_PROPERTY_DECL(int32_t, sortingOrder, ;, ;)
};

// The renderer of a mesh filter's mesh, added from scripts by its class.
class MeshRenderer : public Renderer
{
    KELTO_SCRIPT_CLASS(Renderer)
};

enum class ColorSpace : int32_t
{
    Uninitialized = -1,
    Gamma = 0,
    Linear = 1,
};
KELTO_ENUM(ColorSpace)

class QualitySettings : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Never below 0.
    KELTO_METHOD_DECL(static float, get_shadowDistance, ());
    KELTO_METHOD_DECL(static void, set_shadowDistance, (float value));
    KELTO_METHOD_DECL(static ColorSpace, get_activeColorSpace, ());
};
}  // namespace LudraEngine
