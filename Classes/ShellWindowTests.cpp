// The process in a window: under an X server (the ctest "ShellWindowUnderXvfb"
// runs this under Xvfb) the player opens its window, runs frames, and
// closing the window ends it cleanly; the window's SDL events become touches
// (the left mouse button as one finger), keys and text. Skipped without a
// display.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "Platform/UIKit/Host.h"
#include "Platform/UIKit/Touches.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

namespace
{
const std::string kWindowData = playerdata::MinimalPlayerData();

// The player makes and drops windows of its own while it starts (the
// library probing the display), so a window the tree walk just listed can be
// gone when it is asked for its name: Xlib's default handler would end the
// test on that BadWindow. The calls report the failure by their results.
int IgnoreVanishedWindows(Display*, XErrorEvent*)
{
    return 0;
}

// The top-level window with this name, or 0.
Window FindWindow(Display* display, Window parent, const char* name, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth > 4 || XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr)
        {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        if (found == 0)
            found = FindWindow(display, children[i], name, depth + 1);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// What the window manager sends when the user closes a window.
void SendClose(Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    return text;
}
}  // namespace

TEST(ShellWindow, TheWindowAppearsRunsFramesAndClosesCleanly)
{
    const char* player = std::getenv("LUDRA_HEADLESS");
    const char* displayName = std::getenv("DISPLAY");
    if (player == nullptr || displayName == nullptr)
        GTEST_SKIP() << "needs DISPLAY and LUDRA_HEADLESS (the ctest ShellWindowUnderXvfb sets both)";
    const std::string data = playerdata::WritePlayerDataFolder(kWindowData.c_str());
    ASSERT_FALSE(data.empty());
    char rootPattern[] = "/tmp/ludra-window-root-XXXXXX";
    ASSERT_NE(mkdtemp(rootPattern), nullptr);

    int output[2];
    ASSERT_EQ(pipe(output), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        setenv("LUDRA_DATA_ROOT", rootPattern, 1);
        execl(player, player, "--data", data.c_str(), "--frames", "100000000", "--gfx-device", "recording",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);

    Display* display = XOpenDisplay(displayName);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(&IgnoreVanishedWindows);
    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        window = FindWindow(display, DefaultRootWindow(display), "Ludra");
        if (window != 0 && IsMapped(display, window))
            break;
        window = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(window, 0u) << "the window did not appear";
    // Once the engine has started, let frames run, then close the window as
    // a user would.
    std::string text;
    fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline && text.find("Initialize engine version") == std::string::npos)
    {
        char buffer[4096];
        const ssize_t got = read(output[0], buffer, sizeof(buffer));
        if (got > 0)
            text.append(buffer, size_t(got));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) & ~O_NONBLOCK);
    if (window != 0)
        SendClose(display, window);
    else
        kill(child, SIGTERM);
    text += ReadAll(output[0]);
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    XCloseDisplay(display);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("-> applicationDidBecomeActive()"), std::string::npos) << text;
    EXPECT_NE(text.find("-> applicationWillTerminate()"), std::string::npos) << text;
    const size_t ran = text.find("Ran ");
    ASSERT_NE(ran, std::string::npos) << text;
    // The first frame comes with the game view; more mean the display link ran
    // (how many depends on the machine's load).
    EXPECT_GE(std::atol(text.c_str() + ran + 4), 2) << text;
}

// --- The window's input ---

namespace
{
struct SeenInput
{
    std::vector<std::string> touches;  // "phase x y"
    std::vector<std::string> keys;
    std::string text;
};
SeenInput gSeen;

class RecordingTouchView : public UIView
{
public:
    using UIView::UIView;
    void TouchesBegan(const std::vector<UITouch*>& t, const UIEvent&) override { Record(t); }
    void TouchesMoved(const std::vector<UITouch*>& t, const UIEvent&) override { Record(t); }
    void TouchesEnded(const std::vector<UITouch*>& t, const UIEvent&) override { Record(t); }
    void TouchesCancelled(const std::vector<UITouch*>& t, const UIEvent&) override { Record(t); }

private:
    static void Record(const std::vector<UITouch*>& touches)
    {
        for (const UITouch* touch : touches)
            gSeen.touches.push_back(std::to_string(touch->phase) + " " + std::to_string(int(touch->location.x)) + " " +
                                    std::to_string(int(touch->location.y)));
    }
};

void PushMouse(uint32_t type, uint32_t window, int x, int y)
{
    SDL_Event event {};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = window;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void PushKey(uint32_t type, SDL_Keycode key)
{
    SDL_Event event {};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}
}  // namespace

TEST(ShellWindow, SdlEventsBecomeTouchesKeysAndText)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs DISPLAY (the ctest ShellWindowUnderXvfb sets it)";
    UIScreen::SetMainScreen(480, 320, 1);
    SdlHost host;
    ASSERT_TRUE(host.Open("Ludra input"));
    UIWindow window(CGRect {0, 0, 480, 320});
    RecordingTouchView view(CGRect {0, 0, 480, 320});
    UIViewController root;
    root.view = &view;
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();
    gSeen = SeenInput();
    HostInputHandler handler;
    handler.key = [](const char* name, bool down) { gSeen.keys.push_back(std::string(down ? "+" : "-") + name); };
    handler.text = [](const char* utf8) { gSeen.text += utf8; };
    SetHostInputHandler(handler);

    int turn = 0;
    host.shouldStop = [&] {
        const uint32_t id = host.GetWindowID();
        switch (turn++)
        {
            case 0:
                PushMouse(SDL_MOUSEBUTTONDOWN, id, 10, 20);
                PushMouse(SDL_MOUSEMOTION, id, 30, 40);
                PushMouse(SDL_MOUSEBUTTONUP, id, 30, 40);
                break;
            case 1:
            {
                PushKey(SDL_KEYDOWN, SDLK_LSHIFT);
                PushKey(SDL_KEYUP, SDLK_LSHIFT);
                PushKey(SDL_KEYDOWN, SDLK_F16);  // no engine name: not reported
                SDL_Event text {};
                text.type = SDL_TEXTINPUT;
                std::strcpy(text.text.text, "\xC3\xA9");
                SDL_PushEvent(&text);
                break;
            }
            default: break;
        }
        return turn > 40 && gSeen.touches.size() >= 3 && !gSeen.text.empty();
    };
    UIApplicationDelegate delegate;
    host.Run(delegate);
    SetHostInputHandler(HostInputHandler());
    TouchTracker::Get().Reset();
    UIApplication::Shared().delegate = nullptr;
    // The left mouse button is one finger; SDL adds no touches of its own.
    EXPECT_EQ(gSeen.touches, (std::vector<std::string> {"0 10 20", "1 30 40", "3 30 40"}));
    EXPECT_EQ(gSeen.keys, (std::vector<std::string> {"+left shift", "-left shift"}));
    EXPECT_EQ(gSeen.text, "\xC3\xA9");
}
