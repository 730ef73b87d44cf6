/*
 * Arranges child objects in columns and rows fitted to their widgets. A request sets a flag and
 * enables the component; LateUpdate serves it and disables the component again, so an idle table
 * does no work per frame. Reposition collects and sorts the children, has them measured and placed
 * in two passes, then constrains the panel's content and finally tells the listener.
 */
#include "vask/widgets/interaction/UITable.h"

#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::Bounds;
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

void UITable::Ctor()
{
    UIWidgetContainer::Ctor();
    pivot = Pivot::TopLeft;
    cellAlignment = Pivot::TopLeft;
    hideInactive = true;
}

void UITable::set_repositionNow(bool value)
{
    // False is ignored, so it cannot cancel a request that is already pending.
    if (!value)
        return;
    mReposition = true;
    set_enabled(true);
}

UITable::ChildList* UITable::GetChildList()
{
    ChildList* list = UIGrid::CollectChildren(get_transform(), hideInactive);
    // When SortChildren returns false the virtual Sort decides the order, which lets a derived
    // table supply its own.
    if (!UIGrid::SortChildren(list, sorting, onCustomSort))
        Sort(list);
    return list;
}

void UITable::Sort(ChildList* list)
{
    UIGrid::SortChildren(list, Sorting::Alphabetic, nullptr);
}

void UITable::Start()
{
    // Init comes first because Reposition needs mPanel for the constraint.
    Init();
    Reposition();
    set_enabled(false);
}

void UITable::Init()
{
    mInitDone = true;
    mPanel = WexoTools::FindInParents<UIPanel>(get_gameObject());
}

void UITable::LateUpdate()
{
    // The component can also be enabled without a request; then it only switches itself off.
    if (mReposition)
        Reposition();
    set_enabled(false);
}

void UITable::OnValidate()
{
    if (!LudraEngine::Application::get_isPlaying() && WexoTools::GetActive(this))
        Reposition();
}

// An empty list still reports the layout and keeps within the panel.
void UITable::Reposition()
{
    // Covers a call that arrives before Start, when the panel has not been looked up yet.
    if (LudraEngine::Application::get_isPlaying() && !mInitDone && WexoTools::GetActive(this))
        Init();
    // A direct call also settles a pending request, so LateUpdate does not lay out a second time.
    mReposition = false;
    ChildList* list = GetChildList();
    if (list->get_Count() > 0)
        RepositionVariableSize(list);
    if (keepWithinPanel && mPanel != nullptr)
    {
        // Must follow the placement, since the constraint and the scroll bars depend on where the
        // children now are.
        mPanel->ConstrainTargetToBounds(get_transform(), true);
        if (UIScrollView* sv = mPanel->GetComponent<UIScrollView>(); sv != nullptr)
            sv->UpdateScrollbars(true);
    }
    if (onReposition != nullptr)
        onReposition->Invoke();
}

// Each box starts as the empty box at the origin, so column and row boxes
// always hold the origin: columns are measured from the children's origins.
void UITable::RepositionVariableSize(ChildList* children)
{
    const int32_t n = children->get_Count();
    const int32_t colCount = columns > 0 ? columns : n;
    // An upper bound: 7 children in 3 columns give 3 rows, while 6 also give 3 and leave the last
    // one unused.
    const int32_t rowCount = columns > 0 ? n / columns + 1 : 1;
    // A padding that is no finite number counts as 0; otherwise it would spread into every
    // position.
    const Vector2 pad(std::isfinite(padding.x) ? padding.x : 0.0f, std::isfinite(padding.y) ? padding.y : 0.0f);
    auto* cells = Kelto::Array<Bounds>::New(rowCount * colCount);
    auto* cols = Kelto::Array<Bounds>::New(colCount);
    auto* rows = Kelto::Array<Bounds>::New(rowCount);

    int32_t col = 0, row = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = children->get_Item(i);
        Bounds b = WexoMath::CalculateRelativeWidgetBounds(t, !hideInactive);
        // The child's scale brings its box into the table's units. Its rotation is not applied.
        const Vector3 s = t->get_localScale();
        b.set_min(Vector3::Scale(b.get_min(), s));
        b.set_max(Vector3::Scale(b.get_max(), s));
        (*cells)[row * colCount + col] = b;
        (*cols)[col].Encapsulate(b);
        (*rows)[row].Encapsulate(b);
        // With columns at 0 the first test is true at once; the second keeps everything in a
        // single row.
        if (++col >= columns && columns > 0)
        {
            col = 0;
            ++row;
        }
    }

    const Vector2 align = WexoMath::GetPivotOffset(cellAlignment);
    float xOffset = 0, yOffset = 0;
    col = row = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* t = children->get_Item(i);
        const Bounds b = (*cells)[row * colCount + col];
        const Bounds c = (*cols)[col];
        const Bounds r = (*rows)[row];
        const Vector3 bmin = b.get_min(), bmax = b.get_max(), ext = b.get_extents(), ctr = b.get_center();
        Vector3 pos = t->get_localPosition();
        // Extent minus centre puts the cell's left edge at the offset, and the negative spare
        // moves it right. Example: a cell 40 wide in a column of 100, align.x 0.5 and padding 5
        // start 35 from the column's offset.
        pos.x = xOffset + ext.x - ctr.x -
                (Mathf::Lerp(0.0f, (bmax.x - bmin.x) - c.get_max().x + c.get_min().x, align.x) - pad.x);
        // Zero or negative: a cell 20 tall in a row of 50 gives -30. Going down, align.y 1 keeps
        // the cell at the row's top and 0 lowers it by 30; going up, 1 raises it by 30 from the
        // row's bottom.
        const float spare = (bmax.y - bmin.y) - r.get_max().y + r.get_min().y;
        if (direction == Direction::Down)
            pos.y = -yOffset - ext.y - ctr.y + (Mathf::Lerp(spare, 0.0f, align.y) - pad.y);
        else
            pos.y = yOffset + ext.y - ctr.y - (Mathf::Lerp(0.0f, spare, align.y) - pad.y);
        t->set_localPosition(pos);
        xOffset += c.get_size().x + pad.x * 2.0f;
        if (++col >= columns && columns > 0)
        {
            col = 0;
            ++row;
            xOffset = 0;
            // r was copied before row advanced, so this is still the height of the row just
            // finished.
            yOffset += r.get_size().y + pad.y * 2.0f;
        }
    }

    if (pivot == Pivot::TopLeft)
        return;
    const Vector2 po = WexoMath::GetPivotOffset(pivot);
    // Measured after placement. A whole of 300 by 200 with both pivot offsets at 0.5 passes 150
    // and -100 to ShiftChildren.
    const Bounds whole = WexoMath::CalculateRelativeWidgetBounds(get_transform());
    UIGrid::ShiftChildren(get_transform(), Mathf::Lerp(0.0f, whole.get_size().x, po.x),
                          Mathf::Lerp(-whole.get_size().y, 0.0f, po.y));
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UITable)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UITable::Direction, ::Kelto::kGameAssembly, "vask.widgets", "UITable/Direction")
}
