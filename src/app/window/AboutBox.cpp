/*
 * Builds a small fixed-size dialog once and then reuses it. The constructor stacks a sunken panel
 * with the texts over an OK button, and every widget has a Qt parent that deletes it. showBox()
 * places the box on its first call and brings it to the front on each one, while the OK handler
 * just hides it, so its state lasts between showings.
 */
#include "app/window/AboutBox.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/window/MenuIcons.h"
#include "generated/ProgramInfo.h"

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setModal(false);
  // A box of fixed size: a title and a close button, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(298, 225);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);

  // The icon sits in the corner, over the margin of the centred title.
  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(menu_icons::Program().pixmap(32, 32));
  icon->setGeometry(8, 8, 32, 32);

  auto* title = new QLabel(QStringLiteral("Tavrin.Polvec - Analysis"), panel);
  title->setObjectName(QStringLiteral("WebLabel"));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  // Scales whatever size the label inherited: 10 points become 11.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  auto* shadow = new QGraphicsDropShadowEffect(title);
  shadow->setOffset(2, 2);
  shadow->setBlurRadius(3);
  shadow->setColor(QColor(0, 0, 0, 70));
  title->setGraphicsEffect(shadow);

  auto* description =
      new QLabel(tr("A tool for assessing motivation\nbased on the method of\nthe semantic differential"), panel);
  description->setObjectName(QStringLiteral("Description"));
  description->setAlignment(Qt::AlignCenter);
  description->setWordWrap(true);

  auto* version = new QLabel(QStringLiteral(" Version ") + QString::fromLatin1(polvec::kProgramVersion), panel);
  version->setObjectName(QStringLiteral("Label1"));
  version->setAlignment(Qt::AlignCenter);

  // As tall as the icon, whose bottom edge is 40 pixels down the panel (8 + 32), so the
  // description starts below it.
  title->setMinimumHeight(32);

  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(8, 8, 8, 8);
  panelLayout->addWidget(title);
  panelLayout->addSpacing(10);
  panelLayout->addWidget(description);
  panelLayout->addStretch(1);
  panelLayout->addWidget(version);
  // The title was created after the icon and would otherwise be stacked above it.
  icon->raise();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  OKButton->setAutoDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &AboutBox::OKButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(panel, 1);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
}

void AboutBox::showBox() {
  if (!placed_) {
    if (const QScreen* screen = (parentWidget() ? parentWidget()->screen() : nullptr)) {
      // The fixed size makes rect() valid before the first show. With 1920x1040 available at the
      // origin, the centre (959, 519) less (148, 112) puts the corner at (811, 407).
      move(screen->availableGeometry().center() - rect().center());
    }
    // Set even without a parent to give a screen, so placing is tried only once.
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  OKButton->setFocus();
}

void AboutBox::OKButtonClick() { hide(); }
