// Feeds arbitrary bytes to the readers of the domain models' outside data:
// the first byte chooses the reader, the rest is its input. Exactly 2: demand
// records back to back, read from a window that ends a few bytes early, each
// written and read again. Otherwise even: a table in the binary form (row
// count, then rows in the message format) read from a window that ends a few
// bytes before the array does, so that a row reading past it is caught; odd:
// a JSON item table loaded into a registry, whose rows are then looked up by
// id, alias and kind. Raises of the readers' own kinds are the expected
// answer to damaged data; a window moved outside its array, or a loader that
// raises, is a fault.
#include <cstdint>
#include <cstring>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace domainfuzz
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv::basal::domain;

class Row : public ItemModel, public XSerializable
{
    KELTO_SCRIPT_CLASS(ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<XSerializable>()).Attribute(vask::core::ProtoExContract(59990002)))
public:
    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, Levels, .Attribute(vask::core::ProtoExField(4)));
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    ZuvItemType get_ItemType() override { return ZuvItemTypes::ForItemID(ItemID); }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Name; }
    vask::core::BytesList* Serialize() override { return ModelBinary::Serialize(this); }
    void Deserialize(vask::core::ArraySegment& window) override { ModelBinary::Deserialize(this, window); }
};

Kelto::Handle<System::Collections::Generic::Dictionary<System::Object*, System::Object*>> g_Domains;
Kelto::Handle<vask::core::ByteArray> g_Table;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    g_Domains = Kelto::Handle<System::Collections::Generic::Dictionary<System::Object*, System::Object*>>(
        Kelto::New<System::Collections::Generic::Dictionary<System::Object*, System::Object*>>());
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        return g_Domains.Get()->TryGetValue(key, found) ? found : nullptr;
    }));
    DomainHost::SetTables(
        DomainHost::TableBytes::FromLambda([](System::String*) -> vask::core::ByteArray* { return g_Table.Get(); }));
}

void ReadBinary(vask::core::ByteArray* bytes)
{
    const int32_t tail = bytes->m_Length > 3 ? 3 : 0;
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length - tail};
    auto* package = Kelto::New<SerializableModelPackage<Row>>();
    try
    {
        package->Deserialize(window);
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    if (window.offset < 0 || window.count < 0 || window.offset + window.count != bytes->m_Length - tail)
        __builtin_trap();
    // What was read writes again (a row too large for the writer's buffer is refused).
    try
    {
        package->Serialize();
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
}

void LoadText(vask::core::ByteArray* bytes)
{
    auto* owner = Kelto::New<ItemModelOwner>();
    g_Domains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<ItemModelOwner>()), owner);
    g_Table = Kelto::Handle<vask::core::ByteArray>(bytes);
    // The loader never raises; a raise here ends the run as a fault.
    auto* package = DomainUtil::AddItemModelsByText<Row>(Kelto::Str("Table"));
    if (package == nullptr)
        return;
    for (int32_t i = 0; i < package->get_ModelList()->get_Count(); ++i)
    {
        Row* row = package->get_ModelList()->get_Item(i);
        ItemModel* found = nullptr;
        if (!owner->TryGetModel(row->ItemID, found))
            __builtin_trap();
        owner->HasModel(row->Alias.Get());
        if (owner->HasModelList(found->get_ItemType()) && owner->getModelList(found->get_ItemType())->get_Count() == 0)
            __builtin_trap();
    }
}

void ReadDemands(vask::core::ByteArray* bytes)
{
    const int32_t tail = bytes->m_Length > 3 ? 3 : 0;
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length - tail};
    for (;;)
    {
        const vask::core::ArraySegment before = window;
        DemandResult* demand = nullptr;
        try
        {
            demand = DemandResult::ForBytes(window);
        }
        catch (const Kelto::ScriptThrow&)
        {
            // A refused record leaves the window where it was.
            if (window.offset != before.offset || window.count != before.count)
                __builtin_trap();
            return;
        }
        const int32_t used = window.offset - before.offset;
        if (used <= 0 || used > DemandResult::kMaxBytes || window.count < 0 || window.offset + window.count != bytes->m_Length - tail)
            __builtin_trap();
        // What was read writes again to the same bytes.
        vask::core::ByteArray* again = demand->Serialize()->ToByteArray();
        vask::core::ArraySegment back{again, 0, again->m_Length};
        DemandResult* reread = DemandResult::ForBytes(back);
        if (back.count != 0 || reread->GetItemID() != demand->GetItemID() || reread->GetExpectValue() != demand->GetExpectValue())
            __builtin_trap();
    }
}
}  // namespace domainfuzz
KELTO_DEFINE_NAMED(domainfuzz::Row, "Fuzz", "DomainRow")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (domainfuzz::Start(), true);
    (void)started;
    if (size == 0 || size > (1u << 20))
        return 0;
    // 2 was a binary table before demands were fuzzed; few inputs start with it.
    const uint8_t mode = data[0] == 2 ? 2 : data[0] % 2;
    auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size - 1));
    if (size > 1)
        std::memcpy(bytes->Elements(), data + 1, size - 1);
    if (mode == 0)
        domainfuzz::ReadBinary(bytes);
    else if (mode == 1)
        domainfuzz::LoadText(bytes);
    else
        domainfuzz::ReadDemands(bytes);
    return 0;
}
