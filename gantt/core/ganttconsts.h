#pragma once

// The vocabulary that every part of the chart component shares: enumerations (several of
// whose value names project files store as text), records, sets, the default fonts and a
// few date and number helpers.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtCore/qnamespace.h>
#include <cstdint>
#include <functional>

#include "canvas.h"
#include "colors.h"
#include "datetime.h"
#include "enumnames.h"
#include "fonts.h"
#include "geometry.h"
#include "object.h"
#include "sets.h"

DECLARE_NAMED_ENUM(TGraphType, gtGantt, gtPert, gtAOA, gtDca, gtSca)
DECLARE_NAMED_ENUM(TGanttBarType, btBaseBar, btTaskBar, btSummaryBar, btProgressBar, btMileStoneBar,
                   btTextBar, btImageBar, btShadowTaskBar, btShadowProgressBar, btPertBar, btDcaBar,
                   btDcaCircleNode, btAOABar, btAOACircleNode)
DECLARE_NAMED_ENUM(TBarConnectionType, bcFinishToStart, bcStartToFinish, bcStartToStart, bcFinishToFinish)
DECLARE_NAMED_ENUM(TGanttChartTimeMode, tmHour, tmDay, tmWeek, tmMonth, tmQuarter, tmYear)
DECLARE_NAMED_ENUM(TGanttTimeFormat, tmfNone, tmfHourStandard, tmfHourAMPM, tmfHourTime, tmfDayFull,
                   tmfDayShort, tmfDayOfYear, tmfDayOfMonth, tmfDayOfWeek, tmfDayOfWeekChina,
                   tmfDayShortDayNumber, tmfWeekYear, tmfWeekYearNr, tmfWeekMonth, tmfWeekMonthNr,
                   tmfWeekStartDay, tmfMonthFull, tmfMonthMedium, tmfMonthShort, tmfMonthFullYear,
                   tmfMonthMediumYear, tmfMonthShortYear, tmfMonthNumber, tmfMonthNumberYear,
                   tmfMonthFullYearM, tmfQuarterFull, tmfQuarterShort, tmfQuarterFullYear,
                   tmfQuarterShortYear, tmfQuarterRoman, tmfQuarterChina, tmfYearFull, tmfYearShort,
                   tmfYearFullChina, tmfDecade)
DECLARE_NAMED_ENUM(TOperationMode, omNothing, omSelecting, omSplitterMoving, omResizing, omCellMouseDown,
                   omColumnMouseDown, omRowMouseDown, omBarMouseDown, omRangePickerMove, omColumnDropDown,
                   omStartDragNewBar, omStartDragNewMultiRowBar, omStartDragStartConnection,
                   omStartDragEndConnection, omClickEmptyPertChart, omDragNewPertBar, omSelectionRectPert,
                   omClickEmptyDCAChart, omDragNewDCABar, omSelectionRectDCA, omMoveBar, omMovePertBar,
                   omMoveDcaBar, omMoveDca_StartCircleNode, omMoveDca_EndCircleNode, omMoveBarMultiRowBar,
                   omResizeBarLeft, omResizeBarRight, omResizeBarMultiRowBar, omSelectionRect,
                   omBarChangeRow, omRowDrag)
DECLARE_NAMED_ENUM(TGanttColumnEditorType, etSingleLineText, etMultiLineText, etDateTime, etComboBox,
                   etSpinEdit, etButtonEdit, etIndicator, etAutoStart, etAutoEnd, etAutoDuration,
                   etCurrencyEdit, etImageComboBox, etBeforeWork, etTaskName)
DECLARE_NAMED_ENUM(TBarShape, bsNothing, bsAbbie, bsAdrienne, bsAgatha, bsAlexandra, bsAmanda, bsAmy,
                   bsAnastasia, bsAndrea, bsAnne, bsAntonia, bsAshley, bsAurora, bsBabette, bsBetty,
                   bsBeverly, bsBridget, bsCarla, bsCarlotta, bsCarol, bsCaroline, bsCatherine,
                   bsCharlotte, bsChristine, bsClara, bsConstance, bsCordelia)
DECLARE_NAMED_ENUM(TSnapToTimeMode, sttHours, sttDays, sttMinutes)
DECLARE_NAMED_ENUM(TRowNumeration, rnHierarchical, rnContinuous, rnNone)
DECLARE_NAMED_ENUM(TAutoStartEndCellDisplayMode, acdmDays, acdmCalendarWeek, acdmDate,
                   acdmCalendarWeekYear, acdmTime, acdmDateTime)
DECLARE_NAMED_ENUM(TGanttRowAlignment, tgRALeft, tgRARight, tgRACenter, tgRAStretch)
DECLARE_NAMED_ENUM(TGanttIndicatorAutoItem, giaNothing, giaGoToBar, giaAutoSchedule, giaNote)
DECLARE_NAMED_ENUM(TGanttBarDrawStyle, dsSolid, dsGradient, dsPattern, ds3D)
DECLARE_NAMED_ENUM(TGanttBarDrawText, dtTaskName, dtDuration, dtCustom)
DECLARE_NAMED_ENUM(TGanttDateLineType, gdlDateValue, gdlCurrentDate, gdlSelectedBarsStart, gdlSelectedBarsEnd)
DECLARE_NAMED_ENUM(TTextOrientation, toHorizontal, toVertical)
DECLARE_NAMED_ENUM(TGanttLegendPosition, glposBelow, glposRight)
DECLARE_NAMED_ENUM(TCreateNewBarType, nbTaskBar, nbProgressBar, nbMileStoneBar, nbTextBar, nbImageBar,
                   nbTaskBarOrProgressBar)
DECLARE_NAMED_ENUM(TCreateNewPertBarType, nbPertBarTimeSpan, nbPertBarNoTimeSpan)
DECLARE_NAMED_ENUM(TCreateNewDcaBarType, nbDcaBarTimeSpan, nbDcaBarNoTimeSpan)
DECLARE_NAMED_ENUM(TPertBarType, pbtTimeSpan, pbtNoTimeSpan)
DECLARE_NAMED_ENUM(TDcaBarType, dbtTimeSpan, dbtNoTimeSpan)
DECLARE_NAMED_ENUM(TAOABarType, dbtAOATimeSpan, dbtAOANoTimeSpan)
DECLARE_NAMED_ENUM(TGetXFromDateResultState, rsNoResultLeft, rsValid, rsNoResultRight)
DECLARE_NAMED_ENUM(TBarMouseRegion, bmrLeft, bmrRight, bmrTop, bmrBottom, bmrInner, bmrOuter, bmrTopRight,
                   bmrBottomRight, bmrBottomLeft, bmrTopLeft)
DECLARE_NAMED_ENUM(TIndicatorDrawStyle, idsLeftAligned, idsColumn)
DECLARE_NAMED_ENUM(TCellEditorKeyReactionsEl, cekrEnter, cekrEscape, cekrMoveUp, cekrMoveDown)
DECLARE_NAMED_ENUM(TCellVerticalAlign, cvaTop, cvaBottom, cvaCenter)
DECLARE_NAMED_ENUM(TCellHorzAlign, chaLeft, chaRight, chaCenter)
DECLARE_NAMED_ENUM(TNodeCollapserAlign, ncLeft, ncRight)
DECLARE_NAMED_ENUM(TBarButtonAlign, bbLeft, bbRight, bbTop, bbBottom)
DECLARE_NAMED_ENUM(TBarButtonOperation, bboNothing, bboConnectionFromStart, bboConnectionFromEnd)
DECLARE_NAMED_ENUM(TColumnSortOrder, csNone, csAsc, csDesc)
DECLARE_NAMED_ENUM(TBarWidthMode, bwmByDate, bwmByWidth)
DECLARE_NAMED_ENUM(TSelectionAddMode, omDefaultSelect, omAddToSelection, omMergeSelection)

using TGanttBarTypeSet = TSet<TGanttBarType>;
using TCellEditorKeyReactions = TSet<TCellEditorKeyReactionsEl>;

// What a hint shows: filled by hit testing and the time-scale bands, shown by the hint
// controller. RessourceICON names an icon resource; the chart leaves it empty.
struct THintInfo {
    TPoint Position;
    QString Title;
    QString Description;
    QString RessourceICON;
};

// A point in fractional units (the print preview's page counts).
struct TRealPt {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TRealPt&, const TRealPt&) = default;
};

// A grid cell's position: index in the visible rows, in the flattened rows, and column.
struct TCellProperties {
    int32_t VisibleRowIndex = 0;
    int32_t AbsoluteRowIndex = 0;
    int32_t ColumnIndex = 0;
    friend bool operator==(const TCellProperties&, const TCellProperties&) = default;
};

// Fill of a task bar and of the default task-bar options.
struct TBarDrawOptions {
    TGanttBarDrawStyle DrawStyle = TGanttBarDrawStyle::dsSolid;
    TColor GradientStartColor = clBlack;
    TColor GradientEndColor = clBlack;
    TGradientDirection GradientDirection = TGradientDirection::gdHorizontal;
    TBrushStyle BrushStyle = TBrushStyle::bsSolid;
    TColor PatternColor = clBlack;
    TColor ProgressColor = clBlack;

    void Assign(const TBarDrawOptions& AFrom);
    friend bool operator==(const TBarDrawOptions&, const TBarDrawOptions&) = default;
};

// One rectangular range of selected cells, in visible-row and column indices.
struct TSelectionRange {
    int32_t FromRow = 0;
    int32_t ToRow = 0;
    int32_t FromColumn = 0;
    int32_t ToColumn = 0;
    friend bool operator==(const TSelectionRange&, const TSelectionRange&) = default;
};

// Key handler that the column editor kinds bind to the in-place control; Key is a Qt::Key
// and the handler may change it (0 swallows the key).
using TGanttKeyDownEvent = std::function<void(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;

// The three fonts that option objects and new bars copy: black, no style, "Segoe UI" when
// installed, else the platform's default face. Created on first use, which must come after
// the QGuiApplication exists (the font list needs it); they live until the program ends.
const TFont& DefaultTitleFont(); // 12 pt
const TFont& DefaultTextFont();  // 9 pt
const TFont& DefaultCellFont();  // 11 pt

// Locale data of the date and number helpers, derived once: these helpers run for every
// visible cell on every paint. The system locale, unless a test pins another one.
struct TLocaleDateFormats {
    QLocale Locale;
    QChar DateSeparator;      // from the locale's short date format
    QString ShortDateFormat;  // Qt format string
    QString LongTimeFormat;   // Qt format string, hours to seconds, without a time zone
    QStringList ShortDayNames;  // Monday first
    // Month names that readers accept, index 0 = January: full and abbreviated, in the
    // running-text and the stand-alone forms, without a trailing period.
    QList<QStringList> MonthNames;
};
const TLocaleDateFormats& LocaleDateFormats();
void PinHelperLocale(const QLocale& locale);
void UnpinHelperLocale();

// The current local date and time as the helpers see it (the system clock, unless a test
// pins another one).
QDateTime HelperNow();
void PinHelperClock(std::function<QDateTime()> now);
void UnpinHelperClock();

// A two-digit year placed in the hundred years that start fifty years before the current one.
int ExpandTwoDigitYear(int year);

// Whole-day part plus the hour of ADateTime; minutes, seconds and milliseconds dropped.
TDateTime TruncToHour(TDateTime ADateTime);
// 1 January, 1 April, 1 July or 1 October of the date's year.
TDateTime StartOfQuarter(TDateTime ADateTime);
// 90, 91 or 92.
int DaysInQuarter(TDateTime ADateTime);
// "tmHour" .. "tmYear".
QString TimeModeName(TGanttChartTimeMode AMode);

// "Fri, 2025/03/07 09.05": the locale's short day name, then year, month and day with the
// locale's date separator and hour and minute with "."; no time at exactly midnight.
QString FormatDayDateTime(TDateTime ADateTime);
// Reads what FormatDayDateTime writes, and day-month-year dates (two- or four-digit year)
// with an optional hour and minute. ADateTime is 0 unless the text is read.
bool ParseDayDateTime(const QString& AText, TDateTime& ADateTime);

// The general form of a floating-point number: the fewest digits that read back to the
// same number, the locale's decimal separator, no group separators.
QString FloatToStr(double d);
// A date in the locale's short date format. A two-digit year goes to the century window of
// ExpandTwoDigitYear, and a four-digit year is read where the format has two digits.
bool ReadShortDate(const QString& AText, TDateTime& ADate);

// Text of an automatic start or end cell: "53 KW2020" (ISO week and its year), the locale's
// time or date and time, or "2025-03-07".
QString AutoStartEndCellText(TAutoStartEndCellDisplayMode AMode, TDateTime ADateTime);

// Tolerant readers of numbers typed in free text ("2,5 Tage", "1.5", "-3 Wochen"): digits
// are collected, the first decimal separator starts the fraction, everything else is
// skipped. ADefault when nothing convertible remains.
double ExtractSignedNumber(const QString& AText, double ADefault);
double ExtractNumber(const QString& AText, double ADefault);
