// The table of invite --codes on arbitrary bytes: every refusal is an
// InputError naming the file; every table taken holds only rows that can be
// invited (a code, unique, its page name unique, lines in order, a header a
// data file can store).

#include <cstdint>
#include <set>
#include <string>

#include "FuzzChecks.h"
#include "model/DataFile.h"
#include "model/InputError.h"
#include "remote/InvitationCsv.h"
#include "remote/RemoteInvite.h"

using namespace polvec;
using namespace polvec::remote;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<InvitationRow> rows = ReadInvitationCsv(bytes, "t.csv", kDefaultDataFileKey);
    POLVEC_FUZZ_CHECK(!rows.empty(), "a table taken names a subject");
    std::set<std::string> codes, stems;
    int line = 0;
    for (const InvitationRow& row : rows) {
      POLVEC_FUZZ_CHECK(row.Line > line, "rows in the order of their lines");
      line = row.Line;
      POLVEC_FUZZ_CHECK(!row.Header[1].empty() && codes.insert(row.Header[1]).second, "a code, once");
      POLVEC_FUZZ_CHECK(stems.insert(row.PageStem).second, "a page name, once");
      POLVEC_FUZZ_CHECK(row.Header[0].empty(), "no date from the table");
      try {
        RequireStorableHeader(row.Header, kDefaultDataFileKey);
      } catch (const InputError&) {
        POLVEC_FUZZ_CHECK(false, "a row taken stores in a data file");
      }
    }
  } catch (const InputError& e) {
    POLVEC_FUZZ_CHECK(std::string(e.what()).rfind("t.csv", 0) == 0, "a refusal names the file");
  }
  return 0;
}
