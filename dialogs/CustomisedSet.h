#ifndef CV_DIALOGS_CUSTOMISEDSET_H
#define CV_DIALOGS_CUSTOMISEDSET_H

// A page's set that is either the prototype's (the defaults) or a
// customised one. Only a customised set is edited; switching customisation
// off keeps what was shown as the working set, so switching it on again
// shows it as it was left.
//
// TDerived shows a set with `_show(const TSet &)` and gives back what is
// shown with `retrieve()`.

template <class TDerived, class TSet>
class TCustomisedSet {
public:
    bool isCustom() const { return _m_bCustom; }

    // Switching on shows the working set; switching off keeps the shown set
    // as the working set and shows the defaults.
    void setCustom(bool bCustom)
    {
        if (bCustom == _m_bCustom)
            return;
        if (bCustom) {
            _m_bCustom = true;
            _derived()._show(_m_working);
        } else {
            _m_working = _derived().retrieve();
            _m_bCustom = false;
            _derived()._show(_m_defaults);
        }
    }

protected:
    TCustomisedSet() : _m_bCustom(false) {}

    // The flag and both sets, then the set they call for shown.
    void _fill(bool bCustom, const TSet &working, const TSet &defaults)
    {
        _m_bCustom = bCustom;
        _m_working = working;
        _m_defaults = defaults;
        _derived()._show(_m_bCustom ? _m_working : _m_defaults);
    }

    // Other defaults (another prototype): shown while not customised.
    void _replaceDefaults(const TSet &defaults)
    {
        _m_defaults = defaults;
        if (!_m_bCustom)
            _derived()._show(_m_defaults);
    }

    bool _m_bCustom;
    TSet _m_working;
    TSet _m_defaults;

private:
    TDerived &_derived() { return static_cast<TDerived &>(*this); }
};

#endif
