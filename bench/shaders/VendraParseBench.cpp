// PreParseShader over a 200 KB Vendra text (one shader of many passes with
// render states, texture stages and sub-programs), in MB/s, against the
// anchor: the flex scanner alone over the same text, every token pulled and
// its string values copied, with no grammar and no tree. The ratio shows what
// the grammar actions and the tree cost on top of the scan they cannot skip.
//
// Measured on the shared build machine (-O2, taskset -c 2-7, 3 repetitions,
// medians by CPU time, load average above 25): 63 MB/s for PreParseShader
// against 150 MB/s for the scanner alone, a ratio of about 0.42. The parse
// copies the pass state record into every pass and interns each reference
// and tag; the scanner alone only copies its string values.
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"

namespace
{
std::string MakeText()
{
    std::string text = "Shader \"Bench/Big\" {\nProperties {\n _Color (\"Color\", Color) = (1, 1, 1, 1)\n"
                       " _MainTex (\"Base\", 2D) = \"white\" {}\n}\n";
    int pass = 0;
    while (text.size() < 200 * 1024)
    {
        text += "SubShader {\n Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n LOD 200\n";
        for (int i = 0; i < 4; ++i, ++pass)
        {
            text += " Pass {\n  Name \"P" + std::to_string(pass) + "\"\n"
                    "  ZTest LEqual ZWrite On Cull Back Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB\n"
                    "  // a line comment\n  Material { Diffuse [_Color] Shininess 0.5 }\n"
                    "  Program \"vp\" { SubProgram \"gles \" { Keywords { \"FOG_LINEAR\" } Bind \"vertex\" Vertex\n"
                    "   Vector 0 [_Color] Matrix 4 [_Object2World] SetTexture 0 [_MainTex] 2D 0\n"
                    "   \"!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n\" } }\n"
                    "  SetTexture [_MainTex] { ConstantColor (1, 0.5, 0.25, 1) combine texture * primary Double, texture }\n }\n";
        }
        text += "}\n";
    }
    text += "Fallback \"Diffuse\"\n}\n";
    return text;
}

const std::string& Text()
{
    static const std::string text = MakeText();
    return text;
}

void BM_PreParseShader(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state)
    {
        ShaderErrors errors;
        Vendra::PreParseResult r = Vendra::PreParseShader(text.data(), text.size(), 8, errors);
        if (!r.shader)
        {
            const std::string why = errors.GetErrors().empty() ? "the text did not parse" : errors.GetErrors().begin()->message +
                                    " at line " + std::to_string(errors.GetErrors().begin()->line);
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.shader);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PreParseShader)->Unit(benchmark::kMillisecond);

void BM_ScannerOnly(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state)
    {
        ShaderErrors errors;
        size_t tokens = Vendra::ScanVendraTokens(text.data(), text.size(), errors, nullptr, nullptr);
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ScannerOnly)->Unit(benchmark::kMillisecond);
}  // namespace
