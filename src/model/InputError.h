#pragma once
#include <stdexcept>

namespace polvec {

// Bad input that is not a file's fault: a malformed key, a description that does
// not describe a subject.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace polvec
