/*
 * Draws the VIP screen, its page of browsable levels and the level-up box from the values and rows
 * held by VIPOwner. Events, enabling and clicks do not draw; they set state, and each controller's
 * Update redraws when its changed flag is set. A click on a level stores it in the owner as the
 * selected level, and the info page and the box both take their row from there. Text lines are
 * pooled: the template object is the first entry and clones are added when a row needs more.
 */
#include "vask/zuv/player/module/VIPScreen.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::player
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Effect = vask::widgets::UILabel::Effect;
using VIPEvent = PlayerEvents::E<vask::core::EventArgs*>;

VIPOwner* Owner() { return Kelto::NotNull(basal::domain::DomainUtil::GD<VIPOwner>()); }

void PlayVIPSound(System::String* sound)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

void Name(GameObject* go, const std::string& name)
{
    Kelto::NotNull(Kelto::NotNull(go)->GetComponent<vask::widgets::UISprite>())->set_spriteName(Kelto::Str(name));
}

// The level's first digit on first, the second (shown only with two or more
// digits) on second; first moves to x1 or x2 when given.
void Digits(int32_t value, const char* prefix, GameObject* first, GameObject* second, const float* x1, const float* x2)
{
    // For 12 the sprites are the prefix with 1 and the prefix with 2; for 7 only the first is
    // shown, as the prefix with 7.
    const std::string digits = std::to_string(value);
    Name(first, prefix + digits.substr(0, 1));
    GameObject* next = Kelto::NotNull(second);
    next->SetActive(digits.size() > 1);
    if (digits.size() > 1)
        Name(next, prefix + digits.substr(1, 1));
    // Both positions come together or not at all: x2 is read without its own check once x1 is
    // given.
    if (x1 == nullptr)
        return;
    LudraEngine::Transform* at = first->get_transform();
    Vector3 place = at->get_localPosition();
    place.x = digits.size() > 1 ? *x2 : *x1;
    at->set_localPosition(place);
}

// The browsed level's row when a redraw is due; without a row nothing is
// due any more.
VIPLevelModel* RowToDraw(bool& changed)
{
    if (!changed)
        return nullptr;
    // The lookup falls back to the top level's row, so null here means the table is empty. When a
    // row is found the flag stays set, and the caller clears it once the drawing is done.
    VIPLevelModel* row = Owner()->get_SelectedModel();
    if (row == nullptr)
        changed = false;
    return row;
}

void ResetScroll(GameObject* go)
{
    if (go != nullptr)
        if (auto* scroll = go->GetComponent<vask::widgets::UIScrollView>())
            scroll->ResetPosition();
}
}  // namespace

void VIPUIController::OnEnable()
{
    PlayerEventsEX::GetPlayerEvents(this)->onVIPOwnerChanged->Add(
        VIPEvent::Handler::Bind<&VIPUIController::VipOwnerChangedHandler>(this));
    // Changes made while the screen was disabled were not heard, so each enabling draws once from
    // the owner's current values.
    changed = true;
}

void VIPUIController::OnDisable()
{
    // Binds the same method and instance as OnEnable, to take off the handler added there;
    // otherwise each enabling would add another.
    PlayerEventsEX::GetPlayerEvents(this)->onVIPOwnerChanged->Remove(
        VIPEvent::Handler::Bind<&VIPUIController::VipOwnerChangedHandler>(this));
}

// Only marks the screen, so several events between two frames cost one redraw.
void VIPUIController::VipOwnerChangedHandler(Info*) { changed = true; }

void VIPUIController::Update()
{
    if (!changed)
        return;
    // Cleared before drawing, so a change raised during the drawing stays marked for the next
    // frame.
    changed = false;
    VIPOwner* vip = Owner();
    if (GameObject* page = vipInfoContainer)
        page->SetActive(vip->get_VIPViewType() == VIPViewType::VIP);
    // The screen's own digits are named by the digit alone.
    Digits(vip->Level, "", levelIcon, levelIcon1, nullptr, nullptr);
    ZuvLudraUtil::SetLabelText(
        expLabel,
        Kelto::Str(std::to_string(vip->Exp) + L::kBoxCountSeparator + std::to_string(vip->MaxExp)), Effect::None);
    // 30 of 120 fills the bar to 0.25. The casts avoid integer division, which would give 0 there,
    // and a maximum of 0 gives an empty bar instead of a division by zero.
    if (GameObject* bar = expBar)
        if (auto* progress = bar->GetComponent<vask::widgets::UIProgressBar>())
            progress->set_value(vip->MaxExp > 0 ? static_cast<float>(vip->Exp) / static_cast<float>(vip->MaxExp) : 0.0f);
    std::string info;
    // Below the top level the text joins the missing experience in green, 90 for 30 of 120, and
    // the next level in yellow. At the top there is no next level to name.
    if (vip->Level < kTopVIPLevel)
        info = ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(std::to_string(vip->MaxExp - vip->Exp) + L::kVIPExpToGoText),
                                               ZuvColor::GREEN)
                   ->ToUTF8() +
               ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(L::kVIPNextLevelText + std::to_string(vip->Level + 1)),
                                               ZuvColor::YELLOW)
                   ->ToUTF8();
    else
        info = ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(L::kVIPTopLevelText), ZuvColor::GREEN)->ToUTF8();
    ZuvLudraUtil::SetLabelText(infoLabel, Kelto::Str(info), Effect::None);
}

void VIPUIController::CloseBtnClickHandler(GameObject*)
{
    PlayVIPSound(main::ZuvAudioName::COMMON_RETURN());
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::VIP_VIEW));
}

void VIPInfoController::Start()
{
    // The template itself serves as the button of level 1, and its copies follow from level 2.
    GameObject* first = Kelto::NotNull(vipItem.Get());
    Kelto::NotNull(first->GetComponent<VIPLevelItemController>())->UpdateByData(1);
    vipItemList->Add(first);
    auto* grid = Kelto::NotNull(Kelto::NotNull(vipGrid.Get())->GetComponent<vask::widgets::UIGrid>());
    // The maximum is the number of rows, so the buttons match the table only if its levels run
    // from 1 without gaps. Three rows give copies for 2 and 3.
    for (int32_t level = 2; level <= Owner()->get_MaxVIPLevel(); ++level)
    {
        GameObject* copy = ZuvLudraUtil::Clone(first);
        grid->AddChild(copy->get_transform());
        // Set after the copy has joined the grid, so that the scale of 1 holds under its new
        // parent.
        copy->get_transform()->set_localScale(Vector3(1, 1, 1));
        Kelto::NotNull(copy->GetComponent<VIPLevelItemController>())->UpdateByData(level);
        vipItemList->Add(copy);
    }
    vipRightItemList->Add(Kelto::NotNull(vipInfoItem.Get()));
}

void VIPInfoController::OnEnable()
{
    VIPOwner* vip = Owner();
    // There is no button for level 0, and looking up 0 would fall back to the top level's row, so
    // a player without a VIP level starts browsing at 1.
    vip->set_SelectedVIPLevel(vip->Level == 0 ? 1 : vip->Level);
    ResetScroll(vipScrollView);
    changed = true;
}

void VIPInfoController::Update()
{
    VIPLevelModel* row = RowToDraw(changed);
    if (row == nullptr)
        return;
    // All buttons are told, since the one selected before has to lose its mark as well as the new
    // one gain it.
    for (int32_t i = 0; i < vipItemList->get_Count(); ++i)
        Kelto::NotNull(vipItemList->get_Item(i)->GetComponent<VIPLevelItemController>())->Select();
    const float one = kOneDigitX, two = kTwoDigitsX;
    // Takes the level from the row and not from the selection, so digits and texts agree when the
    // lookup fell back to the top row.
    Digits(row->Level, L::kVIPPageDigitPrefix, levelIcon, levelIcon1, &one, &two);
    ZuvLudraUtil::SetLabelText(vipInfoLabel, row->Desc, Effect::None);

    auto* grid = Kelto::NotNull(Kelto::NotNull(vipInfoGrid.Get())->GetComponent<vask::widgets::UIGrid>());
    // A row without a list counts as zero texts, and every pooled line is then hidden.
    const int32_t count = row->RightDescList != nullptr ? row->RightDescList->get_Count() : 0;
    for (int32_t j = 0; j < count; ++j)
    {
        // The index passes the end of the pool by one at most, so one clone is enough. With 3
        // lines pooled, 5 texts add two; a later row of 2 texts reuses the first two and hides the
        // other three.
        if (j >= vipRightItemList->get_Count())
            vipRightItemList->Add(ZuvLudraUtil::Clone(vipInfoItem));
        GameObject* line = vipRightItemList->get_Item(j);
        line->SetActive(true);
        grid->AddChild(line->get_transform());
        line->get_transform()->set_localScale(Vector3(1, 1, 1));
        Kelto::NotNull(line->GetComponent<VIPRightInfoController>())->UpdateByData(row->RightDescList->get_Item(j));
    }
    for (int32_t j = count; j < vipRightItemList->get_Count(); ++j)
        vipRightItemList->get_Item(j)->SetActive(false);
    // Laid out only after all lines have their text and visibility.
    grid->Reposition();
    ResetScroll(vipInfoScrollView);
    // Cleared last, so a drawing that breaks off earlier is still due in the next frame.
    changed = false;
}

void VIPLevelItemController::UpdateByData(int32_t value)
{
    const float one = kOneDigitX, two = kTwoDigitsX;
    Digits(value, L::kVIPButtonDigitPrefix, numIcon, numIcon1, &one, &two);
    level = value;
}

void VIPLevelItemController::Update()
{
    if (!changed)
        return;
    // The mark follows the selected level itself, not the row drawn, so a selection without a
    // button marks none.
    if (GameObject* mark = selectIcon)
        mark->SetActive(level == Owner()->get_SelectedVIPLevel());
    changed = false;
}

void VIPLevelItemController::OnClick()
{
    PlayVIPSound(main::ZuvAudioName::COMMON_TABLE());
    // Stored before the message goes up, so that a receiver which redraws finds the new selection.
    Owner()->set_SelectedVIPLevel(level);
    // The message reaches this object and its parents by name, and the option makes a missing
    // receiver no error.
    get_gameObject()->SendMessageUpwards(Kelto::Str(L::kVIPSelectLevelMessage),
                                         LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void VIPLevelUpgradeBoxController::Start()
{
    vipRightItemList->Add(Kelto::NotNull(rightItem.Get()));
}

void VIPLevelUpgradeBoxController::Update()
{
    // The row is that of the selected level, not of the player's current one.
    VIPLevelModel* row = RowToDraw(changed);
    if (row == nullptr)
        return;
    // The whole number goes into one sprite name here, so 12 needs a single sprite for 12, unlike
    // the separate digits on the page and its buttons.
    Name(levelIcon, L::kVIPButtonDigitPrefix + std::to_string(row->Level));
    GameObject* lines = Kelto::NotNull(table.Get());
    for (int32_t i = 0, n = row->RightDescList != nullptr ? row->RightDescList->get_Count() : 0; i < n; ++i)
    {
        if (i >= vipRightItemList->get_Count())
            vipRightItemList->Add(ZuvLudraUtil::Clone(rightItem));
        GameObject* line = vipRightItemList->get_Item(i);
        // The parent comes first, then the scale, as changing the parent can alter the local
        // scale.
        line->get_transform()->set_parent(lines->get_transform());
        line->get_transform()->set_localScale(Vector3(1, 1, 1));
        Kelto::NotNull(line->GetComponent<VIPRightInfoController>())->UpdateByData(row->RightDescList->get_Item(i));
    }
    Kelto::NotNull(lines->GetComponent<vask::widgets::UITable>())->Reposition();
    ResetScroll(scrollView);
    changed = false;
}

void VIPLevelUpgradeBoxController::CloseBtnClickHandler(GameObject*)
{
    // The box does not close itself; it asks by event, and its ID tells which box is meant.
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}

void VIPRightInfoController::UpdateByData(System::String* desc)
{
    ZuvLudraUtil::SetLabelText(infoLabel, desc, Effect::None);
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::VIPUIController)
KELTO_DEFINE(vask::zuv::player::VIPInfoController)
KELTO_DEFINE(vask::zuv::player::VIPLevelItemController)
KELTO_DEFINE(vask::zuv::player::VIPLevelUpgradeBoxController)
KELTO_DEFINE(vask::zuv::player::VIPRightInfoController)
