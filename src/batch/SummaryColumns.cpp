#include "SummaryColumns.h"

namespace polvec::batch {

const std::vector<Column>& SubjectColumns() {
  using K = ColumnKind;
  static const std::vector<Column> columns = {
      {"file", "Файл данных", K::Text, 40},
      {"output_name", "Имя файлов результатов", K::Text, 16},
      {"code", "Код", K::Text, 14},
      {"name", "Ф.И.О.", K::Text, 32},
      {"date", "Дата теста", K::Text, 12},
      {"label1", "Признак 1", K::Text, 16},
      {"value1", "Значение 1", K::Text, 12},
      {"label2", "Признак 2", K::Text, 16},
      {"value2", "Значение 2", K::Text, 12},
      {"label3", "Признак 3", K::Text, 16},
      {"value3", "Значение 3", K::Text, 12},
      {"F1_mean", "F1: среднее по 32 понятиям", K::Mean, 9},
      {"F1_sd", "F1: SD по 32 понятиям", K::Spread, 8},
      {"F2_mean", "F2: среднее по 32 понятиям", K::Mean, 9},
      {"F2_sd", "F2: SD по 32 понятиям", K::Spread, 8},
      {"F3_mean", "F3: среднее по 32 понятиям", K::Mean, 9},
      {"F3_sd", "F3: SD по 32 понятиям", K::Spread, 8},
      {"wide_sd", "Число оценок по факторам с SD >1.5 (из 96)", K::Count, 9},
      {"zero_sd", "Число оценок по факторам с SD = 0", K::Count, 9},
      {"uniform_concepts", "Понятия, все оценки которых одинаковые", K::Count, 9},
      {"ratings_outside_1_7", "Оценки вне шкалы 1..7 (из 576)", K::Count, 9},
  };
  return columns;
}

const std::vector<Column>& ConceptColumns() {
  using K = ColumnKind;
  static const std::vector<Column> columns = {
      {"file", "Файл данных", K::Text, 40},
      {"code", "Код", K::Text, 14},
      {"name", "Ф.И.О.", K::Text, 32},
      {"date", "Дата теста", K::Text, 12},
      {"concept", "Номер понятия", K::Count, 8},
      {"concept_name", "Понятие", K::Text, 30},
      {"F1_mean", "F1: среднее", K::Mean, 9},
      {"F1_sd", "F1: SD", K::Spread, 8},
      {"F2_mean", "F2: среднее", K::Mean, 9},
      {"F2_sd", "F2: SD", K::Spread, 8},
      {"F3_mean", "F3: среднее", K::Mean, 9},
      {"F3_sd", "F3: SD", K::Spread, 8},
      {"F1_z", "F1: стандартизованная оценка", K::Mean, 9},
      {"F2_z", "F2: стандартизованная оценка", K::Mean, 9},
      {"F3_z", "F3: стандартизованная оценка", K::Mean, 9},
      {"output_name", "Имя файлов результатов", K::Text, 16},
      // Last, so that a reader that takes the columns by position still finds the others.
      {"ratings_outside_1_7", "Оценки вне шкалы 1..7 (из 576)", K::Count, 9},
  };
  return columns;
}

}  // namespace polvec::batch
