// TSplashform: the About box.
#include "window/AboutBox.h"
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

namespace {

// The logo: a stack of three cards with the product name.
QPixmap Logo()
{
    // Transparent, at the 180 by 150 size of the label it fills.
    QPixmap pm(180, 150);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(214, 120, 40), QColor(70, 150, 80), QColor(38, 110, 190)};
    for (int i = 0; i < 3; ++i) {
        p.save();
        // Each card sits 14 right, 18 lower and 6 degrees further turned than the one before (-8,
        // -2 and 4 degrees); later cards paint over earlier ones, and save/restore keeps each
        // transform to its own card.
        p.translate(30 + i * 14, 30 + i * 18);
        p.rotate(-8 + i * 6);
        p.setPen(QPen(QColor(60, 60, 70), 1));
        QLinearGradient g(0, 0, 110, 64);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(236, 240, 246));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, 110, 63), 4, 4);
        p.setPen(QPen(colours[i], 3, Qt::SolidLine, Qt::RoundCap));
        // Two strokes near the card's foot: a coloured one 60 wide over a grey one 40 wide.
        p.drawLine(QPointF(10, 44), QPointF(70, 44));
        p.setPen(QPen(QColor(150, 150, 160), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 52), QPointF(50, 52));
        p.restore();
    }
    return pm;
}

} // namespace

// Also read by the configuration report, so the report and this box show the same version.
QString TSplashform::VersionString() { return QStringLiteral("3.3h"); }

// The day the program was built, stamped by the build (SOURCE_DATE_EPOCH is honoured for reproducible builds).
QDate TSplashform::BuildDate() { return QDate::fromString(QStringLiteral(KESTRION_BUILD_DATE), Qt::ISODate); }

// QT_POINTER_SIZE is in bytes: 8 gives "64-bit version" and 4 gives "32-bit version".
QString TSplashform::WordSizeText() { return QStringLiteral("%1-bit version").arg(QT_POINTER_SIZE * 8); }

QString TSplashform::WebSite() { return QStringLiteral("https://www.kestrion.org/"); }

// Kept above other windows; the fixed-size hint applies to Windows frames, while setFixedSize
// fixes the size on every platform.
TSplashform::TSplashform(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About Kestrion"));
    // The children below are placed by absolute geometry inside this fixed 434 by 236 area, with
    // no layout.
    setFixedSize(434, 236);

    auto* logo = new QLabel(this);
    logo->setPixmap(Logo());
    logo->setGeometry(12, 12, 180, 150);

    auto* name = new QLabel(QStringLiteral("Kestrion"), this);
    QFont big = name->font();
    big.setPointSize(18);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(210, 20, 210, 34);

    auto* version = new QLabel(QStringLiteral("Version ") + VersionString(), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setGeometry(210, 62, 210, 20);
    auto* bits = new QLabel(WordSizeText(), this);
    bits->setObjectName(QStringLiteral("WordSizeLabel"));
    bits->setGeometry(210, 84, 210, 20);

    auto* linkPanel = new QFrame(this);
    linkPanel->setFrameShape(QFrame::StyledPanel);
    linkPanel->setFrameShadow(QFrame::Sunken);
    linkPanel->setGeometry(210, 116, 210, 34);
    auto* link = new QLabel(linkPanel);
    link->setObjectName(QStringLiteral("LinkLabel"));
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(WebSite()));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Qt does not open the link itself; the linkActivated connection below hands the address to
    // the desktop's default handler.
    link->setOpenExternalLinks(false);
    link->setGeometry(8, 7, 196, 20);
    connect(link, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    // Bottom-right with 12-pixel margins: x = 434 - 12 - 90 = 332 and y = 236 - 12 - 30 = 194.
    ok->setGeometry(434 - 12 - 90, 236 - 12 - 30, 90, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
