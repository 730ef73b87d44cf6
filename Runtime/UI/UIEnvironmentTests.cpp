// The engine classes of the canvas interface's tests: listed before any
// environment sets up, so that the shared one of the base classes' tests
// (Tests/Runtime/BaseClasses/BaseClassesTestSupport.h) registers and initialises them with the
// rest, whatever order the test files' initialisers run in.
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

namespace
{
const bool gListed = [] {
    RegisterMeshClasses();
    RegisterShaderClasses();
    RegisterUIClasses();
    return true;
}();
}  // namespace
