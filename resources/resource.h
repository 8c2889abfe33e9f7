#ifndef CV_RESOURCES_RESOURCE_H
#define CV_RESOURCES_RESOURCE_H

// The base of everything loaded from the game's archives: a short name, a
// kind and a reference count. The resource manager creates resources, caches
// the live ones by name and hands out counted references; a holder gives its
// reference back with ResourceManager::Dispose (directly or through
// TResourcePtr).

#include <cstdint>

// The kind of a resource and of an archive member (the archive directory
// stores these values).
enum EResourceType : int32_t {
    rtNone = 0,          // unnamed resources
    rtData = 1,          // raw bytes (TGenericResource)
    rtText = 2,          // text and spreadsheet tables
    rtBitmap8 = 16,      // 8-bit picture with palette
    rtBitmap24 = 17,
    rtBitmap16 = 18,
    rtBitmap565 = 19,
    rtBitmap555 = 20,
    rtBitmap1555 = 21,
    rtSample = 32,       // sound sample
    rtMidi = 48,
    rtSprite = 64,       // sprite, also every sprite frame
    rtSpriteDef = 65,
    rtCreature = 66,
    rtAdvObj = 67,
    rtHero = 68,
    rtTileset = 69,
    rtPointer = 70,
    rtInterface = 71,
    rtSpriteFrame = 72,
    rtCombatHero = 73,
    rtAdvMask = 79,
    rtFont = 80,
    rtPalette = 96
};

class resource {
public:
    // With a name: keeps at most its first 12 characters, count 0.
    // With a null name: empty name, kind rtNone whatever was passed, count -1
    // (such a resource is never cached; its creator deletes it).
    resource(const char *name, EResourceType type);
    virtual ~resource();

    resource(const resource &) = delete;
    resource &operator=(const resource &) = delete;

    const char *get_Name() const { return m_name; }
    EResourceType get_resType() const { return m_type; }
    int32_t GetReferenceCount() const { return m_refCount; }

    // Adds one reference; returns the new count.
    int32_t AddRef();
    // Takes one reference away when the count is above 0; returns the count
    // afterwards (0 stays 0, -1 stays -1).
    int32_t Release();

private:
    char m_name[13];
    EResourceType m_type;
    int32_t m_refCount;
};

class CSprite;

// Give one reference back to the resource manager. TResourcePtr calls these;
// sprites take their own route because their frames hold references too.
void disposeResource(resource *r);
void disposeResource(CSprite *s);

// An owning handle: holds one reference for its owner and gives it back when
// it goes away. Copying and assignment transfer the ownership (the source
// keeps the pointer but no longer owns it), so a reference is never given
// back twice.
template <class T>
class TResourcePtr {
public:
    // Takes over one reference already counted for the caller.
    explicit TResourcePtr(T *p = nullptr) : m_owner(p != nullptr), m_ptr(p) {}

    TResourcePtr(const TResourcePtr &other) : m_owner(other.m_owner), m_ptr(other.release()) {}

    ~TResourcePtr()
    {
        if (m_owner && m_ptr)
            disposeResource(m_ptr);
    }

    TResourcePtr &operator=(const TResourcePtr &other)
    {
        if (&other == this)
            return *this;
        if (m_ptr != other.m_ptr) {
            if (m_owner && m_ptr)
                disposeResource(m_ptr);
            m_owner = other.m_owner;
        } else if (other.m_owner) {
            m_owner = true;
        }
        m_ptr = other.release();
        return *this;
    }

    T *get() const { return m_ptr; }
    T *operator->() const { return m_ptr; }
    T &operator*() const { return *m_ptr; }
    bool owns() const { return m_owner; }

    // Gives up the ownership (not the pointer): the reference is no longer
    // given back by this handle.
    T *release() const
    {
        m_owner = false;
        return m_ptr;
    }

private:
    mutable bool m_owner;
    T *m_ptr;
};

// Raw member bytes (kind rtData).
class TGenericResource : public resource {
public:
    TGenericResource(const char *name, int32_t size, const void *data);
    ~TGenericResource() override;

    int32_t get_Size() const { return m_size; }
    const unsigned char *get_Data() const { return m_data; }

private:
    unsigned char *m_data;
    int32_t m_size;
};

// A sound sample (kind rtSample); nothing in the editor loads sounds.
class sample : public resource {
public:
    sample(const char *name, const char *data, int32_t size, int32_t a, int32_t b, int32_t c);
    ~sample() override;

    int32_t get_Size() const { return m_size; }
    const unsigned char *get_Data() const { return m_data; }
    int32_t get_A() const { return m_a; }
    int32_t get_B() const { return m_b; }
    int32_t get_C() const { return m_c; }

private:
    unsigned char *m_data;
    int32_t m_size;
    int32_t m_a, m_b, m_c;
};

#endif
