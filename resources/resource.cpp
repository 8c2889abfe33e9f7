#include "resource.h"

#include "ResourceManager.h"

#include <cstring>
#include <new>

resource::resource(const char *name, EResourceType type) : m_type(type), m_refCount(0)
{
    std::memset(m_name, 0, sizeof m_name);
    if (name) {
        std::strncpy(m_name, name, 12);
    } else {
        m_type = rtNone;
        m_refCount = -1;
    }
}

resource::~resource() {}

int32_t resource::AddRef()
{
    return ++m_refCount;
}

int32_t resource::Release()
{
    if (m_refCount > 0)
        --m_refCount;
    return m_refCount;
}

void disposeResource(resource *r)
{
    ResourceManager::Dispose(r);
}

static unsigned char *copyBytes(const void *data, int32_t size)
{
    if (size < 0)
        size = 0;
    unsigned char *p = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (p && size > 0 && data)
        std::memcpy(p, data, static_cast<size_t>(size));
    return p;
}

TGenericResource::TGenericResource(const char *name, int32_t size, const void *data)
    : resource(name, rtData), m_data(copyBytes(data, size)), m_size(size < 0 ? 0 : size)
{
    if (!m_data)
        m_size = 0;
}

TGenericResource::~TGenericResource()
{
    delete[] m_data;
}

sample::sample(const char *name, const char *data, int32_t size, int32_t a, int32_t b, int32_t c)
    : resource(name, rtSample), m_data(copyBytes(data, size)), m_size(size < 0 ? 0 : size), m_a(a), m_b(b), m_c(c)
{
    if (!m_data)
        m_size = 0;
}

sample::~sample()
{
    delete[] m_data;
}
