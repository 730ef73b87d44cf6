// What the canvas components declare about themselves: the add-component
// menu entry with its order, whether they also run in edit mode, and the
// editor ranges of their stored numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LudraEngine/Attributes.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/EventTrigger.h"
#include "LudraUI/EventSystems/InputModules/StandaloneInputModule.h"
#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"
#include "LudraUI/EventSystems/Raycasters/PhysicsRaycaster.h"
#include "LudraUI/UI/Controls/Button.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Controls/Slider.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Controls/ToggleGroup.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/Mask.h"
#include "LudraUI/UI/Graphics/BaseVertexEffect.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/Layout/AspectRatioFitter.h"
#include "LudraUI/UI/Layout/CanvasScaler.h"
#include "LudraUI/UI/Layout/ContentSizeFitter.h"
#include "LudraUI/UI/Layout/GridLayoutGroup.h"
#include "LudraUI/UI/Layout/LayoutElement.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ComponentClassesTests
{
using namespace LudraEngine::UI;
using namespace LudraEngine::EventSystems;

// One row of expectations for a component class. The name only labels failures.
struct Declared
{
    const char* name;
    Kelto::ScriptClass* klass;
    const char* menu;  // null: no entry asked for
    int32_t order;
    // True requires the edit-mode attribute in the class's list; false leaves it unchecked.
    bool editMode;
};

// Adds no state of its own; the separate fixture gives these tests their own suite name.
class ComponentClassesTest : public canvasuitest::CanvasUITest
{
};

TEST_F(ComponentClassesTest, EachComponentDeclaresItsMenuEntryAndEditMode)
{
    // A row with a null menu skips both the path and the order, so the 0 it carries there is a
    // filler. Orders are compared exactly: Button's 30 has to match the 30 that Button::MenuEntry
    // passes, so a change to one needs a change to the other.
    const Declared declared[] = {
        {"EventSystem", Kelto::ClassOf<EventSystem>(), "Event/Event System", 0, false},
        {"EventTrigger", Kelto::ClassOf<EventTrigger>(), "Event/Event Trigger", 0, false},
        {"StandaloneInputModule", Kelto::ClassOf<StandaloneInputModule>(), "Event/Standalone Input Module", 0, false},
        {"TouchInputModule", Kelto::ClassOf<TouchInputModule>(), "Event/Touch Input Module", 0, false},
        {"PhysicsRaycaster", Kelto::ClassOf<PhysicsRaycaster>(), "Event/Physics Raycaster", 0, false},
        {"Physics2DRaycaster", Kelto::ClassOf<Physics2DRaycaster>(), "Event/Physics 2D Raycaster", 0, false},
        {"GraphicRaycaster", Kelto::ClassOf<GraphicRaycaster>(), "Event/Graphic Raycaster", 0, false},
        {"Graphic", Kelto::ClassOf<Graphic>(), nullptr, 0, true},
        {"Mask", Kelto::ClassOf<Mask>(), "UI/Mask", 13, true},
        {"Image", Kelto::ClassOf<Image>(), "UI/Image", 10, false},
        {"Selectable", Kelto::ClassOf<Selectable>(), "UI/Selectable", 70, true},
        {"Button", Kelto::ClassOf<Button>(), "UI/Button", 30, false},
        {"Toggle", Kelto::ClassOf<Toggle>(), "UI/Toggle", 35, false},
        {"ToggleGroup", Kelto::ClassOf<ToggleGroup>(), "UI/Toggle Group", 36, false},
        {"Slider", Kelto::ClassOf<Slider>(), "UI/Slider", 34, false},
        {"Scrollbar", Kelto::ClassOf<Scrollbar>(), "UI/Scrollbar", 32, false},
        {"ScrollRect", Kelto::ClassOf<ScrollRect>(), "UI/Scroll Rect", 33, true},
        {"BaseVertexEffect", Kelto::ClassOf<BaseVertexEffect>(), nullptr, 0, true},
        {"HorizontalLayoutGroup", Kelto::ClassOf<HorizontalLayoutGroup>(), "Layout/Horizontal Layout Group", 150, false},
        {"VerticalLayoutGroup", Kelto::ClassOf<VerticalLayoutGroup>(), "Layout/Vertical Layout Group", 151, false},
        {"GridLayoutGroup", Kelto::ClassOf<GridLayoutGroup>(), "Layout/Grid Layout Group", 152, false},
        {"LayoutGroup", Kelto::ClassOf<LayoutGroup>(), nullptr, 0, true},
        {"LayoutElement", Kelto::ClassOf<LayoutElement>(), "Layout/Layout Element", 140, true},
        {"ContentSizeFitter", Kelto::ClassOf<ContentSizeFitter>(), "Layout/Content Size Fitter", 141, true},
        {"AspectRatioFitter", Kelto::ClassOf<AspectRatioFitter>(), "Layout/Aspect Ratio Fitter", 142, true},
        {"CanvasScaler", Kelto::ClassOf<CanvasScaler>(), "Layout/Canvas Scaler", 101, true},
    };
    // The edit-mode attribute is matched by class pointer, so it is resolved once here through the
    // same ClassOf lookup that gives the rows their classes.
    Kelto::ScriptClass* editMode = Kelto::ClassOf<LudraEngine::ExecuteInEditMode>();
    for (const Declared& d : declared)
    {
        // The expectations below do not mention the component, so the trace puts its name on a
        // failure.
        SCOPED_TRACE(d.name);
        if (d.menu != nullptr)
        {
            // The path and the order live in an attribute instance, so the attribute objects are
            // searched by class and the match is cast back to its type.
            auto* entry = static_cast<LudraEngine::AddComponentMenu*>(
                Kelto::FindAttributeObject(d.klass->attributeObjects, Kelto::ClassOf<LudraEngine::AddComponentMenu>()));
            if (entry == nullptr)
            {
                // A missing entry is recorded without ending the test, so the remaining rows are
                // still checked. The continue also avoids reading through the null entry and skips
                // this row's edit-mode check.
                ADD_FAILURE() << "no menu entry";
                continue;
            }
            EXPECT_EQ(entry->m_AddComponentMenu->ToUTF8(), d.menu);
            EXPECT_EQ(entry->m_Ordering, d.order);
        }
        if (d.editMode)
        {
            // Only the presence of the attribute matters here, so the list of attribute classes is
            // searched, not the attribute objects.
            EXPECT_NE(std::find(d.klass->attributes.begin(), d.klass->attributes.end(), editMode),
                      d.klass->attributes.end());
        }
    }
}
// Finds each stored field by name, then reads the range attribute attached to that field.
TEST_F(ComponentClassesTest, StoredNumbersCarryTheirEditorRanges)
{
    struct Ranged
    {
        // The class whose field list is searched; the loop below does not walk to base classes.
        Kelto::ScriptClass* klass;
        const char* field;
        float min, max;
    };
    // The bounds are compared for exact equality, which suits small whole numbers: 0, 1, 5 and 11
    // have exact float values.
    const Ranged ranged[] = {
        {Kelto::ClassOf<ColorBlock>(), "m_ColorMultiplier", 1, 5},
        {Kelto::ClassOf<Image>(), "m_FillAmount", 0, 1},
        {Kelto::ClassOf<Scrollbar>(), "m_Value", 0, 1},
        {Kelto::ClassOf<Scrollbar>(), "m_Size", 0, 1},
        {Kelto::ClassOf<Scrollbar>(), "m_NumberOfSteps", 0, 11},
        {Kelto::ClassOf<CanvasScaler>(), "m_MatchWidthOrHeight", 0, 1},
    };
    for (const Ranged& r : ranged)
    {
        SCOPED_TRACE(r.field);
        const Kelto::ScriptField* found = nullptr;
        // The scan runs to the end without a break, so the last field of a matching name would be
        // the one kept.
        for (const Kelto::ScriptField* field : r.klass->fields)
            if (field->name == r.field)
                found = field;
        // This failure ends the test, unlike the missing range below, because the next statement
        // reads through the field pointer. A renamed field therefore stops here and leaves the
        // later rows unchecked.
        ASSERT_NE(found, nullptr);
        auto* range = static_cast<LudraEngine::RangeAttribute*>(
            Kelto::FindAttributeObject(found->attributeObjects, Kelto::ClassOf<LudraEngine::RangeAttribute>()));
        // The field exists but carries no range: the failure is noted and the next row still runs.
        if (range == nullptr)
        {
            ADD_FAILURE() << "no range";
            continue;
        }
        EXPECT_EQ(range->min, r.min);
        EXPECT_EQ(range->max, r.max);
    }
}
}  // namespace ComponentClassesTests
