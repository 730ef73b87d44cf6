// The state of one Vendra parse, shared by the scanner and the grammar
// actions. The driver owns it for the length of the parse; everything the
// actions build lives here or in the tree, so a parse that stops anywhere
// frees it all with the context.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/Parser/ParserTree.h"

class ShaderErrors;

namespace Vendra
{
struct ParseContext
{
    ShaderErrors* errors = nullptr;
    int renderer = 4;
    ParserShader* shader = nullptr;
    std::string lastParsedName;
    int line = 1;
    int commentDepth = 0;
    void* scanner = nullptr;

    std::deque<std::unique_ptr<ParserShaderState>> states;
    std::unique_ptr<ParserProgram> programs[kProgramKindCount];

    // Builders for the node being read.
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    std::vector<ParserSetTexture> stages;
    ParserSetTexture stage;
    std::unique_ptr<ParserProgram> program;
    int programKind = 0;
    std::unique_ptr<ParserSubProgram> subProgram;
    bool ignoreSubProgram = false;
    std::unique_ptr<ParserGrabPass> grab;
    ParserTagMap tags;
    ParserBindChannels binds;
    std::vector<std::string> attributes;
    std::vector<std::string> keywordNames;
    ParserProperties properties;
    ParserTextureProperty textureDefault;

    // The scanner's string values; dropped with the context.
    std::deque<std::string> strings;

    ParserShaderState& Current() { return *states.back(); }
    void PushShaderState() { states.push_back(std::make_unique<ParserShaderState>(Current())); }
    void PopShaderState()
    {
        if (states.size() > 1)
            states.pop_back();
    }
    const char* Intern(const char* text, size_t length)
    {
        strings.emplace_back(text, length);
        return strings.back().c_str();
    }
    void Report(const std::string& message, bool warning);
};

// Records "Parse error: <message>" at the current line.
void ReportParseError(ParseContext* ctx, const char* message);
// True when a sub-program of this name is not for the renderer kind.
bool ComputeIgnoreCurrentSubProgram(int renderer, const std::string& name);
}  // namespace Vendra
