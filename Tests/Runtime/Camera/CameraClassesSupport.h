// The class start-up the camera tests and benchmarks share: the run-time
// initialisers, then the camera, light, settings, shader, graphics, renderer
// and mesh classes, their class initialisation and the message tables.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace cameratest
{
// Once per program.
inline void StartCameraClasses()
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterClass_Camera();
    RegisterClass_QualitySettings();
    RegisterClass_Light();
    RegisterClass_RenderSettings();
    RegisterClass_GraphicsSettings();
    RegisterClass_Skybox();
    RegisterClass_GUILayer();
    RegisterClass_GUITexture();
    RegisterClass_Halos();
    RegisterClass_Flares();
    RegisterClass_Projector();
    RegisterClass_OcclusionArea();
    RegisterClass_OcclusionPortal();
    RegisterClass_ReflectionProbe();
    RegisterShaderClasses();
    RegisterGraphicsClasses();
    RegisterRendererClasses();
    RegisterClass_SceneSettings();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
}
// A component of class T on an active game object of its own, with a
// transform; the caller destroys the game object.
template <class T>
T& MakeOnActiveGameObject()
{
    GameObject* go =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(
        *go, *static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    go->QueryComponentTransform()->Reset();
    T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    component->Reset();
    go->AddComponentInternal(component);
    go->Activate();
    return *component;
}
}  // namespace cameratest
