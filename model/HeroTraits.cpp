#include "HeroTraits.h"

#include "RulesTableLoader.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <sstream>
#include <vector>

namespace {

THeroClassTraits aClassTraits[kNumHeroClasses];
THeroTraits aTraits[kNumHeroPortraits];

// Per class: the first and second skill/mastery of its eight heroes ("-1"
// for no second skill) and whether they start with a spell book.
struct TClassSkills {
    const char *first;
    const char *second;
    bool book;
};
const TClassSkills akClassSkills[kNumHeroClasses] = {
    {"6/1 6/1 6/1 6/1 6/1 6/1 6/1 6/1", "1/1 1/1 23/1 5/1 13/1 22/1 20/1 19/1", false},
    {"7/1 7/1 7/1 7/2 7/1 7/1 7/1 7/1", "27/1 4/1 13/1 -1 8/1 11/1 21/1 24/1", true},
    {"6/1 26/1 1/2 6/1 26/2 1/1 26/1 1/1", "23/1 9/1 -1 4/1 -1 22/1 0/1 2/1", false},
    {"7/1 7/2 7/1 7/1 7/1 7/1 7/1 7/1", "18/1 10/1 24/1 27/1 11/1 9/1 25/1 3/1", true},
    {"8/1 18/2 8/1 18/1 8/1 18/1 8/1 18/1", "3/1 -1 25/1 23/1 19/1 26/1 22/1 24/1", true},
    {"7/2 7/1 7/1 7/1 7/1 7/1 7/1 7/1", "-1 8/1 11/1 24/1 10/1 25/1 4/1 18/1", true},
    {"3/2 18/1 23/2 19/1 18/1 1/1 2/1 22/2", "-1 7/1 -1 26/1 22/1 3/1 20/1 -1", false},
    {"7/1 7/1 7/1 7/1 7/1 7/1 7/1 7/1", "24/1 18/1 8/1 10/1 21/1 11/1 25/1 6/1", true},
    {"12/1 12/1 12/1 12/1 12/1 12/2 12/1 12/1", "26/1 20/1 21/1 19/1 22/1 -1 22/1 23/1", true},
    {"12/1 12/1 12/1 12/1 12/1 12/1 12/2 12/1", "18/1 7/1 25/1 11/1 8/1 21/1 -1 24/1", true},
    {"6/1 22/1 19/1 6/1 22/2 19/1 6/1 22/1", "3/1 20/1 22/1 26/1 -1 2/1 18/1 19/1", false},
    {"7/1 7/1 7/1 7/2 7/1 7/1 7/1 7/1", "18/1 8/1 25/1 -1 11/1 3/2 24/1 21/1", true},
    {"22/1 22/1 22/1 22/1 22/1 22/1 22/2 22/1", "10/1 20/1 1/1 3/1 0/1 26/1 -1 19/1", false},
    {"7/1 7/1 7/1 7/1 7/1 7/1 7/1 7/1", "25/1 6/1 2/1 19/1 20/1 22/1 11/1 26/1", true},
    {"23/1 23/1 23/1 23/2 23/1 23/1 23/1 23/1", "26/1 6/1 1/1 -1 22/1 0/1 20/1 3/1", false},
    {"7/2 7/1 7/1 7/1 7/1 7/1 7/1 7/1", "-1 8/1 5/1 27/1 21/1 25/1 24/1 11/1", true},
};

const char *const akClassTags[kNumHeroClasses] = {"Kn", "Cl", "Rn", "Dr", "Al", "Wz", "Hr", "Dm",
                                                  "Dk", "Nc", "Ov", "Wl", "Br", "Bm", "Bs", "Wh"};

// "s/m" or "-1" into a skill and mastery.
void parseSkills(const char *text, TSecondarySkill *skills, TSkillMastery *masteries)
{
    std::istringstream in(text);
    std::string word;
    for (int i = 0; i < kNumHeroesPerClass && in >> word; ++i) {
        int s = -1, m = 0;
        std::sscanf(word.c_str(), "%d/%d", &s, &m);
        skills[i] = TSecondarySkill(s);
        masteries[i] = TSkillMastery(s < 0 ? 0 : m);
    }
}

} // namespace

const THeroClassTraits (&akHeroClassTraits)[16] = aClassTraits;
const THeroTraits (&akHeroTraits)[130] = aTraits;

bool InitializeHeroClassTraitsTable()
{
    const char member[] = "hctraits.txt";
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(member, 18, "HeroClass", 0);
    std::vector<const char *> cells, names;
    for (int c = 0; c < kNumHeroClasses; ++c)
        cells.push_back(cvrules::requireRow(*sheet, c + 2, 50, member, "HeroClass")[0]);
    std::unique_ptr<char[]> fresh = cvrules::copyStrings(cells, &names, "HeroClass", 0);
    for (int c = 0; c < kNumHeroClasses; ++c)
        aClassTraits[c].m_name = names[c];
    // The hero class tables share these names until they are built again.
    cvrules::keepUntilExit(std::move(fresh));
    return true;
}

bool InitializeHeroTraitsTable()
{
    static std::unique_ptr<char[]> buffer;
    const char member[] = "hotraits.txt";
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(member, 130, "HeroTraits", 0);
    std::vector<const char *> cells, names;
    for (int h = 0; h < kNumHeroes; ++h)
        cells.push_back(cvrules::requireRow(*sheet, h + 2, 10, member, "HeroTraits")[0]);
    std::unique_ptr<char[]> fresh = cvrules::copyStrings(cells, &names, "HeroTraits", 0);

    for (int h = 0; h < kNumHeroPortraits; ++h) {
        THeroTraits t = THeroTraits();
        t.m_1stSkill = t.m_2ndSkill = eSecSkillNone;
        t.m_1stSkillLevel = t.m_2ndSkillLevel = eMasteryNone;
        const char *tag = h < kNumHeroes ? akClassTags[h / kNumHeroesPerClass] : (h == 128 ? "Qc" : "Mk");
        std::snprintf(t.m_portraitName, sizeof t.m_portraitName, "HPL%03d%s.PCX", h, tag);
        t.m_name = h < kNumHeroes ? names[h] : nullptr;
        aTraits[h] = t;
    }
    for (int c = 0; c < kNumHeroClasses; ++c) {
        TSecondarySkill s1[kNumHeroesPerClass], s2[kNumHeroesPerClass];
        TSkillMastery m1[kNumHeroesPerClass], m2[kNumHeroesPerClass];
        parseSkills(akClassSkills[c].first, s1, m1);
        parseSkills(akClassSkills[c].second, s2, m2);
        for (int k = 0; k < kNumHeroesPerClass; ++k) {
            THeroTraits &t = aTraits[c * kNumHeroesPerClass + k];
            t.m_1stSkill = s1[k];
            t.m_1stSkillLevel = m1[k];
            t.m_2ndSkill = s2[k];
            t.m_2ndSkillLevel = m2[k];
            t.m_bSpellbook = akClassSkills[c].book;
        }
    }
    buffer.swap(fresh);
    return true;
}
