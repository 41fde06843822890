#pragma once
// Taking a sealed answer back: the steps the window and polvec-cli share, so
// that both refuse the same answers with the same sentence.

#include <filesystem>
#include <string>
#include <string_view>

#include "model/DataFile.h"
#include "model/InputError.h"
#include "remote/InvitationList.h"
#include "remote/SealedAnswer.h"

namespace polvec::remote {

struct ReceivedAnswer {
  Invitation InvitationSent;  // as the list holds it
  AnswerContent Answer;
  // The data file's header (the invitation's, the date of the test) and ratings.
  DataFileContent Content;
};

// The refusal of an answer whose invitation was imported already: the window
// asks whether to take it once more, polvec-cli wants --again.
class AlreadyImported : public InputError {
 public:
  AlreadyImported(const std::string& message, Invitation earlier) : InputError(message), Earlier(std::move(earlier)) {}
  Invitation Earlier;
};

// Reads the answer text, finds its invitation in `list` (refusing one never
// sent or withdrawn, naming it, and one already imported unless `again`),
// opens the seal with the key of `folder` and checks the ratings. Writes
// nothing. InputError (AlreadyImported for an imported one) with one sentence
// for every answer that is refused; the seal is opened before an imported
// invitation is reported, so that only a genuine answer is offered again.
ReceivedAnswer ReceiveAnswer(std::string_view text, const std::filesystem::path& folder, InvitationList& list,
                             bool again = false);

// Records that the answer was checked but not saved (an imported invitation
// stays imported), and saves the list when that changed it.
void MarkAnswered(InvitationList& list, const std::string& id);
// Records in the list that the answer was saved as `dataFile`, and saves the list.
void MarkImported(InvitationList& list, const std::string& id, const std::filesystem::path& dataFile);
// Refuses the invitation's answer from now on and saves the list. InputError
// for an id never sent and for an invitation already imported.
void WithdrawInvitation(InvitationList& list, const std::string& id);

// The date "dd.MM.yyyy" (local time) of a moment in seconds since 1970.
std::string TestDate(uint32_t seconds);

}  // namespace polvec::remote
