// Turning one shader text into its runtime shader: the parser tree is
// converted into sub-shaders, passes, states and program variants for the
// running device; UsePass, Fallback and Dependency names resolve through the
// shader name lookup; what the device cannot use is dropped; problems go to
// the error list. Main thread, one conversion at a time (a referenced shader
// may be parsed from inside one).
#pragma once

#include <cstddef>
#include <memory>

#include "Runtime/Shaders/Parser/ParserTree.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"

class Shader;
class ShaderErrors;

namespace Vendra
{
// The runtime shader of the text, or null. The parser tree, when one was
// made, is handed back through `tree`. The last parsed name (GetParsingShaderName)
// is the name the text reached.
IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies, bool baked,
                       std::unique_ptr<ParserShader>& tree, ShaderErrors& errors, int renderer, const Shader* owner);

IntShader* CreateFromParsedShader(const ParserShader& parsed, ShaderDependencies& dependencies, bool baked,
                                  ShaderErrors& errors, const Shader* owner);
}  // namespace Vendra
