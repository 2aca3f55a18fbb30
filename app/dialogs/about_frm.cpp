/*
 * Builds the about dialog: a fixed-width left panel with the product line, a subtitle and a link
 * label, next to a picture painted in code. The link's address and its visible text both come from
 * WebPage, which is chosen by whether the interface is Simplified Chinese. A click does not use
 * the label's own link opening; it goes through OpenWebPage, so only http and https addresses
 * reach the desktop browser. A hidden OK button is wired to accept.
 */
#include "about_frm.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ganttresources.h"
#include "gantthelpers.h"

namespace {

// Our own picture: a few bars and links of a plan on a soft gradient.
QPixmap AboutPicture(QSize size)
{
    // The gradient covers the whole pixmap before anything else is drawn, so its uninitialised
    // pixels never show.
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    ground.setColorAt(1, QColor(0x2E, 0x86, 0xC1));
    p.fillRect(picture.rect(), ground);
    // The height is split into eight row bands, and the five bars sit at bands 1.5 to 5.5. For the
    // 323-pixel picture, rowHeight is 40 and the last bar starts at y = 220.
    const int rowHeight = size.height() / 8;
    // Start and length are fractions of the width: the first bar runs from 0.08*350 = 28 to
    // 0.38*350 = 133 pixels.
    const struct { double Start, Length; } bars[] = {{0.08, 0.30}, {0.30, 0.25}, {0.50, 0.22}, {0.62, 0.28}, {0.20, 0.18}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const QRectF bar(size.width() * bars[i].Start, rowHeight * (1.5 + i), size.width() * bars[i].Length, rowHeight * 0.55);
        // The third bar gets the accent colour; the other bars are translucent white.
        p.setBrush(i == 2 ? QColor(0xF3, 0x9C, 0x12) : QColor(255, 255, 255, 200));
        p.drawRoundedRect(bar, 3, 3);
    }
    return picture;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(ResStr(TResId::rsAboutCaption));

    auto* panel = new QWidget(this);
    panel->setFixedWidth(158);
    auto* product = new QLabel(QStringLiteral("Quorvatel  2.0"), panel);
    QFont productFont(QStringLiteral("Segoe UI"));
    productFont.setPixelSize(16);
    product->setFont(productFont);
    auto* second = new QLabel(QStringLiteral("Gantt · PERT · AOA"), panel);
    LinkLabel1 = new QLabel(panel);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    const QUrl page = WebPage(IsChineseSimplifiedUI());
    LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(page.toString(), page.host()));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening off, the label only emits linkActivated, and the lambda passes the
    // address through OpenWebPage's scheme check.
    LinkLabel1->setOpenExternalLinks(false);
    connect(LinkLabel1, &QLabel::linkActivated, this, [](const QString& link) { OpenWebPage(QUrl(link)); });
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(product);
    panelLayout->addWidget(second);
    panelLayout->addStretch();
    panelLayout->addWidget(LinkLabel1);

    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture(QSize(350, 323)));
    picture->setScaledContents(true);
    picture->setAlignment(Qt::AlignCenter);

    FOK = new QPushButton(ResStr(TResId::rsOK), this);
    FOK->setVisible(false);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The picture takes the stretch, so a wider dialog widens the picture while the panel keeps
    // its 158 pixels.
    layout->addWidget(picture, 1);
    resize(508, 323);
}

QUrl TfrmAbout::WebPage(bool chineseSimplifiedUI)
{
    return QUrl(chineseSimplifiedUI ? QStringLiteral("https://quorvatel.example/zh-cn/")
                                    : QStringLiteral("https://quorvatel.example/"));
}

bool TfrmAbout::OpenWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is lower-cased before the comparison, so "HTTPS" passes. Any other scheme,
    // including an empty one, returns false without calling the desktop service.
    if (scheme != u"https" && scheme != u"http")
        return false;
    return QDesktopServices::openUrl(url);
}
