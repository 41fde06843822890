/*
 * Derives a table of refused answers from one genuine seal, each with words expected in the
 * refusal. Damage to the sealed bytes is armoured afterwards, so it gets past the text checks;
 * damage to the finished text is meant to stop there.
 */
#include "HostileAnswers.h"

#include "remote/AnswerText.h"

namespace polvec::remote::test {
namespace {

// The sealed layout: version, invitation id, the page's key, nonce, ciphertext, tag.
struct Part {
  const char* name;
  // Byte offset into the sealed bytes, which must therefore be more than 395 long.
  size_t at;
};
constexpr Part kFlipped[] = {{"the version", 0}, {"the invitation id", 5}, {"the page's key", 40},
                             {"the nonce", 88},  {"the ciphertext", 200},  {"the tag", 395}};

const char* const kSealRefused = "does not open with this Polvec's key";

}  // namespace

std::vector<HostileAnswer> HostileAnswers(const std::string& sealed, const std::string& otherRawId) {
  std::vector<HostileAnswer> answers;
  for (const Part& part : kFlipped) {
    std::string flipped = sealed;
    flipped[part.at] = static_cast<char>(flipped[part.at] ^ 0x10);
    // A flipped id, in bytes 1 to 16, matches no invitation; from byte 17 on only the seal can
    // tell.
    const std::string said = part.at == 0 ? "another version" : part.at < 17 ? "never sent" : kSealRefused;
    answers.push_back({std::string("bit flipped in ") + part.name, AnswerToText(flipped), said});
  }
  std::string swapped = sealed;
  // This id is known, so the lookup succeeds and the seal itself must refuse.
  swapped.replace(1, otherRawId.size(), otherRawId);
  answers.push_back({"invitation id swapped", AnswerToText(swapped), kSealRefused});

  const std::string good = AnswerToText(sealed);
  std::string mistyped = good;
  mistyped[40] = mistyped[40] == 'x' ? 'y' : 'x';
  answers.push_back({"mistyped", mistyped, "mistyped"});
  answers.push_back({"cut short", good.substr(0, good.size() / 2), "cut short"});
  answers.push_back({"garbage", "\x01\x02garbage\x7f", "not a Polvec answer"});
  answers.push_back({"10 MB paste", std::string(10 << 20, 'Q'), "far too long"});
  answers.push_back({"control characters", std::string(good).insert(35, "\x1b[2J"), "character that no answer has"});
  // The count form of insert is needed, since a C string would end at the NUL.
  answers.push_back({"NUL inside", std::string(good).insert(80, 1, '\0'), "character that no answer has"});
  return answers;
}

}  // namespace polvec::remote::test
