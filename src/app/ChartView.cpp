// Placeholder until the chart lands: an empty white plane with the same interface.
#include "ChartView.h"

ChartView::ChartView(QWidget* parent) : QWidget(parent) { setObjectName("ChartD"); }
ChartView::~ChartView() = default;
void ChartView::setSubjectLine(const QString&) {}
void ChartView::plotFactorPlane(int, const polvec::ConceptFactorTable&) {}
void ChartView::setConceptListVisible(bool) {}
bool ChartView::conceptListVisible() const { return false; }
QImage ChartView::grabPicture() { return grab().toImage(); }
