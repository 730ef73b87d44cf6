// The process-wide keyword registry: each keyword text gets an id from 0 in
// order of registration, at most 128 in all; the built-in keywords come first
// with fixed ids that lighting, lightmap and fog code set directly.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderKeywordSet.h"

namespace Vendra
{
struct ShaderPassContext;
}

enum BuiltinShaderKeyword
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordShadowsOff = 5,
    kKeywordShadowsDepth = 6,
    kKeywordShadowsScreen = 7,
    kKeywordShadowsCube = 8,
    kKeywordShadowsSoft = 9,
    kKeywordShadowsSplitSpheres = 10,
    kKeywordShadowsNative = 11,
    kKeywordShadowsSingleCascade = 12,
    kKeywordLightmapOff = 13,
    kKeywordLightmapOn = 14,
    kKeywordDirLightmapOff = 15,
    kKeywordDirLightmapCombined = 16,
    kKeywordDirLightmapSeparate = 17,
    kKeywordDynamicLightmapOff = 18,
    kKeywordDynamicLightmapOn = 19,
    kKeywordFogLinear = 20,
    kKeywordFogExp = 21,
    kKeywordFogExp2 = 22,
    kKeywordVertexLightOn = 23,
    kKeywordSoftParticlesOn = 24,
    kKeywordHDROn = 25,
    kKeywordLODFadePercentage = 26,
    kKeywordLODFadeCrossfade = 27,
    kBuiltinKeywordCount = 28
};

namespace keywords
{
inline constexpr int kMaxShaderKeywords = 128;

// Creates the registry with the built-in keywords; later calls do nothing.
void Initialize();
// The keyword's id, registering it when new; -1 once 128 exist (logged once per text).
int Create(const char* name);
// "" for an id not registered.
const char* GetKeywordName(int id);
// The number of leading words a registered keyword can be in (0 before any).
int GetKeywordWordCount();
// Pieces between single spaces (empty ones skipped) become keywords.
void StringToKeywordSet(const std::string& text, ShaderKeywordSet& out);
// The names sorted byte-wise.
void KeywordSetToKeywordNames(const ShaderKeywordSet& set, std::vector<std::string>& out);
void KeywordSetToString(const ShaderKeywordSet& set, std::string& out);
void KeywordSetToStringDontSort(const std::vector<std::string>& names, std::string& out);
void Cleanup();
}  // namespace keywords

namespace Ludra
{
// Unites a material's keywords into the pass context's for one scope.
class ApplyKeywords
{
public:
    ApplyKeywords(const ShaderKeywordSet& set, Vendra::ShaderPassContext& context);
    ~ApplyKeywords();
    ApplyKeywords(const ApplyKeywords&) = delete;
    ApplyKeywords& operator=(const ApplyKeywords&) = delete;

private:
    ShaderKeywordSet m_Saved;
    Vendra::ShaderPassContext& m_Context;
};
}  // namespace Ludra
