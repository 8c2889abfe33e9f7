#include "TownSpellRules.h"

#include "Assert.h"
#include "DialogText.h"
#include "Spell.h"

TTownSpellRules::TTownSpellRules(const TTown &town) : _m_town(town), _m_bModified(false)
{
    init();
}

void TTownSpellRules::init()
{
    _m_bModified = false;
    _m_disabledSpells = _m_town.getDisabledSpellsMask();
    _m_rows.clear();
    for (int s = 0; s < kNumSpells; ++s)
        if (_m_town.canOfferSpell(SpellID(s)))
            _m_rows.push_back(SpellID(s));
}

bool TTownSpellRules::isRowAllowed(unsigned int row) const
{
    CV_ASSERT(row < _m_rows.size());
    return !_m_disabledSpells.test(_m_rows[row]);
}

void TTownSpellRules::ok(const std::vector<bool> &rowSelected)
{
    CV_ASSERT(rowSelected.size() == _m_rows.size());
    _m_disabledSpells = _m_town.getDisabledSpellsMask();
    for (std::size_t row = 0; row < _m_rows.size(); ++row) {
        const SpellID spell = _m_rows[row];
        CV_ASSERT(spell >= 0 && spell < kNumSpells);
        CV_ASSERT(akSpellTraits[spell].m_school != 0);
        _m_disabledSpells.set(spell, !rowSelected[row]);
    }
    updateModified(&_m_bModified, _m_disabledSpells != _m_town.getDisabledSpellsMask());
}
