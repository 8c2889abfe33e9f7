#include "HeroArtifactsRules.h"

#include "Artifact.h"
#include "Assert.h"
#include "DialogText.h"
#include "MapEditorText.h"

#include <algorithm>

namespace {

typedef THeroArtifactsRules::TContainer TContainer;
typedef THeroArtifactsRules::TRow TRow;

const int kFirstOfferedArtifact = 2;

bool isArtifact(int artifact)
{
    return artifact >= 0 && artifact < kNumArtifacts;
}

bool isPlace(int place)
{
    return (place >= 0 && place < kNumListedSlots) || place == kBackpackPlace;
}

TArtifactSlotSet allListedSlots()
{
    TArtifactSlotSet slots;
    for (int slot = 0; slot < kNumListedSlots; ++slot)
        slots.insert(TArtifactSlot(slot));
    return slots;
}

// The rows a set shows: the listed slots ascending, then the backpack.
std::vector<TRow> rowsOf(const TContainer &artifacts)
{
    std::vector<TRow> rows;
    for (int slot = 0; slot < kNumListedSlots; ++slot) {
        const TArtifact artifact = artifacts.getSlot(TArtifactSlot(slot));
        if (artifact != eArtifactNone)
            rows.push_back({artifact, slot});
    }
    for (TArtifact artifact : artifacts.getBackpack())
        rows.push_back({artifact, kBackpackPlace});
    return rows;
}

bool holdsSpellbook(const TContainer &artifacts)
{
    return artifacts.getSlot(eArtifactSlotSpellbook) == eArtifactSpellbook;
}

} // namespace

const char *artifactPlaceName(int place)
{
    CV_ASSERT(place >= 0 && place <= kBackpackPlace);
    return place == kBackpackPlace ? kBackpackStr : akArtifactSlotTraits[place].m_name;
}

// ---------------------------------------------------------------------------
// THeroArtifactsRules

int THeroArtifactsRules::rowData(const TRow &row)
{
    CV_ASSERT(isArtifact(row.m_artifact));
    CV_ASSERT(isPlace(row.m_place));
    return static_cast<int>(row.m_artifact) + row.m_place * 65536;
}

THeroArtifactsRules::TRow THeroArtifactsRules::decodeRowData(int data)
{
    TRow row = {TArtifact(data & 0xFFFF), data >> 16};
    CV_ASSERT(isArtifact(row.m_artifact));
    // Any place above the spell book's is the backpack.
    if (row.m_place > eArtifactSlotSpellbook)
        row.m_place = kBackpackPlace;
    CV_ASSERT(isPlace(row.m_place));
    return row;
}

THeroArtifactsRules::THeroArtifactsRules()
    : _m_bSpellbook(false), _m_bShownSpellbook(false), _m_currentRow(-1),
      _m_unusedSlots(allListedSlots()), _m_backpackSize(0), _m_bResultCustom(false), _m_bModified(false)
{
}

void THeroArtifactsRules::init(bool bCustom, const TContainer &custom, const TContainer &defaults)
{
    _m_bModified = false;
    _m_bResultCustom = bCustom;
    _m_result = custom;
    _fill(bCustom, custom, defaults);
}

void THeroArtifactsRules::setDefaults(const TContainer &defaults)
{
    _replaceDefaults(defaults);
}

void THeroArtifactsRules::_show(const TContainer &artifacts)
{
    _m_rows = rowsOf(artifacts);
    _m_bSpellbook = holdsSpellbook(artifacts);
    _m_currentRow = -1;
    _m_unusedSlots = allListedSlots();
    for (const TRow &row : _m_rows)
        if (row.m_place != kBackpackPlace)
            _m_unusedSlots.erase(TArtifactSlot(row.m_place));
    _m_backpackSize = static_cast<unsigned int>(artifacts.getBackpack().size());
    if (&artifacts == &_m_working) {
        _m_shownRows = _m_rows;
        _m_bShownSpellbook = _m_bSpellbook;
    }
}

void THeroArtifactsRules::selectRow(int row)
{
    CV_ASSERT(row >= -1 && row < static_cast<int>(_m_rows.size()));
    _m_currentRow = row;
}

void THeroArtifactsRules::setHasSpellbook(bool bSpellbook)
{
    _m_bSpellbook = bSpellbook;
}

bool THeroArtifactsRules::isBackpackFull() const
{
    return _m_backpackSize >= THeroPrototype::s_kMaxBackpackSize;
}

bool THeroArtifactsRules::canAdd() const
{
    return _m_bCustom && (!_m_unusedSlots.empty() || !isBackpackFull());
}

bool THeroArtifactsRules::canEdit() const
{
    return _m_bCustom && _m_currentRow != -1;
}

bool THeroArtifactsRules::canRemoveAll() const
{
    return _m_bCustom && !_m_rows.empty();
}

void THeroArtifactsRules::_takePlace(int place)
{
    if (place == kBackpackPlace) {
        CV_ASSERT(!isBackpackFull());
        ++_m_backpackSize;
    } else {
        const size_t taken = _m_unusedSlots.erase(TArtifactSlot(place));
        CV_ASSERT(taken == 1);
    }
}

void THeroArtifactsRules::_givePlace(int place)
{
    if (place == kBackpackPlace) {
        CV_ASSERT(_m_backpackSize > 0);
        --_m_backpackSize;
    } else {
        const bool given = _m_unusedSlots.insert(TArtifactSlot(place)).second;
        CV_ASSERT(given);
    }
}

int THeroArtifactsRules::add(TArtifact artifact, int place)
{
    CV_ASSERT(_m_bCustom);
    CV_ASSERT(isArtifact(artifact));
    CV_ASSERT(isPlace(place));
    CV_ASSERT(place == kBackpackPlace || artifactAllowedInSlot(artifact, TArtifactSlot(place)));
    _takePlace(place);
    _m_rows.push_back({artifact, place});
    if (_m_currentRow == -1)
        _m_currentRow = 0;
    return static_cast<int>(_m_rows.size()) - 1;
}

void THeroArtifactsRules::change(TArtifact artifact, int place)
{
    CV_ASSERT(_m_bCustom);
    CV_ASSERT(_m_currentRow != -1);
    CV_ASSERT(isArtifact(artifact));
    CV_ASSERT(isPlace(place));
    CV_ASSERT(place == kBackpackPlace || artifactAllowedInSlot(artifact, TArtifactSlot(place)));
    TRow &row = _m_rows[static_cast<unsigned int>(_m_currentRow)];
    if (place != row.m_place) {
        _takePlace(place);
        _givePlace(row.m_place);
    }
    row.m_artifact = artifact;
    row.m_place = place;
}

void THeroArtifactsRules::remove()
{
    CV_ASSERT(_m_bCustom);
    CV_ASSERT(_m_currentRow != -1);
    _givePlace(_m_rows[static_cast<unsigned int>(_m_currentRow)].m_place);
    _m_rows.erase(_m_rows.begin() + _m_currentRow);
    if (_m_rows.empty())
        _m_currentRow = -1;
    else if (_m_currentRow >= static_cast<int>(_m_rows.size()))
        _m_currentRow = static_cast<int>(_m_rows.size()) - 1;
}

void THeroArtifactsRules::removeAll()
{
    CV_ASSERT(_m_bCustom);
    _m_rows.clear();
    _m_unusedSlots = allListedSlots();
    _m_backpackSize = 0;
    _m_currentRow = -1;
}

TContainer THeroArtifactsRules::retrieve() const
{
    // Rows and spell book as the working set showed them: the set itself,
    // with whatever the page cannot show.
    if (_m_rows == _m_shownRows && _m_bSpellbook == _m_bShownSpellbook)
        return _m_working;
    TContainer artifacts;
    TContainer::TBackpack backpack;
    for (const TRow &row : _m_rows) {
        if (row.m_place == kBackpackPlace)
            backpack.push_back(row.m_artifact);
        else
            artifacts.setSlot(TArtifactSlot(row.m_place), row.m_artifact);
    }
    CV_ASSERT(backpack.size() == _m_backpackSize);
    artifacts.setBackpack(backpack);
    // The slots the page does not list keep what they hold.
    for (int slot = kNumListedSlots; slot < eArtifactSlotSpellbook; ++slot) {
        const TArtifact kept = _m_working.getSlot(TArtifactSlot(slot));
        if (kept != eArtifactNone)
            artifacts.setSlot(TArtifactSlot(slot), kept);
    }
    const TArtifact book = _m_working.getSlot(eArtifactSlotSpellbook);
    if (_m_bSpellbook)
        artifacts.setSlot(eArtifactSlotSpellbook, eArtifactSpellbook);
    else if (book != eArtifactNone && book != eArtifactSpellbook)
        artifacts.setSlot(eArtifactSlotSpellbook, book);
    return artifacts;
}

void THeroArtifactsRules::ok(bool bStoredCustom, const TContainer &stored)
{
    if (_m_bCustom) {
        _m_working = retrieve();
        _m_shownRows = _m_rows;
        _m_bShownSpellbook = _m_bSpellbook;
    }
    _m_bResultCustom = _m_bCustom;
    _m_result = _m_working;
    updateModified(&_m_bModified, _m_bResultCustom != bStoredCustom || _m_result != stored);
}

// ---------------------------------------------------------------------------
// TEditArtifactRules

TEditArtifactRules::TEditArtifactRules(const TArtifactSlotSet &unusedSlots, bool bBackpackFull)
    : _m_unusedSlots(unusedSlots), _m_bBackpackFull(bBackpackFull), _m_artifact(eArtifactNone),
      _m_place(kBackpackPlace)
{
    CV_ASSERT(!_m_unusedSlots.empty() || !_m_bBackpackFull);
    if (_m_bBackpackFull)
        _m_place = *_m_unusedSlots.begin();
    _init();
}

TEditArtifactRules::TEditArtifactRules(const TArtifactSlotSet &unusedSlots, bool bBackpackFull, TArtifact artifact,
                                       int place)
    : _m_unusedSlots(unusedSlots), _m_bBackpackFull(bBackpackFull), _m_artifact(artifact), _m_place(place)
{
    CV_ASSERT(isArtifact(_m_artifact));
    CV_ASSERT(_m_place >= 0);
    if (_m_place >= kBackpackPlace) {
        _m_place = kBackpackPlace;
        _m_bBackpackFull = false;
    } else {
        CV_ASSERT(_m_unusedSlots.find(TArtifactSlot(_m_place)) == _m_unusedSlots.end());
        _m_unusedSlots.insert(TArtifactSlot(_m_place));
    }
    _init();
}

void TEditArtifactRules::_init()
{
    if (!_m_bBackpackFull)
        _m_places.push_back(kBackpackPlace);
    for (TArtifactSlot slot : _m_unusedSlots) {
        CV_ASSERT(slot >= 0 && slot < kNumArtifactSlots);
        _m_places.push_back(slot);
    }
    CV_ASSERT(getPlaceRow() >= 0);
    _fillArtifacts();
    if (_m_artifact == eArtifactNone && !_m_artifacts.empty())
        _m_artifact = _m_artifacts.front();
}

void TEditArtifactRules::_fillArtifacts()
{
    _m_artifacts.clear();
    for (int artifact = kFirstOfferedArtifact; artifact < kNumArtifacts; ++artifact)
        if (_m_place >= kBackpackPlace || artifactAllowedInSlot(TArtifact(artifact), TArtifactSlot(_m_place)))
            _m_artifacts.push_back(TArtifact(artifact));
    if (getArtifactRow() < 0)
        _m_artifact = eArtifactNone;
}

int TEditArtifactRules::getPlaceRow() const
{
    auto it = std::find(_m_places.begin(), _m_places.end(), _m_place);
    return it == _m_places.end() ? -1 : static_cast<int>(it - _m_places.begin());
}

int TEditArtifactRules::getArtifactRow() const
{
    auto it = std::find(_m_artifacts.begin(), _m_artifacts.end(), _m_artifact);
    return it == _m_artifacts.end() ? -1 : static_cast<int>(it - _m_artifacts.begin());
}

void TEditArtifactRules::choosePlace(int row)
{
    CV_ASSERT(row >= 0 && row < static_cast<int>(_m_places.size()));
    _m_place = _m_places[static_cast<unsigned int>(row)];
    _fillArtifacts();
}

void TEditArtifactRules::chooseArtifact(int row)
{
    CV_ASSERT(row >= -1 && row < static_cast<int>(_m_artifacts.size()));
    _m_artifact = row < 0 ? eArtifactNone : _m_artifacts[static_cast<unsigned int>(row)];
}
