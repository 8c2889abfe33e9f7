// Whole editing sessions in the running editor, driven only through real
// input (XTEST) on its own widgets: the map editing area, the tool bar, the
// mode bar, the tool notebook, the object palette and the menus. Each starts
// on a map from the seeded map builder, opened from a file as a designer
// opens one, and checks what every step left in the document's map and its
// undo history:
// - a session that paints, places a copy, moves, copies and pastes, undoes
//   and saves through File > Save As; the saved file, read back without a
//   window, holds exactly what the map held after the last step;
// - new objects floated from the palette and dropped by the next click
//   (placed, refused with a message, cancelled, replaced), after which the
//   map editing window holds no capture and nothing floats;
// - the property sheets of a hero, a town and an artifact opened through the
//   properties command and cancelled, which leaves the map byte for byte;
// - File > Save, Save As and the tool bar's Save reached while an object is
//   lifted off the map or a stroke is under way: nothing is written until
//   the gesture ends.

#include "FileCommands.h"
#include "GUIGameObject.h"
#include "MapEditWnd.h"
#include "MapFrameWnd.h"
#include "MapView.h"
#include "ObjectPaletteWnd.h"
#include "mapeditor.h"

#include "GameMap.h"
#include "ObjectRules.h"
#include "ObjectType.h"

#include "support/DocTestSupport.h"
#include "support/FileBytes.h"
#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/gui/EditorSession.h"
#include "support/gui/FileSelectionAnswers.h"
#include "support/gui/GuiTest.h"
#include "support/gui/OpenMapFile.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace cvsession;

std::string streamed(const TGameObject &obj)
{
    std::stringbuf buf(std::ios::out);
    TGameMap::streamObject(&buf, obj);
    return buf.str();
}

// Kinds a session moves and copies freely: no owner, no hero bookkeeping,
// no map-wide limit of one.
bool isPlainKind(int kind)
{
    return kind != HERO && kind != RANDOM_HERO && kind != PRISON && kind != TOWN && kind != RANDOM_TOWN &&
           kind != HOLY_GRAIL;
}

class SessionTest : public TSeededSessionTest {};

// ------------------------------------------------------------------ session

TEST_F(SessionTest, PaintCopyMovePasteUndoAndSaveAsReadBackExactly)
{
    const unsigned objectsAtStart = surface().getNumObjects();

    // 1. A stroke of snow with the 2 x 2 brush over five cells of a row,
    // where no object stands.
    CPoint start;
    ASSERT_NO_FATAL_FAILURE(strokeOverFreeCells(eTerrainSnow, "snowtoggle", "2x2brushtoggle", 2, CPoint(1, 0), &start));
    ASSERT_EQ(TMapView::_eBrush2x2, view->getBrush());
    ASSERT_EQ(1u, undoIndex());
    for (int y = start.y; y < start.y + 2; ++y)
        for (int x = start.x; x < start.x + 5; ++x)
            EXPECT_EQ(eTerrainSnow, surface().getCell(x, y).getTerrainType()) << x << "," << y;
    EXPECT_EQ(objectsAtStart, surface().getNumObjects());

    // Object mode for the rest (selection in the map editing window).
    objectMode(eSlotTreasures);
    ASSERT_EQ(TMapEditWnd::_eModeSel, edit->getMode());
    const std::vector<unsigned> ids = pickable([](const TGameObject &obj) {
        return isPlainKind(obj.getObjectType().getType()) && obj.getWidth() <= 3 && obj.getHeight() <= 3;
    });
    ASSERT_GE(ids.size(), 3u) << "the seeded map shows too few objects to pick";

    // 2. A copy by Ctrl held at the press: the original stays.
    const unsigned copied = ids[0];
    const TTilePoint copiedLoc = surface().getObjectLoc(copied);
    const std::string copiedRecord = streamed(surface().getObject(copied));
    TTilePoint copyAt;
    CPoint copyPoint;
    ASSERT_TRUE(
        findValidDrop(surface().getObject(copied), [](unsigned, unsigned) { return true; }, &copyAt, &copyPoint));
    ASSERT_NO_FATAL_FAILURE(holdAndDrag(copied, true, copyAt, copyPoint));
    ASSERT_EQ(objectsAtStart + 1, surface().getNumObjects());
    EXPECT_EQ(2u, undoIndex());
    const unsigned copy = surface().getLastObjectID();
    EXPECT_EQ(copyAt, surface().getObjectLoc(copy));
    EXPECT_EQ(copiedRecord, streamed(surface().getObject(copy)));
    EXPECT_EQ(copiedLoc, surface().getObjectLoc(copied));
    EXPECT_EQ(copy, edit->getSelectedObjectID());
    expectIdle("after the copy");

    // 3. A move by press-and-hold and a drag, to cells clear of where the
    // object stood.
    unsigned moved = 0;
    for (unsigned id : pickable([](const TGameObject &obj) {
             return isPlainKind(obj.getObjectType().getType()) && obj.getWidth() <= 3 && obj.getHeight() <= 3;
         }))
        if (id != copied && id != copy) {
            moved = id;
            break;
        }
    ASSERT_NE(0u, moved);
    const TTilePoint movedFrom = surface().getObjectLoc(moved);
    const std::string movedRecord = streamed(surface().getObject(moved));
    const unsigned mw = surface().getObject(moved).getWidth(), mh = surface().getObject(moved).getHeight();
    TTilePoint moveTo;
    CPoint movePoint;
    ASSERT_TRUE(findValidDrop(
        surface().getObject(moved),
        [&](unsigned x, unsigned y) {
            return x + mw + 1 < movedFrom.x() || x > movedFrom.x() + mw + 1 || y + mh + 1 < movedFrom.y() ||
                   y > movedFrom.y() + mh + 1;
        },
        &moveTo, &movePoint));
    ASSERT_NO_FATAL_FAILURE(holdAndDrag(moved, false, moveTo, movePoint));
    ASSERT_EQ(objectsAtStart + 1, surface().getNumObjects());
    EXPECT_EQ(3u, undoIndex());
    EXPECT_EQ(moveTo, surface().getObjectLoc(moved));
    EXPECT_EQ(movedRecord, streamed(surface().getObject(moved)));
    expectIdle("after the move");
    const std::string afterMove = mapBody(map());

    // 4. Copy through Edit > Copy (clicks), paste through Alt+E, P (keys):
    // the first free anchor of the view, from its top left.
    unsigned pasted = 0;
    for (unsigned id : pickable([](const TGameObject &obj) { return isPlainKind(obj.getObjectType().getType()); }))
        if (id != moved && id != copy) {
            pasted = id;
            break;
        }
    ASSERT_NE(0u, pasted);
    clickToSelect(pasted);
    const std::string pastedRecord = streamed(surface().getObject(pasted));
    menuCommand("menuitem_edit", "menuitem_edit_copy");
    const std::string clipboard = (dir / ".cvmapedclipboard").string();
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(clipboard) && !isOnScreen(testWidget("menuitem_edit_copy")); }));
    TTilePoint pasteAt;
    {
        const TGameObject &obj = surface().getObject(pasted);
        TPasteAnchors scan(viewCells(), obj.getWidth(), obj.getHeight(), map().getWidth(), map().getHeight());
        unsigned x, y;
        bool found = false;
        while (!found && scan.next(&x, &y))
            found = map().isValidPlacement(obj, false, x, y);
        ASSERT_TRUE(found);
        pasteAt = TTilePoint(x, y);
    }
    xtestKey(area, GDK_e, GDK_Alt_L);
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(testWidget("menuitem_edit_paste")); }));
    xtestKey(testWidget("menuitem_edit_paste"), GDK_p);
    ASSERT_TRUE(pumpUntil([&] { return surface().getNumObjects() == objectsAtStart + 2; }));
    EXPECT_EQ(4u, undoIndex());
    const unsigned paste = surface().getLastObjectID();
    EXPECT_EQ(pasteAt, surface().getObjectLoc(paste));
    EXPECT_EQ(pastedRecord, streamed(surface().getObject(paste)));
    EXPECT_EQ(paste, edit->getSelectedObjectID());

    // 5. Undo through the tool bar: the paste is gone, the rest stays.
    xtestClick(testWidget("undo_button"));
    ASSERT_TRUE(pumpUntil([&] { return undoIndex() == 3; }));
    EXPECT_EQ(objectsAtStart + 1, surface().getNumObjects());
    EXPECT_TRUE(mapBody(map()) == afterMove) << "undo did not bring back the map before the paste";
    EXPECT_TRUE(doc->IsModified());

    // 6. File > Save As, the file window answered with a typed name.
    const std::string saved = (dir / "session").string();
    {
        TScheduledAnswers answers;
        typeFileName(answers, "save_map_dlg", "save_map_ok", saved);
        menuCommand("menuitem_file", "menuitem_file_saveas");
        ASSERT_TRUE(pumpUntil(
            [&] { return answers.pending() == 0 && !doc->IsModified() && !isOnScreen(testWidget("save_map_dlg")); },
            10000));
    }
    const std::string model = mapBody(map());
    ASSERT_STREQ((saved + ".cvm").c_str(), currentFileName);

    // The file read back without a window: exactly the map after the last
    // step, and the facts of each step in it.
    const TReadBack back(saved + ".cvm");
    ASSERT_TRUE(back.opened);
    EXPECT_TRUE(back.body == model) << "the saved map differs from the edited one";
    EXPECT_TRUE(back.body == afterMove);
    const TGameMap::TLayer &layer = back.map->getLayer(false);
    for (int y = start.y; y < start.y + 2; ++y)
        for (int x = start.x; x < start.x + 5; ++x)
            EXPECT_EQ(eTerrainSnow, layer.getCell(x, y).getTerrainType()) << x << "," << y;
    EXPECT_EQ(objectsAtStart + 1, layer.getNumObjects());
    auto recordsAt = [&](const TTilePoint &loc) {
        std::vector<std::string> records;
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            if (layer.getObjectLoc(*it) == loc)
                records.push_back(streamed(layer.getObject(*it)));
        return records;
    };
    EXPECT_EQ(std::vector<std::string>{copiedRecord}, recordsAt(copiedLoc)); // the original
    EXPECT_EQ(std::vector<std::string>{copiedRecord}, recordsAt(copyAt));    // its copy
    EXPECT_EQ(std::vector<std::string>{movedRecord}, recordsAt(moveTo));
    for (const std::string &r : recordsAt(movedFrom))
        EXPECT_NE(movedRecord, r) << "the moved object is still where it stood";
    for (const std::string &r : recordsAt(pasteAt))
        EXPECT_NE(pastedRecord, r) << "the undone paste is in the file";
}

// ---------------------------------------------------------------- dropping

// A palette click floats a new object and the next click in the map
// editing area drops it: placed where it may stand; refused where it may
// not (a beep; the grail near the edge with a message, during which nothing
// floats any more and the window holds no capture); cancelled by a right
// click; replaced by a second palette click. Afterwards nothing floats, the
// window holds no capture and no timer runs, and the undo history has one
// step for each drop that tried to place an object.
TEST_F(SessionTest, APaletteObjectDropsWithTheNextClick)
{
    // The map's grail goes first, so that one can be picked.
    for (bool second : {false, true}) {
        std::vector<unsigned> grails;
        const TGameMap::TLayer &layer = map().getLayer(second);
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            if (layer.getObject(*it).getObjectType().getType() == HOLY_GRAIL)
                grails.push_back(*it);
        for (unsigned id : grails) {
            doc->backupMap();
            doc->removeObject(second, id);
        }
    }
    auto small = [](const TObjectType &t) {
        return isPlainKind(t.getType()) && t.getWidth() <= 3 && t.getHeight() <= 3 && !t.getBUnderlay();
    };
    TObjectSlot plainSlot = eSlotTreasures, otherSlot = eSlotTreasures, grailSlot = eSlotTreasures;
    const TObjectType *plain = paletteTemplate(small, &plainSlot);
    ASSERT_NE(nullptr, plain);
    const TObjectType *other = paletteTemplate(
        [&](const TObjectType &t) { return small(t) && &t != plain && t.getType() != plain->getType(); }, &otherSlot);
    ASSERT_NE(nullptr, other);
    const TObjectType *grail =
        paletteTemplate([](const TObjectType &t) { return t.getType() == HOLY_GRAIL; }, &grailSlot);
    ASSERT_NE(nullptr, grail);

    enum TDrop { eFreeSpot, eTakenSpot, eNearTheEdge, eRightClick };
    struct TRow {
        const char *what;
        const TObjectType *first, *second; // second: picked while the first floats
        TObjectSlot firstSlot, secondSlot;
        TDrop drop;
        bool placed, message, step;
    };
    const TRow rows[] = {
        {"placed", plain, nullptr, plainSlot, plainSlot, eFreeSpot, true, false, true},
        {"replaced by a second pick", plain, other, plainSlot, otherSlot, eFreeSpot, true, false, true},
        // the undo snapshot taken before the attempt stays
        {"refused where it may not stand", plain, nullptr, plainSlot, plainSlot, eTakenSpot, false, false, true},
        {"refused: the grail near the edge", grail, nullptr, grailSlot, grailSlot, eNearTheEdge, false, true, true},
        {"cancelled by a right click", other, nullptr, otherSlot, otherSlot, eRightClick, false, false, false},
    };
    std::vector<std::string> beforeRow;
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        const std::string before = mapBody(map());
        beforeRow.push_back(before);
        const unsigned steps = undoIndex();
        const unsigned objects = surface().getNumObjects();
        floatFromPalette(r.firstSlot, *r.first);
        if (r.second != nullptr)
            floatFromPalette(r.secondSlot, *r.second);
        const TObjectType &dropped = r.second != nullptr ? *r.second : *r.first;
        const TGameObject &floating = *view->getFloatingObject();
        TTilePoint at;
        CPoint point;
        bool found = false;
        switch (r.drop) {
        case eFreeSpot:
        case eRightClick:
            found = findValidDrop(floating, [](unsigned, unsigned) { return true; }, &at, &point);
            break;
        case eTakenSpot:
            found = findDrop(
                floating,
                [&](unsigned x, unsigned y) {
                    return !map().isValidPlacement(floating, false, x, y) && surface().getNumObjectIDsAtCell(x, y) > 0;
                },
                &at, &point);
            break;
        case eNearTheEdge:
            found = findValidDrop(floating, [](unsigned x, unsigned y) { return x <= 8 || y <= 8; }, &at, &point);
            break;
        }
        ASSERT_TRUE(found) << "no spot in the view";
        const CSize px = areaPixels();
        glide(CPoint(px.cx / 2, px.cy / 2), point);
        ASSERT_TRUE(floatsAt(at));

        TScheduledAnswers answers;
        bool staleWhileAsked = true;
        std::string shown;
        if (r.message)
            answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
                shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
                staleWhileAsked = edit->hasFloatingObject() || edit->GetCapture() != nullptr ||
                                  view->getFloatingObject() != nullptr;
            });
        // A click: the press drops the object (a right click: the release).
        const unsigned button = r.drop == eRightClick ? 3 : 1;
        xtestButton(button, true);
        xtestButton(button, false);
        ASSERT_TRUE(pumpUntil([&] {
            return !edit->hasFloatingObject() && answers.pending() == 0 && !isOnScreen(testWidget("ok_msgbox"));
        }));
        waitForSentInput();
        expectIdle(r.what);
        if (r.message) {
            EXPECT_FALSE(staleWhileAsked) << "the object still floated while the message was shown";
            EXPECT_FALSE(shown.empty());
        }
        EXPECT_EQ(steps + (r.step ? 1 : 0), undoIndex());
        if (r.placed) {
            ASSERT_EQ(objects + 1, surface().getNumObjects());
            const unsigned id = surface().getLastObjectID();
            EXPECT_EQ(at, surface().getObjectLoc(id));
            EXPECT_TRUE(sameTemplate(dropped, surface().getObject(id).getObjectType())) << "another template was placed";
            EXPECT_EQ(id, edit->getSelectedObjectID());
        } else {
            EXPECT_EQ(objects, surface().getNumObjects());
            EXPECT_TRUE(mapBody(map()) == before) << "the map changed";
        }
    }

    // Undo through the Edit menu: the two refusals' steps change nothing,
    // the third takes the replacing pick's object away; redo through the
    // tool bar brings everything back.
    const std::string now = mapBody(map());
    const unsigned steps = undoIndex();
    for (unsigned k = 1; k <= 3; ++k) {
        menuCommand("menuitem_edit", "menuitem_edit_undo");
        ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps - k; })) << k;
        EXPECT_EQ(k < 3, mapBody(map()) == now) << k;
    }
    EXPECT_TRUE(mapBody(map()) == beforeRow[1]);
    for (unsigned k = 1; k <= 3; ++k) {
        xtestClick(testWidget("redo_button"));
        ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps - 3 + k; })) << k;
    }
    EXPECT_TRUE(mapBody(map()) == now);

    // The window goes on as before: a click where no object stands clears
    // the selection and starts nothing.
    TTilePoint empty;
    CPoint emptyPoint;
    ASSERT_TRUE(findDrop(*surface().getPObject(surface().getFirstObjectID()),
                         [&](unsigned x, unsigned y) { return surface().getNumObjectIDsAtCell(x, y) == 0; }, &empty,
                         &emptyPoint));
    const CPoint o = edit->getViewOrigin();
    xtestClick(area, (static_cast<int>(empty.x()) - o.x) * kCell + kCell / 2,
               (static_cast<int>(empty.y()) - o.y) * kCell + kCell / 2);
    ASSERT_TRUE(pumpUntil([&] { return edit->getSelectedObjectID() == 0; }));
    waitForSentInput();
    expectIdle("after an empty click");
}

// ---------------------------------------------------------- property sheets

// A hero, a town and an artifact, each selected by a click and its property
// sheet opened in each way a designer has (a double click on it, the tool
// bar's button, the Edit menu, the Edit menu's keys): the sheet of its kind
// is shown, edited, and cancelled; the map stays byte for byte, with no undo
// step and the same modified flag, the object stays selected, and nothing
// is left pressed, floating or timed.
TEST_F(SessionTest, PropertySheetsOfHeroTownAndArtifactOpenAndCancelLeaveTheMap)
{
    struct TRow {
        const char *what;
        int kind;
        TPlayer owner;
        const char *window, *cancel;
        std::function<void()> change; // while the sheet is shown
    };
    const TRow rows[] = {
        {"hero", HERO, TPlayer(0), "hero_props_dlg", "hero_props_cancel",
         [] {
             gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_name_customize")), TRUE);
             gtk_entry_set_text(GTK_ENTRY(testWidget("hero_name")), "Quillon");
         }},
        {"town", TOWN, TPlayer(1), "town_props_dlg", "town_props_cancel",
         [] {
             GtkToggleButton *t = GTK_TOGGLE_BUTTON(testWidget("town_props_general_customize"));
             gtk_toggle_button_set_active(t, !gtk_toggle_button_get_active(t));
         }},
        {"artifact", ARTIFACT, ePlayerNone, "artifact_props_dlg", "artifact_props_cancel",
         [] {
             GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget("artifact_props_general_message")));
             gtk_text_buffer_set_text(b, "Take it, if you dare.", -1);
         }},
    };
    enum TWay { eDoubleClick, eToolBar, eEditMenu, eEditKeys };
    const char *const wayNames[] = {"double click", "tool bar", "Edit menu", "Edit menu keys"};
    objectMode(eSlotTreasures);
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        // One of its kind placed where a click reaches it.
        TObjectSlot slot;
        const TObjectType *type =
            paletteTemplate([&](const TObjectType &t) { return t.getType() == r.kind; }, &slot, r.owner);
        ASSERT_NE(nullptr, type);
        std::unique_ptr<TGameObject> obj(
            map().createObject(*type, r.owner, [](unsigned n) { return ::operator new(n); }));
        TTilePoint at;
        CPoint unused;
        ASSERT_TRUE(findValidDrop(
            *obj,
            [&](unsigned x, unsigned y) {
                for (unsigned dy = 0; dy < obj->getHeight() + 2; ++dy)
                    for (unsigned dx = 0; dx < obj->getWidth() + 2; ++dx)
                        if (x + 1 < dx || y + 1 < dy || x + 1 - dx >= map().getWidth() ||
                            y + 1 - dy >= map().getHeight() || surface().getNumObjectIDsAtCell(x + 1 - dx, y + 1 - dy) > 0)
                            return false;
                return true;
            },
            &at, &unused));
        const unsigned id = doc->placeObject(false, *obj, at.x(), at.y());
        ASSERT_NE(0u, id);
        const CPoint on = pointOn(id);
        ASSERT_GE(on.x, 0);

        clickToSelect(id);
        // The double click's presses are not taken with this click: its
        // press and release handled, then more than the double-click time
        // goes by.
        waitForSentInput();
        pumpUntil([] { return false; }, 500);
        for (TWay way : {eDoubleClick, eToolBar, eEditMenu, eEditKeys}) {
            SCOPED_TRACE(wayNames[way]);
            const std::string before = mapBody(map());
            const unsigned steps = undoIndex();
            const bool modified = doc->IsModified();
            TScheduledAnswers answers;
            bool shown = false;
            answers.run(r.window, r.change);
            answers.click(r.window, r.cancel, [&](GtkWidget *) { shown = true; });
            switch (way) {
            case eDoubleClick:
                xtestMoveOnWidget(area, on.x, on.y);
                for (int k = 0; k < 2; ++k) {
                    xtestButton(1, true);
                    xtestButton(1, false);
                }
                break;
            case eToolBar:
                xtestClick(testWidget("properties_button"));
                break;
            case eEditMenu:
                menuCommand("menuitem_edit", "menuitem_edit_properties");
                break;
            case eEditKeys:
                xtestKey(area, GDK_e, GDK_Alt_L);
                ASSERT_TRUE(pumpUntil([&] { return isOnScreen(testWidget("menuitem_edit_properties")); }));
                xtestKey(testWidget("menuitem_edit_properties"), GDK_o);
                break;
            }
            ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget(r.window)); }))
                << "the sheet was not shown or not closed";
            // Every press handled: one left waiting to grab the object
            // shows as the press-and-hold timer running.
            waitForSentInput();
            EXPECT_TRUE(shown);
            EXPECT_TRUE(mapBody(map()) == before) << "Cancel changed the map";
            EXPECT_EQ(steps, undoIndex());
            EXPECT_EQ(modified, doc->IsModified());
            EXPECT_EQ(id, edit->getSelectedObjectID());
            expectIdle(wayNames[way]);
        }
    }
}

// Each menu's items have mnemonics of their own: a key shared by two items
// of one menu only moves between them, so neither is reached from the keys.
TEST_F(SessionTest, EveryMenuItemHasAMnemonicOfItsOwn)
{
    GList *widgets = glade_xml_get_widget_prefix(xml_obj, "");
    unsigned menus = 0;
    for (GList *l = widgets; l != nullptr; l = l->next) {
        if (!GTK_IS_MENU_SHELL(l->data))
            continue;
        ++menus;
        std::map<guint, std::string> seen;
        GList *items = gtk_container_get_children(GTK_CONTAINER(l->data));
        for (GList *i = items; i != nullptr; i = i->next) {
            GtkWidget *child = GTK_IS_MENU_ITEM(i->data) ? gtk_bin_get_child(GTK_BIN(i->data)) : nullptr;
            if (child == nullptr || !GTK_IS_LABEL(child))
                continue;
            const guint key = gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(child)));
            if (key == GDK_VoidSymbol)
                continue;
            const std::string name = gtk_widget_get_name(GTK_WIDGET(i->data));
            EXPECT_TRUE(seen.emplace(key, name).second)
                << gtk_widget_get_name(GTK_WIDGET(l->data)) << ": " << name << " and " << seen[key] << " share "
                << gdk_keyval_name(key);
        }
        g_list_free(items);
    }
    g_list_free(widgets);
    EXPECT_GE(menus, 5u);
}

// ------------------------------------------------------------ second level

// The second level shown from the tool bar takes a stroke and an object from
// the palette; File > Save from the tool bar writes the opened file again,
// which holds both on the second level and the surface as it was.
TEST_F(SessionTest, TheSecondLevelIsEditedAndSavedAlone)
{
    auto levelState = [](const TGameMap::TLayer &layer) {
        std::string s;
        for (unsigned y = 0; y < layer.getHeight(); ++y)
            for (unsigned x = 0; x < layer.getWidth(); ++x)
                s += static_cast<char>('a' + layer.getCell(x, y).getTerrainType());
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            s += std::to_string(layer.getObjectLoc(*it).x()) + "," + std::to_string(layer.getObjectLoc(*it).y()) +
                 ":" + streamed(layer.getObject(*it));
        return s;
    };
    const std::string surfaceBefore = levelState(surface());
    xtestClick(testWidget("underground_button"));
    ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground(); }));
    auto second = [&]() -> const TGameMap::TLayer & { return map().getLayer(true); };

    // A stroke of lava with the 1 x 1 brush down a column of free cells.
    CPoint start;
    ASSERT_NO_FATAL_FAILURE(strokeOverFreeCells(eTerrainLava, "lavatoggle", "1x1brushtoggle", 1, CPoint(0, 1), &start));
    ASSERT_EQ(1u, undoIndex());
    for (int y = start.y; y < start.y + 4; ++y)
        EXPECT_EQ(eTerrainLava, second().getCell(start.x, y).getTerrainType()) << start.x << "," << y;

    // An object from the palette dropped on the second level.
    TObjectSlot slot = eSlotTreasures;
    const TObjectType *type = paletteTemplate(
        [](const TObjectType &t) {
            return isPlainKind(t.getType()) && t.getWidth() <= 3 && t.getHeight() <= 3 && !t.getBUnderlay();
        },
        &slot);
    ASSERT_NE(nullptr, type);
    floatFromPalette(slot, *type);
    TTilePoint at;
    const unsigned objects = second().getNumObjects();
    const unsigned placed =
        dropFloatingObject([](unsigned, unsigned) { return true; },
                           CPoint(areaPixels().cx / 2, areaPixels().cy / 2), &at);
    ASSERT_NE(0u, placed);
    ASSERT_EQ(objects + 1, second().getNumObjects());
    expectIdle("after the drop");
    EXPECT_EQ(at, second().getObjectLoc(placed));
    const std::string placedRecord = streamed(second().getObject(placed));
    EXPECT_EQ(surfaceBefore, levelState(surface()));

    // File > Save from the tool bar: the opened file, no question.
    xtestClick(testWidget("save_button"));
    ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));
    EXPECT_FALSE(isOnScreen(testWidget("save_map_dlg")));
    const TReadBack back(seededFile);
    ASSERT_TRUE(back.opened);
    EXPECT_TRUE(back.body == mapBody(map()));
    EXPECT_EQ(surfaceBefore, levelState(back.map->getLayer(false)));
    const TGameMap::TLayer &read = back.map->getLayer(true);
    for (int y = start.y; y < start.y + 4; ++y)
        EXPECT_EQ(eTerrainLava, read.getCell(start.x, y).getTerrainType()) << start.x << "," << y;
    EXPECT_EQ(objects + 1, read.getNumObjects());
    bool found = false;
    for (auto it = read.objectIDBegin(); it != read.objectIDEnd(); ++it)
        found = found || (read.getObjectLoc(*it) == at && streamed(read.getObject(*it)) == placedRecord);
    EXPECT_TRUE(found) << "the dropped object is not on the second level of the file";
}

// ------------------------------------------------------- saving mid-gesture

// Keys typed where the keyboard is now, the pointer left where it is (a
// gesture holds it): the key, with a modifier held meanwhile.
void typeKeys(unsigned keysym, unsigned modifierKeysym = 0)
{
    if (modifierKeysym)
        xtestKeyState(modifierKeysym, true);
    xtestKeyState(keysym, true);
    xtestKeyState(keysym, false);
    if (modifierKeysym)
        xtestKeyState(modifierKeysym, false);
}

// Save reached while a gesture holds the map: an object lifted off the map
// by press-and-hold and dragged (the map file cannot hold a lifted object),
// or a brush stroke under way. File > Save and File > Save As from the
// menu's keys, and the tool bar's Save (which takes no keyboard focus, so
// it is pressed by its signal here), write nothing while the button is
// held: no file changes and no file window comes up. Once the button is let
// go the gesture ends as usual, and File > Save from the keys writes the
// whole map, which reads back equal to it.
TEST_F(SessionTest, SavingWaitsUntilTheGestureEnds)
{
    enum TGesture { eMove, eStroke };
    enum TWay { eSaveKeys, eSaveAsKeys, eToolBarSave };
    const struct {
        const char *what;
        TGesture gesture;
        TWay way;
    } rows[] = {
        {"File > Save from the keys while an object is moved", eMove, eSaveKeys},
        {"File > Save As from the keys while an object is moved", eMove, eSaveAsKeys},
        {"the tool bar's Save while an object is moved", eMove, eToolBarSave},
        {"File > Save from the keys during a stroke", eStroke, eSaveKeys},
        {"File > Save As from the keys during a stroke", eStroke, eSaveAsKeys},
    };
    EXPECT_FALSE(gtk_widget_get_can_focus(testWidget("save_button")));
    const std::string other = (dir / "during.cvm").string();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_STREQ(seededFile.c_str(), currentFileName);
        const std::string fileBefore = readFileBytes(seededFile);
        const unsigned steps = undoIndex();

        TScheduledAnswers answers; // a Save As window, should one come up
        answers.run("save_map_dlg", [&] {
            gtk_file_selection_set_filename(GTK_FILE_SELECTION(testWidget("save_map_dlg")), other.c_str());
            gtk_button_clicked(GTK_BUTTON(testWidget("save_map_ok")));
        });
        bool asked = false, wroteDuring = false, stillHeld = false;
        const std::function<void()> save = [&] {
            switch (r.way) {
            case eSaveKeys:
            case eSaveAsKeys:
                typeKeys(GDK_f, GDK_Alt_L);
                ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("menuitem_file_save")); }));
                waitForSentInput();
                typeKeys(r.way == eSaveKeys ? GDK_s : GDK_a);
                ASSERT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("menuitem_file_save")); }));
                break;
            case eToolBarSave:
                gtk_button_clicked(GTK_BUTTON(testWidget("save_button")));
                break;
            }
            waitForSentInput();
            asked = answers.pending() == 0 || isOnScreen(testWidget("save_map_dlg"));
            wroteDuring = readFileBytes(seededFile) != fileBefore || fs::exists(other);
            stillHeld = view->gestureState() != TGestureState::eNone;
        };

        if (r.gesture == eMove) {
            objectMode(eSlotTreasures);
            unsigned moved = 0;
            for (unsigned id : pickable([](const TGameObject &obj) {
                     return isPlainKind(obj.getObjectType().getType()) && obj.getWidth() <= 3 && obj.getHeight() <= 3;
                 }))
                if (moved == 0)
                    moved = id;
            ASSERT_NE(0u, moved);
            const std::string record = streamed(surface().getObject(moved));
            TTilePoint to;
            CPoint toPoint;
            ASSERT_TRUE(
                findValidDrop(surface().getObject(moved), [](unsigned, unsigned) { return true; }, &to, &toPoint));
            ASSERT_NO_FATAL_FAILURE(holdAndDrag(moved, false, to, toPoint, save));
            EXPECT_EQ(to, surface().getObjectLoc(moved));
            EXPECT_EQ(record, streamed(surface().getObject(moved)));
        } else {
            CPoint start;
            ASSERT_NO_FATAL_FAILURE(
                strokeOverFreeCells(eTerrainSand, "sandtoggle", "1x1brushtoggle", 1, CPoint(1, 0), &start, save));
            EXPECT_EQ(eTerrainSand, surface().getCell(start.x, start.y).getTerrainType());
        }
        EXPECT_FALSE(asked) << "a file window came up during the gesture";
        EXPECT_FALSE(wroteDuring) << "a file was written during the gesture";
        EXPECT_TRUE(stillHeld) << "the gesture ended before the button was let go";
        EXPECT_FALSE(fs::exists(other));
        expectIdle(r.what);
        EXPECT_EQ(steps + 1, undoIndex());
        EXPECT_TRUE(doc->IsModified());

        // Now File > Save from the keys writes the whole map.
        xtestKey(area, GDK_f, GDK_Alt_L);
        ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("menuitem_file_save")); }));
        xtestKey(testWidget("menuitem_file_save"), GDK_s);
        ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));
        const TReadBack back(seededFile);
        ASSERT_TRUE(back.opened);
        EXPECT_TRUE(back.body == mapBody(map())) << "the saved map differs from the edited one";
    }
}

} // namespace
