#include "SignRules.h"

#include "DialogText.h"

#include "Assert.h"
#include "ObjectSpecializations.h"

TSignRules::TSignRules(const TSign &sign) : _m_sign(sign), _m_bModified(false)
{
}

void TSignRules::init()
{
    _m_bModified = false;
    _m_text = _m_sign.getText();
}

void TSignRules::read(const std::string &text)
{
    _m_text = messageText(text, TSign::s_kMaxTextLen);
    updateModified(&_m_bModified, _m_text != _m_sign.getText());
}

void TSignRules::apply(TSign *pSign) const
{
    CV_ASSERT(pSign != nullptr);
    pSign->setText(_m_text);
}
