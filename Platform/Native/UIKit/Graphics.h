// Colours, fonts, images by name and the one text measure every view uses.
// Nothing is drawn: an image is its name, size, scale and stretch caps, and
// the images a run knows are those a table (the test's, or the data's) gave.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Native/UIKit/Geometry.h"

class UIImage;

struct UIColor
{
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    // A pattern colour tiles its image.
    std::shared_ptr<const UIImage> pattern;

    static UIColor FromRGBA(float r, float g, float b, float a) { return {r, g, b, a, nullptr}; }
    static UIColor FromWhite(float white, float a) { return {white, white, white, a, nullptr}; }
    static UIColor Clear() { return {}; }
    static UIColor Black() { return FromWhite(0, 1); }
    static UIColor White() { return FromWhite(1, 1); }
    static UIColor Gray() { return FromWhite(0.5f, 1); }
    static UIColor LightGray() { return FromWhite(2.0f / 3, 1); }
    static UIColor DarkGray() { return FromWhite(1.0f / 3, 1); }
    static UIColor Orange() { return FromRGBA(1, 0.5f, 0, 1); }
    static UIColor Red() { return FromRGBA(1, 0, 0, 1); }
    static UIColor Pattern(std::shared_ptr<const UIImage> image)
    {
        UIColor color = White();
        color.pattern = std::move(image);
        return color;
    }
    bool operator==(const UIColor&) const = default;
};

struct UIFont
{
    float pointSize = 17;
    bool bold = false;
    // Empty for the system font.
    std::string name;

    static UIFont SystemFont(float size) { return {size, false, {}}; }
    static UIFont BoldSystemFont(float size) { return {size, true, {}}; }
    static UIFont FontWithName(const std::string& name, float size) { return {size, false, name}; }
    bool operator==(const UIFont&) const = default;
};

// The size of a UTF-8 text in a font of the given size: 0.6 × size per
// ASCII character, 1.0 × size per other character, lines 1.2 × size high.
// A line breaks at "\n" and, within the constraint's width (0: none), before
// the character that would overflow it; the height keeps the whole lines
// that fit in the constraint's height (0: no limit), at least one.
CGSize MeasureText(const std::string& utf8, float fontSize, CGSize constraint = {});
inline CGSize MeasureText(const std::string& utf8, const UIFont& font, CGSize constraint = {})
{
    return MeasureText(utf8, font.pointSize, constraint);
}

class UIImage
{
public:
    // The image of that name: the name as given, or with ".png" added to a
    // name without an extension, from the size table or else from the PNG
    // file of that name in the application folder (its header's size, scale
    // 1). Null for a name neither holds.
    static std::shared_ptr<UIImage> ImageNamed(const std::string& name);
    // The size table: a name's size in points and its scale.
    static void RegisterImage(const std::string& name, CGSize size, float scale = 1);
    static void ForgetImages();
    // An image of no name (drawn into a bitmap of that size).
    static std::shared_ptr<UIImage> WithSize(CGSize size, float scale = 1);

    // The same image stretched between its caps (the platform's
    // stretchable image: the middle column and row repeat).
    std::shared_ptr<UIImage> StretchableImage(int leftCapWidth, int topCapHeight) const;
    std::shared_ptr<UIImage> ResizableImage(const UIEdgeInsets& capInsets) const;

    const std::string& Name() const { return m_Name; }
    CGSize Size() const { return m_Size; }
    float Scale() const { return m_Scale; }
    int LeftCapWidth() const { return m_LeftCap; }
    int TopCapHeight() const { return m_TopCap; }
    const UIEdgeInsets& CapInsets() const { return m_CapInsets; }

    UIImage(std::string name, CGSize size, float scale) : m_Name(std::move(name)), m_Size(size), m_Scale(scale) {}

private:
    std::string m_Name;
    CGSize m_Size;
    float m_Scale = 1;
    int m_LeftCap = 0;
    int m_TopCap = 0;
    UIEdgeInsets m_CapInsets;
};

// The picture size PNG bytes give in their header (signature, header chunk,
// width, height: the first 24 bytes), or none for bytes that are no PNG or
// give a side of 0 or past 2^31.
std::optional<CGSize> PngPictureSize(std::string_view bytes);

// The size of an image, zero for none.
inline CGSize ImageSize(const std::shared_ptr<const UIImage>& image)
{
    return image != nullptr ? image->Size() : CGSize();
}
