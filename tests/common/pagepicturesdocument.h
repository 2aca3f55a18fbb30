#pragma once

// The document of a project of one row whose three page-settings elements each hold ACount
// overlays, the pictures AOverlay(i) gives; the PERT element also gets APertBackground when one
// is given. For tests and benchmarks of opening page pictures.

#include <QByteArray>
#include <functional>

#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttprintoptions.h"
#include "ganttprintsettingsfile.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "picture.h"

inline QByteArray PagePicturesDocument(int ACount, const std::function<TPicture(int)>& AOverlay,
                                       const TPicture* APertBackground = nullptr)
{
    TImageList images;
    TGanttChart chart;
    chart.DataController()->AddRow();
    TPrintPreviewOptions gantt, aoa, pert;
    for (TPrintPreviewOptions* settings : {&gantt, &aoa, &pert}) {
        ResetPrintSettings(*settings);
        for (int i = 0; i < ACount; ++i)
            settings->OverlayImages.Add()->Picture = AOverlay(i);
    }
    if (APertBackground)
        pert.Background.Picture = *APertBackground;
    TGanttProjectFile file(&chart, &images);
    file.SetPrintSettings({&gantt, &aoa, &pert});
    return file.WriteDocument();
}
