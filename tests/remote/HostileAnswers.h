#pragma once
// The answers an import must refuse, each made from a genuine one: bits flipped
// in every part of the seal, the invitation id swapped for another known
// invitation's, a block mistyped, cut short or drowned in control characters,
// a 10 MB paste and plain garbage. The window and polvec-cli refuse the same
// table with the same sentence.

#include <string>
#include <vector>

namespace polvec::remote::test {

struct HostileAnswer {
  std::string name;
  std::string text;
  std::string said;  // a piece of the sentence that refuses it
};

// `sealed` is a genuine sealed answer for a sent invitation; `otherRawId` the
// raw id of another invitation in the same list.
std::vector<HostileAnswer> HostileAnswers(const std::string& sealed, const std::string& otherRawId);

}  // namespace polvec::remote::test
