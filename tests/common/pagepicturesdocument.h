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

// The document of a project of one row whose Gantt page settings hold ACount overlays of the
// same picture bytes, each 60 x 20 mm, in columns down the page.
inline QByteArray OverlaysOfOnePictureDocument(int ACount, const QByteArray& APicture)
{
    TImageList images;
    TGanttChart chart;
    chart.DataController()->AddRow();
    TPrintPreviewOptions gantt;
    ResetPrintSettings(gantt);
    TPicture picture;
    picture.TakeBytes(APicture);
    for (int i = 0; i < ACount; ++i) {
        TOverlayImageEntity* overlay = gantt.OverlayImages.Add();
        overlay->Picture = picture;
        overlay->WidthMM = 60;
        overlay->HeightMM = 20;
        overlay->Stretched = true;
        overlay->DistanceX_MM = 10 + i / 8 % 4 * 65;
        overlay->DistanceY_MM = 10 + i % 8 * 22;
    }
    TGanttProjectFile file(&chart, &images);
    file.SetPrintSettings({&gantt, nullptr, nullptr});
    return file.WriteDocument();
}

// The document of a project of one row whose Gantt page settings show APicture (its bytes as
// they are, not decoded) as the page background.
inline QByteArray PageBackgroundDocument(const QByteArray& APicture)
{
    TImageList images;
    TGanttChart chart;
    chart.DataController()->AddRow();
    TPrintPreviewOptions gantt;
    ResetPrintSettings(gantt);
    gantt.Background.UsePicture = true;
    gantt.Background.Picture.TakeBytes(APicture);
    TGanttProjectFile file(&chart, &images);
    file.SetPrintSettings({&gantt, nullptr, nullptr});
    return file.WriteDocument();
}
