// The open texts of zuv_battlestage that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_battlestage's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The battle stage's asset bundles, in the order of its bundle-name table.
inline constexpr const char* kBattleStageBundleNames[4] = {
    "battlestage_basic",
    "battlestage_ui",
    "battlestage_uniqueskill",
    "battlestage_avatarshadow",
};

// --- The tweening kit's properties: the transform's local scale and local
// --- position, and a component's float property of the name.
inline constexpr const char* kTweenKitHeight = "height";
inline constexpr const char* kTweenKitValue = "value";

// --- The battle stage's keys in the tunable values: the speed table (JSON),
// --- the player and VIP levels that unlock automatic battle.
inline constexpr const char* kStageSpeedTableKey = "BattleSpeedLevels";
inline constexpr const char* kAutoBattleLevelKey = "AutoBattleEnableLevel";
inline constexpr const char* kAutoBattleVIPLevelKey = "AutoBattleEnableVIPLevel";

// The stage grid's place: the origin's height, one cell's width and height,
// the gap between the middle and a camp's front line, the grid's slant.
inline constexpr const char* kStageOriginYKey = "BattleStageOriginY";
inline constexpr const char* kStageCellWidthKey = "BattleStageCellWidth";
inline constexpr const char* kStageCellHeightKey = "BattleStageCellHeight";
inline constexpr const char* kStageCenterDistanceKey = "BattleStageCenterDistance";
inline constexpr const char* kStageAngleKey = "BattleStageAngle";

// The energy at which a battler shows its full-energy effect; the spacing of
// the actors of one wheel, in milliseconds.
inline constexpr const char* kFullMPEffectThresholdKey = "BattleFullMPThreshold";
inline constexpr const char* kActionIntervalKey = "BattleActionInterval";

// --- The fighter figures' animator triggers, one per avatar action in the
// --- order READY, ATTACK_1 to ATTACK_5, RUN, CELEBRATE, HURT, DRAMA_1.
inline constexpr const char* kAvatarTriggerNames[10] = {
    "AvatarReady",   "AvatarAttack1", "AvatarAttack2",   "AvatarAttack3", "AvatarAttack4",
    "AvatarAttack5", "AvatarRun",     "AvatarCelebrate", "AvatarHurt",    "AvatarDrama1",
};

// --- The battle stage's prefabs: effects, figures and backgrounds by
// --- prefix and id, the figures' overhead display, the root
// --- prefab, the battle and pause screens, the three result screens, and
// --- the scene object the screens and displays go under.
inline constexpr const char* kStageEffectBundlePrefix = "battleeffect_";
inline constexpr const char* kStageBGBundlePrefix = "battlebg_";
inline constexpr const char* kStageAvatarUIName = "AvatarUI";
inline constexpr const char* kStageRootName = "BattlefieldRoot";
inline constexpr const char* kStageWidgetUIName = "BattleWidgetUI";
inline constexpr const char* kStageStopUIName = "BattleStopUI";
inline constexpr const char* kStageTotemResultUIName = "TotemSecretResultUI";
inline constexpr const char* kStageWinUIName = "BattleResultWinUI";
inline constexpr const char* kStageFailUIName = "BattleResultFailUI";
inline constexpr const char* kStageUIContainerName = "BattleUIContainer";

// The game properties' keys of the wait for a skill choice, in whole seconds.
inline constexpr const char* kStageWaitAutoKey = "battle_auto_wait_seconds";
inline constexpr const char* kStageWaitManualKey = "battle_manual_wait_seconds";

// The playback's effects of every hit and of a pluviose skill's release, the
// game properties' key of the pause after a wheel (milliseconds), and the
// sound of a figure running back to its place.
inline constexpr const char* kStageHurtEffectID = "500300";
inline constexpr const char* kStagePluvioseEffectID = "500301";
inline constexpr const char* kStageWheelEndPauseKey = "battle_wheel_end_pause";
inline constexpr const char* kStageRunSoundName = "battle_run";

// The flows' countdowns before the first wave and before later waves and
// rounds, by mode (whole seconds), and the pause before the result screen.
inline constexpr const char* kFlowBattleWaitAutoKey = "battle_first_wave_auto_wait_seconds";
inline constexpr const char* kFlowBattleWaitManualKey = "battle_first_wave_manual_wait_seconds";
inline constexpr const char* kFlowRoundWaitAutoKey = "battle_round_auto_wait_seconds";
inline constexpr const char* kFlowRoundWaitManualKey = "battle_round_manual_wait_seconds";
inline constexpr const char* kFlowResultDelayKey = "battle_result_delay_seconds";
inline constexpr const char* kVictoryMusicName = "bgm_victory";

// The view manager's tag of the battle's main camera (its loading mask's is
// zuv_fighter's, for the screens that open the stage).
inline constexpr const char* kStageCameraTag = "battle_stage_camera";
inline constexpr const char* kDefeatMusicName = "bgm_defeat";

// The battle screen: the properties key of the boss bars' colour count, the
// round counter's prefix and the waiting time's sprites.
inline constexpr const char* kBloodsColorNumKey = "battle_boss_bar_colours";
inline constexpr const char* kRoundCounterPrefix = "Round ";
inline constexpr const char* kWaitingDigitPrefix = "battle_cd_";
inline constexpr const char* kWaitingTensSprite = "battle_cd_blank";

// The battle screen's setting buttons: the speed button's sprite prefix (the
// speed level follows), the two looks of the automatic battle and bar hiding
// buttons, the message that automatic battle is off and the properties key
// of the message that it is still locked.
inline constexpr const char* kSpeedButtonSpritePrefix = "battle_speed_";
inline constexpr const char* kAutoButtonOnSprite = "battle_auto_on";
inline constexpr const char* kAutoButtonOffSprite = "battle_auto_off";
inline constexpr const char* kHideBarsButtonOnSprite = "battle_hide_bars_on";
inline constexpr const char* kHideBarsButtonOffSprite = "battle_hide_bars_off";
inline constexpr const char* kAutoBattleOffTip = "Automatic battle is off";
inline constexpr const char* kAutoBattleLockedTipKey = "battle_auto_locked_tip";

// The defeat screen's words.
inline constexpr const char* kDefeatWordSprite = "battle_word_defeat";
inline constexpr const char* kTimeOutWordSprite = "battle_word_timeout";

// The defeat screen's tips: the icon sprite's prefix (the tip's id follows)
// and the tip of a shortcut still locked ({0} the level it opens at).
inline constexpr const char* kFailTipIconPrefix = "battle_fail_tip_";
inline constexpr const char* kFailTipLevelTip = "Opens at player level {0}";

// The victory screen: the properties keys of its pop-up time and the pause
// between its parts, its sounds, the drop background of what is no goods,
// the fighter quality sprites' prefix, and the fighter item's experience
// texts.
inline constexpr const char* kResultPopSecondsKey = "battle_result_pop_seconds";
inline constexpr const char* kResultIntervalSecondsKey = "battle_result_interval_seconds";
inline constexpr const char* kResultStarSound = "battle_result_star";
inline constexpr const char* kResultExpSound = "battle_result_exp";
inline constexpr const char* kResultDropSound = "battle_result_drop";
inline constexpr const char* kResultResourceBgSprite = "battle_award_bg_resource";
inline constexpr const char* kFighterQualitySpritePrefix = "fighter_quality_";
inline constexpr const char* kResultFullExpText = "Experience full";
inline constexpr const char* kResultExpPrefix = "EXP +";

// The totem challenge's result screen: the properties keys of its pop-up
// time and the pause between its parts, and its controller's properties the
// destroyed share rises on and the banner unrolls by.
inline constexpr const char* kTotemResultPopSecondsKey = "totem_result_pop_seconds";
inline constexpr const char* kTotemResultIntervalSecondsKey = "totem_result_interval_seconds";
inline constexpr const char* kTotemResultProgressProperty = "Progress";
inline constexpr const char* kTotemResultBannerProperty = "BannerHeight";

// The lord's skill bar: the tips of a tap that chooses nothing (in the
// arena, in a guild war, and on a locked, unaffordable, unselectable or
// already selected skill), the state marks' sprites and the selectable
// mark's animator state.
inline constexpr const char* kSkillTapArenaTip = "The arena fights by itself";
inline constexpr const char* kSkillTapGuildWarTip = "The guild war fights by itself";
inline constexpr const char* kSkillLockedTip = "This skill is not learnt yet";
inline constexpr const char* kSkillLackOfMPTip = "Not enough energy for this skill";
inline constexpr const char* kSkillNotSelectableTip = "Another skill is chosen for this round";
inline constexpr const char* kSkillSelectedTip = "This skill is chosen";
inline constexpr const char* kSkillMarkLockedSprite = "battle_skill_mark_locked";
inline constexpr const char* kSkillMarkSelectableSprite = "battle_skill_mark_selectable";
inline constexpr const char* kSkillMarkSelectedSprite = "battle_skill_mark_selected";
inline constexpr const char* kSkillMarkSelectableState = "battle_skill_mark_glow";

// The unique skill's cut-in: the names of its parts' objects.
inline constexpr const char* kCutInBgName = "cut_in_backdrop";
inline constexpr const char* kCutInPortraitName = "cut_in_portrait";
inline constexpr const char* kCutInNameBgName = "cut_in_name_backdrop";
inline constexpr const char* kCutInNameName = "cut_in_skill_name";

// The older effect behaviour's animator parameters: the trigger its move's
// end fires and the flag that repeats its animation.
inline constexpr const char* kEffectMoveEndTrigger = "MoveEnd";
inline constexpr const char* kEffectRepeatFlag = "Repeat";

// The prefix of a gain the result and fighter screens show.
inline constexpr const char* kFighterGainPrefix = "+";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvBattlestageLiterals[] = {
    {"kEffectMoveEndTrigger", kEffectMoveEndTrigger, "battle stage: effect animator trigger", true},
    {"kEffectRepeatFlag", kEffectRepeatFlag, "battle stage: effect animator flag; a common word", false},
    {"kBattleStageBundleBASIC", kBattleStageBundleNames[0], "battle stage: bundle name", true},
    {"kBattleStageBundleBATTLE_UI", kBattleStageBundleNames[1], "battle stage: bundle name", true},
    {"kBattleStageBundleUNIQUE_SKILL", kBattleStageBundleNames[2], "battle stage: bundle name", true},
    {"kBattleStageBundleAVATAR_SHADOW", kBattleStageBundleNames[3], "battle stage: bundle name", true},
    {"kTweenKitHeight", kTweenKitHeight, "tweening kit: property; a common word", false},
    {"kTweenKitValue", kTweenKitValue, "tweening kit: property; a common word", false},
    {"kStageSpeedTableKey", kStageSpeedTableKey, "battle stage: tunable value key", true},
    {"kAutoBattleLevelKey", kAutoBattleLevelKey, "battle stage: tunable value key", true},
    {"kAutoBattleVIPLevelKey", kAutoBattleVIPLevelKey, "battle stage: tunable value key", true},
    {"kStageOriginYKey", kStageOriginYKey, "battle stage: tunable value key", true},
    {"kStageCellWidthKey", kStageCellWidthKey, "battle stage: tunable value key", true},
    {"kStageCellHeightKey", kStageCellHeightKey, "battle stage: tunable value key", true},
    {"kStageCenterDistanceKey", kStageCenterDistanceKey, "battle stage: tunable value key", true},
    {"kStageAngleKey", kStageAngleKey, "battle stage: tunable value key", true},
    {"kFullMPEffectThresholdKey", kFullMPEffectThresholdKey, "battle stage: tunable value key", true},
    {"kActionIntervalKey", kActionIntervalKey, "battle stage: tunable value key", true},
    {"kAvatarTriggerREADY", kAvatarTriggerNames[0], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerATTACK_1", kAvatarTriggerNames[1], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerATTACK_2", kAvatarTriggerNames[2], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerATTACK_3", kAvatarTriggerNames[3], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerATTACK_4", kAvatarTriggerNames[4], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerATTACK_5", kAvatarTriggerNames[5], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerRUN", kAvatarTriggerNames[6], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerCELEBRATE", kAvatarTriggerNames[7], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerHURT", kAvatarTriggerNames[8], "battle stage: figure animator trigger", true},
    {"kAvatarTriggerDRAMA_1", kAvatarTriggerNames[9], "battle stage: figure animator trigger", true},
    {"kStageEffectBundlePrefix", kStageEffectBundlePrefix, "battle stage: effect bundle prefix", true},
    {"kStageBGBundlePrefix", kStageBGBundlePrefix, "battle stage: background bundle prefix", true},
    {"kStageAvatarUIName", kStageAvatarUIName, "battle stage: overhead display prefab", true},
    {"kStageRootName", kStageRootName, "battle stage: root prefab", true},
    {"kStageWidgetUIName", kStageWidgetUIName, "battle stage: battle screen prefab", true},
    {"kStageStopUIName", kStageStopUIName, "battle stage: pause screen prefab", true},
    {"kStageTotemResultUIName", kStageTotemResultUIName, "battle stage: totem result screen prefab", true},
    {"kStageWinUIName", kStageWinUIName, "battle stage: victory screen prefab", true},
    {"kStageFailUIName", kStageFailUIName, "battle stage: defeat screen prefab", true},
    {"kStageUIContainerName", kStageUIContainerName, "battle stage: interface container object", true},
    {"kStageWaitAutoKey", kStageWaitAutoKey, "battle stage: tunable value key", true},
    {"kStageWaitManualKey", kStageWaitManualKey, "battle stage: tunable value key", true},
    {"kStageHurtEffectID", kStageHurtEffectID, "battle stage: hit effect id", true},
    {"kStagePluvioseEffectID", kStagePluvioseEffectID, "battle stage: pluviose release effect id", true},
    {"kStageWheelEndPauseKey", kStageWheelEndPauseKey, "battle stage: tunable value key", true},
    {"kStageRunSoundName", kStageRunSoundName, "battle stage: run sound", true},
    {"kFlowBattleWaitAutoKey", kFlowBattleWaitAutoKey, "battle flow: tunable value key", true},
    {"kFlowBattleWaitManualKey", kFlowBattleWaitManualKey, "battle flow: tunable value key", true},
    {"kFlowRoundWaitAutoKey", kFlowRoundWaitAutoKey, "battle flow: tunable value key", true},
    {"kFlowRoundWaitManualKey", kFlowRoundWaitManualKey, "battle flow: tunable value key", true},
    {"kFlowResultDelayKey", kFlowResultDelayKey, "battle flow: tunable value key", true},
    {"kVictoryMusicName", kVictoryMusicName, "battle flow: music clip", true},
    {"kStageCameraTag", kStageCameraTag, "battle stage: view manager camera tag", true},
    {"kDefeatMusicName", kDefeatMusicName, "battle flow: music clip", true},
    {"kBloodsColorNumKey", kBloodsColorNumKey, "battle screen: tunable value key", true},
    {"kRoundCounterPrefix", kRoundCounterPrefix, "battle screen: counter text", true},
    {"kWaitingDigitPrefix", kWaitingDigitPrefix, "battle screen: sprite name prefix", true},
    {"kWaitingTensSprite", kWaitingTensSprite, "battle screen: sprite name", true},
    {"kSpeedButtonSpritePrefix", kSpeedButtonSpritePrefix, "battle screen: sprite name prefix", true},
    {"kAutoButtonOnSprite", kAutoButtonOnSprite, "battle screen: sprite name", true},
    {"kAutoButtonOffSprite", kAutoButtonOffSprite, "battle screen: sprite name", true},
    {"kHideBarsButtonOnSprite", kHideBarsButtonOnSprite, "battle screen: sprite name", true},
    {"kHideBarsButtonOffSprite", kHideBarsButtonOffSprite, "battle screen: sprite name", true},
    {"kAutoBattleOffTip", kAutoBattleOffTip, "battle screen: tip text", true},
    {"kAutoBattleLockedTipKey", kAutoBattleLockedTipKey, "battle screen: tunable value key", true},
    {"kDefeatWordSprite", kDefeatWordSprite, "defeat screen: sprite name", true},
    {"kTimeOutWordSprite", kTimeOutWordSprite, "defeat screen: sprite name", true},
    {"kFailTipIconPrefix", kFailTipIconPrefix, "defeat screen: sprite name prefix", true},
    {"kFailTipLevelTip", kFailTipLevelTip, "defeat screen: tip text", true},
    {"kResultPopSecondsKey", kResultPopSecondsKey, "victory screen: tunable value key", true},
    {"kResultIntervalSecondsKey", kResultIntervalSecondsKey, "victory screen: tunable value key", true},
    {"kTotemResultPopSecondsKey", kTotemResultPopSecondsKey, "totem result screen: tunable value key", true},
    {"kTotemResultIntervalSecondsKey", kTotemResultIntervalSecondsKey, "totem result screen: tunable value key", true},
    {"kTotemResultProgressProperty", kTotemResultProgressProperty, "tweening kit: property; a common word", false},
    {"kTotemResultBannerProperty", kTotemResultBannerProperty, "tweening kit: property", true},
    {"kResultStarSound", kResultStarSound, "victory screen: sound name", true},
    {"kResultExpSound", kResultExpSound, "victory screen: sound name", true},
    {"kResultDropSound", kResultDropSound, "victory screen: sound name", true},
    {"kResultResourceBgSprite", kResultResourceBgSprite, "victory screen: sprite name", true},
    {"kFighterQualitySpritePrefix", kFighterQualitySpritePrefix, "victory screen: sprite name prefix", true},
    {"kResultFullExpText", kResultFullExpText, "victory screen: fighter item text", true},
    {"kResultExpPrefix", kResultExpPrefix, "victory screen: fighter item text", true},
    {"kSkillTapArenaTip", kSkillTapArenaTip, "skill bar: tip text", true},
    {"kSkillTapGuildWarTip", kSkillTapGuildWarTip, "skill bar: tip text", true},
    {"kSkillLockedTip", kSkillLockedTip, "skill bar: tip text", true},
    {"kSkillLackOfMPTip", kSkillLackOfMPTip, "skill bar: tip text", true},
    {"kSkillNotSelectableTip", kSkillNotSelectableTip, "skill bar: tip text", true},
    {"kSkillSelectedTip", kSkillSelectedTip, "skill bar: tip text", true},
    {"kSkillMarkLockedSprite", kSkillMarkLockedSprite, "skill bar: sprite name", true},
    {"kSkillMarkSelectableSprite", kSkillMarkSelectableSprite, "skill bar: sprite name", true},
    {"kSkillMarkSelectedSprite", kSkillMarkSelectedSprite, "skill bar: sprite name", true},
    {"kSkillMarkSelectableState", kSkillMarkSelectableState, "skill bar: animator state", true},
    {"kCutInBgName", kCutInBgName, "cut-in: object name", true},
    {"kCutInPortraitName", kCutInPortraitName, "cut-in: object name", true},
    {"kCutInNameBgName", kCutInNameBgName, "cut-in: object name", true},
    {"kCutInNameName", kCutInNameName, "cut-in: object name", true},
    {"kFighterGainPrefix", kFighterGainPrefix, "fighter screens: gain prefix; punctuation", false},
};
}  // namespace LudraLiterals
