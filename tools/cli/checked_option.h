// Options whose values the commands read themselves, so that a wrong value
// gets a message in our words ("--line needs a whole number from 1, not
// "0"") and a count may be written as users write it (1e6).
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnoke::cli {

// Reads a count: decimal digits (1000000), or a number in exponent or
// decimal notation whose value is a whole number (1e6, 5e7, 2.5e3),
// within [low, high].
//
// Given:
//   text    the option's value
//   low     smallest count taken
//   high    largest count taken; above 2^53 only digits are taken, since
//           a double there need not be the count written
// Returned (arguments):
//   value   the count; unchanged when the text is no such count
// Returned (function value):
//   whether the text is such a count
bool readCount(const std::string& text, std::uint64_t low, std::uint64_t high,
               std::uint64_t& value);

// Reads a number that strtod reads in full.
bool readNumber(const std::string& text, double& value);

// Declares option `name` (one value, the last one given counts) whose text
// read takes; when read returns false, the usage error is "NAME needs
// NEEDS, not "TEXT"".
void addChecked(CLI::App& app, const std::string& name, const std::string& needs,
                std::function<bool(const std::string& text)> read);

// An option that takes one of the choices, in any case; sets value to the
// index of the choice given.
void addChoice(CLI::App& app, const std::string& name, const std::vector<std::string>& choices,
               int& value);

}  // namespace varnoke::cli
