// The top of an interface hierarchy: it scales the hierarchy so that the
// interface is laid out in a virtual pixel space of a chosen height whatever
// the screen's size (an orthographic camera of size 1 then shows exactly
// activeHeight virtual pixels), and answers how many virtual pixels one real
// pixel is.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Scaling : int32_t
    {
        Flexible = 0,
        Constrained = 1,
        ConstrainedOnMobiles = 2,
    };
    enum class Constraint : int32_t
    {
        Fit = 0,
        Fill = 1,
        FitWidth = 2,
        FitHeight = 3,
    };

    KELTO_MEMBER(Scaling, scalingStyle);
    KELTO_MEMBER(int32_t, manualWidth);
    KELTO_MEMBER(int32_t, manualHeight);
    KELTO_MEMBER(int32_t, minimumHeight);
    KELTO_MEMBER(int32_t, maximumHeight);
    KELTO_MEMBER(bool, fitWidth);
    KELTO_MEMBER(bool, fitHeight);
    KELTO_MEMBER(bool, adjustByDPI);
    KELTO_MEMBER(bool, shrinkPortraitUI);

    // The enabled roots, in the order they were enabled.
    KELTO_STATIC_MEMBER(BetterList<UIRoot*>*, list);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(Constraint, constraint, ;)
    KELTO_PROPERTY_GET_DECL(Scaling, activeScaling, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, activeHeight, { return ActiveHeightFor(ScreenSize()); })
    KELTO_PROPERTY_GET_DECL(float, pixelSizeAdjustment, ;)
    KELTO_OVERLOAD_DECL(float, GetPixelSizeAdjustment, (int32_t height));
    KELTO_STATIC_OVERLOAD_DECL(float, GetPixelSizeAdjustment, (LudraEngine::GameObject * go));
    KELTO_METHOD_DECL(void, UpdateScale, (bool updateAnchors));
    KELTO_STATIC_OVERLOAD_DECL(void, Broadcast, (System::String * funcName));
    KELTO_STATIC_OVERLOAD_DECL(void, Broadcast, (System::String * funcName, System::Object* param));

    // The active height on a screen of this size.
    int32_t ActiveHeightFor(LudraEngine::Vector2 screen);

protected:
    KELTO_METHOD_DECL(virtual void, Awake, ());
    KELTO_METHOD_DECL(virtual void, OnEnable, ());
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, Start, ());

public:
    KELTO_METHOD_DECL(void, Update, ()) { UpdateScale(true); }

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    static LudraEngine::Vector2 ScreenSize();
    static BetterList<UIRoot*>* Roots();
};
KELTO_ENUM(UIRoot::Scaling)
KELTO_ENUM(UIRoot::Constraint)
}  // namespace vask::widgets
