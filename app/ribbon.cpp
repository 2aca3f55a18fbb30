#include "ribbon.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must stand outside any namespace; the icons live in this static library.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {
constexpr int kLargeIcon = 32;
constexpr int kLargeMinWidth = 48;
constexpr int kSmallIcon = 16;
constexpr int kSmallPerColumn = 3;
constexpr int kPageHeight = 104;
} // namespace

QIcon RibbonIcon(const QString& AName)
{
    static const bool initialised = (InitAppResources(), true);
    Q_UNUSED(initialised);
    return QIcon(QStringLiteral(":/app/icons/%1.svg").arg(AName));
}

// --- TRibbonButton ---------------------------------------------------------------------------

TRibbonButton::TRibbonButton(TKind AKind, const QString& AIcon, QWidget* AParent) : QToolButton(AParent), FKind(AKind)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    if (!AIcon.isEmpty())
        setIcon(RibbonIcon(AIcon));
    switch (FKind) {
    case Large:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(kLargeIcon, kLargeIcon));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        break;
    case Small:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(kSmallIcon, kSmallIcon));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        break;
    case IconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(kSmallIcon, kSmallIcon));
        break;
    }
}

// A large button is as wide as its caption (translations run long), and at least kLargeMinWidth.
// A minimum width set on the widget would let the layout squeeze the caption instead.
QSize TRibbonButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    if (FKind == Large)
        size.setWidth(qMax(size.width(), kLargeMinWidth));
    return size;
}

void TRibbonButton::SetCaption(const QString& ACaption)
{
    if (FKind == IconOnly)
        setToolTip(ACaption);
    else
        setText(ACaption);
}

void TRibbonButton::SetDropDownMenu(QMenu* AMenu)
{
    setMenu(AMenu);
    setPopupMode(QToolButton::InstantPopup);
}

// --- TRibbonColorButton ----------------------------------------------------------------------

TRibbonColorButton::TRibbonColorButton(TKind AKind, const QString& AIcon, QColor AColor, QWidget* AParent)
    : TRibbonButton(AKind, AIcon, AParent), FIconName(AIcon)
{
    SetColor(AColor);
}

void TRibbonColorButton::SetColor(QColor AColor)
{
    FColor = AColor;
    const int size = Kind() == Large ? kLargeIcon : kSmallIcon;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    RibbonIcon(FIconName).paint(&painter, 0, 0, size, size - size / 5);
    painter.fillRect(QRect(0, size - size / 5, size, size / 5), FColor);
    painter.end();
    setIcon(QIcon(pixmap));
}

// --- TRibbonGroup ----------------------------------------------------------------------------

TRibbonGroup::TRibbonGroup(QWidget* AParent) : QFrame(AParent)
{
    setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    FColumns = new QHBoxLayout;
    FColumns->setSpacing(2);
    outer->addLayout(FColumns, 1);
    FCaption = new QLabel(this);
    FCaption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    FCaption->setObjectName(QStringLiteral("RibbonGroupCaption"));
    outer->addWidget(FCaption);
}

void TRibbonGroup::SetCaption(const QString& ACaption)
{
    FCaption->setText(ACaption);
}

QString TRibbonGroup::Caption() const
{
    return FCaption->text();
}

TRibbonButton* TRibbonGroup::AddLargeButton(const QString& AIcon, const QString& AName)
{
    auto* button = new TRibbonButton(TRibbonButton::Large, AIcon, this);
    button->setObjectName(AName);
    AddWidget(button, true);
    return button;
}

TRibbonButton* TRibbonGroup::AddSmallButton(const QString& AIcon, const QString& AName)
{
    auto* button = new TRibbonButton(TRibbonButton::Small, AIcon, this);
    button->setObjectName(AName);
    AddWidget(button);
    return button;
}

QBoxLayout* TRibbonGroup::NextSmallSlot()
{
    if (!FCurrentColumn || FCurrentCount >= kSmallPerColumn) {
        FCurrentColumn = new QVBoxLayout;
        FCurrentColumn->setSpacing(1);
        FCurrentColumn->setAlignment(Qt::AlignTop);
        FColumns->addLayout(FCurrentColumn);
        FCurrentCount = 0;
    }
    ++FCurrentCount;
    return FCurrentColumn;
}

void TRibbonGroup::AddWidget(QWidget* AWidget, bool ANewColumn)
{
    AWidget->setParent(this);
    if (ANewColumn) {
        FColumns->addWidget(AWidget);
        FCurrentColumn = nullptr;
        return;
    }
    NextSmallSlot()->addWidget(AWidget);
}

QLabel* TRibbonGroup::AddLabelled(QWidget* AEditor, const QString& AName)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* label = new QLabel(this);
    label->setObjectName(AName);
    row->addWidget(label);
    row->addStretch(1);
    AEditor->setParent(this);
    row->addWidget(AEditor);
    NextSmallSlot()->addLayout(row);
    return label;
}

QHBoxLayout* TRibbonGroup::AddRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->setAlignment(Qt::AlignLeft);
    NextSmallSlot()->addLayout(row);
    return row;
}

// --- TRibbonPage -----------------------------------------------------------------------------

TRibbonPage::TRibbonPage(QWidget* AParent) : QWidget(AParent)
{
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 2, 2, 2);
    FLayout->setSpacing(0);
}

TRibbonGroup* TRibbonPage::AddGroup(const QString& AName)
{
    if (FLayout->count() > 0) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        FLayout->addWidget(line);
    }
    auto* group = new TRibbonGroup(this);
    group->setObjectName(AName);
    group->installEventFilter(this);
    FLayout->addWidget(group);
    return group;
}

// New captions (a language switch) make a group ask for more room, but the request stops short
// of the page inside its scroll area, which would keep its width and squeeze the buttons until
// the window is resized. So the group is laid out at once, then the page, and the area sizes the
// page anew: wider, or scrolling when the window is too narrow.
bool TRibbonPage::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::LayoutRequest) {
        // A hidden group waits until it is shown: measuring its captions loads their fonts
        // (the legend group's captions pull in a font of several megabytes for their script).
        if (auto* group = qobject_cast<TRibbonGroup*>(AWatched); group && group->layout() && !group->isHidden())
            group->layout()->activate();
        FLayout->activate();
        QWidget* viewport = parentWidget();
        if (auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr)) {
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area, &request);
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TRibbonPage::Finish()
{
    FLayout->addStretch(1);
}

// --- TRibbon ---------------------------------------------------------------------------------

TRibbon::TRibbon(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("Ribbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    FFileButton = new QToolButton(this);
    FFileButton->setObjectName(QStringLiteral("scGPButton1"));
    FFileButton->setIcon(RibbonIcon(QStringLiteral("file")));
    FFileButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FFileButton->setPopupMode(QToolButton::InstantPopup);
    FFileButton->setAutoRaise(true);
    top->addWidget(FFileButton);
    FTabs = new QTabBar(this);
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    top->addWidget(FTabs);
    top->addStretch(1);
    layout->addLayout(top);
    FPages = new QStackedWidget(this);
    FPages->setFixedHeight(kPageHeight);
    layout->addWidget(FPages);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    connect(FTabs, &QTabBar::currentChanged, FPages, &QStackedWidget::setCurrentIndex);
}

// Each page scrolls sideways in a window too narrow for its groups, so that no caption is cut.
// The strip of its scroll bar is always kept below the page: a height that followed the bar
// would be set from a page's range before a language switch or a tab change had laid that page
// out, and a page shown taller than the pages' room loses its captions. A page without the bar
// stretches into the strip, its captions at the bottom.
void TRibbon::FitPageHeight()
{
    auto* area = qobject_cast<QScrollArea*>(FPages->widget(0));
    const QScrollBar* bar = area ? area->horizontalScrollBar() : nullptr;
    FPages->setFixedHeight(kPageHeight + (bar ? bar->sizeHint().height() : 0));
}

TRibbonPage* TRibbon::AddPage(const QString& AName)
{
    auto* area = new QScrollArea(FPages);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    auto* page = new TRibbonPage(area);
    page->setObjectName(AName);
    page->setMinimumHeight(kPageHeight);
    area->setWidget(page);
    FPages->addWidget(area);
    FitPageHeight();
    FTabs->addTab(QString());
    return page;
}

int TRibbon::PageCount() const
{
    return FTabs->count();
}

TRibbonPage* TRibbon::Page(int AIndex) const
{
    auto* area = qobject_cast<QScrollArea*>(FPages->widget(AIndex));
    return area ? qobject_cast<TRibbonPage*>(area->widget()) : nullptr;
}

void TRibbon::SetPageCaption(int AIndex, const QString& ACaption)
{
    FTabs->setTabText(AIndex, ACaption);
}

QString TRibbon::PageCaption(int AIndex) const
{
    return FTabs->tabText(AIndex);
}

int TRibbon::ActivePageIndex() const
{
    return FTabs->currentIndex();
}

void TRibbon::SetActivePageIndex(int AIndex)
{
    FTabs->setCurrentIndex(AIndex);
}
