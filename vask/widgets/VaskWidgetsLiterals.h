// The open texts of vask_widgets that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by vask_widgets's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h and the
// literals it builds on.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The widget toolkit: the shaders its draw calls look up by name (each
// --- base shader with a variant per number of clip regions, 1 to 4, and a
// --- texture-mask variant), the material properties the clip regions are
// --- written to, the names of its private materials and meshes, and the
// --- texts of its number formatting. The names of the shaders the player
// --- data carries, which the asset writer writes, are its
// --- (Runtime/Literals/LudraAssetwriterLiterals.h).

// The soft-clip variant's suffix.
inline constexpr const char* kWidgetSoftClipSuffix = " (SoftClip)";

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
inline constexpr const char* kWidgetAtlasLoop =
    "The atlas's replacements loop back; the chain is cut before the repeat";
inline constexpr const char* kWidgetTweenVolumeNoSource =
    "TweenVolume needs an AudioSource on its game object; the tween is disabled";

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
inline constexpr const char* kWidgetOrthoCameraUnderRoot =
    "A root scales its interface itself: the orthographic camera helper below it is switched off";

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

// A line break (a control character, as the game's properties texts end
// their lines; the toolkit sits beside the game's lower layers, not on them).
inline constexpr const char* kLocalizationLineBreak = "\n";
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

// --- Controls: the root object of an open pop-up list, the prefix of the
// --- keys saved options take from their object's name, and the colour of
// --- alpha 00 that a typewriter keeps the unrevealed text in (measured,
// --- not shown; the colour end closes it).
inline constexpr const char* kPopupListObjectName = "Drop-down List";
inline constexpr const char* kSavedOptionKeyPrefix = "UISavedOption.";
inline constexpr const char* kTypewriterHidingColor = "[FFFFFF00]";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kVaskWidgetsLiterals[] = {
    {"kWidgetSoftClipSuffix", kWidgetSoftClipSuffix, "widget toolkit: soft-clip shader suffix", true},
    {"kWidgetLegacyShader", kWidgetLegacyShader, "widget toolkit: legacy shader name", true},
    {"kWidgetLegacyShaderCurrent", kWidgetLegacyShaderCurrent, "widget toolkit: its current name", true},
    {"kWidgetPremultipliedMarker", kWidgetPremultipliedMarker, "widget toolkit: premultiplied marker; a common word",
     false},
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
    {"kWidgetEngineTypePrefix", kWidgetEngineTypePrefix, "widget toolkit: type-name prefix; the engine's namespace",
     false},
    {"kWidgetNullTypeName", kWidgetNullTypeName, "widget toolkit: type name of none; a common word", false},
    {"kWidgetNoCameraForLayer", kWidgetNoCameraForLayer, "widget toolkit: warning without a camera", true},
    {"kWidgetSpriteDefaultName", kWidgetSpriteDefaultName, "widget toolkit: new atlas entry's name", true},
    {"kWidgetLegacySpriteDefaultName", kWidgetLegacySpriteDefaultName, "widget toolkit: old atlas entry's name", true},
    {"kWidgetAtlasLoop", kWidgetAtlasLoop, "widget toolkit: error of a looping atlas chain", true},
    {"kWidgetTweenVolumeNoSource", kWidgetTweenVolumeNoSource,
     "widget toolkit: error of a volume tween without a source", true},
    {"kWidgetTweenAddFailed", kWidgetTweenAddFailed, "widget toolkit: tween error lead; common words", false},
    {"kWidgetTweenAddFailedOn", kWidgetTweenAddFailedOn, "widget toolkit: tween error; a common word", false},
    {"kWidgetSoundVolumeKey", kWidgetSoundVolumeKey, "widget toolkit: sound volume key; a common word", false},
    {"kInputHorizontalAxis", kInputHorizontalAxis, "input manager: axis name; a common word", false},
    {"kInputVerticalAxis", kInputVerticalAxis, "input manager: axis name; a common word", false},
    {"kInputScrollAxis", kInputScrollAxis, "input manager: axis name; the input manager spells it too", false},
    {"kWidgetLongPressMessage", kWidgetLongPressMessage, "widget toolkit: long-press message", true},
    {"kWidgetFileSeparator", kWidgetFileSeparator, "widget toolkit: file separator; punctuation", false},
    {"kWidgetOrthoCameraUnderRoot", kWidgetOrthoCameraUnderRoot, "widget toolkit: warning of a root", true},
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
    {"kLocalizationDefaultLanguage", kLocalizationDefaultLanguage, "localisation: default language; a common word",
     false},
    {"kLocalizationDefaultTable", kLocalizationDefaultTable, "localisation: default table asset; a common word", false},
    {"kLocalizationTouchSuffix", kLocalizationTouchSuffix, "localisation: touch variant suffix", true},
    {"kLocalizationControllerSuffix", kLocalizationControllerSuffix, "localisation: controller variant suffix", true},
    {"kLocalizationLineBreakEscape", kLocalizationLineBreakEscape,
     "localisation: line-break escape; an escape sequence", false},
    {"kLocalizationQuoteEscape", kLocalizationQuoteEscape, "localisation: quote escape; punctuation", false},
    {"kLocalizationQuote", kLocalizationQuote, "localisation: quote; punctuation", false},
    {"kLocalizationCommentPrefix", kLocalizationCommentPrefix, "localisation: comment prefix; punctuation", false},
    {"kLocalizationMessage", kLocalizationMessage, "localisation: broadcast message", true},
    {"kLocalizationNoData", kLocalizationNoData, "localisation: error without tables", true},
    {"kLocalizationLanguageNotFound", kLocalizationLanguageNotFound, "localisation: warning of a missing language",
     true},
    {"kLocalizationDuplicateKey", kLocalizationDuplicateKey, "localisation: duplicate-key warning, start", true},
    {"kLocalizationDuplicateKeyEnd", kLocalizationDuplicateKeyEnd, "localisation: duplicate-key warning, end", true},
    {"kLocalizationDuplicateLanguage", kLocalizationDuplicateLanguage, "localisation: refused table error", true},
    {"kLocalizationBadFormat", kLocalizationBadFormat, "localisation: bad format warning", true},
    {"kInputMinus", kInputMinus, "input field: minus sign; punctuation", false},
    {"kInputDecimalPoint", kInputDecimalPoint, "input field: decimal point; punctuation", false},
    {"kInputApostrophe", kInputApostrophe, "input field: apostrophe; punctuation", false},
    {"kInputPasswordMask", kInputPasswordMask, "input field: password mask; punctuation", false},
    {"kInputPasswordMaskFallback", kInputPasswordMaskFallback, "input field: fallback password mask; punctuation",
     false},
    {"kInputJustifiedWarning", kInputJustifiedWarning, "input field: justified label warning", true},
    {"kInputHiddenMarker", kInputHiddenMarker, "input field: hidden-input marker; punctuation", false},
    {"kInputCaretName", kInputCaretName, "input field: caret object name", true},
    {"kInputHighlightName", kInputHighlightName, "input field: selection object name", true},
    {"kPopupListObjectName", kPopupListObjectName, "pop-up list: the open list's object name", true},
    {"kSavedOptionKeyPrefix", kSavedOptionKeyPrefix, "saved option: preferences key prefix", true},
    {"kTypewriterHidingColor", kTypewriterHidingColor, "typewriter: the colour that hides the unrevealed text", true},
};
}  // namespace LudraLiterals
