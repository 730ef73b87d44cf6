# The game's precompiled headers (cmake/Ludra.cmake): the script runtime's,
# engine and game headers that most of the game's batches include, parsed
# once instead of once a batch. A game library, or a game library's tests,
# takes its list only when the library depends on every library that owns
# one of the headers (the owners are found at configure time); the others
# keep the common precompiled header. Only public headers may be listed.
#
# Each list holds the public headers that about three fifths or more of the
# game's library batches, or of its test batches, reach. Each batch that
# takes one compiled both ways in turn on one core: the 67 library batches
# 220 s of processor time with the common header, 184 s with the game's;
# the 63 test batches 304 s against 283 s; building the two headers takes
# 10 s. A header that fewer batches reach would be loaded by more that do
# not use it.

# Game libraries, after Runtime/Core/StandardHeaders.h.
set(LUDRA_GAME_LIBRARY_PCH_HEADERS
  LudraEngine/Attributes.h
  LudraEngine/Color.h
  LudraEngine/Component.h
  LudraEngine/Debug.h
  LudraEngine/Font.h
  LudraEngine/GameObject.h
  LudraEngine/KeyCode.h
  LudraEngine/Matrix4x4.h
  LudraEngine/Object.h
  LudraEngine/Quaternion.h
  LudraEngine/Rect.h
  LudraEngine/Transform.h
  LudraEngine/Vector2.h
  LudraEngine/Vector3.h
  LudraEngine/Vector4.h
  LudraEngine/YieldInstructions.h
  Runtime/Allocator/AllocatorLabels.h
  Runtime/Kelto/Runtime/Kelto.h
  Runtime/Kelto/Runtime/KeltoDeclare.h
  Runtime/Kelto/Runtime/KeltoEnumMembers.h
  Runtime/Kelto/Runtime/KeltoFwd.h
  Runtime/Kelto/System/Attribute.h
  Runtime/Kelto/System/Collections/Generic/Comparer.h
  Runtime/Kelto/System/Collections/Generic/Dictionary.h
  Runtime/Kelto/System/Collections/Generic/List.h
  Runtime/Kelto/System/Collections/IEnumerator.h
  Runtime/Kelto/System/CorlibClasses.h
  Runtime/Kelto/System/DateTime.h
  Runtime/Kelto/System/Delegate.h
  Runtime/Kelto/System/Object.h
  Runtime/Kelto/System/Text/StringBuilder.h
  Runtime/Kelto/System/WeakReference.h
  Runtime/Literals/Literal.h
  vask/core/ArraySegment.h
  vask/core/BytesList.h
  vask/core/MessageMapping.h
  vask/core/ProtoEx.h
  vask/core/ProtoExTags.h
  vask/core/ProtoHelper.h
  vask/widgets/render/UIDrawCall.h
  vask/widgets/render/UIWidget.h
  vask/widgets/text/BMFont.h
  vask/widgets/text/UILabel.h
  vask/widgets/text/WexoText.h
  vask/zuv/basal/CResult.h
  vask/zuv/basal/ED.h
  vask/zuv/basal/domain/Awards.h
  vask/zuv/basal/domain/DomainHost.h
  vask/zuv/basal/domain/DomainUtil.h
  vask/zuv/basal/domain/FuncSys.h
  vask/zuv/basal/domain/ItemModel.h
  vask/zuv/basal/domain/ItemModelOwner.h
  vask/zuv/basal/domain/ItemTypes.h
  vask/zuv/basal/domain/ModelPackage.h
  vask/zuv/basal/domain/Resources.h
  vask/zuv/basal/domain/Vocabularies.h
  vask/zuv/basal/domain/ZuvActions.h
  vask/zuv/basal/domain/ZuvProtoExIDs.h
  vask/zuv/basal/fiber/Config.h
  vask/zuv/basal/fiber/Fiber.h
  vask/zuv/basal/fiber/FiberManager.h
  vask/zuv/basal/view/ZuvScreenUtil.h
  vask/zuv/context/Zuv.h
  vask/zuv/core/AppContext.h
  vask/zuv/core/Event.h
  vask/zuv/basal/shared/MainEvents.h
  vask/zuv/basal/shared/MainTypes.h
  vask/zuv/util/JsonUtil.h
)

# The game's test executables, after Tests/TestPrecompiled.h.
set(LUDRA_GAME_TEST_PCH_HEADERS
  Runtime/Allocator/AllocatorLabels.h
  Runtime/Literals/Literal.h
  Runtime/Math/Vector3.h
  Runtime/Utilities/LogWriter.h
  Runtime/Kelto/Runtime/Kelto.h
  Runtime/Kelto/Runtime/KeltoDeclare.h
  Runtime/Kelto/Runtime/KeltoFwd.h
  Runtime/Kelto/System/Collections/Generic/Comparer.h
  Runtime/Kelto/System/Collections/Generic/Dictionary.h
  Runtime/Kelto/System/Collections/Generic/List.h
  Runtime/Kelto/System/Collections/Generic/Queue.h
  Runtime/Kelto/System/Collections/Generic/SortedList.h
  Runtime/Kelto/System/Collections/IEnumerator.h
  Runtime/Kelto/System/CorlibClasses.h
  Runtime/Kelto/System/DateTime.h
  Runtime/Kelto/System/Delegate.h
  Runtime/Kelto/System/Net/Sockets/Socket.h
  Runtime/Kelto/System/Object.h
  Runtime/Kelto/System/Threading/Thread.h
  Runtime/Kelto/System/WeakReference.h
  LudraEngine/Color.h
  LudraEngine/Component.h
  LudraEngine/GameObject.h
  LudraEngine/Object.h
  LudraEngine/Quaternion.h
  LudraEngine/Vector3.h
  LudraEngine/Vector4.h
  LudraEngine/YieldInstructions.h
  vask/core/ArraySegment.h
  vask/core/BytesList.h
  vask/core/MessageMapping.h
  vask/core/ProtoEx.h
  vask/core/ProtoExTags.h
  vask/core/ProtoHelper.h
  vask/dto/DTO.h
  vask/zuv/ZuvClock.h
  vask/zuv/basal/CResult.h
  vask/zuv/basal/ED.h
  vask/zuv/basal/Properties.h
  vask/zuv/basal/domain/Awards.h
  vask/zuv/basal/domain/DomainHost.h
  vask/zuv/basal/domain/ItemModel.h
  vask/zuv/basal/domain/ItemTypes.h
  vask/zuv/basal/domain/Vocabularies.h
  vask/zuv/basal/domain/ZuvActions.h
  vask/zuv/basal/domain/ZuvProtoExIDs.h
  vask/zuv/basal/fiber/Config.h
  vask/zuv/basal/fiber/Fiber.h
  vask/zuv/basal/fiber/FiberManager.h
  vask/zuv/basal/netx/NetClient.h
  vask/zuv/basal/netx/NetHandler.h
  vask/zuv/basal/netx/ZuvRequest.h
  vask/zuv/basal/netx/ZuvResponse.h
  vask/zuv/basal/server/SOHandler.h
  vask/zuv/basal/server/ZuvServer.h
  vask/zuv/basal/view/ZuvScreenUtil.h
  vask/zuv/context/Zuv.h
  vask/zuv/core/AppContext.h
  vask/zuv/core/Event.h
  vask/zuv/basal/shared/MainEvents.h
  vask/zuv/basal/shared/MainTypes.h
)
