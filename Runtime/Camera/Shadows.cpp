#include "Runtime/Camera/Shadows.h"

#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"

void SetNoShadowsKeywords(Vendra::ShaderPassContext& context)
{
    ShaderKeywordSet& keywords = context.keywords;
    keywords.Enable(kKeywordShadowsOff);
    for (int id = kKeywordShadowsDepth; id <= kKeywordShadowsSingleCascade; ++id)
        keywords.Disable(id);
}
