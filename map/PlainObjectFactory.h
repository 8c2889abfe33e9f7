#ifndef CV_MAP_PLAINOBJECTFACTORY_H
#define CV_MAP_PLAINOBJECTFACTORY_H

// An object factory for programs without a window (the map file tools, the
// fuzz targets and benchmarks): it builds each object class of the model as
// it is, with the copy (clone) that the editor's own classes implement, so
// that a map can be read, changed and written without the editor.
//
//   TPlainObjectFactory factory;
//   TPlainMapClient client;
//   TGameMap map(&client, &factory, &buf, 14);

#include "GameMap.h"
#include "GameObject.h"
#include "ObjectFactoryOf.h"

#include <utility>

// An object of class T with its copy: memory of its own size from the
// allocator, a copy built there, null when the allocator gives nothing.
template <class T>
class TPlainObject : public T {
public:
    template <class... A>
    explicit TPlainObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), T(objectType, std::forward<A>(args)...)
    {
    }
    TPlainObject(const TPlainObject &other) = default;

    TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const override
    {
        return constructWithAllocator<TPlainObject>(pfnAllocator, *this);
    }
};

// The family of the plain classes, for TObjectFactoryOf.
struct TPlainObjectClasses {
    template <class T>
    using Of = TPlainObject<T>;
};

class TPlainObjectFactory : public TObjectFactoryOf<TPlainObjectClasses> {
public:
    TPlainObjectFactory();
    ~TPlainObjectFactory() override;
};

extern template class TObjectFactoryOf<TPlainObjectClasses>;

// A client that needs no news of removed objects.
class TPlainMapClient : public TGameMap::TClient {
public:
    void onMapObjectRemoved(bool, TMapLayerObjectID) override {}
};

#endif
