/*
 * Turns stage positions and mount points into drawing layers, and layers into depths. A position
 * becomes a place number, and the place with a kind gives the layer's value by arithmetic. One
 * constant table in ascending order serves both ways: LayerAt reads it by index, GetZ searches it
 * for the index. Positions off the grid and values not in the table raise.
 */
#include "vask/zuv/battlestage/StageLayers.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/battlestage/EffectCmds.h"
#include "vask/zuv/battlestage/StageBattler.h"

namespace vask::zuv::battlestage
{
namespace
{
constexpr int32_t kFirstRow = -1;
constexpr int32_t kFirstColumn = -3;
constexpr int32_t kColumns = 4;
constexpr int32_t kFigureLayers = 30000;

// The layers in ascending value order: the index of a layer is its depth
// below 0.
struct LayerTable
{
    int32_t values[StageLayers::kLayerCount];
    constexpr LayerTable() : values()
    {
        int32_t at = 0;
        values[at++] = int32_t(StageLayer::BG);
        values[at++] = int32_t(StageLayer::IN_FRONT_OF_BG);
        values[at++] = int32_t(StageLayer::BEHIND_ALL_AVATAR);
        // Kind 1 is behind the figure, 2 the figure, 3 in front: place 10 with kind 2 gives 30000
        // + 1000 + 2 = 31002, AVATAR_10.
        for (int32_t place = 1; place <= StageLayers::kPlaceCount; ++place)
            for (int32_t kind = 1; kind <= 3; ++kind)
                values[at++] = kFigureLayers + 100 * place + kind;
        values[at++] = int32_t(StageLayer::IN_FRONT_OF_ALL_AVATAR);
    }
};
constexpr LayerTable kLayers;
// Three layers, 12 times 3 and one more make 40, so index 38 must be the last figure layer; a
// formula that drifts from the enum stops the build here.
static_assert(kLayers.values[StageLayers::kLayerCount - 2] == int32_t(StageLayer::IN_FRONT_OF_AVATAR_12));

[[noreturn]] void NoSuchPosition(Position position)
{
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>(
        "No stage place at row " + std::to_string(position.row) + ", column " + std::to_string(position.col));
}

// The place (1 to 12) of a stage position.
int32_t PlaceOf(Position position)
{
    // Shifted to count from 0: row 0, column -1 becomes 1 and 2, and so place 4 * 1 + 2 + 1 = 7.
    const int32_t row = position.row - kFirstRow;
    const int32_t col = position.col - kFirstColumn;
    if (row < 0 || row > 2 || col < 0 || col >= kColumns)
        NoSuchPosition(position);
    return kColumns * row + col + 1;
}

StageLayer FigureLayer(Position position, int32_t kind)
{
    return static_cast<StageLayer>(kFigureLayers + 100 * PlaceOf(position) + kind);
}
}  // namespace

StageLayer StageLayers::LayerAt(int32_t index)
{
    if (index < 0 || index >= kLayerCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("index");
    return static_cast<StageLayer>(kLayers.values[index]);
}

Position StageLayers::PlaceAt(int32_t place)
{
    if (place < 1 || place > kPlaceCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("place");
    // The reverse of PlaceOf: place 7 gives 6 / 4 - 1 = row 0 and 6 % 4 - 3 = column -1.
    return Position::Get((place - 1) / kColumns + kFirstRow, (place - 1) % kColumns + kFirstColumn);
}

// The depth is the negated table index: BG lies at 0, AVATAR_1 at -4 and IN_FRONT_OF_ALL_AVATAR at
// -39.
float StageLayers::GetZ(StageLayer layer)
{
    for (int32_t i = 0; i < kLayerCount; ++i)
        if (kLayers.values[i] == int32_t(layer))
            return -float(i);
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("No stage layer " +
                                                                     std::to_string(int32_t(layer)));
}

StageLayer StageLayers::GetBehindAvatarLayer(Position position)
{
    return FigureLayer(position, 1);
}

StageLayer StageLayers::GetAvatarLayer(Position position)
{
    return FigureLayer(position, 2);
}

StageLayer StageLayers::GetFrontAvatarLayer(Position position)
{
    return FigureLayer(position, 3);
}

StageLayer EffectMountPoints::LayerAt(EffectMountPoint mountPoint, Position stagePosition)
{
    switch (mountPoint)
    {
        case EffectMountPoint::BEHIND_ALL_AVATAR: return StageLayer::BEHIND_ALL_AVATAR;
        case EffectMountPoint::BEHIND_AVATAR: return StageLayers::GetBehindAvatarLayer(stagePosition);
        case EffectMountPoint::IN_FRONT_OF_AVATAR: return StageLayers::GetFrontAvatarLayer(stagePosition);
        default: return StageLayer::IN_FRONT_OF_ALL_AVATAR;
    }
}

namespace
{
bool NeedsFigure(EffectMountPoint mountPoint)
{
    return mountPoint == EffectMountPoint::BEHIND_AVATAR || mountPoint == EffectMountPoint::IN_FRONT_OF_AVATAR;
}
}  // namespace

StageLayer EffectMountPoints::ToStageLayer(EffectMountPoint mountPoint, BattlerEffectTarget* target)
{
    // Decided before the target is touched, so a mount point that needs no figure may come with a
    // null target; LayerAt does not read the position (0, 0) for it.
    if (!NeedsFigure(mountPoint))
        return LayerAt(mountPoint, Position::Get(0, 0));
    return ToStageLayer(mountPoint, Kelto::NotNull(target)->get_Battler());
}

StageLayer EffectMountPoints::ToStageLayer(EffectMountPoint mountPoint, StageBattler* battler)
{
    // As above, the battler may be null when the mount point needs no figure.
    if (!NeedsFigure(mountPoint))
        return LayerAt(mountPoint, Position::Get(0, 0));
    return LayerAt(mountPoint, Kelto::NotNull(battler)->get_StagePosition());
}

KELTO_DEFINE_ENUM(StageLayer, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "StageLayer")
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageLayers)
KELTO_DEFINE(vask::zuv::battlestage::EffectMountPoints)
