#ifndef CV_TESTS_SUPPORT_DOCTESTSUPPORT_H
#define CV_TESTS_SUPPORT_DOCTESTSUPPORT_H

// Test helpers for the map document (header only; editor tests): a view
// that records every notification, a prompter that records every message,
// a document owner that drops the contents before the document goes, and
// the map body's bytes for comparing maps.

#include "MapDoc.h"
#include "PlainObjectFactory.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct TDocEvent {
    int kind; // -1: hint 0 (the whole map), else the notification kind
    bool bSecondLayer;
    TMapDoc::TCellRect rect;
    TMapLayerObjectID objID;
};

class TRecordingDocView : public TMapDocView {
public:
    void OnUpdate(TMapDoc *, unsigned long hint) override
    {
        TDocEvent e = {-1, false, {0, 0, 0, 0}, 0};
        if (hint != 0) {
            const TMapDoc::TNotification *n = reinterpret_cast<const TMapDoc::TNotification *>(hint);
            e.kind = n->m_kind;
            if (n->m_kind == TMapDoc::TNotification::kCellsUpdated) {
                const TMapDoc::TUpdateParams *p = static_cast<const TMapDoc::TUpdateParams *>(n->m_pUpdateParams);
                e.bSecondLayer = p->m_bSecondLayer;
                e.rect = p->m_rect;
            } else if (n->m_kind == TMapDoc::TNotification::kObjectRemoved) {
                const TMapDoc::TObjectRemovedParams *p =
                    static_cast<const TMapDoc::TObjectRemovedParams *>(n->m_pUpdateParams);
                e.bSecondLayer = p->m_bSecondLayer;
                e.objID = p->m_objID;
            }
        }
        events.push_back(e);
    }
    size_t count(int kind) const
    {
        size_t n = 0;
        for (const TDocEvent &e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<TDocEvent> events;
};

class TRecordingPrompter : public TMapDocPrompter {
public:
    void showMessage(const char *text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A document with a recording view and prompter; drops its contents before
// it goes, as the view does at the end.
struct TTestDoc {
    TTestDoc()
    {
        TMapDoc::setPrompter(&prompter);
        doc.reset(new TMapDoc(nullptr, &view, new TPlainObjectFactory));
    }
    ~TTestDoc()
    {
        doc->DeleteContents();
        doc.reset();
        TMapDoc::setPrompter(nullptr);
    }
    TMapDoc *operator->() { return doc.get(); }
    TGameMap &map() { return *doc->getPMap(); }

    TRecordingDocView view;
    TRecordingPrompter prompter;
    std::unique_ptr<TMapDoc> doc;
};

// The body bytes of a map, as the map file holds them after the version.
inline std::string mapBody(const TGameMap &map)
{
    std::stringbuf buf;
    map.save(&buf);
    return buf.str();
}

#endif
