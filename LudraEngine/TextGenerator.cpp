/*
 * Turns a string and its settings into a layout held by the engine, and copies the results into
 * script lists only when they are read. Populate returns the stored outcome if nothing relevant
 * changed; otherwise PopulateAlways records the request, marks the three lists stale, adjusts the
 * settings to the font and calls the engine. The getters describe whichever layout was generated
 * last. The preferred-size methods also go through Populate, so measuring can replace the layout
 * that a caller was about to read.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TextGenerator.h"

#include <algorithm>

#include "LudraEngine/Debug.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Mathf.h"

namespace LudraEngine
{
// Differences smaller than an 8-bit step do not count: reds of 0.201 and 0.2011 both come to 51.
// Populate then keeps the existing layout and its colours.
bool TextGenerationSettings::CompareColors(Color left, Color right)
{
    const Color32 a = Color32::op_Implicit(left);
    const Color32 b = Color32::op_Implicit(right);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}
bool TextGenerationSettings::Equals(TextGenerationSettings other) const
{
    // Populate reuses its last layout whenever this is true, so a setting that should force a new
    // layout has to be compared here.
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize &&
           Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle &&
           richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
           LudraEngine::Object::op_Equality(font, other.font);
}

void TextGenerator::Ctor(int32_t initialCapacity)
{
    // Sized for four vertices per character plus one spare character: the default capacity of 50
    // gives 204 vertices and 51 characters. These are starting capacities, not limits on the text.
    m_Verts = Kelto::New<VertexList>((initialCapacity + 1) * 4);
    m_Characters = Kelto::New<CharacterList>(initialCapacity + 1);
    m_Lines = Kelto::New<LineList>(20);
    Init();
}
void TextGenerator::Init()
{
    LUDRA_ICALL(fn, void (*)(TextGenerator*), "LudraEngine.TextGenerator::Init()");
    fn(this);
}
void TextGenerator::Dispose_cpp()
{
    LUDRA_ICALL(fn, void (*)(TextGenerator*), "LudraEngine.TextGenerator::Dispose_cpp()");
    fn(this);
}
// Finalization goes through Dispose, so a generator that a script did not dispose still reaches
// the engine's Dispose_cpp.
void TextGenerator::Finalize()
{
    FinalizeAfter(this, [this] { Dispose(); });
}

bool TextGenerator::Populate(System::String* str, TextGenerationSettings settings)
{
    // The flag is tested first because the remembered string and settings mean nothing before the
    // first generation, and because Invalidate clears only this flag. A failed layout is
    // remembered too, so repeating the same request returns false without asking the engine again.
    if (m_HasGenerated && System::String::Equals(str, m_LastString) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str, settings);
}

bool TextGenerator::PopulateAlways(System::String* str, TextGenerationSettings settings)
{
    m_LastString = str;
    m_HasGenerated = true;
    // The lists keep their old contents for now; each getter refills its own list at the next
    // read.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // The caller's settings are stored, not the validated ones, because Populate compares against
    // what the caller passes. For a font that is not dynamic, a size of 14 is validated to 0;
    // storing that 0 would make each later call with 14 look changed, lay the text out again and
    // repeat the warning.
    m_LastSettings = settings;
    const TextGenerationSettings s = ValidatedSettings(settings);
    m_LastValid = Populate_Internal(str, s.font, s.color, s.fontSize, s.lineSpacing, s.fontStyle, s.richText,
                                    s.resizeTextForBestFit, s.resizeTextMinSize, s.resizeTextMaxSize,
                                    s.verticalOverflow, s.horizontalOverflow, s.updateBounds, s.textAnchor,
                                    s.generationExtents.x, s.generationExtents.y, s.pivot.x, s.pivot.y,
                                    s.generateOutOfBounds);
    return m_LastValid;
}

TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    Font* font = settings.font;
    // The font is tested before get_dynamic is called on it. A missing font takes the same path as
    // one that is not dynamic, so its overrides are dropped as well.
    if (LudraEngine::Object::op_Implicit(font) && font->get_dynamic())
        return settings;
    // Size 0 with the Normal style asks for no override and passes without a warning. The settings
    // are a copy, so the caller's own values stay as they were.
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        Debug::LogWarning(System::String::FromUTF8("Font size and style overrides are only supported for dynamic fonts."));
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit)
    {
        Debug::LogWarning(System::String::FromUTF8("Best fit is only supported for dynamic fonts."));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

bool TextGenerator::Populate_Internal(System::String* str, Font* font, Color color, int32_t fontSize,
                                      float lineSpacing, FontStyle style, bool richText, bool resizeTextForBestFit,
                                      int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                                      VerticalWrapMode verticalOverFlow, HorizontalWrapMode horizontalOverflow,
                                      bool updateBounds, TextAnchor anchor, float extentsX, float extentsY,
                                      float pivotX, float pivotY, bool generateOutOfBounds)
{
    using Function = bool (*)(TextGenerator*, System::String*, Font*, Color&, int32_t, float, FontStyle, bool, bool,
                              int32_t, int32_t, VerticalWrapMode, HorizontalWrapMode, bool, TextAnchor, float, float,
                              float, float, bool);
    // The pointer type and the signature string have to describe the same parameter order. The
    // extents and pivots are neighbouring floats, so swapping them would still compile. The wrap
    // modes appear as System.Int32 in the string, which matches their underlying type.
    LUDRA_ICALL(fn, Function,
                "LudraEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(LudraEngine.TextGenerator,"
                "System.String,LudraEngine.Font,LudraEngine.Color&,System.Int32,System.Single,LudraEngine.FontStyle,"
                "System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
                "LudraEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)");
    return fn(this, str, font, color, fontSize, lineSpacing, style, richText, resizeTextForBestFit, resizeTextMinSize,
              resizeTextMaxSize, verticalOverFlow, horizontalOverflow, updateBounds, anchor, extentsX, extentsY,
              pivotX, pivotY, generateOutOfBounds);
}

float TextGenerator::GetPreferredWidth(System::String* str, TextGenerationSettings settings)
{
    // Overflow in both directions keeps the extents from wrapping or cutting the text, so the
    // width is that of the unbroken lines. Unless the caller's settings already had these values,
    // the next Populate with them has to generate again.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().get_width();
}
// The horizontal mode is left alone, unlike in GetPreferredWidth: wrapped text still breaks at
// generationExtents.x, and the height is the one needed at that width.
float TextGenerator::GetPreferredHeight(System::String* str, TextGenerationSettings settings)
{
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().get_height();
}

Rect TextGenerator::get_rectExtents()
{
    LUDRA_ICALL(fn, Rect (*)(TextGenerator*), "LudraEngine.TextGenerator::get_rectExtents()");
    return fn(this);
}
int32_t TextGenerator::get_vertexCount()
{
    LUDRA_ICALL(fn, int32_t (*)(TextGenerator*), "LudraEngine.TextGenerator::get_vertexCount()");
    return fn(this);
}
int32_t TextGenerator::get_characterCount()
{
    LUDRA_ICALL(fn, int32_t (*)(TextGenerator*), "LudraEngine.TextGenerator::get_characterCount()");
    return fn(this);
}
int32_t TextGenerator::get_characterCountVisible()
{
    if (m_LastString == nullptr || m_LastString->get_Length() == 0)
        return 0;
    // Four vertices are taken off and the rest counted in fours: 24 vertices give 5 characters, 12
    // give 2. With no vertices the division gives -1, which is raised to 0, and the string's
    // length caps the count.
    return std::min(m_LastString->get_Length(), std::max(0, (get_vertexCount() - 4) / 4));
}
int32_t TextGenerator::get_lineCount()
{
    LUDRA_ICALL(fn, int32_t (*)(TextGenerator*), "LudraEngine.TextGenerator::get_lineCount()");
    return fn(this);
}
int32_t TextGenerator::get_fontSizeUsedForBestFit()
{
    LUDRA_ICALL(fn, int32_t (*)(TextGenerator*), "LudraEngine.TextGenerator::get_fontSizeUsedForBestFit()");
    return fn(this);
}

// The same list object is returned each time and refilled after a new layout, so a caller that
// needs to keep the vertices has to copy them.
TextGenerator::VertexList* TextGenerator::get_verts()
{
    if (!m_CachedVerts)
    {
        GetVerticesInternal(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}
TextGenerator::CharacterList* TextGenerator::get_characters()
{
    if (!m_CachedCharacters)
    {
        GetCharactersInternal(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}
TextGenerator::LineList* TextGenerator::get_lines()
{
    if (!m_CachedLines)
    {
        GetLinesInternal(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

// The parameter is a plain object, so the compiler does not check the element type; the public
// GetVertices accepts only a VertexList and guards that.
void TextGenerator::GetVerticesInternal(System::Object* vertices)
{
    LUDRA_ICALL(fn, void (*)(TextGenerator*, System::Object*),
                "LudraEngine.TextGenerator::GetVerticesInternal(System.Object)");
    fn(this, vertices);
}
void TextGenerator::GetCharactersInternal(System::Object* characters)
{
    LUDRA_ICALL(fn, void (*)(TextGenerator*, System::Object*),
                "LudraEngine.TextGenerator::GetCharactersInternal(System.Object)");
    fn(this, characters);
}
void TextGenerator::GetLinesInternal(System::Object* lines)
{
    LUDRA_ICALL(fn, void (*)(TextGenerator*, System::Object*),
                "LudraEngine.TextGenerator::GetLinesInternal(System.Object)");
    fn(this, lines);
}
// Asks the engine on each call and neither uses nor updates the cached list.
Kelto::Array<UIVertex>* TextGenerator::GetVerticesArray()
{
    LUDRA_ICALL(fn, Kelto::Array<UIVertex>* (*)(TextGenerator*), "LudraEngine.TextGenerator::GetVerticesArray()");
    return fn(this);
}
Kelto::Array<UICharInfo>* TextGenerator::GetCharactersArray()
{
    LUDRA_ICALL(fn, Kelto::Array<UICharInfo>* (*)(TextGenerator*), "LudraEngine.TextGenerator::GetCharactersArray()");
    return fn(this);
}
Kelto::Array<UILineInfo>* TextGenerator::GetLinesArray()
{
    LUDRA_ICALL(fn, Kelto::Array<UILineInfo>* (*)(TextGenerator*), "LudraEngine.TextGenerator::GetLinesArray()");
    return fn(this);
}
KELTO_DEFINE_ENUM(TextAnchor, "LudraEngine.dll", "LudraEngine", "TextAnchor")
KELTO_DEFINE_ENUM(VerticalWrapMode, "LudraEngine.dll", "LudraEngine", "VerticalWrapMode")
KELTO_DEFINE_ENUM(HorizontalWrapMode, "LudraEngine.dll", "LudraEngine", "HorizontalWrapMode")
}  // namespace LudraEngine

namespace LudraEngine
{
namespace
{
UIVertex MakeSimpleVert()
{
    UIVertex v{};
    v.position = Vector3{0.0f, 0.0f, 0.0f};
    v.normal = Vector3{0.0f, 0.0f, -1.0f};
    v.tangent = UIVertex::s_DefaultTangent;
    v.color = UIVertex::s_DefaultColor;
    v.uv0 = Vector2{0.0f, 0.0f};
    v.uv1 = Vector2{0.0f, 0.0f};
    return v;
}
}  // namespace
// The two defaults have to stay above simpleVert: statics in one source file are initialized in
// the order of their definitions, and MakeSimpleVert reads both.
Color32 UIVertex::s_DefaultColor = Color32(255, 255, 255, 255);
Vector4 UIVertex::s_DefaultTangent = Vector4(1.0f, 0.0f, 0.0f, -1.0f);
UIVertex UIVertex::simpleVert = MakeSimpleVert();
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::UIVertex)
KELTO_DEFINE(LudraEngine::UICharInfo)
KELTO_DEFINE(LudraEngine::UILineInfo)
KELTO_DEFINE(LudraEngine::TextGenerationSettings)
KELTO_DEFINE(LudraEngine::TextGenerator)
