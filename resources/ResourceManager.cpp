#include "ResourceManager.h"

#include "AsciiCase.h"
#include "Assert.h"
#include "LODFile.h"
#include "TextResource.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {

const char kBitmapArchiveName[13] = "cvbitmap.lod";
const char kSpriteArchiveName[13] = "cvsprite.lod";
const size_t kMaxFolderLength = 4095;

struct TManagerState {
    std::string folder;
    LODFile bitmaps;
    LODFile sprites;
    bool bitmapsOpened = false;
    bool spritesOpened = false;
    // Why the archives of the last Open could not be used, one line each.
    std::string openErrors;
    // A cache entry: a resource under its own name, or an alias (another key
    // for a resource that has an entry of its own). An unshared resource is
    // never aliased nor recorded for a range (see IsUnshared).
    struct TEntry {
        resource *r;
        bool alias;
        bool unshared;
    };
    std::map<ResourceManager::TCacheMapKey, TEntry> cache;
    // The alias keys of each cached resource that has any.
    std::map<const resource *, std::vector<ResourceManager::TCacheMapKey>> aliases;
    // What the getters made from stored ranges (null: refused as damaged),
    // and the range each cached resource is recorded for (it is made from one).
    std::map<ResourceManager::TStoredRange, resource *> ranges;
    std::map<const resource *, ResourceManager::TStoredRange> rangesOf;
    uint64_t membersDecoded = 0;
    // Resources expunged from the cache while still held: their holders'
    // last Dispose deletes them.
    std::set<resource *> detached;
    // The full member names of cached resources, where they were given.
    std::map<const resource *, std::string> memberNames;
};

// Built on first use and never destroyed, so that handles in other static
// objects can still give their references back while the process ends.
TManagerState &state()
{
    static TManagerState *s = new TManagerState;
    return *s;
}

// A resource leaving the cache: deleted when nobody holds it, else kept for
// its holders, whose last Dispose deletes it.
void detach(resource *r)
{
    TManagerState &s = state();
    if (r->GetReferenceCount() > 0) {
        s.detached.insert(r);
    } else {
        s.memberNames.erase(r);
        delete r;
    }
}

const char *bitmapKindWord(int32_t kind)
{
    switch (kind) {
    case rtNone: return "null";
    case rtData: return "data";
    case rtText: return "text";
    case rtBitmap8: return "bitmap8";
    case rtBitmap24: return "bitmap24";
    case rtBitmap16: return "bitmap16";
    case rtBitmap565: return "bitmap565";
    case rtBitmap555: return "bitmap555";
    case rtBitmap1555: return "bitmap1555";
    case rtMidi: return "midi";
    case rtFont: return "font";
    case rtPalette: return "palette";
    default: return nullptr;
    }
}

const char *spriteKindWord(int32_t kind)
{
    switch (kind) {
    case rtSprite: return "sprite";
    case rtSpriteDef: return "spritedef";
    case rtCreature: return "creature";
    case rtAdvObj: return "advobj";
    case rtHero: return "hero";
    case rtTileset: return "tileset";
    case rtPointer: return "pointer";
    case rtInterface: return "interface";
    case rtSpriteFrame: return "sprite frame";
    case rtCombatHero: return "combat hero";
    case rtAdvMask: return "advmask";
    default: return nullptr;
    }
}

std::string kindWord(int32_t kind, bool spriteArchive)
{
    const char *word = spriteArchive ? spriteKindWord(kind) : bitmapKindWord(kind);
    if (word)
        return word;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(kind));
    return hex;
}

// Forgets the aliases and range records of a resource leaving the cache.
void forgetSharing(const resource *r)
{
    TManagerState &s = state();
    auto a = s.aliases.find(r);
    if (a != s.aliases.end()) {
        for (const ResourceManager::TCacheMapKey &key : a->second)
            s.cache.erase(key);
        s.aliases.erase(a);
    }
    auto g = s.rangesOf.find(r);
    if (g != s.rangesOf.end()) {
        s.ranges.erase(g->second);
        s.rangesOf.erase(g);
    }
}

// Reads the whole bitmap-archive member of that directory type; false
// (reported as missing) otherwise. The member is selected first (a
// compressed one is inflated then, growing with what it holds), so a member
// that only claims a large size costs nothing before it is refused.
template <class TBytes>
bool readWholeMember(const char *name, int32_t type, TBytes &bytes)
{
    LODFile &lod = state().bitmaps;
    const LODEntry *e = lod.getItemIndex(name);
    if (!e || e->type != type)
        return false;
    const int32_t size = e->size;
    if (!lod.pointAt(name))
        return false;
    bytes.resize(static_cast<size_t>(size));
    return lod.read(bytes.data(), size) == 0;
}

} // namespace

// ---------------------------------------------------------------- cache key

ResourceManager::TCacheMapKey::TCacheMapKey(const char *name)
{
    std::memset(key, 0, sizeof key);
    if (name)
        std::strncpy(key, name, 12);
}

bool ResourceManager::TCacheMapKey::operator<(const TCacheMapKey &other) const
{
    return asciiCaseCompare(key, other.key) < 0;
}

bool ResourceManager::TStoredRange::operator<(const TStoredRange &other) const
{
    if (spriteArchive != other.spriteArchive)
        return spriteArchive < other.spriteArchive;
    if (offset != other.offset)
        return offset < other.offset;
    if (size != other.size)
        return size < other.size;
    if (compressed != other.compressed)
        return compressed < other.compressed;
    return std::strcmp(getter, other.getter) < 0;
}

// ---------------------------------------------------------------- set-up

void ResourceManager::SetPath(const char *folder)
{
    std::string &f = state().folder;
    f = folder ? folder : "";
    if (f.size() > kMaxFolderLength)
        f.resize(kMaxFolderLength);
}

const char *ResourceManager::GetPath()
{
    return state().folder.c_str();
}

namespace {

// Opens one archive; an archive that cannot be used is reported once, with
// the reason, before anything asks for its members.
bool openArchive(LODFile &lod, const char *archiveName)
{
    TManagerState &s = state();
    const std::string path = s.folder + archiveName;
    int result;
    try {
        result = lod.open(path.c_str(), 1);
    } catch (const std::exception &e) {  // never out of Open
        lod.clear();
        result = LODFile::kDamaged;
    }
    if (result == LODFile::kNoError)
        return true;
    std::string reason = "the archive '" + path + "' cannot be used: " +
                         (lod.openError().empty() ? std::string(LODFile::getErrorString(result)) : lod.openError()) +
                         ".";
    s.openErrors += (s.openErrors.empty() ? "" : "\n") + reason;
    ResourceManager::PrintFramed("ResourceManager::Open: " + reason);
    return false;
}

} // namespace

bool ResourceManager::Open(bool sprites, bool bitmaps)
{
    TManagerState &s = state();
    s.openErrors.clear();
    // The ranges recorded belong to the archives open so far.
    s.ranges.clear();
    s.rangesOf.clear();
    // LODFile::open closes the archive it holds before it tries the new
    // file: when that fails, the archive opened earlier is gone too, and its
    // flag must not go on claiming it is there.
    if (bitmaps)
        s.bitmapsOpened = openArchive(s.bitmaps, kBitmapArchiveName);
    if (sprites)
        s.spritesOpened = openArchive(s.sprites, kSpriteArchiveName);
    return !((bitmaps && !s.bitmapsOpened) || (sprites && !s.spritesOpened));
}

const std::string &ResourceManager::GetOpenError()
{
    return state().openErrors;
}

void ResourceManager::Close()
{
    Expunge();
    state().bitmapsOpened = false;
    state().spritesOpened = false;
}

LODFile &ResourceManager::BitmapArchive()
{
    return state().bitmaps;
}

LODFile &ResourceManager::SpriteArchive()
{
    return state().sprites;
}

// ---------------------------------------------------------------- cache

resource *ResourceManager::PeekCache(const char *name)
{
    auto &cache = state().cache;
    auto it = cache.find(TCacheMapKey(name));
    return it == cache.end() ? nullptr : it->second.r;
}

resource *ResourceManager::FindInCache(const char *name)
{
    resource *r = PeekCache(name);
    if (r)
        r->AddRef();
    return r;
}

bool ResourceManager::AddToCache(resource *r, const char *memberName, bool unshared)
{
    CV_ASSERT(*r->get_Name() != 0);
    const bool inserted =
        state().cache.emplace(TCacheMapKey(r->get_Name()), TManagerState::TEntry{r, false, unshared}).second;
    r->AddRef();
    if (inserted && memberName)
        state().memberNames[r] = memberName;
    return inserted;
}

std::string ResourceManager::CachedMemberName(const resource *r)
{
    const auto &names = state().memberNames;
    auto it = names.find(r);
    return it != names.end() ? it->second : std::string(r->get_Name());
}

bool ResourceManager::RemoveFromCacheAndDelete(resource *r)
{
    TManagerState &s = state();
    auto it = s.cache.find(TCacheMapKey(r->get_Name()));
    if (it != s.cache.end() && it->second.r == r && !it->second.alias) {
        s.cache.erase(it);
        forgetSharing(r);
    } else if (!s.detached.erase(r)) {
        return false;
    }
    s.memberNames.erase(r);
    delete r;
    return true;
}

std::vector<resource *> ResourceManager::CachedResources()
{
    std::vector<resource *> list;
    for (const auto &entry : state().cache)
        if (!entry.second.alias)
            list.push_back(entry.second.r);
    return list;
}

bool ResourceManager::AddAlias(const char *name, resource *r)
{
    if (!name || !*name || !r)
        return false;
    TManagerState &s = state();
    auto own = s.cache.find(TCacheMapKey(r->get_Name()));
    if (own == s.cache.end() || own->second.r != r || own->second.alias || own->second.unshared)
        return false;
    const TCacheMapKey key(name);
    if (!s.cache.emplace(key, TManagerState::TEntry{r, true, false}).second)
        return false;
    s.aliases[r].push_back(key);
    return true;
}

bool ResourceManager::IsUnshared(const resource *r)
{
    if (!r)
        return false;
    const auto &cache = state().cache;
    auto it = cache.find(TCacheMapKey(r->get_Name()));
    return it != cache.end() && it->second.r == r && !it->second.alias && it->second.unshared;
}

void ResourceManager::DropKey(const char *name)
{
    TManagerState &s = state();
    const TCacheMapKey key(name);
    auto it = s.cache.find(key);
    if (it == s.cache.end())
        return;
    const TManagerState::TEntry entry = it->second;
    s.cache.erase(it);
    if (entry.alias) {
        std::vector<TCacheMapKey> &keys = s.aliases[entry.r];
        for (auto k = keys.begin(); k != keys.end(); ++k)
            if (!(*k < key) && !(key < *k)) {
                keys.erase(k);
                break;
            }
        return;
    }
    forgetSharing(entry.r);
    detach(entry.r);
}

resource *ResourceManager::PeekStoredRange(const TStoredRange &range, bool *refused)
{
    const auto &ranges = state().ranges;
    auto it = ranges.find(range);
    *refused = it != ranges.end() && !it->second;
    return it == ranges.end() ? nullptr : it->second;
}

void ResourceManager::RecordStoredRange(const TStoredRange &range, resource *r)
{
    TManagerState &s = state();
    if (s.ranges.emplace(range, r).second && r)
        s.rangesOf.emplace(r, range);
}

uint64_t ResourceManager::MembersDecoded()
{
    return state().membersDecoded;
}

void ResourceManager::CountMemberDecoded()
{
    ++state().membersDecoded;
}

void ResourceManager::Dispose(resource *r)
{
    if (!r)
        return;
    if (r->Release() != 0)
        return;
    RemoveFromCacheAndDelete(r);
}

void ResourceManager::Expunge()
{
    TManagerState &s = state();
    for (auto &entry : s.cache)
        if (!entry.second.alias) // an alias's resource is handled at its own entry
            detach(entry.second.r);
    s.cache.clear();
    s.aliases.clear();
    s.ranges.clear();
    s.rangesOf.clear();
}

bool ResourceManager::Report(const char *path)
{
    FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    // One line per key: an alias shows the name of the resource it points at.
    for (const auto &entry : state().cache) {
        const resource *r = entry.second.r;
        std::fprintf(f, "%13s: %13s 0x%08x %d\n", entry.first.key, r->get_Name(),
                     static_cast<unsigned>(r->get_resType()), static_cast<int>(r->GetReferenceCount()));
    }
    return std::fclose(f) == 0;
}

// ---------------------------------------------------------------- messages

void ResourceManager::PrintFramed(const std::string &text)
{
    std::printf("\n------------------------------\n%s\n------------------------------\n\n", text.c_str());
}

std::string ResourceManager::MissingResourceText(const char *getterWord, EResourceType kind, const char *name,
                                                 bool spriteArchive)
{
    std::string text = "ResourceManager::";
    text += getterWord;
    text += " could not find the '";
    text += kindWord(kind, spriteArchive);
    text += "' resource '";
    text += name ? name : "";
    text += "' in the file '";
    text += state().folder;
    text += spriteArchive ? kSpriteArchiveName : kBitmapArchiveName;
    text += "'.";
    return text;
}

void ResourceManager::ReportMissing(const char *getterWord, EResourceType kind, const char *name, bool spriteArchive)
{
    // An archive that could not be opened was reported once by Open; its
    // members are not reported one by one.
    const TManagerState &s = state();
    if (!(spriteArchive ? s.spritesOpened : s.bitmapsOpened) && !s.openErrors.empty())
        return;
    PrintFramed(MissingResourceText(getterWord, kind, name, spriteArchive));
}

void ResourceManager::ReportClash(const char *getterWord, const char *name, const resource *cached)
{
    std::string text = "ResourceManager::";
    text += getterWord;
    text += " cannot load '";
    text += name;
    text += "': the name is in use by the loaded resource '";
    text += cached->get_Name();
    text += "' of another kind.";
    PrintFramed(text);
}

// ---------------------------------------------------------------- getters

TGenericResource *ResourceManager::GetResource(const char *name)
{
    bool clash;
    if (TGenericResource *hit = FindInCacheAs<TGenericResource>(name, "GetResource", &clash))
        return hit;
    if (clash)
        return nullptr;
    std::vector<unsigned char> bytes;
    const bool ok = readWholeMember(name, rtData, bytes);
    if (!ok) {
        ReportMissing("GetResource", rtData, name, false);
        return nullptr;
    }
    TGenericResource *r = new TGenericResource(name, static_cast<int32_t>(bytes.size()), bytes.data());
    AddToCache(r);
    return r;
}

namespace {

// The text and the spreadsheet getter: the cached table of class T, else the
// member read from the bitmap archive and cut as a T.
template <class T>
T *getTextMemberAs(const char *name)
{
    bool clash;
    if (T *hit = ResourceManager::FindInCacheAs<T>(name, "GetResource", &clash))
        return hit;
    if (clash)
        return nullptr;
    std::vector<char> bytes;
    if (!readWholeMember(name, rtText, bytes)) {
        ResourceManager::ReportMissing("GetResource", rtText, name, false);
        return nullptr;
    }
    T *r = new T(name, static_cast<int32_t>(bytes.size()), bytes.data());
    ResourceManager::AddToCache(r);
    return r;
}

} // namespace

TTextResource *ResourceManager::GetText(const char *name)
{
    return getTextMemberAs<TTextResource>(name);
}

TSpreadsheetResource *ResourceManager::GetSpreadsheet(const char *name)
{
    return getTextMemberAs<TSpreadsheetResource>(name);
}

// ---------------------------------------------------------------- raw access

bool ResourceManager::PointToSpriteResource(const char *name)
{
    return state().sprites.pointAt(name);
}

bool ResourceManager::PointToBitmapResource(const char *name)
{
    return state().bitmaps.pointAt(name);
}

bool ResourceManager::IsSpriteResourceListed(const char *name)
{
    return state().sprites.getItemIndex(name) != nullptr;
}

int ResourceManager::ReadFromSpriteResource(void *dst, int len)
{
    return state().sprites.read(dst, len);
}

int ResourceManager::ReadFromBitmapResource(void *dst, int len)
{
    return state().bitmaps.read(dst, len);
}

int32_t ResourceManager::GetBitmapResourceSize(const char *name)
{
    const LODEntry *e = state().bitmaps.getItemIndex(name);
    return e ? e->size : -1;
}
