// Feeds arbitrary bytes to the safe reader of script objects, as a stored
// behaviour's fields are read from a file with its stored layout: a type
// tree from the input, then the fields' bytes, into one of the canvas
// library's stored classes (an event trigger's entries with their stored
// callbacks, an image, a text and its font data, a raw image, an outline, a
// mask, and the controls: selectable, button, toggle, slider, scroll rect,
// scroll bar), whose fields carry former names, enumerations and lists of
// nested objects; the classes' after-load callbacks run as loading runs them.
// What loading must guarantee is checked (enumerations inside their tables,
// sizes, amounts and distances inside their bounds, floats finite, events
// present), then the object is written back.
//   byte 0: bits 0-2 and 5-7 the class (bits 5-7 above bits 0-2, modulo
//           twelve), bit 3 the blob tree encoding (else nested), bit 4
//           byte-swapped
//   bytes 1..4: the tree part's length (modulo the bytes left)
//   then the tree, then the fields
// With LUDRA_FUZZ_WRITE_SEEDS=<folder>, writes a seed of each class in both
// encodings there, the image, raw image, text and selectable also as older
// data stored them (under their fields' former names).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraUI/EventSystems/EventTrigger.h"
#include "LudraUI/UI/Controls/Button.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Controls/Slider.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Core/Mask.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/Graphics/RawImage.h"
#include "LudraUI/UI/Graphics/Shadow.h"
#include "LudraUI/UI/Graphics/Text.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

// Loads script objects through a type tree and checks the result against per-class bounds.
// LLVMFuzzerInitialize brings up the engine and scripting runtime once, since everything else here
// needs them. The entry point then splits each input into a tree and field bytes, and
// ReadCheckAndWrite makes an object, transfers the fields into it, passes it to the matching Check
// overload and serializes it again. WriteSeed goes the other way, from a live object to an input,
// so its header layout and class numbers must change together with the entry point. The compiled
// queues in Cache are kept from one input to the next.
void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace scriptobjectfuzz
{
namespace UI = LudraEngine::UI;
using LudraEngine::EventSystems::EventTrigger;
using LudraEngine::Events::FormerName;

// The image, raw image and text as older data stored them: the classes of
// the seeds whose fields go by their former names.
class OldFontData : public System::Object
{
    // OldFontData and OldColorBlock carry the Serializable option; they are the two classes here
    // that are held as a field of another one.
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Font*, font);
    // Only some names differ from the present class: this is m_FontSize in UI::FontData, while
    // m_MinSize and m_MaxSize are called the same in both.
    KELTO_MEMBER(int32_t, fontSize);
    KELTO_MEMBER(int32_t, fontStyle);
    KELTO_MEMBER(bool, m_BestFit);
    KELTO_MEMBER(int32_t, m_MinSize);
    KELTO_MEMBER(int32_t, m_MaxSize);
    KELTO_MEMBER(int32_t, alignment);
    KELTO_MEMBER(bool, richText);
    KELTO_MEMBER(int32_t, m_HorizontalOverflow);
    KELTO_MEMBER(int32_t, m_VerticalOverflow);
    KELTO_MEMBER(float, m_LineSpacing);
};
// Its font data is an object of its own that WriteSeeds has to create, whereas a new UI::Text
// already brings one.
class OldText : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Material*, m_Mat);
    KELTO_MEMBER(LudraEngine::Color, m_Color);
    KELTO_MEMBER(OldFontData*, m_FontData);
    KELTO_MEMBER(System::String*, m_Text);
};
class OldImage : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Material*, m_Mat);
    KELTO_MEMBER(LudraEngine::Color, m_Color);
    KELTO_MEMBER(LudraEngine::Sprite*, m_Frame);
    // Enumerations are plain integers in these classes, so a seed can store any number, including
    // one that the present enumeration has no entry for.
    KELTO_MEMBER(int32_t, m_Type);
    KELTO_MEMBER(bool, m_PreserveAspect);
    KELTO_MEMBER(bool, m_FillCenter);
    KELTO_MEMBER(int32_t, m_FillMethod);
    KELTO_MEMBER(float, m_FillAmount);
    KELTO_MEMBER(bool, m_FillClockwise);
    KELTO_MEMBER(int32_t, m_FillOrigin);
};
class OldRawImage : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::Material*, m_Mat);
    KELTO_MEMBER(LudraEngine::Color, m_Color);
    KELTO_MEMBER(LudraEngine::Texture*, m_Tex);
    KELTO_MEMBER(LudraEngine::Rect, m_UVRect);
};
class OldColorBlock : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Color, normalColor);
    KELTO_MEMBER(LudraEngine::Color, m_SelectedColor);
    KELTO_MEMBER(float, m_ColorMultiplier);
    KELTO_MEMBER(float, fadeDuration);
};
// Has no field for animation triggers or a click event, yet Check demands both of a loaded button,
// so they must exist even when the stored data never mentions them.
class OldSelectable : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, transition);
    KELTO_MEMBER(OldColorBlock*, colors);
    KELTO_MEMBER(bool, m_Interactable);
    KELTO_MEMBER(LudraEngine::UI::Graphic*, m_HighlightGraphic);
};
}  // namespace scriptobjectfuzz

// These stand at global scope with the class names written in full. The assembly they name is the
// one Start declares and lists for the manager.
KELTO_DEFINE_IN(scriptobjectfuzz::OldFontData, ::Kelto::kGameAssembly, "Fuzz", "OldFontData")
KELTO_DEFINE_IN(scriptobjectfuzz::OldText, ::Kelto::kGameAssembly, "Fuzz", "OldText")
KELTO_DEFINE_IN(scriptobjectfuzz::OldImage, ::Kelto::kGameAssembly, "Fuzz", "OldImage")
KELTO_DEFINE_IN(scriptobjectfuzz::OldRawImage, ::Kelto::kGameAssembly, "Fuzz", "OldRawImage")
KELTO_DEFINE_IN(scriptobjectfuzz::OldColorBlock, ::Kelto::kGameAssembly, "Fuzz", "OldColorBlock")
KELTO_DEFINE_IN(scriptobjectfuzz::OldSelectable, ::Kelto::kGameAssembly, "Fuzz", "OldSelectable")

namespace scriptobjectfuzz
{
// Must run before the first Kelto::New, whether for a seed or for an input. The order matters:
// native classes are registered before Object::InitializeAllClasses, the scripting runtime is up
// before assemblies are declared, and the manager comes last because it is given the names of all
// three assemblies.
void Start()
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareCanvasUIAssembly();
    // The callback does nothing; the assembly only has to be declared under this name.
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
    MakeKeltoManager({"LudraEngine.dll", UI::kKeltoAssembly, ::Kelto::kGameAssembly});
}

// Aborting makes the fuzzer report the input as a crash and keep it. The noreturn mark matters to
// callers such as the text check, which goes on to use a pointer right after testing it for null.
[[noreturn]] void Fault()
{
    std::abort();
}

// Both ends count as inside. A NaN fails both comparisons and is therefore outside, so callers
// need no separate finiteness test for a bounded value.
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

// What loading guarantees of each class.
void Check(EventTrigger* trigger)
{
    // A missing list is accepted, and so is a null entry within it; only the event number of an
    // entry that exists is held to the table.
    if (trigger->delegates == nullptr)
        return;
    for (int32_t i = 0; i < trigger->delegates->get_Count(); ++i)
    {
        EventTrigger::Entry* entry = trigger->delegates->get_Item(i);
        if (entry != nullptr && !(static_cast<int32_t>(entry->eventID) >= 0 &&
                                  static_cast<int32_t>(entry->eventID) < EventTrigger::Entry::kEventTypeCount))
            Fault();
    }
}
void Check(UI::Image* image)
{
    const int32_t type = static_cast<int32_t>(image->m_Type);
    const int32_t method = static_cast<int32_t>(image->m_FillMethod);
    // The highest origin depends on the fill method: methods 0 and 1 allow 0 to 1, methods 2 to 4
    // allow 0 to 3. An origin of 2 therefore passes with method 2 but faults with method 1.
    if (type < 0 || type > 3 || method < 0 || method > 4 || image->m_FillOrigin < 0 ||
        image->m_FillOrigin > (method < 2 ? 1 : 3) || !Within(image->m_FillAmount, 0, 1))
        Fault();
}
void Check(UI::Text* text)
{
    UI::FontData* data = text->m_FontData;
    if (data == nullptr || text->m_Text == nullptr)
        Fault();
    // The sizes are integers, converted only to share Within; numbers this small are exact as
    // floats, so 300 passes and 301 faults.
    if (!Within(float(data->m_FontSize), 0, 300) || !Within(float(data->m_MinSize), 0, 300) ||
        !Within(float(data->m_MaxSize), 0, 300))
        Fault();
    const int32_t style = static_cast<int32_t>(data->m_FontStyle);
    const int32_t anchor = static_cast<int32_t>(data->m_Alignment);
    const int32_t wrap = static_cast<int32_t>(data->m_HorizontalOverflow);
    const int32_t cut = static_cast<int32_t>(data->m_VerticalOverflow);
    if (style < 0 || style > 3 || anchor < 0 || anchor > 8 || wrap < 0 || wrap > 1 || cut < 0 || cut > 1)
        Fault();
}
// Also serves UI::Outline, which has no overload of its own and converts to its base.
void Check(UI::Shadow* shadow)
{
    if (!Within(shadow->m_EffectDistance.x, -600, 600) || !Within(shadow->m_EffectDistance.y, -600, 600))
        Fault();
}
// Nothing is asserted for these two, but the overloads must exist for ReadCheckAndWrite to
// compile. Their inputs still exercise reading and writing.
void Check(UI::RawImage*) {}
void Check(UI::Mask*) {}
// For enumerations numbered from zero without gaps: with a count of 4, the values 0 to 3 pass and
// 4 faults.
bool InTable(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}
// Shared by the button, toggle, slider and scroll bar checks. A new control derived from
// Selectable without its own overload would silently land here, and its own fields would go
// unchecked.
void Check(UI::Selectable* control)
{
    const UI::ColorBlock& colors = control->m_Colors;
    if (!InTable(int32_t(control->m_Transition), 4) || !InTable(int32_t(control->m_Navigation.m_Mode), 5) ||
        !std::isfinite(colors.m_ColorMultiplier) || !std::isfinite(colors.m_FadeDuration) ||
        control->m_AnimationTriggers == nullptr)
        Fault();
}
void Check(UI::Button* button)
{
    // The cast selects the base overload; without it the function would call itself without end.
    // The other derived controls do the same.
    Check(static_cast<UI::Selectable*>(button));
    if (button->m_OnClick == nullptr)
        Fault();
}
void Check(UI::Toggle* toggle)
{
    Check(static_cast<UI::Selectable*>(toggle));
    if (!InTable(int32_t(toggle->toggleTransition), 2) || toggle->onValueChanged == nullptr)
        Fault();
}
void Check(UI::Slider* slider)
{
    Check(static_cast<UI::Selectable*>(slider));
    // A slider may run over any finite range, so its numbers are tested for being finite instead
    // of against fixed limits.
    if (!InTable(int32_t(slider->m_Direction), 4) || !std::isfinite(slider->m_MinValue) ||
        !std::isfinite(slider->m_MaxValue) || !std::isfinite(slider->m_Value) || slider->m_OnValueChanged == nullptr)
        Fault();
}
void Check(UI::Scrollbar* bar)
{
    Check(static_cast<UI::Selectable*>(bar));
    // The step count has only a lower limit, and zero is allowed.
    if (!InTable(int32_t(bar->m_Direction), 4) || !Within(bar->m_Value, 0, 1) || !Within(bar->m_Size, 0, 1) ||
        bar->m_NumberOfSteps < 0 || bar->m_OnValueChanged == nullptr)
        Fault();
}
void Check(UI::ScrollRect* scroll)
{
    // Elasticity must be strictly positive, so zero faults. The finiteness test beside it is
    // needed because infinity is also greater than zero. This class gets no Selectable check.
    if (!InTable(int32_t(scroll->m_MovementType), 3) || !std::isfinite(scroll->m_Elasticity) ||
        !(scroll->m_Elasticity > 0) || !Within(scroll->m_DecelerationRate, 0, 1) ||
        !std::isfinite(scroll->m_ScrollSensitivity) || scroll->m_OnValueChanged == nullptr)
        Fault();
}

// The class's compiled transfer queues, kept as a loaded class keeps them.
template <class T>
std::atomic<CachedSerializationData*>* Cache()
{
    // One slot per T, because each instantiation has its own static. Reading and writing of that
    // class are handed the same slot, and it lives until the process ends.
    static std::atomic<CachedSerializationData*> cache{nullptr};
    return &cache;
}

// The object's stored fields, written with the class's compiled queues in
// `cache` (null: queues of the call's own).
void WriteFields(System::Object* object, std::atomic<CachedSerializationData*>* cache, dynamic_array<uint8_t>& out)
{
    // The writer works on top of this object, which in turn fills `out`, so both must stay alive
    // until CompleteWriting has returned.
    MemoryCacheWriter cacher(out);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    TransferScriptingObject(write, object, scripting_object_get_class(object), cache);
    writer.CompleteWriting();
}

// T needs a Check overload declared above this point. The script classes live in other namespaces,
// so lookup through the argument would not find one added further down.
template <class T>
void ReadCheckAndWrite(const TypeTree& tree, const uint8_t* data, size_t size, bool swap)
{
    T* object = Kelto::New<T>();
    // The reader works on this copy, which is declared first so that it outlives the reader.
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader cacher(bytes);
    SafeBinaryRead read;
    CachedReader& reader = read.Init(tree.Root(), 0, bytes.size(), swap ? kTransferSwapBytes : kNoTransferInstructionFlags, kMemSerialization);
    reader.InitRead(cacher, 0, bytes.size());
    ConversionFunction converter = nullptr;
    // If the root does not match, the transfer and its EndTransfer are both skipped. The checks
    // still run, so an object just as Kelto::New made it has to satisfy them too.
    if (read.BeginTransfer("Base", Kelto::ClassOf<T>()->name.c_str(), &converter, true) != 0)
    {
        TransferScriptingObject(read, object, scripting_object_get_class(object), Cache<T>());
        read.EndTransfer();
    }
    reader.End();
    Check(object);
    // The written bytes are compared with nothing; this step shows only that whatever was loaded
    // can be serialized without a crash.
    dynamic_array<uint8_t> out;
    WriteFields(object, Cache<T>(), out);
}

// A seed: the object's stored layout and fields, in one encoding.
void WriteSeed(const char* folder, const std::string& name, int32_t which, System::Object* object, bool blob)
{
    TypeTree tree;
    {
        // The layout comes from the same transfer call that WriteFields makes for the bytes, so
        // the tree and the fields describe the same members. The root is called "Base" because
        // ReadCheckAndWrite asks for that name.
        ProxyTransfer proxy(tree, 0);
        proxy.BeginTransfer("Base", scripting_object_get_class(object)->name.c_str(), nullptr, 0);
        TransferScriptingObject(proxy, object, scripting_object_get_class(object), nullptr);
        proxy.EndTransfer();
    }
    dynamic_array<uint8_t> fields;
    // Passes no cache: the seed classes include the Old ones, which have no slot, and each seed is
    // written only once per encoding.
    WriteFields(object, nullptr, fields);
    dynamic_array<uint8_t> treeBytes;
    if (blob)
        WriteTypeTreeBlob(tree, treeBytes, false);
    else
        WriteTypeTreeNested(tree, treeBytes, 9, false);
    std::vector<uint8_t> input;
    // Inverse of the decoding in the entry point. Class 10 as a blob: 10 & 7 is 2, 10 >> 3 is 1
    // and goes to bit 5 as 32, and the blob flag adds 8, giving 42. Reading 42 back yields 2 + 8 =
    // 10 with the blob bit set. The swap bit stays clear.
    input.push_back(uint8_t((which & 7) | ((which >> 3) << 5) | (blob ? 8 : 0)));
    const uint32_t treeSize = uint32_t(treeBytes.size());
    // Lowest byte first, as the entry point reads it: a length of 300 becomes 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        input.push_back(uint8_t(treeSize >> shift));
    input.insert(input.end(), treeBytes.begin(), treeBytes.end());
    input.insert(input.end(), fields.begin(), fields.end());
    const std::string path = std::string(folder) + "/" + name + (blob ? "-blob" : "-nested");
    // The folder must already exist, since fopen does not create it. A file that cannot be opened
    // is skipped without a message, and one of the same name is overwritten.
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
}

void WriteSeeds(const char* folder)
{
    auto* trigger = Kelto::New<EventTrigger>();
    trigger->delegates = Kelto::New<EventTrigger::EntryList>();
    for (int32_t id : {4, 5})
    {
        auto* entry = Kelto::New<EventTrigger::Entry>();
        entry->eventID = static_cast<LudraEngine::EventSystems::EventTriggerType>(id);
        trigger->delegates->Add(entry);
    }
    auto* image = Kelto::New<UI::Image>();
    image->m_Type = UI::Image::Type::Filled;
    image->m_FillMethod = UI::Image::FillMethod::Radial90;
    // Above 1, so this seed reaches the wider origin range that only the later fill methods have.
    image->m_FillOrigin = 2;
    image->m_FillAmount = 0.6f;
    auto* text = Kelto::New<UI::Text>();
    text->m_Text = Kelto::Str("Ludra");
    text->m_FontData->m_FontSize = 36;
    auto* outline = Kelto::New<UI::Outline>();
    outline->m_EffectDistance = LudraEngine::Vector2(2, -2);
    auto* oldImage = Kelto::New<OldImage>();
    oldImage->m_Type = 3;
    oldImage->m_FillMethod = 1;
    oldImage->m_FillAmount = 0.25f;
    auto* oldText = Kelto::New<OldText>();
    oldText->m_FontData = Kelto::New<OldFontData>();
    // Deliberately above the limit of 300 that the text check applies, so loading has to bring it
    // into range for the seed to pass.
    oldText->m_FontData->fontSize = 500;
    oldText->m_FontData->alignment = 4;
    oldText->m_Text = Kelto::Str("older");
    auto* oldRaw = Kelto::New<OldRawImage>();
    oldRaw->m_UVRect = LudraEngine::Rect(0.25f, 0, 0.5f, 1);
    auto* selectable = Kelto::New<UI::Selectable>();
    selectable->m_Transition = UI::Selectable::Transition::SpriteSwap;
    auto* toggle = Kelto::New<UI::Toggle>();
    toggle->m_IsOn = true;
    toggle->toggleTransition = UI::Toggle::ToggleTransition::None;
    auto* slider = Kelto::New<UI::Slider>();
    slider->m_MinValue = -5;
    slider->m_MaxValue = 5;
    slider->m_Value = 2;
    slider->m_Direction = UI::Slider::Direction::TopToBottom;
    auto* scroll = Kelto::New<UI::ScrollRect>();
    scroll->m_MovementType = UI::ScrollRect::MovementType::Clamped;
    scroll->m_DecelerationRate = 0.5f;
    auto* bar = Kelto::New<UI::Scrollbar>();
    bar->m_Value = 0.25f;
    bar->m_Size = 0.5f;
    bar->m_NumberOfSteps = 5;
    // Older data: the highlight colour and the target graphic under their
    // former names, and a transition outside its table.
    auto* oldSelectable = Kelto::New<OldSelectable>();
    oldSelectable->transition = 9;
    oldSelectable->colors = Kelto::New<OldColorBlock>();
    oldSelectable->colors->m_SelectedColor = LudraEngine::Color(1, 0, 0, 1);
    oldSelectable->colors->m_ColorMultiplier = 2;
    oldSelectable->colors->fadeDuration = 0.3f;
    struct Seed
    {
        const char* name;
        // The class number the entry point switches on. A seed under the wrong number would be
        // loaded into a different class.
        int32_t which;
        System::Object* object;
    };
    // The former-* entries reuse the number of the present class, so old data is loaded into the
    // new type. The same old selectable is also loaded as a button, which inherits those fields.
    const Seed seeds[] = {
        {"trigger", 0, trigger},       {"image", 1, image},       {"text", 2, text},
        {"raw-image", 3, Kelto::New<UI::RawImage>()}, {"outline", 4, outline}, {"mask", 5, Kelto::New<UI::Mask>()},
        {"former-image", 1, oldImage}, {"former-text", 2, oldText}, {"former-raw-image", 3, oldRaw},
        {"selectable", 6, selectable}, {"button", 7, Kelto::New<UI::Button>()}, {"toggle", 8, toggle},
        {"slider", 9, slider}, {"scroll-rect", 10, scroll}, {"scroll-bar", 11, bar},
        {"former-selectable", 6, oldSelectable}, {"former-button", 7, oldSelectable},
    };
    // Seventeen entries in two encodings make 34 files.
    for (const Seed& seed : seeds)
        for (bool blob : {false, true})
            WriteSeed(folder, seed.name, seed.which, seed.object, blob);
}
}  // namespace scriptobjectfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scriptobjectfuzz::Start();
    // Comes after Start because the seeds are script objects. Fuzzing then goes on as usual.
    if (const char* folder = std::getenv("LUDRA_FUZZ_WRITE_SEEDS"))
        scriptobjectfuzz::WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace scriptobjectfuzz;
    // Five bytes are the class byte and the four length bytes; with exactly five, both the tree
    // and the fields are empty. The upper limit also keeps the size well inside 32 bits for the
    // arithmetic below.
    if (size < 5 || size > (1u << 16))
        return 0;
    // Six bits give 0 to 63, folded onto the twelve classes: 12 becomes 0 and 63 becomes 3. A new
    // class needs a larger modulus, a case in the switch and a Check overload.
    const int32_t which = ((data[0] & 7) | ((data[0] >> 5) << 3)) % 12;
    const bool blob = (data[0] & 8) != 0;
    const bool swap = (data[0] & 16) != 0;
    uint32_t treeSize = 0;
    for (int i = 0; i < 4; ++i)
        treeSize |= uint32_t(data[1 + i]) << (8 * i);
    data += 5;
    size -= 5;
    // Any length is made to fit, so a mutated one still gives a usable split: with 10 bytes left,
    // 25 becomes 25 % 11 = 3. The added one lets the tree take all the bytes and avoids dividing
    // by zero when none are left. A length that already fits is unchanged.
    treeSize = treeSize % (uint32_t(size) + 1);
    TypeTree tree;
    const uint8_t* cursor = data;
    // The end pointer confines the tree reader to its own part, so it cannot take field bytes for
    // tree data.
    if (!ReadTypeTree(tree, cursor, data + treeSize, blob ? 17 : 9, swap))
        return 0;
    // The fields start at the stated length, not where the tree reader stopped, so bytes left over
    // in the tree part are ignored.
    const uint8_t* fields = data + treeSize;
    const size_t fieldSize = size - treeSize;
    switch (which)
    {
    case 0: ReadCheckAndWrite<EventTrigger>(tree, fields, fieldSize, swap); break;
    case 1: ReadCheckAndWrite<UI::Image>(tree, fields, fieldSize, swap); break;
    case 2: ReadCheckAndWrite<UI::Text>(tree, fields, fieldSize, swap); break;
    case 3: ReadCheckAndWrite<UI::RawImage>(tree, fields, fieldSize, swap); break;
    case 4: ReadCheckAndWrite<UI::Outline>(tree, fields, fieldSize, swap); break;
    case 5: ReadCheckAndWrite<UI::Mask>(tree, fields, fieldSize, swap); break;
    case 6: ReadCheckAndWrite<UI::Selectable>(tree, fields, fieldSize, swap); break;
    case 7: ReadCheckAndWrite<UI::Button>(tree, fields, fieldSize, swap); break;
    case 8: ReadCheckAndWrite<UI::Toggle>(tree, fields, fieldSize, swap); break;
    case 9: ReadCheckAndWrite<UI::Slider>(tree, fields, fieldSize, swap); break;
    case 10: ReadCheckAndWrite<UI::ScrollRect>(tree, fields, fieldSize, swap); break;
    // Only 11 gets here, since the modulus rules out anything higher.
    default: ReadCheckAndWrite<UI::Scrollbar>(tree, fields, fieldSize, swap); break;
    }
    return 0;
}
