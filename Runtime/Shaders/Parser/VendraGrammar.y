%{
// The Vendra grammar. Actions write into the parse context: the state
// stack, the node builders and the tree; semantic values are plain data, so
// a parse that stops early leaves nothing on the stack to free.
#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "Runtime/Shaders/Parser/ParseContext.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
%}

%code requires {
#include "Runtime/Shaders/Parser/ParserTree.h"
namespace Vendra { struct ParseContext; }
// Plain data, as the parse stack holds it; Vector() gives the tree's form.
struct VendraBoundColor
{
    Vendra::ParserBoundFloat c[4];
    int32_t id;
    const char* name;
    Vendra::ParserVectorValue Vector() const
    {
        Vendra::ParserVectorValue v;
        v.x = c[0];
        v.y = c[1];
        v.z = c[2];
        v.w = c[3];
        v.id = id;
        return v;
    }
};
struct VendraVector4 { float v[4]; };
}

%code {
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
int vendra_scan_lex(VENDRA_YYSTYPE* value, void* scanner);
static int vendra_yylex(VENDRA_YYSTYPE* value, Vendra::ParseContext* ctx) { return vendra_scan_lex(value, ctx->scanner); }
static void yyerror(Vendra::ParseContext* ctx, const char* message) { Vendra::ReportParseError(ctx, message); }

namespace
{
using Vendra::MakeBoundFloat;
using Vendra::ParserBoundFloat;

// Indices and counts are the number truncated; numbers of texts from outside
// may lie beyond int, so they saturate (and NaN gives 0).
int ToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return int(value);
}

ParserBoundFloat RefBound(const char* name) { return MakeBoundFloat(0.0f, Vendra::FastPropertyName(name).index); }

std::string Upper(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

uint32_t Combiner(int first, int op, int second, int scale)
{
    return (uint32_t(scale) << 24) | (uint32_t(first & 0xFF) << 16) | (uint32_t(op & 0xFF) << 8) | uint32_t(second & 0xFF);
}

void Removed(Vendra::ParseContext* ctx, const char* what)
{
    ctx->Report(std::string("Support for SetTexture combiner ") + what + " has been removed", true);
}

void TextureMatrixWarning(Vendra::ParseContext* ctx, const char* ref)
{
    ctx->Report(std::string("Fixed function texture matrix '") + ref + "' used; they don't do anything now", true);
}

Vendra::ParserSubProgram* SubProgram(Vendra::ParseContext* ctx)
{
    return ctx->ignoreSubProgram ? nullptr : ctx->subProgram.get();
}

void AddVector(Vendra::ParseContext* ctx, int type, float index, const char* name, int dim)
{
    if (Vendra::ParserSubProgram* sp = SubProgram(ctx))
        sp->AddVectorParam(name, type, ToInt(index), dim);
}

void AddMatrix(Vendra::ParseContext* ctx, int type, float index, const char* name, int rows)
{
    if (Vendra::ParserSubProgram* sp = SubProgram(ctx))
        sp->AddMatrixParam(name, type, ToInt(index), rows);
}
}  // namespace
}

%define api.pure full
%define api.prefix {vendra_yy}
%parse-param {Vendra::ParseContext* ctx}
%lex-param {Vendra::ParseContext* ctx}

%union {
    int ival;
    float fval;
    char* sval;
    Vendra::ParserBoundFloat bval;
    VendraBoundColor cval;
    VendraVector4 vval;
    uint32_t uval;
}

%token PROPERTIES RANGE BIND BINDCHANNELS TAGS LOD SHADER SUBSHADER CATEGORY FALLBACK DEPENDENCY CUSTOMEDITOR
%token ON OFF SEPARATESPECULAR OFFSET NAME ZWRITE ZTEST ALPHATEST FOG STENCIL COLORMASK ALPHATOMASK CULL
%token MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS BLEND BLENDOP COLORMATERIAL LIGHTING
%token PASS GRABPASS USEPASS PROGRAM SUBPROGRAM GPUPROGRAMID COLOR
%token SETTEXTURE FLOAT VECTOR MATRIX MATRIXHALF KEYWORDS CONSTBUFFER BINDCB SETBUFFER
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL VECTORHALF SCALARHALF VECTORSHORT SCALARSHORT
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token MODE DENSITY REF READMASK WRITEMASK COMP COMPFRONT COMPBACK FAIL ZFAIL
%token PASSFRONT FAILFRONT ZFAILFRONT PASSBACK FAILBACK ZFAILBACK
%token <ival> CULLFACE BLENDFACTOR BLENDOPVALUE VERTEXCOMPONENT COMPAREVALUE MASK TEXDIM COMBSOURCE
%token <ival> FOGMODE COLORMATERIALMODE STENCILOP TEXGENMODE
%token <sval> IDENTIFIER STRING BRACKETED
%token <fval> NUMBER

%type <bval> value switch compare factor blendop cull mask stencilop
%type <cval> color_value
%type <vval> default_vector
%type <ival> onoff source scale
%type <uval> combine

%%

shader
    : SHADER STRING
        { ctx->shader->name = $2; ctx->lastParsedName = $2; }
      '{' properties
        { ctx->shader->properties = std::move(ctx->properties.props); }
      shader_body '}'
    ;

shader_body
    : %empty
    | shader_body category
    | shader_body subshader
    | shader_body shader_option
    | shader_body CUSTOMEDITOR STRING { ctx->shader->customEditorName = $3; }
    ;

category
    : CATEGORY '{' { ctx->PushShaderState(); } state_commands shader_body '}' { ctx->PopShaderState(); }
    ;

subshader
    : SUBSHADER '{' { ctx->PushShaderState(); ctx->passes.clear(); } pass_list '}'
        {
            auto sub = std::make_unique<Vendra::ParserSubShader>();
            sub->passes = std::move(ctx->passes);
            ctx->passes.clear();
            sub->tags = ctx->Current().tags;
            sub->lod = ctx->Current().lod;
            ctx->shader->subShaders.push_back(std::move(sub));
            ctx->PopShaderState();
        }
    ;

shader_option
    : FALLBACK STRING { ctx->shader->fallbackName = $2; }
    | FALLBACK STRING ',' NUMBER { ctx->shader->fallbackName = $2; }
    | FALLBACK OFF { ctx->shader->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { ctx->shader->dependencies.emplace_back($2, $4); }
    ;

pass_list
    : state_commands pass
    | pass_list state_commands pass
    ;

pass
    : PASS '{'
        {
            ctx->PushShaderState();
            for (auto& p : ctx->programs)
                p.reset();
            ctx->stages.clear();
        }
      state_commands texture_stages '}'
        {
            auto pass = std::make_unique<Vendra::ParserPass>();
            pass->state = ctx->Current();
            pass->textureSetup = std::move(ctx->stages);
            ctx->stages.clear();
            for (int i = 0; i < Vendra::kProgramKindCount; ++i)
                pass->programs[i] = std::move(ctx->programs[i]);
            ctx->passes.push_back(std::move(pass));
            ctx->PopShaderState();
        }
    | GRABPASS '{' { ctx->grab = std::make_unique<Vendra::ParserGrabPass>(); } grab_options '}'
        { ctx->passes.push_back(std::move(ctx->grab)); }
    | USEPASS STRING
        {
            auto use = std::make_unique<Vendra::ParserUsePass>();
            use->name = $2;
            ctx->passes.push_back(std::move(use));
        }
    ;

grab_options
    : %empty
    | grab_options TAGS '{' { ctx->tags.clear(); } tags '}'
        {
            for (const auto& kv : ctx->tags)
                ctx->grab->tags.insert(kv);
        }
    | grab_options NAME STRING { ctx->grab->name = Upper($3); }
    | grab_options STRING { ctx->grab->textureName = $2; }
    ;

properties
    : %empty
    | PROPERTIES '{' property_list '}'
    ;

property_list
    : %empty
    | property_list attributes IDENTIFIER '(' STRING ',' property_kind_default
    ;

attributes
    : %empty { ctx->attributes.clear(); }
    | attributes BRACKETED { ctx->attributes.emplace_back($2); }
    ;

/* The name and description sit at fixed depths below the kind. */
property_kind_default
    : COLOR ')' '=' default_vector
        { ctx->properties.AddColorProperty($<sval>-3, $<sval>-1, ctx->attributes, $4.v); }
    | FLOAT ')' '=' default_vector
        { ctx->properties.AddVectorProperty($<sval>-3, $<sval>-1, ctx->attributes, $4.v); }
    | VECTOR ')' '=' default_vector
        { ctx->properties.AddVectorProperty($<sval>-3, $<sval>-1, ctx->attributes, $4.v); }
    | FLOAT ')' '=' NUMBER
        { ctx->properties.AddFloatProperty($<sval>-3, $<sval>-1, ctx->attributes, $4); }
    | RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        { ctx->properties.AddRangeProperty($<sval>-3, $<sval>-1, ctx->attributes, $9, $3, $5); }
    | TEXDIM ')' '=' STRING
        {
            Vendra::ParserTextureProperty def;
            def.defaultName = $4;
            def.dim = $1;
            ctx->properties.AddTextureProperty($<sval>-3, $<sval>-1, ctx->attributes, def);
        }
    | TEXDIM ')' '=' STRING '{' texture_options '}'
        {
            Vendra::ParserTextureProperty def;
            def.defaultName = $4;
            def.dim = $1;
            ctx->properties.AddTextureProperty($<sval>-3, $<sval>-1, ctx->attributes, def);
        }
    ;

default_vector
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = VendraVector4{{$2, $4, $6, $8}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = VendraVector4{{$2, $4, $6, 1.0f}}; }
    ;

texture_options
    : %empty
    | texture_options TEXDIM
    | texture_options TEXGEN TEXGENMODE
        { ctx->Report("Fixed function TexGen used; it doesn't do anything now", true); }
    | texture_options MATRIX BRACKETED { TextureMatrixWarning(ctx, $3); }
    | texture_options LIGHTMAPMODE
    ;

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER { ctx->Current().lod = ToInt($2); }
    | NAME STRING { ctx->Current().name = Upper($2); }
    | TAGS '{' { ctx->tags.clear(); } tags '}' { ctx->Current().AddTags(ctx->tags); }
    | BINDCHANNELS '{' { ctx->binds = Vendra::ParserBindChannels(); } binds '}'
        { ctx->Current().channels.MergeWith(ctx->binds); }
    | MATERIAL '{' { ctx->PushShaderState(); } material_commands '}'
        {
            Vendra::ParserShaderState inner = ctx->Current();
            ctx->PopShaderState();
            Vendra::ParserShaderState& s = ctx->Current();
            s.matDiffuse = inner.matDiffuse;
            s.matAmbient = inner.matAmbient;
            s.matSpecular = inner.matSpecular;
            s.matEmission = inner.matEmission;
            s.shininess = inner.shininess;
        }
    | FOG '{' { ctx->PushShaderState(); } fog_commands '}'
        {
            Vendra::ParserShaderState inner = ctx->Current();
            ctx->PopShaderState();
            Vendra::ParserShaderState& s = ctx->Current();
            s.fogColor = inner.fogColor;
            s.fogMode = inner.fogMode;
            s.fogDensity = inner.fogDensity;
            s.fogStart = inner.fogStart;
            s.fogEnd = inner.fogEnd;
        }
    | STENCIL '{' { ctx->PushShaderState(); } stencil_commands '}'
        {
            Vendra::ParserShaderState inner = ctx->Current();
            ctx->PopShaderState();
            Vendra::ParserShaderState& s = ctx->Current();
            s.stencilReadMask = inner.stencilReadMask;
            s.stencilWriteMask = inner.stencilWriteMask;
            s.stencilRef = inner.stencilRef;
            s.stencilOp = inner.stencilOp;
            s.stencilOpFront = inner.stencilOpFront;
            s.stencilOpBack = inner.stencilOpBack;
        }
    | COLOR color_value { ctx->Current().color = $2.Vector(); }
    | LIGHTING onoff { ctx->Current().lighting = $2 != 0; }
    | SEPARATESPECULAR onoff { ctx->Current().separateSpecular = $2 != 0; }
    | ALPHATOMASK switch { ctx->Current().alphaToMask = $2; }
    | ZTEST compare { ctx->Current().zTest = $2; }
    | ZTEST ON { ctx->Current().zTest = MakeBoundFloat(4.0f); }
    | ZTEST OFF { ctx->Current().zTest = MakeBoundFloat(0.0f); }
    | ZWRITE switch { ctx->Current().zWrite = $2; }
    | COLORMATERIAL COLORMATERIALMODE { ctx->Current().colorMaterial = $2; }
    | COLORMASK mask { ctx->Current().colMask = $2; }
    | ALPHATEST compare value { ctx->Current().alphaTest = $2; ctx->Current().alphaRef = $3; }
    | ALPHATEST ON value { ctx->Current().alphaTest = MakeBoundFloat(4.0f); ctx->Current().alphaRef = $3; }
    | ALPHATEST OFF { ctx->Current().alphaTest = MakeBoundFloat(0.0f); }
    | CULL cull { ctx->Current().culling = $2; }
    | CULL OFF { ctx->Current().culling = MakeBoundFloat(0.0f); }
    | BLEND factor factor
        {
            Vendra::ParserShaderState& s = ctx->Current();
            s.srcBlend = s.srcBlendAlpha = $2;
            s.destBlend = s.destBlendAlpha = $3;
        }
    | BLEND factor factor ',' factor factor
        {
            Vendra::ParserShaderState& s = ctx->Current();
            s.srcBlend = $2;
            s.destBlend = $3;
            s.srcBlendAlpha = $5;
            s.destBlendAlpha = $6;
        }
    | BLEND OFF
        {
            Vendra::ParserShaderState& s = ctx->Current();
            s.srcBlend = s.srcBlendAlpha = MakeBoundFloat(1.0f);
            s.destBlend = s.destBlendAlpha = MakeBoundFloat(0.0f);
        }
    | BLENDOP blendop { ctx->Current().blendOp = ctx->Current().blendOpAlpha = $2; }
    | BLENDOP blendop ',' blendop { ctx->Current().blendOp = $2; ctx->Current().blendOpAlpha = $4; }
    | OFFSET value ',' value { ctx->Current().offsetFactor = $2; ctx->Current().offsetUnits = $4; }
    | GPUPROGRAMID NUMBER { ctx->Current().gpuProgramID = ToInt($2); }
    | PROGRAM STRING
        {
            static const char* const kKinds[] = {"", "vp", "fp", "gp", "hp", "dp"};
            ctx->programKind = 0;
            for (int i = 1; i < Vendra::kProgramKindCount; ++i)
                if (std::strcmp($2, kKinds[i]) == 0)
                    ctx->programKind = i;
            ctx->program = std::make_unique<Vendra::ParserProgram>();
        }
      '{' subprograms '}'
        {
            const int kind = ctx->programKind;
            if (kind == 0)
            {
                ctx->Report("Shader program had errors", false);
                ctx->program.reset();
            }
            else
            {
                if (ctx->programs[kind])
                    ctx->Report(std::string("Shader program of type '") + $2 + "' already exists", false);
                ctx->programs[kind] = std::move(ctx->program);
            }
        }
    ;

onoff
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

value
    : NUMBER { $$ = MakeBoundFloat($1); }
    | BRACKETED { $$ = RefBound($1); }
    ;

switch
    : BRACKETED { $$ = RefBound($1); }
    | ON { $$ = MakeBoundFloat(1.0f); }
    | OFF { $$ = MakeBoundFloat(0.0f); }
    ;

compare
    : BRACKETED { $$ = RefBound($1); }
    | COMPAREVALUE { $$ = MakeBoundFloat(float($1)); }
    ;

factor
    : BRACKETED { $$ = RefBound($1); }
    | BLENDFACTOR { $$ = MakeBoundFloat(float($1)); }
    ;

blendop
    : BRACKETED { $$ = RefBound($1); }
    | BLENDOPVALUE { $$ = MakeBoundFloat(float($1)); }
    ;

cull
    : BRACKETED { $$ = RefBound($1); }
    | CULLFACE { $$ = MakeBoundFloat(float($1)); }
    ;

mask
    : BRACKETED { $$ = RefBound($1); }
    | MASK { $$ = MakeBoundFloat(float($1)); }
    | OFF { $$ = MakeBoundFloat(0.0f); }
    ;

stencilop
    : BRACKETED { $$ = RefBound($1); }
    | STENCILOP { $$ = MakeBoundFloat(float($1)); }
    ;

color_value
    : '(' value ',' value ',' value ',' value ')'
        { $$ = VendraBoundColor{{$2, $4, $6, $8}, -1, ""}; }
    | '(' value ',' value ',' value ')'
        { $$ = VendraBoundColor{{$2, $4, $6, MakeBoundFloat(1.0f)}, -1, ""}; }
    | BRACKETED
        {
            $$ = VendraBoundColor{{MakeBoundFloat(0.0f), MakeBoundFloat(0.0f), MakeBoundFloat(0.0f), MakeBoundFloat(1.0f)},
                                  Vendra::FastPropertyName($1).index, $1};
        }
    ;

tags
    : %empty
    | tags IDENTIFIER '=' IDENTIFIER { ctx->tags[Vendra::GetShaderTagID($2)] = Vendra::GetShaderTagID($4); }
    | tags STRING '=' STRING { ctx->tags[Vendra::GetShaderTagID($2)] = Vendra::GetShaderTagID($4); }
    ;

binds
    : bind
    | binds bind
    ;

bind
    : BIND STRING ',' VERTEXCOMPONENT
        { ctx->binds.Bind(Vendra::ShaderChannelFromName($2), $4, true, ctx->errors); }
    ;

material_commands
    : %empty
    | material_commands AMBIENT color_value { ctx->Current().matAmbient = $3.Vector(); }
    | material_commands DIFFUSE color_value { ctx->Current().matDiffuse = $3.Vector(); }
    | material_commands SPECULAR color_value { ctx->Current().matSpecular = $3.Vector(); }
    | material_commands EMISSION color_value { ctx->Current().matEmission = $3.Vector(); }
    | material_commands SHININESS value { ctx->Current().shininess = $3; }
    ;

fog_commands
    : %empty
    | fog_commands COLOR color_value { ctx->Current().fogColor = $3.Vector(); }
    | fog_commands MODE FOGMODE { ctx->Current().fogMode = $3; }
    | fog_commands DENSITY value { ctx->Current().fogDensity = $3; }
    | fog_commands RANGE value ',' value { ctx->Current().fogStart = $3; ctx->Current().fogEnd = $5; }
    ;

stencil_commands
    : %empty
    | stencil_commands REF value { ctx->Current().stencilRef = $3; }
    | stencil_commands READMASK value { ctx->Current().stencilReadMask = $3; }
    | stencil_commands WRITEMASK value { ctx->Current().stencilWriteMask = $3; }
    | stencil_commands COMP compare { ctx->Current().stencilOp.comp = $3; }
    | stencil_commands COMPFRONT compare { ctx->Current().stencilOpFront.comp = $3; }
    | stencil_commands COMPBACK compare { ctx->Current().stencilOpBack.comp = $3; }
    | stencil_commands PASS stencilop { ctx->Current().stencilOp.pass = $3; }
    | stencil_commands FAIL stencilop { ctx->Current().stencilOp.fail = $3; }
    | stencil_commands ZFAIL stencilop { ctx->Current().stencilOp.zFail = $3; }
    | stencil_commands PASSFRONT stencilop { ctx->Current().stencilOpFront.pass = $3; }
    | stencil_commands FAILFRONT stencilop { ctx->Current().stencilOpFront.fail = $3; }
    | stencil_commands ZFAILFRONT stencilop { ctx->Current().stencilOpFront.zFail = $3; }
    | stencil_commands PASSBACK stencilop { ctx->Current().stencilOpBack.pass = $3; }
    | stencil_commands FAILBACK stencilop { ctx->Current().stencilOpBack.fail = $3; }
    | stencil_commands ZFAILBACK stencilop { ctx->Current().stencilOpBack.zFail = $3; }
    ;

texture_stages
    : %empty
    | texture_stages stage
    ;

stage
    : SETTEXTURE BRACKETED
        {
            ctx->stage = Vendra::ParserSetTexture();
            ctx->stage.texturePropertyID = Vendra::FastPropertyName($2).index;
        }
      stage_body
        { ctx->stages.push_back(ctx->stage); }
    ;

stage_body
    : %empty
    | '{' stage_commands '}'
    ;

stage_commands
    : %empty
    | stage_commands CONSTANTCOLOR color_value { ctx->stage.constantColor = $3.Vector(); ctx->stage.hasConstantColor = true; }
    | stage_commands COMBINE combine { ctx->stage.combColor = ctx->stage.combAlpha = $3; }
    | stage_commands COMBINE combine ',' combine { ctx->stage.combColor = $3; ctx->stage.combAlpha = $5 | 0x00040004u; }
    | stage_commands MATRIX BRACKETED
        {
            if (std::strcmp($3, "ludra_LightmapMatrix") == 0)
                ctx->stage.usesLightmapMatrix = true;
            else
                TextureMatrixWarning(ctx, $3);
        }
    ;

source
    : COMBSOURCE { $$ = $1; }
    | ONE '-' COMBSOURCE { $$ = $3 + 8; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combine
    : source scale { $$ = Combiner($1, 0, 0, $2); }
    | source '*' source scale { $$ = Combiner($1, 1, $3, $4); }
    | source '+' source scale { $$ = Combiner($1, 2, $3, $4); }
    | source '-' source scale { $$ = Combiner($1, 4, $3, $4); }
    | source LERP '(' source ')' source scale { $$ = Combiner($1, 0x80 + $4, $6, $7); }
    | source '*' source '+' source scale { $$ = Combiner($1, 0xA0 + $3, $5, $6); }
    | source '+' '-' source scale { Removed(ctx, "+-"); $$ = Combiner($1, 2, $4, $5); }
    | source DOT3 source scale { Removed(ctx, "dot3"); $$ = Combiner($1, 2, $3, $4); }
    | source DOT3RGBA source scale { Removed(ctx, "dot3rgba"); $$ = Combiner($1, 2, $3, $4); }
    | source '*' source '+' '-' source scale { Removed(ctx, "*+-"); $$ = Combiner($1, 0xA0 + $3, $6, $7); }
    | source '*' source '-' source scale { Removed(ctx, "*-"); $$ = Combiner($1, 0xA0 + $3, $5, $6); }
    ;

subprograms
    : %empty
    | subprograms SUBPROGRAM STRING '{'
        { ctx->ignoreSubProgram = Vendra::ComputeIgnoreCurrentSubProgram(ctx->renderer, $3); }
      subprogram_items '}'
        { if (!ctx->ignoreSubProgram) ctx->program->subPrograms.push_back(std::move(ctx->subProgram)); ctx->subProgram.reset(); ctx->ignoreSubProgram = false; }
    | subprograms SUBPROGRAM '{' { ctx->ignoreSubProgram = false; } subprogram_items '}'
        { ctx->program->subPrograms.push_back(std::move(ctx->subProgram)); ctx->subProgram.reset(); }
    ;

subprogram_items
    : %empty { ctx->subProgram = ctx->ignoreSubProgram ? nullptr : std::make_unique<Vendra::ParserSubProgram>(); }
    | subprogram_items subprogram_item
    ;

subprogram_item
    : STRING { if (auto* sp = SubProgram(ctx)) sp->programText = $1; }
    | BIND STRING VERTEXCOMPONENT
        { if (auto* sp = SubProgram(ctx)) sp->channels.Bind(Vendra::ShaderChannelFromName($2), $3, false, ctx->errors); }
    | FLOAT NUMBER BRACKETED { AddVector(ctx, 0, $2, $3, 1); }
    | VECTOR NUMBER BRACKETED { AddVector(ctx, 0, $2, $3, 4); }
    | VECTOR NUMBER BRACKETED NUMBER { AddVector(ctx, 0, $2, $3, ToInt($4)); }
    | SCALARINT NUMBER BRACKETED { AddVector(ctx, 1, $2, $3, 1); }
    | VECTORINT NUMBER BRACKETED NUMBER { AddVector(ctx, 1, $2, $3, ToInt($4)); }
    | SCALARBOOL NUMBER BRACKETED { AddVector(ctx, 2, $2, $3, 1); }
    | VECTORBOOL NUMBER BRACKETED NUMBER { AddVector(ctx, 2, $2, $3, ToInt($4)); }
    | SCALARHALF NUMBER BRACKETED { AddVector(ctx, 3, $2, $3, 1); }
    | VECTORHALF NUMBER BRACKETED NUMBER { AddVector(ctx, 3, $2, $3, ToInt($4)); }
    | SCALARSHORT NUMBER BRACKETED { AddVector(ctx, 4, $2, $3, 1); }
    | VECTORSHORT NUMBER BRACKETED NUMBER { AddVector(ctx, 4, $2, $3, ToInt($4)); }
    | MATRIX NUMBER BRACKETED { AddMatrix(ctx, 0, $2, $3, 4); }
    | MATRIX NUMBER BRACKETED NUMBER { AddMatrix(ctx, 0, $2, $3, ToInt($4)); }
    | MATRIXHALF NUMBER BRACKETED { AddMatrix(ctx, 3, $2, $3, 4); }
    | MATRIXHALF NUMBER BRACKETED NUMBER { AddMatrix(ctx, 3, $2, $3, ToInt($4)); }
    | SETTEXTURE NUMBER BRACKETED TEXDIM
        { if (auto* sp = SubProgram(ctx)) sp->AddTextureParam($3, ToInt($2), ToInt($2), $4); }
    | SETTEXTURE NUMBER BRACKETED TEXDIM NUMBER
        { if (auto* sp = SubProgram(ctx)) sp->AddTextureParam($3, ToInt($2), ToInt($5), $4); }
    | SETTEXTURE BRACKETED TEXDIM
        {
            if (auto* sp = SubProgram(ctx))
            {
                const int n = int(sp->textureParams.size());
                sp->AddTextureParam($2, n, n, $3);
            }
        }
    | KEYWORDS '{' { ctx->keywordNames.clear(); } keyword_strings '}'
        { if (auto* sp = SubProgram(ctx)) sp->SetKeywords(ctx->keywordNames); }
    | CONSTBUFFER STRING NUMBER { if (auto* sp = SubProgram(ctx)) sp->SetConstBuffer($2, ToInt($3)); }
    | BINDCB STRING NUMBER { if (auto* sp = SubProgram(ctx)) sp->BindCB($2, ToInt($3)); }
    | SETBUFFER NUMBER BRACKETED { if (auto* sp = SubProgram(ctx)) sp->AddBufferParam($3, ToInt($2)); }
    ;

keyword_strings
    : %empty
    | keyword_strings STRING { ctx->keywordNames.emplace_back($2); }
    ;

%%
