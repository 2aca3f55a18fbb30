#pragma once

// What the window tests of project files share: Open and Save dialogs answered from lists of
// names, and documents packed into, read from and changed in project files.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ganttprojectfile.h"
#include "main_frm.h"
#include "mainwindowtests.h"
#include "messages.h"
#include "standarddialogs.h"
#include "ziparchive.h"

// The document packed as a project file.
inline QByteArray PackedProject(const QByteArray& ADocument)
{
    return ZipWriteEntry({}, QStringLiteral("data.xml"), ADocument, ProjectPassword());
}

// Writes the bytes as the file APath.
inline void WriteFileBytes(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << APath.toStdString();
    ASSERT_EQ(file.write(ABytes), ABytes.size());
}

// The document of the project file at APath.
inline QByteArray DocumentInFile(const QString& APath)
{
    QFile f(APath);
    QByteArray doc;
    QString error;
    if (!f.open(QIODevice::ReadOnly) ||
        !ZipReadEntry(f.readAll(), QStringLiteral("data.xml"), ProjectPassword(), 1 << 26, doc, error))
        ADD_FAILURE() << "cannot read " << APath.toStdString() << ": " << error.toStdString();
    return doc;
}

// The document with the first match of the pattern replaced.
inline QByteArray ReplacedFirst(QByteArray ADocument, const char* APattern, const QByteArray& ATo)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(APattern)).match(QString::fromLatin1(ADocument));
    EXPECT_TRUE(m.hasMatch()) << APattern;
    if (m.hasMatch())
        ADocument.replace(m.capturedStart(), m.capturedLength(), ATo);
    return ADocument;
}

// Files in a folder of the test's own; the Open and Save dialogs take the next name of their
// list, and are cancelled when none is left; message boxes are answered by a script.
struct TFileDialogAnswers : ::testing::Test {
    QTemporaryDir dir;
    TScriptedMessageService messages;
    QStringList saveNames;
    QStringList openNames;
    TStandardDialogsGuard dialogs;

    TFileDialogAnswers()
    {
        const auto next = [](QStringList& names) {
            return [&names](TStdDialogCall& call) {
                if (names.isEmpty())
                    return false;
                call.Text = names.takeFirst();
                return true;
            };
        };
        dialogs.Always(TStdDialogKind::SaveFile, next(saveNames));
        dialogs.Always(TStdDialogKind::OpenFile, next(openNames));
    }
    QString Path(const QString& AName) const { return dir.filePath(AName); }
    // The bytes as the file AName, opened with the window's Open command.
    void OpenBytes(TfrmMain& AForm, const QByteArray& ABytes, const QString& AName)
    {
        WriteFileBytes(Path(AName), ABytes);
        messages.Asked.clear();
        openNames << Path(AName);
        QTest::mouseClick(RibbonCommand(AForm, "Open_Button"), Qt::LeftButton);
    }
    // What the message boxes said, one a line.
    QString Said() const { return messages.Asked.join(QLatin1Char('\n')); }
};

// A window that opens through its ribbon the project files its test writes into its folder.
struct TProjectFilesWindow : TOpeningMainWindow {
    // The document packed as the file AName of the folder; its path.
    QString Write(const QString& AName, const QByteArray& ADocument)
    {
        const QString path = dir.filePath(AName);
        WriteFileBytes(path, PackedProject(ADocument));
        return path;
    }
    // What a save of the open project would write.
    QByteArray Document() const { return form->ProjectFile().WriteDocument(); }
};
