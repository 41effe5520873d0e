/*
 * Drives one optimiser per MPI rank through a common loop and brings their states together for
 * checkpoints and the final result. The loop steps the island, reduces a row of flags by maximum,
 * sums the evaluations, exchanges bests when an island calls for it, and then stops or goes round
 * again. A resume has to come before the run, since it replaces the island's state. The ranks must
 * reach the same MPI calls in the same order, so a failure on one rank is first turned into text
 * and then thrown on all of them together. Rank 0 alone reads the checkpoint file, hands over the
 * text to save, keeps the time and reports progress.
 */
#include "varnoke/islands/island_job.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "varnoke/islands/schedule.h"

namespace varnoke {

namespace {

// Throws, on every rank, the message of the lowest rank whose message is
// not empty; returns on every rank when all are empty.
void throwTogether(MPI_Comm communicator, const std::string& message) {
  int rank = 0;
  int size = 1;
  MPI_Comm_rank(communicator, &rank);
  MPI_Comm_size(communicator, &size);
  // A rank without a message offers size, which is above every rank, so the minimum is the lowest
  // failing rank. Of three ranks where 1 and 2 fail, the offers are 3, 1 and 2, and rank 1's
  // message is thrown.
  const int mine = message.empty() ? size : rank;
  int first = size;
  MPI_Allreduce(&mine, &first, 1, MPI_INT, MPI_MIN, communicator);
  if (first == size) return;
  int length = static_cast<int>(message.size());
  MPI_Bcast(&length, 1, MPI_INT, first, communicator);
  std::string text = message;
  text.resize(static_cast<std::size_t>(length));
  MPI_Bcast(&text[0], length, MPI_CHAR, first, communicator);
  throw std::runtime_error(text);
}

// Why the exception being handled was thrown, in words; called in a
// catch (...) handler. Whatever a rank throws alone becomes a message that
// throwTogether passes on, so that no rank leaves a collective that the
// others wait in.
std::string currentFailure() {
  try {
    // Rethrows the exception in flight to sort it by type; with none being handled this would end
    // the program.
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

// A rank's best as doubles: 1 and the value and the point, or 0 and
// zeros when it has none.
std::vector<double> packBest(const Island& island) {
  // The length depends on the dimension alone, not on whether there is a best, because the
  // exchanges need equal counts from all ranks.
  std::vector<double> packed(island.dimension() + 2, 0.0);
  if (island.hasBest()) {
    packed[0] = 1.0;
    packed[1] = island.bestValue();
    std::copy(island.bestPoint().begin(), island.bestPoint().end(), packed.begin() + 2);
  }
  return packed;
}

// Whether a packed best beats another, NaN never being a best.
bool beats(double value, bool hasOther, double other) {
  return !std::isnan(value) && (!hasOther || value < other);
}

// A file into text, but no more than its first largest + 1 bytes (a block
// more at most), so that a file of any length, /dev/zero included, costs
// no more memory than the longest one the caller takes. Returns empty, or
// "cannot read FILE: REASON" with the system's reason.
std::string readAtMost(const std::string& path, std::size_t largest, std::string& text) {
  const auto failure = [&path](int error) {
    return "cannot read " + path + ": " + std::strerror(error);
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return failure(errno);
  char buffer[65536];
  std::size_t got = 0;
  while (text.size() <= largest && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  // The reason is taken before fclose, which may change errno.
  const int error = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  return error != 0 ? failure(error) : std::string();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Flags of one step, reduced by maximum.
enum Flag {
  stopFlag,
  checkpointFlag,
  exchangeFlag,
  // Set while this island has budget left, so a maximum of 0 means that all budgets are spent.
  activeFlag,
  hasBestFlag,
  // The best value negated, so that a maximum finds the minimum: bests 3 and 5 go in as -3 and -5,
  // and -3 comes out.
  minusBest,
  failedFlag,
  flagCount
};

// Values of the stop flag; the larger wins, as the time limit comes before
// an interrupt.
constexpr double stopForInterrupt = 1.0;
constexpr double stopForTime = 2.0;

}  // namespace

IslandJob::IslandJob(MPI_Comm communicator, Island& island, IslandJobSettings settings)
    : communicator_(communicator), island_(island), settings_(std::move(settings)) {
  MPI_Comm_rank(communicator_, &rank_);
  MPI_Comm_size(communicator_, &size_);
  // Reads the member, as the parameter's contents have been moved away. With the islands equal to
  // the ranks, a checkpoint that matches this run holds one state per rank, which resume relies on
  // when it indexes them.
  if (settings_.run.islands != size_ || settings_.run.exchangeEvery < 1) {
    throw std::invalid_argument("island job: the islands must be the ranks, the interval >= 1");
  }
  budget_ = islandBudget(settings_.maxEvaluations, rank_, size_);
}

void IslandJob::resume(const std::string& path) {
  std::string error;
  std::vector<std::string> states;
  if (rank_ == 0) {
    try {
      const std::size_t largest = largestCheckpointSize(settings_.run, island_.largestStateSize());
      std::string text;
      error = readAtMost(path, largest, text);
      if (error.empty() && text.size() > largest) {
        error = "checkpoint " + path + " is longer than a checkpoint of this run can be (" +
                std::to_string(largest) + " bytes)";
      } else if (error.empty()) {
        states = readCheckpoint(text, settings_.run);
      }
    } catch (const std::runtime_error& e) {
      // The messages of readCheckpoint start with a verb ("is damaged ..."), so they follow the
      // path without a colon.
      error = "checkpoint " + path + " " + e.what();
    } catch (...) {
      error = "checkpoint " + path + ": " + currentFailure();
    }
  }
  // The other ranks wait here while rank 0 reads. Past this point the error is empty on all ranks
  // and can be used again for the restore.
  throwTogether(communicator_, error);

  // Scatter the states: their lengths first.
  std::vector<int> lengths(static_cast<std::size_t>(size_));
  std::vector<int> offsets(static_cast<std::size_t>(size_));
  std::string all;
  for (int r = 0; r < size_ && rank_ == 0; ++r) {
    lengths[static_cast<std::size_t>(r)] =
        static_cast<int>(states[static_cast<std::size_t>(r)].size());
    offsets[static_cast<std::size_t>(r)] = static_cast<int>(all.size());
    all += states[static_cast<std::size_t>(r)];
  }
  int length = 0;
  // Each rank needs its own length before it can size the buffer for the text that follows.
  MPI_Scatter(lengths.data(), 1, MPI_INT, &length, 1, MPI_INT, 0, communicator_);
  std::string state(static_cast<std::size_t>(length), '\0');
  MPI_Scatterv(all.data(), lengths.data(), offsets.data(), MPI_CHAR, &state[0], length, MPI_CHAR, 0,
               communicator_);
  try {
    island_.restore(state);
  } catch (...) {
    error = "checkpoint " + path + ", island " + std::to_string(rank_) + ": " + currentFailure();
  }
  throwTogether(communicator_, error);
}

JobResult IslandJob::run(const std::atomic<bool>& interrupted,
                         const std::function<void(const JobProgress&)>& progress,
                         const std::function<void(const std::string&)>& warn) {
  const auto start = std::chrono::steady_clock::now();
  JobResult result;
  // Must come out the same on all ranks, although only rank 0 calls the function: writing a
  // checkpoint is collective, and a rank that skipped it would leave the others waiting.
  const bool checkpoints = static_cast<bool>(settings_.saveCheckpoint);
  if (checkpoints) throwTogether(communicator_, writeCheckpoint());
  double lastCheckpoint = 0.0;
  JobProgress now;
  for (;;) {
    const std::uint64_t before = island_.evaluations();
    std::string failure;
    try {
      // An island that has spent its budget makes no step but stays in the loop, because the
      // reductions below need every rank. Restored evaluations count against the budget too.
      if (before < budget_) island_.step(budget_ - before);
    } catch (...) {
      failure = "island " + std::to_string(rank_) + ": " + currentFailure();
    }
    const std::uint64_t after = island_.evaluations();

    double flags[flagCount] = {};
    flags[failedFlag] = failure.empty() ? 0.0 : 1.0;
    if (interrupted.load()) flags[stopFlag] = stopForInterrupt;
    // Only rank 0 looks at the clock, so ranks whose clocks differ still take the same decision.
    if (rank_ == 0) {
      const double seconds = secondsSince(start);
      if (seconds >= settings_.seconds) flags[stopFlag] = stopForTime;
      flags[checkpointFlag] = checkpoints && seconds - lastCheckpoint >= settings_.checkpointEvery;
    }
    flags[exchangeFlag] = passesExchange(before, after, settings_.run.exchangeEvery);
    flags[activeFlag] = after < budget_;
    // NaN is kept out of the reduction, where a maximum has no clear meaning for it. A best of
    // plus infinity and no best at all both give minus infinity below, and only hasBestFlag tells
    // them apart.
    if (island_.hasBest() && !std::isnan(island_.bestValue())) {
      flags[hasBestFlag] = 1.0;
      flags[minusBest] = -island_.bestValue();
    } else {
      flags[minusBest] = -std::numeric_limits<double>::infinity();
    }
    double agreed[flagCount];
    MPI_Allreduce(flags, agreed, flagCount, MPI_DOUBLE, MPI_MAX, communicator_);
    // At least one rank has a message here, so this call throws on all of them. The extra
    // reduction is paid only after a failure.
    if (agreed[failedFlag] != 0.0) throwTogether(communicator_, failure);
    std::uint64_t evaluations = 0;
    // Summed as integers and apart from the flags: it needs another operation, and a double is
    // exact only up to 2^53.
    MPI_Allreduce(&after, &evaluations, 1, MPI_UINT64_T, MPI_SUM, communicator_);

    // Comes before any checkpoint of this step. A resumed island starts with its evaluations
    // already past the multiple, so an exchange not yet in the saved state would never be made up.
    if (agreed[exchangeFlag] != 0.0) exchange();

    const bool hasBest = agreed[hasBestFlag] != 0.0;
    const double best = -agreed[minusBest];
    if (rank_ == 0) {
      // Compares with the best of the step before, so it must precede the assignments below. After
      // a resume the first step with a best counts as improved, since the progress starts out
      // empty.
      now.improved = hasBest && (!now.hasBest || best < now.best);
      now.hasBest = hasBest;
      now.best = best;
      now.evaluations = evaluations;
      now.seconds = secondsSince(start);
      progress(now);
    }
    result.evaluations = evaluations;
    // The order of these tests is the order of precedence when several reasons hold in one step.
    if (agreed[activeFlag] == 0.0) {
      result.end = StopReason::budget;
    } else if (hasBest && best <= settings_.target) {
      result.end = StopReason::target;
    } else if (agreed[stopFlag] == stopForTime) {
      result.end = StopReason::time;
    } else if (agreed[stopFlag] == stopForInterrupt) {
      result.end = StopReason::interrupted;
    } else {
      if (agreed[checkpointFlag] != 0.0) {
        result.checkpointError = writeCheckpoint();
        if (!result.checkpointError.empty()) warn(result.checkpointError);
        // Measured after the write, so a slow write does not use up the next interval. A failed
        // one also waits a full interval before the next try.
        if (rank_ == 0) lastCheckpoint = secondsSince(start);
      }
      continue;
    }
    break;
  }
  if (checkpoints) {
    result.checkpointError = writeCheckpoint();
    if (!result.checkpointError.empty()) warn(result.checkpointError);
  }
  gatherBest(result.hasBest, result.value, result.point);
  return result;
}

void IslandJob::exchange() {
  const std::vector<int> sources = migrationSources(rank_, size_, settings_.run.topology);
  // Has to hold on all ranks or on none, as the transfers below need each of them.
  if (sources.empty()) return;
  // Packed before anything is taken in, so in a ring a best moves one island per exchange: from
  // rank 0 to 1 in the first, and on to 2 in the next.
  const std::vector<double> mine = packBest(island_);
  const int count = static_cast<int>(mine.size());
  std::vector<double> received;
  if (settings_.run.topology == Topology::ring) {
    received.resize(mine.size());
    // Sending and receiving in one call keeps the ring from deadlocking with every rank blocked in
    // a send. The last rank wraps round: of three, rank 2 sends to 0.
    MPI_Sendrecv(mine.data(), count, MPI_DOUBLE, (rank_ + 1) % size_, 0, received.data(), count,
                 MPI_DOUBLE, sources[0], 0, communicator_, MPI_STATUS_IGNORE);
  } else {
    std::vector<double> all(mine.size() * static_cast<std::size_t>(size_));
    MPI_Allgather(mine.data(), count, MPI_DOUBLE, all.data(), count, MPI_DOUBLE, communicator_);
    for (int source : sources) {
      const auto from = all.begin() + static_cast<std::ptrdiff_t>(source) * count;
      received.insert(received.end(), from, from + count);
    }
  }
  // Walks over packed bests of equal length. With two coordinates each takes four doubles (mark,
  // value, x0, x1), so the second starts at 4.
  for (std::size_t at = 0; at < received.size(); at += mine.size()) {
    if (received[at] == 0.0) continue;
    const std::vector<double> point(received.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                                    received.begin() + static_cast<std::ptrdiff_t>(at) + count);
    island_.inject(point, received[at + 1]);
  }
}

std::string IslandJob::writeCheckpoint() {
  std::string state;
  std::string failure;
  try {
    state = island_.state();
  } catch (...) {
    failure = "island " + std::to_string(rank_) + ": " + currentFailure();
  }
  // An island that cannot give its state fails the whole job, whereas a failed save below is only
  // returned, and only on rank 0.
  throwTogether(communicator_, failure);
  const std::vector<std::string> states = gather(state);
  if (rank_ != 0) return {};
  try {
    settings_.saveCheckpoint(checkpointText(settings_.run, states));
  } catch (const std::runtime_error& e) {
    return e.what();
  } catch (...) {
    return "cannot write the checkpoint: " + currentFailure();
  }
  return {};
}

std::vector<std::string> IslandJob::gather(const std::string& text) const {
  const int length = static_cast<int>(text.size());
  std::vector<int> lengths(static_cast<std::size_t>(size_));
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, communicator_);
  std::vector<int> offsets(static_cast<std::size_t>(size_));
  std::size_t total = 0;
  for (int r = 0; r < size_ && rank_ == 0; ++r) {
    // The offset is the sum of the lengths before it: lengths 3, 0 and 2 give offsets 0, 3 and 3,
    // and an empty text comes back as an empty entry.
    offsets[static_cast<std::size_t>(r)] = static_cast<int>(total);
    total += static_cast<std::size_t>(lengths[static_cast<std::size_t>(r)]);
  }
  std::string all(total, '\0');
  MPI_Gatherv(text.data(), length, MPI_CHAR, &all[0], lengths.data(), offsets.data(), MPI_CHAR, 0,
              communicator_);
  std::vector<std::string> texts;
  for (int r = 0; r < size_ && rank_ == 0; ++r) {
    texts.push_back(all.substr(static_cast<std::size_t>(offsets[static_cast<std::size_t>(r)]),
                               static_cast<std::size_t>(lengths[static_cast<std::size_t>(r)])));
  }
  return texts;
}

// The best of all islands: the lowest value, the lowest rank among equal
// ones, so that the result does not depend on the order messages arrive.
void IslandJob::gatherBest(bool& hasBest, double& value, std::vector<double>& point) const {
  const std::vector<double> mine = packBest(island_);
  const int count = static_cast<int>(mine.size());
  std::vector<double> all(mine.size() * static_cast<std::size_t>(size_));
  MPI_Allgather(mine.data(), count, MPI_DOUBLE, all.data(), count, MPI_DOUBLE, communicator_);
  hasBest = false;
  for (int r = 0; r < size_; ++r) {
    const auto from = all.begin() + static_cast<std::ptrdiff_t>(r) * count;
    // Equal values do not beat, so walking up the ranks keeps the lowest one: of values 2, 1 and
    // 1, rank 1 wins.
    if (from[0] == 0.0 || !beats(from[1], hasBest, value)) continue;
    hasBest = true;
    value = from[1];
    point.assign(from + 2, from + count);
  }
}

}  // namespace varnoke
