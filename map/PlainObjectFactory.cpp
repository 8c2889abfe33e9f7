#include "PlainObjectFactory.h"
#include "ObjectFactoryOfImpl.h"

#include "BlackBox.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

template class TObjectFactoryOf<TPlainObjectClasses>;

TPlainObjectFactory::TPlainObjectFactory() {}

TPlainObjectFactory::~TPlainObjectFactory() {}
