/*
 * Gives the script runtime one callback, filed under Kelto::kGameAssembly, that runs through the
 * class declarations of the game's scenes and screens. Most modules bring a Declare function of
 * their own, and the callback calls these one after another. The battle stage has none here: its
 * classes are named one by one in DeclareStageSceneClasses, which the callback calls after the
 * modules. Developer scenes join in, both their headers and their calls, only where
 * LUDRA_DEVELOPER_BUILD is defined.
 */
#include "Classes/HeadlessPlayer/GameAssembly.h"

#include "LudraStandardAssets/Utility/UtilityAssembly.h"
#include "tools/netdemo/NetDemo/NetDemoScripts.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleDefeatScreen.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleSceneEffects.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/battlestage/TotemSecretResultScreen.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/chat/ChatSceneClasses.h"
#include "vask/zuv/chat/ui/ChatScreenClasses.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"
#include "vask/zuv/common/hosts/MainSceneClasses.h"
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"
#include "vask/zuv/fighter/screens/FighterSceneClasses.h"
#include "vask/zuv/formation/FormationSceneClasses.h"
#include "vask/zuv/handbook/ui/HandbookScreens.h"
#include "vask/zuv/login/entry/AuthEntry.h"
#include "vask/zuv/mail/ui/MailScreens.h"
#include "vask/zuv/main/entry/EntryScene.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/mission/ui/MissionSceneClasses.h"
#include "vask/zuv/package/ui/PackageSceneClasses.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/shop/ui/ShopSceneClasses.h"
#include "vask/zuv/totemsecret/ui/TotemSecretSceneClasses.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxSceneClasses.h"
#include "vask/zuv/trial/ui/TrialSceneClasses.h"
#include "vask/zuv/union/ui/UnionSceneClasses.h"
#include "vask/zuv/ware/ui/WareScreensConfig.h"
#ifdef LUDRA_DEVELOPER_BUILD
#include "vask/zuv/devscenes/DevSceneScripts.h"
#include "vask/zuv/login/dev/DevLoginController.h"
#endif
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace
{
// The battle stage's classes its bundles carry (tools/assetwriter/battle-bundles.txt).
void DeclareStageSceneClasses()
{
    namespace stage = vask::zuv::battlestage;
    // ClassOf is called for its effect alone and its result is dropped, so each line stands for
    // one class and no line depends on the one before. The list is kept by hand: nothing here
    // reads the bundles' text file, so a stage class added there needs its own line here as well.
    Kelto::ClassOf<stage::BattleFieldRootController>();
    Kelto::ClassOf<stage::BattleWidgetUIController>();
    Kelto::ClassOf<stage::BattleStopUIController>();
    Kelto::ClassOf<stage::BattleResultWinUIController>();
    Kelto::ClassOf<stage::BattleResultFailUIController>();
    Kelto::ClassOf<stage::TotemSecretResultUIController>();
    Kelto::ClassOf<stage::BattleFailTipsItemController>();
    Kelto::ClassOf<stage::BattlerItemController>();
    Kelto::ClassOf<stage::BattleAwardItemController>();
    Kelto::ClassOf<stage::EffectControllerX>();
    Kelto::ClassOf<stage::AvatarUIController>();
    Kelto::ClassOf<stage::BubblePanelController>();
    Kelto::ClassOf<stage::UniqueSkillController>();
    Kelto::ClassOf<stage::DropAwardBoxContainerController>();
    Kelto::ClassOf<stage::DropAwardBoxController>();
    Kelto::ClassOf<stage::StageSkillItemController>();
    // The battle screen's setting buttons, the bubbles' row and the bars.
    Kelto::ClassOf<vask::widgets::UIButton>();
    // These widgets come from the general vask::widgets namespace, outside the `stage` alias, and
    // are therefore written out in full. They stand in this list because the stage's bundles use
    // them too.
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
}

}  // namespace

// Passes the whole list as a lambda to DeclareAssembly. The lambda captures nothing, so it holds
// no reference to this function's locals and does not depend on when the runtime calls it.
void DeclareGameAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        LudraStandardAssets::DeclareStandardAssetClasses();
        netdemo::DeclareNetDemoClasses();
        vask::zuv::login::DeclareLoginSceneClasses();
        // The main module splits its classes over three functions (scene, tips, entry scene), and
        // all three have to be called. Colosseo and chat below are split in two in the same way,
        // scene and screens.
        vask::zuv::main::DeclareMainSceneClasses();
        vask::zuv::main::DeclareTipClasses();
        vask::zuv::main::DeclareEntrySceneClasses();
        vask::zuv::campaign::DeclareCampaignSceneClasses();
        vask::zuv::formation::DeclareFormationSceneClasses();
        vask::zuv::colosseo::DeclareColosseoSceneClasses();
        vask::zuv::colosseo::DeclareColosseoScreenClasses();
        vask::zuv::expedition::DeclareExpeditionSceneClasses();
        vask::zuv::fighter::DeclareFighterSceneClasses();
        vask::zuv::chat::DeclareChatSceneClasses();
        vask::zuv::chat::DeclareChatScreenClasses();
        vask::zuv::package::DeclarePackageSceneClasses();
        vask::zuv::mission::DeclareMissionSceneClasses();
        vask::zuv::shop::DeclareShopSceneClasses();
        vask::zuv::activity::DeclareActivitySceneClasses();
        vask::zuv::treasurebox::DeclareTreasureBoxSceneClasses();
        vask::zuv::totemsecret::DeclareTotemSecretSceneClasses();
        vask::zuv::trial::DeclareTrialSceneClasses();
        vask::zuv::ware::DeclareWareSceneClasses();
        // `union` is a C++ keyword, so this module's namespace ends in an underscore, though its
        // folder and header path do not.
        vask::zuv::union_::DeclareUnionSceneClasses();
        vask::zuv::mail::DeclareMailSceneClasses();
        vask::zuv::handbook::DeclareHandbookSceneClasses();
        vask::zuv::ranking::DeclareRankingSceneClasses();
        // This function lives in the unnamed namespace above, so it can be called only from this
        // source file, and this is the one call to it.
        DeclareStageSceneClasses();
#ifdef LUDRA_DEVELOPER_BUILD
        // The headers that declare these two functions sit behind the same macro at the top. The
        // two conditional blocks must change together, or a build without the macro would meet
        // undeclared names.
        vask::zuv::login::DeclareDevLoginClasses();
        vask::zuv::devscenes::DeclareDevSceneClasses();
#endif
    });
}
