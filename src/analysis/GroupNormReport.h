#pragma once
// A group read against a norm set: each concept's mean over the group's subjects
// beside the norm's mean and SD, and the group mean's z, as the last section of
// the group description and as an object of group.json.

#include <string_view>

#include "analysis/GroupSummary.h"
#include "analysis/NormReport.h"
#include "report/JsonWriter.h"
#include "report/ReportLines.h"

namespace polvec {

// The section "Сравнение средних группы с нормой". The group is read against the
// whole sample of the norm set: its subjects may belong to several of its groups.
void AppendGroupNormComparison(const GroupDescription& group, const NormReference& norms, std::string_view separator,
                               ReportLines& report);

// The same figures as the value of group.json's "norm" key (numbers exact, null
// where a figure is not defined).
void WriteGroupNormJson(const GroupDescription& group, const NormReference& norms, JsonWriter& json);

}  // namespace polvec
