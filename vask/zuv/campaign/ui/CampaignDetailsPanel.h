// The level details beside the challenge panel: the level's description and
// the enemy team of its last wave as fighter items, positions laid in
// swapped pairs (0, 1, 2, 3 into items 1, 0, 3, 2; an odd team's last
// position into its own index); a tap on an enemy opens its fighter tip.
// The challenge view's root slides the two panels apart to show it and
// together to hide it. Main thread only.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class TweenEvent;
}

namespace vask::zuv::campaign
{
class CampaignLevelsModel;
class CampaignOwner;
class ChallengePanelController;

class CampaignDetailsPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // The item a position's enemy goes into.
    static int32_t ItemOf(int32_t position, int32_t count);

    KELTO_METHOD_DECL(CampaignLevelsModel*, get_Model, ());
    // A level row (a ZuvCampaignLevelsModel); a level the owner holds no
    // state of leaves the panel as it was.
    KELTO_METHOD_DECL(void, set_Model, (System::Object * value));
    KELTO_METHOD_DECL(CampaignOwner*, GetOwner, ());
    KELTO_METHOD_DECL(void, OnClickFighterHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterItem);
    KELTO_MEMBER(System::Object*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ObjectList*, fighterList);
};

// The challenge view's root: the challenge panel and the details panel,
// which slide apart (0.2 s) when the details button asks for the details
// and together when it asks again.
class ChallengeBoxPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kRestY = -50.0f;
    static constexpr float kDetailsX = -305.0f;
    static constexpr float kChallengeX = 250.0f;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(CampaignLevelsModel*, get_Model, ());
    KELTO_METHOD_DECL(void, set_Model, (System::Object * value));
    KELTO_METHOD_DECL(void, OnOpenCampaignDetailspPanel, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, FinishMoveDetailsCallback, (TweenKit::TweenEvent * e));

    KELTO_MEMBER(LudraEngine::GameObject*, challengePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, campaignDetailsPanel);
    KELTO_MEMBER(System::Object*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ChallengePanelController*, challengePanelController);
    KELTO_MEMBER(CampaignDetailsPanelController*, campaignDetailsPanelController);

private:
    void TakePanels();
};
}  // namespace vask::zuv::campaign
