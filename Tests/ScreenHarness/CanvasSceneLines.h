// Lines of the scene descriptions that the canvas screen tests write: an
// element's game object and rect transform, its canvas renderer, and the
// canvas library's graphics with their stored fields in declaration order,
// so that a change to a stored field is made here once.
#pragma once

#include <string>

namespace canvasscene
{
// Two numbers as the tests' descriptions write them ("x y", each in full).
inline std::string Pair(float x, float y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// A game object at `id` that lists `components` components (id + 1 on),
// the first its rect transform: under `parent` (a rect transform's id, 0
// for a root), with the anchors, pivot, anchored position and size delta
// each written only when given (empty keeps the transform's own).
inline std::string RectElement(int id, const char* name, int parent, const std::string& anchorMin,
                               const std::string& anchorMax, const std::string& pivot, const std::string& position,
                               const std::string& size, int components)
{
    std::string text = "object " + std::to_string(id) + " GameObject\nset name " + name + "\nset active 1\n";
    for (int c = 1; c <= components; ++c)
        text += "ref component " + std::to_string(id + c) + "\n";
    text += "object " + std::to_string(id + 1) + " RectTransform\n";
    if (parent != 0)
        text += "ref parent " + std::to_string(parent) + "\n";
    const auto set = [&text](const char* property, const std::string& value) {
        if (!value.empty())
            text += std::string("set ") + property + " " + value + "\n";
    };
    set("anchorMin", anchorMin);
    set("anchorMax", anchorMax);
    set("pivot", pivot);
    set("anchoredPosition", position);
    set("sizeDelta", size);
    return text;
}

inline std::string CanvasRenderer(int id)
{
    return "object " + std::to_string(id) + " CanvasRenderer\n";
}

// A behaviour of a graphic class (assembly, namespace and class) with the
// graphic's stored fields: no material of its own, and the colour.
inline std::string GraphicBehaviour(int id, const char* klass, const char* colour)
{
    return "behaviour " + std::to_string(id) + " " + klass + "\nfield m_Material ref 0 Material\nfield m_Color color " +
           colour + "\n";
}

inline constexpr const char* kImageClass = "LudraEngine.UI.dll LudraEngine.UI Image";

// How an image is stored: its class and the name of its sprite's field (a
// file keeps one field layout per class).
struct StoredImage
{
    const char* klass;
    const char* spriteField;
};
inline constexpr StoredImage kImage{kImageClass, "m_Sprite"};

// An image's fill, its amount as the description writes it.
struct ImageFill
{
    int method = 0;
    std::string amount = "1";
    int origin = 0;
};

// An image with every stored field: the graphic's, then the image's.
inline std::string ImageBehaviour(int id, const char* colour, int sprite = 0, int type = 0, const ImageFill& fill = {},
                                  const StoredImage& stored = kImage)
{
    return GraphicBehaviour(id, stored.klass, colour) + "field " + stored.spriteField + " ref " +
           std::to_string(sprite) + " Sprite\nfield m_Type int " + std::to_string(type) +
           "\nfield m_PreserveAspect bool false\nfield m_FillCenter bool true\nfield m_FillMethod int " +
           std::to_string(fill.method) + "\nfield m_FillAmount float " + fill.amount +
           "\nfield m_FillClockwise bool true\nfield m_FillOrigin int " + std::to_string(fill.origin) + "\n";
}

// The names five of a text's font data fields are stored under: today's,
// or the former ones of older data.
struct FontDataNames
{
    const char* font;
    const char* size;
    const char* style;
    const char* alignment;
    const char* richText;
};
inline constexpr FontDataNames kFontDataNames{"m_Font", "m_FontSize", "m_FontStyle", "m_Alignment", "m_RichText"};
inline constexpr FontDataNames kFormerFontDataNames{"font", "fontSize", "fontStyle", "alignment", "richText"};

// A text with every stored field in the font `font` (an id), no best fit,
// overflowing neither way at single line spacing.
inline std::string TextBehaviour(int id, const char* colour, int font, int size, int style, int alignment,
                                 bool richText, const std::string& shown, const FontDataNames& names = kFontDataNames)
{
    return GraphicBehaviour(id, "LudraEngine.UI.dll LudraEngine.UI Text", colour) +
           "field m_FontData object FontData\nfield " + names.font + " ref " + std::to_string(font) + " Font\nfield " +
           names.size + " int " + std::to_string(size) + "\nfield " + names.style + " int " + std::to_string(style) +
           "\nfield m_BestFit bool false\nfield m_MinSize int 10\nfield m_MaxSize int 40\nfield " + names.alignment +
           " int " + std::to_string(alignment) + "\nfield " + names.richText + " bool " +
           (richText ? "true" : "false") +
           "\nfield m_HorizontalOverflow int 0\nfield m_VerticalOverflow int 0\nfield m_LineSpacing float 1\nend\n"
           "field m_Text string " +
           shown + "\n";
}
}  // namespace canvasscene
