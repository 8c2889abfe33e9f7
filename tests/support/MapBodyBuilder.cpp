#include "MapBodyBuilder.h"
#include "MapBuilder.h"

#include "TestObjectFactory.h"

#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"
#include "TimedEvent.h"
#include "Town.h"
#include "ObjectType.h"
#include "PlainObjectFactory.h"
#include "RawStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TPlainObjectFactory s_factory;
TPlainMapClient s_client;

} // namespace

TGameMap readMapBody(const std::string &body, int version)
{
    std::stringbuf buf(body, std::ios::in);
    return TGameMap(&s_client, &s_factory, &buf, version);
}

std::string saveMapBody(const TGameMap &map)
{
    std::stringbuf buf(std::ios::out);
    map.save(&buf);
    return buf.str();
}

TGameMap newTestMap(TGameMap::TSize size, bool bTwoLayer)
{
    return TGameMap(&s_client, &s_factory, size, bTwoLayer);
}

TMapBodySpec::TMapBodySpec(int v)
    : version(v), victory(::bytes({255})), loss(::bytes({255})), teams(::bytes({0})),
      availability(allHeroesAvailable())
{
}

int TMapBodySpec::addTemplate(const TObjectType &objectType)
{
    const std::string record = templateRecord(objectType);
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i] == record)
            return static_cast<int>(i);
    templates.push_back(record);
    return static_cast<int>(templates.size() - 1);
}

void TMapBodySpec::addEntry(int x, int y, int level, const TGameObject &object)
{
    entries.push_back({x, y, level, addTemplate(object.getObjectType()), writeRecord(object)});
}

void TMapBodySpec::setCell(int level, int x, int y, const std::string &record)
{
    while (static_cast<int>(cells.size()) <= level) {
        std::string water;
        for (int i = 0; i < side * side; ++i)
            water += waterCell();
        cells.push_back(water);
    }
    cells[level].replace(static_cast<size_t>((y * side + x) * 7), 7, record);
}

std::string TMapBodySpec::bytes() const
{
    std::string s;
    if (version >= 10)
        s += ::bytes({playable});
    s += int32(side) + ::bytes({twoLevels});
    s += int32(static_cast<int>(name.size())) + name + int32(static_cast<int>(desc.size())) + desc;
    s += ::bytes({difficulty});
    for (const TMapBodyPlayer &p : players) {
        s += ::bytes({p.human, p.computer, p.behaviour});
        if (version >= 8)
            s += ::bytes({p.mask, p.hasRandom});
        if (version >= 9) {
            s += ::bytes({p.generateHero});
            if (p.generateHero != 0)
                s += p.mainTown;
        }
        if (version >= 13)
            s += p.heroFields.empty() ? ::bytes({0, 255}) : p.heroFields;
    }
    if (version < 9)
        s += ::bytes({0});
    s += victory + loss + teams;
    if (version >= 8)
        s += availability;
    s += zeros(31);
    s += int32(rumourCount != kCountOfItems ? rumourCount : static_cast<int>(rumours.size()));
    for (const std::string &r : rumours)
        s += r;
    const int levels = twoLevels != 0 ? 2 : 1;
    for (int level = 0; level < levels; ++level) {
        if (level < static_cast<int>(cells.size())) {
            s += cells[level];
        } else {
            for (int i = 0; i < side * side; ++i)
                s += waterCell();
        }
    }
    s += int32(templateCount != kCountOfItems ? templateCount : static_cast<int>(templates.size()));
    for (const std::string &t : templates)
        s += t;
    s += int32(entryCount != kCountOfItems ? entryCount : static_cast<int>(entries.size()));
    for (const TMapBodyEntry &e : entries)
        s += ::bytes({e.x, e.y, e.level}) + int32(e.templateIndex) + zeros(5) + e.record;
    s += int32(eventCount != kCountOfItems ? eventCount : static_cast<int>(events.size()));
    for (const std::string &e : events)
        s += e;
    s += reserved;
    return s;
}

std::string rumourRecord(const std::string &name, const std::string &text)
{
    return int32(static_cast<int>(name.size())) + name + int32(static_cast<int>(text.size())) + text;
}

std::string templateRecord(const TObjectType &objectType)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    os << objectType;
    return buf.str();
}

std::string templateRecordWithImage(const TObjectType &objectType, const std::string &imageName)
{
    // The record: the name's length (4 bytes) and characters, then the fields.
    const std::string fields = templateRecord(objectType).substr(4 + objectType.getImageName().size());
    return int32(static_cast<int>(imageName.size())) + imageName + fields;
}

std::string location(int x, int y, int level)
{
    return bytes({x, y, level});
}

std::string waterCell()
{
    return bytes({8, 0, 0, 0, 0, 0, 0});
}

std::string allHeroesAvailable()
{
    std::string s;
    for (int c = 0; c < kNumHeroClasses; ++c) {
        const unsigned int n = THero::s_akClassTraits[c].m_numPrototypes;
        s += bytes({n >= 8 ? 0xFF : (1 << n) - 1});
    }
    return s;
}

const TObjectType &findTemplate(int type, int extra)
{
    for (const TObjectType *t : editorTemplates())
        if (t->getType() == type && (extra < 0 || t->getExtra() == extra))
            return *t;
    ADD_FAILURE() << "no template of type " << type << " and subtype " << extra;
    static const TObjectType s_none;
    return s_none;
}

std::string sampleTownLocation()
{
    const TObjectType &townType = findTemplate(TOWN, 0);
    return location(25 - static_cast<int>(townType.getTriggerLoc().x()),
                    12 - static_cast<int>(townType.getTriggerLoc().y()), 0);
}

TMapBodySpec sampleBody(int version)
{
    TMapBodySpec spec(version);
    spec.playable = 1;
    spec.name = "Twin Fords";
    spec.desc = "Hold the fords.\nBoth of them.";
    spec.difficulty = 2;
    spec.players[0].present(0x01);
    spec.players[0].behaviour = 1;
    if (version >= 9) {
        spec.players[0].generateHero = 1;
        spec.players[0].mainTown = sampleTownLocation();
    }
    spec.rumours.push_back(rumourRecord("Ferry", "The ferryman\nknows a ford."));

    TTimedEvent event;
    event.setName("Harvest");
    event.setMessage("The granaries fill.");
    event.setFirstOccurence(14);
    {
        std::stringbuf buf(std::ios::out);
        TRawOStream os(&buf);
        event.write(&os);
        spec.events.push_back(buf.str());
    }

    for (int x = 3; x < 8; ++x)
        spec.setCell(0, x, 20, bytes({1, static_cast<int>(x - 3), 0, 0, 0, 0, 0}));

    TTestObject<TTown> town(findTemplate(TOWN, 0), TPlayer(0));
    TTestObject<TNonRandomHero> visitor(findTemplate(HERO, 0), TPlayer(0), 0u);
    spec.addEntry(10, 10, 0, town);
    spec.addEntry(10, 10, 0, visitor);
    spec.addEntry(25, 12, 0, town);
    TTestObject<TNonRandomHero> hero(findTemplate(HERO, 2), TPlayer(0), 0u);
    spec.addEntry(20, 20, 0, hero);
    TTestObject<TMonster> monster(findTemplate(MONSTER));
    monster.setMessage("Turn back.");
    spec.addEntry(5, 5, 0, monster);
    TTestObject<TSign> sign(findTemplate(SIGN));
    sign.setText("North: the fords");
    spec.addEntry(30, 30, 0, sign);
    return spec;
}

void customiseMapObjects(TGameMap *pMap, unsigned int seed)
{
    uint32_t r = seed * 2654435761u + 1u;
    auto next = [&r](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    auto army = [&next]() {
        TArmy a;
        for (int slot = 0; slot < 7; ++slot)
            if (next(3) != 0)
                a[slot] = TCreatureStack(TCreatureType(next(kNumCreatureTypes)), 1 + next(200));
        return a;
    };
    unsigned int k = 0;
    for (bool bSecond : {false, true}) {
        if (bSecond && !pMap->isTwoLayer())
            break;
        TGameMap::TLayer *pLayer = pMap->getPLayer(bSecond);
        for (TMapLayerObjectID id = pLayer->getFirstObjectID(); id != 0; id = pLayer->getNextObjectID(id)) {
            TGameObject *pObj = pLayer->getPObject(id);
            ++k;
            const std::string text = "Note " + std::to_string(k) + (k % 3 == 0 ? "\nand a second line" : "");
            if (TSign *pSign = dynamic_cast<TSign *>(pObj)) {
                pSign->setText(text);
            } else if (TMonster *pMonster = dynamic_cast<TMonster *>(pObj)) {
                pMonster->setMessage(text);
                pMonster->setQuantity(1 + next(TMonster::s_kMaxQuantity));
                pMonster->setBNeverFlees(next(2) == 1);
            } else if (TTreasure *pTreasure = dynamic_cast<TTreasure *>(pObj)) {
                pTreasure->setMessage(text);
            } else if (TTown *pTown = dynamic_cast<TTown *>(pObj)) {
                pTown->setBCustomName(true);
                pTown->setName("Burg " + std::to_string(k % 10000));
                pTown->setBCustomGarrison(true);
                pTown->setGarrison(army());
            } else if (THero *pHero = dynamic_cast<THero *>(pObj)) {
                pHero->setBCustomName(true);
                pHero->setName("Hero " + std::to_string(k % 10000));
                pHero->setExperience(static_cast<int>(next(100000)));
                pHero->setBCustomArmy(true);
                pHero->setArmy(army());
            } else if (TGarrison *pGarrison = dynamic_cast<TGarrison *>(pObj)) {
                pGarrison->setArmy(army());
            }
        }
    }
}
