#ifndef CV_CORE_CORETYPES_H
#define CV_CORE_CORETYPES_H

// Small value templates used everywhere for fixed-size data: inline arrays,
// cell positions and rectangles of cells, an owning array pointer, a base
// that forbids copying, and clamp. None of them checks ranges (an index out
// of range is the caller's error, never data) and none is polymorphic.

#include <cstddef>

// ---------------------------------------------------------------------------
// TArray: exactly N elements held inline, in index order.

template <class T, unsigned int N>
class TArray {
public:
    typedef T value_type;
    typedef T *iterator;
    typedef const T *const_iterator;

    // Default-constructs every element; plain integers, pointers and bool
    // stay uninitialised, as with a built-in array.
    TArray() {}

    explicit TArray(const T &value)
    {
        for (unsigned int i = 0; i < N; ++i)
            _m_a[i] = value;
    }

    TArray(const TArray &other) = default;

    TArray &operator=(const TArray &other)
    {
        if (this != &other) {
            for (unsigned int i = 0; i < N; ++i)
                _m_a[i] = other._m_a[i];
        }
        return *this;
    }

    T &operator[](unsigned int i) { return _m_a[i]; }
    const T &operator[](unsigned int i) const { return _m_a[i]; }

    T *begin() { return _m_a; }
    T *end() { return _m_a + N; }
    const T *begin() const { return _m_a; }
    const T *end() const { return _m_a + N; }

    static constexpr unsigned int size() { return N; }

private:
    T _m_a[N];
};

template <class T, unsigned int N>
bool operator==(const TArray<T, N> &a, const TArray<T, N> &b)
{
    for (unsigned int i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <class T, unsigned int N>
bool operator!=(const TArray<T, N> &a, const TArray<T, N> &b)
{
    return !(a == b);
}

// ---------------------------------------------------------------------------
// TPoint: a position, x then y.

template <class T>
class TPoint {
public:
    // Leaves both coordinates uninitialised.
    TPoint() {}
    TPoint(const T &x, const T &y) : _m_x(x), _m_y(y) {}

    // Each coordinate converted on its own; no range check (a negative int
    // becomes a large unsigned int and back).
    template <class U>
    TPoint(const TPoint<U> &other) : _m_x(static_cast<T>(other.x())), _m_y(static_cast<T>(other.y()))
    {
    }

    const T &x() const { return _m_x; }
    const T &y() const { return _m_y; }
    void x(const T &newX) { _m_x = newX; }
    void y(const T &newY) { _m_y = newY; }

    TPoint &operator+=(const TPoint &other)
    {
        _m_x += other._m_x;
        _m_y += other._m_y;
        return *this;
    }

    TPoint &operator-=(const TPoint &other)
    {
        _m_x -= other._m_x;
        _m_y -= other._m_y;
        return *this;
    }

private:
    T _m_x;
    T _m_y;
};

template <class T>
TPoint<T> operator+(const TPoint<T> &a, const TPoint<T> &b)
{
    TPoint<T> result(a);
    result += b;
    return result;
}

template <class T>
TPoint<T> operator-(const TPoint<T> &a, const TPoint<T> &b)
{
    TPoint<T> result(a);
    result -= b;
    return result;
}

// Row-major order of cells: by y first, then by x.
template <class T, class U>
bool operator<(const TPoint<T> &a, const TPoint<U> &b)
{
    return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
}

template <class T>
bool operator==(const TPoint<T> &a, const TPoint<T> &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

template <class T>
bool operator!=(const TPoint<T> &a, const TPoint<T> &b)
{
    return !(a == b);
}

// ---------------------------------------------------------------------------
// TExtent: a rectangle, top-left position and size; right and bottom edges
// are exclusive.

template <class T, class U>
class TExtent {
public:
    // Leaves all four values uninitialised.
    TExtent() {}
    TExtent(const TPoint<T> &topLeft, const TPoint<U> &size) : _m_position(topLeft), _m_size(size) {}

    T left() const { return _m_position.x(); }
    T top() const { return _m_position.y(); }
    T right() const { return _m_position.x() + _m_size.x(); }
    T bottom() const { return _m_position.y() + _m_size.y(); }
    U width() const { return _m_size.x(); }
    U height() const { return _m_size.y(); }
    TPoint<T> topLeft() const { return _m_position; }
    TPoint<U> size() const { return _m_size; }
    TPoint<T> bottomRight() const { return TPoint<T>(right(), bottom()); }

    // Move the top-left corner; the size stays, so right and bottom move too.
    void left(const T &newLeft) { _m_position.x(newLeft); }
    void top(const T &newTop) { _m_position.y(newTop); }

    // Bounding box of both.
    TExtent &operator|=(const TExtent &other)
    {
        T r = right() < other.right() ? other.right() : right();
        T b = bottom() < other.bottom() ? other.bottom() : bottom();
        T l = other.left() < left() ? other.left() : left();
        T t = other.top() < top() ? other.top() : top();
        _set(l, t, r, b);
        return *this;
    }

    // Overlap of both. Callers check intersect() first; extents that share
    // no cell give an empty extent (size 0) rather than a wrapped size.
    TExtent &operator&=(const TExtent &other)
    {
        T l = left() < other.left() ? other.left() : left();
        T t = top() < other.top() ? other.top() : top();
        T r = other.right() < right() ? other.right() : right();
        T b = other.bottom() < bottom() ? other.bottom() : bottom();
        if (r < l)
            r = l;
        if (b < t)
            b = t;
        _set(l, t, r, b);
        return *this;
    }

private:
    void _set(const T &l, const T &t, const T &r, const T &b)
    {
        _m_position = TPoint<T>(l, t);
        _m_size = TPoint<U>(static_cast<U>(r - l), static_cast<U>(b - t));
    }

    TPoint<T> _m_position;
    TPoint<U> _m_size;
};

template <class T, class U>
TExtent<T, U> operator&(const TExtent<T, U> &a, const TExtent<T, U> &b)
{
    TExtent<T, U> result(a);
    result &= b;
    return result;
}

// True only when the extents share at least one cell. An extent of width or
// height 0 holds no cell and so intersects nothing.
template <class T, class U>
bool intersect(const TExtent<T, U> &a, const TExtent<T, U> &b)
{
    if (a.width() == 0 || a.height() == 0 || b.width() == 0 || b.height() == 0)
        return false;
    if (a.left() >= b.right() || a.top() >= b.bottom() || b.left() >= a.right())
        return false;
    return b.top() < a.bottom();
}

template <class T, class U>
bool operator==(const TExtent<T, U> &a, const TExtent<T, U> &b)
{
    return a.topLeft() == b.topLeft() && a.size() == b.size();
}

template <class T, class U>
bool operator!=(const TExtent<T, U> &a, const TExtent<T, U> &b)
{
    return !(a == b);
}

typedef TPoint<unsigned int> TTilePoint;
typedef TExtent<unsigned int, unsigned int> TTileExtent;

// ---------------------------------------------------------------------------
// TAutoArrayPtr: owns an array made with new[] until it is released or
// handed on. Copying and assigning transfer ownership to the new holder (the
// source keeps the pointer readable but no longer owns it), so an array is
// deleted exactly once.

template <class T>
class TAutoArrayPtr {
public:
    explicit TAutoArrayPtr(T *p = nullptr) : _m_bOwner(p != nullptr), _m_p(p) {}

    TAutoArrayPtr(const TAutoArrayPtr &other) : _m_bOwner(other._m_bOwner), _m_p(other.release()) {}

    ~TAutoArrayPtr()
    {
        if (_m_bOwner && _m_p != nullptr)
            delete[] _m_p;
    }

    TAutoArrayPtr &operator=(const TAutoArrayPtr &other)
    {
        if (this == &other)
            return *this;
        if (_m_p != other._m_p) {
            if (_m_bOwner && _m_p != nullptr)
                delete[] _m_p;
            _m_bOwner = other._m_bOwner;
        } else if (other._m_bOwner) {
            _m_bOwner = true;
        }
        _m_p = other.release();
        return *this;
    }

    // Gives up ownership; the pointer stays readable through get().
    T *release() const
    {
        _m_bOwner = false;
        return _m_p;
    }

    T *get() const { return _m_p; }
    bool owns() const { return _m_bOwner; }

private:
    mutable bool _m_bOwner;
    T *_m_p;
};

// ---------------------------------------------------------------------------
// TUncopyable: derive from it to forbid copying.

class TUncopyable {
protected:
    TUncopyable() {}
    ~TUncopyable() = default;

public:
    TUncopyable(const TUncopyable &) = delete;
    TUncopyable &operator=(const TUncopyable &) = delete;
};

// ---------------------------------------------------------------------------
// clamp(low, value, high): bounds first and last. Returns by value: callers
// pass temporaries such as "size - 1", to which a reference would dangle.

template <class T>
T clamp(const T &low, const T &value, const T &high)
{
    if (value < low)
        return low;
    if (high < value)
        return high;
    return value;
}

// Plain overloads for the two instances in use, so that a call with int or
// unsigned int arguments is never ambiguous with std::clamp (whose argument
// order differs) where both are visible.
inline int clamp(int low, int value, int high) { return clamp<int>(low, value, high); }
inline unsigned int clamp(unsigned int low, unsigned int value, unsigned int high)
{
    return clamp<unsigned int>(low, value, high);
}

#endif
