// The start-up the animation module's tests share: runtime initialisers,
// every class registered and initialised, and the message handlers built
// (assets tell their users of changes by messages).
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace animationtest
{
class AnimationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAnimationClasses();
        // Legacy animation culls by its hierarchy's renderers; skinned ones
        // take their bones from animators.
        RegisterRendererClasses();
        RegisterMeshClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        GameObject::InitializeMessageHandlers();
    }
};
inline ::testing::Environment* const gAnimationEnvironment =
    ::testing::AddGlobalTestEnvironment(new AnimationEnvironment);

// Makes a generated type tree look like data of an older version.
inline void StoreRootAsVersion(TypeTree& tree, int version)
{
    tree.GetNodeMutable(tree.Root()).m_Version = int16_t(version);
}
}  // namespace animationtest
