#include "Runtime/Kelto/System/CorlibClasses.h"

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
void DeclareCorlibClasses()
{
}
}  // namespace Kelto
