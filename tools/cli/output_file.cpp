/*
 * Writes a command's output to the kind of destination its name turns out to be. OutputFile::open
 * classifies the name and creates at most a Destination object, leaving the file system unchanged.
 * Text then goes through stream() into the Destination's buffer, and overflow or a flush drains it
 * to a descriptor opened at that moment. commit flushes the rest and, for a replaced file, syncs,
 * closes and renames the temporary, then syncs the folder. A null destination_ stands for standard
 * output, so open must succeed before stream or commit is called.
 */
#include "tools/cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <vector>

#include "tools/cli/temporary_files.h"

namespace varnoke::cli {

namespace {

// "out.txt" gives ".", "/out.txt" gives "/" and "runs/out.txt" gives "runs".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of [data, data + size) to a descriptor; false with errno set.
bool writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the text: of 10 bytes with 4 written, the next round sends the 6
    // from data + 4.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Syncs a folder, so that a rename in it outlives a power cut. Where the
// file system cannot sync a folder, there is nothing more to do.
bool syncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  close(descriptor);
  return synced;
}

enum class Kind { replaced, writtenThrough };

}  // namespace

// The file or device that the stream writes to, opened with the first text
// that leaves the buffer.
class OutputFile::Destination : public std::streambuf {
 public:
  Destination(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {
    buffer_.resize(bufferSize);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

  // Text still in the buffer is dropped here, not written. temporary_ is non-empty only until the
  // rename has succeeded, so an abandoned or failed write loses its temporary.
  ~Destination() override {
    if (descriptor_ >= 0) close(descriptor_);
    if (!temporary_.empty()) {
      unlink(temporary_.c_str());
      forgetTemporary(temporary_);
    }
  }

  std::ostream& stream() { return stream_; }
  bool replaces() const { return kind_ == Kind::replaced; }

  bool commit(std::string& problem) {
    // A flush with nothing pending opens nothing; opened() then still creates the temporary, so
    // output without text becomes an empty file.
    if (!stream_.flush() || !opened()) {
      problem = problem_;
      return false;
    }
    if (kind_ == Kind::writtenThrough) {
      const int descriptor = descriptor_;
      // Given up before close, so that the destructor cannot close the same number again after it
      // may have been reused.
      descriptor_ = -1;
      return closed(descriptor, problem);
    }
    // The text on disk before the name points to it; the name's change on
    // disk before this reports success.
    if (fsync(descriptor_) != 0) return failed(problem);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (!closed(descriptor, problem)) return false;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(problem);
    forgetTemporary(temporary_);
    temporary_.clear();
    if (!syncFolder(folderOf(path_))) return failed(problem);
    return true;
  }

 protected:
  // A successful drain leaves the buffer empty, so c always fits. For eof there is no character to
  // store, and not_eof turns it into a value that means success.
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  static constexpr std::size_t bufferSize = std::size_t{1} << 16;

  // Opens the destination once; false with the reason kept.
  bool opened() {
    if (descriptor_ >= 0) return true;
    // An open that failed is not tried again; the first reason stays for commit to report.
    if (!problem_.empty()) return false;
    if (kind_ == Kind::replaced) {
      descriptor_ = createTemporary(path_, temporary_);
    } else {
      // Without O_CREAT, a device or FIFO that vanished since open is not replaced by a new file.
      descriptor_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    }
    if (descriptor_ < 0) {
      problem_ = std::strerror(errno);
      return false;
    }
    return true;
  }

  // Returns before opening when nothing is pending, so flushing an empty stream creates no file.
  bool drain() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    if (pending == 0) return true;
    if (!opened()) return false;
    if (!writeAll(descriptor_, pbase(), pending)) {
      problem_ = std::strerror(errno);
      return false;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
  }

  // close can be the first call to report a failed write, so its result counts.
  bool closed(int descriptor, std::string& problem) {
    if (close(descriptor) != 0) return failed(problem);
    return true;
  }

  bool failed(std::string& problem) {
    problem = std::strerror(errno);
    return false;
  }

  Kind kind_;
  std::string path_;  // the file replaced, or the device written through
  std::string temporary_;
  int descriptor_ = -1;
  std::string problem_;  // why opening or writing failed
  std::vector<char> buffer_;
  std::ostream stream_{this};
};

OutputFile::OutputFile(std::string name, std::ostream* standardOutput)
    : name_(std::move(name)), standardOutput_(standardOutput) {}

OutputFile::~OutputFile() = default;

bool OutputFile::open(std::string& problem) {
  if (name_ == "-" && standardOutput_ != nullptr) return true;
  std::string path = name_;
  Kind kind = Kind::replaced;
  struct stat target = {};
  // stat follows links, so a link to a pipe or device is classified by what it points to.
  if (stat(name_.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) {
      problem = "a directory";
      return false;
    }
    if (S_ISBLK(target.st_mode)) {
      problem = "a block device, not written";
      return false;
    }
    if (S_ISSOCK(target.st_mode)) {
      problem = "a socket, not written";
      return false;
    }
    if (!S_ISREG(target.st_mode)) {
      kind = Kind::writtenThrough;
    } else {
      struct stat link = {};
      if (lstat(name_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The file the link points to is replaced; the link stays.
        char resolved[PATH_MAX];
        if (realpath(name_.c_str(), resolved) == nullptr) {
          problem = std::strerror(errno);
          return false;
        }
        // The temporary, the rename and the folder check below then all use the real file's
        // folder.
        path = resolved;
      }
    }
  } else {
    struct stat link = {};
    // stat fails for a dangling link as well as for a missing name; lstat tells them apart.
    if (lstat(name_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      problem = "a symbolic link to nothing, not followed";
      return false;
    }
  }
  // Replacing needs a new entry in the folder, so the folder's permissions are tested, not the old
  // file's. A missing folder is also caught here.
  if (kind == Kind::replaced && access(folderOf(path).c_str(), W_OK | X_OK) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  destination_ = std::make_unique<Destination>(kind, path);
  return true;
}

bool OutputFile::replaces() const { return destination_ != nullptr && destination_->replaces(); }

std::ostream& OutputFile::stream() {
  if (destination_ == nullptr) return *standardOutput_;
  return destination_->stream();
}

bool OutputFile::commit(std::string& problem) {
  if (destination_ == nullptr) {
    if (standardOutput_->flush()) return true;
    problem = "a write error on standard output";
    return false;
  }
  const bool committed = destination_->commit(problem);
  // Destroying the Destination removes the temporary of a failed commit at once.
  destination_.reset();
  return committed;
}

bool replaceFile(const std::string& path, const std::string& text, std::string& problem) {
  OutputFile file(path);
  if (!file.open(problem)) return false;
  // A write error here marks the stream as failed, which commit then finds.
  file.stream() << text;
  return file.commit(problem);
}

}  // namespace varnoke::cli
