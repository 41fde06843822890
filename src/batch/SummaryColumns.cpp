/*
 * Holds the column lists of the group's tables as constant data, each built once and handed out by
 * reference. The CSV headers are made by walking a list and joining its names, while the rows
 * below them are written field by field in SummaryCsv.cpp, with nothing to tie the two together
 * but their order. A column added, removed or moved here therefore needs the same change in the
 * row writer, or the values slide under the wrong names.
 */
#include "batch/SummaryColumns.h"

namespace polvec::batch {

// The headings name the factors as the report does (F1 Ценность, F2 Потенция,
// F3 Активность) and keep its "SD"; each fits two or three lines of its column.
// A caption is given where the heading alone does not say what is counted.
const std::vector<Column>& SubjectColumns() {
  using K = ColumnKind;
  // The order is that of AppendSubjectTableCsvRow: five texts, three label and value pairs, a mean
  // and SD for each of three factors, four counts, so 5 + 6 + 6 + 4 = 21 fields. The CSV writer
  // picks its decimals itself, so a changed kind here does not change the CSV's numbers.
  static const std::vector<Column> columns = {
      {"file", "Файл данных", "", K::Text, 40},
      {"output_name", "Имя файлов результатов", "", K::Text, 16},
      {"code", "Код", "", K::Text, 14},
      {"name", "Ф.И.О.", "", K::Text, 32},
      {"date", "Дата теста", "", K::Date, 12},
      {"label1", "Признак 1", "", K::Text, 16},
      {"value1", "Значение 1", "", K::Text, 12},
      {"label2", "Признак 2", "", K::Text, 16},
      {"value2", "Значение 2", "", K::Text, 12},
      {"label3", "Признак 3", "", K::Text, 16},
      {"value3", "Значение 3", "", K::Text, 12},
      {"F1_mean", "F1 Ценность: среднее", "Среднее фактора F1 (Ценность) по 32 понятиям", K::Mean, 11},
      {"F1_sd", "F1 Ценность: SD", "SD фактора F1 (Ценность) по 32 понятиям", K::Spread, 11},
      {"F2_mean", "F2 Потенция: среднее", "Среднее фактора F2 (Потенция) по 32 понятиям", K::Mean, 11},
      {"F2_sd", "F2 Потенция: SD", "SD фактора F2 (Потенция) по 32 понятиям", K::Spread, 11},
      {"F3_mean", "F3 Активность: среднее", "Среднее фактора F3 (Активность) по 32 понятиям", K::Mean, 12},
      {"F3_sd", "F3 Активность: SD", "SD фактора F3 (Активность) по 32 понятиям", K::Spread, 12},
      {"wide_sd", "Оценки с SD > 1.5", "Число оценок понятий по факторам с SD > 1.5 (из 96: 32 понятия, 3 фактора)",
       K::Count, 12},
      {"zero_sd", "Оценки с SD = 0", "Число оценок понятий по факторам с SD = 0 (из 96)", K::Count, 12},
      {"uniform_concepts", "Понятия с одинаковыми оценками", "Число понятий, все 18 оценок которых одинаковые (из 32)",
       K::Count, 14},
      {"ratings_outside_1_7", "Оценки вне 1..7", "Число оценок вне шкалы 1..7 (из 576)", K::Count, 12},
  };
  return columns;
}

// Matches AppendSummaryCsvRows: four subject fields, the concept's number and name, mean and SD
// per factor, then the three z scores together, then the two fields of its `tail`, 4 + 2 + 6 + 3 +
// 2 = 17 in all.
const std::vector<Column>& ConceptColumns() {
  using K = ColumnKind;
  static const std::vector<Column> columns = {
      {"file", "Файл данных", "", K::Text, 40},
      {"code", "Код", "", K::Text, 14},
      {"name", "Ф.И.О.", "", K::Text, 32},
      {"date", "Дата теста", "", K::Date, 12},
      {"concept", "№ понятия", "Номер понятия, 1..32", K::Count, 9},
      {"concept_name", "Понятие", "", K::Text, 30},
      {"F1_mean", "F1 Ценность: среднее", "Среднее оценок понятия по шкалам фактора F1 (Ценность)", K::Mean, 11},
      {"F1_sd", "F1 Ценность: SD", "SD оценок понятия по шкалам фактора F1 (Ценность)", K::Spread, 11},
      {"F2_mean", "F2 Потенция: среднее", "Среднее оценок понятия по шкалам фактора F2 (Потенция)", K::Mean, 11},
      {"F2_sd", "F2 Потенция: SD", "SD оценок понятия по шкалам фактора F2 (Потенция)", K::Spread, 11},
      {"F3_mean", "F3 Активность: среднее", "Среднее оценок понятия по шкалам фактора F3 (Активность)", K::Mean, 12},
      {"F3_sd", "F3 Активность: SD", "SD оценок понятия по шкалам фактора F3 (Активность)", K::Spread, 12},
      {"F1_z", "F1 Ценность: z-оценка",
       "Стандартизованная оценка понятия по фактору F1 (Ценность): "
       "отклонение от среднего по 32 понятиям в SD",
       K::Mean, 11},
      {"F2_z", "F2 Потенция: z-оценка",
       "Стандартизованная оценка понятия по фактору F2 (Потенция): "
       "отклонение от среднего по 32 понятиям в SD",
       K::Mean, 11},
      {"F3_z", "F3 Активность: z-оценка",
       "Стандартизованная оценка понятия по фактору F3 (Активность): "
       "отклонение от среднего по 32 понятиям в SD",
       K::Mean, 12},
      {"output_name", "Имя файлов результатов", "", K::Text, 16},
      // Last, so that a reader that takes the columns by position still finds the others.
      {"ratings_outside_1_7", "Оценки вне 1..7", "Число оценок вне шкалы 1..7 (из 576)", K::Count, 12},
  };
  return columns;
}

// One column per factor, in factor order, as the writer's last loop goes. That loop puts out the
// separator even where there is no z, so a row with norms keeps 17 + 3 = 20 fields.
const std::vector<Column>& NormZColumns() {
  using K = ColumnKind;
  static const std::vector<Column> columns = {
      {"F1_norm_z", "F1 Ценность: z по норме",
       "z средней оценки понятия по фактору F1 (Ценность) по норме: (оценка - Mean нормы) / SD нормы; "
       "пусто, где в норме нет разброса",
       K::Mean, 11},
      {"F2_norm_z", "F2 Потенция: z по норме",
       "z средней оценки понятия по фактору F2 (Потенция) по норме: (оценка - Mean нормы) / SD нормы; "
       "пусто, где в норме нет разброса",
       K::Mean, 11},
      {"F3_norm_z", "F3 Активность: z по норме",
       "z средней оценки понятия по фактору F3 (Активность) по норме: (оценка - Mean нормы) / SD нормы; "
       "пусто, где в норме нет разброса",
       K::Mean, 12},
  };
  return columns;
}

// Returns a copy that the caller owns, unlike the overload without arguments. `withNorms` has to
// agree with whether AppendSummaryCsvRows is given a norm, or the header and the rows differ by
// three fields.
std::vector<Column> ConceptColumns(bool withNorms) {
  std::vector<Column> columns = ConceptColumns();
  // Both calls return the same static vector, so begin and end belong together; were NormZColumns
  // to return by value, they would come from two different vectors.
  if (withNorms) columns.insert(columns.end(), NormZColumns().begin(), NormZColumns().end());
  return columns;
}

}  // namespace polvec::batch
