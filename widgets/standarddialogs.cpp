/*
 * Routes every standard dialog request through one replaceable runner, which is Qt's real dialogs
 * by default or the innermost live TStandardDialogsGuard. Each StandardDialogs function packs its
 * arguments into a TStdDialogCall, hands it to Runner(), and copies the answer back only on OK. A
 * guard swaps itself in on construction and puts the previous runner back on destruction, so
 * guards must end in reverse order of creation. Post-processing in the wrappers, such as the font
 * size clamp and StorableText, applies to canned answers as much as to real ones.
 */
#include "standarddialogs.h"

#include <QColorDialog>
#include <cstdlib>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>

#include "editcontrols.h"
#include "storabletext.h"

namespace {

// Maps each kind to its Qt dialog and writes the answer into ACall; the return value is OK versus
// cancel.
bool RunQtDialog(TStdDialogCall& ACall)
{
    switch (ACall.Kind) {
    case TStdDialogKind::OpenFile:
        ACall.Text = QFileDialog::getOpenFileName(ACall.Parent, ACall.Title, ACall.Folder, ACall.Filter);
        return !ACall.Text.isEmpty();
    case TStdDialogKind::OpenFiles:
        ACall.Files = QFileDialog::getOpenFileNames(ACall.Parent, ACall.Title, ACall.Folder, ACall.Filter);
        return !ACall.Files.isEmpty();
    case TStdDialogKind::SaveFile: {
        QFileDialog dialog(ACall.Parent, ACall.Title, ACall.Folder, ACall.Filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!ACall.DefaultSuffix.isEmpty())
            dialog.setDefaultSuffix(ACall.DefaultSuffix);
        if (!ACall.ConfirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Accepted with no selected file still counts as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        ACall.Text = dialog.selectedFiles().first();
        return true;
    }
    case TStdDialogKind::Color: {
        // QColorDialog returns an invalid colour on cancel, which is how cancel is told from a
        // pick.
        const QColor c = QColorDialog::getColor(ColorToQColor(ACall.Color), ACall.Parent);
        if (!c.isValid())
            return false;
        ACall.Color = QColorToColor(c);
        return true;
    }
    case TStdDialogKind::Font: {
        bool ok = false;
        // The start font is passed to FontFromQFont too, so it can take from it whatever the pick
        // leaves out.
        const QFont f = QFontDialog::getFont(&ok, ACall.Font.ToQFont(), ACall.Parent);
        if (ok)
            ACall.Font = FontFromQFont(f, ACall.Font);
        return ok;
    }
    case TStdDialogKind::InputQuery: {
        bool ok = false;
        const QString text =
            QInputDialog::getText(ACall.Parent, ACall.Title, ACall.Prompt, QLineEdit::Normal, ACall.Text, &ok);
        if (ok)
            ACall.Text = text;
        return ok;
    }
    }
    // Reached only for a Kind outside the six enum values.
    return false;
}

// Who answers now: Qt's dialogs, or the innermost guard.
std::function<bool(TStdDialogCall&)>& Runner()
{
    // A function-local static, so it starts as RunQtDialog on first use and is shared by every
    // caller and guard.
    static std::function<bool(TStdDialogCall&)> runner = RunQtDialog;
    return runner;
}

TStdDialogCall NewCall(TStdDialogKind AKind, QWidget* AParent, const QString& ATitle)
{
    TStdDialogCall call;
    call.Kind = AKind;
    call.Parent = AParent;
    call.Title = ATitle;
    return call;
}

} // namespace

namespace StandardDialogs {

bool OpenFile(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter,
              QString& AFileName)
{
    TStdDialogCall call = NewCall(TStdDialogKind::OpenFile, AParent, ATitle);
    call.Folder = AFolder;
    call.Filter = AFilter;
    // A runner that says OK but leaves Text empty still gives false; NewCall starts Text empty, so
    // an answer that never sets it counts as a cancel.
    if (!Runner()(call) || call.Text.isEmpty())
        return false;
    AFileName = call.Text;
    return true;
}

QStringList OpenFiles(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter)
{
    TStdDialogCall call = NewCall(TStdDialogKind::OpenFiles, AParent, ATitle);
    call.Folder = AFolder;
    call.Filter = AFilter;
    // A cancel and an OK with no files both come back as an empty list.
    return Runner()(call) ? call.Files : QStringList();
}

bool SaveFile(QWidget* AParent, const QString& ATitle, const QString& AFolder, const QString& AFilter,
              QString& AFileName, const QString& ADefaultSuffix, bool AConfirmOverwrite)
{
    TStdDialogCall call = NewCall(TStdDialogKind::SaveFile, AParent, ATitle);
    call.Folder = AFolder;
    call.Filter = AFilter;
    call.DefaultSuffix = ADefaultSuffix;
    call.ConfirmOverwrite = AConfirmOverwrite;
    if (!Runner()(call) || call.Text.isEmpty())
        return false;
    AFileName = call.Text;
    return true;
}

bool PickColor(QWidget* AParent, TColor& AColor)
{
    TStdDialogCall call = NewCall(TStdDialogKind::Color, AParent, QString());
    call.Color = AColor;
    if (!Runner()(call))
        return false;
    AColor = call.Color;
    return true;
}

bool PickFont(QWidget* AParent, TFont& AFont)
{
    TStdDialogCall call = NewCall(TStdDialogKind::Font, AParent, QString());
    call.Font = AFont;
    if (!Runner()(call))
        return false;
    // The clamp below keeps the sign, so a size of -(MaxSize+1) becomes -MaxSize.
    AFont = call.Font;
    // A project file holds sizes up to MaxSize; a larger pick would save a file that does not open.
    if (std::abs(AFont.Size()) > TFont::MaxSize)
        AFont.SetSize(AFont.Size() > 0 ? TFont::MaxSize : -TFont::MaxSize);
    return true;
}

bool InputQuery(QWidget* AParent, const QString& ACaption, const QString& APrompt, QString& AText)
{
    TStdDialogCall call = NewCall(TStdDialogKind::InputQuery, AParent, ACaption);
    call.Prompt = APrompt;
    call.Text = AText;
    if (!Runner()(call))
        return false;
    // The answer passes through StorableText before it reaches AText.
    AText = StorableText(call.Text);
    return true;
}

} // namespace StandardDialogs

// --- The guard ------------------------------------------------------------------------------

TStandardDialogsGuard::TStandardDialogsGuard() : FPrevious(Runner())
{
    // Captures this; the copy operations are deleted and no move is declared, so the address stays
    // valid while the guard is installed.
    Runner() = [this](TStdDialogCall& ACall) { return Run(ACall); };
}

TStandardDialogsGuard::~TStandardDialogsGuard()
{
    Runner() = FPrevious;
}

bool TStandardDialogsGuard::Run(TStdDialogCall& ACall)
{
    // Recorded before answering, so Calls() keeps the request as the window asked it, not the
    // filled-in answer.
    FCalls.push_back(ACall);
    bool ok = false;
    // Only the front entry is looked at: with the queue holding [Color, OpenFile], an OpenFile
    // call skips the queue, falls back to the standing answer or cancels, and Color stays first.
    if (!FQueue.empty() && FQueue.front().Kind == ACall.Kind) {
        // Moved out before pop_front, because popping destroys the entry.
        const TAnswer answer = std::move(FQueue.front().Answer);
        FQueue.pop_front();
        ok = answer(ACall);
    } else if (const TAnswer& always = FAlways[static_cast<size_t>(ACall.Kind)]) {
        ok = always(ACall);
    }
    return ok;
}

TStandardDialogsGuard& TStandardDialogsGuard::Answer(TStdDialogKind AKind, TAnswer AAnswer)
{
    FQueue.push_back({AKind, std::move(AAnswer)});
    return *this;
}

namespace {

// An answer that says OK with AValue in the call's field.
template <class T>
TStandardDialogsGuard::TAnswer Taking(T TStdDialogCall::*AField, T AValue)
{
    // Captures the value, so each queued answer holds its own copy of what it hands out.
    return [AField, AValue](TStdDialogCall& ACall) {
        ACall.*AField = AValue;
        return true;
    };
}

} // namespace

TStandardDialogsGuard& TStandardDialogsGuard::OpenFile(const QString& AFileName)
{
    return Answer(TStdDialogKind::OpenFile, Taking(&TStdDialogCall::Text, AFileName));
}

TStandardDialogsGuard& TStandardDialogsGuard::OpenFiles(const QStringList& AFiles)
{
    return Answer(TStdDialogKind::OpenFiles, Taking(&TStdDialogCall::Files, AFiles));
}

TStandardDialogsGuard& TStandardDialogsGuard::SaveFile(const QString& AFileName)
{
    return Answer(TStdDialogKind::SaveFile, Taking(&TStdDialogCall::Text, AFileName));
}

TStandardDialogsGuard& TStandardDialogsGuard::Color(TColor AColor)
{
    return Answer(TStdDialogKind::Color, Taking(&TStdDialogCall::Color, AColor));
}

TStandardDialogsGuard& TStandardDialogsGuard::Font(const TFont& AFont)
{
    return Answer(TStdDialogKind::Font, Taking(&TStdDialogCall::Font, AFont));
}

TStandardDialogsGuard& TStandardDialogsGuard::Input(const QString& AText)
{
    return Answer(TStdDialogKind::InputQuery, Taking(&TStdDialogCall::Text, AText));
}

TStandardDialogsGuard& TStandardDialogsGuard::Cancel(TStdDialogKind AKind)
{
    // Takes a queued slot like any answer, but leaves the call untouched and says cancel.
    return Answer(AKind, [](TStdDialogCall&) { return false; });
}

TStandardDialogsGuard& TStandardDialogsGuard::Always(TStdDialogKind AKind, TAnswer AAnswer)
{
    // Replaces any earlier standing answer of this kind; passing an empty TAnswer clears it.
    FAlways[static_cast<size_t>(AKind)] = std::move(AAnswer);
    return *this;
}
