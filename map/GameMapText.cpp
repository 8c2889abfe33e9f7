// The text export and import of a map: its name, description, rumours, the
// messages of its timed events and the texts of its objects, under section
// headings, in a fixed order. The import reads a file of exactly the
// export's shape into the same map and replaces only texts; it never adds,
// removes or moves anything.
//
// Every map the file reader accepts exports and imports back unchanged,
// rumours and timed events with empty texts included. The import is all or
// nothing: a file that does not match leaves the map as it was.

#include "GameMapFile.h"
#include "GameMapImpl.h"

#include "GameObject.h"
#include "MapEditorText.h"
#include "TimedEvent.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

void writeHeading(std::ostream &os, const char *label)
{
    os << "===== " << label << " =====\n";
}

std::string heading(const char *label)
{
    return std::string("===== ") + label + " =====";
}

// Texts that may hold newlines go on one line with tabs in their place.
std::string newlinesToTabs(std::string text)
{
    for (char &c : text)
        if (c == '\n')
            c = '\t';
    return text;
}

std::string replaceTabs(std::string text, char by)
{
    for (char &c : text)
        if (c == '\t')
            c = by;
    return text;
}

// One line without its newline; at the end of the input an empty line.
std::string nextLine(std::istream &is, std::string::size_type maxLen = std::string::npos)
{
    std::string line;
    if (!readTextLine(&is, &line, maxLen))
        line.clear();
    return line;
}

// Longer than any object line the export writes (two coordinates, a level
// and a type name); a longer line is read no further and does not match.
const std::string::size_type kMaxObjectLineLen = 1024;

// The object line: the trigger cell (else the anchor), the level and the
// type name. The trigger cell of an object hanging over the left or top
// edge may lie before column or row 0. It is the first cell of the trigger
// mask the template stores, so that an image whose mask member is missing
// (its footprint a stand-in's) names its objects as its own mask does.
void objectLinePosition(const TGameMap::TLayer &layer, TMapLayerObjectID id, long long *pX, long long *pY)
{
    const TPoint<unsigned int> trigger = layer.getObject(id).getObjectType().getStoredTriggerLoc();
    const TTilePoint loc = layer.getObjectLoc(id);
    *pX = loc.x();
    *pY = loc.y();
    if (trigger.x() < kMaxObjWidth) {
        *pX -= trigger.x();
        *pY -= trigger.y();
    }
}

std::string typeNameText(const TGameObject &obj)
{
    const char *name = obj.getTypeName();
    return std::string("***") + (name != nullptr ? name : "") + "***";
}

// Whether the line is "(x, y, level) ***name***" for the expected values.
bool matchesObjectLine(const std::string &line, long long x, long long y, unsigned int level, const TGameObject &obj)
{
    std::istringstream in(line);
    long long value;
    auto expect = [&in](const char *text) {
        for (const char *p = text; *p != '\0'; ++p)
            if (in.get() != static_cast<unsigned char>(*p))
                return false;
        return true;
    };
    if (!expect("("))
        return false;
    if (!(in >> value) || value != x || !expect(", "))
        return false;
    if (!(in >> value) || value != y || !expect(", "))
        return false;
    if (!(in >> value) || value != static_cast<long long>(level) || !expect(") "))
        return false;
    std::string rest;
    std::getline(in, rest);
    return rest == typeNameText(obj);
}

} // namespace

// ---------------------------------------------------------------------------
// Rumour blocks. A rumour with an empty name and text (only a map file brings
// one) is written with empty lines and read back the same way.

void TRumor::exportText(std::ostream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    *pOStream << kNameStr << ":\n" << _m_name << '\n' << kTextStr << ":\n" << newlinesToTabs(_m_text) << '\n';
}

void TRumor::importText(std::istream *pIStream)
{
    CV_ASSERT(pIStream != nullptr);
    if (!readLabelLine(pIStream, kNameStr))
        throw TImportTextFailure();
    std::string name;
    if (!readNameLine(pIStream, s_kMaxNameLen, &name))
        name.clear();
    if (!readLabelLine(pIStream, kTextStr))
        throw TImportTextFailure();
    const std::string text = replaceTabs(nextLine(*pIStream, s_kMaxTextLen), '\n');
    if (!isValid(name, text))
        throw TImportTextFailure();
    setNameAndText(name, text);
}

// ---------------------------------------------------------------------------

void TGameMap::_TImpl::exportText(std::ostream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    std::ostream &os = *pOStream;
    const _TProperties &pr = props();

    writeHeading(os, kMapNameStr);
    os << pr.m_name << "\n\n";
    writeHeading(os, kMapDescriptionStr);
    os << newlinesToTabs(pr.m_desc) << "\n\n";
    writeHeading(os, kRumorsStr);
    for (const TRumor &rumor : pr.m_rumors) {
        os << '\n';
        rumor.exportText(&os);
    }
    os << '\n';
    writeHeading(os, kTimedEventsStr);
    for (const TTimedEvent &event : pr.m_timedEvents) {
        os << '\n';
        event.exportText(&os);
    }
    os << '\n';
    writeHeading(os, kObjectsStr);
    for (unsigned int level = 0; level < _m_aLayer.size(); ++level) {
        const TLayer &layer = _m_aLayer[level];
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TGameObject &obj = layer.getObject(id);
            if (!obj.hasText())
                continue;
            long long x, y;
            objectLinePosition(layer, id, &x, &y);
            os << "\n(" << x << ", " << y << ", " << level << ") " << typeNameText(obj) << '\n';
            obj.exportText(&os);
        }
    }
    os << '\n';
    writeHeading(os, kEndOfFileStr);
    os.flush();
    if (!os)
        throw TExportTextFailure();
}

void TGameMap::_TImpl::importText(std::istream *pIStream)
{
    CV_ASSERT(pIStream != nullptr);
    std::istream &is = *pIStream;
    // The texts go into a copy that shares every part; the map takes it only
    // when the whole file matched.
    _TImpl copy(*this);
    auto expectLine = [&is](const std::string &expected) {
        // One character more than expected tells a longer line apart.
        if (nextLine(is, expected.size() + 1) != expected)
            throw TImportTextFailure();
    };

    try {
        expectLine(heading(kMapNameStr));
        const std::string name = nextLine(is, s_kMaxNameLen);
        expectLine("");
        expectLine(heading(kMapDescriptionStr));
        const std::string desc = nextLine(is, s_kMaxDescLen);
        _TProperties &pr = copy.pprops();
        pr.m_name = replaceTabs(name, ' ');
        pr.m_desc = replaceTabs(desc, '\n');
        expectLine("");
        expectLine(heading(kRumorsStr));
        for (TRumor &rumor : pr.m_rumors) {
            expectLine("");
            rumor.importText(&is);
        }
        expectLine("");
        expectLine(heading(kTimedEventsStr));
        for (TTimedEvent &event : pr.m_timedEvents) {
            expectLine("");
            event.importText(&is);
        }
        expectLine("");
        expectLine(heading(kObjectsStr));
        for (unsigned int level = 0; level < copy._m_aLayer.size(); ++level) {
            TLayer &layer = copy._m_aLayer[level];
            for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
                if (!layer.getObject(id).hasText())
                    continue;
                expectLine("");
                long long x, y;
                objectLinePosition(layer, id, &x, &y);
                if (!matchesObjectLine(nextLine(is, kMaxObjectLineLen), x, y, level, layer.getObject(id)))
                    throw TImportTextFailure();
                layer.getPObject(id)->importText(&is);
            }
        }
        expectLine("");
        expectLine(heading(kEndOfFileStr));
    } catch (const TRumor::TImportTextFailure &) {
        throw TImportTextFailure();
    } catch (const TTimedEvent::TImportTextFailure &) {
        throw TImportTextFailure();
    } catch (const TGameObject::TImportTextFailure &) {
        throw TImportTextFailure();
    }
    *this = copy;
}
