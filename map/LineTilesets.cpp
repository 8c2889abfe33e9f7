#include "LineTilesets.h"

const TLineTilesetTraits &riverTilesetTraits()
{
    static const TLineShape kakShapes[] = {
        eLS_es,  eLS_es,  eLS_es, eLS_es, // 0-3
        eLS_nsew,                         // 4
        eLS_ews, eLS_ews,                 // 5-6
        eLS_nse, eLS_nse,                 // 7-8
        eLS_ns,  eLS_ns,                  // 9-10
        eLS_ew,  eLS_ew,                  // 11-12
    };
    static const TLineTilesetTraits kTraits(sizeof kakShapes / sizeof kakShapes[0], kakShapes);
    return kTraits;
}

const TLineTilesetTraits &roadTilesetTraits()
{
    static const TLineShape kakShapes[] = {
        eLS_es,     eLS_es,                                     // 0-1
        eLS_esDiag, eLS_esDiag, eLS_esDiag, eLS_esDiag,         // 2-5
        eLS_nse,    eLS_nse,                                    // 6-7
        eLS_ews,    eLS_ews,                                    // 8-9
        eLS_ns,     eLS_ns,                                     // 10-11
        eLS_ew,     eLS_ew,                                     // 12-13
        eLS_s,                                                  // 14
        eLS_e,                                                  // 15
        eLS_nsew,                                               // 16
    };
    static const TLineTilesetTraits kTraits(sizeof kakShapes / sizeof kakShapes[0], kakShapes);
    return kTraits;
}
