// What every pass is applied with: the active keyword set and the global
// property sheet. One process-wide instance is created at start-up (runtime
// initialiser of order 0, before the keywords' order 1).
#pragma once

#include "Runtime/Shaders/ShaderKeywordSet.h"

namespace Vendra
{
class PropertySheet;

struct ShaderPassContext
{
    ShaderPassContext();
    ~ShaderPassContext();
    ShaderPassContext(const ShaderPassContext&) = delete;
    ShaderPassContext& operator=(const ShaderPassContext&) = delete;

    // The words of a keyword set in use; kept by the keyword registry.
    int keywordWordCount = 0;
    ShaderKeywordSet keywords;
    // Owned; never null.
    PropertySheet* properties;
};

// The shared context; made on first use when start-up has not made it yet.
ShaderPassContext& GetSharedPassContext();
// Null before start-up and after shutdown.
ShaderPassContext* GetSharedPassContextIfExists();
void CreateSharedPassContext();
void DestroySharedPassContext();
}  // namespace Vendra
