#pragma once

// What code under test prints on std::cout.

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace varnoke::testsupport {

// Runs f with std::cout sent into a string and returns what it printed.
// std::cout gets its own buffer back also when f throws.
template <typename F>
std::string captureStdout(F f) {
  std::ostringstream captured;
  struct Restore {
    std::streambuf* saved;
    ~Restore() { std::cout.rdbuf(saved); }
  } restore{std::cout.rdbuf(captured.rdbuf())};
  f();
  return captured.str();
}

}  // namespace varnoke::testsupport
