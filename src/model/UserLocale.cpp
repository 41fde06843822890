#include "model/UserLocale.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace polvec {

std::string UserDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }

std::string UserShortDate() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string UserLongTime() {
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  // Drop the time-zone field ("t", "tttt" ...) and the blank before it.
  format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  return QLocale::system().toString(QTime::currentTime(), format.trimmed()).toStdString();
}

}  // namespace polvec
