/*
 * Reduces a container or a camera to one rectangle, given by its lower-left corner and its size. A
 * live container wins over the camera. The camera's rectangle is in screen pixels and a
 * container's is in layout units, so a caller must look at the screen flag before using the
 * numbers.
 */
#include "vask/widgets/render/LegacyReference.h"

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"

namespace vask::widgets
{
namespace
{
LegacyReference FromBounds(const LudraEngine::Bounds& b)
{
    const LudraEngine::Vector3 min = b.get_min();
    const LudraEngine::Vector3 size = b.get_size();
    return {true, false, min.x, min.y, size.x, size.y};
}

LegacyReference FromPanel(UIPanel* panel, UIRoot* root)
{
    if (panel->get_clipping() == UIPanel::Clipping::None)
    {
        const float screenW = static_cast<float>(LudraEngine::Screen::get_width());
        const float screenH = static_cast<float>(LudraEngine::Screen::get_height());
        // Half the root's active height per screen pixel, which makes the rectangle activeHeight
        // high and centred on the origin: a 1920 by 1080 screen with an active height of 720 gives
        // a ratio of 1/3 and the rectangle -640, -360, 1280, 720. Without a live root one unit is
        // one pixel.
        const float ratio = Alive(root) && screenH > 0 ? static_cast<float>(root->get_activeHeight()) / screenH * 0.5f : 0.5f;
        const float halfW = screenW * ratio;
        const float halfH = screenH * ratio;
        return {true, false, -halfW, -halfH, halfW * 2, halfH * 2};
    }
    // The region holds its centre in x, y and its size in z, w: 10, 20, 200, 100 becomes the
    // corner -90, -30 with the same size.
    const LudraEngine::Vector4 clip = panel->get_finalClipRegion();
    return {true, false, clip.x - clip.z * 0.5f, clip.y - clip.w * 0.5f, clip.z, clip.w};
}
}  // namespace

LegacyReference FindLegacyReference(LudraEngine::GameObject* container, LudraEngine::Camera* camera,
                                    LudraEngine::Transform* relativeTo, UIRoot* root)
{
    if (Alive(container))
    {
        if (UIWidget* w = container->GetComponent<UIWidget>(); w != nullptr)
            return FromBounds(w->CalculateBounds(relativeTo));
        if (UIPanel* p = container->GetComponent<UIPanel>(); p != nullptr)
            return FromPanel(p, root);
        LudraEngine::Transform* content = container->get_transform();
        return FromBounds(WexoMath::CalculateRelativeWidgetBounds(relativeTo != nullptr ? relativeTo : content, content));
    }
    if (Alive(camera))
    {
        const LudraEngine::Rect r = camera->get_pixelRect();
        return {true, true, r.get_x(), r.get_y(), r.get_width(), r.get_height()};
    }
    return {};
}
}  // namespace vask::widgets
