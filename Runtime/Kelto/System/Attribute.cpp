#include "Runtime/Kelto/System/Attribute.h"

KELTO_DEFINE_CLASS(System::Attribute, ::Kelto::kCoreAssembly, "System", "Attribute") {}
