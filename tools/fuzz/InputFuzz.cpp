// Platform input as the shell delivers it, from bytes: touch callbacks with
// any identities and phases (more than the 128 slots, phases out of range,
// touches missing from the event's list), frame steps with the mouse
// simulation, joystick values at any row and column, typed text and
// accelerometer samples. The touch counts stay within the slots, every
// reported touch can be read, and typed text is valid UTF-8.
// Corpus: Tests/fuzz/input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
InputManager* gInput = nullptr;

// True when the text is well-formed UTF-8 with no surrogates or overlongs.
bool IsValidUTF8(const std::string& text)
{
    std::string copy;
    AppendValidUTF8(copy, text.c_str());
    return copy == text;
}

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int16_t Short() { return int16_t(uint16_t(Byte()) | uint16_t(Byte()) << 8); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterAllClasses();
    RegisterClass_InputManager();
    Object::InitializeAllClasses();
    gInput = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(ManagerContext::kInputManager, gInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    InputInit();
    gInput->ResetInputAxes();
    gInput->inputString.clear();
    GetGUIEventManager().ClearEvents();
    Reader in {data, size};
    std::vector<uint64_t> live;
    double time = 0;
    const int kView = 0;
    while (in.More())
    {
        switch (in.Byte() % 6)
        {
            case 0:
            {
                std::vector<PlatformTouch> touches(in.Byte() % 9);
                for (PlatformTouch& t : touches)
                {
                    t.identity = 1 + in.Byte() % 200;
                    t.view = &kView;
                    t.phase = in.Byte() % 6;
                    t.tapCount = in.Byte() % 4;
                    time += in.Byte() / 100.0;
                    t.timestamp = time;
                    t.location = t.engineLocation = Vector2f(in.Short(), in.Short());
                    t.previousLocation = t.enginePreviousLocation = Vector2f(in.Short(), in.Short());
                    t.viewSize = t.engineViewSize = Vector2f(in.Byte(), in.Byte());
                    if (t.phase == kTouchBegan)
                        live.push_back(t.identity);
                }
                // Some callbacks forget touches from the event's list.
                if (!live.empty() && in.Byte() % 4 == 0)
                    live.erase(live.begin());
                iphone::OnProcessTouchEvents(touches.data(), int(touches.size()), live.data(), int(live.size()));
                break;
            }
            case 1:
                gInput->InputEndFrame();
                GetGUIEventManager().ClearEvents();
                InputProcess();
                break;
            case 2: gInput->SetJoystickPosition(in.Short(), in.Short(), in.Short() / 1000.0f); break;
            case 3:
            {
                std::string text;
                for (uint8_t n = in.Byte() % 16; n > 0 && in.More(); --n)
                {
                    const uint8_t b = in.Byte();
                    text.push_back(char(b == 0 ? 1 : b));
                }
                AppendValidUTF8(gInput->inputString, text.c_str());
                if (!IsValidUTF8(gInput->inputString))
                    std::abort();
                break;
            }
            case 4:
                time += in.Byte() / 100.0;
                iphone::OnDidAccelerate(Vector3f(in.Short(), in.Short(), in.Short()), time);
                break;
            default: gInput->ProcessInput(); break;
        }
        const unsigned count = GetTouchCount();
        if (count > unsigned(kMaxTouches) || GetActiveTouchCount() > unsigned(kMaxTouches))
            std::abort();
        for (unsigned i = 0; i < count; ++i)
        {
            Touch touch;
            if (!GetTouch(i, touch) || touch.m_FingerId < 0 || touch.m_FingerId >= kMaxTouches)
                std::abort();
        }
    }
    InputShutdown();
    return 0;
}
