#ifndef CV_CORE_REFCOUNTINGPTR_H
#define CV_CORE_REFCOUNTINGPTR_H

// TRefCountingPtr: a reference-counted pointer with copy-on-write. Copying
// shares the object and counts the sharers; the object is copied only when
// somebody takes write access while others still share it. Any access
// through a non-const pointer (even one that only reads) splits a shared
// object, so code that only reads goes through const access.
//
// The counts are plain integers: the editor has one thread.

#include "Error.h"

#include <new>

template <class T>
class TRefCountingPtr {
public:
    TRefCountingPtr() : _m_pWrapper(_newWrapper()) {}

    TRefCountingPtr(const T &value) : _m_pWrapper(_newWrapper(value)) {}

    TRefCountingPtr(const TRefCountingPtr &other) : _m_pWrapper(other._m_pWrapper) { ++_m_pWrapper->m_count; }

    // The other's count goes up first, so assigning a pointer to itself or
    // to a sharer of its own object is safe.
    TRefCountingPtr &operator=(const TRefCountingPtr &other)
    {
        ++other._m_pWrapper->m_count;
        _release();
        _m_pWrapper = other._m_pWrapper;
        return *this;
    }

    ~TRefCountingPtr() { _release(); }

    // Moving exchanges the two objects: the source is left holding this
    // pointer's old object, which goes when the source goes. So std::swap,
    // which moves, releases only its own temporary copy.
    TRefCountingPtr &operator=(TRefCountingPtr &&other) noexcept
    {
        swap(other);
        return *this;
    }

    // Exchanges the objects of two pointers: no count changes, nothing is
    // copied.
    void swap(TRefCountingPtr &other) noexcept
    {
        _TWrapper *p = _m_pWrapper;
        _m_pWrapper = other._m_pWrapper;
        other._m_pWrapper = p;
    }
    friend void swap(TRefCountingPtr &a, TRefCountingPtr &b) noexcept { a.swap(b); }

    // Read access: never copies.
    const T *get() const { return _m_pWrapper->m_pObject; }
    const T *operator->() const { return _m_pWrapper->m_pObject; }
    const T &operator*() const { return *_m_pWrapper->m_pObject; }

    // Write access: a shared object is first copied for this pointer alone.
    T *get()
    {
        if (_m_pWrapper->m_count > 1)
            _split();
        return _m_pWrapper->m_pObject;
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }

    // Number of pointers sharing the object (1: this one alone).
    unsigned int getRefCount() const { return _m_pWrapper->m_count; }

private:
    struct _TWrapper {
        _TWrapper() : m_count(1), m_pObject(new (std::nothrow) T())
        {
            if (m_pObject == nullptr)
                throw TAllocationFailure("RefCountingPtr", 67);
        }

        explicit _TWrapper(const T &value) : m_count(1), m_pObject(new (std::nothrow) T(value))
        {
            if (m_pObject == nullptr)
                throw TAllocationFailure("RefCountingPtr", 67);
        }

        ~_TWrapper() { delete m_pObject; }

        _TWrapper(const _TWrapper &) = delete;
        _TWrapper &operator=(const _TWrapper &) = delete;

        unsigned int m_count;
        T *m_pObject;
    };

    // A constructor that throws frees the wrapper's memory on the way out
    // (nothrow new pairs with its own delete), so nothing half-built stays.
    static _TWrapper *_newWrapper()
    {
        _TWrapper *p = new (std::nothrow) _TWrapper();
        if (p == nullptr)
            throw TAllocationFailure("RefCountingPtr", 75);
        return p;
    }

    static _TWrapper *_newWrapper(const T &value)
    {
        _TWrapper *p = new (std::nothrow) _TWrapper(value);
        if (p == nullptr)
            throw TAllocationFailure("RefCountingPtr", 75);
        return p;
    }

    // Leaves this pointer sharing the old wrapper if the copy fails.
    void _split()
    {
        _TWrapper *pNew = _newWrapper(*_m_pWrapper->m_pObject);
        --_m_pWrapper->m_count;
        _m_pWrapper = pNew;
    }

    void _release()
    {
        if (--_m_pWrapper->m_count == 0)
            delete _m_pWrapper;
    }

    _TWrapper *_m_pWrapper;
};

#endif
