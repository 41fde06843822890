/*
 * Stores a norm set as JSON and reads it back with every member checked. The writer and the reader
 * share the factor and percentile keys and mirror each other's nesting, so a change to one needs
 * the same change in the other. The reader goes through small member functions that carry the path
 * of the current object, and the first fault ends the reading with an InputError naming that path.
 * ReadNormFile wraps this for a file on disk, adds the checksum and turns such an error into a
 * FileError.
 */
#include "analysis/NormSetJson.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "report/JsonWriter.h"

namespace polvec {
namespace {

const char* const kFactorKeys[kFactorCount] = {"F1", "F2", "F3"};

// Gives the key for an index into kNormPercentiles: 0 gives "p5", 3 gives "p50". Since the keys
// follow that list, changing the list changes the file layout, and files already written would be
// refused for missing keys.
std::string PercentileKey(size_t k) { return "p" + std::to_string(kNormPercentiles[k]); }

void WriteFigures(JsonWriter& json, const NormFigures& f) {
  json.beginObject(true);
  json.key("n").value(static_cast<long long>(f.N));
  json.key("mean").value(f.Mean);
  // The key is written even when there is no SD, because ReadFigures insists on its presence and
  // takes null to mean none.
  json.key("sd").value(f.SD);
  for (size_t k = 0; k < kNormPercentiles.size(); ++k) json.key(PercentileKey(k)).value(f.Percentiles[k]);
  json.endObject();
}

// Adds its members to the object the caller has open, so the root and each group hold
// "reliability" and "concepts" directly. The set's N is not written here: for the whole sample it
// stands in sample.n, for a group in the group's own "n".
void WriteFiguresSet(JsonWriter& json, const NormFiguresSet& set) {
  json.key("reliability").beginObject();
  json.key("wide_sd_share");
  WriteFigures(json, set.WideSpreadShare);
  json.endObject();
  json.key("concepts").beginArray();
  for (size_t c = 0; c < kConceptCount; ++c) {
    json.beginObject();
    // The number and name are redundant beside the position; ReadFiguresSet uses them to check
    // that the entry is the concept it expects.
    json.key("concept").value(ConceptNumber(c));
    json.key("name").value(ConceptNames[c]);
    for (size_t f = 0; f < kFactorCount; ++f) {
      json.key(kFactorKeys[f]);
      WriteFigures(json, set.Concepts[c].Factors[f]);
    }
    json.endObject();
  }
  json.endArray();
}

// Being noreturn, it lets the readers below go straight on after a failed check without an else
// branch.
[[noreturn]] void Refuse(const QString& what) {
  throw InputError(
      QCoreApplication::translate("Norms", "Not a norm file of this program: %1.").arg(what).toStdString());
}

// Builds the place named in an error: "groups[2]" and "n" give "groups[2].n". The root has an
// empty path, so its members appear without a leading dot.
QString Where(const QString& path, const char* key) {
  return path.isEmpty() ? QString::fromUtf8(key) : path + QLatin1Char('.') + QString::fromUtf8(key);
}

QJsonValue Member(const QJsonObject& object, const QString& path, const char* key) {
  const QJsonValue value = object.value(QString::fromUtf8(key));
  // Only an absent key is undefined; a null passes here and is left to the caller. ReadFigures
  // relies on this for "sd".
  if (value.isUndefined()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is missing").arg(Where(path, key)));
  return value;
}

QJsonObject ObjectMember(const QJsonObject& object, const QString& path, const char* key) {
  const QJsonValue value = Member(object, path, key);
  if (!value.isObject()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is not an object").arg(Where(path, key)));
  return value.toObject();
}

QJsonArray ArrayMember(const QJsonObject& object, const QString& path, const char* key) {
  const QJsonValue value = Member(object, path, key);
  if (!value.isArray()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a list").arg(Where(path, key)));
  return value.toArray();
}

std::string TextMember(const QJsonObject& object, const QString& path, const char* key) {
  const QJsonValue value = Member(object, path, key);
  if (!value.isString()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a text").arg(Where(path, key)));
  return value.toString().toStdString();
}

// Qt reads NaN and infinities as null, and a number too large for a double as infinity.
double NumberMember(const QJsonObject& object, const QString& path, const char* key) {
  const QJsonValue value = Member(object, path, key);
  if (!value.isDouble() || !std::isfinite(value.toDouble())) {
    Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a finite number").arg(Where(path, key)));
  }
  return value.toDouble();
}

size_t CountMember(const QJsonObject& object, const QString& path, const char* key, bool allowZero) {
  const double n = NumberMember(object, path, key);
  // JSON numbers arrive as doubles, so 12.5 has to be refused rather than cut to 12. The upper
  // bound of 1e12 is far below 2^53, where doubles stop holding every integer, and keeps the cast
  // below in range.
  if (n != std::floor(n) || n < (allowZero ? 0 : 1) || n > 1e12) {
    Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a count of subjects").arg(Where(path, key)));
  }
  return static_cast<size_t>(n);
}

NormFigures ReadFigures(const QJsonObject& object, const QString& path, size_t groupN) {
  NormFigures f;
  f.N = CountMember(object, path, "n", false);
  // Figures cannot rest on more subjects than the group they describe; fewer are accepted.
  if (f.N > groupN)
    Refuse(QCoreApplication::translate("Norms", "\"%1\" counts more subjects than its group").arg(Where(path, "n")));
  f.Mean = NumberMember(object, path, "mean");
  // Read without a type check because null is a legal value here. It is accepted only for an N of
  // 1, where the divisor N - 1 would be zero; from two subjects on a missing SD is refused.
  const QJsonValue sd = Member(object, path, "sd");
  if (!sd.isNull()) {
    const double value = NumberMember(object, path, "sd");
    if (value < 0) Refuse(QCoreApplication::translate("Norms", "\"%1\" is negative").arg(Where(path, "sd")));
    f.SD = value;
  } else if (f.N >= 2) {
    Refuse(QCoreApplication::translate("Norms", "\"%1\" is missing").arg(Where(path, "sd")));
  }
  for (size_t k = 0; k < kNormPercentiles.size(); ++k) {
    const std::string key = PercentileKey(k);
    f.Percentiles[k] = NumberMember(object, path, key.c_str());
    // Equal neighbours pass, since tied ratings or a small group can give the same value for
    // several percentiles. Only a fall is refused.
    if (k > 0 && f.Percentiles[k] < f.Percentiles[k - 1]) {
      Refuse(QCoreApplication::translate("Norms", "the percentiles of \"%1\" are out of order").arg(path));
    }
  }
  return f;
}

// n comes from the caller because the object's figures do not carry it themselves. It becomes the
// set's N and the upper limit for the N of each figure inside.
NormFiguresSet ReadFiguresSet(const QJsonObject& object, const QString& path, size_t n) {
  NormFiguresSet set;
  set.N = n;
  const QString reliability = Where(path, "reliability");
  set.WideSpreadShare =
      ReadFigures(ObjectMember(ObjectMember(object, path, "reliability"), reliability, "wide_sd_share"),
                  Where(reliability, "wide_sd_share"), n);
  const QJsonArray concepts = ArrayMember(object, path, "concepts");
  // Checked before the loop, which indexes the list by concept and fills all of the fixed array.
  if (concepts.size() != kConceptCount) {
    Refuse(QCoreApplication::translate("Norms", "\"%1\" holds %2 concepts instead of %3")
               .arg(Where(path, "concepts"))
               .arg(concepts.size())
               .arg(kConceptCount));
  }
  for (size_t c = 0; c < kConceptCount; ++c) {
    const QString at = QStringLiteral("%1[%2]").arg(Where(path, "concepts")).arg(c);
    if (!concepts[static_cast<qsizetype>(c)].isObject())
      Refuse(QCoreApplication::translate("Norms", "\"%1\" is not an object").arg(at));
    const QJsonObject entry = concepts[static_cast<qsizetype>(c)].toObject();
    // The figures are stored by position, so an entry must carry the number and the exact name
    // this program has at that position. Swapped entries, or a file with other wording for a
    // concept, are refused instead of being read as another concept's norm.
    if (NumberMember(entry, at, "concept") != ConceptNumber(c) || TextMember(entry, at, "name") != ConceptNames[c]) {
      Refuse(QCoreApplication::translate("Norms", "\"%1\" is not concept %2, %3")
                 .arg(at)
                 .arg(ConceptNumber(c))
                 .arg(QString::fromUtf8(ConceptNames[c].data(), static_cast<qsizetype>(ConceptNames[c].size()))));
    }
    for (size_t f = 0; f < kFactorCount; ++f) {
      set.Concepts[c].Factors[f] = ReadFigures(ObjectMember(entry, at, kFactorKeys[f]), Where(at, kFactorKeys[f]), n);
    }
  }
  return set;
}

}  // namespace

// Labels and their values come out in the sorted order of their maps and groups in the order of
// the set, so equal sets give the same text. The reader looks members up by key and does not
// depend on the order of keys, only on that of the lists.
std::string NormSetJson(const NormSet& set) {
  JsonWriter json;
  json.beginObject();
  json.key("version").value(set.Version);
  json.key("name").value(set.Name);
  json.key("program_version").value(set.ProgramVersion);
  json.key("key_check").value(set.KeyCheck);
  json.key("sample").beginObject();
  json.key("n").value(static_cast<long long>(set.Sample.N));
  json.key("first_date").value(set.Sample.FirstDate);
  json.key("last_date").value(set.Sample.LastDate);
  json.key("undated").value(static_cast<long long>(set.Sample.UndatedSubjects));
  json.key("labels").beginObject();
  for (const auto& [label, values] : set.Sample.LabelValues) {
    json.key(label).beginObject(true);
    for (const auto& [value, count] : values) json.key(value).value(static_cast<long long>(count));
    json.endObject();
  }
  json.endObject();
  json.endObject();
  WriteFiguresSet(json, set.All);
  json.key("grouped_by").beginArray(true);
  for (const std::string& label : set.GroupedBy) json.value(label);
  json.endArray();
  json.key("groups").beginArray();
  for (const NormGroup& group : set.Groups) {
    json.beginObject();
    json.key("values").beginArray(true);
    for (const std::string& value : group.Values) json.value(value);
    json.endArray();
    // Written by hand because WriteFiguresSet leaves N out; ParseNormSet needs it to check the
    // group's figures.
    json.key("n").value(static_cast<long long>(group.Figures.N));
    WriteFiguresSet(json, group.Figures);
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.take();
}

// Takes a double so that a version such as 1.5 is refused as it stands, not cut to 1 and accepted.
void RequireNormSetVersion(double version) {
  if (version == kNormSetVersion) return;
  throw InputError(
      QCoreApplication::translate("Norms", "The norm file has layout version %1; this program reads version %2.")
          .arg(version)
          .arg(kNormSetVersion)
          .toStdString());
}

NormSet ParseNormSet(std::string_view text) {
  // Tested before parsing, so an oversized text costs no parsing work. ReadNormFile applies the
  // same limit when it reads, but this function can also be called with a text from elsewhere.
  if (text.size() > kMaxNormFileBytes)
    Refuse(QCoreApplication::translate("Norms", "larger than %1 bytes").arg(kMaxNormFileBytes));
  QJsonParseError error{};
  // fromRawData does not copy, so the bytes behind text must stay alive and unchanged while they
  // are parsed.
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    Refuse(QCoreApplication::translate("Norms", "not valid JSON at byte %1 (%2)")
               .arg(error.offset)
               .arg(error.errorString()));
  }
  if (!document.isObject()) Refuse(QCoreApplication::translate("Norms", "the file holds no object"));
  const QJsonObject root = document.object();
  NormSet set;
  const double version = NumberMember(root, {}, "version");
  // Comes before the other members are read: a file of another layout then gets the message about
  // its version, not one about some missing key.
  RequireNormSetVersion(version);
  set.Name = TextMember(root, {}, "name");
  set.ProgramVersion = TextMember(root, {}, "program_version");
  set.KeyCheck = TextMember(root, {}, "key_check");
  const QJsonObject sample = ObjectMember(root, {}, "sample");
  set.Sample.N = CountMember(sample, QStringLiteral("sample"), "n", false);
  set.Sample.FirstDate = TextMember(sample, QStringLiteral("sample"), "first_date");
  set.Sample.LastDate = TextMember(sample, QStringLiteral("sample"), "last_date");
  set.Sample.UndatedSubjects = CountMember(sample, QStringLiteral("sample"), "undated", true);
  const QJsonObject labels = ObjectMember(sample, QStringLiteral("sample"), "labels");
  for (auto label = labels.begin(); label != labels.end(); ++label) {
    const QString at = QStringLiteral("sample.labels.") + label.key();
    if (!label.value().isObject()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is not an object").arg(at));
    const QJsonObject values = label.value().toObject();
    // Creates the label's entry even if its object turns out empty, so a label without values is
    // kept.
    auto& counts = set.Sample.LabelValues[label.key().toStdString()];
    for (auto value = values.begin(); value != values.end(); ++value) {
      const std::string key = value.key().toStdString();
      // A zero is refused: NormBuilder enters a value only when a subject gives it, so a listed
      // value has at least one.
      counts[key] = CountMember(values, at, key.c_str(), false);
    }
  }
  // The root's figures are those of the whole sample, hence the empty path and the sample's N,
  // which must have been read by now.
  set.All = ReadFiguresSet(root, {}, set.Sample.N);
  for (const QJsonValue label : ArrayMember(root, {}, "grouped_by")) {
    if (!label.isString())
      Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a text").arg(QStringLiteral("grouped_by")));
    // No header line has an empty label, and the tables for colleagues could not carry one.
    if (label.toString().isEmpty()) Refuse(QCoreApplication::translate("Norms", "a grouping label is empty"));
    set.GroupedBy.push_back(label.toString().toStdString());
  }
  if (set.GroupedBy.size() > 2) Refuse(QCoreApplication::translate("Norms", "more than two grouping labels"));
  const QJsonArray groups = ArrayMember(root, {}, "groups");
  for (qsizetype g = 0; g < groups.size(); ++g) {
    const QString at = QStringLiteral("groups[%1]").arg(g);
    if (!groups[g].isObject()) Refuse(QCoreApplication::translate("Norms", "\"%1\" is not an object").arg(at));
    const QJsonObject object = groups[g].toObject();
    NormGroup group;
    for (const QJsonValue value : ArrayMember(object, at, "values")) {
      if (!value.isString())
        Refuse(QCoreApplication::translate("Norms", "\"%1\" is not a text").arg(Where(at, "values")));
      group.Values.push_back(value.toString().toStdString());
    }
    // NormFiguresFor compares the whole list of values and AppendNormAbout pairs values with
    // labels by index, so a list of another length could never match or would leave the two out of
    // step.
    if (group.Values.size() != set.GroupedBy.size()) {
      Refuse(QCoreApplication::translate("Norms", "\"%1\" does not give one value per grouping label")
                 .arg(Where(at, "values")));
    }
    const size_t n = CountMember(object, at, "n", false);
    // A group is part of the sample and cannot outnumber it. Its own n then becomes the limit for
    // the figures read next.
    if (n > set.Sample.N)
      Refuse(QCoreApplication::translate("Norms", "\"%1\" counts more subjects than its group").arg(Where(at, "n")));
    group.Figures = ReadFiguresSet(object, at, n);
    set.Groups.push_back(std::move(group));
  }
  return set;
}

NormSet ReadNormFile(const std::string& path, std::string* checksum) {
  // The file is read once, and both the checksum and the parsing use these bytes, so the checksum
  // belongs to exactly the figures returned.
  const std::string bytes = ReadRegularFile(path, kMaxNormFileBytes);
  // Filled before parsing, so the caller has the checksum even if the content is then refused.
  if (checksum) {
    *checksum = QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                         QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString();
  }
  // Only the parsing is inside the try; errors of reading the file pass through unchanged.
  try {
    return ParseNormSet(bytes);
  } catch (const InputError& e) {
    throw FileError(path, e.what());  // the message names the file at fault
  }
}

}  // namespace polvec
