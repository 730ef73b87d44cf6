// Something every camera draws at a fixed point of its render queues (halos,
// projectors): the render manager keeps these by key and the forward and
// vertex-lit loops call them between the objects of neighbouring queues.
#pragma once

struct CullResults;
namespace Vendra
{
struct ShaderPassContext;
}

class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const CullResults& results, Vendra::ShaderPassContext& context) = 0;
};
