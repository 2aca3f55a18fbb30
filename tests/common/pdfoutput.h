#pragma once

// PDF output of print jobs goes into a folder of the caller's own: the Save dialog is answered
// with one file name there.

#include <QString>
#include <QTemporaryDir>

#include "standarddialogs.h"

struct TPdfOutput {
    QTemporaryDir Dir;
    QString FileName = Dir.filePath(QStringLiteral("out.pdf"));
    TStandardDialogsGuard Dialogs;
    TPdfOutput()
    {
        Dialogs.Always(TStdDialogKind::SaveFile, [this](TStdDialogCall& ACall) {
            ACall.Text = FileName;
            return true;
        });
    }
};
