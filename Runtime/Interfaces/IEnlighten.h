// The interface the realtime global-illumination runtime publishes; the core only stores and returns it.
#pragma once

class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // An animated emission colour of a renderer with a realtime lightmap;
    // false when the renderer is in no GI system or nothing was written.
    virtual bool FastUpdateEmissive(Renderer* renderer, const ColorRGBAf& emission) = 0;
    // Renders the albedo of the renderer's GI system again next frame;
    // false when the renderer is in no system.
    virtual bool ScheduleMaterialUpdate(int rendererInstanceID) = 0;
};

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* instance);
