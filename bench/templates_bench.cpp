// Reading template tables costs time linear in their size.
//
// BM_MapBodyTemplateTable/N reads a map body whose template table names N
// distinct images, and one that names 8N, each into an empty image registry
// (as the first map opened in a run: every image's mask member is looked up
// in the generated game folder). BM_TemplateMemberCountLine/N loads a
// template table member whose count line starts with N blanks, and one
// with 8N. Counter "ratio_8n_vs_n" = the 8N time / the N time (goal: about
// 8, linear; a cost that grows with the square of N gives about 64);
// "ns_per_item" the 8N time per template or blank. The iteration time is
// the 8N read's.

#include "support/MapBodyBuilder.h"

#include "BenchGameFolder.h"
#include "GameMap.h"
#include "ObjectType.h"
#include "TextResource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs the read of n and of 8n items once per iteration; read(k) returns
// its own time.
void reportGrowth(benchmark::State &state, const std::function<double(int)> &read)
{
    const int n = static_cast<int>(state.range(0));
    double small = 0, large = 0;
    for (auto _ : state) {
        small += read(n);
        const double t = read(8 * n);
        state.SetIterationTime(t);
        large += t;
    }
    state.counters["ratio_8n_vs_n"] = small > 0 ? large / small : 0;
    state.counters["ns_per_item"] = large * 1e9 / (8.0 * n) / static_cast<double>(state.iterations());
}

// A body without objects whose template table names n distinct images.
std::string templateTableBody(int n)
{
    TMapBodySpec spec;
    const TObjectType plain;
    for (int i = 0; i < n; ++i)
        spec.templates.push_back(templateRecordWithImage(plain, "distinct" + std::to_string(i) + ".def"));
    return spec.bytes();
}

double readTemplateTable(const std::string &body)
{
    // No template outlives a read, so the registry may start afresh.
    TObjectType::_forgetImages();
    auto t0 = std::chrono::steady_clock::now();
    const TGameMap map = readMapBody(body);
    const double t = seconds(t0);
    benchmark::DoNotOptimize(map.getWidth());
    if (getNumImageNames() == 0)
        benchAbort();
    return t;
}

void BM_MapBodyTemplateTable(benchmark::State &state)
{
    loadBenchGameData("templates-bench");
    const int n = static_cast<int>(state.range(0));
    const std::string small = templateTableBody(n), large = templateTableBody(8 * n);
    reportGrowth(state, [&](int k) { return readTemplateTable(k == n ? small : large); });
}

// A member of one template whose count line starts with n blanks.
std::string countLineMember(int n)
{
    const std::string passable(48, '1'), trigger(48, '0'), terrains(9, '1'), recommended(9, '0');
    return std::string(static_cast<std::size_t>(n), ' ') + "1\r\nblanks.def " + passable + " " + trigger + " " +
           terrains + " " + recommended + " 0 0 0 0\r\n";
}

double loadCountLineMember(const std::string &bytes)
{
    const TTextResource member("blanks.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    TObjectTypeTable table;
    auto t0 = std::chrono::steady_clock::now();
    table.loadFrom(member, "blanks.txt");
    const double t = seconds(t0);
    if (table.size() != 1)
        benchAbort();
    return t;
}

void BM_TemplateMemberCountLine(benchmark::State &state)
{
    loadBenchGameData("templates-bench");
    const int n = static_cast<int>(state.range(0));
    const std::string small = countLineMember(n), large = countLineMember(8 * n);
    reportGrowth(state, [&](int k) { return loadCountLineMember(k == n ? small : large); });
}

} // namespace

BENCHMARK(BM_MapBodyTemplateTable)->Arg(2500)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateMemberCountLine)->Arg(8192)->Arg(65536)->UseManualTime()->Unit(benchmark::kMillisecond);
