// Property binding on the engine's frames: conversions between the members
// of two components (a decimal number rounded into a whole one, text parsed
// into one, text that is no number refused with one error, any value into
// text), members that do not exist or cannot be written, both directions
// between members of one type and of two, copying once at start, and the
// reference's equality and text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/PropertyBinding.h"

using namespace vask::widgets;
using LudraEngine::GameObject;

namespace bindingtest
{
using Kelto::Game::kKeltoAssembly;

class Holder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, count);
    KELTO_MEMBER(float, ratio);
    KELTO_MEMBER(System::String*, note);
    KELTO_PROPERTY_GET_DECL(int32_t, doubled, { return count * 2; })

private:
    KELTO_MEMBER(int32_t, hidden);
};
}  // namespace bindingtest
KELTO_DEFINE_NAMED(bindingtest::Holder, "Tests", "Holder")

namespace bindingtest
{
Holder* NewHolder()
{
    return Kelto::New<GameObject>(Kelto::Str("Holder"))->AddComponent<Holder>();
}

PropertyReference* Ref(Holder* h, const char* member)
{
    return Kelto::New<PropertyReference>(h, Kelto::Str(member));
}

PropertyBinding* Bind(Holder* from, const char* fromMember, Holder* to, const char* toMember,
                      PropertyBinding::Direction direction = PropertyBinding::Direction::SourceUpdatesTarget)
{
    auto* b = Kelto::New<GameObject>(Kelto::Str("Binding"))->AddComponent<PropertyBinding>();
    b->source = Ref(from, fromMember);
    b->target = Ref(to, toMember);
    b->direction = direction;
    return b;
}

std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

// A prefab that binds one holder's count to another's once at start.
const char* kBoundPrefab =
    "bundle binding\n"
    "object 2 GameObject\nset name From\nset active 1\nref component 3\nref component 4\nref component 8\n"
    "object 3 Transform\n"
    "behaviour 4 Vask.dll Tests Holder\nfield count int 7\nfield ratio float 0\nfield note string x\n"
    "object 5 GameObject\nset name To\nset active 1\nref component 6\nref component 7\n"
    "object 6 Transform\nref parent 3\n"
    "behaviour 7 Vask.dll Tests Holder\nfield count int 1\nfield ratio float 0\nfield note string y\n"
    "behaviour 8 Vask.dll vask.widgets PropertyBinding\n"
    "field source object PropertyReference\nfield mTarget ref 4 Component\nfield mName string count\nend\n"
    "field target object PropertyReference\nfield mTarget ref 7 Component\nfield mName string note\nend\n"
    "field direction int 0\nfield update int 0\nfield editMode bool true\n"
    "asset Assets/Bound.prefab 2\n";

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<Holder>();
        Kelto::ClassOf<PropertyBinding>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kBoundPrefab);
    harness.Launch();

    // Each row: a source value, the target member and what it holds after
    // the copy at start (a target starts at count 5, ratio 0.5, note "x").
    struct Row
    {
        const char* what;
        const char* sourceMember;
        float ratio;
        const char* note;
        int32_t count;
        const char* targetMember;
        int32_t expectCount;
        const char* expectNote;
    };
    const Row rows[] = {
        {"a decimal into a whole number rounds half away from zero", "ratio", 2.5f, nullptr, 0, "count", 3, "x"},
        {"a negative decimal rounds too", "ratio", -1.5f, nullptr, 0, "count", -2, "x"},
        {"text of digits becomes the number", "note", 0, "12", 0, "count", 12, "x"},
        {"text that is no number writes nothing", "note", 0, "abc", 0, "count", 5, "x"},
        {"a whole number into text", "count", 0, nullptr, 7, "note", 5, "7"},
        {"a source that is no public member reads none, which zeroes a number", "hidden", 0, nullptr, 0, "count", 0, "x"},
        {"a target that is no public member is not written", "count", 0, nullptr, 9, "hidden", 5, "x"},
    };
    harness.ExpectError("Unable to convert System.String to System.Int32");
    for (const Row& row : rows)
    {
        Holder* from = NewHolder();
        from->ratio = row.ratio;
        from->note = row.note != nullptr ? Kelto::Str(row.note) : nullptr;
        from->count = row.count;
        Holder* to = NewHolder();
        to->count = 5;
        to->ratio = 0.5f;
        to->note = Kelto::Str("x");
        Bind(from, row.sourceMember, to, row.targetMember)->update = PropertyBinding::UpdateCondition::OnStart;
        harness.RunFrames(1);
        harness.Check(to->count == row.expectCount && Text(to->note) == row.expectNote,
                      (std::string(row.what) + ": " + std::to_string(to->count) + " " + Text(to->note)).c_str());
    }

    // A read-only property reads, and refuses a value of its own type
    // without an error; a name that matches nothing reads none.
    Holder* h = NewHolder();
    h->count = 4;
    PropertyReference* doubled = Ref(h, "doubled");
    System::Object* got = doubled->Get();
    harness.Check(got != nullptr && *Kelto::Unbox<int32_t>(got) == 8 && !doubled->Set(Kelto::Box<int32_t>(3)),
                  "a read-only property reads and is not written");
    PropertyReference* nothing = Ref(h, "missing");
    harness.Check(nothing->Get() == nullptr && !nothing->Set(Kelto::Box<int32_t>(1)) && nothing->GetPropertyType() == nullptr,
                  "a name that names nothing reads none and writes nothing");

    // Both ways between a whole number and a decimal: nothing moves.
    Holder* a = NewHolder();
    Holder* b = NewHolder();
    a->count = 1;
    b->ratio = 0.25f;
    Bind(a, "count", b, "ratio", PropertyBinding::Direction::BiDirectional);
    harness.RunFrames(2);
    harness.Check(a->count == 1 && b->ratio == 0.25f, "both ways between int and float does nothing");

    // Both ways between whole numbers: the side that changed carries.
    Holder* left = NewHolder();
    Holder* right = NewHolder();
    left->count = 1;
    Bind(left, "count", right, "count", PropertyBinding::Direction::BiDirectional);
    harness.RunFrames(1);
    harness.Check(right->count == 1, "the first copy goes to the target");
    left->count = 2;
    harness.RunFrames(1);
    harness.Check(right->count == 2, "a source change from 1 to 2 reaches the target");
    right->count = 3;
    harness.RunFrames(1);
    harness.Check(left->count == 3 && right->count == 3, "a target change to 3 comes back to the source");

    // Copied once at start, then disabled.
    Holder* once = NewHolder();
    Holder* onceTarget = NewHolder();
    once->count = 11;
    PropertyBinding* atStart = Bind(once, "count", onceTarget, "count");
    atStart->update = PropertyBinding::UpdateCondition::OnStart;
    harness.RunFrames(1);
    once->count = 12;
    harness.RunFrames(1);
    harness.Check(onceTarget->count == 11 && !atStart->get_enabled(), "OnStart copies once and leaves the binding disabled");

    // Stored in a prefab, the references name their members by component
    // and name: the count reaches the other holder's note as text.
    GameObject* bound = harness.Instantiate("binding", "Assets/Bound.prefab");
    harness.RunFrames(1);
    GameObject* to = bound != nullptr ? bound->get_transform()->GetChild(0)->get_gameObject() : nullptr;
    harness.Check(to != nullptr && Text(to->GetComponent<Holder>()->note) == "7" && to->GetComponent<Holder>()->count == 1,
                  "a stored binding copies at start");

    // Equality and text.
    harness.Check(Kelto::New<PropertyReference>()->Equals(nullptr) && !Ref(h, "count")->Equals(nullptr) &&
                      Ref(h, "count")->Equals(Ref(h, "count")) && !Ref(h, "count")->Equals(Ref(h, "note")),
                  "equal references name the same member of the same component");
    harness.Check(Text(Ref(h, "count")->ToString()) == "Holder/count", ("the text: " + Text(Ref(h, "count")->ToString())).c_str());
    return harness.Finish();
}
}  // namespace bindingtest

TEST(PropertyBinding, ConvertsBetweenMembersCopiesEitherWayAndRefusesWhatItCannotWrite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(bindingtest::Run()), ::testing::ExitedWithCode(0), "");
}
