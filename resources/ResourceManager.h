#ifndef CV_RESOURCES_RESOURCEMANAGER_H
#define CV_RESOURCES_RESOURCEMANAGER_H

// The single way into the game's data: the folder that holds the two
// archives "cvbitmap.lod" and "cvsprite.lod", the cache of live resources
// keyed by the first 12 characters of their names (case-insensitively, one
// key space for every kind), and the getters that build resources from
// archive members. All members are static; there is no instance.
//
// A getter's result carries one reference for its caller, given back with
// Dispose (directly or through TResourcePtr). A missing member is reported on
// standard output in a framed message and gives null, or the getter's
// default resource.
//
// What the graphic getters make grows with the distinct bytes they read, not
// with the names that point at them: the names of missing members share the
// one resource made from the default member, and names whose directory
// entries point at one stored range of an archive share the one resource made
// from it. Such a name is another key of the cache (an alias) for a resource
// that lives under its own name. A resource that its holders change after
// the getter returns it (a tileset whose colours cycle) comes from an own
// getter instead (GetOwnSprite), and is never shared with another name.
//
// The picture, palette, font, sprite and sound getters, the pixel format and
// Dispose(CSprite *) live in ResourceManagerGraphics.cpp.

#include "resource.h"

#include <cstdint>
#include <string>
#include <vector>

class LODFile;
class TTextResource;
class TSpreadsheetResource;
class Bitmap816;
class Bitmap24Bit;
class Bitmap16Bit;
class TPalette16;
class TPalette24;
class font;
class CSprite;

class ResourceManager {
public:
    // ------------------------------------------------------ set-up
    // The archive folder, including its trailing "/" (cut to 4,095 characters).
    static void SetPath(const char *folder);
    static const char *GetPath();
    // Opens the archives asked for, read-only; false when one of them has
    // not been opened. An archive that cannot be used is reported once (on
    // standard output, framed, with the reason), and its members are not
    // reported missing one by one after that.
    static bool Open(bool sprites, bool bitmaps);
    // Why the archives of the last Open could not be used (one line each),
    // or "".
    static const std::string &GetOpenError();
    // Empties the cache (Expunge) and forgets that the archives were opened.
    static void Close();

    // Gives back one reference; the last one removes the resource from the
    // cache and deletes it. Never deletes a resource the cache does not hold
    // under that very pointer (unnamed and bypassing resources belong to
    // their creator).
    static void Dispose(resource *r);
    // Empties the cache. Resources nobody holds any more are deleted; those
    // still held stay alive and are deleted by their holders' last Dispose,
    // so no handle is left dangling.
    static void Expunge();
    // Writes the cache, one line per key in key order (an alias shows the
    // name of the resource it points at); false when the file cannot be
    // created.
    static bool Report(const char *path);

    // ------------------------------------------------------ data and tables
    static TGenericResource *GetResource(const char *name);
    // Text and spreadsheet members; a damaged member throws TRuntimeError.
    static TTextResource *GetText(const char *name);
    static TSpreadsheetResource *GetSpreadsheet(const char *name);

    // Raw access to members with a format of their own.
    static bool PointToSpriteResource(const char *name);
    static bool PointToBitmapResource(const char *name);
    // Whether the sprite archive's directory lists the member, readable or
    // not: a listed member that PointToSpriteResource cannot select is
    // damaged, never missing.
    static bool IsSpriteResourceListed(const char *name);
    // 0, or -1 when nothing is selected or the read would pass the member's end.
    static int ReadFromSpriteResource(void *dst, int len);
    static int ReadFromBitmapResource(void *dst, int len);
    // The member's size, or -1 when the bitmap archive lacks it.
    static int32_t GetBitmapResourceSize(const char *name);

    // ------------------------------------------------------ graphics
    // (implemented in ResourceManagerGraphics.cpp)
    static Bitmap816 *GetBitmap816(const char *name);
    static Bitmap24Bit *GetBitmap24(const char *name);
    static Bitmap16Bit *GetBitmap16(const char *name, bool bypass = false);
    static TPalette16 *GetPalette(const char *name, bool bypass = false);
    static TPalette24 *GetPalette24(const char *name);
    static font *GetFont(const char *name);
    static CSprite *GetSprite(const char *name);
    // The name's own sprite, for a holder that changes it: the member (or,
    // when it is missing or damaged, the default member, after the framed
    // message) decoded under the name and cached for that name only
    // (IsUnshared). A second request for the name, by either getter, gets
    // the same sprite; a sprite the name shared before stays with its
    // holders. Null, after the message twice, when the name's key is held by
    // another kind. Its frames are shared by name as usual: they do not
    // change, the palette is the sprite's own.
    static CSprite *GetOwnSprite(const char *name);
    // Nothing loads sounds: the lookup gives the cached sample or null.
    static sample *GetSample(const char *name);
    static void GetBackdrop(const char *name, Bitmap16Bit *target);
    static void GetBackdrop24(const char *name, Bitmap16Bit *target);

    static void SetPixelFormat(uint32_t red, uint32_t green, uint32_t blue);
    // Gives back one reference to a sprite; the last one also gives back one
    // reference to each of its frames.
    static void Dispose(CSprite *s);
    static void RemapGraphics();
    static void SaturateGraphics();

    static uint32_t RedMask, GreenMask, BlueMask;
    static int RedShift, GreenShift, BlueShift;
    static int RedBits, GreenBits, BlueBits;
    static bool SaturatedGraphicsEasterEgg;

    // ------------------------------------------------------ for the getters
    // The cache key: the first 12 characters of a name, compared without
    // regard to ASCII letter case.
    struct TCacheMapKey {
        char key[13];
        explicit TCacheMapKey(const char *name);
        bool operator<(const TCacheMapKey &other) const;
    };

    // The cached resource of that key with one reference added, or null.
    static resource *FindInCache(const char *name);
    // The same for a getter of class T. A cached resource of another class
    // under that key is a name clash between kinds: it is reported (framed,
    // on standard output), *clash is set and null comes back; the getter
    // must then return null without building anything.
    template <class T>
    static T *FindInCacheAs(const char *name, const char *getterWord, bool *clash)
    {
        *clash = false;
        resource *r = PeekCache(name);
        if (!r)
            return nullptr;
        T *t = dynamic_cast<T *>(r);
        if (!t) {
            *clash = true;
            ReportClash(getterWord, name, r);
            return nullptr;
        }
        t->AddRef();
        return t;
    }
    // The cached resource of that key (its own or an alias) without adding a
    // reference, or null.
    static resource *PeekCache(const char *name);
    // Inserts the resource under its own name (asserted not empty) and adds
    // the caller's reference. Returns false when the key already holds
    // another resource: r then is not cached (it still gets the reference).
    // memberName, when given, is the full name of the member it was read
    // from (a resource keeps only 12 characters of its name). An unshared
    // resource is cached for its own name only (see IsUnshared).
    static bool AddToCache(resource *r, const char *memberName = nullptr, bool unshared = false);
    // The full member name a cached resource was read from, or its own name.
    static std::string CachedMemberName(const resource *r);
    // For a resource whose count has reached 0: removes it from the cache
    // (only when the cache holds this very pointer, or it was expunged while
    // held) and deletes it. False when it was not the manager's to delete.
    static bool RemoveFromCacheAndDelete(resource *r);
    // The cached resources in key order, each once (no references added;
    // aliases are left out).
    static std::vector<resource *> CachedResources();

    // Another key for a resource the cache holds under its own name: later
    // lookups of name find r. An alias holds no reference; it goes when r
    // leaves the cache (its last Dispose, or Expunge). False, and nothing
    // changed, when the key is taken, r is not cached under its own name or
    // r is unshared.
    static bool AddAlias(const char *name, resource *r);
    // Whether r is cached for its own name only, since its holders change
    // it: it is never an alias's resource, never recorded for a stored range
    // and never another name's default.
    static bool IsUnshared(const resource *r);
    // The key no longer finds what it held: an alias goes; a resource under
    // its own name leaves the cache with its aliases and range records (it
    // lives on for its holders, whose last Dispose deletes it).
    static void DropKey(const char *name);

    // One body of bytes of an archive as one getter reads it: a directory
    // entry's offset, size and whether it is compressed. Its stored length
    // is not part of it: the entries at one offset that can be read all
    // read the same bytes (a compressed stream ends where it ends, whatever
    // length an entry claims for it).
    struct TStoredRange {
        const char *getter = ""; // the getter word (a text that lives as long as the program)
        bool spriteArchive = false;
        int32_t offset = 0, size = 0;
        bool compressed = false;
        bool operator<(const TStoredRange &other) const;
    };
    // The cached resource a getter made from that range, or null (no
    // reference added); *refused tells that the getter refused the range as
    // damaged.
    static resource *PeekStoredRange(const TStoredRange &range, bool *refused);
    // Records what a range gave: r, which the cache has just taken under its
    // own name and which is shared (the record goes when r leaves the
    // cache; an unshared resource is never recorded), or null for a range
    // refused as damaged (the record stays until Expunge). A range recorded
    // already keeps its record. Open forgets every record.
    static void RecordStoredRange(const TStoredRange &range, resource *r);

    // How many members the cached graphic getters have decoded (or tried to:
    // a damaged one counts too) since the program started; for tests and
    // benchmarks.
    static uint64_t MembersDecoded();
    static void CountMemberDecoded();

    static LODFile &BitmapArchive();
    static LODFile &SpriteArchive();

    // The framed missing-member message. kind is the resource kind whose
    // word the message shows; spriteArchive selects the archive named and
    // the kind words known.
    static std::string MissingResourceText(const char *getterWord, EResourceType kind, const char *name,
                                           bool spriteArchive);
    static void ReportMissing(const char *getterWord, EResourceType kind, const char *name, bool spriteArchive);
    // The framed message of a name clash between kinds in the cache.
    static void ReportClash(const char *getterWord, const char *name, const resource *cached);
    // Prints a text framed by the two rules of hyphens, on standard output.
    static void PrintFramed(const std::string &text);
};

#endif
