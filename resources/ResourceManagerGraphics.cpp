// The picture, palette, font and sprite getters of the resource manager, the
// installed 16-bit pixel format, giving sprites back, and rebuilding the
// colours of cached resources.
//
// Every member comes from outside: a member whose sizes do not fit its bytes
// is refused and treated like a missing one (the framed message, then the
// default member, else null).

#include "ResourceManager.h"

#include "AsciiCase.h"
#include "Bitmap.h"
#include "CSprite.h"
#include "Error.h"
#include "Font.h"
#include "GraphicsMembers.h"
#include "LODFile.h"
#include "Palette.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

uint32_t ResourceManager::RedMask = 0;
uint32_t ResourceManager::GreenMask = 0;
uint32_t ResourceManager::BlueMask = 0;
int ResourceManager::RedShift = 0;
int ResourceManager::GreenShift = 0;
int ResourceManager::BlueShift = 0;
int ResourceManager::RedBits = 0;
int ResourceManager::GreenBits = 0;
int ResourceManager::BlueBits = 0;
bool ResourceManager::SaturatedGraphicsEasterEgg = false;

namespace {

typedef std::vector<unsigned char> TBytes;

int32_t rdI32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

bool readMember(LODFile &lod, const char *name, TBytes &out)
{
    const LODEntry *e = lod.getItemIndex(name);
    if (!e || e->size < 0)
        return false;
    const int32_t size = e->size;
    if (!lod.pointAt(name))
        return false;
    out.resize(static_cast<size_t>(size));
    return size == 0 || lod.read(out.data(), size) == 0;
}

void shiftAndBits(uint32_t mask, int &shift, int &bits)
{
    shift = bits = 0;
    if (!mask)
        return;
    while (!((mask >> shift) & 1))
        ++shift;
    int high = 31;
    while (!((mask >> high) & 1))
        --high;
    bits = high - shift + 1;
}

TPalette24 paletteFrom768(const unsigned char *rgb)
{
    TPalette24 p(rgb);
    if (ResourceManager::SaturatedGraphicsEasterEgg)
        p.AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    return p;
}

// The 12-byte picture header: pixel data size, width, height. The data size
// must be exactly width x height x bytesPerPixel and lie inside the member
// (with `trailer` more bytes after it).
bool pictureHeader(const TBytes &b, int bytesPerPixel, size_t trailer, int32_t &size, int32_t &w, int32_t &h)
{
    if (b.size() < 12)
        return false;
    size = rdI32(b.data());
    w = rdI32(b.data() + 4);
    h = rdI32(b.data() + 8);
    if (size < 0 || w < 0 || h < 0)
        return false;
    if (w > 65535 || h > 65535 || static_cast<int64_t>(w) * h * bytesPerPixel != size)
        return false;
    return static_cast<uint64_t>(size) + 12 + trailer <= b.size();
}

// The getters that bypass the cache: locate the member (or the default) and
// decode it under the requested name into a resource that the caller owns.
// decode returns null for a damaged member, which then counts as missing.
template <class T>
T *locateAndDecode(const char *name, const char *getterWord, EResourceType kind, const char *defaultName,
                   bool spriteArchive, const std::function<T *(const TBytes &)> &decode)
{
    LODFile &lod = spriteArchive ? ResourceManager::SpriteArchive() : ResourceManager::BitmapArchive();
    TBytes bytes;
    if (readMember(lod, name, bytes)) {
        if (T *r = decode(bytes))
            return r;
    }
    ResourceManager::ReportMissing(getterWord, kind, name, spriteArchive);
    if (!defaultName)
        return nullptr;
    if (readMember(lod, defaultName, bytes)) {
        if (T *r = decode(bytes))
            return r;
    }
    ResourceManager::ReportMissing(getterWord, kind, name, spriteArchive);
    return nullptr;
}

Bitmap24Bit *decodeBitmap24(const char *name, const TBytes &b)
{
    int32_t size, w, h;
    if (!pictureHeader(b, 3, 0, size, w, h))
        return nullptr;
    return new Bitmap24Bit(name, w, h, b.data() + 12, size);
}

TPalette24 *decodePalette24(const TBytes &b)
{
    if (b.size() < 24 + 256 * 4)
        return nullptr;
    TRGBA rgba[256];
    for (int i = 0; i < 256; ++i) {
        const unsigned char *e = b.data() + 24 + 4 * i;
        rgba[i].red = e[0];
        rgba[i].green = e[1];
        rgba[i].blue = e[2];
        rgba[i].alpha = e[3];
    }
    return new TPalette24(rgba);
}

TPalette16 *decodePalette16(const char *name, const TBytes &b)
{
    std::unique_ptr<TPalette24> p24(decodePalette24(b));
    if (!p24)
        return nullptr;
    if (ResourceManager::SaturatedGraphicsEasterEgg)
        p24->AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    return new TPalette16(name, *p24, ResourceManager::RedBits, ResourceManager::RedShift, ResourceManager::GreenBits,
                          ResourceManager::GreenShift, ResourceManager::BlueBits, ResourceManager::BlueShift);
}

// The sprite decoder's frames live in the manager's cache.
class TCacheFrameStore : public TSpriteFrameStore {
public:
    CSpriteFrame *Find(const char *name) override
    {
        bool clash = false;
        CSpriteFrame *f = ResourceManager::FindInCacheAs<CSpriteFrame>(name, "GetSprite", &clash);
        if (clash)
            throw TRuntimeError("ResourceManager", __LINE__, std::string("frame name taken: ") + name);
        return f;
    }
    void Add(CSpriteFrame *frame) override { ResourceManager::AddToCache(frame); }
    void Release(CSpriteFrame *frame) override { ResourceManager::Dispose(frame); }
    void AddName(CSpriteFrame *frame, const char *name) override
    {
        ResourceManager::AddAlias(name, frame);
        frame->AddRef();
    }
};

TSpritePixelFormat installedFormat()
{
    TSpritePixelFormat f;
    f.redBits = ResourceManager::RedBits;
    f.redShift = ResourceManager::RedShift;
    f.greenBits = ResourceManager::GreenBits;
    f.greenShift = ResourceManager::GreenShift;
    f.blueBits = ResourceManager::BlueBits;
    f.blueShift = ResourceManager::BlueShift;
    f.saturate = ResourceManager::SaturatedGraphicsEasterEgg;
    return f;
}

} // namespace

Bitmap816 *decodeBitmap816Member(const char *name, const std::vector<unsigned char> &b)
{
    int32_t size, w, h;
    if (!pictureHeader(b, 1, 768, size, w, h))
        return nullptr;
    TPalette24 p24 = paletteFrom768(b.data() + 12 + size);
    TPalette16 p16(p24, ResourceManager::RedBits, ResourceManager::RedShift, ResourceManager::GreenBits,
                   ResourceManager::GreenShift, ResourceManager::BlueBits, ResourceManager::BlueShift);
    std::vector<unsigned char> px(b.begin() + 12, b.begin() + 12 + size);
    Bitmap816 *bm = new Bitmap816(name, w, h, px.data(), p16, size);
    bm->SetPalette(p24);
    return bm;
}

Bitmap24Bit *decodeBitmap24Member(const char *name, const std::vector<unsigned char> &b)
{
    return decodeBitmap24(name, b);
}

TPalette16 *decodePaletteMember(const char *name, const std::vector<unsigned char> &b)
{
    return decodePalette16(name, b);
}

TPalette24 *decodePalette24Member(const std::vector<unsigned char> &b)
{
    return decodePalette24(b);
}

font *decodeFontMember(const char *name, const std::vector<unsigned char> &b)
{
    if (b.size() < font::kSpecSize)
        return nullptr;
    font::TFontSpec spec;
    std::memcpy(spec.bytes, b.data(), font::kSpecSize);
    const int glyphCount = static_cast<int>(b.size() - font::kSpecSize);
    font *f = new font(name, spec, glyphCount, b.data() + font::kSpecSize);
    if (f->GlyphsLost())
        return f; // the caller decides (the getter gives null)
    if (!f->IsWellFormed()) {
        delete f;
        return nullptr;
    }
    return f;
}

// ---------------------------------------------------------------- pixel format

void ResourceManager::SetPixelFormat(uint32_t red, uint32_t green, uint32_t blue)
{
    CSprite::SetPixelFormat(red, green, blue);
    Bitmap16Bit::SetPixelFormat(red, green, blue);
    TPalette16::SetPixelFormat(red, green, blue);
    RedMask = red;
    GreenMask = green;
    BlueMask = blue;
    shiftAndBits(red, RedShift, RedBits);
    shiftAndBits(green, GreenShift, GreenBits);
    shiftAndBits(blue, BlueShift, BlueBits);
}

// ---------------------------------------------------------------- getters

namespace {

// What a cached getter reports and falls back to.
struct TGetterTraits {
    const char *getterWord;
    EResourceType kind;
    const char *defaultName; // or null
    bool spriteArchive;
};

// The cached resource of that key as a T with one reference added, or null.
// A resource of another class under the key sets *clash; it is not reported
// here, since the getters treat such a name as missing.
template <class T>
T *cachedAs(const char *name, bool *clash)
{
    *clash = false;
    resource *r = ResourceManager::PeekCache(name);
    if (!r)
        return nullptr;
    T *t = dynamic_cast<T *>(r);
    if (!t) {
        *clash = true;
        return nullptr;
    }
    t->AddRef();
    return t;
}

// A new resource that the cache did not take (its key was taken while it
// was built): its reference and the resource itself are given back.
template <class T>
void discardUncached(T *r)
{
    r->Release();
    delete r;
}

// A sprite also gives back the references its frames hold.
template <>
void discardUncached<CSprite>(CSprite *s)
{
    for (int slot = 0; slot < s->GetNumSeqs(); ++slot)
        for (int i = 0; i < s->GetNumFrames(slot); ++i)
            if (CSpriteFrame *f = s->GetFrame(slot, i))
                ResourceManager::Dispose(static_cast<resource *>(f));
    s->Release();
    delete s;
}

// Inserts a new resource read from the member memberName with the caller's
// reference; false (the resource given back) when the cache does not take it.
template <class T>
bool cacheNew(T *r, const char *memberName, bool unshared = false)
{
    if (ResourceManager::AddToCache(r, memberName, unshared))
        return true;
    discardUncached(r);
    return false;
}

template <class T>
using TDecode = std::function<T *(const char *asName, const TBytes &)>;

// The resource of the member `member` with one reference added: the one this
// getter already made from the member's stored range while it is cached
// (asName then becomes one more key of it), else the member decoded under
// asName and cached (and recorded for its range). Null when the member is
// missing, or cannot be read (its entry alone is at fault: the range may
// still serve the other entries at it), or damaged: its range is then
// recorded as refused, and is not decoded again for any name until the
// cache is emptied (a sprite refused because a frame's name was held by
// another kind stays refused too). Null, with *taken set, when the cache
// does not take the new resource.
template <class T>
T *memberResource(const char *member, const char *asName, const TGetterTraits &g, const TDecode<T> &decode,
                  bool *taken)
{
    *taken = false;
    LODFile &lod = g.spriteArchive ? ResourceManager::SpriteArchive() : ResourceManager::BitmapArchive();
    if (!lod.pointAt(member))
        return nullptr;
    const LODEntry &e = lod.entry(lod.currentIndex());
    // Only the default member (read for every missing name) and an offset
    // that other entries start at too can be read under another name: the
    // others have nothing to share or record.
    const bool shared = lod.offsetShared(lod.currentIndex()) || (g.defaultName && asciiCaseEqual(member, g.defaultName));
    ResourceManager::TStoredRange range;
    range.getter = g.getterWord;
    range.spriteArchive = g.spriteArchive;
    range.offset = e.offset;
    range.size = e.size;
    range.compressed = e.compressedSize > 0;
    bool refused = false;
    if (resource *known = shared ? ResourceManager::PeekStoredRange(range, &refused) : nullptr) {
        if (T *t = dynamic_cast<T *>(known)) {
            ResourceManager::AddAlias(asName, t); // found by that name from now on
            t->AddRef();
            return t;
        }
    }
    if (refused)
        return nullptr;
    ResourceManager::CountMemberDecoded();
    TBytes bytes(static_cast<size_t>(range.size));
    if (range.size > 0 && lod.read(bytes.data(), range.size) != 0)
        return nullptr; // the file or memory failed, not the bytes
    T *r = decode(asName, bytes);
    if (!r) {
        if (shared)
            ResourceManager::RecordStoredRange(range, nullptr);
        return nullptr;
    }
    if (!cacheNew(r, member)) {
        *taken = true;
        return nullptr;
    }
    if (shared)
        ResourceManager::RecordStoredRange(range, r);
    return r;
}

// The getter's default resource with one reference added: the one resource
// made from the default member, cached under the default's own name (or,
// when the default's stored range was read under another name first, under
// that one). When another kind holds the default's key, the default is
// decoded under asName, the requested name, once: the names missing after
// it share that resource through the default's stored range. An unshared
// resource under the default's key (its holders change it) counts as another
// kind's. Null when asName is null (its key is taken too) in that case, or
// when the default member is missing or damaged.
template <class T>
T *defaultResource(const TGetterTraits &g, const TDecode<T> &decode, const char *asName)
{
    bool clash = ResourceManager::IsUnshared(ResourceManager::PeekCache(g.defaultName));
    if (T *hit = clash ? nullptr : cachedAs<T>(g.defaultName, &clash))
        return hit;
    if (clash && !asName)
        return nullptr;
    bool taken = false;
    return memberResource<T>(g.defaultName, clash ? asName : g.defaultName, g, decode, &taken);
}

// The getter pattern with the cache, sharing one resource per body of bytes:
// - a hit: the name's own resource, or the resource the name is an alias of;
// - a member at a stored range from which this getter made a resource that
//   is still cached: that resource, with the name as one more key of it;
// - else the member decoded under the requested name and cached;
// - a missing or damaged member (or one at a range refused before): the
//   framed missing message, then the getter's default resource, with the
//   name as one more key of it (so a second request for the name is a
//   silent cache hit).
//
// A name whose key the cache holds for a resource of another kind is treated
// as missing: the framed missing message, then the default resource, which
// the name cannot point at (its key is taken). When the default's key is
// taken by another kind too, or the default member is missing or damaged,
// the message comes a second time and the result is null. A missing name
// whose default's key is taken by another kind gets the default decoded
// under its own name, shared by the missing names after it. A resource of the
// wrong class is never handed out.
template <class T>
T *cachedGetter(const char *name, const TGetterTraits &g, const TDecode<T> &decode)
{
    // No member is named "", and nothing can be cached under an empty key:
    // an empty name is missing, like a name of another kind.
    const bool named = name && *name;
    bool clash = !named;
    if (T *hit = named ? cachedAs<T>(name, &clash) : nullptr)
        return hit;
    if (!clash) {
        if (T *r = memberResource<T>(name, name, g, decode, &clash))
            return r;
        // A resource the cache cannot hold under its key would be handed out
        // untracked (never found again, never deleted): such a name counts
        // as taken (clash is set), like one held by another kind.
    }
    ResourceManager::ReportMissing(g.getterWord, g.kind, name, g.spriteArchive);
    if (!g.defaultName)
        return nullptr;
    if (T *d = defaultResource<T>(g, decode, clash ? nullptr : name)) {
        if (!clash)
            ResourceManager::AddAlias(name, d);
        return d;
    }
    ResourceManager::ReportMissing(g.getterWord, g.kind, name, g.spriteArchive);
    return nullptr;
}

// The getter pattern for a resource its holders change (the own getters):
// the name's own resource, never shared. A hit is what the name got before
// (from either getter, unless it was shared: the name then leaves that
// resource to its holders). Else the member, or the default member when it is
// missing or damaged (with the framed message), is decoded under the name and
// cached as unshared. A name whose key is held by another kind gets null,
// after the message twice, like a name without a usable default.
template <class T>
T *ownGetter(const char *name, const TGetterTraits &g, const TDecode<T> &decode)
{
    const bool named = name && *name;
    resource *held = named ? ResourceManager::PeekCache(name) : nullptr;
    if (dynamic_cast<T *>(held) && !ResourceManager::IsUnshared(held))
        ResourceManager::DropKey(name);
    bool clash = !named;
    if (T *hit = named ? cachedAs<T>(name, &clash) : nullptr)
        return hit;
    if (!clash) {
        T *r = locateAndDecode<T>(name, g.getterWord, g.kind, g.defaultName, g.spriteArchive,
                                  [&](const TBytes &b) {
                                      ResourceManager::CountMemberDecoded();
                                      return decode(name, b);
                                  });
        if (!r)
            return nullptr;
        if (cacheNew(r, nullptr, true))
            return r;
    }
    ResourceManager::ReportMissing(g.getterWord, g.kind, name, g.spriteArchive);
    ResourceManager::ReportMissing(g.getterWord, g.kind, name, g.spriteArchive);
    return nullptr;
}

Bitmap16Bit *decodeBitmap16(const char *name, const TBytes &b)
{
    std::unique_ptr<Bitmap24Bit> b24(decodeBitmap24(name, b));
    if (!b24)
        return nullptr;
    if (ResourceManager::SaturatedGraphicsEasterEgg)
        b24->AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    Bitmap16Bit *b16 = new Bitmap16Bit(name, b24->GetWidth(), b24->GetHeight());
    b24->Draw(0, 0, b24->GetWidth(), b24->GetHeight(), b16, 0, 0);
    return b16;
}

// A font whose glyph bytes could not be allocated: GetFont gives null.
struct TGlyphsLost {
};

const TGetterTraits kBitmap8Getter = {"GetBitmap8", rtBitmap8, "default.pcx", false};
const TGetterTraits kBitmap24Getter = {"GetBitmap24", rtBitmap24, "dfault24.pcx", false};
const TGetterTraits kBitmap16Getter = {"GetBitmap16", rtBitmap24, "dfault24.pcx", false};
const TGetterTraits kPaletteGetter = {"GetPalette", rtPalette, "default.pal", false};
const TGetterTraits kFontGetter = {"GetFont", rtFont, "default.fnt", false};
const TGetterTraits kSpriteGetter = {"GetSprite", rtSprite, "default.def", true};

} // namespace

Bitmap816 *ResourceManager::GetBitmap816(const char *name)
{
    return cachedGetter<Bitmap816>(name, kBitmap8Getter, decodeBitmap816Member);
}

Bitmap24Bit *ResourceManager::GetBitmap24(const char *name)
{
    return cachedGetter<Bitmap24Bit>(name, kBitmap24Getter, decodeBitmap24);
}

Bitmap16Bit *ResourceManager::GetBitmap16(const char *name, bool bypass)
{
    if (!bypass)
        return cachedGetter<Bitmap16Bit>(name, kBitmap16Getter, decodeBitmap16);
    const TGetterTraits &g = kBitmap16Getter;
    return locateAndDecode<Bitmap16Bit>(name, g.getterWord, g.kind, g.defaultName, g.spriteArchive,
                                        [name](const TBytes &b) { return decodeBitmap16(name, b); });
}

TPalette16 *ResourceManager::GetPalette(const char *name, bool bypass)
{
    if (!bypass)
        return cachedGetter<TPalette16>(name, kPaletteGetter, decodePalette16);
    const TGetterTraits &g = kPaletteGetter;
    return locateAndDecode<TPalette16>(name, g.getterWord, g.kind, g.defaultName, g.spriteArchive,
                                       [name](const TBytes &b) { return decodePalette16(name, b); });
}

TPalette24 *ResourceManager::GetPalette24(const char *name)
{
    const TGetterTraits &g = kPaletteGetter;
    return locateAndDecode<TPalette24>(name, g.getterWord, g.kind, g.defaultName, g.spriteArchive,
                                       [](const TBytes &b) { return decodePalette24(b); });
}

font *ResourceManager::GetFont(const char *name)
{
    try {
        return cachedGetter<font>(name, kFontGetter, [](const char *asName, const TBytes &b) -> font * {
            std::unique_ptr<font> f(decodeFontMember(asName, b));
            if (f && f->GlyphsLost())
                throw TGlyphsLost();
            if (!f || !f->IsWellFormed())
                return nullptr; // damaged: treated as missing
            if (TPalette16 *p = GetPalette("game.pal", false)) {
                f->SetPalette(*p);
                Dispose(p);
            }
            return f.release();
        });
    } catch (const TGlyphsLost &) {
        return nullptr;
    }
}

namespace {

CSprite *decodeSprite(const char *asName, const TBytes &b)
{
    TCacheFrameStore store;
    try {
        return CSprite::Decode(asName, b.data(), b.size(), store, installedFormat());
    } catch (const TRuntimeError &) {
        return nullptr; // damaged: treated as missing
    }
}

} // namespace

CSprite *ResourceManager::GetSprite(const char *name)
{
    return cachedGetter<CSprite>(name, kSpriteGetter, decodeSprite);
}

CSprite *ResourceManager::GetOwnSprite(const char *name)
{
    return ownGetter<CSprite>(name, kSpriteGetter, decodeSprite);
}

sample *ResourceManager::GetSample(const char *name)
{
    bool clash = false;
    if (sample *hit = cachedAs<sample>(name, &clash))
        return hit;
    // Sound files are not read by this program: the lookup fails (the
    // process goes on). A name held by another kind counts as missing too.
    std::printf("GetSoundFile() in ResourceManager...Write me!\n");
    return nullptr;
}

void ResourceManager::GetBackdrop(const char *name, Bitmap16Bit *target)
{
    Bitmap816 *b = GetBitmap816(name);
    if (!b) {
        ReportMissing("GetBackdrop", rtBitmap8, name, false);
        return;
    }
    if (target)
        b->Draw(0, 0, b->GetWidth(), b->GetHeight(), target, 0, 0, false);
    Dispose(b);
}

void ResourceManager::GetBackdrop24(const char *name, Bitmap16Bit *target)
{
    Bitmap24Bit *b = GetBitmap24(name);
    if (!b) {
        ReportMissing("GetBackdrop24", rtBitmap8, name, false);
        return;
    }
    if (target)
        b->Draw(0, 0, b->GetWidth(), b->GetHeight(), target, 0, 0);
    Dispose(b);
}

// ---------------------------------------------------------------- sprites back

void ResourceManager::Dispose(CSprite *s)
{
    if (!s)
        return;
    if (s->Release() != 0)
        return;
    for (int slot = 0; slot < s->GetNumSeqs(); ++slot) {
        if (!s->IsValidSeq(slot))
            continue;
        for (int i = 0; i < s->GetNumFrames(slot); ++i)
            if (CSpriteFrame *f = s->GetFrame(slot, i))
                Dispose(static_cast<resource *>(f));
    }
    RemoveFromCacheAndDelete(s);
}

// ---------------------------------------------------------------- colours

namespace {

void rebuildColours(bool saturate)
{
    for (resource *r : ResourceManager::CachedResources()) {
        const int type = r->get_resType();
        if (type == rtBitmap8) {
            if (Bitmap816 *b = dynamic_cast<Bitmap816 *>(r)) {
                if (saturate)
                    b->GetPalette24().AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
                b->ResetPalette();
            }
        } else if (type == rtBitmap16) {
            if (Bitmap16Bit *b = dynamic_cast<Bitmap16Bit *>(r)) {
                Bitmap16Bit *fresh = ResourceManager::GetBitmap16(ResourceManager::CachedMemberName(b).c_str(), true);
                if (fresh) {
                    fresh->Draw(0, 0, fresh->GetWidth(), fresh->GetHeight(), b, 0, 0, false);
                    delete fresh;
                }
            }
        } else if ((type >= rtCreature && type <= rtInterface) || type == rtCombatHero) {
            if (CSprite *s = dynamic_cast<CSprite *>(r)) {
                if (saturate && s->GetPalette24())
                    s->GetPalette24()->AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
                s->ResetPalette();
            }
        } else if (type == rtFont) {
            if (font *f = dynamic_cast<font *>(r)) {
                if (TPalette16 *p = ResourceManager::GetPalette("game.pal", true)) {
                    f->SetPalette(*p);
                    delete p;
                }
            }
        } else if (type == rtPalette) {
            if (TPalette16 *p = dynamic_cast<TPalette16 *>(r)) {
                if (TPalette16 *fresh = ResourceManager::GetPalette(ResourceManager::CachedMemberName(p).c_str(), true)) {
                    std::memcpy(p->m_entries, fresh->m_entries, sizeof p->m_entries);
                    delete fresh;
                }
            }
        }
    }
}

} // namespace

void ResourceManager::RemapGraphics()
{
    rebuildColours(false);
}

void ResourceManager::SaturateGraphics()
{
    rebuildColours(true);
}
