/*
 * Edits an image list through a dialog. The left pane works on a copy (FWork) that is loaded from
 * the component in ShowData and written back only by Apply or OK through SaveTo. The right pane
 * runs online searches: FProvider and FReq hold the provider and request of the last search,
 * TImageSearch fetches the pages, and SearchDone turns the fetched pictures into rows. Each result
 * row keeps, as user data, the index of its item in FProvider->Items. FChanging is set while the
 * code itself changes widgets, so that handlers ignore those changes. Settings are read when the
 * dialog is shown and written by the destructor.
 */
#include "imagelisteditor_frm.h"

#include "colornames.h"
#include "colors.h"
#include "downmgr.h"
#include "ganttresources.h"
#include "imagelist.h"
#include "imagesearch.h"
#include "messages.h"
#include "pnghelper.h"
#include "registryinifile.h"
#include "shellcommands.h"
#include "standarddialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <limits>

namespace {

// The providers' class names, stored as the chosen provider, in the order of the provider box.
const char* const kProviderClasses[] = {"TImageProvider_IconFinder", "TImageProvider_FindIcons",
                                        "TImageProvider_LocalCache"};
// Cell sizes offered in the size box; each item's data packs width and height as
// width*65536+height, e.g. 16 gives 16*65536+16 = 1048592.
constexpr int kSizes[] = {12, 16, 24, 32, 48, 64, 128};
// Default pane widths and dialog height for when the store has none; the dialog width is their sum
// plus 30, e.g. 457+342+30 = 829.
constexpr int kLeftWidth = 457;
constexpr int kSearchWidth = 342;
constexpr int kHeight = 520;

// Creates a push button owned by parent and gives it an object name, so it can be looked up by
// that name.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Enter in the keyword box searches; no button takes it as the default.
    button->setAutoDefault(false);
    return button;
}

// Comma text as the settings store keeps lists: items with a blank, comma or quote are quoted.
QString ToCommaText(const QStringList& items)
{
    QStringList parts;
    for (QString item : items) {
        // An empty item is quoted too, so it comes back as an empty field; a quote inside an item
        // is doubled, e.g. say"hi becomes "say""hi", and {a b, x} becomes "a b",x.
        if (item.contains(u' ') || item.contains(u',') || item.contains(u'"') || item.isEmpty())
            item = u'"' + item.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        parts << item;
    }
    return parts.join(u',');
}

// Reads the list back from ToCommaText's form. A quoted field ends at a single quote, and a
// doubled quote inside it stands for one quote. An unquoted field is taken as it is up to the next
// comma, with no trimming. For example, "a b",x gives ["a b", "x"]. Empty text gives an empty
// list, and a comma at the very end adds no final empty item.
QStringList FromCommaText(const QString& text)
{
    QStringList items;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Whatever follows the closing quote, up to the next comma, is dropped.
            while (i < n && text[i] != u',')
                ++i;
        } else {
            while (i < n && text[i] != u',')
                item += text[i++];
        }
        // Steps over the comma; at the end of the text this takes i past n, which ends the loop.
        ++i; // the comma
        items << item;
    }
    return items;
}

// The "WxH" text of a size, e.g. 16x16. It serves both as the size box's item text and as the key
// for findText lookups.
QString SizeText(int w, int h)
{
    return QStringLiteral("%1x%2").arg(w).arg(h);
}

// Mask colours as the colour box shows them: a colour name or "$00BBGGRR"; undecided is clDefault.
QString MaskText(QRgb mask)
{
    if (mask == kMaskUndecided)
        return ColorToString(clDefault);
    // Only the red, green and blue parts are used, so the alpha of a picked pixel never shows in
    // the box.
    return ColorToString(RGB(qRed(mask), qGreen(mask), qBlue(mask)));
}

// Parses the colour box text. On false, mask is left as it was. clDefault stands for "undecided".
// Any other colour is resolved to RGB through ColorToRGB, and & 0xFFFFFF clears the alpha byte
// that qRgb sets, so stored masks hold no alpha.
bool ParseMask(const QString& text, QRgb& mask)
{
    TColor color = 0;
    if (!TryStringToColor(text.trimmed(), color))
        return false;
    if (color == clDefault) {
        mask = kMaskUndecided;
        return true;
    }
    const TColor rgb = ColorToRGB(color);
    mask = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0xFFFFFF;
    return true;
}

// The selected rows, in ascending order.
std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Replaces the selection with the given rows. Rows the list does not have are skipped, and the
// view scrolls to the first row given.
void SelectRows(QListWidget* list, const std::vector<int>& rows)
{
    list->clearSelection();
    for (int i : rows)
        if (QListWidgetItem* item = list->item(i))
            item->setSelected(true);
    if (!rows.empty())
        if (QListWidgetItem* item = list->item(rows.front()))
            list->scrollToItem(item);
}

// A function-local static holding the runner. By default it shows the form modally;
// SetImageListEditorRunner can swap it for another way of running the form.
TImageListEditorRunner& Runner()
{
    static TImageListEditorRunner runner = [](TImageListEditorForm* form) { return form->exec(); };
    return runner;
}

} // namespace

// ---- the two views

TImageListView::TImageListView(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Static movement: the view itself never rearranges items; the editor reorders images through
    // OnDrop.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
}

void TImageListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that start in this list are accepted; anything dragged in from outside is
    // refused.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImageListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImageListView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // The row under the drop point, or -1 when the drop lands beside any item; OnDrop receives
    // this value.
    const QModelIndex under = indexAt(event->position().toPoint());
    // The editor moves the images itself; the view must not move or remove items.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (OnDrop)
        OnDrop(under.isValid() ? under.row() : -1);
}

TImagePreview::TImagePreview(QWidget* parent) : QLabel(parent)
{
    setFixedSize(kPreviewSize);
    setFrameShape(QFrame::Box);
}

void TImagePreview::mousePressEvent(QMouseEvent* event)
{
    // The press position is in the label's coordinates; the form uses it to pick the transparent
    // colour.
    if (OnPress)
        OnPress(event->position().toPoint());
    QLabel::mousePressEvent(event);
}

// ---- the editor

TImageListEditorForm::TImageListEditorForm(TImageList* AComponent, TRegistryIniFile* AIni, TImageListApplyEvent AOnApply,
                                           QWidget* AParent, const QString& ACacheDir)
    : QDialog(AParent), FComponent(AComponent), FIni(AIni), FOnApply(std::move(AOnApply)), FCacheDir(ACacheDir),
      FSettings(ReadIconSearchSettings(AIni)), FSearch(new TImageSearch(ACacheDir, this)),
      FNet(new QNetworkAccessManager(this))
{
    setWindowTitle(ResStr(TResId::rsIleCaption));
    setObjectName(QStringLiteral("ImageListEditorForm"));
    pnlLeft = new QWidget(this);
    pnlSearch = new QWidget(this);
    // Both panes must exist before the connects below, because those use ProgressBar and lvList,
    // which are created inside them.
    BuildLeft();
    BuildSearch();
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->addWidget(pnlLeft);
    Splitter->addWidget(pnlSearch);
    Splitter->setChildrenCollapsible(false);

    auto* bottom = new QHBoxLayout;
    // "<<" is the text while the search pane is shown; ApplySearchVisible keeps the text in step
    // with the pane.
    btnShowSearch = Button(this, QStringLiteral("<<"), "btnShowSearch");
    btnOK = Button(this, ResStr(TResId::rsIleOK), "btnOK");
    btnCancel = Button(this, ResStr(TResId::rsIleCancel), "btnCancel");
    btnApply = Button(this, ResStr(TResId::rsIleApply), "btnApply");
    btnHelp = Button(this, ResStr(TResId::rsIleHelp), "btnHelp");
    // There is no help to show.
    btnHelp->setEnabled(false);
    bottom->addWidget(btnShowSearch);
    bottom->addStretch(1);
    for (QPushButton* b : {btnOK, btnCancel, btnApply, btnHelp})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Splitter, 1);
    layout->addLayout(bottom);

    connect(btnShowSearch, &QPushButton::clicked, this, &TImageListEditorForm::btnShowSearchClick);
    connect(btnOK, &QPushButton::clicked, this, &TImageListEditorForm::btnOKClick);
    // Cancel goes through done(), which stops a running search before the dialog closes.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, &TImageListEditorForm::actApplyExecute);
    // The search's progress drives the bar directly, with no slot of the form in between.
    connect(FSearch, &TImageSearch::Progress, ProgressBar, &QProgressBar::setValue);
    connect(FSearch, &TImageSearch::Finished, this, &TImageListEditorForm::SearchDone);

    // Insert adds files wherever the focus is in the dialog.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, &TImageListEditorForm::actAddExecute);
    // Delete is a widget shortcut of the image list, so it fires only while the list has focus and
    // Delete still edits text in the boxes.
    auto* remove = new QShortcut(QKeySequence::Delete, lvList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] {
        if (!SelectedImages().empty())
            actDeleteExecute();
    });

    // The starting size only; ShowData then applies the stored widths and height.
    resize(kLeftWidth + kSearchWidth + 30, kHeight);
    ShowData();
}

TImageListEditorForm::~TImageListEditorForm()
{
    // A running search is stopped while the widgets still exist, so nothing of it arrives at a
    // form that is being destroyed.
    if (FSearching)
        StopSearch();
    // Cuts every connection from the list to the form, so signals the list sends while it is torn
    // down no longer reach the form's slots.
    lvList->disconnect(this);
    // Runs while the child widgets still exist, because it reads their sizes and contents.
    WriteSettings();
}

void TImageListEditorForm::BuildLeft()
{
    auto* layout = new QVBoxLayout(pnlLeft);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* gbList = new QGroupBox(ResStr(TResId::rsIleImages), pnlLeft);
    auto* listLayout = new QHBoxLayout(gbList);
    lvList = new TImageListView(gbList);
    lvList->setObjectName(QStringLiteral("lvList"));
    listLayout->addWidget(lvList, 1);
    auto* buttons = new QVBoxLayout;
    btnAdd = Button(gbList, ResStr(TResId::rsIleAdd), "btnAdd");
    btnReplace = Button(gbList, ResStr(TResId::rsIleReplace), "btnReplace");
    btnDelete = Button(gbList, ResStr(TResId::rsIleDelete), "btnDelete");
    btnClear = Button(gbList, ResStr(TResId::rsIleClear), "btnClear");
    btnExport = Button(gbList, ResStr(TResId::rsIleExport), "btnExport");
    for (QPushButton* b : {btnAdd, btnReplace, btnDelete, btnClear, btnExport})
        buttons->addWidget(b);
    buttons->addStretch(1);
    listLayout->addLayout(buttons);
    layout->addWidget(gbList, 1);

    auto* gbSelected = new QGroupBox(ResStr(TResId::rsIleSelectedImage), pnlLeft);
    auto* selected = new QHBoxLayout(gbSelected);
    imgSelected = new TImagePreview(gbSelected);
    imgSelected->setObjectName(QStringLiteral("imgSelected"));
    selected->addWidget(imgSelected, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    auto* colorLabel = new QLabel(ResStr(TResId::rsIleTransparentColor), gbSelected);
    right->addWidget(colorLabel);
    auto* colorRow = new QHBoxLayout;
    cbbTransparentColor = new QComboBox(gbSelected);
    colorLabel->setBuddy(cbbTransparentColor);
    cbbTransparentColor->setObjectName(QStringLiteral("cbbTransparentColor"));
    // Editable, so the user can type a colour name or a "$00BBGGRR" value; typed text is applied
    // when the box loses focus.
    cbbTransparentColor->setEditable(true);
    cbbTransparentColor->addItems(ColorIdentNames());
    btnGetColor = Button(gbSelected, QStringLiteral("..."), "btnGetColor");
    btnGetColor->setMaximumWidth(32);
    colorRow->addWidget(cbbTransparentColor, 1);
    colorRow->addWidget(btnGetColor);
    right->addLayout(colorRow);
    rgOptions = new QGroupBox(ResStr(TResId::rsIleOptions), gbSelected);
    rgOptions->setObjectName(QStringLiteral("rgOptions"));
    rgOptionsButtons = new QButtonGroup(rgOptions);
    auto* options = new QHBoxLayout(rgOptions);
    // The buttons get ids 0, 1 and 2 in this order, and rgOptionsClick casts the checked id
    // straight to TCellFit.
    const TResId fits[] = {TResId::rsIleCrop, TResId::rsIleStretch, TResId::rsIleCenter};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(ResStr(fits[i]), rgOptions);
        rgOptionsButtons->addButton(radio, i);
        options->addWidget(radio);
    }
    right->addWidget(rgOptions);
    right->addStretch(1);
    selected->addLayout(right, 1);
    layout->addWidget(gbSelected);

    auto* styleRow = new QHBoxLayout;
    cbbSize = new QComboBox(pnlLeft);
    cbbSize->setObjectName(QStringLiteral("cbbSize"));
    for (int s : kSizes)
        cbbSize->addItem(SizeText(s, s), s * 65536 + s);
    chkXPStyle = new QCheckBox(ResStr(TResId::rsIleXPStyle), pnlLeft);
    chkXPStyle->setObjectName(QStringLiteral("chkXPStyle"));
    styleRow->addWidget(cbbSize);
    styleRow->addWidget(chkXPStyle, 1);
    layout->addLayout(styleRow);

    connect(btnAdd, &QPushButton::clicked, this, &TImageListEditorForm::actAddExecute);
    connect(btnReplace, &QPushButton::clicked, this, &TImageListEditorForm::actReplaceExecute);
    connect(btnDelete, &QPushButton::clicked, this, &TImageListEditorForm::actDeleteExecute);
    connect(btnClear, &QPushButton::clicked, this, &TImageListEditorForm::actClearExecute);
    connect(btnExport, &QPushButton::clicked, this, &TImageListEditorForm::actExportExecute);
    connect(btnGetColor, &QPushButton::clicked, this, &TImageListEditorForm::btnGetColorClick);
    connect(rgOptionsButtons, &QButtonGroup::idClicked, this, [this](int) { rgOptionsClick(); });
    // Picking an entry from the list applies it at once; typed text is applied through the event
    // filter installed next.
    connect(cbbTransparentColor, &QComboBox::activated, this, [this](int) { rgOptionsClick(); });
    cbbTransparentColor->lineEdit()->installEventFilter(this);
    connect(cbbSize, &QComboBox::currentIndexChanged, this, [this](int) { cbbSizeChange(); });
    // clicked is sent only for user clicks, not for setChecked, so undoing a click in
    // chkXPStyleClick does not come back here.
    connect(chkXPStyle, &QCheckBox::clicked, this, [this](bool) { chkXPStyleClick(); });
    // Any selection change redraws the preview and the colour and fit controls, then updates the
    // buttons.
    connect(lvList, &QListWidget::itemSelectionChanged, this, [this] {
        RefreshSelected();
        UpdateActions();
    });
    lvList->OnDrop = [this](int target) { lvListDragDrop(target); };
    imgSelected->OnPress = [this](QPoint pos) { PreviewPressed(pos); };
}

void TImageListEditorForm::BuildSearch()
{
    auto* layout = new QVBoxLayout(pnlSearch);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gbSearch = new QGroupBox(ResStr(TResId::rsIleOnlineSearch), pnlSearch);
    layout->addWidget(gbSearch);
    auto* search = new QVBoxLayout(gbSearch);

    auto* grid = new QGridLayout;
    cbbProvider = new QComboBox(gbSearch);
    cbbProvider->setObjectName(QStringLiteral("cbbProvider"));
    // A throwaway set of providers, used only for their names; the box's order is the order of
    // CreateImageProviders, which MakeProvider and kProviderClasses rely on.
    for (const auto& provider : CreateImageProviders(FSettings, FCacheDir))
        cbbProvider->addItem(provider->DispName());
    btnGoto = Button(gbSearch, ResStr(TResId::rsIleGoto), "btnGoto");
    grid->addWidget(new QLabel(ResStr(TResId::rsIleProvider), gbSearch), 0, 0);
    grid->addWidget(cbbProvider, 0, 1);
    grid->addWidget(btnGoto, 0, 2);
    cbbKeyword = new QComboBox(gbSearch);
    cbbKeyword->setObjectName(QStringLiteral("cbbKeyword"));
    cbbKeyword->setEditable(true);
    // Typed keywords are not inserted by the box; actSearchExecute rebuilds the history itself.
    cbbKeyword->setInsertPolicy(QComboBox::NoInsert);
    btnSearch = Button(gbSearch, ResStr(TResId::rsIleSearch), "btnSearch");
    auto* keywordLabel = new QLabel(ResStr(TResId::rsIleKeyword), gbSearch);
    keywordLabel->setBuddy(cbbKeyword);
    grid->addWidget(keywordLabel, 1, 0);
    grid->addWidget(cbbKeyword, 1, 1);
    grid->addWidget(btnSearch, 1, 2);
    grid->setColumnStretch(1, 1);
    search->addLayout(grid);
    chkCommercialLicenses = new QCheckBox(ResStr(TResId::rsIleCommercialLicenses), gbSearch);
    chkCommercialLicenses->setObjectName(QStringLiteral("chkCommercialLicenses"));
    search->addWidget(chkCommercialLicenses);

    lvSearch = new QListWidget(gbSearch);
    lvSearch->setObjectName(QStringLiteral("lvSearch"));
    lvSearch->setViewMode(QListView::IconMode);
    lvSearch->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSearch->setMovement(QListView::Static);
    lvSearch->setResizeMode(QListView::Adjust);
    lvSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    search->addWidget(lvSearch, 1);

    auto* nav = new QHBoxLayout;
    btnFirst = Button(gbSearch, QStringLiteral("|<"), "btnFirst");
    btnPrev = Button(gbSearch, QStringLiteral("<<"), "btnPrev");
    lblPage = new QLabel(QStringLiteral("0/0"), gbSearch);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    btnNext = Button(gbSearch, QStringLiteral(">>"), "btnNext");
    btnLast = Button(gbSearch, QStringLiteral(">|"), "btnLast");
    nav->addWidget(btnFirst);
    nav->addWidget(btnPrev);
    nav->addWidget(lblPage, 1);
    nav->addWidget(btnNext);
    nav->addWidget(btnLast);
    search->addLayout(nav);

    auto* progress = new QHBoxLayout;
    ProgressBar = new QProgressBar(gbSearch);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    btnStop = Button(gbSearch, ResStr(TResId::rsIleCancel), "btnStop");
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(btnStop);
    search->addLayout(progress);
    // The progress bar and Stop button are shown only while a search runs.
    ProgressBar->hide();
    btnStop->hide();

    auto* add = new QHBoxLayout;
    btnSearchAdd = Button(gbSearch, ResStr(TResId::rsIleAdd), "btnSearchAdd");
    btnSearchReplace = Button(gbSearch, ResStr(TResId::rsIleReplace), "btnSearchReplace");
    add->addStretch(1);
    add->addWidget(btnSearchAdd);
    add->addWidget(btnSearchReplace);
    search->addLayout(add);

    connect(btnGoto, &QPushButton::clicked, this, &TImageListEditorForm::btnGotoClick);
    connect(btnSearch, &QPushButton::clicked, this, &TImageListEditorForm::actSearchExecute);
    // Enter searches only when the Search button is enabled, so the same conditions apply as for a
    // click.
    connect(cbbKeyword->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (btnSearch->isEnabled())
            actSearchExecute();
    });
    connect(cbbKeyword, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    connect(cbbProvider, &QComboBox::currentIndexChanged, this, [this] { UpdateActions(); });
    connect(btnFirst, &QPushButton::clicked, this, &TImageListEditorForm::actFirstExecute);
    connect(btnPrev, &QPushButton::clicked, this, &TImageListEditorForm::actPrevExecute);
    connect(btnNext, &QPushButton::clicked, this, &TImageListEditorForm::actNextExecute);
    connect(btnLast, &QPushButton::clicked, this, &TImageListEditorForm::actLastExecute);
    connect(btnStop, &QPushButton::clicked, this, &TImageListEditorForm::StopSearch);
    connect(btnSearchAdd, &QPushButton::clicked, this, &TImageListEditorForm::actSearchAddExecute);
    connect(btnSearchReplace, &QPushButton::clicked, this, &TImageListEditorForm::actSearchReplaceExecute);
    connect(lvSearch, &QListWidget::itemDoubleClicked, this, [this] {
        if (btnSearchAdd->isEnabled())
            actSearchAddExecute();
    });
    connect(lvSearch, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // No menu while a search runs. Each entry acts on FProvider, the provider of the last search,
    // which need not be the one the box now shows. Refresh needs a previous search's keyword, and
    // the other two entries need a feature flag and a selected result.
    connect(lvSearch, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        if (FSearching)
            return;
        QMenu menu(this);
        const bool selected = !SelectedResults().empty();
        if (FProvider && !FReq.Keyword.isEmpty())
            menu.addAction(QStringLiteral("Refresh"), this, &TImageListEditorForm::mniRefreshClick);
        if (FProvider && (FProvider->Features & pfOpenInBrowser) && selected)
            menu.addAction(QStringLiteral("Open Image in Browser..."), this, &TImageListEditorForm::mniOpenClick);
        if (FProvider && (FProvider->Features & pfSearchIconset) && selected)
            menu.addAction(QStringLiteral("Search Iconset"), this, &TImageListEditorForm::mniSearchIconsetClick);
        if (!menu.isEmpty())
            menu.exec(lvSearch->viewport()->mapToGlobal(pos));
    });
}

// ---- showing, settings

void TImageListEditorForm::ReadSettings()
{
    // Without a store, the values set while building the dialog stay.
    if (!FIni)
        return;
    const QString& section = kImageListEditorSection;
    // The provider is stored by class name and compared ignoring case; an unknown name leaves the
    // box's index as it is.
    const QString provider = FIni->ReadString(section, QStringLiteral("Provider"), QString::fromLatin1(kProviderClasses[0]));
    for (int i = 0; i < cbbProvider->count(); ++i)
        if (provider.compare(QLatin1String(kProviderClasses[i]), Qt::CaseInsensitive) == 0)
            cbbProvider->setCurrentIndex(i);
    chkCommercialLicenses->setChecked(FIni->ReadBool(section, QStringLiteral("CommercialLicenses"), false));
    cbbKeyword->addItems(FromCommaText(FIni->ReadString(section, QStringLiteral("Keyword"), QString())));
    // addItems made the first history entry current; the keyword box is emptied again so it starts
    // blank.
    cbbKeyword->setEditText(QString());
    // Stored sizes below these minimums (100, 100 and 200) are raised to them, so a bad value
    // cannot shrink the dialog away.
    const int left = std::max(100, FIni->ReadInteger(section, QStringLiteral("LeftWidth"), kLeftWidth));
    const int right = std::max(100, FIni->ReadInteger(section, QStringLiteral("SearchWidth"), kSearchWidth));
    const int height = std::max(200, FIni->ReadInteger(section, QStringLiteral("Height"), kHeight));
    Splitter->setSizes({left, right});
    resize(left + right + 30, height);
    FShowSearch = FIni->ReadBool(section, QStringLiteral("ShowSearch"), true);
}

void TImageListEditorForm::WriteSettings()
{
    if (!FIni)
        return;
    const QString& section = kImageListEditorSection;
    // With no provider chosen, the stored provider is left as it was.
    if (cbbProvider->currentIndex() >= 0)
        FIni->WriteString(section, QStringLiteral("Provider"), QString::fromLatin1(kProviderClasses[cbbProvider->currentIndex()]));
    FIni->WriteBool(section, QStringLiteral("CommercialLicenses"), chkCommercialLicenses->isChecked());
    QStringList history;
    for (int i = 0; i < cbbKeyword->count(); ++i)
        history << cbbKeyword->itemText(i);
    // The whole keyword history is stored as one comma text, which FromCommaText reads back.
    FIni->WriteString(section, QStringLiteral("Keyword"), ToCommaText(history));
    FIni->WriteBool(section, QStringLiteral("ShowSearch"), FShowSearch);
    FIni->WriteInteger(section, QStringLiteral("LeftWidth"), pnlLeft->width());
    // ReadSettings raises any stored width below 100 back to 100.
    FIni->WriteInteger(section, QStringLiteral("SearchWidth"), FShowSearch ? pnlSearch->width() : Splitter->sizes().value(1, kSearchWidth));
    FIni->WriteInteger(section, QStringLiteral("Height"), height());
}

void TImageListEditorForm::ShowData()
{
    // Settings come first, so the size and pane visibility are final before the dialog is centred.
    ReadSettings();
    ApplySearchVisible();
    // Centres the dialog in the free area of its screen, e.g. 829 wide on a 1920-wide area gives
    // left = (1920-829)/2 = 545.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    if (cbbProvider->count() > 0 && cbbProvider->currentIndex() < 0)
        cbbProvider->setCurrentIndex(0);

    // Guards the loading below, so setting the size box does not reach cbbSizeChange, which would
    // rebuild the images or ask the user.
    FChanging = true;
    // Without a component, FWork stays as constructed.
    if (FComponent)
        FWork.LoadFrom(*FComponent);
    const QString size = SizeText(FWork.CellSize.width(), FWork.CellSize.height());
    // A cell size that is not among kSizes, such as 20x20, is added to the box so that it can be
    // shown.
    if (cbbSize->findText(size) < 0)
        cbbSize->addItem(size, FWork.CellSize.width() * 65536 + FWork.CellSize.height());
    cbbSize->setCurrentIndex(cbbSize->findText(size));
    chkXPStyle->setChecked(FWork.IsAlphaList());
    chkXPStyle->setEnabled(FSupportXPStyle);
    RebuildListView();
    FChanging = false;
    // Loading does not count as a change, so Apply starts disabled.
    FModified = false;
    RefreshSelected();
    UpdateActions();
    // PNG import and export go through the PNG helper, so without it the user is warned up front.
    if (!PngHelperAvailable())
        MessageService().MessageDlg(ResStr(TResId::rsIleNoPngHelper), QStringLiteral("Warning"), TMsgDlgType::mtWarning,
                                    TMsgDlgButtons{TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

void TImageListEditorForm::ApplySearchVisible()
{
    // The pane's last width in the splitter, or kSearchWidth when the splitter has no second size.
    const int searchWidth = Splitter->sizes().value(1, kSearchWidth);
    // Acts only when the pane's visibility differs from FShowSearch, so repeated calls do not
    // resize twice. Showing the pane widens the dialog by its width plus the handle, so the left
    // pane keeps its width. Hiding it shrinks the dialog by the same amount, but not below the
    // left pane's minimum.
    if (FShowSearch && pnlSearch->isHidden()) {
        pnlSearch->show();
        resize(width() + searchWidth + Splitter->handleWidth(), height());
    } else if (!FShowSearch && !pnlSearch->isHidden()) {
        const int w = pnlSearch->width();
        pnlSearch->hide();
        resize(std::max(pnlLeft->minimumSizeHint().width(), width() - w - Splitter->handleWidth()), height());
    }
    // "<<" while shown (a click hides the pane), ">>" while hidden.
    btnShowSearch->setText(FShowSearch ? QStringLiteral("<<") : QStringLiteral(">>"));
}

void TImageListEditorForm::btnShowSearchClick()
{
    FShowSearch = !FShowSearch;
    ApplySearchVisible();
}

bool TImageListEditorForm::AlphaStyle() const
{
    // The check box counts only when XP style is supported.
    return chkXPStyle->isChecked() && FSupportXPStyle;
}

void TImageListEditorForm::RebuildListView()
{
    // The selection is kept by index and restored once the list is rebuilt.
    const std::vector<int> selected = SelectedImages();
    // The old flag is restored afterwards, so a caller that already set FChanging keeps it after
    // this call.
    const bool changing = FChanging;
    FChanging = true;
    lvList->clear();
    // Icons are drawn at least 16x16, e.g. 12x12 cells show at 16x16; expandedTo takes the larger
    // value in each dimension.
    lvList->setIconSize(FWork.CellSize.expandedTo(QSize(16, 16)));
    for (int i = 0; i < FWork.Count(); ++i)
        lvList->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(FWork.ListImage(i))), QString::number(i)));
    // Indices past the new count are skipped by SelectRows.
    SelectImages(selected);
    FChanging = changing;
}

std::vector<int> TImageListEditorForm::SelectedImages() const
{
    return SelectedRows(lvList);
}

void TImageListEditorForm::SelectImages(const std::vector<int>& indices)
{
    const bool changing = FChanging;
    FChanging = true;
    // The selection is set under the guard; RefreshSelected below still does nothing while an
    // outer caller has FChanging set.
    SelectRows(lvList, indices);
    FChanging = changing;
    RefreshSelected();
    UpdateActions();
}

std::vector<int> TImageListEditorForm::SelectedResults() const
{
    return SelectedRows(lvSearch);
}

void TImageListEditorForm::SelectResults(const std::vector<int>& indices)
{
    SelectRows(lvSearch, indices);
    UpdateActions();
}

void TImageListEditorForm::Changed()
{
    // Marks the working copy as differing from the component, which enables Apply.
    FModified = true;
    UpdateActions();
}

void TImageListEditorForm::UpdateActions()
{
    const bool images = FWork.Count() > 0;
    const bool selected = !SelectedImages().empty();
    const bool results = !SelectedResults().empty();
    btnReplace->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnClear->setEnabled(images);
    btnExport->setEnabled(images);
    btnApply->setEnabled(FModified);
    // Search needs a chosen provider, a keyword that is not blank, and no search already running.
    btnSearch->setEnabled(cbbProvider->currentIndex() >= 0 && !cbbKeyword->currentText().trimmed().isEmpty() && !FSearching);
    // Paging needs a finished search that reported pages; FReq.Page counts from 0.
    const bool paged = FProvider && FProvider->PageCount > 0 && !FSearching;
    btnFirst->setEnabled(paged && FReq.Page > 0);
    btnPrev->setEnabled(paged && FReq.Page > 0);
    // Thanks to the &&, FProvider is read only when paged is true. For example, page 2 with
    // PageCount 3 disables Next and Last.
    btnNext->setEnabled(paged && FReq.Page < FProvider->PageCount - 1);
    btnLast->setEnabled(paged && FReq.Page < FProvider->PageCount - 1);
    btnSearchAdd->setEnabled(lvSearch->count() > 0 && results && !FSearching);
    btnSearchReplace->setEnabled(selected && results && !FSearching);
    // Size and style are locked during a search, because results are rendered for the current cell
    // size and imports use the current style.
    cbbSize->setEnabled(!FSearching);
    chkXPStyle->setEnabled(FSupportXPStyle && !FSearching);
}

// ---- the selected image

void TImageListEditorForm::RefreshSelected()
{
    // Skipped during changes the code itself makes; those callers refresh once they finish.
    if (FChanging)
        return;
    const std::vector<int> selected = SelectedImages();
    // The first selected image drives the preview and controls; -1 when nothing is selected.
    const int index = selected.empty() ? -1 : selected.front();
    // Any selection change cancels a pending colour pick.
    FInGetColor = false;
    imgSelected->unsetCursor();
    imgSelected->setPixmap(QPixmap::fromImage(FWork.Preview(index)));
    const bool changing = FChanging;
    // Setting the controls below must not count as a user's edit of the image.
    FChanging = true;
    // Only images with a bitmap source have a mask and a fit option; for all others these controls
    // are disabled.
    if (FWork.HasBitmapSource(index)) {
        const TImageInfo& info = *FWork.Images[static_cast<size_t>(index)].Info;
        // A picture with alpha needs no transparent colour, so the colour controls are disabled
        // for it.
        const bool colour = !IsAlphaPicture(info.Image);
        cbbTransparentColor->setEnabled(colour);
        cbbTransparentColor->setEditText(MaskText(info.Mask));
        btnGetColor->setEnabled(colour);
        // The fit options matter only when the picture size differs from the cell size.
        rgOptions->setEnabled(info.Image.size() != FWork.CellSize);
        if (QAbstractButton* b = rgOptionsButtons->button(info.Option))
            b->setChecked(true);
    } else {
        cbbTransparentColor->setEnabled(false);
        btnGetColor->setEnabled(false);
        rgOptions->setEnabled(false);
    }
    FChanging = changing;
}

void TImageListEditorForm::rgOptionsClick()
{
    if (FChanging)
        return;
    // With no button checked, checkedId gives -1, which becomes 0, the first option.
    const int option = std::max(0, rgOptionsButtons->checkedId());
    bool any = false;
    // The colour and fit are applied to every selected bitmap image, not only to the one in the
    // preview.
    for (int i : SelectedImages()) {
        if (!FWork.HasBitmapSource(i))
            continue;
        QRgb mask = FWork.Images[static_cast<size_t>(i)].Info->Mask;
        // A colour that does not parse leaves the image's colour as it was.
        ParseMask(cbbTransparentColor->currentText(), mask);
        FWork.ApplyOption(i, static_cast<TCellFit>(option), mask, AlphaStyle());
        lvList->item(i)->setIcon(QIcon(QPixmap::fromImage(FWork.ListImage(i))));
        any = true;
    }
    // When no selected image has a bitmap source, nothing changed and the modified flag stays as
    // it was.
    if (!any)
        return;
    const std::vector<int> selected = SelectedImages();
    // Only the preview picture is redrawn; the controls keep what the user set.
    imgSelected->setPixmap(QPixmap::fromImage(FWork.Preview(selected.empty() ? -1 : selected.front())));
    Changed();
}

void TImageListEditorForm::btnGetColorClick()
{
    // Arms colour picking: the next press on the preview takes its colour.
    FInGetColor = true;
    imgSelected->setCursor(Qt::PointingHandCursor);
}

void TImageListEditorForm::PreviewPressed(QPoint pos)
{
    // Any press ends picking. It counts only while the colour box is enabled, that is, for a
    // selected bitmap image without alpha.
    const bool picking = FInGetColor && cbbTransparentColor->isEnabled();
    FInGetColor = false;
    imgSelected->unsetCursor();
    if (!picking)
        return;
    // The colour comes from the preview as drawn, not from the source picture.
    const QImage shown = imgSelected->pixmap().toImage();
    if (!shown.rect().contains(pos))
        return;
    // The alpha byte is dropped before the colour becomes text, matching ParseMask.
    cbbTransparentColor->setEditText(MaskText(shown.pixel(pos) & 0xFFFFFF));
    rgOptionsClick();
}

bool TImageListEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the colour box applies what was typed.
    if (watched == cbbTransparentColor->lineEdit() && event->type() == QEvent::FocusOut)
        rgOptionsClick();
    // The event is then handled as usual.
    return QDialog::eventFilter(watched, event);
}

// ---- size and style

void TImageListEditorForm::cbbSizeChange()
{
    if (FChanging || cbbSize->currentIndex() < 0)
        return;
    const int value = cbbSize->currentData().toInt();
    // Unpacks the item data, e.g. 1048592 gives 1048592/65536 = 16 and 1048592%65536 = 16.
    const QSize size(value / 65536, value % 65536);
    if (size == FWork.CellSize)
        return;
    // The user is asked only when there are images. On No, the box goes back to the current size
    // under the guard, so this handler does not run again.
    if (FWork.Count() > 0 && !Ask(ResStr(TResId::rsIleAskChangeSize))) {
        FChanging = true;
        cbbSize->setCurrentIndex(cbbSize->findText(SizeText(FWork.CellSize.width(), FWork.CellSize.height())));
        FChanging = false;
        return;
    }
    FWork.RebuildImages(size, true, chkXPStyle->isChecked());
    RebuildListView();
    RefreshSelected();
    // Results were rendered for the old size: the next search starts anew.
    FProvider.reset();
    // With the index reset to -1, MakeProvider builds a fresh provider on the next search.
    FProviderIndex = -1;
    ClearResults();
    Changed();
}

void TImageListEditorForm::chkXPStyleClick()
{
    if (FChanging)
        return;
    // On No, the click is undone by flipping the box back.
    if (FWork.Count() > 0 && !Ask(ResStr(TResId::rsIleAskChangeStyle))) {
        FChanging = true;
        chkXPStyle->setChecked(!chkXPStyle->isChecked());
        FChanging = false;
        return;
    }
    // Same cell size, new style.
    FWork.RebuildImages(FWork.CellSize, true, chkXPStyle->isChecked());
    RebuildListView();
    RefreshSelected();
    Changed();
}

// ---- adding, deleting, reordering

void TImageListEditorForm::Import(bool replace, const std::function<void(TSplitAnswer&)>& add)
{
    // The guard covers the whole batch, so selection signals do not redraw the preview for each
    // image.
    FChanging = true;
    lvList->setUpdatesEnabled(false);
    std::vector<TWorkImage> aside;
    // Replace deletes the selected images, sets aside what TakeFrom returns from the first
    // selected place, adds the new images and then appends that part again. With no selection,
    // first is Count, the end of the list.
    if (replace) {
        const std::vector<int> selected = SelectedImages();
        // The place of the first selected image, remembered before the delete moves the selection.
        const int first = selected.empty() ? FWork.Count() : selected.front();
        FWork.Delete(selected);
        aside = FWork.TakeFrom(first);
    }
    const int before = FWork.Count();
    // The question for a picture that could be split into count cells; its answer comes from four
    // buttons: Yes to all, No to all, Yes and No.
    FWork.AskSplit = [](const QString& name, int count) {
        return MessageService().MessageDlg(
            ResStr(TResId::rsIleAskSplit).replace(QLatin1String("%s"), name).replace(QLatin1String("%d"), QString::number(count)),
            QStringLiteral("Information"), TMsgDlgType::mtConfirmation,
            TMsgDlgButtons{TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
            TMsgDlgBtn::mbYes);
    };
    // One answer variable is passed on to every file of the batch, so an answer such as Yes to all
    // can hold for the files that follow.
    TSplitAnswer answer = TSplitAnswer::Ask;
    add(answer);
    // The new images are the ones from before to after-1, counted before the set-aside part is
    // appended; e.g. before 1 with two added gives after 3, and {1, 2} gets selected.
    const int after = FWork.Count();
    FWork.Append(std::move(aside));
    // The selection is cleared first, so RebuildListView does not restore the old indices.
    lvList->clearSelection();
    RebuildListView();
    std::vector<int> added;
    for (int i = before; i < after; ++i)
        added.push_back(i);
    SelectImages(added);
    lvList->setUpdatesEnabled(true);
    // The guard is lifted before the final refresh, so the preview shows the new selection.
    FChanging = false;
    RefreshSelected();
    Changed();
}

void TImageListEditorForm::AddFile(const QString& fileName, TSplitAnswer& answer)
{
    // The kind of file is chosen by its extension, in any case.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    bool ok = true;
    if (ext == u"bmp") {
        const QImage image = ReadPictureFile(fileName, "bmp");
        // A result that is not above zero counts as a failure, as does a picture that could not be
        // read.
        ok = !image.isNull() && FWork.AddBitmapImage(image, fileName, false, answer, AlphaStyle()) > 0;
    } else if (ext == u"ico") {
        const QImage icon = ReadPictureFile(fileName, "ico");
        ok = !icon.isNull();
        if (ok)
            FWork.AddIconImage(icon, AlphaStyle());
    } else if (ext == u"png") {
        // The PNG helper converts into a private folder that nobody else can write into.
        QTemporaryDir temp;
        const QString bmp = temp.filePath(QStringLiteral("picture.bmp"));
        // ConvertPngFileToBmp returns non-zero on success.
        ok = temp.isValid() && ConvertPngFileToBmp(fileName, bmp) != 0;
        const QImage image = ok ? ReadPictureFile(bmp, "bmp") : QImage();
        ok = !image.isNull() && FWork.AddBitmapImage(image, fileName, false, answer, AlphaStyle()) > 0;
    } else {
        // Files of other kinds are skipped without a message.
        return; // other kinds of files are skipped
    }
    if (!ok)
        ShowError(ResStr(TResId::rsIleInvalidFile) + QFileInfo(fileName).fileName());
}

void TImageListEditorForm::AddFiles(bool replace)
{
    // A cancelled dialog gives an empty list, so nothing changes.
    const QStringList files = StandardDialogs::OpenFiles(
        this, QString(), QString(),
        QStringLiteral("All (*.bmp *.ico *.png);;Bitmaps (*.bmp);;Icons (*.ico);;Png files (*.png)"));
    if (files.isEmpty())
        return;
    // All chosen files go through one Import, so they end up as one selection and one change.
    Import(replace, [&](TSplitAnswer& answer) {
        for (const QString& file : files)
            AddFile(file, answer);
    });
}

void TImageListEditorForm::AddResults(bool replace)
{
    // Replace needs at least one selected image to replace.
    if (FSearching || !FProvider || SelectedResults().empty() || (replace && SelectedImages().empty()))
        return;
    const std::vector<int> results = SelectedResults();
    Import(replace, [&](TSplitAnswer& answer) {
        for (int r : results) {
            // The row's data is the index into the provider's items. Rows and items can differ,
            // because pictures that were never fetched got no row: e.g. rows 0 and 1 map to items
            // 0 and 2 when item 1 had no picture.
            const int item = lvSearch->item(r)->data(Qt::UserRole).toInt();
            if (item >= 0 && item < static_cast<int>(FProvider->Items.size()))
                FWork.AddBitmapImage(FProvider->Items[static_cast<size_t>(item)].FBitmap, QString(), true, answer, AlphaStyle());
        }
    });
}

void TImageListEditorForm::actAddExecute()
{
    AddFiles(false);
}

void TImageListEditorForm::actReplaceExecute()
{
    if (!SelectedImages().empty())
        AddFiles(true);
}

void TImageListEditorForm::actSearchAddExecute()
{
    AddResults(false);
}

void TImageListEditorForm::actSearchReplaceExecute()
{
    AddResults(true);
}

void TImageListEditorForm::actDeleteExecute()
{
    const std::vector<int> selected = SelectedImages();
    if (selected.empty())
        return;
    // Delete returns the index to select next, negative when there is none.
    const int next = FWork.Delete(selected);
    FChanging = true;
    lvList->clearSelection();
    RebuildListView();
    FChanging = false;
    SelectImages(next >= 0 ? std::vector<int>{next} : std::vector<int>{});
    Changed();
}

void TImageListEditorForm::actClearExecute()
{
    if (FWork.Count() == 0)
        return;
    // The images are cleared directly, without Delete.
    FWork.Images.clear();
    FChanging = true;
    lvList->clear();
    FChanging = false;
    RefreshSelected();
    Changed();
}

void TImageListEditorForm::lvListDragDrop(int target)
{
    const std::vector<int> selected = SelectedImages();
    if (selected.empty())
        return;
    FChanging = true;
    lvList->setUpdatesEnabled(false);
    // target is the row under the drop, or -1. MoveTo returns the new places of the moved images,
    // which then become the selection.
    const std::vector<int> placed = FWork.MoveTo(selected, target);
    lvList->clearSelection();
    RebuildListView();
    SelectImages(placed);
    lvList->setUpdatesEnabled(true);
    FChanging = false;
    RefreshSelected();
    Changed();
}

void TImageListEditorForm::actExportExecute()
{
    if (FWork.Count() == 0)
        return;
    QString file;
    if (!StandardDialogs::SaveFile(this, QString(), QString(),
                                   QStringLiteral("All (*.bmp *.png);;Bitmaps (*.bmp);;Png files (*.png)"), file))
        return;
    // With nothing selected, every image is exported.
    std::vector<int> indices = SelectedImages();
    if (indices.empty())
        for (int i = 0; i < FWork.Count(); ++i)
            indices.push_back(i);
    const QImage picture = FWork.ExportPicture(indices);
    QString target = file;
    // A name without an extension gets ".bmp", e.g. "icons" becomes "icons.bmp".
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".bmp");
    bool ok = false;
    // PNG is written through a temporary bitmap that the PNG helper converts.
    if (QFileInfo(target).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
        QTemporaryDir temp;
        const QString bmp = temp.filePath(QStringLiteral("export.bmp"));
        ok = temp.isValid() && SaveBitmapFile(picture, bmp) && ConvertBmpFileToPng(bmp, target) != 0;
    } else {
        ok = SaveBitmapFile(picture, target);
    }
    if (!ok)
        ShowError(ResStr(TResId::rsIleExportFailed));
}

// ---- write-back and closing

void TImageListEditorForm::actApplyExecute()
{
    // Without a component, there is nothing to write to.
    if (!FComponent)
        return;
    FWork.SaveTo(*FComponent);
    FModified = false;
    UpdateActions();
    // FOnApply runs after the write, so it sees the component's new content.
    if (FOnApply)
        FOnApply(this);
}

void TImageListEditorForm::btnOKClick()
{
    // Writes back first; accept then closes through done().
    actApplyExecute();
    accept();
}

void TImageListEditorForm::done(int r)
{
    // A close while a search runs ends the search first; nothing of it arrives afterwards.
    if (FSearching)
        StopSearch();
    // The base class closes the dialog with result r.
    QDialog::done(r);
}

// ---- searching

int TImageListEditorForm::ProviderIndex() const
{
    // The provider box index; the same order as CreateImageProviders.
    return cbbProvider->currentIndex();
}

bool TImageListEditorForm::MakeProvider()
{
    const int index = ProviderIndex();
    if (index < 0)
        return false;
    // The provider is reused while the box keeps the same index, which keeps its page count for
    // paging.
    if (FProvider && FProviderIndex == index)
        return true;
    // The rows refer to the old provider's items, so they are cleared before that provider is
    // replaced.
    ClearResults();
    auto providers = CreateImageProviders(FSettings, FCacheDir);
    // Only the chosen provider is kept; the others are freed when providers goes out of scope.
    FProvider = std::move(providers[static_cast<size_t>(index)]);
    FProviderIndex = index;
    return true;
}

void TImageListEditorForm::actSearchExecute()
{
    const QString keyword = cbbKeyword->currentText().trimmed();
    if (FSearching || keyword.isEmpty() || !MakeProvider())
        return;
    QStringList history;
    for (int i = 0; i < cbbKeyword->count(); ++i)
        history << cbbKeyword->itemText(i);
    // The history is rebuilt with this keyword added by PushKeyword.
    history = PushKeyword(history, keyword);
    // Signals are blocked so the box does not send editTextChanged and other signals for each step
    // of the rebuild.
    cbbKeyword->blockSignals(true);
    cbbKeyword->clear();
    cbbKeyword->addItems(history);
    cbbKeyword->setEditText(keyword);
    cbbKeyword->blockSignals(false);
    // A fresh request always starts at page 0.
    FReq = TImageReqInfo();
    FReq.Keyword = keyword;
    // Both size bounds are the cell width, e.g. 16 for 16x16 cells.
    FReq.MinSize = FReq.MaxSize = FWork.CellSize.width();
    FReq.CommercialLicenses = chkCommercialLicenses->isChecked();
    SearchPageIndex(0);
}

void TImageListEditorForm::SearchPageIndex(int page)
{
    if (FSearching || !FProvider)
        return;
    // The page is kept between 0 and PageCount-1. Before any result PageCount is 0, giving 0;
    // actLast passes the largest int, which becomes the last page, e.g. 4 when PageCount is 5.
    FReq.Page = std::clamp(page, 0, std::max(FProvider->PageCount - 1, 0));
    // The results refer to the provider's items, which the new search replaces.
    ClearResults();
    // The flags are set before the start, so a failure inside Start still ends through SearchDone.
    FSearching = true;
    FStopped = false;
    ProgressBar->setValue(0);
    ProgressBar->show();
    btnStop->show();
    UpdateActions();
    // When Start refuses, the search ends at once as a failure.
    if (!FSearch->Start(FProvider.get(), FReq))
        SearchDone(false);
}

void TImageListEditorForm::SearchDone(bool ok)
{
    FSearching = false;
    ProgressBar->hide();
    btnStop->hide();
    ClearResults();
    if (ok && FProvider) {
        // The page is shown counting from 1, e.g. page 0 of 3 shows "1/3".
        lblPage->setText(QStringLiteral("%1/%2").arg(FReq.Page + 1).arg(FProvider->PageCount));
        const QSize cell = FWork.CellSize;
        lvSearch->setIconSize(cell.expandedTo(QSize(16, 16)));
        for (size_t i = 0; i < FProvider->Items.size(); ++i) {
            const QImage& picture = FProvider->Items[i].FBitmap;
            // An item without a fetched picture gets no row.
            if (picture.isNull())
                continue;
            QRgb mask = kMaskUndecided;
            // A picture that fits the cell is centred, and a larger one is stretched; e.g. a 24x24
            // picture in a 16x16 cell is stretched.
            const TCellFit fit = picture.width() <= cell.width() && picture.height() <= cell.height() ? cfCentre : cfStretch;
            const QImage rendered = RenderCell(picture, cell, 0, 0, fit, mask, true, FSupportXPStyle);
            auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(CellPicture(rendered, mask))),
                                             QString::number(lvSearch->count()));
            item->setData(Qt::UserRole, static_cast<int>(i));
            lvSearch->addItem(item);
        }
    } else if (!FStopped) {
        ShowError(ResStr(TResId::rsIleSearchFailed));
    }
    UpdateActions();
}

void TImageListEditorForm::StopSearch()
{
    if (!FSearching)
        return;
    FStopped = true;
    // The icon set fetch runs outside TImageSearch, so it is cut off and ended here. It is
    // disconnected first so its Done handler never runs.
    if (FIconsetFetch) {
        FIconsetFetch->disconnect(this);
        FIconsetFetch->Abort();
        FIconsetFetch->deleteLater();
        FIconsetFetch = nullptr;
        SearchDone(false);
        return;
    }
    // The page search is cancelled through FSearch; FStopped keeps SearchDone from reporting a
    // failure.
    FSearch->Cancel();
}

void TImageListEditorForm::ClearResults()
{
    lvSearch->clear();
    UpdateActions();
}

void TImageListEditorForm::actFirstExecute()
{
    SearchPageIndex(0);
}

void TImageListEditorForm::actPrevExecute()
{
    SearchPageIndex(FReq.Page - 1);
}

void TImageListEditorForm::actNextExecute()
{
    SearchPageIndex(FReq.Page + 1);
}

void TImageListEditorForm::actLastExecute()
{
    // Any page past the end is clamped to the last one in SearchPageIndex.
    SearchPageIndex(std::numeric_limits<int>::max());
}

void TImageListEditorForm::mniRefreshClick()
{
    SearchPageIndex(FReq.Page);
}

void TImageListEditorForm::mniOpenClick()
{
    const std::vector<int> results = SelectedResults();
    if (!FProvider || results.empty() || !(FProvider->Features & pfOpenInBrowser))
        return;
    // Only the first selected result is opened.
    const int index = lvSearch->item(results.front())->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(FProvider->Items.size()))
        return;
    const TImageRespItem& item = FProvider->Items[static_cast<size_t>(index)];
    // A result from the cache is shown in the file manager; a network result opens in the browser.
    if (FProvider->IsLocalImage())
        ShellExploreFile(item.FUrl);
    else
        ShellOpenAddress(FProvider->BrowserUrl(item));
}

void TImageListEditorForm::mniSearchIconsetClick()
{
    const std::vector<int> results = SelectedResults();
    if (FSearching || !FProvider || results.empty())
        return;
    const int index = lvSearch->item(results.front())->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(FProvider->Items.size()))
        return;
    // The request comes from the provider; an invalid address means this provider has no icon
    // sets.
    const QUrl request = FProvider->IconsetRequest(FProvider->Items[static_cast<size_t>(index)]);
    if (!request.isValid()) {
        ShowError(ResStr(TResId::rsIleIconsetFailed));
        return;
    }
    // FSearching locks the other actions as a page search does, but only the Stop button is shown.
    FSearching = true;
    FStopped = false;
    btnStop->show();
    UpdateActions();
    // The fetch uses the provider's user agent and headers, with the download manager's default
    // timeout and size limit.
    FIconsetFetch = new TPageFetch(FNet, request.toString(QUrl::FullyEncoded), FProvider->UserAgent(),
                                   FProvider->RequestHeaders(), TDownMgr::DefaultTimeOut, TDownMgr::DefaultMaxBytes, this);
    connect(FIconsetFetch, &TPageFetch::Done, this, [this](bool ok, const QByteArray& body) {
        // The fetch state is cleared first, so every path below leaves the form idle.
        FIconsetFetch->deleteLater();
        FIconsetFetch = nullptr;
        FSearching = false;
        btnStop->hide();
        // ReadIconset works on a copy and changes it only on success, so FReq stays as it was on
        // failure.
        TImageReqInfo req = FReq;
        if (!ok || !FProvider || !FProvider->ReadIconset(body, req)) {
            UpdateActions();
            ShowError(ResStr(TResId::rsIleIconsetFailed));
            return;
        }
        FReq = req;
        // The keyword box shows the icon set's keyword.
        if (FReq.Keyword != cbbKeyword->currentText().trimmed())
            cbbKeyword->setEditText(FReq.Keyword);
        // A new search from page 0 with the changed request.
        SearchPageIndex(0);
    });
}

void TImageListEditorForm::btnGotoClick()
{
    const int index = ProviderIndex();
    if (index < 0)
        return;
    // A throwaway set of providers, used only to find the home of the chosen one.
    auto providers = CreateImageProviders(FSettings, FCacheDir);
    const TBaseImageProvider& provider = *providers[static_cast<size_t>(index)];
    if (provider.IsLocalImage()) {
        // The cache folder is created first, so there is a folder to open.
        QDir().mkpath(provider.HomeUrl());
        ShellExploreFolder(provider.HomeUrl());
    } else {
        ShellOpenAddress(QUrl(provider.HomeUrl()));
    }
}

// ---- messages

void TImageListEditorForm::ShowError(const QString& text)
{
    MessageService().MessageDlg(text, QStringLiteral("Error"), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK},
                                TMsgDlgBtn::mbOK);
}

bool TImageListEditorForm::Ask(const QString& text)
{
    // True only for Yes.
    return MessageService().MessageDlg(text, QStringLiteral("Information"), TMsgDlgType::mtConfirmation,
                                       TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, TMsgDlgBtn::mbYes) == mrYes;
}

// ---- entry

void OpenImageListEditor(TImageList* AList, TRegistryIniFile* AIni, TImageListApplyEvent AOnApply, QWidget* AParent)
{
    // Without a list, no dialog is shown.
    if (!AList)
        return;
    // The form lives on the stack until the runner returns; its destructor then writes the
    // settings.
    TImageListEditorForm form(AList, AIni, std::move(AOnApply), AParent);
    Runner()(&form);
}

TImageListEditorRunner SetImageListEditorRunner(TImageListEditorRunner ARunner)
{
    // The previous runner is returned so that the caller can put it back.
    TImageListEditorRunner previous = Runner();
    Runner() = std::move(ARunner);
    return previous;
}
