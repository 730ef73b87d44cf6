// Grids and tables on the engine's frames (each scenario in a player of its
// own): cell positions and pivots, requests coalesced into one layout per
// frame, the first layout placed and later ones sprung, tables measured
// from their children's widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Transform;
using LudraEngine::Vector3;

namespace gridtest
{
// Raised by each layout's onReposition callback, whichever grid or table it belongs to, so the
// checks compare running totals: 1 after the first layout, 2 after the next.
int gLayouts = 0;

ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    // SpringPosition is listed although no scenario adds one itself: the smooth grid's later
    // layout puts it on the child.
    options.classes = [] {
        Kelto::ClassOf<UIGrid>();
        Kelto::ClassOf<UITable>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<SpringPosition>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    return harness;
}

// `count` children of `parent`, each with a w x h widget centred on it.
void AddItems(Transform* parent, int count, int w = 0, int h = 0)
{
    for (int i = 0; i < count; ++i)
    {
        auto* go = Kelto::New<GameObject>(Kelto::Str(("Item" + std::to_string(i)).c_str()));
        go->get_transform()->set_parent(parent);
        // A start away from every expected cell, so a child that was never placed fails its check.
        // The z of 3 has to survive, since a grid's layout sets only x and y.
        go->get_transform()->set_localPosition(Vector3(7, 7, 3));
        // With the default sizes the children carry no widget, which is enough for a grid because
        // its cells have a fixed size; a table needs something to measure.
        if (w > 0)
        {
            auto* widget = go->AddComponent<UIWidget>();
            widget->set_width(w);
            widget->set_height(h);
        }
    }
}

template <class T>
T* NewLayout(const char* name)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    T* layout = go->AddComponent<T>();
    // Hooked up before any frame has run, so the first layout is counted too.
    layout->onReposition = T::OnReposition::FromLambda([] { ++gLayouts; });
    return layout;
}

// A coordinate that is not a number makes the comparison false, so such a position counts as a
// miss.
bool At(Transform* t, float x, float y)
{
    const Vector3 p = t->get_localPosition();
    return std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f;
}

std::string Where(Transform* t)
{
    const Vector3 p = t->get_localPosition();
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

int RunGrid()
{
    ScreenHarness& harness = Start();
    UIGrid* grid = NewLayout<UIGrid>("Grid");
    grid->maxPerLine = 3;
    AddItems(grid->get_transform(), 7);
    harness.RunFrames(1);
    // Three to a line at the default 200 by 200 cell, with rows going down: child 4 is column 1 of
    // row 1, at (200, -200), and child 6 starts row 2 at (0, -400).
    const float cells[7][2] = {{0, 0}, {200, 0}, {400, 0}, {0, -200}, {200, -200}, {400, -200}, {0, -400}};
    Transform* t = grid->get_transform();
    for (int i = 0; i < 7; ++i)
        harness.Check(At(t->GetChild(i), cells[i][0], cells[i][1]) && t->GetChild(i)->get_localPosition().z == 3,
                      ("child " + std::to_string(i) + " at " + Where(t->GetChild(i))).c_str());
    harness.Check(gLayouts == 1 && !grid->get_enabled(), "the first layout runs at start and the grid rests");

    // Three columns and three rows span 400 each way from first to last cell, so centring moves
    // everything by half of that: child 0 goes from (0, 0) to (-200, 200).
    grid->pivot = Pivot::Center;
    for (int i = 0; i < 3; ++i)
        grid->set_repositionNow(true);
    harness.RunFrames(2);
    for (int i = 0; i < 7; ++i)
        harness.Check(At(t->GetChild(i), cells[i][0] - 200, cells[i][1] + 200),
                      ("centred child " + std::to_string(i) + " at " + Where(t->GetChild(i))).c_str());
    harness.Check(gLayouts == 2, "three requests in one frame lay out once");
    // Seven children have the indices 0 to 6, so 7 is the first one past the end.
    harness.Check(grid->GetChild(7) == nullptr && grid->GetIndex(grid->get_transform()) == -1,
                  "no child at the count; a stranger has no index");

    // Sizes from a bundle that are no number or negative lay out as 0; a
    // line of no limit is one row.
    grid->pivot = Pivot::TopLeft;
    grid->maxPerLine = -4;
    grid->cellWidth = std::numeric_limits<float>::quiet_NaN();
    grid->cellHeight = -5;
    // Called directly, so the positions can be checked without running a frame.
    grid->Reposition();
    bool allAtOrigin = true;
    for (int i = 0; i < 7; ++i)
        allAtOrigin = allAtOrigin && At(t->GetChild(i), 0, 0);
    harness.Check(allAtOrigin, "cells of no size place every child at the origin");

    // Smooth layouts: the first places at once, later ones spring at 15.
    UIGrid* smooth = NewLayout<UIGrid>("Smooth");
    smooth->animateSmoothly = true;
    AddItems(smooth->get_transform(), 2);
    harness.RunFrames(1);
    Transform* second = smooth->get_transform()->GetChild(1);
    harness.Check(At(second, 200, 0) && second->GetComponent<SpringPosition>() == nullptr,
                  "the first layout of a smooth grid places its children at once");
    // Pushed off its cell so that the next layout has a distance to spring over; a child already
    // at x 200 would show no movement.
    second->set_localPosition(Vector3(900, 0, 0));
    smooth->set_repositionNow(true);
    harness.RunFrames(1);
    SpringPosition* sp = second->GetComponent<SpringPosition>();
    // The spring's target is the cell at x 200, while the child itself may still be on its way
    // there.
    harness.Check(sp != nullptr && sp->strength == 15 && sp->ignoreTimeScale && sp->updateScrollView &&
                      sp->target.x == 200,
                  "a later layout springs at 15");
    harness.RunUntil([&] { return At(second, 200, 0); }, "the spring arrives", 300);
    return harness.Finish();
}

int RunTable()
{
    ScreenHarness& harness = Start();
    UITable* table = NewLayout<UITable>("Table");
    table->columns = 2;
    AddItems(table->get_transform(), 5, 40, 20);
    harness.RunFrames(1);
    // Widgets centred on their children: each cell's box is placed below and
    // right of the table's origin.
    Transform* t = table->get_transform();
    // A 40 by 20 box whose corner touches the origin has its centre at (20, -10). The next column
    // adds 40 to x and the next row takes 20 from y, so child 3 is at (60, -30) and child 4, in
    // the third row, at (20, -50).
    const float cells[5][2] = {{20, -10}, {60, -10}, {20, -30}, {60, -30}, {20, -50}};
    for (int i = 0; i < 5; ++i)
        harness.Check(At(t->GetChild(i), cells[i][0], cells[i][1]),
                      ("table child " + std::to_string(i) + " at " + Where(t->GetChild(i))).c_str());
    harness.Check(gLayouts == 1 && !table->get_enabled(), "two columns and five children: three rows, one layout");

    table->direction = UITable::Direction::Up;
    table->set_repositionNow(true);
    table->set_repositionNow(true);
    harness.RunFrames(1);
    // The rows now grow by +20: the first is centred at y 10 and the third at 10 + 2 * 20 = 50.
    // The count of 2 shows that the two requests became one layout.
    harness.Check(At(t->GetChild(0), 20, 10) && At(t->GetChild(4), 20, 50) && gLayouts == 2,
                  ("upwards the first row is at the bottom: " + Where(t->GetChild(4))).c_str());

    // All children inactive: nothing to place, and still the report.
    for (int i = 0; i < 5; ++i)
        t->GetChild(i)->get_gameObject()->SetActive(false);
    // A direct call on a table that has switched itself off after its last layout; the report has
    // to come before any further frame.
    table->Reposition();
    harness.Check(gLayouts == 3, "an empty table still reports its layout");
    return harness.Finish();
}
}  // namespace gridtest

TEST(UIGrid, CellsPivotsAndOneLayoutPerRequestFrame)
{
    // This style runs the scenario in a freshly started copy of the test program, so the engine
    // and gLayouts begin anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(gridtest::RunGrid()), ::testing::ExitedWithCode(0), "");
}

TEST(UITable, RowsAndColumnsFollowTheChildrensWidgets)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's return value becomes the exit code of its process, and only 0 passes.
    EXPECT_EXIT(std::exit(gridtest::RunTable()), ::testing::ExitedWithCode(0), "");
}
