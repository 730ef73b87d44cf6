// Helpers of the layout components' tests: sized rectangles, children with
// layout elements, and where a group put a child (its inset from the
// parent's left and top edges and its size).
#pragma once

#include "LudraEngine/Vector2.h"
#include "LudraUI/UI/Layout/LayoutElement.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace canvasuitest
{
struct Placed
{
    float left, top, width, height;
};

class CanvasLayoutTest : public CanvasUITest
{
protected:
    LudraEngine::RectTransform* SizedRect(const char* name, float width, float height,
                                          LudraEngine::Transform* parent = nullptr)
    {
        LudraEngine::RectTransform* rect = NewRect(name, parent);
        rect->set_sizeDelta(LudraEngine::Vector2(width, height));
        return rect;
    }
    // A child that asks for the sizes on both axes (-1: no opinion).
    LudraEngine::UI::LayoutElement* Child(LudraEngine::Transform* parent, float min, float preferred,
                                          float flexible = -1)
    {
        LudraEngine::RectTransform* rect = SizedRect("Child", 33, 33, parent);
        auto* element = AddScript<LudraEngine::UI::LayoutElement>(rect);
        element->set_minWidth(min);
        element->set_minHeight(min);
        element->set_preferredWidth(preferred);
        element->set_preferredHeight(preferred);
        element->set_flexibleWidth(flexible);
        element->set_flexibleHeight(flexible);
        return element;
    }
    static Placed PlacedOf(LudraEngine::Component* component)
    {
        auto* rect = dynamic_cast<LudraEngine::RectTransform*>(component->get_transform());
        const LudraEngine::Vector2 position = rect->get_anchoredPosition();
        const LudraEngine::Vector2 size = rect->get_rect().get_size();
        const LudraEngine::Vector2 pivot = rect->get_pivot();
        return {position.x - size.x * pivot.x, -position.y - size.y * (1 - pivot.y), size.x, size.y};
    }
};
}  // namespace canvasuitest
