#include "ChartExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include <QGuiApplication>
#include <cstring>
#include <iostream>

#include "ChartRenderer.h"
#include "FactorChart.h"
#include "GifWriter.h"

namespace polvec::cli {

namespace {

// Cron jobs and services run without a session's runtime folder; Qt then warns
// on standard error, which scripts read as a failure line. Give it a private one.
void ProvideRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
  if (!QDir().mkpath(folder)) return;
  const QFileInfo info(folder);
  if (info.ownerId() != ::getuid()) return;  // someone else's: leave the choice, and the warning, to Qt
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

}  // namespace

std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char** argv) {
  bool drawsChart = false;
  for (int i = 1; i < argc; ++i) {
    drawsChart = drawsChart || std::strcmp(argv[i], "--chart") == 0 || std::strcmp(argv[i], "--gif") == 0;
  }
  if (!drawsChart) return std::make_unique<QCoreApplication>(argc, argv);
  // Pictures only: no display is needed or wanted, whatever the session offers.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ProvideRuntimeFolder();
  return std::make_unique<QGuiApplication>(argc, argv);
}

int ChartPairOfArguments(const Arguments& args) {
  if (!args.has("--chart") && !args.has("--gif")) return 0;
  if (!args.has("--chart") || !args.has("--gif")) {
    std::cerr << "polvec-cli: --chart 12|13|23 and --gif FILE.gif go together\n";
    return -1;
  }
  const std::string value = args.value("--chart");
  const int pair = value == "12" ? 1 : value == "13" ? 2 : value == "23" ? 3 : 0;
  if (pair == 0) {
    std::cerr << "polvec-cli: --chart takes 12, 13 or 23, not \"" << value << "\"\n";
    return -1;
  }
  return pair;
}

void ExportChart(int pair, const SubjectAnalysis& analysis, const std::string& gifPath) {
  FactorChart chart;
  chart.setSubjectLine(QString::fromStdString(ChartSubjectLine(analysis.Subject)));
  chart.plot(pair, analysis.Results.NormalizedScores);
  WriteGifFile(gifPath, RenderFactorChart(chart));
}

}  // namespace polvec::cli
