// Material.SetColor(int, Color) from script against the native call it
// stands on, measured in the same run.
//
// 1e6 colour sets through the script member (the internal call resolved
// once, the checked wrapper, the colour passed by reference) against the
// anchor, Ludra::Material::SetColor called directly on the same material
// with the same property. Each colour depends on the loop counter, so
// neither loop can be folded away; both end by reading the colour back.
#include <benchmark/benchmark.h>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Material.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kSteps = 1000000;

Ludra::Material& TheMaterial()
{
    static Ludra::Material* material = nullptr;
    if (material != nullptr)
        return *material;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    InstallRecordingGfxDevice();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterGraphicsInternalCalls();
    DeclareLudraEngineAssembly();
    MakeKeltoManager({"LudraEngine.dll"});
    InitializeKeltoBridge();
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    shader->Reset();
    shader->SetScript("Shader \"Bench\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) } SubShader { Pass { } } }");
    material = Ludra::Material::CreateMaterial(*shader, 0);
    return *material;
}

void BM_NativeMaterialSetColor(benchmark::State& state)
{
    Ludra::Material& material = TheMaterial();
    const Vendra::FastPropertyName name("_Color");
    for (auto _ : state)
    {
        for (int i = 0; i < kSteps; ++i)
            material.SetColor(name, ColorRGBAf(float(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f));
        benchmark::DoNotOptimize(material.GetColor(name));
    }
}
BENCHMARK(BM_NativeMaterialSetColor)->Unit(benchmark::kMillisecond);

void BM_ScriptMaterialSetColor(benchmark::State& state)
{
    auto* material = static_cast<LudraEngine::Material*>(Scripting::ScriptingWrapperFor(&TheMaterial()));
    const int32_t id = Vendra::FastPropertyName("_Color").index;
    for (auto _ : state)
    {
        for (int i = 0; i < kSteps; ++i)
            material->SetColor(id, LudraEngine::Color(float(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f));
        benchmark::DoNotOptimize(material->GetColor(id));
    }
}
BENCHMARK(BM_ScriptMaterialSetColor)->Unit(benchmark::kMillisecond);
}  // namespace
