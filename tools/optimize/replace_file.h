#pragma once

#include <string>

namespace varnoke::optimize {

// Writes text to the file path through a temporary file beside it, renamed
// over path once complete, so that path holds either its old content or
// all of text, never part of it. Returns false (and leaves no temporary
// file) when it cannot.
bool replaceFile(const std::string& path, const std::string& text);

}  // namespace varnoke::optimize
