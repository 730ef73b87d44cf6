/*
 * Keeps secrets as items found by service and account, in memory and, unless the store is
 * memory-only or not writable, in one text file. The public methods that touch the items take the
 * mutex, call LoadKeychain, work on the shared list and, after a change, rewrite the whole file
 * through SaveKeychain. A running count of encoded bytes lets Add refuse an item before the file
 * would outgrow its limit. Decoding is strict: a single bad line rejects the whole text.
 */
#include "PlatformDependent/CommonApple/Keychain.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "PlatformDependent/CommonApple/StoreFiles.h"

// The file: a header line, then one item a line, in the order they were
// added: service, account and value separated by one blank, each escaping
// "%", blanks and control bytes as %XX. Anything else is a damaged file.

namespace keychainfile
{
namespace
{
constexpr const char* kHeader = "LudraKeychain 1";

// Reads one field and moves p past it and its blank, so calls must follow the order of the line.
// The last field runs to the line's end, and a further blank in it fails the byte check below,
// which rejects lines with a fourth field.
bool Field(const char*& p, const char* end, bool last, std::string& out)
{
    const char* stop = last ? end : static_cast<const char*>(std::memchr(p, ' ', size_t(end - p)));
    if (stop == nullptr || stop == p)
        return false;
    for (const char* c = p; c < stop; ++c)
    {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
        // fail as control bytes.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    if (!storefiles::Unescape(p, stop, out) || out.empty())
        return false;
    p = last ? stop : stop + 1;
    return true;
}
}  // namespace

// Must agree byte for byte with what Encode writes for an item; the three ones are two blanks and
// the newline. Service "a", account "b" and value "c d" give "a b c%20d" and a newline:
// 1+1+1+1+5+1 = 10.
size_t EncodedSize(const KeychainItem& item)
{
    return storefiles::EscapedSize(item.service) + 1 + storefiles::EscapedSize(item.account) + 1 +
           storefiles::EscapedSize(item.value) + 1;
}

std::string Encode(const std::vector<KeychainItem>& items)
{
    std::string text = kHeader;
    text += '\n';
    for (const KeychainItem& item : items)
    {
        storefiles::Escape(item.service, text);
        text += ' ';
        storefiles::Escape(item.account, text);
        text += ' ';
        storefiles::Escape(item.value, text);
        text += '\n';
    }
    return text;
}

namespace
{
bool DecodeInto(const std::string& text, std::vector<KeychainItem>& items)
{
    items.clear();
    const size_t headerEnd = text.find('\n');
    // Also fails when there is no newline at all, since npos differs from the header's length.
    if (headerEnd != std::strlen(kHeader) || text.compare(0, headerEnd, kHeader) != 0)
        return false;
    std::set<std::pair<std::string, std::string>> seen;
    size_t position = headerEnd + 1;
    while (position < text.size())
    {
        const size_t end = text.find('\n', position);
        // Each item ends in a newline, so a last line without one means the text was cut short.
        if (end == std::string::npos)
            return false;
        const char* p = text.data() + position;
        const char* lineEnd = text.data() + end;
        position = end + 1;
        KeychainItem item;
        if (!Field(p, lineEnd, false, item.service) || !Field(p, lineEnd, false, item.account) ||
            !Field(p, lineEnd, true, item.value))
            return false;
        // Add refuses a second item with the same service and account, so a repeated pair counts
        // as damage.
        if (!seen.emplace(item.service, item.account).second)
            return false;
        items.push_back(std::move(item));
    }
    return true;
}
}  // namespace

bool Decode(const std::string& text, std::vector<KeychainItem>& items)
{
    if (DecodeInto(text, items))
        return true;
    // Damage in the third line would leave two items decoded; clearing them keeps a caller from
    // taking part of a file for the whole.
    items.clear();
    return false;
}
}  // namespace keychainfile

namespace
{
struct KeychainStore
{
    std::vector<KeychainItem> items;
    // The size Encode would produce for the items, header included. Whatever adds or removes an
    // item must adjust it.
    size_t fileBytes = 0;
    storefiles::StorePlace place;
};

// Guards the one store. The helpers below do not lock, so their callers must hold it.
std::recursive_mutex gKeychainMutex;

// Never destroyed: used until the process ends.
KeychainStore& KeychainState()
{
    static KeychainStore* store = new KeychainStore();
    return *store;
}

size_t KeychainHeaderBytes()
{
    // The header text and its newline, 15 + 1 = 16 bytes. The text repeats kHeader and has to
    // change with it.
    return std::strlen("LudraKeychain 1") + 1;
}

std::string KeychainPath(const KeychainStore& store)
{
    return store.place.Path("Keychain");
}

// Does nothing when BeginLoad returns false, so callers can run it before each access.
void LoadKeychain(KeychainStore& store)
{
    if (!store.place.BeginLoad())
        return;
    store.items.clear();
    // Set before the memory-only return, so the size limit counts the same way with and without a
    // file.
    store.fileBytes = KeychainHeaderBytes();
    if (store.place.memoryOnly)
        return;
    std::vector<KeychainItem> items;
    // The items arrive through the callback; if the text does not decode, the list is empty and so
    // is the keychain.
    storefiles::LoadFile(KeychainPath(store), Keychain::kMaxFileBytes, "Keychain",
                         [&](const std::string& text) { return keychainfile::Decode(text, items); },
                         store.place.writable);
    for (const KeychainItem& item : items)
        store.fileBytes += keychainfile::EncodedSize(item);
    store.items = std::move(items);
}

// Every change is written at once, as the platform's keychain keeps it.
void SaveKeychain(KeychainStore& store)
{
    // In these cases a change lives in memory only.
    if (store.place.memoryOnly || !store.place.writable)
        return;
    // Mode 0600 lets only the file's owner read or write the secrets.
    storefiles::WriteFileAtomically(KeychainPath(store), keychainfile::Encode(store.items), 0600, "Keychain");
}

std::vector<KeychainItem>::iterator FindKeychainItem(KeychainStore& store, const std::string& service, const std::string& account)
{
    return std::find_if(store.items.begin(), store.items.end(),
                        [&](const KeychainItem& i) { return i.service == service && i.account == account; });
}
}  // namespace

Keychain& Keychain::Default()
{
    static Keychain* keychain = new Keychain();
    return *keychain;
}

void Keychain::UseMemory()
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainState().place.UseMemory();
}

void Keychain::UseFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainState().place.UseFile(path);
}

std::string Keychain::FilePath()
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    return KeychainPath(KeychainState());
}

std::optional<std::string> Keychain::Find(const std::string& service, const std::string& account) const
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainStore& store = KeychainState();
    LoadKeychain(store);
    auto found = FindKeychainItem(store, service, account);
    // Returns a copy of the value, which stays valid after the lock is released and the item is
    // deleted.
    return found != store.items.end() ? std::optional<std::string>(found->value) : std::nullopt;
}

std::vector<KeychainItem> Keychain::List(const std::string& service) const
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainStore& store = KeychainState();
    LoadKeychain(store);
    std::vector<KeychainItem> items;
    for (const KeychainItem& item : store.items)
    {
        if (item.service == service)
            items.push_back(item);
    }
    return items;
}

// Never overwrites: to change a value, the caller deletes the item first and then adds it again.
bool Keychain::Add(const std::string& service, const std::string& account, const std::string& value)
{
    // Field rejects an empty field, so storing one would make the whole file fail to decode at the
    // next load.
    if (service.empty() || account.empty() || value.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainStore& store = KeychainState();
    LoadKeychain(store);
    if (FindKeychainItem(store, service, account) != store.items.end())
        return false;
    KeychainItem item {service, account, value};
    const size_t bytes = keychainfile::EncodedSize(item);
    // LoadKeychain passes the same limit when it reads, so the file must not grow past it. An item
    // that fills it exactly still fits.
    if (store.fileBytes + bytes > kMaxFileBytes)
        return false;
    store.fileBytes += bytes;
    store.items.push_back(std::move(item));
    SaveKeychain(store);
    return true;
}

bool Keychain::Delete(const std::string& service, const std::string& account)
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainStore& store = KeychainState();
    LoadKeychain(store);
    auto found = FindKeychainItem(store, service, account);
    if (found == store.items.end())
        return false;
    // Has to come before the erase, which invalidates the iterator.
    store.fileBytes -= keychainfile::EncodedSize(*found);
    store.items.erase(found);
    SaveKeychain(store);
    return true;
}

size_t Keychain::Count() const
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    KeychainStore& store = KeychainState();
    LoadKeychain(store);
    return store.items.size();
}

void Keychain::DiscardMemory()
{
    std::lock_guard<std::recursive_mutex> lock(gKeychainMutex);
    // Clearing the flag makes the next access ask for a load again. Nothing is written here, and
    // fileBytes can stay as it is because a load sets it anew.
    KeychainState().place.loaded = false;
    KeychainState().items.clear();
}
