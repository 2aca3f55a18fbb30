#pragma once

// The standard dialogs every window opens: open and save file, colour, font and the input
// box. Windows call the functions of StandardDialogs; a test answers them in order with a
// TStandardDialogsGuard, so that no modal dialog waits for a hand.

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "colors.h"
#include "fonts.h"

class QWidget;

enum class TStdDialogKind { OpenFile, OpenFiles, SaveFile, Color, Font, InputQuery };

// One call of a standard dialog: what the window asks and, on OK, the answer.
struct TStdDialogCall {
    TStdDialogKind Kind = TStdDialogKind::OpenFile;
    QWidget* Parent = nullptr;
    QString Title;
    // The input box's prompt.
    QString Prompt;
    // File dialogs: the folder shown; for a save, with the proposed file name.
    QString Folder;
    QString Filter;
    // Save: the extension a name without one gets, and whether the dialog itself asks before
    // a file is replaced.
    QString DefaultSuffix;
    bool ConfirmOverwrite = true;
    // In: the start value; out: the answer. Text is the chosen file or the input box's text.
    QString Text;
    QStringList Files;
    TColor Color = clBlack;
    TFont Font;
};

namespace StandardDialogs {
// The open dialog; true and the file on OK.
bool OpenFile(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter,
              QString& AFileName);
// The open dialog choosing several files; empty when cancelled.
QStringList OpenFiles(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter);
// The save dialog starting at AFolder (a folder with the proposed name); true and the file
// on OK.
bool SaveFile(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter,
              QString& AFileName, const QString& ADefaultSuffix = QString(), bool AConfirmOverwrite = true);
// The colour dialog starting at AColor; true and the chosen colour on OK.
bool PickColor(QWidget* AParent, TColor& AColor);
// The font dialog preset with AFont; true and the chosen font on OK (colour, charset, pitch
// and quality kept).
bool PickFont(QWidget* AParent, TFont& AFont);
// The input box with ACaption and APrompt, preset with AText; true and the text on OK.
bool InputQuery(QWidget* AParent, const QString& ACaption, const QString& APrompt, QString& AText);
} // namespace StandardDialogs

// Answers the standard dialogs for its lifetime (tests), then restores whoever answered
// before. Queued answers are taken in order, one per call: a call takes the next queued
// answer when that is of its kind, else the standing answer of its kind; with neither it is
// cancelled, and the queue stays as it is.
class TStandardDialogsGuard {
public:
    // Fills in ACall's answer; false cancels.
    using TAnswer = std::function<bool(TStdDialogCall& ACall)>;

    TStandardDialogsGuard();
    ~TStandardDialogsGuard();
    TStandardDialogsGuard(const TStandardDialogsGuard&) = delete;
    TStandardDialogsGuard& operator=(const TStandardDialogsGuard&) = delete;

    TStandardDialogsGuard& Answer(TStdDialogKind AKind, TAnswer AAnswer);
    TStandardDialogsGuard& OpenFile(const QString& AFileName);
    TStandardDialogsGuard& OpenFiles(const QStringList& AFiles);
    TStandardDialogsGuard& SaveFile(const QString& AFileName);
    TStandardDialogsGuard& Color(TColor AColor);
    TStandardDialogsGuard& Font(const TFont& AFont);
    TStandardDialogsGuard& Input(const QString& AText);
    TStandardDialogsGuard& Cancel(TStdDialogKind AKind);
    // The standing answer of AKind (a fixture that opens and saves many times).
    TStandardDialogsGuard& Always(TStdDialogKind AKind, TAnswer AAnswer);

    // Every call seen, in order, as the window asked it.
    const std::vector<TStdDialogCall>& Calls() const { return FCalls; }
    // Queued answers that no call has taken.
    int Pending() const { return static_cast<int>(FQueue.size()); }

private:
    bool Run(TStdDialogCall& ACall);

    struct TQueued {
        TStdDialogKind Kind;
        TAnswer Answer;
    };
    std::function<bool(TStdDialogCall&)> FPrevious;
    std::deque<TQueued> FQueue;
    std::array<TAnswer, 6> FAlways;
    std::vector<TStdDialogCall> FCalls;
};
