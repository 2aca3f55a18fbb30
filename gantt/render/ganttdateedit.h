#pragma once

#include <QDateTimeEdit>

// The in-place date picker of date cells. Its arrows and calendar work section by section as
// usual, but typed text is taken whole and read as the user meant it (ReadTypedDateTime):
// "15.12.2026" typed over a year-month-day display is 15 December 2026. A text that reads as
// no date stays as typed, so that posting it can refuse it.
class TGanttDateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TGanttDateEdit(QWidget* AParent = nullptr);

    // True when the text reads as a date; the picker then holds that date.
    bool Readable() const;

protected:
    QValidator::State validate(QString& AInput, int& APos) const override;
    void fixup(QString& AInput) const override;
    QDateTime dateTimeFromText(const QString& AText) const override;
    void keyPressEvent(QKeyEvent* AEvent) override;
};
