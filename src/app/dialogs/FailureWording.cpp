/*
 * Turns whatever stopped a command into the text of one error box. CatchWindowFailure sends the
 * failures the program knows to FailureMessage and other exceptions to UnexpectedFailureMessage,
 * which sorts them by type and either passes a reason back to FailureMessage or words a fault of
 * the program. RunShowingFailure joins the steps: it runs a command's body and shows the text, if
 * there is one, over the parent.
 */
#include "app/dialogs/FailureWording.h"

#include <QCoreApplication>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/dialogs/DialogProvider.h"

namespace {

// The system's reason of an error code, when the code is the system's.
std::optional<std::string> SystemReason(const std::error_code& code) {
  // A value of another category, such as iostream's, would be looked up as an unrelated system
  // error.
  if (code.category() != std::generic_category() && code.category() != std::system_category()) return std::nullopt;
  return polvec::SystemErrorText(code.value());
}

QString ProgramFault(const QString& what) {
  return QCoreApplication::translate("FailureWording", "The command stopped on an unexpected error: %1").arg(what);
}

// A code of another category by its name and number: its message is the
// library's English.
QString ProgramFault(const std::error_code& code) {
  return ProgramFault(QStringLiteral("%1 %2").arg(QString::fromLatin1(code.category().name())).arg(code.value()));
}

}  // namespace

QString FailureMessage(const polvec::CommandFailure& failure) {
  if (failure.OutOfMemory) return QCoreApplication::translate("MainWindow", "Out of memory");
  const QString reason = QString::fromStdString(failure.Reason);
  if (failure.Path.empty()) return reason;
  return QCoreApplication::translate("FailureWording", "%1\n\n%2")
      .arg(QString::fromStdString(polvec::ShownFileName(failure.Path)), reason);
}

// filesystem_error derives from system_error, and that from std::exception, so the handlers go
// from the narrowest type to the widest; in another order the path would be lost.
QString UnexpectedFailureMessage(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return FailureMessage({{}, polvec::OutOfMemoryText(), true});
  } catch (const std::filesystem::filesystem_error& e) {
    if (const auto reason = SystemReason(e.code())) return FailureMessage({e.path1().string(), *reason});
    return ProgramFault(e.code());
  } catch (const std::system_error& e) {
    if (const auto reason = SystemReason(e.code())) return FailureMessage({{}, *reason});
    return ProgramFault(e.code());
  } catch (const std::exception& e) {
    return ProgramFault(QString::fromUtf8(e.what()));
  } catch (...) {
    return QCoreApplication::translate("FailureWording", "The command stopped on an unexpected error.");
  }
}

bool RunShowingFailure(DialogProvider* dialogs, QWidget* parent, const std::function<void()>& body) {
  const std::optional<QString> message = CatchWindowFailure(body);
  if (message) dialogs->showError(parent, *message);
  return !message;
}
