/*
 * Reveals a label's text a piece at a time on the toolkit's unscaled clock. Update does the work
 * while mActive is set. A pending mReset first makes Restart read the label, then each character
 * that has come due moves mCurrentOffset on and DelayAfter sets when the next is due. A piece goes
 * to the label at once, or through mFade, which Fade redraws with rising alpha. Reaching the end
 * or calling Finish writes the whole text, clears mActive and runs the callbacks.
 */
#include "vask/widgets/interaction/TypewriterEffect.h"

#include <algorithm>

#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using System::String;

void TypewriterEffect::Ctor()
{
    KeltoBehaviour::Ctor();
    charsPerSecond = 20;
    onFinished = Kelto::New<EventDelegate::List>();
    mFullText = String::Empty();
    mReset = true;
    mFade = Kelto::New<BetterList<FadeEntry>>();
}

void TypewriterEffect::ResetToBeginning()
{
    // Ends a reveal under way first, callbacks included. That puts the whole text back on the
    // label, so the Restart inside Update reads all of it and not a half-revealed piece. The
    // direct Update call then shows the first character without waiting for the next frame.
    Finish();
    mReset = true;
    mActive = true;
    mNextChar = 0;
    mCurrentOffset = 0;
    Update();
}

void TypewriterEffect::Finish()
{
    if (!mActive)
        return;
    // Cleared before the callbacks run, so a callback that calls Finish again returns at once.
    mActive = false;
    // While mReset is still set the label has not been read for this run, so mFullText may be
    // empty or from an earlier run and must not be written. The callbacks run all the same.
    if (!mReset && mLabel != nullptr)
    {
        mCurrentOffset = mFullText->get_Length();
        mFade->Clear();
        mLabel->set_text(mFullText);
    }
    if (keepFullDimensions && scrollView != nullptr)
        scrollView->UpdatePosition();
    Finished();
}

void TypewriterEffect::Finished()
{
    current = this;
    EventDelegate::Execute(onFinished);
    current = nullptr;
}

void TypewriterEffect::Restart()
{
    mCurrentOffset = 0;
    mReset = false;
    mLabel = GetComponent<UILabel>();
    mFullText = mLabel != nullptr ? mLabel->get_processedText() : String::Empty();
    if (mFullText == nullptr)
        mFullText = String::Empty();
    mFade->Clear();
    if (keepFullDimensions && scrollView != nullptr)
        scrollView->UpdatePosition();
}

float TypewriterEffect::DelayAfter(int32_t at)
{
    String* text = mFullText;
    const int32_t length = text->get_Length();
    // Update raises charsPerSecond to at least 1 before calling, which keeps this division valid.
    // At 10 a second with a delayOnPeriod of 1, a sentence end waits 0.1 + 1 = 1.1 seconds.
    float delay = 1.0f / static_cast<float>(charsPerSecond);
    const char16_t c = at < length ? text->Chars()[at] : u'\n';
    if (c == u'\n')
        delay += delayOnNewLine;
    // A sentence ends where the text or the word does: "1.5" goes on, and
    // of an ellipsis only the last dot waits.
    else if ((at + 1 == length || text->Chars()[at + 1] <= u' ') && (c == u'.' || c == u'!' || c == u'?'))
        delay += delayOnPeriod;
    return delay;
}

String* TypewriterEffect::Shown(String* revealed)
{
    // The hidden rest starts at mCurrentOffset, so the text passed in must end exactly there or
    // characters would be lost or doubled.
    if (!keepFullDimensions)
        return revealed;
    return String::Concat(String::Concat(revealed, Kelto::Str(LudraLiterals::kTypewriterHidingColor)),
                          String::Concat(mFullText->Substring(mCurrentOffset), Kelto::Str(LudraLiterals::kMarkupColorEnd)));
}

void TypewriterEffect::Update()
{
    if (!mActive)
        return;
    if (mReset)
        Restart();
    if (mLabel == nullptr || mFullText->get_Length() == 0)
        return;
    const int32_t length = mFullText->get_Length();
    const float now = RealTime::get_time();
    // The time is read once, so a long frame catches up in one call. At 10 a second with a
    // character due at 1.0 and now at 1.35, those due at 1.0, 1.1, 1.2 and 1.3 appear and the next
    // is due at 1.4.
    while (mCurrentOffset < length && mNextChar <= now)
    {
        const int32_t start = mCurrentOffset;
        charsPerSecond = std::max(1, charsPerSecond);
        if (mLabel->get_supportEncoding())
        {
            // Consecutive symbols are skipped together. In "a[FF0000]b" the offset goes from 1 to
            // 9 past the tag, and the increment below takes it to 10, so the tag and the b appear
            // in one step.
            int32_t at = mCurrentOffset;
            while (WexoText::ParseSymbol(mFullText, at))
                mCurrentOffset = at;
        }
        // A text that ends in markup is revealed with its last symbol.
        if (mCurrentOffset >= length)
        {
            mCurrentOffset = length;
            break;
        }
        ++mCurrentOffset;
        const float delay = DelayAfter(start);
        // The first character counts from now. Later ones count from the previous due time, so the
        // rate does not drift with the frame length.
        mNextChar = mNextChar == 0 ? now + delay : mNextChar + delay;
        if (fadeInTime != 0)
        {
            // The entry starts before any skipped markup, so its text carries the tag along with
            // the character.
            FadeEntry entry;
            entry.index = start;
            entry.text = mFullText->Substring(start, mCurrentOffset - start);
            entry.alpha = 0;
            mFade->Add(entry);
        }
        else
        {
            mLabel->set_text(Shown(mFullText->Substring(0, mCurrentOffset)));
            if (!keepFullDimensions && scrollView != nullptr)
                scrollView->UpdatePosition();
        }
    }
    if (mCurrentOffset >= length)
    {
        // The last character ends the reveal in the same call, so pieces still fading jump to
        // their final look.
        mLabel->set_text(mFullText);
        mActive = false;
        Finished();
    }
    else if (mFade->size != 0)
        Fade();
}

void TypewriterEffect::Fade()
{
    const float step = RealTime::get_deltaTime() / fadeInTime;
    // Items are copies, so the new alpha has to be written back. After a removal the next entry
    // moves into slot i, which is why i stays put.
    for (int32_t i = 0; i < mFade->size;)
    {
        FadeEntry entry = mFade->get_Item(i);
        entry.alpha += step;
        if (entry.alpha >= 1.0f)
            mFade->RemoveAt(i);
        else
        {
            mFade->set_Item(i, entry);
            ++i;
        }
    }
    if (mFade->size == 0)
    {
        mLabel->set_text(Shown(mFullText->Substring(0, mCurrentOffset)));
        return;
    }
    // Every entry gains the same step per frame, so older ones finish first and the list stays a
    // gapless run up to mCurrentOffset. Everything before the first entry's index is therefore
    // fully revealed and needs no alpha.
    auto* sb = Kelto::New<System::Text::StringBuilder>(mFullText->get_Length() + 4 * mFade->size);
    // Through a reference: a bare string pointer would pick the bool overload.
    sb->Append(Kelto::Ref<String>(mFullText->Substring(0, mFade->get_Item(0).index)));
    for (int32_t i = 0; i < mFade->size; ++i)
    {
        const FadeEntry entry = mFade->get_Item(i);
        sb->Append(u'[');
        sb->Append(Kelto::Ref<String>(WexoText::EncodeAlpha(entry.alpha)));
        sb->Append(u']');
        sb->Append(entry.text);
    }
    String* text = sb->ToString();
    if (keepFullDimensions)
        text = String::Concat(String::Concat(text, Kelto::Str(LudraLiterals::kTypewriterHidingColor)),
                              String::Concat(mFullText->Substring(mCurrentOffset), Kelto::Str(LudraLiterals::kMarkupColorEnd)));
    mLabel->set_text(text);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::TypewriterEffect)
KELTO_DEFINE_IN(vask::widgets::TypewriterEffect::FadeEntry, ::Kelto::kGameAssembly, "vask.widgets", "TypewriterEffect/FadeEntry")
