// The print-preview window: printing the pages with a progress window.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "canvas.h"
#include "dlgganttprintform.h"
#include "dlgganttprintformprogress.h"
#include "ganttprintpreview_frm.h"
#include "ganttresources.h"
#include "messages.h"

std::function<QString(QWidget*, const QString&)>& TfrmGanttPrintPreview_2::PdfFileNameHook()
{
    static std::function<QString(QWidget*, const QString&)> hook = [](QWidget* AParent, const QString& ATitle) {
        return QFileDialog::getSaveFileName(AParent, ATitle, ATitle + QStringLiteral(".pdf"),
                                            QStringLiteral("PDF (*.pdf)"));
    };
    return hook;
}

bool TfrmGanttPrintPreview_2::perform_PrintDialog()
{
    TfrmGanttPrintForm dialog(this);
    dialog.SetPrinterName(cbPrinters->currentText());
    dialog.PageCount = std::max(Pages.PageCount, 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintFromDialog(dialog);
    return true;
}

bool TfrmGanttPrintPreview_2::PrintFromDialog(const TfrmGanttPrintForm& ADialog)
{
    StopRunningThreads();
    // The page shown is the current page, whatever the printer's layout does to the list.
    const int current = Pages.CurPageID;
    std::vector<int> pages;
    if (ADialog.cbPrintCurrent->isChecked())
        pages.push_back(current);
    else if (ADialog.cbPrintRange->isChecked() && !ADialog.lPrintRange.empty())
        pages = ADialog.lPrintRange;
    else
        for (int i = 0; i < Pages.PageCount; ++i)
            pages.push_back(i);
    return PrintPages(pages, ADialog.seCopies->value());
}

bool TfrmGanttPrintPreview_2::PrintPages(std::vector<int> APages, int ACopies)
{
    if (!PrintPreviewOptions)
        return false;
    StopRunningThreads();
    const QString title =
        PrintPreview->PrinterJobName.isEmpty() ? ResStr(TResId::rsPrintJobTitle) : PrintPreview->PrinterJobName;
    auto report = [](const QString& AReason) {
        MessageDlg(ResStr(TResId::rsPrintErrorFile) + QStringLiteral(" ") + AReason, TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
    };
    ApplyPrinter();
    Printer.setDocName(title);
    const bool pdf = Printer.outputFormat() == QPrinter::PdfFormat;
    if (pdf) {
        const QString file = PdfFileNameHook()(this, title);
        if (file.isEmpty())
            return false;
        Printer.setOutputFileName(file);
    }
    ACopies = std::max(ACopies, 1);
    Printer.setCopyCount(ACopies);
    // Copies the printer does not make itself are printed one after the other.
    const int rounds = Printer.supportsMultipleCopies() ? 1 : ACopies;

    TPrepareValues values;
    values.IsThumbnail = false;
    values.IsMultiplePages = false;
    const int shown = Pages.CurPageID;
    const TPrepareResult prepared = Pages.PreparePreview(GetDeviceCaps(Printer), true, values, true, true);
    Pages.CurPageID = shown;
    if (prepared != TPrepareResult::rsOK) {
        report(Pages.PrepareResultMessage());
        Refresh(false, true);
        return false;
    }
    std::vector<int> list;
    for (int index : APages)
        if (index >= 0 && index < Pages.PageCount)
            list.push_back(index);
    if (list.empty()) {
        Refresh(false, true);
        return true;
    }

    TfrmPrintProgress progress(this);
    progress.setWindowTitle(ResStr(TResId::rsPpPrintProgress) + QStringLiteral(" (") + title + QStringLiteral(")"));
    const int total = static_cast<int>(list.size()) * rounds;
    progress.ProgressBar1->setRange(0, total);
    progress.ProgressBar1->setValue(0);
    if (total > 1)
        progress.show();
    QCoreApplication::processEvents();

    bool ok = true;
    bool cancelled = false;
    {
        QPainter painter;
        if (!painter.begin(&Printer)) {
            report(ResStr(TResId::rsPrintJobNotStarted));
            ok = false;
        } else {
            TCanvas canvas(&painter);
            int done = 0;
            for (int round = 0; round < rounds && ok && !cancelled; ++round)
                for (size_t k = 0; k < list.size(); ++k) {
                    if (progress.Cancelled()) {
                        cancelled = true;
                        break;
                    }
                    if (done > 0 && !Printer.newPage()) {
                        report(ResStr(TResId::rsPrintPageFailed));
                        ok = false;
                        break;
                    }
                    const int index = list[k];
                    const int x = index % std::max(Pages.Pages.X, 1) + 1;
                    const int y = index / std::max(Pages.Pages.X, 1) + 1;
                    painter.save();
                    Pages.AutoTextCurPage = index + 1;
                    Pages.GetPagePreview(canvas, x, y, 1.0, false, values);
                    painter.restore();
                    ++done;
                    progress.ProgressBar1->setValue(done);
                    progress.ProgressBar1->repaint();
                    if (OnPagePrinted)
                        OnPagePrinted(index, &progress);
                    // The cancel button is served between two pages.
                    QCoreApplication::processEvents();
                }
            if (!ok || cancelled) {
                // A job that stops half-way leaves nothing half-printed behind.
                if (!Printer.abort()) {
                    painter.end();
                    if (pdf)
                        QFile::remove(Printer.outputFileName());
                }
            } else if (!painter.end()) {
                report(ResStr(TResId::rsPrintPageFailed));
                ok = false;
            }
        }
    }
    progress.hide();
    Refresh(false, true);
    return ok && !cancelled;
}
