#pragma once

// Lets an open preview's page threads, the decodings of the pictures its pages asked for and
// the pages drawn again with them run until none is left, so that what a test reads of a page
// is what the page shows once settled, however busy the machine is.

#include <QCoreApplication>

#include "ganttprintpreview_frm.h"
#include "picturecache.h"
#include "testutil.h"

inline void SettlePreview(TfrmGanttPrintPreview_2* AWindow)
{
    do {
        testutil::SettlePictures();
        while (AWindow->ThreadsRunning() > 0)
            QCoreApplication::processEvents();
    } while (TPictureCache::Instance().Decodings() > 0);
}
