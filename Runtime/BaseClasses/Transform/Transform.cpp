/*
 * Keeps a node's local position, rotation and scale and its place in the parent and child links,
 * and derives world values by walking up m_Father. The notifying setters store a local value and
 * then call SendTransformChanged, which drops the cached matrices of the subtree and messages
 * listeners. The WithoutNotification setters leave that to the caller, and some of them record a
 * pending mask for it. CalculateTransformMatrix fills the matrix caches from the top down, so a
 * cached matrix is current only once changes above it have been notified or SetCacheDirty has run.
 */
#include "Runtime/BaseClasses/Transform/Transform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr float kTypeEpsilon = 0.0001f;
constexpr float kCompareEpsilon = 0.00001f;
constexpr int kMaxCachedLevels = 31;

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    // Written as a negated comparison so that a NaN length also ends in the identity, as a zero
    // quaternion does.
    if (!(length >= 0.00001f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

// A scale of about zero has no inverse; giving 0 keeps infinities out of local values, so 5
// divided by a scale of 0 is 0.
float SafeInverseDivide(float value, float scale)
{
    return std::fabs(scale) > 0.00001f ? value / scale : 0.0f;
}

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

void SendToGameObject(Transform& transform, const MessageIdentifier& message)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendMessageAny(message, data);
    }
}
}  // namespace

// Sorts a scale into the cheapest kind that describes it. (1,1,1) is no scale and (2,2,2) is
// uniform. (1,-1,1) is non-uniform with the odd-negative flag, since the product of its axes is
// negative; (-1,-1,1) is non-uniform without it, because two mirrored axes amount to a rotation.
int ComputeLocalTransformType(const Vector3f& s)
{
    if (std::fabs(s.x - s.y) <= kTypeEpsilon && std::fabs(s.y - s.z) <= kTypeEpsilon)
    {
        if (std::fabs(s.x - 1.0f) <= kTypeEpsilon)
            return kNoScaleTransform;
        // Three equal negative axes also mirror the node, so (-2,-2,-2) counts as non-uniform with
        // the flag and not as uniform.
        return s.x < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kUniformScaleTransform;
    }
    int type = kNonUniformScaleTransform;
    if (s.x * s.y * s.z < 0.0f)
        type |= kOddNegativeScaleTransform;
    return type;
}

// The scale bits add up along the chain, but mirroring is a parity: a mirrored child under a
// mirrored parent is not mirrored in the world, hence the exclusive or. Non-uniform outranks
// uniform, so the result never carries both bits.
int CombineTransformTypes(int parentType, int localType)
{
    int type = (parentType | localType) & ~kOddNegativeScaleTransform;
    type |= (parentType ^ localType) & kOddNegativeScaleTransform;
    if (type & kNonUniformScaleTransform)
        type &= ~kUniformScaleTransform;
    return type;
}

// A transform counts as its own descendant here, which lets SetParent refuse a node as its own
// parent with the same test.
bool IsChildOrSameTransform(const Transform& transform, const Transform& ancestor)
{
    for (const Transform* walk = &transform; walk != nullptr; walk = walk->GetParent())
    {
        if (walk == &ancestor)
            return true;
    }
    return false;
}

// A root has depth 0 and its direct children depth 1.
int GetTransformDepth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* walk = transform.GetParent(); walk != nullptr; walk = walk->GetParent())
        ++depth;
    return depth;
}

// The scale starts at zero, not one; Reset is what gives a transform its unit scale.
Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Ludra::Component(label, mode),
      m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f),
      m_Children(label)
{
}

Transform::~Transform() = default;

// --- Life cycle ---

void Transform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (mode != kDefaultAwakeFromLoad)
        return;
    // The children's cached matrices contain this node's values, so the whole subtree is dropped
    // and not just this node.
    SetCacheDirty();
    // Must come before the send: handlers may ask for a matrix, and GetLocalMatrix goes by the
    // type.
    RecalculateTransformType();
    SendTransformChanged(kAwakeDefaultChanged | kScaleChanged | kRotationChanged | kPositionChanged);
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    // Set by hand because the send below is skipped while the transform has no game object.
    m_CacheValid = false;
    m_HasChanged = true;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// Asks whether some component on the same game object handles kTransformChanged. The 8 returned is
// the bit that SupportedMessagesDidChange tests, so the two must change together. Without a game
// object or a message handler no message is claimed.
uint32_t Transform::CalculateSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !GameObject::HasMessageHandler())
        return 0;
    const MessageHandler& handler = GameObject::GetMessageHandler();
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (handler.HasMessageCallback(gameObject->GetComponentClassIDAtIndex(i), kTransformChanged.messageID))
            return 8;
    }
    return 0;
}

void Transform::SupportedMessagesDidChange(int32_t mask)
{
    m_HandlesTransformChanged = (mask & 8) != 0;
}

// Repairs values and links after they may have been filled from outside. Non-finite components
// become 0 before the rotation is normalised, so a rotation made up of NaNs ends as the identity.
// Where links disagree, the child's m_Father decides and the children lists are brought in line
// with it.
void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    m_LocalPosition = Vector3f(FiniteOrZero(m_LocalPosition.x), FiniteOrZero(m_LocalPosition.y),
                               FiniteOrZero(m_LocalPosition.z));
    m_LocalScale =
        Vector3f(FiniteOrZero(m_LocalScale.x), FiniteOrZero(m_LocalScale.y), FiniteOrZero(m_LocalScale.z));
    m_LocalRotation = NormalizeOrIdentity(Quaternionf(FiniteOrZero(m_LocalRotation.x), FiniteOrZero(m_LocalRotation.y),
                                                      FiniteOrZero(m_LocalRotation.z), FiniteOrZero(m_LocalRotation.w)));
    // The scale may just have been altered, so the type is derived again.
    RecalculateTransformType();

    // A parent that does not list this transform gets it appended as the last child.
    if (Transform* parent = m_Father)
    {
        if (parent->Find(this) == parent->m_Children.end())
            parent->m_Children.push_back(ImmediatePtr<Transform>(this));
    }

    // The index advances only past an entry that is kept, since erasing moves the next entry into
    // the same slot.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (child->m_Father != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool duplicated = false;
        // The first occurrence stays and later ones go, so A, B, A becomes A, B with the sibling
        // order intact. The error is logged once per child, however many duplicates were removed.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].GetTarget() == child)
            {
                duplicated = true;
                m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(j));
            }
            else
            {
                ++j;
            }
        }
        if (duplicated)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed "
                              "extraneous links from parent",
                              child->GetInstanceID());
        ++i;
    }
}

// Has to follow each write of m_LocalScale. GetLocalMatrix and InverseTransformPoint leave the
// scale out when the type says there is none, so an outdated type would give wrong results.
void Transform::RecalculateTransformType()
{
    m_LocalTransformType = static_cast<uint8_t>(ComputeLocalTransformType(m_LocalScale));
}

// --- Notification ---

// A notification's effect on the transform's own flags: the pending changes
// taken (and returned), the cached matrix dropped, the transform marked
// changed. Written only when they change: a transform moved on another
// thread (navigation agents, physics poses) and notified here then keeps its
// flags' cache line clean for that thread's next write.
inline int Transform::TakeChangeFlags()
{
    const int pending = m_PendingChangeMask;
    if (pending != 0)
        m_PendingChangeMask = 0;
    if (m_CacheValid)
        m_CacheValid = false;
    if (!m_HasChanged)
        m_HasChanged = true;
    return pending;
}

// Notifies this node, then its subtree. Changes left pending by the WithoutNotification setters
// are merged into the mask first, so one call delivers both, and a mask of 0 delivers just the
// pending ones.
void Transform::SendTransformChanged(int mask)
{
    mask |= TakeChangeFlags();

    GameObject* gameObject = GetGameObjectPtr();
    // A node without a handler for the change message still gets in here when it is reparented,
    // because the parent-changed message does not depend on that flag.
    if (gameObject != nullptr && (m_HandlesTransformChanged || (mask & kParentingChanged)))
    {
        if (m_HandlesTransformChanged)
            gameObject->SendMessage(kTransformChanged, mask, kMessageParameterInt);
        if (mask & (kParentingChanged | kSiblingOrderChanged))
        {
            gameObject->TransformParentHasChanged();
            MessageData data;
            gameObject->SendMessageAny(kTransformParentChanged, data);
        }
    }
    // Handlers may reorder the children: the count is read again each time.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // A parent's rotation or scale also moves its children, so they are told of a position
        // change whatever the original reason. The rest of the mask is passed on too, which
        // carries a reparenting down to all levels.
        if (Transform* child = m_Children[i])
            child->SendTransformChanged(mask | kPositionChanged);
    }
}

// Searches downwards for nodes with pending changes. The search ends at the first such node on a
// branch, because its notification covers everything below it, including pending changes further
// down.
void Transform::SendTransformChangedToModifiedTransforms()
{
    if (m_PendingChangeMask != 0)
    {
        SendTransformChanged(0);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendTransformChangedToModifiedTransforms();
    }
}

// Settles pending changes silently where nobody would be told about them. False means that some
// node with a listener below it was left pending, so a later
// SendTransformChangedToModifiedTransforms still has to deliver it.
bool Transform::SettleChangesWithoutListeners()
{
    if (m_PendingChangeMask != 0)
    {
        if (SubtreeHasListener(m_PendingChangeMask))
            return false;
        MarkSubtreeChanged();
        return true;
    }
    bool settled = true;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // The call stands before the && so that the remaining children are settled even after one
        // of them returned false.
        if (Transform* child = m_Children[i])
            settled = child->SettleChangesWithoutListeners() && settled;
    }
    return settled;
}

// Whether SendTransformChanged (mask) here would send a message anywhere below.
bool Transform::SubtreeHasListener(int mask) const
{
    mask |= m_PendingChangeMask;
    if (m_HandlesTransformChanged || (mask & (kParentingChanged | kSiblingOrderChanged)))
        return true;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // Passing 0 is enough: parenting and sibling bits in the mask have already returned true
        // above, and for the remaining bits only the child's own flag and pending mask count.
        if (const Transform* child = m_Children[i]; child != nullptr && child->SubtreeHasListener(0))
            return true;
    }
    return false;
}

// SendTransformChanged's effect on a subtree without listeners.
void Transform::MarkSubtreeChanged()
{
    TakeChangeFlags();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->MarkSubtreeChanged();
    }
}

// Drops the caches of the whole subtree without sending messages or touching the pending masks.
// The walk must not stop at a node that is already invalid: CalculateTransformMatrixIterative
// caches one deep node and leaves its ancestors uncached, so a valid matrix can lie below an
// invalid one.
void Transform::SetCacheDirty()
{
    m_CacheValid = false;
    m_HasChanged = true;
    for (ImmediatePtr<Transform>& child : m_Children)
    {
        if (child != nullptr)
            child->SetCacheDirty();
    }
}

// --- Local values ---

void Transform::SetLocalPosition(const Vector3f& position)
{
    // An equal value sends nothing, which spares the walk over the subtree.
    if (position == m_LocalPosition)
        return;
    // Stored before the send, so that handlers reading this transform or its children see the new
    // position.
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeOrIdentity(rotation));
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    // The factor turns degrees into radians: 90 becomes about 1.5708.
    SetLocalRotationSafe(EulerToQuaternion(degrees * 0.017453294f));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    RecalculateTransformType();
    // A new scale is reported as a change of all three values, so handlers that watch only
    // position or rotation react as well.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// Sets all three values with a single notification, where three separate setters could send three.
// The rotation is normalised before it is compared, so passing (0,0,0,2) to a transform that holds
// the identity changes nothing.
void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const Quaternionf normalized = NormalizeOrIdentity(rotation);
    const bool scaleChanged = !(scale == m_LocalScale);
    if (position == m_LocalPosition && normalized == m_LocalRotation && !scaleChanged)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    if (scaleChanged)
    {
        m_LocalScale = scale;
        RecalculateTransformType();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    }
    else
    {
        SendTransformChanged(kPositionChanged | kRotationChanged);
    }
}

// The type is copied along with the scale it describes. The cached matrix, the pending mask and
// the changed flag stay as they are, so the caller has to notify or call SetCacheDirty before
// matrices are read.
void Transform::CopyTRSNoNotification(const Transform& source)
{
    m_LocalRotation = source.m_LocalRotation;
    m_LocalPosition = source.m_LocalPosition;
    m_LocalScale = source.m_LocalScale;
    m_LocalTransformType = source.m_LocalTransformType;
}

// The pending bit lets a later notification find the change. Until then GetPosition, which walks
// the local values, already gives the new place, while a cached matrix still holds the old one.
void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateTransformType();
    m_PendingChangeMask |= kScaleChanged;
}

void Transform::SetLocalPositionOnCompareWithoutNotification(const Vector3f& position)
{
    // Compares squared lengths to avoid a square root. A move of 0.000005 is ignored and one of
    // 0.00002 is stored; ignored moves leave no pending bit, so they cause no notification.
    if (SqrMagnitude(position - m_LocalPosition) > kCompareEpsilon * kCompareEpsilon)
    {
        m_LocalPosition = position;
        m_PendingChangeMask |= kPositionChanged;
    }
}

// A quaternion and its negative are the same rotation, so being close to either counts as equal.
// From (0,0,0,1) to (0,0,0,-1) the difference has length 2 but the sum has length 0, and nothing
// is stored.
void Transform::SetLocalRotationOnCompareWithoutNotification(const Quaternionf& rotation)
{
    const float limit = kCompareEpsilon * kCompareEpsilon;
    if (SqrMagnitude(rotation - m_LocalRotation) > limit && SqrMagnitude(rotation + m_LocalRotation) > limit)
    {
        m_LocalRotation = rotation;
        m_PendingChangeMask |= kRotationChanged;
    }
}

void Transform::SetLocalScaleOnCompareWithoutNotification(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) > kCompareEpsilon * kCompareEpsilon)
    {
        m_LocalScale = scale;
        RecalculateTransformType();
        m_PendingChangeMask |= kScaleChanged;
    }
}

// --- World values ---

Vector3f Transform::GetPosition() const
{
    // Carries the local position up through each ancestor: scale, rotate, then offset. A local
    // (1,0,0) under a parent with scale 2 at (5,0,0) gives (7,0,0). The matrix cache is not
    // consulted, so the result is right even before a notification.
    Vector3f point = m_LocalPosition;
    for (const Transform* p = m_Father; p != nullptr; p = p->m_Father)
        point = RotateVectorByQuat(p->m_LocalRotation, Scale(p->m_LocalScale, point)) + p->m_LocalPosition;
    return point;
}

// Ancestors multiply from the left, so the outermost rotation is applied last. Scales are left
// out, which means that mirroring by a negative scale does not show in the result.
Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* p = m_Father; p != nullptr; p = p->m_Father)
        rotation = p->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = GetPosition();
    rotation = GetRotation();
}

// Gets in one walk what GetPosition and GetRotation need two for, and combines the scale types on
// the way as CalculateTransformMatrix does.
int Transform::GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int type = m_LocalTransformType;
    for (const Transform* p = m_Father; p != nullptr; p = p->m_Father)
    {
        position = RotateVectorByQuat(p->m_LocalRotation, Scale(p->m_LocalScale, position)) + p->m_LocalPosition;
        rotation = p->m_LocalRotation * rotation;
        type = CombineTransformTypes(p->m_LocalTransformType, type);
    }
    return type;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    Matrix3x3f rotation;
    QuaternionToMatrix(m_LocalRotation, rotation);
    Matrix3x3f result;
    if (m_Father != nullptr)
        result = m_Father->GetWorldRotationAndScale();
    else
        result.SetIdentity();
    // Rotation before scale in the product means that a vector is scaled first and rotated second,
    // as in TransformPoint. A non-uniform scale above a rotated child therefore leaves shear in
    // the result.
    result *= rotation;
    result *= scale;
    return result;
}

// Takes the world rotation out of the combined matrix. What remains is the scale, with any shear
// in the entries off the diagonal.
Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    inverseRotation *= GetWorldRotationAndScale();
    return inverseRotation;
}

// Keeps only the diagonal, so shear is lost and the three numbers are exact only where there is
// none.
Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
        result = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, result)) + t->m_LocalPosition;
    return result;
}

// Undoes TransformPoint in reverse: the recursion first brings the point into the parent's space,
// then this node's offset, rotation and scale are removed in that order. On an axis scaled to
// about zero the local coordinate becomes 0.
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f local = m_Father != nullptr ? m_Father->InverseTransformPoint(point) : point;
    local = RotateVectorByQuat(Conjugate(m_LocalRotation), local - m_LocalPosition);
    if (m_LocalTransformType != kNoScaleTransform)
    {
        local.x = SafeInverseDivide(local.x, m_LocalScale.x);
        local.y = SafeInverseDivide(local.y, m_LocalScale.y);
        local.z = SafeInverseDivide(local.z, m_LocalScale.z);
    }
    return local;
}

// Only the rotation is applied, so the length is kept and neither position nor scale matters.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// Finds where the transform's position must be for localOffset to land on point. At x = 10 with
// scale 2, an offset of 1 lies at 12; to bring it to 20 the position must be 20 - 12 + 10 = 18.
Vector3f Transform::TransformPointWithLocalOffset(const Vector3f& point, const Vector3f& localOffset) const
{
    return point - TransformPoint(localOffset) + GetPosition();
}

void Transform::SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& localOffset)
{
    SetPosition(TransformPointWithLocalOffset(point, localOffset));
}

void Transform::GetLocalMatrix(Matrix4x4f& out) const
{
    if (m_LocalTransformType == kNoScaleTransform)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
}

// Returns the world matrix and the combined scale type. Although const, it writes the caches of
// this node and of the uncached ancestors it collects.
int Transform::CalculateTransformMatrix(Matrix4x4f& out) const
{
    if (m_CacheValid)
    {
        out = m_CachedMatrix;
        return m_CachedTransformType;
    }

    // Rebuild top-down from the nearest valid cache, at most 31 levels at a
    // time without allocating.
    const Transform* stack[kMaxCachedLevels];
    int count = 0;
    const Transform* walk = this;
    // Collects the uncached nodes from this one upwards, ending at a cached ancestor, above the
    // root, or when the array is full.
    while (walk != nullptr && !walk->m_CacheValid && count < kMaxCachedLevels)
    {
        stack[count++] = walk;
        walk = walk->m_Father;
    }

    Matrix4x4f base;
    int baseType = kNoScaleTransform;
    bool hasBase = false;
    if (walk != nullptr)
    {
        if (walk->m_CacheValid)
        {
            base = walk->m_CachedMatrix;
            baseType = walk->m_CachedTransformType;
        }
        else
        {
            // Reached only when the array filled up first. With 40 uncached levels the array holds
            // the lowest 31, and the 32nd node works out its own matrix from the 9 levels that
            // begin with it.
            baseType = walk->CalculateTransformMatrixIterative(base);
        }
        hasBase = true;
    }

    // The array was filled from the bottom up, so it is read backwards: each node needs the
    // finished matrix of its parent.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& t = *stack[i];
        Matrix4x4f local;
        t.GetLocalMatrix(local);
        if (hasBase)
        {
            MultiplyMatrices3x4(base, local, t.m_CachedMatrix);
            t.m_CachedTransformType = static_cast<uint8_t>(CombineTransformTypes(baseType, t.m_LocalTransformType));
        }
        else
        {
            // Only a root gets here, and its local matrix is its world matrix.
            t.m_CachedMatrix = local;
            t.m_CachedTransformType = t.m_LocalTransformType;
        }
        t.m_CacheValid = true;
        base = t.m_CachedMatrix;
        baseType = t.m_CachedTransformType;
        hasBase = true;
    }
    // This node is stack[0] and so was filled last; its cache is now valid.
    out = m_CachedMatrix;
    return m_CachedTransformType;
}

// Multiplies upwards from this node without a limit on depth or an array, and takes a shortcut at
// the first cached ancestor. Only this node's result is cached, because the intermediate products
// are relative to it and are no world matrices of the ancestors.
int Transform::CalculateTransformMatrixIterative(Matrix4x4f& out) const
{
    GetLocalMatrix(out);
    int type = m_LocalTransformType;
    for (const Transform* p = m_Father; p != nullptr; p = p->m_Father)
    {
        Matrix4x4f product;
        if (p->m_CacheValid)
        {
            MultiplyMatrices3x4(p->m_CachedMatrix, out, product);
            out = product;
            type = CombineTransformTypes(p->m_CachedTransformType, type);
            break;
        }
        Matrix4x4f local;
        p->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, out, product);
        out = product;
        type = CombineTransformTypes(p->m_LocalTransformType, type);
    }
    m_CachedMatrix = out;
    m_CachedTransformType = static_cast<uint8_t>(type);
    m_CacheValid = true;
    return type;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f out;
    CalculateTransformMatrix(out);
    return out;
}

// Builds the inverse from its parts: inverse scale, then inverse rotation and offset, then the
// parent's inverse on the right, which acts on a world point first. An axis scaled to zero
// collapses to 0, where a general matrix inversion would fail. No cache is used.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    result.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_LocalTransformType != kNoScaleTransform)
    {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(Vector3f(SafeInverseDivide(1.0f, m_LocalScale.x), SafeInverseDivide(1.0f, m_LocalScale.y),
                                       SafeInverseDivide(1.0f, m_LocalScale.z)));
        Matrix4x4f product;
        MultiplyMatrices3x4(inverseScale, result, product);
        result = product;
    }
    if (m_Father != nullptr)
    {
        Matrix4x4f product;
        MultiplyMatrices3x4(result, m_Father->GetWorldToLocalMatrix(), product);
        result = product;
    }
    return result;
}

// The axes have unit length, but the position still includes the effect of the ancestors' scales.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Matrix4x4f out;
    out.SetTR(GetPosition(), GetRotation());
    return out;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Matrix4x4f out;
    out.SetTRInverse(GetPosition(), GetRotation());
    return out;
}

// Gives what is left of the world matrix once world position and rotation are removed, so that the
// matrix from GetLocalToWorldMatrixNoScale times this one is the full matrix.
int Transform::CalculateTransformMatrixScaleDelta(Matrix4x4f& out) const
{
    Matrix4x4f world;
    const int type = CalculateTransformMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        out.SetIdentity();
        return type;
    }
    Matrix4x4f inverse;
    inverse.SetTRInverse(GetPosition(), GetRotation());
    MultiplyMatrices3x4(inverse, world, out);
    // Both factors use the same position, so the offset cancels except for rounding; zeroing it
    // removes that residue.
    out[12] = 0.0f;
    out[13] = 0.0f;
    out[14] = 0.0f;
    return type;
}

// --- Setting world values ---

void Transform::SetPosition(const Vector3f& position)
{
    // Goes through SetLocalPosition, so a move to the place already held sends nothing.
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    // The world rotation is parent times local, so the local one is the inverse of the parent
    // times the wanted rotation. The conjugate serves as that inverse only for unit quaternions.
    SetLocalRotation(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(
        NormalizeOrIdentity(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation));
}

// Records no pending bits, unlike the setters of local values. A caller must send the notification
// itself, as SetPositionAndRotationSafe does, or SendTransformChangedToModifiedTransforms will
// pass the change by.
void Transform::SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Father != nullptr)
    {
        m_LocalPosition = m_Father->InverseTransformPoint(position);
        m_LocalRotation = NormalizeOrIdentity(Conjugate(m_Father->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeOrIdentity(rotation);
    }
}

void Transform::SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSafeWithoutNotification(position, rotation);
    // Sent without comparing old and new values, so setting the same pose again still notifies.
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    // No pending bit is set here or in SetRotationWithoutNotification; SetParent sends for them.
    m_LocalPosition = m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

// Solves for the local scale. With the own scale set to one, the current matrix holds just the
// parents and the own rotation; its inverse times the wanted matrix leaves the scale. Under a
// parent of scale 2, a wanted 6 gives 3. The local rotation must be set beforehand, and shear that
// a local scale cannot express is dropped.
void Transform::SetWorldRotationAndScaleWithoutNotification(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    inverse *= worldRotationAndScale;
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    RecalculateTransformType();
}

// --- Hierarchy ---

Transform::TransformComList::iterator Transform::Find(const Transform* child)
{
    return std::find_if(m_Children.begin(), m_Children.end(),
                        [&](const ImmediatePtr<Transform>& entry) { return entry.GetTarget() == child; });
}

// Changes the list only; the child's m_Father is left to the caller.
void Transform::ClearChild(Transform* child)
{
    auto it = Find(child);
    if (it != m_Children.end())
        m_Children.erase(it);
}

// A root has no sibling list and reports 0, the same as a first child.
int Transform::GetSiblingIndex() const
{
    if (m_Father == nullptr)
        return 0;
    auto it = m_Father->Find(this);
    return static_cast<int>(it - m_Father->m_Children.begin());
}

// Updates both sides of the link, without checks or messages. The transform becomes the last child
// of its new parent.
void Transform::SetParentInternal(Transform* parent)
{
    if (m_Father != nullptr)
        m_Father->ClearChild(this);
    if (parent != nullptr)
        parent->m_Children.push_back(ImmediatePtr<Transform>(this));
    m_Father = parent;
}

// Sent to the whole subtree, since a move changes the ancestors of each node in it.
void Transform::SendBeforeParentingChanged()
{
    SendToGameObject(*this, kBeforeTransformParentChanged);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->SendBeforeParentingChanged();
    }
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i])
            child->BroadcastMessageAny(message, data);
    }
}

bool Transform::SetParent(Transform* parent, SetParentOption option)
{
    Transform* oldParent = m_Father;
    // Already being under the wanted parent counts as success and sends no messages.
    if (parent == oldParent)
        return true;
    GameObject* self = GetGameObjectPtr();
    GameObject* newParentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    GameObject* oldParentObject = oldParent != nullptr ? oldParent->GetGameObjectPtr() : nullptr;
    if ((self != nullptr && self->IsDestroying()) || (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) ||
        (newParentObject != nullptr && newParentObject->IsActivating()))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          GetInstanceID());
        return false;
    }
    // A parent from this transform's own subtree would close a loop, and the walks up m_Father
    // would then never end.
    if (parent != nullptr && IsChildOrSameTransform(*parent, *this))
        return false;

    // Goes out before anything is read or relinked, so handlers still see the old hierarchy and
    // whatever they move is included in the world values taken below.
    SendBeforeParentingChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    // A rect transform keeps its size and world position across the move.
    UI::RectTransform* rectTransform =
        GetClassID() == ClassID_RectTransform ? static_cast<UI::RectTransform*>(this) : nullptr;
    Vector3f rectWorldPosition;
    Rectf rect;
    // World values depend on the old ancestors and must be taken before the link changes.
    if (option == kWorldPositionStays)
    {
        worldPosition = GetPosition();
        worldRotation = GetRotation();
        worldRotationAndScale = GetWorldRotationAndScale();
        if (rectTransform != nullptr)
            rectTransform->GetWorldSpace(rectWorldPosition, rect);
    }

    SetParentInternal(parent);

    if (option == kWorldPositionStays)
    {
        // The scale step reads the local rotation, so it comes after the rotation step. These
        // calls work from local values and not from cached matrices, which stay outdated until the
        // send below.
        SetPositionWithoutNotification(worldPosition);
        SetRotationWithoutNotification(worldRotation);
        SetWorldRotationAndScaleWithoutNotification(worldRotationAndScale);
        SendTransformChanged(kParentingChanged);
        if (rectTransform != nullptr)
            rectTransform->SetWorldSpace(rectWorldPosition, rect);
    }
    else
    {
        // The local values were kept, so the world values may all differ under the new parent.
        SendTransformChanged(kParentingChanged | kScaleChanged | kRotationChanged | kPositionChanged);
    }

    if (oldParent != nullptr)
        SendToGameObject(*oldParent, kTransformChildrenChanged);
    if (parent != nullptr)
        SendToGameObject(*parent, kTransformChildrenChanged);
    // Handlers of the messages above may have cached matrices in the meantime, so the subtree's
    // caches are dropped once more at the end.
    SetCacheDirty();
    return true;
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* parent = m_Father;
    if (parent == nullptr)
        return;
    // Sent while the parent still lists this transform, as in SetParent.
    if (notify && GetGameObjectPtr() != nullptr)
        SendBeforeParentingChanged();
    parent->ClearChild(this);
    if (notify)
    {
        SendTransformChanged(kParentingChanged);
        SendToGameObject(*parent, kTransformChildrenChanged);
    }
}

void Transform::SetSiblingIndexInternal(unsigned index, bool notify)
{
    Transform* parent = m_Father;
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    auto it = parent->Find(this);
    if (it == siblings.end())
        return;
    const size_t current = static_cast<size_t>(it - siblings.begin());
    if (current == index)
        return;
    // An index past the end means the last place: 99 among four siblings becomes 3.
    const size_t clamped = std::min<size_t>(index, siblings.size() - 1);
    if (clamped == current)
        return;
    // The entry is removed first, so the index counts places in the finished list: moving A to 2
    // in A, B, C, D leaves B, C, D and then gives B, C, A, D. The iterator is no longer valid
    // after this, hence the fresh entry below.
    siblings.erase(it);
    const ImmediatePtr<Transform> self(this);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), &self, &self + 1);
    if (notify)
        SendTransformChanged(kSiblingOrderChanged);
}

// Hands the source's place in the hierarchy to the target, and its local values too if copyValues
// is set. Only links and the message flag change otherwise. No notification is sent.
void MergeTransformComponents(Transform& source, Transform& target, bool copyValues)
{
    const Vector3f position = source.GetLocalPosition();
    const Quaternionf rotation = source.GetLocalRotation();
    const Vector3f scale = source.GetLocalScale();
    target.m_HandlesTransformChanged = source.m_HandlesTransformChanged;
    if (Transform* parent = source.GetParent())
    {
        source.SetFatherInternal(nullptr);
        Transform::TransformComList& siblings = parent->GetChildrenInternal();
        auto it = parent->Find(&source);
        // A target with a parent of its own stays there, and the source just leaves its list.
        // Otherwise the target takes over the source's very slot, which keeps the sibling order.
        if (target.GetParent() != nullptr)
        {
            parent->ClearChild(&source);
        }
        else
        {
            if (it != siblings.end())
                *it = ImmediatePtr<Transform>(&target);
            target.SetFatherInternal(parent);
        }
    }
    Transform::TransformComList& targetChildren = target.GetChildrenInternal();
    for (ImmediatePtr<Transform>& child : source.GetChildrenInternal())
    {
        if (child.GetTarget() == nullptr)
            continue;
        // A child the target already lists is not added a second time.
        const bool already = std::any_of(targetChildren.begin(), targetChildren.end(),
                                         [&](const ImmediatePtr<Transform>& c) { return c.GetTarget() == child; });
        if (already)
            continue;
        child->SetFatherInternal(&target);
        targetChildren.push_back(child);
    }
    // The children now belong to the target; the source must not go on listing them.
    source.GetChildrenInternal().clear();
    if (!copyValues)
        return;
    // Recorded in the pending mask: the target's next notification carries
    // the changes.
    target.SetLocalPositionWithoutNotification(position);
    // A rect transform also gets its anchored position set from x and y, after the plain local
    // position has been stored.
    if (target.GetClassID() == ClassID_RectTransform)
        static_cast<UI::RectTransform&>(target).SetAnchoredPosition(Vector2f(position.x, position.y));
    target.SetLocalRotationWithoutNotification(rotation);
    target.SetLocalScaleWithoutNotification(scale);
}

void RegisterClass_Transform()
{
    RegisterInitializeClassCallback(ClassID_Transform, &Transform::RegisterClass, nullptr, nullptr, nullptr);
}
