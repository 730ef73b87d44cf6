// Reveals the text of the label on its object character by character at a
// set rate, with pauses after sentence ends and line breaks and optionally a
// fade of each new character; markup comes with the character after it.
// It can keep the label at the size of the whole text, and a scroll view on
// the growing text. Timed by the toolkit's unscaled clock.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace vask::widgets
{
class UILabel;
class UIScrollView;

class TypewriterEffect : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A revealed piece still fading in.
    struct FadeEntry
    {
        KELTO_SCRIPT_VALUE()
    public:
        KELTO_MEMBER(int32_t, index);
        KELTO_MEMBER(System::String*, text);
        KELTO_MEMBER(float, alpha);
        static bool ListEquals(const FadeEntry& a, const FadeEntry& b)
        {
            return a.index == b.index && a.alpha == b.alpha && a.text.Get() == b.text.Get();
        }
    };

    // The effect whose finish callbacks run.
    KELTO_STATIC_MEMBER(TypewriterEffect*, current);

    // Raised to at least 1 wherever it is used.
    KELTO_MEMBER(int32_t, charsPerSecond);
    KELTO_MEMBER(float, fadeInTime);
    KELTO_MEMBER(float, delayOnPeriod);
    KELTO_MEMBER(float, delayOnNewLine);
    KELTO_MEMBER(UIScrollView*, scrollView);
    KELTO_MEMBER(bool, keepFullDimensions);
    KELTO_MEMBER(EventDelegate::List*, onFinished);

private:
    KELTO_MEMBER(UILabel*, mLabel, WEXO_STATE);
    KELTO_MEMBER(System::String*, mFullText, WEXO_STATE);
    KELTO_MEMBER(int32_t, mCurrentOffset, WEXO_STATE);
    // Unscaled time the next character is due; 0: at once.
    KELTO_MEMBER(float, mNextChar, WEXO_STATE);
    KELTO_MEMBER(bool, mReset, WEXO_STATE);
    KELTO_MEMBER(bool, mActive, WEXO_STATE);
    KELTO_MEMBER(BetterList<FadeEntry>*, mFade, WEXO_STATE);

public:
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(bool, isActive, { return mActive; })
    KELTO_METHOD_DECL(void, ResetToBeginning, ());
    // Shows the whole text at once and runs the finish callbacks; nothing
    // while no reveal is under way.
    KELTO_METHOD_DECL(void, Finish, ());
    KELTO_METHOD_DECL(void, OnEnable, ())
    {
        mReset = true;
        mActive = true;
    }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Finish(); }
    KELTO_METHOD_DECL(void, Update, ());

private:
    void Restart();
    // The step's delay for the character at `at`.
    float DelayAfter(int32_t at);
    void Fade();
    // The first `count` characters, and with keepFullDimensions the rest
    // behind the hiding colour.
    System::String* Shown(System::String* revealed);
    void Finished();
};
}  // namespace vask::widgets
