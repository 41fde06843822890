#pragma once
// An unfinished subject kept on disk while it is being tested or typed in, so
// that a crash, a power cut or a closed window loses no answer. A draft is a
// small JSON file in the user's own data folder, rewritten atomically after
// every answered page or edited cell, and removed once the data file is saved.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/Subject.h"

namespace polvec {

struct SubjectDraft {
  enum class Kind { Test, Entry, Edit };
  Kind DraftKind = Kind::Test;
  // The nine header texts of the data file (UTF-8): date, code, full name,
  // three label and value pairs.
  HeaderTexts Header;
  // Stored (keyed) ratings in concept order; 0 is a rating not given yet.
  RatingMatrix Ratings;
  // The concepts in the order the subject meets them (1..32 each once).
  std::array<int, kConceptCount> Order{};
  // The test's page: 0 the instruction, 1..32 the concept pages in `Order`,
  // 33 the closing page. The grid's current cell: row and column from 0.
  int Page = 0;
  int Row = 0;
  int Column = 0;
  // The data file being corrected (Edit only), as a local path in UTF-8.
  std::string SourceFile;
  // FileChangeStamp of SourceFile when it was opened: a file changed since is
  // not replaced by the correction without asking.
  std::string SourceStamp;
  // When the draft was last written, ISO 8601 local time.
  std::string SavedAt;

  // 576 ratings, each 1..7.
  bool complete() const;
  int answeredCount() const;
};

// The concepts 1..32 in their fixed order.
std::array<int, kConceptCount> FixedConceptOrder();
// A fresh random permutation of 1..32.
std::array<int, kConceptCount> ShuffledConceptOrder();

std::string SerializeDraft(const SubjectDraft& draft);
// Throws InputError when the text is not a draft this program wrote.
SubjectDraft ParseDraft(std::string_view text);

// The folder of a user's drafts; one file per unfinished subject.
class DraftFolder {
 public:
  explicit DraftFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& path() const { return folder_; }

  // A new name for a draft, unique in the folder.
  std::string newDraftId() const;
  // Writes atomically, making the folder if needed. Throws FileError.
  void save(const std::string& id, SubjectDraft& draft) const;
  void remove(const std::string& id) const;

  struct Entry {
    std::string Id;
    SubjectDraft Draft;
  };
  // The readable drafts, oldest first. A file that does not read as a draft (cut
  // short, damaged, another program's) is left where it is and not offered; its
  // path goes into `unreadable` when given.
  std::vector<Entry> list(std::vector<std::filesystem::path>* unreadable = nullptr) const;

 private:
  std::filesystem::path file(const std::string& id) const { return folder_ / (id + ".json"); }
  std::filesystem::path folder_;
};

}  // namespace polvec
