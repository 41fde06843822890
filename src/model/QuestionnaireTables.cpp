/*
 * Holds the questionnaire's fixed texts and finds them by concept and scale numbers that count
 * from 1. A text's place in its table is its number, so moving a row renumbers it. The lookups use
 * at(), which throws std::out_of_range for a number outside the table.
 */
#include "model/QuestionnaireTables.h"

namespace polvec {

const std::array<std::string_view, kConceptCount> ConceptNames = {
    "Достижение успеха",
    "Мое прошлое",
    "Общение с людьми",
    "Мое развитие",
    "Мое будущее",
    "Мое увлечение",
    "Неудача",
    "Интересное занятие",
    "Мое настоящее",
    "Моя фирма",
    "Конкуренция",
    "Моя работа",
    "Я",
    "Сплоченность",
    "Признание окружающими",
    "Неприятности",
    "Мои коллеги",
    "Моя семья",
    "Мое свободное время",
    "Личная инициатива",
    "Моя профессия",
    "Руководство фирмы",
    "Личная свобода",
    "Моя карьера",
    "Выполнение обязанностей",
    "Моя заработная плата",
    "Другие фирмы",
    "Мое руководство",
    "Болезнь",
    "Мои друзья",
    "Творчество",
    "Моя лаборатория (отдел)",
};

// Each scale takes two neighbouring entries: scale k has its first pole at 2k - 2 and its second
// at 2k - 1.
const std::array<std::string_view, 2 * kScaleCount> ScalePoles = {
    "Печальное", "Радостное", "Глубокое",  "Мелкое",   "Холодное",  "Горячее",   "Приятное", "Противное", "Тяжелое",
    "Легкое",    "Медленное", "Быстрое",   "Горькое",  "Сладкое",   "Сильное",   "Слабое",   "Спокойное", "Бурное",
    "Хорошее",   "Плохое",    "Маленькое", "Большое",  "Активное",  "Пассивное", "Грязное",  "Чистое",    "Мягкое",
    "Твердое",   "Бодрое",    "Вялое",     "Красивое", "Уродливое", "Нежное",    "Суровое",  "Острое",    "Тупое",
};

const std::array<std::string_view, kFactorCount> FactorNames = {
    "Ценность   (E - фактор оценки)",
    "Потенция   (P - фактор силы)",
    "Активность (A - фактор динамичности)",
};

std::string_view PoleOfSeven(int k) {
  // For scale 3 the index is 5, "Горячее", when seven means the second pole, otherwise 4,
  // "Холодное".
  return ScalePoles.at(static_cast<size_t>(2 * k - (SevenMeansSecondPole(k) ? 1 : 2)));
}

std::string_view PoleOfOne(int k) {
  // The offsets are those of PoleOfSeven exchanged, so the two functions give opposite poles of a
  // scale.
  return ScalePoles.at(static_cast<size_t>(2 * k - (SevenMeansSecondPole(k) ? 2 : 1)));
}

std::string ConceptLabel(int conceptNumber) {
  std::string label = std::to_string(conceptNumber);
  label += ". ";
  // Concept 13 reads index 12 and gives "13. Я". Number 0 wraps to a huge index, which at()
  // rejects.
  label += ConceptNames.at(static_cast<size_t>(conceptNumber - 1));
  return label;
}

}  // namespace polvec
