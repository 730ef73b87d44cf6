/*
 * Creates, sizes and frees the evaluation input together with the request array it owns; the layer
 * count is set after creation, and setting it again replaces the array.
 */
#include "Runtime/cobrel/animation/AvatarInput.h"

namespace cobrel
{
namespace animation
{
AvatarInput* CreateAvatarInput(memory::Allocator& alloc)
{
    return alloc.Construct<AvatarInput>(alignof(AvatarInput));
}

bool SetAvatarInputLayerCount(AvatarInput& input, uint32_t layerCount, memory::Allocator& alloc)
{
    if (input.m_GotoStateRequests != nullptr)
        alloc.Deallocate(input.m_GotoStateRequests);
    input.m_GotoStateRequests = alloc.ConstructArray<statemachine::GotoStateRequest>(
        layerCount, alignof(statemachine::GotoStateRequest));
    // The count follows the array, so a failed allocation leaves null with 0, not a count with
    // nothing behind it.
    input.m_GotoStateRequestCount = input.m_GotoStateRequests != nullptr ? layerCount : 0;
    return layerCount == 0 || input.m_GotoStateRequests != nullptr;
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& alloc)
{
    if (input == nullptr)
        return;
    if (input->m_GotoStateRequests != nullptr)
        alloc.Deallocate(input->m_GotoStateRequests);
    alloc.Deallocate(input);
}
}  // namespace animation
}  // namespace cobrel
