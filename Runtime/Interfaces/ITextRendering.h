// The interface the text-rendering module publishes: text meshes requested
// and measured without linking to the font and layout code.
#pragma once

#include <string>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

namespace TextRenderingPrivate
{
class Font;
class TextMeshGenerator;
}

namespace TextRendering
{
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // The cached text mesh of a text laid out with the settings; null when
    // no text mesh generator is built.
    virtual TextRenderingPrivate::TextMeshGenerator* TMGenGet(const std::u16string& text,
                                                              TextRenderingPrivate::Font* font, int anchor,
                                                              int alignment, float wrapWidth, float tabSize,
                                                              float lineSpacing, bool richText, bool pixelCorrect,
                                                              ColorRGBA32 color, int fontSize, int fontStyle) = 0;
    virtual Vector2f TMGenGetCursorPosition(TextRenderingPrivate::TextMeshGenerator* entry, const Rectf& rect,
                                            int index) = 0;
    virtual int TMGenGetCursorIndexAtPosition(TextRenderingPrivate::TextMeshGenerator* entry, const Rectf& rect,
                                              const Vector2f& point) = 0;
    virtual void TMGenFlush() = 0;
    virtual int FontGetNumCharactersThatFitWithinWidth(TextRenderingPrivate::Font& font, const std::u16string& text,
                                                       float width, int size, int style) = 0;
};

// Null while the module is not initialised.
ITextRendering* GetITextRendering();
void SetITextRendering(ITextRendering* instance);
}  // namespace TextRendering
