// A rectangle's layout sizes chosen among its elements: the highest priority
// with an opinion wins, the largest value within it, disabled elements and
// negative values have no say, and a preferred size never undercuts the
// minimum.
#include <gtest/gtest.h>

#include <vector>

#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace LayoutUtilityTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::UI::ILayoutElement;
using LudraEngine::UI::LayoutUtility;

// Says the same sizes on both axes, heights twice the widths.
class Sizes : public LudraEngine::KeltoBehaviour, public ILayoutElement
{
    // The element base gives it an enabled state and the interface gives it the size getters, so
    // one object can be attached to a rectangle and also compared as a winning source.
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>()))
public:
    KELTO_MEMBER(float, m_Min);
    KELTO_MEMBER(float, m_Preferred);
    KELTO_MEMBER(float, m_Flexible);
    KELTO_MEMBER(int32_t, m_Priority);

    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override {}
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override {}
    KELTO_METHOD_DECL(float, get_minWidth, ()) override { return m_Min; }
    KELTO_METHOD_DECL(float, get_preferredWidth, ()) override { return m_Preferred; }
    KELTO_METHOD_DECL(float, get_flexibleWidth, ()) override { return m_Flexible; }
    // Heights are derived by doubling, so a reader that mixed up the axes would give a visibly
    // different number: a minimum of 50 wide is 100 high. Negative values stay negative, so "no
    // opinion" holds on both axes.
    KELTO_METHOD_DECL(float, get_minHeight, ()) override { return 2 * m_Min; }
    KELTO_METHOD_DECL(float, get_preferredHeight, ()) override { return 2 * m_Preferred; }
    KELTO_METHOD_DECL(float, get_flexibleHeight, ()) override { return 2 * m_Flexible; }
    KELTO_METHOD_DECL(int32_t, get_layoutPriority, ()) override { return m_Priority; }
};
}  // namespace LayoutUtilityTests

KELTO_DEFINE_NAMED(LayoutUtilityTests::Sizes, "Tests", "LayoutTestSizes")

namespace LayoutUtilityTests
{
// One element of a case. Because enabled defaults to true, only a row that wants a disabled
// element has to spell it out.
struct Said
{
    int32_t priority;
    float preferred;
    bool enabled = true;
};

// A free function with the signature that Property expects, so the test can pass a reader of its
// own instead of the class's private ones.
float PreferredWidthOf(ILayoutElement* element)
{
    return element->get_preferredWidth();
}

class LayoutUtilityTest : public canvasuitest::CanvasUITest
{
protected:
    // The enabled state goes in when the script is added, while the sizes are filled in
    // afterwards, so they must be set before any query runs.
    Sizes* Add(LudraEngine::RectTransform* rect, float min, float preferred, float flexible, int32_t priority,
               bool enabled = true)
    {
        Sizes* sizes = AddScript<Sizes>(rect, enabled);
        sizes->m_Min = min;
        sizes->m_Preferred = preferred;
        sizes->m_Flexible = flexible;
        sizes->m_Priority = priority;
        return sizes;
    }
};

TEST_F(LayoutUtilityTest, TheHighestPriorityWithAnOpinionWinsAndWithinItTheLargestValue)
{
    struct Case
    {
        const char* what;
        std::vector<Said> elements;
        float expected;
        int32_t source;  // index of the winning element, -1 for none
    };
    // Order within a row matters. In the fourth row the 5 of priority 2 must replace the 90 before
    // it and also withstand the 70 of priority 1 after it. In the third row the later equal value
    // must not take over as source.
    const Case cases[] = {
        {"priority 2 has no opinion", {{1, 50}, {2, -1}}, 50, 0},
        {"equal priority: the larger", {{0, 30}, {0, 40}}, 40, 1},
        {"equal values: the first stays", {{0, 40}, {0, 40}}, 40, 0},
        {"a higher priority wins outright", {{1, 90}, {2, 5}, {1, 70}}, 5, 1},
        {"a disabled element has no say", {{5, 99, false}, {0, 10}}, 10, 1},
        {"no elements: the default", {}, 7, -1},
    };
    auto* property = LayoutUtility::Property::Bind<&PreferredWidthOf>();
    for (const Case& c : cases)
    {
        // A fresh rectangle for each case keeps the elements of earlier cases out of the choice.
        LudraEngine::RectTransform* rect = NewRect(c.what);
        Kelto::TracedVector<Sizes*> added;
        // Minimum and flexible are -1 here, so the preferred width is the only size with an
        // opinion.
        for (const Said& said : c.elements)
            added.push_back(Add(rect, -1, said.preferred, -1, said.priority, said.enabled));
        ILayoutElement* source = nullptr;
        EXPECT_EQ(LayoutUtility::GetLayoutProperty(rect, property, 7, source), c.expected) << c.what;
        // The cast yields the interface part of the object, which is the pointer the query
        // reports. Indexing works because elements were added in the order of the row.
        EXPECT_EQ(source, c.source < 0 ? nullptr : static_cast<ILayoutElement*>(added[c.source])) << c.what;
    }
    ILayoutElement* source = nullptr;
    // The default passed is 7, so an answer of 0 tells a null rectangle apart from one that merely
    // has no elements.
    EXPECT_EQ(LayoutUtility::GetLayoutProperty(nullptr, property, 7, source), 0) << "a null rectangle";
    EXPECT_EQ(source, nullptr);
}

TEST_F(LayoutUtilityTest, SizesPerAxisWithThePreferredSizeNeverBelowTheMinimum)
{
    LudraEngine::RectTransform* none = NewRect("None");
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(none), 0);
    EXPECT_EQ(LayoutUtility::GetFlexibleHeight(none), 0);

    LudraEngine::RectTransform* rect = NewRect("Sized");
    // Widths are 50, 30 and 2, which makes the heights 100, 60 and 4. The preferred size lies
    // below the minimum on both axes, so both must be raised to it.
    Add(rect, 50, 30, 2, 0);
    EXPECT_EQ(LayoutUtility::GetMinWidth(rect), 50);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), 50) << "min 50, preferred 30";
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(rect), 100) << "min 100, preferred 60";
    EXPECT_EQ(LayoutUtility::GetFlexibleWidth(rect), 2);
    EXPECT_EQ(LayoutUtility::GetMinSize(rect, 1), 100);
    // The axis forms must agree with the named ones: axis 0 gives the raised width of 50, and axis
    // 1 below gives twice the flexible 2.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rect, 0), 50);
    EXPECT_EQ(LayoutUtility::GetFlexibleSize(rect, 1), 4);
    EXPECT_EQ(LayoutUtility::GetMinHeight(nullptr), 0);
}
}  // namespace LayoutUtilityTests
