// What the activity screens do on parts their prefabs may leave out: a part
// alive, its component, a label written (nothing without a label), a scroll
// bar's value, and a list sorted in place by a comparison (a few dozen rows: an insertion
// sort, stable).
#pragma once

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::activity::screensteps
{
inline bool Alive(LudraEngine::GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go);
}

template <class T>
T* Part(LudraEngine::GameObject* go)
{
    return Alive(go) ? go->GetComponent<T>() : nullptr;
}

inline void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color,
                  vask::widgets::UILabel::Effect effect = vask::widgets::UILabel::Effect::None)
{
    if (Part<vask::widgets::UILabel>(label) != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, text, color, effect);
}

inline void SetScrollBar(LudraEngine::GameObject* bar, float value)
{
    if (auto* slider = Part<vask::widgets::UIProgressBar>(bar))
        slider->set_value(value);
}

template <class T, class Compare>
void SortInPlace(System::Collections::Generic::List<T>* list, Compare compare)
{
    for (int32_t i = 1, n = Kelto::NotNull(list)->get_Count(); i < n; ++i)
    {
        T moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && compare(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
}
}  // namespace vask::zuv::activity::screensteps
