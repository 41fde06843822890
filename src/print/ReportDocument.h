#pragma once
// The formatted report as a rich-text document and back: one block per
// paragraph with its alignment, one fragment per run with colour, size and style.

#include <QFont>

#include "report/FormattedReport.h"

class QTextDocument;

// The report's fixed-width face at 10 points: Courier New where installed, else
// Liberation Mono (the same character widths), else the system's fixed font.
QFont ReportFont();

// Appends the report to an empty document in one cursor pass, without undo steps.
void RenderReport(const polvec::FormattedReport& report, QTextDocument& document);

// The document as displayed, the user's edits included. Text without an explicit
// colour or size (typed or pasted) reads as black at the document's size;
// a line break inside a paragraph stays a line break, embedded objects are dropped.
polvec::FormattedReport ReadReport(const QTextDocument& document);
