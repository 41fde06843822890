#pragma once
// Many short strings in one block of bytes, in the order they were added: a
// group of a hundred thousand subjects costs its paths' bytes and four bytes
// more for each, not a string object and an allocation each.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace polvec::batch {

class StringList {
 public:
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }
  void push_back(std::string_view text) {
    if (bytes_.size() + text.size() > UINT32_MAX) throw std::length_error("more than 4 GB of names");
    bytes_.append(text);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  void reserve(size_t count, size_t bytes) {
    ends_.reserve(count);
    bytes_.reserve(bytes);
  }
  size_t bytes() const { return bytes_.size(); }
  // Gives back the room that growing left unused.
  void shrink_to_fit() {
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;
};

}  // namespace polvec::batch
