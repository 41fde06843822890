#pragma once
// Taking a sealed answer back: the steps the window and polvec-cli share, so
// that both refuse the same answers with the same sentence.

#include <filesystem>
#include <string>
#include <string_view>

#include "DataFile.h"
#include "InvitationList.h"
#include "SealedAnswer.h"

namespace polvec::remote {

struct ReceivedAnswer {
  Invitation InvitationSent;  // as the list holds it
  AnswerContent Answer;
  // The data file's header (the invitation's, the date of the test) and ratings.
  DataFileContent Content;
};

// Reads the answer text, finds its invitation in `list` (refusing one never
// sent, withdrawn or already imported, naming it), opens the seal with the key
// of `folder` and checks the ratings. Writes nothing. InputError with one
// sentence for every answer that is refused.
ReceivedAnswer ReceiveAnswer(std::string_view text, const std::filesystem::path& folder, InvitationList& list);

// Records in the list that the answer was saved as `dataFile`, and saves the list.
void MarkImported(InvitationList& list, const std::string& id, const std::filesystem::path& dataFile);

// The date "dd.MM.yyyy" (local time) of a moment in seconds since 1970.
std::string TestDate(uint32_t seconds);

}  // namespace polvec::remote
