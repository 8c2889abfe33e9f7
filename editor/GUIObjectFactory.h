#ifndef CV_EDITOR_GUIOBJECTFACTORY_H
#define CV_EDITOR_GUIOBJECTFACTORY_H

// The editor's object factory: the map makes every object it holds through
// it, and each comes out as the editor's class of its kind (a
// TGUIGameObject), so that everything on an editor map can be drawn,
// hit-tested and edited. The document owns one and hands it to every map.
//
// Every operation asks the allocator (not null) for the size of the class
// it builds and returns null when the allocator gives nothing. The stream
// forms read the object's record; a record the model refuses throws out of
// them, and the memory taken for the object is given back first (with the
// global operator delete, as the map later frees every object it owns).

#include "GameMap.h"
#include "ObjectFactoryOf.h"

struct TGUIObjectClasses;

class TGUIGameObjectFactory : public TObjectFactoryOf<TGUIObjectClasses> {
public:
    TGUIGameObjectFactory();
    ~TGUIGameObjectFactory() override;
};

extern template class TObjectFactoryOf<TGUIObjectClasses>;

#endif
