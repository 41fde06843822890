#pragma once
// The thresholds by which the report doubts a subject's ratings, and their
// predicates: the report's reliability and value sections, the group's counts and
// screening and the overview page all ask these, so a threshold lives here only.

#include <array>
#include <string>
#include <string_view>

#include "analysis/AnalysisResults.h"
#include "model/Subject.h"

namespace polvec {

// A concept's factor score is unreliable when its six ratings spread wider than this.
inline constexpr double kWideSpreadAbove = 1.5;
// The report lists a concept with a wide spread on at least this many factors.
inline constexpr int kListedWideFactors = 2;
// More than this share (in per cent) of the 96 scores with a wide spread points to random choice.
inline constexpr int kRandomChoiceWidePercent = 50;
// The mean F1 over the concepts above and below which the report notes a demonstrated attitude.
inline constexpr long double kHighMeanF1Above = 5.0L;
inline constexpr long double kLowMeanF1Below = 4.4L;

constexpr bool IsWideSpread(double sd) { return sd > kWideSpreadAbove; }
constexpr bool IsZeroSpread(double sd) { return sd == 0; }
constexpr bool IsListedAsWide(int wideFactors) { return wideFactors >= kListedWideFactors; }
// `wide` of the 96 concept and factor scores, compared in whole numbers.
constexpr bool PointsToRandomChoice(int wide) { return wide * 100 > kRandomChoiceWidePercent * kFactorScoreCount; }
constexpr bool IsHighMeanF1(long double meanF1) { return meanF1 > kHighMeanF1Above; }
constexpr bool IsLowMeanF1(long double meanF1) { return meanF1 < kLowMeanF1Below; }

// How many of concept c's (0..31) three factor scores spread wide.
int WideFactors(const AnalysisResults& results, size_t c);
// The rating that all 18 ratings of concept c (0..31) share, when they share one
// on the scale (the report's validity warning); 0 otherwise.
int UniformRating(const RatingMatrix& ratings, size_t c);
// The ratings of the 576 that are not on the scale.
int RatingsOutsideScale(const RatingMatrix& ratings);

// The report's sentences on these signs, as the report and the overview page print them.
inline constexpr std::string_view kNoWideSpreadsText = "Отсутствуют понятия с SD оценок по факторам >1.5.";
// The note's bold condition, "SD>1.5 - 12.5" for 12 wide scores of 96, and its text.
std::string WideShareCondition(int wide, std::string_view separator);
inline constexpr std::string_view kWideShareText =
    "%. При значительной доле - трудности оценочной деятельности, признак снижения надежности данных.";
inline constexpr std::string_view kRandomChoiceText = "(>50% - за случайный выбор)";
inline constexpr std::string_view kNoUniformConceptsText =
    "Недостоверные оценки понятий (все оценки одинаковые) отсутствуют.";
// "Недостоверность оценок (все = 7) понятия [Моя работа]".
std::string UniformConceptText(int rating, size_t c);
inline constexpr std::string_view kHighMeanF1Condition = "Mean[F1]>5.0";
inline constexpr std::string_view kHighMeanF1Text =
    " - стремлении продемонстрировать принятие общесоциальных ценностей.";
inline constexpr std::string_view kLowMeanF1Condition = "Mean[F1]<4.4";
inline constexpr std::string_view kLowMeanF1Text =
    " (особенно, если F1<F2 и F1<F3) - возможна демонстрация негативного отношения к социальным ценностям.";

}  // namespace polvec
