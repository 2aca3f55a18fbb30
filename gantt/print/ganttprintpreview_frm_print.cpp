// The print-preview window: printing the pages with a progress window.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryFile>
#include <filesystem>
#include <utility>

#include "canvas.h"
#include "dlgganttprintform.h"
#include "dlgganttprintformprogress.h"
#include "ganttprintpreview_frm.h"
#include "picturecache.h"
#include "ganttresources.h"
#include "legenddrawings.h"
#include "messages.h"
#include "standarddialogs.h"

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
    const int copies = ADialog.seCopies->value();
    // The page shown is the current page, whatever the printer's layout does to the list.
    if (ADialog.cbPrintCurrent->isChecked())
        return PrintPages({Pages.CurPageID}, copies);
    if (ADialog.cbPrintRange->isChecked() && !ADialog.lPrintRange.empty())
        return PrintPages(ADialog.lPrintRange, copies);
    return PrintAllPages(copies);
}

// Everything the user could change the layout with is disabled while a job prints, so the
// job's pages follow the settings it started with; the progress window stays usable.
class TfrmGanttPrintPreview_2::TPrintJobLock {
public:
    explicit TPrintJobLock(TfrmGanttPrintPreview_2* AForm) : FForm(AForm)
    {
        FForm->FPrintJobRunning = true;
        for (QWidget* w : {FForm->findChild<QWidget*>(QStringLiteral("pnToolbar")),
                           static_cast<QWidget*>(FForm->findChild<QMenuBar*>(QStringLiteral("MainMenu"))),
                           FForm->pnPrintSettings, static_cast<QWidget*>(FForm->Splitter)})
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                FDisabled.push_back(w);
            }
    }
    ~TPrintJobLock()
    {
        for (QWidget* w : FDisabled)
            if (w)
                w->setEnabled(true);
        FForm->FPrintJobRunning = false;
        if (std::exchange(FForm->FFitAfterJob, false))
            FForm->FitPagesToPanel();
        if (std::exchange(FForm->FDrawPicturesAfterJob, false))
            FForm->DrawPicturesReady();
    }
    TPrintJobLock(const TPrintJobLock&) = delete;
    TPrintJobLock& operator=(const TPrintJobLock&) = delete;

private:
    TfrmGanttPrintPreview_2* FForm;
    std::vector<QPointer<QWidget>> FDisabled;
};

namespace {

// The PDF is written beside the file asked for and replaces it only once complete, so a
// cancelled or failed job leaves an existing file as it was.
class TPdfTarget {
public:
    explicit TPdfTarget(const QString& AFileName)
        : FFileName(AFileName), FTemp(AFileName + QStringLiteral(".XXXXXX"))
    {
        if (!FTemp.open())
            return;
        // A new file gets the usual rights, a replaced one keeps its own.
        FTemp.setPermissions(QFile::exists(AFileName)
                                 ? QFile::permissions(AFileName)
                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
        FTemp.close();
        FOpen = true;
    }
    bool IsOpen() const { return FOpen; }
    QString TempName() const { return FTemp.fileName(); }
    // Moves the finished file over the one asked for.
    bool Commit()
    {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(FTemp.fileName().toStdString()),
                                std::filesystem::path(FFileName.toStdString()), error);
        if (error)
            return false;
        FTemp.setAutoRemove(false);
        return true;
    }

private:
    QString FFileName;
    QTemporaryFile FTemp;
    bool FOpen = false;
};

} // namespace

bool TfrmGanttPrintPreview_2::PrintPages(std::vector<int> APages, int ACopies)
{
    return PrintJob(&APages, ACopies);
}

bool TfrmGanttPrintPreview_2::PrintAllPages(int ACopies)
{
    return PrintJob(nullptr, ACopies);
}

bool TfrmGanttPrintPreview_2::PrintJob(const std::vector<int>* APages, int ACopies)
{
    if (!PrintPreviewOptions || FPrintJobRunning)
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

    const TPrintJobLock lock(this);
    // The job's own layout, for the printer it prints on: what the window lays out for the
    // screen meanwhile (a resize, a page chain) does not reach the pages being printed. It is
    // laid out before a file is asked for, so that a job that cannot print asks for none.
    TGanttPrintPages job(PrintPreview);
    job.PrinterCaps = Pages.PrinterCaps;
    job.PrepValues_Preview = Pages.PrepValues_Preview;
    job.PlaceholderImage = Pages.PlaceholderImage;
    TPrepareValues values;
    values.IsThumbnail = false;
    values.IsMultiplePages = false;
    const TPrepareResult prepared = job.PreparePreview(GetDeviceCaps(Printer), true, values);
    if (prepared != TPrepareResult::rsOK) {
        report(job.PrepareResultMessage());
        return false;
    }
    // Every page is every page of the printer's layout: its pages hold fewer or more rows
    // than the screen's, and may be more.
    std::vector<int> list;
    if (!APages)
        for (int i = 0; i < job.PageCount; ++i)
            list.push_back(i);
    else
        for (int index : *APages)
            if (index >= 0 && index < job.PageCount)
                list.push_back(index);
    if (list.empty())
        return true;

    std::unique_ptr<TPdfTarget> target;
    if (Printer.outputFormat() == QPrinter::PdfFormat) {
        QString file;
        if (!StandardDialogs::SaveFile(this, title, title + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"),
                                       file) ||
            file.isEmpty())
            return false;
        target = std::make_unique<TPdfTarget>(file);
        if (!target->IsOpen()) {
            report(ResStr(TResId::rsPrintJobNotStarted));
            return false;
        }
        Printer.setOutputFileName(target->TempName());
    }
    ACopies = std::max(ACopies, 1);
    Printer.setCopyCount(ACopies);
    // Copies the printer does not make itself are printed one after the other.
    const int rounds = Printer.supportsMultipleCopies() ? 1 : ACopies;

    TfrmPrintProgress progress(this);
    progress.setWindowTitle(ResStr(TResId::rsPpPrintProgress) + QStringLiteral(" (") + title + QStringLiteral(")"));
    const int total = static_cast<int>(list.size()) * rounds;
    progress.ProgressBar1->setRange(0, total);
    progress.ProgressBar1->setValue(0);
    if (total > 1)
        progress.show();
    QCoreApplication::processEvents();

    // A failure of the job is said once its progress window is closed, never under it.
    QString failure;
    bool cancelled = false;
    {
        QPainter painter;
        if (!painter.begin(&Printer)) {
            failure = ResStr(TResId::rsPrintJobNotStarted);
        } else {
            TCanvas canvas(&painter);
            // A page's pictures are decoded at the printer's resolution on a worker, while the
            // progress and its Cancel are served; a cancel or the job's end stops what it asked.
            TPictureRequester pictures;
            canvas.SetPictureRequester(&pictures);
            // Its legends are read on the worker one after the other from the start, each once
            // for the job: the pages wait only for those not read yet.
            AskOverlayDrawings(PrintPreviewOptions->OverlayImages, pictures);
            canvas.SetPictureWait(TCanvas::TPictureWait::Poll, [&progress] {
                QCoreApplication::processEvents();
                return !progress.Cancelled();
            });
            int done = 0;
            const int across = std::max(job.Pages.X, 1);
            for (int round = 0; round < rounds && failure.isEmpty() && !cancelled; ++round)
                for (size_t k = 0; k < list.size(); ++k) {
                    if (progress.Cancelled()) {
                        cancelled = true;
                        break;
                    }
                    if (done > 0 && !Printer.newPage()) {
                        failure = ResStr(TResId::rsPrintPageFailed);
                        break;
                    }
                    const int index = list[k];
                    painter.save();
                    job.GetPagePreview(canvas, index % across + 1, index / across + 1, 1.0, false, values);
                    painter.restore();
                    ++done;
                    progress.ProgressBar1->setValue(done);
                    progress.ProgressBar1->repaint();
                    if (OnPagePrinted)
                        OnPagePrinted(index, &progress);
                    // The cancel button is served between two pages.
                    QCoreApplication::processEvents();
                }
            if (!failure.isEmpty() || cancelled) {
                if (!Printer.abort())
                    painter.end();
            } else if (!painter.end() || (target && !target->Commit())) {
                failure = ResStr(TResId::rsPrintPageFailed);
            }
        }
    }
    progress.hide();
    if (!failure.isEmpty()) {
        report(failure);
        return false;
    }
    return !cancelled;
}
