// The shadow keywords a shader pass sees. Until shadows are rendered, every
// pass gets the no-shadow set.
#pragma once

namespace Vendra
{
struct ShaderPassContext;
}

// Of the eight shadow keywords only SHADOWS_OFF stays on; other keywords keep their state.
void SetNoShadowsKeywords(Vendra::ShaderPassContext& context);
