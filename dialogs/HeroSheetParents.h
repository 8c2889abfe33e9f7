#ifndef CV_DIALOGS_HEROSHEETPARENTS_H
#define CV_DIALOGS_HEROSHEETPARENTS_H

// The interfaces through which the pages of the hero sheets reach their
// sheet: the OK gating (a page asks to disable OK when its condition starts
// to hold and to enable it when it stops), and the identity changes of the
// general page of a specific hero and of a prison.

#include "ObjectRules.h"

class THeroPropsGeneralPageParentSheet {
public:
    virtual void onEnableOK() = 0;
    virtual void onDisableOK() = 0;

protected:
    ~THeroPropsGeneralPageParentSheet() = default;
};

class TNonRandomHeroPropsGeneralPageParentSheet : public virtual THeroPropsGeneralPageParentSheet {
public:
    // The user picked another hero of the same class.
    virtual void onSetNewProtoNum(unsigned int newProtoNum) = 0;

protected:
    ~TNonRandomHeroPropsGeneralPageParentSheet() = default;
};

class TPrisonPropsGeneralPageParentSheet : public virtual THeroPropsGeneralPageParentSheet {
public:
    // The user picked another class or another hero of the class.
    virtual void onSetNewIdentity(THeroClass newHeroClass, unsigned int newProtoNum) = 0;

protected:
    ~TPrisonPropsGeneralPageParentSheet() = default;
};

class THeroPropsCreaturesPageParentSheet {
public:
    virtual void onEnableOK() = 0;
    virtual void onDisableOK() = 0;

protected:
    ~THeroPropsCreaturesPageParentSheet() = default;
};

#endif
