// Which vertex component of a mesh feeds which shader input channel, and the
// device's shared declarations of vertex layouts.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Mesh/VertexData.h"

enum VertexComponent : int32_t
{
    kVertexCompNone = -1,
    kVertexCompVertex = 0,
    kVertexCompColor = 1,
    kVertexCompNormal = 2,
    kVertexCompTexCoord = 3,
    kVertexCompTexCoord0 = 4,
    kVertexCompTexCoord1 = 5,
    kVertexCompTexCoord2 = 6,
    kVertexCompTexCoord3 = 7,
    kVertexCompTexCoord4 = 8,
    kVertexCompTexCoord5 = 9,
    kVertexCompTexCoord6 = 10,
    kVertexCompTexCoord7 = 11,
    kVertexCompAttrib0 = 12,
    kVertexCompCount = 28
};

class ChannelAssigns
{
public:
    ChannelAssigns();

    void Bind(ShaderChannel channel, VertexComponent component);
    void Unbind(VertexComponent component);
    ShaderChannel GetSourceForTarget(VertexComponent component) const
    {
        const uint8_t c = m_Channels[component];
        return c == 255 ? kShaderChannelNone : ShaderChannel(c);
    }
    uint32_t GetTargetMap() const { return m_TargetMap; }
    ShaderChannelMask GetSourceMap() const { return m_SourceMap; }
    bool IsEmpty() const { return m_TargetMap == 0; }
    bool operator==(const ChannelAssigns& o) const;

private:
    uint32_t m_TargetMap;         // bit per bound vertex component
    ShaderChannelMask m_SourceMap;  // bit per shader channel used
    uint8_t m_Channels[kVertexCompCount];
};
static_assert(sizeof(ChannelAssigns) == 36);

// The shader channel a name in shader text stands for, or kShaderChannelNone.
ShaderChannel GetShaderChannelFromName(const char* name);
extern const char* const kShaderChannelName[kShaderChannelCount];

class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// One declaration per distinct layout, so equal layouts compare by pointer.
class VertexDeclarationCache
{
public:
    virtual ~VertexDeclarationCache() = default;
    VertexDeclaration* GetVertexDecl(const VertexChannelsInfo& layout);
    void Clear();
    size_t GetCount() const { return m_Cache.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    std::map<VertexChannelsInfo, VertexDeclaration*> m_Cache;
};

// The declaration that keeps the layout it was made for, which is all a
// device that reads layouts itself needs.
class VertexDeclarationWithLayout : public VertexDeclaration
{
public:
    explicit VertexDeclarationWithLayout(const VertexChannelsInfo& layout) : m_Layout(layout) {}
    const VertexChannelsInfo& GetLayout() const { return m_Layout; }

private:
    VertexChannelsInfo m_Layout;
};

class VertexDeclarationWithLayoutCache final : public VertexDeclarationCache
{
public:
    ~VertexDeclarationWithLayoutCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
