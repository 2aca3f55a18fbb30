#pragma once

// The document of a project of one row holding one picture's bytes (taken as they are, not
// decoded) in one of the places a file gives pictures that the chart draws. For tests and
// benchmarks of decodings through the window.

#include <QByteArray>

#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "imagelist.h"
#include "picture.h"

// An image bar's picture, a column's header glyph, or the item of the image list that a cell
// of an image combo column shows.
enum class TPicturePlace { ImageBar, HeaderGlyph, ImageListItem };

inline QByteArray OnePictureDocument(const QByteArray& ABytes, TPicturePlace APlace)
{
    TPicture picture;
    picture.TakeBytes(ABytes);
    TImageList images(16, 16);
    TGanttChart chart;
    TGanttDataController* dc = chart.DataController();
    TGanttRow* row = dc->AddRow();
    const TDateTime day = chart.GanttChartView()->StartDate() + 2;
    switch (APlace) {
    case TPicturePlace::ImageBar:
        dc->AddImageBar(day, day + 6, row)->SetPicture(picture);
        break;
    case TPicturePlace::HeaderGlyph:
        dc->AddColumn(TGanttColumnEditorType::etSingleLineText)->SetHeaderGlyph(picture);
        break;
    case TPicturePlace::ImageListItem: {
        TGanttColumn* column = dc->AddColumn(TGanttColumnEditorType::etImageComboBox);
        auto* combo = static_cast<TImageComboBoxEditorProperties*>(column->CellEditor());
        combo->SetItems({QStringLiteral("one")});
        images.AddKept(picture);
        combo->SetImages(&images);
        row->Cells(column->Index())->SetText(QStringLiteral("one"));
        break;
    }
    }
    return TGanttProjectFile(&chart, &images).WriteDocument();
}
