// The cluster renderer is never part of this build: its getter always answers null.
#pragma once

class IClusterRenderer
{
public:
    virtual ~IClusterRenderer() = default;
};

IClusterRenderer* GetIClusterRenderer();
