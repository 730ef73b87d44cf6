/*
 * Records which shader channel feeds each vertex component, turns names from shader text into
 * channels, and shares one vertex declaration between equal layouts. A binding lives in a byte
 * table plus a mask of bound components and a mask of channels used, and equality compares the
 * three together. The declaration cache creates on the first request and leaves creation and
 * destruction to its subclass.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <cstring>

// The position in this table is the ShaderChannel value, because the lookup casts the loop index;
// the order must follow the enum.
const char* const kShaderChannelName[kShaderChannelCount] = {"VERTEX",    "NORMAL",    "COLOR",     "TEXCOORD",
                                                             "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};

ChannelAssigns::ChannelAssigns() : m_TargetMap(0), m_SourceMap(0)
{
    std::memset(m_Channels, 255, sizeof(m_Channels));
}

void ChannelAssigns::Bind(ShaderChannel channel, VertexComponent component)
{
    if (component != kVertexCompNone && component >= 0 && component < kVertexCompCount)
    {
        m_Channels[component] = uint8_t(channel);
        m_TargetMap |= 1u << component;
    }
    // Done whatever the component, so a bind to kVertexCompNone still marks its channel as used.
    if (channel >= 0 && channel < kShaderChannelCount)
        m_SourceMap |= 1u << channel;
}

// The source map keeps its bits, so a bind followed by an unbind does not compare equal to a fresh
// object.
void ChannelAssigns::Unbind(VertexComponent component)
{
    if (component < 0 || component >= kVertexCompCount)
        return;
    m_TargetMap &= ~(1u << component);
    m_Channels[component] = 255;
}

bool ChannelAssigns::operator==(const ChannelAssigns& o) const
{
    return m_TargetMap == o.m_TargetMap && m_SourceMap == o.m_SourceMap &&
           std::memcmp(m_Channels, o.m_Channels, sizeof(m_Channels)) == 0;
}

ShaderChannel GetShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    char upper[16];
    size_t n = 0;
    for (; name[n] != '\0'; ++n)
    {
        // Keeps room for the terminator: 15 characters fit, and a longer name cannot match, the
        // longest in the table having 9.
        if (n + 1 >= sizeof(upper))
            return kShaderChannelNone;
        const char c = name[n];
        upper[n] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    upper[n] = '\0';
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (std::strcmp(upper, kShaderChannelName[i]) == 0)
            return ShaderChannel(i);
    return kShaderChannelNone;
}

VertexDeclaration* VertexDeclarationCache::GetVertexDecl(const VertexChannelsInfo& layout)
{
    auto it = m_Cache.find(layout);
    if (it != m_Cache.end())
        return it->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    m_Cache.emplace(layout, declaration);
    return declaration;
}

// Destruction goes through a virtual call, so a subclass has to call this from its own destructor;
// in the base destructor its override would no longer be reachable.
void VertexDeclarationCache::Clear()
{
    for (auto& entry : m_Cache)
        DestroyVertexDeclaration(entry.second);
    m_Cache.clear();
}

VertexDeclaration* VertexDeclarationWithLayoutCache::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    return new VertexDeclarationWithLayout(layout);
}

void VertexDeclarationWithLayoutCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    delete declaration;
}
