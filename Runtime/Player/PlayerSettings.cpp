/*
 * Stores the project's player configuration and passes parts of it on to the texture and cursor
 * code. Transfer is the stored form itself: its calls run in file order for readers, writers and
 * type-tree generation alike, so moving, adding or renaming one changes the data format.
 * InitializeClass runs first and installs the colour-space source and the former field names,
 * which must be known before an older file is read. The default cursor is then set up either by
 * PostInitializeClass or by AwakeFromLoad. The getters look the object up in the manager context
 * on each call, so nothing here caches a settings pointer.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/Cursors.h"
#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

template <class T>
void PlayerSettings::ObjectRef::Transfer(T& transfer)
{
    // Only the instance identifier lives in memory. The helper converts it to and from the
    // persistent file and object pair, so a raw identifier, which has meaning in this process
    // alone, does not reach a file.
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

template <class T>
void PlayerSettings::AspectRatios::Transfer(T& transfer)
{
    // The stored names are the ratios themselves, which is why the fields can be a plain array.
    // The order of the five calls is the order in the file, and the closing align pads the five
    // flags so that the next field starts on its boundary.
    transfer.Transfer(values[0], "4:3");
    transfer.Transfer(values[1], "5:4");
    transfer.Transfer(values[2], "16:10");
    transfer.Transfer(values[3], "16:9");
    transfer.Transfer(values[4], "Others");
    transfer.Align();
}

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Renamed fields are handled by the conversions that InitializeClass registers and changed
    // values by the rewrites below, so no branch here depends on the version that was read.
    transfer.SetVersion(6);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    // The three rewrites of old values run after every transfer, whatever its direction. On a
    // write the old value has already gone out when memory changes: a stored 0 is written as 0,
    // and a reader of that file ends up with -1.
    if (targetGlesGraphics == 0)
        targetGlesGraphics = -1;
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    if (targetIOSGraphics == 9000)
        targetIOSGraphics = 4;
    transfer.Transfer(targetResolution, "targetResolution");
    // The else keeps the two rewrites apart, and neither result is an input of the other: 2
    // becomes 0, 1 becomes 6, and 3 stays 3. Running the transfer again over converted data
    // therefore changes nothing.
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot");
    // A byte this player neither reads nor names: stored in its place.
    transfer.Transfer(flag13, "unusedFlag13");
    transfer.Align();
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    // The index order set here is the orientation number GetAutoRotationAllowed takes: 0 portrait,
    // 1 upside down, 2 landscape right, 3 landscape left.
    transfer.Transfer(allowedAutorotate[0], "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotate[1], "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotate[2], "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotate[3], "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The spaces belong to the stored names. A reader that goes by the type tree matches on the
    // exact string, so tidying the name would lose the value in existing files.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(useMacAppStoreValidation, "useMacAppStoreValidation");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxFlags[0], "xboxPIXTextureCapture");
    transfer.Transfer(xboxFlags[1], "xboxEnableAvatar");
    transfer.Transfer(xboxFlags[2], "xboxEnableKinect");
    transfer.Transfer(xboxFlags[3], "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxFlags[4], "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Align();
    transfer.Transfer(ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(bundleIdentifier, "bundleIdentifier");
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
}

namespace
{
// The colour space that colour-carrying code asks the textures for: unknown
// until the player settings exist.
int PlayerActiveColorSpace()
{
    // Asked anew on each call, so a changed setting or a replaced settings object takes effect
    // without telling the textures. After shutdown the pointer is null and the answer goes back to
    // -1.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetValidatedColorSpace() : -1;
}
}  // namespace

void PlayerSettings::InitializeClass()
{
    // A function is handed over instead of a value because no settings object need exist when
    // classes are initialised.
    Texture::SetActiveColorSpaceSource(&PlayerActiveColorSpace);
    // Each conversion takes the former name first and the current name second.
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterAllowNameConversion("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterAllowNameConversion("PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterAllowNameConversion("PlayerSettings", "iPhoneBundleVersion", "bundleVersion");
    RegisterAllowNameConversion("PlayerSettings", "enableHWStatistics", "submitAnalytics");
}

void PlayerSettings::PostInitializeClass()
{
    // Without a settings object at this point nothing is set up here, and a later load does it
    // through AwakeFromLoad.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        Cursors::InitializeCursors(settings->defaultCursor.instanceID, settings->cursorHotspot);
}

void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Before the device exists the class's post-initialisation does it.
    if ((mode == kDidLoadFromDisk || mode == kDidLoadThreaded) && IsGfxDevice())
        Cursors::InitializeCursors(defaultCursor.instanceID, cursorHotspot);
}

void PlayerSettings::CheckConsistency()
{
    // Values outside the range go to the nearer end, so a path of 7 becomes 3 and a colour space
    // of -2 becomes 0.
    m_RenderingPath = m_RenderingPath < 0 ? 0 : (m_RenderingPath > 3 ? 3 : m_RenderingPath);
    m_ActiveColorSpace = m_ActiveColorSpace < 0 ? 0 : (m_ActiveColorSpace > 1 ? 1 : m_ActiveColorSpace);
}

bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    // The range check comes before the array access. Any number outside 0 to 3 logs an error and
    // counts as not allowed.
    if (orientation < 0 || orientation > 3)
    {
        ErrorString("orientation out of range");
        return false;
    }
    return allowedAutorotate[orientation];
}

int PlayerSettings::GetValidatedColorSpace() const
{
    // The stored choice is left as it is, so the same data gives 1 on a device with sRGB reads and
    // writes and 0 on one without.
    return gGraphicsCaps.hasSRGBReadWrite ? m_ActiveColorSpace : 0;
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
}

PlayerSettings& GetPlayerSettings()
{
    // Requires that the settings exist, since the pointer is not checked. Code that can run before
    // start-up or after shutdown has to use GetPlayerSettingsPtr and test for null.
    return *GetPlayerSettingsPtr();
}

void RegisterClass_PlayerSettings()
{
    RegisterInitializeClassCallback(ClassID_PlayerSettings, &PlayerSettings::RegisterClass,
                                    &PlayerSettings::InitializeClass, &PlayerSettings::PostInitializeClass, nullptr);
}

// This definition has to stay in this source file, because the bodies of the Transfer templates
// are visible nowhere else.
const ObjectTransferRedirects<PlayerSettings> PlayerSettings::kTransferRedirects;
