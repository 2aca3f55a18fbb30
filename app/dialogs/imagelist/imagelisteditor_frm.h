#pragma once

// The image list editor: a modal window that edits a copy of an image list (pictures from
// files or from an online icon search, reordered, resized, restyled, exported) and writes the
// copy back on Apply and OK.

#include "iconsearch.h"
#include "imagelistwork.h"

#include <QDialog>
#include <QListWidget>
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class TImageList;
class TImageSearch;
class TPageFetch;
class TRegistryIniFile;

// The icon view of the working list: a drop inside it reorders by the editor's rule.
class TImageListView : public QListWidget {
    Q_OBJECT
public:
    explicit TImageListView(QWidget* parent);
    std::function<void(int target)> OnDrop; // the index under the mouse, -1 over empty space

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The preview of the selected image; a press reports the pixel under the mouse.
class TImagePreview : public QLabel {
    Q_OBJECT
public:
    explicit TImagePreview(QWidget* parent);
    std::function<void(QPoint pos)> OnPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Called with the editor after each write-back.
using TImageListApplyEvent = std::function<void(QObject* Sender)>;

class TImageListEditorForm : public QDialog {
    Q_OBJECT
public:
    // The editor of AComponent, with its settings in AIni (may be null); AOnApply runs after
    // each write-back (may be empty). ACacheDir is the icon cache.
    TImageListEditorForm(TImageList* AComponent, TRegistryIniFile* AIni, TImageListApplyEvent AOnApply,
                         QWidget* AParent = nullptr, const QString& ACacheDir = IconCachePath());
    ~TImageListEditorForm() override;

    TImageListWork& Work() { return FWork; }
    TImageSearch* Search() const { return FSearch; }
    bool Searching() const { return FSearching; }
    TBaseImageProvider* Provider() const { return FProvider.get(); }
    const TImageReqInfo& Request() const { return FReq; }

    // Commands (enabled as UpdateActions says).
    void actAddExecute();
    void actReplaceExecute();
    void actDeleteExecute();
    void actClearExecute();
    void actExportExecute();
    void actApplyExecute();
    void actSearchExecute();
    void actFirstExecute();
    void actPrevExecute();
    void actNextExecute();
    void actLastExecute();
    void actSearchAddExecute();
    void actSearchReplaceExecute();
    void btnGotoClick();
    void btnShowSearchClick();
    void btnOKClick();
    void btnGetColorClick();
    void rgOptionsClick();
    void cbbSizeChange();
    void chkXPStyleClick();
    void mniRefreshClick();
    void mniOpenClick();
    void mniSearchIconsetClick();
    void lvListDragDrop(int target);
    // Stops a running search; its results are dropped without a message.
    void StopSearch();
    // Re-evaluates which commands are enabled.
    void UpdateActions();

    // Selection of both lists by index.
    std::vector<int> SelectedImages() const;
    void SelectImages(const std::vector<int>& indices);
    std::vector<int> SelectedResults() const;
    void SelectResults(const std::vector<int>& indices);

    // Left half: the list and the selected image.
    TImageListView* lvList;
    QPushButton* btnAdd;
    QPushButton* btnReplace;
    QPushButton* btnDelete;
    QPushButton* btnClear;
    QPushButton* btnExport;
    TImagePreview* imgSelected;
    QComboBox* cbbTransparentColor;
    QPushButton* btnGetColor;
    QGroupBox* rgOptions;
    QButtonGroup* rgOptionsButtons;
    QComboBox* cbbSize;
    QCheckBox* chkXPStyle;
    // Right half: the online search.
    QWidget* pnlLeft;
    QWidget* pnlSearch;
    QSplitter* Splitter;
    QComboBox* cbbProvider;
    QPushButton* btnGoto;
    QComboBox* cbbKeyword;
    QPushButton* btnSearch;
    QCheckBox* chkCommercialLicenses;
    QListWidget* lvSearch;
    QPushButton* btnFirst;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QLabel* lblPage;
    QProgressBar* ProgressBar;
    QPushButton* btnStop;
    QPushButton* btnSearchAdd;
    QPushButton* btnSearchReplace;
    // Bottom row.
    QPushButton* btnShowSearch;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnApply;
    QPushButton* btnHelp;

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeft();
    void BuildSearch();
    void ReadSettings();
    void WriteSettings();
    void ShowData();
    void ApplySearchVisible();
    void RebuildListView();
    void RefreshSelected();
    void Changed();
    bool AlphaStyle() const;
    // Runs one import (files, or the selected results) that may replace the selected images.
    void Import(bool replace, const std::function<void(TSplitAnswer&)>& add);
    void AddFile(const QString& fileName, TSplitAnswer& answer);
    void AddFiles(bool replace);
    void AddResults(bool replace);
    void SearchPageIndex(int page);
    void SearchDone(bool ok);
    void ClearResults();
    bool MakeProvider();
    int ProviderIndex() const;
    void PreviewPressed(QPoint pos);
    void ShowError(const QString& text);
    bool Ask(const QString& text);

    TImageList* FComponent;
    TRegistryIniFile* FIni;
    TImageListApplyEvent FOnApply;
    QString FCacheDir;
    TIconSearchSettings FSettings;
    TImageListWork FWork;
    TImageReqInfo FReq;
    std::unique_ptr<TBaseImageProvider> FProvider;
    int FProviderIndex = -1;
    TImageSearch* FSearch;
    QNetworkAccessManager* FNet;
    TPageFetch* FIconsetFetch = nullptr;
    bool FSearching = false;
    bool FStopped = false;
    bool FSupportXPStyle = true;
    bool FShowSearch = true;
    bool FChanging = false;
    bool FInGetColor = false;
    bool FModified = false;
    QSize FSizeShown;
};

// Shows the editor of AList modally; AIni and AOnApply may be empty.
void OpenImageListEditor(TImageList* AList, TRegistryIniFile* AIni, TImageListApplyEvent AOnApply, QWidget* AParent = nullptr);
// Runs the editor window modally and returns its result; tests replace it to drive the editor.
using TImageListEditorRunner = std::function<int(TImageListEditorForm* AForm)>;
TImageListEditorRunner SetImageListEditorRunner(TImageListEditorRunner ARunner);
