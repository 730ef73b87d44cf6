// Components whose own public value is copied into the widget (or panel) on
// their object once a frame, late, so that anything animating the
// component's field (the engine's animation of component fields) drives the
// widget's alpha, colour or size through the widget's own change rules; and
// a marker that carries a preview camera's settings.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Texture2D;
}

namespace vask::widgets
{
class UIPanel;
class UIWidget;

class AnimatedAlpha : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(float, alpha);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Both the widget and the panel take it when the object has both.
    KELTO_METHOD_DECL(void, LateUpdate, ());

private:
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
};

class AnimatedColor : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(Requirement()))
public:
    KELTO_MEMBER(LudraEngine::Color, color);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Without a widget after all (its requirement broken) it warns once and
    // then does nothing each frame.
    KELTO_METHOD_DECL(void, LateUpdate, ());

private:
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(bool, mWarned, WEXO_STATE);
    static System::Object* Requirement();
};

class AnimatedWidget : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(float, width);
    KELTO_MEMBER(float, height);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Rounded to the nearest whole size, halves away from zero; the widget's
    // minimum, anchors and aspect rules apply.
    KELTO_METHOD_DECL(void, LateUpdate, ());

private:
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
};

class UISnapshotPoint : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(bool, isOrthographic);
    KELTO_MEMBER(float, nearClip);
    KELTO_MEMBER(float, farClip);
    KELTO_MEMBER(int32_t, fieldOfView);
    KELTO_MEMBER(float, orthoSize);
    KELTO_MEMBER(LudraEngine::Texture2D*, thumbnail);
    KELTO_METHOD_DECL(void, Ctor, ());
    // Marks the object with the snapshot tag.
    KELTO_METHOD_DECL(void, Start, ());
};
}  // namespace vask::widgets
