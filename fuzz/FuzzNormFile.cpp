// The norm file and the norm table on arbitrary bytes: the JSON reader and the
// CSV reader with all their checks. Every refusal must be an InputError with a
// sentence; a set either takes must come back the same from the other forms.

#include <cstdint>
#include <string>

#include "FuzzChecks.h"
#include "analysis/NormSetJson.h"
#include "analysis/NormTableCsv.h"
#include "model/InputError.h"

using namespace polvec;

namespace {

void CheckRoundTrips(const NormSet& set) {
  POLVEC_FUZZ_CHECK(ParseNormSet(NormSetJson(set)) == set, "a set taken reads back the same from JSON");
  POLVEC_FUZZ_CHECK(ParseNormSetCsv(NormSetCsv(set)) == set, "a set taken reads back the same from CSV");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    CheckRoundTrips(ParseNormSet(bytes));
  } catch (const InputError& e) {
    POLVEC_FUZZ_CHECK(*e.what() != '\0', "a refusal says why");
  }
  try {
    CheckRoundTrips(ParseNormSetCsv(bytes));
  } catch (const InputError& e) {
    POLVEC_FUZZ_CHECK(*e.what() != '\0', "a refusal says why");
  }
  return 0;
}
