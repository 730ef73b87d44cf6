// The process: the application shell on a data folder. Where a display
// exists it opens a window (SDL2); with --headless, or without a display,
// the same controller runs on a virtual clock. Runs frames until the frame
// count, a quit request or the window closing, then tears the engine down.
// When a file of the data folder did not load, the last line names each such
// file and why, and the status is 1. SIGINT and SIGTERM, and closing the
// window, end a run early (RunStop.h): one line, status 130 or 143. A frame
// file the run could not write also makes the status 1; one it cannot write
// at all, or one the Metal device would leave blank, is refused at the start
// (status 2).
//   ludra_headless --data <folder> [--frames N] [--headless] [--device <profile>] [--gfx-device recording|metal]
//                  [--frame-png <file>] [--screenshot <file> [--supersample S]] [--sound-seconds S] [--log-file <file>]
//                  [--verbose]
//                  [--channel-settings <file> --channel-app-id <id> [--login-input <file>] [--login-frames N]
//                   [--battle-frame N --battle-frame-png <file>]]
// Graphics start from the selected rendering interface (OpenGL ES 3, then 2,
// on Mesa where there is no GPU); "--gfx-device recording" asks for the
// device that draws nothing and logs its calls, for runs that need no GL;
// "--gfx-device metal" the Metal device on our substitute (which records
// what it is told and rasterises nothing), and the run's last line counts
// its frames, passes, pipelines, draws and fixed-function programs.
// Without a device the start fails. Script behaviours run: the script
// runtime starts with the engine. With --frame-png, a headless run writes
// the main screen's last presented frame to that file as a PNG when it
// ends, and prints its name. With --screenshot, the engine captures one
// more frame after the run is over, super-sampled S x S with --supersample
// (PNG of S times the window's size, written on the engine's writer thread),
// and the run prints its size. With --log-file everything the process writes
// goes to that file, whose name it prints first, and the console shows the
// run's milestones, warnings (a line each) and errors (with their stack);
// the taps, drags, settlements and the header's line go to the file alone.
// With --verbose it prints the start's phases and their times at the first
// frame, and how long after it the second came (the display link's first
// turn), and the console shows everything the file holds. With --sound-seconds, the run goes
// on past its frames until the sound output has played S seconds from the
// first frame at which a sound plays: the device opens on a thread of its
// own after the first frame, clips may load on another and the mixer runs
// on a third, so on a loaded machine no number of frames says when they
// have done their part. A run still short of it a minute after its frames
// ends with status 1 and says so.
// With --channel-settings (the channel SDK's build settings in their file
// form) the game logs in: the channel glue starts with the application id
// and the settings' key, the virtual clock runs as fast as the frames are
// made but is held to the wall's while the game waits on a server or a
// worker (PaceToTheWall), each step of the login prints a "Login: <step>"
// line, and each milestone of the loading after it a "Loading: <milestone>"
// line ("game data applied" ... "entered main city"); the frames are
// counted from the entry into the main city. On entering it the log gets the
// road's time by stretch, from the start to each step and milestone (wall
// time, processor time of every thread and of the main thread, the latter
// split into the configurations' phases, the rest of the frames and outside
// them, frames), and the console a "Main road: ..." line of its totals. A
// login that has not authorised within --login-frames (3600, a minute of
// frames at 60 a second), or a loading that failed or has not entered the main city
// within as many frames of the login, ends the run with status 1; a road
// has four times as many from the entry. The limits count frames, not
// seconds: a slow machine runs fewer frames a second and finishes, while
// a road that has hung still runs out of frames.
// --login-input names a file of "account=" and "password=" lines that the
// player types into the channel's login box when it shows, as a new user
// would; the file is the caller's, and neither value is printed. With a
// "rename=" line the player, once in the main city, taps the header, the
// player screen's name button, with that name typed the change-name box's
// button and, once the box has gone, the player screen's close button; the
// run then waits until the header shows the new name.
// An "Assistant: new messages <n>" line tells each time the channel's
// message poll found new messages, and how many wait to be read.
// A "Header: ..." line tells what the header shows on entering the city
// and after such a rename: name, level, VIP level and power.
// A "road=first-battle" line has the player walk the campaign's first
// battle road from the main city, a "First battle: <milestone>" line per
// step (a "battle-seed=" line seeds its battles); the frames then count
// from the level's result. "road=arena" walks the arena's road (the arena
// building, the first opponent's challenge, the battle, the rank-rise box,
// "Arena: <milestone>" lines) and "road=expedition" the expedition's (the
// smelter, the guard's challenge, the battle, the award box asked for,
// "Expedition: <milestone>" lines). "road=campaign-screens" walks the
// campaign's screens from the city (the star boxes and a claim, the boss
// level's challenge with an enemy's and a preview award's tips, one mop-up,
// the star ranking, back to the city), a
// "Campaign: <milestone>" line a screen; "road=fighters" the fighters' (the
// menu's GENERAL entry, a pill fed to a general, the one-key put-on, a
// skill raised, the TOTEM entry, "Fighters: <milestone>" lines); "road=inventory"
// the inventory's (the menu's BACKPACK entry, a pill used, chips composed,
// a goods sold, "Inventory: <milestone>" lines) and then the missions' (the
// LIVELY entry, the finished mission claimed, its reward box, "Missions:
// <milestone>" lines); "road=chat" the chat's (the
// city's chat button, the world channel's rows, the "chat=" line posted and
// the pause counting, the close button, the ticker's notice, "Chat:
// <milestone>" lines); "road=shops" the shops' (the activity hub opened at
// entry, one sign-in claimed, closed; the city's shop building, one offer
// bought, back; the treasure-box building, one free gold draw revealed,
// back; the totem building to the totem battle, its result and its
// button; "Shops: <milestone>" lines); "road=ware" the wares' (the
// menu's WARE entry, the crown put on, strengthened five times at one key
// and enchanted with what auto-select chose; "Ware: <milestone>" lines);
// "road=guild" the guild's (the city's guild building, the list of guilds,
// one founded, its information and members, a member's card, a donation
// with its tip, the war, the own castles, a castle's panel and one level
// repaired; "Guild: <milestone>" lines); "road=arena-screens" the arena's
// screens (the arena building, the rank button, the fight and lucky tabs, a
// ranked player's card, the records, one shared to the world channel, the
// rules; "Arena: <milestone>" lines); "road=activities" the activity
// road (the city's activity icon, the hub's first-charge button and that
// screen, the hunting building's trial screen and an award preview;
// "Activities: <milestone>" lines); "road=member-centre" the
// channel's member centre (the floating assistant, its name item, the
// member home page's load finished, a "Member centre: <step>" line each
// and the page's title last). --battle-frame-png writes the battle's frame N
// (--battle-frame, 600) counted from its coming on screen.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/HeadlessPlayer/LoginTimes.h"
#include "Classes/HeadlessPlayer/Roads/BattleFrame.h"
#include "Classes/HeadlessPlayer/Roads/LoginRoad.h"
#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/HeadlessPlayer/RunStop.h"
#include "Classes/HeadlessPlayer/WallHold.h"
#include "Classes/Ludra/FrameImageFile.h"
#include "Classes/Ludra/RecordingDeviceOption.h"
#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Classes/LudraAppController.h"
#include "Classes/PlayerConsole.h"
#include "Classes/PlayerScripts/PlayerScripts.h"
#include "Classes/TarnwelSDK/LudraAppController+ZQ.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/VaskSDK/VaskLudraAPI.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/RoadWork.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "LudraStandardAssets/Utility/UtilityAssembly.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlatformEvents.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ProceduralLoadHooks.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"
#include "Runtime/Utilities/ReportHardware/ReportHardware.h"
#include "Runtime/Utilities/StartupPhases.h"
#include "Runtime/WWW/WWW.h"
#include "Runtime/WWW/WWWConnection.h"
#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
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
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/CampaignUIBtnController.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatPromptsController.h"
#include "vask/zuv/chat/ChatSceneClasses.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreen.h"
#include "vask/zuv/chat/ui/ChatScreenClasses.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoRecordScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaActions.h"
#include "vask/zuv/drama/DramaBoxes.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/FighterReceiveView.h"
#include "vask/zuv/fighter/screens/FighterSceneClasses.h"
#include "vask/zuv/fighter/screens/FighterScreens.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/FormationSceneClasses.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/GuideScreens.h"
#include "vask/zuv/handbook/Handbook.h"
#include "vask/zuv/handbook/ui/HandbookScreens.h"
#include "vask/zuv/login/entry/AuthEntry.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/LoginProgress.h"
#include "vask/zuv/login/VaskBridge.h"
#include "vask/zuv/mail/ui/MailScreens.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/ui/MissionPanel.h"
#include "vask/zuv/mission/ui/MissionRewardBox.h"
#include "vask/zuv/mission/ui/MissionSceneClasses.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/GoodsPanes.h"
#include "vask/zuv/package/ui/PackageBoxes.h"
#include "vask/zuv/package/ui/PackagePanelController.h"
#include "vask/zuv/package/ui/PackageSceneClasses.h"
#include "vask/zuv/package/ui/PackageSell.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/ranking/ui/RankScreen.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ui/ShopSceneClasses.h"
#include "vask/zuv/shop/ui/ShopScreens.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/ui/TotemSecretSceneClasses.h"
#include "vask/zuv/totemsecret/ui/TotemSecretScreens.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxSceneClasses.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxScreens.h"
#include "vask/zuv/trial/ui/TrialSceneClasses.h"
#include "vask/zuv/trial/ui/TrialScreens.h"
#include "vask/zuv/union/ui/UnionSceneClasses.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/UnionWarScreens.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareMaterials.h"
#include "vask/zuv/ware/ui/WareScreen.h"
#include "vask/zuv/ware/ui/WareScreensConfig.h"
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"
#include "vask/zuv/ware/ui/WareWearBox.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareStore.h"
#ifdef LUDRA_DEVELOPER_BUILD
#include "vask/zuv/login/dev/DevLoginController.h"
#include "vask/zuv/login/dev/VaskAuthController.h"
#include "vask/zuv/devscenes/DevSceneScripts.h"
#endif
#include "tools/netdemo/NetDemo/NetDemoRole.h"
#include "tools/netdemo/NetDemo/NetDemoScripts.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/colosseo/ui/ZuvColosseoUiLiterals.h"
#include "vask/zuv/common/hosts/MainSceneClasses.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/entry/EntryScene.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/header/ZuvManorHeaderLiterals.h"

namespace
{
// The game's scripts reach the channel account through the host's bridge
// functions, which the game names only through its own table.
void InstallAccountBridge()
{
    const vask::VaskLudraFunctions& host = vask::VaskLudraFunctionTable();
    vask::zuv::login::InstallVaskBridge({host._init, host._isInited, host._isLogined, host._getUserID,
                                        host._getSessionID, host._getAccount, host._isDramaAndGuideEnable,
                                        host._login, host._logout, host._showToolBar, host._hideToolBar,
                                        host._onGetPFTokenSucceed, host._onGetGamesTokenSucceed,
                                        host._onEnterGameSucceed});
}

// The battle stage's classes its bundles carry (tools/assetwriter/battle-bundles.txt).
void DeclareStageSceneClasses()
{
    namespace stage = vask::zuv::battlestage;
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
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
}

// The game's assembly with the classes its first scene and bundles carry.
void DeclareGameAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        LudraStandardAssets::DeclareStandardAssetClasses();
        netdemo::DeclareNetDemoClasses();
        vask::zuv::login::DeclareLoginSceneClasses();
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
        vask::zuv::union_::DeclareUnionSceneClasses();
        vask::zuv::mail::DeclareMailSceneClasses();
        vask::zuv::handbook::DeclareHandbookSceneClasses();
        vask::zuv::ranking::DeclareRankingSceneClasses();
        DeclareStageSceneClasses();
#ifdef LUDRA_DEVELOPER_BUILD
        vask::zuv::login::DeclareDevLoginClasses();
        vask::zuv::devscenes::DeclareDevSceneClasses();
#endif
    });
}

long gFrames = 0;
bool gVerbose = false;
std::chrono::steady_clock::time_point gStart;
bool gStarted = false;
std::string gData;
bool gRecordingDevice = false;
bool gMetalDevice = false;
std::string gFramePNG;
std::string gScreenshot;     // --screenshot: the last frame captured by the engine
int gSuperSample = 1;
bool gScreenshotAsked = false;
int gScreenshotFrames = 0;  // frames run since the screenshot was asked for
const HeadlessHost* gFrameStore = nullptr;  // the host that kept the frames, when headless
double gSoundSeconds = 0.0;
bool gSoundShort = false;  // the run ended before the sound output played gSoundSeconds
bool gSoundSeen = false;   // a sound has played, from the DSP clock gSoundFrom on
bool gUnwritten = false;   // a frame the command line asked for was not written
bool gWindowClosed = false;  // the window was closed before the run's end
uint64_t gSoundFrom = 0;

// What the Metal device was told before the first frame counted (the start
// draws one frame it does not present): the run's line counts from there.
struct MetalCounts
{
    int frames = 0;
    int passes = 0;
    int draws = 0;
};
MetalCounts gMetalBefore;

MetalCounts MetalCountsNow()
{
    mtl::Ref<mtl::Device> device = LudraGetMetalDeviceObject();
    return {LudraMetalFrameCounter(), device != nullptr ? device->PassesEncoded() : 0,
            device != nullptr ? device->DrawsEncoded() : 0};
}

// Counts the frames the controller runs.
class FrontController final : public LudraAppController
{
public:
    void repaint() override
    {
        if (!gStarted)
        {
            gStart = std::chrono::steady_clock::now();
            gStarted = true;
            if (gMetalDevice)
                gMetalBefore = MetalCountsNow();
        }
        {
            LudraEngine::RoadWorkSpan span(LudraEngine::RoadWork::Frames);
            LudraAppController::repaint();
        }
        ++gFrames;
        EndStartupPhases("first frame");
        // The mission screens' hooks, once the script runtime runs.
        if (gFrames == 1)
            vask::zuv::mission::InstallMissionScreens();
        // The display link has run once the second frame comes.
        if (gFrames == 2 && gVerbose)
        {
            std::printf("The second frame came %.1f ms after the first\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count());
            std::fflush(stdout);
        }
    }
};

// What the run prints: everything on the console, or with --log-file the
// log file and, on the console, what a person reads (Classes/PlayerConsole.h).
PlayerConsole gConsoleOnly(stdout);
roads::RoadWriter gWriter(&gConsoleOnly);
// The roads' steps: the finger, the red dots, what a screen shows.
roads::RoadSteps gSteps(gWriter, gFrames);
// The table's road the login input picked, once made.
const roads::RoadEntry* gTabledRoad = nullptr;
std::unique_ptr<roads::Road> gWalking;

// A frame the command line asked for was not written: the last frame, the
// screenshot or the battle's.
bool Unwritten()
{
    return gUnwritten || gSteps.TheBattleFrame().Unwritten();
}
// The table's roads walked beside it, and the rename the login input asks
// for, walked until they are done.
std::vector<const roads::RoadEntry*> gBesideRoads;
std::vector<std::unique_ptr<roads::Road>> gWalkingBeside;
std::unique_ptr<roads::Road> gRename;
bool gRenamed = false;
// The road to the main city, once the login input is read.
std::unique_ptr<roads::LoginRoad> gLoginRoad;

// A milestone of the run, or a problem that ends or mars it: on the console.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = roads::Formatted(format, args);
    va_end(args);
    gWriter.Milestone(std::move(line));
}

// What the run did on the way (taps, drags, settlements, the header): in the log.
void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Note(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = roads::Formatted(format, args);
    va_end(args);
    gWriter.Note(std::move(line));
}

bool ToPlayerConsole(LogType channel, const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // The sound library's fall-back to its null output (a machine without an
    // output device): the console says once what it means, the log keeps
    // the engine's error.
    static const char kNoOutputDevice[] = "FMOD failed to initialize the output device";
    if (std::strncmp(buffer, kNoOutputDevice, sizeof kNoOutputDevice - 1) == 0)
    {
        static bool said = false;
        gWriter.Console().Note(buffer);
        if (!said)
            gWriter.Console().Milestone("Sound is off: no audio output device opened");
        said = true;
        return false;
    }
    gWriter.Console().Entry(channel, buffer);
    return false;
}

// --log-file: the file keeps everything the process writes (its standard
// output and error too, unless verbose), the console what Say and the
// console's rules let through. False when the file cannot be written.
bool OpenPlayerLog(const std::string& path, bool verbose)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    std::error_code error;
    const std::string shown = std::filesystem::absolute(path, error).lexically_normal().string();
    if (verbose)
    {
        static PlayerConsole both(stdout, file, true);
        gWriter.Use(&both);
        // A crash writes what waits for the log's writer into the file too
        // (otherwise standard output, which is the file below).
        SetLogCrashDescriptor(fileno(file));
    }
    else
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int terminal = dup(STDOUT_FILENO);
        std::FILE* console = terminal >= 0 ? fdopen(terminal, "w") : nullptr;
        if (console == nullptr || dup2(fileno(file), STDOUT_FILENO) < 0 || dup2(fileno(file), STDERR_FILENO) < 0)
        {
            std::fclose(file);
            return false;
        }
        std::fclose(file);
        runstop::SetConsole(terminal);
        static PlayerConsole quiet(console, stdout, false);
        gWriter.Use(&quiet);
    }
    Say("The player's log: %s", shown.empty() ? path.c_str() : shown.c_str());
    return true;
}

// One line naming every file of the data folder that failed to load; false
// when there was one.
bool ReportDataFileFailures(const std::string& data)
{
    const int unresolved = PersistentManager::GetUnresolvedReferenceCount();
    if (unresolved > 0)
        Say("%d references in the data folder cannot be resolved and read as null", unresolved);
    const auto failures = GetDataFileFailures();
    if (failures.empty())
        return true;
    // Named inside the folder where they are in it.
    const std::string folder = std::filesystem::absolute(data).lexically_normal().string() + "/";
    std::string line = "The data folder " + data + " did not load completely:";
    for (size_t i = 0; i < failures.size(); ++i)
    {
        std::string name = failures[i].first;
        if (name.compare(0, folder.size(), folder) == 0)
            name.erase(0, folder.size());
        line += (i ? "; " : " ") + name + " (" + failures[i].second + ")";
    }
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
            c = '?';
    Say("%s", line.c_str());
    return false;
}

// The file name comes from the command line only, never from data.
void WriteLastFrame()
{
    if (gFramePNG.empty())
        return;
    if (gFrameStore == nullptr)
    {
        Say("The last frame is kept only in a headless run; %s was not written", gFramePNG.c_str());
        return;
    }
    const HeadlessHost::Frame* frame = gFrameStore->GetCurrentFrame(UIScreen::MainScreen());
    std::string problem;
    if (frame != nullptr && WriteFramePNG(gFramePNG, frame->rgba.data(), frame->width, frame->height, problem))
        Say("Wrote the last frame (%dx%d) to %s", frame->width, frame->height, gFramePNG.c_str());
    else
    {
        Say("The last frame was not written to %s: %s", gFramePNG.c_str(),
                    frame != nullptr ? problem.c_str() : "no frame was presented");
        gUnwritten = true;
    }
}

// The last frame's screenshot: asked for once the run is otherwise over; the
// frames go on until a present has captured it (a frame is presented as the
// next one starts), a few at most.
bool AskForScreenshot(bool over)
{
    if (!over || gScreenshot.empty())
        return over;
    if (!gScreenshotAsked)
    {
        QueueScreenshot(gScreenshot.c_str(), gSuperSample);
        gScreenshotAsked = true;
        gScreenshotFrames = 0;
        return false;
    }
    return !IsScreenshotQueued() || ++gScreenshotFrames > 10;
}

// The PNG's size from its header, once the writer is done with it.
void ReportScreenshot()
{
    if (!gScreenshotAsked)
        return;
    FinishAllCaptureScreenshot();
    unsigned char header[24] = {};
    FILE* file = std::fopen(gScreenshot.c_str(), "rb");
    const bool read = file != nullptr && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file != nullptr)
        std::fclose(file);
    if (!read)
    {
        Say("The screenshot was not written to %s", gScreenshot.c_str());
        gUnwritten = true;
        return;
    }
    const auto big = [&](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
               unsigned(header[at + 3]);
    };
    Say("Wrote the screenshot (%ux%u, super-sampled %d) to %s", big(16), big(20), gSuperSample, gScreenshot.c_str());
}

// Each frame: notes the DSP clock at the first frame at which a channel
// plays (it started at that clock or before), which the sound wait counts from.
void WatchForSound()
{
    const AudioManager* audio = gSoundSeconds > 0.0 && !gSoundSeen ? GetAudioManagerPtr() : nullptr;
    if (audio == nullptr || audio->GetFMODSystem() == nullptr)
        return;
    int playing = 0;
    audio->GetFMODSystem()->getChannelsPlaying(&playing);
    if (playing == 0)
        return;
    gSoundSeen = true;
    gSoundFrom = audio->GetRealDSPTime();
}

// Whether the run, its frames done, may end: at once without a sound
// wait; else once the output has played enough or the wait has run out.
bool SoundWaitOver()
{
    if (gSoundSeconds <= 0.0)
        return true;
    static const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const AudioManager* audio = GetAudioManagerPtr();
    const double played = audio != nullptr && gSoundSeen ? audio->GetOutputSecondsPlayed(gSoundFrom) : 0.0;
    if (played >= gSoundSeconds)
        return true;
    if (audio == nullptr || audio->GetFMODSystem() == nullptr || std::chrono::steady_clock::now() >= deadline)
    {
        Say("The sound output played %.3f of %.3f seconds of sound; the run ends without the rest",
                    played, gSoundSeconds);
        gSoundShort = true;
        return true;
    }
    // The frames themselves are done: leave the machine to the sound's threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

using roads::kFinger;
// The login against the channel: off without --channel-settings.
struct LoginRun
{
    bool on = false;
    long frames = 3600;  // to authorise, and then to reach the main city
    bool authorised = false;
    bool timedOut = false;
    bool over = false;         // the run may end (LoginRunOver said so once)
    int lastFrameTurns = 0;    // turns run on to keep the last frame
    std::chrono::steady_clock::time_point start;  // for the authorised line's seconds only
    long framesAtAuthorised = 0;
    bool entered = false;          // the loading entered the main city
    bool loadingFailed = false;
    long framesAtEntry = 0;
};
LoginRun gLogin;

enum class RoadStep
{
    OFF,
    TABLED,  // a road of Roads/, walked by its object (gWalking)
    DONE,
};
// Where the run stands on its road.
struct RoadRun
{
    RoadStep step = RoadStep::OFF;
    long framesAtEnd = 0;
};
// A road's limit, in the login's: the arena's battle alone plays about
// 3,900 frames.
constexpr long kRoadFrameFactor = 4;
RoadRun gRoad;

const char* RoadName()
{
    return gTabledRoad->name;
}

// The road to the main city, timed (LoginTimes.h).
LoginTimes gLoginTimes(gWriter);

void MarkRoad(const std::string& name)
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - gLogin.start).count();
    gLoginTimes.Mark(name, wall, gFrames);
}

void PrintLoginStep(const char* milestone)
{
    MarkRoad(std::string("login: ") + milestone);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gLogin.start).count();
    if (std::strcmp(milestone, "authorised") == 0 && !gLogin.authorised)
    {
        gLogin.authorised = true;
        gLogin.framesAtAuthorised = gFrames;
        Say("Login: authorised (%.2f s after the start)", seconds);
    }
    else
        Say("Login: %s", milestone);
}

void PrintEntryStep(const char* milestone)
{
    const bool entering = std::strcmp(milestone, "entered main city") == 0 && !gLogin.entered;
    if (!gLogin.entered)
        MarkRoad(std::string("loading: ") + milestone);
    if (entering)
    {
        gLogin.entered = true;
        gLogin.framesAtEntry = gFrames;
    }
    else if (std::strncmp(milestone, "loading failed", 14) == 0)
        gLogin.loadingFailed = true;
    Say("Loading: %s", milestone);
    if (entering)
        gLoginTimes.WriteTable();
}

// "key=value" lines; the values are the caller's and never printed.
bool ReadLoginInput(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    char line[4096];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
        if (const roads::RoadEntry* road = roads::FindRoad(text); road != nullptr && road->beside)
            gBesideRoads.push_back(road);
        else if (road != nullptr)
        {
            gRoad.step = RoadStep::TABLED;
            gTabledRoad = road;
        }
        else if (text.rfind("battle-seed=", 0) == 0)
            gSteps.SetBattleSeed(std::strtoull(text.c_str() + 12, nullptr, 10));
    }
    std::fclose(file);
    // The road is made once it can take what the whole input gives it.
    gSteps.SetLoginInput(std::move(lines));
    if (gTabledRoad != nullptr)
        gWalking = gTabledRoad->make(gSteps);
    for (const roads::RoadEntry* road : gBesideRoads)
        gWalkingBeside.push_back(road->make(gSteps));
    if (!gSteps.LoginInput("rename").empty())
        gRename = roads::MakeRenameRoad(gSteps);
    return !gSteps.LoginInput("account").empty();
}

using roads::CameraShowingLayer;
using roads::LabelText;
using roads::ShownMenuEntry;
using roads::ShownOne;
using roads::WithoutMarkup;

bool SeenLongEnough(LudraEngine::GameObject* target, const std::string& name)
{
    return gSteps.SeenLongEnough(target, name);
}

bool PressOn(LudraEngine::GameObject* target, const char* what, double now)
{
    return gSteps.PressOn(target, what, now);
}

using roads::ScreenPointOf;

// The frames a login's road reads: the one under each tap, kept while the
// target shows, the battle's frame and the last frame. The others are
// neither drawn nor read back (a frame the store does not keep is not
// rasterised), which takes most of a road's processor time off. A run over
// before its last frame was kept goes on for a few frames with the store
// on; the run is over when this says so.
bool KeepLoginFrames(bool over, HeadlessHost* clock)
{
    constexpr int kMostLastFrameTurns = 5;
    if (clock == nullptr)
        return over;
    const bool lastFrame = over && !gFramePNG.empty();
    const bool battleFrame = gSteps.TheBattleFrame().Keeps(gFrames);
    clock->KeepFrames(gSteps.Watching() || battleFrame || lastFrame);
    if (lastFrame && clock->GetCurrentFrame(UIScreen::MainScreen()) == nullptr &&
        gLogin.lastFrameTurns < kMostLastFrameTurns)
    {
        ++gLogin.lastFrameTurns;
        return false;
    }
    return over;
}

using roads::SettlementText;

using roads::kMenuButtonName;
using roads::ShownPast;

// A new player's first minutes: each line of the opening story tapped once
// it has shown for a moment and the story's battle watched on the stage,
// "Story: <milestone>" lines; in the main city the guide road
// (Roads/GuideRoad.cpp) follows.
struct StoryRun
{
    bool heard = false;           // the story's and the guide's events are watched
    const void* line = nullptr;   // the dialogue line shown last, only compared
    int lines = 0;                // dialogue lines shown
    bool lineTapped = true;       // the line shown was tapped
    bool inBattle = false;        // a battle shows on the stage
    bool battleFinished = false;  // the battle shown played to its end
};
StoryRun gStory;

std::string StoryText(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

void HearTheStoryAndTheGuide()
{
    if (gStory.heard)
        return;
    gStory.heard = true;
    using Story = vask::zuv::drama::DramaEvents;
    Story* story = Story::get_INS();
    story->onAfterDrama->Add(Story::AfterDrama::Handler::FromLambda([](Story::AfterDrama::Info* info) {
        vask::zuv::drama::Drama* scene = info->Sender;
        if (scene != nullptr)
            Say("Story: scene %d played (%s)", scene->get_ID(), StoryText(scene->get_Desc()).c_str());
    }));
    story->onAfterGroup->Add(Story::AfterGroup::Handler::FromLambda([](Story::AfterGroup::Info* info) {
        vask::zuv::drama::DramaGroup* group = info->Sender;
        if (group != nullptr)
            Say("Story: group %d played (%s)", group->get_ID(), StoryText(group->get_Desc()).c_str());
    }));
    // The story's battle plays to its end before the story closes it.
    using Stage = vask::zuv::battlestage::BattleStageEvents;
    Stage::get_Instance()->onBattleFinished->Add(
        Stage::FieldEvent::Handler::FromLambda([](Stage::FieldEvent::Info* info) {
            vask::zuv::battlestage::StageBattlefield* field = info->Sender;
            if (field == nullptr || !gStory.inBattle)
                return;
            gStory.battleFinished = true;
            Say("Story: the battle played to its end in round %d, won by the %s", field->get_CurrRound(),
                field->get_Winner() == vask::zuv::battle::Camp::ATTACK ? "lord's side" : "other side");
        }));

    using Guides = vask::zuv::basal::GuideEvents;
    Guides* guides = Guides::get_INS();
    guides->onGuideAppearing->Add(Guides::E::Handler::FromLambda([](Guides::E::Info* info) {
        if (info->Args != nullptr)
            Say("Guide: step %d of guide %d shows", info->Args->get_GuideStepID(), info->Args->get_GuideID());
    }));
    guides->onGuideDisappeared->Add(Guides::E::Handler::FromLambda([](Guides::E::Info* info) {
        if (info->Args == nullptr)
            return;
        Note("The guide's step %d finished", info->Args->get_GuideStepID());
    }));
}

// A battle coming on the stage and leaving it while the story plays; a
// story's battle sends no settlement.
void WatchTheStoryBattle()
{
    const bool on = vask::zuv::battlestage::BattleStage::GetCurrent() != nullptr && vask::zuv::Zuv::IsInBattle;
    if (on == gStory.inBattle)
        return;
    gStory.inBattle = on;
    if (on)
        Say("Story: the battle plays on the stage");
    else
        Say("Story: the battle closed%s, %s", gStory.battleFinished ? "" : " before its end",
            SettlementText().empty() ? "no settlement sent" : "a settlement sent");
}

// The dialogue box as a player reads it: each new line printed, then the
// box tapped once the line has shown for a moment.
void TapTheStory(double now)
{
    try
    {
        WatchTheStoryBattle();
        auto* box = ShownOne<vask::zuv::drama::DialogBoxController>();
        vask::zuv::drama::DialogContent* line = box != nullptr ? box->get_Content() : nullptr;
        if (line == nullptr)
            return;
        if (line != gStory.line)
        {
            gStory.line = line;
            gStory.lineTapped = false;
            ++gStory.lines;
            using Box = vask::zuv::drama::DialogBoxController;
            Say("Story: %s says \"%s\"", StoryText(Box::WithPlayerName(line->get_BustName())).c_str(),
                StoryText(Box::WithPlayerName(line->get_Content())).c_str());
        }
        if (gStory.lineTapped)
            return;
        const std::string what = "the dialogue's line " + std::to_string(gStory.lines);
        if (SeenLongEnough(box->boxBg, what))
            gStory.lineTapped = PressOn(box->boxBg, what.c_str(), now);
    }
    catch (const Kelto::ScriptThrow&)
    {
        Say("The story could not be tapped");
    }
}

// A road of Roads/, a frame of it; its end ends the road's stretch of the run.
void WalkTheTabledRoad(double now)
{
    if (gRoad.step != RoadStep::TABLED)
        return;
    switch (gWalking->Walk({gFrames, now, gLogin.framesAtEntry}))
    {
    case roads::RoadOutcome::WALKING:
        return;
    case roads::RoadOutcome::DONE:
        gRoad.step = RoadStep::DONE;
        gRoad.framesAtEnd = gFrames;
        return;
    case roads::RoadOutcome::FAILED:
        gRoad.step = RoadStep::DONE;
        gLogin.timedOut = true;
        return;
    }
}

// The roads beside the run's road and the rename, a frame each until it is done.
void WalkTheRoadsBeside(double now)
{
    const roads::RoadFrame frame{gFrames, now, gLogin.framesAtEntry};
    for (std::unique_ptr<roads::Road>& road : gWalkingBeside)
        if (road != nullptr && road->Walk(frame) != roads::RoadOutcome::WALKING)
            road.reset();
    if (gRename != nullptr && !gRenamed)
        gRenamed = gRename->Walk(frame) == roads::RoadOutcome::DONE;
}

// The login screen as the scenario input's player works it: with a server
// to pick, the entry box opens the list and the server's item is tapped;
// then the enter button, once a second while it shows and the login has not
// authorised (a failed step shows it again).
void TapTheLoginScreen(double now)
{
    if (gSteps.LiftFinger(now))
        return;
    if (gLogin.entered)
    {
        gSteps.NoteTheCitysRedDots();
        WalkTheTabledRoad(now);
        WalkTheRoadsBeside(now);
        return;
    }
    const roads::RoadFrame frame{gFrames, now, gLogin.framesAtEntry};
    if (gLoginRoad->OnTheDeveloperForm())
    {
        gLoginRoad->WalkTheDeveloperForm(frame);
        TapTheStory(now);
        return;
    }
    if (gLogin.authorised)
    {
        TapTheStory(now);
        gLoginRoad->TapTheNewRole(frame);
        return;
    }
    gLoginRoad->TapTheLoginScreen(frame);
}

WallHold gWallHold;

// Each frame of a login run: types the account into the login box each time
// it shows, presses the enter button, and paces the virtual clock.
void StepLogin(const HeadlessHost* clock)
{
    gLoginRoad->WatchTheTipsAndBoxes();
    HearTheStoryAndTheGuide();
    gLoginRoad->ReadTheAnnouncements();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - gLogin.start).count();
    if (gLoginRoad->TakesTheFinger())
        TapTheLoginScreen(clock != nullptr ? clock->Now() : wall);
    gLoginRoad->TypeTheAccount(gLogin.authorised);
    if (clock != nullptr)
        gWallHold.Pace(clock->Now(), wall);
}

// True, said once with the limit, when `frames` have run since the frame
// `since`: the run ends then.
bool TimedOut(long since, long frames, const char* format)
{
    if (gFrames - since < frames)
        return false;
    char said[512];
    std::snprintf(said, sizeof said, format, frames);
    Say("%s", said);
    gLogin.timedOut = true;
    return true;
}

// Whether a login run may end: its frames counted from the entry into the
// main city, or the login or the loading failed or out of frames.
bool LoginRunOver(long frames)
{
    if (gLogin.entered && gRoad.step == RoadStep::DONE)
        return gLogin.timedOut || gFrames - gRoad.framesAtEnd >= frames;
    if (gLogin.entered && gRoad.step != RoadStep::OFF)
    {
        const std::string format = std::string(RoadName()) + ": no result within %ld frames of the entry; the run ends\n";
        return TimedOut(gLogin.framesAtEntry, kRoadFrameFactor * gLogin.frames, format.c_str());
    }
    if (gLogin.entered)
    {
        if (gFrames - gLogin.framesAtEntry == 5)
            roads::NoteTheHeader(gWriter);
        if (gFrames - gLogin.framesAtEntry < frames)
            return false;
        if (gRename == nullptr || gRenamed)
            return true;
        if (!TimedOut(gLogin.framesAtEntry, gLogin.frames,
                      "Rename: the header did not show the new name within %ld frames of the entry; the run ends\n"))
            return false;
        roads::NoteTheHeader(gWriter);
        return true;
    }
    if (gLogin.loadingFailed)
    {
        gLogin.timedOut = true;
        return true;
    }
    if (gLogin.authorised)
        return TimedOut(gLogin.framesAtAuthorised, gLogin.frames,
                        "Loading: not in the main city within %ld frames of the login; the run ends\n");
    return TimedOut(0, gLogin.frames, "Login: not authorised within %ld frames; the run ends\n");
}

// The channel SDK's settings and the glue that starts it; false, said on
// the console, when the settings cannot serve.
bool StartChannel(const std::string& settingsFile, const std::string& appId)
{
    const std::optional<tarnwel::TarnwelBuildSettings> settings = tarnwel::TarnwelBuildSettings::ReadFile(settingsFile);
    if (!settings)
    {
        Say("%s: cannot read the channel settings", settingsFile.c_str());
        return false;
    }
    // A channel fake on this machine speaks plain HTTP on its secure base.
    std::string problem;
    const bool local = settings->httpsBaseURLString.rfind("http://127.0.0.1:", 0) == 0;
    if (!(local ? tarnwel::TarnwelBuildSettings::InstallForLoopbackTesting(*settings, &problem)
                : tarnwel::TarnwelBuildSettings::Install(*settings, &problem)))
    {
        Say("%s: the channel settings cannot serve: %s", settingsFile.c_str(), problem.c_str());
        return false;
    }
    tarnwel::LudraAppControllerZQ::Install({appId, settings->appKey});
    // What the assistant's poll found: the count only, never the messages.
    NotificationCenter::DefaultCenter().AddObserver(tarnwel::kZQSystemNewMessageNotification, [](const Notification&) {
        Say("Assistant: new messages %zu", tarnwel::ZQUtil::readingMsgsCount());
    });
    vask::zuv::login::InstallLoginProgress(&PrintLoginStep);
    vask::zuv::main::InstallEntryProgress(&PrintEntryStep);
    return true;
}

// The Metal run's last line: what the device on the substitute was told in
// the frames the run counted, and the pipelines and programs it made.
void ReportMetalRun()
{
    mtl::Ref<mtl::Device> device = LudraGetMetalDeviceObject();
    const MetalCounts now = MetalCountsNow();
    Say("Metal: %d frames, %d passes, %d pipelines, %d draws, %d fixed-function programs",
        now.frames - gMetalBefore.frames, now.passes - gMetalBefore.passes,
        device != nullptr ? device->PipelinesCreated() : 0, now.draws - gMetalBefore.draws,
        GfxDeviceMetal::FixedFunctionProgramCount());
}

// The status of a run the user ended (a signal, the window closed), or 0.
int StoppedStatus()
{
    if (runstop::Asked() != 0)
        return 128 + runstop::Asked();
    return gWindowClosed ? 128 + SIGINT : 0;
}

void PrintSummary()
{
    if (StoppedStatus() != 0)
    {
        // Nothing the run's end writes is written: the frame on the screen is
        // any frame. A screenshot the writer has begun is finished whole.
        if (gScreenshotAsked)
            FinishAllCaptureScreenshot();
        if (runstop::Asked() != 0)
            Say("%s at frame %ld: the run ends without its last frame", runstop::Said(runstop::Asked()), gFrames);
        else
            Say("The window was closed at frame %ld: the run ends", gFrames);
        WriteInLogOrder([] { gWriter.Console().Flush(); });
        FlushLogWriter();
        std::fflush(stdout);
        return;
    }
    const double seconds =
        gStarted ? std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count() : 0.0;
    Say("Ran %ld frame%s, average frame time %.4f ms", gFrames, gFrames == 1 ? "" : "s",
                gFrames > 0 ? seconds * 1000.0 / double(gFrames) : 0.0);
    if (gLogin.on)
        Note("Held to the wall's clock: %ld waits, %ld frames, %.2f s asleep", gWallHold.Waits(), gWallHold.Frames(),
             gWallHold.Slept());
    if (gRecordingDevice)
        Say("Presented %d frames on the recording device", GetRecordingDevicePresents());
    WriteLastFrame();
    gSteps.TheBattleFrame().ReportNotReached(gFrames, gWriter);
    ReportScreenshot();
    WriteInLogOrder([] { gWriter.Console().Flush(); });
    if (gMetalDevice)
        ReportMetalRun();
    FlushLogWriter();
    std::fflush(stdout);
}

// The engine ends the process on a failed start (status 1) or a quit
// request (0); the summary and the failed files come first.
void ExitAfterSummary(int status)
{
    if (status == 0)
        PrintSummary();
    const bool complete = ReportDataFileFailures(gData);
    WriteInLogOrder([] { gWriter.Console().Flush(); });
    // Exit destroys what the writer's thread would use.
    StopLogWriter();
    std::fflush(nullptr);
    if (status == 0 && StoppedStatus() != 0)
        std::exit(StoppedStatus());
    std::exit(status != 0 || !complete || gLogin.timedOut || Unwritten() ? (status != 0 ? status : 1) : 0);
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s --data <folder> [--frames N] [--headless] [--device <profile>] [--gfx-device recording|metal] [--frame-png <file>] [--screenshot <file> [--supersample S]] [--sound-seconds S]\n"
                 "       [--log-file <file>] [--verbose]\n"
                 "       [--channel-settings <file> --channel-app-id <id> [--login-input <file>] [--login-frames N]\n"
                 "        [--battle-frame N --battle-frame-png <file>]]\n"
                 "       [--net-demo server|client --net-master PORT]\n",
                 program);
    return 2;
}

// A file the run is to write: refused at the start, with the reason, when
// it cannot be. Tried, since a permission bit says nothing to the
// superuser: a new one is made and taken away again, an existing one opened
// to append, which changes nothing.
bool CanWrite(const char* option, const std::string& path)
{
    std::error_code error;
    const char* problem = nullptr;
    if (std::filesystem::is_directory(path, error))
        problem = "it is a folder";
    else if (std::filesystem::exists(path, error))
    {
        const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (file < 0)
            problem = std::strerror(errno);
        else
            close(file);
    }
    else
    {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0)
            problem = std::strerror(errno);
        else
        {
            close(file);
            unlink(path.c_str());
        }
    }
    if (problem == nullptr)
        return true;
    std::fprintf(stderr, "%s %s: cannot write there: %s\n", option, path.c_str(), problem);
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    // First of all: a signal before the first frame ends the process at once.
    runstop::Install();
    MarkStartupPhase("entry");
    std::string data;
    std::string device;
    long frames = 300;
    bool headless = false;
    std::string channelSettings;
    std::string channelAppId;
    std::string loginInput;
    std::string logFile;
    std::string netRole;
    std::string netMaster;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0')
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--sound-seconds") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gSoundSeconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(gSoundSeconds >= 0.0 && gSoundSeconds <= 3600.0))
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (std::strcmp(argv[i], "--channel-settings") == 0 && i + 1 < argc)
            channelSettings = argv[++i];
        else if (std::strcmp(argv[i], "--channel-app-id") == 0 && i + 1 < argc)
            channelAppId = argv[++i];
        else if (std::strcmp(argv[i], "--login-input") == 0 && i + 1 < argc)
            loginInput = argv[++i];
        else if (std::strcmp(argv[i], "--login-frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gLogin.frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || gLogin.frames < 1 || gLogin.frames > 10000000)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--verbose") == 0)
        {
            SetStartupPhasesVerbose(true);
            gVerbose = true;
        }
        else if (std::strcmp(argv[i], "--log-file") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            logFile = argv[++i];
        else if (std::strcmp(argv[i], "--frame-png") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gFramePNG = argv[++i];
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gScreenshot = argv[++i];
        else if (std::strcmp(argv[i], "--supersample") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            gSuperSample = int(std::strtol(argv[++i], &end, 10));
            if (end == argv[i] || *end != '\0' || gSuperSample < 1 || gSuperSample > 8)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--battle-frame-png") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            gSteps.TheBattleFrame().file = argv[++i];
        else if (std::strcmp(argv[i], "--battle-frame") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            roads::BattleFrame& battle = gSteps.TheBattleFrame();
            battle.at = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || battle.at < 1 || battle.at > 100000)
                return Usage(argv[0]);
        }
        else if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc)
            device = argv[++i];
        else if (std::strcmp(argv[i], "--net-demo") == 0 && i + 1 < argc)
            netRole = argv[++i];
        else if (std::strcmp(argv[i], "--net-master") == 0 && i + 1 < argc)
            netMaster = argv[++i];
        else if (std::strcmp(argv[i], "--gfx-device") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "recording") == 0)
        {
            gRecordingDevice = true;
            ++i;
        }
        else if (std::strcmp(argv[i], "--gfx-device") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "metal") == 0)
        {
            gMetalDevice = true;
            ++i;
        }
        else
            return Usage(argv[0]);
    }
    if (data.empty() || frames < 0 || frames > 100000000 || channelSettings.empty() != channelAppId.empty() ||
        (!loginInput.empty() && channelSettings.empty()))
        return Usage(argv[0]);
    // A role in the multiplayer demo plays until its last step, not for a
    // number of frames.
    if ((!netRole.empty() || !netMaster.empty()) &&
        (!channelSettings.empty() || !netdemo::ChooseRole(netRole, netMaster)))
        return Usage(argv[0]);
    if (!loginInput.empty() && !ReadLoginInput(loginInput))
    {
        std::fprintf(stderr, "%s: cannot read an account from the login input\n", loginInput.c_str());
        return 2;
    }
    gLoginRoad = std::make_unique<roads::LoginRoad>(gSteps);
    // The Metal substitute rasterises nothing: a frame's file would hold the clear colour alone.
    if (gMetalDevice && (!gFramePNG.empty() || !gScreenshot.empty()))
    {
        std::fprintf(stderr,
                     "--gfx-device metal draws no pixels: --frame-png and --screenshot need the OpenGL ES device\n");
        return 2;
    }
    const std::string& battleFrame = gSteps.TheBattleFrame().file;
    const bool battleRoad = gRoad.step == RoadStep::TABLED && gTabledRoad->battleFrame;
    if (!battleFrame.empty() && !battleRoad)
    {
        std::fprintf(stderr, "--battle-frame-png needs a battle road in the login input (road=first-battle, arena or "
                             "expedition)\n");
        return 2;
    }
    if ((!gFramePNG.empty() && !CanWrite("--frame-png", gFramePNG)) ||
        (!gScreenshot.empty() && !CanWrite("--screenshot", gScreenshot)) ||
        (!battleFrame.empty() && !CanWrite("--battle-frame-png", battleFrame)))
        return 2;
    // The name as given is the one the failure line shows; the engine gets
    // it absolute, since it changes its current directory.
    gData = data;
    char resolved[PATH_MAX];
    if (realpath(data.c_str(), resolved) != nullptr)
        data = resolved;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();

    DeviceProfile profile;
    if (!device.empty())
    {
        if (!LoadDeviceProfile(device.c_str(), profile))
        {
            std::fprintf(stderr, "%s: cannot read the device profile\n", device.c_str());
            return 2;
        }
        SetDeviceProfile(&profile);
        SetSystemVersionFlags(profile.systemVersion.c_str());
    }
    const DeviceProfile& facts = GetDeviceProfile();
    if (facts.screenWidth > 0 && facts.screenHeight > 0)
        UIScreen::SetMainScreen(facts.screenWidth, facts.screenHeight, facts.scale > 0 ? facts.scale : 1.0f);
    else
        UIScreen::SetMainScreen(1024, 768, 1);

    if (!logFile.empty() && !OpenPlayerLog(logFile, gVerbose))
    {
        std::fprintf(stderr, "%s: cannot write the player's log\n", logFile.c_str());
        return 2;
    }
    // The data folder's parent is the application bundle.
    const size_t slash = data.rfind('/');
    SetApplicationDirOverride(slash == std::string::npos ? std::string(".") : data.substr(0, slash));
    LudraSetDataFolder(data.c_str());
    LudraSetProcessExit(&ExitAfterSummary);
    // Script behaviours of the data folder run in the player loop.
    InstallPlayerScripts(&DeclareGameAssembly);
#ifdef LUDRA_DEVELOPER_BUILD
    // The channels without an account SDK log in through the developer form.
    vask::zuv::login::VaskAuthController::Install();
#endif
    InstallAccountBridge();
    if (!channelSettings.empty())
    {
        if (!StartChannel(channelSettings, channelAppId))
            return 2;
        gLogin.on = true;
        gLogin.start = std::chrono::steady_clock::now();
        gLoginTimes.Start();
    }
    // The shell's screens reach the scripts' display list.
    LudraSetDisplayListInvoker(&RecreateScriptDisplayList);
    iphone::SetFireDisplaysUpdatedInvoker(&FireScriptDisplaysUpdated);
    // Never a fallback: the recording device only when asked for.
    if (gRecordingDevice)
        RequestRecordingGfxDevice();
    if (gMetalDevice)
        LudraRequestMetalSubstitute(true);

    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    SdlHost window;
    // Lives as long as the process, like the controller below: the player
    // ends with exit() from inside the loop, and the frames it stored must
    // stay reachable, not leak from a frame of this function.
    static HeadlessHost* virtualClock = new HeadlessHost();
    ApplicationHost* host = virtualClock;
    if (!headless && hasDisplay && window.Open("Ludra"))
    {
        host = &window;
        Say("Playing in a window");
    }
    else
    {
        gFrameStore = virtualClock;
        gSteps.SetFrameStore(virtualClock);
        if (!headless && hasDisplay)
        {
            const char* x = std::getenv("DISPLAY");
            Say("No window opens on the display (%s%s): the run plays headless",
                x != nullptr ? "DISPLAY=" : "WAYLAND_DISPLAY=", x != nullptr ? x : std::getenv("WAYLAND_DISPLAY"));
        }
    }
    // No one waits for a frame of the virtual clock, so a worker that spins
    // for the next job only takes processor time from the main thread and
    // from the processes beside it (the road tests run several to a core
    // pair); it sleeps as soon as it finds none.
    if (host == virtualClock)
        SetJobWorkerSpin(std::chrono::microseconds(0));
    // A frame of the virtual clock shows the procedural textures it asked
    // for generated, however late the generation thread is on a loaded
    // machine (the sample frame's checker has a golden).
    if (host == virtualClock)
        SetProceduralCompletesEachFrame(true);
    // A road on the virtual clock counts the same frames on a loaded machine:
    // what the loading threads do finishes in the frame that waits for it,
    // so a frame's number says what it shows (the battle's frame has a golden).
    if (gLogin.on && host == virtualClock)
    {
        WWW::SetDecompressionWaitedFor(true);
        SetPreloadCompletesEachFrame(true);
    }
    // Only the last frame's file and a login's taps read the stored frames.
    virtualClock->keepFrames = !gFramePNG.empty() && !gLogin.on;
    host->shouldStop = [frames, clock = host == virtualClock ? virtualClock : nullptr] {
        runstop::FramesRun();
        if (runstop::Asked() != 0)
            return true;
        if (netdemo::HasRole())
            return netdemo::StepRole();
        WatchForSound();
        if (gLogin.on)
        {
            StepLogin(clock);
            gLoginTimes.WatchTheChannelsDelay();
            if (!gLogin.over)
                gLogin.over = LoginRunOver(frames);
            return AskForScreenshot(KeepLoginFrames(gLogin.over && SoundWaitOver(), clock));
        }
        return AskForScreenshot(gFrames >= frames && SoundWaitOver());
    };

    // The controller lives as long as the process: it is never destroyed
    // (the engine's memory manager, which serves operator new, is gone by
    // the time main returns).
    static FrontController* controller = new FrontController();
    std::vector<const char*> arguments(argv, argv + argc);
    // The device report is sent once per installation where its endpoint is set.
    InstallHardwareInfoReporter();
    MarkStartupPhase("front: options, device, host");
    const int status = LudraApplicationMain(argc, arguments.data(), *host, *controller, &ToPlayerConsole);
    gWindowClosed = host == &window && window.WasClosed();
    PrintSummary();
    const bool complete = ReportDataFileFailures(gData);
    StopLogWriter();
    if (status == 0 && StoppedStatus() != 0)
        return StoppedStatus();
    return status != 0                                                                              ? status
           : complete && !gSoundShort && !gLogin.timedOut && !Unwritten() && !netdemo::RoleFailed() ? 0
                                                                                                    : 1;
}
