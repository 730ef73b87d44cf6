/*
 * Keeps the mesh renderer and particle emitter of a game object on the filter's mesh, in whatever
 * order the components arrive. Setting a mesh pushes it at once, while loading and the message for
 * an added component go through AssignMeshToRenderer, which writes only where the target holds
 * another mesh. The emitter is reached through one global function pointer; while that is null,
 * emitters are passed over.
 */
#include "Runtime/Graphics/Renderer/MeshFilter.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"

namespace
{
// Ignores which component was added, since AssignMeshToRenderer looks up both targets itself.
void MeshFilterComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

// Exactly a mesh renderer: derived renderers draw meshes of their own.
MeshRenderer* ExactMeshRenderer(const GameObject& go)
{
    return static_cast<MeshRenderer*>(go.QueryComponentExactTypeImplementation(ClassID_MeshRenderer));
}

MeshFilterEmitterMesh gEmitterMesh = nullptr;

// The mesh reference of the object's mesh particle emitter (or a class
// derived from it), or null.
PPtr<Mesh>* EmitterMesh(const GameObject& go)
{
    if (gEmitterMesh == nullptr)
        return nullptr;
    Component* emitter = go.QueryComponentImplementation(ClassID_MeshParticleEmitter);
    return emitter != nullptr ? &gEmitterMesh(*emitter) : nullptr;
}
}  // namespace

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Stored before the object is looked up, so a filter without a game object keeps the mesh for
    // a later AssignMeshToRenderer.
    m_Mesh = mesh;
    if (const GameObject* go = GetGameObjectPtr())
    {
        if (MeshRenderer* renderer = ExactMeshRenderer(*go))
            renderer->SetSharedMesh(m_Mesh);
        if (PPtr<Mesh>* emitterMesh = EmitterMesh(*go))
            *emitterMesh = m_Mesh;
    }
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* copy = Mesh::GetInstantiatedMesh(m_Mesh, *this);
    // A new copy must reach the renderer and emitter too; equal IDs mean the filter already holds
    // it.
    if (copy != nullptr && copy->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(copy);
    return copy;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
    SetSharedMesh(mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    const GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    MeshRenderer* renderer = ExactMeshRenderer(*go);
    // Compared first because the renderer's SetSharedMesh marks the render state changed even for
    // the same mesh.
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
    PPtr<Mesh>* emitterMesh = EmitterMesh(*go);
    if (emitterMesh != nullptr && *emitterMesh != m_Mesh)
        *emitterMesh = m_Mesh;
}

void SetMeshFilterEmitterMesh(MeshFilterEmitterMesh access)
{
    gEmitterMesh = access;
}

void MeshFilter::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &MeshFilterComponentAdded, ClassID_Component);
}

void RegisterClass_MeshFilter()
{
    RegisterInitializeClassCallback(ClassID_MeshFilter, &MeshFilter::RegisterClass, &MeshFilter::InitializeClass,
                                    nullptr, nullptr);
}
