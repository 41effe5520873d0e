// The standard search box is defined once, in search_box.cpp; the Octave help
// texts show it and are checked against that definition here.

#include "varnoke/mission/search_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "varnoke/astro/constants.h"

namespace varnoke {
namespace {

// The comment lines of a help file without their leading "%".
std::vector<std::string> helpLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind('%', 0) == 0) lines.push_back(line.substr(1));
  }
  return lines;
}

// "1460", "0.01", "-pi", "pi".
double boundValue(const std::string& text) {
  if (text == "pi") return pi;
  if (text == "-pi") return -pi;
  return std::strtod(text.c_str(), nullptr);
}

// varnoke.m lists every entry as "x(k)" or "x(a:b)" with its bounds as
// "LOWER to UPPER" at the end of the entry's last line.
TEST(SearchBox, VarnokeHelpShowsTheBox) {
  const std::regex entry(R"(^\s+x\((\d+)(?::(\d+))?\))");
  const std::regex bounds(R"((-?pi|-?[0-9.]+) to (-?pi|-?[0-9.]+)\s*$)");
  std::vector<int> shown(missionVectorSize, 0);
  int first = 0;
  int last = 0;
  for (const std::string& line : helpLines(VARNOKE_HELP_FILE)) {
    std::smatch match;
    if (std::regex_search(line, match, entry)) {
      first = std::stoi(match[1]);
      last = match[2].matched ? std::stoi(match[2]) : first;
    }
    if (first == 0 || !std::regex_search(line, match, bounds)) continue;
    for (int k = first; k <= last; ++k) {
      SCOPED_TRACE("x(" + std::to_string(k) + ")");
      ASSERT_GE(k, 1);
      ASSERT_LE(k, missionVectorSize);
      EXPECT_EQ(boundValue(match[1]), missionBoxLower[k - 1]);
      EXPECT_EQ(boundValue(match[2]), missionBoxUpper[k - 1]);
      ++shown[k - 1];
    }
    first = 0;
  }
  EXPECT_EQ(shown, std::vector<int>(missionVectorSize, 1));
}

// The values of "name = [a; b; c * ones(n, 1); ...];" in the example of
// varnoke_batch.m, which may continue over lines with "...".
std::vector<double> exampleColumn(const std::vector<std::string>& lines, const std::string& name) {
  std::string text;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside && line.find(name + " = [") == std::string::npos) continue;
    inside = true;
    text += line.substr(0, line.find("..."));
    if (line.find("];") != std::string::npos) break;
  }
  text = text.substr(text.find('[') + 1);
  text = text.substr(0, text.find(']'));

  const std::regex repeated(R"(^\s*(-?pi|-?[0-9.]+)\s*\*\s*ones\((\d+),\s*1\)\s*$)");
  std::vector<double> values;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ';')) {
    std::smatch match;
    if (std::regex_search(item, match, repeated)) {
      values.insert(values.end(), std::stoul(match[2]), boundValue(match[1]));
    } else {
      std::istringstream single(item);
      std::string token;
      single >> token;
      values.push_back(boundValue(token));
    }
  }
  return values;
}

TEST(SearchBox, VarnokeBatchExampleDrawsFromTheBox) {
  const std::vector<std::string> lines = helpLines(VARNOKE_BATCH_HELP_FILE);
  EXPECT_EQ(exampleColumn(lines, "lower"),
            std::vector<double>(missionBoxLower, missionBoxLower + missionVectorSize));
  EXPECT_EQ(exampleColumn(lines, "upper"),
            std::vector<double>(missionBoxUpper, missionBoxUpper + missionVectorSize));
}

TEST(SearchBox, EveryEntryHasAnInterval) {
  for (int k = 0; k < missionVectorSize; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(missionBoxLower[k], missionBoxUpper[k]);
  }
}

}  // namespace
}  // namespace varnoke
