/*
 * Fills and runs the box that announces a better rank. Enabling it hooks the close button and
 * plays a sound, and disabling it unhooks the button. The update writes the old rank, the new rank
 * and the gain, then places the labels from left to right, and hands the award to the list
 * component. A click on the button only raises a close request on the main events; the box does
 * not hide itself.
 */
#include "vask/zuv/colosseo/ColosseoRankHighController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"

namespace vask::zuv::colosseo
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using Click = vask::widgets::UIEventListener::VoidDelegate;

void PlayRankSound(System::String* sound)
{
    // Without an audio manager the box works on in silence.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

void WriteRank(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    if (label != nullptr)
        ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), color, vask::widgets::UILabel::Effect::Shadow);
}

void SetX(LudraEngine::GameObject* obj, float x)
{
    if (obj == nullptr)
        return;
    LudraEngine::Transform* transform = obj->get_transform();
    LudraEngine::Vector3 at = transform->get_localPosition();
    at.x = x;
    transform->set_localPosition(at);
}

float XOf(LudraEngine::GameObject* obj)
{
    return obj != nullptr ? obj->get_transform()->get_localPosition().x : 0.0f;
}
}  // namespace

void ColosseoRankHighController::OnEnable()
{
    // Set again at each enabling, because OnDisable clears it.
    if (closeBtn != nullptr)
        vask::widgets::UIEventListener::Get(closeBtn)->onClick = Click::Bind<&ColosseoRankHighController::ClickCloseHandler>(this);
    PlayRankSound(main::ZuvAudioName::COMMON_RAISE());
}

void ColosseoRankHighController::OnDisable()
{
    // The button may have gone before the box when everything is torn down.
    if (LudraEngine::Object::op_Implicit(closeBtn))
        vask::widgets::UIEventListener::Get(closeBtn)->onClick = nullptr;
}

void ColosseoRankHighController::UpdateData(int32_t lastRank, int32_t nowRank, basal::domain::AwardPack* pack)
{
    WriteRank(lastRankLabel, std::to_string(lastRank), ZuvColor::BLUE);
    WriteRank(nowRankLabel, std::to_string(nowRank), ZuvColor::YELLOW);
    // A smaller number is a better rank, so the gain is old less new: from 490 to 90 it reads 400.
    WriteRank(upRankLabel, std::string(L::kColosseoRankGainLead) + std::to_string(lastRank - nowRank) + L::kColosseoRankGainTrail,
          ZuvColor::RED);
    // The new rank takes the old one's place, the gain follows it.
    SetX(nowRankLabel, XOf(lastRankLabel));
    auto* widget = nowRankLabel != nullptr ? nowRankLabel->GetComponent<vask::widgets::UIWidget>() : nullptr;
    // The new rank must be moved first, since the gain's place is counted from it: at x 20 with a
    // width of 60, the gain goes to 20 + 60 + 10 = 90. Without a widget the width counts as 0.
    SetX(upRankContainer, XOf(nowRankLabel) + static_cast<float>(widget != nullptr ? widget->get_width() : 0) + 10.0f);
    awardPack = pack;
    // A null pack is kept in the field but not passed on, so the list stays as it was.
    if (auto* list = awardItemList != nullptr ? awardItemList->GetComponent<main::AwardItemListController>() : nullptr)
        if (pack != nullptr)
            list->set_AwardPack(pack);
}

void ColosseoRankHighController::ClickCloseHandler(LudraEngine::GameObject*)
{
    PlayRankSound(main::ZuvAudioName::COMMON_CLICK());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(1));
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankHighController)
