// Opens the input as a map file through the document, as the editor's open
// command does: the container (gzip or plain), the version and the body.
// Every input must end as an opened map or as a refusal that leaves the
// open map, its history and its modified flag exactly as they were. An
// opened map must save and read back to the same body.
// Needs the generated game folder (CV_TEST_GAME_DIR) for the rules tables.

#include "FuzzSupport.h"

#include "GameRules.h"
#include "MapDoc.h"
#include "MapEditorText.h"
#include "PlainObjectFactory.h"
#include "ResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

class TCountingView : public TMapDocView {
public:
    void OnUpdate(TMapDoc *, unsigned long) override { ++m_count; }
    unsigned m_count = 0;
};

class TSilentPrompter : public TMapDocPrompter {
public:
    void showMessage(const char *) override {}
};

TCountingView s_view;
TSilentPrompter s_prompter;
TMapDoc *s_pDoc = nullptr;
TInputFile *s_pFile = nullptr;

std::string body(const TGameMap &map)
{
    std::stringbuf buf;
    map.save(&buf);
    return buf.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    if (dir == nullptr || *dir == '\0') {
        std::fprintf(stderr, "mapdoc_fuzz: CV_TEST_GAME_DIR names no game folder\n");
        std::exit(1);
    }
    std::string data = std::string(dir) + "/data/";
    ResourceManager::SetPath(data.c_str());
    if (!ResourceManager::Open(true, true)) {
        std::fprintf(stderr, "mapdoc_fuzz: no game archives in %s\n", data.c_str());
        std::exit(1);
    }
    SText::initialize();
    loadGameRules();

    s_pFile = new TInputFile;

    TMapDoc::setPrompter(&s_prompter);
    TMapDoc::setSpecialTileFrequency(0);
    s_pDoc = new TMapDoc(nullptr, &s_view, new TPlainObjectFactory);
    // The document lives for the run (the process ends without tearing it
    // down, as the editor does).
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    s_pFile->assign(data, size);

    // A small edit, so that there is history and a modified flag to keep.
    s_pDoc->backupMap();
    s_pDoc->getPMap()->setName(size % 2 ? "odd" : "even");
    s_pDoc->SetModifiedFlag();

    const TGameMap before = *s_pDoc->getPMap();
    const unsigned undoSize = s_pDoc->getUndoQueue().size();
    const unsigned current = s_pDoc->getUndoQueue().getCurrentIndex();
    const unsigned events = s_view.m_count;
    try {
        s_pDoc->OnOpenDocument(s_pFile->path().c_str());
    } catch (const TMapDocLoadFailure &) {
        check(s_pDoc->getPMap()->_sharesImplWith(before));
        check(s_pDoc->getUndoQueue().size() == undoSize);
        check(s_pDoc->getUndoQueue().getCurrentIndex() == current);
        check(s_pDoc->IsModified());
        check(s_view.m_count == events);
        return 0;
    }
    check(!s_pDoc->IsModified());
    check(!s_pDoc->canUndo());
    // The opened map writes a body that reads back to itself.
    std::string saved = body(*s_pDoc->getPMap());
    std::stringbuf again(saved);
    TPlainMapClient client;
    TPlainObjectFactory factory;
    TGameMap reread(&client, &factory, &again, TMapDoc::s_kFileVersion);
    check(body(reread) == saved);
    return 0;
}
