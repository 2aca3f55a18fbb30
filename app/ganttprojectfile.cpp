#include "ganttprojectfile.h"

#include <QFile>
#include <QSaveFile>

#include "ganttchart.h"
#include "ziparchive.h"

namespace {

const char* const DocumentEntry = "data.xml";

QByteArray& PasswordSetting()
{
    static QByteArray password = DefaultProjectPassword();
    return password;
}

}  // namespace

QByteArray DefaultProjectPassword()
{
    // Seven "$xx," groups, "Lp-Yx," and two characters in the GBK code page: 38 bytes.
    return QByteArray("$9F,$5C,$E1,$3B,$08,$D7,$AE,Lp-Yx,\xBA\xA3\xD4\xC2");
}

QByteArray ProjectPassword()
{
    return PasswordSetting();
}

void SetProjectPassword(const QByteArray& password)
{
    PasswordSetting() = password;
}

TGanttProjectFile::TGanttProjectFile(TGanttChart* AChart, TImageList* ASharedImages)
    : FChart(AChart), FSharedImages(ASharedImages)
{
    ResetPrintSettings();
}

void TGanttProjectFile::ResetPrintSettings()
{
    for (TXmlAttributeList& list : FPrintSettings)
        list = DefaultPrintSettings();
}

TXmlAttributeList TGanttProjectFile::DefaultPrintSettings()
{
    using namespace projectfile;
    TXmlAttributeList a;
    auto add = [&a](const QByteArray& name, const QString& value) { a.emplace_back(name, value.toUtf8()); };
    add("PrinterName", QStringLiteral("Microsoft Print to PDF"));
    add("Paperformat", QStringLiteral("A4"));
    add("GanttColumnZoom", IntText(67));
    add("PrinterOrientation", IntText(1));
    add("PreviewZoomMode", IntText(1));
    add("PreviewZoom", FloatText(1.0));
    add("Version", QStringLiteral("313"));
    add("PageMargins-Left", IntText(10));
    add("PageMargins-Bottom", IntText(20));
    add("PageMargins-Right", IntText(10));
    add("PageMargins-Top", IntText(30));
    add("PageMargins-Header", IntText(10));
    add("PageMargins-Footer", IntText(10));
    add("PageMargins-Title", IntText(20));
    add("Zoom-Zoom", FloatText(100));
    add("Zoom-FitToPage", BoolText(true));
    add("Zoom-SetScaleToPagesWidth", BoolText(false));
    add("Zoom-SetScaleToPagesHeight", BoolText(false));
    add("Zoom-ScaleToPagesWidthCount", IntText(1));
    add("Zoom-ScaleToPagesHeightCount", IntText(1));
    add("PageSetup-BorderColor", BoolText(true));
    add("PageSetup-BorderColorValue", IntText(0xD4D4D4));
    add("PageSetup-BorderSize", IntText(1));
    auto fontGroup = [&](const QByteArray& prefix) {
        add(prefix + "_fontface", QStringLiteral("Segoe UI"));
        add(prefix + "_fontbold", BoolText(false));
        add(prefix + "_fontitalic", BoolText(false));
        add(prefix + "_fontunderline", BoolText(false));
        add(prefix + "_fontstrikeOut", BoolText(false));
        add(prefix + "_fontsize", IntText(8));
        add(prefix + "_fontcolor", ColourText(clBlack));
        add(prefix + "_contents", QString());
    };
    fontGroup("PageTitle-title");
    add("PageTitle-title_bkcolor", IntText(0xFFFFFF));
    add("PageTitle-title_halign", IntText(0));
    add("PageTitle-title_valign", IntText(0));
    add("PageTitle-Oneachpage", BoolText(false));
    add("PageSetup-Backgoundisimage", BoolText(false));
    add("PageSetup-Backgoundiscolor", BoolText(false));
    add("PageSetup-Backgroundfile", QStringLiteral("None"));
    add("PageSetup-Backgroundcolor", ColourText(clWhite));
    add("Ganttoptions-Pagebreak", BoolText(false));
    add("Ganttoptions-Columnbreak", BoolText(false));
    add("Ganttoptions-PrintTimeScaleUnder", BoolText(false));
    add("Ganttoptions-Headerbreak", BoolText(false));
    add("Ganttoptions-Columns", QString());
    for (int n = 1; n <= 6; ++n) {
        const QByteArray box = "HeaderandFooter-box" + QByteArray::number(n);
        fontGroup(box);
        add(box + "_bkcolor", ColourText(clWhite));
        add(box + "_halign", IntText(0));
        add(box + "_valign", IntText(0));
        add(box + "_isImage", BoolText(false));
        add(box + "_imageFile", QStringLiteral("None"));
        add(box + "_imageStyle", IntText(0));
    }
    add("Ganttoptions-PrintFixed", BoolText(true));
    add("Ganttoptions-PrintConnections", BoolText(true));
    add("Overlayimagescount", IntText(0));
    return a;
}

QByteArray TGanttProjectFile::WriteArchive(const QByteArray& ABase) const
{
    try {
        return ZipWriteEntry(ABase, QString::fromLatin1(DocumentEntry), WriteDocument(), ProjectPassword());
    } catch (const EZipError& e) {
        throw EProjectFileError(e.Message());
    }
}

void TGanttProjectFile::ReadArchive(const QByteArray& AArchive)
{
    QByteArray document;
    QString error;
    if (!ZipReadEntry(AArchive, QString::fromLatin1(DocumentEntry), ProjectPassword(), MaxProjectDocumentSize, document,
                      error))
        throw EProjectFileError(error);
    ReadDocument(document);
}

void TGanttProjectFile::SaveToFile(const QString& AFileName, bool AUpdate) const
{
    QByteArray base;
    if (AUpdate) {
        QFile old(AFileName);
        if (old.open(QIODevice::ReadOnly))
            base = old.readAll();
    }
    QByteArray archive;
    try {
        archive = WriteArchive(base);
    } catch (const EProjectFileError&) {
        if (base.isEmpty())
            throw;
        // The old file is no archive we can extend: write a new one in its place.
        archive = WriteArchive();
    }
    // Written beside the file and renamed over it once it is complete on disk.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EProjectFileError(QStringLiteral("The file \"%1\" cannot be written: %2").arg(AFileName, file.errorString()));
    if (file.write(archive) != archive.size() || !file.commit())
        throw EProjectFileError(QStringLiteral("The file \"%1\" cannot be written: %2").arg(AFileName, file.errorString()));
}

void TGanttProjectFile::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EProjectFileError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(AFileName, file.errorString()));
    if (file.size() > MaxProjectDocumentSize)
        throw EProjectFileError(QStringLiteral("The file \"%1\" is too large for a project.").arg(AFileName));
    ReadArchive(file.readAll());
}
