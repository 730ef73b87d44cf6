// The canvas control that edits one string: typed in place on a hardware
// keyboard, or on the on-screen keyboard where the device has one; validated
// and limited one character at a time; shown through a text component
// (masked for passwords, a placeholder while empty) scrolled to keep the
// moving end of the selection in view; with a blinking caret or a selection
// highlight drawn by a child renderer of its own, so blinking never rebuilds
// the text's glyphs. Editing and focus are in InputField.cpp, what the field
// shows and where a point falls in InputFieldDisplay.cpp.
//
// Invariants: both ends of the selection lie within 0 .. the length of the
// text after every clamp; while an input-method composition is pending the
// positions read add its length. The on-screen keyboard is one slot shared by
// every field. No log line ever holds the field's text.
#pragma once

#include <cstdint>
#include <string_view>

#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Event.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/TouchScreenKeyboard.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Graphics/Text.h"

namespace LudraEngine::UI
{
class InputField : public Selectable,
                   public LudraEngine::EventSystems::IBeginDragHandler,
                   public LudraEngine::EventSystems::IDragHandler,
                   public LudraEngine::EventSystems::IEndDragHandler,
                   public LudraEngine::EventSystems::IPointerClickHandler,
                   public LudraEngine::EventSystems::ISubmitHandler,
                   public LudraEngine::EventSystems::IUpdateSelectedHandler,
                   public ICanvasElement
{
    KELTO_SCRIPT_CLASS(Selectable)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IBeginDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IEndDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerClickHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::ISubmitHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IUpdateSelectedHandler>())
                            .Implements(Kelto::ClassOf<ICanvasElement>()))
public:
    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
    };
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    };
    enum class EditState : int32_t
    {
        Continue = 0,
        Finish = 1,
    };

    // (text, index the character goes to, the character): the character to
    // insert, or 0 to drop it.
    using OnValidateInput = Kelto::Delegate<char16_t(System::String*, int32_t, char16_t)>;
    // Heard with the field's text when editing ends.
    class SubmitEvent : public LudraEngine::Events::LudraEvent<System::String*>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<System::String*>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };
    // Heard with the text after every edit.
    class OnChangeEvent : public LudraEngine::Events::LudraEvent<System::String*>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<System::String*>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };
    using VertexList = System::Collections::Generic::List<LudraEngine::UIVertex>;
    using PointerEventData = LudraEngine::EventSystems::PointerEventData;
    using BaseEventData = LudraEngine::EventSystems::BaseEventData;

    // Seconds between the selection's steps while a drag is held outside
    // the text: along a line, and from line to line.
    KELTO_LITERAL(float, kHScrollSpeed, 0.05f);
    KELTO_LITERAL(float, kVScrollSpeed, 0.1f);

    KELTO_MEMBER(Text*, m_TextComponent, LUDRA_EVENT_STORED_AS("text"));
    KELTO_MEMBER(Graphic*, m_Placeholder, LUDRA_EVENT_STORED);
    KELTO_MEMBER(ContentType, m_ContentType, LUDRA_EVENT_STORED);
    KELTO_MEMBER(InputType, m_InputType, LUDRA_EVENT_STORED_AS("inputType"));
    KELTO_MEMBER(char16_t, m_AsteriskChar, LUDRA_EVENT_STORED_AS("asteriskChar"));
    KELTO_MEMBER(LudraEngine::TouchScreenKeyboardType, m_KeyboardType, LUDRA_EVENT_STORED_AS("keyboardType"));
    KELTO_MEMBER(LineType, m_LineType, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_HideMobileInput, LUDRA_EVENT_STORED_AS("hideMobileInput"));
    KELTO_MEMBER(CharacterValidation, m_CharacterValidation, LUDRA_EVENT_STORED_AS("validation"));
    // 0: no limit.
    KELTO_MEMBER(int32_t, m_CharacterLimit, LUDRA_EVENT_STORED_AS("characterLimit"));
    KELTO_MEMBER(SubmitEvent*, m_EndEdit, LUDRA_EVENT_STORED_AS("m_OnSubmit").Attribute(LudraEngine::Events::FormerName("onSubmit")));
    KELTO_MEMBER(OnChangeEvent*, m_OnValueChange, LUDRA_EVENT_STORED_AS("onValueChange"));
    // Code sets it; a delegate is not scene data.
    KELTO_MEMBER(OnValidateInput*, m_OnValidateInput, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Color, m_SelectionColor, LUDRA_EVENT_STORED_AS("selectionColor"));
    KELTO_MEMBER(System::String*, m_Text, LUDRA_EVENT_STORED_AS("mValue"));
    // Caret changes per second, 0 .. 8; 0 or less is a steady caret.
    KELTO_MEMBER(float, m_CaretBlinkRate, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 8.0f)));

    // The selection's fixed end and moving end, in characters of text.
    KELTO_MEMBER(int32_t, m_CaretPosition, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, m_CaretSelectPosition, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::RectTransform*, caretRectTrans, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Kelto::Array<LudraEngine::UIVertex>*, m_CursorVerts,
                 .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    // For the field's own layout queries over the whole content.
    KELTO_MEMBER(LudraEngine::TextGenerator*, m_InputTextCache, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::CanvasRenderer*, m_CachedInputRenderer,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(VertexList*, m_Vbo, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_AllowInput, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_ShouldActivateNextUpdate, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_UpdateDrag, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_DragPositionOutOfBounds, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_CaretVisible, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Coroutine*, m_BlickCoroutine, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_BlinkStartTime, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The shown range of text: first character and end.
    KELTO_MEMBER(int32_t, m_DrawStart, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, m_DrawEnd, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Coroutine*, m_DragCoroutine, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The text at activation, which a cancel restores.
    KELTO_MEMBER(System::String*, m_OriginalText, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_WasCanceled, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_HasDoneFocusTransition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Set while the label is being rebuilt: the text component's change
    // calls back into UpdateLabel, which has nothing more to do then.
    KELTO_MEMBER(bool, m_UpdatingLabel, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Reused for every queued keyboard event popped.
    KELTO_MEMBER(LudraEngine::Event*, m_ProcessingEvent, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    // The one on-screen keyboard of every field; null when none is open.
    KELTO_STATIC_MEMBER(LudraEngine::TouchScreenKeyboard*, m_Keyboard, .Flags(Kelto::kFieldFamily));

    void Ctor();

    // The open keyboard's text while it edits on a device that has one,
    // else the stored text. Setting applies no validation and no limit.
    KELTO_PROPERTY_DECL(System::String*, text, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, isFocused, { return m_AllowInput; })
    KELTO_PROPERTY_DECL(float, caretBlinkRate, { return m_CaretBlinkRate; }, ;)
    KELTO_PROPERTY_DECL(Text*, textComponent, { return m_TextComponent; }, ;)
    KELTO_PROPERTY_DECL(Graphic*, placeholder, { return m_Placeholder; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Color, selectionColor, { return m_SelectionColor; }, ;)
    KELTO_PROPERTY_DECL(SubmitEvent*, onEndEdit, { return m_EndEdit; }, ;)
    KELTO_PROPERTY_DECL(OnChangeEvent*, onValueChange, { return m_OnValueChange; }, ;)
    KELTO_PROPERTY_DECL(OnValidateInput*, onValidateInput, { return m_OnValidateInput; }, ;)
    KELTO_PROPERTY_DECL(int32_t, characterLimit, { return m_CharacterLimit; }, ;)
    KELTO_PROPERTY_DECL(char16_t, asteriskChar, { return m_AsteriskChar; }, ;)
    // A change writes the line, input, keyboard and validation settings the
    // type stands for.
    KELTO_PROPERTY_DECL(ContentType, contentType, { return m_ContentType; }, ;)
    // Changing these makes the content type Custom (a line type keeps the
    // types that allow any line).
    KELTO_PROPERTY_DECL(LineType, lineType, { return m_LineType; }, ;)
    KELTO_PROPERTY_DECL(InputType, inputType, { return m_InputType; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::TouchScreenKeyboardType, keyboardType, { return m_KeyboardType; }, ;)
    KELTO_PROPERTY_DECL(CharacterValidation, characterValidation, { return m_CharacterValidation; }, ;)
    KELTO_PROPERTY_GET_DECL(bool, multiLine, { return m_LineType != LineType::SingleLine; })
    // True except on the handheld players, where it is the stored flag.
    KELTO_PROPERTY_DECL(bool, shouldHideMobileInput, ;, { m_HideMobileInput = value; })
    KELTO_PROPERTY_GET_DECL(bool, wasCanceled, { return m_WasCanceled; })
    // The stored ends plus a pending composition's length; set clamped.
    KELTO_PROPERTY_DECL(int32_t, caretPosition, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, caretSelectPos, ;, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::TextGenerator*, cachedInputTextGenerator, ;)
    // The system clipboard, line breaks read as spaces.
    KELTO_STATIC_PROPERTY_DECL(System::String*, clipboard, ;, ;)

    // Focus arrives in the next LateUpdate; nothing without a text
    // component and its font, or while inactive or not interactable.
    KELTO_METHOD_DECL(void, ActivateInputField, ());
    KELTO_METHOD_DECL(void, DeactivateInputField, ());
    KELTO_METHOD_DECL(void, SelectAll, ());
    KELTO_METHOD_DECL(void, MoveTextStart, (bool shift));
    KELTO_METHOD_DECL(void, MoveTextEnd, (bool shift));
    KELTO_METHOD_DECL(void, ProcessEvent, (LudraEngine::Event * e)) { KeyPressed(e); }

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    // Copies the on-screen keyboard's text back, through validation.
    KELTO_METHOD_DECL(virtual void, LateUpdate, ());
    KELTO_METHOD_DECL(virtual void, OnBeginDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnEndDrag, (PointerEventData * eventData)) override;
    // The frame's queued keys, while focused; the label is redrawn once.
    KELTO_METHOD_DECL(virtual void, OnUpdateSelected, (BaseEventData * eventData)) override;
    // In-place editing only: each character of 32 and above that the font
    // can show, through validation and the limit.
    KELTO_VIRTUAL_OVERLOAD_DECL(void, Append, (System::String * input));
    KELTO_VIRTUAL_OVERLOAD_DECL(void, Append, (char16_t input));
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate update)) override;
    KELTO_METHOD_DECL(virtual void, OnPointerClick, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnSubmit, (BaseEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) override { return Component::get_transform(); }
    KELTO_METHOD_DECL(void, OnPointerDown, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(void, OnSelect, (BaseEventData * eventData)) override;
    KELTO_METHOD_DECL(void, OnDeselect, (BaseEventData * eventData)) override;
    // Once pressed during a focus, every later state shows Highlighted.
    KELTO_METHOD_DECL(void, DoStateTransition, (SelectionState state, bool instant)) override;
    // Besides the selectable's fields: enumerations outside their tables
    // take their defaults (one warning each), a negative limit is none, a
    // mask character that cannot draw (a control character, DEL, half a
    // surrogate pair) is '*' as when set, a blink rate that is not finite
    // is 1.7.
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    // Editing, in the order of the key table's reach.
    KELTO_METHOD_DECL(EditState, KeyPressed, (LudraEngine::Event * evt));
    // The character to insert at pos of text, or 0 (the validation rules).
    KELTO_METHOD_DECL(char16_t, Validate, (System::String * text, int32_t pos, char16_t ch));
    // DEL is refused; tab and line feed pass; others when the font has them.
    KELTO_METHOD_DECL(bool, IsValidChar, (char16_t c));
    KELTO_METHOD_DECL(System::String*, GetSelectedString, ());
    KELTO_METHOD_DECL(void, MoveLeft, (bool shift, bool ctrl));
    KELTO_METHOD_DECL(void, MoveRight, (bool shift, bool ctrl));
    KELTO_OVERLOAD_DECL(void, MoveUp, (bool shift)) { MoveUp(shift, true); }
    KELTO_OVERLOAD_DECL(void, MoveUp, (bool shift, bool goToFirstChar));
    KELTO_OVERLOAD_DECL(void, MoveDown, (bool shift)) { MoveDown(shift, true); }
    KELTO_OVERLOAD_DECL(void, MoveDown, (bool shift, bool goToLastChar));

    // What the field shows (InputFieldDisplay.cpp).
    KELTO_METHOD_DECL(void, UpdateLabel, ());
    KELTO_METHOD_DECL(void, MarkGeometryAsDirty, ());
    KELTO_METHOD_DECL(void, SetCaretVisible, ());
    KELTO_METHOD_DECL(void, SetCaretActive, ());
    KELTO_METHOD_DECL(void, UpdateGeometry, ());
    KELTO_METHOD_DECL(void, AssignPositioningIfNeeded, ());
    KELTO_METHOD_DECL(void, OnFillVBO, (VertexList * vbo));
    KELTO_METHOD_DECL(void, GenerateCursor, (VertexList * vbo, LudraEngine::Vector2 roundingOffset));
    KELTO_METHOD_DECL(void, GenerateHightlight, (VertexList * vbo, LudraEngine::Vector2 roundingOffset));
    // Moves the shown range of the laid-out content so that caretPos lies in it.
    KELTO_METHOD_DECL(void, SetDrawRangeToContainCaretPosition,
                      (LudraEngine::TextGenerator * gen, int32_t caretPos, int32_t& drawStart, int32_t& drawEnd));
    KELTO_METHOD_DECL(bool, IsSelectionVisible, ());
    // In the text component's space; (0, 0) for a camera canvas without a camera.
    KELTO_METHOD_DECL(LudraEngine::Vector2, ScreenToLocal, (LudraEngine::Vector2 screen));
    // Relative to m_DrawStart: the index a press at the local point selects.
    KELTO_METHOD_DECL(int32_t, GetCharacterIndexFromPosition, (LudraEngine::Vector2 pos));
    KELTO_METHOD_DECL(int32_t, GetUnclampedCharacterLineFromPosition,
                      (LudraEngine::Vector2 pos, LudraEngine::TextGenerator* generator));
    KELTO_METHOD_DECL(int32_t, DetermineCharacterLine, (int32_t charPos, LudraEngine::TextGenerator* generator));
    KELTO_METHOD_DECL(static int32_t, GetLineStartPosition, (LudraEngine::TextGenerator * gen, int32_t line));
    KELTO_METHOD_DECL(static int32_t, GetLineEndPosition, (LudraEngine::TextGenerator * gen, int32_t line));
    KELTO_METHOD_DECL(float, SumLineHeights, (int32_t endLine, LudraEngine::TextGenerator* generator));
    KELTO_METHOD_DECL(int32_t, LineUpCharacterPosition, (int32_t originalPos, bool goToFirstChar));
    KELTO_METHOD_DECL(int32_t, LineDownCharacterPosition, (int32_t originalPos, bool goToLastChar));

private:
    // Typed and pasted text goes in here only where no on-screen keyboard edits.
    static bool UsesOnScreenKeyboard();
    static bool IsHandheldPlatform();
    // The key table over a key, its modifiers and its character.
    EditState KeyPressedWith(LudraEngine::KeyCode key, int32_t modifiers, char16_t c);
    KELTO_METHOD_DECL(void, Insert, (char16_t c));
    KELTO_METHOD_DECL(void, Delete, ());
    KELTO_METHOD_DECL(void, Backspace, ());
    KELTO_METHOD_DECL(void, ForwardSpace, ());
    KELTO_METHOD_DECL(int32_t, FindtNextWordBegin, ());
    KELTO_METHOD_DECL(int32_t, FindtPrevWordBegin, ());
    KELTO_METHOD_DECL(void, SendOnValueChanged, ());
    KELTO_METHOD_DECL(void, SendOnSubmit, ());
    KELTO_METHOD_DECL(void, OnFocus, ()) { SelectAll(); }
    KELTO_METHOD_DECL(void, ActivateInputFieldInternal, ());
    KELTO_METHOD_DECL(bool, MayDrag, (PointerEventData * eventData));
    KELTO_METHOD_DECL(Kelto::Enumerator, MouseDragOutsideRect, (PointerEventData * eventData));
    KELTO_METHOD_DECL(Kelto::Enumerator, CaretBlink, ());
    KELTO_METHOD_DECL(void, CreateCursorVerts, ());
    // The validation rules over a text seen in place.
    char16_t ValidateChar(std::u16string_view text, int32_t pos, char16_t ch);
    // What goes in at pos of sofar for a character, or 0: the validation
    // callback (handed sofarText, or sofar made a string) or the rules.
    char16_t Validated(std::u16string_view sofar, int32_t pos, char16_t c, System::String* sofarText = nullptr);
    // Only the field editing on the shared keyboard reads or writes it.
    bool OwnsKeyboard() { return m_AllowInput && m_Keyboard != nullptr; }
    // The keyboard road's copy of the keyboard's text, step by step.
    void TakeKeyboardText(System::String* val);
    // The selection's ends clamped into the text.
    int32_t ClampPos(int32_t pos);
    // Both ends to the selection's start or end.
    void CollapseSelection(bool toStart);
    // Without shift the whole selection goes to the target, with it the moving end alone.
    void PlaceMovingEnd(int32_t target, bool shift);
    void EnforceContentType();
    void SetToCustomIfContentTypeIs(ContentType a, ContentType b, ContentType c);
    void SetToCustom();
    bool HasTextSelection() { return get_caretPosition() != get_caretSelectPos(); }
    int32_t CompositionLength();
    int32_t TextLength();
};
KELTO_ENUM(InputField::ContentType)
KELTO_ENUM(InputField::InputType)
KELTO_ENUM(InputField::CharacterValidation)
KELTO_ENUM(InputField::LineType)
KELTO_ENUM(InputField::EditState)
}  // namespace LudraEngine::UI
