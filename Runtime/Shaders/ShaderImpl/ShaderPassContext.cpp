/*
 * Owns the one shared pass context and tears down the shader system's shared state. A start-up
 * hook creates the context, but GetSharedPassContext also creates it on demand; both routes go
 * through a null check and so reach the same instance.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace Vendra
{
namespace
{
ShaderPassContext* gSharedPassContext = nullptr;

// The context starts before the keyword registry (order 1).
RegisterRuntimeInitializeAndCleanup gPassContextStart(&CreateSharedPassContext, &DestroySharedPassContext, 0);
}  // namespace

ShaderPassContext::ShaderPassContext()
    : keywordWordCount(keywords::GetKeywordWordCount()), properties(new PropertySheet())
{
}

// MainThreadCleanup must come first, since Release may free the sheet.
ShaderPassContext::~ShaderPassContext()
{
    properties->MainThreadCleanup();
    properties->Release();
}

ShaderPassContext& GetSharedPassContext()
{
    if (gSharedPassContext == nullptr)
        CreateSharedPassContext();
    return *gSharedPassContext;
}

ShaderPassContext* GetSharedPassContextIfExists()
{
    return gSharedPassContext;
}

void CreateSharedPassContext()
{
    if (gSharedPassContext == nullptr)
        gSharedPassContext = new ShaderPassContext();
}

// Clearing the pointer lets a later GetSharedPassContext build a fresh context.
void DestroySharedPassContext()
{
    delete gSharedPassContext;
    gSharedPassContext = nullptr;
}

void CleanupVendra()
{
    DestroyDefaultTexEnvs();
    DestroyBuiltinTexEnvs();
    CleanupFastPropertyNames();
    CleanupShaderTags();
    keywords::Cleanup();
    // These run once property names, tags and keywords are already cleaned up.
    for (VendraCleanupFunction function : CleanupFunctionsForVendra())
        function();
    ResetVendraInitialized();
}
}  // namespace Vendra
