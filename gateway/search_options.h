// The name, value pairs that the search entry points share (varnoke_optimize
// and varnoke_pareto): 'problem', 'seed', 'max_evals', 'time' and 'threads',
// read into plain numbers, since the host's error call never returns and no
// object with a destructor may be alive at one.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "gateway/problem_file_input.h"
#include "gateway/real_double_input.h"
#include "mex.h"

// Room for an option's message, and for the problem loader's.
using OptionMessage = char[problemMessageSize];

// The shared options, as the commands' options.
struct SearchOptions {
  double seed = 1;
  double maxEvaluations = 50000000;
  double seconds = std::numeric_limits<double>::infinity();
  double threads = 0;                // 0: one per CPU this process may use
  const mxArray* problem = nullptr;  // the problem file's name; nullptr: the mission
};

// What an entry point's reader of its own options made of a pair.
enum class OwnOption {
  notOwn,  // not one of its names
  read,    // read into its options
  wrong,   // the value is wrong; the message says why
};

// The message for an option whose value is out of its range.
inline const char* badOptionValue(OptionMessage& message, const char* name, const char* expected) {
  std::snprintf(message, sizeof message, "Expected %s for '%s'", expected, name);
  return message;
}

inline bool isOneRealDouble(const mxArray* given) {
  return isRealFullDouble(given) && mxGetM(given) * mxGetN(given) == 1;
}

inline bool isWhole(double value, double low, double high) {
  return value == std::floor(value) && value >= low && value <= high;
}

// A number option: its name, the values it takes and the words for them.
struct NumberOption {
  const char* name;
  bool (*valid)(double value);
  const char* expected;
  double SearchOptions::*value;
};

inline const NumberOption sharedNumberOptions[] = {
    {"seed", [](double v) { return isWhole(v, 0, 9007199254740992.0); }, "a whole number >= 0",
     &SearchOptions::seed},
    {"max_evals", [](double v) { return isWhole(v, 1, 9007199254740992.0); }, "a whole number >= 1",
     &SearchOptions::maxEvaluations},
    {"time", [](double v) { return v > 0 && std::isfinite(v); }, "seconds above 0",
     &SearchOptions::seconds},
    {"threads", [](double v) { return isWhole(v, 1, 65536); }, "a whole number from 1 to 65536",
     &SearchOptions::threads},
};

// Reads the name, value pairs into options; returns the message of the
// first pair that is wrong, or nullptr. names lists every option name for
// the messages. Each pair's name is checked first, then 'problem' is taken
// as given (read, and checked, when the search starts), then
// own(name, given) reads the entry point's own options; any other value must
// be one real double, and then one of the shared options.
template <typename Own>
const char* readSearchOptions(int nrhs, const mxArray* prhs[], const char* names,
                              OptionMessage& message, SearchOptions& options, Own own) {
  char name[32];
  for (int k = 0; k < nrhs; k += 2) {
    if (!mxIsChar(prhs[k]) || mxGetString(prhs[k], name, sizeof name) != 0) {
      std::snprintf(message, sizeof message, "Expected an option name: %s", names);
      return message;
    }
    const mxArray* given = prhs[k + 1];
    if (std::strcmp(name, "problem") == 0) {
      options.problem = given;
      continue;
    }
    const OwnOption read = own(name, given);
    if (read == OwnOption::wrong) return message;
    if (read == OwnOption::read) continue;
    if (!isOneRealDouble(given)) return badOptionValue(message, name, "one real double");
    const NumberOption* option = nullptr;
    for (const NumberOption& shared : sharedNumberOptions) {
      if (std::strcmp(name, shared.name) == 0) option = &shared;
    }
    if (option == nullptr) {
      std::snprintf(message, sizeof message, "Unknown option '%s': expected %s", name, names);
      return message;
    }
    const double value = *mxGetPr(given);
    if (!option->valid(value)) return badOptionValue(message, name, option->expected);
    options.*(option->value) = value;
  }
  return nullptr;
}

// One number of an entry point's own options, for its reader: the value of
// given into value when it is one real double for which valid holds.
template <typename Valid>
OwnOption readOwnNumber(const char* name, const mxArray* given, Valid valid, const char* expected,
                        OptionMessage& message, double& value) {
  if (!isOneRealDouble(given)) {
    badOptionValue(message, name, "one real double");
    return OwnOption::wrong;
  }
  if (!valid(*mxGetPr(given))) {
    badOptionValue(message, name, expected);
    return OwnOption::wrong;
  }
  value = *mxGetPr(given);
  return OwnOption::read;
}
