// What every reader of outside bytes costs on the worst small input found
// for it, at size N and at 8N: the map file (its header, rumours, timed
// events, cells, template table, objects and their records), the clipboard
// file, text import, the archive directory, member inflation and the check
// of damaged members, the archive writer's recompression, text tables
// and spreadsheets, the editor's interface texts, the rules and name tables,
// the template table, pictures, palettes, fonts, sprites (with their frames
// shared by name, their tile images and object images), frames whose rows
// share their runs (their check, and a mirrored tile drawn from one), masks,
// the default sprite and the gzip layer; the tile and object images of
// distinct frames that store few or no pixels (what sharing per frame
// leaves), and those of frames that several sprites draw (pieces of one
// frame drawn in turn with two palettes, seven names over one member,
// seven tilesets of many names at one block each, colour-cycle ticks); and
// the
// directory shapes a crafted archive can take (streams overlapping at
// distinct offsets, copies of one stream named in turn, one offset under
// many stored lengths or sizes).
//
// Each benchmark builds its input in memory or in a game folder of its own
// making (with the generator's LOD writer, or, for directories the writer
// never makes, byte by byte), calls the reader's own entry point once at N
// and once at 8N, and reports for both the input's size ("n_input_bytes",
// "8n_input_bytes"), the best time of three reads ("n_seconds", "8n_seconds") and
// the most heap bytes live during it over those live before
// ("n_peak_bytes", "8n_peak_bytes"). "ratio_8n_vs_n" is the 8N time over the
// N time and "ratio_mem_8n_vs_n" the same for the peak (linear is about 8; a
// cost that grows with the square of N gives about 64);
// "8n_peak_per_input_byte" shows a constant amplification that the ratio
// cannot (one image of several kilobytes per directory entry of 21 bytes).
// The label is "reader | input". The iteration time is the 8N read's.
//
// Where N is a size of two things (names and the body they point at), both
// grow 8 times: the input then grows about 8 times, while a reader that
// repeats the body once per name costs 64 times more.
//
// bench/amplify_table.py turns the JSON output into the closing note's
// table. Every run is one iteration; the whole program runs in a few
// seconds on a sound reader. It is not run by ctest.

#include "support/ArchiveShapes.h"
#include "support/MapBodyBuilder.h"
#include "support/SpriteFrameStore.h"
#include "support/TestObjectFactory.h"

#include "Artifact.h"
#include "Bitmap.h"
#include "BenchGameFolder.h"
#include "BenchTempFolder.h"
#include "CSprite.h"
#include "CSpriteFrame.h"
#include "CountingNew.h"
#include "CreatureType.h"
#include "Font.h"
#include "GameGen.h"
#include "GameMap.h"
#include "GameObject.h"
#include "GameResource.h"
#include "GenArt.h"
#include "GraphicsMembers.h"
#include "GzBuf.h"
#include "LODFile.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Palette.h"
#include "PlainObjectFactory.h"
#include "RawStream.h"
#include "ResourceManager.h"
#include "TextResource.h"
#include "TimedEvent.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<unsigned char> TBytes;

// ----------------------------------------------------------------- measuring

struct TCost {
    double seconds = 0;
    long long peak = 0;
};

// The best time of three reads (the machine is shared) and the highest peak.
TCost measure(const std::function<void()> &read)
{
    TCost c;
    for (int i = 0; i < 3; ++i) {
        const long long before = liveHeapBytes();
        resetPeakHeapBytes();
        const auto t0 = std::chrono::steady_clock::now();
        read();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        c.seconds = i == 0 ? t : std::min(c.seconds, t);
        c.peak = std::max(c.peak, peakHeapBytes() - before);
    }
    return c;
}

// One input ready to read: the read itself, the input's size, and what
// undoes the input's set-up afterwards.
struct TInput {
    std::function<void()> read;
    size_t bytes = 0;
    std::function<void()> cleanup;
};

typedef std::function<TInput(int)> TMaker;

// Standard output goes to /dev/null while it lives: the resource manager
// reports missing members there, and standard output is the report's.
class TQuietStdout {
public:
    TQuietStdout()
    {
        std::fflush(stdout);
        _m_saved = dup(1);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_m_saved < 0 || null < 0 || dup2(null, 1) < 0)
            benchAbort();
        close(null);
    }
    ~TQuietStdout()
    {
        std::fflush(stdout);
        dup2(_m_saved, 1);
        close(_m_saved);
    }
    TQuietStdout(const TQuietStdout &) = delete;
    TQuietStdout &operator=(const TQuietStdout &) = delete;

private:
    int _m_saved;
};

void runCase(benchmark::State &state, const char *reader, const char *input, const TMaker &make)
{
    const int n = static_cast<int>(state.range(0));
    TCost small, large;
    size_t smallBytes = 0, largeBytes = 0;
    for (auto _ : state) {
        const TQuietStdout quiet;
        {
            TInput in = make(n);
            small = measure(in.read);
            smallBytes = in.bytes;
            if (in.cleanup)
                in.cleanup();
        }
        {
            TInput in = make(8 * n);
            large = measure(in.read);
            largeBytes = in.bytes;
            if (in.cleanup)
                in.cleanup();
        }
        state.SetIterationTime(large.seconds);
    }
    state.SetLabel(std::string(reader) + " | " + input);
    state.counters["n_input_bytes"] = static_cast<double>(smallBytes);
    state.counters["8n_input_bytes"] = static_cast<double>(largeBytes);
    state.counters["n_seconds"] = small.seconds;
    state.counters["8n_seconds"] = large.seconds;
    state.counters["n_peak_bytes"] = static_cast<double>(small.peak);
    state.counters["8n_peak_bytes"] = static_cast<double>(large.peak);
    state.counters["ratio_8n_vs_n"] = small.seconds > 0 ? large.seconds / small.seconds : 0;
    state.counters["ratio_mem_8n_vs_n"] = small.peak > 0 ? static_cast<double>(large.peak) / small.peak : 0;
    state.counters["8n_peak_per_input_byte"] =
        largeBytes > 0 ? static_cast<double>(large.peak) / static_cast<double>(largeBytes) : 0;
}

// ----------------------------------------------------------------- game data

// The generated game folder, with the rules and tables loaded as the tests
// load them; the resource manager is pointed at it.
const std::string &baseFolder()
{
    static const std::string s_base = [] {
        loadBenchGameData("amplify-bench");
        return std::string(std::getenv("CV_TEST_GAME_DIR"));
    }();
    return s_base;
}

void openArchives(const std::string &dataFolder)
{
    ResourceManager::Close();
    ResourceManager::SetPath(dataFolder.c_str());
    if (!ResourceManager::Open(true, true))
        benchAbort();
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
}

void reopenBase()
{
    openArchives(baseFolder() + "/data/");
}

// A game folder of the case's own holding only the given members; the
// resource manager is pointed at it until the cleanup, which points it back
// at the generated folder and removes the folder.
TInput inFolder(const gamegen::GameFolder &f, std::function<void()> read, size_t bytes,
                std::function<void()> after = nullptr)
{
    baseFolder();
    static int s_count = 0;
    const std::string dir = (benchTempFolder() / ("case" + std::to_string(++s_count))).string();
    std::string error;
    if (!gamegen::writeGameFolder(f, dir, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        benchAbort();
    }
    openArchives(dir + "/data/");
    TInput in;
    in.read = std::move(read);
    in.bytes = bytes;
    in.cleanup = [dir, after] {
        reopenBase();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        if (after)
            after();
    };
    return in;
}

size_t compressedSize(const TBytes &b)
{
    uLongf len = compressBound(static_cast<uLong>(b.size()));
    TBytes out(len);
    if (compress(out.data(), &len, b.data(), static_cast<uLong>(b.size())) != Z_OK)
        benchAbort();
    return len;
}

// inFolder for a folder of one member of the bitmap archive, b stored under
// name with the given type; the input's size is b's compressed size.
TInput inFolderOfBitmap(const std::string &name, int type, const TBytes &b, std::function<void()> read,
                        std::function<void()> after = nullptr)
{
    gamegen::GameFolder f;
    f.addBitmap(name, type, b);
    return inFolder(f, std::move(read), compressedSize(b), std::move(after));
}

TBytes zlibOf(const TBytes &b)
{
    uLongf len = compressBound(static_cast<uLong>(b.size()));
    TBytes out(len);
    if (compress(out.data(), &len, b.data(), static_cast<uLong>(b.size())) != Z_OK)
        benchAbort();
    out.resize(len);
    return out;
}

void put32(TBytes &b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

void set32(TBytes &b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

std::string numbered(const char *format, int i)
{
    char b[32];
    std::snprintf(b, sizeof b, format, i);
    return b;
}

// The generated member of that name from one generation step.
TBytes generatedMember(void (*step)(gamegen::GameFolder &), const std::string &name)
{
    gamegen::GameFolder f;
    step(f);
    for (const gamegen::Member &m : f.bitmapLod)
        if (m.name == name)
            return m.data;
    for (const gamegen::Member &m : f.spriteLod)
        if (m.name == name)
            return m.data;
    benchAbort();
}

// ----------------------------------------------------------------- map file

TPlainMapClient s_client;
TPlainObjectFactory s_factory;

// Reads bytes held elsewhere, without a copy of its own (a stringbuf
// would copy its string, and its peak would count against the reader).
class TMemBuf : public std::streambuf {
public:
    explicit TMemBuf(const std::string &bytes)
    {
        char *p = const_cast<char *>(bytes.data());
        setg(p, p, p + bytes.size());
    }
};

// A length-prefixed text as the records store it.
std::string stored(const std::string &text)
{
    std::string s(4, '\0');
    const uint32_t n = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>(n >> (8 * i));
    return s + text;
}

// bytes with the stored text `marker` replaced by `text`.
std::string withText(const std::string &bytes, const std::string &marker, const std::string &text)
{
    const std::string from = stored(marker);
    const size_t at = bytes.find(from);
    if (at == std::string::npos)
        benchAbort();
    return bytes.substr(0, at) + stored(text) + bytes.substr(at + from.size());
}

TInput mapBodyInput(const std::string &body)
{
    baseFolder();
    TInput in;
    in.bytes = body.size();
    in.read = [body] {
        TMemBuf buf(body);
        TGameMap map(&s_client, &s_factory, &buf, 14);
        benchmark::DoNotOptimize(map.getWidth());
    };
    return in;
}

std::string longText(int n)
{
    return std::string(static_cast<size_t>(n), 'r');
}

// A timed event's record under the given name.
std::string eventRecord(const std::string &name)
{
    TTimedEvent e;
    e.setName("EVMARK");
    e.setMessage("message");
    std::stringbuf buf(std::ios::out);
    {
        TRawOStream os(&buf);
        e.write(&os);
    }
    return withText(buf.str(), "EVMARK", name);
}

TTestObject<TMonster> monsterWithMessage()
{
    TTestObject<TMonster> monster(findTemplate(MONSTER));
    monster.setMessage("MSGMARK");
    return monster;
}

void BM_MapHeader(benchmark::State &state)
{
    runCase(state, "map file: header", "description of N characters", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.desc = longText(n);
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapRumourName(benchmark::State &state)
{
    runCase(state, "map file: rumours (name)", "one rumour whose name has N characters", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.rumours.push_back(rumourRecord(longText(n), "text"));
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapRumourCount(benchmark::State &state)
{
    runCase(state, "map file: rumours (count)", "N rumours of the longest text", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        const std::string rec = rumourRecord("name", std::string(TRumor::s_kMaxTextLen, 't'));
        spec.rumours.assign(static_cast<size_t>(n), rec);
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapEventName(benchmark::State &state)
{
    runCase(state, "map file: timed events (name)", "one event whose name has N characters", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.events.push_back(eventRecord(longText(n)));
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapEventCount(benchmark::State &state)
{
    runCase(state, "map file: timed events (count)", "N events", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.events.assign(static_cast<size_t>(n), eventRecord("event"));
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapCells(benchmark::State &state)
{
    // Arg 1: N = 36 x 36 cells on one level; 8N = 72 x 72 on two levels.
    runCase(state, "map file: cells", "36 x 36 on one level (N), 72 x 72 on two levels (8N)", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        if (n >= 8) {
            spec.side = 72;
            spec.twoLevels = 1;
        }
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapTemplateTable(benchmark::State &state)
{
    runCase(state, "map file: template table", "N templates naming one image", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        const std::string rec = templateRecordWithImage(TObjectType(), "oneimage.def");
        spec.templates.assign(static_cast<size_t>(n), rec);
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapObjects(benchmark::State &state)
{
    runCase(state, "map file: objects", "N monsters with messages of the longest text, 4 a cell", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.side = 144;
        TTestObject<TMonster> monster = monsterWithMessage();
        monster.setMessage(std::string(TMonster::s_kMaxMessageLen, 'm'));
        for (int i = 0; i < n; ++i)
            spec.addEntry(i / 4 % 144, i / 4 / 144 % 144, 0, monster);
        return mapBodyInput(spec.bytes());
    });
}

void BM_MapObjectRecord(benchmark::State &state)
{
    runCase(state, "map file: object records", "one monster whose message has N characters", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.addEntry(5, 5, 0, monsterWithMessage());
        return mapBodyInput(withText(spec.bytes(), "MSGMARK", longText(n)));
    });
}

// ----------------------------------------------------------------- clipboard, text import

void *allocateObject(unsigned int size)
{
    return ::operator new(size);
}

void BM_ClipboardObject(benchmark::State &state)
{
    runCase(state, "clipboard file", "a monster whose message has N characters", [](int n) {
        baseFolder();
        std::stringbuf buf(std::ios::out);
        TGameMap::streamObject(&buf, monsterWithMessage());
        const std::string bytes = withText(buf.str(), "MSGMARK", longText(n));
        TInput in;
        in.bytes = bytes.size();
        in.read = [bytes] {
            static const TGameMap s_map(&s_client, &s_factory, 1, true);
            TMemBuf source(bytes);
            std::unique_ptr<TGameObject> obj(s_map.reconstructObject(&source, 14, allocateObject));
            benchmark::DoNotOptimize(obj.get());
        };
        return in;
    });
}

void BM_TextImport(benchmark::State &state)
{
    runCase(state, "text import", "a map's texts whose description line has N characters", [](int n) {
        baseFolder();
        TMapBodySpec spec;
        spec.desc = "DESCMARK";
        spec.rumours.push_back(rumourRecord("name", "text"));
        spec.addEntry(5, 5, 0, monsterWithMessage());
        auto map = std::make_shared<TGameMap>(readMapBody(spec.bytes()));
        std::ostringstream os;
        map->exportText(&os);
        std::string text = os.str();
        const size_t at = text.find("DESCMARK");
        if (at == std::string::npos)
            benchAbort();
        text.replace(at, 8, longText(n));
        TInput in;
        in.bytes = text.size();
        in.read = [map, text] {
            TMemBuf buf(text);
            std::istream is(&buf);
            map->importText(&is);
        };
        return in;
    });
}

// ----------------------------------------------------------------- archives

// An archive image with the given entries and data after the directory;
// entries' offsets are relative to the data.
struct TRawEntry {
    std::string name;
    int32_t offset, size, csize;
};

TBytes archiveImage(const std::vector<TRawEntry> &entries, const TBytes &data)
{
    const size_t dataAt = 92 + entries.size() * 32;
    TBytes b(dataAt, 0);
    std::memcpy(b.data(), "LOD", 4);
    set32(b, 4, 500);
    set32(b, 8, static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 92 + i * 32;
        std::memcpy(&b[at], entries[i].name.data(), std::min<size_t>(15, entries[i].name.size()));
        set32(b, at + 16, static_cast<int32_t>(dataAt) + entries[i].offset);
        set32(b, at + 20, entries[i].size);
        set32(b, at + 24, 1);
        set32(b, at + 28, entries[i].csize);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TInput archiveInput(const TBytes &image, const std::function<void(LODFile &)> &use, bool writable = false)
{
    baseFolder();
    static int s_count = 0;
    const std::string path = (benchTempFolder() / ("archive" + std::to_string(++s_count) + ".lod")).string();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(image.data(), 1, image.size(), f) != image.size())
        benchAbort();
    std::fclose(f);
    TInput in;
    in.bytes = image.size();
    in.read = [path, use, writable] {
        LODFile lod;
        lod.setReporting(false);
        if (lod.open(path.c_str(), writable ? 0 : 1) != 0)
            benchAbort();
        use(lod);
    };
    in.cleanup = [path] { std::remove(path.c_str()); };
    return in;
}

void BM_LodDirectory(benchmark::State &state)
{
    runCase(state, "archive directory", "N entries in reverse order, one byte each", [](int n) {
        std::vector<TRawEntry> entries;
        for (int i = n; i-- > 0;)
            entries.push_back({numbered("m%08d.txt", i), 0, 1, 0});
        return archiveInput(archiveImage(entries, TBytes(1, 'x')), [](LODFile &lod) {
            benchmark::DoNotOptimize(lod.entryCount());
        });
    });
}

void BM_LodMemberInflation(benchmark::State &state)
{
    runCase(state, "archive members (row c)", "N entries sharing one compressed member of N KiB, each read",
            [](int n) {
                const TBytes packed = zlibOf(TBytes(static_cast<size_t>(n) * 1024, 0));
                std::vector<TRawEntry> entries;
                for (int i = 0; i < n; ++i)
                    entries.push_back({numbered("i%d.msk", i), 0, n * 1024, static_cast<int32_t>(packed.size())});
                return archiveInput(archiveImage(entries, packed), [n](LODFile &lod) {
                    unsigned char b[14];
                    for (int i = 0; i < n; ++i)
                        if (!lod.pointAt(numbered("i%d.msk", i).c_str()) || lod.read(b, 14) != 0)
                            benchAbort();
                });
            });
}

void BM_LodOneMember(benchmark::State &state)
{
    runCase(state, "archive member inflation", "one compressed member of N KiB of zeros, read whole", [](int n) {
        const TBytes plain(static_cast<size_t>(n) * 1024, 0);
        const TBytes packed = zlibOf(plain);
        std::vector<TRawEntry> entries = {{"big.dat", 0, n * 1024, static_cast<int32_t>(packed.size())}};
        return archiveInput(archiveImage(entries, packed), [n](LODFile &lod) {
            TBytes out(static_cast<size_t>(n) * 1024);
            if (!lod.pointAt("big.dat") || lod.read(out.data(), static_cast<int>(out.size())) != 0)
                benchAbort();
        });
    });
}

// A stream of 10 bytes padded with zeros to N KiB, its entry claiming 12.5
// times that (8N: 8 MiB claiming 100 MiB): selecting it is refused.
void BM_LodClaimingEntry(benchmark::State &state)
{
    runCase(state, "archive member check", "a stream of 10 bytes padded to N KiB, claiming 12.5 N KiB", [](int n) {
        TBytes stored = zlibOf(TBytes(10, 'c'));
        stored.resize(static_cast<size_t>(n) * 1024, 0);
        const std::vector<TRawEntry> entries = {
            {"big.dat", 0, n * 1024 / 2 * 25, static_cast<int32_t>(stored.size())}};
        return archiveInput(archiveImage(entries, stored), [](LODFile &lod) {
            if (lod.pointAt("big.dat"))
                benchAbort();
        });
    });
}

// N entries one byte apart, each claiming a member of 100,000 bytes stored
// in 100: each region holds one byte, and each is checked (and refused).
void BM_LodOneByteRegions(benchmark::State &state)
{
    runCase(state, "archive member check", "N entries one byte apart, each claiming 100,000 bytes, each selected",
            [](int n) {
                std::vector<TRawEntry> entries;
                for (int i = 0; i < n; ++i)
                    entries.push_back({numbered("r%07d.msk", i), i, 100000, 100});
                return archiveInput(archiveImage(entries, TBytes(static_cast<size_t>(n) + 100, 0x78)),
                                    [n](LODFile &lod) {
                                        for (int i = 0; i < n; ++i)
                                            if (lod.pointAt(numbered("r%07d.msk", i).c_str()))
                                                benchAbort();
                                    });
            });
}

// squishme over N members of 256 bytes each (stored as is at first, then
// compressed by the first of the three runs): each is read, recompressed
// and written back.
void BM_LodSquishme(benchmark::State &state)
{
    runCase(state, "archive writer (squishme)", "N members of 256 bytes, each recompressed", [](int n) {
        TBytes body(256);
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<unsigned char>('a' + i % 7);
        std::vector<TRawEntry> entries;
        TBytes data;
        for (int i = 0; i < n; ++i) {
            entries.push_back({numbered("m%07d.txt", i), static_cast<int32_t>(data.size()), 256, 0});
            data.insert(data.end(), body.begin(), body.end());
        }
        return archiveInput(archiveImage(entries, data), [](LODFile &lod) {
            if (lod.squishme() != LODFile::kNoError)
                benchAbort();
        }, true);
    });
}

// ----------------------------------------------------------------- text tables

TInput textMemberInput(const std::string &name, const std::string &text, bool spreadsheet)
{
    return inFolderOfBitmap(
        name, 2, TBytes(text.begin(), text.end()),
        [name, spreadsheet] {
            if (spreadsheet) {
                TSpreadsheetResource *t = ResourceManager::GetSpreadsheet(name.c_str());
                benchmark::DoNotOptimize(t->GetNumberOfRows());
                ResourceManager::Dispose(t);
            } else {
                TTextResource *t = ResourceManager::GetText(name.c_str());
                benchmark::DoNotOptimize(t->GetNumberOfStrings());
                ResourceManager::Dispose(t);
            }
        });
}

// n empty lines, each ended by CR LF.
std::string emptyLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "\r\n";
    return text;
}

void BM_TextTable(benchmark::State &state)
{
    runCase(state, "text tables (GetText)", "N empty lines (CR LF), compressed", [](int n) {
        return textMemberInput("lines.txt", emptyLines(n), false);
    });
}

void BM_Spreadsheet(benchmark::State &state)
{
    runCase(state, "spreadsheets (GetSpreadsheet)", "one row of N empty cells (tabs), compressed", [](int n) {
        return textMemberInput("cells.txt", std::string(static_cast<size_t>(n), '\t') + "\r\n", true);
    });
}

void BM_SpreadsheetRows(benchmark::State &state)
{
    runCase(state, "spreadsheets (GetSpreadsheet)", "N rows of one empty cell, compressed", [](int n) {
        return textMemberInput("rows.txt", emptyLines(n), true);
    });
}

void BM_EditorTexts(benchmark::State &state)
{
    runCase(state, "interface texts (editor.txt, MapEditorText)", "the generated member, its first line N characters longer",
            [](int n) {
                baseFolder();
                const TBytes original = generatedMember(gamegen::addInterfaceTextMembers, "editor.txt");
                std::string text(original.begin(), original.end());
                text.insert(0, std::string(static_cast<size_t>(n), 'e'));
                TInput in;
                in.bytes = text.size();
                in.read = [text] {
                    const TTextResource member("editor.txt", static_cast<int32_t>(text.size()), text.data());
                    SText::loadFrom(member);
                };
                in.cleanup = [original] {
                    const TTextResource member("editor.txt", static_cast<int32_t>(original.size()),
                                               reinterpret_cast<const char *>(original.data()));
                    SText::loadFrom(member);
                };
                return in;
            });
}

void BM_EditorTextLongLine(benchmark::State &state)
{
    runCase(state, "interface texts (editor.txt, MapEditorText)",
            "the generated member, a copied text (kNameStr) N characters longer, read already", [](int n) {
                baseFolder();
                const TBytes original = generatedMember(gamegen::addInterfaceTextMembers, "editor.txt");
                std::string text(original.begin(), original.end());
                // Line 2 + the slot of kNameStr: its text goes into a table.
                std::size_t at = 0;
                for (int line = 0; line < 2 + _eGeneral_kNameStr; ++line)
                    at = text.find('\n', at) + 1;
                text.insert(at, std::string(static_cast<size_t>(n), 'e'));
                // The member is read before the measure: what loading the
                // texts holds beside it is what the row shows.
                auto member = std::make_shared<const TTextResource>("editor.txt", static_cast<int32_t>(text.size()),
                                                                    text.data());
                TInput in;
                in.bytes = text.size();
                in.read = [member] { SText::loadFrom(*member); };
                in.cleanup = [original] {
                    const TTextResource good("editor.txt", static_cast<int32_t>(original.size()),
                                             reinterpret_cast<const char *>(original.data()));
                    SText::loadFrom(good);
                };
                return in;
            });
}

void BM_NameTable(benchmark::State &state)
{
    runCase(state, "name tables (restypes.txt)", "the generated member, its first name N characters longer, compressed",
            [](int n) {
                const TBytes original = generatedMember(gamegen::addRulesTableMembers, "restypes.txt");
                TBytes b(original);
                b.insert(b.begin(), static_cast<size_t>(n), 'w');
                return inFolderOfBitmap(
                    "restypes.txt", 2, b, [] { InitializeGameResourceTypeTraitsTable(); },
                    [] { InitializeGameResourceTypeTraitsTable(); });
            });
}

void BM_RulesTable(benchmark::State &state)
{
    runCase(state, "rules tables (crtraits.txt)", "the generated member and N rows of 64 empty cells, compressed",
            [](int n) {
                const TBytes original = generatedMember(gamegen::addRulesTableMembers, "crtraits.txt");
                TBytes b(original);
                const std::string row = std::string(64, '\t') + "\r\n";
                for (int i = 0; i < n; ++i)
                    b.insert(b.end(), row.begin(), row.end());
                return inFolderOfBitmap(
                    "crtraits.txt", 2, b, [] { InitializeCreatureTypeTraitsTable(); },
                    [] { InitializeCreatureTypeTraitsTable(); });
            });
}

void BM_RulesTableEmptyRows(benchmark::State &state)
{
    runCase(state, "rules tables (artraits.txt)", "the generated member and N empty lines, compressed", [](int n) {
        const TBytes original = generatedMember(gamegen::addRulesTableMembers, "artraits.txt");
        const TBytes slots = generatedMember(gamegen::addRulesTableMembers, "artslots.txt");
        TBytes b(original);
        for (int i = 0; i < n; ++i) {
            b.push_back('\r');
            b.push_back('\n');
        }
        gamegen::GameFolder f;
        f.addBitmap("artraits.txt", 2, b);
        f.addBitmap("artslots.txt", 2, slots);
        return inFolder(
            f, [] { InitializeArtifactTraitsTable(); }, compressedSize(b), [] { InitializeArtifactTraitsTable(); });
    });
}

void BM_TemplateTable(benchmark::State &state)
{
    runCase(state, "template tables (objects.txt)", "N templates naming one image", [](int n) {
        baseFolder();
        const std::string passable(48, '1'), trigger(48, '0'), terrains(9, '1'), recommended(9, '0');
        const std::string line =
            "same.def " + passable + " " + trigger + " " + terrains + " " + recommended + " 0 0 0 0\r\n";
        std::string text = std::to_string(n) + "\r\n";
        for (int i = 0; i < n; ++i)
            text += line;
        TInput in;
        in.bytes = text.size();
        in.read = [text] {
            const TTextResource member("same.txt", static_cast<int32_t>(text.size()), text.data());
            TObjectTypeTable table;
            table.loadFrom(member, "same.txt");
            benchmark::DoNotOptimize(table.size());
        };
        return in;
    });
}

// ----------------------------------------------------------------- pictures, palettes, fonts

void BM_Picture8(benchmark::State &state)
{
    runCase(state, "pictures (8-bit, GetBitmap816)", "1024 x N zero pixels, compressed", [](int n) {
        gamegen::Canvas c(1024, n);
        return inFolderOfBitmap("zero.pcx", 16, gamegen::buildPicture8(c, gamegen::Palette768()), [] {
            Bitmap816 *p = ResourceManager::GetBitmap816("zero.pcx");
            if (!p)
                benchAbort();
            ResourceManager::Dispose(p);
        });
    });
}

void BM_Picture24(benchmark::State &state)
{
    runCase(state, "pictures (24-bit, GetBitmap24 and GetBitmap16)", "1024 x N zero pixels, compressed", [](int n) {
        const TBytes b = gamegen::buildPicture24(1024, n, std::vector<gamegen::Rgb>(static_cast<size_t>(1024) * n,
                                                                                     gamegen::Rgb{0, 0, 0}));
        return inFolderOfBitmap("zero24.pcx", 17, b, [] {
            Bitmap24Bit *p = ResourceManager::GetBitmap24("zero24.pcx");
            if (!p)
                benchAbort();
            ResourceManager::Dispose(p);
            Bitmap16Bit *q = ResourceManager::GetBitmap16("zero24.pcx");
            if (!q)
                benchAbort();
            ResourceManager::Dispose(q);
        });
    });
}

void BM_Palette(benchmark::State &state)
{
    runCase(state, "palettes (GetPalette, GetPalette24)", "a palette member with N KiB of zeros after it, compressed",
            [](int n) {
                TBytes b = gamegen::buildPaletteMember(gamegen::Palette768());
                b.resize(b.size() + static_cast<size_t>(n) * 1024, 0);
                return inFolderOfBitmap("long.pal", 96, b, [] {
                    TPalette16 *p = ResourceManager::GetPalette("long.pal");
                    if (!p)
                        benchAbort();
                    ResourceManager::Dispose(p);
                    delete ResourceManager::GetPalette24("long.pal");
                });
            });
}

void BM_Font(benchmark::State &state)
{
    runCase(state, "fonts (GetFont)", "the generated font with N KiB of zero glyph bytes after it, compressed",
            [](int n) {
                TBytes b = gamegen::buildFontMember();
                b.resize(b.size() + static_cast<size_t>(n) * 1024, 0);
                gamegen::GameFolder f;
                f.addBitmap("long.fnt", 80, b);
                f.addBitmap("game.pal", 96, gamegen::buildPaletteMember(gamegen::Palette768()));
                return inFolder(
                    f,
                    [] {
                        font *p = ResourceManager::GetFont("long.fnt");
                        benchmark::DoNotOptimize(p);
                        if (p)
                            ResourceManager::Dispose(p);
                    },
                    compressedSize(b));
            });
}

// ----------------------------------------------------------------- sprites

const int kTileset = 69, kAdvObj = 67, kSpriteKind = 64;

// A frame's header and data as a ".def" member stores them.
// A sparse frame is transparent but for a 16 x 16 square in its middle, and
// is stored cropped to it.
TBytes frameBytes(int w, int h, int encoding, bool sparse = false)
{
    std::vector<unsigned char> raw(static_cast<size_t>(w) * h);
    // One colour a row: every encoding stores it in a few runs a row.
    for (size_t i = 0; i < raw.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<size_t>(w)), y = static_cast<int>(i / static_cast<size_t>(w));
        const bool inside = std::abs(x - w / 2) < 8 && std::abs(y - h / 2) < 8;
        raw[i] = sparse && !inside ? 0 : static_cast<unsigned char>(10 + y % 200);
    }
    CSpriteFrame frame("frame", w, h, raw.data(), static_cast<int>(raw.size()));
    if (sparse)
        frame.Crop();
    if (encoding != 0)
        frame.Encode(static_cast<TEncodingMethod>(encoding));
    TBytes out;
    gamegen::appendFrameBlock(out, frame);
    return out;
}

// A ".def" member of one sequence of `names` entries, all at the one frame
// given, each under the name nameFormat makes of its number (one name for
// all when the format takes no number).
TBytes defAtOneFrame(int kind, int names, const TBytes &frame, const char *nameFormat = "f%07d")
{
    TBytes out;
    put32(out, kind);
    put32(out, 64);
    put32(out, 64);
    put32(out, 1);
    out.resize(out.size() + 768, 0);
    put32(out, 0);
    put32(out, names);
    put32(out, 0);
    put32(out, 0);
    for (int i = 0; i < names; ++i) {
        char name[13] = {0};
        std::snprintf(name, sizeof name, nameFormat, i);
        out.insert(out.end(), name, name + 13);
    }
    const size_t frameAt = out.size() + 4 * static_cast<size_t>(names);
    for (int i = 0; i < names; ++i)
        put32(out, static_cast<int32_t>(frameAt));
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

// A ".def" member of one sequence whose frames each have a name and bytes
// of their own.
TBytes defOfFrames(int kind, const std::vector<TBytes> &frames)
{
    TBytes out;
    put32(out, kind);
    put32(out, 64);
    put32(out, 64);
    put32(out, 1);
    out.resize(out.size() + 768, 0);
    const int n = static_cast<int>(frames.size());
    put32(out, 0);
    put32(out, n);
    put32(out, 0);
    put32(out, 0);
    for (int i = 0; i < n; ++i) {
        char name[13] = {0};
        std::snprintf(name, sizeof name, "e%07d", i);
        out.insert(out.end(), name, name + 13);
    }
    size_t at = out.size() + 4 * static_cast<size_t>(n);
    for (const TBytes &f : frames) {
        put32(out, static_cast<int32_t>(at));
        at += f.size();
    }
    for (const TBytes &f : frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

// The header of a raw frame of w x h pixels that stores none.
TBytes emptyFrame(int w, int h)
{
    TBytes out;
    for (int32_t v : {0, 0, w, h, 0, 0, 0, 0})
        put32(out, v);
    return out;
}

TSpritePixelFormat format555()
{
    return TSpritePixelFormat{5, 10, 5, 5, 5, 0, false};
}

// Decodes the member into a store of its own, then gives everything back; a
// member refused as damaged is read too.
TInput decodeInput(const TBytes &def, size_t inputBytes, const std::function<void(CSprite &)> &use = nullptr)
{
    TInput in;
    in.bytes = inputBytes;
    in.read = [def, use] {
        TMapFrameStore store;
        CSprite *s = nullptr;
        try {
            s = CSprite::Decode("hostile.def", def.data(), def.size(), store, format555());
        } catch (const TRuntimeError &) {
            return;
        }
        if (use)
            use(*s);
        store.releaseSprite(*s);
        delete s;
    };
    return in;
}

void BM_SpriteDistinctFrames(benchmark::State &state)
{
    runCase(state, "sprites (.def decoding)", "N distinct 8 x 8 frames", [](int n) {
        std::vector<gamegen::DefSequence> seqs(1);
        seqs[0].id = 0;
        for (int i = 0; i < n; ++i) {
            gamegen::Canvas c(8, 8, static_cast<unsigned char>(1 + i % 200));
            seqs[0].frames.push_back({numbered("d%07d", i), c, 1, false});
        }
        const TBytes def = gamegen::buildDef(kSpriteKind, 8, 8, gamegen::Palette768(), seqs);
        return decodeInput(def, def.size());
    });
}

void BM_SpriteNamesAtOneBlock(benchmark::State &state)
{
    // N names at one raw block of N x 256 bytes.
    runCase(state, "sprites (row a: frames by name)", "N names at one raw block of N x 256 bytes", [](int n) {
        const TBytes def = defAtOneFrame(kSpriteKind, n, frameBytes(256, n, 0));
        return decodeInput(def, def.size());
    });
}

void BM_SpriteTileImages(benchmark::State &state)
{
    runCase(state, "tileset images (row e: tile blocks)", "N entries of one 64 x 64 raw frame, one tile drawn",
            [](int n) {
                const TBytes def = defAtOneFrame(kTileset, n, frameBytes(64, 64, 0), "tile");
                return decodeInput(def, compressedSize(def), [](CSprite &s) {
                    std::vector<unsigned short> target(64 * 64);
                    s.DrawTile(0, 0, 0, 64, 64, target.data(), 0, 0, 64, 64, 128, false, false);
                });
            });
}

void BM_SpriteObjectImages(benchmark::State &state)
{
    runCase(state, "object images (row f)", "N entries of one 256 x 256 object frame, each drawn once", [](int n) {
        const TBytes def = defAtOneFrame(kAdvObj, n, frameBytes(256, 256, 3, true), "object");
        return decodeInput(def, compressedSize(def), [n](CSprite &s) {
            std::vector<unsigned short> target(256 * 256);
            for (int i = 0; i < n; ++i)
                s.DrawAdvObjWithFlag(i, 0, 0, 256, 256, target.data(), 0, 0, 256, 256, 512, 0x7C00, false);
        });
    });
}

void BM_SpriteTileImagesDistinct(benchmark::State &state)
{
    runCase(state, "tileset images (tile blocks, distinct frames)",
            "N distinct 64 x 64 raw frames that store no pixels, one tile drawn", [](int n) {
                const TBytes def = defOfFrames(kTileset, std::vector<TBytes>(static_cast<size_t>(n), emptyFrame(64, 64)));
                return decodeInput(def, def.size(), [](CSprite &s) {
                    std::vector<unsigned short> target(64 * 64);
                    s.DrawTile(0, 0, 0, 64, 64, target.data(), 0, 0, 64, 64, 128, false, false);
                });
            });
}

void BM_SpriteObjectImagesDistinct(benchmark::State &state)
{
    runCase(state, "object images (distinct frames)",
            "N distinct 256 x 256 object frames storing a 16 x 16 square, each drawn once", [](int n) {
                const TBytes def =
                    defOfFrames(kAdvObj, std::vector<TBytes>(static_cast<size_t>(n), frameBytes(256, 256, 3, true)));
                return decodeInput(def, def.size(), [n](CSprite &s) {
                    std::vector<unsigned short> target(256 * 256);
                    for (int i = 0; i < n; ++i)
                        s.DrawAdvObjWithFlag(i, 0, 0, 256, 256, target.data(), 0, 0, 256, 256, 512, 0x7C00, false);
                });
            });
}

void BM_SpriteObjectImagesAcrossSprites(benchmark::State &state)
{
    // One sprite of 25 object frames of 128 x 128 pixels, and N small
    // members naming those 25 frames (each name at a 1 x 1 block of its
    // own): every frame of every sprite drawn once.
    runCase(state, "object images (across sprites)",
            "N members naming one sprite's 25 128 x 128 object frames, each drawn once", [](int n) {
                const TBytes frames = defOfFrames(kAdvObj, std::vector<TBytes>(25, frameBytes(128, 128, 3)));
                const TBytes names = defOfFrames(kAdvObj, std::vector<TBytes>(25, frameBytes(1, 1, 0)));
                TInput in;
                in.bytes = compressedSize(frames) + static_cast<size_t>(n) * compressedSize(names);
                in.read = [frames, names, n] {
                    TMapFrameStore store;
                    std::vector<CSprite *> sprites;
                    for (int i = 0; i <= n; ++i) {
                        const TBytes &def = i == 0 ? frames : names;
                        sprites.push_back(CSprite::Decode(numbered("s%d.def", i).c_str(), def.data(), def.size(),
                                                          store, format555()));
                    }
                    std::vector<unsigned short> target(128 * 128);
                    for (CSprite *s : sprites)
                        for (int f = 0; f < 25; ++f)
                            s->DrawAdvObjWithFlag(f, 0, 0, 128, 128, target.data(), 0, 0, 128, 128, 256, 0x7C00,
                                                  false);
                    for (CSprite *s : sprites) {
                        store.releaseSprite(*s);
                        delete s;
                    }
                };
                return in;
            });
}

// Two sprites of one member, the second with a palette of other entries:
// they share its frames by name.
struct TTwoPalettes {
    TMapFrameStore store;
    CSprite *a, *b;
    explicit TTwoPalettes(const TBytes &def)
        : a(CSprite::Decode("a.def", def.data(), def.size(), store, format555())),
          b(CSprite::Decode("b.def", def.data(), def.size(), store, format555()))
    {
        TPalette16 other(static_cast<const CSprite *>(b)->GetPalette());
        for (unsigned short &e : other.m_entries)
            e = static_cast<unsigned short>(e ^ 0x2D6B);
        b->SetPalette(other);
    }
    ~TTwoPalettes()
    {
        for (CSprite *s : {a, b}) {
            store.releaseSprite(*s);
            delete s;
        }
    }
};

void BM_ObjectPiecesTwoPalettes(benchmark::State &state)
{
    // Drawn as a map view draws neighbouring cells of two objects that share
    // a frame: each piece by one sprite, then by the other.
    runCase(state, "object images (3a: two palettes)",
            "a 128 x 4N object frame two sprites of other palettes share, drawn in 32 x 32 pieces by each in turn",
            [](int n) {
                const TBytes def = defAtOneFrame(kAdvObj, 1, frameBytes(128, 4 * n, 3), "shared");
                TInput in;
                in.bytes = compressedSize(def);
                in.read = [def, n] {
                    TTwoPalettes two(def);
                    std::vector<unsigned short> target(32 * 32);
                    for (int y = 0; y < 4 * n; y += 32)
                        for (int x = 0; x < 128; x += 32)
                            for (CSprite *s : {two.a, two.b})
                                s->DrawAdvObjWithFlag(0, x, y, 32, 32, target.data(), 0, 0, 32, 32, 64, 0x7C00,
                                                      false);
                };
                return in;
            });
}

void BM_TileImagesAcrossNames(benchmark::State &state)
{
    // Seven tileset names over one member, each its own sprite (as
    // ResourceManager::GetOwnSprite gives them), sharing its frames by name.
    runCase(state, "tileset images (3b: names over one member)",
            "7 sprites of one member of N distinct 32 x 32 raw frames, every tile drawn by each", [](int n) {
                const TBytes def = defOfFrames(kTileset, std::vector<TBytes>(static_cast<size_t>(n), frameBytes(32, 32, 0)));
                TInput in;
                in.bytes = def.size();
                in.read = [def, n] {
                    TMapFrameStore store;
                    std::vector<CSprite *> sprites;
                    for (int i = 0; i < 7; ++i)
                        sprites.push_back(CSprite::Decode(numbered("t%d.def", i).c_str(), def.data(), def.size(),
                                                          store, format555()));
                    std::vector<unsigned short> target(32 * 32);
                    for (CSprite *s : sprites)
                        for (int f = 0; f < n; ++f)
                            s->DrawTile(f, 0, 0, 32, 32, target.data(), 0, 0, 32, 32, 64, false, false);
                    for (CSprite *s : sprites) {
                        store.releaseSprite(*s);
                        delete s;
                    }
                };
                return in;
            });
}

void BM_TileNamesAtOneBlock(benchmark::State &state)
{
    // Seven line tilesets (four rivers, three roads), each a member of N
    // names of its own at one 32 x 32 raw block, decoded before the timing:
    // what drawing tile 0 of each at the three sizes and both mirrorings
    // costs and keeps, as the map draws a line's first tile.
    runCase(state, "tile draws (4: names at one block)",
            "7 tilesets of N names at one 32 x 32 block, tile 0 of each drawn at 3 sizes and both mirrorings",
            [](int n) {
                struct TTilesets {
                    TMapFrameStore store;
                    std::vector<CSprite *> sprites;
                    ~TTilesets()
                    {
                        for (CSprite *s : sprites) {
                            store.releaseSprite(*s);
                            delete s;
                        }
                    }
                };
                auto sets = std::make_shared<TTilesets>();
                TInput in;
                for (int k = 0; k < 7; ++k) {
                    const std::string names = numbered("l%d", k) + "n%06d";
                    const TBytes def = defAtOneFrame(kTileset, n, frameBytes(32, 32, 0), names.c_str());
                    in.bytes += compressedSize(def);
                    sets->sprites.push_back(
                        CSprite::Decode("line.def", def.data(), def.size(), sets->store, format555()));
                }
                in.read = [sets] {
                    std::vector<unsigned short> target(32 * 32);
                    for (CSprite *s : sets->sprites)
                        for (bool flip : {false, true}) {
                            s->DrawTile(0, 0, 0, 32, 32, target.data(), 0, 0, 32, 32, 64, flip, false);
                            s->DrawTileScaled50(0, 0, 0, 16, 16, target.data(), 0, 0, 32, 32, 64, flip, false);
                            s->DrawTileScaled25(0, 0, 0, 8, 8, target.data(), 0, 0, 32, 32, 64, flip, false);
                        }
                };
                return in;
            });
}

void BM_ColourCycleTicks(benchmark::State &state)
{
    // A cycled river tileset whose tiles have all been drawn once (its
    // images made before the timing): what the ticks of one cycle cost, each
    // a colour-cycle step and a repaint of the 64 tiles in view.
    runCase(state, "tileset images (3c: colour cycling)",
            "36 ticks of a tileset of N distinct 32 x 32 frames, each a cycle step and 64 tiles drawn", [](int n) {
                const TBytes def = defOfFrames(kTileset, std::vector<TBytes>(static_cast<size_t>(n), frameBytes(32, 32, 2)));
                auto river = std::make_shared<TTwoPalettes>(def);
                std::vector<unsigned short> target(32 * 32);
                for (int f = 0; f < n; ++f)
                    river->a->DrawTile(f, 0, 0, 32, 32, target.data(), 0, 0, 32, 32, 64, false, false);
                TInput in;
                in.bytes = def.size();
                in.read = [river, n] {
                    std::vector<unsigned short> view(32 * 32);
                    for (int tick = 0; tick < 36; ++tick) {
                        river->a->ColorCycle(10, 45, -1);
                        for (int t = 0; t < 64; ++t)
                            river->a->DrawTile((t * 7) % n, 0, 0, 32, 32, view.data(), 0, 0, 32, 32, 64, false,
                                               false);
                    }
                };
                return in;
            });
}

// A frame block of side x side pixels whose rows all point at one row's
// runs. Tileset runs: every entry of the table (2 bytes a row) is 0x1F1F,
// which as an offset points into the table itself and as runs reads 32
// transparent pixels a byte (side at least 4,096). General runs: 4 bytes a
// row of table and one row of runs of 256 pixels after it.
TBytes sharedRowsFrame(int side, int encoding)
{
    std::vector<unsigned char> data;
    if (encoding == eEncodeTilesetRLE) {
        data.assign(2 * static_cast<size_t>(side), 0x1F);
    } else {
        const size_t table = 4 * static_cast<size_t>(side);
        data.resize(table);
        for (int r = 0; r < side; ++r)
            for (size_t b = 0; b < 4; ++b)
                data[static_cast<size_t>(r) * 4 + b] = static_cast<unsigned char>(table >> (8 * b));
        for (int left = side; left > 0;) {
            const int len = std::min(left, 256);
            data.push_back(1);
            data.push_back(static_cast<unsigned char>(len - 1));
            left -= len;
        }
    }
    TBytes out;
    for (int32_t v : {static_cast<int32_t>(data.size()), encoding, side, side, side, side, 0, 0})
        put32(out, v);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void BM_FrameSharedRowsCheck(benchmark::State &state)
{
    runCase(state, "sprite frames (IsWellFormed)", "a tileset frame of side N whose rows share one row's runs, in its table",
            [](int n) {
                const TBytes def = defOfFrames(kTileset, {sharedRowsFrame(n, eEncodeTilesetRLE)});
                return decodeInput(def, def.size());
            });
}

void BM_FrameSharedRowsCheckGeneral(benchmark::State &state)
{
    runCase(state, "sprite frames (IsWellFormed)", "a general frame of side N whose rows share one row's runs",
            [](int n) {
                const TBytes def = defOfFrames(kTileset, {sharedRowsFrame(n, eEncodeGeneralRLE)});
                return decodeInput(def, def.size());
            });
}

void BM_FrameSharedRowsRiverTileset(benchmark::State &state)
{
    // What start-up (loadTilesets) decodes for a clear river's tileset of
    // such frames: 64 frames of side N, each its own block.
    runCase(state, "tilesets at start-up (loadTilesets' decode)",
            "a river tileset of 64 frames of side N whose rows share their runs", [](int n) {
                const TBytes def =
                    defOfFrames(kTileset, std::vector<TBytes>(64, sharedRowsFrame(n, eEncodeTilesetRLE)));
                return decodeInput(def, compressedSize(def));
            });
}

// 1,000 draws of a 32 x 32 tile, mirrored, through the tileset's drawer
// (that of the map's cells): from a frame of side N whose rows share their
// runs (the tile is its far end), and from a plain 32 x 32 tile for
// comparison (the same at N and 8N).
void drawTilesMirrored(CSprite &s)
{
    std::vector<unsigned short> target(32 * 32);
    for (int i = 0; i < 1000; ++i)
        s.DrawTile(0, 0, 0, 32, 32, target.data(), 0, 0, 32, 32, 64, true, false);
    benchmark::DoNotOptimize(target.data());
}

void BM_FrameSharedRowsMirroredTile(benchmark::State &state)
{
    runCase(state, "tile drawing (mirrored)",
            "1,000 mirrored 32 x 32 tiles of a tileset frame of side N whose rows share their runs", [](int n) {
                const TBytes def = defOfFrames(kTileset, {sharedRowsFrame(n, eEncodeTilesetRLE)});
                return decodeInput(def, def.size(), drawTilesMirrored);
            });
}

void BM_PlainMirroredTile(benchmark::State &state)
{
    runCase(state, "tile drawing (mirrored)", "1,000 mirrored 32 x 32 tiles of a plain 32 x 32 tileset frame",
            [](int) {
                const TBytes def = defOfFrames(kTileset, {frameBytes(32, 32, eEncodeTilesetRLE)});
                return decodeInput(def, def.size(), drawTilesMirrored);
            });
}

void BM_DefaultSprite(benchmark::State &state)
{
    // N: a default sprite of 500 N entries of one frame, asked for under N
    // missing names.
    runCase(state, "default sprite (row d)", "\"default.def\" of 500 N entries of one frame, N missing names",
            [](int n) {
                const TBytes def = defAtOneFrame(kSpriteKind, 500 * n, frameBytes(1, 1, 0), "g");
                gamegen::GameFolder f;
                f.addSprite("default.def", kSpriteKind, def);
                return inFolder(
                    f,
                    [n] {
                        std::vector<CSprite *> held;
                        for (int i = 0; i < n; ++i)
                            held.push_back(ResourceManager::GetSprite(numbered("miss%d.def", i).c_str()));
                        for (CSprite *s : held)
                            ResourceManager::Dispose(s);
                    },
                    compressedSize(def));
            });
}

void BM_Masks(benchmark::State &state)
{
    runCase(state, "masks (row b: image masks)", "N image names without a mask over a compressed default.msk of N KiB",
            [](int n) {
                TBytes msk(static_cast<size_t>(n) * 1024, 0);
                msk[0] = 1;
                msk[1] = 1;
                msk[2] = 1;
                gamegen::GameFolder f;
                f.addSprite("default.msk", rtAdvMask, msk);
                return inFolder(
                    f,
                    [n] {
                        // Names no earlier read has registered.
                        static int s_run = 0;
                        const std::string prefix = "r" + std::to_string(++s_run) + "i";
                        for (int i = 0; i < n; ++i) {
                            TObjectType t;
                            t.setImageName(prefix + std::to_string(i) + ".def");
                        }
                    },
                    compressedSize(msk));
            });
}

// ----------------------------------------------------------------- directory shapes

// A folder of the case's own holding a crafted shape's two archives, opened
// and whose names are read as the row reads them (what the getters give is
// held until every name is read).
TInput shapeInput(const archiveshapes::TShape &shape, archiveshapes::EReader reader)
{
    baseFolder();
    static int s_count = 0;
    const std::string dir = (benchTempFolder() / ("shape" + std::to_string(++s_count))).string() + "/";
    std::filesystem::create_directories(dir);
    if (!archiveshapes::writeShape(shape, dir))
        benchAbort();
    TInput in;
    in.bytes = shape.bitmaps.size() + shape.sprites.size();
    // Each read opens the archives afresh: nothing learnt by the read before serves it.
    in.read = [shape, reader, dir] {
        if (!archiveshapes::openShape(dir))
            benchAbort();
        benchmark::DoNotOptimize(archiveshapes::readNames(shape, reader));
    };
    in.cleanup = [dir] {
        reopenBase();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    };
    return in;
}

// One directory shape: how the archives are made at N, and how their
// names are read.
struct TShapeRow {
    const char *reader, *input;
    archiveshapes::TShape (*make)(int);
    archiveshapes::EReader how;
};

void BM_Shape(benchmark::State &state, const TShapeRow &row)
{
    runCase(state, row.reader, row.input, [&row](int n) { return shapeInput(row.make(n), row.how); });
}

const TShapeRow kOverlappingStreams = {"archive: streams at distinct offsets",
                                       "N entries 7 bytes apart running through one body of 1 MiB, read as masks",
                                       archiveshapes::overlappingStreams, archiveshapes::eMasks};
const TShapeRow kAlternatingPictures = {
    "archive: copies of one stream in turn (GetBitmap816)",
    "N names alternating between two copies of a picture of 1 MiB",
    [](int n) { return archiveshapes::alternatingCopies(n, false); }, archiveshapes::eBitmaps};
const TShapeRow kAlternatingSprites = {"archive: copies of one stream in turn (GetSprite)",
                                       "N names alternating between two copies of a sprite",
                                       [](int n) { return archiveshapes::alternatingCopies(n, true); },
                                       archiveshapes::eSprites};
const TShapeRow kStoredLengthsPicture = {
    "archive: one offset, many stored lengths (GetBitmap816)",
    "N names at a picture of 1 MiB, each claiming its own stored length",
    [](int n) { return archiveshapes::manyStoredLengths(n, false); }, archiveshapes::eBitmaps};
const TShapeRow kStoredLengthsSprite = {"archive: one offset, many stored lengths (GetSprite)",
                                        "N names at a sprite, each claiming its own stored length",
                                        [](int n) { return archiveshapes::manyStoredLengths(n, true); },
                                        archiveshapes::eSprites};
const TShapeRow kStoredSizes = {"archive: one offset, many sizes stored as is (GetBitmap816)",
                                "N names at a picture of 64 KiB stored as is, each claiming its own size",
                                archiveshapes::manyStoredSizes, archiveshapes::eBitmaps};

// ----------------------------------------------------------------- gzip

void BM_GzipLayer(benchmark::State &state)
{
    runCase(state, "gzip layer (TGzInflateBuf)", "a gzip stream of N MiB of zeros, read whole", [](int n) {
        const std::string path = (benchTempFolder() / "zeros.gz").string();
        gzFile g = gzopen(path.c_str(), "wb6");
        const std::vector<char> block(1 << 20, 0);
        for (int i = 0; i < n; ++i)
            gzwrite(g, block.data(), static_cast<unsigned>(block.size()));
        gzclose(g);
        std::ifstream file(path, std::ios::binary);
        const std::string gz((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        TInput in;
        in.bytes = gz.size();
        in.read = [gz] {
            TMemBuf source(gz);
            TGzInflateBuf inflater(&source);
            std::vector<char> b(64 * 1024);
            while (inflater.sgetn(b.data(), static_cast<std::streamsize>(b.size())) > 0)
                ;
        };
        return in;
    });
}

} // namespace

#define CV_AMPLIFY(fn, n) BENCHMARK(fn)->Arg(n)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

CV_AMPLIFY(BM_MapHeader, 1 << 20);
CV_AMPLIFY(BM_MapRumourName, 1 << 20);
CV_AMPLIFY(BM_MapRumourCount, 2000);
CV_AMPLIFY(BM_MapEventName, 1 << 20);
CV_AMPLIFY(BM_MapEventCount, 2000);
CV_AMPLIFY(BM_MapCells, 1);
CV_AMPLIFY(BM_MapTemplateTable, 2000);
CV_AMPLIFY(BM_MapObjects, 1000);
CV_AMPLIFY(BM_MapObjectRecord, 1 << 20);
CV_AMPLIFY(BM_ClipboardObject, 1 << 20);
CV_AMPLIFY(BM_TextImport, 1 << 20);
CV_AMPLIFY(BM_LodDirectory, 20000);
CV_AMPLIFY(BM_LodMemberInflation, 64);
CV_AMPLIFY(BM_LodOneMember, 1024);
CV_AMPLIFY(BM_LodClaimingEntry, 1024);
CV_AMPLIFY(BM_LodOneByteRegions, 8000);
CV_AMPLIFY(BM_LodSquishme, 1000);
CV_AMPLIFY(BM_TextTable, 1 << 18);
CV_AMPLIFY(BM_Spreadsheet, 1 << 20);
CV_AMPLIFY(BM_SpreadsheetRows, 1 << 18);
CV_AMPLIFY(BM_EditorTexts, 1 << 20);
CV_AMPLIFY(BM_EditorTextLongLine, 1 << 20);
CV_AMPLIFY(BM_NameTable, 1 << 20);
CV_AMPLIFY(BM_RulesTable, 4096);
CV_AMPLIFY(BM_RulesTableEmptyRows, 1 << 19);
CV_AMPLIFY(BM_TemplateTable, 2000);
CV_AMPLIFY(BM_Picture8, 512);
CV_AMPLIFY(BM_Picture24, 256);
CV_AMPLIFY(BM_Palette, 1024);
CV_AMPLIFY(BM_Font, 1024);
CV_AMPLIFY(BM_SpriteDistinctFrames, 2000);
CV_AMPLIFY(BM_SpriteNamesAtOneBlock, 64);
CV_AMPLIFY(BM_SpriteTileImages, 512);
CV_AMPLIFY(BM_SpriteObjectImages, 32);
CV_AMPLIFY(BM_SpriteTileImagesDistinct, 512);
CV_AMPLIFY(BM_SpriteObjectImagesDistinct, 32);
CV_AMPLIFY(BM_SpriteObjectImagesAcrossSprites, 4);
CV_AMPLIFY(BM_ObjectPiecesTwoPalettes, 8);
CV_AMPLIFY(BM_TileImagesAcrossNames, 64);
CV_AMPLIFY(BM_TileNamesAtOneBlock, 16384);
CV_AMPLIFY(BM_ColourCycleTicks, 128);
CV_AMPLIFY(BM_FrameSharedRowsCheck, 4096);
CV_AMPLIFY(BM_FrameSharedRowsCheckGeneral, 4096);
CV_AMPLIFY(BM_FrameSharedRowsRiverTileset, 4096);
CV_AMPLIFY(BM_FrameSharedRowsMirroredTile, 4096);
CV_AMPLIFY(BM_PlainMirroredTile, 4096);
CV_AMPLIFY(BM_DefaultSprite, 8);
CV_AMPLIFY(BM_Masks, 64);
#define CV_AMPLIFY_SHAPE(row, n)                                                                                \
    BENCHMARK_CAPTURE(BM_Shape, row, row)->Arg(n)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
CV_AMPLIFY_SHAPE(kOverlappingStreams, 1000);
CV_AMPLIFY_SHAPE(kAlternatingPictures, 200);
CV_AMPLIFY_SHAPE(kAlternatingSprites, 200);
CV_AMPLIFY_SHAPE(kStoredLengthsPicture, 200);
CV_AMPLIFY_SHAPE(kStoredLengthsSprite, 200);
CV_AMPLIFY_SHAPE(kStoredSizes, 200);
CV_AMPLIFY(BM_GzipLayer, 16);
