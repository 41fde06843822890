/*
 * Builds the HTML page a subject receives from a template in the program's resources.
 * MakeInvitationPage takes the hash of the template's script and then fills three placeholders:
 * the script hash, the title and the data. Each value is encoded for the place it goes to, and
 * none can contain an underscore, so a filled-in text cannot be mistaken for a placeholder still
 * to come. A template that lacks a piece is the program's own error and throws std::logic_error.
 */
#include "remote/InvitationPage.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

#include "generated/ProgramInfo.h"
#include "remote/InvitationList.h"
#include "remote/OpenSsl.h"

namespace polvec::remote {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Without padding, the 65 bytes of a public key give 87 characters.
std::string Base64Url(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
      .toStdString();
}

// "A_1<2" becomes "A&#95;1&lt;2", which a browser shows as the original text.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // No filled-in text may read as a later placeholder.
      case '_': out += "&#95;"; break;
      default: out += c;
    }
  }
  return out;
}

// Replaces the first occurrence and no other, so a placeholder used twice in the template would
// keep its second copy.
void Replace(std::string& page, std::string_view placeholder, const std::string& value) {
  const size_t at = page.find(placeholder);
  if (at == std::string::npos) throw std::logic_error("invitation page template lacks a placeholder");
  page.replace(at, placeholder.size(), value);
}

// The data as JSON inside a data block: no "<" may end the block early.
std::string PageData(const PageContent& content) {
  QJsonArray concepts;
  for (std::string_view name : ConceptNames) concepts.append(Q(name));
  QJsonArray order;
  for (int n : content.Order) order.append(n);
  QJsonArray scales;
  for (int k = 1; k <= kScaleCount; ++k) {
    // The poles lie in pairs while scales count from 1: scale 3 has its poles at indices 4 and 5.
    scales.append(QJsonObject{{QStringLiteral("left"), Q(ScalePoles[static_cast<size_t>(2 * k - 2)])},
                              {QStringLiteral("right"), Q(ScalePoles[static_cast<size_t>(2 * k - 1)])},
                              {QStringLiteral("sevenIsRight"), SevenMeansSecondPole(k)}});
  }
  const QJsonObject data{{QStringLiteral("code"), Q(content.Code)},
                         {QStringLiteral("id"), Q(HexId(content.InvitationId))},
                         {QStringLiteral("key"), Q(Base64Url(content.PublicKey))},
                         {QStringLiteral("concepts"), concepts},
                         {QStringLiteral("order"), order},
                         {QStringLiteral("scales"), scales}};
  // In this JSON the four characters replaced below occur inside string values and nowhere in the
  // syntax, so the escapes keep it valid and a parser gives back the same text. The underscore
  // also occurs in base64url, so the key passes through here too.
  std::string json = QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString();
  std::string safe;
  for (char c : json) {
    if (c == '<')
      safe += "\\u003c";
    else if (c == '>')
      safe += "\\u003e";
    else if (c == '&')
      safe += "\\u0026";
    else if (c == '_')
      safe += "\\u005f";
    else
      safe += c;
  }
  return safe;
}

}  // namespace

std::string MakeInvitationPage(const PageContent& content) {
  QFile resource(QStringLiteral(":/remote/invitation.html"));
  if (!resource.open(QIODevice::ReadOnly)) throw std::logic_error("invitation page template missing");
  std::string page = resource.readAll().toStdString();
  // The policy names the page's one script by its hash, so nothing else can run.
  const std::string open = "<script>";
  const size_t scriptStart = page.find(open);
  // When the opening tag is missing, this search starts at npos and fails as well, so both results
  // can be tested together.
  const size_t scriptEnd = page.find("</script>", scriptStart);
  if (scriptStart == std::string::npos || scriptEnd == std::string::npos) {
    throw std::logic_error("invitation page template lacks its script");
  }
  // The hash must cover exactly what stands between the tags, white space included. It is taken
  // before the placeholders are filled, so the script itself must hold none: a later change to it
  // would make the browser refuse to run it.
  const std::string script = page.substr(scriptStart + open.size(), scriptEnd - scriptStart - open.size());
  const std::string digest = Sha256(script);
  // The policy takes ordinary base64 with padding, not the URL form; its alphabet has no
  // underscore.
  const std::string hash = QByteArray(digest.data(), static_cast<qsizetype>(digest.size())).toBase64().toStdString();
  Replace(page, "__SCRIPT_HASH__", hash);
  Replace(page, "__TITLE__", HtmlEscaped(std::string(kProgramName) + " — " + content.Code));
  Replace(page, "__DATA__", PageData(content));
  return page;
}

}  // namespace polvec::remote
