// The project's player configuration. Its presence in the manager context is
// what tells quit and pause handling that the engine has started.
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Math/Vector2.h"

// One object of this class in the manager context describes the whole project. The initial values
// below are what a field keeps when the data being read has no such entry, so changing one changes
// how older files behave. The fields are public because the cursor set-up and other code read and
// write them directly.
class PlayerSettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_PlayerSettings;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<PlayerSettings> kTransferRedirects;
    // The name given here is the one under which InitializeClass registers its field conversions,
    // so the two have to stay equal.
    static void RegisterClass() { RegisterObjectClass<PlayerSettings>("PlayerSettings", false); }
    static void InitializeClass();
    static void PostInitializeClass();

    PlayerSettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Takes an index into allowedAutorotate and not a value of defaultScreenOrientation, whose
    // default of 4 would be out of range here.
    bool GetAutoRotationAllowed(int orientation) const;
    // What rendering should use instead of m_ActiveColorSpace, since it takes the device's
    // abilities into account.
    int GetValidatedColorSpace() const;
    // Answers with the mobile path alone; m_RenderingPath is stored and clamped but does not enter
    // into it.
    int GetRenderingPathRuntime() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }

    // Names an asset without holding a pointer to it, and 0 names none. The type string becomes
    // the field's type in a generated type tree, so it is part of the stored form.
    struct ObjectRef
    {
        int32_t instanceID = 0;
        static const char* GetTypeString() { return "PPtr<Texture2D>"; }
        template <class T>
        void Transfer(T& transfer);
    };
    struct AspectRatios
    {
        bool values[5] = {true, true, true, true, true};
        static const char* GetTypeString() { return "AspectRatios"; }
        template <class T>
        void Transfer(T& transfer);
    };

    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    // Equal to what Transfer makes of a stored 0, so old data and a new object agree.
    int32_t targetGlesGraphics = -1;
    int32_t targetIOSGraphics = -1;
    // Already in the current numbering, in which a former 2 reads as 0 and a former 1 as 6.
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    std::string companyName;
    std::string productName;
    std::string cloudProjectId;
    ObjectRef defaultCursor;
    Vector2f cursorHotspot {0, 0};
    bool flag13 = true;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_UseDX11 = true;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t iosAppInBackgroundBehavior = 0;
    int32_t displayResolutionDialog = 1;
    // Indexed by orientation in the order in which Transfer names the four flags.
    bool allowedAutorotate[4] = {true, true, true, true};
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool disableDepthAndStencilBuffers = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool submitAnalytics = true;
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool useMacAppStoreValidation = false;
    bool gpuSkinning = false;
    // Stored as five separately named flags, so the array's order matters to Transfer alone.
    bool xboxFlags[5] = {};
    bool visibleInBackground = false;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t xboxOneResolution = 0;
    ObjectRef ps3SplashScreen;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    AspectRatios m_SupportedAspectRatios;
    std::string bundleIdentifier = "com.Company.ProductName";
    std::string bundleVersion = "1.0";
    std::vector<ObjectRef> preloadedAssets;
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    bool xboxOneDisableKinectGpuReservation = false;
};

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
void RegisterClass_PlayerSettings();
