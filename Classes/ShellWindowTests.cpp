// The process in a window: under an X server (the ctest "ShellWindowUnderXvfb"
// runs this under Xvfb) the player opens its window, runs frames, and
// closing the window ends it cleanly; the window's SDL events become touches
// (the left mouse button as one finger), keys and text. Skipped without a
// display.
#include <gtest/gtest.h>

// Ours before Xlib's: its None macro would rename the platform layer's enumerators.
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Touches.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <X11/Xutil.h>
#include <png.h>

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

// The player started on a data folder in a window of its own, its output
// read through a pipe; it runs until its window is closed.
class WindowedPlayer
{
public:
    // False when the process could not be started.
    bool Start(const char* player, const std::string& data, const std::string& root)
    {
        int output[2];
        if (pipe(output) != 0)
            return false;
        std::fflush(nullptr);
        m_Child = fork();
        if (m_Child < 0)
            return false;
        if (m_Child == 0)
        {
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(output[0]);
            close(output[1]);
            setenv("LUDRA_DATA_ROOT", root.c_str(), 1);
            execl(player, player, "--data", data.c_str(), "--frames", "100000000", "--verbose",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(output[1]);
        m_Output = output[0];
        fcntl(m_Output, F_SETFL, fcntl(m_Output, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // Reads until the output holds the line, or ends; whether it came.
    // However loaded the machine, the line comes or the player ends (ctest's
    // time-out guards against a hang).
    bool WaitForLine(const char* line)
    {
        while (m_Text.find(line) == std::string::npos)
        {
            pollfd ready {m_Output, POLLIN, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR)
                return false;
            char buffer[4096];
            const ssize_t got = read(m_Output, buffer, sizeof(buffer));
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (got > 0)
                m_Text.append(buffer, size_t(got));
        }
        return true;
    }

    // Whether the process still runs.
    bool Running()
    {
        int status = 0;
        if (m_Exited || waitpid(m_Child, &status, WNOHANG) != m_Child)
            return !m_Exited;
        m_Exited = true;
        m_Status = status;
        return false;
    }

    // Closes the window as a user would (or ends the process when there is
    // none) and returns the exit status; the whole output is then in Text().
    int CloseAndWait(Display* display, Window window)
    {
        fcntl(m_Output, F_SETFL, fcntl(m_Output, F_GETFL) & ~O_NONBLOCK);
        if (window != 0)
            SendClose(display, window);
        else
            kill(m_Child, SIGTERM);
        m_Text += ReadAll(m_Output);
        close(m_Output);
        if (m_Exited)
            return m_Status;
        int status = 0;
        if (waitpid(m_Child, &status, 0) != m_Child)
            return -1;
        return status;
    }

    const std::string& Text() const { return m_Text; }

private:
    pid_t m_Child = -1;
    int m_Output = -1;
    bool m_Exited = false;
    int m_Status = 0;
    std::string m_Text;
};
}  // namespace

TEST(ShellWindow, TheWindowAppearsRunsFramesAndClosesCleanly)
{
    const char* player = std::getenv("LUDRA_HEADLESS");
    const char* displayName = std::getenv("DISPLAY");
    if (player == nullptr || displayName == nullptr)
        GTEST_SKIP() << "needs DISPLAY and LUDRA_HEADLESS (the ctest ShellWindowUnderXvfb sets both)";
    const std::string data = playerdata::WritePlayerDataFolder(kWindowData.c_str(), (::testing::TempDir() + "ludra-player-XXXXXX").c_str());
    ASSERT_FALSE(data.empty());
    std::string rootPattern = ::testing::TempDir() + "ludra-window-root-XXXXXX";
    ASSERT_NE(mkdtemp(rootPattern.data()), nullptr);
    WindowedPlayer running;
    ASSERT_TRUE(running.Start(player, data, rootPattern));

    Display* display = XOpenDisplay(displayName);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(&IgnoreVanishedWindows);
    // The window shows while the player runs; looked for until it does.
    Window window = 0;
    while (running.Running())
    {
        window = FindWindow(display, DefaultRootWindow(display), "Ludra");
        if (window != 0 && IsMapped(display, window))
            break;
        window = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(window, 0u) << "the window did not appear";
    // Once a second frame has come (the display link ran), close the window
    // as a user would. A loaded machine only makes the frames later.
    EXPECT_TRUE(running.WaitForLine("The second frame came ")) << running.Text();
    const int status = running.CloseAndWait(display, window);
    const std::string& text = running.Text();
    XCloseDisplay(display);
    // A window closed before the run's frames are done ends the run as
    // Ctrl-C does: one line, status 130.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << text;
    EXPECT_NE(text.find("-> applicationDidBecomeActive()"), std::string::npos) << text;
    EXPECT_NE(text.find("-> applicationWillTerminate()"), std::string::npos) << text;
    const char* const closed = "The window was closed at frame ";
    const size_t at = text.find(closed);
    ASSERT_NE(at, std::string::npos) << text;
    // The first frame comes with the game view; more mean the display link ran.
    EXPECT_GE(std::atol(text.c_str() + at + std::strlen(closed)), 2) << text;
    EXPECT_EQ(text.find("Ran "), std::string::npos) << text;
}

// --- What the window shows ---

namespace
{
struct Rgb
{
    std::vector<uint8_t> pixels;  // rows top first, 3 bytes a pixel
    int width = 0;
    int height = 0;
};

Rgb ReadPng(const std::string& path)
{
    Rgb read;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return read;
    image.format = PNG_FORMAT_RGB;
    read.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, read.pixels.data(), 0, nullptr) == 0)
        return Rgb();
    read.width = int(image.width);
    read.height = int(image.height);
    return read;
}

// The window's contents as the X server holds them (Xvfb composites
// nothing, so this is what a screenshot of the window shows).
Rgb GrabWindow(Display* display, Window window)
{
    Rgb grabbed;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return grabbed;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr)
        return grabbed;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0)
            return uint8_t(0);
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const unsigned long top = mask >> shift;
        return uint8_t(((pixel & mask) >> shift) * 255 / top);
    };
    grabbed.width = attributes.width;
    grabbed.height = attributes.height;
    grabbed.pixels.reserve(size_t(grabbed.width) * size_t(grabbed.height) * 3);
    for (int y = 0; y < grabbed.height; ++y)
    {
        for (int x = 0; x < grabbed.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            grabbed.pixels.push_back(channel(pixel, image->red_mask));
            grabbed.pixels.push_back(channel(pixel, image->green_mask));
            grabbed.pixels.push_back(channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return grabbed;
}

int RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}
}  // namespace

// Under a display the player draws through its own OpenGL ES context on Mesa
// and shows each frame in its window: the window holds the picture the
// headless player writes of the same (still) scene.
TEST(ShellWindow, TheWindowShowsTheFrameTheHeadlessPlayerDraws)
{
    const char* player = std::getenv("LUDRA_HEADLESS");
    const char* writer = std::getenv("LUDRA_ASSETWRITER");
    const char* description = std::getenv("LUDRA_SAMPLE_DESCRIPTION");
    const char* displayName = std::getenv("DISPLAY");
    if (player == nullptr || writer == nullptr || description == nullptr || displayName == nullptr)
        GTEST_SKIP() << "needs DISPLAY, LUDRA_HEADLESS, LUDRA_ASSETWRITER and LUDRA_SAMPLE_DESCRIPTION "
                        "(the ctest ShellWindowUnderXvfb sets them)";
    std::string folderPattern = ::testing::TempDir() + "ludra-window-frame-XXXXXX";
    ASSERT_NE(mkdtemp(folderPattern.data()), nullptr);
    const std::string folder = folderPattern;
    const std::string data = folder + "/Data";
    ASSERT_EQ(RunQuietly("mkdir -p '" + data + "' && '" + writer + "' '" + description + "' '" + data + "'"), 0);
    const std::string png = folder + "/headless.png";
    ASSERT_EQ(RunQuietly("env -u DISPLAY -u WAYLAND_DISPLAY LUDRA_DATA_ROOT='" + folder + "/headless-root' '" + player +
                         "' --data '" + data + "' --frames 3 --headless --frame-png '" + png + "'"),
              0);
    const Rgb headless = ReadPng(png);
    ASSERT_GT(headless.width, 0) << "no headless frame in " << png;

    WindowedPlayer running;
    ASSERT_TRUE(running.Start(player, data, folder + "/window-root"));
    Display* display = XOpenDisplay(displayName);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(&IgnoreVanishedWindows);
    // Once the second frame has come the first has reached the window (the
    // scene does not change between frames); the X server may still be
    // drawing what the player sent, so the window is grabbed a few times
    // until it holds the headless picture.
    EXPECT_TRUE(running.WaitForLine("The second frame came ")) << running.Text();
    Window window = FindWindow(display, DefaultRootWindow(display), "Ludra");
    Rgb shown;
    size_t off = 0;
    int worst = 0;
    for (int grab = 0; grab < 40; ++grab)
    {
        if (grab > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (window == 0)
            window = FindWindow(display, DefaultRootWindow(display), "Ludra");
        if (window == 0 || !IsMapped(display, window))
            continue;
        shown = GrabWindow(display, window);
        if (shown.width != headless.width || shown.height != headless.height)
            continue;
        // The same picture within rounding: a few levels per channel, and no
        // more than a handful of pixels off by more than that.
        off = 0;
        worst = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i)
        {
            const int difference = std::abs(int(shown.pixels[i]) - int(headless.pixels[i]));
            worst = std::max(worst, difference);
            off += difference > 3 ? 1 : 0;
        }
        if (off <= shown.pixels.size() / 1000)
            break;
    }
    const int status = running.CloseAndWait(display, window);
    const std::string& text = running.Text();
    XCloseDisplay(display);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << text;
    EXPECT_NE(text.find("Creating OpenGL ES 3.0 graphics device"), std::string::npos) << text;
    ASSERT_NE(window, 0u) << "the window did not appear\n" << text;
    ASSERT_EQ(shown.width, headless.width) << text;
    ASSERT_EQ(shown.height, headless.height) << text;
    EXPECT_LE(off, shown.pixels.size() / 1000) << "worst channel difference " << worst;
    std::system(("rm -rf '" + folder + "'").c_str());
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
