#include "ganttautoedit.h"

#include <QKeyEvent>
#include <QListWidget>

TGanttAutoEdit::TGanttAutoEdit(QWidget* AOwner) : QLineEdit(AOwner), fList(new QListWidget(this))
{
    fList->hide();
}

QStringList TGanttAutoEdit::Matches() const
{
    QStringList matches;
    for (int i = 0; i < fList->count(); ++i)
        matches << fList->item(i)->text();
    return matches;
}

bool TGanttAutoEdit::Complete(QKeyEvent* event)
{
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString typed = event->text();
    // Every printable character completes, letters included; control keys do not.
    const bool printable = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!backspace && !printable)
        return false;
    const QString current = text();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? selectedText().size() : 0;
    if (selStart + selLength < current.size())
        return false;
    QString prefix = current.left(selStart);
    if (backspace)
        prefix.chop(1);
    else
        prefix += typed;

    fList->clear();
    const QString upper = prefix.toUpper();
    if (!prefix.isEmpty())
        for (const QString& item : fItems) {
            if (fList->count() >= fListCount)
                break;
            if (item.toUpper().startsWith(upper))
                fList->addItem(item);
        }
    QString completed = prefix;
    if (fList->count() > 0 && !backspace)
        completed += fList->item(0)->text().mid(prefix.size());
    // Only the changed tail is replaced, as typing does: setting the whole text would wipe
    // the edit's undo history, and Ctrl+Z would then take back nothing.
    int same = 0;
    while (same < current.size() && same < completed.size() && current[same] == completed[same])
        ++same;
    setSelection(same, current.size() - same);
    insert(completed.mid(same));
    // The caret stays behind the prefix, the completed rest selected.
    const int rest = text().size() - prefix.size();
    if (rest > 0)
        setSelection(text().size(), -rest);
    else
        setCursorPosition(prefix.size());
    fOldText = prefix;
    return true;
}

void TGanttAutoEdit::keyPressEvent(QKeyEvent* event)
{
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (arrow && !(event->modifiers() & Qt::ShiftModifier) && !text().isEmpty() &&
        selectedText().size() == text().size()) {
        // Left or Right on a wholly selected text only drops the selection.
        deselect();
        event->accept();
        return;
    }
    if (!isReadOnly() && fAutoComplete && Complete(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
