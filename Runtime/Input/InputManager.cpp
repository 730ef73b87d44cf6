/*
 * Turns raw key, mouse and joystick state into named axes and buttons that can be queried.
 * SetKeyState and SetJoystickPosition record the device state, ProcessInput steps each axis from
 * it, and the getters search the axes by name, so several axes may share a name and act as one.
 * InputEndFrame clears what belongs to a single frame and so must come after the readers. A shared
 * key table maps codes to names and back, which lets axes store their buttons by name. Typed text
 * is checked as UTF-8 separately.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <unordered_map>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/TimeManager.h"

// --- Key names ---

namespace
{
struct KeyNames
{
    // Codes without a name hold an empty string here and have no entry in byName.
    std::string byCode[kKeyCount];
    std::unordered_map<std::string, int> byName;
};

// The names take consecutive codes from first on, so inserting or dropping one shifts the code of
// each name after it in the list.
void NameRange(KeyNames& names, int first, std::initializer_list<const char*> list)
{
    for (const char* name : list)
        names.byCode[first++] = name;
}

KeyNames BuildKeyNames()
{
    KeyNames names;
    NameRange(names, 8, {"backspace", "tab"});
    names.byCode[12] = "clear";
    names.byCode[13] = "return";
    names.byCode[19] = "pause";
    names.byCode[27] = "escape";
    names.byCode[32] = "space";
    auto ascii = [&](int first, int last) {
        for (int code = first; code <= last; ++code)
            names.byCode[code] = std::string(1, char(code));
    };
    // Code 37, the percent sign, and codes 65 to 90, the capital letters, get no name, so
    // StringToKey finds a letter only in lower case.
    ascii(33, 36);
    ascii(38, 64);
    ascii(91, 96);
    ascii(97, 122);
    names.byCode[127] = "delete";
    // Room for two ints of any size: the compiler cannot always see the loops' bounds.
    char text[48];
    for (int i = 0; i <= 95; ++i)
    {
        std::snprintf(text, sizeof text, "world %d", i);
        names.byCode[160 + i] = text;
    }
    for (int i = 0; i <= 9; ++i)
    {
        std::snprintf(text, sizeof text, "[%d]", i);
        names.byCode[256 + i] = text;
    }
    // These names fill 266 to 281, and the function keys follow directly, with f1 at 281 + 1 =
    // 282.
    NameRange(names, 266, {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left",
                           "insert", "home", "end", "page up", "page down"});
    for (int i = 1; i <= 15; ++i)
    {
        std::snprintf(text, sizeof text, "f%d", i);
        names.byCode[281 + i] = text;
    }
    NameRange(names, 300, {"numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl",
                           "left ctrl", "right alt", "left alt", "right cmd", "left cmd", "left super",
                           "right super", "alt gr", "compose", "help", "print screen", "sys req", "break", "menu",
                           "power", "euro", "undo"});
    for (int i = 0; i <= 6; ++i)
    {
        std::snprintf(text, sizeof text, "mouse %d", i);
        names.byCode[kMouseButtonKey0 + i] = text;
    }
    for (int b = 0; b < 20; ++b)
    {
        std::snprintf(text, sizeof text, "joystick button %d", b);
        names.byCode[330 + b] = text;
    }
    // Codes 330 to 349 name no particular joystick, and each numbered joystick has the next
    // twenty: joystick 2 button 3 is 330 + 40 + 3 = 373. The last is 330 + 220 + 19 = 569, so
    // kKeyCount must be at least 570.
    for (int j = 1; j <= 11; ++j)
    {
        for (int b = 0; b < 20; ++b)
        {
            std::snprintf(text, sizeof text, "joystick %d button %d", j, b);
            names.byCode[330 + 20 * j + b] = text;
        }
    }
    // Built from byCode so that the two directions agree. emplace keeps the first entry, so if two
    // codes shared a name the lower one would win.
    for (int code = 0; code < kKeyCount; ++code)
    {
        if (!names.byCode[code].empty())
            names.byName.emplace(names.byCode[code], code);
    }
    return names;
}

// Built by the class initialiser (or on first use) and freed by the class
// clean-up, while the memory manager still serves the engine.
KeyNames* gKeyNames = nullptr;

const KeyNames& GetKeyNames()
{
    if (gKeyNames == nullptr)
        gKeyNames = new KeyNames(BuildKeyNames());
    return *gKeyNames;
}

const std::string kNoName;
}  // namespace

// The reference points into the key table, or at kNoName for a code out of range, so a name from
// the table must not be held past the class clean-up.
const std::string& KeyToString(int key)
{
    if (key < 0 || key >= kKeyCount)
        return kNoName;
    return GetKeyNames().byCode[key];
}

// An unknown name gives 0, a code that has no name itself, so 0 can stand for no key.
int StringToKey(const std::string& name)
{
    const auto& map = GetKeyNames().byName;
    auto found = map.find(name);
    return found != map.end() ? found->second : 0;
}

// --- Typed text ---

void AppendValidUTF8(std::string& to, const char* text)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        const unsigned lead = *p;
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
        // one, such as a stray continuation byte. Its remaining bits start the value: for E2 82 AC
        // the length is 3 and the value goes 2, 0x82, 0x20AC.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i)
        {
            // The terminating zero is not a continuation byte either, so a sequence cut short by
            // the end of the text fails here before anything past the end is read.
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                value = (value << 6) | (p[i] & 0x3F);
        }
        if (valid)
        {
            // Indexed by length, this is the least value that needs that many bytes. C0 80 decodes
            // to 0, below 0x80, and is rejected as overlong; surrogates and values above 0x10FFFF
            // are rejected too.
            static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = value >= kSmallest[length] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        }
        if (!valid)
        {
            to += kReplacement;
            // Skip the lead byte and any continuation bytes after it.
            ++p;
            // One replacement stands for the whole bad run, so C0 80 41 becomes the replacement
            // followed by the letter A.
            while ((*p & 0xC0) == 0x80)
                ++p;
            continue;
        }
        to.append(reinterpret_cast<const char*>(p), size_t(length));
        p += length;
    }
}

// --- Key sets ---

void KeySet::Clear()
{
    for (uint32_t& word : words)
        word = 0;
}

bool KeySet::Any() const
{
    for (uint32_t word : words)
    {
        if (word != 0)
            return true;
    }
    return false;
}

// --- Axes ---

void InputAxis::MakeAnalogKey(int positive, int negative, int altPositive, int altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrButton;
    // With both rates at 3, the value needs a dt total of 1/3 to climb from 0 to 1 or to fall
    // back.
    gravity = 3;
    sensitivity = 3;
    snap = true;
}

void InputAxis::MakeButton(int positive, int altPositive)
{
    positiveButton = positive;
    altPositiveButton = altPositive;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrButton;
    // At this rate a step with dt 0.016 adds 16, which Update limits to 1, so a button is fully on
    // after one such step, and gravity takes it back to 0 as fast.
    gravity = 1000;
    sensitivity = 1000;
    snap = false;
}

void InputAxis::MakeMouse(int mouseAxis)
{
    type = kMouseMovement;
    axis = mouseAxis;
    dead = 0;
    sensitivity = 0.1f;
}

void InputAxis::MakeJoystick(int joystickAxis)
{
    type = kJoystickAxis;
    axis = joystickAxis;
    gravity = 0;
    dead = 0.19f;
    sensitivity = 1;
    snap = false;
    invert = false;
}

void InputAxis::DoGravity(float dt)
{
    if (gravity == 0)
        return;
    if (value > 0)
        value = std::max(0.0f, value - gravity * dt);
    else if (value < 0)
        value = std::min(0.0f, value + gravity * dt);
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The value kept from the last update is already inverted. Turning it back here lets the steps
    // and snap tests below work on the plain value, which is inverted again at the end.
    if (invert)
        value = -value;
    if (type == kJoystickAxis)
    {
        // Row 0 holds the strongest reading of all joysticks, so joyNum 0 follows whichever is
        // pushed farthest.
        rawValue = input.GetJoystickPosition(joyNum, axis);
        const float v = sensitivity * rawValue;
        // Beyond the dead zone the remaining range is stretched to start at 0, so the value does
        // not jump at the edge. With dead 0.19, a v of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5,
        // and -0.595 gives -0.5.
        if (v > 1)
            value = 1;
        else if (v < -1)
            value = -1;
        else if (-dead < v && v < dead)
            value = 0;
        else
            value = (v > 0 ? 1.0f : -1.0f) * (std::fabs(v) - dead) / (1 - dead);
    }
    else if (type == kMouseMovement)
    {
        // Axis 2 reads component 3 and axis 3 reads component 2. Other numbers fall to component 3
        // as well, which keeps the index within 0 to 3.
        const int component = axis == 0 ? 0 : axis == 1 ? 1 : axis == 3 ? 2 : 3;
        rawValue = input.mouseDelta[component];
        value = sensitivity * rawValue;
    }
    else
    {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0;
        // Opposite keys held together cancel in the raw value, while the smoothed value stays
        // where it is and does not fall back.
        if (positive && negative)
        {
        }
        else if (positive)
        {
            // A snap uses up this update, and the value grows from the next one. Without snap,
            // gravity helps while the value is still on the other side: from -0.5, with both rates
            // 3 and dt 0.1, it goes to -0.2 and then to 0.1.
            if (snap && value < 0)
                value = 0;
            else
            {
                value += dt * sensitivity;
                if (value < 0)
                    value += dt * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1;
        }
        else if (negative)
        {
            if (snap && value > 0)
                value = 0;
            else
            {
                value -= dt * sensitivity;
                if (value > 0)
                    value -= dt * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1;
        }
        else
            DoGravity(dt);
    }
    if (invert)
    {
        value = -value;
        // Each branch sets rawValue afresh, so unlike value it needs no turning back at the start.
        rawValue = -rawValue;
    }
}

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    // Buttons are stored by name.
    auto button = [&](int32_t& code, const char* field) {
        // Writing sends the name of the code; reading turns the name back into a code, with an
        // unknown name becoming 0.
        std::string name = KeyToString(code);
        transfer.Transfer(name, field);
        if constexpr (TransferFunction::kIsReading)
            code = StringToKey(name);
    };
    button(negativeButton, "negativeButton");
    button(positiveButton, "positiveButton");
    button(altNegativeButton, "altNegativeButton");
    button(altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity");
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// --- The manager ---

void InputManager::RegisterClass()
{
    RegisterObjectClass<InputManager>("InputManager", false);
}

namespace
{
void BuildKeyNamesAtClassInit()
{
    GetKeyNames();
}

void FreeKeyNamesAtClassCleanup()
{
    delete gKeyNames;
    // Cleared so that a later lookup builds the table again and does not read freed memory.
    gKeyNames = nullptr;
}
}  // namespace

void RegisterClass_InputManager()
{
    RegisterInitializeClassCallback(ClassID_InputManager, &InputManager::RegisterClass,
                                    &BuildKeyNamesAtClassInit, nullptr,
                                    &FreeKeyNamesAtClassCleanup);
}

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    MakeDefault();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes");
    // Settings from before the GUI axes existed gain them on a converting
    // read; plain streamed reads take the axes as stored.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Comes after the stored axes are read, so the GUI axes are added to that list.
        if (transfer.IsVersionSmallerOrEqual(1))
            AddGUIAxes();
    }
}

// Axis values and key states are not part of the transfer, so they are zeroed here.
void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputAxes();
}

// Appends without clearing, so Reset empties the list first. Horizontal, Vertical, the Fire
// buttons and Jump are each added twice, for keys and for a joystick, and the getters combine the
// two.
void InputManager::MakeDefault()
{
    auto key = [](const char* name) { return StringToKey(name); };
    auto analog = [&](const char* name, const char* p, const char* n, const char* ap, const char* an) {
        InputAxis& axis = m_Axes.emplace_back(name);
        axis.MakeAnalogKey(key(p), key(n), key(ap), key(an));
    };
    auto button = [&](const char* name, const char* p, const char* ap) {
        InputAxis& axis = m_Axes.emplace_back(name);
        // StringToKey takes a std::string, which cannot be built from a null pointer, so a missing
        // alternative becomes 0 here.
        axis.MakeButton(key(p), ap != nullptr ? key(ap) : 0);
    };
    auto mouse = [&](const char* name, int which) { m_Axes.emplace_back(name).MakeMouse(which); };
    analog("Horizontal", "right", "left", "d", "a");
    analog("Vertical", "up", "down", "w", "s");
    button("Fire1", "left ctrl", "mouse 0");
    button("Fire2", "left alt", "mouse 1");
    button("Fire3", "left cmd", "mouse 2");
    button("Jump", "space", nullptr);
    mouse("Mouse X", 0);
    mouse("Mouse Y", 1);
    mouse("Mouse ScrollWheel", 2);
    m_Axes.emplace_back("Horizontal").MakeJoystick(0);
    // The reference holds only until the next emplace_back, which may move the axes. invert has to
    // be set after MakeJoystick, which clears it.
    InputAxis& vertical = m_Axes.emplace_back("Vertical");
    vertical.MakeJoystick(1);
    vertical.invert = true;
    button("Fire1", "joystick button 0", nullptr);
    button("Fire2", "joystick button 1", nullptr);
    button("Fire3", "joystick button 2", nullptr);
    button("Jump", "joystick button 3", nullptr);
    AddGUIAxes();
}

void InputManager::AddGUIAxes()
{
    auto button = [&](const char* name, const char* p, const char* ap) {
        m_Axes.emplace_back(name).MakeButton(StringToKey(p), StringToKey(ap));
    };
    button("Submit", "return", "joystick button 0");
    button("Submit", "enter", "space");
    button("Cancel", "escape", "joystick button 1");
}

void InputManager::Reset()
{
    m_Axes.clear();
    compositionString.clear();
    MakeDefault();
}

void InputManager::ProcessInput()
{
    // Row 0 is rebuilt on each call, so a position set on it directly does not last. The reading
    // farthest from 0 wins and keeps its sign: 0.5 and -0.8 give -0.8. This must finish before the
    // axes update, as they may read row 0.
    float* aggregate = m_JoystickPositions[0];
    for (int column = 0; column < kJoystickAxes; ++column)
        aggregate[column] = 0;
    for (int row = 1; row < kJoystickRows; ++row)
    {
        for (int column = 0; column < kJoystickAxes; ++column)
        {
            const float v = m_JoystickPositions[row][column];
            if (std::fabs(v) > std::fabs(aggregate[column]))
                aggregate[column] = v;
        }
    }
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager dt is 0, so key axes do not ramp, though their raw value still
    // follows the keys.
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

// Held keys and joystick positions carry over to the next frame. ProcessInput must run before
// this, or the mouse axes see no movement.
void InputManager::InputEndFrame()
{
    m_KeysDownThisFrame.Clear();
    m_KeysUpThisFrame.Clear();
    for (float& d : mouseDelta)
        d = 0;
    inputString.clear();
}

// No release is recorded for the keys dropped here, so GetButtonUp does not report them. A key
// still held counts as a fresh press when SetKeyState next reports it down.
void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.value = 0;
    m_CurrentKeys.Clear();
    m_KeysDownThisFrame.Clear();
    m_KeysUpThisFrame.Clear();
    for (auto& row : m_JoystickPositions)
    {
        for (float& v : row)
            v = 0;
    }
    for (float& d : mouseDelta)
        d = 0;
}

void InputManager::SetKeyState(int key, bool down)
{
    if (down)
    {
        // Tested before the key is set, so a repeated report for a held key is no new press. A
        // press and release within one frame leave the key in both per-frame sets.
        if (!m_CurrentKeys.Test(key))
            m_KeysDownThisFrame.Set(key);
        m_CurrentKeys.Set(key);
    }
    else
    {
        if (m_CurrentKeys.Test(key))
            m_KeysUpThisFrame.Set(key);
        m_CurrentKeys.Reset(key);
    }
}

// Compares by size but returns the signed value, so a stick at -0.6 beats keys at 0.4. Between
// equal sizes the first axis wins, and a name that no axis has gives 0.
template <class Getter>
float InputManager::LargestAxis(const std::string& name, Getter get) const
{
    float best = 0;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name != name)
            continue;
        const float v = get(axis);
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

float InputManager::GetAxis(const std::string& name) const
{
    return LargestAxis(name, [](const InputAxis& axis) { return axis.value; });
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return LargestAxis(name, [](const InputAxis& axis) { return axis.GetValueRaw(); });
}

bool InputManager::AnyButtonIn(const std::string& name, const KeySet& keys) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // Mouse and joystick axes are passed over, since Update does not read their buttons. On
        // the others the negative buttons count as well as the positive ones.
        if (axis.type != InputAxis::kKeyOrButton || axis.m_Name != name)
            continue;
        if (keys.Test(axis.positiveButton) || keys.Test(axis.negativeButton) || keys.Test(axis.altPositiveButton) ||
            keys.Test(axis.altNegativeButton))
            return true;
    }
    return false;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    return AnyButtonIn(name, m_KeysDownThisFrame);
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    return AnyButtonIn(name, m_KeysUpThisFrame);
}

float InputManager::GetJoystickPosition(int row, int column) const
{
    // joyNum and axis come from stored settings, so a number out of range reads as 0 and does not
    // run past the table.
    if (row < 0 || row >= kJoystickRows || column < 0 || column >= kJoystickAxes)
        return 0;
    return m_JoystickPositions[row][column];
}

void InputManager::SetJoystickPosition(int row, int column, float value)
{
    if (row < 0 || row >= kJoystickRows || column < 0 || column >= kJoystickAxes)
        return;
    m_JoystickPositions[row][column] = value;
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(ManagerContext::kInputManager));
}

// The pointer is not tested, so the manager must already be in the context.
InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

const ObjectTransferRedirects<InputManager> InputManager::kTransferRedirects;
// An axis is transferred on its own as well (its tests read one).
template void InputAxis::Transfer(StreamedBinaryWrite<false>&);
// Transfer is a template defined in this file, so a transfer type used on an axis from another
// file has to be instantiated here to link.
template void InputAxis::Transfer(StreamedBinaryRead<false>&);
template void InputAxis::Transfer(RemapPPtrTransfer&);
template void InputAxis::Transfer(ProxyTransfer&);
template void InputAxis::Transfer(StreamedBinaryRead<true>&);
template void InputAxis::Transfer(SafeBinaryRead&);
