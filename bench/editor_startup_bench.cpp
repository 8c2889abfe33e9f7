// Start-up of the editor on the demo game folder, on the display of
// $DISPLAY (run it under xvfb-run):
// - Exec: from exec of the program to its shown main window (the X server
//   lists it), the program ended by closing the window; as a ratio to exec
//   of a program that only initialises GTK and ends ("--help", which ends
//   right after the display is opened and the options are read).
// - Exec with a map: the same with a maximal map named on the command line
//   (144 x 144 cells on two levels, about 2,000 objects from the seeded map
//   builder), so the time includes opening it; as a ratio to the start-up
//   on a new map.
// - the steps of the start-up in this process, each on its own: opening the
//   display, building the interface tree from the description, opening the
//   archives, the interface texts, and the rules tables; where the time of
//   the exec goes.
//
// The game folder is $CV_BENCH_GAME_DIR, else the generated test folder,
// else one written now by the generator; it is made absolute, since the
// editor runs in its source folder and finds the game along PATH. A child
// that shows any other window than its main window (the question for the
// game folder, a message box) is ended at once and the case fails with that
// window's title instead of waiting for a window that never comes.
#include "BenchGameFolder.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"
#include "support/gui/GuiTest.h"

#include "MapFile.h"

#include "GameRules.h"
#include "MapEditorText.h"
#include "ResourceManager.h"
#include "TextResource.h"
#include "mapeditor.h"
#include "resource.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kMainWindowTitle[] = "Corvanth Map Editor";

// The game folder, absolute, with a trailing '/'; empty (with the reason in
// *error) when the folder named by CV_BENCH_GAME_DIR lacks the archives.
std::string gameFolder(std::string *error = nullptr)
{
    static std::string folder, why;
    if (folder.empty() && why.empty()) {
        const char *env = std::getenv("CV_BENCH_GAME_DIR");
        std::string base;
        if (env && *env) {
            base = env;
            if (!std::filesystem::exists(base + "/corvanth") || !std::filesystem::exists(base + "/data/cvbitmap.lod") ||
                !std::filesystem::exists(base + "/data/cvsprite.lod"))
                why = "CV_BENCH_GAME_DIR=" + base + " holds no game folder (corvanth, data/*.lod)";
        } else {
            if (!std::getenv("CV_TEST_GAME_DIR"))
                ::setenv("CV_TEST_GAME_DIR", CV_TEST_GAME_DIR, 1);
            base = benchGameBase("editor_startup_bench");
        }
        if (why.empty())
            folder = std::filesystem::absolute(base).lexically_normal().string() + "/";
    }
    if (error)
        *error = why;
    return folder;
}

TProgramSpec editorSpec(std::vector<std::string> args)
{
    TProgramSpec spec;
    spec.args = {editorProgram()};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.workDir = editorSourceFolder();
    spec.env = {"PATH=" + gameFolder() + ":/usr/bin:/bin"};
    return spec;
}

double helpSeconds = 0;
double newMapSeconds = 0;

// Waits until the program shows its main window (its X id) or any other
// window first (0, with that window's title in *other), or the time is up
// (0, *other empty).
unsigned long waitForMainWindow(int pid, std::string *other, unsigned timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<std::string> titles = topLevelWindows(pid);
        if (std::find(titles.begin(), titles.end(), kMainWindowTitle) != titles.end())
            return waitForTopLevel(pid, kMainWindowTitle, 1000);
        if (!titles.empty()) {
            *other = titles.front();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

// Seconds from exec to the shown main window; the program is then closed
// and must end by itself with status 0. On failure the case is skipped
// with the reason and 0 returned.
double execToShown(benchmark::State &state, const std::vector<std::string> &args)
{
    std::string error;
    if (gameFolder(&error).empty()) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    double shown = 0;
    std::string other;
    TProgramSpec spec = editorSpec(args);
    spec.timeoutMs = 30000;
    const auto t0 = std::chrono::steady_clock::now();
    spec.meanwhile = [&](int pid) {
        const unsigned long w = waitForMainWindow(pid, &other, 20000);
        shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (w)
            sendDeleteWindow(w);
        else
            ::kill(pid, SIGKILL);  // it waits for an answer that no one gives
    };
    const TProgramRun run = runProgram(spec);
    if (!other.empty())
        error = "the editor showed \"" + other + "\" instead of its main window";
    else if (run.timedOut || !run.exited)
        error = "the editor did not show its main window and end";
    else if (run.status != 0)
        error = "the editor ended with status " + std::to_string(run.status) + ": " + run.err;
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    return shown;
}

void BM_ExecHelpOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        TProgramRun run = runProgram(editorSpec({"--help"}));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!run.exited || run.status != 0) {
            state.SkipWithError("--help failed");
            break;  // a skipped case leaves its loop only by a break
        }
        helpSeconds = s;
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ExecHelpOnly)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ExecToShownMainWindow(benchmark::State &state)
{
    // One start untimed first: the first exec of the editor also reads its
    // program and libraries from the disk.
    execToShown(state, {"--no-splash"});
    if (state.error_occurred())
        return;
    double total = 0;
    for (auto _ : state) {
        const double shown = execToShown(state, {"--no-splash"});
        if (state.error_occurred())
            return;
        total += shown;
        state.SetIterationTime(shown);
    }
    newMapSeconds = total / static_cast<double>(state.iterations());
    if (helpSeconds > 0)
        state.counters["x_help_exec"] = newMapSeconds / helpSeconds;
}
BENCHMARK(BM_ExecToShownMainWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The maximal map, written once as a map file in the benchmark's temporary
// folder (every repetition of a case opens it); "" when it cannot be made.
std::string maximalMapFile()
{
    static std::string path;
    if (!path.empty())
        return path;
    ResourceManager::SetPath((gameFolder() + "data/").c_str());
    if (!ResourceManager::Open(true, true))
        return path;
    ResourceManager::SetPixelFormat(0x7c00, 0x3e0, 0x1f);
    SText::initialize();
    loadGameRules();
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map = buildSeededMap(&client, &factory, 3, true, 2000, 7);
    customiseMapObjects(&map, 7);
    const std::string file = (benchTempFolder() / "maximal.cvm").string();
    try {
        writeMapFile(map, file);
    } catch (const std::exception &) {
        return path;
    }
    path = file;
    return path;
}

void BM_ExecWithMaximalMapToShownMainWindow(benchmark::State &state)
{
    const std::string file = maximalMapFile();
    if (file.empty()) {
        state.SkipWithError("the maximal map could not be written");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double shown = execToShown(state, {"--no-splash", file});
        if (state.error_occurred())
            return;
        total += shown;
        state.SetIterationTime(shown);
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (newMapSeconds > 0)
        state.counters["x_new_map_start"] = mean / newMapSeconds;
    if (helpSeconds > 0)
        state.counters["x_help_exec"] = mean / helpSeconds;
}
BENCHMARK(BM_ExecWithMaximalMapToShownMainWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StepInterfaceTree(benchmark::State &state)
{
    requireDisplay();
    if (chdir(editorSourceFolder().c_str()) != 0)
        state.SkipWithError("no editor folder");
    for (auto _ : state) {
        std::string error;
        GladeXML *xml = grabWidgetTree(kGladeFileName, nullptr, &error);
        if (!xml) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        gtk_widget_destroy(glade_xml_get_widget(xml, "MainWindow"));
        g_object_unref(xml);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepInterfaceTree)->Unit(benchmark::kMillisecond);

void BM_StepOpenArchives(benchmark::State &state)
{
    const std::string data = gameFolder() + "data/";
    for (auto _ : state) {
        ResourceManager::Close();
        ResourceManager::SetPath(data.c_str());
        if (!ResourceManager::Open(true, true)) {
            state.SkipWithError(("cannot open the archives in " + data).c_str());
            break;
        }
    }
    ResourceManager::SetPixelFormat(0x7c00, 0x3e0, 0x1f);
}
BENCHMARK(BM_StepOpenArchives)->Unit(benchmark::kMillisecond);

void BM_StepInterfaceTexts(benchmark::State &state)
{
    for (auto _ : state) {
        TResourcePtr<TTextResource> member(ResourceManager::GetText("editor.txt"));
        SText::loadFrom(*member.get());
        state.PauseTiming();
        member = TResourcePtr<TTextResource>(nullptr);
        ResourceManager::Expunge();  // read from the archive each time, as at start-up
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepInterfaceTexts)->Unit(benchmark::kMillisecond);

void BM_StepRulesTables(benchmark::State &state)
{
    for (auto _ : state) {
        loadGameRules();
        state.PauseTiming();
        ResourceManager::Expunge();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepRulesTables)->Unit(benchmark::kMillisecond);

} // namespace
