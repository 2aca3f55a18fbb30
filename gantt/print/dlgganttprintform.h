#pragma once

// The print dialog of the print preview: the current printer, which pages to print (all, the
// page shown, or a typed list of pages and ranges) and how many copies. A typed list that
// cannot be read, or that names no page of the document, is refused with a message and the
// dialog stays open, so that a typing slip never prints the whole document.

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

using TPPIntArray = std::vector<int>;

// Reads a page list such as "1-4", "1,4" or "3 , 1 - 2" into zero-based page indexes in the
// order of first mention, without repeats; page 0 counts as page 1, "5-" runs to the last
// page. Only indexes below AMaxPages are kept, so that a range like "1-2000000000" costs no
// more than the document has pages. False for an empty text or one that is not such a list
// (the indexes read before the error stay in AList).
bool ParsePageRange(const QString& AText, TPPIntArray& AList, int AMaxPages);

class TfrmGanttPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGanttPrintForm(QWidget* AOwner = nullptr);

    // Pages of the document; a typed list must name at least one of them.
    int PageCount = 1;

    QLabel* lbPrinterName;
    QRadioButton* cbPrintAll;
    QRadioButton* cbPrintCurrent;
    QRadioButton* cbPrintRange;
    QLineEdit* edPageNumbers;
    QSpinBox* seCopies;
    QPushButton* bnOkBtn;
    QPushButton* bnCancelBtn;
    // The pages of the typed list after OK, zero-based.
    TPPIntArray lPrintRange;

    // The printer shown; "kein Drucker verfügbar" when empty.
    void SetPrinterName(const QString& AName);

    // OK: reads the typed list when it is chosen; refuses with a message what cannot be read.
    void accept() override;

private:
    void LocalizeDlg();
};
