/*
 * Draws a sprite on a canvas as a simple, sliced, tiled or filled quad mesh and judges hits by the
 * sprite's alpha. The setters store a value through SetPropertyUtility and mark the graphic dirty
 * only on a real change; OnFillVBO later picks the ImageGeometry generator for the current type.
 * The sprite drawn is the override if there is one, else the image's own, and methods that need it
 * handle having neither. Values loaded from files are repaired in OnAfterDeserialize.
 */
#include "LudraUI/UI/Graphics/Image.h"

#include <cmath>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/LudraException.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/Texture.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
using Sprites::DataUtility;

// The largest fill origin each method has.
int32_t LastOrigin(ImageFillMethod method)
{
    // Horizontal and Vertical accept origins 0 and 1, the other methods 0 to 3.
    return method == ImageFillMethod::Horizontal || method == ImageFillMethod::Vertical ? 1 : 3;
}

// Counts, not last values: stored types 0 to 3 and fill methods 0 to 4 are accepted.
constexpr int32_t kTypeCount = 4;
constexpr int32_t kFillMethodCount = 5;
}  // namespace

System::Object* Image::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Image"), 10);
}

void Image::Ctor()
{
    MaskableGraphic::Ctor();
    m_Type = Type::Simple;
    m_FillCenter = true;
    m_FillMethod = FillMethod::Radial360;
    m_FillAmount = 1.0f;
    m_FillClockwise = true;
    m_FillOrigin = 0;
    // At 1 the alpha test is off, and IsRaycastLocationValid accepts each point without reading
    // the texture.
    m_EventAlphaThreshold = 1.0f;
}

void Image::MakeScratch()
{
    // The four arrays are made together, so finding the first one is enough to know that all
    // exist.
    if (s_VertScratch != nullptr)
        return;
    s_VertScratch = Kelto::Array<Vector2>::New(4);
    s_UVScratch = Kelto::Array<Vector2>::New(4);
    s_Xy = Kelto::Array<Vector2>::New(4);
    s_Uv = Kelto::Array<Vector2>::New(4);
}

void Image::set_sprite(Sprite* value)
{
    // A different sprite can bring a different texture as well as different vertices, so
    // everything is marked dirty, not the vertices alone.
    if (SetPropertyUtility::SetClass(m_Sprite, value))
        SetAllDirty();
}

Sprite* Image::get_overrideSprite()
{
    return LudraEngine::Object::op_Equality(m_OverrideSprite, nullptr) ? static_cast<Sprite*>(m_Sprite)
                                                          : static_cast<Sprite*>(m_OverrideSprite);
}

void Image::set_overrideSprite(Sprite* value)
{
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value))
        SetAllDirty();
}

void Image::set_type(Type value)
{
    if (SetPropertyUtility::SetStruct(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod value)
{
    // Setting the same method again returns here and leaves the origin alone.
    if (!SetPropertyUtility::SetStruct(m_FillMethod, value))
        return;
    SetVerticesDirty();
    // The origin's range depends on the method: 3 is valid for a radial fill but not for
    // Horizontal. 0 is valid for all of them.
    m_FillOrigin = 0;
}

void Image::set_fillAmount(float value)
{
    // Bounded before the comparison, so setting 1.5 on a full image compares 1 with 1 and causes
    // no rebuild. NaN becomes 1.
    if (SetPropertyUtility::SetStruct(m_FillAmount, BoundedOrDefault(value, 0, 1, 1)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}

void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

Texture* Image::get_mainTexture()
{
    Sprite* drawn = get_overrideSprite();
    if (LudraEngine::Object::op_Equality(drawn, nullptr))
        return Graphic::get_mainTexture();
    return drawn->get_texture();
}

bool Image::get_hasBorder()
{
    Sprite* drawn = get_overrideSprite();
    if (LudraEngine::Object::op_Equality(drawn, nullptr))
        return false;
    const Vector4 b = drawn->get_border();
    // The sum of squares is above 0 as soon as one side has a border.
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

float Image::get_pixelsPerUnit()
{
    const float spritePixels = LudraEngine::Object::op_Inequality(m_Sprite, nullptr) ? m_Sprite->get_pixelsPerUnit()
                                                                         : kDefaultPixelsPerUnit;
    Canvas* drawnOn = get_canvas();
    const float referencePixels = LudraEngine::Object::op_Inequality(drawnOn, nullptr) ? drawnOn->get_referencePixelsPerUnit()
                                                                          : kDefaultPixelsPerUnit;
    // Sprite pixels per canvas unit: a sprite of 200 pixels per unit on a canvas of 100 gives 2,
    // so 400 sprite pixels measure 200 units.
    return spritePixels / referencePixels;
}

void Image::SetNativeSize()
{
    Sprite* drawn = get_overrideSprite();
    if (LudraEngine::Object::op_Equality(drawn, nullptr))
        return;
    const Rect spriteRect = drawn->get_rect();
    const float unit = get_pixelsPerUnit();
    RectTransform* rect = get_rectTransform();
    // With both anchors at one point sizeDelta is the size itself; with anchors apart it would be
    // added to the stretch between them.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(spriteRect.get_width() / unit, spriteRect.get_height() / unit));
    SetAllDirty();
}

void Image::OnAfterDeserialize()
{
    m_Type = StoredEnumOrDefault(static_cast<Type>(m_Type), kTypeCount, Type::Simple, "Image", "m_Type");
    m_FillMethod = StoredEnumOrDefault(static_cast<FillMethod>(m_FillMethod), kFillMethodCount, FillMethod::Radial360,
                                       "Image", "m_FillMethod");
    // Must follow the repair of m_FillMethod, since the limit is looked up by method. Horizontal
    // with a stored origin of 3 goes back to 0, while Radial360 keeps it. The origin and the
    // amount are corrected without a warning.
    if (m_FillOrigin < 0 || m_FillOrigin > LastOrigin(m_FillMethod))
        m_FillOrigin = 0;
    m_FillAmount = BoundedOrDefault(m_FillAmount, 0, 1, 1);
}

float Image::PreferredSize(int32_t axis)
{
    Sprite* drawn = get_overrideSprite();
    if (LudraEngine::Object::op_Equality(drawn, nullptr))
        return 0.0f;
    // Sliced and tiled images can stretch or repeat their middle, so they ask only for the
    // sprite's minimum size; the other types ask for its full size.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
    {
        const Vector2 minimum = DataUtility::GetMinSize(drawn);
        return (axis == 0 ? minimum.x : minimum.y) / get_pixelsPerUnit();
    }
    const Rect spriteRect = drawn->get_rect();
    return (axis == 0 ? spriteRect.get_width() : spriteRect.get_height()) / get_pixelsPerUnit();
}

float Image::get_preferredWidth()
{
    return PreferredSize(0);
}

float Image::get_preferredHeight()
{
    return PreferredSize(1);
}

ImageGeometry::SpriteMetrics Image::MetricsOf(Sprite* drawn)
{
    // Gathers all that the geometry code needs to know of a sprite, so that code works on plain
    // values.
    return ImageGeometry::SpriteMetrics{DataUtility::GetOuterUV(drawn), DataUtility::GetInnerUV(drawn),
                                        DataUtility::GetPadding(drawn), drawn->get_border(),
                                        drawn->get_rect().get_size()};
}

Vector4 Image::GetDrawingDimensions(Sprite* drawn, bool preserveAspect)
{
    const ImageGeometry::SpriteMetrics metrics = MetricsOf(drawn);
    return ImageGeometry::GetDrawingDimensions(&metrics, GetPixelAdjustedRect(), get_rectTransform()->get_pivot(),
                                               preserveAspect);
}

void Image::OnFillVBO(VertexList* vbo)
{
    Sprite* drawn = get_overrideSprite();
    if (LudraEngine::Object::op_Equality(drawn, nullptr))
    {
        Graphic::OnFillVBO(vbo);
        return;
    }
    // Made before the switch because the sliced and filled cases pass these arrays on as working
    // space.
    MakeScratch();
    const Color32 color = Color32::op_Implicit(get_color());
    const Vector4 outer = DataUtility::GetOuterUV(drawn);
    switch (m_Type)
    {
    case Type::Sliced:
        // Slicing needs a border; without one the sprite is drawn as a single stretched quad.
        // Aspect is passed as false, so m_PreserveAspect has no effect on sliced images.
        if (get_hasBorder())
        {
            const ImageGeometry::SpriteMetrics metrics = MetricsOf(drawn);
            ImageGeometry::GenerateSlicedSprite(vbo, metrics, GetPixelAdjustedRect(), get_pixelsPerUnit(),
                                                m_FillCenter, color, s_VertScratch->Elements(),
                                                s_UVScratch->Elements());
        }
        else
        {
            ImageGeometry::GenerateSimpleSprite(vbo, GetDrawingDimensions(drawn, false), outer, color);
        }
        break;
    case Type::Tiled: {
        const ImageGeometry::SpriteMetrics metrics = MetricsOf(drawn);
        // Tiling works with or without a border, so the generator is told which it is instead of a
        // branch here.
        ImageGeometry::GenerateTiledSprite(vbo, &metrics, GetPixelAdjustedRect(), get_pixelsPerUnit(), m_FillCenter,
                                           get_hasBorder(), color);
        break;
    }
    case Type::Filled: {
        const ImageGeometry::FillSettings fill{m_FillMethod, m_FillAmount, m_FillClockwise, m_FillOrigin};
        ImageGeometry::GenerateFilledSprite(vbo, GetDrawingDimensions(drawn, m_PreserveAspect), outer, fill, color,
                                            s_Xy->Elements(), s_Uv->Elements());
        break;
    }
    // Takes Simple and any value outside the known types, so an image with a sprite is still
    // drawn.
    default:
        ImageGeometry::GenerateSimpleSprite(vbo, GetDrawingDimensions(drawn, m_PreserveAspect), outer, color);
        break;
    }
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
{
    Sprite* drawn = get_overrideSprite();
    // Leaves early when the test is off or there is no sprite whose alpha could be read.
    if (m_EventAlphaThreshold >= 1.0f || LudraEngine::Object::op_Equality(drawn, nullptr))
        return true;

    RectTransform* rect = get_rectTransform();
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera, local);
    const Rect r = GetPixelAdjustedRect();
    const Vector2 pivot = rect->get_pivot();
    // The local point is measured from the pivot; this moves it to the rectangle's lower left
    // corner. With a width of 100 and a pivot of 0.5, x = -50 becomes 0 and x = 50 becomes 100.
    local.x += pivot.x * r.get_width();
    local.y += pivot.y * r.get_height();
    // Undoes the way the image type lays out the sprite, turning a point in the rectangle into one
    // in sprite pixels.
    local = ImageGeometry::MapCoordinate(local, r, m_Type, drawn->get_rect().get_size(), drawn->get_border(),
                                         get_pixelsPerUnit());
    // A tightly packed sprite has no texture rectangle and an unreadable
    // texture no pixels: either way the hit cannot be judged, so it stands.
    try
    {
        const Rect pixels = drawn->get_textureRect();
        Texture2D* texture = drawn->get_texture();
        if (LudraEngine::Object::op_Equality(texture, nullptr))
            return true;
        // First a fraction of the sprite's own rectangle, then a place in the whole texture. For a
        // rectangle at x 64, 32 wide, in a texture 256 wide, a local x of 8 gives nx 0.25, pixel
        // 72 and u 0.28125.
        const float nx = local.x / pixels.get_width();
        const float ny = local.y / pixels.get_height();
        const float u = Mathf::Lerp(pixels.get_x(), pixels.get_xMax(), nx) / static_cast<float>(texture->get_width());
        const float v = Mathf::Lerp(pixels.get_y(), pixels.get_yMax(), ny) / static_cast<float>(texture->get_height());
        // An empty rectangle or texture gives no point to sample.
        if (!std::isfinite(u) || !std::isfinite(v))
            return true;
        // An alpha equal to the threshold still counts as a hit.
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (const Kelto::ScriptThrow& thrown)
    {
        // Only the engine's own exception is taken as a refusal to read; any other script
        // exception is thrown on unchanged.
        LudraException* refusal = thrown.As<LudraException>();
        if (refusal == nullptr)
            throw;
        System::String* text = System::String::Concat(
            Kelto::Str("Image: the sprite's texture cannot be read for the alpha hit test ("), refusal->get_Message());
        Debug::LogError(System::String::Concat(text, Kelto::Str("); the hit is accepted.")), this);
        return true;
    }
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::Image)
