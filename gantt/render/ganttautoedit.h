#pragma once

// A one-line edit that completes a typed prefix from a list of known texts: the typed
// characters keep their case, the completed rest comes from the first matching item and
// stays selected, so that typing on replaces it.

#include <QLineEdit>
#include <QStringList>

class QListWidget;

class TGanttAutoEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TGanttAutoEdit(QWidget* AOwner = nullptr);

    // The texts to complete from, in the order they are tried.
    QStringList fItems;
    bool AutoComplete() const { return fAutoComplete; }
    void SetAutoComplete(bool Value) { fAutoComplete = Value; }
    // The most matches kept.
    int ListCount() const { return fListCount; }
    void SetListCount(int Value) { fListCount = Value; }
    // The matches of the last completion, at most ListCount; the list is never shown.
    QStringList Matches() const;
    // The typed prefix of the last completion.
    const QString& OldText() const { return fOldText; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Completes after a typed character (or Backspace); False when the key is not one
    // that completes.
    bool Complete(QKeyEvent* event);

    QListWidget* fList;
    bool fAutoComplete = false;
    int fListCount = 5;
    QString fOldText;
};
