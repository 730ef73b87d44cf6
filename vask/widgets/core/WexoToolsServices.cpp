// The toolkit's services on WexoTools: the interface sound's stored volume,
// random ranges, the clipboard, colour codes, call names and key captions.
#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Audio.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/GUIContent.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/TextEditor.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/IO/File.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::KeyCode;

namespace
{

// One key and the text shown for it. The tables below are built at compile time and their texts
// have static storage, so nothing here is owned or freed.
struct Caption
{
    KeyCode key;
    const char* text;
};

// The keys in the order the input camera checks them; their captions.
// Keypad keys that mean what a main key means share its caption.
constexpr Caption kCaptions[] = {
    {KeyCode::Backspace, "BS"}, {KeyCode::Tab, "Tab"}, {KeyCode::Clear, "Clr"}, {KeyCode::Return, "NT"},
    {KeyCode::Pause, "PS"}, {KeyCode::Escape, "Esc"}, {KeyCode::Space, "SP"}, {KeyCode::Exclaim, "!"},
    {KeyCode::DoubleQuote, "\""}, {KeyCode::Hash, "#"}, {KeyCode::Dollar, "$"}, {KeyCode::Ampersand, "&"},
    {KeyCode::Quote, "'"}, {KeyCode::LeftParen, "("}, {KeyCode::RightParen, ")"}, {KeyCode::Asterisk, "*"},
    {KeyCode::Plus, "+"}, {KeyCode::Comma, ","}, {KeyCode::Minus, "-"}, {KeyCode::Period, "."},
    {KeyCode::Slash, LudraLiterals::kWidgetFileSeparator}, {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"}, {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"}, {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
    {KeyCode::Colon, ":"}, {KeyCode::Semicolon, ";"}, {KeyCode::Less, "<"}, {KeyCode::Equals, "="},
    {KeyCode::Greater, ">"}, {KeyCode::Question, "?"}, {KeyCode::At, "@"}, {KeyCode::LeftBracket, "["},
    {KeyCode::Backslash, LudraLiterals::kWidgetPathSeparator}, {KeyCode::RightBracket, "]"}, {KeyCode::Caret, "^"},
    {KeyCode::Underscore, "_"}, {KeyCode::BackQuote, "`"}, {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"},
    {KeyCode::D, "D"}, {KeyCode::E, "E"}, {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"},
    {KeyCode::J, "J"}, {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"}, {KeyCode::U, "U"},
    {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"}, {KeyCode::Z, "Z"},
    {KeyCode::Delete, "Del"}, {KeyCode::Keypad0, "K0"}, {KeyCode::Keypad1, "K1"}, {KeyCode::Keypad2, "K2"},
    {KeyCode::Keypad3, "K3"}, {KeyCode::Keypad4, "K4"}, {KeyCode::Keypad5, "K5"}, {KeyCode::Keypad6, "K6"},
    {KeyCode::Keypad7, "K7"}, {KeyCode::Keypad8, "K8"}, {KeyCode::Keypad9, "K9"}, {KeyCode::KeypadPeriod, "."},
    {KeyCode::KeypadDivide, LudraLiterals::kWidgetFileSeparator}, {KeyCode::KeypadMultiply, "*"},
    {KeyCode::KeypadMinus, "-"}, {KeyCode::KeypadPlus, "+"}, {KeyCode::KeypadEnter, "NT"}, {KeyCode::KeypadEquals, "="},
    {KeyCode::UpArrow, "UP"}, {KeyCode::DownArrow, "DN"}, {KeyCode::RightArrow, "RT"}, {KeyCode::LeftArrow, "LT"},
    {KeyCode::Insert, "Ins"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"}, {KeyCode::PageUp, "PU"},
    {KeyCode::PageDown, "PD"}, {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"}, {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"}, {KeyCode::F13, "F13"}, {KeyCode::F14, "F14"},
    {KeyCode::F15, "F15"}, {KeyCode::Numlock, "Num"}, {KeyCode::CapsLock, "Cap"}, {KeyCode::ScrollLock, "Scr"},
    {KeyCode::RightShift, "RS"}, {KeyCode::LeftShift, "LS"}, {KeyCode::RightControl, "RC"},
    {KeyCode::LeftControl, "LC"}, {KeyCode::RightAlt, "RA"}, {KeyCode::LeftAlt, "LA"}, {KeyCode::Mouse3, "M3"},
    {KeyCode::Mouse4, "M4"}, {KeyCode::Mouse5, "M5"}, {KeyCode::Mouse6, "M6"}, {KeyCode::JoystickButton0, "(A)"},
    {KeyCode::JoystickButton1, "(B)"}, {KeyCode::JoystickButton2, "(X)"}, {KeyCode::JoystickButton3, "(Y)"},
    {KeyCode::JoystickButton4, "(RB)"}, {KeyCode::JoystickButton5, "(LB)"}, {KeyCode::JoystickButton6, "(Back)"},
    {KeyCode::JoystickButton7, "(Start)"}, {KeyCode::JoystickButton8, "(LS)"}, {KeyCode::JoystickButton9, "(RS)"},
    {KeyCode::JoystickButton10, "J10"}, {KeyCode::JoystickButton11, "J11"}, {KeyCode::JoystickButton12, "J12"},
    {KeyCode::JoystickButton13, "J13"}, {KeyCode::JoystickButton14, "J14"}, {KeyCode::JoystickButton15, "J15"},
    {KeyCode::JoystickButton16, "J16"}, {KeyCode::JoystickButton17, "J17"}, {KeyCode::JoystickButton18, "J18"},
    {KeyCode::JoystickButton19, "J19"},
};
// Counted from the table itself, so the array that Keys() allocates and the loop that fills it
// match the rows.
constexpr int32_t kKeyCount = int32_t(sizeof(kCaptions) / sizeof(kCaptions[0]));
// Adding or removing a row stops the build until this number is changed too. The services test
// expects the same 145 from Keys().
static_assert(kKeyCount == 145, "the key table holds 145 keys");
// A listener that can hear: present, enabled, on an active object.
bool Usable(LudraEngine::AudioListener* listener)
{
    // Alive is asked first, so the getters after it run only on a listener that passed.
    return Alive(listener) && listener->get_enabled() && listener->get_gameObject()->get_activeInHierarchy();
}

// The mouse's first three buttons have captions but are not in the table.
constexpr Caption kMouseCaptions[] = {{KeyCode::Mouse0, "M0"}, {KeyCode::Mouse1, "M1"}, {KeyCode::Mouse2, "M2"}};
}  // namespace

// Builds the array on the first call and hands out that same array afterwards, so a caller that
// writes into it changes it for the other callers too. Indexes follow the table's rows: index 0 is
// Backspace.
Kelto::Array<KeyCode>* WexoTools::Keys()
{
    if (keys == nullptr)
    {
        keys = Kelto::Array<KeyCode>::New(kKeyCount);
        for (int32_t i = 0; i < kKeyCount; ++i)
            (*keys)[i] = kCaptions[i].key;
    }
    return keys;
}

// Searches the main table, then the mouse table, and makes a new string from the first match. A
// key in neither, such as Joystick1Button0, gives null, so a caller has to be ready for that.
System::String* WexoTools::KeyToCaption(KeyCode key)
{
    for (const Caption& c : kCaptions)
        if (c.key == key)
            return Kelto::Str(c.text);
    // Reached only when the main table has no match. Mouse0 to Mouse2 get a caption here although
    // Keys() does not list them.
    for (const Caption& c : kMouseCaptions)
        if (c.key == key)
            return Kelto::Str(c.text);
    return nullptr;
}

// Reads the preferences on the first call only and answers from mGlobalVolume after that, so a
// change made directly in the preferences later is not seen here.
float WexoTools::get_soundVolume()
{
    if (!mLoaded)
    {
        mLoaded = true;
        // The 1 is what comes back when nothing has been stored yet: full volume.
        mGlobalVolume = LudraEngine::PlayerPrefs::GetFloat(Kelto::Str(LudraLiterals::kWidgetSoundVolumeKey), 1.0f);
    }
    return mGlobalVolume;
}

void WexoTools::set_soundVolume(float value)
{
    // The stored volume starts at 1 until it is read.
    const float current = mLoaded ? mGlobalVolume : 1.0f;
    if (current == value)
        return;
    // Marks the value as loaded, so that the next get_soundVolume returns it from memory and does
    // not go to the preferences.
    mLoaded = true;
    mGlobalVolume = value;
    LudraEngine::PlayerPrefs::SetFloat(Kelto::Str(LudraLiterals::kWidgetSoundVolumeKey), value);
}

// Returns the source the clip was started on, or null when nothing was played: the clip came again
// too soon, is not alive, is too quiet, or there is neither a usable listener nor a camera to put
// one on.
LudraEngine::AudioSource* WexoTools::PlaySound(LudraEngine::AudioClip* clip, float volume, float pitch)
{
    const float now = RealTime::get_time();
    // One clip is not repeated within a tenth of a second, however often
    // controls ask for it.
    LudraEngine::AudioClip* last = Alive(mLastClip) ? mLastClip.Get() : nullptr;
    // With a clip accepted at 10.00, a call at 10.05 is refused (10.1 > 10.05) and one at 10.12
    // goes on. A refused call leaves the timestamp alone, so steady asking cannot stretch the
    // pause. Only the last clip is remembered: A, B, A in quick succession is not held back.
    if (Alive(clip) && Same(last, clip) && mLastTimestamp + 0.1f > now)
        return nullptr;
    // Recorded before the volume and listener are looked at, so a request that ends up silent
    // still holds off the same clip for a tenth of a second.
    mLastClip = clip;
    mLastTimestamp = now;
    volume *= get_soundVolume();
    // Written as a negated comparison so that a volume that is not a number is turned away as
    // well. A request at 0.1 with a stored volume of 0.1 comes to about 0.01 and counts as
    // silence.
    if (!Alive(clip) || !(volume > 0.01f))
        return nullptr;
    // The listener found is kept between calls; the search runs again only once it is gone,
    // disabled or on an inactive object.
    if (!Usable(mListener))
    {
        // Has to be cleared first: the loop goes on while it is null, and the test after the loop
        // takes null to mean that none was found.
        mListener = nullptr;
        Kelto::Array<LudraEngine::AudioListener*>* all = FindActive<LudraEngine::AudioListener>();
        for (int32_t i = 0; all != nullptr && i < all->m_Length && mListener == nullptr; ++i)
            if (Usable((*all)[i]))
                mListener = (*all)[i];
        if (mListener == nullptr)
        {
            // With no usable listener, one is added to the main camera or, failing that, to the
            // first active camera found. Without a camera mListener stays null.
            LudraEngine::Camera* cam = LudraEngine::Camera::get_main();
            if (!Alive(cam))
            {
                Kelto::Array<LudraEngine::Camera*>* cams = FindActive<LudraEngine::Camera>();
                cam = cams != nullptr && cams->m_Length > 0 ? (*cams)[0] : nullptr;
            }
            if (Alive(cam))
                mListener = cam->get_gameObject()->AddComponent<LudraEngine::AudioListener>();
        }
    }
    // Covers the case without a camera, and a newly added listener that is not usable where it
    // sits.
    if (!Usable(mListener))
        return nullptr;
    // The source goes on the listener's own object, so the sound starts where it is heard. Pitch
    // is set on the source, while the volume travels with the single shot.
    LudraEngine::AudioSource* source = AddMissingComponent<LudraEngine::AudioSource>(mListener->get_gameObject());
    source->set_priority(50);
    source->set_pitch(pitch);
    source->PlayOneShot(clip, volume);
    return source;
}

// Both ends can come up: max + 1 is passed because the engine's integer range leaves out its upper
// end, so (1, 6) asks for Range(1, 7). Equal ends return at once and draw no random number.
int32_t WexoTools::RandomRange(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    return LudraEngine::Random::Range(min, max + 1);
}

// False on the two web player platforms and true elsewhere. Save and Load ask this before they
// build a path.
bool WexoTools::get_fileAccess()
{
    const int32_t platform = LudraEngine::Application::get_platform();
    return !LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::OSXWebPlayer,
                                         LudraEngine::RuntimePlatform::WindowsWebPlayer);
}

// Turns a bare file name into a full path, or logs an error and returns null. Save and Load both
// go through here, so the rule for names is kept in one place.
System::String* WexoTools::PersistentPathOf(System::String* fileName)
{
    // A null name becomes an empty one and is refused by the same test. The test looks for two
    // dots anywhere, so "a..b" is refused along with "../a".
    const std::string name = fileName != nullptr ? fileName->ToUTF8() : std::string();
    // The name comes from callers that may pass what a player or a bundle
    // gave: it must not reach outside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find("..") != std::string::npos)
    {
        LudraEngine::Debug::LogError(Kelto::Str("Refused a file name that is not one file's: \"" + name + "\""));
        return nullptr;
    }
    System::String* persistent = LudraEngine::Application::get_persistentDataPath();
    const std::string folder = persistent != nullptr ? persistent->ToUTF8() : std::string();
    // Without this check the path would be just the separator and the name, which lies in no data
    // folder.
    if (folder.empty())
    {
        LudraEngine::Debug::LogError(Kelto::Str("There is no persistent data folder to keep \"" + name + "\" in"));
        return nullptr;
    }
    return Kelto::Str(folder + LudraLiterals::kWidgetFileSeparator + name);
}

// True means the file was written or deleted. Null bytes delete the file, while an array of length
// 0 writes an empty one, so the two must not be mixed up.
bool WexoTools::Save(System::String* fileName, Kelto::Array<uint8_t>* bytes)
{
    if (!get_fileAccess())
        return false;
    System::String* path = PersistentPathOf(fileName);
    if (path == nullptr)
        return false;
    try
    {
        if (bytes == nullptr)
            System::IO::File::Delete(path);
        else
            System::IO::File::WriteAllBytes(path, bytes);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // Only input and output errors become a logged message and false. Other script exceptions
        // go on to the caller unchanged.
        if (dynamic_cast<System::IO::IOException*>(e.Get()) == nullptr)
            throw;
        LudraEngine::Debug::LogError(e.Get()->get_Message());
        return false;
    }
    return true;
}

// Null stands for no file access, a refused name or a missing file; an empty file gives an array
// of length 0 instead. Exceptions from the read itself are not caught here and reach the caller.
Kelto::Array<uint8_t>* WexoTools::Load(System::String* fileName)
{
    if (!get_fileAccess())
        return nullptr;
    System::String* path = PersistentPathOf(fileName);
    if (path == nullptr || !System::IO::File::Exists(path))
        return nullptr;
    return System::IO::File::ReadAllBytes(path);
}

// Works through a throwaway text editor: Paste fills its content, and the text is taken from
// there.
System::String* WexoTools::get_clipboard()
{
    auto* editor = Kelto::New<LudraEngine::TextEditor>();
    editor->Paste();
    return editor->content->get_text();
}

void WexoTools::set_clipboard(System::String* value)
{
    auto* editor = Kelto::New<LudraEngine::TextEditor>();
    // The content has to be in place before the focus and copy calls, since Copy takes its text
    // from the editor.
    editor->content = Kelto::New<LudraEngine::GUIContent>(value);
    editor->OnFocus();
    editor->Copy();
}

// The packed colour has alpha in its low byte, so shifting right by 8 leaves red, green and blue:
// {1, 0.5, 0, 0.2} packs to FF800033 and gives FF8000. The shift is done unsigned because a red of
// 80 or more sets the top bit, and a signed shift would bring in ones and give FFFF8000.
System::String* WexoTools::EncodeColor(Color c)
{
    return WexoMath::DecimalToHex24(static_cast<int32_t>(static_cast<uint32_t>(WexoMath::ColorToInt(c)) >> 8));
}

// The offset is the index of the first hex digit, not of the bracket: "[FF8000]" is read with
// offset 1.
Color WexoTools::ParseColor(System::String* text, int32_t offset)
{
    return WexoText::ParseColor24(text, offset);
}

System::String* WexoTools::StripSymbols(System::String* text)
{
    return WexoText::StripSymbols(text);
}

// Works on a copy and leaves alpha as it was: {1, 0.5, 0.2, 0.5} gives {0.5, 0.25, 0.1, 0.5}.
// Applying it to its own result multiplies a second time, so it must be done once per colour.
Color WexoTools::ApplyPMA(Color c)
{
    if (c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return c;
}

// Joins the type's full name and the method with the separator, as in LudraEngine.GameObject and
// Run. A null object gives the null type name, and the method is then ignored.
System::String* WexoTools::GetFuncName(System::Object* obj, System::String* method)
{
    if (obj == nullptr)
        return Kelto::Str(LudraLiterals::kWidgetNullTypeName);
    const Kelto::ScriptClass* klass = obj->GetKeltoClass();
    std::string type = klass->nameSpace.c_str();
    // A class without a namespace keeps its bare name, with no leading dot.
    type = type.empty() ? std::string(klass->name.c_str()) : type + "." + klass->name.c_str();
    // Keeps what follows the last slash, so "A.B/C" becomes "C" and the namespace goes with the
    // rest. A slash at index 0 is left alone.
    if (const size_t slash = type.rfind('/'); slash != std::string::npos && slash > 0)
        type = type.substr(slash + 1);
    // Without a method the type stands alone, with no separator trailing it.
    if (method == nullptr || method->get_Length() == 0)
        return Kelto::Str(type);
    return Kelto::Str(type + LudraLiterals::kWidgetFileSeparator + method->ToUTF8());
}
}  // namespace vask::widgets
