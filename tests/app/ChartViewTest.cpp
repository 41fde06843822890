// The window's chart widget on the off-screen platform: clicks, ticks, the
// concept list's place and dragging, and the picture it gives.

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include "analysis/DataCommands.h"
#include "app/window/ChartView.h"
#include "model/DataFile.h"

using namespace polvec;

namespace {

// Drives a ChartView with mouse events, list ticks and resizes, then checks that three things
// agree: the items in its list, the Checked flags of its chart and the pixels it draws. Expected
// positions and pictures come from LayoutFactorChart and RenderFactorChart, called with the view's
// own size and chart. A fresh view is built and shown before a test or data row and deleted after
// it. The plots use the normalized scores of one sample data file, which this first helper loads
// and analyses anew on request.
ConceptFactorTable RealisticScores() {
  SubjectAnalysis analysis;
  AnalyzeDataFile(LoadDataFile(POLVEC_TEST_DATA "/conformance/realistic_1.cry", kDefaultDataFileKey),
                  AnalysisSettings{}, analysis);
  return analysis.Results.NormalizedScores;
}

// Gives widget coordinates for the view's present size, so a point taken before a resize must not
// be used after it.
QPoint PointCentre(const ChartView& view, int position) {
  return LayoutFactorChart(view.size(), view.chart()).PointRects[static_cast<size_t>(position)].center().toPoint();
}

int FirstPosition(const ChartView& view, bool checked) {
  for (int p = 0; p < kConceptCount; ++p) {
    if (view.chart().points()[static_cast<size_t>(p)].Checked == checked) return p;
  }
  // Callers use the result as an index without testing for -1, so the sample scores must yield
  // both ticked and unticked points.
  return -1;
}

// QImage's == also compares the pixel format, so both sides are brought to one format without
// alpha before they are compared.
QImage AsRgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Whether the widget shows the label of the point at `position`: the box where
// the label goes looks as the renderer draws it with, or without, the label.
bool LabelShown(ChartView& view, int position) {
  // Both variants are changed on copies, so asking about a label does not alter the view.
  FactorChart ticked = view.chart();
  ticked.setChecked(position, true);
  FactorChart unticked = view.chart();
  unticked.setChecked(position, false);
  // The layout of the ticked copy tells where the label would go even while the view's own point
  // is unticked.
  const QRect box = LayoutFactorChart(view.size(), ticked).MarkRects[static_cast<size_t>(position)];
  // The grabbed picture includes the concept list when it is visible, so the list must be hidden
  // or clear of this box, or neither comparison can match.
  const QImage shown = AsRgb32(view.grabPicture()).copy(box);
  if (shown == AsRgb32(RenderFactorChart(ticked, view.size())).copy(box)) return true;
  if (shown == AsRgb32(RenderFactorChart(unticked, view.size())).copy(box)) return false;
  qFatal("the label box of position %d shows neither", position);
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  // The position is in the target's own coordinates. The global one is worked out at the moment of
  // sending, because the list under the mouse may have moved since the last event.
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

class ChartViewTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void startsWithHiddenListAtItsPlace();
  void plotFillsTheListInPointOrder();
  void clickOnPointTogglesItsItem();
  void tickingAnItemShowsItsLabel();
  void pictureIsWhatTheWidgetShows();
  void listKeepsItsRightDistance();
  void draggingMovesTheList();
  void listStaysOnASmallChart_data();
  void listStaysOnASmallChart();
  void itemsShowTheirLabelAndTickOnTheirText();
  void titlesFitASmallChart_data();
  void titlesFitASmallChart();

 private:
  // Owned by the test: init() creates it and cleanup() deletes it.
  ChartView* view_ = nullptr;
  // A child of view_, which destroys it; it must not be deleted separately.
  QListWidget* list_ = nullptr;
};

void ChartViewTest::init() {
  view_ = new ChartView;
  view_->resize(kDefaultChartSize);
  view_->show();
  QVERIFY(QTest::qWaitForWindowExposed(view_));
  // Found by object name, so renaming the list in the widget fails every test here at init().
  list_ = view_->findChild<QListWidget*>("clbObjects");
  QVERIFY(list_);
}

void ChartViewTest::cleanup() { delete view_; }

void ChartViewTest::startsWithHiddenListAtItsPlace() {
  QCOMPARE(view_->objectName(), QStringLiteral("ChartD"));
  QVERIFY(list_->isHidden());
  QVERIFY(!view_->conceptListVisible());
  // The list's right edge is 11 from the chart's: the default width 1024 - 11 - 180 = 833.
  QCOMPARE(list_->geometry(), QRect(833, 6, 180, 422));
  QCOMPARE(list_->count(), 0);
  // Before the first plot a click finds nothing and changes nothing.
  QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(500, 300));
  QCOMPARE(list_->count(), 0);
}

void ChartViewTest::plotFillsTheListInPointOrder() {
  view_->setSubjectLine("Код: X  ФИО: Y  Дата теста: Z");
  QCOMPARE(view_->chart().subjectLine(), QStringLiteral("Код: X  ФИО: Y  Дата теста: Z"));
  // The second plot goes into the same view, so a list that was appended to instead of refilled
  // would show twice the count.
  for (int pair : {1, 3}) {
    view_->plotFactorPlane(pair, RealisticScores());
    QCOMPARE(list_->count(), kConceptCount);
    for (int p = 0; p < kConceptCount; ++p) {
      const ChartPoint& point = view_->chart().points()[static_cast<size_t>(p)];
      QCOMPARE(list_->item(p)->text(), point.Label);
      QCOMPARE(list_->item(p)->checkState() == Qt::Checked, point.Checked);
      QCOMPARE(list_->visualItemRect(list_->item(p)).height(), 13);
    }
  }
}

void ChartViewTest::clickOnPointTogglesItsItem() {
  view_->plotFactorPlane(1, RealisticScores());
  const int red = FirstPosition(*view_, false);
  // Worked out once and used for both clicks: ticking changes the label, and the point's square is
  // expected to stay put.
  const QPoint at = PointCentre(*view_, red);
  QTest::mouseClick(view_, Qt::LeftButton, {}, at);  // the list is hidden: still works
  QCOMPARE(list_->item(red)->checkState(), Qt::Checked);
  QVERIFY(view_->chart().points()[static_cast<size_t>(red)].Checked);
  QVERIFY(LabelShown(*view_, red));
  // The second click lands on the same point and must undo the first, which brings the chart back
  // to its starting ticks.
  QTest::mouseClick(view_, Qt::RightButton, {}, at + QPoint(4, -4));  // any button, the square's corner
  QCOMPARE(list_->item(red)->checkState(), Qt::Unchecked);
  QVERIFY(!LabelShown(*view_, red));

  // Empty chart area changes nothing.
  const FactorChart before = view_->chart();
  QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(5, 5));
  for (int p = 0; p < kConceptCount; ++p) {
    QCOMPARE(view_->chart().points()[static_cast<size_t>(p)].Checked, before.points()[static_cast<size_t>(p)].Checked);
  }
}

void ChartViewTest::tickingAnItemShowsItsLabel() {
  view_->plotFactorPlane(1, RealisticScores());
  const int green = FirstPosition(*view_, true);
  QVERIFY(LabelShown(*view_, green));
  // Changed through the item, with no mouse event, so this tests the way from list to chart; a
  // click on a point tests the opposite way.
  list_->item(green)->setCheckState(Qt::Unchecked);
  QVERIFY(!view_->chart().points()[static_cast<size_t>(green)].Checked);
  QVERIFY(!LabelShown(*view_, green));
  // Its point stays green.
  QCOMPARE(view_->grabPicture().pixel(PointCentre(*view_, green)), qRgb(0, 128, 0));
  list_->item(green)->setCheckState(Qt::Checked);
  QVERIFY(LabelShown(*view_, green));
}

void ChartViewTest::pictureIsWhatTheWidgetShows() {
  view_->plotFactorPlane(2, RealisticScores());
  // Taken while the list is hidden: the picture must show plain chart there now, and the list
  // itself once it is visible.
  const QRect listArea = list_->geometry();
  QImage picture = view_->grabPicture();
  // The copies below use widget rectangles as pixel rectangles, which needs a picture with one
  // pixel per widget unit.
  QCOMPARE(picture.size(), view_->size());
  QCOMPARE(AsRgb32(picture).copy(listArea), AsRgb32(RenderFactorChart(view_->chart(), view_->size())).copy(listArea));

  view_->setConceptListVisible(true);
  QVERIFY(view_->conceptListVisible());
  picture = view_->grabPicture();
  QCOMPARE(AsRgb32(picture).copy(list_->geometry()), AsRgb32(list_->grab().toImage()));

  view_->resize(900, 560);
  QCOMPARE(view_->grabPicture().size(), QSize(900, 560));
}

void ChartViewTest::listKeepsItsRightDistance() {
  view_->setConceptListVisible(true);
  view_->resize(1200, 700);
  // The distance to the right edge is what stays fixed, not x: 1200 - 11 - 180 = 1009.
  QCOMPARE(list_->geometry(), QRect(1200 - 11 - 180, 6, 180, 422));
  view_->resize(kDefaultChartSize);
  QCOMPARE(list_->pos(), QPoint(833, 6));
}

void ChartViewTest::draggingMovesTheList() {
  view_->plotFactorPlane(1, RealisticScores());
  view_->setConceptListVisible(true);
  // A scroll area gets its mouse events through its viewport, so the drag is sent there and not to
  // the list.
  QWidget* viewport = list_->viewport();
  const QPoint grip(40, 30);
  const int threshold = QApplication::startDragDistance();

  // A press and release without moving far is a plain click on the list.
  const QPoint start = list_->pos();
  // Plotting may change the list's width to suit its labels, so the expected x uses the present
  // width with the same margin of 11.
  QCOMPARE(start, QPoint(kDefaultChartSize.width() - 11 - list_->width(), 6));
  SendMouse(viewport, QEvent::MouseButtonPress, grip, Qt::LeftButton);
  // Half the drag distance stays under the threshold, so no drag may begin.
  SendMouse(viewport, QEvent::MouseMove, grip + QPoint(threshold / 2, 0), Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, grip + QPoint(threshold / 2, 0), Qt::NoButton);
  QCOMPARE(list_->pos(), start);

  struct Drop {
    QPoint at;       // in the chart's coordinates: outside it or over the list itself is refused
    QPoint listPos;  // where the list ends
  };
  // The order matters, as the list stays where the previous drop left it. After (200, 150) is
  // taken, x = -30 lies outside the chart and (250, 200) lies over the list, so both leave it
  // there; (610, 220) is clear of it and moves it.
  for (const Drop& drop : {Drop{{200, 150}, {200, 150}}, Drop{{-30, 40}, {200, 150}}, Drop{{250, 200}, {200, 150}},
                           Drop{{610, 220}, {610, 220}}}) {
    SendMouse(viewport, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // One pixel beyond the threshold turns the press into a drag before the mouse goes to the drop
    // point.
    SendMouse(viewport, QEvent::MouseMove, grip + QPoint(threshold + 1, 0), Qt::LeftButton);
    // Drop points are in chart coordinates but the viewport receives the event, so they are mapped
    // through the list's position at that moment.
    SendMouse(viewport, QEvent::MouseMove, viewport->mapFrom(view_, drop.at), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, viewport->mapFrom(view_, drop.at), Qt::NoButton);
    QCOMPARE(list_->pos(), drop.listPos);
  }
  // The drag ticked nothing and the list keeps its new distance to the right edge.
  for (int p = 0; p < kConceptCount; ++p) {
    QCOMPARE(list_->item(p)->checkState() == Qt::Checked, view_->chart().points()[static_cast<size_t>(p)].Checked);
  }
  view_->resize(kDefaultChartSize.width() + 100, kDefaultChartSize.height());
  // The chart grew by 100 and the right distance is kept, so x goes from 610 to 710 while y stays.
  QCOMPARE(list_->pos(), QPoint(710, 220));
}

void ChartViewTest::listStaysOnASmallChart_data() {
  QTest::addColumn<QPoint>("drop");
  QTest::addColumn<QSize>("small");
  QTest::addColumn<QRect>("listThere");
  // Dragged, then the window made small (560 x 420: a chart of about 556 x 390).
  // The list keeps its distance to the right edge where there is room, and
  // its height shrinks to the chart's. A width of 0: the list's own, as wide
  // as its longest label.
  QTest::newRow("left, window 560x420") << QPoint(20, 40) << QSize(556, 390) << QRect(0, 0, 0, 390);
  // Dropped at x = 800 on a width of 1024, the list's left edge is 224 from the right; 556 - 224 =
  // 332. The list is taller than 390, so it starts at y = 0 and is cut to that height.
  QTest::newRow("right, window 560x420") << QPoint(800, 200) << QSize(556, 390) << QRect(332, 0, 0, 390);
  // Keeping the right distance would need x = 396 - 1014, which is negative, so the list stops at
  // 0.
  QTest::newRow("bottom left, window 400x300") << QPoint(10, 220) << QSize(396, 270) << QRect(0, 0, 0, 270);
  QTest::newRow("top right, a tall chart") << QPoint(700, 10) << QSize(600, 900) << QRect(276, 10, 0, 422);
  // Both limits at once: the width is cut to 150, and since 100 + 422 exceeds 500 the list moves
  // up to 500 - 422 = 78.
  QTest::newRow("middle, a chart narrower than the list")
      << QPoint(400, 100) << QSize(150, 500) << QRect(0, 78, 150, 422);
}

void ChartViewTest::listStaysOnASmallChart() {
  QFETCH(QPoint, drop);
  QFETCH(QSize, small);
  QFETCH(QRect, listThere);
  view_->plotFactorPlane(1, RealisticScores());
  view_->setConceptListVisible(true);
  QWidget* viewport = list_->viewport();
  const QPoint grip(40, 30);
  SendMouse(viewport, QEvent::MouseButtonPress, grip, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseMove, grip + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, viewport->mapFrom(view_, drop), Qt::NoButton);
  const QRect placed = list_->geometry();
  // The drop points must leave room for the whole list at the default size, or the place compared
  // with later would already be an adjusted one.
  QVERIFY(view_->rect().contains(placed));
  if (listThere.width() == 0) listThere.setWidth(placed.width());

  // Hidden while the chart shrinks, shown again, and shrunk while shown.
  view_->setConceptListVisible(false);
  view_->resize(small);
  view_->setConceptListVisible(true);
  QCOMPARE(list_->geometry(), listThere);
  // The chosen place must be remembered apart from the adjusted geometry. If shrinking overwrote
  // it, growing back would leave the list at the small chart's position.
  view_->resize(kDefaultChartSize);
  QCOMPARE(list_->geometry(), placed);
  view_->resize(small);
  QCOMPARE(list_->geometry(), listThere);
  // The place the user chose comes back with the room for it.
  view_->resize(kDefaultChartSize);
  QCOMPARE(list_->geometry(), placed);
}

void ChartViewTest::itemsShowTheirLabelAndTickOnTheirText() {
  view_->plotFactorPlane(1, RealisticScores());
  view_->setConceptListVisible(true);
  // Every label whole in the list, and in its hint.
  const int indicator = list_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list_);
  for (int p = 0; p < kConceptCount; ++p) {
    QCOMPARE(list_->item(p)->toolTip(), list_->item(p)->text());
    // The viewport must hold at least the check box and the full text side by side, or a label
    // would be cut.
    QVERIFY2(list_->viewport()->width() >= indicator + list_->fontMetrics().horizontalAdvance(list_->item(p)->text()),
             qPrintable(list_->item(p)->text()));
  }

  const int position = 3;
  QListWidgetItem* item = list_->item(position);
  const QRect row = list_->visualItemRect(item);
  QStyleOptionViewItem option;
  option.initFrom(list_);
  // Set after initFrom(), which fills the rectangle with that of the whole list.
  option.rect = row;
  // The style lays out a check box only for an item that declares one; without this flag there
  // would be no box to click.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = list_->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list_);
  QVERIFY(box.isValid() && row.contains(box.center()));
  // Normally 60 pixels past the check box, but kept 2 pixels inside the row when the row is short.
  const QPoint onText(std::min(box.right() + 60, row.right() - 2), row.center().y());
  QVERIFY(!box.contains(onText));
  const bool before = item->checkState() == Qt::Checked;
  // On the text, then on the check box: each click ticks once.
  for (const QPoint& at : {onText, box.center(), onText}) {
    const bool was = item->checkState() == Qt::Checked;
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, at);
    // A click handled twice, once by the list's own check box and once by the chart's code, would
    // flip the tick back and fail here.
    QCOMPARE(item->checkState() == Qt::Checked, !was);
    QCOMPARE(view_->chart().points()[static_cast<size_t>(position)].Checked, !was);
  }
  QCOMPARE(item->checkState() == Qt::Checked, !before);
}

void ChartViewTest::titlesFitASmallChart_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<bool>("whole");  // every title drawn whole
  const QString usual = QStringLiteral("Код: REALISTIC_1  ФИО: Петров Петр Петрович  Дата теста: 01.11.2007");
  const QString longName = QStringLiteral(
      "Код: ИВАНОВА-ПЕТРОВСКАЯ_2  ФИО: Иванова-Петровская Александра Константиновна  "
      "Дата теста: 01.11.2007");
  QTest::newRow("design size") << kDefaultChartSize << usual << true;
  QTest::newRow("window 560x420") << QSize(556, 390) << usual << true;
  QTest::newRow("window 400x300") << QSize(396, 270) << usual << true;
  // The same long name must be shortened at this width and fit whole at the design size in the
  // next row, so the chart's width decides and not the text alone.
  QTest::newRow("window 400x300, long name") << QSize(396, 270) << longName << false;
  QTest::newRow("design size, long name") << kDefaultChartSize << longName << true;
}

// Nothing of the titles touches the chart's edges, and a shortened title shows
// its whole text as a tool tip.
void ChartViewTest::titlesFitASmallChart() {
  QFETCH(QSize, size);
  QFETCH(QString, subject);
  QFETCH(bool, whole);
  view_->setSubjectLine(subject);
  view_->plotFactorPlane(1, RealisticScores());
  // Resized after the plot, so the titles have to be fitted again without new data.
  view_->resize(size);
  const QImage picture = AsRgb32(view_->grabPicture());
  // Walks the outermost rows, and the next loop the outermost columns; a title running over the
  // edge would leave a pixel there that is not white.
  for (int x = 0; x < picture.width(); ++x) {
    QCOMPARE(picture.pixel(x, 0), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(x, picture.height() - 1), qRgb(255, 255, 255));
  }
  for (int y = 0; y < picture.height(); ++y) {
    QCOMPARE(picture.pixel(0, y), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(picture.width() - 1, y), qRgb(255, 255, 255));
  }
  const ChartGeometry geometry = LayoutFactorChart(size, view_->chart());
  bool allWhole = true;
  for (const ChartTitle& title : geometry.Titles) {
    QVERIFY(QRect(QPoint(0, 0), size).contains(title.Area));
    if (title.Shown == title.Full) continue;
    allWhole = false;
    QVERIFY2(title.Shown.endsWith(QChar(0x2026)), qPrintable(title.Shown));
    // Sent directly, so the test need not wait for the delay before a tool tip appears.
    QHelpEvent help(QEvent::ToolTip, title.Area.center(), view_->mapToGlobal(title.Area.center()));
    QApplication::sendEvent(view_, &help);
    QCOMPARE(QToolTip::text(), title.Full);
  }
  // Also fails when a title is shortened although there was room, or when none is although the row
  // expects it.
  QCOMPARE(allWhole, whole);
  // Full keeps the complete subject line even when Shown is cut.
  QCOMPARE(geometry.Titles[kSubjectLine].Full, subject);
}

QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
