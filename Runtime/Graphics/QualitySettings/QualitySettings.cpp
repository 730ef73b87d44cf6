/*
 * Builds, stores, repairs and applies the list of named quality levels. On loading, Transfer fills
 * the list and the index and converts older layouts, then CheckConsistency brings stored values
 * into range and leaves a non-empty list with the index inside it. AwakeFromLoad then lets the
 * player's preference replace the index and calls ApplySettings, which pushes the level into the
 * static texture limits and the level-of-detail manager. Later switches go through SetCurrentIndex
 * into the same ApplySettings, which can also request a new surface. GetCurrent indexes the list
 * unchecked, so the other methods depend on that order.
 */
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"

#include <algorithm>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

const char* const QualitySettings::kPreferenceKey = "LudraGraphicsQuality";

namespace
{
constexpr uint32_t kQualityFlags = 0x800;
// These are both the default level names and the field names that manager versions 3 and below are
// read by, so changing the spelling or order would break reading those files.
const char* const kLevelNames[6] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return std::min(std::max(value, low), high);
}

// Rounds a stored number down to a sample count of 0, 2, 4 or 8: 3 gives 2, 6 gives 4, 9 gives 8,
// and 1 or a negative number gives 0. A result put in again comes out unchanged, so repeated
// consistency passes do no harm.
int32_t MultisampleCount(int32_t stored)
{
    if (stored <= 1)
        return 0;
    if (stored <= 3)
        return 2;
    if (stored <= 7)
        return 4;
    return 8;
}
}  // namespace

std::vector<QualitySetting> MakeDefaultQualityLevels()
{
    // One row of the table below. The rows are filled by position, so the members must stay in the
    // order of the columns. Fields without a column, such as shadowProjection, the cascade splits
    // and maximumLODLevel, keep the initial values of QualitySetting.
    struct Column
    {
        int32_t pixelLights, shadows, resolution, cascades;
        float distance;
        int32_t blendWeights, textureQuality, aniso, antiAliasing;
        // The one switch "rest" sets soft vegetation, realtime reflection probes and camera-facing
        // billboards together; it is on from "Good" upwards.
        bool softParticles, rest;
        int32_t vSync;
        float lodBias;
        int32_t raycastBudget;
    };
    const Column columns[6] = {
        {0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 4},
        {0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 16},
        {1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 64},
        {2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 256},
        {3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 1024},
        {4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 4096},
    };
    std::vector<QualitySetting> levels(6);
    for (int i = 0; i < 6; ++i)
    {
        const Column& c = columns[i];
        QualitySetting& q = levels[static_cast<size_t>(i)];
        q.name = kLevelNames[i];
        q.pixelLightCount = c.pixelLights;
        q.shadows = c.shadows;
        q.shadowResolution = c.resolution;
        q.shadowCascades = c.cascades;
        q.shadowDistance = c.distance;
        q.blendWeights = c.blendWeights;
        q.textureQuality = c.textureQuality;
        q.anisotropicTextures = c.aniso;
        q.antiAliasing = c.antiAliasing;
        q.softParticles = c.softParticles;
        q.softVegetation = q.realtimeReflectionProbes = q.billboardsFaceCameraPosition = c.rest;
        q.vSyncCount = c.vSync;
        q.lodBias = c.lodBias;
        q.particleRaycastBudget = c.raycastBudget;
    }
    return levels;
}

// One function serves reading and writing, so the order of the calls is the order of the stored
// fields. A field added, removed or moved here changes the format and needs a higher version with
// a branch for the old one.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kQualityFlags);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityFlags);
    transfer.Transfer(shadows, "shadows", kQualityFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualityFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityFlags);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kQualityFlags);
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kQualityFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualityFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualityFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityFlags);
    transfer.Transfer(softVegetation, "softVegetation", kQualityFlags | 1u);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kQualityFlags);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kQualityFlags);
    // The bools before this take less than a full word, so the position is aligned before the
    // integers that follow.
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Older records stored a switch for syncing to the vertical blank.
        bool syncToVBL = false;
        transfer.Transfer(syncToVBL, "syncToVBL", kQualityFlags);
        // The local starts as false, so a version 1 record that lacks the switch gives 0 here,
        // even when the level being read over had a default of 1.
        vSyncCount = syncToVBL ? 1 : 0;
    }
    else
    {
        transfer.Transfer(vSyncCount, "vSyncCount", kQualityFlags);
    }
    transfer.Transfer(lodBias, "lodBias", kQualityFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualityFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualityFlags);
    transfer.Align();
}

// Starts with the six defaults and the last of them, "Fantastic", so GetCurrent has a level to
// return before anything is loaded.
QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    m_QualitySettings = MakeDefaultQualityLevels();
    m_CurrentQuality = 5;
}

// Reads or writes the whole manager and upgrades older data as it goes. Version 5 takes the list
// and index as stored; version 4 has the list but takes its index from the mobile default;
// versions 3 and below have six named fields in place of the list.
template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityFlags);
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        // The six levels were fields named after them, read over the defaults.
        std::vector<QualitySetting> levels = MakeDefaultQualityLevels();
        for (size_t i = 0; i < levels.size(); ++i)
            transfer.Transfer(levels[i], kLevelNames[i], kQualityFlags);
        // This has to follow the loop above, because the defaults start with projection 1 and the
        // read may set it too. Done earlier, the 0 would be overwritten.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            for (QualitySetting& level : levels)
                level.shadowProjection = 0;
        }
        m_QualitySettings = levels;
    }
    else
    {
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualityFlags);
    }
    if (transfer.IsVersionSmallerOrEqual(4))
    {
        // These values stand when a file lacks the fields. Only the mobile one is used: it
        // replaces the m_CurrentQuality read above, so a file with index 0 and mobile default 1
        // ends at level 1.
        int32_t standalone = 3, webPlayer = 3, mobile = 2, editor = 0;
        transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
        transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
        transfer.Transfer(editor, "m_EditorQuality");
        m_CurrentQuality = mobile;
        // A list of exactly six is taken as the standard set and gets the standard names, whatever
        // names were stored. A list of another size, say two, keeps its own.
        if (m_QualitySettings.size() == 6)
        {
            for (size_t i = 0; i < 6; ++i)
                m_QualitySettings[i].name = kLevelNames[i];
        }
    }
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}
const ObjectTransferRedirects<QualitySettings> QualitySettings::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void QualitySettings::Transfer(StreamedBinaryWrite<false>&);
template void QualitySettings::Transfer(StreamedBinaryRead<false>&);

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = MakeDefaultQualityLevels();
    m_CurrentQuality = 5;
}

// Restores what the rest of the class depends on: at least one level, an index inside the list,
// and limits within their ranges. Running it on values already in range changes nothing.
void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // This must come before the index is clamped: with an empty list the upper bound would be -1,
    // and ClampInt would return -1. Entry 3 of the defaults is "Good".
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultQualityLevels()[3]);
    for (QualitySetting& q : m_QualitySettings)
    {
        q.pixelLightCount = std::max(q.pixelLightCount, 0);
        q.shadows = ClampInt(q.shadows, 0, 2);
        q.shadowResolution = ClampInt(q.shadowResolution, 0, 3);
        q.shadowProjection = ClampInt(q.shadowProjection, 0, 1);
        q.shadowCascades = ClampInt(q.shadowCascades, 1, 4);
        // Only 1, 2 and 4 are kept as cascade counts, so 3 goes down to 2, while a stored 9 was
        // already cut to 4 by the clamp.
        if (q.shadowCascades == 3)
            q.shadowCascades = 2;
        q.antiAliasing = MultisampleCount(q.antiAliasing);
        // NaN fails every comparison: it becomes 0 like a negative distance.
        if (!(q.shadowDistance >= 0.0f))
            q.shadowDistance = 0.0f;
        // Infinity passes the test above, so it is caught here and becomes 150, the distance of
        // the "Fantastic" default.
        if (q.shadowDistance > 3.4e38f)
            q.shadowDistance = 150.0f;
        q.blendWeights = ClampInt(q.blendWeights, 1, 4);
        if (q.blendWeights == 3)
            q.blendWeights = 2;
        q.textureQuality = ClampInt(q.textureQuality, 0, 10);
        q.anisotropicTextures = ClampInt(q.anisotropicTextures, 0, 3);
        q.vSyncCount = ClampInt(q.vSyncCount, 0, 2);
        // The negated test also catches NaN, so a NaN or negative bias becomes 0; an infinite one
        // becomes 1 below.
        if (!(q.lodBias > 0.0f))
            q.lodBias = 0.0f;
        if (q.lodBias > 3.4e38f)
            q.lodBias = 1.0f;
        q.maximumLODLevel = ClampInt(q.maximumLODLevel, 0, 7);
    }
    m_CurrentQuality = ClampInt(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

// Lets the player's saved choice win over the stored index, which serves only when no preference
// exists. The choice is clamped to the list, so 17 with six levels selects 5. The list must not be
// empty here.
void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    const int32_t chosen = PlayerPrefs::GetInt(kPreferenceKey, m_CurrentQuality);
    m_CurrentQuality = ClampInt(chosen, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
    // With -1 there is no earlier level to compare with, so loading never requests a new surface.
    ApplySettings(-1, false);
}

void QualitySettings::ApplySettings(int previous, bool applyExpensive)
{
    const QualitySetting& level = GetCurrent();
    Texture::SetAnisoLimit(level.anisotropicTextures);
    Texture::SetMasterTextureLimit(level.textureQuality, true);
    m_AppliedLODBias = level.lodBias;
    // While the world plays, the stripped level acts as a floor: a level asking for 0 with a
    // stripped level of 2 applies 2.
    m_AppliedMaximumLODLevel =
        IsWorldPlaying() ? std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel) : level.maximumLODLevel;
    // The manager may not exist yet. The two applied values are stored before this test, so their
    // getters report them either way.
    if (LODGroupManager* lods = GetLODGroupManagerPtr())
    {
        lods->SetLODBias(m_AppliedLODBias);
        lods->SetMaximumLODLevel(m_AppliedMaximumLODLevel);
    }
    if (applyExpensive && previous >= 0 && previous < static_cast<int>(m_QualitySettings.size()))
    {
        const QualitySetting& before = m_QualitySettings[static_cast<size_t>(previous)];
        // Only these two fields lead to a new surface request; a difference in LOD bias or texture
        // quality is covered by the pushes above.
        if (before.antiAliasing != level.antiAliasing || before.vSyncCount != level.vSyncCount)
            ApplyExpensiveSettings();
    }
}

// Asks the screen for the resolution it already has or is about to get, so that the surface is set
// up again with the new level. A value of -1 means that nothing is pending for that part, and it
// is filled from the current screen; values already pending are passed on unchanged.
void QualitySettings::ApplyExpensiveSettings()
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    int width, height, fullScreen, refreshRate;
    screen->GetPendingResolutionRequest(width, height, fullScreen, refreshRate);
    if (width == -1)
        width = screen->GetWidth();
    if (height == -1)
        height = screen->GetHeight();
    if (fullScreen == -1)
        fullScreen = screen->IsFullScreen() ? 1 : 0;
    if (refreshRate == -1)
        refreshRate = screen->GetCurrentResolution().refreshRate;
    screen->RequestResolution(width, height, fullScreen != 0, refreshRate);
}

// Keeps the old index before replacing it, since ApplySettings compares the two levels. An index
// outside the list goes to the nearest end. Choosing the current index again compares a level with
// itself, so it repeats the pushes without a surface request.
void QualitySettings::SetCurrentIndex(int index, bool applyExpensive)
{
    const int previous = m_CurrentQuality;
    m_CurrentQuality = ClampInt(index, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
    ApplySettings(previous, applyExpensive);
}

// Writes into the current level's entry, so the distance stays with that level when another is
// chosen. A negative distance or NaN fails the comparison and becomes 0.
void QualitySettings::SetShadowDistance(float distance)
{
    m_QualitySettings[static_cast<size_t>(m_CurrentQuality)].shadowDistance = distance > 0.0f ? distance : 0.0f;
}

QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPtr();
}

// The cast is unchecked, so the context slot must hold a QualitySettings or null.
// GetQualitySettings dereferences this result and needs the manager to exist.
QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}

void RegisterClass_QualitySettings()
{
    RegisterInitializeClassCallback(ClassID_QualitySettings, &QualitySettings::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
