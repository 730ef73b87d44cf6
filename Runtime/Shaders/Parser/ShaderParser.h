// Turning one Vendra text into its parser tree. One parse at a time, on the
// loading thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Runtime/Shaders/Parser/ParserTree.h"

class ShaderErrors;

namespace Vendra
{
struct PreParseResult
{
    std::unique_ptr<ParserShader> shader;  // null when the parse failed
    int status = 0;                         // 0 accepted, 1 syntax error, 2 stack exhausted
    std::string lastParsedName;             // the name, as soon as it was read
};

// Parses the text (a leading UTF-8 byte-order mark is skipped) for the
// renderer kind; errors and warnings go to the list.
PreParseResult PreParseShader(const char* text, size_t length, int renderer, ShaderErrors& errors);

// Runs the scanner alone over the text and gives the number of tokens; the
// benchmark's baseline and the scanner tests' probe.
struct ScannedToken
{
    int token;
    int ival;
    float fval;
    std::string text;
    int line;
};
size_t ScanVendraTokens(const char* text, size_t length, ShaderErrors& errors, void (*sink)(const ScannedToken&, void*),
                        void* user);
}  // namespace Vendra
