#pragma once

// The page setup dialog of the print preview: printer, paper and orientation, scaling,
// margins, header and footer (three sections each), title, the chart's page options,
// overlay pictures (picture files and legend files), page frame and page background.
//
// The dialog works on copies: ShowPrintPreviewOptions fills it; only GetPrintPreviewOptions
// (and GetPrinterChoice) write its values into page settings (the printer, paper and
// orientation chosen here included). Typical use:
//
//   TPageSetupDlg dlg(window, chart);
//   dlg.ShowPrintPreviewOptions(settings);
//   dlg.FocusSection(id, param);          // optional: open on one part of the page
//   if (dlg.exec() == QDialog::Accepted)
//       dlg.GetPrintPreviewOptions(settings);
//   else
//       dlg.GetPrinterChoice(settings);    // the printer choice acts at once
//
// Spreadsheet ranges cannot be placed as pictures here: that needs an office program's
// automation interface, which this platform does not have.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "editcontrols.h"
#include "geometry.h"
#include "ganttprintoptions.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TGanttChart;
class TPageSetupPagePreview;
class TPageSetupMarginGuides;
class TPageSetupSectionBox;
class TPicturePreview;

// The seven margin fields in the order of their tags (1 .. 7).
enum class TMarginField { Header, Title, Top, Bottom, Footer, Left, Right };
inline constexpr int MarginFieldCount = 7;
using TMarginValues = std::array<int, MarginFieldCount>;

struct TMarginLimit {
    int Min = 0;
    int Max = 0;
    // A field is editable only while its minimum lies below its maximum.
    bool Enabled() const { return Min < Max; }
};
using TMarginLimits = std::array<TMarginLimit, MarginFieldCount>;

// The ranges of the margin fields on a page of APageMM (printable width and height, mm),
// each bound computed from the current values of the other fields, in the order left,
// right, header, title, top, bottom, footer.
TMarginLimits MarginLimits(const TMarginValues& AValues, const TPoint& APageMM);

// Height in mm of an overlay picture 30 mm wide with the picture's aspect; 10 without a
// usable picture.
int OverlayHeightForWidth(const TPicture& APicture, int AWidthMM);

// Paints a legend file into a picture, as placed on pages: rows aligned left, blank rows
// before the first and after the last row with cells left out, at most 1000 x 1000 legend
// pixels. Throws ELegendFileError for a file that cannot be read.
TPicture LegendFileToPicture(const QString& AFileName);

class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    // Tab indexes.
    enum { tsPrintSettings, tsHeaderFooter, tsTitle, tsGanttChart, tsOverlays, tsBorderBackground };

    TPageSetupDlg(QWidget* AOwner, TGanttChart* AGanttChart);
    ~TPageSetupDlg() override;

    // Fills the dialog from the settings.
    void ShowPrintPreviewOptions(const TPrintPreviewOptions* APrintPreviewOptions);
    // Writes the dialog's values into the settings, the printer choice included.
    void GetPrintPreviewOptions(TPrintPreviewOptions* APrintPreviewOptions) const;
    // Writes only the printer, paper and orientation chosen: they act at once, so an opener
    // keeps them also when the dialog is cancelled.
    void GetPrinterChoice(TPrintPreviewOptions* APrintPreviewOptions) const;
    // Opens the dialog on one part of the page: 1 .. 6 the header's left, centre and right
    // section, then the footer's; 7 the title; 8 the overlay pictures, with AParamID the
    // picture to select. Other ids do nothing.
    void FocusSection(int ASectionID, int AParamID);

    int ActivePage() const;
    void SetActivePage(int AIndex);

    // --- What the buttons do once their standard dialog has answered (tests call them) ---
    // Appends an overlay picture made from a picture file or a legend file and shows it;
    // a file that cannot be read is reported and adds nothing. True when an entry was added.
    bool AddOverlayFile(const QString& AFileName);
    // Replaces the selected overlay's picture; false (reported) when the file is unreadable.
    bool ChangeOverlayFile(const QString& AFileName);
    // Asks, then deletes the selected overlay picture / all of them.
    void DeleteOverlay();
    void DeleteAllOverlays();
    // Shows overlay entry AIndex in the properties group (-1: none).
    void ShowOverlayImage(int AIndex);
    // Selects header/footer section 1 .. 6.
    void SelectSection(int ASection);
    // The selected section (nil when none).
    TFooterHeaderSectionSettings* CurrentSection() const;
    // Loads a picture file into the selected section; false (reported) when unreadable.
    bool LoadSectionPicture(const QString& AFileName);
    // Inserts an automatic text field ("[Page]" ...) at the caret of the section text.
    void InsertAutoText(int ATag);

    // The printer choice of the dialog.
    const QString& PrinterName() const { return FPrinterName; }
    const QString& Paperformat() const { return FPaperformat; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SelectPrinter(const QString& AName);
    void SelectPaper(const QString& APaper);
    void SelectOrientation(TPrinterOrientation AOrientation);
    // Printable page size in mm of the chosen printer, paper and orientation.
    TPoint PageSizeMM() const;

    // Working copies.
    const THeaderFooterSettings& HeaderLocal() const { return *FHeaderLocal; }
    const THeaderFooterSettings& FooterLocal() const { return *FFooterLocal; }
    const TTitleSettings& TitleLocal() const { return *FTitleLocal; }
    const TOverlayImages& OverlayImagesLocal() const { return *FOverlayImagesLocal; }
    const TBackgroundSettings& BackgroundLocal() const { return *FBackgroundLocal; }
    int CurImgID = -1;

    // --- Controls ---
    QTabWidget* PageControl;
    // Print settings.
    QComboBox* cbPrinters;
    QComboBox* cbPaperformats;
    QPushButton* lbSetupPrinter;
    QRadioButton* chkLandscape;
    QRadioButton* chkPortrait;
    QRadioButton* chkFitToPage;
    QRadioButton* chkZoom;
    QLineEdit* edPrintZoom;
    QRadioButton* chkFitToPageWidths;
    TSpinEdit* edPagesWidth;
    QRadioButton* chkFitToPageHeights;
    TSpinEdit* edPagesHeight;
    // Tags 1 .. 7: header, title, top, bottom, footer, left, right.
    std::array<TSpinEdit*, MarginFieldCount> seMargins{};
    TSpinEdit* MarginField(TMarginField AField) const { return seMargins[static_cast<size_t>(AField)]; }
    TPageSetupPagePreview* Image12;
    TPageSetupMarginGuides* Image4;
    // Header and footer.
    std::array<TPageSetupSectionBox*, 6> SectionBoxes{};
    QTabWidget* pcSectionKind;
    QPlainTextEdit* Memo1;
    QComboBox* cbHdrFtrImageMode;
    QPushButton* bnSectionPicture;
    QPushButton* bnSectionPictureRemove;
    // Title.
    QLabel* lbTitlePreview;
    QPlainTextEdit* Memo2;
    QCheckBox* cbTitleOnEachPage;
    // Gantt chart.
    QCheckBox* cbRowPageBreak;
    QCheckBox* cbColumnPageBreak;
    QCheckBox* cbShowTimeScaleAtBottom;
    QCheckBox* cbHeaderOnEachPage;
    QRadioButton* cbTimeRangeAuto;
    QRadioButton* cbTimeRangeDefined;
    QGroupBox* gbTimeRangeDays;
    QGroupBox* gbTimeRangeDates;
    TSpinEdit* peTimeRangeAdditionalDaysLeft;
    TSpinEdit* peTimeRangeAdditionalDaysRight;
    TDateEdit* deTimeRangeStart;
    TDateEdit* deTimeRangeEnd;
    QListWidget* clbColumns;
    QCheckBox* cbPrintFixedBarLabels;
    QCheckBox* cbPrintConnections;
    // Overlay pictures.
    QListWidget* lbOverlayImages;
    QPushButton* bnOverlayAdd;
    QPushButton* bnOverlayDelete;
    QPushButton* bnOverlayDeleteAll;
    QPushButton* bnOverlayChange;
    TPicturePreview* prOverlayImagePreview;
    QGroupBox* gbOverlayProperties;
    QRadioButton* cbOverlayAutoAlignTo;
    QRadioButton* cbAlignTo;
    QComboBox* cbOverlayAlignTo;
    TSpinEdit* seOverlayHeight;
    TSpinEdit* seOverlayWidth;
    QCheckBox* cbOverlayProportional;
    QCheckBox* cbOverlayAutoSize;
    // Frame and background.
    QCheckBox* cbShowBorder;
    TSpinEdit* seBorderWidth;
    TColorSwatch* spBorderColor;
    QPushButton* bnBorderColor;
    QRadioButton* cbNoBackground;
    QRadioButton* cbFillBackground;
    QRadioButton* cbFillPicture;
    TColorSwatch* spBackgroundColor;
    QPushButton* bnBackgroundColor;
    TPicturePreview* previewBackgroundImage;
    QPushButton* bnBackgroundPicture;
    QPushButton* bnBackgroundPictureClear;

protected:
    void showEvent(QShowEvent* event) override;
    // Highlights the margin guide of the margin field that has the focus.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Initialize();
    void LocalizeDlg();
    QWidget* BuildPrintSettingsPage();
    QWidget* BuildHeaderFooterPage();
    QWidget* BuildTitlePage();
    QWidget* BuildGanttChartPage();
    QWidget* BuildOverlayPage();
    QWidget* BuildBorderBackgroundPage();

    // A text's format that the alignment, font and background buttons edit (nil fields: no
    // text selected).
    struct TTextFormat {
        TFont* Font = nullptr;
        TColor* Color = nullptr;
        TAlignment* Horz = nullptr;
        TVerticalAlignment* Vert = nullptr;
    };
    // A text memo with its six alignment buttons and its font and background buttons, in
    // rows ARow .. ARow + 2 of the grid; AChanged runs after a button changed the format.
    QPlainTextEdit* AddTextEditor(QWidget* AParent, QGridLayout* AGrid, int ARow, const QString& AName,
                                  const std::function<TTextFormat()>& AFormat, const std::function<void()>& AChanged);
    void FillPrinters();
    void PlaceSideMargins();
    void ApplyMarginLimits();
    void MarginChanged();
    void ShowSectionEditors();
    void DrawSectionPreviews();
    void ShowTitleEditors();
    void DrawTitlePreview();
    void RebuildOverlayList();
    void ResetOverlayProperties();
    void OverlayPropertyChanged();
    void UpdateTimeRangeGroups();
    void UpdateBorderControls();
    TColor PreviewBackground(TColor AColor) const;

    TGanttChart* FGanttChart;
    // The margins' grid and the cells of the left and right margin fields.
    QGridLayout* FMarginGrid = nullptr;
    std::array<QLayout*, 2> FSideMarginCells{};
    bool ISLoadingValues = false;
    bool FFocusHeaderFooterText = false;
    bool FFocusTitleText = false;
    bool FMarginLimitsActive = false;
    // Dark styles show the text previews on black.
    bool FDarkPreviews = false;
    int FCurrentSection = 0;
    QString FPrinterName;
    QString FPaperformat;
    TPrinterOrientation FOrientation = TPrinterOrientation::poLandscape;
    std::unique_ptr<THeaderFooterSettings> FHeaderLocal;
    std::unique_ptr<THeaderFooterSettings> FFooterLocal;
    std::unique_ptr<TTitleSettings> FTitleLocal;
    std::unique_ptr<TOverlayImages> FOverlayImagesLocal;
    std::unique_ptr<TBackgroundSettings> FBackgroundLocal;
};
