// The shader asset (class 48): a text asset holding a Vendra text, parsed on
// the main thread into a runtime shader when it awakes and whenever its text
// changes. A shader that cannot run here takes the runtime shader of the
// built-in error shader, which all such shaders share (the shared default).
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

class ChannelAssigns;

namespace Vendra
{
class Pass;
class PropertySheet;
struct ShaderPassContext;
}  // namespace Vendra

// What the shader asset needs from code above it: the built-in resource
// file, installed by the player.
struct ShaderAssetServices
{
    // The built-in object of that class and name, loaded once; null when absent.
    Object* (*getBuiltinResource)(int32_t classID, const char* name) = nullptr;
};
void SetShaderAssetServices(const ShaderAssetServices& services);
// A built-in object through the installed reader (for the other built-in
// assets that shaders draw, such as the sprites' default material); null
// when nothing is installed or the file lacks it.
Object* GetBuiltinResourceObject(int32_t classID, const char* name);

class Shader : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID_Shader;
    using Super = TextAsset;
    static const ObjectTransferRedirects<Shader> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Shader>("Shader", false); }
    static void InitializeClass();
    static void CleanupClass();

    Shader(MemLabelId label, ObjectCreationMode mode);
    ~Shader() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    const char* GetName() const override { return m_ShaderName.c_str(); }
    bool SetScript(const std::string& text) override;
    bool SetScript(const std::string& text, bool) override { return SetScript(text); }
    std::string GetScriptClassName() const override { return m_ShaderName; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Parses the text into a new runtime shader (the shared default when it
    // cannot run); false in that case.
    bool Parse(const char* text, size_t length);
    void PostLoad();
    bool IsSupported() const;
    bool NeedsParsing() const { return m_NeedsParsing; }

    Vendra::IntShader* GetIntShader() const { return m_Shader; }
    // The first pass of any sub-shader whose light mode is SHADOWCASTER, or null.
    Vendra::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    // A new sheet of the declared defaults; the caller owns it. Null without a runtime shader.
    Vendra::PropertySheet* MakeProperties() const;
    const ChannelAssigns* SetPass(int subShader, int pass, uint32_t stateKey, const Vendra::PropertySheet& sheet,
                                  const Vendra::ShaderPassContext& context);
    int GetActiveSubShaderIndex() const;
    // Null when the sub-shader casts no shadows (its ForceNoShadowCasting tag);
    // one without a caster pass of its own casts with the shader's first
    // caster pass (a fallback's, say).
    Vendra::Pass* GetShadowCasterPassToUse(int subShader, int& passIndex) const;
    int GetSubShaderWithTagValue(int tag, int value) const;
    Shader* GetDependency(const std::string& name);
    static bool ShaderDisablesBatching(const Shader* shader, float lodFade);

    Vendra::ShaderDependencies& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    // The error shader: loaded once from the built-in resources, its runtime
    // shader the shared default.
    static Shader* GetDefault();
    static void LoadDefaultShaders();
    static Vendra::IntShader* GetSharedDefault();
    static Shader* GetScreenClearShader();
    static int GetGlobalMaximumShaderLOD();

    // Told of a shader whose text has errors (warnings aside), once a
    // parse; the player counts it as a failed load of the shader's file.
    using ErrorReporter = void (*)(int32_t instanceID, const std::string& shaderName);
    static void SetErrorReporter(ErrorReporter reporter);

    // Filled while drawing, handled once a frame.
    static void MarkShaderHasErrors(const Shader* shader);
    static void MarkShaderStateNotSupported(const Shader* shader);
    static void HandleShadersWithErrors();

    static void DeleteAllShaders(std::vector<int32_t>& ids);
    static void RecreateAllShaders(const std::vector<int32_t>& ids);
    static void ReloadAllShaders();
    static void UnloadDefaultVendraShader();
    static void CleanupShaders();

private:
    void FreeRuntimeShader();
    void FindShadowCasterPass();

    Vendra::IntShader* m_Shader;
    Vendra::Pass* m_ShadowCasterPass = nullptr;
    int m_ShadowCasterPassIndex = 0;
    std::string m_ShaderName;
    Vendra::ShaderDependencies m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
};

void RegisterClass_Shader();
// Registers the material, the shader asset, the name registry and CGProgram
// with the class registry.
void RegisterShaderClasses();
