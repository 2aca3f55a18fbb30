#pragma once

// The page settings of one print preview: margins, scaling, time range, header and footer
// (three sections each), title, page background, overlay pictures and the grid columns
// repeated on every page. The model is passive: setters store, nothing validates or
// announces; whoever changes a setting refreshes the preview. Lengths are whole millimetres,
// zoom factors doubles (1.0 = 100 %), dates whole day numbers.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "alignment.h"
#include "colors.h"
#include "datetime.h"
#include "enumnames.h"
#include "fonts.h"
#include "picture.h"

class QPicture;
class TGanttPrintPreview;

// The ordinals are stored in project files.
DECLARE_NAMED_ENUM(TPreviewZoomMode, pzmOnePage, pzmFitToPageWidth, pzmMultiplePages)
DECLARE_NAMED_ENUM(TPrinterOrientation, poPortrait, poLandscape)
DECLARE_NAMED_ENUM(TFooterHeaderImageDisplayMode, idmStretch, idmDoNotStrech, idmTile)
// Clockwise from the top left.
DECLARE_NAMED_ENUM(TOverlayAlignToMode, atTopLeft, atTopRight, atBottomRight, atBottomLeft)

// The printer that stands for "print to a PDF file"; it is always there.
inline const QString DefaultPrinterName = QStringLiteral("Microsoft Print to PDF");

// One of the three boxes of a header or footer.
class TFooterHeaderSectionSettings {
public:
    explicit TFooterHeaderSectionSettings(TGanttPrintPreview* AOwner = nullptr) : FOwner(AOwner) {}

    TGanttPrintPreview* Owner() const { return FOwner; }

    bool IsImage = false;
    TAlignment HorzAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment VertAlignment = TVerticalAlignment::taAlignTop;
    TFont Font;
    TColor Color = clWhite;
    TFooterHeaderImageDisplayMode ImageMode = TFooterHeaderImageDisplayMode::idmStretch;
    TPicture Picture;
    // May hold line breaks and automatic texts ("[Page]" ...).
    QString Text;

    // Copies the values (fonts and pictures by value); the owner stays.
    void Assign(const TFooterHeaderSectionSettings* ASection);

private:
    TGanttPrintPreview* FOwner;
};

class THeaderFooterSettings {
public:
    explicit THeaderFooterSettings(TGanttPrintPreview* AOwner = nullptr)
        : LeftSection(AOwner), CenterSection(AOwner), RightSection(AOwner), FOwner(AOwner)
    {
    }

    TGanttPrintPreview* Owner() const { return FOwner; }

    TFooterHeaderSectionSettings LeftSection;
    TFooterHeaderSectionSettings CenterSection;
    TFooterHeaderSectionSettings RightSection;

    void Assign(const THeaderFooterSettings* AHeaderFooterSettings);

private:
    TGanttPrintPreview* FOwner;
};

class TTitleSettings {
public:
    TAlignment HorzAlignment = TAlignment::taLeftJustify;
    TVerticalAlignment VertAlignment = TVerticalAlignment::taAlignTop;
    TFont Font;
    TColor Color = clWhite;
    QString Text;
    // False: the title is printed on the first page row only, spread over its pages.
    bool TitleOnEachPage = true;

    void Assign(const TTitleSettings* ATitleSettings);
};

class TBackgroundSettings {
public:
    TColor Color = clWhite;
    bool UseColor = false;
    bool UsePicture = false;
    TPicture Picture;

    void Assign(const TBackgroundSettings* ABackgroundSettings);
};

// Keeps an overlay picture's size relative to the page it was placed on.
class TAutoScaleOptions {
public:
    bool AutoScale = true;
    // The page size on which WidthMM and HeightMM were chosen; 0 = not recorded yet.
    int OriginalPage_WidthMM = 0;
    int OriginalPage_HeightMM = 0;
};

class TOverlayImages;

// A picture placed over every page, measured from one of the page's corners.
class TOverlayImageEntity {
public:
    explicit TOverlayImageEntity(TOverlayImages* ACollection) : FCollection(ACollection) {}

    TPicture Picture;
    QString Caption;
    int WidthMM = 0;
    int HeightMM = 0;
    // False: the picture keeps its aspect ratio inside WidthMM x HeightMM.
    bool Stretched = false;
    int DistanceX_MM = 10;
    int DistanceY_MM = 10;
    TOverlayAlignToMode AlignTo = TOverlayAlignToMode::atTopLeft;
    bool AutoAlignTo = true;
    TAutoScaleOptions AutoScaleOptions;
    // A legend as drawn, in legend pixels: pages replay it, so that it prints as lines and
    // searchable text at any size. Picture holds the same legend as a bitmap for the project
    // file, with the legend file in a text chunk. Set when the legend was just read from its
    // file; a picture read from a project is read back into its drawing when a page draws it
    // (OverlayDrawing). Empty for pictures from picture files.
    std::shared_ptr<const QPicture> Drawing;

    TOverlayImages* Collection() const { return FCollection; }
    // The position in the list; -1 when the item is in none.
    int Index() const;
    // The caption, or "Item <index>" without one.
    QString DisplayName() const;
    // Copies everything but the collection.
    void Assign(const TOverlayImageEntity* Source);

private:
    TOverlayImages* FCollection;
};

class TOverlayImages {
public:
    explicit TOverlayImages(TGanttPrintPreview* AOwner = nullptr) : FOwner(AOwner) {}
    TOverlayImages(const TOverlayImages&) = delete;
    TOverlayImages& operator=(const TOverlayImages&) = delete;

    TGanttPrintPreview* Owner() const { return FOwner; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TOverlayImageEntity* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    // Copies the given item into the existing item at Index.
    void SetItem(int Index, const TOverlayImageEntity* Value) { Items(Index)->Assign(Value); }
    TOverlayImageEntity* Add();
    // Index clamped to 0 .. Count.
    TOverlayImageEntity* Insert(int Index);
    // Index clamped to 0 .. Count - 1; nothing on an empty list.
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int IndexOf(const TOverlayImageEntity* AItem) const;
    // Replaces the items by copies of the source's.
    void Assign(const TOverlayImages* Source);

private:
    TGanttPrintPreview* FOwner;
    std::vector<std::unique_ptr<TOverlayImageEntity>> FItems;
};

class TPrintPreviewOptions {
public:
    explicit TPrintPreviewOptions(TGanttPrintPreview* AOwner = nullptr);
    TPrintPreviewOptions(const TPrintPreviewOptions&) = delete;
    TPrintPreviewOptions& operator=(const TPrintPreviewOptions&) = delete;

    TGanttPrintPreview* GetOwner() const { return FOwner; }

    TDateTime GanttRangeStart;
    TDateTime GanttRangeEnd;
    TColor BorderColor = 13948116;
    int BorderWidth = 1;
    bool BorderVisible = true;
    // The printed time range follows the bars, widened by the days left and right.
    bool GanttRangeAuto = true;
    int GanttRangeAutoDaysLeft = 3;
    int GanttRangeAutoDaysRight = 3;
    bool FitToPage = false;
    double Zoom = 1.0;
    bool ScaleToPagesWidth = false;
    bool ScaleToPagesHeight = false;
    int ScaleToPageWidthCount = 1;
    int ScaleToPageHeightCount = 1;
    double PreviewZoom = 1.0;
    TPreviewZoomMode PreviewZoomMode = TPreviewZoomMode::pzmOnePage;
    TPrinterOrientation Printer_Orientation = TPrinterOrientation::poLandscape;
    int MarginLeftMM = 10;
    int MarginTopMM = 50;
    int MarginRightMM = 10;
    int MarginBottomMM = 20;
    int MarginHeaderMM = 10;
    int MarginFooterMM = 10;
    int MarginTitleMM = 30;
    // Avoid cutting a grid row (a column, a time cell) across two pages.
    bool PageBreak = false;
    bool ColumnBreak = false;
    bool ShowTimeScaleAtBottom = false;
    THeaderFooterSettings Header;
    THeaderFooterSettings Footer;
    TTitleSettings Title;
    TBackgroundSettings Background;
    bool HeaderOnEachPage = false;
    TOverlayImages OverlayImages;
    // When set, the reset to the defaults and the project file leave the title alone.
    bool IgnoreTitleSettings = false;
    bool SaveProfileOnPreviewClose = true;
    // Replace "[Projekt]", "[Nummer]" and "[Datum]" in headers, footers and title.
    QString ProjectName;
    QString ProjectNr;
    QString Date;
    QString PrinterName = DefaultPrinterName;
    QString Paperformat = QStringLiteral("A4");
    // Width of the time-axis cells while printing, in per cent of the time mode's base width.
    int GanttColumnZoom = 67;
    bool PrintFixedLabel = true;
    bool PrintConnections = true;

    // Captions of the grid columns (the indicator column included) repeated on every page.
    const QStringList& ColumnsOnEachPage() const { return FColumnsOnEachPage; }
    void SetColumnsOnEachPage(const QStringList& Value) { FColumnsOnEachPage = Value; }

    // The six boxes in the order of the project file: header left, centre, right, then the
    // footer's (ABox 1 .. 6).
    TFooterHeaderSectionSettings* Section(int ABox);

    // Print profiles are names only: loading changes no setting, saving stores nothing.
    void LoadFromProfile(const QString& AProfileName);
    void SaveAsProfile(const QString& AProfileName);
    void DeleteProfile(const QString& AProfileName);

private:
    TGanttPrintPreview* FOwner;
    QStringList FColumnsOnEachPage;
};
