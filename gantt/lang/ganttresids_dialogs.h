#pragma once

// Interface texts of the property dialogs, the options dialog, the about box and the image list editor: ids as in ganttresources.h, defaults in
// tables/dialogs/default.txt, language texts in tables/dialogs/<code>.txt.
// Each line: X(<id>, Lang|Fixed)  /* "<default text>" */  and a trailing backslash; add a block
// under a comment naming its topic, above the closing comment.
#define QUORVATEL_RESOURCE_IDS_DIALOGS(X) \
    X(rsAboutCaption, Lang)  /* "Über Quorvatel" */                                           \
    X(rsStyle, Lang)  /* "Style" */                                                           \
    X(rsLanguage, Lang)  /* "Language" */                                                     \
    /* property dialogs: bars, people, rows, row-number column, working days */ \
    X(rsDlgOptions, Lang)               /* "Optionen" */ \
    X(rsDlgRow, Lang)                   /* "Zeile" */ \
    X(rsDlgAdd, Lang)                   /* "Hinzufügen" */ \
    X(rsDlgDelete, Lang)                /* "löschen" */ \
    X(rsDlgWeekday, Lang)               /* "Wochentag" */ \
    X(rsDlgTaskName, Lang)              /* "Task Name" */ \
    X(rsDlgNotes, Lang)                 /* "Anmerkungen" */ \
    X(rsDlgResource, Lang)              /* "Resource" */ \
    X(rsDlgHuman, Lang)                 /* "Human" */ \
    X(rsDlgTitle, Lang)                 /* "Titel" */ \
    X(rsDlgImage, Lang)                 /* "Bild" */ \
    X(rsDlgTextBar, Lang)               /* "Textbalken" */ \
    X(rsDlgDay, Lang)                   /* "Tag" */ \
    X(rsDlgNo, Lang)                    /* "Nr" */ \
    X(rsDlgSelectTaskBarFirst, Lang)    /* "Please select a task bar first!" */ \
    X(rsDlgSelectEntireRow, Lang)       /* "Please click with the mouse to select an entire row!" */ \
    X(rsDlgProperties, Lang)            /* "Eigenschaften" */ \
    X(rsDlgCaptionLine, Lang)           /* "Titelzeile" */ \
    X(rsDlgText, Lang)                  /* "Text" */ \
    X(rsDlgFont, Lang)                  /* "Schriftart" */ \
    X(rsDlgHeight, Lang)                /* "Höhe:" */ \
    X(rsDlgWidth, Lang)                 /* "Breite:" */ \
    X(rsDlgBorder, Lang)                /* "Rahmen" */ \
    X(rsDlgCenterColon, Lang)           /* "Zentrum:" */ \
    X(rsDlgPixel, Lang)                 /* "Pixel" */ \
    X(rsDlgColorColon, Lang)            /* "Farbe:" */ \
    X(rsDlgMileStoneTaskBar, Lang)      /* "MeilensteinSollbalken" */ \
    X(rsDlgMileStoneTaskBarColor, Lang) /* "MeilensteinSollbalkenFarbe:" */ \
    X(rsDlgLayout, Lang)                /* "Layout" */ \
    X(rsDlgVisible, Lang)               /* "Visible" */ \
    X(rsDlgDrawSolid, Lang)             /* "Solid" */ \
    X(rsDlgDrawStyleColon, Lang)        /* "DrawStyle:" */ \
    X(rsDlgPatternColorColon, Lang)     /* "PatternColor:" */ \
    X(rsDlgPatternStyle, Lang)          /* "PatternStyle" */ \
    X(rsDlgPatternStyleColon, Lang)     /* "PatternStyle:" */ \
    X(rsDlgGradientHorizontal, Lang)    /* "GradientHorizontal" */ \
    X(rsDlgGradientVertical, Lang)      /* "GradientVertical" */ \
    X(rsDlgPattern, Lang)               /* "Pattern" */ \
    X(rsDlg3D, Lang)                    /* "3D" */ \
    X(rsDlgGradientStart, Lang)         /* "Gradient(Start):" */ \
    X(rsDlgGradientEnd, Lang)           /* "Gradient(End):" */ \
    X(rsDlgBrushSolid, Lang)            /* "Solid" */ \
    X(rsDlgBrushClear, Lang)            /* "Clear" */ \
    X(rsDlgHorizontal, Lang)            /* "Horizontal" */ \
    X(rsDlgVertical, Lang)              /* "Vertical" */ \
    X(rsDlgForwardDiagonal, Lang)       /* "Forward Diagonal" */ \
    X(rsDlgBackwardDiagonal, Lang)      /* "Backward Diagonal" */ \
    X(rsDlgCross, Lang)                 /* "Cross" */ \
    X(rsDlgDiagonalCross, Lang)         /* "Diagonal Cross" */ \
    X(rsDlgFacade, Lang)                /* "Facade" */ \
    X(rsDlgNoDot, Lang)                 /* "No." */ \
    X(rsDlgJobNumber, Lang)             /* "Job Number" */ \
    X(rsDlgName, Lang)                  /* "Name" */ \
    X(rsDlgJob, Lang)                   /* "Job" */ \
    X(rsDlgPhone, Lang)                 /* "Phone" */ \
    X(rsDlgEmail, Lang)                 /* "Email" */ \
    X(rsDlgStandardRate, Lang)          /* "StandardRate" */ \
    X(rsDlgDescription, Lang)           /* "Description" */ \
    X(rsDlgLocked, Lang)                /* "Locked" */ \
    X(rsDlgStartDate, Lang)             /* "StartDate:" */ \
    X(rsDlgEndDate, Lang)               /* "EndDate:" */ \
    X(rsDlgData, Lang)                  /* "Data" */ \
    X(rsDlgAdditionalData, Lang)        /* "AdditionalData" */ \
    X(rsDlgProgress, Lang)              /* "Progress:" */ \
    X(rsDlgBufferTime, Lang)            /* "BufferTime" */ \
    X(rsDlgBufferLeft, Lang)            /* "BufferLeft:" */ \
    X(rsDlgBufferRight, Lang)           /* "BufferRight:" */ \
    X(rsDlgShape, Lang)                 /* "Shape" */ \
    X(rsDlgStartShape, Lang)            /* "StartShape" */ \
    X(rsDlgEndShape, Lang)              /* "EndShape" */ \
    X(rsDlgLeft, Lang)                  /* "Left" */ \
    X(rsDlgRight, Lang)                 /* "Right" */ \
    X(rsDlgCenter, Lang)                /* "Center" */ \
    X(rsDlgStartImage, Lang)            /* "StartImage" */ \
    X(rsDlgEndImage, Lang)              /* "EndImage" */ \
    X(rsDlgContent, Lang)               /* "Content" */ \
    X(rsDlgBody, Lang)                  /* "Body" */ \
    X(rsDlgAddEllipsis, Lang)           /* "hinzufügen..." */ \
    X(rsDlgTaskNameHeader, Lang)        /* "TaskName" */ \
    X(rsDlgGeneral, Lang)               /* "General" */ \
    X(rsDlgRangeStart, Lang)            /* "Anfang" */ \
    X(rsDlgRangeEnd, Lang)              /* "Beenden" */ \
    X(rsDlgResize, Lang)                /* "Resize" */ \
    X(rsDlgNonWorkingDay, Lang)         /* "Non Working Day" */ \
    X(rsDlgSaturday, Lang)              /* "Saturday" */ \
    X(rsDlgSunday, Lang)                /* "Sunday" */ \
    X(rsDlgCalendar, Lang)              /* "Calendar" */ \
    X(rsDlgDurationUnit, Lang)          /* "Duration Unit:" */ \
    X(rsDlgCollapsed, Lang)             /* "Collapsed" */ \
    X(rsDlgAutomaticScheduling, Lang)   /* "Automatic scheduling" */ \
    X(rsDlgSelectItemToDelete, Lang)    /* "Please select the item to delete!" */ \
    X(rsDlgClickToSelectDate, Lang)     /* "Please click to select a date!" */ \
    X(rsDlgStartAfterEnd, Lang)         /* "The start date cannot be later than the end date!" */ \
    X(rsDlgHeaderColor, Lang)           /* "HeaderColor:" */ \
    X(rsDlgRowFont, Lang)               /* "RowFont" */ \
    X(rsDlgHorzAlignment, Lang)         /* "HorizontalAlignment:" */ \
    X(rsDlgVertAlignment, Lang)         /* "VerticalAlignment:" */ \
    X(rsDlgUp, Lang)                    /* "Up" */ \
    X(rsDlgDown, Lang)                  /* "Down" */ \
    X(rsDlgInvalidDate, Lang)           /* "Das Datum ist ungültig!" */ \
    X(rsDlgFieldNeedsWholeNumber, Lang) /* "%s: please enter a whole number!" */ \
    X(rsDlgFieldNeedsText, Lang)        /* "%s: please enter a text!" */ \
    X(rsDlgInvalidPicture, Lang)        /* "Das Bild kann nicht gelesen werden!" */ \
    X(rsDlgPictures, Lang)              /* "Bilder:" */ \
    X(rsDlgPost, Lang)                  /* "Übernehmen" */ \
    X(rsDlgPicture, Lang)               /* "Bild" */ \
    /* column dialogs */ \
    X(rsColSingleLineText, Lang) /* "SingleLineText" */ \
    X(rsColMultiLineText, Lang) /* "MultiLineText" */ \
    X(rsColDateTime, Lang) /* "DateTime" */ \
    X(rsColComboBox, Lang) /* "ComboBox" */ \
    X(rsColSpinEdit, Lang) /* "SpinEdit" */ \
    X(rsColButton, Lang) /* "Button" */ \
    X(rsColIndicator, Lang) /* " Indicator" */ \
    X(rsColAutoStart, Lang) /* "AutoStart" */ \
    X(rsColAutoEnd, Lang) /* "AutoEnd" */ \
    X(rsColAutoDuration, Lang) /* "AutoDuration" */ \
    X(rsColCurrency, Lang) /* "Currency" */ \
    X(rsColImageComboBox, Lang) /* "ImageComboBox" */ \
    X(rsColBeforeWork, Lang) /* "BeforeWork" */ \
    X(rsColTaskName, Lang) /* "TaskName" */ \
    /* the kind names again, as the captions of the kinds' dialogs */ \
    X(rsColDlgSingleLineText, Lang) /* "SingleLineText" */ \
    X(rsColDlgMultiLineText, Lang) /* "MultiLineText" */ \
    X(rsColDlgDateTime, Lang) /* "DateTime" */ \
    X(rsColDlgComboBox, Lang) /* "ComboBox" */ \
    X(rsColDlgSpinEdit, Lang) /* "SpinEdit" */ \
    X(rsColDlgButton, Lang) /* "Button" */ \
    X(rsColDlgAutoStart, Lang) /* "AutoStart" */ \
    X(rsColDlgAutoEnd, Lang) /* "AutoEnd" */ \
    X(rsColDlgAutoDuration, Lang) /* "AutoDuration" */ \
    X(rsColDlgCurrency, Lang) /* "Currency" */ \
    X(rsColDlgBeforeWork, Lang) /* "BeforeWork" */ \
    X(rsColType, Lang) /* "Type" */ \
    X(rsColTypeColon, Lang) /* "Type:" */ \
    X(rsColFixed, Lang) /* "Fixiert" */ \
    X(rsColMenu, Lang) /* "Menu" */ \
    X(rsColSort, Lang) /* "Sortieren" */ \
    X(rsColFilter, Lang) /* "Filtern" */ \
    X(rsColEditTitle, Lang) /* "Edit Title" */ \
    X(rsColAutoWidth, Lang) /* "Auto Width" */ \
    X(rsColPrint, Lang) /* "Drucken" */ \
    X(rsColCell, Lang) /* "Zelle" */ \
    X(rsColDefaultCellAlignment, Lang) /* "Zellausrichtung" */ \
    X(rsColAutoComplete, Lang) /* "AutoComplete" */ \
    X(rsColScrollBar, Lang) /* "ScrollBar:" */ \
    X(rsColNone, Lang) /* "None" */ \
    X(rsColScrollHorizontal, Lang) /* "Horizontal" */ \
    X(rsColScrollVertical, Lang) /* "Vertical" */ \
    X(rsColBoth, Lang) /* "Both" */ \
    X(rsColTimeFormat, Lang) /* "TimeFormat:" */ \
    X(rsColKind, Lang) /* "Kind:" */ \
    X(rsColFull, Lang) /* "Full" */ \
    X(rsColShort, Lang) /* "Short" */ \
    X(rsColDate, Lang) /* "Date" */ \
    X(rsColTime, Lang) /* "Time" */ \
    X(rsColHandleTaskBars, Lang) /* "HandleTaskBars" */ \
    X(rsColShowCalendarWeeks, Lang) /* "ShowCalendarWeeks" */ \
    X(rsColAsWorkingTime, Lang) /* "AsWorkingTime" */ \
    X(rsColIncludeBars, Lang) /* "IncludeBars" */ \
    X(rsColBaseBar, Lang) /* "Basebar" */ \
    X(rsColTaskBar, Lang) /* "Sollbalken" */ \
    X(rsColSummaryBar, Lang) /* "Sammelbalken" */ \
    X(rsColProgressBar, Lang) /* "Fortschrittsbalken" */ \
    X(rsColMileStoneBar, Lang) /* "Meilenstein" */ \
    X(rsColTextBar, Lang) /* "Textbalken" */ \
    X(rsColImageBar, Lang) /* "Bildbalken" */ \
    X(rsColShadowTaskBar, Lang) /* "ShadowTaskBar" */ \
    X(rsColShadowProgressBar, Lang) /* "ShadowProgressBar" */ \
    X(rsColPertBar, Lang) /* "Pertbalken" */ \
    X(rsColMaxValue, Lang) /* "MaxValue:" */ \
    X(rsColMinValue, Lang) /* "MinValue:" */ \
    X(rsColCurrencyColon, Lang) /* "Currency:" */ \
    X(rsColCannotConvert, Lang) /* "This column cannot be converted!" */ \
    /* column item lists, chart options, time scales */ \
    X(rsColContent, Lang) /* "Content:" */ \
    X(rsColNoItemClicked, Lang) /* "No item clicked!" */ \
    X(rsColDrawStyle, Lang) /* "DrawStyle" */ \
    X(rsColDrawStyleLeft, Lang) /* "Left" */ \
    X(rsColDrawStyleHorizontal, Lang) /* "Horizontal" */ \
    X(rsColDefaultVisible, Fixed) /* "DefaultVisible" */ \
    X(rsColVerticalLines, Fixed) /* "VerticalLines" */ \
    X(rsColShowInactiveGlyph, Lang) /* "ShowInactiveGlyph" */ \
    X(rsColInactiveGlyph, Lang) /* "InactiveGlyph" */ \
    X(rsOptCaption, Lang) /* "Standardeinstellungen" */ \
    X(rsOptHotColor, Lang) /* "Hot color:" */ \
    X(rsOptDeepColor, Lang) /* "Deep color:" */ \
    X(rsOptSelectColor, Lang) /* "Select color:" */ \
    X(rsOptRangeColor, Lang) /* "Range color:" */ \
    X(rsOptCriticalPath, Lang) /* "Critical path" */ \
    X(rsOptUpdate, Lang) /* "Update" */ \
    X(rsOptGridline, Lang) /* "Gridline" */ \
    X(rsOptFrameColor, Lang) /* "FrameColor:" */ \
    X(rsOptMatchColor, Lang) /* "MatchColor:" */ \
    X(rsOptProSplitlineColor, Lang) /* "ProSplitlineColor:" */ \
    X(rsOptVisibleMatch, Lang) /* "Sichtbare Passfarbe" */ \
    X(rsOptDotColor, Lang) /* "DotColor:" */ \
    X(rsOptDotColorHot, Lang) /* "DotColorHot:" */ \
    X(rsOptPenDash, Lang) /* "Dash" */ \
    X(rsOptPenDot, Lang) /* "Dot" */ \
    X(rsOptPenDashDot, Lang) /* "DashDot" */ \
    X(rsOptPenDashDotDot, Lang) /* "DashDotDot" */ \
    X(rsOptPenClear, Lang) /* "Clear" */ \
    X(rsOptPenInsideFrame, Lang) /* "InsideFrame" */ \
    X(rsTsTimeMode, Lang) /* "TimeMode:" */ \
    X(rsTsFmtNone, Lang) /* "None" */ \
    X(rsTsFmtHourStandard, Lang) /* "HourStandard" */ \
    X(rsTsFmtHourAMPM, Lang) /* "HourAMPM" */ \
    X(rsTsFmtHourTime, Lang) /* "HourTime" */ \
    X(rsTsFmtDayFull, Lang) /* "DayFull" */ \
    X(rsTsFmtDayShort, Lang) /* "DayShort" */ \
    X(rsTsFmtDayOfYear, Lang) /* "DayOfYear" */ \
    X(rsTsFmtDayOfMonth, Lang) /* "DayOfMonth" */ \
    X(rsTsFmtDayOfWeek, Lang) /* "DayOfWeek" */ \
    X(rsTsFmtDayOfWeekChinese, Lang) /* "DayOfWeekChinese" */ \
    X(rsTsFmtDayShortDayNr, Lang) /* "DayShortDayNr" */ \
    X(rsTsFmtWeekYear, Lang) /* "WeekYear" */ \
    X(rsTsFmtWeekYearNr, Lang) /* "WeekYearNr" */ \
    X(rsTsFmtWeekMonth, Lang) /* "WeekMonth" */ \
    X(rsTsFmtWeekMonthNr, Lang) /* "WeekMonthNr" */ \
    X(rsTsFmtWeekStartDay, Lang) /* "WeekStartDay" */ \
    X(rsTsFmtMonthFull, Lang) /* "MonthFull" */ \
    X(rsTsFmtMonthMedium, Lang) /* "MonthMedium" */ \
    X(rsTsFmtMonthShort, Lang) /* "MonthShort" */ \
    X(rsTsFmtMonthFullYear, Lang) /* "MonthFullYear" */ \
    X(rsTsFmtMonthMediumYear, Lang) /* "MonthMediumYear" */ \
    X(rsTsFmtMonthShortYear, Lang) /* "MonthShortYear" */ \
    X(rsTsFmtMonthNr, Lang) /* "MonthNr" */ \
    X(rsTsFmtMonthNrYear, Lang) /* "MonthNrYear" */ \
    X(rsTsFmtMonthFullYearM, Lang) /* "MonthFullYearM" */ \
    X(rsTsFmtQuarterFull, Lang) /* "QuarterFull" */ \
    X(rsTsFmtQuarterShort, Lang) /* "QuarterShort" */ \
    X(rsTsFmtQuarterFullYear, Lang) /* "QuarterFullYear" */ \
    X(rsTsFmtQuarterShortYear, Lang) /* "QuarterShortYear" */ \
    X(rsTsFmtQuarterRoman, Lang) /* "QuarterRoman" */ \
    X(rsTsFmtQuarterChinese, Lang) /* "QuarterChinese" */ \
    X(rsTsFmtYearFull, Lang) /* "YearFull" */ \
    X(rsTsFmtYearShort, Lang) /* "YearShort" */ \
    X(rsTsFmtYearFullChinese, Lang) /* "YearFullChinese" */ \
    X(rsTsQuarter, Lang) /* "Quartal" */ \
    X(rsTsCellWidth, Lang) /* "CellWidth:" */ \
    X(rsTsGanttDaySpace, Lang) /* "GanttDaySpace:" */ \
    X(rsTsAOADaySpace, Lang) /* "AOADaySpace:" */ \
    X(rsTsFixScrollRange, Lang) /* "FixScrollRange" */ \
    X(rsTsGanttShowTimeScaleAtBottom, Lang) /* "GanttShowTimeScaleAtBottom" */ \
    X(rsTsAOAShowTimeScaleAtBottom, Lang) /* "AOAShowTimeScaleAtBottom" */ \
    X(rsTsSelectToDelete, Lang) /* "Please select the time scale to delete!" */ \
    /* image list editor */ \
    X(rsIleCaption, Lang) /* "ImageList Editor" */ \
    X(rsIleSelectedImage, Lang) /* "ausgewähltes Image" */ \
    X(rsIleImages, Lang) /* "Images" */ \
    X(rsIleAdd, Lang) /* "hinzufügen..." */ \
    X(rsIleReplace, Lang) /* "ersetzen" */ \
    X(rsIleDelete, Lang) /* "Löschen" */ \
    X(rsIleClear, Lang) /* "Clear" */ \
    X(rsIleExport, Lang) /* "Export" */ \
    X(rsIleOK, Lang) /* "&OK" */ \
    X(rsIleOnlineSearch, Lang) /* "Online Suche" */ \
    X(rsIleKeyword, Lang) /* "Key&word:" */ \
    X(rsIleSearch, Lang) /* "suchen" */ \
    X(rsIleOptions, Lang) /* "Optionen" */ \
    X(rsIleCrop, Lang) /* "Cro&p" */ \
    X(rsIleStretch, Lang) /* "St&retch" */ \
    X(rsIleCenter, Lang) /* "C&enter" */ \
    X(rsIleTransparentColor, Lang) /* "&Transparente Farbe:" */ \
    X(rsIleProvider, Lang) /* "Provider:" */ \
    X(rsIleGoto, Lang) /* "Gehe zu" */ \
    X(rsIleCommercialLicenses, Lang) /* "Füge nur Icons mit kommerzieller Lizenz hinzu" */ \
    X(rsIleXPStyle, Lang) /* "Benutze XP Style Image mit Alpha channel." */ \
    X(rsIleCancel, Lang) /* "Abbruch" */ \
    X(rsIleApply, Lang) /* "übernehmen" */ \
    X(rsIleHelp, Lang) /* "&Hilfe" */ \
    X(rsIleNoPngHelper, Lang) /* "RoRivUdi.dll 未找到！请重新安装软件." */ \
    X(rsIleAskChangeSize, Lang) /* "是否要更改图像尺寸?" */ \
    X(rsIleAskChangeStyle, Lang) /* "您想更改图像风格吗?" */ \
    X(rsIleInvalidFile, Lang) /* "该文件不是有效的图像文件: " */ \
    X(rsIleSearchFailed, Lang) /* "搜索图像失败!" */ \
    X(rsIleIconsetFailed, Lang) /* "搜索图标集失败!" */ \
    X(rsIleExportFailed, Lang) /* "导出图像失败!" */ \
    X(rsIleAskSplit, Lang) /* "%s 的图像尺寸大于图像列表尺寸。将其分割成 %d 个独立位图?" */ \
    /* image-combo column */ \
    X(rsColImagesExceedItems, Lang) /* "The number of images in the image list exceeds the number of text items!" */ \
    X(rsColImagesFewerThanItems, Lang) /* "The number of images in the image list is less than the number of text items!" */ \
    /* sort-order list of the column dialogs */ \
    X(rsColSortNone, Lang) /* "No sort" */ \
    X(rsColSortAscending, Lang) /* "Aufsteigend" */ \
    X(rsColSortDescending, Lang) /* "Absteigend" */ \
    /* the working-days dialog's limit */ \
    X(rsDlgTooManyDates, Fixed) /* "The working calendar can hold at most %1 listed dates; the two lists hold %2. Delete %3 of them." */ \
    X(rsDlgNoRoomForDates, Fixed) /* "The working calendar can hold at most %1 listed dates and the two lists hold %2: there is no room for %3 more." */ \
    /* end of the list */
