// The interface the text-rendering module publishes.
#pragma once

namespace TextRendering
{
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
};

ITextRendering* GetITextRendering();
void SetITextRendering(ITextRendering* instance);
}  // namespace TextRendering
