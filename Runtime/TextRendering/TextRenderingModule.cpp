#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRenderingPrivate
{
void FlushTextMeshes() {}
void GarbageCollectTextMeshes() {}
}  // namespace TextRenderingPrivate

namespace
{
using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshGenerator;

class TextRenderingModule final : public TextRendering::ITextRendering
{
public:
    // Without a text mesh generator there is no text mesh to hand out:
    // callers get null and draw nothing.
    TextMeshGenerator* TMGenGet(const std::u16string&, Font*, int, int, float, float, float, bool, bool, ColorRGBA32,
                                int, int) override
    {
        return nullptr;
    }
    // No text: the cursor stands at the rectangle's corner, before index 0.
    Vector2f TMGenGetCursorPosition(TextMeshGenerator*, const Rectf& rect, int) override
    {
        return Vector2f(rect.x, rect.y);
    }
    int TMGenGetCursorIndexAtPosition(TextMeshGenerator*, const Rectf&, const Vector2f&) override { return 0; }
    void TMGenFlush() override { TextRenderingPrivate::FlushTextMeshes(); }
    int FontGetNumCharactersThatFitWithinWidth(Font& font, const std::u16string& text, float width, int size,
                                               int style) override
    {
        return font.GetNumCharactersThatFitWithinWidth(text, width, size, unsigned(style));
    }
};

TextRenderingModule* gModule = nullptr;
// Set by InstallTextRenderingModule: a program that links the module without
// installing it (it came along with the font code) runs without it.
bool gInstalled = false;

// The module's internal calls are the script bindings' own.
void RegisterModuleICalls_TextRendering() {}
void InitializeModule_TextRendering()
{
    InitializeTextRenderingModule();
}
void CleanupModule_TextRendering()
{
    CleanupTextRenderingModule();
}
}  // namespace

void RegisterModuleClasses_TextRendering(ClassRegistrationContext&)
{
    // The GUI text and text mesh classes join with their own code.
    RegisterClass_Font();
}

void InstallTextRenderingModule()
{
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterModuleClasses_TextRendering);
}

void RegisterModule_TextRendering()
{
    if (!gInstalled)
        return;
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_TextRendering);
    modules.initialize.Register(&InitializeModule_TextRendering);
    modules.cleanup.Register(&CleanupModule_TextRendering);
}

void InitializeTextRenderingModule()
{
    if (gModule != nullptr)
        return;
    gModule = NewWithLabel<TextRenderingModule>(kMemFont);
    TextRendering::SetITextRendering(gModule);
    // The hooks stay for the process: a later initialisation finds them.
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    RegisterPlayerLoopStep(PlayerLoopPhase::kEarlyFrame, PlayerLoopStep::TextRenderingGarbageCollect,
                           &TextRenderingPrivate::GarbageCollectTextMeshes);
    GlobalCallbacks::Get().cleanupAfterLoad.Register(&TextRenderingPrivate::FlushTextMeshes);
    GfxDevice::RegisterResourcesCallbacks(&Font::LoadAllFonts, &TextRenderingPrivate::FlushTextMeshes);
}

void CleanupTextRenderingModule()
{
    DeleteWithLabel(gModule, kMemFont);
    gModule = nullptr;
    TextRendering::SetITextRendering(nullptr);
    TextRenderingPrivate::FlushTextMeshes();
}
