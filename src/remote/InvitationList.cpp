/*
 * Keeps the list of invitations in memory and in a JSON file. Load remembers the file's path even
 * when there is no file yet, and save writes the whole list back to it, so a list meant to be
 * saved has to come from Load. Invitations added, or changed through the pointer from find, reach
 * the disk only with the next save. Loading is all or nothing: one entry that does not fit makes
 * the whole file refused.
 */
#include "remote/InvitationList.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/InputError.h"

namespace polvec::remote {
namespace {

// In the order of Invitation::State.
constexpr const char* kStates[] = {"sent", "imported", "withdrawn", "answered"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Two digits for each byte, the high half first: 0xA7 gives "a7". The cast matters because char
// may be signed, and a negative value would index outside the digits. 16 bytes give the 32 digits
// that Load requires.
std::string HexId(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    hex += digits[static_cast<uint8_t>(c) >> 4];
    hex += digits[static_cast<uint8_t>(c) & 15];
  }
  return hex;
}

// The enum value is the index into the table, so a new state needs its name at the same position;
// Withdrawn is 2 and gives "withdrawn".
const char* StateName(Invitation::State state) { return kStates[static_cast<size_t>(state)]; }

InvitationList InvitationList::Load(const std::filesystem::path& folder) {
  InvitationList list;
  list.file_ = folder / "invitations.json";
  struct stat status {};
  // Only a missing file means an empty list. Other failures go on to the read, since treating them
  // as empty would let the next save replace an existing list.
  if (::stat(list.file_.c_str(), &status) != 0 && errno == ENOENT) return list;
  const std::string text = ReadRegularFile(list.file_.string(), 64 << 20);
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
  const auto bad = [&] {
    return InputError(
        list.file_.string() + ": " +
        QCoreApplication::translate("polvec-remote", "this is not Polvec's list of invitations").toStdString());
  };
  // Text that is not JSON gives a null document, which is no object, and a missing format reads as
  // 0, so both are refused here.
  if (!document.isObject() || document.object().value(QStringLiteral("format")).toInt() != 1) throw bad();
  for (const QJsonValue& value : document.object().value(QStringLiteral("invitations")).toArray()) {
    const QJsonObject o = value.toObject();
    Invitation invitation;
    invitation.Id = o.value(QStringLiteral("id")).toString().toStdString();
    const QJsonArray header = o.value(QStringLiteral("header")).toArray();
    // The count is checked before the loop below indexes the header array.
    if (invitation.Id.size() != 32 || header.size() != static_cast<qsizetype>(kHeaderLineCount)) throw bad();
    for (size_t i = 0; i < kHeaderLineCount; ++i) {
      invitation.Header[i] = header[static_cast<qsizetype>(i)].toString().toStdString();
    }
    invitation.Shuffled = o.value(QStringLiteral("shuffled")).toBool();
    invitation.Created = o.value(QStringLiteral("created")).toString().toStdString();
    const QString state = o.value(QStringLiteral("state")).toString();
    // Without this flag an unknown state would pass as Sent, the default of a new Invitation.
    bool known = false;
    for (size_t s = 0; s < std::size(kStates); ++s) {
      if (state == QLatin1String(kStates[s])) {
        invitation.InvitationState = static_cast<Invitation::State>(s);
        known = true;
      }
    }
    if (!known) throw bad();
    // Missing texts read as empty, which matches save leaving these two out when they are empty.
    invitation.Imported = o.value(QStringLiteral("imported")).toString().toStdString();
    invitation.DataFile = o.value(QStringLiteral("dataFile")).toString().toStdString();
    list.invitations_.push_back(std::move(invitation));
  }
  return list;
}

void InvitationList::save() const {
  QJsonArray array;
  for (const Invitation& invitation : invitations_) {
    QJsonArray header;
    for (const std::string& text : invitation.Header) header.append(Q(text));
    QJsonObject o{{QStringLiteral("id"), Q(invitation.Id)},
                  {QStringLiteral("header"), header},
                  {QStringLiteral("shuffled"), invitation.Shuffled},
                  {QStringLiteral("created"), Q(invitation.Created)},
                  {QStringLiteral("state"), QLatin1String(StateName(invitation.InvitationState))}};
    if (!invitation.Imported.empty()) o.insert(QStringLiteral("imported"), Q(invitation.Imported));
    if (!invitation.DataFile.empty()) o.insert(QStringLiteral("dataFile"), Q(invitation.DataFile));
    array.append(o);
  }
  const QJsonObject root{{QStringLiteral("format"), 1}, {QStringLiteral("invitations"), array}};
  WriteFileAtomically(file_, QJsonDocument(root).toJson().toStdString());
}

// The pointer leads into the vector: it allows changes in place, but a later add may move the
// elements and leave it dangling.
Invitation* InvitationList::find(const std::string& id) {
  for (Invitation& invitation : invitations_) {
    if (invitation.Id == id) return &invitation;
  }
  return nullptr;
}

}  // namespace polvec::remote
