#include "ganttdateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "gantttypeddate.h"

TGanttDateEdit::TGanttDateEdit(QWidget* AParent) : QDateTimeEdit(AParent)
{
    // The sections follow the cursor and would put the text of the previous date back into
    // the field being typed: free text has no sections.
    QObject::disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

bool TGanttDateEdit::Readable() const
{
    TDateTime value = 0;
    return ReadTypedDateTime(text(), displayFormat(), value);
}

QValidator::State TGanttDateEdit::validate(QString& AInput, int&) const
{
    // Anything may be typed on the way to a date; what reads is taken at once.
    TDateTime value = 0;
    return ReadTypedDateTime(AInput, displayFormat(), value) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TGanttDateEdit::fixup(QString&) const
{
    // The typed text is never turned into some other date.
}

QDateTime TGanttDateEdit::dateTimeFromText(const QString& AText) const
{
    TDateTime value = 0;
    if (ReadTypedDateTime(AText, displayFormat(), value))
        return ToQDateTime(value);
    return QDateTimeEdit::dateTimeFromText(AText);
}

void TGanttDateEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // Typed characters go into the text as they are; the sections would spread them over the
    // fields of the display format. Keys without text keep their section meaning.
    const QString typed = AEvent->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(AEvent->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (printable)
        QAbstractSpinBox::keyPressEvent(AEvent);
    else
        QDateTimeEdit::keyPressEvent(AEvent);
}
