// Opening the hero property sheet on the display of $DISPLAY (run it under
// xvfb-run at depth 24, for example
//   xvfb-run -s "-screen 0 1280x1024x24" build/bench/editor_herosheet_bench)
// with the generated game folder: constructing the sheet and filling every
// page (the 130 portraits, the seven creature lists of 119 rows, the
// experience, patrol, owner and identity lists), as the map view does before
// the sheet's window is shown.
// - FirstOpen: the portraits drawn from the archive's bitmaps (the first
//   sheet of a run);
// - Open: every later sheet (the portraits are kept for the run).
// Counter "ratio": a memcpy of the 130 portraits' 16-bit pixels, against
// the open.
#include "support/gui/GuiTest.h"

#include "BenchCompare.h"
#include "HeroPropsGeneralPage.h"
#include "HeroPropsSheet.h"

#include "Hero.h"
#include "support/TestObjectFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double openSheet()
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 3), TPlayer(0), 2u);
    hero.setBCustomArmy(true);
    TArmy army;
    army[0] = TCreatureStack(TCreatureType(10), 20);
    hero.setArmy(army);
    const auto t0 = std::chrono::steady_clock::now();
    {
        TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0xff), {0u, 1u, 4u, 5u});
        sheet.OnInitDialog();
    }
    const double t = seconds(t0);
    pumpPending();
    return t;
}

double copyPortraits()
{
    static std::vector<unsigned short> from(130u * 58u * 64u, 0x1234), to(from.size());
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::DoNotOptimize(to.data());
    return seconds(t0);
}

void setUp()
{
    requireDisplay();
    startEditorForTests();
}

void BM_HeroSheetFirstOpen(benchmark::State &state)
{
    setUp();
    compareWithBaseline(state, 0, [] {
        releaseHeroPortraits();
        return openSheet();
    }, copyPortraits);
    state.counters["depth"] = displayDepth();
}
BENCHMARK(BM_HeroSheetFirstOpen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_HeroSheetOpen(benchmark::State &state)
{
    setUp();
    openSheet();
    compareWithBaseline(state, 0, openSheet, copyPortraits);
    state.counters["depth"] = displayDepth();
}
BENCHMARK(BM_HeroSheetOpen)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
