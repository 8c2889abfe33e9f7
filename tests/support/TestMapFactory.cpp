#include "TestMapFactory.h"

#include <sstream>

TObjectType makeFootprintTemplate(int type, int extra, std::initializer_list<const char *> rows, bool underlay,
                                  TTerrainMask terrains)
{
    std::vector<std::string> picture(rows.begin(), rows.end());
    CV_ASSERT(!picture.empty() && picture.size() <= kMaxObjHeight);
    unsigned int height = static_cast<unsigned int>(picture.size());
    unsigned int width = static_cast<unsigned int>(picture[0].size());
    CV_ASSERT(width >= 1 && width <= kMaxObjWidth);
    TObjectType::_TImageInfo info;
    info.width = width;
    info.height = height;
    std::ostringstream name;
    name << "FOOTPRINT";
    for (const std::string &row : picture) {
        CV_ASSERT(row.size() == width);
        name << "_" << row;
    }
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c) {
            char ch = picture[r][c];
            unsigned int i = width - 1 - c, j = height - 1 - r;
            unsigned int bit = TObjectType::_getBitPos(i, j);
            info.placed[bit] = ch == 'P' || ch == 'B' || ch == 'T' || ch == 'S';
            info.shadow[bit] = ch == 's' || ch == 'S';
        }
    // The image is known before the template names it, so no mask member is read.
    TUniqueSet<std::string> &names = getImageNameSet();
    std::string imageName = name.str();
    unsigned int known;
    if (!names.find(imageName, &known)) {
        names.add(imageName);
        TObjectType::_getAImageInfo().push_back(info);
    }
    TObjectType t;
    t.setImageName(imageName);
    t.setType(type);
    t.setExtra(extra);
    t.setBUnderlay(underlay);
    t.setTerrainMask(terrains);
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c) {
            char ch = picture[r][c];
            unsigned int i = width - 1 - c, j = height - 1 - r;
            if (ch == 'B' || ch == 'T' || ch == 'S')
                t.setBCellPassable(i, j, false);
            if (ch == 'T')
                t.setBCellTrigger(i, j, true);
        }
    return t;
}
