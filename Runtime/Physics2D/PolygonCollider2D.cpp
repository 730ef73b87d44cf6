/*
 * Builds Box2D shapes from closed paths that may be concave or nested. Paths arrive from storage,
 * SetPaths, a regular polygon or the outline of a sprite, and stay in m_Points in local space.
 * CreateInternal maps them into body space with TransformPoints, lets the tessellator cut them
 * into convex pieces and passes on those that ValidatePolygonShape accepts. The shape status
 * records whether everything was rejected or just some pieces were lost.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Geometry/SpriteMesh/PolygonTessellator.h"
#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
// The limits are squared lengths, to be compared without a square root: path points weld within
// 0.005, hull points within 0.05, and a point farther than 1e6 from the origin is too far.
constexpr float kPathWeldSquared = 2.5e-05f;
constexpr float kFarSquared = 1e12f;
constexpr float kHullWeldSquared = 0.0025f;
constexpr float kShortEdgeSquared = 1.4210855e-14f;
constexpr float kSmallestArea = 1.1920929e-07f;
}  // namespace

void PolygonCollider2D::RegisterClass()
{
    RegisterObjectClass<PolygonCollider2D>("PolygonCollider2D", false);
}

void PolygonCollider2D::InitializeClass()
{
    // Data stored under the name m_Poly loads into m_Points. Without this, colliders saved with
    // that name would lose their paths.
    RegisterAllowNameConversion("PolygonCollider2D", "m_Poly", "m_Points");
}

void RegisterClass_PolygonCollider2D()
{
    RegisterInitializeClassCallback(ClassID_PolygonCollider2D, &PolygonCollider2D::RegisterClass,
                                    &PolygonCollider2D::InitializeClass, nullptr, nullptr);
}

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points", TransferMetaFlags(16));
}
const ObjectTransferRedirects<PolygonCollider2D> PolygonCollider2D::kTransferRedirects;

void PolygonCollider2D::Reset()
{
    Super::Reset();
    CreatePrimitive(5, Vector2f(1, 1), Vector2f(0, 0), false);
}

// The outline of the object's sprite, when it has one that resolves: the
// collider then fits what is drawn rather than the sprite's box.
bool PolygonCollider2D::TakeSpriteOutline()
{
    const auto* renderer = static_cast<const SpriteRenderer*>(
        GetGameObject().QueryComponentExactTypeImplementation(ClassID_SpriteRenderer));
    Sprite* sprite = renderer != nullptr ? static_cast<Sprite*>(renderer->GetSprite()) : nullptr;
    if (sprite == nullptr)
        return false;
    Polygon2D outline;
    outline.GenerateFrom(sprite, Vector2f(0, 0), 0.25f, 200, true);
    if (outline.GetPathCount() == 0)
        return false;
    // The old paths are cleared only once an outline exists, so a false return leaves them
    // untouched for the caller's fallback.
    m_Points.m_Paths.clear();
    for (int i = 0; i < outline.GetPathCount(); ++i)
    {
        const Polygon2D::Path& path = outline.GetPath(i);
        m_Points.m_Paths.emplace_back(path.begin(), path.end());
    }
    return true;
}

// Tries three sources in turn: the sprite's outline, a pentagon around the object's local bounds,
// then a unit pentagon at the origin. The paths are only stored here; no shapes are built.
void PolygonCollider2D::SmartReset()
{
    if (GetGameObjectPtr() != nullptr && TakeSpriteOutline())
        return;
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        const Vector3f extent = bounds.GetExtent();
        const Vector3f centre = bounds.GetCenter();
        float r = std::max(extent.x, extent.y);
        // The negated test sends a NaN radius to 1 as well as a zero one.
        if (!(r > 0))
            r = 1;
        CreatePrimitive(5, Vector2f(r, r), Vector2f(centre.x, centre.y), false);
        return;
    }
    CreatePrimitive(5, Vector2f(1, 1), Vector2f(0, 0), false);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset, bool recreate)
{
    Path path;
    float angle = 0;
    const float step = 6.2831855f / float(sides);
    for (int i = 0; i < sides; ++i)
    {
        // Sine for x and cosine for y start the polygon at the top and run clockwise. With five
        // sides and scale 1 the points begin (0, 1), (0.951, 0.309).
        path.push_back(Vector2f(offset.x + scale.x * std::sin(angle), offset.y + scale.y * std::cos(angle)));
        angle += step;
    }
    m_Points.m_Paths.assign(1, path);
    if (recreate)
        RecreateCollider(true, nullptr);
}

void PolygonCollider2D::SetPaths(const std::vector<Path>& paths, bool recreate)
{
    m_Points.m_Paths = paths;
    if (recreate)
        RecreateCollider(true, nullptr);
}

// Returns the number of points written; out must have room for path.size() of them. A non-finite
// point ends the path but keeps the points before it, while a point beyond the far limit voids the
// whole path.
int PolygonCollider2D::TransformPoints(const Path& path, const Matrix4x4f& matrix, const Vector2f& offset, b2Vec2* out)
{
    int written = 0;
    for (const Vector2f& p : path)
    {
        const Vector3f q = matrix.MultiplyPoint3(Vector3f(p.x + offset.x, p.y + offset.y, 0));
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return written;
        if (q.x * q.x + q.y * q.y + q.z * q.z > kFarSquared)
            return 0;
        // The comparison is with the last point written, not the last one read, so a run of tiny
        // steps cannot creep along unnoticed. The first and last points are not compared with each
        // other.
        if (written != 0)
        {
            const float dx = q.x - out[written - 1].x;
            const float dy = q.y - out[written - 1].y;
            if (dx * dx + dy * dy <= kPathWeldSquared)
                continue;
        }
        out[written++].Set(q.x, q.y);
    }
    return written;
}

// Welds near points, wraps a convex hull around the rest and checks its edges and area. The order
// of the input does not matter, and points inside the hull are ignored.
bool PolygonCollider2D::ValidatePolygonShape(const b2Vec2* points, int count)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    b2Vec2 kept[b2_maxPolygonVertices];
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= kHullWeldSquared;
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;
    // Gift wrapping from the rightmost (lowest on a tie) point.
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int hull[b2_maxPolygonVertices];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < keptCount; ++j)
        {
            // An edge from the current point to itself has no direction to compare against, so the
            // next candidate replaces it untested.
            if (next == current)
            {
                next = j;
                continue;
            }
            const b2Vec2 r = kept[next] - kept[current];
            const b2Vec2 v = kept[j] - kept[current];
            // A negative cross product puts j to the right of the edge to next. Taking it keeps
            // the other points on the left, which yields a counter-clockwise hull. On a tie the
            // farther point wins, so points in the middle of an edge drop out.
            const float c = b2Cross(r, v);
            if (c < 0 || (c == 0 && v.LengthSquared() > r.LengthSquared()))
                next = j;
        }
        current = next;
        // The count limit stops the wrap before hull overflows, should rounding keep it from
        // returning to the start.
        if (current == start || hullCount == b2_maxPolygonVertices)
            break;
    }
    if (hullCount < 3)
        return false;
    // Sums the shoelace formula, which is positive for a counter-clockwise hull. The points (0,
    // 0), (1, 0), (0, 1) give 1, hence an area of 0.5.
    float twiceArea = 0;
    for (int i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = kept[hull[i]];
        const b2Vec2& b = kept[hull[(i + 1) % hullCount]];
        if (b2DistanceSquared(a, b) <= kShortEdgeSquared)
            return false;
        twiceArea += b2Cross(a, b);
    }
    const float area = 0.5f * twiceArea;
    return std::isfinite(area) && area > kSmallestArea;
}

void PolygonCollider2D::CreateInternal(Rigidbody2D* ignore)
{
    if (!CanCreate())
        return;
    const std::vector<Path>& paths = m_Points.m_Paths;
    // The first path decides: if it has fewer than three points the collider is rejected, whatever
    // the later paths hold.
    if (paths.empty() || paths[0].size() < 3)
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(&body, matrix, ignore);

    PolygonTessellator tessellator;
    // With the odd rule an area inside two nested paths is a hole, whichever way the paths turn.
    tessellator.SetWindingRule(PolygonTessellator::WindingRule::kOdd);
    std::vector<b2Vec2> mapped;
    std::vector<Vector2f> contour;
    bool added = false;
    for (const Path& path : paths)
    {
        if (path.size() <= 2)
            continue;
        mapped.resize(path.size());
        const int count = TransformPoints(path, matrix, m_Offset, mapped.data());
        contour.clear();
        for (int i = 0; i < count; ++i)
            contour.push_back(FromB2(mapped[size_t(i)]));
        tessellator.AddContour(contour.data(), contour.size());
        // At least one path must keep a point after mapping. A path voided by TransformPoints does
        // not count.
        added = added || count != 0;
    }
    if (!added || !tessellator.TessellatePolygons(b2_maxPolygonVertices) || tessellator.GetPolygons().empty())
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    const std::vector<Vector2f>& vertices = tessellator.GetVertices();
    std::vector<b2PolygonShape> pieces;
    pieces.reserve(tessellator.GetPolygons().size());
    bool dropped = false;
    for (const std::vector<int>& polygon : tessellator.GetPolygons())
    {
        b2Vec2 points[b2_maxPolygonVertices];
        int count = 0;
        for (size_t i = 0; i < polygon.size() && i < size_t(b2_maxPolygonVertices); ++i)
        {
            const b2Vec2 p = ToB2(vertices[size_t(polygon[i])]);
            if (count != 0 && b2DistanceSquared(p, points[count - 1]) <= kPathWeldSquared)
                continue;
            points[count++] = p;
        }
        if (count < 3 || !ValidatePolygonShape(points, count))
        {
            dropped = true;
            continue;
        }
        pieces.emplace_back();
        SetPolygonShape2D(pieces.back(), points, count);
    }
    if (pieces.empty())
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    // The pointers are taken once pieces is complete, because a vector that grows may move its
    // shapes and leave them dangling.
    std::vector<const b2Shape*> shapes;
    for (const b2PolygonShape& piece : pieces)
        shapes.push_back(&piece);
    FinalizeCreate(matrix, body, shapes.data(), int(shapes.size()));
    // Set after FinalizeCreate, so that a status stored during that call cannot hide the lost
    // pieces.
    if (dropped)
        m_ShapeStatus = kShapePiecesDropped;
}
