// The input manager: key states by key code, the virtual axes that turn keys,
// mouse movement and joysticks into smoothed values, the pointer, typed and
// composition text, and the touch-to-mouse simulation that feeds the GUI queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Math/Vector2.h"

inline constexpr int kKeyCount = 570;
inline constexpr int kMouseButtonKey0 = 323;
inline constexpr int kJoystickRows = 12;
inline constexpr int kJoystickAxes = 20;

// A fixed set of kKeyCount bits, word = code / 32, bit = code % 32.
struct KeySet
{
    uint32_t words[(kKeyCount + 31) / 32] = {};
    bool Test(int code) const { return (words[code >> 5] >> (code & 31)) & 1u; }
    void Set(int code) { words[code >> 5] |= 1u << (code & 31); }
    void Reset(int code) { words[code >> 5] &= ~(1u << (code & 31)); }
    void Clear();
    bool Any() const;
};

class InputManager;

struct InputAxis
{
    enum Type : int32_t
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0;
    int32_t type = kKeyOrButton;
    float value = 0;
    float rawValue = 0;
    int32_t axis = 0;
    float gravity = 0;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    InputAxis() = default;
    explicit InputAxis(const char* name) : m_Name(name) {}
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    void MakeAnalogKey(int positive, int negative, int altPositive, int altNegative);
    void MakeButton(int positive, int altPositive);
    void MakeMouse(int mouseAxis);
    void MakeJoystick(int joystickAxis);

    virtual void Update(const InputManager& input, float dt);
    void DoGravity(float dt);
    // The raw value for keys and buttons, the value for the other types.
    float GetValueRaw() const { return type == kKeyOrButton ? rawValue : value; }

    static const char* GetTypeString() { return "InputAxis"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class InputManager final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_InputManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<InputManager> kTransferRedirects;
    static void RegisterClass();

    InputManager(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The default axes, then the GUI axes.
    void MakeDefault();
    void AddGUIAxes();
    void Reset() override;
    std::vector<InputAxis>& GetAxes() { return m_Axes; }

    // Joystick aggregation, then every axis's update in list order.
    void ProcessInput();
    void InputEndFrame();
    void ResetInputAxes();

    // The caller passes a code from 0 to kKeyCount - 1.
    void SetKeyState(int key, bool down);
    // Held now or went down this frame (a press and release within one frame
    // reads as held for that frame).
    bool GetKey(int key) const { return m_CurrentKeys.Test(key) || m_KeysDownThisFrame.Test(key); }
    bool GetKeyDown(int key) const { return m_KeysDownThisFrame.Test(key); }
    bool GetKeyUp(int key) const { return m_KeysUpThisFrame.Test(key); }
    const KeySet& GetCurrentKeys() const { return m_CurrentKeys; }
    const KeySet& GetKeysDownThisFrame() const { return m_KeysDownThisFrame; }
    const KeySet& GetKeysUpThisFrame() const { return m_KeysUpThisFrame; }
    bool GetAnyKeyThisFrame() const { return m_KeysDownThisFrame.Any(); }

    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    float GetJoystickPosition(int row, int column) const;
    void SetJoystickPosition(int row, int column, float value);

    // Movement x, y and scroll x, y of this frame.
    float mouseDelta[4] = {};
    // Pixels, origin at the bottom left.
    Vector2f mousePosition;
    Vector2f GetMouseScrollDelta() const { return Vector2f(mouseDelta[2], mouseDelta[3]); }

    std::string inputString;
    std::string compositionString;
    Vector2f compositionCursorPos;
    int32_t imeCompositionMode = 0;
    bool simulateMouseWithTouches = true;

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }

private:
    template <class Getter>
    float LargestAxis(const std::string& name, Getter get) const;
    bool AnyButtonIn(const std::string& name, const KeySet& keys) const;

    std::vector<InputAxis> m_Axes;
    KeySet m_CurrentKeys;
    KeySet m_KeysDownThisFrame;
    KeySet m_KeysUpThisFrame;
    float m_JoystickPositions[kJoystickRows][kJoystickAxes] = {};
    bool m_TextFieldInput = false;
    bool m_ShouldQuit = false;
};

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();
void RegisterClass_InputManager();

// The key name table: lower-case names with single spaces. An unnamed code
// gives "", an unknown or empty name 0.
const std::string& KeyToString(int key);
int StringToKey(const std::string& name);

// Appends text from outside to typed text: a malformed UTF-8 sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF) becomes U+FFFD.
void AppendValidUTF8(std::string& to, const char* text);

// The touch-to-mouse simulation, once per frame after the platform updated
// its touches: mouse buttons 0 to 2 from the active count, the position as
// the mean of this frame's touches, and the GUI events that follow.
void SimulateMouseInput();
// Forgets the simulation's remembered count, position and buttons (tests,
// shutdown).
void ResetMouseSimulation();
