// One rendering pass of a sub-shader: a render state with its programs, the
// default vertex channel bindings, fixed-function texture stages, tags and a
// name; or a grab pass that copies the current target into a texture. Passes
// are shared between sub-shaders (fallback copies, UsePass) by a plain
// reference count; ApplyPass is the one call that sets a pass on the device.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Shaders/ShaderImpl/ShaderValues.h"

class Shader;
struct ShaderKeywordSet;

namespace Vendra
{
class PropertySheet;
struct ShaderPassContext;

enum PassLightMode
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount
};

// The rendering path a light mode serves (0 vertex-lit ... 4 deferred), 5 for none.
int RenderPathOfLightMode(int lightMode);
// The light mode a LightMode tag's text names (case aside), -1 for none.
int LightModeOfName(const std::string& name);

// One fixed-function texture stage.
struct TextureStage
{
    FastPropertyName texture;
    uint32_t combColor = 0;
    uint32_t combAlpha = 0;
    VectorVal constantColor;
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;
};

using PassTagMap = std::map<int, int>;

// What a grab pass needs from the cameras and the temporary render-texture
// pool; installed by that code. Without a current camera (or without the
// services) a grab does nothing.
struct GrabPassServices
{
    // The size to grab: the active render texture's, else the current camera's
    // pixel rectangle rounded; false without a current camera.
    bool (*getGrabSize)(int& width, int& height) = nullptr;
    // A temporary colour texture of that size (HDR when the camera renders HDR),
    // named "GrabPass Temp"; null when none could be had.
    void* (*getTempTexture)(int width, int height) = nullptr;
    void (*releaseTempTexture)(void* texture) = nullptr;
    // Copies the camera's render rectangle into the texture and corrects its texel size.
    void (*grabInto)(void* texture) = nullptr;
    // Bilinear filtering, then a global texture property of that name.
    void (*setGlobalTexture)(FastPropertyName name, void* texture) = nullptr;
};
void SetGrabPassServices(const GrabPassServices& services);

class Pass
{
public:
    enum PassType
    {
        kPassNormal = 0,
        kPassUse = 1,
        kPassGrab = 2
    };

    explicit Pass(PassType type);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();
    int GetRefCount() const { return m_RefCount; }

    void SetupPassOptions();
    bool IsPassSupported(const PropertySheet* defaults, const std::string& shaderName);
    void BuildDefaultChannels(const PropertySheet& sheet);
    void CollectPassChannels(const PropertySheet& sheet);
    const ChannelAssigns* ApplyPass(uint32_t stateKey, const PropertySheet& sheet, const ShaderPassContext& context,
                                    const Shader* shader, int passIndex);
    uint32_t ComputePassValuesHash(const ShaderKeywordSet& keywords, const PropertySheet& sheet,
                                   const ShaderPassContext& context, const Shader* shader);

    // The tag's value id, -1 when absent.
    int GetTag(int tag) const;
    // The tag's value text equals text ignoring case.
    bool TagEquals(int tag, const char* text) const;

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    int GetLightMode() const { return m_LightMode; }
    PassType GetType() const { return m_Type; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    PassTagMap& GetTags() { return m_Tags; }
    const PassTagMap& GetTags() const { return m_Tags; }
    std::vector<TextureStage>& GetTextureStages() { return m_TextureStages; }
    bool RequiresSoftVegetation() const { return m_RequiresSoftVegetation; }
    FastPropertyName GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(FastPropertyName name) { m_GrabTextureName = name; }
    PropertyNamesSet& GetPropertyNames() { return m_PropertyNames; }
    // The pass's identity in value hashes: a 32-bit serial, unique per process.
    uint32_t GetSerial() const { return m_Serial; }

    // The grab textures of the current frame go back to the pool.
    static void ClearGrabPassFrameState();
    // The pool dropped every texture already: forget them without releasing.
    static void DidClearAllTempRenderTextures();

private:
    ~Pass();
    void ApplyGrab();
    // One record per stage (at most four): its texture, scale and offset
    // and constant colour from the sheet and the context.
    void PrepareTextureStages(const PropertySheet& sheet, const ShaderPassContext& context,
                              TextureCombinerStageValues* stages) const;

    ShaderState m_State;
    int m_LightMode = kLightModeAlways;
    ChannelAssigns m_Channels;
    std::string m_Name;
    PassType m_Type;
    std::vector<TextureStage> m_TextureStages;
    TextureCombinersHandle m_TextureCombiners;
    int m_RefCount = 1;
    bool m_RequiresSoftVegetation = false;
    PassTagMap m_Tags;
    FastPropertyName m_GrabTextureName;
    PropertyNamesSet m_PropertyNames;
    uint32_t m_Serial;
};
}  // namespace Vendra
