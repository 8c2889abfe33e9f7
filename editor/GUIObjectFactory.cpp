#include "GUIObjectFactory.h"
#include "ObjectFactoryOfImpl.h"

#include "GUIGameObjectClasses.h"

template class TObjectFactoryOf<TGUIObjectClasses>;

TGUIGameObjectFactory::TGUIGameObjectFactory() {}

TGUIGameObjectFactory::~TGUIGameObjectFactory() {}
