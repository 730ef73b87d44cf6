// One named image of an atlas: where it lies in the packed texture (pixels,
// origin top left), its nine-slice borders and the transparent margin that
// was trimmed from it when it was packed.
#pragma once

#include <cstdint>

#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class UISpriteData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, x);
    KELTO_MEMBER(int32_t, y);
    KELTO_MEMBER(int32_t, width);
    KELTO_MEMBER(int32_t, height);
    KELTO_MEMBER(int32_t, borderLeft);
    KELTO_MEMBER(int32_t, borderRight);
    KELTO_MEMBER(int32_t, borderTop);
    KELTO_MEMBER(int32_t, borderBottom);
    KELTO_MEMBER(int32_t, paddingLeft);
    KELTO_MEMBER(int32_t, paddingRight);
    KELTO_MEMBER(int32_t, paddingTop);
    KELTO_MEMBER(int32_t, paddingBottom);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(bool, hasBorder, const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; })
    KELTO_PROPERTY_GET_DECL(bool, hasPadding,
                            const { return (paddingLeft | paddingRight | paddingTop | paddingBottom) != 0; })
    KELTO_METHOD_DECL(void, SetRect, (int32_t x, int32_t y, int32_t width, int32_t height));
    KELTO_METHOD_DECL(void, SetPadding, (int32_t left, int32_t bottom, int32_t right, int32_t top));
    KELTO_METHOD_DECL(void, SetBorder, (int32_t left, int32_t bottom, int32_t right, int32_t top));
    KELTO_METHOD_DECL(void, CopyFrom, (UISpriteData * sd));
    KELTO_METHOD_DECL(void, CopyBorderFrom, (UISpriteData * sd));
    // Sizes, borders and paddings from a bundle below 0 count as 0.
    void Sanitize();
};
}  // namespace vask::widgets
