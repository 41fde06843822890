#pragma once
// Making one invitation, the same for the window and polvec-cli: a fresh random
// id, the page for the subject, and the entry in the list of invitations.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "remote/InvitationList.h"

namespace polvec::remote {

// Refuses (InputError with one sentence) a header that a data file written with
// `key` could not hold, so that the answer can always be saved: every
// character alone, then the letters the key would spoil.
void RequireStorableHeader(const std::array<std::string, kHeaderLineCount>& header, std::string_view key);

// `header` has been checked to store in a data file. `writePage` writes the page
// (atomically; it throws on failure); only then is the invitation added to the
// list of `folder`, so that no entry stands for a page never written.
Invitation SendInvitation(const std::filesystem::path& folder, const std::array<std::string, kHeaderLineCount>& header,
                          bool shuffled, const std::function<void(const std::string& page)>& writePage);

}  // namespace polvec::remote
