#pragma once
// The tests' runner of programs: the built polvec-cli, or a reader of its files
// (pdftotext, unzip, a spreadsheet), with both output streams and the exit code.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProcessResult {
  int exitCode = -1;  // -1 when the program did not start, crashed or ran out of time
  QByteArray out;
  QByteArray err;
};

struct ProcessOptions {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString workingDirectory = {};  // empty: the test's own
  int timeoutMs = 120000;
};

inline ProcessResult RunProcess(const QString& program, const QStringList& arguments,
                                const ProcessOptions& options = {}) {
  QProcess process;
  process.setProcessEnvironment(options.environment);
  if (!options.workingDirectory.isEmpty()) process.setWorkingDirectory(options.workingDirectory);
  process.start(program, arguments);
  ProcessResult result;
  if (!process.waitForFinished(options.timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

// The command-line tool of this build.
inline QString PolvecCliProgram() { return QStringLiteral(POLVEC_BIN_DIR "/polvec-cli"); }

inline ProcessResult RunPolvecCli(const QStringList& arguments, const ProcessOptions& options = {}) {
  return RunProcess(PolvecCliProgram(), arguments, options);
}

// The environment of a session without any display: no X or Wayland server,
// no platform chosen, as under cron or over ssh.
inline QProcessEnvironment EnvironmentWithoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  return environment;
}
