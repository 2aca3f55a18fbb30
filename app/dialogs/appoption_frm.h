#pragma once

// The application options: interface language and visual style. Each choice is applied at
// once and stored in Option.ini; there is no Cancel, only OK, which closes the dialog.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

class TfrmAppOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAppOption(QWidget* parent = nullptr);

    // The captions from the interface texts; run on creation and after a language change.
    void LocalizeDlg();

    QComboBox* StyleList() const { return scComboBox1; }
    QComboBox* LanguageList() const { return CBLange; }

    // "LangName" written for a language: the list entry, corrected where it carries a blank.
    static QString StoredLanguageName(int index);
    // The style names shown for a language: Simplified Chinese (1), Traditional Chinese (2),
    // English for every other language.
    static QStringList StyleDisplayNames(int languageIndex);

signals:
    // After a language choice applied the texts and stored them: the windows that are open
    // re-caption themselves (the main window and the File page).
    void LanguageChanged(int index);

private:
    void CBLangeClick(int index);
    void scComboBox1Click(int index);
    void FillStyleList(int languageIndex);

    QGroupBox* FStyleGroup;
    QGroupBox* FLanguageGroup;
    QComboBox* scComboBox1;
    QComboBox* CBLange;
    QPushButton* FOK;
};
