// An output file that appears under its name whole or not at all.
#pragma once

#include <string>

namespace varnoke::cli {

// A temporary file beside the requested one (same folder, so that the
// rename is atomic): the writer writes to path(), and commit() renames it
// to the requested name. Until then nothing exists under that name; the
// temporary file is removed unless committed.
class OutputFile {
 public:
  // Creates the temporary file; ok() tells whether it could be.
  explicit OutputFile(std::string requested);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return !temporary_.empty(); }
  const std::string& path() const { return temporary_; }

  // Renames the written file to the requested name; false if it cannot.
  bool commit();

 private:
  std::string requested_;
  std::string temporary_;
  bool committed_ = false;
};

// Writes text to the file path through an OutputFile, so that path holds
// either its old content or all of text, never part of it. Returns false
// (and leaves no temporary file) when it cannot.
bool replaceFile(const std::string& path, const std::string& text);

}  // namespace varnoke::cli
