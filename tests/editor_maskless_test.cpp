// The editor on a game folder whose sprite archive lacks mask members, as a
// designer runs it with the wrong or a damaged folder:
// - the painted map opened without "avtown03.msk" ("default.msk" stands
//   in): the second player's town drawn with "avtown03.def" is offered as
//   its main town and for "Lose a town", labelled by the cell the map file
//   names it by; chosen on the map specifications pages, OK and Save keep
//   the editor running and write the very bytes the whole folder writes for
//   the same edits;
// - without "default.msk" and a hero's mask member as well, "Lose a hero"
//   labels the hero by its cell too, and the map saved reads back with the
//   whole folder;
// - objects without a footprint (their mask member and "default.msk"
//   missing) are not pasted, from a clipboard file another run wrote or
//   from one copied or cut here after Find selected the object, and not
//   taken from the palette: a message names the member, the map, its
//   history and the clipboard file stay, and Undo brings a cut object back;
// - with the towns' masks and "default.msk" missing, a hero dropped on the
//   anchor of a town (drawn nowhere) is refused with a beep, and the map
//   saved then opens with the whole folder.
//
// Each case runs the editor in a child run of this program, started on a
// game folder generated for it with the members taken out (the editor's
// templates learn their masks once per run); the child drives the editor
// through XTEST and the parent checks the files it leaves.

#include "DialogWindows.h"
#include "FileCommands.h"
#include "FindList.h"
#include "GameTextUtf8.h"
#include "MapEditWnd.h"
#include "MapSpecsSheet.h"
#include "MapView.h"
#include "ObjectLabels.h"
#include "ObjectPaletteWnd.h"
#include "mapeditor.h"

#include "GameGen.h"
#include "GameMap.h"
#include "Hero.h"
#include "VictoryCondition.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Player.h"
#include "Town.h"

#include "support/DocTestSupport.h"
#include "support/FileBytes.h"
#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/MapPainting.h"
#include "support/TempFolder.h"
#include "support/TempGameFolder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"
#include "support/gui/EditorSession.h"
#include "support/gui/GuiTest.h"
#include "support/gui/OpenMapFile.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The child's case, and the parent's folder that holds its input and
// output files.
const char *const kCaseVar = "CV_MASKLESS_CASE";
const char *const kWorkVar = "CV_MASKLESS_WORK";

const char *const kTownImage = "avtown03.def";
const std::string kAdvice = "or restore the member in data/cvsprite.lod.";

// The kinds of the paste table: the first template of each in the palette.
struct TKind {
    const char *name;
    int type;
};
const TKind kKinds[] = {
    {"town", TOWN},         {"hero", HERO},        {"monster", MONSTER}, {"sign", SIGN},
    {"event", EVENT},       {"boat", 8},           {"garrison", GARRISON}, {"mine", MINE},
    {"dwelling", CREATURE_GENERATOR_1}, {"artifact", ARTIFACT}, {"resource", RESOURCE},
};

int typeOfKind(const std::string &name)
{
    for (const TKind &k : kKinds)
        if (name == k.name)
            return k.type;
    ADD_FAILURE() << "no kind " << name;
    return -1;
}

std::string workDir()
{
    const char *w = std::getenv(kWorkVar);
    return w != nullptr ? w : "";
}

// The first template of the palette of that type.
const TObjectType *templateOfType(int type)
{
    for (const TObjectType *t : editorTemplates())
        if (t->getType() == type)
            return t;
    return nullptr;
}

// The object of the map at the anchor that accept() takes (level, id), or
// (false, 0).
TMapObjectRef findObject(const TGameMap &map, const std::function<bool(const TGameObject &)> &accept)
{
    for (bool second : {false, true}) {
        if (second && !map.isTwoLayer())
            continue;
        const TGameMap::TLayer &layer = map.getLayer(second);
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            if (accept(layer.getObject(*it)))
                return TMapObjectRef(second, *it);
    }
    return TMapObjectRef();
}

bool isPlayerTown(const TGameObject &obj, TPlayer owner, const char *image)
{
    const TTown *town = dynamic_cast<const TTown *>(&obj);
    return town != nullptr && town->getOwner() == owner && (image == nullptr || obj.getImageName() == image);
}

bool isLoneHero(const TGameObject &obj, TPlayer owner)
{
    const THero *hero = dynamic_cast<const THero *>(&obj);
    return hero != nullptr && obj.getType() == HERO && hero->getOwner() == owner;
}

// ============================================================ the children

// A child's session: the editor of this run started on the game folder
// CV_TEST_GAME_DIR names, at the zoom of 32 pixels a cell, with the object
// clipboard file in the HOME the parent gave.
class MasklessChild : public ::testing::Test, protected TEditorSession {
protected:
    void SetUp() override
    {
        startEditorForTests();
        ASSERT_NE(nullptr, mapViewPtr);
        attach();
        TMapView::setZoom(eZoom100);
        TMapView::setViewGrid(false);
        TMapView::setViewPassability(false);
    }
    void TearDown() override
    {
        for (unsigned b : {1u, 2u, 3u})
            xtestButton(b, false);
        pumpPending();
    }

    std::string work(const std::string &name) { return workDir() + "/" + name; }

    // Tools > Map Specifications; the sheet moved to the lower left of the
    // screen.
    void openSheet()
    {
        menuCommand("menuitem_tools", "menuitem_tools_mapspecifications");
        ASSERT_TRUE(waitFor("the map specifications sheet shown",
                            [] { return mapSpecsSheetPtr != nullptr && isOnScreen(testWidget("map_specs")); }));
        GtkWidget *sheet = testWidget("map_specs");
        GtkAllocation a;
        gtk_widget_get_allocation(sheet, &a);
        gtk_window_move(GTK_WINDOW(sheet), 0, gdk_screen_height() - a.height - 30);
        waitForDisplayQuiet();
    }

    static std::vector<std::string> comboTexts(const char *combo)
    {
        std::vector<std::string> texts;
        for (GList *item = GTK_LIST(GTK_COMBO(testWidget(combo))->list)->children; item; item = item->next)
            texts.push_back(gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item->data)))));
        return texts;
    }
    // The row of the combo showing the text picked as its popup picks it.
    void pickText(const char *combo, const std::string &text)
    {
        const std::vector<std::string> texts = comboTexts(combo);
        int row = -1;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text)
                row = static_cast<int>(i);
        ASSERT_GE(row, 0) << combo << " does not offer " << text;
        gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget(combo))->list), row);
        ASSERT_TRUE(waitFor("the row picked", [&] {
            return gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(testWidget(combo))->entry)) == text;
        }));
    }
    static bool active(const char *name)
    {
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(name))) != FALSE;
    }
    void clickOn(const char *toggle)
    {
        xtestClick(testWidget(toggle));
        ASSERT_TRUE(waitFor(toggle, [&] { return active(toggle); }));
    }
    void showTab(const char *tab, const char *widgetOnPage)
    {
        xtestClick(testWidget(tab));
        ASSERT_TRUE(waitFor(tab, [&] { return isOnScreen(testWidget(widgetOnPage)); }));
    }
    void clickSheetOk()
    {
        xtestClick(testWidget("map_specs_ok"));
        ASSERT_TRUE(waitFor("the sheet closed", [] { return !isOnScreen(testWidget("map_specs")); }));
    }

    // The label the pages give the object, in the interface's text: at the
    // cell the map file names it by, the first trigger cell of its template
    // as read.
    std::string labelAtReferenceCell(const TMapObjectRef &ref, bool bHero)
    {
        const TTilePoint anchor = map().getObjectLoc(ref);
        const TPoint<unsigned int> trigger = map().getPObject(ref)->getObjectType().getStoredTriggerLoc();
        EXPECT_TRUE(trigger.x() <= anchor.x() && trigger.y() <= anchor.y());
        const TTilePoint cell(anchor.x() - trigger.x(), anchor.y() - trigger.y());
        const std::string label = bHero ? heroLabel(map(), ref, 255, 255) : townLabel(map(), ref, 100);
        const std::string at = "(" + std::to_string(cell.x()) + ", " + std::to_string(cell.y()) + ", ";
        EXPECT_NE(std::string::npos, label.find(at)) << label << " does not name " << at;
        return gameTextToUtf8(label.c_str());
    }

    // File > Save of the map opened from its file; waits until it is saved.
    void saveFromMenu()
    {
        ASSERT_TRUE(doc->IsModified());
        menuCommand("menuitem_file", "menuitem_file_save");
        ASSERT_TRUE(waitFor("the map saved", [&] { return !doc->IsModified(); }));
    }

    // Runs the command (a click, a key) that must show one message box with
    // a beep; the box's text and whether the bell rang.
    std::string refusal(const std::function<void()> &command, bool *pBeeped)
    {
        TBellCounter bells;
        std::string shown;
        bool answered = false;
        TScheduledAnswers answers;
        answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
            shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
            answered = true;
        });
        command();
        EXPECT_TRUE(waitFor("the message box answered", [&] {
            return answered && !isOnScreen(testWidget("ok_msgbox"));
        }));
        waitForSentInput();
        *pBeeped = bells.count() > 0;
        return shown;
    }

    void expectNoFootprintMessage(const std::string &shown, const std::string &member)
    {
        EXPECT_NE(std::string::npos, shown.find("\"" + member + "\"")) << shown;
        EXPECT_NE(std::string::npos, shown.find("\"default.msk\" is missing as well")) << shown;
        EXPECT_NE(std::string::npos, shown.find("no footprint")) << shown;
        EXPECT_NE(std::string::npos, shown.find(kAdvice)) << shown;
    }
};

// The main town of the second player and "Lose a town" set to its town of
// "avtown03.def" on the pages, OK, File > Save.
class SpecsPagesChild : public MasklessChild {
public:
    void TestBody() override
    {
        const std::string file = work(std::getenv("CV_MASKLESS_MAP"));
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        const TMapObjectRef town = findObject(map(), [](const TGameObject &o) {
            return isPlayerTown(o, TPlayer(1), kTownImage);
        });
        ASSERT_FALSE(town.isEmpty()) << "no town of Player 2 drawn with " << kTownImage;
        const std::string label = labelAtReferenceCell(town, false);

        ASSERT_NO_FATAL_FAILURE(openSheet());
        ASSERT_NO_FATAL_FAILURE(showTab("mapspecs_players_tab", "playerspecs_player_combo"));
        ASSERT_NO_FATAL_FAILURE(pickText("playerspecs_player_combo", gameTextToUtf8(akPlayerTraits[1].m_name)));
        if (!active("generate_hero_check")) {
            ASSERT_NO_FATAL_FAILURE(clickOn("generate_hero_check"));
        }
        ASSERT_TRUE(waitFor("the main town offered", [] {
            return GTK_WIDGET_IS_SENSITIVE(testWidget("playerspecs_maintown_combo")) != FALSE;
        }));
        ASSERT_NO_FATAL_FAILURE(pickText("playerspecs_maintown_combo", label));
        ASSERT_NO_FATAL_FAILURE(showTab("mapspecs_loss_tab", "losscond_town"));
        ASSERT_NO_FATAL_FAILURE(clickOn("losscond_town"));
        ASSERT_TRUE(waitFor("the towns offered", [] { return isOnScreen(testWidget("loss_cond_combo")); }));
        ASSERT_NO_FATAL_FAILURE(pickText("loss_cond_combo", label));
        ASSERT_NO_FATAL_FAILURE(clickSheetOk());

        EXPECT_TRUE(map().getPlayers()[1].getBGenerateHero());
        EXPECT_TRUE(map().getPlayers()[1].getMainTownRef() == town);
        const TLCLoseTown *lose = dynamic_cast<const TLCLoseTown *>(map().getPLossCondition());
        ASSERT_NE(nullptr, lose);
        EXPECT_TRUE(lose->getTownRef() == town);
        ASSERT_NO_FATAL_FAILURE(saveFromMenu());
    }
};

// "Lose a hero" set to the first player's hero whose image is
// CV_MASKLESS_IMAGE, OK, File > Save.
class LoseHeroChild : public MasklessChild {
public:
    void TestBody() override
    {
        const std::string file = work(std::getenv("CV_MASKLESS_MAP"));
        const std::string image = std::getenv("CV_MASKLESS_IMAGE");
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        const TMapObjectRef hero = findObject(map(), [&](const TGameObject &o) {
            return isLoneHero(o, TPlayer(0)) && o.getImageName() == image;
        });
        ASSERT_FALSE(hero.isEmpty());
        ASSERT_EQ(TObjectType::eNoMask, map().getPObject(hero)->getObjectType().getMaskSource());
        const std::string label = labelAtReferenceCell(hero, true);

        ASSERT_NO_FATAL_FAILURE(openSheet());
        ASSERT_NO_FATAL_FAILURE(showTab("mapspecs_loss_tab", "losscond_hero"));
        ASSERT_NO_FATAL_FAILURE(clickOn("losscond_hero"));
        ASSERT_TRUE(waitFor("the heroes offered", [] { return isOnScreen(testWidget("loss_cond_combo")); }));
        for (const std::string &text : comboTexts("loss_cond_combo"))
            EXPECT_EQ(std::string::npos, text.find("4294967")) << text;
        ASSERT_NO_FATAL_FAILURE(pickText("loss_cond_combo", label));
        ASSERT_NO_FATAL_FAILURE(clickSheetOk());
        const TLCLoseHero *lose = dynamic_cast<const TLCLoseHero *>(map().getPLossCondition());
        ASSERT_NE(nullptr, lose);
        EXPECT_TRUE(lose->getHeroRef() == hero);
        ASSERT_NO_FATAL_FAILURE(saveFromMenu());
    }
};

// Paste of objects without a footprint: from a clipboard file another run
// wrote, and after Copy or Cut of an object Find selected.
class PasteChild : public MasklessChild {
public:
    void TestBody() override
    {
        const std::string file = work("kinds.cvm");
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTowns));
        const std::string clipboard = std::string(std::getenv("HOME")) + "/.cvmapedclipboard";

        // A clipboard file of another run, for each kind: Paste refused,
        // twice for the first (Paste stays usable), nothing changed.
        bool first = true;
        for (const TKind &kind : kKinds) {
            SCOPED_TRACE(kind.name);
            const std::string record = readFileBytes(work(std::string("clip-") + kind.name));
            ASSERT_FALSE(record.empty());
            writeFileBytes(clipboard, record);
            const std::string member = TObjectType::maskMemberOf(templateOfType(kind.type)->getImageName());
            const std::string body = mapBody(map());
            const unsigned steps = undoIndex();
            for (int round = 0; round < (first ? 2 : 1); ++round) {
                ASSERT_TRUE(edit->clipboardHoldsObject());
                bool beeped = false;
                const std::string shown = refusal([] { xtestClick(testWidget("paste_button")); }, &beeped);
                ASSERT_FALSE(shown.empty()) << "no message";
                expectNoFootprintMessage(shown, member);
                EXPECT_NE(std::string::npos, shown.find("pasted")) << shown;
                EXPECT_TRUE(beeped);
                EXPECT_TRUE(mapBody(map()) == body);
                EXPECT_EQ(steps, undoIndex());
                EXPECT_EQ(record, readFileBytes(clipboard));
                expectIdle("after the refused paste");
            }
            first = false;
        }

        // Objects of the map selected with Find: Copy, then Paste refused;
        // Cut, Paste refused, Undo brings the object back.
        for (const char *name : {"town", "hero", "sign", "mine"}) {
            SCOPED_TRACE(name);
            const int type = typeOfKind(name);
            const TMapObjectRef ref = findObject(map(), [type](const TGameObject &o) { return o.getType() == type; });
            ASSERT_FALSE(ref.isEmpty());
            const TGameObject &obj = *map().getPObject(ref);
            ASSERT_EQ(TObjectType::eNoMask, obj.getObjectType().getMaskSource());
            const std::string member = TObjectType::maskMemberOf(obj.getImageName());
            ASSERT_NO_FATAL_FAILURE(findWithDialog(obj.getType(), obj.getExtra(), ref.getObjectID()));
            const std::string body = mapBody(map());
            const unsigned steps = undoIndex();
            const unsigned objects = countMapObjects(map());

            menuCommand("menuitem_edit", "menuitem_edit_copy");
            ASSERT_TRUE(waitFor("the object copied", [&] { return edit->clipboardHoldsObject(); }));
            waitForSentInput();
            const std::string copied = readFileBytes(clipboard);
            bool beeped = false;
            std::string shown =
                refusal([this] { menuCommand("menuitem_edit", "menuitem_edit_paste"); }, &beeped);
            ASSERT_FALSE(shown.empty()) << "no message";
            expectNoFootprintMessage(shown, member);
            EXPECT_TRUE(beeped);
            EXPECT_TRUE(mapBody(map()) == body);
            EXPECT_EQ(steps, undoIndex());
            EXPECT_EQ(copied, readFileBytes(clipboard));

            menuCommand("menuitem_edit", "menuitem_edit_cut");
            ASSERT_TRUE(waitFor("the object cut", [&] { return countMapObjects(map()) == objects - 1; }));
            waitForSentInput();
            const std::string cutBody = mapBody(map());
            shown = refusal([] { xtestClick(testWidget("paste_button")); }, &beeped);
            ASSERT_FALSE(shown.empty()) << "no message";
            expectNoFootprintMessage(shown, member);
            EXPECT_TRUE(mapBody(map()) == cutBody);
            EXPECT_EQ(steps + 1, undoIndex());
            menuCommand("menuitem_edit", "menuitem_edit_undo");
            ASSERT_TRUE(waitFor("the cut undone", [&] { return undoIndex() == steps; }));
            EXPECT_TRUE(mapBody(map()) == body);
            EXPECT_EQ(objects, countMapObjects(map()));
            expectIdle("after the undo");
            // Delete of the object Find selects, and Undo.
            ASSERT_NO_FATAL_FAILURE(findWithDialog(obj.getType(), obj.getExtra(), ref.getObjectID()));
            menuCommand("menuitem_edit", "menuitem_edit_delete");
            ASSERT_TRUE(waitFor("the object deleted", [&] { return countMapObjects(map()) == objects - 1; }));
            menuCommand("menuitem_edit", "menuitem_edit_undo");
            ASSERT_TRUE(waitFor("the delete undone", [&] { return undoIndex() == steps; }));
            EXPECT_TRUE(mapBody(map()) == body);
        }
    }

    // Edit > Find with the kind chosen and Next: the object is selected.
    void findWithDialog(int type, int extra, unsigned id)
    {
        menuCommand("menuitem_edit", "menuitem_edit_find");
        ASSERT_TRUE(waitFor("the find window shown", [] { return isOnScreen(testWidget("find_dlg")); }));
        int entry = findWhatEntryOf(type, extra);
        if (entry < 0)
            entry = findWhatEntryOf(type, -1);
        ASSERT_GE(entry, 0);
        setComboSelection("find_combo", entry);
        xtestClick(testWidget("find_next_button"));
        ASSERT_TRUE(waitFor("the object found", [&] { return edit->getSelectedObjectID() == id; }));
        waitForSentInput();
    }
};

// The palette's templates of kinds without a footprint: refused at the
// click, nothing floats.
class PaletteChild : public MasklessChild {
public:
    void TestBody() override
    {
        ASSERT_NO_FATAL_FAILURE(openMapFile(work("kinds.cvm"), &edit));
        for (const char *name : {"monster", "town", "hero", "artifact"}) {
            SCOPED_TRACE(name);
            const int type = typeOfKind(name);
            TObjectSlot slot;
            const TObjectType *t = paletteTemplate([type](const TObjectType &o) { return o.getType() == type; },
                                                   &slot, TPlayer(0));
            ASSERT_NE(nullptr, t);
            ASSERT_EQ(TObjectType::eNoMask, t->getMaskSource());
            if (t->getType() == TOWN || t->getType() == HERO) {
                ASSERT_NO_FATAL_FAILURE(choosePlayer(TPlayer(0)));
            }
            const std::string body = mapBody(map());
            const unsigned steps = undoIndex();
            bool beeped = false;
            const std::string shown = refusal([&] { clickPaletteCell(slot, *t); }, &beeped);
            ASSERT_FALSE(shown.empty()) << "no message";
            expectNoFootprintMessage(shown, TObjectType::maskMemberOf(t->getImageName()));
            EXPECT_NE(std::string::npos, shown.find("placed")) << shown;
            EXPECT_TRUE(beeped);
            expectIdle("after the refused pick");
            EXPECT_TRUE(mapBody(map()) == body);
            EXPECT_EQ(steps, undoIndex());
        }
    }

    void choosePlayer(TPlayer player)
    {
        const std::string item = "menuitem_player_" + std::to_string(player + 1);
        menuCommand("menuitem_player", item.c_str());
        ASSERT_TRUE(waitFor("the player chosen", [&] { return view->getCurPlayer() == player; }));
    }
};

// A hero of the seventh player taken from the palette and dropped with its
// anchor on the anchor of the second player's town, which has no footprint:
// refused with a beep; then File > Save.
class HeroOnTownChild : public MasklessChild {
public:
    void TestBody() override
    {
        const std::string file = work(std::getenv("CV_MASKLESS_MAP"));
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        const TMapObjectRef townRef = findObject(map(), [](const TGameObject &o) {
            return isPlayerTown(o, TPlayer(1), nullptr) && o.getWidth() == 0;
        });
        ASSERT_FALSE(townRef.isEmpty()) << "no town of Player 2 without a footprint";
        ASSERT_FALSE(townRef.getBSecondLayer());
        const TTilePoint anchor = map().getObjectLoc(townRef);

        menuCommand("menuitem_player", "menuitem_player_7");
        ASSERT_TRUE(waitFor("the seventh player chosen", [&] { return view->getCurPlayer() == TPlayer(6); }));
        TObjectSlot slot;
        const TObjectType *heroType =
            paletteTemplate([](const TObjectType &t) { return t.getType() == HERO; }, &slot, TPlayer(6));
        ASSERT_NE(nullptr, heroType);
        ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *heroType));
        const TGameObject &floating = *view->getFloatingObject();
        const CPoint to = dropPoint(floating.getWidth(), floating.getHeight(), anchor);
        const CSize px = areaPixels();
        ASSERT_TRUE(to.x > 0 && to.y > 0 && to.x < px.cx && to.y < px.cy) << "the town's anchor is out of sight";
        const unsigned objects = countMapObjects(map());
        const std::string body = mapBody(map());
        glide(CPoint(px.cx / 2, px.cy / 2), to);
        ASSERT_TRUE(floatsAt(anchor));
        TBellCounter bells;
        xtestButton(1, true);
        xtestButton(1, false);
        ASSERT_TRUE(waitFor("the hero put down", [&] { return !edit->hasFloatingObject(); }));
        waitForSentInput();
        EXPECT_GT(bells.count(), 0u) << "no beep";
        EXPECT_EQ(objects, countMapObjects(map())) << "the hero was placed on the town's anchor";
        EXPECT_TRUE(mapBody(map()) == body);
        expectIdle("after the refused drop");
        // A change of the map's name makes the map savable.
        TMapDoc *d = doc;
        d->backupMap();
        map().setName("saved after the refused drop");
        d->SetModifiedFlag(true);
        ASSERT_NO_FATAL_FAILURE(saveFromMenu());
    }
};

// The children exist only in a child run (kCaseVar set), under the name the
// parent's filter gives.
struct TRegisterChildren {
    TRegisterChildren()
    {
        const char *c = std::getenv(kCaseVar);
        if (c == nullptr)
            return;
        const std::string which = c;
        auto add = [&](const char *name, std::function<MasklessChild *()> make) {
            if (which == name)
                ::testing::RegisterTest("MasklessChild", name, nullptr, nullptr, __FILE__, __LINE__,
                                        [make]() -> ::testing::Test * { return make(); });
        };
        add("SpecsPages", [] { return new SpecsPagesChild; });
        add("LoseHero", [] { return new LoseHeroChild; });
        add("Paste", [] { return new PasteChild; });
        add("Palette", [] { return new PaletteChild; });
        add("HeroOnTown", [] { return new HeroOnTownChild; });
    }
} registerChildren;

// ============================================================ the parent

std::string selfProgram()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

class MasklessFolderTest : public TTempFolderTest {
protected:
    MasklessFolderTest() : TTempFolderTest("cv-maskless") {}
    static void SetUpTestSuite() { loadGameDataForTests(); }

    // The painted map of the map file tool, written through a document
    // with the whole folder.
    void writePaintedMap(const std::string &name)
    {
        TTestDoc d;
        TTestMapObjectFactory factory;
        d.map() = buildToolMap(d.doc.get(), &factory, true, 7);
        ASSERT_TRUE(d->saveReporting((dir / name).c_str()));
    }

    // The generated game folder without the members, written as dir/name.
    std::string cutFolder(const std::string &name, const std::set<std::string> &members)
    {
        gamegen::GameFolder f;
        gamegen::buildGameFolder(f);
        for (const std::string &m : members)
            removeSpriteMember(f, m);
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(gamegen::writeGameFolder(f, path, &error)) << error;
        return path;
    }

    // This program run as a child on the game folder for the case, with its
    // own home folder; its output shown when it fails.
    void runChild(const std::string &which, const std::string &gameFolder,
                  const std::vector<std::string> &env = {})
    {
        const fs::path home = dir / ("home-" + which);
        fs::create_directories(home);
        TProgramSpec spec;
        spec.args = {selfProgram(), "--gtest_filter=MasklessChild." + which};
        spec.env = {std::string(kCaseVar) + "=" + which, std::string(kWorkVar) + "=" + dir.string(),
                    "CV_TEST_GAME_DIR=" + gameFolder, "HOME=" + home.string()};
        spec.env.insert(spec.env.end(), env.begin(), env.end());
        spec.timeoutMs = 240000;
        const TProgramRun run = runProgram(spec);
        EXPECT_TRUE(run.exited) << which << (run.timedOut ? " timed out" : " ended by a signal") << "\n"
                                << run.out << run.err;
        EXPECT_EQ(0, run.status) << which << "\n" << run.out << run.err;
    }

    // A small grass map with one object of each kind of the table (the
    // boat only in its clipboard file), the clipboard file of each as the
    // editor writes it, and the game folder without their mask members and
    // "default.msk"; its path.
    std::string writeKinds()
    {
        std::set<std::string> members = {"default.msk"};
        writeKindsMap(&members);
        return cutFolder("game-kinds", members);
    }
    void writeKindsMap(std::set<std::string> *pMembers);
};

// The main town and "Lose a town" chosen on the pages with "avtown03.msk"
// missing: the editor lives, and the file is the one the whole folder
// writes for the same edits.
TEST_F(MasklessFolderTest, MainTownAndLoseTownOfAStandInTownSaveAsWithTheWholeFolder)
{
    ASSERT_NO_FATAL_FAILURE(writePaintedMap("painted.cvm"));
    fs::copy_file(dir / "painted.cvm", dir / "whole.cvm");
    fs::copy_file(dir / "painted.cvm", dir / "cut.cvm");
    runChild("SpecsPages", testGameFolder(), {"CV_MASKLESS_MAP=whole.cvm"});
    runChild("SpecsPages", cutFolder("game-cut", {TObjectType::maskMemberOf(kTownImage)}),
             {"CV_MASKLESS_MAP=cut.cvm"});
    const std::string whole = readFileBytes(dir / "whole.cvm"), cut = readFileBytes(dir / "cut.cvm");
    EXPECT_NE(readFileBytes(dir / "painted.cvm"), whole) << "the whole folder's run saved nothing";
    EXPECT_TRUE(whole == cut) << "the file saved without the mask member differs";
    TReadBack back((dir / "cut.cvm").string());
    ASSERT_TRUE(back.opened);
    const TMapObjectRef town = findObject(*back.map, [](const TGameObject &o) {
        return isPlayerTown(o, TPlayer(1), kTownImage);
    });
    EXPECT_TRUE(back.map->getPlayers()[1].getMainTownRef() == town);
    const TLCLoseTown *lose = dynamic_cast<const TLCLoseTown *>(back.map->getPLossCondition());
    ASSERT_NE(nullptr, lose);
    EXPECT_TRUE(lose->getTownRef() == town);
}

// "Lose a hero" of a hero without a footprint: labelled by its cell, saved,
// and the file names the hero with the whole folder.
TEST_F(MasklessFolderTest, LoseAHeroWithoutAFootprintIsLabelledAndSavedByItsCell)
{
    ASSERT_NO_FATAL_FAILURE(writePaintedMap("hero.cvm"));
    std::string image;
    TTilePoint at;
    {
        TReadBack painted((dir / "hero.cvm").string());
        ASSERT_TRUE(painted.opened);
        const TMapObjectRef hero =
            findObject(*painted.map, [](const TGameObject &o) { return isLoneHero(o, TPlayer(0)); });
        ASSERT_FALSE(hero.isEmpty());
        image = painted.map->getPObject(hero)->getImageName();
        at = painted.map->getObjectLoc(hero);
    }
    runChild("LoseHero", cutFolder("game-hero", {TObjectType::maskMemberOf(image), "default.msk"}),
             {"CV_MASKLESS_MAP=hero.cvm", "CV_MASKLESS_IMAGE=" + image});
    TReadBack back((dir / "hero.cvm").string());
    ASSERT_TRUE(back.opened);
    const TLCLoseHero *lose = dynamic_cast<const TLCLoseHero *>(back.map->getPLossCondition());
    ASSERT_NE(nullptr, lose);
    ASSERT_FALSE(lose->getHeroRef().isEmpty());
    EXPECT_EQ(at.x(), back.map->getObjectLoc(lose->getHeroRef()).x());
    EXPECT_EQ(at.y(), back.map->getObjectLoc(lose->getHeroRef()).y());
    EXPECT_EQ(image, back.map->getPObject(lose->getHeroRef())->getImageName());
}

void MasklessFolderTest::writeKindsMap(std::set<std::string> *pMembers)
{
    std::set<std::string> &members = *pMembers;
    {
        // One object of each kind on a small grass map, and the clipboard
        // file of each as the editor writes it.
        TTestDoc d;
        d->setNewMapParams(1, false);
        d->OnNewDocument();
        paintTestLevel(d.doc->getPMap(), false, eTerrainGrass);
        unsigned x = 4, y = 6;
        for (const TKind &kind : kKinds) {
            const TObjectType *t = templateOfType(kind.type);
            ASSERT_NE(nullptr, t) << kind.name;
            members.insert(TObjectType::maskMemberOf(t->getImageName()));
            const TPlayer owner = kind.type == TOWN || kind.type == HERO || kind.type == MINE ? TPlayer(0) : ePlayerNone;
            TTestObjectPtr obj(d.map().createObject(*t, owner, &testAllocator));
            std::ostringstream record;
            TGameMap::streamObject(record.rdbuf(), *obj);
            writeFileBytes(dir / (std::string("clip-") + kind.name), record.str());
            if (kind.type == 8)
                continue; // a boat stands on water: pasted only
            bool placed = false;
            for (; !placed && y < 60; x += 10) {
                if (x > 60) {
                    x = 4;
                    y += 8;
                }
                placed = d.map().isValidPlacement(*obj, false, x, y) && d->placeObject(false, *obj, x, y) != 0;
            }
            ASSERT_TRUE(placed) << kind.name;
        }
        ASSERT_TRUE(d->saveReporting((dir / "kinds.cvm").c_str()));
    }
}

// Objects of the table's kinds whose mask members and "default.msk" are
// missing: Paste of a clipboard file another run wrote, and Copy or Cut
// after Find and then Paste, are refused with the message; the map, its
// history and the clipboard file stay, and Undo brings a cut object back.
TEST_F(MasklessFolderTest, ObjectsWithoutAFootprintAreNotPasted)
{
    const std::string folder = writeKinds();
    runChild("Paste", folder);
}

// Their templates in the palette are refused at the click.
TEST_F(MasklessFolderTest, TemplatesWithoutAFootprintAreNotTakenFromThePalette)
{
    const std::string folder = writeKinds();
    runChild("Palette", folder);
}

// With the towns' mask members and "default.msk" missing, a hero dropped on
// the anchor of a town is refused, and the map saved opens with the whole
// folder.
TEST_F(MasklessFolderTest, AHeroIsNotPutOnTheAnchorOfATownWithoutAFootprint)
{
    ASSERT_NO_FATAL_FAILURE(writePaintedMap("towns.cvm"));
    std::set<std::string> members = {"default.msk"};
    for (const TObjectType *t : editorTemplates())
        if (t->getType() == TOWN || t->getType() == RANDOM_TOWN)
            members.insert(TObjectType::maskMemberOf(t->getImageName()));
    const unsigned objects = [&] {
        TReadBack painted((dir / "towns.cvm").string());
        return painted.opened ? countMapObjects(*painted.map) : 0u;
    }();
    runChild("HeroOnTown", cutFolder("game-towns", members), {"CV_MASKLESS_MAP=towns.cvm"});
    TReadBack back((dir / "towns.cvm").string());
    ASSERT_TRUE(back.opened) << "the map saved after the drop does not open with the whole folder";
    EXPECT_EQ("saved after the refused drop", back.map->getName());
    EXPECT_EQ(objects, countMapObjects(*back.map));
}

} // namespace
