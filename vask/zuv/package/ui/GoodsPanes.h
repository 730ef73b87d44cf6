// The panes beside the inventory screen's grid that describe the selected
// goods (PackagesGoods::SelectItemID): the prop pane (use, compose and
// details), the equip pane (details) and the chip-and-soul pane (the chips
// the next composition needs, compose and details). Each redraws once, in
// the frame after its IsChanged was raised.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/modules/package/PackageEvents.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::package
{
class PackageIconController;

// Redraws by itself after a goods was used successfully, since the held count and the buttons may
// then differ. Any other change, such as a new selection, has to raise IsChanged from outside.
class PropPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = PackageEvents::E<vask::core::EventArgs*>::Info;
    // The buttons' row: shared with another button each stands at these x.
    static constexpr float kButtonsY = -238;
    // Taken by the use or the compose button when the details button is shown as well.
    static constexpr float kLeftX = -98;
    // Taken by the details button beside another one; the chip-and-soul pane uses this x and
    // kButtonsY too.
    static constexpr float kRightX = 94;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Blanks the pane at once, without waiting for Update and without touching IsChanged, so a
    // redraw already asked for still follows.
    KELTO_METHOD_DECL(void, ResetData, ());
    // Hides the three buttons; shared by OnEnable, ResetData and the start of each redraw.
    KELTO_METHOD_DECL(void, ResetBtn, ());
    KELTO_METHOD_DECL(void, OnClickUseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCompoundBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickDescBtnHandler, (LudraEngine::GameObject * obj));
    // Only marks the pane; the drawing is left to Update, so several events before it cost one
    // redraw.
    KELTO_METHOD_DECL(void, OnUsedGoodsSuccessHandler, (PlainInfo*)) { IsChanged = true; }

    KELTO_MEMBER(LudraEngine::GameObject*, useBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, compoundBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, priceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sellDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    // Raise it after SelectItemID is set, as Update reads the selection when it lowers the flag.
    KELTO_MEMBER(bool, IsChanged);
};

// Subscribes to no event, so it redraws only when IsChanged is raised from outside, also after the
// held count has changed.
class EquipPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, ResetData, ());
    KELTO_METHOD_DECL(void, OnDescBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, priceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sellDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    // Looked up from iconItem in Start, so it is not set before that has run.
    KELTO_MEMBER(PackageIconController*, iconItemController);
    KELTO_MEMBER(bool, IsChanged);
};

// Places its details button with the prop pane's constants, so a change to those moves the button
// here as well.
class ChipAndSoulPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = PackageEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Clears the texts and hides the icon but leaves both buttons as they are; Update sets their
    // visibility.
    KELTO_METHOD_DECL(void, ResetData, ());
    KELTO_METHOD_DECL(void, OnClickCompoundBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickDescBtnHandler, (LudraEngine::GameObject * obj));
    // Marks the pane on a change to the goods, so that the held count and the cost line are read
    // again.
    KELTO_METHOD_DECL(void, OnGoodsChangedHandler, (PlainInfo*)) { IsChanged = true; }

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    // Held against needed count for the next composition. It is written only when the target is a
    // goods, so otherwise it keeps its earlier text until ResetData.
    KELTO_MEMBER(LudraEngine::GameObject*, costChipLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sellDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, priceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, compoundBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(PackageIconController*, iconController);
    // Raised by onGoodsChanged while enabled, or from outside; OnEnable does not raise it.
    KELTO_MEMBER(bool, IsChanged);
};
}  // namespace vask::zuv::package
