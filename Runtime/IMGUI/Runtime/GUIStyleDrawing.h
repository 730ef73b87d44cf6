// How a GUI style draws and measures a control's content: the state picked
// from the control's interaction, the background as a nine-slice of the
// state's texture, the text (through the text module's cached text meshes)
// and image placed by alignment, image position and offsets, clipped by
// the clip texture; the sizes a content needs.
//
// The styles are the stored ones of ludra_imgui (which the serializer
// reads, so it cannot reach the device): these functions stand for the
// style's own drawing and measuring.
#pragma once

#include <string>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class GUIState;
class Texture;
namespace Ludra
{
class Material;
}
namespace TextRenderingPrivate
{
class Font;
class TextMeshGenerator;
}

namespace IMGUI
{
// What a control shows: text, tooltip and an image (by instance ID, 0 for none).
struct GUIContent
{
    std::u16string text;
    std::u16string tooltip;
    int32_t image = 0;
};

// The state a style draws in; a state counts only when it has a background.
const GUIStyleState& GetGUIStyleState(const GUIStyle& style, const GUIState& state, bool hover, bool active, bool on,
                                      bool keyboardFocus);
// The rectangle drawn: fixed sizes replace the rectangle's, edges snap to
// whole pixels (floor(v + 0.5)).
Rectf GetPixelRect(const GUIStyle& style, const Rectf& rect);

// Where the image and the text go in the content rectangle and the size of
// their block (a part of width 0 is not placed).
struct ContentRects
{
    Rectf image = Rectf(0, 0, 0, 0);
    Rectf text = Rectf(0, 0, 0, 0);
    Vector2f block;
};
ContentRects CalcContentRects(const GUIStyle& style, const Rectf& contentRect, Vector2f imageSize, Vector2f textSize);

// Draws by the control's interaction: hover (pointer over it inside the
// clip, which marks the mouse used), active (it is hot), keyboard focus;
// tooltips go to the GUI state.
void Draw(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on);
void Draw(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, bool hover,
          bool active, bool on, bool keyboardFocus);

Vector2f CalcSize(const GUIStyle& style, GUIState& state, const GUIContent& content);
float CalcHeight(const GUIStyle& style, GUIState& state, const GUIContent& content, float width);
void CalcMinMaxWidth(const GUIStyle& style, GUIState& state, const GUIContent& content, float& minWidth,
                     float& maxWidth);
float GetLineHeight(const GUIStyle& style);
Vector2f GetCursorPixelPosition(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content,
                                int index);

// The style's font, else the default font, else the built-in "Arial.ttf"
// (missing: "Couldn't load default font or font material!" once, no font).
TextRenderingPrivate::Font* GetCurrentFont(const GUIStyle& style);
// Null sets the built-in font.
void SetDefaultFont(TextRenderingPrivate::Font* font);
TextRenderingPrivate::Font* GetBuiltinFont();
// The content's text laid out in the rectangle less the padding; null
// without a text module, a font, or for a wrapped image-only style.
TextRenderingPrivate::TextMeshGenerator* GetGenerator(const GUIStyle& style, GUIState& state, const Rectf& rect,
                                                      const GUIContent& content, const ColorRGBAf* color = nullptr);

// The materials of the built-in "Internal-GUITextureClip.shader" and
// "Internal-GUITextureClipText.shader" (null while missing), and the clip
// texture "LudraGUIClip" their shaders read as "_GUIClipTexture".
Ludra::Material* GetGUIBlendMaterial();
Ludra::Material* GetGUITextMaterial();
void InitializeGUIClipTexture();
// The process's GUI materials, fonts and clip texture are forgotten (and
// the ones made here destroyed) at shut-down.
void CleanupGUIStyleResources();

// The state's background texture; null for none or one that is gone.
Texture* GetBackground(const GUIStyleState& styleState);
}  // namespace IMGUI
