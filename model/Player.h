#ifndef CV_MODEL_PLAYER_H
#define CV_MODEL_PLAYER_H

// The 8 players: display name (the interface format kPlayerNameFmtStr
// filled with the player number from 1 and the colour name) and colour
// name ("plcolors.txt").

struct TPlayerTraits {
    const char *m_name;
    const char *m_colorName;
};

extern const TPlayerTraits (&akPlayerTraits)[8];

// Needs the interface texts. Loads "plcolors.txt" (at least 8 lines);
// throws TRuntimeError naming the member. A display name longer than 255
// characters is cut there. Returns true.
bool InitializePlayerTraitsTable();

#endif
