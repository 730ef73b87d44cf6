/*
 * Implements the screen behaviour that platforms share and owns the one screen manager. Resolution
 * changes take two steps: a request is stored, and a later call fills in the parts not asked for
 * and applies it through virtual methods that a platform overrides. Changes to the allowed
 * orientations go into a bit mask and are announced through one replaceable handler. The manager
 * is created on first demand, in engine memory, and must be released explicitly.
 */
#include "Runtime/Graphics/ScreenManager.h"

#include <new>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"

namespace
{
ScreenManager* gScreenManager = nullptr;
void (*gAutoOrientationChangeHandler)() = nullptr;
}

// The texture may already be gone, in which case the ID lookup gives null and nothing is destroyed
// twice.
ScreenManager::~ScreenManager()
{
    if (m_BlitTexture != 0)
        if (Object* texture = Object::IDToPointer(m_BlitTexture))
            DestroySingleObject(texture);
}

// Returns the texture while its stored ID still resolves. If it was destroyed elsewhere, a new one
// is made and replaces the stale ID. Null means the object could not be produced, and the next
// call tries again.
LowerResBlitTexture* ScreenManager::GetBlitTexture()
{
    if (m_BlitTexture != 0)
        if (Object* existing = Object::IDToPointer(m_BlitTexture))
            return static_cast<LowerResBlitTexture*>(existing);
    Object* made = ProduceObject<LowerResBlitTexture>(kMemBaseObject, kCreateAndRegister);
    if (made == nullptr)
        return nullptr;
    Object::AllocateAndAssignInstanceID(made);
    made->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    made->SetHideFlags(Object::kHideFlagsHideAndDontSave);
    m_BlitTexture = made->GetInstanceID();
    return static_cast<LowerResBlitTexture*>(made);
}

// Stores the request without applying it, and a later request replaces an earlier one. A -1 leaves
// that part as it is, but full screen is stored as 0 or 1, so each call leaves something pending.
void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    m_ResolutionRequestWidth = width;
    m_ResolutionRequestHeight = height;
    m_ResolutionRequestFullScreen = fullScreen ? 1 : 0;
    m_ResolutionRequestRefreshRate = preferredRefreshRate;
}

// Parts left at -1 take the current value. With a 1920 x 1080 screen, a request of 1280 and -1
// applies 1280 x 1080.
bool ScreenManager::SetRequestedResolution()
{
    if (m_ResolutionRequestWidth == -1 && m_ResolutionRequestHeight == -1 && m_ResolutionRequestFullScreen == -1 &&
        m_ResolutionRequestRefreshRate == -1)
        return false;
    const int width = m_ResolutionRequestWidth != -1 ? m_ResolutionRequestWidth : GetWidth();
    const int height = m_ResolutionRequestHeight != -1 ? m_ResolutionRequestHeight : GetHeight();
    const bool fullScreen = m_ResolutionRequestFullScreen != -1 ? m_ResolutionRequestFullScreen == 1 : IsFullScreen();
    const int refreshRate =
        m_ResolutionRequestRefreshRate != -1 ? m_ResolutionRequestRefreshRate : GetCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, fullScreen, refreshRate);
    // Cleared whatever SetResolutionImmediate returned, so each request is tried once.
    m_ResolutionRequestWidth = -1;
    m_ResolutionRequestHeight = -1;
    m_ResolutionRequestFullScreen = -1;
    m_ResolutionRequestRefreshRate = -1;
    return true;
}

// The base can't change the display, so it reports failure and leaves the size alone.
bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    resolution.refreshRate = 0;
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInWindow = inside;
    // Setting the cursor's visibility to its present value lets an override apply it again for the
    // new position.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetupScreenManagerEditor(float width, float height)
{
    // Adding 0.5 before the cut rounds to the nearest pixel: 1279.6 becomes 1280. Sizes must not
    // be negative.
    m_Width = unsigned(width + 0.5f);
    m_Height = unsigned(height + 0.5f);
}

void ScreenManager::SetIsOrientationEnabled(EnabledOrientation orientation, bool enabled)
{
    if (enabled)
        m_EnabledOrientations |= unsigned(orientation);
    else
        m_EnabledOrientations &= ~unsigned(orientation);
    // Notifies even when the mask did not change.
    LudraNotifyAutoOrientationChange();
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    // Withdrawing permission also ends a lock in force. Granting it locks nothing.
    if (!allow)
        SetLockCursor(0);
}

// The array is not in bit order: index 2 is landscape right, bit 8, and index 3 is landscape left,
// bit 4. Portrait and landscape right alone give 1 + 8 = 9. The handler runs four times, once for
// each switch.
void ScreenManager::EnableOrientationsFromPlayerSettings(const bool allowed[4])
{
    SetIsOrientationEnabled(kAutorotateToPortrait, allowed[0]);
    SetIsOrientationEnabled(kAutorotateToPortraitUpsideDown, allowed[1]);
    SetIsOrientationEnabled(kAutorotateToLandscapeRight, allowed[2]);
    SetIsOrientationEnabled(kAutorotateToLandscapeLeft, allowed[3]);
}

// These numbers are not ScreenOrientation values: 2 requests kLandscapeRight, which is 4. Other
// numbers leave the earlier request standing.
void ScreenManager::RequestConcreteOrientationFromPlayerSettings(int defaultOrientation)
{
    switch (defaultOrientation)
    {
        case 0: RequestOrientation(kPortrait); break;
        case 1: RequestOrientation(kPortraitUpsideDown); break;
        case 2: RequestOrientation(kLandscapeRight); break;
        case 3: RequestOrientation(kLandscapeLeft); break;
        default: break;
    }
}

void InitScreenManager()
{
    if (gScreenManager != nullptr)
        return;
    void* memory = malloc_internal(sizeof(ScreenManagerIPhone), 16, kMemManager, 0, "", 0);
    // Built in place in memory from the engine's allocator, so ReleaseScreenManager has to run the
    // destructor and free the block itself instead of using delete.
    gScreenManager = new (memory) ScreenManagerIPhone();
}

void ReleaseScreenManager()
{
    if (gScreenManager == nullptr)
        return;
    gScreenManager->~ScreenManager();
    free_alloc_internal(gScreenManager, kMemManager);
    gScreenManager = nullptr;
}

// Creates the manager if needed, so a call after the release makes a new one.
ScreenManager& GetScreenManager()
{
    InitScreenManager();
    return *gScreenManager;
}

// Null before creation and after the release, for callers that must not bring the manager into
// being.
ScreenManager* GetScreenManagerPtr()
{
    return gScreenManager;
}

void LudraNotifyAutoOrientationChange()
{
    if (gAutoOrientationChangeHandler != nullptr)
        gAutoOrientationChangeHandler();
}

// Holds one handler: a new one replaces the last, and null turns notification off.
void SetAutoOrientationChangeHandler(void (*handler)())
{
    gAutoOrientationChangeHandler = handler;
}
