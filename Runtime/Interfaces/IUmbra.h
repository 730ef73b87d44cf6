// The interface the occlusion-culling module publishes; the core only stores and returns it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Umbra
{
class Tome;
}

class IUmbra
{
public:
    virtual ~IUmbra() = default;
    // The baked data loaded from its stored bytes, or null (no bytes, or data
    // the module cannot use). The scene settings own what it returns.
    virtual const Umbra::Tome* LoadUmbraTome(const uint8_t* data, size_t size) = 0;
    virtual void CleanupUmbraTomeData(const Umbra::Tome* tome) = 0;
    // The tome's stored size: that many bytes from the tome's address are its stored form.
    virtual size_t GetTomeSize(const Umbra::Tome* tome) = 0;
    virtual int GetUmbraObjectCount(const Umbra::Tome* tome) = 0;
    // The object's index into the scene settings' static renderer list.
    virtual int GetObjectUserID(const Umbra::Tome* tome, int objectIndex) = 0;
    virtual void SetOcclusionPortalEnabled(const Umbra::Tome* tome, uint8_t* gateState, int portalIndex,
                                           bool open) = 0;
    // A gate-state buffer for the tome (malloc_internal, label kMemRenderer; the
    // caller frees it), or null without portals.
    virtual uint8_t* SetupPortals(const Umbra::Tome* tome) = 0;
};

IUmbra* GetIUmbra();
void SetIUmbra(IUmbra* instance);
