// Feeds arbitrary bytes to the readers of the precomputed realtime GI
// blocks, as the runtime reads them from a scene's GI folder. The first
// byte chooses the block: the kit's input workspace, radiosity core, probe
// set core and albedo workspace, the radiosity normal texture and the chart
// mask. Whatever a reader keeps is walked to its last element; floats are
// summed by their bits, since any float may come back.
#include <bit>
#include <cstdint>
#include <vector>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"

namespace
{
volatile uint32_t gSink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Geo::MemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
    switch (data[0] % 6)
    {
    case 0:
        if (Enlighten::InputWorkspace* w = Enlighten::ReadInputWorkspace(stream, 4))
        {
            for (uint32_t i = 0; i < w->m_NumPoints; ++i)
                gSink = gSink + std::bit_cast<uint32_t>(w->m_Points[i].normal[2]);
            Enlighten::FreeBlock(w);
        }
        break;
    case 1:
        if (Enlighten::RadSystemCore* c = Enlighten::ReadRadSystemCore(stream, 0))
        {
            for (uint32_t i = 0; i < c->m_NumSamples; ++i)
                gSink = gSink + static_cast<uint32_t>(c->m_Samples[i].texelX);
            Enlighten::FreeBlock(c);
        }
        break;
    case 2:
        if (Enlighten::RadProbeSetCore* p = Enlighten::ReadRadProbeSetCore(stream, 0xFFFFFFFFu))
        {
            for (uint32_t i = 0; i < p->m_NumProbes * 3; ++i)
                gSink = gSink + std::bit_cast<uint32_t>(p->m_Positions[i]);
            Enlighten::FreeBlock(p);
        }
        break;
    case 3:
        if (auto* a = Enlighten::ReadTextureAlbedoWorkspaceMaterialData(stream, 1))
        {
            for (int32_t i = 0; i < a->m_Width * a->m_Height; ++i)
                gSink = gSink + static_cast<uint32_t>(a->m_TexelInstances[i]);
            Enlighten::FreeBlock(a);
        }
        break;
    case 4:
        if (RadiosityNormalTexture* t = ReadRadiosityNormalTexture(stream))
        {
            for (int32_t i = 0; i < t->width * t->height * 4; ++i)
                gSink = gSink + t->pixels[i];
            DeleteRadiosityNormalTexture(t);
        }
        break;
    case 5:
        if (ChartMask* mask = ChartMask::Create(0, 0))
        {
            if (mask->Load(stream) && mask->data != nullptr)
            {
                for (int32_t i = 0; i < mask->width * mask->height; ++i)
                    gSink = gSink + mask->data[i];
            }
            mask->Release();
        }
        break;
    }
    return 0;
}
