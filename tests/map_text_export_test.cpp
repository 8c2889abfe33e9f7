// The text export and import of a map: the exact lines of an empty map,
// texts changed through the file and nothing else, a table of files that do
// not match (each refused without touching the map), blank rumours and
// events from a map file, a failed write reported, and over-long lines cut
// as they are read.

#include "support/CutNames.h"
#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/ReplacedNew.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include "GameMap.h"
#include "GameMapFile.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "TimedEvent.h"
#include "Town.h"
#include "VictoryCondition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

namespace {

class MapTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

std::string exportOf(const TGameMap &map)
{
    std::ostringstream os;
    map.exportText(&os);
    return os.str();
}

void importInto(TGameMap &map, const std::string &text)
{
    std::istringstream is(text);
    map.importText(&is);
}

std::string heading(const char *label)
{
    return std::string("===== ") + label + " =====\n";
}

// Replaces the first occurrence of what (which must be there).
std::string replaced(std::string text, const std::string &what, const std::string &by)
{
    std::string::size_type at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
    return text;
}

// A string record as the body stores it.
std::string stored(const std::string &text)
{
    return int32(static_cast<int>(text.size())) + text;
}

TEST_F(MapTextTest, EmptyMapExportsThirteenLinesAndImportsUnchanged)
{
    TGameMap map = newTestMap(0, false);
    map.setName("Small");
    const std::string expected = heading(kMapNameStr) + "Small\n\n" + heading(kMapDescriptionStr) + "\n\n" +
                                 heading(kRumorsStr) + "\n" + heading(kTimedEventsStr) + "\n" + heading(kObjectsStr) +
                                 "\n" + heading(kEndOfFileStr);
    EXPECT_EQ(exportOf(map), expected);
    const std::string body = saveMapBody(map);
    importInto(map, expected);
    EXPECT_TRUE(saveMapBody(map) == body);
}

TEST_F(MapTextTest, NameAndDescriptionLines)
{
    TGameMap map = newTestMap(0, false);
    map.setDesc("First line\nsecond line");
    const std::string text = exportOf(map);
    EXPECT_NE(text.find("\nFirst line\tsecond line\n"), std::string::npos);
    importInto(map, replaced(text, heading(kMapNameStr) + "\n", heading(kMapNameStr) + std::string(40, 'n') + "\n"));
    EXPECT_EQ(map.getName(), std::string(30, 'n'));
    EXPECT_EQ(map.getDesc(), "First line\nsecond line");
    importInto(map, replaced(exportOf(map), std::string(30, 'n'), "tab\there"));
    EXPECT_EQ(map.getName(), "tab here");
}

// A rumour's and a timed event's name line longer than the longest name the
// editor's windows take are cut to it, as the map file's reader cuts them;
// a name of the maximum is kept whole.
TEST_F(MapTextTest, ImportedNamesAreCutToTheirMaximum)
{
    struct TNameCase {
        const char *what;
        const char *shown; // the sample's name line
        std::size_t max;
        std::function<std::string(const TGameMap &)> name;
    };
    const TNameCase cases[] = {
        {"rumour", "Ferry", TRumor::s_kMaxNameLen, [](const TGameMap &m) { return m.getRumors()[0].getName(); }},
        {"timed event", "Harvest", TTimedEvent::s_kMaxNameLen,
         [](const TGameMap &m) { return m.getTimedEvents()[0].getName(); }},
    };
    for (const TNameCase &c : cases) {
        for (std::size_t length : {c.max - 1, c.max, c.max + 1, c.max * 10}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(length));
            TGameMap map = readMapBody(sampleBody().bytes());
            const std::string line = "\n" + std::string(c.shown) + "\n";
            importInto(map, replaced(exportOf(map), line, "\n" + std::string(length, 'n') + "\n"));
            EXPECT_EQ(std::string(std::min(length, c.max), 'n'), c.name(map));
        }
    }
}

// A rumour's, a timed event's and a town event's name line past its cut never
// becomes blank: the import takes the name the map file's reader keeps.
TEST_F(MapTextTest, ImportedNamesPastTheirCutNeverBecomeBlank)
{
    struct TKind {
        const char *what;
        const char *shown; // the sample's name line
        std::function<std::string(const TGameMap &)> name;
    };
    const TKind kinds[] = {
        {"rumour", "Ferry", [](const TGameMap &m) { return m.getRumors()[0].getName(); }},
        {"timed event", "Harvest", [](const TGameMap &m) { return m.getTimedEvents()[0].getName(); }},
        {"town event", "Fair",
         [](const TGameMap &m) {
             const TGameMap::TLayer &layer = m.getLayer(false);
             return dynamic_cast<const TTown &>(layer.getObject(layer.getLastObjectID())).getTimedEvents()[0].getName();
         }},
    };
    TMapBodySpec spec = sampleBody();
    TTestObject<TTown> town(findTemplate(TOWN, 0), ePlayerNone);
    TTown::TTimedEvent fair;
    fair.setName("Fair");
    town.setTimedEvents({fair});
    spec.addEntry(20, 32, 0, town);
    const std::string body = spec.bytes();
    for (const TKind &kind : kinds)
        for (const TCutNameCase &c : cutNameCases()) {
            SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
            TGameMap map = readMapBody(body);
            const std::string text =
                replaced(exportOf(map), "\n" + std::string(kind.shown) + "\n", "\n" + c.stored + "\n");
            try {
                importInto(map, text);
                EXPECT_FALSE(c.bRefused) << "imported \"" << kind.name(map) << "\"";
                EXPECT_EQ(c.kept, kind.name(map));
            } catch (const TGameMap::TImportTextFailure &) {
                EXPECT_TRUE(c.bRefused);
                EXPECT_EQ(kind.shown, kind.name(map));
            }
        }
}

// A map that holds a victory or loss condition takes the imported texts and
// keeps its condition, whether an undo snapshot shares its properties or
// not; the snapshot keeps its own name and condition.
TEST_F(MapTextTest, ImportIntoAMapWithAConditionKeepsTheCondition)
{
    struct TCase {
        const char *what;
        bool bVictory;
        bool bShared;
    };
    const TCase cases[] = {
        {"loss condition", false, false},
        {"loss condition shared with a snapshot", false, true},
        {"victory condition", true, false},
        {"victory condition shared with a snapshot", true, true},
    };
    const TVCFlagAllMines victory(true, false);
    const TLCTimeExpires loss(100);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TGameMap map = newTestMap(0, false);
        map.setName("Before");
        if (c.bVictory)
            map.setVictoryCondition(&victory);
        else
            map.setLossCondition(&loss);
        std::unique_ptr<TGameMap> pSnapshot;
        if (c.bShared)
            pSnapshot.reset(new TGameMap(map));
        importInto(map, replaced(exportOf(map), "\nBefore\n", "\nAfter\n"));
        EXPECT_EQ(map.getName(), "After");
        for (const TGameMap *pMap : {&map, pSnapshot.get()}) {
            if (pMap == nullptr)
                continue;
            if (c.bVictory) {
                ASSERT_NE(pMap->getPVictoryCondition(), nullptr);
                EXPECT_TRUE(TVictoryCondition::equivalent(*pMap->getPVictoryCondition(), victory));
            } else {
                ASSERT_NE(pMap->getPLossCondition(), nullptr);
                EXPECT_TRUE(TLossCondition::equivalent(*pMap->getPLossCondition(), loss));
            }
        }
        if (pSnapshot) {
            EXPECT_EQ(pSnapshot->getName(), "Before");
        }
    }
}

TEST_F(MapTextTest, EditedTextsChangeOnlyTexts)
{
    TGameMap map = readMapBody(sampleBody().bytes());
    const std::string body = saveMapBody(map);
    std::string text = exportOf(map);
    text = replaced(text, "Turn back.", "Go away now.");
    text = replaced(text, "North: the fords", "South");
    text = replaced(text, "The ferryman\tknows a ford.", "Nobody\tknows.");
    text = replaced(text, "The granaries fill.", "Rats.");
    importInto(map, text);
    EXPECT_EQ(exportOf(map), text);

    // The body differs exactly in the four texts.
    std::string expected = body;
    expected = replaced(expected, stored("Turn back."), stored("Go away now."));
    expected = replaced(expected, stored("North: the fords"), stored("South"));
    expected = replaced(expected, stored("The ferryman\nknows a ford."), stored("Nobody\nknows."));
    expected = replaced(expected, stored("The granaries fill."), stored("Rats."));
    EXPECT_TRUE(saveMapBody(map) == expected);
}

struct TMismatch {
    const char *name;
    std::function<std::string(const std::string &)> edit;
};

void PrintTo(const TMismatch &m, std::ostream *os)
{
    *os << m.name;
}

// The object block of the monster and of the sign in the sample's export.
std::string block(const std::string &text, const char *contains)
{
    std::string::size_type at = text.find(contains);
    std::string::size_type start = text.rfind("\n\n(", at) + 1;
    std::string::size_type end = text.find("\n\n", at);
    return text.substr(start, end - start);
}

std::vector<TMismatch> mismatches()
{
    return {
        {"objects in another order",
         [](const std::string &t) {
             std::string a = block(t, "Turn back."), b = block(t, "North: the fords");
             std::string s = replaced(t, a, "@A@");
             s = replaced(s, b, a);
             return replaced(s, "@A@", b);
         }},
        {"object at another x",
         [](const std::string &t) {
             std::string b = block(t, "Turn back.");
             std::string moved = b;
             moved[1] = static_cast<char>(moved[1] + 1);
             return replaced(t, b, moved);
         }},
        {"object on another level",
         [](const std::string &t) {
             std::string b = block(t, "Turn back.");
             return replaced(t, b, replaced(b, ", 0) ", ", 1) "));
         }},
        {"object with another type name",
         [](const std::string &t) {
             std::string b = block(t, "Turn back.");
             return replaced(t, b, replaced(b, "***", "***X"));
         }},
        {"object line without its blank", [](const std::string &t) { return replaced(t, "(5", " (5"); }},
        {"carriage returns",
         [](const std::string &t) {
             std::string s;
             for (char c : t)
                 s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }},
        {"blank rumour text", [](const std::string &t) { return replaced(t, "The ferryman\tknows a ford.", " "); }},
        {"one rumour block more",
         [](const std::string &t) {
             return replaced(t, "\n\n" + heading(kTimedEventsStr),
                             std::string("\n\n") + kNameStr + ":\nMore\n" + kTextStr + ":\nText\n\n" +
                                 heading(kTimedEventsStr));
         }},
        {"one rumour block fewer",
         [](const std::string &t) {
             std::string::size_type start = t.find(heading(kRumorsStr)) + heading(kRumorsStr).size();
             std::string::size_type end = t.find("\n" + heading(kTimedEventsStr));
             return t.substr(0, start) + t.substr(end);
         }},
        {"wrong rumour label", [](const std::string &t) { return replaced(t, std::string(kTextStr) + ":\nThe", "Txt:\nThe"); }},
        {"event block missing",
         [](const std::string &t) {
             std::string::size_type start = t.find(heading(kTimedEventsStr)) + heading(kTimedEventsStr).size();
             std::string::size_type end = t.find("\n" + heading(kObjectsStr));
             return t.substr(0, start) + t.substr(end);
         }},
        {"object block missing", [](const std::string &t) { return replaced(t, "\n" + block(t, "North") + "\n", "\n"); }},
        {"no end heading", [](const std::string &t) { return replaced(t, heading(kEndOfFileStr), ""); }},
        {"heading misspelt", [](const std::string &t) { return replaced(t, "===== ", "==== "); }},
        {"empty file", [](const std::string &) { return std::string(); }},
    };
}

class MapTextMismatchTest : public ::testing::TestWithParam<TMismatch> {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_P(MapTextMismatchTest, RefusedAndTheMapIsUntouched)
{
    TGameMap map = readMapBody(sampleBody().bytes());
    const std::string body = saveMapBody(map);
    const std::string text = exportOf(map);
    // Changed texts before the mismatch must not stay either.
    std::string edited = GetParam().edit(text);
    if (edited.find("Twin Fords") != std::string::npos)
        edited = replaced(edited, "Twin Fords", "Renamed");
    EXPECT_THROW(importInto(map, edited), TGameMap::TImportTextFailure);
    EXPECT_TRUE(saveMapBody(map) == body);
    EXPECT_EQ(map.getName(), "Twin Fords");
}

INSTANTIATE_TEST_SUITE_P(Rows, MapTextMismatchTest, ::testing::ValuesIn(mismatches()),
                         [](const ::testing::TestParamInfo<TMismatch> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(MapTextTest, BlankRumoursAndUnnamedEventsFromAMapFileGoBothWays)
{
    TMapBodySpec spec = sampleBody();
    spec.rumours.push_back(rumourRecord("", ""));
    spec.events.push_back(spec.events[0]);
    TTimedEvent unnamed;
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    unnamed.write(&os);
    spec.events.push_back(buf.str());
    TGameMap map = readMapBody(spec.bytes());
    const std::string body = saveMapBody(map);
    const std::string text = exportOf(map);
    EXPECT_NE(text.find(std::string(kNameStr) + ":\n\n" + kTextStr + ":\n\n"), std::string::npos);
    importInto(map, text);
    EXPECT_TRUE(saveMapBody(map) == body);
    EXPECT_EQ(exportOf(map), text);
}

TEST_F(MapTextTest, TriggerCellAndLevelOnTheObjectLine)
{
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, true);
    TObjectType signType = makeFootprintTemplate(SIGN, 0, {"TB"});
    TTestObject<TSign> sign(signType);
    sign.setText("Here");
    TTileExtent extent;
    map.placeObject(true, sign, 10, 5, &extent);
    const std::string text = exportOf(map);
    EXPECT_NE(text.find("\n(9, 5, 1) ***" + std::string(sign.getTypeName()) + "***\n"), std::string::npos) << text;
    importInto(map, text);
}

// An object whose image has no mask member of its own is named on its
// object line by the trigger cell its template was read with, as with the
// image's own mask, not by what the stand-in's footprint (here the 1 x 1 of
// "default.msk") leaves of it: an export made with a game folder that lacks
// the member matches the map opened with the full folder.
TEST_F(MapTextTest, AStandInTemplateNamesTheObjectByItsStoredTriggerCell)
{
    const TObjectType signType = makeFootprintTemplate(SIGN, 0, {"TB"});
    TTestObject<TSign> sign(signType);
    sign.setText("Here");
    for (const std::string &image : {signType.getImageName(), std::string("signwithoutmask.def")}) {
        SCOPED_TRACE(image);
        TMapBodySpec spec;
        spec.templates.push_back(templateRecordWithImage(signType, image));
        spec.entries.push_back({10, 5, 0, 0, writeRecord(sign)});
        TGameMap map = readMapBody(spec.bytes());
        const std::string text = exportOf(map);
        EXPECT_NE(text.find("\n(9, 5, 0) ***" + std::string(sign.getTypeName()) + "***\n"), std::string::npos) << text;
        EXPECT_NO_THROW(importInto(map, text));
    }
}

// A destination that takes nothing.
class TFullBuf : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(MapTextTest, FailedWriteIsReported)
{
    TGameMap map = readMapBody(sampleBody().bytes());
    TFullBuf full;
    std::ostream os(&full);
    EXPECT_THROW(map.exportText(&os), TExportTextFailure);
}


// The line before the first line that starts with marker (both must be there).
std::string lineBefore(const std::string &text, const std::string &marker)
{
    const std::string::size_type at = text.find("\n" + marker);
    EXPECT_NE(at, std::string::npos) << marker;
    if (at == std::string::npos)
        return std::string();
    const std::string::size_type start = text.rfind('\n', at - 1);
    return text.substr(start + 1, at - start - 1);
}

// Every line of an imported file is cut to what the import keeps of it as it
// is read: a line of 4 MiB never goes into memory whole, whether its text is
// cut (and the file taken) or it is a line the file must hold exactly (and
// the file is refused).
TEST_F(MapTextTest, OverLongLinesAreCutAsTheyAreRead)
{
    const std::string tail(4u << 20, 'x');
    struct TCase {
        const char *what;
        std::function<std::string(const std::string &)> line; // the line that is made long
        std::string::size_type cut;                             // its length when taken; 0: refused
    };
    const TCase cases[] = {
        {"map name", [](const std::string &) { return std::string("Twin Fords"); }, TGameMap::s_kMaxNameLen},
        {"map description", [](const std::string &) { return std::string("Hold the fords.\tBoth of them."); },
         TGameMap::s_kMaxDescLen},
        {"rumour text", [](const std::string &) { return std::string("The ferryman\tknows a ford."); },
         TRumor::s_kMaxTextLen},
        {"timed event message", [](const std::string &) { return std::string("The granaries fill."); },
         TTimedEvent::s_kMaxMessageLen},
        {"monster message", [](const std::string &) { return std::string("Turn back."); },
         TMonster::s_kMaxMessageLen},
        {"sign text", [](const std::string &) { return std::string("North: the fords"); }, TSign::s_kMaxTextLen},
        {"heading", [](const std::string &) { return heading(kRumorsStr).substr(0, heading(kRumorsStr).size() - 1); },
         0},
        {"label line", [](const std::string &) { return std::string(kTextStr) + ":"; }, 0},
        {"empty line", [](const std::string &t) { return lineBefore(t, heading(kTimedEventsStr)); }, 0},
        {"object line", [](const std::string &t) { return lineBefore(t, std::string(kMessageStr) + ":\nTurn back."); },
         0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TGameMap map = readMapBody(sampleBody().bytes());
        const std::string body = saveMapBody(map);
        const std::string text = exportOf(map);
        const std::string line = c.line(text);
        const std::string longLine = line + tail;
        std::istringstream is(replaced(text, "\n" + line + "\n", "\n" + longLine + "\n"));
        replacednew::g_largest = 0;
        replacednew::g_tracking = true;
        bool bTaken = true;
        try {
            map.importText(&is);
        } catch (const TGameMap::TImportTextFailure &) {
            bTaken = false;
        }
        replacednew::g_tracking = false;
        EXPECT_LT(replacednew::g_largest, std::size_t(64) << 10);
        EXPECT_EQ(bTaken, c.cut != 0);
        if (c.cut != 0) {
            const std::string kept = longLine.substr(0, c.cut);
            std::string expected = text;
            expected = replaced(expected, "\n" + line + "\n", "\n" + kept + "\n");
            EXPECT_EQ(exportOf(map), expected);
        } else {
            EXPECT_TRUE(saveMapBody(map) == body);
        }
    }
}

} // namespace
