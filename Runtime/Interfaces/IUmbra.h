// The interface the occlusion-culling module publishes; the core only stores and returns it.
#pragma once

#include <cstdint>

namespace Umbra
{
class Tome;
}

class IUmbra
{
public:
    virtual ~IUmbra() = default;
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
