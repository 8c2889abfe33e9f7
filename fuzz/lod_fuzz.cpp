// LOD archives from outside: open, look members up, read them (stored and
// compressed) in pieces, switch members part-way, and go on past their ends.
// Then the writer on a copy: every call leaves each name it does not write
// its bytes, or unreadable, or missing, in the archive open and in the file
// opened again; a call refused leaves the file as it was. The first
// recompression and the first member added run under a file-size limit at a
// position the input chooses, so that their writes may fail part way.
#include "AsciiCase.h"
#include "FuzzSupport.h"
#include "LODFile.h"
#include "../tests/support/LodReading.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TBytes = std::vector<unsigned char>;

// What a name reads; a selected name reads whole.
TReading reading(LODFile &lod, const std::string &name)
{
    const TReading r = readingOf(lod, name);
    check(r.kind != TReading::eCutShort);
    return r;
}

TBytes fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every name but those written (their readings given) reads as before, in
// the archive open and in the file opened again.
void checkNames(LODFile &lod, const std::string &path, const std::vector<std::pair<std::string, TReading>> &before,
                const std::vector<std::pair<std::string, TReading>> &written, const std::string &deleted)
{
    LODFile again;
    check(again.open(path.c_str(), 1) == LODFile::kNoError);
    for (LODFile *l : {&lod, &again}) {
        for (const auto &n : before)
            if (n.first != deleted)
                check(reading(*l, n.first) == n.second);
        for (const auto &n : written)
            check(reading(*l, n.first) == n.second);
    }
}

// While it lives, no byte of a file may be written at or beyond the given
// position: the write that reaches it fails with EFBIG.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long long bytes)
    {
        check(getrlimit(RLIMIT_FSIZE, &_m_before) == 0);
        _m_handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = _m_before;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        check(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_m_before);
        signal(SIGXFSZ, _m_handler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    struct rlimit _m_before {};
    void (*_m_handler)(int) = SIG_DFL;
};

// The writer on a copy of the input archive, opened for writing: squishme,
// a new member, a member replaced, a member deleted.
void writerRun(const uint8_t *data, size_t size, LODFile &reader)
{
    static TInputFile copy;
    copy.assign(data, size);
    std::vector<std::pair<std::string, TReading>> names;
    for (int i = 0; i < reader.entryCount(); ++i) {
        const std::string name = reader.entry(i).name;
        if (names.empty() || asciiCaseCompare(names.back().first.c_str(), name.c_str()) != 0)
            names.push_back({name, reading(reader, name)});  // a name held twice reads its first entry
    }
    LODFile lod;
    lod.setReporting(false);
    if (lod.open(copy.path().c_str(), 0) != LODFile::kNoError)
        return;
    const TBytes piece(data, data + (size < 300 ? size : 300));
    auto call = [&](int result, const std::string &written, const TBytes &bytes, const std::string &deleted,
                    const TBytes &fileBefore) {
        if (result != LODFile::kNoError) {
            check(fileBytes(copy.path()) == fileBefore);
            checkNames(lod, copy.path(), names, {}, "");
            return;
        }
        std::vector<std::pair<std::string, TReading>> others, now;
        for (const auto &n : names)
            if (n.first != written)
                others.push_back(n);
        if (!written.empty())
            now.push_back({written, TReading{TReading::eBytes, bytes}});
        checkNames(lod, copy.path(), others, now, deleted);
        names = others;
        for (const auto &n : now)
            names.push_back(n);
        if (!deleted.empty())
            for (auto &n : names)
                if (n.first == deleted)
                    n.second = reading(lod, deleted);  // its second entry, if it had one
    };

    // A limit somewhere from 128 bytes below the end of the file to 127
    // beyond it, as the input's middle byte says.
    auto limitFor = [&](const TBytes &file, size_t at) {
        const long long l = static_cast<long long>(file.size()) - 128 + (size > 0 ? data[at % size] : 0);
        return l < 0 ? 0 : l;
    };
    TBytes before = fileBytes(copy.path());
    int squished;
    {
        const TFileSizeLimit limit(limitFor(before, size / 2));
        squished = lod.squishme();
    }
    call(squished, "", {}, "", before);
    before = fileBytes(copy.path());
    call(lod.squishme(), "", {}, "", before);

    before = fileBytes(copy.path());
    LODEntry fresh("fuzz-new.dat", 1, static_cast<int32_t>(piece.size()));
    int added;
    {
        const TFileSizeLimit limit(limitFor(before, size / 3));
        added = lod.addItem(fresh, piece.data(), 1, true);
    }
    call(added, added == LODFile::kNoError ? "fuzz-new.dat" : "", piece, "", before);
    if (added != LODFile::kNoError) {
        before = fileBytes(copy.path());
        added = lod.addItem(fresh, piece.data(), 1, true);
        call(added, added == LODFile::kNoError ? "fuzz-new.dat" : "", piece, "", before);
    }

    if (!names.empty()) {
        before = fileBytes(copy.path());
        const std::string name = names.front().first;
        const TBytes bytes(piece.rbegin(), piece.rend());
        LODEntry replaced(name.c_str(), 2, static_cast<int32_t>(bytes.size()));
        call(lod.addItem(replaced, bytes.data(), 0, false), name, bytes, "", before);
    }
    if (names.size() > 1) {
        before = fileBytes(copy.path());
        const std::string name = names[1].first;
        call(lod.deleteItem(name.c_str()), "", {}, name, before);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TInputFile file;
    file.assign(data, size);

    LODFile lod;
    if (lod.open(file.path().c_str(), 1) == LODFile::kNoError) {
        std::vector<unsigned char> buf;
        const int n = lod.entryCount() < 64 ? lod.entryCount() : 64;
        // The member selected is the name's (its first entry, for a name
        // held twice): its size is the selected entry's.
        for (int i = 0; i < n; ++i) {
            const std::string name = lod.entry(i).name;
            lod.exist(name.c_str());
            if (!lod.pointAt(name.c_str()))
                continue;
            const LODEntry e = lod.entry(lod.currentIndex());
            // Two pieces and then one byte more than the member holds.
            const int first = e.size / 3;
            buf.resize(static_cast<size_t>(e.size) + 1);
            if (lod.read(buf.data(), first) == 0)
                lod.read(buf.data() + first, e.size - first);
            lod.read(buf.data(), 1);
        }
        // Switching members through the file handle, after a part-way read
        // of another member: reads stay inside the newly chosen one.
        for (int i = 0; i + 1 < n; ++i) {
            const std::string nameA = lod.entry(i).name, nameB = lod.entry(i + 1).name;
            if (!lod.pointAt(nameA.c_str()))
                continue;
            const LODEntry a = lod.entry(lod.currentIndex());
            buf.resize(static_cast<size_t>(a.size) + 1);
            lod.read(buf.data(), a.size / 2);
            if (lod.getDataPtr(nameB.c_str()) == nullptr)
                continue;
            const LODEntry b = lod.entry(lod.currentIndex());
            buf.resize(static_cast<size_t>(a.size > b.size ? a.size : b.size) + 1);
            lod.read(buf.data(), b.size / 2);
            lod.read(buf.data(), b.size - b.size / 2 + 1);
        }
        lod.exist("default.pcx");
        lod.exist("");
        lod.GetFileSize();
        if (lod.entryCount() <= 64)
            writerRun(data, size, lod);
    }
    return 0;
}
