#include "ObjectType.h"

#include "Assert.h"
#include "Hero.h"
#include "RawStream.h"
#include "ResourceManager.h"
#include "RulesTableLoader.h"
#include "TextResource.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

const int kMaxTypeNumber = 164;
const std::size_t kMaxImageNameLength = 255;

// A mask member: width, height (signed bytes), placed and shadow masks.
const int kMaskMemberSize = 14;

TObjectType::TCellMask maskFromBytes(const unsigned char *bytes)
{
    TObjectType::TCellMask m;
    for (unsigned i = 0; i < 48; ++i)
        m[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    return m;
}

// Selects a mask member for reading: true when it is selected, false when
// the sprite archive does not list it. A member the archive lists but
// cannot read (its entry runs into the next member's bytes, its stream is
// damaged) is damage, refused by name like a member cut short: it is never
// taken for a missing one, whose image would get the default's footprint.
bool selectMaskMember(const std::string &member)
{
    if (ResourceManager::PointToSpriteResource(member.c_str()))
        return true;
    if (ResourceManager::IsSpriteResourceListed(member.c_str()))
        throw TObjectType::TBadTemplate("The mask member \"" + member +
                                        "\" is damaged: the sprite archive cannot read it.");
    return false;
}

// Reads the image's mask member (or "default.msk"). A member that exists
// but cannot be used (unreadable, cut short, or a size outside 1..8 by 1..6
// other than 0 x 0, which means no mask) is refused.
TObjectType::_TImageInfo readImageInfo(const std::string &imageName)
{
    TObjectType::_TImageInfo info;
    std::string member = TObjectType::maskMemberOf(imageName);
    if (!selectMaskMember(member)) {
        info.source = TObjectType::eDefaultMask;
        member = "default.msk";
        if (!selectMaskMember(member)) {
            info.source = TObjectType::eNoMask;
            return info;
        }
    }
    unsigned char bytes[kMaskMemberSize];
    // The archive reads all the bytes asked for (0) or fails (-1) when the member is shorter.
    if (ResourceManager::ReadFromSpriteResource(bytes, kMaskMemberSize) != 0)
        throw TObjectType::TBadTemplate("The mask member \"" + member + "\" is cut short.");
    int width = static_cast<signed char>(bytes[0]);
    int height = static_cast<signed char>(bytes[1]);
    // 0 x 0 is an image without a mask: nothing placed, no shadow.
    if (width == 0 && height == 0)
        return info;
    if (width < 1 || width > static_cast<int>(kMaxObjWidth) || height < 1 || height > static_cast<int>(kMaxObjHeight))
        throw TObjectType::TBadTemplate("The mask member \"" + member + "\" gives the size " + std::to_string(width) +
                                        " x " + std::to_string(height) + "; it must lie within 8 x 6.");
    info.width = static_cast<unsigned>(width);
    info.height = static_cast<unsigned>(height);
    info.placed = maskFromBytes(bytes + 2);
    info.shadow = maskFromBytes(bytes + 8);
    return info;
}

template <std::size_t N>
bool lessAsNumber(const std::bitset<N> &a, const std::bitset<N> &b)
{
    for (std::size_t i = N; i-- > 0;)
        if (a[i] != b[i])
            return b[i];
    return false;
}

// A field of exactly n characters '0'/'1', the highest bit first.
template <std::size_t N>
bool parseBits(const std::string &field, std::size_t n, std::bitset<N> *out)
{
    if (field.size() != n)
        return false;
    std::bitset<N> bits;
    for (std::size_t i = 0; i < n; ++i) {
        char c = field[i];
        if (c != '0' && c != '1')
            return false;
        bits[n - 1 - i] = c == '1';
    }
    *out = bits;
    return true;
}

bool parseInt(const std::string &field, long long *out)
{
    if (field.empty() || field.size() > 11)
        return false;
    std::size_t i = field[0] == '-' ? 1 : 0;
    if (i == field.size())
        return false;
    for (std::size_t k = i; k < field.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(field[k])))
            return false;
    *out = std::strtoll(field.c_str(), nullptr, 10);
    return true;
}

template <std::size_t N>
std::string bitsText(const std::bitset<N> &bits, std::size_t n)
{
    std::string s;
    for (std::size_t i = n; i-- > 0;)
        s += bits[i] ? '1' : '0';
    return s;
}

} // namespace

// ------------------------------------------------------------- registry

TUniqueSet<std::string> &getImageNameSet()
{
    static TUniqueSet<std::string> names;
    return names;
}

std::vector<TObjectType::_TImageInfo> &TObjectType::_getAImageInfo()
{
    static std::vector<_TImageInfo> infos;
    return infos;
}

namespace {

// How many images of this run have no footprint of their own in effect.
unsigned int &numLooseImages()
{
    static unsigned int n = 0;
    return n;
}

} // namespace

bool TObjectType::anyLooseFootprint() { return numLooseImages() != 0; }

void TObjectType::_forgetImages()
{
    getImageNameSet() = TUniqueSet<std::string>();
    _getAImageInfo().clear();
    numLooseImages() = 0;
}

unsigned int getNumImageNames() { return getImageNameSet().numItems(); }

std::string getImageNameOf(unsigned int imageNum)
{
    TUniqueSet<std::string> &names = getImageNameSet();
    return imageNum < names.numItems() ? names.get(imageNum) : std::string();
}

// ------------------------------------------------------------- template

TObjectType::TObjectType()
    : _m_imageNum(0), _m_type(0), _m_extra(0), _m_slotCategory(eCategoryGeneric), _m_bUnderlay(false),
      _m_bHasTrigger(false), _m_triggerLoc(kMaxObjWidth, kMaxObjHeight), _m_width(0), _m_height(0)
{
    _m_passableMask.set();
    _m_storedPassableMask.set();
}

TObjectType &TObjectType::setImageName(const std::string &name)
{
    CV_ASSERT(!name.empty());
    TUniqueSet<std::string> &names = getImageNameSet();
    std::vector<_TImageInfo> &infos = _getAImageInfo();
    const unsigned int s = names.numItems();
    CV_ASSERT(infos.size() == s);
    // One lookup in the set, whatever the number of images named so far.
    unsigned int imageNum;
    if (!names.find(name, &imageNum)) {
        // A new image's mask is read (and checked) before the name is taken
        // in, so a refused mask leaves the registry as it was; so does a
        // failed allocation, as the info goes in first.
        infos.push_back(readImageInfo(name));
        try {
            imageNum = names.add(name);
        } catch (...) {
            infos.pop_back();
            throw;
        }
        if (infos.back().source != eOwnMask || infos.back().placed.none())
            ++numLooseImages();
        CV_ASSERT(imageNum == s);
    }
    CV_ASSERT(imageNum < infos.size());
    _m_imageNum = imageNum;
    const _TImageInfo &info = infos[_m_imageNum];
    _m_width = info.width;
    _m_height = info.height;
    _m_placedMask = info.placed;
    _m_shadowMask = info.shadow;
    // With its own mask the template holds what is in effect; a stand-in
    // leaves the masks as given.
    if (info.source == eOwnMask) {
        _m_storedPassableMask = _m_passableMask;
        _m_storedTriggerMask = _m_triggerMask;
    }
    return *this;
}

std::string TObjectType::getImageName() const { return getImageNameOf(_m_imageNum); }

std::string TObjectType::maskMemberOf(const std::string &imageName)
{
    std::string::size_type dot = imageName.rfind('.');
    return (dot == std::string::npos ? imageName : imageName.substr(0, dot)) + ".msk";
}

TObjectType::TMaskSource TObjectType::getMaskSource() const
{
    const std::vector<_TImageInfo> &infos = _getAImageInfo();
    return _m_imageNum < infos.size() ? infos[_m_imageNum].source : eOwnMask;
}

TObjectType &TObjectType::setBCellPassable(unsigned int x, unsigned int y, bool value)
{
    CV_ASSERT(x < kMaxObjWidth);
    CV_ASSERT(y < kMaxObjHeight);
    unsigned int bit = _getBitPos(x, y);
    _m_passableMask[bit] = _m_placedMask[bit] ? value : true;
    _m_storedPassableMask[bit] = hasStandInMask() ? value : _m_passableMask[bit];
    return *this;
}

TObjectType &TObjectType::setBCellTrigger(unsigned int x, unsigned int y, bool value)
{
    CV_ASSERT(x < kMaxObjWidth);
    CV_ASSERT(y < kMaxObjHeight);
    TCellMask m = _m_storedTriggerMask;
    m[_getBitPos(x, y)] = value;
    return _setTriggerMask(m);
}

TObjectType &TObjectType::_setPassableMask(const TCellMask &mask)
{
    _m_passableMask = mask | ~_m_placedMask;
    _m_storedPassableMask = hasStandInMask() ? mask : _m_passableMask;
    return *this;
}

TObjectType &TObjectType::_setTriggerMask(const TCellMask &mask)
{
    _m_triggerMask = mask & ~_m_passableMask;
    _m_storedTriggerMask = hasStandInMask() ? mask : _m_triggerMask;
    _m_bHasTrigger = _m_triggerMask.any();
    _m_triggerLoc = _firstCellOf(_m_triggerMask);
    return *this;
}

TPoint<unsigned int> TObjectType::_firstCellOf(const TCellMask &mask)
{
    for (unsigned int y = 0; y < kMaxObjHeight; ++y)
        for (unsigned int x = 0; x < kMaxObjWidth; ++x)
            if (mask[_getBitPos(x, y)])
                return TPoint<unsigned int>(x, y);
    return TPoint<unsigned int>(kMaxObjWidth, kMaxObjHeight);
}

TObjectType &TObjectType::setTerrainMask(const TTerrainMask &mask)
{
    CV_ASSERT(!mask[eTerrainRock]);
    _m_recommendedTerrainMask &= mask;
    _m_terrainMask = mask;
    return *this;
}

TObjectType &TObjectType::setRecommendedTerrainMask(const TTerrainMask &mask)
{
    CV_ASSERT((mask & ~_m_terrainMask).none());
    CV_ASSERT(!mask[eTerrainRock]);
    _m_recommendedTerrainMask = mask;
    return *this;
}

TObjectType &TObjectType::setSlotCategory(TSlotCategory category)
{
    CV_ASSERT(0 <= category && category < kNumSlotCategories);
    _m_slotCategory = category;
    return *this;
}

// ----------------------------------------------------------- the checks

bool TObjectType::extraRange(int type, int *pMin, int *pMax)
{
    int hi;
    switch (type) {
    case 34: hi = 15; break;                                  // hero: class
    case 98: hi = 7; break;                                   // town: town type
    case 53: hi = 7; break;                                   // mine, 7 the abandoned one
    case 17: hi = 58; break;                                  // creature generator 1
    case 20: hi = 1; break;                                   // creature generator 4
    case 33: hi = 1; break;                                   // garrison
    case 16: hi = 6; break;                                   // creature banks
    case 54: case 71: case 72: case 73: case 74: case 75:
    case 162: case 163: case 164: hi = 117; break;            // monsters and random monsters
    case 5: hi = 126; break;                                  // artifact
    case 79: hi = 6; break;                                   // resource
    case 43: case 44: case 45: hi = 2; break;                 // monoliths
    default: return false;
    }
    *pMin = 0;
    *pMax = hi;
    return true;
}

std::string TObjectType::checkStoredFields(const std::string &imageName, const TTerrainMask &allowed,
                                           const TTerrainMask &recommended, long long type, long long extra,
                                           long long category)
{
    if (imageName.empty() || imageName.size() > kMaxImageNameLength)
        return "the image name must have 1 to 255 characters";
    for (char c : imageName)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return "the image name holds a blank or a control character";
    if (allowed[eTerrainRock] || recommended[eTerrainRock])
        return "no template may stand on rock";
    if ((recommended & ~allowed).any())
        return "the recommended terrains are not all allowed terrains";
    if (type < 0 || type > kMaxTypeNumber)
        return "the object type " + std::to_string(type) + " is not 0..164";
    int lo, hi;
    if (extra < INT_MIN || extra > INT_MAX)
        return "the subtype is out of range";
    if (extraRange(static_cast<int>(type), &lo, &hi) && (extra < lo || extra > hi))
        return "the subtype " + std::to_string(extra) + " is not " + std::to_string(lo) + ".." + std::to_string(hi) +
               " for the object type " + std::to_string(type);
    if (category < 0 || category >= kNumSlotCategories)
        return "the palette category " + std::to_string(category) + " is not 0..5";
    return std::string();
}

// ----------------------------------------------------------------- order

bool std::less<TObjectType>::operator()(const TObjectType &a, const TObjectType &b) const
{
    if (a.getImageNum() != b.getImageNum())
        return a.getImageNum() < b.getImageNum();
    if (a.getType() != b.getType())
        return a.getType() < b.getType();
    if (a.getExtra() != b.getExtra())
        return a.getExtra() < b.getExtra();
    if (a.getSlotCategory() != b.getSlotCategory())
        return a.getSlotCategory() < b.getSlotCategory();
    if (a.getBUnderlay() != b.getBUnderlay())
        return !a.getBUnderlay();
    // The masks as stored: those in effect for an image with its own mask,
    // so that two templates of a stand-in that differ only in what they were
    // read with stay two.
    if (a.getStoredPassableMask() != b.getStoredPassableMask())
        return lessAsNumber(a.getStoredPassableMask(), b.getStoredPassableMask());
    if (a.getStoredTriggerMask() != b.getStoredTriggerMask())
        return lessAsNumber(a.getStoredTriggerMask(), b.getStoredTriggerMask());
    if (a.getTerrainMask() != b.getTerrainMask())
        return lessAsNumber(a.getTerrainMask(), b.getTerrainMask());
    return lessAsNumber(a.getRecommendedTerrainMask(), b.getRecommendedTerrainMask());
}

// -------------------------------------------------------- binary record

namespace {

TObjectType applyFields(const std::string &image, const TObjectType::TCellMask &passable,
                        const TObjectType::TCellMask &trigger, const TTerrainMask &allowed,
                        const TTerrainMask &recommended, int type, int extra, int category, bool underlay)
{
    TObjectType t;
    t.setImageName(image);
    t._setPassableMask(passable);
    t._setTriggerMask(trigger);
    t.setTerrainMask(allowed);
    t.setRecommendedTerrainMask(recommended);
    t.setType(type);
    t.setExtra(extra);
    t.setSlotCategory(TSlotCategory(category));
    t.setBUnderlay(underlay);
    return t;
}

TTerrainMask terrainsFrom9(const std::bitset<9> &nine)
{
    TTerrainMask m;
    for (int i = 0; i < 9; ++i)
        m[i] = nine[i];
    return m;
}

} // namespace

TRawOStream &operator<<(TRawOStream &os, const TObjectType &t)
{
    writeContainer(os, t.getImageName());
    writeBitset(os, t.getStoredPassableMask());
    writeBitset(os, t.getStoredTriggerMask());
    std::bitset<9> allowed, recommended;
    for (int i = 0; i < 9; ++i) {
        allowed[i] = t.getTerrainMask()[i];
        recommended[i] = t.getRecommendedTerrainMask()[i];
    }
    writeBitset(os, allowed);
    writeBitset(os, recommended);
    os << static_cast<int32_t>(t.getType()) << static_cast<int32_t>(t.getExtra());
    os << static_cast<signed char>(t.getSlotCategory());
    os << static_cast<unsigned char>(t.getBUnderlay() ? 1 : 0);
    unsigned char reserved[16] = {};
    os << reserved;
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TObjectType &t)
{
    // One character beyond the limit is enough to refuse a longer name.
    std::string image;
    readContainer(is, image, kMaxImageNameLength + 1);
    TObjectType::TCellMask passable, trigger;
    readBitset(is, &passable);
    readBitset(is, &trigger);
    std::bitset<9> allowed9, recommended9;
    readBitset(is, &allowed9);
    readBitset(is, &recommended9);
    int32_t type, extra;
    signed char category;
    unsigned char underlay;
    unsigned char reserved[16];
    is >> type >> extra >> category >> underlay >> reserved;
    TTerrainMask allowed = terrainsFrom9(allowed9), recommended = terrainsFrom9(recommended9);
    std::string fault = TObjectType::checkStoredFields(image, allowed, recommended, type, extra, category);
    if (!fault.empty())
        throw TObjectType::TBadTemplate("A stored object template is damaged: " + fault + ".");
    t = applyFields(image, passable, trigger, allowed, recommended, type, extra, category, underlay != 0);
    return is;
}

// ------------------------------------------------------------ text line

std::ostream &operator<<(std::ostream &os, const TObjectType &t)
{
    os << t.getImageName() << ' ' << bitsText(t.getStoredPassableMask(), 48) << ' '
       << bitsText(t.getStoredTriggerMask(), 48) << ' ' << bitsText(t.getTerrainMask(), 9) << ' '
       << bitsText(t.getRecommendedTerrainMask(), 9) << ' ' << t.getType() << ' ' << t.getExtra() << ' '
       << static_cast<int>(t.getSlotCategory()) << ' ' << (t.getBUnderlay() ? 1 : 0);
    return os;
}

std::string TObjectType::readLine(std::istream &is, TObjectType *out)
{
    std::string f[9];
    for (int i = 0; i < 9; ++i)
        if (!(is >> f[i]))
            return "the line has " + std::to_string(i) + " of its 9 fields";
    TCellMask passable, trigger;
    std::bitset<kNumTerrainTypes> allowed, recommended;
    if (!parseBits(f[1], 48, &passable))
        return "the passable cells are not 48 characters of 0 and 1";
    if (!parseBits(f[2], 48, &trigger))
        return "the trigger cells are not 48 characters of 0 and 1";
    if (!parseBits(f[3], 9, &allowed))
        return "the allowed terrains are not 9 characters of 0 and 1";
    if (!parseBits(f[4], 9, &recommended))
        return "the recommended terrains are not 9 characters of 0 and 1";
    long long type, extra, category, underlay;
    if (!parseInt(f[5], &type) || !parseInt(f[6], &extra) || !parseInt(f[7], &category) || !parseInt(f[8], &underlay))
        return "type, subtype, category and underlay must be whole numbers";
    std::string fault = checkStoredFields(f[0], allowed, recommended, type, extra, category);
    if (!fault.empty())
        return fault;
    *out = applyFields(f[0], passable, trigger, allowed, recommended, static_cast<int>(type), static_cast<int>(extra),
                       static_cast<int>(category), underlay != 0);
    return std::string();
}

std::istream &operator>>(std::istream &is, TObjectType &t)
{
    if (!TObjectType::readLine(is, &t).empty())
        is.setstate(std::ios::failbit);
    return is;
}

// ---------------------------------------------------------------- tables

std::vector<TObjectType> TObjectTypeTable::_read(const char *fileName)
{
    CV_ASSERT(fileName != nullptr);
    TResourcePtr<TTextResource> text = cvrules::fetchText(fileName, "ObjectType", 0);
    return _read(*text, fileName);
}

std::vector<TObjectType> TObjectTypeTable::_read(const TTextResource &member, const char *fileName)
{
    const TTextResource *text = &member;
    const int numLines = text->GetNumberOfStrings();
    auto refuse = [&](int line, const std::string &why) {
        throw TObjectType::TBadTemplate(std::string("\"") + fileName + "\" line " + std::to_string(line) + ": " + why +
                                        ".");
    };
    if (numLines < 1)
        refuse(0, "the member has no count line");
    long long count;
    std::string countText = text->GetText(0);
    while (!countText.empty() && std::isspace(static_cast<unsigned char>(countText.back())))
        countText.pop_back();
    // The leading blanks go in one erase: one at a time would move the rest
    // of the line once per blank.
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < countText.size() && std::isspace(static_cast<unsigned char>(countText[firstNonBlank])))
        ++firstNonBlank;
    countText.erase(0, firstNonBlank);
    if (!parseInt(countText, &count) || count < 0)
        refuse(0, "the count is not a number of templates");
    if (count > numLines - 1)
        refuse(0, "the count " + std::to_string(count) + " is more than the " + std::to_string(numLines - 1) +
                      " lines that follow");
    std::vector<TObjectType> types;
    types.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        std::istringstream in(text->GetText(i));
        TObjectType t;
        std::string why;
        try {
            why = TObjectType::readLine(in, &t);
        } catch (const TObjectType::TBadTemplate &e) {
            why = errorReason(e);
        }
        if (!why.empty())
            refuse(i, why);
        std::string rest;
        if (in >> rest)
            refuse(i, "the line has more than 9 fields");
        types.push_back(t);
    }
    return types;
}

void TObjectTypeTable::load(const char *fileName)
{
    std::vector<TObjectType> types = _read(fileName);
    _m_types.swap(types);
}

void TObjectTypeTable::loadFrom(const TTextResource &member, const char *memberName)
{
    std::vector<TObjectType> types = _read(member, memberName);
    _m_types.swap(types);
}

void TObjectTypeTable::loadInPlace(const char *fileName)
{
    std::vector<TObjectType> types = _read(fileName);
    if (types.size() != _m_types.size())
        throw TObjectType::TBadTemplate(std::string("\"") + fileName + "\" holds " + std::to_string(types.size()) +
                                        " templates; it must hold exactly " + std::to_string(_m_types.size()) +
                                        " templates.");
    for (std::size_t i = 0; i < types.size(); ++i)
        _m_types[i] = types[i];
}

namespace {
TObjectTypeTable objectTypeTable;
}

TObjectTypeTable *const kObjectTypeTable = &objectTypeTable;

void loadObjectTypeTable() { kObjectTypeTable->load("objects.txt"); }

namespace {
TObjectTypeTable s_mapTemplateTable;
bool s_bMapTemplateTableLoaded = false;
} // namespace

const TObjectTypeTable &mapTemplateTable()
{
    CV_ASSERT(s_bMapTemplateTableLoaded);
    return s_mapTemplateTable;
}

void loadMapTemplateTable()
{
    s_mapTemplateTable.load("objtmplt.txt");
    s_bMapTemplateTableLoaded = true;
}

// ----------------------------------------------------------------- slots

bool TTerrainSlotTraits::contains(const TObjectType &t) const
{
    const TTerrainMask &r = t.getRecommendedTerrainMask();
    return t.getSlotCategory() == eCategoryGeneric && r[_m_terrain] && r.count() < 4;
}

bool TAllTerrainSlotTraits::contains(const TObjectType &t) const
{
    return t.getSlotCategory() == eCategoryGeneric && t.getRecommendedTerrainMask().count() > 3;
}

bool TCategorySlotTraits::contains(const TObjectType &t) const { return t.getSlotCategory() == _m_category; }

namespace {
// Built at compile time (constexpr constructors), so no other file's
// start-up code can see them unbuilt.
const TTerrainSlotTraits kSlotDirt(eTerrainDirt), kSlotSand(eTerrainSand), kSlotGrass(eTerrainGrass),
    kSlotSnow(eTerrainSnow), kSlotSwamp(eTerrainSwamp), kSlotRough(eTerrainRough),
    kSlotSubterranean(eTerrainSubterranean), kSlotLava(eTerrainLava), kSlotWater(eTerrainWater);
const TAllTerrainSlotTraits kSlotAllTerrain;
const TCategorySlotTraits kSlotTowns(eCategoryTowns), kSlotMonsters(eCategoryMonsters), kSlotHeroes(eCategoryHeroes),
    kSlotArtifacts(eCategoryArtifacts), kSlotTreasures(eCategoryTreasures);
} // namespace

const TObjectSlotTraits *const apObjectSlotTraits[kNumObjectSlots] = {
    &kSlotDirt, &kSlotSand, &kSlotGrass, &kSlotSnow, &kSlotSwamp, &kSlotRough, &kSlotSubterranean, &kSlotLava,
    &kSlotWater, &kSlotAllTerrain, &kSlotTowns, &kSlotMonsters, &kSlotHeroes, &kSlotArtifacts, &kSlotTreasures};

bool objectTypeInSlot(const TObjectType &t, TObjectSlot slot) { return apObjectSlotTraits[slot]->contains(t); }

std::vector<const TObjectType *> objectSlotTemplates(TObjectSlot slot)
{
    CV_ASSERT(slot >= 0 && slot < kNumObjectSlots);
    std::vector<const TObjectType *> types;
    for (const TObjectType &t : *kObjectTypeTable)
        if (objectTypeInSlot(t, slot))
            types.push_back(&t);
    if (slot == eSlotHeroes)
        for (int c = 0; c < THero::kNumClassTraits; ++c) {
            const TObjectType &t = THero::s_akClassTraits[c].m_objType;
            CV_ASSERT(objectTypeInSlot(t, eSlotHeroes));
            types.push_back(&t);
        }
    return types;
}
