#pragma once
// How the window words a failed command: one text for every error box of a
// command, whatever stopped it.

#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "model/CommandFailure.h"

class DialogProvider;
class QWidget;

// A failed command as its error box says it: the file on a line of its own and
// the reason below it, or the reason alone.
QString FailureMessage(const polvec::CommandFailure& failure);

// A failure no command expects, as the error box says it: an error of the
// system met outside the program's file functions (its reason as the program
// words the system's reasons, never the C library's English), or a fault of the
// program itself.
QString UnexpectedFailureMessage(const std::exception_ptr& failure);

// Runs `body`; the message of its failure, if any. Nothing `body` throws passes
// on, a failed allocation included, so a slot may run its whole body through it.
template <typename Body>
std::optional<QString> CatchWindowFailure(Body&& body) {
  try {
    if (const auto failure = polvec::CatchCommandFailure(body)) return FailureMessage(*failure);
    return std::nullopt;
  } catch (...) {
    return UnexpectedFailureMessage(std::current_exception());
  }
}

// Runs `body` and shows its failure, if any, in one error box over `parent`;
// true when it succeeded.
bool RunShowingFailure(DialogProvider* dialogs, QWidget* parent, const std::function<void()>& body);

// The slot of a command: `handler` run so that nothing it throws reaches Qt's
// event loop, its failure shown in one box over `parent`.
template <typename Handler>
auto CommandSlot(DialogProvider* dialogs, QWidget* parent, Handler handler) {
  return [dialogs, parent, handler] { RunShowingFailure(dialogs, parent, handler); };
}
template <typename Object>
auto CommandSlot(DialogProvider* dialogs, QWidget* parent, Object* object, void (Object::*handler)()) {
  return CommandSlot(dialogs, parent, [object, handler] { (object->*handler)(); });
}
