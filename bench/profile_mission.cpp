// Evaluates box candidates over and over, for a profiler to watch (perf
// record, valgrind --tool=callgrind), and prints a digest of the objectives'
// bits, so that two builds, or the single evaluation and the batch, can be
// checked for bit-identical results.
//
// Usage: varnoke_profile_mission [candidates [rounds [threads]]]   (default 1024 100)
//   without threads: one TrajectoryEvaluator, one candidate after the other;
//   threads T >= 1: a BatchEvaluator of T threads.
//        varnoke_profile_mission --text candidates FILE
//   writes the same candidates to FILE as varnoke eval reads them (17
//   significant digits, which read back as the same doubles), so that the
//   command and the in-process batch can be timed on the same vectors.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "varnoke/batch/evaluate_many.h"
#include "varnoke/mission/mission.h"
#include "varnoke/mission/search_box.h"
#include "varnoke/trajectory/evaluator.h"

namespace {

int writeText(std::size_t count, const char* path) {
  std::vector<double> columns;
  varnoke::drawBoxCandidates(count, 20260101, columns);
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return 1;
  for (std::size_t j = 0; j < count; ++j) {
    for (int k = 0; k < varnoke::missionVectorSize; ++k) {
      std::fprintf(file, k == 0 ? "%.17g" : " %.17g", columns[j * varnoke::missionVectorSize + k]);
    }
    std::fputc('\n', file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--text") == 0) {
    return writeText(std::strtoull(argv[2], nullptr, 10), argv[3]);
  }
  const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
  const long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100;
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
  std::vector<double> columns;
  varnoke::drawBoxCandidates(count, 20260101, columns);

  varnoke::TrajectoryEvaluator evaluator(varnoke::missionProblem());
  std::unique_ptr<varnoke::BatchEvaluator> batch;
  if (threads != 0)
    batch = std::make_unique<varnoke::BatchEvaluator>(varnoke::missionProblem(), threads);
  std::vector<double> objectives(count);
  for (long round = 0; round < rounds; ++round) {
    if (batch) {
      batch->evaluate(columns.data(), count, objectives.data());
      continue;
    }
    for (std::size_t j = 0; j < count; ++j) {
      const double* column = columns.data() + j * varnoke::missionVectorSize;
      objectives[j] = evaluator.objective({column, varnoke::missionVectorSize});
    }
  }
  std::uint64_t digest = 14695981039346656037u;  // FNV-1a over the objectives' bits
  for (const double objective : objectives) {
    std::uint64_t bits;
    std::memcpy(&bits, &objective, sizeof bits);
    for (int byte = 0; byte < 8; ++byte) {
      digest = (digest ^ ((bits >> (8 * byte)) & 0xff)) * 1099511628211u;
    }
  }
  std::printf("%zu candidates, %ld rounds, objective digest %016llx\n", count, rounds,
              static_cast<unsigned long long>(digest));
  return 0;
}
