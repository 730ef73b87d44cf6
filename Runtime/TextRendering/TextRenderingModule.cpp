/*
 * Connects the text mesh cache, fonts and text classes to the engine, and publishes them to other
 * code through the ITextRendering interface. InstallTextRenderingModule has to run before
 * RegisterModule_TextRendering, which otherwise registers nothing. The module manager then holds
 * the initialise and cleanup callbacks, which create and delete the single interface object. That
 * object has no state of its own: its calls forward to TextMeshGenerator's static functions, to
 * the entry passed in or to the font passed in.
 */
#include "Runtime/TextRendering/TextRenderingModule.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRenderingPrivate
{
void FlushTextMeshes()
{
    TextMeshGenerator::Flush();
}
void GarbageCollectTextMeshes()
{
    TextMeshGenerator::GarbageCollect();
}
}  // namespace TextRenderingPrivate

namespace
{
using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshGenerator;

class TextRenderingModule final : public TextRendering::ITextRendering
{
public:
    TextMeshGenerator* TMGenGet(const std::u16string& text, Font* font, int anchor, int alignment, float wrapWidth,
                                float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                                int fontSize, int fontStyle) override
    {
        return TextMeshGenerator::Get(text, font, anchor, alignment, wrapWidth, tabSize, lineSpacing, richText,
                                      pixelCorrect, color, fontSize, fontStyle);
    }
    // No entry (no font to lay out with): the cursor stands at the
    // rectangle's corner, before index 0.
    Vector2f TMGenGetCursorPosition(TextMeshGenerator* entry, const Rectf& rect, int index) override
    {
        return entry != nullptr ? entry->GetCursorPosition(rect, index) : Vector2f(rect.x, rect.y);
    }
    int TMGenGetCursorIndexAtPosition(TextMeshGenerator* entry, const Rectf& rect, const Vector2f& point) override
    {
        // Index 0 matches the null case of TMGenGetCursorPosition: with a null entry and a
        // rectangle at (10, 20), the cursor is at (10, 20) and every point maps back to index 0.
        return entry != nullptr ? entry->GetCursorIndexAtPosition(rect, point) : 0;
    }
    void TMGenFlush() override { TextRenderingPrivate::FlushTextMeshes(); }
    int FontGetNumCharactersThatFitWithinWidth(Font& font, const std::u16string& text, float width, int size,
                                               int style) override
    {
        return font.GetNumCharactersThatFitWithinWidth(text, width, size, unsigned(style));
    }
};

// A rebuilt atlas moved every glyph: cached layouts are stale and every
// text mesh lays itself out again.
void ApplyToMeshesNow()
{
    // The flush comes first, so that the meshes laid out on the next line cannot pick up a cached
    // layout with the old glyph positions.
    TextRenderingPrivate::TextMeshGenerator::Flush();
    TextRenderingPrivate::TextMesh::ApplyToAllTextMeshes();
}

// Owned here: non-null exactly between initialisation and cleanup, which is how a repeated
// initialisation is recognised.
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
    RegisterClass_Font();
    RegisterClass_GUIText();
    RegisterClass_TextMesh();
}

void InstallTextRenderingModule()
{
    // A second call must not add the class registration callback again.
    if (gInstalled)
        return;
    gInstalled = true;
    RegisterModuleClassRegistration(&RegisterModuleClasses_TextRendering);
}

void RegisterModule_TextRendering()
{
    // Leaving here also keeps the initialise callback out of the module manager, so it never
    // creates the interface object.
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
    // After a cleanup, a new initialisation creates and publishes a fresh object but stops here,
    // since registering again would make each hook run twice. The hooks are static functions that
    // do not touch gModule, so they stay callable while no module object exists.
    if (hooked)
        return;
    hooked = true;
    Font::SetApplyToMeshesCallback(&ApplyToMeshesNow);
    RegisterPlayerLoopStep(PlayerLoopPhase::kEarlyFrame, PlayerLoopStep::TextRenderingGarbageCollect,
                           &TextRenderingPrivate::GarbageCollectTextMeshes);
    GlobalCallbacks::Get().cleanupAfterLoad.Register(&TextRenderingPrivate::FlushTextMeshes);
    GfxDevice::RegisterResourcesCallbacks(&Font::LoadAllFonts, &TextRenderingPrivate::FlushTextMeshes);
}

void CleanupTextRenderingModule()
{
    DeleteWithLabel(gModule, kMemFont);
    // Without this reset a later initialisation would take the deleted object for a live one and
    // return early.
    gModule = nullptr;
    TextRendering::SetITextRendering(nullptr);
    // The cache is static and outlives the module object, so its entries have to be flushed
    // separately.
    TextRenderingPrivate::FlushTextMeshes();
}
