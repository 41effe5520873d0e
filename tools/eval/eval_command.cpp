#include "tools/eval/eval_command.h"

#include <fstream>
#include <iostream>

#include "gateway/mission.h"
#include "tools/eval/evaluate.h"
#include "tools/eval/objective_text.h"
#include "tools/eval/vector_line.h"

namespace varnoke::eval {

const char* const evalUsage =
    "usage: varnoke eval [FILE...]\n"
    "\n"
    "Prints the mission's total velocity change (km/s) for every decision\n"
    "vector read from the FILEs in turn, or from standard input when no FILE\n"
    "is named or for the FILE \"-\".\n"
    "\n"
    "Input: one vector a line, 22 numbers separated by white space or commas;\n"
    "'#' starts a comment that runs to the end of the line; blank lines are\n"
    "skipped.\n"
    "\n"
    "Output: one line per vector, in input order: the objective with 17\n"
    "significant digits (nan, inf and -inf as such), or \"error\" for a\n"
    "malformed line, which standard error then names with its file and line.\n"
    "The exit status is 1 if any line or file failed, 2 for a usage error.\n";

namespace {

// The vectors of one source, with the output line of each of its vector
// lines: evaluated (the next objective) or failed.
struct SourceVectors {
  std::vector<DecisionVector> vectors;
  std::vector<bool> lineIsVector;
};

// Reads every line of a source; false if any line was malformed.
bool readSource(std::istream& in, const std::string& name, SourceVectors& source,
                std::ostream& messages) {
  bool allWellFormed = true;
  std::string line;
  std::vector<double> values;
  std::string problem;
  for (long lineNumber = 1; std::getline(in, line); ++lineNumber) {
    switch (parseVectorLine(line, missionVectorSize, values, problem)) {
      case LineKind::Blank:
        break;
      case LineKind::Vector:
        source.vectors.push_back(DecisionVector{values});
        source.lineIsVector.push_back(true);
        break;
      case LineKind::Malformed:
        messages << name << ':' << lineNumber << ": " << problem << '\n';
        source.lineIsVector.push_back(false);
        allWellFormed = false;
        break;
    }
  }
  return allWellFormed;
}

void printResults(const SourceVectors& source, const std::vector<double>& objectives,
                  std::ostream& results) {
  std::size_t next = 0;
  for (bool isVector : source.lineIsVector) {
    results << (isVector ? formatObjective(objectives[next++]) : "error") << '\n';
  }
}

}  // namespace

int runEval(const std::vector<std::string>& arguments, std::istream& standardInput,
            std::ostream& results, std::ostream& messages) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      results << evalUsage;
      return exitSuccess;
    } else {
      messages << "varnoke eval: unknown option " << argument << "\n\n" << evalUsage;
      return exitUsage;
    }
  }
  if (files.empty()) files.push_back("-");

  bool failed = false;
  for (const std::string& file : files) {
    const bool isStandardInput = file == "-";
    const std::string name = isStandardInput ? "<stdin>" : file;
    std::ifstream opened;
    if (!isStandardInput) opened.open(file);
    std::istream& in = isStandardInput ? standardInput : opened;
    if (!in) {
      messages << "varnoke eval: cannot read " << name << '\n';
      failed = true;
      continue;
    }

    SourceVectors source;
    if (!readSource(in, name, source, messages)) failed = true;
    if (in.bad()) {
      messages << "varnoke eval: read error in " << name << '\n';
      failed = true;
    }
    std::vector<double> objectives;
    evaluateVectors(source.vectors, objectives);
    printResults(source, objectives, results);
  }

  if (!results.flush()) {
    messages << "varnoke eval: cannot write the results\n";
    failed = true;
  }
  return failed ? exitInputFailed : exitSuccess;
}

}  // namespace varnoke::eval
