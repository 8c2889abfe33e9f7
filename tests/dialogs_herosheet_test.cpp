// The hero property sheets on the display: each sheet opens on a hero, a
// random hero or a prison, its pages are edited through their widgets while
// the modal loop runs, and OK writes the hero (Cancel and closing leave it
// exactly as it was); the OK button follows the pages' conditions; the army
// editor's widgets follow its stacks; the portraits show the same colours
// at depth 16 and 24; the pages write the hero in their order.

#include "ArmyDlg.h"
#include "HeroPropsCreaturesPage.h"
#include "HeroPropsGeneralPage.h"
#include "HeroPropsSheet.h"

#include "Bitmap.h"
#include "Hero.h"
#include "RawStream.h"
#include "ResourceManager.h"
#include "cppbridge.h"
#include "support/MapBodyBuilder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"
#include "support/gui/GuiTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string recordOf(const THero &hero)
{
    return writeRecord(hero);
}

class HeroSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)); }
    static std::string entryText(const char *name) { return gtk_entry_get_text(GTK_ENTRY(testWidget(name))); }
    static void setEntry(const char *name, const char *text)
    {
        gtk_entry_set_text(GTK_ENTRY(testWidget(name)), text);
    }
    static void toggle(const char *name, bool on)
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget(name)), on ? TRUE : FALSE);
    }
    static void pickRow(const char *combo, int row)
    {
        gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget(combo))->list), row);
    }
    static int selectedRow(const char *combo)
    {
        return getCurrentSelection(GTK_LIST(GTK_COMBO(testWidget(combo))->list));
    }
    static std::string stackName(int n, const char *what)
    {
        return "hp_creature_slot" + std::to_string(n) + what;
    }
};

TEST_F(HeroSheetTest, CancelAndCloseLeaveTheHeroAsItWas)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(1), 3u);
    hero.setBCustomArmy(true);
    TArmy army;
    army[0] = TCreatureStack(TCreatureType(5), 12);
    hero.setArmy(army);
    const std::string before = recordOf(hero);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "cancel");
        TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x0f), {0u, 6u});
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            toggle("hero_name_customize", true);
            setEntry("hero_name", "Somebody");
            toggle("hero_portrait_customize", true);
            setEntry("hero_exp_combo_entry", "4500");
            pickRow("hero_patrol_combo", 5);
            pickRow("hero_player_combo", 3);
            pickRow("hero_identity_combo", 2); // prototype 6
            pickRow(stackName(1, "_type").c_str(), 9);
            setEntry(stackName(0, "_quantity").c_str(), "77");
            toggle("hp_creature_formation_grouped", true);
        });
        if (close)
            answers.close("hero_props_dlg");
        else
            answers.click("hero_props_dlg", "hero_props_cancel");
        EXPECT_EQ(2, sheet.DoModal());
        EXPECT_FALSE(sheet.wasModified());
        EXPECT_EQ(nullptr, heroPropsSheetModal);
        EXPECT_EQ(before, recordOf(hero));
        EXPECT_EQ(3u, hero.getProtoNum());
        EXPECT_FALSE(isOnScreen(testWidget("hero_props_dlg")));
    }
}

TEST_F(HeroSheetTest, OKWithoutChangesWritesNothing)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 5), TPlayer(0), 4u);
    hero.setPatrol(40); // beyond the list: kept
    const std::string before = recordOf(hero);
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x01), {});
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] {
        EXPECT_EQ(-1, selectedRow("hero_patrol_combo"));
        EXPECT_EQ("40", entryText("hero_patrol_combo_entry"));
        EXPECT_FALSE(sensitive("hero_name"));
        EXPECT_FALSE(sensitive("hero_portrait_scroll"));
        EXPECT_FALSE(sensitive(stackName(0, "_type").c_str()));
        EXPECT_TRUE(sensitive("hero_props_ok"));
    });
    answers.click("hero_props_dlg", "hero_props_ok");
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_FALSE(sheet.wasModified());
    EXPECT_EQ(before, recordOf(hero));
}

TEST_F(HeroSheetTest, OKWritesEveryEditedValueOfASpecificHero)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(1), 3u);
    const unsigned int newProto = 6;
    const THeroPrototype &proto6 = THero::s_akClassTraits[2].m_aPrototypes[newProto];
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x0f), {0u, newProto});
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [&] {
        EXPECT_EQ(1, selectedRow("hero_identity_combo")); // prototypes 0, 3, 6
        pickRow("hero_identity_combo", 2);
        // The defaults of the new hero are shown at once.
        EXPECT_EQ(proto6.getName(), utf8ToGameText(entryText("hero_name").c_str()));
        toggle("hero_portrait_customize", true);
        gtk_range_set_value(GTK_RANGE(testWidget("hero_portrait_scroll")), 77);
        setEntry("hero_exp_combo_entry", "");
        gint position = 0;
        gtk_editable_insert_text(GTK_EDITABLE(testWidget("hero_exp_combo_entry")), "12a", 3, &position);
        EXPECT_EQ("", entryText("hero_exp_combo_entry")); // refused whole
        gtk_editable_insert_text(GTK_EDITABLE(testWidget("hero_exp_combo_entry")), "3200", 4, &position);
        pickRow("hero_patrol_combo", 0);
        pickRow("hero_player_combo", 0);
        toggle("creatures_customize", true);
        pickRow(stackName(2, "_type").c_str(), 11); // creature 10
        setEntry(stackName(2, "_quantity").c_str(), "25");
        toggle("hp_creature_formation_grouped", true);
    });
    answers.click("hero_props_dlg", "hero_props_ok");
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(newProto, hero.getProtoNum());
    EXPECT_EQ(TPlayer(0), hero.getOwner());
    EXPECT_FALSE(hero.getBCustomName());
    EXPECT_EQ(proto6.getName(), hero.getName());
    EXPECT_TRUE(hero.getBCustomPortrait());
    EXPECT_EQ(77, hero.getPortrait());
    EXPECT_EQ(3200, hero.getExperience());
    EXPECT_EQ(-1, hero.getPatrol());
    EXPECT_TRUE(hero.getBCustomArmy());
    TArmy expected;
    expected[2] = TCreatureStack(TCreatureType(10), 25);
    EXPECT_EQ(expected, hero.getArmy());
    EXPECT_TRUE(hero.getBGroupedFormation());
}

TEST_F(HeroSheetTest, OKIsGatedFromTheStartUntilBothConditionsClearInEitherOrder)
{
    for (bool nameFirst : {true, false}) {
        SCOPED_TRACE(nameFirst ? "name first" : "army first");
        TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 0), TPlayer(0), 1u);
        hero.setBCustomName(true);
        hero.setName(" ");
        hero.setBCustomArmy(true); // and no creature
        TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x01), {});
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [&] {
            EXPECT_FALSE(sensitive("hero_props_ok"));
            EXPECT_EQ(2u, sheet.getDisableOKCount());
            auto clearName = [] { setEntry("hero_name", "Ruth"); };
            auto clearArmy = [] { pickRow(stackName(4, "_type").c_str(), 1); };
            (nameFirst ? clearName : clearArmy)();
            EXPECT_FALSE(sensitive("hero_props_ok"));
            (nameFirst ? clearArmy : clearName)();
            EXPECT_TRUE(sensitive("hero_props_ok"));
            // Back to none and to a blank name, then out again by switching
            // the customisations off.
            pickRow(stackName(4, "_type").c_str(), 0);
            setEntry("hero_name", "");
            EXPECT_EQ(2u, sheet.getDisableOKCount());
            toggle("creatures_customize", false);
            toggle("hero_name_customize", false);
            EXPECT_TRUE(sensitive("hero_props_ok"));
            toggle("creatures_customize", true);
            EXPECT_FALSE(sensitive("hero_props_ok"));
            toggle("creatures_customize", false);
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        EXPECT_EQ(1, sheet.DoModal());
        EXPECT_FALSE(hero.getBCustomArmy());
        EXPECT_FALSE(hero.getBCustomName());
    }
    // The next run starts with OK sensitive.
    TTestObject<TNonRandomHero> plain(makeTestTemplate(HERO, 0), TPlayer(0), 2u);
    TNonRandomHeroPropsSheet sheet(nullptr, &plain, std::bitset<8>(0x01), {});
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] { EXPECT_TRUE(sensitive("hero_props_ok")); });
    answers.click("hero_props_dlg", "hero_props_cancel");
    EXPECT_EQ(2, sheet.DoModal());
}

TEST_F(HeroSheetTest, ArmyEditorWidgetsFollowTheStacks)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 1), TPlayer(0), 0u);
    hero.setBCustomArmy(true);
    TArmy army;
    army[0] = TCreatureStack(TCreatureType(3), 40);
    hero.setArmy(army);
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x01), {});
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [&] {
        const TArmyRules &rules = sheet.getPCreaturesPage()->getPArmyDlg()->getRules();
        EXPECT_EQ(119u, g_list_length(GTK_LIST(GTK_COMBO(testWidget("hp_creature_slot0_type"))->list)->children));
        EXPECT_EQ(4, selectedRow("hp_creature_slot0_type"));
        EXPECT_EQ("40", entryText("hp_creature_slot0_quantity"));
        EXPECT_EQ(0, selectedRow("hp_creature_slot1_type"));
        EXPECT_EQ("", entryText("hp_creature_slot1_quantity"));
        EXPECT_FALSE(sensitive("hp_creature_slot1_quantity"));

        // Another creature starts again at one; spin bounds 1 and 9999.
        pickRow("hp_creature_slot0_type", 8);
        EXPECT_EQ("1", entryText("hp_creature_slot0_quantity"));
        GtkSpinButton *spin = GTK_SPIN_BUTTON(testWidget("hp_creature_slot0_quantity"));
        gtk_spin_button_spin(spin, GTK_SPIN_STEP_BACKWARD, 1);
        EXPECT_EQ(1, gtk_spin_button_get_value_as_int(spin));
        gtk_spin_button_set_value(spin, 20000);
        EXPECT_EQ(9999, gtk_spin_button_get_value_as_int(spin));
        EXPECT_EQ(4, gtk_entry_get_max_length(GTK_ENTRY(spin)));

        // Emptying the field through the keyboard and leaving it empties the
        // stack for good.
        gtk_notebook_set_current_page(GTK_NOTEBOOK(testWidget("hero_props_notebook")), 1);
        waitFor("the quantity field drawn", [&] { return GTK_WIDGET_DRAWABLE(GTK_WIDGET(spin)); });
        xtestClick(GTK_WIDGET(spin), 8, GTK_WIDGET(spin)->allocation.height / 2);
        waitFor("the quantity field focused", [&] { return GTK_WIDGET_HAS_FOCUS(GTK_WIDGET(spin)); });
        for (int i = 0; i < 6; ++i) {
            xtestKey(GTK_WIDGET(spin), GDK_End);
            xtestKey(GTK_WIDGET(spin), GDK_BackSpace);
        }
        EXPECT_TRUE(waitFor("the first stack emptied", [&] { return !rules.isOccupied(0); }));
        xtestClick(testWidget("hero_props_notebook"), 5, 5);
        waitFor("the quantity field left", [&] { return !GTK_WIDGET_HAS_FOCUS(GTK_WIDGET(spin)); });
        waitForSentInput();
        EXPECT_FALSE(rules.isOccupied(0));
        EXPECT_EQ(0, selectedRow("hp_creature_slot0_type"));
        EXPECT_EQ("", entryText("hp_creature_slot0_quantity"));
        EXPECT_FALSE(sensitive("hp_creature_slot0_quantity"));

        // Switched off, every stack shows none; on again, the stacks return.
        pickRow("hp_creature_slot5_type", 2);
        setEntry("hp_creature_slot5_quantity", "9");
        toggle("creatures_customize", false);
        EXPECT_EQ(0, selectedRow("hp_creature_slot5_type"));
        EXPECT_EQ("", entryText("hp_creature_slot5_quantity"));
        EXPECT_FALSE(sensitive("hp_creature_slot5_type"));
        toggle("creatures_customize", true);
        EXPECT_EQ(2, selectedRow("hp_creature_slot5_type"));
        EXPECT_EQ("9", entryText("hp_creature_slot5_quantity"));
    });
    answers.click("hero_props_dlg", "hero_props_ok");
    EXPECT_EQ(1, sheet.DoModal());
    TArmy expected;
    expected[5] = TCreatureStack(TCreatureType(1), 9);
    EXPECT_EQ(expected, hero.getArmy());
}

TEST_F(HeroSheetTest, ARandomHeroOpensWithoutPortraitAndChangesOwner)
{
    TTestObject<TRandomHero> hero(makeTestTemplate(RANDOM_HERO), TPlayer(2));
    const std::string before = recordOf(hero);
    {
        TRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x81));
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            EXPECT_EQ(GTK_IMAGE_EMPTY, gtk_image_get_storage_type(GTK_IMAGE(testWidget("hero_portrait"))));
            EXPECT_EQ(1, selectedRow("hero_player_combo")); // players 0, 2, 7
            EXPECT_FALSE(sensitive("hero_identity_combo"));
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        EXPECT_EQ(1, sheet.DoModal());
        EXPECT_FALSE(sheet.wasModified());
        EXPECT_EQ(before, recordOf(hero));
    }
    TRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x81));
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] { pickRow("hero_player_combo", 2); });
    answers.click("hero_props_dlg", "hero_props_ok");
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(TPlayer(7), hero.getOwner());
}

TEST_F(HeroSheetTest, APrisonRecordsItsClassIdentityAndGeneralValues)
{
    TTestObject<TPrison> prison(makeTestTemplate(PRISON), THeroClass(3), 1u);
    TArray<std::set<unsigned int>, 16> free;
    free[3] = {0u, 2u};
    free[9] = {5u, 7u};
    TPrisonPropsSheet sheet(nullptr, &prison, free);
    sheet.OnInitDialog();
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] {
        // Classes with a hero to offer: 3 and 9.
        EXPECT_EQ(2u, g_list_length(GTK_LIST(GTK_COMBO(testWidget("hero_player_combo"))->list)->children));
        EXPECT_EQ(0, selectedRow("hero_player_combo"));
        EXPECT_EQ(1, selectedRow("hero_identity_combo")); // 0, 1, 2
        pickRow("hero_player_combo", 1);
        EXPECT_EQ(0, selectedRow("hero_identity_combo")); // 5, 7
        pickRow("hero_identity_combo", 1);
        EXPECT_EQ(THero::s_akClassTraits[9].m_aPrototypes[7].getName(),
                  utf8ToGameText(gtk_entry_get_text(GTK_ENTRY(testWidget("hero_name")))));
        setEntry("hero_exp_combo_entry", "1000");
        pickRow("hero_patrol_combo", 3);
    });
    answers.click("hero_props_dlg", "hero_props_ok");
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(THeroClass(9), prison.getClass());
    EXPECT_EQ(7u, prison.getProtoNum());
    EXPECT_EQ(1000, prison.getExperience());
    EXPECT_EQ(2, prison.getPatrol());
}

TEST_F(HeroSheetTest, PortraitsShowTheirWidenedColours)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 7), TPlayer(0), 2u);
    hero.setBCustomPortrait(true);
    hero.setPortrait(101);
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x01), {});
    sheet.OnInitDialog();

    TResourcePtr<Bitmap816> bitmap(ResourceManager::GetBitmap816(akHeroTraits[101].m_portraitName));
    ASSERT_NE(nullptr, bitmap.get());
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    std::vector<unsigned short> pixels(static_cast<size_t>(w) * h);
    bitmap->Draw(0, 0, w, h, pixels.data(), 0, 0, w, h, w * 2, false);

    GdkPixbuf *pixbuf = heroPortraitPixbuf(101);
    ASSERT_EQ(w, gdk_pixbuf_get_width(pixbuf));
    ASSERT_EQ(h, gdk_pixbuf_get_height(pixbuf));
    const guchar *rows = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar *p = rows + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 3;
            ASSERT_EQ(widen565(pixels[static_cast<size_t>(y) * w + x]),
                      static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]))
                << x << "," << y;
        }

    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [&] {
        GtkWidget *image = testWidget("hero_portrait");
        // The pixels on the screen that differ from the portrait's.
        const auto differing = [&] {
            GtkAllocation a;
            gtk_widget_get_allocation(image, &a);
            // Placed as the image places itself: centred by its requisition.
            GtkRequisition r;
            gtk_widget_get_requisition(image, &r);
            const int left = a.x + (a.width - r.width) / 2, top = a.y + (a.height - r.height) / 2;
            const std::vector<uint32_t> seen = readBackRgb(image, left, top, w, h);
            size_t differ = seen.size() == static_cast<size_t>(w * h) ? 0 : static_cast<size_t>(w * h);
            for (size_t i = 0; i < seen.size() && i < pixels.size(); ++i)
                differ += seen[i] != widen565(pixels[i]) ? 1 : 0;
            return differ;
        };
        waitFor("the portrait drawn", [&] { return GTK_WIDGET_DRAWABLE(image) && differing() == 0; });
        EXPECT_EQ(0u, differing()) << "at depth " << displayDepth();
    });
    answers.click("hero_props_dlg", "hero_props_cancel");
    EXPECT_EQ(2, sheet.DoModal());
}

// A hero, a random hero and a prison edited on a map as the map view edits
// them (the sheet on the live object, then the map told what changed): the
// saved map reads back with the edits; a cancelled run leaves the map's
// bytes and bookkeeping as they were.
TEST_F(HeroSheetTest, EditsOnAMapAreSavedAndReadBack)
{
    TGameMap map = newTestMap(0, false);
    TTileExtent e;
    const TMapLayerObjectID heroID = map.placeObject(
        false, TTestObject<TNonRandomHero>(makeFootprintTemplate(HERO, 2, {"T"}), TPlayer(0), 3u), 4, 4, &e);
    const TMapLayerObjectID randomID =
        map.placeObject(false, TTestObject<TRandomHero>(makeFootprintTemplate(RANDOM_HERO, 0, {"T"}), TPlayer(1)), 8, 4, &e);
    const TMapLayerObjectID prisonID = map.placeObject(
        false, TTestObject<TPrison>(makeFootprintTemplate(PRISON, 0, {"T"}), THeroClass(5), 0u), 12, 4, &e);
    auto live = [&](TMapLayerObjectID id) { return dynamic_cast<THero *>(map.getPLayer(false)->getPObject(id)); };
    auto freeInClass = [&] {
        TArray<std::set<unsigned int>, 16> free;
        for (int c = 0; c < kNumHeroClasses; ++c)
            free[static_cast<unsigned int>(c)] = map.getAvailableHeroesInClass(THeroClass(c));
        return free;
    };

    // Cancel after edits: nothing of the map changes.
    const std::string savedBefore = saveMapBody(map);
    const TArray<std::set<unsigned int>, 16> freeBefore = freeInClass();
    const unsigned int ownersBefore = map.getAvailableHeroOwnersMask();
    {
        TNonRandomHero *hero = dynamic_cast<TNonRandomHero *>(live(heroID));
        TNonRandomHeroPropsSheet sheet(nullptr, hero, std::bitset<8>(ownersBefore), freeBefore[2]);
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            pickRow("hero_identity_combo", 0);
            pickRow("hero_player_combo", 1);
            toggle("hero_name_customize", true);
            setEntry("hero_name", "Changed");
        });
        answers.click("hero_props_dlg", "hero_props_cancel");
        EXPECT_EQ(2, sheet.DoModal());
        EXPECT_FALSE(sheet.wasModified());
    }
    EXPECT_EQ(savedBefore, saveMapBody(map));
    EXPECT_EQ(ownersBefore, map.getAvailableHeroOwnersMask());
    for (unsigned int c = 0; c < 16; ++c)
        EXPECT_EQ(freeBefore[c], freeInClass()[c]) << c;

    // OK on each, and the map told as the view tells it.
    {
        TNonRandomHero *hero = dynamic_cast<TNonRandomHero *>(live(heroID));
        const unsigned int newProto = *freeBefore[2].begin();
        TNonRandomHeroPropsSheet sheet(nullptr, hero, std::bitset<8>(ownersBefore), freeBefore[2]);
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            pickRow("hero_identity_combo", 0);
            toggle("hero_name_customize", true);
            setEntry("hero_name", "Odalric");
            setEntry("hero_exp_combo_entry", "7700");
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        EXPECT_EQ(1, sheet.DoModal());
        ASSERT_EQ(newProto, hero->getProtoNum());
        map.onHeroProtoChanged(THeroClass(2), 3u, newProto);
    }
    {
        TRandomHero *hero = dynamic_cast<TRandomHero *>(live(randomID));
        TRandomHeroPropsSheet sheet(nullptr, hero, std::bitset<8>(map.getAvailableHeroOwnersMask()));
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            toggle("hero_portrait_customize", true);
            gtk_range_set_value(GTK_RANGE(testWidget("hero_portrait_scroll")), 12);
            pickRow("hero_patrol_combo", 4);
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        EXPECT_EQ(1, sheet.DoModal());
    }
    {
        TPrison *prison = dynamic_cast<TPrison *>(live(prisonID));
        TPrisonPropsSheet sheet(nullptr, prison, freeInClass());
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            pickRow("hero_player_combo", 0); // the first class offered
            toggle("creatures_customize", true);
            pickRow(stackName(6, "_type").c_str(), 118);
            setEntry(stackName(6, "_quantity").c_str(), "3");
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        EXPECT_EQ(1, sheet.DoModal());
        ASSERT_EQ(THeroClass(0), prison->getClass());
        map.onHeroClassChanged(THeroClass(5), 0u, prison->getClass(), prison->getProtoNum());
    }

    TGameMap back = readMapBody(saveMapBody(map));
    for (TMapLayerObjectID id : {heroID, randomID, prisonID})
        EXPECT_EQ(writeRecord(*live(id)), writeRecord(*back.getPObject(false, id))) << id;
    const THero &hero = dynamic_cast<const THero &>(*back.getPObject(false, heroID));
    EXPECT_EQ("Odalric", hero.getName());
    EXPECT_EQ(7700, hero.getExperience());
    const THero &random = dynamic_cast<const THero &>(*back.getPObject(false, randomID));
    EXPECT_EQ(12, random.getPortrait());
    EXPECT_EQ(3, random.getPatrol());
    const THero &prison = dynamic_cast<const THero &>(*back.getPObject(false, prisonID));
    EXPECT_EQ(THeroClass(0), prison.getClass());
    EXPECT_EQ(TCreatureStack(TCreatureType(117), 3), prison.getArmy()[6]);
}

// ------------------------------------------------------------- write order

// What a hero holds of the values the sheet writes.
struct TWrittenSoFar {
    TPlayer owner;
    THeroClass heroClass;
    bool customName;
    int experience, patrol;
    bool customArmy, customSkills, customArtifacts;
};

TWrittenSoFar writtenSoFar(const THero &hero)
{
    return {hero.getOwner(),       hero.getClass(),  hero.getBCustomName(),
            hero.getExperience(),  hero.getPatrol(), hero.getBCustomArmy(),
            hero.getBCustomSecondarySkills(), hero.getBCustomArtifacts()};
}

// A hero that notes, each time its prototype is written (the one write a
// hero lets a subclass see), what had been written into it before.
template <class H>
class TWriteWatchingHero : public TTestObject<H> {
public:
    template <class... A>
    explicit TWriteWatchingHero(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TTestObject<H>(objectType, std::forward<A>(args)...)
    {
    }
    void setProtoNum(unsigned int protoNum) override
    {
        m_atProtoWrite.push_back(writtenSoFar(*this));
        TTestObject<H>::setProtoNum(protoNum);
    }
    std::vector<TWrittenSoFar> m_atProtoWrite;
};

class HeroSheetWrite : public HeroSheetTest {
};

// After OK the general page writes first (owner or class, then the
// prototype, then name, portrait, experience and patrol), then the
// creatures, skills and artifacts pages; a page without a change writes
// nothing.
TEST_F(HeroSheetWrite, PagesWriteGeneralCreaturesSkillsArtifacts)
{
    {
        SCOPED_TRACE("a specific hero, every page changed");
        TWriteWatchingHero<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(1), 3u);
        TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x0f), {0u, 6u});
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            pickRow("hero_identity_combo", 2); // prototype 6
            pickRow("hero_player_combo", 0);   // player 0
            toggle("hero_name_customize", true);
            setEntry("hero_name", "Orla");
            setEntry("hero_exp_combo_entry", "4500");
            pickRow("hero_patrol_combo", 5);
            toggle("creatures_customize", true);
            pickRow(stackName(0, "_type").c_str(), 3);
            toggle("hero_secskills_customize", true);
            toggle("hero_artifacts_customize", true);
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        ASSERT_EQ(1, sheet.DoModal());
        ASSERT_EQ(1u, hero.m_atProtoWrite.size());
        const TWrittenSoFar &at = hero.m_atProtoWrite[0];
        EXPECT_EQ(TPlayer(0), at.owner);
        EXPECT_FALSE(at.customName);
        EXPECT_EQ(0, at.experience);
        EXPECT_EQ(-1, at.patrol);
        EXPECT_FALSE(at.customArmy);
        EXPECT_FALSE(at.customSkills);
        EXPECT_FALSE(at.customArtifacts);
        // and in the end everything is written
        EXPECT_EQ(6u, hero.getProtoNum());
        EXPECT_TRUE(hero.getBCustomName());
        EXPECT_EQ("Orla", hero.getName());
        EXPECT_EQ(4500, hero.getExperience());
        EXPECT_EQ(4, hero.getPatrol());
        EXPECT_TRUE(hero.getBCustomArmy());
        EXPECT_TRUE(hero.getBCustomSecondarySkills());
        EXPECT_TRUE(hero.getBCustomArtifacts());
    }
    {
        SCOPED_TRACE("a prison: its class before its prototype, both before the rest");
        TWriteWatchingHero<TPrison> prison(makeTestTemplate(PRISON), THeroClass(3), 1u);
        TArray<std::set<unsigned int>, 16> free;
        free[3] = {0u, 2u};
        free[9] = {5u, 7u};
        TPrisonPropsSheet sheet(nullptr, &prison, free);
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] {
            pickRow("hero_player_combo", 1);   // class 9
            pickRow("hero_identity_combo", 1); // prototype 7
            setEntry("hero_exp_combo_entry", "1000");
            toggle("hero_artifacts_customize", true);
        });
        answers.click("hero_props_dlg", "hero_props_ok");
        ASSERT_EQ(1, sheet.DoModal());
        ASSERT_EQ(1u, prison.m_atProtoWrite.size());
        EXPECT_EQ(THeroClass(9), prison.m_atProtoWrite[0].heroClass);
        EXPECT_EQ(0, prison.m_atProtoWrite[0].experience);
        EXPECT_FALSE(prison.m_atProtoWrite[0].customArtifacts);
        EXPECT_EQ(7u, prison.getProtoNum());
        EXPECT_EQ(1000, prison.getExperience());
        EXPECT_TRUE(prison.getBCustomArtifacts());
    }
    {
        SCOPED_TRACE("only the artifacts page changed");
        TWriteWatchingHero<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(1), 3u);
        TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0x0f), {0u, 6u});
        sheet.OnInitDialog();
        TScheduledAnswers answers;
        answers.run("hero_props_dlg", [] { toggle("hero_artifacts_customize", true); });
        answers.click("hero_props_dlg", "hero_props_ok");
        ASSERT_EQ(1, sheet.DoModal());
        EXPECT_TRUE(hero.m_atProtoWrite.empty());
        EXPECT_TRUE(hero.getBCustomArtifacts());
        EXPECT_FALSE(hero.getBCustomSecondarySkills());
        EXPECT_EQ(TPlayer(1), hero.getOwner());
    }
}

TEST(RgbWidening, Rgb565WidensWithLowBitsZero)
{
    const uint16_t in[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x0821};
    unsigned char out[sizeof in / sizeof in[0] * 3];
    widenRgb565(in, 7, out);
    const unsigned char expected[] = {0, 0, 0, 0xF8, 0xFC, 0xF8, 0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8,
                                      0x80, 0x80, 0x80, 0x08, 0x04, 0x08};
    for (size_t i = 0; i < sizeof out; ++i)
        EXPECT_EQ(expected[i], out[i]) << i;
    for (uint16_t p : in) {
        unsigned char rgb[3];
        widenRgb565(&p, 1, rgb);
        EXPECT_EQ(widen565(p), static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    }
}

} // namespace
