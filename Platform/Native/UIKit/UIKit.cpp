/*
 * Holds the transform arithmetic, the assertion failure, the display links, the screen list and
 * the application's local notifications. Links and screens sit in process-wide lists of raw
 * pointers: a link enters its list when added to the run loop and leaves it on destruction, while
 * the main screen stays first in the other. Both lists are allocated once and not freed, so they
 * outlive static destruction.
 */
#include "Platform/Native/UIKit/UIKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "PlatformDependent/CommonApple/DeviceSettings.h"

// --- Geometry (Geometry.h) ---

CGAffineTransform CGAffineTransform::Rotation(double radians)
{
    CGAffineTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -std::sin(radians);
    t.d = std::cos(radians);
    return t;
}

CGAffineTransform CGAffineTransform::Inverted() const
{
    const double determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse and comes back unchanged.
    if (determinant == 0)
        return *this;
    CGAffineTransform t;
    t.a = d / determinant;
    t.b = -b / determinant;
    t.c = -c / determinant;
    t.d = a / determinant;
    // The offset is undone in the inverted axes: scale 2 with tx 10 has determinant 4 and gives
    // scale 0.5 with tx -5.
    t.tx = (c * ty - d * tx) / determinant;
    t.ty = (b * tx - a * ty) / determinant;
    return t;
}

CGAffineTransform CGAffineTransform::Concat(const CGAffineTransform& o) const
{
    // Applies this transform first, then o: a shift of 10 followed by scale 2 gives tx 20, the
    // reverse order gives 10.
    CGAffineTransform t;
    t.a = a * o.a + b * o.c;
    t.b = a * o.b + b * o.d;
    t.c = c * o.a + d * o.c;
    t.d = c * o.b + d * o.d;
    t.tx = tx * o.a + ty * o.c + o.tx;
    t.ty = tx * o.b + ty * o.d + o.ty;
    return t;
}

// --- The assertion handler ---

void PlatformAssertionFailed(const char* source, const char* message)
{
    std::string text = "Assertion failure in ";
    // Keeps only the part after the last slash; a null source reads "?".
    const char* slash = source != nullptr ? std::strrchr(source, '/') : nullptr;
    text += slash != nullptr ? slash + 1 : (source != nullptr ? source : "?");
    text += ": ";
    text += message;
    throw PlatformAssertionFailure(text);
}

// --- The display link ---

namespace
{
std::vector<DisplayLink*>& Links()
{
    static std::vector<DisplayLink*>* links = new std::vector<DisplayLink*>();
    return *links;
}
}  // namespace

DisplayLink::DisplayLink(std::function<void()> action) : m_Action(std::move(action))
{
}

DisplayLink::~DisplayLink()
{
    auto& links = Links();
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
}

void DisplayLink::AddToRunLoop()
{
    // A second entry would make the link count each refresh twice.
    if (!m_InRunLoop)
        Links().push_back(this);
    m_InRunLoop = true;
}

void DisplayLink::Refresh()
{
    // Paused refreshes are not counted, so the count resumes where it stopped.
    if (m_Paused)
        return;
    // With interval 3 the action fires on the third refresh, then the sixth.
    if (++m_Counter < m_FrameInterval)
        return;
    m_Counter = 0;
    m_Action();
}

void DisplayLink::RefreshAll()
{
    // Walks a copy, so a link added by an action joins at the next refresh.
    const std::vector<DisplayLink*> links = Links();
    for (DisplayLink* link : links)
        link->Refresh();
}

// --- Screens ---

namespace
{
UIScreen gMainScreen;
bool gAnimationsEnabled = true;
}  // namespace

UIScreen* UIScreen::MainScreen()
{
    return &gMainScreen;
}

namespace
{
std::vector<UIScreen*>& ScreenList()
{
    static std::vector<UIScreen*>* screens = new std::vector<UIScreen*> {&gMainScreen};
    return *screens;
}
}  // namespace

const std::vector<UIScreen*>& UIScreen::Screens()
{
    return ScreenList();
}

UIScreen* UIScreen::ConnectScreen(float width, float height, float scale)
{
    UIScreen* screen = new UIScreen();
    screen->bounds = {0, 0, width, height};
    screen->scale = scale;
    screen->nativeScale = scale;
    // Listed before the post, so observers already find the screen in Screens().
    ScreenList().push_back(screen);
    NotificationCenter::DefaultCenter().Post(UIScreenDidConnectNotification, screen);
    return screen;
}

void UIScreen::DisconnectScreen(UIScreen* screen)
{
    std::vector<UIScreen*>& list = ScreenList();
    auto found = std::find(list.begin(), list.end(), screen);
    // Null, the main screen and screens not in the list are ignored; the main one is a static
    // object and must not be deleted.
    if (screen == nullptr || screen == &gMainScreen || found == list.end())
        return;
    list.erase(found);
    // Posted after removal but before deletion, so the observers' pointer is still valid.
    NotificationCenter::DefaultCenter().Post(UIScreenDidDisconnectNotification, screen);
    delete screen;
}

void UIScreen::SetMainScreen(float width, float height, float scale)
{
    gMainScreen.bounds = {0, 0, width, height};
    gMainScreen.scale = scale;
    gMainScreen.nativeScale = scale;
}

// --- The application ---

UIApplication& UIApplication::Shared()
{
    static UIApplication* application = new UIApplication();
    return *application;
}

void UIApplication::SetAnimationsEnabled(bool enabled)
{
    gAnimationsEnabled = enabled;
}

bool UIApplication::AreAnimationsEnabled()
{
    return gAnimationsEnabled;
}

void UIApplication::ScheduleLocalNotification(const UILocalNotification& notification)
{
    scheduledLocalNotifications.push_back(notification);
}

void UIApplication::PresentLocalNotificationNow(const UILocalNotification& notification)
{
    presentedLocalNotifications.push_back(notification);
    // Zero leaves the badge alone and a negative number clears it: from 5, a 0 keeps 5 and -1
    // gives 0.
    if (notification.applicationIconBadgeNumber > 0)
        applicationIconBadgeNumber = notification.applicationIconBadgeNumber;
    else if (notification.applicationIconBadgeNumber < 0)
        applicationIconBadgeNumber = 0;
}

bool UIApplication::AnswersScheduledLocalNotifications() const
{
    return _ios42orNewer;
}
