/*
 * Turns a style, the GUI state, a rectangle and some content into a background, a text mesh and an
 * image, and measures how much room such content needs. The Draw overload that takes a control ID
 * works out the interaction flags and passes them to the other one, which snaps the rectangle,
 * picks a look, draws the background and puts the content over it. Drawing and measuring share the
 * same helpers for text layout and image size, so they see the same text and texture. Fonts,
 * materials and the clip texture sit in one process-wide record, are filled in on demand and stay
 * until CleanupGUIStyleResources empties it.
 */
#include "Runtime/IMGUI/Runtime/GUIStyleDrawing.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/Runtime/GUIClip.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Utilities/LogAssert.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshGenerator;

namespace IMGUI
{
namespace
{
// Values of a style's m_ImagePosition. The switches below send anything other than the first three
// to their default branch, which lays out text alone.
enum ImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};
// The m_TextClipping value under which oversized content is cut to its own rectangle; with other
// values it may spill over, up to the visible rectangle.
constexpr int kTextClip = 1;
// Position, colour and the first texture coordinate.
constexpr ShaderChannelMask kTextChannels = 13;
// The GUI's tab stops, in spaces of the font as the text generator takes
// them; its text is placed on whole pixels.
constexpr float kGUITabSize = 16;

// Shared by every style in the process. An empty slot means "not made yet", so each getter tests
// its slot first and fills it when needed.
struct StyleResources
{
    PPtr<Font> defaultFont;
    PPtr<Font> builtinFont;
    bool builtinFontMissingReported = false;
    PPtr<Ludra::Material> blendMaterial;
    PPtr<Ludra::Material> textMaterial;
    PPtr<Texture2D> clipTexture;
};
StyleResources gResources;

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Resolves the texture, so merely choosing between states can load one.
bool HasBackground(const GUIStyleState& s)
{
    return GetBackground(s) != nullptr;
}

// Shrinks a rectangle by an offset. Nothing is clamped: a width of 10 less 6 on each side gives
// -2, so callers must cope with negative sizes.
Rectf Remove(const RectOffset& offset, const Rectf& r)
{
    return Rectf(r.x + float(offset.m_Left), r.y + float(offset.m_Top), r.width - float(offset.m_Left + offset.m_Right),
                 r.height - float(offset.m_Top + offset.m_Bottom));
}

// Splits an alignment of 0 to 8, counted row by row, into the share of free space left before the
// content. 5 gives h = 2 * 0.5 = 1 and v = 1 * 0.5 = 0.5: right edge, middle row. Values out of
// range count as 0, top left.
void AlignmentFactors(int alignment, float& h, float& v)
{
    if (alignment < 0 || alignment > 8)
        alignment = 0;
    h = float(alignment % 3) * 0.5f;
    v = float(alignment / 3) * 0.5f;
}

// Loaded on first use: a skin read from a file names textures not loaded yet.
Texture* TextureOf(int32_t instanceID)
{
    Object* object = instanceID != 0 ? ResolvePPtrInstanceID(instanceID) : nullptr;
    // The ID may belong to an object of another class, and the static_cast is valid only after
    // this test.
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture) ? static_cast<Texture*>(object) : nullptr;
}

Texture* ImageOf(const GUIContent& content)
{
    return TextureOf(content.image);
}

// A size of (0, 0) stands for "no image" throughout the layout code. Text-only styles get it
// without their image being looked up.
Vector2f ImageSize(const GUIStyle& style, const GUIContent& content)
{
    Texture* image = style.m_ImagePosition != kTextOnly ? ImageOf(content) : nullptr;
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0, 0);
}

// The tint a state's content gets: the GUI colour times the content colour,
// half as opaque while the GUI is disabled.
ColorRGBAf ContentTint(const GUIState& state)
{
    ColorRGBAf tint = Multiply(state.m_Color, state.m_ContentColor);
    if (state.m_Enabled == 0)
        tint.a *= 0.5f;
    return tint;
}

// Returns the material in the slot or makes it from the built-in shader. While the shader is
// missing the slot stays empty, so a later call tries again.
Ludra::Material* LoadBuiltinMaterial(PPtr<Ludra::Material>& slot, const char* shaderName)
{
    if (Ludra::Material* existing = slot)
        return existing;
    auto* shader = dynamic_pptr_cast<Shader*>(GetBuiltinResourceObject(ClassID_Shader, shaderName));
    ParseShaderIfNeeded(shader);
    if (shader == nullptr)
        return nullptr;
    // Done before the material is handed out, since its shader samples the clip texture.
    InitializeGUIClipTexture();
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, Object::kHideFlagsHideAndDontSave);
    slot = made;
    return made;
}

// Writes a border one texel wide of 0 around an inside of 255. At 16 by 16, columns and rows 0 and
// 15 are 0 and 1 to 14 are 255. As the texture clamps, coordinates beyond its edge read the border
// and come out as 0.
void FillClip(uint8_t* texel, int x, int y, int width, int height)
{
    *texel = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}

// Asks the text module for the mesh of this text. The colour goes into the vertices, so it has to
// be known here and not at drawing time. A wrapWidth of 0 keeps the text on one line.
TextMeshGenerator* Generator(const GUIStyle& style, const GUIContent& content, const ColorRGBAf& color, float wrapWidth)
{
    TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    Font* font = GetCurrentFont(style);
    if (text == nullptr || font == nullptr)
        return nullptr;
    return text->TMGenGet(content.text, font, style.m_Alignment, 3, wrapWidth, kGUITabSize, 1, style.m_RichText, true,
                          ToColorRGBA32(color), style.m_FontSize, style.m_FontStyle);
}

// The font's atlas, or else its material's "_MainTex".
Texture* FontTexture(Font& font)
{
    static const Vendra::FastPropertyName mainTex("_MainTex");
    if (Texture* texture = font.GetTexture())
        return texture;
    Ludra::Material* material = font.GetMaterial();
    return material != nullptr ? material->GetTexture(mainTex) : nullptr;
}

// The vertex colours already carry the text's colour.
void RenderText(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& generator)
{
    Ludra::Material* material = GetGUITextMaterial();
    Font* font = GetCurrentFont(style);
    Mesh* mesh = generator.GetMesh();
    if (material == nullptr || font == nullptr || mesh == nullptr || !IsGfxDevice())
        return;
    static const Vendra::FastPropertyName color("_Color");
    static const Vendra::FastPropertyName mainTex("_MainTex");
    // The material is shared by all GUI text, so colour and texture are set again for each draw.
    // White leaves the vertex colours as they are.
    material->SetColor(color, ColorRGBAf(1, 1, 1, 1));
    material->SetTexture(mainTex, FontTexture(*font));
    GfxDevice& device = GetGfxDevice();
    // Both matrices are saved because the text is drawn with its own; they are put back after the
    // last pass so later drawing is not shifted.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    // The mesh does not hold the control's position. The generator works out the offset for this
    // rectangle, and a view matrix that is a pure translation moves the mesh there.
    const Vector2f offset = generator.GetTextOffset(rect);
    Matrix4x4f moved = Matrix4x4f::identity;
    moved.SetTranslate(Vector3f(offset.x, offset.y, 0));
    device.SetViewMatrix(moved);
    device.SetWorldMatrix(Matrix4x4f::identity);
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // A pass whose SetPass returns null has no channels to draw with and is skipped.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass, Vendra::GetSharedPassContext(), subShader))
            DrawUtil::DrawTextMeshRaw(*channels, *mesh, kTextChannels);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

void DrawBackground(const GUIStyle& style, const GUIState& state, const Rectf& rect, const GUIStyleState& look)
{
    // Set even when there is no background: DrawContent can return before it sets a clip of its
    // own, and then this one stays in force.
    SetGUIClipRect(state.m_CanvasGUIState.GetVisibleRect());
    Texture* background = GetBackground(look);
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.m_Color, state.m_BackgroundColor);
    if (state.m_Enabled == 0)
        color.a *= 0.5f;
    // Overflow enlarges the drawn area without changing the content's layout. With x 10, width
    // 100, left 2 and right 3 the background starts at 8 and is 105 wide.
    const RectOffset& o = style.m_Overflow;
    const Rectf grown(rect.x - float(o.m_Left), rect.y - float(o.m_Top), rect.width + float(o.m_Left + o.m_Right),
                      rect.height + float(o.m_Top + o.m_Bottom));
    const RectOffset& b = style.m_Border;
    ::DrawGUITexture(grown, background, b.m_Left, b.m_Right, b.m_Top, b.m_Bottom, ToColorRGBA32(color),
                     GetGUIBlendMaterial());
}

// Works in a fixed order: the text is generated first because placement needs its size, then the
// parts are placed, the clip is chosen, and text and image are drawn. The image comes last and so
// covers text it overlaps.
void DrawContent(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content,
                 const GUIStyleState& look)
{
    const ColorRGBAf imageColor = ContentTint(state);
    const ColorRGBAf textColor = Multiply(look.m_TextColor, imageColor);
    TextMeshGenerator* generator = nullptr;
    Vector2f textSize(0, 0);
    if (style.m_ImagePosition != kImageOnly && !content.text.empty())
    {
        // Takes the full rectangle, not contentRect, because GetGenerator removes the padding
        // itself; passing the reduced one would take it off twice.
        generator = GetGenerator(style, state, rect, content, &textColor);
        if (generator != nullptr)
            textSize = Vector2f(generator->GetRect().width, generator->GetRect().height);
    }
    const Rectf contentRect = Remove(style.m_Padding, rect);
    const ContentRects parts = CalcContentRects(style, contentRect, ImageSize(style, content), textSize);
    const Rectf& visible = state.m_CanvasGUIState.GetVisibleRect();
    // The narrower clip is set only when the block is larger than the content rectangle in some
    // direction. Content that fits keeps the visible rectangle as its clip.
    const bool clip = style.m_TextClipping == kTextClip &&
                      (parts.block.x > contentRect.width || parts.block.y > contentRect.height);
    if (clip)
    {
        // The clip window moves with the content offset, which CalcContentRects has already added
        // to the parts, plus the style's clipOffset. It is then cut to the visible rectangle:
        // content from 90 to 120 in a view ending at 100 leaves a window 10 wide.
        const Vector2f moved = style.m_ContentOffset + style.clipOffset;
        const float x0 = std::max(contentRect.x + moved.x, visible.x);
        const float y0 = std::max(contentRect.y + moved.y, visible.y);
        const float x1 = std::min(contentRect.x + moved.x + contentRect.width, visible.x + visible.width);
        const float y1 = std::min(contentRect.y + moved.y + contentRect.height, visible.y + visible.height);
        // No overlap means nothing can show, and a rectangle of negative size must not reach
        // SetGUIClipRect.
        if (x1 <= x0 || y1 <= y0)
            return;
        SetGUIClipRect(Rectf(x0, y0, x1 - x0, y1 - y0));
    }
    else
        SetGUIClipRect(visible);
    // The width test also covers parts the layout left out, whose rectangles keep their default
    // width of 0.
    if (parts.text.width > 0 && generator != nullptr)
        RenderText(style, parts.text, *generator);
    if (parts.image.width > 0)
        if (Texture* image = ImageOf(content))
            ::DrawGUITexture(parts.image, image, 0, 0, 0, 0, ToColorRGBA32(imageColor), GetGUIBlendMaterial());
    // Puts the wider clip back so that what is drawn next is not cut to this control.
    if (clip)
        SetGUIClipRect(visible);
}
}  // namespace

Texture* GetBackground(const GUIStyleState& styleState)
{
    return TextureOf(styleState.m_Background.instanceID);
}

// Later tests override earlier ones: hover, then focus, then pressed, then disabled. The result
// refers into the style, so the style must outlive it.
const GUIStyleState& GetGUIStyleState(const GUIStyle& style, const GUIState& state, bool hover, bool active, bool on,
                                      bool keyboardFocus)
{
    const GUIStyleState& normal = on ? style.m_OnNormal : style.m_Normal;
    const GUIStyleState& hovered = on ? style.m_OnHover : style.m_Hover;
    const GUIStyleState& focused = on ? style.m_OnFocused : style.m_Focused;
    const GUIStyleState& pressed = on ? style.m_OnActive : style.m_Active;
    const GUIStyleState* candidate = nullptr;
    if (hover)
        candidate = &hovered;
    // A focused control without a focused background borrows the hover look, even when the pointer
    // is elsewhere.
    if (keyboardFocus)
        candidate = HasBackground(focused) ? &focused : HasBackground(hovered) ? &hovered : candidate;
    // Pressed needs hover as well, so a caller that suppresses hover suppresses the pressed look
    // too.
    if (hover && active && HasBackground(pressed))
        candidate = &pressed;
    if (state.m_Enabled == 0)
        candidate = &normal;
    // A candidate without a background falls back to the "on" normal state and then to m_Normal.
    // If a switched-on control is hovered and m_OnHover has no texture, m_OnNormal is used when it
    // has one. m_Normal is returned even without a background, so there is always a result.
    if (candidate != nullptr && HasBackground(*candidate))
        return *candidate;
    if (on && HasBackground(style.m_OnNormal))
        return style.m_OnNormal;
    return style.m_Normal;
}

// Snaps edges rather than sizes, so neighbours that share an edge still meet. With x 10.4 and
// width 20.4 the edges 10.4 and 30.8 become 10 and 31, a width of 21, where rounding the width
// alone would give 20. A fixed size of 0 means none is set.
Rectf GetPixelRect(const GUIStyle& style, const Rectf& rect)
{
    const float width = style.m_FixedWidth != 0 ? style.m_FixedWidth : rect.width;
    const float height = style.m_FixedHeight != 0 ? style.m_FixedHeight : rect.height;
    const float x0 = SnapToPixel(rect.x), x1 = SnapToPixel(rect.x + width);
    const float y0 = SnapToPixel(rect.y), y1 = SnapToPixel(rect.y + height);
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

// Scales the image into the space the text leaves, measures the block of both, aligns that block
// and then places each part in it. Take a 100 by 16 rectangle at the origin, text 60 by 14, an
// image 32 by 32 at the left, centred, with no offset. The scale is min(40/32, 16/32) = 0.5, so
// the image is 16 by 16 and the block 76 by 16. It starts at x 12, with the text at x 29 and y 1.
ContentRects CalcContentRects(const GUIStyle& style, const Rectf& r, Vector2f imageSize, Vector2f textSize)
{
    const int position = style.m_ImagePosition;
    float iw = imageSize.x, ih = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    // Also keeps the divisions below away from zero.
    if (iw > 0 && ih > 0)
    {
        float s = 1;
        if (position == kImageLeft)
            s = std::min((r.width - tw) / iw, r.height / ih);
        else if (position == kImageAbove)
            s = std::min(r.width / iw, (r.height - th) / ih);
        else if (position == kImageOnly)
            s = std::min(r.width / iw, r.height / ih);
        // Images shrink but are not enlarged. Text wider than the rectangle makes the scale
        // negative; it becomes 0, the image loses its width and is not placed.
        s = std::clamp(s, 0.0f, 1.0f);
        iw = SnapToPixel(iw * s);
        ih = SnapToPixel(ih * s);
    }
    ContentRects out;
    switch (position)
    {
    case kImageLeft: out.block = Vector2f(tw + iw, std::max(ih, th)); break;
    case kImageAbove: out.block = Vector2f(std::max(iw, tw), th + ih); break;
    case kImageOnly: out.block = Vector2f(iw, ih); break;
    default: out.block = Vector2f(tw, th); break;
    }
    float h = 0, v = 0;
    AlignmentFactors(style.m_Alignment, h, v);
    // Free space is shared out by the alignment factors. It is negative when the block is too
    // large, so centred content then sticks out equally on both sides.
    const float x0 = SnapToPixel(r.x + h * (r.width - out.block.x) + style.m_ContentOffset.x);
    const float y0 = SnapToPixel(r.y + v * (r.height - out.block.y) + style.m_ContentOffset.y);
    const float H = out.block.y, W = out.block.x;
    switch (position)
    {
    // The block is as tall as its taller part, so the other one is centred vertically. One pixel
    // separates image and text; out.block does not include it.
    case kImageLeft:
        if (iw > 0)
            out.image = Rectf(x0, y0 + (H - ih) * 0.5f, iw, ih);
        if (tw > 0)
            out.text = Rectf(iw > 0 ? x0 + iw + 1 : x0, y0 + (H - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
        // Halving an odd difference would put the image between two pixels, hence the snap.
        if (iw > 0)
            out.image = Rectf(SnapToPixel(x0 + (W - iw) * 0.5f), y0, iw, ih);
        if (tw > 0)
            out.text = Rectf(SnapToPixel(x0 + (W - tw) * 0.5f), y0 + ih, tw, th);
        break;
    case kImageOnly:
        if (iw > 0)
            out.image = Rectf(x0, y0, iw, ih);
        break;
    default:
        if (tw > 0)
            out.text = Rectf(x0, y0, tw, th);
        break;
    }
    return out;
}

void Draw(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on)
{
    const Vector2f& pointer = state.GetCurrentEvent().mousePosition;
    // Tests the rectangle as passed in, before fixed sizes and snapping are applied.
    const bool inside = RectContains(rect, pointer);
    const bool hover = inside && state.m_CanvasGUIState.IsMouseInsideClip();
    if (hover)
        state.m_MouseUsed = 1;
    const bool enabled = state.m_Enabled != 0;
    // A hot control stops looking pressed while the pointer is outside it, and looks pressed again
    // when the pointer returns.
    const bool active = state.m_EternalGUIState.hotControl == controlID && enabled && inside;
    const bool focus = state.m_MultiFrameGUIState.keyboardControl == controlID && enabled &&
                       state.m_ShowKeyboardControl != 0;
    Draw(style, state, rect, content, hover, active, on, focus);
    if (content.tooltip.empty())
        return;
    // The hot control keeps its tooltip while the pointer is dragged off it. Each assignment
    // replaces the stored text, so the last control drawn that qualifies wins; controls without a
    // tooltip leave it alone.
    if (hover || active || state.m_EternalGUIState.hotControl == controlID)
    {
        state.m_MouseTooltip = content.tooltip;
        state.m_HasMouseTooltip = true;
    }
    if (focus)
    {
        state.m_KeyTooltip = content.tooltip;
        state.m_HasKeyTooltip = true;
    }
}

void Draw(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, bool hover,
          bool active, bool on, bool keyboardFocus)
{
    const Rectf pixels = GetPixelRect(style, rect);
    const Rectf& visible = state.m_CanvasGUIState.GetVisibleRect();
    // Only the vertical extent is tested: lists scroll that way.
    if (pixels.y + pixels.height < visible.y || pixels.y > visible.y + visible.height)
        return;
    // While hoverAllowed is off, both the hover and the pressed look are held back, as
    // GetGUIStyleState asks for hover in either case.
    const GUIStyleState& look =
        GetGUIStyleState(style, state, hover && state.m_EternalGUIState.hoverAllowed, active, on, keyboardFocus);
    DrawBackground(style, state, pixels, look);
    DrawContent(style, state, pixels, content, look);
}

TextMeshGenerator* GetGenerator(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content,
                                const ColorRGBAf* color)
{
    // The default colour serves callers that only measure or locate text; DrawContent passes the
    // colour of the state it draws.
    const ColorRGBAf tint = color != nullptr ? *color : Multiply(style.m_Normal.m_TextColor, ContentTint(state));
    const Rectf inner = Remove(style.m_Padding, rect);
    if (style.m_WordWrap && style.m_ImagePosition == kImageOnly)
        return nullptr;
    float wrapWidth = 0;
    if (style.m_WordWrap)
    {
        wrapWidth = inner.width;
        const Vector2f image = ImageSize(style, content);
        // An image at the left takes width from the wrapped text. The text width is not known yet,
        // so the image is scaled to the padded rectangle alone: 32 by 32 in 100 by 16 gives 0.5,
        // leaving 100 - 16 = 84 to wrap in.
        if (style.m_ImagePosition == kImageLeft && image.x > 0 && image.y > 0)
        {
            const float s = std::min({inner.height / image.y, inner.width / image.x, 1.0f});
            wrapWidth = SnapToPixel(inner.width - image.x * s);
        }
    }
    return Generator(style, content, tint, wrapWidth);
}

Vector2f CalcSize(const GUIStyle& style, GUIState& state, const GUIContent& content)
{
    // With both sizes fixed the content does not matter, and no text is laid out.
    if (style.m_FixedWidth != 0 && style.m_FixedHeight != 0)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    Vector2f text(0, 0);
    if (style.m_ImagePosition != kImageOnly && !content.text.empty())
        if (TextMeshGenerator* generator = GetGenerator(style, state, Rectf(0, 0, 0, 0), content))
            text = Vector2f(generator->GetRect().width, generator->GetRect().height);
    const Vector2f image = ImageSize(style, content);
    Vector2f size;
    switch (style.m_ImagePosition)
    {
    case kImageLeft: size = Vector2f(text.x + image.x, std::max(text.y, image.y)); break;
    case kImageAbove: size = Vector2f(std::max(text.x, image.x), text.y + image.y); break;
    case kImageOnly: size = image; break;
    default: size = text; break;
    }
    // Empty content still gets the height of one line, so an empty control does not collapse to
    // its padding.
    if (content.text.empty() && image.x == 0 && style.m_ImagePosition != kImageOnly)
        size.y = GetLineHeight(style);
    size.x += float(style.m_Padding.m_Left + style.m_Padding.m_Right);
    size.y += float(style.m_Padding.m_Top + style.m_Padding.m_Bottom);
    // Fixed sizes are applied after the padding and replace the sum, so they already include it.
    if (style.m_FixedWidth != 0)
        size.x = style.m_FixedWidth;
    if (style.m_FixedHeight != 0)
        size.y = style.m_FixedHeight;
    return size;
}

// Lays the text out at the given width to find its height. A fixed height is returned as it is,
// with no padding added.
float CalcHeight(const GUIStyle& style, GUIState& state, const GUIContent& content, float width)
{
    if (style.m_FixedHeight != 0)
        return style.m_FixedHeight;
    float text = 0;
    // The 1000 is a generous height for the layout, so an image at the left is normally scaled by
    // the width and not by a height still being sought.
    if (style.m_ImagePosition != kImageOnly && !content.text.empty())
        if (TextMeshGenerator* generator = GetGenerator(style, state, Rectf(0, 0, width, 1000), content))
            text = generator->GetRect().height;
    const float image = ImageSize(style, content).y;
    float height = text;
    switch (style.m_ImagePosition)
    {
    case kImageLeft: height = std::max(text, image); break;
    case kImageAbove: height = text + image; break;
    case kImageOnly: height = image; break;
    default: break;
    }
    return height + float(style.m_Padding.m_Top + style.m_Padding.m_Bottom);
}

// Gives the range a layout may choose from. For wrapped text 200 wide, an image 16 wide at the
// left and padding of 4 on each side, the minimum is 32 + 16 + 8 = 56 and the maximum 200 + 16 + 8
// = 224.
void CalcMinMaxWidth(const GUIStyle& style, GUIState& state, const GUIContent& content, float& minWidth,
                     float& maxWidth)
{
    if (style.m_FixedWidth != 0)
    {
        minWidth = maxWidth = style.m_FixedWidth;
        return;
    }
    minWidth = maxWidth = 0;
    TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    Font* font = GetCurrentFont(style);
    if (text != nullptr && font != nullptr && style.m_ImagePosition != kImageOnly && !content.text.empty())
    {
        // Measured on one line; size and style count only with the style's own font.
        const bool ownFont = style.m_Font.instanceID != 0;
        // Calls the text module directly because GetGenerator would wrap the text and pass on the
        // style's size whatever the font.
        TextMeshGenerator* generator =
            text->TMGenGet(content.text, font, style.m_Alignment, 3, 0, kGUITabSize, 1, style.m_RichText, true,
                           ToColorRGBA32(ContentTint(state)), ownFont ? style.m_FontSize : 0,
                           ownFont ? style.m_FontStyle : 0);
        if (generator != nullptr)
        {
            maxWidth = generator->GetRect().width;
            // Wrapped text may shrink to 32, or to its full width when that is less: text 20 wide
            // keeps a minimum of 20.
            minWidth = style.m_WordWrap ? std::min(maxWidth, 32.0f) : maxWidth;
        }
    }
    const float iw = ImageSize(style, content).x;
    if (iw > 0)
    {
        if (style.m_ImagePosition == kImageOnly)
            minWidth = maxWidth = iw;
        else if (style.m_ImagePosition == kImageAbove)
        {
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
        }
        else
        {
            minWidth += iw;
            maxWidth += iw;
        }
    }
    const float padding = float(style.m_Padding.m_Left + style.m_Padding.m_Right);
    minWidth += padding;
    maxWidth += padding;
}

// Scales the font's line spacing to the style's size: spacing 18 at font size 16 becomes 36 for a
// style size of 32. The spacing is used unscaled if either size is 0, which also avoids dividing
// by zero; without a font the height is 0.
float GetLineHeight(const GUIStyle& style)
{
    Font* font = GetCurrentFont(style);
    if (font == nullptr)
        return 0;
    if (style.m_FontSize != 0 && font->GetFontSize() != 0)
        return font->GetLineSpacing() * float(style.m_FontSize) / float(font->GetFontSize());
    return font->GetLineSpacing();
}

// Uses the same generator settings and padded rectangle as the drawing code, so the index is
// located in the same line breaks. Returns (0, 0) when there is no text layout to ask.
Vector2f GetCursorPixelPosition(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content,
                                int index)
{
    TextMeshGenerator* generator = GetGenerator(style, state, rect, content);
    TextRendering::ITextRendering* text = TextRendering::GetITextRendering();
    if (generator == nullptr || text == nullptr)
        return Vector2f(0, 0);
    const Vector2f at = text->TMGenGetCursorPosition(generator, Remove(style.m_Padding, rect), index);
    return at + style.m_ContentOffset + style.clipOffset;
}

Font* GetBuiltinFont()
{
    if (Font* font = gResources.builtinFont)
        return font;
    // The namespace is needed: without it this function would call itself.
    Font* found = TextRenderingPrivate::GetBuiltinFont();
    if (found == nullptr && !gResources.builtinFontMissingReported)
    {
        gResources.builtinFontMissingReported = true;
        ErrorString("Couldn't load default font or font material!");
    }
    // A null result is stored too, so the next call searches again but does not repeat the
    // message.
    gResources.builtinFont = found;
    return found;
}

void SetDefaultFont(Font* font)
{
    gResources.defaultFont = font != nullptr ? font : GetBuiltinFont();
}

// An ID whose object is gone or is not a font falls through to the default, so the style still
// gets a usable font where one exists.
Font* GetCurrentFont(const GUIStyle& style)
{
    Object* own = style.m_Font.instanceID != 0 ? Object::IDToPointer(style.m_Font.instanceID) : nullptr;
    if (own != nullptr && own->IsDerivedFrom(ClassID_Font))
        return static_cast<Font*>(own);
    if (Font* font = gResources.defaultFont)
        return font;
    return GetBuiltinFont();
}

Ludra::Material* GetGUIBlendMaterial()
{
    return LoadBuiltinMaterial(gResources.blendMaterial, "Internal-GUITextureClip.shader");
}

Ludra::Material* GetGUITextMaterial()
{
    Ludra::Material* material = LoadBuiltinMaterial(gResources.textMaterial, "Internal-GUITextureClipText.shader");
    return material;
}

void InitializeGUIClipTexture()
{
    // Makes the texture once; it is built again only after the old one has gone or the record was
    // reset.
    if (gResources.clipTexture.GetInstanceID() != 0 && static_cast<Texture2D*>(gResources.clipTexture) != nullptr)
        return;
    Texture2D* texture = builtintex::BuildTexture("LudraGUIClip", 16, 16, kTexFormatAlpha8, &FillClip, 0, false);
    if (texture == nullptr)
        return;
    // Nearest filtering keeps the step from 0 to 255 sharp, where blending would fade the clip
    // edge. Clamping makes coordinates outside read the zero border; repeating would show the
    // content again.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    gResources.clipTexture = texture;
    static const Vendra::FastPropertyName name("_GUIClipTexture");
    // Set among the shared properties, so the GUI materials need no clip texture assigned to each
    // of them.
    if (Vendra::PropertySheet* globals = Vendra::GetSharedPassContext().properties)
        globals->SetTexture(name, texture);
}

void CleanupGUIStyleResources()
{
    // The materials are destroyed before the reset below, which drops the references needed to
    // find them.
    for (PPtr<Ludra::Material>* slot : {&gResources.blendMaterial, &gResources.textMaterial})
        if (Ludra::Material* material = *slot)
            DestroySingleObject(material);
    // Leaves every slot empty, so later use starts afresh, and a missing built-in font is reported
    // once more.
    gResources = StyleResources();
}
}  // namespace IMGUI
