// Finding shaders by the name their text gives. The global manager
// ScriptMapper (class 94, manager slot 4) keeps the table of every shader the
// build registered by name; while a text converts, the names it writes
// (fallback, UsePass, Dependency) resolve through FindVendraShader, against
// the asset's own dependency list when it is baked. Old shader names map to
// current ones by a fixed table. CGProgram (class 109) is a plain text asset.
#pragma once

#include <map>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

class Shader;

class NameToObjectMap
{
public:
    using ObjectToName = std::map<PPtr<Shader>, std::string>;

    // The last live ordinary shader of that name; a hidden one only when it comes first.
    Shader* Find(const std::string& name) const;
    void Add(Shader* shader, const std::string& name);
    void Rebuild();
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    std::multimap<std::string, PPtr<Shader>> m_NameToObject;
};

class ScriptMapper final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_ScriptMapper;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<ScriptMapper> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<ScriptMapper>("ScriptMapper", false); }

    ScriptMapper(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // By name, then by the current name of an old one.
    Shader* FindShader(const std::string& name) const;
    void AddShader(Shader* shader, const std::string& name) { m_Shaders.Add(shader, name); }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

private:
    NameToObjectMap m_Shaders;
    bool m_PreloadShaders = false;
};

// Null when no registry is loaded.
ScriptMapper* GetScriptMapper();

// The current name of an old shader name, or null.
const char* GetNonLegacyShaderName(const std::string& name);

// A shader named in a text being converted; parsed first when it needs it,
// and recorded in the dependency list unless the list is baked.
Shader* FindVendraShader(const std::string& name, Vendra::ShaderDependencies& dependencies, bool baked);
void ParseShaderIfNeeded(Shader* shader);

class CGProgram final : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID_CGProgram;
    using Super = TextAsset;
    static void RegisterClass() { RegisterObjectClass<CGProgram>("CGProgram", false); }

    CGProgram(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    std::string GetScriptClassName() const override { return m_ScriptClassName; }

private:
    std::string m_ScriptClassName;
    std::string m_ProgramText;
};

void RegisterClass_ScriptMapper();
void RegisterClass_CGProgram();
