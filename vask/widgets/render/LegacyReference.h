// The reference rectangle of the toolkit's two legacy layout components
// (anchor and stretch): a container's widget, its panel, the widgets under
// it, or the camera's screen.
#pragma once

namespace LudraEngine
{
class Camera;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRoot;

struct LegacyReference
{
    // False: neither container nor camera; nothing to do this time.
    bool found = false;
    // The camera's pixel rectangle (no container).
    bool screen = false;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// relativeTo: the space the container's widgets are measured in (null: the
// container's own).
LegacyReference FindLegacyReference(LudraEngine::GameObject* container, LudraEngine::Camera* camera,
                                    LudraEngine::Transform* relativeTo, UIRoot* root);
}  // namespace vask::widgets
