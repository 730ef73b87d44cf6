// Our stand-in for the baked occlusion-culling kit: the loaded data (the
// tome), per-query results, gate states, shadow cullers and the queries the
// engine's occlusion module calls.
//
// No baker exists here, so the shipped kit refuses every tome (status 1) and
// never answers a query with data. What a kit does with a tome's bytes, its
// queries and its buffers sits behind `Kit`, which tests replace with a fake
// that answers from tables; the classes below only carry the kit's state.
//
// Invariants: a tome's stored bytes start at its address (getSize() of them);
// a tome is freed by the kit that loaded it, so a test restores the shipped
// kit only after freeing its tomes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Umbra
{
struct Vector3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Vector4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

struct Matrix4x4
{
    float m[16] = {};  // column-major
};

// The tome's data is opaque: every question goes to the kit that loaded it.
class Tome
{
public:
    Tome() = delete;
    Tome(const Tome&) = delete;
    Tome& operator=(const Tome&) = delete;

    enum Status : int
    {
        STATUS_OK = 0,
        STATUS_UNSUPPORTED = 1,  // data this kit cannot use (old, damaged or foreign)
    };
    Status getStatus() const;
    size_t getSize() const;
    int getObjectCount() const;
    int getObjectUserID(int object) const;
    int getClusterCount() const;
    int getGateCount() const;
    int getGateUserID(int gate) const;
    size_t getGateStateSize() const;
};

class TomeLoader
{
public:
    // Null for null bytes or a size of 0; otherwise a tome whose status says
    // whether it can be used (it is freed either way).
    static const Tome* loadFromBuffer(const void* bytes, size_t size);
    static void freeTome(const Tome* tome);
};

class IndexList
{
public:
    IndexList() = default;
    IndexList(int* buffer, int capacity, int size = 0) : m_Buffer(buffer), m_Capacity(capacity), m_Size(size) {}
    int* getPtr() const { return m_Buffer; }
    int getCapacity() const { return m_Capacity; }
    int getSize() const { return m_Size; }
    void setSize(int size) { m_Size = size < 0 ? 0 : (size > m_Capacity ? m_Capacity : size); }
    // False when the list is full.
    bool pushBack(int value);

private:
    int* m_Buffer = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

// The kit's depth-like result of a query, against which later boxes are
// tested. An empty buffer hides nothing.
class OcclusionBuffer
{
public:
    bool testAABBVisibility(const Vector3& minimum, const Vector3& maximum, uint32_t flags = 0) const;
    // Afterwards a box is visible when either buffer saw it.
    void combine(const OcclusionBuffer& other);
    void clear();

    // The kit's own state.
    const Tome* tome = nullptr;
    uint64_t views = 0;
};

// One query's output: the visible objects, clusters and the occlusion buffer.
class Visibility
{
public:
    Visibility(IndexList* objects, OcclusionBuffer* buffer) : m_Objects(objects), m_Buffer(buffer) {}
    void setOutputClusters(IndexList* clusters) { m_Clusters = clusters; }
    IndexList* getOutputObjects() const { return m_Objects; }
    IndexList* getOutputClusters() const { return m_Clusters; }
    OcclusionBuffer* getOutputBuffer() const { return m_Buffer; }

private:
    IndexList* m_Objects;
    OcclusionBuffer* m_Buffer;
    IndexList* m_Clusters = nullptr;
};

// One open/closed bit per gate over bytes its owner keeps.
class GateStateVector
{
public:
    GateStateVector(void* bytes, size_t size, bool clear = false);
    void setState(int gate, bool open);
    bool getState(int gate) const;
    size_t getSize() const { return m_Size; }
    const uint8_t* getBytes() const { return m_Bytes; }

private:
    uint8_t* m_Bytes;
    size_t m_Size;
};

struct CameraTransform
{
    static constexpr int kMaxUserClipPlanes = 8;
    enum DepthRange : int
    {
        DEPTHRANGE_ZERO_TO_ONE = 0,
        DEPTHRANGE_MINUS_ONE_TO_ONE = 1,
    };
    enum MatrixFormat : int
    {
        MF_COLUMN_MAJOR = 0,
        MF_ROW_MAJOR = 1,
    };
    Matrix4x4 worldToClip;
    Vector3 position;
    DepthRange depthRange = DEPTHRANGE_ZERO_TO_ONE;
    MatrixFormat matrixFormat = MF_COLUMN_MAJOR;
    Vector4 userClipPlanes[kMaxUserClipPlanes];
    int userClipPlaneCount = 0;
    // Keeps at most kMaxUserClipPlanes of them.
    void setUserClipPlanes(const Vector4* planes, int count);
};

// Decides, for a light's view, which shadow-caster boxes can matter.
class ShadowCuller
{
public:
    // 1 when a caster with this box can throw a visible shadow, 0 when not.
    int isAABBActive(const Vector3& minimum, const Vector3& maximum) const;

    // The kit's own state.
    const Tome* tome = nullptr;
    uint64_t views = 0;
    Vector3 lightDirection;
    int receiverCount = 0;
    bool built = false;
};

class Query
{
public:
    enum ErrorCode : int
    {
        ERROR_OK = 0,
        ERROR_GENERIC_ERROR = 1,
        ERROR_OUT_OF_MEMORY = 2,
        ERROR_INVALID_ARGUMENT = 3,
        ERROR_NO_TOME = 4,
        // The camera is in no region the data covers: nothing can be said.
        ERROR_OUTSIDE_SCENE = 5,
    };

    explicit Query(const Tome* tome) : m_Tome(tome) {}
    void setGateStates(const GateStateVector* gates) { m_Gates = gates; }
    ErrorCode queryPortalVisibility(uint32_t flags, Visibility& output, const CameraTransform& camera,
                                    float distanceStart, float distanceEnd, const void* objectDistances,
                                    int jobIndex, int jobCount) const;

protected:
    const Tome* m_Tome;
    const GateStateVector* m_Gates = nullptr;
};

class QueryExt : public Query
{
public:
    using Query::Query;
    // Shortens lights (indices into spheres: centre and radius) to those the
    // clusters can see.
    ErrorCode queryLocalLights(IndexList& lights, uint32_t flags, const Vector4* spheres, int sphereCount,
                               const IndexList& clusters) const;
    ErrorCode queryStaticShadowCasters(const ShadowCuller& culler, IndexList& output, const void* distances,
                                       int jobIndex, int jobCount) const;
    // corners holds count pairs of minimum and maximum corners of the visible receivers.
    ErrorCode buildMaskShadowCuller(ShadowCuller& culler, const Visibility& visibility,
                                    const Vector3& lightDirection, const Vector3* corners, int count,
                                    float* distanceOut) const;
};

// What a kit does. The shipped one refuses every tome.
class Kit
{
public:
    virtual ~Kit() = default;
    // A tome over a copy of the bytes, or null when none can be made.
    virtual const Tome* load(const void* bytes, size_t size) = 0;
    virtual void free(const Tome* tome) = 0;
    virtual Tome::Status status(const Tome* tome) const = 0;
    virtual size_t size(const Tome* tome) const = 0;
    virtual int objectCount(const Tome* tome) const = 0;
    virtual int objectUserID(const Tome* tome, int object) const = 0;
    virtual int clusterCount(const Tome* tome) const = 0;
    virtual int gateCount(const Tome* tome) const = 0;
    virtual int gateUserID(const Tome* tome, int gate) const = 0;
    virtual size_t gateStateSize(const Tome* tome) const = 0;

    virtual Query::ErrorCode portalVisibility(const Tome* tome, const GateStateVector* gates, uint32_t flags,
                                              Visibility& output, const CameraTransform& camera, int jobIndex,
                                              int jobCount) const = 0;
    virtual bool boxVisible(const OcclusionBuffer& buffer, const Vector3& minimum, const Vector3& maximum) const = 0;
    virtual Query::ErrorCode localLights(const Tome* tome, IndexList& lights, const Vector4* spheres,
                                         int sphereCount, const IndexList& clusters) const = 0;
    virtual Query::ErrorCode staticShadowCasters(const Tome* tome, const GateStateVector* gates,
                                                 const ShadowCuller& culler, IndexList& output, int jobIndex,
                                                 int jobCount) const = 0;
    virtual Query::ErrorCode buildShadowCuller(const Tome* tome, ShadowCuller& culler, const Visibility& visibility,
                                               const Vector3& lightDirection, const Vector3* corners,
                                               int count) const = 0;
    virtual bool boxActive(const ShadowCuller& culler, const Vector3& minimum, const Vector3& maximum) const = 0;
};

// The kit in use; SetKit(nullptr) puts the shipped one back.
Kit& GetKit();
void SetKit(Kit* kit);
}  // namespace Umbra
