// The classes the terrain benchmarks make, started once for the program.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Wind/WindZone.h"

// Runs the runtime's start-up initializers, registers the classes, then does the class and message
// set-up, in that fixed order. A benchmark fixture calls it before producing its first object, as
// TheForest does ahead of MakeForest, and may call it again at no cost beyond a check.
inline void StartTerrainBenchClasses()
{
    // The lambda runs only while this static is first initialized, and a second thread arriving
    // meanwhile waits for it. As the function is inline, every source file including this header
    // shares the one flag.
    static const bool started = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_TerrainData();
        RegisterClass_Texture2D();
        RegisterClass_SpeedTreeWindAsset();
        RegisterClass_WindZone();
        RegisterMeshClasses();
        RegisterClass_Camera();
        RegisterClass_RenderTexture();
        RegisterRendererClasses();
        RegisterShaderClasses();
        RegisterCameraFacingClasses();
        RegisterClass_Tree();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        GameObject::InitializeMessageHandlers();
        return true;
    }();
    (void)started;
}
