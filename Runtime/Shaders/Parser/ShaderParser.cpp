/*
 * Drives the scanner and the grammar over one Vendra text and hands back a parser tree or a
 * failure status. A parse steps over a leading byte-order mark, pushes a root state, creates the
 * scanner and runs the grammar, all sharing one local ParseContext. The scanner is given the
 * context's address, so it is destroyed before the context goes out of scope. Messages reach the
 * caller's error list through that context. The token probe runs the same scanner without the
 * grammar and keeps a byte-order mark in the text.
 */
#include "Runtime/Shaders/Parser/ShaderParser.h"

#include <climits>
#include <cstring>

#include "Runtime/Shaders/Parser/ParseContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "VendraGrammar.hpp"

void* VendraScannerCreate(Vendra::ParseContext* ctx, const char* text, int length);
void VendraScannerDestroy(void* scanner);
int vendra_scan_lex(VENDRA_YYSTYPE* value, void* scanner);

namespace Vendra
{
void ParseContext::Report(const std::string& message, bool warning)
{
    if (errors)
        errors->AddShaderError(message, line, warning, false);
}

void ReportParseError(ParseContext* ctx, const char* message)
{
    ctx->Report(std::string("Parse error: ") + message, false);
}

bool ComputeIgnoreCurrentSubProgram(int renderer, const std::string& name)
{
    if (name.empty())
        return false;
    const char* word = nullptr;
    switch (renderer)
    {
    case 0: word = "opengl"; break;
    case 1: word = "d3d9"; break;
    case 2: word = "d3d11"; break;
    case 3: word = "ps3"; break;
    case 6: word = "xbox360"; break;
    // The trailing space is part of the word: "gles3" does not contain "gles ", so renderer 8
    // ignores it.
    case 8: word = "gles "; break;
    case 12: word = "psp2"; break;
    case 13: word = "ps4"; break;
    case 14: word = "xboxone"; break;
    // Renderer numbers without a word filter nothing.
    default: return false;
    }
    return name.find(word) == std::string::npos;
}

namespace
{
// Scan buffers hold an int length.
int ClampedLength(size_t length) { return length > size_t(INT_MAX - 2) ? INT_MAX - 2 : int(length); }

void SkipByteOrderMark(const char*& text, size_t& length)
{
    if (length > 2 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }
}
}  // namespace

PreParseResult PreParseShader(const char* text, size_t length, int renderer, ShaderErrors& errors)
{
    SkipByteOrderMark(text, length);
    PreParseResult result;
    auto shader = std::make_unique<ParserShader>();
    ParseContext ctx;
    ctx.errors = &errors;
    ctx.renderer = renderer;
    ctx.shader = shader.get();
    auto root = std::make_unique<ParserShaderState>();
    CreateDefaultShaderState(*root);
    ctx.states.push_back(std::move(root));
    ctx.scanner = VendraScannerCreate(&ctx, text, ClampedLength(length));
    // A scanner that can't be created shares status 2 with an exhausted parser stack.
    if (!ctx.scanner)
    {
        result.status = 2;
        return result;
    }
    result.status = vendra_yyparse(&ctx);
    VendraScannerDestroy(ctx.scanner);
    ctx.scanner = nullptr;
    // Copied before the status is checked, so a failed parse still tells which shader it was.
    result.lastParsedName = ctx.lastParsedName;
    if (result.status == 0)
        result.shader = std::move(shader);
    return result;
}

size_t ScanVendraTokens(const char* text, size_t length, ShaderErrors& errors, void (*sink)(const ScannedToken&, void*),
                        void* user)
{
    ParseContext ctx;
    ctx.errors = &errors;
    void* scanner = VendraScannerCreate(&ctx, text, ClampedLength(length));
    if (!scanner)
        return 0;
    size_t count = 0;
    for (;;)
    {
        VENDRA_YYSTYPE value{};
        const int token = vendra_scan_lex(&value, scanner);
        if (token == 0)
            break;
        ++count;
        if (sink)
        {
            ScannedToken t{token, value.ival, value.fval, std::string(), ctx.line};
            if (token == IDENTIFIER || token == STRING || token == BRACKETED)
                t.text = value.sval;
            sink(t, user);
        }
        // The token's text was copied into t and the sink has returned, so the strings can go
        // before the next token is read.
        ctx.strings.clear();
    }
    VendraScannerDestroy(scanner);
    return count;
}
}  // namespace Vendra
