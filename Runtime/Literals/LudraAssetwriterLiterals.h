// The open texts of ludra_assetwriter that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_assetwriter's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The streaming-assets folder: bundle files, their manifest and
// --- information files.

// Stored keys of the manifest and information files.
inline constexpr const char* kManifestNamesKey = "ABInfoNames";
inline constexpr const char* kInfoNameKey = "ABN";
inline constexpr const char* kInfoFileSizeKey = "FS";
inline constexpr const char* kInfoDigestKey = "MD5";
inline constexpr const char* kInfoAssetListKey = "AssetInfoList";
inline constexpr const char* kAssetInstanceIDKey = "IID";
inline constexpr const char* kAssetNameKey = "N";

// The bundle files, their manifest and information files: the writer names
// them, the game and the screen harness read them.
inline constexpr const char* kBundleFileSuffix = ".assetbundle";
inline constexpr const char* kBundleManifestFile = "ABManifest.json";
inline constexpr const char* kBundleInfoSuffix = ".abinfo.json";

// --- The widget toolkit's shaders the player data carries, which its draw
// --- calls look up by name: the default shader, the separator before a clip
// --- count, the prefix of the clip variants kept out of shader lists, the
// --- texture-mask suffix and the clip texture property.
inline constexpr const char* kWidgetDefaultShader = "Wexo/Unlit/Transparent Colored";
inline constexpr const char* kWidgetClipCountSeparator = " ";
inline constexpr const char* kWidgetHiddenShaderPrefix = "Hidden/";
inline constexpr const char* kWidgetTextureMaskSuffix = " (TextureClip)";
inline constexpr const char* kWidgetClipTexture = "_ClipTex";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraAssetwriterLiterals[] = {
    {"kManifestNamesKey", kManifestNamesKey, "streaming assets: manifest key", true},
    {"kInfoNameKey", kInfoNameKey, "streaming assets: information key; three letters", false},
    {"kInfoFileSizeKey", kInfoFileSizeKey, "streaming assets: information key; two letters", false},
    {"kInfoDigestKey", kInfoDigestKey, "streaming assets: information key; the digest's name", false},
    {"kInfoAssetListKey", kInfoAssetListKey, "streaming assets: information key", true},
    {"kAssetInstanceIDKey", kAssetInstanceIDKey, "streaming assets: asset key; three letters", false},
    {"kAssetNameKey", kAssetNameKey, "streaming assets: asset key; one letter", false},
    {"kBundleFileSuffix", kBundleFileSuffix, "streaming assets: bundle file suffix", true},
    {"kBundleManifestFile", kBundleManifestFile, "streaming assets: manifest file", true},
    {"kBundleInfoSuffix", kBundleInfoSuffix, "streaming assets: information file suffix", true},
    {"kWidgetDefaultShader", kWidgetDefaultShader, "widget toolkit: default shader", true},
    {"kWidgetClipCountSeparator", kWidgetClipCountSeparator, "widget toolkit: clip-count separator; a space", false},
    {"kWidgetHiddenShaderPrefix", kWidgetHiddenShaderPrefix, "widget toolkit: hidden shader prefix; the engine's own",
     false},
    {"kWidgetTextureMaskSuffix", kWidgetTextureMaskSuffix, "widget toolkit: texture-mask shader suffix", true},
    {"kWidgetClipTexture", kWidgetClipTexture, "widget toolkit: clip texture property", true},
};
}  // namespace LudraLiterals
