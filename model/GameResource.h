#ifndef CV_MODEL_GAMERESOURCE_H
#define CV_MODEL_GAMERESOURCE_H

// Names of the 7 resources ("restypes.txt"), wood first.

struct TGameResourceTypeTraits {
    const char *m_name;
};

extern const TGameResourceTypeTraits (&akGameResourceTypeTraits)[7];

// Loads "restypes.txt" (at least 7 lines); throws TRuntimeError naming the member.
void InitializeGameResourceTypeTraitsTable();

#endif
