// Terrain data made as the asset writer makes it (heights from a formula,
// with their error and min/max tables), the terrain classes enrolled before
// the class registry is built, and the terrain manager installed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Wind/WindZone.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace terraintest
{
inline const bool gTerrainClassesEnrolled =
    (RegisterClass_TerrainData(), RegisterClass_Terrain(), RegisterClass_SpeedTreeWindAsset(), RegisterClass_WindZone(),
     RegisterClass_Camera(), RegisterClass_TimeManager(), RegisterRendererClasses(), RegisterShaderClasses(),
     RegisterCameraFacingClasses(), true);

inline TerrainData* MakeTerrainData(const char* name = "Hill")
{
    auto* data = static_cast<TerrainData*>(Object::Produce(ClassID_TerrainData, 0, kMemBaseObject, kCreateAndRegister));
    data->SetName(name);
    return data;
}

// The heightmap of a formula ("flat", "slope", "hill") at the scale.
inline void FillHeightmap(TerrainData& data, const std::string& formula, int levels, const Vector3f& scale,
                          float thickness = 1.0f)
{
    std::vector<int16_t> heights = MakeHeightmapSamples(formula, levels);
    std::vector<float> errors, minMax;
    ComputeHeightmapTables(levels, heights, scale.y, errors, minMax);
    data.GetHeightmap().SetData((Heightmap::kPatchCells << levels) + 1, levels, scale, thickness, std::move(heights),
                                std::move(errors), std::move(minMax));
}

// Terrain data made here is destroyed at the end of each test, after the
// game objects (whose colliders may use it).
template <class Base>
class TerrainDataFixture : public Base
{
protected:
    void TearDown() override
    {
        Base::TearDown();
        for (TerrainData* data : m_Data)
            DestroySingleObject(data);
        m_Data.clear();
    }
    TerrainData& Data(const char* name = "Hill")
    {
        m_Data.push_back(MakeTerrainData(name));
        return *m_Data.back();
    }
    TerrainData& Terrain(const std::string& formula, int levels, const Vector3f& scale)
    {
        TerrainData& data = Data();
        FillHeightmap(data, formula, levels, scale);
        return data;
    }
    std::vector<TerrainData*> m_Data;
};

// A script mapper of the test's own behind GetScriptMapper while this lives,
// holding the shaders registered on it by name; the mapper before it comes
// back when it goes.
class ScriptMapperScope
{
public:
    ScriptMapperScope() : m_Previous(GetManagerPtrFromContext(ManagerContext::kScriptMapper))
    {
        m_Mapper =
            static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
    }
    ~ScriptMapperScope()
    {
        for (auto it = m_Shaders.rbegin(); it != m_Shaders.rend(); ++it)
            DestroySingleObject(*it);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Previous);
        DestroySingleObject(m_Mapper);
    }
    ScriptMapperScope(const ScriptMapperScope&) = delete;
    ScriptMapperScope& operator=(const ScriptMapperScope&) = delete;

    Shader* Register(const char* text)
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        EXPECT_TRUE(shader->SetScript(text)) << text;
        m_Mapper->AddShader(shader, shader->GetName());
        m_Shaders.push_back(shader);
        return shader;
    }

private:
    Object* m_Previous;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};

// The manager behind GetITerrainManager for the test's lifetime.
struct ManagerScope
{
    ManagerScope() { InitializeModule_Terrain(); }
    ~ManagerScope() { CleanupModule_Terrain(); }
};
}  // namespace terraintest
