#include "vask/zuv/battlestage/AvatarUIController.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

#include "LudraEngine/Transform.h"
#include "vask/zuv/battlestage/StageBattler.h"

namespace vask::zuv::battlestage
{
namespace
{
float Share(int32_t value, int32_t max)
{
    return max == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(max);
}
}  // namespace

BubbleInfo* BubbleInfo::Create(BubbleType type, System::String* content)
{
    auto* info = Kelto::New<BubbleInfo>();
    info->type = type;
    info->content = content;
    return info;
}

void AvatarUIController::Init(StageBattler* target)
{
    if (inited)
        return;
    battler = Kelto::NotNull(target);
    canShowHPBar = !target->get_IsShowBloods() && target->get_FighterType() != basal::domain::FighterType::TOTEM;
    hpBarShowed = true;
    inited = true;
}

void AvatarUIController::UpdatePositon(int32_t height)
{
    LudraEngine::Transform* hp = hpBar->get_transform();
    const float x = hp->get_localPosition().x;
    hp->set_localPosition(LudraEngine::Vector3(x, static_cast<float>(height) + kHPBarLift, 0));
    mpBar->get_transform()->set_localPosition(LudraEngine::Vector3(x, static_cast<float>(height) + kMPBarLift, 0));
}

void AvatarUIController::OnHPChanged(bool show)
{
    hpBarSlider->set_value(Share(battler->get_HP(), battler->get_MaxHP()));
    if (canShowHPBar && show)
        ShowHPBar();
}

void AvatarUIController::OnMPChanged()
{
    mpBarSlider->set_value(Share(battler->get_MP(), battler->get_MaxMP()));
}

void AvatarUIController::ShowHPBar()
{
    hpBarSlider->set_alpha(1);
    hpBarShowed = true;
    hpBarFadeAway = false;
}

void AvatarUIController::HideHPBar()
{
    hpBarSlider->set_alpha(0);
    hpBarShowed = false;
    hpBarFadeAway = false;
}

void AvatarUIController::Bubble(BubbleType type, System::String* content)
{
    if (bubbleInfoMap == nullptr)
        bubbleInfoMap = Kelto::New<BubbleMap>();
    BubbleQueue* queue = nullptr;
    if (!bubbleInfoMap->TryGetValue(type, queue))
    {
        queue = Kelto::New<BubbleQueue>();
        bubbleInfoMap->set_Item(type, queue);
    }
    queue->Enqueue(BubbleInfo::Create(type, content));
}

bool AvatarUIController::BubbleShowed()
{
    if (bubbleInfoMap == nullptr)
        return false;
    for (auto entry : *bubbleInfoMap)
        if (entry.Value->get_Count() > 0)
            return true;
    return false;
}

KELTO_DEFINE_ENUM_MEMBERS(BubbleType, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "BubbleType",
                          Kelto::Member("REDUCEMP", BubbleType::REDUCEMP), Kelto::Member("ADDMP", BubbleType::ADDMP),
                          Kelto::Member("CRIT", BubbleType::CRIT), Kelto::Member("INJURED", BubbleType::INJURED),
                          Kelto::Member("CURED", BubbleType::CURED), Kelto::Member("AVOID", BubbleType::AVOID),
                          Kelto::Member("BLOCK", BubbleType::BLOCK), Kelto::Member("SHIELD", BubbleType::SHIELD),
                          Kelto::Member("IMMUNE", BubbleType::IMMUNE))
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BubbleInfo)
KELTO_DEFINE(vask::zuv::battlestage::AvatarUIController)
