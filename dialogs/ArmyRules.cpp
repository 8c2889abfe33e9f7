#include "ArmyRules.h"

#include "ArmyDlg.h"

#include "Assert.h"

#include <cctype>

namespace {

bool isShowable(const TCreatureStack &stack)
{
    const TCreatureType type = stack.getCreatureType();
    const unsigned int quantity = stack.getQuantity();
    if (type == eCreatureNone)
        return quantity == 0;
    return type >= 0 && type < kNumCreatureTypes && quantity >= 1 && quantity <= TCreatureStack::s_kMaxQuantity;
}

} // namespace

TArmyRules::TArmyRules(TArmyDlgClient *pClient)
    : _m_pClient(pClient), _m_numOccupied(0), _m_bEnabled(false), _m_bModified(false)
{
    CV_ASSERT(pClient != nullptr);
    for (TStack &s : _m_stacks)
        s = TStack{eCreatureNone, 0, std::string(), false};
}

void TArmyRules::init(const TArmy &army)
{
    _m_orig = army;
    _m_army = army;
    _m_bModified = false;
    _m_numOccupied = 0;
    for (unsigned int n = 0; n < s_kNumStacks; ++n) {
        TStack &s = _m_stacks[n];
        const TCreatureStack &stored = army[n];
        s.m_bKeepStored = !isShowable(stored);
        if (!s.m_bKeepStored && stored.getCreatureType() != eCreatureNone) {
            s.m_type = stored.getCreatureType();
            s.m_quantity = stored.getQuantity();
            s.m_text = std::to_string(s.m_quantity);
            ++_m_numOccupied;
        } else {
            s.m_type = eCreatureNone;
            s.m_quantity = 0;
            s.m_text.clear();
        }
    }
    _m_bEnabled = true;
}

void TArmyRules::_setCount(unsigned int newCount)
{
    const unsigned int oldCount = _m_numOccupied;
    _m_numOccupied = newCount;
    _m_pClient->onNumOccupiedStacksChanged(newCount, oldCount);
}

void TArmyRules::selectType(unsigned int stack, TCreatureType type)
{
    CV_ASSERT(stack < s_kNumStacks);
    CV_ASSERT(type >= eCreatureNone && type < kNumCreatureTypes);
    TStack &s = _m_stacks[stack];
    if (type == s.m_type)
        return;
    s.m_bKeepStored = false;
    const TCreatureType old = s.m_type;
    s.m_type = type;
    if (type == eCreatureNone) {
        s.m_quantity = 0;
        s.m_text.clear();
        _setCount(_m_numOccupied - 1);
        return;
    }
    // A new creature starts again at one.
    s.m_quantity = 1;
    s.m_text = "1";
    if (old == eCreatureNone)
        _setCount(_m_numOccupied + 1);
}

void TArmyRules::_emptyStack(unsigned int stack)
{
    selectType(stack, eCreatureNone);
}

void TArmyRules::editQuantity(unsigned int stack, const std::string &text)
{
    CV_ASSERT(stack < s_kNumStacks);
    TStack &s = _m_stacks[stack];
    if (s.m_type == eCreatureNone)
        return;
    s.m_text = text;
    if (readQuantity(text) == 0)
        _emptyStack(stack);
}

void TArmyRules::retrieveQuantities()
{
    for (unsigned int n = 0; n < s_kNumStacks; ++n) {
        TStack &s = _m_stacks[n];
        if (s.m_type == eCreatureNone) {
            s.m_quantity = 0;
            continue;
        }
        s.m_quantity = readQuantity(s.m_text);
        if (s.m_quantity == 0)
            _emptyStack(n);
        else
            s.m_text = std::to_string(s.m_quantity);
    }
}

void TArmyRules::enable(bool bEnable)
{
    if (!bEnable && _m_bEnabled)
        retrieveQuantities();
    _m_bEnabled = bEnable;
}

void TArmyRules::ok()
{
    if (_m_bEnabled)
        retrieveQuantities();
    for (unsigned int n = 0; n < s_kNumStacks; ++n) {
        const TStack &s = _m_stacks[n];
        if (s.m_bKeepStored) {
            _m_army[n] = _m_orig[n];
            continue;
        }
        CV_ASSERT((s.m_type == eCreatureNone) == (s.m_quantity == 0));
        _m_army[n] = s.m_type == eCreatureNone ? TCreatureStack() : TCreatureStack(s.m_type, s.m_quantity);
    }
    _m_bModified = _m_bModified || _m_army != _m_orig;
}

TCreatureType TArmyRules::getCreatureType(unsigned int stack) const
{
    CV_ASSERT(stack < s_kNumStacks);
    return _m_stacks[stack].m_type;
}

unsigned int TArmyRules::getQuantity(unsigned int stack) const
{
    CV_ASSERT(stack < s_kNumStacks);
    return _m_stacks[stack].m_quantity;
}

bool TArmyRules::isOccupied(unsigned int stack) const
{
    return getCreatureType(stack) != eCreatureNone;
}

TCreatureType TArmyRules::shownType(unsigned int stack) const
{
    return _m_bEnabled ? getCreatureType(stack) : eCreatureNone;
}

const std::string &TArmyRules::shownText(unsigned int stack) const
{
    static const std::string kEmpty;
    CV_ASSERT(stack < s_kNumStacks);
    return _m_bEnabled ? _m_stacks[stack].m_text : kEmpty;
}

bool TArmyRules::isQuantityEditable(unsigned int stack) const
{
    return _m_bEnabled && isOccupied(stack);
}

unsigned int TArmyRules::readQuantity(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    unsigned long value = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        if (value <= TCreatureStack::s_kMaxQuantity)
            value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    }
    if (!any)
        return 0;
    return value > TCreatureStack::s_kMaxQuantity ? TCreatureStack::s_kMaxQuantity : static_cast<unsigned int>(value);
}
