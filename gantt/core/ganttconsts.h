#pragma once

// The vocabulary that every part of the chart component shares: enumerations (several of
// whose value names project files store as text), records, sets, the default fonts and a
// few date and number helpers.

#include <QString>
#include <functional>

#include "canvas.h"
#include "datetime.h"
#include "enumnames.h"
#include "fonts.h"
#include "geometry.h"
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

// The three fonts that option objects and new bars copy; they live for the whole run.
const TFont& DefaultTitleFont();
const TFont& DefaultTextFont();
const TFont& DefaultCellFont();
