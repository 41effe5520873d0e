// Shared by the tests of the two modules: the modules under test, their
// inputs, and the checks of a call's outcome.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "gateway/host/host.h"

namespace varnoke::test {

// mexFunction of the built single-call module, loaded on first use.
host::GatewayFunction gateway();

// mexFunction of the built batch module, loaded on first use.
host::GatewayFunction batchGateway();

// mexFunction of the built report module, loaded on first use.
host::GatewayFunction reportGateway();

// A decision vector of the mission with every entry in its usual range.
std::vector<double> sampleVector();

// A 22xM real double input, M = columns.size() / 22, holding the columns
// one after the other.
host::ArrayHandle missionMatrix(const std::vector<double>& columns);

// The single output of a call that returned, expected to be a 1xm real
// double row; its values, or none (with a failure recorded) when it is not.
std::vector<double> resultRow(const host::CallOutcome& outcome, std::size_t m);

// A malformed call and the message that rejects it. The input is an array
// of zeros, passed inputCount times.
struct RejectionCase {
  const char* name;
  int nlhs;
  int inputCount;
  host::ArrayClass arrayClass;
  mwSize m;
  mwSize n;
  mxComplexity complexity;
  bool sparse;
  const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RejectionCase& c, std::ostream* os);

// The case's name as the name of its parameterised test.
std::string rejectionCaseName(const testing::TestParamInfo<RejectionCase>& info);

// Expects the gateway to reject the case's call with its message, leaving
// no output and no array behind.
void expectRejection(host::GatewayFunction gateway, const RejectionCase& c);

}  // namespace varnoke::test
