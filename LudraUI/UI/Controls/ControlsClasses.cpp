/*
 * Declares the script classes of the controls by asking Kelto::ClassOf for each one and discarding
 * the result. Within each control's group, the enums, events and value types come before the
 * control itself, and Selectable comes before Button and InputField, which derive from it. A new
 * control type is added here in the same order.
 */
#include "LudraUI/UI/Controls/ControlsClasses.h"

#include "LudraUI/UI/Controls/Button.h"
#include "LudraUI/UI/Controls/InputField.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Controls/Slider.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Controls/ToggleGroup.h"

namespace LudraEngine::UI
{
void DeclareControlsClasses()
{
    Kelto::ClassOf<ColorBlock>();
    Kelto::ClassOf<SpriteState>();
    Kelto::ClassOf<AnimationTriggers>();
    Kelto::ClassOf<Navigation::Mode>();
    Kelto::ClassOf<Navigation>();
    Kelto::ClassOf<Selectable::Transition>();
    Kelto::ClassOf<Selectable::SelectionState>();
    // Its colours, sprites, triggers and navigation are listed above it.
    Kelto::ClassOf<Selectable>();
    Kelto::ClassOf<InputField::ContentType>();
    Kelto::ClassOf<InputField::InputType>();
    Kelto::ClassOf<InputField::CharacterValidation>();
    Kelto::ClassOf<InputField::LineType>();
    Kelto::ClassOf<InputField::EditState>();
    Kelto::ClassOf<InputField::SubmitEvent>();
    Kelto::ClassOf<InputField::OnChangeEvent>();
    Kelto::ClassOf<InputField>();
    Kelto::ClassOf<Button::ButtonClickedEvent>();
    Kelto::ClassOf<Button>();
    Kelto::ClassOf<Toggle::ToggleTransition>();
    Kelto::ClassOf<Toggle::ToggleEvent>();
    Kelto::ClassOf<Toggle>();
    Kelto::ClassOf<ToggleGroup>();
    Kelto::ClassOf<Slider::Direction>();
    Kelto::ClassOf<Slider::Axis>();
    Kelto::ClassOf<Slider::SliderEvent>();
    Kelto::ClassOf<Slider>();
    Kelto::ClassOf<Scrollbar::Direction>();
    Kelto::ClassOf<Scrollbar::Axis>();
    // Unlike the other event types listed here, this one is not nested in its control.
    Kelto::ClassOf<ScrollEvent>();
    Kelto::ClassOf<Scrollbar>();
}
}  // namespace LudraEngine::UI
