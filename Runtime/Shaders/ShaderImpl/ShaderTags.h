// Shader tag texts ("Tags" keys and values) interned to small identifiers,
// case-insensitively: the first spelling seen is the one kept. Keys and values
// share the one registry, so a tag map is a map from id to id. Process-wide
// and locked like the property names.
#pragma once

#include <string>

namespace Vendra
{
int GetShaderTagID(const std::string& text);
// "<unknown tag>" for an id never given.
std::string GetShaderTagName(int id);
// Empties the registry; ids restart at 0.
void CleanupShaderTags();

// The tag texts the runtime looks up, each interned on first use.
namespace shadertag
{
int LightMode();
int ShadowCaster();
int ShadowCollector();
int Vertex();
int VertexLM();
int VertexLMRGBM();
int RequireOptions();
int ShadowSupport();
int ForceNoShadowCasting();
int Queue();
int IgnoreProjector();
int DisableBatching();
int LodFading();
int True();
}  // namespace shadertag
}  // namespace Vendra
