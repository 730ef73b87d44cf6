#include "Runtime/Terrain/TreeDatabase.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(rotation, "rotation");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}
template void TreeInstance::Transfer(StreamedBinaryWrite<false>&);
template void TreeInstance::Transfer(StreamedBinaryRead<false>&);
template void TreeInstance::Transfer(RemapPPtrTransfer&);
template void TreeInstance::Transfer(ProxyTransfer&);
template void TreeInstance::Transfer(StreamedBinaryRead<true>&);
template void TreeInstance::Transfer(SafeBinaryRead&);

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}
template void TreePrototype::Transfer(StreamedBinaryWrite<false>&);
template void TreePrototype::Transfer(StreamedBinaryRead<false>&);
template void TreePrototype::Transfer(RemapPPtrTransfer&);
template void TreePrototype::Transfer(ProxyTransfer&);
template void TreePrototype::Transfer(StreamedBinaryRead<true>&);
template void TreePrototype::Transfer(SafeBinaryRead&);
