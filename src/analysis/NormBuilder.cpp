/*
 * Collects reference subjects one at a time and turns them into a norm set. Label counts and the
 * date range are tallied as each subject arrives, while factor means and the spread share are kept
 * per subject, because percentiles need the whole list of values. build() then describes lists of
 * indexes into those kept subjects, first everyone and then each group. It leaves the builder
 * unchanged, so more subjects can be added and the set built again.
 */
#include "analysis/NormBuilder.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <map>

#include "analysis/NormStatistics.h"
#include "model/InputError.h"
#include "model/TestDate.h"

namespace polvec {

namespace {

// Takes a date packed as yyyyMMdd apart again: 20240307 gives 2024, 202403 % 100 = 3 and 7, so the
// text is 07.03.2024.
std::string DayText(int day) {
  const QDate date(day / 10000, day / 100 % 100, day % 100);
  return date.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

}  // namespace

NormBuilder::NormBuilder(std::vector<std::string> groupBy) : groupBy_(std::move(groupBy)) {}

void NormBuilder::add(const NormSubject& subject) {
  Kept kept{subject.FactorMeans, subject.WideSpreadShare, std::nullopt};
  std::map<std::string, std::string> labels;
  for (size_t i = 0; i < subject.Labels.size(); ++i) {
    if (subject.Labels[i].empty()) continue;
    // emplace keeps the first value where a header repeats a label, so the grouping goes by the
    // first.
    labels.emplace(subject.Labels[i], subject.Values[i]);
    ++sample_.LabelValues[subject.Labels[i]][subject.Values[i]];
  }
  if (!groupBy_.empty()) {
    std::vector<std::string> values;
    for (const std::string& label : groupBy_) {
      const auto found = labels.find(label);
      // Stopping here leaves values shorter than groupBy_, so the size test below leaves
      // groupValues unset and the subject counts in the whole sample only.
      if (found == labels.end()) break;
      values.push_back(found->second);
    }
    if (values.size() == groupBy_.size()) kept.groupValues = std::move(values);
  }
  if (const std::optional<TestDate> date = ParseTestDate(subject.TestDate)) {
    // With the year in the highest digits, comparing the integers compares the dates.
    const int day = date->year * 10000 + date->month * 100 + date->day;
    if (!firstDay_ || day < *firstDay_) firstDay_ = day;
    if (!lastDay_ || day > *lastDay_) lastDay_ = day;
  } else {
    ++sample_.UndatedSubjects;
  }
  subjects_.push_back(std::move(kept));
}

NormFiguresSet NormBuilder::describe(const std::vector<size_t>& members) const {
  NormFiguresSet set;
  set.N = members.size();
  // One buffer serves all the figures; its slots are all rewritten before each call.
  std::vector<double> values(members.size());
  for (size_t c = 0; c < kConceptCount; ++c) {
    for (size_t f = 0; f < kFactorCount; ++f) {
      for (size_t i = 0; i < members.size(); ++i) values[i] = subjects_[members[i]].means[c][f];
      set.Concepts[c].Factors[f] = DescribeNormValues(values);
    }
  }
  for (size_t i = 0; i < members.size(); ++i) values[i] = subjects_[members[i]].wideSpreadShare;
  set.WideSpreadShare = DescribeNormValues(values);
  return set;
}

NormSet NormBuilder::build(std::string name, std::string programVersion, std::string keyCheck) const {
  if (subjects_.empty()) {
    throw InputError(
        QCoreApplication::translate("Norms", "A norm set needs at least one analysed subject.").toStdString());
  }
  NormSet set;
  set.Name = std::move(name);
  set.ProgramVersion = std::move(programVersion);
  set.KeyCheck = std::move(keyCheck);
  set.Sample = sample_;
  // add() leaves N and the two date texts of sample_ alone; they are filled in on this copy.
  set.Sample.N = subjects_.size();
  if (firstDay_) set.Sample.FirstDate = DayText(*firstDay_);
  if (lastDay_) set.Sample.LastDate = DayText(*lastDay_);
  std::vector<size_t> everyone(subjects_.size());
  for (size_t i = 0; i < everyone.size(); ++i) everyone[i] = i;
  set.All = describe(everyone);
  set.GroupedBy = groupBy_;
  // Groups in the byte order of their values, each subject in the order added.
  std::map<std::vector<std::string>, std::vector<size_t>> groups;
  for (size_t i = 0; i < subjects_.size(); ++i) {
    if (subjects_[i].groupValues) groups[*subjects_[i].groupValues].push_back(i);
  }
  for (const auto& [values, members] : groups) set.Groups.push_back({values, describe(members)});
  return set;
}

}  // namespace polvec
