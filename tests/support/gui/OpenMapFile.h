#ifndef CV_TESTS_SUPPORT_GUI_OPENMAPFILE_H
#define CV_TESTS_SUPPORT_GUI_OPENMAPFILE_H

// Opens a map file in the editor running in this process (startEditorForTests)
// as File > Open does, and lets the windows settle: *pEdit is then the map
// editing window, which shows the surface from its top left. A refused file
// or another view is a fatal test failure (call through
// ASSERT_NO_FATAL_FAILURE).

#include "FileCommands.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "mapeditor.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <string>

inline void openMapFile(const std::string &path, TMapEditWnd **pEdit)
{
    ASSERT_TRUE(doOpen(path.c_str())) << path;
    *pEdit = mapEditWndPtr;
    ASSERT_NE(nullptr, *pEdit);
    waitForDisplayQuiet();
    ASSERT_EQ(0, (*pEdit)->getViewOrigin().x);
    ASSERT_EQ(0, (*pEdit)->getViewOrigin().y);
    ASSERT_FALSE(mapViewPtr->getViewUnderground());
}

#endif
