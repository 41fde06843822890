#pragma once
// The psychologist's own list of the invitations sent: what the page does not
// carry (the full name, the labels and their values) and each invitation's
// state. invitations.json in the remote folder, rewritten atomically.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Subject.h"

namespace polvec::remote {

struct Invitation {
  // Answered: an answer was opened and checked but is not saved as a data file
  // (the save was cancelled or failed).
  enum class State { Sent, Imported, Withdrawn, Answered };
  std::string Id;  // 32 lowercase hexadecimal digits
  // The nine header texts of the data file (UTF-8), as for a test on screen.
  HeaderTexts Header;
  bool Shuffled = false;
  std::string Created;  // ISO 8601 local time
  State InvitationState = State::Sent;
  std::string Imported;  // when, ISO 8601 local time
  std::string DataFile;  // the data file it was saved as
  const std::string& code() const { return HeaderCode(Header); }
};

class InvitationList {
 public:
  // The list of `folder`; empty when there is none yet. InputError when the file
  // is not a list this program wrote, FileError when it cannot be read.
  static InvitationList Load(const std::filesystem::path& folder);
  // Writes the list atomically. Throws FileError.
  void save() const;

  const std::vector<Invitation>& invitations() const { return invitations_; }
  // Null when no invitation has this id.
  Invitation* find(const std::string& id);
  void add(Invitation invitation) { invitations_.push_back(std::move(invitation)); }

 private:
  std::filesystem::path file_;
  std::vector<Invitation> invitations_;
};

std::string HexId(const std::string& bytes);

// "sent", "answered", "imported" or "withdrawn", as the list file and
// polvec-cli invitations write it.
const char* StateName(Invitation::State state);

}  // namespace polvec::remote
