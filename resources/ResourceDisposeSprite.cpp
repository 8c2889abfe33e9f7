// Kept in a file of its own: it is linked only into programs that hold
// sprites through TResourcePtr, which also bring the sprite code.
#include "resource.h"

#include "ResourceManager.h"

void disposeResource(CSprite *s)
{
    ResourceManager::Dispose(s);
}
