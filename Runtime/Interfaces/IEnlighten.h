// The interface the realtime global-illumination runtime publishes; the core only stores and returns it.
#pragma once

class Renderer;
struct ColorRGBAf;

class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // An animated emission colour of a renderer with a realtime lightmap.
    virtual void FastUpdateEmissive(Renderer& renderer, const ColorRGBAf& emission)
    {
        (void)renderer, (void)emission;
    }
};

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* instance);
