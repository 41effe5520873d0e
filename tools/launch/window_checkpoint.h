// The checkpoint of a window scan: the scan it belongs to and the windows
// done, one line each, so that a scan that was stopped goes on from there.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "varnoke/mission_search/mission_search.h"

namespace varnoke::launch {

// What a scan is: a checkpoint belongs to one scan only.
struct ScanIdentity {
  std::string problem;  // problemFingerprint of the problem
  double from, to, width;
  std::uint64_t seed, maxEvaluations;
};

// The windows done, by their number in the scan.
using WindowsDone = std::map<std::size_t, SearchResult>;

// The checkpoint's text: a header that names the scan, then one line per
// window done ("window K EVALUATIONS OBJECTIVE X..."), numbers that read
// back as the same doubles.
std::string checkpointText(const ScanIdentity& scan, const WindowsDone& done);

// Reads a checkpoint's text. Returns false, with why in problem, for text
// that is no checkpoint, is damaged, or belongs to another scan; done is
// then unchanged. windows is the scan's count of windows, vectorSize the
// problem's vector length.
bool readCheckpoint(const std::string& text, const ScanIdentity& scan, std::size_t windows,
                    std::size_t vectorSize, WindowsDone& done, std::string& problem);

}  // namespace varnoke::launch
