#ifndef CV_DIALOGS_MAPVALIDATION_H
#define CV_DIALOGS_MAPVALIDATION_H

// Map validation: examines a map for what a designer should know before the
// map is played and returns one text of notes, one per line, in a fixed
// order. It only reads the map. Values a map file brought that lie outside
// what the tables cover (a monolith kind, a trigger cell beyond the edge, a
// team number) are passed over, never used as an index.

#include "GameMap.h"
#include "VictoryCondition.h"

#include <string>
#include <vector>

class TArmy;
class THero;
class TSeersHut;
class TTown;

class TMapValidationFunc : public TVictoryCondition::TVisitor, public TLossCondition::TVisitor {
public:
    explicit TMapValidationFunc(const TGameMap &map);
    ~TMapValidationFunc() override;

    // Runs every check once and returns the notes, each followed by "\n".
    std::string operator()();

    void visit(const TVCAquireArtifact &c) override;
    void visit(const TVCAccumulateCreature &c) override;
    void visit(const TVCAccumulateResource &c) override;
    void visit(const TVCUpgradeTown &c) override;
    void visit(const TVCBuildHolyGrailStruct &c) override;
    void visit(const TVCDefeatHero &c) override;
    void visit(const TVCCaptureTown &c) override;
    void visit(const TVCDefeatMonster &c) override;
    void visit(const TVCFlagAllCreatureGenerators &c) override;
    void visit(const TVCFlagAllMines &c) override;
    void visit(const TVCTransportArtifact &c) override;
    void visit(const TLCLoseTown &c) override;
    void visit(const TLCLoseHero &c) override;
    void visit(const TLCTimeExpires &c) override;

    unsigned int getNumNotes() const { return _m_numNotes; }

    // Labels used in the notes.
    static std::string _createObjectStr(const char *name, const TTilePoint &entrance, bool bSecondLayer);
    static std::string _createTownStr(const TTown &town, const TTilePoint &entrance, bool bSecondLayer);
    static std::string _createHeroStr(const THero &hero, const TTilePoint &entrance, bool bSecondLayer);
    static std::string _createTeamStr(unsigned int team);
    // The sum of the army's stacks of the creature type.
    static unsigned int _countCreatures(TCreatureType type, const TArmy &army);

private:
    // Appends the note, cut at 511 characters, and a line end.
    void _addNote(const char *note);
    template <class... A>
    void _addFormattedNote(const char *const &fmt, A... args);

    void _checkForUnreachableObjects();
    bool _isArtifactOnMap(TArtifact artifact, const TSeersHut *pExclude = nullptr) const;
    bool _playerMayBeHuman(TPlayer player) const;
    bool _teamMayBeHuman(unsigned int team) const;
    unsigned int _numTeams() const;
    // The cell of the object's entrance (its location minus its trigger cell).
    TTilePoint _entrance(bool bSecondLayer, TMapLayerObjectID id) const;
    void _checkFlagAll(bool bMines, bool bAppliesToComputer, const char *const &noneNote, const char *const &ownsAllFmt);
    void _checkLoss(TPlayer owner, const std::string &label, bool bTown);

    // Where each artifact lies, gathered in one pass on first use: the
    // number of places other than seer's huts' rewards, and the number of
    // seer's huts whose reward it is.
    void _indexArtifacts() const;

    const TGameMap &_m_map;
    std::string _m_notes;
    unsigned int _m_numNotes;
    mutable bool _m_bArtifactsIndexed;
    mutable std::vector<unsigned int> _m_artifactPlaces;
    mutable std::vector<unsigned int> _m_artifactRewards;
};

#endif
