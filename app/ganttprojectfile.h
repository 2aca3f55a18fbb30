#pragma once

// The project file: a chart to the bytes of a `.gant` archive (one encrypted entry
// "data.xml") and back, without any window or dialog. The reader checks the whole document
// before it changes the chart: a damaged file raises EProjectFileError and leaves the chart as
// it was. Parts that are dropped on the way (a link that would close a cycle, a cell of a
// column that does not exist ...) are named in the warnings.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "ganttprintsettingsfile.h"
#include "projectfilevalues.h"

class TGanttChart;
class TImageList;

// The password of the archives. A setting whose default is the fixed password every project
// file has carried (it keeps files exchangeable; it is no protection).
QByteArray DefaultProjectPassword();
QByteArray ProjectPassword();
void SetProjectPassword(const QByteArray& password);

// A read that the user cancelled through OnProgress; the chart is as it was.
class EProjectFileCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The open was cancelled."; }
};

// The largest "data.xml" an open unpacks and a save writes: a bound against archives that
// unpack to far more than any project holds (a 100,000-row plan is under 300 MB), the same on
// both sides so that every file a save writes opens again.
constexpr qint64 MaxProjectDocumentSize = qint64(1) << 30;

// What a warning of an open tells: a part the open left out, a value it took otherwise than
// the file has it (a date clamped to the calendar ...), or a picture it keeps but cannot show.
enum class TOpenWarningKind { LeftOut, Changed, NotShown };

class TGanttProjectFile {
public:
    // The three print-settings elements of the root, in the order written.
    static constexpr std::array<const char*, 3> PrintElementNames = {
        "PrintPreviewOptions_Gantt", "PrintPreviewOptions_AOA", "PrintPreviewOptions_PERT"};

    // SharedImages is the image list that every image-combo column shares (may be nil).
    explicit TGanttProjectFile(TGanttChart* AChart, TImageList* ASharedImages = nullptr);

    TGanttChart* Chart() const { return FChart; }

    // The document "data.xml" of the chart.
    QByteArray WriteDocument() const;
    // An archive holding the document; with a base archive its other entries are kept.
    QByteArray WriteArchive(const QByteArray& ABase = {}) const;
    // Replaces the chart's project by the document's. Throws EProjectFileError; the chart is
    // unchanged then. On success the undo stack is empty and Modified is false.
    void ReadDocument(const QByteArray& ADocument);
    void ReadArchive(const QByteArray& AArchive);

    // Writes the archive beside AFileName, flushes it and renames it over the file, so that a
    // failure leaves the previous file as it was. With AUpdate the existing archive's other
    // entries are kept. Throws EProjectFileError.
    void SaveToFile(const QString& AFileName, bool AUpdate) const;
    void LoadFromFile(const QString& AFileName);
    // The document bound of this file's reads and saves (MaxProjectDocumentSize unless set).
    void SetMaxDocumentSize(qint64 ASize) { FMaxDocumentSize = ASize; }

    // Called by a read once the whole file was read and checked, right before the chart's
    // project is replaced (the open commands reset the chart to the empty project there).
    std::function<void()> OnBeforeReplace;
    // Hears during a read how far it is, in per cent, at every stage. While ACancellable, the
    // answer false stops the read: it throws EProjectFileCancelled and the chart is as it was.
    // The first call without ACancellable comes right before the project is put in place, and
    // its answer false still stops the read; from then on the read goes on to its end whatever
    // the answer.
    std::function<bool(int APercent, bool ACancellable)> OnProgress;
    // Where a read's stages end, in per cent: unpacking, parsing, making the rows, reading
    // them, links, the rest of the document; putting the project in place takes the rest.
    static constexpr int ReadPercentUnpacked = 30;
    static constexpr int ReadPercentParsed = 35;
    static constexpr int ReadPercentRowsMade = 40;
    static constexpr int ReadPercentRows = 70;
    static constexpr int ReadPercentLinks = 78;
    static constexpr int ReadPercentRead = 80;

    // What the last read dropped, changed or cannot show, one line each.
    const QStringList& Warnings() const { return FWarnings; }
    // The warnings of one kind, in their order.
    QStringList Warnings(TOpenWarningKind AKind) const;

    // The project's page settings as the three elements carry them: what the last open read
    // (each value checked: one that does not convert has its absent-value default), or those
    // of a new project. The main window hands them to its print previews and takes them back
    // before every save. They are kept with their pictures as read, so that handing them on
    // reads and makes no picture's text.
    void ResetPrintSettings();
    // The three previews' page settings from the elements the last open read (a preview
    // without its element gets those of a new project); nil targets are skipped.
    void GetPrintSettings(const TProjectPrintSettings& ASettings) const;
    // The same for the element AIndex (0 Gantt, 1 AOA, 2 PERT) alone.
    void GetPrintSettings(int AIndex, TPrintPreviewOptions& ASettings) const;
    // The elements the next save writes, from the previews' page settings.
    void SetPrintSettings(const TProjectPrintSettings& ASettings);

private:
    // Parses the buffer in place and reads it; the buffer is emptied once it is read.
    void ReadDocumentBuffer(QByteArray& ADocument);
    // The document of an archive. Throws EProjectFileError.
    QByteArray UnpackDocument(const QByteArray& AArchive) const;
    // WriteDocument in the room of the given buffer.
    QByteArray WriteDocumentInto(QByteArray ABuffer) const;

    TGanttChart* FChart;
    TImageList* FSharedImages;
    QStringList FWarnings;
    std::vector<TOpenWarningKind> FWarningKinds;  // one per warning
    std::array<TKeptPrintSettings, 3> FPrintSettings;
    qint64 FMaxDocumentSize = MaxProjectDocumentSize;
};
