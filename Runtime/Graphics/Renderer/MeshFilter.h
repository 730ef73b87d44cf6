// Holds the mesh a game object shows and pushes it into the object's mesh
// renderer (and mesh particle emitter) whenever either is loaded or added.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"

class Mesh;

class MeshFilter : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_MeshFilter;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<MeshFilter>("MeshFilter", false); }
    static void InitializeClass();

    MeshFilter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // This object's own copy of the shared mesh, made on first use.
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    void AssignMeshToRenderer();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<MeshFilter> kTransferRedirects;

private:
    PPtr<Mesh> m_Mesh;
};

void RegisterClass_MeshFilter();

// The legacy particle library sits above this one, so it hands in how to
// reach a mesh particle emitter's mesh reference; without it the filter
// feeds renderers only.
using MeshFilterEmitterMesh = PPtr<Mesh>& (*)(Component& emitter);
void SetMeshFilterEmitterMesh(MeshFilterEmitterMesh access);
