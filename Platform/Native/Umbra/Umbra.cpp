/*
 * Routes the occlusion calls to one current kit, held in a global pointer that starts at the
 * built-in kit and can be swapped. Tome, TomeLoader and the query classes check their arguments
 * and then forward to that kit, while the small buffers and lists do their own bookkeeping.
 * Without usable data the answers lean towards keeping things visible: boxes pass and shadow
 * casters stay active. A tome pointer is really the address of stored bytes, so it means something
 * only to the kit that made it.
 */
#include "Umbra.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Umbra
{
namespace
{
// A refused tome keeps a copy of its bytes (its stored form) behind a header
// with their count.
constexpr size_t kHeaderSize = 16;

// Works only on tomes made by ShippedKit::load, because it reads the count from just before the
// address. The memcpy avoids reading the bytes through a pointer of another type.
size_t StoredSize(const Tome* tome)
{
    size_t size = 0;
    std::memcpy(&size, reinterpret_cast<const uint8_t*>(tome) - kHeaderSize, sizeof size);
    return size;
}

class ShippedKit final : public Kit
{
public:
    const Tome* load(const void* bytes, size_t size) override
    {
        // For 100 bytes of data this takes 116: the count at offset 0 and the copy from offset 16,
        // which is the address handed out.
        uint8_t* block = static_cast<uint8_t*>(std::malloc(kHeaderSize + size));
        if (block == nullptr)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        std::memcpy(block + kHeaderSize, bytes, size);
        return reinterpret_cast<const Tome*>(block + kHeaderSize);
    }
    void free(const Tome* tome) override
    {
        // Steps back over the header to the address malloc returned, the only one std::free
        // accepts for this block.
        std::free(const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(tome) - kHeaderSize));
    }
    // No baker writes data this kit could answer from.
    Tome::Status status(const Tome*) const override { return Tome::STATUS_UNSUPPORTED; }
    size_t size(const Tome* tome) const override { return StoredSize(tome); }
    int objectCount(const Tome*) const override { return 0; }
    int objectUserID(const Tome*, int) const override { return -1; }
    int clusterCount(const Tome*) const override { return 0; }
    int gateCount(const Tome*) const override { return 0; }
    int gateUserID(const Tome*, int) const override { return -1; }
    size_t gateStateSize(const Tome*) const override { return 0; }
    Query::ErrorCode portalVisibility(const Tome*, const GateStateVector*, uint32_t, Visibility&,
                                      const CameraTransform&, int, int) const override
    {
        // The output is left untouched, so the caller has to look at the code before reading any
        // list.
        return Query::ERROR_OUTSIDE_SCENE;
    }
    bool boxVisible(const OcclusionBuffer&, const Vector3&, const Vector3&) const override { return true; }
    Query::ErrorCode localLights(const Tome*, IndexList&, const Vector4*, int, const IndexList&) const override
    {
        // Reports success without shortening the list, so each light the caller passed in stays.
        return Query::ERROR_OK;
    }
    Query::ErrorCode staticShadowCasters(const Tome*, const GateStateVector*, const ShadowCuller&, IndexList& output,
                                         int, int) const override
    {
        // Empties the list as well as failing, so that indices from an earlier query cannot be
        // taken for this one's result.
        output.setSize(0);
        return Query::ERROR_NO_TOME;
    }
    Query::ErrorCode buildShadowCuller(const Tome*, ShadowCuller&, const Visibility&, const Vector3&,
                                       const Vector3*, int) const override
    {
        // Any result but ERROR_OK keeps the culler unbuilt in buildMaskShadowCuller, and
        // isAABBActive then answers 1.
        return Query::ERROR_NO_TOME;
    }
    bool boxActive(const ShadowCuller&, const Vector3&, const Vector3&) const override { return true; }
};

ShippedKit gShippedKit;
Kit* gKit = &gShippedKit;
}  // namespace

Kit& GetKit()
{
    return *gKit;
}

void SetKit(Kit* kit)
{
    // The pointer is stored without taking ownership, so a replacement must live for as long as it
    // is current.
    gKit = kit != nullptr ? kit : &gShippedKit;
}

Tome::Status Tome::getStatus() const
{
    // Tome has no data members; its address alone tells the kit which data is meant.
    return GetKit().status(this);
}
size_t Tome::getSize() const
{
    return GetKit().size(this);
}
int Tome::getObjectCount() const
{
    return GetKit().objectCount(this);
}
int Tome::getObjectUserID(int object) const
{
    return GetKit().objectUserID(this, object);
}
int Tome::getClusterCount() const
{
    return GetKit().clusterCount(this);
}
int Tome::getGateCount() const
{
    return GetKit().gateCount(this);
}
int Tome::getGateUserID(int gate) const
{
    return GetKit().gateUserID(this, gate);
}
size_t Tome::getGateStateSize() const
{
    return GetKit().gateStateSize(this);
}

const Tome* TomeLoader::loadFromBuffer(const void* bytes, size_t size)
{
    // Empty input stops here, so a kit's load is called with a non-null pointer and at least one
    // byte.
    if (bytes == nullptr || size == 0)
        return nullptr;
    return GetKit().load(bytes, size);
}

void TomeLoader::freeTome(const Tome* tome)
{
    // The tome goes to the kit that is current now, not to one remembered from loading. Swapping
    // kits in between would make the shipped kit step back 16 bytes from an address it never
    // allocated.
    if (tome != nullptr)
        GetKit().free(tome);
}

bool IndexList::pushBack(int value)
{
    // A default list has capacity 0 and is refused here, before its null buffer could be written.
    if (m_Size >= m_Capacity)
        return false;
    m_Buffer[m_Size++] = value;
    return true;
}

bool OcclusionBuffer::testAABBVisibility(const Vector3& minimum, const Vector3& maximum, uint32_t) const
{
    // With no tome there is nothing to hide behind, so the box is visible and the kit is not
    // asked.
    return tome == nullptr || GetKit().boxVisible(*this, minimum, maximum);
}

void OcclusionBuffer::combine(const OcclusionBuffer& other)
{
    // A tome already set is kept; only an empty buffer takes over the other's. The view bits are
    // merged, for example 01 and 10 give 11.
    if (tome == nullptr)
        tome = other.tome;
    views |= other.views;
}

void OcclusionBuffer::clear()
{
    tome = nullptr;
    views = 0;
}

// Null bytes force the size to 0, which puts each gate out of range for setState and getState, so
// the pointer is never followed.
GateStateVector::GateStateVector(void* bytes, size_t size, bool clear)
    : m_Bytes(static_cast<uint8_t*>(bytes)), m_Size(bytes != nullptr ? size : 0)
{
    if (clear && m_Size != 0)
        std::memset(m_Bytes, 0, m_Size);
}

void GateStateVector::setState(int gate, bool open)
{
    // Each byte holds eight gates, so 2 bytes cover gates 0 to 15 and a change to any other is
    // ignored.
    if (gate < 0 || static_cast<size_t>(gate) >= m_Size * 8)
        return;
    // Gate 10 lives in byte 10 >> 3 = 1 at bit 10 & 7 = 2, so the mask is 4.
    const uint8_t bit = static_cast<uint8_t>(1u << (gate & 7));
    if (open)
        m_Bytes[gate >> 3] |= bit;
    else
        m_Bytes[gate >> 3] &= static_cast<uint8_t>(~bit);
}

bool GateStateVector::getState(int gate) const
{
    // A gate out of range reads as closed.
    if (gate < 0 || static_cast<size_t>(gate) >= m_Size * 8)
        return false;
    return (m_Bytes[gate >> 3] >> (gate & 7)) & 1u;
}

void CameraTransform::setUserClipPlanes(const Vector4* planes, int count)
{
    // The count is clamped before the copy: -1 becomes 0 and 12 becomes 8. With 0 the planes
    // pointer is not read.
    userClipPlaneCount = count < 0 ? 0 : (count > kMaxUserClipPlanes ? kMaxUserClipPlanes : count);
    for (int i = 0; i < userClipPlaneCount; ++i)
        userClipPlanes[i] = planes[i];
}

int ShadowCuller::isAABBActive(const Vector3& minimum, const Vector3& maximum) const
{
    // An unbuilt culler cannot rule anything out, so the caster is kept.
    if (!built || tome == nullptr)
        return 1;
    return GetKit().boxActive(*this, minimum, maximum) ? 1 : 0;
}

Query::ErrorCode Query::queryPortalVisibility(uint32_t flags, Visibility& output, const CameraTransform& camera,
                                              float, float, const void*, int jobIndex, int jobCount) const
{
    if (m_Tome == nullptr)
        return ERROR_NO_TOME;
    // With 4 jobs the valid indices are 0 to 3. The tome is checked first, so a missing one is
    // reported even when the job numbers are wrong too.
    if (jobCount < 1 || jobIndex < 0 || jobIndex >= jobCount)
        return ERROR_INVALID_ARGUMENT;
    return GetKit().portalVisibility(m_Tome, m_Gates, flags, output, camera, jobIndex, jobCount);
}

Query::ErrorCode QueryExt::queryLocalLights(IndexList& lights, uint32_t, const Vector4* spheres, int sphereCount,
                                            const IndexList& clusters) const
{
    if (m_Tome == nullptr)
        return ERROR_NO_TOME;
    return GetKit().localLights(m_Tome, lights, spheres, sphereCount, clusters);
}

Query::ErrorCode QueryExt::queryStaticShadowCasters(const ShadowCuller& culler, IndexList& output, const void*,
                                                    int jobIndex, int jobCount) const
{
    if (m_Tome == nullptr)
        return ERROR_NO_TOME;
    if (jobCount < 1 || jobIndex < 0 || jobIndex >= jobCount)
        return ERROR_INVALID_ARGUMENT;
    return GetKit().staticShadowCasters(m_Tome, m_Gates, culler, output, jobIndex, jobCount);
}

Query::ErrorCode QueryExt::buildMaskShadowCuller(ShadowCuller& culler, const Visibility& visibility,
                                                 const Vector3& lightDirection, const Vector3* corners, int count,
                                                 float*) const
{
    // These fields are written even when the call fails. On the early return built keeps its old
    // value, but the null tome already makes isAABBActive answer 1.
    culler.tome = m_Tome;
    culler.lightDirection = lightDirection;
    culler.receiverCount = count;
    if (m_Tome == nullptr)
        return ERROR_NO_TOME;
    const ErrorCode result = GetKit().buildShadowCuller(m_Tome, culler, visibility, lightDirection, corners, count);
    // Set from this result each time, so a reused culler whose rebuild fails does not go on
    // counting as built.
    culler.built = result == ERROR_OK;
    return result;
}
}  // namespace Umbra
