#include "HeroGeneralRules.h"

#include "DialogText.h"

#include "Assert.h"

#include <cctype>

const int THeroGeneralRules::s_akExperiencePresets[s_kNumExperiencePresets] = {
    0, 1000, 2000, 3200, 4500, 6000, 7700, 9000, 11000, 13200, 15500, 18500};

THeroGeneralRules::THeroGeneralRules(THeroPropsGeneralPageParentSheet *pParentSheet, const THero &hero)
    : _m_pParentSheet(pParentSheet), _m_hero(hero), _m_class(hero.getClass()), _m_protoNum(hero.getProtoNum()),
      _m_bCustomName(false), _m_bCustomPortrait(false), _m_bNameIsSpace(false), _m_shownPortrait(-1),
      _m_patrolRow(-1), _m_bModified(false), _m_bResultCustomName(false), _m_bResultCustomPortrait(false),
      _m_resultPortrait(-1), _m_resultExperience(0), _m_resultPatrol(-1)
{
    CV_ASSERT_TEXT(pParentSheet != nullptr, "_m_pParentSheet != __null");
}

const THeroPrototype &THeroGeneralRules::getPrototype() const
{
    CV_ASSERT(_m_class >= 0 && _m_class < THero::kNumClassTraits);
    const THero::TClassTraits &traits = THero::s_akClassTraits[_m_class];
    CV_ASSERT(_m_protoNum < traits.m_numPrototypes);
    return traits.m_aPrototypes[_m_protoNum];
}

int THeroGeneralRules::_defaultPortrait() const
{
    const int portrait = getPrototype().getPortrait();
    return isValidPortrait(portrait) ? portrait : -1;
}

void THeroGeneralRules::init(THeroClass heroClass, unsigned int protoNum)
{
    _m_class = heroClass;
    _m_protoNum = protoNum;
    (void)getPrototype();
    _m_bModified = false;

    _m_bResultCustomName = _m_hero.getBCustomName();
    _m_bResultCustomPortrait = _m_hero.getBCustomPortrait();
    _m_resultName = _m_hero.getCustomName();
    _m_resultPortrait = _m_hero.getCustomPortrait();
    _m_resultExperience = _m_hero.getExperience();
    _m_resultPatrol = _m_hero.getPatrol();

    _m_bCustomName = _m_bResultCustomName;
    _m_bCustomPortrait = _m_bResultCustomPortrait;
    _m_customName = _m_resultName;
    _m_bNameIsSpace = isBlankText(_m_customName);
    const int custom = isValidPortrait(_m_resultPortrait) ? _m_resultPortrait : -1;
    _m_shownPortrait = _m_bCustomPortrait ? custom : _defaultPortrait();
    _m_experienceText = std::to_string(_m_resultExperience);
    _m_patrolRow = _m_resultPatrol >= -1 && _m_resultPatrol + 1 < s_kNumPatrolRows ? _m_resultPatrol + 1 : -1;
}

void THeroGeneralRules::setIdentity(THeroClass heroClass, unsigned int protoNum)
{
    _m_class = heroClass;
    _m_protoNum = protoNum;
    (void)getPrototype();
    if (!_m_bCustomPortrait)
        _m_shownPortrait = _defaultPortrait();
}

const std::string &THeroGeneralRules::shownName() const
{
    return _m_bCustomName ? _m_customName : getPrototype().getName();
}

void THeroGeneralRules::customizeName(bool bOn)
{
    if (bOn == _m_bCustomName)
        return;
    _m_bCustomName = bOn;
    if (!_m_bNameIsSpace)
        return;
    if (bOn)
        _m_pParentSheet->onDisableOK();
    else
        _m_pParentSheet->onEnableOK();
}

void THeroGeneralRules::editName(const std::string &text)
{
    CV_ASSERT(_m_bCustomName);
    _m_customName = oneLineText(text, THeroPrototype::s_kMaxNameLen);
    const bool blank = isBlankText(_m_customName);
    if (blank && !_m_bNameIsSpace) {
        _m_bNameIsSpace = true;
        _m_pParentSheet->onDisableOK();
    } else if (!blank && _m_bNameIsSpace) {
        _m_bNameIsSpace = false;
        _m_pParentSheet->onEnableOK();
    }
}

void THeroGeneralRules::customizePortrait(bool bOn)
{
    _m_bCustomPortrait = bOn;
    if (bOn) {
        // The strip keeps its place; with no portrait shown it starts at the
        // first one, so a customised portrait is always one of the table.
        if (_m_shownPortrait < 0)
            _m_shownPortrait = 0;
    } else {
        _m_shownPortrait = _defaultPortrait();
    }
}

void THeroGeneralRules::scrollPortrait(int value)
{
    if (isValidPortrait(value))
        _m_shownPortrait = value;
}

bool THeroGeneralRules::mayInsertExperience(const char *text, int len)
{
    if (text == nullptr)
        return true;
    for (int i = 0; len < 0 ? text[i] != '\0' : i < len; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

int THeroGeneralRules::readExperience(const std::string &text)
{
    long value = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > THero::s_kMaxExperience)
            return THero::s_kMaxExperience;
    }
    return static_cast<int>(value);
}

std::string THeroGeneralRules::patrolTextWithoutRow() const
{
    return _m_patrolRow < 0 ? std::to_string(_m_hero.getPatrol()) : std::string();
}

void THeroGeneralRules::ok(const std::string &experienceText, int patrolRow)
{
    CV_ASSERT(!_m_bCustomName || !_m_bNameIsSpace);
    _m_experienceText = experienceText;
    if (patrolRow >= 0 && patrolRow < s_kNumPatrolRows)
        _m_patrolRow = patrolRow;

    _m_bResultCustomName = _m_bCustomName;
    _m_bResultCustomPortrait = _m_bCustomPortrait;
    _m_resultExperience = readExperience(experienceText);
    _m_resultName = _m_customName;
    // The custom portrait is what the strip shows while customised; a hero
    // that shows its default keeps the custom portrait it has (the file keeps
    // none for it, so recording the default would only report a change that
    // was not made).
    _m_resultPortrait = _m_bCustomPortrait && isValidPortrait(_m_shownPortrait) ? _m_shownPortrait
                                                                               : _m_hero.getCustomPortrait();
    // A patrol no row stands for stays as it was.
    _m_resultPatrol = _m_patrolRow >= 0 ? _m_patrolRow - 1 : _m_hero.getPatrol();

    updateModified(&_m_bModified, _m_bResultCustomName != _m_hero.getBCustomName() ||
                                      _m_bResultCustomPortrait != _m_hero.getBCustomPortrait() ||
                                      _m_resultName != _m_hero.getCustomName() ||
                                      _m_resultPortrait != _m_hero.getCustomPortrait() ||
                                      _m_resultExperience != _m_hero.getExperience() ||
                                      _m_resultPatrol != _m_hero.getPatrol());
}
