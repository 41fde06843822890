/*
 * Turns an errno value into a message for the user. A table pairs the common codes with English
 * texts that double as translation keys; SystemErrorText looks the code up there and asks Qt for
 * the translation, and a code outside the table falls through to the C library.
 */
#include "model/SystemError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace polvec {
namespace {

// QT_TRANSLATE_NOOP only marks a text for Qt's translation tools and leaves the literal unchanged,
// so the table can be constexpr while the translation waits until a message is needed.
struct Reason {
  int code;
  const char* text;  // the C library's English text, the source of the translation
};

// The English texts are glibc's, so that an English message reads as before.
constexpr Reason kReasons[] = {
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "No such file or directory")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "Input/output error")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemError", "No such device or address")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemError", "Cannot allocate memory")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "Permission denied")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "Device or resource busy")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemError", "File exists")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemError", "Invalid cross-device link")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemError", "No such device")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "Is a directory")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemError", "Invalid argument")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemError", "Too many open files in system")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemError", "Too many open files")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SystemError", "Text file busy")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemError", "File too large")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "Read-only file system")},
    {EPIPE, QT_TRANSLATE_NOOP("SystemError", "Broken pipe")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "File name too long")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "Too many levels of symbolic links")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "Disk quota exceeded")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemError", "Directory not empty")},
    {ESTALE, QT_TRANSLATE_NOOP("SystemError", "Stale file handle")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemError", "Resource temporarily unavailable")},
    {EINTR, QT_TRANSLATE_NOOP("SystemError", "Interrupted system call")},
};

}  // namespace

// Translates at each call, so the text follows the translators installed at that moment. ENOSPC,
// for example, finds "No space left on device" and returns its translation, or the English text
// itself when there is none.
std::string SystemErrorText(int code) {
  for (const Reason& reason : kReasons) {
    // The context "SystemError" must match the one in the table's markers, or Qt finds no
    // translation and returns the English source.
    if (reason.code == code) return QCoreApplication::translate("SystemError", reason.text).toStdString();
  }
  // The GNU strerror_r, safe on the batch's worker threads.
  char buffer[256];
  // The returned pointer must be used and not the buffer: the GNU form may return a fixed string
  // and leave the buffer untouched.
  return strerror_r(code, buffer, sizeof buffer);
}

std::string OutOfMemoryText() { return QCoreApplication::translate("SystemError", "out of memory").toStdString(); }

}  // namespace polvec
