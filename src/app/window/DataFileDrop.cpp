#include "app/window/DataFileDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

QString LocalFileEndingIn(const QMimeData* mime, const QString& suffix) {
  if (!mime) return {};
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    // Files come from Windows too, where ".CRY" is the same name.
    if (path.endsWith(suffix, Qt::CaseInsensitive)) return path;
  }
  return {};
}

// Dragged from a file manager: at least one local file among the URLs.
bool IsFileDrag(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return false;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

DataFileDrop::DataFileDrop(QObject* parent, Opener open) : QObject(parent), open_(std::move(open)) {}

void DataFileDrop::watch(QWidget* widget) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

QString DataFileDrop::DataFileOf(const QMimeData* mime) { return LocalFileEndingIn(mime, QStringLiteral(".cry")); }

QString DataFileDrop::AnswerFileOf(const QMimeData* mime) {
  return LocalFileEndingIn(mime, QStringLiteral(".answers"));
}

QString DataFileDrop::droppedFile(const QMimeData* mime, const Opener** road) const {
  *road = &open_;
  if (QString path = DataFileOf(mime); !path.isEmpty()) return path;
  *road = &openAnswers_;
  return openAnswers_ ? AnswerFileOf(mime) : QString();
}

bool DataFileDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!IsFileDrag(drag->mimeData())) break;
      // While a dialog waits for an answer the Open command cannot run either.
      const Opener* road = nullptr;
      if (droppedFile(drag->mimeData(), &road).isEmpty() || QApplication::activeModalWidget()) {
        drag->ignore();
      } else {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!IsFileDrag(drop->mimeData())) break;
      const Opener* road = nullptr;
      const QString path = droppedFile(drop->mimeData(), &road);
      if (path.isEmpty() || QApplication::activeModalWidget()) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The file manager waits until the drop returns: open the file, and show
      // any error box, only after that.
      QMetaObject::invokeMethod(
          this, [open = *road, path] { open(path); }, Qt::QueuedConnection);
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
