#include "BatchChart.h"

#include <QGuiApplication>

#include "ChartExport.h"

namespace polvec::cli {

// Text on the chart needs a GUI application; CreateApplication makes one (on the
// off-screen platform) whenever --gif is on the command line.
bool BatchChartAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void WriteBatchChart(const std::filesystem::path& path, int pair, const SubjectAnalysis& analysis) {
  ExportChart(pair, analysis, path.string());
}

}  // namespace polvec::cli
