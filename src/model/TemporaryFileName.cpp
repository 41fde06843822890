#include "model/TemporaryFileName.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

namespace polvec {
namespace {

constexpr std::string_view kTemporaryMark = ".polvec-";
// The target's name is cut so that the whole name stays within the 255-byte
// limit of a file name: 1 + 160 + 8 + 64 + 1 + 9 + 1 + 6.
constexpr size_t kMaxNameInTemporary = 160;
constexpr size_t kMaxHostInTemporary = 64;
// A batch of 100,000 subjects takes minutes; a temporary of the earlier form
// that nothing has changed for a day is no running batch's.
constexpr std::time_t kOldFormLeftoverSeconds = 24 * 60 * 60;

// This machine's name as the temporaries carry it: letters, digits and ".-_"
// only, so that it stays part of a plain file name.
const std::string& HostInTemporaries() {
  static const std::string host = [] {
    char buffer[256] = {};
    std::string name = ::gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string();
    if (name.empty()) name = "localhost";
    name.resize(std::min(name.size(), kMaxHostInTemporary));
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    }
    return name;
  }();
  return host;
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string TemporaryNamePrefix(const std::string& name) {
  std::string prefix = "." + name.substr(0, kMaxNameInTemporary);
  prefix += kTemporaryMark;
  prefix += HostInTemporaries() + "-" + std::to_string(::getpid()) + "-";
  return prefix;
}

bool IsStaleTemporaryFileName(const std::string& name, std::time_t lastChanged) {
  if (name.empty() || name[0] != '.') return false;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return false;
  // From the end: the six letters, the process id, and the machine (none in the earlier form).
  const std::string_view tail = std::string_view(name).substr(mark + kTemporaryMark.size());
  if (tail.size() < 8 || tail[tail.size() - 7] != '-') return false;
  for (char c : tail.substr(tail.size() - 6)) {
    if (!IsLetterOrDigit(c)) return false;
  }
  const std::string_view front = tail.substr(0, tail.size() - 7);
  const size_t dash = front.rfind('-');
  const std::string_view digits = dash == std::string_view::npos ? front : front.substr(dash + 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
  if (pid == ::getpid()) return false;
  if (dash != std::string_view::npos && front.substr(0, dash) != HostInTemporaries()) return false;
  // A process of that number still runs here (perhaps another user's): its file is live.
  if (::kill(pid, 0) == 0 || errno != ESRCH) return false;
  return dash != std::string_view::npos || std::time(nullptr) - lastChanged >= kOldFormLeftoverSeconds;
}

}  // namespace polvec
