/*
 * Checks the container by what its elements write into one shared log. A probe writes its letter
 * on Update, the capital on Dispose, + when added and - when removed, so a single string shows
 * which calls came and in what order. A probe may also change the container from inside its own
 * Update, which puts the change in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/core/AppContext.h"

using vask::core::AbstractElement;
using vask::core::AppContextImpl;

namespace
{
std::string g_Log;

// Builds a new string at every call, so finding an element again relies on keys being compared by
// value.
System::String* Key(int32_t mark)
{
    return System::String::FromUTF8("k" + std::to_string(mark));
}

// An element that logs its calls and may change the container in its Update.
class Probe : public AbstractElement
{
    KELTO_SCRIPT_CLASS(AbstractElement)
public:
    enum Action : int32_t
    {
        kNothing,
        kAddOne,
        kRemoveSelf,
        kRemoveNext,
    };
    KELTO_MEMBER(int32_t, mark);
    KELTO_MEMBER(int32_t, action);
    KELTO_MEMBER(bool, contextSeenInRemoved);

    char Mark() const { return static_cast<char>('a' + mark); }
    void Update() override
    {
        g_Log += Mark();
        auto* owner = dynamic_cast<AppContextImpl*>(static_cast<System::Object*>(context));
        const int32_t todo = action;
        // Cleared before the action runs, so the second walk of a case shows the lasting effect
        // alone.
        action = kNothing;  // once
        // For mark 0 this adds mark 10 under k100; 'a' + 10 is 'k', the last letter of the
        // expected logs.
        if (todo == kAddOne)
            owner->AddElement(Key(100 + mark), Make(mark + 10));
        else if (todo == kRemoveSelf)
            owner->RemoveElement(Key(mark));
        else if (todo == kRemoveNext)
            owner->RemoveElement(Key(mark + 1));
    }
    void Dispose() override { g_Log += static_cast<char>(Mark() - 'a' + 'A'); }
    void AfterAdded() override { g_Log += '+'; }
    void AfterRemoved() override
    {
        g_Log += '-';
        // Recorded inside the callback, where the base class must already have dropped the
        // context.
        contextSeenInRemoved = get_Context() != nullptr;
    }
    static Probe* Make(int32_t mark, int32_t action = kNothing)
    {
        Probe* p = Kelto::New<Probe>();
        p->mark = mark;
        p->action = action;
        return p;
    }
};

class AppContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        g_Log.clear();
        context = Kelto::Handle<AppContextImpl>(Kelto::New<AppContextImpl>());
    }
    void Add(int32_t mark, int32_t action = Probe::kNothing)
    {
        ASSERT_TRUE(context->AddElement(Key(mark), Probe::Make(mark, action)));
    }
    Kelto::Handle<AppContextImpl> context;
};
}  // namespace

KELTO_DEFINE_IN(Probe, "AppContextTests.dll", "Tests", "Probe")

TEST_F(AppContextTest, WalksInOrderAndSeesChangesMadeDuringTheWalk)
{
    struct Case
    {
        const char* name;
        int32_t firstAction;
        const char* firstUpdate;
        const char* secondUpdate;
    };
    // With a, b and c in the list, the added k goes to the end and is reached in the same walk; a
    // removing itself loses its successor, so b and c wait for the next Update; a removing b is
    // linked straight to c.
    const Case cases[] = {
        {"plain", Probe::kNothing, "abc", "abc"},
        {"an added element is updated in the same walk", Probe::kAddOne, "a+bck", "abck"},
        {"removing itself ends the walk", Probe::kRemoveSelf, "a-", "bc"},
        {"a removed later element is not updated", Probe::kRemoveNext, "a-c", "ac"},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Add(0, c.firstAction);
        Add(1);
        Add(2);
        // Drops the three + signs of the adds.
        g_Log.clear();
        context->Update();
        EXPECT_EQ(g_Log, c.firstUpdate) << c.name;
        g_Log.clear();
        context->Update();
        EXPECT_EQ(g_Log, c.secondUpdate) << c.name;
    }
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(AppContextTest, KeysAddGetRemoveAndDispose)
{
    Probe* first = Probe::Make(0);
    EXPECT_TRUE(context->AddElement(System::String::FromUTF8("k"), first));
    EXPECT_FALSE(context->AddElement(System::String::FromUTF8("k"), Probe::Make(1)));  // by value
    EXPECT_EQ(context->GetElement<Probe>(System::String::FromUTF8("k")), first);
    EXPECT_EQ(first->get_Context(), static_cast<System::Object*>(context.Get()));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { context->GetElement<AppContextImpl>(System::String::FromUTF8("k")); }),
              "InvalidCastException");
    EXPECT_EQ(context->GetElement<Probe>(System::String::FromUTF8("absent")), nullptr);
    EXPECT_EQ(context->RemoveElement(System::String::FromUTF8("absent")), nullptr);

    EXPECT_EQ(context->RemoveElement<Probe>(System::String::FromUTF8("k")), first);
    EXPECT_FALSE(first->contextSeenInRemoved);
    EXPECT_EQ(g_Log, "+-");
    EXPECT_TRUE(context->AddElement(System::String::FromUTF8("k"), first));  // may join again

    Add(1);
    Add(2);
    g_Log.clear();
    context->Dispose();
    EXPECT_EQ(g_Log, "ABC");  // each once, nobody told OnRemoved
    // Dispose empties neither map nor list, so the element is still found. Its key k differs from
    // the k1 and k2 of the probes added after it.
    EXPECT_EQ(context->GetElement<Probe>(System::String::FromUTF8("k")), first);
}
