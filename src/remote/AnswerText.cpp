/*
 * Wraps sealed bytes in a text block that survives mail, and unwraps such a block again. Writing
 * appends a short check to the bytes and encodes both together; reading finds the two marker
 * lines, drops blanks, decodes, compares the check and returns the bytes without it. Both
 * directions share the markers, the check length and the base64url alphabet, so a change to one of
 * these makes earlier blocks unreadable. Text around the block is ignored.
 */
#include "remote/AnswerText.h"

#include <QByteArray>
#include <QCoreApplication>

#include "model/InputError.h"
#include "remote/OpenSsl.h"

namespace polvec::remote {
namespace {

constexpr std::string_view kBegin = "-----BEGIN POLVEC ANSWER-----";
constexpr std::string_view kEnd = "-----END POLVEC ANSWER-----";
constexpr size_t kCheckBytes = 4;
constexpr size_t kLineLength = 64;

// The text is looked up at run time, so callers mark their literals with QT_TRANSLATE_NOOP for the
// translation tools to find them.
[[noreturn]] void Refuse(const char* text) {
  throw InputError(QCoreApplication::translate("polvec-remote", text).toStdString());
}

bool IsBase64Url(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string AnswerToText(const std::string& sealed) {
  // 100 sealed bytes become 104 with the check, then 139 characters without padding: lines of 64,
  // 64 and 11.
  const std::string checked = sealed + Sha256(sealed).substr(0, kCheckBytes);
  const QByteArray body = QByteArray(checked.data(), static_cast<qsizetype>(checked.size()))
                              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  std::string text(kBegin);
  text += '\n';
  for (qsizetype at = 0; at < body.size(); at += static_cast<qsizetype>(kLineLength)) {
    text += body.mid(at, static_cast<qsizetype>(kLineLength)).toStdString();
    text += '\n';
  }
  text += kEnd;
  text += '\n';
  return text;
}

std::string AnswerFromText(std::string_view text) {
  // The size is tested first, so an oversized text is neither searched nor decoded.
  if (text.size() > kMaxAnswerTextBytes)
    Refuse(QT_TRANSLATE_NOOP("polvec-remote", "This is far too long to be a Polvec answer."));
  const size_t begin = text.find(kBegin);
  if (begin == std::string_view::npos)
    Refuse(QT_TRANSLATE_NOOP("polvec-remote",
                             "This is not a Polvec answer: its first line, BEGIN POLVEC ANSWER, is missing."));
  const size_t from = begin + kBegin.size();
  // The search starts after the first marker, so an END line quoted earlier in the mail does not
  // count.
  const size_t end = text.find(kEnd, from);
  if (end == std::string_view::npos) {
    Refuse(QT_TRANSLATE_NOOP(
        "polvec-remote", "The answer is cut short: copy the whole block again, down to its line END POLVEC ANSWER."));
  }
  // A mail program may wrap or indent the lines: blanks and line breaks are left out.
  std::string body;
  for (char c : text.substr(from, end - from)) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // fromBase64 by default skips characters it does not know, so a wrong one has to be caught
    // here to get its own message. Padding signs are refused too.
    if (!IsBase64Url(c))
      Refuse(QT_TRANSLATE_NOOP(
          "polvec-remote", "The answer is mistyped: it holds a character that no answer has. Copy the block again."));
    body += c;
  }
  const QByteArray decoded = QByteArray::fromBase64(QByteArray(body.data(), static_cast<qsizetype>(body.size())),
                                                    QByteArray::Base64UrlEncoding);
  const std::string bytes = decoded.toStdString();
  // The size test comes first: it keeps the subtraction from wrapping below zero and also refuses
  // a block that holds a check and nothing else.
  if (bytes.size() <= kCheckBytes || Sha256(bytes.substr(0, bytes.size() - kCheckBytes)).substr(0, kCheckBytes) !=
                                         bytes.substr(bytes.size() - kCheckBytes)) {
    Refuse(QT_TRANSLATE_NOOP("polvec-remote",
                             "The answer is incomplete or mistyped: copy the whole block again, from BEGIN to END."));
  }
  return bytes.substr(0, bytes.size() - kCheckBytes);
}

}  // namespace polvec::remote
