#ifndef CV_DIALOGS_TOWNGENERALRULES_H
#define CV_DIALOGS_TOWNGENERALRULES_H

// The town sheet's general page without its window: the owner, the custom
// name and the visiting hero being edited, and what OK writes into the town
// and the map.
//
// Adding, editing and removing the visiting hero are tried on a private copy
// of the map (a copy shares the map's parts, so it costs little), so that
// the map's bookkeeping answers which heroes and classes are still free and
// how many heroes each player has while the sheet is open; the real map is
// touched only when the sheet applies the result.

#include "GameMap.h"
#include "Hero.h"
#include "Town.h"

#include <bitset>
#include <memory>
#include <string>

class TTownGeneralRules {
public:
    // The 16 hero classes and the random hero.
    typedef std::bitset<kNumHeroClasses + 1> THeroClassMask;

    // What an owner change must ask before it removes the visiting hero.
    enum TOwnerQuestion { eNoQuestion, eHeroesNeedOwner, ePlayerHasMaxHeroes };

    TTownGeneralRules(const TTown &town, const TGameMap &map, bool bIsMainTown);
    ~TTownGeneralRules();

    // Fill from the town: not modified, a fresh copy of its visiting hero.
    void init();

    bool isMainTown() const { return _m_bIsMainTown; }
    TPlayer getOwner() const { return _m_owner; }
    bool getBCustomName() const { return _m_bCustomName; }
    // The name kept while editing; it survives turning the check off.
    const std::string &getName() const { return _m_name; }
    // Blank: empty or white space only.
    bool isNameBlank() const;
    // OK is refused while the name is customised and blank.
    bool isOKEnabled() const { return !_m_bCustomName || !isNameBlank(); }

    const THero *getVisitingHero() const { return _m_pVisitingHero.get(); }
    THero *getPVisitingHero() { return _m_pVisitingHero.get(); }
    const TGameMap &getPrivateMap() const { return *_m_pMap; }

    void setCustomName(bool bCustom) { _m_bCustomName = bCustom; }
    // The name as typed (game text): line breaks and tabs become blanks,
    // cut to the town's 12 characters.
    void setName(const std::string &name);

    // Add needs a town that is not a main town, without a visiting hero,
    // owned by a player who may take one more hero; Edit and Remove need a
    // visiting hero.
    bool canAdd() const;
    bool canEditOrRemove() const { return _m_pVisitingHero != nullptr; }

    // The question to ask before changing the owner (none when there is no
    // visiting hero or the new owner can take it).
    TOwnerQuestion ownerChangeQuestion(TPlayer newOwner) const;
    // Changes the owner; a visiting hero the new owner cannot take is
    // removed (the user said yes), otherwise it follows the town.
    void changeOwner(TPlayer newOwner);

    // The classes of which the owner may get one more hero.
    THeroClassMask getAllowedClasses() const;
    // A new visiting hero of the class (0..16, allowed), made by the private
    // map.
    const THero &addHero(int heroClass);
    // After the hero's sheet ran on getPVisitingHero(): the sheet's modified
    // flag and the prototype number the hero had before.
    void onHeroEdited(bool bModified, unsigned int oldProtoNum);
    void removeHero();

    // Reads the results; OK must be enabled.
    void ok();
    TPlayer getResultOwner() const { return _m_resultOwner; }
    bool getResultBCustomName() const { return _m_bResultCustomName; }
    const std::string &getResultName() const { return _m_resultName; }
    // The hero the town gets (null: none), owned by the rules.
    const THero *getResultVisitingHero() const { return _m_pResultVisitingHero.get(); }
    bool getResultBVisitingHeroRemoved() const { return _m_bResultVisitingHeroRemoved; }
    bool wasModified() const { return _m_bModified; }

    // Writes the results into the town (the object objID of the level) and
    // the map's bookkeeping.
    void apply(TTown *pTown, TGameMap *pMap, bool bSecondLayer, unsigned int objID) const;

private:
    TTownGeneralRules(const TTownGeneralRules &) = delete;
    TTownGeneralRules &operator=(const TTownGeneralRules &) = delete;

    bool _ownerMayTakeHero(TPlayer owner) const;

    const TTown &_m_town;
    std::unique_ptr<TGameMap> _m_pMap;
    bool _m_bIsMainTown;
    TPlayer _m_owner;
    bool _m_bCustomName;
    std::string _m_name;
    std::unique_ptr<THero> _m_pVisitingHero;
    bool _m_bVisitingHeroRemoved;
    bool _m_bVisitingHeroChanged;

    TPlayer _m_resultOwner;
    bool _m_bResultCustomName;
    std::string _m_resultName;
    std::unique_ptr<THero> _m_pResultVisitingHero;
    bool _m_bResultVisitingHeroRemoved;
    bool _m_bModified;
};

#endif
