/*
 * Looks up the text of a key and puts it into the widget on the same object, as label text, input
 * placeholder or sprite name. Start and later enables both end in OnLocalize, which settles the
 * key, asks Localization for the text and hands it to set_value. mStarted keeps an enable that
 * comes before Start from doing this early.
 */
#include "vask/widgets/localization/UILocalize.h"

#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"

namespace vask::widgets
{
void UILocalize::set_value(System::String* value)
{
    // Get gives null without any table and an empty text for an empty variant; in both cases the
    // widget keeps what it shows.
    if (System::String::IsNullOrEmpty(value))
        return;
    UIWidget* w = GetComponent<UIWidget>();
    if (UILabel* label = dynamic_cast<UILabel*>(w); label != nullptr)
    {
        // An input field's label shows the field's value: the text is the
        // field's placeholder.
        UIInput* input = WexoTools::FindInParents<UIInput>(label->get_gameObject());
        if (input != nullptr && Same(input->label.Get(), label))
            input->set_defaultText(value);
        else
            label->set_text(value);
    }
    else if (UISprite* sprite = dynamic_cast<UISprite*>(w); sprite != nullptr)
    {
        // The text names a sprite; a button that shows this sprite takes it
        // as its normal sprite first.
        UIButton* button = WexoTools::FindInParents<UIButton>(sprite->get_gameObject());
        if (button != nullptr && Same(button->tweenTarget.Get(), sprite->get_gameObject()))
            button->set_normalSprite(value);
        sprite->set_spriteName(value);
        sprite->MakePixelPerfect();
    }
}

void UILocalize::OnEnable()
{
    if (mStarted)
        OnLocalize();
}

void UILocalize::Start()
{
    mStarted = true;
    OnLocalize();
}

void UILocalize::OnLocalize()
{
    // Has to come before set_value: afterwards the label holds a translated text, such as "Hi" for
    // the key "greet", and the key could no longer be read from it.
    if (System::String::IsNullOrEmpty(key))
    {
        if (UILabel* label = GetComponent<UILabel>(); label != nullptr)
            key = label->get_text();
    }
    if (!System::String::IsNullOrEmpty(key))
        set_value(Localization::Get(key));
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UILocalize)
