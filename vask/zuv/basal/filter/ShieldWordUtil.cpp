/*
 * Finds and masks blocked words with one static word array and a matcher built from it.
 * ProcessConfig parses the configured table into a model and passes its words to SetWordList,
 * which replaces both statics together. Checks and masking then go through the matcher, so nothing
 * is found until words are set. ReplaceSingleWord stands apart: it masks a stretch given by
 * position and uses no word list.
 */
#include "vask/zuv/basal/filter/ShieldWordUtil.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/filter/WordMatcher.h"
#include "vask/zuv/basal/filter/ZuvMainFilterLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::main
{
ShieldWordModel::WordListType* ShieldWordModel::get_WordList()
{
    auto* list = Kelto::New<WordListType>();
    if (Kelto::Array<System::String*>* words = wordArray)
        for (System::String* w : *words)
            list->Add(w);
    return list;
}

void ShieldWordModel::set_WordList(WordListType* value)
{
    auto* seen = Kelto::New<System::Collections::Generic::Dictionary<System::String*, bool>>();
    auto* kept = Kelto::New<WordListType>();
    // A null list counts as empty and stores an array of length 0.
    const int32_t count = value != nullptr ? value->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        System::String* w = value->get_Item(i);
        // The null test comes first because a dictionary refuses a null key. An empty string is
        // kept: "bad", "badword", "bad", "", "word" become four entries.
        if (w == nullptr || seen->ContainsKey(w))
            continue;
        seen->set_Item(w, true);
        kept->Add(w);
    }
    auto* array = Kelto::Array<System::String*>::New(kept->get_Count());
    for (int32_t i = 0; i < kept->get_Count(); ++i)
        (*array)[i] = kept->get_Item(i);
    wordArray = array;
}

Kelto::Array<System::String*>* ShieldWordUtil::ProcessConfig()
{
    // The configuration store's table, as the context serves it.
    System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(LudraLiterals::kShieldWordTableName));
    if (text == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("No configuration table is named ") +
                                                LudraLiterals::kShieldWordTableName);
    auto* model = util::JsonUtil::ToObject<ShieldWordModel>(text);
    if (model == nullptr)
        Kelto::Raise<System::ArgumentException>("The blocked-word table holds no object");
    Kelto::Array<System::String*>* words = model->get_WordArray();
    // The array is null when the model's word list was never set; an empty one is stored instead,
    // so the caller gets no null.
    SetWordList(words != nullptr ? words : Kelto::Array<System::String*>::New(0));
    return wordList;
}

void ShieldWordUtil::SetWordList(Kelto::Array<System::String*>* words)
{
    wordList = words;
    // Rebuilt with every change of words; assigning wordList alone would leave the old matcher
    // answering.
    matcher = words != nullptr ? WordMatcher::Create(words) : nullptr;
}

bool ShieldWordUtil::ContainShieldWord(System::String* content)
{
    if (System::String::IsNullOrEmpty(content))
        return false;
    WordMatcher* m = matcher;
    return m != nullptr && m->Contains(content);
}

bool ShieldWordUtil::CheckContainShieldWord(System::String* content, bool showTip)
{
    if (!ContainShieldWord(content))
        return false;
    if (showTip)
        ShowTip();
    return true;
}

void ShieldWordUtil::ShowTip()
{
    // The event set is one for the process, whatever the context.
    MainEvents* events = MainEventsEx::GetMainEvents(nullptr);
    events->onRequestTipBoxOpen->Trigger(static_cast<System::Object*>(wordList.Get()),
                                         TipBoxArgs::Create(Kelto::Str(LudraLiterals::kShieldWordTip), TIP_SECONDS));
}

System::String* ShieldWordUtil::ShieldWord(System::String* content)
{
    System::String* text = Kelto::NotNull(content);
    // Past this test a matcher exists, since without one nothing is reported as found. A text with
    // no blocked word is returned as the same object.
    if (!ContainShieldWord(text))
        return text;
    // Replacing the words in list order one after another, each in the text
    // the earlier ones left: a word that does not occur changes nothing, so
    // only the next word that does occur (the matcher finds it in one pass)
    // is replaced.
    WordMatcher* m = matcher;
    System::String* mask = Kelto::Str(LudraLiterals::kShieldWordMask);
    // Each search runs on the text as changed so far and starts after the word just replaced. With
    // "bad", "badword" and the text "a badword b", replacing word 0 leaves no "badword", so the
    // search from 1 ends the loop.
    for (int32_t next = m->FirstOccurring(text, 0); next >= 0; next = m->FirstOccurring(text, next + 1))
        text = text->Replace(m->Word(next), mask);
    return text;
}

System::String* ShieldWordUtil::ReplaceSingleWord(System::String* temp, int32_t startSubIndex, int32_t endIndex)
{
    System::String* text = Kelto::NotNull(temp);
    // endIndex is exclusive and may equal the length. An empty stretch passes here and is refused
    // by Replace, which takes no empty search text.
    if (startSubIndex < 0 || endIndex < startSubIndex || endIndex > text->get_Length())
        Kelto::Raise<System::ArgumentOutOfRangeException>("The stretch lies outside the text");
    System::String* sub = text->Substring(startSubIndex, endIndex - startSubIndex);
    std::string mask;
    // One mask per UTF-16 unit: for "abcab" with 0 and 2, "ab" yields two masks, and both places
    // holding "ab" receive them.
    for (int32_t i = 0; i < sub->get_Length(); ++i)
        mask += LudraLiterals::kShieldWordMask;
    return text->Replace(sub, Kelto::Str(mask));
}

System::String* ShieldWordUtil::Test()
{
    Logger* log = LogContext::GetLogger(Kelto::Str("ShieldWordUtil"));
    System::String* last = nullptr;
    static const char* const samples[] = {"hello there", "a perfectly ordinary line", "", "one more sample"};
    for (const char* sample : samples)
    {
        last = Kelto::Str(sample);
        log->Info(Kelto::Str(std::string(sample) + (ContainShieldWord(last) ? ": blocked" : ": clean")), nullptr);
    }
    // last is the final sample here, so the result is "one more sample" masked with the words in
    // use.
    return ShieldWord(last);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ShieldWordModel)
KELTO_DEFINE(vask::zuv::main::ShieldWordUtil)
