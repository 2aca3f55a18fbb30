/*
 * Builds a popup File page with a column of nine command buttons on the left and a list of
 * recently used files on the right. Each button closes the page and then runs one of the
 * std::function callbacks (OnNew, OnOpen and so on); the Recent button only moves focus to the
 * list. The list comes from FRecent, which is read from FStoreFile on construction and written
 * back on destruction, and OpenFile adds a path to it. CloseUp hides the page, reactivates the
 * parent and reports through OnCloseUp whether the page was accepted.
 */
#include "menu_file_frm.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ganttresources.h"

namespace {

// Number of list rows, created once in the constructor; UpdateRCMenu blanks the rows beyond
// FRecent.Count(), and at most this many recent files can show.
constexpr int RecentItemCount = 9;

}  // namespace

TfrmMenu_File::TfrmMenu_File(QWidget* AParent, const QString& AStoreFile) : QWidget(AParent), FStoreFile(AStoreFile)
{
    setWindowFlags(windowFlags() | Qt::Popup);
    resize(568, 400);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* pager = new QWidget(this);
    pager->setObjectName(QStringLiteral("scAppPager1"));
    auto* column = new QVBoxLayout(pager);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    // The order matches the captions in LocalizeDlg: index 2 is Recent and has no action, 6 is
    // Close and 8 is Exit.
    const std::vector<std::function<void()>*> actions = {&OnNew,  &OnOpen,         nullptr,    &OnSave, &OnSaveAs,
                                                         &OnPrint, &OnCloseProject, &OnOptions, &OnExit};
    for (size_t i = 0; i < actions.size(); ++i) {
        // Puts the divider above the seventh button, which separates Close, Options and Exit from
        // the rest.
        if (i == 6) {
            auto* divider = new QFrame(pager);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            column->addWidget(divider);
        }
        auto* button = new QPushButton(pager);
        button->setFixedSize(200, 40);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
        FItems.push_back(button);
        column->addWidget(button);
        std::function<void()>* action = actions[i];
        // The pointer to the member callback is dereferenced at click time, so callbacks assigned
        // after construction still run; i is captured by value for the index checks.
        connect(button, &QPushButton::clicked, this, [this, action, i] {
            if (i == 2) {  // Recent: the list is the page shown anyway
                FRecentMenu->setFocus();
                return;
            }
            // Close and Exit leave the page; the others run with the page closed.
            if (i != 6)
                CloseUp(i == 8);
            // An unset callback is skipped; action is never null here because index 2 returned
            // earlier.
            if (*action)
                (*action)();
        });
    }
    column->addStretch(1);
    layout->addWidget(pager);

    auto* page = new QWidget(this);
    auto* right = new QVBoxLayout(page);
    right->setContentsMargins(16, 16, 16, 16);
    FLabel = new QLabel(page);
    FLabel->setObjectName(QStringLiteral("scLabel1"));
    QFont big = FLabel->font();
    // The heading is drawn at 1.4 times the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    FLabel->setFont(big);
    right->addWidget(FLabel);
    FRecentMenu = new QListWidget(page);
    FRecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    FRecentMenu->setFrameShape(QFrame::NoFrame);
    // Rows start empty at a height of 40; because all of them exist from the start, item(i) in
    // UpdateRCMenu is valid for every i below RecentItemCount.
    for (int i = 0; i < RecentItemCount; ++i) {
        auto* item = new QListWidgetItem(FRecentMenu);
        item->setSizeHint(QSize(0, 40));
    }
    // The list stays hidden until a recent list is read or a file is opened.
    FRecentMenu->setVisible(false);
    connect(FRecentMenu, &QListWidget::itemClicked, this, &TfrmMenu_File::RecentMenuItemsClick);
    // Activation closes the page as accepted; opening the file is left to the itemClicked handler.
    connect(FRecentMenu, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { CloseUp(true); });
    right->addWidget(FRecentMenu, 1);
    layout->addWidget(page, 1);

    // Captions are set before the recent list is read.
    LocalizeDlg();
    ReadRegistry();
}

TfrmMenu_File::~TfrmMenu_File()
{
    // Persists the list on destruction, so paths added by OpenFile are stored.
    WriteRegistry();
}

void TfrmMenu_File::LocalizeDlg()
{
    // Indexed by button position, so this order must follow the actions vector in the constructor.
    const TResId captions[] = {TResId::rsMainNew,   TResId::rsMainOpen,  TResId::rsMenuRecent,
                               TResId::rsMainSave,  TResId::rsMainSaveAs, TResId::rsMenuPrint,
                               TResId::rsMenuClose, TResId::rsOptions,   TResId::rsMenuExit};
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->setText(ResStr(captions[i]));
    FLabel->setText(ResStr(TResId::rsRecentFile));
}

void TfrmMenu_File::ReadRegistry()
{
    // The list is shown only when reading succeeds, but UpdateRCMenu still runs so that every row
    // is filled or blanked.
    if (FRecent.ReadRegistry(FStoreFile))
        FRecentMenu->setVisible(true);
    UpdateRCMenu();
}

void TfrmMenu_File::WriteRegistry() const
{
    FRecent.WriteRegistry(FStoreFile);
}

void TfrmMenu_File::OpenFile(const QString& AFileName)
{
    FRecent.UpdateRCList(AFileName);
    UpdateRCMenu();
    FRecentMenu->setVisible(true);
}

void TfrmMenu_File::UpdateRCMenu()
{
    for (int i = 0; i < RecentItemCount; ++i) {
        QListWidgetItem* item = FRecentMenu->item(i);
        if (i >= FRecent.Count()) {
            item->setText(QString());
            item->setData(Qt::UserRole, QString());
            continue;
        }
        const QFileInfo info(FRecent.Items()[i]);
        // The folder line always ends in a slash, e.g. /home/a/plan.xml gives plan.xml over
        // /home/a/, while a root path of / stays as it is.
        const QString folder = info.path().endsWith(QLatin1Char('/')) ? info.path() : info.path() + QLatin1Char('/');
        item->setText(info.fileName() + QLatin1Char('\n') + folder);
        // The full path kept under Qt::UserRole is what RecentPath and RecentMenuItemsClick read
        // back; blank rows hold an empty string.
        item->setData(Qt::UserRole, FRecent.Items()[i]);
        item->setToolTip(FRecent.Items()[i]);
    }
}

QString TfrmMenu_File::RecentPath(int AIndex) const
{
    const QListWidgetItem* item = FRecentMenu->item(AIndex);
    // An index with no row gives an empty string.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TfrmMenu_File::RecentMenuItemsClick(QListWidgetItem* AItem)
{
    // The page closes as not accepted before the file opens; a blank row or an unset OnOpenRecent
    // opens nothing.
    CloseUp(false);
    const QString path = AItem ? AItem->data(Qt::UserRole).toString() : QString();
    if (!path.isEmpty() && OnOpenRecent)
        OnOpenRecent(path);
}

void TfrmMenu_File::CloseUp(bool AAccepted)
{
    hide();
    // The page is a window of its own: hidden, it hands activation and the keyboard back to
    // the main window rather than leaving that to the window system.
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    if (OnCloseUp)
        OnCloseUp(AAccepted);
}

void TfrmMenu_File::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape cancels, Enter or Return accepts only while the list has focus, and every other key
    // gets default handling.
    if (AEvent->key() == Qt::Key_Escape) {
        CloseUp(false);
        return;
    }
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && FRecentMenu->hasFocus()) {
        CloseUp(true);
        return;
    }
    QWidget::keyPressEvent(AEvent);
}
