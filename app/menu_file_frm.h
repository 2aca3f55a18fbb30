#pragma once

// The File page: the drop-down below the main window's File button with the project commands
// on the left and the nine most recent files on the right. The page keeps the recent list and
// stores it when it is destroyed; what its items do is the main window's (the hooks).

#include <QWidget>
#include <functional>

#include "recentfiles.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TfrmMenu_File : public QWidget {
    Q_OBJECT
public:
    // AStoreFile: the registry stand-in's file (empty: the configuration folder's).
    explicit TfrmMenu_File(QWidget* AParent = nullptr, const QString& AStoreFile = {});
    ~TfrmMenu_File() override;

    // Item captions and the list's label from the interface texts.
    void LocalizeDlg();
    // The reader opened a file: first in the list.
    void OpenFile(const QString& AFileName);
    void ReadRegistry();
    void WriteRegistry() const;
    void UpdateRCList(const QString& AFileName) { FRecent.UpdateRCList(AFileName); }
    void UpdateRCMenu();

    const TRecentFiles& Recent() const { return FRecent; }
    QListWidget* RecentMenu() const { return FRecentMenu; }
    // A recent entry's path: its detail (the folder with its separator) and its title.
    QString RecentPath(int AIndex) const;
    // The item buttons in their order (New, Open, Recent, Save, Save as, Print, Close,
    // Options, Exit; the divider has none).
    QPushButton* Item(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }

    // What the items do.
    std::function<void()> OnNew, OnOpen, OnSave, OnSaveAs, OnPrint, OnCloseProject, OnOptions, OnExit;
    std::function<void(const QString& AFileName)> OnOpenRecent;
    // The drop-down closes (accepted or not).
    std::function<void(bool AAccepted)> OnCloseUp;
    // Closes the drop-down.
    void CloseUp(bool AAccepted);

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void RecentMenuItemsClick(QListWidgetItem* AItem);

    QString FStoreFile;
    TRecentFiles FRecent;
    std::vector<QPushButton*> FItems;
    QLabel* FLabel = nullptr;
    QListWidget* FRecentMenu = nullptr;
};
