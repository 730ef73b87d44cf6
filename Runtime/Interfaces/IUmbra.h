// The interface the occlusion-culling module publishes; the core only stores and returns it.
#pragma once

class IUmbra
{
public:
    virtual ~IUmbra() = default;
};

IUmbra* GetIUmbra();
void SetIUmbra(IUmbra* instance);
