// The open texts that two sides of the system must spell alike: code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys. Each is named here once; both sides take it from
// here, so the data written by tools/assetwriter matches the code that reads
// it by construction.
//
// Log lines and exception texts are not listed: they stay beside their code.
//
// The literal scan (LiteralRegistryTests.cpp) fails when a listed value is
// spelled as a string literal anywhere else in the project's C++ sources; a
// value too generic to scan for ("add", "N") says so in its entry.
//
// Included by engine, game, tools and tests: keep it free of includes.
#pragma once

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The asset bundle that holds it, and the prefab's asset name inside it.
inline constexpr const char* kConfigBundleName = "zuvconfig";
inline constexpr const char* kConfigPrefabName = "ZuvConfig";
// The table of tunable values (the properties text) among the packed tables.
inline constexpr const char* kPropertiesTextName = "ZuvProperties";
// The behaviour that packs the tables and Lua sources: its script class (in
// the game's assembly) and the serialized fields, in declaration order.
inline constexpr const char* kConfigManagerNamespace = "vask.zuv.main";
inline constexpr const char* kConfigManagerClass = "ZuvConfigManager";
inline constexpr const char* kConfigNumField = "configNum";
inline constexpr const char* kLuaNumField = "luaNum";
inline constexpr const char* kConfigDataField = "configData";
inline constexpr const char* kLuaDataField = "luaData";
// Removed from every Lua source name before the source is registered.
inline constexpr const char* kLuaNameStrip = ".lua";
// The properties text's markers: a comment line starts with the comment
// marker, a key ends at the first separator, a line that starts with the
// continuation marker (and has no separator) appends to the last value;
// lines end with the line end when the text is written back.
inline constexpr const char* kPropertiesComment = "#";
inline constexpr char kPropertiesSeparator = '=';
inline constexpr const char* kPropertiesContinuation = "+>";
inline constexpr const char* kPropertiesLineEnd = "\n";
// The column of a table's rows.
inline constexpr const char* kModelListKey = "ModelList";
// The domain models' tables: resources, experience, feature unlocks and the
// action texts.
inline constexpr const char* kResourceTableName = "ResourceTable";
inline constexpr const char* kExpTableName = "ExpTable";
inline constexpr const char* kFuncSysTableName = "FuncSysTable";
inline constexpr const char* kActionTableName = "ActionTable";
// The resources' purchase rules: the Lua class, the prefix of the function
// giving what one purchase brings (the prefix and the resource's item id),
// and the cost functions (the prefix, the item id, the separator and the
// cost's index).
inline constexpr const char* kResourceRulesClass = "ResourceRules";
inline constexpr const char* kResourceBaseBuyPrefix = "BaseBuyNum_";
inline constexpr const char* kResourceBuyCostPrefix = "BuyCost_";
inline constexpr const char* kResourceBuyCostSeparator = "_";

// --- The Lua binding and its host library: names the rule sources call.

// The global table of the host library.
inline constexpr const char* kLuaLibraryName = "vask";
inline constexpr const char* kLuaImport = "import";
inline constexpr const char* kLuaIndex = "index";
inline constexpr const char* kLuaInvokeFunc = "invoke";
inline constexpr const char* kLuaCreateList = "createList";
inline constexpr const char* kLuaListGet = "listGet";
inline constexpr const char* kLuaListAdd = "listAdd";
inline constexpr const char* kLuaListCount = "listCount";
inline constexpr const char* kLuaListRemove = "listRemove";
inline constexpr const char* kLuaCreateMap = "createMap";
inline constexpr const char* kLuaMapPut = "mapPut";
inline constexpr const char* kLuaMapRemove = "mapRemove";
inline constexpr const char* kLuaMapContainsKey = "mapContainsKey";
inline constexpr const char* kLuaMapCount = "mapCount";
// The first of the four results of a member read that names a host method.
inline constexpr const char* kLuaMethodMarker = "__vask_method";
// The proxy class of host objects and its initialisation method.
inline constexpr const char* kLuaProxyClass = "VaskProxy";
inline constexpr const char* kLuaProxyInit = "Bind";
// The constructor every class table carries (called with the class table).
inline constexpr const char* kLuaConstructor = "new";
// The string-conversion event the message handler asks an error value for.
inline constexpr const char* kLuaToStringEvent = "__tostring";
// Members of host lists and maps.
inline constexpr const char* kLuaMemberAdd = "add";
inline constexpr const char* kLuaMemberGet = "get";
inline constexpr const char* kLuaMemberCount = "count";
inline constexpr const char* kLuaMemberRemove = "remove";
inline constexpr const char* kLuaMemberHas = "has";

// --- The streaming-assets folder: bundle files, their manifest and
// --- information files.

inline constexpr const char* kBundleFileSuffix = ".assetbundle";
inline constexpr const char* kBundleManifestFile = "ABManifest.json";
inline constexpr const char* kBundleInfoSuffix = ".abinfo.json";
// The local address prefix in front of the streaming-assets path.
inline constexpr const char* kAssetRootPrefix = "file://";
// The common bundle, from which the main module's common widgets load.
inline constexpr const char* kCommonBundleName = "common";
// The level the game starts in (level 0, "Assets/Main.level" in the data
// the tools write), which a restart loads again.
inline constexpr const char* kStartLevelName = "Main";
// Stored keys of the manifest and information files.
inline constexpr const char* kManifestNamesKey = "ABInfoNames";
inline constexpr const char* kInfoNameKey = "ABN";
inline constexpr const char* kInfoFileSizeKey = "FS";
inline constexpr const char* kInfoDigestKey = "MD5";
inline constexpr const char* kInfoAssetListKey = "AssetInfoList";
inline constexpr const char* kAssetInstanceIDKey = "IID";
inline constexpr const char* kAssetNameKey = "N";

// --- Asset-bundle naming: the main file of a bundle that is not a scene
// --- bundle is this prefix and a stable hash of the bundle name.
inline constexpr const char* kBundleMainFilePrefix = "CAB-";
inline constexpr const char* kSceneFilePrefix = "BuildPlayer-";

// --- Web downloads: what the client sends and how it reads the platform's
// --- response-header text.

inline constexpr const char* kVersionHeader = "X-Ludra-Version";
// The engine's release version, sent in kVersionHeader and stored in files
// written without type trees.
inline constexpr const char* kEngineReleaseVersion = "1.0.0f1";
inline constexpr const char* kStatusLinePrefix = "Status: ";
inline constexpr const char* kStatusKey = "STATUS";
inline constexpr const char* kHeaderSeparator = ": ";
inline constexpr const char* kContentTypeKey = "CONTENT-TYPE";
inline constexpr const char* kCharsetMarker = "charset=";

// --- The widget toolkit: the shaders its draw calls look up by name (each
// --- base shader with a variant per number of clip regions, 1 to 4, and a
// --- texture-mask variant), the material properties the clip regions are
// --- written to, the names of its private materials and meshes, and the
// --- texts of its number formatting.

// The default shader, and the separator before a clip count.
inline constexpr const char* kWidgetDefaultShader = "Wexo/Unlit/Transparent Colored";
inline constexpr const char* kWidgetClipCountSeparator = " ";
// Seven characters: the prefix of the clip variants kept out of shader lists.
inline constexpr const char* kWidgetHiddenShaderPrefix = "Hidden/";
inline constexpr const char* kWidgetSoftClipSuffix = " (SoftClip)";
inline constexpr const char* kWidgetTextureMaskSuffix = " (TextureClip)";
// An older name of a toolkit shader, read as its current name.
inline constexpr const char* kWidgetLegacyShader = "Unlit/Premultiplied Colored";
inline constexpr const char* kWidgetLegacyShaderCurrent = "Wexo/Unlit/Premultiplied Colored";
// Premultiplied alpha is recognised by this text in a shader's name.
inline constexpr const char* kWidgetPremultipliedMarker = "Premultiplied";
// Private materials and meshes are named with this prefix.
inline constexpr const char* kWidgetObjectPrefix = "[Wexo] ";
inline constexpr const char* kWidgetDefaultMeshName = "[Wexo] Mesh";
// Per clip region 0 to 3: its rectangle and its softness and rotation.
inline constexpr const char* kWidgetClipRange[4] = {"_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange3"};
inline constexpr const char* kWidgetClipArgs[4] = {"_ClipArgs0", "_ClipArgs1", "_ClipArgs2", "_ClipArgs3"};
inline constexpr const char* kWidgetClipTexture = "_ClipTex";
inline constexpr const char* kWidgetClipSharpness = "_ClipSharpness";
// The interface layer a new root takes (by name, the first that exists),
// and the names of new roots.
inline constexpr const char* kWidgetLayerName = "UI";
inline constexpr const char* kWidgetSecondLayerName = "2D UI";
inline constexpr const char* kWidgetRootName = "UI Root";
inline constexpr const char* kWidgetRoot3DName = "UI Root (3D)";
// Joins the names of an object's path, and is the backslash key's caption.
inline constexpr const char* kWidgetPathSeparator = "\\";
// Colour codes of the text markup: two, six and eight upper-case digits.
inline constexpr const char* kWidgetHex8Format = "X2";
inline constexpr const char* kWidgetHex24Format = "X6";
inline constexpr const char* kWidgetHex32Format = "X8";
inline constexpr const char* kWidgetBinarySeparator = "|";
// The name of a new object comes from its type's name without one of these
// prefixes (the interface layer's name, the engine's script namespace); the
// name for no type.
inline constexpr const char* kWidgetTypePrefix = kWidgetLayerName;
inline constexpr const char* kWidgetEngineTypePrefix = "LudraEngine.";
inline constexpr const char* kWidgetNullTypeName = "Null";
// Warned, followed by the layer's number, when no camera renders a layer.
inline constexpr const char* kWidgetNoCameraForLayer = "No camera renders layer ";
// Warned by a root that switches off a pixel-sized camera helper below it.
// The names of new atlas entries, new and old form.
inline constexpr const char* kWidgetSpriteDefaultName = "New Sprite";
inline constexpr const char* kWidgetLegacySpriteDefaultName = "Old Sprite";
// Logged once per atlas whose replacements lead back to an atlas of the chain.
inline constexpr const char* kWidgetAtlasLoop = "The atlas's replacements loop back; the chain is cut before the repeat";
inline constexpr const char* kWidgetTweenVolumeNoSource = "TweenVolume needs an AudioSource on its game object; the tween is disabled";
// A tween that could not be added: the lead, the tween's type, the text
// before the object's path.
inline constexpr const char* kWidgetTweenAddFailed = "Unable to add ";
inline constexpr const char* kWidgetTweenAddFailedOn = " to ";
// The interface sound volume's player-preferences key; the separator of
// file paths and call names, and the slash keys' caption.
inline constexpr const char* kWidgetSoundVolumeKey = "Sound";
// The input manager's axes the input camera navigates and scrolls with by
// default, and the message a press held past the tooltip delay sends.
inline constexpr const char* kInputHorizontalAxis = "Horizontal";
inline constexpr const char* kInputVerticalAxis = "Vertical";
inline constexpr const char* kInputScrollAxis = "Mouse ScrollWheel";
inline constexpr const char* kWidgetLongPressMessage = "OnPressHeld";
inline constexpr const char* kWidgetFileSeparator = "/";
inline constexpr const char* kWidgetOrthoCameraUnderRoot = "A root scales its interface itself: the orthographic camera helper below it is switched off";

// --- The toolkit's text: the packed-font shader marker, the fixed markup
// --- codes (by length 3, 4, 5 and 6; in each the order of their effects) and
// --- the character put after a player's '[' so that it opens no code.
inline constexpr const char* kWidgetPackedFontMarker = "Packed";
inline constexpr const char* kMarkupCodes3[5] = {"[b]", "[i]", "[u]", "[s]", "[c]"};
inline constexpr const char* kMarkupCodes4[5] = {"[/b]", "[/i]", "[/u]", "[/s]", "[/c]"};
inline constexpr const char* kMarkupCodes5[2] = {"[sub]", "[sup]"};
inline constexpr const char* kMarkupCodes6[3] = {"[/sub]", "[/sup]", "[/url]"};
inline constexpr const char* kMarkupLinkStart = "[url=";
inline constexpr const char* kMarkupColorEnd = "[-]";

// --- Localisation: the player-preferences key of the language, the language
// --- and table assumed without one, the key suffixes of the touch and
// --- controller variants, the escapes of the tables' cells, the old-style
// --- comment prefix, the broadcast message and the log texts.
inline constexpr const char* kLocalizationLanguageKey = "Language";
inline constexpr const char* kLocalizationDefaultLanguage = "English";
inline constexpr const char* kLocalizationDefaultTable = "Localization";
inline constexpr const char* kLocalizationTouchSuffix = " Touch";
inline constexpr const char* kLocalizationControllerSuffix = " Controller";
inline constexpr const char* kLocalizationLineBreakEscape = "\\n";
// A line break, the properties texts' line end.
inline constexpr const char* kLocalizationLineBreak = kPropertiesLineEnd;
inline constexpr const char* kLocalizationQuoteEscape = "\"\"";
inline constexpr const char* kLocalizationQuote = "\"";
inline constexpr const char* kLocalizationCommentPrefix = "//";
inline constexpr const char* kLocalizationMessage = "OnLocalize";
inline constexpr const char* kLocalizationNoData = "Localization has no table or dictionary to look keys up in";
inline constexpr const char* kLocalizationLanguageNotFound = "Localization has no column for the language ";
inline constexpr const char* kLocalizationDuplicateKey = "Localization key ";
inline constexpr const char* kLocalizationDuplicateKeyEnd = " appears twice in the table: the later row wins";
inline constexpr const char* kLocalizationDuplicateLanguage = "Localization table refused: it names a language twice: ";
inline constexpr const char* kLocalizationBadFormat = "Localization text is no valid format, shown as it stands: ";

// --- Input fields: the texts whose presence blocks a second minus sign,
// --- full stop or apostrophe, the password masks (the second where the
// --- font has no '*'), and the warning for a justified label.
inline constexpr const char* kInputMinus = "-";
inline constexpr const char* kInputDecimalPoint = ".";
inline constexpr const char* kInputApostrophe = "'";
inline constexpr const char* kInputPasswordMask = "*";
inline constexpr const char* kInputPasswordMaskFallback = "~";
inline constexpr const char* kInputJustifiedWarning = "An input field's label cannot be justified: it is aligned left";
// What a hidden-input touch keyboard shows: typing follows it, deleting it
// deletes before the caret. The objects of a field's caret and selection.
inline constexpr const char* kInputHiddenMarker = "^";
inline constexpr const char* kInputCaretName = "Input Caret";
inline constexpr const char* kInputHighlightName = "Input Selection";

// --- The main module: its asset bundles (in the order of its bundle-name
// --- table) and the interface sounds by clip name (in the order of its
// --- audio-name table).
inline constexpr const char* kMainBundleNames[14] = {
    "uiroot",
    "login",
    "guideui",
    "boxui",
    "lockscreen",
    "icon",
    "audiomanager",
    "audio_bgm",
    "audio_bgm_battle",
    "audio_drama",
    "audio_effect",
    "audio_fighter",
    "audio_ui",
    "reconnect",
};
// --- The battle stage's asset bundles, in the order of its bundle-name table.
inline constexpr const char* kBattleStageBundleNames[4] = {
    "battlestage_basic",
    "battlestage_ui",
    "battlestage_uniqueskill",
    "battlestage_avatarshadow",
};
inline constexpr const char* kAudioNames[34] = {
    "ui_common_return",
    "ui_common_enter",
    "ui_common_click",
    "ui_campaign_switch",
    "ui_menu_open",
    "ui_common_doubtful",
    "ui_common_receive",
    "ui_common_challenge",
    "ui_package_compose",
    "ui_common_summon",
    "ui_common_evolve",
    "ui_common_raise",
    "ui_common_wear",
    "ui_ware_strength",
    "ui_ware_enchant",
    "ui_common_sold",
    "ui_treasure_openbox",
    "ui_common_openui",
    "ui_union_create",
    "ui_common_table",
    "ui_common_sweep",
    "ui_common_onbattle",
    "ui_common_offbattle",
    "ui_common_turnpage",
    "ui_mail_receive",
    "ui_campaign_select",
    "ui_battle_run",
    "ui_battle_fly",
    "ui_common_closeui",
    "ui_common_man",
    "ui_common_woman",
    "ui_role_create",
    "ui_common_windfall",
    "ui_silence",
};
// The fixed texts of the message objects' check-key forms: between a pair's
// key and value, after each index of an index list, before a composite
// order's goods and its count. The server builds the same texts.
inline constexpr const char* kDtoPairSeparator = "=";
inline constexpr const char* kDtoIndexSeparator = ",";
inline constexpr const char* kDtoCompositeGoodsPrefix = "g";
inline constexpr const char* kCountPrefix = "x";

// --- The system configuration: the access server this build talks to before
// --- any game server is chosen (its HTTPS base address, without a closing
// --- slash: the requests put one after it, and its name).
inline constexpr const char* kAccessServerHost = "https://access.zuv-game.net";
inline constexpr const char* kAccessServerName = "zuv-access";

// --- The inventory: its bundles (the inventory screen's prefab is named like
// --- the screens' bundle), its boxes' prefabs and its three tables.
inline constexpr const char* kPackagePanelBundle = "package_panel";
inline constexpr const char* kPackageIconBundle = "package_icon";
inline constexpr const char* kPackageUseBoxPrefab = "PropUsedBox";
inline constexpr const char* kPackageComposeBoxPrefab = "CompoundBox";
inline constexpr const char* kPackageBatchSellBoxPrefab = "BatchSellBox";
inline constexpr const char* kPackageDetailsPrefab = "GoodsDetails";
inline constexpr const char* kGoodsTableName = "PackageGoods";
inline constexpr const char* kEquipTableName = "PackageEquips";
inline constexpr const char* kEquipGroupTableName = "PackageEquipGroups";

// --- Missions: the screens' bundle and prefabs (the goods reward pop-up's
// among them), and the four mission tables.
inline constexpr const char* kMissionBundle = "mission_panels";
inline constexpr const char* kGoalMissionPrefab = "GoalMissionPanel";
inline constexpr const char* kDailyMissionPrefab = "DailyMissionPanel";
inline constexpr const char* kMissionRewardPrefab = "MissionRewardBox";
inline constexpr const char* kMissionGoodsRewardPrefab = "GoodsReward";
inline constexpr const char* kMissionTableNames[4] = {"DailyMissionModel", "GoalMissionModel", "ActivityMissionModel",
                                                      "OpenServiceMissionModel"};

// --- Missions: the rule class that gives a mission's reward amounts, the
// --- parts of its function names (a prefix, the row's item id, a separator
// --- and the award's index), and the operation text that stands for none.
inline constexpr const char* kMissionRewardRulesClass = "MissionRewardRule";
inline constexpr const char* kMissionRewardPrefix = "MissionReward";
inline constexpr const char* kMissionRewardSeparator = "_award_";
inline constexpr const char* kMissionNoOperation = "NO_OPERATION";

// --- Wares: the rule class of the ware formulas and the prefixes of its
// --- function names (each followed by the row's item id): strengthening,
// --- star-upgrade coins and diamonds, enchanting coins and diamonds, the
// --- next quality's and the next star's experience.
inline constexpr const char* kWareRulesClass = "WareRule";
inline constexpr const char* kWareRulePrefixes[7] = {"StrengthenCost",  "UpgradeStarCost",   "UpgradeStarDiamond",
                                                     "EnchantingCost",  "EnchantingDiamond", "NextQualityExp",
                                                     "NextStarExp"};
// --- Wares: the texts of the three ways to obtain one, the chips' purchase
// --- line ({0} the price, {1} the resource, {2} the chips missing, {3} the
// --- chip's name) and the enchanting limit's tip ({0} the level needed).
inline constexpr const char* kWareGetWayDescs[3] = {"Compose it from chips", "Exchange it for expedition points",
                                                    "Find it in the expedition shop"};
inline constexpr const char* kWareBuyDescTemplate = "Spend {0} {1} on the {2} missing {3}";
inline constexpr const char* kWareQualityLimitTip = "Enchanting further needs player level {0}";
// --- Wares: the ware, fetter and ware-set tables, the screens' bundle (the
// --- ware screen's prefab is named alike) and the prefabs of the fetter
// --- panel, the wear box, the enchanting, batch and star-upgrade panels.
inline constexpr const char* kWareTableNames[3] = {"WareModel", "FetterModel", "WareArmStoreModel"};
inline constexpr const char* kWareBundle = "ware_panel";
inline constexpr const char* kWarePrefabs[5] = {"WareFetterPanel", "WearWareBoxPanel", "WareEnchantingPanel",
                                                "WareBatchAddPanel", "WareUpgradeStarPanel"};

// --- Shops: the three tables, the shop rule class and the prefixes of its
// --- two functions (each followed by the row's shop type name), the
// --- screens' bundles and prefabs, the four game properties (the two
// --- time-limited shops' opening levels and main-city buildings) and the
// --- module's texts: the seven tab captions, the level tip ({0} the level),
// --- the refresh confirmation ({0} price, {1} refreshes done, {2} the
// --- first-refresh note, {3} the currency), the note, and the next-refresh
// --- line ({0} one of the two wordings, {1} the hour).
inline constexpr const char* kShopTableName = "ShopModel";
inline constexpr const char* kShopGoodsTableName = "ShopGoodsModel";
inline constexpr const char* kShopNPCSayTableName = "ShopNPCSayModel";
inline constexpr const char* kShopRulesClass = "ShopRule";
inline constexpr const char* kShopRefreshTimePrefix = "RefreshTimePoint";
inline constexpr const char* kShopRefreshCostPrefix = "RefreshCost";
inline constexpr const char* kShopPanelBundle = "shop_panel";
inline constexpr const char* kShopAutoSellBundle = "shop_auto_sell_panel";
inline constexpr const char* kShopBuyBoxPrefab = "ShopBuyBox";
inline constexpr const char* kExchangeBundle = "exchange_panel";
inline constexpr const char* kExchangePrefab = "ExchangePanel";
inline constexpr const char* kShopBlackMarketLevelKey = "BlackMarketOpenLevel";
inline constexpr const char* kShopMysticalLevelKey = "MysticalShopOpenLevel";
inline constexpr const char* kShopBlackMarketBuildingKey = "BlackMarketBuildingID";
inline constexpr const char* kShopMysticalBuildingKey = "MysticalShopBuildingID";
inline constexpr const char* kShopTabDescs[7] = {"Shop", "Black market", "Mystical shop", "Expedition exchange",
                                                 "Arena exchange", "Guild exchange", "Totem exchange"};
inline constexpr const char* kShopLevelTip = "This shop opens at player level {0}";
inline constexpr const char* kShopRefreshConfirm = "Refresh the goods for {0} {3}? Refreshed {1} times so far.{2}";
inline constexpr const char* kShopFirstRefreshNote = " The first refresh of the day is the cheapest.";
inline constexpr const char* kShopNextRefreshFormat = "New goods {0} at {1}:00";
inline constexpr const char* kShopNextRefreshWordings[2] = {"today", "tomorrow"};

// --- Treasure boxes: the box table, the screens' bundle (the box screen's
// --- prefab is named alike) and the award screen's prefab, and the parts of
// --- the free-draw line (label, draws left, separator, draws a day, close)
// --- and of the cool-down line (the time, then the suffix).
inline constexpr const char* kTreasureBoxTableName = "TreasureBoxModel";
inline constexpr const char* kTreasureBoxBundle = "treasurebox_basic";
inline constexpr const char* kTreasureAwardPrefab = "TreasureAwardPanel";
inline constexpr const char* kTreasureBoxFreeLabel = "Free draws (";
inline constexpr const char* kTreasureBoxFreeSeparator = " of ";
inline constexpr const char* kTreasureBoxFreeClose = ")";
inline constexpr const char* kTreasureBoxWaitSuffix = " until the next free draw";

// --- Trials: the trial table, the screens' bundle (the trial screen's prefab
// --- is named alike) and the award preview's prefab, the event's name, the
// --- four grade texts, the cool-down prefix, the three tips of the fight
// --- test, and the formation screen's two bag keys (the formation kind key
// --- is the formation module's, shared by every fight it opens).
inline constexpr const char* kTrialTableName = "TrialModel";
inline constexpr const char* kTrialBundle = "trial_panel";
inline constexpr const char* kTrialAwardPrefab = "TrialAwardPanel";
inline constexpr const char* kTrialChangedEventName = "TrialEvents.onChangedTrialDomain";
inline constexpr const char* kTrialLevelDescs[4] = {"Easy", "Normal", "Hard", "Purgatory"};
inline constexpr const char* kTrialCountDownPrefix = "Ready again in ";
inline constexpr const char* kTrialNoTimesTip = "No challenges left today";
inline constexpr const char* kTrialNoEnergyTip = "Not enough energy";
inline constexpr const char* kTrialCoolDownTip = "The trial is cooling down";
inline constexpr const char* kFormationKindKey = "FormationKind";
inline constexpr const char* kTrialIDKey = "TrialID";

// --- Formations: the formation table, the module's bundle with the
// --- formation screen's prefab (which also names the screen's avatar
// --- group), the two events' names, the formation screen's bag keys of the
// --- fights that open it (the kind key stands with the trials), the five
// --- refusals of a placement and the owner's two tips.
inline constexpr const char* kFormationTableName = "FormationModel";
inline constexpr const char* kFormationBundle = "formation_panel";
inline constexpr const char* kFormationPrefab = "FormationPanel";
inline constexpr const char* kFormationEventNames[2] = {"FormationEvents.onFormationOwnerChanged",
                                                        "FormationEvents.onFormationCompleted"};
inline constexpr const char* kCampaignLevelKey = "CampaignLevelID";
inline constexpr const char* kColosseoPlayerKey = "ColosseoTargetPlayerID";
inline constexpr const char* kColosseoTargetKey = "ColosseoTargetID";
inline constexpr const char* kExpeditionLevelKey = "ExpeditionLevelID";
inline constexpr const char* kCastleIndexKey = "UnionCastleIndex";
inline constexpr const char* kCastleLevelKey = "UnionCastleLevelID";
inline constexpr const char* kFormationDeadTip = "This fighter has fallen in this battle";
inline constexpr const char* kFormationLevelTip = " is the lowest level allowed here";
inline constexpr const char* kFormationStarTip = "This fighter has too few stars";
inline constexpr const char* kFormationQualityTip = "This fighter's quality is too low";
inline constexpr const char* kFormationGenderTip = "This fighter may not join this lineup";
inline constexpr const char* kFormationStrangerTip = "This fighter is not yours";
inline constexpr const char* kFormationFullTip = "The lineup is full";
inline constexpr const char* kFormationLordTip = "The lord must stay in this lineup";
// The formation screen's candidate frames (the prefix before a quality's
// lower-case name), the drag layer the lineup's avatars move on, and the
// operation button's two texts.
inline constexpr const char* kFormationFramePrefix = "fighterframe_";
inline constexpr const char* kFormationDragLayer = "FormationDragLayer";
inline constexpr const char* kFormationSaveText = "Save";
inline constexpr const char* kFormationBattleText = "Fight";

// --- The campaign: the nine bundles (a view's prefab is named as its
// --- bundle unless it has its own), the mop-up and the two shop tips'
// --- prefabs, and the thirteen events' names.
inline constexpr const char* kCampaignBundles[9] = {
    "campaign_panel", "campaign_shop_tip", "campaign_ranking_panel", "challenge_box_panel", "campaign_box_panel",
    "campaign_zuv_award_panel", "campaign_icon", "campaign_map", "campaign_node"};
inline constexpr const char* kCampaignMopUpPrefab = "CampaignMopUpPanel";
inline constexpr const char* kCampaignMysticalTipPrefab = "CampaignMysticalShopTip";
inline constexpr const char* kCampaignBlackMarketTipPrefab = "CampaignBlackMarketShopTip";
// The challenge panel's texts: its tips, its two confirm questions (the
// price, its resource, purchases made and allowed; the diamonds for the
// missing sweep cards) and its labels' parts.
inline constexpr const char* kCampaignNoChallengeTip = "No challenges left on this level today";
inline constexpr const char* kCampaignNoEnergyTip = "Not enough energy for this challenge";
inline constexpr const char* kCampaignMopUpLevelTip = "Mopping up opens at player level {0}";
inline constexpr const char* kCampaignVipMopTip = "Mopping up several times needs VIP level {0}";
inline constexpr const char* kCampaignBuyTimesConfirm = "Buy the challenges again for {0} {1}? Bought {2} of {3} times today.";
inline constexpr const char* kCampaignSweepDiamondConfirm = "Too few sweep cards: mop up for {0} diamonds?";
inline constexpr const char* kCampaignCostPrefix = "Energy cost: ";
inline constexpr const char* kCampaignSweepCardPrefix = "Sweep cards: ";
inline constexpr const char* kCampaignRemainPrefix = "Challenges left: ";
inline constexpr const char* kCampaignBatchSweepNone = "Mop up (none left)";
inline constexpr const char* kCampaignBatchSweepFormat = "Mop up {0} times";
inline constexpr const char* kCampaignSweepDesc = "Three stars open mopping up";
// The campaign map's node holder and node template, the four extras a node
// loads from the node bundle (the sign, the boss and normal effects, the
// star bar) and the tip of a locked level's node.
inline constexpr const char* kCampaignNodeHolderName = "CampaignNodes";
inline constexpr const char* kCampaignNodeTemplateName = "CampaignNode";
inline constexpr const char* kCampaignNodeAssets[4] = {"CampaignSign", "CampaignBossNodeEffect", "CampaignNodeEffect",
                                                       "CampaignStarBar"};
inline constexpr const char* kCampaignLockedLevelTip = "Win the levels before to open this one";
inline constexpr const char* kCampaignEventNames[13] = {
    "CampaignEvents.onChangedCampaignDomain",    "CampaignEvents.onChangedCampaignType",
    "CampaignEvents.onChangedCampaignPage",      "CampaignEvents.onOpenCampaignDetailsPanel",
    "CampaignEvents.onOpenCampaignZuvAwardPanel", "CampaignEvents.onOpenCampaignByShortcut",
    "CampaignEvents.onResetPageBtnState",        "CampaignEvents.onOpenNewChapter",
    "CampaignEvents.onLockMapClick",             "CampaignEvents.onMovePage",
    "CampaignEvents.onShowMopUpAwardCompeted",   "CampaignEvents.onMopUpRefresh",
    "CampaignEvents.onStopMopUpAwardAnimation"};

// --- The totem challenge: the totem table, the two bundles (the totem
// --- screen's prefab is named as the first), the event's name and the
// --- formation screen's totem key.
inline constexpr const char* kTotemSecretTableName = "TotemSecretModel";
inline constexpr const char* kTotemSecretBundle = "totemsecret_panel";
inline constexpr const char* kTotemSecretIconBundle = "totemsecret_icon";
inline constexpr const char* kTotemSecretChangedEventName = "TotemSecretEvents.onChangedTotemSecretDomain";
inline constexpr const char* kTotemSecretIDKey = "TotemSecretID";

// --- Activities and growth funds: the hub's and the first-charge screen's
// --- bundles and prefabs, the two fund tables, the five events' names
// --- (announcements, sign-in, opening gift, funds, switches), and the two
// --- parts around an award row's target (a level, a number of buyers).
inline constexpr const char* kActivityBundle = "activity_panel";
inline constexpr const char* kActivityPrefab = "ActivityPanel";
inline constexpr const char* kFirstChargeBundle = "first_charge_panel";
inline constexpr const char* kFirstChargePrefab = "FirstChargePanel";
inline constexpr const char* kFundTableName = "FundModel";
inline constexpr const char* kFundAwardTableName = "FundAwardModel";
inline constexpr const char* kActivityEventNames[5] = {
    "ActivityEvents.OnAnnouncementOwnerChange", "ActivityEvents.OnSignOwnerChange",
    "ActivityEvents.OnOpenGiftOwnerChange", "ActivityEvents.OnFundOwnerChanged", "ActivityEvents.OnSwitchOwnerChanged"};
inline constexpr const char* kFundLevelTarget[2] = {"Reach level ", " to claim"};
inline constexpr const char* kFundBuyerTarget[2] = {"Claim once ", " players have bought the fund"};

// --- Fighters and the campaign: the tables of the rows, the rule classes
// --- of the fighter kinds and of growth rows with the parts of their
// --- function names (a prefix, the row's item id, and for costs the
// --- separator and the entry's index), and the monster teams' marker of an
// --- empty position.
inline constexpr const char* kLordTableName = "LordModel";
inline constexpr const char* kGeneralTableName = "GeneralModel";
inline constexpr const char* kTotemTableName = "TotemModel";
inline constexpr const char* kMonsterTableName = "MonsterModel";
inline constexpr const char* kDramaFighterTableName = "DramaFighterModel";
inline constexpr const char* kGrowthTableName = "GrowthModel";
inline constexpr const char* kMonsterTeamTableName = "MonsterTeamModel";
inline constexpr const char* kCampaignLevelsTableName = "CampaignLevelsModel";
inline constexpr const char* kLuaLordRuleClass = "LordRule";
inline constexpr const char* kLuaGeneralRuleClass = "GeneralRule";
inline constexpr const char* kLuaTotemRuleClass = "TotemRule";
inline constexpr const char* kLuaGrowthRuleClass = "GrowthRule";
inline constexpr const char* kLuaGrowthMaxExpPrefix = "MaxExp";
inline constexpr const char* kLuaGrowthTopLevelPrefix = "TopLevel";
inline constexpr const char* kLuaUpStarCostPrefix = "UpStarCost";
inline constexpr const char* kLuaQualityCostPrefix = "QualityCost";
// The cost functions join their parts as the resources' do.
inline constexpr const char* kLuaCostSeparator = kResourceBuyCostSeparator;
inline constexpr const char* kMonsterTeamEmptyPosition = "--";

// --- The fighter module: the property keys of the roster's star and
// --- quality limits, the roster's two Lua functions (of the lord rows' rule
// --- class), the module's bundles and prefabs, and the upgrade tips.
inline constexpr const char* kFighterMaxStarKey = "fighterMaxStar";
inline constexpr const char* kFighterMaxQualityKey = "fighterMaxQuality";
inline constexpr const char* kLuaFighterChipNumFunc = "Fighter2ChipNum";
inline constexpr const char* kLuaUpgradeQualityLevelFunc = "UpgradeQualityLevel";
inline constexpr const char* kFighterBundle = "fighter_basic";
inline constexpr const char* kFighterIconBundle = "fighter_icon";
inline constexpr const char* kFighterReceivePrefab = "FighterReceiveView";
inline constexpr const char* kFighterGeneralPrefab = "GeneralView";
inline constexpr const char* kFighterTotemPrefab = "TotemView";
inline constexpr const char* kFighterUpgradeStarBoxPrefab = "UpgradeStarBox";
// The fighter item's frame and grade-badge sprites: the prefix and the
// quality's lower-case member name.
inline constexpr const char* kFighterItemFramePrefix = "fighteritem_";
// The star-up box's power line's title.
inline constexpr const char* kStarUpPowerTitle = "Power: ";
// The message by which a loaded box's controller takes its data.
inline constexpr const char* kBoxDataMessage = "UpdateByData";
// --- The player module: its bundles (each prefab named as its bundle), the
// --- level-up box in the fighter module's bundle and its message, the VIP
// --- level-up box in the VIP bundle, the tables.
inline constexpr const char* kPlayerVipBundle = "player_vip";
inline constexpr const char* kPlayerPanelBundle = "player_panel";
inline constexpr const char* kPlayerCreateNameBundle = "player_create_name";
inline constexpr const char* kPlayerChangeNameBundle = "player_change_name";
inline constexpr const char* kPlayerFightersPowerBundle = "player_fighters_power";
inline constexpr const char* kPlayerGiftExchangeBundle = "player_gift_exchange";
inline constexpr const char* kPlayerSelectHeadBundle = "player_select_head";
inline constexpr const char* kPlayerSysSetBundle = "player_sys_set";
inline constexpr const char* kPlayerUpgradeBoxPrefab = "PlayerUpgradeBox";
inline constexpr const char* kVIPUpgradeBoxPrefab = "VIPLevelUpgradeBox";
inline constexpr const char* kVIPLevelTableName = "VIPLevelModel";
inline constexpr const char* kLevelRightTableName = "LevelRightModel";
inline constexpr const char* kVIPExpTableName = "VIPExpModel";
inline constexpr const char* kHeadTableName = "HeadModel";
inline constexpr const char* kEnergyReminderScheduleKey = "energy_reminders";
// --- Head portraits' frames, open and locked.
inline constexpr const char* kHeadFrameOpenSprite = "head_frame_open";
inline constexpr const char* kHeadFrameLockedSprite = "head_frame_locked";
// --- The city's header: the sprite prefixes of the level and power digits
// --- and of the VIP badge (the badge alone, "0" for level 0, the level for
// --- the number), the energy's message box. A count and its maximum are
// --- parted by kBoxCountSeparator.
inline constexpr const char* kHeaderLevelDigitPrefix = "header_level_";
inline constexpr const char* kHeaderPowerDigitPrefix = "header_power_";
inline constexpr const char* kHeaderVIPPrefix = "header_vip";
inline constexpr const char* kEnergyMessageBoxPrefab = "EnergyMessageBox";
// --- The VIP screen: the digit prefixes of the browsed level and of the level
// --- buttons, the texts after the experience to go and before the next
// --- level, the top level's text, the page's selection message.
inline constexpr const char* kVIPPageDigitPrefix = "vip_page_";
inline constexpr const char* kVIPButtonDigitPrefix = "vip_button_";
inline constexpr const char* kVIPExpToGoText = " more VIP experience to reach ";
inline constexpr const char* kVIPNextLevelText = "VIP level ";
inline constexpr const char* kVIPTopLevelText = "The highest VIP level is reached";
inline constexpr const char* kVIPSelectLevelMessage = "SelectLevel";
// --- The player screen: the captions before the name, the id and the level,
// --- the experience bar's caption, the time until the energy is full (the
// --- next point's caption is the energy tip's); the gift-code box's prompt.
inline constexpr const char* kPlayerInfoNameCaption = "Name: ";
inline constexpr const char* kPlayerInfoIDCaption = "ID: ";
inline constexpr const char* kPlayerInfoLevelCaption = "Level: ";
inline constexpr const char* kPlayerInfoExpCaption = "Experience";
inline constexpr const char* kPlayerInfoFullCaption = "Full in ";
inline constexpr const char* kPlayerGiftCodePrompt = "Type a gift code";
// --- Role names: the two name tables and the maximum name length's key.
inline constexpr const char* kRoleLastNameTableName = "RoleLastName";
inline constexpr const char* kRoleFirstNameTableName = "RoleFirstName";
inline constexpr const char* kRoleNameMaxLengthKey = "role_name_max_length";
inline constexpr const char* kRoleCreateNameTitle = "Name your lord";
inline constexpr const char* kRoleCreateNameDesc = "Type a name or draw one";
// --- The change-name box: its prompt, the price's caption before the amount
// --- and the resource's name, the free-change text, the done tip; the
// --- message by which a naming panel (and the player screen) takes its player.
inline constexpr const char* kRoleChangeNamePrompt = "Type a new name";
inline constexpr const char* kRoleRenameCostCaption = "A new name costs ";
inline constexpr const char* kRoleRenameFreeText = "This change of name is free";
inline constexpr const char* kRoleRenameDoneTip = "Your name has been changed";
inline constexpr const char* kNamingPanelPlayerMessage = "set_Player";
inline constexpr const char* kFighterLordExpTip = "The lord grows with the player, not with experience goods";
inline constexpr const char* kFighterLevelCapTip = "This fighter has reached the highest level for now";
inline constexpr const char* kFighterSkillCoinTip = "Not enough coins to raise this skill";

// --- The tweening kit's properties: the transform's local scale and local
// --- position, and a component's float property of the name.

inline constexpr const char* kTweenKitScale = "scale";
inline constexpr const char* kTweenKitPosition = "position";
inline constexpr const char* kTweenKitAlpha = "alpha";
inline constexpr const char* kTweenKitHeight = "height";
inline constexpr const char* kTweenKitValue = "value";
// --- The access server: what its client and the fake spell alike.

// A form request's address holds its parameters after the last separator;
// the client posts them as the body with the form header.
inline constexpr const char* kAccessFormSeparator = "?";
inline constexpr const char* kAccessHeaderName = "Content-Type";
inline constexpr const char* kAccessFormHeaderValue = "application/x-www-form-urlencoded";
inline constexpr const char* kAccessJsonHeaderValue = "application/json";
// The channel code of this build's channel, which its platform-token
// request names in its path.
inline constexpr const char* kAccessTarnwelChannelCode = "tarnwel_ios";

// --- The account bridge: the script object the native side answers and the
// --- words it sends (both sides of the bridge spell them).
inline constexpr const char* kVaskHubName = "VaskCallbackHub";
inline constexpr const char* kVaskMessageName = "OnCallback";
inline constexpr const char* kVaskInitSucceed = "initSucceed";
inline constexpr const char* kVaskLoginSucceed = "loginSucceed";
inline constexpr const char* kVaskLogoutSucceed = "logoutSucceed";
// --- The blocked-word filter: its table, the tip that refuses a text, and
// --- what stands in for each blocked word.
inline constexpr const char* kShieldWordTableName = "ShieldWord";
inline constexpr const char* kShieldWordTip = "This text holds a word that cannot be used";
inline constexpr const char* kShieldWordMask = "***";
// --- The main module's tables of demand types and of the result codes' texts.
inline constexpr const char* kDemandTypeTableName = "DemandTypeTable";
inline constexpr const char* kSystemErrorTableName = "SystemErrorTable";
// --- The main module's event handler: the properties key of the seconds
// --- the reconnection retries before asking, the view attribute that keeps
// --- the main camera on, the handler's camera tag, the quit question, the
// --- lacking-item tip ({0}: the item's name) and the re-login log lines.
inline constexpr const char* kMainReconnectWaitKey = "RECONNECT_WAIT_TIME";
inline constexpr const char* kMainKeepCameraAttr = "KEEP_MAIN_CAMERA";
inline constexpr const char* kMainCameraTag = "MainEventHandler";
inline constexpr const char* kMainQuitQuestion = "Do you want to leave the game?";
inline constexpr const char* kMainLackingItemFormat = "Not enough {0}";
inline constexpr const char* kMainReauthorisedLog = "Logged in again after the reconnection";
inline constexpr const char* kMainReauthoriseFailedLog = "Logging in again after the reconnection failed";
// --- The standard boxes: the three box prefabs of the box bundle, the
// --- captions, the separator between a count and its maximum, and the
// --- pieces of the purchase box's texts.
inline constexpr const char* kBoxDefaultPrefab = "DefaultBox";
inline constexpr const char* kBoxBuyResPrefab = "BuyResBox";
inline constexpr const char* kBoxBuyCoinPrefab = "BuyCoinBox";
inline constexpr const char* kBoxConfirmCaption = "Confirm";
inline constexpr const char* kBoxVipCaption = "Become VIP";
inline constexpr const char* kBoxCountSeparator = " / ";
inline constexpr const char* kBuyResOfferLead = "Spend ";
inline constexpr const char* kBuyResOfferFor = " to buy ";
inline constexpr const char* kBuyResOfferEnd = "? ";
inline constexpr const char* kBuyResTimesLead = "\n(";
inline constexpr const char* kBuyResTimesEnd = " today)";
inline constexpr const char* kBuyResUsedUpLead = "Bought today: ";
inline constexpr const char* kBuyEliteResetsLead = "Elite resets today: ";
inline constexpr const char* kBuyResCountEnd = ", none left";
inline constexpr const char* kBuyResVipLine1 = "\nA higher VIP level allows more each day.";
inline constexpr const char* kBuyResVipLine2 = "\nRaise your VIP level now?";
// --- The coin box: today's purchases, each purchase row's name (its
// --- number follows), a critical purchase's multiple, the properties key
// --- of the level that buying coins needs and the tip below it.
inline constexpr const char* kCoinBoxTimesLead = "Purchases today: ";
inline constexpr const char* kCoinBoxRowName = "CoinRow";
inline constexpr const char* kCoinBoxRatePrefix = "Critical x";
inline constexpr const char* kCoinBuyLevelKey = "BUY_COIN_LEVEL";
inline constexpr const char* kCoinBuyLevelTip = " is the level that buying coins needs";
// --- The energy information box's pieces, in the order they are written.
inline constexpr const char* kEnergyTipsServerTime = "Server time: ";
inline constexpr const char* kEnergyTipsJoin = "\n\n";
inline constexpr const char* kEnergyTipsNextPoint = "Next point in ";
inline constexpr const char* kEnergyTipsFull = "\nFull in ";
inline constexpr const char* kEnergyTipsInterval = "\nOne point every ";
inline constexpr const char* kEnergyTipsMinutes = " min";
// --- The skill-unlock banner: the quality frames' sprite prefix (the
// --- quality's name in lower case follows).
inline constexpr const char* kSkillQualityFramePrefix = "skillframe_";
// --- The level-up box: its sound, the level prefix and the prefix of the
// --- opened functions' icon sprites (the function's name in lower case).
inline constexpr const char* kLevelUpSound = "player_levelup";
inline constexpr const char* kLevelUpLevelPrefix = "Lv.";
inline constexpr const char* kLevelUpFunctionIconPrefix = "func_";
// --- The icon manager: each kind's sprite-name prefix (its number follows
// --- the separator that ends it), the markers worn in front (chip, soul
// --- stone, wares of one to five stars) and the icon objects' names.
inline constexpr char kIconNameSeparator = '_';
inline constexpr const char* kIconGoodsPrefix = "goodsicon_";
inline constexpr const char* kIconSkillPrefix = "skillicon_";
inline constexpr const char* kIconStageSkillPrefix = "stageskillicon_";
inline constexpr const char* kIconFighterPrefix = "fightericon_";
inline constexpr const char* kIconCampaignPrefix = "campaignicon_";
inline constexpr const char* kIconResourcePrefix = "resourceicon_";
inline constexpr const char* kIconMissionPrefix = "missionicon_";
inline constexpr const char* kIconHeadPrefix = "headicon_";
inline constexpr const char* kIconVipExpPrefix = "vipexpicon_";
inline constexpr const char* kIconExpPrefix = "expicon_";
inline constexpr const char* kIconDecorationNames[7] = {
    "marker_chip", "marker_soulstone", "marker_star1", "marker_star2", "marker_star3", "marker_star4", "marker_star5",
};
// The icon bundle's prefab that carries the icon manager.
inline constexpr const char* kIconManagerPrefabName = "IconManager";
inline constexpr const char* kIconObjectName = "ItemIcon";
inline constexpr const char* kIconSpriteObjectName = "ItemIconSprite";
// --- The main module's shared views: each one's prefab name, or for the box
// --- containers the name of its object in the scene, in registration order.
inline constexpr const char* kSharedViewRootNames[10] = {
    "GuideView",
    "GuideMaskView",
    "GuideAnimeView",
    "WaitLoadingView",
    "MessageBoxContainer",
    "PopBoxContainer",
    "ConfirmBoxContainer",
    "ReconnectingView",
    "ReconnectView",
    "UnlockSkillTipsView",
};

// --- The skill module's tables and the skill rule: its Lua class, the
// --- prefixes of the per-row function names (a prefix, the row's item id,
// --- and for lists the separator and the entry's index).
inline constexpr const char* kEffectTableName = "EffectModel";
inline constexpr const char* kSkillShakeTableName = "SkillShakeModel";
inline constexpr const char* kBattlefieldTableName = "BattlefieldModel";
inline constexpr const char* kBattleFailTipsTableName = "BattleFailTipsModel";
inline constexpr const char* kBuffTableName = "BuffModel";
inline constexpr const char* kSkillTableName = "SkillModel";
inline constexpr const char* kLuaSkillRuleClass = "SkillRule";
inline constexpr const char* kLuaSkillSatisfyLevelPrefix = "SatisfyLevel";
inline constexpr const char* kLuaSkillDescParamPrefix = "DescParam";
inline constexpr const char* kLuaSkillUpgradeCostPrefix = "UpgradeCost";
inline constexpr const char* kLuaSkillIndexSeparator = kResourceBuyCostSeparator;
// --- The audio manager: the name of each pooled audio source's object.
inline constexpr const char* kAudioSourceObjectName = "ZuvAudioSource";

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
inline constexpr const char* kStageAvatarBundlePrefix = "battleavatar_";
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
// The view manager's tags of the battle's loading mask and main camera.
inline constexpr const char* kStageLoadingTag = "battle_stage";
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

// Every entry, for the literal scan.
// --- The loading screen and the main city: the prefabs the loading loads
// --- (the role screen from the login bundle, the city scene and its
// --- interface from the city's two bundles), the object the interface goes
// --- under, the city's music, the stored loading time, the tip of a refused
// --- game data request; the city's tunable values by key, the pointer
// --- button it drags with and the tip of a locked building.
inline constexpr const char* kRolePrefabName = "CreateRole";
inline constexpr const char* kManorBundleBasic = "manor";
inline constexpr const char* kManorBundleUI = "manorui";
inline constexpr const char* kManorScenePrefabName = "ManorScene";
inline constexpr const char* kManorUIPrefabName = "ManorUI";
inline constexpr const char* kManorUIContainerName = "ManorUIContainer";
inline constexpr const char* kManorMusicName = "bgm_manor";
inline constexpr const char* kLoadingTimeKey = "LOADING_TIME_KEY_1";
inline constexpr const char* kLoadingRetryTip = "The game data did not come: asking again";
inline constexpr const char* kManorPadKey = "manor_pad_value";
inline constexpr const char* kManorNearWidthKey = "manor_near_width";
inline constexpr const char* kManorFarWidthKey = "manor_far_width";
inline constexpr const char* kManorLeftMarginKey = "manor_left_margin";
inline constexpr const char* kManorRightMarginKey = "manor_right_margin";
inline constexpr const char* kManorMysticalBuildingKey = "manor_mystical_building";
inline constexpr const char* kManorBlackMarketBuildingKey = "manor_black_market_building";
inline constexpr const char* kManorTapRangeKey = "manor_tap_range";
inline constexpr const char* kManorPointerButton = "Fire1";
inline constexpr const char* kManorLockedTipFormat = "Opens at level {0}: {1}";
inline constexpr const char* kManorMenuIconPrefix = "manor_menu_";
inline constexpr const char* kManorUIModeAttrKey = "manor_ui_mode";

// --- The ranking module's two tables and its change event's name; the
// --- red-dot module's event name and the key of its reminder interval.
inline constexpr const char* kRankingTableName = "RankingTable";
inline constexpr const char* kRankTypeUITableName = "RankTypeUITable";
inline constexpr const char* kRankingChangeEventName = "RankingEvents.OnRankingChange";
inline constexpr const char* kContentTipEventName = "ContentTipEvents.onContentTip";
inline constexpr const char* kContentTipIntervalKey = "content_tip_request_interval";

// --- The arena: its bundle, its rank award table, the award rules' Lua
// --- class with the function prefix and separator, and its six events.
inline constexpr const char* kColosseoBundle = "colosseo";
inline constexpr const char* kColosseoRankAwardTableName = "ColosseoRankAwardModel";
inline constexpr const char* kColosseoAwardRulesClass = "ColosseoAwardRule";
inline constexpr const char* kColosseoAwardPrefix = "ColosseoAward";
inline constexpr const char* kColosseoAwardSeparator = "_pos_";
inline constexpr const char* kColosseoChangeEventName = "ColosseoEvents.OnColosseoChange";
inline constexpr const char* kColosseoCDFinishEventName = "ColosseoEvents.OnChallengeCDFinish";
inline constexpr const char* kColosseoRankPanelEventName = "ColosseoEvents.OnColosseoRankPanelChange";
inline constexpr const char* kColosseoNewRecordEventName = "ColosseoEvents.OnColosseoNewRecord";
inline constexpr const char* kColosseoRankChangeEventName = "ColosseoEvents.OnColosseoRankChange";
inline constexpr const char* kColosseoRecordChangeEventName = "ColosseoEvents.OnColosseoRecordChange";
inline constexpr const char* kColosseoMainPrefab = "colosseo_main";
inline constexpr const char* kColosseoRulePrefab = "colosseo_rule";
inline constexpr const char* kColosseoRankPrefab = "colosseo_rank";
inline constexpr const char* kColosseoRankPlayerPrefab = "colosseo_rank_player";
inline constexpr const char* kColosseoRecordPrefab = "colosseo_record";
inline constexpr const char* kColosseoRankHighPrefab = "colosseo_rank_high";
inline constexpr const char* kColosseoReenterErrorKey = "ColosseoReenterErrorCode";
inline constexpr const char* kColosseoRankGainLead = "(+";
inline constexpr const char* kColosseoRankGainTrail = " places)";
inline constexpr const char* kColosseoMyRankCaption = "Rank: ";
inline constexpr const char* kColosseoHighRankCaption = "Best rank: ";
inline constexpr const char* kColosseoClearCDQuestion = "Clear the arena cool-down now?";
inline constexpr const char* kColosseoCDTip = "The arena is cooling down; challenge again when it is over";

// --- The expedition: its bundle, its two level tables, the coin rules' Lua
// --- class with its function prefix, and the open time's prefix.
inline constexpr const char* kExpeditionBundle = "expedition_panels";
inline constexpr const char* kExpeditionLevelsTableName = "ExpeditionLevelsModel";
inline constexpr const char* kExpeditionChallangeLevelsTableName = "ExpeditionChallangeLevelsModel";
inline constexpr const char* kExpeditionCoinRulesClass = "ExpeditionCoinRule";
inline constexpr const char* kExpeditionCoinPrefix = "ExpeditionCoin";
inline constexpr const char* kExpeditionRemainTimePrefix = "Closes in ";
inline constexpr const char* kExpeditionChallengeRefusedTip = "The lord cannot fight on in this expedition";
inline constexpr const char* kExpeditionMysticalPrefab = "expedition_mystical_levels";
inline constexpr const char* kExpeditionAwardBoxPrefab = "expedition_award_box";
// The map screen's pop-up box of explanation and its tip beside a level.
inline constexpr const char* kExpeditionExplainPrefab = "expedition_explain";
inline constexpr const char* kExpeditionAwardTipPrefab = "expedition_award_tip";
// The map screen's texts: the finished chain's, the resets left, the reset
// dialogue (none left; the question around the cost, free or in diamonds),
// a level's caption before its node, the guard's name before its level, the
// revives left, and the explanation's title and text.
inline constexpr const char* kExpeditionAllPassText = "Every level of this expedition is passed";
inline constexpr const char* kExpeditionResetCountPrefix = "Resets left: ";
inline constexpr const char* kExpeditionResetCountSuffix = " today";
inline constexpr const char* kExpeditionNoResetMessage = "No expedition resets are left today";
inline constexpr const char* kExpeditionFreeResetText = "nothing";
inline constexpr const char* kExpeditionResetQuestionLead = "Start the expedition again from its first level for ";
inline constexpr const char* kExpeditionResetQuestionTrail = " now?";
inline constexpr const char* kExpeditionLevelLabelPrefix = "Stage ";
inline constexpr const char* kExpeditionGuardSeparator = "  Lv.";
inline constexpr const char* kExpeditionRevivePrefix = "Revives left: ";
inline constexpr const char* kExpeditionExplainTitle = "The expedition";
inline constexpr const char* kExpeditionExplainText =
    "Beat the guard of each stage in turn; your fighters and the guards keep the health they have left from fight "
    "to fight. Open a beaten stage's box to unlock the next.";

// --- The guild: its three bundles, the four views' prefabs, its four
// --- tables, the guild war's star total setting and the announcement shown
// --- while the chairman has written none.
inline constexpr const char* kUnionPanelBundle = "union_panels";
inline constexpr const char* kUnionActivityBundle = "union_activity";
inline constexpr const char* kUnionWarBundle = "union_war";
inline constexpr const char* kUnionPanelPrefab = "union_panel";
inline constexpr const char* kUnionMemberCheckPrefab = "union_member_check_box";
inline constexpr const char* kUnionCreatePrefab = "union_create_box";
inline constexpr const char* kUnionWarPrefab = "union_war_panel";
inline constexpr const char* kUnionLevelTableName = "UnionLevels";
inline constexpr const char* kUnionBuildTableName = "UnionBuilds";
inline constexpr const char* kUnionWarCastleLevelTableName = "UnionWarCastleLevels";
inline constexpr const char* kUnionWarCastleTableName = "UnionWarCastles";
inline constexpr const char* kUnionWarMaxStarKey = "union_war_max_star";
inline constexpr const char* kUnionDefaultNotice = "Welcome to our guild!";

struct Literal
{
    const char* name;
    const char* value;
    const char* use;
    // False for a value too generic to search the sources for.
    bool scanned;
};

inline constexpr Literal kAll[] = {
    {"kConfigBundleName", kConfigBundleName, "configuration prefab: bundle name", true},
    {"kConfigPrefabName", kConfigPrefabName, "configuration prefab: asset name", true},
    {"kPropertiesTextName", kPropertiesTextName, "configuration prefab: properties text", true},
    {"kConfigManagerNamespace", kConfigManagerNamespace, "configuration prefab: script namespace", true},
    {"kConfigManagerClass", kConfigManagerClass, "configuration prefab: script class", true},
    {"kConfigNumField", kConfigNumField, "configuration prefab: field", true},
    {"kLuaNumField", kLuaNumField, "configuration prefab: field", true},
    {"kConfigDataField", kConfigDataField, "configuration prefab: field", true},
    {"kLuaDataField", kLuaDataField, "configuration prefab: field", true},
    {"kLuaNameStrip", kLuaNameStrip, "configuration prefab: Lua names; a file extension", false},
    {"kPropertiesComment", kPropertiesComment, "properties text: comment marker; punctuation", false},
    {"kPropertiesContinuation", kPropertiesContinuation, "properties text: continuation marker; punctuation", false},
    {"kPropertiesLineEnd", kPropertiesLineEnd, "properties text: line end; a control character", false},
    {"kModelListKey", kModelListKey, "configuration tables: row column", true},
    {"kResourceTableName", kResourceTableName, "configuration tables: resources", true},
    {"kExpTableName", kExpTableName, "configuration tables: experience", true},
    {"kFuncSysTableName", kFuncSysTableName, "configuration tables: feature unlocks", true},
    {"kActionTableName", kActionTableName, "configuration tables: action texts", true},
    {"kResourceRulesClass", kResourceRulesClass, "resource rules: Lua class", true},
    {"kResourceBaseBuyPrefix", kResourceBaseBuyPrefix, "resource rules: function prefix", true},
    {"kResourceBuyCostPrefix", kResourceBuyCostPrefix, "resource rules: function prefix", true},
    {"kResourceBuyCostSeparator", kResourceBuyCostSeparator, "resource rules: separator; punctuation", false},
    {"kLuaLibraryName", kLuaLibraryName, "Lua host library: global; also the game's namespace root", false},
    {"kLuaImport", kLuaImport, "Lua host library: function; a common word", false},
    {"kLuaIndex", kLuaIndex, "Lua host library: function; a common word", false},
    {"kLuaInvokeFunc", kLuaInvokeFunc, "Lua host library: function; a common word", false},
    {"kLuaCreateList", kLuaCreateList, "Lua host library: function", true},
    {"kLuaListGet", kLuaListGet, "Lua host library: function", true},
    {"kLuaListAdd", kLuaListAdd, "Lua host library: function", true},
    {"kLuaListCount", kLuaListCount, "Lua host library: function", true},
    {"kLuaListRemove", kLuaListRemove, "Lua host library: function", true},
    {"kLuaCreateMap", kLuaCreateMap, "Lua host library: function", true},
    {"kLuaMapPut", kLuaMapPut, "Lua host library: function", true},
    {"kLuaMapRemove", kLuaMapRemove, "Lua host library: function", true},
    {"kLuaMapContainsKey", kLuaMapContainsKey, "Lua host library: function", true},
    {"kLuaMapCount", kLuaMapCount, "Lua host library: function", true},
    {"kLuaMethodMarker", kLuaMethodMarker, "Lua host library: method marker", true},
    {"kLuaProxyClass", kLuaProxyClass, "Lua binding: proxy class", true},
    {"kLuaProxyInit", kLuaProxyInit, "Lua binding: proxy initialisation; a common word", false},
    {"kLuaConstructor", kLuaConstructor, "Lua binding: constructor; a common word", false},
    {"kLuaToStringEvent", kLuaToStringEvent, "Lua binding: metamethod event; Lua's own name", false},
    {"kLuaMemberAdd", kLuaMemberAdd, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberGet", kLuaMemberGet, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberCount", kLuaMemberCount, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberRemove", kLuaMemberRemove, "Lua binding: list and map member; a common word", false},
    {"kLuaMemberHas", kLuaMemberHas, "Lua binding: map member; a common word", false},
    {"kBundleFileSuffix", kBundleFileSuffix, "streaming assets: bundle file suffix", true},
    {"kBundleManifestFile", kBundleManifestFile, "streaming assets: manifest file", true},
    {"kBundleInfoSuffix", kBundleInfoSuffix, "streaming assets: information file suffix", true},
    {"kTweenKitScale", kTweenKitScale, "tweening kit: property; a common word", false},
    {"kTweenKitPosition", kTweenKitPosition, "tweening kit: property; a common word", false},
    {"kTweenKitAlpha", kTweenKitAlpha, "tweening kit: property; a common word", false},
    {"kTweenKitHeight", kTweenKitHeight, "tweening kit: property; a common word", false},
    {"kTweenKitValue", kTweenKitValue, "tweening kit: property; a common word", false},
    {"kAssetRootPrefix", kAssetRootPrefix, "streaming assets: address prefix; a URL scheme", false},
    {"kCommonBundleName", kCommonBundleName, "streaming assets: common bundle; a common word", false},
    {"kStartLevelName", kStartLevelName, "levels: the start level; a common word", false},
    {"kManifestNamesKey", kManifestNamesKey, "streaming assets: manifest key", true},
    {"kInfoNameKey", kInfoNameKey, "streaming assets: information key; three letters", false},
    {"kInfoFileSizeKey", kInfoFileSizeKey, "streaming assets: information key; two letters", false},
    {"kInfoDigestKey", kInfoDigestKey, "streaming assets: information key; the digest's name", false},
    {"kInfoAssetListKey", kInfoAssetListKey, "streaming assets: information key", true},
    {"kAssetInstanceIDKey", kAssetInstanceIDKey, "streaming assets: asset key; three letters", false},
    {"kAssetNameKey", kAssetNameKey, "streaming assets: asset key; one letter", false},
    {"kBundleMainFilePrefix", kBundleMainFilePrefix, "asset-bundle naming: main file", true},
    {"kSceneFilePrefix", kSceneFilePrefix, "asset-bundle naming: scene files", true},
    {"kVersionHeader", kVersionHeader, "web downloads: request header", true},
    {"kEngineReleaseVersion", kEngineReleaseVersion, "web downloads and serialized files: release version", true},
    {"kStatusLinePrefix", kStatusLinePrefix, "web downloads: status line", true},
    {"kStatusKey", kStatusKey, "web downloads: status key; a common word", false},
    {"kHeaderSeparator", kHeaderSeparator, "web downloads: key-value separator; punctuation", false},
    {"kContentTypeKey", kContentTypeKey, "web downloads: content-type key", true},
    {"kCharsetMarker", kCharsetMarker, "web downloads: charset marker", true},
    {"kWidgetDefaultShader", kWidgetDefaultShader, "widget toolkit: default shader", true},
    {"kWidgetClipCountSeparator", kWidgetClipCountSeparator, "widget toolkit: clip-count separator; a space", false},
    {"kWidgetHiddenShaderPrefix", kWidgetHiddenShaderPrefix, "widget toolkit: hidden shader prefix; the engine's own", false},
    {"kWidgetSoftClipSuffix", kWidgetSoftClipSuffix, "widget toolkit: soft-clip shader suffix", true},
    {"kWidgetTextureMaskSuffix", kWidgetTextureMaskSuffix, "widget toolkit: texture-mask shader suffix", true},
    {"kWidgetLegacyShader", kWidgetLegacyShader, "widget toolkit: legacy shader name", true},
    {"kWidgetLegacyShaderCurrent", kWidgetLegacyShaderCurrent, "widget toolkit: its current name", true},
    {"kWidgetPremultipliedMarker", kWidgetPremultipliedMarker, "widget toolkit: premultiplied marker; a common word", false},
    {"kWidgetObjectPrefix", kWidgetObjectPrefix, "widget toolkit: private material and mesh prefix", true},
    {"kWidgetDefaultMeshName", kWidgetDefaultMeshName, "widget toolkit: default mesh name", true},
    {"kWidgetClipRange0", kWidgetClipRange[0], "widget toolkit: clip property", true},
    {"kWidgetClipRange1", kWidgetClipRange[1], "widget toolkit: clip property", true},
    {"kWidgetClipRange2", kWidgetClipRange[2], "widget toolkit: clip property", true},
    {"kWidgetClipRange3", kWidgetClipRange[3], "widget toolkit: clip property", true},
    {"kWidgetClipArgs0", kWidgetClipArgs[0], "widget toolkit: clip property", true},
    {"kWidgetClipArgs1", kWidgetClipArgs[1], "widget toolkit: clip property", true},
    {"kWidgetClipArgs2", kWidgetClipArgs[2], "widget toolkit: clip property", true},
    {"kWidgetClipArgs3", kWidgetClipArgs[3], "widget toolkit: clip property", true},
    {"kWidgetClipTexture", kWidgetClipTexture, "widget toolkit: clip texture property", true},
    {"kWidgetClipSharpness", kWidgetClipSharpness, "widget toolkit: legacy sharpness property", true},
    {"kWidgetLayerName", kWidgetLayerName, "widget toolkit: interface layer; two letters", false},
    {"kWidgetSecondLayerName", kWidgetSecondLayerName, "widget toolkit: second interface layer", true},
    {"kWidgetRootName", kWidgetRootName, "widget toolkit: new root's name", true},
    {"kWidgetRoot3DName", kWidgetRoot3DName, "widget toolkit: new 3D root's name", true},
    {"kWidgetPathSeparator", kWidgetPathSeparator, "widget toolkit: path separator; punctuation", false},
    {"kWidgetHex8Format", kWidgetHex8Format, "widget toolkit: colour code format; a format specifier", false},
    {"kWidgetHex24Format", kWidgetHex24Format, "widget toolkit: colour code format; a format specifier", false},
    {"kWidgetHex32Format", kWidgetHex32Format, "widget toolkit: colour code format; a format specifier", false},
    {"kWidgetBinarySeparator", kWidgetBinarySeparator, "widget toolkit: binary group separator; punctuation", false},
    {"kWidgetEngineTypePrefix", kWidgetEngineTypePrefix, "widget toolkit: type-name prefix; the engine's namespace", false},
    {"kWidgetNullTypeName", kWidgetNullTypeName, "widget toolkit: type name of none; a common word", false},
    {"kWidgetNoCameraForLayer", kWidgetNoCameraForLayer, "widget toolkit: warning without a camera", true},
    {"kWidgetOrthoCameraUnderRoot", kWidgetOrthoCameraUnderRoot, "widget toolkit: warning of a root", true},
    {"kWidgetSpriteDefaultName", kWidgetSpriteDefaultName, "widget toolkit: new atlas entry's name", true},
    {"kWidgetLegacySpriteDefaultName", kWidgetLegacySpriteDefaultName, "widget toolkit: old atlas entry's name", true},
    {"kWidgetAtlasLoop", kWidgetAtlasLoop, "widget toolkit: error of a looping atlas chain", true},
    {"kWidgetTweenVolumeNoSource", kWidgetTweenVolumeNoSource, "widget toolkit: error of a volume tween without a source", true},
    {"kWidgetSoundVolumeKey", kWidgetSoundVolumeKey, "widget toolkit: sound volume key; a common word", false},
    {"kInputHorizontalAxis", kInputHorizontalAxis, "input manager: axis name; a common word", false},
    {"kInputVerticalAxis", kInputVerticalAxis, "input manager: axis name; a common word", false},
    {"kInputScrollAxis", kInputScrollAxis, "input manager: axis name; the input manager spells it too", false},
    {"kWidgetLongPressMessage", kWidgetLongPressMessage, "widget toolkit: long-press message", true},
    {"kWidgetFileSeparator", kWidgetFileSeparator, "widget toolkit: file separator; punctuation", false},
    {"kWidgetTweenAddFailed", kWidgetTweenAddFailed, "widget toolkit: tween error lead; common words", false},
    {"kWidgetTweenAddFailedOn", kWidgetTweenAddFailedOn, "widget toolkit: tween error; a common word", false},
    {"kWidgetPackedFontMarker", kWidgetPackedFontMarker, "widget text: packed-font marker; a common word", false},
    {"kMarkupBoldOn", kMarkupCodes3[0], "widget text: markup code; three characters", false},
    {"kMarkupItalicOn", kMarkupCodes3[1], "widget text: markup code; three characters", false},
    {"kMarkupUnderlineOn", kMarkupCodes3[2], "widget text: markup code; three characters", false},
    {"kMarkupStrikeOn", kMarkupCodes3[3], "widget text: markup code; three characters", false},
    {"kMarkupIgnoreColorOn", kMarkupCodes3[4], "widget text: markup code; three characters", false},
    {"kMarkupBoldOff", kMarkupCodes4[0], "widget text: markup code", true},
    {"kMarkupItalicOff", kMarkupCodes4[1], "widget text: markup code", true},
    {"kMarkupUnderlineOff", kMarkupCodes4[2], "widget text: markup code", true},
    {"kMarkupStrikeOff", kMarkupCodes4[3], "widget text: markup code", true},
    {"kMarkupIgnoreColorOff", kMarkupCodes4[4], "widget text: markup code", true},
    {"kMarkupSubscriptOn", kMarkupCodes5[0], "widget text: markup code", true},
    {"kMarkupSuperscriptOn", kMarkupCodes5[1], "widget text: markup code", true},
    {"kMarkupSubscriptOff", kMarkupCodes6[0], "widget text: markup code", true},
    {"kMarkupSuperscriptOff", kMarkupCodes6[1], "widget text: markup code", true},
    {"kMarkupLinkEnd", kMarkupCodes6[2], "widget text: markup code", true},
    {"kMarkupLinkStart", kMarkupLinkStart, "widget text: link code start", true},
    {"kMarkupColorEnd", kMarkupColorEnd, "widget text: end-of-colour code; punctuation", false},
    {"kLocalizationLanguageKey", kLocalizationLanguageKey, "localisation: preferences key; a common word", false},
    {"kLocalizationDefaultLanguage", kLocalizationDefaultLanguage, "localisation: default language; a common word", false},
    {"kLocalizationDefaultTable", kLocalizationDefaultTable, "localisation: default table asset; a common word", false},
    {"kLocalizationTouchSuffix", kLocalizationTouchSuffix, "localisation: touch variant suffix", true},
    {"kLocalizationControllerSuffix", kLocalizationControllerSuffix, "localisation: controller variant suffix", true},
    {"kLocalizationLineBreakEscape", kLocalizationLineBreakEscape, "localisation: line-break escape; an escape sequence", false},
    {"kLocalizationQuoteEscape", kLocalizationQuoteEscape, "localisation: quote escape; punctuation", false},
    {"kLocalizationQuote", kLocalizationQuote, "localisation: quote; punctuation", false},
    {"kLocalizationCommentPrefix", kLocalizationCommentPrefix, "localisation: comment prefix; punctuation", false},
    {"kLocalizationMessage", kLocalizationMessage, "localisation: broadcast message", true},
    {"kLocalizationNoData", kLocalizationNoData, "localisation: error without tables", true},
    {"kLocalizationLanguageNotFound", kLocalizationLanguageNotFound, "localisation: warning of a missing language", true},
    {"kLocalizationDuplicateKey", kLocalizationDuplicateKey, "localisation: duplicate-key warning, start", true},
    {"kLocalizationDuplicateKeyEnd", kLocalizationDuplicateKeyEnd, "localisation: duplicate-key warning, end", true},
    {"kLocalizationDuplicateLanguage", kLocalizationDuplicateLanguage, "localisation: refused table error", true},
    {"kLocalizationBadFormat", kLocalizationBadFormat, "localisation: bad format warning", true},
    {"kInputMinus", kInputMinus, "input field: minus sign; punctuation", false},
    {"kInputDecimalPoint", kInputDecimalPoint, "input field: decimal point; punctuation", false},
    {"kInputApostrophe", kInputApostrophe, "input field: apostrophe; punctuation", false},
    {"kInputPasswordMask", kInputPasswordMask, "input field: password mask; punctuation", false},
    {"kInputPasswordMaskFallback", kInputPasswordMaskFallback, "input field: fallback password mask; punctuation", false},
    {"kInputJustifiedWarning", kInputJustifiedWarning, "input field: justified label warning", true},
    {"kInputHiddenMarker", kInputHiddenMarker, "input field: hidden-input marker; punctuation", false},
    {"kInputCaretName", kInputCaretName, "input field: caret object name", true},
    {"kInputHighlightName", kInputHighlightName, "input field: selection object name", true},
    {"kMainBundleUIRoot", kMainBundleNames[0], "main module: bundle name; a common word", false},
    {"kMainBundleLOGIN", kMainBundleNames[1], "main module: bundle name; a common word", false},
    {"kMainBundleGUIDE_UI", kMainBundleNames[2], "main module: bundle name", true},
    {"kMainBundleBOX_UI", kMainBundleNames[3], "main module: bundle name", true},
    {"kMainBundleLOCK_SCREEN", kMainBundleNames[4], "main module: bundle name", true},
    {"kMainBundleICON", kMainBundleNames[5], "main module: bundle name; a common word", false},
    {"kMainBundleAudioManager", kMainBundleNames[6], "main module: bundle name", true},
    {"kMainBundleAudio_BGM", kMainBundleNames[7], "main module: bundle name", true},
    {"kMainBundleAudio_BGM_Battle", kMainBundleNames[8], "main module: bundle name", true},
    {"kMainBundleAudio_Drama", kMainBundleNames[9], "main module: bundle name", true},
    {"kMainBundleAudio_Effect", kMainBundleNames[10], "main module: bundle name", true},
    {"kMainBundleAudio_Fighter", kMainBundleNames[11], "main module: bundle name", true},
    {"kMainBundleAudio_UI", kMainBundleNames[12], "main module: bundle name", true},
    {"kMainBundleReconnect", kMainBundleNames[13], "main module: bundle name; a common word", false},
    {"kBattleStageBundleBASIC", kBattleStageBundleNames[0], "battle stage: bundle name", true},
    {"kBattleStageBundleBATTLE_UI", kBattleStageBundleNames[1], "battle stage: bundle name", true},
    {"kBattleStageBundleUNIQUE_SKILL", kBattleStageBundleNames[2], "battle stage: bundle name", true},
    {"kBattleStageBundleAVATAR_SHADOW", kBattleStageBundleNames[3], "battle stage: bundle name", true},
    {"kAudioCOMMON_RETURN", kAudioNames[0], "main module: interface sound", true},
    {"kAudioCOMMON_ENTER", kAudioNames[1], "main module: interface sound", true},
    {"kAudioCOMMON_CLICK", kAudioNames[2], "main module: interface sound", true},
    {"kAudioCAMPAIGN_SWITCH", kAudioNames[3], "main module: interface sound", true},
    {"kAudioMENU_OPEN", kAudioNames[4], "main module: interface sound", true},
    {"kAudioCOMMON_DOUBTFUL", kAudioNames[5], "main module: interface sound", true},
    {"kAudioCOMMON_RECEIVE", kAudioNames[6], "main module: interface sound", true},
    {"kAudioCOMMON_CHALLENGE", kAudioNames[7], "main module: interface sound", true},
    {"kAudioPACKAGE_COMPOSE", kAudioNames[8], "main module: interface sound", true},
    {"kAudioCOMMON_SUMMON", kAudioNames[9], "main module: interface sound", true},
    {"kAudioCOMMON_EVOLVE", kAudioNames[10], "main module: interface sound", true},
    {"kAudioCOMMON_RAISE", kAudioNames[11], "main module: interface sound", true},
    {"kAudioCOMMON_WEAR", kAudioNames[12], "main module: interface sound", true},
    {"kAudioWARE_STRENGTH", kAudioNames[13], "main module: interface sound", true},
    {"kAudioWARE_ENCHANT", kAudioNames[14], "main module: interface sound", true},
    {"kAudioCOMMON_SOLD", kAudioNames[15], "main module: interface sound", true},
    {"kAudioTREASURE_OPENBOX", kAudioNames[16], "main module: interface sound", true},
    {"kAudioCOMMON_OPENUI", kAudioNames[17], "main module: interface sound", true},
    {"kAudioUNION_CREATE", kAudioNames[18], "main module: interface sound", true},
    {"kAudioCOMMON_TABLE", kAudioNames[19], "main module: interface sound", true},
    {"kAudioCOMMON_SWEEP", kAudioNames[20], "main module: interface sound", true},
    {"kAudioCOMMON_ONBATTLE", kAudioNames[21], "main module: interface sound", true},
    {"kAudioCOMMON_OFFBATTLE", kAudioNames[22], "main module: interface sound", true},
    {"kAudioCOMMON_TURNPAGE", kAudioNames[23], "main module: interface sound", true},
    {"kAudioMAIL_RECEIVE", kAudioNames[24], "main module: interface sound", true},
    {"kAudioCAMPAIGN_SELECT", kAudioNames[25], "main module: interface sound", true},
    {"kAudioBATTLE_RUN", kAudioNames[26], "main module: interface sound", true},
    {"kAudioBATTLE_FLY", kAudioNames[27], "main module: interface sound", true},
    {"kAudioCOMMON_CLOSEUI", kAudioNames[28], "main module: interface sound", true},
    {"kAudioCOMMON_MAN", kAudioNames[29], "main module: interface sound", true},
    {"kAudioCOMMON_WOMAN", kAudioNames[30], "main module: interface sound", true},
    {"kAudioROLE_CREATE", kAudioNames[31], "main module: interface sound", true},
    {"kAudioCOMMON_WINDFALL", kAudioNames[32], "main module: interface sound", true},
    {"kAudioSILENCE", kAudioNames[33], "main module: interface sound", true},
    {"kDtoPairSeparator", kDtoPairSeparator, "check-key forms: pair separator; punctuation", false},
    {"kDtoIndexSeparator", kDtoIndexSeparator, "check-key forms: index separator; punctuation", false},
    {"kDtoCompositeGoodsPrefix", kDtoCompositeGoodsPrefix, "check-key forms: goods prefix; one letter", false},
    {"kCountPrefix", kCountPrefix, "count prefix: check-key forms and award lines; one letter", false},
    {"kAccessServerHost", kAccessServerHost, "system configuration: access server address", true},
    {"kAccessServerName", kAccessServerName, "system configuration: access server name", true},
    {"kPackagePanelBundle", kPackagePanelBundle, "inventory: bundle and prefab name", true},
    {"kPackageIconBundle", kPackageIconBundle, "inventory: bundle name", true},
    {"kPackageUseBoxPrefab", kPackageUseBoxPrefab, "inventory: prefab name", true},
    {"kPackageComposeBoxPrefab", kPackageComposeBoxPrefab, "inventory: prefab name", true},
    {"kPackageBatchSellBoxPrefab", kPackageBatchSellBoxPrefab, "inventory: prefab name", true},
    {"kPackageDetailsPrefab", kPackageDetailsPrefab, "inventory: prefab name", true},
    {"kGoodsTableName", kGoodsTableName, "inventory: table name", true},
    {"kEquipTableName", kEquipTableName, "inventory: table name", true},
    {"kEquipGroupTableName", kEquipGroupTableName, "inventory: table name", true},
    {"kMissionBundle", kMissionBundle, "missions: bundle name", true},
    {"kGoalMissionPrefab", kGoalMissionPrefab, "missions: prefab name", true},
    {"kDailyMissionPrefab", kDailyMissionPrefab, "missions: prefab name", true},
    {"kMissionRewardPrefab", kMissionRewardPrefab, "missions: prefab name", true},
    {"kMissionGoodsRewardPrefab", kMissionGoodsRewardPrefab, "missions: prefab name", true},
    {"kMissionTableNames0", kMissionTableNames[0], "missions: table name", true},
    {"kMissionTableNames1", kMissionTableNames[1], "missions: table name", true},
    {"kMissionTableNames2", kMissionTableNames[2], "missions: table name", true},
    {"kMissionTableNames3", kMissionTableNames[3], "missions: table name", true},
    {"kMissionRewardRulesClass", kMissionRewardRulesClass, "missions: Lua rule class", true},
    {"kMissionRewardPrefix", kMissionRewardPrefix, "missions: Lua function prefix", true},
    {"kMissionRewardSeparator", kMissionRewardSeparator, "missions: Lua function separator; punctuation", false},
    {"kMissionNoOperation", kMissionNoOperation, "missions: no operation", true},
    {"kWareRulesClass", kWareRulesClass, "wares: Lua rule class", true},
    {"kWareRulePrefixes0", kWareRulePrefixes[0], "wares: Lua function prefix", true},
    {"kWareRulePrefixes1", kWareRulePrefixes[1], "wares: Lua function prefix", true},
    {"kWareRulePrefixes2", kWareRulePrefixes[2], "wares: Lua function prefix", true},
    {"kWareRulePrefixes3", kWareRulePrefixes[3], "wares: Lua function prefix", true},
    {"kWareRulePrefixes4", kWareRulePrefixes[4], "wares: Lua function prefix", true},
    {"kWareRulePrefixes5", kWareRulePrefixes[5], "wares: Lua function prefix", true},
    {"kWareRulePrefixes6", kWareRulePrefixes[6], "wares: Lua function prefix", true},
    {"kWareGetWayDescs0", kWareGetWayDescs[0], "wares: obtain-way text", true},
    {"kWareGetWayDescs1", kWareGetWayDescs[1], "wares: obtain-way text", true},
    {"kWareGetWayDescs2", kWareGetWayDescs[2], "wares: obtain-way text", true},
    {"kWareBuyDescTemplate", kWareBuyDescTemplate, "wares: purchase line", true},
    {"kWareQualityLimitTip", kWareQualityLimitTip, "wares: enchanting limit tip", true},
    {"kWareTableNames0", kWareTableNames[0], "wares: table name", true},
    {"kWareTableNames1", kWareTableNames[1], "wares: table name", true},
    {"kWareTableNames2", kWareTableNames[2], "wares: table name", true},
    {"kWareBundle", kWareBundle, "wares: bundle and prefab name", true},
    {"kWarePrefabs0", kWarePrefabs[0], "wares: prefab name", true},
    {"kWarePrefabs1", kWarePrefabs[1], "wares: prefab name", true},
    {"kWarePrefabs2", kWarePrefabs[2], "wares: prefab name", true},
    {"kWarePrefabs3", kWarePrefabs[3], "wares: prefab name", true},
    {"kWarePrefabs4", kWarePrefabs[4], "wares: prefab name", true},
    {"kShopTableName", kShopTableName, "shops: table name", true},
    {"kShopGoodsTableName", kShopGoodsTableName, "shops: table name", true},
    {"kShopNPCSayTableName", kShopNPCSayTableName, "shops: table name", true},
    {"kShopRulesClass", kShopRulesClass, "shops: Lua rule class", true},
    {"kShopRefreshTimePrefix", kShopRefreshTimePrefix, "shops: Lua function prefix", true},
    {"kShopRefreshCostPrefix", kShopRefreshCostPrefix, "shops: Lua function prefix", true},
    {"kShopPanelBundle", kShopPanelBundle, "shops: bundle and prefab name", true},
    {"kShopAutoSellBundle", kShopAutoSellBundle, "shops: bundle and prefab name", true},
    {"kShopBuyBoxPrefab", kShopBuyBoxPrefab, "shops: prefab name", true},
    {"kExchangeBundle", kExchangeBundle, "shops: bundle name", true},
    {"kExchangePrefab", kExchangePrefab, "shops: prefab name", true},
    {"kShopBlackMarketLevelKey", kShopBlackMarketLevelKey, "shops: game property key", true},
    {"kShopMysticalLevelKey", kShopMysticalLevelKey, "shops: game property key", true},
    {"kShopBlackMarketBuildingKey", kShopBlackMarketBuildingKey, "shops: game property key", true},
    {"kShopMysticalBuildingKey", kShopMysticalBuildingKey, "shops: game property key", true},
    {"kShopTabDescs0", kShopTabDescs[0], "shops: tab caption; a common word", false},
    {"kShopTabDescs1", kShopTabDescs[1], "shops: tab caption", true},
    {"kShopTabDescs2", kShopTabDescs[2], "shops: tab caption", true},
    {"kShopTabDescs3", kShopTabDescs[3], "shops: tab caption", true},
    {"kShopTabDescs4", kShopTabDescs[4], "shops: tab caption", true},
    {"kShopTabDescs5", kShopTabDescs[5], "shops: tab caption", true},
    {"kShopTabDescs6", kShopTabDescs[6], "shops: tab caption", true},
    {"kShopLevelTip", kShopLevelTip, "shops: level tip", true},
    {"kShopRefreshConfirm", kShopRefreshConfirm, "shops: refresh confirmation", true},
    {"kShopFirstRefreshNote", kShopFirstRefreshNote, "shops: first-refresh note", true},
    {"kShopNextRefreshFormat", kShopNextRefreshFormat, "shops: next-refresh line", true},
    {"kShopNextRefreshWordings0", kShopNextRefreshWordings[0], "shops: next-refresh wording; a common word", false},
    {"kShopNextRefreshWordings1", kShopNextRefreshWordings[1], "shops: next-refresh wording; a common word", false},
    {"kTreasureBoxTableName", kTreasureBoxTableName, "treasure boxes: table name", true},
    {"kTreasureBoxBundle", kTreasureBoxBundle, "treasure boxes: bundle and prefab name", true},
    {"kTreasureAwardPrefab", kTreasureAwardPrefab, "treasure boxes: prefab name", true},
    {"kTreasureBoxFreeLabel", kTreasureBoxFreeLabel, "treasure boxes: free-draw label", true},
    {"kTreasureBoxFreeSeparator", kTreasureBoxFreeSeparator, "treasure boxes: free-draw separator; a common word", false},
    {"kTreasureBoxFreeClose", kTreasureBoxFreeClose, "treasure boxes: free-draw close; a common word", false},
    {"kTreasureBoxWaitSuffix", kTreasureBoxWaitSuffix, "treasure boxes: cool-down suffix", true},
    {"kTrialTableName", kTrialTableName, "trials: table name", true},
    {"kTrialBundle", kTrialBundle, "trials: bundle and prefab name", true},
    {"kTrialAwardPrefab", kTrialAwardPrefab, "trials: prefab name", true},
    {"kTrialChangedEventName", kTrialChangedEventName, "trials: event name", true},
    {"kTrialLevelDescs0", kTrialLevelDescs[0], "trials: grade text; a common word", false},
    {"kTrialLevelDescs1", kTrialLevelDescs[1], "trials: grade text; a common word", false},
    {"kTrialLevelDescs2", kTrialLevelDescs[2], "trials: grade text; a common word", false},
    {"kTrialLevelDescs3", kTrialLevelDescs[3], "trials: grade text", true},
    {"kTrialCountDownPrefix", kTrialCountDownPrefix, "trials: cool-down prefix", true},
    {"kTrialNoTimesTip", kTrialNoTimesTip, "trials: fight tip", true},
    {"kTrialNoEnergyTip", kTrialNoEnergyTip, "trials: fight tip", true},
    {"kTrialCoolDownTip", kTrialCoolDownTip, "trials: fight tip", true},
    {"kFormationKindKey", kFormationKindKey, "formation screen: bag key", true},
    {"kTrialIDKey", kTrialIDKey, "trials: formation bag key", true},
    {"kFormationTableName", kFormationTableName, "formations: table name", true},
    {"kFormationBundle", kFormationBundle, "formations: bundle name", true},
    {"kFormationPrefab", kFormationPrefab, "formations: prefab and avatar group name", true},
    {"kFormationEventNames0", kFormationEventNames[0], "formations: event name", true},
    {"kFormationEventNames1", kFormationEventNames[1], "formations: event name", true},
    {"kCampaignLevelKey", kCampaignLevelKey, "campaign: formation bag key", true},
    {"kColosseoPlayerKey", kColosseoPlayerKey, "arena: formation bag key", true},
    {"kColosseoTargetKey", kColosseoTargetKey, "arena: formation bag key", true},
    {"kExpeditionLevelKey", kExpeditionLevelKey, "expedition: formation bag key", true},
    {"kCastleIndexKey", kCastleIndexKey, "guild war: formation bag key", true},
    {"kCastleLevelKey", kCastleLevelKey, "guild war: formation bag key", true},
    {"kFormationDeadTip", kFormationDeadTip, "formations: refusal tip", true},
    {"kFormationLevelTip", kFormationLevelTip, "formations: refusal tip after the level", true},
    {"kFormationStarTip", kFormationStarTip, "formations: refusal tip", true},
    {"kFormationQualityTip", kFormationQualityTip, "formations: refusal tip", true},
    {"kFormationGenderTip", kFormationGenderTip, "formations: refusal tip", true},
    {"kFormationStrangerTip", kFormationStrangerTip, "formations: refusal tip", true},
    {"kFormationFullTip", kFormationFullTip, "formations: owner tip", true},
    {"kFormationLordTip", kFormationLordTip, "formations: owner tip", true},
    {"kFormationFramePrefix", kFormationFramePrefix, "formation screen: candidate frame sprite prefix", true},
    {"kFormationDragLayer", kFormationDragLayer, "formation screen: drag layer object name", true},
    {"kFormationSaveText", kFormationSaveText, "formation screen: operation text; a common word", false},
    {"kFormationBattleText", kFormationBattleText, "formation screen: operation text; a common word", false},
    {"kCampaignBundles0", kCampaignBundles[0], "campaign: bundle name", true},
    {"kCampaignBundles1", kCampaignBundles[1], "campaign: bundle name", true},
    {"kCampaignBundles2", kCampaignBundles[2], "campaign: bundle name", true},
    {"kCampaignBundles3", kCampaignBundles[3], "campaign: bundle name", true},
    {"kCampaignBundles4", kCampaignBundles[4], "campaign: bundle name", true},
    {"kCampaignBundles5", kCampaignBundles[5], "campaign: bundle name", true},
    {"kCampaignBundles6", kCampaignBundles[6], "campaign: bundle name", true},
    {"kCampaignBundles7", kCampaignBundles[7], "campaign: bundle name", true},
    {"kCampaignBundles8", kCampaignBundles[8], "campaign: bundle name", true},
    {"kCampaignMopUpPrefab", kCampaignMopUpPrefab, "campaign: prefab name", true},
    {"kCampaignNodeHolderName", kCampaignNodeHolderName, "campaign map: node holder name", true},
    {"kCampaignNodeTemplateName", kCampaignNodeTemplateName, "campaign map: node template name", true},
    {"kCampaignNodeAssets0", kCampaignNodeAssets[0], "campaign map: node sign asset", true},
    {"kCampaignNodeAssets1", kCampaignNodeAssets[1], "campaign map: boss node effect asset", true},
    {"kCampaignNodeAssets2", kCampaignNodeAssets[2], "campaign map: node effect asset", true},
    {"kCampaignNodeAssets3", kCampaignNodeAssets[3], "campaign map: star bar asset", true},
    {"kCampaignLockedLevelTip", kCampaignLockedLevelTip, "campaign map: locked level tip", true},
    {"kCampaignMysticalTipPrefab", kCampaignMysticalTipPrefab, "campaign: prefab name", true},
    {"kCampaignBlackMarketTipPrefab", kCampaignBlackMarketTipPrefab, "campaign: prefab name", true},
    {"kCampaignNoChallengeTip", kCampaignNoChallengeTip, "campaign: challenge panel text", true},
    {"kCampaignNoEnergyTip", kCampaignNoEnergyTip, "campaign: challenge panel text", true},
    {"kCampaignMopUpLevelTip", kCampaignMopUpLevelTip, "campaign: challenge panel text", true},
    {"kCampaignVipMopTip", kCampaignVipMopTip, "campaign: challenge panel text", true},
    {"kCampaignBuyTimesConfirm", kCampaignBuyTimesConfirm, "campaign: challenge panel text", true},
    {"kCampaignSweepDiamondConfirm", kCampaignSweepDiamondConfirm, "campaign: challenge panel text", true},
    {"kCampaignCostPrefix", kCampaignCostPrefix, "campaign: challenge panel text", true},
    {"kCampaignSweepCardPrefix", kCampaignSweepCardPrefix, "campaign: challenge panel text", true},
    {"kCampaignRemainPrefix", kCampaignRemainPrefix, "campaign: challenge panel text", true},
    {"kCampaignBatchSweepNone", kCampaignBatchSweepNone, "campaign: challenge panel text", true},
    {"kCampaignBatchSweepFormat", kCampaignBatchSweepFormat, "campaign: challenge panel text", true},
    {"kCampaignSweepDesc", kCampaignSweepDesc, "campaign: challenge panel text", true},
    {"kCampaignEventNames0", kCampaignEventNames[0], "campaign: event name", true},
    {"kCampaignEventNames1", kCampaignEventNames[1], "campaign: event name", true},
    {"kCampaignEventNames2", kCampaignEventNames[2], "campaign: event name", true},
    {"kCampaignEventNames3", kCampaignEventNames[3], "campaign: event name", true},
    {"kCampaignEventNames4", kCampaignEventNames[4], "campaign: event name", true},
    {"kCampaignEventNames5", kCampaignEventNames[5], "campaign: event name", true},
    {"kCampaignEventNames6", kCampaignEventNames[6], "campaign: event name", true},
    {"kCampaignEventNames7", kCampaignEventNames[7], "campaign: event name", true},
    {"kCampaignEventNames8", kCampaignEventNames[8], "campaign: event name", true},
    {"kCampaignEventNames9", kCampaignEventNames[9], "campaign: event name", true},
    {"kCampaignEventNames10", kCampaignEventNames[10], "campaign: event name", true},
    {"kCampaignEventNames11", kCampaignEventNames[11], "campaign: event name", true},
    {"kCampaignEventNames12", kCampaignEventNames[12], "campaign: event name", true},
    {"kTotemSecretTableName", kTotemSecretTableName, "totem challenge: table name", true},
    {"kTotemSecretBundle", kTotemSecretBundle, "totem challenge: bundle and prefab name", true},
    {"kTotemSecretIconBundle", kTotemSecretIconBundle, "totem challenge: bundle name", true},
    {"kTotemSecretChangedEventName", kTotemSecretChangedEventName, "totem challenge: event name", true},
    {"kTotemSecretIDKey", kTotemSecretIDKey, "totem challenge: formation bag key", true},
    {"kActivityBundle", kActivityBundle, "activities: bundle name", true},
    {"kActivityPrefab", kActivityPrefab, "activities: prefab name", true},
    {"kFirstChargeBundle", kFirstChargeBundle, "activities: bundle name", true},
    {"kFirstChargePrefab", kFirstChargePrefab, "activities: prefab name", true},
    {"kFundTableName", kFundTableName, "growth funds: table name", true},
    {"kFundAwardTableName", kFundAwardTableName, "growth funds: table name", true},
    {"kActivityEventNames0", kActivityEventNames[0], "activities: event name", true},
    {"kActivityEventNames1", kActivityEventNames[1], "activities: event name", true},
    {"kActivityEventNames2", kActivityEventNames[2], "activities: event name", true},
    {"kActivityEventNames3", kActivityEventNames[3], "activities: event name", true},
    {"kActivityEventNames4", kActivityEventNames[4], "activities: event name", true},
    {"kFundLevelTarget0", kFundLevelTarget[0], "growth funds: level target text", true},
    {"kFundLevelTarget1", kFundLevelTarget[1], "growth funds: level target text", true},
    {"kFundBuyerTarget0", kFundBuyerTarget[0], "growth funds: buyer target text", true},
    {"kFundBuyerTarget1", kFundBuyerTarget[1], "growth funds: buyer target text", true},
    {"kLordTableName", kLordTableName, "fighter rows: table name", true},
    {"kGeneralTableName", kGeneralTableName, "fighter rows: table name", true},
    {"kTotemTableName", kTotemTableName, "fighter rows: table name", true},
    {"kMonsterTableName", kMonsterTableName, "fighter rows: table name", true},
    {"kDramaFighterTableName", kDramaFighterTableName, "fighter rows: table name", true},
    {"kGrowthTableName", kGrowthTableName, "fighter rows: table name", true},
    {"kMonsterTeamTableName", kMonsterTeamTableName, "monster teams: table name", true},
    {"kCampaignLevelsTableName", kCampaignLevelsTableName, "campaign levels: table name", true},
    {"kLuaLordRuleClass", kLuaLordRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaGeneralRuleClass", kLuaGeneralRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaTotemRuleClass", kLuaTotemRuleClass, "fighter rows: Lua rule class", true},
    {"kLuaGrowthRuleClass", kLuaGrowthRuleClass, "growth rows: Lua rule class", true},
    {"kLuaGrowthMaxExpPrefix", kLuaGrowthMaxExpPrefix, "growth rows: Lua function prefix", true},
    {"kLuaGrowthTopLevelPrefix", kLuaGrowthTopLevelPrefix, "growth rows: Lua function prefix", true},
    {"kLuaUpStarCostPrefix", kLuaUpStarCostPrefix, "fighter rows: Lua function prefix", true},
    {"kLuaQualityCostPrefix", kLuaQualityCostPrefix, "fighter rows: Lua function prefix", true},
    {"kMonsterTeamEmptyPosition", kMonsterTeamEmptyPosition, "monster teams: empty position; punctuation", false},
    {"kFighterMaxStarKey", kFighterMaxStarKey, "fighter roster: properties key", true},
    {"kFighterMaxQualityKey", kFighterMaxQualityKey, "fighter roster: properties key", true},
    {"kLuaFighterChipNumFunc", kLuaFighterChipNumFunc, "fighter roster: Lua function", true},
    {"kLuaUpgradeQualityLevelFunc", kLuaUpgradeQualityLevelFunc, "fighter roster: Lua function", true},
    {"kFighterBundle", kFighterBundle, "fighter module: bundle name", true},
    {"kFighterIconBundle", kFighterIconBundle, "fighter module: bundle name", true},
    {"kFighterReceivePrefab", kFighterReceivePrefab, "fighter module: prefab name", true},
    {"kFighterGeneralPrefab", kFighterGeneralPrefab, "fighter module: prefab name", true},
    {"kFighterTotemPrefab", kFighterTotemPrefab, "fighter module: prefab name", true},
    {"kFighterUpgradeStarBoxPrefab", kFighterUpgradeStarBoxPrefab, "fighter module: prefab name", true},
    {"kFighterItemFramePrefix", kFighterItemFramePrefix, "fighter item: sprite prefix", true},
    {"kStarUpPowerTitle", kStarUpPowerTitle, "star-up box: power title", true},
    {"kBoxDataMessage", kBoxDataMessage, "boxes: controller's data message; a method name", false},
    {"kPlayerVipBundle", kPlayerVipBundle, "player module: bundle and prefab name", true},
    {"kPlayerPanelBundle", kPlayerPanelBundle, "player module: bundle and prefab name", true},
    {"kPlayerCreateNameBundle", kPlayerCreateNameBundle, "player module: bundle and prefab name", true},
    {"kPlayerChangeNameBundle", kPlayerChangeNameBundle, "player module: bundle and prefab name", true},
    {"kPlayerFightersPowerBundle", kPlayerFightersPowerBundle, "player module: bundle and prefab name", true},
    {"kPlayerGiftExchangeBundle", kPlayerGiftExchangeBundle, "player module: bundle and prefab name", true},
    {"kPlayerSelectHeadBundle", kPlayerSelectHeadBundle, "player module: bundle and prefab name", true},
    {"kPlayerSysSetBundle", kPlayerSysSetBundle, "player module: bundle and prefab name", true},
    {"kPlayerUpgradeBoxPrefab", kPlayerUpgradeBoxPrefab, "player module: prefab name", true},
    {"kVIPUpgradeBoxPrefab", kVIPUpgradeBoxPrefab, "player module: prefab name", true},
    {"kVIPLevelTableName", kVIPLevelTableName, "player module: table name", true},
    {"kLevelRightTableName", kLevelRightTableName, "player module: table name", true},
    {"kVIPExpTableName", kVIPExpTableName, "player module: table name", true},
    {"kHeadTableName", kHeadTableName, "head portraits: table name", true},
    {"kEnergyReminderScheduleKey", kEnergyReminderScheduleKey, "settings: properties key of the reminders' schedule", true},
    {"kHeadFrameOpenSprite", kHeadFrameOpenSprite, "head portraits: sprite name", true},
    {"kHeadFrameLockedSprite", kHeadFrameLockedSprite, "head portraits: sprite name", true},
    {"kHeaderLevelDigitPrefix", kHeaderLevelDigitPrefix, "city header: sprite name prefix", true},
    {"kHeaderPowerDigitPrefix", kHeaderPowerDigitPrefix, "city header: sprite name prefix", true},
    {"kHeaderVIPPrefix", kHeaderVIPPrefix, "city header: sprite name prefix", true},
    {"kEnergyMessageBoxPrefab", kEnergyMessageBoxPrefab, "city header: prefab name", true},
    {"kVIPPageDigitPrefix", kVIPPageDigitPrefix, "VIP screen: sprite name prefix", true},
    {"kVIPButtonDigitPrefix", kVIPButtonDigitPrefix, "VIP screen: sprite name prefix", true},
    {"kVIPExpToGoText", kVIPExpToGoText, "VIP screen: text", true},
    {"kVIPNextLevelText", kVIPNextLevelText, "VIP screen: text", true},
    {"kVIPTopLevelText", kVIPTopLevelText, "VIP screen: text", true},
    {"kVIPSelectLevelMessage", kVIPSelectLevelMessage, "VIP screen: the page's message; a method name", false},
    {"kPlayerInfoNameCaption", kPlayerInfoNameCaption, "player screen: caption", true},
    {"kPlayerInfoIDCaption", kPlayerInfoIDCaption, "player screen: caption", true},
    {"kPlayerInfoLevelCaption", kPlayerInfoLevelCaption, "player screen: caption", true},
    {"kPlayerInfoExpCaption", kPlayerInfoExpCaption, "player screen: caption", true},
    {"kPlayerInfoFullCaption", kPlayerInfoFullCaption, "player screen: caption", true},
    {"kPlayerGiftCodePrompt", kPlayerGiftCodePrompt, "gift-code box: prompt and tip", true},
    {"kRoleLastNameTableName", kRoleLastNameTableName, "role names: table name", true},
    {"kRoleFirstNameTableName", kRoleFirstNameTableName, "role names: table name", true},
    {"kRoleNameMaxLengthKey", kRoleNameMaxLengthKey, "role names: properties key", true},
    {"kRoleCreateNameTitle", kRoleCreateNameTitle, "role names: create-name panel's caption", true},
    {"kRoleCreateNameDesc", kRoleCreateNameDesc, "role names: create-name panel's description", true},
    {"kRoleChangeNamePrompt", kRoleChangeNamePrompt, "role names: change-name box's prompt", true},
    {"kRoleRenameCostCaption", kRoleRenameCostCaption, "role names: change-name box's price caption", true},
    {"kRoleRenameFreeText", kRoleRenameFreeText, "role names: change-name box's free-change text", true},
    {"kRoleRenameDoneTip", kRoleRenameDoneTip, "role names: tip text", true},
    {"kNamingPanelPlayerMessage", kNamingPanelPlayerMessage, "role names and the player screen: the player message; a method name", false},
    {"kFighterLordExpTip", kFighterLordExpTip, "fighter upgrades: tip text", true},
    {"kFighterLevelCapTip", kFighterLevelCapTip, "fighter upgrades: tip text", true},
    {"kFighterSkillCoinTip", kFighterSkillCoinTip, "fighter upgrades: tip text", true},
    {"kAccessFormSeparator", kAccessFormSeparator, "access server: form split; punctuation", false},
    {"kAccessHeaderName", kAccessHeaderName, "access server: header name; a common header", false},
    {"kAccessFormHeaderValue", kAccessFormHeaderValue, "access server: form header value; a common type", false},
    {"kAccessJsonHeaderValue", kAccessJsonHeaderValue, "access server: JSON header value; a common type", false},
    {"kAccessTarnwelChannelCode", kAccessTarnwelChannelCode, "access server: the channel's code", true},
    {"kVaskHubName", kVaskHubName, "account bridge: hub object", true},
    {"kVaskMessageName", kVaskMessageName, "account bridge: hub method", true},
    {"kVaskInitSucceed", kVaskInitSucceed, "account bridge: word", true},
    {"kVaskLoginSucceed", kVaskLoginSucceed, "account bridge: word", true},
    {"kVaskLogoutSucceed", kVaskLogoutSucceed, "account bridge: word", true},
    {"kEffectTableName", kEffectTableName, "skill module: effect table name", true},
    {"kSkillShakeTableName", kSkillShakeTableName, "skill module: camera-shake table name", true},
    {"kBattlefieldTableName", kBattlefieldTableName, "battle module: battlefield table name", true},
    {"kBattleFailTipsTableName", kBattleFailTipsTableName, "battle module: battle-failure tips table name", true},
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
    {"kStageAvatarBundlePrefix", kStageAvatarBundlePrefix, "battle stage: figure bundle prefix", true},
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
    {"kStageLoadingTag", kStageLoadingTag, "battle stage: view manager loading tag", true},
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
    {"kBuffTableName", kBuffTableName, "skill module: buff table name", true},
    {"kSkillTableName", kSkillTableName, "skill module: skill table name", true},
    {"kLuaSkillRuleClass", kLuaSkillRuleClass, "skill rows: Lua rule class", true},
    {"kLuaSkillSatisfyLevelPrefix", kLuaSkillSatisfyLevelPrefix, "skill rows: Lua function prefix", true},
    {"kLuaSkillDescParamPrefix", kLuaSkillDescParamPrefix, "skill rows: Lua function prefix", true},
    {"kLuaSkillUpgradeCostPrefix", kLuaSkillUpgradeCostPrefix, "skill rows: Lua function prefix", true},
    {"kShieldWordTableName", kShieldWordTableName, "blocked-word filter: table name", true},
    {"kShieldWordTip", kShieldWordTip, "blocked-word filter: refusal tip", true},
    {"kShieldWordMask", kShieldWordMask, "blocked-word filter: mask; punctuation", false},
    {"kDemandTypeTableName", kDemandTypeTableName, "configuration tables: demand types", true},
    {"kSystemErrorTableName", kSystemErrorTableName, "configuration tables: result codes' texts", true},
    {"kMainReconnectWaitKey", kMainReconnectWaitKey, "main module: properties key", true},
    {"kMainKeepCameraAttr", kMainKeepCameraAttr, "main module: view attribute", true},
    {"kMainCameraTag", kMainCameraTag, "main module: camera tag; a class name", false},
    {"kMainQuitQuestion", kMainQuitQuestion, "main module: quit question", true},
    {"kMainLackingItemFormat", kMainLackingItemFormat, "main module: lacking-item tip", true},
    {"kMainReauthorisedLog", kMainReauthorisedLog, "main module: log line", true},
    {"kMainReauthoriseFailedLog", kMainReauthoriseFailedLog, "main module: log line", true},
    {"kBoxDefaultPrefab", kBoxDefaultPrefab, "boxes: prefab name", true},
    {"kBoxBuyResPrefab", kBoxBuyResPrefab, "boxes: prefab name", true},
    {"kBoxBuyCoinPrefab", kBoxBuyCoinPrefab, "boxes: prefab name", true},
    {"kBoxConfirmCaption", kBoxConfirmCaption, "boxes: caption; a common word", false},
    {"kBoxVipCaption", kBoxVipCaption, "boxes: caption", true},
    {"kBoxCountSeparator", kBoxCountSeparator, "boxes: count separator; punctuation", false},
    {"kBuyResOfferLead", kBuyResOfferLead, "purchase box: text piece; a common word", false},
    {"kBuyResOfferFor", kBuyResOfferFor, "purchase box: text piece; common words", false},
    {"kBuyResOfferEnd", kBuyResOfferEnd, "purchase box: text piece; punctuation", false},
    {"kBuyResTimesLead", kBuyResTimesLead, "purchase box: text piece; punctuation", false},
    {"kBuyResTimesEnd", kBuyResTimesEnd, "purchase box: text piece; a common word", false},
    {"kBuyResUsedUpLead", kBuyResUsedUpLead, "purchase box: text piece", true},
    {"kBuyEliteResetsLead", kBuyEliteResetsLead, "purchase box: text piece", true},
    {"kBuyResCountEnd", kBuyResCountEnd, "purchase box: text piece", true},
    {"kBuyResVipLine1", kBuyResVipLine1, "purchase box: text piece", true},
    {"kBuyResVipLine2", kBuyResVipLine2, "purchase box: text piece", true},
    {"kCoinBoxTimesLead", kCoinBoxTimesLead, "coin box: text piece", true},
    {"kCoinBoxRowName", kCoinBoxRowName, "coin box: row object name", true},
    {"kCoinBoxRatePrefix", kCoinBoxRatePrefix, "coin box: multiple prefix", true},
    {"kCoinBuyLevelKey", kCoinBuyLevelKey, "coin box: properties key", true},
    {"kCoinBuyLevelTip", kCoinBuyLevelTip, "coin box: level tip", true},
    {"kEnergyTipsServerTime", kEnergyTipsServerTime, "energy information: text piece", true},
    {"kEnergyTipsJoin", kEnergyTipsJoin, "energy information: blank line; punctuation", false},
    {"kEnergyTipsNextPoint", kEnergyTipsNextPoint, "energy information: text piece", true},
    {"kEnergyTipsFull", kEnergyTipsFull, "energy information: text piece", true},
    {"kEnergyTipsInterval", kEnergyTipsInterval, "energy information: text piece", true},
    {"kEnergyTipsMinutes", kEnergyTipsMinutes, "energy information: unit; an abbreviation", false},
    {"kSkillQualityFramePrefix", kSkillQualityFramePrefix, "skill-unlock banner: sprite prefix", true},
    {"kLevelUpSound", kLevelUpSound, "level-up box: sound name", true},
    {"kLevelUpLevelPrefix", kLevelUpLevelPrefix, "level-up box: level prefix; an abbreviation", false},
    {"kLevelUpFunctionIconPrefix", kLevelUpFunctionIconPrefix, "level-up box: sprite prefix", true},
    {"kIconGoodsPrefix", kIconGoodsPrefix, "icon manager: sprite prefix", true},
    {"kIconSkillPrefix", kIconSkillPrefix, "icon manager: sprite prefix", true},
    {"kIconStageSkillPrefix", kIconStageSkillPrefix, "icon manager: sprite prefix", true},
    {"kIconFighterPrefix", kIconFighterPrefix, "icon manager: sprite prefix", true},
    {"kIconCampaignPrefix", kIconCampaignPrefix, "icon manager: sprite prefix", true},
    {"kIconResourcePrefix", kIconResourcePrefix, "icon manager: sprite prefix", true},
    {"kIconMissionPrefix", kIconMissionPrefix, "icon manager: sprite prefix", true},
    {"kIconHeadPrefix", kIconHeadPrefix, "icon manager: sprite prefix", true},
    {"kIconVipExpPrefix", kIconVipExpPrefix, "icon manager: sprite prefix", true},
    {"kIconMarkerChip", kIconDecorationNames[0], "icon manager: marker sprite", true},
    {"kIconMarkerSoulStone", kIconDecorationNames[1], "icon manager: marker sprite", true},
    {"kIconMarkerStar1", kIconDecorationNames[2], "icon manager: marker sprite", true},
    {"kIconMarkerStar2", kIconDecorationNames[3], "icon manager: marker sprite", true},
    {"kIconMarkerStar3", kIconDecorationNames[4], "icon manager: marker sprite", true},
    {"kIconMarkerStar4", kIconDecorationNames[5], "icon manager: marker sprite", true},
    {"kIconMarkerStar5", kIconDecorationNames[6], "icon manager: marker sprite", true},
    {"kIconManagerPrefabName", kIconManagerPrefabName, "icon manager: prefab name; a class name", false},
    {"kIconObjectName", kIconObjectName, "icon manager: object name", true},
    {"kIconSpriteObjectName", kIconSpriteObjectName, "icon manager: object name", true},
    {"kSharedViewRootGuideView", kSharedViewRootNames[0], "main module: shared view root", true},
    {"kSharedViewRootGuideMaskView", kSharedViewRootNames[1], "main module: shared view root", true},
    {"kSharedViewRootGuideAnimeView", kSharedViewRootNames[2], "main module: shared view root", true},
    {"kSharedViewRootWaitLoadingView", kSharedViewRootNames[3], "main module: shared view root", true},
    {"kSharedViewRootMessageBoxContainer", kSharedViewRootNames[4], "main module: shared view root", true},
    {"kSharedViewRootPopBoxContainer", kSharedViewRootNames[5], "main module: shared view root", true},
    {"kSharedViewRootConfirmBoxContainer", kSharedViewRootNames[6], "main module: shared view root", true},
    {"kSharedViewRootReconnectingView", kSharedViewRootNames[7], "main module: shared view root", true},
    {"kSharedViewRootReconnectView", kSharedViewRootNames[8], "main module: shared view root", true},
    {"kSharedViewRootUnlockSkillTipsView", kSharedViewRootNames[9], "main module: shared view root", true},
    {"kAudioSourceObjectName", kAudioSourceObjectName, "audio manager: source object name", true},
    {"kRolePrefabName", kRolePrefabName, "loading: role screen prefab", true},
    {"kManorBundleBasic", kManorBundleBasic, "main city: bundle name; a common word", false},
    {"kManorBundleUI", kManorBundleUI, "main city: bundle name", true},
    {"kManorScenePrefabName", kManorScenePrefabName, "main city: scene prefab", true},
    {"kManorUIPrefabName", kManorUIPrefabName, "main city: interface prefab", true},
    {"kManorUIContainerName", kManorUIContainerName, "main city: interface container object", true},
    {"kManorMusicName", kManorMusicName, "main city: music clip", true},
    {"kLoadingTimeKey", kLoadingTimeKey, "loading: stored preference key", true},
    {"kLoadingRetryTip", kLoadingRetryTip, "loading: tip text", true},
    {"kManorPadKey", kManorPadKey, "main city: tunable value key", true},
    {"kManorNearWidthKey", kManorNearWidthKey, "main city: tunable value key", true},
    {"kManorFarWidthKey", kManorFarWidthKey, "main city: tunable value key", true},
    {"kManorLeftMarginKey", kManorLeftMarginKey, "main city: tunable value key", true},
    {"kManorRightMarginKey", kManorRightMarginKey, "main city: tunable value key", true},
    {"kManorMysticalBuildingKey", kManorMysticalBuildingKey, "main city: tunable value key", true},
    {"kManorBlackMarketBuildingKey", kManorBlackMarketBuildingKey, "main city: tunable value key", true},
    {"kManorTapRangeKey", kManorTapRangeKey, "main city: tunable value key", true},
    {"kManorPointerButton", kManorPointerButton, "main city: input button; the input manager's own name", false},
    {"kManorLockedTipFormat", kManorLockedTipFormat, "main city: tip format", true},
    {"kManorMenuIconPrefix", kManorMenuIconPrefix, "main city: menu sprite name prefix", true},
    {"kManorUIModeAttrKey", kManorUIModeAttrKey, "main city: view attribute key", true},
    {"kRankingTableName", kRankingTableName, "configuration tables: ranking rows", true},
    {"kRankTypeUITableName", kRankTypeUITableName, "configuration tables: ranking screen columns", true},
    {"kRankingChangeEventName", kRankingChangeEventName, "ranking: event name", true},
    {"kContentTipEventName", kContentTipEventName, "red dots: event name", true},
    {"kContentTipIntervalKey", kContentTipIntervalKey, "red dots: tunable value key", true},
    {"kColosseoBundle", kColosseoBundle, "arena: bundle name", true},
    {"kColosseoRankAwardTableName", kColosseoRankAwardTableName, "arena: table name", true},
    {"kColosseoAwardRulesClass", kColosseoAwardRulesClass, "arena: Lua rule class", true},
    {"kColosseoAwardPrefix", kColosseoAwardPrefix, "arena: Lua function prefix", true},
    {"kColosseoAwardSeparator", kColosseoAwardSeparator, "arena: Lua function separator; punctuation", false},
    {"kColosseoChangeEventName", kColosseoChangeEventName, "arena: event name", true},
    {"kColosseoCDFinishEventName", kColosseoCDFinishEventName, "arena: event name", true},
    {"kColosseoRankPanelEventName", kColosseoRankPanelEventName, "arena: event name", true},
    {"kColosseoNewRecordEventName", kColosseoNewRecordEventName, "arena: event name", true},
    {"kColosseoRankChangeEventName", kColosseoRankChangeEventName, "arena: event name", true},
    {"kColosseoRecordChangeEventName", kColosseoRecordChangeEventName, "arena: event name", true},
    {"kColosseoMainPrefab", kColosseoMainPrefab, "arena: prefab name", true},
    {"kColosseoRulePrefab", kColosseoRulePrefab, "arena: prefab name", true},
    {"kColosseoRankPrefab", kColosseoRankPrefab, "arena: prefab name", true},
    {"kColosseoRankPlayerPrefab", kColosseoRankPlayerPrefab, "arena: prefab name", true},
    {"kColosseoRecordPrefab", kColosseoRecordPrefab, "arena: prefab name", true},
    {"kColosseoRankHighPrefab", kColosseoRankHighPrefab, "arena: prefab name", true},
    {"kColosseoReenterErrorKey", kColosseoReenterErrorKey, "arena: properties key", true},
    {"kColosseoRankGainLead", kColosseoRankGainLead, "arena: rank-rise gain; punctuation", false},
    {"kColosseoRankGainTrail", kColosseoRankGainTrail, "arena: rank-rise gain text", true},
    {"kColosseoMyRankCaption", kColosseoMyRankCaption, "arena: main screen text", true},
    {"kColosseoHighRankCaption", kColosseoHighRankCaption, "arena: main screen text", true},
    {"kColosseoClearCDQuestion", kColosseoClearCDQuestion, "arena: main screen text", true},
    {"kColosseoCDTip", kColosseoCDTip, "arena: main screen text", true},
    {"kExpeditionBundle", kExpeditionBundle, "expedition: bundle name", true},
    {"kExpeditionLevelsTableName", kExpeditionLevelsTableName, "expedition: table name", true},
    {"kExpeditionChallangeLevelsTableName", kExpeditionChallangeLevelsTableName, "expedition: table name", true},
    {"kExpeditionCoinRulesClass", kExpeditionCoinRulesClass, "expedition: Lua rule class", true},
    {"kExpeditionCoinPrefix", kExpeditionCoinPrefix, "expedition: Lua function prefix", true},
    {"kExpeditionRemainTimePrefix", kExpeditionRemainTimePrefix, "expedition: open time prefix", true},
    {"kExpeditionChallengeRefusedTip", kExpeditionChallengeRefusedTip, "expedition: map text", true},
    {"kExpeditionMysticalPrefab", kExpeditionMysticalPrefab, "expedition: prefab name", true},
    {"kExpeditionAwardBoxPrefab", kExpeditionAwardBoxPrefab, "expedition: prefab name", true},
    {"kExpeditionExplainPrefab", kExpeditionExplainPrefab, "expedition: prefab name", true},
    {"kExpeditionAwardTipPrefab", kExpeditionAwardTipPrefab, "expedition: prefab name", true},
    {"kExpeditionAllPassText", kExpeditionAllPassText, "expedition: map text", true},
    {"kExpeditionResetCountPrefix", kExpeditionResetCountPrefix, "expedition: map text", true},
    {"kExpeditionResetCountSuffix", kExpeditionResetCountSuffix, "expedition: map text; a common word", false},
    {"kExpeditionNoResetMessage", kExpeditionNoResetMessage, "expedition: map text", true},
    {"kExpeditionFreeResetText", kExpeditionFreeResetText, "expedition: map text; a common word", false},
    {"kExpeditionResetQuestionLead", kExpeditionResetQuestionLead, "expedition: map text", true},
    {"kExpeditionResetQuestionTrail", kExpeditionResetQuestionTrail, "expedition: map text; punctuation", false},
    {"kExpeditionLevelLabelPrefix", kExpeditionLevelLabelPrefix, "expedition: map text; a common word", false},
    {"kExpeditionGuardSeparator", kExpeditionGuardSeparator, "expedition: map text; punctuation", false},
    {"kExpeditionRevivePrefix", kExpeditionRevivePrefix, "expedition: map text", true},
    {"kExpeditionExplainTitle", kExpeditionExplainTitle, "expedition: map text", true},
    {"kExpeditionExplainText", kExpeditionExplainText, "expedition: map text", true},
    {"kUnionPanelBundle", kUnionPanelBundle, "guild: bundle name", true},
    {"kUnionActivityBundle", kUnionActivityBundle, "guild: bundle name", true},
    {"kUnionWarBundle", kUnionWarBundle, "guild: bundle name", true},
    {"kUnionPanelPrefab", kUnionPanelPrefab, "guild: prefab name", true},
    {"kUnionMemberCheckPrefab", kUnionMemberCheckPrefab, "guild: prefab name", true},
    {"kUnionCreatePrefab", kUnionCreatePrefab, "guild: prefab name", true},
    {"kUnionWarPrefab", kUnionWarPrefab, "guild: prefab name", true},
    {"kUnionLevelTableName", kUnionLevelTableName, "guild: table name", true},
    {"kUnionBuildTableName", kUnionBuildTableName, "guild: table name", true},
    {"kUnionWarCastleLevelTableName", kUnionWarCastleLevelTableName, "guild: table name", true},
    {"kUnionWarCastleTableName", kUnionWarCastleTableName, "guild: table name", true},
    {"kUnionWarMaxStarKey", kUnionWarMaxStarKey, "guild war: properties key", true},
    {"kUnionDefaultNotice", kUnionDefaultNotice, "guild: announcement text", true},
    {"kIconExpPrefix", kIconExpPrefix, "icons: experience sprite name prefix", true},
};
}  // namespace LudraLiterals
