// Cost of reading outside data: rich text made of many '<' (once quadratic,
// now linear), the same text read again unchanged (no parse), and the
// checked JSON reader on a long flat document.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/ui/Text.h"

namespace {

void BM_RichTextOfLessThans(benchmark::State& state) {
  const std::string s(size_t(state.range(0)), '<');
  for (auto _ : state) benchmark::DoNotOptimize(ke::Text::StripTags(s));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichTextOfLessThans)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_UnchangedTextRuns(benchmark::State& state) {
  ke::Text text;
  text.text = std::string(size_t(state.range(0)), '<') + "<color=red>x</color>";
  text.Runs();
  for (auto _ : state) benchmark::DoNotOptimize(text.Runs().size());
}
BENCHMARK(BM_UnchangedTextRuns)->Arg(1 << 16);

void BM_CheckedJsonParse(benchmark::State& state) {
  std::string doc = "[";
  for (int i = 0; i < state.range(0); ++i) doc += (i ? "," : "") + std::string("{\"name\":\"n\",\"layer\":3}");
  doc += "]";
  for (auto _ : state) {
    nlohmann::json j;
    std::string err;
    benchmark::DoNotOptimize(ke::ParseJsonText(doc, "bench.json", j, err));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_CheckedJsonParse)->Arg(10000);

}  // namespace
