#ifndef CV_DIALOGS_HEROARTIFACTSRULES_H
#define CV_DIALOGS_HEROARTIFACTSRULES_H

// The rules of a hero's artifacts page and of the artifact dialog, free of
// any window.
//
// Places are numbered like artifact slots; kBackpackPlace (18) stands for
// the backpack. The page lists the body slots 0..15 and the backpack, one
// row per artifact; the spell book (slot 17) is a check box. A hero either
// carries its prototype's artifacts or a customised set, and only a
// customised set can be edited; switching customisation off keeps the
// customised set, so switching it on again shows it as it was left.
//
// What the page cannot show is kept: the artifact of slot 16, and anything
// in slot 17 other than the spell book, go back into the set unchanged; a
// set whose rows and spell book were not edited is written back exactly as
// it came.

#include "CustomisedSet.h"
#include "Hero.h"

#include <set>
#include <vector>

typedef std::set<TArtifactSlot> TArtifactSlotSet;

// The backpack as a place.
const int kBackpackPlace = kNumArtifactSlots;
// The body slots the page lists (0..15).
const int kNumListedSlots = 16;

// The name of a place (a slot's name, or the backpack's text).
const char *artifactPlaceName(int place);

class THeroArtifactsRules : public TCustomisedSet<THeroArtifactsRules, THeroPrototype::TArtifactContainer> {
    friend class TCustomisedSet<THeroArtifactsRules, THeroPrototype::TArtifactContainer>;

public:
    typedef THeroPrototype::TArtifactContainer TContainer;

    // One row of the list: the artifact and its place (0..15 or the
    // backpack).
    struct TRow {
        TArtifact m_artifact;
        int m_place;
        friend bool operator==(const TRow &a, const TRow &b)
        {
            return a.m_artifact == b.m_artifact && a.m_place == b.m_place;
        }
    };
    // The row data of the list widget: artifact + place * 65536.
    static int rowData(const TRow &row);
    static TRow decodeRowData(int data);

    THeroArtifactsRules();

    // Fill: the stored flag and custom set, and the prototype's set. Not
    // modified, no current row.
    void init(bool bCustom, const TContainer &custom, const TContainer &defaults);
    // Another prototype (a new identity): its set is shown while the
    // artifacts are not customised.
    void setDefaults(const TContainer &defaults);

    // What the list shows, in list order: slots 0..15 ascending, then the
    // backpack in order (then what was added or moved, at the end).
    const std::vector<TRow> &getRows() const { return _m_rows; }
    int getCurrentRow() const { return _m_currentRow; }
    void selectRow(int row);
    bool getHasSpellbook() const { return _m_bSpellbook; }
    void setHasSpellbook(bool bSpellbook);

    // The free body slots and the backpack's count.
    const TArtifactSlotSet &getUnusedSlots() const { return _m_unusedSlots; }
    unsigned int getBackpackSize() const { return _m_backpackSize; }
    bool isBackpackFull() const;

    // Sensitivity of the controls. Every one but the customise check needs
    // customisation.
    bool canAdd() const;
    bool canEdit() const;  // and Remove: a current row
    bool canRemoveAll() const;

    // Adds an artifact at a free place; returns the new row. The first row
    // becomes the current row when there was none.
    int add(TArtifact artifact, int place);
    // Replaces the current row's artifact and place (the old place is given
    // back, the new one must be free or the backpack).
    void change(TArtifact artifact, int place);
    // Removes the current row; the row at the same index, or the last one,
    // becomes current.
    void remove();
    void removeAll();

    // OK: the result from the working set, with the sticky modified flag.
    void ok(bool bStoredCustom, const TContainer &stored);
    bool getResultCustom() const { return _m_bResultCustom; }
    const TContainer &getResult() const { return _m_result; }
    bool wasModified() const { return _m_bModified; }

    // The shown rows and spell book as a set, slot 16 and anything else
    // the page does not show taken from the working set.
    TContainer retrieve() const;

private:
    void _show(const TContainer &artifacts);
    void _takePlace(int place);
    void _givePlace(int place);

    std::vector<TRow> _m_rows;
    bool _m_bSpellbook;
    // What the working set showed when it was last put into the list.
    std::vector<TRow> _m_shownRows;
    bool _m_bShownSpellbook;
    int _m_currentRow;
    TArtifactSlotSet _m_unusedSlots;
    unsigned int _m_backpackSize;
    bool _m_bResultCustom;
    TContainer _m_result;
    bool _m_bModified;
};

// The artifact dialog's rules: the places offered (the backpack first when
// offered, then the free slots ascending) and, for the chosen place, the
// artifacts allowed there (2..126 in number order).
class TEditArtifactRules {
public:
    // To add: no artifact chosen yet; the place is the backpack, or the
    // lowest free slot when the backpack is full.
    TEditArtifactRules(const TArtifactSlotSet &unusedSlots, bool bBackpackFull);
    // To change the artifact at a place: the place is offered whatever is
    // free.
    TEditArtifactRules(const TArtifactSlotSet &unusedSlots, bool bBackpackFull, TArtifact artifact, int place);

    const std::vector<int> &getPlaces() const { return _m_places; }
    int getPlaceRow() const;
    const std::vector<TArtifact> &getArtifacts() const { return _m_artifacts; }
    // The row of the chosen artifact; -1 when none is chosen.
    int getArtifactRow() const;

    // Another place: the artifacts are refilled; a chosen artifact the place
    // refuses is dropped.
    void choosePlace(int row);
    // An artifact row, or -1 for none.
    void chooseArtifact(int row);

    TArtifact getArtifact() const { return _m_artifact; }
    int getPlace() const { return _m_place; }
    bool canOK() const { return _m_artifact != eArtifactNone; }

private:
    void _init();
    void _fillArtifacts();

    TArtifactSlotSet _m_unusedSlots;
    bool _m_bBackpackFull;
    TArtifact _m_artifact;
    int _m_place;
    std::vector<int> _m_places;
    std::vector<TArtifact> _m_artifacts;
};

#endif
