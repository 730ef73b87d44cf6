// The engine's screen state: rendering size, orientation and its requests,
// the orientations auto-rotation may use, cursor flags, sleep timeout and
// density. One instance exists from engine start to clean-up; it is the
// device form (ScreenManagerIPhone), which keeps its state in g_ViewInfo.
#pragma once

#include <cstdint>
#include <vector>

class LowerResBlitTexture;

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // 0 when the display does not report one
};

enum ScreenOrientation
{
    kScreenOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5,
};

// Orientation n has bit 1 << (n - 1).
enum EnabledOrientation
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate);
    // Applies a pending request; true when one was pending.
    virtual bool SetRequestedResolution();
    // The request not applied yet; -1 for each part not asked for.
    void GetPendingResolutionRequest(int& width, int& height, int& fullScreen, int& refreshRate) const
    {
        width = m_ResolutionRequestWidth;
        height = m_ResolutionRequestHeight;
        fullScreen = m_ResolutionRequestFullScreen;
        refreshRate = m_ResolutionRequestRefreshRate;
    }
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int preferredRefreshRate);
    virtual std::vector<Resolution> GetResolutions(bool, bool) const { return {}; }
    virtual Resolution GetSystemResolution() const { return GetCurrentResolution(); }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual int GetLockCursor() const { return 0; }
    virtual void SetLockCursor(int) {}
    virtual bool GetAllowLayeredRendering() const { return true; }
    virtual void SetAllowLayeredRendering(bool) {}
    virtual int GetScreenTimeout() const { return -1; }
    virtual void SetScreenTimeout(int) {}
    virtual bool GetIsFocused() const { return true; }
    virtual void SetIsFocused(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return int(m_Width); }
    virtual int GetHeight() const { return int(m_Height); }
    virtual float GetDPI() const { return 0; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool IsMultiDisplayEnabled() const { return false; }
    virtual void RequestOrientation(ScreenOrientation orientation) { m_RequestedOrientation = orientation; }
    virtual ScreenOrientation GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(ScreenOrientation orientation) { m_ScreenOrientation = orientation; }
    virtual void SetupScreenManagerEditor(float width, float height);
    virtual void SetIsOrientationEnabled(EnabledOrientation orientation, bool enabled);

    bool GetIsOrientationEnabled(EnabledOrientation orientation) const { return (m_EnabledOrientations & orientation) != 0; }
    unsigned GetEnabledOrientations() const { return m_EnabledOrientations; }
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The project's four auto-rotation switches (portrait, upside down,
    // landscape right, landscape left), read by the caller from the player
    // settings, which live above this library.
    void EnableOrientationsFromPlayerSettings(const bool allowed[4]);
    void RequestConcreteOrientationFromPlayerSettings(int defaultOrientation);
    ScreenOrientation GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The texture a lower-resolution target is drawn to the display through,
    // made on first use (hidden and never saved); it goes with the manager.
    LowerResBlitTexture* GetBlitTexture();

protected:
    int m_ResolutionRequestWidth = -1;
    int m_ResolutionRequestHeight = -1;
    int m_ResolutionRequestFullScreen = -1;
    int m_ResolutionRequestRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInWindow = false;
    bool m_IsFullScreen = false;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    unsigned m_EnabledOrientations = 0;
    ScreenOrientation m_ScreenOrientation = kPortrait;
    ScreenOrientation m_RequestedOrientation = kScreenOrientationUnknown;
    // By instance identifier: the engine's clean-up destroys every object
    // before it deletes the manager.
    int32_t m_BlitTexture = 0;
};

// Creates the device's screen manager (once); ReleaseScreenManager deletes it.
void InitScreenManager();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();

// The shell's answer to a change of the allowed orientations: it asks the
// platform to re-evaluate the device orientation. Installed by the shell;
// nothing happens without it.
void LudraNotifyAutoOrientationChange();
void SetAutoOrientationChangeHandler(void (*handler)());
