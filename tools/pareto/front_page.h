// The page of a front's chart around its data: frontPageHead, the data as
// one JSON object, frontPageTail.
#pragma once

namespace varnoke::pareto {

extern const char* const frontPageHead;
extern const char* const frontPageTail;

}  // namespace varnoke::pareto
