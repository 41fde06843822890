/*
 * Keeps unfinished subjects as JSON files and reads them back. SerializeDraft and ParseDraft are a
 * pair: the field names, kind texts and array sizes that one writes are what the other demands, so
 * they must change together. DraftFolder puts files around them: save stamps and writes a draft,
 * list parses every candidate in the folder, and remove deletes one by its id. ParseDraft reports
 * a bad draft by throwing InputError, which list catches file by file, so one damaged draft does
 * not hide the others.
 */
#include "model/SubjectDraft.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <system_error>
#include <tuple>

#include "model/AtomicFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/SystemError.h"

namespace polvec {
namespace {

// Written into each draft and compared on reading; raising it makes ParseDraft refuse the drafts
// already on disk.
constexpr int kDraftFormat = 1;

// These texts are stored in the files and matched letter for letter by ParseDraft.
const char* KindName(SubjectDraft::Kind kind) {
  switch (kind) {
    case SubjectDraft::Kind::Test: return "test";
    case SubjectDraft::Kind::Entry: return "entry";
    case SubjectDraft::Kind::Edit: return "edit";
  }
  return "test";
}

[[noreturn]] void NotADraft(const std::string& why) { throw InputError("not a Polvec draft: " + why); }

// Reads a whole number within low..high, both included; a missing field, a text or a fraction such
// as 3.5 throws InputError.
int IntIn(const QJsonObject& object, const char* name, int low, int high) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isDouble()) NotADraft(std::string("no number ") + name);
  const double d = value.toDouble();
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined.
  if (d < low || d > high || d != static_cast<int>(d)) NotADraft(std::string(name) + " out of range");
  return static_cast<int>(d);
}

}  // namespace

bool SubjectDraft::complete() const { return answeredCount() == kConceptCount * kScaleCount; }

// Counts only values on the scale, so both 0 and a stray value such as 8 leave the draft
// incomplete.
int SubjectDraft::answeredCount() const {
  return static_cast<int>(
      std::count_if(Ratings.cells().begin(), Ratings.cells().end(), [](uint8_t v) { return IsOnScale(v); }));
}

std::array<int, kConceptCount> FixedConceptOrder() {
  std::array<int, kConceptCount> order{};
  std::iota(order.begin(), order.end(), 1);
  return order;
}

std::array<int, kConceptCount> ShuffledConceptOrder() {
  std::array<int, kConceptCount> order = FixedConceptOrder();
  // The global generator is seeded by Qt from the system, so no seed has to be kept or passed in.
  std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
  return order;
}

std::string SerializeDraft(const SubjectDraft& draft) {
  QJsonObject object;
  object.insert(QStringLiteral("format"), kDraftFormat);
  object.insert(QStringLiteral("kind"), QLatin1String(KindName(draft.DraftKind)));
  QJsonArray header;
  for (const std::string& text : draft.Header) header.append(QString::fromStdString(text));
  object.insert(QStringLiteral("header"), header);
  QJsonArray rows;
  for (int r = 1; r <= kConceptCount; ++r) {
    QJsonArray row;
    for (int k = 1; k <= kScaleCount; ++k) row.append(draft.Ratings.at(r, k));
    rows.append(row);
  }
  object.insert(QStringLiteral("ratings"), rows);
  QJsonArray order;
  for (int n : draft.Order) order.append(n);
  object.insert(QStringLiteral("order"), order);
  object.insert(QStringLiteral("page"), draft.Page);
  object.insert(QStringLiteral("row"), draft.Row);
  object.insert(QStringLiteral("column"), draft.Column);
  object.insert(QStringLiteral("sourceFile"), QString::fromStdString(draft.SourceFile));
  // Left out when empty; ParseDraft reads the absent field back as an empty string, so the round
  // trip keeps the value.
  if (!draft.SourceStamp.empty())
    object.insert(QStringLiteral("sourceStamp"), QString::fromStdString(draft.SourceStamp));
  object.insert(QStringLiteral("savedAt"), QString::fromStdString(draft.SavedAt));
  return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

// Checks the parts in turn and throws at the first that does not fit, so a caller never gets a
// half-filled draft.
SubjectDraft ParseDraft(std::string_view text) {
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) NotADraft("no JSON object");
  const QJsonObject object = document.object();
  // A missing or non-numeric format reads as 0, which is refused like any other unknown number.
  if (object.value(QStringLiteral("format")).toInt() != kDraftFormat) NotADraft("unknown format");
  SubjectDraft draft;
  const QString kind = object.value(QStringLiteral("kind")).toString();
  if (kind == QLatin1String("test"))
    draft.DraftKind = SubjectDraft::Kind::Test;
  else if (kind == QLatin1String("entry"))
    draft.DraftKind = SubjectDraft::Kind::Entry;
  else if (kind == QLatin1String("edit"))
    draft.DraftKind = SubjectDraft::Kind::Edit;
  else
    NotADraft("unknown kind");

  const QJsonArray header = object.value(QStringLiteral("header")).toArray();
  if (header.size() != kHeaderLineCount) NotADraft("header");
  for (int i = 0; i < kHeaderLineCount; ++i) draft.Header[static_cast<size_t>(i)] = header[i].toString().toStdString();

  const QJsonArray rows = object.value(QStringLiteral("ratings")).toArray();
  if (rows.size() != kConceptCount) NotADraft("ratings");
  for (int r = 1; r <= kConceptCount; ++r) {
    const QJsonArray row = rows[r - 1].toArray();
    if (row.size() != kScaleCount) NotADraft("rating row");
    for (int k = 1; k <= kScaleCount; ++k) {
      // The fallback -1 makes an entry that is no whole number fail the range check below. 0 must
      // pass, as it marks a rating not given, and values from 8 to 99 are kept as they are.
      const int v = row[k - 1].toInt(-1);
      if (v < 0 || v > 99) NotADraft("rating out of range");
      draft.Ratings.set(r, k, static_cast<uint8_t>(v));
    }
  }

  const QJsonArray order = object.value(QStringLiteral("order")).toArray();
  if (order.size() != kConceptCount) NotADraft("order");
  // With 32 entries, each within 1..32 and none repeated, every concept must occur exactly once. A
  // second 5, for example, finds seen[4] already set and is refused.
  std::array<bool, kConceptCount> seen{};
  for (int i = 0; i < kConceptCount; ++i) {
    const int n = order[i].toInt(0);
    if (n < 1 || n > kConceptCount || seen[static_cast<size_t>(n - 1)]) NotADraft("order is no permutation");
    seen[static_cast<size_t>(n - 1)] = true;
    draft.Order[static_cast<size_t>(i)] = n;
  }
  // The upper limit is 33, the closing page after the 32 concept pages; row and column count from
  // 0 and end at 31 and 17.
  draft.Page = IntIn(object, "page", 0, kConceptCount + 1);
  draft.Row = IntIn(object, "row", 0, kConceptCount - 1);
  draft.Column = IntIn(object, "column", 0, kScaleCount - 1);
  draft.SourceFile = object.value(QStringLiteral("sourceFile")).toString().toStdString();
  draft.SourceStamp = object.value(QStringLiteral("sourceStamp")).toString().toStdString();
  draft.SavedAt = object.value(QStringLiteral("savedAt")).toString().toStdString();
  return draft;
}

// Uniqueness rests on the random UUID; the folder is not searched for a clash. Without braces the
// id serves directly as a file stem.
std::string DraftFolder::newDraftId() const { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

// Takes the draft by non-const reference because it updates SavedAt in the caller's copy too.
void DraftFolder::save(const std::string& id, SubjectDraft& draft) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) throw FileError(folder_.string(), SystemErrorText(ec.value()));
  // Must precede SerializeDraft, or the file would carry the time of the previous save, and list
  // sorts by it.
  draft.SavedAt = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
  WriteFileAtomically(file(id), SerializeDraft(draft));
}

void DraftFolder::remove(const std::string& id) const {
  std::error_code ec;
  // The error_code form does not throw, and a draft that is already gone is no error.
  std::filesystem::remove(file(id), ec);
}

std::vector<DraftFolder::Entry> DraftFolder::list(std::vector<std::filesystem::path>* unreadable) const {
  std::vector<Entry> drafts;
  std::error_code ec;
  // With the error code, a folder that cannot be opened, such as one not made yet, gives an empty
  // list and not an exception.
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    if (!item.is_regular_file(ec) || item.path().extension() != ".json") continue;
    // A draft is a few kilobytes; anything much larger is not one.
    bool read = item.file_size(ec) <= 1 << 20;
    std::string text;
    // A file over 1 MiB (1 << 20 bytes), or one whose size cannot be read, is not opened; f stays
    // null and the check below rejects it.
    std::FILE* f = read ? std::fopen(item.path().c_str(), "rb") : nullptr;
    if (f) {
      char buffer[8192];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      // fread returns 0 both at the end of the file and on an error; only ferror tells a complete
      // text from a cut one.
      read = !std::ferror(f);
      std::fclose(f);
    }
    try {
      // Thrown inside the try so that an unreadable file takes the same way out as one that does
      // not parse.
      if (!f || !read) throw InputError("not readable");
      // The stem is the id that file() extends with ".json", so it can be passed back to save or
      // remove.
      drafts.push_back({item.path().stem().string(), ParseDraft(text)});
    } catch (const InputError&) {
      // Not ours, or damaged: left for the user to look at, and named.
      if (unreadable) unreadable->push_back(item.path());
    }
  }
  // ISO 8601 texts of one form sort by time when compared as plain strings; the id settles ties
  // between drafts saved in the same second.
  std::sort(drafts.begin(), drafts.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.Draft.SavedAt, a.Id) < std::tie(b.Draft.SavedAt, b.Id);
  });
  // Directory iteration has no fixed order, so sorting gives the caller a stable list.
  if (unreadable) std::sort(unreadable->begin(), unreadable->end());
  return drafts;
}

}  // namespace polvec
